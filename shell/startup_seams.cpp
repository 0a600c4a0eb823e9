// The least bodies of the later parts that the start-up, the frame and the
// shell commands call (see startup_seams.h).
#include "shell/startup_seams.h"

#include "platform/user/user.h"

namespace shell {

void PlaceMessageStrip() {}
int16_t CreateBars() { return 1; }
int16_t GetBarButtonPressed(uint16_t) { return -1; }
int16_t ShowBar(int16_t, int16_t, const char*) { return 1; }
void ShowEditedTextScrollBar() {}
void UpdateEditedTextScrollBar() {}

void FillFontCombo(int16_t, int16_t) {}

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
