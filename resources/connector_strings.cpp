/*
 * Supplies the messages and the dialog script for work on connectors, all as constant data. The
 * messages are a table of id and text, and the dialog is kept as resource script text under the
 * number 618. ConnectorResources ties both into one table and returns the same one on each call.
 * Nothing is built or copied beyond that table, so callers may keep the reference for the life of
 * the program.
 */
#include "resources/program_resources.h"

namespace resources {

namespace {

// The texts of connecting, editing and deleting connectors and of dragging
// line vertices, of classifying connectors against moved, sized or
// restyled objects, by string id, and the Connector Attributes dialog.
const win::StringResource kConnectorStrings[] = {
    {74, "Polygon must have at least three vertices."},
    {75, "Exceeded maximum number of vertices allowed."},
    {103, "Cannot update arrow."},
    {112, "Cannot remove the arrow."},
    {121, "Cannot classify arrows."},
    {147, "Cannot locate last two nodes."},
    {148, "Cannot allocate arrow."},
    {150, "Cannot allocate connector head."},
    {172, "Delete the Arrow?"},
    {179, "Select Node or Region as arrow source."},
    {180, "Select Node or Region as arrow destination."},
    {271, "Line must have at least one segment."},
    {1807, "No arrow between port nodes."},
};

// The Connector Attributes dialog: owner-drawn head lists, the shape with
// its preview, clip, head and text box sizes, and where the result goes.
const char kConnectorAttributesTemplate[] =
    "DIALOG 618 20, 20, 252, 178\n"
    "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
    "CAPTION \"Connector Attributes\"\n"
    "FONT 8, \"Helv\"\n"
    "BEGIN\n"
    "  LTEXT \"&Source\", -1, 6, 6, 60, 9\n"
    "  COMBOBOX 1136, 6, 16, 62, 120, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VSCROLL | WS_TABSTOP\n"
    "  LTEXT \"&Destination\", -1, 74, 6, 60, 9\n"
    "  COMBOBOX 1137, 74, 16, 62, 120, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VSCROLL | WS_TABSTOP\n"
    "  AUTO3STATE \"Standard Arrow &Heads\", 1040, 6, 34, 110, 12\n"
    "  LTEXT \"&Curvature:\", -1, 6, 50, 60, 9\n"
    "  COMBOBOX 1138, 6, 60, 62, 70, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP\n"
    "  LTEXT \"B&ridges\", -1, 74, 50, 60, 9\n"
    "  COMBOBOX 1139, 74, 60, 62, 50, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP\n"
    "  GROUPBOX \"Shape\", -1, 142, 4, 104, 74\n"
    "  AUTORADIOBUTTON \"S&traight\", 1056, 148, 16, 46, 12, WS_GROUP | WS_TABSTOP\n"
    "  AUTORADIOBUTTON \"&Locked\", 1057, 148, 30, 46, 12\n"
    "  AUTORADIOBUTTON \"Arc T&op\", 1058, 148, 44, 46, 12\n"
    "  AUTORADIOBUTTON \"Arc S&ide\", 1059, 148, 58, 46, 12\n"
    "  CONTROL \"\", 1034, \"BUTTON\", BS_OWNERDRAW, 198, 16, 42, 54\n"
    "  GROUPBOX \"Clip\", -1, 142, 82, 104, 26\n"
    "  AUTORADIOBUTTON \"&Edge Clip\", 1060, 148, 93, 46, 12, WS_GROUP | WS_TABSTOP\n"
    "  AUTORADIOBUTTON \"Ce&nter Clip\", 1061, 196, 93, 48, 12\n"
    "  GROUPBOX \"&Arrow Head\", -1, 6, 80, 62, 44\n"
    "  LTEXT \"Width:\", -1, 10, 93, 28, 9\n"
    "  EDITTEXT 1152, 40, 91, 24, 12, ES_AUTOHSCROLL | WS_TABSTOP\n"
    "  LTEXT \"Length:\", -1, 10, 108, 28, 9\n"
    "  EDITTEXT 1153, 40, 106, 24, 12, ES_AUTOHSCROLL | WS_TABSTOP\n"
    "  GROUPBOX \"Text &Box\", -1, 74, 80, 62, 44\n"
    "  LTEXT \"Width:\", -1, 78, 93, 28, 9\n"
    "  EDITTEXT 1154, 108, 91, 24, 12, ES_AUTOHSCROLL | WS_TABSTOP\n"
    "  LTEXT \"Height:\", -1, 78, 108, 28, 9\n"
    "  EDITTEXT 1155, 108, 106, 24, 12, ES_AUTOHSCROLL | WS_TABSTOP\n"
    "  GROUPBOX \"A&pply To\", -1, 6, 130, 130, 26\n"
    "  AUTOCHECKBOX \"Current\", 1041, 12, 141, 50, 12, WS_TABSTOP\n"
    "  AUTOCHECKBOX \"Future\", 1042, 74, 141, 50, 12, WS_TABSTOP\n"
    "  DEFPUSHBUTTON \"OK\", IDOK, 142, 116, 50, 14, WS_GROUP | WS_TABSTOP\n"
    "  PUSHBUTTON \"Cancel\", IDCANCEL, 196, 116, 50, 14, WS_TABSTOP\n"
    "  PUSHBUTTON \"Reset\", 1033, 142, 136, 50, 14, WS_TABSTOP\n"
    "END\n";

// Links dialog id 618 to its script, which names the same number in its first line; change both
// together. The length excludes the closing zero byte. In the script, WS_GROUP on 1056 and again
// on 1060 splits the radio buttons into two independent sets, shape and clip, so a control moved
// between them can join the wrong set. Lists 1136 and 1137 and button 1034 are owner-drawn:
// Windows leaves their painting to the dialog's own code.
const win::DataResource kConnectorData[] = {
    {win::RT_DIALOG, win::MAKEINTRESOURCE(618), kConnectorAttributesTemplate,
     sizeof kConnectorAttributesTemplate - 1},
};

}  // namespace

// Gives access to the arrays above, which are private to this source file.
const win::ResourceTable& ConnectorResources() {
  // Strings come first and data second, each as a pointer with its count. Dividing the array's
  // size by that of its first element keeps the counts right when rows are added.
  static const win::ResourceTable table{kConnectorStrings,
                                        sizeof kConnectorStrings / sizeof kConnectorStrings[0],
                                        kConnectorData, sizeof kConnectorData / sizeof kConnectorData[0]};
  return table;
}

}  // namespace resources
