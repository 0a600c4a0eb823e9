// Set Options: the modeless "IDEF Options" dialog (template 101) whose
// fourteen category buttons each open a page (a child dialog) over the
// option slots. Each page keeps its pending values in its own record until
// the dialog closes; OK applies the pages that changed, Cancel drops them.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

namespace method {

constexpr uint16_t kOptionsFrameTemplate = 101;
// The category buttons of the frame.
constexpr int kOptionsActivitiesButton = 1000;

// Command 10751: opens the dialog with the Activities page, the frame window
// disabled and the dialog's filter in the main loop. 1; 0 when it could not
// open (another modeless dialog holds the loop, or no memory), with the
// frame left usable.
int16_t OpenSetOptionsDialog();
int16_t RunSetOptionsDialog();

// The main loop's filter while the dialog is open.
int16_t OptionsDialogFilter(void* message);

win::BOOL SetOptionsDialogProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
win::BOOL OptionsPageProc(win::HWND page, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);

// The open frame and page, 0 when closed.
win::HWND GetSetOptionsDialog();
win::HWND GetSetOptionsPage();

}  // namespace method
