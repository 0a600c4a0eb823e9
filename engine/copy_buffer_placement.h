// Putting what the copy buffer holds on a page: Paste and the placing tool
// of palette picks put its objects at the mouse, and a page received from a
// client program is moved onto a page whole.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace engine {

// The most objects a placement selects.
constexpr int16_t kPlacedSelectionLimit = 200;

// Moves (keep 0) or copies (keep 1, the buffer stays filled) the nodes of
// the copy buffer's page, with the connectors among them, onto the page
// around the mouse point, or the snapped middle of the view when the mouse
// is outside it; the objects' left and top edges never go below 0. Every
// node the FilterSelect hook accepts is placed, the first 200 are selected
// and the first becomes current. Without keep what is left in the buffer is
// deleted. The first placed object; 0 when the buffer holds no page or the
// move failed (the buffer is then as it was).
store::ObjectId PlaceCopyBuffer(store::ObjectId page, int16_t keep);

// Moves every node and then every connector of the copy buffer's page to the
// end of the target page's lists, deletes the emptied page, puts a master
// page that came along at the end of the page list, and fits the target's
// chart and zoom to its objects. 1; 0 when the buffer holds no page.
int16_t PlaceReceivedPage(store::ObjectId target);

}  // namespace engine
