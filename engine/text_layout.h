// Laying texts out again: one text block, or every text of a page. The text
// layout arrives with the text editor; until then nothing is re-laid out
// and the stored line breaks stand.
#pragma once

#include "store/store_types.h"

namespace engine {

// Recomputes the line breaks of the text block and the height of its frame.
void RewrapTextBlock(store::BlockHandle block);
// Invalidates the page's window and lays out again the texts of the page,
// its nodes and connectors.
void RedrawPage(store::ObjectId page);

}  // namespace engine
