// Playing metafiles: record by record, each checked against its own size
// and the object table before anything is drawn.
#include <cstring>

#include "platform/gdi/metafile_internal.h"

namespace win::gdi {
namespace {

// A record's parameter words, read from its bytes (never through the
// struct, whose 32-bit size field may sit at an odd word).
struct Params {
  // The first parameter word, six bytes into the record, just past the size and function words.
  const uint8_t* p;
  uint32_t n;  // words
  // No accessor checks the index, so each case must call `need` before reading. The sign matters
  // for coordinates: the word 0xFFFF reads as -1 here and as 65535 through `u`.
  int16_t s(uint32_t i) const { return static_cast<int16_t>(GetWord(p + 2 * i)); }
  uint16_t u(uint32_t i) const { return GetWord(p + 2 * i); }
  // Takes words i and i + 1, low word first, the order PutDword writes.
  uint32_t d(uint32_t i) const { return GetDword(p + 2 * i); }
  const uint8_t* bytes(uint32_t i) const { return p + 2 * i; }
};

// Answers whether a record puts an object in the table. PlayMetaFileRecord uses it to refuse a
// null table before Store would read through it, so a new creating record must be added here as
// well as to the switch.
bool NeedsSlot(WORD fn) {
  switch (fn) {
    case META_CREATEPENINDIRECT:
    case META_CREATEBRUSHINDIRECT:
    case META_CREATEFONTINDIRECT:
    case META_DIBCREATEPATTERNBRUSH:
    case 0x00F7:  // palette
    case 0x01F9:  // pattern brush from a device-dependent bitmap
    case 0x06FF:  // region
      return true;
    default:
      return false;
  }
}

// Takes the lowest free slot for a new object.
bool Store(HANDLETABLE* table, UINT objects, HGDIOBJ h) {
  // A failed creation arrives here as 0 and makes the whole record fail, without using up a slot.
  if (!h) return false;
  // Later records name an object only by its slot number, so this search must choose as the
  // recorder did. With slots 0 to 2 filled and slot 1 then deleted, the next object goes to slot
  // 1, not 3.
  for (UINT i = 0; i < objects; ++i) {
    if (table->objectHandle[i] == 0) {
      table->objectHandle[i] = h;
      return true;
    }
  }
  // With the table full nobody else holds the new handle, so it is deleted here rather than
  // leaked.
  DeleteObject(h);
  return false;
}

HGDIOBJ Placeholder() {
  // Objects this layer does not draw with still take their slot, so the
  // indexes of the records after them stay right.
  HGDIOBJ h = NewObject(ObjKind::Palette);
  // May be 0 when no object could be made, which Store refuses. Otherwise the placeholder is
  // deleted like any other entry, by a delete record or by EndPlay.
  return h;
}

// Unpacks the DIB that starts at parameter word `at` and runs to the end of the record, then draws
// it. False means the DIB could not be read; the result of the drawing itself is not reported.
bool DrawDibRecord(HDC dc, const Params& a, uint32_t at, int x, int y, int w, int h, int xs,
                   int ys, int sw, int sh, DWORD rop, bool bottomUpSource) {
  QImage img;
  bool mono = false;
  // Keeps the unsigned a.n - at below from wrapping to a huge size.
  if (at > a.n) return false;
  if (!UnpackDib(a.bytes(at), size_t(a.n - at) * 2, &img, &mono)) return false;
  // Some records count the source row from the bottom of the DIB, while DrawDibImage counts from
  // the top. With a height of 100, ys = 10 and sh = 20 the top row becomes 100 - 10 - 20 = 70.
  if (bottomUpSource) ys = img.height() - ys - sh;
  DrawDibImage(dc, x, y, w, h, img, mono, xs, ys, sw, sh, rop);
  return true;
}

}  // namespace
}  // namespace win::gdi

namespace win {

using namespace gdi;

// Plays one record. FALSE means a malformed record, a missing object or a failed creation; the
// results of the drawing calls are ignored, so a shape that fails to draw does not end the
// playback. The checks rest on the record's own size field, so the caller must pass memory that
// really holds that many words.
BOOL PlayMetaFileRecord(HDC dc, HANDLETABLE* table, const METARECORD* record, UINT objects) {
  if (!DcOf(dc) || !record) return FALSE;
  const uint8_t* raw = reinterpret_cast<const uint8_t*>(record);
  uint32_t size = GetDword(raw);
  WORD fn = GetWord(raw + 4);
  // The size counts itself (two words) and the function word, so 3 is the smallest record. The
  // test must come before size - 3, which would wrap.
  if (size < 3) return FALSE;
  Params a{raw + 6, size - 3};
  auto need = [&](uint32_t words) { return a.n >= words; };
  // A null table or an index past the end gives 0, the same as an empty slot, so the cases need
  // only one test.
  auto object = [&](uint32_t i) -> HGDIOBJ {
    UINT idx = a.u(i);
    if (!table || idx >= objects) return 0;
    return table->objectHandle[idx];
  };
  // Records that merely use an object may come with a null table, since `object` then gives 0.
  if (NeedsSlot(fn) && !table) return FALSE;
  switch (fn) {
    case META_EOF:
      return TRUE;
    // A colour takes two words, hence need(2) for a single argument.
    case META_SETBKCOLOR: if (!need(2)) return FALSE; SetBkColor(dc, a.d(0)); return TRUE;
    case META_SETTEXTCOLOR: if (!need(2)) return FALSE; SetTextColor(dc, a.d(0)); return TRUE;
    case META_SETBKMODE: if (!need(1)) return FALSE; SetBkMode(dc, a.s(0)); return TRUE;
    case META_SETMAPMODE: if (!need(1)) return FALSE; SetMapMode(dc, a.s(0)); return TRUE;
    case META_SETROP2: if (!need(1)) return FALSE; SetROP2(dc, a.s(0)); return TRUE;
    // Only the length is checked; the DC is left as it is.
    case META_SETRELABS: return need(1);
    case META_SETPOLYFILLMODE: if (!need(1)) return FALSE; SetPolyFillMode(dc, a.s(0)); return TRUE;
    case META_SETSTRETCHBLTMODE: if (!need(1)) return FALSE; SetStretchBltMode(dc, a.s(0)); return TRUE;
    case META_SETTEXTCHAREXTRA: if (!need(1)) return FALSE; SetTextCharacterExtra(dc, a.s(0)); return TRUE;
    case META_SETTEXTALIGN: if (!need(1)) return FALSE; SetTextAlign(dc, a.u(0)); return TRUE;
    case META_SETTEXTJUSTIFICATION: return need(2);
    case META_SETMAPPERFLAGS: if (!need(2)) return FALSE; SetMapperFlags(dc, a.d(0)); return TRUE;
    // Parameters are stored last argument first, so y is word 0 and x is word 1. The same reversal
    // holds for the other fixed-length coordinate records below.
    case META_SETWINDOWORG: if (!need(2)) return FALSE; SetWindowOrg(dc, a.s(1), a.s(0)); return TRUE;
    case META_SETWINDOWEXT: if (!need(2)) return FALSE; SetWindowExt(dc, a.s(1), a.s(0)); return TRUE;
    case META_SETVIEWPORTORG: if (!need(2)) return FALSE; SetViewportOrg(dc, a.s(1), a.s(0)); return TRUE;
    case META_SETVIEWPORTEXT: if (!need(2)) return FALSE; SetViewportExt(dc, a.s(1), a.s(0)); return TRUE;
    case META_OFFSETWINDOWORG: if (!need(2)) return FALSE; OffsetWindowOrg(dc, a.s(1), a.s(0)); return TRUE;
    case META_OFFSETVIEWPORTORG: if (!need(2)) return FALSE; OffsetViewportOrg(dc, a.s(1), a.s(0)); return TRUE;
    case META_SCALEWINDOWEXT:
      if (!need(4)) return FALSE;
      ScaleWindowExt(dc, a.s(3), a.s(2), a.s(1), a.s(0));
      return TRUE;
    case META_SCALEVIEWPORTEXT:
      if (!need(4)) return FALSE;
      ScaleViewportExt(dc, a.s(3), a.s(2), a.s(1), a.s(0));
      return TRUE;
    case META_LINETO: if (!need(2)) return FALSE; LineTo(dc, a.s(1), a.s(0)); return TRUE;
    case META_MOVETO: if (!need(2)) return FALSE; MoveTo(dc, a.s(1), a.s(0)); return TRUE;
    case META_EXCLUDECLIPRECT:
      if (!need(4)) return FALSE;
      ExcludeClipRect(dc, a.s(3), a.s(2), a.s(1), a.s(0));
      return TRUE;
    case META_INTERSECTCLIPRECT:
      if (!need(4)) return FALSE;
      IntersectClipRect(dc, a.s(3), a.s(2), a.s(1), a.s(0));
      return TRUE;
    case META_OFFSETCLIPRGN: if (!need(2)) return FALSE; OffsetClipRgn(dc, a.s(1), a.s(0)); return TRUE;
    // The three calls share one signature and one layout of eight reversed coordinates, so only
    // the function differs.
    case META_ARC:
    case META_PIE:
    case META_CHORD: {
      if (!need(8)) return FALSE;
      auto f = fn == META_ARC ? Arc : fn == META_PIE ? Pie : Chord;
      f(dc, a.s(7), a.s(6), a.s(5), a.s(4), a.s(3), a.s(2), a.s(1), a.s(0));
      return TRUE;
    }
    case META_ELLIPSE: if (!need(4)) return FALSE; Ellipse(dc, a.s(3), a.s(2), a.s(1), a.s(0)); return TRUE;
    case META_RECTANGLE: if (!need(4)) return FALSE; Rectangle(dc, a.s(3), a.s(2), a.s(1), a.s(0)); return TRUE;
    case META_ROUNDRECT:
      if (!need(6)) return FALSE;
      RoundRect(dc, a.s(5), a.s(4), a.s(3), a.s(2), a.s(1), a.s(0));
      return TRUE;
    // The raster operation fills words 0 and 1; height, width, y and x follow in words 2 to 5.
    case META_PATBLT:
      if (!need(6)) return FALSE;
      PatBlt(dc, a.s(5), a.s(4), a.s(3), a.s(2), a.d(0));
      return TRUE;
    case META_SAVEDC: SaveDC(dc); return TRUE;
    // Read as signed because RestoreDC takes negative values as relative: -1 is the most recently
    // saved state.
    case META_RESTOREDC: if (!need(1)) return FALSE; RestoreDC(dc, a.s(0)); return TRUE;
    case META_SETPIXEL: if (!need(4)) return FALSE; SetPixel(dc, a.s(3), a.s(2), a.d(0)); return TRUE;
    // Layout: count, the text padded to whole words, then y and x. Five characters take 3 words,
    // which puts y at word 4 and x at word 5, so the record needs 6 parameter words.
    case META_TEXTOUT: {
      if (!need(1)) return FALSE;
      int count = a.s(0);
      // Must precede the cast to unsigned, where a negative count would turn into a huge length.
      if (count < 0) return FALSE;
      uint32_t textWords = (static_cast<uint32_t>(count) + 1) / 2;
      if (!need(1 + textWords + 2)) return FALSE;
      std::string text(reinterpret_cast<const char*>(a.bytes(1)), static_cast<size_t>(count));
      TextOut(dc, a.s(1 + textWords + 1), a.s(1 + textWords), text.data(), count);
      return TRUE;
    }
    // Unlike TextOut, the position comes first: y, x, count and options, then an optional
    // rectangle, the text and optional advances.
    case META_EXTTEXTOUT: {
      if (!need(4)) return FALSE;
      int y = a.s(0), x = a.s(1), count = a.s(2);
      UINT opts = a.u(3);
      if (count < 0) return FALSE;
      uint32_t at = 4;
      RECT rc{};
      // The rectangle is present only when one of these two flags is set; otherwise the text
      // starts at word 4 instead of word 8.
      bool hasRect = (opts & (ETO_OPAQUE | ETO_CLIPPED)) != 0;
      if (hasRect) {
        if (!need(8)) return FALSE;
        rc = RECT{a.s(4), a.s(5), a.s(6), a.s(7)};
        at = 8;
      }
      uint32_t textWords = (static_cast<uint32_t>(count) + 1) / 2;
      if (!need(at + textWords)) return FALSE;
      std::string text(reinterpret_cast<const char*>(a.bytes(at)), static_cast<size_t>(count));
      at += textWords;
      std::vector<int16_t> dx;
      // No flag announces the advances, so they are recognised by the words left over. Five
      // characters without a rectangle end at word 7, and the advances count only if the record
      // has at least 12 parameter words. With fewer, the text is drawn with the font's own
      // spacing.
      if (count > 0 && a.n >= at + static_cast<uint32_t>(count)) {
        for (int i = 0; i < count; ++i) dx.push_back(a.s(at + static_cast<uint32_t>(i)));
      }
      ExtTextOut(dc, x, y, opts, hasRect ? &rc : nullptr, text.data(), static_cast<UINT>(count),
                 dx.empty() ? nullptr : dx.data());
      return TRUE;
    }
    case META_POLYGON:
    case META_POLYLINE: {
      if (!need(1)) return FALSE;
      int count = a.s(0);
      // Each point takes two words, x before y, after the count in word 0. The vector is sized
      // only once the record is known to hold them all.
      if (count < 0 || !need(1 + 2 * static_cast<uint32_t>(count))) return FALSE;
      std::vector<POINT> pts(static_cast<size_t>(count));
      for (int i = 0; i < count; ++i) pts[static_cast<size_t>(i)] = POINT{a.s(1 + 2 * i), a.s(2 + 2 * i)};
      // Fewer than two points draw nothing, but the record still counts as played.
      if (count >= 2) {
        if (fn == META_POLYGON) Polygon(dc, pts.data(), count);
        else Polyline(dc, pts.data(), count);
      }
      return TRUE;
    }
    // Layout: the number of polygons, one point count for each, then all the points in one run.
    // Polygons of 3 and 4 points put the first point at word 3 and need 3 + 14 = 17 words.
    case META_POLYPOLYGON: {
      if (!need(1)) return FALSE;
      int polys = a.s(0);
      if (polys < 0 || !need(1 + static_cast<uint32_t>(polys))) return FALSE;
      std::vector<int16_t> counts(static_cast<size_t>(polys));
      // Summed in 64 bits and compared with the record's length before the points are allocated,
      // so the counts cannot ask for more memory than the record backs up with data.
      uint64_t total = 0;
      for (int i = 0; i < polys; ++i) {
        counts[static_cast<size_t>(i)] = a.s(1 + static_cast<uint32_t>(i));
        if (counts[static_cast<size_t>(i)] < 0) return FALSE;
        total += static_cast<uint64_t>(counts[static_cast<size_t>(i)]);
      }
      uint64_t at = 1 + static_cast<uint64_t>(polys);
      if (a.n < at + 2 * total) return FALSE;
      std::vector<POINT> pts(static_cast<size_t>(total));
      for (uint64_t i = 0; i < total; ++i)
        pts[i] = POINT{a.s(static_cast<uint32_t>(at + 2 * i)), a.s(static_cast<uint32_t>(at + 2 * i + 1))};
      if (polys > 0) PolyPolygon(dc, pts.data(), counts.data(), polys);
      return TRUE;
    }
    case META_ESCAPE: {
      // Comments and printer escapes draw nothing here.
      if (!need(2)) return FALSE;
      // Word 1 is the length of the data in bytes, rounded up to whole words for the check: 5
      // bytes need 2 + 3 = 5 words.
      uint32_t bytes = a.u(1);
      return a.n >= 2 + (bytes + 1) / 2 ? TRUE : FALSE;
    }
    case META_SELECTOBJECT: {
      if (!need(1)) return FALSE;
      HGDIOBJ h = object(0);
      if (!h) return FALSE;
      SelectObject(dc, h);
      return TRUE;
    }
    case 0x012C: {  // select clip region
      if (!need(1)) return FALSE;
      HGDIOBJ h = object(0);
      // An entry that is not a region leaves the clip alone. Index 0 with nothing in that slot
      // removes the clip.
      if (GetObjectType(h) == OBJ_REGION) SelectClipRgn(dc, h);
      else if (a.u(0) == 0 && !h) SelectClipRgn(dc, 0);
      return TRUE;
    }
    case META_DELETEOBJECT: {
      if (!need(1)) return FALSE;
      HGDIOBJ h = object(0);
      if (!h) return FALSE;
      // Cannot be null, as the DC was checked on entry.
      Dc* d = DcOf(dc);
      // An object in use goes back to the stock one of its kind first.
      if (d->st.pen == h) SelectObject(dc, GetStockObject(BLACK_PEN));
      // Deleting a handle that is still selected would leave the DC's state naming a dead object.
      if (d->st.brush == h) SelectObject(dc, GetStockObject(WHITE_BRUSH));
      if (d->st.font == h) SelectObject(dc, GetStockObject(SYSTEM_FONT));
      DeleteObject(h);
      // The index is in range because `object` found a handle there. Clearing the slot frees it
      // for Store and keeps EndPlay from deleting the object twice.
      table->objectHandle[a.u(0)] = 0;
      return TRUE;
    }
    case META_CREATEPENINDIRECT: {
      if (!need(5)) return FALSE;
      LOGPEN lp{a.u(0), {a.s(1), a.s(2)}, a.d(3)};
      // A style beyond the known ones is drawn as a solid line instead of failing the record,
      // which would end the playback.
      if (lp.lopnStyle > PS_INSIDEFRAME) lp.lopnStyle = PS_SOLID;
      return Store(table, objects, CreatePenIndirect(&lp)) ? TRUE : FALSE;
    }
    case META_CREATEBRUSHINDIRECT: {
      if (!need(4)) return FALSE;
      LOGBRUSH lb{a.u(0), a.d(1), a.s(3)};
      // Solid brushes and hatches within range are made as asked. Any other style becomes a hollow
      // brush, so that its slot is still taken and the later indexes hold.
      HBRUSH h = 0;
      if (lb.lbStyle == BS_SOLID) h = CreateSolidBrush(lb.lbColor);
      else if (lb.lbStyle == BS_HATCHED && lb.lbHatch >= 0 && lb.lbHatch <= HS_DIAGCROSS)
        h = CreateHatchBrush(lb.lbHatch, lb.lbColor);
      else {
        LOGBRUSH hollow{BS_NULL, 0, 0};
        h = CreateBrushIndirect(&hollow);
      }
      return Store(table, objects, h) ? TRUE : FALSE;
    }
    case META_DIBCREATEPATTERNBRUSH: {
      if (!need(2)) return FALSE;
      QImage img;
      bool mono = false;
      // Words 0 and 1 hold the style and the colour usage and are not consulted; the packed DIB
      // starts at word 2.
      if (!UnpackDib(a.bytes(2), size_t(a.n - 2) * 2, &img, &mono)) return FALSE;
      HBITMAP bm = CreateBitmap(std::max(1, img.width()), std::max(1, img.height()), 1,
                                mono ? 1 : 24, nullptr);
      if (!bm) return FALSE;
      // A pattern is at most 8 by 8 pixels, so a 16 by 16 DIB contributes only its top left
      // quarter.
      Object(bm)->bitmap->image = img.copy(0, 0, std::min(8, img.width()), std::min(8, img.height()));
      HBRUSH h = CreatePatternBrush(bm);
      // The bitmap only carries the pattern to CreatePatternBrush and is never put in the table,
      // so it goes whether or not the brush was made.
      DeleteObject(bm);
      return Store(table, objects, h) ? TRUE : FALSE;
    }
    case META_CREATEFONTINDIRECT: {
      // Nine words are the 18 bytes before the face name. The name may be cut short: a 12-word
      // record carries 6 bytes of it, and the zeroed buffer supplies the rest of the 50 bytes.
      if (!need(9)) return FALSE;
      uint8_t buf[50] = {};
      std::memcpy(buf, a.bytes(0), std::min<size_t>(50, size_t(a.n) * 2));
      LOGFONT lf;
      GetLogFont(buf, &lf);
      return Store(table, objects, CreateFontIndirect(&lf)) ? TRUE : FALSE;
    }
    case 0x06FF: {
      QRegion r;
      if (!UnpackRegion(a.bytes(0), size_t(a.n) * 2, &r)) return FALSE;
      // An empty region object is made first, then given the unpacked shape.
      HRGN h = CreateRectRgn(0, 0, 0, 0);
      if (!h) return FALSE;
      Object(h)->region = r;
      return Store(table, objects, h) ? TRUE : FALSE;
    }
    // Failing here would end the playback, and storing nothing would shift the slots of the
    // objects created later.
    case 0x00F7:
    case 0x01F9:
      return Store(table, objects, Placeholder()) ? TRUE : FALSE;
    case 0x0228: {  // fill region: region, brush
      if (!need(2)) return FALSE;
      HGDIOBJ r = object(0), b = object(1);
      if (!r || !b) return FALSE;
      // Both handles must exist, but one of the wrong kind, such as a placeholder, only skips the
      // drawing.
      if (GetObjectType(r) == OBJ_REGION && GetObjectType(b) == OBJ_BRUSH) FillRgn(dc, r, b);
      return TRUE;
    }
    case 0x0429: {  // frame region: region, brush, height, width
      if (!need(4)) return FALSE;
      HGDIOBJ r = object(0), b = object(1);
      if (!r || !b) return FALSE;
      // Height comes before width in the record, so the two are swapped for the call.
      if (GetObjectType(r) == OBJ_REGION && GetObjectType(b) == OBJ_BRUSH)
        FrameRgn(dc, r, b, a.s(3), a.s(2));
      return TRUE;
    }
    case 0x012A:    // invert region
    case 0x012B: {  // paint region
      if (!need(1)) return FALSE;
      HGDIOBJ r = object(0);
      if (!r) return FALSE;
      if (GetObjectType(r) == OBJ_REGION) {
        if (fn == 0x012A) InvertRgn(dc, r);
        else PaintRgn(dc, r);
      }
      return TRUE;
    }
    case META_DIBBITBLT: {
      // Twelve words leave 9 parameters: the usual 8 and one extra word between the source and
      // destination fields, which moves the height, width, y and x up by one. A single word could
      // not hold a DIB header, so the size alone tells the two forms apart.
      if (size == 12) {  // no bitmap: a pattern blit
        if (!need(9)) return FALSE;
        PatBlt(dc, a.s(8), a.s(7), a.s(6), a.s(5), a.d(0));
        return TRUE;
      }
      if (!need(8)) return FALSE;
      // A blit does not scale, so one width and height serve for both source and destination.
      int w = a.s(5), h = a.s(4);
      return DrawDibRecord(dc, a, 8, a.s(7), a.s(6), w, h, a.s(3), a.s(2), w, h, a.d(0), false)
                 ? TRUE
                 : FALSE;
    }
    case META_DIBSTRETCHBLT: {
      // The same rule as for the plain blit, with two more words for the source size: 14 - 3 = 11
      // parameters instead of 10.
      if (size == 14) {
        if (!need(11)) return FALSE;
        PatBlt(dc, a.s(10), a.s(9), a.s(8), a.s(7), a.d(0));
        return TRUE;
      }
      if (!need(10)) return FALSE;
      return DrawDibRecord(dc, a, 10, a.s(9), a.s(8), a.s(7), a.s(6), a.s(5), a.s(4), a.s(3),
                           a.s(2), a.d(0), false)
                 ? TRUE
                 : FALSE;
    }
    case META_STRETCHDIB: {
      if (!need(11)) return FALSE;
      // Word 2, the colour usage, is skipped; the source fields start at word 3 and the DIB at
      // word 11. The source row counts from the bottom here.
      return DrawDibRecord(dc, a, 11, a.s(10), a.s(9), a.s(8), a.s(7), a.s(6), a.s(5), a.s(4),
                           a.s(3), a.d(0), true)
                 ? TRUE
                 : FALSE;
    }
    case META_SETDIBTODEV: {
      if (!need(9)) return FALSE;
      int w = a.s(6), h = a.s(5);
      Dc* d = DcOf(dc);
      // One device pixel per DIB pixel.
      int lw = UnmapDX(d, w), lh = UnmapDY(d, h);
      return DrawDibRecord(dc, a, 9, a.s(8), a.s(7), lw, lh, a.s(4), a.s(3), w, h, SRCCOPY, true)
                 ? TRUE
                 : FALSE;
    }
    default:
      // Records this layer does not draw (palettes, old bitmap forms) are
      // passed over.
      return TRUE;
  }
}

namespace {

// Walks the records of a metafile's bits, calling `each` with an aligned
// copy of every record before the end record. False for malformed bits or
// when `each` stops.
template <typename F>
bool WalkRecords(const std::vector<uint8_t>& bits, F each) {
  // Must come first: the reads below rely on the header being complete and on its size fitting
  // within the bits.
  if (!CheckMetaHeader(bits.data(), bits.size())) return false;
  // The end comes from the header's word count, not from the vector, so bytes after it are
  // ignored.
  size_t end = static_cast<size_t>(GetDword(bits.data() + 6)) * 2;
  size_t at = static_cast<size_t>(GetWord(bits.data() + 2)) * 2;
  // Records start on any even byte, while METARECORD begins with a 32-bit field. The uint32_t
  // storage gives the copy the alignment the cast needs.
  std::vector<uint32_t> aligned;
  while (at + 6 <= end) {
    uint32_t words = GetDword(&bits[at]);
    // A size below 3 could leave the walk standing still, and one past the end would read outside
    // the bits.
    if (words < 3 || static_cast<uint64_t>(words) * 2 > end - at) return false;
    WORD fn = GetWord(&bits[at + 4]);
    // The end record is not passed to `each`, and anything behind it is ignored.
    if (fn == META_EOF) return true;
    size_t bytes = static_cast<size_t>(words) * 2;
    // Rounds up to whole 32-bit units: a 10-byte record takes 3 of them, with the last two bytes
    // zero.
    aligned.assign((bytes + 3) / 4, 0);
    std::memcpy(aligned.data(), &bits[at], bytes);
    if (!each(reinterpret_cast<METARECORD*>(aligned.data()))) return false;
    at += bytes;
  }
  // A metafile must end with its end record.
  return false;
}

// What one playback must keep: the object table it fills and the DC's objects from before it, to
// be put back at the end.
struct PlayState {
  std::vector<HGDIOBJ> table;  // one slot more than the header's count, never used
  UINT objects = 0;
  HGDIOBJ pen, brush, font;
};

// Call only after CheckMetaHeader has accepted the bits, as the header is read here without a
// length check.
PlayState BeginPlay(Dc* d, const std::vector<uint8_t>& bits) {
  PlayState s;
  s.objects = GetWord(bits.data() + 10);
  // The extra slot also means that data() points at a real entry when the header declares no
  // objects.
  s.table.assign(s.objects + 1u, 0);
  s.pen = d->st.pen;
  s.brush = d->st.brush;
  s.font = d->st.font;
  return s;
}

// The DC gets its own objects back and the played objects are deleted.
void EndPlay(HDC dc, PlayState& s) {
  Dc* d = DcOf(dc);
  // An enumeration callback can delete the DC, so it is looked up again rather than kept from the
  // start.
  if (!d) return;
  // Selecting comes before deleting, so that no played object is still in use when it goes.
  if (s.pen) SelectObject(dc, s.pen);
  if (s.brush) SelectObject(dc, s.brush);
  if (s.font) SelectObject(dc, s.font);
  for (HGDIOBJ h : s.table) {
    // Slots emptied by delete records are 0 and are skipped.
    if (h) DeleteObject(h);
  }
}

}  // namespace

BOOL PlayMetaFile(HDC dc, HMETAFILE metafile) {
  Dc* d = DcOf(dc);
  GdiObject* m = ObjectOf(metafile, ObjKind::MetaFile);
  if (!d || !m) return FALSE;
  std::vector<uint8_t> bits = m->meta;  // playing may touch the handle table
  if (!CheckMetaHeader(bits.data(), bits.size())) return FALSE;
  // Taken before the first record so that it captures the DC's own objects. EndPlay must follow on
  // success and failure alike.
  PlayState s = BeginPlay(d, bits);
  UINT n = s.objects;
  // The vector must not grow from here on, or this pointer would dangle.
  HANDLETABLE* t = reinterpret_cast<HANDLETABLE*>(s.table.data());
  // The first record that fails stops the playback; what was drawn before it stays.
  bool ok = WalkRecords(bits, [&](METARECORD* r) { return PlayMetaFileRecord(dc, t, r, n) != 0; });
  EndPlay(dc, s);
  return ok ? TRUE : FALSE;
}

// Hands each record to the callback and draws nothing itself; a callback that wants the record
// drawn passes it to PlayMetaFileRecord with the same table.
BOOL EnumMetaFile(HDC dc, HMETAFILE metafile, MFENUMPROC proc, LPARAM data) {
  Dc* d = DcOf(dc);
  GdiObject* m = ObjectOf(metafile, ObjKind::MetaFile);
  if (!d || !m || !proc) return FALSE;
  // The walk runs on a copy, so the callback may delete the metafile.
  std::vector<uint8_t> bits = m->meta;
  if (!CheckMetaHeader(bits.data(), bits.size())) return FALSE;
  PlayState s = BeginPlay(d, bits);
  int n = static_cast<int>(s.objects);
  HANDLETABLE* t = reinterpret_cast<HANDLETABLE*>(s.table.data());
  // A zero from the callback ends the walk, and the result is then FALSE, just as for malformed
  // bits.
  bool ok = WalkRecords(bits, [&](METARECORD* r) { return proc(dc, t, r, n, data) != 0; });
  EndPlay(dc, s);
  return ok ? TRUE : FALSE;
}

}  // namespace win
