// The bars' picture buttons driven as a person would: their state machines
// as one table, the notices they send, the messages they refuse, and their
// four looks against a picture kept by hand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/user/lparam_pointers.h"
#include "platform/user/user.h"
#include "resources/program_resources.h"
#include "shell/bar_buttons.h"
#include "tests/harness/harness.h"

namespace {

using namespace shell;

// The tests drive real buttons in a parent window and judge them by what they send, the state they
// report and how they look. Mouse and key input goes in through the harness; the button answers
// with WM_COMMAND, and ParentProc sorts it into one of two lists, notices for the button's id 777
// and menu commands for any other id. Both lists outlive a single test, so they must be cleared
// before a step whose messages are compared. State and Bitmap make the two common kinds of button
// from the pictures the fixture loads.
std::vector<int>& Notices() {
  static std::vector<int> n;
  return n;
}

// SetUp clears only the notices, so a test that reads this list clears it first.
std::vector<int>& MenuCommands() {
  static std::vector<int> c;
  return c;
}

win::LRESULT ParentProc(win::HWND hwnd, win::UINT m, win::WPARAM wp, win::LPARAM lp) {
  if (m == win::WM_COMMAND) {
    // The notice code is in the high word of lp, as 16-bit Windows packs WM_COMMAND. A menu item's
    // id must therefore differ from 777.
    if (wp == 777)
      Notices().push_back(win::HIWORD(static_cast<win::DWORD>(lp)));
    else
      MenuCommands().push_back(wp);
    return 0;
  }
  return win::DefWindowProc(hwnd, m, wp, lp);
}

class BarButtonTest : public testing::Test {
 protected:
  void SetUp() override {
    instance_ = resources::InstallProgramResources();
    ASSERT_EQ(RegisterBarButtonClasses(instance_), 1);
    win::WNDCLASS wc{};
    wc.lpfnWndProc = ParentProc;
    wc.hInstance = instance_;
    wc.lpszClassName = "ButtonParent";
    win::RegisterClass(&wc);
    parent_ = win::CreateWindow("ButtonParent", "", win::WS_OVERLAPPEDWINDOW | win::WS_VISIBLE, 0,
                                0, 300, 200, 0, 0, instance_, nullptr);
    ASSERT_NE(parent_, 0);
    // The order matters: the array is handed over whole and picture n belongs to state n. With
    // four entries, State can be asked for at most four states.
    for (const char* name : {"TextBold0", "TextBold1", "TextBold2", "TextJust3"})
      pictures_.push_back(win::LoadBitmap(instance_, name));
    Notices().clear();
  }
  void TearDown() override {
    // The parent goes first and takes its child buttons with it, so no button is left to draw with
    // a deleted bitmap or brush.
    win::DestroyWindow(parent_);
    for (win::HBITMAP b : pictures_) win::DeleteObject(b);
    DeleteBarButtonBrushes();
  }
  win::HWND State(uint16_t style, uint16_t states) {
    win::HWND b = CreateStateButton(parent_, style, 10, 10, 26, 23, 777, states, pictures_.data());
    win::ShowWindow(b, win::SW_SHOWNA);
    return b;
  }
  win::HWND Bitmap(uint16_t style) {
    win::HWND b = CreateBitmapButton(parent_, style, 10, 10, 26, 23, 777, pictures_[0]);
    win::ShowWindow(b, win::SW_SHOWNA);
    return b;
  }

  win::HINSTANCE instance_ = 0;
  win::HWND parent_ = 0;
  std::vector<win::HBITMAP> pictures_;
  harness::Session session_;
};

// Narrowing to 16 bits with a sign makes the mixed state compare as -1, even if it comes back as
// 0xFFFF.
int16_t StateOf(win::HWND b) {
  return static_cast<int16_t>(win::SendMessage(b, kButtonGetState, 0, 0));
}

// Steps: 'c' click, a number n sets state n (1027), 'm'/'u' sets/clears
// the mixed flag; after each step the state read back.
struct Row {
  const char* what;
  bool stateButton;
  uint16_t style;
  // Used only for state buttons; Bitmap takes the style alone.
  uint16_t states;
  std::vector<int> steps;      // >= 0 or -1: set state; 100 click; 200 mix on; 201 mix off
  std::vector<int> expected;   // the state (or checked) after each step
};
// These lie outside the state numbers the rows try (-2 to 7), so one list of ints can hold both
// states and actions.
constexpr int kClick = 100, kMixOn = 200, kMixOff = 201;

TEST_F(BarButtonTest, StateMachines) {
  // Without style bits a click steps to the next state and wraps: with three states 0 goes to 1,
  // 2, 0. With the mixed and check-look bits the same three states only alternate 1, 0, 1, and a
  // click on -1 gives 1. While the mixed flag is on, setting 1 or -1 changes nothing; once it is
  // off, 1 is accepted. A refused value leaves the old state, so after 1 the tries 3, 7, -2 and -1
  // all read back 1.
  const Row rows[] = {
      {"plain push button", false, 0, 0, {kClick, kClick}, {0, 0}},
      {"toggle flips", false, kButtonToggle, 0, {kClick, kClick, 1, 0}, {1, 0, 1, 0}},
      {"stays down", false, kButtonToggle | kButtonStaysChecked, 0, {kClick, kClick}, {1, 1}},
      {"set checked only for toggles", false, 0, 0, {1}, {0}},
      {"three states step round", true, 0, 3, {kClick, kClick, kClick}, {1, 2, 0}},
      {"0x0012 cycles and leaves mixed for 1", true, kButtonMixed | kButtonCheckLook, 3,
       {kClick, kClick, kClick, -1, kClick}, {1, 0, 1, -1, 1}},
      {"mixed without check look leaves for 0", true, kButtonMixed, 3, {-1, kClick}, {-1, 0}},
      {"0x0028 switches on only", true, kButtonOnOnly, 2, {kClick, kClick, kClick}, {1, 1, 1}},
      {"mixed flag holds the state", true, kButtonMixed, 3,
       {kMixOn, 1, -1, kMixOff, 1}, {0, 0, 0, 0, 1}},
      {"states out of range are refused", true, 0, 3, {1, 3, 7, -2, -1}, {1, 1, 1, 1, 1}},
      {"one state has no mixed state", true, kButtonMixed, 1, {kClick, -1, kClick}, {0, 0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // A new button for each row starts in state 0, so no row depends on the one before.
    win::HWND b = row.stateButton ? State(row.style, row.states) : Bitmap(row.style);
    ASSERT_EQ(row.steps.size(), row.expected.size());
    for (size_t i = 0; i < row.steps.size(); ++i) {
      const int step = row.steps[i];
      if (step == kClick) {
        Notices().clear();
        harness::Click(b, 5, 5);
        harness::PumpUntilIdle();
        // 2 is sent on the press, 0 for the click and 3 on the release, in that order. The
        // dragging test shows the click dropping out from between the other two.
        EXPECT_EQ(Notices(), (std::vector<int>{2, 0, 3}));
      } else if (step == kMixOn || step == kMixOff) {
        win::SendMessage(b, kButtonSetMixed, step == kMixOn ? 1 : 0, 0);
      } else {
        win::SendMessage(b, kButtonSetState, static_cast<win::WPARAM>(step), 0);
      }
      EXPECT_EQ(StateOf(b), row.expected[i]) << "after step " << i;
    }
    // All rows put their button at the same place, so one left alive would overlap the next.
    win::DestroyWindow(b);
  }
}

TEST_F(BarButtonTest, PictureCountsOutsideOneToFourAreRefused) {
  win::HWND b = State(0, 2);
  for (win::WPARAM count : {0, 5}) {
    // The button has two pictures. After a refused count the first is still there, and asking for
    // index 2, past the last, gives 0.
    win::SendMessage(b, kButtonSetPicture, count, win::PtrToLParam(pictures_.data()));
    EXPECT_EQ(win::SendMessage(b, kButtonGetPicture, 1, 0), pictures_[1]);
    EXPECT_EQ(win::SendMessage(b, kButtonGetPicture, 2, 0), 0);
  }
  // The check look follows odd states of a state button with 0x0002.
  win::HWND look = State(kButtonCheckLook, 2);
  win::SendMessage(look, kButtonSetState, 1, 0);
  EXPECT_EQ(StateOf(look), 1);
}

TEST_F(BarButtonTest, DraggingOffAndDisabledButtonsSendNoClick) {
  win::HWND b = Bitmap(kButtonToggle);
  // The release at 200, 150 is well outside the 26 x 23 button: press and release are reported
  // without a click, and the toggle keeps state 0.
  harness::Drag(b, 5, 5, 200, 150);
  harness::PumpUntilIdle();
  EXPECT_EQ(Notices(), (std::vector<int>{2, 3}));
  EXPECT_EQ(StateOf(b), 0);

  // Back over the button before the release: a click after all.
  Notices().clear();
  // Only the place of the release decides, so leaving the button and coming back still counts as a
  // click.
  harness::MouseDown(b, 5, 5);
  harness::MouseMove(b, 200, 150);
  harness::MouseMove(b, 6, 6);
  harness::MouseUp(b, 6, 6);
  harness::PumpUntilIdle();
  EXPECT_EQ(Notices(), (std::vector<int>{2, 0, 3}));

  Notices().clear();
  win::EnableWindow(b, 0);
  harness::Click(b, 5, 5);
  harness::PumpUntilIdle();
  EXPECT_TRUE(Notices().empty());

  // The right button shows help but never clicks.
  win::EnableWindow(b, 1);
  // The notices need no clearing here, because the disabled button has just been shown to send
  // none.
  harness::Click(b, 5, 5, harness::Button::Right);
  harness::PumpUntilIdle();
  EXPECT_EQ(Notices(), (std::vector<int>{2, 3}));
  // Space clicks from the keyboard.
  Notices().clear();
  // Keys go to the window with the focus. The keyboard gives the click notice alone, without the 2
  // and 3 of the mouse.
  win::SetFocus(b);
  harness::PressKey(win::VK_SPACE);
  EXPECT_EQ(Notices(), (std::vector<int>{0}));
}

TEST_F(BarButtonTest, AMenuButtonDropsItsMenuToTheFrame) {
  win::HMENU menu = win::LoadMenu(instance_, win::MAKEINTRESOURCE(10001));
  ASSERT_NE(menu, 0);
  win::HWND b = CreateMenuButton(parent_, 0, 10, 10, 49, 26, 777, menu, pictures_[0]);
  win::ShowWindow(b, win::SW_SHOWNA);
  EXPECT_EQ(harness::MenuItems(win::GetSubMenu(menu, 0)),
            (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "More..."}));
  MenuCommands().clear();
  // The answer must be in place before the click, because the menu opens while the press is being
  // handled. It is set back to 0 afterwards so that 11103 isn't chosen in a later popup.
  harness::AnswerPopupMenus(11103);
  harness::Click(b, 5, 5);
  harness::PumpUntilIdle();
  harness::AnswerPopupMenus(0);
  // Held while the menu is open, never clicked; the item is a command.
  EXPECT_EQ(Notices(), (std::vector<int>{2, 3}));
  // The chosen item reaches the parent with its own id in wp, so ParentProc files it here and not
  // among the notices.
  EXPECT_EQ(MenuCommands(), (std::vector<int>{11103}));
  win::DestroyWindow(b);
  win::DestroyMenu(menu);
}

TEST(ButtonPictureLayout, CentresWithinTheMarginAndCrops) {
  // Centred; a large picture is cropped by what would stick out.
  ButtonPicturePlacement p = LayoutButtonPicture(26, 23, 19, 16, true);
  // The spare width is 26 - 19 = 7; halving rounds down, so 3 pixels are left of the picture and 4
  // right of it.
  EXPECT_EQ(p.x, 3);
  EXPECT_EQ(p.y, 3);
  EXPECT_EQ(p.width, 19);
  EXPECT_EQ(p.height, 16);
  p = LayoutButtonPicture(26, 23, 40, 40, true);
  EXPECT_EQ(p.x, 3);
  // A 40-pixel picture is cut to the 19 that fit, and (40 - 19) / 2 rounds down to 10, so the
  // middle of the picture is kept.
  EXPECT_EQ(p.sourceX, 10);
  EXPECT_EQ(p.width, 19);
  EXPECT_EQ(p.height, 16);
  p = LayoutButtonPicture(49, 26, 18, 18, false);
  // (49 - 18) / 2 rounds down to 15. The height of 18 is cut by one to 17.
  EXPECT_EQ(p.x, 15);
  EXPECT_EQ(p.y, 4);
  EXPECT_EQ(p.height, 17);
}

// Raised, pressed, checked and disabled side by side.
TEST_F(BarButtonTest, FourLooksMatchTheKeptPicture) {
  win::HBITMAP zoom = win::LoadBitmap(instance_, "ZoomIn");
  win::HWND b = CreateBitmapButton(parent_, kButtonToggle, 10, 10, 26, 23, 777, zoom);
  win::ShowWindow(b, win::SW_SHOWNA);
  win::HDC screen = win::GetDC(parent_);
  win::HDC strip = win::CreateCompatibleDC(screen);
  win::HBITMAP picture = win::CreateCompatibleBitmap(screen, 4 * 26, 23);
  win::HGDIOBJ old = win::SelectObject(strip, picture);
  // UpdateWindow paints at once, so the pixels copied next show the current look. Each look goes
  // to its own 26-pixel slot of the 104-pixel strip.
  auto take = [&](int slot) {
    win::InvalidateRect(b, nullptr, 0);
    win::UpdateWindow(b);
    win::HDC dc = win::GetDC(b);
    win::BitBlt(strip, slot * 26, 0, 26, 23, dc, 0, 0, win::SRCCOPY);
    win::ReleaseDC(b, dc);
  };
  take(0);
  // The button is held down while slot 1 is taken; the release then completes a click, which
  // leaves the toggle checked for slot 2.
  harness::MouseDown(b, 5, 5);
  harness::PumpUntilIdle();
  take(1);
  harness::MouseUp(b, 5, 5);
  harness::PumpUntilIdle();
  take(2);
  // The check is taken off first, so that slot 3 shows a disabled button that isn't also checked.
  win::SendMessage(b, kButtonSetState, 0, 0);
  win::EnableWindow(b, 0);
  take(3);
  // The picture has to be out of the DC before it is saved and deleted, as a selected bitmap can't
  // be deleted.
  win::SelectObject(strip, old);
  win::DeleteDC(strip);
  win::ReleaseDC(parent_, screen);

  // An empty variable counts as unset and falls through to the second one; with neither set the
  // test fails.
  const char* dir = std::getenv("QUORVEL_TEST_ARTIFACTS");
  if (dir == nullptr || *dir == 0) dir = std::getenv("QUORVEL_WINDIR");
  ASSERT_NE(dir, nullptr);
  const std::string png = (std::filesystem::path(dir) / "bar_button_looks.png").string();
  ASSERT_TRUE(win::SaveBitmapPng(picture, png.c_str()));
  win::DeleteObject(picture);
  win::DeleteObject(zoom);
  const std::string golden = std::string(QUORVEL_FIXTURES) + "/bar_button_looks.png";
  // With this variable set, the kept picture is replaced before it is read, so the comparison
  // below then matches the new picture.
  if (std::getenv("QUORVEL_UPDATE_GOLDEN"))
    std::filesystem::copy_file(png, golden, std::filesystem::copy_options::overwrite_existing);
  std::ifstream a(png, std::ios::binary), g(golden, std::ios::binary);
  const std::string got((std::istreambuf_iterator<char>(a)), {});
  const std::string want((std::istreambuf_iterator<char>(g)), {});
  // A missing kept picture reads as an empty string and is reported here.
  EXPECT_FALSE(want.empty());
  // The files are compared byte for byte, so a change in how the PNG is encoded fails too.
  // EXPECT_TRUE keeps the raw bytes out of the failure message.
  EXPECT_TRUE(got == want) << "the button's looks differ from " << golden;
}

}  // namespace
