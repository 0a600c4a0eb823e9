// The IDEF Attributes dialog (801) and its panes (802-807): the category
// buttons on the left, the open pane in the middle, the buttons, the
// Apply To control and the update choice on the right.
#include "resources/program_resources.h"

namespace resources {

namespace {

// The nine category buttons 1000 to 1008 form one exclusive set although three frames divide them,
// because a set runs from one WS_GROUP control to the next, here from Activity up to OK. WS_GROUP
// on a button in between would split the choice. Changed Items starts a second set in the same
// way. The raw string is the template itself, so a C++ comment written inside it would become part
// of the text.
const char kStyleDialog[] = R"(DIALOG 801 10, 10, 351, 176
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "IDEF Attributes"
FONT 8, "Helv"
BEGIN
  GROUPBOX "IDEF0", -1, 2, 2, 60, 86
  AUTORADIOBUTTON "Activity", 1000, 6, 12, 54, 11, WS_GROUP | WS_TABSTOP
  AUTORADIOBUTTON "Input", 1001, 6, 24, 54, 11
  AUTORADIOBUTTON "Control", 1002, 6, 36, 54, 11
  AUTORADIOBUTTON "Output", 1003, 6, 48, 54, 11
  AUTORADIOBUTTON "Mechanism", 1004, 6, 60, 54, 11
  AUTORADIOBUTTON "Arrow", 1005, 6, 72, 54, 11
  GROUPBOX "IDEF1X", -1, 2, 92, 60, 40
  AUTORADIOBUTTON "Entity", 1006, 6, 102, 54, 11
  AUTORADIOBUTTON "Relationship", 1007, 6, 114, 54, 11
  GROUPBOX "General", -1, 2, 136, 60, 28
  AUTORADIOBUTTON "Label", 1008, 6, 146, 54, 11
  DEFPUSHBUTTON "OK", IDOK, 286, 4, 58, 14, WS_GROUP | WS_TABSTOP
  PUSHBUTTON "Cancel", IDCANCEL, 286, 22, 58, 14, WS_TABSTOP
  PUSHBUTTON "Reset", 3, 286, 40, 58, 14, WS_TABSTOP
  GROUPBOX "Apply To", 1010, 280, 58, 68, 76
  GROUPBOX "Update Attributes", -1, 280, 136, 68, 38
  AUTORADIOBUTTON "Changed Items", 1069, 284, 146, 62, 11, WS_GROUP | WS_TABSTOP
  AUTORADIOBUTTON "Changed Sets", 1070, 284, 158, 62, 11
END
)";

// The pane fills x 64 to 276, between the category frames that end at 62 and the right column that
// starts at 280. BEGIN is left open here, so a template must close with its own END. Arguments are
// turned into text as written and no sum is worked out, so the row macros take both y and yc, with
// yc ten units below y.
#define QUORVEL_STYLE_PANE(id) \
  "DIALOG " #id " 64, 0, 212, 160\n" \
  "STYLE WS_CHILD | WS_VISIBLE\n" \
  "FONT 8, \"Helv\"\n" \
  "BEGIN\n"
// A text row: its caption, then font, size box, style and colour.
#define QUORVEL_TEXT_ROW(caption, y, yc, font, size, style, color) \
  "  LTEXT \"" caption "\", -1, 4, " #y ", 100, 9\n" \
  "  COMBOBOX " #font ", 4, " #yc ", 70, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP\n" \
  "  COMBOBOX " #size ", 78, " #yc ", 30, 90, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP\n" \
  "  COMBOBOX " #style ", 112, " #yc ", 50, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP\n" \
  "  COMBOBOX " #color ", 166, " #yc ", 42, 120, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VSCROLL | WS_TABSTOP\n"
// A lines row: line, line colour, fill, fill colour.
#define QUORVEL_LINES_ROW(caption, y, yc, line, lineColor, fill, fillColor) \
  "  LTEXT \"" caption "\", -1, 4, " #y ", 100, 9\n" \
  "  COMBOBOX " #line ", 4, " #yc ", 56, 120, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VSCROLL | WS_TABSTOP\n" \
  "  COMBOBOX " #lineColor ", 62, " #yc ", 42, 120, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VSCROLL | WS_TABSTOP\n" \
  "  COMBOBOX " #fill ", 108, " #yc ", 56, 120, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VSCROLL | WS_TABSTOP\n" \
  "  COMBOBOX " #fillColor ", 166, " #yc ", 42, 120, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VSCROLL | WS_TABSTOP\n"

// Row arguments follow the order on screen, not the order of the numbers: Box Text passes 1014 for
// its style list and 1013 for its colour list, and sorting them would exchange the two controls.
// Rows step by 26 units: 2, 28, 54, 80.
const char kActivityPaneTemplate[] = QUORVEL_STYLE_PANE(802)
    QUORVEL_TEXT_ROW("&Box Text", 2, 12, 1011, 1012, 1014, 1013)
    QUORVEL_TEXT_ROW("Activity &Number", 28, 38, 1015, 1016, 1018, 1017)
    QUORVEL_LINES_ROW("&Decomposed Line / Fill", 54, 64, 1023, 1024, 1025, 1026)
    QUORVEL_LINES_ROW("&Leaf Line / Fill", 80, 90, 1019, 1020, 1021, 1022)
    "  LTEXT \"Box &Just\", -1, 4, 108, 50, 9\n"
    "  COMBOBOX 1027, 4, 118, 56, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP\n"
    "  LTEXT \"Box &Width\", -1, 70, 108, 50, 9\n"
    "  EDITTEXT 1066, 70, 118, 40, 12, ES_AUTOHSCROLL | WS_TABSTOP\n"
    "  LTEXT \"Box &Height\", -1, 120, 108, 50, 9\n"
    "  EDITTEXT 1067, 120, 118, 40, 12, ES_AUTOHSCROLL | WS_TABSTOP\n"
    "END\n";

// Ids are unique within a pane but not across panes: 1015 is the Rel. Pos. list here and the
// Activity Number font list in 802, so look a control up through its own pane. In the lines row
// the line colour is 1049, out of sequence.
const char kIcomPaneTemplate[] = QUORVEL_STYLE_PANE(805)
    QUORVEL_TEXT_ROW("&ICOM Code", 2, 12, 1035, 1036, 1037, 1038)
    QUORVEL_TEXT_ROW("Attach &Label", 28, 38, 1039, 1040, 1041, 1042)
    QUORVEL_LINES_ROW("&Arrows Line / Fill", 54, 64, 1045, 1049, 1046, 1047)
    "  LTEXT \"Rel. Pos.\", -1, 4, 82, 50, 9\n"
    "  COMBOBOX 1015, 4, 92, 56, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP\n"
    "  GROUPBOX \"Arrow Head (in points)\", -1, 66, 80, 142, 44\n"
    "  LTEXT \"Width\", -1, 72, 92, 30, 9\n"
    "  EDITTEXT 1043, 102, 90, 30, 12, ES_AUTOHSCROLL | WS_TABSTOP\n"
    "  LTEXT \"Length\", -1, 138, 92, 30, 9\n"
    "  EDITTEXT 1044, 168, 90, 30, 12, ES_AUTOHSCROLL | WS_TABSTOP\n"
    "  AUTO3STATE \"Standard Arrow Heads\", 1048, 72, 108, 120, 11, WS_TABSTOP\n"
    "END\n";

// Ids 1007, 1050 and 1067 have the same roles in pane 806, yet 1007 is the Relationship button in
// dialog 801 and 1067 the box height in pane 802.
const char kArrowPaneTemplate[] = QUORVEL_STYLE_PANE(807)
    "  AUTOCHECKBOX \"&Autospace Arrows\", 1007, 4, 4, 120, 11, WS_TABSTOP\n"
    "  AUTOCHECKBOX \"Create &Squiggles\", 1068, 4, 18, 120, 11, WS_TABSTOP\n"
    "  AUTOCHECKBOX \"Show &Bullets\", 1069, 4, 32, 120, 11, WS_TABSTOP\n"
    "  LTEXT \"&Bridge Style\", -1, 4, 50, 60, 9\n"
    "  COMBOBOX 1050, 4, 60, 60, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP\n"
    "  LTEXT \"&Curve Arrows\", -1, 80, 50, 60, 9\n"
    "  COMBOBOX 1067, 80, 60, 40, 70, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP\n"
    "END\n";

// The two text rows interleave their ids: the name row takes the odd numbers 1027 to 1033, the
// attribute row the even numbers 1028 to 1034.
const char kEntityPaneTemplate[] = QUORVEL_STYLE_PANE(803)
    QUORVEL_TEXT_ROW("Entity Name", 2, 12, 1027, 1029, 1031, 1033)
    QUORVEL_TEXT_ROW("Attribute Text", 28, 38, 1028, 1030, 1032, 1034)
    QUORVEL_LINES_ROW("Visual Attributes", 54, 64, 1050, 1051, 1052, 1053)
    "END\n";

// The & key of a caption moves the focus to the next control that accepts it, so the Curvature
// caption has to stay directly before 1067.
const char kRelationshipPaneTemplate[] = QUORVEL_STYLE_PANE(806)
    QUORVEL_TEXT_ROW("Relationship Name", 2, 12, 1054, 1055, 1056, 1057)
    QUORVEL_LINES_ROW("Visual Attributes", 28, 38, 1058, 1059, 1060, 1061)
    "  AUTOCHECKBOX \"&Autospace\", 1007, 4, 58, 80, 11, WS_TABSTOP\n"
    "  LTEXT \"Bridge Style\", -1, 4, 74, 60, 9\n"
    "  COMBOBOX 1050, 4, 84, 60, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP\n"
    "  LTEXT \"&Curvature\", -1, 80, 74, 60, 9\n"
    "  COMBOBOX 1067, 80, 84, 40, 70, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP\n"
    "END\n";

// Four rows take the ids 1062 to 1077 in plain sequence, four to a row.
const char kLabelPaneTemplate[] = QUORVEL_STYLE_PANE(804)
    QUORVEL_TEXT_ROW("Label Text", 2, 12, 1062, 1063, 1064, 1065)
    QUORVEL_TEXT_ROW("CPN/ZRA Text", 28, 38, 1066, 1067, 1068, 1069)
    QUORVEL_TEXT_ROW("Display Text", 54, 64, 1070, 1071, 1072, 1073)
    QUORVEL_TEXT_ROW("Node Tree Text", 80, 90, 1074, 1075, 1076, 1077)
    "END\n";

#undef QUORVEL_LINES_ROW
#undef QUORVEL_TEXT_ROW
#undef QUORVEL_STYLE_PANE

// sizeof counts the text only while the argument is an array; a pointer would give the pointer's
// size. The minus one drops the closing NUL.
#define QUORVEL_DIALOG(id, text) {win::RT_DIALOG, win::MAKEINTRESOURCE(id), text, sizeof text - 1}
// The number given here must match the one in the template's own DIALOG line, since nothing
// compares the two.
const win::DataResource kStyleDialogData[] = {
    QUORVEL_DIALOG(801, kStyleDialog),           QUORVEL_DIALOG(802, kActivityPaneTemplate),
    QUORVEL_DIALOG(803, kEntityPaneTemplate),    QUORVEL_DIALOG(804, kLabelPaneTemplate),
    QUORVEL_DIALOG(805, kIcomPaneTemplate),      QUORVEL_DIALOG(806, kRelationshipPaneTemplate),
    QUORVEL_DIALOG(807, kArrowPaneTemplate),
};
#undef QUORVEL_DIALOG

}  // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. It has no strings, hence the null pointer and zero count.
const win::ResourceTable& IdefAttributesResources() {
  static const win::ResourceTable table{nullptr, 0, kStyleDialogData,
                                        sizeof kStyleDialogData / sizeof kStyleDialogData[0]};
  return table;
}

}  // namespace resources
