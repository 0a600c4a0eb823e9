/*
 * Supplies the short texts of page windows and the Page Zoom dialog as a single resource table.
 * The getter at the end joins both arrays into a table that is built on the first call.
 * InstallProgramResources reaches it through the list in ProgramResourceTables and hands the table
 * to the platform.
 */
#include "resources/program_resources.h"

namespace resources {

namespace {

// The texts of page windows, scrolling and zoom, by string id.
const win::StringResource kPageWindowStrings[] = {
    {32, "unnamed"},
    {37, "P "},
    {197, "Select active page by clicking in page window."},
    {4409, "Zoom must be from 10 to 400 percent"},
};

// The Page Zoom dialog.
const char kPageZoomDialog[] = R"(DIALOG 671 20, 20, 200, 112
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Page Zoom"
FONT 8, "Helv"
BEGIN
  LTEXT "Zoom (%):", -1, 6, 8, 40, 10
  EDITTEXT 1152, 48, 6, 30, 12, ES_AUTOHSCROLL | WS_TABSTOP
  SCROLLBAR 1168, 84, 7, 60, 10, WS_TABSTOP
  PUSHBUTTON "&100%", 1025, 6, 24, 44, 14, WS_TABSTOP
  PUSHBUTTON "Fit &Page", 1026, 54, 24, 44, 14, WS_TABSTOP
  PUSHBUTTON "Fit &Objects", 1027, 102, 24, 44, 14, WS_TABSTOP
  AUTOCHECKBOX "Existing Pages", 1040, 6, 46, 70, 10, WS_TABSTOP
  AUTOCHECKBOX "Future Pages", 1041, 6, 58, 70, 10, WS_TABSTOP
  GROUPBOX "Apply To", -1, 84, 42, 70, 34
  AUTORADIOBUTTON "&Current Page", 1056, 88, 52, 62, 10, WS_GROUP | WS_TABSTOP
  AUTORADIOBUTTON "&All Pages", 1057, 88, 62, 62, 10
  DEFPUSHBUTTON "OK", IDOK, 158, 6, 36, 14, WS_TABSTOP
  PUSHBUTTON "Cancel", IDCANCEL, 158, 24, 36, 14, WS_TABSTOP
  PUSHBUTTON "Apply", 1028, 158, 42, 36, 14, WS_TABSTOP
END
)";

// The number 671 is written both here and in the template's DIALOG line, and the two must be kept
// equal.
const win::DataResource kPageWindowData[] = {
    {win::RT_DIALOG, win::MAKEINTRESOURCE(671), kPageZoomDialog, sizeof kPageZoomDialog - 1},
};

}  // namespace

const win::ResourceTable& PageWindowResources() {
  // The static lives until the program ends, so the returned reference stays valid for the caller.
  // Strings come first with their count, 4, then the data resources with theirs, 1.
  static const win::ResourceTable table{kPageWindowStrings,
                                        sizeof kPageWindowStrings / sizeof kPageWindowStrings[0],
                                        kPageWindowData, sizeof kPageWindowData / sizeof kPageWindowData[0]};
  return table;
}

}  // namespace resources
