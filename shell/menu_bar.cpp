/*
 * Changes the frame's menu bar while keeping a table of where its popups lie. Popups are found by
 * recorded position, so SetMenuBar must choose the menu set first, and code that inserts or
 * deletes entries must shift the rows behind them. Recorded bar positions leave out the system
 * menu that a maximised page puts in front; Offset converts between these and real places. Item
 * positions in the table count from 1, and 0 marks a popup of the bar itself. Enabled states of
 * cascading popups are only recorded, then applied when their parent opens.
 */
#include "shell/menu_bar.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <string>

#include "platform/user/user.h"
#include "resources/program_resources.h"
#include "shell/frame_window.h"
#include "shell/bars.h"
#include "shell/menu_state.h"
#include "shell/menu_tables.h"
#include "shell/setting_ids.h"
#include "shell/startup_seams.h"
#include "shell/settings.h"
#include "shell/string_loader.h"

namespace shell {

namespace {

using namespace win;

constexpr uint16_t kExamineCommand = 245;
constexpr int kPopupTitleMax = 63;
constexpr size_t kEmbeddingTextMax = 130;

// The handles are a cache that is tested before use. A menuSet of 0 means that no bar has been set
// yet, and insertions then go unrecorded.
struct MenuBarState {
  HWND frame = 0;
  HMENU menu = 0;
  uint16_t menuSet = 0;
  bool popupsChanged = false;
};
MenuBarState g_bar;

HINSTANCE Instance() {
  // Installs the resources on first need, so menus can be loaded even if nothing has done so
  // before.
  HINSTANCE instance = resources::ProgramInstance();
  return instance ? instance : resources::InstallProgramResources();
}

HWND Frame() {
  // Tries the cached handle, then the frame the shell knows, then a search by window class. The
  // result can still be 0, which callers must test.
  if (g_bar.frame && IsWindow(g_bar.frame)) return g_bar.frame;
  g_bar.frame = GetFrameWindow();
  if (!g_bar.frame || !IsWindow(g_bar.frame)) g_bar.frame = FindWindow("Quorvel", nullptr);
  return g_bar.frame;
}

HMENU Bar() {
  // A cached menu that has been destroyed fails the test, and the bar the frame really carries is
  // used instead.
  if (g_bar.menu && IsMenu(g_bar.menu)) return g_bar.menu;
  HWND frame = Frame();
  return frame ? GetMenu(frame) : 0;
}

HWND MdiClient() {
  HWND frame = Frame();
  if (!frame) return 0;
  HWND client = GetMDIClientWindow();
  // The known client counts only if it belongs to this very frame; otherwise the frame's children
  // are searched by class name, ignoring case.
  if (client && IsWindow(client) && GetParent(client) == frame) return client;
  for (HWND child = GetWindow(frame, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    char name[32];
    GetClassName(child, name, sizeof name);
    if (strcasecmp(name, "MDICLIENT") == 0) return child;
  }
  return 0;
}

// The bar place taken by the maximised page window's system menu.
int Offset() {
  bool maximised = false;
  GetActivePageWindowOfFrame(&maximised);
  return maximised ? 1 : 0;
}

// The number of bar places that hold the bar's own popups (the maximised
// child adds its system menu in front and its restore button at the end).
int LogicalCount(HMENU bar) {
  // Nine real places with a maximised page leave seven. A bad handle gives -1, which is raised to
  // 0.
  int n = GetMenuItemCount(bar);
  if (Offset()) n -= 2;
  return std::max(n, 0);
}

std::string ItemText(HMENU menu, UINT item, UINT flags) {
  char text[256];
  int n = GetMenuString(menu, item, text, sizeof text, flags);
  return std::string(text, static_cast<size_t>(std::max(n, 0)));
}

// The state bits an item keeps when its text or id is replaced.
UINT KeptState(HMENU menu, UINT item, UINT flags) {
  UINT state = GetMenuState(menu, item, flags);
  // 0xFFFF is the answer for an item that does not exist; taken as bits it would set every state.
  if (state == 0xFFFF) return 0;
  return state & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
}

// Where an item with a command id lies: the menu that holds it and its
// index there, and the bar position of the top-level popup it lies in
// (-1 for an item of the bar itself) with its depth (1 = in a top-level
// popup).
struct ItemPlace {
  HMENU owner = 0;
  int index = -1;
  int barPosition = -1;
  int depth = 0;
};

// Searches depth first and compares ids of plain items only, never of popups. The bar position is
// filled in as the recursion returns to depth 0, so an item in a nested popup still gets the place
// of its top-level popup.
bool FindIn(HMENU menu, UINT id, int depth, ItemPlace* place) {
  int n = GetMenuItemCount(menu);
  for (int i = 0; i < n; ++i) {
    HMENU sub = GetSubMenu(menu, i);
    if (sub) {
      if (FindIn(sub, id, depth + 1, place)) {
        if (depth == 0) place->barPosition = i;
        return true;
      }
      continue;
    }
    if (GetMenuItemID(menu, i) == id) {
      place->owner = menu;
      place->index = i;
      place->depth = depth;
      return true;
    }
  }
  return false;
}

bool FindItem(UINT id, ItemPlace* place) {
  HMENU bar = Bar();
  if (!bar || id == 0) return false;
  if (!FindIn(bar, id, 0, place)) return false;
  // The search counted real places; the table and the callers use places without the system menu.
  if (place->barPosition >= 0) place->barPosition -= Offset();
  return true;
}

// The popup handle of a recorded popup of the current set.
HMENU PopupHandle(const PopupLayoutRow& row) {
  HMENU bar = Bar();
  if (!bar) return 0;
  HMENU top = GetSubMenu(bar, row.position + Offset());
  // Item position 0 is the top-level popup itself; 3 means the cascade at index 2 inside it.
  if (!top || row.itemPosition == 0) return top;
  return GetSubMenu(top, row.itemPosition - 1);
}

// The pointer goes straight into the row table, so it must not be used after rows are added or
// erased.
PopupLayoutRow* CurrentRow(uint16_t popupId) { return FindPopupRow(g_bar.menuSet, popupId); }

// Moves the recorded places of the current set after an insertion (delta
// +1) or removal (-1) in the bar at `position`.
void ShiftBarPositions(int position, int delta, const PopupLayoutRow* except) {
  // Rows of other sets describe bars that are not showing and stay. After an insertion at 2, rows
  // at 2 and 3 move to 3 and 4; cascade rows move too, because they carry the bar position of
  // their parent.
  for (PopupLayoutRow& row : PopupLayoutRows()) {
    if (&row == except || row.menuSet != g_bar.menuSet) continue;
    if (row.position >= position) row.position = static_cast<uint16_t>(row.position + delta);
  }
}

// The same for the cascading popups of the top-level popup at `barPosition`
// after an item was inserted or deleted at item position `item` (from 1).
void ShiftItemPositions(int barPosition, int item, int delta) {
  // After an insertion at item 3, a cascade recorded at 3 is found at 4. Top-level rows are
  // skipped, having no item position.
  for (PopupLayoutRow& row : PopupLayoutRows()) {
    if (row.menuSet != g_bar.menuSet || row.itemPosition == 0) continue;
    if (row.position != barPosition) continue;
    if (row.itemPosition >= item) row.itemPosition = static_cast<uint16_t>(row.itemPosition + delta);
  }
}

void Redraw() {
  if (HWND frame = Frame()) DrawMenuBar(frame);
}

}  // namespace

void KeepFrameMenu(HWND frame) {
  // Takes over the bar the frame already has, without choosing a menu set.
  g_bar.frame = frame;
  g_bar.menu = frame ? GetMenu(frame) : 0;
}

void SetFrameMenu(HMENU menu) {
  // Refreshes the cached frame handle. Only the record of the menu changes here; the window itself
  // is not given the menu.
  Frame();
  g_bar.menu = menu;
}

HWND GetMenuFrameWindow() { return Frame(); }
HMENU GetFrameMenu() { return Bar(); }
uint16_t GetCurrentMenuSet() { return g_bar.menuSet; }

HWND GetActivePageWindowOfFrame(bool* maximised) {
  // Cleared first, so that the early returns also leave a definite answer.
  if (maximised) *maximised = false;
  HWND client = MdiClient();
  if (!client) return 0;
  // The answer packs two values: the low word is the active child and the high word tells whether
  // it is maximised.
  DWORD answer = static_cast<DWORD>(SendMessage(client, WM_MDIGETACTIVE, 0, 0));
  HWND active = LOWORD(answer);
  if (!active || !IsWindow(active)) return 0;
  if (maximised) *maximised = HIWORD(answer) != 0;
  return active;
}

void ResetMenuBarState() { g_bar = MenuBarState{}; }

int16_t SetMenuBar(uint16_t resourceId) {
  // Loading comes first, so that a failure leaves the present bar, set and table as they were.
  HMENU newBar = LoadMenu(Instance(), MAKEINTRESOURCE(resourceId));
  if (!newBar) return 0;
  HWND frame = Frame();
  HWND client = MdiClient();
  bool maximised = false;
  HWND active = GetActivePageWindowOfFrame(&maximised);
  // The system-menu icon leaves the bar while the bars change.
  if (maximised && client) SendMessage(client, WM_MDIRESTORE, active, 0);

  // The page was restored just above, so until it is maximised again recorded positions serve as
  // real indexes without Offset.
  HMENU oldBar = Bar();
  if (oldBar) SaveAndRemoveRecentFiles();

  // The Window popup moves to the new bar, so that the MDI client keeps its
  // window menu with the list of page windows.
  HMENU kept = 0;
  std::string keptTitle;
  if (oldBar) {
    if (PopupLayoutRow* row = CurrentRow(kPopupWindow)) {
      HMENU popup = GetSubMenu(oldBar, row->position);
      if (popup) {
        keptTitle = ItemText(oldBar, row->position, MF_BYPOSITION);
        // RemoveMenu detaches the popup and leaves it alive, whereas DeleteMenu would destroy it.
        RemoveMenu(oldBar, row->position, MF_BYPOSITION);
        kept = popup;
      }
    }
  }

  g_bar.menuSet = resourceId;
  // The fresh bar holds only its own popups: popups inserted into an earlier
  // bar of this set are no longer recorded, and every row is enabled.
  if (!ResetPopupLayoutSet(resourceId)) {
    // When the set could not be reset, its rows are at least enabled again, to agree with the
    // freshly loaded bar.
    for (PopupLayoutRow& row : PopupLayoutRows())
      if (row.menuSet == resourceId) row.enabled = 1;
  }

  bool placed = false;
  if (kept) {
    PopupLayoutRow* row = CurrentRow(kPopupWindow);
    if (row && GetSubMenu(newBar, row->position)) {
      // The insertion pushes the new bar's own Window popup one place on: with position 6 the kept
      // popup lands at 6 and the one at 7 is deleted. If the insertion fails, the new bar keeps
      // its own.
      if (InsertMenu(newBar, row->position, MF_BYPOSITION | MF_POPUP, static_cast<UINT>(kept),
                     keptTitle.c_str())) {
        DeleteMenu(newBar, row->position + 1u, MF_BYPOSITION);
        placed = true;
      }
    }
    // A detached popup belongs to no bar, so destroying the old bar would not free it.
    if (!placed) DestroyMenu(kept);
  }

  // SetMenu does not destroy the bar it replaces; that is done below, once nothing uses it.
  if (frame) SetMenu(frame, newBar);
  // When no Window popup came over (the first bar of a set replaces the
  // bar the frame was made with), the MDI client's window menu would stay
  // in the old bar that goes below: it takes the new bar's Window popup,
  // so the list of page windows goes on.
  if (!placed && client) {
    PopupLayoutRow* row = CurrentRow(kPopupWindow);
    HMENU windowPopup = row ? GetSubMenu(newBar, row->position) : 0;
    if (windowPopup) SendMessage(client, WM_MDISETMENU, 0, MAKELPARAM(0, windowPopup));
  }
  // From here Bar gives the new bar, so the steps that follow work on that one and not on the old.
  g_bar.menu = newBar;
  LoadRecentFiles();
  if (ReadSettingInt(kSectionDebug, kKeyExamine, 0) != 0) {
    if (HMENU first = GetSubMenu(newBar, 0))
      AppendMenu(first, MF_STRING, kExamineCommand, "Examine");
  }
  if (oldBar && oldBar != newBar) DestroyMenu(oldBar);
  // Maximising waits until the new bar is in place, so that the page's system menu goes into that
  // bar.
  if (maximised && client && IsWindow(active)) SendMessage(client, WM_MDIMAXIMIZE, active, 0);

  ForceMenuStateRebuild();
  Redraw();
  return 1;
}

void InitMenuPopup(HMENU popup, int16_t index) {
  if (!popup) return;
  int n = GetMenuItemCount(popup);
  for (int i = 0; i < n; ++i) {
    // Popups are left to the rows below, and separators, which have id 0, have no state to set.
    if (GetSubMenu(popup, i)) continue;
    UINT id = GetMenuItemID(popup, i);
    if (id == 0 || id == 0xFFFF) continue;
    EnableMenuItem(popup, static_cast<UINT>(i),
                   MF_BYPOSITION | (IsCommandEnabled(static_cast<uint16_t>(id)) ? MF_ENABLED : MF_GRAYED));
  }
  // The Turn On Text item follows the live text-edit state.
  RefreshTextItemLabel();
  HMENU bar = Bar();
  // For a cascade the index is its place in the parent, which may equal some bar position by
  // chance; comparing handles makes sure that the rows below belong to this popup.
  if (!bar || index < 0 || GetSubMenu(bar, index + Offset()) != popup) return;
  for (const PopupLayoutRow& row : PopupLayoutRows()) {
    if (row.menuSet != g_bar.menuSet || row.itemPosition == 0 || row.position != index) continue;
    // SetPopupEnabled does not touch the menu for a cascade, so its recorded state takes effect
    // here.
    EnableMenuItem(popup, row.itemPosition - 1u,
                   MF_BYPOSITION | (row.enabled ? MF_ENABLED : MF_GRAYED));
  }
}

void SetFileMenuForEmbedding(const char* containerName, int16_t embedded) {
  const char* name = containerName ? containerName : "";
  // The texts carry their keys after a 0x08 byte; the embedded ones hold one
  // %s for the container document's name.
  auto set = [&](uint16_t command, uint16_t stringId) {
    std::string text = LoadResString(stringId);
    size_t at = text.find("%s");
    // The name is put in by cutting the string and not by formatting, so a percent sign in it does
    // no harm. Only the first %s is replaced.
    if (at != std::string::npos) text = text.substr(0, at) + name + text.substr(at + 2);
    if (text.size() > kEmbeddingTextMax) text.resize(kEmbeddingTextMax);
    SetMenuItemText(command, text.c_str());
  };
  bool e = embedded != 0;
  set(104, e ? 8465 : 8466);
  set(105, e ? 8468 : 8467);
  set(108, e ? 8470 : 8469);
}

int16_t SetPopupEnabled(uint16_t popupId, int16_t enabled) {
  if (!HavePopupLayoutTable()) return 0;
  PopupLayoutRow* row = CurrentRow(popupId);
  // A popup without a row is no failure; 0 is kept for a missing table.
  if (!row) return 1;
  uint16_t state = enabled ? 1 : 0;
  if (row->enabled == state) return 1;
  row->enabled = state;
  // A cascade has its state recorded only, and InitMenuPopup applies it when the parent opens.
  if (row->itemPosition == 0) {
    if (HMENU bar = Bar()) {
      EnableMenuItem(bar, static_cast<UINT>(row->position + Offset()),
                     MF_BYPOSITION | (state ? MF_ENABLED : MF_GRAYED));
      // The bar is not redrawn here, so several changes can share one call of
      // RedrawMenuBarIfPopupsChanged.
      g_bar.popupsChanged = true;
    }
  }
  return 1;
}

int16_t IsPopupEnabled(uint16_t popupId) {
  PopupLayoutRow* row = CurrentRow(popupId);
  // A popup that is not in the current set counts as enabled.
  return row ? static_cast<int16_t>(row->enabled) : 1;
}

bool PopupsChanged() { return g_bar.popupsChanged; }
void ClearPopupsChanged() { g_bar.popupsChanged = false; }

int16_t RedrawMenuBarIfPopupsChanged() {
  if (!g_bar.popupsChanged) return 0;
  g_bar.popupsChanged = false;
  Redraw();
  return 1;
}

void SetMenuItemText(uint16_t commandId, const char* text) {
  HMENU bar = Bar();
  if (!bar || !text || GetMenuState(bar, commandId, MF_BYCOMMAND) == 0xFFFF) return;
  // ModifyMenu replaces the whole state, so without the kept bits a checked or greyed item would
  // lose its mark.
  ModifyMenu(bar, commandId, MF_BYCOMMAND | MF_STRING | KeptState(bar, commandId, MF_BYCOMMAND),
             commandId, text);
}

void SetMenuItemTextById(uint16_t commandId, uint16_t stringId) {
  SetMenuItemText(commandId, LoadResString(stringId).c_str());
}

void SwapMenuItem(uint16_t oldCommandId, uint16_t newCommandId, uint16_t stringId) {
  HMENU bar = Bar();
  if (!bar || GetMenuState(bar, oldCommandId, MF_BYCOMMAND) == 0xFFFF) return;
  std::string text = LoadResString(stringId);
  // The new command takes over the place and state of the old one, and from then on the item is
  // found by the new id only.
  ModifyMenu(bar, oldCommandId,
             MF_BYCOMMAND | MF_STRING | KeptState(bar, oldCommandId, MF_BYCOMMAND), newCommandId,
             text.c_str());
}

int16_t SetMenuItemState(uint16_t commandId, uint16_t flags) {
  // Enable wins when both directions are given, as check does below. If the command's state can't
  // be set, the check mark is left alone too.
  if (flags & (kMenuStateEnable | kMenuStateEnableToo)) {
    if (!SetCommandEnabled(commandId, 1)) return 0;
  } else if (flags & (kMenuStateDisable | kMenuStateDisableToo)) {
    if (!SetCommandEnabled(commandId, 0)) return 0;
  }
  if (flags & kMenuStateCheck)
    CheckMenuItemById(commandId, 1);
  else if (flags & kMenuStateUncheck)
    CheckMenuItemById(commandId, 0);
  return 1;
}

void SetPopupMenuState(uint16_t popupId, uint16_t flags) {
  if (flags & (kMenuStateEnable | kMenuStateEnableToo))
    SetPopupEnabled(popupId, 1);
  else if (flags & (kMenuStateDisable | kMenuStateDisableToo))
    SetPopupEnabled(popupId, 0);
  // Only popups of the bar can be highlighted; cascades are passed over.
  if (flags & (kMenuStateHighlight | kMenuStateUnhighlight)) {
    PopupLayoutRow* row = CurrentRow(popupId);
    HMENU bar = Bar();
    if (row && row->itemPosition == 0 && bar && Frame())
      HiliteMenuItem(Frame(), bar, static_cast<UINT>(row->position + Offset()),
                     MF_BYPOSITION | ((flags & kMenuStateHighlight) ? MF_HILITE : MF_UNHILITE));
  }
}

void CheckMenuItemById(uint16_t commandId, int16_t checked) {
  if (HMENU bar = Bar())
    CheckMenuItem(bar, commandId, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

int16_t IsMenuItemChecked(uint16_t commandId) {
  HMENU bar = Bar();
  if (!bar) return 0;
  UINT state = GetMenuState(bar, commandId, MF_BYCOMMAND);
  // The missing-item value 0xFFFF has the checked bit set as well, so it must be ruled out first.
  return state != 0xFFFF && (state & MF_CHECKED) ? 1 : 0;
}

int16_t InsertPopupMenu(uint16_t resourceId, int32_t beforePopupId) {
  HMENU loaded = LoadMenu(Instance(), MAKEINTRESOURCE(resourceId));
  if (!loaded) return 0;
  HMENU bar = Bar();
  HMENU popup = GetSubMenu(loaded, 0);
  if (!bar || !popup) {
    DestroyMenu(loaded);
    // A resource without a popup has nothing to insert and counts as done; a missing bar is a
    // failure.
    return bar ? 1 : 0;
  }
  std::string title = ItemText(loaded, 0, MF_BYPOSITION);
  if (title.size() > static_cast<size_t>(kPopupTitleMax)) title.resize(kPopupTitleMax);
  // The popup is taken out of its loaded carrier first, because destroying the carrier would
  // destroy it too.
  RemoveMenu(loaded, 0, MF_BYPOSITION);
  DestroyMenu(loaded);

  int position = LogicalCount(bar);
  // -1 appends, 0 means before the Help popup, and other values name the popup to go before. If
  // that one is not recorded at bar level, the new popup goes to the end.
  if (beforePopupId != -1) {
    uint16_t before = beforePopupId == 0 ? kPopupHelp : static_cast<uint16_t>(beforePopupId);
    PopupLayoutRow* row = CurrentRow(before);
    if (row && row->itemPosition == 0) position = row->position;
  }
  // Appending with a maximised page stays in front of its restore button: nine real places give
  // position 7, hence real place 8, where the button was.
  InsertMenu(bar, static_cast<UINT>(position + Offset()), MF_BYPOSITION | MF_POPUP,
             static_cast<UINT>(popup), title.c_str());
  if (g_bar.menuSet != 0) {
    // The shift comes before the new row is written, or the new popup would be moved along with
    // those behind it.
    ShiftBarPositions(position, +1, nullptr);
    if (PopupLayoutRow* old = CurrentRow(resourceId)) {
      old->position = static_cast<uint16_t>(position);
      old->itemPosition = 0;
      old->enabled = 1;
    } else {
      PopupLayoutRows().push_back(
          {g_bar.menuSet, resourceId, static_cast<uint16_t>(position), 0, 1});
    }
  }
  Redraw();
  return 1;
}

int16_t InsertPopupAtPosition(int16_t barPosition, uint16_t resourceId) {
  uint16_t popupId = 0;
  // The popup found at that place moves one to the right; without one there, the new popup goes to
  // the end.
  if (GetPopupAtPosition(barPosition, &popupId)) return InsertPopupMenu(resourceId, popupId);
  return InsertPopupMenu(resourceId, -1);
}

int16_t RemovePopupMenu(uint16_t popupId) {
  PopupLayoutRow* row = CurrentRow(popupId);
  HMENU bar = Bar();
  if (!row || row->itemPosition != 0 || !bar) return 0;
  // Copied because the row is erased before the positions are shifted.
  int position = row->position;
  DeleteMenu(bar, static_cast<UINT>(position + Offset()), MF_BYPOSITION);
  auto& rows = PopupLayoutRows();
  rows.erase(rows.begin() + (row - rows.data()));
  // Rows behind the gap close up: after removing place 4, the popup at 5 is recorded at 4.
  ShiftBarPositions(position + 1, -1, nullptr);
  ForceMenuStateRebuild();
  Redraw();
  return 1;
}

void SetPopupTitle(uint16_t popupId, const char* text) {
  PopupLayoutRow* row = CurrentRow(popupId);
  HMENU bar = Bar();
  if (!row || row->itemPosition != 0 || !bar || !text) return;
  UINT place = static_cast<UINT>(row->position + Offset());
  HMENU popup = GetSubMenu(bar, static_cast<int>(place));
  if (!popup) return;
  // The same popup handle is passed back, so only the title changes; the grey state has to be
  // given again from the row.
  ModifyMenu(bar, place, MF_BYPOSITION | MF_POPUP | (row->enabled ? 0 : MF_GRAYED),
             static_cast<UINT>(popup), text);
}

int16_t AddMenuItem(uint16_t commandId, const char* text, uint16_t popupId, uint16_t before) {
  if (before != 0) {
    ItemPlace place;
    // If the item to go before is not found, the new one is appended to the given popup.
    if (FindItem(before, &place)) {
      InsertMenu(place.owner, static_cast<UINT>(place.index), MF_BYPOSITION | MF_STRING,
                 commandId, text);
      // The index counts from 0 and recorded items from 1, hence the + 1. Cascades are recorded
      // one level deep, so deeper insertions move no rows.
      if (place.depth == 1) ShiftItemPositions(place.barPosition, place.index + 1, +1);
      return 1;
    }
  }
  if (PopupLayoutRow* row = CurrentRow(popupId)) {
    if (HMENU popup = PopupHandle(*row)) AppendMenu(popup, MF_STRING, commandId, text);
  }
  return 1;
}

int16_t AppendMenuItem(uint16_t popupId, uint16_t commandId, const char* text) {
  return AddMenuItem(commandId, text, popupId, 0);
}

int16_t DeleteMenuItem(uint16_t commandId) {
  ItemPlace place;
  if (!FindItem(commandId, &place)) return 0;
  // Starts at the item behind the deleted one: deleting index 2, which is item 3, moves cascades
  // recorded from 4 on down by one.
  if (place.depth == 1) ShiftItemPositions(place.barPosition, place.index + 2, -1);
  return DeleteMenu(place.owner, static_cast<UINT>(place.index), MF_BYPOSITION) ? 1 : 0;
}

void MoveMenuItem(uint16_t commandId, uint16_t popupId, uint16_t before) {
  HMENU bar = Bar();
  if (!bar || GetMenuState(bar, commandId, MF_BYCOMMAND) == 0xFFFF) return;
  // The text must be fetched before the item is deleted. Only id and text move along; check mark
  // and grey state are not carried over.
  std::string text = ItemText(bar, commandId, MF_BYCOMMAND);
  DeleteMenuItem(commandId);
  AddMenuItem(commandId, text.c_str(), popupId, before);
}

void RemoveMenuEntry(uint16_t popupId, uint16_t commandId) {
  // A command id of 0 means the whole popup.
  if (commandId != 0)
    DeleteMenuItem(commandId);
  else
    RemovePopupMenu(popupId);
}

int16_t GetPopupPosition(uint16_t popupId, int16_t* position) {
  PopupLayoutRow* row = CurrentRow(popupId);
  if (!row) return 0;
  if (position) *position = static_cast<int16_t>(row->position);
  return 1;
}

int16_t GetMenuPosition(uint16_t id, int16_t* barPosition, int16_t* itemPosition) {
  // Popup ids are looked up first, so a number used for both a popup and a command gives the
  // popup. An item position of 0 then means a popup of the bar.
  if (PopupLayoutRow* row = CurrentRow(id)) {
    if (barPosition) *barPosition = static_cast<int16_t>(row->position);
    if (itemPosition) *itemPosition = static_cast<int16_t>(row->itemPosition);
    return 1;
  }
  ItemPlace place;
  // An item lying directly in the bar is in no popup and has no position to report.
  if (!FindItem(id, &place) || place.depth < 1) return 0;
  if (barPosition) *barPosition = static_cast<int16_t>(place.barPosition);
  if (itemPosition) *itemPosition = static_cast<int16_t>(place.index + 1);
  return 1;
}

int16_t GetPopupAtPosition(int16_t barPosition, uint16_t* popupId) {
  for (const PopupLayoutRow& row : PopupLayoutRows()) {
    if (row.menuSet == g_bar.menuSet && g_bar.menuSet != 0 && row.itemPosition == 0 &&
        row.position == barPosition) {
      if (popupId) *popupId = row.popupId;
      return 1;
    }
  }
  return 0;
}

int16_t GetMenuItemIdAt(int16_t barPosition, int16_t itemPosition, uint16_t* commandId) {
  if (commandId) *commandId = 0;
  HMENU bar = Bar();
  // Here the item position counts from 0, unlike the one from GetMenuPosition, which starts at 1
  // for items.
  if (!bar || barPosition < 0 || itemPosition < 0) return 0;
  HMENU popup = GetSubMenu(bar, barPosition + Offset());
  if (!popup || itemPosition >= GetMenuItemCount(popup) || GetSubMenu(popup, itemPosition))
    return 0;
  UINT id = GetMenuItemID(popup, itemPosition);
  // Separators, like cascades above, give 0 and leave the caller's id at 0.
  if (id == 0 || id == 0xFFFF) return 0;
  if (commandId) *commandId = static_cast<uint16_t>(id);
  return 1;
}

}  // namespace shell
