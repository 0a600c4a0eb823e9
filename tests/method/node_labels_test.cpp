// The label arithmetic of the IDEF0 hierarchy: child labels, dotted and
// plain forms, parents and node numbers typed in each numbering style.
#include <gtest/gtest.h>

#include <string>

#include "method/node_labels.h"

namespace {

using method::AppendBoxNumberToLabel;

// Runs the label functions over tables of input and expected output; the text streamed after a
// table's assertion names the row that failed. The first test builds child labels and converts
// between the forms, the second climbs to the parent, and the third reads typed node numbers. In
// the last two a null expectation means the function must return 0. Nothing here needs a page or a
// running program.
TEST(NodeLabelsTest, ChildDottedPlainAndLastComponent) {
  struct Case {
    const char* label;
    int number;
    const char* child;
  } cases[] = {
      {"A0", 3, "A3"},         {"A0", 10, "B10"},      {"A12", 3, "A123"},
      {"A12", 10, "B1.2.10"},  {"A3", 12, "B3.12"},    {"B1.10", 2, "B1.10.2"},
      {"Master", 4, "Master"}, {"", 4, ""},
  };
  // A number of one digit is added to a plain label, so A12 with 3 gives A123, and A0 drops its 0
  // first. From 10 on the label turns dotted, A12 with 10 giving B1.2.10, and a dotted label stays
  // dotted even for a small number. Labels that are not node numbers come back unchanged.
  for (const Case& c : cases) EXPECT_EQ(AppendBoxNumberToLabel(c.label, c.number), c.child) << c.label;

  EXPECT_EQ(method::MakeDottedLabel("A123"), "B1.2.3");
  EXPECT_EQ(method::MakeDottedLabel("A-0"), "B-0");
  EXPECT_EQ(method::MakeDottedLabel("Text"), "Text");
  EXPECT_EQ(method::DottedLabelToPlain("B1.2.3"), "A123");
  // The plain form has one digit per component, so 12 leaves only its 2 and the way back is lost.
  EXPECT_EQ(method::DottedLabelToPlain("B1.12"), "A12");
  EXPECT_EQ(method::DottedLabelToPlain("A12"), "A12");
  EXPECT_EQ(method::LastLabelComponent("B1.12.3"), "3");
  EXPECT_EQ(method::LastLabelComponent("B1.12"), "12");
  EXPECT_EQ(method::LastLabelComponent("A12"), "A12");
}

TEST(NodeLabelsTest, ParentLabels) {
  struct Case {
    const char* label;
    const char* parent;  // null: no parent form
  } cases[] = {
      {"A-0", "A-1"}, {"A-1", "A-2"}, {"A0", "A-0"}, {"A5", "A0"},   {"A123", "A12"},
      {"B1.2", nullptr}, {"FEO", nullptr}, {"", nullptr}, {"A", nullptr},
  };
  // Going up from A0 the number after the dash grows: A-0, A-1, A-2. Elsewhere the last digit is
  // cut, and A5, which would leave a bare A, gives A0.
  for (const Case& c : cases) {
    // The marker shows that a refused label leaves the output string as it was.
    std::string parent = "untouched";
    EXPECT_EQ(method::ParentLabelOf(c.label, &parent), c.parent ? 1 : 0) << c.label;
    EXPECT_EQ(parent, c.parent ? c.parent : "untouched") << c.label;
  }
}

TEST(NodeLabelsTest, NodeNumbersPerNumberingStyle) {
  struct Case {
    int16_t style;
    const char* text;
    const char* plain;  // null: refused
  } cases[] = {
      {0, "A12", "A12"}, {0, "A", nullptr},  {0, "12", nullptr}, {0, "A1x", nullptr},
      {1, "A3", "A3"},   {1, "3", nullptr},  {2, "4", "A4"},     {2, "1.2.3", "A123"},
      {2, "1.12", nullptr}, {2, "1.", nullptr}, {2, "1..2", nullptr}, {2, "A1", nullptr},
      {2, "", nullptr},  {3, "A1", nullptr},
  };
  for (const Case& c : cases) {
    std::string plain;
    // Styles 0 and 1 want the leading A; style 2 wants digits alone, dotted or not, and puts the A
    // in front. There 1.12 is refused, while 1.2.3, with one digit per component, becomes A123.
    EXPECT_EQ(method::ParseNodeNumberInStyle(c.text, c.style, &plain), c.plain ? 1 : 0)
        << c.style << " " << c.text;
    if (c.plain) {
      EXPECT_EQ(plain, c.plain);
    }
  }
}

}  // namespace
