// What the print forms' tests share: the program's print dialog template
// 610 (the standard controls with the program's ids and one check box of
// its own, 640) and a reader of a device-mode block.
#pragma once

#include <cstring>

#include "platform/gdi/gdi.h"

namespace print_form_tests {

inline constexpr const char kPrint610[] = R"(DIALOG 610 36, 24, 240, 150
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Print"
FONT 8, "Helv"
BEGIN
  LTEXT "Printer:", -1, 6, 6, 40, 9
  LTEXT "System Default", 1088, 48, 6, 120, 9
  GROUPBOX "Print Range", -1, 6, 20, 124, 70
  AUTORADIOBUTTON "&All", 1056, 12, 32, 60, 12, WS_GROUP | WS_TABSTOP
  AUTORADIOBUTTON "Cu&rrent Page", 1057, 12, 46, 60, 12
  AUTORADIOBUTTON "&Pages", 1058, 12, 60, 60, 12
  RTEXT "&From:", 1089, 18, 76, 20, 9
  EDITTEXT 1152, 40, 74, 26, 12, ES_RIGHT | WS_TABSTOP | WS_GROUP
  RTEXT "&To:", 1090, 70, 76, 16, 9
  EDITTEXT 1153, 88, 74, 26, 12, ES_RIGHT | WS_TABSTOP
  LTEXT "&Copies:", -1, 136, 76, 30, 9
  EDITTEXT 1154, 168, 74, 24, 12, ES_RIGHT | WS_TABSTOP
  AUTOCHECKBOX "Print to Fi&le", 1040, 6, 96, 80, 12, WS_TABSTOP
  AUTOCHECKBOX "Collate Cop&ies", 1041, 96, 96, 80, 12, WS_TABSTOP
  AUTOCHECKBOX "Scal&e to Fit", 640, 6, 110, 80, 12, WS_TABSTOP
  DEFPUSHBUTTON "OK", 1, 190, 6, 42, 14, WS_GROUP | WS_TABSTOP
  PUSHBUTTON "Cancel", 2, 190, 24, 42, 14, WS_TABSTOP
  PUSHBUTTON "&Setup...", 1024, 190, 46, 42, 14, WS_TABSTOP
END
)";

inline win::DEVMODE DevModeOf(win::HGLOBAL block) {
  win::DEVMODE dm{};
  std::memcpy(&dm, win::GlobalLock(block), sizeof dm);
  win::GlobalUnlock(block);
  return dm;
}

}  // namespace print_form_tests
