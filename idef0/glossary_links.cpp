/*
 * Ties objects of the model to their glossary entries and keeps the two in step. An object is
 * first classified by the kind of entry it stands for, then resolved to the one object that
 * carries that entry. The carrier's link item holds the entry id and the entry holds its owner, so
 * creating, renaming, transferring and cleaning all work on both ends of that pair. Definitions
 * live in the glossary store, while ICOM type and quantity and activity organization are items on
 * the objects themselves. The define handlers are a table shared by the whole program, indexed by
 * entry type.
 */
#include "idef0/glossary_links.h"

#include <array>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/object_utilities.h"
#include "exchange/object_texts.h"
#include "idef0/arrow_labels.h"
#include "idef0/command_guards.h"
#include "idef0/glossary_dialogs.h"
#include "idef0/glossary_store.h"
#include "idef0/icom_codes.h"
#include "idef0/text_links.h"
#include "idef1x/idef1x_seams.h"
#include "idef1x/object_kinds.h"
#include "method/method_codes.h"
#include "method/method_utilities.h"
#include "method/undo_groups.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"

namespace idef0 {

using store::ObjectId;

namespace {

// A far copy owned for the length of a scope.
struct FarText {
  char* text;
  explicit FarText(char* t) : text(t) {}
  ~FarText() { store::FreeFar(text); }
  FarText(const FarText&) = delete;
  FarText& operator=(const FarText&) = delete;
  // Gives an empty text in place of null, so code that must tell "no text" from "empty text" has
  // to test the text field instead.
  const char* get() const { return text ? text : ""; }
};

constexpr int32_t kDefineHandlerCount = 6;

// The position is the GlossaryType code, so the order must follow the constants 0 to 5.
// SetGlossaryDefineHandler can replace a slot, even with null, so a handler has to be tested
// before it is run.
std::array<GlossaryDefineHandler, kDefineHandlerCount> g_defineHandlers = {
    &DefineActivity,             // Activity
    &DefineIcom,                 // Icom
    &DefineEntityFromGlossary,   // Entity
    &DefineEntityFromGlossary,   // Attribute
    nullptr,                     // Role Name
    &idef1x::DefineRelationship  // Relationship
};

// The id often comes straight from a stored item and can hold any number, so the range is checked
// before the store is asked about it.
bool IsLinked(int32_t id) { return id > 0 && id <= GlossaryCapacity() && IsGlossaryEntryLinked(id); }

// Follows the masters of label copies to the label that carries the text.
// A file can make the masters run in a circle: the walk stops before the
// first label it meets again.
ObjectId MasterLabel(ObjectId label) {
  // The starting label counts as seen too. With masters A to B, B to C and C back to B, the walk
  // accepts B and C, meets B again and returns C.
  std::unordered_set<ObjectId> seen{label};
  for (ObjectId master = GetTextMaster(label); master != 0; master = GetTextMaster(label)) {
    if (!seen.insert(master).second) break;
    label = master;
  }
  return label;
}

uint32_t RegionCode(ObjectId object) {
  uint32_t code = 0;
  return api::GetRegionId(object, &code) ? code : 0;
}

// A label node tied to an arrow, or any object with an arrow at it, can
// stand for an ICOM; a lone free label cannot.
bool NamesAnArrow(ObjectId object) {
  return GetLabelAnchor(object, nullptr) || method::CountAttachedArrows(object) > 0;
}

// The ids of every entry in the name order, lowest first.
std::vector<int32_t> LinkedIds() {
  // The list is a snapshot: callers may delete or relink entries while they loop over it without
  // disturbing the walk.
  std::vector<int32_t> ids;
  const int32_t capacity = GlossaryCapacity();
  for (int32_t id = 1; id <= capacity; ++id)
    if (IsGlossaryEntryLinked(id)) ids.push_back(id);
  return ids;
}

char* CopyOf(const std::string& text) { return engine::DuplicateText(text.c_str()); }

}  // namespace

GlossaryDefineHandler GetGlossaryDefineHandler(int32_t type) {
  return type >= 0 && type < kDefineHandlerCount ? g_defineHandlers[type] : nullptr;
}

// A null result has two meanings: the type was out of range, or the slot was empty before. The new
// handler is installed only in the second case.
GlossaryDefineHandler SetGlossaryDefineHandler(int32_t type, GlossaryDefineHandler handler) {
  if (type < 0 || type >= kDefineHandlerCount) return nullptr;
  GlossaryDefineHandler previous = g_defineHandlers[type];
  g_defineHandlers[type] = handler;
  return previous;
}

int32_t GetObjectGlossaryType(ObjectId object) {
  switch (api::QueryObjectKind(object)) {
    case store::ObjectKind::Node:
      switch (method::GetMethodObjectCode(object)) {
        case method::kCodeActivityBox: return kGlossaryActivity;
        case method::kCodeLabelNode: return kGlossaryIcom;
        case method::kCodeEntityBox:
        case method::kCodeEntityBoxSecond:
        case method::kCodeCategorySymbol:
        case method::kCodeCategorySymbolSecond: return kGlossaryEntity;
        case method::kCodeRelationshipMarker: return kGlossaryRelationship;
        default: return kGlossaryNone;
      }
    case store::ObjectKind::Connector: {
      // The relationship codes are tested as a range, here and in ResolveGlossaryObject, so a
      // further relationship code must lie between these two ends. A connector with a code outside
      // them is treated as an ICOM arrow.
      const int32_t code = idef1x::GetArrowRelationshipCode(object);
      return code >= idef1x::kRelationshipIdentifying && code <= idef1x::kRelationshipNonSpecific
                 ? kGlossaryRelationship
                 : kGlossaryIcom;
    }
    case store::ObjectKind::Region: {
      const uint32_t code = RegionCode(object);
      if (code == method::kRegionEntityName) return kGlossaryEntity;
      if (code == method::kRegionIcomCode) return kGlossaryIcom;
      return kGlossaryNone;
    }
    default: return kGlossaryNone;
  }
}

// GetObjectGlossaryType looks at the object given, while this finds where its link item lives.
// Callers take the type from the original object and then read or write the link on the result,
// which they must test for 0.
ObjectId ResolveGlossaryObject(ObjectId object) {
  switch (api::QueryObjectKind(object)) {
    case store::ObjectKind::Region:
      return RegionCode(object) == method::kRegionIcomCode ? MasterLabel(object) : object;
    case store::ObjectKind::Node:
      switch (method::GetMethodObjectCode(object)) {
        case method::kCodeLabelNode: {
          ObjectId label = object;
          // A label node with a non-zero rep id is represented by its code label when it has one;
          // otherwise the node itself starts the walk to the master.
          if (method::ReadRepId(object) != 0)
            if (const ObjectId code = GetIcomCodeLabel(object)) label = code;
          return MasterLabel(label);
        }
        case method::kCodeCategorySymbol:
        case method::kCodeCategorySymbolSecond: {
          // A category symbol not yet joined to a generic entity stands for itself, so the result
          // is not 0 here.
          const ObjectId generic = idef1x::GetGenericEntity(object);
          return generic ? generic : object;
        }
        default: return object;
      }
    case store::ObjectKind::Connector: {
      const int32_t code = idef1x::GetArrowRelationshipCode(object);
      if (code >= idef1x::kRelationshipIdentifying && code <= idef1x::kRelationshipNonSpecific) return object;
      const ObjectId label = exchange::FindArrowLabel(object);
      return label ? MasterLabel(label) : 0;
    }
    default: return object;
  }
}

// The id is returned as stored, with no check that the entry still exists; use IsLinked before
// relying on it. An item shorter than four bytes counts as no link.
int32_t GetObjectGlossaryId(ObjectId object) {
  int32_t id = 0;
  uint32_t length = 0;
  if (!store::GetAttributeItemSize(object, kItemGlossaryLink, &length) || length < sizeof id) return 0;
  store::GetAttributeItem(object, kItemGlossaryLink, &id, sizeof id);
  return id;
}

void SetObjectGlossaryId(ObjectId object, int32_t id) {
  // Zero is not stored: SyncObjectGlossaryEntry takes the mere presence of the item as a sign that
  // the object had an entry before.
  if (id == 0) {
    store::DeleteAttributeItem(object, kItemGlossaryLink);
    return;
  }
  store::SetAttributeItem(object, kItemGlossaryLink, &id, sizeof id);
}

void SyncObjectGlossaryEntry(ObjectId object) {
  const int32_t type = GetObjectGlossaryType(object);
  if (type != kGlossaryActivity && type != kGlossaryIcom) return;
  const ObjectId carrier = ResolveGlossaryObject(object);
  if (carrier == 0) return;
  uint32_t length = 0;
  // An item that is present but names no linked entry is cleared and replaced by a new entry,
  // without the arrow test. That test applies only to ICOM carriers that have no link item at all,
  // so plain free labels do not gain entries.
  if (store::GetAttributeItemSize(carrier, kItemGlossaryLink, &length)) {
    if (IsLinked(GetObjectGlossaryId(carrier))) {
      RenameObjectGlossaryEntry(carrier, type);
      return;
    }
    SetObjectGlossaryId(carrier, 0);
  } else if (type == kGlossaryIcom && !NamesAnArrow(carrier)) {
    return;
  }
  CreateObjectGlossaryEntry(carrier, type);
}

// An existing link is not looked at here and would be overwritten, so callers make sure first that
// the object has no live entry. The name is tested before an entry is taken from the store, so a
// blank name leaves no unnamed entry behind.
int32_t CreateObjectGlossaryEntry(ObjectId object, int32_t type) {
  FarText name(exchange::GetObjectDisplayName(object));
  if (!name.text || !HasNonBlankCharacter(name.text)) return 0;
  const int32_t id = NewGlossaryEntry();
  if (id == 0) return 0;
  SetGlossaryEntryTypeAndName(id, type, name.text);
  // Owner and link are set together because IsGlossaryEntryInUse accepts an activity or ICOM entry
  // only when each end names the other.
  SetGlossaryEntryOwner(id, object);
  SetObjectGlossaryId(object, id);
  return id;
}

void RenameObjectGlossaryEntry(ObjectId object, int32_t type) {
  const int32_t id = GetObjectGlossaryId(object);
  if (!IsLinked(id)) return;
  FarText name(exchange::GetObjectDisplayName(object));
  if (name.text && HasNonBlankCharacter(name.text)) {
    SetGlossaryEntryTypeAndName(id, type, name.text);
    return;
  }
  // An object whose name has become blank loses its entry, definition included. The link goes as
  // well, so it does not keep the id of a deleted entry.
  DeleteGlossaryEntry(id);
  SetObjectGlossaryId(object, 0);
}

void DeleteObjectGlossaryEntry(ObjectId object) {
  const int32_t type = GetObjectGlossaryType(object);
  if (type == kGlossaryEntity) idef1x::DeleteEntityAttributeEntries(object);
  FarText name(exchange::GetObjectDisplayName(object));
  int32_t id = 0;
  // The entry is found by type, name and object rather than through the link item.
  if (FindGlossaryEntry(type, name.get(), object, &id)) DeleteGlossaryEntry(id);
}

int16_t EditGlossaryEntry(ObjectId object) {
  const int32_t type = GetObjectGlossaryType(object);
  if (type != kGlossaryActivity && type != kGlossaryIcom && type != kGlossaryEntity &&
      type != kGlossaryRelationship)
    return 1;
  const GlossaryDefineHandler handler = GetGlossaryDefineHandler(type);
  // An arrow without a label has nothing to define.
  const ObjectId carrier = ResolveGlossaryObject(object);
  // This test comes before the undo group is opened, so a request with nothing to define leaves no
  // empty group. The result is 1 on every path and does not tell whether a dialog ran.
  if (!handler || carrier == 0) return 1;
  method::BeginUndoGroup();
  handler(carrier);
  method::EndUndoGroup();
  return 1;
}

void DefineEntityFromGlossary(ObjectId object) {
  if (object) idef1x::DefineEntity(object, 0, 1);
}

void ReindexGlossary() {
  if (GlossaryCapacity() == 0) return;
  WaitCursor wait;
  // The ids must be gathered before the chains are reset; from then on this list alone tells which
  // entries to put back.
  const std::vector<int32_t> ids = LinkedIds();
  ResetGlossaryChains();
  for (int32_t id : ids) {
    // Each entry goes back in from a clean slate: its old neighbours are
    // about to be rebuilt too.
    SetGlossaryEntryField(id, kGlossaryFieldNext, 0);
    SetGlossaryEntryField(id, kGlossaryFieldPrevious, 0);
  }
  for (int32_t id : ids) LinkGlossaryEntry(id);
}

// Activity and ICOM entries need a link in both directions: if entries 7 and 9 both name the same
// label as owner and its link holds 7, entry 9 is not in use. Entity, attribute and relationship
// entries need only a non-zero owner. Role names give 0, which is why CleanGlossary skips them
// before asking.
int16_t IsGlossaryEntryInUse(int32_t id) {
  const ObjectId owner = GetGlossaryEntryOwner(id);
  const int32_t type = GetGlossaryEntryType(id);
  if (owner == 0 || type < INT16_MIN || type > INT16_MAX) return 0;
  switch (type) {
    case kGlossaryActivity:
    case kGlossaryIcom:
      return GetObjectGlossaryType(owner) == type && GetObjectGlossaryId(owner) == id ? 1 : 0;
    case kGlossaryEntity:
    case kGlossaryAttribute:
    case kGlossaryRelationship: return 1;
    default: return 0;
  }
}

void CleanGlossary() {
  WaitCursor wait;
  for (int32_t id : LinkedIds()) {
    const int32_t type = GetGlossaryEntryType(id);
    // Role names belong to the attribute lists that refer to them, which
    // the in-use rule does not read: they are never cleaned away.
    if (type == kGlossaryRoleName || type == kGlossaryNone || type < 0 || type > kGlossaryRelationship)
      continue;
    if (!IsGlossaryEntryInUse(id)) DeleteGlossaryEntry(id);
  }
}

int16_t GetIcomGlossaryStrings(int32_t entry, char** type, char** quantity) {
  // Both results are cleared first, so the caller can free them whether or not the item was found.
  // Either pointer may be null when that text is not wanted.
  if (type) *type = nullptr;
  if (quantity) *quantity = nullptr;
  const ObjectId owner = GetGlossaryEntryOwner(entry);
  uint32_t length = 0;
  if (owner == 0 || !store::GetAttributeItemSize(owner, kItemIcomGlossaryStrings, &length)) return 0;
  std::vector<char> item(length + 2, 0);
  store::GetAttributeItem(owner, kItemIcomGlossaryStrings, item.data(), length);
  // The two texts lie back to back; a damaged item without its zeros still
  // ends inside the copy.
  const std::string first(item.data());
  // For "TON", zero, "5", zero the length is 6 and the second text starts at 4. For three bytes
  // "TON" without a zero, the limit gives 3, where the spare zeros of the copy make the second
  // text empty.
  const size_t second = std::min<size_t>(first.size() + 1, length);
  if (type) *type = CopyOf(first);
  if (quantity) *quantity = CopyOf(std::string(item.data() + second));
  return 1;
}

void SetIcomGlossaryStrings(int32_t entry, const char* type, const char* quantity) {
  const ObjectId owner = GetGlossaryEntryOwner(entry);
  if (owner == 0) return;
  const std::string t = type ? type : "", q = quantity ? quantity : "";
  if (t.empty() && q.empty()) {
    store::DeleteAttributeItem(owner, kItemIcomGlossaryStrings);
    return;
  }
  // Both zeros are stored even when one text is empty, since the reader finds the quantity by the
  // end of the type.
  std::string item = t;
  item.push_back('\0');
  item += q;
  item.push_back('\0');
  store::SetAttributeItem(owner, kItemIcomGlossaryStrings, item.data(), static_cast<uint32_t>(item.size()));
}

void GetActivityDefinition(ObjectId box, char** text) {
  if (!text) return;
  const int32_t id = GetObjectGlossaryId(box);
  *text = IsLinked(id) ? GetGlossaryEntryDefinition(id) : engine::EmptyString();
}

void SetActivityDefinition(ObjectId box, const char* text) {
  const int32_t id = GetObjectGlossaryId(box);
  // Without a linked entry the text is dropped; no entry is created for it.
  if (IsLinked(id)) SetGlossaryEntryDefinition(id, text ? text : "");
}

char* GetActivityOrganization(ObjectId box) {
  uint32_t length = 0;
  if (!store::GetAttributeItemSize(box, kItemActivityOrganization, &length) || length == 0)
    return engine::EmptyString();
  // The extra zero byte ends the text even if the stored item lacks its own terminator.
  std::vector<char> item(length + 1, 0);
  store::GetAttributeItem(box, kItemActivityOrganization, item.data(), length);
  return engine::DuplicateText(item.data());
}

void SetActivityOrganization(ObjectId box, const char* text) {
  if (!text || !*text) {
    store::DeleteAttributeItem(box, kItemActivityOrganization);
    return;
  }
  store::SetAttributeItem(box, kItemActivityOrganization, text, static_cast<uint32_t>(std::strlen(text) + 1));
}

void TransferIcomGlossaryEntry(ObjectId oldLabel, ObjectId stub) {
  const int32_t old = GetObjectGlossaryId(oldLabel);
  if (!IsLinked(old)) return;
  int32_t fresh = GetObjectGlossaryId(stub);
  if (!IsLinked(fresh)) {
    // A dead id on the stub is removed before a new entry is made from the stub's own name.
    SetObjectGlossaryId(stub, 0);
    fresh = CreateObjectGlossaryEntry(stub, kGlossaryIcom);
  }
  // Without an entry on the stub (a blank label) the old entry keeps what
  // would otherwise be lost.
  if (fresh == 0 || fresh == old) return;
  FarText definition(GetGlossaryEntryDefinition(old));
  SetGlossaryEntryDefinition(fresh, definition.get());
  char* type = nullptr;
  char* quantity = nullptr;
  // The strings are reached through the old entry's owner, so they have to be moved while that
  // entry still exists.
  if (GetIcomGlossaryStrings(old, &type, &quantity)) {
    SetIcomGlossaryStrings(fresh, type, quantity);
    SetIcomGlossaryStrings(old, "", "");
  }
  store::FreeFar(type);
  store::FreeFar(quantity);
  // A link copied from elsewhere names another object's entry: only the
  // label's own entry goes.
  if (GetGlossaryEntryOwner(old) == oldLabel) DeleteGlossaryEntry(old);
  SetObjectGlossaryId(oldLabel, 0);
}

// Nothing here tells converted attribute data from old data: a second run would read a packed
// domain in the old layout. Icom entries without an owner keep their data, as there is no object
// to move the texts to.
void ConvertOldGlossary() {
  // Byte 52 of an old attribute's data holds its length.
  constexpr uint32_t kOldAttributeLengthAt = 52;
  for (int32_t id : LinkedIds()) {
    const int32_t type = GetGlossaryEntryType(id);
    if (type != kGlossaryAttribute && type != kGlossaryIcom) continue;
    const store::DataHandle data = GetGlossaryEntryData(id);
    if (data == 0) continue;
    const uint32_t size = store::GetDataHandleSize(data);
    // Working on a copy lets the handle be unlocked before the entry's data is replaced. The two
    // spare zeros end both texts inside the copy.
    std::vector<char> bytes(size + 2, 0);
    if (const void* locked = store::LockDataHandle(data)) {
      std::memcpy(bytes.data(), locked, size);
      store::UnlockDataHandle(data);
    }
    const std::string first(bytes.data());
    if (type == kGlossaryAttribute) {
      int32_t length = 0;
      // The length needs bytes 52 to 55, so data shorter than 56 bytes gives a length of 0.
      if (size >= kOldAttributeLengthAt + sizeof length)
        std::memcpy(&length, bytes.data() + kOldAttributeLengthAt, sizeof length);
      // Without a new domain the old data stays rather than go missing.
      if (const store::DataHandle domain = idef1x::PackAttributeDomain(length, 0, first.c_str(), nullptr, 0))
        SetGlossaryEntryData(id, domain);
    } else if (GetGlossaryEntryOwner(id) != 0) {
      const size_t second = std::min<size_t>(first.size() + 1, size);
      SetIcomGlossaryStrings(id, first.c_str(), bytes.data() + second);
      // Cleared only after the texts are handed to the owner; with no data left, another pass
      // skips the entry.
      SetGlossaryEntryData(id, 0);
    }
  }
}

}  // namespace idef0
