// Text variables on pages that share a master page of 50 variable texts:
// the copies of every page made (InstantiateMasterVariables) and removed
// again (ClearMasterCopies), on documents of 10 and 100 pages. Printed per
// page, beside a baseline measured in the same run: the same 50 subtrees
// copied into each page's fourth list with a fixed text and deleted, the
// plain way to make the same copies without recognising or resolving a
// variable. Linear work keeps the per-page time and the ratio to the
// baseline flat from 10 to 100 pages.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/bench_support.h"
#include "bench/bench_text.h"
#include "engine/object_copy.h"
#include "engine/object_deletion.h"
#include "engine/object_utilities.h"
#include "engine/rendering.h"
#include "engine/text_variables.h"
#include "store/geometry.h"
#include "store/hook_table.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/undo.h"

namespace {

using store::ObjectField;
using store::ObjectId;
using Clock = std::chrono::steady_clock;

constexpr int kVariables = 50;
constexpr int kRounds = 5;
const char* const kNames[] = {"<Page Number>", "<Page Name>", "<ModDate>", "<CrTime>", "<FileName>"};

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "text_variables_bench: %s\n", what);
    std::exit(1);
  }
}

ObjectId AddPage(ObjectId diagram, int16_t number) {
  const ObjectId page = bench::AddChild(diagram, store::ObjectKind::Page);
  for (int i = 0; i < 3; ++i) bench::AddChild(page, 0);
  bench::AddChild(page, store::ObjectKind::RegionHead);
  store::SetObjectField(page, ObjectField::PageNumber, number);
  return page;
}

struct Document {
  ObjectId master = 0;
  std::vector<ObjectId> pages;
  std::vector<ObjectId> variables;
};

Document Build(int pages) {
  store::ConfigureUndo(0, 0);
  store::ClearHookTable();
  Document d;
  d.master = bench::NewDocumentPage();
  store::SetObjectField(d.master, ObjectField::PageNumber, engine::kFirstMasterNumber);
  const ObjectId nodes = store::GetNodeHeader(d.master);
  for (int i = 0; i < kVariables; ++i) {
    const ObjectId node = bench::AddChild(nodes, store::ObjectKind::Node);
    store::SetObjectField(node, ObjectField::Shape, store::ShapeCode::Box);
    store::ObjectGeometry g{store::IntToFixedCoord(static_cast<int16_t>(400 + (i % 10) * 700)),
                            store::IntToFixedCoord(static_cast<int16_t>(200 + (i / 10) * 300)),
                            store::IntToFixedCoord(160), store::IntToFixedCoord(600)};
    store::WriteShapeGeometry(node, &g);
    store::SetTextGeometry(node, &g);
    Check(engine::ReplaceObjectText(node, kNames[i % 5]) != 0, "no master text");
    Check(engine::IsVariableText(node) == 1, "not a variable");
    d.variables.push_back(node);
  }
  const ObjectId diagram = store::GetParent(d.master);
  for (int p = 0; p < pages; ++p) {
    const ObjectId page = AddPage(diagram, static_cast<int16_t>(p + 1));
    store::SetObjectField(page, ObjectField::MasterPage, static_cast<int32_t>(d.master));
    d.pages.push_back(page);
  }
  return d;
}

template <typename F>
double BestSeconds(F f) {
  double best = 1e30;
  for (int r = 0; r < kRounds; ++r) {
    const auto t0 = Clock::now();
    f();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
  }
  return best;
}

void Report(int pageCount, double* perPage, double* ratio) {
  Document d = Build(pageCount);
  const double variables = BestSeconds([&] {
    for (ObjectId page : d.pages) engine::InstantiateMasterVariables(page);
    for (ObjectId page : d.pages) {
      Check(store::GetFirstChild(store::GetRegionHeader(page)) != 0, "no copies made");
      engine::ClearMasterCopies(page);
    }
  });
  const double plain = BestSeconds([&] {
    for (ObjectId page : d.pages) {
      const ObjectId regions = store::GetRegionHeader(page);
      for (ObjectId m : d.variables) {
        const ObjectId copy = engine::CopyObjectTree(m, regions, store::kInsertFirst);
        Check(copy != 0, "no plain copy");
        engine::ReplaceObjectText(copy, "7");
        engine::RelayoutObject(copy, 0);
      }
    }
    for (ObjectId page : d.pages) {
      const ObjectId regions = store::GetRegionHeader(page);
      while (ObjectId c = store::GetFirstChild(regions)) engine::DeleteObjectTree(c);
    }
  });
  *perPage = variables / pageCount * 1e6;
  *ratio = variables / plain;
  std::printf("%4d pages: %9.1f us per page with variables, %9.1f us per page plain copies, ratio %.2f\n",
              pageCount, *perPage, plain / pageCount * 1e6, *ratio);
}

}  // namespace

int main() {
  bench::StartTextEngine("variables-bench");
  double small = 0, large = 0, smallRatio = 0, largeRatio = 0;
  Report(10, &small, &smallRatio);
  Report(100, &large, &largeRatio);
  std::printf("100/10 per page: %.2f (1.00 is linear); ratio to plain copies %.2f then %.2f\n", large / small,
              smallRatio, largeRatio);
  bench::FinishTextEngine();
  return 0;
}
