// The least bodies of the later parts that the start-up, the frame and the
// shell commands call (see startup_seams.h).
#include "shell/startup_seams.h"

#include "platform/user/user.h"
#include "shell/page_structure.h"
#include "shell/status_line.h"

namespace shell {

int16_t CreateBars() { return 1; }
int16_t GetBarButtonPressed(uint16_t) { return -1; }
int16_t ShowBar(int16_t, int16_t, const char*) { return 1; }
void ShowEditedTextScrollBar() {}
void UpdateEditedTextScrollBar() {}

void FillFontCombo(int16_t, int16_t) {}

// The overview draws nothing yet; any key or mouse button closes it, so
// that the capture it holds goes back.
win::LRESULT PageOverviewWindowProc(win::HWND hwnd, win::UINT message, win::WPARAM wParam,
                                    win::LPARAM lParam) {
  switch (message) {
    case win::WM_NCLBUTTONDOWN:
    case win::WM_NCRBUTTONDOWN:
    case win::WM_KEYDOWN:
    case win::WM_LBUTTONDOWN:
    case win::WM_RBUTTONDOWN:
      win::ReleaseCapture();
      ForgetPageOverviewWindow();
      win::DestroyWindow(hwnd);
      ClearStatusText();
      return 0;
    default:
      return win::DefWindowProc(hwnd, message, wParam, lParam);
  }
}
win::LRESULT IconBarWindowProc(win::HWND hwnd, win::UINT message, win::WPARAM wParam,
                               win::LPARAM lParam) {
  return win::DefWindowProc(hwnd, message, wParam, lParam);
}
int16_t RegisterBarButtonClasses(win::HINSTANCE) { return 1; }

}  // namespace shell


namespace engine {

void RefreshTextVariable(int16_t) {}
void ResetRibbonFontControls() {}
int16_t InitSelectionList() { return 1; }

}  // namespace engine
