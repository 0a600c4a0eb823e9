// The IDEF0 page hierarchy's figures that grow with the model.
//
// Sort Pages over 100, 1,000 and 5,000 pages whose node labels form a tree
// six boxes wide (A0, A1 ... A6, A11 ... A66, A111 ...), the pages in
// shuffled list order with shuffled numbers, dealt again before every run.
// The baseline in the same run is the plainest way to the same numbers: the
// labels read into an array, std::stable_sort by plain string comparison
// (which gives the depth-first order of these labels) and one number field
// written per page. Per-page time over log2(n) should stay flat (n log n)
// and the ratio to the baseline should not grow with n.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_support.h"
#include "idef0/page_hierarchy.h"
#include "method/method_settings.h"
#include "method/node_labels.h"
#include "resources/program_resources.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace {

using store::ObjectId;
namespace ObjectKind = store::ObjectKind;

// n node labels of a tree six boxes wide, breadth first.
std::vector<std::string> TreeLabels(int n) {
  std::vector<std::string> labels{"A0"};
  for (size_t at = 0; static_cast<int>(labels.size()) < n; ++at) {
    const std::string stem = labels[at] == "A0" ? "A" : labels[at];
    for (char c = '1'; c <= '6' && static_cast<int>(labels.size()) < n; ++c) labels.push_back(stem + c);
  }
  return labels;
}

std::vector<ObjectId> Build(int n, std::mt19937& random) {
  store::ResetObjectStore();
  bench::AddChild(1, 0);
  const ObjectId diagram = bench::AddChild(1, ObjectKind::Diagram);
  bench::AddChild(1, 0);
  bench::AddChild(1, 0);
  std::vector<std::string> labels = TreeLabels(n);
  std::shuffle(labels.begin(), labels.end(), random);
  std::vector<ObjectId> pages;
  for (const std::string& label : labels) {
    const ObjectId page = bench::AddChild(diagram, ObjectKind::Page);
    for (int i = 0; i < 3; ++i) bench::AddChild(page, 0);
    bench::AddChild(page, ObjectKind::RegionHead);
    store::SetAttributeItem(page, method::kItemNodeLabel, label.c_str(), static_cast<uint32_t>(label.size() + 1));
    pages.push_back(page);
  }
  return pages;
}

void DealNumbers(const std::vector<ObjectId>& pages, std::mt19937& random) {
  std::vector<int32_t> numbers(pages.size());
  for (size_t i = 0; i < numbers.size(); ++i) numbers[i] = static_cast<int32_t>(i + 1);
  std::shuffle(numbers.begin(), numbers.end(), random);
  for (size_t i = 0; i < pages.size(); ++i) store::SetObjectField(pages[i], store::ObjectField::PageNumber, numbers[i]);
}

void PlainSort(const std::vector<ObjectId>& pages) {
  std::vector<std::pair<std::string, ObjectId>> rows;
  rows.reserve(pages.size());
  for (ObjectId page : pages) {
    char label[32] = {};
    store::GetAttributeItem(page, method::kItemNodeLabel, label, sizeof label - 1);
    rows.emplace_back(label, page);
  }
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  int32_t next = 1;
  for (const auto& row : rows) store::SetObjectField(row.second, store::ObjectField::PageNumber, next++);
}

// The best of five runs, the numbers dealt afresh before each.
template <typename F>
double BestSortNanos(const std::vector<ObjectId>& pages, std::mt19937& random, F sort) {
  double best = 1e300;
  for (int r = 0; r < 5; ++r) {
    DealNumbers(pages, random);
    const auto start = bench::Clock::now();
    sort();
    best = std::min(best, bench::Nanos(start, bench::Clock::now()));
  }
  return best;
}

bool InNodeOrder(const std::vector<ObjectId>& pages) {
  std::vector<std::pair<int32_t, std::string>> rows;
  for (ObjectId page : pages) {
    char label[32] = {};
    store::GetAttributeItem(page, method::kItemNodeLabel, label, sizeof label - 1);
    rows.emplace_back(store::GetObjectField(page, store::ObjectField::PageNumber), label);
  }
  std::sort(rows.begin(), rows.end());
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].first != static_cast<int32_t>(i + 1) || (i && !(rows[i - 1].second < rows[i].second))) return false;
  return true;
}

}  // namespace

int main() {
  resources::InstallProgramResources();
  store::InitHandleLayer();
  std::mt19937 random(30);
  std::printf("Sort Pages by Node Number\n");
  std::printf("%-7s %14s %14s %16s %8s\n", "pages", "sort ns/page", "plain ns/page", "sort ns/(n lg n)", "ratio");
  for (int n : {100, 1000, 5000}) {
    const std::vector<ObjectId> pages = Build(n, random);
    method::ResetMethodSettings();
    method::SetOption(3, 1);
    const double sort = BestSortNanos(pages, random, [] { idef0::SortPagesByNodeNumber(); });
    if (!InNodeOrder(pages)) {
      std::fprintf(stderr, "bench: the pages are not in node order after the sort\n");
      return 1;
    }
    const double plain = BestSortNanos(pages, random, [&] { PlainSort(pages); });
    std::printf("%-7d %14.1f %14.1f %16.2f %8.2f\n", n, sort / n, plain / n, sort / (n * std::log2(n)),
                sort / plain);
  }
  return 0;
}
