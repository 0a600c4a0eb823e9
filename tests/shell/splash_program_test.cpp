// The splash window at start-up on the stepped clock, and the about box:
// its figures, closing it, and the credits library taking over its
// painting after a double click. Pictures of both are left as artifacts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/node_creation.h"
#include "engine/selection_state.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/memory_testing.h"
#include "shell/command_router.h"
#include "shell/frame_window.h"
#include "shell/splash.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "tests/shell/startup_test_support.h"

namespace {

using startup_test::ProgramTest;

std::string ArtifactPath(const char* name) {
  const char* dir = std::getenv("QUORVEL_TEST_ARTIFACTS");
  if (dir == nullptr || *dir == 0) dir = std::getenv("QUORVEL_WINDIR");
  return (std::filesystem::path(dir ? dir : ".") / name).string();
}

win::HWND IntroWindow() { return win::FindWindow("QuorvelIntro", nullptr); }

win::COLORREF PixelAt(win::HWND hwnd, int x, int y) {
  win::HDC dc = win::GetDC(hwnd);
  win::COLORREF c = win::GetPixel(dc, x, y);
  win::ReleaseDC(hwnd, dc);
  return c;
}

class SplashTest : public ProgramTest {};

TEST_F(SplashTest, TheSplashStaysFourSecondsAndHandsOverToTheShownFrame) {
  ASSERT_EQ(Start(), 1);
  win::HWND splash = IntroWindow();
  ASSERT_TRUE(splash);
  EXPECT_EQ(harness::Text(splash), "About Quorvel");
  win::RECT client = harness::ClientRect(splash);
  EXPECT_EQ(client.right - client.left, 320);
  EXPECT_EQ(client.bottom - client.top, 240);
  EXPECT_EQ(shell::GetStartupNoticeTarget(), splash);
  harness::PumpUntilIdle();
  EXPECT_FALSE(harness::Visible(Frame()));
  EXPECT_FALSE(harness::Enabled(Frame()));
  // The raised green edge, the dark green behind, and the grey panel of the
  // start-up notice.
  EXPECT_EQ(PixelAt(splash, 1, 1), win::RGB(0, 128, 0));
  EXPECT_EQ(PixelAt(splash, 318, 238), win::RGB(128, 128, 128));
  EXPECT_EQ(PixelAt(splash, 180, 160), win::RGB(0, 128, 0));
  EXPECT_EQ(PixelAt(splash, 28, 198), win::RGB(128, 128, 128));
  EXPECT_TRUE(harness::SaveSurface(splash, ArtifactPath("splash.png")));

  // The frame's first tick shows the frame maximised; it stays disabled.
  harness::StepClock(400);
  EXPECT_TRUE(harness::Visible(Frame()));
  EXPECT_TRUE(win::IsZoomed(Frame()));
  EXPECT_FALSE(harness::Enabled(Frame()));
  EXPECT_TRUE(win::IsWindow(splash));
  // Four seconds to the millisecond are not yet more than four.
  harness::StepClock(3700);
  EXPECT_TRUE(win::IsWindow(splash));
  EXPECT_FALSE(harness::Enabled(Frame()));
  harness::StepClock(1000);
  EXPECT_FALSE(win::IsWindow(splash));
  EXPECT_TRUE(harness::Enabled(Frame()));
  EXPECT_EQ(shell::GetStartupNoticeTarget(), 0);
}

TEST_F(SplashTest, TheSplashWaitsForTheFrameHoweverLongItTakes) {
  ASSERT_EQ(Start(), 1);
  harness::PumpUntilIdle();
  win::HWND splash = IntroWindow();
  ASSERT_TRUE(splash);
  // A start-up whose frame has not ticked yet.
  win::KillTimer(Frame(), shell::kFrameTimerId);
  harness::StepClock(7000);
  EXPECT_TRUE(win::IsWindow(splash));
  EXPECT_FALSE(harness::Visible(Frame()));
  win::SetTimer(Frame(), shell::kFrameTimerId, shell::kFrameTimerPeriod, nullptr);
  harness::StepClock(400);
  EXPECT_TRUE(harness::Visible(Frame()));
  harness::StepClock(1000);
  EXPECT_FALSE(win::IsWindow(splash));
  EXPECT_TRUE(harness::Enabled(Frame()));
}

class AboutTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    StartAndRun("-nosplash");
  }
  win::HWND OpenAbout() {
    EXPECT_TRUE(harness::ChooseMenu(Frame(), 215));
    win::HWND about = IntroWindow();
    EXPECT_TRUE(about);
    return about;
  }
};

TEST_F(AboutTest, AboutCountsThePageAndTheDiagramAndClosesOnOkEnterOrSpace) {
  win::testing::SetFreeSpace(2048u * 1024u);
  shell::DispatchCommand(101, 0, 0);
  const store::ObjectId page = engine::GetCurrentPage();
  ASSERT_NE(page, 0u);
  ASSERT_NE(engine::CreateBox(page, 0), 0u);
  ASSERT_NE(engine::CreateEllipse(page, 0), 0u);

  win::HWND about = OpenAbout();
  EXPECT_FALSE(harness::Enabled(Frame()));
  const shell::AboutFigures f = shell::GetAboutFigures();
  EXPECT_EQ(f.freeKilobytes, 2048u);
  EXPECT_EQ(f.pageObjects, store::CountPageObjects(page) - 5);
  EXPECT_GE(f.pageObjects, 2);
  EXPECT_EQ(f.diagramObjects, static_cast<int32_t>(store::GetObjectTableCapacity() -
                                                   store::CountFreeObjectIds()) - 6);
  // The figures' panel is grey, the title frame's inside dark green.
  EXPECT_EQ(PixelAt(about, 32, 224), win::RGB(128, 128, 128));
  EXPECT_TRUE(harness::SaveSurface(about, ArtifactPath("about.png")));

  win::HWND ok = win::GetDlgItem(about, 1);
  ASSERT_TRUE(ok);
  EXPECT_EQ(harness::Text(ok), "OK");
  harness::Click(ok, 10, 10);
  EXPECT_FALSE(win::IsWindow(about));
  EXPECT_TRUE(harness::Enabled(Frame()));

  for (int key : {win::VK_RETURN, win::VK_SPACE}) {
    about = OpenAbout();
    harness::PressKey(key);
    EXPECT_FALSE(win::IsWindow(about)) << key;
    EXPECT_TRUE(harness::Enabled(Frame()));
  }
}

TEST_F(AboutTest, WithoutAPageTheCountsAreZero) {
  win::HWND about = OpenAbout();
  const shell::AboutFigures f = shell::GetAboutFigures();
  EXPECT_EQ(f.pageObjects, 0);
  EXPECT_EQ(f.diagramObjects, 0);
  win::DestroyWindow(about);
}

TEST_F(AboutTest, TheCreditsLibraryTakesOverThePaintingAfterADoubleClick) {
  // The test's own handle on the library the about box loads.
  win::HINSTANCE credits = win::LoadLibrary("RLCREDIT.DLL");
  ASSERT_GE(credits, 32) << "the test credits library is built beside the tests";
  auto calls = win::GetProcAddressAs<const int* (*)()>(credits, "CreditsTestCalls");
  auto reset = win::GetProcAddressAs<void (*)()>(credits, "CreditsTestReset");
  ASSERT_TRUE(calls && reset);
  reset();

  win::HWND about = OpenAbout();
  const win::COLORREF titleInside = PixelAt(about, 150, 120);
  EXPECT_NE(titleInside, win::RGB(0, 0, 255));
  harness::Click(about, 50, 150);
  EXPECT_EQ(calls()[1], 1);
  // A double click the library declines changes nothing.
  harness::DoubleClick(about, 250, 150);
  harness::PumpUntilIdle();
  EXPECT_EQ(calls()[2], 1);
  EXPECT_EQ(calls()[0], 0);
  EXPECT_EQ(PixelAt(about, 150, 120), titleInside);
  // One it takes: from now on it paints after the background and logo.
  harness::DoubleClick(about, 50, 150);
  harness::PumpUntilIdle();
  EXPECT_EQ(calls()[2], 2);
  EXPECT_GE(calls()[0], 1);
  EXPECT_EQ(PixelAt(about, 150, 120), win::RGB(0, 0, 255));
  EXPECT_EQ(PixelAt(about, 1, 1), win::RGB(0, 128, 0));
  EXPECT_TRUE(harness::SaveSurface(about, ArtifactPath("about-credits.png")));

  harness::PressKey(win::VK_RETURN);
  EXPECT_FALSE(win::IsWindow(about));
  EXPECT_EQ(calls()[3], 1);
  win::FreeLibrary(credits);
}

}  // namespace
