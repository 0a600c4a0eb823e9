// What the common dialogs share: the one extended error they all report,
// and the queue of headless answers each keeps for its own record type.
#pragma once

#include <utility>
#include <vector>

#include "platform/win_types.h"

namespace win {

// Errors every common dialog may report.
constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
constexpr DWORD CDERR_INITIALIZATION = 0x0002;
constexpr DWORD CDERR_MEMALLOCFAILURE = 0x0009;

// The error of the last common dialog of any kind; 0 after success or a
// cancel.
DWORD CommDlgExtendedError();

namespace detail {

void SetCommDlgError(DWORD error);

// Answers given by tests, the newest tried first; each answers `count`
// dialogs (0: every one) before it is dropped.
template <class Answer>
class AnswerQueue {
 public:
  void Add(Answer answer, int count) { answers_.push_back({std::move(answer), count}); }
  void Clear() { answers_.clear(); }
  // The answer for this dialog, when there is one.
  bool Take(Answer* out) {
    if (answers_.empty()) return false;
    auto& newest = answers_.back();
    *out = newest.first;
    if (newest.second > 0 && --newest.second == 0) answers_.pop_back();
    return true;
  }

 private:
  std::vector<std::pair<Answer, int>> answers_;
};

}  // namespace detail
}  // namespace win
