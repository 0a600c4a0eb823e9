// The commands of the Edit menu that act on the selection or on the text in
// edit: Undo and Redo; Cut, Copy, Paste, Delete, Duplicate and Copy Page;
// Next and Previous; Spread; Same Size.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace engine {

constexpr uint16_t kCommandUndo = 120;
constexpr uint16_t kCommandRedo = 121;
constexpr uint16_t kCommandCut = 122;
constexpr uint16_t kCommandCopy = 123;
constexpr uint16_t kCommandPaste = 124;
constexpr uint16_t kCommandDelete = 125;
constexpr uint16_t kCommandDuplicate = 126;
constexpr uint16_t kCommandCopyPage = 265;
constexpr uint16_t kCommandSpreadHorizontal = 155;
constexpr uint16_t kCommandSpreadVertical = 156;
constexpr uint16_t kCommandSpreadDiagonal = 233;
constexpr uint16_t kCommandSameWidth = 234;
constexpr uint16_t kCommandSameHeight = 235;
constexpr uint16_t kCommandSameSize = 236;
constexpr uint16_t kCommandNext = 191;
constexpr uint16_t kCommandPrevious = 192;

// Undo and Redo (120, 121): the text in edit is released first and, in text
// mode, the current object's text is taken up again afterwards.
int16_t UndoRedoCommand(uint16_t command);
// Cut, Copy, Paste, Delete, Duplicate, Copy Page (122-126, 265), each one
// undo step. While a text is edited Cut, Copy, Paste and Delete work on it
// (through the text scrap and the system clipboard) and never split a text
// reference.
int16_t EditCommand(uint16_t command);

// Next (direction 1) or Previous (0): outside text mode the current
// object's neighbour in its list, hidden connectors skipped; in text mode
// the next member of a group or the next text reference of the text.
void StepToNeighbour(int16_t direction);
// Next, Previous (191, 192).
int16_t NextPreviousCommand(uint16_t command);

// Sorts the list by the low edge on the axis (0 x, 1 y; equal edges keep
// their order) and spaces the inner objects evenly between the outer two,
// which stay: by equal gaps, or by equal centre steps when the objects
// overlap more than their span holds. 1 done, 0 for fewer than three.
int16_t SpreadObjects(int16_t count, store::ObjectId* list, int16_t axis);
// Spread Horizontal, Vertical, Diagonal (155, 156, 233) on the selection
// without connectors.
int16_t SpreadCommand(uint16_t command);

// Gives every listed object the reference's width and/or height, each
// keeping its centre.
void MakeSameSize(store::ObjectId reference, int16_t count, const store::ObjectId* list,
                  int16_t setWidth, int16_t setHeight);
// Same Size Width, Height, Width and Height (234-236) against the current
// object.
int16_t SameSizeCommand(uint16_t command);

// On a master page: the copies of each listed object that carries a text
// variable are built again.
void RefreshMasterCopiesOf(store::ObjectId page, int16_t count, const store::ObjectId* objects);

}  // namespace engine
