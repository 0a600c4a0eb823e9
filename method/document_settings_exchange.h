// The 63 method settings that travel with every diagram, one attribute item
// of the diagram object per value, and the one list through which saving
// and loading write and read them.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace method {

// Called once per document setting in the exchange order with its tag, the
// address and size in bytes of its field, and 0; nonzero goes on.
using DocumentSettingCallback = int16_t (*)(uint16_t tag, void* field, uint32_t size,
                                            int32_t reserved);

constexpr int kDocumentSettingCount = 63;

// Runs the callback over the 63 settings in order: 1 when it gave nonzero
// for every one, 0 at the first zero (the rest are not called).
int16_t ExchangeDocumentSettings(DocumentSettingCallback callback);

// The item writer: stores the field as the item of that tag on the diagram
// object; 0 when the item cannot be stored.
int16_t WriteDocumentSettingItem(uint16_t tag, void* field, uint32_t size, int32_t reserved);
// The item reader: copies the diagram object's item of that tag over the
// field when the item is present with exactly the field's size (a missing
// or mis-sized item leaves the field as it is). A methodology outside 0 to
// 5 is read as IDEF0. Always 1.
int16_t ReadDocumentSettingItem(uint16_t tag, void* field, uint32_t size, int32_t reserved);

// The settings version the object carries (its 2-byte item 63536); without
// one, 19 when the loaded method version is 19, else 0. 1.
int16_t ReadStoredSettingsVersion(store::ObjectId object, int16_t* version);

}  // namespace method
