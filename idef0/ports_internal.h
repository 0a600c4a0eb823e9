// What ports.cpp and arrow_connect.cpp share and no one else needs.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace idef0 {

// The methodologies of option 21.
constexpr int16_t kMethodIdef1 = 0;
constexpr int16_t kMethodIdef1x = 1;
constexpr int16_t kMethodEr = 2;
constexpr int16_t kMethodIdef0 = 3;

// The engine keeps at most 61 route points.
constexpr int16_t kRouteCapacity = 64;

int16_t IsPortRegion(store::ObjectId object);
int16_t CurrentMethodology();
// The lock (12, or 14 in IDEF1X) and routing (13, or 15) option slots.
int16_t LockOptionSlot();
int16_t RouteOptionSlot();
// The objects at the arrow's ends: the attached ports, or their nodes.
void PortEnds(store::ObjectId arrow, store::ObjectId* source, store::ObjectId* destination);
void NodeEnds(store::ObjectId arrow, store::ObjectId* source, store::ObjectId* destination);
// Moves the port onto the side of the box at the 2-point inset, at the
// coordinate along the side; to the middle of the side.
void MovePortTo(store::ObjectId port, store::ObjectId box, int16_t side, store::FixedCoord along);
void MovePortToSideMiddle(store::ObjectId port, store::ObjectId box, int16_t side);

}  // namespace idef0
