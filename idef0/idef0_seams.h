// What the method layer calls of the IDEF0 code that is not built yet:
// ports and arrow routing, networks, labels and squiggles, tunnels, the
// master page, box numbering, decomposition sync, restructuring, the node
// tree, the glossary and costing commands. Each keeps today's program
// working with the least body; its owner replaces it.
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "store/store_types.h"
#include <cstddef>
#include <string>

// The owners of names that move out of this file as they are built.
#include "idef0/activity_boxes.h"
#include "idef0/activity_costing.h"
#include "idef0/arrow_labels.h"
#include "idef0/arrow_network.h"
#include "idef0/arrow_router.h"
#include "idef0/branch_join.h"
#include "idef0/cost_dialogs.h"
#include "idef0/cost_files.h"
#include "idef0/decomposition_sync.h"
#include "idef0/frame_variables.h"
#include "idef0/glossary_dialogs.h"
#include "idef0/glossary_files.h"
#include "idef0/glossary_links.h"
#include "idef0/glossary_persistence.h"
#include "idef0/glossary_store.h"
#include "idef0/icom_codes.h"
#include "idef0/inserted_ids.h"
#include "idef0/load_page_as.h"
#include "idef0/node_tree.h"
#include "idef0/page_attributes.h"
#include "idef0/page_hierarchy.h"
#include "idef0/page_setup.h"
#include "idef0/ports.h"
#include "idef0/push_down.h"
#include "idef0/shared_vertices.h"
#include "idef0/text_links.h"
#include "idef0/tunnels.h"

namespace idef0 {

using store::FixedCoord;
using store::ObjectId;

// ---- install ----
// ---- rules ----
// ---- versions ----
// ---- events ----
// ---- hooks ----

// ---- dialogs ----
// ---- reports ----
// ---- browse ----
}  // namespace idef0

