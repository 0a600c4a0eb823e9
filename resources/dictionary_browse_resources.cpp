// The dialogs of browsing and maintaining a dictionary (412 the reference
// information, 413 Browse, 450 the document list, 451 Maintenance, 452
// Detach document), the Entry Exists question of the DDX import (429), and
// the texts of both.
#include "resources/program_resources.h"

namespace resources {

namespace {

// The captions that stay fixed share id -1, while the empty texts have their own ids so that code
// can fill them. SS_NOPREFIX on 10, 7 and 8 shows an ampersand in a document, type or record name
// as it is, instead of underlining the next letter.
const char kReferenceInformationTemplate[] =
    "DIALOG 412 30, 30, 200, 118\n"
    "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
    "CAPTION \"Change Record?\"\n"
    "FONT 8, \"Helv\"\n"
    "BEGIN\n"
    "  RTEXT \"Document:\", -1, 4, 6, 90, 9\n"
    "  LTEXT \"\", 10, 98, 6, 98, 9, SS_NOPREFIX\n"
    "  RTEXT \"Record Type:\", -1, 4, 18, 90, 9\n"
    "  LTEXT \"\", 7, 98, 18, 98, 9, SS_NOPREFIX\n"
    "  RTEXT \"Record Name:\", 6, 4, 30, 90, 9\n"
    "  LTEXT \"\", 8, 98, 30, 98, 9, SS_NOPREFIX\n"
    "  RTEXT \"References in this document:\", -1, 4, 46, 120, 9\n"
    "  LTEXT \"\", 15, 128, 46, 60, 9\n"
    "  RTEXT \"References in other documents:\", -1, 4, 58, 120, 9\n"
    "  LTEXT \"\", 12, 128, 58, 60, 9\n"
    "  RTEXT \"Structure references:\", -1, 4, 70, 120, 9\n"
    "  LTEXT \"\", 16, 128, 70, 60, 9\n"
    "  DEFPUSHBUTTON \"OK\", IDOK, 44, 96, 50, 14, WS_GROUP | WS_TABSTOP\n"
    "  PUSHBUTTON \"Cancel\", IDCANCEL, 106, 96, 50, 14, WS_TABSTOP\n"
    "END\n";

// LBS_NOTIFY makes both lists report selection changes and double clicks to the dialog. Neither
// has LBS_SORT, so items keep the order in which they are added. There is no Cancel button, but
// Escape still sends IDCANCEL, so the dialog procedure can receive an id that no control here has.
const char kBrowseTemplate[] =
    "DIALOG 413 20, 20, 276, 150\n"
    "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
    "CAPTION \"Data Dictionary Browse\"\n"
    "FONT 8, \"Helv\"\n"
    "BEGIN\n"
    "  LTEXT \"\", 15, 6, 4, 264, 9, SS_NOPREFIX\n"
    "  LTEXT \"Record &Types\", -1, 6, 16, 100, 9\n"
    "  LISTBOX 5, 6, 26, 100, 96, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP\n"
    "  LTEXT \"&Records\", -1, 112, 16, 100, 9\n"
    "  LISTBOX 9, 112, 26, 100, 96, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP\n"
    "  DEFPUSHBUTTON \"OK\", IDOK, 220, 26, 50, 14, WS_GROUP | WS_TABSTOP\n"
    "  PUSHBUTTON \"Ref &Info\", 11, 220, 46, 50, 14, WS_TABSTOP\n"
    "  PUSHBUTTON \"Ref &List\", 12, 220, 64, 50, 14, WS_TABSTOP\n"
    "  PUSHBUTTON \"&Edit\", 13, 220, 82, 50, 14, WS_TABSTOP\n"
    "  PUSHBUTTON \"&Delete Rec\", 14, 220, 100, 50, 14, WS_TABSTOP\n"
    "END\n";

// The template has no CAPTION, so the title stays empty until code sets it. Cancel has id 3, not
// IDCANCEL: a click sends 3 and Escape sends 2, and a handler that means to treat them alike has
// to know both.
const char kDocumentListTemplate[] =
    "DIALOG 450 30, 30, 190, 110\n"
    "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
    "FONT 8, \"Helv\"\n"
    "BEGIN\n"
    "  LTEXT \"Select documents and click detach.\", -1, 6, 4, 178, 9\n"
    "  LISTBOX 4, 6, 16, 120, 88, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP\n"
    "  PUSHBUTTON \"&Detach\", 5, 134, 16, 50, 14, WS_GROUP | WS_TABSTOP\n"
    "  DEFPUSHBUTTON \"OK\", IDOK, 134, 70, 50, 14, WS_TABSTOP\n"
    "  PUSHBUTTON \"Cancel\", 3, 134, 88, 50, 14, WS_TABSTOP\n"
    "END\n";

// These are plain RADIOBUTTONs, which do not check themselves; code has to move the mark. Ids 5 to
// 8 are consecutive, as CheckRadioButton needs. WS_GROUP on the first button and on OK bounds the
// group for the arrow keys. The first button's statement spans two literals, and the first of them
// has no newline because the statement must stay on one line.
const char kMaintenanceTemplate[] =
    "DIALOG 451 30, 30, 210, 92\n"
    "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
    "CAPTION \"Dictionary Maintenance\"\n"
    "FONT 8, \"Helv\"\n"
    "BEGIN\n"
    "  RADIOBUTTON \"Detach dictionary from current document\", 5, 8, 6, 196, 11, WS_GROUP | "
    "WS_TABSTOP\n"
    "  RADIOBUTTON \"Detach documents from current dictionary\", 6, 8, 20, 196, 11\n"
    "  RADIOBUTTON \"Check internal consistency of current dictionary\", 7, 8, 34, 196, 11\n"
    "  RADIOBUTTON \"Cleanup dictionary records\", 8, 8, 48, 196, 11\n"
    "  DEFPUSHBUTTON \"OK\", IDOK, 46, 70, 50, 14, WS_GROUP | WS_TABSTOP\n"
    "  PUSHBUTTON \"Cancel\", IDCANCEL, 112, 70, 50, 14, WS_TABSTOP\n"
    "END\n";

// The ids are not the usual ones: Cancel is the default button with id 1, the value of IDOK, and
// OK is 3. Pressing Enter at once therefore answers Cancel and not the detach. Escape sends 2,
// which belongs to neither button. Code that reads 1 as consent would turn the question round.
const char kDetachDocumentTemplate[] =
    "DIALOG 452 30, 30, 200, 64\n"
    "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
    "CAPTION \"Detach document\"\n"
    "FONT 8, \"Helv\"\n"
    "BEGIN\n"
    "  LTEXT \"Detach the current document from the dictionary\", -1, 6, 6, 188, 9\n"
    "  LTEXT \"\", 6, 6, 18, 188, 9, SS_NOPREFIX\n"
    "  PUSHBUTTON \"OK\", 3, 40, 42, 50, 14, WS_GROUP | WS_TABSTOP\n"
    "  DEFPUSHBUTTON \"Cancel\", 1, 110, 42, 50, 14, WS_TABSTOP\n"
    "END\n";

// The answers are 1 Skip, 2 Skip All, 3 Replace, 4 Replace All and 6 Cancel; 5 is the question
// text, so the ids have a gap. Enter sends 1, the default button, and Escape sends 2, the same id
// as Skip All. The text is 18 units high, twice a one-line label, which leaves room for a question
// with long names to wrap.
const char kEntryExistsTemplate[] =
    "DIALOG 429 30, 30, 260, 56\n"
    "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
    "CAPTION \"Entry Exists\"\n"
    "FONT 8, \"Helv\"\n"
    "BEGIN\n"
    "  LTEXT \"\", 5, 6, 8, 248, 18, SS_NOPREFIX\n"
    "  DEFPUSHBUTTON \"&Skip\", 1, 6, 34, 46, 14, WS_GROUP | WS_TABSTOP\n"
    "  PUSHBUTTON \"S&kip All\", 2, 57, 34, 46, 14, WS_TABSTOP\n"
    "  PUSHBUTTON \"&Replace\", 3, 108, 34, 46, 14, WS_TABSTOP\n"
    "  PUSHBUTTON \"Replace &All\", 4, 159, 34, 46, 14, WS_TABSTOP\n"
    "  PUSHBUTTON \"Cancel\", 6, 210, 34, 44, 14, WS_TABSTOP\n"
    "END\n";

// A new dialog needs both a template above and a row here; a template without a row never reaches
// the table.
const win::DataResource kDictionaryBrowseData[] = {
    {win::RT_DIALOG, win::MAKEINTRESOURCE(412), kReferenceInformationTemplate,
     sizeof kReferenceInformationTemplate - 1},
    {win::RT_DIALOG, win::MAKEINTRESOURCE(413), kBrowseTemplate, sizeof kBrowseTemplate - 1},
    {win::RT_DIALOG, win::MAKEINTRESOURCE(429), kEntryExistsTemplate, sizeof kEntryExistsTemplate - 1},
    {win::RT_DIALOG, win::MAKEINTRESOURCE(450), kDocumentListTemplate,
     sizeof kDocumentListTemplate - 1},
    {win::RT_DIALOG, win::MAKEINTRESOURCE(451), kMaintenanceTemplate, sizeof kMaintenanceTemplate - 1},
    {win::RT_DIALOG, win::MAKEINTRESOURCE(452), kDetachDocumentTemplate,
     sizeof kDetachDocumentTemplate - 1},
};

// The printf-style texts fix the type and order of their arguments. 64546 takes the record name
// first and then the type, while 64547 takes the type first and then the record, so the two cannot
// share one argument list.
const win::StringResource kDictionaryBrowseStrings[] = {
    {63271, "Syntax error at line %d"},
    {63525, "Illegal first field at line %d"},
    {63526, "Illegal number of fields at line %d"},
    {63527, "Field count mismatch at line %d"},
    {64522, "%d Records of this Type."},
    {64523, "Number of Records:"},
    {64525, "Dictionary: %s"},
    {64526, "Reference Information"},
    {64527, "Delete Record?"},
    {64528, "Delete the Record Type?"},
    {64545, "Record Type (%s) Already Exists"},
    {64546, "Record (%s) of Type (%s) Already Exists"},
    {64547, "Type (%s) Doesn't Exist for Record (%s). Continue?"},
    {64548, "Importing Data..."},
    {64772, "Dictionary is inconsistent"},
    {64773, "Dictionary is consistent"},
    {64790, "Data Dictionary is not open."},
};

}  // namespace

const win::ResourceTable& DictionaryBrowseResources() {
  // Both halves of the table are filled here, the texts first and the dialogs second, each as a
  // pointer and a count taken from its own array. The arrays have static storage, so the pointers
  // stay valid as long as the table does.
  static const win::ResourceTable table{
      kDictionaryBrowseStrings, sizeof kDictionaryBrowseStrings / sizeof kDictionaryBrowseStrings[0],
      kDictionaryBrowseData, sizeof kDictionaryBrowseData / sizeof kDictionaryBrowseData[0]};
  return table;
}

}  // namespace resources
