// Dialogs from text templates with every control kind: notifications as
// Windows sends them, keyboard navigation, modal dialogs and their answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/window_surface.h"
#include "platform/kernel/modal_answers.h"
#include "platform/user/resource_text.h"
#include "tests/harness/harness.h"

using namespace win;

namespace {

// Drives dialogs built from text templates with messages, simulated keys and modal loops, then
// compares the controls' state and a log of notifications. EverythingProc appends to g_log, which
// tests clear just before a step they check, since the comparison covers the whole log in order.
// Tests either act directly on the dialog that Modeless returns, whose loop step passes keys to
// IsDialogMessage, or register answers and then call DialogBox, which blocks until the dialog
// ends. The procedures hand results to the tests through file globals. The ids below repeat the
// numbers in kDialog and must change with them.
constexpr int kName = 101, kList = 102, kCombo = 103, kCheck = 104, kRadioA = 105, kRadioB = 106,
              kRadioC = 107, kScroll = 108, kNotes = 109, kOwner = 110, kAuto3 = 111, kDrop = 112,
              kInner = 120;

// The order of the items matters. Tab follows it, and Alt+N on the label reaches the edit because
// the edit comes next. WS_GROUP on 105 opens the radio group and WS_GROUP on the group box closes
// it, so 105 to 107 clear one another. DialogText also checks the total of 17 items and the
// positions of the edit (1) and OK (15).
const char kDialog[] = R"(DIALOG 2000 10, 10, 220, 160
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Everything"
FONT 8, "Helv"
BEGIN
  LTEXT "&Name:", -1, 5, 7, 30, 10
  EDITTEXT 101, 40, 5, 100, 12, ES_AUTOHSCROLL
  LISTBOX 102, 5, 20, 80, 50, LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_TABSTOP
  COMBOBOX 103, 90, 20, 80, 60, CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP
  AUTOCHECKBOX "&Check", 104, 90, 40, 60, 10
  AUTORADIOBUTTON "&Alpha", 105, 90, 52, 60, 10, WS_GROUP | WS_TABSTOP
  AUTORADIOBUTTON "&Beta", 106, 90, 62, 60, 10
  AUTORADIOBUTTON "Gamma", 107, 90, 72, 60, 10
  GROUPBOX "Group", -1, 88, 48, 70, 36, WS_GROUP
  SCROLLBAR 108, 5, 75, 80, 10
  CONTROL "", 109, "EDIT", ES_MULTILINE | ES_AUTOVSCROLL | WS_BORDER | WS_TABSTOP, 5, 90, 100, 30
  CONTROL "", 110, "BUTTON", BS_OWNERDRAW | WS_TABSTOP, 110, 90, 30, 14
  AUTO3STATE "&Three", 111, 150, 90, 60, 10
  COMBOBOX 112, 150, 5, 60, 60, CBS_DROPDOWN | WS_TABSTOP
  PUSHBUTTON "&Inner...", 120, 110, 140, 40, 14
  DEFPUSHBUTTON "OK", IDOK, 5, 140, 40, 14
  PUSHBUTTON "Cancel", IDCANCEL, 50, 140, 40, 14
END
)";

// There is no FONT line, which makes this the dialog that is measured on the system font in the
// units test.
const char kInnerDialog[] = R"(DIALOG 2001 20, 20, 100, 40
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION
CAPTION "Inner"
BEGIN
  EDITTEXT 201, 5, 5, 90, 12
  DEFPUSHBUTTON "OK", IDOK, 5, 22, 40, 14
END
)";

const char kPageDialog[] = R"(DIALOG 2002 30, 40, 100, 40
STYLE WS_CHILD | WS_VISIBLE
BEGIN
  EDITTEXT 301, 5, 5, 60, 12
  AUTOCHECKBOX "&Page check", 302, 5, 20, 60, 10
END
)";

std::vector<std::string> g_log;
// When false, only the procedure's own "ok", "cancel" and "hscroll" entries are logged, which
// hides the notifications that focus changes and key presses cause.
bool g_logNotifications = true;
std::string g_innerText;
int g_innerResult = 0;
HINSTANCE g_instance = 0;
int g_drawItems = 0;

// Makes one log entry from a control id and a notification code: Code(kName, EN_CHANGE) is
// "101:768", as EN_CHANGE is 0x0300.
std::string Code(int id, int code) { return std::to_string(id) + ":" + std::to_string(code); }

BOOL InnerProc(HWND dlg, UINT m, WPARAM wp, LPARAM) {
  switch (m) {
    case WM_INITDIALOG: return TRUE;
    case WM_COMMAND:
      if (wp == IDOK || wp == IDCANCEL) {
        char text[64];
        // The text is read before EndDialog, while the edit still exists; the test looks at it
        // after the dialog is gone. Text beyond 63 characters would be cut.
        GetDlgItemText(dlg, 201, text, sizeof text);
        g_innerText = text;
        EndDialog(dlg, static_cast<int>(wp));
        return TRUE;
      }
      return FALSE;
    default: return FALSE;
  }
}

BOOL EverythingProc(HWND dlg, UINT m, WPARAM wp, LPARAM lp) {
  switch (m) {
    case WM_INITDIALOG:
      // The list and the combo both sort, so the indexes used by the tests follow the alphabet:
      // apple 0, fig 1, pear 2, and green 0, red 1.
      for (const char* s : {"pear", "apple", "fig"}) SendDlgItemMessage(dlg, kList, LB_ADDSTRING, 0, PtrToLParam(s));
      for (const char* s : {"red", "green"}) SendDlgItemMessage(dlg, kCombo, CB_ADDSTRING, 0, PtrToLParam(s));
      SetScrollRange(GetDlgItem(dlg, kScroll), SB_CTL, 0, 10, FALSE);
      g_log.clear();
      return TRUE;
    case WM_MEASUREITEM: return TRUE;
    case WM_DRAWITEM: ++g_drawItems; return TRUE;
    case WM_HSCROLL:
      g_log.push_back("hscroll " + std::to_string(wp));
      return TRUE;
    case WM_COMMAND:
      // wParam is the control's id, while lParam packs the control's handle in the low word and
      // the code in the high word. A low word of zero means that no control sent the command, so
      // it is not logged as a notification.
      if (g_logNotifications && LOWORD(lp) != 0) g_log.push_back(Code(wp, HIWORD(lp)));
      if (wp == kInner && HIWORD(lp) == BN_CLICKED) {
        // This runs a second modal loop inside the handling of WM_COMMAND, so g_innerResult is set
        // only once the inner dialog has ended.
        g_innerResult = DialogBox(g_instance, MAKEINTRESOURCE(2001), dlg, InnerProc);
        return TRUE;
      }
      if (wp == IDOK || wp == IDCANCEL) {
        g_log.push_back(wp == IDOK ? "ok" : "cancel");
        EndDialog(dlg, static_cast<int>(wp));
      }
      return TRUE;
    default: return FALSE;
  }
}

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    g_logNotifications = true;
    g_innerText.clear();
    g_drawItems = 0;
    g_instance = RegisterModule("DLGTEST", "dlgtest");
    // The array is static because the resource table is given its address. Each size leaves out
    // the string's terminating null, and the count of 3 passed below must match the entries.
    static const DataResource data[] = {
        {RT_DIALOG, MAKEINTRESOURCE(2000), kDialog, sizeof kDialog - 1},
        {RT_DIALOG, MAKEINTRESOURCE(2001), kInnerDialog, sizeof kInnerDialog - 1},
        {RT_DIALOG, MAKEINTRESOURCE(2002), kPageDialog, sizeof kPageDialog - 1},
    };
    AddModuleResources(g_instance, ResourceTable{nullptr, 0, data, 3});
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "Owner";
    RegisterClass(&wc);
    owner = CreateWindow("Owner", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400, 0, 0, 0, nullptr);
  }
  // A modeless copy of the dialog, to act on directly.
  HWND Modeless() {
    HWND dlg = CreateDialog(g_instance, MAKEINTRESOURCE(2000), owner, EverythingProc);
    EXPECT_TRUE(dlg);
    // The template has no WS_VISIBLE, so the dialog stays hidden until it is shown here.
    ShowWindow(dlg, SW_SHOW);
    // IsDialogMessage turns Tab, arrows, mnemonics, Enter and Escape into dialog actions, and it
    // dispatches what it accepts. Only messages it declines are dispatched here; otherwise they
    // would be handled twice.
    harness::SetLoopStep([dlg](MSG& msg) {
      if (!IsDialogMessage(dlg, &msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
    });
    // Messages left from creating and showing the dialog are worked off first, so that the log
    // handed to the test starts empty.
    harness::PumpUntilIdle();
    g_log.clear();
    return dlg;
  }
  harness::Session session;
  HWND owner = 0;
};

TEST_F(DialogTest, ProgrammaticChangesNotifyOnlyWhereWindowsDoes) {
  HWND dlg = Modeless();
  // Each row sends one message from code. The edit reports both EN_UPDATE and EN_CHANGE, but
  // selections, checks and list additions made this way report nothing, nor does setting the text
  // of the drop-down combo.
  struct Case {
    const char* what;
    int id;
    UINT message;
    WPARAM wParam;
    const char* text;
    std::vector<std::string> expected;
  } cases[] = {
      {"edit settext", kName, WM_SETTEXT, 0, "abc", {Code(kName, EN_UPDATE), Code(kName, EN_CHANGE)}},
      {"edit replacesel", kName, EM_REPLACESEL, 0, "x", {Code(kName, EN_UPDATE), Code(kName, EN_CHANGE)}},
      {"edit setsel", kName, EM_SETSEL, 0, nullptr, {}},
      {"list setcursel", kList, LB_SETCURSEL, 1, nullptr, {}},
      {"list addstring", kList, LB_ADDSTRING, 0, "kiwi", {}},
      {"combo setcursel", kCombo, CB_SETCURSEL, 1, nullptr, {}},
      {"check setcheck", kCheck, BM_SETCHECK, 1, nullptr, {}},
      {"dropdown settext", kDrop, WM_SETTEXT, 0, "typed", {}},
  };
  for (const auto& c : cases) {
    g_log.clear();
    SendDlgItemMessage(dlg, c.id, c.message, c.wParam, c.text ? PtrToLParam(c.text) : 0);
    EXPECT_EQ(g_log, c.expected) << c.what;
  }
  EXPECT_EQ(harness::ListItems(GetDlgItem(dlg, kList)),
            (std::vector<std::string>{"apple", "fig", "kiwi", "pear"}));  // sorted
  EXPECT_EQ(harness::ItemText(dlg, kDrop), "typed");
}

TEST_F(DialogTest, UserActionsNotifyAsWindowsDoes) {
  HWND dlg = Modeless();
  // A click on an auto radio button checks it and clears its group.
  CheckRadioButton(dlg, kRadioA, kRadioC, kRadioC);
  SetFocus(GetDlgItem(dlg, kRadioB));  // else the edit's EN_KILLFOCUS comes first
  g_log.clear();
  harness::ClickButton(dlg, kRadioB);
  EXPECT_EQ(g_log, std::vector<std::string>{Code(kRadioB, BN_CLICKED)});
  EXPECT_EQ(harness::Checked(dlg, kRadioB), 1);
  EXPECT_EQ(harness::Checked(dlg, kRadioC), 0);
  // Auto 3-state cycles 0, 1, 2.
  harness::ClickButton(dlg, kAuto3);
  // The box starts at 0, so two clicks bring it to 2, the indeterminate state.
  harness::ClickButton(dlg, kAuto3);
  EXPECT_EQ(harness::Checked(dlg, kAuto3), 2);
  SetFocus(GetDlgItem(dlg, kList));
  g_log.clear();
  harness::SelectListItem(dlg, kList, 2);
  EXPECT_EQ(g_log, std::vector<std::string>{Code(kList, LBN_SELCHANGE)});
  EXPECT_EQ(harness::ListSelection(GetDlgItem(dlg, kList)), 2);
  SetFocus(GetDlgItem(dlg, kCombo));
  g_log.clear();
  harness::PickComboItem(dlg, kCombo, 0);
  // The order counts as well as the codes: the list opens, the selection changes, the choice is
  // accepted, and the list closes.
  std::vector<std::string> pick{Code(kCombo, CBN_DROPDOWN), Code(kCombo, CBN_SELCHANGE),
                                Code(kCombo, CBN_SELENDOK), Code(kCombo, CBN_CLOSEUP)};
  EXPECT_EQ(g_log, pick);
  EXPECT_EQ(harness::ItemText(dlg, kCombo), "green");  // sorted: green, red
  // Typing into the drop-down combo's edit.
  SetFocus(GetWindow(GetDlgItem(dlg, kDrop), GW_CHILD));
  g_log.clear();
  harness::Type("z");
  EXPECT_EQ(g_log, (std::vector<std::string>{Code(kDrop, CBN_EDITUPDATE), Code(kDrop, CBN_EDITCHANGE)}));
  // The scroll bar control reports to its parent with its handle.
  g_log.clear();
  SetFocus(GetDlgItem(dlg, kScroll));
  harness::PressKey(VK_RIGHT);
  // One key press gives two scroll messages: 1 is SB_LINEDOWN, the step itself, and 8 is
  // SB_ENDSCROLL, sent when the key is released.
  EXPECT_EQ(g_log, (std::vector<std::string>{"hscroll 1", "hscroll 8"}));
  // Owner-drawn buttons are painted by their parent.
  InvalidateRect(GetDlgItem(dlg, kOwner), nullptr, TRUE);
  harness::PumpUntilIdle();
  EXPECT_GE(g_drawItems, 1);
}

TEST_F(DialogTest, KeyboardNavigationTabArrowsMnemonicsEnterEscape) {
  HWND dlg = Modeless();
  EXPECT_EQ(GetFocus(), GetDlgItem(dlg, kName));  // the first tab stop
  harness::PressKey(VK_TAB);
  EXPECT_EQ(GetFocus(), GetDlgItem(dlg, kList));
  harness::PressKey(VK_TAB, harness::kShift);
  EXPECT_EQ(GetFocus(), GetDlgItem(dlg, kName));
  // Alt+mnemonic of a check box clicks it; of a label focuses what follows.
  harness::PressKey('C', harness::kAlt);
  EXPECT_EQ(harness::Checked(dlg, kCheck), 1);
  SetFocus(GetDlgItem(dlg, kList));
  harness::PressKey('N', harness::kAlt);
  EXPECT_EQ(GetFocus(), GetDlgItem(dlg, kName));
  // Arrows move within the radio group and check auto radio buttons.
  harness::PressKey('A', harness::kAlt);
  EXPECT_EQ(harness::Checked(dlg, kRadioA), 1);
  // Down moves from 105 to 106, and the auto radio style moves the check along with the focus.
  harness::PressKey(VK_DOWN);
  EXPECT_EQ(GetFocus(), GetDlgItem(dlg, kRadioB));
  EXPECT_EQ(harness::Checked(dlg, kRadioB), 1);
  EXPECT_EQ(harness::Checked(dlg, kRadioA), 0);
  // Enter in the multi-line edit (no ES_WANTRETURN) presses the default.
  SetFocus(GetDlgItem(dlg, kNotes));
  // Only the outcome of Enter matters from here on, so the notifications are kept out of the log.
  g_logNotifications = false;
  g_log.clear();
  harness::PressKey(VK_RETURN);
  EXPECT_EQ(g_log, std::vector<std::string>{"ok"});
  g_log.clear();
  // Enter has ended the first dialog, so Escape needs a new one. Modeless also points the loop
  // step at it; the old step would go on asking the ended dialog.
  HWND dlg2 = Modeless();
  g_logNotifications = false;
  harness::PressKey(VK_ESCAPE);
  EXPECT_EQ(g_log, std::vector<std::string>{"cancel"});
  DestroyWindow(dlg2);
}

TEST_F(DialogTest, IntegersInDialogItems) {
  HWND dlg = Modeless();
  // Values are 16 bits wide. Unsigned 65535 fits and 65536 does not; signed 40000 is above 32767
  // and fails. A minus sign is refused when unsigned, leading spaces are skipped, and trailing
  // letters or empty text fail. A failure gives the value 0.
  struct Case {
    const char* text;
    BOOL isSigned;
    BOOL translated;
    int value;
  } cases[] = {{"42", FALSE, TRUE, 42},     {"  -7", TRUE, TRUE, -7}, {"-7", FALSE, FALSE, 0},
               {"12x", TRUE, FALSE, 0},     {"", TRUE, FALSE, 0},     {"65535", FALSE, TRUE, 65535},
               {"65536", FALSE, FALSE, 0},  {"40000", TRUE, FALSE, 0}};
  for (const auto& c : cases) {
    SetDlgItemText(dlg, kName, c.text);
    // 2 is neither TRUE nor FALSE, so a call that leaves the flag alone fails the check.
    BOOL translated = 2;
    UINT v = GetDlgItemInt(dlg, kName, &translated, c.isSigned);
    EXPECT_EQ(translated, c.translated) << c.text;
    // The signed result comes back in an unsigned type. Narrowing it to 16 bits restores the sign:
    // 0xFFF9 becomes -7.
    if (c.isSigned)
      EXPECT_EQ(static_cast<int16_t>(v), c.value) << c.text;
    else
      EXPECT_EQ(static_cast<int>(v), c.value) << c.text;
  }
  SetDlgItemInt(dlg, kName, static_cast<UINT>(-12), TRUE);
  EXPECT_EQ(harness::ItemText(dlg, kName), "-12");
}

TEST_F(DialogTest, ModalDialogInsideModalDialogWithAnswers) {
  // Both answers are registered before DialogBox, since the inner dialog opens while the outer
  // one's answer is still running.
  harness::AnswerDialog(MAKEINTRESOURCE(2000), [](HWND dlg) {
    EXPECT_FALSE(IsWindowEnabled(GetParent(dlg)));  // the owner is disabled
    harness::SetText(dlg, kName, "outer");
    harness::Press(dlg, kInner);  // runs the inner modal dialog
    EXPECT_EQ(g_innerResult, IDOK);
    EXPECT_TRUE(IsWindowEnabled(dlg));  // enabled again after the inner one
    harness::Press(dlg, IDOK);
  });
  harness::AnswerDialog(MAKEINTRESOURCE(2001), [](HWND dlg) {
    // The text goes to whichever control has the focus, here the inner dialog's edit, its first
    // tab stop.
    harness::Type("in");
    harness::Press(dlg, IDOK);
  });
  int r = DialogBox(g_instance, MAKEINTRESOURCE(2000), owner, EverythingProc);
  EXPECT_EQ(r, IDOK);
  EXPECT_EQ(g_innerText, "in");
  EXPECT_TRUE(IsWindowEnabled(owner));
  ASSERT_EQ(DialogLog().size(), 2u);
  // Dialogs are logged as they end, so the inner one comes first. A template named by number is
  // logged as "#" and the number.
  EXPECT_EQ(DialogLog()[0].templateName, "#2001");
  EXPECT_EQ(DialogLog()[1].result, IDOK);
}

int g_unanswered = 0;
// Stands in for the usual handler of a dialog that has no answer. The value it returns becomes the
// result of DialogBox.
int CountUnanswered(const char*, const char*) {
  ++g_unanswered;
  return IDCANCEL;
}

TEST_F(DialogTest, UnansweredDialogIsReportedAndCancelled) {
  g_unanswered = 0;
  UnansweredModalHandler previous = SetUnansweredModalHandler(CountUnanswered);
  int r = DialogBox(g_instance, MAKEINTRESOURCE(2001), owner, InnerProc);
  // The earlier handler is put back at once, since the setting would otherwise carry over to later
  // tests.
  SetUnansweredModalHandler(previous);
  EXPECT_EQ(g_unanswered, 1);
  EXPECT_EQ(r, IDCANCEL);
  EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(DialogTest, MissingTemplateFailsWithMinusOne) {
  // No resource has the number 4242. The result -1 cannot be mistaken for a button id such as
  // IDCANCEL.
  EXPECT_EQ(DialogBox(g_instance, MAKEINTRESOURCE(4242), owner, InnerProc), -1);
}

TEST(DialogText, TemplatesParseAndBadOnesAreRefused) {
  detail::DialogTemplate t;
  std::string error;
  ASSERT_TRUE(detail::ParseDialogTemplate(kDialog, &t, &error)) << error;
  EXPECT_EQ(t.caption, "Everything");
  EXPECT_EQ(t.items.size(), 17u);
  EXPECT_EQ(t.items[1].className, "EDIT");
  // The template line gives only ES_AUTOHSCROLL; the tab stop comes from the EDITTEXT keyword
  // itself.
  EXPECT_TRUE(t.items[1].style & WS_TABSTOP);
  EXPECT_TRUE(t.items[1].style & ES_AUTOHSCROLL);
  EXPECT_EQ(t.items[15].id, IDOK);
  // Three ways to fail: a rectangle with three numbers instead of four, a label without id and
  // position, and an unknown style name, which the error text must repeat.
  EXPECT_FALSE(detail::ParseDialogTemplate("DIALOG 1 0, 0, 10", &t, &error));
  EXPECT_FALSE(detail::ParseDialogTemplate("DIALOG 1 0,0,10,10 BEGIN LTEXT \"x\" END", &t, &error));
  EXPECT_FALSE(detail::ParseDialogTemplate("DIALOG 1 0,0,10,10 STYLE WS_NOPE BEGIN END", &t, &error));
  EXPECT_NE(error.find("WS_NOPE"), std::string::npos);
}

}  // namespace

namespace {

uint32_t Pixel(HWND hwnd, int x, int y) {
  int w = 0, h = 0;
  const uint32_t* pixels = nullptr;
  // 0xDEADBEEF marks a window without a surface or a point beyond its edges. Real results are
  // masked to 24 bits, so they can never equal it.
  if (!surface::ReadWindowSurface(hwnd, &w, &h, &pixels) || x >= w || y >= h) return 0xDEADBEEF;
  return pixels[y * w + x] & 0xFFFFFF;
}

TEST_F(DialogTest, StandardControlsPaintIntoTheirSurfaces) {
  HWND dlg = Modeless();
  CheckDlgButton(dlg, kCheck, 1);
  SendDlgItemMessage(dlg, kList, LB_SETCURSEL, 0, 0);
  // Painting happens when messages are handled, so the surfaces show the new check and selection
  // only after this.
  harness::PumpUntilIdle();
  HWND ok = GetDlgItem(dlg, IDOK);
  RECT r = harness::ClientRect(ok);
  EXPECT_EQ(Pixel(ok, 0, 0), 0x000000u);              // the frame
  EXPECT_EQ(Pixel(ok, r.right - 4, 4), 0xC0C0C0u);    // the face
  HWND list = GetDlgItem(dlg, kList);
  EXPECT_EQ(Pixel(list, 1, 8), 0x000080u);            // the selected first item, highlighted
  HWND check = GetDlgItem(dlg, kCheck);
  RECT cr = harness::ClientRect(check);
  // The box is 12 pixels high and centred vertically: in a control 16 high, its top row is (16 -
  // 12) / 2 = 2.
  EXPECT_EQ(Pixel(check, 0, (cr.bottom - 12) / 2), 0x000000u);  // the box's corner
  const char* dir = std::getenv("QUORVEL_WINDIR");
  EXPECT_TRUE(harness::SaveSurface(ok, std::string(dir) + "/ok.png"));
}

}  // namespace

namespace {

TEST_F(DialogTest, QuitReadByAModalLoopEndsItAndReachesTheOuterLoop) {
  // The answer posts WM_QUIT and does not end the dialog itself, so it is the quit message that
  // must stop the modal loop.
  harness::AnswerDialog(MAKEINTRESOURCE(2001), [](HWND) { PostQuitMessage(5); });
  int r = DialogBox(g_instance, MAKEINTRESOURCE(2001), owner, InnerProc);
  EXPECT_EQ(r, IDCANCEL);
  MSG msg;
  // The modal loop has already taken WM_QUIT off the queue once, so finding it here with its exit
  // code of 5 shows that it was posted again for the outer loop.
  ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 5);
  EXPECT_TRUE(IsWindowEnabled(owner));
}

}  // namespace

namespace {

// The list and combo messages' results, including their errors.
TEST_F(DialogTest, ListAndComboMessageResults) {
  HWND dlg = Modeless();
  HWND list = GetDlgItem(dlg, kList);
  HWND combo = GetDlgItem(dlg, kCombo);
  char buffer[32];
  // The rows run in order and build on one another. Row "select 2" picks pear; deleting apple
  // moves it to 1, and inserting zz at 0 moves it back to 2. LB_DELETESTRING returns the number of
  // items left, hence 2. Clearing the combo's selection returns CB_ERR although it succeeds.
  struct Case {
    const char* what;
    HWND target;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT expected;
  } cases[] = {
      {"count", list, LB_GETCOUNT, 0, 0, 3},
      {"text of 1", list, LB_GETTEXT, 1, PtrToLParam(buffer), 3},  // "fig"
      {"text of 9", list, LB_GETTEXT, 9, PtrToLParam(buffer), LB_ERR},
      {"length of 2", list, LB_GETTEXTLEN, 2, 0, 4},
      {"no selection yet", list, LB_GETCURSEL, 0, 0, LB_ERR},
      {"select past the end", list, LB_SETCURSEL, 7, 0, LB_ERR},
      {"select 2", list, LB_SETCURSEL, 2, 0, 2},
      {"find prefix", list, LB_FINDSTRING, static_cast<WPARAM>(-1), PtrToLParam("F"), 1},
      {"find exact", list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), PtrToLParam("fi"), LB_ERR},
      {"item data", list, LB_SETITEMDATA, 0, 77, 0},
      {"read item data", list, LB_GETITEMDATA, 0, 0, 77},
      {"multi only", list, LB_GETSELCOUNT, 0, 0, LB_ERR},
      {"delete 0", list, LB_DELETESTRING, 0, 0, 2},
      {"delete 9", list, LB_DELETESTRING, 9, 0, LB_ERR},
      {"insert at 0", list, LB_INSERTSTRING, 0, PtrToLParam("zz"), 0},  // unsorted insert
      {"combo count", combo, CB_GETCOUNT, 0, 0, 2},
      {"combo exact", combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), PtrToLParam("RED"), 1},
      {"combo text length", combo, CB_GETLBTEXTLEN, 0, 0, 5},
      {"combo bad index", combo, CB_GETLBTEXT, 5, PtrToLParam(buffer), CB_ERR},
      {"combo select none", combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0, CB_ERR},
      {"combo selection", combo, CB_GETCURSEL, 0, 0, CB_ERR},
      {"combo dropped", combo, CB_GETDROPPEDSTATE, 0, 0, FALSE},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SendMessage(c.target, c.message, c.wParam, c.lParam), c.expected) << c.what;
  EXPECT_EQ(harness::ListItems(list), (std::vector<std::string>{"zz", "fig", "pear"}));
  EXPECT_EQ(harness::ListSelection(list), 2);  // the selection moved with its item
}

}  // namespace

namespace {

// FALSE leaves messages to the default handling; from WM_INITDIALOG it also keeps the dialog
// manager from setting the focus, which the test does itself.
BOOL PageProc(HWND, UINT m, WPARAM, LPARAM) { return m == WM_INITDIALOG ? FALSE : FALSE; }

TEST_F(DialogTest, ChildPageDialogLivesInsideItsDialogAndTakesItsOwnKeys) {
  HWND dlg = Modeless();
  HWND page = CreateDialog(g_instance, MAKEINTRESOURCE(2002), dlg, PageProc);
  ASSERT_TRUE(page);
  EXPECT_EQ(GetParent(page), dlg);
  EXPECT_TRUE(IsWindowVisible(page));
  RECT r = harness::PlacementInParent(page);
  // Only the corner is compared, so the rectangle carries the template's 30, 40 and no size.
  RECT units{30, 40, 0, 0};
  MapDialogRect(page, &units);  // in the page template's own units
  EXPECT_EQ(r.left, units.left);
  EXPECT_EQ(r.top, units.top);
  // The loop offers each message to the page first, then to the dialog.
  harness::SetLoopStep([dlg, page](MSG& msg) {
    // The page's controls are also descendants of the outer dialog, which could take their Tab and
    // mnemonic keys if it were asked first.
    if (IsDialogMessage(page, &msg)) return;
    if (IsDialogMessage(dlg, &msg)) return;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  });
  SetFocus(GetDlgItem(page, 301));
  harness::Type("ab");
  EXPECT_EQ(harness::ItemText(page, 301), "ab");
  harness::PressKey(VK_TAB);
  EXPECT_EQ(GetFocus(), GetDlgItem(page, 302));
  harness::PressKey('P', harness::kAlt);
  EXPECT_EQ(harness::Checked(page, 302), 1);
  // Destroying a window destroys its children, so the page needs no call of its own.
  DestroyWindow(dlg);
  EXPECT_FALSE(IsWindow(page));
}

// Units are measured on the font the dialog's texts are drawn in, so a
// template's one-line controls hold a line of that font.
TEST_F(DialogTest, DialogUnitsAreMeasuredOnTheDialogFont) {
  // Works out the base units separately from the dialog code. The 52 letters' width divided by 26
  // is twice the average, and adding 1 before halving rounds it: 370 / 26 = 14, and (14 + 1) / 2 =
  // 7. A font of 0 means the system font.
  auto measure = [](HWND w, HFONT font, int* avg, int* height) {
    HDC dc = GetDC(w);
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    DWORD extent = GetTextExtent(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52);
    // The old font is selected again before the context is released, so the dialog's font does not
    // stay selected in it.
    SelectObject(dc, old);
    ReleaseDC(w, dc);
    *avg = (LOWORD(extent) / 26 + 1) / 2;
    *height = tm.tmHeight;
  };
  HWND dlg = Modeless();
  HFONT font = static_cast<HFONT>(SendMessage(dlg, WM_GETFONT, 0, 0));
  ASSERT_TRUE(font);
  int avg = 0, height = 0;
  measure(dlg, font, &avg, &height);
  // Four units across and eight down make exactly one base unit each way, so the mapped values
  // equal the average width and the height directly.
  RECT units{4, 8, 0, 0};
  MapDialogRect(dlg, &units);
  EXPECT_EQ(units.left, avg);
  EXPECT_EQ(units.top, height);
  RECT edit;
  GetWindowRect(GetDlgItem(dlg, kName), &edit);  // 12 units high
  // Twelve units are one and a half times the font's height, so a full line has to fit.
  EXPECT_GE(edit.bottom - edit.top, height);

  // Without a font of its own a dialog is measured on the system font.
  HWND inner = CreateDialog(g_instance, MAKEINTRESOURCE(2001), owner, InnerProc);
  ASSERT_TRUE(inner);
  measure(inner, 0, &avg, &height);
  RECT sys{4, 8, 0, 0};
  MapDialogRect(inner, &sys);
  EXPECT_EQ(sys.left, avg);
  EXPECT_EQ(sys.top, height);
  // GetDialogBaseUnits describes the system font, so it is compared while avg and height still
  // hold the inner dialog's measurements, with the width in the low word.
  EXPECT_EQ(GetDialogBaseUnits(), static_cast<DWORD>(MAKELONG(avg, height)));
  DestroyWindow(inner);
  DestroyWindow(dlg);
}

}  // namespace
