// Attaching: a plain node comes to stand for an existing page. The page's
// port nodes are bound, one by one, to objects around the node (when the
// AttachMorph setting asks for it): each port arrow is then copied, hidden,
// onto the node's page with the chosen object in place of the port node,
// and coarse arrows join the node and those objects.
//
// An attach is all or nothing: a failure or a cancelled pick leaves the
// object store as it was.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace engine {

// How long a port node's preview stays up before the pick, in ticks of
// 16 ms.
constexpr int16_t kPortPreviewTicks = 120;

// Lets the user pick the page (hook OverridePagePicker first) and attaches
// the node, on the given page, to it. 1 done, 0 refused ("Node already has
// an attachment."), cancelled or failed.
int16_t AttachPage(store::ObjectId page, store::ObjectId node);

}  // namespace engine
