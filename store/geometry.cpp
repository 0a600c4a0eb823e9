/*
 * Does the coordinate arithmetic behind placing and drawing objects: unit and fixed-point
 * conversion, rectangle operations, angles on an ellipse and grid snapping. The functions keep no
 * state of their own; the grid part reads its settings anew on each call, so a changed setting
 * takes effect at once. GridPitch feeds RoundToGrid, on which SnapToGrid, GetGridSnapOffset and
 * DrawGridDots build, so the dots and the snapped corners fall on the same multiples.
 */
#include "store/geometry.h"

#include <cmath>
#include <cstdlib>

#include "platform/gdi/gdi.h"
#include "shell/frame_resources.h"
#include "shell/settings_values.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace store {

// ---- Units ----

int16_t QuarterUnitsToInt(int16_t v) {
  int q = v / 4;
  int r = v % 4;
  // The remainder takes the sign of v, so only positive values can round up: 6 gives 1 remainder 2
  // and becomes 2, while -6 stays at -1.
  if (v > 0 && r >= 2) q += 1;
  return static_cast<int16_t>(q);
}

int16_t IntToQuarterUnits(int16_t v) {
  // The unsigned product keeps the low 16 bits. Only -8192 .. 8191 survive the trip; 8192 would
  // come back as -32768.
  return static_cast<int16_t>(static_cast<uint16_t>(v) * 4u);
}

int32_t FixedMultiply(ScaleFactor factor, int32_t value) {
  if (factor == 0x00010000) return value;
  if (factor == 0x00020000)
    return static_cast<int32_t>(static_cast<uint32_t>(value) + static_cast<uint32_t>(value));
  // The shift differs from the general path for odd negative values: -3 gives -2 here, where
  // truncation would give -1.
  if (factor == 0x00008000) return value >> 1;
  bool negative = (factor < 0) != (value < 0);
  // Magnitudes are taken in 64 bits so that the most negative 32-bit value can be negated too.
  // Shifting the unsigned product and restoring the sign last is what truncates toward zero:
  // 0x00018000 (1.5) times -3 is 4.5 in magnitude, giving -4.
  uint64_t magF = factor < 0 ? 0ull - static_cast<uint64_t>(static_cast<int64_t>(factor))
                             : static_cast<uint64_t>(factor);
  uint64_t magV = value < 0 ? 0ull - static_cast<uint64_t>(static_cast<int64_t>(value))
                            : static_cast<uint64_t>(value);
  uint64_t product = (magF * magV) >> 16;
  uint64_t result = negative ? 0ull - product : product;
  return static_cast<int32_t>(static_cast<uint32_t>(result));
}

ScaleFactor FixedRatio(int32_t denominator, int32_t numerator) {
  // A zero denominator has no ratio; 1.0 leaves whatever it scales as it is.
  if (denominator == 0) return kScaleOne;
  double q = static_cast<double>(numerator) / static_cast<double>(denominator) * 65536.0;
  int64_t whole = static_cast<int64_t>(q);  // |q| <= 2^47, truncated toward zero
  // Only the low 32 bits are kept, so the ratio must stay below 32768 in magnitude to be
  // representable. For example, 2 over 3 gives 43690.
  return static_cast<ScaleFactor>(static_cast<uint32_t>(static_cast<uint64_t>(whole)));
}

// ---- Rectangles ----

void SetRectCorners(Rect* rect, int16_t left, int16_t top, int16_t right, int16_t bottom) {
  rect->top = top;
  rect->left = left;
  rect->bottom = bottom;
  rect->right = right;
}

void MoveRectBy(Rect* rect, int16_t dh, int16_t dv) {
  rect->left = static_cast<int16_t>(rect->left + dh);
  rect->right = static_cast<int16_t>(rect->right + dh);
  rect->top = static_cast<int16_t>(rect->top + dv);
  rect->bottom = static_cast<int16_t>(rect->bottom + dv);
}

int16_t RectsAreEqual(const Rect* a, const Rect* b) {
  return a->top == b->top && a->left == b->left && a->bottom == b->bottom &&
         a->right == b->right;
}

void InsetRectSides(Rect* rect, int16_t dh, int16_t dv) {
  rect->left = static_cast<int16_t>(rect->left + dh);
  rect->right = static_cast<int16_t>(rect->right - dh);
  rect->top = static_cast<int16_t>(rect->top + dv);
  rect->bottom = static_cast<int16_t>(rect->bottom - dv);
  // A collapsed rectangle loses its position as well: a width of 10 inset by 5 on each side leaves
  // 0, and all four sides become zero.
  if (rect->right - rect->left < 1 || rect->bottom - rect->top < 1) *rect = Rect{0, 0, 0, 0};
}

int16_t IntersectRects(const Rect* a, const Rect* b, Rect* out) {
  // The comparisons are strict, so a shared edge does not count as disjoint.
  if (a->right < b->left || a->bottom < b->top || a->left > b->right || b->bottom < a->top) {
    *out = Rect{0, 0, 0, 0};
    return 0;
  }
  // The result is built in a local because out may be one of the inputs; writing its sides
  // directly would spoil later comparisons.
  Rect r;
  r.top = a->top > b->top ? a->top : b->top;
  r.left = a->left > b->left ? a->left : b->left;
  r.bottom = a->bottom < b->bottom ? a->bottom : b->bottom;
  r.right = a->right < b->right ? a->right : b->right;
  *out = r;
  return 1;
}

void UniteRects(const Rect* a, const Rect* b, Rect* out) {
  // An all-zero rectangle is not skipped and pulls the union to the origin: joined with left 100,
  // right 200 it gives 0 .. 200.
  Rect r;
  r.top = a->top < b->top ? a->top : b->top;
  r.left = a->left < b->left ? a->left : b->left;
  r.bottom = a->bottom > b->bottom ? a->bottom : b->bottom;
  r.right = a->right > b->right ? a->right : b->right;
  *out = r;
}

int16_t RectContainsPoint(const Point* point, const Rect* rect) {
  return rect->top <= point->v && point->v < rect->bottom && rect->left <= point->h &&
         point->h < rect->right;
}

int16_t RectIsEmpty(const Rect* rect) {
  int32_t height = static_cast<int32_t>(rect->bottom) - rect->top;
  int32_t width = static_cast<int32_t>(rect->right) - rect->left;
  // Reversed sides count as empty too, not just equal ones.
  return height <= 0 || width <= 0;
}

void RectFromWindowsRect(Rect* out, const win::RECT* in) {
  // Rect lists top before left and the platform's RECT left before top, so the positional
  // initialisers here and in RectToWindowsRect must swap each pair.
  Rect r{in->top, in->left, in->bottom, in->right};
  *out = r;
}

void RectToWindowsRect(win::RECT* out, const Rect* in) {
  win::RECT r{in->left, in->top, in->right, in->bottom};
  *out = r;
}

// ---- Angles ----

namespace {
constexpr double kPi = 3.14159265358979323846;
// The sum is formed in 32 bits, and halving truncates toward zero: sides -5 and 0 have their
// centre at -2.
int32_t CentreH(const Rect* r) { return (static_cast<int32_t>(r->left) + r->right) / 2; }
int32_t CentreV(const Rect* r) { return (static_cast<int32_t>(r->top) + r->bottom) / 2; }
}  // namespace

void PointToAngle(const Rect* rect, Point point, int16_t* angle) {
  int64_t dx = static_cast<int64_t>(point.h) - CentreH(rect);
  int64_t width = static_cast<int64_t>(rect->right) - rect->left;
  int64_t height = static_cast<int64_t>(rect->bottom) - rect->top;
  int64_t dy = CentreV(rect) - static_cast<int64_t>(point.v);
  // A rectangle of zero width cannot scale the vertical distance by
  // height / width; its points are measured as on a circle.
  if (width != 0) dy = dy * height / width;
  // Dropping the sign folds the lower half onto the upper, which keeps atan2 within 0 .. 180. The
  // fraction of a degree is then cut off, and the centre itself gives 0.
  if (dy < 0) dy = -dy;
  double a = std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * (1.0 / kPi) * 180.0;
  *angle = static_cast<int16_t>(a);
}

void AngleToPoint(const Rect* rect, int16_t angle, win::POINT* out) {
  double t = angle * (1.0 / 180.0) * kPi;
  int32_t halfW = (static_cast<int32_t>(rect->right) - rect->left) / 2;
  int32_t halfH = (static_cast<int32_t>(rect->bottom) - rect->top) / 2;
  // The offsets truncate toward zero, so the point moves toward the centre. In a rectangle 200
  // wide and 100 high at the origin, 45 degrees gives offsets 70 and 35, hence the point (170,
  // 85).
  int32_t h = CentreH(rect) + static_cast<int32_t>(std::cos(t) * halfW);
  int32_t v = CentreV(rect) + static_cast<int32_t>(std::sin(t) * halfH);
  out->x = static_cast<int16_t>(h);
  out->y = static_cast<int16_t>(v);
}

// ---- The grid ----

namespace {

// The grid pitch in page units, or 0 when GridSize gives no usable pitch.
int32_t GridPitch() {
  int32_t size = shell::GetDocumentSettings().GridSize;
  return size >= 1 ? size * 4 : 0;
}

int16_t RoundValue(int16_t x, int32_t p) {
  if (p <= 0) return x;
  int32_t q = (x / p) * p;
  int32_t r = std::abs(static_cast<int32_t>(x)) % p;
  int32_t half = p / 2;
  // The two signs treat a half differently so that it always goes up. With pitch 40, 20 becomes
  // 40, -20 becomes 0 and -21 becomes -40.
  if (x > 0) {
    if (r >= half) q += p;
  } else if (r > half) {
    q -= p;
  }
  return static_cast<int16_t>(q);
}

}  // namespace

void RoundToGrid(int16_t out[2], int16_t a, int16_t b) {
  int32_t p = GridPitch();
  out[0] = RoundValue(a, p);
  out[1] = RoundValue(b, p);
}

void SnapToGrid(int16_t pair[2], int16_t a, int16_t b) {
  // With ObjectGrid off the pair is not written, so the caller must have filled it beforehand.
  if (shell::GetUserSettings().ObjectGrid) RoundToGrid(pair, a, b);
}

namespace {

// The bounds of an outline polygon: the Rect after its 16-bit size word.
bool OutlinePolygonBounds(BlockHandle polygon, Rect* out) {
  // Ten bytes are the size word and four 16-bit sides. The sides are put together bytewise, low
  // byte first, so the data needs no alignment.
  if (polygon == 0 || GetHandleSize(polygon) < 10) return false;
  const uint8_t* p = static_cast<const uint8_t*>(GetHandleData(polygon));
  auto at = [p](int offset) {
    return static_cast<int16_t>(static_cast<uint16_t>(p[offset] | (p[offset + 1] << 8)));
  };
  *out = Rect{at(2), at(4), at(6), at(8)};
  return true;
}

}  // namespace

void GetGridSnapOffset(int16_t* dh, int16_t* dv, ObjectId object) {
  // This and the other early returns leave *dh and *dv untouched, so callers must preset them.
  if (!shell::GetUserSettings().ObjectGrid) return;
  Rect reference{};
  switch (GetObjectField(object, ObjectField::Shape)) {
    case ShapeCode::Box:
    case ShapeCode::Ellipse:
    case ShapeCode::RoundedBox:
    case ShapeCode::Wedge:
      GetObjectGeometryRect(object, &reference);
      break;
    case ShapeCode::Polygon:
    case ShapeCode::Polyline: {
      auto outline = static_cast<BlockHandle>(
          GetObjectFieldForEdit(object, ObjectField::OutlinePoints, 1));
      if (!OutlinePolygonBounds(outline, &reference)) return;
      break;
    }
    case ShapeCode::Picture:
      GetShapeRect(object, &reference);
      break;
    default:
      // Connectors and other shapes have no reference corner: no offset.
      return;
  }
  int16_t rounded[2];
  // The offset is signed, and subtracting it puts the corner on the grid. With pitch 40, a left
  // side of 130 rounds to 120 and gives 10; 145 rounds to 160 and gives -15.
  RoundToGrid(rounded, reference.left, reference.top);
  *dh = static_cast<int16_t>(reference.left - rounded[0]);
  *dv = static_cast<int16_t>(reference.top - rounded[1]);
}

void DrawGridDots(win::HDC dc, const win::RECT* pageRect) {
  int32_t p = GridPitch();
  // The upper limit protects the 16-bit cast of the pitch below.
  if (p <= 0 || p > 32767) return;
  // Dots closer together on the device than the threshold would only grey
  // the page over.
  win::POINT pitch[2] = {{0, 0}, {static_cast<int16_t>(p), 0}};
  // Two points are converted and subtracted so that the device origin cancels out. Only the
  // horizontal spacing is tested.
  if (!win::LPtoDP(dc, pitch, 2)) return;
  if (std::abs(pitch[1].x - pitch[0].x) < shell::GetUserSettings().GridMinPelThreshold) return;

  int16_t start[2];
  // Rounding may start just outside the rectangle but skips no dot inside it: with pitch 40, 130
  // starts at 120 and 145 at 160, the next multiple.
  RoundToGrid(start, pageRect->left, pageRect->top);
  const win::COLORREF color = shell::GetGridDotColor();
  for (int32_t v = start[1]; v <= pageRect->bottom; v += p)
    for (int32_t h = start[0]; h <= pageRect->right; h += p)
      win::SetPixel(dc, h, v, color);
}

}  // namespace store
