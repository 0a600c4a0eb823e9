// The Select Dictionary dialog (471) and the texts of opening, attaching
// and closing a dictionary.
#include "resources/program_resources.h"

namespace resources {

namespace {

// New (101), Select (102) and Cancel (103); New is the default button.
const char kSelectDictionaryTemplate[] =
    "DIALOG 471 30, 30, 180, 56\n"
    "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
    "CAPTION \"Select Dictionary\"\n"
    "FONT 8, \"Helv\"\n"
    "BEGIN\n"
    "  LTEXT \"Create a new dictionary or select an existing one.\", -1, 8, 8, 164, 9\n"
    "  DEFPUSHBUTTON \"&New...\", 101, 8, 32, 50, 14, WS_GROUP | WS_TABSTOP\n"
    "  PUSHBUTTON \"&Select...\", 102, 65, 32, 50, 14, WS_TABSTOP\n"
    "  PUSHBUTTON \"Cancel\", 103, 122, 32, 50, 14, WS_TABSTOP\n"
    "END\n";

// The stored length is one less than sizeof because sizeof also counts the literal's closing NUL.
// This works only while the template is a char array; declared as a const char* it would give the
// size of a pointer.
const win::DataResource kDictionaryOpenData[] = {
    {win::RT_DIALOG, win::MAKEINTRESOURCE(471), kSelectDictionaryTemplate,
     sizeof kSelectDictionaryTemplate - 1},
};

// Placeholders are filled by position, so the argument order belongs to the text: 64542 takes the
// document and then the dictionary, and 64543 takes the document, the dictionary and a third name.
// A %s needs a string and %d an int.
const win::StringResource kDictionaryOpenStrings[] = {
    {64536, "Can't open dictionary %s, please locate..."},
    {64537, "Document%d"},
    {64538, "Enter new document name:"},
    {64539, "Diagram [%s] already exists in Data Dictionary [%s]"},
    {64540, "Data Dictionary is full of Documents"},
    {64541, "Data dictionary  %s could not be opened"},
    {64542, "Document %s could not be found in data dictionary %s"},
    {64543, "Document %s in dictionary %s does not match ID of document in %s"},
    {64769, "If you have altered the Data Dictionary, there may be consistency problems!"},
    {64771, "Error: failure to write doc info to data dictionary"},
    {64774, "Enter New Dictionary Name:"},
};

}  // namespace

// The table is built on the first call, and later calls return a reference to that same object.
const win::ResourceTable& DictionaryOpenResources() {
  // Dividing by the size of one row gives the row counts, here 11 strings and 1 template, so
  // adding a row needs no change here.
  static const win::ResourceTable table{kDictionaryOpenStrings,
                                        sizeof kDictionaryOpenStrings / sizeof kDictionaryOpenStrings[0],
                                        kDictionaryOpenData,
                                        sizeof kDictionaryOpenData / sizeof kDictionaryOpenData[0]};
  return table;
}

}  // namespace resources
