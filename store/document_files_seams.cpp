// Stand-ins for the document code until it is built: no page is ever
// current, so nothing is inserted; a save writes only what the
// WriteSaveAsData hook writes (method data), into a new file at the path.
#include "platform/kernel/kernel.h"
#include "store/document_files.h"
#include "store/hook_table.h"

namespace store {

int16_t InsertPagesFromFile(const char*, int16_t) { return 0; }

int16_t SaveFileAs(uint32_t saveType, const char*, char* path, char*, char*, int16_t ask,
                   const ObjectId*, int16_t) {
  if (ask || !path || !*path || !GetHookTable().WriteSaveAsData) return 0;
  win::HFILE file = win::_lcreat(path, 0);
  if (file == win::HFILE_ERROR) return 0;
  int16_t written = CallWriteSaveAsDataHook(file, saveType);
  bool closed = win::_lclose(file) == 0;
  if (!written || !closed) {
    win::DeleteFile(path);
    return 0;
  }
  return written;
}

}  // namespace store
