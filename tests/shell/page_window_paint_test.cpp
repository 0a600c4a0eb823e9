// Painting page windows, the focus rules of mouse activation, the close
// command of the last window, and a screenshot of a frame with two page
// windows.
#include <cstdlib>
#include <filesystem>

#include "platform/gdi/gdi_text.h"
#include "shell/drawing_context.h"
#include "shell/printer_setup.h"
#include "tests/shell/page_window_harness_test.h"

namespace {

using pagetest::PageWindowTest;

// Opens page windows, makes them paint at once with UpdateWindow and compares single pixels,
// addressed in page units through each window's own context, with system colours or black. Other
// tests send clicks and system commands and look at the focus, at the command that reached the
// frame and at which windows are left. The last test composes a whole frame into a picture:
// CopyTree walks the window tree from the frame down and draws each visible window into a hidden
// capture window, whose surface is then saved.
TEST_F(PageWindowTest, PaintFillsThePageAndTheAreaOutsideItAndRestoresTheDrawingState) {
  // 600 by 450 units are 200 by 150 pixels at zoom 100: the window is larger.
  store::ObjectId page = AddPage(600, 450);
  win::HWND w = Open(page, 0, 0, 400, 300);
  // Painting sets the drawing context, window and update rectangle of the whole program for its
  // own use. Values that no real paint would leave behind show that the former ones are put back,
  // which matters when a paint interrupts other drawing.
  const store::Rect sentinel{1, 2, 3, 4};
  shell::SetDrawingContext(0x7777);
  shell::SetDrawingWindow(0x6666);
  shell::SetUpdateRect(sentinel);
  win::InvalidateRect(w, nullptr, 1);
  win::UpdateWindow(w);
  EXPECT_EQ(shell::GetDrawingContext(), 0x7777);
  EXPECT_EQ(shell::GetDrawingWindow(), 0x6666);
  EXPECT_TRUE(store::RectsAreEqual(&shell::GetUpdateRect(), &sentinel));
  // The made-up handles must not stay behind for code that draws later.
  shell::SetDrawingContext(0);
  shell::SetDrawingWindow(0);

  win::HDC dc = shell::TakePageWindowContext(w);
  // At 3 units to the pixel this is pixel 100, 75, inside the page of 200 by 150 pixels. The next
  // two are 300, 75 to the right of it and 100, 200 below it.
  EXPECT_EQ(win::GetPixel(dc, 300, 225), win::GetSysColor(win::COLOR_WINDOW) & 0xFFFFFF);
  EXPECT_EQ(win::GetPixel(dc, 900, 225), win::GetSysColor(win::COLOR_APPWORKSPACE) & 0xFFFFFF);
  EXPECT_EQ(win::GetPixel(dc, 300, 600), win::GetSysColor(win::COLOR_APPWORKSPACE) & 0xFFFFFF);
}

TEST_F(PageWindowTest, SheetBoundariesOfAChartThreeAcrossAndTwoDown) {
  shell::GetUserSettings().ShowPageBreaks = 1;
  int16_t sheetW = 0, sheetH = 0;
  shell::GetPrinterSheetSize(&sheetW, &sheetH);
  // Zoom 10 makes a pixel 30 units wide, so several sheets fit in a small window. The page's own
  // border is switched off, as it would put black pixels on the outer edges checked below.
  store::ObjectId page = AddPage(static_cast<int16_t>(3 * sheetW), static_cast<int16_t>(2 * sheetH), 10,
                                 store::ObjectFlag::NOBOUND);
  int16_t across = 0, down = 0;
  shell::GetPageChartSize(page, &across, &down);
  ASSERT_EQ(across, 3);
  ASSERT_EQ(down, 2);
  win::HWND w = Open(page, 0, 0, 400, 300);
  win::UpdateWindow(w);
  win::HDC dc = shell::TakePageWindowContext(w);
  const win::COLORREF line = 0x000000, paper = win::GetSysColor(win::COLOR_WINDOW) & 0xFFFFFF;
  EXPECT_EQ(win::GetPixel(dc, sheetW, 1000), line);
  EXPECT_EQ(win::GetPixel(dc, 2 * sheetW, 1000), line);
  EXPECT_EQ(win::GetPixel(dc, 1000, sheetH), line);
  EXPECT_EQ(win::GetPixel(dc, sheetW / 2, 1000), paper);
  EXPECT_EQ(win::GetPixel(dc, 1000, sheetH / 2), paper);
  // Nothing along the outer edges of the chart.
  EXPECT_EQ(win::GetPixel(dc, 0, 1000), paper);
  EXPECT_EQ(win::GetPixel(dc, 1000, 0), paper);
  // 40 units are a little more than one pixel at this zoom, so this looks just inside the right
  // edge.
  EXPECT_EQ(win::GetPixel(dc, 3 * sheetW - 40, 1000), paper);
}

TEST_F(PageWindowTest, ThePageBorderIsDrawnUnlessThePageHidesIt) {
  store::ObjectId shown = AddPage(600, 450);
  win::HWND w = Open(shown, 0, 0, 400, 300);
  win::UpdateWindow(w);
  // x = 0 is the left edge of the page, where the border runs when the page shows it; the hidden
  // one leaves plain paper there.
  EXPECT_EQ(win::GetPixel(shell::TakePageWindowContext(w), 0, 200), 0x000000u);
  store::ObjectId hidden = AddPage(600, 450, 100, store::ObjectFlag::NOBOUND);
  win::HWND h = Open(hidden, 20, 20, 400, 300);
  win::UpdateWindow(h);
  EXPECT_EQ(win::GetPixel(shell::TakePageWindowContext(h), 0, 200), win::GetSysColor(win::COLOR_WINDOW) & 0xFFFFFF);
}

TEST_F(PageWindowTest, AClickWhileTheFocusIsElsewhereOnlyBringsTheFocusBack) {
  win::HWND a = Open(AddPage(3000, 3000), 0, 0, 300, 240);
  win::HWND b = Open(AddPage(3000, 3000), 40, 40, 300, 240);
  ASSERT_EQ(shell::GetActivePageWindow(), b);
  // A box of the control ribbon takes the focus.
  win::HWND box = win::CreateWindow("EDIT", "", win::WS_CHILD | win::WS_VISIBLE, 0, 0, 80, 20, frame, 0, instance,
                                    nullptr);
  win::SetFocus(box);
  // The flag follows the focus and not the activation: b is still the active page window while the
  // box has the focus.
  EXPECT_EQ(shell::GetPageFocusFlag(), 0);
  // Lands in the window that is already active, so the focus and its flag are all that has to
  // change.
  harness::Click(b, 50, 50);
  EXPECT_EQ(win::GetFocus(), b);
  EXPECT_EQ(shell::GetPageFocusFlag(), 1);
  EXPECT_EQ(shell::GetActivePageWindow(), b);
  (void)a;
}

TEST_F(PageWindowTest, TheSystemCloseOfTheOnlyWindowClosesTheDocument) {
  store::ObjectId a = AddPage(3000, 3000);
  win::HWND wa = Open(a, 0, 0, 300, 240);
  win::SendMessage(wa, win::WM_SYSCOMMAND, win::SC_CLOSE, 0);
  harness::PumpUntilIdle();
  // With one window left the close request becomes command 103 and the window itself stays,
  // leaving it to that command whether the document closes.
  EXPECT_EQ(pagetest::g_lastCommand, 103);
  EXPECT_TRUE(win::IsWindow(wa));

  // Reset so that a 0 after the second close shows that no command was sent for it.
  pagetest::g_lastCommand = 0;
  win::HWND wb = Open(AddPage(3000, 3000), 40, 40, 300, 240);
  win::SendMessage(wb, win::WM_SYSCOMMAND, win::SC_CLOSE, 0);
  harness::PumpUntilIdle();
  EXPECT_EQ(pagetest::g_lastCommand, 0);
  EXPECT_FALSE(win::IsWindow(wb));
  EXPECT_EQ(store::GetObjectField(a, store::ObjectField::Window), win::GetDlgCtrlID(wa));
}

// Draws a window into the capture window's surface at its place: a plain
// frame with its caption and title (the window surfaces hold only client
// areas), then its client area, then every visible descendant over it.
void CopyTree(win::HWND window, win::HDC capture, const win::RECT& origin) {
  // Returning here also leaves out the descendants of a hidden window, whatever their own state.
  if (!win::IsWindowVisible(window)) return;
  win::RECT r;
  win::GetWindowRect(window, &r);
  // From screen coordinates to those of the capture surface, whose corner stands for the corner of
  // the frame.
  win::OffsetRect(&r, -origin.left, -origin.top);
  win::POINT client{0, 0};
  win::ClientToScreen(window, &client);
  client.x = static_cast<int16_t>(client.x - origin.left);
  client.y = static_cast<int16_t>(client.y - origin.top);
  const win::LONG style = win::GetWindowLong(window, win::GWL_STYLE);
  if (style & static_cast<win::LONG>(win::WS_CAPTION)) {
    // The top-level frame has no parent and is drawn as active along with the active page window.
    const bool active = window == shell::GetActivePageWindow() || !win::GetParent(window);
    win::HBRUSH face = win::CreateSolidBrush(win::GetSysColor(win::COLOR_BTNFACE));
    win::FillRect(capture, &r, face);
    win::DeleteObject(face);
    // The band fills all the room between the top edge and the client area, so its height follows
    // from where the client area begins.
    win::RECT caption{static_cast<int16_t>(r.left + 1), static_cast<int16_t>(r.top + 1),
                      static_cast<int16_t>(r.right - 1), static_cast<int16_t>(client.y - 1)};
    win::HBRUSH band = win::CreateSolidBrush(
        win::GetSysColor(active ? win::COLOR_ACTIVECAPTION : win::COLOR_INACTIVECAPTION));
    win::FillRect(capture, &caption, band);
    win::DeleteObject(band);
    const std::string title = harness::Text(window);
    win::SetBkMode(capture, win::TRANSPARENT);
    win::SetTextColor(capture, win::GetSysColor(active ? win::COLOR_CAPTIONTEXT : win::COLOR_INACTIVECAPTIONTEXT));
    win::DrawText(capture, title.c_str(), static_cast<int>(title.size()), &caption,
                  win::DT_CENTER | win::DT_VCENTER | win::DT_SINGLELINE);
  }
  win::RECT c = harness::ClientRect(window);
  win::HDC src = win::GetDC(window);
  // A page window's context keeps its zoom mapping and scroll origin. They are set aside so that
  // BitBlt copies pixel for pixel from the corner of the client area, and restored because the
  // window goes on using them.
  win::SaveDC(src);
  win::SetMapMode(src, win::MM_TEXT);
  win::SetWindowOrg(src, 0, 0);
  win::BitBlt(capture, client.x, client.y, c.right, c.bottom, src, 0, 0, win::SRCCOPY);
  win::RestoreDC(src, -1);
  win::ReleaseDC(window, src);
  std::vector<win::HWND> children = harness::Children(window);
  // Walked backwards so that the window at the front of the list is drawn last and covers its
  // siblings where they overlap.
  for (auto it = children.rbegin(); it != children.rend(); ++it) CopyTree(*it, capture, origin);
}

TEST_F(PageWindowTest, ScreenshotOfAFrameWithTwoPageWindows) {
  shell::GetUserSettings().ShowGrid = 1;
  shell::GetUserSettings().ShowPageBreaks = 1;
  store::ObjectId a = AddPage(2400, 1800, 100), b = AddPage(4000, 3000, 50);
  shell::SetPageNameAndNumber(a, "Context", 1);
  shell::SetPageNameAndNumber(b, "Decomposition", 2);
  Open(a, 10, 10, 380, 300);
  Open(b, 200, 120, 420, 320);
  // The surfaces are copied as they are, so pending paints have to be done before CopyTree reads
  // them.
  harness::PumpUntilIdle();

  win::RECT fr;
  win::GetWindowRect(frame, &fr);
  win::WNDCLASS wc{};
  wc.lpfnWndProc = win::DefWindowProc;
  wc.lpszClassName = "Capture";
  ASSERT_NE(win::RegisterClass(&wc), 0);
  // Never shown: it only provides a surface of the frame's size to draw on.
  win::HWND capture = win::CreateWindow("Capture", nullptr, win::WS_POPUP, 0, 0, fr.right - fr.left,
                                        fr.bottom - fr.top, 0, 0, instance, nullptr);
  ASSERT_TRUE(capture);
  win::HDC dc = win::GetDC(capture);
  CopyTree(frame, dc, fr);
  win::ReleaseDC(capture, dc);

  const char* dir = std::getenv("QUORVEL_WINDIR");
  // The test fails, and is not skipped, when the variable for the output directory is not set.
  ASSERT_NE(dir, nullptr);
  const std::string path = std::string(dir) + "/page_windows.png";
  ASSERT_TRUE(harness::SaveSurface(capture, path));
  // Only guards against an empty or cut-off file; the picture's content is not compared with
  // anything.
  EXPECT_GT(std::filesystem::file_size(path), 1000u);
}

}  // namespace
