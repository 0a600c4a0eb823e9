// Text files into text nodes: the whole file cut at delimiters, or the file
// read in blocks of a fixed size with an index node that refers to every
// block; the two Import Text dialogs that set the sizes and delimiters.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/selection_state.h"
#include "engine/text_objects.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "resources/program_resources.h"
#include "shell/dialog_runner.h"
#include "shell/frame_window.h"
#include "shell/page_window.h"
#include "shell/settings_values.h"
#include "shell/string_loader.h"
#include "shell/text_picture_exchange.h"
#include "shell/text_picture_exchange_internal.h"
#include "store/document_files.h"
#include "store/file_layer.h"
#include "store/file_types.h"
#include "store/memory_blocks.h"
#include "store/undo.h"
#include "store/utility.h"

namespace shell {

using store::ObjectId;

namespace {

using exchange_internal::BusyCursor;
using exchange_internal::kCloseFailure;
using exchange_internal::kOpenFailure;

// Turns a text file into text nodes, after a dialog has asked how to cut it. ImportTextFile opens
// the file, composes the information line and wraps the work in one undo step; the delimiter
// import then reads the whole file and splits it, or hands over to the block import, which reads
// piece by piece and adds an index node. Both dialogs share one dialog procedure, which finds its
// data through g_request while the dialog is up. Their starting values come from the block size
// and minimum kept here and from the bracket settings, and OK may store new ones.
constexpr uint16_t kTooManyBlocks = 54;
constexpr uint16_t kInfoLineText = 186;
constexpr uint16_t kBlockSizeRange = 236;
constexpr uint16_t kMinimumRange = 237;
constexpr uint16_t kNotANumber = 238;
constexpr uint16_t kNoMemoryForText = 1054;
constexpr uint16_t kFileTooLargeForDelimiters = 2200;

// Used both as the starting values and by the Reset button, which returns to these and not to the
// last stored ones.
constexpr int32_t kDefaultBlockSize = 10000;
constexpr int32_t kDefaultMinimumChars = 30;
// The upper limit for the block size and for the minimum alike.
constexpr int32_t kLargestNumber = 30000;
constexpr int kDelimiterEditLimit = 11;
constexpr size_t kDelimiterTaken = 10;
constexpr int kNumberTextSize = 32;

// Changed by the setters, or by OK with the "Future" box checked.
int32_t g_blockSize = kDefaultBlockSize;
int32_t g_minimumChars = kDefaultMinimumChars;

// ---- The dialogs ----

// What a dialog shows and, after OK, what it took.
struct ImportTextRequest {
  // Selects which of the two dialogs is meant; begin and end are used only when it is true.
  bool delimiters = false;
  const char* infoLine = "";
  int32_t number = 0;  // block size, or minimum characters
  char begin[kBracketFieldSize] = {};
  char end[kBracketFieldSize] = {};
  // Whether this import is to run. OK with only "Future" checked stores the values and imports
  // nothing.
  bool current = false;
};
// Set only while RunImportTextDialog is in DialogBox. The functions below use it without a check,
// so they may run only during that time, and only one such dialog can be open at once.
ImportTextRequest* g_request = nullptr;

// Control 1152 is the block size in one dialog but the begin delimiter in the other, where the
// minimum has its own control, 1154.
int NumberEdit() { return g_request->delimiters ? kImportEditMinimum : kImportEditFirst; }

void ShowValues(win::HWND dialog, int32_t number, const char* begin, const char* end) {
  win::SetDlgItemInt(dialog, NumberEdit(), static_cast<win::UINT>(number), 0);
  // The block size dialog has no delimiter fields, so begin and end are ignored for it.
  if (!g_request->delimiters) return;
  win::SetDlgItemText(dialog, kImportEditFirst, begin);
  win::SetDlgItemText(dialog, kImportEditEnd, end);
}

// The number field as an unsigned number; false for any other text.
bool ReadNumber(win::HWND dialog, int32_t* out) {
  char text[kNumberTextSize] = {};
  win::GetDlgItemText(dialog, NumberEdit(), text, sizeof text);
  size_t length = std::strlen(text);
  if (length == 0) return false;
  int64_t value = 0;
  for (size_t i = 0; i < length; ++i) {
    // Signs and spaces are refused too: "-5" and " 5" are not numbers here.
    if (text[i] < '0' || text[i] > '9') return false;
    // Growth stops once the value exceeds 30000, so a long row of digits cannot overflow:
    // "99999999999" stays at 99999, which the range check then refuses. The remaining characters
    // are still checked for being digits.
    if (value <= kLargestNumber) value = value * 10 + (text[i] - '0');
  }
  *out = static_cast<int32_t>(value);
  return true;
}

void TakeDelimiter(win::HWND dialog, int id, char* out) {
  char text[kBracketFieldSize] = {};
  win::GetDlgItemText(dialog, id, text, sizeof text);
  // The edit field lets 11 characters be typed but ten are kept: "ABCDEFGHIJK" is taken as
  // "ABCDEFGHIJ".
  text[kDelimiterTaken] = '\0';
  std::memcpy(out, text, kBracketFieldSize);
}

// OK: the values checked and taken; false keeps the dialog open.
bool TakeValues(win::HWND dialog) {
  int32_t number = 0;
  // Both checks come before anything is stored, so a refused number leaves the request and the
  // defaults as they were.
  if (!ReadNumber(dialog, &number)) {
    store::ShowErrorMessage(kNotANumber);
    return false;
  }
  // A minimum of 0 characters is allowed, but a block has to hold at least one for the reading to
  // advance.
  const int32_t lowest = g_request->delimiters ? 0 : 1;
  if (number < lowest || number > kLargestNumber) {
    store::ShowErrorMessage(g_request->delimiters ? kMinimumRange : kBlockSizeRange);
    return false;
  }
  g_request->number = number;
  if (g_request->delimiters) {
    TakeDelimiter(dialog, kImportEditFirst, g_request->begin);
    TakeDelimiter(dialog, kImportEditEnd, g_request->end);
  }
  g_request->current = win::IsDlgButtonChecked(dialog, kImportCurrent) != 0;
  // Independent of "Current": the values can be kept for later imports, used now, or both.
  if (win::IsDlgButtonChecked(dialog, kImportFuture)) {
    if (g_request->delimiters) {
      g_minimumChars = number;
      BracketSettings& brackets = GetBracketSettings();
      // Writes into the shared bracket settings themselves, so whatever else reads DelimBegin and
      // DelimEnd sees the new delimiters as well.
      std::memcpy(brackets.DelimBegin, g_request->begin, kBracketFieldSize);
      std::memcpy(brackets.DelimEnd, g_request->end, kBracketFieldSize);
    } else {
      g_blockSize = number;
    }
  }
  return true;
}

win::BOOL ImportTextProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM) {
  switch (message) {
    case win::WM_INITDIALOG:
      win::SetDlgItemText(dialog, kImportInfoLine, g_request->infoLine);
      if (g_request->delimiters) {
        win::SendDlgItemMessage(dialog, kImportEditFirst, win::EM_LIMITTEXT, kDelimiterEditLimit, 0);
        win::SendDlgItemMessage(dialog, kImportEditEnd, win::EM_LIMITTEXT, kDelimiterEditLimit, 0);
      }
      ShowValues(dialog, g_request->number, g_request->begin, g_request->end);
      // By default the values apply to this import only.
      win::CheckDlgButton(dialog, kImportCurrent, 1);
      win::CheckDlgButton(dialog, kImportFuture, 0);
      CenterOnFrame(dialog);
      return 1;
    case win::WM_COMMAND:
      switch (static_cast<int>(wParam)) {
        case kImportReset:
          // Changes only what the fields show; nothing is stored until OK, so Cancel still drops
          // it.
          ShowValues(dialog, g_request->delimiters ? kDefaultMinimumChars : kDefaultBlockSize, "{", "}");
          return 1;
        case win::IDOK:
          // After a refused value the dialog stays open with its fields unchanged, so the user can
          // correct it.
          if (TakeValues(dialog)) win::EndDialog(dialog, 1);
          return 1;
        case win::IDCANCEL:
          win::EndDialog(dialog, 0);
          return 1;
        default:
          return 0;
      }
    default:
      return 0;
  }
}

// Runs one of the dialogs: 1 when OK was pressed with "Current" checked.
int16_t RunImportTextDialog(uint16_t templateId, ImportTextRequest* request) {
  // Must be set before DialogBox, because WM_INITDIALOG already reads it.
  g_request = request;
  const int result = win::DialogBox(resources::ProgramInstance(), win::MAKEINTRESOURCE(templateId),
                                    GetFrameWindow(), ImportTextProc);
  g_request = nullptr;
  // Cancel and a dialog that could not be opened both end as 0, as their result is not 1.
  return result == 1 && request->current ? 1 : 0;
}

// ---- Reading ----

// Reads up to *count characters into a new block; the block (0 after the
// memory message) and the file code of the read.
store::BlockHandle ReadTextBlock(win::HFILE file, int32_t* count, int16_t* code) {
  *code = 0;
  // At least one byte is asked for, so that a count of 0 does not look like a lack of memory. When
  // the read fails the block is still returned with the code set, and the caller has to free it.
  store::BlockHandle block = store::AllocHandle(static_cast<uint32_t>(*count > 0 ? *count : 1));
  if (block == 0) {
    store::ShowErrorMessage(kNoMemoryForText);
    return 0;
  }
  *code = store::FileReadBlock(file, count, store::GetHandleData(block));
  return block;
}

// The index node's text: the references of the block nodes, one after
// another. A block that made no node is left out, so no reference names
// object 0.
ObjectId MakeIndexNode(const std::vector<ObjectId>& nodes) {
  std::vector<uint8_t> text;
  for (ObjectId node : nodes) {
    if (node == 0) continue;
    uint8_t reference[32];
    // n is the length of this one reference; just that many bytes are appended, without a
    // separator.
    const int16_t n = engine::FormatTextReference(node, reference);
    text.insert(text.end(), reference, reference + n);
  }
  // With no block node made there is nothing to refer to, and no empty index node is created.
  if (text.empty()) return 0;
  store::BlockHandle block = store::AllocHandle(static_cast<uint32_t>(text.size()));
  if (block == 0) return 0;
  std::memcpy(store::GetHandleData(block), text.data(), text.size());
  const ObjectId index = engine::CreateTextBox(block, 0, static_cast<int32_t>(text.size()));
  // Freed whether or not the node was made; the text is no longer needed here.
  store::FreeHandle(block);
  return index;
}

}  // namespace

int32_t GetImportBlockSize() { return g_blockSize; }
void SetImportBlockSize(int32_t size) { g_blockSize = size; }
int32_t GetImportMinimumChars() { return g_minimumChars; }
void SetImportMinimumChars(int32_t minimum) { g_minimumChars = minimum; }

// out must have room for 128 bytes: 127 characters and the terminator.
void ComposeImportInfoLine(char* out, int32_t length, const char* path) {
  const std::string format = LoadResString(kInfoLineText);
  char line[1024];
  std::snprintf(line, sizeof line, format.c_str(), static_cast<long>(length), path);
  // The full path is tried first. If the line is too long, it is composed again with what follows
  // the last separator, "A.TXT" for "C:\DOCS\A.TXT".
  if (std::strlen(line) > static_cast<size_t>(kInfoLineSize)) {
    const char* title = path;
    for (const char* p = path; *p; ++p)
      if (*p == '\\' || *p == '/' || *p == ':') title = p + 1;
    std::snprintf(line, sizeof line, format.c_str(), static_cast<long>(length), title);
  }
  // Cuts a line that is too long even with the file title alone; a shorter line already ends
  // before this place.
  line[kInfoLineSize] = '\0';
  std::memcpy(out, line, std::strlen(line) + 1);
}

int16_t RunBlockSizeDialog(int32_t* blockSize, const char* infoLine) {
  ImportTextRequest request;
  request.infoLine = infoLine;
  request.number = g_blockSize;
  // On 0 the caller's *blockSize is left untouched.
  if (!RunImportTextDialog(kBlockSizeDialogId, &request)) return 0;
  *blockSize = request.number;
  return 1;
}

int16_t RunDelimiterDialog(char* begin, char* end, int32_t* minimum, const char* infoLine) {
  ImportTextRequest request;
  request.delimiters = true;
  request.infoLine = infoLine;
  request.number = g_minimumChars;
  const BracketSettings& brackets = GetBracketSettings();
  // The request works on copies, so cancelling leaves the settings as they were.
  std::memcpy(request.begin, brackets.DelimBegin, kBracketFieldSize);
  std::memcpy(request.end, brackets.DelimEnd, kBracketFieldSize);
  // Ensures that both strings end within their fields before they are shown as text.
  request.begin[kBracketFieldSize - 1] = request.end[kBracketFieldSize - 1] = '\0';
  if (!RunImportTextDialog(kDelimiterDialogId, &request)) return 0;
  std::memcpy(begin, request.begin, kBracketFieldSize);
  std::memcpy(end, request.end, kBracketFieldSize);
  *minimum = request.number;
  return 1;
}

void ImportTextByBlocks(win::HFILE file, const char* infoLine) {
  int32_t blockSize = 0;
  if (!RunBlockSizeDialog(&blockSize, infoLine)) return;
  // The area under the closed dialog is drawn again before the long work.
  if (win::HWND frame = GetFrameWindow()) win::UpdateWindow(frame);
  BusyCursor busy;
  std::vector<ObjectId> nodes;
  ObjectId last = 0;
  // A full block means that more may follow. With blocks of 10000, a file of 25000 characters
  // gives reads of 10000, 10000 and 5000, and the short one ends the loop.
  for (bool fullBlock = true; fullBlock;) {
    if (nodes.size() >= static_cast<size_t>(kMaxImportBlocks)) {
      store::ShowErrorMessage(kTooManyBlocks);
      // Leaves the loop, not the function, so the 50 nodes already made still get their index
      // node.
      break;
    }
    int32_t count = blockSize;
    int16_t code = 0;
    store::BlockHandle block = ReadTextBlock(file, &count, &code);
    if (block == 0) return;
    // Worked out before the conversion, which can change count and would then make a full block
    // look short.
    fullBlock = code == 0 && count == blockSize;
    if (code != 0 && code != store::kFileEndOfFile) {
      store::FreeHandle(block);
      store::ShowFileReadError(code);
      return;
    }
    // Happens when the length is a multiple of the block size: 20000 characters give two full
    // blocks and then an empty read, which must not become a node.
    if (count == 0) {
      store::FreeHandle(block);
      break;
    }
    // Takes both by pointer, so block and count have to be used as they stand afterwards.
    store::ConvertImportedText(&block, &count);
    const ObjectId node = engine::CreateTextBox(block, 0, count);
    store::FreeHandle(block);
    // A node that could not be made is entered as 0: it counts towards the limit of 50 and is left
    // out of the index.
    nodes.push_back(node);
    if (node != 0) last = node;
  }
  // A single block needs no index. Otherwise the index node becomes the current object; if it
  // cannot be made, the last block node does.
  if (nodes.size() > 1)
    if (const ObjectId index = MakeIndexNode(nodes)) last = index;
  if (last != 0) engine::SetCurrentObject(last, 0);
}

void ImportTextByDelimiters(win::HFILE file, uint32_t type, const char* infoLine) {
  if (type == store::kFileTypeTextByBlockCount) {
    ImportTextByBlocks(file, infoLine);
    return;
  }
  int32_t length = 0;
  if (int16_t r = store::FileGetLength(file, &length)) {
    store::ShowFileReadError(r);
    return;
  }
  // Checked before the dialog, so the user is not asked for values that cannot be used. The
  // longest file accepted has 65488 characters.
  if (length >= kDelimiterImportLimit) {
    store::ShowErrorMessage(kFileTooLargeForDelimiters);
    return;
  }
  char begin[kBracketFieldSize] = {}, end[kBracketFieldSize] = {};
  int32_t minimum = 0;
  if (!RunDelimiterDialog(begin, end, &minimum, infoLine)) return;
  // An empty file holds no text to make a node of.
  if (length == 0) return;
  // Created after the dialog has closed, so the busy cursor is not shown while the user is typing.
  BusyCursor busy;
  int32_t count = length;
  int16_t code = 0;
  store::BlockHandle text = ReadTextBlock(file, &count, &code);
  if (text == 0) return;
  // A file that ends before its length was reached is a read error too.
  if (code == 0 && count != length) code = store::kFileEndOfFile;
  if (code != 0) {
    store::FreeHandle(text);
    store::ShowFileReadError(code);
    return;
  }
  // Comes before the split, so delimiters are looked for in the converted text and with its new
  // length.
  store::ConvertImportedText(&text, &count);
  const ObjectId node = engine::SplitTextIntoBlocks(text, 0, &count, begin, end, minimum);
  if (node != 0) engine::SetCurrentObject(node, 0);
  store::FreeHandle(text);
}

int16_t ImportTextFile(const char* path, uint32_t type) {
  const win::HFILE file = exchange_internal::OpenForReading(path);
  if (file == win::HFILE_ERROR) {
    store::ShowErrorMessage(kOpenFailure);
    return 0;
  }
  int32_t length = 0;
  store::FileGetLength(file, &length);
  char infoLine[kInfoLineSize + 1];
  ComposeImportInfoLine(infoLine, length, path);
  // All nodes of the import, with the index node, fall into this one step.
  store::OpenUndoStep(0);
  ImportTextByDelimiters(file, type, infoLine);
  store::CloseUndoStep();
  const int16_t closed = store::CloseFile(file);
  if (closed != 0) store::ShowErrorMessage(kCloseFailure);
  store::SetDocumentChanged(1);
  // Tells only whether the file was opened and closed without error; a cancelled dialog or a
  // refused file also gives 1.
  return closed == 0 ? 1 : 0;
}

}  // namespace shell
