// Show Page in the running program: the peek window shows the current page
// over its master page, holds the mouse and the status line, and any key or
// button removes it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/object_creation.h"
#include "platform/gdi/gdi.h"
#include "shell/frame_window.h"
#include "shell/page_structure.h"
#include "shell/settings_values.h"
#include "shell/status_line.h"
#include "shell/system_colors.h"
#include "store/object_table.h"
#include "tests/engine/page_program_fixture.h"

namespace {

using store::ObjectId;

constexpr char kPrompt[] = "Strike any key or mouse button to remove window";

// The base fixture supplies the running program, its `page` and `window`. Both tests open the peek
// window through Open and leave it closed again.
class PeekWindowProgramTest : public engine::testing::PageProgramTest {
 protected:
  void SetUp() override {
    PageProgramTest::SetUp();
    // A failed ASSERT in SetUp keeps the test body from running, so the tests can use the window
    // without checking it.
    ASSERT_TRUE(window);
    harness::StepClock(400);
  }
  // Opens the peek window from the View menu and lets it paint.
  win::HWND Open() {
    // The clock moves on before every opening, so two openings in one test never share the same
    // time. The result is 0 when no peek window came up, which callers must check before they use
    // it.
    harness::StepClock(340);
    EXPECT_TRUE(harness::ChooseMenu(Frame(), 207));
    harness::PumpUntilIdle();
    return shell::GetPageOverviewWindow();
  }
  // How many of the 7 x 7 pixels around a page point the peek window
  // shows drawn (not white): fill patterns leave some pixels blank.
  int DrawnAround(win::HWND peek, int h, int v) {
    win::HDC dc = win::GetDC(peek);
    win::POINT p{static_cast<int16_t>(h), static_cast<int16_t>(v)};
    // The conversion uses the mapping the window's context has now, so it must come before the
    // switch to MM_TEXT. From there on p is in device pixels, and with both origins at 0 GetPixel
    // reads exactly those.
    win::LPtoDP(dc, &p, 1);
    win::SaveDC(dc);
    win::SetMapMode(dc, win::MM_TEXT);
    win::SetViewportOrg(dc, 0, 0);
    win::SetWindowOrg(dc, 0, 0);
    int drawn = 0;
    // Of the 49 pixels a patterned fill need only colour some, so the tests ask for more than 10.
    // For an empty spot they demand exactly 0.
    for (int dy = -3; dy <= 3; ++dy)
      for (int dx = -3; dx <= 3; ++dx)
        if (win::GetPixel(dc, p.x + dx, p.y + dy) != win::RGB(255, 255, 255)) ++drawn;
    win::RestoreDC(dc, -1);
    win::ReleaseDC(peek, dc);
    return drawn;
  }
  static std::string ArtifactPath(const std::string& name) {
    const char* dir = std::getenv("QUORVEL_TEST_ARTIFACTS");
    // An empty variable counts as unset. With neither variable set the file goes to the current
    // directory.
    if (dir == nullptr || *dir == 0) dir = std::getenv("QUORVEL_WINDIR");
    return (std::filesystem::path(dir ? dir : ".") / name).string();
  }
};

TEST_F(PeekWindowProgramTest, ThePageIsShownOverItsMasterPage) {
  const ObjectId master = engine::CreatePage(1, nullptr, nullptr);
  ASSERT_TRUE(master);
  store::SetObjectField(master, store::ObjectField::PageNumber, 10000);
  engine::testing::AddBoxToPage(master, 150, 150, 200, 120, 5);
  store::SetObjectField(page, store::ObjectField::MasterPage, static_cast<int32_t>(master));
  shell::GetDocumentSettings().ShowMasterPage = 1;
  // The boxes are 200 wide and their points 350 apart, so neither can colour the other's probe.
  engine::testing::AddBoxToPage(page, 500, 400, 200, 120, 3);
  harness::PumpUntilIdle();

  const win::HWND peek = Open();
  ASSERT_TRUE(peek);
  EXPECT_EQ(harness::ClassName(peek), "ShowPage");
  EXPECT_EQ(win::GetCapture(), peek);
  EXPECT_TRUE(shell::GetStatusLineState().fixed);
  EXPECT_EQ(shell::GetStatusLineState().fixedText, kPrompt);
  EXPECT_GT(DrawnAround(peek, 150, 150), 10) << "the master page's box";
  EXPECT_GT(DrawnAround(peek, 500, 400), 10) << "the page's own box";
  EXPECT_EQ(DrawnAround(peek, 800, 800), 0) << "empty page";
  const std::string png = ArtifactPath("peek_window.png");
  ASSERT_TRUE(harness::SaveSurface(peek, png));
  EXPECT_GT(std::filesystem::file_size(png), 500u);

  shell::GetDocumentSettings().ShowMasterPage = 0;
  // The setting changes while the window stays open. Erasing as well as repainting matters here,
  // as the master's old pixels would otherwise stay and be counted.
  win::InvalidateRect(peek, nullptr, 1);
  harness::PumpUntilIdle();
  EXPECT_EQ(DrawnAround(peek, 150, 150), 0) << "master pages hidden";
  EXPECT_GT(DrawnAround(peek, 500, 400), 10);
  harness::PressKey(win::VK_ESCAPE);
}

TEST_F(PeekWindowProgramTest, AnyKeyOrButtonRemovesTheWindowAndThePrompt) {
  AddBox(300, 300);
  struct Case {
    const char* what;
    std::function<void(win::HWND)> act;
  } cases[] = {
      {"Escape", [](win::HWND) { harness::PressKey(win::VK_ESCAPE); }},
      {"Shift alone", [](win::HWND) { harness::PressKey(win::VK_SHIFT); }},
      {"a letter", [](win::HWND) { harness::PressKey('A'); }},
      {"a click", [](win::HWND w) { harness::Click(w, 20, 20); }},
      {"a right click", [](win::HWND w) { harness::Click(w, 20, 20, harness::Button::Right); }},
      {"a click on the frame",
       [](win::HWND w) {
         // One pixel in from the outer corner is on the border, outside the client area, hence the
         // screen coordinates.
         win::RECT r{};
         win::GetWindowRect(w, &r);
         harness::ClickScreen(r.left + 1, r.top + 1);
       }},
  };
  // Each action destroys its window, so every case opens a new one.
  for (const Case& c : cases) {
    const win::HWND peek = Open();
    ASSERT_TRUE(peek) << c.what;
    ASSERT_EQ(win::GetCapture(), peek) << c.what;
    c.act(peek);
    harness::PumpUntilIdle();
    EXPECT_FALSE(win::IsWindow(peek)) << c.what;
    EXPECT_EQ(shell::GetPageOverviewWindow(), 0) << c.what;
    EXPECT_NE(win::GetCapture(), peek) << c.what;
    EXPECT_FALSE(shell::GetStatusLineState().fixed) << c.what;
  }
}

}  // namespace
