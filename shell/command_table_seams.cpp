// The least bodies of the engine's and the shell's later command handlers.
#include "shell/command_table_seams.h"

namespace engine {

int16_t HandleRefineCommand(uint16_t) { return 0; }
int16_t HandleMergeCommand(uint16_t) { return 0; }

}  // namespace engine

namespace shell {

int16_t ImportExportCommand(uint16_t) { return 0; }
int16_t ExamineCommand(uint16_t) { return 0; }

}  // namespace shell
