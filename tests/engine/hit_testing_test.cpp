// Hit testing: the exact shape tests, the line-hit tolerance in device
// pixels, the candidates of a page, the selectability of regions, handle
// points and kinds, and the selection marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "engine/hit_testing.h"
#include "engine/line_hit.h"
#include "engine/object_utilities.h"
#include "engine/rendering.h"
#include "engine/selection_state.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/kernel/clock.h"
#include "resources/program_resources.h"
#include "shell/drawing_context.h"
#include "shell/settings_values.h"
#include "store/geometry.h"
#include "store/hook_table.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/polygons.h"

namespace engine {
namespace {

using store::ObjectField;
using store::ObjectId;
using store::Point;
namespace ShapeCode = store::ShapeCode;

ObjectId Child(ObjectId parent, int32_t kind) {
  ObjectId id = store::CreateChildObject(parent, store::kInsertLast);
  store::SetObjectField(id, ObjectField::Kind, kind);
  return id;
}

store::DataHandle PointList(const std::vector<std::pair<int, int>>& points) {
  store::DataHandle h = store::AllocDataBlock(static_cast<uint32_t>(points.size() * 8));
  auto* p = static_cast<store::RoutePoint*>(store::LockDataBlock(h));
  for (size_t i = 0; i < points.size(); ++i)
    p[i] = {store::IntToFixedCoord(static_cast<int16_t>(points[i].first)),
            store::IntToFixedCoord(static_cast<int16_t>(points[i].second))};
  store::UnlockDataBlock(h);
  return h;
}

class HitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resources::InstallProgramResources();
    store::InitHandleLayer();
    store::ResetObjectStore();
    shell::ResetSettingsToDefaults();
    Child(1, 0);
    diagram_ = Child(1, store::ObjectKind::Diagram);
    Child(1, 0);
    Child(1, 0);
    page_ = Child(diagram_, store::ObjectKind::Page);
    Child(page_, 0);
    Child(page_, 0);
    Child(page_, 0);
    Child(page_, store::ObjectKind::RegionHead);
    shell::SetActivePageContext(0);
    ReplaceSelection(nullptr, 0);
    SetCurrentObject(0, 0);
  }
  void TearDown() override {
    shell::SetActivePageContext(0);
    if (dc_) win::DeleteDC(dc_);
  }
  // A page window's context at `zoom` percent: 288 page units to the inch.
  win::HDC UseActiveContext(int zoom) {
    dc_ = win::CreateCompatibleDC(0);
    win::SetMapMode(dc_, win::MM_ANISOTROPIC);
    win::SetWindowExt(dc_, 288 * 100 / zoom, 288 * 100 / zoom);
    int dpi = win::GetDeviceCaps(dc_, win::LOGPIXELSX);
    win::SetViewportExt(dc_, dpi, dpi);
    shell::SetActivePageContext(dc_);
    return dc_;
  }
  ObjectId Node(uint16_t shape, int cx, int cy, int w, int h, int thickness = 0) {
    ObjectId node = Child(store::GetNodeHeader(page_), store::ObjectKind::Node);
    Geometry(node, shape, cx, cy, w, h, thickness);
    return node;
  }
  void Geometry(ObjectId object, uint16_t shape, int cx, int cy, int w, int h, int thickness) {
    store::SetObjectField(object, ObjectField::Shape, shape);
    store::SetObjectField(object, ObjectField::CenterX, store::IntToFixedCoord(static_cast<int16_t>(cx)));
    store::SetObjectField(object, ObjectField::CenterY, store::IntToFixedCoord(static_cast<int16_t>(cy)));
    store::SetObjectField(object, ObjectField::Width, store::IntToFixedCoord(static_cast<int16_t>(w)));
    store::SetObjectField(object, ObjectField::Height, store::IntToFixedCoord(static_cast<int16_t>(h)));
    store::SetObjectField(object, ObjectField::Thickness,
                          thickness ? store::IntToFixedCoord(static_cast<int16_t>(thickness)) : 0x4000);
  }
  ObjectId Connector(uint16_t shape, const std::vector<std::pair<int, int>>& route, int thickness = 0) {
    ObjectId c = Child(store::GetConnectorHeader(page_), store::ObjectKind::Connector);
    store::SetObjectField(c, ObjectField::ConnectorPoints, static_cast<int32_t>(PointList(route)));
    int minX = 32767, minY = 32767, maxX = -32768, maxY = -32768;
    for (auto [x, y] : route) {
      minX = std::min(minX, x); maxX = std::max(maxX, x);
      minY = std::min(minY, y); maxY = std::max(maxY, y);
    }
    Geometry(c, shape, (minX + maxX) / 2, (minY + maxY) / 2, std::max(1, maxX - minX),
             std::max(1, maxY - minY), thickness);
    return c;
  }
  ObjectId PolyNode(uint16_t shape, const std::vector<std::pair<int, int>>& points) {
    ObjectId node = Child(store::GetNodeHeader(page_), store::ObjectKind::Node);
    store::SetObjectField(node, ObjectField::Shape, shape);
    store::SetObjectField(node, ObjectField::Thickness, 0x4000);
    store::SetObjectField(node, ObjectField::PointList, static_cast<int32_t>(PointList(points)));
    store::RecomputePolygonGeometry(node);
    return node;
  }
  std::vector<ObjectId> Candidates(int x, int y, int32_t mask = 0) {
    store::DataHandle list = 0;
    int32_t count = 0, capacity = 0;
    EXPECT_EQ(CollectHitCandidates(page_, mask, Point{static_cast<int16_t>(y), static_cast<int16_t>(x)},
                                   &list, &count, &capacity), 1);
    std::vector<ObjectId> out;
    for (int32_t i = 0; i < count; ++i) out.push_back(IdArrayAt(list, i));
    FreeIdArray(list);
    return out;
  }
  static int16_t Hits(ObjectId object, int x, int y) {
    return ObjectContainsPoint(Point{static_cast<int16_t>(y), static_cast<int16_t>(x)}, object);
  }
  ObjectId diagram_ = 0, page_ = 0;
  win::HDC dc_ = 0;
};

TEST_F(HitTest, HitWidthIsASixteenthInchOnScreenOrTheThickerLine) {
  // Without a page window: 100 percent on 96 dpi, 3 units to the pixel.
  EXPECT_EQ(HitWidthForThickness(0x4000), 18);
  UseActiveContext(100);
  EXPECT_EQ(HitWidthForThickness(0x4000), 18);
  EXPECT_EQ(HitWidthForThickness(store::IntToFixedCoord(36)), 36);
  win::DeleteDC(dc_);
  UseActiveContext(200);  // half as many units per pixel
  EXPECT_EQ(HitWidthForThickness(0x4000), 9);
}

TEST_F(HitTest, EdgeDistanceOfConnectors) {
  UseActiveContext(100);
  ObjectId thin = Connector(ShapeCode::StraightConnector, {{100, 100}, {300, 100}});
  ObjectId thick = Connector(ShapeCode::StraightConnector, {{100, 500}, {300, 500}}, 36);
  struct Row { ObjectId c; int x, y; int16_t hit; };
  for (Row r : {Row{thin, 200, 100, 1}, Row{thin, 200, 109, 1}, Row{thin, 200, 91, 1},
                Row{thin, 200, 110, 0}, Row{thin, 95, 100, 0} /* foot beyond the end */,
                Row{thick, 200, 518, 1}, Row{thick, 200, 519, 0}, Row{thick, 150, 482, 1}})
    EXPECT_EQ(Hits(r.c, r.x, r.y), r.hit) << r.c << " at " << r.x << "," << r.y;
}

TEST_F(HitTest, VertexDistanceOfAPolyline) {
  // An L: the outer corner's diagonal lies beyond both segments' feet.
  ObjectId line = PolyNode(ShapeCode::Polyline, {{100, 100}, {200, 100}, {200, 200}});
  struct Row { int x, y; int16_t hit; };
  for (Row r : {Row{200, 100, 1}, Row{195, 105, 1}, Row{205, 95, 0}, Row{150, 108, 1},
                Row{208, 150, 1}, Row{150, 150, 0}})
    EXPECT_EQ(Hits(line, r.x, r.y), r.hit) << r.x << "," << r.y;
}

TEST_F(HitTest, ShapesByTheirExactTests) {
  ObjectId box = Node(ShapeCode::Box, 100, 100, 100, 60);
  ObjectId ellipse = Node(ShapeCode::Ellipse, 400, 100, 200, 100);
  ObjectId thick = Node(ShapeCode::Ellipse, 400, 400, 200, 100, 20);
  // A wedge is hit anywhere in its ellipse, whatever its angles.
  ObjectId wedge = Node(ShapeCode::Wedge, 700, 100, 100, 100);
  store::SetObjectField(wedge, ObjectField::WedgeStart, 0);
  store::SetObjectField(wedge, ObjectField::WedgeEnd, 90);
  ObjectId picture = Node(ShapeCode::Picture, 100, 400, 80, 40);
  ObjectId unknown = Node(9, 700, 400, 100, 100);
  struct Row { ObjectId o; int x, y; int16_t hit; };
  for (Row r : {Row{box, 100, 100, 1}, Row{box, 50, 70, 1}, Row{box, 151, 100, 0},
                Row{ellipse, 400, 100, 1}, Row{ellipse, 499, 100, 1}, Row{ellipse, 490, 140, 0},
                Row{thick, 505, 400, 1} /* axes grown by the thickness */, Row{thick, 515, 400, 0},
                Row{wedge, 670, 130, 1} /* outside the quarter, inside the ellipse */,
                Row{wedge, 655, 55, 0}, Row{picture, 140, 420, 1}, Row{picture, 141, 400, 0},
                Row{unknown, 700, 400, 0}})
    EXPECT_EQ(Hits(r.o, r.x, r.y), r.hit) << r.o << " at " << r.x << "," << r.y;
}

TEST_F(HitTest, PolygonsByOutlineOrInside) {
  // A U shape: the notch is outside although inside the bounds.
  ObjectId u = PolyNode(ShapeCode::Polygon, {{100, 100}, {400, 100}, {400, 400}, {300, 400},
                                             {300, 200}, {200, 200}, {200, 400}, {100, 400},
                                             {100, 100}});
  struct Row { int x, y; int16_t hit; };
  for (Row r : {Row{150, 300, 1}, Row{350, 300, 1}, Row{250, 150, 1}, Row{250, 300, 0},
                Row{250, 205, 1} /* on the notch's edge */, Row{50, 50, 0}})
    EXPECT_EQ(Hits(u, r.x, r.y), r.hit) << r.x << "," << r.y;
}

TEST_F(HitTest, ArcConnectorsAreHitInTheRingOfTheirQuarter) {
  // From (100, 100) to (300, 300) with the corner at (100, 300): the lower
  // left quarter of the ellipse centred at (300, 100), bulging toward the
  // corner, is drawn; the rest of that ellipse and the quarter bulging away
  // from the corner are not there to hit.
  ObjectId arc = Connector(ShapeCode::CurvedTopConnector, {{100, 100}, {100, 300}, {300, 300}});
  struct Row { int x, y; int16_t hit; };
  const int d = static_cast<int>(200 * 0.7071);
  for (Row r : {Row{100, 100, 1}, Row{300, 300, 1}, Row{300 - d, 100 + d, 1},
                Row{295 - d, 105 + d, 1}, Row{200, 200, 0}, Row{280 - d, 120 + d, 0},
                Row{100 + d, 300 - d, 0} /* the opposite quarter */,
                Row{500, 100, 0} /* the same ellipse, not drawn */})
    EXPECT_EQ(Hits(arc, r.x, r.y), r.hit) << r.x << "," << r.y;
}

TEST_F(HitTest, CandidatesOfAPageInTreeOrder) {
  ObjectId box = Node(ShapeCode::Box, 200, 200, 200, 200, 10);
  ObjectId region = Child(Child(box, 0), store::ObjectKind::Region);
  Geometry(region, ShapeCode::Box, 200, 200, 40, 40, 0);
  ObjectId over = Connector(ShapeCode::StraightConnector, {{0, 200}, {400, 200}});
  ObjectId hidden = Node(ShapeCode::Box, 200, 200, 50, 50);
  store::SetObjectField(hidden, ObjectField::Flags, store::ObjectFlag::HIDE);
  ObjectId omitted = Node(ShapeCode::Box, 200, 200, 50, 50);
  store::SetObjectField(omitted, ObjectField::Flags, store::ObjectFlag::OMIT);
  Child(omitted, 0);

  // Connector over node: both are offered, nodes first in stored order.
  EXPECT_EQ(Candidates(200, 200), (std::vector<ObjectId>{box, region, over}));
  EXPECT_EQ(Candidates(200, 200, store::ObjectKind::Connector), (std::vector<ObjectId>{over}));
  EXPECT_EQ(Candidates(200, 200, store::ObjectKind::Region), (std::vector<ObjectId>{region}));
  // Inside the extent (half the 10-unit line) but outside the geometry.
  EXPECT_EQ(Candidates(303, 150), (std::vector<ObjectId>{box}));
  EXPECT_TRUE(Candidates(310, 150).empty());
}

TEST_F(HitTest, BoxesWithoutAreaAndDamagedChains) {
  // All zero: not tested, however thick its line.
  Node(ShapeCode::Box, 0, 0, 0, 0, 10);
  EXPECT_TRUE(Candidates(0, 0).empty());
  // No height on the top edge of the page, but a width: its extent is the
  // line, half its thickness each side.
  ObjectId flat = Node(ShapeCode::Box, 100, 0, 100, 0, 10);
  struct Row { int x, y; bool hit; };
  for (Row r : {Row{100, 0, true}, Row{100, 4, true}, Row{100, -5, true}, Row{100, 5, false},
                Row{151, 0, true}, Row{160, 0, false}})
    EXPECT_EQ(Candidates(r.x, r.y) == std::vector<ObjectId>{flat}, r.hit) << r.x << "," << r.y;
  // A sibling chain that loops back ends the walk instead of hanging it.
  ObjectId loop = Node(ShapeCode::Box, 500, 500, 10, 10);
  store::SetObjectField(loop, ObjectField::Next, static_cast<int32_t>(flat));
  EXPECT_FALSE(Candidates(100, 0).empty());
}

TEST_F(HitTest, BoxesAreHitExactlyInTheirExtentWhateverTheirRawGeometry) {
  // The walk tests boxes on raw field values; every box here must be hit
  // exactly where its extent (as the store computes it) holds the point:
  // halves of a unit on both sides of the rounding, odd and negative sizes
  // and thicknesses, and coordinates that wrap past 16 bits.
  struct Raw { int32_t cx, cy, width, height, thickness; uint16_t shape; };
  const Raw raws[] = {
      {store::IntToFixedCoord(100), store::IntToFixedCoord(100), store::IntToFixedCoord(40),
       store::IntToFixedCoord(30), 0x4000, ShapeCode::Box},
      {store::IntToFixedCoord(100) + 0x1000, store::IntToFixedCoord(100) + 0xFFF,
       store::IntToFixedCoord(41) + 1, store::IntToFixedCoord(31) - 1, 0x7001, ShapeCode::RoundedBox},
      {store::IntToFixedCoord(100), store::IntToFixedCoord(100), -store::IntToFixedCoord(40) - 1,
       -store::IntToFixedCoord(30) + 0x1001, -0x5000, ShapeCode::Box},
      {store::IntToFixedCoord(-50) - 0x1000, store::IntToFixedCoord(-20) + 0x1000, 0x3FFF, 0x2001,
       store::IntToFixedCoord(9) + 0x1000, ShapeCode::Box},
      {0x7FFFF000, 0x7FFFF000, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, ShapeCode::Box},
      {static_cast<int32_t>(0x80000000u), static_cast<int32_t>(0x80001FFFu),
       static_cast<int32_t>(0x80000001u), static_cast<int32_t>(0x80000000u), 0x12345, ShapeCode::Box},
      {0x0FFFF000, -0x0FFFF000, 0x20000000, 0x1FFFE001, 0, ShapeCode::RoundedBox},
      // A negative line that moves the top past the 16-bit range: the
      // extent wraps round to hold the middle of the page.
      {store::IntToFixedCoord(100), store::IntToFixedCoord(30050), store::IntToFixedCoord(30000),
       store::IntToFixedCoord(100), store::IntToFixedCoord(-20000), ShapeCode::Box},
      // A side exactly half a unit off a whole one: it rounds up.
      {store::IntToFixedCoord(100), store::IntToFixedCoord(100) + 0x1000, store::IntToFixedCoord(40),
       store::IntToFixedCoord(30), 0x4000, ShapeCode::Box},
      // An odd negative height is halved toward zero: the top lands one
      // fixed step short of half a unit and rounds down.
      {store::IntToFixedCoord(100), 0xFFE, store::IntToFixedCoord(40), -3,
       store::IntToFixedCoord(4), ShapeCode::Box},
  };
  // Four of each, one after another: the walk may take four records at a
  // time, and then each group is such a four.
  std::vector<ObjectId> made;
  for (const Raw& raw : raws) {
    for (int copy = 0; copy < 4; ++copy) {
      ObjectId box = Child(store::GetNodeHeader(page_), store::ObjectKind::Node);
      store::SetObjectField(box, ObjectField::Shape, raw.shape);
      store::SetObjectField(box, ObjectField::CenterX, raw.cx);
      store::SetObjectField(box, ObjectField::CenterY, raw.cy);
      store::SetObjectField(box, ObjectField::Width, raw.width);
      store::SetObjectField(box, ObjectField::Height, raw.height);
      store::SetObjectField(box, ObjectField::Thickness, raw.thickness);
      made.push_back(box);
    }
  }
  for (size_t k = 0; k < std::size(raws); ++k) {
    const ObjectId box = made[4 * k];
    store::Rect e{};
    ASSERT_EQ(store::GetObjectExtent(box, &e), 1);
    // Around each side of the extent, and across the 16-bit range.
    std::vector<int> xs{e.left - 1, e.left, e.left + 1, e.right - 1, e.right, e.right + 1, 0, 100,
                        -32768, 32767};
    std::vector<int> ys{e.top - 1, e.top, e.top + 1, e.bottom - 1, e.bottom, e.bottom + 1, 0, 100,
                        -32768, 32767};
    for (int x : xs) {
      for (int y : ys) {
        const Point p{static_cast<int16_t>(y), static_cast<int16_t>(x)};
        const bool inside = p.v >= e.top && p.v < e.bottom && p.h >= e.left && p.h < e.right;
        const std::vector<ObjectId> hits = Candidates(p.h, p.v);
        const auto copies = std::count_if(hits.begin(), hits.end(), [&](ObjectId o) {
          return std::find(made.begin() + 4 * k, made.begin() + 4 * k + 4, o) != made.begin() + 4 * k + 4;
        });
        EXPECT_EQ(copies, inside ? 4 : 0) << "box " << raws[k].cx << "," << raws[k].cy << " "
                                          << raws[k].width << "x" << raws[k].height << " at "
                                          << p.h << "," << p.v;
      }
    }
  }
}

// The candidates of a subtree of boxes by the plain rule, read through
// the store's own readers: each object not OMIT, then its children; a hit
// where a shown box's extent holds the point.
void PlainCandidates(ObjectId first, Point p, std::vector<ObjectId>* out) {
  for (ObjectId o = first; o != 0; o = store::GetNextSibling(o)) {
    const auto flags = static_cast<uint32_t>(store::GetObjectField(o, ObjectField::Flags));
    if (flags & store::ObjectFlag::OMIT) continue;
    store::Rect g{}, e{};
    store::GetObjectGeometryRect(o, &g);
    const bool zero = g.top == 0 && g.left == 0 && g.bottom == 0 && g.right == 0;
    if (!(flags & store::ObjectFlag::HIDE) && !zero && store::GetObjectExtent(o, &e) &&
        p.v >= e.top && p.v < e.bottom && p.h >= e.left && p.h < e.right)
      out->push_back(o);
    PlainCandidates(store::GetFirstChild(o), p, out);
  }
}

TEST_F(HitTest, LongRunsOfBoxesGiveTheCandidatesOfThePlainRule) {
  // Rows of boxes made one after another, as a page of many is walked,
  // with what breaks a run here and there: OMIT and hidden boxes, OMIT
  // boxes with children, boxes with children of their own, other shapes,
  // a chain relinked out of the order of the records, and rows that
  // overlap so that many boxes share a line of points.
  std::mt19937 random(7);
  const ObjectId nodes = store::GetNodeHeader(page_);
  std::vector<ObjectId> made, parents;
  for (int i = 0; i < 300; ++i) {
    const int cx = 20 + (i % 20) * 30, cy = 20 + (i / 20) * 25;
    ObjectId box = Node(i % 37 == 5 ? ShapeCode::RoundedBox : ShapeCode::Box, cx, cy,
                        20 + static_cast<int>(random() % 30), 10 + static_cast<int>(random() % 30),
                        static_cast<int>(random() % 3) * 3);
    const uint32_t pick = random() % 30;
    if (pick == 0) store::SetObjectField(box, ObjectField::Flags, store::ObjectFlag::OMIT);
    if (pick == 1) store::SetObjectField(box, ObjectField::Flags, store::ObjectFlag::HIDE);
    if (pick == 2) store::SetObjectField(box, ObjectField::Flags, store::ObjectFlag::OMIT);
    if (pick == 2 || pick == 3 || pick == 4) parents.push_back(box);
    if (pick == 5) store::SetObjectField(box, ObjectField::Shape, ShapeCode::Ellipse);
    made.push_back(box);
  }
  // The children are made after all the boxes, so that their parents stay
  // in the runs; each lies away from its parent, and is tested whether or
  // not its parent is hit.
  for (ObjectId parent : parents) {
    ObjectId inner = Child(parent, store::ObjectKind::Node);
    Geometry(inner, ShapeCode::Box, static_cast<int>(random() % 600),
             static_cast<int>(random() % 380), 60, 60, 0);
  }
  // Two boxes swapped in the chain: 100 -> 102 -> 101 -> 103.
  store::SetObjectField(made[100], ObjectField::Next, static_cast<int32_t>(made[102]));
  store::SetObjectField(made[102], ObjectField::Next, static_cast<int32_t>(made[101]));
  store::SetObjectField(made[101], ObjectField::Next, static_cast<int32_t>(made[103]));
  for (int i = 0; i < 2000; ++i) {
    const Point p{static_cast<int16_t>(random() % 400), static_cast<int16_t>(random() % 620)};
    std::vector<ObjectId> expected;
    PlainCandidates(store::GetFirstChild(nodes), p, &expected);
    // The ellipses follow their own test; only boxes are compared.
    std::vector<ObjectId> boxes;
    for (ObjectId o : Candidates(p.h, p.v))
      if (store::GetObjectField(o, ObjectField::Shape) != ShapeCode::Ellipse) boxes.push_back(o);
    std::erase_if(expected, [](ObjectId o) {
      return store::GetObjectField(o, ObjectField::Shape) == ShapeCode::Ellipse;
    });
    ASSERT_EQ(boxes, expected) << "at " << p.h << "," << p.v;
  }
}

int16_t RejectAll(ObjectId, Point*, store::ModifierRecord*) { return 0; }

TEST_F(HitTest, TheFilterHookRejectsHits) {
  Node(ShapeCode::Box, 200, 200, 200, 200);
  store::SetFilterHitObjectHook(RejectAll);
  EXPECT_TRUE(Candidates(200, 200).empty());
  store::SetFilterHitObjectHook(nullptr);
  EXPECT_EQ(Candidates(200, 200).size(), 1u);
}

int16_t GrowTheTable(ObjectId, Point*, store::ModifierRecord*) {
  // Growing a table whose last chunk is cut short moves that chunk.
  store::GrowObjectTable(store::GetObjectTableCapacity() + 50);
  return 1;
}

TEST_F(HitTest, AHookThatMovesTheRecordsLeavesTheWalkOnTheMovedOnes) {
  // A list head and three boxes one after another in a last chunk cut
  // short: each hit offered to the hook moves them, and the walk must go on
  // over the records where they are now (the sanitizers see any read of
  // the old ones).
  const ObjectId c = store::kObjectTableChunk;
  ASSERT_EQ(store::object_table_create(c + 10), 1);
  const ObjectId head = c + 1;
  const std::vector<ObjectId> boxes{c + 2, c + 3, c + 4};
  store::SetObjectField(head, ObjectField::Child, static_cast<int32_t>(boxes[0]));
  for (size_t i = 0; i < boxes.size(); ++i) {
    store::SetObjectField(boxes[i], ObjectField::Kind, store::ObjectKind::Node);
    store::SetObjectField(boxes[i], ObjectField::Parent, static_cast<int32_t>(head));
    if (i + 1 < boxes.size())
      store::SetObjectField(boxes[i], ObjectField::Next, static_cast<int32_t>(boxes[i + 1]));
    Geometry(boxes[i], ShapeCode::Box, 200, 200, 100, 100, 0);
  }
  store::SetFilterHitObjectHook(GrowTheTable);
  store::DataHandle list = 0;
  int32_t count = 0, capacity = 0;
  EXPECT_EQ(CollectHitCandidates(head, 0, Point{200, 200}, &list, &count, &capacity), 1);
  store::SetFilterHitObjectHook(nullptr);
  std::vector<ObjectId> hits;
  for (int32_t i = 0; i < count; ++i) hits.push_back(IdArrayAt(list, i));
  FreeIdArray(list);
  EXPECT_EQ(hits, boxes);
}

TEST_F(HitTest, CandidateListGrowsPastItsFirstBlock) {
  for (int i = 0; i < 250; ++i) Node(ShapeCode::Box, 200, 200, 100, 100);
  EXPECT_EQ(Candidates(200, 200).size(), 250u);
}

TEST_F(HitTest, RegionsOfUnselectableOwners) {
  ObjectId box = Node(ShapeCode::Box, 200, 200, 200, 200);
  ObjectId region = Child(Child(box, 0), store::ObjectKind::Region);
  ObjectId inner = Child(Child(region, 0), store::ObjectKind::Region);
  EXPECT_EQ(IsInUnselectableRegion(inner, 0x2, 0x100), 0);
  store::SetObjectField(box, ObjectField::Flags, static_cast<int32_t>(1u << 20));
  EXPECT_EQ(IsInUnselectableRegion(inner, 0x2, 0), 1);
  EXPECT_EQ(IsInUnselectableRegion(inner, 0, 0x100), 0);
  store::SetObjectField(box, ObjectField::Flags, static_cast<int32_t>(1u << 25));
  EXPECT_EQ(IsInUnselectableRegion(region, 0, 0x100), 1);
  EXPECT_EQ(IsInUnselectableRegion(box, 0x2, 0x100), 0) << "not a region";
}

TEST_F(HitTest, HandleCountsAndKinds) {
  Point points[kMaxHandles];
  int16_t n = 0;
  ObjectId box = Node(ShapeCode::Box, 200, 200, 100, 60);
  GetObjectHandlePoints(box, points, &n);
  ASSERT_EQ(n, 8);
  EXPECT_EQ(points[0].v, 170);
  EXPECT_EQ(points[0].h, 150);
  EXPECT_EQ(points[3].v, 200);
  EXPECT_EQ(points[3].h, 250);
  int16_t kind = 0, index = 0;
  const int16_t rectKinds[8] = {7, 6, 5, 12, 11, 10, 9, 8};
  for (int16_t i = 0; i < 8; ++i) {
    GetHandleKind(box, i, 8, &kind, &index);
    EXPECT_EQ(kind, rectKinds[i]);
  }

  ObjectId arc = Connector(ShapeCode::CurvedTopConnector, {{100, 100}, {100, 300}, {300, 300}});
  GetObjectHandlePoints(arc, points, &n);
  ASSERT_EQ(n, 3);
  // The middle handle: the 45-degree point of the quarter drawn, the lower
  // left one of the ellipse (100 .. 500, -100 .. 300) that bulges toward the
  // corner (100, 300): the reference point (171, 29).
  EXPECT_EQ(points[1].v, -100 + 171 * 400 / 200);
  EXPECT_EQ(points[1].h, 100 + 29 * 400 / 200);

  ObjectId polyline = PolyNode(ShapeCode::Polyline, {{0, 0}, {100, 0}, {100, 100}, {200, 100}});
  GetObjectHandlePoints(polyline, points, &n);
  ASSERT_EQ(n, 7);
  EXPECT_EQ(points[1].h, 50);
  GetHandleKind(polyline, 6, 7, &kind, &index);
  EXPECT_EQ(kind, 13);
  EXPECT_EQ(index, 3);
  GetHandleKind(polyline, 0, 7, &kind, &index);
  EXPECT_EQ(kind, 13);
  GetHandleKind(polyline, 2, 7, &kind, &index);
  EXPECT_EQ(kind, 15);
  GetHandleKind(polyline, 3, 7, &kind, &index);
  EXPECT_EQ(kind, 14);

  ObjectId route = Connector(ShapeCode::StraightConnector, {{0, 0}, {100, 0}, {100, 100}});
  GetObjectHandlePoints(route, points, &n);
  ASSERT_EQ(n, 5);
  GetHandleKind(route, 4, 5, &kind, &index);
  EXPECT_EQ(kind, 0);
  GetHandleKind(route, 2, 5, &kind, &index);
  EXPECT_EQ(kind, 1);
  GetHandleKind(route, 1, 5, &kind, &index);
  EXPECT_EQ(kind, 2);

  // A closed list of 5 stored points (4 distinct): 8 vertex handles, the
  // last the closing edge's midpoint.
  ObjectId closed = Connector(ShapeCode::Polygon, {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}});
  store::SetObjectField(closed, ObjectField::PointList,
                        static_cast<int32_t>(PointList({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}})));
  GetObjectHandlePoints(closed, points, &n);
  ASSERT_EQ(n, 8);
  EXPECT_EQ(points[7].v, 50);
  EXPECT_EQ(points[7].h, 0);
}

class MarksTest : public HitTest {
 protected:
  void SetUp() override {
    HitTest::SetUp();
    memory_ = win::CreateCompatibleDC(0);
    bitmap_ = win::CreateCompatibleBitmap(memory_, 200, 200);
    old_ = win::SelectObject(memory_, bitmap_);
    win::PatBlt(memory_, 0, 0, 200, 200, win::WHITENESS);
    shell::SetActivePageContext(memory_);
  }
  void TearDown() override {
    EnableSelectionMarks(0);
    shell::SetActivePageContext(0);
    win::SelectObject(memory_, old_);
    win::DeleteObject(bitmap_);
    win::DeleteDC(memory_);
    HitTest::TearDown();
  }
  win::COLORREF Pixel(int x, int y) { return win::GetPixel(memory_, x, y); }
  win::HDC memory_ = 0;
  win::HBITMAP bitmap_ = 0;
  win::HGDIOBJ old_ = 0;
};

TEST_F(MarksTest, ShowingTwiceLeavesThemOnceAndDisablingErases) {
  ObjectId box = Node(ShapeCode::Box, 100, 100, 100, 60);
  SetCurrentObject(box, 0);
  const win::COLORREF white = win::RGB(255, 255, 255), black = win::RGB(0, 0, 0);
  ShowSelectionMarks(1);
  EXPECT_EQ(Pixel(50, 70), white) << "marks are off until enabled";
  EnableSelectionMarks(1);
  ShowSelectionMarks(1);
  EXPECT_EQ(Pixel(50, 70), black);
  ShowSelectionMarks(1);
  EXPECT_EQ(Pixel(50, 70), black);
  Point handle{70, 50};
  int16_t index = 0;
  EXPECT_EQ(FindSelectionHandle(handle, &index, 0), 1);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(FindSelectionHandle(Point{100, 100}, &index, 0), 0);
  EXPECT_EQ(index, -1);
  EnableSelectionMarks(0);
  EXPECT_EQ(Pixel(50, 70), white);
  EXPECT_EQ(AreSelectionMarksShown(), 0);
}

TEST_F(MarksTest, HollowMarksForOtherSelectedObjects) {
  ObjectId a = Node(ShapeCode::Box, 50, 50, 60, 60);
  ObjectId b = Node(ShapeCode::Box, 150, 150, 60, 60);
  ObjectId both[2] = {a, b};
  ReplaceSelection(both, 2);
  SetCurrentObject(a, 0);
  EnableSelectionMarks(1);
  ShowSelectionMarks(1);
  // Solid on a's corner; hollow on b's (its centre inverted back).
  EXPECT_EQ(Pixel(20, 20), win::RGB(0, 0, 0));
  ShowSelectionMarks(0);
  EXPECT_EQ(Pixel(20, 20), win::RGB(255, 255, 255));
}

TEST_F(MarksTest, FlashRunsOnTheSteppedClockAndLeavesNoTrace) {
  ObjectId box = Node(ShapeCode::Box, 100, 100, 100, 60);
  win::UseSteppedClock(1000, win::LocalTime{});
  const win::DWORD before = win::GetTickCount();
  FlashObject(box);
  EXPECT_GE(win::GetTickCount() - before, 100u);
  for (int x = 40; x < 160; x += 7)
    for (int y = 60; y < 140; y += 7) ASSERT_EQ(Pixel(x, y), win::RGB(255, 255, 255)) << x << "," << y;
}

}  // namespace
}  // namespace engine
