// The cost dialogs: Cost Information (6666), one activity box's values per
// cost centre five rows at a time with its frequency, duration and classes,
// and Activity Centers (905), the model's centre names one per line.
#include "resources/program_resources.h"

namespace resources {

namespace {

// Row i of the five has its label at id 8 + i and its edit at id 14 + i, with 14 units between
// rows: i = 2 gives label 10 at y 60 and edit 16 at y 58. The labels are empty here so that the
// same rows can show whichever centres scroll bar 19 selects. A caption with a mnemonic, such as
// "&Duration:", has to stay directly before its edit, because Alt plus the letter moves the focus
// to the control that follows.
const char kCostInformationTemplate[] = R"(DIALOG 6666 20, 20, 278, 166
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Cost Information"
FONT 8, "Helv"
BEGIN
  LTEXT "", 4, 8, 6, 262, 9
  GROUPBOX "Activity Centers", -1, 6, 18, 142, 100
  LTEXT "", 8, 12, 32, 66, 9
  EDITTEXT 14, 80, 30, 50, 12, ES_AUTOHSCROLL | WS_TABSTOP
  LTEXT "", 9, 12, 46, 66, 9
  EDITTEXT 15, 80, 44, 50, 12, ES_AUTOHSCROLL | WS_TABSTOP
  LTEXT "", 10, 12, 60, 66, 9
  EDITTEXT 16, 80, 58, 50, 12, ES_AUTOHSCROLL | WS_TABSTOP
  LTEXT "", 11, 12, 74, 66, 9
  EDITTEXT 17, 80, 72, 50, 12, ES_AUTOHSCROLL | WS_TABSTOP
  LTEXT "", 12, 12, 88, 66, 9
  EDITTEXT 18, 80, 86, 50, 12, ES_AUTOHSCROLL | WS_TABSTOP
  SCROLLBAR 19, 132, 30, 10, 68, SBS_VERT | WS_TABSTOP
  LTEXT "Total:", -1, 12, 104, 66, 9
  EDITTEXT 21, 80, 102, 50, 12, ES_AUTOHSCROLL | ES_READONLY
  LTEXT "Freq. x Total:", 24, 12, 126, 66, 9
  EDITTEXT 25, 80, 124, 50, 12, ES_AUTOHSCROLL | ES_READONLY
  LTEXT "Frequency &Multiplier:", -1, 156, 24, 70, 9
  EDITTEXT 23, 228, 22, 44, 12, ES_AUTOHSCROLL | WS_TABSTOP
  AUTOCHECKBOX "&Value Added", 27, 156, 42, 116, 11, WS_TABSTOP
  AUTOCHECKBOX "Com&pute From Decompositions", 28, 156, 56, 116, 11, WS_TABSTOP
  LTEXT "&Units:", -1, 156, 78, 70, 9
  COMBOBOX 7, 228, 76, 44, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
  LTEXT "&Duration:", 5, 156, 104, 70, 9
  EDITTEXT 6, 228, 102, 44, 12, ES_AUTOHSCROLL | WS_TABSTOP
  LTEXT "Freq. x Duration:", 29, 156, 126, 70, 9
  EDITTEXT 30, 228, 124, 44, 12, ES_AUTOHSCROLL | ES_READONLY
  DEFPUSHBUTTON "OK", IDOK, 82, 146, 50, 14, WS_GROUP | WS_TABSTOP
  PUSHBUTTON "Cancel", IDCANCEL, 146, 146, 50, 14, WS_TABSTOP
END
)";

// ES_WANTRETURN makes Enter start a new line in edit 5; without it Enter would press the default
// OK button instead.
const char kActivityCentersTemplate[] = R"(DIALOG 905 20, 20, 236, 122
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Activity Centers"
FONT 8, "Helv"
BEGIN
  LTEXT "&Enter Activity Centers:", -1, 8, 6, 160, 9
  EDITTEXT 5, 8, 18, 164, 96, ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_TABSTOP
  DEFPUSHBUTTON "OK", IDOK, 180, 18, 50, 14, WS_GROUP | WS_TABSTOP
  PUSHBUTTON "Cancel", IDCANCEL, 180, 36, 50, 14, WS_TABSTOP
END
)";

// The - 1 leaves out the terminating NUL. It works because the templates are arrays; for a
// pointer, sizeof would give the pointer's size. A dialog number stands both here and in the
// template text, so change the two together.
const win::DataResource kCostDialogData[] = {
    {win::RT_DIALOG, win::MAKEINTRESOURCE(6666), kCostInformationTemplate, sizeof kCostInformationTemplate - 1},
    {win::RT_DIALOG, win::MAKEINTRESOURCE(905), kActivityCentersTemplate, sizeof kActivityCentersTemplate - 1},
};

}  // namespace

const win::ResourceTable& CostDialogResources() {
  // This table has no strings, hence the null pointer with count 0. The data count follows the
  // array, so a new row needs no change here.
  static const win::ResourceTable table{nullptr, 0, kCostDialogData,
                                        sizeof kCostDialogData / sizeof kCostDialogData[0]};
  return table;
}

}  // namespace resources
