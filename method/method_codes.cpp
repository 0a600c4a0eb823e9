/*
 * Reads and writes the method code packed into a node's net id, and works out which side of a box
 * an arrow meets. Rectangles are rebuilt from centre and size, and a point is matched to its
 * nearest edge. That side then gives either the place where an arrow enters an activity box or the
 * page edge a port node moves to. SetupPortNode stores the box and the arrow on the node; placing
 * the node and following an arrow through it both read that arrow back.
 */
#include "method/method_codes.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

#include "method/method_utilities.h"
#include "store/engine_interface.h"

namespace method {

int32_t GetMethodObjectCode(ObjectId object) {
  if (object == 0 || api::QueryObjectKind(object) != store::ObjectKind::Node) return 0;
  // The code sits above the net-type bit, so an activity box, code 101, has net node id 202 or
  // 203, and both shift down to 101.
  return static_cast<int32_t>(api::GetNetNodeId(object) >> 1);
}

int32_t SetMethodObjectCode(ObjectId node, int32_t code) {
  const int32_t kind = api::QueryObjectKind(node);
  if (kind != store::ObjectKind::Node) return kind;
  // The low bit is the engine's net-type bit; it is recomputed from the
  // shape on reading, so writing it back unchanged keeps it.
  const uint32_t netBit = api::GetNetNodeId(node) & 1u;
  api::SetObjectCodeField(node, (static_cast<uint32_t>(code) << 1) | netBit);
  return 0;
}

int16_t IsActivityBox(ObjectId object) {
  return GetMethodObjectCode(object) == kCodeActivityBox ? 1 : 0;
}

int16_t GetObjectRect(ObjectId object, FixedCoord* top, FixedCoord* left, FixedCoord* bottom,
                      FixedCoord* right) {
  FixedCoord x = 0, y = 0, width = 0, height = 0;
  // Halving by shift drops an odd unit: width 5 centred on x 10 gives left 8 and right 12.
  if (!api::GetObjectCenter(object, &x, &y) || !api::GetObjectSize(object, &width, &height)) return 0;
  *top = y - (height >> 1);
  *bottom = y + (height >> 1);
  *left = x - (width >> 1);
  *right = x + (width >> 1);
  return 1;
}

int16_t NearestBoxSide(FixedCoord x, FixedCoord y, ObjectId box) {
  FixedCoord top = 0, left = 0, bottom = 0, right = 0;
  GetObjectRect(box, &top, &left, &bottom, &right);
  // Widened before subtracting, so far-apart coordinates of opposite sign cannot overflow. With
  // top 0, left 0, bottom 40 and right 100, the point x 10, y 38 is 38, 10, 2 and 90 away, which
  // gives the bottom.
  const int64_t dTop = std::llabs(int64_t{y} - top);
  const int64_t dLeft = std::llabs(int64_t{x} - left);
  const int64_t dBottom = std::llabs(int64_t{y} - bottom);
  const int64_t dRight = std::llabs(int64_t{x} - right);
  if (dTop <= dLeft && dTop <= dBottom && dTop <= dRight) return kSideTop;
  if (dLeft <= dBottom && dLeft <= dRight) return kSideLeft;
  if (dBottom <= dRight) return kSideBottom;
  return kSideRight;
}

int16_t GetPortSide(ObjectId port) {
  FixedCoord x = 0, y = 0;
  api::GetObjectCenter(port, &x, &y);
  return NearestBoxSide(x, y, api::GetContainer(port));
}

int16_t GetArrowEntrySide(ObjectId arrow) {
  // Port-node chains come from files; a chain that leads back to an arrow
  // already followed would never end.
  std::unordered_set<ObjectId> followed;
  while (arrow != 0 && followed.insert(arrow).second) {
    const ObjectId target = GetArrowTarget(arrow);
    if (IsActivityBox(target)) return GetPortSide(GetEndPortAt(arrow, target));
    // A node with a rep id is read as a port node, whose owned id is the next arrow to follow.
    // Reaching a target of another sort ends the walk.
    if (ReadRepId(target) == 0 || api::QueryObjectKind(target) != store::ObjectKind::Node) break;
    arrow = api::GetNodeOwnedId(target);
  }
  return kSideRight;
}

void SetupPortNode(ObjectId node, ObjectId box, ObjectId arrow) {
  api::SetStandardNodeLook(node);
  api::SetObjectLineType(node, 0);
  api::SetObjectRepId(node, box);
  api::SetNodeOwnedId(node, arrow);
  ObjectId source = 0, destination = 0;
  api::GetConnectorEndObjects(arrow, 0, &source, &destination);
  // One reading throughout: 1 when the arrow leaves the coarse box.
  api::SetPortNodeOwnedEnd(node, source == box ? 1 : 0);
}

namespace {

// Pins a scaled position at the 32-bit limits, where a plain cast would wrap it round to the
// opposite sign.
FixedCoord ClampToFixed(int64_t value) {
  return static_cast<FixedCoord>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

int16_t PlacePortNodeOnBoundary(ObjectId portNode, ObjectId box) {
  const ObjectId arrow = api::GetNodeOwnedId(portNode);
  ObjectId sourceNode = 0, destinationNode = 0, sourceEnd = 0, destinationEnd = 0;
  // Asked with 0, the call gives the objects the arrow joins, to compare with the box; asked with
  // 1, the ends whose centres give the position.
  if (!api::GetConnectorEndObjects(arrow, 0, &sourceNode, &destinationNode) ||
      !api::GetConnectorEndObjects(arrow, 1, &sourceEnd, &destinationEnd))
    return 0;
  // The box must be at one end of the arrow, because anything but the source counts as the
  // destination.
  const ObjectId end = sourceNode == box ? sourceEnd : destinationEnd;
  const ObjectId page = api::GetContainer(portNode);
  FixedCoord pTop = 0, pLeft = 0, pBottom = 0, pRight = 0, bTop = 0, bLeft = 0, bBottom = 0,
             bRight = 0, pageWidth = 0, pageHeight = 0, boxWidth = 0, boxHeight = 0, ex = 0, ey = 0;
  if (!GetObjectRect(page, &pTop, &pLeft, &pBottom, &pRight) ||
      !GetObjectRect(box, &bTop, &bLeft, &bBottom, &bRight) ||
      !api::GetObjectSize(page, &pageWidth, &pageHeight) ||
      !api::GetObjectSize(box, &boxWidth, &boxHeight) || !api::GetObjectCenter(end, &ex, &ey))
    return 0;
  int64_t x = 0, y = 0;
  switch (NearestBoxSide(ex, ey, box)) {
    case kSideTop:
    case kSideBottom: {
      // The scale is a whole factor of the box's width; a box without width
      // has no place along the edge to scale from.
      if (boxWidth == 0) return 0;
      // For page width 1000 and box width 300 the factor is 1300 / 300 = 4, so an end 100 right of
      // the box's left edge lands 400 right of the page's. The other coordinate is not scaled but
      // set to the page edge.
      const int64_t factor = (int64_t{pageWidth} + boxWidth) / boxWidth;
      x = factor * (int64_t{ex} - bLeft) + pLeft;
      y = NearestBoxSide(ex, ey, box) == kSideTop ? pTop : pBottom;
      break;
    }
    default: {
      if (boxHeight == 0) return 0;
      const int64_t factor = (int64_t{pageHeight} + boxHeight) / boxHeight;
      y = factor * (int64_t{ey} - bTop) + pTop;
      x = NearestBoxSide(ex, ey, box) == kSideLeft ? pLeft : pRight;
      break;
    }
  }
  return api::MoveObjectTo(portNode, ClampToFixed(x), ClampToFixed(y));
}

}  // namespace method
