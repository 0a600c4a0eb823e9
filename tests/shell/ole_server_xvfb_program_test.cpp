// A served document on a real X server (Xvfb, the xcb platform): a client
// embeds a diagram, names itself and its document, and asks to edit it; the
// hidden frame comes up with the client's names in its caption and the File
// menu's embedding texts. Pictures of the window and of the File menu are
// kept. The test re-runs this program under xvfb-run; the child does the
// work.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/host/host.h"
#include "platform/host/host_testing.h"
#include "platform/ole/ole_testing.h"
#include "shell/diagram_changed.h"
#include "tests/engine/page_program_fixture.h"
#include "tests/harness/harness.h"
#include "tests/shell/startup_test_support.h"
#include "tests/shell/xvfb_child_run.h"

namespace ht = win::host::testing;

namespace {

// One program plays two parts, told apart by an environment variable. The plain run reaches
// ServedDocumentOnScreen, which starts the same program again with the variable set and a filter
// for the fixture's tests. In that child the environment object sets up the application, the
// fixture's test works on real widgets, and the parent judges it by exit status, output and
// picture.
bool IsOleChild() { return std::getenv("QUORVEL_OLE_CHILD") != nullptr; }

// Set up once before the first test and taken down after the last, so the application outlives
// every fixture. Outside the child it does nothing, and the other tests of a plain run need no
// display.
struct OleApplication : testing::Environment {
  void SetUp() override {
    if (IsOleChild()) win::host::EnsureApplication();
  }
  void TearDown() override {
    if (IsOleChild()) win::host::ShutDownApplication();
  }
};
// The variable exists for its initializer, which registers the environment before the tests run.
// The test library takes ownership, so it is not deleted here.
const auto* const g_environment = testing::AddGlobalTestEnvironment(new OleApplication);

class ServedDocumentOnScreenTest : public startup_test::ProgramTest {
 protected:
  // The program goes first and the host after it, because the program's windows live on the host.
  void TearDown() override {
    ProgramTest::TearDown();
    win::host::StopHost();
  }
};

TEST_F(ServedDocumentOnScreenTest, EditedForAClientChild) {
  const char* shots = std::getenv("QUORVEL_OLE_SHOTS");
  if (!IsOleChild() || !shots) GTEST_SKIP() << "run by ServedDocumentOnScreen.EditedForAClient";
  // The host has to be up before the program starts, so that its windows get real widgets.
  ASSERT_TRUE(win::host::StartHost());
  StartAndRun("-Embedding");
  win::HWND frame = Frame();
  ht::ProcessEvents();
  EXPECT_FALSE(ht::WidgetVisible(frame));

  win::OLESERVERDOC* doc = nullptr;
  ASSERT_EQ(win::ole_testing::ClientCreate("TellwynQuorvel3.5", "Report.doc", &doc), win::OLE_OK);
  harness::PumpUntilIdle();
  win::OLEOBJECT* object = nullptr;
  // No client is passed, since this test does not look at notifications.
  ASSERT_EQ(doc->lpvtbl->GetObject(doc, "", &object, nullptr), win::OLE_OK);
  ASSERT_EQ(doc->lpvtbl->SetHostNames(doc, "Write", "Report.doc"), win::OLE_OK);
  const store::ObjectId page = store::GetFirstChild(store::GetPageListHeader(1));
  engine::testing::AddBoxToPage(page, 300, 200, 200, 100);
  ASSERT_EQ(object->lpvtbl->DoVerb(object, 0, 1, 0), win::OLE_OK);
  // The program's own messages run first and the host's events after them, so the widgets have
  // caught up before they are looked at.
  harness::PumpUntilIdle();
  ht::ProcessEvents();

  EXPECT_TRUE(ht::WidgetVisible(frame));
  EXPECT_EQ(ht::WidgetText(frame), "Quorvel - Report.doc in Write");
  EXPECT_TRUE(ht::SaveScreenshot(frame, std::string(shots) + "/ole-served.png"));
  // A system box at the head of the menu bar takes position 0 and moves the File menu to 1.
  const int file = ht::MenuBarStartsWithSystemBox(frame) ? 1 : 0;
  const std::vector<std::string> items = ht::OpenMenuBarPopup(frame, file);
  // Compares only the start of an item, so text after it does not matter. An item shorter than the
  // start does not match.
  auto has = [&](const std::string& start) {
    for (const std::string& item : items)
      if (item.compare(0, start.size(), start) == 0) return true;
    return false;
  };
  EXPECT_TRUE(has("&Update Write")) << ::testing::PrintToString(items);
  EXPECT_TRUE(has("Save Copy &As..."));
  EXPECT_TRUE(has("E&xit && Return to Write"));
  EXPECT_TRUE(ht::SaveOpenedPopupShot(frame, file, std::string(shots) + "/ole-file-menu.png"));
  // A changed diagram would bring up the question about updating the client when it is closed, and
  // nobody is there to answer it.
  shell::SetDiagramChanged(0);
}

TEST(ServedDocumentOnScreen, EditedForAClient) {
  if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "xvfb is not installed";
  // The filter already leaves this test out of the child. The check also stops a child started by
  // hand from starting another one.
  if (IsOleChild()) GTEST_SKIP();
  const std::filesystem::path dir = std::filesystem::path(std::getenv("QUORVEL_WINDIR"));
  const char* keep = std::getenv("QUORVEL_OLE_SHOTS");
  const std::filesystem::path shots = keep ? std::filesystem::path(keep) : dir;
  const xvfb_child::ChildRun run = xvfb_child::Run("QUORVEL_OLE_CHILD", "QUORVEL_OLE_SHOTS", shots,
                                                   "ServedDocumentOnScreenTest.*", dir / "ole.log");
  EXPECT_EQ(run.status, 0) << run.output;
  // A run whose tests were all skipped still exits with 0, so the status alone would pass when the
  // child never did its work.
  EXPECT_EQ(run.output.find("[  SKIPPED ]"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("[  PASSED  ]"), std::string::npos) << run.output;
  EXPECT_TRUE(std::filesystem::exists(shots / "ole-served.png")) << run.output;
}

}  // namespace
