/*
 * Makes, lists and highlights the small nodes on a refinement page that stand for objects outside
 * its coarse node. CreatePortNodesForConnectors and CreatePortNodesForEnds choose a point and a
 * represented object, then call CreatePortNode. That relies on CreatePortNodeObject to map the
 * point from the coarse node's box to the page's and allocate the node, and then writes the fields
 * that tie it to its rep and connector. ListRepresentingPortNodes reads the state and rep back,
 * and ShowPortPreview clears them on its copy so that the copy is not listed.
 */
#include "engine/port_nodes.h"

#include <cstdint>
#include <vector>

#include "engine/attribute_defaults.h"
#include "engine/connector_editing.h"
#include "engine/connector_geometry.h"
#include "engine/node_resize.h"
#include "engine/object_copy.h"
#include "engine/object_creation.h"
#include "engine/object_geometry.h"
#include "engine/object_paths.h"
#include "store/geometry.h"
#include "store/object_fields.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace engine {

using store::FixedCoord;
using store::ObjectField;
using store::ObjectId;
using store::RoutePoint;

namespace {

// offset x (to / from), in 64 bits: page and node sizes are both fixed
// point, and their quotient must not be rounded to a whole number.
FixedCoord ScaleOffset(int64_t offset, FixedCoord to, FixedCoord from) {
  // The quotient is cut toward zero and then held to 32 bits. The caller has to rule out a zero
  // divisor first.
  int64_t scaled = offset * static_cast<int64_t>(to) / static_cast<int64_t>(from);
  if (scaled > INT32_MAX) return INT32_MAX;
  if (scaled < INT32_MIN) return INT32_MIN;
  return static_cast<FixedCoord>(scaled);
}

// A coordinate on or beyond either border of [0, size] comes inside by the
// inset.
FixedCoord PullInside(FixedCoord v, FixedCoord size) {
  // The inset of 34 is 2 more than half a port node's 64 units, so a pulled node lies wholly
  // inside the border. With size 2000, 2000 becomes 1966 and 0 becomes 34, while 1999 stays as it
  // is.
  const FixedCoord inset = store::IntToFixedCoord(kPortNodeInset);
  if (v >= size) return size - inset;
  if (v <= 0) return inset;
  return v;
}

}  // namespace

ObjectId CreatePortNodeObject(ObjectId page, ObjectId coarseNode, const RoutePoint& point,
                              ObjectId rep) {
  if (!store::IsPage(page) || !store::IsValidObject(coarseNode)) return 0;
  store::ObjectGeometry pageBox{}, nodeBox{};
  store::ReadShapeGeometry(page, &pageBox);
  store::ReadShapeGeometry(coarseNode, &nodeBox);
  // A node without width or height gives no scale to place by.
  if (nodeBox.width <= 0 || nodeBox.height <= 0) return 0;
  // Traced in whole units: the node has centre 500 and width 100, the page centre 1000 and width
  // 2000. A point at 550 has offset -50, scaled to -1000, so x becomes 2000, the page's right
  // border, and PullInside makes it 1966. The subtraction is widened first so that far apart
  // coordinates cannot overflow.
  RoutePoint q{
      pageBox.centerX - ScaleOffset(static_cast<int64_t>(nodeBox.centerX) - point.x, pageBox.width,
                                    nodeBox.width),
      pageBox.centerY - ScaleOffset(static_cast<int64_t>(nodeBox.centerY) - point.y, pageBox.height,
                                    nodeBox.height)};
  const RoutePoint centre{pageBox.centerX, pageBox.centerY};
  RoutePoint clipped = q;
  // When clipping reports nothing, the scaled point stands and PullInside alone brings it in.
  if (ClipToBoxOutline(centre, q, page, &clipped, 1)) q = clipped;
  q.x = PullInside(q.x, pageBox.width);
  q.y = PullInside(q.y, pageBox.height);

  // The call's result is not tested; 1, the box, is the value to start from.
  int16_t netType = 1;
  store::GetNetNodeType(rep, &netType);
  store::VisualAttributes v{};
  FillDefaultVisualAttributes(&v);
  store::MakeGeometry(&v.geometry, q.x, q.y, store::IntToFixedCoord(kPortNodeSize),
                      store::IntToFixedCoord(kPortNodeSize));
  v.shape = netType == 1 ? store::ShapeCode::Box : store::ShapeCode::Ellipse;
  v.fill = 1;
  v.color &= ~0x00FF0000u;  // fill colour index 0
  return AllocateNode(page, &v, nullptr, 0, 0, nullptr, kRedrawNewNode);
}

ObjectId CreatePortNode(ObjectId page, ObjectId coarseNode, const RoutePoint& point, ObjectId rep,
                        ObjectId owner, int16_t ownedEnd) {
  const ObjectId node = CreatePortNodeObject(page, coarseNode, point, rep);
  if (node == 0) return 0;
  store::SetObjectField(node, ObjectField::NodeState, store::NodeState::Port);
  store::SetObjectField(node, ObjectField::RepId, static_cast<int32_t>(rep));
  store::SetObjectField(node, ObjectField::Owned, static_cast<int32_t>(owner));
  store::SetObjectField(node, ObjectField::OwnedEnd, ownedEnd);
  return node;
}

int16_t CreatePortNodesForConnectors(ObjectId refinement, ObjectId coarseNode, int16_t count,
                                     const ObjectId* connectors) {
  for (int16_t i = 0; i < count; ++i) {
    const ObjectId c = connectors[i];
    // Skipped before any check, so an invisible connector without a route does not fail the run.
    if (static_cast<uint32_t>(store::GetObjectField(c, ObjectField::Flags)) & store::ObjectFlag::INVISIBLE) continue;
    // An end may be a region inside a node, so the enclosing nodes are what gets compared with the
    // coarse node.
    const ObjectId source =
        GetEnclosingNode(static_cast<ObjectId>(store::GetObjectField(c, ObjectField::SourceEnd)));
    const ObjectId destination = GetEnclosingNode(
        static_cast<ObjectId>(store::GetObjectField(c, ObjectField::DestinationEnd)));
    std::vector<RoutePoint> route;
    // A return of 0 here leaves the port nodes made for earlier connectors on the page.
    if (!ReadWholeRoute(c, &route) || route.empty()) return 0;
    if (source != coarseNode && destination != coarseNode) return 0;
    // An arrow into the coarse node: its first point lies at the far end.
    if (destination == coarseNode &&
        !CreatePortNode(refinement, coarseNode, route.front(), source, c, 0))
      return 0;
    if (source == coarseNode &&
        !CreatePortNode(refinement, coarseNode, route.back(), destination, c, 1))
      return 0;
  }
  return 1;
}

int16_t CreatePortNodesForEnds(ObjectId subpage, ObjectId coarseNode, int16_t count,
                               ObjectId* outerEnds) {
  RoutePoint centre{};
  if (!GetObjectCenterPoint(coarseNode, &centre.x, &centre.y)) return 0;
  // Entries already replaced hold port nodes: they are skipped by index.
  std::vector<bool> done(static_cast<size_t>(count > 0 ? count : 0), false);
  for (int16_t i = 0; i < count; ++i) {
    // Example: the list A, B, A becomes P, Q, P. The first pass replaces both entries of A, and
    // the third is then skipped. Without the marks, P would be taken for an outer end itself.
    if (done[static_cast<size_t>(i)]) continue;
    const ObjectId end = outerEnds[i];
    RoutePoint towards{};
    if (!GetObjectCenterPoint(end, &towards.x, &towards.y)) return 0;
    // Starts at the coarse node's centre; the clip works on this point, with the end's centre
    // giving the direction.
    RoutePoint p = centre;
    ClipToOutline(&towards, &p, coarseNode, 1);
    const ObjectId port = CreatePortNode(subpage, coarseNode, p, end, 0, 0);
    if (port == 0) return 0;
    for (int16_t j = i; j < count; ++j) {
      if (!done[static_cast<size_t>(j)] && outerEnds[j] == end) {
        outerEnds[j] = port;
        done[static_cast<size_t>(j)] = true;
      }
    }
  }
  return 1;
}

int16_t ListRepresentingPortNodes(ObjectId page, int16_t* count, ObjectId* list, int16_t capacity) {
  *count = 0;
  const ObjectId nodes = store::IsPage(page) ? store::GetNodeHeader(page) : 0;
  uint32_t steps = store::GetObjectTableCapacity();
  // The step count ends the walk even if the sibling links form a ring. A full list also ends it,
  // and the result is still 1.
  for (ObjectId n = nodes ? store::GetFirstChild(nodes) : 0; n != 0 && steps-- > 0 && *count < capacity;
       n = store::GetNextSibling(n)) {
    if (store::IsPortNode(n) && store::GetObjectField(n, ObjectField::RepId) != 0) list[(*count)++] = n;
  }
  return 1;
}

ObjectId ShowPortPreview(ObjectId portNode) {
  if (!store::IsPortNode(portNode)) return 0;
  const ObjectId preview = CopyObjectTree(portNode, store::GetParent(portNode), store::kInsertLast);
  if (preview == 0) return 0;
  // Without these resets the copy would count as a second port node for the same rep.
  store::SetObjectField(preview, ObjectField::RepId, 0);
  store::SetObjectField(preview, ObjectField::Owned, 0);
  store::SetObjectField(preview, ObjectField::NodeState, store::NodeState::Plain);
  store::SetObjectField(preview, ObjectField::Fill, 1);
  FixedCoord width = 0, height = 0, x = 0, y = 0;
  GetObjectDimensions(portNode, &width, &height);
  GetObjectCenterPoint(portNode, &x, &y);
  // The growth is for the whole width and height: 64 becomes 66, so the copy shows 1 unit past
  // each edge.
  const FixedCoord grow = store::IntToFixedCoord(2);
  ResizeNode(preview, x, y, width + grow, height + grow, 1);
  return preview;
}

}  // namespace engine
