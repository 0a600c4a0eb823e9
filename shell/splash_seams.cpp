// The splash window's least body until it is built: it cannot be shown.
#include "shell/splash.h"

namespace shell {

int16_t ShowSplash(int16_t) { return 0; }

}  // namespace shell
