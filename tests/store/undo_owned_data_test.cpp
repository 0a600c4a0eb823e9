// Every kind of owned block a record refers to is duplicated into a
// snapshot, comes back on Undo, returns on Redo, and leaves nothing behind.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "store/memory_blocks.h"
#include "store/pictures.h"
#include "tests/store/undo_test_support.h"

namespace store {
namespace {

using testing::CountLiveHandles;
using testing::ResetStore;

struct OwnedCase {
  const char* name;
  int32_t kind;
  uint16_t shape;
  uint32_t flags;
  ObjectField field;
  uint32_t size;  // bytes of the owned block
};

// Fills a block with a recognisable pattern; polygons keep their size word.
void Fill(DataHandle h, const OwnedCase& c, uint8_t seed) {
  auto* p = static_cast<uint8_t*>(LockDataBlock(h));
  for (uint32_t i = 0; i < c.size; ++i) p[i] = static_cast<uint8_t>(seed + i);
  if (c.field == ObjectField::OutlinePoints) {
    p[0] = static_cast<uint8_t>(c.size & 0xFF);
    p[1] = static_cast<uint8_t>(c.size >> 8);
  }
  if (c.field == ObjectField::Picture) std::memset(p + kPictureMetafileOffset, 0, 2);
  UnlockDataBlock(h);
}

// The pattern the block of the object's field holds: its seed, or -1.
int SeedOf(ObjectId id, const OwnedCase& c) {
  DataHandle h = static_cast<DataHandle>(GetObjectField(id, c.field));
  if (h == 0 || GetDataBlockSize(h) != c.size) return -1;
  auto* p = static_cast<const uint8_t*>(LockDataBlock(h));
  int seed = (p[c.size - 1] - static_cast<int>((c.size - 1) % 256) + 256) % 256;
  UnlockDataBlock(h);
  return seed;
}

class UndoOwnedDataTest : public ::testing::TestWithParam<OwnedCase> {
 protected:
  void TearDown() override { ConfigureUndo(0, 0); }
};

TEST_P(UndoOwnedDataTest, OwnedBlocksChangedInPlaceComeBackAndGoAgain) {
  const OwnedCase& c = GetParam();
  ResetStore(4, 1);
  ObjectId id = NewObjectId();
  SetObjectField(id, ObjectField::Parent, 1);
  SetObjectField(id, ObjectField::Kind, c.kind);
  SetObjectField(id, ObjectField::Shape, c.shape);
  SetObjectField(id, ObjectField::Flags, static_cast<int32_t>(c.flags));
  DataHandle block = c.field == ObjectField::UserData ? AllocDataBlock(c.size)
                                                      : AllocHandle(c.size);
  Fill(block, c, 10);
  SetObjectField(id, c.field, static_cast<int32_t>(block));
  int before = CountLiveHandles();

  OpenUndoStep(0);
  // Taken for editing: the snapshot duplicates the block first.
  DataHandle edited = static_cast<DataHandle>(GetObjectFieldForEdit(id, c.field, 1));
  ASSERT_EQ(edited, block);
  Fill(edited, c, 50);
  CloseUndoStep();
  // The entry, the snapshot and the copy (counted when it is a block handle;
  // a copy of more than 20,000 bytes is a global block).
  EXPECT_EQ(CountLiveHandles(), before + 2 + (c.size <= kMaxSmallDataSize ? 1 : 0));

  Undo();
  EXPECT_EQ(SeedOf(id, c), 10);
  Redo();
  EXPECT_EQ(SeedOf(id, c), 50);
  Undo();
  EXPECT_EQ(SeedOf(id, c), 10);
  ClearUndoHistory();
  EXPECT_EQ(CountLiveHandles(), before);
  EXPECT_EQ(SeedOf(id, c), 10);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UndoOwnedDataTest,
    ::testing::Values(
        OwnedCase{"AttributeList", ObjectKind::Node, ShapeCode::Box, ObjectFlag::USERDATA,
                  ObjectField::UserData, 40},
        OwnedCase{"LargeAttributeList", ObjectKind::Node, ShapeCode::Box,
                  ObjectFlag::USERDATA, ObjectField::UserData, 25000},
        OwnedCase{"PageName", ObjectKind::Page, 0, 0, ObjectField::PageName, 12},
        OwnedCase{"PolygonOutline", ObjectKind::Node, ShapeCode::Polygon, 0,
                  ObjectField::OutlinePoints, 22},
        OwnedCase{"PolylinePoints", ObjectKind::Region, ShapeCode::Polyline, 0,
                  ObjectField::PointList, 24},
        OwnedCase{"Picture", ObjectKind::Node, ShapeCode::Picture, 0, ObjectField::Picture,
                  kPictureRecordSize},
        OwnedCase{"ConnectorRoute", ObjectKind::Connector, ShapeCode::CurvedSideConnector, 0,
                  ObjectField::ConnectorPoints, 24}),
    [](const ::testing::TestParamInfo<OwnedCase>& info) { return info.param.name; });

// Shapes decide what a slot holds: a wedge's angles share the slot of a
// polygon's point list and must not be taken for a handle.
TEST(UndoOwnedData, SlotsThatHoldNoHandleAreLeftAlone) {
  ResetStore(4, 0);
  ObjectId id = NewObjectId();
  SetObjectField(id, ObjectField::Parent, 1);
  SetObjectField(id, ObjectField::Kind, ObjectKind::Node);
  SetObjectField(id, ObjectField::Shape, ShapeCode::Wedge);
  DataHandle unrelated = AllocHandle(8);  // a live handle whose value the angle has
  SetObjectField(id, ObjectField::WedgeStart, static_cast<int32_t>(unrelated));
  int before = CountLiveHandles();
  OpenUndoStep(0);
  SetObjectField(id, ObjectField::WedgeEnd, 90);
  CloseUndoStep();
  EXPECT_EQ(CountLiveHandles(), before + 2);  // no copy was made
  Undo();
  EXPECT_EQ(CountLiveHandles(), before);
  EXPECT_NE(GetBlockDescriptor(unrelated), nullptr);  // and nothing freed
  ConfigureUndo(0, 0);
}

}  // namespace
}  // namespace store
