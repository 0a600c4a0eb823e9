// Undo and redo of object-store changes.
//
// Every change of the object store first saves a snapshot of the object's
// record into the open undo step, at most once per object and step. A step is
// one user-level operation; undo replays its entries backwards, and with redo
// on the undone step moves to a second ring from which Redo replays it.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace store {

// What is about to happen to an object whose record is being snapshot.
enum SnapshotMode : int32_t {
  kSnapshotCreated = 0,
  kSnapshotFieldsChanged = 1,
  kSnapshotDeleted = 2,
  kSnapshotOwnedDataChanging = 3,
};

// Saves the object's record into the open step before it changes. 1 when
// nothing was needed or the snapshot was taken; 0 when memory failed (the
// change then goes on unrecorded).
int32_t RecordUndoSnapshot(ObjectId object, int32_t mode);

}  // namespace store
