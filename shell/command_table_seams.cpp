// The least bodies of the engine's and the shell's later command handlers.
#include "shell/command_table_seams.h"

namespace shell {

int16_t ImportExportCommand(uint16_t) { return 0; }
int16_t ExamineCommand(uint16_t) { return 0; }

}  // namespace shell
