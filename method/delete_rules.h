// What the method layer checks, asks and cleans up when objects of a model
// are deleted, and the label squiggles that go along on Cut and Copy.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace method {

using store::ObjectId;

// Delete and Cut with several objects selected: 1 when the engine shall
// delete the (reduced) selection, 0 when the command is consumed.
int16_t DeleteSelectionWithRules();
// For one object: 1 when the engine shall delete it, 0 when refused.
int16_t DeleteObjectWithRules(ObjectId object);
// 1 to go on, 0 to refuse; asked becomes 1 when a question was answered Yes.
int16_t CheckDeleteConfirmation(ObjectId object, int16_t* asked);
// The clean-up before the engine deletes the object. Always 1.
int16_t PrepareObjectDelete(ObjectId object);
// The BeforeDeleteNode, BeforeDeleteConnector and AfterDeleteConnector hooks.
int16_t PrepareNodeDelete(ObjectId node);
int16_t PrepareArrowDelete(ObjectId arrow);
int16_t HandleArrowDeleted(ObjectId arrow, ObjectId source_node, ObjectId destination_node,
                           int16_t orientation, ObjectId source_end, ObjectId destination_end,
                           ObjectId page);
// 1 when the blank label node of an unbounded arrow was deleted.
int16_t DeleteOrphanLabelNode(ObjectId node);
// Deletes an object with the two connector-delete slots emptied meanwhile.
void DeleteObjectWithoutArrowHooks(ObjectId object);
// The deferred renumbering of the boxes after a single activity box was
// deleted (a direct job of the deferred task).
int16_t RenumberAfterDeleteJob();
void AddSquigglesToSelection();
void RemoveSquigglesFromSelection();

}  // namespace method
