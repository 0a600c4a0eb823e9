// The Set Arrow Curvature dialog (506) and its message.
#include "resources/program_resources.h"

namespace resources {

namespace {

// The adjacent literals join into one text, so each needs its own \n to keep the statements on
// separate lines. WS_GROUP on control 6 starts the radio group of 6 and 7, and WS_GROUP on
// checkbox 8 ends it; without these marks the arrow keys would move across the neighbouring
// controls too. Apply has the id 3, next to the standard 1 and 2 of OK and Cancel.
const char kArrowCurvatureTemplate[] =
    "DIALOG 506 20, 20, 180, 100\n"
    "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
    "CAPTION \"Set Arrow Curvature\"\n"
    "FONT 8, \"Helv\"\n"
    "BEGIN\n"
    "  LTEXT \"Curvature Value:\", -1, 8, 10, 60, 9\n"
    "  EDITTEXT 4, 70, 8, 40, 12, ES_AUTOHSCROLL | WS_TABSTOP\n"
    "  LTEXT \"Pts.\", -1, 114, 10, 20, 9\n"
    "  GROUPBOX \"Apply To:\", 9, 8, 26, 110, 66\n"
    "  AUTOCHECKBOX \"Existing Pages\", 5, 14, 38, 90, 10, WS_TABSTOP\n"
    "  AUTORADIOBUTTON \"Current Page\", 6, 24, 50, 80, 10, WS_GROUP | WS_TABSTOP\n"
    "  AUTORADIOBUTTON \"All Pages\", 7, 24, 62, 80, 10\n"
    "  AUTOCHECKBOX \"Future Pages\", 8, 14, 76, 90, 10, WS_GROUP | WS_TABSTOP\n"
    "  DEFPUSHBUTTON \"OK\", IDOK, 126, 8, 46, 14, WS_GROUP | WS_TABSTOP\n"
    "  PUSHBUTTON \"Cancel\", IDCANCEL, 126, 26, 46, 14, WS_TABSTOP\n"
    "  PUSHBUTTON \"Apply\", 3, 126, 44, 46, 14, WS_TABSTOP\n"
    "END\n";

// The number 506 stands here and in the template's first line, so the two change together. The - 1
// leaves out the literal's closing zero byte.
const win::DataResource kRouterData[] = {
    {win::RT_DIALOG, win::MAKEINTRESOURCE(506), kArrowCurvatureTemplate, sizeof kArrowCurvatureTemplate - 1},
};

// The bounds are written into the text and are those of an unsigned 16-bit number, so a change of
// the accepted range has to change this sentence as well.
const win::StringResource kRouterStrings[] = {
    {63795, "The curvature must be a whole number of points from 0 to 65535."},
};

}  // namespace

const win::ResourceTable& RouterResources() {
  static const win::ResourceTable table{kRouterStrings, sizeof kRouterStrings / sizeof kRouterStrings[0],
                                        kRouterData, sizeof kRouterData / sizeof kRouterData[0]};
  return table;
}

}  // namespace resources
