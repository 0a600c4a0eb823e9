// A frame with an MDI client and the page windows' class, over a fresh
// object store with a diagram, for the page window, scrolling and zoom
// tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/selection_state.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "resources/program_resources.h"
#include "shell/page_window.h"
#include "shell/page_window_seams.h"
#include "shell/settings_values.h"
#include "store/geometry.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/undo.h"
#include "tests/harness/harness.h"

namespace pagetest {

// Gives each test a frame, an MDI client and a new object store, without starting the whole
// program. The frame procedure and the fixture share this handle: it is 0 while the frame is
// created, is set once the client exists and is cleared in TearDown. Tests then call AddPage to
// store a page and Open to give it a window, and read placement and scrolling back through the
// small helpers.
inline win::HWND g_client = 0;
// The last command that reached the frame.
inline int g_lastCommand = 0;

inline win::LRESULT FrameProc(win::HWND hwnd, win::UINT m, win::WPARAM wp, win::LPARAM lp) {
  // The command is only noted here and still goes on to the default frame handling, which serves
  // the MDI commands.
  if (m == win::WM_COMMAND) g_lastCommand = static_cast<int>(wp);
  return win::DefFrameProc(hwnd, g_client, m, wp, lp);
}

class PageWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    instance = resources::InstallProgramResources();
    store::InitHandleLayer();
    store::ResetObjectStore();
    // Four children go in under object 1 in order, and only the second is made the diagram.
    for (int i = 0; i < 4; ++i) {
      store::ObjectId id = store::CreateChildObject(1, store::kInsertLast);
      if (i == 1) store::SetObjectField(id, store::ObjectField::Kind, store::ObjectKind::Diagram);
    }
    // A global outlives the test, so a command from an earlier one must not be taken for this
    // one's.
    g_lastCommand = 0;
    shell::ResetSettingsToDefaults();
    // Must follow the reset, which would otherwise put the default back.
    shell::GetUserSettings().ShowGrid = 0;
    store::ConfigureUndo(5, 1);
    win::WNDCLASS wc{};
    wc.lpfnWndProc = FrameProc;
    wc.lpszClassName = "TestFrame";
    ASSERT_NE(win::RegisterClass(&wc), 0);
    ASSERT_EQ(shell::RegisterPageWindowClass(instance), 1);
    frame = win::CreateWindow("TestFrame", "Quorvel", win::WS_OVERLAPPEDWINDOW | win::WS_CLIPCHILDREN, 0, 0,
                              800, 600, 0, 0, instance, nullptr);
    // No window menu is given, and child windows are numbered from 1.
    win::CLIENTCREATESTRUCT ccs{0, 1};
    win::RECT c = harness::ClientRect(frame);
    g_client = win::CreateWindow("MDICLIENT", nullptr, win::WS_CHILD | win::WS_CLIPCHILDREN | win::WS_VISIBLE,
                                 0, 0, c.right, c.bottom, frame, 0, instance, &ccs);
    ASSERT_TRUE(g_client);
    // Needs both handles, so it waits for the client and comes before any page window is opened.
    shell::SetPageWindowParents(frame, g_client);
    win::ShowWindow(frame, win::SW_SHOW);
    harness::PumpUntilIdle();
  }
  void TearDown() override {
    shell::SetPageWindowParents(0, 0);
    g_client = 0;
  }

  // A page of the given size in page units with its zoom; no window yet.
  store::ObjectId AddPage(int16_t width, int16_t height, uint16_t zoom = 100, uint32_t flags = 0) {
    store::ObjectGeometry g;
    shell::MakePageGeometry(&g, width, height);
    store::PageData data{};
    // The same zoom goes into both halves of the value: 100 gives 100 + 100 * 65536 = 6553700.
    data.zoom = zoom | (static_cast<int32_t>(zoom) << 16);
    store::ObjectId page = engine::CreatePage(1, &g, &data);
    store::SetObjectField(page, store::ObjectField::Flags, static_cast<int32_t>(flags));
    shell::SetPageNameFromString(page, 32);
    return page;
  }
  // Opens the page's window at the given placement in MDI-client pixels.
  win::HWND Open(store::ObjectId page, int16_t x, int16_t y, int16_t w, int16_t h) {
    // The rectangle is ordered top, left, bottom, right: x 10, y 20, w 300, h 200 become 20, 10,
    // 220, 310. It is stored before the window is opened so that the window can take its place
    // from it.
    store::Rect r{y, x, static_cast<int16_t>(y + h), static_cast<int16_t>(x + w)};
    store::SetPageWindowRect(page, &r);
    EXPECT_EQ(shell::OpenPageWindow(nullptr, nullptr, page, 0), page);
    harness::PumpUntilIdle();
    return shell::FindPageWindow(page);
  }
  win::RECT InClient(win::HWND w) { return harness::PlacementInParent(w); }
  win::DWORD Origin(win::HWND w) { return win::GetWindowOrg(shell::TakePageWindowContext(w)); }
  // The cast keeps the sign of an origin left of zero: a low word of 0xFFF6 reads as -10, not
  // 65526.
  int16_t OriginX(win::HWND w) { return static_cast<int16_t>(win::LOWORD(Origin(w))); }
  int16_t OriginY(win::HWND w) { return static_cast<int16_t>(win::HIWORD(Origin(w))); }

  harness::Session session;
  win::HINSTANCE instance = 0;
  win::HWND frame = 0;
};

}  // namespace pagetest
