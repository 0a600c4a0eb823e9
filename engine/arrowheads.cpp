/*
 * Draws connector heads by composing each style from lines, bars, barbs, circles and polygons in a
 * frame along the connector, then turning and shifting the points onto the page. DrawConnectorHead
 * reads the connector's colour, flags and head sizes, converts the sizes to FixedCoord, chooses
 * the pen and calls DrawArrowhead. There a Head object passes its points through RotateHeadPoints
 * and then PlaceHeadPoints before each GDI call. The erase mode is shared state that affects every
 * head drawn through DrawConnectorHead until it is set again.
 */
#include "engine/arrowheads.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/connector_geometry.h"
#include "engine/drawing_resources.h"
#include "platform/gdi/gdi.h"
#include "store/geometry.h"
#include "store/object_table.h"

namespace engine {

using store::FixedCoord;
using store::ObjectField;
using store::RoutePoint;

namespace {

constexpr FixedCoord kStandardThickness = 0x4000;
// Nonzero makes DrawConnectorHead use line colour -1. It stays in force until SetHeadEraseMode is
// called with 0.
int16_t g_eraseHeads = 0;

FixedCoord Saturate(int64_t v) { return SaturateFixed(v); }
int16_t ToPage(FixedCoord fixed) { return FixedToUnit16(fixed); }

// The styles with a factor set several parts one behind the other, and the factor keeps each part
// at full size. Style 16 has two diamonds of H / 2 each: a stored length of 6 becomes H = 12, so
// each diamond is 6 long, like the single one of style 15.
int LengthFactor(int16_t style) {
  switch (style) {
    case 5: case 6: case 7: case 10: case 11: case 12: case 13: case 16: case 25:
      return 2;
    case 23: case 24:
      return 3;
    default:
      return 1;
  }
}

// One head under construction: its parts in drawing order.
class Head {
 public:
  // The length must already carry the style's factor. The context is only borrowed, and the parts
  // are drawn with whatever pen and brush are selected in it.
  Head(win::HDC dc, const RoutePoint& base, double angle, FixedCoord h, FixedCoord w)
      : dc_(dc), base_(base), angle_(angle), h_(h), w_(w) {}

  // a * H / d with 64-bit products.
  FixedCoord H(int64_t a = 1, int64_t d = 1) const { return Saturate(a * h_ / d); }
  FixedCoord W() const { return w_; }

  void Line(FixedCoord u0, FixedCoord v0, FixedCoord u1, FixedCoord v1) {
    win::POINT p[2];
    Place({{u0, v0}, {u1, v1}}, p);
    win::MoveTo(dc_, p[0].x, p[0].y);
    win::LineTo(dc_, p[1].x, p[1].y);
  }
  void Bar(FixedCoord a) { Line(a, w_, a, Saturate(-static_cast<int64_t>(w_))); }
  // Two strokes run from the point a on the line to both sides at b. DrawArrowhead always passes a
  // greater than b, so the barbs point toward the tip.
  void Barbs(FixedCoord a, FixedCoord b) {
    Line(a, 0, b, w_);
    Line(a, 0, b, Saturate(-static_cast<int64_t>(w_)));
  }
  void Filled(std::vector<RoutePoint> points) {
    std::vector<win::POINT> p(points.size());
    Place(points, p.data());
    win::Polygon(dc_, p.data(), static_cast<int>(p.size()));
  }
  // Polyline neither closes nor fills the figure, so a closed outline must repeat its first point,
  // as style 22 does; Filled leaves the closing to Polygon.
  void Open(std::vector<RoutePoint> points) {
    std::vector<win::POINT> p(points.size());
    Place(points, p.data());
    win::Polyline(dc_, p.data(), static_cast<int>(p.size()));
  }
  // Only the centre is rotated, as a circle looks the same at any angle. The radius is converted
  // to page units on its own.
  void Circle(FixedCoord u, FixedCoord radius) {
    win::POINT c;
    Place({{u, 0}}, &c);
    const int r = FixedToUnit16(radius);
    win::Ellipse(dc_, c.x - r, c.y - r, c.x + r, c.y + r);
  }

 private:
  // Takes the points by value because the rotation works in place. Rotation must come first: it
  // turns about the origin, which is the base only until the base is added, and it still has the
  // full FixedCoord precision.
  void Place(std::vector<RoutePoint> points, win::POINT* out) const {
    RotateHeadPoints(points.data(), static_cast<int32_t>(points.size()), angle_);
    PlaceHeadPoints(out, points.data(), base_, static_cast<int32_t>(points.size()));
  }
  win::HDC dc_;
  RoutePoint base_;
  double angle_;
  FixedCoord h_, w_;
};

}  // namespace

int16_t ConnectorOrientation(int16_t sourceHead, int16_t destinationHead) {
  return static_cast<int16_t>((destinationHead != 0 ? 1 : 0) | (sourceHead != 0 ? 2 : 0));
}

int16_t ScaleHeadLength(FixedCoord* length, int16_t style) {
  const int factor = LengthFactor(style);
  if (factor == 1 || length == nullptr) return 0;
  *length = Saturate(static_cast<int64_t>(*length) * factor);
  return 1;
}

// The shift is done in 64 bits and saturated before the style's factor is applied, which saturates
// again.
FixedCoord ScaledHeadLength(uint16_t headLength, int16_t style) {
  FixedCoord h = Saturate(static_cast<int64_t>(headLength) << store::kFixedFractionBits);
  ScaleHeadLength(&h, style);
  return h;
}

// No style factor is applied here: a style 23 head becomes three times as long but no wider.
FixedCoord HeadWidthFixed(uint16_t headWidth) {
  return static_cast<FixedCoord>(static_cast<int64_t>(headWidth) << store::kFixedFractionBits);
}

void RotateHeadPoints(RoutePoint* points, int32_t count, double angle) {
  if (angle == 0.0) return;
  const double t = angle * M_PI / 180.0, c = std::cos(t), s = std::sin(t);
  for (int32_t i = 0; i < count; ++i) {
    // Both coordinates are read before either is written, since each result needs both old values.
    // At 90 degrees the point (100, 0) becomes (0, 100), which lands above the base on the page.
    const double u = points[i].x, v = points[i].y;
    const double ru = std::trunc(u * c - v * s), rv = std::trunc(u * s + v * c);
    points[i].x = Saturate(static_cast<int64_t>(ru));
    points[i].y = Saturate(static_cast<int64_t>(rv));
  }
}

void PlaceHeadPoints(win::POINT* out, const RoutePoint* points, const RoutePoint& base,
                     int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    // Each term is converted on its own, as whole units.
    const int32_t x = ToPage(base.x) + ToPage(points[i].x);
    // v is subtracted because page y grows downward: base y 100 and v 10 give 90.
    const int32_t y = ToPage(base.y) - ToPage(points[i].y);
    // The sum of two 16-bit values can leave the 16-bit range; 30000 + 5000 is held at 32767
    // instead of wrapping to a negative coordinate.
    out[i].x = static_cast<int16_t>(std::clamp<int32_t>(x, -32768, 32767));
    out[i].y = static_cast<int16_t>(std::clamp<int32_t>(y, -32768, 32767));
  }
}

void DrawArrowhead(int16_t style, const RoutePoint&, const RoutePoint& base, double angle,
                   FixedCoord length, FixedCoord width, win::HDC dc) {
  if (style < 1 || style > kLastArrowheadStyle || dc == 0) return;
  Head d(dc, base, angle, length, width);
  const FixedCoord H = d.H(), W = d.W(), nW = Saturate(-static_cast<int64_t>(W));
  // The fractions multiply before they divide, to lose less: with H = 10, three quarters is 30 / 4
  // = 7, where dividing first would give 6.
  const FixedCoord H2 = d.H(1, 2), H4 = d.H(1, 4), H34 = d.H(3, 4);
  const FixedCoord H3 = d.H(1, 3), H23 = d.H(2, 3), H6 = d.H(1, 6), H56 = d.H(5, 6);
  switch (style) {
    case 1: d.Filled({{0, nW}, {0, W}, {H, 0}}); break;
    case 2: d.Circle(H2, H2); break;
    case 3: d.Line(0, 0, H, W); d.Line(0, 0, H, 0); d.Line(0, 0, H, nW); break;
    case 4: d.Line(0, 0, H, 0); d.Bar(H2); break;
    case 5: d.Line(0, 0, H, 0); d.Bar(H4); d.Line(H2, 0, H, W); d.Line(H2, 0, H, nW); break;
    // The circle fills the stretch from the base to H2, so the stem starts at H2 and does not
    // cross it. The other styles with a circle at the base leave room for it in the same way.
    case 6: d.Circle(H4, H4); d.Line(H2, 0, H, 0); d.Bar(H34); break;
    case 7: d.Circle(H4, H4); d.Line(H2, 0, H, 0); d.Line(H2, 0, H, W); d.Line(H2, 0, H, nW); break;
    case 8: d.Line(0, 0, H, 0); d.Barbs(H, H2); break;
    case 9: d.Line(0, 0, H, 0); d.Barbs(H, H2); d.Barbs(H2, 0); break;
    case 10: d.Circle(H4, H4); d.Line(H2, 0, H, 0); d.Barbs(H, H34); break;
    case 11: d.Line(0, 0, H, 0); d.Barbs(H, H34); d.Barbs(H34, H2); d.Bar(H4); break;
    case 12: d.Circle(H4, H4); d.Line(H2, 0, H, 0); break;
    case 13: d.Filled({{0, nW}, {0, W}, {H2, 0}}); d.Filled({{H2, nW}, {H2, W}, {H, 0}}); break;
    // The polygon is notched at H3, so the short line bridges the gap from the base, where the
    // connector's line stops, to the notch. Style 17 does the same with a notch at H2.
    case 14: d.Line(0, 0, H3, 0); d.Filled({{H3, 0}, {0, nW}, {H, 0}, {0, W}}); break;
    case 15: d.Filled({{0, 0}, {H2, W}, {H, 0}, {H2, nW}}); break;
    case 16:
      d.Filled({{0, 0}, {H4, W}, {H2, 0}, {H4, nW}});
      d.Filled({{H2, 0}, {H34, W}, {H, 0}, {H34, nW}});
      break;
    case 17: d.Line(0, 0, H2, 0); d.Filled({{H2, 0}, {0, nW}, {H, 0}, {0, W}}); break;
    case 18: d.Line(0, 0, H2, 0); d.Barbs(H2, 0); d.Barbs(H, H2); break;
    // Half heads: negative v is the right side of the direction of travel, so this one lies on the
    // right and style 20 on the left.
    case 19: d.Filled({{0, nW}, {0, 0}, {H, 0}}); break;
    case 20: d.Filled({{0, W}, {0, 0}, {H, 0}}); break;
    case 21: d.Filled({{0, nW}, {0, W}, {H, W}, {H, nW}}); break;
    case 22: d.Open({{0, nW}, {0, W}, {H, W}, {H, nW}, {0, nW}}); break;
    case 23:
      // With H = 30 the circle covers 0 to 10, the stem runs from 10 to 30, the bar crosses at 15
      // and the two outer strokes spread from 20 to 30.
      d.Line(H3, 0, H, 0); d.Bar(H2); d.Line(H23, 0, H, W); d.Line(H23, 0, H, nW);
      d.Circle(H6, H6);
      break;
    case 24:
      d.Line(H3, 0, H, 0); d.Barbs(H, H56); d.Barbs(H56, H23); d.Bar(H2); d.Circle(H6, H6);
      break;
    case 25: d.Line(H2, 0, H, 0); d.Barbs(H, H34); d.Barbs(H34, H2); d.Circle(H4, H4); break;
    default: break;
  }
}

void SetHeadEraseMode(int16_t on) { g_eraseHeads = on; }

int16_t DrawConnectorHead(store::ObjectId connector, const RoutePoint* tip, const RoutePoint* base,
                          double angle, int16_t style, void* data) {
  const win::HDC dc = data ? *static_cast<const win::HDC*>(data) : 0;
  // Also returns 1 when there is nothing to draw on or no point is given, so the result does not
  // tell whether a head was drawn.
  if (dc == 0 || tip == nullptr || base == nullptr) return 1;
  const auto word = static_cast<uint32_t>(store::GetObjectField(connector, ObjectField::Color));
  const int32_t flags = store::GetObjectField(connector, ObjectField::ConnectorFlags);
  // The line colour is the top byte, 0 to 255, so -1 cannot be mistaken for a stored colour.
  const int16_t lineColor = g_eraseHeads ? -1 : static_cast<int16_t>((word >> 24) & 0xFF);
  const FixedCoord h = ScaledHeadLength(
      static_cast<uint16_t>(store::GetObjectField(connector, ObjectField::HeadLength)), style);
  const FixedCoord w =
      HeadWidthFixed(static_cast<uint16_t>(store::GetObjectField(connector, ObjectField::HeadWidth)));
  const bool standard = (flags & kStandardHeadBit) != 0;
  if (standard) SelectPen(dc, 1, lineColor, 0);
  DrawArrowhead(style, *tip, *base, angle, h, w, dc);
  // The thin pen was only for the head, so the connector's own line type and width are selected
  // again for whatever is drawn next in this context. Without the standard-head bit the pen is
  // never changed.
  if (standard) {
    const FixedCoord thickness = store::GetObjectField(connector, ObjectField::Thickness);
    // Exactly the standard thickness gives pen width 0; any other is converted to whole units with
    // its sign dropped.
    const int16_t width = thickness == kStandardThickness
                              ? 0
                              : static_cast<int16_t>(std::abs(store::FixedCoordToInt(thickness)));
    SelectPen(dc, static_cast<int16_t>(store::GetObjectField(connector, ObjectField::LineType)),
              lineColor, width);
  }
  return 1;
}

int16_t SkipConnectorHead(store::ObjectId, const RoutePoint*, const RoutePoint*, double, int16_t,
                          void*) {
  return 1;
}

}  // namespace engine
