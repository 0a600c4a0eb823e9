/*
 * Edits connector settings through a modal dialog and through the ribbon's two head combos. The
 * dialog command turns settings into a record of combo rows and button states, lets the dialog
 * procedure edit it in g_record, then turns it back and applies it to the selected connectors, to
 * the current settings for new ones, or to both. In settings and record alike -1 means mixed or
 * unchanged, and it has to survive the round trip so that untouched fields stay as they are. The
 * ribbon shares the head tables and the apply step, so both ways end in the same Undo handling.
 */
#include "engine/connector_attributes.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/arrowheads.h"
#include "engine/connector_editing.h"
#include "engine/object_paths.h"
#include "engine/selection.h"
#include "engine/selection_state.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_text.h"
#include "platform/user/lparam_pointers.h"
#include "platform/user/user.h"
#include "shell/dialog_runner.h"
#include "shell/frame_window.h"
#include "shell/page_window_seams.h"
#include "store/geometry.h"
#include "store/hook_table.h"
#include "store/object_fields.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/undo.h"

namespace engine {

using store::ObjectField;
using store::ObjectId;

namespace {

// The index is the combo row and the value the head style there: row 3 holds style 4, and style 3
// sits in row 7. Each style from 0 to 25 appears once, which makes the two conversions below
// inverses of each other.
constexpr int16_t kHeadOrder[kHeadStyleCount] = {0,  1,  2,  4,  6,  5,  23, 3,  7,  8,  10, 11, 24,
                                                9,  25, 14, 17, 12, 13, 15, 16, 18, 19, 20, 21, 22};
constexpr uint16_t kDialogTemplate = 618;
constexpr int kSourceHead = 1136, kDestinationHead = 1137, kStandardHeads = 1040;
constexpr int kCurvature = 1138, kBridges = 1139;
// These four ids must stay consecutive, in this order: the dialog procedure tests for them as a
// range from kStraight to kArcSide.
constexpr int kStraight = 1056, kLocked = 1057, kArcTop = 1058, kArcSide = 1059;
constexpr int kPreview = 1034, kEdgeClip = 1060, kCentreClip = 1061;
constexpr int kHeadWidth = 1152, kHeadLength = 1153, kTextWidth = 1154, kTextHeight = 1155;
constexpr int kCurrent = 1041, kFuture = 1042, kReset = 1033;
constexpr int16_t kDestinationCell = 24;
constexpr int16_t kSourceCell = 22;
constexpr uint32_t kNoSelection = 1u << 18;  // connectors the dialog leaves alone
// Made of 0x1, which drops nodes, and 0x800 and 0x1000, which drop regions inside nodes and inside
// connectors.
constexpr uint16_t kConnectorsOnly = 0x1801;

// ShowRecord searches exactly five entries, so its loop bound must follow a change of this list.
const char* const kCurvatures[] = {"0", "4", "8", "10", "15"};
// The row order matters: rows 0, 1 and 2 stand for the bridge values 0, 0x10 and 0x20.
const char* const kBridgeNames[] = {"None", "Space", "Arc"};

// Shared by the command, which fills it before the dialog opens and reads it afterwards, and the
// dialog procedure. It therefore serves one dialog at a time.
ConnectorAttributesRecord g_record{};
bool g_settingState = false;

}  // namespace

// Mixed (-1) passes through and leaves a combo without a selected row; a style missing from the
// table falls back to row 0.
int16_t HeadStyleToIndex(int16_t style) {
  if (style == -1) return -1;
  for (int16_t i = 0; i < kHeadStyleCount; ++i)
    if (kHeadOrder[i] == style) return i;
  return 0;
}

int16_t HeadIndexToStyle(int16_t index) {
  if (index == -1) return -1;
  return (index >= 0 && index < kHeadStyleCount) ? kHeadOrder[index] : 0;
}

ConnectorAttributesRecord RecordFromSettings(const ConnectorSettings& s) {
  ConnectorAttributesRecord r{};
  r.sourceHeadIndex = HeadStyleToIndex(s.headAtSource);
  r.destinationHeadIndex = HeadStyleToIndex(s.headAtDestination);
  r.standardHeads = s.standard;
  r.curvature = s.curvature;
  r.shape = s.shape;
  r.locked = s.locked;
  r.bridge = s.bridge;
  // Three states: -1 stays mixed, 0 is the centre clip and any other mode the edge clip.
  // SettingsFromRecord writes the edge clip back as 3.
  r.clip = s.clipMode == -1 ? -1 : (s.clipMode ? 1 : 0);
  r.headWidth = s.headWidth;
  r.headLength = s.headLength;
  r.textWidth = s.labelWidth;
  r.textHeight = s.labelHeight;
  return r;
}

ConnectorSettings SettingsFromRecord(const ConnectorAttributesRecord& r) {
  ConnectorSettings s{};
  // Every setting starts as unchanged, so one the record does not carry is not altered when the
  // result is applied.
  ClearConnectorSettings(&s, -1);
  s.valid = 1;
  s.headAtSource = HeadIndexToStyle(r.sourceHeadIndex);
  s.headAtDestination = HeadIndexToStyle(r.destinationHeadIndex);
  s.standard = r.standardHeads;
  s.curvature = r.curvature;
  s.shape = r.shape;
  s.locked = r.locked;
  s.bridge = r.bridge;
  s.clipMode = r.clip == -1 ? -1 : (r.clip == 1 ? 3 : 0);
  s.headWidth = r.headWidth;
  s.headLength = r.headLength;
  s.labelWidth = r.textWidth;
  s.labelHeight = r.textHeight;
  if (s.headAtSource != -1 || s.headAtDestination != -1) {
    // A change of either head carries its orientation along for the
    // settings of new connectors.
    const ConnectorSettings* cur = EditCurrentConnectorSettings();
    // The orientation depends on both heads, so a head left at -1 is taken from the current
    // settings. If only the source was chosen, as style 5, the pair is 5 and the current
    // destination head.
    s.orientation = ConnectorOrientation(s.headAtSource != -1 ? s.headAtSource : cur->headAtSource,
                                         s.headAtDestination != -1 ? s.headAtDestination : cur->headAtDestination);
  }
  return s;
}

// Each flag bit excludes a class of objects, and an object passes when no bit hits it. The order
// of the list is kept. Invalid ids and objects that are neither node, connector nor region are
// dropped whatever the flags; a null or empty list leaves the output empty and gives 0.
int16_t FilterObjectList(std::vector<ObjectId>* out, const ObjectId* list, int32_t count, uint16_t flags) {
  out->clear();
  if (list == nullptr || count <= 0) return 0;
  auto hasRegions = [](ObjectId o) {
    // Regions hang two levels down, below a head child of the object, so a head without children
    // means no regions.
    const ObjectId head = store::GetFirstChild(o);
    return head != 0 && store::GetFirstChild(head) != 0;
  };
  const ObjectId current = GetCurrentObject();
  for (int32_t i = 0; i < count; ++i) {
    const ObjectId o = list[i];
    if (!store::IsValidObject(o)) continue;
    const int32_t kind = store::GetObjectKind(o);
    bool pass = true;
    // The current object is excluded under 0x200 only while something is selected.
    if ((flags & 0x200) && GetSelectionCount() > 0 && o == current) pass = false;
    if (kind == store::ObjectKind::Node) {
      const int16_t state = store::GetNodeState(o);
      if ((flags & 0x1) || ((flags & 0x8) && state == store::NodeState::Coarse) ||
          ((flags & 0x10) && state == store::NodeState::Port) ||
          ((flags & 0x400) && state == store::NodeState::Attached) || ((flags & 0x20) && !hasRegions(o)))
        pass = false;
    } else if (kind == store::ObjectKind::Connector) {
      if ((flags & 0x2) || ((flags & 0x40) && !hasRegions(o))) pass = false;
    } else if (kind == store::ObjectKind::Region) {
      // The enclosing object may also be a connector, hence the separate flags for the two cases.
      const ObjectId end = GetEnclosingNode(o);
      if (((flags & 0x800) && store::IsNode(end)) || ((flags & 0x1000) && store::IsConnector(end)) ||
          ((flags & 0x2000) && !hasRegions(o)))
        pass = false;
    } else {
      pass = false;
    }
    if (pass) out->push_back(o);
  }
  if (flags & 0x180) {
    // Regions inside another object of the result go: moving or deleting
    // the container takes them along.
    std::vector<ObjectId> kept;
    for (ObjectId o : *out) {
      bool inside = false;
      if (store::IsRegion(o)) {
        // Climbs two parents at a time, from region to container, until the container is no
        // region. With a node N, a region R1 in it and a region R2 in R1, a list of N and R2 loses
        // R2: R1 is not listed, but N is. The search uses the unreduced list, so the order of the
        // objects does not matter.
        for (ObjectId up = store::GetParent(store::GetParent(o)); up && !inside;
             up = store::IsRegion(up) ? store::GetParent(store::GetParent(up)) : 0)
          for (ObjectId other : *out) inside = inside || other == up;
      }
      if (!inside) kept.push_back(o);
    }
    *out = kept;
  }
  return out->empty() ? 0 : 1;
}

// ---- Owner drawing ----

namespace {

void DrawPreview(win::HWND dialog, const win::DRAWITEMSTRUCT* item) {
  const win::RECT& rc = item->rcItem;
  const int w = rc.right - rc.left, h = rc.bottom - rc.top;
  // A quarter of the width and height is the size of the two boxes, drawn in the top left and
  // bottom right corners.
  const int q = w / 4, r = h / 4;
  win::HDC dc = item->hDC;
  win::FillRect(dc, &rc, static_cast<win::HBRUSH>(win::GetStockObject(win::WHITE_BRUSH)));
  win::HPEN pen = win::CreatePen(win::PS_SOLID, 1, win::RGB(0, 0, 0));
  win::HGDIOBJ oldPen = win::SelectObject(dc, pen);
  win::HGDIOBJ oldBrush = win::SelectObject(dc, win::GetStockObject(win::NULL_BRUSH));
  const int x0 = rc.left, y0 = rc.top;
  win::Rectangle(dc, x0, y0, x0 + q, y0 + r);
  win::Rectangle(dc, x0 + w - q, y0 + h - r, x0 + w, y0 + h);
  // Reads the buttons and not the record, so the preview follows a click before OK stores
  // anything.
  if (win::IsDlgButtonChecked(dialog, kStraight)) {
    win::MoveTo(dc, x0 + q, y0 + r);
    win::LineTo(dc, x0 + w - q, y0 + h - r);
  } else if (win::IsDlgButtonChecked(dialog, kLocked)) {
    win::MoveTo(dc, x0 + q, y0 + r / 2);
    win::LineTo(dc, x0 + w / 2, y0 + r / 2);
    win::LineTo(dc, x0 + w / 2, y0 + h - r / 2);
    win::LineTo(dc, x0 + w - q, y0 + h - r / 2);
  } else if (win::IsDlgButtonChecked(dialog, kArcTop) || win::IsDlgButtonChecked(dialog, kArcSide)) {
    const bool top = win::IsDlgButtonChecked(dialog, kArcTop) != 0;
    // The radii make the quarter ellipse meet the middles of the box sides. For 80 by 40 with the
    // top arc, q is 20 and r is 10, so rx is 50 and ry 25 around (20, 30): it starts at (70, 30),
    // on top of the lower box, and ends at (20, 5), on the right of the upper one.
    const int rx = w - q - q / 2, ry = h - r - r / 2;
    const int cx = x0 + (top ? q : w - q), cy = y0 + (top ? h - r : r);
    // Counter-clockwise from the start point to the end point.
    if (top)
      win::Arc(dc, cx - rx, cy - ry, cx + rx, cy + ry, x0 + w - q + q / 2, y0 + h - r, x0 + q, y0 + r / 2);
    else
      win::Arc(dc, cx - rx, cy - ry, cx + rx, cy + ry, x0 + q / 2, y0 + r, x0 + w - q, y0 + h - r / 2);
  }
  // The old objects go back in first, because a pen must not be deleted while it is selected into
  // a device context.
  win::SelectObject(dc, oldBrush);
  win::SelectObject(dc, oldPen);
  win::DeleteObject(pen);
}

}  // namespace

void DrawHeadItem(const win::DRAWITEMSTRUCT* item, int16_t isSource, int16_t) {
  if (item == nullptr) return;
  win::HDC dc = item->hDC;
  win::RECT rc = item->rcItem;
  const bool selected = (item->itemState & win::ODS_SELECTED) != 0;
  win::HBRUSH back = win::CreateSolidBrush(win::GetSysColor(selected ? win::COLOR_HIGHLIGHT : win::COLOR_WINDOW));
  win::FillRect(dc, &rc, back);
  win::DeleteObject(back);
  // An item id of -1 means the combo has no selected row and is drawn as mixed. Otherwise the item
  // data is the head style itself, as FillHeadCombo added it.
  const int16_t style = item->itemID == static_cast<win::UINT>(-1)
                            ? -1
                            : static_cast<int16_t>(static_cast<int32_t>(item->itemData));
  const win::COLORREF ink = win::GetSysColor(selected ? win::COLOR_HIGHLIGHTTEXT : win::COLOR_WINDOWTEXT);
  if (style <= 0) {
    win::SetBkMode(dc, win::TRANSPARENT);
    win::SetTextColor(dc, ink);
    win::DrawText(dc, style == 0 ? "None" : "Group", -1, &rc, win::DT_CENTER | win::DT_VCENTER | win::DT_SINGLELINE);
  } else {
    const int h = rc.bottom - rc.top;
    const int left = rc.left + 4, right = rc.right - 4, y = rc.top + 1 + (h - 2) / 2;
    win::HPEN pen = win::CreatePen(win::PS_SOLID, 1, ink);
    win::HBRUSH fill = win::CreateSolidBrush(ink);
    win::HGDIOBJ oldPen = win::SelectObject(dc, pen);
    win::HGDIOBJ oldBrush = win::SelectObject(dc, fill);
    // Sizes follow the row height: 16 gives a width of 3 and a length of 7 before scaling. The
    // length is scaled for the style before the base point is worked out from it.
    store::FixedCoord width = store::IntToFixedCoord(static_cast<int16_t>((h - 2) / 4));
    store::FixedCoord length = store::IntToFixedCoord(static_cast<int16_t>((h - 2) / 2));
    ScaleHeadLength(&length, style);
    // A source head points left with its tip at the left edge, a destination head points right;
    // the base lies one head length inward from the tip.
    const int tipX = isSource ? left : right;
    const store::RoutePoint tip{store::IntToFixedCoord(static_cast<int16_t>(tipX)),
                                store::IntToFixedCoord(static_cast<int16_t>(y))};
    const store::RoutePoint base{isSource ? tip.x + length : tip.x - length, tip.y};
    // The line stops at the head's base, as a connector's does: heads that
    // leave part of their axis open show it.
    win::MoveTo(dc, isSource ? right : left, y);
    win::LineTo(dc, store::FixedCoordToInt(base.x), y);
    DrawArrowhead(style, tip, base, isSource ? 180.0 : 0.0, length, width, dc);
    win::SelectObject(dc, oldBrush);
    win::SelectObject(dc, oldPen);
    win::DeleteObject(fill);
    win::DeleteObject(pen);
  }
  if (item->itemState & win::ODS_FOCUS) win::DrawFocusRect(dc, &rc);
}

void FillHeadCombo(win::HWND combo) {
  // Emptied first, so filling again does not double the rows. The rows must stay in the order
  // added, since the row number is used as an index into kHeadOrder.
  win::SendMessage(combo, win::CB_RESETCONTENT, 0, 0);
  for (int16_t i = 0; i < kHeadStyleCount; ++i)
    win::SendMessage(combo, win::CB_ADDSTRING, 0, static_cast<win::LPARAM>(kHeadOrder[i]));
}

// ---- The dialog ----

namespace {

// The range is tested on the long value, before the cast could wrap it. Text such as "12pt" gives
// the old value because the number must reach the end of the text; so does "Group", which keeps a
// mixed curvature at -1.
int16_t ReadNumber(win::HWND dialog, int id, int16_t limit, int16_t was) {
  char text[32] = {};
  win::GetDlgItemText(dialog, id, text, sizeof text);
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  // Empty, non-numeric text and values the field cannot hold leave it.
  if (end == text || *end != '\0' || v < 0 || v > limit) return was;
  return static_cast<int16_t>(v);
}

void SetNumber(win::HWND dialog, int id, int16_t v) {
  if (v != -1) win::SetDlgItemText(dialog, id, std::to_string(v).c_str());
}

void ShowRecord(win::HWND dialog, const ConnectorAttributesRecord& r) {
  // While set, the procedure ignores notices from the standard heads box that come from filling
  // the dialog and not from the user.
  g_settingState = true;
  win::SendDlgItemMessage(dialog, kSourceHead, win::CB_SETCURSEL, static_cast<win::WPARAM>(r.sourceHeadIndex), 0);
  win::SendDlgItemMessage(dialog, kDestinationHead, win::CB_SETCURSEL,
                          static_cast<win::WPARAM>(r.destinationHeadIndex), 0);
  // The box shows its third state for a mixed selection, which ReadRecord later takes as no
  // change.
  win::CheckDlgButton(dialog, kStandardHeads, r.mixed == 1 ? 2 : (r.standardHeads == 1 ? 1 : 0));
  if (r.curvature == -1) {
    win::SendDlgItemMessage(dialog, kCurvature, win::CB_SETCURSEL, static_cast<win::WPARAM>(-1), 0);
    win::SetDlgItemText(dialog, kCurvature, "Group");
  } else {
    const std::string v = std::to_string(r.curvature);
    // A curvature outside the list, say 6, selects no row and is put into the combo as text
    // instead.
    int found = -1;
    for (int i = 0; i < 5; ++i)
      if (v == kCurvatures[i]) found = i;
    win::SendDlgItemMessage(dialog, kCurvature, win::CB_SETCURSEL, static_cast<win::WPARAM>(found), 0);
    if (found < 0) win::SetDlgItemText(dialog, kCurvature, v.c_str());
  }
  const int bridge = r.bridge == -1 ? -1 : (r.bridge & 0x20 ? 2 : (r.bridge & 0x10 ? 1 : 0));
  win::SendDlgItemMessage(dialog, kBridges, win::CB_SETCURSEL, static_cast<win::WPARAM>(bridge), 0);
  // All four are cleared first, because a mixed shape (-1) checks none of them and an older mark
  // would otherwise stay.
  for (int id : {kStraight, kLocked, kArcTop, kArcSide}) win::CheckDlgButton(dialog, id, 0);
  if (r.shape == 20) win::CheckDlgButton(dialog, r.locked == 1 ? kLocked : kStraight, 1);
  else if (r.shape == 21) win::CheckDlgButton(dialog, kArcTop, 1);
  else if (r.shape == 22) win::CheckDlgButton(dialog, kArcSide, 1);
  win::CheckDlgButton(dialog, kEdgeClip, r.clip == 1 ? 1 : 0);
  win::CheckDlgButton(dialog, kCentreClip, r.clip == 0 ? 1 : 0);
  SetNumber(dialog, kHeadWidth, r.headWidth);
  SetNumber(dialog, kHeadLength, r.headLength);
  // Mixed is tested before the conversion to points, so that -1 reaches SetNumber unchanged and
  // the field is left as it is.
  SetNumber(dialog, kTextWidth, r.textWidth == -1 ? -1 : QuartersToPoints(r.textWidth));
  SetNumber(dialog, kTextHeight, r.textHeight == -1 ? -1 : QuartersToPoints(r.textHeight));
  win::InvalidateRect(win::GetDlgItem(dialog, kPreview), nullptr, 1);
  g_settingState = false;
}

// Starts from what the record already holds: a combo without a selected row, a box in its third
// state or a group without a checked button changes nothing. This is how mixed values come through
// as -1.
void ReadRecord(win::HWND dialog, ConnectorAttributesRecord* r) {
  const auto source = static_cast<int>(win::SendDlgItemMessage(dialog, kSourceHead, win::CB_GETCURSEL, 0, 0));
  if (source >= 0) r->sourceHeadIndex = static_cast<int16_t>(source);
  const auto destination = static_cast<int>(win::SendDlgItemMessage(dialog, kDestinationHead, win::CB_GETCURSEL, 0, 0));
  if (destination >= 0) r->destinationHeadIndex = static_cast<int16_t>(destination);
  const win::UINT standard = win::IsDlgButtonChecked(dialog, kStandardHeads);
  if (standard != 2) r->standardHeads = standard ? 1 : 0;
  // The combo's text is what was picked from the list or typed.
  r->curvature = ReadNumber(dialog, kCurvature, kMaxCurvaturePoints, r->curvature);
  const auto bridge = static_cast<int>(win::SendDlgItemMessage(dialog, kBridges, win::CB_GETCURSEL, 0, 0));
  if (bridge >= 0) r->bridge = static_cast<int16_t>(bridge == 2 ? 0x20 : bridge == 1 ? 0x10 : 0);
  if (win::IsDlgButtonChecked(dialog, kStraight)) r->shape = 20, r->locked = 0;
  else if (win::IsDlgButtonChecked(dialog, kLocked)) r->shape = 20, r->locked = 1;
  else if (win::IsDlgButtonChecked(dialog, kArcTop)) r->shape = 21;
  else if (win::IsDlgButtonChecked(dialog, kArcSide)) r->shape = 22;
  if (win::IsDlgButtonChecked(dialog, kEdgeClip)) r->clip = 1;
  else if (win::IsDlgButtonChecked(dialog, kCentreClip)) r->clip = 0;
  r->headWidth = ReadNumber(dialog, kHeadWidth, kMaxHeadPoints, r->headWidth);
  r->headLength = ReadNumber(dialog, kHeadLength, kMaxHeadPoints, r->headLength);
  // The record holds quarter points, the field whole points, so the old value cannot be passed as
  // the fallback: it would be multiplied again. -1 marks no usable input instead, and a typed 128
  // is stored as 512.
  const int16_t tw = ReadNumber(dialog, kTextWidth, kMaxTextBoxPoints, -1);
  if (tw != -1) r->textWidth = static_cast<int16_t>(tw * 4);
  const int16_t th = ReadNumber(dialog, kTextHeight, kMaxTextBoxPoints, -1);
  if (th != -1) r->textHeight = static_cast<int16_t>(th * 4);
  r->current = win::IsDlgButtonChecked(dialog, kCurrent) ? 1 : 0;
  r->future = win::IsDlgButtonChecked(dialog, kFuture) ? 1 : 0;
}

win::BOOL ConnectorDialogProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  ConnectorAttributesRecord& r = g_record;
  switch (message) {
    case win::WM_INITDIALOG: {
      win::CheckDlgButton(dialog, kCurrent, r.current == 1 ? 1 : 0);
      win::CheckDlgButton(dialog, kFuture, r.future == 1 ? 1 : 0);
      win::EnableWindow(win::GetDlgItem(dialog, kCurrent), r.currentAllowed ? 1 : 0);
      FillHeadCombo(win::GetDlgItem(dialog, kSourceHead));
      FillHeadCombo(win::GetDlgItem(dialog, kDestinationHead));
      for (const char* c : kCurvatures) win::SendDlgItemMessage(dialog, kCurvature, win::CB_ADDSTRING, 0, win::PtrToLParam(c));
      for (const char* b : kBridgeNames) win::SendDlgItemMessage(dialog, kBridges, win::CB_ADDSTRING, 0, win::PtrToLParam(b));
      // Comes after the combos are filled, since a row can be selected only once it exists.
      ShowRecord(dialog, r);
      shell::CenterOnFrame(dialog);
      return 1;
    }
    case win::WM_MEASUREITEM: {
      auto* m = win::LParamTo<win::MEASUREITEMSTRUCT>(lParam);
      if (m) m->itemHeight = 16;
      return 1;
    }
    case win::WM_DRAWITEM: {
      const auto* item = win::LParamTo<const win::DRAWITEMSTRUCT>(lParam);
      if (item == nullptr) return 0;
      if (item->CtlID == static_cast<win::UINT>(kPreview)) DrawPreview(dialog, item);
      else DrawHeadItem(item, item->CtlID == static_cast<win::UINT>(kSourceHead) ? 1 : 0, 0);
      return 1;
    }
    case win::WM_COMMAND: {
      const int id = static_cast<int>(wParam);
      if (id == win::IDOK) {
        // The controls are read into the record on OK alone, so Cancel leaves it as it was when
        // the dialog opened.
        ReadRecord(dialog, &r);
        win::EndDialog(dialog, 1);
      } else if (id == win::IDCANCEL) {
        win::EndDialog(dialog, 0);
      } else if (id == kReset) {
        // The standard values go into a copy that is merely shown; they reach the record if the
        // user then presses OK, and Cancel still drops them.
        ConnectorAttributesRecord reset = r;
        reset.mixed = 0;
        reset.sourceHeadIndex = 0;
        reset.destinationHeadIndex = 1;
        reset.standardHeads = 1;
        reset.curvature = 0;
        reset.bridge = 0;
        reset.shape = 20;
        reset.locked = 0;
        reset.clip = 1;
        reset.headWidth = 4;
        reset.headLength = 8;
        reset.textWidth = 128 * 4;
        reset.textHeight = 64 * 4;
        ShowRecord(dialog, reset);
        // From here the selection no longer counts as mixed, so the standard heads box skips its
        // third state when clicked.
        r.mixed = 0;
      } else if (id == kStandardHeads && !g_settingState && r.mixed != 1 &&
                 win::IsDlgButtonChecked(dialog, kStandardHeads) == 2) {
        // Without a mixed selection the third state has no meaning, so a click that reaches it
        // moves on to unchecked.
        win::CheckDlgButton(dialog, kStandardHeads, 0);
      } else if (id >= kStraight && id <= kArcSide) {
        win::InvalidateRect(win::GetDlgItem(dialog, kPreview), nullptr, 1);
      }
      return 1;
    }
    default:
      return 0;
  }
}

// Offers each connector to the method layer and applies the record, all in
// one Undo step.
void ApplyToConnectors(const std::vector<ObjectId>& connectors, const ConnectorSettings& s) {
  store::OpenUndoStep(0);
  for (ObjectId c : connectors) {
    if (static_cast<uint32_t>(store::GetObjectField(c, ObjectField::Flags)) & kNoSelection) continue;
    // Each connector gets a fresh copy, so what the hook changes for one does not carry over to
    // the next. A hook result of 0 leaves that connector out.
    ConnectorSettings offered = s;
    if (!store::CallFilterConnectorAttributesHook(c, &offered)) continue;
    ApplyConnectorSettings(c, offered);
  }
  store::CloseUndoStep();
}

std::vector<ObjectId> SelectedConnectors() {
  std::vector<ObjectId> out;
  FilterObjectList(&out, GetSelectionList(), GetSelectionCount(), kConnectorsOnly);
  return out;
}

}  // namespace

int16_t ConnectorAttributesCommand() {
  ConnectorSettings s{};
  GetCurrentConnectorSettings(&s);
  const std::vector<ObjectId> connectors = SelectedConnectors();
  // With no connector selected the dialog offers future connectors and disables the current scope;
  // with a selection the command switches these over.
  int16_t current = 0, future = 1, allowed = 0, mixed = 0;
  if (!connectors.empty()) {
    current = allowed = 1;
    future = 0;
    const ObjectId c = GetCurrentObject();
    const auto shape = store::IsConnector(c) ? store::GetObjectField(c, ObjectField::Shape) : 0;
    // Real values are shown for exactly one selected connector, and only if the current object is
    // a connector of shape 20 to 22. In other cases with a selection each setting starts as mixed,
    // so OK changes just what the user sets.
    if (connectors.size() == 1 && shape >= 20 && shape <= 22) {
      ReadConnectorSettings(c, &s);
    } else {
      mixed = 1;
      ClearConnectorSettings(&s, -1);
    }
  }
  g_record = RecordFromSettings(s);
  // Set after the conversion, which builds a whole new record with these four at zero.
  g_record.current = current;
  g_record.future = future;
  g_record.currentAllowed = allowed;
  g_record.mixed = mixed;
  const int result = win::DialogBoxParam(shell::GetProgramInstance(), win::MAKEINTRESOURCE(kDialogTemplate),
                                         shell::GetFrameWindow(), ConnectorDialogProc, 0);
  if (result == 1) {
    const ConnectorSettings chosen = SettingsFromRecord(g_record);
    // Uses the connectors gathered before the dialog opened, the same ones its starting values
    // were based on.
    if (g_record.current == 1 && allowed) ApplyToConnectors(connectors, chosen);
    if (g_record.future == 1) MergeConnectorSettings(chosen, EditCurrentConnectorSettings(), -1);
    RequestMenuRefresh();
  }
  return 1;
}

// ---- The ribbon's head combos ----

void SetHeadFromRibbon(win::HWND combo, int16_t cellType) {
  const auto index = static_cast<int>(win::SendMessage(combo, win::CB_GETCURSEL, 0, 0));
  if (index < 0) return;
  const int16_t style = HeadIndexToStyle(static_cast<int16_t>(index));
  const bool destination = cellType == kDestinationCell;
  const std::vector<ObjectId> connectors = SelectedConnectors();
  if (!connectors.empty()) {
    ConnectorSettings change{};
    // With all else at -1, the connectors take the one chosen head and keep their other settings.
    ClearConnectorSettings(&change, -1);
    (destination ? change.headAtDestination : change.headAtSource) = style;
    // Without connectors the choice goes to the current settings, provided at most one object is
    // selected; with several objects and no connector among them nothing is changed.
    ApplyToConnectors(connectors, change);
  } else if (GetSelectionCount() <= 1) {
    ConnectorSettings* cur = EditCurrentConnectorSettings();
    (destination ? cur->headAtDestination : cur->headAtSource) = style;
    // Recomputed from both heads after the new one is stored, so the orientation matches the pair.
    cur->orientation = ConnectorOrientation(cur->headAtSource, cur->headAtDestination);
  }
  RequestMenuRefresh();
}

namespace {

// The ribbon makes its head combos as children with the cell type as their
// id.
void ForEachRibbonHeadCombo(win::HWND bars, void (*fn)(win::HWND combo, int16_t cellType)) {
  if (bars == 0) return;
  for (int16_t cell : {kSourceCell, kDestinationCell})
    if (win::HWND combo = win::GetDlgItem(bars, cell)) fn(combo, cell);
}

}  // namespace

void SyncRibbonHeads() {
  ForEachRibbonHeadCombo(shell::GetControlRibbonWindow(), [](win::HWND combo, int16_t cell) {
    ConnectorSettings s{};
    GetCurrentConnectorSettings(&s);
    // The current settings are the starting point. A single connector of shape 20 to 22 replaces
    // them with its own head, and several selected objects show as mixed even when their heads
    // agree.
    int16_t style = cell == kDestinationCell ? s.headAtDestination : s.headAtSource;
    if (GetSelectionCount() == 1) {
      const ObjectId c = GetSelectionList()[0];
      const auto shape = store::IsConnector(c) ? store::GetObjectField(c, ObjectField::Shape) : 0;
      if (shape >= 20 && shape <= 22)
        style = static_cast<int16_t>(store::GetObjectField(
            c, cell == kDestinationCell ? ObjectField::HeadAtDestination : ObjectField::HeadAtSource));
    } else if (GetSelectionCount() > 1) {
      style = -1;
    }
    const int16_t index = HeadStyleToIndex(style);
    // Compared first, so a combo that already shows the right row is not set again.
    if (static_cast<int>(win::SendMessage(combo, win::CB_GETCURSEL, 0, 0)) != index)
      win::SendMessage(combo, win::CB_SETCURSEL, static_cast<win::WPARAM>(index), 0);
  });
}

void FillRibbonHeadCombos(win::HWND bars) {
  ForEachRibbonHeadCombo(bars, [](win::HWND combo, int16_t) {
    // Filling empties the combo and with it the selected row; SyncRibbonHeads is what selects one
    // again.
    FillHeadCombo(combo);
    win::InvalidateRect(combo, nullptr, 1);
  });
}

}  // namespace engine
