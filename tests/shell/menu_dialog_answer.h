// Opens a dialog from its menu item in the running program and answers it
// once, as a person would.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "platform/user/user.h"
#include "shell/frame_window.h"
#include "tests/harness/harness.h"

namespace shell_test {

inline void RunMenuDialog(int templateId, unsigned command, std::function<void(win::HWND)> answer) {
  int shown = 0;
  harness::AnswerDialog(win::MAKEINTRESOURCE(templateId), [&](win::HWND dlg) {
    ++shown;
    answer(dlg);
  }, 1);
  ASSERT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), command));
  harness::PumpUntilIdle();
  EXPECT_EQ(shown, 1);
}

}  // namespace shell_test
