// Bringing nodes and pages into the object tree: a node on a page's node
// list with its shape points, and a page with its four sub-list headers.
// A creation that fails leaves nothing behind and says why.
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "store/object_table.h"
#include "store/store_types.h"

namespace engine {

constexpr int16_t kRedrawNewNode = 2;

// A new node at the end of the page's node list (kind 4) with the visual
// attributes and node data (whose node state is set to 0); with place the
// centre is chosen beside the page's most recent node. redraw 2
// invalidates it. The node, or 0 after a message.
store::ObjectId AllocateNode(store::ObjectId page, store::VisualAttributes* visuals,
                             store::NodeData* nodeData, int16_t place, int16_t pointCount,
                             const store::RoutePoint* points, int16_t redraw);
// Stores the shape's points: a polygon keeps n + 1 (the first repeated at
// the end), a polyline n, each with its outline polygon; then the text
// area comes from the shape (TextAreaOfShape). 0 when memory fails.
int16_t SetNodeShapePoints(store::ObjectId node, uint16_t shape, int16_t n,
                           const store::RoutePoint* points);
// A new page at the end of the owner's page list (the diagram for the
// root), with its four headers; 0 after a message.
store::ObjectId CreatePage(store::ObjectId owner, const store::VisualAttributes* visuals,
                           const store::PageData* pageData);

}  // namespace engine
