// The report engine: every report and every text export writes its text
// through four calls (text, line end, paragraph, title) and never knows
// where it goes. The engine sends it to a new Text page, a text file the
// user names, or the read-only report window, in one of two layouts: Word
// Processor (one line per paragraph) or Text Editor (paragraphs wrapped at a
// fixed width with tab indentation). It also runs Report... with its Select
// Report dialog and the table of the ten reports.
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "store/store_types.h"

namespace exchange {

// A report's writer: no arguments, no result.
using ReportWriter = void (*)();

struct ReportEntry {
  ReportWriter writer;  // null until the report's writer is built
  uint16_t fileNameId;  // string id of the default file name
  uint16_t titleId;     // string id of the title
};

constexpr int kReportRowCount = 10;
// The rows Select Report offers (buttons 3 to 11); row 9 is run only by
// RunFixedReport.
constexpr int kReportDialogRows = 9;

// Row numbers of the reports other commands run.
constexpr int16_t kGlossaryReportRow = 5;
constexpr int16_t kIntegrationReportRow = 8;
constexpr int16_t kBranchJoinReportRow = 9;

// Layouts and destinations.
constexpr int16_t kFormatWordProcessor = 0;
constexpr int16_t kFormatTextEditor = 1;
constexpr int16_t kDestinationTextPage = 0;
constexpr int16_t kDestinationTextFile = 1;
constexpr int16_t kDestinationScreen = 2;

// The dialogs.
constexpr uint16_t kSelectReportDialog = 907;
constexpr uint16_t kReportWindowDialog = 510;

// The program-wide report state. Types are 32-bit {engine word low, method
// word high}.
struct ReportSettings {
  int16_t tabWidth = 4;
  int16_t lineWidth = 70;
  int16_t maxIndent = 56;
  int16_t baseTabs = 0;     // the writer's nesting depth
  int16_t firstIndent = 0;  // columns before a paragraph's first line
  int16_t nextIndent = 1;   // extra columns before its continuation lines
  win::HFILE exportMark = 0;  // file handle of a running EXP export
  uint32_t lastImport = 0x20;
  uint32_t lastExport = 0x20;
  ReportEntry table[kReportRowCount];
  int16_t row = 3;
  int16_t format = kFormatWordProcessor;
  int16_t destination = kDestinationTextFile;
  int16_t rememberedRow = 3;
  int16_t rememberedFormat = kFormatWordProcessor;
  int16_t rememberedDestination = kDestinationTextFile;
};

ReportSettings& GetReportSettings();
// Back to the state at start-up (the text block freed, the table's writers
// as built). For a fresh program.
void ResetReportSettings();

// The file destination Text File writes into: set by each opener (the
// report's Save As, an export, an importer) and named no file (0) between
// them. A write while it names no file records an error.
win::HFILE GetExchangeFile();
void SetExchangeFile(win::HFILE file);

// ---- Output ----
void SetReportOutput(int16_t format, int16_t destination);
// Sets the current and the remembered row; only rows 0 to 8 (those Select
// Report shows).
void PresetReportChoice(int16_t row);
// Appends the text to the destination. The first write error of a Text
// File write is kept until ClearReportWriteError; later writes are not
// tried. A text block that cannot grow is kept as an out-of-memory error
// the same way.
void WriteReportText(const char* text);
void WriteReportLineEnd();
// A paragraph: the line terminator first, then the text as one line (Word
// Processor) or wrapped (Text Editor).
void WriteReportParagraph(const char* text);
// "<title> for: <model path>" and the line terminator.
void WriteReportTitle(const char* title);

// A writer's run into an open file: Begin makes the file the exchange file
// and clears the kept error; End names no file again, shows a kept error
// once and gives 0 after one, else 1 (so a cut file is never reported as
// written).
void BeginFileWrite(win::HFILE file);
int16_t EndFileWrite();

// The first write error since the last clear: 0, -34, -36, or -108 when the
// text block or a line buffer could not be allocated.
int16_t GetReportWriteError();
void ClearReportWriteError();
// Shows the kept error once (the file layer's message, or the
// out-of-memory message) and clears it; 1 when there was one.
int16_t ReportKeptWriteError();

// The accumulated text (destinations Text Page and Screen) and its length;
// null when none.
const char* GetReportText(uint32_t* length);
void FreeReportText();

// ---- Delivery ----
// The program's text window (dialog 510): the handle's text in a read-only
// multi-line edit under the caption. OK copies the edit's text back (at
// most the handle's size less one characters) and gives 1; Cancel (shown
// only when allowed) gives 0.
int16_t EditTextDialog(store::DataHandle text, const char* caption, int16_t cancelAllowed,
                       int16_t selectAll);
// When text was accumulated: shows it under the caption, then frees it.
void ShowReportWindow(const char* caption);

// ---- Commands ----
// Report... (10119): Select Report, then the chosen report to the chosen
// destination.
int16_t RunReportCommand();
// Row 9 without the dialog: Word Processor when paragraphFormat is not 0,
// else Text Editor; Text File when toFile is not 0, else Text Page.
void RunFixedReport(int16_t paragraphFormat, int16_t toFile);

}  // namespace exchange
