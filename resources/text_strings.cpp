#include "resources/program_resources.h"

namespace resources {

namespace {

// The texts of text blocks, text children and the text split, by string id.
const win::StringResource kTextStrings[] = {
    {152, "Too Many Text Blocks (200 maximum)."},
    {153, "Text Block greater than 30,000 characters."},
    {154, "Unable to find referenced text."},
    {155, "Unable to find block number."},
    {156, "Destination is child of selected text."},
    {183, "Select Node or Region to receive selected text."},
    {204, "Unmatched open bracket. Try running importing text by block count."},
    {1058, "Cannot attach text to a text child."},
};

}  // namespace

const win::ResourceTable& TextResources() {
  static const win::ResourceTable table{kTextStrings, sizeof kTextStrings / sizeof kTextStrings[0],
                                        nullptr, 0};
  return table;
}

}  // namespace resources
