// The node tree as a person draws it: a small hierarchy made with Place
// Boxes and Decompose from the menu, Node Tree (Shift+F4) in each of its
// four forms, the whole numbers of numbering style 1, a second run that
// replaces the page, a double-click on a line that jumps to its box, and a
// damaged file whose refinements loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/page_extent.h"
#include "idef0/activity_boxes.h"
#include "idef0/page_setup.h"
#include "method/method_codes.h"
#include "method/method_settings.h"
#include "method/method_utilities.h"
#include "method/node_labels.h"
#include "method/object_hooks.h"
#include "method/paste_rules.h"
#include "method/style_record.h"
#include "platform/user/message_box.h"
#include "platform/user/user_testing.h"
#include "shell/frame_window.h"
#include "shell/page_window.h"
#include "shell/settings_values.h"
#include "store/engine_interface.h"
#include "tests/idef0/drawn_arrows.h"
#include "tests/method/method_program_fixture.h"

namespace {

using store::FixedCoord;
using store::ObjectId;

constexpr int kPoint = 32768;
constexpr uint16_t kNodeTreeCommand = 10019;
constexpr uint16_t kDecomposeCommand = 162;

struct Bounds {
  int left, right, top, bottom;
};

class NodeTreeTest : public method_test::MethodProgramTest {
 protected:
  void SetUp() override {
    MethodProgramTest::SetUp();
    ASSERT_TRUE(window);
    saved_ = method::GetMethodSettings();
    shell::GetUserSettings().ConnectorGrid = 0;
    method::CurrentStyle().nodeTree.size = 10;
    harness::StepClock(400);
    harness::PumpUntilIdle();
  }
  void TearDown() override {
    method::GetMethodSettings() = saved_;
    MethodProgramTest::TearDown();
  }

  static std::vector<ObjectId> Boxes(ObjectId on) {
    std::vector<ObjectId> boxes = idef0_test::ActivityBoxes(on);
    method::SortBoxesByNumber(boxes.data(), static_cast<int32_t>(boxes.size()));
    return boxes;
  }
  static std::string TextOf(ObjectId object) {
    char text[256] = {};
    int16_t length = 255;
    api::CopyObjectText(object, text, sizeof text, &length);
    return text;
  }
  static Bounds BoundsOf(ObjectId object) {
    FixedCoord l = 0, r = 0, t = 0, b = 0;
    api::GetObjectBounds(object, &l, &r, &t, &b);
    return {api::FixedToInt(l), api::FixedToInt(r), api::FixedToInt(t), api::FixedToInt(b)};
  }
  // A box's name as the in-place editor leaves it.
  static void Name(ObjectId box, const char* text) {
    api::SetObjectText(box, text);
    method::PropagateObjectText(box);
    harness::PumpUntilIdle();
  }
  // The object's page shown; its window, with the object's centre in that
  // window's client coordinates.
  static win::HWND ShowCentre(ObjectId object, win::POINT* at) {
    const ObjectId on = method::GetObjectPage(object);
    api::ShowPage(on);
    harness::PumpUntilIdle();
    const win::HWND w = shell::FindPageWindow(on);
    FixedCoord x = 0, y = 0;
    api::GetObjectCenter(object, &x, &y);
    *at = idef0_test::PageToClient(w, x / 8192, y / 8192);
    return w;
  }
  // The box clicked on its page's window, then Decompose from the menu,
  // then Place Boxes for n boxes on the child; the child's boxes.
  std::vector<ObjectId> Decompose(ObjectId box, int n) {
    win::POINT at{};
    const win::HWND w = ShowCentre(box, &at);
    harness::Click(w, at.x, at.y);
    win::testing::ForgetDoubleClick();
    harness::StepClock(400);
    EXPECT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), kDecomposeCommand));
    harness::PumpUntilIdle();
    const ObjectId child = api::GetObjectRefineId(box);
    EXPECT_NE(child, 0u);
    api::ShowPage(child);
    harness::PumpUntilIdle();
    Command(static_cast<uint16_t>(11100 + n));  // Place Boxes n
    return Boxes(child);
  }
  // A-0 holds A0; A0 holds A1 "plan", A2 "Build", A3 "deliver"; A1 holds
  // A11 "assemble" and A12 "Check".
  void BuildModel() {
    const std::vector<ObjectId> context = Boxes(page);
    ASSERT_EQ(context.size(), 1u);
    a0_ = context[0];
    Name(a0_, "Run");
    const std::vector<ObjectId> first = Decompose(a0_, 3);
    ASSERT_EQ(first.size(), 3u);
    a1_ = first[0];
    Name(first[0], "plan");
    Name(first[1], "Build");
    Name(first[2], "deliver");
    const std::vector<ObjectId> second = Decompose(a1_, 2);
    ASSERT_EQ(second.size(), 2u);
    a12_ = second[1];
    Name(second[0], "assemble");
    Name(second[1], "Check");
  }
  // Node Tree by its accelerator; the NodeTree page.
  static ObjectId RunNodeTree(int16_t form, int16_t drawBoxes = 0) {
    method::SetOption(40, form);
    method::SetOption(41, drawBoxes);
    harness::PressKey(win::VK_F4, harness::kShift);
    harness::PumpUntilIdle();
    return TreePages().empty() ? 0 : TreePages().front();
  }
  static std::vector<ObjectId> TreePages() {
    api::IdList pages{};
    api::ListDiagramPages(&pages);
    std::vector<ObjectId> out;
    for (int16_t i = 0; i < pages.count; ++i)
      if (idef0::IsNodeTreePage(pages.ids[i])) out.push_back(pages.ids[i]);
    api::FreeIdList(&pages);
    return out;
  }
  static std::vector<ObjectId> NodesOf(ObjectId on) { return idef0_test::PageNodes(on); }
  // The page's lines of box text ("[" or a name followed by " ["), top to
  // bottom.
  static std::vector<ObjectId> Lines(ObjectId on) {
    std::vector<ObjectId> out;
    for (ObjectId node : NodesOf(on)) {
      const std::string text = TextOf(node);
      if (!text.empty() && (text[0] == '[' || text.find(" [") != std::string::npos)) out.push_back(node);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](ObjectId a, ObjectId b) { return BoundsOf(a).top < BoundsOf(b).top; });
    return out;
  }
  static std::vector<std::string> Texts(const std::vector<ObjectId>& nodes) {
    std::vector<std::string> out;
    for (ObjectId node : nodes) out.push_back(TextOf(node));
    return out;
  }

  method::MethodSettings saved_;
  ObjectId a0_ = 0, a1_ = 0, a12_ = 0;
};

// One table for the four forms: the lines in order, each line's left edge
// from the first line's and its top from the first row, in points.
TEST_F(NodeTreeTest, FormsLayTheLinesOut) {
  BuildModel();
  struct Case {
    const char* name;
    int16_t form, drawBoxes;
    std::vector<std::string> texts;
    std::vector<int> lefts;
    int lineHeight;
  };
  const std::vector<std::string> outline = {"[A0] Run",   "[A1] plan",  "[A11] assemble",
                                            "[A12] Check", "[A2] Build", "[A3] deliver"};
  const Case cases[] = {
      {"Outline", 0, 0, outline, {0, 20, 40, 40, 20, 20}, 15},
      {"Tree", 1, 1, outline, {0, 50, 100, 100, 50, 50}, 19},
      {"Sorted", 2, 0,
       {"assemble [A11]", "Build [A2]", "Check [A12]", "deliver [A3]", "plan [A1]", "Run [A0]"},
       {0, 0, 0, 0, 0, 0}, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ObjectId tree = RunNodeTree(c.form, c.drawBoxes);
    ASSERT_NE(tree, 0u);
    const std::vector<ObjectId> lines = Lines(tree);
    ASSERT_EQ(Texts(lines), c.texts);
    const Bounds first = BoundsOf(lines[0]);
    // The first row lies eight points below three line heights.
    EXPECT_EQ(first.top, 3 * c.lineHeight + 8);
    for (size_t k = 0; k < lines.size(); ++k) {
      const Bounds b = BoundsOf(lines[k]);
      EXPECT_EQ(b.left - first.left, c.lefts[k]) << k;
      EXPECT_EQ(b.top - first.top, static_cast<int>(k) * c.lineHeight) << k;
      const int16_t shape = static_cast<int16_t>(api::GetObjectShape(lines[k]));
      EXPECT_EQ(shape, c.drawBoxes ? 4 : 1) << k;
    }
  }
}

// In the Tree form each child line hangs from its parent by an elbow that
// leaves the parent 20 points in from its left edge, drops to the child's
// middle and runs across to its left edge; top lines have none.
TEST_F(NodeTreeTest, TreeElbowsStartTwentyPointsIn) {
  BuildModel();
  for (int16_t drawBoxes : {1, 0}) {
    SCOPED_TRACE(drawBoxes);
    const ObjectId tree = RunNodeTree(1, drawBoxes);
    std::map<std::string, ObjectId> byText;
    for (ObjectId line : Lines(tree)) byText[TextOf(line).substr(0, TextOf(line).find(']') + 1)] = line;
    const std::pair<const char*, const char*> joined[] = {
        {"[A0]", "[A1]"}, {"[A0]", "[A2]"}, {"[A0]", "[A3]"}, {"[A1]", "[A11]"}, {"[A1]", "[A12]"}};
    EXPECT_EQ(idef0_test::PageConnectors(tree).size(), std::size(joined));
    for (const auto& [parentText, childText] : joined) {
      SCOPED_TRACE(childText);
      const ObjectId parent = byText[parentText], child = byText[childText];
      ObjectId line = 0;
      for (ObjectId c : idef0_test::PageConnectors(tree)) {
        ObjectId from = 0, to = 0;
        api::GetConnectorEndObjects(c, 0, &from, &to);
        if (from == parent && to == child) line = c;
      }
      ASSERT_NE(line, 0u);
      EXPECT_EQ(api::GetConnectorHeads(line), 0);
      EXPECT_EQ(api::GetConnectorHeadAtEnd(line, 0), 0);
      EXPECT_EQ(api::GetConnectorHeadAtEnd(line, 1), 0);
      const std::vector<store::RoutePoint> route = idef0_test::RouteOf(line);
      ASSERT_EQ(route.size(), 3u);
      // Routes keep whole page units (8,192) and their ends are clipped to
      // the outlines: the first point on the junction, 4 points high and 2
      // above the parent's bottom edge, the last at the child's left edge.
      FixedCoord pl = 0, pr = 0, pt = 0, pb = 0, kl = 0, kr = 0, kt = 0, kb = 0;
      api::GetObjectBounds(parent, &pl, &pr, &pt, &pb);
      api::GetObjectBounds(child, &kl, &kr, &kt, &kb);
      const FixedCoord elbowX = pl + 20 * kPoint, middle = kt + (kb - kt) / 2;
      EXPECT_NEAR(route[0].x, elbowX, 4096);
      EXPECT_NEAR(route[0].y, pb - 2 * kPoint, 2 * kPoint + 8192);
      EXPECT_NEAR(route[1].x, elbowX, 4096);
      EXPECT_NEAR(route[1].y, middle, 4096);
      EXPECT_NEAR(route[2].x, kl, 2 * 8192);
      EXPECT_NEAR(route[2].y, middle, 4096);
    }
  }
}

// The Hybrid form heads one column per first-level box (A1, A2, A3) side
// by side under the root, each connected to the root's junction; A1's
// boxes stand in its column from the first row.
TEST_F(NodeTreeTest, HybridGivesOneColumnPerFirstLevelBox) {
  BuildModel();
  const ObjectId tree = RunNodeTree(3);
  std::map<std::string, ObjectId> byText;
  for (ObjectId line : Lines(tree)) byText[TextOf(line)] = line;
  ASSERT_EQ(byText.size(), 6u);
  const ObjectId root = byText["[A0] Run"];
  const Bounds r = BoundsOf(root);
  const int lineHeight = 15;
  EXPECT_EQ(r.top + (r.bottom - r.top) / 2, 3 * lineHeight + 8);
  const ObjectId heads[] = {byText["[A1] plan"], byText["[A2] Build"], byText["[A3] deliver"]};
  int previousLeft = -1;
  for (ObjectId head : heads) {
    const Bounds b = BoundsOf(head);
    EXPECT_EQ(b.top, 6 * lineHeight + 8);
    EXPECT_GT(b.left, previousLeft);
    previousLeft = b.left;
    bool connected = false;
    for (ObjectId c : idef0_test::PageConnectors(tree)) {
      ObjectId from = 0, to = 0;
      api::GetConnectorEndObjects(c, 0, &from, &to);
      connected = connected || (from == root && to == head);
    }
    EXPECT_TRUE(connected);
  }
  // The heads sit centred as a row under the root.
  const Bounds left = BoundsOf(heads[0]), right = BoundsOf(heads[2]);
  EXPECT_LT(left.left, r.left);
  EXPECT_GT(right.right, r.left);
  const Bounds a11 = BoundsOf(byText["[A11] assemble"]), a12 = BoundsOf(byText["[A12] Check"]);
  EXPECT_EQ(a11.left, left.left);
  EXPECT_EQ(a12.left, left.left);
  EXPECT_EQ(a11.top, 8 * lineHeight + 8);
  EXPECT_EQ(a12.top - a11.top, lineHeight);
  // Each column is as wide as its deepest line needs plus one indent.
  EXPECT_GE(BoundsOf(heads[1]).left - left.left, std::max(left.right, a11.right) - left.left + 10);
}

// Numbering style 1 shows A1's second box as [A12], though its own label
// reads "2".
TEST_F(NodeTreeTest, NumberingStyleOneShowsWholeNumbers) {
  BuildModel();
  // As the Set Options dialog changes the style: every box renumbered.
  method::SetOption(2, 1);
  method::RenumberAllBoxes();
  EXPECT_EQ(idef0_test::BoxNumber(a12_), "2");
  const std::vector<std::string> texts = Texts(Lines(RunNodeTree(0)));
  EXPECT_EQ(texts, (std::vector<std::string>{"[A0] Run", "[A1] plan", "[A11] assemble", "[A12] Check",
                                             "[A2] Build", "[A3] deliver"}));
}

// A second run replaces the page: one NodeTree page, as many nodes as the
// first run left, and the title naming the model; what new objects take
// is as it was before.
TEST_F(NodeTreeTest, RunningTwiceLeavesOnePage) {
  BuildModel();
  const auto newObjectLook = [] {
    int16_t font = 0, size = 0, style = 0, justification = 0, bars = 0;
    api::GetTextSettings(&font, &size, &style, &justification, &bars);
    return std::vector<int32_t>{api::GetConnectorHeadAtEnd(0, 0), api::GetConnectorHeadAtEnd(0, 1),
                                api::GetConnectorHeads(0), api::GetConnectorCurvature(0), font, size, style,
                                justification};
  };
  const std::vector<int32_t> look = newObjectLook();
  const ObjectId first = RunNodeTree(1, 1);
  const size_t nodes = NodesOf(first).size();
  const ObjectId second = RunNodeTree(1, 1);
  EXPECT_EQ(TreePages().size(), 1u);
  EXPECT_EQ(NodesOf(second).size(), nodes);
  EXPECT_EQ(api::GetCurrentPage(), second);
  int titles = 0;
  for (ObjectId node : NodesOf(second)) titles += TextOf(node).rfind("Node Tree for ", 0) == 0;
  EXPECT_EQ(titles, 1);
  EXPECT_EQ(newObjectLook(), look);
}

// A double-click on the line [A12] shows page A1 with box 2 current; a
// line of the Sorted form, which starts with the name, does nothing.
TEST_F(NodeTreeTest, DoubleClickOnALineJumpsToItsBox) {
  BuildModel();
  for (int16_t form : {0, 2}) {
    SCOPED_TRACE(form);
    const ObjectId tree = RunNodeTree(form);
    ObjectId line = 0;
    for (ObjectId node : Lines(tree))
      if (TextOf(node).find("[A12]") != std::string::npos) line = node;
    ASSERT_NE(line, 0u);
    win::POINT at{};
    const win::HWND w = ShowCentre(line, &at);
    harness::DoubleClick(w, at.x, at.y);
    harness::PumpUntilIdle();
    if (form == 0) {
      EXPECT_EQ(api::GetCurrentPage(), method::GetObjectPage(a12_));
      EXPECT_EQ(api::GetCurrentObjectId(), a12_);
    } else {
      EXPECT_EQ(api::GetCurrentPage(), tree);
    }
  }
}

// A damaged file makes A0's page a child of A12: the walks take each page
// once, so the tree lists the same six lines and ends.
TEST_F(NodeTreeTest, RefinementLoopListsEachPageOnce) {
  BuildModel();
  const ObjectId a0Page = api::GetObjectRefineId(a0_);
  ASSERT_TRUE(api::SetObjectRefineId(a12_, a0Page));
  for (int16_t form : {0, 1, 2, 3}) {
    SCOPED_TRACE(form);
    EXPECT_EQ(Lines(RunNodeTree(form, 1)).size(), 6u);
  }
}

// A model of 300 boxes needs (300 + 1) x 15 points of lines below a top of
// 45: more than the engine's largest page, which keeps nodes from going
// past it. The page takes the largest size, the lines that fit stand one
// line height apart, and the rest are left out with a warning that counts
// them, rather than piled up at the page's edge.
TEST_F(NodeTreeTest, LongTreeTakesTheLargestPage) {
  const std::vector<ObjectId> context = Boxes(page);
  ASSERT_EQ(context.size(), 1u);
  constexpr int kBoxes = 300;
  std::vector<ObjectId> parents{context[0]};
  int made = 0;
  for (size_t at = 0; at < parents.size() && made < kBoxes; ++at) {
    const ObjectId child = api::DecomposeNode(method::GetObjectPage(parents[at]), 0, nullptr, parents[at]);
    ASSERT_NE(child, 0u);
    method::SetPageNodeLabel(child, idef0_test::BoxNumber(parents[at]).c_str());
    api::SetCurrentPage(child);
    for (int16_t k = 1; k <= 6 && made < kBoxes; ++k, ++made) {
      char number[idef0::kBoxNumberTextCapacity] = {};
      idef0::BoxNumberText(child, k, number, sizeof number);
      parents.push_back(idef0::CreateActivityBox((60 + 90 * k) * kPoint, (60 + 50 * k) * kPoint, number));
    }
  }
  win::ClearMessageBoxLog();
  const int answer = win::AnswerMessageBoxIf([](const win::MessageBoxRecord&) { return true; }, win::IDOK);
  const ObjectId tree = RunNodeTree(0);
  win::RemoveMessageBoxAnswer(answer);
  int32_t largestWidth = 0, largestHeight = 0;
  engine::GetLargestPageSize(&largestWidth, &largestHeight);
  int16_t number = 0, width = 0, height = 0, border = 0;
  char name[64] = {};
  ASSERT_TRUE(api::GetPageInfo(tree, name, sizeof name, &number, &width, &height, &border));
  EXPECT_EQ(height, largestHeight / 4);
  const std::vector<ObjectId> lines = Lines(tree);
  ASSERT_GT(lines.size(), 100u);
  ASSERT_LT(lines.size(), static_cast<size_t>(kBoxes + 1));
  for (size_t k = 1; k < lines.size(); ++k)
    ASSERT_EQ(BoundsOf(lines[k]).top - BoundsOf(lines[k - 1]).top, 15) << k;
  EXPECT_LE(BoundsOf(lines.back()).bottom, height);
  ASSERT_EQ(win::MessageBoxLog().size(), 1u);
  EXPECT_EQ(win::MessageBoxLog().back().text,
            "The node tree is larger than the largest page: " + std::to_string(kBoxes + 1 - lines.size()) +
                " lines were left out.");
}

}  // namespace
