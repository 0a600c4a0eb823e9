// Moving a set of nodes: MoveObjectList (not interactive) of 200 nodes on
// pages of 1,000, 10,000 and 50,000 connectors, 100 of them among the moved
// nodes and 100 leaving them, the rest elsewhere on the page. The baseline,
// in the same run, is the plainest way to find what must follow: one loop
// over an array of the same connector ends, testing each end against a
// bitmap of the moved ids. Prints the time per page connector of both and
// their ratio; the move should cost a constant number of baseline loops per
// connector whatever the page's size (linear, not per moved node).
#include <chrono>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "bench/bench_support.h"
#include "engine/object_moving.h"
#include "resources/program_resources.h"
#include "shell/settings_values.h"
#include "store/geometry.h"
#include "store/id_lists.h"
#include "store/memory_blocks.h"
#include "store/object_tree.h"

namespace {

using store::ObjectField;
using store::ObjectId;
using store::RoutePoint;

constexpr int kMoved = 200;
constexpr int kStill = 200;
constexpr int kInner = 100;
constexpr int kBoundary = 100;

using bench::AddChild;

void Place(ObjectId o, int16_t cx, int16_t cy, int16_t w, int16_t h) {
  store::SetObjectField(o, ObjectField::CenterX, store::IntToFixedCoord(cx));
  store::SetObjectField(o, ObjectField::CenterY, store::IntToFixedCoord(cy));
  store::SetObjectField(o, ObjectField::Width, store::IntToFixedCoord(w));
  store::SetObjectField(o, ObjectField::Height, store::IntToFixedCoord(h));
}

struct Page {
  ObjectId page = 0, nodes = 0, connectors = 0;
  std::vector<ObjectId> moved, still;
  std::vector<std::pair<ObjectId, ObjectId>> ends;  // the same ends, as an array
};

void Connector(Page* p, ObjectId from, ObjectId to) {
  ObjectId c = AddChild(p->connectors, store::ObjectKind::Connector);
  store::SetObjectField(c, ObjectField::Shape, store::ShapeCode::StraightConnector);
  store::SetObjectField(c, ObjectField::ConnectorFlags, 3);
  store::SetObjectField(c, ObjectField::SourceEnd, static_cast<int32_t>(from));
  store::SetObjectField(c, ObjectField::DestinationEnd, static_cast<int32_t>(to));
  const RoutePoint route[2] = {{store::GetObjectField(from, ObjectField::CenterX), store::GetObjectField(from, ObjectField::CenterY)},
                               {store::GetObjectField(to, ObjectField::CenterX), store::GetObjectField(to, ObjectField::CenterY)}};
  store::DataHandle h = store::AllocDataBlock(sizeof route);
  std::memcpy(store::LockDataBlock(h), route, sizeof route);
  store::UnlockDataBlock(h);
  store::SetObjectField(c, ObjectField::ConnectorPoints, static_cast<int32_t>(h));
  p->ends.emplace_back(from, to);
}

Page MakePage(int connectors) {
  store::InitScratchListPool();
  Page p;
  p.page = bench::NewDocumentPage();
  p.nodes = store::GetNodeHeader(p.page);
  p.connectors = store::GetConnectorHeader(p.page);
  Place(p.page, 4000, 4000, 8000, 8000);
  auto box = [&](int i, int16_t top) {
    ObjectId n = AddChild(p.nodes, store::ObjectKind::Node);
    store::SetObjectField(n, ObjectField::Shape, store::ShapeCode::Box);
    Place(n, static_cast<int16_t>(300 + (i % 20) * 300), static_cast<int16_t>(top + (i / 20) * 300), 40, 40);
    return n;
  };
  for (int i = 0; i < kMoved; ++i) p.moved.push_back(box(i, 300));
  for (int i = 0; i < kStill; ++i) p.still.push_back(box(i, 3600));
  for (int i = 0; i < connectors; ++i) {
    if (i < kInner)
      Connector(&p, p.moved[static_cast<size_t>(i)], p.moved[static_cast<size_t>(i + 1)]);
    else if (i < kInner + kBoundary)
      Connector(&p, p.moved[static_cast<size_t>(i % kMoved)], p.still[static_cast<size_t>(i % kStill)]);
    else
      Connector(&p, p.still[static_cast<size_t>(i % kStill)], p.still[static_cast<size_t>((i + 7) % kStill)]);
  }
  return p;
}

// The plain way: one pass over the ends against a bitmap of the moved ids.
int PlainClassify(const Page& p, const std::vector<bool>& movedBit) {
  int follow = 0;
  for (const auto& [s, d] : p.ends) follow += (movedBit[s] ? 1 : 0) + (movedBit[d] ? 1 : 0) > 0 ? 1 : 0;
  return follow;
}

}  // namespace

int main() {
  resources::InstallProgramResources();
  shell::ResetSettingsToDefaults();
  std::printf("MoveObjectList of %d nodes (%d connectors among them, %d leaving them)\n", kMoved, kInner,
              kBoundary);
  std::printf("%12s %16s %16s %8s\n", "connectors", "move ns/conn", "plain ns/conn", "ratio");
  for (int connectors : {1000, 10000, 50000}) {
    Page p = MakePage(connectors);
    std::vector<bool> movedBit(store::GetObjectTableCapacity(), false);
    for (ObjectId n : p.moved) movedBit[n] = true;
    constexpr int kRounds = 10;
    double moved = 0, plain = 0;
    volatile int sink = 0;
    for (int r = 0; r < kRounds; ++r) {
      const int16_t step = (r % 2) ? -40 : 40;
      engine::SetLastDisplacement(store::IntToFixedCoord(step), 0);
      int16_t ok = 0;
      moved += bench::Seconds([&] { ok = engine::MoveObjectList(p.page, kMoved, p.moved.data(), 0); });
      if (!ok) std::printf("move failed\n");
      plain += bench::Seconds([&] { sink = sink + PlainClassify(p, movedBit); });
    }
    const double perMoved = moved / kRounds / connectors * 1e9, perPlain = plain / kRounds / connectors * 1e9;
    std::printf("%12d %16.1f %16.1f %8.1f\n", connectors, perMoved, perPlain, perMoved / perPlain);
  }
  return 0;
}
