/*
 * Holds the line-style and fill tables behind the visual attribute combos, converts between table
 * indices and record fields, and fills and draws the owner-drawn lists. The fill functions store a
 * number with each item: a packed pen style and width, a fill code or a colour. The draw functions
 * get that number back as itemData, so each pair must agree on its form. Drawing starts with
 * PaintBackground, which also deals with the no-choice item, and ends with the focus mark.
 */
#include "shell/visual_attribute_lists.h"

#include "engine/drawing_resources.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_text.h"
#include "store/geometry.h"

namespace shell {

namespace {

// Each entry is a pen style and a width. Entry 0 is the null pen, 1 the thinnest solid line, 2 to
// 5 the dashed and dotted styles, and 6 to 13 solid lines of growing width. The position is the
// combo index, and the dialog's Reset relies on entry 1, so the order matters.
constexpr LineStyleEntry kLineStyles[kLineStyleCount] = {
    {5, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {0, 1},
    {0, 2}, {0, 3}, {0, 4}, {0, 6}, {0, 8}, {0, 12}, {0, 16},
};

// The position is the combo index and the value is the fill code stored in the record: index 2
// gives 110. Entry 0 must stay fill 0, as it also stands for codes not found here.
constexpr int16_t kFillStyles[kFillStyleCount] = {
    0,  1,  110, 111, 112, 113, 114, 115, 3,  5,  6,  7,  9,  10, 11, 12, 13, 14, 15,
    16, 17, 18,  19,  21,  22,  23,  24,  25, 26, 29, 31, 32, 33, 34, 35, 36, 37, 38,
};

// The thinnest pen's thickness: the line is drawn one device pixel wide
// whatever the zoom.
constexpr store::FixedCoord kThinnestPen = 0x4000;

bool InTable(int16_t index, int16_t count) { return index >= 0 && index < count; }

// Passes a number where CB_ADDSTRING normally takes a string. An owner-drawn combo without
// CBS_HASSTRINGS keeps it as item data, which the draw functions rely on.
void AddItems(win::HWND combo, int16_t count, win::LPARAM (*data)(int16_t)) {
  win::SendMessage(combo, win::CB_RESETCONTENT, 0, 0);
  for (int16_t i = 0; i < count; ++i) win::SendMessage(combo, win::CB_ADDSTRING, 0, data(i));
}

// The item's background and whether it is the no-choice item, which then
// shows its text; every other item is drawn by the caller.
bool PaintBackground(const win::DRAWITEMSTRUCT* item, const char* noChoice) {
  win::HDC dc = item->hDC;
  // The no-choice item stays in the window colour even with the focus, so
  // that its text shows.
  const bool noItem = item->itemID == static_cast<win::UINT>(-1);
  const bool selected = !noItem && (item->itemState & win::ODS_SELECTED) != 0;
  win::HBRUSH back = win::CreateSolidBrush(win::GetSysColor(selected ? win::COLOR_HIGHLIGHT : win::COLOR_WINDOW));
  win::FillRect(dc, &item->rcItem, back);
  win::DeleteObject(back);
  if (!noItem) return false;
  win::RECT rc = item->rcItem;
  win::SetBkMode(dc, win::TRANSPARENT);
  win::SetTextColor(dc, win::GetSysColor(win::COLOR_WINDOWTEXT));
  // With a null text the no-choice item is just the window-coloured background.
  if (noChoice) win::DrawText(dc, noChoice, -1, &rc, win::DT_CENTER | win::DT_VCENTER | win::DT_SINGLELINE);
  return true;
}

void CentredText(const win::DRAWITEMSTRUCT* item, const char* text) {
  win::RECT rc = item->rcItem;
  const bool selected = (item->itemState & win::ODS_SELECTED) != 0;
  win::SetBkMode(item->hDC, win::TRANSPARENT);
  win::SetTextColor(item->hDC, win::GetSysColor(selected ? win::COLOR_HIGHLIGHTTEXT : win::COLOR_WINDOWTEXT));
  win::DrawText(item->hDC, text, -1, &rc, win::DT_CENTER | win::DT_VCENTER | win::DT_SINGLELINE);
}

// DrawFocusRect works by XOR, so it comes last, over the finished item; a second call would erase
// it.
void FocusMark(const win::DRAWITEMSTRUCT* item) {
  if (item->itemState & win::ODS_FOCUS) win::DrawFocusRect(item->hDC, &item->rcItem);
}

// The sample's rectangle inside the item, framed in the window-text colour.
win::RECT FramedSample(const win::DRAWITEMSTRUCT* item) {
  win::RECT rc = item->rcItem;
  win::InflateRect(&rc, -3, -2);
  win::HBRUSH frame = win::CreateSolidBrush(win::GetSysColor(win::COLOR_WINDOWTEXT));
  win::FrameRect(item->hDC, &rc, frame);
  win::DeleteObject(frame);
  win::InflateRect(&rc, -1, -1);
  return rc;
}

}  // namespace

// An index outside the table gives entry 0, the null pen.
LineStyleEntry LineStyleAt(int16_t index) {
  return InTable(index, kLineStyleCount) ? kLineStyles[index] : kLineStyles[0];
}

// An index outside the table, including -1 for no choice, gives -1, which callers test for.
int16_t FillStyleFromIndex(int16_t index) {
  return InTable(index, kFillStyleCount) ? kFillStyles[index] : static_cast<int16_t>(-1);
}

void FillLineStyleList(win::HWND combo) {
  AddItems(combo, kLineStyleCount, [](int16_t i) {
    // The pen style goes in the low word and the width in the high word: style 0 with width 3
    // becomes 0x00030000. DrawLineStyleItem unpacks it the same way.
    return static_cast<win::LPARAM>(win::MAKELONG(static_cast<win::WORD>(kLineStyles[i].penStyle),
                                                  static_cast<win::WORD>(kLineStyles[i].width)));
  });
}

// Finds the first entry with the record's pen style and width. An unchanged line gives -1, and a
// line that fits no entry gives 0.
int16_t LineStyleIndex(const store::VisualAttributes& record) {
  if (record.lineType == -1) return -1;
  const int pen = engine::PenStyleForLine(static_cast<int16_t>(record.lineType));
  // The dashed styles are listed with width 0 only, so their thickness is ignored in the match.
  const bool dashed = pen != win::PS_SOLID && pen != win::PS_NULL;
  int32_t width = 0;
  // One step of pen width stands for four units of thickness: 12 units give width 3 and so entry
  // 8. The thinnest pen keeps width 0.
  if (!dashed && record.thickness != kThinnestPen) width = record.thickness / (4 * store::IntToFixedCoord(1));
  for (int16_t i = 0; i < kLineStyleCount; ++i)
    if (kLineStyles[i].penStyle == pen && kLineStyles[i].width == width) return i;
  return 0;
}

// Returns 0 and leaves both outputs untouched for an index outside the table. Otherwise it is the
// reverse of LineStyleIndex: width 0 becomes the thinnest pen, and width 3 becomes 12 units.
int16_t LineStyleFromIndex(int16_t index, int32_t* lineType, store::FixedCoord* thickness) {
  if (!InTable(index, kLineStyleCount)) return 0;
  const LineStyleEntry e = kLineStyles[index];
  // Turns the pen style into the record's line type; engine::PenStyleForLine is used for the other
  // direction.
  switch (e.penStyle) {
    case win::PS_DASH: *lineType = 103; break;
    case win::PS_DOT: *lineType = 102; break;
    case win::PS_DASHDOT: *lineType = 104; break;
    case win::PS_DASHDOTDOT: *lineType = 105; break;
    case win::PS_NULL: *lineType = 0; break;
    default: *lineType = 1; break;
  }
  *thickness = e.width == 0 ? kThinnestPen : store::IntToFixedCoord(static_cast<int16_t>(e.width * 4));
  return 1;
}

void FillFillStyleList(win::HWND combo) {
  AddItems(combo, kFillStyleCount, [](int16_t i) { return static_cast<win::LPARAM>(kFillStyles[i]); });
}

int16_t FillStyleIndex(const store::VisualAttributes& record) {
  // All bits set marks the fill as unchanged and is shown as no choice.
  if (record.fill == 0xFFFF) return -1;
  for (int16_t i = 0; i < kFillStyleCount; ++i)
    if (kFillStyles[i] == static_cast<int16_t>(record.fill)) return i;
  return 0;
}

// Adds one item per palette entry, in order, so that the combo index is the palette index. With
// `nearest` two entries may come out in the same colour, yet both are kept for that reason.
void FillColorList(win::HWND combo, int16_t nearest) {
  win::SendMessage(combo, win::CB_RESETCONTENT, 0, 0);
  win::HDC screen = nearest ? win::GetDC(0) : 0;
  for (int16_t i = 0; i < kPaletteSize; ++i) {
    win::COLORREF c = engine::GetPaletteColor(i);
    if (screen) c = win::GetNearestColor(screen, c);
    win::SendMessage(combo, win::CB_ADDSTRING, 0, static_cast<win::LPARAM>(c));
  }
  // The screen DC is shared and must be given back; it was fetched only for `nearest`.
  if (screen) win::ReleaseDC(0, screen);
}

void DrawLineStyleItem(const win::DRAWITEMSTRUCT* item, int16_t colorIndex, const char* noChoice) {
  if (item == nullptr || PaintBackground(item, noChoice)) {
    if (item) FocusMark(item);
    return;
  }
  const auto data = static_cast<win::DWORD>(item->itemData);
  const LineStyleEntry e{static_cast<int16_t>(win::LOWORD(data)), static_cast<int16_t>(win::HIWORD(data))};
  if (e.penStyle == win::PS_NULL) {
    CentredText(item, "None");
  } else {
    win::HDC dc = item->hDC;
    const win::RECT& rc = item->rcItem;
    const int saved = win::SaveDC(dc);
    // A wide pen, up to 16 pixels here, could paint beyond a low item, so drawing is clipped to
    // the item until RestoreDC.
    win::IntersectClipRect(dc, rc.left, rc.top, rc.right, rc.bottom);
    // Colour 15 is swapped for 0 so that the line shows against the window background.
    win::HPEN pen = win::CreatePen(e.penStyle, e.width, engine::GetPaletteColor(colorIndex == 15 ? 0 : colorIndex));
    win::HGDIOBJ old = win::SelectObject(dc, pen);
    win::SetBkMode(dc, win::TRANSPARENT);
    const int y = (rc.top + rc.bottom) / 2;
    win::MoveTo(dc, rc.left + 4, y);
    win::LineTo(dc, rc.right - 4, y);
    // The pen must be out of the DC before it is deleted.
    win::SelectObject(dc, old);
    win::DeleteObject(pen);
    win::RestoreDC(dc, saved);
  }
  FocusMark(item);
}

void DrawFillStyleItem(const win::DRAWITEMSTRUCT* item, int16_t colorIndex, const char* noChoice) {
  if (item == nullptr || PaintBackground(item, noChoice)) {
    if (item) FocusMark(item);
    return;
  }
  const auto fill = static_cast<int16_t>(item->itemData);
  win::RECT rc = FramedSample(item);
  if (fill == 0) {
    CentredText(item, "No Fill");
  } else {
    const int style = engine::BrushStyleForFill(fill);
    // A solid sample may use colour 15, since its frame still shows it. Hatches and patterns are
    // drawn on the window colour and take colour 0 instead.
    if (style != win::BS_SOLID && colorIndex == 15) colorIndex = 0;
    const win::COLORREF colour = engine::GetPaletteColor(colorIndex);
    win::HBRUSH brush = 0;
    if (style == win::BS_HATCHED) {
      brush = win::CreateHatchBrush(engine::HatchForFill(fill), colour);
    } else if (style == win::BS_PATTERN) {
      // For a pattern fill HatchForFill gives a bitmap handle, cast through uint16_t so that a
      // negative int16_t is not sign-extended. The bitmap is deleted here once the brush has been
      // made from it.
      auto bitmap = static_cast<win::HBITMAP>(static_cast<uint16_t>(engine::HatchForFill(fill)));
      if (bitmap) {
        brush = win::CreatePatternBrush(bitmap);
        win::DeleteObject(bitmap);
      }
      // A brush made from a monochrome bitmap takes its two colours from the DC's text and
      // background colours, so both are set before the fill.
      win::SetTextColor(item->hDC, colour);
      win::SetBkColor(item->hDC, win::GetSysColor(win::COLOR_WINDOW));
    } else {
      brush = win::CreateSolidBrush(colour);
    }
    // If no brush could be made, the item shows just its empty frame.
    if (brush) {
      // The brush is reset before the origin is moved, so that it takes up the new origin when
      // next selected. The old origin is put back after the fill, as the DC belongs to the caller.
      win::UnrealizeObject(brush);
      const win::DWORD oldOrigin = win::SetBrushOrg(item->hDC, 7, 2);
      win::FillRect(item->hDC, &rc, brush);
      win::SetBrushOrg(item->hDC, win::LOWORD(oldOrigin), win::HIWORD(oldOrigin));
      win::DeleteObject(brush);
    }
  }
  FocusMark(item);
}

void DrawColorItem(const win::DRAWITEMSTRUCT* item, const char* noChoice) {
  if (item == nullptr || PaintBackground(item, noChoice)) {
    if (item) FocusMark(item);
    return;
  }
  win::RECT rc = FramedSample(item);
  // The item data is the colour itself, as FillColorList stored it, not a palette index.
  win::HBRUSH swatch = win::CreateSolidBrush(static_cast<win::COLORREF>(item->itemData));
  win::FillRect(item->hDC, &rc, swatch);
  win::DeleteObject(swatch);
  FocusMark(item);
}

}  // namespace shell
