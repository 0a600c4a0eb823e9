/*
 * Supplies the messages and questions about selecting, creating and deleting objects as one table
 * of strings, built when it is first asked for and then shared by its callers.
 */
#include "resources/program_resources.h"

namespace resources {

namespace {

// The texts of selection, picking, object creation and deletion, by string
// id.
const win::StringResource kSelectStrings[] = {
    {104, "Cannot update object history."},
    {105, "Cannot allocate node."},
    {106, "Cannot allocate node head."},
    {107, "Cannot allocate page."},
    {108, "Cannot allocate page stubs."},
    {109, "Cannot create page head."},
    {111, "Cannot remove the node."},
    {115, "Cannot remove region."},
    {170, "Cannot duplicate group."},
    {171, "Delete the Node?"},
    {173, "Delete the Region?"},
    {178, "Select an Object; use spacebar to temporarily hide objects."},
    {188, "Select Node, Region, or Arrow to contain the new Region."},
    {229, "Delete Page"},
    {230, "Are you sure you want to delete this page?"},
};

}  // namespace

const win::ResourceTable& SelectResources() {
  // The null pointer and the 0 say that there are no data resources here. The string count comes
  // from the array's size, so a line added to kSelectStrings is counted without a change here.
  static const win::ResourceTable table{kSelectStrings,
                                        sizeof kSelectStrings / sizeof kSelectStrings[0], nullptr, 0};
  return table;
}

}  // namespace resources
