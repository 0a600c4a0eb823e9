#include "resources/program_resources.h"

namespace resources {

namespace {

// The object store's texts, by string id.
const win::StringResource kStoreStrings[] = {
    // 15, 27, 28 and 29 (the node type names) are in the shell's table,
    // which shows them on the status line.
    {247, "No more handles left (Out of Memory)"},
    {1025, "Memory Critical! Save your work and proceed at your own risk."},
};

}  // namespace

const win::ResourceTable& StoreResources() {
  static const win::ResourceTable table{kStoreStrings, sizeof kStoreStrings / sizeof kStoreStrings[0],
                                        nullptr, 0};
  return table;
}

}  // namespace resources
