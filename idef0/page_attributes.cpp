/*
 * Stores form texts and the status as tagged attribute items on a page or on the diagram object,
 * and hands out copies that the caller frees. Text items are read through CopyStringItem and
 * written through SetField, which stores first and then refreshes the fields that show the value.
 * A missing text is not looked up on the diagram object, but a missing status is, so a status
 * change there must also refresh the pages that inherit it. ReadPageAttributes and
 * ApplyPageAttributes move the whole set as one record. UpdateCNumber joins a page's prefix to a
 * counter kept on the diagram object.
 */
#include "idef0/page_attributes.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "dictionary/dictionary_links.h"
#include "idef0/activity_boxes.h"
#include "idef0/frame_variables.h"
#include "idef0/page_setup.h"
#include "method/method_utilities.h"
#include "method/node_labels.h"
#include "store/attribute_items.h"
#include "store/object_tree.h"
#include "store/engine_interface.h"
#include "store/service_entry_points.h"

namespace idef0 {

namespace {

// A copy of a string item's text: up to its first terminator, so that an
// item from a damaged file that lacks one is still read as a string.
char* CopyStringItem(ObjectId object, store::AttributeTag tag) {
  uint8_t* data = nullptr;
  uint32_t length = 0;
  if (!object || !store::FindAttributeItem(object, tag, &data, &length) || data == nullptr)
    return method::NewEmptyString();
  const auto* text = reinterpret_cast<const char*>(data);
  // The stored length bounds the scan: the six bytes of "Draft" with its terminator give n = 5 and
  // a buffer of 6.
  const size_t n = strnlen(text, length);
  auto* copy = static_cast<char*>(store::AllocFarBuffer(static_cast<uint32_t>(n + 1)));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text, n);
  copy[n] = 0;
  return copy;
}

// Stores the text with its terminator; an empty text deletes the item.
void StoreStringItem(ObjectId object, store::AttributeTag tag, const char* text) {
  // Deleting the item loses nothing, as CopyStringItem reads an absent item back as an empty
  // string.
  if (text == nullptr || text[0] == 0) store::DeleteAttributeItem(object, tag);
  else method::SetStringAttribute(object, tag, text);
}

// The status and the counter are stored little-endian, byte by byte.
bool ReadStatusItem(ObjectId object, int16_t* status) {
  // Leaves *status untouched on failure. Bytes 02 00 give 2 and FF FF give -1; bytes after the
  // second are ignored.
  uint8_t* data = nullptr;
  uint32_t length = 0;
  if (!object || !store::FindAttributeItem(object, kItemStatus, &data, &length) || data == nullptr || length < 2)
    return false;
  *status = static_cast<int16_t>(data[0] | (data[1] << 8));
  return true;
}

bool IsPageObject(ObjectId object) { return api::QueryObjectKind(object) == store::ObjectKind::Page; }

// Sets a string field and refreshes the fields of the page that show it.
int16_t SetField(ObjectId page, store::AttributeTag tag, const char* text, int16_t variable) {
  // A variable of 0 means that no form field shows the item. The item is written before the
  // refresh so that the fields pick up the new text.
  if (!page) return 0;
  StoreStringItem(page, tag, text);
  if (variable) UpdatePageVariableFields(page, variable);
  return 1;
}

int16_t RefreshStatusFields(ObjectId page, void*) {
  // A status change clears one of these fields and marks another, so the whole run is refreshed,
  // not just the new one.
  for (int16_t v = kVariableWorking; v <= kVariablePublication; ++v) UpdatePageVariableFields(page, v);
  return 1;
}

// A page without a status of its own reads the diagram object's.
int16_t RefreshInheritedStatus(ObjectId page, void*) {
  // The value is not used; the read just tells whether the page has its own item.
  int16_t own = 0;
  if (!ReadStatusItem(page, &own)) RefreshStatusFields(page, nullptr);
  return 1;
}

struct ApplyWalk {
  const PageAttributes* record;
};

// Empty texts in the record delete the items they stand for. The status is always written, so a
// page whose record was read with an inherited status gets one of its own here and no longer
// follows the diagram object. The C-number is left alone; just its prefix is applied.
void ApplyToObject(ObjectId object, const PageAttributes& r) {
  // A master page carries the form, not the fields of one diagram.
  if (IsPageObject(object) && method::GetPageType(object) == method::kPageMaster) return;
  SetPageAuthor(object, r.author);
  SetPageProject(object, r.project);
  SetPageCNumberPrefix(object, r.cNumberPrefix);
  SetPageUsedAt(object, r.usedAt);
  SetPageStatus(object, r.status);
  SetPageRevision(object, r.revision);
  SetPageReader(object, 0, r.reader1);
  SetPageReader(object, 1, r.reader2);
  SetPageReader(object, 2, r.reader3);
}

int16_t ApplyToPage(ObjectId page, void* data) {
  ApplyToObject(page, *static_cast<const ApplyWalk*>(data)->record);
  return 1;
}

}  // namespace

// ---- Getters ----

char* GetPageAuthor(ObjectId page) { return CopyStringItem(page, kItemAuthor); }
char* GetPageProject(ObjectId page) { return CopyStringItem(page, kItemProject); }
char* GetPageCNumberPrefix(ObjectId page) { return CopyStringItem(page, kItemCNumberPrefix); }
char* GetPageUsedAt(ObjectId page) { return CopyStringItem(page, kItemUsedAt); }
char* GetPageRevision(ObjectId page) { return CopyStringItem(page, kItemRevision); }
char* GetPageCNumber(ObjectId page) { return CopyStringItem(page, kItemCNumber); }

char* GetPageReader(ObjectId page, int16_t index) {
  if (index < 0 || index >= kReaderCount) return method::NewEmptyString();
  // The readers' tags are consecutive, so index 2 gives 64810.
  return CopyStringItem(page, static_cast<store::AttributeTag>(kItemFirstReader + index));
}

int16_t GetPageStatus(ObjectId page) {
  int16_t status = kStatusWorking;
  // The order matters: the page's own item wins, and the diagram object is asked when the page has
  // none.
  if (ReadStatusItem(page, &status) || ReadStatusItem(api::GetDiagramObject(), &status)) return status;
  return kStatusWorking;
}

char* CopyPageNodeLabel(ObjectId page) { return method::DuplicateString(method::GetPageNodeLabel(page).c_str()); }

char* CopyPageTitle(ObjectId page) {
  std::string title;
  GetPageTitle(page, &title);
  return method::DuplicateString(title.c_str());
}

char* CopyPageNumberText(ObjectId page) {
  int16_t number = 0;
  api::GetPageNumber(page, &number);
  // Sixteen bytes hold the longest int16 text, "-32768", with its terminator.
  char text[16];
  std::snprintf(text, sizeof text, "%d", number);
  return method::DuplicateString(text);
}

char* GetDiagramAuthor() { return CopyStringItem(api::GetDiagramObject(), kItemAuthor); }
char* GetDiagramProject() { return CopyStringItem(api::GetDiagramObject(), kItemProject); }

char* CopyDiagramPath() {
  // The document layer keeps paths in buffers of 128 bytes.
  char path[256] = {};
  store::GetDiagramPath(path);
  return method::DuplicateString(path);
}

char* CopyTodayText() {
  char text[64] = {};
  api::FormatCurrentDate(0, text, sizeof text);
  return method::DuplicateString(text);
}

char* CopyDictionaryPath() {
  // The link lives on the stack, so its path is duplicated before returning.
  dictionary::DocumentDictionaryLink link;
  if (!dictionary::GetDocumentDictionaryLink(&link)) return method::NewEmptyString();
  return method::DuplicateString(link.dictionaryPath);
}

// ---- Setters ----

int16_t SetPageAuthor(ObjectId page, const char* text) { return SetField(page, kItemAuthor, text, kVariableAuthor); }
int16_t SetPageProject(ObjectId page, const char* text) {
  return SetField(page, kItemProject, text, kVariableProject);
}
int16_t SetPageUsedAt(ObjectId page, const char* text) { return SetField(page, kItemUsedAt, text, kVariableUsedAt); }
int16_t SetPageRevision(ObjectId page, const char* text) {
  return SetField(page, kItemRevision, text, kVariableRevision);
}
int16_t SetPageCNumberPrefix(ObjectId page, const char* text) { return SetField(page, kItemCNumberPrefix, text, 0); }

int16_t SetPageReader(ObjectId page, int16_t index, const char* text) {
  if (index < 0 || index >= kReaderCount) return 0;
  // Tag and variable move by the same index, which ties each reader's item to its own form field.
  return SetField(page, static_cast<store::AttributeTag>(kItemFirstReader + index), text,
                  static_cast<int16_t>(kVariableFirstReader + index));
}

// Unlike an empty text, Working (0) is stored and not deleted, so a page can be Working while the
// diagram object says otherwise. Status 2 is stored as bytes 02 00.
int16_t SetPageStatus(ObjectId page, int16_t status) {
  if (!page) return 0;
  const auto bits = static_cast<uint16_t>(status);
  const uint8_t bytes[2] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8)};
  store::SetAttributeItem(page, kItemStatus, bytes, sizeof bytes);
  // A page refreshes itself. A change on the diagram object reaches the pages without a status
  // item, and must be stored before the walk because they read it from there.
  if (IsPageObject(page)) RefreshStatusFields(page, nullptr);
  else if (page == api::GetDiagramObject()) store::ForEachPage(RefreshInheritedStatus, nullptr);
  return 1;
}

// ---- The record ----

int16_t ReadPageAttributes(ObjectId object, PageAttributes* record) {
  // Filled locally and copied out at the end, so the caller gets all eight strings or none.
  // Strings already in *record are overwritten without being freed; free them before reusing a
  // record.
  PageAttributes r{};
  r.author = GetPageAuthor(object);
  r.project = GetPageProject(object);
  r.cNumberPrefix = GetPageCNumberPrefix(object);
  r.usedAt = GetPageUsedAt(object);
  r.status = GetPageStatus(object);
  r.revision = GetPageRevision(object);
  r.reader1 = GetPageReader(object, 0);
  r.reader2 = GetPageReader(object, 1);
  r.reader3 = GetPageReader(object, 2);
  const bool whole = r.author && r.project && r.cNumberPrefix && r.usedAt && r.revision && r.reader1 && r.reader2 &&
                     r.reader3;
  if (!whole) {
    // Frees the strings that were allocated and skips the null ones.
    FreePageAttributes(&r);
    *record = PageAttributes{};
    return 0;
  }
  *record = r;
  return 1;
}

int16_t ApplyPageAttributes(int32_t target, const PageAttributes* record) {
  if (record == nullptr) return 0;
  if (target == kEveryPage) {
    ApplyWalk walk{record};
    store::ForEachPage(ApplyToPage, &walk);
    return 1;
  }
  // Target 0 stands for the diagram object; other values apart from kEveryPage are object ids. An
  // id that is neither the diagram object nor a page is refused with 0.
  const ObjectId object = target == 0 ? api::GetDiagramObject() : static_cast<ObjectId>(target);
  if (object == 0) return 1;
  if (object != api::GetDiagramObject() && !IsPageObject(object)) return 0;
  ApplyToObject(object, *record);
  return 1;
}

void FreePageAttributes(PageAttributes* record) {
  if (record == nullptr) return;
  for (char** text : {&record->author, &record->project, &record->cNumberPrefix, &record->usedAt, &record->revision,
                      &record->reader1, &record->reader2, &record->reader3}) {
    // Each pointer is nulled after the free, so a second call on the same record does nothing.
    if (*text) store::FreeFarBuffer(*text);
    *text = nullptr;
  }
}

// ---- C-numbers ----

int32_t NextCNumberCounter() {
  const ObjectId diagram = api::GetDiagramObject();
  // Stays 1 when the item is absent or shorter than four bytes. Stored bytes 29 00 00 00 (41) give
  // 42, which is written back and returned.
  int32_t value = 1;
  uint8_t* data = nullptr;
  uint32_t length = 0;
  if (diagram && store::FindAttributeItem(diagram, kItemCNumberCounter, &data, &length) && data && length >= 4) {
    const uint32_t stored = data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<uint32_t>(data[3]) << 24);
    // Wraps rather than overflows on a damaged file's largest value.
    value = static_cast<int32_t>(stored + 1u);
  }
  const auto bits = static_cast<uint32_t>(value);
  const uint8_t bytes[4] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits >> 16),
                            static_cast<uint8_t>(bits >> 24)};
  // Without a diagram object nothing is stored and the result is 1.
  if (diagram) store::SetAttributeItem(diagram, kItemCNumberCounter, bytes, sizeof bytes);
  return value;
}

int16_t UpdateCNumber(ObjectId page) {
  if (!IsPageObject(page)) return 1;
  char* prefix = GetPageCNumberPrefix(page);
  if (prefix == nullptr) return 1;
  // The counter is advanced inside this test, so a page without a prefix uses up no number. Prefix
  // "AB/" with counter 7 gives "AB/7".
  if (prefix[0] != 0) {
    std::string cnumber = prefix;
    cnumber += std::to_string(static_cast<long>(NextCNumberCounter()));
    StoreStringItem(page, kItemCNumber, cnumber.c_str());
    // Both refreshes come after the item is stored, as they show the new C-number.
    UpdatePageVariableFields(page, kVariableCNumber);
    RefreshParentReferenceForCNumber(page);
  }
  store::FreeFarBuffer(prefix);
  return 1;
}

}  // namespace idef0
