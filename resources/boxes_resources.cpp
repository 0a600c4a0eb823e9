// The activity-box texts: Place Boxes, the Renumber Box dialog (505), the
// top-box edit and the detail reference label.
#include "resources/program_resources.h"

namespace resources {

namespace {

// The script begins right after the opening parenthesis, so there is no blank line before DIALOG.
// Buttons 5, 6 and 7 form one group: WS_GROUP on 5 opens it and WS_GROUP on OK ends it, so
// choosing one clears the others.
const char kRenumberBoxTemplate[] = R"(DIALOG 505 20, 20, 200, 104
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Renumber Box"
FONT 8, "Helv"
BEGIN
  LTEXT "", 4, 8, 6, 184, 9
  AUTORADIOBUTTON "Change Box Number To:", 5, 8, 20, 110, 11, WS_GROUP | WS_TABSTOP
  EDITTEXT 8, 124, 19, 40, 12, ES_AUTOHSCROLL | WS_TABSTOP
  AUTORADIOBUTTON "Swap With Box Number:", 6, 8, 38, 110, 11
  EDITTEXT 9, 124, 37, 40, 12, ES_AUTOHSCROLL | WS_TABSTOP
  AUTORADIOBUTTON "Renumber All Boxes", 7, 8, 56, 110, 11
  DEFPUSHBUTTON "OK", IDOK, 40, 80, 50, 14, WS_GROUP | WS_TABSTOP
  PUSHBUTTON "Cancel", IDCANCEL, 110, 80, 50, 14, WS_TABSTOP
END
)";

// One is taken off the size to leave out the closing zero byte.
const win::DataResource kBoxesData[] = {
    {win::RT_DIALOG, win::MAKEINTRESOURCE(505), kRenumberBoxTemplate, sizeof kRenumberBoxTemplate - 1},
};

// Placeholders are part of the contract with the formatting code: 62495 takes a string and then
// two integers, 64002 and 64269 one integer each. Keep their number, type and order when
// rewording.
const win::StringResource kBoxesStrings[] = {
    {62238, "P"},
    {62474, "Box Number"},
    {62495, "%s must be a whole number from %d to %d."},
    {62496, "Internal error. Unable to create dialog."},
    {64002, "Number of Boxes [1 - %d]:"},
    {64003, "Can not place less than 1 box."},
    {64265, "Maximum number of boxes exceeded due to operation."},
    {64266, "Enter New Box Number"},
    {64267, "You must enter a unique box number."},
    {64268, "That box number is not syntactically correct."},
    {64269, "Last digit of target box: %d"},
    {64270, "Box number exceeds the set maximum. Proceed?"},
    {64271, "That number is taken. Proceed?"},
};

}  // namespace

const win::ResourceTable& BoxesResources() {
  static const win::ResourceTable table{kBoxesStrings, sizeof kBoxesStrings / sizeof kBoxesStrings[0],
                                        kBoxesData, sizeof kBoxesData / sizeof kBoxesData[0]};
  return table;
}

}  // namespace resources
