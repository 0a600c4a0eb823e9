// The clipboard block of diagram objects: written from a page (a selection
// of it, or the page whole with its master page) into a shareable global
// block, and read back into the copy buffer. The block is laid out as a page
// file with 16-bit ids (native_file_format.h); any program may put such a
// block on the clipboard, so the reader trusts none of it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win_types.h"
#include "store/store_types.h"

namespace store {

// The block of the page with the listed objects (list null: the page whole
// and its master page), in a new moveable, shareable global block of
// exactly its size. 0 when it cannot be made (nothing is left behind).
win::HGLOBAL MakeNativeData(ObjectId page, const ObjectId* list, int32_t count);

// Empties the copy buffer and reads the block into it: its pages, with new
// ids, page numbers kept where free, font indexes mapped when the block's
// fonts differ from the program's. 1; 0 when the block is refused, and then
// nothing of it stays (the copy buffer is left empty). No message is shown.
int16_t ReadNativeIntoCopyBuffer(win::HGLOBAL block);
// The same from bytes in memory.
int16_t ReadNativeBlock(const uint8_t* data, size_t size);
// Deletes whatever the copy buffer holds.
void EmptyClipboardCopyBuffer();

}  // namespace store
