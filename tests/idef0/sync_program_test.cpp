// Decompositions kept in step with their boxes, as a person works: arrows
// drawn with the connector tool into and out of an activity box, Decompose
// from the menu, arrows added and deleted afterwards, renames on either page;
// and models read from damaged files whose page tree or text links loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/selection_state.h"
#include "idef0/decomposition_sync.h"
#include "idef0/icom_codes.h"
#include "idef0/ports.h"
#include "idef0/idef0.h"
#include "idef0/text_links.h"
#include "method/method_codes.h"
#include "method/node_labels.h"
#include "method/method_settings.h"
#include "method/method_utilities.h"
#include "method/object_hooks.h"
#include "platform/user/user_testing.h"
#include "shell/frame_window.h"
#include "shell/settings_values.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"
#include "tests/idef0/drawn_arrows.h"
#include "tests/method/method_program_fixture.h"

namespace {

using store::FixedCoord;
using store::ObjectId;

constexpr FixedCoord Units(int n) { return n * 8192; }
constexpr FixedCoord kPoint = 32768;

// Page units: the box to decompose in the middle, 60 x 40 points; labels
// naming its input, control and output.
constexpr int kBoxX = 1000, kBoxY = 600, kBoxW = 240, kBoxH = 160;

class SyncProgramTest : public method_test::MethodProgramTest {
 protected:
  void SetUp() override {
    MethodProgramTest::SetUp();
    ASSERT_TRUE(window);
    saved_ = method::GetMethodSettings();
    shell::GetUserSettings().ConnectorGrid = 0;
    method::SetOption(5, idef0::kPortIcomCode);
    method::SetOption(9, 1);   // Maintain Linkage
    method::SetOption(11, 0);  // the IDEF0 grammar
    method::SetOption(13, 1);  // Automatic Routing
    method::SetOption(18, 1);
    harness::StepClock(400);
    harness::PumpUntilIdle();
  }
  void TearDown() override {
    method::GetMethodSettings() = saved_;
    MethodProgramTest::TearDown();
  }

  ObjectId Label(int h, int v, const char* text) {
    const ObjectId label = api::CreateNodeWithText(page, Units(h), Units(v), Units(160), Units(60), text);
    method::SetMethodObjectCode(label, method::kCodeLabelNode);
    harness::PumpUntilIdle();
    return label;
  }
  ObjectId Draw(int h0, int v0, int h1, int v1) {
    return idef0_test::DrawWithConnectorTool(window, page, h0, v0, h1, v1);
  }
  // The box with an input from "Parts", a control from "Rules" and an
  // output to "Goods", drawn with the connector tool.
  void DrawBoxWithArrows() {
    box_ = AddBox(kBoxX, kBoxY, kBoxW, kBoxH);
    method::SetMethodObjectCode(box_, method::kCodeActivityBox);
    parts_ = Label(400, kBoxY, "Parts");
    rules_ = Label(kBoxX, 200, "Rules");
    goods_ = Label(1600, kBoxY, "Goods");
    input_ = Draw(400, kBoxY, kBoxX - kBoxW / 2, kBoxY);
    control_ = Draw(kBoxX, 200, kBoxX, kBoxY - kBoxH / 2);
    output_ = Draw(kBoxX + kBoxW / 2, kBoxY, 1600, kBoxY);
    ASSERT_TRUE(input_ && control_ && output_) << input_ << " " << control_ << " " << output_;
  }
  // The box clicked, then Decompose from the Activity menu; the child page.
  ObjectId DecomposeByMenu() {
    const win::POINT at = idef0_test::PageToClient(window, kBoxX + 40, kBoxY + 40);
    harness::Click(window, at.x, at.y);
    harness::PumpUntilIdle();
    win::testing::ForgetDoubleClick();
    harness::StepClock(400);  // the menus follow the selection at the timer tick
    harness::PumpUntilIdle();
    EXPECT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), 162));
    harness::PumpUntilIdle();
    // Back on the parent page, with the child's window closed so that
    // nothing covers the parent's.
    const ObjectId child = api::GetObjectRefineId(box_);
    api::ClosePageWindowOf(child);
    api::ShowPage(page);
    harness::PumpUntilIdle();
    window = shell::FindPageWindow(page);
    return child;
  }
  static std::vector<ObjectId> PortNodes(ObjectId child) {
    api::IdList nodes{};
    api::ListConnectorsWithRepId(child, &nodes);
    std::vector<ObjectId> out(nodes.ids, nodes.ids + nodes.count);
    api::FreeIdList(&nodes);
    return out;
  }
  static ObjectId PortFor(ObjectId child, ObjectId arrow) {
    for (ObjectId node : PortNodes(child))
      if (api::GetNodeOwnedId(node) == arrow) return node;
    return 0;
  }
  static std::string Code(ObjectId node) {
    char code[idef0::kIcomCodeTextSize] = {};
    return idef0::GetIcomCodeText(node, code) ? code : "";
  }
  static std::string TextOf(ObjectId object) {
    char text[256] = {};
    int16_t length = 255;
    api::CopyObjectText(object, text, sizeof text, &length);
    return text;
  }
  // A text changed as the in-place editor leaves it.
  static void Rename(ObjectId object, const char* text) {
    api::SetObjectText(object, text);
    method::PropagateObjectText(object);
    harness::PumpUntilIdle();
  }
  struct Bounds {
    FixedCoord left, right, top, bottom;
  };
  static Bounds BoundsOf(ObjectId object) {
    Bounds b{};
    api::GetObjectBounds(object, &b.left, &b.right, &b.top, &b.bottom);
    return b;
  }
  // The port and its code label together.
  static Bounds PortExtent(ObjectId node) {
    Bounds b = BoundsOf(node);
    if (const ObjectId label = idef0::GetIcomCodeLabel(node)) {
      const Bounds l = BoundsOf(label);
      b = {std::min(b.left, l.left), std::max(b.right, l.right), std::min(b.top, l.top),
           std::max(b.bottom, l.bottom)};
    }
    return b;
  }
  static Bounds WorkArea(ObjectId child) {
    FixedCoord x = 0, y = 0, w = 0, h = 0;
    method::GetWorkArea(child, &x, &y, &w, &h);
    return {x - w / 2, x + w / 2, y - h / 2, y + h / 2};
  }

  method::MethodSettings saved_;
  ObjectId box_ = 0, parts_ = 0, rules_ = 0, goods_ = 0, input_ = 0, control_ = 0, output_ = 0;
};

// Decompose gives each arrow at the box a port on the child page coded
// I1, C1, O1, lying with its code on the work area's edge of the arrow's
// side; an arrow drawn into the box afterwards adds its port, I2.
TEST_F(SyncProgramTest, DecomposedBoxHasCodedPortsOnTheWorkAreaEdges) {
  DrawBoxWithArrows();
  const ObjectId child = DecomposeByMenu();
  ASSERT_NE(child, 0u);
  ASSERT_EQ(PortNodes(child).size(), 3u);
  const Bounds area = WorkArea(child);
  struct Case {
    ObjectId arrow;
    const char* code;
    FixedCoord Bounds::*edge;
    FixedCoord Bounds::*areaEdge;
  };
  for (const Case& c : {Case{input_, "I1", &Bounds::left, &Bounds::left},
                        Case{control_, "C1", &Bounds::top, &Bounds::top},
                        Case{output_, "O1", &Bounds::right, &Bounds::right}}) {
    SCOPED_TRACE(c.code);
    const ObjectId node = PortFor(child, c.arrow);
    ASSERT_NE(node, 0u);
    EXPECT_EQ(Code(node), c.code);
    EXPECT_EQ(TextOf(node), "") << "the code shows once, in its label";
    EXPECT_EQ(method::GetMethodObjectCode(node), method::kCodeLabelNode);
    const Bounds extent = PortExtent(node);
    EXPECT_NEAR(extent.*c.edge, area.*c.areaEdge, 2);
    EXPECT_GE(extent.left, area.left - 2);
    EXPECT_LE(extent.right, area.right + 2);
    EXPECT_GE(extent.top, area.top - 2);
    EXPECT_LE(extent.bottom, area.bottom + 2);
  }
  // The code stays a code when the arrow's name changes.
  Rename(parts_, "Steel");
  EXPECT_EQ(Code(PortFor(child, input_)), "I1");
  EXPECT_EQ(TextOf(parts_), "Steel");

  // Drawn to the left edge itself, whose pixel's page point lies just
  // outside the box now that the decomposed box has the thin line.
  Label(400, 700, "Paint");
  const ObjectId added = Draw(400, 700, kBoxX - kBoxW / 2, 650);
  ASSERT_NE(added, 0u);
  const ObjectId node = PortFor(child, added);
  ASSERT_NE(node, 0u);
  EXPECT_EQ(Code(node), "I2");
  EXPECT_NEAR(PortExtent(node).left, area.left, 2);
}

// Text Label ports carry the arrow's name, linked both ways while Maintain
// Linkage is on; Black Box ports are filled 16-point squares without text.
TEST_F(SyncProgramTest, TextLabelAndBlackBoxPortsFollowThePortType) {
  method::SetOption(5, idef0::kPortTextLabel);
  DrawBoxWithArrows();
  const ObjectId child = DecomposeByMenu();
  ASSERT_NE(child, 0u);
  const ObjectId input = PortFor(child, input_), output = PortFor(child, output_);
  ASSERT_TRUE(input && output);
  EXPECT_EQ(TextOf(input), "Parts");
  EXPECT_EQ(TextOf(output), "Goods");
  EXPECT_EQ(Code(input), "");
  EXPECT_EQ(idef0::GetIcomCodeLabel(input), 0u);
  EXPECT_NEAR(BoundsOf(input).left, WorkArea(child).left, 2);

  Rename(parts_, "Steel");
  EXPECT_EQ(TextOf(input), "Steel");
  Rename(output, "Products");
  EXPECT_EQ(TextOf(goods_), "Products");
  method::SetOption(9, 0);
  Rename(parts_, "Iron");
  EXPECT_EQ(TextOf(input), "Steel");
  method::SetOption(9, 1);

  // Set Options with the Black Box type re-synchronises every decomposition.
  method::SetOption(5, idef0::kPortBlackBox);
  idef0::ResyncAllChildPages(0);
  for (ObjectId node : PortNodes(child)) {
    FixedCoord w = 0, h = 0;
    api::GetObjectSize(node, &w, &h);
    EXPECT_EQ(w, 16 * kPoint);
    EXPECT_EQ(h, 16 * kPoint);
    EXPECT_EQ(TextOf(node), "");
    int32_t lineType = 0, fill = 0;
    int16_t thickness = 0, any = 0;
    api::GetObjectLineStyle(node, &lineType, &thickness, &fill, &any);
    EXPECT_EQ(fill, 1);
  }
  // Back to codes: each port shows its code again.
  method::SetOption(5, idef0::kPortIcomCode);
  idef0::ResyncAllChildPages(0);
  EXPECT_EQ(Code(PortFor(child, input_)), "I1");
  EXPECT_EQ(Code(PortFor(child, control_)), "C1");
}

// Two arrows drawn to one port of the decomposed box: the child keeps one
// port node for them, and deleting the arrow it stands for hands it to the
// other one.
TEST_F(SyncProgramTest, DeletingOneOfTwoArrowsAtAPortHandsItsPortNodeOver) {
  DrawBoxWithArrows();
  const ObjectId child = DecomposeByMenu();
  ASSERT_NE(child, 0u);
  // A second arrow drawn into the box, then joined to the first one's port
  // as a model read from a file may hold it.
  const ObjectId spares = Label(400, 800, "Spares");
  const ObjectId second = Draw(400, 800, kBoxX - kBoxW / 2, 640);
  ASSERT_NE(second, 0u);
  ObjectId port = 0, source = 0, sourceEnd = 0, secondPort = 0;
  api::GetConnectorEndObjects(input_, 1, &source, &port);
  api::GetConnectorEndObjects(second, 1, &sourceEnd, &secondPort);
  ASSERT_EQ(api::SetConnectorEndObjects(second, spares, sourceEnd, box_, port), 1);
  idef0::DeletePortIfUnused(secondPort);
  idef0::ResyncAllChildPages(page);
  ASSERT_EQ(PortNodes(child).size(), 3u);
  const ObjectId node = PortFor(child, input_) ? PortFor(child, input_) : PortFor(child, second);
  ASSERT_NE(node, 0u);

  const ObjectId kept = api::GetNodeOwnedId(node) == input_ ? second : input_;
  const ObjectId gone = kept == input_ ? second : input_;
  engine::SetCurrentObject(gone, 0);
  harness::PumpUntilIdle();
  Command(125);  // Delete
  ASSERT_EQ(api::QueryObjectKind(gone), 0);
  EXPECT_EQ(api::GetNodeOwnedId(node), kept);
  EXPECT_EQ(method::ReadRepId(node), kept == second ? spares : parts_);
  EXPECT_EQ(api::GetPortNodeOwnedEnd(node), 0);
  idef0::ResyncAllChildPages(0);
  EXPECT_EQ(PortFor(child, kept), node);
}

// An arrow that meets the box through a tunnel has no port on the child
// page once the page is synchronised again.
TEST_F(SyncProgramTest, TunnelledArrowHasNoChildPortAfterAResync) {
  DrawBoxWithArrows();
  const ObjectId child = DecomposeByMenu();
  ASSERT_NE(child, 0u);
  // A second port node for the arrow, as a file may hold one: the tunnel
  // takes one away, the re-sync the other.
  ASSERT_NE(api::DuplicateObject(PortFor(child, control_)), 0u);
  harness::AnswerMessageBox("ICOMs for this arrow will be deleted on subpages", win::IDYES);
  idef0::ToggleArrowTunnel(control_, 1);
  ASSERT_TRUE(idef0::ArrowHasTunnel(control_, 1));
  idef0::ResyncAllChildPages(page);
  EXPECT_EQ(PortFor(child, control_), 0u);
  EXPECT_NE(PortFor(child, input_), 0u);
}

// Damaged models: a child page that refines a box on its own ancestor
// page, and text links in a circle. Re-syncs and renames end.
TEST_F(SyncProgramTest, LoopingPagesAndTextLinksEnd) {
  DrawBoxWithArrows();
  const ObjectId child = DecomposeByMenu();
  ASSERT_NE(child, 0u);
  const ObjectId inner = engine::testing::AddBoxToPage(child, 900, 500, 200, 120);
  method::SetMethodObjectCode(inner, method::kCodeActivityBox);
  api::SetObjectRefineId(inner, page);
  api::SetPageParentNode(page, inner);
  idef0::ResyncAllChildPages(0);
  idef0::ResyncAllChildPages(page);
  idef0::ResyncAllChildPages(child);
  EXPECT_EQ(PortNodes(child).size(), 3u);

  // Three labels, each the master of the next and a copy of the one before.
  const ObjectId a = Label(300, 1000, "one"), b = Label(700, 1000, "one"), c = Label(1100, 1000, "one");
  const ObjectId ring[3] = {a, b, c};
  for (int i = 0; i < 3; ++i) {
    const ObjectId next = ring[(i + 1) % 3], before = ring[(i + 2) % 3];
    const uint8_t* m = reinterpret_cast<const uint8_t*>(&before);
    const uint8_t* n = reinterpret_cast<const uint8_t*>(&next);
    const uint8_t item[10] = {m[0], m[1], m[2], m[3], 1, 0, n[0], n[1], n[2], n[3]};
    store::SetAttributeItem(ring[i], idef0::kItemTextLink, item, sizeof item);
  }
  Rename(a, "two");
  for (ObjectId o : ring) EXPECT_EQ(TextOf(o), "two");

  // A link whose count runs past its item is no link at all.
  const ObjectId d = Label(1500, 1000, "one");
  const uint8_t* m = reinterpret_cast<const uint8_t*>(&a);
  const uint8_t damaged[10] = {m[0], m[1], m[2], m[3], 5, 0, 0, 0, 0, 0};
  store::SetAttributeItem(d, idef0::kItemTextLink, damaged, sizeof damaged);
  ObjectId master = 0;
  std::vector<ObjectId> copies;
  EXPECT_EQ(idef0::ReadTextLink(d, &master, &copies), 0);
  Rename(d, "three");
  EXPECT_EQ(TextOf(a), "two");
}

// Linking and unlinking keep both sides of a link in step, and the item
// goes once an object has neither master nor copies.
TEST_F(SyncProgramTest, LinksKeepBothSidesInStep) {
  const ObjectId master = Label(300, 300, "m"), copy = Label(700, 300, "c"), other = Label(1100, 300, "o");
  auto copiesOf = [](ObjectId o) {
    ObjectId m = 0;
    std::vector<ObjectId> list;
    idef0::ReadTextLink(o, &m, &list);
    return list;
  };
  idef0::LinkTexts(master, copy);
  EXPECT_EQ(idef0::GetTextMaster(copy), master);
  EXPECT_EQ(copiesOf(master), std::vector<ObjectId>{copy});
  idef0::SetTextMaster(copy, other);  // moves from one master to another
  EXPECT_TRUE(copiesOf(master).empty());
  uint32_t length = 0;
  EXPECT_EQ(store::GetAttributeItemSize(master, idef0::kItemTextLink, &length), 0);
  idef0::AddTextCopy(other, copy);
  idef0::AddTextCopy(other, copy);
  EXPECT_EQ(copiesOf(other), std::vector<ObjectId>{copy});
  idef0::UnlinkFromMaster(copy);
  EXPECT_EQ(idef0::GetTextMaster(copy), 0u);
  EXPECT_EQ(store::GetAttributeItemSize(copy, idef0::kItemTextLink, &length), 0);
  EXPECT_EQ(store::GetAttributeItemSize(other, idef0::kItemTextLink, &length), 0);
  EXPECT_EQ(idef0::RemoveTextCopy(other, copy), 0);
}

}  // namespace
