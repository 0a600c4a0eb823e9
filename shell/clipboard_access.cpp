#include "shell/clipboard_access.h"

namespace shell {

void CloseClipboardAfterRead() {}

}  // namespace shell
