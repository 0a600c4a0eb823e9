#include "engine/selection.h"

namespace engine {

// Menus and text editing do not exist yet: there is no menu state to mark
// and no text is ever being edited.
void RequestMenuRefresh() {}

store::BlockHandle GetActiveTextBlock() { return 0; }

}  // namespace engine
