// The texts of the diagram form's fields: the page status names and the
// context field's words for the top page and a page of no parent.
#include "resources/program_resources.h"

namespace resources {

namespace {

const win::StringResource kFrameStrings[] = {
    {62239, "Working"}, {62240, "Draft"}, {62241, "Recommended"}, {62242, "Publication"},
    {64016, "Top"},     {64291, "None"},
};

}  // namespace

const win::ResourceTable& FrameResources() {
  static const win::ResourceTable table{kFrameStrings, sizeof kFrameStrings / sizeof kFrameStrings[0], nullptr, 0};
  return table;
}

}  // namespace resources
