// The menu code's least bodies until it is built: no command is tracked,
// every command counts as enabled, and the menu state never changes.
#include "platform/user/user.h"
#include "shell/startup_seams.h"

namespace shell {

int16_t LoadCommandStateTable() { return 1; }
int16_t LoadPopupLayoutTable() { return 1; }
void FreeCommandStateTable() {}
void FreePopupLayoutTable() {}
int16_t GetPopupPosition(uint16_t, int16_t*) { return 0; }
void SetFrameMenu(win::HMENU) {}
int16_t CheckMenuState() { return 0; }
void RecomputeMenuState() {}
void InitMenuPopup(win::HMENU, int16_t) {}
int16_t RegisterApplyToClass(win::HINSTANCE) { return 1; }
void SetDialogInitialDirectory(const char*) {}

}  // namespace shell
