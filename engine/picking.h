// Which object lies at a point: ranking the hit collector's candidates, the
// selectability rules every caller passes as two masks, the geometric tests
// of lines, ellipses and dragged rectangles, and the modal loops in which
// the user points at an object (Space hides the object under the mouse so
// that what lies beneath can be reached).
//
// Coordinates are 16-bit page coordinates (1/288 inch at 100 %) unless a
// FixedCoord is named.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace engine {

// PickFlags (low word) and PickFlags2 (high word) bits.
constexpr uint16_t kPickNoMasked = 0x2;           // reject MASK objects
constexpr uint16_t kPickMaskedGroupMembers = 0x800;
constexpr uint16_t kPickNoGroupMembers = 0x1000;
constexpr uint16_t kPickNoGroups = 0x2000;
constexpr uint16_t kPick2No200000 = 0x20;
constexpr uint16_t kPick2No400000 = 0x40;
constexpr uint16_t kPick2No1000000 = 0x100;

// The masks the editor uses.
constexpr uint16_t kPickClick = 0x1002;
constexpr uint16_t kPickClickText = 0x2002;
constexpr uint16_t kPickArrow = 0x2802;

// A rejected candidate in a candidate list.
constexpr store::ObjectId kRejectedCandidate = 0xFFFFFFFFu;

// Nonzero and the object when a selectable object of the kinds lies at the
// point inside the container; 0 and 0 otherwise.
int16_t FindObjectAtPoint(store::ObjectId container, int16_t kindMask, int16_t x, int16_t y,
                          store::ObjectId* out, uint16_t pickFlags, uint16_t pickFlags2);
// The best candidate of a list ended by 0 (entries of kRejectedCandidate
// skipped), or 0: connectors drawn above nodes win, a filled shape hides
// what lies below it, else the nearest edge, vertex or wedge side wins.
store::ObjectId PickNearestCandidate(const store::ObjectId* list, store::ObjectId* out, int16_t x,
                                     int16_t y);
// The object, or 0 when a selectability rule rejects it. Pages never pass.
store::ObjectId IsSelectableAt(store::ObjectId object, uint16_t pickFlags, uint16_t pickFlags2);
// Every selectable object under the point in a new list (FreeIdList), after
// the FilterPick hook agreed; 0 when none or vetoed.
int16_t CollectObjectsAtPoint(store::ObjectId** outList, int16_t* outCount,
                              store::ObjectId container, int16_t kindMask, int16_t x, int16_t y,
                              uint16_t pickFlags, uint16_t pickFlags2);

// The modal picking loops on the page's window: the object clicked, or 0
// when cancelled (right button, Escape, quit). masks: low word PickFlags,
// high word PickFlags2.
store::ObjectId PickObject(int16_t kindMask, store::ObjectId page, uint32_t masks);
int16_t PickObjects(store::ObjectId** outList, int16_t* outCount, int16_t kindMask,
                    store::ObjectId page, uint32_t masks);

// The picking loop's hidden marks: an object id hides it (HIDE) until the
// loop ends; kMarkReset empties the list, kMarkRestoreAll shows every marked
// object again. 0 when a 31st object would be marked (all are restored).
constexpr int32_t kMarkReset = -1;
constexpr int32_t kMarkRestoreAll = -2;
constexpr int16_t kMaxPickMarks = 30;
int16_t MarkPickedObject(int32_t object);
int16_t GetPickMarkCount();

// The width in page coordinates of a line of that thickness in the page
// window, at least 1/16 inch of its device.
int16_t GetPickWidth(store::FixedCoord thickness);
// 1 when the point lies within half the pick width of the object's line
// (polygons, polylines, connectors).
int16_t HitTestLineObject(store::ObjectId object, int16_t x, int16_t y);
// 1 when the point lies strictly inside the ellipse (all FixedCoord).
int16_t IsPointInEllipse(store::FixedCoord cx, store::FixedCoord cy, store::FixedCoord height,
                         store::FixedCoord width, store::FixedCoord x, store::FixedCoord y);
// 1 when the shape's centre lies in the rectangle and the shape is not
// larger than it.
int16_t IsShapeWithinRect(const store::Rect* rect, store::ObjectId object);

// The state of the rubber-band collection.
struct RectCollectState {
  store::Rect rect;
  store::ObjectId* list;
  int16_t* count;
  int16_t capacity;
  int16_t membersAllowed;
  int16_t askHook;
};
// The per-object step of that walk (data is a RectCollectState); 0 stops
// the walk when the list is full.
int16_t CollectInRectCallback(store::ObjectId object, void* data);

// The distance in whole page units between two FixedCoord points.
int32_t GetDistance(store::FixedCoord x1, store::FixedCoord y1, store::FixedCoord x2,
                    store::FixedCoord y2);

// The rubber band, its tracking mode and switches: engine/resize_tracking.h.


}  // namespace engine
