#include "resources/program_resources.h"

namespace resources {

namespace {

// The Attach Label command's prompt and refusals, and the settings key that
// keeps entity boxes at their size.
const win::StringResource kLabelStrings[] = {
    {61730, "IniNoAutoEntitySize"},
    {63767, "Select the Arrow for attach."},
    {63768, "Can not attach to the arrow segment."},
    {63769, "Cannot find valid arrow segment to attach to."},
    {63770, "Arrow segment already has an attached label."},
};

}  // namespace

const win::ResourceTable& LabelResources() {
  static const win::ResourceTable table{kLabelStrings, sizeof kLabelStrings / sizeof kLabelStrings[0],
                                        nullptr, 0};
  return table;
}

}  // namespace resources
