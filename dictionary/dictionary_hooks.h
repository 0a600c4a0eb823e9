// What the method layer calls of the dictionary when a linked object is
// deleted or renamed: the record follows the object.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace dictionary {

// Before the object is deleted: a record the object owns (its type names
// records by machine or by box number) is deleted with the records only it
// refers to; any other record only loses the object's line. Then the link
// goes. Nothing when the object has no link or the dictionary cannot be
// opened (the link stays).
void RemoveObjectFromDictionary(store::ObjectId object);

// After the object's text (is number 0) or a box's number (1) changed: the
// record named after it is renamed (CR and LF in the text read as blanks).
// A number change renames only a record named by box number, a text change
// only one named by object text. When a record of the new name exists the
// object takes that record with its own values. 1 when the record was
// renamed.
int16_t RenameLinkedRecord(store::ObjectId object, const char* text, int16_t isNumber);

}  // namespace dictionary
