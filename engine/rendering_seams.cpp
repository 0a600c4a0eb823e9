// The renderer's functions until the rendering engine lands: nothing is
// drawn for objects, no marks are shown, and the two view helpers scroll as
// the renderer will, through the page window's ScrollPageView.
#include "engine/rendering.h"

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "shell/page_window.h"
#include "shell/scroll.h"
#include "shell/system_colors.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/utility.h"

namespace engine {

namespace {
int16_t g_masterDrawing = 0;
int16_t g_transferMode = 8;
}  // namespace

void PaintObject(store::ObjectId) {}
void SetMasterDrawing(int16_t on) { g_masterDrawing = on; }
int16_t GetMasterDrawing() { return g_masterDrawing; }

void ForgetSelectedBrush() {}

int16_t SetTransferMode(int16_t mode) {
  int16_t previous = g_transferMode;
  g_transferMode = mode;
  return previous;
}

uint32_t GetPaletteColor(int16_t) { return win::GetSysColor(win::COLOR_WINDOW); }

void ShowSelectionMarks(int16_t) {}

void ScrollRectIntoView(const store::Rect* rect, int16_t centre, store::ObjectId page) {
  win::HWND window = shell::FindPageWindow(page);
  if (!window || !rect) return;
  win::HDC dc = shell::TakePageWindowContext(window);
  win::RECT visible;
  store::GetVisiblePageRect(window, &visible);
  store::Rect view;
  shell::ClientRectToPage(dc, &visible, &view);
  int dx = 0, dy = 0;
  if (centre) {
    dx = (view.left + view.right) / 2 - (rect->left + rect->right) / 2;
    dy = (view.top + view.bottom) / 2 - (rect->top + rect->bottom) / 2;
  } else {
    const int margin = 2;
    if (rect->right + margin > view.right) dx = view.right - (rect->right + margin);
    if (rect->left - margin < view.left + dx) dx = view.left - (rect->left - margin);
    if (rect->bottom + margin > view.bottom) dy = view.bottom - (rect->bottom + margin);
    if (rect->top - margin < view.top + dy) dy = view.top - (rect->top - margin);
  }
  if (dx || dy)
    shell::ScrollPageView(window, static_cast<int16_t>(dx), static_cast<int16_t>(dy), 1);
}

void ScrollToObject(store::ObjectId object) {
  if (object == 0) return;
  int32_t kind = store::GetObjectKind(object);
  if (kind != store::ObjectKind::Node && kind != store::ObjectKind::Connector &&
      kind != store::ObjectKind::Region)
    return;
  store::ObjectId page = store::GetPageOfObject(object);
  if (!page || (store::GetObjectField(page, store::ObjectField::Flags) & shell::kPageFlagTemplate))
    return;
  store::Rect r;
  store::GetShapeRect(object, &r);
  ScrollRectIntoView(&r, 0, page);
}

}  // namespace engine
