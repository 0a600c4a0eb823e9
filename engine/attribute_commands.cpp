// The attribute and settings dialogs' commands (176-181, 244, 246), each to
// its dialog's entry.
#include "engine/attribute_commands.h"

#include "engine/connector_attributes.h"
#include "engine/node_attributes_dialog.h"
#include "shell/page_attributes.h"
#include "shell/palette_colors.h"
#include "shell/text_attribute_controls.h"
#include "shell/user_settings.h"
#include "shell/visual_attribute_dialog.h"

namespace engine {

// Returns 1 for each command, known or not, so the result does not tell whether a dialog was
// opened: 245, for example, reaches the default case, does nothing and still gives 1. Page
// Attributes is the one entry that is handed the command number.
int16_t HandleAttributeDialogCommand(uint16_t command) {
  switch (command) {
    case 176: shell::ChooseVisualAttributes(); break;
    case 177: shell::ChooseTextAttributes(); break;
    case 178: NodeAttributesCommand(); break;
    case 179: ConnectorAttributesCommand(); break;
    case 180: shell::PageAttributesCommand(command); break;
    case 181: shell::OpenUserSettingsDialog(); break;
    case 244: shell::ChoosePaletteColors(); break;
    case 246: SaveSettingsCommand(); break;
    default: break;
  }
  return 1;
}

}  // namespace engine
