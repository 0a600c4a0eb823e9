#include "resources/program_resources.h"

namespace resources {

namespace {

// The names of the built-in text variables, tried in this order; the
// position modulo 9 gives the variable.
const win::StringResource kTextVariableStrings[] = {
    {2000, "Page Number"}, {2001, "Page Name"}, {2002, "Date"}, {2003, "Time"}, {2004, "ModDate"},
    {2005, "ModTime"},     {2006, "CrDate"},    {2007, "CrTime"}, {2008, "FileName"}, {2009, "P"},
    {2010, "N"},           {2011, "D"},         {2012, "T"},
};

}  // namespace

const win::ResourceTable& TextVariableResources() {
  static const win::ResourceTable table{kTextVariableStrings,
                                        sizeof kTextVariableStrings / sizeof kTextVariableStrings[0], nullptr, 0};
  return table;
}

}  // namespace resources
