// The texts of Create Parent and Raise Label.
#include "resources/program_resources.h"

namespace resources {

namespace {

const win::StringResource kHierarchyStrings[] = {
    {59187, "Creating a parent may imply loss of bridge\n data and prevent translation!\n Continue?"},
    {63784, "That page is not an ancestor."},
};

}  // namespace

const win::ResourceTable& HierarchyResources() {
  static const win::ResourceTable table{kHierarchyStrings, sizeof kHierarchyStrings / sizeof kHierarchyStrings[0],
                                        nullptr, 0};
  return table;
}

}  // namespace resources
