// Refine and Merge on pages of 100, 1,000 and 5,000 chained nodes: a coarse
// node whose subpage holds 20 of the chain (with its port nodes, port
// arrows, cross connectors and coarse arrows) refined back, 20 chained
// nodes merged into their neighbour, and 50 chained nodes decomposed into
// a subpage and refined back. Printed per page connector beside a
// baseline measured in the same run, the plainest way to do the same work:
// for Refine the detail moved back under the page's lists after one walk of
// the page's connectors, for Merge one walk of the page's connectors that
// gives the target every end in the merged set, for Decompose and Refine
// the 50 nodes and their connectors moved to another page and back. Linear work keeps the time
// per page connector, and the ratio to the baseline, flat from 100 to 5,000
// nodes.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/bench_support.h"
#include "bench/bench_text.h"
#include "engine/decompose.h"
#include "engine/merge.h"
#include "engine/merge_nodes.h"
#include "engine/object_deletion.h"
#include "engine/refine.h"
#include "store/geometry.h"
#include "store/id_lists.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace {

using store::ObjectField;
using store::ObjectId;
using store::RoutePoint;

constexpr int kDetail = 20;

void Place(ObjectId o, int32_t cx, int32_t cy, int16_t w, int16_t h) {
  store::SetObjectField(o, ObjectField::CenterX, store::IntToFixedCoord(static_cast<int16_t>(cx)));
  store::SetObjectField(o, ObjectField::CenterY, store::IntToFixedCoord(static_cast<int16_t>(cy)));
  store::SetObjectField(o, ObjectField::Width, store::IntToFixedCoord(w));
  store::SetObjectField(o, ObjectField::Height, store::IntToFixedCoord(h));
}

ObjectId Box(ObjectId page, int32_t cx, int32_t cy) {
  ObjectId n = bench::AddChild(store::GetNodeHeader(page), store::ObjectKind::Node);
  store::SetObjectField(n, ObjectField::Shape, store::ShapeCode::Box);
  store::SetObjectField(n, ObjectField::LineType, 1);
  Place(n, cx, cy, 40, 40);
  return n;
}

void Centre(ObjectId o, RoutePoint* p) {
  p->x = store::GetObjectField(o, ObjectField::CenterX);
  p->y = store::GetObjectField(o, ObjectField::CenterY);
}

ObjectId Connector(ObjectId page, ObjectId from, ObjectId to) {
  ObjectId c = bench::AddChild(store::GetConnectorHeader(page), store::ObjectKind::Connector);
  store::SetObjectField(c, ObjectField::Shape, store::ShapeCode::StraightConnector);
  store::SetObjectField(c, ObjectField::ConnectorFlags, 3);
  store::SetObjectField(c, ObjectField::Orientation, 1);
  store::SetObjectField(c, ObjectField::SourceEnd, static_cast<int32_t>(from));
  store::SetObjectField(c, ObjectField::DestinationEnd, static_cast<int32_t>(to));
  RoutePoint route[2];
  Centre(from, &route[0]);
  Centre(to, &route[1]);
  store::DataHandle h = store::AllocDataBlock(sizeof route);
  std::memcpy(store::LockDataBlock(h), route, sizeof route);
  store::UnlockDataBlock(h);
  store::SetObjectField(c, ObjectField::ConnectorPoints, static_cast<int32_t>(h));
  return c;
}

ObjectId NewPage(ObjectId like) {
  const ObjectId page = bench::AddChild(store::GetParent(like), store::ObjectKind::Page);
  for (int i = 0; i < 3; ++i) bench::AddChild(page, 0);
  bench::AddChild(page, store::ObjectKind::RegionHead);
  Place(page, 4000, 4000, 8000, 8000);
  return page;
}

struct Chain {
  ObjectId page = 0;
  std::vector<ObjectId> nodes, connectors;  // connectors[i] joins nodes[i] and nodes[i + 1]
};

// n nodes in rows of 50, each joined to the next.
Chain MakeChain(int n) {
  Chain c;
  c.page = bench::NewDocumentPage();
  Place(c.page, 4000, 4000, 8000, 8000);
  for (int i = 0; i < n; ++i) c.nodes.push_back(Box(c.page, 100 + (i % 50) * 150, 100 + (i / 50) * 80));
  for (int i = 0; i + 1 < n; ++i) c.connectors.push_back(Connector(c.page, c.nodes[i], c.nodes[i + 1]));
  return c;
}

// The middle 20 of the chain on the subpage of a coarse node, as a
// decomposition leaves them.
ObjectId Decompose(const Chain& c) {
  const size_t first = c.nodes.size() / 2 - kDetail / 2, last = first + kDetail - 1;
  const ObjectId before = c.nodes[first - 1], after = c.nodes[last + 1];
  const ObjectId k = Box(c.page, 4000, 7800);
  const ObjectId coarse[2] = {Connector(c.page, before, k), Connector(c.page, k, after)};
  const ObjectId subpage = NewPage(c.page);
  for (size_t i = first; i <= last; ++i)
    engine::MoveObjectInTree(c.nodes[i], store::GetNodeHeader(subpage), store::kInsertLast);
  for (size_t i = first; i < last; ++i)
    engine::MoveObjectInTree(c.connectors[i], store::GetConnectorHeader(subpage), store::kInsertLast);
  const ObjectId ports[2] = {Box(subpage, 34, 4000), Box(subpage, 7966, 4000)};
  const ObjectId reps[2] = {before, after};
  const ObjectId cross[2] = {c.connectors[first - 1], c.connectors[last]};
  const ObjectId inner[2] = {c.nodes[first], c.nodes[last]};
  for (int i = 0; i < 2; ++i) {
    store::SetObjectField(ports[i], ObjectField::NodeState, store::NodeState::Port);
    store::SetObjectField(ports[i], ObjectField::RepId, static_cast<int32_t>(reps[i]));
    const ObjectId arrow = Connector(subpage, ports[i], inner[i]);
    store::SetObjectField(arrow, ObjectField::CRepId, static_cast<int32_t>(cross[i]));
    store::SetObjectFlags(cross[i], 7, 1);
    store::SetObjectField(coarse[i], ObjectField::CRefineId, static_cast<int32_t>(subpage));
  }
  store::SetObjectField(k, ObjectField::NodeState, store::NodeState::Coarse);
  store::SetObjectField(k, ObjectField::RefineId, static_cast<int32_t>(subpage));
  return k;
}

// The plain refine: one walk of the page's connectors, then the detail
// moved back under the page's lists.
void RefinePlainly(ObjectId page, ObjectId subpage) {
  int found = 0;
  for (ObjectId c = store::GetFirstChild(store::GetConnectorHeader(page)); c; c = store::GetNextSibling(c))
    found += store::GetObjectField(c, ObjectField::CRefineId) == static_cast<int32_t>(subpage);
  std::vector<ObjectId> moved;
  for (ObjectId header : {store::GetNodeHeader(subpage), store::GetConnectorHeader(subpage)})
    for (ObjectId o = store::GetFirstChild(header); o; o = store::GetNextSibling(o)) moved.push_back(o);
  for (ObjectId o : moved)
    engine::MoveObjectInTree(o, store::IsConnector(o) ? store::GetConnectorHeader(page) : store::GetNodeHeader(page),
                        store::kInsertLast);
  if (found < 0) std::printf("?");
}

// The plain merge: every end in the merged set given to the target.
void MergePlainly(ObjectId page, std::vector<ObjectId> merged, ObjectId target) {
  std::sort(merged.begin(), merged.end());
  for (ObjectId c = store::GetFirstChild(store::GetConnectorHeader(page)); c; c = store::GetNextSibling(c))
    for (ObjectField end : {ObjectField::SourceEnd, ObjectField::DestinationEnd})
      if (std::binary_search(merged.begin(), merged.end(), static_cast<ObjectId>(store::GetObjectField(c, end))))
        store::SetObjectField(c, end, static_cast<int32_t>(target));
}

struct Figures {
  double perConnector, ratio;
};

template <typename Setup, typename Work, typename Plain>
Figures Measure(int nodes, Setup setup, Work work, Plain plain) {
  constexpr int kRounds = 5;
  double best = 1e300, bestPlain = 1e300;
  for (int r = 0; r < kRounds; ++r) {
    auto state = setup(nodes);
    best = std::min(best, bench::Seconds([&] { work(state); }));
    auto plainState = setup(nodes);
    bestPlain = std::min(bestPlain, bench::Seconds([&] { plain(plainState); }));
  }
  const double perConnector = best / (nodes - 1) * 1e9;
  return {perConnector, best / bestPlain};
}

void Report(const char* what, Figures (*run)(int)) {
  std::printf("%s\n%10s %16s %8s\n", what, "nodes", "ns/connector", "ratio");
  double first = 0, last = 0;
  for (int nodes : {100, 1000, 5000}) {
    const Figures f = run(nodes);
    std::printf("%10d %16.1f %8.1f\n", nodes, f.perConnector, f.ratio);
    if (nodes == 100) first = f.perConnector;
    last = f.perConnector;
  }
  std::printf("5,000/100 per connector: %.2f (1.00 is linear)\n\n", last / first);
}

struct Decomposed {
  Chain chain;
  ObjectId k;
};

Figures RunRefine(int nodes) {
  return Measure(
      nodes,
      [](int n) {
        Decomposed d{MakeChain(n), 0};
        d.k = Decompose(d.chain);
        return d;
      },
      [](Decomposed& d) {
        if (engine::RefineNode(d.chain.page, d.k) != 1) std::printf("refine failed\n");
      },
      [](Decomposed& d) {
        RefinePlainly(d.chain.page, static_cast<ObjectId>(store::GetObjectField(d.k, ObjectField::RefineId)));
      });
}

Figures RunMerge(int nodes) {
  struct Merge {
    Chain chain;
    std::vector<ObjectId> merged;
    ObjectId target;
  };
  return Measure(
      nodes,
      [](int n) {
        Merge m{MakeChain(n), {}, 0};
        const size_t first = m.chain.nodes.size() / 2;
        m.target = m.chain.nodes[first - 1];
        m.merged.assign(m.chain.nodes.begin() + static_cast<long>(first),
                        m.chain.nodes.begin() + static_cast<long>(first + kDetail));
        return m;
      },
      [](Merge& m) {
        if (engine::MergeNodes(m.chain.page, m.merged.data(), kDetail, m.target, 0, 0) != 1)
          std::printf("merge failed\n");
      },
      [](Merge& m) { MergePlainly(m.chain.page, m.merged, m.target); });
}

// Decompose 50 chained nodes into the subpage of a new node and refine it
// again; the plain way moves the 50 nodes and the connectors among them to
// another page and back.
Figures RunDecomposeRefine(int nodes) {
  constexpr int kMoved = 50;
  struct Round {
    Chain chain;
    std::vector<ObjectId> moved;
    ObjectId k;
  };
  return Measure(
      nodes,
      [](int n) {
        Round r{MakeChain(n), {}, 0};
        const size_t first = r.chain.nodes.size() / 2 - kMoved / 2;
        r.moved.assign(r.chain.nodes.begin() + static_cast<long>(first),
                       r.chain.nodes.begin() + static_cast<long>(first + kMoved));
        r.k = Box(r.chain.page, 4000, 7800);
        return r;
      },
      [](Round& r) {
        if (!engine::DecomposeIntoSubpage(r.chain.page, kMoved, r.moved.data(), r.k) ||
            engine::RefineNode(r.chain.page, r.k) != 1)
          std::printf("decompose and refine failed\n");
      },
      [](Round& r) {
        const ObjectId other = NewPage(r.chain.page);
        std::vector<ObjectId> connectors;
        std::vector<ObjectId> sorted = r.moved;
        std::sort(sorted.begin(), sorted.end());
        auto in = [&](ObjectField end, ObjectId c) {
          return std::binary_search(sorted.begin(), sorted.end(), static_cast<ObjectId>(store::GetObjectField(c, end)));
        };
        for (ObjectId c = store::GetFirstChild(store::GetConnectorHeader(r.chain.page)); c; c = store::GetNextSibling(c))
          if (in(ObjectField::SourceEnd, c) && in(ObjectField::DestinationEnd, c)) connectors.push_back(c);
        for (ObjectId to : {other, r.chain.page}) {
          for (ObjectId o : r.moved) engine::MoveObjectInTree(o, store::GetNodeHeader(to), store::kInsertLast);
          for (ObjectId c : connectors) engine::MoveObjectInTree(c, store::GetConnectorHeader(to), store::kInsertLast);
        }
      });
}

}  // namespace

int main() {
  bench::StartTextEngine("hierarchy-bench");
  store::InitScratchListPool();
  engine::SetMergeOptions(0, 0, 1);
  Report("Refine of a coarse node with 20 nodes of detail", RunRefine);
  Report("Merge of 20 chained nodes into their neighbour", RunMerge);
  Report("Decompose of 50 chained nodes and Refine back", RunDecomposeRefine);
  bench::FinishTextEngine();
  return 0;
}
