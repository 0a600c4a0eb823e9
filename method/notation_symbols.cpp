/*
 * Draws the method's own symbols into the current drawing context, on top of what the engine drew.
 * DrawNotationSymbol picks the routine by object kind and then by method code or region id; each
 * routine reads the object's box, computes in fixed-point page coordinates and converts to
 * integers at the GDI call. The outlines use whatever pen and brush are selected at that moment.
 * The filled rectangle of the miniature is the exception: it selects its own and puts the former
 * ones back.
 */
#include "method/notation_symbols.h"

#include <cmath>

#include "engine/drawing_resources.h"
#include "engine/text_drawing.h"
#include "method/method_codes.h"
#include "method/method_utilities.h"
#include "platform/gdi/gdi.h"
#include "shell/drawing_context.h"
#include "store/engine_interface.h"
#include "store/memory_blocks.h"
#include "store/geometry.h"
#include "store/object_table.h"

namespace method {

namespace {

// A quarter of kPoint, so the offsets of 4, 8 and 12 units in the tunnel arcs are one, two and
// three points.
constexpr FixedCoord kUnit = 8192;
constexpr FixedCoord kPoint = 0x8000;
constexpr int32_t kContextVariableCode = 256;
constexpr int16_t kSolidFill = 4;
constexpr int16_t kMiniatureFillColor = 4;

struct Box {
  FixedCoord left, top, right, bottom, cx, cy, width, height;
};

// The edges are the centre plus and minus half the size, and the shift drops an odd unit: a width
// of 7 gives edges 6 apart.
Box BoxOf(ObjectId object) {
  Box b{};
  api::GetObjectCenter(object, &b.cx, &b.cy);
  api::GetObjectSize(object, &b.width, &b.height);
  b.left = b.cx - (b.width >> 1);
  b.right = b.cx + (b.width >> 1);
  b.top = b.cy - (b.height >> 1);
  b.bottom = b.cy + (b.height >> 1);
  return b;
}

int16_t Dev(FixedCoord v) { return store::FixedCoordToInt(v); }

win::HDC Dc() { return shell::GetDrawingContext(); }

void Line(FixedCoord x0, FixedCoord y0, FixedCoord x1, FixedCoord y1) {
  win::MoveTo(Dc(), Dev(x0), Dev(y0));
  win::LineTo(Dc(), Dev(x1), Dev(y1));
}

void EllipseIn(FixedCoord left, FixedCoord top, FixedCoord right, FixedCoord bottom) {
  win::Ellipse(Dc(), Dev(left), Dev(top), Dev(right), Dev(bottom));
}

// GDI draws the arc counterclockwise by default, from the ray through the first point to the ray
// through the second. The points need not lie on the ellipse, and swapping them draws the other
// part of it.
void ArcOf(const Box& b, FixedCoord x0, FixedCoord y0, FixedCoord x1, FixedCoord y1) {
  win::Arc(Dc(), Dev(b.left), Dev(b.top), Dev(b.right), Dev(b.bottom), Dev(x0), Dev(y0), Dev(x1), Dev(y1));
}

void RectangleOf(FixedCoord left, FixedCoord top, FixedCoord right, FixedCoord bottom) {
  win::Rectangle(Dc(), Dev(left), Dev(top), Dev(right), Dev(bottom));
}

void FilledRectangle(FixedCoord left, FixedCoord top, FixedCoord right, FixedCoord bottom, int16_t fill,
                     int16_t color) {
  win::HDC dc = Dc();
  win::HGDIOBJ pen = win::SelectObject(dc, win::GetStockObject(win::NULL_PEN));
  // The null brush is selected to get hold of the former brush, which is put back at the end.
  win::HGDIOBJ brush = win::SelectObject(dc, win::GetStockObject(win::NULL_BRUSH));
  // The cache must not take the fill brush for selected already: the null
  // brush just replaced whatever it selected last.
  engine::ForgetSelectedBrush();
  engine::SelectFillBrush(dc, fill, color);
  RectangleOf(left, top, right, bottom);
  win::SelectObject(dc, pen);
  win::SelectObject(dc, brush);
  // The former brush is selected again behind the cache's back, so the cache must forget the fill
  // brush or a later request for it could be skipped.
  engine::ForgetSelectedBrush();
}

// The box moved up and left by one point, so that the symbol's lines sit
// inside the outline the engine drew.
Box ShiftedBox(ObjectId object) {
  // Just the four edges move below; cx, cy, width and height stay those of the object itself.
  Box b = BoxOf(object);
  b.left -= kPoint;
  b.right -= kPoint;
  b.top -= kPoint;
  b.bottom -= kPoint;
  return b;
}

}  // namespace

// The product is formed in double, so it cannot overflow FixedCoord. The caller must keep b from
// being 0. With v 100, b 400 and k 50 the exact value 12.5 gives 12.
FixedCoord ScaleToMiniature(FixedCoord v, FixedCoord b, FixedCoord k) {
  const double exact = static_cast<double>(k) * static_cast<double>(v) / static_cast<double>(b);
  const double whole = std::trunc(exact);
  return static_cast<FixedCoord>(whole) + (exact - whole > 0.5 ? 1 : 0);
}

void DrawCompleteCategory(ObjectId symbol) {
  const Box b = ShiftedBox(symbol);
  const FixedCoord width = b.width - kPoint;
  const FixedCoord height = b.height - kPoint;
  const FixedCoord q = height >> 2;
  Line(b.left, b.bottom, b.right, b.bottom);
  Line(b.left, b.bottom - q, b.right, b.bottom - q);
  // The circle takes the smaller of the width and the height left above the upper bar. With a
  // height of 40 and a width of 60, q is 10 and the diameter 30.
  const FixedCoord d = width < height - q ? width : height - q;
  const FixedCoord r = d / 2;
  EllipseIn(b.cx - r, b.bottom - q - d, b.cx + r, b.bottom - q);
}

void DrawIncompleteCategory(ObjectId symbol) {
  const Box b = ShiftedBox(symbol);
  Line(b.left, b.bottom, b.right, b.bottom);
  const FixedCoord across = b.right - b.left;
  const FixedCoord down = b.bottom - b.top;
  const FixedCoord r = (down < across ? down : across) / 2;
  // The lower edge is tied to the bar and not to cy + r, so the shape reaches the bar whatever the
  // proportions of the box.
  EllipseIn(b.cx - r, b.cy - r, b.cx + r, b.bottom + 1);
}

// Both arcs are parts of one ellipse filling the region: left and right for kRegionTunnel, top and
// bottom for kRegionTunnelSecond. The order of the end points picks the side, so it must stay as
// it is. A region without an id gets nothing.
void DrawTunnelParentheses(ObjectId region) {
  uint32_t id = 0;
  if (!api::GetRegionId(region, &id)) return;
  const Box b = BoxOf(region);
  const bool printing = engine::IsPrintingText();
  const FixedCoord u = kUnit;
  if (id == kRegionTunnel) {
    if (printing) {
      ArcOf(b, b.left + 12 * u, b.top, b.left + 12 * u, b.bottom);
      ArcOf(b, b.right - 12 * u, b.bottom, b.right - 12 * u, b.top);
    } else {
      ArcOf(b, b.left + 4 * u, b.top + 8 * u, b.left + 12 * u, b.bottom);
      ArcOf(b, b.right - 8 * u, b.bottom - 4 * u, b.right - 12 * u, b.top);
    }
  } else if (id == kRegionTunnelSecond) {
    if (printing) {
      ArcOf(b, b.right - 4 * u, b.top + 12 * u, b.left, b.top + 12 * u);
      ArcOf(b, b.left + 4 * u, b.bottom - 12 * u, b.right, b.bottom - 12 * u);
    } else {
      ArcOf(b, b.right, b.top + 8 * u, b.left, b.top + 12 * u);
      ArcOf(b, b.left, b.bottom - 8 * u, b.right, b.bottom - 12 * u);
    }
  }
}

void DrawContextMiniature(ObjectId page, FixedCoord cx, FixedCoord cy, FixedCoord width, FixedCoord height) {
  const ObjectId parentNode = api::GetPageParentNode(page);
  if (parentNode == 0) return;
  const ObjectId parentPage = api::GetContainer(parentNode);
  FixedCoord px = 0, py = 0, pw = 0, ph = 0;
  api::GetObjectCenter(parentPage, &px, &py);
  api::GetObjectSize(parentPage, &pw, &ph);
  // A page of no size (a damaged file) has nothing to scale by.
  if (pw == 0 || ph == 0) return;
  int32_t count = 0;
  ObjectId* boxes = nullptr;
  ListPageObjectsByKind(parentPage, kCodeActivityBox, &count, &boxes);
  for (int32_t i = 0; i < count; ++i) {
    const Box b = BoxOf(boxes[i]);
    // Positions are measured from the centre of the parent page: on a page 800 wide and a
    // miniature 80 wide, a box 200 to the right lands 20 to the right of cx.
    const FixedCoord x = cx + ScaleToMiniature(b.cx - px, pw, width);
    const FixedCoord y = cy + ScaleToMiniature(b.cy - py, ph, height);
    const FixedCoord halfW = ScaleToMiniature(b.width, pw, width) >> 1;
    const FixedCoord halfH = ScaleToMiniature(b.height, ph, height) >> 1;
    if (boxes[i] == parentNode)
      FilledRectangle(x - halfW, y - halfH, x + halfW, y + halfH, kSolidFill, kMiniatureFillColor);
    // Comes after the fill, which is drawn without a pen and so leaves no border of its own.
    RectangleOf(x - halfW, y - halfH, x + halfW, y + halfH);
  }
  // The earlier returns all come before the list is made, so this is the one place that has to
  // free it.
  if (boxes) store::FreeFarBuffer(boxes);
}

void DrawContextMiniature(ObjectId field) {
  if (Dc() == 0) return;
  const Box b = BoxOf(field);
  DrawContextMiniature(GetObjectPage(field), b.cx, b.cy, b.width, b.height);
}

// The result is 1 whether or not a symbol was drawn.
int16_t DrawNotationSymbol(ObjectId object) {
  switch (api::QueryObjectKind(object)) {
    case store::ObjectKind::Node:
      switch (GetMethodObjectCode(object)) {
        case kCodeCategorySymbol: DrawCompleteCategory(object); break;
        case kCodeCategorySymbolSecond: DrawIncompleteCategory(object); break;
        case kContextVariableCode: DrawContextMiniature(object); break;
        default: break;
      }
      break;
    case store::ObjectKind::Region: {
      uint32_t id = 0;
      // The id is compared only after the call has delivered one.
      if (api::GetRegionId(object, &id) && (id == kRegionTunnel || id == kRegionTunnelSecond))
        DrawTunnelParentheses(object);
      break;
    }
    default: break;
  }
  return 1;
}

}  // namespace method
