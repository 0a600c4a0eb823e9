// Giving a node a new geometry with everything that belongs to it: its
// sub-objects scale and move along, its text is placed anew, the
// connectors at it follow; and the commands that size or reshape nodes
// with the mouse (Adjust Size, Modify Polygon, Same Shape).
#pragma once

#include <cstdint>

#include "engine/connector_editing.h"
#include "store/store_types.h"

namespace engine {

// The change a resize hands to each descendant and to text placement: a
// point maps per axis to (p - old centre) x scale + new centre (scales
// 16.16), then, with clamp set, is kept on the drawing area.
struct ScaleRecord {
  int16_t clamp = 1;
  PointTransform map{};
};

// new size / old size in 16.16, worked in 64 bits: 1.0 for an old size of
// 0 (nothing to scale from), kept between 0 and the largest factor.
int32_t ScaleFactor(store::FixedCoord newSize, store::FixedCoord oldSize);
constexpr int32_t kMaxScaleFactor = 0x7FFFFFFF;

// Keeps a centre on the drawing area (below 0: 1 unit; beyond the largest
// page: 1 unit inside it), unless the object is a group member.
void ClampToDrawingArea(store::ObjectId object, store::FixedCoord* x, store::FixedCoord* y);

// Every descendant of the object follows the change, in walk order: its
// centre mapped (not with flag 0x10000 or 0x80000), its size scaled (not
// with NOSIZING or 0x800000), its outline rebuilt and its text re-placed.
void ScaleSubObjects(store::ObjectId object, const ScaleRecord& record);
// The object's text area mapped through the change (sized only when
// sizable); a text left without an area is placed afresh by its shape.
void ScaleTextArea(store::ObjectId object, const ScaleRecord& record, bool sizable);

// The connectors of the page that touch the listed objects follow the
// change: invalidated, ends (or whole routes when both ends are listed)
// mapped, invalidated again. 0 when the classification overflows (message
// 121 shown).
int16_t FollowConnectors(store::ObjectId page, const store::ObjectId* objects, int32_t count,
                         const PointTransform& transform);

// Gives the node the centre and size (NOSIZING nodes keep their size),
// carrying its sub-objects, text and connectors; a text whose line count
// changed is fitted once and the page grows to hold the node. Invalidates
// before and after with the flag. 1; 0 when the connectors cannot be
// classified (message 121).
int16_t ResizeNode(store::ObjectId node, store::FixedCoord centreX, store::FixedCoord centreY,
                   store::FixedCoord width, store::FixedCoord height, int16_t invalidate);

// After a resize changed the number of text lines: a free label is fitted
// to its text; other nodes keep their new size.
void FitTextAdjust(int16_t flag, store::ObjectId object);

// Commands 157 Adjust Size, 161 Modify Polygon and 239 Same Shape; 1 when
// they ran.
int16_t AdjustSizeCommand(uint16_t command);
int16_t ModifyPolygonCommand(uint16_t command);
int16_t SameShapeCommand(uint16_t command);
// A press with the Modify Polygon tool: on a handle of the one selected
// object that handle is dragged in one undo step; else a polygon under the
// point becomes current; else the tool is put down. 1.
int16_t ModifyPolygonClick();

}  // namespace engine
