#include "resources/program_resources.h"

namespace resources {

namespace {

// The node tree's title words and its warning when the model is too large
// for one page; the page-type word "NodeTree" lives with the other page
// labels.
const win::StringResource kNodeTreeStrings[] = {
    {64036, "Node Tree for"},
    {64038, "The node tree is larger than the largest page: %ld lines were left out."},
};

}  // namespace

const win::ResourceTable& NodeTreeResources() {
  static const win::ResourceTable table{kNodeTreeStrings, sizeof kNodeTreeStrings / sizeof kNodeTreeStrings[0],
                                        nullptr, 0};
  return table;
}

}  // namespace resources
