// What the engine benchmarks build their pages from: objects made straight
// in the object table, a diagram with one empty page, and a timer.
#pragma once

#include <chrono>
#include <cstdint>

#include "store/geometry.h"
#include "store/id_lists.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace bench {

inline store::ObjectId Child(store::ObjectId parent, int32_t kind) {
  store::ObjectId id = store::CreateChildObject(parent, store::kInsertLast);
  store::SetObjectField(id, store::ObjectField::Kind, kind);
  return id;
}

inline void Place(store::ObjectId o, int16_t cx, int16_t cy, int16_t w, int16_t h) {
  store::SetObjectField(o, store::ObjectField::CenterX, store::IntToFixedCoord(cx));
  store::SetObjectField(o, store::ObjectField::CenterY, store::IntToFixedCoord(cy));
  store::SetObjectField(o, store::ObjectField::Width, store::IntToFixedCoord(w));
  store::SetObjectField(o, store::ObjectField::Height, store::IntToFixedCoord(h));
}

struct BarePage {
  store::ObjectId page = 0, nodes = 0, connectors = 0;
};

// A fresh object table holding the root's four children and one page of
// 8000 x 8000 units with its four list heads.
inline BarePage MakeBarePage() {
  store::InitHandleLayer();
  store::ResetObjectStore();
  store::InitScratchListPool();
  Child(1, 0);
  store::ObjectId diagram = Child(1, store::ObjectKind::Diagram);
  Child(1, 0);
  Child(1, 0);
  BarePage p;
  p.page = Child(diagram, store::ObjectKind::Page);
  Child(p.page, 0);
  p.nodes = Child(p.page, 0);
  p.connectors = Child(p.page, 0);
  Child(p.page, store::ObjectKind::RegionHead);
  Place(p.page, 4000, 4000, 8000, 8000);
  return p;
}

template <typename F>
double Seconds(F f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace bench
