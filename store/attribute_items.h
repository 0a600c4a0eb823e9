// Attribute items: an object's list of tagged data items, kept in the
// DataHandle of its UserData field (field 6) while flag USERDATA is set.
//
// Items lie back to back with no list header: a 16-bit tag, a 32-bit length
// and the data, padded to an even length, so an item occupies 6 + the length
// raised to even. The list exists only while it holds an item. Tags are
// unique by convention only: every lookup takes the first item with the tag.
// The engine defines no tags and never looks inside the data.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace store {

constexpr uint32_t kAttributeItemHeaderSize = 6;

// Bytes an item of that data length occupies.
constexpr uint32_t AttributeItemSpan(uint32_t length) {
  return kAttributeItemHeaderSize + length + (length & 1u);
}

// Adds the item, or replaces the first item with the tag (moving the bytes
// after it when its even size changes). With data null only the room is
// made. 0 when the list cannot be created or grown (it is then unchanged),
// or when it is malformed.
int16_t SetAttributeItem(ObjectId object, AttributeTag tag, const void* data, uint32_t length);
// Copies at most `capacity` bytes of the item's data into the buffer; 0
// when there is no list or no such item. No undo snapshot.
int16_t GetAttributeItem(ObjectId object, AttributeTag tag, void* buffer, uint32_t capacity);
// The item's data length; 0 when absent. No undo snapshot.
int16_t GetAttributeItemSize(ObjectId object, AttributeTag tag, uint32_t* length);
// The address and length of the item's data inside the list, for reading or
// changing it in place; valid until the list next changes size. Records an
// undo snapshot of the object's owned data first.
int16_t FindAttributeItem(ObjectId object, AttributeTag tag, uint8_t** data, uint32_t* length);
// Removes the item; the list is freed and USERDATA cleared when it becomes
// empty. 0 when there is no list or no such item.
int16_t DeleteAttributeItem(ObjectId object, AttributeTag tag);

// The list and its size without an undo snapshot (read-only use).
DataHandle PeekAttributeList(ObjectId object);
uint32_t PeekAttributeListSize(ObjectId object);

// Steps over items from *pointer while *remaining > 0 and stops at a header
// with the tag (1); 0 when the tag is absent (*remaining ends at 0 or
// below). A header cut off by the end of the list counts as absent.
int16_t FindAttributeItemHeader(const uint8_t** pointer, AttributeTag tag, int64_t* remaining);
// The item after the one at the pointer.
const uint8_t* NextAttributeItem(const uint8_t* pointer);

}  // namespace store
