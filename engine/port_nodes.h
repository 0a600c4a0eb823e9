// Port nodes: the small nodes on a refinement page that stand for the
// objects outside the box the page details. They are placed on the page's
// border on the side where the object they represent lies, so that an arrow
// from one reads like the arrow outside it continues.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace engine {

// Port nodes are 64 x 64 page units.
constexpr int16_t kPortNodeSize = 64;
// How far inside a page's border a port node is pulled.
constexpr int16_t kPortNodeInset = 34;

// A plain node on the page for the point of the coarse node: the point's
// offset from the coarse node's centre scaled from the node to the page,
// clipped to the page's outline and pulled 34 units inside a border it lies
// on or beyond. A box when the rep is transition-like, else an ellipse;
// default visuals with fill style 1 and fill colour 0. 0 when the coarse
// node has no size or the node cannot be made (after a message).
store::ObjectId CreatePortNodeObject(store::ObjectId page, store::ObjectId coarseNode,
                                     const store::RoutePoint& point, store::ObjectId rep);
// The same node made a port node: state 1, its rep, the connector it was
// made for (0: a boundary end) and the owned end (1 when the arrow it
// stands for leaves the coarse node, 0 when it comes in).
store::ObjectId CreatePortNode(store::ObjectId page, store::ObjectId coarseNode,
                               const store::RoutePoint& point, store::ObjectId rep,
                               store::ObjectId owner, int16_t ownedEnd);
// For each connector not INVISIBLE, a port node in the refinement for the
// node at its other end from the coarse node, placed from the route's far
// end (one for each end when both are the coarse node). 1, or 0 at the
// first connector that has no route, does not end at the coarse node, or
// whose port node cannot be made.
int16_t CreatePortNodesForConnectors(store::ObjectId refinement, store::ObjectId coarseNode,
                                     int16_t count, const store::ObjectId* connectors);
// One port node per distinct outer end, placed where the line from the
// coarse node's centre to the end's centre leaves the coarse node; every
// entry of the list holding that end is replaced by its port node. 1, or 0
// when one cannot be made.
int16_t CreatePortNodesForEnds(store::ObjectId subpage, store::ObjectId coarseNode, int16_t count,
                               store::ObjectId* outerEnds);
// The page's port nodes that have a rep, in list order, at most capacity of
// them. 1.
int16_t ListRepresentingPortNodes(store::ObjectId page, int16_t* count, store::ObjectId* list,
                                  int16_t capacity);
// A filled stand-in laid over the port node to show which one is meant: a
// plain copy, 2 units larger each way about the same centre. 0 when it
// cannot be made.
store::ObjectId ShowPortPreview(store::ObjectId portNode);

}  // namespace engine
