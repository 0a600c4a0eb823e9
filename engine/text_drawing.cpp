/*
 * Draws text blocks line by line and caches up to eight fonts, each with 256 character widths
 * taken on the printer's information context. A font request finds its cache entry or fills a free
 * or the least recently used one; that entry becomes the current one, which TextCharWidth reads,
 * so a font must be selected before widths are asked for. DrawTextBlock selects the block's font,
 * makes missing lines, clips, and hands the lines lying wholly inside to DrawLine. Two flags
 * choose between bars, printing spaced by the system, and characters placed at the measured
 * widths.
 */
#include "engine/text_drawing.h"

#include <algorithm>
#include <cstring>

#include "engine/drawing_resources.h"
#include "engine/font_table.h"
#include "engine/text_block.h"
#include "engine/text_editing.h"
#include "engine/text_layout.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_text.h"
#include "platform/user/user.h"
#include "shell/drawing_context.h"
#include "shell/printer_context.h"
#include "shell/settings_values.h"

namespace engine {

namespace {

using F = TextBlockField;

struct FontKey {
  int16_t font;
  int16_t style;
  int16_t size;
  bool operator==(const FontKey&) const = default;
};

// A font of 0 marks a free entry. The stamp is the value of g_stamp at the last use, so the
// smallest one is the least recently used.
struct CachedFont {
  FontKey key;
  win::HFONT font;
  uint32_t stamp;
  int16_t widths[256];
};

constexpr int kCachedFonts = 8;
CachedFont g_fonts[kCachedFonts];
uint32_t g_stamp = 0;
int g_current = -1;        // the entry whose widths TextCharWidth answers
bool g_printing = false;
bool g_peek = false;

// Deselects the entry's font from the contexts that may hold it, then
// deletes it (a selected font would not be deleted).
void DeleteCachedFont(CachedFont& e) {
  // A stock font needs no deleting, so it can stay selected in a context after this entry's font
  // has gone.
  win::HGDIOBJ system = win::GetStockObject(win::SYSTEM_FONT);
  for (win::HDC dc : {shell::GetPrinterIC(), shell::GetDrawingContext(), shell::GetActivePageContext()}) {
    if (dc == 0) continue;
    win::HGDIOBJ held = win::SelectObject(dc, system);
    if (held != 0 && held != e.font) win::SelectObject(dc, held);
  }
  win::DeleteObject(e.font);
  e.font = 0;
}

int FindOrMakeFont(const FontKey& key) {
  for (int i = 0; i < kCachedFonts; ++i) {
    // A cleared entry has the key 0, 0, 0, which a real request could equal, so the handle is
    // tested as well.
    if (g_fonts[i].font != 0 && g_fonts[i].key == key) {
      g_fonts[i].stamp = ++g_stamp;
      return i;
    }
  }
  // The same logical font as all other drawing: measuring and drawing then
  // match face for face. Without a font table the font keeps its style and
  // size over the system's default face.
  win::LOGFONT lf{};
  BuildLogFont(&lf, key.font, key.style, key.size);
  win::HFONT font = win::CreateFontIndirect(&lf);
  // The font is made before an entry is given up, so a failure leaves the cache and the current
  // widths as they were.
  if (font == 0) return -1;
  int slot = 0;
  for (int i = 0; i < kCachedFonts; ++i) {
    if (g_fonts[i].font == 0) {
      slot = i;
      break;
    }
    if (g_fonts[i].stamp < g_fonts[slot].stamp) slot = i;
  }
  CachedFont& e = g_fonts[slot];
  win::HDC measuring = shell::GetPrinterIC();
  if (e.font != 0) DeleteCachedFont(e);
  e.key = key;
  e.font = font;
  e.stamp = ++g_stamp;
  std::fill(std::begin(e.widths), std::end(e.widths), 0);
  if (measuring != 0) {
    win::HGDIOBJ previous = win::SelectObject(measuring, font);
    // When the table call fails, each character is measured alone; the low word of the extent is
    // its width.
    if (!win::GetCharWidth(measuring, 0, 255, e.widths)) {
      for (int c = 0; c < 256; ++c) {
        char ch = static_cast<char>(c);
        e.widths[c] = static_cast<int16_t>(win::GetTextExtent(measuring, &ch, 1) & 0xFFFF);
      }
    }
    if (previous != 0) win::SelectObject(measuring, previous);
  }
  e.widths[13] = 0;
  // The widths under this index now belong to another font, so the old choice is void until
  // SelectMeasuringFont sets it again.
  if (g_current == slot) g_current = -1;
  return slot;
}

win::RECT ToRECT(const store::Rect& r) { return win::RECT{r.left, r.top, r.right, r.bottom}; }

// Rectangles that do not meet give a reversed result: sides 0 to 10 and 20 to 30 give 20 to 10,
// which IsEmpty recognises.
store::Rect Intersect(const store::Rect& a, const store::Rect& b) {
  return store::Rect{std::max(a.top, b.top), std::max(a.left, b.left),
                     std::min(a.bottom, b.bottom), std::min(a.right, b.right)};
}

bool IsEmpty(const store::Rect& r) { return r.bottom <= r.top || r.right <= r.left; }

// The mask keeps the index within 16 entries, so -1 reads entry 15; without a palette the colour
// is 0.
win::COLORREF PaletteColour(int16_t index) {
  uint32_t* palette = shell::GetDocumentPalette();
  return palette ? palette[index & 15] : 0;
}

win::HDC TargetDc(store::BlockHandle block) {
  win::HDC dc = shell::GetDrawingContext();
  // The handle sits in a signed 16-bit field; the step through uint16_t keeps one above 0x7FFF
  // from being sign-extended.
  if (dc == 0) dc = static_cast<win::HDC>(static_cast<uint16_t>(GetTextBlockField(block, F::Dc)));
  return dc;
}

void DrawLine(win::HDC dc, store::BlockHandle block, store::ObjectId object, int16_t line,
              int32_t top) {
  store::Rect view = GetTextBlockView(block);
  store::Rect frame = GetTextBlockFrame(block);
  int16_t lh = GetTextBlockField(block, F::LineHeight);
  int16_t start = GetTextLineStart(block, line);
  int16_t end = GetTextLineStart(block, static_cast<int16_t>(line + 1));
  const uint8_t* text = TextChars(block);
  int16_t count = static_cast<int16_t>(std::max(0, end - start));
  if (count > 0 && text[start + count - 1] == 13) --count;
  const int16_t* widths = LineWidthsOfLine(block, line);
  int16_t x = LineStartX(block, line);
  auto t = static_cast<int16_t>(top);
  if (g_peek) {
    // Element 0 of the line's widths is the total; the advances of the characters follow from
    // element 1.
    int16_t w = widths ? widths[0] : 0;
    store::Rect bar = Intersect(store::Rect{t, x, static_cast<int16_t>(t + lh),
                                            static_cast<int16_t>(x + w)}, view);
    if (IsEmpty(bar)) return;
    win::HBRUSH brush = win::CreateSolidBrush(PaletteColour(4));
    win::RECT r = ToRECT(bar);
    win::FillRect(dc, &r, brush);
    win::DeleteObject(brush);
    return;
  }
  if (count == 0) return;
  const char* chars = reinterpret_cast<const char*>(text + start);
  // In print the system spaces the characters and aligns them across the whole frame width, so
  // neither x nor the measured advances are used.
  if (g_printing) {
    int16_t j = GetTextBlockField(block, F::Justification);
    win::UINT format = win::DT_NOPREFIX | win::DT_NOCLIP | win::DT_SINGLELINE |
                       (j == 1 ? win::DT_CENTER : j == -1 ? win::DT_RIGHT : win::DT_LEFT);
    win::RECT r{frame.left, t, frame.right, static_cast<int16_t>(t + lh)};
    if (IsLabelObject(object)) {
      win::DrawText(dc, chars, count, &r, format);
      return;
    }
    int saved = win::SaveDC(dc);
    win::RECT box{};
    win::GetClipBox(dc, &box);
    store::Rect clip = Intersect(store::Rect{box.top, box.left, box.bottom, box.right}, view);
    win::IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    win::DrawText(dc, chars, count, &r, format);
    win::RestoreDC(dc, saved);
    return;
  }
  store::Rect clip = Intersect(store::Rect{t, x, static_cast<int16_t>(t + lh + 2), view.right}, view);
  if (IsEmpty(clip)) return;
  win::RECT r = ToRECT(clip);
  win::ExtTextOut(dc, x, t, win::ETO_CLIPPED, &r, chars, static_cast<win::UINT>(count),
                  widths ? widths + 1 : nullptr);
}

}  // namespace

win::HFONT SelectMeasuringFont(win::HDC dc, int16_t font, int16_t style, int16_t size) {
  if (dc == 0) return 0;
  int slot = FindOrMakeFont(FontKey{font, static_cast<int16_t>(style & 0xFF), size});
  if (slot < 0) return 0;
  g_current = slot;
  win::SelectObject(dc, g_fonts[slot].font);
  return g_fonts[slot].font;
}

int16_t TextCharWidth(uint8_t character) {
  if (g_current < 0) return 0;
  return g_fonts[g_current].widths[character];
}

// Selects into the printer context, which is enough for measuring. When there is none, the current
// entry stays what it was.
void SelectBlockFont(store::BlockHandle block) {
  if (block == 0) return;
  win::HDC dc = shell::GetPrinterIC();
  SelectMeasuringFont(dc, GetTextBlockField(block, F::Font), GetTextBlockField(block, F::Style),
                      GetTextBlockField(block, F::CharHeight));
}

void ForgetSelectedTextFont() { g_current = -1; }

void FreeFonts() {
  for (CachedFont& e : g_fonts) {
    if (e.font != 0) DeleteCachedFont(e);
    e = CachedFont{};
  }
  g_stamp = 0;
  g_current = -1;
}

int CachedFontCount() {
  return static_cast<int>(std::count_if(std::begin(g_fonts), std::end(g_fonts),
                                        [](const CachedFont& e) { return e.font != 0; }));
}

bool IsPrintingText() { return g_printing; }
void SetPrintingText(bool printing) { g_printing = printing; }
bool IsPeekWindowPainting() { return g_peek; }
void SetPeekWindowPainting(bool on) { g_peek = on; }

void DrawTextBlock(const store::Rect& updateIn, store::BlockHandle block, store::ObjectId object) {
  if (block == 0) return;
  int16_t lh = GetTextBlockField(block, F::LineHeight);
  if (lh <= 0) return;
  store::Rect update = updateIn;
  // An update without width is taken as two line heights wide: left 100 and line height 40 give
  // right 180.
  if (update.right - update.left <= 0) update.right = static_cast<int16_t>(update.left + 2 * lh);
  win::HDC dc = TargetDc(block);
  if (dc == 0) return;
  SelectBlockFont(block);
  ResetLineCache();
  // SelectBlockFont used the printer context, so the font must also go into the one drawn on.
  if (g_current >= 0) win::SelectObject(dc, g_fonts[g_current].font);
  if (GetTextBlockField(block, F::LineCount) <= 0) RewrapTextBlock(block);
  store::Rect view = GetTextBlockView(block);
  store::Rect frame = GetTextBlockFrame(block);
  // The frame's own bottom is replaced here, so one that lags behind the text cannot cut lines
  // off.
  frame.bottom = std::min(view.bottom, update.bottom);
  store::Rect clip = Intersect(Intersect(update, view), frame);
  if (IsEmpty(clip)) return;
  bool active = GetTextBlockField(block, F::Active) != 0;
  if (active && !g_printing) {
    win::HBRUSH brush = win::CreateSolidBrush(win::GetSysColor(win::COLOR_WINDOW));
    win::RECT r = ToRECT(clip);
    win::FillRect(dc, &r, brush);
    win::DeleteObject(brush);
  }
  // The text colour is the owner's (set by the caller from the object's
  // colour word); only the background mode is made sure of here.
  win::SetBkMode(dc, win::TRANSPARENT);
  win::SetTextAlign(dc, win::TA_LEFT | win::TA_TOP);
  int16_t lineCount = GetTextBlockField(block, F::LineCount);
  int32_t top = GetTextBlockFrame(block).top;
  for (int16_t i = 0; i < lineCount; ++i, top += lh) {
    if (top > clip.bottom) break;
    // With a clip from 100 to 160 and a line height of 20, lines at 110 and 130 are drawn; those
    // at 90 and 150 would be cut and are left out.
    if (top >= clip.top && top + lh <= clip.bottom) DrawLine(dc, block, object, i, top);
  }
  if (active) ShowTextSelection(block);
}

}  // namespace engine
