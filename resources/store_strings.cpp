#include "resources/program_resources.h"

namespace resources {

const win::ResourceTable& StoreResources() {
  static const win::ResourceTable table{nullptr, 0, nullptr, 0};
  return table;
}

}  // namespace resources
