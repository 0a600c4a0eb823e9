#include "store/undo.h"

namespace store {

namespace {
bool g_step_open = false;
}  // namespace

int32_t RecordUndoSnapshot(ObjectId object, int32_t mode) {
  (void)object;
  (void)mode;
  if (!g_step_open) return 1;
  return 1;
}

}  // namespace store
