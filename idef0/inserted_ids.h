// The ids of objects that entered the document from a file or the clipboard, and the method data rewritten to them.
//
// The reader gives every object it reads a new id and hands the method the
// table of old and new ids once the objects are in. The engine fixes its
// own fields; the method's attribute items (networks, label anchors, IDEF1X
// attribute lists and relationship labels, glossary owners) still name the
// old ids until they are rewritten through this map. The map lives until
// the command that read the objects has finished its method-side work.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace idef0 {

using store::FixedCoord;
using store::ObjectId;

// The AfterObjectsRead hook: keeps both id arrays (the reader's data
// handles of 32-bit ids) locked with their count, releasing a map kept
// before. 0: the arrays are now the map's to free.
int16_t KeepIdMap(store::DataHandle oldIds, store::DataHandle newIds, int32_t count);
// Forgets the kept map, unlocking and freeing both arrays; nothing when no
// map is kept.
void ReleaseIdMap();
// The new id of an object read under the old id; 0 when the map does not
// hold it or no map is kept. The first entry of an old id wins.
ObjectId MapInsertedObjectId(ObjectId oldId);
// Translates the object's 4-byte id item with the tag and stores it again;
// 0 when the object has no such item.
int16_t RemapIdItem(ObjectId object, store::AttributeTag tag);
// Rewrites the id references of an inserted page and of the child pages of
// its decomposed boxes, each page once: the networks at its ports with
// their label attach points, the label and squiggle anchors, and on IDEF1X
// pages the entities' attribute lists and the relationship labels.
void RemapInsertedPage(ObjectId page);

}  // namespace idef0
