#include "resources/program_resources.h"

namespace resources {

namespace {

// The status-line prompts of Branch, Join and Link Arrows while the user picks.
const win::StringResource kBranchStrings[] = {
    {63764, "Select the IDEF Box or label for branch."},
    {63765, "Select the IDEF Box or label for join."},
    {63766, "Select Arrow to Connect To."},
};

}  // namespace

const win::ResourceTable& BranchResources() {
  static const win::ResourceTable table{kBranchStrings, sizeof kBranchStrings / sizeof kBranchStrings[0], nullptr,
                                        0};
  return table;
}

}  // namespace resources
