/*
 * Runs connectors through creation, reshaping, clipping, moving and deletion on a test page, then
 * checks the stored fields and routes. Most tests build nodes with the fixture, join them with
 * Connect, which passes the two centres to ConnectObjects, and read the result back through
 * RouteUnits in whole page units. The current connector settings are state shared between tests,
 * so the fixture resets the defaults first and invalidates that copy second, before and after each
 * test. Hooks are plain function pointers, so what they see or return travels through file-level
 * variables. The rubber band geometry at the end needs no document.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/connector_editing.h"
#include "engine/connector_links.h"
#include "engine/handle_dragging.h"
#include "engine/object_geometry.h"
#include "engine/object_utilities.h"
#include "platform/kernel/memory_testing.h"
#include "platform/user/message_box.h"
#include "shell/settings_values.h"
#include "store/geometry.h"
#include "store/hook_table.h"
#include "store/memory_blocks.h"
#include "store/undo.h"
#include "tests/engine/selection_fixture_test.h"

namespace engine::testing {
namespace {

using store::RoutePoint;

// One page unit in fixed coordinates. A curvature of 20 units is therefore stored as 20 * 8192 =
// 163840, before its flag bit is added.
constexpr store::FixedCoord kUnit = 8192;

// Converts the stored route to whole units, so that tests can compare it with literal pairs.
// Differences smaller than the conversion's resolution do not show up here.
std::vector<std::pair<int, int>> RouteUnits(ObjectId c) {
  std::vector<RoutePoint> p;
  ReadWholeRoute(c, &p);
  std::vector<std::pair<int, int>> out;
  for (const RoutePoint& q : p) out.emplace_back(store::FixedCoordToInt(q.x), store::FixedCoordToInt(q.y));
  return out;
}

// Adds connector helpers to the document fixture and keeps changed settings from leaking between
// tests.
class ConnectorEditingTest : public DocumentTest {
 protected:
  // The base class sets up first. The reset must come before the invalidation: the next read
  // refills the current settings from the document settings, and these have to be the defaults by
  // then.
  void SetUp() override {
    DocumentTest::SetUp();
    shell::ResetSettingsToDefaults();
    InvalidateConnectorSettings();
  }
  // Undoes whatever a test changed in the settings while the base fixture is still up, again with
  // the reset before the invalidation.
  void TearDown() override {
    shell::ResetSettingsToDefaults();
    InvalidateConnectorSettings();
    DocumentTest::TearDown();
  }
  // Two boxes side by side joined by a connector made the engine's way.
  ObjectId Connect(ObjectId a, ObjectId b) {
    // The route starts as centre to centre. ConnectObjects trims it: for 40-unit boxes at x 100
    // and 300, the ends come out at 121 and 279 instead of 100 and 300.
    RoutePoint route[2]{};
    GetObjectCenterPoint(a, &route[0].x, &route[0].y);
    GetObjectCenterPoint(b, &route[1].x, &route[1].y);
    return ConnectObjects(page_, a, b, 2, route);
  }
  // Fields hold signed 32-bit values, so object ids read through this are compared after a cast.
  int32_t Field(ObjectId o, ObjectField f) { return store::GetObjectField(o, f); }
  // Makes the node a coarse node refined by a new page.
  ObjectId RefineByNewPage(ObjectId node) {
    // Both fields are needed for the link: the state marks the node as coarse, and RefineId names
    // the page that refines it.
    ObjectId subpage = AddPage();
    store::SetObjectField(node, ObjectField::NodeState, store::NodeState::Coarse);
    store::SetObjectField(node, ObjectField::RefineId, static_cast<int32_t>(subpage));
    return subpage;
  }
};

// ---- Settings ----

TEST_F(ConnectorEditingTest, DefaultsComeFromTheDocumentSettingsAndAreRefilledWhenInvalid) {
  ConnectorSettings s{};
  GetCurrentConnectorSettings(&s);
  EXPECT_EQ(s.valid, 1);
  EXPECT_EQ(s.headWidth, 4);
  EXPECT_EQ(s.headLength, 8);
  EXPECT_EQ(s.labelWidth, 512);  // 128 points in page units
  EXPECT_EQ(s.labelHeight, 256);
  EXPECT_EQ(s.orientation, 1);   // no source head, a destination head
  EXPECT_EQ(s.shape, 20);
  // The edit goes straight into the current settings and stays valid, so the next read returns 9.
  // Only the invalidation below discards it and brings back the default of 4.
  EditCurrentConnectorSettings()->headWidth = 9;
  GetCurrentConnectorSettings(&s);
  EXPECT_EQ(s.headWidth, 9);
  InvalidateConnectorSettings();
  GetCurrentConnectorSettings(&s);
  EXPECT_EQ(s.headWidth, 4);
}

TEST_F(ConnectorEditingTest, ApplyWritesOnlyGivenFieldsAndReadsThemBack) {
  ObjectId a = AddNode(100, 100, 40, 40), b = AddNode(300, 100, 40, 40);
  ObjectId c = Connect(a, b);
  ASSERT_NE(c, 0u);
  ConnectorSettings before{};
  ReadConnectorSettings(c, &before);

  // The set function fills in fields of an otherwise unset record, and check compares the readings
  // taken before and after it was applied. Both are function pointers, so the lambdas capture
  // nothing and check receives the connector as an argument.
  struct Case {
    const char* name;
    void (*set)(ConnectorSettings*);
    void (*check)(const ConnectorSettings& before, const ConnectorSettings& after, ObjectId c);
  };
  const Case cases[] = {
      {"curvature 5 points is 20 units with bit 31",
       [](ConnectorSettings* s) { s->curvature = 5; },
       [](const ConnectorSettings&, const ConnectorSettings& after, ObjectId c) {
         // 5 points at 4 units each make 20 units, stored in fixed coordinates with bit 31 on top.
         // Reading the settings back has to drop that bit and divide again to return 5.
         EXPECT_EQ(static_cast<uint32_t>(store::GetObjectField(c, ObjectField::Curvature)),
                   0x80000000u | static_cast<uint32_t>(20 * kUnit));
         EXPECT_EQ(after.curvature, 5);
       }},
      {"a source head rewrites the orientation",
       [](ConnectorSettings* s) { s->headAtSource = 2; },
       [](const ConnectorSettings&, const ConnectorSettings& after, ObjectId) {
         EXPECT_EQ(after.headAtSource, 2);
         // The orientation has a bit for each end: 1 for a destination head and 2 for a source
         // head. The default 1 plus the new source head gives 3.
         EXPECT_EQ(after.orientation, 3);
       }},
      {"destination none with a source head",
       [](ConnectorSettings* s) { s->headAtDestination = 0; },
       [](const ConnectorSettings&, const ConnectorSettings& after, ObjectId) {
         // Depends on the source head left by the case before: clearing the destination bit of 3
         // leaves 2. Run on a fresh connector, this case would give 0.
         EXPECT_EQ(after.orientation, 2);
       }},
      {"head sizes are stored in page units",
       [](ConnectorSettings* s) { s->headWidth = 6; s->headLength = 11; },
       [](const ConnectorSettings&, const ConnectorSettings& after, ObjectId c) {
         // The record is in points and the field in units, 4 to the point: 6 becomes 24 and 11
         // becomes 44.
         EXPECT_EQ(store::GetObjectField(c, ObjectField::HeadWidth), 24);
         EXPECT_EQ(store::GetObjectField(c, ObjectField::HeadLength), 44);
         EXPECT_EQ(after.headWidth, 6);
       }},
      {"sizes a field cannot hold are ignored",
       [](ConnectorSettings* s) { s->headWidth = 20000; s->curvature = -7; },
       [](const ConnectorSettings& before, const ConnectorSettings& after, ObjectId) {
         // 20000 points would be 80000 units, more than 16 bits can hold, and -7 is negative
         // without being the unset mark -1. Both must leave the stored value alone rather than be
         // cut to fit.
         EXPECT_EQ(after.headWidth, before.headWidth);
         EXPECT_EQ(after.curvature, before.curvature);
       }},
      {"bridge and standard heads",
       [](ConnectorSettings* s) { s->bridge = 0x20; s->standard = 0; },
       [](const ConnectorSettings&, const ConnectorSettings& after, ObjectId) {
         EXPECT_EQ(after.bridge, 0x20);
         EXPECT_EQ(after.standard, 0);
       }},
      {"text box about its centre",
       [](ConnectorSettings* s) { s->labelWidth = 100; },
       [](const ConnectorSettings& before, const ConnectorSettings& after, ObjectId) {
         EXPECT_EQ(after.labelWidth, 100);
         EXPECT_EQ(after.labelHeight, before.labelHeight);
       }},
  };
  // The cases share one connector, so their changes pile up and their order matters. That is why
  // the comparison reading is taken anew in each round.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ConnectorSettings change{};
    // Fills the record with -1, the unset mark, so that only the fields written by the case reach
    // the connector. A zeroed record would instead ask for no heads and a curvature of 0.
    ClearConnectorSettings(&change, -1);
    k.set(&change);
    ConnectorSettings was{};
    ReadConnectorSettings(c, &was);
    ApplyConnectorSettings(c, change);
    ConnectorSettings after{};
    ReadConnectorSettings(c, &after);
    k.check(was, after, c);
  }
}

TEST_F(ConnectorEditingTest, AnAllUnsetRecordOnlyRecordsTheConnectorAsMostRecent) {
  ObjectId a = AddNode(100, 100, 40, 40), b = AddNode(300, 100, 40, 40);
  ObjectId c1 = Connect(a, b), c2 = Connect(b, a);
  ObjectId header = store::GetConnectorHeader(page_);
  // The newest connector takes slot 0, so c2 is there before the apply and c1 has moved down to
  // slot 1.
  EXPECT_EQ(Field(header, ObjectField::RecentObject0), static_cast<int32_t>(c2));
  // Copied by value, because a pointer into the store would show the same record on both sides of
  // the comparison.
  store::ObjectRecord before = *store::GetObjectRecord(c1);
  ConnectorSettings none{};
  ClearConnectorSettings(&none, -1);
  ApplyConnectorSettings(c1, none);
  // The byte comparison covers the whole record, so even a field rewritten in another form would
  // be noticed. The only change allowed is in the header, where c1 and c2 swap places.
  EXPECT_EQ(std::memcmp(&before, store::GetObjectRecord(c1), sizeof before), 0);
  EXPECT_EQ(Field(header, ObjectField::RecentObject0), static_cast<int32_t>(c1));
  EXPECT_EQ(Field(header, ObjectField::RecentObject1), static_cast<int32_t>(c2));
}

TEST_F(ConnectorEditingTest, PackAndMergeFollowTheStoredLayout) {
  ConnectorSettings* cur = EditCurrentConnectorSettings();
  cur->curvature = 3;
  cur->locked = 1;
  cur->bridge = 0x10;
  store::ConnectorData d{};
  PackConnectorData(&d);
  // The flags combine edge clipping at both ends (3), standard heads (4), the lock (8) and the arc
  // bridge (0x10), 0x1F in all.
  EXPECT_EQ(d.connectorFlags, 3 | 0x04 | 0x08 | 0x10);
  // Packing also converts points to units: curvature 3 becomes 12 units with bit 31 set, and the
  // default head of 4 by 8 points becomes 16 by 32.
  EXPECT_EQ(static_cast<uint32_t>(d.curvature), 0x80000000u | static_cast<uint32_t>(12 * kUnit));
  EXPECT_EQ(d.headWidth, 16);
  EXPECT_EQ(d.headLength, 32);
  ConnectorSettings change{};
  ClearConnectorSettings(&change, -1);
  change.headAtSource = 5;
  ConnectorSettings target{};
  GetCurrentConnectorSettings(&target);
  // Only fields that differ from the unset mark are carried over, so the head changes while the
  // curvature of 3 already in the target survives.
  MergeConnectorSettings(change, &target, -1);
  EXPECT_EQ(target.headAtSource, 5);
  EXPECT_EQ(target.curvature, 3);
}

TEST_F(ConnectorEditingTest, ShapesLockAndClipReshapeTheRoute) {
  ObjectId a = AddNode(100, 100, 40, 40), b = AddNode(300, 300, 40, 40);
  ObjectId c = Connect(a, b);
  ConnectorSettings change{};
  ClearConnectorSettings(&change, -1);
  // The same change record serves the whole test. Shape is the one field set at first, and the
  // lock joins it for the last step.
  change.shape = 21;
  ApplyConnectorSettings(c, change);
  auto r = RouteUnits(c);
  ASSERT_EQ(r.size(), 3u);
  // The corner of shape 21 takes its x from the start and its y from the end.
  EXPECT_EQ(r[1], std::make_pair(r[0].first, r[2].second));  // arc top corner
  EXPECT_EQ(Field(c, ObjectField::Shape), 21);
  change.shape = 22;
  ApplyConnectorSettings(c, change);
  r = RouteUnits(c);
  ASSERT_EQ(r.size(), 3u);
  // Shape 22 uses the opposite corner, with x from the end and y from the start. The route has to
  // be rebuilt for this, since its old middle point belongs to shape 21.
  EXPECT_EQ(r[1], std::make_pair(r[2].first, r[0].second));
  // Back to a routed, locked connector: every segment horizontal or vertical.
  change.shape = 20;
  change.locked = 1;
  ApplyConnectorSettings(c, change);
  r = RouteUnits(c);
  ASSERT_GE(r.size(), 2u);
  for (size_t i = 0; i + 1 < r.size(); ++i)
    EXPECT_TRUE(r[i].first == r[i + 1].first || r[i].second == r[i + 1].second) << i;
}

// ---- Clipping ----

// Outlines lie half a line width (1 unit) outside the boxes.
TEST_F(ConnectorEditingTest, CentreClipEndsOnTheOutlinesAlongTheCentreLine) {
  ObjectId a = AddNode(100, 100, 40, 40), b = AddNode(300, 100, 60, 60);
  ObjectId c = Connect(a, b);
  // The first box reaches 20 units right of x 100, plus 1 for the line, giving 121. The second
  // reaches 30 left of 300, plus 1, giving 269.
  EXPECT_EQ(RouteUnits(c), (std::vector<std::pair<int, int>>{{121, 100}, {269, 100}}));
  // A centre-clipped end left anywhere goes back to the centre line.
  ObjectId d = AddConnector(a, b, {{110, 90}, {290, 110}});
  // With both edge-clip bits clear, the ends belong to the centre line. The points given at y 90
  // and 110 are therefore dropped for y 100, not just pushed out to the outline.
  store::SetObjectField(d, ObjectField::ConnectorFlags, 0);
  ClipConnectorEnds(d);
  EXPECT_EQ(RouteUnits(d), (std::vector<std::pair<int, int>>{{121, 100}, {269, 100}}));
}

TEST_F(ConnectorEditingTest, EdgeClipKeepsAnEndWhereItMeetsTheEdge) {
  ObjectId a = AddNode(100, 100, 40, 40), b = AddNode(300, 100, 60, 60);
  ObjectId d = AddConnector(a, b, {{121, 90}, {200, 90}, {269, 90}});
  // 3 sets the edge-clip bit for both ends. They already lie on the outlines at x 121 and 269, so
  // clipping must keep them at y 90 and not pull them to the centre line.
  store::SetObjectField(d, ObjectField::ConnectorFlags, 3);
  ClipConnectorEnds(d);
  EXPECT_EQ(RouteUnits(d), (std::vector<std::pair<int, int>>{{121, 90}, {200, 90}, {269, 90}}));
  // An end inside the object goes out to its edge along its own line.
  ObjectId e = AddConnector(a, b, {{105, 90}, {200, 90}, {290, 90}});
  store::SetObjectField(e, ObjectField::ConnectorFlags, 3);
  ClipConnectorEnds(e);
  // The start at x 105 and the end at x 290 are inside their boxes. Each slides along its own
  // horizontal segment to the outline, so y stays 90 and the middle point is untouched.
  EXPECT_EQ(RouteUnits(e), (std::vector<std::pair<int, int>>{{121, 90}, {200, 90}, {269, 90}}));
}

// ---- The route hook and route copies ----

int16_t g_hookCount = 0;

TEST_F(ConnectorEditingTest, TheRouteHookRewritesRoutesAndIsRefusedOutsideTwoToSixtyOne) {
  ObjectId a = AddNode(100, 100, 40, 40), b = AddNode(300, 300, 40, 40);
  // The hook gets the route as a flat array in which point i is p[2i], p[2i + 1]. It can capture
  // nothing, so the count it reports comes from g_hookCount.
  store::SetAdjustConnectorRouteHook([](ObjectId, int16_t* count, store::FixedCoord* p) -> int16_t {
    if (g_hookCount == 3) {  // an elbow
      // The old end moves to the third point before the second is overwritten, otherwise it would
      // be lost. A route from (x0, y0) to (x1, y1) becomes (x0, y0), (x0, y1), (x1, y1).
      p[4] = p[2];
      p[5] = p[3];
      p[2] = p[0];
      p[3] = p[5];
    }
    *count = g_hookCount;
    return 1;
  });
  g_hookCount = 3;
  ObjectId c = Connect(a, b);
  auto r = RouteUnits(c);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[1], std::make_pair(r[0].first, r[2].second));
  // One below the range, one above it and a negative count. The hook leaves the points alone for
  // these, so an unchanged elbow shows that a refused count does not reach the stored route.
  for (int16_t bad : {1, 62, -5}) {
    g_hookCount = bad;
    EXPECT_EQ(ApplyRouteHook(c), 0) << bad;
    EXPECT_EQ(RouteUnits(c), r) << bad;
  }
}

TEST_F(ConnectorEditingTest, ACopyOfALongerRouteThanTheRoomIsRefused) {
  ObjectId a = AddNode(100, 100, 40, 40), b = AddNode(300, 300, 40, 40);
  std::vector<std::pair<int16_t, int16_t>> many;
  for (int16_t i = 0; i < 70; ++i) many.emplace_back(static_cast<int16_t>(100 + i), 100);
  ObjectId c = AddConnector(a, b, many);
  // One element more than the call is told about, filled with 7s. If the copy of the 70 points ran
  // past its limit, this last element would change.
  std::vector<RoutePoint> room(kMaxRoutePoints + 1, RoutePoint{7, 7});
  store::ConnectorData data{};
  int16_t count = -1;
  EXPECT_EQ(ReadConnectorRoute(c, &data, room.data(), kMaxRoutePoints, &count), 0);
  // A refusal also sets the count to 0, so a caller that looks only at the count sees no points.
  // The node passed further down is refused as well, since it has no route.
  EXPECT_EQ(count, 0);
  EXPECT_EQ(room[kMaxRoutePoints].x, 7);
  EXPECT_EQ(ReadConnectorRoute(a, &data, room.data(), kMaxRoutePoints, &count), 0);
}

// ---- Following moved nodes ----

TEST_F(ConnectorEditingTest, MovingANodeDragsOneEndConnectorsAndTranslatesBothEndOnes) {
  ObjectId a = AddNode(100, 100, 40, 40), b = AddNode(400, 100, 40, 40);
  ObjectId r1 = AddRegion(a, 100, 90, 10, 10);
  ObjectId ab = Connect(a, b);
  // Both ends lie within a, one on its region and one on the node itself, so the move must shift
  // this route as a whole, inner point included.
  ObjectId loop = AddConnector(r1, a, {{100, 95}, {60, 60}, {120, 80}});
  ObjectId bystander = Connect(b, AddNode(400, 400, 40, 40));
  auto bystanderRoute = RouteUnits(bystander);
  EXPECT_EQ(MoveNodeTo(a, store::IntToFixedCoord(100), store::IntToFixedCoord(300)), 1);
  store::FixedCoord dx = 0, dy = 0;
  GetLastDisplacement(&dx, &dy);
  // The displacement is the old position minus the new one: 100 - 300 = -200, in fixed
  // coordinates.
  EXPECT_EQ(dy, -200 * kUnit);
  EXPECT_EQ(RouteUnits(loop), (std::vector<std::pair<int, int>>{{100, 295}, {60, 260}, {120, 280}}));
  // This connector has just one end on the moved node. The far end keeps b's outline at 400 - 20 -
  // 1 = 379, and the near end goes from (121, 100) to (121, 300).
  auto r = RouteUnits(ab);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[1], std::make_pair(379, 100));  // the far end stays on b
  EXPECT_EQ(r[0], std::make_pair(121, 300));  // the near end follows a, kept on its edge
  EXPECT_EQ(RouteUnits(bystander), bystanderRoute);
}

TEST_F(ConnectorEditingTest, ARegionCollectsConnectorsEndingInsideIt) {
  ObjectId a = AddNode(100, 100, 80, 80), b = AddNode(400, 100, 40, 40);
  ObjectId outer = AddRegion(a, 100, 100, 40, 40);
  ObjectId inner = AddRegion(outer, 100, 100, 10, 10);
  ObjectId toInner = AddConnector(inner, b, {{100, 100}, {400, 100}});
  ObjectId toNode = AddConnector(a, b, {{100, 120}, {400, 120}});
  std::vector<ObjectId> got;
  EXPECT_EQ(CollectConnectorsOf(outer, &got), 1);
  // The connector on the nested region counts as ending in the outer one. The one attached to the
  // node itself does not, although the node contains the region.
  EXPECT_EQ(got, std::vector<ObjectId>{toInner});
  EXPECT_EQ(CollectConnectorsOf(a, &got), 1);
  // The vector still held the result of the first call. Finding toInner here just once shows that
  // the call replaces the contents instead of adding to them.
  EXPECT_EQ(got, (std::vector<ObjectId>{toInner, toNode}));
  EXPECT_EQ(CollectConnectorsOf(0, &got), 0);
}

TEST_F(ConnectorEditingTest, AHubOfTwoHundredFiftyConnectorsFollowsWhole) {
  ObjectId hub = AddNode(1000, 1000, 40, 40);
  std::vector<ObjectId> spokes;
  for (int i = 0; i < 250; ++i) {
    // Lays the spokes out 25 to a row, 60 units apart, down to y 740. They are all above the hub,
    // both before and after its move.
    ObjectId n = AddNode(static_cast<int16_t>(200 + (i % 25) * 60), static_cast<int16_t>(200 + (i / 25) * 60), 10, 10);
    spokes.push_back(AddConnector(n, hub, {{static_cast<int16_t>(200 + (i % 25) * 60), static_cast<int16_t>(200 + (i / 25) * 60)}, {1000, 1000}}));
  }
  MoveNodeTo(hub, store::IntToFixedCoord(1000), store::IntToFixedCoord(1500));
  for (ObjectId c : spokes) {
    auto r = RouteUnits(c);
    ASSERT_EQ(r.size(), 2u);
    // The hub's top outline is at 1500 - 20 - 1 = 1479, and one unit is allowed for rounding. A
    // connector left out of the move would still end near y 1000.
    EXPECT_GE(r[1].second, 1478) << c;  // on the moved hub's outline
  }
}

// ---- Connecting ----

TEST_F(ConnectorEditingTest, ConnectingTwoPortNodesIsRefusedWithAMessage) {
  // The refusal opens a message box, so the answer has to be in place before Connect is called.
  win::AnswerMessageBoxIf([](const win::MessageBoxRecord&) { return true; }, win::IDOK);
  ObjectId a = AddNode(100, 100, 40, 40), b = AddNode(300, 100, 40, 40);
  for (ObjectId n : {a, b}) store::SetObjectField(n, ObjectField::NodeState, store::NodeState::Port);
  const size_t before = Chain(store::GetConnectorHeader(page_)).size();
  EXPECT_EQ(Connect(a, b), 0u);
  ASSERT_EQ(win::MessageBoxLog().size(), 1u);
  EXPECT_EQ(win::MessageBoxLog()[0].text, "No arrow between port nodes.");
  EXPECT_EQ(Chain(store::GetConnectorHeader(page_)).size(), before);
}

std::vector<std::string> g_connectCalls;

TEST_F(ConnectorEditingTest, BeforeConnectSeesNodesWordsAndObjectsAndMayVeto) {
  ObjectId a = AddNode(100, 100, 80, 80), b = AddNode(300, 100, 40, 40);
  ObjectId region = AddRegion(a, 100, 100, 20, 20);
  g_connectCalls.clear();
  // Records its arguments and returns 0, which vetoes the connection.
  store::SetBeforeConnectHook([](ObjectId s, ObjectId d, int16_t fo, int16_t heads, ObjectId so,
                                 ObjectId dobj) -> int16_t {
    g_connectCalls.push_back(std::to_string(s) + " " + std::to_string(d) + " " + std::to_string(fo) +
                             " " + std::to_string(heads) + " " + std::to_string(so) + " " +
                             std::to_string(dobj));
    return 0;
  });
  EXPECT_EQ(Connect(region, b), 0u);
  // Flags 0x07 (edge clip, standard heads) over orientation 1; destination
  // head 1 over source head 0.
  ASSERT_EQ(g_connectCalls.size(), 1u);
  // The hook receives the node that owns the region and, separately, the region itself. Each word
  // packs two bytes: 0x0701 is flags over orientation, and 0x0100 is destination head over source
  // head.
  EXPECT_EQ(g_connectCalls[0], std::to_string(a) + " " + std::to_string(b) + " " +
                                   std::to_string(0x0701) + " " + std::to_string(0x0100) + " " +
                                   std::to_string(region) + " " + std::to_string(b));
  // A veto is silent, unlike the refusal between port nodes.
  EXPECT_TRUE(win::MessageBoxLog().empty());
  store::SetBeforeConnectHook(nullptr);
  ObjectId c = Connect(region, b);
  ASSERT_NE(c, 0u);
  // The owning node was only worked out for the hook. The stored end stays the region that was
  // passed in.
  EXPECT_EQ(Field(c, ObjectField::SourceEnd), static_cast<int32_t>(region));  // regions stay
  EXPECT_EQ(Field(c, ObjectField::Kind), store::ObjectKind::Connector);
}

TEST_F(ConnectorEditingTest, AFailedCreationLeavesNoObjectBehind) {
  win::AnswerMessageBoxIf([](const win::MessageBoxRecord&) { return true; }, win::IDOK);
  ObjectId a = AddNode(100, 100, 40, 40), b = AddNode(300, 100, 40, 40);
  store::SetLocalHeapsForTesting(false);
  int made = 0, failed = 0;
  // Each round lets k allocations succeed and fails the later ones, so the failure moves through
  // the steps of creation until k is large enough for it to finish.
  for (long k = 0; k < 30; ++k) {
    // Read again in each round, because the rounds that succeed add connectors to the same page.
    const auto before = Chain(store::GetConnectorHeader(page_));
    win::ClearMessageBoxLog();
    win::testing::FailGlobalAllocAfter(k);
    ObjectId c = Connect(a, b);
    // Lifted before the checks, so that they read the page under normal conditions.
    win::testing::ClearGlobalAllocFaults();
    if (c) {
      ++made;
      EXPECT_EQ(RouteUnits(c).size(), 2u);
    } else {
      ++failed;
      // Comparing the whole chain, not just its length, also catches a half-made connector left in
      // it or a changed order.
      EXPECT_EQ(Chain(store::GetConnectorHeader(page_)), before) << k;
      // The store may report its own shortage first; the creation's message
      // comes last.
      ASSERT_FALSE(win::MessageBoxLog().empty()) << k;
      const std::string t = win::MessageBoxLog().back().text;
      EXPECT_TRUE(t == Text(148) || t == Text(150) || t == Text(104)) << t;
    }
  }
  // Both outcomes must occur, otherwise the range of k would have tested only success or only
  // failure.
  EXPECT_GT(made, 0);
  EXPECT_GT(failed, 0);
}

TEST_F(ConnectorEditingTest, BoundaryConnectorsCarryTheSubpageAndHeadSizesInUnits) {
  ObjectId node = AddNode(100, 100, 40, 40), target = AddNode(300, 100, 40, 40);
  ObjectId subpage = AddPage();
  ObjectId member = AddConnector(node, target, {{100, 100}, {300, 100}});
  store::SetObjectField(member, ObjectField::HeadAtDestination, 1);
  const int16_t flag = 1;
  // The member, its flag and the target are passed as arrays of length 1, matching the count.
  ASSERT_EQ(CreateBoundaryConnectors(page_, subpage, node, 1, &member, &flag, &target, 0), 1);
  ObjectId made = Chain(store::GetConnectorHeader(page_)).back();
  // Guards the checks below: if nothing had been added, the last connector in the chain would be
  // the member itself.
  ASSERT_NE(made, member);
  EXPECT_EQ(Field(made, ObjectField::CRefineId), static_cast<int32_t>(subpage));
  // The default head of 4 by 8 points has to arrive converted to units, as 16 by 32.
  EXPECT_EQ(Field(made, ObjectField::HeadWidth), 16);
  EXPECT_EQ(Field(made, ObjectField::HeadLength), 32);
  EXPECT_EQ(Field(made, ObjectField::HeadAtDestination), 1);
  EXPECT_EQ(RouteUnits(made), (std::vector<std::pair<int, int>>{{121, 100}, {279, 100}}));
}

TEST_F(ConnectorEditingTest, CrossConnectorsAndCoarseLinksOnlyWithTheSettingOn) {
  ObjectId coarse = AddNode(100, 100, 40, 40), plain = AddNode(300, 100, 40, 40);
  ObjectId subpage = RefineByNewPage(coarse);
  ObjectId off = Connect(coarse, plain);
  // This connector stays on the page without a link, so it does not count as the coarse connector
  // that stops the next one from getting its link.
  EXPECT_EQ(Field(off, ObjectField::CRefineId), 0);
  shell::GetDocumentSettings().CreateCrossConns = 1;
  ObjectId on = Connect(coarse, plain);
  EXPECT_EQ(Field(on, ObjectField::CRefineId), static_cast<int32_t>(subpage));
  // Once one coarse connector joins the two, the next gets no link.
  EXPECT_EQ(Field(Connect(plain, coarse), ObjectField::CRefineId), 0);

  // On the subpage, a connector from a port node gets a hidden cross
  // connector from the node the port stands for.
  ObjectId port = AddNode(100, 100, 20, 20, subpage), inner = AddNode(300, 300, 20, 20, subpage);
  store::SetObjectField(port, ObjectField::NodeState, store::NodeState::Port);
  // RepId names the node on the parent page that the port stands for. The cross connector takes
  // its source from here.
  store::SetObjectField(port, ObjectField::RepId, static_cast<int32_t>(plain));
  RoutePoint route[2]{};
  GetObjectCenterPoint(port, &route[0].x, &route[0].y);
  GetObjectCenterPoint(inner, &route[1].x, &route[1].y);
  ObjectId sub = ConnectObjects(subpage, port, inner, 2, route);
  ASSERT_NE(sub, 0u);
  // The subpage connector names its counterpart in CRepId. That one is kept in the parent page's
  // list, although its destination is the inner node on the subpage.
  auto cross = static_cast<ObjectId>(Field(sub, ObjectField::CRepId));
  ASSERT_NE(cross, 0u);
  EXPECT_EQ(IsHiddenConnector(cross), 1);
  EXPECT_EQ(store::GetParent(cross), store::GetConnectorHeader(page_));
  EXPECT_EQ(Field(cross, ObjectField::SourceEnd), static_cast<int32_t>(plain));
  EXPECT_EQ(Field(cross, ObjectField::DestinationEnd), static_cast<int32_t>(inner));
  // A hidden connector must not count as the most recent one.
  EXPECT_NE(Field(store::GetConnectorHeader(page_), ObjectField::RecentObject0), static_cast<int32_t>(cross));
}

// ---- Recent slots and the last two nodes ----

TEST_F(ConnectorEditingTest, RecentSlotsShiftAroundHolesAndDropTheOldest) {
  // The slots only hold numbers here, so made-up ids such as 10 to 13 serve without any objects
  // behind them. The value 1 marks a hole.
  ObjectId h = store::GetNodeHeader(page_);
  auto slots = [&] {
    std::vector<ObjectId> s;
    for (int i = 0; i < 4; ++i)
      s.push_back(static_cast<ObjectId>(
          Field(h, static_cast<ObjectField>(static_cast<int32_t>(ObjectField::RecentObject0) + i))));
    return s;
  };
  // Writes the four slots directly, so each case starts from a known state and not from the result
  // of the one before.
  auto set = [&](std::vector<ObjectId> s) {
    for (int i = 0; i < 4; ++i)
      store::SetObjectField(h, static_cast<ObjectField>(static_cast<int32_t>(ObjectField::RecentObject0) + i),
                            static_cast<int32_t>(s[static_cast<size_t>(i)]));
  };
  struct Case {
    std::vector<ObjectId> before;
    ObjectId push;
    ObjectId remove;
    std::vector<ObjectId> after;
  };
  // A push takes the id from its old place and shifts only the slots before it: pushing 12 onto
  // 10, 11, 12, 13 moves 10 and 11 and leaves 13. A new id shifts them all and drops the last. A
  // removal moves the later slots up and puts a 1 at the end.
  const Case cases[] = {
      {{10, 11, 12, 13}, 12, 0, {12, 10, 11, 13}},  // from slot 64
      {{10, 11, 12, 13}, 11, 0, {11, 10, 12, 13}},
      {{10, 11, 12, 13}, 10, 0, {10, 11, 12, 13}},
      {{10, 11, 12, 13}, 13, 0, {13, 10, 11, 12}},
      {{10, 11, 12, 13}, 20, 0, {20, 10, 11, 12}},
      {{10, 1, 12, 1}, 20, 0, {20, 10, 1, 12}},     // holes keep their places
      {{10, 11, 12, 13}, 0, 11, {10, 12, 13, 1}},
      {{10, 1, 12, 1}, 0, 10, {1, 12, 1, 1}},
      {{10, 11, 12, 13}, 0, 30, {10, 11, 12, 13}},
  };
  for (const Case& k : cases) {
    set(k.before);
    // 0 in a case means that this operation is not part of it.
    if (k.push) PushRecentObject(h, k.push);
    if (k.remove) RemoveRecentObject(h, k.remove);
    EXPECT_EQ(slots(), k.after) << k.push << " " << k.remove;
  }
}

TEST_F(ConnectorEditingTest, TheLastTwoNodesComeFromTheSlotsOrTheListOrareMissing) {
  ObjectId h = store::GetNodeHeader(page_);
  ObjectId a = AddNode(100, 100, 40, 40), b = AddNode(300, 100, 40, 40), c = AddNode(500, 100, 40, 40);
  auto slot = [&](int i, ObjectId v) {
    store::SetObjectField(h, static_cast<ObjectField>(static_cast<int32_t>(ObjectField::RecentObject0) + i),
                          static_cast<int32_t>(v));
  };
  ObjectId s = 0, d = 0;
  // Slot 0 holds the newest node and becomes the destination, while the older one in slot 1
  // becomes the source. This does not depend on the order in the node list, where a comes before
  // c.
  slot(0, c);
  slot(1, a);
  EXPECT_EQ(GetLastTwoNodes(page_, &s, &d, 0), 1);
  EXPECT_EQ(s, a);
  EXPECT_EQ(d, c);
  slot(1, 1);  // only one remembered: the node before it in the list
  EXPECT_EQ(GetLastTwoNodes(page_, &s, &d, 0), 1);
  // With just c remembered, its predecessor in the list, b, becomes the source.
  EXPECT_EQ(s, b);
  slot(0, a);  // the remembered node is first in the list
  win::AnswerMessageBoxIf([](const win::MessageBoxRecord&) { return true; }, win::IDOK);
  // Slot 1 is still a hole and a has no predecessor, so both ways of finding the source fail.
  // Nothing is created and the message is shown.
  EXPECT_EQ(ConnectByPicking(page_, 0), 0u);
  ASSERT_EQ(win::MessageBoxLog().size(), 1u);
  EXPECT_EQ(win::MessageBoxLog()[0].text, "Cannot locate last two nodes.");
  slot(0, c);
  slot(1, b);
  ObjectId made = ConnectByPicking(page_, 0);
  ASSERT_NE(made, 0u);
  EXPECT_EQ(Field(made, ObjectField::SourceEnd), static_cast<int32_t>(b));
  EXPECT_EQ(Field(made, ObjectField::DestinationEnd), static_cast<int32_t>(c));
}

// ---- Deleting ----

std::vector<std::string> g_deleteCalls;

TEST_F(ConnectorEditingTest, DeletingAsksAndTakesTheCrossConnectorAndPortNodesAlong) {
  ObjectId coarse = AddNode(100, 100, 40, 40), plain = AddNode(300, 100, 40, 40);
  ObjectId subpage = RefineByNewPage(coarse);
  ObjectId c = Connect(coarse, plain);
  store::SetObjectField(c, ObjectField::HeadAtSource, 0);
  // Made by hand and entered in CRepId, because the setting that creates cross connectors is off
  // in this test.
  ObjectId cross = AddConnector(coarse, plain, {{100, 100}, {300, 100}});
  store::SetObjectFlags(cross, 7, 1);
  store::SetObjectField(c, ObjectField::CRepId, static_cast<int32_t>(cross));
  ObjectId port = AddNode(50, 50, 20, 20, subpage), otherPort = AddNode(90, 50, 20, 20, subpage);
  for (ObjectId p : {port, otherPort}) {
    store::SetObjectField(p, ObjectField::NodeState, store::NodeState::Port);
    store::SetObjectField(p, ObjectField::RepId, static_cast<int32_t>(plain));
  }
  // Both ports stand for the same node, so RepId cannot tell them apart. Owned ties just this one
  // to the connector, and that decides which of them goes with it.
  store::SetObjectField(port, ObjectField::Owned, static_cast<int32_t>(c));
  g_deleteCalls.clear();
  store::SetAfterDeleteConnectorHook([](ObjectId, ObjectId s, ObjectId d, int16_t o, ObjectId se,
                                        ObjectId de, ObjectId p) -> int16_t {
    g_deleteCalls.push_back(std::to_string(s) + " " + std::to_string(d) + " " + std::to_string(o) + " " +
                            std::to_string(se) + " " + std::to_string(de) + " " + std::to_string(p));
    return 1;
  });

  win::AnswerMessageBox("Delete the Arrow?", win::IDNO, 1);
  // A second argument of 0 asks first. After a No, the connector must still exist without the OMIT
  // flag, and the hook must not have been called.
  EXPECT_EQ(DeleteConnector(c, 0), 0);
  EXPECT_TRUE(store::IsValidObject(c));
  EXPECT_FALSE(store::HasAnyObjectFlag(c, 0, store::ObjectFlag::OMIT));
  EXPECT_TRUE(g_deleteCalls.empty());

  win::AnswerMessageBox("Delete the Arrow?", win::IDYES, 1);
  EXPECT_EQ(DeleteConnector(c, 0), 1);
  EXPECT_FALSE(store::IsValidObject(c));
  EXPECT_FALSE(store::IsValidObject(cross));
  EXPECT_FALSE(store::IsValidObject(port));
  EXPECT_TRUE(store::IsValidObject(otherPort));  // made for another connector
  // The cross connector's deletion reports first, then the connector's.
  ASSERT_EQ(g_deleteCalls.size(), 2u);
  // The hook gets the two nodes, the orientation, the two end objects and the page. The nodes and
  // end objects are equal here because neither end is a region; the 1 stands for a destination
  // head only.
  EXPECT_EQ(g_deleteCalls[1], std::to_string(coarse) + " " + std::to_string(plain) + " 1 " +
                                  std::to_string(coarse) + " " + std::to_string(plain) + " " +
                                  std::to_string(page_));
  // Already gone, a null id or no connector: nothing to do.
  EXPECT_EQ(DeleteConnector(c, 1), 1);
  EXPECT_EQ(DeleteConnector(0, 1), 1);
  EXPECT_EQ(DeleteConnector(plain, 1), 1);
  EXPECT_TRUE(store::IsValidObject(plain));
}

TEST_F(ConnectorEditingTest, DeletingAListGoesByKindWithTheFlags) {
  ObjectId a = AddNode(100, 100, 40, 40), b = AddNode(300, 100, 40, 40);
  ObjectId c = Connect(a, b);
  ObjectId region = AddRegion(b, 300, 100, 10, 10);
  const ObjectId list[] = {c, region, page_};
  // The flag 1 passes through to the single deletions, so no question is asked. The page in the
  // list is skipped and the call still reports success.
  EXPECT_EQ(DeleteObjectList(list, 3, 1), 1);
  EXPECT_FALSE(store::IsValidObject(c));
  EXPECT_FALSE(store::IsValidObject(region));
  EXPECT_TRUE(store::IsValidObject(page_));
  EXPECT_TRUE(win::MessageBoxLog().empty());
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

TEST(RubberBandGeometry, RightAngleAndAxisConstraintPickTheNearerCorner) {
  struct Case {
    win::POINT anchor, moving;
    bool second;
    win::POINT secondAnchor, snapped;
  };
  // The two candidate corners are (second x, anchor y) and (anchor x, second y). For (90, 10) the
  // squared distances are 200 to (100, 0) and 16200 to (0, 100), so the first wins. For (50, 50)
  // both are 5000.
  const Case cases[] = {
      {{0, 0}, {90, 10}, true, {100, 100}, {100, 0}},   // nearer (second x, anchor y)
      {{0, 0}, {10, 90}, true, {100, 100}, {0, 100}},   // nearer (anchor x, second y)
      {{0, 0}, {50, 50}, true, {100, 100}, {100, 0}},   // a tie takes the second corner
      {{7, 9}, {50, 50}, false, {0, 0}, {7, 9}},        // no second anchor: the anchor itself
  };
  for (const Case& k : cases) {
    win::POINT m = k.moving;
    SnapToRightAngle(k.anchor, &m, k.second ? &k.secondAnchor : nullptr);
    EXPECT_EQ(m.x, k.snapped.x) << k.moving.x << "," << k.moving.y;
    EXPECT_EQ(m.y, k.snapped.y) << k.moving.x << "," << k.moving.y;
  }
  const win::POINT o{100, 100};
  struct Axis {
    win::POINT point, expected;
  };
  // The larger offset from the origin decides which coordinate is kept. (150, 110) is 50 across
  // and 10 down, so y returns to 100. With equal offsets, as for (130, 130), y is kept and x
  // returns to 100.
  for (const Axis& a : {Axis{{150, 110}, {150, 100}}, Axis{{110, 150}, {100, 150}}, Axis{{130, 130}, {100, 130}}}) {
    const win::POINT c = ConstrainToAxis(o, a.point);
    EXPECT_EQ(c.x, a.expected.x);
    EXPECT_EQ(c.y, a.expected.y);
  }
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

// Deleting a connector allocates nothing it needs: with every allocation
// failing it still goes whole, and nothing is left hidden on the page.
TEST_F(ConnectorEditingTest, DeletingAConnectorSucceedsWithNoMemoryLeft) {
  ObjectId a = AddNode(100, 100, 40, 40), b = AddNode(300, 100, 40, 40);
  // The second connector joins the same two nodes the other way round, so the test can tell
  // whether the deletion touches more than its target.
  ObjectId c = Connect(a, b), other = Connect(b, a);
  ASSERT_NE(c, 0u);
  win::AnswerMessageBox("Delete the Arrow?", win::IDYES, 1);
  win::testing::FailGlobalAllocAfter(0);
  // The result is kept and the faults are lifted before the checks, so only the deletion itself
  // runs without memory.
  const int16_t result = DeleteConnector(c, 0);
  win::testing::ClearGlobalAllocFaults();
  EXPECT_EQ(result, 1);
  EXPECT_FALSE(store::IsValidObject(c));
  std::vector<ObjectId> left;
  // Walks the list directly and looks at the flag of each connector left, since a deletion that
  // stopped halfway could leave one in place but omitted.
  for (ObjectId o = store::GetFirstChild(store::GetConnectorHeader(page_)); o; o = store::GetNextSibling(o)) {
    left.push_back(o);
    EXPECT_FALSE(store::HasAnyObjectFlag(o, 0, store::ObjectFlag::OMIT));
  }
  EXPECT_EQ(left, std::vector<ObjectId>{other});
  ASSERT_EQ(win::MessageBoxLog().size(), 1u);  // the question only, no failure
}

}  // namespace
}  // namespace engine::testing
