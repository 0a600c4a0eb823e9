// Following a moved node: MoveNodeTo of a hub with 10, 100 and 1,000
// connectors on a page of 10,000 connectors, against the plainest way to do
// the same work in the same run (walking the page's connector list for the
// hub's connectors and moving their ends in place). Prints the time per
// connector of the hub and the ratio; the cost should grow with the page's
// connectors plus the hub's, not with their product.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/bench_support.h"
#include "engine/connector_editing.h"
#include "resources/program_resources.h"
#include "shell/settings_values.h"
#include "store/geometry.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/undo.h"

namespace {

using store::ObjectField;
using store::ObjectId;
using store::RoutePoint;

constexpr int kPageConnectors = 10000;

using bench::Place;

struct Page {
  ObjectId page = 0, nodes = 0, connectors = 0, hub = 0;
};

ObjectId Connector(const Page& p, ObjectId from, ObjectId to, int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
  ObjectId c = bench::AddChild(p.connectors, store::ObjectKind::Connector);
  store::SetObjectField(c, ObjectField::Shape, store::ShapeCode::StraightConnector);
  store::SetObjectField(c, ObjectField::ConnectorFlags, 3);
  store::SetObjectField(c, ObjectField::SourceEnd, static_cast<int32_t>(from));
  store::SetObjectField(c, ObjectField::DestinationEnd, static_cast<int32_t>(to));
  const RoutePoint route[2] = {{store::IntToFixedCoord(x0), store::IntToFixedCoord(y0)},
                               {store::IntToFixedCoord(x1), store::IntToFixedCoord(y1)}};
  store::DataHandle h = store::AllocDataBlock(sizeof route);
  std::memcpy(store::LockDataBlock(h), route, sizeof route);
  store::UnlockDataBlock(h);
  store::SetObjectField(c, ObjectField::ConnectorPoints, static_cast<int32_t>(h));
  return c;
}

// A page of 10,000 connectors between small boxes, hubCount of them ending
// on the hub in the middle.
Page MakePage(int hubCount) {
  Page p;
  p.page = bench::NewDocumentPage();
  p.nodes = store::GetNodeHeader(p.page);
  p.connectors = store::GetConnectorHeader(p.page);
  Place(p.page, 4000, 4000, 8000, 8000);
  p.hub = bench::AddChild(p.nodes, store::ObjectKind::Node);
  store::SetObjectField(p.hub, ObjectField::Shape, store::ShapeCode::Box);
  Place(p.hub, 4000, 4000, 60, 60);
  std::vector<ObjectId> boxes;
  for (int i = 0; i < 200; ++i) {
    ObjectId n = bench::AddChild(p.nodes, store::ObjectKind::Node);
    store::SetObjectField(n, ObjectField::Shape, store::ShapeCode::Box);
    Place(n, static_cast<int16_t>(200 + (i % 20) * 300), static_cast<int16_t>(200 + (i / 20) * 300), 40, 40);
    boxes.push_back(n);
  }
  for (int i = 0; i < kPageConnectors; ++i) {
    ObjectId from = boxes[static_cast<size_t>(i % 200)];
    const auto x = static_cast<int16_t>(200 + (i % 20) * 300), y = static_cast<int16_t>(200 + ((i / 20) % 10) * 300);
    if (i < hubCount)
      Connector(p, from, p.hub, x, y, 3970, 4000);
    else
      Connector(p, from, boxes[static_cast<size_t>((i + 1) % 200)], x, y, static_cast<int16_t>(x + 300), y);
  }
  return p;
}

// The plain way: find the hub's connectors and move their ends in place.
void MoveEndsPlainly(const Page& p, store::FixedCoord dy) {
  for (ObjectId c = store::GetFirstChild(p.connectors); c; c = store::GetNextSibling(c)) {
    if (static_cast<ObjectId>(store::GetObjectField(c, ObjectField::DestinationEnd)) != p.hub) continue;
    auto h = static_cast<store::DataHandle>(store::GetObjectField(c, ObjectField::ConnectorPoints));
    auto* r = static_cast<RoutePoint*>(store::LockDataBlock(h));
    r[1].y += dy;
    store::UnlockDataBlock(h);
  }
}

}  // namespace

int main() {
  resources::InstallProgramResources();
  shell::ResetSettingsToDefaults();
  std::printf("MoveNodeTo of a hub on a page of %d connectors\n", kPageConnectors);
  std::printf("%10s %16s %16s %8s\n", "hub", "move us/conn", "plain us/conn", "ratio");
  for (int hubCount : {10, 100, 1000}) {
    Page p = MakePage(hubCount);
    constexpr int kRounds = 10;
    double moved = 0, plain = 0;
    for (int r = 0; r < kRounds; ++r) {
      const auto y = static_cast<int16_t>(4000 + ((r % 2) ? 0 : 100));
      moved += bench::Seconds([&] { engine::MoveNodeTo(p.hub, store::IntToFixedCoord(4000), store::IntToFixedCoord(y)); });
      plain += bench::Seconds([&] { MoveEndsPlainly(p, (r % 2) ? -100 * 8192 : 100 * 8192); });
    }
    const double perMoved = moved / kRounds / hubCount * 1e6, perPlain = plain / kRounds / hubCount * 1e6;
    std::printf("%10d %16.3f %16.3f %8.1f\n", hubCount, perMoved, perPlain, perMoved / perPlain);
  }
  return 0;
}
