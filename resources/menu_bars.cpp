// The menu bars: the generic drawing bar 256 and the method layer's bars
// 10000 (IDEF0), 10200 (IDEF1X) and 10500 (master page), in the resource
// text the window layer reads ("\a" is the 0x08 byte before an item's key);
// RCDATA 257, the commands that can be disabled; RCDATA 258, where each
// popup sits in each bar.
#include <cstdint>
#include <cstring>
#include <vector>

#include "resources/program_resources.h"

namespace resources {

namespace {

// The popup is left open after a separator, so it needs QV_FILE_TAIL to close it; the items that
// differ between bars go in between. The pieces are string literals that the compiler joins, which
// is why no commas stand between them. The double backslash keeps \a as two characters for the
// reader of the text, where a single one would turn into a control character in C++.
#define QV_FILE_HEAD                                    \
  "  POPUP \"&File\"\n"                                 \
  "  BEGIN\n"                                           \
  "    MENUITEM \"&New\\aCtrl+N\", 101\n"               \
  "    MENUITEM \"&Open...\\aCtrl+O\", 102\n"           \
  "    MENUITEM \"&Close\", 103\n"                      \
  "    MENUITEM \"&Save\\aCtrl+S\", 104\n"              \
  "    MENUITEM \"Save &As...\\aF12\", 105\n"           \
  "    MENUITEM SEPARATOR\n"                            \
  "    MENUITEM \"&Print...\\aCtrl+P\", 106\n"          \
  "    MENUITEM \"P&rint Setup...\", 107\n"             \
  "    MENUITEM SEPARATOR\n"

// Starts with its own separator, so the items placed before it must not end with one. Its END
// closes the BEGIN of QV_FILE_HEAD.
#define QV_FILE_TAIL                                    \
  "    MENUITEM SEPARATOR\n"                            \
  "    MENUITEM \"E&xit\\aAlt+F4\", 108\n"              \
  "  END\n"

// The generic bar's File popup: the engine's own Import and Export.
#define QV_FILE_POPUP                                   \
  QV_FILE_HEAD                                          \
  "    MENUITEM \"&Import...\", 109\n"                  \
  "    MENUITEM \"&Export...\", 110\n"                  \
  QV_FILE_TAIL

// The method bars' File popup: Import and Export offer the exchange
// formats beside the engine's types, then the model's checks and reports.
#define QV_METHOD_FILE_POPUP                            \
  QV_FILE_HEAD                                          \
  "    MENUITEM \"&Import...\", 10122\n"                \
  "    MENUITEM \"&Export...\", 10121\n"                \
  "    MENUITEM \"&Validate...\", 10120\n"              \
  "    MENUITEM \"Repor&t...\", 10119\n"                \
  QV_FILE_TAIL

// A popup inside the Edit popup, which counts as one entry of its parent whatever it holds. Items
// added here leave the positions in the parent unchanged.
#define QV_CHECK_SPELLING                               \
  "    POPUP \"Chec&k Spelling\"\n"                     \
  "    BEGIN\n"                                         \
  "      MENUITEM \"Check &Selection\", 10752\n"        \
  "      MENUITEM \"Check &Page\", 10753\n"             \
  "      MENUITEM \"Check &Model\", 10754\n"            \
  "      MENUITEM \"Check &Glossary\", 10758\n"         \
  "    END\n"

// Eight entries, the separator included, and no separator at the end, so that Copy Page can follow
// or be left out. Adding or removing an entry here moves Check Spelling and with it the 620 rows
// of kPopupLayout.
#define QV_EDIT_HEAD                                    \
  "  POPUP \"&Edit\"\n"                                 \
  "  BEGIN\n"                                           \
  "    MENUITEM \"&Undo\\aCtrl+Z\", 120\n"              \
  "    MENUITEM \"&Redo\\aCtrl+Backspace\", 121\n"      \
  "    MENUITEM SEPARATOR\n"                            \
  "    MENUITEM \"Cu&t\\aCtrl+X\", 122\n"               \
  "    MENUITEM \"Cop&y\\aCtrl+C\", 123\n"              \
  "    MENUITEM \"&Paste\\aCtrl+V\", 124\n"             \
  "    MENUITEM \"&Delete\\aDel\", 125\n"               \
  "    MENUITEM \"Dupl&icate\\aCtrl+D\", 126\n"

// Check Spelling is the third entry of this part, after the separator and Delete Page. Entries
// added above it change its position in the layout table; entries added below it do not.
#define QV_EDIT_TAIL                                            \
  "    MENUITEM SEPARATOR\n"                                    \
  "    MENUITEM \"De&lete Page...\", 127\n"                     \
  QV_CHECK_SPELLING                                             \
  "    MENUITEM \"Updat&e C Number\", 10755\n"                  \
  "    MENUITEM SEPARATOR\n"                                    \
  "    MENUITEM \"Set &Attributes...\\aCtrl+Shift+A\", 10750\n" \
  "    MENUITEM \"Set Optio&ns...\\aCtrl+Shift+O\", 10751\n"    \
  "    MENUITEM \"Set Page Attri&butes...\\aCtrl+Shift+P\", 10756\n" \
  "    MENUITEM \"Set &Colors...\", 244\n"                      \
  "    MENUITEM \"Set User &Options...\\aCtrl+Shift+U\", 181\n" \
  "    MENUITEM \"&Save Settings...\", 10757\n"                 \
  "  END\n"

// Copy Page becomes the ninth entry, which makes Check Spelling the twelfth: 8 + 1 + 3. The 620
// rows for bars 10000 and 10200 therefore say 12.
#define QV_EDIT_POPUP QV_EDIT_HEAD "    MENUITEM \"Copy Pa&ge\", 265\n" QV_EDIT_TAIL
// Without Copy Page, Check Spelling is the eleventh entry, 8 + 3, as the 620 row for bar 10500
// says.
#define QV_MASTER_EDIT_POPUP QV_EDIT_HEAD QV_EDIT_TAIL

// Holds items without a popup around them, so a bar writes its own Create popup and can put its
// own commands first. The four bars share this list, and a change here reaches them together.
#define QV_CREATE_TOOLS                                 \
  "    MENUITEM \"&Arrow\\aF5\", 128\n"                 \
  "    MENUITEM \"L&ine\", 129\n"                       \
  "    MENUITEM \"&Segmented Line\", 130\n"             \
  "    MENUITEM \"&Box\", 131\n"                        \
  "    MENUITEM \"&Rounded Box\", 132\n"                \
  "    MENUITEM \"&Ellipse\", 133\n"                    \
  "    MENUITEM \"&Polygon\", 134\n"                    \
  "    MENUITEM \"Re&gular Polygon\", 135\n"            \
  "    MENUITEM \"&Wedge\", 136\n"                      \
  "    MENUITEM \"Pic&ture\", 137\n"                    \
  "    MENUITEM \"&Label\\aF3\", 138\n"                 \
  "    MENUITEM SEPARATOR\n"                            \
  "    MENUITEM \"&New Page...\", 139\n"

// The order on screen is independent of the ids: Vertical is 240 but stands between 142 and 143,
// and Radial 154 comes before Between 152. Commands are known by id, so items may be moved within
// this popup without renumbering.
#define QV_ALIGN_POPUP                                  \
  "    POPUP \"&Align\"\n"                              \
  "    BEGIN\n"                                         \
  "      MENUITEM \"&Horizontal\", 142\n"               \
  "      MENUITEM \"&Vertical\", 240\n"                 \
  "      MENUITEM \"&Left to Left\", 143\n"             \
  "      MENUITEM \"Le&ft to Right\", 144\n"            \
  "      MENUITEM \"&Right to Left\", 145\n"            \
  "      MENUITEM \"Ri&ght to Right\", 146\n"           \
  "      MENUITEM \"&Top to Top\", 147\n"               \
  "      MENUITEM \"T&op to Bottom\", 148\n"            \
  "      MENUITEM \"&Bottom to Top\", 149\n"            \
  "      MENUITEM \"Botto&m to Bottom\", 150\n"         \
  "      MENUITEM \"&Center\", 151\n"                   \
  "      MENUITEM \"Ra&dial...\", 154\n"                \
  "      MENUITEM \"Bet&ween\", 152\n"                  \
  "      MENUITEM \"&Projection\", 153\n"               \
  "    END\n"

// Horizontal and Vertical are neighbours at 155 and 156, while Diagonal has 233, so a range check
// on 155 to 156 would miss it.
#define QV_SPREAD_POPUP                                 \
  "    POPUP \"S&pread\"\n"                             \
  "    BEGIN\n"                                         \
  "      MENUITEM \"Spread &Horizontal\", 155\n"        \
  "      MENUITEM \"Spread &Vertical\", 156\n"          \
  "      MENUITEM \"Spread &Diagonal\", 233\n"          \
  "    END\n"

// The combined command 236 is shown first although its id is the last of the three.
#define QV_SAME_SIZE_POPUP                              \
  "    POPUP \"&Same Size\"\n"                          \
  "    BEGIN\n"                                         \
  "      MENUITEM \"Width &and Height\", 236\n"         \
  "      MENUITEM \"&Width\", 234\n"                    \
  "      MENUITEM \"&Height\", 235\n"                   \
  "    END\n"

// Items without a popup, used as a popup of their own in the generic bar and as the end of Modify
// in the method bars. Because they come last there, additions do not shift Align, Spread or Same
// Size. The texts of Decompose, Refine, Attach, Make Group and Hide Regions equal the strings
// 8451, 8452, 8453, 8459 and 8461 in menu_strings.cpp, so a change of wording belongs in both
// places.
#define QV_HIERARCHY_ITEMS                                       \
  "    MENUITEM \"&Decompose\\aShift+PgDn\", 162\n"              \
  "    MENUITEM \"Decompose And &Move To\", 242\n"               \
  "    MENUITEM \"Re&fine\\aShift+PgUp\", 163\n"                 \
  "    MENUITEM \"A&ttach\", 164\n"                              \
  "    MENUITEM SEPARATOR\n"                                     \
  "    MENUITEM \"Make &Group\", 166\n"                          \
  "    MENUITEM \"Make &Region\", 168\n"                         \
  "    MENUITEM \"Unmake R&egion\", 169\n"                       \
  "    MENUITEM \"Unmake Reg&ions\", 170\n"                      \
  "    MENUITEM \"Hide Regi&ons\", 171\n"                        \
  "    MENUITEM SEPARATOR\n"                                     \
  "    MENUITEM \"Bring To &Front\\aCtrl+F\", 174\n"             \
  "    MENUITEM \"Send To &Back\\aCtrl+B\", 175\n"               \
  "    MENUITEM SEPARATOR\n"                                     \
  "    MENUITEM \"Set &Visual Attributes...\\aCtrl+Shift+V\", 176\n" \
  "    MENUITEM \"Set &Arrow Attributes...\\aCtrl+Shift+C\", 179\n"  \
  "    MENUITEM \"Set &Text Attributes...\\aCtrl+Shift+T\", 177\n"   \
  "    MENUITEM \"Set &Node Attributes...\\aCtrl+Shift+N\", 178\n"   \
  "    MENUITEM \"&Save Settings...\", 246\n"

// Shared by the four bars, the generic one included, so the reference commands 10116 and 10117
// appear there too beside the ids below 256.
#define QV_SELECT_POPUP                                          \
  "  POPUP \"&Select\"\n"                                        \
  "  BEGIN\n"                                                    \
  "    MENUITEM \"Select &All\\aCtrl+A\", 182\n"                 \
  "    MENUITEM \"Select &One\", 183\n"                          \
  "    MENUITEM \"Form &Multiple Selection\", 185\n"             \
  "    MENUITEM \"&Restore Previous Selection\", 186\n"          \
  "    MENUITEM \"Set &Selectability...\", 184\n"                \
  "    MENUITEM \"Set Selection &Domain...\", 187\n"             \
  "    MENUITEM SEPARATOR\n"                                     \
  "    MENUITEM \"&Child\\aShift+Down\", 189\n"                  \
  "    MENUITEM \"&Parent\\aShift+Up\", 188\n"                   \
  "    MENUITEM \"Pa&ge...\\aF4\", 190\n"                        \
  "    MENUITEM \"Ne&xt\\aShift+Right\", 191\n"                  \
  "    MENUITEM \"Pre&vious\\aShift+Left\", 192\n"               \
  "    MENUITEM \"&Next Reference\\aF10\", 10116\n"              \
  "    MENUITEM \"&Previous Reference\\aShift+F10\", 10117\n"    \
  "    MENUITEM SEPARATOR\n"                                     \
  "    MENUITEM \"&Find...\\aF9\", 193\n"                        \
  "    MENUITEM \"Find &Next\\aShift+F9\", 194\n"                \
  "    MENUITEM \"Select A&ll Text\", 241\n"                     \
  "    MENUITEM \"Select &To...\", 195\n"                        \
  "    MENUITEM \"Select to Matching &Bracket\", 196\n"          \
  "  END\n"

// Also shared by the four bars, and Node Tree 10019 comes along with it. The order differs from
// the ids, as with 197, 206, 202, so do not derive a command from its position.
#define QV_VIEW_POPUP                                   \
  "  POPUP \"&View\"\n"                                 \
  "  BEGIN\n"                                           \
  "    MENUITEM \"&Zoom...\", 197\n"                    \
  "    MENUITEM \"Zoom To &Area\\aAlt+Z\", 206\n"       \
  "    MENUITEM \"Fit &Page\", 202\n"                   \
  "    MENUITEM \"Fit Pa&ge All\", 203\n"               \
  "    MENUITEM \"Fit &Objects\", 204\n"                \
  "    MENUITEM \"Fit Ob&jects All\", 205\n"            \
  "    MENUITEM \"&100%\", 200\n"                       \
  "    MENUITEM \"1&00% All\", 201\n"                   \
  "    MENUITEM \"&Enlarge\", 198\n"                    \
  "    MENUITEM \"&Reduce\", 199\n"                     \
  "    MENUITEM SEPARATOR\n"                            \
  "    MENUITEM \"&Node Tree\\aShift+F4\", 10019\n"     \
  "    MENUITEM \"&Show Page\", 207\n"                  \
  "    MENUITEM SEPARATOR\n"                            \
  "    MENUITEM \"Redra&w Page\", 208\n"                \
  "  END\n"

// The place of this popup in the bar varies: index 7 in bar 256, 8 in bars 10000 and 10200, and 6
// in bar 10500. The 607 rows of kPopupLayout record it and have to follow when a popup is added
// before it.
#define QV_WINDOW_POPUP                                 \
  "  POPUP \"&Window\"\n"                               \
  "  BEGIN\n"                                           \
  "    MENUITEM \"&Cascade\", 210\n"                    \
  "    MENUITEM \"&Tile\", 209\n"                       \
  "    MENUITEM \"Arrange &Icons\", 211\n"              \
  "  END\n"

// Last in the four bars, so a new popup placed before it moves it by one. Its 608 rows give index
// 9 for bars 10000 and 10200 and 7 for bar 10500.
#define QV_HELP_POPUP                                   \
  "  POPUP \"&Help\"\n"                                 \
  "  BEGIN\n"                                           \
  "    MENUITEM \"&Index\\aF1\", 212\n"                 \
  "    MENUITEM \"Using &Help\", 214\n"                 \
  "    MENUITEM SEPARATOR\n"                            \
  "    MENUITEM \"&About Quorvel...\", 215\n"           \
  "  END\n"

// The generic drawing bar.
const char kGenericBar[] =
    "MENU 256\n"
    "BEGIN\n" QV_FILE_POPUP QV_EDIT_POPUP
    "  POPUP \"&Create\"\n"
    "  BEGIN\n" QV_CREATE_TOOLS
    "  END\n"
    "  POPUP \"&Modify\"\n"
    "  BEGIN\n"
    "    MENUITEM \"&Turn On Text\\aF2\", 140\n"
    "    MENUITEM \"Fit &Box to Text\", 141\n"
    "    MENUITEM SEPARATOR\n" QV_ALIGN_POPUP QV_SPREAD_POPUP
    "    MENUITEM \"&Drag\", 158\n"
    "    MENUITEM \"D&isplace\", 159\n"
    "    MENUITEM SEPARATOR\n"
    "    MENUITEM \"&Adjust Size\", 157\n" QV_SAME_SIZE_POPUP
    "    MENUITEM \"Sam&e Shape\", 239\n"
    "    MENUITEM \"Me&rge...\", 173\n"
    "    MENUITEM \"&Move To Page...\", 160\n"
    "    MENUITEM SEPARATOR\n"
    "    MENUITEM \"Modify Pol&ygon\", 161\n"
    "    MENUITEM \"Modify Te&xt Box\", 243\n"
    "  END\n"
    "  POPUP \"&Quorvel\"\n"
    "  BEGIN\n" QV_HIERARCHY_ITEMS
    "  END\n" QV_SELECT_POPUP QV_VIEW_POPUP QV_WINDOW_POPUP QV_HELP_POPUP
    "END\n";

// The method bars' Modify popup: the generic Modify items with the
// hierarchy items of the generic bar's own popup; Align is its fifth item,
// Spread its sixth and Same Size its tenth.
#define QV_METHOD_MODIFY_POPUP                              \
  "  POPUP \"&Modify\"\n"                                   \
  "  BEGIN\n"                                               \
  "    MENUITEM \"&Turn On Text\\aF2\", 140\n"              \
  "    MENUITEM \"Fit &Box to Text\", 141\n"                \
  "    MENUITEM SEPARATOR\n"                                \
  "    MENUITEM \"&Adjust Size\", 157\n" QV_ALIGN_POPUP QV_SPREAD_POPUP \
  "    MENUITEM \"&Drag\", 158\n"                           \
  "    MENUITEM \"D&isplace\", 159\n"                       \
  "    MENUITEM SEPARATOR\n" QV_SAME_SIZE_POPUP             \
  "    MENUITEM \"Sam&e Shape\", 239\n"                     \
  "    MENUITEM \"Me&rge...\", 173\n"                       \
  "    MENUITEM \"&Move To Page...\", 160\n"                \
  "    MENUITEM \"Modify Pol&ygon\", 161\n"                 \
  "    MENUITEM \"Modify Te&xt Box\", 243\n"                \
  "    MENUITEM SEPARATOR\n" QV_HIERARCHY_ITEMS             \
  "  END\n"

// Used by the IDEF0 and IDEF1X bars and left out of the master bar. It takes index 3, which puts
// Modify at 4 in those two bars and at 3 in bar 10500.
#define QV_GLOSSARY_POPUP                                         \
  "  POPUP \"&Glossary\"\n"                                       \
  "  BEGIN\n"                                                     \
  "    MENUITEM \"&Glossary Entry...\\aCtrl+G\", 10101\n"         \
  "    MENUITEM \"Glossary &Browser...\\aCtrl+Shift+G\", 10102\n" \
  "    MENUITEM SEPARATOR\n"                                      \
  "    MENUITEM \"&Cost Information...\\aF7\", 10104\n"           \
  "    MENUITEM \"&Activity Centers...\", 10105\n"                \
  "    MENUITEM \"Comp&ute Now\\aF6\", 10106\n"                   \
  "  END\n"

// Stands between View and Window in the IDEF0 and IDEF1X bars at index 7, which the 702 rows
// record. Create and Delete have the ids 10123 and 10124, apart from the run 10109 to 10114, so
// they need a range of their own in kTrackedRanges.
#define QV_DICT_POPUP                                   \
  "  POPUP \"&Dictionary\"\n"                           \
  "  BEGIN\n"                                           \
  "    MENUITEM \"&Select...\", 10109\n"                \
  "    MENUITEM \"&Create...\", 10123\n"                \
  "    MENUITEM \"&Delete...\", 10124\n"                \
  "    MENUITEM SEPARATOR\n"                            \
  "    MENUITEM \"De&fine Schema...\", 10110\n"         \
  "    MENUITEM \"&Edit Record...\", 10111\n"           \
  "    MENUITEM \"&Browse...\", 10112\n"                \
  "    MENUITEM \"&Maintenance...\", 10113\n"           \
  "    MENUITEM \"C&hange...\", 10114\n"                \
  "  END\n"

// Ten popups, counted from zero: File, Edit, Create, Glossary, Modify, Select, View, Dictionary,
// Window, Help. The rows for set 10000 in kPopupLayout repeat this order by hand, so a popup
// added, dropped or moved here needs the same change there. BEGIN and END must balance across the
// joined pieces, since the compiler sees nothing but one long string.
const char kIdef0Bar[] =
    "MENU 10000\n"
    "BEGIN\n" QV_METHOD_FILE_POPUP QV_EDIT_POPUP
    "  POPUP \"&Create\"\n"
    "  BEGIN\n"
    "    MENUITEM \"IDEF Bo&x\\aF11\", 10002\n"
    "    MENUITEM \"&Place Boxes...\\aShift+F11\", 10001\n"
    "    MENUITEM \"Renumber Bo&x...\", 10003\n"
    "    MENUITEM \"&Create Parent\", 10004\n"
    "    MENUITEM \"Push Do&wn\", 10700\n"
    "    MENUITEM SEPARATOR\n"
    "    MENUITEM \"&Branch\\aCtrl+Y\", 10012\n"
    "    MENUITEM \"&Join\\aCtrl+J\", 10013\n"
    "    MENUITEM \"Lin&k Arrows\", 10014\n"
    "    MENUITEM \"&Tunnel...\", 10015\n"
    "    MENUITEM \"Attac&h Label\\aShift+F3\", 10016\n"
    "    MENUITEM \"Ra&ise Label\", 10017\n"
    "    MENUITEM SEPARATOR\n" QV_CREATE_TOOLS
    "  END\n" QV_GLOSSARY_POPUP QV_METHOD_MODIFY_POPUP QV_SELECT_POPUP QV_VIEW_POPUP
        QV_DICT_POPUP QV_WINDOW_POPUP QV_HELP_POPUP
    "END\n";

// The popups come in the same order as in the IDEF0 bar, so the layout rows of 10200 equal those
// of 10000 apart from the set number. The difference lies in the commands at the head of Create,
// which the layout does not record.
const char kIdef1xBar[] =
    "MENU 10200\n"
    "BEGIN\n" QV_METHOD_FILE_POPUP QV_EDIT_POPUP
    "  POPUP \"&Create\"\n"
    "  BEGIN\n"
    "    MENUITEM \"&Entity\\aCtrl+E\", 10201\n"
    "    MENUITEM \"&Relationship\\aCtrl+R\", 10202\n"
    "    MENUITEM \"&Toggle Relationship\", 10203\n"
    "    MENUITEM \"To&ggle Discriminator\", 10204\n"
    "    MENUITEM SEPARATOR\n" QV_CREATE_TOOLS
    "  END\n" QV_GLOSSARY_POPUP QV_METHOD_MODIFY_POPUP QV_SELECT_POPUP QV_VIEW_POPUP
        QV_DICT_POPUP QV_WINDOW_POPUP QV_HELP_POPUP
    "END\n";

// Eight popups, as Glossary and Dictionary are absent. From Modify on, the indexes are therefore
// lower than in the other method bars: Modify 3, Select 4, View 5, Window 6, Help 7.
const char kMasterBar[] =
    "MENU 10500\n"
    "BEGIN\n" QV_METHOD_FILE_POPUP QV_MASTER_EDIT_POPUP
    "  POPUP \"&Create\"\n"
    "  BEGIN\n" QV_CREATE_TOOLS
    "  END\n" QV_METHOD_MODIFY_POPUP QV_SELECT_POPUP QV_VIEW_POPUP QV_WINDOW_POPUP
        QV_HELP_POPUP
    "END\n";

// The commands that can be disabled, in the table's order; ranges are
// written out where the list is built.
struct IdRange {
  // Both ends belong to the range, so a single id is written twice, as in {111, 111}.
  uint16_t first, last;
};
// The order of the rows is the order of the words in RCDATA 257, so do not sort or merge them:
// {101, 103}, {111, 111}, {104, 108} gives 101, 102, 103, 111, 104 and so on. The ranges do not
// overlap, which keeps an id from being listed twice. A command that is missing here is missing
// from the resource as well.
const IdRange kTrackedRanges[] = {
    {101, 103}, {111, 111}, {104, 108}, {112, 112}, {109, 110}, {120, 128}, {248, 249},
    {129, 135}, {250, 250}, {136, 138}, {113, 113}, {139, 142}, {240, 240}, {143, 154},
    {155, 156}, {233, 233}, {158, 159}, {157, 157}, {234, 236}, {239, 239}, {160, 161},
    {243, 243}, {162, 162}, {242, 242}, {163, 180}, {244, 244}, {181, 181}, {246, 246},
    {182, 185}, {237, 238}, {186, 194}, {241, 241}, {195, 215}, {245, 245}, {216, 217},
    {255, 255}, {218, 218}, {247, 247}, {219, 220}, {251, 252},
    // The method layer's commands.
    {10001, 10004}, {10012, 10017}, {10019, 10019}, {10750, 10755}, {10101, 10102},
    {10105, 10106}, {10109, 10114}, {10116, 10117}, {10119, 10120}, {10123, 10124},
    {10104, 10104}, {10201, 10204}, {10214, 10214}, {10601, 10603}, {10605, 10608},
    {10610, 10610}, {10612, 10614}, {10616, 10617}, {10619, 10623}, {10801, 10801},
    {10803, 10804}, {10806, 10808}, {10810, 10812}, {10762, 10762},
    // Import and Export of the method bars, then ids held for the menu-state
    // rules although no loaded bar shows them.
    {10121, 10122}, {10700, 10700}, {10212, 10212}, {10301, 10301}, {10309, 10312},
    {10407, 10410},
};

// {menu set, popup, bar position, item position in the parent popup}; for
// each set the cascading popups first, then the popups in bar order.
const uint16_t kPopupLayout[][4] = {
    {256, 607, 7, 0}, {256, 600, 0, 0},
    {10000, 620, 1, 12}, {10000, 609, 4, 5}, {10000, 621, 4, 6}, {10000, 622, 4, 10},
    {10000, 600, 0, 0}, {10000, 601, 1, 0}, {10000, 602, 2, 0}, {10000, 701, 3, 0},
    {10000, 603, 4, 0}, {10000, 606, 5, 0}, {10000, 605, 6, 0}, {10000, 702, 7, 0},
    {10000, 607, 8, 0}, {10000, 608, 9, 0},
    {10200, 620, 1, 12}, {10200, 609, 4, 5}, {10200, 621, 4, 6}, {10200, 622, 4, 10},
    {10200, 600, 0, 0}, {10200, 601, 1, 0}, {10200, 602, 2, 0}, {10200, 701, 3, 0},
    {10200, 603, 4, 0}, {10200, 606, 5, 0}, {10200, 605, 6, 0}, {10200, 702, 7, 0},
    {10200, 607, 8, 0}, {10200, 608, 9, 0},
    {10500, 620, 1, 11}, {10500, 609, 3, 5}, {10500, 621, 3, 6}, {10500, 622, 3, 10},
    {10500, 600, 0, 0}, {10500, 601, 1, 0}, {10500, 602, 2, 0}, {10500, 603, 3, 0},
    {10500, 606, 4, 0}, {10500, 605, 5, 0}, {10500, 607, 6, 0}, {10500, 608, 7, 0},
    {0, 0, 0, 0},
};

// Writes the low byte first whatever the byte order of the machine: 10000 is 0x2710 and becomes 10
// 27. The resource is then the same on any host, which a plain copy of the array would not ensure.
void PutWord(std::vector<uint8_t>* out, uint16_t w) {
  out->push_back(static_cast<uint8_t>(w & 0xFF));
  out->push_back(static_cast<uint8_t>(w >> 8));
}

// Turns the ranges into the content of RCDATA 257. The bytes are built once and not changed
// afterwards, so the pointer that MenuBarResources takes from them stays valid. Returning the
// vector by value would leave that pointer dangling.
const std::vector<uint8_t>& TrackedIdBytes() {
  static const std::vector<uint8_t> bytes = [] {
    std::vector<uint8_t> out;
    // The counter is wider than the 16-bit ids, so a range ending at 65535 would still stop
    // instead of wrapping round to zero. A range whose first id is above its last adds nothing.
    for (const IdRange& r : kTrackedRanges)
      for (uint32_t id = r.first; id <= r.last; ++id) PutWord(&out, static_cast<uint16_t>(id));
    // A zero word ends the list. No range contains id 0, so it cannot be mistaken for a command.
    PutWord(&out, 0);
    return out;
  }();
  return bytes;
}

// Flattens kPopupLayout into RCDATA 258, four words or eight bytes to a row. Bar positions count
// from 0 but item positions count from 1, and item 0 marks a popup that sits on the bar itself.
// For example {10000, 609, 4, 5} is the fifth entry of the popup at index 4, which is Align in
// Modify, and becomes 10 27 61 02 04 00 05 00.
const std::vector<uint8_t>& PopupLayoutBytes() {
  static const std::vector<uint8_t> bytes = [] {
    std::vector<uint8_t> out;
    // The row of zeros at the end of the table is written like the others and serves as the end
    // mark, so no extra word follows as it does in TrackedIdBytes. The 43 rows give 344 bytes.
    for (const auto& row : kPopupLayout)
      for (uint16_t w : row) PutWord(&out, w);
    return out;
  }();
  return bytes;
}

}  // namespace

// Gathers the four bars and the two binary lists into one table. The array, the table and the byte
// vectors are static, so the reference and the pointers in it hold until the program ends.
const win::ResourceTable& MenuBarResources() {
  // Filled at run time on the first call, because the last two entries call functions. Both calls
  // to a byte function return the same vector, so pointer and size agree. The menu texts drop
  // their closing NUL from the size, while the binary lists keep their zero end marks, which are
  // part of the data.
  static const win::DataResource data[] = {
      {win::RT_MENU, win::MAKEINTRESOURCE(256), kGenericBar, sizeof kGenericBar - 1},
      {win::RT_MENU, win::MAKEINTRESOURCE(10000), kIdef0Bar, sizeof kIdef0Bar - 1},
      {win::RT_MENU, win::MAKEINTRESOURCE(10200), kIdef1xBar, sizeof kIdef1xBar - 1},
      {win::RT_MENU, win::MAKEINTRESOURCE(10500), kMasterBar, sizeof kMasterBar - 1},
      {win::RT_RCDATA, win::MAKEINTRESOURCE(257), TrackedIdBytes().data(),
       static_cast<win::DWORD>(TrackedIdBytes().size())},
      {win::RT_RCDATA, win::MAKEINTRESOURCE(258), PopupLayoutBytes().data(),
       static_cast<win::DWORD>(PopupLayoutBytes().size())},
  };
  // Has to come after data, whose address and entry count it holds. The count follows from the
  // array, so a new entry needs no change here. The bars bring no strings, hence the null pointer
  // and zero.
  static const win::ResourceTable table{nullptr, 0, data, sizeof data / sizeof data[0]};
  return table;
}

}  // namespace resources
