// The object members of the engine call interface in the running program,
// with the page in its window: which objects each member accepts (a failed
// call changes no record, no owned block, no default and no out-parameter),
// the units they speak, their edge cases, and a model built through them
// that the page window shows and one Undo takes back.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <string>

#include "engine/object_deletion.h"
#include "engine/regions.h"
#include "engine/selection_state.h"
#include "engine/text_block.h"
#include "engine/text_variables.h"
#include "shell/page_attributes.h"
#include "store/engine_interface.h"
#include "store/hook_table.h"
#include "store/pictures.h"
#include "store/undo.h"
#include "tests/engine/page_program_fixture.h"
#include "tests/store/engine_interface_objects_support.h"

namespace {

using api_testing::OutParams;
using api_testing::StoreState;
using store::FixedCoord;
using store::ObjectField;
using store::ObjectId;
using store::RoutePoint;

// A page unit is 8192 steps of a FixedCoord, so U(200) is 1638400. The last test reads the window
// at the same numbers: a box centred at U(500), U(400) is looked for at pixel 500, 400.
constexpr FixedCoord U(int units) { return units * 8192; }  // page units
// A point is 32768 steps, four page units, so Pt(3) is 98304 or 0x18000. Negative distances are
// written as -Pt(3), which negates after the shift.
constexpr FixedCoord Pt(int points) { return points << 15; }

// The base fixture gives the page, its window and AddBox; this class adds a raw field reader and a
// maker for shapes other than the plain box.
class ObjectMembersTest : public engine::testing::PageProgramTest {
 protected:
  // Reads the stored field directly, past the call interface, so that a test can compare what a
  // member wrote with what its matching reader answers.
  int32_t F(ObjectId o, ObjectField f) { return store::GetObjectField(o, f); }

  // Makes a node from the default look with only the geometry and shape replaced. Polygons and
  // polylines need their points here; other shapes leave n at 0 and points null. Each node gets
  // the same place and size arguments, so a test that makes several must not rely on where they
  // lie.
  ObjectId AddShaped(uint16_t shape, int16_t n = 0, const RoutePoint* points = nullptr) {
    store::VisualAttributes v{};
    engine::FillDefaultVisualAttributes(&v);
    store::MakeGeometry(&v.geometry, U(600), U(600), U(80), U(60));
    v.shape = shape;
    ObjectId made = engine::AllocateNode(page, &v, nullptr, 0, n, points, engine::kRedrawNewNode);
    // The new node's pending redraw work is finished here, so it cannot mix with what the test
    // does next.
    harness::PumpUntilIdle();
    return made;
  }
};

// ---- Which objects each member accepts ----

// The objects every member is tried on, in this order.
enum Subject { kZero, kStale, kPage, kBox, kConn, kRegion, kRounded, kWedge, kPolygon, kPolyline, kPort, kSubjects };
// A subject's place in the enum is its bit in an accept mask and also its index in ids, so all
// three shift together when a subject is added.
constexpr uint32_t Bit(Subject s) { return 1u << s; }
// With eleven subjects the full mask is 0x7FF; taking away bits 0 and 1 for the zero and the
// deleted id leaves 0x7FC. A new subject put before kSubjects joins this mask by itself, but not
// the hand-written masks below.
constexpr uint32_t kLive = ((1u << kSubjects) - 1) & ~(Bit(kZero) | Bit(kStale));
// The region is left out because its object kind is Region, not Node; members that take both use
// the next mask.
constexpr uint32_t kNodes = Bit(kBox) | Bit(kRounded) | Bit(kWedge) | Bit(kPolygon) | Bit(kPolyline) | Bit(kPort);
constexpr uint32_t kNodesAndRegion = kNodes | Bit(kRegion);
// Polygons and polylines are missing because they own point blocks, and members that swap one
// shape for another refuse them.
constexpr uint32_t kPlainShapes = Bit(kBox) | Bit(kRegion) | Bit(kRounded) | Bit(kWedge) | Bit(kPort);
// The page drops out because the fixture sets its colour word to 0, and the members for a single
// colour refuse an object whose word is 0.
constexpr uint32_t kWithColors = kLive & ~Bit(kPage);

// One member of the call interface with the subjects it must accept. Check runs the call on every
// subject, so each row covers refusals as well as successes.
struct Row {
  const char* member;
  uint32_t accepts;  // the subjects it succeeds on; it fails on the others
  // Gets the subject's id and a fresh set of out-parameters. It must answer 1 for success and 0
  // for refusal; a member that answers a count has to be converted in the lambda.
  std::function<int32_t(ObjectId, OutParams&)> call;
  bool hasResult = true;  // false: a member without a result, checked by its effect only
};

// Prepares one object of every subject, then lets each test hand Check a table of rows. The
// fixture is built anew for each test, so rows of one table share objects but tables do not.
class ObjectMembersContractTest : public ObjectMembersTest {
 protected:
  void SetUp() override {
    ObjectMembersTest::SetUp();
    ASSERT_TRUE(window);
    ids[kZero] = 0;
    // Made early but deleted at the end of the setup. Its id is then non-zero and its record still
    // says Node, so a member has to notice the deletion itself to refuse it.
    const ObjectId doomed = AddBox(700, 100, 20, 20);
    ids[kPage] = page;
    store::SetObjectField(page, ObjectField::Color, 0);  // a page has no colours
    ids[kBox] = a = AddBox(200, 200);
    b = AddBox(500, 200);
    // The connector runs from a, which is the box subject, to b, which is no subject. The rows
    // about connector ends rely on that.
    ids[kConn] = engine::testing::ConnectCentres(page, a, b);
    ObjectId holder = AddBox(300, 500, 200, 150);
    ObjectId inner = AddBox(300, 500, 40, 30);
    // The inner box shares the holder's centre and is smaller, 40 by 30 within 200 by 150.
    // MakeRegion turns it into a region in place, so its id stays valid as the region subject.
    ASSERT_EQ(engine::MakeRegion(inner, holder), 1);
    ids[kRegion] = inner;
    ids[kRounded] = AddShaped(store::ShapeCode::RoundedBox);
    ids[kWedge] = AddShaped(store::ShapeCode::Wedge);
    // The polygon and the polyline are made from the same three points, so a different answer for
    // the two can only come from their shape code.
    const RoutePoint tri[3] = {{U(100), U(700)}, {U(160), U(700)}, {U(130), U(650)}};
    ids[kPolygon] = AddShaped(store::ShapeCode::Polygon, 3, tri);
    ids[kPolyline] = AddShaped(store::ShapeCode::Polyline, 3, tri);
    ids[kPort] = AddBox(700, 400, 30, 30);
    // The port state is written straight into the record, with no owned connector set. The rows
    // therefore test acceptance by state alone; real port links are covered in
    // PortNodeLinksAndOwnership.
    store::SetObjectField(ids[kPort], ObjectField::NodeState, store::NodeState::Port);
    // Deleted last, so that no later object takes its id.
    ASSERT_EQ(engine::DeleteNode(doomed, engine::kDeleteQuiet), 1);
    ids[kStale] = doomed;
    // Starts at the page because the zero subject is meant to be 0; the deleted one is checked by
    // its kind below.
    for (int s = kPage; s < kSubjects; ++s) ASSERT_NE(ids[s], 0u) << s;
    ASSERT_EQ(store::GetObjectKind(ids[kRegion]), store::ObjectKind::Region);
    ASSERT_EQ(store::GetObjectKind(ids[kStale]), store::ObjectKind::Node);  // the record keeps its kind
    // Boxes made here start without colours; give every object but the
    // page some.
    for (int s = kBox; s < kSubjects; ++s) {
      // Colours 1, 2, 3 make the word 0x01020300. Any non-zero word will do: with 0 the
      // single-colour members would refuse these subjects and their rows would fail.
      if (F(ids[s], ObjectField::Color) == 0) {
        ASSERT_EQ(api::SetObjectColors(ids[s], 1, 2, 3), 1);
      }
    }
  }

  // Each row on each subject: successes are taken back with Undo (and the
  // defaults put back); failures must leave everything as it was.
  void Check(const std::vector<Row>& rows) {
    // Every row meets every subject, one undo step per call. The subjects are reused by later
    // rows, so each success has to be taken back before the next call.
    for (const Row& row : rows) {
      for (int s = 0; s < kSubjects; ++s) {
        // Names the member and the subject number in any failure below, as the loop itself would
        // not tell them apart.
        SCOPED_TRACE(std::string(row.member) + " on subject " + std::to_string(s));
        const bool accepted = row.accepts & (1u << s);
        // Taken before the undo step opens, so that the comparison after a refusal also covers the
        // opening and closing of the step.
        const StoreState before = StoreState::Take();
        // Fresh for each call; values left by an earlier success would make Untouched fail for a
        // later refusal.
        OutParams outs;
        store::OpenUndoStep(1);
        const int32_t result = row.call(ids[s], outs);
        store::CloseUndoStep();
        if (accepted) {
          if (row.hasResult) {
            // Exactly 1 is asked for, not just any non-zero value.
            EXPECT_EQ(result, 1);
          }
          // A call that only reads may leave no step behind, so Undo is asked for only when there
          // is something to take back.
          if (store::CanUndo()) store::Undo();
          // Members that accept id 0 write the defaults for new objects. They are put back
          // separately so that the next subject starts from the same defaults.
          before.defaults.Restore();
        } else {
          if (row.hasResult) {
            EXPECT_EQ(result, 0);
          }
          EXPECT_TRUE(outs.Untouched());
          // The whole state is compared, so a refused call that wrote part of its change before
          // giving up fails here even though it answered 0.
          EXPECT_TRUE(StoreState::Take() == before) << "the store changed";
        }
      }
    }
  }

  // Indexed by Subject. The zero entry stays 0 and the stale entry holds the id of the deleted
  // box.
  std::array<ObjectId, kSubjects> ids{};
  // The two ends of the connector subject; a is the same object as ids[kBox].
  ObjectId a = 0, b = 0;
};

// Rep and refine ids belong to nodes and connectors, the owned id to nodes only, and the owned end
// to ports only. Region ids are refused even by a region's own holder kind, the node.
TEST_F(ObjectMembersContractTest, IdentityAndLinkMembersAcceptTheirKindsOnly) {
  Check({
      {"GetRegionId", Bit(kRegion), [](ObjectId id, OutParams& o) { return api::GetRegionId(id, &o.u32[0]); }},
      {"SetRegionId", Bit(kRegion), [](ObjectId id, OutParams&) { return api::SetRegionId(id, 109); }},
      {"QueryObjectFlags", kLive,
       [](ObjectId id, OutParams& o) { return api::QueryObjectFlags(id, 1, 0, &o.i16[0]); }},
      {"GetObjectRepId", kNodes | Bit(kConn),
       [](ObjectId id, OutParams& o) { return api::GetObjectRepId(id, &o.ids[0]); }},
      {"SetObjectRepId", kNodes | Bit(kConn), [](ObjectId id, OutParams&) { return api::SetObjectRepId(id, 5); }},
      {"SetObjectRefineId", kNodes | Bit(kConn),
       [](ObjectId id, OutParams&) { return api::SetObjectRefineId(id, 0); }},
      {"SetNodeOwnedId", kNodes, [](ObjectId id, OutParams&) { return api::SetNodeOwnedId(id, 1); }},
      {"SetPortNodeOwnedEnd", Bit(kPort), [](ObjectId id, OutParams&) { return api::SetPortNodeOwnedEnd(id, 1); }},
      {"SetPageParentNode", Bit(kPage), [](ObjectId id, OutParams&) { return api::SetPageParentNode(id, 0); }},
      {"SetObjectCodeField", kLive,
       [](ObjectId id, OutParams&) {
         // The member returns nothing, so the lambda's 0 is filler that hasResult keeps Check from
         // comparing. The row still proves that the zero and the deleted id leave the store
         // unchanged.
         api::SetObjectCodeField(id, 203);
         return 0;
       },
       false},
      {"SetTextParent", kLive,
       [](ObjectId id, OutParams&) {
         api::SetTextParent(id, 9);
         return 0;
       },
       false},
  });
}

// GetPolygonPoints answers how many points it copied, so its row turns a positive count into 1.
// The wedge members also accept id 0, which stands for the default angles.
TEST_F(ObjectMembersContractTest, GeometryMembersAcceptTheirKindsAndShapesOnly) {
  // The last point repeats the first, so the four entries have three distinct corners. The polygon
  // row passes all four and the polyline row only the first three.
  const RoutePoint square[4] = {{U(10), U(10)}, {U(50), U(10)}, {U(50), U(50)}, {U(10), U(10)}};
  Check({
      {"GetObjectSize", kNodesAndRegion | Bit(kPage),
       [](ObjectId id, OutParams& o) { return api::GetObjectSize(id, &o.i32[0], &o.i32[1]); }},
      {"GetObjectCenter", kNodesAndRegion | Bit(kPage),
       [](ObjectId id, OutParams& o) { return api::GetObjectCenter(id, &o.i32[0], &o.i32[1]); }},
      {"GetObjectBounds", kNodesAndRegion | Bit(kPage),
       [](ObjectId id, OutParams& o) { return api::GetObjectBounds(id, &o.i32[0], &o.i32[1], &o.i32[2], &o.i32[3]); }},
      {"MoveObjectTo", kNodesAndRegion, [](ObjectId id, OutParams&) { return api::MoveObjectTo(id, U(400), U(300)); }},
      {"SetObjectSize", kNodesAndRegion | Bit(kPage),
       [](ObjectId id, OutParams&) { return api::SetObjectSize(id, U(90), U(70)); }},
      {"SetObjectShape", kPlainShapes, [](ObjectId id, OutParams&) { return api::SetObjectShape(id, 2); }},
      {"GetRoundedBoxCorner", Bit(kRounded),
       [](ObjectId id, OutParams& o) { return api::GetRoundedBoxCorner(id, &o.i32[0], &o.i32[1]); }},
      {"SetRoundedBoxCorner", Bit(kRounded),
       [](ObjectId id, OutParams&) { return api::SetRoundedBoxCorner(id, U(8), U(8)); }},
      {"GetWedgeAngles", Bit(kZero) | Bit(kWedge),
       [](ObjectId id, OutParams& o) { return api::GetWedgeAngles(id, &o.i16[0], &o.i16[1]); }},
      {"SetWedgeAngles", Bit(kZero) | Bit(kWedge),
       [](ObjectId id, OutParams&) { return api::SetWedgeAngles(id, 300, 30); }},
      {"GetPolygonPointCount", Bit(kPolygon),
       [](ObjectId id, OutParams& o) { return api::GetPolygonPointCount(id, &o.i16[0]); }},
      {"GetPolylinePointCount", Bit(kPolyline),
       [](ObjectId id, OutParams& o) { return api::GetPolylinePointCount(id, &o.i16[0]); }},
      {"GetPolygonPoints", Bit(kPolygon),
       [](ObjectId id, OutParams& o) { return api::GetPolygonPoints(id, o.points, 64) > 0 ? 1 : 0; }},
      {"SetPolygonPoints", Bit(kPolygon),
       [&](ObjectId id, OutParams&) { return api::SetPolygonPoints(id, 4, square); }},
      {"SetPolylinePoints", Bit(kPolyline),
       [&](ObjectId id, OutParams&) { return api::SetPolylinePoints(id, 3, square); }},
      {"ClearNodePicture", kPlainShapes, [](ObjectId id, OutParams&) { return api::ClearNodePicture(id); }},
  });
}

// The single-colour members refuse both id 0 and the page, while SetObjectColors accepts both,
// since it writes the whole colour word and needs no earlier one.
TEST_F(ObjectMembersContractTest, VisualMembersAcceptLiveObjectsAndTheDefaults) {
  Check({
      {"SetObjectLineColor", kWithColors, [](ObjectId id, OutParams&) { return api::SetObjectLineColor(id, 3); }},
      {"SetObjectFillColor", kWithColors, [](ObjectId id, OutParams&) { return api::SetObjectFillColor(id, 3); }},
      {"SetObjectTextColor", kWithColors, [](ObjectId id, OutParams&) { return api::SetObjectTextColor(id, 3); }},
      {"GetObjectLineColor", kWithColors,
       [](ObjectId id, OutParams& o) { return api::GetObjectLineColor(id, &o.u8[0]); }},
      {"GetObjectFillColor", kWithColors,
       [](ObjectId id, OutParams& o) { return api::GetObjectFillColor(id, &o.u8[0]); }},
      {"GetObjectTextColor", kWithColors,
       [](ObjectId id, OutParams& o) { return api::GetObjectTextColor(id, &o.u8[0]); }},
      {"SetObjectColors", kLive | Bit(kZero), [](ObjectId id, OutParams&) { return api::SetObjectColors(id, 1, 2, 3); }},
      {"GetObjectColors", kLive | Bit(kZero),
       [](ObjectId id, OutParams& o) { return api::GetObjectColors(id, &o.u8[0], &o.u8[1], &o.u8[2]); }},
      {"GetObjectLineStyle", kLive | Bit(kZero),
       [](ObjectId id, OutParams& o) {
         // The out-parameters are, in order, line type, thickness in points, fill, and the flag
         // that tells whether the style is applied.
         return api::GetObjectLineStyle(id, &o.i32[0], &o.i16[0], &o.i32[1], &o.i16[1]);
       }},
      {"SetObjectLineStyle", kLive | Bit(kZero),
       [](ObjectId id, OutParams&) { return api::SetObjectLineStyle(id, 1, 2, 1, 1); }},
      {"SetObjectLineThickness", kLive,
       [](ObjectId id, OutParams&) { return api::SetObjectLineThickness(id, 0x8000); }},
      {"SetObjectLineType", kLive, [](ObjectId id, OutParams&) { return api::SetObjectLineType(id, 102); }},
      {"SetObjectFillPattern", kLive, [](ObjectId id, OutParams&) { return api::SetObjectFillPattern(id, 2); }},
      {"SetStandardNodeLook", kNodesAndRegion, [](ObjectId id, OutParams&) { return api::SetStandardNodeLook(id); }},
      {"SetObjectFlagAndRedraw", kLive,
       [](ObjectId id, OutParams&) { return api::SetObjectFlagAndRedraw(id, store::ObjectFlag::OMIT, 1); }},
      {"ApplyNodeShape", kNodesAndRegion,
       [this](ObjectId id, OutParams&) {
         // The list holds the model itself and a second node, b, so there is an object to change
         // whichever node or region is the model.
         const ObjectId list[2] = {id, b};
         return api::ApplyNodeShape(list, 2, id, 0);
       }},
      {"SetPageTemplateFlag", Bit(kPage),
       [](ObjectId id, OutParams&) {
         // Only the page is listed as accepting, so for each other live subject Check demands an
         // unchanged store, which a void member could not report by its result.
         api::SetPageTemplateFlag(id, 1);
         return 0;
       },
       false},
  });
}

// Id 0 reaches the defaults for new connectors in the style, flag and head members. Members about
// ends, points or clipping need a real connector and refuse it.
TEST_F(ObjectMembersContractTest, ConnectorMembersAcceptConnectorsAndTheDefaults) {
  // Local copies let the lambda capture the two ids by value; the members a and b would be reached
  // through the fixture.
  const ObjectId from = a, to = b;
  Check({
      {"SetConnectorHeads", Bit(kZero) | Bit(kConn), [](ObjectId id, OutParams&) { return api::SetConnectorHeads(id, 3); }},
      {"SetConnectorClipped", Bit(kZero) | Bit(kConn),
       [](ObjectId id, OutParams&) { return api::SetConnectorClipped(id, 1); }},
      {"SetConnectorLocked", Bit(kZero) | Bit(kConn),
       [](ObjectId id, OutParams&) { return api::SetConnectorLocked(id, 1); }},
      {"GetConnectorBridgeStyle", Bit(kZero) | Bit(kConn),
       [](ObjectId id, OutParams& o) { return api::GetConnectorBridgeStyle(id, &o.i16[0]); }},
      {"SetConnectorBridgeStyle", Bit(kZero) | Bit(kConn),
       [](ObjectId id, OutParams&) { return api::SetConnectorBridgeStyle(id, 2); }},
      {"GetConnectorStyle", Bit(kZero) | Bit(kConn),
       [](ObjectId id, OutParams& o) {
         // The out-parameters are head width, head length, connector shape, then the two sizes
         // stored as 16-bit values.
         return api::GetConnectorStyle(id, &o.i32[0], &o.i32[1], &o.i32[2], &o.i16[0], &o.i16[1]);
       }},
      {"SetConnectorStyle", Bit(kZero) | Bit(kConn),
       [](ObjectId id, OutParams&) { return api::SetConnectorStyle(id, 10, 12, 20, 40, 20); }},
      {"GetConnectorEndObjects", Bit(kConn),
       [](ObjectId id, OutParams& o) { return api::GetConnectorEndObjects(id, 0, &o.ids[0], &o.ids[1]); }},
      {"SetConnectorEndObjects", Bit(kConn),
       [=](ObjectId id, OutParams&) { return api::SetConnectorEndObjects(id, to, to, from, from); }},
      {"GetConnectorPoints", Bit(kConn),
       [](ObjectId id, OutParams& o) { return api::GetConnectorPoints(id, &o.i16[0], o.points, 64); }},
      {"SetConnectorPoints", Bit(kConn),
       [](ObjectId id, OutParams&) {
         // Starts at the centre of a and ends at the centre of b, with one bend between them at
         // 350, 260.
         const RoutePoint route[3] = {{U(200), U(200)}, {U(350), U(260)}, {U(500), U(200)}};
         return api::SetConnectorPoints(id, 3, route);
       }},
      {"ClipConnectorEndPoints", Bit(kConn),
       [](ObjectId id, OutParams&) {
         // Not const, since the member moves the end points inside the caller's array.
         RoutePoint route[2] = {{U(200), U(200)}, {U(500), U(200)}};
         return api::ClipConnectorEndPoints(id, 0, 2, route);
       }},
      {"SetConnectorHeadAtEnd", Bit(kZero) | Bit(kConn),
       [](ObjectId id, OutParams&) {
         // End 0 is the source and end 1 the destination. With id 0 this changes the head that new
         // connectors start with.
         api::SetConnectorHeadAtEnd(id, 0, 4);
         return 0;
       },
       false},
      {"SetConnectorHeadStyle", Bit(kConn),
       [](ObjectId id, OutParams&) {
         // With a null packed record the style goes to the connector itself. Id 0 is then no
         // target at all, so unlike the row above this one must leave the defaults alone.
         api::SetConnectorHeadStyle(id, nullptr, 1, 6);
         return 0;
       },
       false},
      {"SetConnectorCurvature", Bit(kZero) | Bit(kConn),
       [](ObjectId id, OutParams&) {
         api::SetConnectorCurvature(id, Pt(6));
         return 0;
       },
       false},
  });
}

TEST_F(ObjectMembersContractTest, OtherEndNeedsANodeOwningAnEnd) {
  // Of all subjects only the box owns an end of this connector. The other nodes are accepted kinds
  // but own no end, so they must be refused.
  const ObjectId connector = ids[kConn];
  Check({{"GetConnectorOtherEnd", Bit(kBox), [=](ObjectId id, OutParams& o) {
            return api::GetConnectorOtherEnd(id, connector, &o.ids[0], &o.i16[0]);
          }}});
}

// Readers that answer by value have no separate way to fail, so the answer for a missing object is
// itself part of the contract.
TEST_F(ObjectMembersContractTest, ReadersAnswerNothingForNoLiveObject) {
  for (int s : {kZero, kStale}) {
    const ObjectId id = ids[s];
    SCOPED_TRACE(s);
    EXPECT_EQ(api::QueryObjectKind(id), 0);
    EXPECT_EQ(api::GetObjectShape(id), 0);
    EXPECT_EQ(api::GetObjectRefineId(id), 0u);
    EXPECT_EQ(api::GetLabelledObject(id), 0u);
    EXPECT_EQ(api::GetNodeOwnedId(id), 0u);
    EXPECT_EQ(api::GetPortNodeOwnedEnd(id), 0);
    EXPECT_EQ(api::GetPageParentNode(id), 0u);
    EXPECT_EQ(api::IsHiddenConnector(id), 0);
    // The answer for no net node is 1, not 0; a live connector gets the same answer in a later
    // test.
    EXPECT_EQ(api::GetNetNodeId(id), 1u);
    OutParams o;
    EXPECT_EQ(api::GetNodeOwnership(id, &o.ids[0]), 0);
    EXPECT_TRUE(o.Untouched());
  }
  // Only the deleted id is tried here, because these readers take id 0 as a question about the
  // defaults.
  EXPECT_EQ(api::GetConnectorHeads(ids[kStale]), 0);
  EXPECT_EQ(api::GetConnectorCurvature(ids[kStale]), 0);
  EXPECT_EQ(api::IsConnectorClipped(ids[kStale]), 0);
  EXPECT_EQ(api::IsConnectorLocked(ids[kStale]), 0);
  // GetNodeOwnership clears its owner for a live object of another kind.
  ObjectId owner = 77;
  EXPECT_EQ(api::GetNodeOwnership(ids[kConn], &owner), 0);
  EXPECT_EQ(owner, 0u);
}

// ---- Units ----

TEST_F(ObjectMembersTest, ThicknessCrossesInWholePointsAndTheHairlineIsOneUnit) {
  const ObjectId box = AddBox(200, 200);
  struct Case {
    int16_t points;
    FixedCoord stored;
  };
  // Zero points is stored as 8192, one page unit, so the line does not vanish. Above that the
  // value is points times 32768, which makes 5 points 163840.
  for (const Case& c : {Case{0, 8192}, Case{1, 0x8000}, Case{2, 0x10000}, Case{5, 5 << 15}}) {
    ASSERT_EQ(api::SetObjectLineStyle(box, 1, c.points, 0, 1), 1);
    EXPECT_EQ(F(box, ObjectField::Thickness), c.stored) << c.points;
    int32_t type = 0, fill = 0;
    // Both start at -1, a value no case expects, so an out-parameter left unwritten is noticed.
    int16_t thick = -1, any = -1;
    ASSERT_EQ(api::GetObjectLineStyle(box, &type, &thick, &fill, &any), 1);
    EXPECT_EQ(thick, c.points);
    EXPECT_EQ(any, 1);
  }
  // Raw thicknesses read back rounded at the half point.
  for (auto [raw, points] : {std::pair<FixedCoord, int16_t>{8192, 0}, {0x4000, 1}, {0x10000, 2}, {0x14000, 3}}) {
    // Divided by 32768 the raw values are 0.25, 0.5, 2 and 2.5 points and read back as 0, 1, 2 and
    // 3, so an exact half goes up.
    ASSERT_EQ(api::SetObjectLineThickness(box, raw), 1);
    int32_t type = 0, fill = 0;
    int16_t thick = -1, any = 0;
    api::GetObjectLineStyle(box, &type, &thick, &fill, &any);
    EXPECT_EQ(thick, points) << raw;
  }
}

TEST_F(ObjectMembersTest, LineStyleApplyRulesForFillAndColour) {
  const ObjectId box = AddBox(200, 200);
  api::SetObjectColors(box, 4, 9, 2);
  // The three colour indexes fill the upper bytes of the word. The low byte is none of them, so
  // changes of style or colour must carry it along.
  const uint32_t low = static_cast<uint32_t>(F(box, ObjectField::Color)) & 0xFF;
  struct Case {
    int32_t fill;
    int16_t apply;
    int32_t lineType, storedFill;
    uint8_t fillColor;
  };
  // With apply set, fill 2 keeps colour 9, fill 1 forces colour 0 and fill 20 forces 15. With
  // apply 0 the line type and fill are stored as 0 whatever was passed, and the colour stays.
  for (const Case& c : {Case{2, 1, 1, 2, 9}, Case{1, 1, 1, 1, 0}, Case{20, 1, 1, 20, 15}, Case{2, 0, 0, 0, 9}}) {
    // Set again in each round, because a case may have replaced the fill colour with 0 or 15.
    api::SetObjectColors(box, 4, 9, 2);
    ASSERT_EQ(api::SetObjectLineStyle(box, 1, 1, c.fill, c.apply), 1);
    EXPECT_EQ(F(box, ObjectField::LineType), c.lineType) << c.fill;
    EXPECT_EQ(F(box, ObjectField::Fill), c.storedFill) << c.fill;
    uint8_t line = 0, fill = 0, text = 0;
    api::GetObjectColors(box, &line, &fill, &text);
    EXPECT_EQ(fill, c.fillColor) << c.fill;
    EXPECT_EQ(line, 4);
    EXPECT_EQ(static_cast<uint32_t>(F(box, ObjectField::Color)) & 0xFF, low);  // the low byte stays
  }
}

TEST_F(ObjectMembersTest, ColourMembersNeedAColourWordButSetObjectColorsDoesNot) {
  const ObjectId box = AddBox(200, 200);
  // A zero word means the object has no colours, which is the state the single-colour setter must
  // refuse.
  store::SetObjectField(box, ObjectField::Color, 0);
  EXPECT_EQ(api::SetObjectLineColor(box, 5), 0);
  EXPECT_EQ(F(box, ObjectField::Color), 0);
  ASSERT_EQ(api::SetObjectColors(box, 5, 6, 7), 1);
  // The line colour is in the top byte, then fill, then text: 5, 6 and 7 give 0x05060700.
  EXPECT_EQ(static_cast<uint32_t>(F(box, ObjectField::Color)), 0x05060700u);
  uint8_t index = 0;
  // Accepted now, since the call before it gave the box a non-zero colour word.
  ASSERT_EQ(api::SetObjectTextColor(box, 12), 1);
  ASSERT_EQ(api::GetObjectTextColor(box, &index), 1);
  EXPECT_EQ(index, 12);
  // Id 0: the colour word new objects take.
  ASSERT_EQ(api::SetObjectColors(0, 1, 2, 3), 1);
  uint8_t l = 0, f = 0, t = 0;
  api::GetObjectColors(0, &l, &f, &t);
  // The extra parentheses stop the commas in the template arguments from splitting the macro's
  // arguments.
  EXPECT_EQ((std::array<uint8_t, 3>{l, f, t}), (std::array<uint8_t, 3>{1, 2, 3}));
}

TEST_F(ObjectMembersTest, WedgesAndRoundedBoxesTakeTheirDefaultsAndAngles) {
  shell::DocumentSettings& settings = shell::GetDocumentSettings();
  // Set after the settings are fetched by reference, so the shape change below finds these angles
  // as its defaults.
  settings.WedgeStart = 90;
  settings.WedgeEnd = 270;
  const ObjectId box = AddBox(200, 200);
  ASSERT_EQ(api::SetObjectShape(box, store::ShapeCode::Wedge), 1);
  EXPECT_EQ(F(box, ObjectField::WedgeStart), 90);
  // Despite its name the field holds the sweep, not the end angle: 270 - 90 = 180.
  EXPECT_EQ(F(box, ObjectField::WedgeEnd), 180);
  struct Case {
    int16_t start, end;
    int32_t sweep;
  };
  // The sweep is end minus start, brought into 0 to 359: 30 - 300 + 360 = 90. Equal angles give 0,
  // not a full turn. Reading adds the sweep back and wraps, so 300 + 90 comes out as 30.
  for (const Case& c : {Case{300, 30, 90}, Case{0, 359, 359}, Case{45, 45, 0}, Case{10, 350, 340}}) {
    ASSERT_EQ(api::SetWedgeAngles(box, c.start, c.end), 1);
    EXPECT_EQ(F(box, ObjectField::WedgeEnd), c.sweep);
    int16_t s = -1, e = -1;
    ASSERT_EQ(api::GetWedgeAngles(box, &s, &e), 1);
    EXPECT_EQ(s, c.start);
    EXPECT_EQ(e, c.end);
  }
  // A new rounded box takes both the width and the height of its corner from OvalW.
  ASSERT_EQ(api::SetObjectShape(box, store::ShapeCode::RoundedBox), 1);
  FixedCoord w = 0, h = 0;
  ASSERT_EQ(api::GetRoundedBoxCorner(box, &w, &h), 1);
  EXPECT_EQ(w, settings.OvalW);
  EXPECT_EQ(h, settings.OvalW);
  // Shapes that own blocks neither give nor take a shape here.
  EXPECT_EQ(api::SetObjectShape(box, store::ShapeCode::Polygon), 0);
  const RoutePoint tri[3] = {{U(100), U(700)}, {U(160), U(700)}, {U(130), U(650)}};
  const ObjectId polygon = AddShaped(store::ShapeCode::Polygon, 3, tri);
  // Kept so that the refused change of shape can be shown to leave the same point block in place,
  // not a freed or copied one.
  const auto points = F(polygon, ObjectField::PointList);
  EXPECT_EQ(api::SetObjectShape(polygon, store::ShapeCode::Box), 0);
  EXPECT_EQ(F(polygon, ObjectField::PointList), points);
}

TEST_F(ObjectMembersTest, NetCodesAndTheCodeFieldAreInverses) {
  const ObjectId box = AddBox(200, 200);
  const ObjectId ellipse = AddShaped(store::ShapeCode::Ellipse);
  api::SetObjectCodeField(box, 203);
  api::SetObjectCodeField(ellipse, 202);
  // The stored code differs from the one passed in: 203 on a box is kept as 101, and the reader
  // below turns it back into 203.
  EXPECT_EQ(F(box, ObjectField::ObjectCode), 101);
  EXPECT_EQ(api::GetNetNodeId(box), 203u);        // transition
  EXPECT_EQ(api::GetObjectNetCode(ellipse), 202u);  // place
  const ObjectId connector = engine::testing::ConnectCentres(page, box, ellipse);
  EXPECT_EQ(api::GetNetNodeId(connector), 1u);
}

TEST_F(ObjectMembersTest, PageSizesStayWithinWhatAPageHolds) {
  struct Case {
    FixedCoord asked, stored;
  };
  // Sizes out of range are clamped, not refused. Zero and negative sizes become one page unit,
  // 8192, and INT32_MAX, almost 262144 units, becomes 32767 units. The call answers 1 each time.
  for (const Case& c : {Case{0, 8192}, Case{-U(5), 8192}, Case{U(2000), U(2000)}, Case{INT32_MAX, 32767 * 8192}}) {
    ASSERT_EQ(api::SetObjectSize(page, c.asked, c.asked), 1);
    FixedCoord w = 0, h = 0;
    api::GetObjectSize(page, &w, &h);
    EXPECT_EQ(w, c.stored) << c.asked;
    EXPECT_EQ(h, c.stored) << c.asked;
  }
}

TEST_F(ObjectMembersTest, NodesMoveAndResizeWithTheirConnectors) {
  const ObjectId a = AddBox(200, 200), b = AddBox(500, 200);
  const ObjectId c = engine::testing::ConnectCentres(page, a, b);
  // Clipping is turned off first; otherwise the route would stop at the box's outline and its
  // first point would not equal the new centre.
  ASSERT_EQ(api::SetConnectorClipped(c, 0), 1);
  ASSERT_EQ(api::MoveObjectTo(a, U(200), U(400)), 1);
  FixedCoord x = 0, y = 0;
  api::GetObjectCenter(a, &x, &y);
  EXPECT_EQ(y, U(400));
  // The tests give a route room for 61 points; a later one shows that 62 are refused.
  RoutePoint route[61];
  int16_t n = 0;
  ASSERT_EQ(api::GetConnectorPoints(c, &n, route, 61), 1);
  ASSERT_GE(n, 2);
  // Unclipped, the route reads from centre to centre.
  EXPECT_EQ(route[0].y, U(400));
  ASSERT_EQ(api::SetObjectSize(a, U(40), U(20)), 1);
  FixedCoord l = 0, r = 0, t = 0, bt = 0;
  // The bounds come in the order left, right, top, bottom, so the width is the second value minus
  // the first.
  ASSERT_EQ(api::GetObjectBounds(a, &l, &r, &t, &bt), 1);
  EXPECT_EQ(r - l, U(40));
  EXPECT_EQ(bt - t, U(20));
  // A route that does not fit the caller's room is not copied.
  RoutePoint small[1] = {{7, 7}};
  int16_t count = -1;
  EXPECT_EQ(api::GetConnectorPoints(c, &count, small, 1), 0);
  // The count is left alone as well, so a caller cannot learn the needed room from a refused call.
  EXPECT_EQ(count, -1);
  EXPECT_EQ(small[0].x, 7);
}

TEST_F(ObjectMembersTest, PointListsAreReplacedWholeAndReportDone) {
  const RoutePoint tri[3] = {{U(100), U(700)}, {U(160), U(700)}, {U(130), U(650)}};
  const ObjectId polyline = AddShaped(store::ShapeCode::Polyline, 3, tri);
  const RoutePoint zig[4] = {{U(100), U(100)}, {U(200), U(140)}, {U(300), U(100)}, {U(400), U(140)}};
  ASSERT_EQ(api::SetPolylinePoints(polyline, 4, zig), 1);
  int16_t count = 0;
  ASSERT_EQ(api::GetPolylinePointCount(polyline, &count), 1);
  EXPECT_EQ(count, 4);
  RoutePoint back[4]{};
  // The answer is the number of points copied, and 0 when they do not fit.
  EXPECT_EQ(api::GetPolylinePoints(polyline, back, 4), 4);
  EXPECT_EQ(back[3].x, U(400));
  FixedCoord x = 0, y = 0, w = 0, h = 0;
  api::GetObjectCenter(polyline, &x, &y);
  api::GetObjectSize(polyline, &w, &h);
  // Centre and size follow from the new points: x runs from 100 to 400 and y from 100 to 140,
  // which gives 300 by 40 centred at x 250.
  EXPECT_EQ(w, U(300));
  EXPECT_EQ(h, U(40));
  EXPECT_EQ(x, U(250));
  // Too little room: nothing copied; no points: refused.
  RoutePoint one[1] = {{3, 3}};
  EXPECT_EQ(api::GetPolylinePoints(polyline, one, 1), 0);
  EXPECT_EQ(one[0].x, 3);
  EXPECT_EQ(api::SetPolylinePoints(polyline, 0, zig), 0);
  // The replaced list is freed, yet Undo gives it back from its snapshot.
  store::ClearUndoHistory();
  store::OpenUndoStep(0);
  ASSERT_EQ(api::SetPolylinePoints(polyline, 3, tri), 1);
  store::CloseUndoStep();
  ASSERT_EQ(store::Undo(), 1);
  RoutePoint again[4]{};
  ASSERT_EQ(api::GetPolylinePoints(polyline, again, 4), 4);
  EXPECT_EQ(again[3].x, U(400));
  EXPECT_EQ(again[1].y, U(140));
}

TEST_F(ObjectMembersTest, ConnectorHeadsAndTheirViewFromEitherEnd) {
  const ObjectId a = AddBox(200, 200), b = AddBox(500, 200), far = AddBox(200, 500);
  const ObjectId c = engine::testing::ConnectCentres(page, a, b);
  struct Case {
    int16_t source, destination;
    int16_t code, fromSource, fromDestination;
  };
  // In the head code 1 stands for a head at the destination and 2 for one at the source. Seen from
  // the source the code is unchanged; from the destination the two bits swap, so code 1 reads as 2
  // and code 2 as 1.
  for (const Case& k : {Case{0, 0, 0, 0, 0}, Case{0, 1, 1, 1, 2}, Case{1, 0, 2, 2, 1}, Case{1, 1, 3, 3, 3}}) {
    api::SetConnectorHeadAtEnd(c, 0, k.source);
    api::SetConnectorHeadAtEnd(c, 1, k.destination);
    EXPECT_EQ(api::GetConnectorHeads(c), k.code);
    EXPECT_EQ(api::GetConnectorHeadAtEnd(c, 1), k.destination);
    ObjectId other = 0;
    int16_t head = -1;
    ASSERT_EQ(api::GetConnectorOtherEnd(a, c, &other, &head), 1);
    EXPECT_EQ(other, b);
    EXPECT_EQ(head, k.fromSource) << k.code;
    ASSERT_EQ(api::GetConnectorOtherEnd(b, c, &other, &head), 1);
    EXPECT_EQ(other, a);
    EXPECT_EQ(head, k.fromDestination) << k.code;
  }
  ObjectId other = 0;
  int16_t head = 0;
  // This box exists on the same page but owns neither end, so there is no other end to give.
  EXPECT_EQ(api::GetConnectorOtherEnd(far, c, &other, &head), 0);
  // A packed record gets its head code from its two head bytes.
  uint8_t packed[api::kPackedConnectorSize] = {};
  // With a packed record given, the style is written there. End 0 goes to byte 1, and byte 3 gets
  // the head code 2; setting end 1 as well raises it to 3.
  api::SetConnectorHeadStyle(0, packed, 0, 4);
  EXPECT_EQ(packed[1], 4);
  EXPECT_EQ(packed[3], 2);
  api::SetConnectorHeadStyle(0, packed, 1, 1);
  EXPECT_EQ(packed[3], 3);
  // The connector's own source head is 1 at this point, so the answer 4 shows that the packed
  // record is read instead.
  EXPECT_EQ(api::GetConnectorHeadStyle(c, packed, 0), 4);
  // The defaults follow the same rule.
  api::SetConnectorHeadAtEnd(0, 0, 0);
  api::SetConnectorHeadAtEnd(0, 1, 2);
  // Any non-zero style counts as a head: destination style 2 gives code 1, and source style 3 then
  // adds 2, which makes 3.
  EXPECT_EQ(api::GetConnectorHeads(0), 1);
  api::SetConnectorHeadAtEnd(0, 0, 3);
  EXPECT_EQ(api::GetConnectorHeads(0), 3);
  EXPECT_EQ(api::GetConnectorHeadAtEnd(0, 0), 3);
  // SetConnectorHeads keeps the head styles.
  api::SetConnectorHeadAtEnd(c, 1, 5);
  // The head code and the style at each end are stored apart, so turning the heads off does not
  // forget style 5.
  ASSERT_EQ(api::SetConnectorHeads(c, 0), 1);
  EXPECT_EQ(api::GetConnectorHeadAtEnd(c, 1), 5);
}

TEST_F(ObjectMembersTest, ConnectorFlagsAndTheDefaultsOfNewConnectors) {
  const ObjectId a = AddBox(200, 200), b = AddBox(500, 200);
  const ObjectId c = engine::testing::ConnectCentres(page, a, b);
  struct Case {
    int16_t style, bits;
  };
  // Styles 1 and 2 each have their own bit under the mask 0x30. An unknown style such as 7 is
  // accepted but stored as 0; since it follows style 2, the case also shows that the old bit is
  // cleared.
  for (const Case& k : {Case{1, 0x10}, Case{2, 0x20}, Case{7, 0}, Case{0, 0}}) {
    ASSERT_EQ(api::SetConnectorBridgeStyle(c, k.style), 1);
    EXPECT_EQ(F(c, ObjectField::ConnectorFlags) & 0x30, k.bits);
    int16_t back = -1;
    api::GetConnectorBridgeStyle(c, &back);
    EXPECT_EQ(back, k.style == 7 ? 0 : k.style);
    ASSERT_EQ(api::SetConnectorBridgeStyle(0, k.style), 1);
    api::GetConnectorBridgeStyle(0, &back);
    EXPECT_EQ(back, k.style == 7 ? 0 : k.style);
  }
  // On comes before off, so the second round proves that the bits are cleared again and not merely
  // absent.
  for (int16_t on : {1, 0}) {
    ASSERT_EQ(api::SetConnectorClipped(c, on), 1);
    // Being clipped takes two flag bits, and both have to change together.
    EXPECT_EQ(F(c, ObjectField::ConnectorFlags) & 3, on ? 3 : 0);
    EXPECT_EQ(api::IsConnectorClipped(c), on);
    ASSERT_EQ(api::SetConnectorLocked(c, on), 1);
    EXPECT_EQ(api::IsConnectorLocked(c), on);
    api::SetConnectorClipped(0, on);
    EXPECT_EQ(api::IsConnectorClipped(0), on);
  }
  // Curvature: FixedCoord on a connector, whole points for the defaults.
  api::SetConnectorCurvature(c, Pt(12));
  EXPECT_EQ(api::GetConnectorCurvature(c), Pt(12));
  api::SetConnectorCurvature(0, Pt(8));
  // The default is set in the same FixedCoord as a connector's curvature but read back in points,
  // so Pt(8), which is 262144, comes back as 8.
  EXPECT_EQ(api::GetConnectorCurvature(0), 8);
  api::SetConnectorCurvature(0, -Pt(3));
  EXPECT_EQ(api::GetConnectorCurvature(0), -3);
  // Style: the shape must be a connector's.
  ASSERT_EQ(api::SetConnectorStyle(c, 10, 14, 20, 60, 30), 1);
  int32_t hw = 0, hl = 0, shape = 0;
  int16_t lw = 0, lh = 0;
  ASSERT_EQ(api::GetConnectorStyle(c, &hw, &hl, &shape, &lw, &lh), 1);
  EXPECT_EQ((std::array<int32_t, 5>{hw, hl, shape, lw, lh}), (std::array<int32_t, 5>{10, 14, 20, 60, 30}));
  // The other four values are the ones just accepted, so only the shape can be the cause. The next
  // line shows that the defaults are held to the same rule.
  EXPECT_EQ(api::SetConnectorStyle(c, 10, 14, 1, 60, 30), 0);
  EXPECT_EQ(api::SetConnectorStyle(0, 10, 14, 3, 60, 30), 0);
}

TEST_F(ObjectMembersTest, RoutesAreSetWholeOrNotAtAll) {
  const ObjectId a = AddBox(200, 200), b = AddBox(500, 200);
  const ObjectId c = engine::testing::ConnectCentres(page, a, b);
  // One point more than the 61 the tests use as room for a route. The list must be refused whole,
  // not cut to length.
  std::vector<RoutePoint> many(62, RoutePoint{U(300), U(300)});
  const StoreState before = StoreState::Take();
  EXPECT_EQ(api::SetConnectorPoints(c, 62, many.data()), 0);
  EXPECT_TRUE(StoreState::Take() == before);
  const RoutePoint bend[3] = {{U(200), U(200)}, {U(350), U(300)}, {U(500), U(200)}};
  ASSERT_EQ(api::SetConnectorPoints(c, 3, bend), 1);
  RoutePoint back[61];
  int16_t n = 0;
  ASSERT_EQ(api::GetConnectorPoints(c, &n, back, 61), 1);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(back[1].y, U(300));
  ASSERT_EQ(api::SetConnectorPoints(c, 1, bend), 1);
  // A single point makes no route, so the call succeeds by dropping the stored list, and the field
  // goes back to 0.
  EXPECT_EQ(F(c, ObjectField::ConnectorPoints), 0);
  // Clipping the caller's points: each end moves onto its box's outline.
  RoutePoint ends[2] = {{U(200), U(200)}, {U(500), U(200)}};
  ASSERT_EQ(api::ClipConnectorEndPoints(c, 0, 2, ends), 1);
  // The ends start at the box centres, 200 and 500, and move towards each other onto the facing
  // edges near 250 and 450. Two page units of slack leave room for the outline.
  EXPECT_NEAR(ends[0].x, U(250), U(2));
  EXPECT_NEAR(ends[1].x, U(450), U(2));
}

TEST_F(ObjectMembersTest, PortNodeLinksAndOwnership) {
  const ObjectId a = AddBox(200, 200), b = AddBox(500, 200);
  const ObjectId c = engine::testing::ConnectCentres(page, a, b);
  const ObjectId port = AddBox(100, 100, 20, 20);
  ASSERT_EQ(api::SetNodeOwnedId(port, c), 1);
  // Setting a connector as the owned object is enough to make a plain node a port node; no
  // separate change of state is needed.
  EXPECT_TRUE(store::IsPortNode(port));
  EXPECT_EQ(api::GetNodeOwnedId(port), c);
  ASSERT_EQ(api::SetPortNodeOwnedEnd(port, 1), 1);
  EXPECT_EQ(api::GetPortNodeOwnedEnd(port), 1);
  ASSERT_EQ(api::SetObjectRepId(port, a), 1);
  ObjectId rep = 0;
  ASSERT_EQ(api::GetObjectRepId(port, &rep), 1);
  EXPECT_EQ(rep, a);
  // A plain node reads no rep id, whatever its field holds.
  ASSERT_EQ(api::SetObjectRepId(b, a), 1);
  ASSERT_EQ(api::GetObjectRepId(b, &rep), 1);
  EXPECT_EQ(rep, 0u);
  // Owner id 1 is a special value: it makes the node attached instead of a port, and it reads back
  // as 1.
  ASSERT_EQ(api::SetNodeOwnedId(port, 1), 1);
  EXPECT_TRUE(store::IsAttachedNode(port));
  EXPECT_EQ(api::GetNodeOwnedId(port), 1u);
  // Owner 0 leaves a coarse node coarse.
  ASSERT_EQ(api::SetObjectRefineId(b, page), 1);
  EXPECT_TRUE(store::IsCoarseNode(b));
  ASSERT_EQ(api::SetNodeOwnedId(b, 0), 1);
  EXPECT_TRUE(store::IsCoarseNode(b));
  ASSERT_EQ(api::SetObjectRefineId(b, 0), 1);
  EXPECT_EQ(store::GetNodeState(b), store::NodeState::Plain);
}

TEST_F(ObjectMembersTest, TheDiagramObjectIsReadWithoutASnapshot) {
  const ObjectId diagram = api::GetDiagramObject();
  EXPECT_EQ(diagram, store::GetPageListHeader(1));
  EXPECT_EQ(api::QueryObjectKind(diagram), store::ObjectKind::Diagram);
  // With the history empty, CanUndo can only answer for the step opened next.
  store::ClearUndoHistory();
  store::OpenUndoStep(1);
  api::GetDiagramObject();
  store::CloseUndoStep();
  EXPECT_FALSE(store::CanUndo());
  EXPECT_EQ(api::GetContainer(page), store::GetParent(diagram));
  EXPECT_EQ(api::GetPageParentNode(page), 0u);
}

TEST_F(ObjectMembersTest, LabelsRegionsAndHiddenConnectorsAreFoundByTheirLinks) {
  const ObjectId box = AddBox(200, 200), other = AddBox(500, 200);
  const ObjectId label = AddBox(200, 120, 60, 20);
  const ObjectId c = engine::testing::ConnectCentres(page, box, other);
  // A text parent link alone does not make a label: the flag does.
  api::SetTextParent(label, box);
  EXPECT_EQ(api::GetTextParent(label), box);
  EXPECT_EQ(api::GetLabelledObject(label), 0u);
  // This sets the same link as before but also marks the box as a label, so the reader now finds
  // the labelled object.
  engine::SetTextChild(label, box);
  EXPECT_EQ(api::GetLabelledObject(label), box);
  EXPECT_EQ(api::GetLabelledObject(page), 0u);
  // A region's container is its node, and so is its owning node.
  const ObjectId region = AddBox(200, 200, 20, 20);
  ASSERT_EQ(engine::MakeRegion(region, box), 1);
  EXPECT_EQ(api::GetContainer(region), box);
  EXPECT_EQ(api::GetOwningNode(region), box);
  EXPECT_EQ(api::GetOwningNode(box), box);
  EXPECT_EQ(api::GetContainer(box), page);
  ASSERT_EQ(api::SetRegionId(region, 117), 1);
  uint32_t code = 0;
  ASSERT_EQ(api::GetRegionId(region, &code), 1);
  EXPECT_EQ(code, 117u);
  // Hidden: INVISIBLE, MASK and OMIT together, and on a connector only.
  struct Case {
    ObjectId object;
    uint32_t flags;
    int16_t hidden;
  };
  for (const Case& k : {Case{c, 0x7, 1}, Case{c, 0x3, 0}, Case{box, 0x7, 0}}) {
    // All three flags are cleared first, because an earlier case may have left them set on the
    // same connector.
    api::SetObjectFlagAndRedraw(k.object, 0x7, 0);
    api::SetObjectFlagAndRedraw(k.object, k.flags, 1);
    EXPECT_EQ(api::IsHiddenConnector(k.object), k.hidden) << k.object << " " << k.flags;
  }
  // A polygon's outline record is there to read.
  const RoutePoint tri[3] = {{U(100), U(700)}, {U(160), U(700)}, {U(130), U(650)}};
  const ObjectId polygon = AddShaped(store::ShapeCode::Polygon, 3, tri);
  // The polygon's outline is kept in a field of its own, apart from the PointList block that the
  // point members use.
  EXPECT_EQ(api::GetObjectPolygon(polygon), static_cast<store::BlockHandle>(F(polygon, ObjectField::OutlinePoints)));
  EXPECT_NE(api::GetObjectPolygon(polygon), 0u);
}

TEST_F(ObjectMembersTest, FreeLabelLookAndFlags) {
  const ObjectId box = AddBox(200, 200);
  EXPECT_EQ(api::HasStandardLook(box), 0);
  ASSERT_EQ(api::SetStandardNodeLook(box), 1);
  EXPECT_EQ(api::HasStandardLook(box), 1);
  // The standard look has a line of 0x4000, half a point or two page units.
  EXPECT_EQ(F(box, ObjectField::Thickness), 0x4000);
  int16_t any = 0;
  // The mask is passed as two 16-bit halves, the low word first.
  ASSERT_EQ(api::QueryObjectFlags(box, 0x0400, 0, &any), 1);
  EXPECT_EQ(any, 1);
  // A 32-bit mask reaches the high word.
  ASSERT_EQ(api::SetObjectFlagAndRedraw(box, 0x10000, 1), 1);
  // Flag 0x10000 is bit 0 of the high word, so the query passes 0 for the low half and 1 for the
  // high half.
  ASSERT_EQ(api::QueryObjectFlags(box, 0, 1, &any), 1);
  EXPECT_EQ(any, 1);
  // The TEMPLATE flag is for pages only.
  api::SetPageTemplateFlag(box, 1);
  EXPECT_EQ(F(box, ObjectField::Flags) & 0x200, 0);
  api::SetPageTemplateFlag(page, 1);
  EXPECT_NE(F(page, ObjectField::Flags) & 0x200, 0);
}

TEST_F(ObjectMembersTest, FlagFourThousandOnAPageDropsAndRestoresItsMasterPage) {
  // On a page this flag also changes the master page field: setting it stores 0, and clearing it
  // stores the default master page, not the one held before.
  ASSERT_EQ(api::SetObjectFlagAndRedraw(page, 0x4000, 1), 1);
  EXPECT_EQ(F(page, ObjectField::MasterPage), 0);
  ASSERT_EQ(api::SetObjectFlagAndRedraw(page, 0x4000, 0), 1);
  EXPECT_EQ(static_cast<ObjectId>(F(page, ObjectField::MasterPage)), shell::GetDefaultMasterPage());
}

// The hook is a plain function and cannot capture anything, so its limit and its count live here.
// Both must be set before each use.
int16_t g_refuseFrom = 0;
int16_t g_asked = 0;
// Counts first, then compares. With a limit of 3 the first two objects are let through and every
// later one is refused.
int16_t RefuseSecond(ObjectId, ObjectId) { return ++g_asked < g_refuseFrom ? 1 : 0; }

TEST_F(ObjectMembersTest, ApplyNodeShapeStopsWhereTheMethodLayerRefuses) {
  const ObjectId model = AddShaped(store::ShapeCode::Ellipse);
  const ObjectId x = AddBox(200, 200), y = AddBox(400, 200), z = AddBox(600, 200);
  const ObjectId list[4] = {model, x, y, z};
  g_asked = 0;
  // The model heads the list and is asked about too, so the third question concerns y, after x has
  // already been changed.
  g_refuseFrom = 3;  // the third object asked is refused
  api::SetFilterCopyToPageHook(RefuseSecond);
  // The result is still 1 although the list was cut short; only the shapes show how far the call
  // got.
  EXPECT_EQ(api::ApplyNodeShape(list, 4, model, 0), 1);
  // Taken off at once, so that the second call below is refused for the free label and not by the
  // hook.
  api::SetFilterCopyToPageHook(nullptr);
  EXPECT_EQ(F(x, ObjectField::Shape), store::ShapeCode::Ellipse);
  EXPECT_EQ(F(y, ObjectField::Shape), store::ShapeCode::Box);
  EXPECT_EQ(F(z, ObjectField::Shape), store::ShapeCode::Box);
  // A free label gives no shape.
  api::SetStandardNodeLook(model);
  EXPECT_EQ(api::ApplyNodeShape(list, 4, model, 0), 0);
}

TEST_F(ObjectMembersTest, AnEmptyPictureForBoxesNotForPointShapes) {
  const ObjectId box = AddBox(200, 200);
  ASSERT_EQ(api::ClearNodePicture(box), 1);
  EXPECT_EQ(F(box, ObjectField::Shape), store::ShapeCode::Picture);
  store::PictureRecord record{};
  ASSERT_EQ(store::ReadPictureRecord(static_cast<store::BlockHandle>(F(box, ObjectField::Picture)), &record), 1);
  // A picture record does exist, but with no data and no metafile.
  EXPECT_EQ(record.size, 0u);
  EXPECT_EQ(record.metafile, 0);
  // Again: the old picture is replaced by a new one.
  ASSERT_EQ(api::ClearNodePicture(box), 1);
  EXPECT_EQ(F(box, ObjectField::Shape), store::ShapeCode::Picture);
}

// ---- A model built through the members, shown and taken back ----

TEST_F(ObjectMembersTest, AModelStyledThroughTheMembersIsShownAndOneUndoTakesItBack) {
  ASSERT_TRUE(window);
  const ObjectId a = AddBox(200, 200), b = AddBox(500, 200);
  const ObjectId c = engine::testing::ConnectCentres(page, a, b);
  // The selection is emptied and pending work finished before the snapshot, so that only the
  // changes in the bracket lie between it and the comparison after Undo.
  engine::ClearSelection();
  harness::PumpUntilIdle();
  const std::vector<uint8_t> before = api_testing::SnapshotObjectTable(true);

  store::OpenUndoStep(0);
  ASSERT_EQ(api::SetObjectShape(a, store::ShapeCode::Ellipse), 1);
  // Fill index 1 makes the word 0x00010000. With three zeros the word would be 0, and
  // SetObjectFillColor below would be refused.
  ASSERT_EQ(api::SetObjectColors(b, 0, 1, 0), 1);
  ASSERT_EQ(api::SetObjectLineStyle(b, 1, 0, 4, 1), 1);  // solid fill
  // Set after the line style, because some fills replace the fill colour when the style is
  // applied.
  ASSERT_EQ(api::SetObjectFillColor(b, 4), 1);
  ASSERT_EQ(api::MoveObjectTo(b, U(500), U(400)), 1);
  ASSERT_EQ(api::SetObjectLineThickness(c, 0x18000), 1);  // 3 points
  api::SetConnectorHeadAtEnd(c, 1, 1);
  store::CloseUndoStep();
  harness::PumpUntilIdle();
  // Paints what is still pending, so that the pixels read below show the finished model.
  win::UpdateWindow(window);

  win::HDC dc = shell::TakePageWindowContext(window);
  const win::COLORREF fill = win::GetPixel(dc, 500, 400);
  // Only the lower 24 bits of the palette entry are the colour, so the top byte is masked off
  // before comparing.
  EXPECT_EQ(fill, shell::GetDocumentPalette()[4] & 0xFFFFFF) << std::hex << fill;
  EXPECT_EQ(win::GetPixel(dc, 500, 200), win::RGB(255, 255, 255));  // b left its place
  // The ellipse leaves its box's corners empty.
  EXPECT_EQ(win::GetPixel(dc, 152, 172), win::RGB(255, 255, 255));
  // The picture is kept only when a folder is named in the environment; the test's outcome does
  // not depend on it.
  if (const char* dir = std::getenv("QUORVEL_TEST_ARTIFACTS"))
    harness::SaveSurface(window, std::string(dir) + "/object_members_model.png");

  ASSERT_TRUE(store::CanUndo());
  store::Undo();
  harness::PumpUntilIdle();
  // The object table must match byte for byte, so one Undo has to take back all seven changes,
  // including the connector's.
  EXPECT_TRUE(api_testing::SnapshotObjectTable(true) == before);
  win::UpdateWindow(window);
  // The fields alone would not show a missed repaint, so the window itself is checked to have lost
  // b's fill at its moved place.
  EXPECT_NE(win::GetPixel(dc, 500, 400), fill);
}

}  // namespace
