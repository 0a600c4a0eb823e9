// The messages of the version checks and of the conversion of older models.
#include "resources/program_resources.h"

namespace resources {

namespace {

// 64276 needs a string argument and 64277 an integer. A reworded text must keep its placeholder
// and the type, since the formatting call has to match it.
const win::StringResource kModelVersionStrings[] = {
    {62489, "Diagram attributes will not be used.  They were created with a newer version of Quorvel."},
    {62491, "Diagram cannot be read by this version of Quorvel."},
    {62492, "Master Page cannot be read by this version of Quorvel."},
    {64274, "Diagram is too old for conversion."},
    {64275, "Diagram created with later version of Quorvel."},
    {64276, "Converting Diagram from Version %s..."},
    {64277, "Converting Page %d"},
};

}  // namespace

// Returns one shared table, built on the first call.
const win::ResourceTable& ModelVersionResources() {
  // The row count follows the array; the data part is empty.
  static const win::ResourceTable table{kModelVersionStrings,
                                        sizeof kModelVersionStrings / sizeof kModelVersionStrings[0],
                                        nullptr, 0};
  return table;
}

}  // namespace resources
