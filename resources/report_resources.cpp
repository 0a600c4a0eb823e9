// The report engine's dialogs (907 Select Report, 510 the text window) and
// texts: the report table's file names and titles and its messages.
#include "resources/program_resources.h"

namespace resources {

namespace {

// WS_GROUP on buttons 3, 12 and 14 splits the radio buttons into report, format and destination,
// so a choice in one set leaves the other two alone. Without it on 12, picking a format would
// clear the report. The report rows are 14 units apart, from 16 to 128, and the last ends at 140
// inside a box that ends at 144; another row would need a taller box.
const char kSelectReportTemplate[] =
    "DIALOG 907 20, 20, 246, 150\n"
    "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
    "CAPTION \"Select Report\"\n"
    "FONT 8, \"Helv\"\n"
    "BEGIN\n"
    "  GROUPBOX \"Report\", -1, 6, 4, 112, 140\n"
    "  AUTORADIOBUTTON \"Dictionary Report\", 3, 12, 16, 100, 12, WS_GROUP | WS_TABSTOP\n"
    "  AUTORADIOBUTTON \"IDEF0 Report\", 4, 12, 30, 100, 12\n"
    "  AUTORADIOBUTTON \"IDEF1X Report\", 5, 12, 44, 100, 12\n"
    "  AUTORADIOBUTTON \"Activity Report\", 6, 12, 58, 100, 12\n"
    "  AUTORADIOBUTTON \"Arrow Report\", 7, 12, 72, 100, 12\n"
    "  AUTORADIOBUTTON \"Glossary Report\", 8, 12, 86, 100, 12\n"
    "  AUTORADIOBUTTON \"Entity Report\", 9, 12, 100, 100, 12\n"
    "  AUTORADIOBUTTON \"Organization Report\", 10, 12, 114, 100, 12\n"
    "  AUTORADIOBUTTON \"Integration Report\", 11, 12, 128, 100, 12\n"
    "  GROUPBOX \"Format\", -1, 126, 4, 112, 44\n"
    "  AUTORADIOBUTTON \"Word Processor\", 12, 132, 16, 100, 12, WS_GROUP | WS_TABSTOP\n"
    "  AUTORADIOBUTTON \"Text Editor\", 13, 132, 30, 100, 12\n"
    "  GROUPBOX \"Destination\", -1, 126, 52, 112, 58\n"
    "  AUTORADIOBUTTON \"Text Page\", 14, 132, 64, 100, 12, WS_GROUP | WS_TABSTOP\n"
    "  AUTORADIOBUTTON \"Text File\", 15, 132, 78, 100, 12\n"
    "  AUTORADIOBUTTON \"Screen\", 16, 132, 92, 100, 12\n"
    "  DEFPUSHBUTTON \"OK\", IDOK, 132, 128, 50, 14, WS_GROUP | WS_TABSTOP\n"
    "  PUSHBUTTON \"Cancel\", IDCANCEL, 188, 128, 50, 14, WS_TABSTOP\n"
    "END\n";

// The edit field's statement is split over two literals with no line break between them, so the
// compiler joins them into one template line. ES_WANTRETURN makes Enter start a new line in the
// text instead of pressing the default OK button.
const char kTextWindowTemplate[] =
    "DIALOG 510 20, 20, 320, 200\n"
    "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
    "CAPTION \"Report Window\"\n"
    "FONT 8, \"Helv\"\n"
    "BEGIN\n"
    "  LTEXT \"\", 3, 6, 4, 308, 9\n"
    "  EDITTEXT 4, 6, 16, 308, 156, ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL "
    "| WS_TABSTOP\n"
    "  DEFPUSHBUTTON \"OK\", IDOK, 208, 180, 50, 14, WS_GROUP | WS_TABSTOP\n"
    "  PUSHBUTTON \"Cancel\", IDCANCEL, 264, 180, 50, 14, WS_TABSTOP\n"
    "END\n";

// Each size leaves out the literal's closing zero; the joined pieces of a template count as one
// array.
const win::DataResource kReportData[] = {
    {win::RT_DIALOG, win::MAKEINTRESOURCE(907), kSelectReportTemplate,
     sizeof kSelectReportTemplate - 1},
    {win::RT_DIALOG, win::MAKEINTRESOURCE(510), kTextWindowTemplate,
     sizeof kTextWindowTemplate - 1},
};

// The file names have at most eight characters before the dot, which keeps them valid as DOS
// names. Text 64273 takes two strings in a fixed order: "Arrow Report" and "Sales" give "Arrow
// Report for: Sales". "Report Window" stands both here as 63506 and in the caption of dialog 510,
// so a new wording must be entered twice. Text 63508 is one entry made of two joined literals, and
// the space ending the first keeps the sentences apart.
const win::StringResource kReportStrings[] = {
    {62226, "BRJOIN.TXT"},
    {62227, "Branch/Join Report"},
    {62256, "INTEGRAT.TXT"},
    {62257, "Integration Report"},
    {62496, "Internal error. Unable to create dialog."},
    {63253, "Activity Report"},
    {63262, "IDEF1X Report"},
    {63505, "Save %s As:"},
    {63506, "Report Window"},
    {63507, "Not enough memory for the report. Nothing was delivered."},
    {63508, "The report is longer than a text page holds; the page keeps its first lines. "
            "Text File and Screen hold the whole report."},
    {64021, "Reference Report"},
    {64272, "(Unnamed Document)"},
    {64273, "%s for: %s"},
    {64280, "IDEF0 Report"},
    {64799, "Arrow Report"},
    {64800, "Glossary Report"},
    {64801, "Entity Report"},
    {64802, "Organization Report"},
    {65038, "REFS.TXT"},
    {65039, "IDEF0.TXT"},
    {65040, "IDEF1X.TXT"},
    {65041, "ACTIVITY.TXT"},
    {65042, "ARROWS.TXT"},
    {65043, "GLOSSARY.TXT"},
    {65045, "ENTITY.TXT"},
    {65046, "ORGANIZ.TXT"},
};

}  // namespace

const win::ResourceTable& ReportResources() {
  // The array sizes supply the counts, 27 strings and 2 dialogs, so added rows are picked up
  // without an edit here.
  static const win::ResourceTable table{kReportStrings,
                                        sizeof kReportStrings / sizeof kReportStrings[0],
                                        kReportData, sizeof kReportData / sizeof kReportData[0]};
  return table;
}

}  // namespace resources
