/*
 * Runs dialogs for plain handler functions: SharedDialogProc picks the DialogFrame a message
 * belongs to, makes it current and calls its handler with a translated code. Modal dialogs take
 * their frames from a small stack, while the one modeless dialog has a frame of its own and a main
 * loop filter. Edits are subclassed while a dialog initialises, and DialogEditProc posts their
 * changes back as kMsgEditChanged. EndCurrentDialog and GetDialogData work on the current frame,
 * which each dialog message sets anew.
 */
#include "shell/dialog_runner.h"

#include <cctype>
#include <cstring>
#include <string>

#include "platform/user/user.h"
#include "resources/program_resources.h"
#include "shell/menu_bar.h"
#include "store/hook_table.h"

namespace shell {

namespace {

using namespace win;

struct RunnerState {
  // Filled from the top down, so freeSlots is both the number of free slots and the index of the
  // innermost open dialog: the first dialog takes slot 9, one opened from it slot 8.
  DialogFrame slots[kDialogFrameSlots] = {};
  int freeSlots = kDialogFrameSlots;
  bool haveModeless = false;
  DialogFrame modeless = {};
  DialogFrame* current = nullptr;
  bool quiet = false;
  // The standard Edit procedure, found on the first edit subclassed.
  WNDPROC editProc = nullptr;
  std::string initialDirectory;
};
RunnerState g_run;

HINSTANCE Instance() {
  HINSTANCE instance = resources::ProgramInstance();
  return instance ? instance : resources::InstallProgramResources();
}

DialogFrame* InnermostModal() {
  return g_run.freeSlots < kDialogFrameSlots ? &g_run.slots[g_run.freeSlots] : nullptr;
}

DialogFrame* SelectDialogFrame(HWND dialog) {
  // The modeless window is still 0 until WM_INITDIALOG stores it, so messages arriving earlier
  // inside CreateDialogParam match on that. Other windows go to the innermost modal frame.
  if (g_run.haveModeless && (g_run.modeless.dialog == 0 || g_run.modeless.dialog == dialog))
    return &g_run.modeless;
  return InnermostModal();
}

void ReleaseWhenIdle() {
  // Forgotten with the last dialog, so the next edit subclassed records the procedure afresh.
  if (g_run.freeSlots == kDialogFrameSlots && !g_run.haveModeless) g_run.editProc = nullptr;
}

BOOL SubclassEditChild(HWND child, LPARAM) {
  char name[16];
  GetClassName(child, name, sizeof name);
  for (char* c = name; *c; ++c) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  if (std::strcmp(name, "EDIT") == 0) {
    WNDPROC old = SubclassWindow(child, DialogEditProc);
    // An edit that is already subclassed hands back DialogEditProc itself; recording that would
    // make the procedure call itself without end.
    if (!g_run.editProc && old != DialogEditProc) g_run.editProc = old;
  }
  return TRUE;
}

void SubclassDialogEdits(HWND dialog) { EnumChildWindows(dialog, SubclassEditChild, 0); }

// Line and page steps move a runner dialog's scroll bar by one.
void StepScrollControl(HWND bar, WPARAM code, int thumb) {
  int pos = GetScrollPos(bar, SB_CTL);
  switch (code) {
    case SB_LINEUP: case SB_PAGEUP: --pos; break;
    case SB_LINEDOWN: case SB_PAGEDOWN: ++pos; break;
    case SB_THUMBPOSITION: pos = thumb; break;
    default: return;
  }
  SetScrollPos(bar, SB_CTL, pos, TRUE);
}

int16_t Call(DialogFrame* frame, HWND dialog, uint16_t code, WPARAM item, LPARAM lParam) {
  if (!frame || !frame->handler) return 0;
  return frame->handler(dialog, code, static_cast<uint16_t>(item),
                        LOWORD(static_cast<DWORD>(lParam)), HIWORD(static_cast<DWORD>(lParam)));
}

BOOL SharedDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogFrame* frame = SelectDialogFrame(dialog);
  g_run.current = frame;
  if (!frame) return FALSE;
  // These messages have the numbers 0 and 1, the same as kDialogInit and kDialogItemUsed, so
  // passing them on would look to the handler like those codes.
  if (message == 0 || message == WM_CREATE) return FALSE;
  switch (message) {
    case WM_INITDIALOG: {
      // The window is stored before the handler runs, so operations on the current frame can find
      // it. ready is set only afterwards, so commands raised by the initialisation reach the
      // handler untranslated, as kDialogCommand.
      frame->dialog = dialog;
      frame->lastFocusedEdit = 0;
      SubclassDialogEdits(dialog);
      CenterOnFrame(dialog);
      int16_t result = Call(frame, dialog, kDialogInit, wParam, lParam);
      frame->ready = 1;
      return static_cast<BOOL>(result);
    }
    case WM_COMMAND: {
      if (!frame->ready || g_run.quiet)
        return static_cast<BOOL>(Call(frame, dialog, kDialogCommand, wParam, lParam));
      // lParam holds the control window in its low word and the notification in its high word;
      // wParam is the item id. Notifications not listed below count as the item being used.
      WORD notification = HIWORD(static_cast<DWORD>(lParam));
      uint16_t code = kDialogItemUsed;
      switch (notification) {
        case 2: code = kDialogDoubleClick; break;
        case 3: case 4: case 7: case 8: case 9: case 10:
        case 0x200: case 0x300: case 0x400:
          code = kDialogCommand;
          break;
        case 0x100: {
          frame->lastFocusedEdit = static_cast<uint16_t>(wParam);
          HWND edit = LOWORD(static_cast<DWORD>(lParam));
          // A multi-line edit loses its selection here: with characters 3 to 8 selected, the caret
          // ends up at 8.
          if (IsWindow(edit) && (GetWindowLong(edit, GWL_STYLE) & ES_MULTILINE)) {
            DWORD sel = static_cast<DWORD>(SendMessage(edit, EM_GETSEL, 0, 0));
            WORD end = HIWORD(sel);
            SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(end, end));
          }
          code = kDialogCommand;
          break;
        }
        default: break;
      }
      return static_cast<BOOL>(Call(frame, dialog, code, wParam, lParam));
    }
    case WM_HSCROLL:
    case WM_VSCROLL: {
      // The bar is stepped before the handler is called, so the handler reads the new position. It
      // gets the bar's item id in place of the scroll code in wParam.
      HWND bar = HIWORD(static_cast<DWORD>(lParam));
      StepScrollControl(bar, wParam, static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))));
      return static_cast<BOOL>(
          Call(frame, dialog, kDialogItemUsed, static_cast<WPARAM>(GetDlgCtrlID(bar)), lParam));
    }
    case kMsgEditChanged:
      return static_cast<BOOL>(Call(frame, dialog, kDialogItemUsed, wParam, lParam));
    default:
      return static_cast<BOOL>(Call(frame, dialog, static_cast<uint16_t>(message), wParam, lParam));
  }
}

}  // namespace

LRESULT DialogEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  bool notify = false;
  WORD detail = 0;
  if (message == WM_KEYUP) {
    // Keys from 0x30 up, digits and letters among them, count as changes, as do the three editing
    // keys; the arrow keys, 0x25 to 0x28, stay silent.
    notify = wParam >= 0x30 || wParam == VK_BACK || wParam == VK_DELETE || wParam == VK_INSERT;
    detail = static_cast<WORD>(wParam);
  } else if (message == WM_LBUTTONUP) {
    notify = true;
    detail = static_cast<WORD>(wParam);
  }
  if (notify) {
    DialogFrame* frame = g_run.current;
    HWND target = frame && frame->dialog ? frame->dialog : GetParent(edit);
    // Posted and not sent, so the dialog handles it after the standard procedure below has dealt
    // with the key or mouse release.
    PostMessage(target, kMsgEditChanged, static_cast<WPARAM>(GetDlgCtrlID(edit)),
                MAKELPARAM(edit, detail));
  }
  WNDPROC standard = g_run.editProc;
  if (!standard) return DefWindowProc(edit, message, wParam, lParam);
  return CallWindowProc(standard, edit, message, wParam, lParam);
}

int16_t RunModalDialog(uint16_t templateId, DialogHandler handler, uint32_t callerData) {
  if (g_run.freeSlots == 0) return 0;
  HWND owner = 0;
  if (DialogFrame* outer = InnermostModal()) owner = outer->dialog;
  if (!owner) owner = GetMenuFrameWindow();
  // The frame must be in place before DialogBoxParam, which delivers WM_INITDIALOG and does not
  // return until the dialog ends.
  int slot = --g_run.freeSlots;
  g_run.slots[slot] = DialogFrame{0, 0, callerData, handler, 0};
  g_run.current = &g_run.slots[slot];
  int result = DialogBoxParam(Instance(), MAKEINTRESOURCE(templateId), owner, SharedDialogProc, 0);
  g_run.slots[slot] = DialogFrame{};
  ++g_run.freeSlots;
  g_run.current = InnermostModal();
  if (!g_run.current && g_run.haveModeless) g_run.current = &g_run.modeless;
  ReleaseWhenIdle();
  // A dialog that could not be created gives -1, which is reported as 0, like a full stack.
  return static_cast<int16_t>(result == -1 ? 0 : result);
}

int16_t OpenModelessDialog(uint16_t templateId, DialogHandler handler) {
  // The dialog needs the filter hook for itself, so a hook set by other code blocks it too.
  if (store::GetFilterLoopMessageHook() || g_run.haveModeless) return 0;
  g_run.haveModeless = true;
  g_run.modeless = DialogFrame{0, 0, 0, handler, 0};
  DialogFrame* previous = g_run.current;
  g_run.current = &g_run.modeless;
  HWND dialog = CreateDialogParam(Instance(), MAKEINTRESOURCE(templateId), GetMenuFrameWindow(),
                                  SharedDialogProc, 0);
  if (!dialog) {
    g_run.haveModeless = false;
    g_run.modeless = DialogFrame{};
    g_run.current = previous == &g_run.modeless ? nullptr : previous;
    ReleaseWhenIdle();
    return 0;
  }
  g_run.modeless.dialog = dialog;
  store::SetFilterLoopMessageHook(ModelessDialogFilter);
  return 1;
}

int16_t ModelessDialogFilter(void* message) {
  if (!g_run.haveModeless || !message) return 0;
  HWND dialog = g_run.modeless.dialog;
  if (!IsWindow(dialog)) return 0;
  return IsDialogMessage(dialog, static_cast<MSG*>(message)) ? 1 : 0;
}

void EndCurrentDialog(int16_t code) {
  DialogFrame* frame = g_run.current;
  if (!frame) return;
  frame->ready = 0;
  if (g_run.haveModeless && frame == &g_run.modeless) {
    // The frame is emptied before DestroyWindow, so messages sent during the destruction no longer
    // select it; the window handle has to be copied first. The code is not used for a modeless
    // dialog.
    HWND dialog = frame->dialog;
    g_run.haveModeless = false;
    g_run.modeless = DialogFrame{};
    g_run.current = InnermostModal();
    if (store::GetFilterLoopMessageHook() == ModelessDialogFilter)
      store::SetFilterLoopMessageHook(nullptr);
    if (IsWindow(dialog)) DestroyWindow(dialog);
    ReleaseWhenIdle();
    return;
  }
  // EndDialog only marks the dialog to close; RunModalDialog gives the slot back once
  // DialogBoxParam returns.
  if (frame->dialog) EndDialog(frame->dialog, code);
}

uint32_t GetDialogData() { return g_run.current ? g_run.current->callerData : 0; }
int16_t CanOpenModalDialog() { return g_run.freeSlots > 0 ? 1 : 0; }
DialogFrame* GetCurrentDialogFrame() { return g_run.current; }
int GetFreeDialogSlots() { return g_run.freeSlots; }
HWND GetModelessRunnerDialog() { return g_run.haveModeless ? g_run.modeless.dialog : 0; }
void SetDialogQuiet(bool quiet) { g_run.quiet = quiet; }

void CenterOnFrame(HWND window) {
  if (!IsWindow(window)) return;
  RECT frame{};
  HWND owner = GetMenuFrameWindow();
  if (owner)
    GetWindowRect(owner, &frame);
  else
    SetRect(&frame, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  RECT r{};
  GetWindowRect(window, &r);
  int width = r.right - r.left;
  int height = r.bottom - r.top;
  // For a frame from 100 to 500 and a window 200 wide, x is 300 - 100 = 200.
  int x = (frame.left + frame.right) / 2 - width / 2;
  int y = (frame.top + frame.bottom) / 2 - height / 2;
  // GetParent gives the owner for a popup dialog, so the WS_CHILD test limits the conversion to
  // child windows, whose position is relative to the parent's client area.
  if (HWND parent = GetParent(window); parent && (GetWindowLong(window, GWL_STYLE) & WS_CHILD)) {
    POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    ScreenToClient(parent, &p);
    x = p.x;
    y = p.y;
  }
  SetWindowPos(window, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
}

void SetDialogInitialDirectory(const char* directory) {
  g_run.initialDirectory = directory ? directory : "";
}

// The pointer holds only until the next SetDialogInitialDirectory.
const char* GetDialogInitialDirectory() { return g_run.initialDirectory.c_str(); }

}  // namespace shell
