#include "resources/program_resources.h"

namespace resources {

namespace {

// The texts the method menus take as their items' state changes.
const win::StringResource kMethodMenuStrings[] = {
    {62467, "Attach &Label\x08Sh F3"},
    {62468, "Detach &Label\x08Sh F3"},
    {62475, "&Edit Record..."},
    {62476, "&Create Record..."},
    {62477, "&Browse"},
};

}  // namespace

const win::ResourceTable& MethodMenuResources() {
  static const win::ResourceTable table{kMethodMenuStrings,
                                        sizeof kMethodMenuStrings / sizeof kMethodMenuStrings[0], nullptr,
                                        0};
  return table;
}

}  // namespace resources
