#include "idef0/page_attributes.h"

#include "method/method_utilities.h"
#include "store/service_entry_points.h"

namespace idef0 {

char* CopyDiagramPath() {
  // The document layer keeps paths in buffers of 128 bytes.
  char path[256] = {};
  store::GetDiagramPath(path);
  return method::DuplicateString(path);
}

}  // namespace idef0
