// Regions (device units) and the clip region of a DC.
#include "platform/gdi/metafile_internal.h"
#include "platform/gdi/raster.h"

namespace win {

using namespace gdi;

namespace {

// Gives the region type that the GDI calls return; an empty region has to be told apart before the
// rectangles are counted.
int Kind(const QRegion& r) {
  if (r.isEmpty()) return NULLREGION;
  return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Takes corners in any order and treats the right and bottom edges as exclusive: 10 and 2 become
// left 2, width 8, covering 2 to 9.
QRect Norm(int l, int t, int r, int b) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  return QRect(l, t, r - l, b - t);
}

// The object gets its own copy of the region; 0 is returned when no handle could be made.
HRGN NewRegion(const QRegion& r) {
  HRGN h = NewObject(ObjKind::Region);
  if (h) Object(h)->region = r;
  return h;
}

// The whole device plane, for clipping with no clip region yet.
const QRect kPlane(-32768, -32768, 65535, 65535);

// Maps the corners rather than the size, and Norm then reorders them where an axis runs the other
// way.
QRect DevRect(Dc* d, int l, int t, int r, int b) {
  return Norm(MapX(d, l), MapY(d, t), MapX(d, r), MapY(d, b));
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  return NewRegion(QRegion(Norm(left, top, right, bottom)));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
  if (!rect) return 0;
  return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
  return NewRegion(QRegion(Norm(left, top, right, bottom), QRegion::Ellipse));
}

int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode) {
  GdiObject* d = ObjectOf(dest, ObjKind::Region);
  GdiObject* a = ObjectOf(src1, ObjKind::Region);
  // The destination must already be a region; a failed call leaves it unchanged.
  if (!d || !a) return ERROR;
  // Copying returns before src2 is looked up, so src2 may be 0 here.
  if (mode == RGN_COPY) {
    d->region = a->region;
    return Kind(d->region);
  }
  GdiObject* b = ObjectOf(src2, ObjKind::Region);
  if (!b) return ERROR;
  switch (mode) {
    // The result is computed in full before it is assigned, so dest may also be one of the
    // sources.
    case RGN_AND: d->region = a->region & b->region; break;
    case RGN_OR: d->region = a->region | b->region; break;
    case RGN_XOR: d->region = a->region ^ b->region; break;
    case RGN_DIFF: d->region = a->region - b->region; break;
    default: return ERROR;
  }
  return Kind(d->region);
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
  GdiObject* o = ObjectOf(region, ObjKind::Region);
  if (!o) return FALSE;
  o->region = QRegion(Norm(left, top, right, bottom));
  return TRUE;
}

int OffsetRgn(HRGN region, int x, int y) {
  GdiObject* o = ObjectOf(region, ObjKind::Region);
  if (!o) return ERROR;
  o->region.translate(x, y);
  return Kind(o->region);
}

int GetRgnBox(HRGN region, RECT* box) {
  GdiObject* o = ObjectOf(region, ObjKind::Region);
  if (!o || !box) return ERROR;
  // QRect's right() and bottom() are the last pixels inside, while a RECT's are one past them,
  // hence the + 1 below. An empty region yields an all-zero box.
  QRect r = o->region.boundingRect();
  if (o->region.isEmpty()) {
    *box = RECT{0, 0, 0, 0};
  } else {
    *box = RECT{static_cast<int16_t>(r.left()), static_cast<int16_t>(r.top()),
                static_cast<int16_t>(r.right() + 1), static_cast<int16_t>(r.bottom() + 1)};
  }
  return Kind(o->region);
}

BOOL PtInRegion(HRGN region, int x, int y) {
  GdiObject* o = ObjectOf(region, ObjKind::Region);
  return o && o->region.contains(QPoint(x, y)) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN region, const RECT* rect) {
  GdiObject* o = ObjectOf(region, ObjKind::Region);
  if (!o || !rect) return FALSE;
  return o->region.intersects(Norm(rect->left, rect->top, rect->right, rect->bottom)) ? TRUE
                                                                                      : FALSE;
}

BOOL EqualRgn(HRGN a, HRGN b) {
  GdiObject* x = ObjectOf(a, ObjKind::Region);
  GdiObject* y = ObjectOf(b, ObjKind::Region);
  // Two handles that are not regions compare as unequal.
  return x && y && x->region == y->region ? TRUE : FALSE;
}

namespace {
// Shared by the fill, paint and invert calls. A brush of 0 means the one already selected in the
// DC.
BOOL RegionBlit(HDC dc, HRGN region, HBRUSH brush, DWORD rop) {
  Dc* d = DcOf(dc);
  GdiObject* o = ObjectOf(region, ObjKind::Region);
  if (!d || !o) return FALSE;
  if (IsMeta(dc)) {
    // Recorded as pattern blits of the region's rectangles.
    HGDIOBJ prev = brush ? SelectObject(dc, brush) : 0;
    QRegion copy = o->region;
    for (const QRect& r : copy) PatBlt(dc, r.left(), r.top(), r.width(), r.height(), rop);
    // The earlier brush is selected again so that later records do not draw with this one.
    if (prev && prev != brush) SelectObject(dc, prev);
    return TRUE;
  }
  // The brush is swapped directly in the DC's state, where BlitRect finds it through DcBrush, and
  // is put back after the loop.
  HBRUSH keep = d->st.brush;
  if (brush) d->st.brush = brush;
  // Region coordinates are logical for these calls; the region is mapped
  // rectangle by rectangle.
  for (const QRect& r : o->region) {
    // The + 1 makes the edges exclusive before mapping. Neighbouring rectangles then share one
    // mapped edge, so scaling leaves no gap and DSTINVERT does not invert a pixel twice.
    BlitRect(d, DevRect(d, r.left(), r.top(), r.right() + 1, r.bottom() + 1), rop, nullptr,
             nullptr);
  }
  d->st.brush = keep;
  return TRUE;
}
}  // namespace

BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush) {
  // Checked here because RegionBlit would take a brush of 0 as the DC's current brush.
  if (!ObjectOf(brush, ObjKind::Brush)) return FALSE;
  return RegionBlit(dc, region, brush, PATCOPY);
}
BOOL PaintRgn(HDC dc, HRGN region) { return RegionBlit(dc, region, 0, PATCOPY); }
// DSTINVERT uses no pattern, so even a hollow brush in the DC does not stop it.
BOOL InvertRgn(HDC dc, HRGN region) { return RegionBlit(dc, region, 0, DSTINVERT); }

BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height) {
  GdiObject* o = ObjectOf(region, ObjKind::Region);
  if (!o || !ObjectOf(brush, ObjKind::Brush) || width < 1 || height < 1) return FALSE;
  // The frame is the region less the region shrunk by the frame's size.
  QRegion inner = o->region;
  // A pixel stays in inner only if the pixels at the frame's distance on all four sides are in the
  // region too. For x from 0 to 9 and width 2 the shifted copies leave 2 to 7, so the frame takes
  // 0, 1, 8 and 9. A region too thin for that has no inner part and is painted whole.
  inner &= o->region.translated(width, 0);
  inner &= o->region.translated(-width, 0);
  inner &= o->region.translated(0, height);
  inner &= o->region.translated(0, -height);
  HRGN frame = NewRegion(o->region - inner);
  BOOL ok = FillRgn(dc, frame, brush);
  // The temporary region belongs to this call and is freed whether or not the fill succeeded.
  FreeObject(frame);
  return ok;
}

int SelectClipRgn(HDC dc, HRGN region) {
  Dc* d = DcOf(dc);
  if (!d) return ERROR;
  if (IsMeta(dc)) {
    GdiObject* o = region ? ObjectOf(region, ObjKind::Region) : nullptr;
    // A bad handle is refused before anything is recorded; a handle of 0 is valid and removes the
    // clip.
    if (region && !o) return ERROR;
    MetaSelectClipRegion(dc, o ? &o->region : nullptr);
    return o ? Kind(o->region) : SIMPLEREGION;
  }
  if (!region) {
    // No clip is not the same as an empty clip: with hasClip set, an empty region hides
    // everything.
    d->st.hasClip = false;
    d->st.clip = QRegion();
    return SIMPLEREGION;
  }
  GdiObject* o = ObjectOf(region, ObjKind::Region);
  if (!o) return ERROR;
  d->st.hasClip = true;
  // The DC keeps a copy, so later changes to the region object do not move the clip.
  d->st.clip = o->region;
  return Kind(o->region);
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
  Dc* d = DcOf(dc);
  if (!d) return ERROR;
  if (IsMeta(dc)) {
    // The record stores its parameters last to first, as bottom, right, top, left, and in logical
    // units.
    MetaRecord(dc, META_INTERSECTCLIPRECT,
               {static_cast<int16_t>(bottom), static_cast<int16_t>(right),
                static_cast<int16_t>(top), static_cast<int16_t>(left)});
    return SIMPLEREGION;
  }
  // Without a clip region the whole plane stands in, so that there is something to intersect with.
  QRegion base = d->st.hasClip ? d->st.clip : QRegion(kPlane);
  // The rectangle is mapped now and the clip kept in device units, so a later change of mapping
  // does not move it.
  d->st.clip = base & DevRect(d, left, top, right, bottom);
  d->st.hasClip = true;
  return Kind(d->st.clip);
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
  Dc* d = DcOf(dc);
  if (!d) return ERROR;
  if (IsMeta(dc)) {
    MetaRecord(dc, META_EXCLUDECLIPRECT,
               {static_cast<int16_t>(bottom), static_cast<int16_t>(right),
                static_cast<int16_t>(top), static_cast<int16_t>(left)});
    return SIMPLEREGION;
  }
  // Subtracting from an empty region would leave nothing visible, so a DC without a clip starts
  // from the whole plane.
  QRegion base = d->st.hasClip ? d->st.clip : QRegion(kPlane);
  d->st.clip = base - DevRect(d, left, top, right, bottom);
  d->st.hasClip = true;
  return Kind(d->st.clip);
}

int OffsetClipRgn(HDC dc, int x, int y) {
  Dc* d = DcOf(dc);
  if (!d) return ERROR;
  if (IsMeta(dc)) {
    MetaRecord(dc, META_OFFSETCLIPRGN, {static_cast<int16_t>(y), static_cast<int16_t>(x)});
    return SIMPLEREGION;
  }
  // With no clip region there is nothing to move, and hasClip stays false.
  if (!d->st.hasClip) return SIMPLEREGION;
  // The offsets are distances, so they go through MapDX and MapDY rather than the point mapping.
  d->st.clip.translate(MapDX(d, x), MapDY(d, y));
  return Kind(d->st.clip);
}

int GetClipBox(HDC dc, RECT* box) {
  Dc* d = DcOf(dc);
  if (!d || !box) return ERROR;
  QRegion clip;
  if (Target(d)) {
    clip = EffectiveClip(d);
  } else {
    // Devices without pixels here (information contexts, metafiles): the
    // device area and the clip region.
    int w = d->devW > 0 ? d->devW : 1024, h = d->devH > 0 ? d->devH : 768;
    // A device with no known size counts as 1024 by 768.
    clip = QRegion(0, 0, w, h);
    if (d->st.hasClip) clip &= d->st.clip;
  }
  QRect r = clip.boundingRect();
  if (clip.isEmpty()) {
    *box = RECT{0, 0, 0, 0};
    return NULLREGION;
  }
  // Converts the exclusive device edges back to logical units; the swaps below restore the order
  // when an axis is flipped.
  int l = UnmapX(d, r.left()), t = UnmapY(d, r.top());
  int rr = UnmapX(d, r.right() + 1), b = UnmapY(d, r.bottom() + 1);
  if (l > rr) std::swap(l, rr);
  if (t > b) std::swap(t, b);
  *box = RECT{static_cast<int16_t>(l), static_cast<int16_t>(t), static_cast<int16_t>(rr),
              static_cast<int16_t>(b)};
  // The type describes the clip itself, so a complex clip is reported as such although the box is
  // only its bounds.
  return Kind(clip);
}

BOOL PtVisible(HDC dc, int x, int y) {
  Dc* d = DcOf(dc);
  if (!d) return FALSE;
  return EffectiveClip(d).contains(QPoint(MapX(d, x), MapY(d, y))) ? TRUE : FALSE;
}

BOOL RectVisible(HDC dc, const RECT* rect) {
  Dc* d = DcOf(dc);
  if (!d || !rect) return FALSE;
  // Partial overlap is enough for the rectangle to count as visible.
  return EffectiveClip(d).intersects(DevRect(d, rect->left, rect->top, rect->right, rect->bottom))
             ? TRUE
             : FALSE;
}

}  // namespace win
