// The running program with the method layer installed as the start-up
// installs it (its hooks, menu bar 10000, its options read) and a first
// page made by New, current and in its window: the ground of the method
// layer's tests through the harness.
#pragma once

#include <string>
#include <vector>

#include "method/method_settings.h"
#include "shell/command_router.h"
#include "shell/frame_window.h"
#include "shell/page_window.h"
#include "store/engine_interface.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "tests/engine/page_program_fixture.h"
#include "tests/shell/startup_test_support.h"

namespace method_test {

class MethodProgramTest : public startup_test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    StartAndRun("-nosplash");
    NewDocument();
  }

  // New, as the File menu runs it; the first page of the new diagram,
  // current and in its window.
  void NewDocument() {
    shell::DispatchCommand(101, 0, 0);
    harness::PumpUntilIdle();
    page = store::GetFirstChild(store::GetPageListHeader(1));
    if (page && engine::GetCurrentPage() != page) engine::MakePageCurrent(page, -1);
    window = page ? shell::FindPageWindow(page) : 0;
    harness::PumpUntilIdle();
  }

  // A command as a menu item or accelerator sends it.
  static void Command(uint16_t id) {
    shell::DispatchCommand(id, 0, 0);
    harness::PumpUntilIdle();
  }

  // A box, 100 x 60 unless told, as the Box tool leaves it.
  store::ObjectId AddBox(int16_t cx, int16_t cy, int16_t w = 100, int16_t h = 60) {
    store::ObjectId box = engine::testing::AddBoxToPage(page, cx, cy, w, h);
    harness::PumpUntilIdle();
    return box;
  }

  store::ObjectId page = 0;
  win::HWND window = 0;
};

}  // namespace method_test
