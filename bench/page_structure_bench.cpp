// Page structure figures that grow with the document: laying out the page
// hierarchy, ordering the page list by number and one renumbering, over
// 100, 1,000 and 10,000 pages with shuffled numbers and three levels of
// refinement. In the same run each has a plain baseline: the layout as
// parent indexes, levels and per-level counters over arrays; the order as
// std::stable_sort of the numbers; the renumbering as its two passes over
// an array of numbers. Per-page times should stay flat for the layout and
// the renumbering and grow like log n for the sort. Then print jobs of 10,
// 100 and 1,000 one-sheet pages against drawing the same sheets plainly.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <random>
#include <vector>

#include "bench/bench_support.h"
#include "engine/object_creation.h"
#include "engine/object_deletion.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_print.h"
#include "platform/user/message_box.h"
#include "resources/program_resources.h"
#include "shell/page_attributes.h"
#include "shell/page_structure.h"
#include "shell/page_window.h"
#include "shell/page_window_seams.h"
#include "shell/print_job.h"
#include "shell/printer_context.h"
#include "shell/printer_setup.h"
#include "shell/settings_values.h"
#include "store/document_files.h"
#include "store/geometry.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace {

using namespace store;
constexpr auto Child = bench::AddChild;
using bench::Clock;
using bench::Nanos;

struct Document {
  std::vector<ObjectId> pages;
  std::vector<int32_t> parent;  // index of the parent page, -1 at the top
};

// A tenth of the pages at the top, three tenths below them, the rest below
// those; each page has one node that a page of the next level refines.
Document Build(int n, std::mt19937& random) {
  ResetObjectStore();
  ClearDiagram();
  Document d;
  ObjectId list = GetPageListHeader(1);
  std::vector<ObjectId> nodes;
  const int top = std::max(1, n / 10), middle = std::max(1, n * 3 / 10);
  for (int i = 0; i < n; ++i) {
    ObjectId page = Child(list, ObjectKind::Page);
    Child(page, 0);
    ObjectId nodeList = Child(page, 0);
    Child(page, 0);
    Child(page, ObjectKind::RegionHead);
    nodes.push_back(Child(nodeList, ObjectKind::Node));
    int32_t parent = -1;
    if (i >= top) {
      const int from = i < top + middle ? 0 : top, to = i < top + middle ? top : top + middle;
      parent = std::uniform_int_distribution<int>(from, std::min(to, i) - 1)(random);
      SetObjectField(page, ObjectField::ParentCoarseNode, static_cast<int32_t>(nodes[static_cast<size_t>(parent)]));
    }
    d.pages.push_back(page);
    d.parent.push_back(parent);
  }
  return d;
}

void Shuffle(const Document& d, std::mt19937& random) {
  std::vector<int> numbers(d.pages.size());
  for (size_t i = 0; i < numbers.size(); ++i) numbers[i] = static_cast<int>(i) + 1;
  std::shuffle(numbers.begin(), numbers.end(), random);
  for (size_t i = 0; i < numbers.size(); ++i) SetObjectField(d.pages[i], ObjectField::PageNumber, numbers[i]);
}

// The plain layout: levels from the parent indexes, ordinals by per-level
// counters, positions from the spacings.
int64_t PlainLayout(const Document& d, std::vector<int32_t>& x, std::vector<int32_t>& y) {
  const size_t n = d.parent.size();
  std::vector<int16_t> level(n, 0);
  std::vector<int32_t> perLevel(100, 0), seen(100, 0);
  for (size_t i = 0; i < n; ++i) {
    level[i] = static_cast<int16_t>(d.parent[i] < 0 ? 1 : level[static_cast<size_t>(d.parent[i])] + 1);
    ++perLevel[static_cast<size_t>(level[i])];
  }
  int64_t sum = 0;
  for (size_t i = 0; i < n; ++i) {
    const auto l = static_cast<size_t>(level[i]);
    x[i] = static_cast<int32_t>(static_cast<int64_t>(++seen[l]) * 800 / (perLevel[l] + 1));
    y[i] = static_cast<int32_t>(l * 600 / 4);
    sum += x[i] + y[i];
  }
  return sum;
}

int PlainRenumber(std::vector<int32_t>& numbers, size_t m, bool up) {
  for (size_t i = m + 1; i < numbers.size() && numbers[i] <= numbers[i - 1]; ++i) numbers[i] = numbers[i - 1] + 1;
  if (up)
    for (size_t i = m; i > 0 && numbers[i - 1] >= numbers[i] && numbers[i] >= 2; --i) numbers[i - 1] = numbers[i] - 1;
  return numbers[m];
}

// Print jobs of one-sheet pages, each with a box, into the PDF printer;
// the baseline draws the same box on as many sheets of the same context.
int PrintJobs() {
  char folder[] = "/tmp/page_structure_bench_XXXXXX";
  if (!mkdtemp(folder)) return 1;
  // The printer's profile entries are read from a Windows directory of
  // the run's own unless one is given.
  setenv("QUORVEL_WINDIR", folder, 0);
  const std::string output = std::string(folder) + "/job.pdf";
  win::SetPdfPrinterOutput(output.c_str());
  shell::ResetSettingsToDefaults();
  if (!shell::OpenDefaultPrinter()) return 1;
  shell::ComputePrinterPageMetrics();
  std::printf("%7s %11s %11s %7s\n", "sheets", "print us", "base us", "ratio");
  double first = 0, last = 0;
  for (int n : {10, 100, 1000}) {
    ResetObjectStore();
    ClearDiagram();
    std::vector<ObjectId> pages;
    for (int i = 0; i < n; ++i) {
      ObjectGeometry g;
      shell::GetDefaultPageGeometry(&g);
      PageData data{};
      ObjectId page = engine::CreatePage(1, &g, &data);
      SetObjectField(page, ObjectField::PageNumber, i + 1);
      VisualAttributes v{};
      MakeGeometry(&v.geometry, IntToFixedCoord(500), IntToFixedCoord(500), IntToFixedCoord(400), IntToFixedCoord(300));
      v.shape = ShapeCode::Box;
      v.lineType = 1;
      v.thickness = 0x4000;
      engine::AllocateNode(page, &v, nullptr, 0, 0, nullptr, 0);
      pages.push_back(page);
    }
    win::HDC dc = 0;
    if (!shell::CreatePrinterDC(&dc, shell::GetPrinterSetup())) return 1;
    win::DOCINFO info{static_cast<int16_t>(sizeof(win::DOCINFO)), "bench", nullptr};
    auto t0 = Clock::now();
    win::StartDoc(dc, &info);
    for (ObjectId page : pages) shell::PrintPage(dc, page);
    win::EndDoc(dc);
    auto t1 = Clock::now();
    win::StartDoc(dc, &info);
    for (int i = 0; i < n; ++i) {
      win::StartPage(dc);
      win::Rectangle(dc, 300, 350, 700, 650);
      win::EndPage(dc);
    }
    win::EndDoc(dc);
    auto t2 = Clock::now();
    win::DeleteDC(dc);
    const double job = Nanos(t0, t1) / n / 1000, base = Nanos(t1, t2) / n / 1000;
    std::printf("%7d %11.0f %11.0f %7.2f\n", n, job, base, job / base);
    if (n == 10) first = job;
    last = job;
  }
  std::printf("print per sheet, 1,000 against 10 sheets: %.2f (linear: about 1)\n", last / first);
  win::SetPdfPrinterOutput(nullptr);
  std::filesystem::remove_all(folder);
  return 0;
}

}  // namespace

int main() {
  resources::InstallProgramResources();
  InitHandleLayer();
  win::AnswerMessageBox("", win::IDOK);
  std::mt19937 random(1994);
  std::printf("%7s %11s %11s %7s %11s %11s %7s %11s %11s %7s\n", "pages", "layout ns", "base ns", "ratio",
              "sort ns", "base ns", "ratio", "renum ns", "base ns", "ratio");
  double firstLayout = 0, lastLayout = 0, firstSort = 0, lastSort = 0;
  for (int n : {100, 1000, 10000}) {
    Document d = Build(n, random);
    std::vector<shell::PageTreeEntry> table(static_cast<size_t>(n) + 1);
    int16_t levelCounts[shell::kPageTreeLevels];
    ScaleFactor spacings[shell::kPageTreeLevels];
    std::vector<int32_t> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
    double layout = 1e300, layoutBase = 1e300, sort = 1e300, sortBase = 1e300, renumber = 1e300, renumberBase = 1e300;
    int64_t keep = 0;
    for (int run = 0; run < 3; ++run) {
      int32_t count = n + 1;
      shell::PageLayoutContext context{0, 0, 12, 100, -1};
      auto t0 = Clock::now();
      if (!shell::LayoutPageTree(1, &count, table.data(), shell::kPageTreeLevels, levelCounts, spacings, 800, 600,
                                 &context))
        return 1;
      auto t1 = Clock::now();
      keep += PlainLayout(d, x, y);
      auto t2 = Clock::now();
      layout = std::min(layout, Nanos(t0, t1) / n);
      layoutBase = std::min(layoutBase, Nanos(t1, t2) / n);

      // The list in its built order, the numbers shuffled.
      for (ObjectId p : d.pages) engine::MoveObjectInTree(p, GetPageListHeader(1), kInsertLast);
      Shuffle(d, random);
      std::vector<std::pair<int32_t, ObjectId>> plain;
      for (ObjectId p : d.pages) plain.emplace_back(GetObjectField(p, ObjectField::PageNumber), p);
      auto s0 = Clock::now();
      shell::SortPagesByNumber(1);
      auto s1 = Clock::now();
      std::stable_sort(plain.begin(), plain.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
      auto s2 = Clock::now();
      keep += static_cast<int64_t>(plain.front().second);
      sort = std::min(sort, Nanos(s0, s1) / n);
      sortBase = std::min(sortBase, Nanos(s1, s2) / n);

      // The page numbered n - 1 goes to n / 4: the pages between shift up.
      ObjectId moved = 0;
      for (ObjectId p = GetFirstChild(GetPageListHeader(1)); p; p = GetNextSibling(p))
        if (GetObjectField(p, ObjectField::PageNumber) == n - 1) moved = p;
      std::vector<int32_t> numbers;
      for (int i = 1; i <= n; ++i) numbers.push_back(i);
      auto r0 = Clock::now();
      shell::SetPageNameAndNumber(moved, "moved", static_cast<int16_t>(n / 4));
      if (!shell::RenumberPages(moved, n - 1, n / 4)) return 1;
      auto r1 = Clock::now();
      std::rotate(numbers.begin() + n / 4 - 1, numbers.begin() + n - 2, numbers.begin() + n - 1);
      numbers[static_cast<size_t>(n / 4 - 1)] = n / 4;
      keep += PlainRenumber(numbers, static_cast<size_t>(n / 4 - 1), false);
      auto r2 = Clock::now();
      renumber = std::min(renumber, Nanos(r0, r1) / n);
      renumberBase = std::min(renumberBase, Nanos(r1, r2) / n);
    }
    std::printf("%7d %11.0f %11.1f %7.1f %11.0f %11.1f %7.1f %11.0f %11.1f %7.1f\n", n, layout, layoutBase,
                layout / layoutBase, sort, sortBase, sort / sortBase, renumber, renumberBase,
                renumber / renumberBase);
    if (n == 100) {
      firstLayout = layout;
      firstSort = sort;
    }
    lastLayout = layout;
    lastSort = sort;
    if (keep == 42) std::printf(" ");
  }
  std::printf("layout per page, 10,000 against 100 pages: %.2f (linear: about 1)\n", lastLayout / firstLayout);
  std::printf("sort per page, 10,000 against 100 pages: %.2f (n log n: about 2)\n", lastSort / firstSort);
  return PrintJobs();
}
