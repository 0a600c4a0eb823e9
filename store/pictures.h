// Pictures: the PictureRecord of shape 6 (an 18-byte block holding the
// metafile's size, the recorded frame, the memory metafile's handle and the
// picture's size) and the operations that copy and free it.
#pragma once

#include "store/store_types.h"

namespace store {

constexpr uint32_t kPictureRecordSize = 18;
constexpr int kPictureMetafileOffset = 12;  // u16 metafile handle

// A new record with a copy of the record and of its metafile; null for null
// and when either copy cannot be made.
BlockHandle CopyPicture(BlockHandle picture);

// Deletes the metafile and frees the record; nothing for null.
void DeletePictureMetafile(BlockHandle picture);

}  // namespace store
