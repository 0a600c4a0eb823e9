// The kind tests the page members of the engine call interface share: an id
// that names no live object reads kind 0 and fails every test.
#pragma once

#include <cstdint>

#include "store/object_table.h"

namespace api::pages_internal {

// A freed id keeps the bytes of its last record; it names no object.
inline int32_t KindOf(store::ObjectId id) {
  return id == 0 || store::IsObjectIdFree(id) ? 0 : store::GetObjectKind(id);
}

inline bool IsNodeOrRegion(store::ObjectId id) {
  return (KindOf(id) & (store::ObjectKind::Node | store::ObjectKind::Region)) != 0;
}

inline bool IsPageId(store::ObjectId id) { return KindOf(id) == store::ObjectKind::Page; }

// Nodes, connectors and regions carry texts.
inline bool IsTextObject(store::ObjectId id) {
  return (KindOf(id) & (store::ObjectKind::Node | store::ObjectKind::Connector |
                        store::ObjectKind::Region)) != 0;
}

}  // namespace api::pages_internal
