// Least bodies of the IDEF0 calls (idef0_seams.h).
#include "idef0/idef0_seams.h"

#include <cstdlib>

#include "method/deferred_task.h"
#include "method/method_codes.h"
#include "idef0/arrow_labels.h"
#include "idef0/glossary_links.h"
#include "idef0/icom_codes.h"
#include "method/method_settings.h"
#include "store/engine_interface.h"
#include <string>
#include "method/new_page_type.h"
#include "method/node_labels.h"
#include "store/attribute_items.h"
#include "engine/object_utilities.h"

#include <algorithm>
#include <cstdlib>

namespace idef0 {

// ---- install ----


// ---- rules ----


// ---- versions ----

// ---- events ----


// ---- hooks ----


// ---- dialogs ----


// ---- reports ----


// ---- browse ----


// ---- spelling ----


}  // namespace idef0
