/*
 * Implements three window classes for the buttons of a bar, all run by one message handler that
 * branches on the button's kind. WM_CREATE gives a window its own data block, the creation
 * functions then send it a command and its pictures, and WM_DESTROY frees the block. Mouse and
 * keyboard input changes the block and reaches the parent as WM_COMMAND notices, while painting
 * uses a picture position worked out beforehand. RegisterBarButtonClasses must come before any
 * creation; it also sets the instance that the grey pattern is loaded from.
 */
#include "shell/bar_buttons.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/user/lparam_pointers.h"
#include "platform/user/user.h"
#include "shell/apply_to.h"
#include "shell/frame_window.h"
#include "shell/system_colors.h"

namespace shell {

namespace {

using namespace win;

// The value is also the index into g_greyBrush, so a new kind needs a larger array.
enum class Kind { Bitmap, State, Menu };

// One block per button, zero-filled at creation. The window's two extra
// bytes hold its slot number + 1.
struct ButtonData {
  Kind kind = Kind::Bitmap;
  uint16_t command = 0;
  // The pushed-in look during a press; it drops while the tracked mouse is outside the button.
  uint16_t pressed = 0;
  uint16_t checked = 0;  // BitmapButton: checked; StateButton: the check look
  uint16_t tracking = 0;
  uint16_t hasFocus = 0;
  // While this is set on a button with a mixed state, kButtonSetState is ignored.
  uint16_t mixed = 0;
  // Index into pictures. With the mixed style the last index, states - 1, is the mixed state.
  uint16_t state = 0;
  uint16_t states = 0;
  COLORREF face = 0;
  HBITMAP pictures[kMaxButtonStates] = {};
  HMENU menu = 0;
  // Cached by PlacePicture; it has to be worked out again when the picture, the size or the flat
  // style changes.
  ButtonPicturePlacement place{};
  HWND previousFocus = 0;
};

// Blocks are held by pointer so that a ButtonData* in use stays valid when the vector grows, for
// instance when a notice makes the parent create another button.
std::vector<std::unique_ptr<ButtonData>>& Slots() {
  static std::vector<std::unique_ptr<ButtonData>> slots;
  return slots;
}

ButtonData* Data(HWND hwnd) {
  WORD slot = GetWindowWord(hwnd, 0);
  auto& slots = Slots();
  if (slot == 0 || slot > slots.size()) return nullptr;
  return slots[slot - 1].get();
}

void Attach(HWND hwnd, Kind kind) {
  auto& slots = Slots();
  // The first free slot is reused: with slots 0 and 2 taken, a new button gets slot 1 and stores
  // the number 2.
  size_t i = 0;
  while (i < slots.size() && slots[i]) ++i;
  if (i == slots.size()) slots.emplace_back();
  slots[i] = std::make_unique<ButtonData>();
  slots[i]->kind = kind;
  slots[i]->face = SystemColor(kColorButtonFace);
  SetWindowWord(hwnd, 0, static_cast<WORD>(i + 1));
}

void Detach(HWND hwnd) {
  WORD slot = GetWindowWord(hwnd, 0);
  auto& slots = Slots();
  // The slot is emptied, not erased, since erasing would shift the slots that other windows refer
  // to.
  if (slot != 0 && slot <= slots.size()) slots[slot - 1].reset();
  SetWindowWord(hwnd, 0, 0);
}

uint16_t Style(HWND hwnd) { return LOWORD(static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE))); }

// The grey pattern of each class, made when a disabled button first paints.
HINSTANCE g_instance = 0;
HBRUSH g_greyBrush[3] = {};

HBRUSH GreyBrush(Kind kind) {
  HBRUSH& brush = g_greyBrush[static_cast<int>(kind)];
  if (brush == 0) {
    // If the mask cannot be loaded the brush stays 0: the picture is painted without grey and the
    // next disabled paint tries again.
    HBITMAP mask = LoadBitmap(g_instance, "BitButtonGreyMask");
    if (mask != 0) {
      brush = CreatePatternBrush(mask);
      DeleteObject(mask);
    }
  }
  return brush;
}

bool MixedStyle(uint16_t style, const ButtonData& d) {
  // With fewer than two states there is no state left to be the mixed one.
  return (style & kButtonMixed) != 0 && d.states >= 2;
}

HBITMAP CurrentPicture(const ButtonData& d) {
  if (d.kind != Kind::State) return d.pictures[0];
  return d.state < d.states ? d.pictures[d.state] : 0;
}

// A place of zero width tells Paint to draw no picture. That is what remains when there is no
// bitmap or its size cannot be read.
void PlacePicture(HWND hwnd, ButtonData* d) {
  d->place = {};
  HBITMAP picture = CurrentPicture(*d);
  if (picture == 0) return;
  BITMAP bm{};
  if (!GetObject(picture, sizeof bm, &bm)) return;
  RECT client{};
  GetClientRect(hwnd, &client);
  d->place = LayoutButtonPicture(client.right, client.bottom, bm.bmWidth, bm.bmHeight,
                                 (Style(hwnd) & kButtonFlat) != 0);
}

void Repaint(HWND hwnd) { InvalidateRect(hwnd, nullptr, 0); }

// SendMessage returns only after the parent has handled the notice, and the parent may destroy the
// button meanwhile, which frees its data. Code that follows a click notice therefore tests
// IsWindow before it touches the data again.
void Notify(HWND hwnd, const ButtonData& d, uint16_t code) {
  SendMessage(GetParent(hwnd), WM_COMMAND, d.command, MAKELPARAM(hwnd, code));
}

bool Sunken(const ButtonData& d) { return d.pressed || d.checked; }

void FillPixels(HDC dc, int l, int t, int r, int b, COLORREF colour) {
  if (r <= l || b <= t) return;
  HBRUSH brush = CreateSolidBrush(colour);
  RECT rc{static_cast<int16_t>(l), static_cast<int16_t>(t), static_cast<int16_t>(r),
          static_cast<int16_t>(b)};
  FillRect(dc, &rc, brush);
  DeleteObject(brush);
}

// A one-pixel rectangle outline with its four corner pixels in `corner`.
void Ring(HDC dc, int l, int t, int r, int b, COLORREF colour, COLORREF corner) {
  FillPixels(dc, l, t, r, t + 1, colour);
  FillPixels(dc, l, b - 1, r, b, colour);
  FillPixels(dc, l, t, l + 1, b, colour);
  FillPixels(dc, r - 1, t, r, b, colour);
  for (auto [x, y] : {std::pair{l, t}, {r - 1, t}, {l, b - 1}, {r - 1, b - 1}})
    FillPixels(dc, x, y, x + 1, y + 1, corner);
}

void Paint(HWND hwnd, HDC target, const ButtonData& d) {
  RECT client{};
  GetClientRect(hwnd, &client);
  const int cx = client.right, cy = client.bottom;
  if (cx <= 0 || cy <= 0) return;
  const uint16_t style = Style(hwnd);
  const bool flat = (style & kButtonFlat) != 0;
  const bool focusRing = d.hasFocus && !flat;
  const COLORREF black = RGB(0, 0, 0);

  HDC mem = CreateCompatibleDC(target);
  HBITMAP surface = CreateCompatibleBitmap(target, cx, cy);
  HGDIOBJ oldSurface = SelectObject(mem, surface);

  FillPixels(mem, 0, 0, cx, cy, d.face);
  // The parent can set the memory DC's text and background colours here, and a monochrome picture
  // is copied with those. The returned brush is not used.
  SendMessage(GetParent(hwnd), WM_CTLCOLOR, mem, MAKELPARAM(hwnd, 1000));

  // Ends as the number of rings drawn: 1 when flat, 2 otherwise. With the two bevel pixels the
  // inside starts at 3 or 4, the same margins LayoutButtonPicture uses, so the two must change
  // together.
  int edge = 0;
  if (!flat) {
    Ring(mem, 0, 0, cx, cy, focusRing ? black : d.face, d.face);
    edge = 1;
  }
  Ring(mem, edge, edge, cx - edge, cy - edge, black, focusRing ? black : d.face);
  ++edge;

  const bool sunken = Sunken(d);
  const COLORREF shadow = SystemColor(kColorButtonShadow);
  const COLORREF light = sunken ? d.face : RGB(255, 255, 255);
  const COLORREF dark = sunken ? d.face : shadow;
  const COLORREF lead = sunken ? shadow : light;
  for (int i = 0; i < 2; ++i) {
    int l = edge + i, t = edge + i, r = cx - edge - i, b = cy - edge - i;
    FillPixels(mem, l, t, r, t + 1, lead);      // top
    FillPixels(mem, l, t, l + 1, b, lead);      // left
    FillPixels(mem, r - 1, t + 1, r, b, dark);  // right
    FillPixels(mem, l + 1, b - 1, r, b, dark);  // bottom
  }

  if (HBITMAP picture = CurrentPicture(d); picture != 0 && d.place.width > 0) {
    HDC source = CreateCompatibleDC(target);
    HGDIOBJ oldPicture = SelectObject(source, picture);
    const int shift = sunken ? 1 : 0;
    HBRUSH grey = IsWindowEnabled(hwnd) ? 0 : GreyBrush(d.kind);
    HGDIOBJ oldBrush = grey ? SelectObject(mem, grey) : 0;
    // Pattern OR source: the grey pattern's white pixels wash the picture out.
    BitBlt(mem, d.place.x + shift, d.place.y + shift, d.place.width, d.place.height, source,
           d.place.sourceX, d.place.sourceY, grey ? 0x00FC008A : SRCCOPY);
    if (grey) SelectObject(mem, oldBrush);
    SelectObject(source, oldPicture);
    DeleteDC(source);
  }

  // With only two colours the bevel shows little, so a checked button is also inverted inside it.
  // Devices with many colours can report -1, which the first test keeps out.
  if (d.checked && GetDeviceCaps(target, NUMCOLORS) > 0 &&
      GetDeviceCaps(target, NUMCOLORS) <= 2)
    PatBlt(mem, edge + 2, edge + 2, cx - 2 * (edge + 2), cy - 2 * (edge + 2), DSTINVERT);

  BitBlt(target, 0, 0, cx, cy, mem, 0, 0, SRCCOPY);
  SelectObject(mem, oldSurface);
  DeleteObject(surface);
  DeleteDC(mem);
}

// A click's change of the checked state or of the state.
void ApplyClick(HWND hwnd, ButtonData* d) {
  const uint16_t style = Style(hwnd);
  if (d->kind == Kind::Bitmap) {
    if (style & kButtonToggle) {
      if (!(d->checked && (style & kButtonStaysChecked))) d->checked = d->checked ? 0 : 1;
    }
    return;
  }
  if (d->kind != Kind::State || d->states == 0) return;
  // Clicks cycle through the states below the mixed one. With three states, 0 and 1 alternate and
  // 2 is mixed; a click on 2 goes to 1 with the check look and to 0 without it.
  if (MixedStyle(style, *d)) {
    if (d->state == d->states - 1)
      d->state = (style & kButtonCheckLook) ? 1 : 0;
    else
      d->state = static_cast<uint16_t>((d->state + 1) % (d->states - 1));
  } else if (style & kButtonOnOnly) {
    // Only even states move on, so 0 goes to 1 and further clicks leave it there.
    if ((d->state & 1) == 0) d->state = static_cast<uint16_t>((d->state + 1) % d->states);
  } else {
    d->state = static_cast<uint16_t>((d->state + 1) % d->states);
  }
  if (style & kButtonCheckLook) d->checked = d->state & 1;
  // The pictures may differ in size, so the new one is placed afresh. Repainting is left to the
  // caller.
  PlacePicture(hwnd, d);
}

void GiveFocusBack(ButtonData* d) {
  if (d->previousFocus && IsWindow(d->previousFocus)) SetFocus(d->previousFocus);
  d->previousFocus = 0;
}

bool InClient(HWND hwnd, LPARAM lParam) {
  RECT client{};
  GetClientRect(hwnd, &client);
  // Signed, because a captured mouse can be left of or above the client area: 0xFFFF has to read
  // as -1.
  POINT p{static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))),
          static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
  return PtInRect(&client, p) != 0;
}

void TakeFocus(HWND hwnd, ButtonData* d) {
  HWND had = GetFocus();
  // If the button already has the focus, the window remembered earlier is kept.
  if (had != hwnd) {
    SetFocus(hwnd);
    d->previousFocus = had;
  }
}

void RunMenu(HWND hwnd, ButtonData* d, LPARAM lParam) {
  TakeFocus(hwnd, d);
  d->pressed = 1;
  Notify(hwnd, *d, kButtonNoticePressed);
  Repaint(hwnd);
  // TrackPopupMenu runs its own loop until the menu closes, so the pressed look is painted before
  // it starts.
  UpdateWindow(hwnd);
  // What pops up is the first submenu of the menu passed in. Without one, just the pressed and
  // released notices are sent.
  if (HMENU popup = d->menu ? GetSubMenu(d->menu, 0) : 0) {
    POINT p{static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))),
            static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
    ClientToScreen(hwnd, &p);
    HWND owner = GetFrameWindow() ? GetFrameWindow() : GetParent(hwnd);
    TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_LEFTBUTTON, p.x, p.y, 0, owner, nullptr);
  }
  if (!IsWindow(hwnd)) return;
  d->pressed = 0;
  Notify(hwnd, *d, kButtonNoticeReleased);
  Repaint(hwnd);
  GiveFocusBack(d);
}

LRESULT HandleMessage(HWND hwnd, ButtonData* d, UINT message, WPARAM wParam, LPARAM lParam) {
  const uint16_t style = Style(hwnd);
  switch (message) {
    case WM_GETDLGCODE:
      return (style & kButtonDefault) ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON;
    // The low word of lParam holds the style bits to clear, the high word those to set; setting
    // comes second and wins. A low style word of 0x0012 with lParam 0x00040002 becomes 0x0010,
    // then 0x0014. The window's upper style bits are kept.
    case kButtonChangeStyle: {
      DWORD full = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
      DWORD low = (LOWORD(full) & ~LOWORD(static_cast<DWORD>(lParam))) |
                  HIWORD(static_cast<DWORD>(lParam));
      SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>((full & 0xFFFF0000u) | (low & 0xFFFF)));
      PlacePicture(hwnd, d);
      Repaint(hwnd);
      return 0;
    }
    case kButtonSetCommand:
      d->command = wParam;
      return 0;
    case kButtonGetCommand:
      return d->command;
    case kButtonSetState:
      if (d->kind == Kind::Bitmap) {
        if (style & kButtonToggle) {
          d->checked = wParam ? 1 : 0;
          Repaint(hwnd);
        }
      } else if (d->kind == Kind::State) {
        const int16_t wanted = static_cast<int16_t>(wParam);
        const bool mixedStyle = MixedStyle(style, *d);
        // A state with no picture (and -1 without a mixed state) is refused.
        if (wanted < -1 || wanted >= d->states || (wanted == -1 && !mixedStyle)) return 0;
        if (mixedStyle && d->mixed) return 0;
        // -1 is stored as the last index: with three states it becomes 2, and kButtonGetState
        // turns 2 back into -1.
        d->state = wanted == -1 ? static_cast<uint16_t>(d->states - 1)
                                : static_cast<uint16_t>(wanted);
        if ((style & kButtonCheckLook) && !d->mixed) d->checked = wanted == -1 ? 0 : wanted & 1;
        PlacePicture(hwnd, d);
        Repaint(hwnd);
      }
      return 0;
    case kButtonGetState:
      if (d->kind == Kind::Bitmap) return (style & kButtonToggle) ? d->checked : 0;
      if (d->kind == Kind::State) {
        if (MixedStyle(style, *d) && d->state == d->states - 1) return -1;
        return d->state;
      }
      return 0;
    case kButtonSetPicture:
      if (d->kind == Kind::State) {
        const auto* pictures = LParamTo<const HBITMAP>(lParam);
        // A count of 0, a count above the limit or a null array leaves the old pictures in place.
        if (wParam == 0 || wParam > kMaxButtonStates || pictures == nullptr) return 0;
        d->states = wParam;
        // The handles are copied, so the array need not outlive the call. The bitmaps are not
        // deleted here and must last as long as the button shows them.
        for (int i = 0; i < kMaxButtonStates; ++i) d->pictures[i] = i < wParam ? pictures[i] : 0;
        if (d->state >= d->states) d->state = 0;
      } else {
        d->pictures[0] = wParam;
      }
      PlacePicture(hwnd, d);
      Repaint(hwnd);
      return 0;
    case kButtonGetPicture:
      if (d->kind == Kind::State) return wParam < d->states ? d->pictures[wParam] : 0;
      return d->pictures[0];
    case kButtonSetMixed:
      if (d->kind == Kind::State) d->mixed = wParam ? 1 : 0;
      return 0;
    case kButtonGetMixed:
      return d->kind == Kind::State ? d->mixed : 0;
    case kButtonSetMenu:
      if (d->kind == Kind::Menu) d->menu = wParam;
      return 0;
    case kButtonGetMenu:
      return d->kind == Kind::Menu ? d->menu : 0;
    case WM_SIZE:
      PlacePicture(hwnd, d);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps{};
      HDC dc = BeginPaint(hwnd, &ps);
      Paint(hwnd, dc, *d);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
      if (d->kind == Kind::Menu) {
        RunMenu(hwnd, d, lParam);
        return 0;
      }
      TakeFocus(hwnd, d);
      // Capture makes the moves and the release arrive even from outside the button, so a release
      // out there cancels the click.
      SetCapture(hwnd);
      d->tracking = 1;
      d->pressed = 1;
      Notify(hwnd, *d, kButtonNoticePressed);
      Repaint(hwnd);
      return 0;
    case WM_MOUSEMOVE:
      if (d->tracking) {
        uint16_t inside = InClient(hwnd, lParam) ? 1 : 0;
        if (inside != d->pressed) {
          d->pressed = inside;
          Repaint(hwnd);
        }
      }
      return 0;
    case WM_LBUTTONUP:
      if (d->tracking) {
        ReleaseCapture();
        if (d->pressed) {
          // The new state is in place before the notice, so the parent can ask for it while
          // handling the click. The released notice follows the clicked one.
          ApplyClick(hwnd, d);
          Notify(hwnd, *d, kButtonNoticeClicked);
          if (!IsWindow(hwnd)) return 0;
        }
        d->tracking = 0;
        d->pressed = 0;
        Notify(hwnd, *d, kButtonNoticeReleased);
        Repaint(hwnd);
        GiveFocusBack(d);
      }
      return 0;
    case WM_RBUTTONDOWN:
      // The right button sends pressed and released notices but changes neither look nor state and
      // gives no click.
      Notify(hwnd, *d, kButtonNoticePressed);
      SetCapture(hwnd);
      return 0;
    case WM_RBUTTONUP:
      Notify(hwnd, *d, kButtonNoticeReleased);
      ReleaseCapture();
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_RETURN || wParam == VK_SPACE) {
        // Key down changes only the look. The clicked notice goes out on key up, with no pressed
        // or released notice around it.
        d->pressed = 1;
        Repaint(hwnd);
        return 0;
      }
      break;
    case WM_KEYUP:
      if (wParam == VK_RETURN || wParam == VK_SPACE) {
        if (d->kind == Kind::Bitmap) ApplyClick(hwnd, d);
        // A state button's state comes back from the bar's refresh.
        if (d->kind == Kind::State) d->checked = 0;
        Notify(hwnd, *d, kButtonNoticeClicked);
        if (!IsWindow(hwnd)) return 0;
        d->pressed = 0;
        Repaint(hwnd);
        return 0;
      }
      if (d->kind == Kind::Bitmap && d->pressed) {
        d->pressed = 0;
        Repaint(hwnd);
      }
      break;
    case WM_SETFOCUS:
      if (static_cast<HWND>(wParam) != hwnd) d->previousFocus = static_cast<HWND>(wParam);
      d->hasFocus = 1;
      // Flat buttons draw no focus ring, so a change of focus needs no repaint.
      if (!(style & kButtonFlat)) Repaint(hwnd);
      return 0;
    case WM_KILLFOCUS:
      d->hasFocus = 0;
      if (!(style & kButtonFlat)) Repaint(hwnd);
      return 0;
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT ButtonProc(Kind kind, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages that come before WM_CREATE or after WM_DESTROY find no data block and go to
  // DefWindowProc.
  if (message == WM_CREATE) {
    Attach(hwnd, kind);
    return 0;
  }
  ButtonData* d = Data(hwnd);
  if (message == WM_DESTROY) {
    Detach(hwnd);
    return 0;
  }
  if (d == nullptr) return DefWindowProc(hwnd, message, wParam, lParam);
  return HandleMessage(hwnd, d, message, wParam, lParam);
}

LRESULT BitmapButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return ButtonProc(Kind::Bitmap, hwnd, message, wParam, lParam);
}
LRESULT StateButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return ButtonProc(Kind::State, hwnd, message, wParam, lParam);
}
LRESULT MenuButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return ButtonProc(Kind::Menu, hwnd, message, wParam, lParam);
}

HWND MakeButton(const char* className, HWND parent, uint16_t style, int x, int y, int width,
                int height, uint16_t command) {
  // The flat style is added whatever the caller asks for. WS_VISIBLE is not set, so the caller has
  // to show the window.
  HWND button = CreateWindow(className, "", WS_CHILD | (style | kButtonFlat), x, y, width,
                             height, parent, 0,
                             static_cast<HINSTANCE>(GetWindowWord(parent, GWW_HINSTANCE)), nullptr);
  if (button) SendMessage(button, kButtonSetCommand, command, 0);
  return button;
}

}  // namespace

ButtonPicturePlacement LayoutButtonPicture(int cx, int cy, int pictureWidth, int pictureHeight,
                                           bool flat) {
  // A picture that fits is centred: client 24, size 16, flat gives position 4 and 16 pixels
  // copied. One that is too large is cropped at both ends: size 24 in the same client would start
  // at 0, so it moves to 3, skips 3 source pixels and copies min(21, 17) = 17.
  const int m = flat ? 3 : 4;
  auto axis = [m](int client, int size, int16_t* at, int16_t* source, int16_t* copied) {
    int centred = (client - size) / 2;
    int pos = centred, from = 0;
    if (centred < m) {
      pos = m;
      from = m - centred;
    }
    // The copy ends a pixel short of the margin: room for the sunken shift.
    int n = std::min(size - from, client - m - 1 - pos);
    *at = static_cast<int16_t>(pos);
    *source = static_cast<int16_t>(from);
    *copied = static_cast<int16_t>(std::max(0, n));
  };
  ButtonPicturePlacement p{};
  axis(cx, pictureWidth, &p.x, &p.sourceX, &p.width);
  axis(cy, pictureHeight, &p.y, &p.sourceY, &p.height);
  return p;
}

int16_t RegisterBarButtonClasses(HINSTANCE instance) {
  // A new start: brushes of an earlier window system are gone with it.
  g_instance = instance;
  // Only the handles are forgotten here; DeleteBarButtonBrushes is what frees brushes that are
  // still live.
  for (HBRUSH& brush : g_greyBrush) brush = 0;
  const struct {
    const char* name;
    WNDPROC proc;
  } classes[] = {{kBitmapButtonClass, BitmapButtonProc},
                 {kStateButtonClass, StateButtonProc},
                 {kMenuButtonClass, MenuButtonProc}};
  for (const auto& c : classes) {
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = c.proc;
    wc.cbWndExtra = 2;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = 0;
    wc.lpszClassName = c.name;
    if (!RegisterClass(&wc)) return 0;
  }
  return 1;
}

HWND CreateBitmapButton(HWND parent, uint16_t style, int x, int y, int width, int height,
                        uint16_t command, HBITMAP picture) {
  HWND button = MakeButton(kBitmapButtonClass, parent, style, x, y, width, height, command);
  if (button) SendMessage(button, kButtonSetPicture, picture, 0);
  return button;
}

// With a count outside 1 to kMaxButtonStates, or a null array, the button still exists but has no
// states: it shows no picture and clicks change nothing.
HWND CreateStateButton(HWND parent, uint16_t style, int x, int y, int width, int height,
                       uint16_t command, uint16_t states, const HBITMAP* pictures) {
  HWND button = MakeButton(kStateButtonClass, parent, style, x, y, width, height, command);
  if (button) SendMessage(button, kButtonSetPicture, states, PtrToLParam(pictures));
  return button;
}

// The menu handle is stored as it is and not destroyed here, so the menu has to stay valid while
// the button can open it.
HWND CreateMenuButton(HWND parent, uint16_t style, int x, int y, int width, int height,
                      uint16_t command, HMENU menu, HBITMAP picture) {
  HWND button = MakeButton(kMenuButtonClass, parent, style, x, y, width, height, command);
  if (button) {
    SendMessage(button, kButtonSetMenu, menu, 0);
    SendMessage(button, kButtonSetPicture, picture, 0);
  }
  return button;
}

// The handles are zeroed so that a disabled button painted later makes a new brush and does not
// use a deleted one.
void DeleteBarButtonBrushes() {
  for (HBRUSH& brush : g_greyBrush) {
    if (brush) DeleteObject(brush);
    brush = 0;
  }
}

}  // namespace shell
