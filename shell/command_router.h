// The command router: every command, from a menu, an accelerator, a bar
// button or other code, goes through DispatchCommand. The method layer may
// take or veto it first (BeforeCommand), the command table runs the
// engine's and the shell's handlers, the method layer's dispatcher runs
// every command the table does not know, and AfterCommand follows.
#pragma once

#include <cstdint>

namespace shell {

// A handler takes the command id; the router ignores its result.
using CommandHandler = int16_t (*)(uint16_t command);
struct CommandEntry {
  uint16_t id;
  CommandHandler handler;
};

// The table, ended by a row with id 0.
const CommandEntry* GetCommandTable();
// The number of rows before the end row.
int GetCommandTableSize();

// The router; the two lParam words are not used.
void DispatchCommand(uint16_t command, uint16_t lParamLow, uint16_t lParamHigh);
// Runs the table's handler for the id: 1 found (a null handler does
// nothing), 0 when the id is not in the table (it then goes to the method
// layer).
int16_t FindCommandHandler(uint16_t command);

// ---- Tool state: the tool the user chose and the tool in force ----
// (0 is the pointer.)
void SetCurrentTool(int16_t tool);
void SetActiveTool(int16_t tool);
int16_t GetCurrentTool();
int16_t GetActiveTool();
void ClearTools(int16_t resetCursor);

}  // namespace shell
