// The page hierarchy as a person restructures it: pages kept in node-number
// order, Create Parent from the menu over a top page with its boundary
// arrows drawn by the connector tool, and the climbs through parent boxes
// ending on a damaged file whose pages refine each other.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <utility>
#include <utility>
#include <string>
#include <vector>

#include "idef0/activity_boxes.h"
#include "idef0/page_hierarchy.h"
#include "idef0/page_setup.h"
#include "idef0/ports.h"
#include "idef0/tunnels.h"
#include "method/method_codes.h"
#include "method/method_settings.h"
#include "method/method_utilities.h"
#include "method/new_page_type.h"
#include "method/node_labels.h"
#include "platform/user/message_box.h"
#include "shell/frame_window.h"
#include "shell/page_structure.h"
#include "shell/page_window.h"
#include "shell/settings_values.h"
#include "store/engine_interface.h"
#include "tests/idef0/drawn_arrows.h"
#include "tests/method/method_program_fixture.h"

namespace {

using store::FixedCoord;
using store::ObjectId;

constexpr FixedCoord Units(int n) { return n * 8192; }
constexpr FixedCoord Points(int n) { return n * 32768; }

// Page units, 4 to a point: the A0 page's one box of 100 x 60 points.
constexpr int kBoxX = 1000, kBoxY = 800, kBoxW = 400, kBoxH = 240;

class HierarchyTest : public method_test::MethodProgramTest {
 protected:
  void SetUp() override {
    MethodProgramTest::SetUp();
    saved_ = method::GetMethodSettings();
    shell::GetUserSettings().ConnectorGrid = 0;
    UseOptions();
  }
  // A new document and a page shown take the document's options: the
  // tests set theirs again afterwards.
  static void UseOptions() {
    method::SetOption(3, 1);   // Sort Pages by Node Number
    method::SetOption(11, 0);  // the IDEF0 grammar
    method::SetOption(18, 1);  // spread ports evenly
  }
  void TearDown() override {
    win::ClearMessageBoxAnswers();
    win::ClearDialogAnswers();
    method::GetMethodSettings() = saved_;
    MethodProgramTest::TearDown();
  }

  // New, with the New Page Type dialog answered for a top page of that
  // node number.
  void NewTopPage(const std::string& leaf) {
    api::CloseDiagramQuietly();
    harness::PumpUntilIdle();
    win::AnswerDialog(win::MAKEINTRESOURCE(method::kDialogNewModel), [=](win::HWND dialog) {
      harness::PickComboItem(dialog, method::kNewPageTypeList, 1);
      harness::SetText(dialog, method::kNewPageLeafField, leaf);
      harness::PickComboItem(dialog, method::kNewPageMasterList, 0);
      harness::Press(dialog, win::IDOK);
    });
    NewDocument();
    win::ClearDialogAnswers();
    UseOptions();
  }
  ObjectId Label(int h, int v, const char* text) { return idef0_test::IcomLabel(page, h, v, text); }
  ObjectId Draw(int h0, int v0, int h1, int v1) {
    return idef0_test::DrawWithConnectorTool(window, page, h0, v0, h1, v1);
  }
  // What one of the interface's list members answers, its list freed.
  template <typename List, typename... Args>
  static std::vector<ObjectId> Listed(List list, Args... args) {
    api::IdList ids;
    list(args..., &ids);
    std::vector<ObjectId> out(ids.ids, ids.ids + ids.count);
    api::FreeIdList(&ids);
    return out;
  }
  static std::vector<ObjectId> Nodes(ObjectId of) { return Listed(api::ListPageNodes, of); }
  static std::vector<ObjectId> Pages() { return Listed(api::ListDiagramPages); }
  static std::vector<ObjectId> Arrows(ObjectId node) { return Listed(api::ListNodeConnectors, node); }
  static std::string Text(ObjectId object) {
    char buffer[256] = {};
    int16_t length = 255;
    api::CopyObjectText(object, buffer, sizeof buffer, &length);
    return buffer;
  }
  static int16_t Number(ObjectId of) {
    int16_t n = 0;
    api::GetPageNumber(of, &n);
    return n;
  }
  static ObjectId OnlyBox(ObjectId of) {
    for (ObjectId node : Nodes(of))
      if (method::IsActivityBox(node)) return node;
    return 0;
  }
  // The ICOM labels of the page by their text.
  static std::map<std::string, ObjectId> LabelsOf(ObjectId of) {
    std::map<std::string, ObjectId> out;
    for (ObjectId node : Nodes(of))
      if (method::GetMethodObjectCode(node) == method::kCodeLabelNode) out[Text(node)] = node;
    return out;
  }
  static void Centre(ObjectId object, FixedCoord* x, FixedCoord* y) { api::GetObjectCenter(object, x, y); }
  // A page refining a new box on another page, as a read file may hold it.
  static ObjectId Refine(ObjectId child, ObjectId onPage) {
    const ObjectId box = engine::testing::AddBoxToPage(onPage, 100, 100, 40, 30);
    method::SetMethodObjectCode(box, method::kCodeActivityBox);
    api::SetPageParentNode(child, box);
    api::SetObjectRefineId(box, child);
    return box;
  }
  static ObjectId LabelledPage(const char* label, int16_t number) {
    const ObjectId made = api::CreatePageAt(1, 0, 0, -1, -1, -1, -1);
    method::SetPageNodeLabel(made, label);
    api::SetPageNumber(made, number);
    return made;
  }

  method::MethodSettings saved_{};
};

TEST_F(HierarchyTest, NodeLabelsCompareDepthFirstThenByPageType) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {
      {"A0", "A1", -1},     {"A11", "A2", -1},   {"A1", "A11", -1},     {"A-1", "A-0", -1},
      {"A-0", "A0", -1},    {"A-1", "A0", -1},   {"A12", "A12", 0},     {"A2", "FEO", -1},
      {"FEO", "Text", -1},  {"B1.10", "B1.2", 1}, {"B2", "B10", -1},     {"B1", "B1.1", -1},
      {"B1.2", "A13", -1},  {"Master", "B9", 1}, {"A123456789012345678901234567890X", "A123456789012345678901234567890Y", 0},
  };
  for (const Case& c : cases) {
    const int got = idef0::CompareNodeLabels(c.a, c.b);
    EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.a << " vs " << c.b;
    const int back = idef0::CompareNodeLabels(c.b, c.a);
    EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b << " vs " << c.a;
  }
}

// Pages A0, A2, A1, A11 and FEO in that order take 1 to 5 in node order;
// the master page keeps 10000; with the option off nothing moves.
TEST_F(HierarchyTest, SortPagesNumbersTheOrdinaryPagesInNodeOrder) {
  method::SetPageNodeLabel(page, "A0");
  const ObjectId a2 = LabelledPage("A2", 2), a1 = LabelledPage("A1", 3), a11 = LabelledPage("A11", 4),
                 feo = LabelledPage("FEO", 5), master = LabelledPage("Master", 10000);
  api::SetPageNumber(page, 6);
  method::SetOption(3, 0);
  idef0::SortPagesByNodeNumber();
  EXPECT_EQ(Number(page), 6);
  method::SetOption(3, 1);
  idef0::SortPagesByNodeNumber();
  EXPECT_EQ(Number(page), 1);
  EXPECT_EQ(Number(a1), 2);
  EXPECT_EQ(Number(a11), 3);
  EXPECT_EQ(Number(a2), 4);
  EXPECT_EQ(Number(feo), 5);
  EXPECT_EQ(Number(master), 10000);
}

// A child page's name follows the text of the box it refines: line breaks
// as blanks, a long text cut to 52 characters and "...", an entity by its
// name without the trailing digits; a page of no box keeps its own title.
TEST_F(HierarchyTest, ChildPageNameFollowsItsParentBoxTitle) {
  method::SetPageNodeLabel(page, "A0");
  method::SetPageTitle(page, "Own");
  const std::string long60(60, 'x');
  struct Case {
    const char* what;
    int32_t code;
    std::string text, nameRegion, name;
  } cases[] = {
      {"activity box", method::kCodeActivityBox, "Make\rThings", "", "A1: Make Things"},
      {"long text", method::kCodeActivityBox, long60, "", "A1: " + long60.substr(0, 52) + "..."},
      {"entity box", method::kCodeEntityBox, "Whole", "Order 12", "A1: Order "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ObjectId child = LabelledPage("A1", 2);
    const ObjectId box = api::CreateNodeWithText(page, Units(400), Units(400), Units(200), Units(100), c.text.c_str());
    method::SetMethodObjectCode(box, c.code);
    if (!c.nameRegion.empty()) {
      const ObjectId name = api::CreateNodeWithText(page, Units(400), Units(380), Units(100), Units(30), c.nameRegion.c_str());
      ASSERT_EQ(api::MakeIntoRegion(name, box), 1);
      api::SetRegionId(name, method::kRegionEntityName);
    }
    api::SetPageParentNode(child, box);
    api::SetObjectRefineId(box, child);
    idef0::RefreshPageNameFromParent(child);
    std::string name;
    idef0::GetPageName(child, &name);
    EXPECT_EQ(name, c.name);
  }
  idef0::RefreshPageNameFromParent(page);
  std::string own;
  idef0::GetPageName(page, &own);
  EXPECT_EQ(own, "A0: Own");
}

// Create Parent from the menu on the A0 page: page A-0 with box A0 named
// by A0's title, one stub per boundary arrow on the side the arrow meets
// the inner box, spread evenly in the order of the inner ports; the old
// labels stand for the new arrows; then A-0 gets A-1 over it.
TEST_F(HierarchyTest, CreateParentBuildsTheContextPageWithOneStubPerBoundaryArrow) {
  NewTopPage("A0");
  ASSERT_TRUE(window);
  ASSERT_EQ(method::GetPageNodeLabel(page), "A0");
  method::SetPageTitle(page, "Make Things");
  const ObjectId inner = AddBox(kBoxX, kBoxY, kBoxW, kBoxH);
  method::SetMethodObjectCode(inner, method::kCodeActivityBox);
  const ObjectId parts = Label(400, 740, "Parts"), tools = Label(400, 860, "Tools");
  const ObjectId plan = Label(1000, 300, "Plan"), goods = Label(1700, 800, "Goods");
  const ObjectId staff = Label(1000, 1300, "Staff");
  // Drawn bottom input first, so that the order of the stubs comes from the
  // ports and not from the drawing.
  ASSERT_NE(Draw(400, 860, 810, 860), 0u);
  ASSERT_NE(Draw(400, 740, 810, 740), 0u);
  ASSERT_NE(Draw(1000, 300, 1000, 690), 0u);
  ASSERT_NE(Draw(1190, 800, 1700, 800), 0u);
  ASSERT_NE(Draw(1000, 1300, 1000, 910), 0u);
  const size_t pagesBefore = Pages().size();

  ASSERT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), 10004));
  harness::PumpUntilIdle();
  const ObjectId parent = api::GetCurrentPage();
  ASSERT_NE(parent, page);
  EXPECT_EQ(Pages().size(), pagesBefore + 1);
  EXPECT_EQ(method::GetPageNodeLabel(parent), "A-0");
  const ObjectId box = OnlyBox(parent);
  ASSERT_NE(box, 0u);
  char number[idef0::kBoxNumberTextCapacity] = {};
  idef0::GetBoxNumberText(box, number);
  EXPECT_STREQ(number, "A0");
  EXPECT_EQ(Text(box), "Make Things");
  EXPECT_EQ(api::GetPageParentNode(page), box);
  EXPECT_EQ(api::GetObjectRefineId(box), page);
  EXPECT_EQ(Number(parent), 1);
  EXPECT_EQ(Number(page), 2);
  EXPECT_EQ(method::GetOption(11), 0);
  EXPECT_EQ(method::GetOption(18), 1);

  FixedCoord bx = 0, by = 0, bw = 0, bh = 0;
  Centre(box, &bx, &by);
  api::GetObjectSize(box, &bw, &bh);
  const FixedCoord left = bx - bw / 2, right = bx + bw / 2, top = by - bh / 2, bottom = by + bh / 2;
  struct Expected {
    const char* text;
    ObjectId old;
    int side;
    FixedCoord x, y;
  } expected[] = {
      {"Parts", parts, method::kSideLeft, left - Points(100), top + bh / 3},
      {"Tools", tools, method::kSideLeft, left - Points(100), top + 2 * (bh / 3)},
      {"Plan", plan, method::kSideTop, left + bw / 2, top - Points(100)},
      {"Goods", goods, method::kSideRight, right + Points(100), top + bh / 2},
      {"Staff", staff, method::kSideBottom, left + bw / 2, bottom + Points(100)},
  };
  const std::map<std::string, ObjectId> stubs = LabelsOf(parent);
  EXPECT_EQ(stubs.size(), 5u);
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.text);
    ASSERT_TRUE(stubs.count(e.text));
    const ObjectId stub = stubs.at(e.text);
    FixedCoord x = 0, y = 0;
    Centre(stub, &x, &y);
    EXPECT_LE(std::abs(x - e.x), Points(1));
    EXPECT_LE(std::abs(y - e.y), Points(1));
    const std::vector<ObjectId> arrows = Arrows(stub);
    ASSERT_EQ(arrows.size(), 1u);
    ObjectId source = 0, destination = 0;
    api::GetConnectorEndObjects(arrows[0], 0, &source, &destination);
    const bool output = e.side == method::kSideRight;
    EXPECT_EQ(output ? source : destination, box);
    EXPECT_EQ(method::GetPortSide(method::GetEndPortAt(arrows[0], box)), e.side);
    // The old label is the port node of the new arrow, standing for the stub.
    EXPECT_EQ(api::GetNodeOwnedId(e.old), arrows[0]);
    EXPECT_EQ(method::ReadRepId(e.old), stub);
    EXPECT_EQ(api::GetPortNodeOwnedEnd(e.old), output ? 1 : 0);
  }

  // One level further up.
  ASSERT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), 10004));
  harness::PumpUntilIdle();
  const ObjectId grand = api::GetCurrentPage();
  ASSERT_NE(grand, parent);
  EXPECT_EQ(method::GetPageNodeLabel(grand), "A-1");
  ASSERT_NE(OnlyBox(grand), 0u);
  EXPECT_EQ(api::GetPageParentNode(parent), OnlyBox(grand));
  EXPECT_EQ(LabelsOf(grand).size(), 5u);
  EXPECT_EQ(Number(grand), 1);
  EXPECT_EQ(Number(parent), 2);
  EXPECT_EQ(Number(page), 3);

  // A page with a parent box gets none.
  api::ShowPage(page);
  harness::PumpUntilIdle();
  const size_t pages = Pages().size();
  Command(10004);
  EXPECT_EQ(Pages().size(), pages);
  EXPECT_EQ(api::GetPageParentNode(page), box);
}

// Raise Label on a tunnelled input of A12: with A12 itself picked in the
// page structure it warns and changes nothing; with A0 picked box A1 on A0
// gets the stub, the tunnels at the labels on A12 and on A1 go, and each
// label on the way stands for the arrow one level up.
TEST_F(HierarchyTest, RaiseLabelBringsATunnelledInputUpToThePickedAncestor) {
  NewTopPage("A0");
  ASSERT_TRUE(window);
  const ObjectId a0 = page;
  // Box 1 on A0 and box 2 on A1, each decomposed from the menu.
  auto decompose = [&](const char* number) {
    const ObjectId box = idef0::CreateActivityBox(Units(kBoxX), Units(kBoxY), number);
    api::MakeCurrentObject(box);
    Command(162);
    const ObjectId child = api::GetObjectRefineId(box);
    api::ShowPage(child);
    harness::PumpUntilIdle();
    page = child;
    window = shell::FindPageWindow(child);
    UseOptions();
    return box;
  };
  const ObjectId box1 = decompose("A1");
  const ObjectId a1 = page;
  const ObjectId box2 = decompose("A12");
  ASSERT_EQ(method::GetPageNodeLabel(page), "A12");
  const ObjectId inner = idef0::CreateActivityBox(Units(kBoxX), Units(kBoxY), "A121");
  ASSERT_NE(inner, 0u);
  const ObjectId parts = Label(400, 800, "Parts");
  // Connected as the connector tool connects what it draws.
  const ObjectId arrow = api::ConnectNodes(page, parts, inner);
  const store::Point from{200, 100}, to{200, 202};
  ASSERT_EQ(idef0::ConnectArrow(arrow, &from, &to), 1);
  ASSERT_EQ(idef0::ArrowHasTunnel(arrow, 0), 1) << "a free label on a child page is tunnelled";

  // Clicks over the picker's window row by row, from the top or from the
  // bottom: the entry met first is the top page's, the only one on the top
  // level, or the current page's, the only one on the lowest.
  auto pickFrom = [](bool top) {
    harness::QueueInput([top] {
      const win::HWND w = shell::GetPageStructureWindow();
      const win::RECT c = harness::ClientRect(w);
      for (int row = 2; row < c.bottom; row += 6)
        for (int x = 2; x < c.right; x += 12) {
          win::POINT p{static_cast<int16_t>(x), static_cast<int16_t>(top ? row : c.bottom - row)};
          win::ClientToScreen(w, &p);
          win::FeedMouse(win::WM_LBUTTONDOWN, p);
          win::FeedMouse(win::WM_LBUTTONUP, p);
        }
    });
  };
  api::MakeCurrentObject(parts);
  // The page itself is no ancestor of its own: nothing changes.
  pickFrom(false);
  win::ClearMessageBoxLog();
  win::AnswerMessageBox("That page is not an ancestor.", win::IDOK, 1);
  ASSERT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), 10017));
  harness::PumpUntilIdle();
  ASSERT_EQ(win::MessageBoxLog().size(), 1u);
  EXPECT_EQ(idef0::ArrowHasTunnel(arrow, 0), 1);
  EXPECT_EQ(LabelsOf(a1).count("Parts"), 0u);
  EXPECT_EQ(method::GetOption(11), 0);

  api::ShowPage(page);
  api::MakeCurrentObject(parts);
  harness::StepClock(400);  // the menus follow the current object at the next tick
  harness::PumpUntilIdle();
  UseOptions();
  pickFrom(true);
  ASSERT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), 10017));
  harness::PumpUntilIdle();

  EXPECT_EQ(api::GetCurrentPage(), a0);
  EXPECT_EQ(idef0::ArrowHasTunnel(arrow, 0), 0);

  // One stub on each page above, the lower label standing for its arrow.
  ObjectId below = parts;
  for (const auto& [on, box] : {std::pair{a1, box2}, std::pair{a0, box1}}) {
    SCOPED_TRACE(method::GetPageNodeLabel(on));
    const std::map<std::string, ObjectId> labels = LabelsOf(on);
    ASSERT_EQ(labels.count("Parts"), 1u);
    const ObjectId stub = labels.at("Parts");
    const std::vector<ObjectId> arrows = Arrows(stub);
    ASSERT_EQ(arrows.size(), 1u);
    ObjectId source = 0, destination = 0;
    api::GetConnectorEndObjects(arrows[0], 0, &source, &destination);
    EXPECT_EQ(source, stub);
    EXPECT_EQ(destination, box);
    EXPECT_EQ(method::GetPortSide(method::GetEndPortAt(arrows[0], box)), method::kSideLeft);
    EXPECT_EQ(idef0::ArrowHasTunnel(arrows[0], 0), 0);
    EXPECT_EQ(api::GetNodeOwnedId(below), arrows[0]);
    EXPECT_EQ(method::ReadRepId(below), stub);
    below = stub;
  }
  // The page shown again gives option 18 its page's style, as any page
  // shown does; the grammar is the user's again.
  EXPECT_EQ(method::GetOption(11), 0);
}

// The climb through parent boxes on a file whose pages refine boxes on
// each other: every question ends, and Raise Label ends with the page
// structure's refusal.
TEST_F(HierarchyTest, ClimbsThroughParentBoxesEndOnAHierarchyThatLoops) {
  method::SetPageNodeLabel(page, "A0");
  const ObjectId a1 = LabelledPage("A1", 2), a12 = LabelledPage("A12", 3);
  const ObjectId p = LabelledPage("A5", 4), q = LabelledPage("A51", 5);
  Refine(a1, page);
  Refine(a12, a1);
  Refine(p, q);
  Refine(q, p);
  struct Case {
    ObjectId ancestor, of;
    int16_t answer;
  } cases[] = {{page, a12, 1}, {a1, a12, 1}, {a12, page, 0}, {a12, a12, 0}, {page, p, 0}, {q, p, 1}};
  for (const Case& c : cases) EXPECT_EQ(idef0::IsAncestorPage(c.ancestor, c.of), c.answer);

  api::ShowPage(p);
  harness::PumpUntilIdle();
  UseOptions();
  const ObjectId label = api::CreateNodeWithText(p, Units(200), Units(200), Units(160), Units(60), "Loop");
  method::SetMethodObjectCode(label, method::kCodeLabelNode);
  api::MakeCurrentObject(label);
  win::ClearMessageBoxLog();
  win::AnswerMessageBox("Too many levels in page structure.", win::IDOK, 1);
  win::AnswerMessageBox("Cannot generate page structure.", win::IDOK, 1);
  const size_t pages = Pages().size();
  ASSERT_EQ(method::GetOption(18), 1);
  Command(10017);
  EXPECT_EQ(Pages().size(), pages);
  EXPECT_EQ(method::GetOption(11), 0);
  EXPECT_EQ(method::GetOption(18), 1);
}

}  // namespace
