// Rasterising into a coverage mask and combining it with the target through
// a raster operation. Every primitive draws its shape into a mask of codes
// (fill, pen, pen gap); the mask is then applied pixel by pixel, so each
// pixel is combined exactly once with the DC's binary raster operation.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <vector>

#include "platform/gdi/gdi_internal.h"

namespace win::gdi {

enum MaskCode : uint8_t { kNone = 0, kFill = 1, kPen = 2, kPenGap = 3 };

struct Mask {
  QRect box;        // device pixels the mask covers
  QImage image;     // ARGB32_Premultiplied; the code is in the blue byte
  bool empty() const { return box.isEmpty(); }
  void plot(int x, int y, uint8_t code) {
    if (!box.contains(x, y)) return;
    reinterpret_cast<uint32_t*>(image.scanLine(y - box.top()))[x - box.left()] =
        0xFF000000u | code;
  }
};

// A mask over `bounds` limited to the DC's clip; empty when nothing shows.
Mask MakeMask(Dc* dc, const QRect& bounds);
// A painter on the mask: aliased, translated to device coordinates.
void BeginMaskPainter(QPainter* p, Mask* m);
QColor CodeColor(uint8_t code);

// The dash pattern of a cosmetic pen: lengths of on and off runs.
struct DashState {
  const uint8_t* pattern = nullptr;  // null: solid
  int count = 0;
  int index = 0;
  int left = 0;
  bool on() const { return (index % 2) == 0; }
  void step();
};
DashState DashFor(int style);

// A one-pixel line without its end point (Bresenham), dashes carried on.
void MaskLine(Mask* m, int x0, int y0, int x1, int y1, DashState* dash);
void MaskPolyline(Mask* m, const std::vector<QPoint>& pts, bool closed, DashState* dash);
// Fills a polygon with pixel-centre sampling.
void MaskFillPolygon(Mask* m, const std::vector<QPoint>& pts, bool winding);
// The outline of a pen of any width along the points.
void MaskStroke(Mask* m, Dc* dc, const GdiObject* pen, const std::vector<QPoint>& pts,
                bool closed);

// Draws straight into the DC's target through its clip and a binary raster
// operation: for shapes whose pixels cannot overlap (lines, rectangle
// interiors and rings), so no mask is needed.
struct Plotter {
  uint32_t* bits = nullptr;
  int stride = 0;  // pixels per row
  QRect box;       // the clip's bounds
  QRegion clip;
  bool rectClip = true;
  int rop = R2_COPYPEN;
  bool ok() const { return bits != nullptr && !box.isEmpty(); }
  bool visible(int x, int y) const {
    return box.contains(x, y) && (rectClip || clip.contains(QPoint(x, y)));
  }
  void put(int x, int y, uint32_t src) {
    if (!visible(x, y)) return;
    uint32_t& d = bits[y * stride + x];
    d = rop == R2_COPYPEN ? src : Rop2(rop, src, d);
  }
};
Plotter MakePlotter(Dc* dc, int rop);
// A cosmetic line without its end point, dashes carried on; gap pixels are
// drawn only when gapOpaque.
void PlotLine(Plotter* p, int x0, int y0, int x1, int y1, DashState* dash, uint32_t pen,
              uint32_t gap, bool gapOpaque);
// Fills a device rectangle with a brush (or a colour when brush is null).
void PlotFill(Plotter* p, Dc* dc, const QRect& r, const GdiObject* brush, uint32_t color);

// Combines the mask into the DC's target: fill pixels take the brush,
// pen pixels the pen colour, gap pixels the background colour.
void ApplyMask(Dc* dc, const Mask& m, int rop2, const GdiObject* brush, uint32_t penPixel,
               uint32_t gapPixel);

// The pen of a DC and whether it draws; its width in device pixels.
const GdiObject* DcPen(Dc* dc);
const GdiObject* DcBrush(Dc* dc);  // null for a hollow brush
int PenWidth(Dc* dc, const GdiObject* pen);

// Ternary raster operation over a device rectangle of the DC: source pixel
// by device position (null source: none), pattern from the DC's brush.
using SourceFn = uint32_t (*)(const void* ctx, int x, int y);
void BlitRect(Dc* dc, const QRect& dest, DWORD rop, SourceFn src, const void* ctx);
bool RopUsesSource(DWORD rop);
bool RopUsesPattern(DWORD rop);

}  // namespace win::gdi
