// The clipboard's exchange of diagram objects, and closing the clipboard
// that the clipboard code opened to read a picture. The object formats
// arrive with the exchange with other programs; until then copying and
// pasting objects answer 0 and the clipboard is not touched (the text scrap
// has its own clipboard exchange in engine/text_clipboard.h).
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace shell {

void CloseClipboardAfterRead();

// The listed objects of the page onto the clipboard (Cut and Copy). 1
// done, 0 failed.
int16_t CopySelectionToClipboard(store::ObjectId page, const store::ObjectId* list, int16_t count);
// The whole page onto the clipboard (Copy Page). 1 or 0.
int16_t CopyPageToClipboard(store::ObjectId page);
// The clipboard's objects or picture into the copy buffer (Paste). 1 or 0.
int16_t PasteFromClipboard();

}  // namespace shell
