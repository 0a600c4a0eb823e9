// Native file figures that grow with the model: saving and loading
// documents of 1k, 10k and 100k objects over 10, 100 and 500 pages, and in
// the same run a baseline that reads the file with one read call into a
// buffer and copies each record with memcpy into the object table, without
// any checks. Loading is linear when the per-object time stays flat; its
// ratio to the baseline shows what the checks and conversions cost (aim:
// within 5x). Each row gives the wall clock and the thread's processor
// time; on a loaded machine the processor ratio is the one to judge by.
// With QUORVEL_NATIVE_BENCH_PROFILE=N set, the 1k document is loaded N
// times and nothing is printed: a run to profile the load with
// (QUORVEL_NATIVE_BENCH_PROFILE_OBJECTS=10000 or 100000 profiles one of the
// larger documents instead).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "engine/text_block.h"
#include "platform/kernel/file_paths.h"
#include "platform/kernel/kernel.h"
#include "platform/user/message_box.h"
#include "resources/program_resources.h"
#include "store/attribute_items.h"
#include "store/document_files.h"
#include "store/memory_blocks.h"
#include "store/native_file_format.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace {

using namespace store;
using bench::Clock;
using bench::Nanos;

void SetText(ObjectId object, const char* text) {
  Rect r{0, 0, 20, 100};
  BlockHandle block = engine::NewTextBlock(r, r);
  size_t n = std::strlen(text);
  BlockHandle chars = AllocHandle(static_cast<uint32_t>(n));
  std::memcpy(GetHandleData(chars), text, n);
  FreeHandle(engine::GetTextBuffer(block));
  engine::SetTextBuffer(block, chars);
  engine::SetTextBlockField(block, engine::TextBlockField::Length, static_cast<int16_t>(n));
  SetObjectField(object, ObjectField::Text, static_cast<int32_t>(block));
}

// About `objects` records over `pages` pages: nodes with a text and an
// attribute item, and connectors between neighbours with a route.
int BuildDocument(int objects, int pages) {
  ResetObjectStore();
  ClearDiagram();
  ObjectId diagram = GetPageListHeader(1);
  int perPage = objects / pages;
  int made = 5;
  for (int p = 0; p < pages; ++p) {
    const auto [page, nodes, connectors] = bench::AddNumberedPage(diagram, p + 1);
    made += 5;
    ObjectId previous = 0;
    for (int i = 0; i < (perPage - 5) / 2; ++i) {
      ObjectId node = bench::AddChild(nodes, ObjectKind::Node);
      SetObjectField(node, ObjectField::Shape, ShapeCode::Box);
      SetObjectField(node, ObjectField::CenterX, (i * 40) << 13);
      SetObjectField(node, ObjectField::Width, 30 << 13);
      SetText(node, "A node of the benchmark");
      SetAttributeItem(node, 40001, "12345678", 8);
      ++made;
      if (previous) {
        bench::AddStraightConnector(connectors, previous, node);
        ++made;
      }
      previous = node;
    }
  }
  return made;
}

// The whole file in one read call.
std::vector<uint8_t> ReadBytes(const std::string& host) {
  std::vector<uint8_t> bytes;
  FILE* f = std::fopen(host.c_str(), "rb");
  if (f == nullptr) return bytes;
  std::fseek(f, 0, SEEK_END);
  long size = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  bytes.resize(size > 0 ? static_cast<size_t>(size) : 0);
  if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) bytes.clear();
  std::fclose(f);
  return bytes;
}

uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// The baseline: the file's bytes into records, trusting every length.
void BaselineLoad(const std::string& host) {
  std::vector<uint8_t> b = ReadBytes(host);
  uint32_t highest = U32(&b[12]);
  object_table_create(((highest + 1 + 495) / 496) * 496);
  size_t at = 16 + 218;
  at += 4 + U32(&b[at]);
  at += 96;
  at += 4 + U32(&b[at]);
  while (at + 136 <= b.size()) {
    uint32_t id = U32(&b[at]);
    ObjectRecord* r = GetObjectRecord(id);
    std::memcpy(r->bytes, &b[at + 4], 132);
    at += 136;
    int32_t kind = static_cast<int32_t>(U32(r->bytes + 12));
    uint32_t flags = U32(r->bytes + 16);
    if (kind == 0) continue;
    if (kind == ObjectKind::Page) at += 1 + b[at];
    if (kind == ObjectKind::Connector) at += 2 + U16(&b[at]);
    if ((kind == ObjectKind::Node || kind == ObjectKind::Connector) && U32(r->bytes + 60))
      at += 21 + U16(&b[at + 6]);
    if (flags & ObjectFlag::USERDATA) at += U32(r->bytes + 24);
  }
}

}  // namespace

int main() {
  resources::InstallProgramResources();
  InitHandleLayer();
  win::AnswerMessageBox("", win::IDOK);
  char folder[] = "/tmp/native_bench_XXXXXX";
  if (!mkdtemp(folder)) return 1;
  std::string host = std::string(folder) + "/bench.qvd";
  std::string dos = win::ProgramPathOf(host);
  struct Size {
    int objects, pages;
  };
  std::printf("%8s %6s %12s %12s %12s %8s %12s %12s %8s\n", "objects", "pages", "save ns/obj",
              "load ns/obj", "base ns/obj", "load/base", "load cpu", "base cpu", "cpu ratio");
  double firstLoad = 0, lastLoad = 0, firstCpu = 0, lastCpu = 0, firstBase = 0, lastBase = 0;
  {
    // One small document saved and loaded untimed first: fonts, settings
    // and the first sub-heaps are made then, not in the first timed row.
    BuildDocument(1000, 10);
    char path[128], title[128] = "bench", directory[128] = "";
    std::strcpy(path, dos.c_str());
    win::HFILE file = 0;
    if (!SaveFileAs(kSaveWholeDiagram, nullptr, path, title, directory, 0, nullptr, 0) ||
        LoadDiagramFile(dos.c_str(), &file, kLoadWholeDiagram) != 0)
      return 1;
    ClearDiagram();
    ResetObjectStore();
  }
  if (const char* profile = std::getenv("QUORVEL_NATIVE_BENCH_PROFILE")) {
    const char* objects = std::getenv("QUORVEL_NATIVE_BENCH_PROFILE_OBJECTS");
    int n = objects ? std::atoi(objects) : 1000;
    BuildDocument(n >= 100000 ? 100000 : n >= 10000 ? 10000 : 1000, n >= 100000 ? 500 : n >= 10000 ? 100 : 10);
    char path[128], title[128] = "bench", directory[128] = "";
    std::strcpy(path, dos.c_str());
    if (!SaveFileAs(kSaveWholeDiagram, nullptr, path, title, directory, 0, nullptr, 0)) return 1;
    for (int i = std::atoi(profile); i > 0; --i) {
      win::HFILE file = 0;
      if (LoadDiagramFile(dos.c_str(), &file, kLoadWholeDiagram) != 0) return 1;
      ClearDiagram();
      ResetObjectStore();
    }
    std::remove(host.c_str());
    std::remove(folder);
    return 0;
  }
  for (Size s : {Size{1000, 10}, Size{10000, 100}, Size{100000, 500}}) {
    int n = BuildDocument(s.objects, s.pages);
    char path[128], title[128] = "bench", directory[128] = "";
    std::strcpy(path, dos.c_str());
    auto t0 = Clock::now();
    if (!SaveFileAs(kSaveWholeDiagram, nullptr, path, title, directory, 0, nullptr, 0)) return 1;
    auto t1 = Clock::now();
    double save = Nanos(t0, t1) / n, load = 1e300, base = 1e300, loadCpu = 1e300, baseCpu = 1e300;
    // The best of several of each, to keep scheduling noise out: a small
    // load takes a fraction of a millisecond, so it is run more often.
    const int runs = s.objects >= 100000 ? 5 : s.objects >= 10000 ? 9 : 25;
    for (int run = 0; run < runs; ++run) {
      double c0 = bench::ThreadCpuNanos();
      auto l0 = Clock::now();
      win::HFILE file = 0;
      if (LoadDiagramFile(dos.c_str(), &file, kLoadWholeDiagram) != 0) return 1;
      auto l1 = Clock::now();
      double c1 = bench::ThreadCpuNanos();
      ClearDiagram();
      ResetObjectStore();
      double d0 = bench::ThreadCpuNanos();
      auto b0 = Clock::now();
      BaselineLoad(host);
      auto b1 = Clock::now();
      double d1 = bench::ThreadCpuNanos();
      ResetObjectStore();  // the baseline's records own nothing
      load = std::min(load, Nanos(l0, l1) / n);
      base = std::min(base, Nanos(b0, b1) / n);
      loadCpu = std::min(loadCpu, (c1 - c0) / n);
      baseCpu = std::min(baseCpu, (d1 - d0) / n);
    }
    if (firstLoad == 0) firstLoad = load;
    lastLoad = load;
    if (firstCpu == 0) firstCpu = loadCpu;
    lastCpu = loadCpu;
    if (firstBase == 0) firstBase = baseCpu;
    lastBase = baseCpu;
    std::printf("%8d %6d %12.0f %12.0f %12.0f %8.2f %12.0f %12.0f %8.2f\n", n, s.pages, save, load, base,
                load / base, loadCpu, baseCpu, loadCpu / baseCpu);
  }
  std::printf("load per object, 100k against 1k: %.2f, processor time %.2f (aim: at most 1.3);"
              " the baseline's own processor time %.2f\n",
              lastLoad / firstLoad, lastCpu / firstCpu, lastBase / firstBase);
  std::remove(host.c_str());
  std::remove(folder);
  return 0;
}
