#include "resources/program_resources.h"

namespace resources {

namespace {

// The texts of the method command dispatcher's own prompts and errors.
const win::StringResource kMethodCommandStrings[] = {
    {64004, "Maximum number of boxes exceeded."},
    {64279, "Enter Next Box Number:"},
};

}  // namespace

const win::ResourceTable& MethodCommandResources() {
  static const win::ResourceTable table{kMethodCommandStrings,
                                        sizeof kMethodCommandStrings / sizeof kMethodCommandStrings[0],
                                        nullptr, 0};
  return table;
}

}  // namespace resources
