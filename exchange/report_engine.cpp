/*
 * Runs a report from the choice in the dialog to its finished output and supplies the text
 * primitives that report writers call. A writer's text passes through WriteBytes, which sends it
 * by destination to the exchange file or to a growing memory block that later becomes a Text page
 * or fills a window. Settings, file handle, block and first write error are shared globals, so an
 * old error must be cleared and an old block freed before a writer starts. BeginFileWrite and
 * EndFileWrite bracket file output; RunRowToDestination delivers and frees the block once the
 * writer has returned.
 */
#include "exchange/report_engine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "exchange/exchange_seams.h"
#include "exports/exports_seams.h"
#include "idef0/idef0.h"
#include "idef0/page_attributes.h"
#include "idef1x/idef1x_seams.h"
#include "method/method_utilities.h"
#include "method/new_page_type.h"
#include "method/undo_groups.h"
#include "platform/user/user.h"
#include "shell/dialog_controls.h"
#include "shell/dialog_runner.h"
#include "store/engine_interface.h"
#include "store/file_layer.h"

namespace exchange {

namespace {

// Strings.
constexpr uint16_t kTitleFormatId = 64273;       // "%s for: %s"
constexpr uint16_t kUnnamedDocumentId = 64272;   // "(Unnamed Document)"
constexpr uint16_t kSaveReportPromptId = 63505;  // "Save %s As:"
constexpr uint16_t kReportWindowCaptionId = 63506;
constexpr uint16_t kDialogFailedId = 62496;
constexpr uint16_t kOutOfMemoryId = 63507;
constexpr uint16_t kTextPageCutId = 63508;

// Select Report's controls.
constexpr uint16_t kFirstRowButton = 3;
// Buttons 3 to 11 stand for rows 0 to 8, so the table's tenth row has no button in this dialog.
constexpr uint16_t kLastRowButton = 11;
constexpr uint16_t kWordProcessorButton = 12;
constexpr uint16_t kTextEditorButton = 13;
constexpr uint16_t kTextPageButton = 14;
constexpr uint16_t kScreenButton = 16;
// The text window's.
constexpr uint16_t kTextWindowEdit = 4;

constexpr uint16_t kEngineTextFileType = 64;
constexpr int16_t kWaitCursor = 4;
// The longest text an object holds.
constexpr uint32_t kObjectTextMaximum = 32767;
// This code and the next share g_writeError with the file layer's result codes;
// ReportKeptWriteError recognises them when it picks the message.
constexpr int16_t kOutOfMemory = -108;
constexpr int16_t kNoFile = -38;

ReportEntry DefaultRow(int row) {
  // The position in this list is the row number that the radio buttons and the remembered choice
  // refer to, so moving an entry changes which report a button starts.
  static const ReportEntry rows[kReportRowCount] = {
      {WriteReferenceReport, 65038, 64021},  {WriteFullIdef0Report, 65039, 64280},
      {WriteIdef1xReport, 65040, 63262},     {WriteActivityReport, 65041, 63253},
      {WriteArrowReport, 65042, 64799},      {idef0::WriteGlossaryReport, 65043, 64800},
      {WriteEntityReport, 65045, 64801},     {WriteOrganizationReport, 65046, 64802},
      {idef1x::IntegrationReport, 62256, 62257}, {exports::WriteBranchJoinReport, 62226, 62227},
  };
  return rows[row];
}

ReportSettings MakeSettings() {
  ReportSettings s;
  for (int i = 0; i < kReportRowCount; ++i) s.table[i] = DefaultRow(i);
  return s;
}

ReportSettings g_settings = MakeSettings();
win::HFILE g_exchangeFile = 0;
// Holds the first failure since it was last cleared. While it is nonzero WriteBytes drops all
// text, so a writer can run on without checking and the outcome is asked for once at the end.
int16_t g_writeError = 0;

// The text block: one zero-terminated string whose room grows
// geometrically, so appending a line costs the same however long the
// report already is.
store::DataHandle g_text = 0;
uint32_t g_textLength = 0;
uint32_t g_textRoom = 0;

// Depends on the current destination, so that must be set before a writer starts. The Text page
// gets a lone CR, the character at which CutToWholeLines looks for the end of a line.
const char* LineTerminator() {
  return g_settings.destination == kDestinationTextPage ? "\r" : "\r\n";
}

void KeepError(int16_t code) {
  if (g_writeError == 0) g_writeError = code;
}

void AppendToTextBlock(const char* text, uint32_t n) {
  const uint32_t needed = g_textLength + n + 1;
  if (needed > g_textRoom) {
    // Room at least doubles and starts at 256: with 256 held and 300 needed the block grows to
    // 512, while a text that needs more than double gets exactly what it needs. The terminator is
    // already counted in needed.
    const uint32_t room = std::max<uint32_t>({needed, g_textRoom * 2, 256});
    store::DataHandle grown =
        g_text ? api::ResizeDataHandle(g_text, room) : api::AllocDataHandle(room);
    if (grown == 0) {
      KeepError(kOutOfMemory);
      return;
    }
    g_text = grown;
    g_textRoom = room;
  }
  char* data = static_cast<char*>(api::LockDataHandle(g_text));
  if (!data) {
    KeepError(kOutOfMemory);
    return;
  }
  std::memcpy(data + g_textLength, text, n);
  g_textLength += n;
  data[g_textLength] = '\0';
  api::UnlockDataHandle(g_text);
}

void WriteBytes(const char* text, uint32_t n) {
  if (g_writeError != 0 || n == 0) return;
  switch (g_settings.destination) {
    case kDestinationTextPage:
    case kDestinationScreen:
      AppendToTextBlock(text, n);
      break;
    case kDestinationTextFile:
      if (g_exchangeFile == 0) {
        // Between writers no file is open: the text has nowhere to go.
        KeepError(kNoFile);
        break;
      }
      if (int16_t r = store::WriteFileBytes(g_exchangeFile, text, n); r != 0) KeepError(r);
      break;
    default:
      break;
  }
}

// One line of a paragraph in the paragraph's buffer, which holds the
// terminator, at most maxIndent columns of indentation and the room.
struct LineBuffer {
  char* data;
  size_t size;
  void Put(char c, size_t n) {
    std::memset(data + size, c, n);
    size += n;
  }
  void Put(const char* text, size_t n) {
    std::memcpy(data + size, text, n);
    size += n;
  }
};

// Room for the paragraph's lines: the terminator, the indentation (a tab
// or a blank per column at most) and the line's width.
size_t LineBufferSize() {
  const ReportSettings& s = g_settings;
  // Two bytes hold the longest terminator, CR LF. The extra one at the end keeps space for the
  // single character a line must take even when lineWidth is 0 and the indentation fills
  // maxIndent.
  return 2 + static_cast<size_t>(std::max<int16_t>(s.maxIndent, 0)) +
         static_cast<size_t>(std::max<int16_t>(s.lineWidth, 0)) + 1;
}

// The line's start: the terminator, then the indentation of n columns;
// the room left on the line.
size_t PutIndentation(LineBuffer* line, int16_t n) {
  const ReportSettings& s = g_settings;
  const int32_t tabWidth = s.tabWidth > 0 ? s.tabWidth : 1;
  const int32_t columns = std::max<int32_t>(n, 0);
  int32_t tabs = columns / tabWidth + std::max<int16_t>(s.baseTabs, 0);
  int32_t blanks = columns % tabWidth;
  int32_t room;
  // With tabWidth 8, baseTabs 1 and n = 10 the line gets 2 tabs and 2 blanks, 18 columns, leaving
  // 62 of a lineWidth of 80. If maxIndent is 16, the 18 columns are cut to 2 tabs and no blanks,
  // leaving 64. The cut also keeps the indentation within the space LineBufferSize reserved.
  if (tabs * tabWidth + blanks > s.maxIndent) {
    tabs = s.maxIndent / tabWidth;
    blanks = s.maxIndent % tabWidth;
    room = s.lineWidth - s.maxIndent;
  } else {
    room = s.lineWidth - tabs * tabWidth - blanks;
  }
  line->size = 0;
  const char* terminator = LineTerminator();
  line->Put(terminator, std::strlen(terminator));
  line->Put('\t', static_cast<size_t>(std::max<int32_t>(tabs, 0)));
  line->Put(' ', static_cast<size_t>(std::max<int32_t>(blanks, 0)));
  // A line always takes at least one character, so a paragraph ends.
  return static_cast<size_t>(std::max<int32_t>(room, 1));
}

bool IsCutPoint(char c) { return c == ' ' || c == '\t' || c == '\r' || c == ','; }

// One wrapped line of the text from *at; *at moves past what it took.
void PutWrappedLine(LineBuffer* line, const char* text, size_t length, size_t* at, size_t room) {
  const size_t start = *at;
  size_t end = start;
  const size_t limit = start + room;
  bool stoppedAtCr = false;
  while (end < length && end < limit) {
    // A CR in the text ends the line early and is itself left out, because the following line
    // brings its own terminator.
    if (text[end] == '\r') {
      stoppedAtCr = true;
      break;
    }
    ++end;
  }
  size_t next = stoppedAtCr ? end + 1 : end;
  if (!stoppedAtCr && end == limit && end < length) {
    // Steps back to the last cut point, which stays on this line. With "alpha, beta" and room 8
    // the scan stops after "alpha, b", goes back behind the blank and puts "alpha, "; the next
    // line starts at "beta". A word longer than the room has no cut point and is split at the
    // limit.
    for (size_t k = end; k > start; --k) {
      if (IsCutPoint(text[k - 1])) {
        end = k;
        next = k;
        break;
      }
    }
  }
  line->Put(text + start, end - start);
  *at = next;
}

std::string LoadString(uint16_t id) {
  const char* text = api::GetStringResource(id);
  return text ? text : "";
}

// ---- Select Report ----

int16_t SelectReportHandler(win::HWND, uint16_t code, uint16_t item, uint16_t, uint16_t) {
  ReportSettings& s = g_settings;
  switch (code) {
    case shell::kDialogInit:
      // Settings are offsets from the first button of their group, so row 2 checks button 5; OK
      // makes the reverse subtraction.
      shell::CheckRadioControl(kFirstRowButton, kLastRowButton,
                               static_cast<uint16_t>(kFirstRowButton + s.row));
      shell::CheckRadioControl(kWordProcessorButton, kTextEditorButton,
                               static_cast<uint16_t>(kWordProcessorButton + s.format));
      shell::CheckRadioControl(kTextPageButton, kScreenButton,
                               static_cast<uint16_t>(kTextPageButton + s.destination));
      return 1;
    case shell::kDialogItemUsed:
      if (item >= kFirstRowButton && item <= kLastRowButton) {
        shell::CheckRadioControl(kFirstRowButton, kLastRowButton, item);
      } else if (item >= kWordProcessorButton && item <= kTextEditorButton) {
        shell::CheckRadioControl(kWordProcessorButton, kTextEditorButton, item);
      } else if (item >= kTextPageButton && item <= kScreenButton) {
        shell::CheckRadioControl(kTextPageButton, kScreenButton, item);
      } else if (item == win::IDOK) {
        // The settings change only on OK, so Cancel leaves them alone. A group with no checked
        // button keeps its former value.
        if (uint16_t b = shell::FindCheckedControl(kFirstRowButton, kLastRowButton))
          s.row = static_cast<int16_t>(b - kFirstRowButton);
        if (uint16_t b = shell::FindCheckedControl(kWordProcessorButton, kTextEditorButton))
          s.format = static_cast<int16_t>(b - kWordProcessorButton);
        if (uint16_t b = shell::FindCheckedControl(kTextPageButton, kScreenButton))
          s.destination = static_cast<int16_t>(b - kTextPageButton);
        shell::EndCurrentDialog(1);
      } else if (item == win::IDCANCEL) {
        shell::EndCurrentDialog(2);
      }
      return 1;
    default:
      return 0;
  }
}

// ---- The text window ----

struct TextWindowData {
  // Shown when the window opens and overwritten on OK. The caller keeps ownership, and the handle
  // is never resized here, so its size limits how much edited text comes back.
  store::DataHandle text;
  const char* caption;
  // Zero hides the Cancel control and also makes the handler ignore a cancel, so that OK is the
  // way out.
  int16_t cancelAllowed;
  int16_t selectAll;
};

// The open text window's data (the runner's caller data is 32 bits, too
// small for a pointer); an inner window puts the outer one's back.
TextWindowData* g_textWindow = nullptr;

int16_t TextWindowHandler(win::HWND dialog, uint16_t code, uint16_t item, uint16_t, uint16_t) {
  TextWindowData* data = g_textWindow;
  if (!data) return 0;
  switch (code) {
    case shell::kDialogInit: {
      if (data->caption) win::SetWindowText(dialog, data->caption);
      shell::ShowControl(win::IDCANCEL, data->cancelAllowed);
      std::string text;
      if (data->text) {
        const uint32_t size = api::GetDataHandleSize(data->text);
        if (const char* p = static_cast<const char*>(api::LockDataHandle(data->text))) {
          // The search for the terminator ends at the handle's size, so a block without one is not
          // read beyond its end.
          text.assign(p, strnlen(p, size));
          api::UnlockDataHandle(data->text);
        }
      }
      shell::SetControlText(kTextWindowEdit, text.c_str());
      if (data->selectAll) {
        // Focusing a multi-line edit collapses its selection, so the
        // selection comes after the focus.
        shell::FocusControl(kTextWindowEdit);
        shell::SelectControlText(kTextWindowEdit, 0, -1);
      } else {
        shell::SelectControlText(kTextWindowEdit, 0, 0);
        shell::FocusControl(win::IDOK);
      }
      return 0;
    }
    case shell::kDialogItemUsed:
      if (item == win::IDOK) {
        const uint32_t size = data->text ? api::GetDataHandleSize(data->text) : 0;
        // A handle of size 0 has no room, not even for the terminator.
        if (size > 0) {
          const int16_t length = shell::GetControlTextLength(kTextWindowEdit);
          std::string text(static_cast<size_t>(std::max<int16_t>(length, 0)) + 1, '\0');
          shell::GetControlText(kTextWindowEdit, text.data(),
                                static_cast<int16_t>(std::min<size_t>(text.size(), INT16_MAX)));
          text.resize(std::strlen(text.c_str()));
          if (char* p = static_cast<char*>(api::LockDataHandle(data->text))) {
            // Edited text longer than the block is cut to leave one byte for the terminator: a
            // block of 100 bytes takes back at most 99 characters.
            const size_t n = std::min<size_t>(text.size(), size - 1);
            std::memcpy(p, text.data(), n);
            p[n] = '\0';
            api::UnlockDataHandle(data->text);
          }
        }
        shell::EndCurrentDialog(1);
      } else if (item == win::IDCANCEL && data->cancelAllowed) {
        shell::EndCurrentDialog(2);
      }
      return 1;
    default:
      return 0;
  }
}

// ---- The Text page ----

// The whole lines of the text that an object can hold; whether it was cut.
bool CutToWholeLines(std::string* text) {
  if (text->size() <= kObjectTextMaximum) return false;
  // Cuts at the last CR at or before the limit and drops that CR too: with one at 32700 and the
  // next beyond 32767, 32700 characters remain. Text with no CR in that span is emptied, since no
  // whole line fits.
  size_t cut = text->rfind('\r', kObjectTextMaximum);
  if (cut == std::string::npos) cut = 0;
  text->resize(cut);
  return true;
}

// Save As's writer for destination Text File.
int16_t WriteReportFile(win::HFILE file, uint32_t) {
  const int16_t cursor = api::SetCursorMode(kWaitCursor);
  BeginFileWrite(file);
  // The callback is given no row, so it reads the row from the settings; these must still be as
  // RunRowToDestination found them when the save calls back.
  if (ReportWriter writer = g_settings.table[g_settings.row].writer) writer();
  api::SetCursorMode(cursor);
  return EndFileWrite();
}

void DeliverReportTextPage();

// The chosen row's writer into the text block, delivered to the chosen
// destination.
void RunRowToDestination() {
  ReportSettings& s = g_settings;
  if (s.row < 0 || s.row >= kReportRowCount) return;
  const ReportEntry& entry = s.table[s.row];
  if (s.destination == kDestinationTextFile) {
    const std::string title = LoadString(entry.titleId);
    char prompt[256];
    std::snprintf(prompt, sizeof prompt, LoadString(kSaveReportPromptId).c_str(), title.c_str());
    const std::string fileName = LoadString(entry.fileNameId);
    api::SaveDataAs(WriteReportFile, fileName.c_str(), prompt, kEngineTextFileType, 0);
    return;
  }
  // A leftover block would put old text in front of the new report, and a leftover error would
  // make WriteBytes drop everything.
  FreeReportText();
  ClearReportWriteError();
  const int16_t cursor = api::SetCursorMode(kWaitCursor);
  if (entry.writer) entry.writer();
  api::SetCursorMode(cursor);
  // After a failure the message has been shown by this call, and the partial text is discarded
  // instead of delivered.
  if (ReportKeptWriteError()) {
    FreeReportText();
    return;
  }
  if (s.destination == kDestinationTextPage) DeliverReportTextPage();
  else if (s.destination == kDestinationScreen) ShowReportWindow(LoadString(kReportWindowCaptionId).c_str());
  FreeReportText();
}

// When text was accumulated: a new Text page with one box holding it.
void DeliverReportTextPage() {
  if (!g_text || g_textLength == 0) {
    FreeReportText();
    return;
  }
  // The text is copied out first, so the block can be freed before the page is built and the tabs
  // and length can be changed in the copy.
  std::string text(GetReportText(nullptr), g_textLength);
  FreeReportText();
  method::BeginUndoGroup();
  const store::ObjectId page = api::NewPage(1);
  if (page != 0) {
    method::NewPageFormat = 6;
    idef0::SetUpNewPage(6);
    int16_t font = 0, size = 0, style = 0, justification = 0, scrollBars = 0;
    api::GetTextSettings(&font, &size, &style, &justification, &scrollBars);
    // Font goes in the low 16 bits and size in the high 16: font 2 with size 12 gives 0x000C0002.
    // The casts through uint16_t keep a negative value from spreading into the other half.
    const uint32_t fontAndSize =
        static_cast<uint16_t>(font) | (static_cast<uint32_t>(static_cast<uint16_t>(size)) << 16);
    // Justification is set to 0 before the box is created and put back once the text is in, so the
    // setting in force beforehand applies again to later boxes.
    api::SetTextSettings(fontAndSize, style, 0, scrollBars);
    store::FixedCoord x = 0, y = 0, width = 0, height = 0;
    method::GetWorkArea(page, &x, &y, &width, &height);
    const store::ObjectId box = api::CreateNode(page, x, y, width, height, 1);
    std::replace(text.begin(), text.end(), '\t', ' ');
    const bool cut = CutToWholeLines(&text);
    if (box) api::SetObjectText(box, text.c_str());
    api::SetTextSettings(fontAndSize, style, justification, scrollBars);
    if (cut) api::ShowWarningBox(api::GetStringResource(kTextPageCutId));
  }
  method::EndUndoGroup();
}

}  // namespace

ReportSettings& GetReportSettings() { return g_settings; }

void ResetReportSettings() {
  FreeReportText();
  g_settings = MakeSettings();
  // The handle is forgotten here, not closed; closing remains with whoever opened the file.
  g_exchangeFile = 0;
  g_writeError = 0;
}

win::HFILE GetExchangeFile() { return g_exchangeFile; }
void SetExchangeFile(win::HFILE file) { g_exchangeFile = file; }

void SetReportOutput(int16_t format, int16_t destination) {
  g_settings.format = format;
  g_settings.destination = destination;
}

void PresetReportChoice(int16_t row) {
  if (row < 0 || row >= kReportDialogRows) return;
  g_settings.row = row;
  // RunReportCommand reloads the row from the remembered one, so setting row alone would be lost
  // when the dialog opens.
  g_settings.rememberedRow = row;
}

void WriteReportText(const char* text) {
  if (text) WriteBytes(text, static_cast<uint32_t>(std::strlen(text)));
}

void WriteReportLineEnd() { WriteReportText(LineTerminator()); }

void WriteReportParagraph(const char* text) {
  if (!text) text = "";
  const size_t length = std::strlen(text);
  const ReportSettings& s = g_settings;
  // One line buffer serves every line, so a paragraph costs its length.
  const size_t bufferSize = LineBufferSize();
  LineBuffer line{static_cast<char*>(api::AllocFarBuffer(static_cast<uint32_t>(bufferSize))), 0};
  if (!line.data) {
    KeepError(kOutOfMemory);
    return;
  }
  size_t at = 0;
  int16_t indent = s.firstIndent;
  // The body runs at least once, so an empty text still produces a line start. The first line is
  // indented by firstIndent, later ones by firstIndent + nextIndent.
  do {
    const size_t indentedRoom = PutIndentation(&line, indent);
    // PutIndentation promises at least 1 and, with a negative maxIndent, more than lineWidth;
    // taking the smaller value keeps the text inside the buffer.
    const size_t room = std::min(indentedRoom, bufferSize - line.size);
    // This format leaves wrapping to the receiving program: the indentation is followed by the
    // whole text in one piece, with its own CRs kept.
    if (s.format == kFormatWordProcessor) {
      WriteBytes(line.data, static_cast<uint32_t>(line.size));
      WriteBytes(text + at, static_cast<uint32_t>(length - at));
      break;
    }
    if (s.format != kFormatTextEditor) break;
    PutWrappedLine(&line, text, length, &at, room);
    WriteBytes(line.data, static_cast<uint32_t>(line.size));
    indent = static_cast<int16_t>(s.firstIndent + s.nextIndent);
  } while (at < length);
  api::FreeFarBuffer(line.data);
}

void WriteReportTitle(const char* title) {
  char* path = idef0::CopyDiagramPath();
  const std::string model = path && *path ? std::string(path) : LoadString(kUnnamedDocumentId);
  api::FreeFarBuffer(path);
  const std::string format = LoadString(kTitleFormatId);
  // The two "%s" of the format disappear when filled in, so the sum of the three lengths plus the
  // terminator is more than enough. The spare zeros at the end are not written, as WriteReportText
  // stops at the first one.
  std::string line(format.size() + std::strlen(title ? title : "") + model.size() + 1, '\0');
  std::snprintf(line.data(), line.size(), format.c_str(), title ? title : "", model.c_str());
  WriteReportText(line.c_str());
  WriteReportLineEnd();
}

void BeginFileWrite(win::HFILE file) {
  SetExchangeFile(file);
  // An error left from an earlier report would otherwise silence this one and be reported as its
  // failure.
  ClearReportWriteError();
}

int16_t EndFileWrite() {
  // With the handle cleared, a later write to a text file records kNoFile instead of reaching a
  // file that may be closed. The result is 1 for success and 0 after an error, which has then been
  // shown.
  SetExchangeFile(0);
  return ReportKeptWriteError() ? 0 : 1;
}

int16_t GetReportWriteError() { return g_writeError; }
void ClearReportWriteError() { g_writeError = 0; }

int16_t ReportKeptWriteError() {
  const int16_t code = g_writeError;
  if (code == 0) return 0;
  // Cleared before the message appears, so one failure is reported once and the next report can
  // write again.
  g_writeError = 0;
  if (code == kOutOfMemory) api::ShowErrorBox(api::GetStringResource(kOutOfMemoryId));
  else store::ReportFileWriteError(code == kNoFile ? store::kFileIoError : code);
  return 1;
}

// The pointer refers to the block itself and holds until text is next appended or the block is
// freed; copy the text to keep it longer.
const char* GetReportText(uint32_t* length) {
  if (length) *length = g_text ? g_textLength : 0;
  if (!g_text) return nullptr;
  // The block stays where it is while no write resizes it.
  const char* p = static_cast<const char*>(api::LockDataHandle(g_text));
  api::UnlockDataHandle(g_text);
  return p;
}

void FreeReportText() {
  if (g_text) api::FreeDataHandle(g_text);
  g_text = 0;
  g_textLength = 0;
  g_textRoom = 0;
}

int16_t EditTextDialog(store::DataHandle text, const char* caption, int16_t cancelAllowed,
                       int16_t selectAll) {
  TextWindowData data{text, caption, cancelAllowed, selectAll};
  TextWindowData* outer = g_textWindow;
  // The data lives on this call's stack, so the global must be put back before returning, whatever
  // the dialog's result.
  g_textWindow = &data;
  const int16_t result = shell::RunModalDialog(kReportWindowDialog, TextWindowHandler, 0);
  g_textWindow = outer;
  if (result == 0) {
    api::ShowErrorBox(api::GetStringResource(kDialogFailedId));
    return 0;
  }
  // The dialog ends with 1 for OK and 2 for Cancel; the caller sees 1 or 0, so Cancel and a dialog
  // that failed to open look the same to it.
  return result == 1 ? 1 : 0;
}

void ShowReportWindow(const char* caption) {
  if (!g_text || g_textLength == 0) {
    FreeReportText();
    return;
  }
  EditTextDialog(g_text, caption, 0, 0);
  FreeReportText();
}

int16_t RunReportCommand() {
  ReportSettings& s = g_settings;
  // Starting from the remembered values drops whatever row, format and destination RunFixedReport
  // or SetReportOutput left in the settings.
  s.row = s.rememberedRow;
  s.format = s.rememberedFormat;
  s.destination = s.rememberedDestination;
  const int16_t result = shell::RunModalDialog(kSelectReportDialog, SelectReportHandler, 0);
  if (result != 1) {
    if (result == 0) api::ShowErrorBox(api::GetStringResource(kDialogFailedId));
    return 0;
  }
  RunRowToDestination();
  // Remembered after the run, and only when the dialog ended with OK, so a cancelled choice does
  // not come up next time.
  s.rememberedRow = s.row;
  s.rememberedFormat = s.format;
  s.rememberedDestination = s.destination;
  return 1;
}

void RunFixedReport(int16_t paragraphFormat, int16_t toFile) {
  ReportSettings& s = g_settings;
  // The remembered values are left untouched, so the Select Report dialog still opens with the
  // user's last choice after a fixed report.
  s.row = kBranchJoinReportRow;
  SetReportOutput(paragraphFormat ? kFormatWordProcessor : kFormatTextEditor,
                  toFile ? kDestinationTextFile : kDestinationTextPage);
  RunRowToDestination();
}

}  // namespace exchange
