// Answers for modal dialog boxes, given by tests (or by a host that has no
// real dialog of its own).
//
// DialogBox runs the dialog's real procedure: WM_INITDIALOG, its controls,
// its notifications. When the dialog's loop first goes idle, the newest
// answer registered for its template is called with the dialog window; it
// sets controls through the real messages and presses a button (for
// instance PressDialogButton(dialog, IDOK)), and the dialog's procedure
// calls EndDialog as it would for a person. An answer that leaves the
// dialog open, or a dialog with no answer and no presenter, is reported as
// an unanswered modal call (platform/kernel/modal_answers.h) and the
// dialog ends with what that handler returns. With a presenter installed
// (platform/user/presenter.h) and no answer, the dialog's loop waits for a
// person instead.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/user/user_types.h"

namespace win {

using DialogAnswer = std::function<void(HWND dialog)>;
constexpr int DLG_ANSWER_ALWAYS = -1;

// By template: MAKEINTRESOURCE(id) or a name (case-insensitive).
int AnswerDialog(LPCSTR templateName, DialogAnswer answer, int count = DLG_ANSWER_ALWAYS);
// By the dialog's caption, for dialogs made from templates in memory.
int AnswerDialogByCaption(const std::string& caption, DialogAnswer answer,
                          int count = DLG_ANSWER_ALWAYS);
void RemoveDialogAnswer(int id);
void ClearDialogAnswers();

struct DialogRecord {
  std::string templateName;  // "#2000" for a numbered template
  std::string caption;
  int result = 0;
  bool answered = false;
};
// Every modal dialog run since the log was cleared.
const std::vector<DialogRecord>& DialogLog();
void ClearDialogLog();

// What a person's click on a dialog's button does: the button is pressed
// and released (BN_CLICKED, auto check boxes and radio buttons change).
void PressDialogButton(HWND dialog, int id);

}  // namespace win
