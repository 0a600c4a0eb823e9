/*
 * Supplies what text import shows the user: the error and information texts, and two dialog
 * templates, one for splitting a file by block size and one for splitting it by delimiters. Both
 * templates end in the same macro text, so their Apply To boxes, OK and Cancel agree in id and
 * place. The strings and templates are joined into one table on the first request, and that table
 * is handed out from then on.
 */
#include "resources/program_resources.h"

namespace resources {

namespace {

// The texts of the Import and Export commands and their Import Text
// dialogs, by string id.
const win::StringResource kTextPictureExchangeStrings[] = {
    {54, "Maximum number of text blocks was exceeded."},
    {186, "There are %ld characters in the file %s."},
    {236, "Block Size must be from 1 to 30,000"},
    {237, "Minimum Chars/Block must be from 0 to 30,000"},
    {238, "Non-numeric characters in numeric field"},
    {1054, "There is not enough available memory to load this text file."},
    {2200, "Cannot import by delimiters a file larger than 60K, try import by block count"},
};

// Both Import Text dialogs: the information line on top, the values below
// it with Reset beside them, where they apply at the bottom.
#define QUORVEL_IMPORT_TEXT_APPLY_TO                                            \
  "  GROUPBOX \"A&pply To\", -1, 6, 70, 140, 26\n"                              \
  "  AUTOCHECKBOX \"Current\", 1040, 14, 81, 56, 12, WS_TABSTOP\n"              \
  "  AUTOCHECKBOX \"Future\", 1041, 80, 81, 56, 12, WS_TABSTOP\n"               \
  "  DEFPUSHBUTTON \"OK\", IDOK, 156, 62, 50, 14, WS_GROUP | WS_TABSTOP\n"      \
  "  PUSHBUTTON \"Cancel\", IDCANCEL, 156, 82, 50, 14, WS_TABSTOP\n"

// Label 1088 starts empty and has SS_NOPREFIX, so an ampersand in a text set later, such as a file
// name, shows as itself instead of underlining the next letter. The edit field has no ES_NUMBER
// style and lets letters in, which is the case string 238 reports.
const char kBlockSizeDialog[] =
    "DIALOG 601 30, 30, 214, 104\n"
    "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
    "CAPTION \"Import Text\"\n"
    "FONT 8, \"Helv\"\n"
    "BEGIN\n"
    "  LTEXT \"\", 1088, 6, 4, 202, 20, SS_NOPREFIX\n"
    "  LTEXT \"Importing text file by blocks\", -1, 6, 28, 140, 9\n"
    "  LTEXT \"&Block Size:\", -1, 6, 46, 60, 9\n"
    "  EDITTEXT 1152, 70, 44, 50, 12, ES_AUTOHSCROLL | WS_TABSTOP\n"
    "  PUSHBUTTON \"Reset\", 1033, 156, 42, 50, 14, WS_TABSTOP\n"
    QUORVEL_IMPORT_TEXT_APPLY_TO
    "END\n";

// Id 1152 is the block size in dialog 601 but the first delimiter here, so code shared by both
// dialogs has to know which one is open. A label's & letter moves the focus to the control after
// it, so each label must stay directly before its field.
const char kDelimiterDialog[] =
    "DIALOG 602 30, 30, 214, 104\n"
    "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
    "CAPTION \"Import Text\"\n"
    "FONT 8, \"Helv\"\n"
    "BEGIN\n"
    "  LTEXT \"\", 1088, 6, 4, 202, 20, SS_NOPREFIX\n"
    "  LTEXT \"Importing text file by delimeters\", -1, 6, 26, 140, 9\n"
    "  LTEXT \"&Delimeters:\", -1, 6, 40, 60, 9\n"
    "  EDITTEXT 1152, 90, 38, 26, 12, ES_AUTOHSCROLL | WS_TABSTOP\n"
    "  EDITTEXT 1153, 120, 38, 26, 12, ES_AUTOHSCROLL | WS_TABSTOP\n"
    "  LTEXT \"&Minimun chars per block:\", -1, 6, 56, 84, 9\n"
    "  EDITTEXT 1154, 90, 54, 56, 12, ES_AUTOHSCROLL | WS_TABSTOP\n"
    "  PUSHBUTTON \"Reset\", 1033, 156, 36, 50, 14, WS_TABSTOP\n"
    QUORVEL_IMPORT_TEXT_APPLY_TO
    "END\n";

#undef QUORVEL_IMPORT_TEXT_APPLY_TO

// Each sizeof measures its own array, macro text included, less the closing zero byte.
const win::DataResource kTextPictureExchangeData[] = {
    {win::RT_DIALOG, win::MAKEINTRESOURCE(601), kBlockSizeDialog, sizeof kBlockSizeDialog - 1},
    {win::RT_DIALOG, win::MAKEINTRESOURCE(602), kDelimiterDialog, sizeof kDelimiterDialog - 1},
};

}  // namespace

const win::ResourceTable& TextPictureExchangeResources() {
  static const win::ResourceTable table{
      kTextPictureExchangeStrings,
      sizeof kTextPictureExchangeStrings / sizeof kTextPictureExchangeStrings[0],
      kTextPictureExchangeData,
      sizeof kTextPictureExchangeData / sizeof kTextPictureExchangeData[0]};
  return table;
}

}  // namespace resources
