/*
 * Holds the dialog templates for node attributes, merging nodes and saving settings as resource
 * script text, and hands them out in one table. The attribute pages are separate child templates,
 * put together from shared macros by joining string literals, and those macros are undefined once
 * the pages exist. Each text enters the table under its id and with its length. The id stands both
 * in the text and in the table row, so the two have to be changed together.
 */
#include "resources/program_resources.h"

namespace resources {

namespace {

// Node Attributes: the node type buttons on the left; the page of the type
// chosen is a child dialog in the space on the right (its template's
// position is in the main dialog's units).
const char kNodeAttributesTemplate[] =
    "DIALOG 660 20, 20, 240, 118\n"
    "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
    "CAPTION \"Node Attributes\"\n"
    "FONT 8, \"Helv\"\n"
    "BEGIN\n"
    "  GROUPBOX \"Node Type\", -1, 6, 4, 72, 86\n"
    "  AUTORADIOBUTTON \"Box\", 1056, 12, 16, 62, 12, WS_GROUP | WS_TABSTOP\n"
    "  AUTORADIOBUTTON \"Rounded Box\", 1057, 12, 30, 62, 12\n"
    "  AUTORADIOBUTTON \"Ellipse\", 1058, 12, 44, 62, 12\n"
    "  AUTORADIOBUTTON \"Wedge\", 1059, 12, 58, 62, 12\n"
    "  AUTORADIOBUTTON \"Regular Polygon\", 1060, 12, 72, 64, 12\n"
    "  DEFPUSHBUTTON \"OK\", IDOK, 128, 98, 50, 14, WS_GROUP | WS_TABSTOP\n"
    "  PUSHBUTTON \"Cancel\", IDCANCEL, 184, 98, 50, 14, WS_TABSTOP\n"
    "END\n";

// The pages share their layout: the values at the top, Reset beside them,
// where the values go at the bottom.
#define QUORVEL_NODE_PAGE(id) \
  "DIALOG " #id " 84, 4, 152, 88\n" \
  "STYLE WS_CHILD | WS_VISIBLE\n" \
  "FONT 8, \"Helv\"\n"
// The two check box ids are parameters because a page may need 1040 for a control of its own, as
// the polygon page does. The group box ends at 86 of the page's 88 units, so nothing fits below
// it.
#define QUORVEL_APPLY_TO(current, future) \
  "  GROUPBOX \"Apply To\", -1, 4, 60, 144, 26\n" \
  "  AUTOCHECKBOX \"Current\", " #current ", 10, 71, 56, 12, WS_TABSTOP\n" \
  "  AUTOCHECKBOX \"Future\", " #future ", 78, 71, 56, 12, WS_TABSTOP\n"
// Reset has the id 1033 on every page and in Merge Nodes too. It starts at 102 across, so controls
// on its left in the top rows have to end before that; the "points" labels of the size page end at
// 100.
#define QUORVEL_RESET "  PUSHBUTTON \"Reset\", 1033, 102, 4, 46, 14, WS_TABSTOP\n"

// The edit fields 1152 and 1153 are width and height here but start and end angle on the wedge
// page, so their meaning depends on the page shown. Each label stands directly before its field
// because its access key goes to the control after it.
#define QUORVEL_SIZE_PAGE(id) \
  QUORVEL_NODE_PAGE(id) \
  "BEGIN\n" \
  "  LTEXT \"&Width:\", -1, 4, 8, 34, 9\n" \
  "  EDITTEXT 1152, 40, 6, 30, 12, ES_AUTOHSCROLL | WS_TABSTOP\n" \
  "  LTEXT \"points\", -1, 74, 8, 26, 9\n" \
  "  LTEXT \"&Height:\", -1, 4, 26, 34, 9\n" \
  "  EDITTEXT 1153, 40, 24, 30, 12, ES_AUTOHSCROLL | WS_TABSTOP\n" \
  "  LTEXT \"points\", -1, 74, 26, 26, 9\n" \
  QUORVEL_RESET \
  QUORVEL_APPLY_TO(1040, 1041) \
  "END\n"

// Expands to a whole template, from the DIALOG 661 line to END.
const char kBoxPage[] = QUORVEL_SIZE_PAGE(661);
// Page ids do not follow the order of the type buttons: Ellipse is the third button (1058) but
// page 662, and Rounded Box the second (1057) but page 663. Adding a button's offset to 661 would
// therefore swap these two pages.
const char kEllipsePage[] = QUORVEL_SIZE_PAGE(662);

// 1136 is a CBS_DROPDOWN box, so besides the listed values it takes typed text, which has to be
// checked when read. The polygon page uses the same id for its number of sides.
const char kRoundedBoxPage[] =
    QUORVEL_NODE_PAGE(663)
    "BEGIN\n"
    "  LTEXT \"&Rounded Box Curvature\", -1, 4, 6, 94, 9\n"
    "  COMBOBOX 1136, 4, 17, 50, 80, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP\n"
    "  LTEXT \"points\", -1, 58, 19, 26, 9\n"
    QUORVEL_RESET
    QUORVEL_APPLY_TO(1040, 1041)
    "END\n";

// The dial shows where the angles lie: 0 at the top, growing clockwise.
const char kWedgePage[] =
    QUORVEL_NODE_PAGE(664)
    "BEGIN\n"
    "  LTEXT \"&Start Angle:\", -1, 4, 8, 42, 9\n"
    "  EDITTEXT 1152, 48, 6, 24, 12, ES_AUTOHSCROLL | WS_TABSTOP\n"
    "  LTEXT \"&End Angle:\", -1, 4, 26, 42, 9\n"
    "  EDITTEXT 1153, 48, 24, 24, 12, ES_AUTOHSCROLL | WS_TABSTOP\n"
    "  LTEXT \"degrees\", -1, 4, 42, 40, 9\n"
    "  CTEXT \"0\xB0\", -1, 96, 22, 24, 9\n"
    "  LTEXT \"270\xB0\", -1, 76, 34, 20, 9\n"
    "  CONTROL \"\", -1, \"STATIC\", SS_BLACKFRAME, 100, 32, 16, 12\n"
    "  LTEXT \"90\xB0\", -1, 120, 34, 20, 9\n"
    "  CTEXT \"180\xB0\", -1, 96, 46, 24, 9\n"
    QUORVEL_RESET
    QUORVEL_APPLY_TO(1040, 1041)
    "END\n";

// 1040 is Vertex Above Center on this page, which moves Current to 1041 and Future to 1042. Code
// that takes 1040 as Current, as on the other pages, would read the wrong box.
const char kRegularPolygonPage[] =
    QUORVEL_NODE_PAGE(665)
    "BEGIN\n"
    "  LTEXT \"Number of &Sides:\", -1, 4, 6, 94, 9\n"
    "  COMBOBOX 1136, 4, 17, 50, 80, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP\n"
    "  AUTOCHECKBOX \"&Vertex Above Center\", 1040, 4, 38, 100, 12, WS_TABSTOP\n"
    QUORVEL_RESET
    QUORVEL_APPLY_TO(1041, 1042)
    "END\n";

#undef QUORVEL_SIZE_PAGE
#undef QUORVEL_RESET
#undef QUORVEL_APPLY_TO
#undef QUORVEL_NODE_PAGE

// Merge Nodes: what a merge carries into its target, and where the answer
// goes.
const char kMergeNodesTemplate[] =
    "DIALOG 616 20, 20, 176, 92\n"
    "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
    "CAPTION \"Merge Nodes\"\n"
    "FONT 8, \"Helv\"\n"
    "BEGIN\n"
    "  AUTOCHECKBOX \"Merge &Text\", 1040, 8, 8, 104, 12, WS_TABSTOP\n"
    "  AUTOCHECKBOX \"Merge &Connector Text\", 1041, 8, 24, 104, 12, WS_TABSTOP\n"
    "  GROUPBOX \"Apply To\", -1, 6, 44, 108, 28\n"
    "  AUTOCHECKBOX \"Current\", 1042, 12, 56, 46, 12, WS_TABSTOP\n"
    "  AUTOCHECKBOX \"Future\", 1043, 62, 56, 46, 12, WS_TABSTOP\n"
    "  DEFPUSHBUTTON \"OK\", IDOK, 120, 6, 50, 14, WS_GROUP | WS_TABSTOP\n"
    "  PUSHBUTTON \"Cancel\", IDCANCEL, 120, 24, 50, 14, WS_TABSTOP\n"
    "  PUSHBUTTON \"Reset\", 1033, 120, 42, 50, 14, WS_TABSTOP\n"
    "END\n";

// Save Settings: the groups of defaults written for new diagrams.
const char kSaveSettingsTemplate[] =
    "DIALOG 677 20, 20, 248, 132\n"
    "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
    "CAPTION \"Save Settings\"\n"
    "FONT 8, \"Helv\"\n"
    "BEGIN\n"
    "  LTEXT \"Save Settings for New Diagram Creation\", -1, 6, 6, 150, 9\n"
    "  GROUPBOX \"Individual Components\", -1, 6, 18, 182, 76\n"
    "  AUTOCHECKBOX \"&Visual Attributes\", 1040, 12, 30, 86, 12, WS_TABSTOP\n"
    "  AUTOCHECKBOX \"&Connector Attributes\", 1041, 12, 45, 86, 12, WS_TABSTOP\n"
    "  AUTOCHECKBOX \"&Text Attributes\", 1042, 12, 60, 86, 12, WS_TABSTOP\n"
    "  AUTOCHECKBOX \"&Node Attributes\", 1043, 12, 75, 86, 12, WS_TABSTOP\n"
    "  AUTOCHECKBOX \"&Page Attributes\", 1044, 104, 30, 80, 12, WS_TABSTOP\n"
    "  AUTOCHECKBOX \"Co&lor Palette\", 1045, 104, 45, 80, 12, WS_TABSTOP\n"
    "  AUTOCHECKBOX \"P&rint Settings\", 1046, 104, 60, 80, 12, WS_TABSTOP\n"
    "  AUTOCHECKBOX \"&User Options\", 1047, 104, 75, 80, 12, WS_TABSTOP\n"
    "  AUTOCHECKBOX \"&Save All Settings\", 1048, 12, 102, 100, 12, WS_TABSTOP\n"
    "  DEFPUSHBUTTON \"OK\", IDOK, 194, 6, 48, 14, WS_GROUP | WS_TABSTOP\n"
    "  PUSHBUTTON \"Cancel\", IDCANCEL, 194, 24, 48, 14, WS_TABSTOP\n"
    "END\n";

// The text must be an array, since sizeof has to see all its characters; taking 1 off drops the
// closing zero byte.
#define QUORVEL_DIALOG(id, text) {win::RT_DIALOG, win::MAKEINTRESOURCE(id), text, sizeof text - 1}
// The rows are not sorted by id: 616 comes after 665. A lookup has to compare ids and cannot
// search by halves.
const win::DataResource kNodeDialogData[] = {
    QUORVEL_DIALOG(660, kNodeAttributesTemplate), QUORVEL_DIALOG(661, kBoxPage),
    QUORVEL_DIALOG(662, kEllipsePage),            QUORVEL_DIALOG(663, kRoundedBoxPage),
    QUORVEL_DIALOG(664, kWedgePage),              QUORVEL_DIALOG(665, kRegularPolygonPage),
    QUORVEL_DIALOG(616, kMergeNodesTemplate),     QUORVEL_DIALOG(677, kSaveSettingsTemplate),
};
#undef QUORVEL_DIALOG

}  // namespace

// Builds the table on the first call and returns the same one afterwards, so callers may keep the
// reference.
const win::ResourceTable& NodeDialogResources() {
  // The string part is empty, so the null pointer goes with a count of 0; the 8 dialogs are
  // counted from their array.
  static const win::ResourceTable table{nullptr, 0, kNodeDialogData,
                                        sizeof kNodeDialogData / sizeof kNodeDialogData[0]};
  return table;
}

}  // namespace resources
