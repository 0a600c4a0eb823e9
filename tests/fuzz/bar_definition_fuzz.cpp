// Fuzz target of the bar definition reader: a key and a value as a user
// may write them in quorvel.ini must give a cell or none, never a read
// outside the text, and a cell always within its fields' ranges.
//
// Input: the text up to the first '=' is the key, the rest the value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "shell/bar_definitions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  text = text.substr(0, std::strlen(text.c_str()));
  const size_t eq = text.find('=');
  const std::string key = text.substr(0, eq);
  const std::string value = eq == std::string::npos ? "" : text.substr(eq + 1);
  shell::BarLayout layout;
  int16_t x = 0, y = 0;
  shell::ParseBarCellKey(key.c_str(), layout, &x, &y);
  shell::BarCellDefinition cell;
  if (shell::ParseBarCellValue(value.c_str(), &cell)) {
    if (cell.width <= 0 || cell.height <= 0) std::abort();
    if (std::strlen(cell.name) > 31) std::abort();
    if (cell.type == shell::kCellStateButton && (cell.states < 1 || cell.states > 4))
      std::abort();
  } else if (cell.type != 0) {
    std::abort();
  }
  return 0;
}
