// Starts the whole program headless in this process, as its entry point
// would, and drives it through the harness.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/object_deletion.h"
#include "engine/selection_state.h"
#include "engine/text_variables.h"
#include "method/method_dispatch.h"
#include "method/method_install.h"
#include "method/method_scratch.h"
#include "method/method_settings.h"
#include "method/new_page_type.h"
#include "method/page_modes.h"
#include "platform/kernel/memory_testing.h"
#include "resources/program_resources.h"
#include "shell/diagram_changed.h"
#include "shell/document_names.h"
#include "shell/settings_values.h"
#include "shell/frame_window.h"
#include "shell/menu_bar.h"
#include "shell/startup.h"
#include "store/attribute_visitor.h"
#include "store/engine_interface.h"
#include "store/hook_table.h"
#include "store/object_table.h"
#include "tests/harness/harness.h"

namespace startup_test {

// What the engine held just before the method layer was installed: the
// hook slots, the text-variable hooks, the visitor of items of the other
// byte order and the switches the install sets.
struct EngineBeforeMethod {
  bool taken = false;
  store::HookTable hooks{};
  engine::ResolveTextVariableFn resolveVariable = nullptr;
  engine::DrawVariablePictureFn drawVariable = nullptr;
  store::AttributeItemVisitor itemVisitor = nullptr;
  int16_t crossConnectors = 0;
  int16_t deleteAttachedConnectors = 0;
  int16_t clipped = 0;
  int16_t locked = 0;
};
inline EngineBeforeMethod& BeforeMethod() {
  static EngineBeforeMethod s;
  return s;
}
inline void TakeEngineBeforeMethod() {
  EngineBeforeMethod& s = BeforeMethod();
  s.taken = true;
  s.hooks = store::GetHookTable();
  s.resolveVariable = engine::GetResolveTextVariableHook();
  s.drawVariable = engine::GetDrawVariablePictureHook();
  s.itemVisitor = store::GetAttributeItemVisitor();
  s.crossConnectors = shell::GetDocumentSettings().CreateCrossConns;
  s.deleteAttachedConnectors = engine::GetDeleteAttachedConnectors();
  s.clipped = api::IsConnectorClipped(0);
  s.locked = api::IsConnectorLocked(0);
}

// Every slot back to its value in the snapshot, through its own setter (or
// the numbered access for the one slot without a setter).
#define QUORVEL_TEST_RESTORE_1(number, Name) store::Set##Name##Hook(hooks.Name);
#define QUORVEL_TEST_RESTORE_0(number, Name) \
  store::set_hook(number, reinterpret_cast<store::HookFunction>(hooks.Name));
#define QUORVEL_TEST_RESTORE(number, Name, setter, params, args, empty) \
  QUORVEL_TEST_RESTORE_##setter(number, Name)
inline void RestoreHookTable(const store::HookTable& hooks) {
  QUORVEL_HOOK_SLOTS(QUORVEL_TEST_RESTORE)
}
#undef QUORVEL_TEST_RESTORE
#undef QUORVEL_TEST_RESTORE_0
#undef QUORVEL_TEST_RESTORE_1

// The method layer's requests as it received them; the install request
// also takes the snapshot of the engine before it.
inline std::vector<method::MethodRequestRecord>& Requests() {
  static std::vector<method::MethodRequestRecord> r;
  return r;
}
inline void RecordRequest(const method::MethodRequestRecord& r) {
  if (r.request == method::kRequestInstall && !BeforeMethod().taken) TakeEngineBeforeMethod();
  Requests().push_back(r);
}

// The method layer's own state back at its values at program load.
inline void ResetMethodLayerState() {
  method::ResetMethodInstall();
  method::ResetMethodSettings();
  method::ResetMethodScratch();
  method::SetAppliedMethodMode(0);
  method::RequestBarReload(0);
}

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
    // New and New Page ask for the page type: unless a test answers them,
    // New gets an IDEF0 context page without a master-page template and
    // New Page the dialog's first choice.
    win::AnswerDialog(win::MAKEINTRESOURCE(method::kDialogNewModel), [](win::HWND dialog) {
      harness::PickComboItem(dialog, method::kNewPageMasterList, 0);
      harness::Press(dialog, win::IDOK);
    });
    win::AnswerDialog(win::MAKEINTRESOURCE(method::kDialogNewPage),
                      [](win::HWND dialog) { harness::Press(dialog, win::IDOK); });
    store::ClearHookTable();
    BeforeMethod() = EngineBeforeMethod{};
    ResetMethodLayerState();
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
  // The running program as the engine and shell alone run it: the hook
  // slots, switches and visitor as they were just before the install
  // request, the frame's generic menu bar, the method layer's flag off and
  // its state at load values. For the tests of the engine and the shell,
  // right after start-up.
  void DetachMethodLayer() {
    EngineBeforeMethod& s = BeforeMethod();
    if (s.taken) {
      RestoreHookTable(s.hooks);
      engine::SetTextVariableHooks(s.resolveVariable, s.drawVariable);
      store::SetAttributeItemVisitor(s.itemVisitor);
      shell::GetDocumentSettings().CreateCrossConns = s.crossConnectors;
      engine::SetDeleteAttachedConnectors(s.deleteAttachedConnectors);
      api::SetConnectorClipped(0, s.clipped);
      api::SetConnectorLocked(0, s.locked);
    }
    if (shell::GetCurrentMenuSet() != 0 && shell::GetCurrentMenuSet() != shell::kGenericMenuBar)
      shell::SetMenuBar(shell::kGenericMenuBar);
    shell::SetMethodLayerFlag(0);
    ResetMethodLayerState();
    harness::PumpUntilIdle();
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
