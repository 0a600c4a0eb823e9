/*
 * Builds the control ribbon and the icon bar from their settings sections, runs their windows and
 * keeps their controls in step with the program. ShowBar creates the window, LoadBarDefinition
 * parses the keys and MakeCell makes a control for a cell, recorded in the shared state behind
 * S(). Clicks come back to IconBarWindowProc as WM_COMMAND; button commands are delayed by a timer
 * and then posted to the frame, while combo choices are applied at once. RefreshBarStates carries
 * program state the other way, into the controls. The layout preferences must be read by InitBars
 * before cells are placed with them.
 */
#include "shell/bars.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>
#include <vector>

#include "engine/connector_attributes.h"
#include "engine/selection_domain.h"
#include "engine/selection_state.h"
#include "engine/tools.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_text.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "shell/bar_buttons.h"
#include "shell/bar_definitions.h"
#include "shell/ribbon_attribute_cells.h"
#include "shell/command_router.h"
#include "shell/frame_window.h"
#include "shell/menu_state.h"
#include "shell/menu_tables.h"
#include "shell/page_window.h"
#include "shell/page_window_seams.h"
#include "shell/setting_ids.h"
#include "shell/settings.h"
#include "shell/settings_values.h"
#include "shell/status_line.h"
#include "shell/string_loader.h"
#include "shell/system_colors.h"
#include "store/hook_table.h"
#include "store/object_table.h"

namespace shell {

namespace {

using namespace win;

constexpr char kBarClass[] = "QuorvelIconBar";
constexpr int kKeyListSize = 4096;
constexpr int kValueSize = 256;  // 255 characters and the terminator
constexpr uint16_t kCommandTextMode = 140;
constexpr uint16_t kCommandEscape = 247;
constexpr uint16_t kCommandDomainNodes = 216;
constexpr uint16_t kCommandDomainConnectors = 217;
constexpr uint16_t kCommandDomainRegions = 255;
constexpr uint16_t kCommandJustify = 218;
constexpr uint16_t kCommandItalic = 220;
constexpr uint16_t kCommandGrid = 251;
constexpr uint16_t kCommandSnap = 252;
// Buttons of this toggle group follow the current tool: unchecking one by a click cancels the
// mode, and a refresh unchecks it once the current tool is 0.
constexpr uint16_t kToolGroup = 1;

// One cell: its position, type and data (null when the cell was not made).
struct CellData {
  // The payloads lie side by side, and only the one that the cell's type selects is filled in.
  // Read it through the type, as Payload does.
  BitmapButtonCell bitmap{};
  StateButtonCell state{};
  TextCell text{};
  MenuButtonCell menu{};
  ComboCell combo{};
};
struct BarCell {
  int16_t x = 0, y = 0;
  uint16_t type = 0;
  // Held by pointer so that the payload keeps its address when the cell vector grows or the cell
  // is moved.
  std::unique_ptr<CellData> data;
};

// The caller gets an untyped pointer and must cast it by the cell's type. Null means that the cell
// has no data or that its type has no payload.
void* Payload(const BarCell& cell) {
  if (!cell.data) return nullptr;
  CellData* d = cell.data.get();
  switch (cell.type) {
    case kCellBitmapButton: return &d->bitmap;
    case kCellStateButton: return &d->state;
    case kCellText: return &d->text;
    case kCellMenuButton: return &d->menu;
    default: return IsBarComboType(cell.type) ? &d->combo : nullptr;
  }
}

struct Bar {
  // Zero while the bar has no window; most walks over the bars skip such a bar.
  HWND window = 0;
  std::vector<BarCell> cells;
  // The union of the made cells' rectangles, with the border added to their right and bottom. Its
  // right edge serves as the icon bar's width and its bottom edge as the ribbon's height.
  RECT extent{};
  std::string name;
  int16_t frameWidth = 0;  // the ribbon: the frame's client width at load time
};

struct BarsState {
  // Index 0 is the ribbon and index 1 the icon bar.
  Bar bars[2];
  BarLayout layout;
  // Commands whose button was clicked and whose delayed command has not
  // been sent yet: their buttons have stepped already, and a state refresh
  // in between must not step them back before the command reads them.
  std::vector<uint16_t> pendingCommands;
};

BarsState& S() {
  static BarsState s;
  return s;
}

bool IsCommandPending(uint16_t command) {
  const auto& p = S().pendingCommands;
  return std::find(p.begin(), p.end(), command) != p.end();
}

// Any value other than kBarRibbon selects the icon bar, so ShowBar, AddBarCell and RemoveBarCell
// reject unknown values before they call this.
Bar& BarOf(uint16_t bar) { return S().bars[bar == kBarRibbon ? 0 : 1]; }

// Bars without a window are passed over, so a zero handle finds no bar. During CreateWindow the
// handle is not stored yet, and messages that arrive then get null here.
Bar* BarOfWindow(HWND hwnd) {
  for (Bar& b : S().bars)
    if (b.window != 0 && b.window == hwnd) return &b;
  return nullptr;
}

HINSTANCE Instance() {
  HWND frame = GetFrameWindow();
  return frame ? static_cast<HINSTANCE>(GetWindowWord(frame, GWW_HINSTANCE)) : 0;
}

// Releases the cells' resources; the controls too unless they go with the
// bar window itself.
void DropCells(Bar* bar, bool destroyControls) {
  for (BarCell& cell : bar->cells) {
    if (!cell.data) continue;
    CellData& d = *cell.data;
    HWND control = 0;
    switch (cell.type) {
      case kCellBitmapButton:
        control = d.bitmap.window;
        break;
      case kCellStateButton:
        control = d.state.window;
        break;
      case kCellMenuButton:
        control = d.menu.window;
        break;
      case kCellText:
        break;
      default:
        control = d.combo.window;
        break;
    }
    // The control goes before its picture and menu, so that it cannot paint or drop something
    // already deleted. IsWindow covers a control that has gone by other means.
    if (destroyControls && control && IsWindow(control)) DestroyWindow(control);
    if (cell.type == kCellBitmapButton && d.bitmap.picture) DeleteObject(d.bitmap.picture);
    if (cell.type == kCellStateButton)
      for (uint16_t i = 0; i < d.state.states && i < 4; ++i)
        if (d.state.pictures[i]) DeleteObject(d.state.pictures[i]);
    if (cell.type == kCellMenuButton) {
      if (d.menu.picture) DeleteObject(d.menu.picture);
      if (d.menu.menu) DestroyMenu(d.menu.menu);
    }
  }
  // The table is emptied last: while ShowBar reloads a bar, DestroyWindow still sends messages to
  // the combos, and BarComboProc finds their standard procedure through these cells.
  bar->cells.clear();
  bar->extent = RECT{};
}

void DestroyBar(Bar* bar) {
  if (bar->window && IsWindow(bar->window)) {
    DestroyWindow(bar->window);  // WM_DESTROY drops the cells
  } else {
    // The window is already gone and took its child controls along, so only the pictures, menus
    // and table entries remain to be released.
    DropCells(bar, false);
  }
  bar->window = 0;
}

// For a bitmap button the group number picks the behaviour: 0 is a plain push button, 1 to 255
// toggles, and from 256 a click never unchecks. Group 300 gives 0x0002 | 0x0004 = 0x0006. The
// other branch serves state buttons, where bit 0x0002 means the check look instead.
uint16_t ButtonStyle(const BarCellDefinition& def) {
  if (def.type == kCellBitmapButton) {
    if (def.group == 0) return 0;
    return def.group < 256 ? kButtonToggle : kButtonToggle | kButtonStaysChecked;
  }
  uint16_t style = 0;
  if (def.look) style |= kButtonCheckLook;
  if (def.mixed) style |= kButtonMixed;
  if (def.onOnly) style |= kButtonOnOnly;
  return style;
}

LRESULT BarComboProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Makes the control of one cell; false leaves the cell without data.
bool MakeCell(Bar* bar, BarCell* cell, const BarCellDefinition& def, RECT* rect) {
  HINSTANCE instance = Instance();
  // The data stays local until the control exists. An early return frees it and leaves the cell
  // without data, but bitmaps and menus are plain handles and must be released by hand on those
  // paths.
  auto data = std::make_unique<CellData>();
  int width = def.width, height = def.height;
  switch (def.type) {
    case kCellBitmapButton: {
      HBITMAP picture = LoadBitmap(instance, def.name);
      if (!picture) return false;
      HWND button = CreateBitmapButton(bar->window, ButtonStyle(def), cell->x, cell->y, width,
                                       height, def.command, picture);
      if (!button) {
        // The cell owns the picture, and no cell will exist to delete it later.
        DeleteObject(picture);
        return false;
      }
      data->bitmap = {def.command, def.group, picture, button, def.helpId};
      break;
    }
    case kCellStateButton: {
      HBITMAP pictures[4] = {};
      // The definition gives a prefix and the state number completes it: prefix PIC with 3 states
      // loads PIC0, PIC1 and PIC2. One missing picture fails the whole cell, and those loaded
      // before it are deleted. Entries past the state count stay zero.
      for (uint16_t i = 0; i < def.states; ++i) {
        std::string name = std::string(def.name) + std::to_string(i);
        pictures[i] = LoadBitmap(instance, name.c_str());
        if (!pictures[i]) {
          for (uint16_t j = 0; j < i; ++j) DeleteObject(pictures[j]);
          return false;
        }
      }
      HWND button = CreateStateButton(bar->window, ButtonStyle(def), cell->x, cell->y, width,
                                      height, def.command, def.states, pictures);
      if (!button) {
        for (uint16_t j = 0; j < def.states; ++j) DeleteObject(pictures[j]);
        return false;
      }
      data->state = {def.command, def.look, def.states, {}, button, def.helpId};
      std::memcpy(data->state.pictures, pictures, sizeof pictures);
      break;
    }
    case kCellMenuButton: {
      HBITMAP picture = LoadBitmap(instance, def.name);
      HMENU menu = LoadMenu(instance, MAKEINTRESOURCE(def.menu));
      // If either resource is missing the button is not created, so a single failure path can
      // release whichever one was loaded.
      HWND button = picture && menu ? CreateMenuButton(bar->window, 0, cell->x, cell->y, width,
                                                       height, def.command, menu, picture)
                                    : 0;
      if (!button) {
        if (picture) DeleteObject(picture);
        if (menu) DestroyMenu(menu);
        return false;
      }
      data->menu = {def.command, menu, picture, button, def.helpId};
      break;
    }
    case kCellText: {
      // A text cell has no control. Its rectangle is widened by the shadow on the left, right and
      // bottom, and the bar window is recorded with it.
      const int shadow = S().layout.shadowWidth;
      TextCell& t = data->text;
      t.barWindow = bar->window;
      t.rect = {static_cast<int16_t>(cell->x - shadow), cell->y,
                static_cast<int16_t>(cell->x + width + shadow),
                static_cast<int16_t>(cell->y + height + shadow)};
      t.bevelWidth = def.bevelWidth;
      t.fontHeight = def.fontHeight;
      std::memcpy(t.face, def.name, sizeof t.face);
      break;
    }
    default: {
      DWORD style = WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST;
      // The point size box draws its own text. The others send WM_DRAWITEM to the bar, and apart
      // from the font name box they hold item data without strings.
      if (def.type != kCellPointSize) style |= CBS_OWNERDRAWFIXED;
      if (def.type == kCellFontName || def.type == kCellPointSize) style |= CBS_HASSTRINGS;
      // The cell type serves as the child id. WM_COMMAND, WM_DRAWITEM and BarComboProc all
      // recognise the combo by it. The height passed here is that of the dropped list.
      HWND combo = CreateWindow("COMBOBOX", "", style, cell->x, cell->y, width, height,
                                bar->window, static_cast<HMENU>(def.type), instance, nullptr);
      if (!combo) return false;
      HFONT font = GetBarFont();
      if (font) SendMessage(combo, WM_SETFONT, font, 0);
      ComboCell& c = data->combo;
      c.window = combo;
      c.rect = {cell->x, cell->y, static_cast<int16_t>(cell->x + width),
                static_cast<int16_t>(cell->y + height)};
      c.font = font;
      // The standard procedure must be read before the window is subclassed; afterwards the same
      // call returns the new one, which is stored as subclassProc.
      c.standardProc = GetWindowLong(combo, GWL_WNDPROC);
      SubclassWindow(combo, BarComboProc);
      c.subclassProc = GetWindowLong(combo, GWL_WNDPROC);
      // The definition's height is that of the dropped list, so the closed box is measured to find
      // the room the combo takes on the bar.
      RECT closed{};
      GetWindowRect(combo, &closed);
      width = closed.right - closed.left;
      height = closed.bottom - closed.top;
      break;
    }
  }
  // The border is added on the right and bottom only, as the position already includes it on the
  // left and top. A button at x = 5 with width 24 and border 5 ends at 34.
  const int border = S().layout.borderWidth;
  *rect = {cell->x, cell->y, static_cast<int16_t>(cell->x + width + border),
           static_cast<int16_t>(cell->y + height + border)};
  cell->data = std::move(data);
  return true;
}

void Unite(RECT* extent, const RECT& r, bool first) {
  // The first rectangle replaces the extent. Joining it with the empty one would pull the left and
  // top edges to 0.
  if (first) {
    *extent = r;
    return;
  }
  extent->left = std::min(extent->left, r.left);
  extent->top = std::min(extent->top, r.top);
  extent->right = std::max(extent->right, r.right);
  extent->bottom = std::max(extent->bottom, r.bottom);
}

// The name NULL, in any letter case, stands for having no bar.
bool IsNullName(const std::string& name) { return strcasecmp(name.c_str(), "NULL") == 0; }

// Reads the bar's definition into cells; false (the bar destroyed) when the
// section is missing or empty.
bool LoadBarDefinition(uint16_t which) {
  Bar& bar = BarOf(which);
  if (IsNullName(bar.name)) {
    DestroyBar(&bar);
    // Having no bar is a valid choice and not a failure, so the result is true although the window
    // is gone.
    return true;
  }
  char section[160];
  BarSectionName(which, bar.name.c_str(), section, sizeof section);
  std::vector<char> keys(kKeyListSize, '\0');
  // A null key asks for the list of all keys in the section, each ended by a zero byte and the
  // list by one more. When the buffer is too small the call returns its size less 2, here 4094.
  int length = GetPrivateProfileString(section, nullptr, "", keys.data(), kKeyListSize,
                                       SettingsFileName());
  // A full list may end in a key that was cut: that key makes no cell.
  const bool cut = length >= kKeyListSize - 2;
  std::vector<std::string> names;
  for (const char* k = keys.data(); k < keys.data() + length && *k; k += std::strlen(k) + 1)
    names.emplace_back(k);
  if (cut && !names.empty()) names.pop_back();
  if (names.empty()) {
    DestroyBar(&bar);
    return false;
  }
  bar.cells.clear();
  bar.cells.reserve(names.size());
  bool first = true;
  for (const std::string& key : names) {
    BarCell cell;
    char value[kValueSize];
    // The default 666 is not a cell type, so a key whose value cannot be read is rejected by
    // ParseBarCellValue and makes no cell.
    GetPrivateProfileString(section, key.c_str(), "666", value, sizeof value,
                            SettingsFileName());
    BarCellDefinition def;
    RECT rect{};
    if (ParseBarCellKey(key.c_str(), S().layout, &cell.x, &cell.y) &&
        ParseBarCellValue(value, &def)) {
      cell.type = def.type;
      if (MakeCell(&bar, &cell, def, &rect)) {
        Unite(&bar.extent, rect, first);
        first = false;
      }
    }
    // A rejected key still takes a place in the table, without data. Code that walks the cells
    // must therefore test data before using it.
    bar.cells.push_back(std::move(cell));
  }
  if (which == kBarRibbon) {
    RECT client{};
    if (HWND frame = GetFrameWindow()) GetClientRect(frame, &client);
    // PaintBar ends the ribbon's bevel at this width. Without a frame it is 0.
    bar.frameWidth = client.right;
  }
  return true;
}

bool CreateBarWindow(Bar* bar) {
  HWND frame = GetFrameWindow();
  if (!frame) return false;
  // The window starts with no size; ShowBars and LoadBars have the frame laid out once they have
  // changed the bars. WS_CLIPCHILDREN keeps the bar's background fill off its controls.
  bar->window = CreateWindow(kBarClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0,
                             frame, 0, Instance(), nullptr);
  return bar->window != 0;
}

// Gives 0 for a text cell, which has no window, and for a cell that was not made.
HWND CellControl(const BarCell& cell) {
  if (!cell.data) return 0;
  switch (cell.type) {
    case kCellBitmapButton: return cell.data->bitmap.window;
    case kCellStateButton: return cell.data->state.window;
    case kCellMenuButton: return cell.data->menu.window;
    case kCellText: return 0;
    default: return cell.data->combo.window;
  }
}

void LayOutFrame() {
  HWND frame = GetFrameWindow();
  if (!frame) return;
  RECT client{};
  GetClientRect(frame, &client);
  LayoutFrameChildren(client.right, client.bottom);
}

// ---- The bar window ----

void PaintBar(HWND hwnd, const Bar& bar) {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client{};
  GetClientRect(hwnd, &client);
  // The whole client area is filled here because WM_ERASEBKGND is answered without erasing.
  HBRUSH face = CreateSolidBrush(SystemColor(kColorButtonFace));
  FillRect(dc, &client, face);
  DeleteObject(face);
  const BarLayout& layout = S().layout;
  // The bevel fits only when the border is wider than the shadow. With border 5 and shadow 2 the
  // inset is 3, so the bevel covers pixels 3 and 4 and ends where the cells begin at 5.
  if (layout.shadowWidth < layout.borderWidth) {
    RECT r = client;
    if (&bar == &S().bars[0])
      r.right = std::min<int16_t>(r.right, bar.frameWidth);
    else
      r.bottom = std::min<int16_t>(r.bottom, bar.extent.bottom);
    const int inset = layout.borderWidth - layout.shadowWidth;
    r.left = static_cast<int16_t>(r.left + inset);
    r.top = static_cast<int16_t>(r.top + inset);
    r.right = static_cast<int16_t>(r.right - inset);
    r.bottom = static_cast<int16_t>(r.bottom - inset);
    DrawSunkenBevel(dc, &r, layout.shadowWidth);
  }
  EndPaint(hwnd, &ps);
}

// The cell of a button by its command on both bars (bitmap, menu or state).
const BarCell* FindButtonByCommand(uint16_t command) {
  // The ribbon is searched before the icon bar, and within a bar bitmap buttons come before menu
  // buttons and those before state buttons. With duplicate commands the first match in that order
  // wins.
  for (const Bar& bar : S().bars) {
    if (!bar.window) continue;
    for (uint16_t type : {kCellBitmapButton, kCellMenuButton, kCellStateButton})
      for (const BarCell& cell : bar.cells) {
        if (!cell.data || cell.type != type) continue;
        uint16_t c = type == kCellBitmapButton ? cell.data->bitmap.command
                     : type == kCellMenuButton ? cell.data->menu.command
                                               : cell.data->state.command;
        if (c == command) return &cell;
      }
  }
  return nullptr;
}

// Expects a cell that has data and is one of the three button types, as FindButtonByCommand
// returns it; any other type would be read as a state button.
uint16_t HelpId(const BarCell& cell) {
  switch (cell.type) {
    case kCellBitmapButton: return cell.data->bitmap.helpId;
    case kCellMenuButton: return cell.data->menu.helpId;
    default: return cell.data->state.helpId;
  }
}

// Delays the command by 100 milliseconds. The timer's id is the command itself, so WM_TIMER in
// IconBarWindowProc knows what to post to the frame.
void SendBarCommand(HWND bar, uint16_t command) {
  // One timer per command: a second click before it fires starts it again.
  SetTimer(bar, command, 100, nullptr);
  // The list holds a command once at most, however often its button is clicked before the timer
  // fires.
  if (!IsCommandPending(command)) S().pendingCommands.push_back(command);
}

void HandleBarButtonNotice(HWND hwnd, Bar* bar, uint16_t command, HWND button, uint16_t code) {
  // Pressing and releasing only affect the help in the status line; the command depends on the
  // click notice alone.
  if (code == kButtonNoticePressed) {
    const BarCell* cell = FindButtonByCommand(command);
    if (cell && HelpId(*cell) != 0) {
      std::string help = LoadResString(HelpId(*cell));
      ShowStatusString(help.c_str());
    }
    return;
  }
  if (code == kButtonNoticeReleased) {
    ClearStatusString();
    return;
  }
  if (code != kButtonNoticeClicked) return;
  for (BarCell& cell : bar->cells) {
    if (!cell.data || cell.type != kCellBitmapButton || cell.data->bitmap.window != button)
      continue;
    const BitmapButtonCell& b = cell.data->bitmap;
    // Groups 1 to 127 are exclusive. The button has already flipped when the notice arrives: if it
    // is now checked, the others of its group on this bar are unchecked and the command is sent.
    // If it is now unchecked no command is sent, and for the tool group the current mode is
    // cancelled.
    if (b.toggleGroup >= 1 && b.toggleGroup <= 127) {
      if (SendMessage(button, kButtonGetState, 0, 0)) {
        for (BarCell& other : bar->cells) {
          if (!other.data || other.type != kCellBitmapButton || &other == &cell) continue;
          const BitmapButtonCell& o = other.data->bitmap;
          if (o.toggleGroup == b.toggleGroup && SendMessage(o.window, kButtonGetState, 0, 0))
            SendMessage(o.window, kButtonSetState, 0, 0);
        }
        SendBarCommand(hwnd, b.command);
      } else if (b.toggleGroup == kToolGroup) {
        engine::CancelCurrentMode();
      }
    } else {
      // Group 0 and groups from 128 up send their command on every click, whether the button ended
      // checked or not.
      SendBarCommand(hwnd, b.command);
    }
    return;
  }
  // Only state buttons are left to look for. A click notice from a menu button matches neither
  // loop and sends nothing.
  for (BarCell& cell : bar->cells) {
    if (cell.data && cell.type == kCellStateButton && cell.data->state.window == button) {
      SendBarCommand(hwnd, cell.data->state.command);
      return;
    }
  }
}

// Gives the keyboard back to the active page, or to the frame when there is no live page window.
void FocusWorkArea() {
  HWND page = GetActivePageWindow();
  HWND target = page && IsWindow(page) ? page : GetFrameWindow();
  if (target) SetFocus(target);
}

void HandleComboNotice(HWND combo, uint16_t type, uint16_t code) {
  // The choice is applied first and the hook runs after it, so the hook finds the change already
  // made.
  if (code == CBN_SELENDOK) {
    if (type == kCellSourceHead || type == kCellDestinationHead)
      engine::SetHeadFromRibbon(combo, static_cast<int16_t>(type));
    else
      ApplyRibbonAttributeCombo(static_cast<int16_t>(type), combo);
    store::CallAfterRibbonChangeHook(static_cast<int16_t>(type));
  } else if (code == CBN_CLOSEUP) {
    // The focus leaves the combo whenever its list closes, whether or not a choice was made.
    FocusWorkArea();
  }
}

void DrawComboItem(HWND bar, DRAWITEMSTRUCT* item) {
  const auto type = static_cast<uint16_t>(item->CtlID);
  // An item id of -1 means that the combo has no selection and its closed box is to be drawn. The
  // cast compares 16 bits, so it works for any wider id type too.
  if (static_cast<int16_t>(item->itemID) == -1) {
    HBRUSH window = CreateSolidBrush(SystemColor(kColorWindow));
    FillRect(item->hDC, &item->rcItem, window);
    DeleteObject(window);
    // With nothing selected the box shows a short label naming its purpose. The types without a
    // label keep the plain background.
    const char* label = type == kCellFontName    ? "Font"
                        : type == kCellLineStyle ? "Line"
                        : type == kCellFillStyle ? "Fill"
                        : type == kCellSourceHead ? "Src"
                        : type == kCellDestinationHead ? "Dest"
                                                       : nullptr;
    if (label) {
      HFONT font = GetBarFont();
      HGDIOBJ old = font ? SelectObject(item->hDC, font) : 0;
      SetTextColor(item->hDC, SystemColor(kColorWindowText));
      SetBkMode(item->hDC, TRANSPARENT);
      RECT r = item->rcItem;
      DrawText(item->hDC, label, -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
      // The font must be out of the device context before the caller gets it back.
      if (old) SelectObject(item->hDC, old);
    }
  } else if (type == kCellSourceHead || type == kCellDestinationHead) {
    engine::DrawHeadItem(item, type == kCellSourceHead ? 1 : 0, 1);
  } else {
    DrawRibbonAttributeItem(static_cast<int16_t>(type), item);
  }
  // Drawn last so that the item's own painting does not cover the focus rectangle.
  if (item->itemState & ODS_FOCUS) DrawFocusRect(item->hDC, &item->rcItem);
  (void)bar;
}

// Adds keyboard handling to the bar's combos and then passes every message, these keys included,
// to the standard procedure.
LRESULT BarComboProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto type = static_cast<uint16_t>(GetDlgCtrlID(hwnd));
  HWND bar = GetParent(hwnd);
  if (message == WM_KEYDOWN) {
    if (wParam == VK_TAB || wParam == VK_RETURN) {
      // Tab and Return send the bar the notices of a completed choice. SELENDOK must come first,
      // since CLOSEUP moves the focus to the work area.
      SendMessage(bar, WM_COMMAND, type, MAKELPARAM(hwnd, CBN_SELENDOK));
      SendMessage(bar, WM_COMMAND, type, MAKELPARAM(hwnd, CBN_CLOSEUP));
    } else if (wParam == VK_ESCAPE) {
      // Escape reports only the closing, so no choice is applied.
      SendMessage(bar, WM_COMMAND, type, MAKELPARAM(hwnd, CBN_CLOSEUP));
      SetMenuStateStale(1);
    }
  }
  LONG standard = 0;
  for (const Bar& b : S().bars)
    for (const BarCell& cell : b.cells)
      if (cell.data && IsBarComboType(cell.type) && cell.data->combo.window == hwnd)
        standard = cell.data->combo.standardProc;
  // The combo is not in a table yet, as when a message arrives between the subclassing in MakeCell
  // and the storing of its cell. The default procedure handles it then.
  if (standard == 0) return DefWindowProc(hwnd, message, wParam, lParam);
  return CallWindowProc(standard, hwnd, message, wParam, lParam);
}

// ---- State refresh ----

int16_t StateFromProgram(uint16_t command) {
  const int16_t domain = engine::GetSelectionDomainBits();
  switch (command) {
    case kCommandTextMode: return engine::IsTextMode() && IsCommandEnabled(command) ? 1 : 0;
    case kCommandDomainNodes: return (domain & 0x1) ? 1 : 0;
    case kCommandDomainConnectors: return (domain & 0x2) ? 1 : 0;
    case kCommandDomainRegions: return (domain & 0xC) ? 1 : 0;
    case kCommandEscape: return engine::GetCurrentTool() == 0 ? 1 : 0;
    default:
      if (command >= kCommandJustify && command <= kCommandItalic)
        return RibbonTextButtonState(command);
      return 0;
  }
}

// The caller must have checked that the cell has data.
void RefreshCell(const BarCell& cell) {
  const CellData& d = *cell.data;
  switch (cell.type) {
    case kCellBitmapButton: {
      const BitmapButtonCell& b = d.bitmap;
      const bool enabled = IsCommandEnabled(b.command) != 0;
      EnableWindow(b.window, enabled);
      // A tool button left checked after its tool has ended is unchecked here. Checking the button
      // of a newly chosen tool is not done in this function.
      if (b.toggleGroup == kToolGroup && SendMessage(b.window, kButtonGetState, 0, 0) &&
          engine::GetCurrentTool() == 0)
        SendMessage(b.window, kButtonSetState, 0, 0);
      // These two buttons mirror a user setting, so the setting overrides whatever the click left.
      // While the command is disabled they show unchecked even if the setting is on.
      if (b.command == kCommandGrid || b.command == kCommandSnap) {
        const UserSettings& user = GetUserSettings();
        const bool on = enabled && (b.command == kCommandGrid ? user.ShowGrid : user.ObjectGrid);
        SendMessage(b.window, kButtonSetState, on ? 1 : 0, 0);
      }
      break;
    }
    case kCellStateButton: {
      const StateButtonCell& s = d.state;
      EnableWindow(s.window, IsCommandEnabled(s.command) != 0);
      // The click has stepped the button but the program does not know yet. Setting the old state
      // now would undo the step before the command reads it.
      if (IsCommandPending(s.command)) break;
      const int16_t state = StateFromProgram(s.command);
      // The mixed flag is cleared before the state is compared and set again only after the new
      // state is in place. The state is sent only when it differs from the one the button reports.
      if (state != -1) SendMessage(s.window, kButtonSetMixed, 0, 0);
      if (static_cast<int16_t>(SendMessage(s.window, kButtonGetState, 0, 0)) != state)
        SendMessage(s.window, kButtonSetState, static_cast<WPARAM>(state), 0);
      if (state == -1) SendMessage(s.window, kButtonSetMixed, 1, 0);
      break;
    }
    case kCellMenuButton:
      EnableWindow(d.menu.window, IsCommandEnabled(d.menu.command) != 0);
      break;
    case kCellText:
      break;
    default: {
      // A combo has no command of its own, because its id is the cell type. Its availability is
      // taken from one of three commands, chosen by the kind of combo.
      const uint16_t by = cell.type == kCellFontName || cell.type == kCellPointSize ? 177
                          : cell.type == kCellSourceHead || cell.type == kCellDestinationHead
                              ? 179
                              : 176;
      EnableWindow(d.combo.window, IsCommandEnabled(by) != 0);
      break;
    }
  }
}

}  // namespace

uint16_t BarCellTypeMask(uint16_t type) {
  switch (type) {
    case kCellBitmapButton: return kCellMaskBitmapButton;
    case kCellText: return kCellMaskText;
    case kCellStateButton: return kCellMaskStateButton;
    case kCellMenuButton: return kCellMaskMenuButton;
    default:
      if (!IsBarComboType(type)) return 0;
      // Combo types map to consecutive bits, with the unused 20 left out. Type 6 shifts by 0 and
      // 18 by 6; 22 shifts by 8 - 1 = 7 and 24 by 9 - 1 = 8.
      return static_cast<uint16_t>(kCellMaskFontName << ((type - kCellFontName) / 2 -
                                                         (type > 20 ? 1 : 0)));
  }
}

int16_t InitBars() {
  BarsState& s = S();
  for (Bar& bar : s.bars) {
    // A handle whose window no longer exists is forgotten together with its cells, so that ShowBar
    // creates the bar anew.
    if (bar.window && !IsWindow(bar.window)) {
      bar.window = 0;
      bar.cells.clear();
    }
  }
  // These values must be in place before ShowBar runs, since cell positions are computed from them
  // while the definition is read.
  s.layout.borderWidth = ReadSettingInt(kSectionIconBarPreferences, kKeyBorderWidth, 5);
  s.layout.shadowWidth = ReadSettingInt(kSectionIconBarPreferences, kKeyShadowWidth, 2);
  s.layout.cellWidth = ReadSettingInt(kSectionIconBarPreferences, kKeyCellWidth, 25);
  s.layout.cellHeight = ReadSettingInt(kSectionIconBarPreferences, kKeyCellHeight, 25);
  // The show settings were read with the user settings.
  const UserSettings& user = GetUserSettings();
  char name[kSettingStringSize];
  ReadSettingString(name, kSectionIconBarPreferences, kKeyControlRibbonStartup, 0);
  // A failing ribbon ends the start-up with 0 and the icon bar is not tried. The icon bar's own
  // result is ignored.
  if (!ShowBar(kBarRibbon, user.ShowControlRibbon, name)) return 0;
  ReadSettingString(name, kSectionIconBarPreferences, kKeyIconBarStartup, 0);
  ShowBar(kBarIconBar, user.ShowIconBar, name);
  return 1;
}

// Brings one bar to the wanted state. A null name keeps the current one. Showing a bar that is
// already shown rebuilds its cells from the settings, and hiding one that is not shown succeeds.
int16_t ShowBar(uint16_t which, int16_t show, const char* name) {
  if (which != kBarRibbon && which != kBarIconBar) return 0;
  Bar& bar = BarOf(which);
  if (name != nullptr) bar.name = name;
  if (IsNullName(bar.name)) show = 0;
  const bool shown = bar.window != 0 && IsWindow(bar.window);
  if (shown) {
    // An existing window is kept for a reload and only its controls are replaced, so the cells
    // must be dropped before the definition is read again.
    DropCells(&bar, true);
    if (!show) {
      DestroyBar(&bar);
      return 1;
    }
  }
  if (!show) return 1;
  if (!shown && !CreateBarWindow(&bar)) return 0;
  // On failure LoadBarDefinition has already destroyed the window, so nothing is left to undo
  // here.
  if (!LoadBarDefinition(which)) return 0;
  if (!bar.window) return 1;
  // The controls were created hidden. The combos are filled first and the controls shown
  // afterwards, with SW_SHOWNA so that none of them is activated.
  FillRibbonAttributeCombos(bar.window);
  engine::FillRibbonHeadCombos(bar.window);
  for (const BarCell& cell : bar.cells)
    if (HWND control = CellControl(cell)) ShowWindow(control, SW_SHOWNA);
  InvalidateRect(bar.window, nullptr, 1);
  return 1;
}

// The flags may name both bars. The first failure returns at once, before the frame is laid out.
int16_t ShowBars(uint16_t flags, int16_t show) {
  for (uint16_t which : {kBarRibbon, kBarIconBar}) {
    if (!(flags & which)) continue;
    if (!ShowBar(which, show, nullptr)) return 0;
  }
  LayOutFrame();
  SetMenuStateStale(1);
  return 1;
}

// Gives the same name to each bar in the flags and shows it only if the user's setting says so.
// Unlike ShowBars it goes on after a failure, lays out the frame in any case and reports the
// failure at the end.
int16_t LoadBars(uint16_t flags, const char* name) {
  const UserSettings& user = GetUserSettings();
  int16_t result = 1;
  for (uint16_t which : {kBarRibbon, kBarIconBar}) {
    if (!(flags & which)) continue;
    const int16_t show = which == kBarRibbon ? user.ShowControlRibbon : user.ShowIconBar;
    if (!ShowBar(which, show, name)) result = 0;
  }
  LayOutFrame();
  SetMenuStateStale(1);
  return result;
}

// Visits the made cells whose type bit is in the mask, the ribbon's first. The callback casts the
// data by the cell type and stops the walk by returning 0, which is then the result. It must not
// add or remove cells, as that would invalidate the running iteration.
int16_t ForEachBarCell(uint16_t barMask, uint16_t cellTypeMask, BarCellCallback callback,
                       void* callerData) {
  for (uint16_t which : {kBarRibbon, kBarIconBar}) {
    if (!(barMask & which)) continue;
    const Bar& bar = BarOf(which);
    if (!bar.window) continue;
    for (const BarCell& cell : bar.cells) {
      void* data = Payload(cell);
      if (data == nullptr || !(BarCellTypeMask(cell.type) & cellTypeMask)) continue;
      if (!callback(cell.type, cell.x, cell.y, data, callerData)) return 0;
    }
  }
  return 1;
}

// Brings buttons and availability up to date first, then the ribbon's attribute combos and the
// head combos.
void RefreshBarStates() {
  for (const Bar& bar : S().bars) {
    if (!bar.window) continue;
    for (const BarCell& cell : bar.cells)
      if (cell.data) RefreshCell(cell);
  }
  if (HWND ribbon = GetControlRibbonWindow()) RefreshRibbonAttributeCombos(ribbon);
  engine::SyncRibbonHeads();
}

HWND FindBarControl(uint16_t command) {
  for (const Bar& bar : S().bars) {
    if (!bar.window) continue;
    for (const BarCell& cell : bar.cells) {
      if (!cell.data) continue;
      if (cell.type == kCellBitmapButton && cell.data->bitmap.command == command)
        return cell.data->bitmap.window;
      if (cell.type == kCellStateButton && cell.data->state.command == command)
        return cell.data->state.window;
      // For a combo the argument is compared with the cell type, so 6 finds the font name box
      // unless an earlier button has command 6. Menu buttons are not found here.
      if (IsBarComboType(cell.type) && cell.type == command) return cell.data->combo.window;
    }
  }
  return 0;
}

int16_t AddBarCell(uint16_t which, int16_t gridForm, int16_t a, int16_t b,
                   const BarCellDefinition& def) {
  if (which != kBarRibbon && which != kBarIconBar) return 0;
  // Menu buttons cannot be added this way, and the bar must have a window already.
  const bool makeable = def.type == kCellBitmapButton || def.type == kCellStateButton ||
                        def.type == kCellText || IsBarComboType(def.type);
  Bar& bar = BarOf(which);
  if (!makeable || !bar.window) return 0;
  char key[32];
  // The position is written out as a key so that it passes the same conversion and checks as one
  // from the settings: grid form with 3 and 2 becomes "3:2".
  std::snprintf(key, sizeof key, gridForm ? "%d:%d" : "%d,%d", a, b);
  BarCell cell;
  RECT rect{};
  if (!ParseBarCellKey(key, S().layout, &cell.x, &cell.y)) return 0;
  cell.type = def.type;
  if (!MakeCell(&bar, &cell, def, &rect)) return 0;
  // With no cells yet, or an extent of zero width, the new rectangle replaces the extent instead
  // of being joined with it.
  Unite(&bar.extent, rect, bar.cells.empty() || bar.extent.right == 0);
  if (HWND control = CellControl(cell)) ShowWindow(control, SW_SHOWNA);
  bar.cells.push_back(std::move(cell));
  // The fill functions work on the whole bar, so the other combos are passed through them again as
  // well. The cell must be in the table by then.
  if (IsBarComboType(def.type)) {
    FillRibbonAttributeCombos(bar.window);
    engine::FillRibbonHeadCombos(bar.window);
  }
  InvalidateRect(bar.window, nullptr, 1);
  return 1;
}

// Removes only the first made cell of the type; call it again for further ones. The result is 0
// when none is left.
int16_t RemoveBarCell(uint16_t which, uint16_t type) {
  if (which != kBarRibbon && which != kBarIconBar) return 0;
  Bar& bar = BarOf(which);
  for (auto it = bar.cells.begin(); it != bar.cells.end(); ++it) {
    if (it->type != type || !it->data) continue;
    // Drop the one cell through the same path as a whole table.
    Bar one;
    // Moving the cell out takes its data along, and erase then removes the emptied entry. The
    // iterator is invalid from there on, which is why the function returns without continuing the
    // loop.
    one.cells.push_back(std::move(*it));
    bar.cells.erase(it);
    DropCells(&one, true);
    if (bar.window) InvalidateRect(bar.window, nullptr, 1);
    return 1;
  }
  return 0;
}

namespace {
// Looks for bitmap and state buttons only; any other type gives 0. The ribbon's button wins when
// both bars have the command.
HWND ButtonWindow(uint16_t type, uint16_t command) {
  for (const Bar& bar : S().bars) {
    if (!bar.window) continue;
    for (const BarCell& cell : bar.cells) {
      if (!cell.data || cell.type != type) continue;
      if (type == kCellBitmapButton && cell.data->bitmap.command == command)
        return cell.data->bitmap.window;
      if (type == kCellStateButton && cell.data->state.command == command)
        return cell.data->state.window;
    }
  }
  return 0;
}
// A missing button answers 0, just like an unchecked one. The cast to 16 bits keeps a mixed state
// readable as -1.
int16_t Ask(uint16_t type, uint16_t command, UINT message) {
  HWND w = ButtonWindow(type, command);
  return w ? static_cast<int16_t>(SendMessage(w, message, 0, 0)) : 0;
}
void Tell(uint16_t type, uint16_t command, UINT message, int16_t value) {
  if (HWND w = ButtonWindow(type, command)) SendMessage(w, message, static_cast<WPARAM>(value), 0);
}
int16_t Enabled(uint16_t type, uint16_t command) {
  HWND w = ButtonWindow(type, command);
  return w && IsWindowEnabled(w) ? 1 : 0;
}
void Enable(uint16_t type, uint16_t command, int16_t enable) {
  if (HWND w = ButtonWindow(type, command)) EnableWindow(w, enable != 0);
}
}  // namespace

int16_t GetBarButtonPressed(uint16_t command) {
  HWND w = ButtonWindow(kCellBitmapButton, command);
  // This query tells a missing button (-1) from one that is not pressed (0), which
  // GetBarBitmapButtonChecked does not.
  if (!w) return -1;
  return SendMessage(w, kButtonGetState, 0, 0) ? 1 : 0;
}

void EnableBarBitmapButton(uint16_t command, int16_t enable) {
  Enable(kCellBitmapButton, command, enable);
}
void SetBarBitmapButtonChecked(uint16_t command, int16_t checked) {
  Tell(kCellBitmapButton, command, kButtonSetState, checked ? 1 : 0);
}
int16_t GetBarBitmapButtonChecked(uint16_t command) {
  return Ask(kCellBitmapButton, command, kButtonGetState);
}
int16_t IsBarBitmapButtonEnabled(uint16_t command) { return Enabled(kCellBitmapButton, command); }
void EnableBarStateButton(uint16_t command, int16_t enable) {
  Enable(kCellStateButton, command, enable);
}
void SetBarStateButtonState(uint16_t command, int16_t state) {
  Tell(kCellStateButton, command, kButtonSetState, state);
}
int16_t GetBarStateButtonState(uint16_t command) {
  return Ask(kCellStateButton, command, kButtonGetState);
}
HWND FindBarStateButton(uint16_t command) { return ButtonWindow(kCellStateButton, command); }
void SetBarStateButtonMixed(uint16_t command, int16_t mixed) {
  Tell(kCellStateButton, command, kButtonSetMixed, mixed ? 1 : 0);
}
int16_t GetBarStateButtonMixed(uint16_t command) {
  return Ask(kCellStateButton, command, kButtonGetMixed);
}
int16_t IsBarStateButtonEnabled(uint16_t command) { return Enabled(kCellStateButton, command); }

void BarSectionName(uint16_t bar, const char* name, char* out, int size) {
  std::string section = LoadResString(bar == kBarRibbon ? kSectionControlRibbon : kSectionIconBar);
  // The section is the bar's title from the string table, a blank and the name. A result longer
  // than the buffer is cut but still terminated, and a null name leaves just the title and the
  // blank.
  std::snprintf(out, static_cast<size_t>(size), "%s %s", section.c_str(), name ? name : "");
}

HWND GetControlRibbonWindow() { return S().bars[0].window; }
// The extent is measured from the window's corner, so its bottom edge already includes the top
// border. The result is 0 while there is no window.
int16_t GetControlRibbonHeight() { return S().bars[0].window ? S().bars[0].extent.bottom : 0; }
HWND GetIconBarWindow() { return S().bars[1].window; }
int16_t GetIconBarWidth() { return S().bars[1].window ? S().bars[1].extent.right : 0; }
// The pointer goes into the bar's own string and is valid only until ShowBar gives the bar another
// name.
const char* GetBarName(uint16_t bar) { return BarOf(bar).name.c_str(); }
RECT GetBarExtent(uint16_t bar) { return BarOf(bar).extent; }

LRESULT IconBarWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Bar* bar = BarOfWindow(hwnd);
  switch (message) {
    case WM_ERASEBKGND:
      // Claiming that the background is erased avoids flicker, since PaintBar fills the whole area
      // itself.
      return 1;
    case WM_PAINT:
      if (bar) {
        PaintBar(hwnd, *bar);
        UpdateStatusLine(kStatusRepaint, nullptr);
        return 0;
      }
      break;
    case WM_LBUTTONDOWN:
      FocusWorkArea();
      return 0;
    case WM_COMMAND: {
      if (!bar) return 0;
      // The low word of lParam is the control's window and the high word its notice code.
      HWND from = static_cast<HWND>(LOWORD(static_cast<DWORD>(lParam)));
      const uint16_t code = HIWORD(static_cast<DWORD>(lParam));
      // A button's command may equal a combo type, for example 10. The sender's child id and
      // parent are therefore checked too, and buttons, which have no such id, fall through to the
      // other branch.
      if (IsBarComboType(wParam) && from && GetDlgCtrlID(from) == wParam &&
          GetParent(from) == hwnd)
        HandleComboNotice(from, wParam, code);
      else
        HandleBarButtonNotice(hwnd, bar, wParam, from, code);
      return 0;
    }
    case WM_TIMER: {
      // A window timer repeats until it is killed, and the command is to go out once.
      KillTimer(hwnd, wParam);
      auto& pending = S().pendingCommands;
      pending.erase(std::remove(pending.begin(), pending.end(), static_cast<uint16_t>(wParam)),
                    pending.end());
      // Posted and not sent, so this handler returns before the frame runs the command.
      if (HWND frame = GetFrameWindow()) PostMessage(frame, WM_COMMAND, wParam, 0);
      return 0;
    }
    // Arrives while an owner-drawn combo is still being created, so the height comes from the bar
    // font alone and no cell is looked up. A font of height 13 without external leading gives 13 +
    // 0 + 1 = 14.
    case WM_MEASUREITEM: {
      auto* item = LParamTo<MEASUREITEMSTRUCT>(lParam);
      if (!item) return 0;
      HDC dc = GetDC(hwnd);
      HFONT font = GetBarFont();
      HGDIOBJ old = font ? SelectObject(dc, font) : 0;
      TEXTMETRIC tm{};
      GetTextMetrics(dc, &tm);
      if (old) SelectObject(dc, old);
      ReleaseDC(hwnd, dc);
      item->itemHeight = static_cast<UINT>(tm.tmHeight + tm.tmExternalLeading + 1);
      return 1;
    }
    case WM_DRAWITEM:
      if (auto* item = LParamTo<DRAWITEMSTRUCT>(lParam)) DrawComboItem(hwnd, item);
      return 1;
    case WM_DESTROY:
      if (bar) {
        // The system destroys the child controls along with this window, so only the cells' other
        // resources are released here.
        DropCells(bar, false);
        bar->window = 0;
      }
      // This also runs when the other bar stays open; its next disabled paint makes the brushes
      // again.
      DeleteBarButtonBrushes();
      return 0;
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// Draws one ring per pixel of width, from the outside inwards, dark at the top and left and light
// at the right and bottom, so the inside looks sunken. The rectangle itself is not changed.
void DrawSunkenBevel(HDC dc, const RECT* rect, int width) {
  HBRUSH shadow = CreateSolidBrush(SystemColor(kColorButtonShadow));
  HBRUSH highlight = CreateSolidBrush(SystemColor(kColorButtonHighlight));
  for (int i = 0; i < width; ++i) {
    int left = rect->left + i, top = rect->top + i;
    int right = rect->right - i, bottom = rect->bottom - i;
    // A small rectangle is used up before the width is reached, and a further ring would have its
    // edges reversed.
    if (right - left < 1 || bottom - top < 1) break;
    auto fill = [dc](int l, int t, int r, int b, HBRUSH brush) {
      RECT line{static_cast<int16_t>(l), static_cast<int16_t>(t), static_cast<int16_t>(r),
                static_cast<int16_t>(b)};
      FillRect(dc, &line, brush);
    };
    fill(left, top, right, top + 1, shadow);               // top
    fill(left, top, left + 1, bottom, shadow);             // left
    // Starting one pixel lower leaves the top right corner dark; the bottom line likewise starts
    // one pixel in and leaves the bottom left corner dark.
    fill(right - 1, top + 1, right, bottom, highlight);    // right
    fill(left + 1, bottom - 1, right, bottom, highlight);  // bottom
  }
  DeleteObject(shadow);
  DeleteObject(highlight);
}

}  // namespace shell
