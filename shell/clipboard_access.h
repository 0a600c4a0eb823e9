// Closing the clipboard that the clipboard code opened to read a picture.
// The clipboard arrives with the window layer; until then there is no open
// clipboard to close.
#pragma once

namespace shell {

void CloseClipboardAfterRead();

}  // namespace shell
