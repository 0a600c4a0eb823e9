// The links between a document and its dictionary as the document keeps
// them: each object's link item (tag 64512, 72 bytes: reserved word,
// record type id, synchronisation counter, 64-byte record name) and the
// active document's link held in memory (its number in the dictionary and
// its synchronisation counter).
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace dictionary {

constexpr store::AttributeTag kDictionaryLinkTag = 64512;
constexpr uint32_t kObjectLinkSize = 72;

// The active document's number in the open dictionary and its counter;
// back-reference lines and object links are written with them.
void SetActiveDocumentLink(int16_t documentNumber, int32_t counter);
int16_t GetCurrentDocumentNumber();
int32_t GetActiveLinkCounter();

// 1 and the record's type, name (64 bytes) and counter when the object has
// a well-formed link (72 bytes, a terminated name), else 0.
int16_t ReadObjectLink(store::ObjectId object, int16_t* type, char* name, int32_t* counter);
// Adds or replaces the object's link. 1.
int16_t WriteObjectLink(store::ObjectId object, int16_t type, const char* name, int32_t counter);
int16_t DeleteObjectLink(store::ObjectId object);
// 1 when the object is linked to a dictionary record.
int16_t HasDictionaryLink(store::ObjectId object);

}  // namespace dictionary
