// What the tests of the object members compare: the whole object table with
// the blocks its live objects own, and the defaults of new objects and
// connectors, taken before a call and compared after it.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/attribute_defaults.h"
#include "engine/connector_settings.h"
#include "engine/object_utilities.h"
#include "shell/settings_values.h"
#include "store/memory_blocks.h"
#include "store/object_fields.h"
#include "store/object_table.h"

namespace api_testing {

using store::ObjectField;
using store::ObjectId;

inline void AppendBytes(std::vector<uint8_t>* out, const void* p, size_t n) {
  const auto* b = static_cast<const uint8_t*>(p);
  out->insert(out->end(), b, b + n);
}

// The bytes of a data block, with its size in front (an empty block and a
// missing one differ).
inline void AppendBlock(std::vector<uint8_t>* out, uint32_t handle) {
  const uint32_t size = handle ? store::GetDataBlockSize(handle) : 0;
  AppendBytes(out, &size, sizeof size);
  if (size == 0) return;
  const void* data = store::LockDataBlock(handle);
  if (data) AppendBytes(out, data, size);
  store::UnlockDataBlock(handle);
}

// Every record of the table, and for each live object the blocks it owns:
// attribute list, text block and its characters, page name, point list and
// outline, picture, connector route.
//
// With byContent the handles of owned blocks are left out of the records and
// the text block's own bytes (which hold handles) too: what Undo must give
// back, since it restores owned data as copies in new blocks.
inline std::vector<uint8_t> SnapshotObjectTable(bool byContent = false) {
  std::vector<uint8_t> out;
  const uint32_t capacity = store::GetObjectTableCapacity();
  for (ObjectId id = 0; id < capacity; ++id) {
    if (byContent && !store::IsValidObject(id)) continue;
    const int32_t kind = store::GetObjectKind(id);
    const auto shape = static_cast<uint32_t>(store::GetObjectField(id, ObjectField::Shape));
    store::ObjectRecord record = *store::ReadableRecord(id);
    if (byContent) {
      const bool shaped = kind == store::ObjectKind::Node || kind == store::ObjectKind::Region;
      for (ObjectField f : {ObjectField::UserData, ObjectField::Text})
        store::SetRecordField(&record, f, 0);
      if (kind == store::ObjectKind::Page) store::SetRecordField(&record, ObjectField::PageName, 0);
      if (kind == store::ObjectKind::Connector) store::SetRecordField(&record, ObjectField::ConnectorPoints, 0);
      if (shaped && shape >= store::ShapeCode::Polygon && shape <= store::ShapeCode::Polyline) {
        store::SetRecordField(&record, ObjectField::PointList, 0);
        store::SetRecordField(&record, ObjectField::OutlinePoints, 0);
      }
    }
    AppendBytes(&out, record.bytes, store::kObjectRecordSize);
    if (!store::IsValidObject(id)) continue;
    auto field = [&](ObjectField f) { return static_cast<uint32_t>(store::GetObjectField(id, f)); };
    if (field(ObjectField::Flags) & store::ObjectFlag::USERDATA) AppendBlock(&out, field(ObjectField::UserData));
    if (kind == store::ObjectKind::Node || kind == store::ObjectKind::Region || kind == store::ObjectKind::Connector) {
      if (!byContent) AppendBlock(&out, field(ObjectField::Text));
      AppendBlock(&out, engine::GetObjectTextBuffer(id));
    }
    if (kind == store::ObjectKind::Page) AppendBlock(&out, field(ObjectField::PageName));
    if (kind == store::ObjectKind::Connector) AppendBlock(&out, field(ObjectField::ConnectorPoints));
    if ((kind == store::ObjectKind::Node || kind == store::ObjectKind::Region) &&
        (shape == store::ShapeCode::Polygon || shape == store::ShapeCode::Polyline)) {
      AppendBlock(&out, field(ObjectField::PointList));
      AppendBlock(&out, field(ObjectField::OutlinePoints));
    }
    if ((kind == store::ObjectKind::Node || kind == store::ObjectKind::Region) && shape == store::ShapeCode::Picture)
      AppendBlock(&out, field(ObjectField::Picture));
  }
  return out;
}

// The defaults the id-0 members read and write.
struct Defaults {
  store::VisualAttributes visuals{};
  engine::ConnectorSettings connector{};
  int16_t wedgeStart = 0, wedgeEnd = 0;

  static Defaults Take() {
    Defaults d;
    d.visuals = engine::DefaultVisualAttributes();
    d.connector = *engine::EditCurrentConnectorSettings();
    d.wedgeStart = shell::GetDocumentSettings().WedgeStart;
    d.wedgeEnd = shell::GetDocumentSettings().WedgeEnd;
    return d;
  }
  void Restore() const {
    engine::DefaultVisualAttributes() = visuals;
    *engine::EditCurrentConnectorSettings() = connector;
    shell::GetDocumentSettings().WedgeStart = wedgeStart;
    shell::GetDocumentSettings().WedgeEnd = wedgeEnd;
  }
  bool operator==(const Defaults& o) const {
    return std::memcmp(&visuals, &o.visuals, sizeof visuals) == 0 &&
           std::memcmp(&connector, &o.connector, sizeof connector) == 0 && wedgeStart == o.wedgeStart &&
           wedgeEnd == o.wedgeEnd;
  }
};

// Both together: what a failed call must leave as it found.
struct StoreState {
  std::vector<uint8_t> table;
  Defaults defaults;
  static StoreState Take() { return StoreState{SnapshotObjectTable(), Defaults::Take()}; }
  bool operator==(const StoreState& o) const { return table == o.table && defaults == o.defaults; }
};

// Out-parameters filled with a pattern no member writes, to see that a
// failed call left them alone.
struct OutParams {
  uint32_t u32[4];
  int32_t i32[6];
  int16_t i16[6];
  uint8_t u8[4];
  ObjectId ids[4];
  store::RoutePoint points[64];
  uint8_t packed[8];
  OutParams() { std::memset(this, 0x5A, sizeof *this); }
  bool Untouched() const {
    const OutParams fresh;
    return std::memcmp(this, &fresh, sizeof *this) == 0;
  }
};

}  // namespace api_testing
