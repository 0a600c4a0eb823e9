/*
 * Changes the line, fill, colours and drawing mode of the selected objects or of the defaults,
 * from a modal dialog or from the ribbon's combos. StartingVisualScope picks the record to start
 * from and where the change goes, and ApplyVisualChange carries it out for both routes. The dialog
 * works on list indices: ChoicesFromRecord derives them from the record and RecordFromChoices
 * writes back those that changed. They reach the dialog procedure through g_choices, which must be
 * filled before the dialog opens and is read after OK. The ribbon handlers edit the record
 * directly, and RefreshVisualControlsIn brings the combos back in line with the selection.
 */
#include "shell/visual_attribute_dialog.h"

#include "engine/attribute_application.h"
#include "engine/attribute_defaults.h"
#include "engine/drawing_resources.h"
#include "engine/selection.h"
#include "engine/selection_state.h"
#include "engine/text_block.h"
#include "platform/user/lparam_pointers.h"
#include "shell/dialog_runner.h"
#include "shell/frame_window.h"
#include "shell/page_window_seams.h"
#include "shell/visual_attribute_lists.h"
#include "store/object_fields.h"
#include "store/undo.h"

namespace shell {

using store::ObjectField;
using store::ObjectId;
using store::VisualAttributes;

namespace {

constexpr uint16_t kVisualDialog = 617;
constexpr int kCurrent = 1040, kFuture = 1041, kReset = 1033;
constexpr int kLineStyle = 1136, kLineColor = 1137, kFillStyle = 1138;
constexpr int kFillColor = 1139, kTextColor = 1140, kComboLogic = 1141;
constexpr uint32_t kGroupFlag = 0x2000;
// A colour byte with this value holds no palette index; ColourIndex and DrawingModeIndex turn it
// into -1, no choice.
constexpr uint8_t kUnchangedColour = 0xFF;

// The order is fixed by the stored codes: position 0 to 3 is written as 8 to 11 in
// RecordFromChoices and read back by DrawingModeIndex.
const char* const kDrawingModes[] = {"COPY", "IOR", "XOR", "INV"};

// The dialog's record: the scope and each list's index (-1 no choice).
struct VisualDialogChoices {
  // Flags, not list indices: the two check boxes, and whether the Current box can be used at all.
  int16_t current, future, currentEnabled;
  int16_t lineStyle, lineColor, fillStyle, fillColor, textColor, drawingMode;
};

// Shared by ChooseVisualAttributes and VisualDialogProc. There is one instance, so one such dialog
// can run at a time.
VisualDialogChoices g_choices{};

uint8_t ColourByte(uint32_t word, int byte) { return static_cast<uint8_t>(word >> (8 * byte)); }
// Replaces one byte and keeps the other three: setting byte 2 of 0x03020108 to 5 gives 0x03050108.
void SetColourByte(uint32_t* word, int byte, uint8_t value) {
  *word = (*word & ~(0xFFu << (8 * byte))) | (static_cast<uint32_t>(value) << (8 * byte));
}
int16_t ColourIndex(uint32_t word, int byte) {
  const uint8_t v = ColourByte(word, byte);
  return v == kUnchangedColour ? static_cast<int16_t>(-1) : static_cast<int16_t>(v);
}

// Code 8 and any code not listed are shown as COPY, index 0.
int16_t DrawingModeIndex(uint32_t word) {
  switch (ColourByte(word, 0)) {
    case 9: return 1;
    case 10: return 2;
    case 11: return 3;
    case kUnchangedColour: return -1;
    default: return 0;
  }
}

// Leaves the scope flags at 0; ChooseVisualAttributes sets them afterwards.
VisualDialogChoices ChoicesFromRecord(const VisualAttributes& r) {
  VisualDialogChoices c{};
  c.lineStyle = LineStyleIndex(r);
  c.lineColor = ColourIndex(r.color, 3);
  c.fillStyle = FillStyleIndex(r);
  c.fillColor = ColourIndex(r.color, 2);
  c.textColor = ColourIndex(r.color, 1);
  c.drawingMode = DrawingModeIndex(r.color);
  return c;
}

// Writes a changed choice back into the record. A choice left as it was
// keeps the record's own value, so a line or fill no entry matches (shown
// as entry 0) is not replaced by that entry; an index of -1 or beyond the
// table leaves the field unchanged.
void RecordFromChoices(const VisualDialogChoices& was, const VisualDialogChoices& now, VisualAttributes* r) {
  // An index past the table is caught by LineStyleFromIndex, which then writes neither field.
  if (now.lineStyle != was.lineStyle && now.lineStyle >= 0)
    LineStyleFromIndex(now.lineStyle, &r->lineType, &r->thickness);
  if (now.fillStyle != was.fillStyle && FillStyleFromIndex(now.fillStyle) >= 0)
    r->fill = static_cast<uint16_t>(FillStyleFromIndex(now.fillStyle));
  // Pairs each colour list with its byte in the colour word, so one loop applies the same range
  // test to all three.
  const struct { int16_t was, now; int byte; } colours[] = {
      {was.lineColor, now.lineColor, 3}, {was.fillColor, now.fillColor, 2}, {was.textColor, now.textColor, 1}};
  for (const auto& c : colours)
    if (c.now != c.was && c.now >= 0 && c.now < kPaletteSize) SetColourByte(&r->color, c.byte, static_cast<uint8_t>(c.now));
  // XOR, index 2, is stored as 10, which DrawingModeIndex maps back to 2.
  if (now.drawingMode != was.drawingMode && now.drawingMode >= 0 && now.drawingMode < 4)
    SetColourByte(&r->color, 0, static_cast<uint8_t>(8 + now.drawingMode));
}

bool IsGroup(ObjectId o) {
  return (static_cast<uint32_t>(store::GetObjectField(o, ObjectField::Flags)) & kGroupFlag) != 0;
}

// CB_GETCURSEL gives -1 when nothing is selected, the same value the choices use for no choice.
int16_t Selected(win::HWND dialog, int id) {
  return static_cast<int16_t>(win::SendDlgItemMessage(dialog, id, win::CB_GETCURSEL, 0, 0));
}
// An index of -1 clears the combo's selection, which is how a mixed or unset value is shown.
void Select(win::HWND dialog, int id, int16_t index) {
  win::SendDlgItemMessage(dialog, id, win::CB_SETCURSEL, static_cast<win::WPARAM>(index), 0);
}

// Sets the six lists but not the check boxes, so Reset can use it without altering the scope.
void ShowChoices(win::HWND dialog, const VisualDialogChoices& c) {
  Select(dialog, kLineStyle, c.lineStyle);
  Select(dialog, kLineColor, c.lineColor);
  Select(dialog, kFillStyle, c.fillStyle);
  Select(dialog, kFillColor, c.fillColor);
  Select(dialog, kTextColor, c.textColor);
  Select(dialog, kComboLogic, c.drawingMode);
}

win::BOOL VisualDialogProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  VisualDialogChoices& c = g_choices;
  switch (message) {
    case win::WM_INITDIALOG:
      win::CheckDlgButton(dialog, kCurrent, c.current ? 1 : 0);
      win::EnableWindow(win::GetDlgItem(dialog, kCurrent), c.currentEnabled ? 1 : 0);
      win::CheckDlgButton(dialog, kFuture, c.future ? 1 : 0);
      // The lists must be filled before ShowChoices, since a selection can only be set on an item
      // that exists.
      FillLineStyleList(win::GetDlgItem(dialog, kLineStyle));
      FillColorList(win::GetDlgItem(dialog, kLineColor), 1);
      FillFillStyleList(win::GetDlgItem(dialog, kFillStyle));
      FillColorList(win::GetDlgItem(dialog, kFillColor), 0);
      FillColorList(win::GetDlgItem(dialog, kTextColor), 1);
      for (const char* mode : kDrawingModes)
        win::SendDlgItemMessage(dialog, kComboLogic, win::CB_ADDSTRING, 0, win::PtrToLParam(mode));
      ShowChoices(dialog, c);
      CenterOnFrame(dialog);
      return 1;
    case win::WM_MEASUREITEM:
      if (auto* m = win::LParamTo<win::MEASUREITEMSTRUCT>(lParam)) m->itemHeight = 16;
      return 1;
    case win::WM_DRAWITEM: {
      const auto* item = win::LParamTo<const win::DRAWITEMSTRUCT>(lParam);
      if (item == nullptr) return 0;
      const int id = static_cast<int>(item->CtlID);
      // The samples use palette colour 0 here, whatever the selection; the ribbon passes the
      // selection's colour instead. The text stands in for the item when the combo has no choice.
      if (id == kLineStyle) DrawLineStyleItem(item, 0, "Group Line");
      else if (id == kFillStyle) DrawFillStyleItem(item, 0, "Group Fill");
      else DrawColorItem(item, "Group");
      return 1;
    }
    case win::WM_COMMAND: {
      const int id = static_cast<int>(wParam);
      if (id == win::IDOK) {
        // The controls are read while the dialog still exists. Cancel skips this, so g_choices
        // then keeps its starting values.
        c.current = win::IsDlgButtonChecked(dialog, kCurrent) ? 1 : 0;
        c.future = win::IsDlgButtonChecked(dialog, kFuture) ? 1 : 0;
        c.lineStyle = Selected(dialog, kLineStyle);
        c.lineColor = Selected(dialog, kLineColor);
        c.fillStyle = Selected(dialog, kFillStyle);
        c.fillColor = Selected(dialog, kFillColor);
        c.textColor = Selected(dialog, kTextColor);
        c.drawingMode = Selected(dialog, kComboLogic);
        win::EndDialog(dialog, 1);
      } else if (id == win::IDCANCEL) {
        win::EndDialog(dialog, 0);
      } else if (id == kReset) {
        // Selects line style 1, the thinnest solid line, and entry 0 in the other lists: no fill,
        // palette colour 0 three times, and COPY. Nothing is applied until OK.
        ShowChoices(dialog, VisualDialogChoices{0, 0, 0, 1, 0, 0, 0, 0, 0});
      }
      return 1;
    }
    default:
      return 0;
  }
}

// Applies a change record: to the selection in one undo step when asked
// and there is one, into the defaults when asked; then the menus refresh.
int16_t ApplyVisualChange(const VisualAttributes& change, bool toSelection, bool toDefaults) {
  // Stays 0 when only the defaults change, so the result speaks for the selection alone.
  int16_t changed = 0;
  if (toSelection && engine::GetSelectionCount() > 0) {
    store::OpenUndoStep(0);
    changed = engine::ApplyVisualAttributes(engine::GetSelectionList(), engine::GetSelectionCount(), change);
    store::CloseUndoStep();
  }
  if (toDefaults) engine::MergeVisualAttributes(change, &engine::DefaultVisualAttributes(), 0, 0);
  engine::RequestMenuRefresh();
  return changed;
}

// A missing combo reads as no choice, which the ribbon handlers reject.
int16_t ComboChoice(win::HWND combo) {
  return combo ? static_cast<int16_t>(win::SendMessage(combo, win::CB_GETCURSEL, 0, 0)) : static_cast<int16_t>(-1);
}

// The ribbon's sample colours: the line or fill colour of the one object
// selected, or of the defaults; palette 0 for several.
int16_t SampleColour(int byte) {
  if (engine::GetSelectionCount() > 1) return 0;
  const VisualScope s = StartingVisualScope();
  const int16_t index = ColourIndex(s.record.color, byte);
  // A colour byte marked unchanged has no palette index to draw with, so colour 0 is used.
  return index < 0 ? static_cast<int16_t>(0) : index;
}

}  // namespace

// Reads the selection anew on each call. `currentEnabled` stays 0 when nothing is selected, which
// disables the dialog's Current box.
VisualScope StartingVisualScope() {
  VisualScope s{};
  const int16_t count = engine::GetSelectionCount();
  if (count <= 0) {
    engine::FillDefaultVisualAttributes(&s.record);
    s.future = 1;
  } else if (count == 1) {
    store::ReadObjectVisuals(engine::GetSelectionList()[0], &s.record);
    s.current = s.currentEnabled = 1;
  } else {
    // Starts with each field marked unchanged, so a handler that sets one field leaves the others
    // of each object as they are.
    engine::InitVisualAttributeChanges(&s.record, -1);
    s.current = s.currentEnabled = 1;
  }
  return s;
}

int16_t ChooseVisualAttributes() {
  const VisualScope scope = StartingVisualScope();
  // Kept apart from g_choices, which the dialog overwrites: RecordFromChoices compares the two to
  // find what the user really changed.
  const VisualDialogChoices start = ChoicesFromRecord(scope.record);
  g_choices = start;
  g_choices.current = scope.current;
  g_choices.future = scope.future;
  g_choices.currentEnabled = scope.currentEnabled;
  const int result = win::DialogBoxParam(GetProgramInstance(), win::MAKEINTRESOURCE(kVisualDialog),
                                         GetFrameWindow(), VisualDialogProc, 0);
  // Cancel gives 0 and a dialog that could not be created gives -1; neither changes anything.
  if (result != 1) return 0;
  VisualAttributes change = scope.record;
  RecordFromChoices(start, g_choices, &change);
  // The selection is changed only if Current is checked and was available. Current and Future may
  // both be set, and then the change goes to both.
  return ApplyVisualChange(change, g_choices.current && scope.currentEnabled, g_choices.future != 0);
}

// ---- The ribbon ----

int16_t ApplyRibbonLineStyle(win::HWND combo) {
  const int16_t index = ComboChoice(combo);
  VisualScope s = StartingVisualScope();
  // Index 8, a solid line of width 3, sets line type 1 and a thickness of 12 units. Without a
  // valid index the local record is dropped and nothing is applied.
  if (!LineStyleFromIndex(index, &s.record.lineType, &s.record.thickness)) return 0;
  ApplyVisualChange(s.record, s.current != 0, s.future != 0);
  // Tells that the combo held a valid choice, not that an object changed.
  return 1;
}

int16_t ApplyRibbonFill(win::HWND combo) {
  const int16_t fill = FillStyleFromIndex(ComboChoice(combo));
  if (fill < 0) return 0;
  VisualScope s = StartingVisualScope();
  s.record.fill = static_cast<uint16_t>(fill);
  // A hatch or a pattern in the window colour would not show.
  const int brush = engine::BrushStyleForFill(fill);
  // With several objects selected the fill colour is marked unchanged, not 15, so their own
  // colours are left alone.
  if ((brush == win::BS_HATCHED || brush == win::BS_PATTERN) && ColourByte(s.record.color, 2) == 15)
    SetColourByte(&s.record.color, 2, 0);
  ApplyVisualChange(s.record, s.current != 0, s.future != 0);
  return 1;
}

int16_t ApplyRibbonColor(win::HWND combo, int16_t cellType) {
  const int16_t index = ComboChoice(combo);
  if (index < 0 || index >= kPaletteSize) return 0;
  // Text is byte 1 and line byte 3; any other cell type is taken as the fill colour, byte 2.
  const int byte = cellType == kRibbonTextColorCell ? 1 : cellType == kRibbonLineColorCell ? 3 : 2;
  VisualScope s = StartingVisualScope();
  SetColourByte(&s.record.color, byte, static_cast<uint8_t>(index));
  ApplyVisualChange(s.record, s.current != 0, s.future != 0);
  // The line and fill samples are drawn in these colours.
  if (win::HWND bars = win::GetParent(combo)) {
    if (cellType == kRibbonLineColorCell) win::InvalidateRect(win::GetDlgItem(bars, kRibbonLineStyleCell), nullptr, 1);
    if (cellType == kRibbonFillColorCell) win::InvalidateRect(win::GetDlgItem(bars, kRibbonFillCell), nullptr, 1);
  }
  return 1;
}

// Filling empties the combos first and leaves them without a choice; RefreshVisualControlsIn sets
// the selection.
void FillRibbonVisualLists(win::HWND bars) {
  if (bars == 0) return;
  if (win::HWND c = win::GetDlgItem(bars, kRibbonLineStyleCell)) FillLineStyleList(c);
  if (win::HWND c = win::GetDlgItem(bars, kRibbonFillCell)) FillFillStyleList(c);
}

void FillRibbonColorLists(win::HWND bars, int16_t clearFirst) {
  if (bars == 0) return;
  const struct { int16_t cell; int16_t nearest; } lists[] = {
      {kRibbonTextColorCell, 1}, {kRibbonLineColorCell, 1}, {kRibbonFillColorCell, 0}};
  for (const auto& l : lists) {
    win::HWND combo = win::GetDlgItem(bars, l.cell);
    if (combo == 0) continue;
    // Read before the list is emptied, which loses the selection. The index stays valid because
    // the entries follow the palette's order both times.
    const int16_t kept = ComboChoice(combo);
    // Without `clearFirst` a list that already has items is kept and merely repainted.
    if (clearFirst || win::SendMessage(combo, win::CB_GETCOUNT, 0, 0) == 0) {
      FillColorList(combo, l.nearest);
      win::SendMessage(combo, win::CB_SETCURSEL, static_cast<win::WPARAM>(kept), 0);
    }
    win::InvalidateRect(combo, nullptr, 1);
  }
}

void RefreshVisualControls(int16_t force) { RefreshVisualControlsIn(GetControlRibbonWindow(), force); }

void RefreshVisualControlsIn(win::HWND bars, int16_t force) {
  if (bars == 0) return;
  VisualScope s = StartingVisualScope();
  const int16_t count = engine::GetSelectionCount();
  if (count == 1) {
    const ObjectId o = engine::GetSelectionList()[0];
    // Labels and groups are shown with line type 0, the type LineStyleFromIndex writes for the
    // "None" entry. Only this local copy is changed, not the object.
    if (engine::IsLabelObject(o) || IsGroup(o)) s.record.lineType = 0, s.record.thickness = 0;
  }
  VisualDialogChoices c = ChoicesFromRecord(s.record);
  // Replaces all that was derived from the record: several objects show no choice in any combo,
  // even where their values agree.
  if (count > 1) c = VisualDialogChoices{0, 0, 0, -1, -1, -1, -1, -1, -1};
  const struct { int16_t cell, index; } cells[] = {
      {kRibbonLineColorCell, c.lineColor}, {kRibbonLineStyleCell, c.lineStyle},
      {kRibbonFillColorCell, c.fillColor}, {kRibbonFillCell, c.fillStyle},
      {kRibbonTextColorCell, c.textColor}};
  for (const auto& cell : cells) {
    win::HWND combo = win::GetDlgItem(bars, cell.cell);
    if (combo == 0) continue;
    // Skipping combos that already show the right index spares them needless repainting.
    if (force || ComboChoice(combo) != cell.index)
      win::SendMessage(combo, win::CB_SETCURSEL, static_cast<win::WPARAM>(cell.index), 0);
    if (force) win::InvalidateRect(combo, nullptr, 1);
  }
}

// Line and fill samples follow the selection through SampleColour, bytes 3 and 2. A colour item
// carries its own colour, and with no text passed its no-choice item is left blank.
void DrawRibbonVisualItem(const win::DRAWITEMSTRUCT* item, int16_t cellType) {
  if (item == nullptr) return;
  if (cellType == kRibbonLineStyleCell) DrawLineStyleItem(item, SampleColour(3), "Line");
  else if (cellType == kRibbonFillCell) DrawFillStyleItem(item, SampleColour(2), "Fill");
  else DrawColorItem(item, nullptr);
}

}  // namespace shell
