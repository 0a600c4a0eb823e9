#include "resources/program_resources.h"

namespace resources {

namespace {

// The texts of the Align commands and of attribute application, by string
// id.
const win::StringResource kAlignStrings[] = {
    {184, "Select Node or Region as second reference for alignment."},
    {185, "Select Node or Region as first reference for alignment."},
};

}  // namespace

const win::ResourceTable& AlignResources() {
  static const win::ResourceTable table{kAlignStrings,
                                        sizeof kAlignStrings / sizeof kAlignStrings[0], nullptr, 0};
  return table;
}

}  // namespace resources
