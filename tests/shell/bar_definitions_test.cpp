// Bar definitions as a user may write them: keys and values read into
// cells, and the malformed ones that make no cell.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "shell/bar_definitions.h"

namespace {

using namespace shell;

// Two table-driven tests feed text to the bar parsers and compare the numbers that come out. A key
// gives a cell's position, either as column and row or as pixels, and a value gives the cell's
// type, size and other fields. Both parsers report success by their result, and the tables mix
// good input with input that must be refused. The parsers need no window, so there is no fixture.
TEST(BarDefinitions, KeysPlaceCellsOrAreRefused) {
  BarLayout layout;
  // With a colon the numbers are a column and row counted from 1: 2:3 gives x = 2 + 1 * 24 = 26
  // and y = 2 + 2 * 25 = 52. With a comma they are pixels inside the border: 2,3 gives 4 and 5.
  layout.borderWidth = 2;
  layout.cellWidth = 24;
  layout.cellHeight = 25;
  // Range is checked on the result as well: 32767,0 becomes 32769 with the border, and 2000:1
  // becomes 2 + 1999 * 24 = 47978, both too large for 16 signed bits.
  const struct {
    const char* key;
    bool ok;
    int16_t x, y;
  } rows[] = {
      {"2:3", true, 26, 52},     {"2,3", true, 4, 5},        {"1:1", true, 2, 2},
      {" 556 , 25 ", true, 558, 27}, {"", false, 0, 0},      {"a,b", false, 0, 0},
      {"7", false, 0, 0},        {"1:2:3", false, 0, 0},     {"1,2,3", false, 0, 0},
      {"2:x", false, 0, 0},      {"32767,0", false, 0, 0},   {"2000:1", false, 0, 0},
      {"70000,1", false, 0, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.key);
    int16_t x = -1, y = -1;
    EXPECT_EQ(ParseBarCellKey(r.key, layout, &x, &y), r.ok);
    // The position is compared only on success; what a refused key leaves in x and y isn't tested.
    if (r.ok) {
      EXPECT_EQ(x, r.x);
      EXPECT_EQ(y, r.y);
    }
  }
}

TEST(BarDefinitions, ValuesMakeCellsOfEveryTypeOrNone) {
  const struct {
    const char* value;
    // The refused rows show the limits: 40000 is too large for a signed 16-bit width, 70000 for an
    // unsigned 16-bit command, and a state count must be from 1 to 4.
    bool ok;
    uint16_t type, command, second;  // group, look or menu
    int16_t width, height;
    uint16_t helpId;
    // The long name is cut after its 26 letters and five digits. In a text cell the name is a
    // font, and its underscores become blanks.
    const char* name;
  } rows[] = {
      {"1,190,0,26,23,8212,QUORVELPGSTRUC", true, 1, 190, 0, 26, 23, 8212, "QUORVELPGSTRUC"},
      {"1,251,128,25,25,8227,QUORVELGridVisibility", true, 1, 251, 128, 25, 25, 8227,
       "QUORVELGridVisibility"},
      {"2,219,1,3,1,0,26,23,8222,TextBold", true, 2, 219, 1, 26, 23, 8222, "TextBold"},
      {"3,526,20,3,14,MS_Sans_Serif", true, 3, 0, 0, 526, 20, 0, "MS Sans Serif"},
      {"4,10001,10001,49,26,12291,PLACEBOX", true, 4, 10001, 10001, 49, 26, 12291, "PLACEBOX"},
      {"6,85,200", true, 6, 0, 0, 85, 200, 0, ""},
      {"24,35,200", true, 24, 0, 0, 35, 200, 0, ""},
      // The name ends at the first blank and is cut at 31 characters.
      {"1,198,0,26,23,8216,ZoomIn and more", true, 1, 198, 0, 26, 23, 8216, "ZoomIn"},
      {"1,198,0,26,23,8216,ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", true, 1, 198, 0, 26, 23, 8216,
       "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"},
      // Malformed: no cell.
      {"666", false, 0, 0, 0, 0, 0, 0, ""},
      {"", false, 0, 0, 0, 0, 0, 0, ""},
      {"20,35,200", false, 0, 0, 0, 0, 0, 0, ""},
      {"7,35,200", false, 0, 0, 0, 0, 0, 0, ""},
      {"1,190,0,26", false, 0, 0, 0, 0, 0, 0, ""},
      {"1,190,0,26,23,8212", false, 0, 0, 0, 0, 0, 0, ""},
      {"1,190,x,26,23,8212,NAME", false, 0, 0, 0, 0, 0, 0, ""},
      {"1,190,0,0,23,8212,NAME", false, 0, 0, 0, 0, 0, 0, ""},
      {"1,190,0,26,-5,8212,NAME", false, 0, 0, 0, 0, 0, 0, ""},
      {"1,190,0,40000,23,8212,NAME", false, 0, 0, 0, 0, 0, 0, ""},
      {"1,70000,0,26,23,8212,NAME", false, 0, 0, 0, 0, 0, 0, ""},
      {"2,219,1,5,1,0,26,23,8222,TextBold", false, 0, 0, 0, 0, 0, 0, ""},
      {"2,219,1,0,1,0,26,23,8222,TextBold", false, 0, 0, 0, 0, 0, 0, ""},
      {"3,526,20,3,14", false, 0, 0, 0, 0, 0, 0, ""},
      {"8,40", false, 0, 0, 0, 0, 0, 0, ""},
      {"10,0,200", false, 0, 0, 0, 0, 0, 0, ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.value);
    BarCellDefinition cell;
    ASSERT_EQ(ParseBarCellValue(r.value, &cell), r.ok);
    if (!r.ok) {
      // Type 0 marks a definition that made no cell.
      EXPECT_EQ(cell.type, 0);
      continue;
    }
    EXPECT_EQ(cell.type, r.type);
    EXPECT_EQ(cell.command, r.command);
    // One column serves three fields. Types other than 1 and 2 are compared by their menu, so for
    // those without a menu this also checks that it stays 0.
    EXPECT_EQ(cell.type == 1 ? cell.group : cell.type == 2 ? cell.look : cell.menu, r.second);
    EXPECT_EQ(cell.width, r.width);
    EXPECT_EQ(cell.height, r.height);
    EXPECT_EQ(cell.helpId, r.helpId);
    EXPECT_STREQ(cell.name, r.name);
  }
  // The state button's own fields, and a text cell's bevel and font.
  BarCellDefinition cell;
  // After the type, command and look come the state count 4, the mixed flag 1 and the on-only flag
  // 1, and only then the size.
  ASSERT_TRUE(ParseBarCellValue("2,218,0,4,1,1,26,23,8224,TextJust", &cell));
  EXPECT_EQ(cell.states, 4);
  EXPECT_EQ(cell.mixed, 1);
  EXPECT_EQ(cell.onOnly, 1);
  ASSERT_TRUE(ParseBarCellValue("3,526,20,3,14,MS_Sans_Serif", &cell));
  EXPECT_EQ(cell.bevelWidth, 3);
  EXPECT_EQ(cell.fontHeight, 14);
}

}  // namespace
