/*
 * Builds a child window with a check box, up to three radio buttons and a second check box, and
 * turns their check marks into a word of scope bits. The control sits inside a placeholder item,
 * so the code goes up two parents to reach the dialog for its font and for notices. The option
 * word given at creation is kept in the window's extra bytes and consulted again on clicks and
 * reads. RegisterApplyToClass has to succeed before CreateApplyToControl can make a control.
 */
#include "shell/apply_to.h"

#include <cstring>
#include <strings.h>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "shell/dialog_runner.h"
#include "shell/string_loader.h"

namespace shell {

namespace {

using namespace win;

constexpr char kApplyToClass[] = "QuorvelApplyTo";
constexpr uint16_t kStringSetCurrent = 2048;

// Ties one radio button to its three option bits and to the scope bit it yields. Table order is
// the order on screen.
struct RadioSpec {
  int id;
  uint16_t stringId;
  uint32_t chosen, disabled, leftOut;
  uint16_t scope;
};
constexpr RadioSpec kRadios[] = {
    {kApplyButtonSelection, 2049, kApplyOptSelectionChosen, kApplyOptSelectionDisabled,
     kApplyOptSelectionLeftOut, kApplySelection},
    {kApplyButtonPage, 2050, kApplyOptPageChosen, kApplyOptPageDisabled, kApplyOptPageLeftOut,
     kApplyPage},
    {kApplyButtonDocument, 2051, kApplyOptDocumentChosen, kApplyOptDocumentDisabled,
     kApplyOptDocumentLeftOut, kApplyDocument},
};

// The option bits all lie in the low 16 bits, so the rest of the stored long is masked off.
uint32_t Options(HWND control) { return static_cast<uint32_t>(GetWindowLong(control, 0)) & 0xFFFF; }

HWND AddButton(HWND control, int id, uint16_t stringId, DWORD style, int x, int y, int w, int h,
               HFONT font) {
  std::string text = LoadResString(stringId);
  HWND button = CreateWindow("BUTTON", text.c_str(), WS_CHILD | WS_VISIBLE | style, x, y, w, h,
                             control, static_cast<HMENU>(id),
                             static_cast<HINSTANCE>(GetWindowWord(control, GWW_HINSTANCE)), nullptr);
  if (button && font) SendMessage(button, WM_SETFONT, static_cast<WPARAM>(font), 0);
  return button;
}

void CreateButtons(HWND control, uint32_t options) {
  HWND placeholder = GetParent(control);
  HWND dialog = placeholder ? GetParent(placeholder) : 0;
  HFONT font = dialog ? static_cast<HFONT>(SendMessage(dialog, WM_GETFONT, 0, 0)) : 0;
  TEXTMETRIC tm{};
  HDC dc = GetDC(control);
  HGDIOBJ old = font ? SelectObject(dc, font) : 0;
  GetTextMetrics(dc, &tm);
  if (old) SelectObject(dc, old);
  ReleaseDC(control, dc);
  // A row is one and a half text heights plus the leading. Height 16 and leading 0 give 24: the
  // first box is at y 24, three radios at 48, 72 and 96, and the last box at 120 + 8 = 128.
  int h = tm.tmHeight + tm.tmHeight / 2 + tm.tmExternalLeading;
  int cw = tm.tmAveCharWidth;
  RECT client{};
  GetClientRect(control, &client);
  int width = client.right - client.left;

  bool currentChecked = (options & kApplyOptCurrentChecked) != 0;
  HWND current = AddButton(control, kApplyButtonCurrent, kStringSetCurrent,
                           BS_AUTOCHECKBOX | WS_TABSTOP, cw, h, width - 2 * cw, h, font);
  SendMessage(current, BM_SETCHECK, currentChecked ? 1 : 0, 0);
  if (options & kApplyOptCurrentDisabled) EnableWindow(current, FALSE);

  int y = 2 * h;
  bool first = true;
  for (const RadioSpec& r : kRadios) {
    if (options & r.leftOut) continue;
    // The first radio present opens the group, whichever it is, and the last check box's WS_GROUP
    // closes it. Automatic radio buttons clear one another only within a group.
    DWORD style = BS_AUTORADIOBUTTON | (first ? WS_GROUP | WS_TABSTOP : 0);
    HWND radio = AddButton(control, r.id, r.stringId, style, 2 * cw, y, width - 3 * cw, h, font);
    first = false;
    SendMessage(radio, BM_SETCHECK, (options & r.chosen) ? 1 : 0, 0);
    // The radios depend on the first box: while it is unchecked they are disabled whatever their
    // own option says.
    if ((options & r.disabled) || !currentChecked) EnableWindow(radio, FALSE);
    y += h;
  }

  HWND future = AddButton(control, kApplyButtonFuture, 2052,
                          BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, cw, y + h / 3, width - 2 * cw,
                          h, font);
  SendMessage(future, BM_SETCHECK, (options & kApplyOptFutureChecked) ? 1 : 0, 0);
  if (options & kApplyOptFutureDisabled) EnableWindow(future, FALSE);
}

bool Checked(HWND control, int id) {
  HWND button = GetDlgItem(control, id);
  return button && SendMessage(button, BM_GETCHECK, 0, 0) != 0;
}

}  // namespace

int16_t RegisterApplyToClass(HINSTANCE instance) {
  WNDCLASS wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = ApplyToControlProc;
  wc.cbWndExtra = 4;
  wc.hInstance = instance;
  wc.hbrBackground = 0;
  wc.lpszClassName = kApplyToClass;
  return RegisterClass(&wc) ? 1 : 0;
}

LRESULT ApplyToControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      auto* cs = LParamTo<CREATESTRUCT>(lParam);
      uint32_t options = 0;
      if (cs && cs->lpCreateParams) options = *static_cast<const uint32_t*>(cs->lpCreateParams);
      SetWindowLong(control, 0, static_cast<LONG>(options));
      CreateButtons(control, options & 0xFFFF);
      break;
    }
    case WM_COMMAND: {
      int id = static_cast<int>(wParam);
      if (HIWORD(static_cast<DWORD>(lParam)) == BN_CLICKED && id >= kApplyButtonCurrent &&
          id <= kApplyButtonFuture) {
        uint32_t options = Options(control);
        if (id == kApplyButtonCurrent) {
          // An automatic check box has already changed its mark when BN_CLICKED arrives, so this
          // reads the new value.
          bool on = Checked(control, kApplyButtonCurrent);
          for (const RadioSpec& r : kRadios) {
            // A radio disabled by its option stays disabled; checking the first box must not
            // enable it.
            if (options & (r.leftOut | r.disabled)) continue;
            if (HWND radio = GetDlgItem(control, r.id)) EnableWindow(radio, on ? TRUE : FALSE);
          }
        }
        HWND placeholder = GetParent(control);
        HWND dialog = placeholder ? GetParent(placeholder) : 0;
        // Posted, so the dialog handles the new scope after this click has been dealt with.
        if (dialog) PostMessage(dialog, kMsgApplyToScope, 0, ReadApplyToScope(control));
      }
      break;
    }
    default:
      break;
  }
  return DefWindowProc(control, message, wParam, lParam);
}

int16_t CreateApplyToControl(HWND dialog, uint16_t placeholderId, uint32_t options) {
  HWND placeholder = dialog ? GetDlgItem(dialog, placeholderId) : 0;
  if (!placeholder) return 0;
  RECT r{};
  GetClientRect(placeholder, &r);
  // CreateWindow sends WM_CREATE before it returns and the handler copies the value, so the
  // address of a local is enough.
  uint32_t params = options;
  HWND control = CreateWindow(kApplyToClass, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, r.left, r.top,
                              r.right - r.left, r.bottom - r.top, placeholder, 0,
                              static_cast<HINSTANCE>(GetWindowWord(dialog, GWW_HINSTANCE)), &params);
  return control ? 1 : 0;
}

HWND FindApplyToControl(HWND dialog, uint16_t placeholderId) {
  HWND placeholder = dialog ? GetDlgItem(dialog, placeholderId) : 0;
  if (!placeholder) return 0;
  // The control is created with id 0, so it is found by its class name. Windows class names ignore
  // case.
  for (HWND child = GetWindow(placeholder, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    char name[32];
    GetClassName(child, name, sizeof name);
    if (strcasecmp(name, kApplyToClass) == 0) return child;
  }
  return 0;
}

// Counts check marks, whether or not a button is enabled. With the first box and the page radio
// checked the result is 0x0001 | 0x0080 = 0x0081; kApplyOptCurrentNotCounted reduces it to 0x0080.
// A null control gives 0, which is therefore also the answer of GetApplyToScope when it finds no
// control.
uint16_t ReadApplyToScope(HWND control) {
  if (!control) return 0;
  uint32_t options = Options(control);
  uint16_t scope = 0;
  if (Checked(control, kApplyButtonCurrent) && !(options & kApplyOptCurrentNotCounted))
    scope |= kApplySetCurrent;
  for (const RadioSpec& r : kRadios)
    if (!(options & r.leftOut) && Checked(control, r.id)) scope |= r.scope;
  if (Checked(control, kApplyButtonFuture) && !(options & kApplyOptFutureNotCounted))
    scope |= kApplySetFuture;
  return scope;
}

uint16_t GetApplyToScope(HWND dialog, uint16_t placeholderId) {
  return ReadApplyToScope(FindApplyToControl(dialog, placeholderId));
}

}  // namespace shell
