/*
 * Lets one object field hold either an owned data block or a plain number, with the USERDATA flag
 * alone telling which. The block calls go through GetUserDataBlock, which records undo as it
 * reads, while the size query peeks instead so that asking changes nothing. The plain-value calls
 * refuse while the flag is set, so a block's handle is neither overwritten nor handed out as a
 * number.
 */
#include "store/user_data_block.h"

#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace store {
namespace {

bool HasUserData(ObjectId object) {
  return (static_cast<uint32_t>(GetObjectField(object, ObjectField::Flags)) & ObjectFlag::USERDATA) != 0;
}

// The block without a snapshot, for the size query.
DataHandle PeekUserDataBlock(ObjectId object) {
  if (GetObjectKind(object) == 0 || !HasUserData(object)) return 0;
  return static_cast<DataHandle>(GetObjectField(object, ObjectField::UserData));
}

}  // namespace

DataHandle GetUserDataBlock(ObjectId object) {
  if (GetObjectKind(object) == 0 || !HasUserData(object)) return 0;
  return static_cast<DataHandle>(GetObjectFieldForEdit(object, ObjectField::UserData, 1));
}

DataHandle CreateUserDataBlock(ObjectId object, uint32_t n) {
  if (IsDummyObjectRecord(GetObjectRecord(object))) return 0;
  // The old block goes before the new one is allocated, so a failed allocation leaves the object
  // with no block, the flag clear and the field 0.
  if (GetUserDataBlock(object)) FreeUserDataBlock(object);
  DataHandle h = AllocDataBlock(n);
  if (!h) return 0;
  SetObjectField(object, ObjectField::UserData, static_cast<int32_t>(h));
  SetObjectFlags(object, ObjectFlag::USERDATA, 1);
  return h;
}

int16_t FreeUserDataBlock(ObjectId object) {
  // The handle is read before the flag is cleared: GetUserDataBlock answers 0 once the flag is
  // clear, and the block would then never be freed.
  DataHandle h = GetUserDataBlock(object);
  SetObjectFlags(object, ObjectFlag::USERDATA, 0);
  if (h) FreeDataBlock(h);
  SetObjectField(object, ObjectField::UserData, 0);
  return h ? 1 : 0;
}

uint32_t GetUserDataSize(ObjectId object) {
  DataHandle h = PeekUserDataBlock(object);
  return h ? GetDataBlockSize(h) : 0;
}

int16_t ResizeUserDataBlock(ObjectId object, uint32_t n) {
  DataHandle h = GetUserDataBlock(object);
  if (!h) return 0;
  DataHandle r = ResizeDataBlock(h, n);
  if (!r) return 0;
  SetObjectField(object, ObjectField::UserData, static_cast<int32_t>(r));
  return 1;
}

int16_t SetObjectUserValue(ObjectId object, int32_t value) {
  if (HasUserData(object)) return 0;
  SetObjectField(object, ObjectField::UserData, value);
  return 1;
}

int16_t GetObjectUserValue(ObjectId object, int32_t* value) {
  if (HasUserData(object)) return 0;
  *value = GetObjectFieldForEdit(object, ObjectField::UserData, 1);
  return 1;
}

void* LockUserDataBlock(ObjectId object) {
  DataHandle h = GetUserDataBlock(object);
  return h ? LockDataBlock(h) : nullptr;
}

int16_t UnlockUserDataBlock(ObjectId object) {
  DataHandle h = GetUserDataBlock(object);
  if (!h) return 0;
  UnlockDataBlock(h);
  return 1;
}

}  // namespace store
