// The host on the offscreen platform: scroll-bar controls as Qt scroll
// bars that follow the model and tell their owner what a person did, Qt
// input taken in while a program polls the queue, typing of characters no
// US key gives, and the colour dialog's swatches on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/commdlg/color_dialog.h"
#include "platform/host/host.h"
#include "platform/host/host_testing.h"
#include "platform/host/host_testing_bars.h"
#include "platform/user/input_feed.h"
#include "tests/harness/harness.h"
#include "tests/platform/host_test_support.h"

using namespace win;
namespace ht = win::host::testing;

namespace {

// What the owner was told: code, position, control.
struct Scroll {
  WPARAM code;
  int pos;
  HWND control;
  bool operator==(const Scroll&) const = default;
};
void PrintTo(const Scroll& s, std::ostream* os) { *os << "{" << s.code << ", " << s.pos << ", " << s.control << "}"; }
std::vector<Scroll> g_scrolls;
bool g_follow = true;  // the owner moves the thumb as it is told

LRESULT OwnerProc(HWND hwnd, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_VSCROLL) {
    HWND bar = HIWORD(static_cast<DWORD>(lp));
    int pos = static_cast<int16_t>(LOWORD(static_cast<DWORD>(lp)));
    g_scrolls.push_back({wp, pos, bar});
    if (!g_follow) return 0;
    int now = GetScrollPos(bar, SB_CTL);
    switch (wp) {
      case SB_LINEUP: SetScrollPos(bar, SB_CTL, now - 1, TRUE); break;
      case SB_LINEDOWN: SetScrollPos(bar, SB_CTL, now + 1, TRUE); break;
      case SB_PAGEUP: SetScrollPos(bar, SB_CTL, now - 3, TRUE); break;
      case SB_PAGEDOWN: SetScrollPos(bar, SB_CTL, now + 3, TRUE); break;
      case SB_THUMBPOSITION: SetScrollPos(bar, SB_CTL, pos, TRUE); break;
      default: break;
    }
    return 0;
  }
  return DefWindowProc(hwnd, m, wp, lp);
}

class HostBars : public testing::Test {
 protected:
  void SetUp() override {
    if (!host::StartHost()) GTEST_SKIP() << "a Qt application without widgets came first";
    g_scrolls.clear();
    g_follow = true;
    WNDCLASS wc{};
    wc.lpfnWndProc = OwnerProc;
    wc.hbrBackground = COLOR_WINDOW + 1;
    wc.lpszClassName = "BarsOwner";
    RegisterClass(&wc);
    owner_ = CreateWindow("BarsOwner", "Bars", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 300, 0, 0, 0, nullptr);
    harness::PumpUntilIdle();
    ht::ProcessEvents();
  }
  void TearDown() override { host::StopHost(); }

  HWND MakeBar() {
    HWND bar = CreateWindow("SCROLLBAR", nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP | SBS_VERT, 20, 20, 16, 220,
                            owner_, 0, 0, nullptr);
    SetScrollRange(bar, SB_CTL, 0, 10, TRUE);
    SetScrollPos(bar, SB_CTL, 3, TRUE);
    harness::PumpUntilIdle();
    ht::ProcessEvents();
    return bar;
  }

  harness::Session session_;
  HWND owner_ = 0;
};

TEST_F(HostBars, ScrollBarShowsTheModelAndTellsItsOwnerWhatAPersonDid) {
  HWND bar = MakeBar();
  ASSERT_EQ(ht::WidgetKind(bar), "scrollbar");
  int lo = -1, hi = -1;
  ht::WidgetScrollRange(bar, &lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 10);
  EXPECT_EQ(ht::WidgetScrollPosition(bar), 3);
  SetScrollPos(bar, SB_CTL, 5, TRUE);  // the program moves it
  EXPECT_EQ(ht::WidgetScrollPosition(bar), 5);
  EXPECT_TRUE(g_scrolls.empty());      // and is told nothing of it

  // Each click: the code with the control in the high word, then
  // SB_ENDSCROLL; the thumb where the owner puts it, or stays.
  struct Case {
    WPARAM code;
    bool follow;
    int shownAfter;
  };
  const Case clicks[] = {
      {SB_LINEDOWN, true, 6}, {SB_LINEUP, true, 5}, {SB_PAGEDOWN, true, 8},
      {SB_PAGEUP, true, 5},   {SB_LINEDOWN, false, 5}, {SB_PAGEUP, false, 5},
  };
  for (const Case& c : clicks) {
    g_follow = c.follow;
    g_scrolls.clear();
    int before = GetScrollPos(bar, SB_CTL);
    ht::ClickScrollBarWidget(bar, static_cast<int>(c.code));
    int pos = GetScrollPos(bar, SB_CTL);
    EXPECT_EQ(g_scrolls, (std::vector<Scroll>{{c.code, before, bar}, {SB_ENDSCROLL, pos, bar}}))
        << "code " << c.code;
    EXPECT_EQ(pos, c.shownAfter) << "code " << c.code;
    EXPECT_EQ(ht::WidgetScrollPosition(bar), c.shownAfter) << "code " << c.code;
  }

  // A drag: SB_THUMBTRACK with the positions on the way, SB_THUMBPOSITION
  // with the last, SB_ENDSCROLL.
  for (bool follow : {true, false}) {
    g_follow = follow;
    g_scrolls.clear();
    ht::DragScrollBarWidget(bar, follow ? 9 : 2);
    ASSERT_GE(g_scrolls.size(), 3u);
    std::vector<Scroll> tail(g_scrolls.end() - 3, g_scrolls.end());
    int to = follow ? 9 : 2;
    EXPECT_EQ(tail, (std::vector<Scroll>{{SB_THUMBTRACK, to, bar}, {SB_THUMBPOSITION, to, bar},
                                         {SB_ENDSCROLL, GetScrollPos(bar, SB_CTL), bar}}));
    for (size_t i = 0; i + 2 < g_scrolls.size(); ++i) EXPECT_EQ(g_scrolls[i].code, SB_THUMBTRACK);
    EXPECT_EQ(ht::WidgetScrollPosition(bar), follow ? 9 : 5);
    SetScrollPos(bar, SB_CTL, 5, TRUE);
  }

  // Keys, when it has the focus: the code on the key down, SB_ENDSCROLL on
  // the key up.
  SetFocus(bar);
  g_follow = true;
  g_scrolls.clear();
  ht::PressKeyOnWidget(bar, VK_DOWN);
  harness::PumpUntilIdle();
  EXPECT_EQ(g_scrolls, (std::vector<Scroll>{{SB_LINEDOWN, 5, bar}, {SB_ENDSCROLL, 6, bar}}));

  // Arrows turned off: that arrow says nothing; both off, the bar is off.
  EnableScrollBar(bar, SB_CTL, 0x0001);  // the up arrow
  g_scrolls.clear();
  ht::ClickScrollBarWidget(bar, static_cast<int>(SB_LINEUP));
  EXPECT_TRUE(g_scrolls.empty());
  ht::ClickScrollBarWidget(bar, static_cast<int>(SB_LINEDOWN));
  EXPECT_EQ(g_scrolls.size(), 2u);
  EXPECT_TRUE(ht::WidgetEnabled(bar));
  EnableScrollBar(bar, SB_CTL, 0x0003);
  EXPECT_FALSE(ht::WidgetEnabled(bar));
  EnableScrollBar(bar, SB_CTL, 0);
  EXPECT_TRUE(ht::WidgetEnabled(bar));
  EnableWindow(bar, FALSE);
  EXPECT_FALSE(ht::WidgetEnabled(bar));
}

// A vertical bar control, 16 by 200 (arrows of 16, a thumb of 16 over a
// track of 152), in an owner that records what it is told.
HWND MakeHeadlessBar() {
  WNDCLASS wc{};
  wc.lpfnWndProc = OwnerProc;
  wc.lpszClassName = "BarsOwner";
  RegisterClass(&wc);
  HWND owner = CreateWindow("BarsOwner", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 300, 0, 0, 0, nullptr);
  return CreateWindow("SCROLLBAR", nullptr, WS_CHILD | WS_VISIBLE | SBS_VERT, 0, 0, 16, 200, owner, 0, 0, nullptr);
}

// Without a screen the model's own bar does the same from the mouse.
TEST(ScrollBarControl, HeadlessClicksAndThumbDragsTellTheOwner) {
  harness::Session session;
  g_scrolls.clear();
  g_follow = true;
  HWND bar = MakeHeadlessBar();
  SetScrollRange(bar, SB_CTL, 0, 10, FALSE);
  SetScrollPos(bar, SB_CTL, 3, TRUE);  // the thumb from 61 to 77
  harness::Click(bar, 8, 195);
  EXPECT_EQ(g_scrolls, (std::vector<Scroll>{{SB_LINEDOWN, 3, bar}, {SB_ENDSCROLL, 4, bar}}));
  SetScrollPos(bar, SB_CTL, 3, TRUE);
  g_scrolls.clear();
  harness::Drag(bar, 8, 69, 8, 145);  // to where position 8's thumb is
  ASSERT_GE(g_scrolls.size(), 3u);
  std::vector<Scroll> tail(g_scrolls.end() - 3, g_scrolls.end());
  EXPECT_EQ(tail, (std::vector<Scroll>{{SB_THUMBTRACK, 8, bar}, {SB_THUMBPOSITION, 8, bar}, {SB_ENDSCROLL, 8, bar}}));
  for (size_t i = 0; i + 2 < g_scrolls.size(); ++i) EXPECT_EQ(g_scrolls[i].code, SB_THUMBTRACK);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 8);
  // Both arrows off: the bar says nothing.
  EnableScrollBar(bar, SB_CTL, 0x0003);
  g_scrolls.clear();
  harness::Click(bar, 8, 195);
  harness::Drag(bar, 8, 145, 8, 69);
  EXPECT_TRUE(g_scrolls.empty());
}

// An arrow or the trough held down repeats on the clock: after 400 ms, then
// every 50 ms, while the mouse stays on the part; SB_ENDSCROLL on release.
// A bar whose range is empty still sends its arrows' codes.
TEST(ScrollBarControl, HeldArrowsAndTroughRepeatOnTheClock) {
  harness::Session session;
  g_follow = true;
  HWND bar = MakeHeadlessBar();
  struct Case {
    int minPos, maxPos;
    int y;          // where the button is held
    int leaveAt;    // ms into the hold the mouse moves off the bar (-1: never)
    DWORD heldMs;
    WPARAM code;
    size_t times;   // how often the owner is told the code
  };
  const Case cases[] = {
      {0, 100, 195, -1, 0, SB_LINEDOWN, 1},
      {0, 100, 195, -1, 390, SB_LINEDOWN, 1},
      {0, 100, 195, -1, 400, SB_LINEDOWN, 2},
      {0, 100, 195, -1, 440, SB_LINEDOWN, 2},
      {0, 100, 195, -1, 450, SB_LINEDOWN, 3},
      {0, 100, 195, -1, 600, SB_LINEDOWN, 6},
      {0, 100, 5, -1, 500, SB_LINEUP, 4},
      {0, 100, 195, 420, 600, SB_LINEDOWN, 2},  // off the arrow: no more
      {5, 5, 195, -1, 450, SB_LINEDOWN, 3},     // an empty range
      // The trough pages until the thumb (3, then 6, 9 by the owner's
      // pages of 3 in 0..10) comes under the mouse at 150.
      {0, 10, 150, -1, 1000, SB_PAGEDOWN, 2},
  };
  for (const Case& c : cases) {
    SetScrollRange(bar, SB_CTL, c.minPos, c.maxPos, FALSE);
    SetScrollPos(bar, SB_CTL, c.minPos == c.maxPos ? c.minPos : 3, TRUE);
    g_scrolls.clear();
    harness::MouseDown(bar, 8, c.y);
    if (c.leaveAt >= 0) {
      harness::StepClock(static_cast<DWORD>(c.leaveAt));
      harness::MouseMove(bar, 60, c.y);
      harness::StepClock(c.heldMs - static_cast<DWORD>(c.leaveAt));
    } else {
      harness::StepClock(c.heldMs);
    }
    harness::MouseUp(bar, 8, c.y);
    harness::StepClock(500);  // nothing after the release
    ASSERT_FALSE(g_scrolls.empty());
    size_t times = 0;
    for (size_t i = 0; i + 1 < g_scrolls.size(); ++i) times += g_scrolls[i].code == c.code;
    EXPECT_EQ(times, g_scrolls.size() - 1) << c.heldMs << " ms at " << c.y;
    EXPECT_EQ(times, c.times) << c.heldMs << " ms at " << c.y;
    EXPECT_EQ(g_scrolls.back().code, static_cast<WPARAM>(SB_ENDSCROLL)) << c.heldMs << " ms at " << c.y;
  }
}

// A tracking loop that polls PeekMessage, as a program does while a person
// drags.
std::vector<UINT> PollMouse(HWND hwnd, size_t wanted) {
  std::vector<UINT> seen;
  MSG msg;
  for (int tries = 0; tries < 200 && seen.size() < wanted; ++tries)
    if (PeekMessage(&msg, hwnd, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) seen.push_back(msg.message);
  return seen;
}

TEST_F(HostBars, AnEmptyRangeBarOnTheScreenTakesArrowClicks) {
  HWND bar = MakeBar();
  SetScrollRange(bar, SB_CTL, 4, 4, TRUE);
  g_scrolls.clear();
  ht::ClickScrollBarWidget(bar, SB_LINEDOWN);
  ht::ClickScrollBarWidget(bar, SB_LINEUP);
  EXPECT_EQ(g_scrolls, (std::vector<Scroll>{{SB_LINEDOWN, 4, bar}, {SB_ENDSCROLL, 4, bar}, {SB_LINEUP, 4, bar},
                                            {SB_ENDSCROLL, 4, bar}}));
}

TEST_F(HostBars, APollingLoopGetsQtInputAndScriptedInputTogether) {
  // A press Qt holds until it runs, and a test's scripted move besides.
  ht::PostClickToWidget(owner_, 40, 40);
  POINT p{60, 60};
  ClientToScreen(owner_, &p);
  harness::QueueInput([p] { FeedMouse(WM_MOUSEMOVE, p); });
  std::vector<UINT> seen = PollMouse(owner_, 3);
  EXPECT_EQ(seen, (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}));

  // Without the host the script alone feeds the loop.
  host::StopHost();
  harness::QueueInput([p] { FeedMouse(WM_LBUTTONDOWN, p); });
  harness::QueueInput([p] { FeedMouse(WM_LBUTTONUP, p); });
  EXPECT_EQ(PollMouse(owner_, 2), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

TEST_F(HostBars, CharactersOfOtherLayoutsKeepTheirPlaceInFastTyping) {
  HWND edit = CreateWindow("EDIT", nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 24, owner_, 0, 0, nullptr);
  harness::PumpUntilIdle();
  SetFocus(edit);
  struct Case {
    const char* typed;  // UTF-8, all typed before the program reads any
    const char* got;    // Windows-1252
  };
  const Case cases[] = {
      {"a\xC3\xA9" "b", "a\xE9" "b"},
      {"\xC3\xA9\xC3\xA8" "A", "\xE9\xE8" "A"},
      {"1\xE2\x82\xAC" "2", "1\x80" "2"},  // the euro sign has a 1252 byte
      {"x\xCE\xA9y", "xy"},                // a Greek letter has none: dropped
  };
  for (const Case& c : cases) {
    SetWindowText(edit, "");
    ht::TypeIntoWidget(edit, c.typed);
    harness::PumpUntilIdle();
    EXPECT_EQ(harness::Text(edit), c.got) << c.typed;
  }
  // No window has the focus: the character goes nowhere.
  SetFocus(0);
  FeedCharacter(0xE9);
  harness::PumpUntilIdle();
  EXPECT_EQ(harness::Text(edit), "xy");
}

TEST_F(HostBars, ColourSwatchesShowOnTheScreenAndTakeAClick) {
  COLORREF custom[16] = {};
  CHOOSECOLOR cc{};
  cc.lStructSize = sizeof cc;
  cc.hwndOwner = owner_;
  cc.lpCustColors = custom;
  bool answered = false;
  AnswerDialogByCaption("Color", [&](HWND dlg) {
    answered = true;
    HWND list = GetDlgItem(dlg, IDC_COLOR_BASIC);
    RECT r = harness::ClientRect(list);
    // Basic colour 10: row 1, column 2 of eight.
    POINT at{static_cast<int16_t>(r.right * 2 / 8 + r.right / 16), static_cast<int16_t>(r.bottom / 6 + r.bottom / 12)};
    ClientToScreen(list, &at);
    HWND swatch = WindowFromPoint(at);
    ScreenToClient(swatch, &at);
    ht::ProcessEvents();
    EXPECT_EQ(ht::WidgetKind(swatch), "surface");
    EXPECT_FALSE(ht::WidgetVisible(list));
    COLORREF want = BasicColor(10);
    EXPECT_EQ(ht::ScreenPixel(swatch, at.x, at.y),
              (uint32_t{GetRValue(want)} << 16) | (uint32_t{GetGValue(want)} << 8) | GetBValue(want));
    ht::ClickWidget(swatch, at.x, at.y);
    harness::PumpUntilIdle();
    EXPECT_EQ(harness::ListSelection(list), 10);
    harness::Press(dlg, IDOK);
  }, 1);
  ASSERT_TRUE(ChooseColor(&cc));
  EXPECT_TRUE(answered);
  EXPECT_EQ(cc.rgbResult, BasicColor(10));
}

}  // namespace
