// The mask rasteriser and the pixel combiner shared by every drawing call.
#include "platform/gdi/raster.h"

#include <QPainterPath>
#include <QPainterPathStroker>

#include <cstdlib>

namespace win::gdi {
namespace {

// Display-driver dash runs (on, off, ...), in pixels.
const uint8_t kDash[] = {18, 6};
// Each run table has an even number of entries, so after the wrap in step() an even index still
// means "on".
const uint8_t kDot[] = {3, 3};
const uint8_t kDashDot[] = {9, 6, 3, 6};
const uint8_t kDashDotDot[] = {9, 3, 3, 3, 3, 3};

}  // namespace

// Called once per pixel, after on() has been read. With {18, 6} the 18th call moves to index 1 and
// loads 6, so the pattern repeats every 24 pixels.
void DashState::step() {
  if (!pattern) return;
  if (--left <= 0) {
    index = (index + 1) % count;
    left = pattern[index];
  }
}

// Styles without a table return a null pattern, which step() ignores and which leaves on() true.
DashState DashFor(int style) {
  DashState d;
  switch (style) {
    case PS_DASH: d.pattern = kDash; d.count = 2; break;
    case PS_DOT: d.pattern = kDot; d.count = 2; break;
    case PS_DASHDOT: d.pattern = kDashDot; d.count = 4; break;
    case PS_DASHDOTDOT: d.pattern = kDashDotDot; d.count = 6; break;
    default: return d;
  }
  // Without this load the first step() would end the first run after a single pixel.
  d.left = d.pattern[0];
  return d;
}

// Only the clip's bounding rectangle limits the mask here; ApplyMask cuts away the pixels that a
// complex clip hides.
Mask MakeMask(Dc* dc, const QRect& bounds) {
  Mask m;
  QRegion clip = EffectiveClip(dc);
  m.box = bounds & clip.boundingRect();
  if (m.box.isEmpty()) return m;
  m.image = QImage(m.box.size(), QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels; zero is kNone, so untouched pixels are skipped when the
  // mask is applied.
  m.image.fill(0u);
  return m;
}

// Full alpha keeps the blue byte unchanged in the premultiplied format, giving the same value that
// Mask::plot writes.
QColor CodeColor(uint8_t code) { return QColor(0, 0, code, 255); }

void BeginMaskPainter(QPainter* p, Mask* m) {
  p->begin(&m->image);
  // Smoothed edges would corrupt the codes: kPen (2) at half coverage would read back as kFill
  // (1).
  p->setRenderHint(QPainter::Antialiasing, false);
  p->setCompositionMode(QPainter::CompositionMode_Source);
  p->translate(-m->box.left(), -m->box.top());
}

namespace {
// Advances a dash pattern by `steps` pixels.
void SkipDash(DashState* dash, int64_t steps) {
  if (!dash || !dash->pattern || steps <= 0) return;
  int period = 0;
  for (int i = 0; i < dash->count; ++i) period += dash->pattern[i];
  // Whole periods leave the state as it was, so only the rest is stepped: 1000 pixels of a
  // 24-pixel pattern take 16 steps.
  for (int64_t i = steps % period; i > 0; --i) dash->step();
}

// Bresenham without the end point, feeding each pixel to `plot`; only the
// steps whose major coordinate lies in [lo, hi] are walked (the others are
// skipped arithmetically, dashes included), so a line far longer than the
// device costs no more than one across it.
template <typename F>
void Bresenham(int x0, int y0, int x1, int y1, DashState* dash, F plot,
               int64_t loX = INT32_MIN, int64_t hiX = INT32_MAX, int64_t loY = INT32_MIN,
               int64_t hiY = INT32_MAX) {
  // Widened to 64 bits first, since the distance between two int coordinates can overflow an int.
  int64_t dx = std::abs(int64_t(x1) - x0), dy = std::abs(int64_t(y1) - y0);
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  bool xMajor = dx >= dy;
  int64_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  int smaj = xMajor ? sx : sy, smin = xMajor ? sy : sx;
  int64_t p0 = xMajor ? x0 : y0, q0 = xMajor ? y0 : x0;
  int64_t lo = xMajor ? loX : loY, hi = xMajor ? hiX : hiY;
  // This makes a line and its reverse agree: (0,0) to (2,1) and (2,1) to (0,0) both pass through
  // (1,1).
  bool tie = smaj > 0;  // on an exact tie the minor step is taken going forward
  // Steps run from 0 to n - 1, which leaves out the end point. A line of zero length has no steps
  // and draws nothing.
  int64_t n = major;
  // Steps k with lo <= p0 + smaj * k <= hi.
  int64_t kFrom = 0, kTo = n - 1;
  if (smaj > 0) {
    kFrom = std::max<int64_t>(kFrom, lo - p0);
    kTo = std::min<int64_t>(kTo, hi - p0);
  } else {
    // Going backwards the bounds swap roles: from p0 = 10 with lo = 2 and hi = 7, steps 3 to 8 are
    // visible.
    kFrom = std::max<int64_t>(kFrom, p0 - hi);
    kTo = std::min<int64_t>(kTo, p0 - lo);
  }
  // A line wholly out of range still uses up its dashes, so that the next segment continues the
  // pattern in phase.
  if (kFrom > kTo) {
    SkipDash(dash, n);
    return;
  }
  // The minor steps taken before step k: the decision value before step i
  // is A_i - 2 * major * m_i with A_i = 2 * minor * (i + 1) - major.
  auto minorSteps = [&](int64_t k) -> int64_t {
    // Counts in closed form what the loop would have done. For dx = 5, dy = 2 going forward, k = 3
    // gives A = 7 and den = 10, hence one minor step. On an exact tie (A = 0) the forward formula
    // gives 1 and the backward one 0, matching the loop's test.
    if (k == 0) return 0;
    int64_t A = 2 * minor * k - major;
    int64_t den = 2 * major;
    // Division truncates towards zero, so a small negative A would otherwise count as one step in
    // the forward formula.
    if (A < 0) return 0;
    return tie ? A / den + 1 : (A + den - 1) / den;
  };
  SkipDash(dash, kFrom);
  int64_t m = minorSteps(kFrom);
  // The error the loop would have reached at kFrom; in the 5 by 2 example at step 3 it is 16 - 5 -
  // 10 = 1.
  int64_t err = 2 * minor * (kFrom + 1) - major - 2 * major * m;
  int64_t p = p0 + smaj * kFrom, q = q0 + smin * m;
  // Only the major coordinate is bounded here. The minor one may still lie outside, so plot has to
  // test each pixel itself.
  for (int64_t k = kFrom; k <= kTo; ++k) {
    bool on = !dash || !dash->pattern || dash->on();
    if (xMajor) plot(static_cast<int>(p), static_cast<int>(q), on);
    else plot(static_cast<int>(q), static_cast<int>(p), on);
    if (dash) dash->step();
    // One minor step per pixel is enough because minor never exceeds major.
    if (err > 0 || (err == 0 && tie)) {
      q += smin;
      err -= 2 * major;
    }
    err += 2 * minor;
    p += smaj;
  }
  // Together with the skip before the loop and the steps in it, this advances the dash by exactly
  // n pixels.
  SkipDash(dash, n - 1 - kTo);
}
}  // namespace

// Without a target the default Plotter is returned, and its ok() is false. The clip and pixel
// address are taken once, so a Plotter must not outlive a change of the DC's clip or target image.
Plotter MakePlotter(Dc* dc, int rop) {
  Plotter p;
  QImage* img = Target(dc);
  if (!img || img->isNull()) return p;
  p.clip = EffectiveClip(dc);
  p.box = p.clip.boundingRect();
  // A clip of at most one rectangle equals its bounds, so visible() can do without the slower
  // region test.
  p.rectClip = p.clip.rectCount() <= 1;
  p.bits = reinterpret_cast<uint32_t*>(img->bits());
  p.stride = static_cast<int>(img->bytesPerLine() / 4);
  p.rop = rop;
  return p;
}

void PlotLine(Plotter* p, int x0, int y0, int x1, int y1, DashState* dash, uint32_t pen,
              uint32_t gap, bool gapOpaque) {
  if (!p->ok()) return;
  // QRect's right() and bottom() are the last pixels inside, which fits the inclusive limits of
  // Bresenham.
  Bresenham(
      x0, y0, x1, y1, dash,
      [&](int x, int y, bool on) {
        if (on) p->put(x, y, pen);
        else if (gapOpaque) p->put(x, y, gap);
      },
      p->box.left(), p->box.right(), p->box.top(), p->box.bottom());
}

void PlotFill(Plotter* p, Dc* dc, const QRect& r, const GdiObject* brush, uint32_t color) {
  if (!p->ok() || r.isEmpty()) return;
  QRegion area = p->clip & r;
  // The rectangles of a QRegion do not overlap, so operations such as XOR hit each pixel once.
  for (const QRect& c : area) {
    for (int y = c.top(); y <= c.bottom(); ++y) {
      uint32_t* row = p->bits + y * p->stride;
      for (int x = c.left(); x <= c.right(); ++x) {
        uint32_t src = color;
        if (brush && !BrushPixel(dc, brush, x, y, &src)) continue;
        row[x] = p->rop == R2_COPYPEN ? src : Rop2(p->rop, src, row[x]);
      }
    }
  }
}

void MaskLine(Mask* m, int x0, int y0, int x1, int y1, DashState* dash) {
  Bresenham(
      x0, y0, x1, y1, dash, [&](int x, int y, bool on) { m->plot(x, y, on ? kPen : kPenGap); },
      m->box.left(), m->box.right(), m->box.top(), m->box.bottom());
}

// Each segment omits its end point and the next one draws it as its start, so joints are plotted
// once. An open polyline therefore leaves its last point undrawn.
void MaskPolyline(Mask* m, const std::vector<QPoint>& pts, bool closed, DashState* dash) {
  for (size_t i = 1; i < pts.size(); ++i)
    MaskLine(m, pts[i - 1].x(), pts[i - 1].y(), pts[i].x(), pts[i].y(), dash);
  if (closed && pts.size() > 1)
    MaskLine(m, pts.back().x(), pts.back().y(), pts.front().x(), pts.front().y(), dash);
}

void MaskFillPolygon(Mask* m, const std::vector<QPoint>& pts, bool winding) {
  if (pts.size() < 3 || m->empty()) return;
  QPolygon poly;
  poly.reserve(static_cast<int>(pts.size()));
  for (const QPoint& p : pts) poly << p;
  QPainter p;
  BeginMaskPainter(&p, m);
  // QPainter's default black pen would write a blue byte of 0, that is kNone, along the polygon's
  // edge.
  p.setPen(Qt::NoPen);
  p.setBrush(CodeColor(kFill));
  p.drawPolygon(poly, winding ? Qt::WindingFill : Qt::OddEvenFill);
  p.end();
}

const GdiObject* DcPen(Dc* dc) {
  const GdiObject* pen = ObjectOf(dc->st.pen, ObjKind::Pen);
  if (!pen || pen->pen.lopnStyle == PS_NULL) return nullptr;
  return pen;
}

const GdiObject* DcBrush(Dc* dc) {
  const GdiObject* b = ObjectOf(dc->st.brush, ObjKind::Brush);
  if (!b || b->brush.lbStyle == BS_NULL) return nullptr;
  return b;
}

int PenWidth(Dc* dc, const GdiObject* pen) {
  // Widths of 0 and 1 bypass the mapping and stay one pixel at any scale.
  if (!pen || pen->pen.lopnWidth.x <= 1) return 1;
  int w = std::abs(MapDX(dc, pen->pen.lopnWidth.x));
  return w < 1 ? 1 : w;
}

void MaskStroke(Mask* m, Dc* dc, const GdiObject* pen, const std::vector<QPoint>& pts,
                bool closed) {
  if (!pen || pts.empty() || m->empty()) return;
  int w = PenWidth(dc, pen);
  if (w <= 1) {
    // Styled lines are drawn only one pixel wide; wider pens draw solid.
    DashState dash = DashFor(static_cast<int>(pen->pen.lopnStyle));
    MaskPolyline(m, pts, closed, &dash);
    return;
  }
  QPainterPath path;
  // Pixel centres lie at half coordinates: a 3-wide stroke around 10.5 covers 9 to 12, the pixels
  // 9, 10 and 11.
  path.moveTo(QPointF(pts[0]) + QPointF(0.5, 0.5));
  for (size_t i = 1; i < pts.size(); ++i) path.lineTo(QPointF(pts[i]) + QPointF(0.5, 0.5));
  // Closing the path gives the first point a round join instead of two separate caps.
  if (closed) path.closeSubpath();
  QPainterPathStroker stroker;
  stroker.setWidth(w);
  stroker.setCapStyle(Qt::RoundCap);
  stroker.setJoinStyle(Qt::RoundJoin);
  // The stroke is filled by the winding rule; simplifying it first is slow
  // for long self-crossing outlines.
  QPainterPath outline = stroker.createStroke(path);
  outline.setFillRule(Qt::WindingFill);
  QPainter p;
  BeginMaskPainter(&p, m);
  p.setPen(Qt::NoPen);
  p.setBrush(CodeColor(kPen));
  p.drawPath(outline);
  p.end();
}

void ApplyMask(Dc* dc, const Mask& m, int rop2, const GdiObject* brush, uint32_t penPixel,
               uint32_t gapPixel) {
  if (m.empty()) return;
  QImage* img = Target(dc);
  if (!img) return;
  // Intersecting with the mask's box keeps the mask index below within the image.
  QRegion clip = EffectiveClip(dc) & m.box;
  bool gapOpaque = dc->st.bkMode == OPAQUE;
  for (const QRect& r : clip) {
    for (int y = r.top(); y <= r.bottom(); ++y) {
      const uint32_t* mrow =
          reinterpret_cast<const uint32_t*>(m.image.constScanLine(y - m.box.top()));
      uint32_t* drow = reinterpret_cast<uint32_t*>(img->scanLine(y));
      for (int x = r.left(); x <= r.right(); ++x) {
        uint8_t code = static_cast<uint8_t>(mrow[x - m.box.left()] & 0xFF);
        if (code == kNone) continue;
        uint32_t src;
        if (code == kFill) {
          // Fill pixels stay untouched without a brush, or where BrushPixel returns false.
          if (!brush || !BrushPixel(dc, brush, x, y, &src)) continue;
        } else if (code == kPen) {
          src = penPixel;
        } else {
          if (!gapOpaque) continue;
          src = gapPixel;
        }
        uint32_t& d = drow[x];
        d = rop2 == R2_COPYPEN ? src : Rop2(rop2, src, d);
      }
    }
  }
}

// The operation's byte is a truth table indexed by pattern * 4 + source * 2 + destination. The
// source matters if the entries with its bit set differ from those without: 0xCC (SRCCOPY)
// compares 0x33 with 0, 0xF0 (PATCOPY) 0x30 with 0x30.
bool RopUsesSource(DWORD rop) {
  unsigned t = (rop >> 16) & 0xFF;
  return ((t >> 2) & 0x33) != (t & 0x33);
}
// The same test on the pattern bit compares the upper half of the table with the lower: 0xF0
// differs, 0xCC does not.
bool RopUsesPattern(DWORD rop) {
  unsigned t = (rop >> 16) & 0xFF;
  return ((t >> 4) & 0x0F) != (t & 0x0F);
}

void BlitRect(Dc* dc, const QRect& dest, DWORD rop, SourceFn src, const void* ctx) {
  QImage* img = Target(dc);
  if (!img || dest.isEmpty()) return;
  QRegion clip = EffectiveClip(dc) & dest;
  const GdiObject* brush = RopUsesPattern(rop) ? DcBrush(dc) : nullptr;
  // Kept apart from brush, because a null brush can mean either an unused pattern or a hollow
  // brush that must draw nothing.
  bool usesPat = RopUsesPattern(rop);
  for (const QRect& r : clip) {
    for (int y = r.top(); y <= r.bottom(); ++y) {
      uint32_t* drow = reinterpret_cast<uint32_t*>(img->scanLine(y));
      for (int x = r.left(); x <= r.right(); ++x) {
        uint32_t p = 0xFF000000u;
        if (usesPat) {
          // A hollow brush or a transparent hatch gap leaves the pixel.
          if (!brush || !BrushPixel(dc, brush, x, y, &p)) continue;
        }
        // With no source callback the source counts as opaque black.
        uint32_t s = src ? src(ctx, x, y) : 0xFF000000u;
        uint32_t& d = drow[x];
        if (rop == SRCCOPY) d = s | 0xFF000000u;
        else if (rop == PATCOPY) d = p;
        else d = Rop3(rop, p, s, d);
      }
    }
  }
}

}  // namespace win::gdi
