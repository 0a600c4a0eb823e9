// Tunnelled arrow ends as a person makes them with Tunnel... and the Tunnel
// Arrow dialog: the symbol's size and place, the child page's port node
// that goes with the tunnel and comes back without it, the refusals on
// child pages, and the grammar that lifts them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "idef0/decomposition_sync.h"
#include "idef0/icom_codes.h"
#include "idef0/tunnels.h"
#include "method/method_codes.h"
#include "method/method_settings.h"
#include "method/method_utilities.h"
#include "platform/user/dialog_answers.h"
#include "platform/user/message_box.h"
#include "shell/frame_window.h"
#include "shell/settings_values.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"
#include "tests/idef0/drawn_arrows.h"
#include "tests/method/method_program_fixture.h"

namespace {

using method::SetOption;
using store::FixedCoord;
using store::ObjectId;

constexpr FixedCoord kPoint = 32768;
constexpr uint16_t kCommandDecompose = 162;
constexpr uint16_t kCommandTunnel = 10015;
constexpr uint16_t kCommandUndo = 120;
constexpr uint16_t kHeadCheck = 4, kTailCheck = 5;
constexpr int kLeftX = 600, kRightX = 1400, kY = 600, kW = 400, kH = 240;

const char kQuestion[] = "ICOMs for this arrow will be deleted on subpages. Proceed?";
const char kNotOnIcom[] = "Tunnel not allowed on Icom";
const char kNotFromLabel[] = "Can't remove tunnel from label";

class TunnelTest : public method_test::MethodProgramTest {
 protected:
  void SetUp() override {
    MethodProgramTest::SetUp();
    ASSERT_TRUE(window);
    shell::GetUserSettings().ConnectorGrid = 0;
    api::SetConnectorRefinementSync(1);  // Decompose makes port nodes
    SetOption(11, 0);                    // the Standard grammar
    SetOption(12, 1);
    SetOption(13, 1);
    SetOption(18, 1);
    SetOption(5, 0);  // child ports show ICOM codes
    win::ClearMessageBoxLog();
  }
  void TearDown() override {
    win::ClearMessageBoxAnswers();
    win::ClearDialogAnswers();
    api::SetConnectorRefinementSync(0);
    MethodProgramTest::TearDown();
  }
  static void Menu(uint16_t command) {
    EXPECT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), command)) << command;
    harness::PumpUntilIdle();
  }
  static ObjectId CodedBox(ObjectId on, int x, int y, int32_t code, int w = 100, int h = 60) {
    const ObjectId box = engine::testing::AddBoxToPage(on, static_cast<int16_t>(x), static_cast<int16_t>(y),
                                                       static_cast<int16_t>(w), static_cast<int16_t>(h));
    method::SetMethodObjectCode(box, code);
    harness::PumpUntilIdle();
    return box;
  }
  ObjectId Box(int x) { return CodedBox(page, x, kY, method::kCodeActivityBox, kW, kH); }
  // Output of the box at x0 to the input of the box at x1, drawn.
  ObjectId DrawArrow(int h0, int h1) { return idef0_test::DrawWithConnectorTool(window, page, h0, kY, h1, kY); }
  static ObjectId EndPort(ObjectId arrow, int end) {
    ObjectId source = 0, destination = 0;
    api::GetConnectorEndObjects(arrow, 1, &source, &destination);
    return end ? destination : source;
  }
  static std::string TextOf(win::HWND dialog, int id) { return harness::ItemText(dialog, id); }
  struct Seen {
    std::string head, tail;
    bool headEnabled = false, tailEnabled = false;
  };
  // Tunnel... on the arrow with the dialog answered: the ticked boxes and
  // OK (or Cancel); what the dialog showed.
  Seen Tunnel(ObjectId arrow, bool head, bool tail, int button = win::IDOK) {
    Seen seen;
    api::MakeCurrentObject(arrow);
    harness::PumpUntilIdle();
    win::AnswerDialog(
        win::MAKEINTRESOURCE(508),
        [&](win::HWND dialog) {
          seen = {TextOf(dialog, kHeadCheck), TextOf(dialog, kTailCheck),
                  harness::Enabled(win::GetDlgItem(dialog, kHeadCheck)),
                  harness::Enabled(win::GetDlgItem(dialog, kTailCheck))};
          if (head) harness::ClickButton(dialog, kHeadCheck);
          if (tail) harness::ClickButton(dialog, kTailCheck);
          harness::Press(dialog, button);
        },
        1);
    Menu(kCommandTunnel);
    return seen;
  }
  static int Shown(const std::string& text) {
    int n = 0;
    for (const auto& box : win::MessageBoxLog()) n += box.text == text;
    return n;
  }
  static uint32_t RegionIdOf(ObjectId region) {
    uint32_t id = 0;
    api::GetRegionId(region, &id);
    return id;
  }
};

// The input of a decomposed box tunnelled through the dialog after the
// question: the symbol sits across the arrow against the port, and the
// child page loses the arrow's port node (one Undo takes both back); No to the question, or Cancel,
// changes nothing; removing the tunnel gives the child page a port node
// for the arrow again, on its left border, standing for the box the arrow
// comes from.
TEST_F(TunnelTest, ATunnelAtADecomposedBoxTakesTheChildPortAndGivesItBack) {
  const ObjectId left = Box(kLeftX), right = Box(kRightX);
  const ObjectId arrow = DrawArrow(790, 1210);
  ASSERT_TRUE(arrow);
  api::MakeCurrentObject(right);
  Menu(kCommandDecompose);
  const ObjectId child = api::GetObjectRefineId(right);
  ASSERT_NE(child, 0u);
  api::ShowPage(page);
  harness::PumpUntilIdle();
  const ObjectId port = EndPort(arrow, 1);
  ObjectId portNode = 0;
  ASSERT_EQ(idef0::FindPortNodeByArrowEnd(child, port, &portNode), 1) << "Decompose made it";

  struct Refused {
    const char* what;
    int answer, button;
    int asked;
  } refused[] = {{"No to the question", win::IDNO, win::IDOK, 1}, {"Cancel", win::IDYES, win::IDCANCEL, 0}};
  for (const Refused& r : refused) {
    win::ClearMessageBoxLog();
    const int answer = win::AnswerMessageBox(kQuestion, r.answer);
    const Seen seen = Tunnel(arrow, true, false, r.button);
    win::RemoveMessageBoxAnswer(answer);
    EXPECT_EQ(seen.head, "Add Tunnel") << r.what;
    EXPECT_TRUE(seen.headEnabled && seen.tailEnabled) << r.what;
    EXPECT_EQ(Shown(kQuestion), r.asked) << r.what;
    EXPECT_EQ(idef0::ArrowHasTunnel(arrow, 1), 0) << r.what;
    EXPECT_EQ(idef0::FindPortNodeByArrowEnd(child, port, nullptr), 1) << r.what;
  }

  // One Undo takes the whole toggle back: the symbol and the child's loss.
  win::AnswerMessageBox(kQuestion, win::IDYES);
  Tunnel(arrow, true, false);
  ASSERT_EQ(idef0::ArrowHasTunnel(arrow, 1), 1);
  Menu(kCommandUndo);
  EXPECT_EQ(idef0::ArrowHasTunnel(arrow, 1), 0) << "undone";
  EXPECT_EQ(idef0::FindPortNodeByArrowEnd(child, port, nullptr), 1) << "undone";

  win::ClearMessageBoxLog();
  Tunnel(arrow, true, false);
  EXPECT_EQ(Shown(kQuestion), 1);
  const ObjectId tunnel = idef0::FindArrowTunnel(right, arrow);
  ASSERT_NE(tunnel, 0u);
  EXPECT_EQ(idef0::ArrowHasTunnel(arrow, 1), 1);
  EXPECT_EQ(idef0::ArrowHasTunnel(arrow, 0), 0);
  EXPECT_EQ(idef0::FindArrowTunnel(left, arrow), 0u) << "not at the other box";
  EXPECT_EQ(api::GetContainer(tunnel), port);
  EXPECT_EQ(RegionIdOf(tunnel), method::kRegionTunnelSecond) << "a horizontal end";
  // Left of the input port, its right side on the port's left side.
  FixedCoord tl = 0, tr = 0, tt = 0, tb = 0, pl = 0, pr = 0, pt = 0, pb = 0;
  api::GetObjectBounds(tunnel, &tl, &tr, &tt, &tb);
  api::GetObjectBounds(port, &pl, &pr, &pt, &pb);
  EXPECT_EQ(tr, pl);
  EXPECT_EQ((tt + tb) / 2, (pt + pb) / 2);
  EXPECT_EQ(idef0::FindPortNodeByArrowEnd(child, port, nullptr), 0) << "the child's port went";
  EXPECT_EQ(api::QueryObjectKind(portNode), 0);

  const Seen seen = Tunnel(arrow, true, false);
  EXPECT_EQ(seen.head, "Remove Tunnel");
  EXPECT_EQ(seen.tail, "Add Tunnel");
  EXPECT_EQ(idef0::ArrowHasTunnel(arrow, 1), 0);
  EXPECT_EQ(api::QueryObjectKind(tunnel), 0);
  ObjectId back = 0;
  ASSERT_EQ(idef0::FindPortNodeByArrowEnd(child, port, &back), 1) << "the child's port came back";
  EXPECT_EQ(method::ReadRepId(back), left);
  EXPECT_EQ(api::GetNodeOwnedId(back), arrow);
  EXPECT_EQ(api::GetPortNodeOwnedEnd(back), 0) << "the arrow comes into the box";
  FixedCoord bx = 0, by = 0, cl = 0, cr = 0, ct = 0, cb = 0;
  api::GetObjectCenter(back, &bx, &by);
  api::GetObjectBounds(child, &cl, &cr, &ct, &cb);
  EXPECT_LT(bx - cl, (cr - cl) / 4) << "on the left border";
  char code[idef0::kIcomCodeTextSize] = {};
  EXPECT_EQ(idef0::GetIcomCodeText(back, code), 1);
  EXPECT_STREQ(code, "I1") << "the child's ICOMs follow";
  EXPECT_EQ(Shown(kQuestion), 1) << "removing asks nothing";
}

// The symbol's size: along the arrow the head's length plus 7 points,
// across it three head widths plus 2; a source end without a head counts
// a head of 8 by 4, so on a horizontal arrow it is 15 by 14 points.
TEST_F(TunnelTest, SymbolsAreSizedFromTheArrowheadAtTheirEnd) {
  Box(kLeftX);
  Box(kRightX);
  const ObjectId arrow = DrawArrow(790, 1210);
  ASSERT_TRUE(arrow);
  Tunnel(arrow, true, true);
  int32_t headWidth = 0, headLength = 0, shape = 0;
  int16_t lw = 0, lh = 0;
  ASSERT_TRUE(api::GetConnectorStyle(arrow, &headWidth, &headLength, &shape, &lw, &lh));
  struct Case {
    int end;
    FixedCoord width, height;
  } cases[] = {{0, 15 * kPoint, 14 * kPoint},
               {1, (headLength + 7) * kPoint, (3 * headWidth + 2) * kPoint}};
  for (const Case& c : cases) {
    const ObjectId port = EndPort(arrow, c.end);
    const ObjectId tunnel = idef0::FindArrowTunnel(api::GetContainer(port), arrow);
    ASSERT_NE(tunnel, 0u) << c.end;
    FixedCoord w = 0, h = 0;
    api::GetObjectSize(tunnel, &w, &h);
    EXPECT_EQ(w, c.width) << c.end;
    EXPECT_EQ(h, c.height) << c.end;
  }
  // The tail's symbol lies right of the output port, against it.
  FixedCoord tl = 0, tr = 0, tt = 0, tb = 0, pl = 0, pr = 0, pt = 0, pb = 0;
  api::GetObjectBounds(idef0::FindArrowTunnel(api::GetContainer(EndPort(arrow, 0)), arrow), &tl, &tr, &tt, &tb);
  api::GetObjectBounds(EndPort(arrow, 0), &pl, &pr, &pt, &pb);
  EXPECT_EQ(tl, pr);
}

// On a child page: a boundary port node coded with its ICOM cannot be
// tunnelled under the Standard grammar (its box in the dialog is disabled,
// and the toggle refuses with the message); with grammar None the dialog
// offers it and the tunnel is made. An arrow drawn from a free label is
// tunnelled at the label at once, and taking that tunnel off is refused.
TEST_F(TunnelTest, ChildPagesRefuseTunnelsAtCodedPortsAndTakingThemOffFreeLabels) {
  const ObjectId box = Box(kRightX);
  win::AnswerMessageBox(kNotOnIcom, win::IDOK);
  win::AnswerMessageBox(kNotFromLabel, win::IDOK);
  // An arrow from a label, the label then made the page's port node for
  // the parent box, marked with its ICOM code, and the page that box's
  // child.
  const ObjectId portNode = api::CreateNodeWithText(page, 300 * 8192, kY * 8192, 64 * 8192, 64 * 8192, "");
  method::SetMethodObjectCode(portNode, method::kCodeLabelNode);
  harness::PumpUntilIdle();
  const ObjectId coded = DrawArrow(300, 1210);
  ASSERT_TRUE(coded);
  ASSERT_EQ(api::GetContainer(EndPort(coded, 0)), portNode);
  const ObjectId parentPage = api::CreatePageAt(1, 0, 0, -1, -1, -1, -1);
  const ObjectId parentBox = CodedBox(parentPage, 300, 300, method::kCodeActivityBox);
  api::SetObjectRefineId(parentBox, page);
  api::SetPageParentNode(page, parentBox);
  method::SetupPortNode(portNode, parentBox, coded);
  store::SetAttributeItem(portNode, method::kItemIcomMark, nullptr, 0);
  ASSERT_EQ(method::ReadRepId(portNode), parentBox);
  ASSERT_EQ(idef0::ArrowHasTunnel(coded, 0), 0);
  struct Case {
    int16_t grammar;
    bool offered, made;
    int shown;
  } cases[] = {{0, false, false, 1}, {3, true, true, 0}};
  for (const Case& c : cases) {
    SetOption(11, c.grammar);
    win::ClearMessageBoxLog();
    const Seen seen = Tunnel(coded, false, c.offered);
    EXPECT_EQ(seen.tailEnabled, c.offered) << c.grammar;
    if (!c.offered) idef0::ToggleArrowTunnel(coded, 0);
    EXPECT_EQ(idef0::ArrowHasTunnel(coded, 0), c.made ? 1 : 0) << c.grammar;
    EXPECT_EQ(Shown(kNotOnIcom), c.shown) << c.grammar;
  }

  SetOption(11, 0);
  const ObjectId label = api::CreateNodeWithText(page, 300 * 8192, 900 * 8192, 160 * 8192, 60 * 8192, "Parts");
  method::SetMethodObjectCode(label, method::kCodeLabelNode);
  harness::PumpUntilIdle();
  const ObjectId free = idef0_test::DrawWithConnectorTool(window, page, 300, 900, 1210, 650);
  ASSERT_TRUE(free);
  ASSERT_EQ(api::GetContainer(EndPort(free, 0)), label);
  EXPECT_NE(idef0::FindArrowTunnel(label, free), 0u) << "tunnelled when drawn";
  win::ClearMessageBoxLog();
  const Seen seen = Tunnel(free, false, true);
  EXPECT_EQ(seen.tail, "Remove Tunnel");
  EXPECT_EQ(Shown(kNotFromLabel), 1);
  EXPECT_NE(idef0::FindArrowTunnel(label, free), 0u) << "kept";
  EXPECT_EQ(idef0::FindArrowTunnel(box, free), 0u);
}

}  // namespace
