// The New Page Type dialogs (500 for New Page, 501 for New) and their
// texts: the page types, the "Startup" keys they keep and their messages.
#include "resources/program_resources.h"

namespace resources {

namespace {

// The two templates share their layout; only the master group differs.
#define QUORVEL_NEW_PAGE_TYPE(id, group)                                        \
  "DIALOG " #id " 20, 20, 236, 112\n"                                           \
  "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"                  \
  "CAPTION \"Select New Page Type\"\n"                                          \
  "FONT 8, \"Helv\"\n"                                                          \
  "BEGIN\n"                                                                     \
  "  LTEXT \"Methodology:\", 13, 8, 8, 60, 9\n"                                 \
  "  COMBOBOX 4, 8, 19, 80, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP\n"  \
  "  LTEXT \"Leaf Number (A123...)\", 12, 8, 40, 80, 9\n"                       \
  "  EDITTEXT 3, 8, 51, 80, 12, ES_AUTOHSCROLL | WS_TABSTOP\n"                  \
  "  GROUPBOX \"" group "\", -1, 96, 4, 132, 64\n"                              \
  "  COMBOBOX 5, 102, 19, 120, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP\n" \
  "  PUSHBUTTON \"Browse...\", 6, 102, 40, 50, 14, WS_TABSTOP\n"                \
  "  DEFPUSHBUTTON \"OK\", IDOK, 120, 90, 50, 14, WS_GROUP | WS_TABSTOP\n"       \
  "  PUSHBUTTON \"Cancel\", IDCANCEL, 178, 90, 50, 14, WS_TABSTOP\n"            \
  "END\n"

// The macro joins the group title between its own literals, so the title must be a string literal
// and not a variable. The id becomes text the same way, giving "DIALOG 500" at the start.
const char kNewPageTemplate[] = QUORVEL_NEW_PAGE_TYPE(500, "Master Page Selection");
// The control ids equal those of 500, so the same code can read the fields of both dialogs.
const char kNewModelTemplate[] = QUORVEL_NEW_PAGE_TYPE(501, "Startup Master Page Selection");
#undef QUORVEL_NEW_PAGE_TYPE

// The size is one less than the array's, which leaves out the closing zero byte. The ids 500 and
// 501 must match the ones passed to the macro above.
const win::DataResource kNewPageTypeData[] = {
    {win::RT_DIALOG, win::MAKEINTRESOURCE(500), kNewPageTemplate, sizeof kNewPageTemplate - 1},
    {win::RT_DIALOG, win::MAKEINTRESOURCE(501), kNewModelTemplate, sizeof kNewModelTemplate - 1},
};

// 62249 to 62251 are key names, so rewording them loses the values kept under the old names. The
// section name "Startup" itself is string 62243, among the method option strings.
const win::StringResource kNewPageTypeStrings[] = {
    {62249, "usemaster"},
    {62250, "method"},
    {62251, "pageformat"},
    {62252, "Internal error. Unable to create dialog."},
    {62253, "IDEF0"},
    {62254, "IDEF0 Leaf"},
    {64009, "Leaf number not syntactically correct."},
};

}  // namespace

// Hands out one table for both dialogs and their texts, built on the first call and shared by all
// later ones.
const win::ResourceTable& NewPageTypeResources() {
  // Both counts come from the arrays, so added rows are included.
  static const win::ResourceTable table{kNewPageTypeStrings,
                                        sizeof kNewPageTypeStrings / sizeof kNewPageTypeStrings[0],
                                        kNewPageTypeData,
                                        sizeof kNewPageTypeData / sizeof kNewPageTypeData[0]};
  return table;
}

}  // namespace resources
