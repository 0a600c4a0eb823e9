/*
 * Holds the script text of seven small dialogs and one error message, and hands them out as a
 * single resource table. Each template is a raw string; a row of the data array ties it to its
 * numeric id and length, and the accessor joins both arrays with their row counts. Apart from -1,
 * control ids are unique within one template only: 1152 is the edit of three dialogs, and 1040 is
 * a plain check box in 668 but a three-state one in 670. Code that reads a control must therefore
 * know which dialog it belongs to.
 */
#include "resources/program_resources.h"

namespace resources {

namespace {

const win::StringResource kEngineDialogStrings[] = {
    {4435, "Invalid Angle"},
};

// WS_GROUP on 1056 starts the radio group and WS_GROUP on OK ends it, so choosing one of 1056 and
// 1057 clears the other. A raw string ends at the first parenthesis followed by a quote; a label
// ending in a parenthesis needs a named delimiter, as kRadialAlignDialog has.
const char kDeletePageDialog[] = R"(DIALOG 615 20, 20, 180, 84
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Delete Page"
FONT 8, "Helv"
BEGIN
  LTEXT "This page has objects with subpages", -1, 8, 6, 164, 10
  GROUPBOX "Delete:", -1, 6, 20, 118, 44
  AUTORADIOBUTTON "This &page only", 1056, 12, 32, 106, 12, WS_TABSTOP | WS_GROUP
  AUTORADIOBUTTON "This page and &subpages", 1057, 12, 46, 106, 12
  DEFPUSHBUTTON "OK", IDOK, 130, 24, 44, 14, WS_TABSTOP | WS_GROUP
  PUSHBUTTON "Cancel", IDCANCEL, 130, 44, 44, 14, WS_TABSTOP
END
)";

// The four boxes toggle themselves and are independent, so any combination can be set, including
// none. Reset has an id of its own, so the dialog procedure must handle its click.
const char kSelectionDomainDialog[] = R"(DIALOG 668 20, 20, 176, 76
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Selection Domain"
FONT 8, "Helv"
BEGIN
  AUTOCHECKBOX "&Nodes", 1040, 10, 8, 100, 12, WS_TABSTOP
  AUTOCHECKBOX "No&de Regions", 1041, 10, 22, 100, 12, WS_TABSTOP
  AUTOCHECKBOX "&Connectors", 1042, 10, 36, 100, 12, WS_TABSTOP
  AUTOCHECKBOX "Co&nnector Regions", 1043, 10, 50, 100, 12, WS_TABSTOP
  DEFPUSHBUTTON "OK", IDOK, 124, 6, 46, 14, WS_TABSTOP
  PUSHBUTTON "Cancel", IDCANCEL, 124, 24, 46, 14, WS_TABSTOP
  PUSHBUTTON "Reset", 1033, 124, 42, 46, 14, WS_TABSTOP
END
)";

// A static text cannot take the focus, so the label's access key passes it to the next control.
// The label must stay directly before edit 1152.
const char kSelectToDialog[] = R"(DIALOG 669 20, 20, 200, 62
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Select To"
FONT 8, "Helv"
BEGIN
  LTEXT "&Select To:", -1, 8, 6, 184, 10
  EDITTEXT 1152, 8, 18, 184, 12, ES_AUTOHSCROLL | WS_TABSTOP
  DEFPUSHBUTTON "OK", IDOK, 50, 40, 46, 14, WS_TABSTOP
  PUSHBUTTON "Cancel", IDCANCEL, 104, 40, 46, 14, WS_TABSTOP
END
)";

// A click on 1040 steps through unchecked, checked and indeterminate, so its state has to be read
// as three values and not as a bool. Current and Future are separate check boxes; both or neither
// may be on.
const char kSelectabilityDialog[] = R"(DIALOG 670 20, 20, 176, 70
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Object Selectability"
FONT 8, "Helv"
BEGIN
  AUTO3STATE "&Selectable", 1040, 10, 8, 100, 12, WS_TABSTOP
  GROUPBOX "Apply To", -1, 6, 28, 110, 30
  AUTOCHECKBOX "Current", 1041, 12, 40, 46, 12, WS_TABSTOP
  AUTOCHECKBOX "Future", 1042, 62, 40, 46, 12, WS_TABSTOP
  DEFPUSHBUTTON "OK", IDOK, 124, 6, 46, 14, WS_TABSTOP
  PUSHBUTTON "Cancel", IDCANCEL, 124, 24, 46, 14, WS_TABSTOP
  PUSHBUTTON "Reset", 1033, 124, 42, 46, 14, WS_TABSTOP
END
)";

// The caption is the caller's, set when the dialog opens.
const char kGetStringDialog[] = R"(DIALOG 674 20, 20, 200, 52
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Get String"
FONT 8, "Helv"
BEGIN
  EDITTEXT 1152, 8, 8, 184, 12, ES_AUTOHSCROLL | WS_TABSTOP
  DEFPUSHBUTTON "OK", IDOK, 50, 30, 46, 14, WS_TABSTOP
  PUSHBUTTON "Cancel", IDCANCEL, 104, 30, 46, 14, WS_TABSTOP
END
)";

// The four compass labels stand around the edit as the angles lie on the
// page: 0 to the right, 90 above, 180 to the left, 270 below.
const char kRadialAlignDialog[] = R"dlg(DIALOG 675 20, 20, 184, 96
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Radial Align"
FONT 8, "Helv"
BEGIN
  LTEXT "&Angle of Alignment (in degrees)", -1, 8, 6, 168, 10
  CTEXT "90", -1, 52, 22, 40, 10
  RTEXT "180", -1, 8, 38, 24, 10
  EDITTEXT 1152, 36, 36, 72, 12, ES_AUTOHSCROLL | WS_TABSTOP
  LTEXT "0", -1, 112, 38, 24, 10
  CTEXT "270", -1, 52, 52, 40, 10
  DEFPUSHBUTTON "OK", IDOK, 40, 74, 46, 14, WS_TABSTOP
  PUSHBUTTON "Cancel", IDCANCEL, 96, 74, 46, 14, WS_TABSTOP
END
)dlg";

// The docked message strip: a bordered child of the frame whose one text
// item fills it.
const char kMessageStripDialog[] = R"(DIALOG 687 0, 0, 200, 12
STYLE WS_CHILD | WS_DLGFRAME
FONT 8, "Helv"
BEGIN
  LTEXT "", 1088, 0, 0, 200, 12
END
)";

// The number in each row repeats the one on the template's DIALOG line, and nothing here checks
// that they agree, so change both together. The length leaves out the closing NUL.
const win::DataResource kEngineDialogData[] = {
    {win::RT_DIALOG, win::MAKEINTRESOURCE(615), kDeletePageDialog, sizeof kDeletePageDialog - 1},
    {win::RT_DIALOG, win::MAKEINTRESOURCE(668), kSelectionDomainDialog, sizeof kSelectionDomainDialog - 1},
    {win::RT_DIALOG, win::MAKEINTRESOURCE(669), kSelectToDialog, sizeof kSelectToDialog - 1},
    {win::RT_DIALOG, win::MAKEINTRESOURCE(670), kSelectabilityDialog, sizeof kSelectabilityDialog - 1},
    {win::RT_DIALOG, win::MAKEINTRESOURCE(674), kGetStringDialog, sizeof kGetStringDialog - 1},
    {win::RT_DIALOG, win::MAKEINTRESOURCE(675), kRadialAlignDialog, sizeof kRadialAlignDialog - 1},
    {win::RT_DIALOG, win::MAKEINTRESOURCE(687), kMessageStripDialog, sizeof kMessageStripDialog - 1},
};

}  // namespace

const win::ResourceTable& EngineDialogResources() {
  // The counts come from the arrays themselves: 1 string and 7 templates.
  static const win::ResourceTable table{
      kEngineDialogStrings, sizeof kEngineDialogStrings / sizeof kEngineDialogStrings[0], kEngineDialogData,
      sizeof kEngineDialogData / sizeof kEngineDialogData[0]};
  return table;
}

}  // namespace resources
