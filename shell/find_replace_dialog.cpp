/*
 * Runs the modal Find and Replace dialog on private copies of the caller's texts, action and
 * scope, and copies them back only when the dialog ends with 1. PromptFindReplace points one
 * shared request at those copies; the dialog procedure fills the controls from it and, on a
 * button, Store reads the controls back into it. As there is a single request, a second call made
 * while the dialog is open would replace the first one's pointers.
 */
#include "shell/find_replace_dialog.h"

#include <cstring>

#include "platform/user/lparam_pointers.h"
#include "platform/user/user.h"
#include "resources/program_resources.h"
#include "shell/dialog_runner.h"
#include "shell/page_window.h"

namespace shell {

namespace {

constexpr int kEditFind = 1152;
constexpr int kEditReplace = 1153;
constexpr int kListScope = 1136;
constexpr int kButtonFind = 1025;
constexpr int kButtonReplace = 1026;
constexpr int kButtonReplaceAll = 1027;

// The order gives the scope numbers: the list index plus one is what the caller gets.
const char* const kScopeNames[] = {"Object", "Object and Regions", "Page", "Document", "Hypertext"};
constexpr int kScopeCount = 5;

struct Request {
  char* text;
  char* replace;
  int16_t* action;
  int16_t* scope;
};
// Points into the local buffers of the running PromptFindReplace call, so it holds good only until
// that call clears it.
Request g_request{};

void Store(win::HWND dialog, int16_t action) {
  win::GetDlgItemText(dialog, kEditFind, g_request.text, kFindTextSize);
  win::GetDlgItemText(dialog, kEditReplace, g_request.replace, kFindTextSize);
  // With nothing selected the answer is -1 and the scope stays as it was; index 0 is stored as 1
  // and index 4 as 5.
  const auto chosen = static_cast<int>(win::SendDlgItemMessage(dialog, kListScope, win::CB_GETCURSEL, 0, 0));
  if (chosen >= 0 && chosen < kScopeCount) *g_request.scope = static_cast<int16_t>(chosen + 1);
  *g_request.action = action;
}

win::BOOL FindReplaceProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM) {
  switch (message) {
    case win::WM_INITDIALOG: {
      // One character less than the buffer leaves room for the terminating zero when Store reads
      // the text.
      win::SendDlgItemMessage(dialog, kEditFind, win::EM_LIMITTEXT, kFindTextSize - 1, 0);
      win::SendDlgItemMessage(dialog, kEditReplace, win::EM_LIMITTEXT, kFindTextSize - 1, 0);
      win::SetDlgItemText(dialog, kEditFind, g_request.text);
      win::SetDlgItemText(dialog, kEditReplace, g_request.replace);
      for (const char* name : kScopeNames)
        win::SendDlgItemMessage(dialog, kListScope, win::CB_ADDSTRING, 0, win::PtrToLParam(name));
      const int scope = *g_request.scope;
      if (scope >= 1 && scope <= kScopeCount)
        win::SendDlgItemMessage(dialog, kListScope, win::CB_SETCURSEL, static_cast<win::WPARAM>(scope - 1), 0);
      CenterOnFrame(dialog);
      return 1;
    }
    case win::WM_COMMAND:
      switch (static_cast<int>(wParam)) {
        case kButtonFind:
        // The Enter key arrives as IDOK and so acts as Find.
        case win::IDOK:
          Store(dialog, 1);
          win::EndDialog(dialog, 1);
          return 1;
        case kButtonReplace:
          Store(dialog, 2);
          win::EndDialog(dialog, 1);
          return 1;
        case kButtonReplaceAll:
          Store(dialog, 3);
          win::EndDialog(dialog, 1);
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

}  // namespace

int16_t PromptFindReplace(char* text, char* replace, int16_t* action, int16_t* scope) {
  if (text == nullptr || replace == nullptr || action == nullptr || scope == nullptr) return 0;
  // The dialog writes into copies, so that Cancel changes nothing.
  char findCopy[kFindTextSize], replaceCopy[kFindTextSize];
  // strncpy writes no zero when the source fills the count, hence the explicit one in the last
  // place.
  std::strncpy(findCopy, text, kFindTextSize - 1);
  findCopy[kFindTextSize - 1] = '\0';
  std::strncpy(replaceCopy, replace, kFindTextSize - 1);
  replaceCopy[kFindTextSize - 1] = '\0';
  int16_t newAction = *action, newScope = *scope;
  g_request = Request{findCopy, replaceCopy, &newAction, &newScope};
  const int result = win::DialogBox(resources::ProgramInstance(), win::MAKEINTRESOURCE(kFindReplaceDialogId),
                                    GetPageWindowFrame(), FindReplaceProc);
  g_request = Request{};
  if (result != 1) return 0;
  // All 128 bytes are copied whatever the text length, so the caller's buffers must be that large.
  std::memcpy(text, findCopy, kFindTextSize);
  std::memcpy(replace, replaceCopy, kFindTextSize);
  *action = newAction;
  *scope = newScope;
  return 1;
}

}  // namespace shell
