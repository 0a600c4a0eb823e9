// The model glossary and the costing work over growing models.
//
// Glossary: 1k, 10k and 50k entries whose names start with every letter,
// each with a definition and aliases. Saving writes item 63511 from the
// store, loading reads it back into an empty store (its name order checked
// on the way); the baseline of both is one copy of the same bytes, the
// plainest way to move them. Linear when the time per entry stays flat
// from 1k to 50k entries. ReIndex empties the chains and inserts every
// entry again, each insertion walking its letter chain, so its time per
// entry grows with the chain length (entries / 26); it is printed against
// the same copy.
//
// The costing, cost file and node tree figures are parts of their own
// (bench/parts/*_part.inc), each printing its figures against a baseline
// of the same run; a part joins when its file is there.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "idef0/glossary_links.h"
#include "idef0/glossary_persistence.h"
#include "idef0/glossary_store.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"
#include "store/memory_blocks.h"

#if __has_include("parts/costing_part.inc")
#include "parts/costing_part.inc"
#define QUORVEL_BENCH_COSTING 1
#endif
#if __has_include("parts/costfile_part.inc")
#include "parts/costfile_part.inc"
#define QUORVEL_BENCH_COSTFILE 1
#endif
#if __has_include("parts/nodetree_part.inc")
#include "parts/nodetree_part.inc"
#define QUORVEL_BENCH_NODETREE 1
#endif

namespace {

// Names over all 26 letters, in an order that is not the name order.
void FillGlossary(int entries) {
  char name[64];
  for (int i = 0; i < entries; ++i) {
    const int32_t id = idef0::NewGlossaryEntry();
    if (!id) {
      std::fprintf(stderr, "bench: the store cannot grow at %d entries\n", i);
      std::exit(1);
    }
    std::snprintf(name, sizeof name, "%c%c entry %d", 'A' + (i * 7) % 26, 'a' + (i / 26) % 26, i);
    idef0::SetGlossaryEntryTypeAndName(id, i % 2, name);
    idef0::SetGlossaryEntryDefinition(id, "What this entry stands for, in a sentence or two of text.");
    idef0::SetGlossaryEntryAliases(id, "another name");
  }
}

std::vector<uint8_t> ItemOf(store::ObjectId object) {
  uint32_t length = 0;
  if (!store::GetAttributeItemSize(object, idef0::kItemGlossary, &length)) return {};
  std::vector<uint8_t> bytes(length);
  store::GetAttributeItem(object, idef0::kItemGlossary, bytes.data(), length);
  return bytes;
}

// One copy of the bytes into a new buffer and out of it again: what a save
// and a load at least do with them.
double CopyNanos(const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> target(bytes.size());
  volatile uint8_t sink = 0;
  const double ns = bench::BestNanos(5, [&] {
    void* buffer = store::AllocFar(static_cast<uint32_t>(bytes.size()));
    std::memcpy(buffer, bytes.data(), bytes.size());
    std::memcpy(target.data(), buffer, bytes.size());
    store::FreeFar(buffer);
    sink = sink + target[bytes.size() / 2];
  });
  return ns;
}

void RunGlossaryFigures() {
  std::printf("glossary item 63511: save and load against a copy of the same bytes\n");
  std::printf("%8s %10s %12s %12s %12s %12s %8s %8s %9s\n", "entries", "bytes", "save ns/e", "load ns/e",
              "reindex ns/e", "copy ns/e", "save x", "load x", "reindex x");
  double firstSave = 0, firstLoad = 0, lastSave = 0, lastLoad = 0;
  for (int entries : {1000, 10000, 50000}) {
    bench::NewDocumentPage();
    const store::ObjectId diagram = api::GetDiagramObject();
    idef0::FreeGlossaryStore();
    FillGlossary(entries);
    const double save = bench::BestNanos(5, [&] { idef0::SaveGlossaryItem(0); });
    const std::vector<uint8_t> item = ItemOf(diagram);
    double load = 1e300;
    for (int r = 0; r < 5; ++r) {
      idef0::FreeGlossaryStore();
      store::SetAttributeItem(diagram, idef0::kItemGlossary, item.data(), static_cast<uint32_t>(item.size()));
      const auto t0 = bench::Clock::now();
      idef0::LoadGlossaryItem(diagram);
      load = std::min(load, bench::Nanos(t0, bench::Clock::now()));
    }
    int32_t loaded = 0;
    for (int32_t id = idef0::FirstGlossaryEntry(idef0::kGlossaryAllTypes); id;
         id = idef0::NextGlossaryEntry(idef0::kGlossaryAllTypes))
      ++loaded;
    if (loaded != entries) {
      std::fprintf(stderr, "bench: %d entries loaded of %d\n", loaded, entries);
      std::exit(1);
    }
    const double reindex = bench::BestNanos(entries > 10000 ? 1 : 3, [] { idef0::ReindexGlossary(); });
    const double copy = CopyNanos(item);
    const double n = entries;
    std::printf("%8d %10zu %12.1f %12.1f %12.1f %12.1f %8.1f %8.1f %9.1f\n", entries, item.size(), save / n,
                load / n, reindex / n, copy / n, save / copy, load / copy, reindex / copy);
    if (entries == 1000) {
      firstSave = save / n;
      firstLoad = load / n;
    }
    lastSave = save / n;
    lastLoad = load / n;
    idef0::FreeGlossaryStore();
  }
  std::printf("per entry, 50k against 1k: save %.2f, load %.2f (linear: near 1)\n", lastSave / firstSave,
              lastLoad / firstLoad);
}

}  // namespace

int main() {
  RunGlossaryFigures();
#ifdef QUORVEL_BENCH_COSTING
  RunCostingBenchPart();
#endif
#ifdef QUORVEL_BENCH_COSTFILE
  RunCostfileBenchPart();
#endif
#ifdef QUORVEL_BENCH_NODETREE
  RunNodetreeBenchPart();
#endif
  return 0;
}
