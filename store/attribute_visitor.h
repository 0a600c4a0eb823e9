// Byte-order conversion of an object's attribute list, read from a file of
// the other byte order: the item headers are swapped here, and a visitor
// (the method layer's per-item rules) converts each item's data.
//
// The visit walks the list by offset, so a list with two items of one tag
// is visited item by item and always ends. While an item is visited,
// ConvertAttributeItem, ReadVisitedAttributeItem and
// ReplaceVisitedAttributeItem act on that item itself (not the first item
// with its tag), and the visitor may change its size.
#pragma once

#include <cstdint>
#include <vector>

#include "store/store_types.h"

namespace store {

// Called for each item: the object, the item's tag and the two values the
// hook ConvertObjectData was called with.
using AttributeItemVisitor = int16_t (*)(ObjectId object, AttributeTag tag, int32_t first,
                                         int32_t second);

// Installs the visitor and VisitAttributeItems in hook ConvertObjectData;
// null removes both, and stops a running visit after the current item.
void SetAttributeItemVisitor(AttributeItemVisitor visitor);
AttributeItemVisitor GetAttributeItemVisitor();

// The hook: converts the object's list when its headers chain in the other
// byte order, then visits every item. The visitor's last result, or 0 when
// nothing was visited.
int16_t VisitAttributeItems(ObjectId object, int32_t first, int32_t second);

// Converts the item's data from the other byte order with the layout and
// stores the result under the same tag. The converter's result (0 done), or
// 4 when the item is absent or memory runs short.
int16_t ConvertAttributeItem(ObjectId object, AttributeTag tag, const char* layout);

// The item's data (the visited item while it is being visited); 0 when
// absent.
int16_t ReadVisitedAttributeItem(ObjectId object, AttributeTag tag, std::vector<uint8_t>* data);
// Stores new data for the item (the visited item while it is being
// visited); 0 when the list cannot be changed.
int16_t ReplaceVisitedAttributeItem(ObjectId object, AttributeTag tag, const void* data,
                                    uint32_t length);

// Whether the headers of a list, read in the other byte order, chain from
// its start exactly to its end (only lists larger than 4 bytes).
bool CheckSwappedAttributeList(const uint8_t* list, uint32_t size);
// Converts every header in place, walking by the converted lengths.
void SwapAttributeHeaders(uint8_t* list, uint32_t size);

}  // namespace store
