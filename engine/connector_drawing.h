// Drawing connectors by walking their routes and handing each piece to a
// callback: straight pieces, rounded corners, quarter arcs and arrowheads.
// One walk serves normal and outline drawing, which differ only in their
// callbacks. Also the bridges where a connector's vertical pieces cross
// other connectors' horizontal ones (through a crossing table built once per
// painting pass), the arc geometry of curved connectors, a connector's
// bounds and the lookup of its end objects.
//
// Angles are degrees counter-clockwise with the page's y axis taken as
// pointing up. Arc start angles handed to arc callbacks run clockwise from
// twelve o'clock (sweep 90).
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace engine {

// Curvature bit 31: rounded corners, bits 0 to 30 the radius (FixedCoord).
constexpr uint32_t kRoundedCornersBit = 0x80000000u;
// ConnectorFlags bridge bits: 0x10 space, 0x20 arc (0x30 draws as arc).
constexpr int32_t kBridgeSpace = 0x10;
constexpr int32_t kBridgeArc = 0x20;
// Hops reach this far to the right of a connector's vertical pieces.
constexpr int16_t kArcBridgeRadius = 18;
constexpr int16_t kSpaceBridgeRadius = 12;

using SegmentCallback = int16_t (*)(store::ObjectId connector, const store::RoutePoint* from,
                                    const store::RoutePoint* to, void* data);
using CornerCallback = int16_t (*)(store::ObjectId connector, const store::RoutePoint* a,
                                   const store::RoutePoint* v, const store::RoutePoint* b,
                                   double into, double back, store::FixedCoord radius, void* data);
// The start angle in the low 16 bits, the sweep in the high 16 bits.
using ArcCallback = int16_t (*)(store::ObjectId connector, const store::Rect* rect,
                                int32_t startAndSweep, void* data);
using HeadCallback = int16_t (*)(store::ObjectId connector, const store::RoutePoint* tip,
                                 const store::RoutePoint* base, double angle, int16_t style,
                                 void* data);

// A routed connector (shape 20): heads pulled back from the ends, a rounded
// walk when the radius is set and the route has 3 to 61 points, else a plain
// walk; bridges where the bridge bits ask for them; then the heads, source
// first. 0 without a route or after a failed head; else the pieces' result.
int16_t TraceRoutedConnector(store::ObjectId connector, SegmentCallback segment, void* segmentData,
                             HeadCallback head, void* headData, CornerCallback corner,
                             void* cornerData);
// A curved connector (shapes 21, 22): the quarter arc, then the heads. 1;
// 0 when the arc or a head callback fails; 1 without drawing when there is
// no route.
int16_t TraceArcConnector(store::ObjectId connector, ArcCallback arc, void* arcData,
                          HeadCallback head, void* headData);

// The point `distance` back from `to` toward `from` (truncated toward 0, not
// clamped), and the direction from `from` to `to`. 1.
int16_t PointBackAlongSegment(double* angle, store::RoutePoint* out, const store::RoutePoint& from,
                              const store::RoutePoint& to, store::FixedCoord distance);

// The callbacks of normal and outline drawing; data is the address of the
// painting context (win::HDC).
int16_t DrawStraightPiece(store::ObjectId connector, const store::RoutePoint* from,
                          const store::RoutePoint* to, void* data);
int16_t DrawRoundedCorner(store::ObjectId connector, const store::RoutePoint* a,
                          const store::RoutePoint* v, const store::RoutePoint* b, double into,
                          double back, store::FixedCoord radius, void* data);
int16_t FrameCorner(store::ObjectId connector, const store::RoutePoint* a,
                    const store::RoutePoint* v, const store::RoutePoint* b, double into,
                    double back, store::FixedCoord radius, void* data);
int16_t DrawArcPiece(store::ObjectId connector, const store::Rect* rect, int32_t startAndSweep,
                     void* data);

// Draws a connector (shapes 20 to 22) on the drawing context with the
// normal callbacks, or the outline ones with frameOnly.
void DrawConnectorShape(store::ObjectId connector, int16_t frameOnly);

// The quarter ellipse of a curved connector from its three points P0, K, P2
// (whole units): the rectangle has K as one corner and measures 2|dx| by
// 2|dy| away from it; start angle (clockwise from twelve) and sweep 90.
// Computed wide and clamped to the 16-bit rectangle. 1.
int16_t GetArcGeometry(store::ObjectId connector, store::Rect* rect, int16_t* start,
                       int16_t* sweep, const store::RoutePoint* points);
// The same from the connector's stored route; 0 without three points.
int16_t GetConnectorArcGeometry(store::ObjectId connector, store::Rect* rect, int16_t* start,
                                int16_t* sweep);

// ---- The crossing table of one painting pass ----
// Built once (with the pass's update rectangle) from the horizontal
// segments of the routed connectors beside this one whose rectangles meet
// the painted one; 0.
int16_t BuildCrossingTable(store::ObjectId connector, const store::Rect* painted);
// 1; the table is empty again.
int16_t FreeCrossingTable();
// 1, or 0 when memory runs out.
int16_t AppendCrossingRow(store::ObjectId connector, const store::RoutePoint& a,
                          const store::RoutePoint& b);
// The crossings of the piece upper -> lower with other connectors' rows,
// ascending y, ends of rows excluded; 1 when at least one was found.
int16_t FindCrossings(store::RoutePoint** list, int32_t* count, store::ObjectId connector,
                      const store::RoutePoint& upper, const store::RoutePoint& lower);
void FreeCrossingList(store::RoutePoint* list);
// The orders of the table's rows (by the y of point a) and of a piece's
// crossings (by y): -1, 0 or 1.
int16_t CompareCrossingRows(const store::RoutePoint& aOfFirst, const store::RoutePoint& aOfSecond);
int16_t CompareCrossingPoints(const store::RoutePoint& first, const store::RoutePoint& second);
// A piece with its hops (arc style) or gaps (space style) where it is
// mostly vertical and crosses; 1, or the segment callback's result when no
// bridge is drawn.
int16_t DrawSegmentWithBridges(store::ObjectId connector, int16_t arcStyle,
                               const store::RoutePoint& from, const store::RoutePoint& to,
                               SegmentCallback segment, void* segmentData, CornerCallback corner,
                               void* cornerData);
// How far (page units) a connector's drawing may reach beyond its stored
// bounds: the hops of its bridges.
int16_t ConnectorPaintMargin(store::ObjectId connector);

// ---- Routes, bounds and ends ----
using RoutePointCallback = int16_t (*)(store::ObjectId connector, const store::RoutePoint* point,
                                       const store::RoutePoint* previous, void* data);
// 1, or 0 as soon as the callback returns 0; 1 when there is no route.
int16_t ForEachRoutePoint(store::ObjectId connector, RoutePointCallback callback, void* data);
// The box of the route's points grown on every side by the larger of the
// head width and the scaled head length. 1; 0 without route points.
int16_t GetConnectorBounds(store::ObjectId connector, store::ObjectGeometry* out);
// Stores the bounds as the connector's geometry (no undo step). 1.
int16_t UpdateConnectorBounds(store::ObjectId connector);
// Where an old connector's label sits: the centre of its bounds.
void GetConnectorLabelPoint(store::ObjectId connector, store::RoutePoint* out);
// 0 when the id is no valid object; else 1 with the attachment fields, or
// (attached 0) the owning end nodes.
int16_t LookupConnectorEnds(store::ObjectId connector, int16_t attached, store::ObjectId* source,
                            store::ObjectId* destination);
// 1-based position of the id in the list, 0 when absent.
int32_t FindIdPosition(store::ObjectId id, int32_t count, const store::ObjectId* list);
int16_t GetSourceHead(store::ObjectId connector);
int16_t GetDestinationHead(store::ObjectId connector);

// Draws the object in the window's background colour on the drawing
// context (its colours replaced for the drawing), the crossing table of a
// routed connector built before and dropped after.
void EraseObject(store::ObjectId object);

}  // namespace engine
