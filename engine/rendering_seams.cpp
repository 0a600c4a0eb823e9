// What the renderer takes from parts that are not built yet: the view
// helpers of the edit commands (they scroll through the page window's
// ScrollPageView as the edit commands will) and the drawing of picture
// variables (the text variables).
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

// The text variables draw through the DrawVariablePicture hook; until they
// land nothing is drawn in the field.
void DrawPictureVariable(store::ObjectId) {}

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
