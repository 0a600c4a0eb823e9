// Small operations on the object tree that the engine's commands share:
// growable lists of object ids, children sorted by page number, an object's
// text as a plain string, the page name, where the next new node goes,
// copying a shape from a model object, and deleting with a message.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace engine {

// ---- Id arrays ----
// A data block of 32-bit ids; count and capacity are kept by the caller. A
// new list has room for 200 ids and grows by 100 at a time.
constexpr int32_t kIdArrayInitialCapacity = 200;
constexpr int32_t kIdArrayGrowth = 100;
// Appends an id, creating or growing the list; 0 when memory is exhausted
// (the list is then as it was).
int16_t AppendToIdArray(store::ObjectId id, store::DataHandle* list, int32_t* count,
                        int32_t* capacity);
// Copies count ids from ids[from] into list[to], growing the list (and its
// count) to fit; 0 on memory exhaustion.
int16_t CopyIdsToList(const store::ObjectId* ids, int32_t from, store::DataHandle* list,
                      int32_t to, int32_t count, int32_t* listCount, int32_t* capacity);
// Reads id `index` of a list (0 outside it).
store::ObjectId IdArrayAt(store::DataHandle list, int32_t index);
// Frees a list; a null list is accepted.
void FreeIdArray(store::DataHandle list);

// Every child of parent in a new id list sorted by page number (field 24,
// 16-bit), ascending or descending; 0 when it cannot be built (the list is
// then freed and the count 0).
int16_t ListChildrenSorted(store::ObjectId parent, store::DataHandle* list, int32_t* count,
                           int16_t ascending);

// ---- Texts ----
// New zero-terminated copies in fixed buffers; the caller frees them with
// store::FreeFar. Null when out of memory.
char* DuplicateText(const char* text);
char* EmptyString();
// The length of the object's text, its text block (field 17) and the block's
// character buffer; 0 when it has none.
int16_t ObjectTextLength(store::ObjectId object);
store::BlockHandle GetObjectTextBlockHandle(store::ObjectId object);
store::BlockHandle GetObjectTextBuffer(store::ObjectId object);
// A new zero-terminated copy of the object's text; an empty string when it
// has none (free with store::FreeFar).
char* GetTextCopy(store::ObjectId object);
// A page's name into out (at least 256 bytes); 0 for an object that is not
// a page.
int16_t CopyPageName(store::ObjectId page, char* out);

// Replaces the whole text of a node, connector or region (its text block
// made when missing with the current defaults); a free label is fitted to
// its new text. 0 for other kinds.
int16_t ReplaceObjectText(store::ObjectId object, const char* text);

// ---- Page hierarchy ----
// The connectors of the first object's page whose two ends, taken as their
// enclosing nodes, are both among the ids, and hidden connectors with one
// such end; 0 when the list cannot grow.
int16_t CollectConnectorsBetween(const store::ObjectId* ids, int16_t count,
                                 store::DataHandle* list, int32_t* listCount);
// Attaches a page to a node: the page's boundary connectors (field 49 set)
// that end at one of the ports are copied, hidden, onto the node's page with
// the port's end naming the port's target; visible stand-ins are added for
// them (CreateBoundaryConnectors, mode 1); the node becomes attached. 0 when
// a copy or a stand-in cannot be made.
int16_t AttachPageToNode(store::ObjectId node, store::ObjectId page, int16_t portCount,
                         const store::ObjectId* targets, const store::ObjectId* ports);
// One visible connector on the parent page per target of the listed
// connectors, between the node and the target (from the node when the
// group's end flag is set), with head style 1 at an end where any member
// has a head there; invalidated for modes 0 and 1. 0 when one cannot be made.
int16_t CreateBoundaryConnectors(store::ObjectId parentPage, store::ObjectId subpage,
                                 store::ObjectId node, int16_t count,
                                 const store::ObjectId* connectors, const int16_t* endFlags,
                                 const store::ObjectId* targets, int16_t mode);
// Releases the sub-page of an attached node (field 26) or a coarse node
// (field 25): its connectors to the sub-page go, the bookkeeping of node and
// page is cleared and the node becomes plain. "No subpage to detach." and 0
// for a node without one; "Subpage has been removed." when the sub-page is
// gone (the node is still made plain: its link could name a new object).
// The node's stand-ins of the sub-page's boundary connectors go only while
// the delete-attached-connectors switch is on. Quiet shows no message (the
// deletions that end an attachment on the way). 1 done.
int16_t DetachSubpage(store::ObjectId node, int16_t quiet = 0);
// The page a coarse node is refined by or an attached node is attached to;
// 0 for other nodes.
store::ObjectId GetNodeRefinement(store::ObjectId node);
// Closes and deletes the page with its subtree, then clears the node's
// refinement: "Unable to remove subpage." or "Unable to remove refine id in
// node." and 0 on failure.
int16_t RemoveSubpage(store::ObjectId page, store::ObjectId node);
// Lets the user press where the parent node of a coarsening goes (the Box
// or Ellipse tool's cursor, status line "Create parent node for
// COARSEN."; Escape or the right button cancels), then creates a box (kind
// 1) or an ellipse (kind 2) there with the mouse as the tools do: its
// top-left corner at the snapped press, sized by dragging. The node, or 0.
store::ObjectId PickParentNodeLocation(store::ObjectId page, int16_t kind);
// Shows the message and deletes the object with its subtree (0 allowed).
void ReportAndDelete(uint16_t messageId, store::ObjectId object);
// Lets the user pick an object (status line "Select an Object; ..."), makes
// it current and the most recent of its list; 0 when cancelled.
store::ObjectId PickAndSelectObject(int16_t kindMask, store::ObjectId page, uint32_t masks);

// ---- Placing ----
// Where the next node placed on a page goes: with no recent node the page's
// centre; with one its centre 240 units lower; with two, 2 r0 - r1.
int16_t NextNodePosition(store::ObjectId page, store::FixedCoord* x, store::FixedCoord* y);

// ---- Shapes ----
// A node or region without NOSIZING whose shape is 1 to 7.
int16_t CanChangeShape(store::ObjectId object);
// Gives the object the model's shape and shape data (outline and point list,
// corner sizes, wedge angles or a copy of the picture), then sizes it about
// its centre to the model's size or keeps its own. 1 when changed.
int16_t CopyShapeFrom(store::ObjectId model, store::ObjectId object, int16_t takeModelSize);
// CopyShapeFrom for every listed object other than the model; shows "Object
// shape cannot be changed." (fewer than 3 objects) or "Some group member
// shapes could not be changed." once at the end. The number changed.
int16_t ChangeShapesLike(const store::ObjectId* objects, int16_t count, store::ObjectId model,
                         int16_t takeModelSize);

}  // namespace engine
