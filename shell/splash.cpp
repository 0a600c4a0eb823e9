/*
 * Shows one window that serves either as the start-up picture or as the about box, told apart by a
 * style bit. ShowSplash loads the pictures, sizes the window from the first and creates it;
 * SplashWindowProc then drives it until OnDestroy releases its resources. The splash hands over to
 * the frame after both the end of start-up and a minimum display time, while the about box keeps
 * the frame disabled until it is closed. The handlers and Paint share g_intro, which ShowSplash
 * resets before creation because WM_CREATE arrives inside CreateWindowEx.
 */
#include "shell/splash.h"

#include <cstdio>
#include <string>

#include "engine/selection_state.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_text.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "shell/frame_window.h"
#include "shell/setting_ids.h"
#include "shell/settings.h"
#include "shell/string_loader.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace shell {

namespace {

// A printf format: it must take a long and then two ints, in the order Paint passes them.
constexpr uint16_t kStrAboutFigures = 250;
constexpr uint16_t kStrProductRelease = 306;
constexpr uint16_t kStrInitializing = 307;
constexpr uint16_t kStrMakersNotice = 308;
constexpr uint16_t kStrReleaseLabel = 309;
constexpr uint16_t kStrOk = 310;
constexpr uint16_t kStrAboutCaption = 311;
// Ternary raster operation D | (P & S): adds the brush colour where the source is white and leaves
// the destination alone where it is black.
constexpr win::DWORD kDestOrPatternAndSource = 0x00EA02E9;
// D | P, with no source: grey (128,128,128) over dark green (0,128,0) gives grey, while white
// stays white.
constexpr win::DWORD kDestOrPattern = 0x00FA0089;

const win::COLORREF kGrey = win::RGB(128, 128, 128);
const win::COLORREF kDarkGreen = win::RGB(0, 128, 0);
const win::COLORREF kWhite = win::RGB(255, 255, 255);
const win::COLORREF kBlack = win::RGB(0, 0, 0);

enum Picture { kLightMask, kDarkMask, kWhiteMask, kMaskLogo, kDarkLogo, kWhiteLogo, kPictureCount };
// The order must match Picture, whose values index both this table and IntroState::pictures.
const char* const kPictureNames[kPictureCount] = {"LightMask", "DarkMask",  "WhiteMask",
                                                  "MaskLogo",  "DarkLogo", "WhiteLogo"};

// One window of the class exists at a time, so its state is kept here.
struct IntroState {
  win::HWND window = 0;
  win::HBITMAP pictures[kPictureCount] = {};
  // Zero when the library is absent; CreditsEntry then yields null.
  win::HINSTANCE credits = 0;
  // Once 1, Paint leaves everything above the background to the credits library; it stays 1 until
  // the window is destroyed.
  int16_t creditsMode = 0;
  win::DWORD startTick = 0;
  // 1 means the next of the two events, start-up done or a late enough timer tick, may hand over.
  // It is 0 only while a timer runs and start-up has not finished.
  int16_t ready = 1;
  AboutFigures figures{};
};
IntroState g_intro;

// The style bit is set at creation, so this already works during WM_CREATE, before ShowSplash has
// the window handle back.
bool IsAbout(win::HWND hwnd) {
  return (static_cast<win::DWORD>(win::GetWindowLong(hwnd, win::GWL_STYLE)) & kAboutStyleBit) != 0;
}

// A picture that fails to load leaves a zero handle, which Blit skips; ShowSplash insists on the
// light mask alone.
void LoadPictures() {
  win::HINSTANCE instance = GetProgramInstance();
  for (int i = 0; i < kPictureCount; ++i) g_intro.pictures[i] = win::LoadBitmap(instance, kPictureNames[i]);
}

void DeletePictures() {
  // Handles are zeroed as they are deleted, so a second call does nothing.
  for (win::HBITMAP& b : g_intro.pictures) {
    if (b) win::DeleteObject(b);
    b = 0;
  }
}

// Looks the entry up by name at every use. The result is null when the library or the export is
// missing, so callers must test it before calling.
template <class F>
F CreditsEntry(const char* name) {
  return g_intro.credits ? win::GetProcAddressAs<F>(g_intro.credits, name) : nullptr;
}

// The frame takes over: enabled, its active page window focused, the
// splash gone.
void HandOverToFrame(win::HWND splash) {
  // The frame is enabled before the splash goes, since a disabled window cannot take the focus or
  // activation. DestroyWindow runs OnDestroy at once, so g_intro is back to its defaults on
  // return.
  win::HWND frame = GetFrameWindow();
  if (frame && win::IsWindow(frame)) win::EnableWindow(frame, win::TRUE);
  if (win::HWND active = GetLiveActivePageWindow()) win::SetFocus(active);
  win::DestroyWindow(splash);
}

void CloseAbout(win::HWND about) {
  win::HWND frame = GetFrameWindow();
  // Enabling the frame first lets Windows activate it when the about box disappears, instead of a
  // window of another program.
  if (frame && win::IsWindow(frame)) win::EnableWindow(frame, win::TRUE);
  win::DestroyWindow(about);
  if (win::HWND active = GetLiveActivePageWindow()) win::SetFocus(active);
}

// ---- Painting ----

// Points and rectangles of the platform are 16-bit.
win::POINT Pt(int x, int y) { return win::POINT{static_cast<int16_t>(x), static_cast<int16_t>(y)}; }
win::RECT Rc(int left, int top, int right, int bottom) {
  return win::RECT{static_cast<int16_t>(left), static_cast<int16_t>(top),
                   static_cast<int16_t>(right), static_cast<int16_t>(bottom)};
}

void Line(win::HDC dc, win::COLORREF colour, const win::POINT (&points)[3]) {
  win::HPEN pen = win::CreatePen(win::PS_SOLID, 1, colour);
  win::HGDIOBJ old = win::SelectObject(dc, pen);
  win::Polyline(dc, points, 3);
  // The pen must be out of the device context before it can be deleted.
  win::SelectObject(dc, old);
  win::DeleteObject(pen);
}

// Draws `width` nested one-pixel rings, ring i inset by i. Right and bottom are exclusive: for 0,
// 0, 320, 240 ring 0 covers x 0 to 319 and y 0 to 239, ring 3 covers 3 to 316 and 3 to 236. When
// not raised, the two colours swap sides.
void Bevel(win::HDC dc, int left, int top, int right, int bottom, int width, win::COLORREF first,
           win::COLORREF second, bool raised) {
  const win::COLORREF light = raised ? first : second;
  const win::COLORREF dark = raised ? second : first;
  for (int i = 0; i < width; ++i) {
    // Polyline leaves out its last point, so the end points here and below lie one pixel beyond
    // the ring. The second line also overwrites the corners both lines share.
    Line(dc, light, {Pt(right - i - 1, top + i), Pt(left + i, top + i), Pt(left + i, bottom - i)});
    Line(dc, dark, {Pt(right - i - 1, top + i), Pt(right - i - 1, bottom - i - 1),
                    Pt(left + i - 1, bottom - i - 1)});
  }
}

void Panel(win::HDC dc, int left, int top, int right, int bottom) {
  Bevel(dc, left, top, right, bottom, 1, kWhite, kBlack, false);
  win::HBRUSH grey = win::CreateSolidBrush(kGrey);
  win::HGDIOBJ old = win::SelectObject(dc, grey);
  // Fills inside the one-pixel border: for 26 to 294 across, x starts at 27 and is 266 wide,
  // ending at 292. The fill is ORed, so brighter pixels beneath show through.
  win::PatBlt(dc, left + 1, top + 1, right - left - 2, bottom - top - 2, kDestOrPattern);
  win::SelectObject(dc, old);
  win::DeleteObject(grey);
}

// Blits a picture with a brush of the colour selected (pattern) and the
// raster operation.
void Blit(win::HDC dc, win::HDC memory, win::HBITMAP picture, int x, int y, int w, int h,
          win::COLORREF brushColour, bool withBrush, win::DWORD rop) {
  // A picture that did not load is left out and the rest is still painted.
  if (!picture) return;
  win::HGDIOBJ oldBitmap = win::SelectObject(memory, picture);
  win::HBRUSH brush = withBrush ? win::CreateSolidBrush(brushColour) : 0;
  win::HGDIOBJ oldBrush = brush ? win::SelectObject(dc, brush) : 0;
  win::BitBlt(dc, x, y, w, h, memory, 0, 0, rop);
  if (brush) {
    win::SelectObject(dc, oldBrush);
    win::DeleteObject(brush);
  }
  win::SelectObject(memory, oldBitmap);
}

void Text(win::HDC dc, const std::string& text, int left, int top, int right, int bottom,
          win::COLORREF colour, win::UINT format) {
  win::RECT r = Rc(left, top, right, bottom);
  win::SetTextColor(dc, colour);
  win::DrawText(dc, text.c_str(), -1, &r, format);
}

win::HFONT Font(int height, int weight) {
  return win::CreateFont(height, 0, 0, 0, weight, 0, 0, 0, win::DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
}

void Paint(win::HWND hwnd, win::HDC dc) {
  const bool about = IsAbout(hwnd);
  win::SetBkMode(dc, win::TRANSPARENT);
  win::HDC memory = win::CreateCompatibleDC(dc);
  const win::HBITMAP* p = g_intro.pictures;
  // MERGECOPY overwrites the destination with brush AND source, so this blit must come first; the
  // next two OR their colours onto it.
  Blit(dc, memory, p[kLightMask], 0, 0, 320, 240, kDarkGreen, true, win::MERGECOPY);
  Blit(dc, memory, p[kDarkMask], 0, 0, 320, 240, kGrey, true, kDestOrPatternAndSource);
  Blit(dc, memory, p[kWhiteMask], 0, 0, 320, 240, kWhite, true, kDestOrPatternAndSource);
  Bevel(dc, 0, 0, 320, 240, 4, kDarkGreen, kGrey, true);
  // The AND clears the logo's area where the mask is black; the following blits can then OR
  // colours into it.
  Blit(dc, memory, p[kMaskLogo], 4, 4, 80, 80, 0, false, win::SRCAND);
  Blit(dc, memory, p[kDarkLogo], 4, 4, 80, 80, kBlack, true, kDestOrPatternAndSource);
  Blit(dc, memory, p[kWhiteLogo], 4, 4, 80, 80, kWhite, true, kDestOrPatternAndSource);
  win::DeleteDC(memory);

  // The background is already painted here, and the library gets the window rather than this
  // device context.
  if (g_intro.creditsMode) {
    if (auto paint = CreditsEntry<CreditsPaintProc>("CreditsPaint")) paint(hwnd);
    return;
  }
  const win::UINT single = win::DT_CENTER | win::DT_VCENTER | win::DT_SINGLELINE;
  Bevel(dc, 85, 9, 311, 79, 1, kWhite, kBlack, true);
  Bevel(dc, 90, 14, 307, 75, 1, kWhite, kBlack, false);
  win::HFONT title = Font(26, 700);
  win::HGDIOBJ oldFont = win::SelectObject(dc, title);
  const std::string release = LoadResString(kStrProductRelease);
  // The title is drawn three times for a relief effect: white one pixel down and right, black one
  // pixel up and left, then grey on top between them.
  Text(dc, release, 86, 21, 312, 51, kWhite, single);
  Text(dc, release, 84, 19, 310, 49, kBlack, single);
  Text(dc, release, 85, 20, 311, 50, kGrey, single);
  win::SelectObject(dc, oldFont);
  win::DeleteObject(title);

  if (!about) {
    Bevel(dc, 22, 192, 298, 228, 1, kWhite, kBlack, true);
    Panel(dc, 26, 196, 294, 224);
    win::HFONT f20 = Font(20, 400);
    oldFont = win::SelectObject(dc, f20);
    Text(dc, LoadResString(kStrInitializing), 26, 196, 294, 224, win::RGB(255, 0, 0), single);
    win::SelectObject(dc, oldFont);
    win::DeleteObject(f20);
  }

  win::HFONT f14 = Font(14, 400);
  oldFont = win::SelectObject(dc, f14);
  Panel(dc, 85, 85, 311, 150);
  Text(dc, LoadResString(kStrMakersNotice), 85, 90, 311, 145, kBlack, win::DT_CENTER);
  Panel(dc, 120, 53, 276, 70);
  Text(dc, LoadResString(kStrReleaseLabel), 120, 53, 276, 70, kBlack, single);
  if (about) {
    Panel(dc, 30, 193, 235, 227);
    char figures[160];
    // Text beyond 159 characters is cut off to fit the buffer.
    std::snprintf(figures, sizeof figures, LoadResString(kStrAboutFigures).c_str(),
                  static_cast<long>(g_intro.figures.freeKilobytes),
                  static_cast<int>(g_intro.figures.pageObjects),
                  static_cast<int>(g_intro.figures.diagramObjects));
    Text(dc, figures, 35, 195, 235, 225, kBlack, win::DT_LEFT);
  }
  win::SelectObject(dc, oldFont);
  win::DeleteObject(f14);
}

// ---- Creation ----

void CreateAbout(win::HWND hwnd) {
  win::SetCursor(win::LoadCursor(0, win::IDC_WAIT));
  // Control id 1 is IDOK, the value WM_COMMAND compares with.
  win::CreateWindow("BUTTON", LoadResString(kStrOk).c_str(),
                    win::WS_CHILD | win::WS_VISIBLE | win::BS_DEFPUSHBUTTON, 260, 200, 50, 30, hwnd,
                    1, GetProgramInstance(), nullptr);
  // Compacting has to precede GetAboutFigures for its effect to show in the free memory figure.
  if (ReadSettingInt(kSectionDebug, kKeyCompactMemory, 0) != 0) win::GlobalCompact(0xFFFFFFFFu);
  // Taken once at creation, so repainting shows the same numbers.
  g_intro.figures = GetAboutFigures();
  win::SetCursor(win::LoadCursor(0, win::IDC_ARROW));
  // The credits library is optional; an error code (below 32) means none.
  win::HINSTANCE library = win::LoadLibrary("RLCREDIT.DLL");
  g_intro.credits = library >= 32 ? library : 0;
}

void OnDestroy(win::HWND hwnd) {
  win::KillTimer(hwnd, kSplashTimerId);
  if (g_intro.credits) {
    // The library must still be loaded for this call, so it comes before FreeLibrary.
    if (auto destroy = CreditsEntry<CreditsDestroyProc>("CreditsDestroy")) destroy(hwnd);
    win::FreeLibrary(g_intro.credits);
  }
  DeletePictures();
  if (GetStartupNoticeTarget() == hwnd) SetStartupNoticeTarget(0);
  // Comes last, because the steps above still read the handles kept here.
  g_intro = IntroState{};
}

}  // namespace

// Both object counts stay 0 when there is no valid current page, including the diagram count,
// which does not itself depend on the page.
AboutFigures GetAboutFigures() {
  AboutFigures f{};
  f.freeKilobytes = win::GetFreeSpace(0) / 1024;
  const store::ObjectId page = engine::GetCurrentPage();
  if (page != 0 && store::IsValidObject(page)) {
    f.pageObjects = store::CountPageObjects(page) - 5;
    f.diagramObjects = static_cast<int32_t>(store::GetObjectTableCapacity()) -
                       static_cast<int32_t>(store::CountFreeObjectIds()) - 6;
  }
  return f;
}

int16_t ShowSplash(int16_t about) {
  // One window at a time: the splash is gone before the frame is enabled,
  // and the about box disables the frame whose menu would open another.
  g_intro = IntroState{};
  LoadPictures();
  win::BITMAP size{};
  if (!g_intro.pictures[kLightMask] ||
      !win::GetObject(g_intro.pictures[kLightMask], sizeof size, &size)) {
    DeletePictures();
    if (!about) SetStartupNoticeTarget(0);
    return 0;
  }
  // The client area is the picture's size, centred on the desktop.
  win::RECT desktop{};
  win::GetClientRect(win::GetDesktopWindow(), &desktop);
  // With a 640 by 480 desktop and a 320 by 240 picture the corner is 160, 120. Paint uses fixed
  // coordinates for 320 by 240, so a picture of another size needs its layout changed too.
  const int left = desktop.left + (desktop.right - desktop.left - size.bmWidth) / 2;
  const int top = desktop.top + (desktop.bottom - desktop.top - size.bmHeight) / 2;
  win::RECT r = Rc(left, top, left + size.bmWidth, top + size.bmHeight);
  const win::DWORD style = win::WS_POPUP | win::WS_VISIBLE | win::WS_CLIPCHILDREN | win::WS_BORDER |
                           (about ? kAboutStyleBit : 0);
  // Grows the rectangle by the border, so that the client area keeps the picture's size.
  win::AdjustWindowRectEx(&r, style, win::FALSE, win::WS_EX_TOPMOST);
  win::HWND hwnd = win::CreateWindowEx(win::WS_EX_TOPMOST, "QuorvelIntro",
                                       LoadResString(kStrAboutCaption).c_str(), style, r.left, r.top,
                                       r.right - r.left, r.bottom - r.top, 0, 0,
                                       GetProgramInstance(), nullptr);
  if (!hwnd) {
    DeletePictures();
    if (!about) SetStartupNoticeTarget(0);
    return 0;
  }
  if (about) {
    win::HWND frame = GetFrameWindow();
    // Disabling the frame makes the box modal without a message loop of its own: this function
    // returns while the box is open, and CloseAbout enables the frame again.
    if (frame && win::IsWindow(frame)) win::EnableWindow(frame, win::FALSE);
    win::SetFocus(hwnd);
  } else {
    SetStartupNoticeTarget(hwnd);
  }
  win::InvalidateRect(hwnd, nullptr, win::TRUE);
  // Sends WM_PAINT directly, so the picture is drawn before this returns, without waiting for the
  // message loop.
  win::UpdateWindow(hwnd);
  return 1;
}

win::LRESULT SplashWindowProc(win::HWND hwnd, win::UINT message, win::WPARAM wParam,
                              win::LPARAM lParam) {
  switch (message) {
    case win::WM_CREATE:
      g_intro.window = hwnd;
      if (IsAbout(hwnd)) {
        CreateAbout(hwnd);
      } else {
        g_intro.startTick = win::GetTickCount();
        g_intro.ready = 1;
        // Without a timer no tick would ever hand over, so ready stays 1 and kMsgStartupDone does
        // it at once.
        if (win::SetTimer(hwnd, kSplashTimerId, kSplashTimerPeriod, nullptr)) g_intro.ready = 0;
      }
      return 0;
    case kMsgStartupDone: {
      win::HWND frame = GetFrameWindow();
      if (frame && win::IsWindow(frame)) {
        win::ShowWindow(frame, win::SW_SHOWMAXIMIZED);
        win::UpdateWindow(frame);
      }
      // With a timer running, the first notice just sets ready, and a tick after the minimum time
      // completes the handover.
      if (g_intro.ready)
        HandOverToFrame(hwnd);
      else
        g_intro.ready = 1;
      return 0;
    }
    case win::WM_TIMER:
      if (wParam != kSplashTimerId) return 0;
      win::SetCursor(win::LoadCursor(0, win::IDC_WAIT));
      // The unsigned difference survives a wrap of the tick count: from 0xFFFFFF00 to 0x00000100
      // it is 512.
      if (win::GetTickCount() - g_intro.startTick <= kSplashMinimumTime) return 0;
      if (g_intro.ready) {
        win::KillTimer(hwnd, kSplashTimerId);
        HandOverToFrame(hwnd);
      }
      return 0;
    case win::WM_SETCURSOR:
      win::SetCursor(win::LoadCursor(0, IsAbout(hwnd) ? win::IDC_ARROW : win::IDC_WAIT));
      // TRUE ends the processing, so the default handling does not put the class cursor back.
      return win::TRUE;
    case win::WM_PAINT: {
      win::PAINTSTRUCT ps;
      win::HDC dc = win::BeginPaint(hwnd, &ps);
      Paint(hwnd, dc);
      win::EndPaint(hwnd, &ps);
      return 0;
    }
    case win::WM_COMMAND:
      if (wParam == win::IDOK && IsAbout(hwnd)) CloseAbout(hwnd);
      return 0;
    case win::WM_KEYDOWN:
      // ShowSplash gives the focus to the box itself, not its button, so these keys have to be
      // handled here.
      if (IsAbout(hwnd) && (wParam == win::VK_RETURN || wParam == win::VK_SPACE)) CloseAbout(hwnd);
      return 0;
    case win::WM_LBUTTONDOWN:
      if (IsAbout(hwnd))
        if (auto click = CreditsEntry<CreditsMouseClickProc>("CreditsMouseClick")) click(hwnd, lParam);
      return 0;
    case win::WM_LBUTTONDBLCLK:
      if (IsAbout(hwnd) && !g_intro.creditsMode) {
        if (auto dbl = CreditsEntry<CreditsMouseDoubleClickProc>("CreditsMouseDoubleClick")) {
          // Credits mode starts only if the library accepts the double click with a non-zero
          // result; later double clicks are passed on and their result ignored.
          if (dbl(hwnd, lParam)) {
            g_intro.creditsMode = 1;
            win::InvalidateRect(hwnd, nullptr, win::TRUE);
          }
        }
      } else if (IsAbout(hwnd)) {
        if (auto dbl = CreditsEntry<CreditsMouseDoubleClickProc>("CreditsMouseDoubleClick"))
          dbl(hwnd, lParam);
      }
      return 0;
    case win::WM_DESTROY:
      OnDestroy(hwnd);
      return 0;
    default:
      return win::DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace shell
