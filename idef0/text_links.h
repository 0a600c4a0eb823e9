// Texts linked to each other (a child page's boundary label and the parent's
// arrow label) carry one text.
//
// An object's links are one attribute item: {int32 master (0 none); int16
// count; int32 copies[count]}. An object is a copy of its master and a
// master of its copies; the item goes when it has neither.
#pragma once

#include <cstdint>
#include <vector>

#include "store/store_types.h"

namespace idef0 {

using store::FixedCoord;
using store::ObjectId;

constexpr store::AttributeTag kItemTextLink = 63488;

// The longest text carried along the links.
constexpr int kPropagatedTextSize = 256;

// Modes of PropagateText.
enum PropagateMode : int16_t {
  kPropagateFromMaster = 1,  // a call on a master from one of its copies
  kPropagateToCopy = 2,      // a call on a copy from its master
  kPropagateFromEdit = 3,    // the text of this object was just edited
};

// 1 with the object's master and copies; 0 (both emptied) when it has no
// item or the item is damaged (shorter than its count says).
int16_t ReadTextLink(ObjectId object, ObjectId* master, std::vector<ObjectId>* copies);
// The object's master, 0 when none.
ObjectId GetTextMaster(ObjectId object);

// Adds the copy to the master's copies and makes the master the copy's
// master.
void LinkTexts(ObjectId master, ObjectId copy);
// Makes master the object's master, first removing the object from its
// former master's copies; nothing when master is among the object's copies;
// master 0 clears it.
void SetTextMaster(ObjectId object, ObjectId master);
// Appends the copy when it is not listed yet.
void AddTextCopy(ObjectId object, ObjectId copy);
// Removes one copy; the item goes when that was the last copy and there is
// no master. 0 when the object has no item.
int16_t RemoveTextCopy(ObjectId object, ObjectId copy);
// Clears the object's master and removes it from that master's copies.
void UnlinkFromMaster(ObjectId object);

// With Maintain Linkage on, carries the object's text along its links: to
// its master and every copy, and from them on, each object once. 1 when the
// object took part, 0 when the link from the caller was stale (and is
// repaired).
int16_t PropagateText(ObjectId object, ObjectId caller, int16_t mode);

}  // namespace idef0
