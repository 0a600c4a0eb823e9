// The list members of the engine call interface on pages of 1,000 and
// 10,000 objects (half nodes, half connectors, in clusters of four nodes):
// ListPageNodes, ListNodeConnectors, ListSetConnectors and
// ListConnectedNodes, each against the plainest way to do the same work in
// the same run (walking the page's list and testing the ends in place).
// Prints the time per call per page object and the 10k/1k ratio per call:
// a member that is linear per call costs a quadratic sweep when the method
// layer calls it once per node, which tells it whether to build an index.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/bench_support.h"
#include "resources/program_resources.h"
#include "shell/settings_values.h"
#include "store/engine_interface.h"
#include "store/geometry.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace {

using store::ObjectField;
using store::ObjectId;

struct Page {
  ObjectId page = 0, nodes = 0, connectors = 0;
  std::vector<ObjectId> boxes;
};

using bench::Place;

// objects / 2 boxes and as many connectors; each connector joins two boxes
// of the same cluster of four, so a connected set stays small.
Page MakePage(int objects) {
  Page p;
  p.page = bench::NewDocumentPage();
  p.nodes = store::GetNodeHeader(p.page);
  p.connectors = store::GetConnectorHeader(p.page);
  Place(p.page, 8000, 8000, 16000, 16000);
  const int n = objects / 2;
  for (int i = 0; i < n; ++i) {
    ObjectId b = bench::AddChild(p.nodes, store::ObjectKind::Node);
    store::SetObjectField(b, ObjectField::Shape, store::ShapeCode::Box);
    Place(b, static_cast<int16_t>(100 + (i % 100) * 150), static_cast<int16_t>(100 + (i / 100) * 150), 40, 40);
    p.boxes.push_back(b);
  }
  for (int i = 0; i < n; ++i) {
    const int cluster = i / 4 * 4;
    const ObjectId from = p.boxes[static_cast<size_t>(cluster + i % 4)];
    const ObjectId to = p.boxes[static_cast<size_t>(cluster + (i + 1) % 4)];
    ObjectId c = bench::AddChild(p.connectors, store::ObjectKind::Connector);
    store::SetObjectField(c, ObjectField::Shape, store::ShapeCode::StraightConnector);
    store::SetObjectField(c, ObjectField::SourceEnd, static_cast<int32_t>(from));
    store::SetObjectField(c, ObjectField::DestinationEnd, static_cast<int32_t>(to));
  }
  return p;
}

ObjectId EndOf(ObjectId c, ObjectField f) { return static_cast<ObjectId>(store::GetObjectField(c, f)); }

// The plain ways.
size_t PlainNodes(const Page& p) {
  std::vector<ObjectId> out;
  for (ObjectId o = store::GetFirstChild(p.nodes); o; o = store::GetNextSibling(o)) out.push_back(o);
  return out.size();
}

size_t PlainConnectorsOf(const Page& p, ObjectId node) {
  std::vector<ObjectId> out;
  for (ObjectId c = store::GetFirstChild(p.connectors); c; c = store::GetNextSibling(c))
    if (EndOf(c, ObjectField::SourceEnd) == node || EndOf(c, ObjectField::DestinationEnd) == node) out.push_back(c);
  return out.size();
}

size_t PlainClassify(const Page& p, const ObjectId* set, int count) {
  std::vector<ObjectId> inner, crossing;
  auto in = [&](ObjectId o) {
    for (int i = 0; i < count; ++i)
      if (set[i] == o) return true;
    return false;
  };
  for (ObjectId c = store::GetFirstChild(p.connectors); c; c = store::GetNextSibling(c)) {
    const bool s = in(EndOf(c, ObjectField::SourceEnd)), d = in(EndOf(c, ObjectField::DestinationEnd));
    if (s && d) inner.push_back(c);
    else if (s || d) crossing.push_back(c);
  }
  return inner.size() + crossing.size();
}

size_t PlainConnected(const Page& p, ObjectId node) {
  std::vector<ObjectId> set{node};
  for (size_t grown = 0; grown != set.size();) {
    grown = set.size();
    for (ObjectId c = store::GetFirstChild(p.connectors); c; c = store::GetNextSibling(c)) {
      const ObjectId s = EndOf(c, ObjectField::SourceEnd), d = EndOf(c, ObjectField::DestinationEnd);
      const bool hasS = std::find(set.begin(), set.end(), s) != set.end();
      const bool hasD = std::find(set.begin(), set.end(), d) != set.end();
      if (hasS && !hasD) set.push_back(d);
      if (hasD && !hasS) set.push_back(s);
    }
  }
  return set.size();
}

volatile size_t g_sink = 0;

struct Row {
  const char* member;
  double perObject[2];  // ns per call per page object, 1k and 10k
  double plain[2];
};

}  // namespace

int main() {
  resources::InstallProgramResources();
  shell::ResetSettingsToDefaults();
  const int sizes[2] = {1000, 10000};
  Row rows[4] = {{"ListPageNodes", {}, {}},
                 {"ListNodeConnectors", {}, {}},
                 {"ListSetConnectors", {}, {}},
                 {"ListConnectedNodes", {}, {}}};
  for (int k = 0; k < 2; ++k) {
    const Page p = MakePage(sizes[k]);
    const ObjectId node = p.boxes[p.boxes.size() / 2];
    const ObjectId set[2] = {p.boxes[0], p.boxes[1]};
    const int reps = 20;
    const double n = sizes[k];
    // The best time of one list member's call, the list freed each time.
    auto timeList = [&](api::Result (*member)(ObjectId, api::IdList*), ObjectId id) {
      return bench::BestNanos(reps, [&] {
        api::IdList l;
        member(id, &l);
        g_sink = g_sink + static_cast<size_t>(l.count);
        api::FreeIdList(&l);
      }) / n;
    };
    rows[0].perObject[k] = timeList(api::ListPageNodes, p.page);
    rows[0].plain[k] = bench::BestNanos(reps, [&] { g_sink = g_sink + PlainNodes(p); }) / n;
    rows[1].perObject[k] = timeList(api::ListNodeConnectors, node);
    rows[1].plain[k] = bench::BestNanos(reps, [&] { g_sink = g_sink + PlainConnectorsOf(p, node); }) / n;
    rows[2].perObject[k] = bench::BestNanos(reps, [&] {
      api::IdList inner, crossing;
      ObjectId *d = nullptr, *o = nullptr, *i = nullptr;
      api::ListSetConnectors(p.page, 2, set, &inner, &crossing, &d, &o, &i, 0);
      g_sink = g_sink + static_cast<size_t>(inner.count + crossing.count);
      api::FreeIdList(&inner);
      api::FreeIdList(&crossing);
      for (ObjectId* l : {d, o, i}) store::FreeFarBuffer(l);
    }) / n;
    rows[2].plain[k] = bench::BestNanos(reps, [&] { g_sink = g_sink + PlainClassify(p, set, 2); }) / n;
    rows[3].perObject[k] = timeList(api::ListConnectedNodes, node);
    rows[3].plain[k] = bench::BestNanos(reps, [&] { g_sink = g_sink + PlainConnected(p, node); }) / n;
  }
  std::printf("Engine call interface lists, time per call per page object (ns)\n");
  std::printf("%-20s %10s %10s %10s %10s %12s %12s\n", "member", "1k", "plain 1k", "10k", "plain 10k",
              "10k/1k call", "vs plain 10k");
  for (const Row& r : rows)
    std::printf("%-20s %10.2f %10.2f %10.2f %10.2f %12.1f %12.1f\n", r.member, r.perObject[0], r.plain[0],
                r.perObject[1], r.plain[1], r.perObject[1] * 10000 / (r.perObject[0] * 1000),
                r.perObject[1] / r.plain[1]);
  return 0;
}
