// The reference list: the program's list of objects to visit, each with the
// status-line message to show when it is reached. The syntax checks and the
// model validation fill it with their findings, the dictionary with the
// current document's objects that refer to a record; Next Reference (F10)
// and Previous Reference (Shift+F10) step through it.
#pragma once

#include <cstdint>

namespace dictionary {

constexpr int32_t kMaxReferences = 1024;

struct ReferenceEntry {
  int32_t object;     // the object to show
  int16_t messageId;  // string id of its status-line message, 0 for none
};

// Empties the list (allocating its buffer at the first call), puts the
// position before the first entry and turns adding on.
void ClearReferenceList();
// Whether AddReference appends; ClearReferenceList turns it on.
void SetReferenceListAdding(int16_t on);
// Appends an entry; nothing while adding is off or the list is full.
void AddReference(int32_t object, int16_t messageId);
// The number of entries (the method layer enables F10 and Shift+F10 on it).
int32_t GetReferenceListCount();
// The entry at the index (0 .. count - 1), or {0, 0} outside; and the
// position of the last step (-1 before the first).
ReferenceEntry GetReferenceEntry(int32_t index);
int32_t GetReferenceListPosition();

// The commands 10116 (F10) and 10117 (Shift+F10): step to the next or the
// previous entry and show its object and message. 1.
int16_t GoToNextReference();
int16_t GoToPreviousReference();

}  // namespace dictionary
