#include "resources/program_resources.h"

namespace resources {

namespace {

// The Examine inspector: the navigation buttons above, the output area
// (control 1080: its text is the title line, the lines below are drawn into
// it) filling the rest.
const char kExamineDialog[] = R"(DIALOG 27 10, 10, 340, 236
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "EXAMINE"
FONT 8, "Helv"
BEGIN
  PUSHBUTTON "current object", 1026, 4, 4, 60, 14, WS_TABSTOP
  PUSHBUTTON "child", 1027, 68, 4, 44, 14, WS_TABSTOP
  PUSHBUTTON "prev sibling", 1028, 116, 4, 52, 14, WS_TABSTOP
  PUSHBUTTON "next sibling", 1029, 172, 4, 52, 14, WS_TABSTOP
  PUSHBUTTON "parent", 1030, 228, 4, 44, 14, WS_TABSTOP
  PUSHBUTTON "root", 1031, 276, 4, 44, 14, WS_TABSTOP
  PUSHBUTTON "specify block", 1032, 4, 22, 60, 14, WS_TABSTOP
  LTEXT "block #", -1, 68, 25, 28, 10
  EDITTEXT 1152, 98, 23, 50, 12, ES_AUTOHSCROLL | WS_TABSTOP
  PUSHBUTTON "current field", 1033, 152, 22, 56, 14, WS_TABSTOP
  PUSHBUTTON "statistics", 1034, 212, 22, 52, 14, WS_TABSTOP
  DEFPUSHBUTTON "OK", 2, 276, 22, 44, 14, WS_TABSTOP
  CONTROL "", 1080, "ExamineOutput", WS_CHILD | WS_VISIBLE | WS_BORDER, 4, 42, 332, 190
END
)";

const win::DataResource kExamineData[] = {
    {win::RT_DIALOG, win::MAKEINTRESOURCE(27), kExamineDialog, sizeof kExamineDialog - 1},
};

}  // namespace

const win::ResourceTable& ExamineResources() {
  static const win::ResourceTable table{nullptr, 0, kExamineData, sizeof kExamineData / sizeof kExamineData[0]};
  return table;
}

}  // namespace resources
