// The Load Page As dialog (511) and the texts of taking an inserted page
// into the hierarchy.
#include "resources/program_resources.h"

namespace resources {

namespace {

// Edit field 7 stands between the two radio buttons so that the Tab key reaches it right after
// button 5, whose text it completes. Buttons 5 and 6 share the group that starts at 5 and ends
// before OK.
const char kLoadPageAsTemplate[] = R"(DIALOG 511 20, 20, 190, 92
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Load Page As"
FONT 8, "Helv"
BEGIN
  LTEXT "Load IDEF0 Submodel As...", 4, 8, 6, 174, 9
  AUTORADIOBUTTON "Integrate in hierarchy as...", 5, 8, 22, 110, 11, WS_GROUP | WS_TABSTOP
  EDITTEXT 7, 122, 21, 60, 12, ES_AUTOHSCROLL | WS_TABSTOP
  AUTORADIOBUTTON "Load as separate hierarchy", 6, 8, 40, 110, 11
  DEFPUSHBUTTON "OK", IDOK, 36, 68, 50, 14, WS_GROUP | WS_TABSTOP
  PUSHBUTTON "Cancel", IDCANCEL, 104, 68, 50, 14, WS_TABSTOP
END
)";

const win::DataResource kPushDownData[] = {
    {win::RT_DIALOG, win::MAKEINTRESOURCE(511), kLoadPageAsTemplate, sizeof kLoadPageAsTemplate - 1},
};

// Text 64001 takes the page as a string through %s, so a caller must not pass it a number.
const win::StringResource kPushDownStrings[] = {
    {63776, "Submodel not integrated into hierarchy."},
    {64001, "Page %s will be replaced by the loaded page file. Proceed?"},
};

}  // namespace

const win::ResourceTable& PushDownResources() {
  // The string count here is 2 and the dialog count 1, both taken from the arrays.
  static const win::ResourceTable table{kPushDownStrings, sizeof kPushDownStrings / sizeof kPushDownStrings[0],
                                        kPushDownData, sizeof kPushDownData / sizeof kPushDownData[0]};
  return table;
}

}  // namespace resources
