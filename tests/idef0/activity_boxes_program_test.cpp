// Activity boxes in the running program: Place Boxes and the IDEF Box tool
// as a person uses them, the numbers a page's label and the numbering
// style give, Renumber Box with its dialog and the top box's text edit,
// child pages relabelled below a renumbered box, the boxes a Refine brings
// up, and the detail reference label of a decomposed box.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "idef0/activity_boxes.h"
#include "method/method_codes.h"
#include "method/method_settings.h"
#include "method/method_utilities.h"
#include "method/node_labels.h"
#include "platform/user/message_box.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "tests/idef0/drawn_arrows.h"
#include "tests/method/method_program_fixture.h"

namespace {

using store::FixedCoord;
using store::ObjectId;

constexpr FixedCoord kPoint = 32768;
constexpr uint16_t kGetStringDialog = 674;
constexpr int kGetStringField = 1152;
constexpr uint16_t kRenumberDialog = 505;

class ActivityBoxesTest : public method_test::MethodProgramTest {
 protected:
  void SetUp() override {
    MethodProgramTest::SetUp();
    win::ClearMessageBoxLog();
  }
  void TearDown() override {
    method::SetOption(2, 0);
    method::SetOption(4, 6);
    method::SetOption(44, 0);
    MethodProgramTest::TearDown();
  }

  // A page with the label, current and shown.
  static ObjectId ShownPage(const char* label) {
    const ObjectId made = api::CreatePageAt(1, 1, 1, -1, -1, -1, -1);
    method::SetPageNodeLabel(made, label);
    api::ShowPage(made);
    harness::PumpUntilIdle();
    return made;
  }
  // An activity box with that number text on the current page.
  static ObjectId Box(int16_t x, int16_t y, const char* number) {
    return idef0::CreateActivityBox(x * kPoint, y * kPoint, number);
  }
  static std::string Number(ObjectId box) { return idef0_test::BoxNumber(box); }
  static std::vector<ObjectId> Boxes(ObjectId on) { return idef0_test::ActivityBoxes(on); }
  static size_t NodeCount(ObjectId on) {
    size_t n = 0;
    for (ObjectId node = store::GetFirstChild(store::GetNodeHeader(on)); node; node = store::GetNextSibling(node)) ++n;
    return n;
  }
  static std::vector<std::string> Numbers(const std::vector<ObjectId>& boxes) {
    std::vector<std::string> out;
    for (ObjectId box : boxes) out.push_back(Number(box));
    return out;
  }
  static int Shown(const std::string& text) {
    const auto& log = win::MessageBoxLog();
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const auto& record) {
      return record.text.find(text) != std::string::npos;
    }));
  }
  static ObjectId Region(ObjectId owner, uint32_t id) {
    api::IdList parts;
    api::ListSubObjects(owner, &parts);
    ObjectId found = 0;
    for (int16_t i = 0; i < parts.count && !found; ++i) {
      uint32_t code = 0;
      if (api::GetRegionId(parts.ids[i], &code) && code == id) found = parts.ids[i];
    }
    api::FreeIdList(&parts);
    return found;
  }
  static std::string TextOf(ObjectId object) {
    char text[128] = {};
    int16_t length = 127;
    api::CopyObjectText(object, text, sizeof text, &length);
    return text;
  }
  win::POINT Client(int h, int v) {
    win::POINT q{static_cast<int16_t>(h), static_cast<int16_t>(v)};
    win::LPtoDP(shell::TakePageWindowContext(window), &q, 1);
    return q;
  }
};

// Place Boxes 3 on a page labelled A12 numbers the boxes for the style and
// sets them on the diagonal of the page, 20 points in from each side, each
// with the default size and a masked number label at its corner.
TEST_F(ActivityBoxesTest, PlaceBoxesNumbersTheDiagonalInEachStyle) {
  struct Case {
    int16_t style;
    std::vector<std::string> numbers;
  };
  for (const Case& c : {Case{0, {"A121", "A122", "A123"}}, Case{1, {"1", "2", "3"}},
                        Case{2, {"1.2.1", "1.2.2", "1.2.3"}}}) {
    SCOPED_TRACE(c.style);
    method::SetOption(2, c.style);
    const ObjectId a12 = ShownPage("A12");
    Command(11103);  // the "3" of the Place Boxes button
    const std::vector<ObjectId> boxes = Boxes(a12);
    EXPECT_EQ(Numbers(boxes), c.numbers);

    FixedCoord x = 0, y = 0, w = 0, h = 0;
    method::GetWorkArea(a12, &x, &y, &w, &h);
    const FixedCoord innerW = w - 40 * kPoint, innerH = h - 40 * kPoint;
    const FixedCoord left = (x - innerW / 2) / kPoint * kPoint, top = (y - innerH / 2) / kPoint * kPoint;
    const FixedCoord dx = innerW / 4 / kPoint * kPoint, dy = innerH / 4 / kPoint * kPoint;
    for (size_t k = 0; k < boxes.size(); ++k) {
      FixedCoord cx = 0, cy = 0, bw = 0, bh = 0;
      api::GetObjectCenter(boxes[k], &cx, &cy);
      api::GetObjectSize(boxes[k], &bw, &bh);
      EXPECT_EQ(cx, left + static_cast<FixedCoord>(k + 1) * dx);
      EXPECT_EQ(cy, top + static_cast<FixedCoord>(k + 1) * dy);
      EXPECT_EQ(bw, method::GetOption(0) * kPoint);
      EXPECT_EQ(bh, method::GetOption(1) * kPoint);
      const ObjectId label = Region(boxes[k], method::kRegionBoxNumber);
      int16_t masked = 0;
      api::QueryObjectFlags(label, store::ObjectFlag::MASK, 0, &masked);
      EXPECT_EQ(masked, 1);
    }
  }
}

// The entries that place nothing: past the maximum (64004), fewer than one
// box (64003) and Cancel; "More..." proposes 3 under the maximum in its
// prompt.
TEST_F(ActivityBoxesTest, PlaceBoxesRefusesPastTheMaximumAndBelowOne) {
  struct Case {
    uint16_t command;
    const char* typed;  // the Get String entry of "More...", null to cancel
    const char* message;
    size_t boxesAfter;
  };
  const ObjectId a1 = ShownPage("A1");
  Command(11105);  // five boxes, under the maximum of 6
  ASSERT_EQ(Boxes(a1).size(), 5u);
  for (const Case& c : {Case{11102, nullptr, "Maximum number of boxes exceeded.", 5},
                        Case{10001, "2", "Maximum number of boxes exceeded.", 5},
                        Case{10001, "0", "Can not place less than 1 box.", 5},
                        Case{10001, nullptr, nullptr, 5}, Case{10001, "1", nullptr, 6}}) {
    SCOPED_TRACE(c.command);
    win::ClearMessageBoxLog();
    std::string caption, proposed;
    if (c.command == 10001) {
      harness::AnswerDialog(win::MAKEINTRESOURCE(kGetStringDialog), [&](win::HWND dialog) {
        caption = harness::Text(dialog);
        proposed = harness::ItemText(dialog, kGetStringField);
        if (c.typed) harness::SetText(dialog, kGetStringField, c.typed);
        harness::Press(dialog, c.typed ? win::IDOK : win::IDCANCEL);
      }, 1);
    }
    if (c.message) harness::AnswerMessageBox(c.message, win::IDOK, 1);
    Command(c.command);
    EXPECT_EQ(Boxes(a1).size(), c.boxesAfter);
    EXPECT_EQ(win::MessageBoxLog().size(), c.message ? 1u : 0u);
    if (c.command == 10001) {
      EXPECT_EQ(caption, "Number of Boxes [1 - 6]:");
      EXPECT_EQ(proposed, "3");
    }
  }
}

// The IDEF Box tool as a person draws with it: each box becomes an
// activity box of the default size with the next free number; past the
// maximum the drawn box is deleted with 64004.
TEST_F(ActivityBoxesTest, BoxToolNumbersBoxesAndRefusesPastTheMaximum) {
  const ObjectId a1 = ShownPage("A1");
  window = shell::FindPageWindow(a1);
  method::SetOption(4, 3);
  Box(100, 100, "A11");
  Box(100, 200, "A13");
  const size_t nodesBefore = NodeCount(a1);
  for (int16_t x : {300, 450}) {
    Command(10002);
    const win::POINT from = Client(x, 300), to = Client(x + 60, 340);
    if (x == 450) harness::AnswerMessageBox("Maximum number of boxes exceeded.", win::IDOK, 1);
    harness::Drag(window, from.x, from.y, to.x, to.y);
    harness::PumpUntilIdle();
  }
  const std::vector<ObjectId> boxes = Boxes(a1);
  EXPECT_EQ(Numbers(boxes), (std::vector<std::string>{"A11", "A13", "A12"}));
  FixedCoord w = 0, h = 0;
  api::GetObjectSize(boxes.back(), &w, &h);
  EXPECT_EQ(w, method::GetOption(0) * kPoint);
  EXPECT_EQ(Shown("Maximum number of boxes exceeded."), 1);
  // Only the box drawn under the maximum joined the page's nodes (its label
  // is a part of it): the refused one left nothing behind.
  EXPECT_EQ(NodeCount(a1), nodesBefore + 1);
}

// The prefix and the number texts a page's label gives in each style, and
// the numbers read back from texts.
TEST_F(ActivityBoxesTest, NumberTextsFollowThePageLabelAndStyle) {
  struct Case {
    const char* label;
    int16_t style;
    const char* prefix;
    const char* box0;
    const char* box3;
  };
  const Case cases[] = {
      {"A-0", 0, "A0", "A0", "A-03"},    {"A-0", 1, "0", "0", "-03"},     {"A-0", 2, "0", "0", "-03"},
      {"A-2", 0, "A-1", "A-1", "A-23"},  {"A-2", 2, "-1", "-1", "-23"},   {"A0", 0, "A", "A", "A3"},
      {"A0", 1, "", "", "3"},            {"A0", 2, "", "", "3"},          {"A12", 0, "A12", "A12", "A123"},
      {"A12", 1, "", "", "3"},           {"A12", 2, "1.2.", "1.2.", "1.2.3"},
      {"B1.12", 0, "A12", "A12", "A123"}, {"B1.12", 2, "1.12.", "1.12.", "1.12.3"},
      {"Master", 0, "", "", "3"},        {"", 2, "", "", "3"},
  };
  const ObjectId other = ShownPage("x");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.label) + " style " + std::to_string(c.style));
    method::SetOption(2, c.style);
    method::SetPageNodeLabel(other, c.label);
    char text[idef0::kBoxNumberTextCapacity];
    idef0::BoxNumberPrefix(other, text, sizeof text);
    EXPECT_STREQ(text, c.prefix);
    idef0::BoxNumberText(other, 0, text, sizeof text);
    EXPECT_STREQ(text, c.box0);
    idef0::BoxNumberText(other, 3, text, sizeof text);
    EXPECT_STREQ(text, c.box3);
  }

  struct Reading {
    const char* text;
    int16_t style;
    int16_t number;
  };
  const ObjectId box = Box(200, 200, "");
  for (const Reading& r : {Reading{"", 0, 0}, Reading{"A-0", 0, 0}, Reading{"-0", 2, 0}, Reading{"A121", 2, 1},
                           Reading{"3", 1, 3}, Reading{"1.2.11", 2, 11}, Reading{"-01", 2, -1},
                           Reading{"1.2.11", 0, 1}}) {
    SCOPED_TRACE(r.text);
    method::SetOption(2, r.style);
    idef0::SetBoxNumberText(box, r.text);
    EXPECT_EQ(Number(box), r.text);
    EXPECT_EQ(idef0::GetBoxNumber(box), r.number);
  }
}

// The number a new box gets: the smallest free one (9 again when all are
// taken), 0 on an empty context page, and with wide dotted numbering one
// above the highest.
TEST_F(ActivityBoxesTest, NextBoxNumberTakesTheFirstFreeNumber) {
  struct Case {
    const char* label;
    int16_t style;
    int16_t maximum;
    std::vector<const char*> numbers;
    int16_t next;
  };
  const Case cases[] = {
      {"A1", 0, 6, {"A11", "A12", "A14"}, 3},
      {"A1", 0, 9, {"A11", "A12", "A13", "A14", "A15", "A16", "A17", "A18", "A19"}, 9},
      {"A-0", 0, 6, {}, 0},
      {"A1", 1, 6, {}, 1},
      {"A1", 2, 12, {"1.1", "1.11"}, 12},
      {"A-0", 2, 12, {"0"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.next);
    method::SetOption(2, c.style);
    method::SetOption(4, c.maximum);
    const ObjectId on = ShownPage(c.label);
    int16_t x = 60;
    for (const char* n : c.numbers) Box(x += 60, 200, n);
    int16_t count = -1;
    EXPECT_EQ(idef0::NextBoxNumber(on, &count), c.next);
    EXPECT_EQ(count, static_cast<int16_t>(c.numbers.size()));
  }
}

// Renumber Box on a box of a lower page opens dialog 505: Change moves the
// boxes in between up, Swap exchanges two numbers (or only renumbers when
// no box has the other one), Renumber All numbers from left to right, and
// 0 and 10 are refused with the field selected until Cancel.
TEST_F(ActivityBoxesTest, RenumberBoxDialogChangesSwapsAndRenumbersAll) {
  struct Case {
    size_t box;  // index of the box renumbered
    int choice;  // radio button 5, 6 or 7
    const char* typed;
    std::vector<std::string> after;
  };
  const Case cases[] = {
      {3, 5, "2", {"A11", "A13", "A14", "A12"}},
      {2, 6, "1", {"A13", "A12", "A11", "A14"}},
      {1, 6, "7", {"A11", "A17", "A13", "A14"}},
      {0, 7, nullptr, {"A12", "A14", "A11", "A13"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    ShownPage("A1");
    // Left to right the boxes stand 3, 1, 4, 2.
    std::vector<ObjectId> boxes = {Box(300, 100, "A11"), Box(500, 200, "A12"), Box(100, 300, "A13"),
                                   Box(400, 400, "A14")};
    api::MakeCurrentObject(boxes[c.box]);
    std::string lastDigit;
    harness::AnswerDialog(win::MAKEINTRESOURCE(kRenumberDialog), [&](win::HWND dialog) {
      lastDigit = harness::ItemText(dialog, 4);
      harness::ClickButton(dialog, c.choice);
      if (c.typed) harness::SetText(dialog, c.choice + 3, c.typed);
      harness::Press(dialog, win::IDOK);
    }, 1);
    Command(10003);
    EXPECT_EQ(lastDigit, "Last digit of target box: " + std::to_string(c.box + 1));
    EXPECT_EQ(Numbers(boxes), c.after);
  }

  // Past the maximum of 6 the change asks first; No leaves the number.
  for (const int answer : {win::IDNO, win::IDYES}) {
    SCOPED_TRACE(answer);
    ShownPage("A3");
    const ObjectId box = Box(100, 100, "A31");
    api::MakeCurrentObject(box);
    harness::AnswerDialog(win::MAKEINTRESOURCE(kRenumberDialog), [&](win::HWND dialog) {
      harness::SetText(dialog, 8, "8");
      harness::Press(dialog, win::IDOK);
    }, 1);
    harness::AnswerMessageBox("Box number exceeds the set maximum. Proceed?", answer, 1);
    Command(10003);
    EXPECT_EQ(Number(box), answer == win::IDYES ? "A38" : "A31");
  }

  const ObjectId a2 = ShownPage("A2");
  const ObjectId box = Box(100, 100, "A21");
  api::MakeCurrentObject(box);
  std::vector<std::string> refusals;
  bool stayedOpen = true;
  harness::AnswerDialog(win::MAKEINTRESOURCE(kRenumberDialog), [&](win::HWND dialog) {
    for (const char* typed : {"0", "10", "-3"}) {
      harness::AnswerMessageBox("Box Number", win::IDOK, 1);
      harness::SetText(dialog, 8, typed);
      harness::Press(dialog, win::IDOK);
      stayedOpen = stayedOpen && win::IsWindow(dialog);
      const auto selection = static_cast<uint32_t>(
          win::SendMessage(win::GetDlgItem(dialog, 8), win::EM_GETSEL, 0, 0));
      EXPECT_EQ(selection & 0xFFFF, 0u) << typed;
      EXPECT_EQ(selection >> 16, std::string(typed).size()) << typed;
      EXPECT_EQ(win::GetFocus(), win::GetDlgItem(dialog, 8)) << typed;
    }
    harness::Press(dialog, win::IDCANCEL);
  }, 1);
  Command(10003);
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(Shown("Box Number must be a whole number from 1 to 9."), 3);
  EXPECT_EQ(Number(box), "A21");
  EXPECT_EQ(Boxes(a2).size(), 1u);
}

// In dialog 505 a radio button empties the field of the one before, and a
// click into a field chooses its button and empties the other field.
TEST_F(ActivityBoxesTest, RenumberBoxDialogKeepsOneFieldFilled) {
  ShownPage("A1");
  api::MakeCurrentObject(Box(100, 100, "A11"));
  harness::AnswerDialog(win::MAKEINTRESOURCE(kRenumberDialog), [&](win::HWND dialog) {
    EXPECT_EQ(win::IsDlgButtonChecked(dialog, 5), 1u);
    harness::SetText(dialog, 8, "4");
    harness::ClickButton(dialog, 6);
    EXPECT_EQ(harness::ItemText(dialog, 8), "");
    EXPECT_EQ(win::GetFocus(), win::GetDlgItem(dialog, 9));
    harness::SetText(dialog, 9, "5");
    const win::HWND field8 = win::GetDlgItem(dialog, 8);
    harness::Click(field8, 2, 2);
    harness::PumpUntilIdle();
    EXPECT_EQ(win::IsDlgButtonChecked(dialog, 5), 1u);
    EXPECT_EQ(win::IsDlgButtonChecked(dialog, 6), 0u);
    EXPECT_EQ(harness::ItemText(dialog, 9), "");
    harness::Press(dialog, win::IDCANCEL);
  }, 1);
  Command(10003);
}

// Renumber Box on the top page edits the box's text: A5 makes the page A0,
// an unchanged text keeps A-0, a taken or malformed number is refused; in
// style 1 the prompt shows the 'A' form and the box keeps the last digit.
TEST_F(ActivityBoxesTest, TopBoxEditRenamesTheTopPage) {
  struct Case {
    int16_t style;
    const char* start;
    const char* prompted;
    const char* typed;
    const char* label;
    const char* number;
    const char* message;
  };
  const Case cases[] = {
      {0, "A0", "A0", "a5", "A0", "A5", nullptr},
      {0, "A0", "A0", "A0", "A-0", "A0", nullptr},
      {0, "A0", "A0", "A7", "A-0", "A0", "You must enter a unique box number."},
      {0, "A0", "A0", "A5x", "A-0", "A0", "That box number is not syntactically correct."},
      {1, "0", "A0", "A3", "A0", "3", nullptr},
  };
  // New made the A-0 page with its one box A0.
  ASSERT_EQ(method::GetPageNodeLabel(page), "A-0");
  ASSERT_EQ(Boxes(page).size(), 1u);
  const ObjectId top = Boxes(page).front();
  EXPECT_EQ(Number(top), "A0");
  api::ShowPage(page);
  Box(500, 500, "A7");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    win::ClearMessageBoxLog();
    method::SetOption(2, c.style);
    method::SetPageNodeLabel(page, "A-0");
    idef0::SetBoxNumberText(top, c.start);
    api::MakeCurrentObject(top);
    std::string prompted, caption;
    harness::AnswerDialog(win::MAKEINTRESOURCE(kGetStringDialog), [&](win::HWND dialog) {
      caption = harness::Text(dialog);
      prompted = harness::ItemText(dialog, kGetStringField);
      harness::SetText(dialog, kGetStringField, c.typed);
      harness::Press(dialog, win::IDOK);
    }, 1);
    if (c.message) harness::AnswerMessageBox(c.message, win::IDOK, 1);
    Command(10003);
    EXPECT_EQ(caption, "Enter New Box Number");
    EXPECT_EQ(prompted, c.prompted);
    EXPECT_EQ(method::GetPageNodeLabel(page), c.label);
    EXPECT_EQ(Number(top), c.number);
    EXPECT_EQ(Shown(c.message ? c.message : "\x01"), c.message ? 1 : 0);
  }
}

// A renumbered or shifted box relabels its child page and every box below
// it, down through all levels, and a page that a damaged file makes its
// own ancestor is visited once.
TEST_F(ActivityBoxesTest, RenumberingRelabelsEveryLowerPageOnce) {
  const ObjectId a1 = ShownPage("A1");
  const ObjectId box = Box(100, 100, "A13");
  const ObjectId child = ShownPage("A13");
  const ObjectId inner = Box(100, 100, "A132");
  const ObjectId grandchild = ShownPage("A132");
  const ObjectId deepest = Box(100, 100, "A1321");
  api::SetObjectRefineId(box, child);
  api::SetPageParentNode(child, box);
  api::SetObjectRefineId(inner, grandchild);
  api::SetPageParentNode(grandchild, inner);
  api::SetObjectRefineId(deepest, child);  // the loop of a damaged file
  api::ShowPage(a1);
  idef0::SetBoxNumberDigit(box, 5);
  EXPECT_EQ(Number(box), "A15");
  EXPECT_EQ(method::GetPageNodeLabel(child), "A15");
  EXPECT_EQ(Number(inner), "A152");
  EXPECT_EQ(method::GetPageNodeLabel(grandchild), "A152");
  EXPECT_EQ(Number(deepest), "A1521");

  // The delete rules' shift moves the number and the pages below along; a
  // shift to 0 or less changes nothing.
  idef0::ShiftBoxNumber(box, -1);
  EXPECT_EQ(method::GetPageNodeLabel(child), "A14");
  EXPECT_EQ(Number(deepest), "A1421");
  idef0::ShiftBoxNumber(box, -4);
  EXPECT_EQ(Number(box), "A14");
}

// The BeforeRefine hook clears the child page down to its boxes, labels
// and the port nodes (whose shown arrows go) and lists the boxes; the
// deferred job numbers the listed boxes that are still boxes of the
// current page and skips the rest.
TEST_F(ActivityBoxesTest, RefinedBoxesAreNumberedOnTheParentPage) {
  const ObjectId a1 = ShownPage("A1");
  const ObjectId box = Box(100, 100, "A11");
  Box(300, 100, "A12");
  const ObjectId child = ShownPage("A11");
  api::SetObjectRefineId(box, child);
  api::SetPageParentNode(child, box);
  const ObjectId inner = Box(200, 200, "A111");
  const ObjectId plain = api::CreateNode(child, 400 * kPoint, 400 * kPoint, 40 * kPoint, 40 * kPoint, 1);
  const ObjectId label = api::CreateNodeWithText(child, 500 * kPoint, 100 * kPoint, 40 * kPoint, 20 * kPoint, "l");
  method::SetMethodObjectCode(label, method::kCodeLabelNode);
  const ObjectId port = api::CreateNodeWithText(child, 20 * kPoint, 200 * kPoint, 40 * kPoint, 20 * kPoint, "p");
  method::SetMethodObjectCode(port, method::kCodeLabelNode);
  const ObjectId arrow = api::ConnectNodes(child, port, inner);
  ASSERT_TRUE(arrow);
  api::SetNodeOwnedId(port, arrow);
  ASSERT_TRUE(store::IsPortNode(port));

  EXPECT_EQ(idef0::HandleBeforeRefine(box), 1);
  EXPECT_EQ(api::QueryObjectKind(plain), 0);
  EXPECT_EQ(api::QueryObjectKind(arrow), 0);
  EXPECT_NE(api::QueryObjectKind(label), 0);
  EXPECT_NE(api::QueryObjectKind(port), 0);
  method::MethodSettings& settings = method::GetMethodSettings();
  ASSERT_EQ(settings.RefineListCount, 1);
  EXPECT_EQ(settings.RefineList[0], inner);

  // As the Refine leaves it: the box on the parent page, beside an id
  // deleted meanwhile and a box of another page.
  api::ShowPage(a1);
  api::MoveObjectsToPage(&inner, 1, a1);
  const ObjectId gone = Box(500, 500, "A19");
  api::DeleteDiagramObject(gone);
  api::ShowPage(child);
  const ObjectId elsewhere = Box(300, 300, "A115");
  api::ShowPage(a1);
  store::FreeFarBuffer(settings.RefineList);
  settings.RefineList = static_cast<ObjectId*>(store::AllocFarBuffer(3 * sizeof(ObjectId)));
  settings.RefineList[0] = gone;
  settings.RefineList[1] = inner;
  settings.RefineList[2] = elsewhere;
  settings.RefineListCount = 3;
  idef0::RenumberRefinedBoxes();
  EXPECT_EQ(Number(inner), "A13");
  EXPECT_EQ(Number(elsewhere), "A115");
  EXPECT_EQ(settings.RefineList, nullptr);
  EXPECT_EQ(settings.RefineListCount, 0);
}

// A decomposed box shows its child's page number (P. 7), node label or
// C-number below its bottom-right corner; a style without a text, or a box
// without a child page, has none.
TEST_F(ActivityBoxesTest, ReferenceLabelHangsBelowTheDecomposedBox) {
  ShownPage("A1");
  const ObjectId box = Box(200, 200, "A12");
  const ObjectId child = api::CreatePageAt(1, 0, 0, -1, -1, -1, -1);
  method::SetPageNodeLabel(child, "A12");
  api::SetPageNumber(child, 7);
  api::SetObjectRefineId(box, child);
  api::SetPageParentNode(child, box);
  struct Case {
    int16_t style;
    const char* text;  // null: no label
  };
  for (const Case& c : {Case{1, "P. 7"}, Case{2, "A12"}, Case{3, nullptr}, Case{0, nullptr}}) {
    SCOPED_TRACE(c.style);
    method::SetOption(44, c.style);
    idef0::RefreshReferenceLabels();
    const ObjectId label = Region(box, method::kRegionDetailReference);
    ASSERT_EQ(label != 0, c.text != nullptr);
    if (!label) continue;
    EXPECT_EQ(TextOf(label), c.text);
    FixedCoord left = 0, right = 0, top = 0, bottom = 0, x = 0, y = 0, w = 0, h = 0;
    api::GetObjectBounds(box, &left, &right, &top, &bottom);
    api::GetObjectCenter(label, &x, &y);
    api::GetObjectSize(label, &w, &h);
    EXPECT_EQ(x, right);
    EXPECT_EQ(y, bottom + h / 2);
  }
  // In style 2 the label follows the child's node label.
  method::SetOption(44, 2);
  idef0::RefreshReferenceLabels();
  method::SetPageNodeLabel(child, "B1.2");
  EXPECT_EQ(TextOf(Region(box, method::kRegionDetailReference)), "B1.2");
  api::SetObjectRefineId(box, 0);
  idef0::UpdateBoxReferenceLabel(box, 2);
  EXPECT_EQ(Region(box, method::kRegionDetailReference), 0u);
}

}  // namespace
