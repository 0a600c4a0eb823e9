// What the two halves of the object members share: the kind test every
// member starts with and the ribbon refresh after an attribute change.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace api::detail {

// The kind of a live object: 0 for id 0, an id outside the table and an
// object already deleted (a deleted record keeps its kind field but is
// unlinked, so the kind alone would let a stale id through).
int32_t LiveKind(store::ObjectId id);
inline bool IsLiveKind(store::ObjectId id, int32_t mask) { return (LiveKind(id) & mask) != 0; }

constexpr int32_t kPage = 2;
constexpr int32_t kNode = 4;
constexpr int32_t kConnector = 8;
constexpr int32_t kRegion = 16;
constexpr int32_t kNodeOrRegion = kNode | kRegion;
constexpr int32_t kTextObject = kNode | kConnector | kRegion;

// The bars show the new attributes at the next state check: for id 0 (the
// defaults) and for the current object.
void RefreshRibbonFor(store::ObjectId id);

}  // namespace api::detail
