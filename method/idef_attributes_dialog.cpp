/*
 * Runs the style dialog, a window with one child pane at a time, whose edits go to a working copy
 * of the current style. OpenStyleDialog makes the copy, disables the frame window and hooks the
 * main loop; buttons then open panes. A table of bindings built for the open pane ties controls to
 * fields, and the same table serves loading, storing, marking changes and drawing. Leaving a pane
 * stores its controls into the copy, OK applies the copy, and all endings pass through
 * EndStyleDialog. The shared state g holds the windows, the copy and the open role, so there can
 * be one dialog at a time.
 */
#include "method/idef_attributes_dialog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/font_table.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_text.h"
#include "platform/kernel/kernel.h"
#include "platform/user/lparam_pointers.h"
#include "platform/user/user.h"
#include "shell/apply_to.h"
#include "shell/dialog_runner.h"
#include "shell/frame_window.h"
#include "shell/method_services.h"
#include "shell/text_attribute_controls.h"
#include "shell/visual_attribute_lists.h"
#include "store/hook_table.h"
#include "store/utility.h"

namespace method {

namespace {

constexpr uint16_t kOutOfMemoryId = 247;
constexpr int kStore = 1;  // the command that reads a pane's controls into the copy
constexpr int kReset = 3;
constexpr uint32_t kApplyToOptions = 0x2401;  // Set Current, Document, Set Future
// The check state of a three-state box that is neither on nor off.
constexpr int kIndeterminate = 2;

StyleDialogState g;
bool g_loading = false;  // a pane filling its controls marks nothing

// Decides how FillControl and StoreControl treat the field. Line and Fill point to a whole
// StyleLines, since a line choice sets both type and thickness; the other kinds point to an int16.
enum class Kind { Font, Size, Style, TextColor, LineColor, FillColor, Justify, Line, Fill, Bridge, Curve, Position,
                  Number, Check, Tristate };
// One control of a pane bound to a field of the working copy and the bit it
// sets in its change mask.
struct Binding {
  int id;
  Kind kind;
  // This and mask point into the record the table was built from, so a binding must not outlive
  // that record.
  void* field;
  uint16_t* mask;
  uint16_t bit;
  int sizeId = 0;  // a font list: its size box
};

// The change bits of a text are 1 font, 2 size, 4 style, 8 justification and 16 color. A just of 0
// means the pane has no justification list for this text. The font's binding also names the size
// box, because the two are filled together.
void AddText(std::vector<Binding>& v, StyleText& t, int font, int size, int style, int color, int just = 0) {
  v.push_back({font, Kind::Font, &t.font, &t.mask, 1, size});
  v.push_back({size, Kind::Size, &t.size, &t.mask, 2});
  v.push_back({style, Kind::Style, &t.style, &t.mask, 4});
  v.push_back({color, Kind::TextColor, &t.color, &t.mask, 16});
  if (just) v.push_back({just, Kind::Justify, &t.justification, &t.mask, 8});
}
// The change bits are 1 line, 2 line color, 4 fill and 8 fill color. Type and thickness share bit
// 1, as one list chooses both.
void AddLines(std::vector<Binding>& v, StyleLines& l, int line, int lineColor, int fill, int fillColor) {
  v.push_back({line, Kind::Line, &l, &l.mask, 1});
  v.push_back({lineColor, Kind::LineColor, &l.lineColor, &l.mask, 2});
  v.push_back({fill, Kind::Fill, &l, &l.mask, 4});
  v.push_back({fillColor, Kind::FillColor, &l.fillColor, &l.mask, 8});
}

// The four roles share one pane, and g.roleBit says which of them it is editing. Any other value,
// including the initial one, gives the input role.
StyleIcomRole& OpenRole(StyleRecord& r) {
  switch (g.roleBit) {
    case StyleGroup::Control: return r.roles[kRoleControl];
    case StyleGroup::Output: return r.roles[kRoleOutput];
    case StyleGroup::Mechanism: return r.roles[kRoleMechanism];
    default: return r.roles[kRoleInput];
  }
}

// Control numbers are meaningful only together with their pane: 1067 is the box height on the
// activity pane and the curvature on the arrow pane. The table is therefore built anew from the
// pane and record at each use. An unknown pane gives an empty table.
std::vector<Binding> PaneBindings(uint16_t pane, StyleRecord& r) {
  std::vector<Binding> v;
  switch (pane) {
    case kActivityPane:
      AddText(v, r.box.boxText, 1011, 1012, 1014, 1013, 1027);
      AddText(v, r.box.boxNumber, 1015, 1016, 1018, 1017);
      AddLines(v, r.box.decomposed, 1023, 1024, 1025, 1026);
      AddLines(v, r.box.leaf, 1019, 1020, 1021, 1022);
      v.push_back({1066, Kind::Number, &r.box.width, &r.box.mask, 1});
      v.push_back({1067, Kind::Number, &r.box.height, &r.box.mask, 2});
      break;
    case kIcomPane: {
      StyleIcomRole& role = OpenRole(r);
      AddText(v, role.code, 1035, 1036, 1037, 1038);
      v.push_back({1015, Kind::Position, &role.position, &role.mask, 1});
      AddText(v, role.label, 1039, 1040, 1041, 1042);
      AddLines(v, role.lines, 1045, 1049, 1046, 1047);
      v.push_back({1043, Kind::Number, &role.headWidth, &role.mask, 2});
      v.push_back({1044, Kind::Number, &role.headLength, &role.mask, 4});
      v.push_back({1048, Kind::Tristate, &role.standardHeads, &role.mask, 8});
      break;
    }
    case kArrowPane:
      v.push_back({1007, Kind::Check, &r.arrows.autospace, &r.arrows.mask, 1});
      v.push_back({1050, Kind::Bridge, &r.arrows.bridges, &r.arrows.mask, 2});
      v.push_back({1068, Kind::Check, &r.arrows.squiggles, &r.arrows.mask, 4});
      v.push_back({1069, Kind::Check, &r.arrows.bullets, &r.arrows.mask, 8});
      v.push_back({1067, Kind::Curve, &r.arrows.curvature, &r.arrows.mask, 16});
      break;
    case kEntityPane:
      AddText(v, r.entityName, 1027, 1029, 1031, 1033);
      AddText(v, r.attributeText, 1028, 1030, 1032, 1034);
      AddLines(v, r.entityLines, 1050, 1051, 1052, 1053);
      break;
    case kRelationshipPane:
      AddText(v, r.relationshipName, 1054, 1055, 1056, 1057);
      AddLines(v, r.relationshipLines, 1058, 1059, 1060, 1061);
      v.push_back({1007, Kind::Check, &r.relationshipOptions.autospace, &r.relationshipOptions.mask, 1});
      v.push_back({1050, Kind::Bridge, &r.relationshipOptions.bridges, &r.relationshipOptions.mask, 2});
      // Bit 16 matches the curvature bit of the arrow options; 4 and 8 are unused here, as this
      // pane has no squiggle or bullet boxes.
      v.push_back({1067, Kind::Curve, &r.relationshipOptions.curvature, &r.relationshipOptions.mask, 16});
      break;
    case kLabelPane: {
      StyleText* rows[] = {&r.label, &r.simulation, &r.display, &r.nodeTree};
      // Each row takes four consecutive control numbers, so the third (k = 2) uses 1070 to 1073.
      for (int k = 0; k < 4; ++k) AddText(v, *rows[k], 1062 + 4 * k, 1063 + 4 * k, 1064 + 4 * k, 1065 + 4 * k);
      break;
    }
    default: break;
  }
  return v;
}

// The ICOM pane answers with the open role's own bit, so the four roles are marked as changed
// separately.
uint16_t PaneGroupBit(uint16_t pane) {
  switch (pane) {
    case kActivityPane: return StyleGroup::Box;
    case kIcomPane: return g.roleBit;
    case kArrowPane: return StyleGroup::ArrowOptions;
    case kEntityPane: return StyleGroup::Entity;
    case kRelationshipPane: return StyleGroup::Relationship;
    case kLabelPane: return StyleGroup::Texts;
    default: return 0;
  }
}

// ---- controls ----

win::LRESULT Send(win::HWND w, int id, win::UINT m, win::WPARAM wp = 0, win::LPARAM lp = 0) {
  return win::SendDlgItemMessage(w, id, m, wp, lp);
}
void AddItem(win::HWND w, int id, const char* text) { Send(w, id, win::CB_ADDSTRING, 0, win::PtrToLParam(text)); }
// An index of -1 clears the selection.
void Select(win::HWND w, int id, int index) { Send(w, id, win::CB_SETCURSEL, static_cast<win::WPARAM>(index)); }
int Selection(win::HWND w, int id) { return static_cast<int>(Send(w, id, win::CB_GETCURSEL)); }

// An unsigned (or, `signedOk`, a signed) whole number, spaces around it
// allowed; false for anything else.
bool ParseNumber(const char* text, bool signedOk, int32_t* out) {
  while (*text == ' ') ++text;
  // Refused here because strtol would accept the sign.
  if (!signedOk && *text == '-') return false;
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text) return false;
  while (*end == ' ') ++end;
  // The result must fit an int16 field. " 12 " gives 12, while "12pt", an empty text and 40000
  // fail.
  if (*end != 0 || v > 32767 || v < -32768) return false;
  *out = static_cast<int32_t>(v);
  return true;
}
// On failure *out keeps its value, and callers rely on this to keep the earlier number when the
// text is unusable.
bool ReadNumber(win::HWND w, int id, bool signedOk, int32_t* out) {
  char text[64] = {};
  win::GetDlgItemText(w, id, text, sizeof text);
  return ParseNumber(text, signedOk, out);
}
void SetNumber(win::HWND w, int id, int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
  win::SetDlgItemText(w, id, text);
}

// The list is emptied first, since a reset fills the same pane a second time. The order of the
// items matters: an item's index is the value stored in the record.
void FillList(win::HWND w, int id, std::initializer_list<const char*> items) {
  Send(w, id, win::CB_RESETCONTENT);
  for (const char* s : items) AddItem(w, id, s);
}

// The size box for a font: its sizes, or the usual list with no font; the
// size selected when listed, else typed in.
void FillSizeBox(win::HWND w, int id, int16_t font, int32_t size) {
  Send(w, id, win::CB_RESETCONTENT);
  int16_t sizes[shell::kMaxFontSizes] = {};
  int16_t count = 0;
  // A negative font, meaning none, skips the lookup and so ends up with the usual list.
  if (font >= 0) shell::ListFontSizes(font, sizes, &count);
  if (count <= 0) {
    const int16_t usual[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
    // The usual list has 16 entries, so kMaxFontSizes must not be smaller than that.
    count = static_cast<int16_t>(sizeof usual / sizeof usual[0]);
    std::memcpy(sizes, usual, sizeof usual);
    // A font that reports no sizes is treated like no font, so nothing is selected below.
    font = -1;
  }
  char text[16];
  int found = -1;
  for (int16_t i = 0; i < count; ++i) {
    std::snprintf(text, sizeof text, "%d", sizes[i]);
    AddItem(w, id, text);
    if (sizes[i] == size) found = i;
  }
  if (font < 0) return;  // no font: nothing selected
  if (found >= 0) Select(w, id, found);
  else SetNumber(w, id, size);
}

// Both type and thickness have to match an entry. A combination that is not in the list shows as
// entry 0.
int LineIndex(const StyleLines& l) {
  for (int16_t i = 0; i < shell::kLineStyleCount; ++i) {
    int32_t type = 0;
    store::FixedCoord thickness = 0;
    if (shell::LineStyleFromIndex(i, &type, &thickness) && static_cast<uint32_t>(type) == l.lineType &&
        static_cast<uint32_t>(thickness) == l.thickness)
      return i;
  }
  return 0;
}
// A pattern that is not in the list shows as entry 0.
int FillIndex(const StyleLines& l) {
  for (int16_t i = 0; i < shell::kFillStyleCount; ++i)
    if (shell::FillStyleFromIndex(i) == static_cast<int16_t>(l.fillPattern)) return i;
  return 0;
}

void FillControl(win::HWND w, const Binding& b) {
  // Valid as an int16 only for kinds other than Line and Fill, which cast the field again and
  // never read through this pointer.
  auto* value = static_cast<int16_t*>(b.field);
  switch (b.kind) {
    case Kind::Font: {
      Send(w, b.id, win::CB_RESETCONTENT);
      const engine::FontTable& table = engine::CurrentFontTable();
      // Faces are added in table order, so the stored font number is also the list index.
      for (int16_t i = 0; i < table.count; ++i) {
        char face[engine::kFontFaceSize] = {};
        engine::GetFontTableFaceName(i, face);
        AddItem(w, b.id, face);
      }
      Select(w, b.id, *value);
      break;
    }
    case Kind::Size: break;  // filled with its font
    case Kind::Style: FillList(w, b.id, {"Regular", "Bold", "Italic", "Bold Italic"}); Select(w, b.id, *value); break;
    case Kind::Justify:
      FillList(w, b.id, {"Right", "Center", "Left"});
      // A negative value has no list entry, so a word stands in its place with nothing selected.
      // StoreControl then finds no selection and leaves the negative value alone.
      if (*value < 0) win::SetDlgItemText(w, b.id, "Group");
      else Select(w, b.id, *value);
      break;
    case Kind::Bridge:
      FillList(w, b.id, {"None", "Spaces", "Arcs"});
      if (*value < 0) win::SetDlgItemText(w, b.id, "Group");
      else Select(w, b.id, *value);
      break;
    case Kind::Position: FillList(w, b.id, {"Left", "Above", "Right", "Below"}); Select(w, b.id, *value); break;
    case Kind::Curve: {
      FillList(w, b.id, {"0", "4", "8", "10", "15"});
      // The field holds the curvature itself, not an index: 8 selects the third entry, while 12 is
      // not listed and is typed into the box. The text "Group" does not parse as a number, so a
      // negative value survives storing.
      const int16_t listed[] = {0, 4, 8, 10, 15};
      int found = -1;
      for (int i = 0; i < 5; ++i)
        if (listed[i] == *value) found = i;
      if (*value < 0) win::SetDlgItemText(w, b.id, "Group");
      else if (found >= 0) Select(w, b.id, found);
      else SetNumber(w, b.id, *value);
      break;
    }
    case Kind::TextColor:
    case Kind::LineColor:
      shell::FillColorList(win::GetDlgItem(w, b.id), 1);
      Select(w, b.id, *value);
      break;
    case Kind::FillColor:
      shell::FillColorList(win::GetDlgItem(w, b.id), 0);
      Select(w, b.id, *value);
      break;
    case Kind::Line:
      shell::FillLineStyleList(win::GetDlgItem(w, b.id));
      Select(w, b.id, LineIndex(*static_cast<StyleLines*>(b.field)));
      break;
    case Kind::Fill:
      shell::FillFillStyleList(win::GetDlgItem(w, b.id));
      Select(w, b.id, FillIndex(*static_cast<StyleLines*>(b.field)));
      break;
    case Kind::Number:
      // An empty box stands for -1. Empty text does not parse, so storing leaves the -1 in place.
      if (*value == -1) win::SetDlgItemText(w, b.id, "");
      else SetNumber(w, b.id, *value);
      break;
    case Kind::Check: win::CheckDlgButton(w, b.id, *value ? 1 : 0); break;
    case Kind::Tristate: {
      // A role that allows a mixed state shows it, whatever value the field holds.
      const int16_t mixedAllowed = OpenRole(*g.copy).mixedAllowed;
      win::CheckDlgButton(w, b.id, mixedAllowed ? kIndeterminate : (*value ? 1 : 0));
      break;
    }
  }
}

void LoadPane(win::HWND pane) {
  // Filling the controls can send the same notifications as the user's own changes. With the flag
  // set, MarkChange ignores them; otherwise merely opening a pane could mark its fields as
  // changed.
  g_loading = true;
  const std::vector<Binding> bindings = PaneBindings(g.paneTemplate, *g.copy);
  for (const Binding& b : bindings) {
    FillControl(pane, b);
    // Relies on size lying directly after font in StyleText, as the font's binding carries no
    // pointer to the size.
    if (b.kind == Kind::Font)
      FillSizeBox(pane, b.sizeId, *static_cast<int16_t*>(b.field),
                  static_cast<int16_t*>(b.field)[1]);  // the size follows the font
  }
  // A relationship keeps the line type of its kind.
  if (g.paneTemplate == kRelationshipPane) win::EnableWindow(win::GetDlgItem(pane, 1058), 0);
  // Cleared last, so that from here on notifications count as the user's changes.
  g_loading = false;
}

// An input that cannot be used, such as a list with nothing selected or text that is no number,
// leaves the field as it was.
void StoreControl(win::HWND w, const Binding& b) {
  auto* value = static_cast<int16_t*>(b.field);
  const int sel = Selection(w, b.id);
  int32_t n = 0;
  switch (b.kind) {
    case Kind::Font: case Kind::Style: case Kind::TextColor: case Kind::LineColor: case Kind::FillColor:
    case Kind::Justify: case Kind::Bridge: case Kind::Position:
      if (sel >= 0) *value = static_cast<int16_t>(sel);
      break;
    case Kind::Size: case Kind::Number:
      if (ReadNumber(w, b.id, false, &n)) *value = static_cast<int16_t>(n);
      break;
    case Kind::Curve:
      // The curvature may be negative, unlike the sizes and plain numbers above.
      if (ReadNumber(w, b.id, true, &n)) *value = static_cast<int16_t>(n);
      break;
    case Kind::Line: {
      int32_t type = 0;
      store::FixedCoord thickness = 0;
      auto* l = static_cast<StyleLines*>(b.field);
      // Type and thickness are written together or not at all, so the record never holds half of a
      // list entry.
      if (sel >= 0 && shell::LineStyleFromIndex(static_cast<int16_t>(sel), &type, &thickness)) {
        l->lineType = static_cast<uint32_t>(type);
        l->thickness = static_cast<uint32_t>(thickness);
      }
      break;
    }
    case Kind::Fill: {
      const int16_t style = sel >= 0 ? shell::FillStyleFromIndex(static_cast<int16_t>(sel)) : -1;
      if (style >= 0) static_cast<StyleLines*>(b.field)->fillPattern = static_cast<uint32_t>(style);
      break;
    }
    case Kind::Check: *value = win::IsDlgButtonChecked(w, b.id) ? 1 : 0; break;
    case Kind::Tristate: {
      // The middle state is stored as -1, on as 1 and off as 0.
      const auto state = win::IsDlgButtonChecked(w, b.id);
      *value = state == kIndeterminate ? -1 : (state ? 1 : 0);
      break;
    }
  }
}

// Writes back all controls of the pane, changed or not. It depends on g.paneTemplate and, for the
// ICOM pane, g.roleBit still describing this pane, so both may change only after the pane is
// stored.
void StorePane(win::HWND pane) {
  for (const Binding& b : PaneBindings(g.paneTemplate, *g.copy)) StoreControl(pane, b);
  // These three panes mark their group whenever they are stored. The others are marked only when a
  // control changes or the pane is reset.
  if (g.paneTemplate == kIcomPane || g.paneTemplate == kArrowPane || g.paneTemplate == kRelationshipPane)
    g.copy->groups |= PaneGroupBit(g.paneTemplate);
}

// ---- built-in defaults ----

StyleText DefaultText(int16_t font, int16_t size) { return {31, font, size, 0, 0, 0}; }
// The leading 31 sets the five lowest change bits, which covers the four that AddLines uses.
StyleLines DefaultLines(uint32_t fill) { return {31, 1, 0, 0, fill, 0}; }

// Touches the working copy alone and only the group of the given pane. All change bits of that
// group are set, so that the defaults count as edits; the caller must reload the pane to show
// them.
void ResetGroup(StyleRecord& r, uint16_t pane) {
  const int16_t sans = SansFaceIndex, serif = SerifFaceIndex;
  switch (pane) {
    case kActivityPane:
      // Width is bit 1 and height bit 2, together 3.
      r.box.mask = 3;
      r.box.boxText = DefaultText(serif, 12);
      r.box.boxText.justification = 1;  // Center
      r.box.boxNumber = DefaultText(serif, 8);
      r.box.decomposed = DefaultLines(0);
      r.box.leaf = DefaultLines(0);
      r.box.width = 70;
      r.box.height = 60;
      break;
    case kIcomPane: {
      StyleIcomRole& role = OpenRole(r);
      // Position, head width, head length and standard heads: 1 + 2 + 4 + 8.
      role.mask = 15;
      role.code = DefaultText(sans, 10);
      // The default side differs by role and was handed over by the button that opened the pane.
      role.position = g.rolePosition;
      role.label = DefaultText(sans, 10);
      role.lines = DefaultLines(1);
      role.headWidth = 4;
      role.headLength = 8;
      role.standardHeads = 1;
      role.mixedAllowed = 0;
      break;
    }
    case kArrowPane: r.arrows = {31, 0, 0, 1, 1, 8}; break;
    case kEntityPane:
      r.entityName = DefaultText(sans, 12);
      r.attributeText = DefaultText(sans, 12);
      r.entityLines = DefaultLines(0);
      break;
    case kRelationshipPane:
      r.relationshipName = DefaultText(sans, 10);
      r.relationshipLines = DefaultLines(1);
      // 19 is 1 + 2 + 16, the three options this pane has.
      r.relationshipOptions = {19, 0, 0, 4};
      break;
    case kLabelPane:
      r.label = r.simulation = r.display = r.nodeTree = DefaultText(sans, 10);
      break;
    // Returns before any group is marked.
    default: return;
  }
  r.groups |= PaneGroupBit(pane);
}

// A control's notification: its group and its bit marked changed; a new
// font refills its size box, keeping the typed size (or the stored one).
void MarkChange(win::HWND pane, int id, int code) {
  const bool checkPane = g.paneTemplate == kIcomPane || g.paneTemplate == kArrowPane ||
                         g.paneTemplate == kRelationshipPane;
  // Lists report a new selection or typed text, and edit boxes a new text. Clicks count only on
  // the three panes that have check boxes.
  const bool counts = code == win::CBN_SELCHANGE || code == win::CBN_EDITCHANGE || code == win::EN_CHANGE ||
                      (checkPane && code == win::BN_CLICKED);
  if (!counts || g_loading) return;
  for (const Binding& b : PaneBindings(g.paneTemplate, *g.copy)) {
    if (b.id != id) continue;
    // Clicking steps a three-state box from on to the middle state. Where the role does not allow
    // that state, the box goes straight on to off.
    if (b.kind == Kind::Tristate && code == win::BN_CLICKED &&
        win::IsDlgButtonChecked(pane, id) == kIndeterminate && !OpenRole(*g.copy).mixedAllowed)
      win::CheckDlgButton(pane, id, 0);
    // Both levels are marked: the group says that something in it changed, and the bit in the
    // binding's mask says which field.
    g.copy->groups |= PaneGroupBit(g.paneTemplate);
    *b.mask |= b.bit;
    if (b.kind == Kind::Font && code == win::CBN_SELCHANGE) {
      // Starts from the stored size, which ReadNumber replaces only when the box holds a usable
      // number.
      int32_t size = static_cast<int16_t*>(b.field)[1];
      ReadNumber(pane, b.sizeId, false, &size);
      // Refilling the size box must not count as a change of size, so a new font marks the font's
      // bit alone.
      g_loading = true;
      FillSizeBox(pane, b.sizeId, static_cast<int16_t>(Selection(pane, id)), size);
      g_loading = false;
    }
    return;
  }
}

// Gives an owner-drawn list room for one line of the pane's font plus a pixel: a height of 13
// without leading makes 14. The font must be selected first, as a fresh device context measures
// the system font.
void MeasureItem(win::HWND pane, win::MEASUREITEMSTRUCT* m) {
  win::HDC dc = win::GetDC(pane);
  auto font = static_cast<win::HGDIOBJ>(win::SendMessage(pane, win::WM_GETFONT, 0, 0));
  win::HGDIOBJ old = font ? win::SelectObject(dc, font) : 0;
  win::TEXTMETRIC tm{};
  win::GetTextMetrics(dc, &tm);
  if (old) win::SelectObject(dc, old);
  win::ReleaseDC(pane, dc);
  m->itemHeight = static_cast<win::UINT>(tm.tmHeight + tm.tmExternalLeading + 1);
}

// The binding's kind picks the drawing routine. Kinds other than Line and Fill are drawn as
// colors, and a control that is not bound is not drawn.
void DrawItem(const win::DRAWITEMSTRUCT* item) {
  for (const Binding& b : PaneBindings(g.paneTemplate, *g.copy)) {
    if (b.id != static_cast<int>(item->CtlID)) continue;
    if (b.kind == Kind::Line) shell::DrawLineStyleItem(item, 0, "");
    else if (b.kind == Kind::Fill) shell::DrawFillStyleItem(item, 0, "");
    else shell::DrawColorItem(item, "");
    return;
  }
}

// ---- the dialog ----

void ClosePane(bool store) {
  win::HWND pane = g.pane;
  if (!pane) return;
  // Sent, not posted, so the controls are in the copy before the window goes.
  if (store && win::IsWindow(pane)) win::SendMessage(pane, win::WM_COMMAND, kStore, 0);
  // Cleared before the window is destroyed, so that messages handled meanwhile, and a second call,
  // find no pane.
  g.pane = 0;
  if (win::IsWindow(pane)) win::DestroyWindow(pane);
}

win::HWND OpenPane(uint16_t pane) {
  // Must come before g.paneTemplate changes, because storing looks up the old pane's controls by
  // it.
  ClosePane(true);
  if (!g.copy || !g.dialog) return 0;
  g.paneTemplate = pane;
  // The pane number doubles as the number of its dialog template. WM_INITDIALOG runs inside this
  // call, before g.pane is set, which is why LoadPane is given the window.
  g.pane = win::CreateDialogParam(shell::GetProgramInstance(), win::MAKEINTRESOURCE(pane), g.dialog, StylePaneProc,
                                  win::PtrToLParam(g.copy));
  if (g.pane) win::ShowWindow(g.pane, win::SW_SHOW);
  return g.pane;
}

// Every way the dialog ends: the frame window usable again and the main
// loop's filter gone.
void EndStyleDialog() {
  // Kept aside because g is cleared before the window is destroyed. The WM_DESTROY that follows
  // then no longer matches g.dialog and does not come back here.
  win::HWND dialog = g.dialog;
  // The pane goes before the copy is freed, since its messages read the copy. Nothing is stored:
  // OK has already done that, and the other endings discard the edits.
  ClosePane(false);
  if (g.copyBlock) win::GlobalFree(g.copyBlock);
  g = StyleDialogState{};
  // Enabled before the dialog disappears, so that Windows can activate the frame again instead of
  // another program's window.
  if (win::HWND main = shell::GetFrameWindow()) win::EnableWindow(main, 1);
  // Takes out the hook only when it is this dialog's own, as an opening that was refused leaves
  // another owner's hook in place.
  if (store::GetFilterLoopMessageHook() == StyleDialogFilter) store::SetFilterLoopMessageHook(nullptr);
  if (dialog && win::IsWindow(dialog)) win::DestroyWindow(dialog);
}

// The role bit and position matter for the ICOM pane alone; the other rows leave them 0.
struct PaneButton {
  int button;
  uint16_t pane;
  uint16_t roleBit;
  int16_t position;
};
// The position is an index into the list Left, Above, Right, Below that FillControl builds, so the
// input role defaults to Right (2) and the mechanism role to Below (3).
constexpr PaneButton kPaneButtons[] = {
    {1000, kActivityPane, 0, 0},
    {1001, kIcomPane, StyleGroup::Input, 2},
    {1002, kIcomPane, StyleGroup::Control, 1},
    {1003, kIcomPane, StyleGroup::Output, 0},
    {1004, kIcomPane, StyleGroup::Mechanism, 3},
    {1005, kArrowPane, 0, 0},
    {1006, kEntityPane, 0, 0},
    {1007, kRelationshipPane, 0, 0},
    {1008, kLabelPane, 0, 0},
};

void DialogCommand(win::HWND dialog, int id) {
  if (id == win::IDOK) {
    // Brings the last open pane's edits into the copy before it is applied.
    ClosePane(true);
    // Read while the dialog still exists, as the scope and mode live in its controls and not in a
    // pane.
    g.copy->applyToScope = shell::GetApplyToScope(dialog, kStyleApplyTo);
    g.copy->applyMode = win::IsDlgButtonChecked(dialog, kStyleChangedSets) ? 1 : 0;
    // Undoes the conversion made when the dialog opened. It has to precede applying, and both have
    // to precede EndStyleDialog, which frees the copy.
    StyleToRecordForm(g.copy);
    ApplyStyleToScope(g.copy);
    EndStyleDialog();
  } else if (id == win::IDCANCEL) {
    EndStyleDialog();
  } else if (id == kReset) {
    // The pane resets itself, so with no pane open this does nothing. The document is not touched
    // until OK.
    if (g.pane) win::SendMessage(g.pane, win::WM_COMMAND, kReset, 0);
  } else {
    for (const PaneButton& p : kPaneButtons) {
      if (p.button != id) continue;
      if (p.pane == kIcomPane) ShowIcomPane(p.roleBit, p.position);
      else OpenPane(p.pane);
    }
  }
}

}  // namespace

StyleDialogState& GetStyleDialogState() { return g; }

win::HWND ShowActivityPane() { return OpenPane(kActivityPane); }
win::HWND ShowIcomPane(uint16_t roleBit, int16_t defaultPosition) {
  // The open pane is stored before the role changes. Going from Input straight to Control would
  // otherwise write the input controls into the control role. OpenPane's own close then finds
  // nothing left to do.
  ClosePane(true);
  g.roleBit = roleBit;
  g.rolePosition = defaultPosition;
  return OpenPane(kIcomPane);
}
win::HWND ShowArrowPane() { return OpenPane(kArrowPane); }
win::HWND ShowEntityPane() { return OpenPane(kEntityPane); }
win::HWND ShowRelationshipPane() { return OpenPane(kRelationshipPane); }
win::HWND ShowLabelPane() { return OpenPane(kLabelPane); }

win::BOOL StylePaneProc(win::HWND pane, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  switch (message) {
    case win::WM_INITDIALOG:
      // Without a record the pane still opens, but its controls stay unfilled.
      if (!win::LParamTo<StyleRecord>(lParam) || !g.copy) return 1;
      LoadPane(pane);
      return 1;
    case win::WM_COMMAND: {
      if (!g.copy) return 0;
      const int id = static_cast<int>(wParam);
      // The notification code is in the high word of lParam and the control's window in the low
      // word.
      const int code = win::HIWORD(static_cast<win::DWORD>(lParam));
      // A zero lParam marks a command sent by the dialog itself; a control's notification carries
      // its window handle and so is never zero.
      if (id == kStore && lParam == 0) {
        StorePane(pane);
      } else if (id == kReset && lParam == 0) {
        ResetGroup(*g.copy, g.paneTemplate);
        // Reloaded so that the controls show the defaults just written to the copy.
        LoadPane(pane);
      } else {
        MarkChange(pane, id, code);
      }
      return 1;
    }
    case win::WM_MEASUREITEM:
      if (auto* m = win::LParamTo<win::MEASUREITEMSTRUCT>(lParam)) MeasureItem(pane, m);
      return 1;
    case win::WM_DRAWITEM:
      if (const auto* item = win::LParamTo<const win::DRAWITEMSTRUCT>(lParam); item && g.copy) DrawItem(item);
      return 1;
    default:
      return 0;
  }
}

win::BOOL StyleDialogProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM) {
  switch (message) {
    case win::WM_INITDIALOG:
      // Set here because CreateDialog has not returned yet, and later messages are compared with
      // it.
      g.dialog = dialog;
      shell::CreateApplyToControl(dialog, kStyleApplyTo, kApplyToOptions);
      // Applying changed items is the initial choice; DialogCommand turns the other button into
      // applyMode 1.
      win::CheckDlgButton(dialog, kStyleChangedItems, 1);
      shell::CenterOnFrame(dialog);
      return 1;
    case win::WM_COMMAND:
      // Commands that arrive before the copy exists, after the dialog has ended or from another
      // window are left alone.
      if (!g.copy || dialog != g.dialog) return 0;
      DialogCommand(dialog, static_cast<int>(wParam));
      return 1;
    case win::WM_CLOSE:
      if (dialog == g.dialog) EndStyleDialog();
      return 1;
    case win::WM_DESTROY:
      // Destroyed with its owner (the program ending): nothing is left
      // holding the main loop or the frame.
      if (dialog == g.dialog) {
        // Cleared so that EndStyleDialog does not destroy a window that is already being
        // destroyed. When the dialog ends in the ordinary way, g has been reset by now and this
        // branch is skipped.
        g.dialog = 0;
        EndStyleDialog();
      }
      return 0;
    default:
      return 0;
  }
}

// Called by the main loop through the hook; 1 means the message has been handled. The pane is
// asked before the dialog, so that keys such as Tab work among the pane's own controls.
int16_t StyleDialogFilter(void* message) {
  auto* msg = static_cast<win::MSG*>(message);
  if (!msg) return 0;
  if (g.pane && win::IsWindow(g.pane) && win::IsDialogMessage(g.pane, msg)) return 1;
  if (g.dialog && win::IsWindow(g.dialog) && win::IsDialogMessage(g.dialog, msg)) return 1;
  return 0;
}

int16_t OpenStyleDialog() {
  // A second request brings the open dialog forward and keeps its edits.
  if (g.dialog && win::IsWindow(g.dialog)) {
    win::SetActiveWindow(g.dialog);
    return 1;
  }
  // There is one hook slot, so the dialog does not open while another owner holds it.
  if (store::GetFilterLoopMessageHook()) return 0;
  g = StyleDialogState{};
  // The panes edit the copy: without it the dialog stays shut.
  g.copyBlock = win::GlobalAlloc(win::GPTR, sizeof(StyleRecord));
  if (!g.copyBlock) {
    store::ShowErrorMessage(kOutOfMemoryId);
    EndStyleDialog();
    return 0;
  }
  g.copy = static_cast<StyleRecord*>(win::GlobalLock(g.copyBlock));
  // The edits go to this copy, so Cancel has nothing to undo in the current style.
  std::memcpy(g.copy, &CurrentStyle(), sizeof(StyleRecord));
  StyleToDisplayForm(g.copy);
  // Cleared after the conversion, so the copy starts with nothing marked and later marks come from
  // the panes.
  g.copy->groups = 0;
  ClearStyleChangeFlags(g.copy);
  win::HWND main = shell::GetFrameWindow();
  store::SetFilterLoopMessageHook(StyleDialogFilter);
  // Disabling the frame makes this modeless dialog behave like a modal one, while the main loop
  // keeps running.
  if (main) win::EnableWindow(main, 0);
  win::HWND dialog = win::CreateDialog(shell::GetProgramInstance(), win::MAKEINTRESOURCE(kStyleDialogTemplate), main,
                                       StyleDialogProc);
  if (!dialog) {
    // Also enables the frame again, removes the hook and frees the copy, all of which were set up
    // before the dialog was created.
    EndStyleDialog();
    return 0;
  }
  g.dialog = dialog;
  win::ShowWindow(dialog, win::SW_SHOW);
  win::CheckDlgButton(dialog, kStyleActivityButton, 1);
  // Posted as if the user had clicked, so the first pane opens by the usual path once the main
  // loop runs again.
  win::PostMessage(dialog, win::WM_COMMAND, kStyleActivityButton,
                   win::MAKELONG(win::GetDlgItem(dialog, kStyleActivityButton), win::BN_CLICKED));
  return 1;
}

// Returns as soon as the dialog is open, not when the user has finished: 1 means it is showing,
// and the edits are applied later from the main loop.
int16_t RunIdefAttributesDialog() { return OpenStyleDialog(); }

}  // namespace method
