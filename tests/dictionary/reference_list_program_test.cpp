// Next Reference (F10) and Previous Reference (Shift+F10) through the
// running program: each step shows the entry's object as the current object
// and its message on the status line; the ends beep and say so.
#include <gtest/gtest.h>

#include "dictionary/reference_list.h"
#include "engine/selection_state.h"
#include "platform/user/message_box.h"
#include "shell/status_line.h"
#include "tests/method/method_program_fixture.h"

namespace {

constexpr uint16_t kNextReference = 10116;
constexpr uint16_t kPreviousReference = 10117;
// Its text is the one the steps below expect on the status line at the second box.
constexpr int16_t kSomeMessage = 64531;  // any string the program has

class ReferenceListProgramTest : public method_test::MethodProgramTest {};

// Starts with an empty list, then steps through three references in both directions and past both
// ends.
TEST_F(ReferenceListProgramTest, EmptyListSaysSoAndStepsStopAtBothEnds) {
  dictionary::ClearReferenceList();
  win::ClearMessageBoxLog();
  // The answer has to be registered before the command, because the box opens and closes while the
  // command runs. It is good for one use, and none being left proves that the box appeared.
  const int answer = win::AnswerMessageBoxExact("Reference list empty. Use browse command first.",
                                                win::IDOK, 1);
  Command(kNextReference);
  EXPECT_EQ(win::MessageBoxAnswerUsesLeft(answer), 0);
  ASSERT_EQ(win::MessageBoxLog().size(), 1u);
  EXPECT_EQ(win::MessageBoxLog()[0].text, "Reference list empty. Use browse command first.");
  EXPECT_EQ(win::MessageBoxLog()[0].caption, "Error");

  const store::ObjectId boxes[] = {AddBox(200, 200), AddBox(400, 200), AddBox(600, 200)};
  // Cleared again after the boxes are made, so the list holds exactly the three entries added
  // next.
  dictionary::ClearReferenceList();
  dictionary::AddReference(static_cast<int32_t>(boxes[0]), 0);
  dictionary::AddReference(static_cast<int32_t>(boxes[1]), kSomeMessage);
  dictionary::AddReference(static_cast<int32_t>(boxes[2]), 0);
  win::ClearMessageBoxLog();

  struct Step {
    uint16_t command;
    int reached;  // index of the box made current, -1 for an end
    const char* endText;
  };
  // Adding entries leaves the position before the first one, so Previous fails and Next reaches
  // box 0. The failed Next at the end keeps the position on box 2: the Previous after it reaches
  // box 1, not box 2.
  const Step steps[] = {
      {kPreviousReference, -1, "Beginning of reference list."},  // before the first
      {kNextReference, 0, nullptr},
      {kNextReference, 1, nullptr},
      {kNextReference, 2, nullptr},
      {kNextReference, -1, "End of reference list."},
      {kPreviousReference, 1, nullptr},
      {kPreviousReference, 0, nullptr},
      {kPreviousReference, -1, "Beginning of reference list."},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    const Step& step = steps[i];
    // The log grows over the whole test, so the count before the command is what shows whether
    // this step beeped.
    const size_t beeps = win::MessageBeepLog().size();
    Command(step.command);
    if (step.reached < 0) {
      EXPECT_EQ(win::MessageBeepLog().size(), beeps + 1);
      EXPECT_EQ(shell::GetStatusLineState().fixedText, step.endText);
    } else {
      EXPECT_EQ(win::MessageBeepLog().size(), beeps);
      EXPECT_EQ(engine::GetCurrentObject(), boxes[step.reached]);
      EXPECT_EQ(dictionary::GetReferenceListPosition(), step.reached);
      // Box 1 is the one entry added with a message; the others were added with 0, and their
      // status text is not checked.
      if (step.reached == 1) {
        EXPECT_EQ(shell::GetStatusLineState().fixedText, "Can't convert locked record.");
      }
    }
  }
  // Running into an end beeps and writes to the status line but opens no message box.
  EXPECT_TRUE(win::MessageBoxLog().empty());
}

TEST_F(ReferenceListProgramTest, AddingStopsAtTheLimitAndWhenTurnedOff) {
  dictionary::ClearReferenceList();
  // Entry i - 1 holds object i, so the last entry being kMaxReferences shows that the five extra
  // references were dropped and did not push out earlier ones.
  for (int32_t i = 1; i <= dictionary::kMaxReferences + 5; ++i) dictionary::AddReference(i, 0);
  EXPECT_EQ(dictionary::GetReferenceListCount(), dictionary::kMaxReferences);
  EXPECT_EQ(dictionary::GetReferenceEntry(dictionary::kMaxReferences - 1).object,
            dictionary::kMaxReferences);

  dictionary::ClearReferenceList();
  dictionary::SetReferenceListAdding(0);
  dictionary::AddReference(7, 0);
  EXPECT_EQ(dictionary::GetReferenceListCount(), 0);
  // Turned on again both to show that adding resumes and because the switch would otherwise stay
  // off for later code.
  dictionary::SetReferenceListAdding(1);
  dictionary::AddReference(7, 0);
  EXPECT_EQ(dictionary::GetReferenceListCount(), 1);
}

}  // namespace
