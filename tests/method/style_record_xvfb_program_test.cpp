// The diagram style seen on a real X server: an activity box with an input
// and an output arrow and their labels take the default style as new
// method objects do, then a confirmed style with larger box text and
// larger output codes is applied to the document; each state is kept as a
// screenshot. The parent test re-runs this program; the child does the work.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/regions.h"
#include "engine/object_utilities.h"
#include "method/method_codes.h"
#include "method/node_labels.h"
#include "method/style_record.h"
#include "platform/host/host.h"
#include "platform/host/host_testing.h"
#include "shell/command_router.h"
#include "store/engine_interface.h"
#include "store/object_tree.h"
#include "tests/engine/page_program_fixture.h"
#include "tests/shell/startup_test_support.h"
#include "tests/shell/xvfb_child_run.h"

namespace {

namespace ht = win::host::testing;
using store::ObjectId;

// Only the presence of this variable counts, not its value: a process that has it set is the child
// that draws, one without it is the parent.
constexpr char kChildVariable[] = "QUORVEL_STYLE_XCB_CHILD";

bool IsChild() { return std::getenv(kChildVariable) != nullptr; }

// Opens the windowing application once for the whole child process. The parent gets the same
// environment but does nothing in it, so it needs no display.
struct StyleXcbApplication : testing::Environment {
  void SetUp() override {
    if (IsChild()) win::host::EnsureApplication();
  }
  void TearDown() override {
    if (IsChild()) win::host::ShutDownApplication();
  }
};
// Registered during static initialization, before the tests run. GoogleTest owns and deletes the
// object; the variable exists only to make the call happen.
const auto* const g_environment = testing::AddGlobalTestEnvironment(new StyleXcbApplication);

class StyleOnScreenTest : public startup_test::ProgramTest {
 protected:
  // The current style is shared by the whole process, so it is reset here. The host stops last,
  // after the base class has finished its own teardown.
  void TearDown() override {
    method::ResetStyleRecord();
    ProgramTest::TearDown();
    win::host::StopHost();
  }
  // The method code has to be on the node before ApplyDefaultStyle, which picks the style groups
  // by what the object is.
  ObjectId Coded(int16_t cx, int16_t cy, int32_t code, int16_t w, int16_t h, const char* text) {
    const ObjectId node = engine::testing::AddBoxToPage(page, cx, cy, w, h);
    method::SetMethodObjectCode(node, code);
    if (code == method::kCodeLabelNode) api::SetStandardNodeLook(node);
    engine::ReplaceObjectText(node, text);
    return node;
  }
  // The part is placed in page coordinates first and then attached to the box as a region.
  ObjectId Port(ObjectId box, int16_t cx, int16_t cy) {
    const ObjectId part = engine::testing::AddBoxToPage(page, cx, cy, 4, 4);
    engine::MakeRegion(part, box);
    api::SetRegionId(part, method::kRegionPort);
    return part;
  }
  ObjectId Arrow(ObjectId from, ObjectId to) {
    const ObjectId arrow = engine::testing::ConnectCentres(page, from, to);
    api::SetConnectorHeads(arrow, 1);
    return arrow;
  }
  static int16_t Size(ObjectId object) {
    int16_t font = 0, size = 0, style = 0, justification = 0, height = 0;
    api::GetObjectTextStyle(object, &font, &size, &style, &justification, &height);
    return size;
  }
  // Pending program work and then host events are drained first, so that the picture shows the
  // finished drawing.
  void Shot(const char* folder, const char* name) {
    harness::PumpUntilIdle();
    ht::ProcessEvents();
    EXPECT_TRUE(ht::SaveScreenshot(Frame(), (std::string(folder) + "/" + name).c_str()));
  }
  ObjectId page = 0;
};

TEST_F(StyleOnScreenTest, DefaultAndAppliedStyleOnScreenChild) {
  const char* folder = std::getenv("QUORVEL_STYLE_XCB_SHOTS");
  if (!IsChild() || !folder) GTEST_SKIP() << "run by StyleOnScreen.OnARealXServer";
  ASSERT_TRUE(win::host::HasDisplay());
  ASSERT_TRUE(win::host::StartHost());
  StartAndRun("-nosplash");
  shell::DispatchCommand(101, 0, 0);  // New
  harness::PumpUntilIdle();
  page = store::GetFirstChild(store::GetPageListHeader(1));
  ASSERT_TRUE(page);
  engine::MakePageCurrent(page, -1);
  method::SetPageNodeLabel(page, "A0");

  const ObjectId box = Coded(500, 400, method::kCodeActivityBox, 280, 200, "Make Parts");
  // The ports sit on the box's side edges: centre 500 and width 280 give 500 - 140 = 360 and 500 +
  // 140 = 640.
  const ObjectId left = Port(box, 360, 400), right = Port(box, 640, 400);
  const ObjectId in = Coded(150, 400, method::kCodeLabelNode, 120, 40, "metal");
  const ObjectId out = Coded(850, 400, method::kCodeLabelNode, 120, 40, "parts");
  const ObjectId note = Coded(500, 650, method::kCodeLabelNode, 160, 40, "a free note");
  const ObjectId input = Arrow(in, left), output = Arrow(right, out);
  // Styled only once the arrows are connected, because a label takes its role from its arrow:
  // "metal" becomes input, "parts" output, and the unconnected note a free label.
  for (ObjectId o : {box, in, out, note, input, output}) method::ApplyDefaultStyle(o);
  EXPECT_EQ(Size(box), 12);
  EXPECT_EQ(Size(out), 10);
  EXPECT_EQ(Size(note), 10);
  Shot(folder, "style-default.png");

  // Works on a copy with the change flags cleared. Mode 1 applies the chosen groups whole, so no
  // mask needs setting for the edited fields.
  method::StyleRecord dialog = method::CurrentStyle();
  method::ClearStyleChangeFlags(&dialog);
  dialog.box.boxText.size = 20;
  dialog.box.boxText.style = 2;
  dialog.roles[method::kRoleOutput].code.size = 16;
  // Input is left out, which is why the "metal" label still has size 10 below. The Box group also
  // applies the box size, at 4 page units per point: a 70 by 60 style gives 280 by 240.
  dialog.groups = method::StyleGroup::Box | method::StyleGroup::Output;
  dialog.applyMode = 1;
  dialog.applyToScope = method::kScopeSetCurrent;
  method::ApplyStyleToScope(&dialog);
  EXPECT_EQ(Size(box), 20);
  EXPECT_EQ(Size(out), 16);
  EXPECT_EQ(Size(in), 10);
  Shot(folder, "style-applied.png");
}

TEST(StyleOnScreen, OnARealXServer) {
  if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "xvfb is not installed";
  // The child must not start a further child.
  if (IsChild()) GTEST_SKIP();
  const std::filesystem::path folder = std::getenv("QUORVEL_WINDIR");
  const xvfb_child::ChildRun child = xvfb_child::Run(kChildVariable, "QUORVEL_STYLE_XCB_SHOTS", folder,
                                                     "StyleOnScreenTest.*Child", folder / "style-on-screen.log");
  EXPECT_EQ(child.status, 0) << child.output;
  // This picture is the last one the child writes, so it shows that the run got past both styles.
  EXPECT_TRUE(std::filesystem::exists(folder / "style-applied.png")) << child.output;
  // A skipped test still exits with status 0, so the output is searched as well; otherwise a child
  // that drew nothing could pass.
  EXPECT_EQ(child.output.find("[  SKIPPED ]"), std::string::npos) << child.output;
  if (const char* keep = std::getenv("QUORVEL_KEEP_SHOT"))
    for (const char* name : {"style-default.png", "style-applied.png"})
      if (std::filesystem::exists(folder / name))
        std::filesystem::copy_file(folder / name, std::filesystem::path(keep) / name,
                                   std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
