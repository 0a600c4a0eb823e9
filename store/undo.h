// Undo and redo of object-store changes.
//
// Every change of the object store first saves a snapshot of the object's
// record into the open undo step, at most once per object and step. A step is
// one user-level operation; engine commands open and close it around their
// work (steps nest: only the outermost close ends one), and the method layer
// may add custom entries with callbacks for data that does not live in object
// records. Undo replays a step's entries backwards; with redo on, the undone
// step moves to a second ring from which Redo replays it forward again.
//
// Each ring is circular with one level per step of history; the current
// level is the step being recorded or the last one recorded, and the level
// after it, the oldest, is reused when the ring wraps.
#pragma once

#include <cstdint>

#include "store/object_table.h"
#include "store/store_types.h"

namespace store {

// What is about to happen to an object whose record is being snapshot.
enum SnapshotMode : int32_t {
  kSnapshotCreated = 0,
  kSnapshotFieldsChanged = 1,
  kSnapshotDeleted = 2,
  kSnapshotOwnedDataChanging = 3,
};

// A custom entry's callback: called with (code, 0, address of the entry's
// value); code 1 performs the entry (undo, and redo again), code 2 discards
// it.
using UndoCallback = int16_t (*)(int16_t code, int16_t zero, uint32_t* value);
constexpr int16_t kUndoPerform = 1;
constexpr int16_t kUndoDiscard = 2;

// Entry kinds: 0 is an object snapshot, any other value a custom entry.
constexpr int32_t kUndoEntrySnapshot = 0;
constexpr int32_t kUndoEntryCustom = 1;

// Byte layout of an UndoSnapshot block: object, change mode, the copy of the
// whole record, the method layer's 4-byte extra area.
constexpr uint32_t kSnapshotObjectOffset = 0;
constexpr uint32_t kSnapshotModeOffset = 4;
constexpr uint32_t kSnapshotRecordOffset = 8;
constexpr uint32_t kSnapshotExtraOffset = kSnapshotRecordOffset + kObjectRecordSize;
constexpr uint32_t kSnapshotSize = kSnapshotExtraOffset + 4;

// ---- Configuration ----
// Undo off and levels nonzero: makes the undo ring of that many empty levels
// and, with redo, a redo ring of the same size (0 when a ring cannot be
// made; undo stays off). Undo on: levels nonzero changes the rings
// (ChangeUndoLevels), levels 0 destroys both with their entries and turns
// undo off. 1 otherwise.
int16_t ConfigureUndo(int32_t levels, int16_t redo);
// Fewer levels drop the oldest steps; more levels insert empty ones after
// the current level; then the redo ring is freed or made as redo goes off or
// comes on. Existing history otherwise stays. 0 when memory fails (nothing
// then changes).
int16_t ChangeUndoLevels(int32_t levels, int16_t redo);
// The switch (1 while the rings exist), the number of levels, the redo switch.
void GetUndoState(int16_t* on, int32_t* levels, int16_t* redo);
void GetUndoConfiguration(int16_t* on, int32_t* levels, int16_t* redo);
// Sets the recording switch (only while undo is on).
void EnableUndoRecording(int16_t on);

// ---- Steps ----
// Opens a step (or only counts when one is open). With recording off and
// force 0 the history is cleared instead and no step opens. Returns 0.
int16_t OpenUndoStep(int16_t force);
// Reopens the last step so that the following changes join it; nonzero when
// a step is now open (counted when one already was).
int16_t ContinueUndoStep(int16_t force);
// Closes the outermost open step; an empty step leaves no trace.
void CloseUndoStep();
int16_t UndoStepIsOpen();
// One step for the lifetime of a scope: a command's changes undo together.
struct ScopedUndoStep {
  ScopedUndoStep() { OpenUndoStep(0); }
  ~ScopedUndoStep() { CloseUndoStep(); }
  ScopedUndoStep(const ScopedUndoStep&) = delete;
  ScopedUndoStep& operator=(const ScopedUndoStep&) = delete;
};

// ---- Recording ----
// Saves the object's record into the open step before it changes. 1 when
// nothing was needed or the snapshot was taken; 0 when memory failed (the
// change then goes on unrecorded).
int32_t RecordUndoSnapshot(ObjectId object, int32_t mode);
// Appends an entry to the open step (1 and nothing done when none is open);
// 0 when memory fails.
int16_t AppendUndoEntry(int32_t kind, uint32_t value, UndoCallback callback);

// ---- Marks ----
// A mark lets an operation that fails half way put the object store back as
// it was when the operation began. From the mark on, every object's record
// is saved at its first change into the mark's own list, whether or not a
// step is open, undo is on or recording is off; marks nest, each keeping
// its own list. Rolling back restores every record changed since the mark
// and trims the open step (or the history) back to what it held then, so a
// later Undo of the enclosing step still works. Custom entries appended to
// the history since the mark are performed and dropped in the roll-back.
// Ending a mark ends every mark set after it; one that was not set or has
// ended is left alone.
struct UndoMark {
  void* level = nullptr;        // the mark's own saved records
  UndoMark* outer = nullptr;    // the mark set before this one, still open
  void* history_level = nullptr;  // the undo ring's current level at the mark
  uint32_t history_last = 0;    // its last entry then (0: it was empty)
  uint32_t history_last_mode = 0;
  int32_t history_advance = 0;  // levels the ring had moved on at the mark
  uint32_t history_generation = 0;
  int16_t active = 0;
};
// Starts the mark: 1, or 0 when memory fails (nothing is then marked).
int16_t SetUndoMark(UndoMark* mark);
// Undoes every object-store change since the mark, which then ends.
void RollBackToUndoMark(UndoMark* mark);
// Ends the mark keeping the changes; an open step still records them.
void ReleaseUndoMark(UndoMark* mark);

// ---- Replaying ----
int16_t CanUndo();
int16_t CanRedo();
// Replay the current step when CanUndo / CanRedo; 1 when one was replayed.
int16_t Undo();
int16_t Redo();
// Closes any step and empties both rings.
void ClearUndoHistory();

// ---- Owned data of a record ----
// Replaces every owned block the record refers to (attribute list, page
// name, outline polygon and point list, picture, connector route, text block
// with its buffer) by a copy of its own; the copy's text block is not being
// edited. 0 when a copy cannot be made; the record is then unchanged and
// nothing is left allocated.
int16_t DuplicateOwnedData(ObjectRecord* record);
// Frees every owned block the record refers to.
void FreeOwnedData(const ObjectRecord* record);

}  // namespace store
