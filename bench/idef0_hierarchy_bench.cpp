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
//
// ResyncAllChildPages over 100 and 1,000 decomposed boxes (an input, a
// control and an output each, three port nodes on each child page) against
// the least a re-sync does: each box's ICOM rows from its sides and each
// row's code on its port node. Per box flat.
//
// Inserting the pages of a diagram file of about 1k, 10k and 50k objects
// (chains of boxes whose arrows carry attached labels) with the method's
// read hooks, which keep the id map and rewrite every inserted page's
// networks and label anchors, against the same insert with the hooks off.
// Per object flat.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_support.h"
#include "idef0/arrow_labels.h"
#include "idef0/decomposition_sync.h"
#include "idef0/icom_codes.h"
#include "idef0/inserted_ids.h"
#include "idef0/page_hierarchy.h"
#include "idef0/ports.h"
#include "method/method_codes.h"
#include "method/method_settings.h"
#include "method/model_versions.h"
#include "method/node_labels.h"
#include "platform/kernel/file_paths.h"
#include "platform/user/message_box.h"
#include "resources/program_resources.h"
#include "store/attribute_items.h"
#include "store/document_files.h"
#include "store/engine_interface.h"
#include "store/id_lists.h"
#include "store/memory_blocks.h"
#include "store/native_file_format.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace {

using store::FixedCoord;
using store::ObjectId;
namespace ObjectKind = store::ObjectKind;

constexpr store::FixedCoord Units(int n) { return n * 8192; }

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

// ---- ResyncAllChildPages ----

// n decomposed boxes, ten to a page, each with an input, a control and an
// output arrow from and to ICOM labels, and a child page holding a port
// node for each arrow.
std::vector<ObjectId> BuildDecomposed(int n) {
  store::ResetObjectStore();
  bench::AddChild(1, 0);
  const ObjectId diagram = bench::AddChild(1, ObjectKind::Diagram);
  bench::AddChild(1, 0);
  bench::AddChild(1, 0);
  auto newPage = [&](int number) {
    const ObjectId page = bench::AddChild(diagram, ObjectKind::Page);
    for (int i = 0; i < 3; ++i) bench::AddChild(page, 0);
    bench::AddChild(page, ObjectKind::RegionHead);
    bench::Place(page, 2000, 1500, 4000, 3000);
    store::SetObjectField(page, store::ObjectField::PageNumber, number);
    return page;
  };
  auto label = [](ObjectId page, int x, int y, const char* text) {
    const ObjectId node = api::CreateNodeWithText(page, Units(x), Units(y), Units(120), Units(40), text);
    method::SetMethodObjectCode(node, method::kCodeLabelNode);
    api::SetStandardNodeLook(node);
    return node;
  };
  auto connect = [](ObjectId page, ObjectId from, ObjectId to, store::Point a, store::Point b) {
    const ObjectId arrow = api::ConnectNodes(page, from, to);
    idef0::ConnectArrow(arrow, &a, &b);
    return arrow;
  };
  std::vector<ObjectId> boxes;
  int number = 1;
  ObjectId page = 0;
  for (int i = 0; i < n; ++i) {
    if (i % 10 == 0) page = newPage(number++);
    const int x = 300 + (i % 10) * 360, y = 1500;  // page units
    const ObjectId box = api::CreateNode(page, Units(x), Units(y), Units(160), Units(120), 1);
    method::SetMethodObjectCode(box, method::kCodeActivityBox);
    const ObjectId in = label(page, x - 100, y + 200, "In");
    const ObjectId control = label(page, x, y - 300, "Control");
    const ObjectId out = label(page, x + 100, y + 300, "Out");
    auto pt = [](int h, int v) { return store::Point{static_cast<int16_t>(v / 4), static_cast<int16_t>(h / 4)}; };
    const ObjectId arrows[3] = {connect(page, in, box, pt(x - 100, y + 200), pt(x - 80, y + 20)),
                                connect(page, control, box, pt(x, y - 300), pt(x, y - 60)),
                                connect(page, box, out, pt(x + 80, y + 20), pt(x + 100, y + 300))};
    const ObjectId child = newPage(number++);
    const ObjectId ends[3] = {in, control, out};
    for (int k = 0; k < 3; ++k) {
      const ObjectId port = api::CreateNode(child, Units(100 + 100 * k), Units(100), Units(16), Units(16), 1);
      method::SetupPortNode(port, ends[k], arrows[k]);
      api::SetPortNodeOwnedEnd(port, k == 2 ? 1 : 0);
    }
    api::SetPageParentNode(child, box);
    api::SetObjectRefineId(box, child);
    boxes.push_back(box);
  }
  return boxes;
}

// The least the re-sync must do: each box's ICOM rows from its sides and
// each row's code on its child port node.
void PlainResync(const std::vector<ObjectId>& boxes) {
  for (ObjectId box : boxes) {
    int16_t count = 0;
    idef0::IcomEntry* rows = idef0::ListIcoms(box, &count, 1);
    const ObjectId child = api::GetObjectRefineId(box);
    for (int16_t i = 0; i < count; ++i)
      if (rows[i].portNode) idef0::SetIcomCodeLabel(rows[i].portNode, child, rows[i].code);
    if (rows) store::FreeFarBuffer(rows);
  }
}

// ---- inserting page files ----

int CountObjects(ObjectId parent) {
  int n = 0;
  for (ObjectId o = store::GetFirstChild(parent); o; o = store::GetNextSibling(o)) n += 1 + CountObjects(o);
  return n;
}

// About the objects asked for, on pages of 1,000: chains of boxes, each
// arrow to the next box with a label attached to it. The objects made.
int BuildLabelledNetworks(int objects) {
  store::ResetObjectStore();
  bench::AddChild(1, 0);
  const ObjectId diagram = bench::AddChild(1, ObjectKind::Diagram);
  bench::AddChild(1, 0);
  bench::AddChild(1, 0);
  // One box, its two ports, the arrow, the label, its attach point and its
  // squiggle: seven objects for each link of a chain.
  const int links = objects / 7;
  int number = 1;
  ObjectId page = 0, previous = 0;
  for (int i = 0; i < links; ++i) {
    if (i % 140 == 0) {
      page = bench::AddChild(diagram, ObjectKind::Page);
      for (int k = 0; k < 3; ++k) bench::AddChild(page, 0);
      bench::AddChild(page, ObjectKind::RegionHead);
      bench::Place(page, 4000, 4000, 8000, 8000);
      store::SetObjectField(page, store::ObjectField::PageNumber, number++);
      previous = 0;
    }
    const int x = 200 + (i % 14) * 540, y = 300 + ((i % 140) / 14) * 760;  // page units
    const ObjectId box = api::CreateNode(page, Units(x), Units(y), Units(160), Units(120), 1);
    method::SetMethodObjectCode(box, method::kCodeActivityBox);
    if (previous) {
      FixedCoord px = 0, py = 0;
      api::GetObjectCenter(previous, &px, &py);
      const ObjectId arrow = api::ConnectNodes(page, previous, box);
      const store::Point a{static_cast<int16_t>(api::FixedToInt(py)), static_cast<int16_t>(api::FixedToInt(px) + 20)};
      const store::Point b{static_cast<int16_t>(y / 4), static_cast<int16_t>(x / 4 - 20)};
      if (!idef0::ConnectArrow(arrow, &a, &b)) {
        std::fprintf(stderr, "bench: an arrow was refused\n");
        std::exit(4);
      }
      const ObjectId label = api::CreateNodeWithText(page, Units(x - 270), Units(y - 160), Units(100), Units(40), "Item");
      method::SetMethodObjectCode(label, method::kCodeLabelNode);
      FixedCoord lx = (px + Units(x)) / 2, ly = Units(y);
      if (!idef0::AttachLabelToArrow(arrow, label, &lx, &ly, 0)) {
        std::fprintf(stderr, "bench: a label did not attach to its arrow\n");
        std::exit(4);
      }
    }
    previous = (i % 14 == 13) ? 0 : box;
  }
  return CountObjects(diagram);
}

// The best of three inserts of the file's pages into a document of one
// page, the method's read hooks on or off: nanoseconds per object read.
double InsertNanos(const std::string& dos, int objects, bool method) {
  double best = 1e300;
  for (int run = 0; run < 3; ++run) {
    bench::NewDocumentPage();
    method::ResetMethodSettings();
    api::SetAfterObjectsReadHook(method ? idef0::KeepIdMap : nullptr);
    api::SetAfterLoadHook(method ? method::CheckModelVersions : nullptr);
    win::HFILE file = 0;
    const auto start = bench::Clock::now();
    if (store::LoadDiagramFile(dos.c_str(), &file, store::kLoadDiagramPages) != 0) std::exit(3);
    idef0::ReleaseIdMap();
    best = std::min(best, bench::Nanos(start, bench::Clock::now()) / objects);
  }
  return best;
}

}  // namespace

int main() {
  resources::InstallProgramResources();
  store::InitHandleLayer();
  store::InitScratchListPool();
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
  std::fflush(stdout);
  std::printf("\nResyncAllChildPages\n");
  std::printf("%-7s %14s %14s %8s\n", "boxes", "resync ns/box", "plain ns/box", "ratio");
  double first = 0, last = 0;
  for (int n : {100, 1000}) {
    method::ResetMethodSettings();
    const std::vector<ObjectId> boxes = BuildDecomposed(n);
    idef0::ResyncAllChildPages(0);  // the port nodes take their looks once, untimed
    const double resync = bench::BestNanos(3, [] { idef0::ResyncAllChildPages(0); });
    const double plain = bench::BestNanos(3, [&] { PlainResync(boxes); });
    if (first == 0) first = resync / n;
    last = resync / n;
    std::printf("%-7d %14.1f %14.1f %8.2f\n", n, resync / n, plain / n, resync / plain);
  }
  std::printf("per box, 1,000 against 100: %.2f (flat: 1)\n", last / first);
  std::fflush(stdout);

  // Inserting pages: the method's read hooks keep the id map and rewrite
  // the networks, anchors and references of each inserted page; the
  // baseline is the same insert with those hooks off.
  win::AnswerMessageBox("", win::IDOK);
  char folder[] = "/tmp/idef0_hierarchy_bench_XXXXXX";
  if (!mkdtemp(folder)) return 1;
  const std::string host = std::string(folder) + "/pages.qvd";
  const std::string dos = win::ProgramPathOf(host);
  std::printf("\nInserting pages with labelled networks\n");
  std::printf("%-8s %14s %14s %8s\n", "objects", "insert ns/obj", "plain ns/obj", "ratio");
  double firstInsert = 0, lastInsert = 0;
  for (int n : {1000, 10000, 50000}) {
    method::ResetMethodSettings();
    const int made = BuildLabelledNetworks(n);
    store::SetBeforeSaveHook(method::StampModelVersions);
    char path[256], title[128] = "bench", directory[128] = "";
    std::snprintf(path, sizeof path, "%s", dos.c_str());
    if (!store::SaveFileAs(store::kSaveWholeDiagram, nullptr, path, title, directory, 0, nullptr, 0)) return 2;
    const double insert = InsertNanos(dos, made, true), plain = InsertNanos(dos, made, false);
    if (firstInsert == 0) firstInsert = insert;
    lastInsert = insert;
    std::printf("%-8d %14.1f %14.1f %8.2f\n", made, insert, plain, insert / plain);
  }
  std::printf("per object, 50k against 1k: %.2f (flat: 1)\n", lastInsert / firstInsert);
  std::remove(host.c_str());
  std::remove(folder);
  return 0;
}
