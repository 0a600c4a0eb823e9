// What the tests of the host share: one widget application for the whole
// test program, and a dialog template shown through the host.
#pragma once

#include <gtest/gtest.h>

#include "platform/host/host.h"
#include "platform/host/host_testing.h"
#include "platform/user/resource_text.h"
#include "tests/harness/harness.h"

namespace host_tests {

// Widgets need a QApplication, made before any drawing call of the
// process makes a plain GUI application.
struct WidgetApplication : testing::Environment {
  void SetUp() override { win::host::EnsureApplication(); }
  void TearDown() override { win::host::ShutDownApplication(); }
};
inline testing::Environment* const g_widgetApplication = testing::AddGlobalTestEnvironment(new WidgetApplication);

// A module holding the dialog template `text` (its templates copied in, the
// text itself kept) as dialog 500, and the modeless dialog made from it,
// shown as its style says; 0 when it could not be made.
inline win::HWND ShowDialog500(const char* module, const char* text, size_t size, win::DLGPROC proc,
                               win::HINSTANCE* instance) {
  using namespace win;
  *instance = RegisterModule(module, module);
  const DataResource data[] = {{RT_DIALOG, MAKEINTRESOURCE(500), text, static_cast<DWORD>(size)}};
  AddModuleResources(*instance, ResourceTable{nullptr, 0, data, 1});
  return CreateDialog(*instance, MAKEINTRESOURCE(500), 0, proc);
}

}  // namespace host_tests
