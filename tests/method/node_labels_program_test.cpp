// Node labels on the running program's pages: the page types they give,
// a label item longer than any label, the boxes found by node number and
// the titles of labelled pages.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "method/method_codes.h"
#include "method/node_labels.h"
#include "shell/page_window.h"
#include "store/attribute_items.h"
#include "store/object_fields.h"
#include "tests/method/method_codes_test_fixture.h"

namespace {

using method::testing::MethodProgramTest;
using store::ObjectId;

// Named pages match by whole label and by case: "Master" gives 7, while "master" and "Masters"
// fall to 12. Numbered labels go by their form, so "A", "A0" and "A-0" all give 0 and "B1.2" gives
// 1; these two types are the ones that count as IDEF0.
TEST_F(MethodProgramTest, PageTypesFollowTheLabel) {
  struct Case {
    const char* label;
    int16_t type;
  } cases[] = {
      {"A0", 0},      {"A", 0},          {"A-0", 0},        {"B1.2", 1},      {"FEO", 2},
      {"Text", 3},    {"IDEF1", 4},      {"IDEF1X", 5},     {"E-R", 6},       {"Master", 7},
      {"master", 12}, {"CPNSyntax", 8},  {"NodeTree", 9},   {"ZRA Syntax", 10}, {"Palette", 11},
      {"Masters", 12}, {"", 12},
  };
  for (const Case& c : cases) {
    method::SetPageNodeLabel(page, c.label);
    EXPECT_EQ(method::GetPageType(page), c.type) << c.label;
    EXPECT_EQ(method::IsIdef0Page(page), c.type <= 1 ? 1 : 0) << c.label;
    EXPECT_EQ(method::IsMasterLabelPage(page), c.type == 7 ? 1 : 0) << c.label;
  }
  const ObjectId unlabelled = NewPage();
  // Filled beforehand so that the check shows the buffer is emptied even when the call returns 0
  // for a page without a label.
  char out[8] = "x";
  EXPECT_EQ(method::GetPageNodeLabel(unlabelled, out, sizeof out), 0);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(method::GetPageType(unlabelled), method::kPageDrawing);
}

TEST_F(MethodProgramTest, ALabelItemLongerThanTheBufferIsCutAndTerminated) {
  // 300 bytes of a file's label item, no terminator anywhere.
  std::vector<char> item(300, 'A');
  store::SetAttributeItem(page, method::kItemNodeLabel, item.data(), 300);
  // The eight extra bytes lie past the capacity passed to the call; filled with '#', they reveal a
  // write beyond it.
  char out[method::kNodeLabelCapacity + 8];
  std::memset(out, '#', sizeof out);
  EXPECT_EQ(method::GetPageNodeLabel(page, out, method::kNodeLabelCapacity), 1);
  EXPECT_EQ(std::strlen(out), method::kNodeLabelCapacity - 1);
  EXPECT_EQ(out[method::kNodeLabelCapacity], '#');  // nothing written past the room
  EXPECT_EQ(method::GetPageNodeLabel(page).size(), method::kNodeLabelCapacity - 1);

  // A stored label keeps its terminator and reads back whole.
  method::SetPageNodeLabel(page, "A12");
  uint32_t length = 0;
  store::GetAttributeItemSize(page, method::kItemNodeLabel, &length);
  // Three characters and the terminator.
  EXPECT_EQ(length, 4u);
  EXPECT_EQ(method::GetPageNodeLabel(page), "A12");
}

TEST_F(MethodProgramTest, ChildLabelsContextNumbersAndBoxesByNodeNumber) {
  method::SetPageNodeLabel(page, "A-0");
  const ObjectId context = NumberedBox(page, 300, "0");
  const ObjectId top = NewPage();
  // The link is made in both directions, box to page and page to box, before the label is derived.
  // Box "0" on page "A-0" then gives "A0".
  api::SetObjectRefineId(context, top);
  api::SetPageParentNode(top, context);
  method::DeriveChildPageLabel(top);
  EXPECT_EQ(method::GetPageNodeLabel(top), "A0");

  const ObjectId second = NumberedBox(top, 300, "2");
  NumberedBox(top, 600, "3");
  const ObjectId child = NewPage();
  api::SetObjectRefineId(second, child);
  api::SetPageParentNode(child, second);
  method::DeriveChildPageLabel(child);
  // The parent's zero is dropped: box "2" on page "A0" gives "A2", not "A02".
  EXPECT_EQ(method::GetPageNodeLabel(child), "A2");

  int32_t n = -1;
  EXPECT_EQ(method::GetContextNumber(page, &n), 1);
  EXPECT_EQ(n, 0);
  // "A0" is not a context label, so the call returns 0; "A-0" above gives the number 0 with a
  // return of 1.
  EXPECT_EQ(method::GetContextNumber(top, &n), 0);
  std::string parent;
  // The parent is the page holding the box that the child refines, here the "A0" page with box
  // "2".
  EXPECT_EQ(method::GetParentPageLabel(child, &parent), 1);
  EXPECT_EQ(parent, "A0");

  // Style 0 compares the number label with the whole text, style 1 with
  // its last character.
  EXPECT_EQ(method::FindBoxByNodeNumber("A2"), 0u);
  // The box carries just "2", which differs from the whole text "A2" but equals its last
  // character, so the same search now succeeds.
  method::SetOption(2, 1);
  EXPECT_EQ(method::FindBoxByNodeNumber("A2"), second);
  EXPECT_EQ(method::FindBoxByNodeNumber("A4"), 0u);
  // A bare number finds nothing even in style 1, although its last character equals the number of
  // an existing box.
  EXPECT_EQ(method::FindBoxByNodeNumber("2"), 0u);
}

// The label and title are joined by a colon and a space. Numbers from 10000 up are kept for master
// pages, so the test checks the side of that bound rather than an exact number.
TEST_F(MethodProgramTest, TitlesJoinTheLabelAndMasterPagesTakeAMasterNumber) {
  method::SetPageNodeLabel(page, "A0");
  method::SetPageTitle(page, "Run the shop");
  char name[256] = {};
  int16_t number = 0;
  shell::GetPageNameAndNumber(page, name, &number);
  EXPECT_STREQ(name, "A0: Run the shop");
  EXPECT_LT(number, 10000);

  const ObjectId master = NewPage("Master");
  method::SetPageTitle(master, "Form");
  shell::GetPageNameAndNumber(master, name, &number);
  EXPECT_STREQ(name, "Master: Form");
  EXPECT_GE(number, 10000);
}

}  // namespace
