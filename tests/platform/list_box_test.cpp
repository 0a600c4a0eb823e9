// List boxes and combo boxes' lists without a screen: items of the owner's
// own heights, columns side by side, the mouse followed while the button
// is held, the mouse and the keys of a combo box's list, each notifying as
// Windows does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "tests/harness/harness.h"
#include "tests/platform/font_metrics.h"

using namespace win;

namespace {

constexpr int kListId = 40, kComboId = 41;

// What the owner window receives is kept in globals, because its window procedure is a plain
// function with no access to the fixture. SetUp empties them for each test.
std::vector<std::pair<int, int>> g_notes;  // control id, notification
std::vector<MEASUREITEMSTRUCT> g_measured;
std::vector<DRAWITEMSTRUCT> g_drawn;

// The owner: an item without strings is as tall as its data says.
LRESULT OwnerProc(HWND hwnd, UINT m, WPARAM wp, LPARAM lp) {
  switch (m) {
    case WM_MEASUREITEM: {
      auto* mis = LParamTo<MEASUREITEMSTRUCT>(lp);
      g_measured.push_back(*mis);
      // A combo box asks for the height of its field with item 0xFFFF. The field, and items whose
      // data is 0, get 18; an item added with data 24 becomes 24 high.
      if (mis->itemID != 0xFFFFu && mis->itemData) mis->itemHeight = mis->itemData;
      else mis->itemHeight = 18;
      return TRUE;
    }
    case WM_DRAWITEM:
      // The structure is copied because the pointer is good only while the message is handled.
      g_drawn.push_back(*LParamTo<DRAWITEMSTRUCT>(lp));
      return TRUE;
    case WM_COMMAND:
      // This is the 16-bit layout of WM_COMMAND: the control id in wParam, the notification code
      // in the high word of lParam.
      g_notes.push_back({static_cast<int>(wp), HIWORD(static_cast<DWORD>(lp))});
      return 0;
    default: return DefWindowProc(hwnd, m, wp, lp);
  }
}

// Gives each test an owner window with OwnerProc behind it. Controls from Make are its children,
// so their measuring, drawing and command messages all end up in the globals above.
class ListBoxTest : public testing::Test {
 protected:
  void SetUp() override {
    g_notes.clear();
    g_measured.clear();
    g_drawn.clear();
    WNDCLASS wc{};
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = "ListOwner";
    RegisterClass(&wc);
    owner_ = CreateWindow("ListOwner", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500, 400, 0, 0, 0, nullptr);
  }
  // For a child window the menu argument carries the control id, which the owner later sees in its
  // messages.
  HWND Make(const char* cls, DWORD style, int w, int h, int id = kListId) {
    HWND c = CreateWindow(cls, "", WS_CHILD | WS_VISIBLE | style, 10, 10, w, h, owner_,
                          static_cast<HMENU>(id), 0, nullptr);
    EXPECT_TRUE(c);
    return c;
  }
  static void Fill(HWND list, int n) {
    for (int i = 0; i < n; ++i) {
      std::string t = "item " + std::to_string(i);
      SendMessage(list, LB_ADDSTRING, 0, PtrToLParam(t.c_str()));
    }
  }
  // LB_GETSEL gives a positive value for a selected item, 0 for an unselected one and the negative
  // LB_ERR for a bad index, hence the test for more than 0.
  static std::vector<int> Selected(HWND list) {
    std::vector<int> out;
    int n = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i)
      if (SendMessage(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0) out.push_back(i);
    return out;
  }
  static int Count(int id, int code) {
    return static_cast<int>(std::count(g_notes.begin(), g_notes.end(), std::make_pair(id, code)));
  }
  // The rectangle is in client coordinates, so it moves as the list scrolls: an item's top or left
  // depends on what is shown first.
  static RECT ItemRect(HWND list, int i) {
    RECT r{};
    EXPECT_NE(SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(i), PtrToLParam(&r)), LB_ERR);
    return r;
  }

  harness::Session session_;
  HWND owner_ = 0;
};

TEST_F(ListBoxTest, VariableHeightsAreMeasuredPerItemAndLaidOut) {
  HWND list = Make("LISTBOX", LBS_OWNERDRAWVARIABLE | LBS_NOTIFY, 100, 60);
  ASSERT_EQ(harness::ClientRect(list).bottom, 60);
  // Without LBS_HASSTRINGS the lParam is the item's data, not a text pointer, and OwnerProc turns
  // that data into the height.
  for (DWORD h : {10u, 30u, 15u, 20u, 25u}) SendMessage(list, LB_ADDSTRING, 0, static_cast<LPARAM>(h));
  SendMessage(list, LB_INSERTSTRING, 1, 12);

  // Each item is measured as it comes, at the index it takes.
  ASSERT_EQ(g_measured.size(), 6u);
  // The last entry is the inserted item, measured at index 1. The items after it move down without
  // being measured again, which is why there are six measurements and not more.
  const UINT ids[] = {0, 1, 2, 3, 4, 1};
  const DWORD data[] = {10, 30, 15, 20, 25, 12};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(g_measured[i].CtlType, ODT_LISTBOX);
    EXPECT_EQ(g_measured[i].CtlID, UINT{kListId});
    EXPECT_EQ(g_measured[i].itemID, ids[i]);
    EXPECT_EQ(g_measured[i].itemData, data[i]);
  }
  const int heights[] = {10, 12, 30, 15, 20, 25};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(SendMessage(list, LB_GETITEMHEIGHT, static_cast<WPARAM>(i), 0), heights[i]);
  EXPECT_EQ(SendMessage(list, LB_GETITEMHEIGHT, 9, 0), LB_ERR);
  // Items 0 and 1 take 10 + 12 = 22, and item 2 is 30 high, so it runs from 22 to 52.
  RECT r = ItemRect(list, 2);
  EXPECT_EQ(r.top, 22);
  EXPECT_EQ(r.bottom, 52);

  // Clicks land on the item whose own height covers the point.
  struct Hit {
    int y, item;
  } hits[] = {{5, 0}, {10, 1}, {21, 1}, {22, 2}, {51, 2}, {52, 3}};
  // An item owns its top edge but not its bottom one: y 21 is still item 1, y 22 is already item
  // 2.
  for (const Hit& h : hits) {
    harness::Click(list, 20, h.y);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), h.item) << "y " << h.y;
  }

  // Bringing the last item in scrolls by the heights above it; what shows
  // is painted at those heights.
  SendMessage(list, LB_SETCURSEL, 5, 0);
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 3);  // 15 + 20 + 25 fill the 60
  // Earlier painting is dropped here, and UpdateWindow then paints at once, so the record holds
  // exactly one full repaint.
  g_drawn.clear();
  InvalidateRect(list, nullptr, TRUE);
  UpdateWindow(list);
  std::vector<std::pair<int, int>> painted;
  for (const DRAWITEMSTRUCT& dis : g_drawn) painted.push_back({static_cast<int>(dis.itemID), dis.rcItem.top});
  // The tops are counted from the view's edge: item 3 at 0, item 4 at 15, item 5 at 15 + 20 = 35.
  // The click at y 40 below therefore lands on item 5.
  EXPECT_EQ(painted, (std::vector<std::pair<int, int>>{{3, 0}, {4, 15}, {5, 35}}));
  harness::Click(list, 20, 40);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 5);

  // The program sets one item's height.
  EXPECT_EQ(SendMessage(list, LB_SETITEMHEIGHT, 4, MAKELPARAM(40, 0)), 0);
  EXPECT_EQ(SendMessage(list, LB_GETITEMHEIGHT, 4, 0), 40);
  EXPECT_EQ(SendMessage(list, LB_GETITEMHEIGHT, 3, 0), 15);

  // A combo box's list: the field first (item -1), then each item, as the
  // combo box's own.
  g_measured.clear();
  HWND combo = Make("COMBOBOX", CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE, 100, 100, kComboId);
  SendMessage(combo, CB_ADDSTRING, 0, 24);
  SendMessage(combo, CB_ADDSTRING, 0, 9);
  // Three measurements are due: the field when the combo box is made, then one for each of the two
  // items.
  ASSERT_EQ(g_measured.size(), 3u);
  EXPECT_EQ(g_measured[0].itemID, 0xFFFFu);
  EXPECT_EQ(g_measured[2].CtlType, ODT_COMBOBOX);
  EXPECT_EQ(g_measured[2].CtlID, UINT{kComboId});
  EXPECT_EQ(g_measured[2].itemID, 1u);
  // Index 0xFFFF, -1 in 16 bits, asks for the field's height, which is the 18 that OwnerProc falls
  // back to.
  EXPECT_EQ(SendMessage(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(0xFFFF), 0), 18);
  EXPECT_EQ(SendMessage(combo, CB_GETITEMHEIGHT, 0, 0), 24);
  EXPECT_EQ(SendMessage(combo, CB_GETITEMHEIGHT, 1, 0), 9);
}

TEST_F(ListBoxTest, DraggingWithTheButtonHeldSelects) {
  // These stand for places above and below the view. They lie well outside the real rows, 0 to 3,
  // so the two cannot be confused.
  constexpr int kAbove = -100, kBelow = 100;
  struct Case {
    const char* name;
    DWORD style;
    int top;                // the program's top item first
    std::vector<int> preset;  // selected by the program first (multiple)
    int modifiers;
    int downRow;            // rows of the view, or kAbove/kBelow
    std::vector<int> moves;
    DWORD holdMs;  // the mouse then rests where it is, the button held
    std::vector<int> selected;
    int caret, endTop, selChanges;
  };
  // In the case held below for 300 ms, the press picks item 2, the move below scrolls to item 4,
  // and three ticks of 100 ms bring 5, 6 and 7. That makes five selection changes, and with four
  // rows in view the top item is 7 - 3 = 4.
  const Case cases[] = {
      {"single follows the mouse", 0, 0, {}, 0, 0, {1, 2, 2, 1}, 0, {1}, 1, 0, 4},
      {"single scrolls down past the bottom", 0, 0, {}, 0, 2, {kBelow, kBelow}, 0, {5}, 5, 2, 3},
      {"single scrolls up past the top", 0, 3, {}, 0, 0, {kAbove, kAbove}, 0, {1}, 1, 1, 3},
      {"single goes on scrolling while held below", 0, 0, {}, 0, 2, {kBelow}, 300, {7}, 7, 4, 5},
      {"scrolling stops at the last item", 0, 0, {}, 0, 2, {kBelow}, 2000, {9}, 9, 6, 7},
      {"scrolling stops when the mouse comes back", 0, 0, {}, 0, 2, {kBelow, 3}, 300, {4}, 4, 1, 2},
      {"extended extends from the anchor", LBS_EXTENDEDSEL, 0, {}, 0, 1, {3, 0}, 0, {0, 1}, 0, 0, 3},
      {"extended extends while held above", LBS_EXTENDEDSEL, 4, {}, 0, 1, {kAbove}, 200, {1, 2, 3, 4, 5}, 1, 1, 4},
      {"extended with ctrl keeps the rest",
       LBS_EXTENDEDSEL, 0, {8}, harness::kControl, 1, {3}, 0, {1, 2, 3, 8}, 3, 0, 2},
      {"extended with ctrl on a selected item clears the range",
       LBS_EXTENDEDSEL, 0, {0, 1, 2, 8}, harness::kControl, 1, {3}, 0, {0, 8}, 3, 0, 2},
      {"multiple moves only the caret", LBS_MULTIPLESEL, 0, {}, 0, 1, {3}, 0, {1}, 3, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND list = Make("LISTBOX", LBS_NOTIFY | c.style, 100, 64);
    ASSERT_EQ(harness::ClientRect(list).bottom, 64);  // four rows of 16
    Fill(list, 10);
    SendMessage(list, LB_SETTOPINDEX, static_cast<WPARAM>(c.top), 0);
    for (int i : c.preset) SendMessage(list, LB_SETSEL, TRUE, i);
    // A row maps to its middle, so row 2 is y 40. The values -5 and 70 fall just outside the 64
    // high client area.
    auto y = [](int row) { return row == kAbove ? -5 : row == kBelow ? 70 : row * 16 + 8; };
    // Cleared after the presets, so that only what the mouse causes is counted.
    g_notes.clear();
    harness::MouseDown(list, 20, y(c.downRow), harness::Button::Left, c.modifiers);
    // The capture is what brings the list the moves made outside its own area; without it,
    // scrolling past an edge could not work.
    EXPECT_EQ(GetCapture(), list);
    // The modifier keys go with the press and the release only, so the ctrl cases depend on the
    // list remembering how the drag began.
    for (int row : c.moves) harness::MouseMove(list, 20, y(row));
    if (c.holdMs) harness::StepClock(c.holdMs);
    // The release happens where the last move ended, so each case needs at least one move.
    harness::MouseUp(list, 20, y(c.moves.back()), harness::Button::Left, c.modifiers);
    EXPECT_EQ(GetCapture(), HWND{0});
    // Moving after the release selects nothing.
    harness::MouseMove(list, 20, y(3));
    // Style 0 is the single-selection list. It is asked for its current item, and its cases must
    // name exactly one selected item.
    if (c.style) {
      EXPECT_EQ(Selected(list), c.selected);
    } else {
      EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), c.selected[0]);
    }
    EXPECT_EQ(SendMessage(list, LB_GETCARETINDEX, 0, 0), c.caret);
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), c.endTop);
    EXPECT_EQ(Count(kListId, LBN_SELCHANGE), c.selChanges);
    // The next case's list is made at the same place in the owner, so this one has to go first.
    DestroyWindow(list);
  }
}

TEST_F(ListBoxTest, MultiColumnListsRunDownColumnsAndScrollSideways) {
  HWND list = Make("LISTBOX", LBS_MULTICOLUMN | LBS_NOTIFY | WS_HSCROLL, 200, 90);
  SendMessage(list, LB_SETCOLUMNWIDTH, 50, 0);
  Fill(list, 30);
  RECT client = harness::ClientRect(list);
  // The horizontal scroll bar may take part of the 90, so the row count is worked out from the
  // client area, and the expectations below are written in terms of it.
  int rows = client.bottom / 16;
  ASSERT_GE(rows, 2);
  ASSERT_EQ(client.right / 50, 4);  // columns in view

  RECT r = ItemRect(list, rows + 1);  // the second item of the second column
  EXPECT_EQ(r.left, 50);
  EXPECT_EQ(r.right, 100);
  EXPECT_EQ(r.top, 16);

  // A click picks the item in its column; sideways keys move a column.
  harness::Click(list, 60, 20);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), rows + 1);
  EXPECT_EQ(Count(kListId, LBN_SELCHANGE), 1);
  // A sideways key moves by one column, that is by rows items: right gives 2 * rows + 1, and two
  // lefts then lead back to 1, still in the second row.
  harness::PressKey(VK_RIGHT);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2 * rows + 1);
  harness::PressKey(VK_LEFT);
  harness::PressKey(VK_LEFT);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);

  // Showing the last item scrolls whole columns; the scroll bar counts them.
  SendMessage(list, LB_SETCURSEL, 29, 0);
  // With four columns in view, the last one sits at the right when the column three before it is
  // leftmost. With 4 rows, for example, item 29 is in column 7, the top item is 16, the scroll
  // position is 4, and the item's left edge is 3 * 50 = 150.
  int lastColumn = 29 / rows;
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), (lastColumn - 3) * rows);
  EXPECT_EQ(ItemRect(list, 29).left, 150);
  EXPECT_EQ(GetScrollPos(list, SB_HORZ), lastColumn - 3);
  SendMessage(list, WM_HSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), (lastColumn - 4) * rows);
  // Item rows + 1 is not the head of a column, so the top goes to the head of the column that
  // holds it.
  SendMessage(list, LB_SETTOPINDEX, static_cast<WPARAM>(rows + 1), 0);
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), rows);  // a column's first
  harness::Click(list, 5, 5);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), rows);

  // The owner paints each item in its column (items 18 high: three rows).
  HWND drawn = Make("LISTBOX", LBS_MULTICOLUMN | LBS_OWNERDRAWFIXED, 200, 64, kListId + 1);
  SendMessage(drawn, LB_SETCOLUMNWIDTH, 50, 0);
  // Data of 0 makes OwnerProc answer 18. Three such rows fit in 64, and four columns of 50 in 200,
  // so 12 of the 14 items are painted. Item 4 is the second in the second column, at left 50 and
  // top 18.
  for (int i = 0; i < 14; ++i) SendMessage(drawn, LB_ADDSTRING, 0, 0);
  g_drawn.clear();
  InvalidateRect(drawn, nullptr, TRUE);
  UpdateWindow(drawn);
  std::vector<UINT> items;
  for (const DRAWITEMSTRUCT& dis : g_drawn) {
    items.push_back(dis.itemID);
    if (dis.itemID == 4) {
      EXPECT_EQ(dis.rcItem.left, 50);
      EXPECT_EQ(dis.rcItem.top, 18);
      EXPECT_EQ(dis.rcItem.bottom, 36);
    }
  }
  EXPECT_EQ(items.size(), 12u);  // four columns in view
  EXPECT_NE(std::find(items.begin(), items.end(), 4u), items.end());
}

TEST_F(ListBoxTest, KeysInADroppedComboListMoveTheSelection) {
  for (DWORD kind : {DWORD{CBS_DROPDOWNLIST}, DWORD{CBS_DROPDOWN}}) {
    SCOPED_TRACE(kind);
    // The field is 22 high, leaving 78: four rows, so a page is three.
    HWND combo = Make("COMBOBOX", kind | WS_VSCROLL, 100, 100, kComboId);
    for (int i = 0; i < 10; ++i) {
      std::string t = "item " + std::to_string(i);
      SendMessage(combo, CB_ADDSTRING, 0, PtrToLParam(t.c_str()));
    }
    SendMessage(combo, CB_SETCURSEL, 0, 0);
    // Keys go to the window with the focus, so the combo box must have it before any are pressed.
    SetFocus(combo);
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    // Each step starts from where the last one ended. A page moves three items, 0 to 3 to 6 and
    // back to 3; the final VK_UP at item 0 has nowhere to go.
    struct Step {
      int key, cur;
    } steps[] = {{VK_DOWN, 1}, {VK_DOWN, 2}, {VK_END, 9}, {VK_UP, 8}, {VK_HOME, 0},
                 {VK_NEXT, 3}, {VK_NEXT, 6}, {VK_PRIOR, 3}, {VK_HOME, 0}, {VK_UP, 0}};
    int before = 0;
    for (const Step& s : steps) {
      g_notes.clear();
      harness::PressKey(s.key);
      EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), s.cur) << s.key;
      std::vector<std::pair<int, int>> expected;
      // A key that leaves the selection where it was must send nothing at all, so the whole record
      // is compared, not just searched.
      if (s.cur != before) expected.push_back({kComboId, CBN_SELCHANGE});
      EXPECT_EQ(g_notes, expected) << s.key;
      EXPECT_EQ(harness::Text(combo), "item " + std::to_string(s.cur));
      before = s.cur;
    }
    EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), TRUE);
    g_notes.clear();
    harness::PressKey(VK_RETURN);
    // Enter accepts what the keys have already selected, so no further CBN_SELCHANGE comes, and
    // the acceptance is told before the closing.
    EXPECT_EQ(g_notes, (std::vector<std::pair<int, int>>{{kComboId, CBN_SELENDOK}, {kComboId, CBN_CLOSEUP}}));
    DestroyWindow(combo);
  }
}

TEST_F(ListBoxTest, TheMouseInAComboBoxListChoosesAsItMoves) {
  // The field (or edit) is 22 high; the list below it has four rows of 16.
  // Wait: the mouse rests where it is for 350 ms (the list's scrolling
  // ticks every 100 ms).
  enum Act { Down, Move, Up, Wait };
  constexpr int kField = -1, kOutside = -2, kBelow = -3;
  struct Step {
    Act act;
    int row;  // a row of the list as shown, or kField, kOutside (beside it), kBelow
  };
  struct Case {
    const char* name;
    // Each case makes its own combo box with ten items, selects preset, and runs the steps in
    // order. The notifications must then match notes exactly, order included.
    DWORD kind;
    int preset;
    std::vector<Step> steps;
    std::vector<int> notes;
    int cur;
    bool dropped;
  };
  const int kDrop = CBN_DROPDOWN, kSel = CBN_SELCHANGE, kOk = CBN_SELENDOK, kCancel = CBN_SELENDCANCEL,
            kClose = CBN_CLOSEUP;
  // With preset 8 the list opens showing items 5 to 8, so row 0 is item 5. In the case held below,
  // the drag selects 2 and then 4, and the 350 ms bring three ticks, for 5, 6 and 7. The view then
  // starts at 4, so the release on row 3 is item 7 and changes nothing more.
  const Case cases[] = {
      {"press, drag over the list, release on an item", CBS_DROPDOWNLIST, 0,
       {{Down, kField}, {Move, 1}, {Move, 1}, {Move, 2}, {Up, 2}}, {kDrop, kSel, kSel, kOk, kClose}, 2, false},
      {"the same in a drop-down with an edit", CBS_DROPDOWN, 0,
       {{Down, kField}, {Move, 3}, {Up, 3}}, {kDrop, kSel, kOk, kClose}, 3, false},
      {"rows count from the top item that shows the selection", CBS_DROPDOWNLIST, 8,
       {{Down, kField}, {Move, 0}, {Up, 0}}, {kDrop, kSel, kOk, kClose}, 5, false},
      {"released on the combo box the list stays open", CBS_DROPDOWNLIST, 0,
       {{Down, kField}, {Up, kField}, {Move, 3}}, {kDrop}, 0, true},
      {"a later click on an item chooses it", CBS_DROPDOWN, 0,
       {{Down, kField}, {Up, kField}, {Move, 3}, {Down, 2}, {Up, 2}}, {kDrop, kSel, kOk, kClose}, 2, false},
      {"a later press drags to another item", CBS_DROPDOWNLIST, 0,
       {{Down, kField}, {Up, kField}, {Down, 1}, {Move, 3}, {Up, 3}}, {kDrop, kSel, kSel, kOk, kClose}, 3, false},
      {"released elsewhere cancels", CBS_DROPDOWNLIST, 0,
       {{Down, kField}, {Move, 1}, {Move, kOutside}, {Up, kOutside}}, {kDrop, kSel, kCancel, kClose}, 1, false},
      {"a later press elsewhere cancels", CBS_DROPDOWN, 0,
       {{Down, kField}, {Up, kField}, {Down, kOutside}, {Up, kOutside}}, {kDrop, kCancel, kClose}, 0, false},
      {"dragged back onto the combo box it stays open, scrolled to the top", CBS_DROPDOWNLIST, 0,
       {{Down, kField}, {Move, 2}, {Move, kField}, {Up, kField}}, {kDrop, kSel, kSel}, 0, true},
      {"a second click on the combo box closes it", CBS_DROPDOWNLIST, 0,
       {{Down, kField}, {Up, kField}, {Down, kField}, {Up, kField}}, {kDrop, kClose}, 0, false},
      {"the simple style's list follows the held button", CBS_SIMPLE, 0,
       {{Down, 1}, {Move, 2}, {Move, kOutside}, {Move, 3}, {Up, 3}, {Move, 0}}, {kSel, kSel, kSel, kOk}, 3, false},
      {"held below the list it scrolls on, an item a tick", CBS_DROPDOWNLIST, 0,
       {{Down, kField}, {Move, 2}, {Move, kBelow}, {Wait, kBelow}, {Up, 3}},
       {kDrop, kSel, kSel, kSel, kSel, kSel, kOk, kClose}, 7, false},
      {"held above it scrolls back", CBS_DROPDOWNLIST, 9,
       {{Down, kField}, {Move, 1}, {Move, kField}, {Up, 0}}, {kDrop, kSel, kSel, kOk, kClose}, 5, false},
      {"no scrolling before the mouse was in the list", CBS_DROPDOWNLIST, 9,
       {{Down, kField}, {Move, kField}, {Wait, kField}, {Up, kField}}, {kDrop}, 9, true},
      {"a double click in the simple style's list says so", CBS_SIMPLE, 0,
       {{Down, 1}, {Up, 1}, {Down, 1}, {Up, 1}}, {kSel, kOk, CBN_DBLCLK, kOk}, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND combo = Make("COMBOBOX", c.kind | WS_VSCROLL, 100, 100, kComboId);
    for (int i = 0; i < 10; ++i) {
      std::string t = "item " + std::to_string(i);
      SendMessage(combo, CB_ADDSTRING, 0, PtrToLParam(t.c_str()));
    }
    SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(c.preset), 0);
    // Cleared here so that filling and presetting the combo box leave nothing in the record.
    g_notes.clear();
    for (const Step& s : c.steps) {
      // The arrow is the combo box's own; the edit covers the rest.
      int x = s.row == kField ? 95 : s.row == kOutside ? 150 : 50;
      // List rows start below the 22 high field, and each is hit in its middle: row 0 at y 30, row
      // 3 at y 78. The field is hit at its own middle, 11, and 150 is below the whole control.
      int y = s.row == kField ? 11 : s.row == kOutside ? 40 : s.row == kBelow ? 150 : 22 + s.row * 16 + 8;
      if (s.act == Wait) harness::StepClock(350);
      else if (s.act == Down) harness::MouseDown(combo, x, y);
      else if (s.act == Move) harness::MouseMove(combo, x, y);
      else harness::MouseUp(combo, x, y);
    }
    // Focus notifications are left out, because they come from the press giving the combo box the
    // focus, not from choosing.
    std::vector<int> notes;
    for (auto [id, code] : g_notes)
      if (id == kComboId && code != CBN_SETFOCUS && code != CBN_KILLFOCUS) notes.push_back(code);
    EXPECT_EQ(notes, c.notes);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), c.cur);
    // The text goes with the selection even after a cancel: the case released elsewhere keeps item
    // 1, reached while dragging, and does not return to item 0.
    EXPECT_EQ(harness::Text(combo), "item " + std::to_string(c.cur));
    EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0) != 0, c.dropped);
    // The open list holds the mouse; a closed one lets it go.
    EXPECT_EQ(GetCapture(), c.dropped ? combo : HWND{0});
    DestroyWindow(combo);
  }
}

TEST_F(ListBoxTest, ComboBoxesShowNothingWhileRedrawIsOff) {
  HWND combo = Make("COMBOBOX", CBS_DROPDOWNLIST, 100, 100, kComboId);
  // The first painting is finished here, so any update area found later comes from the steps
  // below.
  UpdateWindow(combo);
  RECT r;
  ASSERT_FALSE(GetUpdateRect(combo, &r, FALSE));
  SendMessage(combo, WM_SETREDRAW, FALSE, 0);
  SendMessage(combo, CB_ADDSTRING, 0, PtrToLParam("one"));
  SendMessage(combo, CB_SETCURSEL, 0, 0);
  EXPECT_FALSE(GetUpdateRect(combo, &r, FALSE));
  SendMessage(combo, WM_SETREDRAW, TRUE, 0);
  // The changes made while redraw was off were not lost: turning it on leaves the control due for
  // painting with its new text.
  EXPECT_TRUE(GetUpdateRect(combo, &r, FALSE));
  EXPECT_EQ(harness::Text(combo), "one");
}

// A list's lines are as high as its font's cells, and a list emptied
// gets its scroll bar back once its items overflow it again.
TEST_F(ListBoxTest, LinesFollowTheFontAndTheScrollBarComesWithOverflow) {
  HWND list = Make("LISTBOX", WS_VSCROLL | WS_BORDER, 120, 60);
  // A negative height asks for characters 30 high, not counting the cell's internal leading. The
  // cell may be taller, so the expected line height is read from the font's metrics.
  HFONT font = CreateFont(-30, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  TEXTMETRIC tm = font_metrics::MetricsOf(font);
  SendMessage(list, WM_SETFONT, font, TRUE);
  EXPECT_EQ(SendMessage(list, LB_GETITEMHEIGHT, 0, 0), tm.tmHeight);
  Fill(list, 5);
  // Five lines of at least 30 cannot fit in a box 60 high, so the bar must show. The style bit is
  // tested because it comes and goes with the bar.
  EXPECT_TRUE(GetWindowLong(list, GWL_STYLE) & WS_VSCROLL);
  EXPECT_EQ(ItemRect(list, 1).top, tm.tmHeight);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  EXPECT_FALSE(GetWindowLong(list, GWL_STYLE) & WS_VSCROLL);
  Fill(list, 5);
  EXPECT_TRUE(GetWindowLong(list, GWL_STYLE) & WS_VSCROLL);
  // The list goes before the font, since WM_SETFONT leaves the font with the caller and the list
  // uses it while it lives.
  DestroyWindow(list);
  DeleteObject(font);
}

}  // namespace
