// Decompose in the running program: Modify > Decompose And Move To puts the
// selected boxes on a new subpage of the current one, with port nodes and
// port arrows for what lies outside and coarse arrows on the parent page;
// Modify > Decompose makes a box coarse on its own. Each is one undo step,
// and a failure at any point leaves the saved diagram as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/decompose.h"
#include "engine/object_geometry.h"
#include "engine/selection_state.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/file_paths.h"
#include "platform/kernel/memory_testing.h"
#include "platform/user/message_box.h"
#include "shell/command_router.h"
#include "shell/page_window.h"
#include "shell/settings_values.h"
#include "store/document_files.h"
#include "store/memory_blocks.h"
#include "store/geometry.h"
#include "store/hook_table.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/undo.h"
#include "tests/engine/page_program_fixture.h"

namespace {

using store::FixedCoord;
using store::ObjectField;
using store::ObjectId;

constexpr win::UINT kDecompose = 162;
constexpr win::UINT kDecomposeAndMoveTo = 242;
constexpr win::UINT kSelectChild = 189;

// Where two saved files first differ ("" when they are the same), so that
// a failure names the place instead of printing both files.
std::string FirstDifference(const std::string& x, const std::string& y) {
  if (x == y) return "";
  size_t i = 0;
  while (i < x.size() && i < y.size() && x[i] == y[i]) ++i;
  return "differ at byte " + std::to_string(i) + " of " + std::to_string(x.size()) + " / " +
         std::to_string(y.size());
}

ObjectId Id(ObjectId object, ObjectField field) {
  return static_cast<ObjectId>(store::GetObjectField(object, field));
}
int Units(ObjectId object, ObjectField field) {
  return store::FixedCoordToInt(store::GetObjectField(object, field));
}

class DecomposeProgramTest : public engine::testing::PageProgramTest {
 protected:
  void SetUp() override {
    PageProgramTest::SetUp();
    ASSERT_TRUE(window);
    saved_ = shell::GetDocumentSettings();
    shell::GetDocumentSettings().CreatePortNodes = 1;
    shell::GetDocumentSettings().CreateCrossConns = 1;
    harness::StepClock(400);
  }
  void TearDown() override {
    win::testing::ClearGlobalAllocFaults();
    store::SetLocalHeapsForTesting(true);
    shell::GetDocumentSettings() = saved_;
    PageProgramTest::TearDown();
  }
  win::POINT CentreOnScreen(ObjectId object) {
    FixedCoord x = 0, y = 0;
    engine::GetObjectCenterPoint(object, &x, &y);
    return Client(store::FixedCoordToInt(x), store::FixedCoordToInt(y));
  }
  // The objects clicked, Shift after the first: the last one is current.
  void SelectByClicks(const std::vector<ObjectId>& objects) {
    for (size_t i = 0; i < objects.size(); ++i) {
      const win::POINT p = CentreOnScreen(objects[i]);
      harness::Click(window, p.x, p.y, harness::Button::Left, i == 0 ? 0 : harness::kShift);
    }
    harness::StepClock(340);
  }
  bool Choose(win::UINT command) {
    harness::StepClock(340);  // the menu state catches up on the timer
    const bool chosen = harness::ChooseMenu(Frame(), command);
    harness::PumpUntilIdle();
    return chosen;
  }
  // The diagram as a file holds it.
  std::string SavedBytes() {
    const std::string host = startup_test::WindowsDirectory() + "/decompose.qvd";
    char path[256], title[128] = {}, dir[256] = {};
    std::strcpy(path, win::ProgramPathOf(host).c_str());
    EXPECT_NE(store::SaveFileAs(store::kSaveWholeDiagram, nullptr, path, title, dir, 0, nullptr, 0), 0);
    return startup_test::ReadFile(host);
  }
  std::string WindowPicture(const std::string& name) {
    const std::string png = ::testing::TempDir() + name;
    harness::PumpUntilIdle();
    EXPECT_TRUE(harness::SaveSurface(window, png));
    return startup_test::ReadFile(png);
  }

  // A -> B -> C -> D in a row and the tall box K below them.
  void BuildChain() {
    a = AddBox(100, 300);
    b = AddBox(300, 300);
    c = AddBox(500, 300);
    d = AddBox(700, 300);
    k = AddBox(400, 700, 40, 300);
    ab = engine::testing::ConnectCentres(page, a, b);
    bc = engine::testing::ConnectCentres(page, b, c);
    cd = engine::testing::ConnectCentres(page, c, d);
    ASSERT_TRUE(ab && bc && cd);
  }

  shell::DocumentSettings saved_{};
  ObjectId a = 0, b = 0, c = 0, d = 0, k = 0, ab = 0, bc = 0, cd = 0;
};

TEST_F(DecomposeProgramTest, DecomposeAndMoveToPutsTheDetailOnASubpageWithPortsAndCoarseArrows) {
  BuildChain();
  const std::string before = WindowPicture("decompose_before.png");
  SelectByClicks({b, c, k});
  ASSERT_EQ(engine::GetCurrentObject(), k);
  ASSERT_EQ(engine::GetSelectionCount(), 3);
  ASSERT_TRUE(Choose(kDecomposeAndMoveTo));

  ASSERT_TRUE(store::IsCoarseNode(k));
  const ObjectId sub = Id(k, ObjectField::RefineId);
  ASSERT_TRUE(store::IsPage(sub));
  EXPECT_EQ(Id(sub, ObjectField::ParentCoarseNode), k);
  EXPECT_EQ(Nodes(), (std::vector<ObjectId>{a, d, k}));
  EXPECT_EQ(engine::GetSelectionCount(), 1);
  EXPECT_EQ(engine::GetCurrentObject(), k);

  // The subpage: B, C, B -> C, and a port node for each outside box on the
  // border facing it, with an arrow from it to the box inside.
  const std::vector<ObjectId> subNodes = Children(store::GetNodeHeader(sub));
  ASSERT_EQ(subNodes.size(), 4u);
  EXPECT_EQ(subNodes[0], b);
  EXPECT_EQ(subNodes[1], c);
  const ObjectId portA = subNodes[2], portD = subNodes[3];
  const int width = Units(sub, ObjectField::Width);
  for (ObjectId port : {portA, portD}) {
    EXPECT_TRUE(store::IsPortNode(port));
    EXPECT_EQ(Units(port, ObjectField::Width), 64);
    EXPECT_EQ(Id(port, ObjectField::Owned), 0u);
  }
  EXPECT_EQ(Id(portA, ObjectField::RepId), a);
  EXPECT_EQ(Id(portD, ObjectField::RepId), d);
  EXPECT_EQ(Units(portA, ObjectField::CenterX), 34);
  EXPECT_EQ(Units(portD, ObjectField::CenterX), width - 34);
  const std::vector<ObjectId> subConnectors = Children(store::GetConnectorHeader(sub));
  ASSERT_EQ(subConnectors.size(), 3u);
  EXPECT_EQ(subConnectors[0], bc);
  struct Arrow {
    ObjectId from, to, crossLink;
  };
  for (const Arrow& want : {Arrow{portA, b, ab}, Arrow{portD, c, cd}}) {
    bool found = false;
    for (ObjectId x : subConnectors) {
      if (Id(x, ObjectField::SourceEnd) == want.from && Id(x, ObjectField::DestinationEnd) == want.to) {
        found = true;
        EXPECT_EQ(Id(x, ObjectField::CRepId), want.crossLink);
      }
    }
    EXPECT_TRUE(found) << "port arrow from " << want.from;
  }

  // The parent page: the crossing connectors stay hidden, cross-linked;
  // coarse arrows A -> K and K -> D lead into the subpage.
  for (ObjectId x : {ab, cd}) {
    EXPECT_EQ(store::GetParent(x), store::GetConnectorHeader(page));
    EXPECT_TRUE(store::GetObjectField(x, ObjectField::Flags) & store::ObjectFlag::INVISIBLE);
  }
  int coarse = 0;
  for (ObjectId x : Connectors()) {
    if (Id(x, ObjectField::CRefineId) != sub) continue;
    ++coarse;
    const ObjectId s = Id(x, ObjectField::SourceEnd), t = Id(x, ObjectField::DestinationEnd);
    EXPECT_TRUE((s == a && t == k) || (s == k && t == d)) << s << " -> " << t;
  }
  EXPECT_EQ(coarse, 2);

  if (const char* dir = std::getenv("QUORVEL_SCREENSHOT_DIR"))
    harness::SaveSurface(window, std::string(dir) + "/decompose_parent.png");

  // One undo step takes it all back.
  ASSERT_TRUE(store::Undo());
  harness::PumpUntilIdle();
  EXPECT_FALSE(store::IsValidObject(sub) && store::IsPage(sub));
  EXPECT_EQ(store::GetNodeState(k), store::NodeState::Plain);
  EXPECT_EQ(Nodes(), (std::vector<ObjectId>{a, b, c, d, k}));
  EXPECT_EQ(Connectors(), (std::vector<ObjectId>{ab, bc, cd}));
  EXPECT_EQ(WindowPicture("decompose_after_undo.png"), before);

  // Again, and Select > Child shows the subpage.
  SelectByClicks({b, c, k});
  ASSERT_TRUE(Choose(kDecomposeAndMoveTo));
  ASSERT_TRUE(store::IsCoarseNode(k));
  SelectByClicks({k});
  ASSERT_TRUE(Choose(kSelectChild));
  EXPECT_EQ(engine::GetCurrentPage(), Id(k, ObjectField::RefineId));
  if (const char* dir = std::getenv("QUORVEL_SCREENSHOT_DIR"))
    harness::SaveSurface(shell::FindPageWindow(engine::GetCurrentPage()),
                         std::string(dir) + "/decompose_subpage.png");
}

TEST_F(DecomposeProgramTest, DecomposeOfABoxAloneGivesOnePortNodePerConnector) {
  const ObjectId x = AddBox(150, 400), y = AddBox(650, 400);
  k = AddBox(400, 400);
  const ObjectId in = engine::testing::ConnectCentres(page, x, k);
  const ObjectId out = engine::testing::ConnectCentres(page, k, y);
  ASSERT_TRUE(in && out);
  SelectByClicks({k});
  ASSERT_TRUE(Choose(kDecompose));
  ASSERT_TRUE(store::IsCoarseNode(k));
  const ObjectId sub = Id(k, ObjectField::RefineId);
  const std::vector<ObjectId> ports = Children(store::GetNodeHeader(sub));
  ASSERT_EQ(ports.size(), 2u);
  const int width = Units(sub, ObjectField::Width);
  // The arrow into K: its port on the left, owned end 0; out of K: on the
  // right, owned end 1.
  EXPECT_EQ(Id(ports[0], ObjectField::RepId), x);
  EXPECT_EQ(Id(ports[0], ObjectField::Owned), in);
  EXPECT_EQ(store::GetObjectField(ports[0], ObjectField::OwnedEnd), 0);
  EXPECT_EQ(Units(ports[0], ObjectField::CenterX), 34);
  EXPECT_EQ(Id(ports[1], ObjectField::RepId), y);
  EXPECT_EQ(Id(ports[1], ObjectField::Owned), out);
  EXPECT_EQ(store::GetObjectField(ports[1], ObjectField::OwnedEnd), 1);
  EXPECT_EQ(Units(ports[1], ObjectField::CenterX), width - 34);
  EXPECT_EQ(Nodes(), (std::vector<ObjectId>{x, y, k}));
  EXPECT_EQ(Connectors(), (std::vector<ObjectId>{in, out}));
}

// Three selected boxes, one of them coarse already: the other two are each
// decomposed into a subpage of their own.
TEST_F(DecomposeProgramTest, DecomposeSkipsCoarseBoxesAndDoesTheRestEachOnItsOwn) {
  const ObjectId p = AddBox(150, 200), q = AddBox(400, 200), r = AddBox(650, 200);
  SelectByClicks({q});
  ASSERT_TRUE(Choose(kDecompose));
  const ObjectId first = Id(q, ObjectField::RefineId);
  ASSERT_TRUE(store::IsPage(first));
  engine::MakePageCurrent(page, 1);
  SelectByClicks({p, q, r});
  ASSERT_TRUE(Choose(kDecompose));
  EXPECT_EQ(Id(q, ObjectField::RefineId), first);
  ASSERT_TRUE(store::IsCoarseNode(p) && store::IsCoarseNode(r));
  EXPECT_NE(Id(p, ObjectField::RefineId), Id(r, ObjectField::RefineId));
  // One step for both.
  ASSERT_TRUE(store::Undo());
  EXPECT_FALSE(store::IsCoarseNode(p) || store::IsCoarseNode(r));
  EXPECT_TRUE(store::IsCoarseNode(q));
}

TEST_F(DecomposeProgramTest, DecomposeAndMoveToRefusesWhatItCannotDo) {
  BuildChain();
  const ObjectId kb = engine::testing::ConnectCentres(page, k, b);
  ASSERT_TRUE(kb);
  const std::vector<ObjectId> pages = Children(store::GetPageListHeader(1));
  // Only the current box selected: nothing happens.
  SelectByClicks({k});
  shell::DispatchCommand(kDecomposeAndMoveTo, 0, 0);
  harness::PumpUntilIdle();
  EXPECT_FALSE(store::IsCoarseNode(k));
  // An arrow joins K and a box to be moved: the Alert, nothing else.
  harness::AnswerMessageBox("Cannot Coarsen and Move To", win::IDOK, 1);
  SelectByClicks({b, c, k});
  ASSERT_TRUE(Choose(kDecomposeAndMoveTo));
  EXPECT_FALSE(store::IsCoarseNode(k));
  EXPECT_EQ(Children(store::GetPageListHeader(1)), pages);
  EXPECT_EQ(Nodes(), (std::vector<ObjectId>{a, b, c, d, k}));
  EXPECT_EQ(Connectors(), (std::vector<ObjectId>{ab, bc, cd, kb}));
}

// Whatever step fails, or the hook's veto, the saved diagram is as it was:
// nothing of a half-made decomposition is left.
TEST_F(DecomposeProgramTest, AFailureAtAnyStepLeavesTheSavedDiagramUnchanged) {
  BuildChain();
  harness::AnswerMessageBox("", win::IDOK);
  const std::string bytes = SavedBytes();
  const std::vector<ObjectId> moved{b, c};

  store::SetBeforeDecomposeHook([](ObjectId, int16_t, ObjectId*, int16_t, ObjectId*, int16_t,
                                   ObjectId*, ObjectId*, ObjectId*, ObjectId*, int16_t*) -> int16_t {
    return 0;
  });
  EXPECT_EQ(engine::DecomposeIntoSubpage(page, 2, moved.data(), k), 0u);
  store::SetBeforeDecomposeHook(nullptr);
  EXPECT_EQ(FirstDifference(SavedBytes(), bytes), "");

  store::SetLocalHeapsForTesting(false);
  int failures = 0;
  ObjectId made = 0;
  for (long n = 0; n < 400 && made == 0; ++n) {
    win::testing::FailGlobalAllocAfter(n);
    made = engine::DecomposeIntoSubpage(page, 2, moved.data(), k);
    win::testing::ClearGlobalAllocFaults();
    if (made != 0) break;
    ++failures;
    ASSERT_EQ(FirstDifference(SavedBytes(), bytes), "") << "failing after " << n << " allocations";
    ASSERT_EQ(store::GetNodeState(k), store::NodeState::Plain);
  }
  EXPECT_GT(failures, 5);
  EXPECT_NE(made, 0u) << "with memory enough it succeeds";
}

}  // namespace
