/*
 * Forwards the test hooks to the window layer's internals; the popup chooser and input source are
 * stored through returned references and stay in force until replaced or cleared by
 * ResetUserState.
 */
#include "platform/user/user_testing.h"

#include "platform/user/dialog_answers.h"
#include "platform/user/window_internal.h"

namespace win::detail {
void ResetWindows();
void ResetQueue();
void ResetInput();
void ResetMenus();
void ResetClipboard();
void ResetOle();

void ForgetDoubleClick();
using ScriptedInputSource = bool (*)();
ScriptedInputSource& InputSource();
HWND InnermostModalDialog();
using PopupChooser = UINT (*)(HMENU menu, HWND owner);
PopupChooser& PopupMenuChooser();
}  // namespace win::detail

namespace win::testing {

void ResetUserState() {
  // The presenter is dropped first, so the resets below run with none installed.
  SetPresenter(nullptr);
  detail::ResetWindows();
  detail::ResetOle();
  detail::ResetQueue();
  detail::ResetInput();
  detail::ResetMenus();
  detail::ResetClipboard();
  ClearDialogAnswers();
  ClearDialogLog();
  // Both accessors return references, so assigning null clears the stored hook and keeps one
  // test's from answering in the next.
  detail::PopupMenuChooser() = nullptr;
  detail::InputSource() = nullptr;
}

void SetPopupMenuChooser(PopupMenuChooser chooser) { detail::PopupMenuChooser() = chooser; }

bool HasPendingMessages() { return detail::HasPendingWork(); }

void ForgetDoubleClick() { detail::ForgetDoubleClick(); }

void SetScriptedInputSource(ScriptedInputSource source) { detail::InputSource() = source; }

HWND ActiveModalDialog() { return detail::InnermostModalDialog(); }

}  // namespace win::testing
