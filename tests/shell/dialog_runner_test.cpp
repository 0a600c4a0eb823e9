// The dialog runner with answered dialogs: handler codes for each kind of
// notification, quiet texts, typing through the edit subclass, scroll
// steps, nesting with owners and the limit of ten, the modeless dialog and
// its loop filter, and the control, list and combo operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "resources/program_resources.h"
#include "shell/dialog_controls.h"
#include "shell/dialog_runner.h"
#include "shell/menu_bar.h"
#include "store/hook_table.h"
#include "tests/harness/harness.h"

using namespace win;

namespace {

// The templates below are raw text and repeat these ids as plain numbers, so an id changed here
// must be changed there too.
constexpr uint16_t kMain = 3000, kInner = 3001;
constexpr uint16_t kEdit = 101, kNotes = 102, kScroll = 103, kList = 104, kCombo = 105,
                   kOpenInner = 106;

// Holds one control for each group of operations the tests exercise. The list box has no LBS_SORT,
// so its entries stay where they are inserted.
const char kMainTemplate[] = R"(DIALOG 3000 10, 10, 220, 160
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Runner"
FONT 8, "Helv"
BEGIN
  EDITTEXT 101, 40, 5, 100, 12, ES_AUTOHSCROLL
  CONTROL "", 102, "EDIT", ES_MULTILINE | WS_BORDER | WS_TABSTOP, 5, 20, 100, 30
  SCROLLBAR 103, 5, 55, 80, 10
  LISTBOX 104, 5, 70, 80, 50, LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP
  COMBOBOX 105, 90, 70, 80, 60, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP
  PUSHBUTTON "&Inner...", 106, 110, 140, 40, 14
  DEFPUSHBUTTON "OK", IDOK, 5, 140, 40, 14
  PUSHBUTTON "Cancel", IDCANCEL, 50, 140, 40, 14
END
)";

const char kInnerTemplate[] = R"(DIALOG 3001 20, 20, 100, 40
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION
CAPTION "Inner"
BEGIN
  EDITTEXT 201, 5, 5, 90, 12
  DEFPUSHBUTTON "OK", IDOK, 5, 22, 40, 14
END
)";

// Runs its body once per process, although SetUp calls it before each test; otherwise the same two
// templates would be added again and again.
void InstallTemplates() {
  static bool done = false;
  if (done) return;
  done = true;
  // Static because the table handed over below points into it. The sizes leave out the terminating
  // NUL of each string.
  static const DataResource data[] = {
      {RT_DIALOG, MAKEINTRESOURCE(kMain), kMainTemplate, sizeof kMainTemplate - 1},
      {RT_DIALOG, MAKEINTRESOURCE(kInner), kInnerTemplate, sizeof kInnerTemplate - 1},
  };
  // The 2 is the number of entries in data and has to grow with it.
  AddModuleResources(resources::InstallProgramResources(), ResourceTable{nullptr, 0, data, 2});
}

// One logged handler call. The equality is what std::count needs to count the scroll
// notifications.
struct Event {
  uint16_t code;
  uint16_t item;
  bool operator==(const Event& o) const { return code == o.code && item == o.item; }
};
// Filled by MainHandler alone. Tests clear it midway, so that entries from initialisation are not
// taken for the effect of a later action.
std::vector<Event> g_events;
bool Logged(uint16_t code, uint16_t item) {
  for (const Event& e : g_events)
    if (e.code == code && e.item == item) return true;
  return false;
}

// No handler here ends a dialog with -1, so that value still standing means the inner dialog never
// ran.
int16_t g_innerResult = -1;
uint32_t g_innerData = 0, g_outerDataAfter = 0;
HWND g_outer = 0, g_innerOwner = 0;

// Reads its data during initialisation and its owner before ending the dialog. The result 7 cannot
// be confused with the 1 or 2 that MainHandler gives.
int16_t InnerHandler(HWND dialog, uint16_t code, uint16_t item, uint16_t, uint16_t) {
  if (code == shell::kDialogInit) g_innerData = shell::GetDialogData();
  if (code == shell::kDialogItemUsed && item == IDOK) {
    g_innerOwner = GetWindow(dialog, GW_OWNER);
    shell::EndCurrentDialog(7);
  }
  return code == shell::kDialogInit ? 1 : 0;
}

// Logs first, then acts. The result tells the tests which button closed the dialog: 1 for OK, 2
// for Cancel.
int16_t MainHandler(HWND dialog, uint16_t code, uint16_t item, uint16_t, uint16_t) {
  if (code < 0x100 || code == shell::kDialogCommand || code == shell::kMsgEditChanged)
    g_events.push_back({code, item});
  switch (code) {
    case shell::kDialogInit:
      g_outer = dialog;
      shell::SetControlText(kEdit, "start");
      shell::SetControlTextNotify(kNotes, "first line");
      // Position 5 lies in the middle of the range, leaving room for the scroll test to step both
      // ways without meeting an end.
      shell::SetScrollControlRange(kScroll, 0, 10);
      shell::SetScrollControlPos(kScroll, 5);
      return 1;
    case shell::kDialogItemUsed:
      if (item == IDOK || item == IDCANCEL) shell::EndCurrentDialog(item == IDOK ? 1 : 2);
      if (item == kOpenInner) {
        // Does not return until the inner dialog has ended, so the next line reads the data with
        // the outer dialog current again: 42 in the nesting test, not 0xBEEF.
        g_innerResult = shell::RunModalDialog(kInner, InnerHandler, 0xBEEF);
        g_outerDataAfter = shell::GetDialogData();
      }
      return 1;
    default:
      return 0;
  }
}

LRESULT FrameProc(HWND hwnd, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProc(hwnd, m, wp, lp); }

// Gives each test its own harness session and a frame window for dialogs to be owned by and
// centred over. The session is a member, so it exists before SetUp and outlives TearDown.
class DialogRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallTemplates();
    g_events.clear();
    g_innerResult = -1;
    g_innerData = g_outerDataAfter = 0;
    g_outer = g_innerOwner = 0;
    WNDCLASS wc{};
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = resources::InstallProgramResources();
    wc.lpszClassName = "Quorvel";
    // RegisterClass returns 0 for a name that is already taken, so this also requires the class of
    // the preceding test to be gone.
    ASSERT_NE(RegisterClass(&wc), 0);
    shell::ResetMenuBarState();
    // The position and size matter: the centre is 100 + 640 / 2 = 420 across and 50 + 480 / 2 =
    // 290 down, which the centring test expects.
    frame = CreateWindow("Quorvel", "Quorvel", WS_OVERLAPPEDWINDOW, 100, 50, 640, 480, 0, 0,
                         wc.hInstance, nullptr);
    ShowWindow(frame, SW_SHOW);
    store::SetFilterLoopMessageHook(nullptr);
  }
  // The hook outlives a test unless it is cleared; the modeless test, for one, finishes with
  // OtherFilter still installed.
  void TearDown() override {
    store::SetFilterLoopMessageHook(nullptr);
    shell::ResetMenuBarState();
  }
  harness::Session session;
  HWND frame = 0;
};

TEST_F(DialogRunnerTest, OkEndsTheDialogAndQuietTextsStayCode273) {
  HWND seen = 0;
  RECT placed{};
  // The answer is registered before the dialog is run, because RunModalDialog returns only once
  // something has ended the dialog. The lambda takes the placement while the window still exists.
  harness::AnswerDialog(MAKEINTRESOURCE(kMain), [&](HWND dlg) {
    seen = dlg;
    GetWindowRect(dlg, &placed);
    EXPECT_EQ(harness::ItemText(dlg, kEdit), "start");
    EXPECT_EQ(shell::GetCurrentDialogFrame()->ready, 1);
    harness::Press(dlg, IDOK);
  });
  EXPECT_EQ(shell::RunModalDialog(kMain, MainHandler, 42), 1);
  EXPECT_EQ(g_outer, seen);
  // The texts set during initialisation and by SetControlText never give
  // code 1; the OK click does.
  EXPECT_FALSE(Logged(shell::kDialogItemUsed, kEdit));
  EXPECT_FALSE(Logged(shell::kDialogItemUsed, kNotes));
  EXPECT_TRUE(Logged(shell::kDialogCommand, kEdit));
  EXPECT_TRUE(Logged(shell::kDialogItemUsed, IDOK));
  // Centred over the frame (100, 50, 740, 530).
  EXPECT_EQ((placed.left + placed.right) / 2, 420);
  // One pixel of tolerance covers the halving of an odd height or an odd remainder.
  EXPECT_NEAR((placed.top + placed.bottom) / 2, 290, 1);
  EXPECT_EQ(shell::GetCurrentDialogFrame(), nullptr);
  EXPECT_EQ(shell::GetFreeDialogSlots(), 10);
}

TEST_F(DialogRunnerTest, TypingReachesTheHandlerThroughTheEditAndScrollBarsStepByOne) {
  harness::AnswerDialog(MAKEINTRESOURCE(kMain), [&](HWND dlg) {
    SetFocus(GetDlgItem(dlg, kEdit));
    harness::PumpUntilIdle();
    // Drops what initialisation logged for the edit. The left arrow then moves the caret without
    // changing the text and must not count as use, while a typed letter must.
    g_events.clear();
    harness::PressKey(VK_LEFT);
    EXPECT_FALSE(Logged(shell::kDialogItemUsed, kEdit));
    harness::Type("a");
    EXPECT_TRUE(Logged(shell::kDialogItemUsed, kEdit));

    HWND bar = GetDlgItem(dlg, kScroll);
    // The lParam follows the 16-bit layout, with the thumb position in the low word and the scroll
    // bar's handle in the high word. The lambda returns the position after the handler has run.
    auto scroll = [&](WPARAM code, int thumb) {
      SendMessage(dlg, WM_HSCROLL, code, MAKELPARAM(static_cast<WORD>(thumb), bar));
      return shell::GetScrollControlPos(kScroll);
    };
    g_events.clear();
    EXPECT_EQ(scroll(SB_LINEDOWN, 0), 6);
    // A page step moves by one just as a line step does: from 5 the position goes to 6, 7, 6 and
    // 5, and the thumb then sets 9 directly.
    EXPECT_EQ(scroll(SB_PAGEDOWN, 0), 7);
    EXPECT_EQ(scroll(SB_PAGEUP, 0), 6);
    EXPECT_EQ(scroll(SB_LINEUP, 0), 5);
    EXPECT_EQ(scroll(SB_THUMBPOSITION, 9), 9);
    EXPECT_EQ(scroll(SB_ENDSCROLL, 0), 9);
    // All six messages are reported, including SB_ENDSCROLL, which leaves the position at 9.
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), Event{shell::kDialogItemUsed, kScroll}), 6);

    // Focusing the multi-line edit leaves the caret at the selection's end.
    HWND notes = GetDlgItem(dlg, kNotes);
    // Selects everything, as the end is limited to the text's length. "first line" has 10
    // characters, so focusing collapses the selection to 10, 10.
    SendMessage(notes, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
    SetFocus(notes);
    int16_t start = -1, end = -1;
    shell::GetControlSelection(kNotes, &start, &end);
    EXPECT_EQ(start, 10);
    EXPECT_EQ(end, 10);
    EXPECT_EQ(shell::GetLastFocusedEdit(), kNotes);

    // Text inserted in front of the selection, which moves along.
    shell::SetControlText(kEdit, "world");
    // Selects "or" in "world". The six characters go in at position 1, giving "whello orld", and
    // the selection moves from 1..3 to 7..9.
    shell::SelectControlText(kEdit, 1, 3);
    EXPECT_EQ(shell::InsertControlText(kEdit, "hello "), 6);
    EXPECT_EQ(harness::ItemText(dlg, kEdit), "whello orld");
    shell::GetControlSelection(kEdit, &start, &end);
    EXPECT_EQ(start, 7);
    EXPECT_EQ(end, 9);
    shell::SetControlInt(kEdit, -12);
    EXPECT_EQ(shell::GetControlInt(kEdit), -12);
    EXPECT_EQ(shell::GetControlTextLength(kEdit), 3);
    EXPECT_EQ(shell::DisableControl(kEdit), 0);
    EXPECT_EQ(shell::EnableControl(kEdit), 1);
    harness::Press(dlg, IDCANCEL);
  });
  EXPECT_EQ(shell::RunModalDialog(kMain, MainHandler, 0), 2);
}

TEST_F(DialogRunnerTest, NestedDialogsAreOwnedByTheirOuterDialog) {
  // Both answers must be in place before the outer dialog runs. Pressing button 106 makes
  // MainHandler run the inner dialog, whose OK ends it with 7.
  harness::AnswerDialog(MAKEINTRESOURCE(kInner), [&](HWND dlg) {
    // Ten slots less the outer and the inner dialog.
    EXPECT_EQ(shell::GetFreeDialogSlots(), 8);
    harness::Press(dlg, IDOK);
  });
  harness::AnswerDialog(MAKEINTRESOURCE(kMain), [&](HWND dlg) {
    EXPECT_EQ(GetWindow(dlg, GW_OWNER), frame);
    harness::Press(dlg, kOpenInner);
    harness::Press(dlg, IDOK);
  });
  EXPECT_EQ(shell::RunModalDialog(kMain, MainHandler, 42), 1);
  EXPECT_EQ(g_innerResult, 7);
  EXPECT_EQ(g_innerOwner, g_outer);
  EXPECT_EQ(g_innerData, 0xBEEFu);
  EXPECT_EQ(g_outerDataAfter, 42u);
}

int g_depth = 0;
std::vector<int16_t> g_results;
// Each dialog opens the next one from its own initialisation. g_depth starts at 1, so the tenth
// dialog raises it to 11, finds no slot left and gets 0 from its call. Results are stored as the
// calls return, innermost first.
int16_t DeepHandler(HWND, uint16_t code, uint16_t item, uint16_t, uint16_t) {
  if (code == shell::kDialogInit && g_depth < 11) {
    ++g_depth;
    if (g_depth == 11) {
      EXPECT_EQ(shell::CanOpenModalDialog(), 0);
    }
    g_results.push_back(shell::RunModalDialog(kInner, DeepHandler, static_cast<uint32_t>(g_depth)));
  }
  if (code == shell::kDialogItemUsed && item == IDOK) shell::EndCurrentDialog(1);
  return 1;
}

TEST_F(DialogRunnerTest, TheEleventhNestedDialogIsNotShown) {
  int shown = 0;
  harness::AnswerDialog(MAKEINTRESOURCE(kInner), [&](HWND dlg) {
    ++shown;
    harness::Press(dlg, IDOK);
  });
  // Counts the outermost dialog, which the test opens itself. Its result is checked directly and
  // is not in g_results, which holds the ten calls made by the handlers.
  g_depth = 1;
  g_results.clear();
  EXPECT_EQ(shell::RunModalDialog(kInner, DeepHandler, 1), 1);
  EXPECT_EQ(shown, 10);
  ASSERT_EQ(g_results.size(), 10u);
  EXPECT_EQ(g_results.front(), 0);  // the innermost call returned at once
  for (size_t i = 1; i < g_results.size(); ++i) EXPECT_EQ(g_results[i], 1);
  EXPECT_EQ(shell::GetFreeDialogSlots(), 10);
}

int16_t ModelessHandler(HWND, uint16_t code, uint16_t item, uint16_t, uint16_t) {
  if (code == shell::kDialogItemUsed && item == IDOK) shell::EndCurrentDialog(1);
  return 1;
}

// Lets every message through; the tests need only its address, to occupy the hook.
int16_t OtherFilter(void*) { return 0; }

TEST_F(DialogRunnerTest, OneModelessDialogHoldsTheLoopFilter) {
  ASSERT_EQ(shell::OpenModelessDialog(kInner, ModelessHandler), 1);
  HWND dialog = shell::GetModelessRunnerDialog();
  ASSERT_TRUE(IsWindow(dialog));
  EXPECT_EQ(GetWindow(dialog, GW_OWNER), frame);
  EXPECT_EQ(store::GetFilterLoopMessageHook(), &shell::ModelessDialogFilter);
  // A second modeless dialog is refused while the first is open, even with the same template and
  // handler.
  EXPECT_EQ(shell::OpenModelessDialog(kInner, ModelessHandler), 0);
  EXPECT_EQ(shell::GetDialogData(), 0u);
  // A modal runner dialog over it, then back.
  harness::AnswerDialog(MAKEINTRESOURCE(kMain), [&](HWND dlg) { harness::Press(dlg, IDOK); });
  EXPECT_EQ(shell::RunModalDialog(kMain, MainHandler, 5), 1);
  // Ending works on the current dialog, so this also shows that the modeless dialog became current
  // again after the modal one closed.
  harness::Press(dialog, IDOK);
  harness::PumpUntilIdle();
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_EQ(shell::GetModelessRunnerDialog(), 0);
  EXPECT_EQ(store::GetFilterLoopMessageHook(), nullptr);
  // Another modeless dialog's filter keeps the runner's closed.
  store::SetFilterLoopMessageHook(OtherFilter);
  EXPECT_EQ(shell::OpenModelessDialog(kInner, ModelessHandler), 0);
}

// The operations take only a control id and find it in the current dialog, so all of them run
// inside the answer, while the dialog is open.
TEST_F(DialogRunnerTest, ListAndComboOperations) {
  harness::AnswerDialog(MAKEINTRESOURCE(kMain), [&](HWND dlg) {
    int16_t index = 0;
    EXPECT_EQ(shell::AddListItem(kList, "beta", 1, &index), 1);
    EXPECT_EQ(index, 0);
    index = 0;
    EXPECT_EQ(shell::AddListItem(kList, "alphabet", 0, &index), 1);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(harness::ListItems(GetDlgItem(dlg, kList)), (std::vector<std::string>{"alphabet", "beta"}));
    char buffer[16];
    // Goes in as the most characters to copy, without the terminator, and comes back as the number
    // copied: "alphabet" is cut to "alpha" with 5, and "beta" turns 10 into 4.
    int16_t max = 5;
    EXPECT_EQ(shell::GetListItemText(kList, 0, &max, buffer), 1);
    EXPECT_STREQ(buffer, "alpha");
    EXPECT_EQ(max, 5);
    max = 10;
    EXPECT_EQ(shell::GetListItemText(kList, 1, &max, buffer), 1);
    EXPECT_STREQ(buffer, "beta");
    EXPECT_EQ(max, 4);
    EXPECT_EQ(shell::GetListItemText(kList, 7, &max, buffer), 0);
    // The array ends with a null pointer. It is released through FreeListItems, which also sets
    // the caller's pointer to null.
    char** all = nullptr;
    ASSERT_EQ(shell::GetAllListItems(kList, &all), 1);
    EXPECT_STREQ(all[0], "alphabet");
    EXPECT_STREQ(all[1], "beta");
    EXPECT_EQ(all[2], nullptr);
    shell::FreeListItems(kList, &all);
    EXPECT_EQ(all, nullptr);
    EXPECT_EQ(shell::GetFirstSelectedListItem(kList), -1);
    EXPECT_EQ(shell::SelectListItem(kList, 1, -128), 1);
    EXPECT_EQ(shell::GetFirstSelectedListItem(kList), 1);
    EXPECT_EQ(shell::IsListItemSelected(kList, 1), 1);
    int16_t count = 0;
    EXPECT_EQ(shell::GetListItemCount(kList, &count), 1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(shell::DeleteListItem(kList, 0), 1);
    // One entry is left by now, so index 5 is out of range and the call reports 0.
    EXPECT_EQ(shell::DeleteListItem(kList, 5), 0);
    EXPECT_EQ(shell::ClearList(kList), 1);
    EXPECT_EQ(shell::GetListItemCount(kList, &count), 1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(shell::GetListItemCount(999, &count), 0);

    // An index of -1 appends, and the result is the place taken. Index 3 with two entries is
    // refused with -1 and adds nothing; index 0 inserts in front, making the order zero, one, two.
    int16_t at = -1;
    EXPECT_EQ(shell::AddComboItem(kCombo, &at, "one"), 0);
    EXPECT_EQ(shell::AddComboItem(kCombo, &at, "two"), 1);
    at = 3;
    EXPECT_EQ(shell::AddComboItem(kCombo, &at, "four"), -1);
    EXPECT_EQ(shell::GetComboCount(kCombo), 2);
    at = 0;
    EXPECT_EQ(shell::AddComboItem(kCombo, &at, "zero"), 0);
    EXPECT_EQ(shell::FindComboItem(kCombo, "two"), 2);
    EXPECT_EQ(shell::FindComboItem(kCombo, "TWO"), -1);
    EXPECT_EQ(shell::SelectComboItem(kCombo, 1), 1);
    EXPECT_EQ(shell::GetComboSelection(kCombo), 1);
    char* copy = nullptr;
    EXPECT_EQ(shell::GetComboItemText(kCombo, 2, &copy), 1);
    EXPECT_STREQ(copy, "two");
    std::free(copy);
    // Index -1 stands for the selected entry, here "one" at 1. The caller frees each copy.
    EXPECT_EQ(shell::GetComboItemText(kCombo, -1, &copy), 1);
    EXPECT_STREQ(copy, "one");
    std::free(copy);
    // Even a failed lookup hands back an allocated empty string, so the caller has to free it in
    // this case as well.
    EXPECT_EQ(shell::GetComboItemText(kCombo, 9, &copy), 0);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "");
    std::free(copy);
    EXPECT_EQ(shell::DeleteComboItemByText(kCombo, "zero"), 1);
    EXPECT_EQ(shell::DeleteComboItemByText(kCombo, "zero"), 0);
    EXPECT_EQ(shell::ClearCombo(kCombo), 1);
    EXPECT_EQ(shell::GetComboCount(kCombo), 0);
    // A missing combo gives -1, which keeps it apart from an empty one with 0.
    EXPECT_EQ(shell::GetComboCount(999), -1);
    harness::Press(dlg, IDOK);
  });
  EXPECT_EQ(shell::RunModalDialog(kMain, MainHandler, 0), 1);
}

}  // namespace
