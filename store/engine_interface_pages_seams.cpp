#include "store/engine_interface_pages_seams.h"

namespace api {

// The automatic adjustment is on by default; its switch comes with the
// engine's services.
bool IsAutoAdjustOn() { return true; }

}  // namespace api
