// The least bodies of the glossary's services.
#include "idef0/glossary_seams.h"

#include "engine/object_utilities.h"

namespace idef0 {

uint32_t GetObjectGlossaryId(store::ObjectId) { return 0; }
char* GetGlossaryEntryDefinition(uint32_t) { return engine::EmptyString(); }
void SetGlossaryEntryDefinition(uint32_t, const char*) {}

}  // namespace idef0
