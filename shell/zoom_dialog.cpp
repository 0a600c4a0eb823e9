// The Page Zoom dialog (command 197): a percent typed, stepped on a scroll
// bar or fitted, applied to the current page, all pages and the pages to
// come.
#include <algorithm>

#include "engine/rendering.h"
#include "engine/view_helpers.h"
#include "engine/selection_state.h"
#include "platform/user/user.h"
#include "resources/program_resources.h"
#include "shell/page_window.h"
#include "shell/settings_values.h"
#include "shell/zoom.h"
#include "store/utility.h"

namespace shell {

namespace {

constexpr int kEditPercent = 1152;
constexpr int kScrollPercent = 1168;
constexpr int kButton100 = 1025;
constexpr int kButtonFitPage = 1026;
constexpr int kButtonFitObjects = 1027;
constexpr int kButtonApply = 1028;
constexpr int kCheckExisting = 1040;
constexpr int kCheckFuture = 1041;
constexpr int kRadioCurrent = 1056;
constexpr int kRadioAll = 1057;
constexpr uint16_t kStringZoomRange = 4409;

// Set by the two fit buttons and passed to ApplyZoom, so that each page is fitted by itself
// instead of taking the percent shown. Whatever changes the value by other means must clear both
// flags.
bool g_fitPage = false;
bool g_fitObjects = false;
// True while the program itself writes the edit field. That write sends EN_CHANGE at once, which
// would otherwise be taken for typing and clear the fit flags.
bool g_settingValue = false;

// `edit` is false when the value was just typed: rewriting the field then would disturb the user's
// input.
void ShowValue(win::HWND dialog, int value, bool edit) {
  win::SetScrollPos(win::GetDlgItem(dialog, kScrollPercent), win::SB_CTL, value, 1);
  if (edit) {
    g_settingValue = true;
    win::SetDlgItemInt(dialog, kEditPercent, static_cast<win::UINT>(value), 0);
    g_settingValue = false;
  }
}

// With the existing pages unchecked both radio buttons are cleared as well as disabled, so
// ApplyZoomDialog reads `current` and `all` as 0. Checking the box again always starts from the
// current page.
void UpdateZoomScopeButtons(win::HWND dialog) {
  const bool existing = win::IsDlgButtonChecked(dialog, kCheckExisting) != 0;
  win::EnableWindow(win::GetDlgItem(dialog, kRadioCurrent), existing);
  win::EnableWindow(win::GetDlgItem(dialog, kRadioAll), existing);
  if (existing)
    win::CheckRadioButton(dialog, kRadioCurrent, kRadioAll, kRadioCurrent);
  else {
    win::CheckDlgButton(dialog, kRadioCurrent, 0);
    win::CheckDlgButton(dialog, kRadioAll, 0);
  }
}

// Answers 1 when the zoom was applied and 0 when the percent was refused; OK closes the dialog
// only on 1.
int16_t ApplyZoomDialog(win::HWND dialog) {
  win::BOOL ok = 0;
  const win::UINT value = win::GetDlgItemInt(dialog, kEditPercent, &ok, 0);
  // `ok` is 0 for an empty field or one that is no number. The value is read as unsigned, and 10
  // and 400 themselves are accepted.
  if (!ok || value < static_cast<win::UINT>(kMinZoom) || value > static_cast<win::UINT>(kMaxZoom)) {
    store::ShowErrorMessage(kStringZoomRange);
    return 0;
  }
  const int16_t current = win::IsDlgButtonChecked(dialog, kRadioCurrent) ? 1 : 0;
  const int16_t all = win::IsDlgButtonChecked(dialog, kRadioAll) ? 1 : 0;
  const int16_t future = win::IsDlgButtonChecked(dialog, kCheckFuture) ? 1 : 0;
  ApplyZoom(static_cast<int16_t>(value), current, all, future, g_fitPage, g_fitObjects);
  // Scrolling makes sense only if existing pages were zoomed, not when just the scale for future
  // pages changed.
  if (GetUserSettings().AutomaticScrolling && (current || all) && engine::GetCurrentObject())
    engine::ScrollToObject(engine::GetCurrentObject());
  return 1;
}

// Works from the scroll bar's position, not from the edit field. The codes are the standard
// Windows ones: line up and down, page up and down, thumb position and track, top and bottom.
void OnScroll(win::HWND dialog, int code, int thumb) {
  int v = win::GetScrollPos(win::GetDlgItem(dialog, kScrollPercent), win::SB_CTL);
  switch (code) {
    case 0: v = (v <= kMinZoom || v > 32768) ? kMinZoom : v - 1; break;
    case 1: v = std::min(v + 1, static_cast<int>(kMaxZoom)); break;
    // Below 20 a full step of 10 would pass the minimum: 25 goes to 15, but 15 goes to 10.
    case 2: v = v < 20 ? kMinZoom : v - 10; break;
    case 3: v = std::min(v + 10, static_cast<int>(kMaxZoom)); break;
    case 4: case 5: v = thumb; break;
    case 6: v = kMinZoom; break;
    case 7: v = kMaxZoom; break;
    // Other codes, such as the end of scrolling, leave both the value and the fit flags alone.
    default: return;
  }
  ShowValue(dialog, v, true);
  // ShowValue suppresses the EN_CHANGE handling, so the flags have to be cleared here.
  g_fitPage = g_fitObjects = false;
}

win::BOOL ZoomDialogProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  switch (message) {
    case win::WM_INITDIALOG: {
      int zoom = GetCurrentPageZoom();
      if (zoom == 0) zoom = 100;
      // The range is set before the first ShowValue, so that the position is placed within 10 ..
      // 400.
      win::SetScrollRange(win::GetDlgItem(dialog, kScrollPercent), win::SB_CTL, kMinZoom, kMaxZoom, 0);
      ShowValue(dialog, zoom, true);
      g_fitPage = g_fitObjects = false;
      win::CheckDlgButton(dialog, kCheckExisting, 1);
      win::CheckDlgButton(dialog, kCheckFuture, 0);
      UpdateZoomScopeButtons(dialog);
      return 1;
    }
    case win::WM_HSCROLL:
      // The messages are read in the 16-bit layout: the scroll code is in wParam and the thumb
      // position in the low word of lParam; for WM_COMMAND the notification is in the high word.
      OnScroll(dialog, static_cast<int>(wParam), static_cast<int16_t>(win::LOWORD(static_cast<win::DWORD>(lParam))));
      return 1;
    case win::WM_COMMAND: {
      const int id = static_cast<int>(wParam);
      const int code = win::HIWORD(static_cast<win::DWORD>(lParam));
      switch (id) {
        case kEditPercent:
          if (code == win::EN_CHANGE && !g_settingValue) {
            g_fitPage = g_fitObjects = false;
            ShowValue(dialog, static_cast<int>(win::GetDlgItemInt(dialog, kEditPercent, nullptr, 0)), false);
          }
          return 1;
        case kButton100:
          ShowValue(dialog, 100, true);
          g_fitPage = g_fitObjects = false;
          return 1;
        case kButtonFitPage:
        case kButtonFitObjects: {
          const bool page = id == kButtonFitPage;
          const int16_t z = page ? ComputeFitPageZoom() : ComputeFitObjectsZoom();
          // If no fit can be computed the percent shown stays, but the flags below are still set,
          // so Apply asks for the fit of each page anew.
          if (z) ShowValue(dialog, z, true);
          g_fitPage = page;
          g_fitObjects = !page;
          return 1;
        }
        case kCheckExisting:
          UpdateZoomScopeButtons(dialog);
          return 1;
        case kButtonApply:
          ApplyZoomDialog(dialog);
          return 1;
        case win::IDOK:
          if (ApplyZoomDialog(dialog)) win::EndDialog(dialog, 1);
          return 1;
        case win::IDCANCEL:
          win::EndDialog(dialog, 0);
          return 1;
        default:
          return 0;
      }
    }
    default:
      return 0;
  }
}

}  // namespace

void OpenZoomDialog(int16_t) {
  // The call returns only when the dialog is closed. The file-level flags carry no choice over to
  // the next opening, as WM_INITDIALOG clears them.
  win::DialogBox(resources::ProgramInstance(), win::MAKEINTRESOURCE(kZoomDialogId), GetPageWindowFrame(),
                 ZoomDialogProc);
}

}  // namespace shell
