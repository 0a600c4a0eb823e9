#include "resources/program_resources.h"

namespace resources {

namespace {

// What the connection of an arrow to the ports of its boxes tells the user.
const win::StringResource kPortsStrings[] = {
    {63763, "Invalid IDEF arrow."},
};

}  // namespace

const win::ResourceTable& PortsResources() {
  static const win::ResourceTable table{kPortsStrings, sizeof kPortsStrings / sizeof kPortsStrings[0], nullptr,
                                        0};
  return table;
}

}  // namespace resources
