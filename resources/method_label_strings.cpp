#include "resources/program_resources.h"

namespace resources {

namespace {

// The page-type words a node label can be, and the method's fixed texts
// for arrows and master pages.
const win::StringResource kMethodLabelStrings[] = {
    {61971, "work"},      {64008, "(Not Named)"}, {64010, "FEO"},       {64011, "Text"},
    {64012, "Master"},    {64013, "IDEF1"},       {64014, "IDEF1X"},    {64015, "E-R"},
    {64033, "CPNSyntax"}, {64034, "NodeTree"},    {64037, "ZRA Syntax"}, {64046, "Palette"},
};

}  // namespace

const win::ResourceTable& MethodLabelResources() {
  static const win::ResourceTable table{kMethodLabelStrings,
                                        sizeof kMethodLabelStrings / sizeof kMethodLabelStrings[0],
                                        nullptr, 0};
  return table;
}

}  // namespace resources
