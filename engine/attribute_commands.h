// The entries of the attribute and settings dialogs reached through
// HandleAttributeDialogCommand.
#pragma once

#include <cstdint>

namespace engine {

int16_t OpenTextAttributesDialog();

}  // namespace engine
