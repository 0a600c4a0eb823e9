// The Tunnel Arrow dialog (508) and the tunnel messages.
#include "resources/program_resources.h"

namespace resources {

namespace {

// Both checkboxes read "Add Tunnel", so the id alone tells them apart: 4 belongs to the arrow head
// and 5 to the tail. The labels beside them have ids of their own, 6 and 7, instead of the usual
// -1, so code can reach them as well.
const char kTunnelArrowTemplate[] =
    "DIALOG 508 20, 20, 180, 62\n"
    "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
    "CAPTION \"Tunnel Arrow\"\n"
    "FONT 8, \"Helv\"\n"
    "BEGIN\n"
    "  LTEXT \"Arrow Head\", 6, 8, 10, 50, 9\n"
    "  AUTOCHECKBOX \"Add Tunnel\", 4, 60, 9, 60, 10, WS_TABSTOP\n"
    "  LTEXT \"Arrow Tail\", 7, 8, 28, 50, 9\n"
    "  AUTOCHECKBOX \"Add Tunnel\", 5, 60, 27, 60, 10, WS_TABSTOP\n"
    "  DEFPUSHBUTTON \"OK\", IDOK, 126, 8, 46, 14, WS_GROUP | WS_TABSTOP\n"
    "  PUSHBUTTON \"Cancel\", IDCANCEL, 126, 26, 46, 14, WS_TABSTOP\n"
    "END\n";

// The id 508 repeats the number in the template's first line; the two have to agree.
const win::DataResource kTunnelData[] = {
    {win::RT_DIALOG, win::MAKEINTRESOURCE(508), kTunnelArrowTemplate, sizeof kTunnelArrowTemplate - 1},
};

// Text 64278 ends in a question, so it needs a message box that offers a choice.
const win::StringResource kTunnelStrings[] = {
    {62473, "Remove Tunnel"},
    {63014, "Tunnel not allowed on Icom"},
    {63023, "Can't remove tunnel from label"},
    {64278, "ICOMs for this arrow will be deleted on subpages. Proceed?"},
};

}  // namespace

const win::ResourceTable& TunnelResources() {
  static const win::ResourceTable table{kTunnelStrings, sizeof kTunnelStrings / sizeof kTunnelStrings[0],
                                        kTunnelData, sizeof kTunnelData / sizeof kTunnelData[0]};
  return table;
}

}  // namespace resources
