// Message boxes answered by tests, by the host's presenter, or reported as
// unanswered (see message_box.h).
#include "platform/user/message_box.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "platform/kernel/modal_answers.h"

namespace win {
namespace {

// Answers message boxes without showing a window. MessageBox describes the call in a record and
// looks for a registered answer, newest first; failing that it asks the host's presenter, and
// failing that it reports the box as unanswered. Whatever came out is stored in the record and
// logged, so tests can check which boxes appeared. Answers, logs and hooks share one state object
// with one mutex, and the presenter and beep handler are called with that mutex released.
struct Answer {
  int id = 0;
  MessageBoxPredicate matches;
  int answer = 0;
  int usesLeft = 0;  // MB_ANSWER_ALWAYS: for ever
};

struct BoxState {
  // Recursive because predicates run with it held, so one that asks for the uses left does not
  // deadlock on its own thread.
  std::recursive_mutex mutex;
  std::vector<Answer> answers;  // oldest first; tried newest first
  int nextId = 1;
  std::vector<MessageBoxRecord> log;
  std::vector<UINT> beeps;
  MessageBoxPresenter presenter = nullptr;
  BeepHandler beepHandler = nullptr;
};

// Never deleted, so it is still usable by boxes raised while static objects are being destroyed.
BoxState& State() {
  static BoxState* state = new BoxState;
  return *state;
}

// Ids start at 1, which leaves 0 free to mean that nothing was registered. Any negative count is
// stored as unlimited.
int Register(MessageBoxPredicate predicate, int answer, int count) {
  BoxState& s = State();
  std::lock_guard<std::recursive_mutex> guard(s.mutex);
  int id = s.nextId++;
  s.answers.push_back(Answer{id, std::move(predicate), answer,
                             count < 0 ? MB_ANSWER_ALWAYS : count});
  return id;
}

// The registered answer for a box, consuming one use; false when none fits.
bool TakeAnswer(const MessageBoxRecord& box, int* answer) {
  BoxState& s = State();
  std::lock_guard<std::recursive_mutex> guard(s.mutex);
  // Runs backwards so that a later registration overrides an earlier one that also fits.
  for (size_t i = s.answers.size(); i-- > 0;) {
    Answer& a = s.answers[i];
    if (a.usesLeft == 0 || !a.matches(box)) continue;
    *answer = a.answer;
    // A count of 2 drops to 1 on the first box, and the second box erases the entry. After the
    // erase the reference is dead, so the function returns at once.
    if (a.usesLeft > 0 && --a.usesLeft == 0) s.answers.erase(s.answers.begin() + i);
    return true;
  }
  return false;
}

std::string Describe(const MessageBoxRecord& box) {
  return "\"" + box.text + "\" (caption \"" + box.caption + "\", type 0x" + [&] {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04X", box.type);
    return std::string(hex);
  }() + ")";
}

}  // namespace

std::vector<int> MessageBoxButtons(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
  }
}

int MessageBoxDefaultButton(UINT type) {
  std::vector<int> buttons = MessageBoxButtons(type);
  // The default button's number sits in bits 8 to 11: MB_YESNO with MB_DEFBUTTON2 (0x100) gives
  // index 1, which is IDNO.
  size_t index = (type & MB_DEFMASK) >> 8;
  // A default past the last button falls back to the first, as Windows does.
  return index < buttons.size() ? buttons[index] : buttons[0];
}

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  MessageBoxRecord box;
  box.owner = owner;
  box.text = text ? text : "";
  // A null caption means "Error", as on Windows.
  box.caption = caption ? caption : "Error";
  box.type = type;

  int answer = 0;
  if (TakeAnswer(box, &answer)) {
    // Resolved before the check below, so the default always counts as one of the buttons.
    if (answer == MB_ANSWER_DEFAULT) answer = MessageBoxDefaultButton(type);
    std::vector<int> buttons = MessageBoxButtons(type);
    // Catches a test that answers, say, IDYES to a box with only an OK button; the report's result
    // then replaces the answer.
    if (std::find(buttons.begin(), buttons.end(), answer) == buttons.end()) {
      std::string what = Describe(box) + " was answered " + std::to_string(answer) +
                         ", which is not one of its buttons";
      answer = ReportUnansweredModal("MessageBox", what.c_str());
    }
  } else {
    MessageBoxPresenter presenter;
    {
      BoxState& s = State();
      std::lock_guard<std::recursive_mutex> guard(s.mutex);
      // Copied under the lock and called after it, so a presenter that waits for a person does not
      // block other threads here.
      presenter = s.presenter;
    }
    if (presenter) {
      answer = presenter(owner, box.text.c_str(), box.caption.c_str(), type);
    } else {
      answer = ReportUnansweredModal("MessageBox", Describe(box).c_str());
    }
  }
  box.answer = answer;
  BoxState& s = State();
  std::lock_guard<std::recursive_mutex> guard(s.mutex);
  // Logged only once answered, so a box raised from inside the presenter comes before the outer
  // one.
  s.log.push_back(std::move(box));
  return answer;
}

// Beeps are logged for tests and passed to the host's handler, if any.
void MessageBeep(UINT type) {
  BeepHandler handler;
  {
    BoxState& s = State();
    std::lock_guard<std::recursive_mutex> guard(s.mutex);
    s.beeps.push_back(type);
    handler = s.beepHandler;
  }
  if (handler) handler(type);
}

// Matches on part of the text only; the caption and type are not looked at. The returned id serves
// to remove the answer or ask for its uses left.
int AnswerMessageBox(const std::string& textContains, int answer, int count) {
  return Register(
      [textContains](const MessageBoxRecord& box) {
        return box.text.find(textContains) != std::string::npos;
      },
      answer, count);
}

int AnswerMessageBoxExact(const std::string& text, int answer, int count) {
  return Register([text](const MessageBoxRecord& box) { return box.text == text; }, answer,
                  count);
}

int AnswerMessageBoxIf(MessageBoxPredicate predicate, int answer, int count) {
  // Calling an empty std::function would throw later, inside MessageBox, so it is refused here
  // with id 0.
  if (!predicate) return 0;
  return Register(std::move(predicate), answer, count);
}

void RemoveMessageBoxAnswer(int id) {
  BoxState& s = State();
  std::lock_guard<std::recursive_mutex> guard(s.mutex);
  s.answers.erase(std::remove_if(s.answers.begin(), s.answers.end(),
                                 [id](const Answer& a) { return a.id == id; }),
                  s.answers.end());
}

void ClearMessageBoxAnswers() {
  BoxState& s = State();
  std::lock_guard<std::recursive_mutex> guard(s.mutex);
  s.answers.clear();
}

// Gives 0 for an id that is used up, removed or unknown alike, and MB_ANSWER_ALWAYS for one
// without a limit.
int MessageBoxAnswerUsesLeft(int id) {
  BoxState& s = State();
  std::lock_guard<std::recursive_mutex> guard(s.mutex);
  for (const Answer& a : s.answers) {
    if (a.id == id) return a.usesLeft;
  }
  return 0;
}

// Refers to the live log, so later boxes show up in it and ClearMessageBoxLog empties it.
const std::vector<MessageBoxRecord>& MessageBoxLog() { return State().log; }

// Clears the beeps as well, but leaves registered answers in place.
void ClearMessageBoxLog() {
  BoxState& s = State();
  std::lock_guard<std::recursive_mutex> guard(s.mutex);
  s.log.clear();
  s.beeps.clear();
}

const std::vector<UINT>& MessageBeepLog() { return State().beeps; }

// Passing null goes back to reporting boxes that no registered answer fits.
void SetMessageBoxPresenter(MessageBoxPresenter presenter) {
  BoxState& s = State();
  std::lock_guard<std::recursive_mutex> guard(s.mutex);
  s.presenter = presenter;
}

void SetBeepHandler(BeepHandler handler) {
  BoxState& s = State();
  std::lock_guard<std::recursive_mutex> guard(s.mutex);
  s.beepHandler = handler;
}

}  // namespace win
