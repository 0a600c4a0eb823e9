/*
 * Supplies the messages about text blocks, text children and references, together with the
 * template of the Find and Replace dialog. Both are joined into one table on the first request,
 * and each later request returns that same table.
 */
#include "resources/program_resources.h"

namespace resources {

namespace {

// The texts of text blocks, text children, references and the text split,
// by string id.
const win::StringResource kTextStrings[] = {
    {152, "Too Many Text Blocks (200 maximum)."},
    {153, "Text Block greater than 30,000 characters."},
    {154, "Unable to find referenced text."},
    {155, "Unable to find block number."},
    {156, "Destination is child of selected text."},
    {183, "Select Node or Region to receive selected text."},
    {204, "Unmatched open bracket. Try running importing text by block count."},
    {1058, "Cannot attach text to a text child."},
};

// The Find and Replace dialog.
const char kFindReplaceDialog[] = R"(DIALOG 673 20, 20, 236, 84
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Find and Replace"
FONT 8, "Helv"
BEGIN
  LTEXT "Fi&nd What:", -1, 6, 8, 56, 10
  EDITTEXT 1152, 64, 6, 110, 12, ES_AUTOHSCROLL | WS_TABSTOP
  LTEXT "Re&place With:", -1, 6, 26, 56, 10
  EDITTEXT 1153, 64, 24, 110, 12, ES_AUTOHSCROLL | WS_TABSTOP
  LTEXT "&Scope:", -1, 6, 44, 56, 10
  COMBOBOX 1136, 64, 42, 110, 70, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
  DEFPUSHBUTTON "&Find", 1025, 182, 6, 48, 14, WS_TABSTOP
  PUSHBUTTON "&Replace", 1026, 182, 24, 48, 14, WS_TABSTOP
  PUSHBUTTON "Replace &All", 1027, 182, 42, 48, 14, WS_TABSTOP
  PUSHBUTTON "Cancel", IDCANCEL, 182, 62, 48, 14, WS_TABSTOP
END
)";

// The raw string keeps its line breaks as typed, so the size covers the newline after END but,
// through the - 1, not the closing zero byte. The dialog's ids 1152 and 1153 also occur in other
// dialogs; an id has to be distinct only within its own dialog.
const win::DataResource kTextData[] = {
    {win::RT_DIALOG, win::MAKEINTRESOURCE(673), kFindReplaceDialog, sizeof kFindReplaceDialog - 1},
};

}  // namespace

const win::ResourceTable& TextResources() {
  // Both counts follow from the arrays, so a new message or dialog needs no change here.
  static const win::ResourceTable table{kTextStrings, sizeof kTextStrings / sizeof kTextStrings[0],
                                        kTextData, sizeof kTextData / sizeof kTextData[0]};
  return table;
}

}  // namespace resources
