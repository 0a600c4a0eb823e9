#include "resources/program_resources.h"

namespace resources {

const win::ResourceTable& ShellResources() {
  static const win::ResourceTable table{nullptr, 0, nullptr, 0};
  return table;
}

}  // namespace resources
