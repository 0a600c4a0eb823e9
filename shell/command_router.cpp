/*
 * Runs a command between the method layer's two hooks and keeps the tool state. A before hook that
 * returns 0 ends the command there, so neither a handler nor the after hook runs.
 */
#include "shell/command_router.h"

#include "method/method_dispatch.h"
#include "shell/startup_seams.h"
#include "store/hook_table.h"

namespace shell {

namespace {
constexpr uint16_t kCommandNodeAttributes = 178;
constexpr uint16_t kCommandUserOptions = 181;
int16_t g_currentTool = 0;
int16_t g_activeTool = 0;
}  // namespace

int16_t FindCommandHandler(uint16_t command) {
  for (const CommandEntry* row = GetCommandTable(); row->id != 0; ++row) {
    if (row->id != command) continue;
    if (row->handler) row->handler(command);
    return 1;
  }
  method::DispatchMethodRequest(method::kRequestRunCommand, 0, command);
  return 0;
}

void DispatchCommand(uint16_t command, uint16_t, uint16_t) {
  int16_t id = static_cast<int16_t>(command);
  if (store::CallBeforeCommandHook(0, id) == 0) return;
  FindCommandHandler(command);
  // Set Node Attributes and Set User Options open modeless dialogs, which
  // report their own end to the method layer.
  if (command != kCommandNodeAttributes && command != kCommandUserOptions)
    store::CallAfterCommandHook(0, id);
}

void SetCurrentTool(int16_t tool) {
  g_currentTool = tool;
  // The tool in force follows the choice only while it is 0. From 0, choosing 5 sets both;
  // choosing 7 next changes the current tool and leaves 5 in force until SetActiveTool or
  // ClearTools.
  if (g_activeTool == 0) SetActiveTool(tool);
}

void SetActiveTool(int16_t tool) {
  g_activeTool = tool;
  SetToolCursor(tool);
}

int16_t GetCurrentTool() { return g_currentTool; }
int16_t GetActiveTool() { return g_activeTool; }

void ClearTools(int16_t resetCursor) {
  g_currentTool = 0;
  g_activeTool = 0;
  if (resetCursor) SetToolCursor(0);
}

}  // namespace shell
