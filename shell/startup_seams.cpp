// The least bodies of the later parts that the start-up, the frame and the
// shell commands call (see startup_seams.h).
#include "shell/startup_seams.h"

#include "platform/user/user.h"

namespace shell {

void PlaceMessageStrip() {}
void ShowEditedTextScrollBar() {}
void UpdateEditedTextScrollBar() {}

void FillFontCombo(int16_t, int16_t) {}

void LoadRecentFiles() {}
void SaveAndRemoveRecentFiles() {}
int16_t GetRecentFile(uint16_t, char* path) {
  path[0] = '\0';
  return 0;
}
void AddRecentFilePath(const char*) {}
void RemoveRecentFile(uint16_t) {}
void MoveRecentFileToTop(uint16_t) {}


win::LRESULT SplashWindowProc(win::HWND hwnd, win::UINT message, win::WPARAM wParam,
                              win::LPARAM lParam) {
  return win::DefWindowProc(hwnd, message, wParam, lParam);
}
win::LRESULT PageOverviewWindowProc(win::HWND hwnd, win::UINT message, win::WPARAM wParam,
                                    win::LPARAM lParam) {
  return win::DefWindowProc(hwnd, message, wParam, lParam);
}
win::LRESULT PageStructureWindowProc(win::HWND hwnd, win::UINT message, win::WPARAM wParam,
                                     win::LPARAM lParam) {
  return win::DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace shell

namespace method {
int16_t RegisterGridBoxClass(win::HINSTANCE) { return 1; }
}  // namespace method

namespace engine {

void RefreshTextVariable(int16_t) {}
void ScrollRectIntoView(const store::Rect*, win::HWND, int16_t) {}
void ResetRibbonFontControls() {}
void ForgetNewPageMaster() {}
int16_t InitSelectionList() { return 1; }

}  // namespace engine
