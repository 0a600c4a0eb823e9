// The method layer's stand-in: every request answered, nothing installed.
#include "method/method_dispatch.h"

#include "store/service_entry_points.h"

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
      break;
  }
  return 1;
}

// No hooks yet: the engine runs with its own defaults.
void InstallMethodLayer() {}

// No method commands yet; the menus are re-enabled at the next check as
// after every method command.
int16_t RunMethodCommand(uint16_t, uint16_t) { return store::InvalidateMenuState(); }

// The method menu bar 10000 arrives with the method layer; until then the
// frame keeps its own bar.
void LoadMethodMenuBar() {}

}  // namespace method
