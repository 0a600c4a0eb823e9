// The Align commands: the selected objects move against a reference object
// (the current object) or two references picked with the mouse, each move
// made with its connectors following and the move's displacement kept as
// the last displacement.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace engine {

// The commands.
constexpr uint16_t kAlignHorizontal = 142;
constexpr uint16_t kAlignLeftToLeft = 143;
constexpr uint16_t kAlignLeftToRight = 144;
constexpr uint16_t kAlignRightToLeft = 145;
constexpr uint16_t kAlignRightToRight = 146;
constexpr uint16_t kAlignTopToTop = 147;
constexpr uint16_t kAlignTopToBottom = 148;
constexpr uint16_t kAlignBottomToTop = 149;
constexpr uint16_t kAlignBottomToBottom = 150;
constexpr uint16_t kAlignCenter = 151;
constexpr uint16_t kAlignBetween = 152;
constexpr uint16_t kAlignProjection = 153;
constexpr uint16_t kAlignRadial = 154;
constexpr uint16_t kAlignVertical = 240;

// Aligns the selection for command 142-154 or 240 in one undo step.
// Between and Projection need one selected object and two references
// picked on the current page; the others more than one selected object and
// the current object as reference. The current object is never a
// connector, and connectors are not moved. 0 when it does nothing.
int16_t AlignCommand(uint16_t command);

// Moves the object's centre: 151 onto the reference's centre, 152 halfway
// between the two references, 153 to 2 x second - reference (the next step
// of the line through them), 154 around the reference at the angle in
// degrees that the second argument then carries (as a signed value), at the
// object's present distance.
void AlignCentre(store::ObjectId object, store::ObjectId reference, store::ObjectId second,
                 uint16_t command);
// Moves the object onto the reference's horizontal (142) or vertical (240)
// centre line.
void AlignCentreLine(store::ObjectId object, store::ObjectId reference, uint16_t command);
// Moves the object sideways so that its left or right side meets a side of
// the reference (143-146).
void AlignHorizontalSides(store::ObjectId object, store::ObjectId reference, uint16_t command);
// Moves the object up or down so that its top or bottom side meets a side
// of the reference (147-150).
void AlignVerticalSides(store::ObjectId object, store::ObjectId reference, uint16_t command);

}  // namespace engine
