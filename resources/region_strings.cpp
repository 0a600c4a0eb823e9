#include "resources/program_resources.h"

namespace resources {

namespace {

// Refusals of Make Region.
const win::StringResource kRegionStrings[] = {
    {42, "Node cannot be made a Region of an Arrow; it has Arrows."},
    {78, "Node is already a coarse node."},
    {135, "Cannot allocate regions."},
    {773, "Port Node cannot be made into a Region."},
};

}  // namespace

const win::ResourceTable& RegionResources() {
  static const win::ResourceTable table{kRegionStrings, sizeof kRegionStrings / sizeof kRegionStrings[0], nullptr,
                                        0};
  return table;
}

}  // namespace resources
