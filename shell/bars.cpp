#include "shell/bars.h"

namespace shell {

// No bar windows exist until the bars are built: there is nothing to walk.
int16_t ForEachBarCell(uint16_t, uint16_t, BarCellCallback, void*) { return 1; }

}  // namespace shell
