// Pens, brushes, stock objects, selecting and deleting objects.
#include <cstring>

#include "platform/gdi/gdi_internal.h"

namespace win::gdi {
namespace {

// Creates pens, brushes and the stock objects, computes the colour a brush gives to a pixel, and
// governs how objects enter a DC and leave the object table. The creation functions check their
// arguments, then use helpers that get a handle from NewObject and fill in the object behind it.
// SelectObject swaps a handle in the DC's state and returns the previous one, while DeleteObject
// frees a pen, brush or font at once or marks it deletePending if a DC still holds it.
// ReleaseIfPending joins the two: it frees a marked object once no current or saved state of a
// non-recording DC names it.
HGDIOBJ MakePen(const LOGPEN& lp, bool stock) {
  HGDIOBJ h = NewObject(ObjKind::Pen);
  if (!h) return 0;
  GdiObject* o = Object(h);
  o->pen = lp;
  o->stock = stock;
  return h;
}

// Only the LOGBRUSH is stored here; a pattern brush's pixels live in separate fields, which
// CreatePatternBrush fills in afterwards.
HGDIOBJ MakeBrush(const LOGBRUSH& lb, bool stock) {
  HGDIOBJ h = NewObject(ObjKind::Brush);
  if (!h) return 0;
  GdiObject* o = Object(h);
  o->brush = lb;
  o->stock = stock;
  return h;
}

HGDIOBJ MakeStockFont(const char* face, int height, int weight, BYTE pitch) {
  LOGFONT lf{};
  lf.lfHeight = static_cast<int16_t>(height);
  lf.lfWeight = static_cast<int16_t>(weight);
  lf.lfPitchAndFamily = pitch;
  // The structure starts zeroed and the copy stops one short of LF_FACESIZE, so the name stays
  // terminated however long the face is.
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  HGDIOBJ h = NewObject(ObjKind::Font);
  if (!h) return 0;
  Object(h)->font = lf;
  Object(h)->stock = true;
  return h;
}

// Hatch patterns as 8 rows of 8 bits, most significant bit leftmost.
const uint8_t kHatch[6][8] = {
    {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00},  // horizontal
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // vertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // forward diagonal
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // backward diagonal
    {0x08, 0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08},  // cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // diagonal cross
};

}  // namespace

HGDIOBJ StockObject(int index) {
  // Index -1 is the 1x1 monochrome bitmap every new memory DC holds.
  static HGDIOBJ table[18] = {};
  static bool made = false;
  if (!made) {
    // Set before anything is built, so the block runs once and later calls return the same
    // handles. A pen, brush or font that could not be made leaves 0 in its slot for good.
    made = true;
    table[WHITE_BRUSH] = MakeBrush({BS_SOLID, 0xFFFFFF, 0}, true);
    table[LTGRAY_BRUSH] = MakeBrush({BS_SOLID, 0xC0C0C0, 0}, true);
    table[GRAY_BRUSH] = MakeBrush({BS_SOLID, 0x808080, 0}, true);
    table[DKGRAY_BRUSH] = MakeBrush({BS_SOLID, 0x404040, 0}, true);
    table[BLACK_BRUSH] = MakeBrush({BS_SOLID, 0x000000, 0}, true);
    table[NULL_BRUSH] = MakeBrush({BS_NULL, 0, 0}, true);
    table[WHITE_PEN] = MakePen({PS_SOLID, {0, 0}, 0xFFFFFF}, true);
    table[BLACK_PEN] = MakePen({PS_SOLID, {0, 0}, 0x000000}, true);
    table[NULL_PEN] = MakePen({PS_NULL, {0, 0}, 0}, true);
    table[OEM_FIXED_FONT] = MakeStockFont("Terminal", 12, FW_NORMAL, FIXED_PITCH | FF_MODERN);
    table[ANSI_FIXED_FONT] = MakeStockFont("Courier", 13, FW_NORMAL, FIXED_PITCH | FF_MODERN);
    table[ANSI_VAR_FONT] = MakeStockFont("MS Sans Serif", 13, FW_NORMAL, VARIABLE_PITCH | FF_SWISS);
    table[SYSTEM_FONT] = MakeStockFont("System", 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS);
    table[DEVICE_DEFAULT_FONT] = MakeStockFont("System", 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS);
    table[SYSTEM_FIXED_FONT] = MakeStockFont("Fixedsys", 15, FW_NORMAL, FIXED_PITCH | FF_MODERN);
    table[DEFAULT_PALETTE] = NewObject(ObjKind::Palette);
    Object(table[DEFAULT_PALETTE])->stock = true;
    HGDIOBJ bm = NewObject(ObjKind::Bitmap);
    GdiObject* o = Object(bm);
    o->stock = true;
    o->bitmap = std::make_unique<BitmapData>();
    o->bitmap->image = QImage(1, 1, QImage::Format_ARGB32);
    o->bitmap->image.fill(0xFF000000u);
    table[17] = bm;
  }
  if (index == -1) return table[17];
  // Slot 17 lies past SYSTEM_FIXED_FONT (16), so the bitmap is reached only through -1. Index 9 is
  // the gap between the pens and the fonts.
  if (index < 0 || index > SYSTEM_FIXED_FONT || index == 9) return 0;
  return table[index];
}

// A false result means the brush puts no colour at this position and *out was not written, so the
// return value has to be tested before *out is used.
bool BrushPixel(Dc* dc, const GdiObject* brush, int x, int y, uint32_t* out) {
  const LOGBRUSH& lb = brush->brush;
  switch (lb.lbStyle) {
    case BS_SOLID:
      *out = DevicePixel(dc, lb.lbColor);
      return true;
    case BS_HATCHED: {
      // Keeps the index within the six rows of kHatch; a value outside 0 to 5 draws as horizontal
      // lines.
      int hs = lb.lbHatch < 0 || lb.lbHatch > 5 ? 0 : lb.lbHatch;
      // The second modulo is needed because % keeps the sign of a negative number. With x = 2 and
      // an origin of 5, -3 % 8 is -3, and adding 8 gives column 5.
      int px = ((x - dc->st.brushOrgX) % 8 + 8) % 8;
      int py = ((y - dc->st.brushOrgY) % 8 + 8) % 8;
      // Column 0 tests bit 0x80. The vertical hatch's 0x08 therefore matches column 4, since 0x80
      // >> 4 is 0x08.
      if (kHatch[hs][py] & (0x80 >> px)) {
        *out = DevicePixel(dc, lb.lbColor);
        return true;
      }
      // Between the hatch lines the background colour is used only in OPAQUE mode; otherwise the
      // gaps stay see-through.
      if (dc->st.bkMode == OPAQUE) {
        *out = DevicePixel(dc, dc->st.bkColor);
        return true;
      }
      return false;
    }
    case BS_PATTERN:
    case BS_DIBPATTERN: {
      // Also guards the modulo below, which would divide by zero for an image without width or
      // height.
      if (brush->pattern.isNull()) return false;
      int w = brush->pattern.width(), h = brush->pattern.height();
      int px = ((x - dc->st.brushOrgX) % w + w) % w;
      int py = ((y - dc->st.brushOrgY) % h + h) % h;
      uint32_t v = brush->pattern.pixel(px, py);
      // The mask drops the alpha byte, so opaque black still counts as a black bit. A colour
      // pattern keeps its own pixels with alpha forced to opaque, unless the target is monochrome;
      // then they pass through DevicePixel like other colours.
      if (brush->patternMono) {
        // A monochrome pattern draws its black bits in the text colour and
        // its white bits in the background colour.
        *out = DevicePixel(dc, (v & 0xFFFFFF) ? dc->st.bkColor : dc->st.textColor);
      } else {
        *out = IsMonoTarget(dc) ? DevicePixel(dc, FromPixel(v)) : (v | 0xFF000000u);
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace win::gdi

namespace win {

using namespace gdi;

namespace {
// An object selected into a DC stays until it is deselected (deleting it
// would leave the DC drawing with nothing).
bool SelectedAnywhere(HGDIOBJ object) {
  for (Dc* d : AllDcs()) {
    // A recording's selection is only a record: deleting the object is
    // recorded as a deletion.
    if (d->dev == DevKind::MetaFile) continue;
    auto holds = [&](const DcState& s) {
      return s.pen == object || s.brush == object || s.font == object || s.bitmap == object;
    };
    if (holds(d->st)) return true;
    // A saved state will select its objects again when it is restored.
    for (const DcState& s : d->saved) {
      if (holds(s)) return true;
    }
  }
  return false;
}
}  // namespace

// Call this after the handle has left the DC's state, or the scan still finds it. If another DC or
// a saved state holds the object, it stays marked and is tried again at a later deselection.
void gdi::ReleaseIfPending(HGDIOBJ handle) {
  GdiObject* o = Object(handle);
  if (o && o->deletePending && !SelectedAnywhere(handle)) FreeObject(handle);
}

// Checking is left to CreatePenIndirect. A negative style becomes a large unsigned value there and
// fails the PS_INSIDEFRAME test.
HPEN CreatePen(int style, int width, COLORREF color) {
  LOGPEN lp{static_cast<UINT>(style), {static_cast<int16_t>(width), 0}, color};
  return CreatePenIndirect(&lp);
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
  if (!pen || pen->lopnStyle > PS_INSIDEFRAME) return 0;
  LOGPEN lp = *pen;
  // A negative width is treated as 0 and not refused. The unused y part is cleared, so GetObject
  // reports 0 for it whatever the caller passed.
  if (lp.lopnWidth.x < 0) lp.lopnWidth.x = 0;
  lp.lopnWidth.y = 0;
  return MakePen(lp, false);
}

HBRUSH CreateSolidBrush(COLORREF color) {
  LOGBRUSH lb{BS_SOLID, color, 0};
  return MakeBrush(lb, false);
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return 0;
  LOGBRUSH lb{BS_HATCHED, color, static_cast<int16_t>(hatch)};
  return MakeBrush(lb, false);
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  GdiObject* b = ObjectOf(bitmap, ObjKind::Bitmap);
  if (!b || !b->bitmap || b->bitmap->image.isNull()) return 0;
  // The source handle is kept in lbHatch only so that GetObject can report it; BrushPixel reads
  // the copied pattern.
  LOGBRUSH lb{BS_PATTERN, 0, static_cast<int16_t>(bitmap)};
  HBRUSH h = MakeBrush(lb, false);
  if (!h) return 0;
  GdiObject* o = Object(h);
  // The brush keeps its own copy: the bitmap may be deleted after.
  const QImage& img = b->bitmap->image;
  // Only the top left corner of at most 8 by 8 pixels is used, so a 16 by 4 bitmap gives an 8 by 4
  // tile. BrushPixel wraps by the tile's real size for this reason.
  o->pattern = img.copy(0, 0, std::min(8, img.width()), std::min(8, img.height()));
  o->patternMono = b->bitmap->bitsPixel == 1 && b->bitmap->planes == 1;
  return h;
}

// Goes through the individual creation functions so that their checks apply here too. Styles
// without a case, BS_DIBPATTERN among them, give 0.
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
  if (!brush) return 0;
  switch (brush->lbStyle) {
    case BS_SOLID:
      return CreateSolidBrush(brush->lbColor);
    case BS_NULL:
      return MakeBrush({BS_NULL, 0, 0}, false);
    case BS_HATCHED:
      return CreateHatchBrush(brush->lbHatch, brush->lbColor);
    case BS_PATTERN:
      return CreatePatternBrush(static_cast<HBITMAP>(brush->lbHatch));
    default:
      return 0;
  }
}

BOOL UnrealizeObject(HGDIOBJ object) {
  // Brush origins are applied at each use, so there is nothing to reset.
  return Object(object) ? TRUE : FALSE;
}

HGDIOBJ GetStockObject(int index) { return StockObject(index); }

int GetObjectType(HGDIOBJ object) {
  GdiObject* o = Object(object);
  if (!o) return 0;
  switch (o->kind) {
    case ObjKind::Pen: return OBJ_PEN;
    case ObjKind::Brush: return OBJ_BRUSH;
    case ObjKind::Font: return OBJ_FONT;
    case ObjKind::Bitmap: return OBJ_BITMAP;
    case ObjKind::Region: return OBJ_REGION;
    case ObjKind::Palette: return OBJ_PAL;
    case ObjKind::MetaFile: return OBJ_METAFILE;
    case ObjKind::Dc:
      if (o->dc->dev == DevKind::MetaFile) return OBJ_METADC;
      if (o->dc->dev == DevKind::Memory) return OBJ_MEMDC;
      return OBJ_DC;
    default: return 0;
  }
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  Dc* d = DcOf(dc);
  GdiObject* o = Object(object);
  if (!d || !o) return 0;
  if (o->kind == ObjKind::Region) {
    // Selecting a region sets the clip region; the answer is its kind.
    return static_cast<HGDIOBJ>(SelectClipRgn(dc, object));
  }
  // Regions were dealt with above, so even on a recording DC they go through SelectClipRgn.
  if (IsMeta(dc)) return MetaSelectObject(dc, object);
  HGDIOBJ prev = 0;
  switch (o->kind) {
    case ObjKind::Pen:
      prev = d->st.pen;
      d->st.pen = object;
      break;
    case ObjKind::Brush:
      prev = d->st.brush;
      d->st.brush = object;
      break;
    case ObjKind::Font:
      prev = d->st.font;
      d->st.font = object;
      break;
    case ObjKind::Bitmap: {
      if (d->dev != DevKind::Memory || !o->bitmap) return 0;
      // A bitmap is in one memory DC at a time (the stock one in any).
      if (!o->stock && o->bitmap->selectedIn && o->bitmap->selectedIn != dc) return 0;
      prev = d->st.bitmap;
      // The old bitmap is released before the new one is claimed. When the same bitmap is selected
      // again, the reverse order would leave its selectedIn at 0 while the DC still holds it.
      if (GdiObject* old = ObjectOf(prev, ObjKind::Bitmap)) {
        if (old->bitmap && !old->stock) old->bitmap->selectedIn = 0;
      }
      d->st.bitmap = object;
      if (!o->stock) o->bitmap->selectedIn = dc;
      // A new bitmap makes the DC's visible area its size.
      d->st.hasClip = false;
      break;
    }
    default:
      return 0;
  }
  // An object selected over itself is still in use, so the scan is skipped.
  if (prev != object) ReleaseIfPending(prev);
  return prev;
}


BOOL DeleteObject(HGDIOBJ object) {
  GdiObject* o = Object(object);
  if (!o || o->stock || o->deletePending) return FALSE;
  switch (o->kind) {
    case ObjKind::Pen:
    case ObjKind::Brush:
    case ObjKind::Font:
    case ObjKind::Region:
    case ObjKind::Palette:
      break;
    case ObjKind::Bitmap:
      // A bitmap is refused and not marked as pending. The DcOf test lets it go when selectedIn
      // names a DC that no longer exists.
      if (o->bitmap && o->bitmap->selectedIn && DcOf(o->bitmap->selectedIn)) return FALSE;
      break;
    default:
      return FALSE;
  }
  // Recordings are told while the handle is still valid, and also when the freeing itself is put
  // off below.
  MetaForgetObject(object);
  if (o->kind != ObjKind::Bitmap && o->kind != ObjKind::Region && SelectedAnywhere(object)) {
    // Still in a DC: it goes when it is deselected or the DC goes.
    o->deletePending = true;
    return TRUE;
  }
  FreeObject(object);
  return TRUE;
}

int GetObject(HGDIOBJ object, int size, void* buffer) {
  GdiObject* o = Object(object);
  // A negative size would become a huge count in the cast to size_t below.
  if (!o || size < 0) return 0;
  auto copy = [&](const void* src, int n) {
    // Without a buffer the full structure size is returned, so a caller can ask first and
    // allocate. With one, the copy is cut to size and the bytes written are returned.
    if (!buffer) return n;
    int c = std::min(n, size);
    std::memcpy(buffer, src, static_cast<size_t>(c));
    return c;
  };
  switch (o->kind) {
    case ObjKind::Pen:
      return copy(&o->pen, sizeof(LOGPEN));
    case ObjKind::Brush:
      return copy(&o->brush, sizeof(LOGBRUSH));
    case ObjKind::Font:
      return copy(&o->font, sizeof(LOGFONT));
    case ObjKind::Bitmap: {
      if (!o->bitmap) return 0;
      BITMAP bm{};
      bm.bmType = 0;
      bm.bmWidth = static_cast<int16_t>(o->bitmap->image.width());
      bm.bmHeight = static_cast<int16_t>(o->bitmap->image.height());
      bm.bmPlanes = static_cast<BYTE>(o->bitmap->planes);
      bm.bmBitsPixel = static_cast<BYTE>(o->bitmap->bitsPixel);
      int bits = bm.bmWidth * bm.bmBitsPixel;
      // Rows are rounded up to whole 16-bit words: 17 pixels at 1 bit give (17 + 15) / 16 = 2
      // words, or 4 bytes.
      bm.bmWidthBytes = static_cast<int16_t>(((bits + 15) / 16) * 2);
      bm.bmBits = nullptr;
      return copy(&bm, sizeof(BITMAP));
    }
    default:
      return 0;
  }
}

}  // namespace win
