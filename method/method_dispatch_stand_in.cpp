// The method layer's stand-in: every request answered, nothing installed.
#include "method/method_dispatch.h"

#include "shell/spell_check.h"
#include "store/service_entry_points.h"
#include "store/undo.h"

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

// Of the method commands only the Check Spelling ones run yet, each in one
// undo step; the menus are re-enabled at the next check as after every
// method command.
int16_t RunMethodCommand(uint16_t, uint16_t commandId) {
  switch (commandId) {
    case shell::kCommandCheckSelection:
    case shell::kCommandCheckPage:
    case shell::kCommandCheckModel:
    case shell::kCommandCheckGlossary:
      store::OpenUndoStep(0);
      shell::SpellCheckCommand(commandId);
      store::CloseUndoStep();
      break;
    default:
      break;
  }
  return store::InvalidateMenuState();
}

// The method menu bar 10000 arrives with the method layer; until then the
// frame keeps its own bar.
void LoadMethodMenuBar() {}

int16_t RunStartupTask() { return 1; }

}  // namespace method
