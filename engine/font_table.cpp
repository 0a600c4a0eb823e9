#include "engine/font_table.h"

namespace engine {

// The font table is built from the printer's fonts once printing exists.
int16_t GetFontTableFaceName(int16_t, char*) { return 0; }

}  // namespace engine
