// What the method layer checks, asks and cleans up when objects of a model
// are deleted, and the label squiggles that go along on Cut and Copy.
#pragma once

#include <cstdint>
#include <vector>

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
// Cut and Copy of several objects: the squiggles between selected labels
// and their selected attach points join the selection, and leave it again
// afterwards.
void AddSquigglesToSelection();
void RemoveSquigglesFromSelection();

// ---- the list of objects a multiple delete works through ----

// Copies the selection into the list and rewinds; 0 (no list) when not
// more than one object is selected.
int16_t BeginDeleteList();
void RewindDeleteList();
// The entry at the cursor, the cursor advanced; 0 at the end.
ObjectId NextDeleteListEntry();
// Removes the object, keeping the cursor on the entry it was to give next.
void RemoveFromDeleteList(ObjectId object);
void AddToDeleteList(ObjectId object);
// The entries left become the selection (none: the current object is
// cleared); the list is freed.
void EndDeleteList();
// 1 while a multiple delete has its list.
int16_t IsDeleteListActive();

// Messages of the delete confirmations.
constexpr uint16_t kAskArrowDecompositions = 63759;
constexpr uint16_t kAskBoxDecomposition = 63760;
constexpr uint16_t kAskBreakTextLink = 63761;
constexpr uint16_t kAskIcomsOnDecompositions = 63762;

// What the renumbering job after a delete keeps: the number and id of the
// single activity box deleted, and whether a box with a child page went.
struct DeletedBoxRecord {
  int16_t DeletedBoxNumber;
  ObjectId DeletedBox;
  int16_t SortAfterDelete;
};
DeletedBoxRecord& GetDeletedBoxRecord();
// The boxes of the page the renumbering moves down by one after box
// `number` was deleted, in page order.
std::vector<ObjectId> ListBoxesToRenumber(ObjectId page, int16_t number);

}  // namespace method
