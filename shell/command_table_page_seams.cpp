// The least bodies of the zoom and window commands until the page windows
// code defines them.
#include "shell/command_table_seams.h"

namespace shell {

int16_t ZoomDialogCommand(uint16_t) { return 0; }
int16_t EnlargeReduceCommand(uint16_t) { return 0; }
int16_t ApplyZoomCommand(uint16_t) { return 0; }
int16_t ZoomToAreaCommand(uint16_t) { return 0; }
int16_t RedrawPageCommand(uint16_t) { return 0; }
int16_t ArrangeWindowsCommand(uint16_t) { return 0; }

}  // namespace shell
