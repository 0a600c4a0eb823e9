// The model glossary's services that spelling uses, before the glossary
// exists; each has the least body that keeps its callers sound
// (glossary_seams.cpp): no object links to an entry yet.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace idef0 {

// The id of the glossary entry linked to the object; 0 when none.
uint32_t GetObjectGlossaryId(store::ObjectId object);
// A new copy of the entry's definition (free with store::FreeFar); an empty
// string when the entry has none or the id is not valid.
char* GetGlossaryEntryDefinition(uint32_t entry);
// Sets the entry's definition, recording its own undo entry; nothing when
// the text is equal; an empty text clears it.
void SetGlossaryEntryDefinition(uint32_t entry, const char* text);

}  // namespace idef0
