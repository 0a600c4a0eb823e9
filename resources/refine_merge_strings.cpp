/*
 * Supplies the messages shown when Refine is refused or fails, as a table with strings only. The
 * getter builds the table on its first call and returns the same one afterwards, for
 * InstallProgramResources to register.
 */
#include "resources/program_resources.h"

namespace resources {

namespace {

// Refusals and failures of Refine.
const win::StringResource kRefineMergeStrings[] = {
    {91, "Node is not a coarse node."},
    {92, "Node does not own the refinement."},
    {93, "Refine a neighbor or containing node first."},
    {94, "Refine a contained subpage first."},
    {95, "Detach attached pages first."},
    {96, "Morphism failed to remove coarse arrows."},
    {97, "Morphism failed to move nodes and arrows."},
    {98, "Morphism failed to make cross-arrows visible."},
    {99, "Unable to remove coarse arrows."},
    {157, "Text child too large to refine."},
};

}  // namespace

const win::ResourceTable& RefineMergeResources() {
  // The null pointer and zero count say that this area has no data resources.
  static const win::ResourceTable table{kRefineMergeStrings,
                                        sizeof kRefineMergeStrings / sizeof kRefineMergeStrings[0], nullptr, 0};
  return table;
}

}  // namespace resources
