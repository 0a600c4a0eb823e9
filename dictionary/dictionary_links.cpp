// Object links and the active document link (dictionary_links.h).
#include "dictionary/dictionary_links.h"

#include <cstring>

#include "dictionary/dictionary_records.h"
#include "store/attribute_items.h"

namespace dictionary {

namespace {

struct ActiveLink {
  int16_t documentNumber = 0;
  int32_t counter = 0;
};

ActiveLink& Active() {
  static ActiveLink link;
  return link;
}

void PutInt16(uint8_t* at, int16_t value) {
  const auto v = static_cast<uint16_t>(value);
  at[0] = static_cast<uint8_t>(v & 0xFF);
  at[1] = static_cast<uint8_t>(v >> 8);
}

void PutInt32(uint8_t* at, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

int32_t GetInt32(const uint8_t* at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(at[i]) << (8 * i);
  return static_cast<int32_t>(v);
}

}  // namespace

void SetActiveDocumentLink(int16_t documentNumber, int32_t counter) {
  Active() = {documentNumber, counter};
}
int16_t GetCurrentDocumentNumber() { return Active().documentNumber; }
int32_t GetActiveLinkCounter() { return Active().counter; }

int16_t ReadObjectLink(store::ObjectId object, int16_t* type, char* name, int32_t* counter) {
  uint32_t length = 0;
  if (!store::GetAttributeItemSize(object, kDictionaryLinkTag, &length)) return 0;
  // A link of another size, or one whose name is not terminated, comes
  // from a damaged file and links to nothing.
  if (length != kObjectLinkSize) return 0;
  uint8_t bytes[kObjectLinkSize];
  if (!store::GetAttributeItem(object, kDictionaryLinkTag, bytes, sizeof bytes)) return 0;
  const char* stored = reinterpret_cast<const char*>(bytes + 8);
  if (!std::memchr(stored, '\0', kDictionaryNameSize)) return 0;
  *type = static_cast<int16_t>(bytes[2] | (bytes[3] << 8));
  *counter = GetInt32(bytes + 4);
  std::strcpy(name, stored);
  return 1;
}

int16_t WriteObjectLink(store::ObjectId object, int16_t type, const char* name, int32_t counter) {
  uint8_t bytes[kObjectLinkSize] = {};
  PutInt16(bytes + 2, type);
  PutInt32(bytes + 4, counter);
  std::strncpy(reinterpret_cast<char*>(bytes + 8), name, kDictionaryNameSize - 1);
  store::SetAttributeItem(object, kDictionaryLinkTag, bytes, sizeof bytes);
  return 1;
}

int16_t DeleteObjectLink(store::ObjectId object) {
  return store::DeleteAttributeItem(object, kDictionaryLinkTag);
}

int16_t HasDictionaryLink(store::ObjectId object) {
  int16_t type = 0;
  int32_t counter = 0;
  char name[kDictionaryNameSize];
  return ReadObjectLink(object, &type, name, &counter);
}

}  // namespace dictionary
