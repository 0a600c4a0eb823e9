// Text output and measurement: TextOut, ExtTextOut, GetTextExtent and
// DrawText.
#include <cstring>
#include <string>

#include "platform/gdi/font_internal.h"
#include "platform/gdi/gdi_printer_internal.h"
#include "platform/gdi/raster.h"

namespace win {

using namespace gdi;

namespace {

// Clamps to the 16-bit range instead of wrapping: 40000 becomes 32767, where a plain cast would
// give -25536.
int16_t C16(int v) { return static_cast<int16_t>(v > 32767 ? 32767 : v < -32768 ? -32768 : v); }

// Packs the bytes into metafile words two at a time, the first in the low byte. An odd count
// leaves the last high byte zero: "abc" becomes 0x6261, 0x0063.
void PutText(std::vector<uint16_t>* w, const char* text, size_t n) {
  for (size_t i = 0; i < n; i += 2) {
    uint8_t lo = static_cast<uint8_t>(text[i]);
    uint8_t hi = i + 1 < n ? static_cast<uint8_t>(text[i + 1]) : 0;
    w->push_back(static_cast<uint16_t>(lo | (hi << 8)));
  }
}

// Device advances of each character: the font's, plus the character extra,
// or the caller's spacing (logical, mapped cumulatively so rounding does not
// add up).
std::vector<int> Advances(Dc* d, const RealFont& rf, int xLog, const char* text, size_t n,
                          const int16_t* dx) {
  std::vector<int> adv(n);
  if (dx) {
    int cum = 0;
    // Each advance is the difference of two mapped positions, so their sum is exactly the mapped
    // end minus the mapped start.
    int prev = MapX(d, xLog);
    for (size_t i = 0; i < n; ++i) {
      cum += dx[i];
      int next = MapX(d, xLog + cum);
      adv[i] = next - prev;
      prev = next;
    }
    return adv;
  }
  int extra = MapDX(d, d->st.charExtra);
  for (size_t i = 0; i < n; ++i) adv[i] = rf.advance(static_cast<uint8_t>(text[i])) + extra;
  return adv;
}

void FillDeviceRect(Dc* d, const QRect& r, uint32_t px) {
  Plotter p = MakePlotter(d, R2_COPYPEN);
  PlotFill(&p, d, r, nullptr, px);
}

// Maps a logical rectangle to device pixels, right and bottom edges excluded. A mapping that flips
// an axis puts the edges in reverse order, so they are swapped to keep width and height from going
// negative.
QRect DeviceRect(Dc* d, const RECT* rc) {
  int l = MapX(d, rc->left), t = MapY(d, rc->top), r = MapX(d, rc->right), b = MapY(d, rc->bottom);
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  return QRect(l, t, r - l, b - t);
}

// The drawing path shared by TextOut and ExtTextOut. The caller must already have checked the
// handle and the text, since the DC is used here without a test.
BOOL DrawRun(HDC dc, int x, int y, UINT options, const RECT* rect, const char* text, size_t n,
             const int16_t* dx) {
  Dc* d = DcOf(dc);
  // On a printer page the glyphs go as text, not pixels.
  bool printing = PrintingText(d);
  // With nothing to draw on, the call still succeeds, and the current position still moves as
  // later TA_UPDATECP calls expect.
  if (!printing && !Target(d)) {
    if (d->st.textAlign & TA_UPDATECP) {
      RealFont rf = RealiseCurrent(d);
      std::vector<int> adv = Advances(d, rf, d->st.posX, text, n, dx);
      int w = 0;
      for (int a : adv) w += a;
      d->st.posX = C16(d->st.posX + UnmapDX(d, w));
    }
    return TRUE;
  }
  RealFont rf = RealiseCurrent(d);
  bool updateCp = (d->st.textAlign & TA_UPDATECP) != 0;
  // Under TA_UPDATECP the run starts at the current position and the caller's x and y are ignored.
  if (updateCp) {
    x = d->st.posX;
    y = d->st.posY;
  }
  std::vector<int> adv = Advances(d, rf, x, text, n, dx);
  int width = 0;
  for (int a : adv) width += a;
  int X0 = MapX(d, x), Y0 = MapY(d, y);
  int left = X0;
  // TA_CENTER (6) contains the bit of TA_RIGHT (2), so the whole masked field is compared, not
  // single bits. A run 41 wide centred on 100 starts at 80.
  switch (d->st.textAlign & 6) {
    case TA_RIGHT: left = X0 - width; break;
    case TA_CENTER: left = X0 - width / 2; break;
    default: break;
  }
  int top = Y0;
  // TA_BASELINE (24) likewise contains TA_BOTTOM (8). With ascent 12, height 15 and Y0 at 100, the
  // top is 88 for baseline, 85 for bottom and 100 for top alignment.
  switch (d->st.textAlign & 24) {
    case TA_BASELINE: top = Y0 - rf.ascent; break;
    case TA_BOTTOM: top = Y0 - rf.height; break;
    default: break;
  }
  int baseline = top + rf.ascent;

  // ETO_CLIPPED clips everything this call draws to the rectangle.
  bool keepHas = d->st.hasClip;
  QRegion keepClip = d->st.clip;
  QRect optRect = rect ? DeviceRect(d, rect) : QRect();
  if ((options & ETO_CLIPPED) && rect) {
    // A DC without a clip region gets one spanning the 16-bit coordinates, so the intersection
    // leaves just the rectangle. This is in the state before the fills and the plotter below are
    // set up.
    d->st.clip = (keepHas ? keepClip : QRegion(-32768, -32768, 65535, 65535)) & optRect;
    d->st.hasClip = true;
  }
  uint32_t bk = DevicePixel(d, d->st.bkColor);
  // Backgrounds go down before the glyphs, which they would otherwise cover. The ETO_OPAQUE
  // rectangle is filled even for an empty string, while the text cell needs at least one
  // character.
  if ((options & ETO_OPAQUE) && rect) FillDeviceRect(d, optRect, bk);
  QRect cell(left, top, width, rf.height);
  if (d->st.bkMode == OPAQUE && n > 0) FillDeviceRect(d, cell, bk);

  if (n > 0) {
    Plotter plot = MakePlotter(d, R2_COPYPEN);
    uint32_t ink = DevicePixel(d, d->st.textColor);
    if (plot.ok()) {
      int pen = left;
      // Skipped when printing: PrinterTextRun below takes the whole run at once, with the same
      // advances.
      for (size_t i = 0; i < n && !printing; ++i) {
        uint8_t c = static_cast<uint8_t>(text[i]);
        // A space has no ink to plot, but the pen still moves past it.
        if (c != ' ') {
          const GlyphBitmap& g = rf.face->glyphBitmap(rf.face->glyphFor[c], rf.em);
          int gx = pen + g.left, gy = baseline + g.top;
          if (QRect(gx, gy, g.width, g.height).intersects(plot.box)) {
            for (int y = 0; y < g.height; ++y) {
              const uint8_t* row = g.on.data() + static_cast<size_t>(y) * static_cast<size_t>(g.width);
              for (int x = 0; x < g.width; ++x) {
                // Only set pixels are written, so whatever lies behind the glyph shows through
                // when the background is transparent.
                if (row[x]) plot.put(gx + x, gy + y, ink);
              }
            }
          }
        }
        pen += adv[i];
      }
      if (printing) PrinterTextRun(d, rf, left, baseline, text, n, adv);
      const FontFace& f = *rf.face;
      if (rf.underline) {
        // Font units are scaled to the em size and measured upwards from the baseline. With
        // position -100, em 20 and 1000 units per em, the offset is -2, so the line starts 2
        // pixels below the baseline.
        int ty = baseline - static_cast<int>(RoundDiv(int64_t(f.underlinePos) * rf.em, f.unitsPerEm));
        // At small sizes the scaled thickness can round to zero; one pixel keeps the line visible.
        int th = std::max(1, static_cast<int>(RoundDiv(int64_t(f.underlineSize) * rf.em, f.unitsPerEm)));
        PlotFill(&plot, d, QRect(left, ty, width, th), nullptr, ink);
      }
      if (rf.strikeOut) {
        int ty = baseline - static_cast<int>(RoundDiv(int64_t(f.strikePos) * rf.em, f.unitsPerEm));
        int th = std::max(1, static_cast<int>(RoundDiv(int64_t(f.strikeSize) * rf.em, f.unitsPerEm)));
        PlotFill(&plot, d, QRect(left, ty, width, th), nullptr, ink);
      }
    }
  }
  // Puts back the clip saved above. A return added between the two would leave the DC clipped to
  // this call's rectangle.
  d->st.hasClip = keepHas;
  d->st.clip = keepClip;
  if (updateCp) {
    // The position moves to the far end of the run: right for left-aligned text, left for
    // right-aligned text, and not at all for centred text.
    int lw = UnmapDX(d, width);
    if ((d->st.textAlign & 6) == TA_RIGHT) lw = -lw;
    if ((d->st.textAlign & 6) == TA_CENTER) lw = 0;
    d->st.posX = C16(x + lw);
  }
  return TRUE;
}

}  // namespace

BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count) {
  Dc* d = DcOf(dc);
  if (!d || count < 0 || (count > 0 && !text)) return FALSE;
  if (IsMeta(dc)) {
    // The record holds the count, the packed text, then y before x. The count is needed because
    // the padding hides whether the length was odd.
    std::vector<uint16_t> w = {static_cast<uint16_t>(count)};
    PutText(&w, text, static_cast<size_t>(count));
    w.push_back(static_cast<uint16_t>(y));
    w.push_back(static_cast<uint16_t>(x));
    MetaRecordWords(dc, META_TEXTOUT, w);
    return TRUE;
  }
  return DrawRun(dc, x, y, 0, nullptr, text, static_cast<size_t>(count), nullptr);
}

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                const int16_t* dx) {
  Dc* d = DcOf(dc);
  if (!d || (count > 0 && !text)) return FALSE;
  if (IsMeta(dc)) {
    std::vector<uint16_t> w = {static_cast<uint16_t>(y), static_cast<uint16_t>(x),
                               static_cast<uint16_t>(count), static_cast<uint16_t>(options)};
    // The rectangle's four words are present only when an option uses it. Otherwise both flags are
    // cleared, so the options word always tells whether those words follow.
    if (rect && (options & (ETO_OPAQUE | ETO_CLIPPED))) {
      w.insert(w.end(), {static_cast<uint16_t>(rect->left), static_cast<uint16_t>(rect->top),
                         static_cast<uint16_t>(rect->right), static_cast<uint16_t>(rect->bottom)});
    } else {
      w[3] = static_cast<uint16_t>(options & ~(ETO_OPAQUE | ETO_CLIPPED));
    }
    PutText(&w, text, count);
    if (dx) {
      for (UINT i = 0; i < count; ++i) w.push_back(static_cast<uint16_t>(dx[i]));
    }
    MetaRecordWords(dc, META_EXTTEXTOUT, w);
    return TRUE;
  }
  return DrawRun(dc, x, y, options, rect, text, count, dx);
}

// Width in the low word, height in the high word, in logical units; 0 for bad arguments. It adds
// up the same advances as drawing without caller spacing. The absolute values cover mappings with
// a reversed axis.
DWORD GetTextExtent(HDC dc, LPCSTR text, int count) {
  Dc* d = DcOf(dc);
  if (!d || count < 0 || (count > 0 && !text)) return 0;
  RealFont rf = RealiseCurrent(d);
  int w = 0;
  int extra = MapDX(d, d->st.charExtra);
  for (int i = 0; i < count; ++i) w += rf.advance(static_cast<uint8_t>(text[i])) + extra;
  int lw = std::abs(UnmapDX(d, w));
  int lh = std::abs(UnmapDY(d, rf.height));
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(lw), static_cast<WORD>(lh)));
}

namespace {

struct Line {
  std::string text;
  int prefixAt = -1;  // the index of the character to underline
};

int Width(HDC dc, const std::string& s) {
  return LOWORD(GetTextExtent(dc, s.data(), static_cast<int>(s.size())));
}

// Removes prefix marks: "&x" underlines x, "&&" is one "&".
Line StripPrefix(const std::string& s, bool prefix) {
  // With prefixes on, "a&&b&c" gives the text "a&bc" with prefixAt 3, an index into the stripped
  // text. The last mark wins, and a lone "&" at the very end stays as a character.
  Line l;
  if (!prefix) {
    l.text = s;
    return l;
  }
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&' && i + 1 < s.size()) {
      if (s[i + 1] != '&') l.prefixAt = static_cast<int>(l.text.size());
      ++i;
    }
    l.text.push_back(s[i]);
  }
  return l;
}

std::string ExpandTabs(HDC dc, const std::string& s) {
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  // Tab stops lie eight average characters apart, counted from the start of the paragraph.
  int stop = std::max(1, 8 * tm.tmAveCharWidth);
  int space = std::max(1, Width(dc, " "));
  std::string out;
  for (char c : s) {
    if (c != '\t') {
      out.push_back(c);
      continue;
    }
    int w = Width(dc, out);
    // The next stop is strictly beyond the current width, so a tab adds at least one space. Spaces
    // are added until the gap is under half a space: from width 31 with stops every 56 and spaces
    // of 4, six spaces reach 55.
    int next = (w / stop + 1) * stop;
    do {
      out.push_back(' ');
    } while (Width(dc, out) < next && (next - Width(dc, out)) >= space / 2);
    (void)w;
  }
  return out;
}

}  // namespace

// Splits the text into lines, then either measures them or draws them through ExtTextOut. Returns
// the height of all lines together, or 0 for bad arguments. A negative count means the text ends
// at its NUL.
int DrawText(HDC dc, LPCSTR text, int count, RECT* rect, UINT format) {
  Dc* d = DcOf(dc);
  if (!d || !rect || !text) return 0;
  size_t n = count < 0 ? std::strlen(text) : static_cast<size_t>(count);
  std::string all(text, n);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  int lineH = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
  int boxW = rect->right - rect->left;
  bool prefix = !(format & DT_NOPREFIX);

  // Split into paragraphs, then wrap each at spaces to the rectangle's width.
  std::vector<std::string> paras;
  if (format & DT_SINGLELINE) {
    paras.push_back(all);
  } else {
    std::string cur;
    for (size_t i = 0; i < all.size(); ++i) {
      char c = all[i];
      if (c == '\r' || c == '\n') {
        paras.push_back(cur);
        cur.clear();
        // A CR LF pair is one break. Text ending in a break still gets an empty last line, so
        // "a\r\n" counts as two lines.
        if (c == '\r' && i + 1 < all.size() && all[i + 1] == '\n') ++i;
      } else {
        cur.push_back(c);
      }
    }
    paras.push_back(cur);
  }
  std::vector<Line> lines;
  for (std::string& p : paras) {
    if (format & DT_EXPANDTABS) p = ExpandTabs(dc, p);
    if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE)) {
      lines.push_back(StripPrefix(p, prefix));
      continue;
    }
    size_t at = 0;
    // The loop below does not run for an empty paragraph, so its blank line is added here.
    if (p.empty()) lines.push_back(Line{});
    while (at < p.size()) {
      // The longest run of whole words that fits; a word too long for the
      // width takes a line of its own.
      size_t end = at, best = std::string::npos;
      while (end <= p.size()) {
        size_t sp = p.find(' ', end);
        size_t wordEnd = sp == std::string::npos ? p.size() : sp;
        // Measured without prefix marks, which take no room on screen. The first word is accepted
        // whatever its width. For "one two three" with room for "one two", best stops at 7 and the
        // next line starts at 8.
        if (Width(dc, StripPrefix(p.substr(at, wordEnd - at), prefix).text) > boxW &&
            best != std::string::npos)
          break;
        best = wordEnd;
        if (sp == std::string::npos) break;
        end = sp + 1;
      }
      if (best == std::string::npos || best <= at) best = p.find(' ', at) == std::string::npos ? p.size() : p.find(' ', at);
      lines.push_back(StripPrefix(p.substr(at, best - at), prefix));
      at = best;
      while (at < p.size() && p[at] == ' ') ++at;
    }
  }
  int total = lineH * static_cast<int>(lines.size());
  if (format & DT_CALCRECT) {
    int maxW = 0;
    for (const Line& l : lines) maxW = std::max(maxW, Width(dc, l.text));
    // Only right and bottom change, and nothing is drawn. The width becomes that of the widest
    // line, which can exceed the original box when one word is too long for it.
    rect->right = static_cast<int16_t>(rect->left + maxW);
    rect->bottom = static_cast<int16_t>(rect->top + total);
    return total;
  }
  int y = rect->top;
  if (format & DT_SINGLELINE) {
    // Vertical placement applies to single-line text only. With top 10, bottom 50 and a line
    // height of 16, y is 22, leaving 12 above and below.
    if (format & DT_VCENTER) y = (rect->top + rect->bottom - lineH) / 2;
    else if (format & DT_BOTTOM) y = rect->bottom - lineH;
  }
  // The positions below are left and top corners, so the alignment is set to 0 for the drawing.
  // This also turns off TA_UPDATECP, which would ignore them.
  UINT keepAlign = GetTextAlign(dc);
  if (keepAlign != 0) SetTextAlign(dc, 0);
  UINT opts = (format & DT_NOCLIP) ? 0 : ETO_CLIPPED;
  for (const Line& l : lines) {
    int w = Width(dc, l.text);
    int x = rect->left;
    if (format & DT_CENTER) x = (rect->left + rect->right - w) / 2;
    else if (format & DT_RIGHT) x = rect->right - w;
    ExtTextOut(dc, x, y, opts, opts ? rect : nullptr, l.text.data(),
               static_cast<UINT>(l.text.size()), nullptr);
    if (l.prefixAt >= 0) {
      int ux = x + Width(dc, l.text.substr(0, static_cast<size_t>(l.prefixAt)));
      int uw = Width(dc, l.text.substr(static_cast<size_t>(l.prefixAt), 1));
      int uy = y + tm.tmAscent + 1;
      HPEN pen = CreatePen(PS_SOLID, 0, GetTextColor(dc));
      HGDIOBJ old = SelectObject(dc, pen);
      int rop = SetROP2(dc, R2_COPYPEN);
      // Drawing the underline moves the current position, so it is saved here and put back
      // afterwards.
      DWORD pos = GetCurrentPosition(dc);
      MoveTo(dc, ux, uy);
      LineTo(dc, ux + uw, uy);
      // The casts restore the sign: a word of 0xFFFB is -5, not 65531.
      MoveTo(dc, static_cast<int16_t>(LOWORD(pos)), static_cast<int16_t>(HIWORD(pos)));
      SetROP2(dc, rop);
      // The old pen goes back first, because a pen must not be deleted while it is selected into a
      // DC.
      SelectObject(dc, old);
      DeleteObject(pen);
    }
    y += lineH;
  }
  if (keepAlign != 0) SetTextAlign(dc, keepAlign);
  return total;
}

}  // namespace win
