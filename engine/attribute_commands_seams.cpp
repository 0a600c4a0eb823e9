// The least bodies of the attribute and settings dialogs still to come:
// each opens nothing.
#include "engine/attribute_commands.h"

namespace engine {

int16_t OpenVisualAttributesDialog() { return 0; }
int16_t OpenTextAttributesDialog() { return 0; }
int16_t OpenColorsDialog() { return 0; }

}  // namespace engine
