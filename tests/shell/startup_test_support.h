// Starts the whole program headless in this process, as its entry point
// would, and drives it through the harness.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/selection_state.h"
#include "method/method_dispatch.h"
#include "platform/kernel/memory_testing.h"
#include "resources/program_resources.h"
#include "shell/diagram_changed.h"
#include "shell/document_names.h"
#include "shell/frame_window.h"
#include "shell/startup.h"
#include "store/hook_table.h"
#include "store/object_table.h"
#include "tests/harness/harness.h"

namespace startup_test {

// The method layer's requests as the stand-in received them.
inline std::vector<method::MethodRequestRecord>& Requests() {
  static std::vector<method::MethodRequestRecord> r;
  return r;
}
inline void RecordRequest(const method::MethodRequestRecord& r) { Requests().push_back(r); }

// A file's whole contents, empty when it cannot be read.
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The Windows directory of the running test, as the host sees it.
inline std::string WindowsDirectory() {
  const char* dir = std::getenv("QUORVEL_WINDIR");
  return dir ? dir : "";
}

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetShell();
    Requests().clear();
    method::SetMethodRequestObserver(RecordRequest);
    instance_ = resources::InstallProgramResources();
  }
  // Ends the running program and gives the next start a fresh window
  // system, as a new process would have.
  void Restart() {
    win::HWND frame = shell::GetFrameWindow();
    EndTextMode();
    if (frame && win::IsWindow(frame)) win::DestroyWindow(frame);
    harness::PumpUntilIdle();
    harness::ResetPlatform();
    ResetShell();
  }
  void ResetShell() {
    store::ClearHookTable();
    // The engine's editing state of an earlier test's document.
    engine::ReplaceSelection(nullptr, 0);
    engine::SetCurrentObject(0, 0);
    engine::MakePageCurrent(0, -1);
    shell::ClearDocumentPathAndTitle();
    shell::SetDiagramChanged(0);
    shell::SetFrameWindow(0);
    shell::SetMDIClientWindow(0);
    harness::SetLoopStep([](win::MSG& msg) { shell::RunLoopMessage(&msg); });
  }
  // Text mode is the engine's and outlives the window system: the next
  // test would start in it. It ends while the document it edits exists.
  void EndTextMode() {
    if (engine::IsTextMode() && store::IsValidObject(1)) engine::SetTextMode(0);
  }
  void TearDown() override {
    win::HWND frame = shell::GetFrameWindow();
    if (frame && win::IsWindow(frame) && !harness::QuitSeen()) {
      EndTextMode();
      win::DestroyWindow(frame);
    }
    harness::PumpUntilIdle();
    method::SetMethodRequestObserver(nullptr);
    store::ClearHookTable();
    win::testing::ClearFreeSpace();
    harness::SetLoopStep(nullptr);
  }
  // The first stage only: the frame exists, its deferred start-up is queued.
  int16_t Start(const std::string& commandLine = "", win::HINSTANCE previous = 0) {
    return shell::StartQuorvel(instance_, previous, commandLine.c_str());
  }
  // The whole start-up, up to the idle main loop.
  void StartAndRun(const std::string& commandLine = "") {
    ASSERT_EQ(Start(commandLine), 1);
    harness::PumpUntilIdle();
  }
  win::HWND Frame() const { return shell::GetFrameWindow(); }

  win::HINSTANCE instance_ = 0;
  harness::Session session_;
};

}  // namespace startup_test
