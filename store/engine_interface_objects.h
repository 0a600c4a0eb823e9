// The engine call interface: objects and their attributes: kinds, identity
// and links, geometry, visual and connector attributes, the few object
// members the modelling code adds (ClearNodePicture), and the store's own
// setters the method layer reaches through this header (attribute items,
// hook slots).
//
// Every member takes ObjectIds and answers 1 or 0 unless its comment says
// otherwise. An id that names no live object (0, outside the table, or an
// object already deleted) fails every kind check. Members record undo
// snapshots through the store but open no undo step: callers bracket their
// changes. Where a member accepts id 0 it acts on the defaults new objects
// take. Positions and sizes are FixedCoord, thicknesses and text sizes
// whole points (0 = the hairline), angles whole degrees.
//
// Names the method layer's own code uses for a member stand in brackets
// after its comment ("callers: ...").
#pragma once

#include <cstdint>

#include "store/attribute_items.h"
#include "store/attribute_visitor.h"
#include "store/engine_interface_types.h"
#include "store/hook_table.h"
#include "store/store_types.h"

namespace api {

// ---- Kinds, identity and links (reading) ----

// The object's kind (1 diagram, 2 page, 4 node, 8 connector, 16 region, 256
// a page's region head); 0 for an id that names no live object.
int32_t QueryObjectKind(ObjectId id);
// 1 when the id is not 0.
Result IsObjectIdSet(ObjectId id);
// The shape code; 0 for an id that names no live object.
int32_t GetObjectShape(ObjectId id);
// The diagram object that owns all pages (the root's second child); its
// kind and shape are put right (1 and 1) when they are not.
ObjectId GetDiagramObject();
// The parent of the object's parent: the page of a node or connector, the
// node of a region. 0 for id 0.
ObjectId GetContainer(ObjectId id);
// The object itself unless it is a region; for a region the nearest
// enclosing object that is not one.
ObjectId GetOwningNode(ObjectId id);
// Region only: its 32-bit method code.
Result GetRegionId(ObjectId region, uint32_t* code);
// A node's or region's method code shifted left by one with the net type in
// bit 0 (0 place for ellipses and wedges, 1 transition otherwise); any other
// object gives 1, the bit alone.
uint32_t GetNetNodeId(ObjectId id);
// The same entry under its second name.
uint32_t GetObjectNetCode(ObjectId id);
// any := whether one of the bits of the two 16-bit masks is set in the
// object's flags. Fails for id 0 and for no live object.
Result QueryObjectFlags(ObjectId id, uint16_t lowMask, uint16_t highMask, int16_t* any);
// For a node, connector or region that is the text of another object (flag
// TEXTPARENT), that object; else 0.
ObjectId GetLabelledObject(ObjectId id);
// The object whose text the object is (its text parent link), unchecked.
ObjectId GetTextParent(ObjectId id);
// The outline polygon record of a polygon or polyline object, unchecked.
store::BlockHandle GetObjectPolygon(ObjectId id);
// Node: the page that refines it (coarse) or it is attached to. Connector:
// its refinement link. 0 otherwise.
ObjectId GetObjectRefineId(ObjectId id);
// Node: link := the rep id of a port node, else 0. Connector: its rep link.
Result GetObjectRepId(ObjectId id, ObjectId* link);
// Node: owner := the arrow a port node stands for, 1 for an attached node,
// else 0. Any other live object fails with owner cleared to 0 first.
Result GetNodeOwnership(ObjectId id, ObjectId* owner);
// The owner GetNodeOwnership gives, 0 when it fails.
ObjectId GetNodeOwnedId(ObjectId id);
// A port node's owned end: 1 when it stands for the source end of its arrow
// (the arrow leaves the coarse node), 0 the destination end. 0 for any
// other object.
int16_t GetPortNodeOwnedEnd(ObjectId id);
// The node a page refines; 0 when the link names no node or the id is no
// page.
ObjectId GetPageParentNode(ObjectId page);
// Whether the object keeps its place when the ports of a side are spread:
// always 0, every object may move.
Result IsObjectFixedInPlace(ObjectId id);

// ---- Kinds, identity and links (writing; nothing is redrawn) ----

// Writes value shifted right by one as the object's method code, the
// inverse of GetNetNodeId. Any live object. (callers: SetObjectNumberField)
void SetObjectCodeField(ObjectId id, uint32_t value);
// Region only: its method code.
Result SetRegionId(ObjectId region, uint32_t code);
// Node: the refinement link, and the node state coarse when the link is not
// 0, else plain. Connector: its refinement link.
Result SetObjectRefineId(ObjectId id, ObjectId page);
// Node: its rep id. Connector: its rep link.
Result SetObjectRepId(ObjectId id, ObjectId link);
// Node only. Owner 1: the node becomes attached; another non-zero owner: a
// port node standing for that arrow; 0: plain, unless it is coarse.
Result SetNodeOwnedId(ObjectId node, ObjectId owner);
// Port node only: 1 source end, 0 destination end.
Result SetPortNodeOwnedEnd(ObjectId node, int16_t end);
// Writes the text parent link of any live object.
void SetTextParent(ObjectId id, ObjectId parent);
// Page only: the node it refines.
Result SetPageParentNode(ObjectId page, ObjectId node);

// ---- Geometry (FixedCoord) ----

// Page, node or region: width and height.
Result GetObjectSize(ObjectId id, FixedCoord* width, FixedCoord* height);
// Page, node or region: the centre (half the size for a page).
Result GetObjectCenter(ObjectId id, FixedCoord* x, FixedCoord* y);
// Page, node or region: centre minus and plus half the size.
Result GetObjectBounds(ObjectId id, FixedCoord* left, FixedCoord* right, FixedCoord* top,
                       FixedCoord* bottom);
// Node or region: moves its centre to x, y with its connectors following.
Result MoveObjectTo(ObjectId id, FixedCoord x, FixedCoord y);
// Page: its size, kept within 1 to 32,767 page units, and a new layout.
// Node or region: resized about its centre, connectors following.
Result SetObjectSize(ObjectId id, FixedCoord width, FixedCoord height);
// Node or region whose shape and the new one are each box (1), ellipse (2),
// rounded box (4) or wedge (5). A new rounded box takes the default corner
// width for both corners, a new wedge the default start and sweep.
// Redrawn.
Result SetObjectShape(ObjectId id, int16_t shape);
// Rounded box only: the two corner sizes.
Result GetRoundedBoxCorner(ObjectId id, FixedCoord* width, FixedCoord* height);
Result SetRoundedBoxCorner(ObjectId id, FixedCoord width, FixedCoord height);
// Id 0: the default start and end angles of new wedges. Wedge: start and
// end = start + sweep within 0 to 359. Setting stores the sweep end minus
// start (plus 360 when negative); no redraw.
Result GetWedgeAngles(ObjectId id, int16_t* start, int16_t* end);
Result SetWedgeAngles(ObjectId id, int16_t start, int16_t end);
// Polygon (polyline): count := the points of its point list.
Result GetPolygonPointCount(ObjectId id, int16_t* count);
Result GetPolylinePointCount(ObjectId id, int16_t* count);
// Polygon (polyline): copies its points into the buffer of capacity points
// and answers their number; 0, copying nothing, for another object or when
// the list does not fit.
int16_t GetPolygonPoints(ObjectId id, store::RoutePoint* buffer, int16_t capacity);
int16_t GetPolylinePoints(ObjectId id, store::RoutePoint* buffer, int16_t capacity);
// Polygon (polyline): the point list becomes the count points (at least
// one), the size and centre their bounds, and the object is laid out and
// redrawn.
Result SetPolygonPoints(ObjectId id, int16_t count, const store::RoutePoint* points);
Result SetPolylinePoints(ObjectId id, int16_t count, const store::RoutePoint* points);

// ---- Visual attributes ----
// Colour indexes (0 to 255) pick entries of the document's colour table:
// line, fill and text colour. "Refreshes the ribbon" means the bars show the
// new attributes at the next state check, when the object is current or
// for id 0.

// A live object with a non-zero colour word: one index set (redrawn) or
// read.
Result SetObjectLineColor(ObjectId id, uint8_t index);
Result SetObjectFillColor(ObjectId id, uint8_t index);
Result SetObjectTextColor(ObjectId id, uint8_t index);
Result GetObjectLineColor(ObjectId id, uint8_t* index);
Result GetObjectFillColor(ObjectId id, uint8_t* index);
Result GetObjectTextColor(ObjectId id, uint8_t* index);
// Id 0: the default colour word of new objects; else any live object's.
// All three indexes at once, no redraw.
Result SetObjectColors(ObjectId id, uint8_t line, uint8_t fill, uint8_t text);
Result GetObjectColors(ObjectId id, uint8_t* line, uint8_t* fill, uint8_t* text);
// Id 0: the default visual attributes; else any live object's. Thickness
// in whole points (0 the hairline), any := line type or fill not 0.
Result GetObjectLineStyle(ObjectId id, int32_t* lineType, int16_t* thickness, int32_t* fill,
                          int16_t* any);
// Id 0 or any live object: the thickness (whole points, 0 the hairline) is
// always written; with apply the line type and fill too (fill 1 clears the
// fill colour, fill 20 sets its low four bits), without apply both become
// 0. Refreshes the ribbon; no redraw.
Result SetObjectLineStyle(ObjectId id, int32_t lineType, int16_t thickness, int32_t fill,
                          int16_t apply);
// Any live object: the raw FixedCoord thickness (0x4000 the standard
// half-point line), the line type, the fill pattern. Redrawn; refreshes the
// ribbon.
Result SetObjectLineThickness(ObjectId id, FixedCoord thickness);
Result SetObjectLineType(ObjectId id, int32_t lineType);
Result SetObjectFillPattern(ObjectId id, int32_t fill);
// Node or region: the look of a free label (standard thickness, no
// outline, no sizing, no wrapping: lines break only at carriage returns).
Result SetStandardNodeLook(ObjectId id);
// Whether the object has that look.
Result HasStandardLook(ObjectId id);
// Sets (on) or clears the flag bits of any live object. A mask of exactly
// OMIT (4) or NOBOUND (8) redraws it; exactly 0x4000 on a page drops (on)
// or rebuilds (off) its copies of its master page's text variables.
Result SetObjectFlagAndRedraw(ObjectId id, uint32_t mask, int16_t on);
// Page only: the TEMPLATE flag (its objects are not scrolled to).
void SetPageTemplateFlag(ObjectId page, int16_t on);
// Gives each listed object but the source (a node or region that is not a
// free label) the source's shape, the source's size too with takeSize,
// stopping before the first object hook FilterCopyToPage refuses. Objects
// that cannot take it are reported. The number changed.
int16_t ApplyNodeShape(const ObjectId* list, int16_t count, ObjectId source, int16_t takeSize);

// ---- Connector attributes ----
// Id 0 acts on the connector defaults of new connectors. Head codes: 0 no
// head, 1 at the destination, 2 at the source, 3 both.

// A live object's head code (the connector's); id 0 the default.
int16_t GetConnectorHeads(ObjectId id);
// Connector: its head code (the head styles stay), redrawn. Id 0: the
// default (low byte).
Result SetConnectorHeads(ObjectId id, int16_t code);
// The head style at the destination (atDestination) or source end.
int16_t GetConnectorHeadAtEnd(ObjectId id, int16_t atDestination);
// Connector or id 0: the head style at one end, the head code recomputed
// from both; redrawn; refreshes the ribbon.
void SetConnectorHeadAtEnd(ObjectId id, int16_t atDestination, int16_t style);
// The 8-byte packed connector record: head at destination, head at source,
// flag bits, head code, curvature (32-bit).
constexpr int kPackedConnectorSize = 8;
// With a record its head byte; without, the connector's head style.
int16_t GetConnectorHeadStyle(ObjectId id, const uint8_t* record, int16_t atDestination);
// With a record: its head byte and head code; without: as
// SetConnectorHeadAtEnd on a connector.
void SetConnectorHeadStyle(ObjectId id, uint8_t* record, int16_t atDestination, int16_t style);
// A live object's curvature as stored (bit 31 rounded corners, bits 0-30 the
// FixedCoord radius). Id 0: the default in whole points, sign-extended.
int32_t GetConnectorCurvature(ObjectId id);
// Connector: the FixedCoord curvature, redrawn. Id 0: whole points of it.
void SetConnectorCurvature(ObjectId id, int32_t curvature);
// Connector: whether its ends stop at the outlines of the objects they join.
// Id 0: the default. Others 0.
Result IsConnectorClipped(ObjectId id);
// Connector: both ends clipped or not, re-routed, redrawn. Id 0: default.
Result SetConnectorClipped(ObjectId id, int16_t on);
// Connector: whether its route is locked straight. Id 0: the default.
Result IsConnectorLocked(ObjectId id);
Result SetConnectorLocked(ObjectId id, int16_t on);
// Connector or id 0: bridges where it crosses others: 0 none, 1 spaces, 2
// arcs.
Result GetConnectorBridgeStyle(ObjectId id, int16_t* style);
Result SetConnectorBridgeStyle(ObjectId id, int16_t style);
// Connector or id 0: head width and length in points, shape (20 routed, 21
// and 22 curved), label box width and height.
Result GetConnectorStyle(ObjectId id, int32_t* headWidth, int32_t* headLength, int32_t* shape,
                         int16_t* labelWidth, int16_t* labelHeight);
// The same five set (the low words of the 32-bit ones count); a shape other
// than 20 to 22 is refused. Refreshes the ribbon.
Result SetConnectorStyle(ObjectId id, int32_t headWidth, int32_t headLength, int32_t shape,
                         int16_t labelWidth, int16_t labelHeight);
// Connector: the objects at its ends: with attached those its ends are
// attached to, else the nodes that own them.
Result GetConnectorEndObjects(ObjectId id, int16_t attached, ObjectId* source,
                              ObjectId* destination);
// Connector; both nodes must be nodes and both ends nodes or regions: the
// ends are attached to the two end objects. Redrawn.
Result SetConnectorEndObjects(ObjectId id, ObjectId sourceNode, ObjectId sourceEnd,
                              ObjectId destinationNode, ObjectId destinationEnd);
// The node (or region) owns one end of the connector: other := the node at
// the other end; head as seen from the node: 0 none, 3 both, 1 a head at the
// other end only (it points away), 2 at the node's end only.
Result GetConnectorOtherEnd(ObjectId node, ObjectId connector, ObjectId* other, int16_t* head);
// Routed connector (shape 20): its route into the buffer of capacity points
// (fails when it does not fit); an unclipped connector's first and last
// points are the centres of its end objects.
Result GetConnectorPoints(ObjectId id, int16_t* count, store::RoutePoint* buffer, int16_t capacity);
// Routed connector: the route becomes the count points (2 to 61), kept
// straight when locked, its ends on its end objects, redrawn; a count of 0
// or 1 only drops the route.
Result SetConnectorPoints(ObjectId id, int16_t count, const store::RoutePoint* points);
// Connector: moves the first of the caller's points onto the outline of the
// object its source end is attached to and the last onto its destination
// object's. The result of the second move.
Result ClipConnectorEndPoints(ObjectId id, int32_t ignored, int16_t count, store::RoutePoint* points);
// A connector hidden as the interactive drawing's stand-in: INVISIBLE, MASK
// and OMIT all set. (callers: IsHiddenFlagSet)
Result IsHiddenConnector(ObjectId id);

// ---- Pictures ----

// Node or region (not a polygon or polyline): becomes a picture node with a
// new empty picture; redrawn.
Result ClearNodePicture(ObjectId node);

// ---- The store's setters, as the method layer reaches them ----

// Attribute items in place, and the visitor of items read in the other
// byte order.
using store::FindAttributeItem;
using store::SetAttributeItemVisitor;

// One setter per hook slot (SetOnTimerHook, SetBeforeCommandHook, ...), the
// numbered access, and the main loop's message filter. The undo-extra slot
// is the exception: the interface's own SetCopyUndoExtraHook also answers
// the hook it replaces, so the store's plain setter is not brought in. A
// slot is left out by defining QUORVEL_API_OWN_SETTER_<Name> as "~, 0"; the
// probe then picks the empty form.
#define QUORVEL_API_OWN_SETTER_CopyUndoExtra ~, 0
#define QUORVEL_API_SECOND(a, b, ...) b
#define QUORVEL_API_PROBE(...) QUORVEL_API_SECOND(__VA_ARGS__, 1, ~)
#define QUORVEL_API_JOIN(a, b) QUORVEL_API_JOIN_(a, b)
#define QUORVEL_API_JOIN_(a, b) a##b
#define QUORVEL_API_HOOK_SETTER_0(Name)
#define QUORVEL_API_HOOK_SETTER_1(Name) \
  QUORVEL_API_JOIN(QUORVEL_API_HOOK_USING_, QUORVEL_API_PROBE(QUORVEL_API_OWN_SETTER_##Name))(Name)
#define QUORVEL_API_HOOK_USING_0(Name)
#define QUORVEL_API_HOOK_USING_1(Name) using store::Set##Name##Hook;
#define QUORVEL_API_HOOK_SETTER(number, Name, setter, params, args, empty) \
  QUORVEL_API_HOOK_SETTER_##setter(Name)
QUORVEL_HOOK_SLOTS(QUORVEL_API_HOOK_SETTER)
#undef QUORVEL_API_HOOK_SETTER
#undef QUORVEL_API_HOOK_USING_1
#undef QUORVEL_API_HOOK_USING_0
#undef QUORVEL_API_HOOK_SETTER_1
#undef QUORVEL_API_HOOK_SETTER_0
#undef QUORVEL_API_JOIN_
#undef QUORVEL_API_JOIN
#undef QUORVEL_API_PROBE
#undef QUORVEL_API_SECOND
#undef QUORVEL_API_OWN_SETTER_CopyUndoExtra
using store::get_hook;
using store::set_hook;
using store::SetFilterLoopMessageHook;

}  // namespace api
