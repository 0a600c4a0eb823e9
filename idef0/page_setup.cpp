#include "idef0/page_setup.h"

#include <string>

#include "method/node_labels.h"
#include "store/engine_interface.h"

namespace idef0 {

using store::ObjectId;

ObjectId FindTopDiagramPage() {
  api::IdList pages;
  api::ListDiagramPages(&pages);
  ObjectId found = 0;
  for (int16_t i = 0; i < pages.count && !found; ++i) {
    const ObjectId page = pages.ids[i];
    if (api::GetPageParentNode(page)) continue;
    const std::string label = method::GetPageNodeLabel(page);
    if (!label.empty() && (label[0] == 'A' || label[0] == 'B')) found = page;
  }
  api::FreeIdList(&pages);
  return found;
}

}  // namespace idef0
