// The glossary's dialogs (900 Define ICOM, 901 Define Activity, 910 the
// Glossary Name Browser) and the names of the box sides an arrow enters by.
#include "resources/program_resources.h"

namespace resources {

namespace {

// Controls 3, 10, 11 and 12 are static texts that start empty, so the user can change only edits
// 5, 14 and 15. SS_NOPREFIX shows an ampersand in a name as it is. ES_WANTRETURN makes Enter start
// a new line in the definition instead of pressing OK. The ids begin at 3 because IDOK is 1 and
// IDCANCEL is 2.
const char kDefineIcomTemplate[] =
    "DIALOG 900 24, 20, 272, 178\n"
    "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
    "CAPTION \"Define ICOM\"\n"
    "FONT 8, \"Helv\"\n"
    "BEGIN\n"
    "  RTEXT \"ICOM:\", -1, 4, 6, 44, 9\n"
    "  LTEXT \"\", 3, 52, 6, 214, 9, SS_NOPREFIX\n"
    "  LTEXT \"&Definition:\", -1, 6, 20, 100, 9\n"
    "  EDITTEXT 5, 6, 30, 260, 58, ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | "
    "WS_BORDER | WS_TABSTOP\n"
    "  RTEXT \"&Type:\", -1, 4, 96, 44, 9\n"
    "  EDITTEXT 14, 52, 94, 214, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP\n"
    "  RTEXT \"&Quantity:\", -1, 4, 112, 44, 9\n"
    "  EDITTEXT 15, 52, 110, 214, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP\n"
    "  RTEXT \"Source:\", -1, 4, 128, 60, 9\n"
    "  LTEXT \"\", 10, 68, 128, 198, 9, SS_NOPREFIX\n"
    "  RTEXT \"Destination:\", -1, 4, 140, 60, 9\n"
    "  LTEXT \"\", 11, 68, 140, 198, 9, SS_NOPREFIX\n"
    "  RTEXT \"ICOM Class:\", -1, 4, 152, 60, 9\n"
    "  LTEXT \"\", 12, 68, 152, 198, 9, SS_NOPREFIX\n"
    "  DEFPUSHBUTTON \"OK\", IDOK, 160, 162, 50, 14, WS_GROUP | WS_TABSTOP\n"
    "  PUSHBUTTON \"Cancel\", IDCANCEL, 216, 162, 50, 14, WS_TABSTOP\n"
    "END\n";

// The list boxes run Inputs 10, Controls 11, Outputs 12, Mechanisms 13, which is not the order of
// the side names at 64258 + side. Side 1, Control, belongs to list 11 and side 2, Input, to list
// 10; side 3, Mechanism, belongs to 13 and side 4, Output, to 12. A side therefore needs a mapping
// and not a fixed offset. Without LBS_SORT the lists keep the order in which items are added. Ids
// 10 to 12 and 14 mean other controls in dialog 900.
const char kDefineActivityTemplate[] =
    "DIALOG 901 20, 16, 300, 222\n"
    "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
    "CAPTION \"Define Activity\"\n"
    "FONT 8, \"Helv\"\n"
    "BEGIN\n"
    "  LTEXT \"\", 4, 6, 6, 288, 9, SS_NOPREFIX\n"
    "  LTEXT \"&Definition:\", -1, 6, 18, 100, 9\n"
    "  EDITTEXT 14, 6, 28, 288, 50, ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | "
    "WS_BORDER | WS_TABSTOP\n"
    "  LTEXT \"&Inputs\", -1, 6, 84, 140, 9\n"
    "  LISTBOX 10, 6, 94, 140, 42, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP\n"
    "  LTEXT \"&Controls\", -1, 154, 84, 140, 9\n"
    "  LISTBOX 11, 154, 94, 140, 42, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP\n"
    "  LTEXT \"O&utputs\", -1, 6, 140, 140, 9\n"
    "  LISTBOX 12, 6, 150, 140, 42, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP\n"
    "  LTEXT \"&Mechanisms\", -1, 154, 140, 140, 9\n"
    "  LISTBOX 13, 154, 150, 140, 42, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP\n"
    "  RTEXT \"&Organization:\", -1, 4, 200, 52, 9\n"
    "  EDITTEXT 17, 60, 198, 120, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP\n"
    "  DEFPUSHBUTTON \"OK\", IDOK, 188, 198, 50, 14, WS_GROUP | WS_TABSTOP\n"
    "  PUSHBUTTON \"Cancel\", IDCANCEL, 244, 198, 50, 14, WS_TABSTOP\n"
    "END\n";

// CHECKBOX and RADIOBUTTON, unlike their AUTO forms, do not change on a click, so the dialog
// procedure must set their state itself. Boxes 5 to 8 equal 5 plus the glossary type code for
// codes 0 to 3, but Relationships is box 9 while its code is 5; code 4, Role Name, has no box, and
// 5 + 5 would reach the Report button. There is no Cancel button, yet Esc still sends IDCANCEL.
const char kGlossaryBrowserTemplate[] =
    "DIALOG 910 20, 16, 288, 190\n"
    "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
    "CAPTION \"Glossary Name Browser\"\n"
    "FONT 8, \"Helv\"\n"
    "BEGIN\n"
    "  LISTBOX 3, 6, 6, 170, 148, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP\n"
    "  LTEXT \"\", 13, 6, 158, 170, 9, SS_NOPREFIX\n"
    "  GROUPBOX \"Show\", -1, 182, 2, 100, 78\n"
    "  CHECKBOX \"&Activities\", 5, 188, 14, 90, 11, WS_GROUP | WS_TABSTOP\n"
    "  CHECKBOX \"I&COMs\", 6, 188, 27, 90, 11, WS_TABSTOP\n"
    "  CHECKBOX \"Ent&ities\", 7, 188, 40, 90, 11, WS_TABSTOP\n"
    "  CHECKBOX \"A&ttributes\", 8, 188, 53, 90, 11, WS_TABSTOP\n"
    "  CHECKBOX \"Relation&ships\", 9, 188, 66, 90, 11, WS_TABSTOP\n"
    "  GROUPBOX \"Scope\", -1, 182, 82, 100, 40\n"
    "  RADIOBUTTON \"All &Pages\", 15, 188, 94, 90, 11, WS_GROUP | WS_TABSTOP\n"
    "  RADIOBUTTON \"C&urrent Page\", 16, 188, 107, 90, 11\n"
    "  PUSHBUTTON \"&Edit...\", 4, 182, 128, 48, 14, WS_GROUP | WS_TABSTOP\n"
    "  PUSHBUTTON \"&Locate\", 12, 234, 128, 48, 14, WS_TABSTOP\n"
    "  PUSHBUTTON \"&ReIndex\", 17, 182, 146, 48, 14, WS_TABSTOP\n"
    "  PUSHBUTTON \"Clea&n\", 18, 234, 146, 48, 14, WS_TABSTOP\n"
    "  PUSHBUTTON \"&Delete\", 19, 6, 172, 52, 14, WS_TABSTOP\n"
    "  PUSHBUTTON \"Rep&ort...\", 10, 64, 172, 52, 14, WS_TABSTOP\n"
    "  DEFPUSHBUTTON \"Done\", IDOK, 232, 172, 50, 14, WS_TABSTOP\n"
    "END\n";

// Each id must equal the number on its template's DIALOG line, since the two are written
// separately.
const win::DataResource kGlossaryDialogData[] = {
    {win::RT_DIALOG, win::MAKEINTRESOURCE(900), kDefineIcomTemplate, sizeof kDefineIcomTemplate - 1},
    {win::RT_DIALOG, win::MAKEINTRESOURCE(901), kDefineActivityTemplate,
     sizeof kDefineActivityTemplate - 1},
    {win::RT_DIALOG, win::MAKEINTRESOURCE(910), kGlossaryBrowserTemplate,
     sizeof kGlossaryBrowserTemplate - 1},
};

// The class of an arrow by the box side it meets: 64258 + side, side 0
// standing for no box side.
const win::StringResource kGlossaryDialogStrings[] = {
    {64258, "Other"},  {64259, "Control"}, {64260, "Input"},
    {64261, "Mechanism"}, {64262, "Output"},
};

}  // namespace

const win::ResourceTable& GlossaryDialogResources() {
  // The counts are 5 strings and 3 templates, taken from the array sizes.
  static const win::ResourceTable table{
      kGlossaryDialogStrings, sizeof kGlossaryDialogStrings / sizeof kGlossaryDialogStrings[0],
      kGlossaryDialogData, sizeof kGlossaryDialogData / sizeof kGlossaryDialogData[0]};
  return table;
}

}  // namespace resources
