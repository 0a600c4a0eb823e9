// Painting a page window (background, the area outside the page, sheet
// boundaries, grid dots, master page, objects), the mapping between page
// units and pixels, invalidation in page units, the mouse position in page
// units, and the cursor that follows the tool and what lies under the mouse.
#include <algorithm>

#include "engine/rendering.h"
#include "engine/text_layout.h"
#include "engine/text_variables.h"
#include "engine/selection_state.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "resources/program_resources.h"
#include "shell/drawing_context.h"
#include "shell/frame_resources.h"
#include "shell/page_window.h"
#include "shell/page_window_seams.h"
#include "shell/printer_setup.h"
#include "engine/hit_testing.h"
#include "shell/scroll.h"
#include "shell/settings_values.h"
#include "shell/zoom.h"
#include "store/geometry.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace shell {

namespace {

// Converts between page units and pixels, and paints, invalidates and follows the mouse through
// that mapping. SetupPageMapping puts zoom and scroll origin into a window's context, and the
// other functions rely on it whenever they call LPtoDP or DPtoLP. PaintPageWindow borrows the
// shared drawing context, window and update rectangle and restores them before it ends the paint.
// The cursor functions share a mode and a handle: ApplyToolCursor sets the tool's cursor, then
// UpdateHoverCursor may replace it by what lies under the mouse. Store points and rectangles put
// the vertical value first, GDI the horizontal one.
win::HFONT g_frameFont = 0;
win::HPEN g_pageBreakPen = 0;
win::HBRUSH g_pageBackground = 0;
win::HBRUSH g_outsidePage = 0;
int16_t g_cursorMode = 0;
// The cursor last set, which may be a hover cursor; g_cursorMode still holds the mode the tool
// asked for, so its cursor can be worked out again.
win::HCURSOR g_currentCursor = 0;

constexpr int16_t kModeWait = 4;
constexpr int16_t kToolLabel = 138;
constexpr int16_t kToolDrag = 158;
constexpr int16_t kToolModifyPolygon = 161;
constexpr int16_t kToolModifyTextBox = 243;

// Page rectangle <-> client pixels through a context.
win::RECT PageRectToPixels(win::HDC dc, const store::Rect* rect) {
  win::POINT p[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
  win::LPtoDP(dc, p, 2);
  // The corners are sorted because a rectangle given with its corners reversed would otherwise
  // count as empty in GDI calls.
  return win::RECT{static_cast<int16_t>(std::min(p[0].x, p[1].x)), static_cast<int16_t>(std::min(p[0].y, p[1].y)),
                   static_cast<int16_t>(std::max(p[0].x, p[1].x)), static_cast<int16_t>(std::max(p[0].y, p[1].y))};
}

const char* ToolCursorName(int16_t mode) {
  switch (mode) {
    case 113: return "palette_cur";
    case 128: case 248: case 249: return "connector_cur";
    case 129: case 130: return "line_cur";
    case 131: return "box_cur";
    case 132: return "rounded_box_cur";
    case 133: return "elipse_cur";
    case 134: return "polygon_cur";
    case 135: case 250: return "reg_polygon_cur";
    case 136: return "wedge_cur";
    case 137: return "picture_cur";
    case 138: return "label_cur";
    case 158: return "drag_cur";
    case 161: return "polyedit_cur";
    case 185: case 237: case 238: return "formgrp_cur";
    case 206: return "zoomregion_cur";
    case 243: return "textboxedit_cur";
    case 500: return "fingers_cur";
    default: return nullptr;
  }
}

// A named cursor of the program, the arrow when it is missing.
win::HCURSOR ProgramCursor(const char* name) {
  win::HCURSOR c = win::LoadCursor(resources::ProgramInstance(), name);
  return c ? c : win::LoadCursor(0, win::IDC_ARROW);
}

win::HCURSOR CursorForMode(int16_t mode) {
  // Mode 0 has no cursor of its own: the hourglass shows if the active tool is the wait mode,
  // otherwise the choice depends on text mode.
  if (mode == 0) {
    if (engine::GetActiveTool() == kModeWait) return win::LoadCursor(0, win::IDC_WAIT);
    return ProgramCursor(engine::IsTextModeOn() ? "text_cur" : "xhair_cur");
  }
  if (mode == kModeWait) return win::LoadCursor(0, win::IDC_WAIT);
  if (const char* name = ToolCursorName(mode)) return ProgramCursor(name);
  return win::LoadCursor(0, win::IDC_ARROW);
}

}  // namespace

// ---- The frame's drawing resources ----

void SetFrameDrawingObjects(win::HFONT frameFont, win::HPEN pageBreakPen, win::HBRUSH pageBackground,
                            win::HBRUSH outsidePage) {
  // The handles passed in are held from here on and deleted by DeleteFrameDrawingObjects, so the
  // caller must not delete them too.
  g_frameFont = frameFont;
  g_pageBreakPen = pageBreakPen;
  g_pageBackground = pageBackground;
  g_outsidePage = outsidePage;
}

win::HBRUSH GetPageBackgroundBrush() {
  // Created on first use and then kept, so a later change of the system colour shows only after
  // DeleteFrameDrawingObjects has cleared the handle.
  if (!g_pageBackground) g_pageBackground = win::CreateSolidBrush(win::GetSysColor(win::COLOR_WINDOW));
  return g_pageBackground;
}
win::HBRUSH GetOutsidePageBrush() {
  if (!g_outsidePage) g_outsidePage = win::CreateSolidBrush(win::GetSysColor(win::COLOR_APPWORKSPACE));
  return g_outsidePage;
}
win::HPEN GetPageBreakPen() {
  if (!g_pageBreakPen) g_pageBreakPen = win::CreatePen(win::PS_SOLID, 1, GetGridDotColor());
  return g_pageBreakPen;
}

void DeleteFrameDrawingObjects() {
  if (g_frameFont) win::DeleteObject(g_frameFont);
  if (g_pageBreakPen) win::DeleteObject(g_pageBreakPen);
  if (g_pageBackground) win::DeleteObject(g_pageBackground);
  if (g_outsidePage) win::DeleteObject(g_outsidePage);
  // Zeroed so that the next getter creates a new object instead of returning a deleted handle.
  g_frameFont = 0;
  g_pageBreakPen = 0;
  g_pageBackground = 0;
  g_outsidePage = 0;
}

// ---- Mapping ----

int16_t ZoomWindowExtent(uint16_t zoom) {
  // A zoom outside 10 .. 400 only comes from a damaged file; it must not
  // divide by zero.
  if (zoom == 0) zoom = 100;
  zoom = std::clamp<uint16_t>(zoom, kMinZoom, kMaxZoom);
  if (zoom == 400) zoom = 399;
  // Zoom 100 gives 2880 units, 200 gives 1440, and 400, lowered to 399, gives 721. The smallest
  // zoom, 10, gives 28800, which still fits 16 bits; a much smaller one would overflow.
  return static_cast<int16_t>(288000 / zoom);
}

void SetupPageMapping(win::HWND window, win::HDC dc, store::ObjectId page, uint16_t zoom,
                      uint32_t scrollOrigin) {
  // Done even without a context, so a call with a null one just ties the window to the page.
  win::SetWindowLong(window, kPageDataObjectId, static_cast<win::LONG>(page));
  if (!dc) return;
  // The mode comes first because GDI ignores extents in the fixed mapping modes. The viewport
  // spans ten logical inches: at 96 dots per inch and zoom 100, 960 pixels cover 2880 units, or 3
  // units per pixel; at zoom 200 it is 1.5.
  win::SetMapMode(dc, win::MM_ANISOTROPIC);
  const int16_t extent = ZoomWindowExtent(zoom);
  win::SetWindowExt(dc, extent, extent);
  win::SetViewportExt(dc, 10 * win::GetDeviceCaps(dc, win::LOGPIXELSX),
                      10 * win::GetDeviceCaps(dc, win::LOGPIXELSY));
  win::SetViewportOrg(dc, 0, 0);
  // The stored origin is a Point {v, h}: v in the low word.
  win::SetWindowOrg(dc, static_cast<int16_t>(scrollOrigin >> 16), static_cast<int16_t>(scrollOrigin & 0xFFFF));
  win::SetMapperFlags(dc, 0);
}

// ---- Painting ----

void DrawPageBreaks(store::ObjectId page, win::HDC dc) {
  int16_t across = 1, down = 1;
  GetPageChartSize(page, &across, &down);
  int16_t sheetWidth = 0, sheetHeight = 0;
  GetPrinterSheetSize(&sheetWidth, &sheetHeight);
  // Multiplied in 32 bits and capped at the largest 16-bit coordinate: 4 sheets of 9000 units make
  // 36000, drawn as 32767.
  const int32_t totalWidth = std::min<int32_t>(static_cast<int32_t>(across) * sheetWidth, 32767);
  const int32_t totalHeight = std::min<int32_t>(static_cast<int32_t>(down) * sheetHeight, 32767);
  const int oldRop = win::SetROP2(dc, win::R2_COPYPEN);
  win::HGDIOBJ oldPen = win::SelectObject(dc, GetPageBreakPen());
  const int oldMode = win::SetBkMode(dc, win::OPAQUE);
  const win::COLORREF oldColor = win::SetBkColor(dc, engine::GetPaletteColor(-1));
  // Starting at 1 draws only the boundaries between sheets: a chart 3 down gets two lines, a
  // single sheet none.
  for (int32_t k = 1; k < down; ++k) {
    const int32_t y = k * sheetHeight;
    if (y > 32767) break;
    win::MoveTo(dc, 0, static_cast<int>(y));
    win::LineTo(dc, static_cast<int>(totalWidth), static_cast<int>(y));
  }
  for (int32_t k = 1; k < across; ++k) {
    const int32_t x = k * sheetWidth;
    if (x > 32767) break;
    win::MoveTo(dc, static_cast<int>(x), 0);
    win::LineTo(dc, static_cast<int>(x), static_cast<int>(totalHeight));
  }
  win::SetBkColor(dc, oldColor);
  win::SetBkMode(dc, oldMode);
  win::SelectObject(dc, oldPen);
  win::SetROP2(dc, oldRop);
}

void PaintPageWindow(win::HWND window) {
  const store::ObjectId page = GetPageWindowPage(window);
  const bool current = page != 0 && page == engine::GetCurrentPage();
  if (current) engine::ShowSelectionMarks(0);
  win::PAINTSTRUCT ps;
  win::HDC dc = win::BeginPaint(window, &ps);
  if (!page || !dc) {
    // The paint is ended even when nothing can be drawn; otherwise the area would stay invalid and
    // WM_PAINT would keep coming.
    win::EndPaint(window, &ps);
    return;
  }
  // Painting can interrupt other drawing that uses these shared values, so they are kept here and
  // put back at the end.
  const win::HDC savedContext = GetDrawingContext();
  const win::HWND savedWindow = GetDrawingWindow();
  const store::Rect savedUpdate = GetUpdateRect();

  // The paint rectangle in page units.
  win::RECT pixels = ps.rcPaint;
  // Only this copy is converted; the pixel rectangle is needed again for the mouse test and the
  // clip region, which work in device units.
  win::POINT corners[2] = {{pixels.left, pixels.top}, {pixels.right, pixels.bottom}};
  win::DPtoLP(dc, corners, 2);
  store::Rect paint{static_cast<int16_t>(corners[0].y), static_cast<int16_t>(corners[0].x),
                    static_cast<int16_t>(corners[1].y), static_cast<int16_t>(corners[1].x)};
  SetDrawingContext(dc);
  SetDrawingWindow(window);
  SetUpdateRect(paint);

  win::POINT mouse;
  win::GetCursorPos(&mouse);
  win::ScreenToClient(window, &mouse);
  const bool hideCursor = win::PtInRect(&pixels, mouse) != 0;
  if (hideCursor)
    win::ShowCursor(0);
  else
    SetToolCursor(kModeWait);

  engine::SetTransferMode(8);

  store::Rect pageRect;
  GetPageExtent(page, &pageRect);
  store::Rect united;
  store::UniteRects(&paint, &pageRect, &united);
  win::HRGN clip = 0;
  win::RECT paintLogical{paint.left, paint.top, paint.right, paint.bottom};
  // The union equals the page only when the painted area lies wholly inside it. With a page 0 to
  // 1000 wide and paint from 900 to 1200, the union reaches 1200, so the outside must be filled
  // and the rest clipped.
  if (!store::RectsAreEqual(&united, &pageRect)) {
    // The page is cut out first so that the outside brush doesn't flash across it.
    win::ExcludeClipRect(dc, pageRect.left, pageRect.top, pageRect.right, pageRect.bottom);
    win::FillRect(dc, &paintLogical, GetOutsidePageBrush());
    win::RECT pagePixels = PageRectToPixels(dc, &pageRect);
    win::RECT inside;
    // When only the outside needs paint the region is empty, and the drawing that follows leaves
    // no mark.
    if (!win::IntersectRect(&inside, &pixels, &pagePixels)) inside = win::RECT{0, 0, 0, 0};
    clip = win::CreateRectRgnIndirect(&inside);
    // Replaces the exclusion above, turning the clip from everything but the page into the page
    // alone.
    win::SelectClipRgn(dc, clip);
  }
  win::FillRect(dc, &paintLogical, GetPageBackgroundBrush());

  const win::LONG style = win::GetWindowLong(window, win::GWL_STYLE);
  if (style & kPageStylePageBreaks) DrawPageBreaks(page, dc);
  if (style & kPageStyleGrid) {
    win::RECT r = paintLogical;
    store::DrawGridDots(dc, &r);
  }
  const store::ObjectId master =
      static_cast<store::ObjectId>(store::GetObjectField(page, store::ObjectField::MasterPage));
  if (engine::IsMasterPage(master) && GetDocumentSettings().ShowMasterPage) {
    // The master goes under the page's own objects, so it is painted first. The flag must be off
    // again before the page itself is painted.
    engine::SetMasterDrawing(1);
    engine::PaintObject(master);
    engine::SetMasterDrawing(0);
  }
  engine::PaintObject(page);

  if (clip) {
    win::SelectClipRgn(dc, 0);
    win::DeleteObject(clip);
  }
  // Windows counts ShowCursor calls, so the result saved above is used rather than a new mouse
  // test; a mouse that moved meanwhile would leave the count unbalanced.
  if (hideCursor)
    win::ShowCursor(1);
  else
    SetToolCursor(engine::GetActiveTool());

  // Restored before EndPaint releases the context, so the shared state doesn't keep a dead handle.
  SetDrawingContext(savedContext);
  SetDrawingWindow(savedWindow);
  SetUpdateRect(savedUpdate);
  win::EndPaint(window, &ps);
  if (current && engine::IsTextInEdit()) RefreshTextScrollBar(engine::GetCurrentObject());
}

// ---- Invalidation ----

int16_t InvalidatePageRect(win::HWND window, win::HDC dc, const store::Rect* rect) {
  // Zero means there is no such window. A missing context or rectangle invalidates nothing and
  // still returns 1.
  if (!window || !win::IsWindow(window)) return 0;
  if (dc && rect) {
    win::RECT r = PageRectToPixels(dc, rect);
    win::InvalidateRect(window, &r, 1);
  }
  return 1;
}

void InvalidatePageWindow(win::HWND window, const store::Rect* pageRect) {
  if (!window || !win::IsWindow(window)) return;
  // No rectangle means the whole window, including the area outside the page.
  if (!pageRect) {
    win::InvalidateRect(window, nullptr, 1);
    return;
  }
  InvalidatePageRect(window, TakePageWindowContext(window), pageRect);
}

void InvalidateAllPageWindows(const store::Rect* pageRect) {
  EnumPageWindows(
      [](win::HWND w, void* d) -> int16_t {
        InvalidatePageWindow(w, static_cast<const store::Rect*>(d));
        return 1;
      },
      const_cast<store::Rect*>(pageRect));
}

void InvalidateMasterPageViews(const store::Rect* pageRect) {
  // While master pages are hidden a change to one alters no view.
  if (!GetDocumentSettings().ShowMasterPage) return;
  EnumPageWindows(
      [](win::HWND w, void* d) -> int16_t {
        store::ObjectId page = GetPageWindowPage(w);
        store::ObjectId master =
            static_cast<store::ObjectId>(store::GetObjectField(page, store::ObjectField::MasterPage));
        if (engine::IsMasterPage(master)) InvalidatePageWindow(w, static_cast<const store::Rect*>(d));
        return 1;
      },
      const_cast<store::Rect*>(pageRect));
}

// ---- The mouse in page units ----

void GetCursorPagePoint(store::Point* point, int16_t fromMessage, int16_t snap) {
  win::POINT p;
  // The message position is where the mouse was when the message was posted, the other where it is
  // now. The casts keep the sign of coordinates left of or above the main screen.
  if (fromMessage) {
    win::DWORD pos = win::GetMessagePos();
    p = win::POINT{static_cast<int16_t>(win::LOWORD(pos)), static_cast<int16_t>(win::HIWORD(pos))};
  } else {
    win::GetCursorPos(&p);
  }
  win::HWND window = GetActivePageWindow();
  // With no active page window there is no mapping, and the point stays in screen pixels.
  if (window) {
    win::ScreenToClient(window, &p);
    win::DPtoLP(GetActivePageContext(), &p, 1);
  }
  // SnapToGrid takes the horizontal value first and writes into the pair; the order is turned
  // round for the store point afterwards.
  int16_t pair[2] = {static_cast<int16_t>(p.x), static_cast<int16_t>(p.y)};
  if (snap) store::SnapToGrid(pair, pair[0], pair[1]);
  *point = store::Point{pair[1], pair[0]};
}

void SetCursorPagePoint(store::Point point) {
  win::HWND window = GetActivePageWindow();
  if (!window) return;
  win::POINT p{point.h, point.v};
  win::LPtoDP(GetActivePageContext(), &p, 1);
  win::ClientToScreen(window, &p);
  win::SetCursorPos(p.x, p.y);
}

void ClipCursorToPageRect(const store::Rect* rect) {
  win::HWND window = GetActivePageWindow();
  if (!window) return;
  win::RECT r = PageRectToPixels(GetActivePageContext(), rect);
  win::POINT a{r.left, r.top}, b{r.right, r.bottom};
  win::ClientToScreen(window, &a);
  win::ClientToScreen(window, &b);
  win::RECT screen{static_cast<int16_t>(a.x), static_cast<int16_t>(a.y), static_cast<int16_t>(b.x),
                   static_cast<int16_t>(b.y)};
  // Limits the mouse to the part of the page rectangle within the frame, less 5 pixels at its
  // right edge.
  if (win::HWND frame = GetPageWindowFrame()) {
    win::RECT f;
    win::GetWindowRect(frame, &f);
    f.right = static_cast<int16_t>(f.right - 5);
    win::IntersectRect(&screen, &screen, &f);
  }
  // The limit lasts after this returns, until ClipCursor is called again with another rectangle or
  // null.
  win::ClipCursor(&screen);
}

// ---- Cursors ----

int16_t ApplyToolCursor(int16_t mode, int16_t force) {
  // Returned so that a caller can set a cursor for a while and then go back to the earlier mode.
  const int16_t previous = g_cursorMode;
  win::HCURSOR cursor = CursorForMode(mode);
  if (cursor != g_currentCursor || force) {
    win::SetCursor(cursor);
    g_currentCursor = cursor;
  }
  // Stored before the hover update, which works out the tool's cursor from it. A forced call skips
  // that update, so its cursor shows wherever the mouse is.
  g_cursorMode = mode;
  if (!force) UpdateHoverCursor(0, 0, 0);
  return previous;
}

int16_t ForceToolCursor(int16_t mode) { return ApplyToolCursor(mode, 1); }
int16_t SetToolCursor(int16_t mode) { return ApplyToolCursor(mode, 0); }
int16_t GetCursorMode() { return g_cursorMode; }

void UpdateHoverCursor(win::HWND window, int16_t hitCode, win::UINT mouseMessage) {
  win::HWND active = GetActivePageWindow();
  // Without an active page only a hit in the client area or the all-zero call from ApplyToolCursor
  // goes on.
  if (!active && !(hitCode == 1 || (hitCode == 0 && mouseMessage == 0))) return;
  // Loading a system cursor again gives the same shared handle, so comparing handles works. The
  // hourglass thus survives mouse moves until ApplyToolCursor sets another cursor.
  if (g_currentCursor && g_currentCursor == win::LoadCursor(0, win::IDC_WAIT)) return;
  if (window == 0) {
    win::DWORD pos = win::GetMessagePos();
    win::POINT p{static_cast<int16_t>(win::LOWORD(pos)), static_cast<int16_t>(win::HIWORD(pos))};
    window = win::WindowFromPoint(p);
  }
  // The hover cursors stand in for the tool's own only while the mouse is
  // over what calls for them; elsewhere the tool's cursor comes back.
  win::HCURSOR cursor = CursorForMode(g_cursorMode);
  if (!active || window != active) {
    cursor = win::LoadCursor(0, win::IDC_ARROW);
  } else {
    store::Point point;
    GetCursorPagePoint(&point, 1, 0);
    store::Rect extent;
    GetPageWindowExtent(active, &extent);
    const int16_t tool = engine::GetCurrentTool();
    int16_t handle = -1;
    if (!store::RectContainsPoint(&point, &extent)) {
      cursor = win::LoadCursor(0, win::IDC_ARROW);
    } else if (tool == kToolDrag) {
      cursor = g_currentCursor;  // the drag keeps its cursor
    } else if (engine::IsTextModeOn()) {
      store::Rect view;
      // The text beam shows only over the view of the text being edited; elsewhere in text mode
      // the tool's cursor stays.
      if ((tool == 0 || tool == kToolLabel) && engine::IsTextInEdit() && engine::GetTextViewRect(&view) &&
          store::RectContainsPoint(&point, &view))
        cursor = win::LoadCursor(0, win::IDC_IBEAM);
    } else if (engine::GetSelectionCount() == 1 &&
               (tool == 0 || tool == kToolModifyPolygon || tool == kToolModifyTextBox) &&
               engine::FindSelectionHandle(point, &handle, 0) &&
               !(store::GetObjectField(engine::GetCurrentObject(), store::ObjectField::Flags) &
                 store::ObjectFlag::NOSIZING)) {
      // Reached only with a single object selected, the mouse on one of its handles and sizing
      // allowed for it.
      cursor = ProgramCursor("dotpick_cur");
    }
  }
  if (cursor) win::SetCursor(cursor);
  // Remembering the hover cursor lets the next ApplyToolCursor see that the tool's own differs and
  // set it again.
  g_currentCursor = cursor;
}

}  // namespace shell
