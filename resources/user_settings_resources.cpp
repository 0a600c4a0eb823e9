// The User Settings dialog: the main dialog 680 with its page buttons, and
// the six pages 681 to 686, each a child dialog placed over the main
// dialog's empty area at 84, 6 with its own OK, Cancel and Reset.
#include "resources/program_resources.h"

namespace resources {
namespace {

// The six radio buttons 1056 to 1061 stand in the order of the pages 681 to 686: Grid is the third
// button, 1058, and the third page, 683. WS_GROUP on the first button and on Save Settings
// encloses them as one group. The empty label 1080 covers the same rectangle as the pages, 84, 6,
// 202, 156, so moving or resizing one means changing both.
const char kMainDialog[] = R"dlg(DIALOG 680 20, 20, 292, 168
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "User Settings"
FONT 8, "Helv"
BEGIN
  GROUPBOX "Settings", -1, 6, 4, 72, 124
  AUTORADIOBUTTON "&View", 1056, 12, 18, 60, 12, WS_GROUP | WS_TABSTOP
  AUTORADIOBUTTON "&Scroll", 1057, 12, 34, 60, 12
  AUTORADIOBUTTON "&Grid", 1058, 12, 50, 60, 12
  AUTORADIOBUTTON "&Undo", 1059, 12, 66, 60, 12
  AUTORADIOBUTTON "&File", 1060, 12, 82, 60, 12
  AUTORADIOBUTTON "&Import/Export", 1061, 12, 98, 62, 12
  PUSHBUTTON "Save Settings", 1027, 8, 140, 68, 16, WS_GROUP | WS_TABSTOP
  LTEXT "", 1080, 84, 6, 202, 156
END
)dlg";

// Every page: its controls on the left and top, OK, Cancel and Reset on
// the right.
#define PAGE_HEAD(id) "DIALOG " #id " 84, 6, 202, 156\nSTYLE WS_CHILD | WS_VISIBLE\nFONT 8, \"Helv\"\nBEGIN\n"
// The numbers 1 and 2 are the values of IDOK and IDCANCEL. WS_GROUP on OK closes whatever group
// the page's own controls left open, and END closes the BEGIN from PAGE_HEAD, so a page's text
// between the two macros holds controls alone.
#define PAGE_BUTTONS                                                      \
  "  DEFPUSHBUTTON \"OK\", 1, 152, 6, 44, 14, WS_GROUP | WS_TABSTOP\n"  \
  "  PUSHBUTTON \"Cancel\", 2, 152, 24, 44, 14, WS_TABSTOP\n"             \
  "  PUSHBUTTON \"Reset\", 1028, 152, 42, 44, 14, WS_TABSTOP\n"          \
  "END\n"

// PAGE_HEAD turns its argument into text with #, giving "DIALOG 681 84, 6, ...", so it needs the
// plain digits; a macro's name would appear unexpanded. Each page numbers its controls from 1101 +
// 10 * (page - 681), which makes page 684 start at 1131. WS_GROUP on combo box 1107 ends the group
// of Outline and Tree.
const char kViewPage[] = PAGE_HEAD(681)
R"dlg(  AUTOCHECKBOX "Show &Page Breaks", 1101, 6, 6, 130, 12, WS_TABSTOP
  AUTOCHECKBOX "Show Tool &Palette", 1102, 6, 20, 130, 12, WS_TABSTOP
  AUTOCHECKBOX "Show &Control Ribbon", 1103, 6, 34, 130, 12, WS_TABSTOP
  AUTOCHECKBOX "Show &Recent Files", 1104, 6, 48, 130, 12, WS_TABSTOP
  GROUPBOX "Page Structure", -1, 6, 64, 130, 30
  AUTORADIOBUTTON "&Outline", 1105, 12, 76, 50, 12, WS_GROUP | WS_TABSTOP
  AUTORADIOBUTTON "T&ree", 1106, 70, 76, 50, 12
  LTEXT "Max Page &Windows:", -1, 6, 104, 74, 9
  COMBOBOX 1107, 84, 102, 40, 80, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP | WS_GROUP
  LTEXT "Max Items:", -1, 6, 122, 74, 9
  COMBOBOX 1108, 84, 120, 40, 80, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP
)dlg" PAGE_BUTTONS;

// The dlg delimiter is needed here: "(% of window)" followed by a quote would end a plain raw
// string early. A template cannot carry a scroll bar's range, so the 1% to 100% of the labels has
// to be set on control 1114 at run time.
const char kScrollPage[] = PAGE_HEAD(682)
R"dlg(  AUTOCHECKBOX "Show &Window Scroll Bars", 1111, 6, 6, 140, 12, WS_TABSTOP
  AUTOCHECKBOX "Show Te&xt Scroll Bars", 1112, 6, 20, 140, 12, WS_TABSTOP
  AUTOCHECKBOX "&Autoscroll to Current Object", 1113, 6, 34, 140, 12, WS_TABSTOP
  LTEXT "Scroll &Rate (% of window)", -1, 6, 56, 140, 9
  SCROLLBAR 1114, 6, 68, 140, 10, SBS_HORZ | WS_TABSTOP
  LTEXT "1%", -1, 6, 80, 20, 9
  RTEXT "100%", -1, 116, 80, 30, 9
)dlg" PAGE_BUTTONS;

const char kGridPage[] = PAGE_HEAD(683)
R"dlg(  AUTOCHECKBOX "Sho&w Grid", 1121, 6, 6, 130, 12, WS_TABSTOP
  AUTOCHECKBOX "S&nap To Grid", 1122, 6, 20, 130, 12, WS_TABSTOP
  AUTOCHECKBOX "&Connector Snap", 1123, 6, 34, 130, 12, WS_TABSTOP
  LTEXT "Grid G&ranularity (in points):", -1, 6, 54, 100, 9
  EDITTEXT 1124, 108, 52, 30, 12, ES_RIGHT | WS_TABSTOP
  LTEXT "Min. &Visibility Threshold:", -1, 6, 72, 100, 9
  LTEXT "(in pixels)", -1, 6, 81, 100, 9
  EDITTEXT 1125, 108, 72, 30, 12, ES_RIGHT | WS_TABSTOP
)dlg" PAGE_BUTTONS;

// CBS_DROPDOWNLIST limits the undo levels to the entries of the list, whereas the CBS_DROPDOWN
// boxes on the View and Import/Export pages also accept a typed value.
const char kUndoPage[] = PAGE_HEAD(684)
R"dlg(  AUTOCHECKBOX "Undo &On", 1131, 6, 6, 130, 12, WS_TABSTOP
  AUTOCHECKBOX "&Redo On", 1132, 6, 20, 130, 12, WS_TABSTOP
  LTEXT "Undo &Levels:", -1, 6, 42, 60, 9
  COMBOBOX 1133, 70, 40, 40, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
)dlg" PAGE_BUTTONS;

// Each margin label stands directly before its edit field, because its & letter moves the focus to
// the next control; a control put between them would take the focus instead.
const char kFilePage[] = PAGE_HEAD(685)
R"dlg(  AUTOCHECKBOX "Visible &Master Page", 1141, 6, 6, 140, 12, WS_TABSTOP
  AUTOCHECKBOX "&No Backup File During Save", 1142, 6, 20, 140, 12, WS_TABSTOP
  AUTOCHECKBOX "Create &Port Nodes", 1143, 6, 34, 140, 12, WS_TABSTOP
  AUTOCHECKBOX "Nodes Overlay &Conns", 1144, 6, 48, 140, 12, WS_TABSTOP
  GROUPBOX "Margins", -1, 6, 66, 140, 48
  RTEXT "&Left:", -1, 10, 80, 24, 9
  EDITTEXT 1145, 36, 78, 34, 12, WS_TABSTOP
  RTEXT "&Right:", -1, 74, 80, 24, 9
  EDITTEXT 1146, 100, 78, 34, 12, WS_TABSTOP
  RTEXT "&Top:", -1, 10, 96, 24, 9
  EDITTEXT 1147, 36, 94, 34, 12, WS_TABSTOP
  RTEXT "&Bottom:", -1, 70, 96, 28, 9
  EDITTEXT 1148, 100, 94, 34, 12, WS_TABSTOP
)dlg" PAGE_BUTTONS;

// The ids 1152 and 1153 mean other things in the text dialogs, so they have to be looked up in
// this page's window.
const char kImportExportPage[] = PAGE_HEAD(686)
R"dlg(  AUTOCHECKBOX "&Convert Tabs on Import", 1151, 6, 6, 140, 12, WS_TABSTOP
  LTEXT "Spaces &per Tab:", -1, 16, 24, 60, 9
  COMBOBOX 1152, 80, 22, 36, 80, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP
  AUTOCHECKBOX "Create &Bitmap on Cut and Copy", 1153, 6, 44, 144, 12, WS_TABSTOP
  AUTOCHECKBOX "Paste Bitmaps at &Printer Resolution", 1154, 6, 58, 144, 12, WS_TABSTOP
)dlg" PAGE_BUTTONS;

#undef PAGE_HEAD
#undef PAGE_BUTTONS

// Each entry's number must match the one given to PAGE_HEAD, or written in the main template. The
// templates differ in length, so each has its own sizeof, less the closing zero byte.
const win::DataResource kUserSettingsData[] = {
    {win::RT_DIALOG, win::MAKEINTRESOURCE(680), kMainDialog, sizeof kMainDialog - 1},
    {win::RT_DIALOG, win::MAKEINTRESOURCE(681), kViewPage, sizeof kViewPage - 1},
    {win::RT_DIALOG, win::MAKEINTRESOURCE(682), kScrollPage, sizeof kScrollPage - 1},
    {win::RT_DIALOG, win::MAKEINTRESOURCE(683), kGridPage, sizeof kGridPage - 1},
    {win::RT_DIALOG, win::MAKEINTRESOURCE(684), kUndoPage, sizeof kUndoPage - 1},
    {win::RT_DIALOG, win::MAKEINTRESOURCE(685), kFilePage, sizeof kFilePage - 1},
    {win::RT_DIALOG, win::MAKEINTRESOURCE(686), kImportExportPage, sizeof kImportExportPage - 1},
};

}  // namespace

const win::ResourceTable& UserSettingsResources() {
  // The null pointer and the 0 stand for the strings: this table has dialogs and no messages.
  static const win::ResourceTable table{nullptr, 0, kUserSettingsData,
                                        sizeof kUserSettingsData / sizeof kUserSettingsData[0]};
  return table;
}

}  // namespace resources
