// The texts of the start-up, the frame window and the shell's commands.
#include "resources/program_resources.h"

namespace resources {

namespace {

const win::StringResource kStartupStrings[] = {
    {149, "There is insufficient memory to run Quorvel!"},
    {168, "Cannot create page. Maximum number of objects already created."},
    {302, "Quorvel Diagram"},
    {303, "TellwynQuorvel3.5"},
    {304, ".QVD"},
    {305, ".QVP"},
};

}  // namespace

const win::ResourceTable& StartupResources() {
  static const win::ResourceTable table{kStartupStrings,
                                        sizeof kStartupStrings / sizeof kStartupStrings[0],
                                        nullptr, 0};
  return table;
}

}  // namespace resources
