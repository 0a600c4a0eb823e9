// The program's own cursors reach the screen as their pictures: the window
// layer hands the host a loaded cursor's masks and hot spot, and the host
// shows them as a bitmap cursor on the frames.
#include <gtest/gtest.h>

#include "platform/host/host.h"
#include "platform/host/host_testing.h"
#include "platform/user/window_internal.h"
#include "resources/program_resources.h"
#include "tests/harness/harness.h"

using namespace win;
namespace ht = win::host::testing;

namespace {

// Qt's cursor shape numbers.
constexpr int kQtIBeam = 4, kQtBitmap = 24;

// A pixel of a top-down mask row set (1 bit a pixel, rows of 4 bytes).
bool Bit(const std::vector<uint8_t>& mask, int x, int y) {
  return mask[static_cast<size_t>(y) * 4 + static_cast<size_t>(x / 8)] & (0x80 >> (x % 8));
}

TEST(CursorImage, ProgramCursorGivesItsMasksAndHotSpot) {
  harness::Session session;
  HINSTANCE instance = resources::InstallProgramResources();
  HCURSOR cross = LoadCursor(instance, "xhair_cur");
  ASSERT_TRUE(cross);
  detail::CursorImage image;
  ASSERT_TRUE(detail::GetCursorImage(cross, &image));
  EXPECT_EQ(image.width, 32);
  EXPECT_EQ(image.height, 32);
  EXPECT_EQ(image.hotX, 15);
  EXPECT_EQ(image.hotY, 15);
  ASSERT_EQ(image.andMask.size(), 32u * 4u);
  ASSERT_EQ(image.xorMask.size(), 32u * 4u);
  // The picture is drawn somewhere (not see-through everywhere) and its
  // top-left corner is see-through.
  bool drawn = false;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) drawn = drawn || !Bit(image.andMask, x, y);
  EXPECT_TRUE(drawn);
  EXPECT_TRUE(Bit(image.andMask, 0, 0));
  EXPECT_FALSE(Bit(image.xorMask, 0, 0));

  HCURSOR box = LoadCursor(instance, "box_cur");
  ASSERT_TRUE(detail::GetCursorImage(box, &image));
  EXPECT_EQ(image.hotX, 7);
  EXPECT_EQ(image.hotY, 7);
}

TEST(CursorImage, SystemAndUnknownCursorsHaveNone) {
  harness::Session session;
  detail::CursorImage image;
  EXPECT_FALSE(detail::GetCursorImage(LoadCursor(0, IDC_ARROW), &image));
  EXPECT_FALSE(detail::GetCursorImage(0, &image));
  EXPECT_FALSE(detail::GetCursorImage(static_cast<HCURSOR>(0x7FFE), &image));
}

TEST(HostCursor, FrameShowsTheProgramCursorPicture) {
  harness::Session session;
  if (!host::StartHost()) GTEST_SKIP() << "a Qt application without widgets came first";
  HINSTANCE instance = resources::InstallProgramResources();
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.hInstance = instance;
  wc.hbrBackground = COLOR_WINDOW + 1;
  wc.lpszClassName = "CursorFrame";
  RegisterClass(&wc);
  HWND frame = CreateWindow("CursorFrame", "Cursors", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, 0, 0,
                            instance, nullptr);
  ShowWindow(frame, SW_SHOWNORMAL);
  harness::PumpUntilIdle();
  ht::ProcessEvents();

  HCURSOR cross = LoadCursor(instance, "xhair_cur");
  SetCursor(cross);
  EXPECT_EQ(ht::FrameCursorShape(frame), kQtBitmap);
  POINT hot = ht::FrameCursorHotSpot(frame);
  EXPECT_EQ(hot.x, 15);
  EXPECT_EQ(hot.y, 15);

  SetCursor(LoadCursor(0, IDC_IBEAM));
  EXPECT_EQ(ht::FrameCursorShape(frame), kQtIBeam);
  SetCursor(LoadCursor(instance, "box_cur"));
  EXPECT_EQ(ht::FrameCursorShape(frame), kQtBitmap);
  EXPECT_EQ(ht::FrameCursorHotSpot(frame).x, 7);
  // Again, from the host's cache.
  SetCursor(cross);
  EXPECT_EQ(ht::FrameCursorHotSpot(frame).x, 15);
  DestroyWindow(frame);
  host::StopHost();
}

}  // namespace
