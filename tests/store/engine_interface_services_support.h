// What the service members' tests compare: the whole object table with
// every block it owns, so that "a failed call changes nothing" is checked
// byte for byte.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/object_utilities.h"
#include "shell/page_window.h"
#include "store/engine_interface.h"
#include "store/memory_blocks.h"
#include "tests/engine/page_program_fixture.h"
#include "store/object_table.h"

namespace store::testing {

struct StoreImage {
  std::vector<uint8_t> records;  // every live record, preceded by its id
  std::vector<uint8_t> blocks;   // every live block handle, its size and data
  bool operator==(const StoreImage& o) const { return records == o.records && blocks == o.blocks; }
};

inline void AppendWord(std::vector<uint8_t>* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The records of every used id and the contents of every allocated block:
// a record's owned blocks (texts, names, attribute lists, point lists) are
// all among them.
inline StoreImage TakeStoreImage() {
  StoreImage image;
  const uint32_t capacity = GetObjectTableCapacity();
  for (ObjectId id = 1; id < capacity; ++id) {
    if (IsObjectIdFree(id)) continue;
    AppendWord(&image.records, id);
    const ObjectRecord* r = GetObjectRecord(id);
    const size_t at = image.records.size();
    image.records.insert(image.records.end(), r->bytes, r->bytes + kObjectRecordSize);
    // Undo gives a page its name back in a block of its own: the name
    // counts, not the handle it sits in (the blocks below still show a
    // handle that changes).
    if (GetObjectKind(id) == ObjectKind::Page) {
      constexpr size_t kPageNameOffset = 88 + 4;
      std::memset(&image.records[at + kPageNameOffset], 0, 4);
      char name[256] = {};
      engine::CopyPageName(id, name);
      image.records.insert(image.records.end(), name, name + std::strlen(name) + 1);
    }
  }
  for (uint32_t pool = 1; pool <= CountDescriptorPools(); ++pool) {
    for (uint32_t slot = 0; slot < static_cast<uint32_t>(kDescriptorsPerPool); ++slot) {
      const BlockHandle h = (pool << 16) | slot;
      if (GetBlockDescriptor(h) == nullptr) continue;
      const uint32_t size = GetHandleSize(h);
      AppendWord(&image.blocks, h);
      AppendWord(&image.blocks, size);
      if (const auto* data = static_cast<const uint8_t*>(GetHandleData(h)))
        image.blocks.insert(image.blocks.end(), data, data + size);
    }
  }
  return image;
}

// What a client of the interface builds on the page in one undo bracket:
// two boxes with texts joined by a labelled arrow, a label box, and the
// page renamed; then it redraws what it made.
inline void BuildClientModel(ObjectId page) {
  ASSERT_EQ(api::BeginUndoableChange(0), 1);
  const ObjectId order = engine::testing::AddBoxToPage(page, 250, 250, 220, 120);
  const ObjectId ship = engine::testing::AddBoxToPage(page, 750, 250, 220, 120);
  const ObjectId label = engine::testing::AddBoxToPage(page, 500, 600, 300, 80);
  ASSERT_EQ(engine::ReplaceObjectText(order, "Take Order"), 1);
  ASSERT_EQ(engine::ReplaceObjectText(ship, "Ship Goods"), 1);
  ASSERT_EQ(engine::ReplaceObjectText(label, "Client model"), 1);
  const ObjectId arrow = engine::testing::ConnectCentres(page, order, ship);
  ASSERT_TRUE(arrow);
  ASSERT_EQ(engine::ReplaceObjectText(arrow, "order"), 1);
  char name[256] = {};
  int16_t number = 0;
  shell::GetPageNameAndNumber(page, name, &number);
  shell::SetPageNameAndNumber(page, "Order to Delivery", number);
  ASSERT_EQ(api::EndUndoableChange(), 1);
  for (ObjectId o : {order, ship, label, arrow}) api::RedrawObject(o);
  harness::PumpUntilIdle();
}

}  // namespace store::testing
