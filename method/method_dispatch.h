// The method layer's one entry from the shell.
//
// A stand-in until the method layer is built (method_dispatch_stand_in.cpp):
// it installs nothing, loads no menu bar of its own and runs only the
// Check Spelling commands, but answers every request as the real layer
// does, so the start-up, the router and command 112 behave as they will.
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

// Installs the method layer: its defaults, bars and fonts, and its hooks.
void InstallMethodLayer();
// Runs a method command; the value of InvalidateMenuState.
int16_t RunMethodCommand(uint16_t menuId, uint16_t commandId);
// Loads the method menu bar 10000.
void LoadMethodMenuBar();
// The start-up task, run at the first frame-timer tick: reloads the master
// page, which schedules the deferred task.
int16_t RunStartupTask();

// The stand-in's record of the requests it was sent, for the tests of the
// shell that calls it: (request, menu, command) in order.
struct MethodRequestRecord {
  int16_t request;
  uint16_t menuId;
  uint16_t commandId;
};
using MethodRequestObserver = void (*)(const MethodRequestRecord& record);
void SetMethodRequestObserver(MethodRequestObserver observer);

}  // namespace method
