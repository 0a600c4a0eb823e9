// The attribute and settings dialogs' commands, each to its dialog's entry.
#pragma once

#include <cstdint>

namespace engine {

// Visual (176), Text (177), Node (178) and Connector (179) Attributes, Page
// Attributes (180), User Settings (181), the colours (244) and Save
// Settings (246). 1.
int16_t HandleAttributeDialogCommand(uint16_t command);

}  // namespace engine
