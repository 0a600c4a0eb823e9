/*
 * Paints the current page into the peek window and closes that window at the first key or mouse
 * press. The renderer draws to one shared target (context, window and update rectangle), so each
 * paint saves it, points it at the peek window and puts it back. The window procedure starts both
 * the painting and the closing.
 */
#include "engine/peek_window.h"

#include "engine/drawing_resources.h"
#include "engine/rendering.h"
#include "engine/selection_state.h"
#include "engine/text_drawing.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "shell/drawing_context.h"
#include "shell/page_attributes.h"
#include "shell/page_structure.h"
#include "shell/page_window.h"
#include "shell/settings_values.h"
#include "shell/status_line.h"
#include "store/object_fields.h"
#include "store/object_table.h"

namespace engine {

void PaintPeekPage(store::ObjectId page, win::HDC dc, const win::RECT& update) {
  if (!page || !store::IsValidObject(page) || !dc) return;
  const win::HDC savedContext = shell::GetDrawingContext();
  const win::HWND savedWindow = shell::GetDrawingWindow();
  const store::Rect savedUpdate = shell::GetUpdateRect();
  shell::SetDrawingContext(dc);
  shell::SetDrawingWindow(shell::GetPageOverviewWindow());
  // The store's rectangle runs top, left, bottom, right in 16 bits, unlike the platform's left,
  // top, right, bottom, so the fields are reordered and must fit that range.
  shell::SetUpdateRect(store::Rect{static_cast<int16_t>(update.top), static_cast<int16_t>(update.left),
                                   static_cast<int16_t>(update.bottom), static_cast<int16_t>(update.right)});
  SetPeekWindowPainting(true);
  SetTransferMode(8);
  const auto master = static_cast<store::ObjectId>(store::GetObjectField(page, store::ObjectField::MasterPage));
  // The master goes first so that the page's own objects are drawn over it, and the master-drawing
  // state is on for that one call only.
  if (master && shell::IsMasterPage(master) && shell::GetDocumentSettings().ShowMasterPage) {
    SetMasterDrawing(1);
    PaintObject(master);
    SetMasterDrawing(0);
  }
  PaintObject(page);
  SetPeekWindowPainting(false);
  shell::SetDrawingContext(savedContext);
  shell::SetDrawingWindow(savedWindow);
  shell::SetUpdateRect(savedUpdate);
}

namespace {

void PaintPeekWindow(win::HWND window) {
  win::PAINTSTRUCT ps{};
  // BeginPaint and EndPaint stay paired even with no page to show; otherwise the area would remain
  // invalid and WM_PAINT would keep coming.
  win::HDC dc = win::BeginPaint(window, &ps);
  const store::ObjectId page = GetCurrentPage();
  if (dc && page) {
    const win::HWND pageWindow = shell::FindPageWindow(page);
    if (pageWindow && (win::GetWindowLong(pageWindow, win::GWL_STYLE) & shell::kPageStylePageBreaks))
      shell::DrawPageBreaks(page, dc);
    // The paint rectangle in the page units the window's mapping shows.
    win::POINT corners[2] = {{ps.rcPaint.left, ps.rcPaint.top}, {ps.rcPaint.right, ps.rcPaint.bottom}};
    win::DPtoLP(dc, corners, 2);
    PaintPeekPage(page, dc, win::RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y});
  }
  win::EndPaint(window, &ps);
}

void ClosePeekWindow(win::HWND window) {
  // The window's own context keeps what was selected into it; give it the
  // stock objects back before it goes.
  if (win::HDC dc = win::GetDC(window)) {
    win::SelectObject(dc, win::GetStockObject(win::NULL_BRUSH));
    win::SelectObject(dc, win::GetStockObject(win::NULL_PEN));
    win::SelectObject(dc, win::GetStockObject(win::SYSTEM_FONT));
    win::ReleaseDC(window, dc);
  }
  win::ReleaseCapture();
  // The shell forgets the window before it is destroyed, so it never holds the handle of a dead
  // window.
  shell::ForgetPageOverviewWindow();
  win::DestroyWindow(window);
  shell::ClearStatusText();
}

}  // namespace

win::LRESULT PeekWindowProcedure(win::HWND window, win::UINT message, win::WPARAM wParam,
                                 win::LPARAM lParam) {
  switch (message) {
    case win::WM_PAINT:
      PaintPeekWindow(window);
      return 0;
    // Presses on the frame are taken here and not passed on, so they close the window instead of
    // starting a move or resize.
    case win::WM_NCLBUTTONDOWN:
    case win::WM_NCRBUTTONDOWN:
    case win::WM_KEYDOWN:
    case win::WM_LBUTTONDOWN:
    case win::WM_RBUTTONDOWN:
      ClosePeekWindow(window);
      return 0;
    default:
      return win::DefWindowProc(window, message, wParam, lParam);
  }
}

void RefreshPageWindow(win::HWND window) {
  const store::ObjectId page = window ? shell::GetPageWindowPage(window) : 0;
  if (page != 0) RedrawPage(page);
}

}  // namespace engine
