// The dialog runner: dialogs named by a template id and a plain handler
// function, shown through one shared dialog procedure that turns window
// messages into a few handler codes. Up to 10 modal runner dialogs nest;
// one modeless runner dialog may exist beside them.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

namespace shell {

// Handler codes beside the window messages passed on as themselves.
constexpr uint16_t kDialogInit = 0;
constexpr uint16_t kDialogItemUsed = 1;
constexpr uint16_t kDialogDoubleClick = 2;
constexpr uint16_t kDialogCommand = 273;  // WM_COMMAND untranslated

// Private messages of runner dialogs.
constexpr win::UINT kMsgApplyToScope = 1122;  // WM_USER + 98, from the apply-to control
constexpr win::UINT kMsgEditChanged = 1123;   // WM_USER + 99, from a subclassed edit

constexpr int kDialogFrameSlots = 10;

// (dialog window, code, item id, lParam low word, lParam high word) -> the
// dialog procedure's result.
using DialogHandler = int16_t (*)(win::HWND dialog, uint16_t code, uint16_t item,
                                  uint16_t lParamLow, uint16_t lParamHigh);

struct DialogFrame {
  uint16_t ready;            // 1 from the end of the handler's initialisation
  win::HWND dialog;          // 0 until WM_INITDIALOG
  uint32_t callerData;       // RunModalDialog's value; 0 for the modeless dialog
  DialogHandler handler;
  uint16_t lastFocusedEdit;  // item id of the edit that last got the focus
};

// Runs the template modally: the code given to EndCurrentDialog, or 0 at
// once when 10 runner dialogs are already open.
int16_t RunModalDialog(uint16_t templateId, DialogHandler handler, uint32_t callerData);
// Creates the one modeless runner dialog: 1, or 0 when a modeless dialog
// already holds the main loop's filter.
int16_t OpenModelessDialog(uint16_t templateId, DialogHandler handler);
void EndCurrentDialog(int16_t code);
uint32_t GetDialogData();
int16_t CanOpenModalDialog();
// Moves the window so that its centre is the frame window's centre and
// shows it.
void CenterOnFrame(win::HWND window);

// The frame the control operations act on (null without a runner dialog),
// the number of free modal slots, and the modeless dialog's window (0 when
// none).
DialogFrame* GetCurrentDialogFrame();
int GetFreeDialogSlots();
win::HWND GetModelessRunnerDialog();
// Sets or clears the quiet flag (SetControlText, InsertControlText).
void SetDialogQuiet(bool quiet);

// The main loop's filter while the modeless runner dialog exists.
int16_t ModelessDialogFilter(void* message);

// The initial directory of the method layer's file dialogs.
void SetDialogInitialDirectory(const char* directory);
const char* GetDialogInitialDirectory();

// The standard Edit procedure behind the runner's edits: posts message 1123
// for typed characters and mouse releases.
win::LRESULT DialogEditProc(win::HWND edit, win::UINT message, win::WPARAM wParam,
                            win::LPARAM lParam);

}  // namespace shell
