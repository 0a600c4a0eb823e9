// Object links and the active document link (dictionary_links.h).
#include "dictionary/dictionary_links.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "dictionary/back_references.h"
#include "dictionary/dictionary_hooks.h"
#include "dictionary/dictionary_open.h"
#include "dictionary/dictionary_records.h"
#include "dictionary/dictionary_seams.h"
#include "dictionary/record_commit.h"
#include "dictionary/record_store.h"
#include "exchange/object_texts.h"
#include "idef0/activity_boxes.h"
#include "idef0/decomposition_sync.h"
#include "idef1x/object_kinds.h"
#include "method/method_codes.h"
#include "method/method_labels_seams.h"
#include "method/method_utilities.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"

namespace dictionary {

namespace {

// Stores and reads the links that tie a document's objects to dictionary records, and brings the
// two sides back in step. The active link is one static value shared by the code that opens
// dictionaries, the names built here and the back-reference lines. Object links and the document
// link are fixed-size byte items, checked for size and terminators before use. Detaching and
// relinking share one walk over the document's objects, while pruning walks the dictionary's
// records instead. ReconcileDocument picks between these, and relinks before it prunes.
DocumentDictionaryLink& Active() {
  static DocumentDictionaryLink link;
  return link;
}

// The low byte goes first whatever the machine's byte order, so 0x1234 is stored as 34 12.
// GetInt16 must mirror this.
void PutInt16(uint8_t* at, int16_t value) {
  const auto v = static_cast<uint16_t>(value);
  at[0] = static_cast<uint8_t>(v & 0xFF);
  at[1] = static_cast<uint8_t>(v >> 8);
}

void PutInt32(uint8_t* at, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The cast to 16 bits restores the sign: FF FF reads as -1, not 65535.
int16_t GetInt16(const uint8_t* at) { return static_cast<int16_t>(at[0] | (at[1] << 8)); }

// The bytes are joined unsigned, so a high byte of 80 or more never shifts into the sign bit of a
// signed value.
int32_t GetInt32(const uint8_t* at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(at[i]) << (8 * i);
  return static_cast<int32_t>(v);
}

}  // namespace

void SetActiveDocumentLink(int16_t documentNumber, int32_t counter) {
  Active().documentNumber = documentNumber;
  Active().counter = counter;
}
void SetActiveLink(const DocumentDictionaryLink& link) { Active() = link; }
const DocumentDictionaryLink& GetActiveLink() { return Active(); }
DocumentDictionaryLink& MutableActiveLink() { return Active(); }
int16_t GetCurrentDocumentNumber() { return Active().documentNumber; }
int32_t GetActiveLinkCounter() { return Active().counter; }

// The outputs are written after the last check, so a caller's type, name and counter are untouched
// when the result is 0.
int16_t ReadObjectLink(store::ObjectId object, int16_t* type, char* name, int32_t* counter) {
  uint32_t length = 0;
  if (!store::GetAttributeItemSize(object, kDictionaryLinkTag, &length)) return 0;
  // A link of another size, or one whose name is not terminated, comes
  // from a damaged file and links to nothing.
  if (length != kObjectLinkSize) return 0;
  uint8_t bytes[kObjectLinkSize];
  if (!store::GetAttributeItem(object, kDictionaryLinkTag, bytes, sizeof bytes)) return 0;
  const char* stored = reinterpret_cast<const char*>(bytes + 8);
  // The name fills the rest of the item (8 + 64 = 72 bytes). Without a terminator in that range
  // the strcpy below would run past both buffers.
  if (!std::memchr(stored, '\0', kDictionaryNameSize)) return 0;
  *type = GetInt16(bytes + 2);
  *counter = GetInt32(bytes + 4);
  std::strcpy(name, stored);
  return 1;
}

int16_t WriteObjectLink(store::ObjectId object, int16_t type, const char* name, int32_t counter) {
  // The zero fill matters twice: it clears the reserved word at offset 0, and it leaves the last
  // name byte zero, since strncpy copies at most 63 characters and adds no terminator to a longer
  // name.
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

// Goes through the full read rather than testing for the item, so a damaged link counts as no
// link.
int16_t HasDictionaryLink(store::ObjectId object) {
  int16_t type = 0;
  int32_t counter = 0;
  char name[kDictionaryNameSize];
  return ReadObjectLink(object, &type, name, &counter);
}

// ---- The document's link ----

namespace {

// The zero-terminated text of a fixed field, or null when it has no
// terminator (a damaged file).
bool CopyTerminated(const uint8_t* at, char* out) {
  const char* text = reinterpret_cast<const char*>(at);
  // Bounds the copy that follows: with a terminator among the 64 bytes, the text fits a link's
  // text array.
  if (!std::memchr(text, '\0', kLinkTextSize)) return false;
  std::strcpy(out, text);
  return true;
}

// Writes at most 63 characters and relies on the caller's zeroed buffer for the terminator.
void PutText(uint8_t* at, const char* text) {
  std::strncpy(reinterpret_cast<char*>(at), text, kLinkTextSize - 1);
}

}  // namespace

int16_t GetDocumentDictionaryLink(DocumentDictionaryLink* link) {
  const store::ObjectId diagram = api::GetDiagramObject();
  uint32_t length = 0;
  if (!store::GetAttributeItemSize(diagram, kDictionaryLinkTag, &length)) return 0;
  if (length != kDocumentLinkSize) return 0;
  uint8_t bytes[kDocumentLinkSize];
  if (!store::GetAttributeItem(diagram, kDictionaryLinkTag, bytes, sizeof bytes)) return 0;
  // Filled in a local first, so that a second text found damaged does not leave the caller's link
  // half overwritten.
  DocumentDictionaryLink read;
  read.documentNumber = GetInt16(bytes);
  read.counter = GetInt32(bytes + 2);
  // The texts follow the 6 bytes of number and counter: 6 + 64 = 70 for the path, and 70 + 64 =
  // 134 is the whole item.
  if (!CopyTerminated(bytes + 6, read.documentName) ||
      !CopyTerminated(bytes + 70, read.dictionaryPath)) {
    return 0;
  }
  *link = read;
  return 1;
}

int16_t WriteDocumentLink(const DocumentDictionaryLink& link) {
  uint8_t bytes[kDocumentLinkSize] = {};
  PutInt16(bytes, link.documentNumber);
  PutInt32(bytes + 2, link.counter);
  PutText(bytes + 6, link.documentName);
  PutText(bytes + 70, link.dictionaryPath);
  store::SetAttributeItem(api::GetDiagramObject(), kDictionaryLinkTag, bytes, sizeof bytes);
  return 1;
}

int16_t SetDictionaryOpenedMarker() {
  // The content carries nothing; DictionaryOpenedMarkerMissing tests whether the item is there.
  const uint8_t bytes[kOpenedMarkerSize] = {};
  store::SetAttributeItem(api::GetDiagramObject(), kDictionaryOpenedMarkerTag, bytes,
                          sizeof bytes);
  return 1;
}

// The caller must set the flag to 0 beforehand, because a marker that is present leaves it as it
// was.
void DictionaryOpenedMarkerMissing(int16_t* missing) {
  uint32_t length = 0;
  if (!store::GetAttributeItemSize(api::GetDiagramObject(), kDictionaryOpenedMarkerTag,
                                   &length)) {
    *missing = 1;
  }
}

// ---- Records made for objects ----

namespace {

constexpr int32_t kKindNode = 4;
constexpr int32_t kKindConnector = 8;
constexpr int32_t kKindRegion = 16;
constexpr int16_t kStandardLookShape = 5;

void CopyName(char* name, const std::string& text) {
  std::snprintf(name, kDictionaryNameSize, "%s", text.c_str());
}

// A failed copy gives an empty text, which DefaultRecordName later turns into two blanks.
std::string ObjectText(store::ObjectId object) {
  char text[kDictionaryNameSize] = {};
  int16_t length = kDictionaryNameSize - 1;
  if (!api::CopyObjectText(object, text, sizeof text, &length)) return "";
  return text;
}

// The name an arrow goes by: as seen from its end that is an ICOM label
// (else its first end) with the port at the other end; else its own text.
std::string ArrowName(store::ObjectId arrow) {
  // The source is the starting choice and stays so when both ends are labels. The target takes
  // over when it alone is a label.
  store::ObjectId end = method::GetArrowSource(arrow);
  const store::ObjectId target = method::GetArrowTarget(arrow);
  if (method::GetMethodObjectCode(end) != method::kCodeLabelNode &&
      method::GetMethodObjectCode(target) == method::kCodeLabelNode) {
    end = target;
  }
  char found[idef0::kArrowNameTextSize];
  idef0::FindArrowNameText(arrow, end, method::GetOtherEndPort(arrow, end), found);
  std::string name = found;
  return name.empty() ? ObjectText(arrow) : name;
}

// Entities go by their display name, other nodes and regions by their text. A relationship line
// goes by the text of its label, another connector by its arrow name. A line without a label, or
// an object of another kind, gives an empty name.
std::string NameFromObjectText(store::ObjectId object) {
  const int32_t kind = api::QueryObjectKind(object);
  if (kind == kKindNode || kind == kKindRegion) {
    if (!idef1x::IsEntity(object)) return ObjectText(object);
    char* display = exchange::GetObjectDisplayName(object);
    const std::string name = display ? display : "";
    // The display name is a buffer this function has to free, which is why it was copied into a
    // string first.
    if (display) store::FreeFarBuffer(display);
    return name;
  }
  if (kind != kKindConnector) return "";
  if (idef1x::IsRelationshipLine(object)) {
    const store::ObjectId label = exchange::GetRelationshipLabel(object);
    return label ? ObjectText(label) : "";
  }
  return ArrowName(object);
}

}  // namespace

// Shape 5 itself passes the limit, so a node with the standard look is searched as (4, 5), while a
// node of shape 7 is searched as (4, 0).
int16_t DefaultRecordType(store::ObjectId object) {
  const auto kind = static_cast<int16_t>(api::QueryObjectKind(object));
  int32_t shape = api::HasStandardLook(object) ? kStandardLookShape : api::GetObjectShape(object);
  if (kind == kKindConnector || shape > kStandardLookShape) shape = 0;
  return FindDefaultRecordType(kind, static_cast<int16_t>(shape));
}

int16_t DefaultRecordName(store::ObjectId object, int16_t type, char* name) {
  int16_t style = GetRecordTypeNamingStyle(type);
  // Object text and box numbers need an object to read from. Without one, every style but the
  // machine's falls back to asking the user.
  if (!object && style != kNameByMachine) style = kNameByUser;
  name[0] = '\0';
  switch (style) {
    case kNameByMachine:
      if (object) {
        // Object 1204 in document 3 becomes "3/1204". The document number keeps equal object ids
        // in different documents apart.
        std::snprintf(name, kDictionaryNameSize, "%d/%ld", GetCurrentDocumentNumber(),
                      static_cast<long>(object));
      } else {
        int32_t number = 0;
        // Without an object the store supplies the number, and the name is that number alone, with
        // no slash.
        RecordStoreNextNumber(0, &number);
        std::snprintf(name, kDictionaryNameSize, "%ld", static_cast<long>(number));
        return 1;
      }
      break;
    case kNameByObjectText:
      CopyName(name, NameFromObjectText(object));
      break;
    case kNameByBoxId: {
      char number[idef0::kBoxNumberTextCapacity] = {};
      idef0::GetBoxNumberText(object, number);
      std::snprintf(name, kDictionaryNameSize, "%d/%s", GetCurrentDocumentNumber(), number);
      break;
    }
    default:
      // Cancelling returns with the name still subject to whatever the prompt left in it, so
      // callers must heed the 0.
      if (!AskNewRecordName(name)) return 0;
      break;
  }
  if (!name[0]) std::strcpy(name, "  ");
  return 1;
}

// ---- Detaching ----

namespace {

// Goes down to the innermost parts first and frees each list of parts before the owner is visited,
// so a visitor may change the owner without a list on it still being held.
template <typename Visit>
void VisitWithParts(store::ObjectId object, Visit& visit) {
  api::IdList parts;
  if (api::ListSubObjects(object, &parts)) {
    for (int16_t i = 0; i < parts.count; ++i) VisitWithParts(parts.ids[i], visit);
    api::FreeIdList(&parts);
  }
  visit(object);
}

// Every page of the document, its nodes and connectors and all their
// parts, the parts before their owner and the page last.
template <typename Visit>
void ForEachDocumentObject(Visit visit) {
  api::IdList pages;
  if (!api::ListDiagramPages(&pages)) return;
  for (int16_t p = 0; p < pages.count; ++p) {
    const store::ObjectId page = pages.ids[p];
    // Nodes and connectors are listed by separate calls. A list that cannot be had is skipped, and
    // the page itself is still visited.
    for (auto list : {api::ListPageNodes, api::ListPageConnectors}) {
      api::IdList objects;
      if (!list(page, &objects)) continue;
      for (int16_t i = 0; i < objects.count; ++i) VisitWithParts(objects.ids[i], visit);
      api::FreeIdList(&objects);
    }
    visit(page);
  }
  api::FreeIdList(&pages);
}

}  // namespace

// With the flag 0 the dictionary is not touched, so ReconcileDocument can use this even when no
// store could be opened.
void DetachDocumentObjects(const char* documentName, int16_t deleteRecords) {
  ForEachDocumentObject([deleteRecords](store::ObjectId object) {
    if (deleteRecords) {
      RemoveObjectFromDictionary(object);
    } else {
      DeleteObjectLink(object);
    }
  });
  // The document's link goes after the objects' links: removing an object's record may first have
  // to open the dictionary, and that opening finds its store through this item.
  const store::ObjectId diagram = api::GetDiagramObject();
  store::DeleteAttributeItem(diagram, kDictionaryLinkTag);
  store::DeleteAttributeItem(diagram, kDictionaryOpenedMarkerTag);
  if (!deleteRecords) return;
  RecordStoreDelete(kDocumentKeyClass, documentName);
  CleanupDictionary();
}

// An object id means something only together with its document number, so lines of other documents
// are passed over. The record's own lines stay as they are.
int16_t UnlinkDocumentObjects(int16_t documentNumber, int16_t type, const char* name) {
  std::string lines;
  if (CopyBackReferences(type, name, &lines) != 1) return 0;
  int32_t position = 0;
  int16_t document = 0;
  int32_t object = 0, counter = 0;
  while (NextDocumentLine(lines.c_str(), &position, &document, &object, &counter)) {
    if (document == documentNumber) DeleteObjectLink(static_cast<store::ObjectId>(object));
  }
  return 1;
}

// ---- Reconciliation ----

namespace {

constexpr uint16_t kNoDocumentInfoId = 64782;
constexpr uint16_t kNumberDiffersId = 64783;
constexpr uint16_t kReconcileNeededId = 64785;
constexpr uint16_t kDictionaryNotFoundId = 64786;
// A cut path is shown in 29 characters, the 26 kept and three dots.
constexpr size_t kShownPathLength = 26;

// The document's number and counter as the dictionary keeps them; 0 when
// it has no record of that name.
int16_t ReadStoredDocument(const char* name, int16_t* number, int32_t* counter) {
  // Field 0 holds the document number and field 1 the counter, both as decimal text, as
  // WriteDocumentRecord puts them there.
  FieldList list = NewFieldList(kDocumentRecordFields);
  if (!list) return 0;
  const int16_t read =
      RecordStoreRead(kDocumentKeyClass, name, kDocumentRecordFields, GetFieldArrays(list));
  if (read == 1) {
    *number = static_cast<int16_t>(ParseDecimal(GetFieldText(GetField(list, 0))));
    *counter = ParseDecimal(GetFieldText(GetField(list, 1)));
  }
  FreeFieldList(list);
  return read == 1 ? 1 : 0;
}

// The dictionary path as the questions show it: its first 26 characters
// and "..." when it is longer.
std::string ShownPath() {
  std::string path = Active().dictionaryPath;
  if (path.size() > kShownPathLength) path = path.substr(0, kShownPathLength) + "...";
  return path;
}

// The resource text serves as the printf format, so its placeholders must match the arguments
// here: two longs for differing counters, one string for the others. The default case serves the
// missing dictionary; a newly created one is never asked about.
std::string Question(int16_t kind, int32_t documentCounter, int32_t dictionaryCounter) {
  char text[512];
  const std::string path = ShownPath();
  switch (kind) {
    case kReconcileNoDocumentRecord:
      std::snprintf(text, sizeof text, api::GetStringResource(kNoDocumentInfoId), path.c_str());
      break;
    case kReconcileNumberDiffers:
      std::snprintf(text, sizeof text, api::GetStringResource(kNumberDiffersId), path.c_str());
      break;
    case kReconcileCounterDiffers:
      std::snprintf(text, sizeof text, api::GetStringResource(kReconcileNeededId),
                    static_cast<long>(documentCounter), static_cast<long>(dictionaryCounter));
      break;
    default:
      std::snprintf(text, sizeof text, api::GetStringResource(kDictionaryNotFoundId),
                    path.c_str());
      break;
  }
  return text;
}

bool RecordExists(int16_t type, const char* name) {
  FieldList list = NewFieldList(kMaxRecordFields);
  if (!list) return true;  // keep the link rather than lose it on a memory failure
  // Any result but 0 counts as existing, unlike the test for exactly 1 used when fields are
  // needed.
  const bool exists = ReadDictionaryRecord(type, name, list) != 0;
  FreeFieldList(list);
  return exists;
}

}  // namespace

// A comparison is first narrowed to one of the three differences, or ends at once with 1 when
// number and counter agree. The other kinds come from the caller as they are. Only a yes to
// differing counters makes the pair usable again; the remaining ways out return 0.
int16_t ReconcileDocument(int16_t kind) {
  int16_t storedNumber = 0;
  int32_t storedCounter = 0;
  if (kind == kReconcileCompare) {
    if (!ReadStoredDocument(Active().documentName, &storedNumber, &storedCounter)) {
      kind = kReconcileNoDocumentRecord;
    } else if (storedNumber != Active().documentNumber) {
      // The number is compared before the counter, since a counter says something only about the
      // same registered document.
      kind = kReconcileNumberDiffers;
    } else if (storedCounter == Active().counter) {
      return 1;
    } else {
      kind = kReconcileCounterDiffers;
    }
  }
  const bool yes = kind == kReconcileDictionaryCreated ||
                   api::ConfirmYesNo(Question(kind, Active().counter, storedCounter).c_str());
  if (yes && kind == kReconcileCounterDiffers) {
    // Relinking comes first so that links and lines agree before the pruning judges them. Pruning
    // first would drop lines the relinking then has to add again.
    RelinkDocumentObjects();
    PruneDocumentReferences();
    // With 7 in the document and 9 in the dictionary the counter becomes 9. OpenDocumentDictionary
    // then raises it to 10 and writes it to both sides.
    Active().counter = std::max(Active().counter, storedCounter);
    return 1;
  }
  // A no leaves the document's links in place, so the same question can come up at the next
  // opening.
  if (yes) DetachDocumentObjects(Active().documentName, 0);
  // A missing dictionary has no open store to close, and a newly created one must stay open
  // because OpenDocumentDictionary goes on to register the document in it.
  if (kind == kReconcileDictionaryMissing || kind == kReconcileDictionaryCreated) return 0;
  RecordStoreClose();
  MarkDictionaryClosed();
  return 0;
}

void RelinkDocumentObjects() {
  const int16_t document = GetCurrentDocumentNumber();
  ForEachDocumentObject([document](store::ObjectId object) {
    int16_t type = 0;
    int32_t linkCounter = 0;
    char name[kDictionaryNameSize];
    if (!ReadObjectLink(object, &type, name, &linkCounter)) return;
    // Tested before the lines, so that no back-reference is added to a record that is not there.
    if (!RecordExists(type, name)) {
      DeleteObjectLink(object);
      return;
    }
    const auto id = static_cast<int32_t>(object);
    int32_t lineCounter = 0;
    if (!FindDocumentBackReference(type, name, document, id, &lineCounter) ||
        lineCounter < linkCounter) {
      // An older line is left for the pruning, which removes the first.
      AddDocumentBackReference(type, name, document, id, linkCounter);
    } else if (lineCounter > linkCounter) {
      WriteObjectLink(object, type, name, lineCounter);
    }
  });
}

namespace {

int16_t PruneRecord(intptr_t, intptr_t, int16_t type, const char* name, int32_t) {
  // The walk runs over a copy of the lines, so removing one from the record does not shift the
  // position in the text being read.
  std::string lines;
  if (CopyBackReferences(type, name, &lines) != 1) return 1;
  const int16_t current = GetCurrentDocumentNumber();
  int32_t position = 0;
  int16_t document = 0;
  int32_t object = 0, lineCounter = 0;
  while (NextDocumentLine(lines.c_str(), &position, &document, &object, &lineCounter)) {
    if (document != current) continue;
    const auto id = static_cast<store::ObjectId>(object);
    int16_t linkType = 0;
    int32_t linkCounter = 0;
    char linkName[kDictionaryNameSize];
    // The line must belong to an existing object whose link names this very record, with a counter
    // no newer than the line's. Link 5 keeps a line with 5 or 8 but not one with 3, which is how
    // the outdated lines left by RelinkDocumentObjects go.
    const bool stays = api::QueryObjectKind(id) != 0 &&
                       ReadObjectLink(id, &linkType, linkName, &linkCounter) &&
                       linkType == type && std::strcmp(linkName, name) == 0 &&
                       linkCounter <= lineCounter;
    if (!stays) RemoveDocumentBackReference(type, name, current, object);
  }
  return 1;
}

int16_t PruneType(intptr_t, intptr_t, int16_t type, const char*) {
  // The two zeros fill the callback's spare arguments; PruneRecord takes what it needs from the
  // active link.
  ForEachRecordOfType(type, PruneRecord, 0, 0);
  return 1;
}

}  // namespace

// Starts from the records rather than the objects, because a line whose object was deleted can no
// longer be reached from the document.
void PruneDocumentReferences() { ForEachRecordType(PruneType, 0, 0); }

}  // namespace dictionary
