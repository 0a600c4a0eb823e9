/*
 * Runs the common Open and Save dialogs without drawing them: both entry points go through one
 * routine that turns the caller's record into a request, gets an answer, and checks and writes
 * back the result. An answer comes from the queue first, then from an on-screen form or presenter,
 * and last from the unanswered-call report. The queue, the last request and the presenter live in
 * one process-wide state, so tests must queue answers before the call that uses them. Failures
 * return FALSE with an error code.
 */
#include "platform/commdlg/file_dialog.h"

#include "platform/commdlg/dialog_forms.h"

#include <cctype>
#include <cstring>
#include <deque>

#include "platform/kernel/file_paths.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/modal_answers.h"

namespace win {
namespace {

struct DialogState {
  std::deque<FileDialogAnswer> answers;
  FileDialogRequest last;
  FileDialogPresenter presenter = nullptr;
};

// The state is created on first use and never destroyed, so it stays usable while other static
// objects are set up or torn down.
DialogState& State() {
  static DialogState* state = new DialogState;
  return *state;
}

const char* KindName(FileDialogKind kind) {
  return kind == FileDialogKind::Open ? "GetOpenFileName" : "GetSaveFileName";
}

// Reported as an unanswered modal call; the handler's result is taken as
// the dialog's (0 for a cancel).
FileDialogAnswer ReportUnanswered(const FileDialogRequest& request) {
  std::string description = "\"" + request.title + "\"";
  if (request.templateId) description += " template " + std::to_string(request.templateId);
  description += " (answer it with win::AnswerFileDialog or win::CancelFileDialog)";
  FileDialogAnswer answer;
  // A nonzero result leaves the name empty; that resolves to a bare folder, which IsValidName then
  // refuses.
  answer.cancel = ReportUnansweredModal(KindName(request.kind), description.c_str()) == 0;
  return answer;
}

// "Text\0*.TXT\0\0" gives one pair, ("Text", "*.TXT"). A null filter gives none.
std::vector<std::pair<std::string, std::string>> ParseFilter(LPCSTR filter) {
  std::vector<std::pair<std::string, std::string>> pairs;
  if (!filter) return pairs;
  const char* p = filter;
  while (*p) {
    std::string description = p;
    p += description.size() + 1;
    std::string pattern = p;
    // The step over the terminator is taken only for a non-empty pattern: an empty one already
    // sits on the zero that ends the list, and moving on could read past it.
    p += pattern.size() + (*p ? 1 : 0);
    pairs.emplace_back(description, pattern);
    if (pattern.empty()) break;
  }
  return pairs;
}

bool IsSeparator(char ch) { return ch == '\\' || ch == '/'; }

// A name a DOS file system could take: no wildcards, no reserved or
// control characters, a title that is not empty.
bool IsValidName(const std::string& path, size_t titleStart) {
  if (titleStart >= path.size()) return false;
  for (size_t i = 0; i < path.size(); ++i) {
    unsigned char ch = static_cast<unsigned char>(path[i]);
    // The control character test must come first, because strchr also matches a zero character
    // against the end of its string.
    if (ch < 0x20 || std::strchr("<>|\"*?", ch)) return false;
    // A colon is accepted only as the second character, after a drive letter.
    if (ch == ':' && i != 1) return false;
  }
  std::string title = path.substr(titleStart);
  return title != "." && title != "..";
}

// For "C:\DIR\A.TXT" the last backslash is at 6, so the title starts at 7. With no separator the
// whole string is the title.
size_t TitleStart(const std::string& path) {
  size_t at = path.find_last_of("\\:");
  return at == std::string::npos ? 0 : at + 1;
}

std::string CurrentDirectory() {
  char buffer[260] = {};
  GetCurrentDirectory(buffer, sizeof buffer);
  return buffer;
}

// The full DOS path of the name typed.
std::string ResolveName(const std::string& typed, const std::string& folder) {
  if (!typed.empty() && typed[0] == '/') return ProgramPathOf(typed);
  std::string name = typed;
  for (char& ch : name)
    if (ch == '/') ch = '\\';
  if (name.size() >= 2 && name[1] == ':') return name;
  std::string current = CurrentDirectory();
  // A name from the root takes its drive from the current directory: "\A.TXT" while in "C:\WORK"
  // becomes "C:\A.TXT".
  if (!name.empty() && name[0] == '\\') return current.substr(0, 2) + name;
  std::string base = folder.empty() ? current : folder;
  if (!base.empty() && base[0] == '/') base = ProgramPathOf(base);
  for (char& ch : base)
    if (ch == '/') ch = '\\';
  if (!base.empty() && !IsSeparator(base.back())) base += '\\';
  return base + name;
}

// Truncates to fit and always terminates: "ABCD" into 4 bytes leaves "ABC". A null buffer or zero
// size is skipped, which makes the title buffer optional.
void CopyOut(const std::string& text, LPSTR buffer, DWORD size) {
  if (!buffer || size == 0) return;
  size_t n = text.size() < size ? text.size() : size - 1;
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
}

BOOL RunFileDialog(FileDialogKind kind, OPENFILENAME* ofn) {
  DialogState& state = State();
  detail::SetCommDlgError(0);
  if (!ofn || ofn->lStructSize != sizeof(OPENFILENAME)) {
    detail::SetCommDlgError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  if (!ofn->lpstrFile || ofn->nMaxFile == 0) {
    detail::SetCommDlgError(CDERR_INITIALIZATION);
    return FALSE;
  }

  FileDialogRequest request;
  request.kind = kind;
  request.title = ofn->lpstrTitle ? ofn->lpstrTitle : "";
  request.filters = ParseFilter(ofn->lpstrFilter);
  request.filterIndex = ofn->nFilterIndex;
  // The length is bounded by nMaxFile, since the caller's buffer may hold no terminator.
  request.initialName = std::string(ofn->lpstrFile, strnlen(ofn->lpstrFile, ofn->nMaxFile));
  request.initialDir = ofn->lpstrInitialDir ? ofn->lpstrInitialDir : "";
  request.defaultExtension = ofn->lpstrDefExt ? ofn->lpstrDefExt : "";
  request.flags = ofn->Flags;
  request.owner = ofn->hwndOwner;
  if ((ofn->Flags & OFN_ENABLETEMPLATE) && ofn->lpTemplateName &&
      IS_INTRESOURCE(ofn->lpTemplateName))
    request.templateId = static_cast<WORD>(reinterpret_cast<uintptr_t>(ofn->lpTemplateName));
  // Recorded before an answer is sought, so a cancelled or failed dialog can still be inspected; a
  // record refused above leaves the previous request in place.
  state.last = request;

  FileDialogAnswer answer;
  // Queued answers win even when a presenter is set, and are used in the order they were added.
  if (!state.answers.empty()) {
    answer = state.answers.front();
    state.answers.pop_front();
  } else if (request.templateId != 0 && state.presenter) {
    // On screen, a dialog the program extends runs from its own template,
    // so its hook sees the controls and messages it expects.
    if (!forms::RunFileDialogForm(ofn, kind, &answer)) answer.cancel = true;
  } else if (!(state.presenter && state.presenter(request, &answer))) {
    answer = ReportUnanswered(request);
  }
  // No error code is set here, which lets a caller tell a cancel from a failure.
  if (answer.cancel) return FALSE;

  // The index is 1-based, so with two filters 2 is the highest accepted; 0 leaves the caller's
  // choice alone.
  if (answer.filterIndex != 0) {
    if (answer.filterIndex > request.filters.size()) {
      detail::SetCommDlgError(CDERR_INITIALIZATION);
      return FALSE;
    }
    ofn->nFilterIndex = answer.filterIndex;
  }

  std::string path = ResolveName(answer.name, request.initialDir);
  size_t titleStart = TitleStart(path);
  bool valid = IsValidName(path, titleStart);
  // The search for a dot begins at the title, so one in a folder name doesn't suppress the default
  // extension: "C:\A.B\NAME" with "TXT" becomes "C:\A.B\NAME.TXT".
  if (valid && ofn->lpstrDefExt && *ofn->lpstrDefExt &&
      path.find('.', titleStart) == std::string::npos) {
    path += ".";
    path += ofn->lpstrDefExt;
  }

  if (valid) {
    int attributes = GetFileAttributes(path.c_str());
    bool exists = attributes >= 0 && !(attributes & FA_DIRECTORY);
    // An existing directory is not a file name. It is only marked invalid here, so OFN_NOVALIDATE
    // can still let it through below.
    if (attributes >= 0 && (attributes & FA_DIRECTORY)) valid = false;
    std::string folder = path.substr(0, titleStart);
    if (valid && (ofn->Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !folder.empty()) {
      int folderAttributes = GetFileAttributes(folder.c_str());
      // The folder keeps its trailing backslash, so "C:\" has length 3 and counts as a root, which
      // is not required to show up as a directory.
      bool isRoot = folder.size() <= 3;
      if (!isRoot && (folderAttributes < 0 || !(folderAttributes & FA_DIRECTORY))) {
        detail::SetCommDlgError(FNERR_INVALIDFILENAME);
        return FALSE;
      }
    }
    if (valid && (ofn->Flags & OFN_FILEMUSTEXIST) && !exists) {
      detail::SetCommDlgError(FNERR_INVALIDFILENAME);
      return FALSE;
    }
    if (valid && kind == FileDialogKind::Save && (ofn->Flags & OFN_OVERWRITEPROMPT) && exists &&
        !answer.replaceExisting)
      return FALSE;
  }
  if (!valid && !(ofn->Flags & OFN_NOVALIDATE)) {
    detail::SetCommDlgError(FNERR_INVALIDFILENAME);
    return FALSE;
  }

  // The 1 is for the terminator. A path of 299 characters needs 300 bytes, 0x012C, stored low byte
  // first as 0x2C, 0x01.
  if (path.size() + 1 > ofn->nMaxFile) {
    // The size needed goes into the buffer's first two bytes.
    DWORD needed = static_cast<DWORD>(path.size() + 1);
    if (ofn->nMaxFile >= 2) {
      ofn->lpstrFile[0] = static_cast<char>(needed & 0xFF);
      ofn->lpstrFile[1] = static_cast<char>((needed >> 8) & 0xFF);
    }
    detail::SetCommDlgError(FNERR_BUFFERTOOSMALL);
    return FALSE;
  }
  CopyOut(path, ofn->lpstrFile, ofn->nMaxFile);
  std::string title = path.substr(titleStart);
  CopyOut(title, ofn->lpstrFileTitle, ofn->nMaxFileTitle);
  ofn->nFileOffset = static_cast<UINT>(titleStart);
  size_t dot = path.find('.', titleStart);
  // Offset of the character after the dot: 9 for "C:\A.TXT" would be wrong, as its dot is at 4 and
  // the result is 5.
  ofn->nFileExtension = dot == std::string::npos ? 0 : static_cast<UINT>(dot + 1);
  if (!valid) ofn->nFileOffset |= OFN_INVALIDNAME_BIT;
  // Both bits are results, so values left from an earlier call are cleared before the extension
  // comparison, which ignores case, may set one again.
  ofn->Flags &= ~(OFN_READONLY | OFN_EXTENSIONDIFFERENT);
  if (ofn->lpstrDefExt && dot != std::string::npos) {
    std::string extension = path.substr(dot + 1);
    std::string wanted = ofn->lpstrDefExt;
    bool same = extension.size() == wanted.size();
    for (size_t i = 0; same && i < extension.size(); ++i)
      same = std::toupper(static_cast<unsigned char>(extension[i])) ==
             std::toupper(static_cast<unsigned char>(wanted[i]));
    if (!same) ofn->Flags |= OFN_EXTENSIONDIFFERENT;
  }
  return TRUE;
}

}  // namespace

BOOL GetOpenFileName(OPENFILENAME* ofn) { return RunFileDialog(FileDialogKind::Open, ofn); }
BOOL GetSaveFileName(OPENFILENAME* ofn) { return RunFileDialog(FileDialogKind::Save, ofn); }

void QueueFileDialogAnswer(const FileDialogAnswer& answer) { State().answers.push_back(answer); }

// replaceExisting keeps its default of true, so this answer agrees to overwrite; queue a full
// FileDialogAnswer to refuse.
void AnswerFileDialog(const std::string& name, DWORD filterIndex) {
  FileDialogAnswer answer;
  answer.name = name;
  answer.filterIndex = filterIndex;
  QueueFileDialogAnswer(answer);
}

void CancelFileDialog() {
  FileDialogAnswer answer;
  answer.cancel = true;
  QueueFileDialogAnswer(answer);
}

size_t PendingFileDialogAnswers() { return State().answers.size(); }
void ClearFileDialogAnswers() { State().answers.clear(); }
// The reference is to the live state, so the next dialog changes what it shows; copy it to compare
// two requests.
const FileDialogRequest& LastFileDialogRequest() { return State().last; }
void SetFileDialogPresenter(FileDialogPresenter presenter) { State().presenter = presenter; }

}  // namespace win
