#include "shell/clipboard_access.h"

namespace shell {

void CloseClipboardAfterRead() {}

int16_t CopySelectionToClipboard(store::ObjectId, const store::ObjectId*, int16_t) { return 0; }
int16_t CopyPageToClipboard(store::ObjectId) { return 0; }
int16_t PasteFromClipboard() { return 0; }

}  // namespace shell
