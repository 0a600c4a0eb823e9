// The method layer's one entry from the shell: the install of the layer
// (method_install.h), its menu bar, and every command the engine's own
// command table does not know (method_commands.h).
#pragma once

#include <cstdint>

namespace method {

// Request 0 installs the layer, 1 runs the method command with that id,
// 2 does nothing (the shell sends it to switch the layer off), 3 loads the
// method menu bar. Always 1.
constexpr int16_t kRequestInstall = 0;
constexpr int16_t kRequestRunCommand = 1;
constexpr int16_t kRequestRemove = 2;
constexpr int16_t kRequestLoadMenuBar = 3;
int16_t DispatchMethodRequest(int16_t request, uint16_t menuId, uint16_t commandId);

// Installs the method layer: its defaults, bars and fonts, and its hooks
// (method_install.cpp).
void InstallMethodLayer();
// Runs a method command; the value of InvalidateMenuState
// (method_commands.cpp).
int16_t RunMethodCommand(uint16_t menuId, uint16_t commandId);
// Loads the method menu bar 10000.
void LoadMethodMenuBar();
// The start-up task, run at the first frame-timer tick: reloads the master
// page, which schedules the deferred task (method_install.cpp).
int16_t RunStartupTask();

// A record of the requests the layer is sent, for the tests of the shell
// that calls it: (request, menu, command) in order, each before it runs.
struct MethodRequestRecord {
  int16_t request;
  uint16_t menuId;
  uint16_t commandId;
};
using MethodRequestObserver = void (*)(const MethodRequestRecord& record);
void SetMethodRequestObserver(MethodRequestObserver observer);

}  // namespace method
