// The drawing tools: choosing one from the Draw menu, what a click with it
// makes, and ending the mode the user is in.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace engine {

// Tool ids of the Draw menu that make objects.
constexpr int16_t kToolArrow = 128;
constexpr int16_t kToolLine = 129;
constexpr int16_t kToolSegmentedLine = 130;
constexpr int16_t kToolBox = 131;
constexpr int16_t kToolRoundedBox = 132;
constexpr int16_t kToolEllipse = 133;
constexpr int16_t kToolPolygon = 134;
constexpr int16_t kToolRegularPolygon = 135;
constexpr int16_t kToolWedge = 136;
constexpr int16_t kToolPicture = 137;
constexpr int16_t kToolLabel = 138;
constexpr int16_t kToolCurvedTopArrow = 248;
constexpr int16_t kToolCurvedSideArrow = 249;
constexpr int16_t kToolDiamond = 250;
constexpr int16_t kToolPlaceCopyBuffer = 113;
constexpr int16_t kToolZoomToArea = 206;
constexpr int16_t kToolModifyPolygon = 161;

// Ends the current tool or text mode (Escape, the right button, the Escape
// command): the marks erased, a label's typing step closed, text mode off,
// the pointer tool with its cursor, and a selection of several objects
// narrowed to the current one (the several kept as the previous
// selection); then the cursor follows what lies under it and the
// OnToolReset hook is told.
void CancelCurrentMode();

// The Draw menu's tool commands: with Shift the object is made at once,
// otherwise the tool is chosen for the next click in a page. 1.
int16_t ToolCommand(uint16_t tool);
// What a press in the page does with the tool or mode in force;
// interactive 0 makes the tool's object at once (a Shift-click).
int16_t dispatch_tool_create(int16_t tool, int16_t interactive);
// Makes the tool's object on the current page in one undo step; it becomes
// the whole selection. 1.
int16_t CreateObjectForTool(int16_t tool, int16_t interactive);
// Before every command but the caret and scroll keys: a chosen tool is put
// down unless a text is being edited.
void PrepareForCommand();

// The end of an editing tool's press that met none of its handles: the
// object under the point (of the kind mask, and taken by accept when given)
// is made the most recent of its list and current; with none the tool goes
// back to the pointer. 1.
int16_t PickOrPutToolDown(store::Point at, uint16_t kindMask, bool (*accept)(store::ObjectId));

}  // namespace engine
