/*
 * Turns a request number from the shell into one call on the method layer, after showing the
 * request to the observer if one is set. The reply is 1 whatever the request did, so the result of
 * RunMethodCommand is dropped here.
 */
#include "method/method_dispatch.h"

#include "shell/menu_bar.h"

namespace method {

namespace {
MethodRequestObserver g_observer = nullptr;
}

void SetMethodRequestObserver(MethodRequestObserver observer) { g_observer = observer; }

int16_t DispatchMethodRequest(int16_t request, uint16_t menuId, uint16_t commandId) {
  if (g_observer) g_observer(MethodRequestRecord{request, menuId, commandId});
  switch (request) {
    case kRequestInstall:
      InstallMethodLayer();
      break;
    case kRequestRunCommand:
      RunMethodCommand(menuId, commandId);
      break;
    case kRequestLoadMenuBar:
      LoadMethodMenuBar();
      break;
    default:
      // The shell's switch-off: the hooks stay, the shell's flag goes.
      break;
  }
  return 1;
}

void LoadMethodMenuBar() { shell::SetMenuBar(shell::kIdef0MenuBar); }

}  // namespace method
