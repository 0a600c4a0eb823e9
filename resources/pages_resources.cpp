// The IDEF0 page set-up: the dialog that picks a new child page's master
// page and the status text of the removal of older models' frame fields.
#include "resources/program_resources.h"

namespace resources {

namespace {

const char kDecompositionMasterTemplate[] =
    "DIALOG 502 30, 30, 200, 74\n"
    "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
    "CAPTION \"Select Master Page for Decomposition\"\n"
    "FONT 8, \"Helv\"\n"
    "BEGIN\n"
    "  LTEXT \"Master Page:\", -1, 8, 8, 120, 9\n"
    "  COMBOBOX 5, 8, 19, 128, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP\n"
    "  PUSHBUTTON \"Browse...\", 6, 142, 18, 50, 14, WS_TABSTOP\n"
    "  DEFPUSHBUTTON \"OK\", IDOK, 84, 52, 50, 14, WS_GROUP | WS_TABSTOP\n"
    "  PUSHBUTTON \"Cancel\", IDCANCEL, 142, 52, 50, 14, WS_TABSTOP\n"
    "END\n";

const win::DataResource kPagesData[] = {
    {win::RT_DIALOG, win::MAKEINTRESOURCE(502), kDecompositionMasterTemplate,
     sizeof kDecompositionMasterTemplate - 1},
};

const win::StringResource kPagesStrings[] = {
    {64018, "Replacing Page %d"},
};

}  // namespace

const win::ResourceTable& PagesResources() {
  static const win::ResourceTable table{kPagesStrings, sizeof kPagesStrings / sizeof kPagesStrings[0],
                                        kPagesData, sizeof kPagesData / sizeof kPagesData[0]};
  return table;
}

}  // namespace resources
