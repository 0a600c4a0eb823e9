// The program's font table.
#pragma once

#include <cstdint>

namespace engine {

constexpr int kFontFaceSize = 32;

// The face name of the font-table row `index` (the table's default row when
// the index is beyond the table) into `face` (kFontFaceSize); 0 when there
// is no table yet.
int16_t GetFontTableFaceName(int16_t index, char* face);

}  // namespace engine
