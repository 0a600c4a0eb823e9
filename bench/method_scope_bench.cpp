// The method layer's walks that grow with the model: the scope visitor
// over every page (scope 2, kind mask 15) and the page subtree, on models
// of 1,000, 10,000 and 100,000 objects over 10, 100 and 500 pages. Each has
// a plain baseline in the same run: the same lists walked by their links
// with the store's own accessors, and the same depth-first order over the
// refinement fields. Per-object times should stay flat: the
// 100k / 1k ratio near 1. The subtree walks every node of every page it
// lists, so it too is counted per object.
#include <cstdio>
#include <vector>

#include "bench/bench_support.h"
#include "method/method_utilities.h"
#include "resources/program_resources.h"
#include "store/engine_interface.h"
#include "store/object_fields.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace {

using store::ObjectId;
using store::ObjectKind::Connector;
using store::ObjectKind::Node;
using store::ObjectKind::Page;

struct Model {
  ObjectId top = 0;
  int objects = 0;  // nodes and connectors
  int pages = 0;
};

// Pages in a binary refinement tree: page i is refined by node (i - 1) % 2
// of page (i - 1) / 2. Four nodes in five are nodes, the rest connectors.
Model Build(int objects, int pages) {
  ObjectId first = bench::NewDocumentPage();
  const ObjectId diagram = store::GetParent(first);
  std::vector<ObjectId> pageIds{first};
  std::vector<std::vector<ObjectId>> pageNodes;
  for (int i = 1; i < pages; ++i) {
    const ObjectId page = bench::AddChild(diagram, Page);
    for (int h = 0; h < 3; ++h) bench::AddChild(page, 0);
    bench::AddChild(page, store::ObjectKind::RegionHead);
    pageIds.push_back(page);
  }
  const int perPage = objects / pages;
  for (ObjectId page : pageIds) {
    pageNodes.emplace_back();
    for (int k = 0; k < perPage; ++k) {
      const bool node = k % 5 != 4;
      const ObjectId id =
          bench::AddChild(node ? store::GetNodeHeader(page) : store::GetConnectorHeader(page), node ? Node : Connector);
      if (node) pageNodes.back().push_back(id);
    }
  }
  for (int i = 1; i < pages; ++i) {
    const auto parent = static_cast<size_t>((i - 1) / 2), which = static_cast<size_t>((i - 1) % 2);
    api::SetObjectRefineId(pageNodes[parent][which], pageIds[static_cast<size_t>(i)]);
  }
  return Model{first, perPage * pages, pages};
}

int64_t g_visits = 0;
int16_t Count(ObjectId, void*) {
  ++g_visits;
  return 1;
}

// Every page, its nodes and connectors, and their parts, by the links.
int64_t PlainScopeWalk() {
  int64_t visits = 0;
  for (ObjectId page = store::GetFirstChild(api::GetDiagramObject()); page; page = store::GetNextSibling(page)) {
    if (store::GetObjectField(page, store::ObjectField::PageNumber) >= 10000) continue;
    ++visits;
    for (ObjectId head : {store::GetNodeHeader(page), store::GetConnectorHeader(page)})
      for (ObjectId o = store::GetFirstChild(head); o; o = store::GetNextSibling(o)) {
        ++visits;
        for (ObjectId part = store::GetFirstChild(store::GetFirstChild(o)); part; part = store::GetNextSibling(part))
          ++visits;
      }
  }
  return visits;
}

void PlainSubtree(ObjectId page, std::vector<ObjectId>* out) {
  out->push_back(page);
  for (ObjectId o = store::GetFirstChild(store::GetNodeHeader(page)); o; o = store::GetNextSibling(o))
    if (const auto child = static_cast<ObjectId>(store::GetObjectField(o, store::ObjectField::RefineId)))
      PlainSubtree(child, out);
}

}  // namespace

int main() {
  resources::InstallProgramResources();
  struct Row {
    int objects, pages;
    double scope, scopeBase, subtree, subtreeBase;
  };
  std::vector<Row> rows;
  for (auto [objects, pages] : {std::pair{1000, 10}, {10000, 100}, {100000, 500}}) {
    const Model model = Build(objects, pages);
    const int reps = objects >= 100000 ? 5 : 20;
    const double scope = bench::BestNanos(reps, [] {
      g_visits = 0;
      method::ForEachObjectInScope(2, 15, 0, Count, 0);
    });
    int64_t plain = 0;
    const double scopeBase = bench::BestNanos(reps, [&] { plain = PlainScopeWalk(); });
    if (plain != g_visits) std::fprintf(stderr, "scope visits differ: %lld %lld\n", (long long)plain, (long long)g_visits);
    int32_t count = 0;
    const double subtree = bench::BestNanos(reps, [&] {
      ObjectId* ids = nullptr;
      method::ListPageSubtree(model.top, &count, &ids);
      store::FreeFarBuffer(ids);
    });
    std::vector<ObjectId> order;
    const double subtreeBase = bench::BestNanos(reps, [&] {
      order.clear();
      PlainSubtree(model.top, &order);
    });
    if (static_cast<size_t>(count) != order.size() || count != model.pages)
      std::fprintf(stderr, "subtree sizes differ: %d %zu of %d pages\n", count, order.size(), model.pages);
    rows.push_back({model.objects, model.pages, scope / static_cast<double>(g_visits),
                    scopeBase / static_cast<double>(plain), subtree / model.objects, subtreeBase / model.objects});
  }
  std::printf("%-28s %8s %6s %12s %12s %7s\n", "work", "objects", "pages", "ns/item", "baseline", "ratio");
  for (const Row& r : rows) {
    std::printf("%-28s %8d %6d %12.1f %12.1f %7.2f\n", "ForEachObjectInScope(2,15)", r.objects, r.pages, r.scope,
                r.scopeBase, r.scope / r.scopeBase);
    std::printf("%-28s %8d %6d %12.1f %12.1f %7.2f\n", "ListPageSubtree", r.objects, r.pages, r.subtree,
                r.subtreeBase, r.subtree / r.subtreeBase);
  }
  std::printf("100k/1k per-item ratio: scope %.2f, subtree %.2f\n", rows.back().scope / rows.front().scope,
              rows.back().subtree / rows.front().subtree);
  return 0;
}
