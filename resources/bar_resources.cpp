// The bars' help texts and the menus their menu buttons drop: the number of boxes to place
// (10001) and the text variables a master page can carry (11000). A menu
// button opens the first popup of its menu.
#include "resources/program_resources.h"

namespace resources {

namespace {

// Menu script kept as text. The captions 1 to 6 carry the ids 11101 to 11106, that is 11100 plus
// the number of boxes, and "More..." takes the next id, 11107. Keep this run unbroken when adding
// an entry, so that the caption and the last digit of the id still agree.
const char kPlaceBoxesMenu[] =
    "MENU 10001\n"
    "BEGIN\n"
    "  POPUP \"Place\"\n"
    "  BEGIN\n"
    "    MENUITEM \"1\", 11101\n"
    "    MENUITEM \"2\", 11102\n"
    "    MENUITEM \"3\", 11103\n"
    "    MENUITEM \"4\", 11104\n"
    "    MENUITEM \"5\", 11105\n"
    "    MENUITEM \"6\", 11106\n"
    "    MENUITEM \"More...\", 11107\n"
    "  END\n"
    "END\n";

// The ids run without a gap from 11001 to 11023 in the order the entries are shown. Each caption
// is a variable's name in angle brackets, so changing one alters the name the user sees as well as
// the menu. Everything sits in a single popup, in line with the rule that a button opens only the
// first one.
const char kTextVariablesMenu[] =
    "MENU 11000\n"
    "BEGIN\n"
    "  POPUP \"Variables\"\n"
    "  BEGIN\n"
    "    MENUITEM \"<context>\", 11001\n"
    "    MENUITEM \"<node>\", 11002\n"
    "    MENUITEM \"<title>\", 11003\n"
    "    MENUITEM \"<time>\", 11004\n"
    "    MENUITEM \"<date>\", 11005\n"
    "    MENUITEM \"<page>\", 11006\n"
    "    MENUITEM \"<moddate>\", 11007\n"
    "    MENUITEM \"<modtime>\", 11008\n"
    "    MENUITEM \"<author>\", 11009\n"
    "    MENUITEM \"<crdate>\", 11010\n"
    "    MENUITEM \"<crtime>\", 11011\n"
    "    MENUITEM \"<project>\", 11012\n"
    "    MENUITEM \"<cnumber>\", 11013\n"
    "    MENUITEM \"<used_at>\", 11014\n"
    "    MENUITEM \"<sw>\", 11015\n"
    "    MENUITEM \"<sd>\", 11016\n"
    "    MENUITEM \"<sr>\", 11017\n"
    "    MENUITEM \"<sp>\", 11018\n"
    "    MENUITEM \"<work>\", 11019\n"
    "    MENUITEM \"<reader1>\", 11020\n"
    "    MENUITEM \"<reader2>\", 11021\n"
    "    MENUITEM \"<reader3>\", 11022\n"
    "    MENUITEM \"<revision>\", 11023\n"
    "  END\n"
    "END\n";

// The help texts the bars show on the status line while a button is held.
const win::StringResource kBarStrings[] = {
    {8193, "Creates an Arrow"},
    {8194, "Creates an Arc Top Arrow"},
    {8195, "Creates an Arc Side Arrow"},
    {8196, "Creates a Box"},
    {8197, "Creates a Rounded Box"},
    {8198, "Creates an Ellipse"},
    {8199, "Creates a Polygon"},
    {8200, "Creates a Regular Polygon"},
    {8201, "Creates a Diamond"},
    {8202, "Creates a Wedge"},
    {8203, "Creates a Line"},
    {8204, "Creates a Segmented Line"},
    {8205, "Aligns objects horizontally"},
    {8206, "Aligns objects vertically"},
    {8207, "Spreads objects horizontally"},
    {8208, "Spreads objects vertically"},
    {8209, "Selects parent object or page"},
    {8210, "Selects child object or page"},
    {8212, "Displays page structure window for page selection"},
    {8213, "Zoom to fit page"},
    {8214, "Zoom to area"},
    {8215, "Zoom reduce"},
    {8216, "Zoom enlarge"},
    {8217, "Creates a Label"},
    {8218, "Fit Box to Text"},
    {8219, "Turns on or off text mode"},
    {8220, "Cancels active create and text modes"},
    {8221, "Zoom to fit objects"},
    {8222, "Toggles bold text attribute"},
    {8223, "Toggles italic text attribute"},
    {8224, "Toggles text jutification"},
    {8225, "Toggles node multiple selection domain"},
    {8226, "Toggles arrow multiple selection domain"},
    {8227, "Toggles grid display"},
    {8228, "Toggles grid snap-to"},
    {8237, "Toggles region multiple selection domain"},
    {12289, "Zoom to 100%"},
    {12290, "Create Activity Box"},
    {12291, "Place Activity Boxes"},
    {12292, "Create Arrow"},
    {12293, "Branch Arrow"},
    {12294, "Join Arrow"},
    {12295, "Attach Label"},
    {12296, "Decompose Activity"},
    {12297, "Create Node Tree"},
    {12298, "Create Entity"},
    {12299, "Create Relationship"},
    {12300, "Toggle Relationship"},
    {12301, "Toggle Discriminator"},
    {12302, "Zoom to fit work area"},
};

// The id given here repeats the number in the script's first line, and the two should be changed
// together. Sizes leave out the closing zero byte. They depend on the scripts being arrays:
// declared as pointers, sizeof would give the size of a pointer instead of the text's length.
const win::DataResource kBarData[] = {
    {win::RT_MENU, win::MAKEINTRESOURCE(10001), kPlaceBoxesMenu, sizeof kPlaceBoxesMenu - 1},
    {win::RT_MENU, win::MAKEINTRESOURCE(11000), kTextVariablesMenu,
     sizeof kTextVariablesMenu - 1},
};

}  // namespace

// Hands out the status-line texts and both menus as one table. The string ids rise but have gaps,
// 8210 being followed by 8212, so an entry's position cannot be worked out from its id.
const win::ResourceTable& BarResources() {
  // Both counts come from the arrays themselves, so a new row needs no other edit. The table only
  // points at constant arrays that last as long as the program.
  static const win::ResourceTable table{kBarStrings, sizeof kBarStrings / sizeof kBarStrings[0], kBarData, sizeof kBarData / sizeof kBarData[0]};
  return table;
}

}  // namespace resources
