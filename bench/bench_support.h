// What the benchmarks share: the document they build their pages in (an
// empty object store whose root has its four children, the diagram object
// second, and one page under the diagram object with its node, connector
// and region list heads) and their clocks.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <type_traits>

#include "store/geometry.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace bench {

// A new last child of the parent with the kind given.
inline store::ObjectId AddChild(store::ObjectId parent, int32_t kind) {
  store::ObjectId id = store::CreateChildObject(parent, store::kInsertLast);
  if (id == 0) {
    std::fprintf(stderr, "bench: no object id free\n");
    std::exit(1);
  }
  store::SetObjectField(id, store::ObjectField::Kind, kind);
  return id;
}

// A fresh store holding one empty page; the page.
inline store::ObjectId NewDocumentPage() {
  store::InitHandleLayer();
  store::ResetObjectStore();
  AddChild(1, 0);
  const store::ObjectId diagram = AddChild(1, store::ObjectKind::Diagram);
  AddChild(1, 0);
  AddChild(1, 0);
  const store::ObjectId page = AddChild(diagram, store::ObjectKind::Page);
  for (int i = 0; i < 3; ++i) AddChild(page, 0);
  AddChild(page, store::ObjectKind::RegionHead);
  return page;
}

// A straight connector from one object to another in the connector list,
// with a route of two zero points as the file keeps one.
inline store::ObjectId AddStraightConnector(store::ObjectId connectors, store::ObjectId from,
                                            store::ObjectId to) {
  const store::ObjectId c = AddChild(connectors, store::ObjectKind::Connector);
  store::SetObjectField(c, store::ObjectField::Shape, store::ShapeCode::StraightConnector);
  store::SetObjectField(c, store::ObjectField::SourceEnd, static_cast<int32_t>(from));
  store::SetObjectField(c, store::ObjectField::DestinationEnd, static_cast<int32_t>(to));
  const store::BlockHandle route = store::AllocHandle(16);
  std::fill_n(static_cast<uint8_t*>(store::GetHandleData(route)), 16, uint8_t{0});
  store::SetObjectField(c, store::ObjectField::ConnectorPoints, static_cast<int32_t>(route));
  return c;
}

// Centre and size of an object in whole page units.
inline void Place(store::ObjectId o, int16_t cx, int16_t cy, int16_t w, int16_t h) {
  store::SetObjectField(o, store::ObjectField::CenterX, store::IntToFixedCoord(cx));
  store::SetObjectField(o, store::ObjectField::CenterY, store::IntToFixedCoord(cy));
  store::SetObjectField(o, store::ObjectField::Width, store::IntToFixedCoord(w));
  store::SetObjectField(o, store::ObjectField::Height, store::IntToFixedCoord(h));
}

// A new last page under the diagram object, numbered, with its four list
// heads (the node and connector heads second and third, the region head
// last).
struct PageLists {
  store::ObjectId page, nodes, connectors;
};
inline PageLists AddNumberedPage(store::ObjectId diagram, int32_t number) {
  const store::ObjectId page = AddChild(diagram, store::ObjectKind::Page);
  store::SetObjectField(page, store::ObjectField::PageNumber, number);
  AddChild(page, 0);
  const store::ObjectId nodes = AddChild(page, 0);
  const store::ObjectId connectors = AddChild(page, 0);
  AddChild(page, store::ObjectKind::RegionHead);
  return PageLists{page, nodes, connectors};
}

using Clock = std::chrono::steady_clock;

inline double Nanos(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::nano>(b - a).count();
}

// The time this thread has spent on the processor, in nanoseconds: on a
// machine shared with other work the wall clock also counts the time the
// thread waited for a processor, this does not.
inline double ThreadCpuNanos() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// The seconds one run of the work takes.
template <typename F>
double Seconds(F f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The fastest of the runs, in nanoseconds: the least disturbed by the
// scheduler and the other work on the machine. The work is given the run's
// number when it takes one.
template <typename F>
double BestNanos(int repetitions, F f) {
  double best = 1e300;
  for (int r = 0; r < repetitions; ++r) {
    const auto start = std::chrono::steady_clock::now();
    if constexpr (std::is_invocable_v<F&, int>) {
      f(r);
    } else {
      f();
    }
    const auto end = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double, std::nano>(end - start).count());
  }
  return best;
}

}  // namespace bench
