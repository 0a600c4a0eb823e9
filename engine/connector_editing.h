// Changing connectors: applying a settings record, rebuilding and clipping
// routes (and the method layer's route hook), making connectors follow the
// nodes they end on, and creating a connector between two objects.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/connector_settings.h"
#include "engine/object_moving.h"
#include "store/object_table.h"
#include "store/store_types.h"

namespace engine {

// The most route points the route hook and the stored-route copies work
// with.
constexpr int16_t kMaxRoutePoints = 61;

// ---- Routes ----
// The whole stored route; 0 for an object without a route.
int16_t ReadWholeRoute(store::ObjectId connector, std::vector<store::RoutePoint>* out);
// The connector data and a copy of the route into room for capacity points.
// 0 for an object that is no connector, and for a route longer than the room
// (nothing is copied then).
int16_t ReadConnectorRoute(store::ObjectId connector, store::ConnectorData* data,
                           store::RoutePoint* points, int16_t capacity, int16_t* count);
// Stores a copy of the points as the route (undo recorded); the old route
// is freed. 0 when memory fails (the old route stays).
int16_t SetConnectorRoute(store::ObjectId connector, int32_t count, const store::RoutePoint* points);
// Frees the route and sets field 23 to 0 (undo recorded).
void DropConnectorRoute(store::ObjectId connector, int16_t invalidate);
// Hands the route to the AdjustConnectorRoute hook, when installed, and
// stores what it returns. A count outside 2..61 is refused: the route stays.
// 1 when the route is as it should be now.
int16_t ApplyRouteHook(store::ObjectId connector);

// 1 for the hidden temporary connector of interactive drawing (INVISIBLE,
// MASK and OMIT together).
int16_t IsHiddenConnector(store::ObjectId object);

// The connectors of the object's page that end at the object: for a node
// those whose end objects (climbed out of regions) are the node, for a
// region those ending on it or on anything nested in it. 1; 0 for a null or
// unplaced object or an invalid connector met (the list then holds those
// found before).
int16_t CollectConnectorsOf(store::ObjectId object, std::vector<store::ObjectId>* out);

// ---- Clipping ----
// Puts an end point on the object's outline toward the neighbour: edge
// clip keeps an end lying on the outline there, centre clip aims it at the
// object's centre. Always leaves a point.
void ClipEndPoint(store::ObjectId endObject, const store::RoutePoint& neighbour,
                  store::RoutePoint* end, int16_t edgeClip);
// Puts both ends of the route on the outlines of the end objects (the
// source end by clip bit 0, the destination end by bit 1); arcs get their
// corner set again from the clipped ends.
void ClipRouteEnds(store::ObjectId connector, std::vector<store::RoutePoint>* points);
// The same on the stored route (undo recorded). 0 without a route.
int16_t ClipConnectorEnds(store::ObjectId connector);

// ---- Settings ----
// Writes every field of the record that is not -1 (undo recorded),
// reshaping when the shape, the clip or the lock changed.
int16_t ApplyConnectorSettings(store::ObjectId connector, const ConnectorSettings& settings);
// Rebuilds the route after a change of shape, clip or lock. 0 without a
// route.
int16_t ReshapeConnector(store::ObjectId connector);

// Completes a new or rebuilt connector: ends at the end objects' centres
// unless their clip bits are set, clipped, data and visuals written, route
// stored and repaired with the edit, the hook applied, bounds recomputed and
// the text placed at its offset from the new centre. 0 only when the route
// cannot be stored.
int16_t BuildConnectorGeometry(const store::VisualAttributes& visuals,
                               const store::ConnectorData& data, store::ObjectId connector,
                               int32_t count, const store::RoutePoint* points,
                               const store::ObjectGeometry& textOffset, int16_t editKind,
                               int16_t pointIndex, const store::RoutePoint* oldPoint);

// ---- Following nodes ----
// Moves the node so that its centre lies at (x, y), with its sub-objects
// and the connectors attached to it. 1. How far it moved (old centre minus
// new) becomes the displacement of the last move (GetLastDisplacement).
int16_t MoveNodeTo(store::ObjectId node, store::FixedCoord x, store::FixedCoord y);
// Translates whole connectors by (-dx, -dy), their texts and sub-objects
// along.
void MoveConnectorsBy(const store::ObjectId* connectors, int32_t count, store::FixedCoord dx,
                      store::FixedCoord dy);
// Moves one end of each connector by (-dx, -dy): the source end where the
// flag is 1, the destination end where it is 0.
void MoveConnectorEnds(const store::ObjectId* connectors, int32_t count, const int16_t* sourceMoves,
                       store::FixedCoord dx, store::FixedCoord dy);

// A scaling: p -> (p - from) x scale + to, scale in 16.16.
struct PointTransform {
  store::FixedCoord fromX, fromY, toX, toY;
  int32_t scaleX, scaleY;
};
store::RoutePoint MapPoint(const PointTransform& t, const store::RoutePoint& p);
// The same as the two moves for a scaling of nodes.
void MapConnectorsWithNodes(const store::ObjectId* oneEnd, int32_t oneEndCount,
                            const int16_t* sourceMoves, const store::ObjectId* bothEnds,
                            int32_t bothEndCount, const PointTransform& transform);

// ---- Connecting ----
// The current visual defaults with the shape.
store::VisualAttributes DefaultConnectorVisuals(uint16_t shape);
// The connector object on the page's connector list, completed from the
// points with the current text box; invalidated when asked. 0 (message 148
// when no object is left) with nothing left behind.
store::ObjectId CreateConnectorObject(store::ObjectId page, const store::VisualAttributes& visuals,
                                      const store::ConnectorData& data, int32_t count,
                                      const store::RoutePoint* points, int16_t invalidate);
// A connector from source to destination with the current settings, asked
// of BeforeConnect and linked into the hierarchy; the connector or 0.
store::ObjectId ConnectObjects(store::ObjectId page, store::ObjectId source,
                               store::ObjectId destination, int32_t count,
                               const store::RoutePoint* points);

}  // namespace engine
