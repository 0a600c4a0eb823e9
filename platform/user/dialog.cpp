// The dialog manager: dialogs from templates, modal and modeless, the
// dialog class and DefDlgProc, keyboard navigation (IsDialogMessage) and
// the control helpers.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "platform/kernel/modal_answers.h"
#include "platform/user/dialog_answers.h"
#include "platform/gdi/gdi_text.h"
#include "platform/user/gdi_calls.h"
#include "platform/user/resource_text.h"
#include "platform/user/window_internal.h"

namespace win::detail {

namespace {

// Builds dialog windows from text templates and runs them. CreateFromTemplate makes the window and
// its controls, and DefDlgProc attaches a DialogData on WM_NCCREATE, which the other functions
// reach through Data(). For a modal dialog, RunModal disables the owner, pumps messages through
// IsDialogMessage until EndDialog sets the ended flag, then destroys the window and logs the
// result. With its queue empty, it runs a registered answer, waits for input or reports the dialog
// as unanswered. Program code can run inside any sent message, so handles and DialogData pointers
// have to be looked up again afterwards.
constexpr int kDialogExtra = 30;  // DLGWINDOWEXTRA

// Per-dialog state, owned by the window record's control slot. A pointer to it dies with the
// window, so fetch it again through Data() after a call that may run program code.
struct DialogData : ControlData {
  HWND focus = 0;  // the control that had the focus when the dialog lost it
  int defId = IDOK;
  bool ended = false;
  int result = 0;
  bool modal = false;
  // Set only when RunModal itself disabled the owner, so an owner that was already disabled stays
  // that way after the dialog closes.
  HWND disabledOwner = 0;
  // Pixel size of the base units: 4 horizontal template units make baseX pixels, 8 vertical ones
  // make baseY.
  int baseX = 8, baseY = 16;
  HFONT font = 0;
  bool ownFont = false;  // made from the template, deleted with the dialog
  std::string templateName;
};

// The dynamic_cast tells dialogs from other windows that keep control data, so a null result also
// serves as the test for "not a dialog".
DialogData* Data(HWND hwnd) {
  WindowRecord* w = Find(hwnd);
  return w && w->control ? dynamic_cast<DialogData*>(w->control.get()) : nullptr;
}

// A scripted reply to a modal dialog, matched by template name or, when templateKey is empty, by
// exact caption.
struct Answer {
  int id;
  std::string templateKey;  // upper-cased, or empty
  std::string caption;      // when keyed by caption
  DialogAnswer fn;
  // Uses left; zero or a negative count is never used up.
  int count;
};

std::vector<Answer>& Answers() {
  static std::vector<Answer> a;
  return a;
}
int g_nextAnswer = 1;

std::vector<DialogRecord>& Log() {
  static std::vector<DialogRecord> l;
  return l;
}

// Gives names and integer ids one form, so they compare as strings: MAKEINTRESOURCE(5) becomes
// "#5" and "about" becomes "ABOUT". A null name counts as an integer and becomes "#0".
std::string NameKey(LPCSTR name) {
  std::string k = IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<uintptr_t>(name))
                                       : std::string(name ? name : "");
  for (auto& c : k) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return k;
}

// Takes the newest answer that fits, using up one of its counts.
bool TakeAnswer(const std::string& key, const std::string& caption, DialogAnswer* out) {
  // Searching from the back lets a later registration override an earlier one with the same key.
  auto& a = Answers();
  for (auto it = a.rbegin(); it != a.rend(); ++it) {
    bool fits = it->templateKey.empty() ? (it->caption == caption) : (it->templateKey == key);
    if (!fits) continue;
    *out = it->fn;
    // The function was copied out above, so erasing the entry is fine here. std::next(it).base()
    // is the forward iterator to the very element the reverse iterator names.
    if (it->count > 0 && --it->count == 0) a.erase(std::next(it).base());
    return true;
  }
  return false;
}

// Hidden and disabled controls fail the test, so Tab passes over them even when they carry
// WS_TABSTOP.
bool IsTabStop(HWND h) {
  LONG style = GetWindowLong(h, GWL_STYLE);
  return (style & static_cast<LONG>(WS_TABSTOP)) && IsWindowVisible(h) && IsWindowEnabled(h);
}

// The dialog's direct child that holds a window (a combo box's edit maps
// to its combo box).
HWND DirectChild(HWND dialog, HWND hwnd) {
  // Climbs parent links until the parent is the dialog. Meeting a window that is not a child first
  // means the start was outside this dialog, or the dialog itself, and gives 0.
  while (hwnd && GetParent(hwnd) != dialog) {
    WindowRecord* w = Find(hwnd);
    if (!w || !IsChildStyle(w)) return 0;
    hwnd = w->parent;
  }
  return hwnd;
}

// With a message the control can answer for that particular key; with null it describes itself in
// general.
LRESULT DlgCode(HWND control, const MSG* msg) {
  return SendMessage(control, WM_GETDLGCODE, 0, PtrToLParam(msg));
}

// Moves the default look to one button. Only buttons whose current look disagrees with the choice
// are sent BM_SETSTYLE, so repeated calls with the same focus change nothing.
void SetDefaultButton(HWND dialog, HWND focus) {
  DialogData* d = Data(dialog);
  if (!d) return;
  // A push button with the focus is the default; elsewhere the dialog's.
  HWND def = 0;
  if (focus && (DlgCode(focus, nullptr) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
    def = focus;
  else
    def = GetDlgItem(dialog, d->defId);
  WindowRecord* dw = Find(dialog);
  if (!dw) return;
  for (HWND c : dw->children) {
    LRESULT code = DlgCode(c, nullptr);
    if (code & DLGC_DEFPUSHBUTTON && c != def) SendMessage(c, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    if (code & DLGC_UNDEFPUSHBUTTON && c == def) SendMessage(c, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  }
}

// The font a template names, bold as dialogs draw it; 0 for the system
// font.
HFONT TemplateFont(const DialogTemplate& t) {
  if (!(t.style & DS_SETFONT)) return 0;
  // Points become pixels at 96 dpi, rounded by adding half of 72: 8 points give (768 + 36) / 72 =
  // 11. The negative height asks for character height, without internal leading.
  int pt = t.pointSize > 0 ? t.pointSize : 8;
  return CreateFont(-(pt * 96 + 36) / 72, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                    t.faceName.c_str());
}

// Dialog base units are measured on the dialog's font, as Windows does:
// the average width of the 52 letters, rounded, and the character cell's
// height. Templates then fit the font their texts are drawn in.
void MeasureUnits(HFONT font, int* bx, int* by) {
  HDC dc = CreateCompatibleDC(0);
  // The old font goes back into the DC before DeleteDC, so the measured font is not left selected
  // and its owner can delete it later.
  HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  DWORD extent = GetTextExtent(dc, kLetters, 52);
  SelectObject(dc, old);
  DeleteDC(dc);
  *bx = std::max(1, (LOWORD(extent) / 26 + 1) / 2);
  *by = std::max(1, static_cast<int>(tm.tmHeight));
}

// Returns 0 on failure, and also when program code destroys the dialog during its creation. The
// new font belongs to this function until it is stored in DialogData, so the early exits before
// that delete it.
HWND CreateFromTemplate(HINSTANCE instance, const DialogTemplate& t, const std::string& key,
                        HWND owner, DLGPROC proc, LPARAM param, bool modal) {
  HFONT font = TemplateFont(t);
  int bx, by;
  MeasureUnits(font, &bx, &by);
  RECT r;
  // Both edges are scaled and the size is taken from their difference. With bx = 7, x = 1 and cx =
  // 1 give edges 1 and 3, so the width is 2, where scaling cx alone would give 1.
  SetRect(&r, t.x * bx / 4, t.y * by / 8, (t.x + t.cx) * bx / 4, (t.y + t.cy) * by / 8);
  DWORD style = t.style;
  DWORD exStyle = t.exStyle | ((style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0);
  bool child = (style & WS_CHILD) != 0;
  int cw = r.right - r.left, ch = r.bottom - r.top;
  RECT frame{0, 0, static_cast<int16_t>(cw), static_cast<int16_t>(ch)};
  // The template gives the client area. The adjusted rectangle has a negative left and top, which
  // move the window so that the client area lands at the template's position.
  AdjustWindowRectEx(&frame, style, t.menu.empty() ? FALSE : TRUE, exStyle);
  int x = r.left + frame.left, y = r.top + frame.top;
  // A popup's template position is relative to the owner's client area, while CreateWindowEx wants
  // screen coordinates. Child dialogs are already placed relative to their parent, and DS_ABSALIGN
  // asks for screen coordinates.
  if (!child && owner && !(style & DS_ABSALIGN)) {
    POINT o{0, 0};
    ClientToScreen(owner, &o);
    x += o.x;
    y += o.y;
  }
  HMENU menu = 0;
  if (!t.menu.empty() && !child) {
    // A menu name such as "#12" stands for the integer resource 12.
    LPCSTR menuName = t.menu[0] == '#' ? MAKEINTRESOURCE(static_cast<WORD>(std::atoi(t.menu.c_str() + 1)))
                                       : t.menu.c_str();
    menu = LoadMenu(instance, menuName);
  }
  const char* cls = t.className.empty() ? "#32770" : t.className.c_str();
  // Created without WS_VISIBLE so that the dialog does not appear before its controls exist and
  // WM_INITDIALOG has run.
  HWND dlg = CreateWindowEx(exStyle, cls, t.caption.c_str(), style & ~WS_VISIBLE, x, y,
                            frame.right - frame.left, frame.bottom - frame.top, owner, menu,
                            instance, nullptr);
  if (!dlg) {
    if (font) DeleteObject(font);
    return 0;
  }
  DialogData* d = Data(dlg);
  if (!d) {
    if (font) DeleteObject(font);
    // A program class must leave its messages to DefDlgProc.
    DestroyWindow(dlg);
    return 0;
  }
  d->baseX = bx;
  d->baseY = by;
  d->modal = modal;
  d->templateName = key;
  // Stored only after the window exists, so the dialog procedure does not see creation messages
  // such as WM_CREATE.
  SetWindowLong(dlg, DWL_DLGPROC, DlgProcToLong(proc));
  if (font) {
    // The template's font for the dialog and each control (WM_SETFONT
    // before WM_INITDIALOG).
    d->font = font;
    // The font and its ownership are recorded before WM_SETFONT is sent. The handler in DefDlgProc
    // then sees the same handle and leaves ownership alone; otherwise it would store the font as
    // not owned and WM_NCDESTROY would not delete it.
    d->ownFont = true;
    SendMessage(dlg, WM_SETFONT, font, FALSE);
    if (!IsWindow(dlg)) return 0;
  }
  for (const auto& item : t.items) {
    DWORD istyle = item.style | WS_CHILD;
    // Controls scale position and size separately, unlike the dialog's own rectangle.
    int ix = item.x * bx / 4, iy = item.y * by / 8;
    int icx = item.cx * bx / 4, icy = item.cy * by / 8;
    HWND c = CreateWindowEx(item.exStyle | WS_EX_NOPARENTNOTIFY, item.className.c_str(),
                            item.text.c_str(), istyle, ix, iy, icx, icy, dlg,
                            static_cast<HMENU>(static_cast<UINT>(item.id)), instance, nullptr);
    // Creating a control can run the dialog procedure, which may destroy the dialog, so this is
    // checked before the control's handle is judged.
    if (!IsWindow(dlg)) return 0;
    if (!c) {
      DestroyWindow(dlg);
      return 0;
    }
    if (font) SendMessage(c, WM_SETFONT, font, FALSE);
    if (!IsWindow(dlg)) return 0;
    // The low four style bits hold the button type. If several items are default push buttons, the
    // last one sets defId.
    if (((istyle & 0x0F) == BS_DEFPUSHBUTTON) && item.className == "BUTTON") {
      if ((d = Data(dlg))) d->defId = item.id;
    }
  }
  HWND first = GetNextDlgTabItem(dlg, 0, FALSE);
  // A nonzero reply to WM_INITDIALOG asks for the focus to go to the first tab stop; zero means
  // the procedure has placed the focus itself.
  if (SendMessage(dlg, WM_INITDIALOG, first, param) && IsWindow(dlg)) {
    if (first && IsWindow(first)) DlgSetFocus(first);
  }
  if (!IsWindow(dlg)) return 0;
  // Remembers a focus the procedure set directly with SetFocus, which does not pass through
  // DlgSetFocus. A later activation returns there.
  if ((d = Data(dlg)) && !d->focus) d->focus = GetFocus();
  // Modal dialogs are shown by RunModal, after the owner has been disabled.
  if ((style & WS_VISIBLE) && !modal) ShowWindow(dlg, SW_SHOWNORMAL);
  return IsWindow(dlg) ? dlg : 0;
}

// The resource holds template text. The string is built with the resource's size because the data
// need not end in a null. Parse errors go to stderr, and the caller only learns that loading
// failed.
bool LoadTemplate(HINSTANCE instance, LPCSTR name, DialogTemplate* t) {
  HRSRC res = FindResource(instance, name, RT_DIALOG);
  if (!res) return false;
  HGLOBAL mem = LoadResource(instance, res);
  const char* text = static_cast<const char*>(LockResource(mem));
  if (!text) return false;
  std::string error;
  bool ok = ParseDialogTemplate(std::string(text, SizeofResource(instance, res)), t, &error);
  FreeResource(mem);
  if (!ok) std::fprintf(stderr, "dialog template %s: %s\n", NameKey(name).c_str(), error.c_str());
  return ok;
}

// Running modal dialogs, outermost first.
std::vector<HWND>& ModalStack() {
  static std::vector<HWND> s;
  return s;
}

// Ties the stack entry to RunModal's scope, so every way out of that function pops it.
struct ModalScope {
  explicit ModalScope(HWND dlg) { ModalStack().push_back(dlg); }
  ~ModalScope() { ModalStack().pop_back(); }
};

// Runs the dialog to its end and destroys it. The result is the value given to EndDialog, or -1
// when the window was destroyed without leaving its data behind.
int RunModal(HWND dlg, HWND owner) {
  DialogData* d = Data(dlg);
  if (!d) return -1;
  ModalScope scope(dlg);
  if (owner && IsWindowEnabled(owner)) {
    EnableWindow(owner, FALSE);
    if ((d = Data(dlg))) d->disabledOwner = owner;
  }
  ShowWindow(dlg, SW_SHOWNORMAL);
  d = Data(dlg);
  std::string key = d ? d->templateName : "";
  char caption[256] = "";
  GetWindowText(dlg, caption, sizeof caption);
  DialogRecord record{key, caption, 0, false};
  DialogAnswer answer;
  // Looked up after WM_INITDIALOG has run, so a caption set there is the one matched. This uses up
  // one count even if the dialog has already ended.
  bool haveAnswer = TakeAnswer(key, caption, &answer);
  bool answerGiven = false;
  bool quit = false;
  int quitCode = 0;
  for (;;) {
    d = Data(dlg);
    if (!d || d->ended) break;
    MSG msg;
    // Takes messages for any window of the thread, so other windows keep working while the dialog
    // is open.
    if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        quit = true;
        // PeekMessage has removed the WM_QUIT, so its code is kept and posted again once the
        // dialog is gone. Without that, the outer message loop would never learn that the program
        // should stop.
        quitCode = msg.wParam;
        EndDialog(dlg, IDCANCEL);
        break;
      }
      if (!IsDialogMessage(dlg, &msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
      // Idle work starts only when the queue is empty, so an answer sees a dialog that has handled
      // its pending messages.
      continue;
    }
    // Idle.
    if (!(GetWindowLong(dlg, GWL_STYLE) & DS_NOIDLEMSG) && owner && IsWindow(owner))
      SendMessage(owner, WM_ENTERIDLE, 0, MAKELPARAM(dlg, 0));
    // The owner's WM_ENTERIDLE handler may have ended or destroyed the dialog.
    if ((d = Data(dlg)) == nullptr || d->ended) break;
    if (haveAnswer && !answerGiven) {
      // Set before the call so that the answer runs once at most. Messages it posts are handled
      // next; if the dialog is still open at the following idle pass, it is reported as
      // unanswered.
      answerGiven = true;
      record.answered = true;
      answer(dlg);
      continue;
    }
    if (!haveAnswer && GetPresenter() && GetPresenter()->waitForInput) {
      // Blocks until there is input; a false return means none will come, and the dialog is
      // cancelled.
      if (!GetPresenter()->waitForInput(0xFFFFFFFFu)) EndDialog(dlg, IDCANCEL);
      continue;
    }
    std::string what = "dialog " + (key.empty() ? std::string("(from memory)") : key) + " \"" +
                       caption + "\"" + (answerGiven ? ": the answer left it open" : "");
    int r = ReportUnansweredModal("DialogBox", what.c_str());
    // Ending the dialog with the reported value is what lets the loop stop.
    if (IsWindow(dlg)) EndDialog(dlg, r);
  }
  int result = -1;
  if ((d = Data(dlg))) {
    result = d->result;
    // EndDialog normally does this and clears the field. If the procedure called EndDialog during
    // WM_INITDIALOG, though, the owner was disabled only afterwards and must be enabled here.
    if (d->disabledOwner && IsWindow(d->disabledOwner)) EnableWindow(d->disabledOwner, TRUE);
    d->disabledOwner = 0;
  }
  if (IsWindow(dlg)) {
    // Activation goes to the owner's top-level window before the dialog is destroyed, and after
    // the owner was enabled.
    if (owner && IsWindow(owner) && GetActiveWindow() == dlg) SetActiveWindow(TopLevelOf(owner));
    DestroyWindow(dlg);
  }
  record.result = result;
  // Logged on closing, so a nested dialog comes before the one that opened it.
  Log().push_back(record);
  if (quit) PostQuitMessage(quitCode);
  return result;
}

LRESULT DialogClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefDlgProc(hwnd, message, wParam, lParam);
}

// Mnemonic: the control whose text has "&" before the character.
HWND FindMnemonic(HWND dialog, HWND from, char key) {
  WindowRecord* dw = Find(dialog);
  if (!dw || !key) return 0;
  // A copy, because the messages sent in the loop can run code that changes the child list.
  std::vector<HWND> kids = dw->children;
  size_t start = 0;
  HWND direct = DirectChild(dialog, from);
  // The search starts after the focused control and wraps round, so repeated presses cycle through
  // controls sharing a letter. With four children and the focus on index 2, the order is 3, 0, 1,
  // 2.
  for (size_t i = 0; i < kids.size(); ++i)
    if (kids[i] == direct) start = i + 1;
  for (size_t k = 0; k < kids.size(); ++k) {
    HWND c = kids[(start + k) % kids.size()];
    if (!IsWindowVisible(c) || !IsWindowEnabled(c)) continue;
    LRESULT code = DlgCode(c, nullptr);
    LONG style = GetWindowLong(c, GWL_STYLE);
    // In a label with SS_NOPREFIX an "&" is plain text and marks no mnemonic.
    if ((code & DLGC_STATIC) && (style & SS_NOPREFIX) && !(code & DLGC_BUTTON)) continue;
    char text[256];
    GetWindowText(c, text, sizeof text);
    if (MnemonicOf(text) == key) return c;
  }
  return 0;
}

// Returns whether the key was used. The key must already be lower-cased, as IsDialogMessage does.
bool ActOnMnemonic(HWND dialog, HWND from, char key) {
  HWND c = FindMnemonic(dialog, from, key);
  if (!c) return false;
  LRESULT code = DlgCode(c, nullptr);
  if (code & DLGC_STATIC) {
    // A label gives the focus to the next control that takes it.
    HWND next = c;
    // Skips labels and hidden or disabled siblings. If no control takes the focus the key still
    // counts as used, so the caller does not beep.
    for (int guard = 0; guard < 1000; ++guard) {
      next = GetWindow(next, GW_HWNDNEXT);
      if (!next) break;
      if (IsWindowVisible(next) && IsWindowEnabled(next) && !(DlgCode(next, nullptr) & DLGC_STATIC)) {
        DlgSetFocus(next);
        return true;
      }
    }
    return true;
  }
  if (code & DLGC_BUTTON) {
    DlgSetFocus(c);
    PressDialogButton(dialog, GetDlgCtrlID(c));
    return true;
  }
  DlgSetFocus(c);
  return true;
}

}  // namespace

// Starts with the window itself and climbs through child windows, so with nested dialogs the
// innermost one is found.
HWND DialogOf(HWND control) {
  HWND h = control;
  while (h) {
    if (Data(h)) return h;
    WindowRecord* w = Find(h);
    if (!w || !IsChildStyle(w)) return 0;
    h = w->parent;
  }
  return 0;
}

bool IsDialogWindow(HWND hwnd) { return Data(hwnd) != nullptr; }

HWND InnermostModalDialog() {
  auto& s = ModalStack();
  // A destroyed dialog stays on the stack until its RunModal returns, so dead handles are skipped.
  for (auto it = s.rbegin(); it != s.rend(); ++it)
    if (IsWindow(*it)) return *it;
  return 0;
}

// Moves the focus the way dialog navigation does: it selects an edit's whole text, remembers the
// control for the next activation and updates the default button. A plain SetFocus does none of
// this.
void DlgSetFocus(HWND control) {
  if (!IsWindow(control)) return;
  if (DlgCode(control, nullptr) & DLGC_HASSETSEL) SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
  SetFocus(control);
  // The search starts at the parent, so a dialog embedded in another one reports to the outer
  // dialog.
  HWND dlg = DialogOf(GetParent(control));
  if (dlg) {
    if (DialogData* d = Data(dlg)) d->focus = control;
    SetDefaultButton(dlg, control);
  }
}

void RegisterDialogClass() {
  // The extra bytes hold the DWL_ values that DefDlgProc reads and writes.
  RegisterSystemClass("#32770", CS_SAVEBITS, DialogClassProc, kDialogExtra, 0, 0);
}

}  // namespace win::detail

namespace win {

using namespace detail;

// Registers an answer for a template name or integer id, and returns the id that
// RemoveDialogAnswer takes. Dialogs made from memory have no name and can be matched only by
// caption.
int AnswerDialog(LPCSTR templateName, DialogAnswer answer, int count) {
  int id = g_nextAnswer++;
  Answers().push_back({id, NameKey(templateName), "", std::move(answer), count});
  return id;
}

int AnswerDialogByCaption(const std::string& caption, DialogAnswer answer, int count) {
  int id = g_nextAnswer++;
  Answers().push_back({id, "", caption, std::move(answer), count});
  return id;
}

// An id that is unknown or already used up removes nothing.
void RemoveDialogAnswer(int id) {
  auto& a = Answers();
  a.erase(std::remove_if(a.begin(), a.end(), [&](const Answer& x) { return x.id == id; }), a.end());
}

void ClearDialogAnswers() { Answers().clear(); }
const std::vector<DialogRecord>& DialogLog() { return Log(); }
void ClearDialogLog() { Log().clear(); }

// Sends a real mouse click at the middle of the button, so the button changes its own state and
// notifies the dialog as it would for a user. A hidden or disabled button ignores the request.
void PressDialogButton(HWND dialog, int id) {
  HWND b = GetDlgItem(dialog, id);
  if (!b) {
    // No such control: the command still goes, as Enter and Escape send it.
    SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(0, BN_CLICKED));
    return;
  }
  if (!IsWindowEnabled(b) || !IsWindowVisible(b)) return;
  RECT r;
  GetClientRect(b, &r);
  LPARAM mid = MAKELPARAM(static_cast<WORD>(r.right / 2), static_cast<WORD>(r.bottom / 2));
  SendMessage(b, WM_LBUTTONDOWN, MK_LBUTTON, mid);
  // The press itself can lead to the button's destruction.
  if (IsWindow(b)) SendMessage(b, WM_LBUTTONUP, 0, mid);
}

int DialogBox(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc) {
  return DialogBoxParam(instance, name, owner, proc, 0);
}

// Returns -1 when the template cannot be loaded or the window cannot be made.
int DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  DialogTemplate t;
  if (!LoadTemplate(instance, name, &t)) return -1;
  HWND dlg = CreateFromTemplate(instance, t, NameKey(name), owner, proc, param, true);
  if (!dlg) return -1;
  return RunModal(dlg, owner);
}

int DialogBoxIndirectParam(HINSTANCE instance, HGLOBAL dialogTemplate, HWND owner, DLGPROC proc,
                           LPARAM param) {
  const char* text = static_cast<const char*>(GlobalLock(dialogTemplate));
  if (!text) return -1;
  DialogTemplate t;
  std::string error;
  // The text ends at the first null or at the end of the memory block, whichever comes first, so
  // the block needs no terminator.
  bool ok = ParseDialogTemplate(std::string(text, strnlen(text, GlobalSize(dialogTemplate))), &t, &error);
  GlobalUnlock(dialogTemplate);
  if (!ok) return -1;
  HWND dlg = CreateFromTemplate(instance, t, "", owner, proc, param, true);
  if (!dlg) return -1;
  return RunModal(dlg, owner);
}

HWND CreateDialog(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc) {
  return CreateDialogParam(instance, name, owner, proc, 0);
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  DialogTemplate t;
  if (!LoadTemplate(instance, name, &t)) return 0;
  return CreateFromTemplate(instance, t, NameKey(name), owner, proc, param, false);
}

HWND CreateDialogIndirectParam(HINSTANCE instance, const void* dialogTemplate, HWND owner,
                               DLGPROC proc, LPARAM param) {
  if (!dialogTemplate) return 0;
  DialogTemplate t;
  std::string error;
  // No size is known here, so the template text must be null-terminated.
  if (!ParseDialogTemplate(static_cast<const char*>(dialogTemplate), &t, &error)) return 0;
  return CreateFromTemplate(instance, t, "", owner, proc, param, false);
}

// Only marks the dialog as ended and hides it; RunModal destroys it once control is back in its
// loop. A modeless dialog is just hidden and still needs DestroyWindow.
void EndDialog(HWND dialog, int result) {
  DialogData* d = Data(dialog);
  if (!d) return;
  d->ended = true;
  d->result = result;
  if (d->disabledOwner && IsWindow(d->disabledOwner)) {
    // The owner is enabled before the dialog is hidden, because a disabled window cannot take over
    // the activation.
    EnableWindow(d->disabledOwner, TRUE);
    d->disabledOwner = 0;
  }
  if ((d = Data(dialog))) ShowWindow(dialog, SW_HIDE);
}

// Offers each message to the program's dialog procedure first and applies the default behaviour
// only when that returns FALSE.
LRESULT DefDlgProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* w = Find(dlg);
  if (!w) return 0;
  // WM_NCCREATE makes the window a dialog. A program class that does not pass it on gets no
  // DialogData, and CreateFromTemplate then gives up.
  if (message == WM_NCCREATE && !w->control) {
    w->control = std::make_unique<DialogData>();
    if (w->extra.size() < static_cast<size_t>(kDialogExtra)) w->extra.resize(kDialogExtra, 0);
  }
  DLGPROC proc = LongToDlgProc(GetWindowLong(dlg, DWL_DLGPROC));
  if (proc) {
    // Cleared first, so a procedure that returns TRUE without setting DWL_MSGRESULT yields 0 and
    // not the result of an earlier message.
    SetWindowLong(dlg, DWL_MSGRESULT, 0);
    BOOL handled = proc(dlg, message, wParam, lParam);
    if (!IsWindow(dlg)) return 0;
    if (handled) {
      // For these messages the procedure's return value is itself the answer, such as a brush or a
      // comparison; for others TRUE only means handled, and the answer is in DWL_MSGRESULT.
      switch (message) {
        case WM_CTLCOLOR:
        case WM_COMPAREITEM:
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
        case WM_QUERYDRAGICON:
        case WM_INITDIALOG:
          return handled;
        default:
          return GetWindowLong(dlg, DWL_MSGRESULT);
      }
    }
  }
  DialogData* d = Data(dlg);
  switch (message) {
    case WM_INITDIALOG:
      return 0;
    case WM_ERASEBKGND: {
      // Sent as a message so that the dialog procedure can choose the background brush.
      HBRUSH brush = static_cast<HBRUSH>(SendMessage(dlg, WM_CTLCOLOR, wParam, MAKELPARAM(dlg, CTLCOLOR_DLG)));
      if (!brush) brush = SysColorBrush(COLOR_WINDOW);
      RECT r;
      GetClientRect(dlg, &r);
      FillRect(static_cast<HDC>(wParam), &r, brush);
      return 1;
    }
    case WM_ACTIVATE:
      if (!d) break;
      if (LOWORD(wParam) == WA_INACTIVE) {
        // Losing activation saves the focused control, and the branch below restores it. If that
        // control is gone, the first tab stop gets the focus.
        HWND f = GetFocus();
        if (f && IsChild(dlg, f)) d->focus = f;
      } else {
        HWND target = (d->focus && IsWindow(d->focus) && IsChild(dlg, d->focus)) ? d->focus
                                                                               : GetNextDlgTabItem(dlg, 0, FALSE);
        if (target) DlgSetFocus(target);
        else SetFocus(dlg);
      }
      return 0;
    case WM_SETFOCUS: {
      if (!d) break;
      HWND target = (d->focus && IsWindow(d->focus) && IsChild(dlg, d->focus)) ? d->focus
                                                                             : GetNextDlgTabItem(dlg, 0, FALSE);
      if (target) DlgSetFocus(target);
      return 0;
    }
    case WM_SHOWWINDOW:
      if (d && !wParam) {
        // Hiding a window can take the focus away, so it is saved while it can still be read.
        HWND f = GetFocus();
        if (f && IsChild(dlg, f)) d->focus = f;
      }
      return DefWindowProc(dlg, message, wParam, lParam);
    case WM_CLOSE: {
      // Closing acts like the Cancel button: if that is disabled the dialog beeps and stays open,
      // and if there is none the IDCANCEL command is posted anyway.
      HWND cancel = GetDlgItem(dlg, IDCANCEL);
      if (cancel && !IsWindowEnabled(cancel)) {
        MessageBeep(0);
        return 0;
      }
      PostMessage(dlg, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
      return 0;
    }
    case DM_GETDEFID:
      // The id is in the low word and DC_HASDEFID in the high word, so a reply of 0 means there is
      // no default.
      return d && d->defId ? MAKELONG(static_cast<WORD>(d->defId), DC_HASDEFID) : 0;
    case DM_SETDEFID:
      if (d) {
        d->defId = wParam;
        SetDefaultButton(dlg, GetFocus());
      }
      return TRUE;
    case WM_NEXTDLGCTL: {
      HWND target;
      // A nonzero low word of lParam makes wParam the control's handle; otherwise wParam is a
      // direction, nonzero for backwards.
      if (LOWORD(static_cast<DWORD>(lParam)))
        target = wParam;
      else
        target = GetNextDlgTabItem(dlg, GetFocus(), wParam != 0);
      if (target) DlgSetFocus(target);
      return 0;
    }
    case WM_SETFONT:
      // A font made from the template is deleted when another replaces it. Fonts set by the
      // program are only borrowed and stay the program's to delete.
      if (d && d->font != wParam) {
        if (d->ownFont && d->font) DeleteObject(d->font);
        d->ownFont = false;
        d->font = wParam;
      }
      return 0;
    case WM_NCDESTROY:
      if (d && d->ownFont && d->font) {
        DeleteObject(d->font);
        d->font = 0;
        d->ownFont = false;
      }
      return DefWindowProc(dlg, message, wParam, lParam);
    case WM_GETFONT:
      return d ? d->font : 0;
    case WM_CTLCOLOR:
      return DefWindowProc(dlg, message, wParam, lParam);
    case WM_COMMAND:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
      // For the two list box messages -1 asks the list box to do its default action.
      return message == WM_COMMAND ? 0 : -1;
    default:
      break;
  }
  return DefWindowProc(dlg, message, wParam, lParam);
}

// TRUE means the message is finished with, including the case where it was dispatched here, so the
// caller must not dispatch it again.
BOOL IsDialogMessage(HWND dlg, MSG* msg) {
  if (!msg || !IsWindow(dlg)) return FALSE;
  if (msg->hwnd != dlg && !IsChild(dlg, msg->hwnd)) return FALSE;
  HWND target = msg->hwnd;
  switch (msg->message) {
    case WM_KEYDOWN: {
      LRESULT code = DlgCode(target, msg);
      // The control wants this key itself, so leaving the switch passes the message on to
      // TranslateMessage and DispatchMessage below.
      if (code & DLGC_WANTALLKEYS) break;
      switch (msg->wParam) {
        case VK_TAB: {
          if (code & DLGC_WANTTAB) break;
          bool back = GetKeyState(VK_SHIFT) & 0x8000;
          HWND next = GetNextDlgTabItem(dlg, DirectChild(dlg, target), back);
          if (next) DlgSetFocus(next);
          return TRUE;
        }
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
          if (code & DLGC_WANTARROWS) break;
          bool back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
          HWND next = GetNextDlgGroupItem(dlg, DirectChild(dlg, target), back);
          if (next) {
            DlgSetFocus(next);
            LRESULT ncode = DlgCode(next, nullptr);
            // Arrow keys also select within a group of automatic radio buttons. The click makes
            // the button check itself and notify the dialog; one already checked is left alone.
            if ((ncode & DLGC_RADIOBUTTON) &&
                (GetWindowLong(next, GWL_STYLE) & 0x0F) == static_cast<LONG>(BS_AUTORADIOBUTTON) &&
                !SendMessage(next, BM_GETCHECK, 0, 0))
              PressDialogButton(dlg, GetDlgCtrlID(next));
          }
          return TRUE;
        }
        case VK_RETURN: {
          int id = IDOK;
          HWND button = 0;
          // Enter acts on the focused push button, or else on the dialog's default. With no
          // default it falls back to IDOK.
          if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
            button = target;
            id = GetDlgCtrlID(target);
          } else {
            // Asking by message, rather than reading defId, lets the dialog procedure supply its
            // own default.
            LRESULT def = SendMessage(dlg, DM_GETDEFID, 0, 0);
            if (HIWORD(static_cast<DWORD>(def)) == DC_HASDEFID) id = LOWORD(static_cast<DWORD>(def));
            button = GetDlgItem(dlg, id);
          }
          if (button && !IsWindowEnabled(button)) {
            MessageBeep(0);
            return TRUE;
          }
          SendMessage(dlg, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(button, BN_CLICKED));
          return TRUE;
        }
        case VK_ESCAPE: {
          HWND cancel = GetDlgItem(dlg, IDCANCEL);
          if (cancel && !IsWindowEnabled(cancel)) {
            MessageBeep(0);
            return TRUE;
          }
          SendMessage(dlg, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
          return TRUE;
        }
        default:
          break;
      }
      break;
    }
    case WM_CHAR: {
      LRESULT code = DlgCode(target, msg);
      if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) break;
      // These characters are swallowed without a beep, since WM_KEYDOWN carries their action.
      if (msg->wParam == VK_TAB || msg->wParam == 13 || msg->wParam == 27) return TRUE;
      // Reached only when the focused control does not want characters, so a plain letter without
      // Alt works as a mnemonic.
      char key = static_cast<char>(std::tolower(static_cast<unsigned char>(msg->wParam)));
      if (!ActOnMnemonic(dlg, target, key)) MessageBeep(0);
      return TRUE;
    }
    case WM_SYSCHAR: {
      char key = static_cast<char>(std::tolower(static_cast<unsigned char>(msg->wParam)));
      if (ActOnMnemonic(dlg, target, key)) return TRUE;
      // An Alt key that matches no control is dispatched, so that it can still reach the menu.
      break;
    }
    default:
      break;
  }
  TranslateMessage(msg);
  DispatchMessage(msg);
  return TRUE;
}

void MapDialogRect(HWND dlg, RECT* rect) {
  DialogData* d = Data(dlg);
  if (!rect) return;
  int bx = 8, by = 16;
  if (d) bx = d->baseX, by = d->baseY;
  else MeasureUnits(0, &bx, &by);
  // The same scaling as in CreateFromTemplate: with baseX 7 a left of 10 becomes 70 / 4 = 17. A
  // window that is not a dialog uses the system font's units.
  SetRect(rect, rect->left * bx / 4, rect->top * by / 8, rect->right * bx / 4, rect->bottom * by / 8);
}

DWORD GetDialogBaseUnits() {
  int bx, by;
  MeasureUnits(0, &bx, &by);
  // Width in the low word, height in the high word: 8 by 16 gives 0x00100008.
  return static_cast<DWORD>(MAKELONG(bx, by));
}

HWND GetDlgItem(HWND dlg, int id) {
  WindowRecord* w = Find(dlg);
  if (!w) return 0;
  for (HWND c : w->children) {
    WindowRecord* cw = Find(c);
    // Only the low 16 bits count, so an id of -1 finds a control stored as 65535. With duplicate
    // ids the first child in the list wins.
    if (cw && static_cast<int16_t>(cw->id) == static_cast<int16_t>(id)) return c;
  }
  return 0;
}

int GetDlgCtrlID(HWND hwnd) {
  WindowRecord* w = Find(hwnd);
  // Only child windows have an id; others give 0.
  return w && IsChildStyle(w) ? static_cast<int>(w->id) : 0;
}

LRESULT SendDlgItemMessage(HWND dlg, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND c = GetDlgItem(dlg, id);
  return c ? SendMessage(c, message, wParam, lParam) : 0;
}

void SetDlgItemText(HWND dlg, int id, LPCSTR text) {
  HWND c = GetDlgItem(dlg, id);
  if (c) SetWindowText(c, text);
}

int GetDlgItemText(HWND dlg, int id, LPSTR buffer, int size) {
  HWND c = GetDlgItem(dlg, id);
  if (!c) {
    // A missing control leaves an empty string, so the caller does not read an unset buffer.
    if (buffer && size > 0) buffer[0] = 0;
    return 0;
  }
  return GetWindowText(c, buffer, size);
}

void SetDlgItemInt(HWND dlg, int id, UINT value, BOOL isSigned) {
  char text[16];
  if (isSigned)
    std::snprintf(text, sizeof text, "%d", static_cast<int>(static_cast<int16_t>(value)));
  else
    std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(value));
  SetDlgItemText(dlg, id, text);
}

// Accepts blanks around one decimal number, so " -12 " reads as -12, while "12a" and an empty text
// fail. Failure returns 0, which only *translated tells apart from a real zero.
UINT GetDlgItemInt(HWND dlg, int id, BOOL* translated, BOOL isSigned) {
  if (translated) *translated = FALSE;
  char text[64];
  if (!GetDlgItem(dlg, id)) return 0;
  GetDlgItemText(dlg, id, text, sizeof text);
  const char* p = text;
  while (*p == ' ') ++p;
  bool negative = false;
  if (isSigned && *p == '-') {
    negative = true;
    ++p;
  }
  if (*p < '0' || *p > '9') return 0;
  long value = 0;
  while (*p >= '0' && *p <= '9') {
    value = value * 10 + (*p - '0');
    // Stops long digit strings before they overflow, while leaving room for the largest valid
    // value, 65535. The exact range is checked after the sign is applied.
    if (value > 70000) return 0;
    ++p;
  }
  while (*p == ' ') ++p;
  if (*p) return 0;
  if (negative) value = -value;
  if (isSigned ? (value < -32768 || value > 32767) : (value > 65535)) return 0;
  if (translated) *translated = TRUE;
  // A negative number comes back in UINT form, and the caller has to convert it to a signed type.
  return static_cast<UINT>(value);
}

void CheckDlgButton(HWND dlg, int id, UINT check) { SendDlgItemMessage(dlg, id, BM_SETCHECK, check, 0); }

UINT IsDlgButtonChecked(HWND dlg, int id) {
  HWND c = GetDlgItem(dlg, id);
  return c ? static_cast<UINT>(SendMessage(c, BM_GETCHECK, 0, 0)) : 0;
}

// Clears the other buttons in the range, so a checkId outside it clears them all. Ids without a
// control are skipped.
void CheckRadioButton(HWND dlg, int firstId, int lastId, int checkId) {
  for (int id = firstId; id <= lastId; ++id)
    if (GetDlgItem(dlg, id)) CheckDlgButton(dlg, id, id == checkId ? 1 : 0);
}

// Walks the children in list order, wrapping round, and returns the next visible, enabled tab
// stop. Without a starting control it begins at the first child, or at the last when going
// backwards.
HWND GetNextDlgTabItem(HWND dlg, HWND control, BOOL previous) {
  WindowRecord* w = Find(dlg);
  if (!w || w->children.empty()) return 0;
  const auto& kids = w->children;
  int n = static_cast<int>(kids.size());
  int start = -1;
  control = DirectChild(dlg, control);
  for (int i = 0; i < n; ++i)
    if (kids[static_cast<size_t>(i)] == control) start = i;
  // The last step, k = n, comes back to the starting control, so a lone tab stop returns itself.
  // Adding n before the final remainder keeps the index positive: with n = 4, going back from 0
  // gives (-1 + 4) % 4 = 3.
  for (int k = 1; k <= n; ++k) {
    int i;
    if (start < 0)
      i = previous ? n - k : k - 1;
    else
      i = ((start + (previous ? -k : k)) % n + n) % n;
    HWND c = kids[static_cast<size_t>(i)];
    if (IsTabStop(c)) return c;
  }
  return control && IsTabStop(control) ? control : 0;
}

// Moves within the WS_GROUP range around the control, wrapping at its ends. WS_TABSTOP is not
// needed here, so arrows reach radio buttons that Tab skips.
HWND GetNextDlgGroupItem(HWND dlg, HWND control, BOOL previous) {
  WindowRecord* w = Find(dlg);
  control = DirectChild(dlg, control);
  if (!w || !control) return 0;
  const auto& kids = w->children;
  auto pos = std::find(kids.begin(), kids.end(), control);
  if (pos == kids.end()) return 0;
  // The group: from the WS_GROUP control at or before this one up to the
  // next WS_GROUP control.
  size_t idx = static_cast<size_t>(pos - kids.begin());
  size_t first = idx;
  while (first > 0 && !(GetWindowLong(kids[first], GWL_STYLE) & static_cast<LONG>(WS_GROUP))) --first;
  size_t last = idx;
  while (last + 1 < kids.size() && !(GetWindowLong(kids[last + 1], GWL_STYLE) & static_cast<LONG>(WS_GROUP))) ++last;
  size_t count = last - first + 1;
  for (size_t k = 1; k < count; ++k) {
    // Offsets are relative to the group's first control; adding count before subtracting k keeps
    // the unsigned value from wrapping. In a group at 0 to 2 with the control at 1, forward visits
    // 2 then 0, and backward visits 0 then 2.
    size_t off = previous ? (idx - first + count - k) % count : (idx - first + k) % count;
    HWND c = kids[first + off];
    if (IsWindowVisible(c) && IsWindowEnabled(c)) return c;
  }
  // No other usable control in the group, so the focus stays where it is.
  return control;
}

}  // namespace win
