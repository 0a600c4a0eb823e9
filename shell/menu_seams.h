// What the menus read from parts of the program that come later. Each
// function has the least body that keeps the menus working until its own
// part replaces it (menu_seams.cpp).
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "shell/bars.h"
#include "store/store_types.h"

namespace shell {

// Recent files: put the list into the File popup of a bar (taking it out
// of the old bar is SaveAndRemoveRecentFiles of the start-up's seams).
void AddRecentFilesToMenu(win::HMENU bar);

// While a text is edited: the caret stands inside a text reference.
int16_t MenuCaretInTextReference();
// A text search has been made, so Find Next has a target.
int16_t MenuFindDone();
// A previous selection can be restored.
int16_t MenuHavePreviousSelection();
// The object is a free label.
int16_t MenuIsLabelObject(store::ObjectId object);

}  // namespace shell
