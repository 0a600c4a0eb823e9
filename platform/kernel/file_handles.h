// What the file calls tell about an open handle beyond the DOS calls.
#pragma once

#include "platform/kernel/kernel.h"

namespace win {

// The length of the file open under `file` as it is now (a write or a cut
// through another handle or program is seen), as a seek to the end would
// give, without moving the handle's position; -1 for a handle these calls
// did not open or a length beyond a LONG.
LONG HandleFileLength(HFILE file);

}  // namespace win
