#include "idef0/decomposition_sync.h"

#include "store/engine_interface.h"

namespace idef0 {

int16_t FindPortNodeByArrowEnd(ObjectId page, ObjectId end_object, ObjectId* port) {
  if (!end_object) return 0;
  api::IdList ports;
  if (!api::ListConnectorsWithRepId(page, &ports)) return 0;
  ObjectId found = 0;
  for (int16_t i = 0; i < ports.count && !found; ++i) {
    const ObjectId owned = api::GetNodeOwnedId(ports.ids[i]);
    ObjectId source = 0;
    ObjectId destination = 0;
    if (owned > 1 && api::GetConnectorEndObjects(owned, 1, &source, &destination) &&
        (source == end_object || destination == end_object))
      found = ports.ids[i];
  }
  api::FreeIdList(&ports);
  if (!found) return 0;
  if (port) *port = found;
  return 1;
}

}  // namespace idef0
