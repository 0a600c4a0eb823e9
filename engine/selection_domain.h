// The part of the engine's editing state that collecting all objects of a
// page reads: the current page and the selection domain.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace engine {

// The page of the active page window; 0 when none.
store::ObjectId GetCurrentMarkPage();
void SetCurrentMarkPage(store::ObjectId page);

// Which kinds multiple selection takes: 0x1 nodes, 0x2 connectors, 0x4 node
// regions, 0x8 connector regions ([User Settings] SelDomain, default 3).
constexpr int16_t kDefaultSelectionDomain = 3;
int16_t GetSelectionDomainBits();
void SetSelectionDomainBits(int16_t bits);

}  // namespace engine
