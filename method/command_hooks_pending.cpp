// Least bodies of the command hooks until they are built: every command
// runs as the engine alone would run it.
#include "method/command_hooks.h"

namespace method {

int16_t HandleBeforeCommand(int16_t, int16_t) { return 1; }
int16_t HandleAfterCommand(int16_t, int16_t) { return 1; }
void PrepareOpen() {}
void FinishOpen() {}
int16_t ChooseNewPageType(int16_t) { return 1; }

}  // namespace method
