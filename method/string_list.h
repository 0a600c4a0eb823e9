// String list: counted strings in one resizable data block, behind a 4-byte
// far header that holds the block's data handle. Each item is
//   int32 length; the text; a terminating zero; a pad byte to even size
// so an item takes 4 + ((length + 2) with its lowest bit cleared) bytes. The
// number of items is not stored: it is found by walking the items.
//
// As an attribute item a list is stored as its texts one after the other,
// each with its terminating zero (no lengths, no padding).
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace method {

using StringList = void*;

// An empty list; null when memory runs out.
StringList CreateStringList();
void FreeStringList(StringList list);
int32_t CountStringListItems(StringList list);
// A new copy of item i (the caller frees it with FreeFarBuffer); null when i
// is not below the count.
char* GetStringListItem(StringList list, int32_t i);
// Replaces item i; nothing when i is not below the count.
void SetStringListItem(StringList list, int32_t i, const char* text);
void AppendStringListItem(StringList list, const char* text);
// Removes item i; nothing when i is not below the count.
void DeleteStringListItem(StringList list, int32_t i);
void ClearStringList(StringList list);
// The index of the first item equal to the text (bytes, case-sensitive);
// -1 when none.
int32_t FindStringListItem(StringList list, const char* text);
// Sorts the items by byte comparison; the count.
int32_t SortStringList(StringList list);
// Stores every text with its zero as the object's attribute item tag; the
// result of storing it.
int16_t WriteStringListAttribute(store::ObjectId object, store::AttributeTag tag, StringList list);
// A new list of the zero-terminated texts of the object's item tag; empty
// when the object has none.
StringList ReadStringListAttribute(store::ObjectId object, store::AttributeTag tag);

}  // namespace method
