// Resizing a group: ResizeNode on a group node with 100, 1,000 and 10,000
// member nodes, each a box of its own with a text area, every one of which
// moves and scales with the group. Printed per descendant, beside a
// baseline measured in the same run: a plain loop that maps the same
// rectangles, held in an array, through the same change. The work is
// linear when the per-descendant times stay flat, so the 10,000 figure is
// also given as a ratio to the 100 one.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/node_resize.h"
#include "resources/program_resources.h"
#include "shell/settings_values.h"
#include "store/geometry.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "bench/bench_support.h"

namespace {

using store::FixedCoord;
using store::ObjectField;
using store::ObjectId;
using Clock = std::chrono::steady_clock;

constexpr int kRepetitions = 5;

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "edit_resize_bench: %s\n", what);
    std::exit(1);
  }
}

FixedCoord U(int units) { return store::IntToFixedCoord(static_cast<int16_t>(units)); }

struct Group {
  ObjectId node;
  std::vector<store::ObjectGeometry> members;  // as made, for the baseline
};

// A fresh store with one page holding a group node of n members laid out in
// rows inside it.
Group BuildGroup(int n) {
  store::InitHandleLayer();
  store::ResetObjectStore();
  bench::AddChild(1, 0);
  ObjectId diagram = bench::AddChild(1, store::ObjectKind::Diagram);
  bench::AddChild(1, 0);
  bench::AddChild(1, 0);
  ObjectId page = bench::AddChild(diagram, store::ObjectKind::Page);
  for (int i = 0; i < 3; ++i) bench::AddChild(page, 0);
  bench::AddChild(page, store::ObjectKind::RegionHead);
  store::SetObjectField(page, ObjectField::Width, U(16000));
  store::SetObjectField(page, ObjectField::Height, U(16000));
  Group g{bench::AddChild(store::GetNodeHeader(page), store::ObjectKind::Node), {}};
  Check(g.node != 0, "no group node");
  store::ObjectGeometry box{U(4000), U(4000), U(6000), U(6000)};
  store::SetObjectField(g.node, ObjectField::Shape, store::ShapeCode::Box);
  store::WriteShapeGeometry(g.node, &box);
  store::SetObjectField(g.node, ObjectField::Flags, static_cast<int32_t>(store::ObjectFlag::GROUP));
  const ObjectId head = bench::AddChild(g.node, 0);
  const int side = 100;
  for (int i = 0; i < n; ++i) {
    ObjectId m = bench::AddChild(head, store::ObjectKind::Node);
    Check(m != 0, "no object id free");
    store::ObjectGeometry mg{U(1100 + (i % side) * 58), U(1100 + (i / side) * 58), U(30), U(50)};
    store::SetObjectField(m, ObjectField::Shape, store::ShapeCode::Box);
    store::SetObjectField(m, ObjectField::Flags,
                          static_cast<int32_t>(store::ObjectFlag::GROUPMEMBER | store::ObjectFlag::GROUPMEMBER_HIT));
    store::WriteShapeGeometry(m, &mg);
    store::SetTextGeometry(m, &mg);
    g.members.push_back(mg);
  }
  return g;
}

struct Figures {
  double resizeNs;  // per descendant
  double baseNs;
};

// The baseline's change of one rectangle: centre mapped, size scaled.
void MapGeometry(store::ObjectGeometry* g, FixedCoord from, FixedCoord to, int32_t scale) {
  g->centerX = static_cast<FixedCoord>((static_cast<int64_t>(g->centerX) - from) * scale / 65536 + to);
  g->centerY = static_cast<FixedCoord>((static_cast<int64_t>(g->centerY) - from) * scale / 65536 + to);
  g->width = static_cast<FixedCoord>(static_cast<int64_t>(g->width) * scale / 65536);
  g->height = static_cast<FixedCoord>(static_cast<int64_t>(g->height) * scale / 65536);
}

Figures Measure(int n) {
  Group g = BuildGroup(n);
  Figures f{};
  // Each run grows the group by a tenth and shrinks it back: two resizes.
  const FixedCoord centre = U(4000), small = U(6000), large = U(6600);
  f.resizeNs = bench::BestNanos(kRepetitions, [&] {
                 Check(engine::ResizeNode(g.node, centre, centre, large, large, 0) == 1, "resize failed");
                 Check(engine::ResizeNode(g.node, centre, centre, small, small, 0) == 1, "resize failed");
               }) /
               (2.0 * n);
  const int32_t up = engine::ScaleFactor(large, small), down = engine::ScaleFactor(small, large);
  std::vector<store::ObjectGeometry> rects = g.members;
  f.baseNs = bench::BestNanos(kRepetitions, [&] {
               for (store::ObjectGeometry& r : rects) MapGeometry(&r, centre, centre, up);
               for (store::ObjectGeometry& r : rects) MapGeometry(&r, centre, centre, down);
             }) /
             (2.0 * n);
  // The members went out and back: where they started, within a unit.
  const ObjectId head = store::GetFirstChild(g.node);
  size_t i = 0;
  for (ObjectId m = store::GetFirstChild(head); m; m = store::GetNextSibling(m), ++i) {
    store::ObjectGeometry now{};
    store::ReadShapeGeometry(m, &now);
    Check(std::abs(now.centerX - g.members[i].centerX) < U(1), "a member did not come back");
  }
  Check(i == g.members.size(), "members lost");
  std::printf("%6d descendants: ResizeNode %8.1f ns/descendant, array loop %6.1f, ratio %6.1f\n", n,
              f.resizeNs, f.baseNs, f.resizeNs / f.baseNs);
  return f;
}

}  // namespace

int main() {
  resources::InstallProgramResources();
  shell::ResetSettingsToDefaults();
  const Figures small = Measure(100);
  Measure(1000);
  const Figures large = Measure(10000);
  std::printf("per-descendant time, 10,000 against 100: ResizeNode %.2f, array loop %.2f\n",
              large.resizeNs / small.resizeNs, large.baseNs / small.baseNs);
  return 0;
}
