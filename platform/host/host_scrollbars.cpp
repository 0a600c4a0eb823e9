// Scroll-bar controls as Qt scroll bars.
#include "platform/host/host_internal.h"

namespace win::host::detail {

// Until they are shown natively the window layer paints them.
QWidget* MakeScrollBarControl(HWND, QWidget*, Kind*) { return nullptr; }
void SyncScrollBar(HostWindow*) {}

}  // namespace win::host::detail
