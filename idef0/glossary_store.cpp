// The model glossary in memory: entries in blocks of 819, one alphabetical
// order over 26 letter chains, every field change recorded for undo.
#include "idef0/glossary_store.h"

#include <cstring>
#include <utility>

#include "engine/object_utilities.h"
#include "idef0/glossary_links.h"
#include "idef1x/idef1x_seams.h"
#include "store/engine_interface.h"
#include "store/memory_blocks.h"
#include "store/undo.h"

namespace idef0 {

namespace {

// Negative numbers tie the 26 chains into one list: -(k + 1) names chain k. An empty chain's head,
// and the next of a chain's last entry, hold the marker of the following chain; 0 ends the list.
// With nothing in B, its head is -3, which leads on to C.
constexpr int32_t kChains = 26;
constexpr int32_t kFreeHeadSlot = 26;  // undo location of the free head
// Five bits hold field numbers 0 to 31, enough for the 26 heads and the free head under id 0.
// Field 2 of entry 3 is 3 << 5 | 2 = 98; 98 >> 5 gives back 3 and 98 & 31 gives back 2.
constexpr int32_t kFieldBits = 5;

// The one store behind all the functions here. Ids 1 to capacity exist as soon as their block
// does; an entry is in the name order exactly while its previous is not 0. Entries not in use are
// chained through next from freeHead.
struct GlossaryStoreState {
  int32_t heads[kChains] = {};
  int32_t capacity = 0;
  int32_t cursor = 0;
  GlossaryEntry** blocks = nullptr;
  int32_t blockCount = 0;
  int32_t freeHead = 0;
  int16_t undoSuspended = 0;
};

GlossaryStoreState g_store;

bool IsValidId(int32_t id) { return id > 0 && id <= g_store.capacity; }

// Ids start at 1 so that 0 can mean none. Id 819 is index 818, the last slot of block 0; id 820 is
// index 819, slot 0 of block 1. Blocks stay where they are when the store grows, so the pointer
// remains good until the entries are freed.
GlossaryEntry* Entry(int32_t id) {
  if (!IsValidId(id)) return nullptr;
  const int32_t index = id - 1;
  return &g_store.blocks[index / kGlossaryEntriesPerBlock][index % kGlossaryEntriesPerBlock];
}

// Reads the entry as a row of 32-bit values, so the field numbers must follow the member order of
// GlossaryEntry and each member must take four bytes.
int32_t* FieldSlot(GlossaryEntry* entry, int32_t field) {
  return reinterpret_cast<int32_t*>(entry) + field;
}

// A range test: the handle fields must stay next to each other in the numbering, with no plain
// number between them, or that number would be freed as a handle.
bool IsHandleField(int32_t field) {
  return field >= kGlossaryFieldName && field <= kGlossaryFieldTypeData;
}

// An undo record names its place as id << 5 | field; id 0 addresses the
// chain heads (0..25) and the free head (26).
int32_t* SlotOfLocation(int32_t location) {
  const int32_t id = location >> kFieldBits;
  const int32_t field = location & ((1 << kFieldBits) - 1);
  if (id == 0) {
    if (field < kChains) return &g_store.heads[field];
    return field == kFreeHeadSlot ? &g_store.freeHead : nullptr;
  }
  GlossaryEntry* entry = Entry(id);
  // An id whose block is gone yields null, so undoing a record that outlived the entries changes
  // nothing. The field limit keeps a bad location from reaching into the next entry.
  if (!entry || field > kGlossaryFieldPrevious) return nullptr;
  return FieldSlot(entry, field);
}

// The id must be tested too: under id 0 the same low numbers are chain heads, which hold entry ids
// and must not be freed.
bool LocationHoldsHandle(int32_t location) {
  return (location >> kFieldBits) != 0 && IsHandleField(location & ((1 << kFieldBits) - 1));
}

void ReadRecord(store::DataHandle record, int32_t* location, int32_t* value) {
  auto* bytes = static_cast<const uint8_t*>(store::LockDataHandle(record));
  if (!bytes) {
    *location = 0;
    *value = 0;
    return;
  }
  // The 8-byte record holds the location in bytes 0 to 3 and the value in bytes 4 to 7, the layout
  // ChangeSlot writes.
  std::memcpy(location, bytes, 4);
  std::memcpy(value, bytes + 4, 4);
  store::UnlockDataHandle(record);
}

void WriteRecordValue(store::DataHandle record, int32_t value) {
  auto* bytes = static_cast<uint8_t*>(store::LockDataHandle(record));
  if (!bytes) return;
  std::memcpy(bytes + 4, &value, 4);
  store::UnlockDataHandle(record);
}

// Code 1 swaps the recorded value with the current one, so one record
// serves undo and redo alike (a handle field's record owns whichever
// handle is not in the entry); code 2 frees the record and what it owns.
int16_t GlossaryUndoCallback(int16_t code, int16_t, uint32_t* value) {
  if (!value) return 0;
  const store::DataHandle record = *value;
  int32_t location = 0, recorded = 0;
  ReadRecord(record, &location, &recorded);
  if (code == store::kUndoPerform) {
    if (int32_t* slot = SlotOfLocation(location)) {
      // If a number went from 5 to 7, the record holds 5. Undo puts 5 in the entry and 7 in the
      // record; redo swaps them back. The swapped value must be written back, or the next redo
      // would have nothing to restore.
      std::swap(*slot, recorded);
      WriteRecordValue(record, recorded);
    }
  } else if (code == store::kUndoDiscard) {
    // Frees just the handle held by the record; the one in the entry belongs to the entry and is
    // freed with it.
    if (LocationHoldsHandle(location) && recorded != 0)
      store::FreeDataHandle(static_cast<store::DataHandle>(recorded));
    store::FreeDataHandle(record);
    *value = 0;
  }
  return 1;
}

// Records the slot's old value, then sets the new one. Without a recording
// step the change is simply made, and an old handle is freed.
void ChangeSlot(int32_t location, int32_t* slot, int32_t value) {
  const int32_t old = *slot;
  // An equal value leaves no record. For a handle this also prevents freeing the very handle that
  // stays in the entry.
  if (old == value) return;
  *slot = value;
  bool kept = false;
  if (!g_store.undoSuspended) {
    const store::DataHandle record = store::AllocDataHandle(8);
    if (record) {
      if (auto* bytes = static_cast<uint8_t*>(store::LockDataHandle(record))) {
        std::memcpy(bytes, &location, 4);
        std::memcpy(bytes + 4, &old, 4);
        store::UnlockDataHandle(record);
        // Only a record the undo system has accepted may own the old handle. If it refuses, the
        // record is freed here and the old handle is freed below.
        kept = api::RecordCustomUndo(GlossaryUndoCallback, record) != 0;
      }
      if (!kept) store::FreeDataHandle(record);
    }
  }
  if (!kept && LocationHoldsHandle(location) && old != 0)
    store::FreeDataHandle(static_cast<store::DataHandle>(old));
}

int32_t Field(int32_t id, int32_t field) {
  GlossaryEntry* entry = Entry(id);
  return entry ? *FieldSlot(entry, field) : 0;
}

// Marker -3 gives k = 2 and so the head of chain C. Anything outside the 26 chains, 0 included,
// gives 0, the end of the list.
int32_t HeadOfMarker(int32_t marker) {
  const int32_t k = -marker - 1;
  return k >= 0 && k < kChains ? g_store.heads[k] : 0;
}

// The first character's chain: A-Z either case, everything else A.
int32_t ChainOfCharacter(char c) {
  if (c >= 'a' && c <= 'z') return c - 'a';
  if (c >= 'A' && c <= 'Z') return c - 'A';
  return 0;
}

const char* HandleText(store::DataHandle text) {
  return text ? static_cast<const char*>(store::LockDataHandle(text)) : nullptr;
}
void ReleaseText(store::DataHandle text) {
  if (text) store::UnlockDataHandle(text);
}

// A handle of exactly the text's length plus its zero; 0 for the empty
// text or when it cannot be had.
store::DataHandle TextHandle(const char* text) {
  if (!text || !*text) return 0;
  const uint32_t size = static_cast<uint32_t>(std::strlen(text)) + 1;
  const store::DataHandle h = store::AllocDataHandle(size);
  if (!h) return 0;
  if (void* p = store::LockDataHandle(h)) {
    std::memcpy(p, text, size);
    store::UnlockDataHandle(h);
    return h;
  }
  // The handle exists but could not be locked, so it is given back and the caller sees the same 0
  // as for an empty text.
  store::FreeDataHandle(h);
  return 0;
}

bool HandleTextEquals(store::DataHandle stored, const char* text) {
  const char* current = HandleText(stored);
  // A missing handle and a null text both count as empty. The comparison is case-sensitive, unlike
  // the name order, so changing only the case of a name still counts as a change.
  const bool equal = std::strcmp(current ? current : "", text ? text : "") == 0;
  ReleaseText(stored);
  return equal;
}

// Compares the entry's name with the given one in the order of the chains.
int32_t CompareWithEntry(const char* name, const GlossaryEntry& entry) {
  const char* stored = HandleText(entry.name);
  const int32_t result = CompareGlossaryNames(name, stored ? stored : "");
  ReleaseText(entry.name);
  return result;
}

struct ChainSearch {
  int32_t found = 0;
  int32_t predecessor = 0;
};

// Walks the name's chain. matchAnyOwner: owner 0 matches every owner (the
// lookup); otherwise only an equal, non-zero owner matches (the insertion,
// where an entry goes just before one of the same owner).
ChainSearch SearchChain(int32_t type, const char* name, store::ObjectId owner, bool matchAnyOwner) {
  ChainSearch search;
  const int32_t chain = GlossaryChainOf(name);
  // Until an entry is passed, the predecessor is the chain's own marker, which tells
  // LinkGlossaryEntry to insert at the head.
  search.predecessor = -(chain + 1);
  int32_t current = g_store.heads[chain];
  // No chain can hold more entries than the capacity, so the step limit only matters if the links
  // form a loop.
  for (int32_t steps = 0; current > 0 && steps < g_store.capacity; ++steps) {
    const GlossaryEntry* entry = Entry(current);
    if (!entry) break;
    const int32_t order = CompareWithEntry(name, *entry);
    if (order == 0) {
      // Within equal names, entries are ordered by type. An entry of the same type but another
      // owner is stepped over, so a new one lands after it; a higher type ends the search.
      if (entry->type == type) {
        const bool ownerMatches =
            matchAnyOwner ? (owner == 0 || entry->owner == owner) : (owner != 0 && entry->owner == owner);
        if (ownerMatches) {
          search.found = current;
          // The found entry's previous may be a marker or an id. Either way, inserting after it
          // places the new entry just before the found one.
          search.predecessor = entry->previous;
          return search;
        }
      } else if (entry->type > type) {
        break;
      }
    } else if (order < 0) {
      break;
    }
    search.predecessor = current;
    current = entry->next;
  }
  return search;
}

// The entry after this one in name order, across empty chains.
int32_t StepFrom(int32_t id) {
  int32_t next = Field(id, kGlossaryFieldNext);
  // Each hop passes one empty chain. From the last entry of C, next is -4; if D is empty its head
  // is -5, which leads to E, and so on until an entry or 0 turns up.
  for (int32_t hops = 0; next < 0 && hops <= kChains; ++hops) next = HeadOfMarker(next);
  return next > 0 ? next : 0;
}

bool MatchesMask(int32_t id, uint32_t mask) {
  const int32_t type = Field(id, kGlossaryFieldType);
  // Bit t of the mask selects type t, so mask 8 selects type 3. The range test also keeps the
  // shift within 32 bits.
  return type >= 0 && type < 32 && (mask & (1u << type)) != 0;
}

// Tests the given id itself before moving on, so callers that want a later entry must step first.
int32_t SkipToMatch(int32_t id, uint32_t mask) {
  for (int32_t steps = 0; id > 0 && steps <= g_store.capacity; ++steps) {
    if (MatchesMask(id, mask)) return id;
    id = StepFrom(id);
  }
  return 0;
}

void MarkChanged() { api::SetDiagramChanged(1); }

void SetTextField(int32_t id, int32_t field, const char* text) {
  GlossaryEntry* entry = Entry(id);
  if (!entry) return;
  // Comparing first keeps an unchanged text from making an undo record or marking the diagram
  // changed.
  if (HandleTextEquals(static_cast<store::DataHandle>(*FieldSlot(entry, field)), text)) return;
  SetGlossaryEntryField(id, field, static_cast<int32_t>(TextHandle(text)));
  MarkChanged();
}

char* FieldText(int32_t id, int32_t field) {
  GlossaryEntry* entry = Entry(id);
  return CopyGlossaryText(entry ? static_cast<store::DataHandle>(*FieldSlot(entry, field)) : 0);
}

bool IsBlank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

}  // namespace

// ---- Internals ----

int16_t GrowGlossaryStore() {
  if (g_store.blockCount >= kGlossaryMaxBlocks) return 0;
  const auto tableSize = static_cast<uint32_t>(sizeof(GlossaryEntry*)) *
                         static_cast<uint32_t>(g_store.blockCount + 1);
  void* table = g_store.blocks ? store::ReallocFar(g_store.blocks, tableSize) : store::AllocFar(tableSize);
  if (!table) return 0;
  // Stored before the block is allocated because the old table may have moved. If the block then
  // fails, blockCount is unchanged and the spare slot is simply not used yet.
  g_store.blocks = static_cast<GlossaryEntry**>(table);
  auto* block = static_cast<GlossaryEntry*>(store::AllocFar(kGlossaryBlockBytes));
  if (!block) return 0;
  std::memset(block, 0, kGlossaryBlockBytes);
  if (g_store.blockCount == 0) {
    // A first block starts an empty order: nothing came before to undo to.
    for (int32_t k = 0; k < kChains - 1; ++k) g_store.heads[k] = -(k + 2);
    g_store.heads[kChains - 1] = 0;
  }
  g_store.blocks[g_store.blockCount] = block;
  // Ids continue across blocks: the second block holds 820 to 1638. Its entries are chained in id
  // order, the last with next 0.
  const int32_t first = g_store.capacity + 1;
  for (int32_t slot = 0; slot < kGlossaryEntriesPerBlock; ++slot) {
    block[slot].id = first + slot;
    block[slot].next = slot + 1 < kGlossaryEntriesPerBlock ? first + slot + 1 : 0;
  }
  g_store.capacity += kGlossaryEntriesPerBlock;
  ++g_store.blockCount;
  // The block is never given back while the model is open, so the free head
  // that names it is not an undoable change: an Undo past the growth would
  // otherwise lose every id of the block from the free list.
  g_store.freeHead = first;
  return 1;
}

// A plain flag, not a count: after nested suspensions, the first call with 0 turns recording on
// again. While it is on, replaced handles are freed at once and cannot be restored.
void SuspendGlossaryUndo(int16_t on) { g_store.undoSuspended = on; }

// Null before the first block, since the heads hold no markers until GrowGlossaryStore sets them.
int32_t* GlossaryChainHeads() { return g_store.capacity > 0 ? g_store.heads : nullptr; }
int32_t GetGlossaryFreeHead() { return g_store.freeHead; }

// For a handle field the store takes over the value in every case, even when the id or field is
// not valid, so the caller must not free it afterwards.
void SetGlossaryEntryField(int32_t id, int32_t field, int32_t value) {
  GlossaryEntry* entry = Entry(id);
  if (!entry || field < 0 || field > kGlossaryFieldPrevious) {
    if (IsHandleField(field) && value != 0) store::FreeDataHandle(static_cast<store::DataHandle>(value));
    return;
  }
  ChangeSlot(id << kFieldBits | field, FieldSlot(entry, field), value);
}

void SetGlossaryChainHead(int32_t k, int32_t value) {
  if (k < 0 || k >= kChains) return;
  // The chain number serves as the location unchanged, as id 0 adds nothing to it.
  ChangeSlot(k, &g_store.heads[k], value);
}

void SetGlossaryFreeHead(int32_t id) { ChangeSlot(kFreeHeadSlot, &g_store.freeHead, id); }

// Nothing is recorded here. Handles held by undo records are left to those records, which free
// them on discard. The heads keep their old values, but the next first block sets them anew.
void FreeGlossaryEntries() {
  // Every entry's handles, linked or not: a created entry that was never
  // named may hold data too.
  for (int32_t id = 1; id <= g_store.capacity; ++id) {
    GlossaryEntry* entry = Entry(id);
    for (store::DataHandle* h : {&entry->name, &entry->aliases, &entry->definition, &entry->typeData}) {
      if (*h) store::FreeDataHandle(*h);
      *h = 0;
    }
  }
  // The blocks go after their handles, which are reached through them, and the table goes last
  // because it holds the block addresses.
  for (int32_t b = 0; b < g_store.blockCount; ++b) store::FreeFar(g_store.blocks[b]);
  if (g_store.blocks) store::FreeFar(g_store.blocks);
  g_store.blocks = nullptr;
  g_store.blockCount = 0;
  g_store.capacity = 0;
  g_store.freeHead = 0;
  g_store.cursor = 0;
}

int32_t GlossaryChainOf(const char* name) { return name ? ChainOfCharacter(name[0]) : 0; }

// Ignores the case of A to Z only; other bytes compare as signed values, so those from 0x80 up
// sort before the rest. "Ab" against "abc" meets 0 against 'c' and gives -1. SearchChain's early
// exit relies on this order.
int32_t CompareGlossaryNames(const char* a, const char* b) {
  for (;; ++a, ++b) {
    auto fold = [](char c) -> int8_t {
      return static_cast<int8_t>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    };
    const int8_t ca = fold(*a), cb = fold(*b);
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
}

char* CopyGlossaryText(store::DataHandle text) {
  const uint32_t size = text ? store::GetDataHandleSize(text) : 0;
  const char* source = size ? HandleText(text) : nullptr;
  if (!source) return engine::EmptyString();
  // A text of 3 characters sits in a 4-byte handle and gets a 5-byte copy. The extra zero ends the
  // string even if the handle's data has none.
  auto* copy = static_cast<char*>(store::AllocFar(size + 1));
  if (copy) {
    std::memcpy(copy, source, size);
    copy[size] = '\0';
  }
  ReleaseText(text);
  return copy ? copy : engine::EmptyString();
}

// ---- Entries ----

int32_t NewGlossaryEntry() {
  if (g_store.freeHead == 0 && !GrowGlossaryStore()) return 0;
  const int32_t id = g_store.freeHead;
  GlossaryEntry* entry = Entry(id);
  if (!entry) return 0;
  // The free head must take over next before next is cleared, or the rest of the free list would
  // be lost.
  SetGlossaryFreeHead(entry->next);
  SetGlossaryEntryField(id, kGlossaryFieldNext, 0);
  return id;
}

void DeleteGlossaryEntry(int32_t id) {
  // An entry not in the name order is left alone. That also stops a second delete from putting the
  // same id on the free list twice.
  if (!IsGlossaryEntryLinked(id)) return;
  idef1x::RemoveIntegrationBindings(id);
  // Kept aside because the entry's next is still its chain link; it can point into the free list
  // only after UnlinkGlossaryEntry has used and cleared it.
  const int32_t formerFree = g_store.freeHead;
  SetGlossaryFreeHead(id);
  // The number goes too, so that the id comes back as a new entry does:
  // every field 0 but its id.
  for (int32_t field : {kGlossaryFieldOwner, kGlossaryFieldType, kGlossaryFieldNumber, kGlossaryFieldName,
                        kGlossaryFieldDefinition, kGlossaryFieldAliases, kGlossaryFieldTypeData})
    SetGlossaryEntryField(id, field, 0);
  UnlinkGlossaryEntry(id);
  SetGlossaryEntryField(id, kGlossaryFieldNext, formerFree);
  MarkChanged();
}

int32_t GetGlossaryEntryType(int32_t id) {
  const GlossaryEntry* entry = Entry(id);
  return entry ? entry->type : kGlossaryNone;
}

char* GetGlossaryEntryName(int32_t id) { return FieldText(id, kGlossaryFieldName); }
char* GetGlossaryEntryDefinition(int32_t id) { return FieldText(id, kGlossaryFieldDefinition); }
char* GetGlossaryEntryAliases(int32_t id) { return FieldText(id, kGlossaryFieldAliases); }

void SetGlossaryEntryTypeAndName(int32_t id, int32_t type, const char* name) {
  GlossaryEntry* entry = Entry(id);
  if (!entry) return;
  char* normalized = NormalizeBlanks(name ? name : "");
  const char* text = normalized ? normalized : "";
  // A new entry must go on to be linked even if its type and name already match, so the early
  // return applies only to linked ones.
  const bool linked = entry->previous != 0;
  if (linked && entry->type == type && HandleTextEquals(entry->name, text)) {
    store::FreeFar(normalized);
    return;
  }
  // The entry's place depends on its type and name, so it leaves the order before they change.
  // LinkGlossaryEntry would also ignore an entry that is still linked.
  UnlinkGlossaryEntry(id);
  SetGlossaryEntryField(id, kGlossaryFieldType, type);
  if (!HandleTextEquals(entry->name, text))
    SetGlossaryEntryField(id, kGlossaryFieldName, static_cast<int32_t>(TextHandle(text)));
  store::FreeFar(normalized);
  LinkGlossaryEntry(id);
  MarkChanged();
}

void SetGlossaryEntryDefinition(int32_t id, const char* text) {
  SetTextField(id, kGlossaryFieldDefinition, text);
}
void SetGlossaryEntryAliases(int32_t id, const char* text) { SetTextField(id, kGlossaryFieldAliases, text); }

int32_t GetGlossaryEntryNumber(int32_t id) { return Field(id, kGlossaryFieldNumber); }

void SetGlossaryEntryNumber(int32_t id, int32_t number) {
  if (!Entry(id) || Field(id, kGlossaryFieldNumber) == number) return;
  SetGlossaryEntryField(id, kGlossaryFieldNumber, number);
  MarkChanged();
}

store::ObjectId GetGlossaryEntryOwner(int32_t id) {
  return static_cast<store::ObjectId>(Field(id, kGlossaryFieldOwner));
}

// The entry keeps its place: the owner affects the order only at linking, among entries of the
// same name and type.
void SetGlossaryEntryOwner(int32_t id, store::ObjectId owner) {
  if (!Entry(id) || GetGlossaryEntryOwner(id) == owner) return;
  SetGlossaryEntryField(id, kGlossaryFieldOwner, static_cast<int32_t>(owner));
  MarkChanged();
}

store::DataHandle GetGlossaryEntryData(int32_t id) {
  return static_cast<store::DataHandle>(Field(id, kGlossaryFieldTypeData));
}

// Takes over the data in every case: it is stored, or freed when the id is not valid or the stored
// bytes are equal. The caller must not use the handle afterwards, unless it is the one already
// stored.
void SetGlossaryEntryData(int32_t id, store::DataHandle data) {
  GlossaryEntry* entry = Entry(id);
  if (!entry) {
    if (data) store::FreeDataHandle(data);
    return;
  }
  const store::DataHandle stored = entry->typeData;
  if (stored == data) return;
  const uint32_t newSize = data ? store::GetDataHandleSize(data) : 0;
  const uint32_t oldSize = stored ? store::GetDataHandleSize(stored) : 0;
  bool equal = newSize == oldSize;
  if (equal && newSize > 0) {
    const void* a = store::LockDataHandle(data);
    const void* b = store::LockDataHandle(stored);
    // A handle that cannot be locked counts as different, so the new data is stored rather than
    // dropped.
    equal = a && b && std::memcmp(a, b, newSize) == 0;
    store::UnlockDataHandle(data);
    store::UnlockDataHandle(stored);
  }
  if (equal) {
    if (data) store::FreeDataHandle(data);
    return;
  }
  SetGlossaryEntryField(id, kGlossaryFieldTypeData, static_cast<int32_t>(data));
  MarkChanged();
}

// ---- Searching ----

int16_t FindGlossaryEntry(int32_t type, const char* name, store::ObjectId owner, int32_t* id) {
  if (id) *id = 0;
  if (g_store.capacity == 0) return 0;
  char* normalized = NormalizeBlanks(name ? name : "");
  if (!normalized) return 0;
  const ChainSearch search = SearchChain(type, normalized, owner, true);
  store::FreeFar(normalized);
  if (!search.found) return 0;
  if (id) *id = search.found;
  return 1;
}

char* MakeUniqueGlossaryName(int32_t type, const char* name) {
  const size_t length = name ? std::strlen(name) : 0;
  auto* candidate = static_cast<char*>(store::AllocFar(static_cast<uint32_t>(length) + 2));
  if (!candidate) return nullptr;
  if (length) std::memcpy(candidate, name, length);
  // The suffix runs through the character codes, so ':' follows '9'. Reaching 'y' ends the loop
  // without a search. Passing owner 0 makes a name count as taken whoever owns it.
  for (char c = '0'; c <= 'y'; ++c) {
    candidate[length] = c;
    if (c == 'y' || !FindGlossaryEntry(type, candidate, 0, nullptr)) break;
  }
  return candidate;
}

// ---- Iteration ----

int32_t FirstGlossaryEntry(uint32_t mask) {
  g_store.cursor = 0;
  if (g_store.capacity == 0) return 0;
  int32_t first = g_store.heads[0];
  for (int32_t hops = 0; first < 0 && hops <= kChains; ++hops) first = HeadOfMarker(first);
  g_store.cursor = SkipToMatch(first > 0 ? first : 0, mask);
  return g_store.cursor;
}

// Steps from the cursor entry's present links. Deleting, unlinking or renaming that entry between
// calls changes where the iteration goes, so fetch the next id before doing so.
int32_t NextGlossaryEntry(uint32_t mask) {
  if (g_store.cursor == 0) return 0;
  g_store.cursor = SkipToMatch(StepFrom(g_store.cursor), mask);
  return g_store.cursor;
}

// ---- Texts ----

char* NormalizeBlanks(const char* text) {
  if (!text) text = "";
  while (IsBlank(*text)) ++text;
  const size_t length = std::strlen(text);
  auto* out = static_cast<char*>(store::AllocFar(static_cast<uint32_t>(length) + 1));
  if (!out) return nullptr;
  size_t n = 0;
  bool pendingBlank = false;
  for (const char* p = text; *p; ++p) {
    if (IsBlank(*p)) {
      pendingBlank = true;
      continue;
    }
    // A run of blanks is written as one space only once another character follows, so trailing
    // blanks vanish: "a \t b " becomes "a b". The output never outgrows the input, so length + 1
    // bytes are enough.
    if (pendingBlank) out[n++] = ' ';
    pendingBlank = false;
    out[n++] = *p;
  }
  out[n] = '\0';
  return out;
}

// Also counts \v and \f as blank, which NormalizeBlanks keeps as ordinary characters.
int16_t HasNonBlankCharacter(const char* text) {
  if (!text) return 0;
  for (; *text; ++text)
    if (!std::strchr(" \t\n\v\f\r", *text)) return 1;
  return 0;
}

// ---- The name order ----

void ResetGlossaryChains() {
  for (int32_t k = 0; k < kChains - 1; ++k) SetGlossaryChainHead(k, -(k + 2));
  SetGlossaryChainHead(kChains - 1, 0);
}

void LinkGlossaryEntry(int32_t id) {
  GlossaryEntry* entry = Entry(id);
  if (!entry || entry->previous != 0) return;
  const char* name = HandleText(entry->name);
  const ChainSearch search = SearchChain(entry->type, name ? name : "", entry->owner, false);
  ReleaseText(entry->name);
  const int32_t predecessor = search.predecessor;
  if (predecessor < 0) {
    const int32_t k = -predecessor - 1;
    // The entry takes over the old head before the head is replaced. In an empty chain B it gets
    // next -3, the marker for C, so the list stays joined.
    SetGlossaryEntryField(id, kGlossaryFieldNext, g_store.heads[k]);
    SetGlossaryChainHead(k, id);
  } else {
    SetGlossaryEntryField(id, kGlossaryFieldNext, Field(predecessor, kGlossaryFieldNext));
    SetGlossaryEntryField(predecessor, kGlossaryFieldNext, id);
  }
  if (entry->next > 0) SetGlossaryEntryField(entry->next, kGlossaryFieldPrevious, id);
  // Set last, since a previous other than 0 is what marks the entry as linked. For the first of
  // chain B it is -2, the chain's own marker.
  SetGlossaryEntryField(id, kGlossaryFieldPrevious, predecessor);
}

// The reverse of linking: if the entry was alone in chain B, its next -3 goes back into the head,
// which then reads as empty again. The entry itself is not freed.
void UnlinkGlossaryEntry(int32_t id) {
  GlossaryEntry* entry = Entry(id);
  if (!entry || entry->previous == 0) return;
  const int32_t previous = entry->previous;
  const int32_t next = entry->next;
  if (previous < 0)
    SetGlossaryChainHead(-previous - 1, next);
  else
    SetGlossaryEntryField(previous, kGlossaryFieldNext, next);
  if (next > 0) SetGlossaryEntryField(next, kGlossaryFieldPrevious, previous);
  SetGlossaryEntryField(id, kGlossaryFieldPrevious, 0);
  SetGlossaryEntryField(id, kGlossaryFieldNext, 0);
}

// ---- For the persistence code ----

int32_t GlossaryCapacity() { return g_store.capacity; }
// Writing through this pointer bypasses ChangeSlot: nothing is recorded for undo and replaced
// handles are not freed.
GlossaryEntry* GlossaryEntryAt(int32_t id) { return Entry(id); }
int16_t IsGlossaryEntryLinked(int32_t id) {
  const GlossaryEntry* entry = Entry(id);
  return entry && entry->previous != 0 ? 1 : 0;
}

}  // namespace idef0
