// COMMDLG: the common Open and Save dialogs.
//
// GetOpenFileName and GetSaveFileName take an OPENFILENAME with a filter
// list of zero-separated description and pattern pairs (ended by an extra
// zero), a 1-based filter index, a file buffer holding the initial name and
// receiving the full path, an optional file-title buffer, an initial
// folder, a title, a default extension, flags and an optional dialog
// template (lpTemplateName with OFN_ENABLETEMPLATE).
//
// Without a screen the dialogs are answered by the test that runs them: it
// queues answers (a file name with an optional filter index, or cancel)
// before the call, and each dialog takes the next one. Without a queued
// answer the host's presenter (SetFileDialogPresenter) asks a person. A
// dialog that finds neither is reported as an unanswered modal call
// (platform/kernel/modal_answers.h), never left waiting: a handler result
// of 0 cancels it.
#pragma once

#include <string>
#include <vector>

#include "platform/commdlg/print_dialog.h"
#include "platform/win_types.h"

namespace win {

using LPOFNHOOKPROC = UINT (*)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAME {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  LPCSTR lpstrFilter;
  LPSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;
  LPSTR lpstrFile;
  DWORD nMaxFile;
  LPSTR lpstrFileTitle;
  DWORD nMaxFileTitle;
  LPCSTR lpstrInitialDir;
  LPCSTR lpstrTitle;
  DWORD Flags;
  UINT nFileOffset;     // of the name in lpstrFile; top bit: the name is invalid
  UINT nFileExtension;  // of the extension in lpstrFile, 0 when it has none
  LPCSTR lpstrDefExt;
  LPARAM lCustData;
  LPOFNHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;
};

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_SHOWHELP = 0x00000010;
constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
constexpr DWORD OFN_ENABLETEMPLATE = 0x00000040;
constexpr DWORD OFN_ENABLETEMPLATEHANDLE = 0x00000080;
constexpr DWORD OFN_NOVALIDATE = 0x00000100;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_EXTENSIONDIFFERENT = 0x00000400;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
constexpr DWORD OFN_SHAREAWARE = 0x00004000;
constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
constexpr DWORD OFN_NOTESTFILECREATE = 0x00010000;

// The top bit of nFileOffset: with OFN_NOVALIDATE the dialog returns a name
// it could not accept and marks it so.
constexpr UINT OFN_INVALIDNAME_BIT = 0x8000;

// The file dialogs' own error codes (CDERR_STRUCTSIZE and the other codes
// every common dialog shares are in common_dialog.h).
constexpr DWORD FNERR_SUBCLASSFAILURE = 0x3001;
constexpr DWORD FNERR_INVALIDFILENAME = 0x3002;
constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

BOOL GetOpenFileName(OPENFILENAME* ofn);
BOOL GetSaveFileName(OPENFILENAME* ofn);

// ---- Headless answers ----

enum class FileDialogKind { Open, Save };

struct FileDialogAnswer {
  bool cancel = false;
  // The name typed: relative to the dialog's folder (lpstrInitialDir, else
  // the current directory), a DOS path ("C:\\DIR\\NAME.EXT") or an absolute
  // host path ("/tmp/x/name.qvd").
  std::string name;
  // The filter chosen (1-based); 0 keeps the dialog's nFilterIndex.
  DWORD filterIndex = 0;
  // The answer to the overwrite question of OFN_OVERWRITEPROMPT; No
  // cancels the dialog.
  bool replaceExisting = true;
};

// What a dialog was asked to show, for tests to check.
struct FileDialogRequest {
  FileDialogKind kind = FileDialogKind::Open;
  std::string title;
  std::vector<std::pair<std::string, std::string>> filters;  // description, pattern
  DWORD filterIndex = 0;
  std::string initialName;
  std::string initialDir;
  std::string defaultExtension;
  DWORD flags = 0;
  WORD templateId = 0;  // MAKEINTRESOURCE id of the template, 0 for none
  HWND owner = 0;
};

void QueueFileDialogAnswer(const FileDialogAnswer& answer);
void AnswerFileDialog(const std::string& name, DWORD filterIndex = 0);
void CancelFileDialog();
// Answers still queued (a test can check that every answer was used).
size_t PendingFileDialogAnswers();
void ClearFileDialogAnswers();
// The request of the last dialog run.
const FileDialogRequest& LastFileDialogRequest();

// The host's on-screen dialog: fills the answer and returns true, or false
// when it cannot show one. Null removes it.
using FileDialogPresenter = bool (*)(const FileDialogRequest& request, FileDialogAnswer* answer);
void SetFileDialogPresenter(FileDialogPresenter presenter);

}  // namespace win
