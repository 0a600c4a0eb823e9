// Arrow labels and their squiggles: the items that tie a label, its
// attach-point node on the arrow and the squiggle line between them, the
// Attach Label command, how the attach point is found, the squiggle's shape,
// detaching, and the clean-up after a paste.
//
//   label        LabelAnchor    (63500, 4 bytes): the attach-point node
//   attach point AnchorLinks    (63501, 12 bytes): network root, label, line
//   squiggle     SquiggleAnchor (63502, 4 bytes): the attach-point node
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace idef0 {

using store::FixedCoord;
using store::ObjectId;

constexpr store::AttributeTag kItemLabelAnchor = 63500;
constexpr store::AttributeTag kItemAnchorLinks = 63501;
constexpr store::AttributeTag kItemSquiggleAnchor = 63502;

struct AnchorLinks {
  ObjectId root;
  ObjectId label;
  ObjectId line;
};

// 1 with the item's value when the object carries a whole item; a shorter
// item counts as none.
int16_t GetLabelAnchor(ObjectId label, ObjectId* anchor);
int16_t GetAnchorLinks(ObjectId anchor, AnchorLinks* links);
int16_t GetSquiggleAnchor(ObjectId line, ObjectId* anchor);
// 1 when the line carries a SquiggleAnchor item.
int16_t IsSquiggleLine(ObjectId line);

// Command 10016 Attach Label (10212, 10311, 10409) on the current object: an
// attached label is detached; a node is tied to the arrow the user picks.
int16_t AttachLabelCommand(ObjectId object);

// Ties the label to the arrow at the point (moved onto the arrow): the
// attach-point node, the squiggle, the three items and the place on the
// arrow's network; with resync the ICOMs of the network's members follow.
// 1, or 0 with nothing changed when the point lies on no free segment of
// the arrow or the squiggle cannot be made.
int16_t AttachLabelToArrow(ObjectId arrow, ObjectId label, FixedCoord* x, FixedCoord* y,
                           int16_t resync);
// Unties the label from its attach point (anchor 0: nothing): the attach
// point and its squiggle go, the label stays as a free label.
void DetachLabel(ObjectId label, ObjectId anchor);
// 1 when the line is a squiggle (its label is then detached), else 0.
int16_t DetachSquiggleLabel(ObjectId line);
// 1 when the attach-point node's label was detached.
int16_t DetachAnchorLabel(ObjectId anchor);
// Lays the squiggle line between the label and its attach point: straight
// and shown only with option 7 when they are close, hidden when the attach
// point lies inside the label, else curved with option 8.
void ShapeSquiggle(ObjectId line, ObjectId label, ObjectId anchor);
// After a paste onto the page: labels and attach points whose network root
// lies on another page are detached.
void CleanUpPastedLabels(ObjectId page);

// The object's first region (in region-list order) whose region id is the
// code; 0 when none.
ObjectId FindRegionById(ObjectId object, uint32_t code);
// 1 when the value lies between the bounds, given in either order, bounds
// included.
int16_t IsBetween(int32_t value, int32_t bound1, int32_t bound2);

// The point-on-piece test of clicks and of labels on a network: a
// horizontal piece takes a point within 5 points of its y whose x lies
// between its ends, a vertical one likewise with the axes swapped; the
// point is moved onto the piece. Oblique pieces take nothing. 1 when taken.
int16_t PointOnArrowPiece(const store::RoutePoint& from, const store::RoutePoint& to, FixedCoord* x,
                     FixedCoord* y);
// Snaps a coordinate to the nearest whole point, halves going up.
FixedCoord SnapToWholePoint(FixedCoord value);

// The attach point for a click: the first piece of the arrow's route
// (snapped to whole points) that takes the point. 1 with the point moved.
int16_t FindClickAttachPoint(ObjectId arrow, FixedCoord* x, FixedCoord* y);
// The attach point nearest the label's centre: the foot on the nearest
// horizontal or vertical piece whose extent covers the centre's projection
// (the earlier piece wins ties), less than 1000 points away. 1 with it.
int16_t FindNearestAttachPoint(ObjectId arrow, ObjectId label, FixedCoord* x, FixedCoord* y);

}  // namespace idef0
