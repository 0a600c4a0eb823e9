// The arrow network: the arrows that branch from and join into one another
// kept as one graph of segments, each stretch of route drawn once between
// two arrow ends or junctions, so that each stretch can carry one label.
//
// The graph is stored as the item ArrowNetwork (63499) on its root, the end
// point (normally a port) at which the group starts; every member arrow
// carries NetworkRootLink (63498) naming the root. The byte layout is in
// arrow_network_item.h.
//
// Readers outside this file see a network through one working copy at a
// time: GetNetworkBlobSize names the root, LoadNetworkBlob copies its item
// into a locked data handle (or LoadNetworkMembers does both for an arrow),
// ReleaseNetworkBlob frees it. An item that does not hold together (a count
// past its end, an index outside its tables) reads as no network.
#pragma once

#include <cstdint>

#include "method/growable_array.h"
#include "store/store_types.h"

namespace idef0 {

using store::FixedCoord;
using store::ObjectId;
using store::RoutePoint;

constexpr store::AttributeTag kItemNetworkRootLink = 63498;  // 4 bytes: the root
constexpr store::AttributeTag kItemArrowNetwork = 63499;

// ---- The stored record ----

// 1 with the root when the arrow carries a whole root link.
int16_t GetNetworkRoot(ObjectId arrow, ObjectId* root);
// Nonzero with the item's size when the object holds a whole network; the
// object becomes the root that LoadNetworkBlob copies.
int16_t GetNetworkBlobSize(ObjectId object, uint32_t* size);
// The working copy of the root GetNetworkBlobSize named, locked; null when
// that root no longer holds a whole item of that size. A working copy
// already held is released first.
const uint8_t* LoadNetworkBlob(uint32_t size);
// Unlocks and frees the working copy and forgets its root.
void ReleaseNetworkBlob();
// Loads the network of a member arrow as the working copy: its member
// table (valid until ReleaseNetworkBlob) and count; null with count 0 when
// the arrow is in no network.
const ObjectId* LoadNetworkMembers(ObjectId arrow, int16_t* count);

// Addresses inside the working copy (null, 0 or -1 for any other blob and
// for an index outside the tables). Fields inside are little-endian and
// may be unaligned: read them with memcpy.
const uint8_t* NetworkEndTable(const uint8_t* blob);
const uint8_t* NetworkMemberTable(const uint8_t* blob);
const uint8_t* GetNetworkSegment(const uint8_t* blob, int16_t index);
// The point array of a segment of the working copy, and its source-end
// neighbour list (the sink-end list is at offset 16).
const uint8_t* SegmentPoints(const uint8_t* segment);
const uint8_t* SegmentSourceNeighbours(const uint8_t* segment);
// The end objects of the first and the last end row naming the segment.
ObjectId GetSegmentSourceEnd(int16_t segment, const uint8_t* blob);
ObjectId GetSegmentSinkEnd(int16_t segment, const uint8_t* blob);
// The segment of the first end row for the end point; -1 when none.
int16_t GetEndPointSegment(ObjectId end_point, const uint8_t* blob);

// ---- Building and changing ----

// Joins the arrow into the network of the connected arrow (a branch or join
// of it) or, without one, into the network rooted at the end point, which is
// created empty when it has none. 1 when the arrow became a member.
int16_t AddArrowToNetwork(ObjectId end_point, ObjectId arrow, ObjectId connected);
// Takes an arrow out of its network and regroups the members left. With
// link the arrow's own root link names the network (for an arrow already
// deleted, the root the delete rules kept in the method settings).
void RemoveArrowFromNetwork(ObjectId arrow, int16_t with_link);
// Rebuilds a network from its members, keeping its labels where it can.
void RebuildArrowNetwork(ObjectId root);
// Regroups every arrow connected with the arrow (or a port's first arrow)
// into one network.
void RebuildNetworkAround(ObjectId object);
// Where a new arrow's network is rooted: its port at the source node when
// that node is an ICOM label node, else its port at the destination node.
ObjectId ChooseNetworkRoot(ObjectId arrow);
// The end point when it holds a network; else the root of the first arrow
// that has one; else the first end point holding a network reachable from
// the arrows through their ends; else the end point itself.
ObjectId FindArrowNetworkRoot(ObjectId end_point, int16_t count, const ObjectId* arrows);

// ---- Labels on segments ----

// The saved place of one label (16 bytes, the order of the stored rows).
struct NetworkLabelRecord {
  ObjectId attachPoint;
  int32_t reserved;
  int16_t segment;
  int16_t point;
  int32_t offset;
};
static_assert(sizeof(NetworkLabelRecord) == 16);

// The labels of the working copy's segments, one record per labelled
// segment, in a GrowableArray the caller frees; 0 and count 0 when none.
method::GrowableArray ListNetworkLabels(int16_t* count);
// Places the attach point on the first free segment of the arrows' network
// that its centre lies on, moving it there and naming the root in its
// links. The segment index + 1; 0 when no segment is free or the attach
// point has no links.
int16_t ReattachLabelToNetwork(ObjectId attach_point, const ObjectId* arrows, int16_t count);
// Clears the label of the root's segment that holds the attach point; 1
// when found.
int16_t DetachSegmentLabel(ObjectId attach_point, ObjectId root);
// Detaches the attach point's label from its arrow, the working copy kept.
void DetachNetworkLabel(ObjectId attach_point);
// Detaches the label of every segment of the root's network.
void DetachRootLabels(ObjectId root);
// 1 with the label on the arrow's network nearest the end point, searching
// away from it; 0 when none.
int16_t FindSegmentLabel(ObjectId arrow, ObjectId end_point, ObjectId* label);

// ---- Paths ----

// The segments the arrow runs along, from its end point that has an end row
// to the other, as int16 indexes in a GrowableArray the caller frees; 0 and
// count 0 when there is no such path.
method::GrowableArray FindArrowSegmentPath(ObjectId arrow, int16_t* count);
// The place on the arrow's network of the point (snapped to whole points,
// then moved onto the piece it lies beside): 1 with the segment, the index
// of the piece's first point, the offset along it and the attach point the
// segment already holds (0 when it is free); 0 when the point lies on no
// segment of the arrow.
int16_t FindLabelPlace(ObjectId arrow, FixedCoord* x, FixedCoord* y, NetworkLabelRecord* record);
// 2 when the piece from a to b is more vertical than horizontal, else 1.
int16_t SegmentOrientation(const RoutePoint& a, const RoutePoint& b);

}  // namespace idef0
