// What happens when a modal call has nobody to answer it.
//
// Headless, every modal call (message boxes, dialog boxes, common dialogs)
// is answered by what a test registered beforehand; without a host there is
// no person to ask. A call that finds no answer must not block: it reports
// itself here and returns whatever the handler returns.
//
// The default handler prints the call to stderr and aborts the process, so
// a forgotten answer can never hang a run. The test harness installs a
// handler that records a test failure and returns a cancel-like result, so
// the program goes on and the test reports what was asked.
#pragma once

namespace win {

// `kind` names the call ("MessageBox", "DialogBox", "GetOpenFileName" ...);
// `description` says what was asked (the text and caption, the template
// id). The result is what the modal call returns (for a message box 0,
// Windows' "could not be shown", or a button id).
using UnansweredModalHandler = int (*)(const char* kind, const char* description);

// Installs a handler (null restores the default); returns the previous one.
UnansweredModalHandler SetUnansweredModalHandler(UnansweredModalHandler handler);

// Called by a modal call that found no answer.
int ReportUnansweredModal(const char* kind, const char* description);

}  // namespace win
