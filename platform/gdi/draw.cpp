// Lines, shapes, pixels and rectangle fills.
#include <QPainterPath>

#include <cmath>

#include "platform/gdi/raster.h"

namespace win {

using namespace gdi;

namespace {

// Keeps the low 16 bits, since metafile parameters and the current position are held as 16-bit
// values; 70000 becomes 4464.
int16_t C16(int v) { return static_cast<int16_t>(v); }

QPoint Dev(Dc* d, int x, int y) { return QPoint(MapX(d, x), MapY(d, y)); }

// The QRect made from two corner points includes both of them. Points (2,3) and (5,9) with grow 2
// give corners (0,1) and (7,11), a box 8 wide and 11 high. An empty list gives a null rectangle,
// which drops out when it is united with another box.
QRect Bounds(const std::vector<QPoint>& pts, int grow) {
  if (pts.empty()) return QRect();
  int l = pts[0].x(), r = l, t = pts[0].y(), b = t;
  for (const QPoint& p : pts) {
    l = std::min(l, p.x());
    r = std::max(r, p.x());
    t = std::min(t, p.y());
    b = std::max(b, p.y());
  }
  return QRect(QPoint(l - grow, t - grow), QPoint(r + grow, b + grow));
}

// With no pen the result is opaque black, a filler for the ApplyMask argument: callers without a
// pen stroke nothing into the mask.
uint32_t PenPixel(Dc* d, const GdiObject* pen) {
  return pen ? DevicePixel(d, pen->pen.lopnColor) : 0xFF000000u;
}

// Draws a shape: its interior (when fill has points) with the brush, then
// its outline with the pen, in one combine so no pixel is hit twice.
void DrawShape(Dc* d, const std::vector<QPoint>& fill, bool winding,
               const std::vector<QPoint>& outline, bool closed, bool useBrush) {
  const GdiObject* pen = DcPen(d);
  const GdiObject* brush = useBrush ? DcBrush(d) : nullptr;
  if (!pen && !brush) return;
  // Past the return above, a missing brush means there is a pen, so PenWidth and the pen style can
  // be read here without another null check.
  if (!brush && PenWidth(d, pen) <= 1) {
    // An outline alone goes straight to the target, segment by segment.
    Plotter p = MakePlotter(d, d->st.rop2);
    if (!p.ok() || outline.empty()) return;
    // One DashState is passed by address to all the segments, so what PlotLine keeps in it carries
    // on around the corners instead of starting afresh on each side.
    DashState dash = DashFor(static_cast<int>(pen->pen.lopnStyle));
    uint32_t px = PenPixel(d, pen), gap = DevicePixel(d, d->st.bkColor);
    bool opaque = d->st.bkMode == OPAQUE;
    // A list of n points gives n - 1 segments, so a single point draws nothing. The closing
    // segment back to the start is added separately for closed shapes.
    for (size_t i = 1; i < outline.size(); ++i)
      PlotLine(&p, outline[i - 1].x(), outline[i - 1].y(), outline[i].x(), outline[i].y(), &dash, px, gap, opaque);
    if (closed && outline.size() > 1)
      PlotLine(&p, outline.back().x(), outline.back().y(), outline.front().x(), outline.front().y(), &dash, px, gap, opaque);
    return;
  }
  // The mask must hold the stroke that spills outside the points: half the pen width plus two
  // spare pixels, so a width of 5 grows the box by 4.
  int grow = pen ? PenWidth(d, pen) / 2 + 2 : 1;
  QRect box = Bounds(fill.empty() ? outline : fill, grow) | Bounds(outline, grow);
  Mask m = MakeMask(d, box);
  if (m.empty()) return;
  // The fill goes into the mask first, so that the stroke's codes land on top where the two
  // overlap. ApplyMask then uses the raster operation on the finished mask.
  if (brush) MaskFillPolygon(&m, fill, winding);
  if (pen) MaskStroke(&m, d, pen, outline, closed);
  ApplyMask(d, m, d->st.rop2, brush, PenPixel(d, pen), DevicePixel(d, d->st.bkColor));
}

// Corners can arrive swapped from the caller or through a mapping that flips an axis. The size
// tests and the r - 1 edges used after this call rely on the smaller value coming first.
void Normalise(int* a, int* b) {
  if (*a > *b) std::swap(*a, *b);
}

// Points of an elliptic arc inside the box [l, r) x [t, b), parameter
// angles from a0 to a1 (radians, counter-clockwise on the screen).
void ArcPoints(double l, double t, double r, double b, double a0, double a1,
               std::vector<QPoint>* out) {
  // The last pixel inside the box is r - 1, hence the extra 1 in centre and radius. For l = 0 and
  // r = 10 both are 4.5, so the curve spans columns 0 to 9.
  double cx = (l + r - 1) / 2.0, cy = (t + b - 1) / 2.0;
  double rx = (r - l - 1) / 2.0, ry = (b - t - 1) / 2.0;
  double span = a1 - a0;
  // Angle times the larger radius approximates the arc length, and halving it gives about one
  // point per two pixels. A full circle of radius 50 takes ceil(157.08) = 158 steps. The clamp
  // keeps tiny arcs at four steps and bounds the work for huge ones.
  int n = static_cast<int>(std::ceil(std::abs(span) * std::max(rx, ry) / 2.0));
  n = std::clamp(n, 4, 2000);
  // The loop runs through i = n, so the end angle itself is sampled and adjoining arcs meet.
  for (int i = 0; i <= n; ++i) {
    double a = a0 + span * i / n;
    // The sine is subtracted because device y grows downwards while the angles run
    // counter-clockwise.
    QPoint p(static_cast<int>(std::lround(cx + rx * std::cos(a))),
             static_cast<int>(std::lround(cy - ry * std::sin(a))));
    // Neighbouring samples can round to the same pixel. The test also looks at points left in the
    // list by an earlier call, so corners joined by RoundRect do not repeat a shared point.
    if (out->empty() || out->back() != p) out->push_back(p);
  }
}

// The parameter angle of the radial from the box's centre through (x, y).
double RadialAngle(double l, double t, double r, double b, double x, double y) {
  // The centre must be worked out as in ArcPoints, or the angles would not fit the curve they
  // select.
  double cx = (l + r - 1) / 2.0, cy = (t + b - 1) / 2.0;
  // The lower bound of 0.5 keeps the divisions below from dividing by zero in a very thin box.
  double rx = std::max((r - l - 1) / 2.0, 0.5), ry = std::max((b - t - 1) / 2.0, 0.5);
  // A point on the centre has no direction, so it counts as pointing right.
  if (x == cx && y == cy) return 0;
  // Dividing by the radii turns the ellipse into a unit circle, which yields the parameter angle
  // ArcPoints expects and not the geometric one. With radii 10 and 5, a point 10 right and 5 above
  // the centre gives atan2(1, 1), a quarter of pi.
  return std::atan2(-(y - cy) / ry, (x - cx) / rx);
}

// Arc is an open outline without a brush. Pie closes through the centre, and Chord closes straight
// from the arc's end to its start.
enum class ArcKind { Arc, Pie, Chord };

BOOL ArcShape(HDC dc, ArcKind kind, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  Dc* d = DcOf(dc);
  if (!d) return FALSE;
  if (IsMeta(dc)) {
    WORD fn = kind == ArcKind::Arc ? META_ARC : kind == ArcKind::Pie ? META_PIE : META_CHORD;
    // Parameters are recorded last argument first, as metafile records expect; the other
    // MetaRecord calls here follow the same order.
    MetaRecord(dc, fn, {C16(ye), C16(xe), C16(ys), C16(xs), C16(b), C16(r), C16(t), C16(l)});
    return TRUE;
  }
  // A DC with nothing to draw on still reports success.
  if (!Target(d)) return TRUE;
  QPoint p0 = Dev(d, l, t), p1 = Dev(d, r, b), s = Dev(d, xs, ys), e = Dev(d, xe, ye);
  int L = p0.x(), T = p0.y(), R = p1.x(), B = p1.y();
  Normalise(&L, &R);
  Normalise(&T, &B);
  if (R - L < 2 || B - T < 2) return TRUE;
  double a0 = RadialAngle(L, T, R, B, s.x(), s.y());
  // atan2 returns angles from -pi to pi, so the end may lie before the start. Adding full turns
  // makes the sweep positive: start pi/2 and end 0 become pi/2 to 2 pi, three quarters of a turn.
  // Equal radials give the whole ellipse.
  double a1 = RadialAngle(L, T, R, B, e.x(), e.y());
  while (a1 <= a0) a1 += 2 * M_PI;
  std::vector<QPoint> arc;
  ArcPoints(L, T, R, B, a0, a1, &arc);
  if (kind == ArcKind::Arc) {
    DrawShape(d, {}, false, arc, false, false);
    return TRUE;
  }
  std::vector<QPoint> shape = arc;
  if (kind == ArcKind::Pie) {
    // The centre goes after the last arc point, so the closing segment from it back to the first
    // point forms the second straight side.
    shape.push_back(QPoint((L + R - 1) / 2, (T + B - 1) / 2));
  }
  DrawShape(d, shape, false, shape, true, true);
  return TRUE;
}

}  // namespace

BOOL LineTo(HDC dc, int x, int y) {
  Dc* d = DcOf(dc);
  if (!d) return FALSE;
  if (IsMeta(dc)) {
    MetaRecord(dc, META_LINETO, {C16(y), C16(x)});
    // A metafile DC also tracks the position, although nothing is drawn.
    d->st.posX = C16(x);
    d->st.posY = C16(y);
    return TRUE;
  }
  // The start point must be read before the position is overwritten below. The position then moves
  // even when there is no target.
  std::vector<QPoint> pts = {Dev(d, d->st.posX, d->st.posY), Dev(d, x, y)};
  d->st.posX = C16(x);
  d->st.posY = C16(y);
  if (Target(d)) DrawShape(d, {}, false, pts, false, false);
  return TRUE;
}

namespace {

// A point list as a metafile record: the count, then each x and y.
void RecordPointList(HDC dc, uint16_t function, const POINT* points, int count) {
  // Unlike the fixed parameters given to MetaRecord, the points are stored in their natural order,
  // each x before its y.
  std::vector<uint16_t> w = {static_cast<uint16_t>(count)};
  for (int i = 0; i < count; ++i) {
    w.push_back(static_cast<uint16_t>(points[i].x));
    w.push_back(static_cast<uint16_t>(points[i].y));
  }
  MetaRecordWords(dc, function, w);
}

// The count must not be negative, as the cast for reserve would turn it into a huge size. Callers
// have already checked for at least two points.
std::vector<QPoint> DevicePoints(Dc* d, const POINT* points, int count) {
  std::vector<QPoint> pts;
  pts.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) pts.push_back(Dev(d, points[i].x, points[i].y));
  return pts;
}

}  // namespace

BOOL Polyline(HDC dc, const POINT* points, int count) {
  Dc* d = DcOf(dc);
  if (!d || !points || count < 2) return FALSE;
  if (IsMeta(dc)) {
    RecordPointList(dc, META_POLYLINE, points, count);
    return TRUE;
  }
  if (!Target(d)) return TRUE;
  DrawShape(d, {}, false, DevicePoints(d, points, count), false, false);
  return TRUE;
}

BOOL Polygon(HDC dc, const POINT* points, int count) {
  Dc* d = DcOf(dc);
  if (!d || !points || count < 2) return FALSE;
  if (IsMeta(dc)) {
    RecordPointList(dc, META_POLYGON, points, count);
    return TRUE;
  }
  if (!Target(d)) return TRUE;
  std::vector<QPoint> pts = DevicePoints(d, points, count);
  // The same points serve as interior and outline. The polygon fill mode matters where the outline
  // crosses itself: winding also fills regions that the alternate mode leaves open.
  DrawShape(d, pts, d->st.polyFill == WINDING, pts, true, true);
  return TRUE;
}

// The points of the polygons lie one after another in a single array, and counts tells how many
// belong to each polygon.
BOOL PolyPolygon(HDC dc, const POINT* points, const int16_t* counts, int polygons) {
  Dc* d = DcOf(dc);
  if (!d || !points || !counts || polygons < 1) return FALSE;
  int total = 0;
  for (int i = 0; i < polygons; ++i) {
    // The counts are checked in full before anything is recorded or drawn, so a bad one leaves no
    // partial result.
    if (counts[i] < 2) return FALSE;
    total += counts[i];
  }
  if (IsMeta(dc)) {
    // The record holds the number of polygons, then the counts, then the points. Counts of 3 and 4
    // take 1 + 2 + 14 = 17 words.
    std::vector<uint16_t> w = {static_cast<uint16_t>(polygons)};
    for (int i = 0; i < polygons; ++i) w.push_back(static_cast<uint16_t>(counts[i]));
    for (int i = 0; i < total; ++i) {
      w.push_back(static_cast<uint16_t>(points[i].x));
      w.push_back(static_cast<uint16_t>(points[i].y));
    }
    MetaRecordWords(dc, META_POLYPOLYGON, w);
    return TRUE;
  }
  QImage* img = Target(d);
  if (!img) return TRUE;
  const GdiObject* pen = DcPen(d);
  const GdiObject* brush = DcBrush(d);
  std::vector<QPoint> all;
  for (int i = 0; i < total; ++i) all.push_back(Dev(d, points[i].x, points[i].y));
  int grow = pen ? PenWidth(d, pen) / 2 + 2 : 1;
  // One mask covers all the polygons, so overlapping outlines are combined with the target in a
  // single pass.
  Mask m = MakeMask(d, Bounds(all, grow));
  if (m.empty()) return TRUE;
  if (brush) {
    // The polygons fill together, so holes come out by the fill mode.
    QPainterPath path;
    path.setFillRule(d->st.polyFill == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    // Index of the current polygon's first point in the shared list; with counts of 3 and 4 the
    // second polygon starts at 3.
    size_t at = 0;
    for (int i = 0; i < polygons; ++i) {
      QPolygon poly;
      for (int k = 0; k < counts[i]; ++k) poly << all[at + static_cast<size_t>(k)];
      path.addPolygon(poly);
      path.closeSubpath();
      at += static_cast<size_t>(counts[i]);
    }
    QPainter p;
    BeginMaskPainter(&p, &m);
    // The painter must not add an outline of its own; MaskStroke does that below with the pen's
    // code.
    p.setPen(Qt::NoPen);
    p.setBrush(CodeColor(kFill));
    p.drawPath(path);
    // Painting is finished here, before MaskStroke and ApplyMask use the same mask.
    p.end();
  }
  if (pen) {
    size_t at = 0;
    // Each polygon is stroked as its own closed ring, so no line connects one polygon to the next.
    for (int i = 0; i < polygons; ++i) {
      std::vector<QPoint> one(all.begin() + static_cast<long>(at),
                              all.begin() + static_cast<long>(at + static_cast<size_t>(counts[i])));
      MaskStroke(&m, d, pen, one, true);
      at += static_cast<size_t>(counts[i]);
    }
  }
  ApplyMask(d, m, d->st.rop2, brush, PenPixel(d, pen), DevicePixel(d, d->st.bkColor));
  return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  Dc* d = DcOf(dc);
  if (!d) return FALSE;
  if (IsMeta(dc)) {
    MetaRecord(dc, META_RECTANGLE, {C16(bottom), C16(right), C16(top), C16(left)});
    return TRUE;
  }
  if (!Target(d)) return TRUE;
  QPoint a = Dev(d, left, top), b = Dev(d, right, bottom);
  int l = a.x(), t = a.y(), r = b.x(), bt = b.y();
  Normalise(&l, &r);
  Normalise(&t, &bt);
  // The right and bottom edges are exclusive, so a difference of 1 is a single pixel and 0 is
  // nothing to draw.
  if (r - l < 1 || bt - t < 1) return TRUE;
  const GdiObject* pen = DcPen(d);
  const GdiObject* brush = DcBrush(d);
  if (!pen && !brush) return TRUE;
  // A missing pen counts as width 0, so a rectangle with just a brush also takes the direct path.
  int w = pen ? PenWidth(d, pen) : 0;
  if (w <= 1) {
    // Interior and one-pixel ring never overlap: both go straight to the
    // target.
    Plotter p = MakePlotter(d, d->st.rop2);
    if (!p.ok()) return TRUE;
    if (brush) {
      // For l = 0 and r = 10 the ring takes columns 0 and 9 and the interior 1 to 8. Without a pen
      // the fill covers 0 to 8, leaving out the last column and row.
      QRect in = pen ? QRect(QPoint(l + 1, t + 1), QPoint(r - 2, bt - 2))
                     : QRect(QPoint(l, t), QPoint(r - 2, bt - 2));
      PlotFill(&p, d, in, brush, 0);
    }
    if (pen) {
      uint32_t px = PenPixel(d, pen), gap = DevicePixel(d, d->st.bkColor);
      bool opaque = d->st.bkMode == OPAQUE;
      // At one pixel wide or high, opposite sides of the ring fall on the same pixels. A raster
      // operation such as XOR would undo itself there, so the strip is filled once with the pen's
      // pixel.
      if (r - l == 1 || bt - t == 1) {
        PlotFill(&p, d, QRect(QPoint(l, t), QPoint(r - 1, bt - 1)), nullptr, px);
      } else {
        DashState dash = DashFor(static_cast<int>(pen->pen.lopnStyle));
        // The sides run clockwise from the top left, each starting where the last one ended, so
        // the shared dash state follows the ring without a jump.
        PlotLine(&p, l, t, r - 1, t, &dash, px, gap, opaque);
        PlotLine(&p, r - 1, t, r - 1, bt - 1, &dash, px, gap, opaque);
        PlotLine(&p, r - 1, bt - 1, l, bt - 1, &dash, px, gap, opaque);
        PlotLine(&p, l, bt - 1, l, t, &dash, px, gap, opaque);
      }
    }
    return TRUE;
  }
  if (pen && pen->pen.lopnStyle == PS_INSIDEFRAME && w > 1) {
    // The outline stays inside the rectangle.
    l += w / 2;
    // The near edges move in by w / 2 and the far ones by (w - 1) / 2: a width of 5 takes 2 and 2,
    // a width of 4 takes 2 and 1.
    t += w / 2;
    r -= (w - 1) / 2;
    bt -= (w - 1) / 2;
  }
  // The stroke is centred on the ring, so a margin of the full pen width on each side leaves ample
  // room for it.
  Mask m = MakeMask(d, QRect(QPoint(l - w, t - w), QPoint(r + w, bt + w)));
  if (m.empty()) return TRUE;
  if (brush) {
    // Without a pen the rectangle is one pixel smaller at the right and
    // bottom, as the pen's pixels would have been there.
    QRect in = pen ? QRect(QPoint(l + 1, t + 1), QPoint(r - 2, bt - 2))
                   : QRect(QPoint(l, t), QPoint(r - 2, bt - 2));
    QPainter p;
    BeginMaskPainter(&p, &m);
    p.fillRect(in, CodeColor(kFill));
    p.end();
  }
  if (pen) {
    std::vector<QPoint> ring = {{l, t}, {r - 1, t}, {r - 1, bt - 1}, {l, bt - 1}};
    if (r - l == 1 || bt - t == 1) {
      QPainter p;
      BeginMaskPainter(&p, &m);
      p.fillRect(QRect(QPoint(l, t), QPoint(r - 1, bt - 1)), CodeColor(kPen));
      p.end();
    } else {
      MaskStroke(&m, d, pen, ring, true);
    }
  }
  ApplyMask(d, m, d->st.rop2, brush, PenPixel(d, pen), DevicePixel(d, d->st.bkColor));
  return TRUE;
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height) {
  Dc* d = DcOf(dc);
  if (!d) return FALSE;
  if (IsMeta(dc)) {
    MetaRecord(dc, META_ROUNDRECT,
               {C16(height), C16(width), C16(bottom), C16(right), C16(top), C16(left)});
    return TRUE;
  }
  if (!Target(d)) return TRUE;
  QPoint a = Dev(d, left, top), b = Dev(d, right, bottom);
  int l = a.x(), t = a.y(), r = b.x(), bt = b.y();
  Normalise(&l, &r);
  Normalise(&t, &bt);
  // A flipped axis can make the mapped size negative, hence the absolute value. The limit stops
  // corners from overlapping: a corner width of 50 in a box 30 wide becomes 30, and the left and
  // right curves meet.
  int ew = std::min(std::abs(MapDX(d, width)), r - l);
  int eh = std::min(std::abs(MapDY(d, height)), bt - t);
  // Rectangle does its own mapping, so it gets the original logical coordinates and not the device
  // ones worked out here.
  if (ew < 2 || eh < 2) return Rectangle(dc, left, top, right, bottom);
  std::vector<QPoint> pts;
  // Corners counter-clockwise from the top right.
  ArcPoints(r - ew, t, r, t + eh, 0, M_PI / 2, &pts);
  // Each call passes the box of a whole corner ellipse but traces a quarter of it. The straight
  // sides need no points of their own: they are the segments from the end of one corner to the
  // start of the next, with the closing segment making the right side.
  ArcPoints(l, t, l + ew, t + eh, M_PI / 2, M_PI, &pts);
  ArcPoints(l, bt - eh, l + ew, bt, M_PI, 1.5 * M_PI, &pts);
  ArcPoints(r - ew, bt - eh, r, bt, 1.5 * M_PI, 2 * M_PI, &pts);
  DrawShape(d, pts, false, pts, true, true);
  return TRUE;
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
  Dc* d = DcOf(dc);
  if (!d) return FALSE;
  if (IsMeta(dc)) {
    MetaRecord(dc, META_ELLIPSE, {C16(bottom), C16(right), C16(top), C16(left)});
    return TRUE;
  }
  if (!Target(d)) return TRUE;
  QPoint a = Dev(d, left, top), b = Dev(d, right, bottom);
  int l = a.x(), t = a.y(), r = b.x(), bt = b.y();
  Normalise(&l, &r);
  Normalise(&t, &bt);
  if (r - l < 2 || bt - t < 2) return TRUE;
  std::vector<QPoint> pts;
  ArcPoints(l, t, r, bt, 0, 2 * M_PI, &pts);
  // Angles 0 and 2 pi round to the same pixel. The repeated point is dropped because closing the
  // outline returns to the start anyway.
  if (pts.size() > 1 && pts.back() == pts.front()) pts.pop_back();
  DrawShape(d, pts, false, pts, true, true);
  return TRUE;
}

BOOL Arc(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  return ArcShape(dc, ArcKind::Arc, l, t, r, b, xs, ys, xe, ye);
}
BOOL Pie(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  return ArcShape(dc, ArcKind::Pie, l, t, r, b, xs, ys, xe, ye);
}
BOOL Chord(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  return ArcShape(dc, ArcKind::Chord, l, t, r, b, xs, ys, xe, ye);
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  Dc* d = DcOf(dc);
  if (!d) return CLR_INVALID;
  if (IsMeta(dc)) {
    // The colour takes two words, low half first, followed by y and x.
    MetaRecord(dc, META_SETPIXEL, {static_cast<int16_t>(color & 0xFFFF),
                                   static_cast<int16_t>(color >> 16), C16(y), C16(x)});
    return color;
  }
  QImage* img = Target(d);
  if (!img) return CLR_INVALID;
  QPoint p = Dev(d, x, y);
  // The clip test has to come before the scan line access, which indexes raw memory without a
  // bounds check of its own.
  if (!EffectiveClip(d).contains(p)) return CLR_INVALID;
  uint32_t px = DevicePixel(d, color);
  reinterpret_cast<uint32_t*>(img->scanLine(p.y()))[p.x()] = px;
  // Returns the colour as stored, which can differ from the requested one after conversion to a
  // device pixel.
  return FromPixel(px);
}

COLORREF GetPixel(HDC dc, int x, int y) {
  Dc* d = DcOf(dc);
  if (!d) return CLR_INVALID;
  QImage* img = Target(d);
  if (!img) return CLR_INVALID;
  QPoint p = Dev(d, x, y);
  if (!EffectiveClip(d).contains(p)) return CLR_INVALID;
  // Reads through constScanLine, so a QImage with shared data is not detached just to look at a
  // pixel.
  return FromPixel(reinterpret_cast<const uint32_t*>(img->constScanLine(p.y()))[p.x()]);
}

namespace {
// Right and bottom are exclusive: edges 10 and 15 give a width of 5, and QRect::right() is then
// 14. FrameRect relies on that to find the last column and row.
QRect DevRect(Dc* d, const RECT* rc) {
  QPoint a = Dev(d, rc->left, rc->top), b = Dev(d, rc->right, rc->bottom);
  int l = a.x(), t = a.y(), r = b.x(), bt = b.y();
  Normalise(&l, &r);
  Normalise(&t, &bt);
  return QRect(l, t, r - l, bt - t);
}

// A blit with the given brush in place of the DC's.
void BrushBlit(HDC dc, const QRect& area, HBRUSH brush, DWORD rop) {
  Dc* d = DcOf(dc);
  // The field is swapped directly, without SelectObject, and must be put back after the blit so
  // the caller's selection survives.
  HBRUSH keep = d->st.brush;
  d->st.brush = brush;
  BlitRect(d, area, rop, nullptr, nullptr);
  d->st.brush = keep;
}
}  // namespace

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  Dc* d = DcOf(dc);
  if (!d || !rect || !ObjectOf(brush, ObjKind::Brush)) return 0;
  if (IsMeta(dc)) {
    // A metafile has to contain the brush selection itself, or playback would fill with whatever
    // brush is current. The previous brush is selected again afterwards.
    HGDIOBJ prev = SelectObject(dc, brush);
    PatBlt(dc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
           PATCOPY);
    if (prev && prev != brush) SelectObject(dc, prev);
    return 1;
  }
  // This test must precede DevRect, which swaps reversed edges and would turn an inverted
  // rectangle into a filled one. Nothing is drawn, yet the call succeeds.
  if (rect->right <= rect->left || rect->bottom <= rect->top) return 1;
  BrushBlit(dc, DevRect(d, rect), brush, PATCOPY);
  return 1;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
  Dc* d = DcOf(dc);
  if (!d || !rect || !ObjectOf(brush, ObjKind::Brush)) return 0;
  if (rect->right <= rect->left || rect->bottom <= rect->top) return 1;
  if (IsMeta(dc)) {
    HGDIOBJ prev = SelectObject(dc, brush);
    int w = rect->right - rect->left, h = rect->bottom - rect->top;
    PatBlt(dc, rect->left, rect->top, w, 1, PATCOPY);
    PatBlt(dc, rect->left, rect->bottom - 1, w, 1, PATCOPY);
    // The sides start one row down and are two rows shorter, since the top and bottom strips
    // already cover the corners.
    PatBlt(dc, rect->left, rect->top + 1, 1, h - 2, PATCOPY);
    PatBlt(dc, rect->right - 1, rect->top + 1, 1, h - 2, PATCOPY);
    if (prev && prev != brush) SelectObject(dc, prev);
    return 1;
  }
  QRect r = DevRect(d, rect);
  // The strips are cut from the device rectangle, so the frame is one device pixel thick whatever
  // the mapping scale.
  BrushBlit(dc, QRect(r.left(), r.top(), r.width(), 1), brush, PATCOPY);
  if (r.height() > 1) BrushBlit(dc, QRect(r.left(), r.bottom(), r.width(), 1), brush, PATCOPY);
  if (r.height() > 2) {
    BrushBlit(dc, QRect(r.left(), r.top() + 1, 1, r.height() - 2), brush, PATCOPY);
    if (r.width() > 1)
      BrushBlit(dc, QRect(r.right(), r.top() + 1, 1, r.height() - 2), brush, PATCOPY);
  }
  return 1;
}

void InvertRect(HDC dc, const RECT* rect) {
  Dc* d = DcOf(dc);
  if (!d || !rect) return;
  if (IsMeta(dc)) {
    PatBlt(dc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
           DSTINVERT);
    return;
  }
  // DSTINVERT depends on neither brush nor source, and a second call with the same rectangle
  // restores the pixels.
  BlitRect(d, DevRect(d, rect), DSTINVERT, nullptr, nullptr);
}

void DrawFocusRect(HDC dc, const RECT* rect) {
  Dc* d = DcOf(dc);
  if (!d || !rect) return;
  int l = rect->left, t = rect->top, w = rect->right - rect->left, h = rect->bottom - rect->top;
  if (w <= 0 || h <= 0) return;
  // A dotted frame inverted through a gray pattern, every other pixel, so
  // drawing it again removes it. Built from blits, so a metafile records it.
  static const uint8_t kGray[16] = {0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0,
                                    0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0};
  HBITMAP bm = CreateBitmap(8, 8, 1, 1, kGray);
  HBRUSH gray = CreatePatternBrush(bm);
  // From here on the code counts on the brush no longer needing the bitmap.
  DeleteObject(bm);
  // A monochrome pattern is painted in the DC's text and background colours. With black and white,
  // PATINVERT leaves the pixels under black alone and inverts those under white. Both colours are
  // restored at the end.
  COLORREF text = SetTextColor(dc, RGB(0, 0, 0));
  COLORREF bk = SetBkColor(dc, RGB(255, 255, 255));
  HGDIOBJ prev = SelectObject(dc, gray);
  PatBlt(dc, l, t, w, 1, PATINVERT);
  // The height and width tests keep the strips from overlapping; a pixel hit twice by the XOR
  // would return to its old value and leave a gap in the frame.
  if (h > 1) PatBlt(dc, l, t + h - 1, w, 1, PATINVERT);
  if (h > 2) {
    PatBlt(dc, l, t + 1, 1, h - 2, PATINVERT);
    if (w > 1) PatBlt(dc, l + w - 1, t + 1, 1, h - 2, PATINVERT);
  }
  // The old brush goes back before gray is deleted, so that the DC does not keep a deleted brush
  // selected.
  if (prev && prev != gray) SelectObject(dc, prev);
  SetTextColor(dc, text);
  SetBkColor(dc, bk);
  DeleteObject(gray);
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
  Dc* d = DcOf(dc);
  if (!d) return FALSE;
  // There is no source bitmap to offer, so raster operations that read one are refused before
  // anything is recorded.
  if (RopUsesSource(rop)) return FALSE;
  if (IsMeta(dc)) {
    MetaRecord(dc, META_PATBLT, {static_cast<int16_t>(rop & 0xFFFF), static_cast<int16_t>(rop >> 16),
                                 C16(height), C16(width), C16(y), C16(x)});
    return TRUE;
  }
  // A negative width or height is accepted, because DevRect puts the edges in order: x = 10 with
  // width -4 covers columns 6 to 9 when logical units equal pixels.
  RECT rc{C16(x), C16(y), C16(x + width), C16(y + height)};
  BlitRect(d, DevRect(d, &rc), rop, nullptr, nullptr);
  return TRUE;
}

}  // namespace win
