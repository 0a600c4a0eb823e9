// Sizing with the mouse: the one modal loop that drags a new node out from
// its corner, pulls a selected node at one of its eight handles, stretches
// it about its centre (Adjust Size), sizes a text box and draws a rubber
// rectangle; the handle model with its modifier keys; and the writing of
// the dragged rectangle back into fixed-point geometry.
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "store/object_table.h"
#include "store/store_types.h"

namespace engine {

// Handles clockwise from the top-left corner; below 0 the whole object
// (the bottom-right corner follows the mouse, the rectangle changes about
// its centre); -2 also keeps the after-resize hook quiet.
constexpr int16_t kHandleTopLeft = 0;
constexpr int16_t kHandleBottomRight = 4;
constexpr int16_t kHandleWholeObject = -1;
constexpr int16_t kHandleWholeQuiet = -2;

// The handle a rectangle turned inside out continues with.
int16_t FlipHandleHorizontally(int16_t handle);
int16_t FlipHandleVertically(int16_t handle);
// The point of a handle on the rectangle (the bottom-right corner below 0).
win::POINT ResizeHandlePoint(const store::Rect& rect, int16_t handle);
// height / width in 16.16: 1.0 when a side is 0, 512.0 when negative or
// above 512.
int32_t AspectRatioOf(const store::Rect& rect);

// The start-of-drag switches.
struct DragSwitches {
  int16_t shiftAfterRelease = 0;  // a Shift already down counts only once released
  int16_t ctrlKeepsAnchor = 0;    // Ctrl does not move the anchor
};

// The state of one drag, stepped point by point (the loop feeds it).
struct ResizeDrag {
  store::Rect rect{};
  int16_t handle = 0;
  win::POINT last{};
  win::POINT anchor{};
  int16_t constrain = 0;     // Ctrl held since the start
  int16_t move = 0;          // Shift: the rectangle moves
  int16_t ctrlNow = 0;
  int16_t keepAspect = 0;
  int16_t aspectLocked = 0;  // by the caller
  int16_t shiftPending = 0;  // a Shift held since the start, not yet released
  int32_t ratio = 0x10000;   // 16.16
  DragSwitches switches{};
};

// Starts a drag of the rectangle at the handle; the start point is the
// handle's point.
void StartResizeDrag(ResizeDrag* drag, const store::Rect& rect, int16_t handle,
                     int16_t aspectLocked, bool ctrlDown, bool shiftDown,
                     const DragSwitches& switches);
// The modifier keys at a new point; 1 when the change asks for the cursor
// to be put back on the handle.
int16_t UpdateDragModifiers(ResizeDrag* drag, bool ctrlDown, bool shiftDown, win::POINT point);
// Applies the movement to the point; 1 when it was constrained, the point
// where the cursor belongs then in *constrained. The point becomes the last.
int16_t ApplyDragMovement(ResizeDrag* drag, win::POINT point, win::POINT* constrained);

// Writes the change from the old to the new rectangle, dragged at the
// handle, into the geometry in whole-unit steps; the fraction of the centre
// stays. 1 when the rectangles differ.
int16_t ApplyRectChange(store::ObjectGeometry* geometry, const store::Rect& newRect,
                        const store::Rect& oldRect, int16_t handle);

// The outline pen of the loops: 0 solid; 3 dotted on a transparent
// background (the rubber rectangle of a selection sets it). The previous.
int16_t SetTrackingMode(int16_t mode);
// Both start-of-drag switches on or off for the drags that follow.
void SetTrackerModifierSwitches(int16_t on);

// The modal loop with the object's own outline (shape 6 outlined as a box;
// polygons and polylines by their outline mapped to the rectangle, the
// object's own outline untouched; rounded boxes and wedges with their
// corners and angles from the object or from shapeData). 1 accepted with
// *rect and *handle as dragged, 0 cancelled.
int16_t TrackShapeResize(store::ObjectId object, const store::VisualAttributes& visuals,
                         const store::NodeData* shapeData, store::Rect* rect, int16_t* handle,
                         int16_t aspectLocked, int16_t snap);
// The same loop with a dotted box (text boxes).
int16_t TrackFrameResize(store::Rect* rect, int16_t* handle, int16_t snap);
// The same loop at handle 4 with a plain rectangle in the tracking mode's
// pen; the rectangle comes back normalised, each side at least one unit.
int16_t TrackRubberRect(store::Rect* rect, int16_t unused, int16_t snap);

// Tracks the geometry's rectangle (shapes 1-7, else 0) from the handle,
// invalidates the area it had and, when accepted, writes the change into
// the geometry. object 0 for a node still to be made (shapeData then gives
// its corners or angles). 1 accepted.
int16_t ResizeGeometry(store::ObjectId page, store::ObjectId object,
                       store::VisualAttributes* visuals, int16_t handle, int16_t aspectLocked,
                       int16_t snap, const store::NodeData* shapeData = nullptr);

}  // namespace engine
