// The diagram form on a real X server: a master page with node, title,
// C-number, status and context fields behind the child page of box A0,
// after Set Page Attributes made the page a Draft, kept as a screenshot.
// The parent test re-runs this program; the child does the work.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "idef0/page_attributes.h"
#include "idef0/page_setup.h"
#include "method/node_labels.h"
#include "method/page_attributes_dialogs.h"
#include "platform/host/host.h"
#include "platform/host/host_testing.h"
#include "shell/command_router.h"
#include "shell/method_services.h"
#include "shell/page_window.h"
#include "store/engine_interface.h"
#include "tests/shell/startup_test_support.h"
#include "tests/shell/xvfb_child_fixture.h"
#include "tests/shell/xvfb_child_run.h"

namespace {

namespace ht = win::host::testing;

// Marks the child run. IsChild() tests only for presence, so even an empty value counts as set.
constexpr char kChildVariable[] = "QUORVEL_FRAME_XCB_CHILD";
// Names the folder the child writes its picture to; the parent looks for kShot in that same folder
// afterwards.
constexpr char kShotsVariable[] = "QUORVEL_FRAME_XCB_SHOTS";
constexpr char kShot[] = "frame-fields.png";

bool IsChild() { return std::getenv(kChildVariable) != nullptr; }

// Registered during static initialization, before main runs any test, and in both runs. googletest
// takes ownership of the object, so nothing here deletes it.
const auto* const g_environment =
    testing::AddGlobalTestEnvironment(new xvfb_child::ChildApplication(kChildVariable));

using FrameOnScreenTest = xvfb_child::OnScreenProgramTest;

// The name must keep its "Child" ending: the parent picks this test with the filter
// "FrameOnScreenTest.*Child".
TEST_F(FrameOnScreenTest, FormFieldsOfAChildPageOnScreenChild) {
  const char* folder = std::getenv(kShotsVariable);
  if (!IsChild() || !folder) GTEST_SKIP() << "run by FrameOnScreen.OnARealXServer";
  const store::ObjectId page = StartWithNewDiagram();
  ASSERT_TRUE(page);
  harness::PumpUntilIdle();

  const store::ObjectId master = api::CreatePageAt(1, 0, 0, -1, -1, -1, -1);
  idef0::SetPageName(master, "Form");
  api::SetPageNumber(master, 10000);
  method::SetPageNodeLabel(master, "Master");
  struct Field {
    const char* text;
    int x, y, w, h;
  } fields[] = {{"<node>", 80, 40, 120, 24},  {"<title>", 300, 40, 240, 24}, {"<cnumber>", 560, 40, 120, 24},
                {"<sw>", 80, 90, 30, 24},     {"<sd>", 140, 90, 30, 24},     {"<author>", 300, 90, 240, 24}};
  for (const Field& f : fields)
    api::CreateNodeWithText(master, api::IntToFixed(f.x), api::IntToFixed(f.y), api::IntToFixed(f.w),
                            api::IntToFixed(f.h), f.text);
  // A box with its text set afterwards, unlike the fields above, so it keeps its 300 x 200 size
  // instead of taking that of its text.
  const store::ObjectId context = api::CreateNode(master, api::IntToFixed(560), api::IntToFixed(300),
                                                  api::IntToFixed(300), api::IntToFixed(200), store::ShapeCode::Box);
  api::SetObjectText(context, "<context>");
  // Both values go on the diagram object, not on a page, and before the decomposition creates the
  // child page that is to show them.
  idef0::SetPageCNumberPrefix(api::GetDiagramObject(), "QA-");
  idef0::SetPageAuthor(api::GetDiagramObject(), "Ann Baker");

  api::IdList nodes;
  api::ListPageNodes(page, &nodes);
  ASSERT_EQ(nodes.count, 1);
  const store::ObjectId box = nodes.ids[0];
  api::FreeIdList(&nodes);
  api::SetObjectText(box, "Make Parts");
  // Decompose acts on the current object, so the box has to be made current first.
  api::MakeCurrentObject(box);
  shell::DispatchCommand(162, 0, 0);  // Decompose
  harness::PumpUntilIdle();
  const store::ObjectId child = api::GetObjectRefineId(box);
  ASSERT_TRUE(child);
  if (!shell::FindPageWindow(child)) shell::ShowPageWindow(child);
  harness::PumpUntilIdle();
  ht::ProcessEvents();
  ASSERT_EQ(api::GetCurrentPage(), child);
  // The answer must be in place before the menu command, which opens the dialog. Control 17 is the
  // status list, and picking item 1 must leave kStatusDraft on the child page, as checked below.
  win::AnswerDialog(win::MAKEINTRESOURCE(method::kPageAttributesTemplate), [](win::HWND dialog) {
    harness::PickComboItem(dialog, 17, 1);  // Draft
    harness::Press(dialog, win::IDOK);
  });
  ASSERT_TRUE(harness::ChooseMenu(Frame(), 10756));
  harness::PumpUntilIdle();
  ht::ProcessEvents();
  EXPECT_EQ(idef0::GetPageStatus(child), idef0::kStatusDraft);
  EXPECT_TRUE(ht::SaveScreenshot(Frame(), (std::string(folder) + "/" + kShot).c_str()));
}

TEST(FrameOnScreen, OnARealXServer) {
  if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "xvfb is not installed";
  // Keeps a child from starting a further child, should the filter ever let this test through.
  if (IsChild()) GTEST_SKIP();
  const std::filesystem::path folder = std::getenv("QUORVEL_WINDIR");
  const xvfb_child::ChildRun child = xvfb_child::Run(kChildVariable, kShotsVariable, folder,
                                                     "FrameOnScreenTest.*Child", folder / "frame-on-screen.log");
  EXPECT_EQ(child.status, 0) << child.output;
  EXPECT_TRUE(std::filesystem::exists(folder / kShot)) << child.output;
  // A skipped test still exits with status 0, so the status check alone would pass if the child
  // had done nothing; the output is searched for the skip mark as well.
  EXPECT_EQ(child.output.find("[  SKIPPED ]"), std::string::npos) << child.output;
  xvfb_child::KeepShots(folder, {kShot});
}

}  // namespace
