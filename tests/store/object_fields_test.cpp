// The inline field readers against the field table, and the index of record
// addresses against the table as it grows and is made anew.
#include "store/object_fields.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <utility>

#include "store/object_table.h"
#include "tests/store/store_test_support.h"

namespace store {
namespace {

// What the table says a field holds in a record image, decoded byte by byte.
int32_t ReadByTheTable(const ObjectRecord& r, int32_t field) {
  const FieldSlot s = GetFieldSlot(static_cast<ObjectField>(field));
  if (s.width == 0) return 0;
  const uint8_t* p = r.bytes + s.offset;
  if (s.width == 1) return p[0];
  if (s.width == 2) {
    auto v = static_cast<uint16_t>(p[0] | (p[1] << 8));
    return s.isSigned ? static_cast<int16_t>(v) : v;
  }
  auto v = static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) |
                                (static_cast<uint32_t>(p[3]) << 24));
  if (field == 3 && v != 1 && v != 2 && v != 4 && v != 8 && v != 16 && v != 32 && v != 256) return 0;
  return v;
}

// Each field read with its number known when compiling, as the renderer and
// the hit tester read them: one function per field number.
template <size_t... N>
std::array<int32_t, sizeof...(N)> ReadEveryFieldFolded(ObjectId id, std::index_sequence<N...>) {
  return {GetObjectField(id, static_cast<ObjectField>(N))...};
}
constexpr size_t kFieldNumbers = kLastObjectField + 2;  // one past the table too

TEST(ObjectFields, FoldedReadsOfEveryFieldMatchTheTable) {
  ResetStoreWithRoot();
  const ObjectId id = NewObjectId();
  ASSERT_NE(id, 0u);
  ObjectRecord* r = GetObjectRecord(id);
  // Patterns with the high bits set and clear, so that sign and zero
  // extension show; the last one makes the kind one of its valid values.
  const uint8_t seeds[] = {0x80, 0x01, 0xF7};
  for (uint8_t seed : seeds) {
    for (int i = 0; i < kObjectRecordSize; ++i) r->bytes[i] = static_cast<uint8_t>(seed + 13 * i);
    if (seed == 0xF7) std::memcpy(r->bytes + 12, "\x00\x01\x00\x00", 4);  // kind 256
    const auto folded = ReadEveryFieldFolded(id, std::make_index_sequence<kFieldNumbers>());
    for (size_t n = 0; n < kFieldNumbers; ++n) {
      SCOPED_TRACE(n);
      const auto field = static_cast<ObjectField>(n);
      EXPECT_EQ(folded[n], ReadByTheTable(*r, static_cast<int32_t>(n)));
      EXPECT_EQ(GetObjectField(id, field), folded[n]);
      EXPECT_EQ(GetRecordField(r, field), folded[n]);
    }
  }
  // Bad ids read all zeros, through the folded readers too.
  for (ObjectId bad : {ObjectId{0}, GetObjectTableCapacity(), GetObjectTableCapacity() + 7}) {
    SCOPED_TRACE(bad);
    GetObjectRecord(bad)->bytes[16] = 0xFF;  // scribbled into the dummy
    const auto folded = ReadEveryFieldFolded(bad, std::make_index_sequence<kFieldNumbers>());
    for (int32_t v : folded) EXPECT_EQ(v, 0);
    EXPECT_TRUE(IsDummyObjectRecord(ReadableRecord(bad)));
  }
}

// Each field written with its number known when compiling, as the file
// reader writes the images it fills.
template <size_t... N>
void WriteEveryFieldFolded(ObjectRecord* images, int32_t value, std::index_sequence<N...>) {
  (SetRecordImageField(&images[N], static_cast<ObjectField>(N), value), ...);
}

TEST(ObjectFields, ImageWritesOfEveryFieldMatchTheTableWrites) {
  ResetStoreWithRoot();
  // Values that show truncation and both signs at every width.
  for (int32_t value : {0x7A6B5C4D, -2, 0x00008001}) {
    SCOPED_TRACE(value);
    ObjectRecord pattern;
    for (int i = 0; i < kObjectRecordSize; ++i) pattern.bytes[i] = static_cast<uint8_t>(0x5A + 7 * i);
    std::array<ObjectRecord, kFieldNumbers> folded;
    folded.fill(pattern);
    WriteEveryFieldFolded(folded.data(), value, std::make_index_sequence<kFieldNumbers>());
    for (size_t n = 0; n < kFieldNumbers; ++n) {
      SCOPED_TRACE(n);
      const auto field = static_cast<ObjectField>(n);
      ObjectRecord byTable = pattern, byImage = pattern;
      SetRecordField(&byTable, field, value);
      SetRecordImageField(&byImage, field, value);
      EXPECT_EQ(std::memcmp(byImage.bytes, byTable.bytes, kObjectRecordSize), 0);
      EXPECT_EQ(std::memcmp(folded[n].bytes, byTable.bytes, kObjectRecordSize), 0);
    }
  }
}

TEST(ObjectFields, TheKindFilterKeepsExactlyTheSevenKinds) {
  // The filter is a bit test; every small value and every single bit must
  // agree with the list of kinds.
  auto listed = [](uint32_t v) {
    return v == 1 || v == 2 || v == 4 || v == 8 || v == 16 || v == 32 || v == 256;
  };
  for (uint32_t v = 0; v < 4096; ++v) ASSERT_EQ(detail::IsValidKindValue(v), listed(v)) << v;
  for (int bit = 0; bit < 32; ++bit) {
    const uint32_t v = 1u << bit;
    ASSERT_EQ(detail::IsValidKindValue(v), listed(v)) << v;
    ASSERT_FALSE(detail::IsValidKindValue(v | 0x80000000u)) << v;  // two bits, or bit 31
  }
}

TEST(ObjectFields, RecordsKeepTheirValuesAsTheTableGrowsAndIsMadeAnew) {
  ResetStoreWithRoot();
  // Three chunks' worth of ids: the table grows twice under the writes.
  std::vector<ObjectId> ids;
  for (int i = 0; i < 3 * static_cast<int>(kObjectTableChunk); ++i) {
    ObjectId id = NewObjectId();
    ASSERT_NE(id, 0u);
    SetObjectField(id, ObjectField::UserData, static_cast<int32_t>(id * 7 + 1));
    ids.push_back(id);
  }
  ASSERT_GE(GetObjectTableCapacity(), 3 * kObjectTableChunk);
  for (ObjectId id : ids) {
    ASSERT_EQ(GetObjectField(id, ObjectField::UserData), static_cast<int32_t>(id * 7 + 1)) << id;
    ASSERT_EQ(ReadableRecord(id), GetObjectRecord(id));
  }
  // A partial last chunk that grows in place of a new one.
  ASSERT_EQ(object_table_create(kObjectTableChunk + 10), 1);
  SetObjectField(kObjectTableChunk + 9, ObjectField::UserData, 99);
  EXPECT_EQ(GetObjectField(kObjectTableChunk + 10, ObjectField::UserData), 0) << "beyond";
  ASSERT_EQ(GrowObjectTable(2 * kObjectTableChunk), 1);
  EXPECT_EQ(GetObjectField(kObjectTableChunk + 9, ObjectField::UserData), 99);
  SetObjectField(2 * kObjectTableChunk - 1, ObjectField::UserData, 5);
  EXPECT_EQ(GetObjectField(2 * kObjectTableChunk - 1, ObjectField::UserData), 5);
  // Made anew smaller: the ids past it read zeros again.
  ASSERT_EQ(object_table_create(kObjectTableChunk), 1);
  EXPECT_EQ(GetObjectField(kObjectTableChunk + 9, ObjectField::UserData), 0);
  DestroyObjectTable();
  EXPECT_EQ(GetObjectField(2, ObjectField::UserData), 0);
  EXPECT_TRUE(IsDummyObjectRecord(GetObjectRecord(2)));
  ResetStoreWithRoot();
}

TEST(ObjectFields, ACursorSteppingAlongIdsFindsTheIndexedRecords) {
  ResetStoreWithRoot();
  // Two chunks and a partial third, so that both chunk edges and the end
  // of the table are stepped over, besides jumps and ids without records.
  ASSERT_EQ(object_table_create(2 * kObjectTableChunk + 10), 1);
  const uint32_t capacity = GetObjectTableCapacity();
  const uint32_t c = kObjectTableChunk;
  const std::pair<ObjectId, ObjectId> steps[] = {
      {1, 2},           {c - 2, c - 1}, {c - 1, c},       {c, c + 1},
      {2 * c - 1, 2 * c}, {capacity - 2, capacity - 1}, {capacity - 1, capacity},
      {capacity, capacity + 1}, {0, 1},  {5, 9},           {9, 5},
      {7, 0},           {0xFFFFFFFFu, 0}, {capacity + 4, capacity + 5}};
  for (const auto& [from, to] : steps) {
    RecordCursor cursor(from);
    EXPECT_EQ(cursor.record, ReadableRecord(from)) << from;
    cursor.Step(to);
    EXPECT_EQ(cursor.record, ReadableRecord(to)) << from << " -> " << to;
    EXPECT_EQ(cursor.id, to);
  }
  // A long run across a chunk edge, one step at a time.
  RecordCursor cursor(c - 20);
  for (ObjectId id = c - 19; id < c + 20; ++id) {
    cursor.Step(id);
    ASSERT_EQ(cursor.record, ReadableRecord(id)) << id;
  }
  ResetStoreWithRoot();
}

}  // namespace
}  // namespace store
