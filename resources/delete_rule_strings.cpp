#include "resources/program_resources.h"

namespace resources {

namespace {

// The questions the delete rules ask before a model object goes.
const win::StringResource kDeleteRuleStrings[] = {
    {63759, "Arrow has decompositions. Proceed?"},
    {63760, "Box has a decomposition diagram. Proceed?"},
    {63761, "Deleting the port will break the text link. Proceed?"},
    {63762, "That will delete ICOMs on other Decompositions. Proceed?"},
};

}  // namespace

const win::ResourceTable& DeleteRuleResources() {
  static const win::ResourceTable table{kDeleteRuleStrings,
                                        sizeof kDeleteRuleStrings / sizeof kDeleteRuleStrings[0],
                                        nullptr, 0};
  return table;
}

}  // namespace resources
