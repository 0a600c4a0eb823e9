// What the OLE server needs of the clipboard's data builders and reader
// before the clipboard exchange lands: each is declared in the namespace of
// the code that will own it (store/ for the native block, shell/ for the
// picture and owner-link forms) with the least body here
// (ole_server_clipboard_seams.cpp). The clipboard code replaces the bodies
// and this file goes.
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "store/store_types.h"

namespace store {

// The native block of the page and its master page in a new moveable,
// shareable global block of exactly its size; 0 when it cannot be made.
// (With a list: the listed objects of the page.)
win::HGLOBAL MakeNativeData(ObjectId page, const ObjectId* list, int32_t count);
// Empties the copy buffer and reads the block into it. 1; 0 when the block
// is refused (the copy buffer is then empty).
int16_t ReadNativeIntoCopyBuffer(win::HGLOBAL block);

}  // namespace store

namespace shell {

// The page's picture as a moveable METAFILEPICT block in 0.01 mm, with a
// bitmap of it in *bitmap when wantBitmap is set. 0 when it cannot be made.
win::HGLOBAL MakePageMetafilePict(store::ObjectId page, win::HBITMAP* bitmap, int16_t wantBitmap);
// The owner-link data: the class name, the document's path and the item
// name "Embedded Objects", each zero-terminated, then a zero byte.
win::HGLOBAL MakeOwnerLinkData();

}  // namespace shell
