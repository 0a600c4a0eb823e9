#include "shell/string_loader.h"

#include "platform/kernel/kernel.h"
#include "resources/program_resources.h"

namespace shell {

namespace {
// The loader's buffer size: longer strings are cut to 127 characters.
constexpr int kResStringBufferSize = 128;
}  // namespace

std::string LoadResString(uint16_t id) {
  char buffer[kResStringBufferSize] = {};
  int n = win::LoadString(resources::InstallProgramResources(), id, buffer,
                          kResStringBufferSize);
  if (n <= 0) return std::string();
  return std::string(buffer, static_cast<size_t>(n));
}

}  // namespace shell
