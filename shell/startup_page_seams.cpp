// The page windows' least bodies (see startup_page_seams.h).
#include "shell/startup_page_seams.h"

#include "platform/user/user.h"
#include "shell/diagram_changed.h"
#include "store/document_files.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace shell {

namespace {
win::HWND g_frame = 0;
win::HWND g_client = 0;
// Keeps the last page window that had the focus even after it loses it, so it can be nonzero while
// g_focus is 0.
win::HWND g_active = 0;
int16_t g_focus = 0;
int16_t g_selectionHidden = 0;
int16_t g_windows31 = 1;
}  // namespace

void SetPageWindowParents(win::HWND frame, win::HWND mdiClient) {
  g_frame = frame;
  g_client = mdiClient;
  // Clearing the frame also forgets the active page window, so GetActivePageWindow does not return
  // a handle from a destroyed frame.
  if (!frame) g_active = 0;
}

int16_t RegisterPageWindowClass(win::HINSTANCE instance) {
  win::WNDCLASS wc{};
  wc.style = win::CS_OWNDC | win::CS_DBLCLKS | win::CS_HREDRAW | win::CS_VREDRAW;
  wc.lpfnWndProc = PageWindowProc;
  wc.cbWndExtra = 8;
  wc.hInstance = instance;
  wc.hIcon = win::LoadIcon(instance, "QuorvelPage");
  wc.lpszClassName = "Page";
  return win::RegisterClass(&wc) != 0 ? 1 : 0;
}

void SetFrameDrawingObjects(win::HFONT, win::HPEN, win::HBRUSH, win::HBRUSH) {}
win::HWND GetActivePageWindow() { return g_active; }
int16_t GetPageFocusFlag() { return g_focus; }
int16_t GetSelectionHiddenFlag() { return g_selectionHidden; }
void SetSelectionHiddenFlag(int16_t hidden) { g_selectionHidden = hidden; }
void SetWindows31Flag(int16_t flag) { g_windows31 = flag; }

// The cases only record state and then break: DefMDIChildProc must still see every message, as MDI
// activation depends on it.
win::LRESULT PageWindowProc(win::HWND window, win::UINT message, win::WPARAM wParam,
                            win::LPARAM lParam) {
  switch (message) {
    case win::WM_SETFOCUS:
      g_active = window;
      g_focus = 1;
      break;
    case win::WM_KILLFOCUS:
      g_focus = 0;
      break;
    case win::WM_DESTROY:
      // Destroying a page window other than the active one must leave the tracked state alone.
      if (window == g_active) {
        g_active = 0;
        g_focus = 0;
      }
      break;
    default:
      break;
  }
  return win::DefMDIChildProc(window, message, wParam, lParam);
}

// Returns the page id even when no window could be made, so a nonzero result does not prove that a
// window exists. A nonzero page argument skips creation and only opens a window on that page.
store::ObjectId OpenPageWindow(const store::ObjectGeometry*, const void*, store::ObjectId page,
                               int16_t flags) {
  if (page == 0) {
    store::ObjectId diagram = store::GetPageListHeader(1);
    if (diagram == 0) return 0;
    page = store::CreateChildObject(diagram, store::kInsertLast);
    if (page == 0) return 0;
    store::SetObjectField(page, store::ObjectField::Kind, 2);
    // A page's four list heads: its own sub-objects, nodes, connectors and
    // regions.
    for (int i = 0; i < 4; ++i) {
      store::ObjectId head = store::CreateChildObject(page, store::kInsertLast);
      if (head == 0) return 0;
      // Only the fourth head, the one for regions, gets kind 256; the other three keep the kind
      // they were created with.
      if (i == 3) store::SetObjectField(head, store::ObjectField::Kind, 256);
    }
  }
  if ((flags & 1) || !g_client || !win::IsWindow(g_client)) return page;
  win::MDICREATESTRUCT mcs{};
  mcs.szClass = "Page";
  mcs.szTitle = "Page";
  mcs.hOwner = 0;
  mcs.x = mcs.y = mcs.cx = mcs.cy = win::CW_USEDEFAULT;
  // The client must create the child itself to manage it as an MDI window. SendMessage returns
  // after the creation, so the structure can live on the stack.
  win::HWND w = static_cast<win::HWND>(
      win::SendMessage(g_client, win::WM_MDICREATE, 0, win::PtrToLParam(&mcs)));
  // Brings WM_SETFOCUS to PageWindowProc, which records the new window as the active one.
  if (w) win::SetFocus(w);
  return page;
}

int16_t SetToolCursor(int16_t) { return 0; }
void UpdateHoverCursor(win::HWND, int16_t, win::UINT) {}
void LayoutFrameChildren(int16_t width, int16_t height) {
  // The client gets the full size passed in, from the top left corner, with no room taken off for
  // bars.
  if (g_client && win::IsWindow(g_client)) win::MoveWindow(g_client, 0, 0, width, height, 1);
}
void RedrawPageCommand(int16_t) {}
void ArrangePageWindows(int16_t) {}

// Acts only when no page window is left and the diagram has no pages. While either remains it
// returns without choosing another page.
void ChooseActivePageAfterDelete() {
  if (g_client && win::GetWindow(g_client, win::GW_CHILD)) return;
  store::ObjectId diagram = store::GetPageListHeader(1);
  if (diagram && store::GetFirstChild(diagram)) return;
  store::ClearDiagram();
  // ClearDiagram rebuilds the empty object tree but does not touch the changed mark, so it is
  // reset here, after the rebuild.
  SetDiagramChanged(0);
}

int16_t UpdatePageScrollBars(win::HWND) { return 0; }
void ScrollTextByBar(win::UINT, int16_t, int16_t) {}
void OpenZoomDialog(int16_t) {}
void StepZoomCommand(int16_t) {}
void ApplyZoomCommand(int16_t) {}
void ZoomToAreaCommand(int16_t) {}

}  // namespace shell

namespace engine {
void ShowSelectionMarks(int16_t) {}
void ScrollToCaret() {}
void CancelCurrentMode() {}
}  // namespace engine
