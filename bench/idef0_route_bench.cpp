// The IDEF0 router and the deferred rebuild queue.
//
// Routing: 1,000 arrows routed (forced) on pages of 6, 30 and 99 activity
// boxes, against the plainest way to look at the same obstacles in the same
// run (one loop over the boxes' rectangles per arrow, testing its straight
// line). The router tries a handful of shapes, each tested against every box
// of the page, so its cost per arrow should grow with the page's boxes as
// the baseline's does: the ratio should stay about the same.
//
// Dragging: on a page of 400 boxes with four arrows each, 10, 100 and 400
// boxes are moved, their arrows re-routed and their networks queued, and the
// queue task is run. The time per re-routed arrow should stay flat as more
// boxes move (each root is queued once, however often it is touched).
#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

#include "bench/bench_support.h"
#include "engine/regions.h"
#include "idef0/arrow_network.h"
#include "idef0/arrow_router.h"
#include "method/method_codes.h"
#include "method/method_settings.h"
#include "resources/program_resources.h"
#include "shell/settings_values.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"

namespace {

using store::FixedCoord;
using store::ObjectId;

constexpr FixedCoord Pt(int n) { return n * 32768; }
constexpr int kSpacing = 120;  // points between box centres

volatile size_t g_sink = 0;

struct Page {
  ObjectId page = 0;
  std::vector<ObjectId> boxes;
  std::vector<ObjectId> arrows;
  std::vector<std::vector<ObjectId>> arrowsOf;  // per box
};

ObjectId Port(ObjectId page, ObjectId box, FixedCoord x, FixedCoord y) {
  const ObjectId port = api::CreateNode(page, x, y, Pt(4), Pt(4), 1);
  engine::MakeRegion(port, box);
  api::SetRegionId(port, method::kRegionPort);
  return port;
}

ObjectId Arrow(ObjectId page, ObjectId fromBox, ObjectId from, ObjectId toBox, ObjectId to) {
  const ObjectId arrow = api::ConnectNodes(page, from, to);
  api::SetConnectorClipped(arrow, 0);
  api::SetConnectorLocked(arrow, 0);
  api::SetConnectorEndObjects(arrow, fromBox, from, toBox, to);
  // Each arrow is the root of its own network at its destination port.
  const uint8_t empty[44] = {};
  store::SetAttributeItem(to, idef0::kItemArrowNetwork, empty, sizeof empty);
  store::SetAttributeItem(arrow, idef0::kItemNetworkRootLink, &to, sizeof to);
  return arrow;
}

// n boxes 60 x 40 points in rows of `columns`, each joined to its right and
// lower neighbours (output to input, mechanism... the bottom to the next
// row's top), so that inner boxes carry four arrows.
Page MakePage(int n, int columns) {
  Page p;
  p.page = bench::NewDocumentPage();
  const int rows = (n + columns - 1) / columns;
  bench::Place(p.page, static_cast<int16_t>(4 * kSpacing * (columns + 1)), static_cast<int16_t>(4 * kSpacing * (rows + 1)),
               static_cast<int16_t>(8 * kSpacing * (columns + 1)), static_cast<int16_t>(8 * kSpacing * (rows + 1)));
  for (int i = 0; i < n; ++i) {
    const FixedCoord x = Pt(kSpacing * (1 + i % columns)), y = Pt(kSpacing * (1 + i / columns));
    const ObjectId box = api::CreateNode(p.page, x, y, Pt(60), Pt(40), 1);
    method::SetMethodObjectCode(box, method::kCodeActivityBox);
    p.boxes.push_back(box);
  }
  p.arrowsOf.resize(p.boxes.size());
  auto join = [&](int a, int b, bool across) {
    FixedCoord ax = 0, ay = 0, bx = 0, by = 0;
    api::GetObjectCenter(p.boxes[a], &ax, &ay);
    api::GetObjectCenter(p.boxes[b], &bx, &by);
    const ObjectId from = across ? Port(p.page, p.boxes[a], ax + Pt(28), ay) : Port(p.page, p.boxes[a], ax, ay + Pt(18));
    const ObjectId to = across ? Port(p.page, p.boxes[b], bx - Pt(28), by) : Port(p.page, p.boxes[b], bx, by - Pt(18));
    const ObjectId arrow = Arrow(p.page, p.boxes[a], from, p.boxes[b], to);
    p.arrows.push_back(arrow);
    p.arrowsOf[a].push_back(arrow);
    p.arrowsOf[b].push_back(arrow);
  };
  for (int i = 0; i < n; ++i) {
    if (i % columns + 1 < columns && i + 1 < n) join(i, i + 1, true);
    if (i + columns < n) join(i, i + columns, false);
  }
  return p;
}

// The baseline: every box's rectangle against the arrow's straight line.
size_t PlainObstacleLoop(const Page& p, ObjectId arrow) {
  ObjectId from = 0, to = 0;
  api::GetConnectorEndObjects(arrow, 1, &from, &to);
  FixedCoord x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  api::GetObjectCenter(from, &x0, &y0);
  api::GetObjectCenter(to, &x1, &y1);
  size_t hits = 0;
  for (ObjectId box : p.boxes) {
    FixedCoord l = 0, r = 0, t = 0, b = 0;
    api::GetObjectBounds(box, &l, &r, &t, &b);
    if (std::max(x0, x1) >= l && std::min(x0, x1) <= r && std::max(y0, y1) >= t && std::min(y0, y1) <= b) ++hits;
  }
  return hits;
}

void RouteFigures() {
  std::printf("Routing 1,000 arrows (forced), per arrow:\n");
  std::printf("%8s %12s %12s %8s\n", "boxes", "router ns", "plain ns", "ratio");
  const int sizes[3] = {6, 30, 99};
  for (int n : sizes) {
    const Page p = MakePage(n, n < 10 ? 3 : 10);
    const int routes = 1000;
    const double routed = bench::BestNanos(3, [&] {
      for (int i = 0; i < routes; ++i) {
        const ObjectId arrow = p.arrows[static_cast<size_t>(i) % p.arrows.size()];
        g_sink = g_sink + static_cast<size_t>(idef0::AutoRouteArrow(arrow, 0, 0, 0, 1));
      }
    }) / routes;
    const double plain = bench::BestNanos(3, [&] {
      for (int i = 0; i < routes; ++i) g_sink = g_sink + PlainObstacleLoop(p, p.arrows[static_cast<size_t>(i) % p.arrows.size()]);
    }) / routes;
    std::printf("%8d %12.0f %12.0f %8.1f\n", n, routed, plain, routed / plain);
  }
}

void DragFigures() {
  std::printf("Dragging boxes of a 400-box page and running the queue, per re-routed arrow:\n");
  std::printf("%8s %8s %12s %12s %8s\n", "moved", "arrows", "drag ns", "plain ns", "ratio");
  const int moved[3] = {10, 100, 400};
  for (int m : moved) {
    const Page p = MakePage(400, 20);
    std::vector<ObjectId> touched;
    std::set<ObjectId> seen;
    for (int i = 0; i < m; ++i)
      for (ObjectId a : p.arrowsOf[static_cast<size_t>(i)])
        if (seen.insert(a).second) touched.push_back(a);
    int step = 0;
    const double dragged = bench::BestNanos(3, [&] {
      const FixedCoord dy = (++step % 2) ? Pt(6) : -Pt(6);
      for (int i = 0; i < m; ++i) {
        const ObjectId box = p.boxes[static_cast<size_t>(i)];
        FixedCoord x = 0, y = 0;
        api::GetObjectCenter(box, &x, &y);
        api::MoveObjectTo(box, x, y + dy);
        idef0::QueueNetworkRebuild(box);
      }
      for (ObjectId a : touched) g_sink = g_sink + static_cast<size_t>(idef0::AutoRouteArrow(a, 0, 0, 0, 1));
      idef0::RunRebuildQueueTask();
    }) / static_cast<double>(touched.size());
    const double plain = bench::BestNanos(3, [&] {
      for (ObjectId a : touched) g_sink = g_sink + PlainObstacleLoop(p, a);
    }) / static_cast<double>(touched.size());
    std::printf("%8d %8zu %12.0f %12.0f %8.1f\n", m, touched.size(), dragged, plain, dragged / plain);
  }
}

}  // namespace

int main() {
  resources::InstallProgramResources();
  shell::ResetSettingsToDefaults();
  RouteFigures();
  DragFigures();
  return 0;
}
