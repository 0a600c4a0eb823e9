// The texts of the method options: the section "IDEF Options" and its keys,
// the keys of the master templates in "Startup", and the messages of the
// option and document-settings code.
#include "resources/program_resources.h"

namespace resources {

namespace {

// Ids such as 61703, 61704, 61730 and 61734 are left out, so a text must be found by its id and
// not by its place in the array. 61697 is also the base of the frame text variables' ids, which
// start at 61697 + 256 = 61953; new keys after 61735 have to stay below that. Changing a key's
// text cuts it off from values already saved under the old one.
const win::StringResource kMethodOptionStrings[] = {
    {61697, "IDEF Options"},
    {61698, "BoxNumbering"},
    {61699, "Sortpage"},
    {61700, "MaxNumber"},
    {61701, "LabelXfer"},
    {61702, "UserSelectPnt"},
    {61705, "MaintainTxtLinks"},
    {61706, "UseBoxText"},
    {61707, "ArrowGrammar"},
    {61708, "LockFlag"},
    {61709, "RouteConns"},
    {61710, "Method"},
    {61711, "Simulation"},
    {61712, "GraphicPositionExt"},
    {61713, "GenerateDropTables"},
    {61714, "GeneratePrimaryKeys"},
    {61715, "GenerateForeignKeys"},
    {61716, "GenerateMetaRels"},
    {61717, "MigrateForeignKeys"},
    {61718, "FldDelimiter"},
    {61719, "RecDelimiter"},
    {61720, "FldSingleSpace"},
    {61721, "RecDoubleSpace"},
    {61722, "DicExpTypes"},
    {61723, "DicExpRecords"},
    {61724, "DicExpContent"},
    {61725, "DicExpFormat"},
    {61726, "DicExpQuotedFld"},
    {61727, "DicExpUseBrackets"},
    {61728, "TreeForm"},
    {61729, "Drawboxes"},
    {61731, "UseCTxtAttr"},
    {61732, "Dre"},
    {61733, "MatrixIcomRow"},
    {61735, "SpreadSheet"},
    {62243, "Startup"},
    {62244, "LastTemplateSelection"},
    {62245, "master"},
    {62246, "master1"},
    {62247, "master2"},
    {62248, "master3"},
    {62493, "Unable to save the diagram's attributes.  Save the diagram to write them to a file."},
    {62510, "Master page not found."},
};

}  // namespace

// Later calls return the table built by the first one.
const win::ResourceTable& MethodOptionResources() {
  // There are no data resources here, hence the null pointer with a count of 0.
  static const win::ResourceTable table{kMethodOptionStrings,
                                        sizeof kMethodOptionStrings / sizeof kMethodOptionStrings[0],
                                        nullptr, 0};
  return table;
}

}  // namespace resources
