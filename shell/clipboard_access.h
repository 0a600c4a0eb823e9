// The clipboard's exchange of diagram objects. Cut, Copy and Copy Page put
// the objects on the clipboard in every form at once, in this order: the
// private objects format (the native block), "Native" (the same bytes),
// "OwnerLink", a metafile picture and, with RenderBitmaps on, a bitmap. The
// clipboard is emptied only once every form was made, so a copy that fails
// leaves it as it was. Paste reads the private format into the copy buffer,
// else makes a picture object of a metafile picture or a bitmap ("Native"
// is never read). None of these shows a message. The text scrap has its own
// exchange (engine/text_clipboard.h).
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "store/store_types.h"

namespace shell {

// Closes the clipboard that a paste opened, once (the picture readers close
// it as soon as they have taken their data).
void CloseClipboardAfterRead();

// The listed objects of the page onto the clipboard (Cut and Copy): a
// connector goes along only with both its ends, a region inside another
// listed object only inside it. 1 done (also when nothing remained to copy;
// the clipboard is then untouched), 0 failed.
int16_t CopySelectionToClipboard(store::ObjectId page, const store::ObjectId* list, int16_t count);
// The whole page, and its master page, onto the clipboard (Copy Page). 1 or 0.
int16_t CopyPageToClipboard(store::ObjectId page);
// The clipboard's objects or picture into the copy buffer (Paste). 1 or 0;
// with 0 the copy buffer holds nothing.
int16_t PasteFromClipboard();

// The page's picture (its master page drawn underneath) as a moveable
// METAFILEPICT block in 0.01 mm; with wantBitmap also a bitmap of it in
// *bitmap (0 when none was made). 0 when the picture cannot be made.
win::HGLOBAL MakePageMetafilePict(store::ObjectId page, win::HBITMAP* bitmap, int16_t wantBitmap);
// The owner-link data: the class name, the document's path and the item
// name "Embedded Objects", each zero-terminated, then a zero byte.
win::HGLOBAL MakeOwnerLinkData();
// Empties the copy buffer and puts a page into it holding one box that
// shows the picture, which the box then owns. 1; 0 when the page or box
// cannot be made (the picture is freed then).
int16_t PutPictureInCopyBuffer(store::BlockHandle picture);

}  // namespace shell
