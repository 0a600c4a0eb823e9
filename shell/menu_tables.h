// The two tables behind menu enabling: the enabled state of every command
// that can be disabled (the ids of RCDATA 257), and where each popup sits in
// each menu bar (RCDATA 258), with the popup's own enabled word.
#pragma once

#include <cstdint>
#include <vector>

namespace shell {

// Resource numbers of the two tables.
constexpr uint16_t kTrackedCommandIdsResource = 257;
constexpr uint16_t kPopupLayoutResource = 258;

// Popup ids of the layout table.
constexpr uint16_t kPopupFile = 600;
constexpr uint16_t kPopupEdit = 601;
constexpr uint16_t kPopupCreate = 602;
constexpr uint16_t kPopupModify = 603;
constexpr uint16_t kPopupView = 605;
constexpr uint16_t kPopupSelect = 606;
constexpr uint16_t kPopupWindow = 607;
constexpr uint16_t kPopupHelp = 608;
constexpr uint16_t kPopupAlign = 609;
constexpr uint16_t kPopupCheckSpelling = 620;
constexpr uint16_t kPopupSpread = 621;
constexpr uint16_t kPopupSameSize = 622;
constexpr uint16_t kPopupGlossary = 701;
constexpr uint16_t kPopupDict = 702;

// One row of the command state table.
struct CommandState {
  uint16_t commandId;
  uint16_t enabled;
};

// One row of the popup layout table: the menu bar (menu set) it belongs to,
// the popup, its position in the bar (from 0, without the maximised child's
// system menu), for a cascading popup its item position inside the parent
// popup (from 1, else 0), and its enabled word.
struct PopupLayoutRow {
  uint16_t menuSet;
  uint16_t popupId;
  uint16_t position;
  uint16_t itemPosition;
  uint16_t enabled;
};

// Built at start-up from the program's resources; freed at exit. Loading
// again replaces the table. 1 when loaded, 0 when the resource is missing.
int16_t LoadCommandStateTable();
int16_t LoadPopupLayoutTable();
void FreeCommandStateTable();
void FreePopupLayoutTable();
// The same from bytes already in memory (u16 little-endian words).
int16_t LoadCommandStateTableFrom(const uint8_t* bytes, uint32_t size);
int16_t LoadPopupLayoutTableFrom(const uint8_t* bytes, uint32_t size);

// 1, or 0 when the id is not tracked.
int16_t SetCommandEnabled(uint16_t commandId, int16_t enabled);
// The stored state; 1 for an id that is not tracked or without a table.
int16_t IsCommandEnabled(uint16_t commandId);
// The number of tracked commands (0 without a table).
int CountTrackedCommands();

// The rows, in table order (read by the menu-bar code and by tests).
std::vector<PopupLayoutRow>& PopupLayoutRows();
bool HavePopupLayoutTable();

// Gives the rows of one menu set back the places the resource records, each
// enabled, and drops the rows of popups inserted at run time: a bar freshly
// loaded holds only its own popups. 1, 0 without the resource.
int16_t ResetPopupLayoutSet(uint16_t menuSet);

// The row of a popup in a menu set, or null.
PopupLayoutRow* FindPopupRow(uint16_t menuSet, uint16_t popupId);

}  // namespace shell
