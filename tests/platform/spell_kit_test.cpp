// The spelling kit: a misspelt word found, its suggestions offered in the
// kit's dialog, the replacement chosen there returned.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/spell/spellmst.h"
#include "tests/harness/harness.h"

using namespace win;

namespace {

// Runs the spelling calls against the installed en_US dictionary and skips when the kit does not
// report ready. SUGGESTWORD opens a dialog and returns once it is closed, so a test first
// registers an answer with AnswerDialogByCaption. That callback reads or fills the dialog's
// controls and presses a button, and the test then compares the returned string.
class SpellKit : public testing::Test {
 protected:
  void SetUp() override {
    if (SPELLMASTERINIT() != SPELL_READY) GTEST_SKIP() << "no en_US dictionary installed";
  }
  harness::Session session_;
};

TEST_F(SpellKit, ChecksWords) {
  EXPECT_NE(SPELLCHECK("spelling"), 0);
  EXPECT_NE(SPELLCHECK("Activity"), 0);
  EXPECT_EQ(SPELLCHECK("speling"), 0);
  EXPECT_EQ(SPELLCHECK("xqzvbn"), 0);
  // An empty word counts as correctly spelt, so callers need no special case for it.
  EXPECT_NE(SPELLCHECK(""), 0);
  EXPECT_EQ(SPELLMASTERINIT(), SPELL_READY);  // stays ready
}

TEST_F(SpellKit, DialogOffersSuggestionsAndReturnsTheChoice) {
  // Both are filled by reference from the callback, which runs inside SUGGESTWORD, so they must
  // outlive that call.
  std::vector<std::string> shown;
  std::string word;
  AnswerDialogByCaption(kSpellDialogCaption, [&](HWND dlg) {
    word = harness::ItemText(dlg, IDC_SPELL_WORD);
    shown = harness::ListItems(GetDlgItem(dlg, IDC_SPELL_SUGGESTIONS));
    // The first suggestion is offered in the field.
    EXPECT_EQ(harness::ItemText(dlg, IDC_SPELL_CHANGETO), shown.empty() ? "" : shown[0]);
    auto it = std::find(shown.begin(), shown.end(), "spelling");
    // A failure here leaves the callback at once, before an index is computed from end().
    ASSERT_NE(it, shown.end());
    harness::SelectListItem(dlg, IDC_SPELL_SUGGESTIONS, static_cast<int>(it - shown.begin()));
    // Selecting a list entry copies it into the field, and Replace returns what the field holds.
    EXPECT_EQ(harness::ItemText(dlg, IDC_SPELL_CHANGETO), "spelling");
    harness::Press(dlg, IDC_SPELL_REPLACE);
  }, 1);
  LPCSTR answer = SUGGESTWORD("speling");
  EXPECT_EQ(word, "speling");
  EXPECT_STREQ(answer, "spelling");
}

TEST_F(SpellKit, TypedReplacementIgnoreAndStop) {
  AnswerDialogByCaption(kSpellDialogCaption, [](HWND dlg) {
    harness::SetText(dlg, IDC_SPELL_CHANGETO, "Quorvel");
    harness::Press(dlg, IDC_SPELL_REPLACE);
  }, 1);
  EXPECT_STREQ(SUGGESTWORD("Qorvel"), "Quorvel");

  AnswerDialogByCaption(kSpellDialogCaption, [](HWND dlg) { harness::Press(dlg, IDC_SPELL_IGNORE); }, 1);
  EXPECT_STREQ(SUGGESTWORD("IDEF"), "IDEF");

  AnswerDialogByCaption(kSpellDialogCaption, [](HWND dlg) { harness::Press(dlg, IDC_SPELL_STOP); }, 1);
  // The empty string is the signal to stop, which is why an emptied field has to give back the
  // word itself.
  EXPECT_STREQ(SUGGESTWORD("speling"), "");

  // An emptied field keeps the word rather than stopping the check.
  AnswerDialogByCaption(kSpellDialogCaption, [](HWND dlg) {
    harness::SetText(dlg, IDC_SPELL_CHANGETO, "");
    harness::Press(dlg, IDC_SPELL_REPLACE);
  }, 1);
  EXPECT_STREQ(SUGGESTWORD("speling"), "speling");
}

TEST(SpellKitSuggestions, AWordWithNoSuggestionKeepsItselfInTheField) {
  harness::Session session;
  if (SPELLMASTERINIT() != SPELL_READY) GTEST_SKIP() << "no en_US dictionary installed";
  std::string offered;
  AnswerDialogByCaption(kSpellDialogCaption, [&](HWND dlg) {
    offered = harness::ItemText(dlg, IDC_SPELL_CHANGETO);
    harness::Press(dlg, IDC_SPELL_REPLACE);
  }, 1);
  // Of the 300 characters 255 remain, both in the dialog's field and in the answer.
  std::string longWord(300, 'q');
  LPCSTR answer = SUGGESTWORD(longWord.c_str());
  // Cut to the kit's buffer, never past it.
  EXPECT_EQ(std::string(answer).size(), 255u);
  EXPECT_EQ(offered, std::string(255, 'q'));
}

}  // namespace
