// The menu-state snapshot: everything the enabled states of commands depend
// on, taken on each frame timer tick and compared with the last one, so that
// the states are recomputed only when the document state changed.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace shell {

// The 29 fields in their order; 16-bit values but for the page, the object
// and the kind.
struct MenuStateRecord {
  int16_t stale;            // 1: nonzero forces the next check to report a change
  int16_t hasPage;          // 2
  int16_t zoom;             // 3: the current page's zoom, 100 without a page
  int16_t zoomAtMinimum;    // 4: zoom 10
  int16_t zoomAtMaximum;    // 5: zoom 400
  int16_t pageHasParent;    // 6: the page refines a node
  int16_t selectionCount;   // 7
  int16_t textEdit;         // 8
  int16_t caretInReference; // 9
  int16_t changed;          // 10: the diagram changed flag
  store::ObjectId pageId;   // 11
  int16_t currentTool;      // 12
  int16_t canPaste;         // 13
  int16_t canUndo;          // 14
  int16_t canRedo;          // 15
  int16_t findDone;         // 16
  store::ObjectId objectId; // 17
  int16_t sizable;          // 18
  int16_t hasText;          // 19
  int16_t hasRegions;       // 20
  int16_t isPort;           // 21 (nodes only)
  int16_t hasSubPage;       // 22 (nodes only)
  int16_t isCoarse;         // 23 (nodes only)
  int16_t hasNextSibling;   // 24
  int16_t notFirstChild;    // 25
  int16_t regionsShown;     // 26
  int16_t isGroup;          // 27
  int16_t isGroupMember;    // 28
  int32_t objectKind;       // 29: -1 without a current object
};

// Brings a record up to date with the document (stale becomes 0). Fields
// 21 to 23 keep their values when the current object is not a node.
void RefreshMenuStateRecord(MenuStateRecord* record);

// 1 when the snapshot changed since the last check (frame timer).
int16_t CheckMenuState();
// The stored snapshot, as the last check left it.
const MenuStateRecord& GetStoredMenuState();
// Forces the next check to report a change.
void SetMenuStateStale(int16_t flag);
// Makes the next check take a fresh snapshot and report a change.
void ForceMenuStateRebuild();
// Forgets the snapshot (the frame's creation; tests).
void ResetMenuState();

// Recomputes every enabled state from the stored snapshot and applies them
// (texts that change meaning, the method layer's hook, the bars).
void RecomputeMenuState();
void UpdateMenuStateNow();
// Gives item 140 its Turn On Text / Turn Off Text label for the live
// text-edit state.
void RefreshTextItemLabel();

}  // namespace shell
