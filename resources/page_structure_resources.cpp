// The resources of the page structure window, the page overview and the
// Page Attributes dialog.
#include "resources/program_resources.h"

namespace resources {

namespace {

// The placeholder-free texts are complete as they stand, while "Pal " ends in a space, so whatever
// is appended to it stays separate. The limit 10999 in text 4770 is written out by hand; if the
// renumbering limit changes, this text has to change with it.
const win::StringResource kPageStructureStrings[] = {
    {30, "Strike any key or mouse button to remove window"},
    {36, "Pal "},
    {136, "Cannot generate page structure."},
    {138, "Too many pages in diagram."},
    {139, "Parent of refinement missing."},
    {140, "Too many levels in page structure."},
    {141, "No levels in page structure."},
    {142, "Unable to calculate horizontal position."},
    {143, "Unable to calculate width and height."},
    {144, "Unable to calculate x and y coordinates."},
    {274, "None"},
    {4770, "Pages cannot be renumbered: another page would change between normal and master numbers or pass 10999."},
    {4771, "Pages cannot be renumbered: not enough memory."},
};

// Each label stands directly before its field because a label's mnemonic moves the focus to the
// next control: Alt+N lands in 1152 only while the "&Name:" line precedes it. Static 1077 starts
// hidden and lies inside the black frame 1076: it spans 124 to 234 across and 56 to 120 down,
// within 118 to 240 and 52 to 142. Moving one of them means moving both.
const char kPageAttributesDialog[] = R"(DIALOG 657 20, 20, 252, 196
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Page Attributes"
FONT 8, "Helv"
BEGIN
  LTEXT "&Name:", -1, 6, 8, 30, 10
  EDITTEXT 1152, 40, 6, 150, 12, ES_AUTOHSCROLL | WS_TABSTOP
  LTEXT "Nu&mber:", -1, 6, 24, 30, 10
  EDITTEXT 1153, 40, 22, 40, 12, WS_TABSTOP
  LTEXT "&Type:", -1, 90, 24, 24, 10
  COMBOBOX 1136, 116, 22, 74, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
  GROUPBOX "A&pply To", 1072, 6, 40, 100, 64
  AUTOCHECKBOX "Existing Pages", 1040, 12, 52, 86, 10, WS_TABSTOP
  AUTORADIOBUTTON "Current Page", 1056, 22, 64, 76, 10, WS_GROUP | WS_TABSTOP
  AUTORADIOBUTTON "All Pages", 1057, 22, 76, 76, 10
  AUTOCHECKBOX "Future Pages", 1041, 12, 88, 86, 10, WS_TABSTOP
  LTEXT "", 1076, 118, 52, 122, 90, SS_BLACKFRAME
  LTEXT "", 1077, 124, 56, 110, 64, NOT WS_VISIBLE
  GROUPBOX "Chart Size", 1091, 112, 40, 134, 106
  AUTOCHECKBOX "Visible Page &Border", 1042, 6, 110, 100, 10, WS_TABSTOP
  LTEXT "Visible Master Page:", 1092, 6, 152, 80, 10
  COMBOBOX 1003, 6, 164, 150, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
  DEFPUSHBUTTON "OK", IDOK, 196, 6, 50, 14, WS_GROUP | WS_TABSTOP
  PUSHBUTTON "Cancel", IDCANCEL, 196, 152, 50, 14, WS_TABSTOP
  PUSHBUTTON "Reset", 1033, 196, 170, 50, 14, WS_TABSTOP
END
)";

// The size is that of the character array less its terminating zero, so it counts the template
// text alone. This works only while the template is declared as an array; sizeof a pointer would
// give the pointer's size.
const win::DataResource kPageStructureData[] = {
    {win::RT_DIALOG, win::MAKEINTRESOURCE(657), kPageAttributesDialog, sizeof kPageAttributesDialog - 1},
};

}  // namespace

const win::ResourceTable& PageStructureResources() {
  // Both counts are computed from the arrays, here 13 strings and 1 dialog, so a new row needs no
  // change here.
  static const win::ResourceTable table{kPageStructureStrings,
                                        sizeof kPageStructureStrings / sizeof kPageStructureStrings[0],
                                        kPageStructureData, sizeof kPageStructureData / sizeof kPageStructureData[0]};
  return table;
}

}  // namespace resources
