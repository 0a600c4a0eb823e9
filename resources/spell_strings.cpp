#include "resources/program_resources.h"

namespace resources {

namespace {

// The spell check's failure and its all-correct report.
const win::StringResource kSpellStrings[] = {
    {64289, "Can't initialize spelling DLL"},
    {64290, "All selections were spelled correctly"},
};

}  // namespace

const win::ResourceTable& SpellResources() {
  static const win::ResourceTable table{kSpellStrings, sizeof kSpellStrings / sizeof kSpellStrings[0], nullptr, 0};
  return table;
}

}  // namespace resources
