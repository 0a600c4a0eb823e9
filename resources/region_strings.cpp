/*
 * Holds the prompts and failure texts for making regions, decomposing and attaching pages, looked
 * up by string id. The single getter wraps them in a table that InstallProgramResources registers
 * with the others.
 */
#include "resources/program_resources.h"

namespace resources {

namespace {

// Refusals of Make Region; Decompose and Attach's name, prompts and
// failures.
const win::StringResource kRegionStrings[] = {
    {33, "subpage"},
    {42, "Node cannot be made a Region of an Arrow; it has Arrows."},
    {78, "Node is already a coarse node."},
    {81, "Group contains subpage node."},
    {83, "Morphism failed classifying arrows."},
    {84, "Morphism failed creating subpage."},
    {86, "Morphism failed making coarse arrows"},
    {87, "Morphism failed excising detail."},
    {88, "Morphism failed making port nodes."},
    {89, "Morphism failed making port arrows."},
    {135, "Cannot allocate regions."},
    {160, "Showing Port which requires an arrow to this attachment..."},
    {161, "Select object Port Node will represent."},
    {162, "Node already has an attachment."},
    {190, "Click on page to be attached."},
    {773, "Port Node cannot be made into a Region."},
    {2016, "Cannot Coarsen and Move To with arrow between reference node and node being moved."},
};

}  // namespace

// The table is created once, on the first call, and each later call returns a reference to that
// same object.
const win::ResourceTable& RegionResources() {
  // The string count follows the array, 17 at present; the data part is empty.
  static const win::ResourceTable table{kRegionStrings, sizeof kRegionStrings / sizeof kRegionStrings[0], nullptr,
                                        0};
  return table;
}

}  // namespace resources
