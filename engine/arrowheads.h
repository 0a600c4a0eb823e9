// Arrowhead styles of connectors: the 25 heads, the scaling of the long
// styles' length, and the head callbacks of the connector walks.
//
// A head is laid out in a frame whose origin is the base point B (where the
// drawn line stops), whose u axis points from B toward the tip (u = H, the
// scaled length) and whose v axis is perpendicular, positive on the left of
// the direction of travel as seen on the page. W is the distance from the
// line to each side of the head. Angles are degrees counter-clockwise with
// the page's y axis taken as pointing up.
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "store/store_types.h"

namespace engine {

constexpr int16_t kLastArrowheadStyle = 25;
// ConnectorFlags bit: heads drawn with a thin solid pen.
constexpr int32_t kStandardHeadBit = 0x04;

// The orientation code that follows from the two head styles: 0 no head,
// 1 a head at the destination only, 2 at the source only, 3 at both.
int16_t ConnectorOrientation(int16_t sourceHead, int16_t destinationHead);

// Multiplies the length by the style's factor (2 for 5, 6, 7, 10, 11, 12,
// 13, 16, 25; 3 for 23, 24), saturating at the FixedCoord range; 1 when
// the factor is 2 or 3, else 0 and the length unchanged.
int16_t ScaleHeadLength(store::FixedCoord* length, int16_t style);
// The stored 16-bit head length (page units) as a scaled FixedCoord.
store::FixedCoord ScaledHeadLength(uint16_t headLength, int16_t style);
// The stored 16-bit head width (page units) as a FixedCoord.
store::FixedCoord HeadWidthFixed(uint16_t headWidth);

// Draws one head with the context's pen and brush; the tip is passed along,
// the drawing uses the base and the angle. Styles 0 and above 25 draw
// nothing.
void DrawArrowhead(int16_t style, const store::RoutePoint& tip, const store::RoutePoint& base,
                   double angle, store::FixedCoord length, store::FixedCoord width, win::HDC dc);

// Rotates head points (u, v) about the origin in place; an angle of exactly
// 0 leaves them.
void RotateHeadPoints(store::RoutePoint* points, int32_t count, double angle);
// Head points to page points around the base (v grows upward on the page).
void PlaceHeadPoints(win::POINT* out, const store::RoutePoint* points,
                     const store::RoutePoint& base, int32_t count);

// The head callbacks of the walks: data is the address of the painting
// context. Normal drawing draws the connector's head (a thin solid pen with
// the standard-head bit, the connector's own pen again afterwards); outline
// drawing skips it. Both give 1.
int16_t DrawConnectorHead(store::ObjectId connector, const store::RoutePoint* tip,
                          const store::RoutePoint* base, double angle, int16_t style, void* data);
int16_t SkipConnectorHead(store::ObjectId connector, const store::RoutePoint* tip,
                          const store::RoutePoint* base, double angle, int16_t style, void* data);

// Head colours while an object is erased: the window's background instead
// of the colour word's line colour (EraseObject).
void SetHeadEraseMode(int16_t on);

}  // namespace engine
