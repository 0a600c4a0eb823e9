// Ports on the sides of boxes and the connection of arrows to them.
//
// On method pages an arrow never ends on a box itself: each end is attached
// to a port, a 4 x 4-point invisible region (region id 102) whose centre
// lies 2 points inside one side of its box, so that its outer edge lies on
// the side. The side gives the arrow its role (top Control, left Input,
// bottom Mechanism, right Output). This file finds, makes, snaps and
// spreads ports, connects newly drawn arrows to them, re-routes the arrows
// at a box or port after a move, checks the arrow grammar, keeps the
// relationship code of IDEF1X lines, merges a dragged arrow end into a
// boundary port node, and carries the document settings with the diagram.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace idef0 {

using store::FixedCoord;
using store::ObjectId;

// The port's look: 4 x 4 points, shape box, the standard pen, nothing drawn.
constexpr FixedCoord kPortSize = 0x20000;
constexpr FixedCoord kPortInset = 0x10000;  // 2 points

// 1 with the port in *port: the object itself when it is a port; else a
// new port made a region of the object, at its centre (corner 1: 2 points
// in from its right side and 2 points down from its top). In IDEF0 only
// nodes get a new port; any other object gives 0.
int16_t GetOrCreatePort(ObjectId object, ObjectId* port, int16_t corner);
// Moves the port to the side of its box nearest the point, clamped along
// the side into the box, at the 2-point inset; then spreads that side
// (option 18) or queues the port's network for a rebuild. 0 when the
// object is no port.
int16_t SnapPortToSide(ObjectId port, FixedCoord x, FixedCoord y);
// SnapPortToSide for the port at the arrow's destination (end 1) or source
// (end 0).
void SnapArrowEndPort(ObjectId arrow, int16_t end, FixedCoord x, FixedCoord y);
// Snaps every port of the node at its own centre.
void ResnapNodePorts(ObjectId node);
// A new far buffer (freed with store::FreeFarBuffer) of the box's regions
// with the region id (0 any) on the side (0 any), without the excepted
// port unless includeExcepted; null and count 0 when none.
ObjectId* CollectBoxPorts(ObjectId box, uint32_t regionId, int16_t includeExcepted, ObjectId excepted,
                          int16_t side, int32_t* count);
// Spreads the ports on one side of the box evenly, keeping their order; the
// excepted port takes part only when included.
void SpreadPortsOnSide(ObjectId excepted, ObjectId box, int16_t include, int16_t side);
// SpreadPortsOnSide for the side the port lies on.
void RespacePortSide(ObjectId port, ObjectId box, int16_t includePort);
// Spreads sides 1, 3, 2 and 4 of an activity box, label node, entity box or
// category symbol.
void RespaceAllBoxSides(ObjectId box);
// When no connector uses the port any more: re-spaces its side without it
// (option 18), detaches the labels of a network rooted there and deletes it.
void DeletePortIfUnused(ObjectId port);

// Connects a newly made arrow: ports at both ends snapped at the page
// points (whole points; null: the arrow's own end points), the grammar
// checked, routed, joined to its network. 1, or 0 when the arrow was
// refused and deleted or no port could be had.
int16_t ConnectArrow(ObjectId arrow, const store::Point* start, const store::Point* end);

// Re-routing after moves while the routing option of the method is on.
void RerouteArrowsOfNode(ObjectId node);
void RerouteArrowsAtPort(ObjectId port);
// While the lock option of the method is on: straightens one label arrow
// and re-routes the others attached to the object (all, or only 2-point
// routes); tolerance in points.
void RerouteAttachedArrows(ObjectId object, int16_t all, int16_t tolerance);
// A 2-point arrow between an ICOM label node (or to a category symbol) and
// a box: the label moves across the arrow so that the arrow runs straight,
// when the two ports differ by less than the tolerance. 1 when done.
int16_t StraightenLabelArrow(ObjectId arrow, const store::RoutePoint* route, FixedCoord tolerance);

// 1 when the method's grammar allows the arrow's two ends; outside IDEF1X a
// refusal shows "Invalid IDEF arrow.".
int16_t IsValidArrow(ObjectId arrow);
// Writes the line's relationship code (item 63513, read with
// idef1x::GetArrowRelationshipCode).
void SetArrowRelationshipCode(ObjectId arrow, int32_t code);

// A dragged arrow end dropped on a boundary port node: the arrows at the
// dragged port move to the target's port. 1 when it took the re-attachment
// over, with the dragged port in *port.
int16_t MergeArrowsIntoPortNode(ObjectId formerEndNode, ObjectId target, ObjectId arrow, ObjectId* port,
                                int16_t end);

// In IDEF1X an end that lies on the top side of an entity box belongs to
// the entity's name region: *object becomes that region.
void RedirectEndToEntityLabel(FixedCoord x, FixedCoord y, ObjectId* object);

// Writes every document setting as an item of the diagram object; a
// failure shows "Unable to save the diagram's attributes.  Save the diagram
// to write them to a file.". The exchange's result.
int16_t SaveDocumentSettings();
// After Open: the settings items of the diagram object over the settings,
// when their version is readable; then the menus and bars follow the mode.
// 1 when read.
int16_t LoadDocumentSettings();

// Fits the box to its text from twice its width, keeping its centre, and
// straightens or re-routes its arrows.
void FitBoxToTextKeepingArrows(ObjectId box);

}  // namespace idef0
