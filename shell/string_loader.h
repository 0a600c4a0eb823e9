// The program's one string loader.
#pragma once

#include <cstdint>
#include <string>

namespace shell {

// The text of the program's string resource `id`, at most 127 characters;
// empty when there is no such string. Each call returns its own string, so
// two loads in one expression never overwrite each other.
std::string LoadResString(uint16_t id);

}  // namespace shell
