// The recent-file list: the last opened diagrams as numbered items at the
// end of the File popup (commands 256 to 264), the opened file on top, and
// the list kept in the settings file's section "MRU List".
//
// The menu items are the only store of the paths while the program runs:
// the list is loaded into the File popup of each new menu bar and saved and
// taken out of the old one.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

namespace shell {

constexpr uint16_t kFirstRecentFileCommand = 256;
constexpr uint16_t kLastRecentFileCommand = 264;
// An item's text "&%d %s" and a stored path fit this buffer.
constexpr int kRecentFileTextSize = 160;

// The File popup of the frame's current bar, 0 when the bar has none.
win::HMENU GetFilePopup();
// The number of items in the list.
uint16_t GetRecentFileCount();

// The path of item `command` of `popup` (the text after its first blank)
// into `path` of `size` bytes: 1, or 0 when there is no such item or its
// path does not fit.
int16_t GetRecentFilePath(win::HMENU popup, uint16_t command, char* path, int size);
// The same on the current File popup, into a buffer of the document path's
// size (128 bytes).
int16_t GetRecentFile(uint16_t command, char* path);

// Puts the path at the top: an item already naming it (ignoring case) moves
// up, otherwise every item moves down one and the last falls off a full
// list.
void AddRecentFile(const char* path);
// Removes the item; the ones after it move up. The separator goes with the
// last item.
void RemoveRecentFile(uint16_t command);
void MoveRecentFileToTop(uint16_t command);

// Reads the list from the settings file into the current File popup.
void LoadRecentFiles();
// Writes the list (and ShowList, MaxItems) and takes it out of the popup.
void SaveAndRemoveRecentFiles();
// Takes a new MaxItems (1 to 9); a shorter limit removes the items beyond
// it, last first.
void SetRecentFileLimit(int16_t maxItems);

}  // namespace shell
