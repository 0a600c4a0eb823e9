/*
 * Turns line types, fill styles and colour indexes into GDI pens, brushes and text colours, and
 * font-table rows into logical fonts. A pen or brush request is compared with the last one, then
 * with a small cache; only then is a new object created, pushing out the least recently used when
 * the cache is full. A cached object is taken out of the device contexts that may hold it before
 * it is deleted. Caches, clocks and last requests are file-wide state, so code that changes a
 * context's selection or the palette must have the last requests forgotten.
 */
#include "engine/drawing_resources.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/font_table.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/user/user.h"
#include "resources/program_resources.h"
#include "shell/drawing_context.h"
#include "shell/page_window.h"
#include "shell/printer_context.h"
#include "shell/settings_values.h"
#include "store/object_table.h"
#include "store/geometry.h"
#include "store/object_tree.h"
#include "store/polygons.h"

namespace engine {

namespace {

constexpr int kPenCacheSize = 4;
constexpr int kBrushCacheSize = 4;

// An entry whose pen is 0 is empty. The stamp is the clock's value at the last use, so the
// smallest stamp marks the pen unused for longest.
struct PenEntry {
  win::HPEN pen;
  win::LOGPEN logical;
  uint32_t stamp;
};
// For a pattern brush, logical serves only as the cache key: its lbColor holds the fill style
// number, not a colour.
struct BrushEntry {
  win::HBRUSH brush;
  win::LOGBRUSH logical;
  uint32_t stamp;
};

// The key of the last request. A request that gets past the shortcut in SelectPen either rewrites
// it or resets it to index -1, so it does not go on naming an entry whose pen was replaced.
struct PenRequest {
  win::HDC dc;
  int16_t lineType, color, width;
  int index;  // the cache entry it selected; -1 when none
};
struct BrushRequest {
  win::HDC dc;
  int16_t fill, color;
  int index;
};

PenEntry g_pens[kPenCacheSize] = {};
BrushEntry g_brushes[kBrushCacheSize] = {};
uint32_t g_penClock = 0;
uint32_t g_brushClock = 0;
PenRequest g_lastPen = {0, 0, 0, 0, -1};
BrushRequest g_lastBrush = {0, 0, 0, -1};
int16_t g_transferMode = 8;

// A metafile context records calls instead of drawing, so its current state cannot be relied on
// for shortcuts: selections and modes must be issued again to get into the record.
bool IsRecording(win::HDC dc) { return win::GetObjectType(dc) == win::OBJ_METADC; }

// The y part of the width is left out because GDI ignores it.
bool SameLogPen(const win::LOGPEN& a, const win::LOGPEN& b) {
  return a.lopnStyle == b.lopnStyle && a.lopnWidth.x == b.lopnWidth.x &&
         a.lopnColor == b.lopnColor;
}
bool SameLogBrush(const win::LOGBRUSH& a, const win::LOGBRUSH& b) {
  return a.lbStyle == b.lbStyle && a.lbColor == b.lbColor && a.lbHatch == b.lbHatch;
}

// Every device context that may hold one of our pens or brushes: the
// target, the renderer's drawing context, the active page window's and each
// page window's own context, and the printer's information context.
struct DeselectData {
  win::HDC target;
  int stockIndex;
};
// Context 0 is passed over, so a caller without a target context can still clear the others.
void DeselectFrom(win::HDC dc, int stockIndex) {
  if (dc != 0) win::SelectObject(dc, win::GetStockObject(stockIndex));
}
int16_t DeselectInPageWindow(win::HWND window, void* data) {
  auto* d = static_cast<DeselectData*>(data);
  DeselectFrom(shell::GetPageWindowContext(window), d->stockIndex);
  return 1;
}
// GDI does not properly delete a pen or brush that is still selected somewhere, so a stock object
// takes its place in these contexts first. The target itself loses its pen or brush too and must
// be given a new one.
void DeselectEverywhere(win::HDC target, int stockIndex) {
  DeselectFrom(target, stockIndex);
  DeselectFrom(shell::GetDrawingContext(), stockIndex);
  DeselectFrom(shell::GetActivePageContext(), stockIndex);
  DeselectData data{target, stockIndex};
  shell::EnumPageWindows(DeselectInPageWindow, &data);
}

// An empty entry wins over any used one; otherwise the smallest stamp loses its place, the lower
// index on a tie. Stamps 7, 3, 9, 5 give entry 1.
template <typename Entry>
int ChooseVictim(Entry* entries, int size, bool (*empty)(const Entry&)) {
  for (int i = 0; i < size; ++i)
    if (empty(entries[i])) return i;
  int victim = 0;
  for (int i = 1; i < size; ++i)
    if (entries[i].stamp < entries[victim].stamp) victim = i;
  return victim;
}

// Patterns stay fixed to the page while it scrolls: the brush origin is the
// device position of the page origin, modulo 8.
void AlignBrush(win::HDC dc, win::HBRUSH brush) {
  if (IsRecording(dc)) return;
  win::POINT origin{0, 0};
  win::LPtoDP(dc, &origin, 1);
  win::UnrealizeObject(brush);
  // The remainder takes the sign of the position, so a page scrolled past the origin needs the
  // shift into 0 to 7: -3 gives -3, then 5.
  int x = origin.x % 8, y = origin.y % 8;
  if (x < 0) x += 8;
  if (y < 0) y += 8;
  win::SetBrushOrg(dc, x, y);
}

}  // namespace

int PenStyleForLine(int16_t lineType) {
  switch (lineType) {
    case 0: return win::PS_NULL;
    case 3: case 21: case 22: case 23: case 24: case 102: return win::PS_DOT;
    case 103: return win::PS_DASH;
    case 104: return win::PS_DASHDOT;
    case 105: return win::PS_DASHDOTDOT;
    default: return win::PS_SOLID;
  }
}

namespace {
// The answer for "no hatch" has to be -1, because HS_HORIZONTAL is itself 0.
int HatchStyleOf(int16_t fillStyle) {
  switch (fillStyle) {
    case 27: case 110: return win::HS_HORIZONTAL;
    case 8: case 111: return win::HS_VERTICAL;
    case 112: return win::HS_FDIAGONAL;
    case 28: case 113: return win::HS_BDIAGONAL;
    case 30: case 114: return win::HS_CROSS;
    case 115: return win::HS_DIAGCROSS;
    default: return -1;
  }
}
}  // namespace

int BrushStyleForFill(int16_t fillStyle) {
  if (fillStyle == 0) return win::BS_HOLLOW;
  if (fillStyle == 1 || fillStyle == 4 || fillStyle == 20) return win::BS_SOLID;
  if (HatchStyleOf(fillStyle) >= 0) return win::BS_HATCHED;
  return win::BS_PATTERN;
}

// A result of 0 is ambiguous: it is the horizontal hatch, a hollow or solid fill, or a pattern
// without a bitmap. Callers need BrushStyleForFill to tell these apart, and also to know whether
// they now own a bitmap.
int16_t HatchForFill(int16_t fillStyle) {
  int hatch = HatchStyleOf(fillStyle);
  if (hatch >= 0) return static_cast<int16_t>(hatch);
  if (BrushStyleForFill(fillStyle) != win::BS_PATTERN) return 0;
  char name[16];
  std::snprintf(name, sizeof name, "PatBit%d", fillStyle);
  return static_cast<int16_t>(win::LoadBitmap(resources::InstallProgramResources(), name));
}

// The window colour is read from the system on each call, so a changed colour scheme shows at the
// next request. With a white window, index 255 gives black. Indexes 16 to 254 fall through to
// palette entry 0.
win::COLORREF GetPaletteColor(int16_t index) {
  win::COLORREF window = win::GetSysColor(win::COLOR_WINDOW);
  if (index < 0) return window;
  if (index <= 15) return shell::GetDocumentPalette()[index];
  if (index == 255) return win::RGB(static_cast<win::BYTE>(255 - win::GetRValue(window)),
                                    static_cast<win::BYTE>(255 - win::GetGValue(window)),
                                    static_cast<win::BYTE>(255 - win::GetBValue(window)));
  return shell::GetDocumentPalette()[0];
}

win::HPEN SelectPen(win::HDC dc, int16_t lineType, int16_t colorIndex, int16_t width) {
  if (dc == 0) return 0;
  const bool recording = IsRecording(dc);
  // The shortcut compares the colour index, not the colour behind it. After a palette change it
  // would keep the old pen until ForgetPenAndBrush clears the key.
  if (!recording && g_lastPen.index >= 0 && g_lastPen.dc == dc && g_lastPen.lineType == lineType &&
      g_lastPen.color == colorIndex && g_lastPen.width == width && g_pens[g_lastPen.index].pen) {
    g_pens[g_lastPen.index].stamp = ++g_penClock;
    return g_pens[g_lastPen.index].pen;
  }
  win::LOGPEN logical{};
  logical.lopnStyle = static_cast<win::UINT>(PenStyleForLine(lineType));
  logical.lopnWidth.x = width;
  logical.lopnColor = GetPaletteColor(colorIndex);
  int index = -1;
  // At most one entry can match, since a pen is added only when this search finds none. The colour
  // compared here is the resolved one, so two indexes with the same colour share a pen.
  for (int i = 0; i < kPenCacheSize; ++i)
    if (g_pens[i].pen && SameLogPen(g_pens[i].logical, logical)) index = i;
  if (index < 0) {
    index = ChooseVictim<PenEntry>(g_pens, kPenCacheSize,
                                   [](const PenEntry& e) { return e.pen == 0; });
    // The old pen goes before the new one is created. If creation then fails, the entry stays
    // empty and the context may be left with the null pen.
    if (g_pens[index].pen) {
      DeselectEverywhere(dc, win::NULL_PEN);
      win::DeleteObject(g_pens[index].pen);
      g_pens[index] = PenEntry{};
    }
    win::HPEN pen = win::CreatePenIndirect(&logical);
    if (pen == 0) {
      g_lastPen = PenRequest{0, 0, 0, 0, -1};
      return 0;
    }
    g_pens[index] = PenEntry{pen, logical, 0};
  }
  g_pens[index].stamp = ++g_penClock;
  win::SelectObject(dc, g_pens[index].pen);
  g_lastPen = PenRequest{dc, lineType, colorIndex, width, index};
  return g_pens[index].pen;
}

win::HBRUSH SelectFillBrush(win::HDC dc, int16_t fillStyle, int16_t colorIndex) {
  if (dc == 0) return 0;
  const bool recording = IsRecording(dc);
  const int style = BrushStyleForFill(fillStyle);
  if (!recording && g_lastBrush.index >= 0 && g_lastBrush.dc == dc &&
      g_lastBrush.fill == fillStyle && g_lastBrush.color == colorIndex &&
      g_brushes[g_lastBrush.index].brush) {
    g_brushes[g_lastBrush.index].stamp = ++g_brushClock;
    return g_brushes[g_lastBrush.index].brush;
  }
  win::LOGBRUSH logical{};
  logical.lbStyle = static_cast<win::UINT>(style);
  if (style == win::BS_PATTERN) {
    // A pattern is cached once whatever its colour: it inks in the text
    // colour of the device context.
    logical.lbColor = static_cast<win::COLORREF>(fillStyle);
    logical.lbHatch = 0;
  } else {
    logical.lbColor = style == win::BS_HOLLOW ? 0 : GetPaletteColor(colorIndex);
    logical.lbHatch = style == win::BS_HATCHED ? HatchForFill(fillStyle) : 0;
  }
  int index = -1;
  for (int i = 0; i < kBrushCacheSize; ++i)
    if (g_brushes[i].brush && SameLogBrush(g_brushes[i].logical, logical)) index = i;
  // A cached brush may still be selected in some context, and AlignBrush is about to unrealize it,
  // which GDI requires to happen while it is not selected. A brush created below is not selected
  // anywhere yet.
  if (index >= 0) {
    DeselectEverywhere(dc, win::NULL_BRUSH);
  } else {
    win::HBRUSH brush = 0;
    if (style == win::BS_PATTERN) {
      // The handle came back as a signed 16-bit value; going through uint16_t keeps a handle such
      // as 0x8A04 from being sign-extended.
      auto bitmap = static_cast<win::HBITMAP>(static_cast<uint16_t>(HatchForFill(fillStyle)));
      if (bitmap == 0) {
        g_lastBrush = BrushRequest{0, 0, 0, -1};
        return 0;  // no such pattern: the device context keeps its brush
      }
      // The pattern brush keeps its own copy of the bits, so the bitmap loaded for this request
      // can be deleted at once.
      brush = win::CreatePatternBrush(bitmap);
      win::DeleteObject(bitmap);
    } else if (style == win::BS_HOLLOW) {
      brush = win::CreateBrushIndirect(&logical);
    } else if (style == win::BS_HATCHED) {
      brush = win::CreateHatchBrush(logical.lbHatch, logical.lbColor);
    } else {
      brush = win::CreateSolidBrush(logical.lbColor);
    }
    if (brush == 0) {
      g_lastBrush = BrushRequest{0, 0, 0, -1};
      return 0;
    }
    // Unlike the pen, the brush is created before an entry is given up, so a failed creation costs
    // no cached brush and leaves the context's selection alone.
    index = ChooseVictim<BrushEntry>(g_brushes, kBrushCacheSize,
                                     [](const BrushEntry& e) { return e.brush == 0; });
    if (g_brushes[index].brush) {
      DeselectEverywhere(dc, win::NULL_BRUSH);
      win::DeleteObject(g_brushes[index].brush);
    }
    g_brushes[index] = BrushEntry{brush, logical, 0};
  }
  g_brushes[index].stamp = ++g_brushClock;
  if (style == win::BS_PATTERN) win::SetTextColor(dc, GetPaletteColor(colorIndex));
  // The alignment has to come before the selection: a new brush origin takes effect when the
  // unrealized brush is next selected.
  AlignBrush(dc, g_brushes[index].brush);
  win::SelectObject(dc, g_brushes[index].brush);
  g_lastBrush = BrushRequest{dc, fillStyle, colorIndex, index};
  return g_brushes[index].brush;
}

int RasterOpForTransferMode(int16_t mode) {
  switch (mode) {
    case 1: case 9: return win::R2_MASKPEN;
    case 2: case 10: return win::R2_NOT;
    case 3: case 11: return win::R2_MERGENOTPEN;
    default: return win::R2_COPYPEN;
  }
}

// The raster operation is written only when it differs, except while recording, where it is always
// written. This overload leaves the mode remembered by the other one unchanged.
void SetTransferMode(win::HDC dc, int16_t mode) {
  if (dc == 0) return;
  int rop = RasterOpForTransferMode(mode);
  if (IsRecording(dc) || win::GetROP2(dc) != rop) win::SetROP2(dc, rop);
}

// The mode is remembered even when there is no drawing context to apply it to. Passing the
// returned value back in restores the earlier mode.
int16_t SetTransferMode(int16_t mode) {
  int16_t previous = g_transferMode;
  g_transferMode = mode;
  SetTransferMode(shell::GetDrawingContext(), mode);
  return previous;
}

void SetTextColors(win::HDC dc, int16_t colorIndex) {
  if (dc == 0) return;
  win::SetTextColor(dc, GetPaletteColor(colorIndex));
  win::SetBkColor(dc, GetPaletteColor(-1));
  // The text colour now differs from what a pattern brush inked with:
  // the next brush request with another colour must apply its own.
  g_lastBrush.color = colorIndex;
}

void ApplyTextColors(win::HDC dc, store::ObjectId object) {
  if (dc == 0) return;
  auto word = static_cast<uint32_t>(store::GetObjectField(object, store::ObjectField::Color));
  win::SetBkMode(dc, win::TRANSPARENT);
  win::SetTextColor(dc, GetPaletteColor(static_cast<int16_t>((word >> 8) & 0xFF)));
}

// The cached objects stay; only the shortcut is disabled. The next request resolves its colour
// afresh and reuses a cached pen or brush if one still fits.
void ForgetPenAndBrush() {
  g_lastPen = PenRequest{0, 0, 0, 0, -1};
  g_lastBrush = BrushRequest{0, 0, 0, -1};
}

void ForgetSelectedBrush() { g_lastBrush = BrushRequest{0, 0, 0, -1}; }

// The contexts must let go of the objects before the loops delete them. Clearing the entries and
// keys leaves the caches empty but usable: a later request simply creates again.
void FreeDrawingResources() {
  DeselectEverywhere(0, win::NULL_PEN);
  DeselectEverywhere(0, win::NULL_BRUSH);
  for (PenEntry& e : g_pens) {
    if (e.pen) win::DeleteObject(e.pen);
    e = PenEntry{};
  }
  for (BrushEntry& e : g_brushes) {
    if (e.brush) win::DeleteObject(e.brush);
    e = BrushEntry{};
  }
  ForgetPenAndBrush();
}

int CachedPenCount() {
  return static_cast<int>(std::count_if(std::begin(g_pens), std::end(g_pens),
                                        [](const PenEntry& e) { return e.pen != 0; }));
}
int CachedBrushCount() {
  return static_cast<int>(std::count_if(std::begin(g_brushes), std::end(g_brushes),
                                        [](const BrushEntry& e) { return e.brush != 0; }));
}

int16_t BuildLogFont(win::LOGFONT* out, int16_t fontIndex, int16_t style, int16_t size) {
  if (out == nullptr) return 0;
  std::memset(out, 0, sizeof *out);
  // A negative height asks GDI to match the character height, without internal leading, rather
  // than the cell height.
  out->lfHeight = static_cast<int16_t>(-size);
  out->lfWeight = (style & 0x01) ? 700 : 400;
  out->lfItalic = (style & 0x02) ? 1 : 0;
  out->lfUnderline = (style & 0x04) ? 1 : 0;
  out->lfStrikeOut = (style & 0x80) ? 1 : 0;
  out->lfCharSet = 1;
  // GetFontEntry answers the default row for an index outside the table,
  // negative ones included.
  FontEntry row{};
  if (!GetFontEntry(fontIndex, &row)) return 0;
  out->lfOutPrecision = (row.flags2 & kFont2TrueType) ? 4 : 0;
  out->lfPitchAndFamily = static_cast<win::BYTE>(row.pitchAndFamily & 0xF0);
  // The face in the row may fill its field with no terminator, hence the bounded length; the name
  // is then cut so that the closing zero still fits.
  size_t n = strnlen(row.face, kFontFaceSize);
  n = std::min<size_t>(n, sizeof out->lfFaceName - 1);
  std::memcpy(out->lfFaceName, row.face, n);
  out->lfFaceName[n] = 0;
  return 1;
}

int16_t QuarterPointsToLogical(win::HDC dc, int16_t n) {
  if (dc == 0) return n;
  // There are 288 quarter points to the inch, so 40 of them at 96 pixels per inch are 3840 / 288 =
  // 13 pixels. The clamp below keeps a large result from wrapping in 16 bits.
  int32_t pixels = static_cast<int32_t>(win::GetDeviceCaps(dc, win::LOGPIXELSX)) * n / 288;
  win::POINT points[2] = {{0, 0}, {static_cast<int16_t>(std::clamp<int32_t>(pixels, -32768, 32767)), 0}};
  // Converting the origin as well and subtracting it removes any shift of the mapping, leaving a
  // pure length.
  win::DPtoLP(dc, points, 2);
  return static_cast<int16_t>(points[1].x - points[0].x);
}

void RedrawObjectFilled(store::ObjectId object) {
  if (!store::IsValidObject(object)) return;
  win::HDC dc = shell::GetActivePageContext();
  if (dc == 0) return;
  // The word holds, from byte 0 up, the transfer mode, text colour, fill colour and line colour.
  // 0x02050108 becomes 0x020F0108: line colour 2 stays and the fill turns from 5 to 15.
  auto word = static_cast<uint32_t>(store::GetObjectField(object, store::ObjectField::Color));
  // Fill (byte 2) and, through the same word, the heads in the window colour.
  uint32_t filled = (word & 0xFF00FFFFu) | (15u << 16);
  // The stored object is changed for the time of the drawing only. There is no early return from
  // here to the end, so the old word and drawing context are always put back.
  store::SetObjectField(object, store::ObjectField::Color, static_cast<int32_t>(filled));
  win::HDC savedDc = shell::GetDrawingContext();
  shell::SetDrawingContext(dc);
  store::Rect rect;
  store::GetShapeRect(object, &rect);
  auto thickness = store::GetObjectField(object, store::ObjectField::Thickness);
  // Thickness 0x4000 becomes width 0, which GDI draws one pixel wide at any scale.
  int16_t width = thickness == 0x4000 ? 0 : store::FixedCoordToInt(thickness);
  SetTransferMode(dc, static_cast<int16_t>(filled & 0xFF));
  SelectPen(dc, static_cast<int16_t>(store::GetObjectField(object, store::ObjectField::LineType)),
            static_cast<int16_t>((filled >> 24) & 0xFF), width);
  SelectFillBrush(dc, static_cast<int16_t>(store::GetObjectField(object, store::ObjectField::Fill)),
                  15);
  int32_t a = 0, b = 0;
  store::GetNodeShapeParameters(object, &a, &b);
  store::DrawObjectShape(0, static_cast<uint16_t>(store::GetObjectField(object, store::ObjectField::Shape)),
                         &rect, a, b, object);
  shell::SetDrawingContext(savedDc);
  store::SetObjectField(object, store::ObjectField::Color, static_cast<int32_t>(word));
}

}  // namespace engine
