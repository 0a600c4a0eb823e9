// Rendering figures that grow with the page: painting a page of 100, 1,000
// and 5,000 boxes with text at 100 percent zoom, and hit-testing 10,000
// random points on it. Both are printed per object, each beside a baseline
// measured in the same run: painting against drawing the same boxes and
// texts with QPainter straight into an image of the same size, hit testing
// against a plain loop over the same rectangles held in an array. The work
// is linear when the per-object times stay flat, so the 5,000 figures are
// also given as ratios to the 100 ones.
//
// With QUORVEL_RENDER_BENCH_HIT_PROFILE=N set, only the hit test runs, N
// times over the page of QUORVEL_RENDER_BENCH_HIT_PROFILE_BOXES boxes (1,000
// unless given), for a profiler to watch.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "engine/connector_drawing.h"
#include "engine/drawing_resources.h"
#include "engine/hit_testing.h"
#include "engine/object_utilities.h"
#include "engine/rendering.h"
#include "engine/text_block.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/reference_painter.h"
#include "resources/program_resources.h"
#include "shell/drawing_context.h"
#include "shell/settings_values.h"
#include "store/geometry.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace {

using store::ObjectField;
using store::ObjectId;
using Clock = std::chrono::steady_clock;

constexpr int kSpacing = 120;  // page units between box centres
constexpr int kPoints = 10000;
constexpr int kRepetitions = 5;
constexpr int kHitRepetitions = 9;

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "render_bench: %s\n", what);
    std::exit(1);
  }
}

struct Page {
  ObjectId page;
  int side;  // boxes per row
  std::vector<store::Rect> extents;  // of every box, in page units
  std::vector<std::string> texts;
};

// Gives the text block a text of its own.
void SetBlockText(store::BlockHandle block, const std::string& text) {
  store::BlockHandle chars = store::AllocHandle(static_cast<uint32_t>(text.size()));
  Check(chars != 0, "no text buffer");
  std::memcpy(store::GetHandleData(chars), text.data(), text.size());
  store::FreeHandle(engine::GetTextBuffer(block));
  engine::SetTextBuffer(block, chars);
  engine::SetTextBlockField(block, engine::TextBlockField::Length,
                            static_cast<int16_t>(text.size()));
}

Page BuildPage(int n) {
  ObjectId page = bench::NewDocumentPage();
  int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  Page built{page, side, {}, {}};
  ObjectId nodes = store::GetNodeHeader(page);
  for (int i = 0; i < n; ++i) {
    ObjectId node = bench::AddChild(nodes, store::ObjectKind::Node);
    Check(node != 0, "no object id free");
    int cx = 60 + (i % side) * kSpacing, cy = 60 + (i / side) * kSpacing;
    store::SetObjectField(node, ObjectField::Shape, store::ShapeCode::Box);
    store::SetObjectField(node, ObjectField::CenterX, store::IntToFixedCoord(static_cast<int16_t>(cx)));
    store::SetObjectField(node, ObjectField::CenterY, store::IntToFixedCoord(static_cast<int16_t>(cy)));
    store::SetObjectField(node, ObjectField::Width, store::IntToFixedCoord(80));
    store::SetObjectField(node, ObjectField::Height, store::IntToFixedCoord(60));
    store::SetObjectField(node, ObjectField::Fill, 1 + (i % 3) * 26);  // solid, hatched
    store::SetObjectField(node, ObjectField::LineType, 1 + (i % 2) * 102);
    store::SetObjectField(node, ObjectField::Thickness, 0x4000);
    store::SetObjectField(node, ObjectField::Color, static_cast<int32_t>((i % 14 + 1) << 16));
    store::Rect frame{static_cast<int16_t>(cy - 20), static_cast<int16_t>(cx - 35),
                      static_cast<int16_t>(cy + 20), static_cast<int16_t>(cx + 35)};
    store::BlockHandle text = engine::NewTextBlock(frame, frame);
    Check(text != 0, "no text block");
    built.texts.push_back("Activity " + std::to_string(i));
    SetBlockText(text, built.texts.back());
    store::SetObjectField(node, ObjectField::Text, static_cast<int32_t>(text));
    store::Rect extent{};
    store::GetObjectExtent(node, &extent);
    built.extents.push_back(extent);
  }
  int extent = side * kSpacing;
  store::SetObjectField(page, ObjectField::Width, store::IntToFixedCoord(static_cast<int16_t>(extent)));
  store::SetObjectField(page, ObjectField::Height, store::IntToFixedCoord(static_cast<int16_t>(extent)));
  return built;
}

struct Figures {
  double paintNsPerObject;
  double basePaintNsPerObject;
  double hitNsPerPointPerObject;
  double baseHitNsPerPointPerObject;
};

// The same boxes in device pixels (a third of a page unit), filled in the
// palette colours their records name.
std::vector<win::gdi_reference::ColouredBox> ReferenceBoxes(const Page& p) {
  std::vector<win::gdi_reference::ColouredBox> boxes;
  const uint32_t* palette = shell::GetDocumentPalette();
  for (size_t i = 0; i < p.extents.size(); ++i) {
    const store::Rect& e = p.extents[i];
    win::RECT r{static_cast<int16_t>(e.left / 3), static_cast<int16_t>(e.top / 3),
                static_cast<int16_t>(e.right / 3), static_cast<int16_t>(e.bottom / 3)};
    boxes.push_back({r, palette ? palette[(i % 14 + 1) & 15] : 0xFFFFFFu, p.texts[i].c_str()});
  }
  return boxes;
}

// With a path, the 100-box page as painted is saved there as a PNG.
const char* g_png = nullptr;

// A memory bitmap at 100 percent (288 page units to the inch on 96 dpi)
// that the renderer paints into while it lives.
struct PaintSurface {
  explicit PaintSurface(int extent) {
    const int pixels = extent / 3 + 1;
    dc = win::CreateCompatibleDC(0);
    bitmap = win::CreateBitmap(pixels, pixels, 1, 24, nullptr);
    Check(bitmap != 0, "no bitmap");
    old = win::SelectObject(dc, bitmap);
    win::SetMapMode(dc, win::MM_ANISOTROPIC);
    win::SetWindowExt(dc, 288, 288);
    win::SetViewportExt(dc, 96, 96);
    shell::SetActivePageContext(dc);
    shell::SetDrawingContext(dc);
    shell::SetUpdateRect(store::Rect{0, 0, static_cast<int16_t>(extent), static_cast<int16_t>(extent)});
  }
  ~PaintSurface() {
    shell::SetActivePageContext(0);
    shell::SetDrawingContext(0);
    engine::FreeDrawingResources();
    win::SelectObject(dc, old);
    if (savePng != nullptr) win::SaveBitmapPng(bitmap, savePng);
    win::DeleteObject(bitmap);
    win::DeleteDC(dc);
  }
  win::HDC dc = 0;
  win::HBITMAP bitmap = 0;
  win::HGDIOBJ old = 0;
  const char* savePng = nullptr;  // where the painted bitmap goes at the end
};

// The points hit-tested on a page of the extent given, the same in every run.
std::vector<store::Point> RandomPoints(int extent) {
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> coordinate(0, extent - 1);
  std::vector<store::Point> points(kPoints);
  for (store::Point& pt : points)
    pt = store::Point{static_cast<int16_t>(coordinate(random)), static_cast<int16_t>(coordinate(random))};
  return points;
}

// Hit-tests every point on the page as a click does, each with a list of
// its own; the number of hits.
long HitAll(ObjectId page, const std::vector<store::Point>& points) {
  long hits = 0;
  for (const store::Point& pt : points) {
    store::DataHandle list = 0;
    int32_t count = 0, capacity = 0;
    Check(engine::CollectHitCandidates(page, 0, pt, &list, &count, &capacity) == 1,
          "candidate list failed");
    hits += count;
    engine::FreeIdArray(list);
  }
  return hits;
}

Figures Measure(int n) {
  Page p = BuildPage(n);
  const int extent = p.side * kSpacing;
  PaintSurface surface(extent);
  if (n == 100) surface.savePng = g_png;
  const int pixels = extent / 3 + 1;  // the baseline's image, as large as the bitmap

  Figures f{};
  // One paint first: texts are wrapped and fonts made when first drawn.
  engine::PaintObject(p.page);
  f.paintNsPerObject = bench::BestNanos(kRepetitions, [&] {
                         engine::ForgetPenAndBrush();
                         engine::PaintObject(p.page);
                       }) /
                       n;
  std::vector<win::gdi_reference::ColouredBox> boxes = ReferenceBoxes(p);
  uint32_t sink = win::gdi_reference::PaintBoxes(pixels, pixels, boxes.data(), n);
  f.basePaintNsPerObject = bench::BestNanos(kRepetitions, [&] {
                             sink += win::gdi_reference::PaintBoxes(pixels, pixels, boxes.data(), n);
                           }) /
                           n;

  const std::vector<store::Point> points = RandomPoints(extent);
  long hits = 0;
  // The baseline: the same extents in an array, the hits collected in a
  // list of their own.
  long baseHits = 0;
  std::vector<uint32_t> found;
  found.reserve(64);
  auto baseline = [&] {
    baseHits = 0;
    for (const store::Point& pt : points) {
      found.clear();
      for (size_t i = 0; i < p.extents.size(); ++i) {
        const store::Rect& r = p.extents[i];
        if (pt.v >= r.top && pt.v < r.bottom && pt.h >= r.left && pt.h < r.right)
          found.push_back(static_cast<uint32_t>(i));
      }
      baseHits += static_cast<long>(found.size());
    }
  };
  // The two take turns, so that a change in the machine's speed during the
  // run (other work starting or ending) weighs on both alike.
  double bestHit = 1e300, bestBase = 1e300;
  for (int r = 0; r < kHitRepetitions; ++r) {
    bestHit = std::min(bestHit, bench::BestNanos(1, [&] { hits = HitAll(p.page, points); }));
    bestBase = std::min(bestBase, bench::BestNanos(1, baseline));
  }
  f.hitNsPerPointPerObject = bestHit / kPoints / n;
  f.baseHitNsPerPointPerObject = bestBase / kPoints / n;
  Check(hits == baseHits, "the hit test and its baseline disagree");
  std::printf("%6d boxes: paint %8.1f ns/object, QPainter %7.1f, ratio %5.2f;"
              " hit test %6.2f ns/point/object, array %5.2f, ratio %5.2f (%ld hits)\n",
              n, f.paintNsPerObject, f.basePaintNsPerObject,
              f.paintNsPerObject / f.basePaintNsPerObject, f.hitNsPerPointPerObject,
              f.baseHitNsPerPointPerObject, f.hitNsPerPointPerObject / f.baseHitNsPerPointPerObject,
              hits);
  if (sink == 0x12345678u) std::printf(" ");
  return f;
}


// ---- Connectors ----
// Pages of routed connectors laid as a lattice: in every cell of 100 units
// one connector runs down through the cell's middle and one across it, so
// each vertical piece crosses one other connector's horizontal piece and
// meets the next cell's at its end. Arc bridges and rounded corners are on.
// The baseline draws the same routes as plain polylines on the same bitmap.

constexpr int kCell = 100;

ObjectId RoutedConnector(ObjectId header, const std::vector<store::RoutePoint>& route) {
  ObjectId c = bench::AddChild(header, store::ObjectKind::Connector);
  Check(c != 0, "no object id free");
  store::SetObjectField(c, ObjectField::Shape, store::ShapeCode::StraightConnector);
  store::SetObjectField(c, ObjectField::LineType, 1);
  store::SetObjectField(c, ObjectField::Thickness, 0x4000);
  store::SetObjectField(c, ObjectField::ConnectorFlags, 0x23);
  store::SetObjectField(c, ObjectField::Curvature,
                        static_cast<int32_t>(0x80000000u | static_cast<uint32_t>(store::IntToFixedCoord(10))));
  store::SetObjectField(c, ObjectField::HeadWidth, 4);
  store::SetObjectField(c, ObjectField::HeadLength, 8);
  store::DataHandle h = store::AllocDataBlock(static_cast<uint32_t>(route.size() * 8));
  Check(h != 0, "no route block");
  std::memcpy(store::LockDataBlock(h), route.data(), route.size() * 8);
  store::UnlockDataBlock(h);
  store::SetObjectField(c, ObjectField::ConnectorPoints, static_cast<int32_t>(h));
  engine::UpdateConnectorBounds(c);
  return c;
}

struct ConnectorPage {
  ObjectId page;
  int extent;
  std::vector<std::vector<win::POINT>> routes;
};

ConnectorPage BuildConnectorPage(int n) {
  const ObjectId page = BuildPage(0).page;  // a fresh store with an empty page
  const int cells = (n + 1) / 2;
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(cells))));
  ObjectId header = store::GetConnectorHeader(page);
  ConnectorPage out{page, side * kCell + kCell, {}};
  auto at = [](int x, int y) {
    return store::RoutePoint{store::IntToFixedCoord(static_cast<int16_t>(x)),
                             store::IntToFixedCoord(static_cast<int16_t>(y))};
  };
  for (int i = 0; i < n; ++i) {
    const int cell = i / 2, x = 50 + (cell % side) * kCell, y = 50 + (cell / side) * kCell;
    std::vector<store::RoutePoint> route;
    if (i % 2 == 0) {  // down through the middle
      route = {at(x + 20, y), at(x + 50, y), at(x + 50, y + 100), at(x + 80, y + 100)};
    } else {  // across the middle
      route = {at(x, y + 30), at(x, y + 50), at(x + 100, y + 50), at(x + 100, y + 70)};
    }
    RoutedConnector(header, route);
    std::vector<win::POINT> plain;
    for (const store::RoutePoint& p : route)
      plain.push_back({store::FixedCoordToInt(p.x), store::FixedCoordToInt(p.y)});
    out.routes.push_back(plain);
  }
  store::SetObjectField(page, ObjectField::Width, store::IntToFixedCoord(static_cast<int16_t>(out.extent)));
  store::SetObjectField(page, ObjectField::Height, store::IntToFixedCoord(static_cast<int16_t>(out.extent)));
  return out;
}

struct ConnectorFigures {
  double paintNsPerConnector;
  double baselineNsPerConnector;
};

ConnectorFigures MeasureConnectors(int n) {
  ConnectorPage p = BuildConnectorPage(n);
  PaintSurface surface(p.extent);
  win::HDC dc = surface.dc;
  double best = 1e300, baseline = 1e300;
  for (int r = 0; r < kRepetitions; ++r) {
    engine::ForgetPenAndBrush();
    auto start = Clock::now();
    engine::PaintObject(p.page);
    auto end = Clock::now();
    best = std::min(best, std::chrono::duration<double, std::nano>(end - start).count());
    start = Clock::now();
    for (const std::vector<win::POINT>& route : p.routes)
      win::Polyline(dc, route.data(), static_cast<int>(route.size()));
    end = Clock::now();
    baseline = std::min(baseline, std::chrono::duration<double, std::nano>(end - start).count());
  }
  ConnectorFigures f{best / n, baseline / n};
  std::printf("%6d connectors: paint %8.1f ns/connector (%7.2f ms), plain polylines %7.1f ns/connector,"
              " ratio %.2f\n",
              n, f.paintNsPerConnector, f.paintNsPerConnector * n / 1e6, f.baselineNsPerConnector,
              f.paintNsPerConnector / f.baselineNsPerConnector);
  return f;
}

void MeasureConnectorPages() {
  ConnectorFigures small = MeasureConnectors(100);
  ConnectorFigures middle = MeasureConnectors(1000);
  ConnectorFigures large = MeasureConnectors(5000);
  std::printf("per-connector growth: 1,000 / 100 %.2f, 5,000 / 100 %.2f (flat or slowly rising for"
              " n log n; 10 and 50 if quadratic); the baseline's own 5,000 / 100: %.2f\n",
              middle.paintNsPerConnector / small.paintNsPerConnector,
              large.paintNsPerConnector / small.paintNsPerConnector,
              large.baselineNsPerConnector / small.baselineNsPerConnector);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) g_png = argv[1];
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  char dir[] = "/tmp/quorvel-render-bench-XXXXXX";
  if (mkdtemp(dir)) setenv("QUORVEL_WINDIR", dir, 0);
  resources::InstallProgramResources();
  shell::ResetSettingsToDefaults();
  if (const char* profile = std::getenv("QUORVEL_RENDER_BENCH_HIT_PROFILE")) {
    const char* boxes = std::getenv("QUORVEL_RENDER_BENCH_HIT_PROFILE_BOXES");
    const Page p = BuildPage(boxes ? std::clamp(std::atoi(boxes), 1, 5000) : 1000);
    const std::vector<store::Point> points = RandomPoints(p.side * kSpacing);
    long hits = 0;
    for (int i = std::atoi(profile); i > 0; --i) hits += HitAll(p.page, points);
    std::printf("%ld hits\n", hits);
    return 0;
  }
  std::printf("goals: paint within 3x of QPainter, hit test within 4x of the array loop\n");
  Figures small = Measure(100);
  Measure(1000);
  Figures large = Measure(5000);
  std::printf("ratio 5,000 / 100 per object: paint %.2f, hit test %.2f (goal: at most 1.3)\n",
              large.paintNsPerObject / small.paintNsPerObject,
              large.hitNsPerPointPerObject / small.hitNsPerPointPerObject);
  MeasureConnectorPages();
  return 0;
}
