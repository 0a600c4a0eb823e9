/*
 * Checks the object table from the outside: values go in by one route and come out by another, so
 * that single fields, bulk structs and raw record bytes must agree on one layout. The fixture
 * gives its tests a fresh store with a root, while the id and memory tests reset the store
 * themselves, because they count free ids or set how much memory seems to be left. Ids 0 and 1 are
 * never handed out, and ids outside the table read as zeros. The later tests build small trees of
 * pages, nodes, connectors and regions and ask about kind, page, ends, points and user data. The
 * store is shared by all tests, so each has to start from a reset.
 */
#include "store/object_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/kernel/memory_testing.h"
#include "platform/user/message_box.h"
#include "store/geometry.h"
#include "store/memory_blocks.h"
#include "store/object_tree.h"
#include "store/user_data_block.h"
#include "tests/store/store_test_support.h"

namespace store {
namespace {

// Every TEST_F starts from a new root, so ids and flags left by an earlier test cannot leak in.
// tree_ keeps the ids made along with the root, such as the copy buffer.
class ObjectTableTest : public ::testing::Test {
 protected:
  void SetUp() override { tree_ = ResetStoreWithRoot(); }
  StoreTree tree_;
};

// Where each field lives in the 132-byte record image: offset, width and
// whether a 16-bit value is sign-extended. Kind-specific fields start at 88.
struct FieldLayout {
  int field;
  int offset;
  // Bytes taken by the slot: 1, 2 or 4.
  int width;
  // Looked at for two-byte slots only; one byte is always zero-extended and four bytes fill the
  // whole int32_t.
  bool isSigned;
};
constexpr int K = 88;
// Slots from K on overlap on purpose, since different kinds use the same bytes: fields 7, 43, 52
// and 62 all start at K. Field 61 ends the record exactly, 88 + 40 + 4 = 132. Number 41 is absent
// because it has no slot.
const FieldLayout kLayout[] = {
    {0, 0, 4, false},       {1, 4, 4, false},       {2, 8, 4, false},
    {3, 12, 4, false},      {4, 16, 4, false},      {5, 20, 4, false},
    {6, 24, 4, false},      {7, K, 2, true},        {8, 28, 4, false},
    {9, 32, 4, false},      {10, 36, 4, false},     {11, 40, 4, false},
    {12, 44, 2, false},     {13, 46, 2, false},     {14, 48, 4, false},
    {15, 52, 4, false},     {16, 56, 4, false},     {17, 60, 4, false},
    {18, 80, 4, false},     {19, 84, 4, false},     {20, K + 2, 4, false},
    {21, K + 6, 4, false},  {22, K + 2, 4, false},  {23, K + 28, 4, false},
    {24, K + 16, 2, true},  {25, K + 10, 4, false}, {26, K + 10, 4, false},
    {27, K + 10, 4, false}, {28, K + 14, 4, false}, {29, K + 18, 2, true},
    {30, K + 10, 4, false}, {31, K + 14, 2, false}, {32, K + 2, 4, false},
    {33, K + 6, 4, false},  {34, K + 2, 4, false},  {35, K + 6, 4, false},
    {36, 64, 4, false},     {37, 68, 4, false},     {38, 76, 4, false},
    {39, 72, 4, false},     {40, K + 12, 4, false}, {42, K + 3, 1, false},
    {43, K, 1, false},      {44, K + 1, 1, false},  {45, K + 2, 1, false},
    {46, K + 4, 4, false},  {47, K + 8, 2, false},  {48, K + 10, 2, false},
    {49, K + 16, 4, false}, {50, K + 20, 4, false}, {51, K + 24, 4, false},
    {52, K, 4, false},      {53, K + 4, 4, false},  {54, K + 8, 2, false},
    {55, K + 10, 2, false}, {56, K + 12, 4, false}, {57, K + 18, 2, true},
    {58, K + 20, 4, false}, {59, K + 32, 4, false}, {60, K + 36, 4, false},
    {61, K + 40, 4, false}, {62, K, 4, false},      {63, K + 4, 4, false},
    {64, K + 8, 4, false},  {65, K + 12, 4, false}, {66, K + 16, 4, false},
    {67, K + 20, 4, false}, {68, K + 24, 4, false}, {69, K + 28, 4, false},
    {70, K + 32, 4, false}, {71, K + 36, 4, false},
};

// Puts the value together byte by byte, lowest byte first, without the store's own readers, so an
// error in those cannot hide in the expected value too.
int32_t ExpectedRead(const uint8_t* bytes, const FieldLayout& f) {
  const uint8_t* p = bytes + f.offset;
  switch (f.width) {
    case 1:
      return p[0];
    case 2: {
      auto v = static_cast<uint16_t>(p[0] | (p[1] << 8));
      // Both branches widen to int, so the sign survives. With the test's pattern, bytes 88 and 89
      // are 0xD8 and 0xD9, giving 0xD9D8: -9768 when signed, 55768 when not.
      return f.isSigned ? static_cast<int16_t>(v) : v;
    }
    default:
      // The top byte is made unsigned before the shift, as a value of 0x80 or more would not fit a
      // signed int once moved up by 24 bits.
      return static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) |
                                  (static_cast<uint32_t>(p[3]) << 24));
  }
}

// Each field is tested alone on a record refilled for it, because overlapping slots would
// otherwise see what the previous field wrote.
TEST_F(ObjectTableTest, EveryFieldReadsAndWritesItsSlotOfTheRecord) {
  ObjectId id = NewObjectId();
  ASSERT_NE(id, 0u);
  ObjectRecord* r = GetObjectRecord(id);
  for (const FieldLayout& f : kLayout) {
    SCOPED_TRACE(f.field);
    // The pattern puts 0x8F8E8D8C into the kind slot, which is no valid kind and reads as 0
    // instead of the raw bytes.
    if (f.field == 3) continue;  // the kind is filtered, tested below
    // High bytes set, so sign and zero extension show.
    for (int i = 0; i < kObjectRecordSize; ++i) r->bytes[i] = static_cast<uint8_t>(0x80 + i);
    EXPECT_EQ(GetObjectField(id, static_cast<ObjectField>(f.field)), ExpectedRead(r->bytes, f));

    // A write changes exactly the slot's bytes, low bits first.
    std::memset(r->bytes, 0, sizeof r->bytes);
    // Four different bytes, so a swapped or misplaced one shows. A two-byte slot must get D4 C3
    // and a one-byte slot D4; the rest of the value is dropped.
    SetObjectField(id, static_cast<ObjectField>(f.field), static_cast<int32_t>(0xA1B2C3D4u));
    const uint8_t expected[4] = {0xD4, 0xC3, 0xB2, 0xA1};
    for (int i = 0; i < kObjectRecordSize; ++i) {
      bool inSlot = i >= f.offset && i < f.offset + f.width;
      ASSERT_EQ(r->bytes[i], inSlot ? expected[i - f.offset] : 0) << "byte " << i;
    }
  }
}

// Covers the gap at 41, the first number past the last field, a number far beyond it and a
// negative one.
TEST_F(ObjectTableTest, FieldsWithoutSlotReadZeroAndWriteNothing) {
  ObjectId id = NewObjectId();
  ObjectRecord* r = GetObjectRecord(id);
  // A nonzero fill makes a stray read return something other than 0, and a stray write differ from
  // the copy taken next.
  std::memset(r->bytes, 0x5A, sizeof r->bytes);
  ObjectRecord before = *r;
  for (int field : {41, 72, 100, -1}) {
    SCOPED_TRACE(field);
    EXPECT_EQ(GetObjectField(id, static_cast<ObjectField>(field)), 0);
    SetObjectField(id, static_cast<ObjectField>(field), 7);
    EXPECT_EQ(std::memcmp(r->bytes, before.bytes, sizeof before.bytes), 0);
  }
}

// Being a single bit is not enough to be a kind: 64 and 512 read as 0 just as the mixed values 3
// and 5 do.
TEST_F(ObjectTableTest, KindReadsOnlyItsSevenValues) {
  ObjectId id = NewObjectId();
  const struct {
    int32_t stored;
    int32_t read;
  } cases[] = {{1, 1}, {2, 2}, {4, 4}, {8, 8}, {16, 16}, {32, 32}, {256, 256},
               {0, 0}, {3, 0}, {5, 0}, {64, 0}, {512, 0}, {-1, 0}};
  for (const auto& c : cases) {
    SetObjectField(id, ObjectField::Kind, c.stored);
    EXPECT_EQ(GetObjectKind(id), c.read) << c.stored;
  }
}

TEST_F(ObjectTableTest, SharedSlotsReadTheSameBytes) {
  ObjectId page = AddTestPage(tree_);
  SetObjectField(page, ObjectField::HeadWidth, 0x1234);
  EXPECT_EQ(GetObjectField(page, ObjectField::TextsLaidOut), 0x1234);
  // PageNumber is the low half of CRepId, so 0x7FFF0005 reads as 5 there. Writing -3 puts 0xFFFD
  // in that half and leaves the upper 0x7FFF alone, which gives 0x7FFFFFFD.
  SetObjectField(page, ObjectField::CRepId, 0x7FFF0005);
  EXPECT_EQ(GetObjectField(page, ObjectField::PageNumber), 5);
  SetObjectField(page, ObjectField::PageNumber, -3);
  EXPECT_EQ(GetObjectField(page, ObjectField::CRepId), 0x7FFFFFFD);
  SetObjectField(page, ObjectField::Zoom, 150);
  EXPECT_EQ(GetObjectField(page, ObjectField::CRefineId), 150);
}

// Tries each way of writing: by field, through the record pointer, and with the bulk and rectangle
// writers. Code that holds a bad id may therefore write without checking it first.
TEST_F(ObjectTableTest, BadIdsReadZerosAndWritesThroughThemAreNoOps) {
  const ObjectId outside = GetObjectTableCapacity() + 10;
  for (ObjectId bad : {ObjectId{0}, outside}) {
    SCOPED_TRACE(bad);
    SetObjectField(bad, ObjectField::Kind, ObjectKind::Node);
    SetObjectField(bad, ObjectField::Parent, 1);
    SetRecordField(GetObjectRecord(bad), ObjectField::Flags, 0x40);
    NodeData node{NodeState::Port, 0, 0, 0, 0, 0};
    WriteNodeData(bad, &node);
    Rect r{1, 2, 3, 4};
    SetPageWindowRect(bad, &r);
    // Read back through id 0 even when the write went through the id outside the table, since bad
    // ids share one dummy record and a leftover value would show here.
    EXPECT_EQ(GetObjectKind(0), 0);
    EXPECT_FALSE(IsNode(0));
    EXPECT_EQ(GetObjectField(0, ObjectField::Parent), 0);
    EXPECT_EQ(GetObjectField(0, ObjectField::Flags), 0);
  }
  // Even bytes scribbled straight into the dummy do not survive.
  GetObjectRecord(0)->bytes[12] = 4;
  // Byte 12 is the low byte of the kind slot and 4 is a valid kind, so this fails if the dummy is
  // not zeroed again before it is read.
  EXPECT_FALSE(IsNode(0));
  EXPECT_FALSE(IsValidObject(0));
  EXPECT_FALSE(IsValidObject(outside));
}

TEST(ObjectIds, FreshStoreStartsAtTwoAndGrowsBy496) {
  ResetStoreWithRoot();  // takes 2..5 for the root's children
  ResetObjectStore();
  EXPECT_EQ(GetObjectTableCapacity(), 496u);
  EXPECT_FALSE(IsObjectIdFree(0));
  EXPECT_FALSE(IsObjectIdFree(1));
  // 496 records less the reserved ids 0 and 1.
  EXPECT_EQ(CountFreeObjectIds(), 494u);
  EXPECT_EQ(NewObjectId(), 2u);
  for (ObjectId expected = 3; expected < 496; ++expected) ASSERT_EQ(NewObjectId(), expected);
  EXPECT_EQ(CountFreeObjectIds(), 0u);
  // No id is free here, so this call has to grow the table by another 496 and take the first new
  // id. Ids 0 to 496 are then in use, leaving 992 - 497 = 495.
  EXPECT_EQ(NewObjectId(), 496u);
  EXPECT_EQ(GetObjectTableCapacity(), 992u);
  EXPECT_EQ(CountFreeObjectIds(), 495u);
  EXPECT_EQ(NewObjectId(), 497u);
  // Records of the grown table are real records.
  SetObjectField(990, ObjectField::Kind, ObjectKind::Node);
  EXPECT_TRUE(IsNode(990));
}

TEST(ObjectIds, FreedIdsAreFoundAgain) {
  ResetObjectStore();
  for (int i = 0; i < 40; ++i) NewObjectId();  // 2..41
  MarkObjectIdFree(7);
  EXPECT_TRUE(IsObjectIdFree(7));
  // Freeing a reserved id is ignored; otherwise NewObjectId could later hand out 0, the bad id, or
  // 1, the root.
  MarkObjectIdFree(0);
  MarkObjectIdFree(1);
  EXPECT_FALSE(IsObjectIdFree(0));
  EXPECT_FALSE(IsObjectIdFree(1));
  // Fill everything after 41; the search then wraps round to 7.
  while (CountFreeObjectIds() > 1) NewObjectId();
  // The search goes on from where it last stopped and does not restart at the lowest free id. Had
  // it restarted, the loop above would have taken 7 first. One free id is left over on purpose, as
  // running out would grow the table.
  EXPECT_EQ(NewObjectId(), 7u);
  MarkObjectIdUsed(7);
  EXPECT_FALSE(IsObjectIdFree(7));
}

TEST(ObjectIds, NewObjectIdClearsTheRecord) {
  ResetObjectStore();
  ObjectId id = NewObjectId();
  for (int i = 0; i < 40; ++i) NewObjectId();  // the search moves past id's word
  SetObjectField(id, ObjectField::Kind, ObjectKind::Node);
  MarkObjectIdFree(id);
  while (CountFreeObjectIds() > 1) NewObjectId();
  // The same id must come back, or the check after it would look at a record that never held the
  // old kind.
  ASSERT_EQ(NewObjectId(), id);
  EXPECT_EQ(GetObjectKind(id), 0);
}

TEST(ObjectIds, BuildFreeIdBitmapFromAUsedIdMap) {
  ResetObjectStore();
  ASSERT_TRUE(object_table_create(992));
  // Ids 0-20 in the map: even ids used, odd ones free; 0 and 1 stay taken
  // whatever the map says. Everything from 21 on is free.
  std::vector<uint32_t> map(21);
  // A nonzero entry means used. Entry 0 is zero and so claims that id 0 is free, as entry 1 does
  // for id 1; both claims must be overruled.
  for (uint32_t i = 0; i < map.size(); ++i) map[i] = (i % 2 == 0 && i != 0) ? i : 0;
  BuildFreeIdBitmap(map.data(), static_cast<uint32_t>(map.size()));
  EXPECT_FALSE(IsObjectIdFree(0));
  EXPECT_FALSE(IsObjectIdFree(1));
  for (ObjectId id = 2; id < 21; ++id) EXPECT_EQ(IsObjectIdFree(id), id % 2 == 1) << id;
  // Takes the first id past the map, both sides of a 32-bit word edge, one id beyond the initial
  // 496 and the last id of the table.
  for (ObjectId id : {21u, 31u, 32u, 500u, 991u}) EXPECT_TRUE(IsObjectIdFree(id)) << id;
  // The nine are the odd ids 3 to 19; id 1 is odd too but stays taken.
  EXPECT_EQ(CountFreeObjectIds(), 9u + (992u - 21u));
}

TEST_F(ObjectTableTest, GeometryAndRects) {
  // A Rect lists top, left, bottom, right, and one pixel is 8192 fixed units. For {10, 20, 30, 60}
  // the centre is x = (20 + 60) / 2 = 40 and y = (10 + 30) / 2 = 20, with width 40 and height 20.
  // In the last case (-5 + 0) >> 1 is -3, where a division would give -2.
  const struct {
    Rect rect;
    FixedCoord cx, cy, w, h;
  } cases[] = {
      {{10, 20, 30, 60}, 40 * 8192, 20 * 8192, 40 * 8192, 20 * 8192},
      {{-10, -20, 10, 20}, 0, 0, 40 * 8192, 20 * 8192},
      // Odd sums: centre by arithmetic shift (toward minus infinity).
      {{-3, -5, 0, 0}, -3 * 8192, -2 * 8192, 5 * 8192, 3 * 8192},
  };
  for (const auto& c : cases) {
    ObjectGeometry g;
    RectToGeometry(&g, &c.rect);
    EXPECT_EQ(g.centerX, c.cx);
    EXPECT_EQ(g.centerY, c.cy);
    EXPECT_EQ(g.width, c.w);
    EXPECT_EQ(g.height, c.h);
  }
  // Halves truncate; each side rounds to the nearest unit, a half up.
  ObjectGeometry g;
  // The geometry keeps the odd extra unit of the width; it is lost only when the width is halved
  // for the rectangle. The height of 4.5 pixels comes back as 4, because both edges are rounded on
  // their own, so a round trip need not restore the size.
  MakeGeometry(&g, 100 * 8192, 50 * 8192, 10 * 8192 + 1, 4 * 8192 + 8192 / 2);
  EXPECT_EQ(g.width, 10 * 8192 + 1);
  EXPECT_EQ(g.height, 4 * 8192 + 4096);
  Rect r;
  GeometryToRect(&g, &r);
  EXPECT_EQ(r.left, 95);
  EXPECT_EQ(r.right, 105);
  EXPECT_EQ(r.top, 48);     // 50 - 2.25 = 47.75 -> 48
  EXPECT_EQ(r.bottom, 52);  // 52.25 -> 52

  // The helper takes the centre and then the size: 100 - 40 / 2 = 80 is the left edge and 50 - 20
  // / 2 = 40 the top.
  ObjectId node = AddTestNode(AddTestPage(tree_), 100, 50, 40, 20);
  GetObjectGeometryRect(node, &r);
  EXPECT_EQ(r.top, 40);
  EXPECT_EQ(r.left, 80);
  EXPECT_EQ(r.bottom, 60);
  EXPECT_EQ(r.right, 120);
}

TEST_F(ObjectTableTest, BulkAccessorsMatchTheFields) {
  ObjectId c = AddTestConnector(AddTestPage(tree_));
  // No member is zero, so one that the writer or the reader skipped would differ from the zeroed
  // struct that is filled below.
  ConnectorData d{3, 4, 0x81, 2, -77, 12, 16, 100, 101, 102, 103, 0x20001};
  WriteConnectorData(c, &d);
  EXPECT_EQ(GetObjectField(c, ObjectField::HeadAtDestination), 3);
  EXPECT_EQ(GetObjectField(c, ObjectField::HeadAtSource), 4);
  EXPECT_EQ(GetObjectField(c, ObjectField::ConnectorFlags), 0x81);
  EXPECT_EQ(GetObjectField(c, ObjectField::Orientation), 2);
  EXPECT_EQ(GetObjectField(c, ObjectField::Curvature), -77);
  EXPECT_EQ(GetObjectField(c, ObjectField::HeadLength), 16);
  EXPECT_EQ(GetObjectField(c, ObjectField::DestinationEnd), 103);
  EXPECT_EQ(GetObjectField(c, ObjectField::ConnectorPoints), 0x20001);
  // This field lies over the first four connector bytes 03 04 81 02, read lowest first. It means
  // something only on a page, so the kind has to be checked before it is used.
  EXPECT_EQ(GetObjectField(c, ObjectField::ParentCoarseNode), 0x02810403);
  ConnectorData back{};
  ReadConnectorData(c, &back);
  EXPECT_EQ(std::memcmp(&back, &d, sizeof d), 0);

  VisualAttributes v{{1, 2, 3, 4}, ShapeCode::Ellipse, 8, 1, 0x4000, 0x0A0B0C08};
  WriteObjectVisuals(c, &v);
  ObjectAppearance a{};
  ReadObjectAppearance(c, &a);
  // Height comes before width in the geometry, so the initialiser {1, 2, 3, 4} gives height 3 and
  // width 4.
  EXPECT_EQ(a.visuals.geometry.height, 3);
  EXPECT_EQ(a.visuals.geometry.width, 4);
  EXPECT_EQ(GetObjectField(c, ObjectField::Height), 3);
  EXPECT_EQ(a.visuals.color, 0x0A0B0C08u);
  EXPECT_EQ(a.visuals.fill, 8);

  ObjectId page = AddTestPage(tree_);
  PageData p{7, 8, 1, 2, 150, 10000, -1, 0x00050006, {0, 0, 0, 0}, 1000, 2000, 9};
  p.windowRect = Rect{32767, 32767, 32767, 32767};
  WritePageData(page, &p);
  EXPECT_EQ(GetObjectField(page, ObjectField::PageNumber), 10000);
  EXPECT_EQ(GetObjectField(page, ObjectField::Window), -1);
  EXPECT_EQ(GetObjectField(page, ObjectField::MasterPage), 9);
  Rect wr;
  GetPageWindowRect(page, &wr);
  EXPECT_EQ(wr.top, 32767);
  // 32767 is 0x7FFF, stored low byte first. All four sides are equal, so the check does not depend
  // on which side lies at this offset.
  EXPECT_EQ(GetObjectRecord(page)->bytes[K + 24], 0xFF);
  EXPECT_EQ(GetObjectRecord(page)->bytes[K + 25], 0x7F);
}

TEST_F(ObjectTableTest, KindAndStateQueries) {
  ObjectId page = AddTestPage(tree_);
  ObjectId node = AddTestNode(page, 0, 0, 10, 10);
  ObjectId connector = AddTestConnector(page);
  // An object that is not a node answers 6 here, not 0, so a caller cannot take 0 as the sign of a
  // wrong kind.
  EXPECT_EQ(GetNodeState(connector), 6);
  EXPECT_EQ(GetNodeTypeNameId(node), 15);
  SetObjectField(node, ObjectField::NodeState, NodeState::Port);
  SetObjectField(node, ObjectField::RepId, 42);
  SetObjectField(node, ObjectField::Owned, 43);
  EXPECT_TRUE(IsPortNode(node));
  EXPECT_EQ(GetNodeTypeNameId(node), 29);
  EXPECT_EQ(GetPortNodeRepId(node), 42u);
  EXPECT_EQ(GetPortNodeOwnedId(node), 43u);
  // The port readers look at the object first and give 0 for a connector, whose bytes at those
  // offsets hold other data.
  EXPECT_EQ(GetPortNodeRepId(connector), 0u);
  SetObjectField(node, ObjectField::NodeState, NodeState::Coarse);
  EXPECT_EQ(GetNodeTypeNameId(node), 27);
  SetObjectField(node, ObjectField::NodeState, NodeState::Attached);
  EXPECT_EQ(GetNodeTypeNameId(node), 28);

  // Starts at a value the function never gives, so the check shows that the output was really
  // written.
  int16_t net = -5;
  EXPECT_EQ(GetNetNodeType(node, &net), 1);
  EXPECT_EQ(net, 1);
  SetObjectField(node, ObjectField::Shape, ShapeCode::Wedge);
  SetObjectField(node, ObjectField::WedgeStart, 30);
  SetObjectField(node, ObjectField::WedgeEnd, 120);
  GetNetNodeType(node, &net);
  EXPECT_EQ(net, 0);
  // The return value tells whether the object is a node, but the output is set even on failure: it
  // was 0 after the wedge and is 1 again here.
  EXPECT_EQ(GetNetNodeType(connector, &net), 0);
  EXPECT_EQ(net, 1);
  int32_t a = -1, b = -1;
  EXPECT_EQ(GetNodeShapeParameters(node, &a, &b), 1);
  EXPECT_EQ(a, 30);
  EXPECT_EQ(b, 120);
  EXPECT_EQ(GetNodeShapeParameters(connector, &a, &b), 0);
  // A failed call clears the output instead of leaving the 30 from the call before.
  EXPECT_EQ(a, 0);

  EXPECT_EQ(GetPageOfObject(node), page);
  EXPECT_EQ(GetPageOfObject(page), page);
  ObjectId region = AddTestRegion(node);
  ObjectId inner = AddTestRegion(region);
  // The region lies inside another region, so the search has to climb more than one level to reach
  // the page.
  EXPECT_EQ(GetPageOfObject(inner), page);

  SetObjectField(connector, ObjectField::SourceEnd, static_cast<int32_t>(inner));
  SetObjectField(connector, ObjectField::DestinationEnd, static_cast<int32_t>(node));
  ObjectId s = 0, d = 0;
  EXPECT_EQ(GetConnectorEnds(connector, &s, &d), 1);
  // The source end was set to the inner region, yet the node around it is reported: ends are
  // resolved up to the node, while the field itself keeps the region.
  EXPECT_EQ(s, node);
  EXPECT_EQ(d, node);
  EXPECT_EQ(GetConnectorEnds(node, &s, &d), 0);

  ObjectId subpage = AddTestPage(tree_);
  SetObjectField(subpage, ObjectField::ParentCoarseNode, static_cast<int32_t>(node));
  EXPECT_EQ(FindPageParentNode(subpage), node);
  EXPECT_EQ(FindPageParentNode(page), 0u);
}

// Id 1 marks an empty slot. The list is read up to the first one, so in {5, 6, 1, 7} the 7 is not
// reported and the count is 2.
TEST_F(ObjectTableTest, RecentObjectsStopAtTheFirstEmptySlot) {
  ObjectId head = GetNodeHeader(AddTestPage(tree_));
  const struct {
    ObjectId slots[4];
    std::vector<ObjectId> expected;
  } cases[] = {
      {{1, 5, 6, 7}, {}},
      {{5, 6, 1, 7}, {5, 6}},
      {{5, 6, 7, 8}, {5, 6, 7, 8}},
  };
  for (const auto& c : cases) {
    for (int i = 0; i < 4; ++i)
      SetObjectField(head, static_cast<ObjectField>(62 + i), static_cast<int32_t>(c.slots[i]));
    // out[0] receives the count and the ids follow, so a caller needs room for five entries to
    // take all four slots.
    ObjectId out[5] = {99, 99, 99, 99, 99};
    GetRecentObjects(head, out);
    ASSERT_EQ(out[0], c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_EQ(out[1 + i], c.expected[i]);
  }
}

TEST_F(ObjectTableTest, PointLists) {
  ObjectId page = AddTestPage(tree_);
  ObjectId node = AddTestNode(page, 0, 0, 10, 10);
  ObjectId connector = AddTestConnector(page);
  // The shape decides whether a node can own points. The refusal matters because the point list's
  // bytes may serve another purpose for other shapes.
  EXPECT_EQ(SetPointListHandle(node, 0x30000), 0);  // a box has no point list
  EXPECT_EQ(GetPointListHandle(node), 0u);

  DataHandle h = AllocDataBlock(3 * sizeof(RoutePoint));
  auto* pts = static_cast<RoutePoint*>(LockDataBlock(h));
  pts[0] = {1, 2};
  pts[1] = {3, 4};
  pts[2] = {5, 6};
  UnlockDataBlock(h);
  EXPECT_EQ(SetPointListHandle(connector, h), 1);
  EXPECT_EQ(GetObjectField(connector, ObjectField::ConnectorPoints), static_cast<int32_t>(h));
  RoutePoint out[61];
  int16_t count = -1;
  EXPECT_EQ(GetObjectPoints(connector, &count, out), 1);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(out[2].y, 6);
  EXPECT_EQ(GetObjectPointsChecked(0, &count, out), 0);
  // A node without points is no error: the call succeeds with a count of 0, unlike the checked
  // call on id 0, which fails.
  EXPECT_EQ(GetObjectPoints(node, &count, out), 1);
  EXPECT_EQ(count, 0);

  SetObjectField(node, ObjectField::Shape, ShapeCode::Polyline);
  // The same node accepts the handle now that its shape is a polyline, so the shape must be set
  // before the points.
  EXPECT_EQ(SetPointListHandle(node, h), 1);
  EXPECT_EQ(GetObjectField(node, ObjectField::PointList), static_cast<int32_t>(h));
  SetObjectField(node, ObjectField::PointList, 0);
  FreeDataBlock(h);
}

TEST_F(ObjectTableTest, ValidityAndTheCopyBuffer) {
  ObjectId page = AddTestPage(tree_);
  ObjectId node = AddTestNode(page, 0, 0, 10, 10);
  EXPECT_TRUE(IsValidObject(1));
  EXPECT_TRUE(IsValidObject(node));
  // Having an id is not enough to be valid; the object must also hang in the tree.
  ObjectId loose = NewObjectId();
  EXPECT_FALSE(IsValidObject(loose));  // no parent

  EXPECT_TRUE(IsCopyBufferObject(tree_.copyBuffer));
  EXPECT_FALSE(IsCopyBufferObject(node));
  ObjectId copied = CreateChildObject(tree_.copyBuffer, kInsertLast);
  SetObjectField(copied, ObjectField::Kind, ObjectKind::Node);
  EXPECT_TRUE(IsCopyBufferObject(copied));
  // Membership is inherited through the parents: a region in a copied node counts, while one in a
  // node on a page does not.
  ObjectId region = AddTestRegion(copied);
  EXPECT_TRUE(IsCopyBufferObject(region));
  EXPECT_FALSE(IsCopyBufferObject(AddTestRegion(node)));
}

// One field holds either a plain value or a block handle, and the USERDATA flag tells which. Each
// set of functions refuses an object that is in the other state.
TEST_F(ObjectTableTest, UserDataBlockAndPlainValue) {
  ObjectId node = AddTestNode(AddTestPage(tree_), 0, 0, 10, 10);
  int32_t value = 0;
  EXPECT_EQ(SetObjectUserValue(node, 1234), 1);
  EXPECT_EQ(GetObjectUserValue(node, &value), 1);
  EXPECT_EQ(value, 1234);
  EXPECT_EQ(GetUserDataBlock(node), 0u);  // no USERDATA: the value is no block
  EXPECT_EQ(LockUserDataBlock(node), nullptr);
  EXPECT_EQ(ResizeUserDataBlock(node, 10), 0);

  DataHandle h = CreateUserDataBlock(node, 100);
  ASSERT_NE(h, 0u);
  EXPECT_NE(GetObjectField(node, ObjectField::Flags) & ObjectFlag::USERDATA, 0);
  EXPECT_EQ(GetUserDataBlock(node), h);
  EXPECT_EQ(GetUserDataSize(node), 100u);
  // While a block is attached a plain value is refused, as storing it would overwrite the only
  // handle the node has to its block. The field is compared with h below to show that it was left
  // alone.
  EXPECT_EQ(SetObjectUserValue(node, 5), 0);
  EXPECT_EQ(GetObjectUserValue(node, &value), 0);
  EXPECT_EQ(GetObjectField(node, ObjectField::UserData), static_cast<int32_t>(h));

  // Growing past a block handle's limit stores the new global handle.
  ASSERT_EQ(ResizeUserDataBlock(node, 70000), 1);
  // The handle is fetched again because resizing may replace it; one kept from before the resize
  // must not be used afterwards.
  DataHandle g = GetUserDataBlock(node);
  EXPECT_LE(g, 0xFFFFu);
  EXPECT_EQ(GetUserDataSize(node), 70000u);
  EXPECT_NE(LockUserDataBlock(node), nullptr);
  EXPECT_EQ(UnlockUserDataBlock(node), 1);

  EXPECT_EQ(FreeUserDataBlock(node), 1);
  EXPECT_EQ(GetObjectField(node, ObjectField::Flags) & ObjectFlag::USERDATA, 0);
  // Flag and field are cleared together, so the old handle cannot be taken for a plain value, and
  // a second free finds nothing to do.
  EXPECT_EQ(GetObjectField(node, ObjectField::UserData), 0);
  EXPECT_EQ(FreeUserDataBlock(node), 0);
  // A kindless object has no block even with the flag.
  ObjectId head = GetFirstChild(AddTestPage(tree_));
  SetObjectFlags(head, ObjectFlag::USERDATA, 1);
  // Any nonzero value would do here; the handle is never followed, since the missing kind already
  // rules a block out.
  SetObjectField(head, ObjectField::UserData, static_cast<int32_t>(h));
  EXPECT_EQ(GetUserDataBlock(head), 0u);
}

}  // namespace
}  // namespace store

namespace store {
namespace {

TEST(ObjectTableMemory, LowFreeMemoryWarnsAndGoesOn) {
  MessageBoxRecorder boxes;
  ResetStoreWithRoot();
  win::testing::SetFreeSpace(200 * 1024);  // above the 168 KB asked for
  ResetObjectStore();
  EXPECT_EQ(boxes.count(), 0);
  boxes.Expect(1025);
  win::testing::SetFreeSpace(100 * 1024);
  ResetObjectStore();
  EXPECT_EQ(boxes.count(), 1);
  EXPECT_EQ(GetObjectTableCapacity(), 496u);  // the table was made all the same
  // A fresh table has 494 free ids, so 500 requests force exactly one growth and with it one more
  // warning.
  for (int i = 0; i < 500; ++i) NewObjectId();  // growing warns again
  EXPECT_EQ(boxes.count(), 2);
  EXPECT_EQ(GetObjectTableCapacity(), 992u);
  win::testing::ResetMemoryTesting();
}

// An uncleared table keeps the records whose bits are set below the count
// and clears all others: the gaps in a word, the rest of the last word, and
// everything past the count, across chunk boundaries.
TEST(ObjectTableMemory, AnUnclearedTableClearsExactlyTheRecordsNotKept) {
  ResetStoreWithRoot();
  // New memory comes filled with 0xCC, so a record that was left alone can be told from one that
  // was cleared.
  win::testing::SetUnclearedGlobalFill(0xCC);
  const uint32_t capacity = 3 * kObjectTableChunk;
  ASSERT_EQ(CreateUnclearedObjectTable(capacity), 1);
  win::testing::ResetMemoryTesting();
  ASSERT_EQ(GetObjectTableCapacity(), capacity);
  const uint32_t count = kObjectTableChunk + 70;  // ends inside a word of the second chunk
  // Rounds up to whole 64-bit words, so that the ids at the end of the count have a word even when
  // they do not fill it.
  std::vector<uint64_t> kept((count + 63) / 64, ~uint64_t{0});
  kept[0] = 0xFFFF'0000'FFFF'FFFEull;        // id 0 and ids 32-47 are gaps
  kept[kObjectTableChunk / 64] = 0x5555'5555'5555'5555ull;  // every other id over a chunk edge
  kept.back() = ~uint64_t{0};              // bits past the count are not looked at
  ClearObjectRecordsExcept(kept.data(), count);
  for (uint32_t id = 0; id < capacity; ++id) {
    // The count is tested first because kept has no words for ids far past it, and indexing there
    // would run off the vector.
    const bool isKept = id < count && ((kept[id / 64] >> (id % 64)) & 1u);
    const uint8_t want = isKept ? 0xCC : 0;
    const uint8_t* bytes = GetObjectRecord(id)->bytes;
    for (int i = 0; i < kObjectRecordSize; ++i) ASSERT_EQ(bytes[i], want) << id << " " << i;
  }
  // The low-memory warning waits for an answer with the new table made:
  // whatever runs meanwhile must find its records cleared.
  MessageBoxRecorder boxes;
  // Becomes true only if the box is shown and each record is zero at that moment, so a warning
  // that never came fails the test too.
  bool clearedWhileShown = false;
  win::AnswerMessageBoxIf(
      [&](const win::MessageBoxRecord&) {
        clearedWhileShown = GetObjectTableCapacity() == capacity;
        // The flag is also the loop condition, so the scan stops at the first record that is not
        // zero and leaves it false.
        for (ObjectId id = 0; id < capacity && clearedWhileShown; ++id)
          clearedWhileShown = std::memcmp(GetObjectRecord(id), &detail::kZeroRecord, kObjectRecordSize) == 0;
        return true;
      },
      win::IDOK);
  win::testing::SetFreeSpace(100 * 1024);
  win::testing::SetUnclearedGlobalFill(0xCC);
  // Nothing here calls ClearObjectRecordsExcept, so when the warning is due the creation itself
  // has to clear the records before the box opens. In the first half no box was due, and the fill
  // was still there to be kept.
  ASSERT_EQ(CreateUnclearedObjectTable(capacity), 1);
  win::testing::ResetMemoryTesting();
  EXPECT_EQ(boxes.count(), 1);
  EXPECT_TRUE(clearedWhileShown);
  ResetStoreWithRoot();
}

}  // namespace
}  // namespace store
