// The program on a real X server (Xvfb, the xcb platform) as a person sees
// a desktop program: menus with their shortcut texts on the right, page
// windows with caption buttons that work, scroll bars that click and drag.
// The test re-runs this program under xvfb-run; the child does the work
// through Qt events, as a person's mouse would arrive.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/host/host.h"
#include "platform/host/host_testing.h"
#include "platform/user/user.h"
#include "shell/page_window.h"
#include "shell/startup.h"
#include "store/document_files.h"
#include "tests/shell/startup_test_support.h"

namespace ht = win::host::testing;

namespace {

bool IsDesktopChild() { return std::getenv("QUORVEL_DESKTOP_CHILD") != nullptr; }

struct DesktopApplication : testing::Environment {
  void SetUp() override {
    if (IsDesktopChild()) win::host::EnsureApplication();
  }
  void TearDown() override {
    if (IsDesktopChild()) win::host::ShutDownApplication();
  }
};
const auto* const g_environment = testing::AddGlobalTestEnvironment(new DesktopApplication);

std::string ShotPath(const std::string& name) {
  const char* dir = std::getenv("QUORVEL_DESKTOP_SHOTS");
  return std::string(dir ? dir : ".") + "/" + name + ".png";
}

// The scroll messages the page window received: code and position.
std::vector<std::pair<int, int>>& ScrollLog() {
  static std::vector<std::pair<int, int>> log;
  return log;
}
win::WNDPROC g_pageProc = nullptr;
win::LRESULT LoggingPageProc(win::HWND hwnd, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  if (message == win::WM_VSCROLL || message == win::WM_HSCROLL)
    ScrollLog().push_back({static_cast<int>(wParam) | (message == win::WM_HSCROLL ? 0x100 : 0),
                           static_cast<int16_t>(win::LOWORD(static_cast<win::DWORD>(lParam)))});
  return win::CallWindowProc(g_pageProc, hwnd, message, wParam, lParam);
}

class XvfbDesktopTest : public startup_test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (!IsDesktopChild()) GTEST_SKIP() << "run by XvfbDesktop.ProgramLooksLikeADesktopProgram";
    ASSERT_TRUE(win::host::HasDisplay());
    ASSERT_TRUE(win::host::StartHost());
    StartAndRun("-nosplash");
    ht::ProcessEvents();
    frame_ = Frame();
    ASSERT_TRUE(frame_);
    ASSERT_NE(shell::NewDiagram(shell::kNewPageWindow), 0u);
    Settle();
    page_ = ActivePage();
    ASSERT_TRUE(page_);
  }
  void TearDown() override {
    ProgramTest::TearDown();
    win::host::StopHost();
  }
  win::HWND ActivePage() {
    return win::LOWORD(static_cast<win::DWORD>(
        win::SendMessage(shell::GetMDIClientWindow(), win::WM_MDIGETACTIVE, 0, 0)));
  }
  void Settle() {
    for (int i = 0; i < 3; ++i) {
      harness::PumpUntilIdle();
      ht::ProcessEvents();
    }
  }
  win::HWND frame_ = 0, page_ = 0;
};

TEST_F(XvfbDesktopTest, MenusShowShortcutsOnTheRight) {
  std::vector<std::string> file = ht::OpenMenuBarPopup(frame_, 0);
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(file[0], "&New\tCtrl+N");
  for (const std::string& item : file) EXPECT_EQ(item.find('\b'), std::string::npos) << item;
  int shortcuts = 0;
  EXPECT_TRUE(ht::SaveOpenedPopupShot(frame_, 0, ShotPath("file-menu"), &shortcuts));
  EXPECT_GT(shortcuts, 0) << "a shortcut column";
}

win::POINT Centre(const win::RECT& r) {
  return win::POINT{static_cast<int16_t>((r.left + r.right) / 2), static_cast<int16_t>((r.top + r.bottom) / 2)};
}

TEST_F(XvfbDesktopTest, CaptionBoxesMinimiseMaximiseAndRestore) {
  EXPECT_TRUE(ht::SaveScreenshot(frame_, ShotPath("page")));
  win::RECT box = ht::NonClientPart(page_, win::HTMAXBUTTON);
  ASSERT_LT(box.left, box.right) << "the page shows a maximise box";
  ASSERT_LT(ht::NonClientPart(page_, win::HTSYSMENU).left, ht::NonClientPart(page_, win::HTSYSMENU).right);
  win::POINT at = Centre(box);
  ht::ClickWindowAt(page_, at.x, at.y);
  Settle();
  EXPECT_TRUE(win::IsZoomed(page_));
  // Its caption merges into the frame's: the frame's title names it, the
  // system box and the restore box are in the menu bar.
  char frameText[256], pageText[256];
  win::GetWindowText(frame_, frameText, sizeof frameText);
  win::GetWindowText(page_, pageText, sizeof pageText);
  EXPECT_EQ(ht::WidgetText(frame_), std::string(frameText) + " - [" + pageText + "]");
  EXPECT_TRUE(ht::MenuBarStartsWithSystemBox(frame_));
  EXPECT_TRUE(ht::MenuBarRestoreShown(frame_));
  EXPECT_TRUE(ht::SaveScreenshot(frame_, ShotPath("maximised")));
  ASSERT_TRUE(ht::ClickMenuBarRestore(frame_));
  Settle();
  EXPECT_FALSE(win::IsZoomed(page_));
  EXPECT_EQ(ht::WidgetText(frame_), frameText);
  EXPECT_FALSE(ht::MenuBarRestoreShown(frame_));
  EXPECT_FALSE(ht::MenuBarStartsWithSystemBox(frame_));

  // The system-menu box opens the page's system menu; Maximize there.
  at = Centre(ht::NonClientPart(page_, win::HTSYSMENU));
  ht::ChooseInNextPopup(win::SC_MAXIMIZE);
  ht::ClickWindowAt(page_, at.x, at.y);
  Settle();
  EXPECT_TRUE(win::IsZoomed(page_));
  std::vector<std::string> items = ht::LastPopupItems();
  EXPECT_NE(std::find(items.begin(), items.end(), "&Close\tCtrl+F4"), items.end()) << items.size();
  ASSERT_TRUE(ht::ClickMenuBarRestore(frame_));
  Settle();
  ASSERT_FALSE(win::IsZoomed(page_));

  at = Centre(ht::NonClientPart(page_, win::HTMINBUTTON));
  ht::ClickWindowAt(page_, at.x, at.y);
  Settle();
  EXPECT_TRUE(win::IsIconic(page_));
  EXPECT_TRUE(ht::SaveScreenshot(frame_, ShotPath("minimised")));
  // A double click on the icon restores it.
  at = Centre(ht::NonClientPart(page_, win::HTCAPTION));
  ht::ClickWindowAt(page_, at.x, at.y);
  ht::ClickWindowAt(page_, at.x, at.y);
  Settle();
  EXPECT_FALSE(win::IsIconic(page_));
}

TEST_F(XvfbDesktopTest, WindowScrollBarsClickAndDrag) {
  // A page window narrower and lower than its page: both bars scroll.
  win::MoveWindow(page_, 0, 0, 400, 300, win::TRUE);
  Settle();
  g_pageProc = win::SubclassWindow(page_, LoggingPageProc);
  ScrollLog().clear();
  int minPos = 0, maxPos = 0;
  win::GetScrollRange(page_, win::SB_VERT, &minPos, &maxPos);
  ASSERT_GT(maxPos, minPos + 40) << "a page taller than its window";
  ASSERT_EQ(win::GetScrollPos(page_, win::SB_VERT), 0);
  // The down arrow: one line, then the end of the action.
  win::POINT down = Centre(ht::WindowScrollBarPart(page_, win::SB_VERT, ht::kLineDownArrow));
  ht::ClickWindowAt(page_, down.x, down.y);
  Settle();
  ASSERT_GE(ScrollLog().size(), 2u);
  EXPECT_EQ(ScrollLog()[0].first, win::SB_LINEDOWN);
  EXPECT_EQ(ScrollLog().back().first, win::SB_ENDSCROLL);
  int afterLine = win::GetScrollPos(page_, win::SB_VERT);
  EXPECT_GT(afterLine, 0);

  // The thumb dragged half way down: the positions follow it, then the
  // position where it was let go.
  ScrollLog().clear();
  win::RECT thumb = ht::WindowScrollBarPart(page_, win::SB_VERT, ht::kThumb);
  win::RECT bar = ht::NonClientPart(page_, win::HTVSCROLL);
  ASSERT_LT(thumb.top, thumb.bottom);
  win::POINT grab = Centre(thumb);
  int target = (bar.top + bar.bottom) / 2;
  ht::PressWindowAt(page_, grab.x, grab.y);
  for (int y = grab.y; y <= target; y += 8) ht::MoveWindowMouseTo(page_, grab.x, y);
  ht::ReleaseWindowAt(page_, grab.x, target);
  Settle();
  bool tracked = false;
  int positioned = -1;
  for (auto [code, pos] : ScrollLog()) {
    if (code == win::SB_THUMBTRACK) tracked = true;
    if (code == win::SB_THUMBPOSITION) positioned = pos;
  }
  EXPECT_TRUE(tracked);
  EXPECT_GT(positioned, afterLine);
  ASSERT_FALSE(ScrollLog().empty());
  EXPECT_EQ(ScrollLog().back().first, win::SB_ENDSCROLL);
  // The program scrolls to the thumb's place (on its own grid).
  EXPECT_NEAR(win::GetScrollPos(page_, win::SB_VERT), positioned, 2) << "the page scrolled to the thumb";
  // The widget shows the model's position again.
  win::RECT moved = ht::WindowScrollBarPart(page_, win::SB_VERT, ht::kThumb);
  EXPECT_GT(moved.top, thumb.top);

  // The up arrow and the right arrow.
  ScrollLog().clear();
  win::POINT up = Centre(ht::WindowScrollBarPart(page_, win::SB_VERT, ht::kLineUpArrow));
  ht::ClickWindowAt(page_, up.x, up.y);
  win::POINT right = Centre(ht::WindowScrollBarPart(page_, win::SB_HORZ, ht::kLineDownArrow));
  ht::ClickWindowAt(page_, right.x, right.y);
  Settle();
  std::vector<int> codes;
  for (auto [code, pos] : ScrollLog()) codes.push_back(code);
  EXPECT_EQ(codes, (std::vector<int>{win::SB_LINEUP, win::SB_ENDSCROLL, 0x100 | win::SB_LINEDOWN,
                                     0x100 | win::SB_ENDSCROLL}));
  EXPECT_LT(win::GetScrollPos(page_, win::SB_VERT), positioned);
  EXPECT_GT(win::GetScrollPos(page_, win::SB_HORZ), 0);
  EXPECT_TRUE(ht::SaveScreenshot(frame_, ShotPath("scrolled")));
  win::SubclassWindow(page_, g_pageProc);
}

uint32_t Colour(int index) {
  win::COLORREF c = win::GetSysColor(index);
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

TEST_F(XvfbDesktopTest, StackedPagesAreReachedAndShowWhichIsActive) {
  win::HWND first = page_;
  ASSERT_NE(shell::NewDiagram(shell::kNewPageWindow), 0u);
  Settle();
  win::HWND second = ActivePage();
  ASSERT_NE(second, first);
  win::PostMessage(frame_, win::WM_COMMAND, 210, 0);  // Cascade
  Settle();
  win::RECT a = harness::PlacementInParent(first), b = harness::PlacementInParent(second);
  ASSERT_LT(a.top, b.top) << "the later page cascades below the first";
  // The first page's caption shows above the second: a click there
  // reaches it and makes it the active page.
  int x = (b.left + b.right) / 2 - a.left, y = (b.top - a.top) / 2;
  EXPECT_EQ(ht::ChildShownAt(shell::GetMDIClientWindow(), a.left + x, a.top + y), first);
  EXPECT_EQ(ht::WindowPixel(first, x, y), Colour(win::COLOR_INACTIVECAPTION));
  ht::ClickWindowAt(first, x, y);
  Settle();
  EXPECT_EQ(ActivePage(), first);
  // Both captions tell it at once, and the first is on top now.
  int bx = x + a.left - b.left, by = 4;
  EXPECT_EQ(ht::WindowPixel(first, x, y), Colour(win::COLOR_ACTIVECAPTION));
  EXPECT_EQ(ht::WindowPixel(second, bx, by), Colour(win::COLOR_INACTIVECAPTION));
  EXPECT_EQ(ht::ChildShownAt(shell::GetMDIClientWindow(), b.left + bx, b.top + by + 40), first);
  EXPECT_TRUE(ht::SaveScreenshot(frame_, ShotPath("clicked-behind")));

  // Ctrl+F6 goes to the next page, and the screen shows the switch.
  harness::PressKey(win::VK_F6, harness::kControl);
  Settle();
  EXPECT_EQ(ActivePage(), second);
  EXPECT_EQ(ht::WindowPixel(second, bx, by), Colour(win::COLOR_ACTIVECAPTION));
  EXPECT_EQ(ht::WindowPixel(first, x, y), Colour(win::COLOR_INACTIVECAPTION));
  EXPECT_EQ(ht::ChildShownAt(shell::GetMDIClientWindow(), b.left + bx, b.top + by + 40), second);
  EXPECT_TRUE(ht::SaveScreenshot(frame_, ShotPath("ctrl-f6")));
}

TEST_F(XvfbDesktopTest, OpenDialogListsDiagramsAtOnce) {
  std::filesystem::path folder = std::filesystem::path(startup_test::WindowsDirectory()) / "models";
  std::filesystem::create_directories(folder);
  for (const char* name : {"mine.qvd", "old.rld", "notes.txt"}) std::ofstream(folder / name) << "x";
  // The document's changed flag outlives a test's program; nothing here is
  // to be saved.
  store::SetDocumentChanged(0);
  ht::LookAtNextFileDialog(folder.string());
  win::PostMessage(frame_, win::WM_COMMAND, 102, 0);  // Open
  Settle();
  ht::FileDialogView view = ht::LastFileDialogView();
  ASSERT_TRUE(view.shown);
  // The method layer asks for the 32-bit diagrams alone (the engine by
  // itself would offer both kinds).
  EXPECT_EQ(view.filter, "Quorvel Diagram Files(*.QVD) (*.qvd)");
  std::sort(view.names.begin(), view.names.end());
  EXPECT_EQ(view.names, (std::vector<std::string>{"mine.qvd"}));
}

TEST(XvfbDesktop, ProgramLooksLikeADesktopProgram) {
  if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "xvfb is not installed";
  if (IsDesktopChild()) GTEST_SKIP();
  char self[4096] = {};
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  std::filesystem::path dir = std::filesystem::path(std::getenv("QUORVEL_WINDIR"));
  const char* keep = std::getenv("QUORVEL_DESKTOP_SHOTS");
  std::filesystem::path shots = keep ? std::filesystem::path(keep) : dir;
  std::filesystem::path suppressions = dir / "lsan.supp";
  std::ofstream(suppressions) << "leak:libdbus-1\n";
  std::filesystem::path log = dir / "desktop.log";
  std::string command = "timeout 120 xvfb-run -a -s '-screen 0 1280x1024x24' env QT_QPA_PLATFORM=xcb "
                        "LSAN_OPTIONS=suppressions='" + suppressions.string() + "' "
                        "QUORVEL_DESKTOP_CHILD=1 QUORVEL_DESKTOP_SHOTS='" + shots.string() + "' '" +
                        std::string(self) + "' --gtest_filter='XvfbDesktopTest.*' > '" + log.string() +
                        "' 2>&1";
  int status = std::system(command.c_str());
  std::ifstream in(log);
  std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(status, 0) << output;
  EXPECT_EQ(output.find("[  SKIPPED ]"), std::string::npos) << output;
  EXPECT_NE(output.find("[  PASSED  ]"), std::string::npos) << output;
}

}  // namespace
