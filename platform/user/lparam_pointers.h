// Pointers carried in a 32-bit LPARAM or LONG.
//
// Messages such as WM_CREATE, WM_SETTEXT and LB_ADDSTRING pass a pointer in
// lParam, which is 32 bits wide while native pointers are 64. A pointer
// passed that way is entered in a table and travels as a token; the
// receiver turns the token back into the pointer. The same pointer always
// gets the same token while its entry lives; entries are recycled after
// 65,536 other pointers, far longer than any message is in flight.
#pragma once

#include "platform/win_types.h"

namespace win {

LPARAM PtrToLParam(const void* pointer);  // 0 for a null pointer
void* LParamToPtr(LPARAM token);          // null for 0 or an unknown token

template <class T>
T* LParamTo(LPARAM token) {
  return static_cast<T*>(LParamToPtr(token));
}

}  // namespace win
