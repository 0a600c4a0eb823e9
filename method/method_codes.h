// What a drawing object is for the method: the method code of nodes and
// regions, and the sides of a box at which arrows meet it, with the port
// nodes that stand on a child page for the arrows at its parent box.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace method {

using store::FixedCoord;
using store::ObjectId;

// Node codes.
constexpr int32_t kCodeActivityBox = 101;
constexpr int32_t kCodeEntityBox = 103;
constexpr int32_t kCodeLabelNode = 104;
constexpr int32_t kCodeCategorySymbol = 105;
constexpr int32_t kCodeEntityBoxSecond = 106;
constexpr int32_t kCodeCategorySymbolSecond = 107;
constexpr int32_t kCodeRelationshipMarker = 108;
constexpr int32_t kCodeDiscriminatorMarker = 109;
constexpr int32_t kCodeFirstFrameField = 256;
constexpr int32_t kCodeLastFrameField = 299;
constexpr int32_t kCodeCpnPlace = 300;
constexpr int32_t kCodeCpnGlobalDeclaration = 301;
constexpr int32_t kCodeCpnLocalDeclaration = 302;
// Region codes (region ids).
constexpr uint32_t kRegionTunnel = 11;
constexpr uint32_t kRegionTunnelSecond = 112;
constexpr uint32_t kRegionBoxNumber = 100;
constexpr uint32_t kRegionPort = 102;
constexpr uint32_t kRegionCardinality = 103;
constexpr uint32_t kRegionEntityName = 105;
constexpr uint32_t kRegionIcomCode = 109;
constexpr uint32_t kRegionDivider = 114;
constexpr uint32_t kRegionDetailReference = 115;
constexpr uint32_t kRegionCost = 117;

// A node's code; 0 for id 0 and for anything that is not a node.
int32_t GetMethodObjectCode(ObjectId object);
// 0 when set (the net-type bit stays); for an object that is not a node
// nothing changes and the answer is its kind.
int32_t SetMethodObjectCode(ObjectId node, int32_t code);
// 1 for an activity box.
int16_t IsActivityBox(ObjectId object);

// Box sides; on an activity box the ICOM roles.
enum BoxSide : int16_t { kSideTop = 1, kSideLeft = 2, kSideBottom = 3, kSideRight = 4 };

// The object's centre minus and plus half its height and width. 0 when it
// has no geometry (a connector, a dead id), the four left as they were.
int16_t GetObjectRect(ObjectId object, FixedCoord* top, FixedCoord* left, FixedCoord* bottom,
                      FixedCoord* right);
// The side of the box nearest the point; ties go to top, then left, then
// bottom.
int16_t NearestBoxSide(FixedCoord x, FixedCoord y, ObjectId box);
// The side of the port's box nearest the port's centre.
int16_t GetPortSide(ObjectId port);
// The side at which the arrow, followed through its port-node chain,
// enters an activity box; 4 when it reaches none (or the chain loops).
int16_t GetArrowEntrySide(ObjectId arrow);

// Makes the node the port node that stands for the arrow at the box: the
// free-label look without an outline, rep id the box, owning the arrow,
// its owned end 1 when the arrow leaves the box, else 0.
void SetupPortNode(ObjectId node, ObjectId box, ObjectId arrow);
// Moves the port node to the edge of its page that matches the side of the
// box where its arrow's port sits, scaled along that edge. A box of size 0
// on that axis leaves the node where it is. 1 when it moved.
int16_t PlacePortNodeOnBoundary(ObjectId portNode, ObjectId box);

}  // namespace method
