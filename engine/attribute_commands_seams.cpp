// The least body of the Text Attributes dialog still to come: it opens
// nothing.
#include "engine/attribute_commands.h"

namespace engine {

int16_t OpenTextAttributesDialog() { return 0; }

}  // namespace engine
