// The file dialogs' own form, for templates the program extends them with:
// the name field, the file and folder lists and the file types, with the
// ids Windows' dialog gives them, so the program's hook finds them.
#include <fnmatch.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/commdlg/dialog_forms.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/file_paths.h"
#include "platform/user/user.h"

namespace win::forms {
namespace {

namespace fs = std::filesystem;

// The state of one dialog run. It lives on the stack of RunFileDialogForm, and FileProc reaches it
// through DWL_USER; ofn and answer stay the caller's.
struct FileForm {
  const OPENFILENAME* ofn = nullptr;
  FileDialogKind kind = FileDialogKind::Open;
  FileDialogAnswer* answer = nullptr;
  // A host path in UTF-8, while filters and pattern are in the program's code page.
  fs::path dir;
  std::vector<std::pair<std::string, std::string>> filters;
  // Counts from 0, where nFilterIndex and the answer's filterIndex count from 1.
  size_t filter = 0;
  std::string pattern;  // the wildcards listed now
};

// Tries each piece between semicolons, ignoring case. For "*.QVD;*.TXT" the first end is 5, so
// "*.QVD" is tried, then start becomes 6 and the rest is the last piece. An empty piece matches
// nothing.
bool Matches(const std::string& name, const std::string& patterns) {
  size_t start = 0;
  while (start <= patterns.size()) {
    size_t end = patterns.find(';', start);
    std::string one = patterns.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // "*.*" is every file, as DOS reads it, with or without a dot.
    if (one == "*.*" || (!one.empty() && fnmatch(one.c_str(), name.c_str(), FNM_CASEFOLD) == 0)) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

bool HasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

// Rebuilds both lists and the folder label from dir and pattern, so it must run after either
// changes. The name field is left to the caller.
void Refill(HWND dlg, FileForm* f) {
  SendDlgItemMessage(dlg, kFileList, LB_RESETCONTENT, 0, 0);
  SendDlgItemMessage(dlg, kDirList, LB_RESETCONTENT, 0, 0);
  std::vector<std::string> files, dirs;
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives empty lists instead of an exception.
  for (const auto& entry : fs::directory_iterator(f->dir, fs::directory_options::skip_permission_denied, ec)) {
    std::string name = Utf8ToAnsi(entry.path().filename().string());
    std::error_code e2;
    // Folders are listed whatever the pattern, so a filter never blocks the way down.
    if (entry.is_directory(e2)) dirs.push_back(name);
    else if (Matches(name, f->pattern)) files.push_back(name);
  }
  std::sort(files.begin(), files.end());
  std::sort(dirs.begin(), dirs.end());
  for (const auto& n : files) SendDlgItemMessage(dlg, kFileList, LB_ADDSTRING, 0, PtrToLParam(n.c_str()));
  if (f->dir.has_parent_path() && f->dir != f->dir.root_path())
    SendDlgItemMessage(dlg, kDirList, LB_ADDSTRING, 0, PtrToLParam("[..]"));
  for (const auto& n : dirs) {
    // The brackets are part of the item's text; the kDirList case in FileProc strips them again.
    std::string item = "[" + n + "]";
    SendDlgItemMessage(dlg, kDirList, LB_ADDSTRING, 0, PtrToLParam(item.c_str()));
  }
  SetDlgItemText(dlg, kDirLabel, ProgramPathOf(f->dir.string()).c_str());
}

std::string ItemText(HWND dlg, int id, LRESULT index) {
  LRESULT n = SendDlgItemMessage(dlg, id, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (n < 0) return {};
  // One byte more than the length, for the terminator LB_GETTEXT writes; the resize below drops
  // it.
  std::string s(static_cast<size_t>(n) + 1, '\0');
  SendDlgItemMessage(dlg, id, LB_GETTEXT, static_cast<WPARAM>(index), PtrToLParam(s.data()));
  s.resize(static_cast<size_t>(n));
  return s;
}

// The host path a typed name stands for, from the folder shown.
fs::path Resolve(const FileForm* f, const std::string& typed) {
  // "C:\DIR\A.QVD" and "\DIR\A.QVD" are converted as program paths, "/dir/a.qvd" is taken as a
  // host path already, and "A.QVD" is looked up in the folder shown.
  bool dos = typed.size() >= 2 && typed[1] == ':';
  if (dos || (!typed.empty() && (typed[0] == '\\' || typed[0] == '/'))) {
    if (!dos && typed[0] == '/') return fs::path(AnsiToUtf8(typed));
    return fs::path(HostPathOf(typed.c_str()));
  }
  return fs::path(HostPathIn(f->dir.string(), typed.c_str()));
}

// Moves only to a folder that exists; otherwise dir and the lists stay as they were. Canonical
// form keeps ".." steps from piling up in dir.
void ChangeDir(HWND dlg, FileForm* f, const fs::path& to) {
  std::error_code ec;
  fs::path canon = fs::weakly_canonical(to, ec);
  if (ec || !fs::is_directory(canon, ec)) return;
  f->dir = canon;
  Refill(dlg, f);
}

// Returns true only once the answer is filled in and the dialog may end. A wildcard or a folder
// name only changes what is listed, and false keeps the dialog open.
bool Ok(HWND dlg, FileForm* f) {
  char typed[260] = {};
  GetDlgItemText(dlg, kFileName, typed, sizeof typed);
  std::string name = typed;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (name.empty()) return false;
  if (HasWildcard(name)) {
    f->pattern = name;
    Refill(dlg, f);
    return false;
  }
  fs::path path = Resolve(f, name);
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    ChangeDir(dlg, f, path);
    // Puts the pattern back, or the next OK would look for the same folder name inside the folder
    // just entered.
    SetDlgItemText(dlg, kFileName, f->pattern.c_str());
    return false;
  }
  // Existence is tested with the default extension added: with "QVD", a typed "PLAN" is looked up
  // as "PLAN.QVD". The answer itself is built from path, without that addition.
  fs::path checked = path;
  if (f->ofn->lpstrDefExt && *f->ofn->lpstrDefExt && !path.has_extension())
    checked += std::string(".") + AnsiToUtf8(f->ofn->lpstrDefExt);
  bool exists = fs::exists(checked, ec);
  const char* title = f->ofn->lpstrTitle ? f->ofn->lpstrTitle : (f->kind == FileDialogKind::Open ? "Open" : "Save As");
  if (f->kind == FileDialogKind::Open && (f->ofn->Flags & OFN_FILEMUSTEXIST) && !exists) {
    std::string text = name + "\nFile not found.\nPlease verify the correct filename was given.";
    MessageBox(dlg, text.c_str(), title, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  f->answer->replaceExisting = true;
  if (f->kind == FileDialogKind::Save && (f->ofn->Flags & OFN_OVERWRITEPROMPT) && exists) {
    std::string text = Utf8ToAnsi(checked.filename().string()) + " already exists.\nDo you want to replace it?";
    // Answering No leaves the dialog open, with cancel still true from RunFileDialogForm.
    if (MessageBox(dlg, text.c_str(), title, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) return false;
  }
  f->answer->cancel = false;
  f->answer->name = Utf8ToAnsi(path.string());
  f->answer->filterIndex = f->filters.empty() ? 0 : static_cast<DWORD>(f->filter + 1);
  return true;
}

// A nonzero result means the hook has dealt with the message. WM_INITDIALOG does not come this
// way, as the hook gets a different lParam there.
UINT CallHook(FileForm* f, HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!(f->ofn->Flags & OFN_ENABLEHOOK) || !f->ofn->lpfnHook) return 0;
  return f->ofn->lpfnHook(dlg, message, wParam, lParam);
}

BOOL FileProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* f = static_cast<FileForm*>(LParamToPtr(GetWindowLong(dlg, DWL_USER)));
  if (message == WM_INITDIALOG) {
    f = static_cast<FileForm*>(LParamToPtr(lParam));
    SetWindowLong(dlg, DWL_USER, lParam);
    if (f->ofn->lpstrTitle) SetWindowText(dlg, f->ofn->lpstrTitle);
    for (const auto& [description, pattern] : f->filters)
      SendDlgItemMessage(dlg, kFileTypes, CB_ADDSTRING, 0, PtrToLParam(description.c_str()));
    SendDlgItemMessage(dlg, kFileTypes, CB_SETCURSEL, static_cast<WPARAM>(f->filter), 0);
    // Bounded by nMaxFile, so a buffer without a terminator is not read past its end.
    std::string initial = f->ofn->lpstrFile ? std::string(f->ofn->lpstrFile, strnlen(f->ofn->lpstrFile, f->ofn->nMaxFile)) : "";
    SetDlgItemText(dlg, kFileName, initial.empty() ? f->pattern.c_str() : initial.c_str());
    if (f->ofn->Flags & OFN_HIDEREADONLY)
      if (HWND ro = GetDlgItem(dlg, kReadOnly)) ShowWindow(ro, SW_HIDE);
    Refill(dlg, f);
    // Called after the controls are filled, so the hook can change them. It receives the
    // OPENFILENAME, not the FileForm in lParam.
    if ((f->ofn->Flags & OFN_ENABLEHOOK) && f->ofn->lpfnHook)
      return f->ofn->lpfnHook(dlg, WM_INITDIALOG, wParam, PtrToLParam(f->ofn)) ? TRUE : FALSE;
    return TRUE;
  }
  // Messages that arrive before WM_INITDIALOG find no state stored yet.
  if (!f) return FALSE;
  if (CallHook(f, dlg, message, wParam, lParam)) return TRUE;
  if (message != WM_COMMAND) return FALSE;
  // The notification code is the high word of lParam and wParam is the bare control id, the 16-bit
  // layout of WM_COMMAND.
  WORD code = HIWORD(static_cast<DWORD>(lParam));
  switch (wParam) {
    case kFileList: {
      LRESULT sel = SendDlgItemMessage(dlg, kFileList, LB_GETCURSEL, 0, 0);
      if (sel < 0) return TRUE;
      if (code == LBN_SELCHANGE || code == LBN_DBLCLK) SetDlgItemText(dlg, kFileName, ItemText(dlg, kFileList, sel).c_str());
      // Posted, so OK runs after this notification is finished and passes the hook first.
      if (code == LBN_DBLCLK) PostMessage(dlg, WM_COMMAND, IDOK, 0);
      return TRUE;
    }
    case kDirList: {
      if (code != LBN_DBLCLK) return TRUE;
      LRESULT sel = SendDlgItemMessage(dlg, kDirList, LB_GETCURSEL, 0, 0);
      std::string item = sel >= 0 ? ItemText(dlg, kDirList, sel) : "";
      // A real entry has at least one character between its brackets; this also catches no
      // selection.
      if (item.size() < 3) return TRUE;
      std::string name = item.substr(1, item.size() - 2);
      ChangeDir(dlg, f, name == ".." ? f->dir.parent_path() : f->dir / AnsiToUtf8(name));
      return TRUE;
    }
    case kFileTypes: {
      if (code != CBN_SELCHANGE) return TRUE;
      LRESULT sel = SendDlgItemMessage(dlg, kFileTypes, CB_GETCURSEL, 0, 0);
      if (sel < 0 || static_cast<size_t>(sel) >= f->filters.size()) return TRUE;
      f->filter = static_cast<size_t>(sel);
      f->pattern = f->filters[f->filter].second;
      char typed[260] = {};
      GetDlgItemText(dlg, kFileName, typed, sizeof typed);
      // Replaces only an empty field or a wildcard, so a file name already typed survives a change
      // of type.
      if (!typed[0] || HasWildcard(typed)) SetDlgItemText(dlg, kFileName, f->pattern.c_str());
      Refill(dlg, f);
      return TRUE;
    }
    case IDOK:
      if (Ok(dlg, f)) EndDialog(dlg, IDOK);
      return TRUE;
    case IDCANCEL:
      f->answer->cancel = true;
      EndDialog(dlg, IDCANCEL);
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace

// False means the dialog did not run; a cancel returns true with answer->cancel set.
bool RunFileDialogForm(const OPENFILENAME* ofn, FileDialogKind kind, FileDialogAnswer* answer) {
  if (!ofn || !answer || !(ofn->Flags & OFN_ENABLETEMPLATE) || !ofn->lpTemplateName) return false;
  FileForm f;
  f.ofn = ofn;
  f.kind = kind;
  f.answer = answer;
  // Set beforehand, so only a successful Ok turns the answer into a choice.
  answer->cancel = true;
  // The filter list: description and pattern pairs, ended by an empty one.
  for (const char* p = ofn->lpstrFilter; p && *p;) {
    // For "Plans\0*.QVD\0\0" p advances 6, then 6 more, and stops at the empty string. A
    // description with no pattern after it is dropped.
    std::string description = p;
    p += description.size() + 1;
    if (!*p) break;
    std::string pattern = p;
    p += pattern.size() + 1;
    f.filters.push_back({description, pattern});
  }
  // An index of 2 selects filters[1]; 0 or one past the list keeps the first.
  if (ofn->nFilterIndex >= 1 && ofn->nFilterIndex <= f.filters.size()) f.filter = ofn->nFilterIndex - 1;
  f.pattern = f.filters.empty() ? "*.*" : f.filters[f.filter].second;
  std::error_code ec;
  f.dir = ofn->lpstrInitialDir && *ofn->lpstrInitialDir ? fs::path(HostPathOf(ofn->lpstrInitialDir))
                                                         : fs::current_path(ec);
  if (!fs::is_directory(f.dir, ec)) f.dir = fs::current_path(ec);
  // Returns only when the dialog has ended, so the pointer to the local f stays valid throughout.
  int result = DialogBoxParam(ofn->hInstance, ofn->lpTemplateName, ofn->hwndOwner, FileProc, PtrToLParam(&f));
  return result != -1;
}

}  // namespace win::forms
