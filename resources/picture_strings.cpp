#include "resources/program_resources.h"

namespace resources {

namespace {

// The texts of pictures and of the font table, by string id.
const win::StringResource kPictureStrings[] = {
    {4377, "Remapping Fonts..."},
};

}  // namespace

const win::ResourceTable& PictureResources() {
  static const win::ResourceTable table{kPictureStrings,
                                        sizeof kPictureStrings / sizeof kPictureStrings[0],
                                        nullptr, 0};
  return table;
}

}  // namespace resources
