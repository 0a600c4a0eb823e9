// Check Spelling from the Edit menu of the running program, with the kit's
// "Spelling" dialog answered as a person would: words are runs of letters,
// replacements go back into the texts in one undo step, Ignore and correct
// texts leave the text as it was, Stop ends the run, and the status line
// reports a run that found nothing to replace.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/text_block.h"
#include "engine/text_editing.h"
#include "platform/spell/spellmst.h"
#include "platform/user/dialog_answers.h"
#include "platform/user/message_box.h"
#include "shell/spell_check.h"
#include "shell/status_line.h"
#include "store/hook_table.h"
#include "store/undo.h"
#include "tests/engine/page_program_fixture.h"
#include "tests/store/undo_test_support.h"

namespace {

using store::ObjectField;
using store::ObjectId;

constexpr char kAllCorrect[] = "All selections were spelled correctly";
// Answers are compared with these markers by content, so no replacement text in a test may equal
// one of them.
constexpr char kStop[] = "";        // answer: Stop
constexpr char kIgnore[] = "\x01";  // answer: Ignore

// Each test fills the answers table, runs a command through Run and then looks at asked, the texts
// and the status line. The dialog handler links the two: it records the word, calls onQuestion if
// set and presses the button the table asks for.
class SpellCheckProgramTest : public engine::testing::PageProgramTest {
 protected:
  void SetUp() override {
    PageProgramTest::SetUp();
    ASSERT_TRUE(window);
    ASSERT_EQ(win::SPELLMASTERINIT(), win::SPELL_READY) << "the en_US dictionary is needed";
    // A text left in the status line would otherwise be taken for the report of the run under
    // test.
    shell::ClearStatusString();
    // Every question is recorded and answered from the table: a word
    // without an answer is ignored.
    harness::AnswerDialogByCaption(win::kSpellDialogCaption, [this](win::HWND dlg) {
      const std::string word = harness::ItemText(dlg, win::IDC_SPELL_WORD);
      asked.push_back(word);
      // The callback runs while the dialog is still open, before any button is pressed, so a test
      // can act in the middle of a question.
      if (onQuestion) onQuestion(word);
      auto found = answers.find(word);
      if (found == answers.end() || found->second == kIgnore) {
        harness::Press(dlg, win::IDC_SPELL_IGNORE);
      } else if (found->second == kStop) {
        harness::Press(dlg, win::IDC_SPELL_STOP);
      } else {
        // The replacement has to be in the edit field before Replace is pressed, since that press
        // ends the question.
        harness::SetText(dlg, win::IDC_SPELL_CHANGETO, found->second);
        harness::Press(dlg, win::IDC_SPELL_REPLACE);
      }
    });
  }
  void TearDown() override {
    // The handler holds a pointer to this fixture, so it is removed before the fixture goes away.
    win::ClearDialogAnswers();
    PageProgramTest::TearDown();
  }

  // A node with a method code and a text, ready to be checked.
  ObjectId Node(const std::string& text, int32_t code = 101, int16_t cx = 200) {
    // Nodes share the vertical position 200; tests with several nodes pass different cx values to
    // keep them apart.
    ObjectId box = AddBox(cx, 200);
    store::SetObjectField(box, ObjectField::ObjectCode, code);
    SetObjectText(box, text);
    return box;
  }
  static std::string Text(ObjectId object) { return store::testing::TextOf(object); }
  // Comparing this handle before and after a run shows whether the text was stored anew, which
  // equal text alone would not reveal.
  static store::BlockHandle Buffer(ObjectId object) { return engine::GetTextBuffer(engine::GetTextBlock(object)); }
  void Run(uint16_t command) {
    // With the history emptied first, whatever can be undone afterwards comes from the run.
    store::ClearUndoHistory();
    EXPECT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), command));
    harness::PumpUntilIdle();
  }
  void Select(ObjectId object) {
    engine::SetCurrentObject(object, 0);
    harness::PumpUntilIdle();
  }
  // Gives the fixed text alone, and an empty string when none is shown.
  static std::string Status() {
    const auto& s = shell::GetStatusLineState();
    return s.fixed ? s.fixedText : "";
  }

  std::map<std::string, std::string> answers;
  std::vector<std::string> asked;
  std::function<void(const std::string&)> onQuestion;
};

TEST_F(SpellCheckProgramTest, WordsAreRunsOfAsciiLetters) {
  // Apostrophes, digits, hyphens and the byte 0xE9 all end a word. The pieces of "don't" and "A1B"
  // pass without a question, whereas "wrongg'xyzzq7plughh" yields three.
  struct Case {
    const char* text;
    std::vector<std::string> asked;
  } cases[] = {
      {"don't", {}},
      {"A1B", {}},
      {"wrongg'xyzzq7plughh", {"wrongg", "xyzzq", "plughh"}},
      {"caf\xe9zzq-qrst", {"caf", "zzq", "qrst"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ObjectId box = Node(c.text);
    // The boxes of earlier cases stay on the page, so each case checks its selection instead of
    // the whole page.
    Select(box);
    asked.clear();
    Run(shell::kCommandCheckSelection);
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(Text(box), c.text);
  }
}

TEST_F(SpellCheckProgramTest, CorrectTextsAreLeftUntouchedAndReported) {
  ObjectId box = Node("The quick brown fox jumps over the lazy dog.");
  const store::BlockHandle before = Buffer(box);
  Run(shell::kCommandCheckPage);
  EXPECT_TRUE(asked.empty());
  // An unchanged handle and an empty undo history show that a clean text is not written back at
  // all.
  EXPECT_EQ(Buffer(box), before);
  EXPECT_EQ(store::CanUndo(), 0);
  EXPECT_EQ(Status(), kAllCorrect);
}

TEST_F(SpellCheckProgramTest, ReplacementsGoIntoTheTextInOneUndoStep) {
  ObjectId other = Node("Nothing wrong here", 101, 400);
  ObjectId box = Node("Thsi is wrng, realy", 101, 200);
  // "wrng" grows from 4 to 5 letters, which moves "realy" from offset 14 to 15. The later
  // replacement must allow for that shift to land on the right characters.
  answers = {{"Thsi", "This"}, {"wrng", "wrong"}, {"realy", "really"}};
  // The other box is made current first, so that the change of the current object below can be
  // attributed to the question.
  Select(other);
  Run(shell::kCommandCheckPage);
  EXPECT_EQ(asked, (std::vector<std::string>{"Thsi", "wrng", "realy"}));
  EXPECT_EQ(Text(box), "This is wrong, really");
  EXPECT_EQ(Text(other), "Nothing wrong here");
  // The questioned box was shown: it is the current object now.
  EXPECT_EQ(engine::GetCurrentObject(), box);
  EXPECT_NE(Status(), kAllCorrect);
  EXPECT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), 120));  // Undo
  EXPECT_EQ(Text(box), "Thsi is wrng, realy");
  // One Undo restored all three words and nothing is left to undo, so the run made a single step.
  EXPECT_EQ(store::CanUndo(), 0);
}

TEST_F(SpellCheckProgramTest, IgnoreAndEqualReplacementsAreNoReplacement) {
  ObjectId box = Node("wrng splling");
  const store::BlockHandle before = Buffer(box);
  answers = {{"wrng", kIgnore}, {"splling", "splling"}};  // a Replace with the word itself
  Run(shell::kCommandCheckPage);
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(Buffer(box), before);
  EXPECT_EQ(Text(box), "wrng splling");
  // The report depends on replacements, not on questions: two words were asked about, but neither
  // was changed.
  EXPECT_EQ(Status(), kAllCorrect);
}

TEST_F(SpellCheckProgramTest, StopKeepsEarlierReplacementsAndEndsTheRun) {
  ObjectId first = Node("Frist and secnd and thrid", 101, 200);
  ObjectId second = Node("anothr", 101, 400);
  // "secnd" ends the run, so "thrid" in the same text and "anothr" in the next box are never asked
  // about, while "Frist" is still stored as "First".
  answers = {{"Frist", "First"}, {"secnd", kStop}};
  Run(shell::kCommandCheckPage);
  EXPECT_EQ(asked, (std::vector<std::string>{"Frist", "secnd"}));
  EXPECT_EQ(Text(first), "First and secnd and thrid");
  EXPECT_EQ(Text(second), "anothr");
  // A replacement was made, so the report of correct spelling must not appear.
  EXPECT_EQ(Status(), "");
}

TEST_F(SpellCheckProgramTest, WordsLongerThanTheKitTakesArePassedUnchanged) {
  // 255 letters is a length that is still asked about, while 300 is passed over. The long word
  // comes first to show that the run goes on behind it and that its letters still count when the
  // later word is replaced.
  const std::string longest(255, 'q');
  const std::string tooLong(300, 'q');
  ObjectId box = Node(tooLong + " " + longest);
  answers = {{longest, "fixed"}};
  Run(shell::kCommandCheckPage);
  EXPECT_EQ(asked, std::vector<std::string>{longest});
  EXPECT_EQ(Text(box), tooLong + " fixed");
}

TEST_F(SpellCheckProgramTest, CheckSelectionInATextEditChecksTheSelectedCharacters) {
  ObjectId box = Node("Helloo wrold again");
  Select(box);
  // Text mode comes before the character selection, because the same command checks the whole text
  // when a box is merely selected.
  ASSERT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), 140));  // text mode
  ASSERT_TRUE(engine::IsTextMode());
  // The end is exclusive: offsets 2 to 8 are "lloo wr". The cut pieces are treated as words, and
  // the letters on either side must stay as they are.
  engine::SetTextBlockSelection(2, 9, engine::GetTextBlock(box));  // "lloo wr"
  answers = {{"lloo", "LLOO"}, {"wr", "WR"}};
  Run(shell::kCommandCheckSelection);
  EXPECT_EQ(asked, (std::vector<std::string>{"lloo", "wr"}));
  EXPECT_EQ(Text(box), "HeLLOO WRold again");
}

TEST_F(SpellCheckProgramTest, OnlyTheMethodsTextObjectsAreChecked) {
  ObjectId box = Node("aaboxx", 101, 100);
  Node("aaicomm", 104, 200);
  ObjectId represented = Node("aarepp", 104, 300);
  // This node has the same code 104 as the one that is asked about; its port state and the
  // reference to the box are what set it apart.
  store::SetObjectField(represented, ObjectField::NodeState, store::NodeState::Port);
  store::SetObjectField(represented, ObjectField::RepId, static_cast<int32_t>(box));
  Node("aacatt", 105, 400);
  Node("aaplainn", 0, 500);
  Node("aaentt", 103, 600);
  Run(shell::kCommandCheckPage);
  // Sets are compared because the order in which the objects are visited is not part of this test.
  // Codes 101, 103 and 104 are checked here, 105 and 0 are not.
  EXPECT_EQ(std::set<std::string>(asked.begin(), asked.end()),
            (std::set<std::string>{"aaboxx", "aaicomm", "aaentt"}));
}

TEST_F(SpellCheckProgramTest, CheckModelVisitsEveryPageButMasterPages) {
  Node("aafirstt");
  shell::DispatchCommand(139, 0, 0);  // New Page
  harness::PumpUntilIdle();
  const ObjectId second = engine::GetCurrentPage();
  // If no new page had become current, the second text would go onto the first page and the test
  // would prove nothing.
  ASSERT_NE(second, page);
  // Node works on the fixture's own page, so the box for the second page is added and given its
  // code and text by hand.
  engine::testing::AddBoxToPage(second, 200, 200, 100, 60);
  ObjectId onSecond = store::GetFirstChild(store::GetNodeHeader(second));
  store::SetObjectField(onSecond, ObjectField::ObjectCode, 101);
  SetObjectText(onSecond, "aasecondd");
  Run(shell::kCommandCheckModel);
  EXPECT_EQ(std::set<std::string>(asked.begin(), asked.end()), (std::set<std::string>{"aafirstt", "aasecondd"}));
  asked.clear();
  // With page number 10000 the second page counts as a master page and is skipped. "aafirstt" is
  // asked again because it was ignored, not replaced, in the first run.
  store::SetObjectField(second, ObjectField::PageNumber, 10000);
  Run(shell::kCommandCheckModel);
  EXPECT_EQ(asked, std::vector<std::string>{"aafirstt"});
}

TEST_F(SpellCheckProgramTest, CheckGlossaryWithoutEntriesAsksNothing) {
  // The misspelled word is on the page, not in the glossary, so it must not lead to a question.
  Node("wrng");
  Run(shell::kCommandCheckGlossary);
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(Status(), kAllCorrect);
}

TEST_F(SpellCheckProgramTest, TheCancelKeyEndsTheRun) {
  Node("aaonee", 101, 200);
  ObjectId second = Node("aatwoo", 101, 400);
  // While the first question is open the user presses the cancel key in
  // the page window.
  onQuestion = [this](const std::string&) {
    // The key filter is in place while a run is under way, and the end of the test checks that it
    // has been taken out again.
    EXPECT_TRUE(store::GetHookTable().FilterKey);
    // In the message's long parameter the low word is the repeat count, 1, and the high word
    // carries the key's code, 53.
    win::SendMessage(window, win::WM_CHAR, 'x', win::MAKELONG(1, 53));
  };
  Run(shell::kCommandCheckPage);
  EXPECT_EQ(asked, std::vector<std::string>{"aaonee"});
  EXPECT_EQ(Text(second), "aatwoo");
  // The only question was ignored and nothing was replaced, so a cancelled run still shows the
  // report.
  EXPECT_EQ(Status(), kAllCorrect);
  EXPECT_FALSE(store::GetHookTable().FilterKey);
}

}  // namespace

namespace {

// The kit is made ready once per process, so a kit that cannot start is
// shown in a process of its own: one without a dictionary.
class SpellKitFailureProgramTest : public engine::testing::PageProgramTest {};

// The base fixture is used directly, because the setup of SpellCheckProgramTest starts the kit,
// and that would happen before the dictionary path is changed.
TEST_F(SpellKitFailureProgramTest, AKitWithoutItsDictionaryIsReportedAndNothingIsChecked) {
  // The threadsafe style runs the test program again for the child, so the kit has not been
  // started there by an earlier test.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child can report only through its exit code: 0 when every condition holds, 1 otherwise.
  // The empty pattern accepts any error output.
  EXPECT_EXIT(
      {
        setenv("DICPATH", "/nonexistent-dictionary-folder", 1);
        ObjectId box = AddBox(200, 200);
        SetObjectText(box, "wrng");
        int asked = 0;
        harness::AnswerDialogByCaption(win::kSpellDialogCaption, [&](win::HWND dlg) {
          // A question is not expected; if one comes, it is counted and stopped, so the child ends
          // with a failure instead of waiting for an answer.
          ++asked;
          harness::Press(dlg, win::IDC_SPELL_STOP);
        });
        harness::AnswerMessageBox("Can't initialize spelling DLL", win::IDOK);
        harness::ChooseMenu(shell::GetFrameWindow(), shell::kCommandCheckSelection);
        harness::ChooseMenu(shell::GetFrameWindow(), shell::kCommandCheckPage);
        int boxes = 0;
        for (const auto& record : win::MessageBoxLog())
          boxes += record.text == "Can't initialize spelling DLL" && record.caption == "Error";
        // Each command tries the kit again; nothing is asked or shown as correct.
        const bool ok = boxes == 2 && asked == 0 && !shell::GetStatusLineState().fixed &&
                        store::testing::TextOf(box) == "wrng";
        std::_Exit(ok ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
