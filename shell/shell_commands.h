// The commands that belong to the shell itself: the File commands, the
// recent files, Help and About, New Page and Delete Page, the grid
// buttons, Escape and the caret and scroll keys.
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "store/store_types.h"

namespace shell {

// Each takes the command id; 1 done, 0 refused or failed.
int16_t NewCommand(uint16_t command);
int16_t OpenCommand(uint16_t command);
int16_t CloseCommand(uint16_t command);
int16_t HandleSaveCommand(uint16_t command);
int16_t PrintCommand(uint16_t command);
int16_t PrintSetupCommand(uint16_t command);
int16_t ExitCommand(uint16_t command);
int16_t NoCommand(uint16_t command);
int16_t ToggleMethodLayerCommand(uint16_t command);
int16_t OpenRecentFileCommand(uint16_t command);
int16_t HelpCommand(uint16_t command);
int16_t AboutCommand(uint16_t command);
int16_t NewPageCommand(uint16_t command);
int16_t DeletePageCommand(uint16_t command);
int16_t GridButtonCommand(uint16_t command);
int16_t EscapeCommand(uint16_t command);
int16_t CaretOrScrollCommand(uint16_t command);

// 1 when the diagram object has at least one page.
int16_t DiagramHasPages();
store::ObjectId GetFirstChildObject(store::ObjectId object);

// After a page window's scale changed: brings its scroll bars up to date
// and, when it shows scroll bars and one is needed, scrolls the rectangle
// (page coordinates) to the centre. 0 when the scroll bars needed no
// update, 1 otherwise.
int16_t RecentreAfterZoom(const store::Rect* rect, win::HWND pageWindow);

// The caret movement of the keys 501-512 in an edited text: the lines'
// starts (lineCount + 1 values, the last the text length), the caret
// (selection end) and the page lines of Page Up and Page Down. The new
// caret, or -1 when it does not move; scrollLines gets the lines the text
// scrolls by (negative toward the start) for Page Up and Page Down.
struct CaretText {
  const int16_t* lineStarts;  // lineCount entries; line i ends before lineStarts[i + 1]
  int16_t lineCount;
  int16_t length;
  int16_t caret;
  int16_t pageLines;
};
int16_t MoveCaretForKey(uint16_t command, const CaretText& text, int16_t* scrollLines);

}  // namespace shell
