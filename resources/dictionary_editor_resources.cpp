// The record editor's and the record type definition's dialogs: Select
// Record Type (400), Set Field Values (401-407, one per field count), Data
// Type (409), Define New Record Type (410), Change Name (414) and Define
// Fields (421-427), with their texts.
#include <string>
#include <vector>

#include "resources/program_resources.h"

namespace resources {

namespace {

// STATE3 is the kind of three-state box that does not change by itself on a click, so code has to
// set box 9 to checked, unchecked or indeterminate. OK and Cancel use 1 and 2, the values Enter
// and Escape send.
const char kSelectRecordTypeTemplate[] =
    "DIALOG 400 30, 30, 164, 124\n"
    "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
    "CAPTION \"Select Record Type\"\n"
    "FONT 8, \"Helv\"\n"
    "BEGIN\n"
    "  LISTBOX 6, 8, 8, 94, 88, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP\n"
    "  DEFPUSHBUTTON \"OK\", 1, 108, 8, 48, 14, WS_GROUP | WS_TABSTOP\n"
    "  PUSHBUTTON \"Cancel\", 2, 108, 26, 48, 14, WS_TABSTOP\n"
    "  PUSHBUTTON \"&New...\", 5, 108, 44, 48, 14, WS_TABSTOP\n"
    "  PUSHBUTTON \"&Change...\", 8, 108, 62, 48, 14, WS_TABSTOP\n"
    "  STATE3 \"No Fixed Structure Type\", 9, 8, 104, 148, 10, WS_TABSTOP\n"
    "END\n";

// Clicking a type ends the dialog with the button's id; there is no OK or
// Cancel. The buttons check themselves, which tells a click on "real" (id
// 2) from Escape, which sends the same id.
const char kDataTypeTemplate[] =
    "DIALOG 409 40, 40, 96, 82\n"
    "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
    "CAPTION \"Data Type\"\n"
    "FONT 8, \"Helv\"\n"
    "BEGIN\n"
    "  AUTORADIOBUTTON \"integer\", 1, 12, 8, 72, 11, WS_GROUP | WS_TABSTOP\n"
    "  AUTORADIOBUTTON \"real\", 2, 12, 22, 72, 11\n"
    "  AUTORADIOBUTTON \"string\", 3, 12, 36, 72, 11\n"
    "  AUTORADIOBUTTON \"structure\", 4, 12, 50, 72, 11\n"
    "  AUTORADIOBUTTON \"description\", 5, 12, 64, 72, 11\n"
    "END\n";

// Three independent choices share this dialog: ids 11 to 14, 15 to 19 and 21 to 24. WS_GROUP on
// the first button of each, and on OK after the last, keeps the arrow keys inside one choice. The
// buttons do not check themselves, so code moves the mark within each id range. Edit 8 has no
// ES_NUMBER and accepts letters too; nothing in the template holds it to 1 to 7, the field counts
// for which dialogs are generated below.
const char kDefineRecordTypeTemplate[] =
    "DIALOG 410 20, 20, 250, 150\n"
    "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
    "CAPTION \"Define New Record Type\"\n"
    "FONT 8, \"Helv\"\n"
    "BEGIN\n"
    "  LTEXT \"Record Type &Name:\", -1, 8, 9, 70, 9\n"
    "  EDITTEXT 6, 80, 7, 104, 12, ES_AUTOHSCROLL | WS_TABSTOP\n"
    "  LTEXT \"Number of &Fields:\", -1, 8, 25, 70, 9\n"
    "  EDITTEXT 8, 80, 23, 24, 12, WS_TABSTOP\n"
    "  GROUPBOX \"Object\", -1, 8, 42, 70, 70\n"
    "  RADIOBUTTON \"node\", 11, 14, 54, 60, 11, WS_GROUP | WS_TABSTOP\n"
    "  RADIOBUTTON \"arrow\", 12, 14, 68, 60, 11\n"
    "  RADIOBUTTON \"region\", 13, 14, 82, 60, 11\n"
    "  RADIOBUTTON \"none\", 14, 14, 96, 60, 11\n"
    "  GROUPBOX \"Shape\", -1, 84, 42, 70, 84\n"
    "  RADIOBUTTON \"box\", 15, 90, 54, 60, 11, WS_GROUP | WS_TABSTOP\n"
    "  RADIOBUTTON \"rounded box\", 16, 90, 68, 60, 11\n"
    "  RADIOBUTTON \"ellipse\", 17, 90, 82, 60, 11\n"
    "  RADIOBUTTON \"polygon\", 18, 90, 96, 60, 11\n"
    "  RADIOBUTTON \"label\", 19, 90, 110, 60, 11\n"
    "  GROUPBOX \"Default Record Naming Style\", -1, 160, 42, 84, 70\n"
    "  RADIOBUTTON \"user supplies name\", 21, 166, 54, 76, 11, WS_GROUP | WS_TABSTOP\n"
    "  RADIOBUTTON \"machine generated name\", 22, 166, 68, 76, 11\n"
    "  RADIOBUTTON \"object text\", 23, 166, 82, 76, 11\n"
    "  RADIOBUTTON \"box id\", 24, 166, 96, 76, 11\n"
    "  DEFPUSHBUTTON \"OK\", 1, 190, 6, 54, 14, WS_GROUP | WS_TABSTOP\n"
    "  PUSHBUTTON \"Cancel\", 2, 190, 24, 54, 14, WS_TABSTOP\n"
    "END\n";

// Edit 6 and list 7 are separate controls, not a combo box, so a name picked in the list reaches
// the edit only through code that answers the list's notification.
const char kChangeNameTemplate[] =
    "DIALOG 414 30, 30, 170, 120\n"
    "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
    "CAPTION \"Change Name\"\n"
    "FONT 8, \"Helv\"\n"
    "BEGIN\n"
    "  LTEXT \"&Name:\", -1, 8, 9, 28, 9\n"
    "  EDITTEXT 6, 38, 7, 124, 12, ES_AUTOHSCROLL | WS_TABSTOP\n"
    "  LISTBOX 7, 8, 24, 98, 88, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP\n"
    "  DEFPUSHBUTTON \"OK\", 1, 112, 24, 50, 14, WS_GROUP | WS_TABSTOP\n"
    "  PUSHBUTTON \"Cancel\", 2, 112, 42, 50, 14, WS_TABSTOP\n"
    "END\n";

// The newline ends the resource statement; without it the next statement would run on in the same
// line.
std::string Line(const std::string& text) { return "  " + text + "\n"; }
// Converting first matters: adding an int directly to a string literal would move the pointer
// instead of appending digits.
std::string Number(int value) { return std::to_string(value); }

// Set Field Values for n fields: a row per field with its name (12 + n +
// i), its value edit (12 + i) and its type (12 + 2n + i).
std::string SetFieldValuesTemplate(int n) {
  // The y of the button row. The last edit ends at 32 + 16n, which leaves a gap of 12; for n = 3
  // the edit ends at 80 and the buttons start at 92.
  const int bottom = 44 + 16 * n;
  // The number carries the field count, so n = 3 makes dialog 403. A count of 9 or 10 would
  // collide with dialogs 409 and 410. The height adds 24 to the button row: 14 for the buttons and
  // 10 of margin.
  std::string t = "DIALOG " + Number(400 + n) + " 20, 20, 300, " + Number(bottom + 24) + "\n" +
                  "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
                  "CAPTION \"Set Field Values\"\n"
                  "FONT 8, \"Helv\"\n"
                  "BEGIN\n";
  t += Line("LTEXT \"Set Field Values: Level \", 4, 8, 6, 160, 9");
  t += Line("LTEXT \"Record Type:\", -1, 8, 20, 48, 9");
  t += Line("LTEXT \"\", 8, 58, 20, 90, 9");
  t += Line("LTEXT \"Record Name:\", -1, 152, 20, 48, 9");
  t += Line("LTEXT \"\", 9, 202, 20, 92, 9");
  // The id ranges follow one another without gaps and start at 12, above the fixed ids 1 to 11.
  // For n = 3 the edits are 12 to 14, the names 15 to 17 and the types 18 to 20. An id therefore
  // means nothing without n: 13 is the second edit here, but the field name when n = 1.
  for (int i = 0; i < n; ++i) {
    const std::string y = Number(38 + 16 * i);
    // The edit starts 2 units above its labels so that the text inside its border lines up with
    // theirs.
    const std::string ye = Number(36 + 16 * i);
    t += Line("RTEXT \"\", " + Number(12 + n + i) + ", 8, " + y + ", 70, 9");
    t += Line("EDITTEXT " + Number(12 + i) + ", 82, " + ye + ", 150, 12, ES_AUTOHSCROLL | WS_TABSTOP");
    t += Line("LTEXT \"\", " + Number(12 + 2 * n + i) + ", 238, " + y + ", 56, 9");
  }
  // The buttons come after the rows because Tab follows the order of creation: first through the
  // edits, then along the buttons.
  const std::string yb = Number(bottom);
  t += Line("DEFPUSHBUTTON \"OK\", 1, 8, " + yb + ", 50, 14, WS_GROUP | WS_TABSTOP");
  t += Line("PUSHBUTTON \"Cancel\", 2, 62, " + yb + ", 50, 14, WS_TABSTOP");
  t += Line("PUSHBUTTON \"Change &Type...\", 7, 116, " + yb + ", 56, 14, WS_TABSTOP");
  t += Line("PUSHBUTTON \"Change &Name...\", 10, 176, " + yb + ", 56, 14, WS_TABSTOP");
  t += Line("PUSHBUTTON \"&Delete Reference\", 11, 236, " + yb + ", 58, 14, WS_TABSTOP");
  return t + "END\n";
}

// Define Fields for n fields: name edits 5 .. 4 + n, type buttons 5 + n ..
// 4 + 2n and the type's name in 5 + 2n.
std::string DefineFieldsTemplate(int n) {
  // A row takes 18 units here. The last type button ends at 27 + 18n, 9 above the OK row; for n =
  // 7 that is 153 and 162.
  const int bottom = 36 + 18 * n;
  // The numbers run from 421 to 427. A count of 9 would give 429, which the Entry Exists dialog
  // already has.
  std::string t = "DIALOG " + Number(420 + n) + " 20, 20, 236, " + Number(bottom + 22) + "\n" +
                  "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
                  "CAPTION \"Define Fields\"\n"
                  "FONT 8, \"Helv\"\n"
                  "BEGIN\n";
  // The type's name takes the first id after the buttons, so it moves with n: 7 for one field, 11
  // for three.
  t += Line("LTEXT \"\", " + Number(5 + 2 * n) + ", 8, 6, 220, 9");
  t += Line("LTEXT \"Field Name\", -1, 8, 20, 120, 9");
  t += Line("LTEXT \"Data Type\", -1, 156, 20, 72, 9");
  for (int i = 0; i < n; ++i) {
    const std::string y = Number(32 + 18 * i);
    // The type button of a field has its edit's id plus n. For n = 3 the edits are 5 to 7 and the
    // buttons 8 to 10, so button 9 belongs to field index 9 - 5 - 3 = 1. As edit and button are
    // created in turn, Tab goes from a name to its type and then to the next name.
    t += Line("EDITTEXT " + Number(5 + i) + ", 8, " + y + ", 140, 12, ES_AUTOHSCROLL | WS_TABSTOP");
    t += Line("PUSHBUTTON \"undeclared\", " + Number(5 + n + i) + ", 156, " + y +
              ", 72, 13, WS_TABSTOP");
  }
  const std::string yb = Number(bottom);
  t += Line("DEFPUSHBUTTON \"OK\", 1, 8, " + yb + ", 50, 14, WS_GROUP | WS_TABSTOP");
  t += Line("PUSHBUTTON \"Cancel\", 2, 62, " + yb + ", 50, 14, WS_TABSTOP");
  return t + "END\n";
}

// 64284 takes two numbers, the record's size first and the limit second; swapped, the message
// would still look plausible.
const win::StringResource kDictionaryEditorStrings[] = {
    {64282, "Maximum nested structure depth is 9."},
    {64284, "Record size (%d) exceeds (%d) byte limit. Please reduce the size."},
    {64515, "Can't initialize record, it is locked."},
    {64520, "Type: %s"},
    {64544, "Record is locked."},
    {64770, "new_name"},
    {64791, "Select Structure Type"},
    {64792, "Maximum number of record types exceeded."},
    {64793, "Change Type Definition?"},
    {64794, "Record Type Name already in use."},
    {64795, "Record Type List Full"},
};

}  // namespace

const win::ResourceTable& DictionaryEditorResources() {
  // The generated texts need an owner that outlives the table, as the rows below point into these
  // strings. The vector is const and complete before the first pointer is taken; adding or
  // changing a string later could leave rows pointing at freed memory.
  static const std::vector<std::string> generated = [] {
    std::vector<std::string> texts;
    // The two loops must stay separate and in this order: indexes 0 to 6 hold Set Field Values and
    // 7 to 13 Define Fields, and the rows are built from these positions.
    for (int n = 1; n <= 7; ++n) texts.push_back(SetFieldValuesTemplate(n));
    for (int n = 1; n <= 7; ++n) texts.push_back(DefineFieldsTemplate(n));
    return texts;
  }();
  // This has to come after the texts, whose addresses it reads. It ends with 18 rows, 4 fixed and
  // 14 generated.
  static const std::vector<win::DataResource> data = [] {
    std::vector<win::DataResource> rows = {
        {win::RT_DIALOG, win::MAKEINTRESOURCE(400), kSelectRecordTypeTemplate,
         sizeof kSelectRecordTypeTemplate - 1},
        {win::RT_DIALOG, win::MAKEINTRESOURCE(409), kDataTypeTemplate, sizeof kDataTypeTemplate - 1},
        {win::RT_DIALOG, win::MAKEINTRESOURCE(410), kDefineRecordTypeTemplate,
         sizeof kDefineRecordTypeTemplate - 1},
        {win::RT_DIALOG, win::MAKEINTRESOURCE(414), kChangeNameTemplate,
         sizeof kChangeNameTemplate - 1},
    };
    for (int n = 1; n <= 7; ++n) {
      // These must be references. A copy would be destroyed at the end of the loop pass, and the
      // pointer from c_str() would dangle. For n = 3 they pick indexes 2 and 9, dialogs 403 and
      // 423.
      const std::string& setValues = generated[static_cast<size_t>(n - 1)];
      const std::string& defineFields = generated[static_cast<size_t>(n + 6)];
      // size() leaves out the terminating NUL, which matches the sizeof - 1 of the fixed rows.
      rows.push_back({win::RT_DIALOG, win::MAKEINTRESOURCE(400 + n), setValues.c_str(),
                      static_cast<win::DWORD>(setValues.size())});
      rows.push_back({win::RT_DIALOG, win::MAKEINTRESOURCE(420 + n), defineFields.c_str(),
                      static_cast<win::DWORD>(defineFields.size())});
    }
    return rows;
  }();
  // The row vector is final by now, so its data() pointer and size can be stored. The first call
  // does the whole build, and later calls return the same table.
  static const win::ResourceTable table{
      kDictionaryEditorStrings, sizeof kDictionaryEditorStrings / sizeof kDictionaryEditorStrings[0],
      data.data(), data.size()};
  return table;
}

}  // namespace resources
