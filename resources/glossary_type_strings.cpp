#include "resources/program_resources.h"

namespace resources {

namespace {

// The names of the glossary entry types, in type-code order (63777 + code):
// the glossary files, browser and define dialogs show and read them.
const win::StringResource kGlossaryTypeStrings[] = {
    {63777, "Activity"},  {63778, "Icom"},      {63779, "Entity"},
    {63780, "Attribute"}, {63781, "Role Name"}, {63782, "Relationship"},
};

}  // namespace

const win::ResourceTable& GlossaryTypeResources() {
  static const win::ResourceTable table{kGlossaryTypeStrings,
                                        sizeof kGlossaryTypeStrings / sizeof kGlossaryTypeStrings[0], nullptr, 0};
  return table;
}

}  // namespace resources
