// Dragging a selected object's handles: for lines (connectors, polylines,
// polygons under Modify Polygon) a handle moves, inserts or deletes a vertex
// or re-attaches a connector end; for other objects it resizes. The modal
// rubber-band loop that serves these drags and the drawing of lines.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win_types.h"
#include "store/object_table.h"
#include "store/store_types.h"

namespace engine {

// The most points a line may have before a vertex is inserted.
constexpr int32_t kMaxLineVertices = 60;
// The private message that ends the rubber band after the button went up.
constexpr win::UINT kRubberBandDone = 1026;

// Results of ReshapeAtHandle and the vertex drags.
enum HandleDragResult : int16_t {
  kDragNothing = 0,
  kDragVertexMoved = 1,
  kDragVertexInserted = 2,
  kDragVertexDeleted = 3,
  kDragEndDroppedOnItsObject = 6,
  kDragEndAttached = 7,
};

// 1 when a line was reshaped (also when cancelled), else the resize result.
int16_t DragObjectHandle(store::ObjectId object, int16_t handle, int16_t option);
int16_t ReshapeAtHandle(store::ObjectId object, int16_t handle);
int16_t DragConnectorHandle(store::ObjectId connector, store::ConnectorData* data, int16_t handle,
                            std::vector<store::RoutePoint>* points, int16_t shape,
                            store::RoutePoint* oldPoint);
int16_t DragConnectorVertex(store::ObjectId connector, const store::ConnectorData& data,
                            int16_t handle, std::vector<store::RoutePoint>* points);
int16_t DragPolylineVertex(int16_t handle, std::vector<store::RoutePoint>* points);
int16_t DragPolygonVertex(int16_t handle, std::vector<store::RoutePoint>* points);
int16_t DragConnectorEnd(store::ObjectId connector, store::ConnectorData* data, int16_t handle,
                         std::vector<store::RoutePoint>* points, int16_t destinationEnd);

// Draws in invert mode the lines through the handle points from the first
// to the last handle; nothing when first is negative or not below last.
void DrawHandleChain(const store::Point* handles, int16_t first, int16_t last);

// The modal rubber band from the anchor to the moving point (and on to the
// second anchor): 1 dropped (outputs written), 0 cancelled, -1 Space.
int16_t TrackRubberBand(win::POINT anchor, win::POINT* outAnchor, win::POINT moving,
                        win::POINT* outMoving, const win::POINT* secondAnchor, int16_t keepDrawn,
                        int16_t snap, int16_t clip, int16_t connectorFlags,
                        store::ObjectId excluded, store::ObjectId listHeader);
// The moving point on a right angle between the anchor and the second
// anchor (the anchor itself without one).
void SnapToRightAngle(win::POINT anchor, win::POINT* moving, const win::POINT* secondAnchor);
// The point on the horizontal or vertical through the origin, whichever is
// nearer the direction of the point (ties: vertical).
win::POINT ConstrainToAxis(win::POINT origin, win::POINT point);

}  // namespace engine
