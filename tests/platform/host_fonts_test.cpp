// The host on the offscreen platform: control widgets show their text in
// the font the model gives them, drawn as the drawing layer draws it; text
// an input method composes and symbols of other keyboard layouts reach the
// model as the characters the person typed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/host/host.h"
#include "platform/host/host_testing.h"
#include "platform/host/host_testing_bars.h"
#include "platform/kernel/codepage.h"
#include "tests/harness/harness.h"
#include "tests/platform/font_metrics.h"
#include "tests/platform/host_test_support.h"

using namespace win;
namespace ht = win::host::testing;

namespace {

const char kDialog[] = R"(DIALOG 500 10, 10, 200, 120
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_VISIBLE
CAPTION "Fonts"
FONT 8, "Helv"
BEGIN
  LTEXT "&Name:", 9, 5, 7, 30, 10
  EDITTEXT 10, 40, 5, 100, 12, ES_AUTOHSCROLL | WS_TABSTOP
  LISTBOX 11, 5, 20, 80, 40, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP
  COMBOBOX 12, 90, 20, 80, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
  AUTOCHECKBOX "&Grid", 13, 90, 36, 60, 10, WS_TABSTOP
  GROUPBOX "Size", 14, 88, 50, 70, 28
  COMBOBOX 15, 90, 82, 80, 60, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP
  DEFPUSHBUTTON "OK", 1, 5, 100, 40, 14, WS_TABSTOP
END
)";

std::vector<std::pair<int, int>> g_notes;  // control id, notification
BOOL DialogProc(HWND, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_COMMAND) g_notes.push_back({static_cast<int>(wp), HIWORD(static_cast<DWORD>(lp))});
  return FALSE;
}

// What the program's edit read: key downs and ups by virtual key.
std::vector<std::pair<UINT, WPARAM>> g_keys;
WNDPROC g_editProc = nullptr;
LRESULT WatchedEdit(HWND hwnd, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_KEYDOWN || m == WM_KEYUP) g_keys.push_back({m, wp});
  return CallWindowProc(g_editProc, hwnd, m, wp, lp);
}

using font_metrics::MetricsOf;

class HostFonts : public testing::Test {
 protected:
  void SetUp() override {
    if (!host::StartHost()) GTEST_SKIP() << "a Qt application without widgets came first";
    g_notes.clear();
    g_keys.clear();
    dlg_ = host_tests::ShowDialog500("FONTTEST", kDialog, sizeof kDialog - 1, DialogProc, &instance_);
    ASSERT_TRUE(dlg_);
    harness::PumpUntilIdle();
    ht::ProcessEvents();
  }
  void TearDown() override {
    if (dlg_ && IsWindow(dlg_)) DestroyWindow(dlg_);
    host::StopHost();
  }

  harness::Session session_;
  HINSTANCE instance_ = 0;
  HWND dlg_ = 0;
};

TEST_F(HostFonts, ControlsShowTheModelsFontAtItsCellHeight) {
  HFONT dialogFont = static_cast<HFONT>(SendMessage(dlg_, WM_GETFONT, 0, 0));
  ASSERT_TRUE(dialogFont);
  TEXTMETRIC tm = MetricsOf(dialogFont);
  for (int id : {9, 10, 11, 12, 13, 14, 1}) {
    HWND c = GetDlgItem(dlg_, id);
    ht::WidgetFontInfo f = ht::WidgetFont(c);
    EXPECT_EQ(f.family, "Liberation Sans") << ht::WidgetKind(c);
    EXPECT_EQ(f.cellHeight, tm.tmHeight) << ht::WidgetKind(c);
    EXPECT_EQ(f.bold, tm.tmWeight >= FW_SEMIBOLD) << ht::WidgetKind(c);
    EXPECT_FALSE(f.italic);
  }
  // The combo box's list drops in the same font; the edit's line fits the
  // height the template gave it.
  EXPECT_EQ(ht::WidgetFont(GetDlgItem(dlg_, 12)).popupCellHeight, tm.tmHeight);
  EXPECT_EQ(ht::WidgetFont(GetDlgItem(GetDlgItem(dlg_, 15), 1001)).cellHeight, tm.tmHeight);
  EXPECT_TRUE(ht::WidgetFont(GetDlgItem(dlg_, 10)).lineFits);

  // The program gives controls another font: the widgets follow, each
  // attribute of it, whether it redraws at once or not.
  HFONT serif = CreateFont(-20, 0, 0, 0, FW_NORMAL, 1, 1, 0, ANSI_CHARSET, 0, 0, 0, FF_ROMAN, "Times New Roman");
  TEXTMETRIC big = MetricsOf(serif);
  ASSERT_GT(big.tmHeight, tm.tmHeight);
  for (int id : {9, 10, 11, 12, 13, 1}) {
    HWND c = GetDlgItem(dlg_, id);
    SendMessage(c, WM_SETFONT, serif, id % 2);
    ht::WidgetFontInfo f = ht::WidgetFont(c);
    EXPECT_EQ(f.family, "Liberation Serif") << ht::WidgetKind(c);
    EXPECT_EQ(f.cellHeight, big.tmHeight) << ht::WidgetKind(c);
    EXPECT_FALSE(f.bold);
    EXPECT_TRUE(f.italic);
    EXPECT_TRUE(f.underline);
    EXPECT_FALSE(f.strikeOut);
  }

  // A control no one gave a font shows the system font.
  HWND bare = CreateWindow("EDIT", nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, 5, 80, 100, 24, dlg_, 0, 0, nullptr);
  harness::PumpUntilIdle();
  ht::WidgetFontInfo f = ht::WidgetFont(bare);
  EXPECT_EQ(f.cellHeight, MetricsOf(0).tmHeight);
  EXPECT_TRUE(f.bold);
  DestroyWindow(bare);
  for (int id : {9, 10, 11, 12, 13, 1}) SendMessage(GetDlgItem(dlg_, id), WM_SETFONT, dialogFont, FALSE);
  DeleteObject(serif);
}

TEST_F(HostFonts, ComposedTextIsTypedIntoTheModel) {
  struct Target {
    HWND edit;
    int id;  // who tells the dialog of the change, and how
    int code;
  };
  const Target targets[] = {{GetDlgItem(dlg_, 10), 10, EN_CHANGE},
                            {GetDlgItem(GetDlgItem(dlg_, 15), 1001), 15, CBN_EDITCHANGE}};
  struct Case {
    const char* preedit;  // UTF-8, shown while composing
    const char* commit;   // UTF-8
    const char* got;      // Windows-1252
  };
  const Case cases[] = {
      {"e", "\xC3\xA9", "\xE9"},
      {"", "ab", "ab"},
      {"\xCE\xA9", "x\xCE\xA9y", "xy"},  // no 1252 form: dropped
  };
  for (const Target& t : targets) {
    ASSERT_TRUE(t.edit);
    SetFocus(t.edit);
    for (const Case& c : cases) {
      SetWindowText(t.edit, "");
      harness::PumpUntilIdle();
      g_notes.clear();
      ht::ComposeIntoWidget(t.edit, c.preedit, c.commit);
      // Nothing went into the widget behind the model's back.
      EXPECT_EQ(ht::WidgetText(t.edit), "") << c.commit;
      harness::PumpUntilIdle();
      ht::ProcessEvents();
      EXPECT_EQ(harness::Text(t.edit), c.got) << c.commit;
      EXPECT_EQ(ht::WidgetText(t.edit), AnsiToUtf8(c.got)) << c.commit;
      EXPECT_NE(std::find(g_notes.begin(), g_notes.end(), std::pair<int, int>{t.id, t.code}), g_notes.end())
          << t.id << " " << c.commit;
    }
  }
}

TEST_F(HostFonts, SymbolsOfOtherLayoutsArriveAsTheCharactersTyped) {
  HWND edit = GetDlgItem(dlg_, 10);
  g_editProc = SubclassWindow(edit, WatchedEdit);
  SetFocus(edit);
  harness::PumpUntilIdle();
  struct Case {
    char usKey;  // the US key Qt reports
    bool shift;
    const char* text;  // what the layout typed, UTF-8
    const char* got;   // Windows-1252
    bool asKey;        // the program reads the key itself
  };
  const Case cases[] = {
      {'/', true, "/", "/", false},       // Shift+7 on a German layout
      {'7', true, "/", "/", false},
      {'q', false, "@", "@", false},
      {'/', true, "?", "?", true},        // the US layout: the key makes it
      {'/', false, "/", "/", true},
      {'a', true, "A", "A", true},
      {'2', true, "\xC2\xB2", "\xB2", false},  // a superscript two
  };
  for (const Case& c : cases) {
    SetWindowText(edit, "");
    harness::PumpUntilIdle();
    g_keys.clear();
    ht::PressLayoutKey(edit, c.usKey, c.shift, c.text);
    harness::PumpUntilIdle();
    EXPECT_EQ(harness::Text(edit), c.got) << c.text;
    // Only Shift's own down and up, or the key's pair as well; never a
    // release of a key the program was not told went down.
    std::vector<std::pair<UINT, WPARAM>> keys;
    for (auto& k : g_keys)
      if (k.second != VK_SHIFT) keys.push_back(k);
    EXPECT_EQ(keys.size(), c.asKey ? 2u : 0u) << c.text;
  }
  SubclassWindow(edit, g_editProc);
}

}  // namespace
