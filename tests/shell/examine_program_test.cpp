// Examine from the menu of the running program with [Debug] Examine on: the
// dialog shows the current object's record, walks the tree with its
// buttons, jumps to a block by its hexadecimal id, beeps at every target
// that is not an object, makes the examined object current with Ctrl, and
// shows the store's statistics.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include "engine/selection_state.h"
#include "platform/gdi/gdi.h"
#include "platform/user/dialog_answers.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "shell/examine.h"
#include "shell/frame_window.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "tests/engine/page_program_fixture.h"

namespace {

using store::ObjectField;
using store::ObjectId;

// Fixture that runs the program with Examine switched on and operates its dialog from inside a
// handler. SetUp writes the ini file before the base class brings the program up, then each test
// builds objects and calls Examine with a function that acts on the open dialog. Block and Press
// move the dialog to another object, and the tests read the result back through the shell's
// getters for the examined object, title and output text. A beep shows as growth of the
// message-beep log, so those tests compare its length before and after an action.
class ExamineProgramTest : public engine::testing::PageProgramTest {
 protected:
  void SetUp() override {
    {
      // The inner braces close the stream, so the text is on disk before the base SetUp runs.
      // Binary mode keeps the \r\n pairs exactly as written.
      std::ofstream out(startup_test::WindowsDirectory() + "/quorvel.ini", std::ios::binary);
      out << "[Debug]\r\nExamine=1\r\n";
    }
    PageProgramTest::SetUp();
    // A fatal failure in SetUp makes the framework skip the test body, so the tests can use the
    // window without checking it.
    ASSERT_TRUE(window);
  }
  // Chooses Examine from the menu and acts in the dialog; OK ends it.
  void Examine(const std::function<void(win::HWND)>& act) {
    int shown = 0;
    // The answer has to be registered before the menu is chosen, because the dialog runs inside
    // ChooseMenu. The lambda holds references to locals, which works since the dialog has closed
    // again before this method returns.
    harness::AnswerDialog(win::MAKEINTRESOURCE(shell::kExamineDialog), [&](win::HWND dlg) {
      ++shown;
      act(dlg);
      // Pressed after act returns, even when a failed ASSERT leaves act early, so the dialog never
      // stays open. An act function must therefore not close the dialog itself.
      harness::Press(dlg, win::IDCANCEL);
    }, 1);
    ASSERT_TRUE(harness::MenuEnabled(win::GetSubMenu(win::GetMenu(shell::GetFrameWindow()), 0), 245));
    EXPECT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), 245));
    // Catches a menu choice that opened no dialog; without it, the expectations inside act would
    // be skipped and the test would still pass.
    EXPECT_EQ(shown, 1);
  }
  // The edit takes bare hexadecimal digits, so callers strip the prefix that Hex adds: Hex(26) is
  // "0x1A" and substr(2) leaves "1A".
  static void Block(win::HWND dlg, const std::string& id) {
    harness::SetText(dlg, shell::kExamineBlockEdit, id);
    harness::Press(dlg, shell::kExamineSpecifyBlock);
  }
  // Upper-case digits without padding, the form used in the dialog's titles and link values.
  static std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
  }
  static size_t Beeps() { return win::MessageBeepLog().size(); }
};

TEST_F(ExamineProgramTest, OpensOnTheCurrentObjectAndBeepsAtAMissingChild) {
  ObjectId box = AddBox(200, 200);
  Select(box);
  Examine([&](win::HWND dlg) {
    EXPECT_EQ(shell::GetExaminedObject(), box);
    char edit[16];
    // The edit shows the id in lower case and without a prefix, so Hex would not match once the id
    // has a letter digit.
    std::snprintf(edit, sizeof edit, "%x", box);
    EXPECT_EQ(harness::ItemText(dlg, shell::kExamineBlockEdit), edit);
    // rfind with start position 0 can match only at the beginning, which makes this a prefix test.
    // The address that follows differs from run to run and is left out.
    EXPECT_EQ(shell::GetExamineTitle().rfind("NODE strblock " + Hex(box) + " addr: 0x", 0), 0u);
    const std::string before = shell::GetExamineOutputText();
    EXPECT_EQ(before.rfind("NODE RECTANGLE\n", 0), 0u);
    // The box is centred on (200, 200), 100 wide and 60 high: top 200 - 30 = 170, left 200 - 50 =
    // 150, bottom 230, right 250.
    EXPECT_NE(before.find("extent (T L B R) = 170  150  230  250"), std::string::npos);
    // Coordinates are stored with 13 fractional bits, so 200 is kept as 200 * 8192 = 0x190000; the
    // whole number follows in parentheses.
    EXPECT_NE(before.find("xcenter = " + Hex(200u << 13) + " (200) "), std::string::npos);
    EXPECT_NE(before.find("vis = NO FLAGS SET"), std::string::npos);
    EXPECT_NE(before.find("owned end = Dest "), std::string::npos);

    const size_t beeps = Beeps();
    harness::Press(dlg, shell::kExamineChild);  // a box has no sub-objects
    EXPECT_EQ(Beeps(), beeps + 1);
    EXPECT_EQ(shell::GetExaminedObject(), box);
    EXPECT_EQ(shell::GetExamineOutputText(), before);

    harness::Press(dlg, shell::kExamineParent);
    // The parent of a box is the page's node header and not the page itself, so going up from a
    // drawing object stops at that list first.
    EXPECT_EQ(shell::GetExaminedObject(), store::GetNodeHeader(page));
    EXPECT_EQ(shell::GetExamineTitle().rfind("NODE HEADER strblock", 0), 0u);
    harness::Press(dlg, shell::kExamineCurrentField);
    EXPECT_EQ(shell::GetExamineTitle().rfind("FIELD strblock", 0), 0u);
    EXPECT_NE(shell::GetExamineOutputText().find("page no = 1 "), std::string::npos);
  });
}

TEST_F(ExamineProgramTest, SpecifyBlockOneShowsTheRootsFourLinks) {
  Examine([&](win::HWND dlg) {
    Block(dlg, "1");
    EXPECT_EQ(shell::GetExamineTitle().rfind("ROOT strblock 0x1 addr: 0x", 0), 0u);
    EXPECT_EQ(shell::GetExamineOutputText(),
              "ROOT\nchild = " + Hex(store::GetFirstChild(1)) + " next = 0x0 prev = 0x0 par = 0x0 ");
    // The copy and undo buffers are named by their place under the root.
    const ObjectId copyBuffer = store::GetNextSibling(store::GetNextSibling(store::GetFirstChild(1)));
    // The copy buffer is the root's third child and the undo buffer the fourth, so a change in the
    // order of the root's children changes the titles expected here.
    Block(dlg, Hex(copyBuffer).substr(2));
    EXPECT_EQ(shell::GetExamineTitle().rfind("COPY BUFFER strblock", 0), 0u);
    Block(dlg, Hex(store::GetNextSibling(copyBuffer)).substr(2));
    EXPECT_EQ(shell::GetExamineTitle().rfind("UNDO BUFFER strblock", 0), 0u);
  });
}

TEST_F(ExamineProgramTest, TargetsThatAreNoObjectBeepAndChangeNothing) {
  Examine([&](win::HWND dlg) {
    Block(dlg, "1");
    const std::string shown = shell::GetExamineOutputText();
    // The last text is the table's capacity, the first value past its end, so the upper bound is
    // tested whatever size the table has.
    for (const std::string& text : {std::string("zz"), std::string("0"), std::string(""),
                                    Hex(store::GetObjectTableCapacity()).substr(2)}) {
      SCOPED_TRACE(text);
      // Counted anew for each text, so every bad target must add exactly one beep of its own.
      const size_t beeps = Beeps();
      Block(dlg, text);
      EXPECT_EQ(Beeps(), beeps + 1);
      EXPECT_EQ(shell::GetExaminedObject(), 1u);
      EXPECT_EQ(shell::GetExamineOutputText(), shown);
    }
    // The root is not a drawing object: Ctrl with "current object" beeps.
    const size_t beeps = Beeps();
    // A real mouse click is needed here because Press carries no modifier keys.
    harness::Click(win::GetDlgItem(dlg, shell::kExamineCurrentObject), 4, 4, harness::Button::Left,
                   harness::kControl);
    EXPECT_EQ(Beeps(), beeps + 1);
    EXPECT_EQ(shell::GetExaminedObject(), 1u);
  });
}

TEST_F(ExamineProgramTest, CtrlWithCurrentObjectMakesTheExaminedObjectCurrent) {
  ObjectId first = AddBox(200, 200);
  ObjectId second = AddBox(400, 200);
  Select(first);
  Examine([&](win::HWND dlg) {
    // The dialog opens on the first box, so it has to move to the second before Ctrl can make a
    // visible difference.
    Block(dlg, Hex(second).substr(2));
    harness::Click(win::GetDlgItem(dlg, shell::kExamineCurrentObject), 4, 4, harness::Button::Left,
                   harness::kControl);
    EXPECT_EQ(engine::GetCurrentObject(), second);
    EXPECT_EQ(shell::GetExaminedObject(), second);
    // Siblings are linked in the order they were added, which makes the first box the one before
    // the second.
    harness::Press(dlg, shell::kExaminePrevSibling);
    EXPECT_EQ(shell::GetExaminedObject(), first);
  });
  EXPECT_EQ(engine::GetCurrentObject(), second);
}

TEST_F(ExamineProgramTest, ADeletedObjectIsShownAsNotPartOfTheModel) {
  ObjectId box = AddBox(200, 200);
  Select(box);
  EXPECT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), 125));  // Delete
  // Deleting unlinks the box from its parent, yet its id still leads to a record that the dialog
  // can show.
  ASSERT_EQ(store::GetParent(box), 0u);
  Examine([&](win::HWND dlg) {
    Block(dlg, Hex(box).substr(2));
    EXPECT_EQ(shell::GetExaminedObject(), box);
    const std::string shown = shell::GetExamineOutputText();
    EXPECT_NE(shown.find("par = 0x0 \nThis object is not part of the model."), std::string::npos) << shown;
    // 37 is the length of the sentence, so this checks that nothing follows it.
    EXPECT_EQ(shown.substr(shown.size() - 37), "This object is not part of the model.");
  });
}

TEST_F(ExamineProgramTest, TextsShowTheirFirstFortyCharacters) {
  // A text of 100 characters is cut to 40 and marked with \xB0, while one of exactly 40 gets no
  // mark. Each line break, \r or \n, is shown as a single \xB7.
  struct Case {
    std::string text;
    std::string shown;
  } cases[] = {
      {std::string(100, 'a'), std::string(40, 'a') + "\xB0"},
      {std::string(40, 'b'), std::string(40, 'b')},
      {"two\rlines\nhere", "two\xB7lines\xB7here"},
  };
  for (const Case& c : cases) {
    ObjectId box = AddBox(200, 200);
    SetObjectText(box, c.text);
    Select(box);
    Examine([&](win::HWND) {
      const std::string shown = shell::GetExamineOutputText();
      // The marker is 8 characters long, and all that follows it is compared, so the text must be
      // the last field of the output.
      const size_t at = shown.rfind("\ntext = ");
      ASSERT_NE(at, std::string::npos);
      EXPECT_EQ(shown.substr(at + 8), c.shown);
    });
  }
}

TEST_F(ExamineProgramTest, StatisticsListTheSelection) {
  ObjectId first = AddBox(200, 200);
  ObjectId second = AddBox(400, 200);
  const ObjectId both[] = {first, second};
  engine::ReplaceSelection(both, 2);
  harness::PumpUntilIdle();
  Examine([&](win::HWND dlg) {
    harness::Press(dlg, shell::kExamineStatistics);
    EXPECT_EQ(shell::GetExamineTitle(), "Statistics");
    const std::string shown = shell::GetExamineOutputText();
    // The free-id count is asked from the store while the dialog is open, so the test doesn't
    // depend on how many ids the program has used.
    EXPECT_EQ(shown.rfind("FreeMem=0, MaxMem=0\nzone can grow=0\nFreelist contains " +
                              std::to_string(store::CountFreeObjectIds()) + " blocks\n",
                          0),
              0u)
        << shown;
    char lines[64];
    // Ids are listed in lower case with eight digits, so id 26 would read 0x0000001a. The order is
    // that of the array given to ReplaceSelection.
    std::snprintf(lines, sizeof lines, "agglist[  0] = 0x%08x\nagglist[  1] = 0x%08x", first, second);
    EXPECT_NE(shown.find("agg1cnt = 2 agg1list = 0x"), std::string::npos);
    EXPECT_EQ(shown.substr(shown.size() - std::strlen(lines)), lines);
  });
}

TEST_F(ExamineProgramTest, TheOutputIsDrawnAgainWhenTheDialogRepaints) {
  Examine([&](win::HWND dlg) {
    Block(dlg, "1");
    win::HWND output = win::GetDlgItem(dlg, shell::kExamineOutput);
    // Erasing the output and painting it at once leaves only what the paint handler draws from the
    // kept lines.
    win::InvalidateRect(output, nullptr, win::TRUE);
    win::UpdateWindow(output);
    // Some pixel of the second row (the links) differs from the background.
    const auto& first = shell::GetExamineOutput().at(1);
    win::HDC dc = win::GetDC(output);
    const win::RECT client = harness::ClientRect(output);
    // The corner pixel lies well away from the two short lines of the root's record, so it gives
    // the plain background colour.
    const win::COLORREF background = win::GetPixel(dc, client.right - 2, client.bottom - 2);
    bool drawn = false;
    win::TEXTMETRIC tm{};
    win::GetTextMetrics(dc, &tm);
    // Rows are one text height plus external leading apart; with a height of 16 and no leading,
    // row 1 starts at y = 16.
    const int top = first.row * (tm.tmHeight + tm.tmExternalLeading);
    for (int y = top; y < top + tm.tmHeight && !drawn; ++y)
      for (int x = 0; x < 200 && !drawn; ++x) drawn = win::GetPixel(dc, x, y) != background;
    win::ReleaseDC(output, dc);
    EXPECT_TRUE(drawn);
  });
}

}  // namespace
