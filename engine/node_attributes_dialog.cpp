/*
 * Runs a modeless dialog that edits node defaults and selected nodes page by page, and a small
 * modal one that saves groups of settings. NodeAttributesCommand creates the main dialog, which
 * hosts one child page at a time; StorePage reads a page into its record before SwitchPage
 * replaces it, and OK hands the records to ApplyNodeAttributes. They share g_state, whose pageType
 * must be set before a window is created, because the dialog procedures read it during creation.
 * Closing takes two stages: CloseNodeAttributes releases page and frame, then FinishClose destroys
 * the dialog, normally from a timer.
 */
#include "engine/node_attributes_dialog.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/connector_attributes.h"
#include "engine/connector_settings.h"
#include "engine/rendering.h"
#include "engine/selection_state.h"
#include "platform/user/lparam_pointers.h"
#include "platform/user/user.h"
#include "shell/diagram_changed.h"
#include "shell/dialog_runner.h"
#include "shell/frame_window.h"
#include "shell/page_window.h"
#include "shell/settings.h"
#include "shell/settings_values.h"
#include "store/geometry.h"
#include "store/hook_table.h"
#include "store/object_fields.h"
#include "store/object_table.h"
#include "store/undo.h"
#include "store/utility.h"

namespace engine {

using store::ObjectField;
using store::ObjectId;

namespace {

constexpr uint16_t kCommandNodeAttributes = 178;
constexpr uint16_t kMainTemplate = 660;
// The page templates in the order of NodeAttributesPage.
constexpr uint16_t kPageTemplates[kNodePageCount] = {661, 663, 662, 664, 665};
constexpr int kFirstTypeButton = 1056;  // Box .. Regular Polygon: 1056 .. 1060
constexpr int kFirstValue = 1152, kSecondValue = 1153, kValueCombo = 1136;
constexpr int kVertexAbove = 1040, kReset = 1033;
constexpr win::UINT kCloseTimer = 999;
constexpr win::UINT kCloseDelay = 10;
// Nodes whose shape the dialog leaves as it is.
constexpr uint32_t kKeepShapeFlag = 0x40000;
constexpr int16_t kShapeRoundedBox = 4, kShapeWedge = 5;

const char* const kCurvatures[] = {"5", "10", "20", "30", "50", "75", "100"};
const char* const kSides[] = {"3", "4", "5", "6", "7", "8"};

// dialog and page are 0 when no window is open, and closing is true between CloseNodeAttributes
// and FinishClose. A record outlives its page window, so going back to a page shows what was
// entered there before.
struct NodeAttributesState {
  win::HWND dialog = 0;
  win::HWND page = 0;
  int16_t pageType = kNodePageBox;
  bool closing = false;
  NodeAttributesPageRecord records[kNodePageCount] = {};
};
NodeAttributesState g_state;

// The ids differ by template: on the Regular Polygon page 1040 is the vertex check box, so Current
// and Future move up to 1041 and 1042.
int CurrentBox(int16_t type) { return type == kNodePageRegularPolygon ? 1041 : 1040; }
int FutureBox(int16_t type) { return type == kNodePageRegularPolygon ? 1042 : 1041; }

// Sizes are shown in points: page units / 4, a remainder of 2 or 3 up.
int16_t FixedToShownPoints(int32_t value) { return QuartersToPoints(store::FixedCoordToInt(value)); }
// 40 points give 160 page units, and times 8192 that is 1310720. The product fits an int32_t for
// every int16_t input.
int32_t PointsToFixed(int16_t points) { return static_cast<int32_t>(points) * 4 * 8192; }
bool InRange(int16_t v, int16_t low, int16_t high) { return v >= low && v <= high; }

int16_t ShapeOf(ObjectId o) { return static_cast<int16_t>(store::GetObjectField(o, ObjectField::Shape)); }
bool KeepsShape(ObjectId o) {
  return (static_cast<uint32_t>(store::GetObjectField(o, ObjectField::Flags)) & kKeepShapeFlag) != 0;
}

// A page's first state. The pages of shapes that can change on selected
// nodes (rounded boxes, wedges) start on the selection when it gives them
// something to show; the others set the defaults only.
NodeAttributesPageRecord MakeRecord(int16_t type) {
  const shell::DocumentSettings& d = shell::GetDocumentSettings();
  // Starts as made, with Future on, Current off and greyed, and both values -1. A -1 that no
  // branch below replaces is shown as blank or Group and fails every range check in
  // ApplyNodeAttributes, so it changes nothing.
  NodeAttributesPageRecord r{1, 0, 1, 0, 1, -1, -1, 0};
  const int16_t count = GetSelectionCount();
  const ObjectId* list = GetSelectionList();
  auto selectedShape = [&](int16_t shape) {
    if (count != 1) return false;
    const ObjectId o = list[0];
    return (store::IsNode(o) || store::IsRegion(o)) && ShapeOf(o) == shape;
  };
  switch (type) {
    case kNodePageBox:
      r.value1 = FixedToShownPoints(d.RectW);
      r.value2 = FixedToShownPoints(d.RectH);
      break;
    case kNodePageEllipse:
      r.value1 = FixedToShownPoints(d.EllipW);
      r.value2 = FixedToShownPoints(d.EllipH);
      break;
    case kNodePageRoundedBox:
    case kNodePageWedge: {
      const bool rounded = type == kNodePageRoundedBox;
      // With several objects the values stay -1, since their sizes or angles may differ. Their
      // shapes are not looked at here; SelectedNodesOfShape picks the fitting ones on OK.
      if (count > 1) {
        r.current = r.currentEnabled = 1;
        r.future = 0;
      } else if (selectedShape(rounded ? kShapeRoundedBox : kShapeWedge)) {
        r.current = r.currentEnabled = 1;
        r.future = 0;
        const ObjectId o = list[0];
        if (rounded) {
          r.value1 = FixedToShownPoints(store::GetObjectField(o, ObjectField::CornerWidth));
        } else {
          const int32_t start = store::GetObjectField(o, ObjectField::WedgeStart);
          // On an object the WedgeEnd field holds the sweep, so the end angle is worked out: start
          // 300 and sweep 90 give 390, shown as 30.
          const int32_t sweep = store::GetObjectField(o, ObjectField::WedgeEnd);
          r.value1 = static_cast<int16_t>(start);
          r.value2 = static_cast<int16_t>(store::PositiveModulo(static_cast<int16_t>(start + sweep), 360));
        }
      } else if (rounded) {
        r.value1 = FixedToShownPoints(d.OvalW);
      } else {
        r.value1 = d.WedgeStart;
        r.value2 = d.WedgeEnd;
      }
      break;
    }
    case kNodePageRegularPolygon:
      r.value1 = d.RegPolySides;
      r.vertexAboveCentre = d.RegPolyVertex == 0 ? 1 : 0;
      break;
    default:
      break;
  }
  return r;
}

// ---- The page's controls ----

void SetNumber(win::HWND page, int id, int16_t value) {
  win::SetDlgItemText(page, id, value == -1 ? "" : std::to_string(value).c_str());
}

// The combo shows its list entry for the value, or the value typed.
void SetComboValue(win::HWND page, int16_t value, const char* blank) {
  const std::string text = value == -1 ? blank : std::to_string(value);
  // A start index of -1 makes the search cover the whole list; the match must be exact so that 5
  // cannot pick 50.
  const auto found = win::SendDlgItemMessage(page, kValueCombo, win::CB_FINDSTRINGEXACT,
                                             static_cast<win::WPARAM>(-1), win::PtrToLParam(text.c_str()));
  win::SendDlgItemMessage(page, kValueCombo, win::CB_SETCURSEL, static_cast<win::WPARAM>(found), 0);
  if (static_cast<int>(found) < 0) win::SetDlgItemText(page, kValueCombo, text.c_str());
}

// A field's number; text that is not a number leaves `was`. Numbers past
// the 16-bit range are kept at its ends, where every range check drops them.
int16_t ReadNumber(win::HWND page, int id, int16_t was) {
  char text[32] = {};
  win::GetDlgItemText(page, id, text, sizeof text);
  const char* p = text;
  while (*p == ' ') ++p;
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(p, &end, 10);
  while (end && *end == ' ') ++end;
  // Blanks after the digits are allowed, anything else is not: "12 " gives 12, while "12 pt" or an
  // emptied field gives was. This is also how the word Group leaves a -1 in place.
  if (end == p || (end && *end != '\0')) return was;
  // errno catches numbers beyond the range of long. A negative one of that kind gives 32767 too,
  // which is still above the highest limit checked, 999.
  if (errno == ERANGE || v > 32767) return 32767;
  if (v < -32768) return -32768;
  return static_cast<int16_t>(v);
}

void ShowRecord(win::HWND page, int16_t type, const NodeAttributesPageRecord& r) {
  win::CheckDlgButton(page, CurrentBox(type), r.current ? 1 : 0);
  win::CheckDlgButton(page, FutureBox(type), r.future ? 1 : 0);
  win::EnableWindow(win::GetDlgItem(page, CurrentBox(type)), r.currentEnabled ? 1 : 0);
  win::EnableWindow(win::GetDlgItem(page, FutureBox(type)), r.futureEnabled ? 1 : 0);
  switch (type) {
    case kNodePageRoundedBox:
      SetComboValue(page, r.value1, "Group");
      break;
    case kNodePageRegularPolygon:
      SetComboValue(page, r.value1, "");
      win::CheckDlgButton(page, kVertexAbove, r.vertexAboveCentre ? 1 : 0);
      break;
    default:
      SetNumber(page, kFirstValue, r.value1);
      SetNumber(page, kSecondValue, r.value2);
      break;
  }
}

// What OK would take from the open page.
void StorePage() {
  // Must run while the page window still exists, hence before ClosePage; with no live window the
  // records stay as they are.
  win::HWND page = g_state.page;
  if (page == 0 || !win::IsWindow(page)) return;
  const int16_t type = g_state.pageType;
  NodeAttributesPageRecord& r = g_state.records[type];
  r.current = win::IsDlgButtonChecked(page, CurrentBox(type)) ? 1 : 0;
  r.future = win::IsDlgButtonChecked(page, FutureBox(type)) ? 1 : 0;
  if (type == kNodePageRoundedBox || type == kNodePageRegularPolygon) {
    r.value1 = ReadNumber(page, kValueCombo, r.value1);
    if (type == kNodePageRegularPolygon) r.vertexAboveCentre = win::IsDlgButtonChecked(page, kVertexAbove) ? 1 : 0;
  } else {
    r.value1 = ReadNumber(page, kFirstValue, r.value1);
    r.value2 = ReadNumber(page, kSecondValue, r.value2);
  }
}

// Changes the controls only; the record follows when StorePage next reads the page, so Cancel
// drops a reset.
void ResetPage(win::HWND page, int16_t type) {
  switch (type) {
    case kNodePageBox:
    case kNodePageEllipse:
      SetNumber(page, kFirstValue, 40);
      SetNumber(page, kSecondValue, 40);
      break;
    case kNodePageRoundedBox:
      SetComboValue(page, 20, "");
      break;
    case kNodePageWedge:
      SetNumber(page, kFirstValue, 0);
      SetNumber(page, kSecondValue, 270);
      break;
    case kNodePageRegularPolygon:
      win::CheckDlgButton(page, kVertexAbove, 1);
      SetComboValue(page, 3, "");
      break;
    default:
      break;
  }
}

win::BOOL PageProc(win::HWND page, win::UINT message, win::WPARAM wParam, win::LPARAM) {
  switch (message) {
    case win::WM_INITDIALOG: {
      const int16_t type = g_state.pageType;
      if (type == kNodePageRoundedBox)
        for (const char* c : kCurvatures)
          win::SendDlgItemMessage(page, kValueCombo, win::CB_ADDSTRING, 0, win::PtrToLParam(c));
      if (type == kNodePageRegularPolygon)
        for (const char* s : kSides)
          win::SendDlgItemMessage(page, kValueCombo, win::CB_ADDSTRING, 0, win::PtrToLParam(s));
      ShowRecord(page, type, g_state.records[type]);
      return 1;
    }
    case win::WM_COMMAND: {
      const int id = static_cast<int>(wParam);
      if (id == win::IDOK || id == win::IDCANCEL) {
        // Enter and Esc in the page answer for the whole dialog; posted, so
        // that the page is not destroyed under its own procedure.
        if (g_state.dialog) win::PostMessage(g_state.dialog, win::WM_COMMAND, static_cast<win::WPARAM>(id), 0);
        return 1;
      }
      if (id == kReset) {
        ResetPage(page, g_state.pageType);
        return 1;
      }
      return 0;
    }
    default:
      return 0;
  }
}

void OpenPage(int16_t type) {
  // Guards the two table lookups that follow; an unknown type opens the Box page.
  if (type < 0 || type >= kNodePageCount) type = kNodePageBox;
  NodeAttributesPageRecord& r = g_state.records[type];
  // Built only on the first visit, or choices made earlier on this page would be overwritten.
  if (!r.made) r = MakeRecord(type);
  g_state.pageType = type;
  g_state.page = win::CreateDialog(shell::GetProgramInstance(), win::MAKEINTRESOURCE(kPageTemplates[type]),
                                   g_state.dialog, PageProc);
  if (g_state.page) win::ShowWindow(g_state.page, win::SW_SHOW);
}

void ClosePage() {
  win::HWND page = g_state.page;
  g_state.page = 0;
  if (page && win::IsWindow(page)) win::DestroyWindow(page);
}

void SwitchPage(int16_t type) {
  if (type == g_state.pageType && g_state.page) return;
  StorePage();
  ClosePage();
  OpenPage(type);
}

int16_t NodeAttributesFilter(void* message) {
  auto* msg = static_cast<win::MSG*>(message);
  if (msg == nullptr) return 0;
  // The page is asked first because it is a dialog of its own: its Tab, arrow and Enter keys must
  // be handled among its own controls. 1 says that the message has been dealt with.
  if (g_state.page && win::IsWindow(g_state.page) && win::IsDialogMessage(g_state.page, msg)) return 1;
  if (g_state.dialog && win::IsWindow(g_state.dialog) && win::IsDialogMessage(g_state.dialog, msg)) return 1;
  return 0;
}

void ForgetDialog() {
  if (store::GetFilterLoopMessageHook() == NodeAttributesFilter) store::SetFilterLoopMessageHook(nullptr);
  g_state = NodeAttributesState{};
}

// The dialog goes from the timer, after the command that closed it has
// returned; the method layer hears of the command's end then.
void FinishClose() {
  // The handle is copied because ForgetDialog zeroes the state. That order also makes WM_DESTROY
  // find a different g_state.dialog, so DestroyWindow does not start the cleanup a second time.
  win::HWND dialog = g_state.dialog;
  if (dialog) win::KillTimer(dialog, kCloseTimer);
  ForgetDialog();
  if (dialog && win::IsWindow(dialog)) win::DestroyWindow(dialog);
  store::CallAfterCommandHook(0, static_cast<int16_t>(kCommandNodeAttributes));
}

void CloseNodeAttributes() {
  if (g_state.closing) return;
  g_state.closing = true;
  for (NodeAttributesPageRecord& r : g_state.records) r = NodeAttributesPageRecord{};
  ClosePage();
  // Enabled before the dialog is destroyed; with the frame still disabled, Windows could pass the
  // activation to another program's window.
  if (win::HWND frame = shell::GetFrameWindow()) win::EnableWindow(frame, 1);
  // Without a timer nothing would finish the close, so it is done at once.
  if (!win::SetTimer(g_state.dialog, kCloseTimer, kCloseDelay, nullptr)) FinishClose();
}

win::BOOL NodeAttributesProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  switch (message) {
    case win::WM_INITDIALOG:
      // Set here already, since OpenPage needs it as the parent and CreateDialog has not returned
      // yet.
      g_state.dialog = dialog;
      win::CheckRadioButton(dialog, kFirstTypeButton, kFirstTypeButton + kNodePageCount - 1,
                            kFirstTypeButton + g_state.pageType);
      OpenPage(g_state.pageType);
      shell::CenterOnFrame(dialog);
      return 1;
    case win::WM_COMMAND: {
      const int id = static_cast<int>(wParam);
      // Between the close and the timer the dialog is still there; commands arriving then, such as
      // a second Enter, are swallowed.
      if (g_state.closing) return 1;
      if (id == win::IDOK) {
        // Only the open page still has to be read; SwitchPage stored the others when they were
        // left. Applying must come before the close, which wipes the records.
        StorePage();
        ApplyNodeAttributes(g_state.records);
        CloseNodeAttributes();
      } else if (id == win::IDCANCEL) {
        CloseNodeAttributes();
      } else if (id >= kFirstTypeButton && id < kFirstTypeButton + kNodePageCount &&
                 win::HIWORD(static_cast<win::DWORD>(lParam)) == win::BN_CLICKED &&
                 win::IsDlgButtonChecked(dialog, id)) {
        // Button ids follow the page order, so 1059 gives 3, the Wedge page. The tests above let
        // through only a click that has left the button checked.
        SwitchPage(static_cast<int16_t>(id - kFirstTypeButton));
      } else {
        return 0;
      }
      return 1;
    }
    case win::WM_CLOSE:
      if (!g_state.closing) CloseNodeAttributes();
      return 1;
    case win::WM_TIMER:
      if (wParam == kCloseTimer && g_state.closing && dialog == g_state.dialog) {
        FinishClose();
        return 1;
      }
      return 0;
    case win::WM_DESTROY:
      // Destroyed with its owner (the program ending): nothing is left
      // holding the main loop or the frame.
      if (dialog == g_state.dialog) {
        win::KillTimer(dialog, kCloseTimer);
        ForgetDialog();
      }
      return 0;
    default:
      return 0;
  }
}

// The page a shape opens on: the current object's, a box for anything else.
int16_t PageForCurrentObject() {
  const ObjectId o = GetCurrentObject();
  if (o == 0 || !(store::IsNode(o) || store::IsRegion(o))) return kNodePageBox;
  switch (ShapeOf(o)) {
    case 2: return kNodePageEllipse;
    case 3: return kNodePageRegularPolygon;
    case kShapeRoundedBox: return kNodePageRoundedBox;
    case kShapeWedge: return kNodePageWedge;
    default: return kNodePageBox;
  }
}

// Gives the selected objects that a page may change: after the filter the shape must match and the
// keep-shape flag must be clear. When none fits, the list is empty and the caller's loop does
// nothing.
std::vector<ObjectId> SelectedNodesOfShape(int16_t shape) {
  std::vector<ObjectId> nodes, out;
  FilterObjectList(&nodes, GetSelectionList(), GetSelectionCount(), 0x2);  // connectors dropped
  for (ObjectId o : nodes)
    if (ShapeOf(o) == shape && !KeepsShape(o)) out.push_back(o);
  return out;
}

}  // namespace

win::HWND GetNodeAttributesDialog() { return g_state.dialog; }
win::HWND GetNodeAttributesPageWindow() { return g_state.page; }

int16_t NodeAttributesCommand() {
  // The router leaves this command's end to the dialog: when no new dialog
  // comes of it, the method layer hears of the end at once.
  auto ended = [](int16_t result) {
    store::CallAfterCommandHook(0, static_cast<int16_t>(kCommandNodeAttributes));
    return result;
  };
  if (g_state.dialog && win::IsWindow(g_state.dialog)) {
    win::SetActiveWindow(g_state.dialog);
    return ended(1);
  }
  // Reached with no live dialog, though state from a window already gone may remain. It is cleared
  // so that this dialog's own stale hook does not count as another dialog's in the next test.
  ForgetDialog();
  // Another modeless dialog holds the main loop's filter.
  if (store::GetFilterLoopMessageHook()) return ended(0);
  g_state.pageType = PageForCurrentObject();
  win::HWND frame = shell::GetFrameWindow();
  win::HWND dialog = win::CreateDialog(shell::GetProgramInstance(), win::MAKEINTRESOURCE(kMainTemplate), frame,
                                       NodeAttributesProc);
  if (!dialog) {
    ForgetDialog();
    return ended(0);
  }
  g_state.dialog = dialog;
  store::SetFilterLoopMessageHook(NodeAttributesFilter);
  // With the frame disabled the modeless dialog acts much like a modal one, while messages still
  // go through the main loop and the filter set above. The end is not reported here; FinishClose
  // does that.
  if (frame) win::EnableWindow(frame, 0);
  win::ShowWindow(dialog, win::SW_SHOW);
  return 1;
}

void ApplyNodeAttributes(const NodeAttributesPageRecord records[kNodePageCount]) {
  shell::DocumentSettings& d = shell::GetDocumentSettings();
  const int16_t previousCursor = shell::SetToolCursor(4);  // the wait cursor
  // One step spans the pages, so a single Undo covers every object changed here. Nothing below
  // returns early, which keeps the open and the close paired.
  store::OpenUndoStep(0);
  // Box and Ellipse: sizes of 2 to 999 points.
  const struct { int16_t page; int32_t *width, *height; } sized[] = {
      {kNodePageBox, &d.RectW, &d.RectH}, {kNodePageEllipse, &d.EllipW, &d.EllipH}};
  for (const auto& s : sized) {
    const NodeAttributesPageRecord& r = records[s.page];
    // Pages never shown have made at 0 and are skipped. These two leave the selected nodes alone:
    // only Future counts.
    if (!r.made || !r.future) continue;
    if (InRange(r.value1, 2, 999)) *s.width = PointsToFixed(r.value1);
    if (InRange(r.value2, 2, 999)) *s.height = PointsToFixed(r.value2);
  }

  // A curvature outside 1 to 999, the -1 behind Group included, skips both the nodes and the
  // default.
  if (const NodeAttributesPageRecord& r = records[kNodePageRoundedBox]; r.made && InRange(r.value1, 1, 999)) {
    const int32_t corner = PointsToFixed(r.value1);
    if (r.current) {
      for (ObjectId o : SelectedNodesOfShape(kShapeRoundedBox)) {
        store::SetObjectField(o, ObjectField::CornerWidth, corner);
        store::SetObjectField(o, ObjectField::CornerHeight, corner);
        InvalidateObject(o);
      }
    }
    if (r.future) d.OvalW = corner;
  }

  if (const NodeAttributesPageRecord& r = records[kNodePageWedge]; r.made) {
    const int16_t start = InRange(r.value1, 0, 360) ? r.value1 : -1;
    const int16_t end = InRange(r.value2, 0, 360) ? r.value2 : -1;
    if (r.current) {
      for (ObjectId o : SelectedNodesOfShape(kShapeWedge)) {
        const int32_t ownStart = store::GetObjectField(o, ObjectField::WedgeStart);
        const int32_t ownSweep = store::GetObjectField(o, ObjectField::WedgeEnd);
        const int32_t s = start != -1 ? start : ownStart;
        // A missing end comes from the node's own start, not the new one, so changing the start
        // alone keeps the end where it was: start 30 with sweep 60 ends at 90, and a new start of
        // 60 gives sweep 30.
        const int32_t e = end != -1 ? end : store::PositiveModulo(static_cast<int16_t>(ownStart + ownSweep), 360);
        int32_t sweep = e - s;
        // An end before the start runs through 0 degrees: start 300 and end 30 give -270, then 90.
        // Equal angles give 0, and 0 to 360 stays a full 360.
        if (sweep < 0) sweep += 360;
        store::SetObjectField(o, ObjectField::WedgeStart, s);
        store::SetObjectField(o, ObjectField::WedgeEnd, sweep);
        InvalidateObject(o);
      }
    }
    if (r.future) {
      if (start != -1) d.WedgeStart = start;
      // The default keeps the end angle itself, unlike the node's field; CreateWedge turns it into
      // a sweep.
      if (end != -1) d.WedgeEnd = end;
    }
  }

  if (const NodeAttributesPageRecord& r = records[kNodePageRegularPolygon]; r.made && r.future) {
    d.RegPolyVertex = r.vertexAboveCentre ? 0 : 1;
    if (InRange(r.value1, 3, 60)) d.RegPolySides = r.value1;
  }
  store::CloseUndoStep();
  shell::SetToolCursor(previousCursor);
  shell::SetDiagramChanged(1);
}

// ---- Save Settings ----

namespace {

constexpr uint16_t kSaveSettingsTemplate = 677;
constexpr int kFirstGroupBox = 1040;  // 1040 .. 1047: group bits 0x01 .. 0x80
constexpr int kSaveAll = 1048;
constexpr uint16_t kAllGroups = 0xFF;
uint16_t g_chosenGroups = 0;

win::BOOL SaveSettingsProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM) {
  switch (message) {
    case win::WM_INITDIALOG:
      shell::CenterOnFrame(dialog);
      return 1;
    case win::WM_COMMAND:
      if (wParam == win::IDOK) {
        uint16_t groups = 0;
        // Box i stands for bit i: 1040 and 1042 checked give 0x05.
        for (int i = 0; i < 8; ++i)
          if (win::IsDlgButtonChecked(dialog, kFirstGroupBox + i)) groups = static_cast<uint16_t>(groups | (1u << i));
        if (win::IsDlgButtonChecked(dialog, kSaveAll)) groups = kAllGroups;
        g_chosenGroups = groups;
        win::EndDialog(dialog, 1);
        return 1;
      }
      if (wParam == win::IDCANCEL) {
        win::EndDialog(dialog, 0);
        return 1;
      }
      return 0;
    default:
      return 0;
  }
}

}  // namespace

int16_t SaveSettingsCommand() {
  g_chosenGroups = 0;
  const int result = win::DialogBoxParam(shell::GetProgramInstance(), win::MAKEINTRESOURCE(kSaveSettingsTemplate),
                                         shell::GetFrameWindow(), SaveSettingsProc, 0);
  if (result != 1) return 0;
  // The capture has to precede the write, which would otherwise save the settings as they stood
  // before. OK with no box checked still gets here, with groups 0.
  shell::CaptureDocumentSettings();
  shell::WriteDocumentSettings(g_chosenGroups);
  return 1;
}

}  // namespace engine
