// Message boxes and the beep.
//
// MessageBox(owner, text, caption, type) shows a box and returns the id of
// the button pressed (IDOK ... IDNO), 0 when it could not be shown. Where
// the answer comes from, in this order:
//   1. an answer a test registered (below) whose match fits the box: the
//      newest registered answer is tried first;
//   2. the presenter, a function the host installs to show a real box to a
//      person and return the button pressed;
//   3. nobody: the box is reported as an unanswered modal call
//      (platform/kernel/modal_answers.h), never left waiting, and
//      MessageBox returns what that handler returns.
// Every box shown is logged (owner, text, caption, type, answer) for tests
// to read. A null text counts as "", a null caption as "Error", as on
// Windows.
//
// Registering answers:
//   AnswerMessageBox("Save changes", IDNO);            // text contains
//   AnswerMessageBox("Open failure", IDOK, 1);         // once only
//   AnswerMessageBoxExact("Open failure", IDOK);       // whole text
//   AnswerMessageBoxIf([](const MessageBoxRecord& b) {
//     return (b.type & MB_ICONMASK) == MB_ICONSTOP; }, MB_ANSWER_DEFAULT);
// An answer is used `count` times (MB_ANSWER_ALWAYS: for ever) and then
// dropped. MB_ANSWER_DEFAULT presses the box's default button. An answer
// that is not one of the box's buttons (IDYES for an MB_OK box) is a
// mistake in the test and is reported like an unanswered box.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win_types.h"

// The button ids are the dialog ids of the window layer, which defines them
// with the dialog constants when it is present.
#if __has_include("platform/user/user_types.h")
#include "platform/user/user_types.h"
#else
namespace win {
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
}  // namespace win
#endif

namespace win {

// Buttons.
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_RETRYCANCEL = 0x0005;
// Icons.
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONASTERISK = 0x0040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
// Default button.
constexpr UINT MB_DEFBUTTON1 = 0x0000;
constexpr UINT MB_DEFBUTTON2 = 0x0100;
constexpr UINT MB_DEFBUTTON3 = 0x0200;
// Modality.
constexpr UINT MB_APPLMODAL = 0x0000;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr UINT MB_TASKMODAL = 0x2000;
constexpr UINT MB_NOFOCUS = 0x8000;
// Masks of the fields above.
constexpr UINT MB_TYPEMASK = 0x000F;
constexpr UINT MB_ICONMASK = 0x00F0;
constexpr UINT MB_DEFMASK = 0x0F00;
constexpr UINT MB_MODEMASK = 0x3000;
constexpr UINT MB_MISCMASK = 0xC000;

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// The beep: -1 (0xFFFF) the speaker, otherwise an MB_ICON value. Logged
// for tests and passed to the beep handler the host installs.
void MessageBeep(UINT type);

// ---- Answers and the log (headless runs and tests) ----

struct MessageBoxRecord {
  HWND owner = 0;
  std::string text;     // Windows-1252
  std::string caption;
  UINT type = 0;
  int answer = 0;       // what MessageBox returned
};

constexpr int MB_ANSWER_ALWAYS = -1;   // as a count
constexpr int MB_ANSWER_DEFAULT = -1;  // as an answer: the default button

using MessageBoxPredicate = std::function<bool(const MessageBoxRecord& box)>;

// Each returns an id for RemoveMessageBoxAnswer.
int AnswerMessageBox(const std::string& textContains, int answer,
                     int count = MB_ANSWER_ALWAYS);
int AnswerMessageBoxExact(const std::string& text, int answer, int count = MB_ANSWER_ALWAYS);
int AnswerMessageBoxIf(MessageBoxPredicate predicate, int answer,
                       int count = MB_ANSWER_ALWAYS);
void RemoveMessageBoxAnswer(int id);
void ClearMessageBoxAnswers();
// How many uses are left of an answer (MB_ANSWER_ALWAYS for ever, 0 once
// used up or removed).
int MessageBoxAnswerUsesLeft(int id);

const std::vector<MessageBoxRecord>& MessageBoxLog();
void ClearMessageBoxLog();
// Beeps since the log was last cleared, in order.
const std::vector<UINT>& MessageBeepLog();

// The button ids a box type offers, in order, and its default button.
std::vector<int> MessageBoxButtons(UINT type);
int MessageBoxDefaultButton(UINT type);

// The host's real box: returns the button pressed. Null removes it.
using MessageBoxPresenter = int (*)(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
void SetMessageBoxPresenter(MessageBoxPresenter presenter);
using BeepHandler = void (*)(UINT type);
void SetBeepHandler(BeepHandler handler);

}  // namespace win
