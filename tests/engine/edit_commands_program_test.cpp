// The Edit menu's commands in the running program: Delete and Duplicate of
// selected objects, Next and Previous, Spread, Same Size, Undo and Redo
// around a text in edit, and Cut, Copy, Paste, Delete and Next in a text
// with references.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/connector_editing.h"
#include "engine/edit_commands.h"
#include "engine/object_deletion.h"
#include "engine/object_geometry.h"
#include "engine/object_moving.h"
#include "engine/selection.h"
#include "engine/selection_state.h"
#include "engine/text_block.h"
#include "engine/text_clipboard.h"
#include "engine/text_editing.h"
#include "engine/text_layout.h"
#include "platform/kernel/kernel.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "shell/command_router.h"
#include "shell/settings_values.h"
#include "store/geometry.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/undo.h"
#include "tests/engine/page_program_fixture.h"
#include "tests/store/undo_test_support.h"

namespace {

using store::FixedCoord;
using store::ObjectId;
using F = engine::TextBlockField;

FixedCoord U(int v) { return store::IntToFixedCoord(static_cast<int16_t>(v)); }
std::string Ref(ObjectId id) { return "\xAB\xAB" + std::to_string(id) + "\xBB\xBB"; }

struct Box {
  FixedCoord x, y, w, h;
  bool operator==(const Box&) const = default;
};

class EditCommandsProgramTest : public engine::testing::PageProgramTest {
 protected:
  void SetUp() override {
    PageProgramTest::SetUp();
    ASSERT_TRUE(window);
    harness::StepClock(400);
  }
  static Box BoxOf(ObjectId o) {
    Box b{};
    engine::GetObjectCenterPoint(o, &b.x, &b.y);
    engine::GetObjectDimensions(o, &b.w, &b.h);
    return b;
  }
  // The objects selected, the last one current, and the menu state brought
  // up to date.
  void Select(const std::vector<ObjectId>& objects) {
    engine::ReplaceSelection(objects.data(), static_cast<int16_t>(objects.size()));
    engine::SetCurrentObject(objects.back(), engine::kCurrentStoreOnly);
    harness::StepClock(340);
  }
  bool Choose(uint16_t command) {
    bool chosen = harness::ChooseMenu(Frame(), command);
    harness::PumpUntilIdle();
    return chosen;
  }
  void Run(uint16_t command) {
    shell::DispatchCommand(command, 0, 0);
    harness::PumpUntilIdle();
  }
  ObjectId TextBox(int16_t cx, int16_t cy, const std::string& text) {
    ObjectId box = AddBox(cx, cy, 400, 100);
    if (!text.empty()) SetText(box, text);
    return box;
  }
  static void SetText(ObjectId object, const std::string& text) {
    store::BlockHandle b = engine::GetOrCreateTextBlock(object);
    engine::SetTextBlockText(b, reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()));
    engine::RewrapTextBlock(b);
  }
  static std::string Text(ObjectId object) { return store::testing::TextOf(object); }
  static void Link(ObjectId parent, ObjectId child) {
    engine::MarkTextParent(parent);
    engine::SetTextChild(child, parent);
  }
  static int16_t Sel(ObjectId object, F f) { return engine::GetTextBlockField(engine::GetTextBlock(object), f); }
  // The box's text in edit with the selection given.
  void Edit(ObjectId box, int16_t start, int16_t end) {
    if (engine::ActiveTextObject() != box) {
      engine::SetCurrentObject(box, engine::kCurrentEvenIfCurrent);
      if (!engine::IsTextMode()) Run(140);  // Turn On Text
    }
    ASSERT_EQ(engine::ActiveTextObject(), box);
    engine::SetTextBlockSelection(start, end, engine::ActiveTextBlock());
    harness::StepClock(340);
  }
  static void PutClipboardText(const std::string& text) {
    ASSERT_TRUE(win::OpenClipboard(0));
    win::EmptyClipboard();
    win::HGLOBAL g = win::GlobalAlloc(win::GMEM_MOVEABLE, static_cast<win::DWORD>(text.size() + 1));
    auto* p = static_cast<char*>(win::GlobalLock(g));
    std::copy(text.begin(), text.end(), p);
    p[text.size()] = 0;
    win::GlobalUnlock(g);
    win::SetClipboardData(win::CF_TEXT, g);
    win::CloseClipboard();
  }
  static std::string ClipboardText() {
    if (!win::OpenClipboard(0)) return "?";
    win::HANDLE h = win::GetClipboardData(win::CF_TEXT);
    std::string out = h ? static_cast<const char*>(win::GlobalLock(h)) : "";
    if (h) win::GlobalUnlock(h);
    win::CloseClipboard();
    return out;
  }
};

// A node deleted with one of its regions selected too takes the region
// along and is not asked to delete it again; a single object goes without
// filtering.
TEST_F(EditCommandsProgramTest, DeleteTakesANodeWithItsSelectedRegionOnce) {
  ObjectId node = AddBox(300, 300, 200, 200);
  ObjectId inner = AddBox(300, 300, 60, 40);
  ASSERT_EQ(engine::MakeRegion(inner, node), 1);
  ObjectId region = inner;
  ASSERT_TRUE(store::IsRegion(region));
  ObjectId other = AddBox(700, 300);
  win::ClearMessageBoxLog();
  Select({region, node});
  ASSERT_TRUE(Choose(engine::kCommandDelete));
  EXPECT_FALSE(store::IsValidObject(node));
  EXPECT_FALSE(store::IsValidObject(region));
  EXPECT_TRUE(win::MessageBoxLog().empty());
  EXPECT_EQ(Nodes(), std::vector<ObjectId>{other});
  EXPECT_EQ(engine::GetSelectionCount(), 0);

  // A Cut takes the object to the clipboard and off the page; Paste brings
  // a copy of it back.
  Select({other});
  ASSERT_TRUE(Choose(engine::kCommandCut));
  EXPECT_TRUE(Nodes().empty());
  harness::StepClock(340);  // the menus learn of the clipboard's objects
  ASSERT_TRUE(Choose(engine::kCommandPaste));
  ASSERT_EQ(Nodes().size(), 1u);
  const ObjectId pasted = Nodes()[0];

  Select({pasted});
  ASSERT_TRUE(Choose(engine::kCommandDelete));
  EXPECT_TRUE(Nodes().empty());
  // One Undo brings the last deletion back.
  ASSERT_TRUE(Choose(engine::kCommandUndo));
  EXPECT_EQ(Nodes(), std::vector<ObjectId>{pasted});
}

// Duplicate moves the copies one grid step right and down, the connector
// between them comes along, and the copies are the selection.
TEST_F(EditCommandsProgramTest, DuplicateOffsetsTheNodesByOneGridStep) {
  ObjectId a = AddBox(200, 200), b = AddBox(500, 400);
  ObjectId c = engine::testing::ConnectCentres(page, a, b);
  ASSERT_TRUE(c);
  Select({a, b, c});
  const int step = shell::GetDocumentSettings().GridSize * 4;
  ASSERT_GT(step, 0);
  ASSERT_TRUE(Choose(engine::kCommandDuplicate));
  const std::vector<ObjectId> nodes = Nodes();
  ASSERT_EQ(nodes.size(), 4u);
  EXPECT_EQ(Connectors().size(), 2u);
  const std::vector<ObjectId> copies(nodes.begin() + 2, nodes.end());
  EXPECT_EQ(BoxOf(copies[0]), (Box{U(200 + step), U(200 + step), U(100), U(60)}));
  EXPECT_EQ(BoxOf(copies[1]), (Box{U(500 + step), U(400 + step), U(100), U(60)}));
  EXPECT_EQ(BoxOf(a), (Box{U(200), U(200), U(100), U(60)}));
  ASSERT_EQ(engine::GetSelectionCount(), 2);
  EXPECT_EQ(std::vector<ObjectId>(engine::GetSelectionList(), engine::GetSelectionList() + 2), copies);
  FixedCoord dx = 0, dy = 0;
  engine::GetLastDisplacement(&dx, &dy);
  EXPECT_EQ(dx, -U(step));
  EXPECT_EQ(dy, -U(step));
}

// Next and Previous walk the current object's list, passing hidden
// connectors, and stop at either end.
TEST_F(EditCommandsProgramTest, NextAndPreviousSkipHiddenConnectorsAndStopAtTheEnds) {
  ObjectId a = AddBox(200, 200), b = AddBox(500, 200), d = AddBox(200, 500);
  ObjectId c1 = engine::testing::ConnectCentres(page, a, b);
  ObjectId c2 = engine::testing::ConnectCentres(page, b, d);
  ObjectId c3 = engine::testing::ConnectCentres(page, a, d);
  ASSERT_EQ(Connectors(), (std::vector<ObjectId>{c1, c2, c3}));
  store::SetObjectFlags(c2, store::ObjectFlag::INVISIBLE | store::ObjectFlag::MASK | store::ObjectFlag::OMIT, 1);
  struct Step {
    uint16_t command;
    ObjectId after;
  };
  auto walk = [&](ObjectId from, std::initializer_list<Step> steps) {
    Select({from});
    for (const Step& s : steps) {
      Run(s.command);
      EXPECT_EQ(engine::GetCurrentObject(), s.after) << "command " << s.command;
      EXPECT_EQ(engine::GetSelectionCount(), 1);
    }
  };
  walk(c1, {{engine::kCommandNext, c3}, {engine::kCommandNext, c3}, {engine::kCommandPrevious, c1},
            {engine::kCommandPrevious, c1}});
  walk(a, {{engine::kCommandNext, b}, {engine::kCommandNext, d}, {engine::kCommandNext, d},
           {engine::kCommandPrevious, b}});
}

// Spread from the menu: overlapping objects get evenly spaced centres,
// others even gaps; the outer two stay; fewer than three do nothing.
TEST_F(EditCommandsProgramTest, SpreadSpacesTheInnerObjectsBetweenTheOuterTwo) {
  struct Case {
    uint16_t command;
    std::vector<int> centres, widths;  // along the axis
    std::vector<int> expected;
  };
  const Case cases[] = {
      // extents 300 over a span of 200: centre steps of 50
      {engine::kCommandSpreadHorizontal, {200, 100, 120}, {100, 100, 100}, {200, 100, 150}},
      // span 400, extents 220: gaps of 90
      {engine::kCommandSpreadHorizontal, {150, 100, 400}, {20, 100, 100}, {250, 100, 400}},
      {engine::kCommandSpreadVertical, {150, 100, 400}, {20, 100, 100}, {250, 100, 400}},
      // equal edges keep the selection's order: gaps of 100
      {engine::kCommandSpreadHorizontal, {100, 330, 330, 620}, {100, 60, 60, 100}, {100, 280, 440, 620}},
  };
  for (const Case& k : cases) {
    for (ObjectId o : Nodes()) engine::DeleteObjectTree(o);
    std::vector<ObjectId> boxes;
    const bool vertical = k.command == engine::kCommandSpreadVertical;
    for (size_t i = 0; i < k.centres.size(); ++i)
      boxes.push_back(vertical ? AddBox(300, static_cast<int16_t>(k.centres[i]), 60, static_cast<int16_t>(k.widths[i]))
                               : AddBox(static_cast<int16_t>(k.centres[i]), 300, static_cast<int16_t>(k.widths[i]), 60));
    Select(boxes);
    ASSERT_TRUE(Choose(k.command));
    for (size_t i = 0; i < boxes.size(); ++i) {
      const Box b = BoxOf(boxes[i]);
      EXPECT_EQ(vertical ? b.y : b.x, U(k.expected[i])) << "case " << (&k - cases) << " object " << i;
      EXPECT_EQ(vertical ? b.x : b.y, U(300));
    }
  }
  // Two selected: nothing moves.
  for (ObjectId o : Nodes()) engine::DeleteObjectTree(o);
  ObjectId a = AddBox(100, 100), b = AddBox(130, 100);
  Select({a, b});
  Run(engine::kCommandSpreadHorizontal);
  EXPECT_EQ(BoxOf(b).x, U(130));
}

// Spread Diagonal spreads both axes, in one undo step.
TEST_F(EditCommandsProgramTest, SpreadDiagonalIsOneUndoStep) {
  ObjectId a = AddBox(100, 100, 40, 40), b = AddBox(150, 120, 40, 40), c = AddBox(500, 500, 40, 40);
  Select({a, b, c});
  ASSERT_TRUE(Choose(engine::kCommandSpreadDiagonal));
  EXPECT_EQ(BoxOf(b), (Box{U(300), U(300), U(40), U(40)}));
  harness::StepClock(340);
  EXPECT_TRUE(store::CanUndo());
  ASSERT_TRUE(Choose(engine::kCommandUndo));
  EXPECT_EQ(BoxOf(b), (Box{U(150), U(120), U(40), U(40)}));
}

// Extents whose sum passes the 32-bit range still spread by centre steps.
TEST_F(EditCommandsProgramTest, SpreadOfHugeOverlappingExtentsStepsTheCentres) {
  std::vector<ObjectId> list;
  for (int i = 0; i < 10; ++i) list.push_back(AddBox(static_cast<int16_t>(16000 + 100 * ((i * 7) % 10)), 300, 30000, 60));
  ASSERT_EQ(engine::SpreadObjects(static_cast<int16_t>(list.size()), list.data(), 0), 1);
  for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(BoxOf(list[i]).x, U(16000 + 100 * static_cast<int>(i))) << i;
}

// Same Size gives the current object's size to the others, each keeping
// its centre; connectors are not resized, and a connector as the reference
// does nothing.
TEST_F(EditCommandsProgramTest, SameSizeFollowsTheCurrentNode) {
  ObjectId a = AddBox(200, 200, 60, 40), b = AddBox(500, 200, 30, 90), ref = AddBox(300, 500, 100, 60);
  ObjectId c = engine::testing::ConnectCentres(page, a, b);
  struct Case {
    uint16_t command;
    Box a;
  };
  const Case cases[] = {
      {engine::kCommandSameWidth, {U(200), U(200), U(100), U(40)}},
      {engine::kCommandSameHeight, {U(200), U(200), U(100), U(60)}},
  };
  for (const Case& k : cases) {
    Select({a, b, c, ref});
    ASSERT_TRUE(Choose(k.command));
    EXPECT_EQ(BoxOf(a), k.a);
  }
  Select({a, b, c, ref});
  ASSERT_TRUE(Choose(engine::kCommandSameSize));
  EXPECT_EQ(BoxOf(b), (Box{U(500), U(200), U(100), U(60)}));
  EXPECT_EQ(BoxOf(ref), (Box{U(300), U(500), U(100), U(60)}));

  ObjectId d = AddBox(700, 700, 20, 20);
  Select({d, ref, c});
  Run(engine::kCommandSameSize);
  EXPECT_EQ(BoxOf(d), (Box{U(700), U(700), U(20), U(20)}));
}

// Undo and Redo while a text is edited take the typing back and forth and
// leave the text in edit again.
TEST_F(EditCommandsProgramTest, UndoAndRedoWhileEditingKeepTheTextInEdit) {
  ObjectId box = TextBox(300, 300, "abc");
  Edit(box, 3, 3);
  harness::Type("xy");
  ASSERT_EQ(Text(box), "abcxy");
  harness::StepClock(340);
  ASSERT_TRUE(Choose(engine::kCommandUndo));
  EXPECT_EQ(Text(box), "abc");
  EXPECT_EQ(engine::ActiveTextObject(), box);
  EXPECT_TRUE(engine::IsTextMode());
  harness::StepClock(340);
  ASSERT_TRUE(Choose(engine::kCommandRedo));
  EXPECT_EQ(Text(box), "abcxy");
  EXPECT_EQ(engine::ActiveTextObject(), box);
}

// Delete in a text: with no selection the character before the caret, or
// after it with the Delete key down; nothing at the start or the end.
TEST_F(EditCommandsProgramTest, TextDeleteTakesOneCharacterAndStopsAtTheEnds) {
  ObjectId box = TextBox(300, 300, "abc");
  struct Case {
    int16_t caret;
    bool key;
    const char* after;
  };
  for (const Case& k : {Case{0, false, "abc"}, Case{2, false, "ac"}, Case{1, true, "ac"}, Case{3, true, "abc"}}) {
    SetText(box, "abc");
    Edit(box, k.caret, k.caret);
    if (k.key) {
      harness::KeyDown(win::VK_DELETE);
      harness::PumpUntilIdle();
      harness::KeyUp(win::VK_DELETE);
    } else {
      Run(engine::kCommandDelete);
    }
    harness::PumpUntilIdle();
    EXPECT_EQ(Text(box), k.after) << "caret " << k.caret << " key " << k.key;
  }
}

// Cut, Copy and Delete never split a reference; Paste into one fills the
// text it stands for; Next and Previous select the references' closing
// marks.
TEST_F(EditCommandsProgramTest, TextCommandsKeepReferencesWhole) {
  ObjectId child = TextBox(300, 600, "child");
  ObjectId bare = TextBox(800, 600, "");
  ASSERT_EQ(engine::GetTextBlock(bare), 0u);
  const std::string text = "ab" + Ref(child) + "cd" + Ref(bare);
  ObjectId owner = TextBox(300, 200, text);
  Link(owner, child);
  Link(owner, bare);
  const auto refStart = static_cast<int16_t>(2);
  const auto refEnd = static_cast<int16_t>(2 + Ref(child).size());

  PutClipboardText("keep");
  for (uint16_t command : {engine::kCommandCut, engine::kCommandCopy, engine::kCommandDelete}) {
    Edit(owner, 1, static_cast<int16_t>(refStart + 1));
    Run(command);
    EXPECT_EQ(Text(owner), text) << command;
    EXPECT_EQ(ClipboardText(), "keep") << command;
  }
  Edit(owner, refEnd, refEnd);
  Run(engine::kCommandDelete);  // the character before the caret is a mark
  EXPECT_EQ(Text(owner), text);

  Edit(owner, 0, 2);
  ASSERT_TRUE(Choose(engine::kCommandCopy));
  EXPECT_EQ(ClipboardText(), "ab");

  PutClipboardText("XY");
  Edit(owner, static_cast<int16_t>(refStart + 3), static_cast<int16_t>(refStart + 3));
  ASSERT_TRUE(Choose(engine::kCommandPaste));
  EXPECT_EQ(Text(child), "XYchild");
  EXPECT_EQ(Text(owner), text);

  const auto bareCaret = static_cast<int16_t>(refEnd + 2 + 3);
  win::AnswerMessageBox("Unable to find referenced text.", win::IDOK, 1);
  win::ClearMessageBoxLog();
  Edit(owner, bareCaret, bareCaret);
  Run(engine::kCommandPaste);
  ASSERT_EQ(win::MessageBoxLog().size(), 1u);
  EXPECT_EQ(win::MessageBoxLog()[0].text, "Unable to find referenced text.");
  EXPECT_EQ(Text(owner), text);

  const auto firstMark = static_cast<int16_t>(refEnd - 2);
  const auto secondMark = static_cast<int16_t>(text.size() - 2);
  Edit(owner, 0, 0);
  struct Step {
    uint16_t command;
    int16_t start;
  };
  for (const Step& s : {Step{engine::kCommandNext, firstMark}, Step{engine::kCommandNext, secondMark},
                        Step{engine::kCommandPrevious, firstMark}}) {
    Run(s.command);
    EXPECT_EQ(Sel(owner, F::SelStart), s.start) << s.command;
    EXPECT_EQ(Sel(owner, F::SelEnd), s.start + 2) << s.command;
  }
  // Cut of plain text goes to the clipboard.
  Edit(owner, 0, 1);
  ASSERT_TRUE(Choose(engine::kCommandCut));
  EXPECT_EQ(ClipboardText(), "a");
  EXPECT_EQ(Text(owner), text.substr(1));
}

}  // namespace
