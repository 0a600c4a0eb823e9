// The texts of the cost files: the ABC header titles, the spreadsheet cell
// texts of the two forms and the status texts of export and import.
#include "resources/program_resources.h"

namespace resources {

namespace {

const win::StringResource kCostFileStrings[] = {
    {60758, "{CELL-ENTER \""},
    {60759, "{CELL-ENTER \"="},
    {60760, "{CELL-ENTER \"=("},
    {60761, "{R}{CELL-ENTER \"="},
    {60762, "{R}{CELL-ENTER \"=("},
    {60763, "{R}{CELL-ENTER \"%d\"}"},
    {60764, "{R}{CELL-ENTER \"%s\"}"},
    {60765, "\t=("},
    {60766, "\t%d"},
    {60767, "\t%s"},
    {62733, "Node"},
    {62734, "Title"},
    {62735, "Total Cost"},
    {62736, "Duration"},
    {62737, "Frequency"},
    {62738, "Exporting Cost Data for Page %s"},
    {62739, "Importing Cost Data..."},
    {62740, "Computing Cost Roll-Ups..."},
    {62743, "Value Added"},
    {62744, "Non Value Added"},
};

}  // namespace

const win::ResourceTable& CostFileResources() {
  static const win::ResourceTable table{kCostFileStrings, sizeof kCostFileStrings / sizeof kCostFileStrings[0],
                                        nullptr, 0};
  return table;
}

}  // namespace resources
