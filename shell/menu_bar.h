// The frame's menu bar: swapping bars by page mode while keeping the Window
// popup, enabling a popup's items as it opens, the File items while serving
// an OLE client, and the menu operations the method layer uses by popup id
// and command id.
//
// Bar positions given and returned here never count the maximised page
// window's system-menu icon, which then occupies the bar's first place.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

namespace shell {

// The generic drawing menu bar and the method layer's bars.
constexpr uint16_t kGenericMenuBar = 256;
constexpr uint16_t kIdef0MenuBar = 10000;
constexpr uint16_t kIdef1xMenuBar = 10200;
constexpr uint16_t kMasterMenuBar = 10500;

// Keeps the frame window and its present menu bar (start-up, once the frame
// exists). Until then the frame is looked up by its class "Quorvel".
void KeepFrameMenu(win::HWND frame);
// Keeps the frame's menu bar handle (the frame window is looked up).
void SetFrameMenu(win::HMENU menu);
win::HWND GetMenuFrameWindow();
win::HMENU GetFrameMenu();
// The menu set: the resource id of the bar in the frame, 0 until the first
// SetMenuBar.
uint16_t GetCurrentMenuSet();
// The active page window and whether it is maximised (asked of the frame's
// MDI client; 0 / false without one).
win::HWND GetActivePageWindowOfFrame(bool* maximised);

// Loads menu bar `resourceId` into the frame: 1, or 0 when the resource
// does not exist (nothing changes then).
int16_t SetMenuBar(uint16_t resourceId);
// The frame's WM_INITMENUPOPUP: `index` is the popup's position in the bar
// without the system-menu place.
void InitMenuPopup(win::HMENU popup, int16_t index);
// The File items for an OLE client's embedded document (name = the
// container document), or back to their own texts.
void SetFileMenuForEmbedding(const char* containerName, int16_t embedded);

// Stores a popup's enabled state: 1, 0 without a layout table.
int16_t SetPopupEnabled(uint16_t popupId, int16_t enabled);
int16_t IsPopupEnabled(uint16_t popupId);
// Redraws the bar when a top-level popup's state changed since the last
// redraw; clears the flag. 1 when it redrew.
int16_t RedrawMenuBarIfPopupsChanged();
bool PopupsChanged();
void ClearPopupsChanged();

// MenuItemStateFlags.
constexpr uint16_t kMenuStateEnable = 0x01;
constexpr uint16_t kMenuStateDisable = 0x02;
constexpr uint16_t kMenuStateHighlight = 0x04;
constexpr uint16_t kMenuStateUnhighlight = 0x08;
constexpr uint16_t kMenuStateDisableToo = 0x10;
constexpr uint16_t kMenuStateEnableToo = 0x20;
constexpr uint16_t kMenuStateCheck = 0x40;
constexpr uint16_t kMenuStateUncheck = 0x80;

// ---- Operations by command id and popup id ----
void SetMenuItemText(uint16_t commandId, const char* text);
void SetMenuItemTextById(uint16_t commandId, uint16_t stringId);
// The item with the old id takes the new id and the string's text; nothing
// when the bar has no such item.
void SwapMenuItem(uint16_t oldCommandId, uint16_t newCommandId, uint16_t stringId);
int16_t SetMenuItemState(uint16_t commandId, uint16_t flags);
void SetPopupMenuState(uint16_t popupId, uint16_t flags);
void CheckMenuItemById(uint16_t commandId, int16_t checked);
int16_t IsMenuItemChecked(uint16_t commandId);
// Inserts the first popup of menu resource `resourceId` before popup
// `beforePopupId` (0 before Help, -1 at the end): 1, 0 when the resource is
// missing.
int16_t InsertPopupMenu(uint16_t resourceId, int32_t beforePopupId);
int16_t InsertPopupAtPosition(int16_t barPosition, uint16_t resourceId);
int16_t RemovePopupMenu(uint16_t popupId);
void SetPopupTitle(uint16_t popupId, const char* text);
// Appends to the popup (before = 0) or inserts before the item with command
// id `before`, wherever that item is. 1.
int16_t AddMenuItem(uint16_t commandId, const char* text, uint16_t popupId, uint16_t before);
int16_t AppendMenuItem(uint16_t popupId, uint16_t commandId, const char* text);
int16_t DeleteMenuItem(uint16_t commandId);
void MoveMenuItem(uint16_t commandId, uint16_t popupId, uint16_t before);
void RemoveMenuEntry(uint16_t popupId, uint16_t commandId);
int16_t GetPopupPosition(uint16_t popupId, int16_t* position);
int16_t GetMenuPosition(uint16_t id, int16_t* barPosition, int16_t* itemPosition);
int16_t GetPopupAtPosition(int16_t barPosition, uint16_t* popupId);
// Item positions here count from 0; the id is 0 for a separator, a popup or
// a missing item (result 0).
int16_t GetMenuItemIdAt(int16_t barPosition, int16_t itemPosition, uint16_t* commandId);

// Forgets the frame and the menu set (the frame's clean-up, tests).
void ResetMenuBarState();

}  // namespace shell
