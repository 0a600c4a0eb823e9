// The ICOMs of a box as the writers, reports and the decomposition sync
// read them: one row per port, sorted C, I, M, O and numbered along each
// side, from the box's sides or from its child page; and the code labels
// of child port nodes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "idef0/icom_codes.h"
#include "method/method_codes.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"
#include "store/geometry.h"
#include "store/object_table.h"
#include "tests/method/method_codes_test_fixture.h"

namespace {

using method::kCodeActivityBox;
using method::kRegionPort;
using store::ObjectId;

class IcomListTest : public method::testing::MethodProgramTest {
 protected:
  struct Row {
    std::string code;
    ObjectId port, portNode, farObject, arrow;
  };
  static std::vector<Row> List(ObjectId box, int16_t fromSides) {
    int16_t count = -1;
    idef0::IcomEntry* rows = idef0::ListIcoms(box, &count, fromSides);
    std::vector<Row> out;
    for (int16_t i = 0; i < count; ++i)
      out.push_back({rows[i].code, rows[i].port, rows[i].portNode, rows[i].farObject, rows[i].arrow});
    EXPECT_EQ(rows == nullptr, count == 0);
    api::FreeFarBuffer(rows);
    return out;
  }
  static std::vector<std::string> Codes(const std::vector<Row>& rows) {
    std::vector<std::string> codes;
    for (const Row& row : rows) codes.push_back(row.code);
    return codes;
  }
  static std::string TextOf(ObjectId object) {
    char buffer[64] = {};
    int16_t length = 63;
    api::CopyObjectText(object, buffer, sizeof buffer, &length);
    return buffer;
  }
};

// Ports made in a jumbled order on all four sides of a box 100 x 60 at
// (500, 300): the list runs C, I, M, O, each side numbered left to right or
// top to bottom; two ports at one place keep the order they were made in.
TEST_F(IcomListTest, RowsAreSortedByLetterAndNumberedAlongTheirSide) {
  const ObjectId box = CodedBox(page, 500, 300, kCodeActivityBox);
  struct Port {
    int16_t h, v;
  } made[] = {{452, 312}, {548, 300}, {530, 272}, {500, 328}, {452, 288}, {470, 272}, {500, 272}, {500, 272}};
  std::vector<ObjectId> ports;
  for (const Port& p : made) ports.push_back(Part(box, p.h, p.v, kRegionPort));
  const std::vector<Row> rows = List(box, 1);
  EXPECT_EQ(Codes(rows), (std::vector<std::string>{"C1", "C2", "C3", "C4", "I1", "I2", "M1", "O1"}));
  ASSERT_EQ(rows.size(), 8u);
  const std::vector<ObjectId> expected = {ports[5], ports[6], ports[7], ports[2], ports[4], ports[0], ports[3], ports[1]};
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].port, expected[i]) << rows[i].code;
    EXPECT_EQ(rows[i].arrow, 0u) << "no arrow at the port";
  }
  EXPECT_TRUE(List(CodedBox(page, 900, 300, kCodeActivityBox), 1).empty()) << "a box without ports";
}

// An input arrow from box A and an output arrow to box B: from the sides
// the far objects are A and B; once decomposed, the child page's port nodes
// give the same codes, each standing for its arrow's far end.
TEST_F(IcomListTest, TheChildPageListsThePortNodesOfTheBoxArrows) {
  const ObjectId a = CodedBox(page, 200, 300, kCodeActivityBox);
  const ObjectId box = CodedBox(page, 500, 300, kCodeActivityBox);
  const ObjectId b = CodedBox(page, 800, 300, kCodeActivityBox);
  const ObjectId input = Arrow(Part(a, 248, 300, kRegionPort), Part(box, 452, 300, kRegionPort));
  const ObjectId output = Arrow(Part(box, 548, 300, kRegionPort), Part(b, 752, 300, kRegionPort));
  std::vector<Row> sides = List(box, 1);
  ASSERT_EQ(Codes(sides), (std::vector<std::string>{"I1", "O1"}));
  EXPECT_EQ(sides[0].farObject, a);
  EXPECT_EQ(sides[0].arrow, input);
  EXPECT_EQ(sides[1].farObject, b);
  EXPECT_EQ(sides[1].arrow, output);
  EXPECT_EQ(sides[0].portNode, 0u);
  EXPECT_TRUE(List(box, 0).empty()) << "no child page";

  const ObjectId child = api::DecomposeNode(page, 0, nullptr, box);
  ASSERT_NE(child, 0u);
  const std::vector<Row> fromChild = List(box, 0);
  ASSERT_EQ(Codes(fromChild), (std::vector<std::string>{"I1", "O1"}));
  EXPECT_EQ(fromChild[0].farObject, a);
  EXPECT_EQ(fromChild[0].arrow, input);
  EXPECT_EQ(fromChild[0].port, sides[0].port);
  EXPECT_EQ(fromChild[1].farObject, b);
  EXPECT_EQ(fromChild[1].port, sides[1].port);
  sides = List(box, 1);
  ASSERT_EQ(sides.size(), 2u);
  EXPECT_EQ(sides[0].portNode, fromChild[0].portNode);
  EXPECT_EQ(sides[1].portNode, fromChild[1].portNode);
  EXPECT_NE(sides[0].portNode, 0u);
}

// Past 99 rows on one side the number stays 99; the letter of a point on a
// corner is that of the side the nearest-side rule prefers (the top).
TEST_F(IcomListTest, NumbersStopAtNinetyNineAndCornersGoToTheTop) {
  std::vector<idef0::IcomEntry> rows(101);
  for (idef0::IcomEntry& row : rows) row.code[0] = 'M';
  idef0::NumberIcomGroup(rows.data(), static_cast<int16_t>(rows.size()));
  EXPECT_STREQ(rows[0].code, "M1");
  EXPECT_STREQ(rows[98].code, "M99");
  EXPECT_STREQ(rows[99].code, "M99");
  EXPECT_STREQ(rows[100].code, "M99");

  const ObjectId box = CodedBox(page, 500, 300, kCodeActivityBox);
  char letter[2] = {'x', 'x'};
  struct Case {
    int16_t h, v;
    const char* letter;
  } cases[] = {{450, 270, "C"}, {500, 271, "C"}, {451, 300, "I"}, {500, 329, "M"}, {549, 300, "O"}};
  for (const Case& c : cases) {
    idef0::GetIcomLetter(store::IntToFixedCoord(c.h), store::IntToFixedCoord(c.v), box, letter);
    EXPECT_STREQ(letter, c.letter) << c.h << "," << c.v;
  }
}

// A marked port node shows its code through its code label: made when
// missing, renamed, and deleted by an empty text; an unmarked node has no
// code text.
TEST_F(IcomListTest, CodeLabelsAreSetUpdatedAndDeleted) {
  const ObjectId node = CodedBox(page, 400, 400, method::kCodeLabelNode, 40, 20);
  char text[idef0::kIcomCodeTextSize] = "untouched";
  EXPECT_EQ(idef0::GetIcomCodeText(node, text), 0);
  EXPECT_STREQ(text, "untouched");
  EXPECT_EQ(idef0::HasIcomCode(node), 0);

  store::SetAttributeItem(node, idef0::kItemIcomCodeMark, nullptr, 0);
  EXPECT_NE(idef0::HasIcomCode(node), 0);
  EXPECT_EQ(idef0::GetIcomCodeText(node, text), 1);
  EXPECT_STREQ(text, "") << "marked, but no label yet";
  EXPECT_EQ(idef0::UpdateIcomCodeLabel(node, "I2"), 0u) << "no label to update";

  const ObjectId label = idef0::SetIcomCodeLabel(node, page, "I1");
  ASSERT_NE(label, 0u);
  EXPECT_EQ(idef0::GetIcomCodeLabel(node), label);
  EXPECT_EQ(api::GetOwningNode(label), node);
  uint32_t code = 0;
  ASSERT_TRUE(api::GetRegionId(label, &code));
  EXPECT_EQ(code, method::kRegionIcomCode);
  EXPECT_EQ(idef0::GetIcomCodeText(node, text), 1);
  EXPECT_STREQ(text, "I1");
  EXPECT_EQ(idef0::SetIcomCodeLabel(node, page, "C3"), label) << "the same label, new text";
  EXPECT_EQ(TextOf(label), "C3");

  EXPECT_EQ(idef0::UpdateIcomCodeLabel(node, "O4"), label);
  EXPECT_EQ(TextOf(label), "O4");
  EXPECT_EQ(idef0::UpdateIcomCodeLabel(node, ""), 0u);
  EXPECT_FALSE(store::IsValidObject(label));
  EXPECT_EQ(idef0::GetIcomCodeLabel(node), 0u);
}

}  // namespace
