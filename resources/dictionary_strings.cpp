// The texts of the data dictionary's records, back-references, record
// commits, the links of documents and the reference list.
#include "resources/program_resources.h"

namespace resources {

namespace {

// The ids ascend but have gaps, so a row's position says nothing about its id: 64514 is followed
// by 64516. In 64785 both values are %ld and must be passed as long, the diagram's number first
// and the dictionary's second. The angle brackets around %s are part of the displayed text.
const win::StringResource kDictionaryStrings[] = {
    {63006, "Memory failure"},
    {64031, "structure"},
    {64281, "undefined"},
    {64285, "Error: failure to write data to database."},
    {64286, "Error: failure to update obj backref in DD"},
    {64287, "Parent record is locked."},
    {64288, "Can't read parent record."},
    {64513, "Some Records are in use, can't update."},
    {64514, "Can't update parent record, it is locked"},
    {64516, "integer"},
    {64517, "real"},
    {64518, "string"},
    {64519, "undeclared"},
    {64521, "Error: Maximum number of backrefs exceeded."},
    {64531, "Can't convert locked record."},
    {64532, "Error reading record."},
    {64533, "DDdel_rec: failure to delete struct ref"},
    {64549, "Description"},
    {64782, "Dictionary <%s> contains no information about current document"},
    {64783, "Dictionary <%s> and current document differ on assigned document number"},
    {64785, "Reconcile Needed. Diag = %ld DD = %ld. Proceed?"},
    {64786, "Dictionary <%s> could not be found"},
    {64787, "Reference list empty. Use browse command first."},
    {64788, "End of reference list."},
    {64789, "Beginning of reference list."},
};

}  // namespace

// Built once, on the first call; the arrays it points to have static storage and so outlive any
// caller's use during the run.
const win::ResourceTable& DictionaryResources() {
  // The null pointer and zero count say that this table brings strings only and no dialog
  // templates.
  static const win::ResourceTable table{kDictionaryStrings,
                                        sizeof kDictionaryStrings / sizeof kDictionaryStrings[0],
                                        nullptr, 0};
  return table;
}

}  // namespace resources
