// The numbered fields of an object record: the one table that says where
// each field lives in the packed 132-byte image, and the readers built on it.
//
// The table is a compile-time constant, so a read of a field named in the
// code (the usual case: GetObjectField(id, ObjectField::Shape)) folds to one
// bounds-checked load of the bytes at a fixed offset, while the native
// reader and writer, undo and the byte-order converter, which walk fields
// by number, read the very same table at run time. There is no second copy
// of any field's position to drift from the first.
//
// The record of an id is found through an index of record addresses that
// the table keeps beside its chunk directory; id 0 and ids not below the
// capacity read an all-zero record.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "store/store_types.h"

namespace store {

constexpr int kObjectRecordSize = 132;
// Records per chunk of the table, and the step by which the table grows.
constexpr uint32_t kObjectTableChunk = 496;

// The packed image of one object record.
struct ObjectRecord {
  uint8_t bytes[kObjectRecordSize];
};

// The numbered fields of an object record.
enum class ObjectField : int32_t {
  Child = 0,
  Next = 1,
  Parent = 2,
  Kind = 3,
  Flags = 4,
  ObjectCode = 5,
  UserData = 6,
  NodeState = 7,
  CenterX = 8,
  CenterY = 9,
  Height = 10,
  Width = 11,
  Shape = 12,
  Fill = 13,
  LineType = 14,
  Thickness = 15,
  Color = 16,
  Text = 17,
  TextOffset = 18,
  TextParent = 19,
  Picture = 20,
  OutlinePoints = 21,
  PointList = 22,
  ConnectorPoints = 23,
  PageNumber = 24,
  RefineId = 25,
  AttachId = 26,
  RepId = 27,
  Owned = 28,
  OwnedEnd = 29,
  VariableId = 30,
  VariableType = 31,
  WedgeStart = 32,
  WedgeEnd = 33,
  CornerWidth = 34,
  CornerHeight = 35,
  TextCenterX = 36,
  TextCenterY = 37,
  TextWidth = 38,
  TextHeight = 39,
  CRefineId = 40,
  Unused41 = 41,  // no slot: reads 0, writes nothing
  Orientation = 42,
  HeadAtDestination = 43,
  HeadAtSource = 44,
  ConnectorFlags = 45,
  Curvature = 46,
  HeadWidth = 47,
  HeadLength = 48,
  CRepId = 49,
  SourceEnd = 50,
  DestinationEnd = 51,
  ParentCoarseNode = 52,
  PageName = 53,
  TextsLaidOut = 54,
  AttachCount = 55,
  Zoom = 56,
  Window = 57,
  ScrollOrigin = 58,
  PageCreated = 59,
  PageModified = 60,
  MasterPage = 61,
  RecentObject0 = 62,
  RecentObject1 = 63,
  RecentObject2 = 64,
  RecentObject3 = 65,
  HeadSlot4 = 66,
  HeadSlot5 = 67,
  HeadSlot6 = 68,
  HeadSlot7 = 69,
  HeadSlot8 = 70,
  HeadSlot9 = 71,
};
constexpr int32_t kLastObjectField = 71;

// Where a field lives in the record image.
struct FieldSlot {
  int16_t offset;  // byte offset in the record; -1 for no slot
  int8_t width;    // bytes: 1, 2 or 4; 0 for no slot
  bool isSigned;   // 16-bit fields only: sign-extended when read
};

namespace detail {

// Start of the kind-specific area.
constexpr int16_t K = 88;

// Field number -> where its bytes are. Kind-specific fields share slots.
inline constexpr FieldSlot kFieldSlots[kLastObjectField + 1] = {
    {0, 4, false},        // 0 Child
    {4, 4, false},        // 1 Next
    {8, 4, false},        // 2 Parent
    {12, 4, false},       // 3 Kind
    {16, 4, false},       // 4 Flags
    {20, 4, false},       // 5 ObjectCode
    {24, 4, false},       // 6 UserData
    {K + 0, 2, true},     // 7 NodeState
    {28, 4, false},       // 8 CenterX
    {32, 4, false},       // 9 CenterY
    {36, 4, false},       // 10 Height
    {40, 4, false},       // 11 Width
    {44, 2, false},       // 12 Shape
    {46, 2, false},       // 13 Fill
    {48, 4, false},       // 14 LineType
    {52, 4, false},       // 15 Thickness
    {56, 4, false},       // 16 Color
    {60, 4, false},       // 17 Text
    {80, 4, false},       // 18 TextOffset
    {84, 4, false},       // 19 TextParent
    {K + 2, 4, false},    // 20 Picture
    {K + 6, 4, false},    // 21 OutlinePoints
    {K + 2, 4, false},    // 22 PointList
    {K + 28, 4, false},   // 23 ConnectorPoints
    {K + 16, 2, true},    // 24 PageNumber
    {K + 10, 4, false},   // 25 RefineId
    {K + 10, 4, false},   // 26 AttachId
    {K + 10, 4, false},   // 27 RepId
    {K + 14, 4, false},   // 28 Owned
    {K + 18, 2, true},    // 29 OwnedEnd
    {K + 10, 4, false},   // 30 VariableId
    {K + 14, 2, false},   // 31 VariableType
    {K + 2, 4, false},    // 32 WedgeStart
    {K + 6, 4, false},    // 33 WedgeEnd
    {K + 2, 4, false},    // 34 CornerWidth
    {K + 6, 4, false},    // 35 CornerHeight
    {64, 4, false},       // 36 TextCenterX
    {68, 4, false},       // 37 TextCenterY
    {76, 4, false},       // 38 TextWidth
    {72, 4, false},       // 39 TextHeight
    {K + 12, 4, false},   // 40 CRefineId
    {-1, 0, false},       // 41 no slot
    {K + 3, 1, false},    // 42 Orientation
    {K + 0, 1, false},    // 43 HeadAtDestination
    {K + 1, 1, false},    // 44 HeadAtSource
    {K + 2, 1, false},    // 45 ConnectorFlags
    {K + 4, 4, false},    // 46 Curvature
    {K + 8, 2, false},    // 47 HeadWidth
    {K + 10, 2, false},   // 48 HeadLength
    {K + 16, 4, false},   // 49 CRepId
    {K + 20, 4, false},   // 50 SourceEnd
    {K + 24, 4, false},   // 51 DestinationEnd
    {K + 0, 4, false},    // 52 ParentCoarseNode
    {K + 4, 4, false},    // 53 PageName
    {K + 8, 2, false},    // 54 TextsLaidOut
    {K + 10, 2, false},   // 55 AttachCount
    {K + 12, 4, false},   // 56 Zoom
    {K + 18, 2, true},    // 57 Window
    {K + 20, 4, false},   // 58 ScrollOrigin
    {K + 32, 4, false},   // 59 PageCreated
    {K + 36, 4, false},   // 60 PageModified
    {K + 40, 4, false},   // 61 MasterPage
    {K + 0, 4, false},    // 62 RecentObject0
    {K + 4, 4, false},    // 63 RecentObject1
    {K + 8, 4, false},    // 64 RecentObject2
    {K + 12, 4, false},   // 65 RecentObject3
    {K + 16, 4, false},   // 66 HeadSlot4
    {K + 20, 4, false},   // 67 HeadSlot5
    {K + 24, 4, false},   // 68 HeadSlot6
    {K + 28, 4, false},   // 69 HeadSlot7
    {K + 32, 4, false},   // 70 HeadSlot8
    {K + 36, 4, false},   // 71 HeadSlot9
};

// What a record lookup needs of the table: the address of every record by
// id, which object_table.cpp derives from its chunk directory whenever a
// chunk is added, moved or freed.
struct RecordIndex {
  uint32_t capacity = 0;  // the record count
  ObjectRecord* const* records = nullptr;
};
extern RecordIndex g_recordIndex;

// Every byte zero: what a bad id reads.
extern const ObjectRecord kZeroRecord;
// The writable dummy record, cleared first (out of line: bad ids are rare).
ObjectRecord* ClearedDummyRecord();

inline uint16_t LoadU16(const uint8_t* p) {
  if constexpr (std::endian::native == std::endian::little) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
  } else {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
  }
}
inline uint32_t LoadU32(const uint8_t* p) {
  if constexpr (std::endian::native == std::endian::little) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
  } else {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
  }
}

inline void StoreU16(uint8_t* p, uint16_t v) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(p, &v, 2);
  } else {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
  }
}
inline void StoreU32(uint8_t* p, uint32_t v) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(p, &v, 4);
  } else {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
  }
}

// The seven ObjectKind values 1, 2, 4, 8, 16, 32 and 256: single bits
// within 0x13F.
constexpr bool IsValidKindValue(uint32_t kind) {
  return kind != 0 && (kind & (kind - 1)) == 0 && (kind & 0x13Fu) != 0;
}

}  // namespace detail

// The slot of a field number; {-1, 0, false} for 41 and numbers outside 0-71.
constexpr FieldSlot GetFieldSlot(ObjectField field) {
  auto n = static_cast<int32_t>(field);
  if (n < 0 || n > kLastObjectField) return FieldSlot{-1, 0, false};
  return detail::kFieldSlots[n];
}

// The record of an id for reading only: a bad id gives the zero record
// without touching the dummy.
inline const ObjectRecord* ReadableRecord(ObjectId id) {
  const detail::RecordIndex& t = detail::g_recordIndex;
  if (id == 0 || id >= t.capacity) [[unlikely]]
    return &detail::kZeroRecord;
  return t.records[id];
}

// A walk's place in the table: the readable record of `id`, and the end of
// the run of ids whose records follow it side by side (the rest of its
// chunk, within the table). Step moves to the record after when the next
// id is the one after within the run, as siblings made one after another
// are, without a load from the index: a walk along such a chain does not
// wait for each record's address before it reads the next. Good only while
// the table stays as it is: after running code that may change the table,
// a walk must Seek again.
struct RecordCursor {
  explicit RecordCursor(ObjectId to) { Seek(to); }
  void Seek(ObjectId to) {
    id = to;
    record = ReadableRecord(to);
    const uint32_t capacity = detail::g_recordIndex.capacity;
    const uint32_t chunkEnd = (to / kObjectTableChunk + 1) * kObjectTableChunk;
    runEnd = record == &detail::kZeroRecord ? 0 : (chunkEnd < capacity ? chunkEnd : capacity);
  }
  void Step(ObjectId next) {
    if (next == id + 1 && next < runEnd) [[likely]] {
      ++record;
      id = next;
      return;
    }
    Seek(next);
  }
  ObjectId id = 0;
  ObjectId runEnd = 0;  // 0: no record follows
  const ObjectRecord* record = nullptr;
};

// The record of an id; id 0 and ids not below the capacity give the dummy
// record, which always reads as zeros and which no write changes.
inline ObjectRecord* GetObjectRecord(ObjectId id) {
  const ObjectRecord* r = ReadableRecord(id);
  if (r == &detail::kZeroRecord) [[unlikely]]
    return detail::ClearedDummyRecord();
  return const_cast<ObjectRecord*>(r);  // the table's own, writable records
}

// Reads a field of a record given by address: 32-bit fields as they are,
// 16-bit ones sign- or zero-extended by the table, bytes zero-extended;
// the kind filtered to its seven values; 0 for fields without a slot.
inline int32_t GetRecordField(const ObjectRecord* record, ObjectField field) {
  const FieldSlot s = GetFieldSlot(field);
  if (s.width == 0 || record == nullptr) return 0;
  const uint8_t* p = record->bytes + s.offset;
  switch (s.width) {
    case 1:
      return p[0];
    case 2: {
      uint16_t v = detail::LoadU16(p);
      return s.isSigned ? static_cast<int32_t>(static_cast<int16_t>(v)) : static_cast<int32_t>(v);
    }
    default: {
      uint32_t v = detail::LoadU32(p);
      if (field == ObjectField::Kind && !detail::IsValidKindValue(v)) return 0;
      return static_cast<int32_t>(v);
    }
  }
}

// Writes a field of a record image that is not in the table: a copy the
// native reader fills before storing it at its id, or one the writer
// changes before writing it out. Such an image is in no list and is never
// the dummy, so only its bytes change (SetRecordField also keeps the table's
// list tails and the dummy record true).
inline void SetRecordImageField(ObjectRecord* image, ObjectField field, int32_t value) {
  const FieldSlot s = GetFieldSlot(field);
  uint8_t* p = image->bytes + s.offset;
  const auto v = static_cast<uint32_t>(value);
  switch (s.width) {
    case 0:
      return;
    case 1:
      p[0] = static_cast<uint8_t>(v);
      return;
    case 2:
      detail::StoreU16(p, static_cast<uint16_t>(v));
      return;
    default:
      detail::StoreU32(p, v);
      return;
  }
}

inline int32_t GetObjectField(ObjectId id, ObjectField field) {
  return GetRecordField(ReadableRecord(id), field);
}

}  // namespace store
