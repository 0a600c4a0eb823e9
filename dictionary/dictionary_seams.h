// What the method layer calls of the data dictionary that is not built
// yet. Each keeps today's program working with the least body; its owner
// replaces it.
#pragma once

#include <cstdint>

namespace dictionary {

// ---- hooks ----

// Keeps the dictionary in step with New, Open, Close, Exit, Save, Save As
// and command 111; nothing for now.
void NotifyDictionaryOfCommand(int16_t command);
// Empties the reference list; nothing for now.
void ClearReferenceList();
// Whether objects are added to the reference list; nothing for now.
void SetReferenceListAdding(int16_t on);

}  // namespace dictionary
