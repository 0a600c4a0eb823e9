// Texts with references and the searches in the running program: typing
// into a reference refused, Child following the reference at the caret,
// Select to Matching Bracket from the menu, and Find and Replace through
// FindTextRequest in every scope, with the ways a search must end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/selection_state.h"
#include "engine/text_block.h"
#include "engine/text_editing.h"
#include "engine/text_layout.h"
#include "engine/text_objects.h"
#include "engine/text_references.h"
#include "engine/text_search.h"
#include "platform/user/message_box.h"
#include "shell/command_router.h"
#include "store/hook_table.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/undo.h"
#include "tests/engine/page_program_fixture.h"
#include "tests/store/undo_test_support.h"

namespace {

using store::ObjectId;

// A reference is an object number between two marks on either side. The other overload takes free
// content, for references with words before the number or with no usable number.
std::string Ref(ObjectId id) { return "\xAB\xAB" + std::to_string(id) + "\xBB\xBB"; }
std::string Ref(const std::string& content) { return "\xAB\xAB" + content + "\xBB\xBB"; }

class TextReferencesProgramTest : public engine::testing::PageProgramTest {
 protected:
  ObjectId TextBox(ObjectId onPage, int16_t cx, int16_t cy, const std::string& text) {
    ObjectId box = engine::testing::AddBoxToPage(onPage, cx, cy, 400, 100);
    // Work queued by adding the box is finished first, so it cannot run after the text has been
    // set.
    harness::PumpUntilIdle();
    SetText(box, text);
    return box;
  }
  static void SetText(ObjectId object, const std::string& text) {
    store::BlockHandle b = engine::GetOrCreateTextBlock(object);
    engine::SetTextBlockText(b, reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()));
    engine::RewrapTextBlock(b);
  }
  static std::string Text(ObjectId object) { return store::testing::TextOf(object); }
  // Tells both sides: the parent is marked and the child gets its parent. SetText merely writes
  // characters, so tests that need a real link call this as well as putting the reference in the
  // text.
  static void Link(ObjectId parent, ObjectId child) {
    engine::MarkTextParent(parent);
    engine::SetTextChild(child, parent);
  }
  static int16_t Sel(ObjectId object, engine::TextBlockField f) {
    return engine::GetTextBlockField(engine::GetTextBlock(object), f);
  }
  // A new page (New Page), made current; the fixture's page made current
  // again.
  ObjectId NewPage() {
    shell::DispatchCommand(139, 0, 0);
    harness::PumpUntilIdle();
    // The id is taken while the new page is still current, since the next call makes the fixture's
    // page current again.
    ObjectId made = engine::GetCurrentPage();
    engine::MakePageCurrent(page, 1);
    harness::PumpUntilIdle();
    return made;
  }
  // The box's text in edit, the caret at an offset.
  void Edit(ObjectId box, int16_t caret) {
    // A box already in edit is left as it is, and only the caret moves. Otherwise the box is made
    // current first, and the text command is sent only if text mode is off.
    if (engine::ActiveTextObject() != box) {
      engine::SetCurrentObject(box, engine::kCurrentEvenIfCurrent);
      if (!engine::IsTextMode()) shell::DispatchCommand(140, 0, 0);  // Turn On Text
      harness::PumpUntilIdle();
    }
    ASSERT_EQ(engine::ActiveTextObject(), box);
    engine::SetTextBlockSelection(caret, caret, engine::ActiveTextBlock());
    harness::StepClock(340);  // the menu state follows on the frame timer
  }
  // Find and Replace as the call interface asks for it; the count handled.
  int16_t Request(const char* text, const char* replace, int16_t action, int16_t scope, ObjectId root,
                  ObjectId start, int16_t* result = nullptr) {
    // The caret of the starting text is put at 0, so a match near its beginning is not passed over
    // because of an earlier selection. A start without a block is left alone.
    if (store::BlockHandle b = engine::GetTextBlock(start)) engine::SetTextBlockSelection(0, 0, b);
    // Starting at -1 makes a count that was never written differ from a true 0. The count is
    // returned, while the call's own result goes out through the pointer.
    int16_t count = -1;
    int16_t r = engine::FindTextRequest(text, replace, action, scope, 0, root, start, &count);
    if (result) *result = r;
    harness::PumpUntilIdle();
    return count;
  }
};

TEST_F(TextReferencesProgramTest, EachScopeSearchesWhereItReaches) {
  ObjectId other = NewPage();
  ObjectId d = TextBox(page, 300, 600, "epsilon");
  ObjectId a = TextBox(page, 300, 200, "alpha " + Ref(d));
  Link(a, d);
  // The region lies below a's head, so it belongs to a without being part of a's own text. That
  // separates the two object scopes: one must miss "gamma", the other must find it here and not in
  // b.
  ObjectId head = store::CreateChildObject(a, store::kInsertFirst);
  ObjectId region = store::CreateChildObject(head, store::kInsertLast);
  store::SetObjectField(region, store::ObjectField::Kind, store::ObjectKind::Region);
  SetText(region, "gamma");
  ObjectId b = TextBox(page, 300, 400, "beta gamma");
  ObjectId c = TextBox(other, 300, 200, "delta");
  // The parent of the page is the root for the document scope, from which both pages can be
  // reached.
  const ObjectId diagram = store::GetParent(page);

  struct Case {
    const char* text;
    int16_t scope;
    ObjectId root;
    ObjectId found;
  };
  const Case cases[] = {
      {"gamma", engine::kFindScopeObject, a, 0},
      {"GAMMA", engine::kFindScopeObjectAndRegions, a, region},
      {"beta", engine::kFindScopePage, page, b},
      {"delta", engine::kFindScopePage, page, 0},
      {"delta", engine::kFindScopeDocument, diagram, c},
      {"epsilon", engine::kFindScopeObject, a, 0},
      {"epsilon", engine::kFindScopeHypertext, a, d},
  };
  for (const Case& k : cases) {
    // Finding "delta" switches to the other page, so the starting page is made current again for
    // each case.
    engine::MakePageCurrent(page, 1);
    win::ClearMessageBoxLog();
    int16_t result = 0;
    // Find counts nothing even when it succeeds; whether there was a match shows in the result
    // alone.
    EXPECT_EQ(Request(k.text, "", engine::kFindActionFind, k.scope, k.root, k.root, &result), 0);
    EXPECT_EQ(result, k.found ? 1 : 0) << k.text << " scope " << k.scope;
    if (k.found == 0) {
      ASSERT_FALSE(win::MessageBeepLog().empty()) << "nothing found beeps";
      continue;
    }
    EXPECT_EQ(engine::GetCurrentObject(), k.found) << k.text;
    EXPECT_EQ(engine::GetCurrentPage(), store::GetPageOfObject(k.found));
    // The match is read out of the text at the selection start, which shows that the right place
    // was selected and not just the right object.
    const std::string found = Text(k.found).substr(static_cast<size_t>(Sel(k.found, engine::TextBlockField::SelStart)),
                                                   std::string(k.text).size());
    // The text found keeps its own letter case, so the search for "GAMMA" must yield "gamma".
    EXPECT_EQ(found, k.text == std::string("GAMMA") ? "gamma" : k.text);
  }
}

TEST_F(TextReferencesProgramTest, ReplaceAllCountsWhatItReplacesOrLeavesInAReference) {
  ObjectId target = TextBox(page, 300, 700, "target");
  ObjectId a = TextBox(page, 300, 200, "cat and cat");
  ObjectId b = TextBox(page, 300, 400, "cat" + Ref("the cat " + std::to_string(target)));
  int16_t result = 1;
  // The 4 is made up of two matches in a, one in b before the reference and one inside the
  // reference. The last is counted but left alone, because changing it would alter the reference.
  EXPECT_EQ(Request("cat", "dog", engine::kFindActionReplaceAll, engine::kFindScopePage, page, page, &result), 4);
  EXPECT_EQ(result, 0) << "Replace All runs to the end";
  EXPECT_EQ(Text(a), "dog and dog");
  EXPECT_EQ(Text(b), "dog" + Ref("the cat " + std::to_string(target)));
  // One undo step takes the whole Replace All back, and Redo repeats it.
  ASSERT_EQ(store::Undo(), 1);
  EXPECT_EQ(Text(a), "cat and cat");
  EXPECT_EQ(Text(b), "cat" + Ref("the cat " + std::to_string(target)));
  ASSERT_EQ(store::Redo(), 1);
  EXPECT_EQ(Text(a), "dog and dog");

  // Replace stops at the first match it handles.
  EXPECT_EQ(Request("dog", "cow", engine::kFindActionReplace, engine::kFindScopePage, page, page, &result), 1);
  // A result of 1 means the call stopped at a match; Replace All gave 0 above because it ran
  // through. The second word in a therefore stays "dog".
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Text(a), "cow and dog");

  // ConfirmReplace refusing every match: nothing changes, nothing counted.
  static int asked;
  // The variable is static so that the hook can reach it without a capture, and it is set here so
  // that a repeated run starts from zero again.
  asked = 0;
  // The hook is asked once per match, and its last argument begins with the matched text. Two
  // "dog" are left by now, one in a and one in b, so it must be asked twice.
  store::SetConfirmReplaceHook([](ObjectId, const char*, int16_t, const char* rest) -> int16_t {
    EXPECT_EQ(std::string(rest).substr(0, 3), "dog");
    ++asked;
    return 0;
  });
  EXPECT_EQ(Request("dog", "pig", engine::kFindActionReplaceAll, engine::kFindScopePage, page, page), 0);
  // The hook is taken out before the next requests, which would otherwise be refused as well.
  store::SetConfirmReplaceHook(nullptr);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(Text(a), "cow and dog");

  // A replacement that does not fit the text's maximum leaves the match.
  ObjectId small = TextBox(page, 900, 200, "abc");
  // With a maximum of 6, replacing "b" in "abc" by ten characters would give 12, so the match
  // stays and is not counted. Two characters give 4, which fits.
  engine::SetTextBlockField(engine::GetTextBlock(small), engine::TextBlockField::MaxLength, 6);
  EXPECT_EQ(Request("b", "0123456789", engine::kFindActionReplaceAll, engine::kFindScopeObject, small, small), 0);
  EXPECT_EQ(Text(small), "abc");
  EXPECT_EQ(Request("b", "xy", engine::kFindActionReplaceAll, engine::kFindScopeObject, small, small), 1);
  EXPECT_EQ(Text(small), "axyc");

  // An empty find text finds nothing, whatever the action.
  for (int16_t action : {engine::kFindActionFind, engine::kFindActionReplace, engine::kFindActionReplaceAll}) {
    EXPECT_EQ(Request("", "x", action, engine::kFindScopePage, page, page, &result), 0);
    EXPECT_EQ(result, 0);
  }
  EXPECT_EQ(Text(a), "cow and dog");
}

TEST_F(TextReferencesProgramTest, SearchesEndOnReferenceCyclesAndOutsideTheirRoot) {
  // Two texts that refer to each other, as typed marks can make them.
  ObjectId a = TextBox(page, 300, 200, "one ");
  ObjectId b = TextBox(page, 300, 400, "two " + Ref(a));
  // The first text is written again because b's number is known only after b exists.
  SetText(a, "one " + Ref(b));
  Link(a, b);
  Link(b, a);
  int16_t result = 1;
  EXPECT_EQ(Request("zzz", "", engine::kFindActionFind, engine::kFindScopeHypertext, a, a, &result), 0);
  EXPECT_EQ(result, 0);
  // There is one "o" in each text, so a count of 2 shows that each was visited once despite the
  // cycle. The replacement contains the search text itself, so the search has to go on behind what
  // it inserted or it would never finish.
  EXPECT_EQ(Request("o", "oo", engine::kFindActionReplaceAll, engine::kFindScopeHypertext, a, a), 2);
  EXPECT_EQ(Text(a), "oone " + Ref(b));
  EXPECT_EQ(Text(b), "twoo " + Ref(a));
  // From inside the hypertext the search climbs back through the parent.
  EXPECT_EQ(Request("one", "", engine::kFindActionFind, engine::kFindScopeHypertext, a, b, &result), 0);
  // The text of a is "oone" plus the reference by now, which still contains "one".
  EXPECT_EQ(result, 1);
  EXPECT_EQ(engine::GetCurrentObject(), a);

  // A start under another root searches only itself.
  ObjectId other = NewPage();
  ObjectId hay = TextBox(other, 300, 200, "hay");
  ObjectId needle = TextBox(other, 300, 400, "needle");
  TextBox(page, 900, 600, "no match here");
  // The start lies on the other page, outside the given root, so its neighbour "needle" must not
  // be found. With the right root, the next request finds it from the same start.
  EXPECT_EQ(Request("needle", "", engine::kFindActionFind, engine::kFindScopePage, page, hay, &result), 0);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Request("needle", "", engine::kFindActionFind, engine::kFindScopePage, other, hay, &result), 0);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(engine::GetCurrentObject(), needle);
}

TEST_F(TextReferencesProgramTest, TypingInAReferenceIsRefusedAndChildFollowsIt) {
  ObjectId other = NewPage();
  ObjectId c = TextBox(other, 300, 200, "chapter text");
  ObjectId a = TextBox(page, 300, 200, "see " + Ref(c) + " now");
  Link(a, c);
  const std::string before = Text(a);

  // The opening marks take offsets 4 and 5, so 6 is where the number begins.
  Edit(a, 6);  // inside the reference
  harness::Type("x");
  EXPECT_EQ(Text(a), before);
  engine::SetTextBlockSelection(2, 2, engine::ActiveTextBlock());
  harness::Type("x");
  EXPECT_EQ(Text(a), "sexe " + Ref(c) + " now");

  // Child while the caret is in no reference is not offered.
  harness::StepClock(340);
  // Typing left the caret at 3, before the reference. The clock step above gives the menu time to
  // follow, and the item can then not be chosen.
  EXPECT_FALSE(harness::ChooseMenu(Frame(), 189));
  // The typed "x" moved the reference one place to the right, so its number now begins at 7
  // instead of 6.
  engine::SetTextBlockSelection(7, 7, engine::ActiveTextBlock());
  harness::StepClock(340);
  ASSERT_TRUE(harness::ChooseMenu(Frame(), 189));
  EXPECT_EQ(engine::GetCurrentPage(), other);
  EXPECT_EQ(engine::GetCurrentObject(), c);
}

TEST_F(TextReferencesProgramTest, ChildOnAReferenceToNothingSaysSo) {
  ObjectId a = TextBox(page, 300, 200, Ref("Chapter") + " " + Ref("999999"));
  struct Case {
    int16_t caret;
    const char* message;
  };
  // Offset 3 lies in "Chapter", which holds no number at all. The second reference begins at 12,
  // so 15 lies in its digits, a number that names no object. The two failures have different
  // messages.
  for (const Case& k : {Case{3, "Unable to find block number."}, Case{15, "Unable to find referenced text."}}) {
    Edit(a, k.caret);
    win::AnswerMessageBox(k.message, win::IDOK, 1);
    win::ClearMessageBoxLog();
    ASSERT_TRUE(harness::ChooseMenu(Frame(), 189));
    ASSERT_EQ(win::MessageBoxLog().size(), 1u);
    EXPECT_EQ(win::MessageBoxLog()[0].text, k.message);
    // A failed Child command must leave the current object where it was.
    EXPECT_EQ(engine::GetCurrentObject(), a);
  }
}

TEST_F(TextReferencesProgramTest, SelectToMatchingBracketFromTheMenu) {
  ObjectId a = TextBox(page, 300, 200, "f(a(b)c) x");
  Edit(a, 1);
  ASSERT_TRUE(harness::ChooseMenu(Frame(), 196));
  // The bracket at the caret, offset 1, closes at 7; the inner pair at 3 and 5 has to be skipped.
  // The selection ends at 8, behind the closing bracket.
  EXPECT_EQ(Sel(a, engine::TextBlockField::SelStart), 1);
  EXPECT_EQ(Sel(a, engine::TextBlockField::SelEnd), 8);
}

}  // namespace

namespace {

TEST_F(TextReferencesProgramTest, FindFromTheMenuAsksAndReplacesOnThePage) {
  ObjectId a = TextBox(page, 300, 200, "red and red");
  ObjectId b = TextBox(page, 300, 400, "red");
  Edit(a, 0);
  EXPECT_FALSE(harness::ChooseMenu(Frame(), 194)) << "Find Next needs a Find first";
  // Cancel changes nothing; the dialog proposes the texts of the last use.
  harness::AnswerDialog(win::MAKEINTRESOURCE(673), [](win::HWND dialog) {
    // The callback fills in the dialog when the menu command opens it, so it is registered before
    // the command is chosen.
    harness::SetText(dialog, 1152, "red");
    harness::Press(dialog, win::IDCANCEL);
  }, 1);
  ASSERT_TRUE(harness::ChooseMenu(Frame(), 193));
  EXPECT_EQ(Text(a), "red and red");
  harness::AnswerDialog(win::MAKEINTRESOURCE(673), [](win::HWND dialog) {
    // The word typed before Cancel was not kept, so the field is still empty here.
    EXPECT_EQ(harness::ItemText(dialog, 1152), "");
    harness::SetText(dialog, 1152, "red");
    harness::SetText(dialog, 1153, "blue");
    harness::PickComboItem(dialog, 1136, 2);  // Page
    harness::Press(dialog, 1027);               // Replace All
  }, 1);
  ASSERT_TRUE(harness::ChooseMenu(Frame(), 193));
  EXPECT_EQ(Text(a), "blue and blue");
  EXPECT_EQ(Text(b), "blue");
  // Find Next keeps the scope and texts: with no red left it beeps.
  harness::AnswerDialog(win::MAKEINTRESOURCE(673), [](win::HWND dialog) {
    // After a completed use, the dialog comes up with the search text and the scope of that use.
    EXPECT_EQ(harness::ItemText(dialog, 1152), "red");
    EXPECT_EQ(win::SendDlgItemMessage(dialog, 1136, win::CB_GETCURSEL, 0, 0), 2);
    harness::SetText(dialog, 1152, "BLUE");
    harness::Press(dialog, 1025);  // Find
  }, 1);
  // The search for "BLUE" ignores case and stops at the first "blue" in a. The two Find Next
  // commands below then reach the one at offset 9 and the one in b, so no beep is due.
  ASSERT_TRUE(harness::ChooseMenu(Frame(), 193));
  EXPECT_EQ(engine::GetCurrentObject(), a);
  // Find Next becomes available once the menu state has been refreshed, which takes this step of
  // the clock.
  harness::StepClock(340);
  win::ClearMessageBoxLog();
  ASSERT_TRUE(harness::ChooseMenu(Frame(), 194));  // the second blue of a
  EXPECT_EQ(engine::GetCurrentObject(), a);
  ASSERT_TRUE(harness::ChooseMenu(Frame(), 194));
  EXPECT_EQ(engine::GetCurrentObject(), b);
  EXPECT_TRUE(win::MessageBeepLog().empty());
}

}  // namespace
