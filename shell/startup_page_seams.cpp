// The page windows' least bodies until they are built: a new page is made
// in the document but gets no window, and nothing is laid out or scrolled.
#include "platform/user/user.h"
#include "shell/startup_seams.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace shell {

void LayoutFrameClient() {}
void UpdateHoverCursor() {}

store::ObjectId OpenNewPageWindow() {
  store::ObjectId diagram = store::GetPageListHeader(1);
  if (diagram == 0) return 0;
  store::ObjectId page = store::CreateChildObject(diagram, store::kInsertLast);
  if (page == 0) return 0;
  store::SetObjectField(page, store::ObjectField::Kind, 2);
  // A page's four list heads: its own sub-objects, nodes, connectors and
  // regions.
  for (int i = 0; i < 4; ++i) {
    store::ObjectId head = store::CreateChildObject(page, store::kInsertLast);
    if (head == 0) return 0;
    if (i == 3) store::SetObjectField(head, store::ObjectField::Kind, 256);
  }
  return page;
}

void ScrollEditedText(win::WPARAM, win::LPARAM) {}
void ShowEditedTextScrollBar() {}
void UpdateEditedTextScrollBar() {}
int16_t UpdatePageScrollBars(win::HWND) { return 0; }
void RefreshPageGrids() {}
void SetToolCursor(int16_t) {}

win::LRESULT PageWindowProc(win::HWND hwnd, win::UINT message, win::WPARAM wParam,
                            win::LPARAM lParam) {
  return win::DefMDIChildProc(hwnd, message, wParam, lParam);
}

}  // namespace shell
