// Least bodies of the delete and paste rules until they are built: the
// engine deletes and places as it would without the method layer.
#include "method/delete_rules.h"
#include "method/paste_rules.h"

namespace method {

int16_t DeleteSelectionWithRules() { return 1; }
int16_t DeleteObjectWithRules(ObjectId) { return 1; }
int16_t CheckDeleteConfirmation(ObjectId, int16_t* asked) {
  if (asked) *asked = 0;
  return 1;
}
int16_t PrepareObjectDelete(ObjectId) { return 1; }
int16_t PrepareNodeDelete(ObjectId) { return 1; }
int16_t PrepareArrowDelete(ObjectId) { return 1; }
int16_t HandleArrowDeleted(ObjectId, ObjectId, ObjectId, int16_t, ObjectId, ObjectId, ObjectId) {
  return 1;
}
int16_t DeleteOrphanLabelNode(ObjectId) { return 0; }
void DeleteObjectWithoutArrowHooks(ObjectId) {}
int16_t RenumberAfterDeleteJob() { return 1; }
void AddSquigglesToSelection() {}
void RemoveSquigglesFromSelection() {}

int16_t HandleAfterPaste(ObjectId*, int16_t, ObjectId*, int16_t) { return 1; }
int16_t HandleAfterDuplicate(ObjectId*, int16_t, ObjectId*, int16_t, ObjectId*, int16_t) {
  return 1;
}
int16_t HandleAfterMoveToPage(ObjectId*, int16_t, ObjectId*, int16_t) { return 1; }
int16_t RunPasteRules(ObjectId*, int16_t, ObjectId*, int16_t) { return 1; }
int16_t FixPlacedObjects(ObjectId*, int16_t, ObjectId*, int16_t, int16_t) { return 1; }
void RenumberAllBoxes() {}

}  // namespace method
