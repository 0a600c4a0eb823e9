// Helpers shared by the undo tests: a fresh store, objects with owned data,
// and a count of the memory blocks alive, which shows leaks and early frees.
#pragma once

#include <cstring>
#include <string>

#include "engine/text_block.h"
#include "store/hook_table.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/undo.h"

namespace store::testing {

// Every block handle that is allocated right now.
inline int CountLiveHandles() {
  int n = 0;
  for (uint32_t pool = 1; pool <= CountDescriptorPools(); ++pool) {
    for (uint32_t slot = 0; slot < static_cast<uint32_t>(kDescriptorsPerPool); ++slot) {
      if (GetBlockDescriptor((pool << 16) | slot) != nullptr) ++n;
    }
  }
  return n;
}

// Starts the handle layer and an empty object store with undo as given.
inline void ResetStore(int32_t levels, int16_t redo) {
  ConfigureUndo(0, 0);
  ClearHookTable();
  InitHandleLayer();
  ResetObjectStore();
  ConfigureUndo(levels, redo);
  EnableUndoRecording(1);  // an earlier test may have turned it off
}

// A node on the root, made outside any step unless one is open.
inline ObjectId MakeNode(int32_t fill = 0) {
  ObjectId id = NewObjectId();
  SetObjectField(id, ObjectField::Parent, 1);
  SetObjectField(id, ObjectField::Kind, ObjectKind::Node);
  SetObjectField(id, ObjectField::Shape, ShapeCode::Box);
  SetObjectField(id, ObjectField::Fill, fill);
  return id;
}

// Gives the object a text block holding the text (the old one is disposed).
inline void SetText(ObjectId id, const std::string& text) {
  BlockHandle old_block = static_cast<BlockHandle>(
      GetObjectFieldForEdit(id, ObjectField::Text, 1));
  BlockHandle block = engine::NewTextBlock(Rect{0, 0, 20, 100}, Rect{0, 0, 20, 100});
  BlockHandle buffer = engine::GetTextBuffer(block);
  ResizeHandle(buffer, static_cast<uint32_t>(text.size()));
  std::memcpy(GetHandleData(buffer), text.data(), text.size());
  engine::SetTextBlockField(block, engine::TextBlockField::Length,
                            static_cast<int16_t>(text.size()));
  SetObjectField(id, ObjectField::Text, static_cast<int32_t>(block));
  engine::DisposeTextBlock(old_block);
}

// The object's text, or "<none>".
inline std::string TextOf(ObjectId id) {
  BlockHandle block = static_cast<BlockHandle>(GetObjectField(id, ObjectField::Text));
  if (block == 0) return "<none>";
  BlockHandle buffer = engine::GetTextBuffer(block);
  int16_t length = engine::GetTextBlockField(block, engine::TextBlockField::Length);
  if (buffer == 0 || GetHandleSize(buffer) < static_cast<uint32_t>(length)) return "<bad>";
  return std::string(static_cast<const char*>(GetHandleData(buffer)),
                     static_cast<size_t>(length));
}

// What a delete does to the store: snapshot, the owned data freed, the id
// given back. The record keeps its stale handles, the hardest case for undo.
inline void DeleteObject(ObjectId id) {
  RecordUndoSnapshot(id, kSnapshotDeleted);
  FreeOwnedData(GetObjectRecord(id));
  MarkObjectIdFree(id);
}

}  // namespace store::testing
