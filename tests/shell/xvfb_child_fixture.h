// The child side of a run under xvfb-run: the X application set up once
// around the child's tests (only in the child, marked by its variable), and
// the program test that stops the host after each.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/selection_state.h"
#include "platform/host/host.h"
#include "shell/command_router.h"
#include "store/object_tree.h"
#include "tests/shell/startup_test_support.h"

namespace xvfb_child {

class ChildApplication : public ::testing::Environment {
 public:
  explicit ChildApplication(const char* childVariable) : variable_(childVariable) {}
  bool IsChild() const { return std::getenv(variable_) != nullptr; }
  void SetUp() override {
    if (IsChild()) win::host::EnsureApplication();
  }
  void TearDown() override {
    if (IsChild()) win::host::ShutDownApplication();
  }

 private:
  const char* variable_;
};

class OnScreenProgramTest : public startup_test::ProgramTest {
 protected:
  // The program started on the X server with a new diagram: its page, made
  // current; 0 without a display or a page.
  store::ObjectId StartWithNewDiagram() {
    if (!win::host::HasDisplay() || !win::host::StartHost()) return 0;
    StartAndRun("-nosplash");
    shell::DispatchCommand(101, 0, 0);  // New
    harness::PumpUntilIdle();
    const store::ObjectId page = store::GetFirstChild(store::GetPageListHeader(1));
    if (page) engine::MakePageCurrent(page, -1);
    return page;
  }
  void TearDown() override {
    ProgramTest::TearDown();
    win::host::StopHost();
  }
};

}  // namespace xvfb_child
