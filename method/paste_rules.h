// The rules for objects a Paste, Duplicate or Move To Page placed: copied
// links stripped, codes and numbers made right for the page they landed on.
#pragma once

#include <cstdint>
#include <vector>

#include "store/store_types.h"

namespace method {

using store::ObjectId;

// The one-shot AfterPaste, AfterDuplicate and AfterMoveToPage callbacks.
int16_t HandleAfterPaste(ObjectId* nodes, int16_t count, ObjectId* connectors,
                         int16_t connector_count);
int16_t HandleAfterDuplicate(ObjectId* nodes, int16_t count, ObjectId* connectors,
                             int16_t connector_count, ObjectId* more_connectors,
                             int16_t more_count);
int16_t HandleAfterMoveToPage(ObjectId* nodes, int16_t count, ObjectId* connectors,
                              int16_t connector_count);
// The rules for newly placed objects; the result of the last step.
int16_t RunPasteRules(ObjectId* nodes, int16_t count, ObjectId* connectors,
                      int16_t connector_count);
// The part paste and move share.
int16_t FixPlacedObjects(ObjectId* nodes, int16_t count, ObjectId* connectors,
                         int16_t connector_count, int16_t moved);
// The boxes join the ones the deferred renumbering numbers (the refine
// list of the method settings).
void QueueForRenumbering(const std::vector<ObjectId>& boxes);
// Numbers every activity box again (the Set Options apply step).
void RenumberAllBoxes();

}  // namespace method
