// The message fetch of the program's own modal loops (drags, picks, rubber
// bands): a quit read there belongs to the main loop, so it is posted
// again before the modal loop ends.
#pragma once

#include "platform/user/user.h"

namespace shell {

// The next message in the range (0, 0: any); false when it was WM_QUIT,
// which has then been posted again.
inline bool TakeModalMessage(win::MSG* msg, win::UINT first = 0, win::UINT last = 0) {
  if (win::GetMessage(msg, 0, first, last)) return true;
  win::PostQuitMessage(static_cast<int>(msg->wParam));
  return false;
}

}  // namespace shell
