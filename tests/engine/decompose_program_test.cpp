// Decompose in the running program: Modify > Decompose And Move To puts the
// selected boxes on a new subpage of the current one, with port nodes and
// port arrows for what lies outside and coarse arrows on the parent page;
// Modify > Decompose makes a box coarse on its own. Each is one undo step,
// and a failure at any point leaves the saved diagram as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/attach.h"
#include "engine/decompose.h"
#include "engine/object_deletion.h"
#include "engine/port_nodes.h"
#include "engine/object_geometry.h"
#include "engine/selection_state.h"
#include "engine/text_block.h"
#include "engine/text_editing.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/file_paths.h"
#include "platform/kernel/memory_testing.h"
#include "platform/user/input_feed.h"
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
#include "tests/store/undo_test_support.h"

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

// The page the page picker answers in these tests.
ObjectId g_pickedPage = 0;
int16_t AnswerPickedPage(int16_t, ObjectId* page) {
  *page = g_pickedPage;
  return 0;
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
    g_pickedPage = 0;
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
  // A click on the object during a pick loop, queued for when the loop
  // looks for input (button: the right one cancels).
  void QueuePickClick(ObjectId object, int message = win::WM_LBUTTONDOWN) {
    win::POINT p = CentreOnScreen(object);
    win::ClientToScreen(window, &p);
    const int up = message == win::WM_LBUTTONDOWN ? win::WM_LBUTTONUP : win::WM_RBUTTONUP;
    harness::QueueInput([p] { win::FeedMouse(win::WM_MOUSEMOVE, p); });
    harness::QueueInput([p, message] { win::FeedMouse(static_cast<win::UINT>(message), p); });
    harness::QueueInput([p, up] { win::FeedMouse(static_cast<win::UINT>(up), p); });
  }
  // picks: the clicks a pick loop of the command will meet, queued once the
  // menu state has caught up, so that nothing before the loop takes them.
  bool Choose(win::UINT command, const std::vector<std::pair<ObjectId, int>>& picks = {}) {
    harness::StepClock(340);  // the menu state catches up on the timer
    for (const auto& [object, message] : picks) QueuePickClick(object, message);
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
  if (const char* dir = std::getenv("QUORVEL_SCREENSHOT_DIR")) {
    // The chain as a file, to open in the program on a real screen.
    char path[256], title[128] = {}, folder[256] = {};
    std::strcpy(path, win::ProgramPathOf(std::string(dir) + "/chain.qvd").c_str());
    store::SaveFileAs(store::kSaveWholeDiagram, nullptr, path, title, folder, 0, nullptr, 0);
  }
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
        // Both originals had their head at the destination; the one that
        // left the set now runs the other way, its head at the port node.
        const bool turned = want.from == portD;
        EXPECT_EQ(store::GetObjectField(x, ObjectField::HeadAtSource) != 0, turned);
        EXPECT_EQ(store::GetObjectField(x, ObjectField::HeadAtDestination) != 0, !turned);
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

TEST_F(DecomposeProgramTest, TheSubpageSurvivesSaveAndReload) {
  BuildChain();
  SelectByClicks({b, c, k});
  ASSERT_TRUE(Choose(kDecomposeAndMoveTo));
  ASSERT_TRUE(store::IsPage(Id(k, ObjectField::RefineId)));
  const std::string bytes = SavedBytes();
  const std::string host = startup_test::WindowsDirectory() + "/decompose.qvd";
  harness::AnswerMessageBox("save your changes", win::IDNO, 1);
  shell::DispatchCommand(101, 0, 0);
  harness::PumpUntilIdle();
  win::HFILE file = 0;
  ASSERT_EQ(store::LoadDiagramFile(win::ProgramPathOf(host).c_str(), &file, 0), 0);
  harness::PumpUntilIdle();
  ASSERT_TRUE(store::IsCoarseNode(k));
  const ObjectId reloaded = Id(k, ObjectField::RefineId);
  ASSERT_TRUE(store::IsPage(reloaded));
  const std::vector<ObjectId> subNodes = Children(store::GetNodeHeader(reloaded));
  ASSERT_EQ(subNodes.size(), 4u);
  EXPECT_EQ(Id(subNodes[2], ObjectField::RepId), a);
  EXPECT_EQ(Id(subNodes[3], ObjectField::RepId), d);
  EXPECT_EQ(Children(store::GetConnectorHeader(reloaded)).size(), 3u);
  EXPECT_FALSE(bytes.empty());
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

// A connector drawn later to a coarse box gets its port node on the
// subpage too, on the side where its other end lies.
TEST_F(DecomposeProgramTest, AConnectorDrawnToACoarseBoxGetsAPortNodeOnItsSubpage) {
  k = AddBox(400, 400);
  SelectByClicks({k});
  ASSERT_TRUE(Choose(kDecompose));
  const ObjectId sub = Id(k, ObjectField::RefineId);
  ASSERT_TRUE(store::IsPage(sub));
  ASSERT_TRUE(Children(store::GetNodeHeader(sub)).empty());
  const ObjectId x = AddBox(650, 400);
  const ObjectId out = engine::testing::ConnectCentres(page, k, x);
  ASSERT_TRUE(out);
  const std::vector<ObjectId> ports = Children(store::GetNodeHeader(sub));
  ASSERT_EQ(ports.size(), 1u);
  EXPECT_EQ(Id(ports[0], ObjectField::RepId), x);
  EXPECT_EQ(Id(ports[0], ObjectField::Owned), out);
  EXPECT_EQ(Units(ports[0], ObjectField::CenterX), Units(sub, ObjectField::Width) - 34);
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

// Attach with AttachMorph on: each port node of the picked page is shown,
// then the object it stands for is clicked on the node's page; the port
// arrows come over hidden and coarse arrows join the node to the objects.
// Command 165 ends the attachment again.
TEST_F(DecomposeProgramTest, AttachBindsEachPortNodeToAClickedObjectAndDetachEndsIt) {
  BuildChain();
  SelectByClicks({b, c, k});
  ASSERT_TRUE(Choose(kDecomposeAndMoveTo));
  const ObjectId sub = Id(k, ObjectField::RefineId);
  ASSERT_TRUE(store::IsPage(sub));
  const ObjectId z = AddBox(400, 100);
  const size_t connectorsBefore = Connectors().size();
  g_pickedPage = sub;
  store::SetOverridePagePickerHook(AnswerPickedPage);
  shell::GetDocumentSettings().AttachMorph = 1;

  SelectByClicks({z});
  ASSERT_TRUE(Choose(164, {{a, win::WM_LBUTTONDOWN}, {d, win::WM_LBUTTONDOWN}}));
  ASSERT_TRUE(store::IsAttachedNode(z));
  EXPECT_EQ(Id(z, ObjectField::AttachId), sub);
  EXPECT_EQ(store::GetObjectField(sub, ObjectField::AttachCount), 1);
  std::vector<ObjectId> toZ;
  for (ObjectId x : Connectors()) {
    if (Id(x, ObjectField::CRefineId) == sub &&
        (Id(x, ObjectField::SourceEnd) == z || Id(x, ObjectField::DestinationEnd) == z))
      toZ.push_back(x);
  }
  ASSERT_EQ(toZ.size(), 2u);
  // Port arrows run from the port node in: so do the coarse arrows.
  EXPECT_EQ(Id(toZ[0], ObjectField::SourceEnd), a);
  EXPECT_EQ(Id(toZ[1], ObjectField::SourceEnd), d);
  EXPECT_EQ(Connectors().size(), connectorsBefore + 4);  // two hidden copies, two coarse arrows
  EXPECT_EQ(Children(store::GetNodeHeader(sub)).size(), 4u) << "the previews are gone";

  // A node can have one attachment only.
  harness::AnswerMessageBox("already has an attachment", win::IDOK, 1);
  EXPECT_EQ(engine::AttachPage(page, z), 0);
  EXPECT_EQ(store::GetObjectField(sub, ObjectField::AttachCount), 1);

  SelectByClicks({z});
  shell::DispatchCommand(165, 0, 0);
  harness::PumpUntilIdle();
  EXPECT_EQ(store::GetNodeState(z), store::NodeState::Plain);
  EXPECT_EQ(store::GetObjectField(sub, ObjectField::AttachCount), 0);
  for (ObjectId x : toZ) EXPECT_FALSE(store::IsValidObject(x) && store::GetParent(x) != 0);
}

// AttachMorph off asks nothing; a cancelled pick or the hook's refusal
// leaves everything as it was.
TEST_F(DecomposeProgramTest, AttachWithoutMorphAsksNothingAndACancelChangesNothing) {
  BuildChain();
  SelectByClicks({b, c, k});
  ASSERT_TRUE(Choose(kDecomposeAndMoveTo));
  const ObjectId sub = Id(k, ObjectField::RefineId);
  const ObjectId z = AddBox(400, 100), w = AddBox(600, 100);
  g_pickedPage = sub;
  store::SetOverridePagePickerHook(AnswerPickedPage);
  const std::vector<ObjectId> connectors = Connectors();

  shell::GetDocumentSettings().AttachMorph = 1;
  SelectByClicks({z});
  ASSERT_TRUE(Choose(164, {{a, win::WM_LBUTTONDOWN}, {d, win::WM_RBUTTONDOWN}}));
  EXPECT_EQ(store::GetNodeState(z), store::NodeState::Plain);
  EXPECT_EQ(Connectors(), connectors);
  EXPECT_EQ(Children(store::GetNodeHeader(sub)).size(), 4u);

  store::SetBeforeAttachHook([](ObjectId, ObjectId, ObjectId, ObjectId) -> int16_t { return 0; });
  SelectByClicks({z});
  ASSERT_TRUE(Choose(164));
  EXPECT_EQ(store::GetNodeState(z), store::NodeState::Plain);
  store::SetBeforeAttachHook(nullptr);

  shell::GetDocumentSettings().AttachMorph = 0;
  SelectByClicks({w});
  ASSERT_TRUE(Choose(164));
  EXPECT_TRUE(store::IsAttachedNode(w));
  EXPECT_EQ(Connectors(), connectors);
  ASSERT_TRUE(store::Undo());
  EXPECT_EQ(store::GetNodeState(w), store::NodeState::Plain);
  EXPECT_EQ(store::GetObjectField(sub, ObjectField::AttachCount), 0);
}

// Two boundary connectors from one outside box share its port node and
// give one coarse arrow; an INVISIBLE one goes in as an inner connector.
TEST_F(DecomposeProgramTest, OutsideBoxesShareAPortNodeAndHiddenCrossingsMoveIn) {
  const ObjectId x = AddBox(100, 200), y = AddBox(100, 500);
  b = AddBox(400, 200);
  c = AddBox(400, 400);
  k = AddBox(700, 300, 40, 300);
  const ObjectId xb = engine::testing::ConnectCentres(page, x, b);
  const ObjectId xc = engine::testing::ConnectCentres(page, x, c);
  const ObjectId yc = engine::testing::ConnectCentres(page, y, c);
  ASSERT_TRUE(xb && xc && yc);
  store::SetObjectFlags(yc, store::ObjectFlag::INVISIBLE, 1);
  const std::vector<ObjectId> moved{b, c};
  const ObjectId sub = engine::DecomposeIntoSubpage(page, 2, moved.data(), k);
  ASSERT_TRUE(store::IsPage(sub));
  const std::vector<ObjectId> subNodes = Children(store::GetNodeHeader(sub));
  ASSERT_EQ(subNodes.size(), 3u) << "b, c and one port node for x";
  EXPECT_EQ(Id(subNodes[2], ObjectField::RepId), x);
  std::vector<ObjectId> fromPort;
  for (ObjectId a2 : Children(store::GetConnectorHeader(sub)))
    if (Id(a2, ObjectField::SourceEnd) == subNodes[2]) fromPort.push_back(a2);
  EXPECT_EQ(fromPort.size(), 2u);
  EXPECT_EQ(store::GetParent(yc), store::GetConnectorHeader(sub)) << "the hidden one moved in";
  int coarse = 0;
  for (ObjectId a2 : Connectors()) coarse += Id(a2, ObjectField::CRefineId) == sub ? 1 : 0;
  EXPECT_EQ(coarse, 1);
}

// Without cross connectors the crossing connectors leave the parent page;
// without port nodes they are simply deleted.
TEST_F(DecomposeProgramTest, TheSettingsDecideWhatBecomesOfTheCrossingConnectors) {
  struct Case {
    int16_t ports, cross;
    size_t subNodes, subConnectors;
  };
  for (const Case& t : {Case{1, 0, 4, 3}, Case{0, 1, 2, 1}, Case{0, 0, 2, 1}}) {
    SCOPED_TRACE(std::to_string(t.ports) + " " + std::to_string(t.cross));
    shell::GetDocumentSettings().CreatePortNodes = t.ports;
    shell::GetDocumentSettings().CreateCrossConns = t.cross;
    BuildChain();
    const std::vector<ObjectId> moved{b, c};
    const ObjectId sub = engine::DecomposeIntoSubpage(page, 2, moved.data(), k);
    ASSERT_TRUE(store::IsPage(sub));
    EXPECT_EQ(Children(store::GetNodeHeader(sub)).size(), t.subNodes);
    EXPECT_EQ(Children(store::GetConnectorHeader(sub)).size(), t.subConnectors);
    for (ObjectId x : {ab, cd}) EXPECT_FALSE(store::GetParent(x) == store::GetConnectorHeader(page));
    for (ObjectId x : Children(store::GetConnectorHeader(sub)))
      EXPECT_EQ(Id(x, ObjectField::CRepId), 0u);
    EXPECT_EQ(Connectors().size(), 2u) << "the coarse arrows only";
    for (ObjectId n : Nodes()) engine::DeleteNode(n, engine::kDeleteQuiet);
  }
}

// A coarse node without size gives no scale for placing port nodes, and a
// subpage is refused before it is made for an id that names nothing.
TEST_F(DecomposeProgramTest, PlacementAndSubpageRefuseNodesTheyCannotUse) {
  const ObjectId flat = AddBox(300, 300, 100, 60);
  store::SetObjectField(flat, ObjectField::Width, 0);
  EXPECT_EQ(engine::CreatePortNodeObject(page, flat, store::RoutePoint{0, 0}, flat), 0u);
  const std::vector<ObjectId> pages = Children(store::GetPageListHeader(1));
  ObjectId sub = 1;
  EXPECT_EQ(engine::CreateSubpage(page, 4, store::GetObjectTableCapacity() + 5, &sub), 0);
  EXPECT_EQ(sub, 0u);
  EXPECT_EQ(Children(store::GetPageListHeader(1)), pages);
}

// The field check passes over objects the field does not apply to: a plain
// box does not stop Move To Page the way a port node with a rep does.
TEST_F(DecomposeProgramTest, TheFieldCheckPassesOverObjectsTheFieldDoesNotApplyTo) {
  const ObjectId plain = AddBox(200, 200), port = AddBox(400, 200);
  store::SetObjectField(port, ObjectField::NodeState, store::NodeState::Port);
  store::SetObjectField(port, ObjectField::RepId, static_cast<int32_t>(plain));
  const ObjectId unbound = AddBox(600, 200);
  store::SetObjectField(unbound, ObjectField::NodeState, store::NodeState::Port);
  struct Case {
    std::vector<ObjectId> objects;
    ObjectField field;
    int32_t value;
    int16_t expected, result;
  };
  const Case cases[] = {
      {{plain, unbound}, ObjectField::RepId, 0, 0, 1},  // every port node has no rep
      {{plain, port}, ObjectField::RepId, 0, 0, 0},     // one has a rep
      {{plain}, ObjectField::RefineId, 0, 0, 1},        // not coarse: passed over
      {{plain, port}, ObjectField::Fill, 0, 1, 0},      // a field every node has
      {{port}, ObjectField::RepId, static_cast<int32_t>(plain), 1, 0},
  };
  for (const Case& t : cases)
    EXPECT_EQ(engine::AllObjectsMatchField(static_cast<int16_t>(t.objects.size()), t.objects.data(),
                                           t.field, t.value, t.expected),
              t.result)
        << static_cast<int>(t.field) << " " << t.value;
}

// An attach that fails for memory at any step leaves the saved diagram as
// it was.
TEST_F(DecomposeProgramTest, AnAttachThatFailsAtAnyStepLeavesTheSavedDiagramUnchanged) {
  BuildChain();
  const std::vector<ObjectId> moved{b, c};
  const ObjectId sub = engine::DecomposeIntoSubpage(page, 2, moved.data(), k);
  ASSERT_TRUE(store::IsPage(sub));
  const ObjectId z = AddBox(400, 100);
  g_pickedPage = sub;
  store::SetOverridePagePickerHook(AnswerPickedPage);
  shell::GetDocumentSettings().AttachMorph = 0;
  harness::AnswerMessageBox("", win::IDOK);
  const std::string bytes = SavedBytes();
  store::SetLocalHeapsForTesting(false);
  int failures = 0;
  int16_t done = 0;
  for (long n = 0; n < 200 && !done; ++n) {
    win::testing::FailGlobalAllocAfter(n);
    done = engine::AttachPage(page, z);
    win::testing::ClearGlobalAllocFaults();
    if (done) break;
    ++failures;
    ASSERT_EQ(FirstDifference(SavedBytes(), bytes), "") << "failing after " << n << " allocations";
  }
  EXPECT_GT(failures, 0);
  EXPECT_TRUE(done && store::IsAttachedNode(z));
}

// In text mode the three commands work on the text in edit: Attach refers
// to a clicked object at the caret, 165 removes the reference there, and
// Decompose moves the selected text into a box placed with a click.
TEST_F(DecomposeProgramTest, InTextModeTheCommandsWorkOnTheTextInEdit) {
  const ObjectId owner = AddBox(300, 200, 400, 100), target = AddBox(300, 500);
  const std::string hello = "hello";
  store::BlockHandle block = engine::GetOrCreateTextBlock(owner);
  engine::SetTextBlockText(block, reinterpret_cast<const uint8_t*>(hello.data()), 5);
  engine::SetCurrentObject(owner, engine::kCurrentEvenIfCurrent);
  shell::DispatchCommand(140, 0, 0);  // Turn On Text
  harness::PumpUntilIdle();
  ASSERT_EQ(engine::ActiveTextObject(), owner);
  const std::string ref = "\xAB\xAB" + std::to_string(target) + "\xBB\xBB";

  engine::SetTextBlockSelection(2, 2, engine::ActiveTextBlock());
  harness::StepClock(340);
  for (const auto& [object, message] : std::vector<std::pair<ObjectId, int>>{{target, win::WM_LBUTTONDOWN}})
    QueuePickClick(object, message);
  shell::DispatchCommand(164, 0, 0);
  harness::PumpUntilIdle();
  EXPECT_EQ(store::testing::TextOf(owner), "he" + ref + "llo");
  EXPECT_FALSE(store::IsAttachedNode(owner));

  engine::SetTextBlockSelection(3, 3, engine::ActiveTextBlock());
  shell::DispatchCommand(165, 0, 0);
  harness::PumpUntilIdle();
  EXPECT_EQ(store::testing::TextOf(owner), "hello");
  EXPECT_TRUE(store::IsValidObject(target)) << "only the reference goes";

  engine::SetTextBlockSelection(2, 4, engine::ActiveTextBlock());
  const std::vector<ObjectId> before = Nodes();
  win::POINT spot = Client(150, 400);
  win::ClientToScreen(window, &spot);
  harness::QueueInput([spot] { win::FeedMouse(win::WM_LBUTTONDOWN, spot); });
  harness::QueueInput([spot] { win::FeedMouse(win::WM_LBUTTONUP, spot); });
  shell::DispatchCommand(162, 0, 0);
  harness::PumpUntilIdle();
  const std::vector<ObjectId> after = Nodes();
  ASSERT_EQ(after.size(), before.size() + 1);
  const ObjectId child = after.back();
  EXPECT_EQ(store::testing::TextOf(child), "ll");
  EXPECT_EQ(store::testing::TextOf(owner), "he\xAB\xAB" + std::to_string(child) + "\xBB\xBBo");
  EXPECT_FALSE(store::IsCoarseNode(owner)) << "the text moved, not the box";
}

}  // namespace
