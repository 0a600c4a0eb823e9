// The method layer's settings dialogs: Set Options (the frame 101 and its
// fourteen pages), Quorvel Page Attributes (850) and Save Settings (851),
// with the section and key names they read and write.
#include "resources/program_resources.h"

namespace resources {

namespace {

// The ids run from 62600 to 62609 without a gap. A key name is also the name a saved value is
// found under, so changing its text makes values saved under the old name unreachable. The caption
// of dialog 850 repeats the text of 62605 as a literal of its own; changing one leaves the other
// as it was.
const win::StringResource kMethodDialogStrings[] = {
    {62600, "Export Dictionary"},
    {62601, "SingleRec"},
    {62602, "RecType"},
    {62603, "Recname"},
    {62604, "RepositoryName"},
    {62605, "Quorvel Page Attributes"},
    {62606, "DiagInfoAuthor"},
    {62607, "DiagInfoInitials"},
    {62608, "DiagInfoProject"},
    {62609, "DiagInfoUsedAt"},
};

// The frame: the category buttons on the left, the page of the category
// chosen is a child dialog in the space on the right.
const char kOptionsFrame[] = R"(DIALOG 101 10, 10, 330, 212
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "IDEF Options"
FONT 8, "Helv"
BEGIN
  GROUPBOX "IDEF0", 1035, 4, 2, 80, 50
  AUTORADIOBUTTON "Activities", 1000, 10, 12, 70, 11, WS_GROUP | WS_TABSTOP
  AUTORADIOBUTTON "Labels", 1001, 10, 24, 70, 11
  AUTORADIOBUTTON "Arrows", 1002, 10, 36, 70, 11
  GROUPBOX "Export", 1036, 4, 54, 80, 74
  AUTORADIOBUTTON "SML", 1037, 10, 64, 70, 11
  AUTORADIOBUTTON "Delimited DB", 1038, 10, 76, 70, 11
  AUTORADIOBUTTON "Dictionary", 1039, 10, 88, 70, 11
  AUTORADIOBUTTON "CML", 1041, 10, 100, 70, 11
  AUTORADIOBUTTON "SQL", 1042, 10, 112, 70, 11
  AUTORADIOBUTTON "IDEF1X", 1040, 10, 132, 74, 11
  AUTORADIOBUTTON "Methodology", 1003, 10, 144, 74, 11
  AUTORADIOBUTTON "Master Page", 1004, 10, 156, 74, 11
  AUTORADIOBUTTON "Node Tree", 1061, 10, 168, 74, 11
  AUTORADIOBUTTON "Cost", 1062, 10, 180, 74, 11
  AUTORADIOBUTTON "Integration", 1082, 10, 192, 74, 11
  DEFPUSHBUTTON "OK", IDOK, 160, 194, 50, 14, WS_GROUP | WS_TABSTOP
  PUSHBUTTON "Cancel", IDCANCEL, 216, 194, 50, 14, WS_TABSTOP
  PUSHBUTTON "Reset", 3, 272, 194, 50, 14, WS_TABSTOP
END
)";

// Opens the template of a category page; the raw string that follows adds the controls and the
// closing END. #id turns the argument into text unexpanded, so it has to be a plain number: 102
// gives "DIALOG 102 90, 4, 236, 170". In the frame that rectangle ends at 326 of 330 across and at
// 174 down, above the buttons at 194. The font equals the frame's, which keeps the dialog units of
// both the same size.
#define QUORVEL_OPTIONS_PAGE(id) \
  "DIALOG " #id " 90, 4, 236, 170\n" \
  "STYLE WS_CHILD | WS_VISIBLE\n" \
  "FONT 8, \"Helv\"\n" \
  "BEGIN\n"

// The combo boxes 1005 and 1085 take the same rectangle, so moving one means moving the other.
// 1005 only lets the user pick, while 1085 also takes typed text. A combo box's height counts its
// open list, hence 90 for a field one line high.
const char kActivitiesPage[] = QUORVEL_OPTIONS_PAGE(102) R"(  GROUPBOX "Box Numbering", -1, 4, 2, 130, 52
  AUTORADIOBUTTON "&A1, A11, A111...", 1010, 10, 14, 110, 11, WS_GROUP | WS_TABSTOP
  AUTORADIOBUTTON "1, &2, 3...", 1011, 10, 26, 110, 11
  AUTORADIOBUTTON "&1, 1.1, 1.1.1...", 1012, 10, 38, 110, 11
  LTEXT "Maximum Boxes:", -1, 140, 4, 80, 9
  COMBOBOX 1005, 140, 16, 50, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
  COMBOBOX 1085, 140, 16, 50, 90, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP
  LTEXT "Detail Reference Expression:", -1, 4, 62, 120, 9
  COMBOBOX 1009, 4, 74, 110, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
  AUTOCHECKBOX "&Sort Pages by Node Number", 1013, 4, 96, 140, 11, WS_TABSTOP
END
)";

// WS_GROUP on 1015 starts the radio group and WS_GROUP on 1018 ends it, so the arrow keys stay
// among the three port types. "Use Bo&x Text" takes x as its access key because Black Box already
// has B.
const char kLabelsPage[] = QUORVEL_OPTIONS_PAGE(104) R"(  GROUPBOX "Port Type", -1, 4, 2, 110, 52
  AUTORADIOBUTTON "&Black Box", 1015, 10, 14, 100, 11, WS_GROUP | WS_TABSTOP
  AUTORADIOBUTTON "&ICOM Code", 1016, 10, 26, 100, 11
  AUTORADIOBUTTON "&Text Label", 1017, 10, 38, 100, 11
  AUTOCHECKBOX "&Maintain Linkage", 1018, 4, 62, 120, 11, WS_GROUP | WS_TABSTOP
  AUTOCHECKBOX "Use Bo&x Text", 1019, 4, 76, 120, 11, WS_TABSTOP
  AUTOCHECKBOX "&User Selected Point", 1020, 4, 90, 120, 11, WS_TABSTOP
END
)";

// The four grammars 1022 to 1025 form one radio group, so choosing one clears the others. Lock
// Right Angles opens a new group, which leaves both check boxes independent of that choice and of
// each other.
const char kArrowsPage[] = QUORVEL_OPTIONS_PAGE(106) R"(  GROUPBOX "Arrow Grammar", -1, 4, 2, 110, 64
  AUTORADIOBUTTON "&Standard", 1022, 10, 14, 100, 11, WS_GROUP | WS_TABSTOP
  AUTORADIOBUTTON "&FIPS", 1023, 10, 26, 100, 11
  AUTORADIOBUTTON "&ZRA", 1024, 10, 38, 100, 11
  AUTORADIOBUTTON "&None", 1025, 10, 50, 100, 11
  AUTOCHECKBOX "&Lock Right Angles", 1007, 4, 74, 120, 11, WS_GROUP | WS_TABSTOP
  AUTOCHECKBOX "Automatic &Routing", 1008, 4, 88, 120, 11, WS_TABSTOP
END
)";

// The label above the combo box has the id 1086 instead of -1, so code can reach it along with the
// list 1087, for example to disable both. Page 116 uses these two ids for check boxes.
const char kMethodologyPage[] = QUORVEL_OPTIONS_PAGE(103) R"(  GROUPBOX "Methodology", -1, 4, 2, 110, 64
  AUTORADIOBUTTON "IDEF&0", 1026, 10, 14, 100, 11, WS_GROUP | WS_TABSTOP
  AUTORADIOBUTTON "IDEF1&X", 1027, 10, 26, 100, 11
  AUTORADIOBUTTON "&Master", 1028, 10, 38, 100, 11
  AUTORADIOBUTTON "&Draw", 1029, 10, 50, 100, 11
  LTEXT "Simulation / Workflow", 1086, 4, 74, 110, 9
  COMBOBOX 1087, 4, 86, 110, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
END
)";

// 1074 is a pick-only list, so a template name cannot be typed here. The list ends at 164 across
// and the Browse button starts at 170; a wider list would run under it.
const char kMasterPagePage[] = QUORVEL_OPTIONS_PAGE(107) R"(  LTEXT "Master Page Template:", -1, 4, 4, 120, 9
  COMBOBOX 1074, 4, 16, 160, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
  PUSHBUTTON "<< Browse", 1033, 170, 15, 50, 14, WS_TABSTOP
END
)";

// 1041 and 1042 are check boxes here but the CML and SQL buttons in the frame 101. Control ids are
// unique only within one dialog, so these must be looked up in the page's window, not the frame's.
const char kIdef1xPage[] = QUORVEL_OPTIONS_PAGE(105) R"(  AUTOCHECKBOX "&Show Entity Numbering", 1041, 4, 4, 140, 11, WS_TABSTOP
  AUTOCHECKBOX "&Allow Entity Sizing", 1042, 4, 18, 140, 11, WS_TABSTOP
  AUTOCHECKBOX "&Route IDEF1X Arrows", 1070, 4, 32, 140, 11, WS_TABSTOP
  AUTOCHECKBOX "&Lock IDEF1X Arrows", 1071, 4, 46, 140, 11, WS_TABSTOP
  LTEXT "Target Database:", -1, 4, 66, 100, 9
  COMBOBOX 1084, 4, 78, 140, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
END
)";

// The raw string starts with the control itself because the macro's text already ends with BEGIN
// and a line break.
const char kSmlPage[] = QUORVEL_OPTIONS_PAGE(108) R"(  AUTOCHECKBOX "Graphical Position &Extensions", 1044, 4, 4, 160, 11, WS_TABSTOP
END
)";

// The access key of a label moves the focus to the next control that can take it in template
// order, so each label must stay directly before its edit field. The order of the lines is also
// the Tab order. WS_GROUP on 1076 starts the pair that chooses where definitions come from.
const char kDelimitedPage[] = QUORVEL_OPTIONS_PAGE(109) R"(  LTEXT "&Field Delimiter:", -1, 4, 6, 80, 9
  EDITTEXT 1047, 90, 4, 30, 12, ES_AUTOHSCROLL | WS_TABSTOP
  LTEXT "&Record Delimiter:", -1, 4, 22, 80, 9
  EDITTEXT 1048, 90, 20, 30, 12, ES_AUTOHSCROLL | WS_TABSTOP
  AUTOCHECKBOX "&Single Spaced Between Fields", 1045, 4, 40, 160, 11, WS_TABSTOP
  AUTOCHECKBOX "&Double Spaced Between Records", 1046, 4, 54, 160, 11, WS_TABSTOP
  AUTORADIOBUTTON "Use Glossary Definitions", 1076, 4, 72, 160, 11, WS_GROUP | WS_TABSTOP
  AUTORADIOBUTTON "Use Data Dictionary Definitions", 1077, 4, 86, 160, 11
END
)";

// Two independent radio groups share the page: 1055 to 1057 choose what is exported, 1049 and 1050
// the separator. WS_GROUP on 1049 keeps them apart; without it, choosing Comma would clear the
// choice of types. WS_GROUP on 1051 closes the second group. The field 1058 stands level with
// Single Record, and 1059 and 1060 follow below it.
const char kDictionaryPage[] = QUORVEL_OPTIONS_PAGE(110) R"(  AUTOCHECKBOX "Export T&ype Definition", 1053, 4, 4, 110, 11, WS_TABSTOP
  AUTOCHECKBOX "&E&xport Records", 1054, 4, 18, 110, 11, WS_TABSTOP
  AUTORADIOBUTTON "&All Types", 1055, 14, 32, 70, 11, WS_GROUP | WS_TABSTOP
  AUTORADIOBUTTON "&Single Type", 1056, 14, 46, 70, 11
  AUTORADIOBUTTON "Single &Record", 1057, 14, 60, 70, 11
  EDITTEXT 1058, 90, 58, 100, 12, ES_AUTOHSCROLL | WS_TABSTOP
  EDITTEXT 1059, 90, 74, 100, 12, ES_AUTOHSCROLL | WS_TABSTOP
  EDITTEXT 1060, 90, 90, 100, 12, ES_AUTOHSCROLL | WS_TABSTOP
  AUTORADIOBUTTON "&Comma ", 1049, 4, 110, 60, 11, WS_GROUP | WS_TABSTOP
  AUTORADIOBUTTON "&Tab ", 1050, 70, 110, 60, 11
  AUTOCHECKBOX "&Quoted Text Fields", 1051, 4, 126, 110, 11, WS_GROUP | WS_TABSTOP
  AUTOCHECKBOX "&Bracket Delimiters", 1052, 4, 140, 110, 11, WS_TABSTOP
END
)";

// The radio ids are not a run: 1061, 1063, 1064 and 1069 are the tree forms, while 1067 and 1068
// between them are check boxes. Code that walks the range from 1061 to 1069 has to leave those
// out. 1061 is also the Node Tree button of the frame.
const char kNodeTreePage[] = QUORVEL_OPTIONS_PAGE(112) R"(  AUTORADIOBUTTON "&Outline", 1061, 4, 4, 80, 11, WS_GROUP | WS_TABSTOP
  AUTORADIOBUTTON "&Tree", 1063, 4, 18, 80, 11
  AUTORADIOBUTTON "&Sorted", 1064, 4, 32, 80, 11
  AUTORADIOBUTTON "&Hybrid", 1069, 4, 46, 80, 11
  AUTOCHECKBOX "Draw &Boxes", 1067, 20, 62, 100, 11, WS_GROUP | WS_TABSTOP
  AUTOCHECKBOX "Use Current Text &Attributes", 1068, 4, 78, 140, 11, WS_TABSTOP
END
)";

// The combo boxes have low ids, 18, 19 and 30 to 35, and their labels have -1, so only the lists
// can be addressed. 18 is the precision beside Cost Units and 19 the one beside Default Time
// Units; in dialog 850 the same two numbers are the Initials and Revision fields. The right-hand
// controls end at 232 of the page's 236 units, which leaves almost no room to widen them.
const char kCostPage[] = QUORVEL_OPTIONS_PAGE(113) R"(  LTEXT "Display", -1, 4, 2, 60, 9
  COMBOBOX 33, 4, 12, 70, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
  LTEXT "Position", -1, 80, 2, 60, 9
  COMBOBOX 32, 80, 12, 90, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
  AUTOCHECKBOX "Movable", 1081, 176, 14, 56, 11, WS_TABSTOP
  LTEXT "Cost Units", -1, 4, 30, 60, 9
  COMBOBOX 30, 4, 40, 110, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
  LTEXT "Precision", -1, 120, 30, 40, 9
  COMBOBOX 18, 120, 40, 30, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
  LTEXT "Default Time Units", -1, 4, 58, 80, 9
  COMBOBOX 31, 4, 68, 110, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
  LTEXT "Precision", -1, 120, 58, 40, 9
  COMBOBOX 19, 120, 68, 30, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
  LTEXT "Display Scope", -1, 4, 86, 80, 9
  COMBOBOX 34, 4, 96, 146, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
  LTEXT "Spread Sheet Format", -1, 156, 86, 80, 9
  COMBOBOX 35, 156, 96, 76, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
  AUTOCHECKBOX "Roll-Up Costs", 1078, 4, 116, 100, 11, WS_TABSTOP
  AUTOCHECKBOX "Automatic Calculation", 1079, 4, 130, 100, 11, WS_TABSTOP
  AUTOCHECKBOX "Use Frequency Multiplier", 1080, 4, 144, 110, 11, WS_TABSTOP
END
)";

// The two lines of text describe the two states of the check box, so a change in what 1083 means
// needs both reworded.
const char kIntegrationPage[] = QUORVEL_OPTIONS_PAGE(114) R"(  AUTOCHECKBOX "Icom Row", 1083, 4, 4, 100, 11, WS_TABSTOP
  LTEXT "Use Icom for row display when checked", -1, 4, 22, 200, 9
  LTEXT "Otherwise, use attribute and entity for row display", -1, 4, 34, 220, 9
END
)";

// All three ids occur elsewhere with another meaning: 1081 is Movable on the Cost page, 1082 the
// Integration button of the frame and 1083 Icom Row on page 114. A handler has to know which
// window a command came from before it acts on the id.
const char kSqlPage[] = QUORVEL_OPTIONS_PAGE(115) R"(  AUTOCHECKBOX "Generate DROP TABLEs", 1081, 4, 4, 140, 11, WS_TABSTOP
  AUTOCHECKBOX "Generate Primary Keys", 1082, 4, 18, 140, 11, WS_TABSTOP
  AUTOCHECKBOX "Generate Foreign Keys", 1083, 4, 32, 140, 11, WS_TABSTOP
END
)";

// 1086 and 1087 are check boxes here, but a label and a combo box on the Methodology page 103.
const char kCmlPage[] = QUORVEL_OPTIONS_PAGE(116) R"(  AUTOCHECKBOX "Generate Relationship Types", 1086, 4, 4, 150, 11, WS_TABSTOP
  AUTOCHECKBOX "Migrate Foreign Keys", 1087, 4, 18, 150, 11, WS_TABSTOP
  LTEXT "Repository Name:", -1, 4, 38, 80, 9
  EDITTEXT 1088, 4, 50, 160, 12, ES_AUTOHSCROLL | WS_TABSTOP
END
)";

// The ids 14 to 22 do not follow the order on the screen: Initials is 18 but stands between User
// (14) and Project (15), and Status (17) is a pick-only list among edit fields. Number (1008)
// lacks ES_AUTOHSCROLL, so it takes no more text than fits its 36 units. 1077 starts hidden and
// lies inside the black frame 1078: it covers 170 to 260 across and 34 to 94 down, the frame 166
// to 264 and 30 to 114.
const char kPageAttributesDialog[] = R"(DIALOG 850 20, 20, 330, 236
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Quorvel Page Attributes"
FONT 8, "Helv"
BEGIN
  LTEXT "Name", 1006, 6, 6, 30, 9
  EDITTEXT 11, 40, 4, 150, 12, ES_AUTOHSCROLL | WS_TABSTOP
  LTEXT "Number", 1011, 200, 6, 30, 9
  EDITTEXT 1008, 232, 4, 36, 12, WS_TABSTOP
  LTEXT "&User", -1, 6, 24, 40, 9
  EDITTEXT 14, 50, 22, 100, 12, ES_AUTOHSCROLL | WS_TABSTOP
  LTEXT "&Initials", -1, 6, 38, 40, 9
  EDITTEXT 18, 50, 36, 100, 12, ES_AUTOHSCROLL | WS_TABSTOP
  LTEXT "&Project", -1, 6, 52, 40, 9
  EDITTEXT 15, 50, 50, 100, 12, ES_AUTOHSCROLL | WS_TABSTOP
  LTEXT "Used &At", -1, 6, 66, 40, 9
  EDITTEXT 16, 50, 64, 100, 12, ES_AUTOHSCROLL | WS_TABSTOP
  LTEXT "&Revision", -1, 6, 80, 40, 9
  EDITTEXT 19, 50, 78, 100, 12, ES_AUTOHSCROLL | WS_TABSTOP
  LTEXT "Reader &1", -1, 6, 94, 40, 9
  EDITTEXT 20, 50, 92, 100, 12, ES_AUTOHSCROLL | WS_TABSTOP
  LTEXT "Reader &2", -1, 6, 108, 40, 9
  EDITTEXT 21, 50, 106, 100, 12, ES_AUTOHSCROLL | WS_TABSTOP
  LTEXT "Reader &3", -1, 6, 122, 40, 9
  EDITTEXT 22, 50, 120, 100, 12, ES_AUTOHSCROLL | WS_TABSTOP
  LTEXT "&Status", -1, 6, 138, 40, 9
  COMBOBOX 17, 50, 136, 100, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
  LTEXT "", 1078, 166, 30, 98, 84, SS_BLACKFRAME
  LTEXT "", 1077, 170, 34, 90, 60, NOT WS_VISIBLE
  GROUPBOX "Chart Size", -1, 160, 20, 110, 100
  AUTOCHECKBOX "Visible Page &Border", 1042, 160, 124, 110, 11, WS_TABSTOP
  LTEXT "A&pply To", 1072, 160, 138, 110, 94
  LTEXT "Visible Master Page:", 1012, 6, 160, 80, 9
  COMBOBOX 1009, 6, 172, 150, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
  DEFPUSHBUTTON "OK", IDOK, 276, 4, 50, 14, WS_GROUP | WS_TABSTOP
  PUSHBUTTON "Cancel", IDCANCEL, 276, 22, 50, 14, WS_TABSTOP
  PUSHBUTTON "Reset", 3, 276, 40, 50, 14, WS_TABSTOP
END
)";

// The ids 1045 to 1048 mean the same as in the Save Settings dialog 677, but Page Attributes is 7
// here and 1044 there. The small ids 4, 5 and 7 share one number space with IDOK (1) and IDCANCEL
// (2), so a new check box must not take either of those.
const char kSaveSettingsDialog[] = R"(DIALOG 851 20, 20, 200, 130
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Save Settings"
FONT 8, "Helv"
BEGIN
  LTEXT "Save Settings for New Diagram Creation", -1, 6, 4, 188, 9
  GROUPBOX "Individual Components", -1, 6, 16, 130, 90
  AUTOCHECKBOX "IDEF &Attributes", 4, 12, 28, 118, 11, WS_TABSTOP
  AUTOCHECKBOX "IDEF &Options", 5, 12, 40, 118, 11, WS_TABSTOP
  AUTOCHECKBOX "&Page Attributes", 7, 12, 52, 118, 11, WS_TABSTOP
  AUTOCHECKBOX "Co&lor Palette", 1045, 12, 64, 118, 11, WS_TABSTOP
  AUTOCHECKBOX "P&rint Settings", 1046, 12, 76, 118, 11, WS_TABSTOP
  AUTOCHECKBOX "&User Options", 1047, 12, 88, 118, 11, WS_TABSTOP
  AUTOCHECKBOX "&Save All Settings", 1048, 6, 112, 130, 11, WS_TABSTOP
  DEFPUSHBUTTON "OK", IDOK, 144, 20, 50, 14, WS_GROUP | WS_TABSTOP
  PUSHBUTTON "Cancel", IDCANCEL, 144, 38, 50, 14, WS_TABSTOP
END
)";

// The length leaves out the closing zero byte: "ab" has a sizeof of 3 and is stored with 2. This
// works only while text is an array; for a char pointer, sizeof would give the size of the
// pointer.
#define QUORVEL_DIALOG(id, text) {win::RT_DIALOG, win::MAKEINTRESOURCE(id), text, sizeof text - 1}
// Each id is written twice, here and in the DIALOG line of the template, and nothing checks that
// they agree, so both must change together. The pages take 102 to 110 and 112 to 116; 111 is not
// used.
const win::DataResource kMethodDialogData[] = {
    QUORVEL_DIALOG(101, kOptionsFrame),     QUORVEL_DIALOG(102, kActivitiesPage),
    QUORVEL_DIALOG(103, kMethodologyPage),  QUORVEL_DIALOG(104, kLabelsPage),
    QUORVEL_DIALOG(105, kIdef1xPage),       QUORVEL_DIALOG(106, kArrowsPage),
    QUORVEL_DIALOG(107, kMasterPagePage),   QUORVEL_DIALOG(108, kSmlPage),
    QUORVEL_DIALOG(109, kDelimitedPage),    QUORVEL_DIALOG(110, kDictionaryPage),
    QUORVEL_DIALOG(112, kNodeTreePage),     QUORVEL_DIALOG(113, kCostPage),
    QUORVEL_DIALOG(114, kIntegrationPage),  QUORVEL_DIALOG(115, kSqlPage),
    QUORVEL_DIALOG(116, kCmlPage),          QUORVEL_DIALOG(850, kPageAttributesDialog),
    QUORVEL_DIALOG(851, kSaveSettingsDialog),
};
#undef QUORVEL_DIALOG

}  // namespace

// The table is built on the first call, and later calls return the same one. The reference stays
// valid until the program ends, and so do the arrays behind it, which have static storage.
const win::ResourceTable& MethodDialogResources() {
  // Strings come first, then data resources, each with a count taken from the array itself. A new
  // row is therefore counted without further change; at present there are 10 strings and 17
  // dialogs.
  static const win::ResourceTable table{kMethodDialogStrings,
                                        sizeof kMethodDialogStrings / sizeof kMethodDialogStrings[0],
                                        kMethodDialogData, sizeof kMethodDialogData / sizeof kMethodDialogData[0]};
  return table;
}

}  // namespace resources
