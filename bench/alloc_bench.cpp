// Block handle figures: AllocHandle and FreeHandle of the sizes a document
// load asks for (a 63-byte text block, a 23-byte text, a 16-byte attribute
// list, a 16-byte route), at 10k and 100k live blocks, against a baseline
// that does the same work the plainest way: calloc and free of the same
// sizes. Three patterns: filling an empty store (as a load does after a
// reset), emptying it again, and churn, where random blocks are freed and
// allocated again while the store is full, so that requests land in holes.
// Each row gives the wall clock and the thread's processor time per call
// (per free-and-alloc pair for churn); on a loaded machine the processor
// ratio is the one to judge by.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/bench_support.h"
#include "platform/user/message_box.h"
#include "resources/program_resources.h"
#include "store/memory_blocks.h"

namespace {

using bench::Clock;
using bench::Nanos;

constexpr uint32_t kSizes[] = {63, 23, 16, 16};
constexpr int kRuns = 7;

uint32_t SizeOf(size_t i) { return kSizes[i % std::size(kSizes)]; }

// A fixed sequence of slots to free and fill again, the same for both sides.
std::vector<uint32_t> ChurnOrder(size_t live, size_t steps) {
  std::vector<uint32_t> order(steps);
  uint32_t seed = 2463534242u;
  for (uint32_t& o : order) {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    o = static_cast<uint32_t>(seed % live);
  }
  return order;
}

struct Figures {
  double wall = 1e300;
  double cpu = 1e300;
};

// Times `run` alone, per call of the `calls` it makes.
template <typename F>
void Time(Figures& best, size_t calls, F run) {
  const double c0 = bench::ThreadCpuNanos();
  const auto t0 = Clock::now();
  run();
  const auto t1 = Clock::now();
  const double c1 = bench::ThreadCpuNanos();
  best.wall = std::min(best.wall, Nanos(t0, t1) / static_cast<double>(calls));
  best.cpu = std::min(best.cpu, (c1 - c0) / static_cast<double>(calls));
}

uint32_t g_sink = 0;  // keeps the baseline's blocks from being optimised away

void Fill(std::vector<store::BlockHandle>& handles) {
  for (size_t i = 0; i < handles.size(); ++i) {
    handles[i] = store::AllocHandle(SizeOf(i));
    if (handles[i] == 0) {
      std::fprintf(stderr, "alloc_bench: out of handles\n");
      std::exit(1);
    }
  }
}

void Empty(std::vector<store::BlockHandle>& handles) {
  for (store::BlockHandle h : handles) store::FreeHandle(h);
}

void FillPlain(std::vector<void*>& blocks) {
  for (size_t i = 0; i < blocks.size(); ++i) {
    blocks[i] = std::calloc(1, SizeOf(i));
    g_sink += static_cast<uint32_t>(reinterpret_cast<uintptr_t>(blocks[i]));
  }
}

void EmptyPlain(std::vector<void*>& blocks) {
  for (void* p : blocks) std::free(p);
}

void Row(const char* pattern, size_t live, const Figures& handles, const Figures& plain) {
  std::printf("%-6s %8zu %12.1f %12.1f %8.2f %12.1f %12.1f %8.2f\n", pattern, live, handles.wall,
              plain.wall, handles.wall / plain.wall, handles.cpu, plain.cpu, handles.cpu / plain.cpu);
}

}  // namespace

int main() {
  resources::InstallProgramResources();
  store::InitHandleLayer();
  win::AnswerMessageBox("", win::IDOK);
  std::printf("%-6s %8s %12s %12s %8s %12s %12s %8s\n", "", "live", "handle ns", "calloc ns",
              "ratio", "handle cpu", "calloc cpu", "ratio");
  for (size_t live : {size_t{10000}, size_t{100000}}) {
    std::vector<store::BlockHandle> handles(live);
    std::vector<void*> blocks(live);
    Figures fill, empty, fillPlain, emptyPlain;
    for (int r = 0; r < kRuns; ++r) {
      Time(fill, live, [&] { Fill(handles); });
      Time(empty, live, [&] { Empty(handles); });
      Time(fillPlain, live, [&] { FillPlain(blocks); });
      Time(emptyPlain, live, [&] { EmptyPlain(blocks); });
    }
    Row("fill", live, fill, fillPlain);
    Row("empty", live, empty, emptyPlain);

    // Churn: the store stays full while random blocks are replaced.
    const std::vector<uint32_t> order = ChurnOrder(live, live);
    Figures churn, churnPlain;
    Fill(handles);
    FillPlain(blocks);
    for (int r = 0; r < kRuns; ++r) {
      Time(churn, live, [&] {
        for (uint32_t i : order) {
          store::FreeHandle(handles[i]);
          handles[i] = store::AllocHandle(SizeOf(i));
        }
      });
      Time(churnPlain, live, [&] {
        for (uint32_t i : order) {
          std::free(blocks[i]);
          blocks[i] = std::calloc(1, SizeOf(i));
          g_sink += static_cast<uint32_t>(reinterpret_cast<uintptr_t>(blocks[i]));
        }
      });
    }
    Empty(handles);
    EmptyPlain(blocks);
    Row("churn", live, churn, churnPlain);
  }
  return g_sink == 1 ? 1 : 0;
}
