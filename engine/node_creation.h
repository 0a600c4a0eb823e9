// Making nodes of each shape with the Document Settings defaults: placed
// and sized with the mouse, or at once beside the page's recent objects.
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "store/object_table.h"
#include "store/store_types.h"

namespace engine {

// Regular polygons have between 3 and 60 sides; a stored count outside
// that range counts as 3.
constexpr int16_t kMinPolygonSides = 3;
constexpr int16_t kMaxPolygonSides = 60;

// Each makes a node of its shape and default size on the page; interactive
// places and sizes it with the mouse (0 when the user cancels), otherwise
// the page's recent objects choose its place. The node, or 0.
store::ObjectId CreateBox(store::ObjectId page, int16_t interactive);
store::ObjectId CreateRoundedBox(store::ObjectId page, int16_t interactive);
store::ObjectId CreateEllipse(store::ObjectId page, int16_t interactive);
store::ObjectId CreateWedge(store::ObjectId page, int16_t interactive);
// A closed polygon: typed vertex by vertex (regular 0; fewer than three
// distinct vertices make nothing and say so), or regular with the default
// height as its diameter around the snapped cursor (atCursor) or (0, 0).
store::ObjectId CreatePolygon(store::ObjectId page, int16_t atCursor, int16_t regular);

// Rubber-band vertex entry with the mouse from the snapped cursor: up to
// limit - 1 page points (points holds limit) and their number; closed also
// shows the edge back to the first vertex, and either flag takes vertices
// click by click until a double click, Escape or the right button
// (otherwise one dragged segment). 1 when entered, 0 when the first
// segment was cancelled.
int16_t TrackPolygonVertices(int16_t* count, win::POINT* points, int16_t limit, int16_t closed,
                             int16_t open);

// The corner points of the default regular polygon of the given diameter.
void RegularPolygonPoints(store::FixedCoord size, int16_t* count, store::RoutePoint* points,
                          int16_t atCursor);
// The number of sides a new regular polygon gets.
int16_t RegularPolygonSides();
// Drops, in place, every point equal to the one before it.
void RemoveDuplicatePoints(int16_t* count, win::POINT* points);
// Page points (x = h, y = v) as FixedCoord points.
void PointsToFixed(int16_t count, const win::POINT* points, store::RoutePoint* out);
// A free label (a box that fits its text, without border, sizing or
// wrapping) centred on the page point when interactive, else placed by the
// page's recent objects; its empty text block is made. The label, or 0.
store::ObjectId CreateLabel(store::Point point, int16_t interactive);

// Puts the geometry's top-left corner on the snapped cursor and lets the
// user drag its bottom-right corner with the shape's outline (corners or
// angles from shapeData); 0 when cancelled.
int16_t PlaceAtCursor(store::ObjectId page, store::VisualAttributes* visuals,
                      const store::NodeData* shapeData = nullptr);
// The interactive sizing of new nodes (on unless the method layer turns it
// off): without it PlaceAtCursor only places.
void SetInteractiveSizing(int16_t on);

}  // namespace engine
