// The document the benchmarks build their pages in: an empty object store
// whose root has its four children (the diagram object second) and one page
// under the diagram object with its node, connector and region list heads.
#pragma once

#include <cstdio>
#include <cstdlib>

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

}  // namespace bench
