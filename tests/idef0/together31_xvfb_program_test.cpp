// The glossary, costs and node tree of one model seen on a real X server:
// boxes named by typing, a box decomposed, costs typed into Cost
// Information, Compute Now from the menu and the cost labels drawn; then
// Node Tree by its key, showing the names typed. The parent test re-runs
// this program; the child does the work and keeps two screenshots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/selection_state.h"
#include "engine/text_editing.h"
#include "idef0/activity_costing.h"
#include "idef0/glossary_links.h"
#include "idef0/glossary_persistence.h"
#include "idef0/glossary_store.h"
#include "idef0/page_setup.h"
#include "method/method_codes.h"
#include "method/method_settings.h"
#include "method/method_utilities.h"
#include "method/object_hooks.h"
#include "platform/host/host_testing.h"
#include "platform/user/user_testing.h"
#include "shell/command_router.h"
#include "shell/frame_window.h"
#include "shell/page_window.h"
#include "store/engine_interface.h"
#include "store/memory_blocks.h"
#include "tests/idef0/drawn_arrows.h"
#include "tests/shell/xvfb_child_fixture.h"
#include "tests/shell/xvfb_child_run.h"

namespace {

namespace ht = win::host::testing;
using store::ObjectId;

// The parent passes both names to xvfb_child::Run. A process counts as the child when the first is
// set, whatever its value; the second gives it the folder for its screenshots.
constexpr char kChildVariable[] = "QUORVEL_TOGETHER31_XCB_CHILD";
constexpr char kShotsVariable[] = "QUORVEL_TOGETHER31_XCB_SHOTS";

bool IsChild() { return std::getenv(kChildVariable) != nullptr; }

// Registered by a namespace-scope initializer so that it is in place before the tests run.
// GoogleTest owns the environment, so nothing here may delete it.
const auto* const g_environment =
    testing::AddGlobalTestEnvironment(new xvfb_child::ChildApplication(kChildVariable));

using Together31OnScreenTest = xvfb_child::OnScreenProgramTest;

// The length goes in one below the buffer size, leaving room for the terminator; the zeroed buffer
// reads as an empty string if nothing is written.
std::string TextOf(ObjectId object) {
  char text[256] = {};
  int16_t length = 255;
  api::CopyObjectText(object, text, sizeof text, &length);
  return text;
}

// A box without a cost label gives an empty string, so a comparison fails readably instead of
// calling front() on an empty vector.
std::string CostLabel(ObjectId box) {
  const std::vector<ObjectId> labels = method::RegionsWithCode(box, idef0::kRegionCostLabel);
  return labels.empty() ? std::string() : TextOf(labels.front());
}

// The window is looked up only after the messages have been pumped, and the result can be null,
// which Shoot tests for.
win::HWND Show(ObjectId on) {
  api::ShowPage(on);
  harness::PumpUntilIdle();
  return shell::FindPageWindow(on);
}

// The box's name typed: the box current in its focused window, Turn On
// Text, the old text rubbed out, the new typed, Escape.
void Name(ObjectId box, const char* text) {
  const win::HWND w = Show(method::GetObjectPage(box));
  store::FixedCoord x = 0, y = 0;
  api::GetObjectCenter(box, &x, &y);
  // Dividing by 8192 turns fixed coordinates into page units: 2457600 becomes 300.
  const win::POINT at = idef0_test::PageToClient(w, x / 8192, y / 8192);
  harness::Click(w, at.x, at.y);
  harness::PumpUntilIdle();
  // Forgetting the click and moving the clock on keep it from pairing with a later click as a
  // double-click.
  win::testing::ForgetDoubleClick();
  harness::StepClock(400);
  win::SetFocus(w);
  engine::SetCurrentObject(box, 0);
  harness::PumpUntilIdle();
  shell::DispatchCommand(140, 0, 0);
  harness::PumpUntilIdle();
  // A fatal assertion leaves only this helper; the calling test carries on with its next step.
  ASSERT_EQ(engine::IsTextEditing(), 1);
  harness::PressKey(win::VK_END, harness::kControl);
  // Ctrl+End has put the caret after the last character, so one Backspace per character empties
  // the name. The count is taken once, before the first deletion.
  for (size_t n = TextOf(box).size(); n > 0; --n) harness::PressKey(win::VK_BACK);
  harness::Type(text);
  harness::PressKey(win::VK_ESCAPE);
  harness::StepClock(400);
  harness::PumpUntilIdle();
}

// F7 on the current box, the first centre's value typed, OK.
void TypeCost(ObjectId box, const char* value) {
  win::SetFocus(Show(method::GetObjectPage(box)));
  engine::SetCurrentObject(box, 0);
  harness::PumpUntilIdle();
  // The answer must be registered before F7 opens the dialog.
  win::AnswerDialog(win::MAKEINTRESOURCE(6666), [&](win::HWND dialog) {
    win::HWND edit = win::GetDlgItem(dialog, 14);
    win::SetFocus(edit);
    // Selecting the whole field makes the typed value replace the old one instead of joining it.
    win::SendMessage(edit, win::EM_SETSEL, 0, win::MAKELPARAM(0, 0x7FFF));
    harness::Type(value);
    harness::Press(dialog, win::IDOK);
  });
  harness::PressKey(win::VK_F7);
  harness::PumpUntilIdle();
  // The registered lambda refers to this call's value parameter, so it must not outlive the call.
  win::ClearDialogAnswers();
}

bool Shoot(ObjectId on, const std::string& file) {
  const win::HWND window = Show(on);
  if (!window) return false;
  // The whole page is repainted first; the second pump handles messages that the host's events may
  // have posted. The picture is of the frame window, not just the page.
  win::InvalidateRect(window, nullptr, 1);
  harness::PumpUntilIdle();
  ht::ProcessEvents();
  harness::PumpUntilIdle();
  return ht::SaveScreenshot(shell::GetFrameWindow(), file.c_str());
}

TEST_F(Together31OnScreenTest, NamedCostedModelAndItsNodeTreeOnScreenChild) {
  const char* folder = std::getenv(kShotsVariable);
  if (!IsChild() || !folder) GTEST_SKIP() << "run by Together31OnScreen.OnARealXServer";
  const ObjectId page = StartWithNewDiagram();
  ASSERT_TRUE(page);
  method::SetOption(11, 0);  // the IDEF0 grammar
  // This is a reference to the shared settings, so the assignments act at once and the defaults
  // are put back at the end.
  idef0::CostSettings& settings = idef0::GetCostSettings();
  settings = idef0::kDefaultCostSettings;
  settings.labelDisplay = 1;
  settings.labelPosition = 2;
  const std::vector<ObjectId> tops = idef0_test::ActivityBoxes(page);
  ASSERT_EQ(tops.size(), 1u);
  Name(tops[0], "Make frames");
  api::MakeCurrentObject(tops[0]);
  shell::DispatchCommand(162, 0, 0);  // Decompose
  harness::PumpUntilIdle();
  const ObjectId child = api::GetObjectRefineId(tops[0]);
  ASSERT_TRUE(child);
  Show(child);
  shell::DispatchCommand(11103, 0, 0);  // Place Boxes: 3
  harness::PumpUntilIdle();
  std::vector<ObjectId> boxes = idef0_test::ActivityBoxes(child);
  // Sorting by box number ties each index to the same name and cost below.
  method::SortBoxesByNumber(boxes.data(), static_cast<int32_t>(boxes.size()));
  ASSERT_EQ(boxes.size(), 3u);
  const char* names[] = {"Cut", "Drill", "Paint"};
  const char* costs[] = {"10", "2.5", "7.25"};
  for (size_t i = 0; i < 3; ++i) {
    Name(boxes[i], names[i]);
    TypeCost(boxes[i], costs[i]);
  }
  int entries = 0;
  for (int32_t id = idef0::FirstGlossaryEntry(1u << idef0::kGlossaryActivity); id;
       id = idef0::NextGlossaryEntry(1u << idef0::kGlossaryActivity))
    ++entries;
  // The decomposed box and its three children make four activity entries.
  EXPECT_EQ(entries, 4);
  ASSERT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), 10106));  // Compute Now
  harness::PumpUntilIdle();
  // The parent's cost is the sum of its children: 10 + 2.5 + 7.25 = 19.75. Labels show two
  // decimals, so the typed 2.5 reads $2.50.
  EXPECT_EQ(CostLabel(tops[0]), "$19.75");
  EXPECT_EQ(CostLabel(boxes[1]), "$2.50");
  EXPECT_TRUE(Shoot(child, std::string(folder) + "/together31-costs.png"));

  win::SetFocus(Show(child));
  harness::PressKey(win::VK_F4, harness::kShift);  // Node Tree
  harness::PumpUntilIdle();
  ObjectId tree = 0;
  api::IdList pages{};
  api::ListDiagramPages(&pages);
  for (int16_t i = 0; i < pages.count; ++i)
    if (idef0::IsNodeTreePage(pages.ids[i])) tree = pages.ids[i];
  // Freed before the assertion, which would otherwise return past it on failure.
  api::FreeIdList(&pages);
  ASSERT_TRUE(tree);
  EXPECT_TRUE(Shoot(tree, std::string(folder) + "/together31-tree.png"));
  settings = idef0::kDefaultCostSettings;
}

TEST(Together31OnScreen, OnARealXServer) {
  if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "xvfb is not installed";
  // Keeps a child process from starting another child.
  if (IsChild()) GTEST_SKIP();
  const std::filesystem::path folder = std::getenv("QUORVEL_WINDIR");
  const xvfb_child::ChildRun child = xvfb_child::Run(kChildVariable, kShotsVariable, folder,
                                                     "Together31OnScreenTest.*Child",
                                                     folder / "together31-on-screen.log");
  EXPECT_EQ(child.status, 0) << child.output;
  EXPECT_TRUE(std::filesystem::exists(folder / "together31-costs.png")) << child.output;
  EXPECT_TRUE(std::filesystem::exists(folder / "together31-tree.png")) << child.output;
  // A skipped test still exits with status 0, so the output is searched to prove that the child
  // really ran.
  EXPECT_EQ(child.output.find("[  SKIPPED ]"), std::string::npos) << child.output;
  xvfb_child::KeepShots(folder, {"together31-costs.png", "together31-tree.png"});
}

}  // namespace
