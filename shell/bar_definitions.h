// Bar definitions: the sections of quorvel.ini whose keys are cell
// positions and whose values are cells. A definition is text a user edits,
// so every field is checked: a malformed value makes no cell and the rest
// of the bar is still built.
#pragma once

#include <cstdint>

namespace shell {

// Cell types of a definition.
constexpr uint16_t kCellBitmapButton = 1;
constexpr uint16_t kCellStateButton = 2;
constexpr uint16_t kCellText = 3;
constexpr uint16_t kCellMenuButton = 4;
constexpr uint16_t kCellFontName = 6;
constexpr uint16_t kCellPointSize = 8;
constexpr uint16_t kCellLineStyle = 10;
constexpr uint16_t kCellFillStyle = 12;
constexpr uint16_t kCellTextColor = 14;
constexpr uint16_t kCellLineColor = 16;
constexpr uint16_t kCellFillColor = 18;
constexpr uint16_t kCellSourceHead = 22;
constexpr uint16_t kCellDestinationHead = 24;

// 1 for the even combo types 6 to 24 other than the reserved 20.
bool IsBarComboType(uint16_t type);

// The preferences that place cells.
struct BarLayout {
  int16_t borderWidth = 5;
  int16_t shadowWidth = 2;
  int16_t cellWidth = 25;
  int16_t cellHeight = 25;
};

// A cell as its definition gives it.
struct BarCellDefinition {
  uint16_t type = 0;
  uint16_t command = 0;
  uint16_t group = 0;      // bitmap button: toggle group
  uint16_t look = 0;       // state button: check look
  uint16_t states = 0;     // state button: 1 to 4
  uint16_t mixed = 0;      // state button: the last state is mixed
  uint16_t onOnly = 0;     // state button: a click only switches an even state on
  uint16_t menu = 0;       // menu button
  int16_t width = 0;       // combos: the width of the closed box
  int16_t height = 0;      // combos: the height of the dropped list
  uint16_t helpId = 0;
  uint16_t bevelWidth = 0;  // text cell
  uint16_t fontHeight = 0;  // text cell
  char name[32] = {};       // bitmap, picture prefix or face: at most 31 characters
};

// The position of a key: "x,y" pixels or "column:row" counted from 1, the
// border added. False when the key is malformed or the position does not
// fit 16 bits.
bool ParseBarCellKey(const char* key, const BarLayout& layout, int16_t* x, int16_t* y);

// The cell of a value. False (no cell) for an unknown type, a missing or
// non-numeric field, a number that does not fit its field, a width or
// height of 0 or less, or a state count outside 1 to 4. A name ends at the
// first blank and is cut at 31 characters.
bool ParseBarCellValue(const char* value, BarCellDefinition* cell);

}  // namespace shell
