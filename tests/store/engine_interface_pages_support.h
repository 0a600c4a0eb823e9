// What the tests of the page members of the engine call interface share: an
// image of the object table with the blocks its objects own, to show that a
// refused call changed nothing, and a sentinel for out-parameters.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/text_block.h"
#include "store/memory_blocks.h"
#include "store/object_fields.h"
#include "store/object_table.h"

namespace api::testing {

// Every record's bytes, and for each live object the bytes of its text
// block with its character buffer, its page name and its point list. Undo
// puts copies of owned blocks back: with sameContent the handles of owned
// blocks are left out of the records, their contents stay in the image.
inline std::vector<uint8_t> TableImage(bool sameContent = false) {
  std::vector<uint8_t> image;
  auto appendBlock = [&image](uint32_t handle) {
    if (handle == 0) return;
    const uint32_t size = store::GetDataBlockSize(handle);
    const auto* data = static_cast<const uint8_t*>(store::LockDataBlock(handle));
    const uint8_t sizeBytes[4] = {static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8),
                                  static_cast<uint8_t>(size >> 16), static_cast<uint8_t>(size >> 24)};
    image.insert(image.end(), sizeBytes, sizeBytes + 4);
    if (data) image.insert(image.end(), data, data + size);
    store::UnlockDataBlock(handle);
  };
  const uint32_t capacity = store::GetObjectTableCapacity();
  for (store::ObjectId id = 1; id < capacity; ++id) {
    const store::ObjectRecord* record = store::GetObjectRecord(id);
    if (record == nullptr) continue;
    const size_t at = image.size();
    image.insert(image.end(), record->bytes, record->bytes + store::kObjectRecordSize);
    if (store::IsObjectIdFree(id)) continue;
    const int32_t kind = store::GetObjectKind(id);
    if (sameContent) {
      auto clear = [&](store::ObjectField field) {
        const store::FieldSlot slot = store::detail::kFieldSlots[static_cast<int>(field)];
        std::memset(image.data() + at + slot.offset, 0, static_cast<size_t>(slot.width));
      };
      clear(store::ObjectField::UserData);
      if (kind & (store::ObjectKind::Node | store::ObjectKind::Connector | store::ObjectKind::Region))
        clear(store::ObjectField::Text);
      if (kind == store::ObjectKind::Page) clear(store::ObjectField::PageName);
      if (kind == store::ObjectKind::Node) {
        clear(store::ObjectField::PointList);
        clear(store::ObjectField::OutlinePoints);
      }
      if (kind == store::ObjectKind::Connector) clear(store::ObjectField::ConnectorPoints);
    }
    if (kind & (store::ObjectKind::Node | store::ObjectKind::Connector | store::ObjectKind::Region)) {
      const store::BlockHandle text = engine::GetTextBlock(id);
      appendBlock(text);
      if (text) appendBlock(engine::GetTextBuffer(text));
    }
    if (kind == store::ObjectKind::Page)
      appendBlock(static_cast<uint32_t>(store::GetObjectField(id, store::ObjectField::PageName)));
    if (kind == store::ObjectKind::Node)
      appendBlock(static_cast<uint32_t>(store::GetObjectField(id, store::ObjectField::PointList)));
  }
  return image;
}

// A value no member writes by chance.
constexpr int16_t kUntouched16 = 0x5A5A;
constexpr int32_t kUntouched32 = 0x5A5A5A5A;

}  // namespace api::testing
