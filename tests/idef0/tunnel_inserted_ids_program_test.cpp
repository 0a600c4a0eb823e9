// Objects that enter the model from a page file: the id map the read hands
// over, kept until the import has finished, and the inserted page's
// network, label and squiggle items rewritten to the new objects.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "idef0/arrow_labels.h"
#include "idef0/arrow_network.h"
#include "idef0/arrow_network_item.h"
#include "idef0/inserted_ids.h"
#include "idef0/ports.h"
#include "method/method_codes.h"
#include "method/method_utilities.h"
#include "method/node_labels.h"
#include "platform/commdlg/file_dialog.h"
#include "platform/kernel/file_paths.h"
#include "shell/command_router.h"
#include "shell/method_services.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"
#include "store/memory_blocks.h"
#include "tests/method/object_hooks_test_fixture.h"
#include "tests/shell/startup_test_support.h"

namespace {

using store::FixedCoord;
using store::ObjectId;
using store::RoutePoint;

constexpr FixedCoord kPoint = 32768;
constexpr uint16_t kCommandImport = 109;

store::DataHandle IdTable(const std::vector<uint32_t>& ids) {
  const store::DataHandle h = store::AllocDataHandle(static_cast<uint32_t>(ids.size() * 4 + 4));
  auto* p = static_cast<uint32_t*>(store::LockDataHandle(h));
  for (size_t i = 0; i < ids.size(); ++i) p[i] = ids[i];
  store::UnlockDataHandle(h);
  return h;
}

class InsertedIdsTest : public method::testing::EventHooksTest {
 protected:
  void TearDown() override {
    idef0::ReleaseIdMap();
    idef0::ReleaseNetworkBlob();
    EventHooksTest::TearDown();
  }
  ObjectId Port(ObjectId box, int x, int y) {
    return Part(box, static_cast<int16_t>(4 * x), static_cast<int16_t>(4 * y), method::kRegionPort);
  }
  ObjectId RoutedArrow(ObjectId from, ObjectId to, std::vector<std::pair<int, int>> route) {
    const ObjectId arrow = Arrow(from, to);
    api::SetConnectorClipped(arrow, 0);
    api::SetConnectorLocked(arrow, 0);
    std::vector<RoutePoint> points;
    for (auto [x, y] : route) points.push_back({x * kPoint, y * kPoint});
    api::SetConnectorPoints(arrow, static_cast<int16_t>(points.size()), points.data());
    return arrow;
  }
  static idef0::NetworkRecord Network(ObjectId root) {
    uint32_t size = 0;
    idef0::NetworkRecord record;
    if (!store::GetAttributeItemSize(root, idef0::kItemArrowNetwork, &size)) return record;
    std::vector<uint8_t> bytes(size);
    store::GetAttributeItem(root, idef0::kItemArrowNetwork, bytes.data(), size);
    EXPECT_TRUE(idef0::ReadNetworkRecord(bytes.data(), bytes.size(), &record));
    return record;
  }
  static int LabelledSegment(const idef0::NetworkRecord& record) {
    for (size_t i = 0; i < record.segments.size(); ++i)
      if (record.segments[i].label) return static_cast<int>(i);
    return -1;
  }
};

// The map answers by old id, the first entry of an id winning; ids it does
// not hold, and every id once released, give 0; a second map kept frees
// the first.
TEST_F(InsertedIdsTest, TheMapTranslatesUntilReleased) {
  const store::DataHandle oldIds = IdTable({7, 9, 7, 30}), newIds = IdTable({107, 109, 207, 130});
  ASSERT_EQ(idef0::KeepIdMap(oldIds, newIds, 4), 0) << "the map's now";
  struct Case {
    ObjectId old, expected;
  } cases[] = {{7, 107}, {9, 109}, {30, 130}, {8, 0}, {0, 0}};
  for (const Case& c : cases) EXPECT_EQ(idef0::MapInsertedObjectId(c.old), c.expected) << c.old;

  // A count past the arrays reads only what they hold.
  const store::DataHandle moreOld = IdTable({5}), moreNew = IdTable({55});
  ASSERT_EQ(idef0::KeepIdMap(moreOld, moreNew, 1000), 0);
  EXPECT_EQ(store::GetDataHandleSize(oldIds), 0u) << "the first map was freed";
  EXPECT_EQ(idef0::MapInsertedObjectId(7), 0u);
  EXPECT_EQ(idef0::MapInsertedObjectId(5), 55u);
  idef0::ReleaseIdMap();
  EXPECT_EQ(idef0::MapInsertedObjectId(5), 0u);
  idef0::ReleaseIdMap();  // nothing kept: nothing happens
}

// On an IDEF1X page the relationship lines of the entities' attribute
// lists, the labels named by category symbols and relationship lines, and
// the markers' items are translated, an id the map lacks becoming 0. The
// page refines one of its own boxes, as a damaged file can have it: it is
// still rewritten once, so a chain of ids in the map (X to Y, Y to Z)
// moves each id one step.
TEST_F(InsertedIdsTest, AnIdef1xPageIsRewrittenOnceThroughTheMap) {
  ASSERT_EQ(method::PageTypeFromLabel("IDEF1X"), method::kPageIdef1x);
  method::SetPageNodeLabel(page, "IDEF1X");
  const ObjectId entity = CodedBox(page, 200, 200, method::kCodeEntityBox);
  const ObjectId category = CodedBox(page, 400, 200, method::kCodeCategorySymbol);
  const ObjectId marker = CodedBox(page, 600, 200, method::kCodeRelationshipMarker);
  const ObjectId line = Arrow(Port(entity, 60, 50), Port(category, 100, 50));
  idef0::SetArrowRelationshipCode(line, 100);
  const ObjectId looped = CodedBox(page, 800, 200, method::kCodeActivityBox);
  api::SetObjectRefineId(looped, page);
  api::SetPageParentNode(page, looped);

  // Two attribute entries: line ids 501 and 502 in their fourth field.
  const uint32_t attributes[8] = {1, 0, 0, 501, 2, 0, 0, 502};
  store::SetAttributeItem(entity, 63512, attributes, sizeof attributes);
  const uint32_t x = 601, unmapped = 999;
  store::SetAttributeItem(category, 63517, &x, 4);
  store::SetAttributeItem(line, 63517, &unmapped, 4);
  store::SetAttributeItem(marker, 63516, &x, 4);
  ASSERT_EQ(idef0::KeepIdMap(IdTable({501, 502, 601, 602}), IdTable({502, 503, 602, 603}), 4), 0);
  idef0::RemapInsertedPage(page);

  uint32_t read[8] = {};
  store::GetAttributeItem(entity, 63512, read, sizeof read);
  EXPECT_EQ(read[3], 502u);
  EXPECT_EQ(read[7], 503u);
  EXPECT_EQ(read[0], 1u) << "other fields stay";
  struct Case {
    ObjectId object;
    store::AttributeTag tag;
    uint32_t expected;
  } cases[] = {{category, 63517, 602}, {marker, 63516, 602}, {line, 63517, 0}};
  for (const Case& c : cases) {
    uint32_t value = 1;
    store::GetAttributeItem(c.object, c.tag, &value, 4);
    EXPECT_EQ(value, c.expected) << c.object;
  }
  EXPECT_EQ(idef0::RemapIdItem(looped, 63517), 0) << "no such item";
}

// A page whose arrow branches toward two ports of the right box, with a
// label on the branch toward r, saved as a page file and inserted with the
// engine's Import: the inserted network names the inserted arrows, ports
// and attach point, the label sits on the same segment, the label's and
// squiggle's anchors name the new attach point; once the import's work is
// done the map answers 0.
TEST_F(InsertedIdsTest, AnInsertedPageKeepsItsNetworkAndLabel) {
  const ObjectId left = CodedBox(page, 240, 400, method::kCodeActivityBox, 320, 240);
  const ObjectId right = CodedBox(page, 800, 400, method::kCodeActivityBox, 320, 800);
  const ObjectId p = Port(left, 100, 100), q = Port(right, 110, 150), r = Port(right, 110, 50);
  const ObjectId a = RoutedArrow(p, q, {{100, 100}, {110, 100}, {110, 150}});
  ASSERT_EQ(idef0::AddArrowToNetwork(p, a, 0), 1);
  const ObjectId b = RoutedArrow(p, r, {{100, 100}, {110, 100}, {110, 50}});
  ASSERT_EQ(idef0::AddArrowToNetwork(p, b, a), 1);
  const ObjectId label = api::CreateNodeWithText(page, 150 * kPoint, 70 * kPoint, 40 * kPoint, 15 * kPoint, "Parts");
  method::SetMethodObjectCode(label, method::kCodeLabelNode);
  FixedCoord x = 110 * kPoint, y = 70 * kPoint;
  ASSERT_EQ(idef0::AttachLabelToArrow(b, label, &x, &y, 0), 1);
  const idef0::NetworkRecord before = Network(p);
  const int segment = LabelledSegment(before);
  ASSERT_GE(segment, 0);
  ObjectId attach = 0;
  ASSERT_EQ(idef0::GetLabelAnchor(label, &attach), 1);
  idef0::AnchorLinks links{};
  ASSERT_EQ(idef0::GetAnchorLinks(attach, &links), 1);
  ASSERT_NE(links.line, 0u);

  const std::string host = startup_test::WindowsDirectory() + "/branching";
  win::AnswerFileDialog(win::ProgramPathOf(host));
  ASSERT_EQ(shell::SaveCurrentPageAs(), 1);
  std::string file;
  for (const auto& e : std::filesystem::directory_iterator(startup_test::WindowsDirectory()))
    if (e.path().stem() == "branching") file = e.path().string();
  ASSERT_FALSE(file.empty());

  win::AnswerFileDialog(win::ProgramPathOf(file));
  shell::DispatchCommand(kCommandImport, 0, 0);
  harness::PumpUntilIdle();
  const ObjectId inserted = api::GetCurrentPage();
  ASSERT_NE(inserted, page);
  const ObjectId newP = idef0::MapInsertedObjectId(p);
  ASSERT_NE(newP, 0u) << "the map is kept while the import's work runs";
  EXPECT_EQ(method::GetObjectPage(newP), inserted);

  const idef0::NetworkRecord after = Network(newP);
  ASSERT_EQ(after.members.size(), before.members.size());
  ASSERT_EQ(after.ends.size(), before.ends.size());
  ASSERT_EQ(after.segments.size(), before.segments.size());
  for (size_t i = 0; i < after.members.size(); ++i) {
    EXPECT_EQ(after.members[i], idef0::MapInsertedObjectId(before.members[i])) << i;
    EXPECT_EQ(method::GetObjectPage(after.members[i]), inserted) << i;
    ObjectId root = 0;
    EXPECT_EQ(idef0::GetNetworkRoot(after.members[i], &root), 1) << i;
    EXPECT_EQ(root, newP) << i;
  }
  for (size_t i = 0; i < after.ends.size(); ++i)
    EXPECT_EQ(after.ends[i].object, idef0::MapInsertedObjectId(before.ends[i].object)) << i;
  EXPECT_EQ(LabelledSegment(after), segment) << "the label keeps its segment";
  const ObjectId newAttach = after.segments[static_cast<size_t>(segment)].label;
  EXPECT_EQ(newAttach, idef0::MapInsertedObjectId(attach));
  EXPECT_EQ(method::GetObjectPage(newAttach), inserted);
  idef0::AnchorLinks newLinks{};
  ASSERT_EQ(idef0::GetAnchorLinks(newAttach, &newLinks), 1);
  EXPECT_EQ(newLinks.root, newP);
  EXPECT_EQ(newLinks.label, idef0::MapInsertedObjectId(label));
  EXPECT_EQ(newLinks.line, idef0::MapInsertedObjectId(links.line));
  ObjectId anchor = 0;
  ASSERT_EQ(idef0::GetLabelAnchor(newLinks.label, &anchor), 1);
  EXPECT_EQ(anchor, newAttach);
  ASSERT_EQ(idef0::GetSquiggleAnchor(newLinks.line, &anchor), 1);
  EXPECT_EQ(anchor, newAttach);
  // The walk from the new r finds the new label on its branch.
  ObjectId found = 0;
  EXPECT_EQ(idef0::FindSegmentLabel(idef0::MapInsertedObjectId(b), idef0::MapInsertedObjectId(r), &found), 1);
  EXPECT_EQ(found, newLinks.label);
  // The original page is untouched.
  EXPECT_EQ(LabelledSegment(Network(p)), segment);
  ASSERT_EQ(idef0::GetAnchorLinks(attach, &links), 1);
  EXPECT_EQ(links.root, p);

  for (int i = 0; i < 10 && store::GetHookTable().OnTimer; ++i) Tick();
  for (ObjectId old : {p, q, r, a, b, label, attach})
    EXPECT_EQ(idef0::MapInsertedObjectId(old), 0u) << "released after the import, " << old;
}

}  // namespace
