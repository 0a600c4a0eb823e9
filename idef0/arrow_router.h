// Automatic routing of arrows around the page's boxes, the deferred rebuild queue and the page's arrow curvature.
//
// Arrows are routed orthogonally from port to port. The router grows a short
// path out of each end, tries a few ways of leaving each box, joins the two
// halves with a straight, L, Z or U shape and keeps the route with the fewest
// points that crosses no activity box of the arrow's own page.
//
// Moving boxes and ports touches many arrows at once, so their networks are
// not rebuilt at once: their roots are queued and the frame timer's next tick
// rebuilds each one once, inside the undo step of the command that moved them.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace idef0 {

using store::FixedCoord;
using store::ObjectId;

constexpr store::AttributeTag kItemPageArrowCurvature = 63505;  // 4 bytes on a page

// Routes the arrow between its source and destination end points (ports;
// 0 takes the ones the arrow is attached to). With tryLabels a 2-point arrow
// from an ICOM label may be straightened by moving the label instead; without
// force an arrow of 3 or more points is only squared up. Nonzero when the
// route changed.
int16_t AutoRouteArrow(ObjectId arrow, ObjectId from, ObjectId to, int16_t tryLabels, int16_t force);

// 1 when the arrow's present route crosses an activity box of its page, its
// ends taken as the router takes them.
int16_t RouteCrossesBoxes(ObjectId arrow, ObjectId from, ObjectId to);

// Queues the network of the object for a rebuild at the next frame-timer
// tick: a port's own network (else that of its first arrow), each port's of
// a node, a connector's own. Each root is queued once.
void QueueNetworkRebuild(ObjectId object);
// Takes the root out of the queue again (its network was just brought up to
// date).
void UnqueueNetworkRebuild(ObjectId root);
// The queue task of the frame timer: rebuilds every queued network once, in
// queue order, inside the last undo step. Waits while Push Down is at work.
int16_t RunRebuildQueueTask();

// The page's arrow curvature as stored (bit 31 set for a length, 0 for
// none); the method settings' default when the page has none.
int32_t GetPageArrowCurvature(ObjectId page);
void SetPageArrowCurvature(ObjectId page, int32_t value);
// A curvature entered in whole points as stored: the FixedCoord length with
// bit 31 set, 0 for 0. 0 for a value outside 0 to 65,535.
int32_t CurvatureFromPoints(int32_t points);
// The largest curvature the dialog takes, in points.
constexpr int32_t kMaxCurvaturePoints = 65535;

// Set Arrow Curvature (dialog 506): the curvature of the current page's or
// every page's arrows, and of arrows still to be drawn.
int16_t RunArrowCurvatureDialog();

}  // namespace idef0
