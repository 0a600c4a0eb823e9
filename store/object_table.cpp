/*
 * Keeps fixed-size object records in locked global-memory chunks and hands out their ids from a
 * bitmap of free ones. A lookup goes through a flat index of record addresses, which must be
 * synced after the chunks or the capacity change. Ids that lead to no record end at a zero or
 * dummy record, so reads give zeros and writes are dropped. Most writers take an undo snapshot
 * before they change bytes, while those working on a bare record or geometry leave that to the
 * caller. A small cache of list tails is checked against a global link generation. Setting up the
 * store sizes the bitmap from the capacity first and creates the chunks afterwards.
 */
#include "store/object_table.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "engine/object_paths.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/memory_internal.h"
#include "shell/setting_ids.h"
#include "shell/settings.h"
#include "store/geometry.h"
#include "store/memory_blocks.h"
#include "store/undo.h"
#include "store/utility.h"

namespace store {
namespace {

constexpr uint16_t kStrMemoryCritical = 1025;  // "Memory Critical! ..."
constexpr uint16_t kStrNode = 15;
constexpr uint16_t kStrCoarseNode = 27;
constexpr uint16_t kStrAttachedNode = 28;
constexpr uint16_t kStrPortNode = 29;
// In kilobytes: FreeMemoryBelowRequired turns the default into 168 * 1024 = 172032 bytes.
constexpr int16_t kDefaultRequiredMemoryKb = 168;

using detail::K;

// The rectangle takes the eight bytes K + 24 to K + 31, between ScrollOrigin and PageCreated. No
// numbered page field covers them, so it has its own reader and writer.
constexpr int16_t kPageWindowRectOffset = K + 24;

// Stores the low byte first whatever the host's byte order, which is the layout LoadU32 reads
// back: 0x12345678 becomes 78 56 34 12.
void WriteU32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}
void WriteU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

// The chunk stays locked from AddChunk until it is freed, so the address can be kept beside the
// handle. The handle is still needed to resize, unlock and free the block.
struct ChunkEntry {
  ObjectRecord* records;
  win::HGLOBAL handle;
};

struct ObjectTable {
  // May be set before any chunk exists, since the bitmap is sized from it. Lookups use the
  // capacity in g_recordIndex instead, which is 0 while there are no chunks.
  uint32_t capacity = 0;  // the record count
  win::HGLOBAL directoryHandle = 0;
  ChunkEntry* directory = nullptr;
  uint32_t chunkCount = 0;
  // The free-id bitmap: a set bit is a free id.
  BlockHandle bitmap = 0;
  // Counts 16-bit words, so the bitmap takes twice as many bytes.
  uint32_t bitmapWords = 0;
  // The word the last id was taken from, where the next search starts. It affects speed and the
  // order of reuse, not which ids can be found, because the search wraps round.
  uint32_t hint = 0;
};

}  // namespace

namespace detail {
// Written by SyncRecordIndex alone in this code; its two members must change together, as the
// inline lookups test the capacity and then index the array.
RecordIndex g_recordIndex;
const ObjectRecord kZeroRecord{};
}  // namespace detail

namespace {

ObjectTable g_table;
// The address of every record by id, for the inline lookups: derived from
// the chunk directory whenever a chunk is added, moved or freed, so that a
// lookup is one indexed load instead of a division and two loads. Never
// destroyed, so that a lookup made while the process ends stays sound.
std::vector<ObjectRecord*>& RecordAddresses() {
  static auto* addresses = new std::vector<ObjectRecord*>;
  return *addresses;
}

ObjectTable& Table() { return g_table; }

// Handed out where a caller wants a writable record but the id is bad. ClearedDummyRecord wipes it
// at each such lookup.
ObjectRecord g_dummyRecord;

// Looks the address up on each call, since GrowFreeIds resizes the block and InitFreeIdBitmap
// replaces it. Do not hold the result across either of them.
uint16_t* BitmapWords() {
  return static_cast<uint16_t*>(GetHandleData(Table().bitmap));
}

// Rounds up to whole 16-bit words: 496 ids need 31 words, 497 need 32. Zero is handled apart
// because capacity - 1 would wrap round.
uint32_t WordsForCapacity(uint32_t capacity) {
  return capacity == 0 ? 0 : (capacity - 1) / 16 + 1;
}

// Every chunk is full except perhaps the last. With a capacity of 600, chunk 0 has 496 records,
// chunk 1 has 104 and chunk 2, starting at 992, has none.
uint32_t RecordsInChunk(uint32_t chunk, uint32_t capacity) {
  uint32_t start = chunk * kObjectTableChunk;
  uint32_t left = capacity > start ? capacity - start : 0;
  return left < kObjectTableChunk ? left : kObjectTableChunk;
}

// Brings the address index up to the directory from chunk `from` on; the
// directory and the capacity agree whenever this runs.
void SyncRecordIndex(const ObjectTable& t, uint32_t from) {
  // Without chunks the index must be empty even if a capacity has already been set, so that every
  // id reads the zero record.
  const uint32_t held = t.chunkCount == 0 ? 0 : t.capacity;
  std::vector<ObjectRecord*>& addresses = RecordAddresses();
  // Addresses below chunk `from` survive the resize and are not computed again, so `from` must not
  // lie past the first chunk that moved.
  addresses.resize(held);
  for (uint32_t c = from; c < t.chunkCount; ++c) {
    const uint32_t first = c * kObjectTableChunk;
    const uint32_t n = RecordsInChunk(c, held);
    for (uint32_t k = 0; k < n; ++k) addresses[first + k] = &t.directory[c].records[k];
  }
  // The resize may have moved the vector's own array, so its address is published again even when
  // few entries changed.
  detail::g_recordIndex.records = addresses.data();
  detail::g_recordIndex.capacity = held;
}

// Gets the current address of a block that already holds a lock. The extra lock is given back at
// once, so the block's lock count ends as it began.
void* LockedPointer(win::HGLOBAL h) {
  void* p = win::GlobalLock(h);
  if (p) win::GlobalUnlock(h);
  return p;
}

// Frees the chunks before the directory, because their handles are stored in it. The final sync
// empties the index, so no lookup can reach a freed record; pointers obtained earlier are dead.
void FreeChunks(ObjectTable& t) {
  for (uint32_t i = 0; i < t.chunkCount; ++i) {
    win::GlobalUnlock(t.directory[i].handle);
    win::GlobalFree(t.directory[i].handle);
  }
  if (t.directoryHandle) {
    win::GlobalUnlock(t.directoryHandle);
    win::GlobalFree(t.directoryHandle);
  }
  t.directoryHandle = 0;
  t.directory = nullptr;
  t.chunkCount = 0;
  t.capacity = 0;
  SyncRecordIndex(t, 0);
}

// Appends a locked chunk of `records` records to the directory, zero-filled
// unless its caller writes or clears every record itself.
bool AddChunk(ObjectTable& t, uint32_t records, bool cleared = true) {
  // The directory grows by one entry per chunk. If that fails the old directory is still in place
  // and the table is unchanged.
  uint32_t bytes = (t.chunkCount + 1) * sizeof(ChunkEntry);
  win::HGLOBAL dir = t.directoryHandle == 0
                         ? win::GlobalAlloc(win::GHND, bytes)
                         : win::GlobalReAlloc(t.directoryHandle, bytes,
                                              win::GMEM_MOVEABLE | win::GMEM_ZEROINIT);
  if (!dir) return false;
  // Locked once, when first allocated, to match the single unlock in FreeChunks.
  if (t.directoryHandle == 0) win::GlobalLock(dir);
  t.directoryHandle = dir;
  // Growing the directory may move it, so its address is fetched again before the new entry is
  // written.
  t.directory = static_cast<ChunkEntry*>(LockedPointer(dir));
  const uint32_t chunkBytes = records * sizeof(ObjectRecord);
  win::HGLOBAL chunk = cleared ? win::GlobalAlloc(win::GHND, chunkBytes)
                               : win::detail::GlobalAllocUncleared(win::GHND, chunkBytes);
  if (!chunk) return false;
  auto* p = static_cast<ObjectRecord*>(win::GlobalLock(chunk));
  if (!p) {
    win::GlobalFree(chunk);
    return false;
  }
  // The count goes up only once the chunk is allocated and locked, so a failure above leaves at
  // most a spare directory entry that nothing reads. The caller must still set the capacity and
  // sync the index.
  t.directory[t.chunkCount] = ChunkEntry{p, chunk};
  ++t.chunkCount;
  return true;
}

void SetBitmapWord(uint32_t word, uint16_t value) { BitmapWords()[word] = value; }

}  // namespace

// ---- Record access ----

namespace detail {
ObjectRecord* ClearedDummyRecord() {
  // Whatever a caller may have scribbled into the dummy through a bad id
  // is gone before the next use, so a bad id always reads as zeros.
  std::memset(&g_dummyRecord, 0, sizeof g_dummyRecord);
  return &g_dummyRecord;
}
}  // namespace detail

// Compares addresses, not contents: a real record whose bytes are all zero is not a dummy and may
// be written.
bool IsDummyObjectRecord(const ObjectRecord* record) {
  return record == &g_dummyRecord || record == &detail::kZeroRecord;
}

namespace {

// Raising this makes all remembered list tails stale at once, without visiting the slots. It
// starts at 1 while an unused slot holds 0, so an unused slot does not match.
uint64_t g_linkGeneration = 1;
bool g_linkWritesForget = true;  // off for InsertObject's own writes

// A remembered last child of one parent. The head is kept too, so that a change of the parent's
// first child shows up when the entry is checked.
struct ListTail {
  ObjectId parent = 0, head = 0, tail = 0;
  uint64_t generation = 0;
};
constexpr size_t kListTails = 256;
ListTail g_tails[kListTails];

// One slot per remainder, with no chaining: parents 5 and 261 share slot 5 and the later note
// replaces the earlier. Users must therefore compare the stored parent.
ListTail& TailSlot(ObjectId parent) { return g_tails[parent % kListTails]; }

// A tail of 0 means unknown. An entry that belongs to another parent sharing the slot is left
// alone.
void ForgetListTail(ObjectId parent) {
  ListTail& t = TailSlot(parent);
  if (t.parent == parent) t.tail = 0;
}

}  // namespace

// For link changes that do not pass through the tracking in SetRecordField; every tail noted
// before the call is forgotten.
void NoteLinksChanged() { ++g_linkGeneration; }

// Returns the remembered last child of a parent, or 0 when it is not known, which does not mean
// that the list is empty. The entry is a hint and is checked against the records before it is
// trusted.
ObjectId KnownListTail(ObjectId parent) {
  const ListTail& t = TailSlot(parent);
  if (t.parent != parent || t.tail == 0 || t.generation != g_linkGeneration) return 0;
  // The object may have been deleted since it was noted, so its id is tested before its record is
  // believed.
  if (t.tail >= GetObjectTableCapacity() || IsObjectIdFree(t.tail)) return 0;
  const ObjectRecord* r = GetObjectRecord(t.tail);
  // The tail must still belong to this parent and end its chain, and the parent must still begin
  // with the same child.
  if (static_cast<ObjectId>(GetRecordField(r, ObjectField::Parent)) != parent ||
      GetRecordField(r, ObjectField::Next) != 0 ||
      static_cast<ObjectId>(GetObjectField(parent, ObjectField::Child)) != t.head)
    return 0;
  return t.tail;
}

// Takes the caller's word that `tail` ends the list, and reads the head from the parent now. Call
// it after the links are written, or the stored head will not match later.
void NoteListTail(ObjectId parent, ObjectId tail) {
  TailSlot(parent) = ListTail{parent, static_cast<ObjectId>(GetObjectField(parent, ObjectField::Child)), tail,
                              g_linkGeneration};
}

// Changes bytes without taking an undo snapshot, so it also serves record copies outside the
// table. For a record in the table the caller takes the snapshot first.
void SetRecordField(ObjectRecord* record, ObjectField field, int32_t value) {
  FieldSlot s = GetFieldSlot(field);
  // Tested before the address is formed, since a field without a slot has offset -1.
  if (s.width == 0 || !record || IsDummyObjectRecord(record)) return;
  uint8_t* p = record->bytes + s.offset;
  // Unsigned, so that the comparison and the shifts work on the raw bits. The comparison has to
  // come before the store, as it needs the old value of Next.
  auto v = static_cast<uint32_t>(value);
  // A changed next changes the chain of the list the object is in.
  if (field == ObjectField::Next && g_linkWritesForget && static_cast<uint32_t>(GetRecordField(record, field)) != v)
    ForgetListTail(static_cast<ObjectId>(GetRecordField(record, ObjectField::Parent)));
  // Narrow fields keep the low bits of the value: 70000 written to a two-byte field is stored as
  // 4464.
  switch (s.width) {
    case 1:
      p[0] = static_cast<uint8_t>(v);
      break;
    case 2:
      WriteU16(p, static_cast<uint16_t>(v));
      break;
    default:
      WriteU32(p, v);
      break;
  }
}

// With a nonzero `snapshot`, the undo state is recorded before the value is returned, so that it
// precedes whatever the caller then does to the data the field leads to. With 0 this is a plain
// read.
int32_t GetObjectFieldForEdit(ObjectId id, ObjectField field, int16_t snapshot) {
  if (snapshot && !IsDummyObjectRecord(GetObjectRecord(id)))
    RecordUndoSnapshot(id, kSnapshotOwnedDataChanging);
  return GetObjectField(id, field);
}

void SetObjectField(ObjectId id, ObjectField field, int32_t value) {
  // A write through a bad id changes nothing: it must not turn the dummy
  // record (what id 0 reads) into something that looks like an object.
  if (IsDummyObjectRecord(GetObjectRecord(id)) || GetFieldSlot(field).width == 0) return;
  // The snapshot must come before the write to capture the old value. The record is looked up
  // again afterwards, so no address is held across the call.
  RecordUndoSnapshot(id, kSnapshotFieldsChanged);
  SetRecordField(GetObjectRecord(id), field, value);
}

// Copies the raw bytes, so unlike GetRecordField it does not filter the kind. A bad id yields 132
// zero bytes.
void ReadObjectRecord(ObjectId id, ObjectRecord* out) {
  std::memcpy(out, GetObjectRecord(id), sizeof(ObjectRecord));
}

// Writes a link while leaving the remembered tail of the list in place. The caller is responsible
// for noting the new tail; KnownListTail still checks the old entry against the records.
void SetObjectLinkField(ObjectId id, ObjectField field, int32_t value) {
  g_linkWritesForget = false;
  SetObjectField(id, field, value);
  g_linkWritesForget = true;
}

// Replaces everything in a record except its place in the tree: Child, Next and Parent stay as
// they are in the table.
void WriteObjectContents(ObjectId id, const ObjectRecord* in) {
  const ObjectRecord* r = GetObjectRecord(id);
  if (IsDummyObjectRecord(r)) return;
  // The links are patched into a copy, as the input is const. WriteObjectRecord then finds Child
  // and Next unchanged and leaves the link generation alone.
  ObjectRecord contents = *in;
  g_linkWritesForget = false;  // fields of a copy, in no chain
  for (ObjectField link : {ObjectField::Child, ObjectField::Next, ObjectField::Parent})
    SetRecordField(&contents, link, GetRecordField(r, link));
  g_linkWritesForget = true;
  WriteObjectRecord(id, &contents);
}

// Replaces all 132 bytes, links included. Use WriteObjectContents when the object must stay where
// it is in its list.
void WriteObjectRecord(ObjectId id, const ObjectRecord* in) {
  ObjectRecord* r = GetObjectRecord(id);
  if (IsDummyObjectRecord(r)) return;
  RecordUndoSnapshot(id, kSnapshotFieldsChanged);
  // Compared before the copy overwrites the old links. Child concerns the object's own list and
  // Next the list it is in, so all tails are dropped rather than working out which one changed.
  if (GetRecordField(r, ObjectField::Child) != GetRecordField(in, ObjectField::Child) ||
      GetRecordField(r, ObjectField::Next) != GetRecordField(in, ObjectField::Next))
    ++g_linkGeneration;
  std::memcpy(r, in, sizeof(ObjectRecord));
}

namespace {

// The four field numbers are parameters so that one routine serves both the shape's rectangle and
// the text's. Height comes before width in the argument list.
void ReadGeometryAt(const ObjectRecord* r, ObjectField cx, ObjectField cy, ObjectField h,
                    ObjectField w, ObjectGeometry* out) {
  out->centerX = GetRecordField(r, cx);
  out->centerY = GetRecordField(r, cy);
  out->height = GetRecordField(r, h);
  out->width = GetRecordField(r, w);
}

// For a bad id the record is the dummy, and each SetRecordField call then does nothing.
void WriteGeometryAt(ObjectRecord* r, ObjectField cx, ObjectField cy, ObjectField h,
                     ObjectField w, const ObjectGeometry* in) {
  SetRecordField(r, cx, in->centerX);
  SetRecordField(r, cy, in->centerY);
  SetRecordField(r, h, in->height);
  SetRecordField(r, w, in->width);
}

void ReadVisualsFrom(const ObjectRecord* r, VisualAttributes* out) {
  ReadGeometryAt(r, ObjectField::CenterX, ObjectField::CenterY, ObjectField::Height,
                 ObjectField::Width, &out->geometry);
  out->shape = static_cast<uint16_t>(GetRecordField(r, ObjectField::Shape));
  out->fill = static_cast<uint16_t>(GetRecordField(r, ObjectField::Fill));
  out->lineType = GetRecordField(r, ObjectField::LineType);
  out->thickness = GetRecordField(r, ObjectField::Thickness);
  out->color = static_cast<uint32_t>(GetRecordField(r, ObjectField::Color));
}

// Takes one snapshot for a whole group of field writes. False means that the id has no record and
// the caller should stop; after true the caller fetches the record itself.
bool BeginRecordWrite(ObjectId id) {
  if (IsDummyObjectRecord(GetObjectRecord(id))) return false;
  RecordUndoSnapshot(id, kSnapshotFieldsChanged);
  return true;
}

}  // namespace

// Of the text's rectangle it reads the centre alone; GetTextGeometry gives the size as well.
void ReadObjectAppearance(ObjectId id, ObjectAppearance* out) {
  const ObjectRecord* r = GetObjectRecord(id);
  ReadVisualsFrom(r, &out->visuals);
  out->text = GetRecordField(r, ObjectField::Text);
  out->textCenterX = GetRecordField(r, ObjectField::TextCenterX);
  out->textCenterY = GetRecordField(r, ObjectField::TextCenterY);
}

void ReadObjectVisuals(ObjectId id, VisualAttributes* out) {
  ReadVisualsFrom(GetObjectRecord(id), out);
}

void WriteObjectVisuals(ObjectId id, const VisualAttributes* in) {
  if (!BeginRecordWrite(id)) return;
  ObjectRecord* r = GetObjectRecord(id);
  WriteGeometryAt(r, ObjectField::CenterX, ObjectField::CenterY, ObjectField::Height,
                  ObjectField::Width, &in->geometry);
  SetRecordField(r, ObjectField::Shape, in->shape);
  SetRecordField(r, ObjectField::Fill, in->fill);
  SetRecordField(r, ObjectField::LineType, in->lineType);
  SetRecordField(r, ObjectField::Thickness, in->thickness);
  SetRecordField(r, ObjectField::Color, static_cast<int32_t>(in->color));
}

// Does not check the kind. Kind-specific slots are shared, so on a page, for example, HeadWidth
// would read the bytes of TextsLaidOut.
void ReadConnectorData(ObjectId id, ConnectorData* out) {
  const ObjectRecord* r = GetObjectRecord(id);
  out->headAtDestination = static_cast<uint8_t>(GetRecordField(r, ObjectField::HeadAtDestination));
  out->headAtSource = static_cast<uint8_t>(GetRecordField(r, ObjectField::HeadAtSource));
  out->connectorFlags = static_cast<uint8_t>(GetRecordField(r, ObjectField::ConnectorFlags));
  out->orientation = static_cast<uint8_t>(GetRecordField(r, ObjectField::Orientation));
  out->curvature = GetRecordField(r, ObjectField::Curvature);
  out->headWidth = static_cast<uint16_t>(GetRecordField(r, ObjectField::HeadWidth));
  out->headLength = static_cast<uint16_t>(GetRecordField(r, ObjectField::HeadLength));
  out->cRefineId = static_cast<ObjectId>(GetRecordField(r, ObjectField::CRefineId));
  out->cRepId = static_cast<ObjectId>(GetRecordField(r, ObjectField::CRepId));
  out->sourceEnd = static_cast<ObjectId>(GetRecordField(r, ObjectField::SourceEnd));
  out->destinationEnd = static_cast<ObjectId>(GetRecordField(r, ObjectField::DestinationEnd));
  out->connectorPoints = static_cast<DataHandle>(GetRecordField(r, ObjectField::ConnectorPoints));
}

// The id must be a connector: on a page, ConnectorPoints would overwrite the bottom and right of
// the window rectangle, which lie in the same four bytes.
void WriteConnectorData(ObjectId id, const ConnectorData* in) {
  if (!BeginRecordWrite(id)) return;
  ObjectRecord* r = GetObjectRecord(id);
  SetRecordField(r, ObjectField::HeadAtDestination, in->headAtDestination);
  SetRecordField(r, ObjectField::HeadAtSource, in->headAtSource);
  SetRecordField(r, ObjectField::ConnectorFlags, in->connectorFlags);
  SetRecordField(r, ObjectField::Orientation, in->orientation);
  SetRecordField(r, ObjectField::Curvature, in->curvature);
  SetRecordField(r, ObjectField::HeadWidth, in->headWidth);
  SetRecordField(r, ObjectField::HeadLength, in->headLength);
  SetRecordField(r, ObjectField::CRefineId, static_cast<int32_t>(in->cRefineId));
  SetRecordField(r, ObjectField::CRepId, static_cast<int32_t>(in->cRepId));
  SetRecordField(r, ObjectField::SourceEnd, static_cast<int32_t>(in->sourceEnd));
  SetRecordField(r, ObjectField::DestinationEnd, static_cast<int32_t>(in->destinationEnd));
  SetRecordField(r, ObjectField::ConnectorPoints, static_cast<int32_t>(in->connectorPoints));
}

void WriteNodeData(ObjectId id, const NodeData* in) {
  if (!BeginRecordWrite(id)) return;
  ObjectRecord* r = GetObjectRecord(id);
  SetRecordField(r, ObjectField::NodeState, in->nodeState);
  // These two slots are shared by shape: they hold a point list and outline points, or wedge
  // angles, or corner sizes. The caller supplies whichever suits the shape, and the bytes are
  // stored as given.
  SetRecordField(r, ObjectField::PointList, in->shapeSlotA);
  SetRecordField(r, ObjectField::OutlinePoints, in->shapeSlotB);
  // RefineId, AttachId and RepId name the same four bytes, so this one write serves whichever link
  // the node state calls for.
  SetRecordField(r, ObjectField::RefineId, in->stateLink);
  SetRecordField(r, ObjectField::Owned, in->owned);
  SetRecordField(r, ObjectField::OwnedEnd, in->ownedEnd);
}

void WritePageData(ObjectId id, const PageData* in) {
  if (!BeginRecordWrite(id)) return;
  ObjectRecord* r = GetObjectRecord(id);
  SetRecordField(r, ObjectField::ParentCoarseNode, static_cast<int32_t>(in->parentCoarseNode));
  SetRecordField(r, ObjectField::PageName, in->pageName);
  SetRecordField(r, ObjectField::TextsLaidOut, in->textsLaidOut);
  SetRecordField(r, ObjectField::AttachCount, in->attachCount);
  SetRecordField(r, ObjectField::Zoom, in->zoom);
  SetRecordField(r, ObjectField::PageNumber, in->pageNumber);
  SetRecordField(r, ObjectField::Window, in->window);
  SetRecordField(r, ObjectField::ScrollOrigin, in->scrollOrigin);
  // Goes through its own writer because the rectangle has no field number; the snapshot taken
  // above covers it too.
  StorePageWindowRect(r, &in->windowRect);
  SetRecordField(r, ObjectField::PageCreated, in->pageCreated);
  SetRecordField(r, ObjectField::PageModified, in->pageModified);
  SetRecordField(r, ObjectField::MasterPage, static_cast<int32_t>(in->masterPage));
}

void ReadShapeGeometry(ObjectId id, ObjectGeometry* out) {
  ReadGeometryAt(GetObjectRecord(id), ObjectField::CenterX, ObjectField::CenterY,
                 ObjectField::Height, ObjectField::Width, out);
}

// Unlike WriteObjectVisuals it takes no undo snapshot, so a caller that wants the change undone
// must record one first.
void WriteShapeGeometry(ObjectId id, const ObjectGeometry* in) {
  WriteGeometryAt(GetObjectRecord(id), ObjectField::CenterX, ObjectField::CenterY,
                  ObjectField::Height, ObjectField::Width, in);
}

void GetTextGeometry(ObjectId id, ObjectGeometry* out) {
  ReadGeometryAt(GetObjectRecord(id), ObjectField::TextCenterX, ObjectField::TextCenterY,
                 ObjectField::TextHeight, ObjectField::TextWidth, out);
}

// Takes no undo snapshot, like WriteShapeGeometry.
void SetTextGeometry(ObjectId id, const ObjectGeometry* in) {
  WriteGeometryAt(GetObjectRecord(id), ObjectField::TextCenterX, ObjectField::TextCenterY,
                  ObjectField::TextHeight, ObjectField::TextWidth, in);
}

void GetObjectGeometryRect(ObjectId id, Rect* out) { GetRecordGeometryRect(ReadableRecord(id), out); }

// Takes width before height, the reverse of the order used by the field helpers above.
void MakeGeometry(ObjectGeometry* out, FixedCoord centerX, FixedCoord centerY, FixedCoord width,
                  FixedCoord height) {
  out->centerX = centerX;
  out->centerY = centerY;
  out->height = height;
  out->width = width;
}

// The centre is halved in whole units and rounded down before the conversion: left 10 and right 21
// give centre 15 and width 11, so the rectangle cannot always be rebuilt exactly.
void RectToGeometry(ObjectGeometry* out, const Rect* r) {
  out->centerX = IntToFixedCoord(static_cast<int16_t>((r->left + r->right) >> 1));
  out->centerY = IntToFixedCoord(static_cast<int16_t>((r->top + r->bottom) >> 1));
  out->width = IntToFixedCoord(static_cast<int16_t>(r->right - r->left));
  out->height = IntToFixedCoord(static_cast<int16_t>(r->bottom - r->top));
}

// Stored as top, left, bottom, right, two bytes each. The signed cast keeps negative coordinates:
// 0xFFFE reads as -2.
void GetPageWindowRect(ObjectId id, Rect* out) {
  const uint8_t* p = GetObjectRecord(id)->bytes + kPageWindowRectOffset;
  out->top = static_cast<int16_t>(detail::LoadU16(p));
  out->left = static_cast<int16_t>(detail::LoadU16(p + 2));
  out->bottom = static_cast<int16_t>(detail::LoadU16(p + 4));
  out->right = static_cast<int16_t>(detail::LoadU16(p + 6));
}

void SetPageWindowRect(ObjectId id, const Rect* in) { StorePageWindowRect(GetObjectRecord(id), in); }

// Accepts a record image outside the table as well as one in it, and takes no undo snapshot.
void StorePageWindowRect(ObjectRecord* record, const Rect* in) {
  if (!record || IsDummyObjectRecord(record)) return;
  uint8_t* p = record->bytes + kPageWindowRectOffset;
  WriteU16(p, static_cast<uint16_t>(in->top));
  WriteU16(p + 2, static_cast<uint16_t>(in->left));
  WriteU16(p + 4, static_cast<uint16_t>(in->bottom));
  WriteU16(p + 6, static_cast<uint16_t>(in->right));
}

// Fills `out` with a count followed by the ids, so it needs room for five entries. Fields 7, 9, 1,
// 0 give {2, 7, 9}.
void GetRecentObjects(ObjectId listHead, ObjectId* out) {
  uint32_t n = 0;
  for (int i = 0; i < 4; ++i) {
    auto id = static_cast<ObjectId>(
        GetObjectField(listHead, static_cast<ObjectField>(static_cast<int32_t>(ObjectField::RecentObject0) + i)));
    // Id 1 ends the list, while 0 does not: a bad list head reads as four zero ids with a count of
    // 4.
    if (id == 1) break;
    out[1 + n++] = id;
  }
  out[0] = n;
}

// ---- Kind and state queries ----

int32_t GetObjectKind(ObjectId id) { return GetObjectField(id, ObjectField::Kind); }
// A bad id or an invalid stored kind reads as 0, which is none of the seven kinds, so these four
// tests need no range check.
bool IsNode(ObjectId id) { return GetObjectKind(id) == ObjectKind::Node; }
bool IsConnector(ObjectId id) { return GetObjectKind(id) == ObjectKind::Connector; }
bool IsRegion(ObjectId id) { return GetObjectKind(id) == ObjectKind::Region; }
bool IsPage(ObjectId id) { return GetObjectKind(id) == ObjectKind::Page; }

// The kind is checked first because in other kinds the same bytes hold something else, such as a
// connector's HeadAtDestination.
int16_t GetNodeState(ObjectId id) {
  if (!IsNode(id)) return NodeState::NotANode;
  return static_cast<int16_t>(GetObjectField(id, ObjectField::NodeState));
}
bool IsPortNode(ObjectId id) { return GetNodeState(id) == NodeState::Port; }
bool IsCoarseNode(ObjectId id) { return GetNodeState(id) == NodeState::Coarse; }
bool IsAttachedNode(ObjectId id) { return GetNodeState(id) == NodeState::Attached; }

// The state is checked because other nodes use the same slot as RefineId or AttachId; without the
// test their links would pass for a RepId.
ObjectId GetPortNodeRepId(ObjectId id) {
  return IsPortNode(id) ? static_cast<ObjectId>(GetObjectField(id, ObjectField::RepId)) : 0;
}
ObjectId GetPortNodeOwnedId(ObjectId id) {
  return IsPortNode(id) ? static_cast<ObjectId>(GetObjectField(id, ObjectField::Owned)) : 0;
}

// Gives a string id, not a string. Anything that is not a port, coarse or attached node gets the
// plain node name, objects of other kinds included.
uint16_t GetNodeTypeNameId(ObjectId id) {
  switch (GetNodeState(id)) {
    case NodeState::Port: return kStrPortNode;
    case NodeState::Coarse: return kStrCoarseNode;
    case NodeState::Attached: return kStrAttachedNode;
    default: return kStrNode;
  }
}

// The return value tells whether the id is a node or region. The type is 0 for an ellipse or wedge
// and 1 for other shapes, and it is also set to 1 when the call returns 0.
int16_t GetNetNodeType(ObjectId id, int16_t* out) {
  if (!IsNode(id) && !IsRegion(id)) {
    *out = 1;
    return 0;
  }
  auto shape = static_cast<uint16_t>(GetObjectField(id, ObjectField::Shape));
  *out = (shape == ShapeCode::Ellipse || shape == ShapeCode::Wedge) ? 0 : 1;
  return 1;
}

// Both shapes keep their two numbers in the same slots, so the shape code decides how to read
// them. Other shapes give zeros, since those bytes may hold a point list; the result is still 1
// for any node or region.
int16_t GetNodeShapeParameters(ObjectId id, int32_t* a, int32_t* b) {
  *a = 0;
  *b = 0;
  if (!IsNode(id) && !IsRegion(id)) return 0;
  auto shape = static_cast<uint16_t>(GetObjectField(id, ObjectField::Shape));
  if (shape == ShapeCode::RoundedBox) {
    *a = GetObjectField(id, ObjectField::CornerWidth);
    *b = GetObjectField(id, ObjectField::CornerHeight);
  } else if (shape == ShapeCode::Wedge) {
    *a = GetObjectField(id, ObjectField::WedgeStart);
    *b = GetObjectField(id, ObjectField::WedgeEnd);
  }
  return 1;
}

// ---- Owned point data ----

namespace {
// Chooses the slot by shape alone, without looking at the kind. When `has` comes back false the
// returned field is a filler and must not be used.
ObjectField PointListFieldOf(ObjectId id, bool* has) {
  auto shape = static_cast<uint16_t>(GetObjectField(id, ObjectField::Shape));
  *has = true;
  if (shape == ShapeCode::Polygon || shape == ShapeCode::Polyline) return ObjectField::PointList;
  // A range test, so it relies on the connector shape codes lying together between these two.
  if (shape >= ShapeCode::StraightConnector && shape <= ShapeCode::CurvedSideConnector)
    return ObjectField::ConnectorPoints;
  *has = false;
  return ObjectField::PointList;
}
}  // namespace

// Gives 0 both for shapes without a point list and for shapes whose list has not been set.
DataHandle GetPointListHandle(ObjectId id) {
  bool has;
  ObjectField f = PointListFieldOf(id, &has);
  return has ? static_cast<DataHandle>(GetObjectField(id, f)) : 0;
}

// Stores the handle without freeing the one it replaces; the old block remains the caller's
// concern. Returns 0 if the shape has no slot for points.
int16_t SetPointListHandle(ObjectId id, DataHandle handle) {
  bool has;
  ObjectField f = PointListFieldOf(id, &has);
  if (!has) return 0;
  SetObjectField(id, f, static_cast<int32_t>(handle));
  return 1;
}

// The buffer's size is not passed, so it must hold every point of the object, up to 32767. Returns
// 1 even when there are no points; look at the count.
int16_t GetObjectPoints(ObjectId id, int16_t* count, RoutePoint* buffer) {
  *count = 0;
  DataHandle h = GetPointListHandle(id);
  if (!h) return 1;
  // Integer division drops any bytes left over after the last whole point.
  uint32_t n = GetDataBlockSize(h) / sizeof(RoutePoint);
  // The count is returned as a signed 16-bit number, and a larger one would turn negative.
  if (n > 0x7FFF) n = 0x7FFF;
  const void* data = LockDataBlock(h);
  if (data && n) std::memcpy(buffer, data, n * sizeof(RoutePoint));
  UnlockDataBlock(h);
  *count = data ? static_cast<int16_t>(n) : 0;
  return 1;
}

int16_t GetObjectPointsChecked(ObjectId id, int16_t* count, RoutePoint* buffer) {
  if (id == 0) {
    *count = 0;
    return 0;
  }
  return GetObjectPoints(id, count, buffer);
}

// ---- Relations ----

ObjectId GetPageOfObject(ObjectId id) {
  // A page is its own page. Any other object goes to its enclosing node, from there to the head
  // that is the node's parent, and then to the page that is the head's parent.
  if (IsPage(id)) return id;
  ObjectId node = engine::GetEnclosingNode(id);
  ObjectId head = static_cast<ObjectId>(GetObjectField(node, ObjectField::Parent));
  return static_cast<ObjectId>(GetObjectField(head, ObjectField::Parent));
}

// Ends attached to something within a node are resolved to the enclosing node. If the id is not a
// connector, the outputs are left unset.
int16_t GetConnectorEnds(ObjectId connector, ObjectId* source, ObjectId* destination) {
  if (!IsConnector(connector)) return 0;
  *source = engine::GetEnclosingNode(static_cast<ObjectId>(GetObjectField(connector, ObjectField::SourceEnd)));
  *destination =
      engine::GetEnclosingNode(static_cast<ObjectId>(GetObjectField(connector, ObjectField::DestinationEnd)));
  return 1;
}

// Accepts the stored node only if it still is a node and its parent's parent is a page, so a link
// to a node no longer on a page gives 0.
ObjectId FindPageParentNode(ObjectId page) {
  auto node = static_cast<ObjectId>(GetObjectField(page, ObjectField::ParentCoarseNode));
  if (!IsNode(node)) return 0;
  ObjectId head = static_cast<ObjectId>(GetObjectField(node, ObjectField::Parent));
  return IsPage(static_cast<ObjectId>(GetObjectField(head, ObjectField::Parent))) ? node : 0;
}

// The root, id 1, counts as valid without a parent; any other object must have one. The free-id
// bitmap is not consulted.
bool IsValidObject(ObjectId id) {
  if (id < 1 || id >= detail::g_recordIndex.capacity) return false;
  return id == 1 || GetObjectField(id, ObjectField::Parent) != 0;
}

// Climbs out of nested regions until it reaches something else, then tests whether that is the
// head found by the path or lies directly under it.
bool IsCopyBufferObject(ObjectId id) {
  ObjectId head = engine::GetChildByPath(1, 2, 1, 8);
  if (head == 0 || id == 0) return false;
  // No sound chain of parents is longer than the table, so this bound ends the climb even if the
  // links form a loop.
  uint32_t steps = Table().capacity;
  while (IsRegion(id) && steps-- > 0) {
    // A region's parent is a container record, and the container's parent is the object that holds
    // the region, hence two steps per turn.
    ObjectId container = static_cast<ObjectId>(GetObjectField(id, ObjectField::Parent));
    id = static_cast<ObjectId>(GetObjectField(container, ObjectField::Parent));
  }
  if (id == head) return true;
  return (IsNode(id) || IsConnector(id)) &&
         static_cast<ObjectId>(GetObjectField(id, ObjectField::Parent)) == head;
}

// ---- Ids and the table ----

uint32_t GetObjectTableCapacity() { return detail::g_recordIndex.capacity; }

namespace {
// Takes the lowest free id of a word and marks it used. The word must not be 0, or there is no bit
// to find. For word 2 holding 0x0030 the bit is 4, the word becomes 0x0020 and the id is 36.
ObjectId TakeFreeIdInWord(uint32_t word) {
  uint16_t* w = BitmapWords();
  int bit = std::countr_zero(static_cast<unsigned>(w[word]));
  w[word] = static_cast<uint16_t>(w[word] & ~(1u << bit));
  Table().hint = word;
  return static_cast<ObjectId>(word * 16 + static_cast<uint32_t>(bit));
}
}  // namespace

// Also marks the id as used, so calling it twice gives two ids. It searches from the hint to the
// end, then the words before the hint, and grows the table when none is free. The record may still
// hold old bytes; NewObjectId clears them.
ObjectId FindFreeObjectId() {
  ObjectTable& t = Table();
  uint16_t* w = BitmapWords();
  if (w) {
    for (uint32_t i = t.hint; i < t.bitmapWords; ++i)
      if (w[i]) return TakeFreeIdInWord(i);
    for (uint32_t i = 0; i < t.hint && i < t.bitmapWords; ++i)
      if (w[i]) return TakeFreeIdInWord(i);
  }
  return GrowFreeIds();
}

// Adds one chunk of 496 ids, which is 31 bitmap words, and takes the first of them. Returns 0 if
// memory runs out.
ObjectId GrowFreeIds() {
  ObjectTable& t = Table();
  if (!t.bitmap) return 0;
  uint32_t oldCapacity = t.capacity;
  uint32_t oldWords = t.bitmapWords;
  uint32_t newWords = oldWords + kObjectTableChunk / 16;
  // The bitmap grows before the table because it is easily shrunk again if the table cannot grow.
  // bitmapWords keeps the old count until both have succeeded.
  ResizeHandle(t.bitmap, newWords * 2);
  if (GetLastMemError() != kMemOk) return 0;
  if (!GrowObjectTable(oldCapacity + kObjectTableChunk)) {
    ResizeHandle(t.bitmap, oldWords * 2);
    return 0;
  }
  t.bitmapWords = newWords;
  for (uint32_t i = oldWords; i < newWords; ++i) SetBitmapWord(i, 0xFFFF);
  // The old capacity is a multiple of 16, so the first new id is bit 0.
  return TakeFreeIdInWord(oldCapacity / 16);
}

// Changes the bit alone: the record keeps its bytes, and the hint is not moved back to the freed
// id.
void MarkObjectIdFree(ObjectId id) {
  // Ids 0 (none) and 1 (the root) are never free.
  if (id < 2 || id >= Table().capacity || !BitmapWords()) return;
  // Sixteen ids to a word: id 37 is bit 5 of word 2.
  BitmapWords()[id / 16] = static_cast<uint16_t>(BitmapWords()[id / 16] | (1u << (id % 16)));
}

void MarkObjectIdUsed(ObjectId id) {
  if (id >= Table().capacity || !BitmapWords()) return;
  BitmapWords()[id / 16] = static_cast<uint16_t>(BitmapWords()[id / 16] & ~(1u << (id % 16)));
}

// False also for ids beyond the capacity and when there is no bitmap, so it does not prove that an
// object exists.
bool IsObjectIdFree(ObjectId id) {
  if (id >= Table().capacity || !BitmapWords()) return false;
  return (BitmapWords()[id / 16] >> (id % 16)) & 1u;
}

uint32_t CountFreeObjectIds() {
  ObjectTable& t = Table();
  uint16_t* w = BitmapWords();
  uint32_t n = 0;
  for (uint32_t i = 0; w && i < t.bitmapWords; ++i) n += static_cast<uint32_t>(std::popcount(w[i]));
  return n;
}

// Takes no undo snapshot. The memset bypasses the tracking in SetRecordField, so a record with a
// child or a next object must raise the link generation here.
void ClearObjectRecord(ObjectId id) {
  ObjectRecord* r = GetObjectRecord(id);
  if (IsDummyObjectRecord(r)) return;
  if (GetRecordField(r, ObjectField::Child) != 0 || GetRecordField(r, ObjectField::Next) != 0)
    ++g_linkGeneration;
  std::memset(r, 0, sizeof *r);
}

// The record is cleared before the snapshot, so undo sees the new object without the bytes of an
// earlier one. Returns 0 when no id can be had.
ObjectId NewObjectId() {
  ObjectId id = FindFreeObjectId();
  if (id == 0) return 0;
  ClearObjectRecord(id);
  RecordUndoSnapshot(id, kSnapshotCreated);
  return id;
}

// Sizes the bitmap from the current capacity, which must be set beforehand, and leaves filling it
// to the caller. On failure there is no bitmap, and asking for an id gives 0.
int16_t InitFreeIdBitmap() {
  ObjectTable& t = Table();
  if (t.bitmap) FreeHandle(t.bitmap);
  t.bitmap = 0;
  t.bitmapWords = 0;
  t.hint = 0;
  uint32_t words = WordsForCapacity(t.capacity);
  t.bitmap = AllocHandle(words * 2);
  if (!t.bitmap) return 0;
  t.bitmapWords = words;
  return 1;
}

void ResetFreeIdBitmap() {
  ObjectTable& t = Table();
  if (!InitFreeIdBitmap()) return;
  for (uint32_t i = 0; i < t.bitmapWords; ++i) SetBitmapWord(i, 0xFFFF);
  SetBitmapWord(0, 0xFFFC);  // ids 0 and 1 are taken
  // The capacity is passed by value: creating the table first frees the old chunks, which sets the
  // member to 0.
  object_table_create(t.capacity);
}

void ResetObjectStore() {
  ++g_linkGeneration;
  if (!InitHandleLayer()) return;
  // Set before any chunk exists so that the bitmap and then the table are made for 496 records.
  Table().capacity = kObjectTableChunk;
  ResetFreeIdBitmap();
  ClearObjectRecord(0);
  ClearObjectRecord(1);
}

// A nonzero entry means that the id is used. The map is packed 64 ids to a word, so id 70 becomes
// bit 6 of word 1.
void BuildFreeIdBitmap(const uint32_t* usedIdMap, uint32_t count) {
  std::vector<uint64_t> bits((static_cast<size_t>(count) + 63) / 64, 0);
  for (uint32_t id = 0; id < count; ++id)
    if (usedIdMap[id] != 0) bits[id / 64] |= uint64_t{1} << (id % 64);
  BuildFreeIdBitmapFromBits(bits.data(), count);
}

void BuildFreeIdBitmapFromBits(const uint64_t* usedBits, uint32_t count) {
  ObjectTable& t = Table();
  if (!InitFreeIdBitmap()) return;
  // Ids beyond the table are ignored.
  if (count > t.capacity) count = t.capacity;
  uint16_t* w = BitmapWords();
  // A word of the bitmap is the complement of 16 used bits; every id from
  // count on is free.
  for (uint32_t i = 0; i < t.bitmapWords; ++i) {
    // Each 64-bit input word feeds four bitmap words: word 5 starts at id 80 and takes the bits of
    // usedBits[1] from bit 16 up.
    const uint32_t first = i * 16;
    uint32_t usedWord = 0;
    if (first < count) {
      usedWord = static_cast<uint32_t>(usedBits[first / 64] >> (first % 64)) & 0xFFFFu;
      // Drops input bits past the count. With a count of 100 the word starting at 96 keeps four
      // bits, so ids 100 to 111 come out free.
      if (count - first < 16) usedWord &= (1u << (count - first)) - 1;
    }
    w[i] = static_cast<uint16_t>(~usedWord);
  }
  if (t.bitmapWords > 0) w[0] = static_cast<uint16_t>(w[0] & ~3u);  // ids 0 and 1
}

int16_t CreateObjectTable() { return object_table_create(kObjectTableChunk); }

namespace {
bool FreeMemoryBelowRequired() {
  int16_t kb = shell::ReadSettingInt(shell::kSectionDebug, shell::kKeyRequiredMemory,
                                     kDefaultRequiredMemoryKb);
  // The setting is taken as unsigned, so values from 32768 to 65535 kilobytes work although it is
  // read as a signed 16-bit number.
  uint32_t required = static_cast<uint32_t>(static_cast<uint16_t>(kb)) * 1024u;
  return win::GetFreeSpace(0) < required;
}

// Replaces the whole table, so every record pointer and cursor obtained earlier is dead. The old
// chunks are freed first; a failure therefore leaves an empty table, not the old one.
int16_t CreateTable(uint32_t records, bool cleared) {
  ++g_linkGeneration;
  ObjectTable& t = Table();
  FreeChunks(t);
  // Rounds up: 500 records need two chunks, of 496 and 4.
  uint32_t chunks = (records + kObjectTableChunk - 1) / kObjectTableChunk;
  for (uint32_t i = 0; i < chunks; ++i) {
    if (!AddChunk(t, RecordsInChunk(i, records), cleared)) {
      FreeChunks(t);  // all or nothing
      return 0;
    }
  }
  // Set once all chunks exist, and before the sync, which reads it.
  t.capacity = records;
  SyncRecordIndex(t, 0);
  if (FreeMemoryBelowRequired()) {
    // The warning waits for an answer: whatever runs meanwhile finds the
    // records cleared, as in any table.
    if (!cleared) ClearObjectRecordsExcept(nullptr, 0);
    ShowErrorMessage(kStrMemoryCritical);
  }
  return 1;
}
}  // namespace

int16_t object_table_create(uint32_t records) { return CreateTable(records, true); }

// The caller must write or clear each record before it is read; ClearObjectRecordsExcept clears
// those the caller does not fill.
int16_t CreateUnclearedObjectTable(uint32_t records) { return CreateTable(records, false); }

// A set bit keeps a record; every id from `count` on is cleared. With a count of 0 the bits are
// not read, so null is allowed and the whole table is cleared. The link generation is not raised
// here.
void ClearObjectRecordsExcept(const uint64_t* keptBits, uint32_t count) {
  const uint32_t capacity = detail::g_recordIndex.capacity;
  ObjectRecord* const* records = detail::g_recordIndex.records;
  if (count > capacity) count = capacity;
  for (uint32_t word = 0; word * 64 < count; ++word) {
    uint64_t clear = ~keptBits[word];
    // Leaves bits past the count to the loop below: with a count of 100, the second word keeps its
    // low 36 bits.
    if (count - word * 64 < 64) clear &= (uint64_t{1} << (count - word * 64)) - 1;
    // Visits just the set bits, since clear & (clear - 1) removes the lowest one.
    for (; clear != 0; clear &= clear - 1)
      std::memset(records[word * 64 + static_cast<uint32_t>(std::countr_zero(clear))], 0,
                  sizeof(ObjectRecord));
  }
  // The ids past the kept ones lie in runs, one per chunk.
  for (uint32_t id = count; id < capacity;) {
    // Records are adjacent only within a chunk, so a run must stop at its end: a count of 400 and
    // a capacity of 992 give the runs 400 to 495 and 496 to 991.
    const uint32_t chunkEnd = (id / kObjectTableChunk + 1) * kObjectTableChunk;
    const uint32_t end = std::min(chunkEnd, capacity);
    std::memset(records[id], 0, (end - id) * sizeof(ObjectRecord));
    id = end;
  }
}

// Extends the table without touching the free-id bitmap, which GrowFreeIds handles. A partly
// filled last chunk may move, so pointers and cursors into it must be fetched again.
int16_t GrowObjectTable(uint32_t newCapacity) {
  ObjectTable& t = Table();
  if (newCapacity <= t.capacity) return 1;
  uint32_t oldChunks = t.chunkCount;
  uint32_t partial = t.capacity % kObjectTableChunk;
  // The first chunk whose records may move or be new.
  const uint32_t from = partial != 0 ? oldChunks - 1 : oldChunks;
  if (partial != 0) {
    // The last chunk grows to hold what the new capacity asks of it.
    uint32_t last = t.chunkCount - 1;
    // Growing from 500 to 1000 records extends chunk 1 from 4 to 496 records, and the loop below
    // then adds chunk 2 with 8.
    uint32_t want = RecordsInChunk(last, newCapacity);
    win::HGLOBAL h = t.directory[last].handle;
    win::HGLOBAL r = win::GlobalReAlloc(h, want * sizeof(ObjectRecord),
                                        win::GMEM_MOVEABLE | win::GMEM_ZEROINIT);
    if (!r) {
      t.directory[last].records = static_cast<ObjectRecord*>(LockedPointer(h));
      return 0;
    }
    t.directory[last] = ChunkEntry{static_cast<ObjectRecord*>(LockedPointer(r)), r};
  }
  uint32_t needChunks = (newCapacity + kObjectTableChunk - 1) / kObjectTableChunk;
  while (t.chunkCount < needChunks) {
    if (!AddChunk(t, RecordsInChunk(t.chunkCount, newCapacity))) {
      // Gives back the chunks added by this call, newest first. The capacity has not changed yet,
      // so extra room in the enlarged last chunk stays out of reach.
      while (t.chunkCount > oldChunks) {
        --t.chunkCount;
        win::GlobalUnlock(t.directory[t.chunkCount].handle);
        win::GlobalFree(t.directory[t.chunkCount].handle);
      }
      SyncRecordIndex(t, from);  // the last chunk may have moved
      return 0;
    }
  }
  t.capacity = newCapacity;
  SyncRecordIndex(t, from);
  // Comes last because it may show a message, and by then the table and its index agree.
  CheckFreeMemory();
  return 1;
}

void CheckFreeMemory() {
  if (FreeMemoryBelowRequired()) ShowErrorMessage(kStrMemoryCritical);
}

void DestroyObjectTable() { FreeChunks(Table()); }

}  // namespace store
