// The whole of the IDEF0 modelling in one include, for the method layer's
// command table, hooks and rules, which reach into most of it.
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "store/store_types.h"
#include <cstddef>
#include <string>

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

}  // namespace idef0
