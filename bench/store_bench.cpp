// Object-store figures that grow with the model: creating objects on pages,
// recording one undo step that writes a field of every object, and undoing
// and redoing that step. Each phase is timed per object at 1k, 10k and 100k
// objects; the work is linear when the per-object time stays flat, so the
// 100k figure is also given as a ratio to the 1k one (aim: at most 1.5).
// Then field reads: GetObjectField of a geometry field over every object,
// against a plain read of the same bytes from the packed records (aim:
// within 3x).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/undo.h"

namespace {

using store::ObjectField;
using store::ObjectId;
using Clock = std::chrono::steady_clock;

constexpr int kObjectsPerPage = 500;
constexpr int kRepetitions = 3;

struct Figures {
  double create_ns = 0;
  double record_ns = 0;
  double undo_ns = 0;
  double redo_ns = 0;
};

double NanosPerObject(Clock::time_point start, Clock::time_point end, int n) {
  return std::chrono::duration<double, std::nano>(end - start).count() / n;
}

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "store_bench: %s\n", what);
    std::exit(1);
  }
}

// Pages under the root, and n nodes spread over them.
std::vector<ObjectId> CreateObjects(int n) {
  std::vector<ObjectId> nodes;
  nodes.reserve(static_cast<size_t>(n));
  ObjectId page = 0;
  for (int i = 0; i < n; ++i) {
    if (i % kObjectsPerPage == 0) {
      page = store::NewObjectId();
      Check(page != 0, "no id for a page");
      store::SetObjectField(page, ObjectField::Parent, 1);
      store::SetObjectField(page, ObjectField::Kind, store::ObjectKind::Page);
    }
    ObjectId node = store::NewObjectId();
    Check(node != 0, "no id for a node");
    store::SetObjectField(node, ObjectField::Parent, static_cast<int32_t>(page));
    store::SetObjectField(node, ObjectField::Kind, store::ObjectKind::Node);
    store::SetObjectField(node, ObjectField::Shape, store::ShapeCode::Box);
    nodes.push_back(node);
  }
  return nodes;
}

Figures RunOnce(int n) {
  store::ConfigureUndo(0, 0);
  store::InitHandleLayer();
  store::ResetObjectStore();
  Check(store::ConfigureUndo(10, 1) == 1, "undo rings");
  Figures f;

  auto t0 = Clock::now();
  std::vector<ObjectId> nodes = CreateObjects(n);
  auto t1 = Clock::now();
  f.create_ns = NanosPerObject(t0, t1, n);

  t0 = Clock::now();
  store::OpenUndoStep(0);
  for (ObjectId node : nodes) store::SetObjectField(node, ObjectField::Fill, 7);
  store::CloseUndoStep();
  t1 = Clock::now();
  f.record_ns = NanosPerObject(t0, t1, n);

  t0 = Clock::now();
  Check(store::Undo() == 1, "undo");
  t1 = Clock::now();
  f.undo_ns = NanosPerObject(t0, t1, n);
  Check(store::GetObjectField(nodes.back(), ObjectField::Fill) == 0, "undo result");

  t0 = Clock::now();
  Check(store::Redo() == 1, "redo");
  t1 = Clock::now();
  f.redo_ns = NanosPerObject(t0, t1, n);
  Check(store::GetObjectField(nodes.back(), ObjectField::Fill) == 7, "redo result");

  store::ClearUndoHistory();
  return f;
}

// The best of a few runs, phase by phase, to keep scheduling noise out.
Figures Measure(int n) {
  Figures best = RunOnce(n);
  for (int i = 1; i < kRepetitions; ++i) {
    Figures f = RunOnce(n);
    best.create_ns = std::min(best.create_ns, f.create_ns);
    best.record_ns = std::min(best.record_ns, f.record_ns);
    best.undo_ns = std::min(best.undo_ns, f.undo_ns);
    best.redo_ns = std::min(best.redo_ns, f.redo_ns);
  }
  return best;
}

// Sums field 8 (CenterX) of every object through GetObjectField, in id
// order, `rounds` times; per read.
double FieldReadNanos(const std::vector<ObjectId>& nodes, int rounds, int64_t* sink) {
  auto t0 = Clock::now();
  int64_t sum = 0;
  for (int k = 0; k < rounds; ++k)
    for (ObjectId id : nodes) sum += store::GetObjectField(id, ObjectField::CenterX);
  auto t1 = Clock::now();
  *sink += sum;
  return NanosPerObject(t0, t1, static_cast<int>(nodes.size()) * rounds);
}

// The baseline: the same bytes read straight from the packed records, their
// addresses taken beforehand.
double PlainReadNanos(const std::vector<const uint8_t*>& records, int rounds, int64_t* sink) {
  auto t0 = Clock::now();
  int64_t sum = 0;
  for (int k = 0; k < rounds; ++k)
    for (const uint8_t* r : records) {
      int32_t v;
      std::memcpy(&v, r + 28, 4);
      sum += v;
    }
  auto t1 = Clock::now();
  *sink += sum;
  return NanosPerObject(t0, t1, static_cast<int>(records.size()) * rounds);
}

void MeasureFieldReads() {
  std::printf("\nfield reads: GetObjectField(id, CenterX) against a plain read, ns per read\n");
  std::printf("%10s %12s %12s %8s\n", "objects", "field", "plain", "ratio");
  int64_t sink = 0;
  for (int n : {1000, 10000, 100000}) {
    store::ConfigureUndo(0, 0);
    store::InitHandleLayer();
    store::ResetObjectStore();
    std::vector<ObjectId> nodes = CreateObjects(n);
    for (ObjectId id : nodes) store::SetObjectField(id, ObjectField::CenterX, static_cast<int32_t>(id));
    std::vector<const uint8_t*> records;
    for (ObjectId id : nodes) records.push_back(store::GetObjectRecord(id)->bytes);
    const int rounds = 2000000 / n;
    double field = 1e300, plain = 1e300;
    for (int r = 0; r < kRepetitions; ++r) {
      field = std::min(field, FieldReadNanos(nodes, rounds, &sink));
      plain = std::min(plain, PlainReadNanos(records, rounds, &sink));
    }
    std::printf("%10d %12.2f %12.2f %8.2f   (aim <= 3)\n", n, field, plain, field / plain);
  }
  if (sink == 42) std::printf(" ");
}

}  // namespace

int main() {
  const int sizes[] = {1000, 10000, 100000};
  Figures figures[3];
  std::printf("store_bench: time per object in nanoseconds\n");
  std::printf("%10s %12s %12s %12s %12s\n", "objects", "create", "undo step", "undo",
              "redo");
  for (int i = 0; i < 3; ++i) {
    figures[i] = Measure(sizes[i]);
    std::printf("%10d %12.1f %12.1f %12.1f %12.1f\n", sizes[i], figures[i].create_ns,
                figures[i].record_ns, figures[i].undo_ns, figures[i].redo_ns);
  }
  const Figures& small = figures[0];
  const Figures& large = figures[2];
  std::printf("%10s %12.2f %12.2f %12.2f %12.2f   (100k / 1k, aim <= 1.5)\n", "ratio",
              large.create_ns / small.create_ns, large.record_ns / small.record_ns,
              large.undo_ns / small.undo_ns, large.redo_ns / small.redo_ns);
  MeasureFieldReads();
  store::ConfigureUndo(0, 0);
  return 0;
}
