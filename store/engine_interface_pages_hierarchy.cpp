// The engine call interface: decomposing a node into a child page and
// merging nodes into one, the restructurings that run the hierarchy
// operations.
#include <vector>

#include "engine/connector_attributes.h"
#include "engine/decompose.h"
#include "engine/merge.h"
#include "engine/merge_nodes.h"
#include "engine/object_utilities.h"
#include "platform/user/user.h"
#include "store/engine_interface_pages.h"
#include "store/engine_interface_pages_internal.h"
#include "store/id_lists.h"
#include "store/object_table.h"

namespace api {

namespace {

using pages_internal::IsPageId;
using pages_internal::KindOf;

// The merge's filter: no connectors, coarse or port nodes, no regions of
// nodes or connectors, not the current object.
constexpr int32_t kMergeFilter = 6682;

}  // namespace

ObjectId DecomposeNode(ObjectId page, int16_t count, const ObjectId* list, ObjectId node) {
  if (!IsPageId(page) || count < 0 || count > GetListLimit() || (count > 0 && list == nullptr))
    return 0;
  if (node != 0 && (KindOf(node) != store::ObjectKind::Node || engine::GetNodeRefinement(node) != 0 ||
                    store::IsCoarseNode(node)))
    return 0;
  return engine::DecomposeIntoSubpage(page, count, list, node);
}

Result MergeNodesInto(const ObjectId* list, int16_t count, ObjectId node) {
  if (KindOf(node) != store::ObjectKind::Node || list == nullptr || count <= 0) return 0;
  std::vector<ObjectId> nodes;
  if (!engine::FilterObjectList(&nodes, list, count, kMergeFilter)) return 0;
  int16_t mergeText = 1, mergeConnectorText = 1, parallel = 1;
  engine::GetMergeOptions(&mergeText, &mergeConnectorText, &parallel);
  const win::HCURSOR previous = win::SetCursor(win::LoadCursor(0, win::IDC_WAIT));
  const int16_t result = engine::MergeNodes(store::GetPageOfObject(node), nodes.data(),
                                            static_cast<int16_t>(nodes.size()), node, mergeText,
                                            mergeConnectorText);
  win::SetCursor(previous);
  return result;
}

}  // namespace api
