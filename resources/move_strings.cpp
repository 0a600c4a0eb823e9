#include "resources/program_resources.h"

namespace resources {

namespace {

// The texts of moving, duplicating and transferring objects, by string id.
const win::StringResource kMoveStrings[] = {
    {126, "Cannot move nodes."},
    {129, "Cannot move a port node."},
    {130, "Cannot make a page contain its own refinement."},
    {133, "Cannot move nodes."},
    {134, "Cannot move arrows."},
    {196, "Click on page to receive object."},
};

}  // namespace

const win::ResourceTable& MoveResources() {
  static const win::ResourceTable table{kMoveStrings, sizeof kMoveStrings / sizeof kMoveStrings[0],
                                        nullptr, 0};
  return table;
}

}  // namespace resources
