/*
 * Keeps one record of the docked strip and splits the room it shares with the MDI client. Showing
 * a text stores it with its line count, measures the strip's font for the height, sets the text
 * and moves both windows; for a new strip this runs inside the dialog's init message, before
 * CreateDialog returns. A later layout reuses the measured height. Hiding forgets the record
 * first, then destroys the window and has the frame lay out its children without it.
 */
#include "shell/message_strip.h"

#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_text.h"
#include "platform/user/user.h"
#include "resources/program_resources.h"
#include "shell/page_window.h"
#include "store/hook_table.h"

namespace shell {

namespace {

constexpr int kStripText = 1088;

struct Strip {
  win::HWND window = 0;
  int16_t lines = 1;
  // Borrowed from the caller for the length of ShowMessageStrip, which sets it back to the empty
  // literal before it returns, so no pointer to the caller's text is kept.
  const char* text = "";
  // The strip's whole height with its border, before any cut.
  int height = 0;
};
Strip g_strip;

int16_t StripFilter(void* message) {
  if (!message || !g_strip.window || !win::IsWindow(g_strip.window)) return 0;
  return win::IsDialogMessage(g_strip.window, static_cast<win::MSG*>(message)) ? 1 : 0;
}

// n lines of the strip's font plus its border.
int WantedHeight(win::HWND strip, int16_t lines) {
  win::HWND item = win::GetDlgItem(strip, kStripText);
  win::HDC dc = win::GetDC(item);
  auto font = static_cast<win::HGDIOBJ>(win::SendMessage(item, win::WM_GETFONT, 0, 0));
  // A font of 0 means the control uses the system font, which a fresh DC already has selected, so
  // nothing is selected or put back.
  win::HGDIOBJ previous = font ? win::SelectObject(dc, font) : 0;
  win::TEXTMETRIC metrics{};
  win::GetTextMetrics(dc, &metrics);
  if (previous) win::SelectObject(dc, previous);
  win::ReleaseDC(item, dc);
  win::RECT outer{}, inner{};
  win::GetWindowRect(strip, &outer);
  win::GetClientRect(strip, &inner);
  const int border = (outer.bottom - outer.top) - inner.bottom;
  return std::max<int>(lines, 0) * (metrics.tmHeight + metrics.tmExternalLeading) + border;
}

// The MDI client and the strip share the room from the client's top to the
// frame's bottom; the strip takes its height of it, cut to the room.
void Lay() {
  win::HWND frame = GetPageWindowFrame();
  win::HWND client = GetPageWindowMdiClient();
  if (!g_strip.window || !frame || !client) return;
  win::RECT r{}, room{};
  win::GetWindowRect(client, &r);
  win::POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
  win::ScreenToClient(frame, &corners[0]);
  win::ScreenToClient(frame, &corners[1]);
  win::GetClientRect(frame, &room);
  const int top = corners[0].y;
  const int left = corners[0].x;
  const int width = corners[1].x - corners[0].x;
  // Measured from the client's top, not its bottom, so repeated calls give the same layout. With
  // the top at 30 and the frame's bottom at 400, 370 is free: a strip of 50 leaves the client 320
  // and starts at 350.
  const int free = std::max(room.bottom - top, 0);
  const int strip = std::min(g_strip.height, free);
  win::MoveWindow(client, left, top, width, free - strip, 1);
  win::MoveWindow(g_strip.window, left, top + free - strip, width, strip, 1);
  win::RECT inner{};
  win::GetClientRect(g_strip.window, &inner);
  win::MoveWindow(win::GetDlgItem(g_strip.window, kStripText), 0, 0, inner.right, inner.bottom, 1);
}

void Fill(win::HWND strip) {
  g_strip.height = WantedHeight(strip, g_strip.lines);
  win::SetDlgItemText(strip, kStripText, g_strip.text);
  Lay();
}

win::BOOL StripProc(win::HWND strip, win::UINT message, win::WPARAM, win::LPARAM) {
  if (message != win::WM_INITDIALOG) return 0;
  // Stored here already, because Fill reaches Lay, which does nothing while the record has no
  // window.
  g_strip.window = strip;
  Fill(strip);
  return 0;
}

}  // namespace

win::HWND ShowMessageStrip(const char* text, int16_t lines) {
  g_strip.text = text ? text : "";
  g_strip.lines = lines;
  if (g_strip.window) {
    Fill(g_strip.window);
    g_strip.text = "";
    return g_strip.window;
  }
  win::HWND strip = win::CreateDialog(resources::ProgramInstance(), win::MAKEINTRESOURCE(kMessageStripDialogId),
                                      GetPageWindowFrame(), StripProc);
  g_strip.text = "";
  if (!strip) {
    // The init message may have stored a handle before creation failed, so the whole record is
    // reset.
    g_strip = Strip{};
    return 0;
  }
  g_strip.window = strip;
  win::ShowWindow(strip, win::SW_SHOW);
  // A modeless dialog already open keeps the loop's filter.
  if (!store::GetFilterLoopMessageHook()) store::SetFilterLoopMessageHook(StripFilter);
  return strip;
}

void HideMessageStrip() {
  if (!g_strip.window) return;
  win::HWND strip = g_strip.window;
  // Forgotten before the window goes, so a layout or filter call during the destruction finds no
  // strip.
  g_strip = Strip{};
  if (store::GetFilterLoopMessageHook() == StripFilter) store::SetFilterLoopMessageHook(nullptr);
  if (win::IsWindow(strip)) win::DestroyWindow(strip);
  if (win::HWND frame = GetPageWindowFrame()) {
    win::RECT room{};
    win::GetClientRect(frame, &room);
    LayoutFrameChildren(static_cast<int16_t>(room.right), static_cast<int16_t>(room.bottom));
  }
}

void PlaceMessageStrip() { Lay(); }

win::HWND GetMessageStripWindow() { return g_strip.window; }

}  // namespace shell
