// Coordinate units and their conversions, rectangles and points, angles on
// ellipses, and the grid.
//
// A page unit is 1/288 inch; a FixedCoord holds 13 fraction bits of one. A
// ScaleFactor holds 16 fraction bits (0x00010000 = 1.0). Angles are whole
// degrees; 0 lies to the right of the centre and angles grow downward.
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "store/store_types.h"

namespace store {

using ScaleFactor = int32_t;
constexpr ScaleFactor kScaleOne = 0x00010000;

// ---- Units ----
inline FixedCoord IntToFixedCoord(int16_t v) { return static_cast<FixedCoord>(v) * 8192; }
// The nearest whole page unit, a half going up.
inline int16_t FixedCoordToInt(FixedCoord x) {
  int32_t whole = x >> 13;  // arithmetic shift
  if (x & 0x1000) whole += 1;
  return static_cast<int16_t>(whole);
}
// Page units to whole points: positive values round (remainder 2 or 3 goes
// up), negative values are only truncated.
int16_t QuarterUnitsToInt(int16_t v);
int16_t IntToQuarterUnits(int16_t v);
// value x factor / 65536, truncated toward zero (one half: shifted, so
// rounding toward minus infinity); the low 32 bits. The factor comes first.
int32_t FixedMultiply(ScaleFactor factor, int32_t value);
// numerator / denominator as a ScaleFactor, truncated toward zero. The
// denominator comes first; a zero denominator gives 1.0.
ScaleFactor FixedRatio(int32_t denominator, int32_t numerator);

// ---- Rectangles ----
void SetRectCorners(Rect* rect, int16_t left, int16_t top, int16_t right, int16_t bottom);
void MoveRectBy(Rect* rect, int16_t dh, int16_t dv);
int16_t RectsAreEqual(const Rect* a, const Rect* b);
// Moves each side in (negative values enlarge); a result narrower or lower
// than 1 becomes all zeros.
void InsetRectSides(Rect* rect, int16_t dh, int16_t dv);
// 0 with all zeros when the rectangles are disjoint; rectangles that only
// touch give 1 and a rectangle of zero width or height. out may be a or b.
int16_t IntersectRects(const Rect* a, const Rect* b, Rect* out);
// The bounding rectangle of both; empty rectangles take part.
void UniteRects(const Rect* a, const Rect* b, Rect* out);
// Top and left edges inside, bottom and right edges outside.
int16_t RectContainsPoint(const Point* point, const Rect* rect);
int16_t RectIsEmpty(const Rect* rect);
void RectFromWindowsRect(Rect* out, const win::RECT* in);
void RectToWindowsRect(win::RECT* out, const Rect* in);

// ---- Angles on the ellipse inscribed in a rectangle ----
// 0 .. 180: a point and its mirror image about the horizontal centre line
// give the same angle. The vertical distance is scaled by height / width
// (a rectangle of zero width is taken as unscaled).
void PointToAngle(const Rect* rect, Point point, int16_t* angle);
// The point at an angle on the ellipse, in the platform's order (h first).
void AngleToPoint(const Rect* rect, int16_t angle, win::POINT* out);

// ---- The grid (pitch = GridSize x 4 page units) ----
// The nearest multiples of the pitch, halfway going up. Without a usable
// pitch (GridSize below 1) the values are kept.
void RoundToGrid(int16_t out[2], int16_t a, int16_t b);
// RoundToGrid while ObjectGrid is on; otherwise the pair is left as it was.
void SnapToGrid(int16_t pair[2], int16_t a, int16_t b);
// How far the object's reference corner lies past the nearest grid point;
// nothing is written while ObjectGrid is off.
void GetGridSnapOffset(int16_t* dh, int16_t* dv, ObjectId object);
// The grid dots over a rectangle of page units, in the grid colour; none
// when neighbouring dots would lie closer than GridMinPelThreshold pixels.
void DrawGridDots(win::HDC dc, const win::RECT* pageRect);

}  // namespace store
