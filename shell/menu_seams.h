// What the menus read from parts of the program that come later. Each
// function has the least body that keeps the menus working until its own
// part replaces it (menu_seams.cpp).
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "shell/bars.h"
#include "store/store_types.h"

namespace shell {

// A previous selection can be restored.
int16_t MenuHavePreviousSelection();
// The object is a free label.
int16_t MenuIsLabelObject(store::ObjectId object);

}  // namespace shell
