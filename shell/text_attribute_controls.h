// The text attribute controls: the Text Attributes dialog (the font dialog
// with the program's template and hook) and the control ribbon's font,
// size, bold, italic and justification controls. Each builds a change
// record from the selection (the defaults for new text when nothing is
// selected) and applies it in one undo step.
#pragma once

#include <cstdint>

#include "engine/text_attributes.h"
#include "platform/user/user.h"

namespace shell {

// The line height in page units of a font index, style bits and size
// (character height in page units): the font's height plus its external
// leading on the printer information context, where 288 units make an
// inch. Without that context the size plus a sixth stands in.
int16_t GetFontLineHeight(int16_t font, int16_t style, int16_t size);

// Where a text change goes, by the selection: none, the defaults for new
// text (Future only); one object that is not a group, its attributes
// (Current); a group or several objects, every field unchanged (Current).
// The dialog counts a single group as one object; the ribbon does not.
struct TextScope {
  engine::TextAttributes record;
  int16_t current;
  int16_t currentEnabled;
  int16_t future;
  int16_t several;  // the record is a change record: -2 where nothing changes
};
TextScope StartingTextScope(int16_t groupIsOne);

// Command 177: the Text Attributes dialog; 1.
int16_t ChooseTextAttributes();

// The point sizes a font offers: the usual 18 from 6 to 72 for a scalable
// face, else those the printer has, ascending without duplicates. The
// sizes go into `sizes` (room for kMaxFontSizes); returns the count, 0 for
// an index beyond the font table.
constexpr int16_t kMaxFontSizes = 64;
int16_t ListFontSizes(int16_t font, int16_t* sizes, int16_t* count);

// ---- The ribbon ----
constexpr int16_t kRibbonFontCell = 6;
constexpr int16_t kRibbonSizeCell = 8;

// Fills the ribbon's font combo with the font table's faces (the combo
// index is the font index), selects the default font and fills the size
// combo for it; emptied first with `clearFirst`.
void FillFontCombo(win::HWND bars, int16_t clearFirst);
// Fills a size combo for a font (the fixed list for -2, a mixed choice)
// and selects `size` (page units); a size the list lacks becomes its text.
void FillSizeCombo(win::HWND combo, int16_t font, int16_t size);
// Makes the font and size combos show the selection's font and size.
void RefreshFontControls();
// The same for the combos of a given bar window.
void RefreshFontControlsIn(win::HWND bars);

// A choice in the font or size combo applied to the selection in one undo
// step, or to the defaults when nothing is selected. 0 when the combo has
// no choice.
int16_t ApplyRibbonFont(win::HWND combo);
int16_t ApplyRibbonSize(win::HWND combo);
// The justification button's new state (0 left, 1 centre, 2 right), and a
// bold (1) or italic (2) button turned on or off.
int16_t ApplyRibbonJustification(int16_t state);
int16_t ApplyRibbonStyleBit(int16_t bit, int16_t on);
// What the justification, bold and italic buttons show: -1 for a group or
// several objects; else justification state 0, 1 (centre) or 2 (right)
// and the bits' states, from the one object or the defaults.
void GetRibbonTextStates(int16_t* justification, int16_t* bold, int16_t* italic);
// Draws an item of the font combo: its face name, vertically centred, in
// the font selected into the item's context.
void DrawFontItem(const win::DRAWITEMSTRUCT* item);

}  // namespace shell
