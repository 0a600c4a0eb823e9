#include "store/pictures.h"

#include <cstring>

#include "store/memory_blocks.h"

namespace store {

// Until the metafile layer exists no picture holds a metafile: the copy
// takes the record's bytes and no metafile handle.
BlockHandle CopyPicture(BlockHandle picture) {
  if (picture == 0) return 0;
  BlockHandle copy = picture;
  if (CopyHandle(&copy) != 0) return 0;
  if (GetHandleSize(copy) >= kPictureRecordSize) {
    uint8_t* p = static_cast<uint8_t*>(GetHandleData(copy));
    std::memset(p + kPictureMetafileOffset, 0, 2);
  }
  return copy;
}

void DeletePictureMetafile(BlockHandle picture) {
  if (picture == 0) return;
  FreeHandle(picture);
}

}  // namespace store
