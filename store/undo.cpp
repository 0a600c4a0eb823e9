#include "store/undo.h"

#include <cstring>
#include <unordered_map>
#include <new>
#include <vector>

#include "engine/selection.h"
#include "engine/text_block.h"
#include "shell/page_window.h"
#include "store/hook_table.h"
#include "store/memory_blocks.h"
#include "store/pictures.h"
#include "store/polygons.h"

namespace store {

namespace {

// The latest snapshot entry of each object in a level. Kept beside the
// level's entry list so that recording a change of N objects in one step
// costs N lookups, not N searches of the list.
using SnapshotIndex = std::unordered_map<ObjectId, DataHandle>;

// One node of a ring, in a far buffer: first and last entry (0 when the
// level is empty), the next and previous level, and the snapshot index
// (null until a lookup needs it; rebuilt from the list when dropped).
struct UndoLevel {
  DataHandle first;
  DataHandle last;
  UndoLevel* next;
  UndoLevel* previous;
  SnapshotIndex* index;
};

struct UndoState {
  int16_t on = 0;
  UndoLevel* undo_ring = nullptr;  // its current level
  int16_t redo_on = 0;
  UndoLevel* redo_ring = nullptr;
  int32_t levels = 0;
  int16_t step_open = 0;
  int32_t nesting = 0;
  int16_t recording = 1;
  // Set while a level is replayed: restores and callbacks change records,
  // and none of that may be recorded into the level being walked.
  bool replaying = false;
  // The innermost open mark; each links to the one set before it.
  UndoMark* marks = nullptr;
  // How far the undo ring's current level has moved forward by steps
  // opened minus steps dropped empty; with the generation (bumped by
  // anything else that moves levels or frees entries) it tells a mark
  // whether the history still holds what it held at the mark.
  int32_t advance = 0;
  uint32_t generation = 0;
};

UndoState g_undo;

// ---- Little-endian fields ----

uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
void WriteU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
}

// ---- Custom-entry callbacks ----
// An entry keeps its callback in a 32-bit field. A native function pointer
// does not fit there, so the field holds a token: 0 for none, else 1 + the
// callback's place in this registry.

std::vector<UndoCallback>& CallbackRegistry() {
  static std::vector<UndoCallback> registry;
  return registry;
}

uint32_t CallbackToken(UndoCallback callback) {
  if (callback == nullptr) return 0;
  std::vector<UndoCallback>& registry = CallbackRegistry();
  for (size_t i = 0; i < registry.size(); ++i) {
    if (registry[i] == callback) return static_cast<uint32_t>(i + 1);
  }
  registry.push_back(callback);
  return static_cast<uint32_t>(registry.size());
}

UndoCallback CallbackOfToken(uint32_t token) {
  std::vector<UndoCallback>& registry = CallbackRegistry();
  if (token == 0 || token > registry.size()) return nullptr;
  return registry[token - 1];
}

// ---- Entries: five 32-bit fields ----

enum EntryField : uint32_t {
  kEntryKind = 0,
  kEntryValue = 1,
  kEntryCallback = 2,
  kEntryNext = 3,
  kEntryPrevious = 4,
};
constexpr uint32_t kEntrySize = 20;

uint32_t GetEntry(DataHandle entry, EntryField field) {
  auto* p = static_cast<uint8_t*>(LockDataBlock(entry));
  if (p == nullptr) return 0;
  uint32_t value = ReadU32(p + 4 * field);
  UnlockDataBlock(entry);
  return value;
}

void SetEntry(DataHandle entry, EntryField field, uint32_t value) {
  auto* p = static_cast<uint8_t*>(LockDataBlock(entry));
  if (p == nullptr) return;
  WriteU32(p + 4 * field, value);
  UnlockDataBlock(entry);
}

// ---- Snapshots ----

uint32_t GetSnapshotWord(DataHandle snapshot, uint32_t offset) {
  auto* p = static_cast<uint8_t*>(LockDataBlock(snapshot));
  if (p == nullptr) return 0;
  uint32_t value = ReadU32(p + offset);
  UnlockDataBlock(snapshot);
  return value;
}

void SetSnapshotWord(DataHandle snapshot, uint32_t offset, uint32_t value) {
  auto* p = static_cast<uint8_t*>(LockDataBlock(snapshot));
  if (p == nullptr) return;
  WriteU32(p + offset, value);
  UnlockDataBlock(snapshot);
}

ObjectId SnapshotObject(DataHandle snapshot) {
  return GetSnapshotWord(snapshot, kSnapshotObjectOffset);
}
int32_t SnapshotModeOf(DataHandle snapshot) {
  return static_cast<int32_t>(GetSnapshotWord(snapshot, kSnapshotModeOffset));
}

void ReadSnapshotRecord(DataHandle snapshot, ObjectRecord* out) {
  auto* p = static_cast<uint8_t*>(LockDataBlock(snapshot));
  if (p == nullptr) {
    std::memset(out->bytes, 0, kObjectRecordSize);
    return;
  }
  std::memcpy(out->bytes, p + kSnapshotRecordOffset, kObjectRecordSize);
  UnlockDataBlock(snapshot);
}

void WriteSnapshotRecord(DataHandle snapshot, const ObjectRecord* in) {
  auto* p = static_cast<uint8_t*>(LockDataBlock(snapshot));
  if (p == nullptr) return;
  std::memcpy(p + kSnapshotRecordOffset, in->bytes, kObjectRecordSize);
  UnlockDataBlock(snapshot);
}

// A snapshot owns the owned-data blocks its record copy refers to: the
// duplicates made when it was taken, or, once it was restored with redo on,
// the blocks it took over from the live record. Only a restore without redo
// hands them to the live record, and such a snapshot is then dropped with
// free_copies false. Whether the object's id is in use says nothing about
// this: a deleted object's id is free while its snapshot still holds the
// only copies of its data.
void DiscardSnapshot(DataHandle snapshot, bool free_copies) {
  if (snapshot == 0) return;
  if (free_copies) {
    ObjectRecord copy;
    ReadSnapshotRecord(snapshot, &copy);
    FreeOwnedData(&copy);
  }
  FreeDataBlock(snapshot);
}

// ---- Levels ----

bool LevelHasEntries(const UndoLevel* level) {
  return level != nullptr && level->first != 0;
}

void DropIndex(UndoLevel* level) {
  delete level->index;
  level->index = nullptr;
}

void DiscardEntry(DataHandle entry, bool free_copies) {
  int32_t kind = static_cast<int32_t>(GetEntry(entry, kEntryKind));
  uint32_t value = GetEntry(entry, kEntryValue);
  if (kind == kUndoEntrySnapshot) {
    DiscardSnapshot(value, free_copies);
  } else if (UndoCallback callback = CallbackOfToken(GetEntry(entry, kEntryCallback))) {
    callback(kUndoDiscard, 0, &value);
  }
  FreeDataBlock(entry);
}

// Frees a list of entries linked by their next fields.
void DiscardEntryList(DataHandle first, bool free_copies) {
  for (DataHandle entry = first; entry != 0;) {
    DataHandle next = GetEntry(entry, kEntryNext);
    DiscardEntry(entry, free_copies);
    entry = next;
  }
}

void DiscardUndoEntries(UndoLevel* level) {
  DataHandle first = level->first;
  level->first = 0;
  level->last = 0;
  DropIndex(level);
  DiscardEntryList(first, true);
}

void ClearUndoRing(UndoLevel* ring) {
  if (ring == nullptr) return;
  UndoLevel* level = ring;
  do {
    DiscardUndoEntries(level);
    level = level->next;
  } while (level != ring);
}

// The next level becomes current; whatever it still held, the oldest step,
// is discarded.
void AdvanceUndoLevel(UndoLevel** ring) {
  *ring = (*ring)->next;
  DiscardUndoEntries(*ring);
}

UndoLevel* NewLevel() {
  void* buffer = AllocFar(sizeof(UndoLevel));
  if (buffer == nullptr) return nullptr;
  return new (buffer) UndoLevel{};
}

void FreeLevel(UndoLevel* level) {
  DiscardUndoEntries(level);
  FreeFar(level);
}

// n empty levels linked in a line through next (previous unset); null when
// any cannot be had, with none left allocated.
UndoLevel* NewLevelChain(int32_t n) {
  UndoLevel* head = nullptr;
  for (int32_t i = 0; i < n; ++i) {
    UndoLevel* level = NewLevel();
    if (level == nullptr) {
      while (head != nullptr) {
        UndoLevel* next = head->next;
        FreeFar(head);
        head = next;
      }
      return nullptr;
    }
    level->next = head;
    head = level;
  }
  return head;
}

// Links a chain made by NewLevelChain in after the given level.
void InsertChainAfter(UndoLevel* at, UndoLevel* chain) {
  while (chain != nullptr) {
    UndoLevel* rest = chain->next;
    chain->previous = at;
    chain->next = at->next;
    at->next->previous = chain;
    at->next = chain;
    chain = rest;
  }
}

UndoLevel* NewRing(int32_t n) {
  UndoLevel* chain = NewLevelChain(n);
  if (chain == nullptr) return nullptr;
  UndoLevel* ring = chain;
  UndoLevel* rest = chain->next;
  ring->next = ring;
  ring->previous = ring;
  InsertChainAfter(ring, rest);
  return ring;
}

void FreeRing(UndoLevel* ring) {
  if (ring == nullptr) return;
  UndoLevel* level = ring->next;
  while (level != ring) {
    UndoLevel* next = level->next;
    FreeLevel(level);
    level = next;
  }
  FreeLevel(ring);
}

// Removes the n levels following the current one (the oldest steps).
void RemoveLevelsAfter(UndoLevel* ring, int32_t n) {
  for (int32_t i = 0; i < n && ring->next != ring; ++i) {
    UndoLevel* oldest = ring->next;
    ring->next = oldest->next;
    oldest->next->previous = ring;
    FreeLevel(oldest);
  }
}

void DestroyUndoRings() {
  FreeRing(g_undo.undo_ring);
  FreeRing(g_undo.redo_ring);
  g_undo.undo_ring = nullptr;
  g_undo.redo_ring = nullptr;
}

SnapshotIndex* IndexOf(UndoLevel* level) {
  if (level->index != nullptr) return level->index;
  auto* index = new SnapshotIndex();
  for (DataHandle entry = level->first; entry != 0; entry = GetEntry(entry, kEntryNext)) {
    if (GetEntry(entry, kEntryKind) == kUndoEntrySnapshot)
      (*index)[SnapshotObject(GetEntry(entry, kEntryValue))] = entry;
  }
  level->index = index;
  return index;
}

// The latest snapshot entry of the object in the level, 0 when none.
DataHandle FindObjectSnapshot(UndoLevel* level, ObjectId object) {
  SnapshotIndex* index = IndexOf(level);
  auto found = index->find(object);
  return found == index->end() ? 0 : found->second;
}

DataHandle AppendEntryToLevel(UndoLevel* level, int32_t kind, uint32_t value,
                              uint32_t callback_token) {
  DataHandle entry = AllocDataBlock(kEntrySize);
  if (entry == 0) return 0;
  SetEntry(entry, kEntryKind, static_cast<uint32_t>(kind));
  SetEntry(entry, kEntryValue, value);
  SetEntry(entry, kEntryCallback, callback_token);
  SetEntry(entry, kEntryNext, 0);
  SetEntry(entry, kEntryPrevious, level->last);
  if (level->last != 0) {
    SetEntry(level->last, kEntryNext, entry);
  } else {
    level->first = entry;
  }
  level->last = entry;
  if (kind == kUndoEntrySnapshot && level->index != nullptr)
    (*level->index)[SnapshotObject(value)] = entry;
  return entry;
}

int32_t TakeSnapshot(UndoLevel* level, ObjectId object, int32_t mode) {
  // A created object's snapshot is its freshly cleared record and owns
  // nothing; the others hold duplicates of the owned data.
  ObjectRecord copy;
  std::memset(copy.bytes, 0, kObjectRecordSize);
  if (mode != kSnapshotCreated) {
    std::memcpy(copy.bytes, GetObjectRecord(object)->bytes, kObjectRecordSize);
    if (!DuplicateOwnedData(&copy)) return 0;
  }
  DataHandle snapshot = AllocDataBlock(kSnapshotSize);
  if (snapshot == 0) {
    FreeOwnedData(&copy);
    return 0;
  }
  SetSnapshotWord(snapshot, kSnapshotObjectOffset, object);
  SetSnapshotWord(snapshot, kSnapshotModeOffset, static_cast<uint32_t>(mode));
  WriteSnapshotRecord(snapshot, &copy);
  uint32_t extra = 0;
  CallCopyUndoExtraHook(0, object, static_cast<int16_t>(mode), &extra);
  SetSnapshotWord(snapshot, kSnapshotExtraOffset, extra);
  if (AppendEntryToLevel(level, kUndoEntrySnapshot, snapshot, 0) == 0) {
    DiscardSnapshot(snapshot, true);
    return 0;
  }
  return 1;
}

// ---- Replaying ----

void InvalidateSnapshotObject(ObjectId object) {
  if (!IsValidObject(object) || GetObjectKind(object) == ObjectKind::Page) return;
  if (win::HWND window = shell::FindObjectPageWindow(object))
    shell::InvalidatePageWindow(window, nullptr);
}

// With keep_for_redo the snapshot takes over the present record for a
// later Redo; without it the snapshot's copies go to the live record.
void RestoreSnapshot(DataHandle snapshot, bool keep_for_redo) {
  ObjectId object = SnapshotObject(snapshot);
  int32_t mode = SnapshotModeOf(snapshot);
  ObjectRecord saved;
  ReadSnapshotRecord(snapshot, &saved);
  uint32_t extra = GetSnapshotWord(snapshot, kSnapshotExtraOffset);
  ObjectRecord* live = GetObjectRecord(object);
  if (IsDummyObjectRecord(live)) return;  // the id no longer exists
  ObjectRecord present = *live;
  bool was_page = GetRecordField(&present, ObjectField::Kind) == ObjectKind::Page;

  if (keep_for_redo) {
    // The snapshot now keeps the state that Redo will restore.
    if (mode == kSnapshotDeleted) {
      ObjectRecord cleared;
      std::memset(cleared.bytes, 0, kObjectRecordSize);
      WriteSnapshotRecord(snapshot, &cleared);
      SetSnapshotWord(snapshot, kSnapshotModeOffset, kSnapshotCreated);
    } else {
      WriteSnapshotRecord(snapshot, &present);
      if (mode == kSnapshotCreated)
        SetSnapshotWord(snapshot, kSnapshotModeOffset, kSnapshotDeleted);
    }
  }
  if (mode == kSnapshotDeleted) MarkObjectIdUsed(object);
  if (mode == kSnapshotCreated) {
    if (was_page) shell::ClosePageWindow(object);
    MarkObjectIdFree(object);
  }
  // Without redo the snapshot's copies replace the present owned data. A
  // deleted object's data was freed when it was deleted.
  if (!keep_for_redo && mode != kSnapshotDeleted) FreeOwnedData(live);

  // The page window state is not history: a restored page keeps the window
  // it has now, and a page that was not live has none.
  int32_t window = was_page ? GetRecordField(live, ObjectField::Window) : 0;
  NoteLinksChanged();
  *live = saved;
  if (GetRecordField(live, ObjectField::Kind) == ObjectKind::Page)
    SetRecordField(live, ObjectField::Window, window);

  CallCopyUndoExtraHook(1, object, static_cast<int16_t>(mode), &extra);
  SetSnapshotWord(snapshot, kSnapshotExtraOffset, extra);
}

void PerformCustomEntry(DataHandle entry) {
  UndoCallback callback = CallbackOfToken(GetEntry(entry, kEntryCallback));
  if (callback == nullptr) return;
  uint32_t value = GetEntry(entry, kEntryValue);
  callback(kUndoPerform, 0, &value);
  SetEntry(entry, kEntryValue, value);
}

void ReplayUndoLevel(UndoLevel** from, UndoLevel** to) {
  UndoLevel* level = *from;
  g_undo.replaying = true;
  for (DataHandle e = level->last; e != 0; e = GetEntry(e, kEntryPrevious)) {
    if (GetEntry(e, kEntryKind) == kUndoEntrySnapshot)
      InvalidateSnapshotObject(SnapshotObject(GetEntry(e, kEntryValue)));
  }
  for (DataHandle e = level->last; e != 0; e = GetEntry(e, kEntryPrevious)) {
    if (GetEntry(e, kEntryKind) == kUndoEntrySnapshot) {
      RestoreSnapshot(GetEntry(e, kEntryValue), g_undo.redo_on != 0);
    } else {
      PerformCustomEntry(e);
    }
  }
  for (DataHandle e = level->last; e != 0;) {
    DataHandle previous = GetEntry(e, kEntryPrevious);
    if (GetEntry(e, kEntryKind) == kUndoEntrySnapshot)
      InvalidateSnapshotObject(SnapshotObject(GetEntry(e, kEntryValue)));
    if (g_undo.redo_on) {
      SetEntry(e, kEntryPrevious, GetEntry(e, kEntryNext));
      SetEntry(e, kEntryNext, previous);
    }
    e = previous;
  }
  g_undo.replaying = false;

  DataHandle old_first = level->first;
  DataHandle old_last = level->last;
  level->first = 0;
  level->last = 0;
  DropIndex(level);
  if (g_undo.redo_on) {
    AdvanceUndoLevel(to);
    (*to)->first = old_last;
    (*to)->last = old_first;
  } else {
    // The snapshots' copies now live in the records; custom entries are
    // told to let their values go.
    DiscardEntryList(old_first, false);
  }
  *from = level->previous;
  ++g_undo.generation;
  engine::RequestMenuRefresh();
}

// ---- Owned data ----

DataHandle CopyDataBlock(DataHandle source) {
  uint32_t size = GetDataBlockSize(source);
  DataHandle copy = AllocDataBlock(size);
  if (copy == 0) return 0;
  void* to = LockDataBlock(copy);
  void* from = LockDataBlock(source);
  if (to != nullptr && from != nullptr && size != 0) std::memcpy(to, from, size);
  UnlockDataBlock(source);
  UnlockDataBlock(copy);
  if (to == nullptr || from == nullptr) {
    FreeDataBlock(copy);
    return 0;
  }
  return copy;
}

BlockHandle CopyBlock(BlockHandle source) {
  BlockHandle copy = source;
  return CopyHandle(&copy) == 0 ? copy : 0;
}

BlockHandle CopyTextBlockForUndo(BlockHandle block) {
  BlockHandle copy = engine::CopyTextBlock(block);
  if (copy != 0) engine::SetTextBlockField(copy, engine::TextBlockField::Active, 0);
  return copy;
}

void FreeBlock(BlockHandle block) { FreeHandle(block); }

// One kind of owned block: the field that refers to it and how it is copied
// and freed.
struct OwnedSlot {
  ObjectField field;
  uint32_t (*copy)(uint32_t);
  void (*free)(uint32_t);
};

constexpr OwnedSlot kAttributeList{ObjectField::UserData, CopyDataBlock, FreeDataBlock};
constexpr OwnedSlot kPageName{ObjectField::PageName, CopyBlock, FreeBlock};
constexpr OwnedSlot kOutline{ObjectField::OutlinePoints, CopyPolygon, DeletePolygon};
constexpr OwnedSlot kPointList{ObjectField::PointList, CopyPointList, FreeBlock};
constexpr OwnedSlot kPicture{ObjectField::Picture, CopyPicture, DeletePictureMetafile};
constexpr OwnedSlot kRoute{ObjectField::ConnectorPoints, CopyPointList, FreeBlock};
constexpr OwnedSlot kText{ObjectField::Text, CopyTextBlockForUndo, engine::DisposeTextBlock};

// The owned blocks a record refers to, by its kind, flags and shape.
int OwnedSlotsOf(const ObjectRecord* record, const OwnedSlot** out) {
  int32_t kind = GetRecordField(record, ObjectField::Kind);
  uint32_t flags = static_cast<uint32_t>(GetRecordField(record, ObjectField::Flags));
  int32_t shape = GetRecordField(record, ObjectField::Shape);
  int n = 0;
  if (flags & ObjectFlag::USERDATA) out[n++] = &kAttributeList;
  if (kind == ObjectKind::Page) out[n++] = &kPageName;
  if (kind == ObjectKind::Node || kind == ObjectKind::Region) {
    if (shape == ShapeCode::Polygon || shape == ShapeCode::Polyline) {
      out[n++] = &kOutline;
      out[n++] = &kPointList;
    } else if (shape == ShapeCode::Picture) {
      out[n++] = &kPicture;
    }
  }
  if (kind == ObjectKind::Connector && shape >= ShapeCode::StraightConnector &&
      shape <= ShapeCode::CurvedSideConnector)
    out[n++] = &kRoute;
  out[n++] = &kText;
  return n;
}

constexpr int kMaxOwnedSlots = 6;

}  // namespace

// ---- Configuration ----

int16_t ConfigureUndo(int32_t levels, int16_t redo) {
  if (levels < 0) return 0;
  ++g_undo.generation;
  if (g_undo.on) {
    if (levels != 0) return ChangeUndoLevels(levels, redo);
    DestroyUndoRings();
    g_undo.on = 0;
    g_undo.redo_on = 0;
    g_undo.levels = 0;
    g_undo.step_open = 0;
    g_undo.nesting = 0;
    return 1;
  }
  if (levels == 0) return 1;
  UndoLevel* undo_ring = NewRing(levels);
  if (undo_ring == nullptr) return 0;
  UndoLevel* redo_ring = nullptr;
  if (redo) {
    redo_ring = NewRing(levels);
    if (redo_ring == nullptr) {
      FreeRing(undo_ring);
      return 0;
    }
  }
  g_undo.undo_ring = undo_ring;
  g_undo.redo_ring = redo_ring;
  g_undo.redo_on = redo ? 1 : 0;
  g_undo.levels = levels;
  g_undo.on = 1;
  g_undo.step_open = 0;
  g_undo.nesting = 0;
  return 1;
}

int16_t ChangeUndoLevels(int32_t levels, int16_t redo) {
  if (!g_undo.on || levels < 1) return 0;
  bool redo_on = redo != 0;
  bool keep_redo = redo_on && g_undo.redo_on;
  int32_t added = levels > g_undo.levels ? levels - g_undo.levels : 0;
  // Everything that must be allocated is had first, so that a failure
  // leaves the history as it was.
  UndoLevel* undo_chain = nullptr;
  UndoLevel* redo_chain = nullptr;
  UndoLevel* new_redo_ring = nullptr;
  if (added > 0) {
    undo_chain = NewLevelChain(added);
    if (undo_chain == nullptr) return 0;
    if (keep_redo) {
      redo_chain = NewLevelChain(added);
      if (redo_chain == nullptr) {
        for (UndoLevel* l = undo_chain; l != nullptr;) {
          UndoLevel* next = l->next;
          FreeFar(l);
          l = next;
        }
        return 0;
      }
    }
  }
  if (redo_on && !g_undo.redo_on) {
    new_redo_ring = NewRing(levels);
    if (new_redo_ring == nullptr) {
      for (UndoLevel* chain : {undo_chain, redo_chain}) {
        for (UndoLevel* l = chain; l != nullptr;) {
          UndoLevel* next = l->next;
          FreeFar(l);
          l = next;
        }
      }
      return 0;
    }
  }

  ++g_undo.generation;
  if (levels < g_undo.levels) {
    int32_t removed = g_undo.levels - levels;
    RemoveLevelsAfter(g_undo.undo_ring, removed);
    if (keep_redo) RemoveLevelsAfter(g_undo.redo_ring, removed);
  } else if (added > 0) {
    InsertChainAfter(g_undo.undo_ring, undo_chain);
    if (keep_redo) InsertChainAfter(g_undo.redo_ring, redo_chain);
  }
  if (!redo_on && g_undo.redo_on) {
    FreeRing(g_undo.redo_ring);
    g_undo.redo_ring = nullptr;
  } else if (new_redo_ring != nullptr) {
    g_undo.redo_ring = new_redo_ring;
  }
  g_undo.redo_on = redo_on ? 1 : 0;
  g_undo.levels = levels;
  return 1;
}

void GetUndoState(int16_t* on, int32_t* levels, int16_t* redo) {
  if (on) *on = g_undo.on;
  if (levels) *levels = g_undo.levels;
  if (redo) *redo = g_undo.redo_on;
}

void GetUndoConfiguration(int16_t* on, int32_t* levels, int16_t* redo) {
  GetUndoState(on, levels, redo);
}

void EnableUndoRecording(int16_t on) {
  if (g_undo.on) g_undo.recording = on ? 1 : 0;
}

// ---- Steps ----

int16_t OpenUndoStep(int16_t force) {
  if (!g_undo.on) return 0;
  if (g_undo.step_open) {
    ++g_undo.nesting;
    return 0;
  }
  if (!g_undo.recording && !force) {
    ClearUndoHistory();
    return 0;
  }
  ClearUndoRing(g_undo.redo_ring);
  if (LevelHasEntries(g_undo.undo_ring)) {
    AdvanceUndoLevel(&g_undo.undo_ring);
    ++g_undo.advance;
  }
  g_undo.step_open = 1;
  g_undo.nesting = 0;
  return 0;
}

int16_t ContinueUndoStep(int16_t force) {
  if (!g_undo.on) return 0;
  if (g_undo.step_open) {
    ++g_undo.nesting;
    return 1;
  }
  if ((g_undo.recording || force) && LevelHasEntries(g_undo.undo_ring)) {
    g_undo.step_open = 1;
    g_undo.nesting = 0;
    return 1;
  }
  return 0;
}

void CloseUndoStep() {
  if (!g_undo.step_open) return;
  if (g_undo.nesting > 0) {
    --g_undo.nesting;
    return;
  }
  g_undo.step_open = 0;
  if (!LevelHasEntries(g_undo.undo_ring)) {
    g_undo.undo_ring = g_undo.undo_ring->previous;
    --g_undo.advance;
  }
  engine::RequestMenuRefresh();
}

int16_t UndoStepIsOpen() { return g_undo.step_open; }

// ---- Recording ----

namespace {

void RecordInMark(UndoMark* mark, ObjectId object, int32_t mode);

// Saves the object's record into the level unless the level already holds
// what restoring the object needs.
int32_t RecordInLevel(UndoLevel* level, ObjectId object, int32_t mode) {
  if (DataHandle found = FindObjectSnapshot(level, object)) {
    if (mode == kSnapshotFieldsChanged || mode == kSnapshotOwnedDataChanging) return 1;
    DataHandle snapshot = GetEntry(found, kEntryValue);
    int32_t found_mode = SnapshotModeOf(snapshot);
    if (level->last == found &&
        (found_mode == kSnapshotFieldsChanged || found_mode == kSnapshotOwnedDataChanging)) {
      SetSnapshotWord(snapshot, kSnapshotModeOffset, static_cast<uint32_t>(mode));
      return 1;
    }
  }
  return TakeSnapshot(level, object, mode);
}

}  // namespace

int32_t RecordUndoSnapshot(ObjectId object, int32_t mode) {
  if (g_undo.replaying) return 1;
  if (!g_undo.step_open && g_undo.marks == nullptr) return 1;
  // Id 0 and ids beyond the table have no record of their own to save.
  if (object == 0 || object >= GetObjectTableCapacity()) return 1;
  if (mode < kSnapshotCreated || mode > kSnapshotOwnedDataChanging)
    mode = kSnapshotFieldsChanged;
  int32_t saved = 1;
  for (UndoMark* mark = g_undo.marks; mark != nullptr; mark = mark->outer) RecordInMark(mark, object, mode);
  if (g_undo.step_open && !RecordInLevel(g_undo.undo_ring, object, mode)) saved = 0;
  return saved;
}

int16_t AppendUndoEntry(int32_t kind, uint32_t value, UndoCallback callback) {
  if (!g_undo.step_open || g_undo.replaying) return 1;
  return AppendEntryToLevel(g_undo.undo_ring, kind, value, CallbackToken(callback)) != 0;
}

// ---- Replaying ----

int16_t CanUndo() {
  if (!g_undo.on || g_undo.replaying) return 0;
  if (g_undo.step_open && engine::GetActiveTextBlock() == 0) return 0;
  return LevelHasEntries(g_undo.undo_ring) ? 1 : 0;
}

int16_t CanRedo() {
  if (!g_undo.on || !g_undo.redo_on || g_undo.replaying) return 0;
  return LevelHasEntries(g_undo.redo_ring) ? 1 : 0;
}

int16_t Undo() {
  if (!CanUndo()) return 0;
  ReplayUndoLevel(&g_undo.undo_ring, &g_undo.redo_ring);
  return 1;
}

int16_t Redo() {
  if (!CanRedo()) return 0;
  ReplayUndoLevel(&g_undo.redo_ring, &g_undo.undo_ring);
  return 1;
}

void ClearUndoHistory() {
  if (!g_undo.on) return;
  g_undo.step_open = 0;
  g_undo.nesting = 0;
  shell::ClearTypingUndoMark();
  ++g_undo.generation;
  ClearUndoRing(g_undo.undo_ring);
  ClearUndoRing(g_undo.redo_ring);
  engine::RequestMenuRefresh();
}

// ---- Marks ----

namespace {

// What a mark saved of one object at its first change: the record as it
// was, with its own copies of the owned data when they could be had.
// Without copies (memory ran out) the record shares the live blocks, which
// then come back only if they are still the object's.
struct MarkEntry {
  ObjectId object;
  int32_t mode;
  bool copies;
  uint32_t extra;
  ObjectRecord record;
};

// A mark's saved records. Kept in the C++ heap, not in the block store:
// a mark must still be able to record when block memory runs out, since
// that is when an operation is most likely to fail half way.
struct MarkLog {
  std::vector<MarkEntry> entries;
  std::unordered_map<ObjectId, size_t> latest;
};

MarkLog* LogOf(const UndoMark* mark) { return static_cast<MarkLog*>(mark->level); }

void FreeMarkLog(MarkLog* log, bool free_copies) {
  if (free_copies) {
    for (const MarkEntry& e : log->entries)
      if (e.copies) FreeOwnedData(&e.record);
  }
  log->~MarkLog();
  FreeFar(log);
}

}  // namespace

namespace {

void RecordInMark(UndoMark* mark, ObjectId object, int32_t mode) {
  MarkLog* log = LogOf(mark);
  auto found = log->latest.find(object);
  if (found != log->latest.end()) {
    if (mode == kSnapshotFieldsChanged || mode == kSnapshotOwnedDataChanging) return;
    MarkEntry& e = log->entries[found->second];
    if (found->second + 1 == log->entries.size() &&
        (e.mode == kSnapshotFieldsChanged || e.mode == kSnapshotOwnedDataChanging)) {
      e.mode = mode;
      return;
    }
  }
  MarkEntry e{object, mode, false, 0, {}};
  std::memset(e.record.bytes, 0, kObjectRecordSize);
  if (mode != kSnapshotCreated) {
    std::memcpy(e.record.bytes, GetObjectRecord(object)->bytes, kObjectRecordSize);
    e.copies = DuplicateOwnedData(&e.record) != 0;
    if (!e.copies) std::memcpy(e.record.bytes, GetObjectRecord(object)->bytes, kObjectRecordSize);
  }
  CallCopyUndoExtraHook(0, object, static_cast<int16_t>(mode), &e.extra);
  log->latest[object] = log->entries.size();
  log->entries.push_back(e);
}

// Puts one saved record back (the newest first).
void RestoreMarkEntry(MarkEntry& e) {
  ObjectRecord* live = GetObjectRecord(e.object);
  if (IsDummyObjectRecord(live)) return;
  const bool was_page = GetRecordField(live, ObjectField::Kind) == ObjectKind::Page;
  const int32_t window = was_page ? GetRecordField(live, ObjectField::Window) : 0;
  if (e.mode == kSnapshotCreated) {
    if (was_page) shell::ClosePageWindow(e.object);
    FreeOwnedData(live);
    NoteLinksChanged();
    std::memset(live->bytes, 0, kObjectRecordSize);
    MarkObjectIdFree(e.object);
    return;
  }
  if (e.mode == kSnapshotDeleted) MarkObjectIdUsed(e.object);
  if (e.copies) {
    // A deleted object's data was freed when it was deleted.
    if (e.mode != kSnapshotDeleted) FreeOwnedData(live);
  } else {
    // The shared blocks are good only where they are still the object's;
    // elsewhere the object keeps what it has now (nothing, once deleted).
    const OwnedSlot* slots[kMaxOwnedSlots];
    const int n = OwnedSlotsOf(&e.record, slots);
    for (int i = 0; i < n; ++i) {
      const int32_t now = e.mode == kSnapshotDeleted ? 0 : GetRecordField(live, slots[i]->field);
      SetRecordField(&e.record, slots[i]->field, now);
    }
  }
  NoteLinksChanged();
  *live = e.record;
  if (GetRecordField(live, ObjectField::Kind) == ObjectKind::Page)
    SetRecordField(live, ObjectField::Window, window);
  CallCopyUndoExtraHook(1, e.object, static_cast<int16_t>(e.mode), &e.extra);
}

}  // namespace

namespace {

// Drops the level's entries after keep (all of them when keep is 0),
// performing the custom ones newest first so that what they stand for is
// undone too.
void DropEntriesAfter(UndoLevel* level, DataHandle keep) {
  DataHandle first_dropped = keep != 0 ? GetEntry(keep, kEntryNext) : level->first;
  if (first_dropped == 0) return;
  for (DataHandle e = level->last; e != 0 && e != keep; e = GetEntry(e, kEntryPrevious)) {
    if (GetEntry(e, kEntryKind) != kUndoEntrySnapshot) PerformCustomEntry(e);
  }
  if (keep != 0) {
    SetEntry(keep, kEntryNext, 0);
    level->last = keep;
  } else {
    level->first = 0;
    level->last = 0;
  }
  DropIndex(level);
  DiscardEntryList(first_dropped, true);
}

// Puts the history back to what it held at the mark. Where it was
// restructured since, or the ring wrapped over the mark's level, nothing
// it holds can be trusted any more and it is emptied.
void TrimHistoryToMark(const UndoMark* mark) {
  if (!g_undo.on || g_undo.undo_ring == nullptr) return;
  int32_t moved = g_undo.advance - mark->history_advance;
  bool intact = mark->history_generation == g_undo.generation && moved > -g_undo.levels &&
                moved < g_undo.levels;
  if (intact) {
    // A step closed empty steps back over a level that was empty then.
    for (; moved < 0; ++moved) {
      g_undo.undo_ring = g_undo.undo_ring->next;
      ++g_undo.advance;
    }
    for (; moved > 0; --moved) {
      DropEntriesAfter(g_undo.undo_ring, 0);
      g_undo.undo_ring = g_undo.undo_ring->previous;
      --g_undo.advance;
    }
    intact = g_undo.undo_ring == mark->history_level;
  }
  if (!intact) {
    ClearUndoRing(g_undo.undo_ring);
    ClearUndoRing(g_undo.redo_ring);
    return;
  }
  DropEntriesAfter(g_undo.undo_ring, mark->history_last);
  if (mark->history_last != 0 && GetEntry(mark->history_last, kEntryKind) == kUndoEntrySnapshot)
    SetSnapshotWord(GetEntry(mark->history_last, kEntryValue), kSnapshotModeOffset,
                    mark->history_last_mode);
}

bool MarkIsOpen(const UndoMark* mark) {
  for (UndoMark* m = g_undo.marks; m != nullptr; m = m->outer) {
    if (m == mark) return true;
  }
  return false;
}

// Unlinks the mark, first releasing any set after it.
void EndMark(UndoMark* mark) {
  while (g_undo.marks != nullptr && g_undo.marks != mark) ReleaseUndoMark(g_undo.marks);
  if (g_undo.marks == mark) g_undo.marks = mark->outer;
  mark->outer = nullptr;
  mark->level = nullptr;
  mark->active = 0;
}

}  // namespace

int16_t SetUndoMark(UndoMark* mark) {
  if (mark == nullptr) return 0;
  void* buffer = AllocFar(sizeof(MarkLog));
  if (buffer == nullptr) {
    mark->active = 0;
    return 0;
  }
  mark->level = new (buffer) MarkLog();
  mark->outer = g_undo.marks;
  mark->history_level = g_undo.undo_ring;
  mark->history_last = g_undo.undo_ring != nullptr ? g_undo.undo_ring->last : 0;
  mark->history_last_mode = 0;
  if (mark->history_last != 0 && GetEntry(mark->history_last, kEntryKind) == kUndoEntrySnapshot)
    mark->history_last_mode = static_cast<uint32_t>(
        SnapshotModeOf(GetEntry(mark->history_last, kEntryValue)));
  mark->history_advance = g_undo.advance;
  mark->history_generation = g_undo.generation;
  mark->active = 1;
  g_undo.marks = mark;
  return 1;
}

void RollBackToUndoMark(UndoMark* mark) {
  if (mark == nullptr || !mark->active || !MarkIsOpen(mark)) return;
  while (g_undo.marks != mark) ReleaseUndoMark(g_undo.marks);
  MarkLog* log = LogOf(mark);
  bool was_replaying = g_undo.replaying;
  g_undo.replaying = true;
  for (const MarkEntry& e : log->entries) InvalidateSnapshotObject(e.object);
  for (auto e = log->entries.rbegin(); e != log->entries.rend(); ++e) RestoreMarkEntry(*e);
  for (const MarkEntry& e : log->entries) InvalidateSnapshotObject(e.object);
  TrimHistoryToMark(mark);
  g_undo.replaying = was_replaying;
  // The records now own what the entries held.
  FreeMarkLog(log, false);
  EndMark(mark);
  engine::RequestMenuRefresh();
}

void ReleaseUndoMark(UndoMark* mark) {
  if (mark == nullptr || !mark->active || !MarkIsOpen(mark)) return;
  MarkLog* log = LogOf(mark);
  EndMark(mark);
  FreeMarkLog(log, true);
}

// ---- Owned data ----

int16_t DuplicateOwnedData(ObjectRecord* record) {
  const OwnedSlot* slots[kMaxOwnedSlots];
  int n = OwnedSlotsOf(record, slots);
  uint32_t copies[kMaxOwnedSlots] = {};
  for (int i = 0; i < n; ++i) {
    uint32_t handle = static_cast<uint32_t>(GetRecordField(record, slots[i]->field));
    if (handle == 0) continue;
    copies[i] = slots[i]->copy(handle);
    if (copies[i] == 0) {
      for (int j = 0; j < i; ++j) {
        if (copies[j] != 0) slots[j]->free(copies[j]);
      }
      return 0;
    }
  }
  for (int i = 0; i < n; ++i) {
    if (copies[i] != 0)
      SetRecordField(record, slots[i]->field, static_cast<int32_t>(copies[i]));
  }
  return 1;
}

void FreeOwnedData(const ObjectRecord* record) {
  const OwnedSlot* slots[kMaxOwnedSlots];
  int n = OwnedSlotsOf(record, slots);
  for (int i = 0; i < n; ++i) {
    uint32_t handle = static_cast<uint32_t>(GetRecordField(record, slots[i]->field));
    if (handle != 0) slots[i]->free(handle);
  }
}

}  // namespace store
