// The printing resources: the Print dialog's template with the program's
// three check boxes, the progress dialog shown during a job, and the
// messages of printing.
#include "resources/program_resources.h"

namespace resources {
namespace {

// Texts 4394 to 4396 are parts of one message: joined in id order, the line breaks at their ends
// put the second sentence on a new line and a blank line before the third. " on " has a space on
// both sides so that it can stand between two words.
const win::StringResource kPrintStrings[] = {
    {117, "Error while printing. (Disk Space or Memory probably low)"},
    {4384, "Working..."},
    {4385, " on "},
    {4394, "This document cannot be printed - there is no printer installed.\n"},
    {4395, "You must install a printer and set it as the default printer within Windows.\n\n"},
    {4396, "Please refer to your Windows documentation for details."},
};

// The ids from 1024 up follow the numbering of the Windows common dialogs, and 1 and 2 are IDOK
// and IDCANCEL. The range buttons 1056 to 1058 form one group, which ends at edit field 1152
// because that carries the next WS_GROUP. The mnemonic letters are all different, so a new control
// needs a letter not yet taken.
const char kPrintDialog[] = R"(DIALOG 610 36, 24, 264, 156
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Print"
FONT 8, "Helv"
BEGIN
  LTEXT "Printer:", -1, 6, 6, 30, 9
  LTEXT "System Default", 1088, 36, 6, 170, 9
  GROUPBOX "Print Range", -1, 6, 20, 140, 70
  AUTORADIOBUTTON "&All", 1056, 12, 32, 64, 12, WS_GROUP | WS_TABSTOP
  AUTORADIOBUTTON "Cu&rrent Page", 1057, 12, 46, 64, 12
  AUTORADIOBUTTON "&Pages", 1058, 12, 60, 64, 12
  RTEXT "&From:", 1090, 18, 76, 20, 9
  EDITTEXT 1152, 40, 74, 26, 12, ES_RIGHT | WS_TABSTOP | WS_GROUP
  RTEXT "&To:", 1091, 70, 76, 16, 9
  EDITTEXT 1153, 88, 74, 26, 12, ES_RIGHT | WS_TABSTOP
  LTEXT "Print &Quality:", -1, 6, 96, 50, 9
  COMBOBOX 1136, 58, 94, 60, 40, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
  LTEXT "&Copies:", -1, 150, 96, 30, 9
  EDITTEXT 1154, 182, 94, 24, 12, ES_RIGHT | WS_TABSTOP
  AUTOCHECKBOX "Print to Fi&le", 1040, 6, 112, 70, 12, WS_TABSTOP
  AUTOCHECKBOX "Collate Cop&ies", 1041, 80, 112, 70, 12, WS_TABSTOP
  AUTOCHECKBOX "Scal&e to Fit", 640, 154, 26, 90, 12, WS_TABSTOP
  AUTOCHECKBOX "Print Page Bor&der", 641, 154, 40, 90, 12, WS_TABSTOP
  AUTOCHECKBOX "Print Page Str&ucture", 642, 154, 54, 90, 12, WS_TABSTOP
  DEFPUSHBUTTON "OK", 1, 214, 6, 44, 14, WS_GROUP | WS_TABSTOP
  PUSHBUTTON "Cancel", 2, 214, 24, 44, 14, WS_TABSTOP
  PUSHBUTTON "&Setup...", 1024, 214, 130, 44, 14, WS_TABSTOP
  PUSHBUTTON "&Help", 1038, 164, 130, 44, 14, WS_TABSTOP
END
)";

const char kProgressDialog[] = R"(DIALOG 28 40, 40, 160, 76
STYLE DS_MODALFRAME | WS_POPUP | WS_VISIBLE
FONT 8, "Helv"
BEGIN
  CTEXT "Printing to:", 1088, 4, 6, 152, 9
  CTEXT "", 1089, 4, 16, 152, 9
  CTEXT "", 1090, 4, 26, 152, 9
  CTEXT "", 1091, 4, 38, 152, 9
  DEFPUSHBUTTON "Cancel", 2, 58, 54, 44, 14, WS_TABSTOP
END
)";

// Each row pairs a template with its own length, so name, pointer and sizeof must be changed
// together when a row is copied.
const win::DataResource kPrintData[] = {
    {win::RT_DIALOG, win::MAKEINTRESOURCE(610), kPrintDialog, sizeof kPrintDialog - 1},
    {win::RT_DIALOG, win::MAKEINTRESOURCE(28), kProgressDialog, sizeof kProgressDialog - 1},
};

}  // namespace

const win::ResourceTable& PrintResources() {
  static const win::ResourceTable table{kPrintStrings, sizeof kPrintStrings / sizeof kPrintStrings[0],
                                        kPrintData, sizeof kPrintData / sizeof kPrintData[0]};
  return table;
}

}  // namespace resources
