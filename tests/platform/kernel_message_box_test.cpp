/*
 * Checks who gets to answer a modal box when no user is there: scripted answers come first, the
 * newest match winning, then a presenter if one is set. A box left over goes to the unanswered
 * handler. The fixture swaps in a handler that writes to g_unanswered, and clears answers, log and
 * presenter after each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/kernel/modal_answers.h"
#include "platform/user/message_box.h"

using namespace win;

namespace {

std::string g_unanswered;

int RecordUnanswered(const char* kind, const char* description) {
  g_unanswered = std::string(kind) + ": " + description;
  return 0;
}

class MessageBoxes : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old handler is kept for TearDown to put back; the death test at the end runs outside
    // this fixture and needs the default one.
    previous_ = SetUnansweredModalHandler(RecordUnanswered);
    g_unanswered.clear();
  }
  void TearDown() override {
    SetUnansweredModalHandler(previous_);
    ClearMessageBoxAnswers();
    ClearMessageBoxLog();
    SetMessageBoxPresenter(nullptr);
  }
  UnansweredModalHandler previous_ = nullptr;
};

TEST_F(MessageBoxes, AnswersMatchByTextCountAndPredicate) {
  AnswerMessageBox("changes", IDNO);
  int once = AnswerMessageBoxExact("Open failure", IDOK, 1);
  AnswerMessageBoxIf([](const MessageBoxRecord& b) { return b.caption == "Ask"; }, IDRETRY, 2);
  EXPECT_EQ(MessageBox(0, "Save changes to PLANT.QVD?", "Quorvel", MB_YESNOCANCEL), IDNO);
  EXPECT_EQ(MessageBox(0, "Save changes?", "Quorvel", MB_YESNOCANCEL), IDNO);  // always
  EXPECT_EQ(MessageBoxAnswerUsesLeft(once), 1);
  EXPECT_EQ(MessageBox(7, "Open failure", nullptr, MB_OK | MB_ICONSTOP), IDOK);
  EXPECT_EQ(MessageBoxAnswerUsesLeft(once), 0);
  EXPECT_EQ(MessageBox(0, "Open failure!", "x", MB_OK), 0);  // not exact, and used up
  EXPECT_NE(g_unanswered.find("Open failure!"), std::string::npos) << g_unanswered;
  EXPECT_EQ(MessageBox(0, "x", "Ask", MB_RETRYCANCEL), IDRETRY);

  const auto& log = MessageBoxLog();
  // Five calls, five records: the unanswered "Open failure!" box is logged too, so later indexes
  // count it.
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log[2].owner, 7);
  EXPECT_EQ(log[2].caption, "Error");  // a null caption
  EXPECT_EQ(log[2].type, MB_OK | MB_ICONSTOP);
  EXPECT_EQ(log[2].answer, IDOK);
  EXPECT_EQ(log[4].answer, IDRETRY);
}

TEST_F(MessageBoxes, NewestAnswerWinsAndDefaultButton) {
  AnswerMessageBox("", MB_ANSWER_DEFAULT);
  EXPECT_EQ(MessageBox(0, "a", "c", MB_YESNOCANCEL | MB_DEFBUTTON2), IDNO);
  EXPECT_EQ(MessageBox(0, "a", "c", MB_OKCANCEL), IDOK);
  EXPECT_EQ(MessageBox(0, "a", "c", MB_YESNO | MB_DEFBUTTON3), IDYES);  // past the last
  // Added after the first answer, this one wins for "really quit?"; once removed by its id, the
  // older answer serves again and gives OK.
  int specific = AnswerMessageBox("quit", IDCANCEL);
  EXPECT_EQ(MessageBox(0, "really quit?", "c", MB_OKCANCEL), IDCANCEL);
  RemoveMessageBoxAnswer(specific);
  EXPECT_EQ(MessageBox(0, "really quit?", "c", MB_OKCANCEL), IDOK);
  EXPECT_TRUE(g_unanswered.empty());
}

TEST_F(MessageBoxes, WrongAnswerOrNoAnswerIsReported) {
  AnswerMessageBox("Delete", IDYES);
  // The text matches, but IDYES is no button of an MB_OK box, so the answer is refused and 0 comes
  // back.
  EXPECT_EQ(MessageBox(0, "Delete it", "c", MB_OK), 0);
  EXPECT_NE(g_unanswered.find("not one of its buttons"), std::string::npos) << g_unanswered;
  g_unanswered.clear();
  EXPECT_EQ(MessageBox(0, "Nobody", "c", MB_OK), 0);
  EXPECT_EQ(g_unanswered.rfind("MessageBox: \"Nobody\"", 0), 0u) << g_unanswered;
}

TEST_F(MessageBoxes, PresenterAnswersWhenNoTestDoes) {
  SetMessageBoxPresenter([](HWND, LPCSTR, LPCSTR, UINT type) {
    // The mask drops icon and default-button bits, leaving the button set to compare.
    return (type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
  });
  EXPECT_EQ(MessageBox(0, "Shown", "c", MB_YESNO), IDYES);
  AnswerMessageBox("Shown", IDNO);
  EXPECT_EQ(MessageBox(0, "Shown", "c", MB_YESNO), IDNO);  // a test's answer comes first
  EXPECT_TRUE(g_unanswered.empty());
}

TEST(MessageBoxDeath, UnansweredAbortsByDefault) {
  // The statement runs in a child process, so its abort does not end the test run.
  EXPECT_DEATH(MessageBox(0, "Lost box", "Caption", MB_OK), "unanswered modal MessageBox.*Lost box");
}

}  // namespace
