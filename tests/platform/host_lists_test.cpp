// List and combo boxes shown as Qt widgets on the offscreen platform: the
// widgets show what the program put in the model, and a person's choices on
// them reach the model, whose controls notify the owner as Windows does.
// Owner-drawn items are painted by the owner through WM_DRAWITEM.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/host/host.h"
#include "platform/host/host_testing.h"
#include "tests/harness/harness.h"
#include "tests/platform/host_test_support.h"

using namespace win;
namespace ht = win::host::testing;

namespace {

constexpr int kDropList = 20, kDropDown = 21, kSimple = 22, kExtended = 23, kMultiple = 24, kOwnerList = 25,
              kOwnerCombo = 26, kVariable = 27, kColumns = 28, kSingle = 29, kVariableCombo = 30;
constexpr int kOwnerHeight = 20;

const char kDialog[] = R"(DIALOG 500 10, 10, 250, 240
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_VISIBLE
CAPTION "Lists"
FONT 8, "Helv"
BEGIN
  COMBOBOX 20, 5, 5, 70, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
  COMBOBOX 21, 85, 5, 70, 60, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP
  COMBOBOX 22, 165, 5, 70, 60, CBS_SIMPLE | WS_TABSTOP
  LISTBOX 23, 5, 70, 70, 60, LBS_EXTENDEDSEL | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP
  LISTBOX 24, 85, 70, 70, 60, LBS_MULTIPLESEL | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP
  LISTBOX 25, 165, 70, 70, 60, LBS_OWNERDRAWFIXED | LBS_NOTIFY | WS_BORDER | WS_TABSTOP
  COMBOBOX 26, 5, 140, 70, 60, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_TABSTOP
  LISTBOX 27, 5, 160, 70, 60, LBS_OWNERDRAWVARIABLE | LBS_NOTIFY | WS_BORDER | WS_TABSTOP
  LISTBOX 28, 85, 160, 80, 40, LBS_MULTICOLUMN | LBS_NOTIFY | WS_HSCROLL | WS_BORDER | WS_TABSTOP
  LISTBOX 29, 175, 160, 70, 40, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP
  COMBOBOX 30, 85, 205, 70, 80, CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | WS_TABSTOP
END
)";

HINSTANCE g_instance;
std::vector<std::pair<int, int>> g_notes;        // control id, notification
std::map<std::pair<UINT, UINT>, DRAWITEMSTRUCT> g_drawn;  // (control id, item) -> the last request

// The owner paints an item in the colour its data holds, with a black
// strip down its left side while it is selected.
void DrawItem(const DRAWITEMSTRUCT& dis) {
  g_drawn[{dis.CtlID, dis.itemID}] = dis;
  if (dis.itemID == 0xFFFFu) return;
  HBRUSH fill = CreateSolidBrush(static_cast<COLORREF>(dis.itemData));
  FillRect(dis.hDC, &dis.rcItem, fill);
  DeleteObject(fill);
  if (dis.itemState & ODS_SELECTED) {
    RECT strip = dis.rcItem;
    strip.right = static_cast<int16_t>(strip.left + 5);
    FillRect(dis.hDC, &strip, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
}

BOOL ListsProc(HWND, UINT m, WPARAM wp, LPARAM lp) {
  switch (m) {
    case WM_INITDIALOG: return TRUE;
    case WM_MEASUREITEM: {
      // The variable lists' items are as tall as their red part.
      auto* mis = LParamTo<MEASUREITEMSTRUCT>(lp);
      bool variable = (mis->CtlID == kVariable || mis->CtlID == kVariableCombo) && mis->itemID != 0xFFFFu;
      mis->itemHeight = variable ? GetRValue(mis->itemData) : kOwnerHeight;
      return TRUE;
    }
    case WM_DRAWITEM:
      DrawItem(*LParamTo<DRAWITEMSTRUCT>(lp));
      return TRUE;
    case WM_COMMAND:
      g_notes.push_back({static_cast<int>(wp), HIWORD(static_cast<DWORD>(lp))});
      return TRUE;
    default: return FALSE;
  }
}

// The notifications one control sent, in order; the focus coming and
// going left out unless asked for.
std::vector<int> NotesOf(int id, bool withFocus = false) {
  bool combo = id == kDropList || id == kDropDown || id == kSimple || id == kOwnerCombo || id == kVariableCombo;
  std::vector<int> out;
  for (auto& n : g_notes) {
    if (n.first != id) continue;
    bool focus = combo ? n.second == CBN_SETFOCUS || n.second == CBN_KILLFOCUS
                       : n.second == LBN_SETFOCUS || n.second == LBN_KILLFOCUS;
    if (withFocus || !focus) out.push_back(n.second);
  }
  return out;
}

std::vector<int> ModelSelection(HWND list) {
  std::vector<int> out;
  int n = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i)
    if (SendMessage(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0) out.push_back(i);
  return out;
}

class HostLists : public testing::Test {
 protected:
  void SetUp() override {
    if (!host::StartHost()) GTEST_SKIP() << "a Qt application without widgets came first";
    g_notes.clear();
    g_drawn.clear();
    dlg_ = host_tests::ShowDialog500("HOSTLISTS", kDialog, sizeof kDialog - 1, ListsProc, &g_instance);
    ASSERT_TRUE(dlg_);
    Settle();
    g_notes.clear();
  }
  void TearDown() override {
    if (dlg_) DestroyWindow(dlg_);
    host::StopHost();
  }

  // The program reads what the person did, and Qt shows what came of it.
  static void Settle() {
    for (int i = 0; i < 3; ++i) {
      harness::PumpUntilIdle();
      ht::ProcessEvents();
    }
  }
  HWND Item(int id) const { return GetDlgItem(dlg_, id); }
  void Fill(HWND control, bool combo, const std::vector<const char*>& texts) {
    for (const char* t : texts) SendMessage(control, combo ? CB_ADDSTRING : LB_ADDSTRING, 0, PtrToLParam(t));
  }

  harness::Session session_;
  HWND dlg_ = 0;
};

TEST_F(HostLists, ComboBoxesFollowTheModelBothWays) {
  const std::vector<std::string> items{"Arrow", "Box", "Circle"};
  for (int id : {kDropList, kDropDown, kSimple}) {
    SCOPED_TRACE(id);
    HWND combo = Item(id);
    HWND edit = GetDlgItem(combo, 1001);
    ASSERT_EQ(ht::WidgetKind(combo), "combobox");
    EXPECT_EQ(edit != 0, id != kDropList);
    if (edit) {
      EXPECT_EQ(ht::WidgetKind(edit), "edit");
    }

    // The program fills and selects: the widget shows it, nobody is told.
    Fill(combo, true, {"Arrow", "Box", "Circle"});
    SendMessage(combo, CB_SETCURSEL, 1, 0);
    EXPECT_EQ(ht::WidgetComboItems(combo), items);
    EXPECT_EQ(ht::WidgetComboRow(combo), 1);
    if (edit) {
      EXPECT_EQ(ht::WidgetText(edit), "Box");
    }
    EXPECT_TRUE(NotesOf(id).empty());

    // The person opens the list and chooses: the model's notifications.
    g_notes.clear();
    if (id != kSimple) {
      ht::ClickComboArrow(combo);
      Settle();
      EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), TRUE);
      EXPECT_TRUE(ht::WidgetComboDropped(combo));
    }
    ASSERT_TRUE(ht::ChooseComboRow(combo, 2));
    Settle();
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(ht::WidgetComboRow(combo), 2);
    const std::vector<int> simple{CBN_SELCHANGE, CBN_SELENDOK};
    const std::vector<int> dropped{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP};
    EXPECT_EQ(NotesOf(id), id == kSimple ? simple : dropped);
    EXPECT_EQ(ht::WidgetComboDropped(combo), id == kSimple);
    if (!edit) continue;
    EXPECT_EQ(harness::Text(combo), "Circle");
    EXPECT_EQ(ht::WidgetText(edit), "Circle");

    // Typing in the edit reaches the model's edit child.
    g_notes.clear();
    ht::ClickWidget(edit, 2, 2);
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(6, 6));
    ht::TypeIntoWidget(edit, "s");
    Settle();
    EXPECT_EQ(harness::Text(combo), "Circles");
    EXPECT_EQ(ht::WidgetText(edit), "Circles");
    std::vector<int> notes = NotesOf(id);
    EXPECT_NE(std::find(notes.begin(), notes.end(), CBN_EDITCHANGE), notes.end());
    EXPECT_EQ(std::find(notes.begin(), notes.end(), CBN_SELCHANGE), notes.end());
  }
}

TEST_F(HostLists, TheDroppedListFollowsTheModel) {
  HWND combo = Item(kDropList);
  Fill(combo, true, {"Arrow", "Box", "Circle"});
  SendMessage(combo, CB_SETCURSEL, 0, 0);

  // The program drops it; the person dismisses it with Escape.
  SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
  EXPECT_TRUE(ht::WidgetComboDropped(combo));
  g_notes.clear();
  ASSERT_TRUE(ht::DismissComboList(combo));
  Settle();
  EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), FALSE);
  EXPECT_FALSE(ht::WidgetComboDropped(combo));
  EXPECT_EQ(NotesOf(kDropList), (std::vector<int>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 0);

  // The program closes it again.
  SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
  EXPECT_TRUE(ht::WidgetComboDropped(combo));
  SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
  EXPECT_FALSE(ht::WidgetComboDropped(combo));

  // The extended interface drops with the down arrow and ignores F4.
  SetFocus(combo);
  SendMessage(combo, CB_SETEXTENDEDUI, TRUE, 0);
  SendMessage(combo, WM_KEYDOWN, VK_F4, 0);
  EXPECT_FALSE(ht::WidgetComboDropped(combo));
  SendMessage(combo, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_TRUE(ht::WidgetComboDropped(combo));
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 0);
}

// A person's press, drag and release on the combo box and in its list is
// the model's own gesture: the model notifies, and the list shows its
// selection, open or closed as it has it.
TEST_F(HostLists, TheMouseInAComboListIsTheModels) {
  HWND combo = Item(kDropList);
  Fill(combo, true, {"Arrow", "Box", "Circle", "Dot"});
  SendMessage(combo, CB_SETCURSEL, 0, 0);
  enum Act { Press, Move, Hover, Release };
  struct Step {
    Act act;
    int where;
    int cur;  // the model's selection after it, and the list's highlight
    bool dropped;
  } steps[] = {
      {Press, ht::kComboField, 0, true},  {Move, 1, 1, true},    {Move, 2, 2, true},
      {Release, 2, 2, false},             {Press, ht::kComboField, 2, true}, {Release, ht::kComboField, 2, true},
      {Hover, 0, 2, true},                {Press, 3, 3, true},   {Move, 1, 1, true},
      {Move, ht::kAwayFromCombo, 1, true}, {Release, ht::kAwayFromCombo, 1, false},
  };
  g_notes.clear();
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "step " << (&s - steps));
    switch (s.act) {
      case Press: ht::PressOnCombo(combo, s.where); break;
      case Move: ht::MoveOnCombo(combo, s.where); break;
      case Hover: ht::MoveOnCombo(combo, s.where, false); break;
      case Release: ht::ReleaseOnCombo(combo, s.where); break;
    }
    Settle();
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), s.cur);
    EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0) != 0, s.dropped);
    EXPECT_EQ(ht::WidgetComboDropped(combo), s.dropped);
    EXPECT_EQ(ht::WidgetComboRow(combo), s.cur);
    if (s.dropped) {
      EXPECT_EQ(ht::ComboListHighlight(combo), s.cur);
    }
  }
  EXPECT_EQ(NotesOf(kDropList),
            (std::vector<int>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP, CBN_DROPDOWN,
                              CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELENDCANCEL, CBN_CLOSEUP}));

  // The simple style's list follows the held button too.
  HWND simple = Item(kSimple);
  Fill(simple, true, {"Arrow", "Box", "Circle"});
  g_notes.clear();
  ht::PressListRow(simple, 0);
  ht::MoveOverListRow(simple, 2);
  ht::MoveOverListRow(simple, 1);
  ht::ReleaseList(simple);
  Settle();
  EXPECT_EQ(NotesOf(kSimple), (std::vector<int>{CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELENDOK}));
  EXPECT_EQ(SendMessage(simple, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(ht::WidgetComboRow(simple), 1);
  EXPECT_EQ(harness::Text(simple), "Box");
}

TEST_F(HostLists, MultipleSelectionIsTheModels) {
  struct Click {
    int row;
    unsigned keys;
  };
  struct Case {
    const char* name;
    int id;
    std::vector<Click> clicks;
    std::vector<int> selected;
    int caret;
  };
  const Case cases[] = {
      {"extended: a click selects alone", kExtended, {{3, 0}}, {3}, 3},
      {"extended: shift extends from the anchor", kExtended, {{1, 0}, {4, ht::kShift}}, {1, 2, 3, 4}, 4},
      {"extended: ctrl adds and removes", kExtended, {{1, 0}, {4, ht::kControl}, {1, ht::kControl}}, {4}, 1},
      {"extended: ctrl+shift keeps the rest",
       kExtended,
       {{0, 0}, {2, ht::kControl}, {4, ht::kShift | ht::kControl}},
       {0, 2, 3, 4},
       4},
      {"multiple: clicks toggle", kMultiple, {{1, 0}, {3, 0}, {1, 0}}, {3}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND list = Item(c.id);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    Fill(list, false, {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"});
    // The program's selection shows and tells nobody.
    SendMessage(list, LB_SETSEL, TRUE, 5);
    EXPECT_EQ(ht::WidgetSelectedRows(list), (std::vector<int>{5}));
    SendMessage(list, LB_SETSEL, FALSE, -1);
    EXPECT_TRUE(ht::WidgetSelectedRows(list).empty());
    g_notes.clear();
    for (const Click& k : c.clicks) {
      ht::ClickListRow(list, k.row, k.keys);
      Settle();
    }
    EXPECT_EQ(ModelSelection(list), c.selected);
    EXPECT_EQ(ht::WidgetSelectedRows(list), c.selected);
    EXPECT_EQ(SendMessage(list, LB_GETCARETINDEX, 0, 0), c.caret);
    EXPECT_EQ(ht::WidgetCaretRow(list), c.caret);
    EXPECT_EQ(NotesOf(c.id), std::vector<int>(c.clicks.size(), LBN_SELCHANGE));
  }

  // The arrow keys move an extended selection; Ctrl moves only the caret.
  HWND list = Item(kExtended);
  ht::ClickListRow(list, 1);
  Settle();
  harness::PressKey(VK_DOWN);
  EXPECT_EQ(ModelSelection(list), (std::vector<int>{2}));
  EXPECT_EQ(ht::WidgetSelectedRows(list), (std::vector<int>{2}));
  harness::PressKey(VK_DOWN, harness::kControl);
  harness::PressKey(VK_DOWN, harness::kShift);
  EXPECT_EQ(ModelSelection(list), (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(ht::WidgetSelectedRows(list), (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(ht::WidgetCaretRow(list), 4);

  // The program's top item shows; the person's scrolling moves the model's.
  SendMessage(list, LB_SETTOPINDEX, 3, 0);
  EXPECT_EQ(ht::WidgetTopRow(list), 3);
  ht::ScrollListTo(list, 1);
  Settle();
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 1);
  EXPECT_EQ(ht::WidgetTopRow(list), 1);
}

TEST_F(HostLists, OwnerDrawnItemsArePaintedByTheOwner) {
  const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
  const uint32_t shown[] = {0xFF0000u, 0x00FF00u, 0x0000FFu};
  HWND list = Item(kOwnerList), combo = Item(kOwnerCombo);
  for (COLORREF c : colours) {
    SendMessage(list, LB_ADDSTRING, 0, static_cast<LPARAM>(c));
    SendMessage(combo, CB_ADDSTRING, 0, static_cast<LPARAM>(c));
  }
  SendMessage(list, LB_SETCURSEL, 1, 0);
  SendMessage(combo, CB_SETCURSEL, 2, 0);
  ht::ProcessEvents();

  // What the owner drew shows in each row; the selected one has its strip.
  auto row = [](int i) { return i * kOwnerHeight + kOwnerHeight / 2; };
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ht::ScreenPixel(list, 30, row(i)), shown[i]);
    EXPECT_EQ(ht::ScreenPixel(list, 2, row(i)), i == 1 ? 0x000000u : shown[i]);
    auto it = g_drawn.find({kOwnerList, static_cast<UINT>(i)});
    ASSERT_NE(it, g_drawn.end());
    const DRAWITEMSTRUCT& dis = it->second;
    EXPECT_EQ(dis.CtlType, ODT_LISTBOX);
    EXPECT_EQ(dis.hwndItem, list);
    EXPECT_EQ(dis.itemAction, ODA_DRAWENTIRE);
    EXPECT_EQ(dis.itemState & ODS_SELECTED, i == 1 ? ODS_SELECTED : 0u);
    EXPECT_EQ(dis.itemData, colours[i]);
    EXPECT_EQ(dis.rcItem.bottom - dis.rcItem.top, kOwnerHeight);
    EXPECT_EQ(dis.rcItem.top, i * kOwnerHeight);
    EXPECT_GT(dis.rcItem.right - dis.rcItem.left, 30);
  }
  // The drop-down list's field shows the selection as the owner draws it.
  EXPECT_EQ(ht::ScreenPixel(combo, 30, 10), shown[2]);
  ASSERT_TRUE(g_drawn.count({kOwnerCombo, 2u}));
  const DRAWITEMSTRUCT field = g_drawn[std::make_pair(UINT{kOwnerCombo}, 2u)];
  EXPECT_EQ(field.CtlType, ODT_COMBOBOX);
  EXPECT_EQ(field.hwndItem, combo);

  // The person's click goes to the model, and the owner draws anew.
  g_notes.clear();
  ht::ClickListRow(list, 2);
  Settle();
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(NotesOf(kOwnerList, true), (std::vector<int>{LBN_SETFOCUS, LBN_SELCHANGE}));
  EXPECT_EQ(ht::ScreenPixel(list, 2, row(1)), shown[1]);
  EXPECT_EQ(ht::ScreenPixel(list, 2, row(2)), 0x000000u);
  EXPECT_TRUE(g_drawn[std::make_pair(UINT{kOwnerList}, 2u)].itemState & ODS_FOCUS);

  // The dropped list's rows are the owner's too, and a choice there is the
  // model's.
  ht::ClickComboArrow(combo);
  Settle();
  ASSERT_TRUE(ht::WidgetComboDropped(combo));
  EXPECT_EQ(ht::ComboListPixel(combo, 0, 30), shown[0]);
  EXPECT_EQ(ht::ComboListPixel(combo, 1, 30), shown[1]);
  g_notes.clear();
  ASSERT_TRUE(ht::ChooseComboRow(combo, 0));
  Settle();
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(NotesOf(kOwnerCombo), (std::vector<int>{CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
  EXPECT_EQ(ht::ScreenPixel(combo, 30, 10), shown[0]);
}

TEST_F(HostLists, RowsShowAtTheOwnersHeights) {
  HWND list = Item(kVariable);
  const int heights[] = {12, 30, 18};
  for (int h : heights) SendMessage(list, LB_ADDSTRING, 0, static_cast<LPARAM>(RGB(h, 0, 0)));
  ht::ProcessEvents();
  int top = 0;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    RECT shown = ht::WidgetRowRect(list, i);
    EXPECT_EQ(shown.top, top);
    EXPECT_EQ(shown.bottom - shown.top, heights[i]);
    EXPECT_EQ(ht::ScreenPixel(list, 30, top + heights[i] / 2), static_cast<uint32_t>(heights[i]) << 16);
    top += heights[i];
  }
  // A click on the tall row is a click on its item in the model.
  ht::ClickListRow(list, 1);
  Settle();
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(NotesOf(kVariable), (std::vector<int>{LBN_SELCHANGE}));

  // A combo box's dropped list too.
  HWND combo = Item(kVariableCombo);
  for (int h : heights) SendMessage(combo, CB_ADDSTRING, 0, static_cast<LPARAM>(RGB(h, 0, 0)));
  ht::ClickComboArrow(combo);
  Settle();
  ASSERT_TRUE(ht::WidgetComboDropped(combo));
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    RECT shown = ht::WidgetRowRect(combo, i);
    EXPECT_EQ(shown.bottom - shown.top, heights[i]);
    EXPECT_EQ(ht::ComboListPixel(combo, i, 30), static_cast<uint32_t>(heights[i]) << 16);
  }
}

// A list of texts shows its lines where the model has them, and its scroll
// bar when the model shows one.
TEST_F(HostLists, TextRowsAndTheScrollBarAreTheModels) {
  HWND list = Item(kSingle);
  Fill(list, false, {"one", "two"});
  Settle();
  EXPECT_FALSE(ht::WidgetVerticalBarShown(list));
  Fill(list, false, {"three", "four", "five", "six", "seven", "eight"});
  Settle();
  ASSERT_TRUE(GetWindowLong(list, GWL_STYLE) & WS_VSCROLL);
  EXPECT_TRUE(ht::WidgetVerticalBarShown(list));
  for (int i : {0, 1, 3}) {
    SCOPED_TRACE(i);
    RECT model{};
    SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(i), PtrToLParam(&model));
    RECT shown = ht::WidgetRowRect(list, i);
    EXPECT_EQ(shown.top, model.top);
    EXPECT_EQ(shown.bottom, model.bottom);
  }
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  Settle();
  EXPECT_FALSE(ht::WidgetVerticalBarShown(list));
}

TEST_F(HostLists, MultiColumnListsShowTheModelsColumns) {
  HWND list = Item(kColumns);
  ASSERT_EQ(ht::WidgetKind(list), "listbox");
  SendMessage(list, LB_SETCOLUMNWIDTH, 40, 0);
  for (int i = 0; i < 24; ++i) {
    std::string t = "n" + std::to_string(i);
    SendMessage(list, LB_ADDSTRING, 0, PtrToLParam(t.c_str()));
  }
  ht::ProcessEvents();
  RECT model{};
  auto modelRect = [&](int i) {
    SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(i), PtrToLParam(&model));
    return model;
  };
  int rows = harness::ClientRect(list).bottom / static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
  ASSERT_GE(rows, 2);
  // Each row shows where the model has it: down a column, then the next.
  for (int i : {1, rows, rows + 1, 2 * rows}) {
    SCOPED_TRACE(i);
    RECT shown = ht::WidgetRowRect(list, i);
    EXPECT_EQ(shown.left, modelRect(i).left);
    EXPECT_EQ(shown.top, model.top);
    EXPECT_EQ(shown.right - shown.left, 40);
  }
  // The person's click picks the model's item in its column.
  ht::ClickListRow(list, rows + 1);
  Settle();
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), rows + 1);
  EXPECT_EQ(NotesOf(kColumns), (std::vector<int>{LBN_SELCHANGE}));
  EXPECT_EQ(ht::WidgetCaretRow(list), rows + 1);
  // The program's scrolling shows (the last column in view, though the
  // widget has no room beyond it to scroll into); the person's reaches the
  // model.
  SendMessage(list, LB_SETCURSEL, 23, 0);
  ht::ProcessEvents();
  RECT last = ht::WidgetRowRect(list, 23);
  EXPECT_GE(last.left, 0);
  EXPECT_LT(last.left, harness::ClientRect(list).right);
  SendMessage(list, LB_SETTOPINDEX, static_cast<WPARAM>(rows), 0);
  ht::ProcessEvents();
  EXPECT_EQ(ht::WidgetRowRect(list, rows).left, 0);
  ht::ScrollListSideways(list, 80);
  Settle();
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 2 * rows);
  EXPECT_EQ(ht::WidgetRowRect(list, 2 * rows).left, 0);
}

TEST_F(HostLists, DraggingOverTheRowsIsTheModels) {
  struct Case {
    const char* name;
    int id;
    int from;
    std::vector<int> over;
    std::vector<int> selected;
    int selChanges;
  };
  const Case cases[] = {
      {"single follows the mouse", kSingle, 0, {1, 2}, {2}, 3},
      {"extended extends from the anchor", kExtended, 1, {2, 3}, {1, 2, 3}, 3},
      {"single scrolls past the bottom", kSingle, 0, {ht::kBelowList, ht::kBelowList}, {}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND list = Item(c.id);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    Fill(list, false, {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"});
    Settle();
    g_notes.clear();
    ht::PressListRow(list, c.from);
    Settle();
    for (int row : c.over) {
      ht::MoveOverListRow(list, row);
      Settle();
    }
    ht::ReleaseList(list);
    Settle();
    EXPECT_EQ(GetCapture(), HWND{0});
    EXPECT_EQ(NotesOf(c.id), std::vector<int>(static_cast<size_t>(c.selChanges), LBN_SELCHANGE));
    std::vector<int> selected = c.selected;
    if (selected.empty()) {
      // Beyond the bottom: the next rows, scrolled into the view.
      int cur = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
      EXPECT_GT(SendMessage(list, LB_GETTOPINDEX, 0, 0), 0);
      EXPECT_EQ(ht::WidgetTopRow(list), SendMessage(list, LB_GETTOPINDEX, 0, 0));
      selected = {cur};
    }
    EXPECT_EQ(ModelSelection(list), selected);
    EXPECT_EQ(ht::WidgetSelectedRows(list), selected);
  }
}

TEST_F(HostLists, KeysInTheOpenListMoveTheModelsSelection) {
  HWND combo = Item(kDropList);
  Fill(combo, true, {"A", "B", "C", "D", "E", "F"});
  SendMessage(combo, CB_SETCURSEL, 0, 0);
  ht::ClickComboArrow(combo);
  Settle();
  ASSERT_TRUE(ht::WidgetComboDropped(combo));
  g_notes.clear();
  struct Step {
    int key, cur;
  } steps[] = {{VK_DOWN, 1}, {VK_END, 5}, {VK_UP, 4}, {VK_HOME, 0}, {'D', 3}, {VK_HOME, 0}};
  for (const Step& s : steps) {
    ASSERT_TRUE(ht::PressInComboList(combo, s.key));
    Settle();
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), s.cur);
    EXPECT_EQ(ht::ComboListHighlight(combo), s.cur);
  }
  EXPECT_EQ(NotesOf(kDropList), std::vector<int>(6, CBN_SELCHANGE));
  // Enter there takes the model's selection and closes.
  g_notes.clear();
  ASSERT_TRUE(ht::PressInComboList(combo, VK_DOWN));
  ASSERT_TRUE(ht::PressInComboList(combo, VK_RETURN));
  Settle();
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(NotesOf(kDropList), (std::vector<int>{CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
  EXPECT_FALSE(ht::WidgetComboDropped(combo));
}

TEST_F(HostLists, ComboBoxesShowNothingWhileRedrawIsOff) {
  HWND combo = Item(kDropList);
  Fill(combo, true, {"A"});
  ht::ProcessEvents();
  SendMessage(combo, WM_SETREDRAW, FALSE, 0);
  Fill(combo, true, {"B", "C"});
  SendMessage(combo, CB_SETCURSEL, 2, 0);
  ht::ProcessEvents();
  EXPECT_EQ(ht::WidgetComboItems(combo), (std::vector<std::string>{"A"}));
  SendMessage(combo, WM_SETREDRAW, TRUE, 0);
  ht::ProcessEvents();
  EXPECT_EQ(ht::WidgetComboItems(combo), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(ht::WidgetComboRow(combo), 2);
}

}  // namespace
