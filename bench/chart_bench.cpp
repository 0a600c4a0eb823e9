// The chart-size pass a load ends with: every page's bounds walked and its
// size fitted to whole printer sheets, on loaded documents of 1k, 10k and
// 100k objects over 10, 100 and 500 pages (nodes with a text, connectors
// between neighbours). The baseline, in the same run, reads the same
// fields of every record in table order and the view rectangle of every
// text block straight from the block's data, uniting them without any
// tree, checks or flags: the memory the pass cannot avoid touching. The
// pass is linear when its per-object time stays flat (aim: 100k against
// 1k at most 1.3); each row gives the thread's processor time, the figure
// to judge by on a loaded machine.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "bench/bench_support.h"
#include "engine/text_block.h"
#include "platform/kernel/file_paths.h"
#include "platform/user/message_box.h"
#include "resources/program_resources.h"
#include "shell/page_attributes.h"
#include "store/document_files.h"
#include "store/native_file_format.h"
#include "store/object_table.h"

namespace {

using namespace store;

// A node with a text every 40 units in rows of 40, each joined to the one
// before by a connector, so that node and connector ids alternate as they
// do in a document drawn by hand.
int BuildDocument(int objects, int pages) {
  ResetObjectStore();
  ClearDiagram();
  const int perPage = objects / pages;
  int made = 5;
  for (int p = 0; p < pages; ++p) {
    const bench::PageLists lists = bench::AddNumberedPage(GetPageListHeader(1), p + 1);
    made += 5;
    for (int i = 0; i < (perPage - 5) / 2; ++i) {
      const auto x = static_cast<int16_t>(20 + (i % 40) * 40), y = static_cast<int16_t>(20 + (i / 40) * 40);
      const ObjectId node = bench::AddChild(lists.nodes, ObjectKind::Node);
      SetObjectField(node, ObjectField::Shape, ShapeCode::Box);
      bench::Place(node, x, y, 30, 20);
      const Rect view{static_cast<int16_t>(y - 8), static_cast<int16_t>(x - 12), static_cast<int16_t>(y + 8),
                      static_cast<int16_t>(x + 12)};
      SetObjectField(node, ObjectField::Text, static_cast<int32_t>(engine::NewTextBlock(view, view)));
      made += i > 0 ? 2 : 1;
      if (i > 0) bench::AddStraightConnector(lists.connectors, GetPreviousSibling(node), node);
    }
  }
  return made;
}

void Unite(Rect* into, const Rect& r) {
  if (into->bottom <= into->top || into->right <= into->left) {
    *into = r;
    return;
  }
  into->top = std::min(into->top, r.top);
  into->left = std::min(into->left, r.left);
  into->bottom = std::max(into->bottom, r.bottom);
  into->right = std::max(into->right, r.right);
}

// Every record's geometry and text view, in table order.
Rect BaselinePass(uint32_t highest) {
  Rect bounds{0, 0, 0, 0};
  for (ObjectId id = 1; id <= highest; ++id) {
    const ObjectRecord* r = ReadableRecord(id);
    if (GetRecordField(r, ObjectField::Kind) == 0) continue;
    Rect g;
    GetRecordGeometryRect(r, &g);
    Unite(&bounds, g);
    const auto text = static_cast<BlockHandle>(GetRecordField(r, ObjectField::Text));
    if (const auto* p = static_cast<const uint8_t*>(GetHandleData(text))) {
      Rect v;
      std::memcpy(&v, p + engine::kTextBlockViewOffset, sizeof v);
      Unite(&bounds, v);
    }
  }
  return bounds;
}

// The document written to the file and read back as a person opens it.
bool SaveAndLoad(const std::string& dos) {
  char path[128], title[128] = "bench", directory[128] = "";
  std::strcpy(path, dos.c_str());
  win::HFILE file = 0;
  return SaveFileAs(kSaveWholeDiagram, nullptr, path, title, directory, 0, nullptr, 0) &&
         LoadDiagramFile(dos.c_str(), &file, kLoadWholeDiagram) == 0;
}

// Processor nanoseconds per object of the pass and of the baseline: the
// best of batches of passes, each batch long enough for the processor
// clock (a pass over 1k objects takes microseconds).
struct Figures {
  double pass = 1e300, base = 1e300;
};
Figures Measure(int objects, int batches) {
  const uint32_t highest = GetObjectTableCapacity() - 1;
  const int batch = std::max(1, 200000 / objects);
  volatile int16_t sink = 0;
  Figures best;
  for (int run = 0; run < batches; ++run) {
    const double c0 = bench::ThreadCpuNanos();
    for (int i = 0; i < batch; ++i) shell::RecomputeChartSizes();
    const double c1 = bench::ThreadCpuNanos();
    for (int i = 0; i < batch; ++i) sink = static_cast<int16_t>(sink + BaselinePass(highest).right);
    const double c2 = bench::ThreadCpuNanos();
    best.pass = std::min(best.pass, (c1 - c0) / batch / objects);
    best.base = std::min(best.base, (c2 - c1) / batch / objects);
  }
  return best;
}

}  // namespace

int main() {
  resources::InstallProgramResources();
  InitHandleLayer();
  win::AnswerMessageBox("", win::IDOK);
  char folder[] = "/tmp/chart_bench_XXXXXX";
  if (!mkdtemp(folder)) return 1;
  const std::string file = std::string(folder) + "/bench.qvd";
  // QUORVEL_CHART_BENCH_BATCHES=N: N batches at each size, for a profile.
  const char* batchesSet = std::getenv("QUORVEL_CHART_BENCH_BATCHES");
  const int batches = batchesSet ? std::atoi(batchesSet) : 15;
  std::printf("%8s %6s %12s %12s %8s\n", "objects", "pages", "pass cpu", "base cpu", "ratio");
  double first = 0, last = 0;
  for (const auto& [objects, pages] : {std::pair{1000, 10}, std::pair{10000, 100}, std::pair{100000, 500}}) {
    const int n = BuildDocument(objects, pages);
    if (!SaveAndLoad(win::ProgramPathOf(file))) return 1;
    const Figures f = Measure(n, batches);
    if (first == 0) first = f.pass;
    last = f.pass;
    std::printf("%8d %6d %12.1f %12.1f %8.2f\n", n, pages, f.pass, f.base, f.pass / f.base);
    ClearDiagram();
    ResetObjectStore();
  }
  std::printf("pass per object, 100k against 1k: %.2f (aim: at most 1.3)\n", last / first);
  std::remove(file.c_str());
  std::remove(folder);
  return 0;
}
