// The bars' picture buttons: BitmapButton (a push or toggle button showing
// one bitmap), StateButton (steps through up to four pictures, the last of
// which may stand for a mixed state) and MenuButton (drops a popup menu).
// They tell their parent only through WM_COMMAND with their command id and
// lParam = (button window, code), so the bar can show help while a button
// is held and run the command once it is released.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

namespace shell {

constexpr char kBitmapButtonClass[] = "BitmapButton";
constexpr char kStateButtonClass[] = "StateButton";
constexpr char kMenuButtonClass[] = "MenuButton";

// Style bits (low word of the window style).
constexpr uint16_t kButtonDefault = 0x0001;       // answers DLGC_DEFPUSHBUTTON
constexpr uint16_t kButtonToggle = 0x0002;        // BitmapButton: a click flips checked
constexpr uint16_t kButtonCheckLook = 0x0002;     // StateButton: odd states look checked
constexpr uint16_t kButtonStaysChecked = 0x0004;  // BitmapButton: a click never unchecks
constexpr uint16_t kButtonFlat = 0x0008;          // no focus ring
constexpr uint16_t kButtonMixed = 0x0010;         // StateButton: the last state is mixed
constexpr uint16_t kButtonOnOnly = 0x0020;        // StateButton: advances only from even

// Messages.
constexpr win::UINT kButtonChangeStyle = 1024;  // lParam: clear low word, set high word
constexpr win::UINT kButtonSetCommand = 1025;
constexpr win::UINT kButtonGetCommand = 1026;
constexpr win::UINT kButtonSetState = 1027;     // checked, or the state (-1 mixed)
constexpr win::UINT kButtonGetState = 1028;
constexpr win::UINT kButtonSetPicture = 1029;   // StateButton: wParam states, lParam array
constexpr win::UINT kButtonGetPicture = 1030;
constexpr win::UINT kButtonSetMixed = 1031;
constexpr win::UINT kButtonGetMixed = 1032;
constexpr win::UINT kButtonSetMenu = 1033;
constexpr win::UINT kButtonGetMenu = 1034;

// Notice codes (the high word of WM_COMMAND's lParam).
constexpr uint16_t kButtonNoticeClicked = 0;
constexpr uint16_t kButtonNoticePressed = 2;
constexpr uint16_t kButtonNoticeReleased = 3;

constexpr int kMaxButtonStates = 4;

// The three classes (redrawn on resize, 2 extra window bytes, the arrow
// cursor, no background) and the apply-to control's class: 1, 0 on failure.
int16_t RegisterBarButtonClasses(win::HINSTANCE instance);

// Each creates a hidden child without a control id, with the style plus
// kButtonFlat, and hands it its command, pictures and menu. 0 on failure.
win::HWND CreateBitmapButton(win::HWND parent, uint16_t style, int x, int y, int width,
                             int height, uint16_t command, win::HBITMAP picture);
win::HWND CreateStateButton(win::HWND parent, uint16_t style, int x, int y, int width,
                            int height, uint16_t command, uint16_t states,
                            const win::HBITMAP* pictures);
win::HWND CreateMenuButton(win::HWND parent, uint16_t style, int x, int y, int width,
                           int height, uint16_t command, win::HMENU menu, win::HBITMAP picture);

// Deletes the classes' grey pattern brushes; the next disabled paint makes
// them again.
void DeleteBarButtonBrushes();

// The picture's placement in a client area of cx x cy (flat buttons keep a
// margin of 3, others 4): destination, source offset and copied size.
struct ButtonPicturePlacement {
  int16_t x, y, sourceX, sourceY, width, height;
};
ButtonPicturePlacement LayoutButtonPicture(int cx, int cy, int pictureWidth, int pictureHeight,
                                           bool flat);

}  // namespace shell
