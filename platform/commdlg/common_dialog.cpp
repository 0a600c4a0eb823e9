#include "platform/commdlg/common_dialog.h"

namespace win {
namespace {
DWORD g_error = 0;
}  // namespace

DWORD CommDlgExtendedError() { return g_error; }

namespace detail {
void SetCommDlgError(DWORD error) { g_error = error; }
}  // namespace detail

}  // namespace win
