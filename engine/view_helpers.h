// Bringing objects into sight: scrolling a page window so that a rectangle
// or an object shows (by the least amount, or centred), the point at the
// middle of the view where pasted and imported objects go, and the network
// of connectors joined to a connector.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace engine {

// The margin left between a rectangle scrolled into view and the edge of
// the visible area, in page units.
constexpr int16_t kScrollIntoViewMargin = 2;

// Scrolls the page's window so that the page rectangle is visible: with
// centre, its centre comes to the centre of the visible area; otherwise
// the view moves only as far as needed, keeping the margin (the right and
// bottom edges win when the rectangle is larger than the view). 0 when the
// page has no window, else 1.
int16_t ScrollRectIntoView(const store::Rect* rect, int16_t centre, store::ObjectId page);
// Scrolls a node, region or connector into view without centring; nothing
// on a palette page (TEMPLATE) or for other kinds.
void ScrollToObject(store::ObjectId object);
// Centres a node, region or connector in the window of the page of its
// enclosing node; other kinds are left alone.
void CentreObjectInView(store::ObjectId object);
// The centre of the active page window's client area in page units, or
// the centre of the current page when that point lies outside the page.
// {0, 0} without a page window.
void ViewCentrePoint(store::Point* out);
// The connector followed by every connector of its page that ends on one
// already collected (directly or through a region of it), each once. list
// holds up to the scratch list capacity; 0 when the network is larger
// (count then says how many were collected) or the object is no
// connector.
int16_t CollectConnectorNetwork(store::ObjectId connector, int16_t* count, store::ObjectId* list);

}  // namespace engine
