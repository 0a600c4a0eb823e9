#include "resources/program_resources.h"

namespace resources {

namespace {

// The status line while every decomposition is brought in step.
const win::StringResource kSyncStrings[] = {
    {63775, "Checking Page %d"},
};

}  // namespace

const win::ResourceTable& SyncResources() {
  static const win::ResourceTable table{kSyncStrings, sizeof kSyncStrings / sizeof kSyncStrings[0], nullptr, 0};
  return table;
}

}  // namespace resources
