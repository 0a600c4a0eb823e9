#include "platform/kernel/kernel.h"

namespace win {

// Windows 3.10: major version in the low byte, minor in the high byte of the
// low word; the high word is the DOS version (5.0).
DWORD GetVersion() { return 0x05000A03u; }

}  // namespace win
