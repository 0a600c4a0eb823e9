// Selection, current object and current page: the engine's editing state.
#pragma once

#include "store/store_types.h"

namespace engine {

// Marks the saved menu state stale, so that the next timer tick re-enables
// menus and bars.
void RequestMenuRefresh();

// The text block being edited, 0 while no text is edited.
store::BlockHandle GetActiveTextBlock();

}  // namespace engine
