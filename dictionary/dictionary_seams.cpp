// Least bodies of the dictionary calls (dictionary_seams.h).
#include "dictionary/dictionary_seams.h"

#include <cstring>

#include "store/attribute_items.h"
#include "store/engine_interface.h"

namespace dictionary {

// ---- install ----

int16_t DefineSchema() { return 1; }
int16_t EditRecord(store::ObjectId, char*, char*, int16_t) { return 1; }
int16_t BrowseDictionary() { return 1; }
int16_t MaintainDictionary() { return 1; }
int16_t DeleteDictionary() { return 1; }

// ---- rules ----

void RemoveObjectFromDictionary(store::ObjectId) {}
// ---- events ----

void RenameLinkedRecord(store::ObjectId, const char*, int16_t) {}

// ---- reports ----

int16_t ImportDictionary(win::HFILE) { return 1; }
int16_t ExportDictionary(win::HFILE) { return 1; }

// ---- dictopen ----

namespace {

uint32_t GetLittleEndian(const uint8_t* at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(at[i]) << (8 * i);
  return v;
}

void PutLittleEndian(uint8_t* at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

int16_t GetDocumentDictionaryLink(DocumentDictionaryLink* link) {
  const store::ObjectId diagram = api::GetDiagramObject();
  uint32_t length = 0;
  if (!diagram || !store::GetAttributeItemSize(diagram, kDictionaryLinkTag, &length)) return 0;
  // A link of another size or with an unterminated text comes from a
  // damaged file and is no link.
  if (length != kDocumentLinkSize) return 0;
  uint8_t bytes[kDocumentLinkSize];
  if (!store::GetAttributeItem(diagram, kDictionaryLinkTag, bytes, sizeof bytes)) return 0;
  if (!std::memchr(bytes + 6, '\0', 64) || !std::memchr(bytes + 70, '\0', 64)) return 0;
  link->number = static_cast<int16_t>(GetLittleEndian(bytes, 2));
  link->counter = static_cast<int32_t>(GetLittleEndian(bytes + 2, 4));
  std::memcpy(link->name, bytes + 6, 64);
  std::memcpy(link->path, bytes + 70, 64);
  return 1;
}

int16_t WriteDocumentLink(const DocumentDictionaryLink& link) {
  uint8_t bytes[kDocumentLinkSize] = {};
  PutLittleEndian(bytes, static_cast<uint16_t>(link.number), 2);
  PutLittleEndian(bytes + 2, static_cast<uint32_t>(link.counter), 4);
  std::strncpy(reinterpret_cast<char*>(bytes + 6), link.name, 63);
  std::strncpy(reinterpret_cast<char*>(bytes + 70), link.path, 63);
  store::SetAttributeItem(api::GetDiagramObject(), kDictionaryLinkTag, bytes, sizeof bytes);
  return 1;
}

void SetDictionaryOpenedMarker() {
  const uint8_t marker[4] = {};
  store::SetAttributeItem(api::GetDiagramObject(), kDictionaryOpenedMarkerTag, marker, sizeof marker);
}

void DictionaryOpenedMarkerMissing(int16_t* missing) {
  uint32_t length = 0;
  if (!store::GetAttributeItemSize(api::GetDiagramObject(), kDictionaryOpenedMarkerTag, &length)) {
    *missing = 1;
  }
}

int16_t ReconcileDocument(int16_t kind) { return kind == 0 ? 1 : 0; }

}  // namespace dictionary
