// Moving and duplicating objects with the mouse: the outlines dragged by
// inversion, the move and the duplicate that follow the drop (the
// connectors among and leaving the objects follow too), the transfer of
// objects to another page, the Drag, Displace and Move To Page commands,
// and the displacement the last move left behind for the next one.
#pragma once

#include <cstdint>
#include <vector>

#include "store/store_types.h"

namespace engine {

// The mode whose next press in a page drags the selection.
constexpr int16_t kToolDrag = 158;

// ---- The displacement of the last move ----
// Start point minus end point of the last interactive move or duplicate
// that moved anything, or the move a MoveNodeTo made (so a move by +10
// units reads -10). Displace and the non-interactive move reuse it.
void GetLastDisplacement(store::FixedCoord* dx, store::FixedCoord* dy);
void SetLastDisplacement(store::FixedCoord dx, store::FixedCoord dy);

// ---- Outlines ----
// Draws the object's outline (and its sub-objects', unless it has OMIT)
// displaced by (dx, dy) page units, in invert mode: drawn twice it is gone.
void DrawObjectOutline(store::ObjectId object, int16_t dx, int16_t dy);
// The outlines of the listed objects at the displacement current - start.
void DrawDragOutlines(const store::ObjectId* list, int16_t count, store::Point start,
                      store::Point current);
// A dotted text-box rectangle at the displacement current - start.
void DrawTextBoxOutline(const store::Rect& rect, store::Point start, store::Point current);
// Holds the new point back per axis (to the previous point's coordinate)
// when a listed object's centre would leave the limit rectangle. 1 when
// held back.
int16_t ClampDragToPage(const store::ObjectId* list, int16_t count, const store::Rect& limit,
                        store::Point previous, store::Point start, store::Point* point);
int16_t ClampTextBoxToPage(const store::Rect& rect, const store::Rect& limit,
                           store::Point previous, store::Point start, store::Point* point);
// The modal drag of the outlines from the start point (moved by a single
// object's grid offset, written back); 1 dropped with the end point
// written, 0 cancelled (Escape, Space, the right button, quitting).
int16_t DragObjectsOutline(const store::ObjectId* list, int16_t count, store::Point* start,
                           store::Point* end);
// The same drag for one text-box rectangle of the object.
int16_t DragTextBoxOutline(store::ObjectId object, const store::Rect& rect, store::Point* start,
                           store::Point* end);

// ---- Moving, duplicating, transferring ----
// Moves the listed objects of the page: interactive, by the drag of their
// outlines from the cursor; otherwise by the last displacement. Connectors
// among the objects (and their group members) move along, those leaving
// them are re-routed; one undo step. 1 done (also when nothing moved), 0
// failed after its message.
int16_t MoveObjectList(store::ObjectId page, int16_t count, const store::ObjectId* list,
                       int16_t interactive);
// Copies the listed objects with their connectors and moves the copies as
// MoveObjectList would; the copies become the selection. One undo step
// that also holds the copies, so Undo removes them. 1, or 0 failed.
int16_t DuplicateObjectList(store::ObjectId page, int16_t count, const store::ObjectId* list,
                            int16_t interactive);
// Moves the listed objects (with copy: their copies) and the connectors
// among them from the source page to the target page, displaced by
// -(dx, dy). Copies of connectors that would lead back to the source page
// are not kept. 1, or 0 failed after its message.
int16_t TransferObjectsToPage(store::ObjectId source, int16_t count, const store::ObjectId* list,
                              store::ObjectId target, store::FixedCoord dx, store::FixedCoord dy,
                              int16_t copy);
// Invalidates the object's extent grown by 5 units in its page window.
void InvalidateObjectExtent(store::ObjectId object);
// The node, and every node and region reachable from it through connectors
// that are not INVISIBLE. 0 (out empty) when the set would pass the list
// limit.
int16_t CollectConnectedNodes(store::ObjectId node, std::vector<store::ObjectId>* out);

// The drag mode's press: drags the selection (no connectors, no regions
// whose container is selected too). 1.
int16_t DragSelectionAction();

// ---- Moving objects to another page ----
// The list head that holds the object's own sub-objects (a page's node
// header, its connector header with the flag); 0 when it has none.
store::ObjectId GetObjectContainer(store::ObjectId object, int16_t connectors);
// Moves the listed nodes and the connectors among them from the source page
// to the destination, deletes the connectors that would lose an end, and
// selects the moved nodes. 1, or 0 after its message (nothing further is
// changed then).
int16_t MoveNodesToPage(store::ObjectId source, int16_t count, const store::ObjectId* list,
                        store::ObjectId destination, int16_t skipChecks);

// ---- Commands ----
// Drag (158): the next press in the page drags the selection.
int16_t DragCommand(uint16_t command);
// Displace (159): moves the selection by the last displacement; with Shift
// the displacement is negated first and stays so.
int16_t DisplaceCommand(uint16_t command);
// Move To Page (160): the selection goes to the page the user picks.
int16_t MoveToPageCommand(uint16_t command);

}  // namespace engine
