// Arrow networks in the running program: arrows between ports joined into
// networks whose stored items match bytes written by hand from the layout,
// the walks over them, labels kept on their segments through a rebuild,
// deletions through the delete rules, damaged items read as no network,
// and a save and reopen that gives the same bytes again.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/object_utilities.h"
#include "engine/selection_state.h"
#include "idef0/arrow_labels.h"
#include "idef0/arrow_network.h"
#include "method/delete_rules.h"
#include "method/growable_array.h"
#include "method/method_utilities.h"
#include "platform/commdlg/file_dialog.h"
#include "platform/kernel/file_paths.h"
#include "shell/command_router.h"
#include "store/attribute_items.h"
#include "tests/idef0/arrow_network_bytes.h"
#include "tests/method/method_codes_test_fixture.h"
#include "tests/shell/startup_test_support.h"

namespace {

using method::testing::MethodProgramTest;
using network_test::ItemBytes;
using network_test::kPoint;
using store::FixedCoord;
using store::ObjectId;
using store::RoutePoint;

constexpr int16_t kCommandDelete = 125;

class ArrowNetworkProgramTest : public MethodProgramTest {
 protected:
  void SetUp() override {
    MethodProgramTest::SetUp();
    api::SetBeforeDeleteNodeHook(method::PrepareNodeDelete);
    api::SetBeforeDeleteConnectorHook(method::PrepareArrowDelete);
    api::SetAfterDeleteConnectorHook(method::HandleArrowDeleted);
    left = CodedBox(page, 240, 400, method::kCodeActivityBox, 320, 240);
    right = CodedBox(page, 800, 400, method::kCodeActivityBox, 320, 800);
  }
  void TearDown() override {
    idef0::ReleaseNetworkBlob();
    api::SetBeforeDeleteNodeHook(nullptr);
    api::SetBeforeDeleteConnectorHook(nullptr);
    api::SetAfterDeleteConnectorHook(nullptr);
    MethodProgramTest::TearDown();
  }

  // A port of the box centred at the point (whole points; the fixture
  // places in page units, four to a point).
  ObjectId Port(ObjectId box, int x, int y) {
    return Part(box, static_cast<int16_t>(4 * x), static_cast<int16_t>(4 * y), method::kRegionPort);
  }
  // An unclipped arrow from port to port along the route (whole points,
  // ends at the port centres), bend points moved by the nudge.
  ObjectId RoutedArrow(ObjectId from, ObjectId to, std::vector<std::pair<int, int>> route,
                       int32_t nudge = 0) {
    const ObjectId arrow = Arrow(from, to);
    api::SetConnectorClipped(arrow, 0);
    api::SetConnectorLocked(arrow, 0);
    std::vector<RoutePoint> points;
    for (size_t i = 0; i < route.size(); ++i) {
      const bool bend = i > 0 && i + 1 < route.size();
      points.push_back({route[i].first * kPoint + (bend ? nudge : 0), route[i].second * kPoint});
    }
    api::SetConnectorPoints(arrow, static_cast<int16_t>(points.size()), points.data());
    return arrow;
  }
  // The root's item in hex, two digits a byte, a blank between int16s, so
  // that a mismatch shows where it lies.
  static std::string Item(ObjectId root) {
    uint32_t size = 0;
    if (!store::GetAttributeItemSize(root, idef0::kItemArrowNetwork, &size)) return {};
    std::vector<uint8_t> bytes(size);
    store::GetAttributeItem(root, idef0::kItemArrowNetwork, bytes.data(), size);
    return Hex(bytes);
  }
  static std::string Hex(const std::vector<uint8_t>& bytes) {
    std::string out;
    char digits[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
      std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
      out += digits;
      if (i % 2) out += ' ';
    }
    return out;
  }
  static std::vector<int16_t> Path(ObjectId arrow) {
    int16_t count = 0;
    const method::GrowableArray array = idef0::FindArrowSegmentPath(arrow, &count);
    std::vector<int16_t> out(static_cast<size_t>(count));
    if (array) {
      std::copy_n(static_cast<const int16_t*>(method::GetArrayData(array)), count, out.begin());
      api::FreeHandle(array);
    }
    return out;
  }
  // An attach point on the page at the point with links naming a label.
  ObjectId AttachPoint(int x, int y) {
    const ObjectId label =
        CodedBox(page, static_cast<int16_t>(4 * x + 160), static_cast<int16_t>(4 * y), 0, 120, 40);
    const ObjectId anchor = engine::testing::AddBoxToPage(page, static_cast<int16_t>(4 * x),
                                                          static_cast<int16_t>(4 * y), 16, 16);
    const ObjectId links[3] = {0, label, 0};
    store::SetAttributeItem(anchor, idef0::kItemAnchorLinks, links, sizeof links);
    store::SetAttributeItem(label, idef0::kItemLabelAnchor, &anchor, sizeof anchor);
    return anchor;
  }
  // The arrow selected and Delete given, as a person deletes it.
  static void DeleteArrow(ObjectId arrow) {
    api::MakeCurrentObject(arrow);
    harness::PumpUntilIdle();
    shell::DispatchCommand(kCommandDelete, 0, 0);
    harness::PumpUntilIdle();
    ASSERT_EQ(api::QueryObjectKind(arrow), 0);
  }

  // Two arrows from port p that run together for 10 points and then part
  // toward q (down) and r (up).
  void TwoArrowsThatPart() {
    p = Port(left, 100, 100);
    q = Port(right, 110, 150);
    r = Port(right, 110, 50);
    a = RoutedArrow(p, q, {{100, 100}, {110, 100}, {110, 150}});
    ASSERT_EQ(idef0::AddArrowToNetwork(p, a, 0), 1);
    b = RoutedArrow(p, r, {{100, 100}, {110, 100}, {110, 50}});
    ASSERT_EQ(idef0::AddArrowToNetwork(p, b, a), 1);
  }

  ObjectId left = 0, right = 0, p = 0, q = 0, r = 0, a = 0, b = 0;
};

TEST_F(ArrowNetworkProgramTest, ArrowsThatPartGiveThreeSegmentsWithThePortOnce) {
  p = Port(left, 100, 100);
  q = Port(right, 110, 150);
  a = RoutedArrow(p, q, {{100, 100}, {110, 100}, {110, 150}});
  ASSERT_EQ(idef0::AddArrowToNetwork(p, a, 0), 1);
  EXPECT_EQ(Item(p), Hex(ItemBytes()
                         .Header(2, 1, 1)
                         .End(p, 0).End(q, 0)
                         .I32(a)
                         .Segment({}, {}, {{100, 100}, {110, 100}, {110, 150}})
                         .bytes));
  r = Port(right, 110, 50);
  b = RoutedArrow(p, r, {{100, 100}, {110, 100}, {110, 50}});
  ASSERT_EQ(idef0::AddArrowToNetwork(p, b, a), 1);
  // The shared stretch becomes segment 1 (it holds p), the far part of the
  // first arrow stays segment 0, the second arrow's own part is segment 2.
  EXPECT_EQ(Item(p), Hex(ItemBytes()
                         .Header(3, 2, 3)
                         .End(p, 1).End(q, 0).End(r, 2)
                         .I32(a).I32(b)
                         .Segment({}, {1}, {{110, 100}, {110, 150}})
                         .Segment({0, 2}, {}, {{100, 100}, {110, 100}})
                         .Segment({}, {1}, {{110, 100}, {110, 50}})
                         .bytes));
  ObjectId root = 0;
  ASSERT_EQ(idef0::GetNetworkRoot(b, &root), 1);
  EXPECT_EQ(root, p);
  EXPECT_EQ(Path(a), (std::vector<int16_t>{1, 0}));
  EXPECT_EQ(Path(b), (std::vector<int16_t>{1, 2}));
  // Joining the same network again is refused.
  EXPECT_EQ(idef0::AddArrowToNetwork(p, b, a), 0);
}

TEST_F(ArrowNetworkProgramTest, ABranchInsideAStraightPieceInsertsTheJunction) {
  p = Port(left, 100, 100);
  q = Port(right, 140, 100);
  r = Port(right, 120, 150);
  a = RoutedArrow(p, q, {{100, 100}, {140, 100}});
  ASSERT_EQ(idef0::AddArrowToNetwork(p, a, 0), 1);
  b = RoutedArrow(p, r, {{100, 100}, {120, 100}, {120, 150}});
  ASSERT_EQ(idef0::AddArrowToNetwork(p, b, a), 1);
  EXPECT_EQ(Item(p), Hex(ItemBytes()
                         .Header(3, 2, 3)
                         .End(p, 1).End(q, 0).End(r, 2)
                         .I32(a).I32(b)
                         .Segment({}, {1}, {{120, 100}, {140, 100}})
                         .Segment({0, 2}, {}, {{100, 100}, {120, 100}})
                         .Segment({}, {1}, {{120, 100}, {120, 150}})
                         .bytes));
}

// A join into the first arrow's end: both paths are turned to start at
// the shared port, the junction is inserted, and the stretch into the port
// becomes the segment that holds it.
TEST_F(ArrowNetworkProgramTest, AJoinSharesTheStretchIntoTheCommonPort) {
  p = Port(left, 100, 100);
  q = Port(right, 110, 150);
  r = Port(right, 130, 120);
  a = RoutedArrow(p, q, {{100, 100}, {110, 100}, {110, 150}});
  ASSERT_EQ(idef0::AddArrowToNetwork(q, a, 0), 1);
  b = RoutedArrow(r, q, {{130, 120}, {110, 120}, {110, 150}});
  ASSERT_EQ(idef0::AddArrowToNetwork(q, b, a), 1);
  EXPECT_EQ(Item(q), Hex(ItemBytes()
                         .Header(3, 2, 3)
                         .End(p, 0).End(q, 1).End(r, 2)
                         .I32(a).I32(b)
                         .Segment({}, {1}, {{110, 120}, {110, 100}, {100, 100}})
                         .Segment({0, 2}, {}, {{110, 150}, {110, 120}})
                         .Segment({}, {1}, {{110, 120}, {130, 120}})
                         .bytes));
  EXPECT_EQ(Path(a), (std::vector<int16_t>{0, 1}));
  EXPECT_EQ(Path(b), (std::vector<int16_t>{2, 1}));
}

TEST_F(ArrowNetworkProgramTest, AnIdenticalPathIsASeparateSegment) {
  p = Port(left, 100, 100);
  q = Port(right, 110, 150);
  a = RoutedArrow(p, q, {{100, 100}, {110, 100}, {110, 150}});
  b = RoutedArrow(p, q, {{100, 100}, {110, 100}, {110, 150}});
  ASSERT_EQ(idef0::AddArrowToNetwork(p, a, 0), 1);
  ASSERT_EQ(idef0::AddArrowToNetwork(p, b, 0), 1);
  EXPECT_EQ(Item(p), Hex(ItemBytes()
                         .Header(4, 2, 2)
                         .End(p, 0).End(q, 0).End(p, 1).End(q, 1)
                         .I32(a).I32(b)
                         .Segment({}, {}, {{100, 100}, {110, 100}, {110, 150}})
                         .Segment({}, {}, {{100, 100}, {110, 100}, {110, 150}})
                         .bytes));
}

// A bend less than half a point away is the same point; half a point
// rounds up to the next.
TEST_F(ArrowNetworkProgramTest, PointsLessThanHalfAPointApartAreEqual) {
  struct Case {
    int32_t nudge;
    std::vector<std::pair<int, int>> branch;
  };
  const Case cases[] = {
      {0x3FFF, {{110, 100}, {110, 50}}},
      {-0x4000, {{110, 100}, {110, 50}}},
      {0x4000, {{110, 100}, {111, 100}, {110, 50}}},
  };
  for (const Case& c : cases) {
    p = Port(left, 100, 100);
    q = Port(right, 110, 150);
    r = Port(right, 110, 50);
    a = RoutedArrow(p, q, {{100, 100}, {110, 100}, {110, 150}});
    ASSERT_EQ(idef0::AddArrowToNetwork(p, a, 0), 1);
    b = RoutedArrow(p, r, {{100, 100}, {110, 100}, {110, 50}}, c.nudge);
    ASSERT_EQ(idef0::AddArrowToNetwork(p, b, a), 1) << c.nudge;
    ItemBytes expected;
    expected.Header(3, 2, 3).End(p, 1).End(q, 0).End(r, 2).I32(a).I32(b);
    expected.Segment({}, {1}, {{110, 100}, {110, 150}});
    expected.Segment({0, 2}, {}, {{100, 100}, {110, 100}});
    std::vector<uint8_t> bytes = expected.bytes;
    ItemBytes branch;
    if (c.branch.size() == 2)
      branch.Segment({}, {1}, {c.branch[0], c.branch[1]});
    else
      branch.Segment({}, {1}, {c.branch[0], c.branch[1], c.branch[2]});
    bytes.insert(bytes.end(), branch.bytes.begin(), branch.bytes.end());
    EXPECT_EQ(Item(p), Hex(bytes)) << c.nudge;
  }
}

TEST_F(ArrowNetworkProgramTest, LabelsArePlacedFoundAndKeptThroughARebuild) {
  TwoArrowsThatPart();
  // An attach point 3 points beside the branch toward r.
  const ObjectId anchor = AttachPoint(113, 70);
  EXPECT_EQ(idef0::ReattachLabelToNetwork(anchor, &b, 1), 3);
  FixedCoord x = 0, y = 0;
  api::GetObjectCenter(anchor, &x, &y);
  EXPECT_EQ(x, 110 * kPoint) << "moved onto the piece";
  idef0::AnchorLinks links{};
  ASSERT_EQ(idef0::GetAnchorLinks(anchor, &links), 1);
  EXPECT_EQ(links.root, p);
  // A second label on the same segment finds no free place.
  EXPECT_EQ(idef0::ReattachLabelToNetwork(AttachPoint(110, 60), &b, 1), 0);

  ObjectId label = 0;
  EXPECT_EQ(idef0::FindSegmentLabel(b, r, &label), 1);
  EXPECT_EQ(label, links.label);
  EXPECT_EQ(idef0::FindSegmentLabel(a, q, &label), 0) << "the branch to r lies off a's way";
  EXPECT_EQ(idef0::FindSegmentLabel(a, p, &label), 1) << "from p the walk reaches both branches";

  idef0::NetworkLabelRecord place{};
  x = 108 * kPoint;
  y = 80 * kPoint;
  ASSERT_EQ(idef0::FindLabelPlace(b, &x, &y, &place), 1);
  EXPECT_EQ(place.segment, 2);
  EXPECT_EQ(place.point, 0);
  EXPECT_EQ(place.offset, 20 * kPoint);
  EXPECT_EQ(place.attachPoint, anchor) << "the segment is taken";
  x = 104 * kPoint;
  y = 100 * kPoint + 6 * kPoint;
  EXPECT_EQ(idef0::FindLabelPlace(b, &x, &y, &place), 0) << "6 points beside is off the arrow";

  const std::string before = Item(p);
  idef0::RebuildArrowNetwork(p);
  EXPECT_EQ(Item(p), before) << "same structure: the label keeps its segment";

  // The working copy: its label list and member table.
  int16_t count = 0;
  const ObjectId* members = idef0::LoadNetworkMembers(a, &count);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(members[0], a);
  const method::GrowableArray labels = idef0::ListNetworkLabels(&count);
  ASSERT_EQ(count, 1);
  const auto* records = static_cast<const idef0::NetworkLabelRecord*>(method::GetArrayData(labels));
  EXPECT_EQ(records[0].attachPoint, anchor);
  EXPECT_EQ(records[0].segment, 2);
  api::FreeHandle(labels);
  idef0::ReleaseNetworkBlob();
  EXPECT_EQ(idef0::ListNetworkLabels(&count), 0u);

  EXPECT_EQ(idef0::DetachSegmentLabel(anchor, p), 1);
  EXPECT_EQ(idef0::FindSegmentLabel(b, r, &label), 0);
}

// After a rebuild that changes the structure, a label goes to the new
// segment that ends where its old segment ended.
TEST_F(ArrowNetworkProgramTest, ARebuiltNetworkOfAnotherShapeKeepsTheLabelAtItsEnd) {
  TwoArrowsThatPart();
  const ObjectId anchor = AttachPoint(110, 130);
  ASSERT_EQ(idef0::ReattachLabelToNetwork(anchor, &a, 1), 1) << "on a's own part, segment 0";
  // The second arrow now leaves p upward and shares nothing.
  const std::vector<RoutePoint> apart{{100 * kPoint, 100 * kPoint}, {100 * kPoint, 50 * kPoint},
                                      {110 * kPoint, 50 * kPoint}};
  api::SetConnectorPoints(b, 3, apart.data());
  idef0::RebuildArrowNetwork(p);
  EXPECT_EQ(Item(p), Hex(ItemBytes()
                         .Header(4, 2, 2)
                         .End(p, 0).End(q, 0).End(p, 1).End(r, 1)
                         .I32(a).I32(b)
                         .Segment({}, {}, {{100, 100}, {110, 100}, {110, 150}}, anchor, 30 * kPoint, 1)
                         .Segment({}, {}, {{100, 100}, {100, 50}, {110, 50}})
                         .bytes));
}

TEST_F(ArrowNetworkProgramTest, DeletingArrowsRegroupsTheRestAndKeepsTheLastItem) {
  TwoArrowsThatPart();
  // A label on the deleted arrow's own branch finds no place on what is
  // left: its attach point goes and the label is a plain node again.
  const ObjectId lost = AttachPoint(110, 70);
  ASSERT_EQ(idef0::ReattachLabelToNetwork(lost, &b, 1), 3);
  idef0::AnchorLinks lostLinks{};
  idef0::GetAnchorLinks(lost, &lostLinks);
  DeleteArrow(b);
  EXPECT_EQ(api::QueryObjectKind(lost), 0);
  EXPECT_EQ(idef0::GetLabelAnchor(lostLinks.label, nullptr), 0);
  // The arrow left is rejoined on its own: one segment, as if drawn alone.
  const std::string single = Hex(ItemBytes()
                                          .Header(2, 1, 1)
                                          .End(p, 0).End(q, 0)
                                          .I32(a)
                                          .Segment({}, {}, {{100, 100}, {110, 100}, {110, 150}})
                                          .bytes);
  EXPECT_EQ(Item(p), single);
  ObjectId root = 0;
  EXPECT_EQ(idef0::GetNetworkRoot(a, &root), 1);
  // Taking out the only arrow detaches the label and keeps the root's
  // item (deleting it would take the unused port with it).
  const ObjectId anchor = AttachPoint(105, 100);
  ASSERT_EQ(idef0::ReattachLabelToNetwork(anchor, &a, 1), 1);
  idef0::RemoveArrowFromNetwork(a, 1);
  EXPECT_EQ(Item(p), single);
  EXPECT_EQ(idef0::GetNetworkRoot(a, &root), 0);
}

TEST_F(ArrowNetworkProgramTest, ChoosingAndFindingRoots) {
  TwoArrowsThatPart();
  EXPECT_EQ(idef0::ChooseNetworkRoot(a), q) << "into a box: the destination port";
  const ObjectId label = CodedBox(page, 80, 400, method::kCodeLabelNode, 80, 40);
  const ObjectId lp = Port(label, 28, 100);
  const ObjectId s = Port(left, 22, 100);
  const ObjectId fromLabel = RoutedArrow(lp, s, {{28, 100}, {22, 100}});
  EXPECT_EQ(idef0::ChooseNetworkRoot(fromLabel), lp);
  EXPECT_EQ(idef0::FindArrowNetworkRoot(p, 0, nullptr), p);
  EXPECT_EQ(idef0::FindArrowNetworkRoot(q, 1, &a), p) << "the arrow's own root";
  // Through the arrows: a new arrow at q in no network reaches p's network
  // over a's ends.
  store::DeleteAttributeItem(a, idef0::kItemNetworkRootLink);
  store::DeleteAttributeItem(b, idef0::kItemNetworkRootLink);
  const ObjectId t = Port(right, 160, 150);
  const ObjectId c = RoutedArrow(q, t, {{110, 150}, {160, 150}});
  EXPECT_EQ(idef0::FindArrowNetworkRoot(t, 1, &c), p);
  EXPECT_EQ(idef0::FindArrowNetworkRoot(s, 1, &fromLabel), s) << "nothing reachable: itself";
  EXPECT_EQ(idef0::SegmentOrientation({0, 0}, {3, 4}), 2);
  EXPECT_EQ(idef0::SegmentOrientation({0, 0}, {4, 4}), 1);
}

TEST_F(ArrowNetworkProgramTest, RegroupingGathersTheConnectedArrowsIntoOneNetwork) {
  TwoArrowsThatPart();
  store::DeleteAttributeItem(p, idef0::kItemArrowNetwork);
  store::DeleteAttributeItem(a, idef0::kItemNetworkRootLink);
  store::DeleteAttributeItem(b, idef0::kItemNetworkRootLink);
  idef0::RebuildNetworkAround(p);
  ObjectId root = 0;
  ASSERT_EQ(idef0::GetNetworkRoot(a, &root), 1);
  EXPECT_EQ(root, p) << "the tail with two arrows roots the network";
  ASSERT_EQ(idef0::GetNetworkRoot(b, &root), 1);
  EXPECT_EQ(root, p);
  int16_t count = 0;
  idef0::LoadNetworkMembers(a, &count);
  EXPECT_EQ(count, 2);
  // Whichever arrow came first, both run from the shared stretch at p.
  const std::vector<int16_t> pathA = Path(a), pathB = Path(b);
  ASSERT_EQ(pathA.size(), 2u);
  ASSERT_EQ(pathB.size(), 2u);
  EXPECT_EQ(pathA[0], pathB[0]);
}

// Items a file may bring that do not hold together answer "no network"
// everywhere, and the walks end on neighbour lists that run in circles.
TEST_F(ArrowNetworkProgramTest, DamagedItemsAnswerNoNetwork) {
  TwoArrowsThatPart();
  std::vector<uint8_t> good;
  {
    uint32_t size = 0;
    store::GetAttributeItemSize(p, idef0::kItemArrowNetwork, &size);
    good.resize(size);
    store::GetAttributeItem(p, idef0::kItemArrowNetwork, good.data(), size);
  }
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> pastEnd = good;
  pastEnd[4] = 9;  // nine segments
  std::vector<uint8_t> badRow = good;
  badRow[6 + 4] = 7;  // the first end row names segment 7
  const Case cases[] = {
      {"counts past the end", pastEnd},
      {"bad end index", badRow},
      {"self neighbour",
       ItemBytes().Header(2, 1, 1).End(p, 0).End(q, 0).I32(a).Segment({0}, {}, {{100, 100}, {110, 100}}).bytes},
  };
  for (const Case& c : cases) {
    store::SetAttributeItem(p, idef0::kItemArrowNetwork, c.bytes.data(),
                            static_cast<uint32_t>(c.bytes.size()));
    uint32_t size = 0;
    int16_t count = 0;
    ObjectId label = 0;
    EXPECT_EQ(idef0::GetNetworkBlobSize(p, &size), 0) << c.what;
    EXPECT_EQ(idef0::LoadNetworkMembers(a, &count), nullptr) << c.what;
    EXPECT_EQ(count, 0);
    EXPECT_EQ(idef0::FindSegmentLabel(a, q, &label), 0) << c.what;
    EXPECT_TRUE(Path(a).empty()) << c.what;
    idef0::RebuildArrowNetwork(p);
    EXPECT_EQ(Item(p), Hex(c.bytes)) << c.what << ": a damaged item is left as it is";
  }
  // A cycle of sink lists (0 -> 1 -> 0) is read, and the walks end.
  const std::vector<uint8_t> circle = ItemBytes()
                                          .Header(2, 1, 2)
                                          .End(p, 0).End(q, 1)
                                          .I32(a)
                                          .Segment({1}, {1}, {{100, 100}, {110, 100}})
                                          .Segment({0}, {0}, {{110, 100}, {110, 150}})
                                          .bytes;
  store::SetAttributeItem(p, idef0::kItemArrowNetwork, circle.data(), static_cast<uint32_t>(circle.size()));
  EXPECT_EQ(Path(a), (std::vector<int16_t>{0, 1}));
  ObjectId label = 0;
  EXPECT_EQ(idef0::FindSegmentLabel(a, q, &label), 0);
}

TEST_F(ArrowNetworkProgramTest, SavingAndReopeningGivesTheSameBytes) {
  TwoArrowsThatPart();
  ASSERT_EQ(idef0::ReattachLabelToNetwork(AttachPoint(110, 70), &b, 1), 3);
  uint32_t itemSize = 0;
  store::GetAttributeItemSize(p, idef0::kItemArrowNetwork, &itemSize);
  std::vector<uint8_t> item(itemSize);
  store::GetAttributeItem(p, idef0::kItemArrowNetwork, item.data(), itemSize);
  const std::string first = win::ProgramPathOf(startup_test::WindowsDirectory() + "/network1.qvd");
  const std::string second = win::ProgramPathOf(startup_test::WindowsDirectory() + "/network2.qvd");
  win::AnswerFileDialog(first);
  ASSERT_EQ(api::SaveDiagramAs(first.c_str()), 1);
  api::CloseDiagramQuietly();
  harness::PumpUntilIdle();
  ASSERT_EQ(api::OpenDiagramIfNone(first.c_str()), 0);
  harness::PumpUntilIdle();
  win::AnswerFileDialog(second);
  ASSERT_EQ(api::SaveDiagramAs(second.c_str()), 1);
  auto read = [](const std::string& path) {
    std::ifstream in(win::HostPathOf(path.c_str()), std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
  };
  const std::vector<char> one = read(first);
  const std::vector<char> two = read(second);
  // The reopened port holds the item as it was stored, and both files
  // carry it byte for byte.
  const ObjectId reopened = store::GetFirstChild(store::GetPageListHeader(1));
  int32_t count = 0;
  method::GrowableArray ports = 0;
  ASSERT_EQ(method::CollectPagePorts(reopened, &count, &ports, 1), 1);
  ASSERT_EQ(count, 1);
  const ObjectId root = *static_cast<const ObjectId*>(method::GetArrayData(ports));
  store::UnlockHandle(ports);
  api::FreeHandle(ports);
  EXPECT_EQ(Item(root), Hex(item));
  const std::string needle(item.begin(), item.end());
  EXPECT_NE(std::string(one.begin(), one.end()).find(needle), std::string::npos);
  EXPECT_NE(std::string(two.begin(), two.end()).find(needle), std::string::npos);
}

}  // namespace
