// The id map of the last read or paste and the rewriting of an inserted
// page's method items through it.
#include "idef0/inserted_ids.h"

#include <cstring>
#include <unordered_map>
#include <vector>

#include "idef0/arrow_labels.h"
#include "idef0/arrow_network.h"
#include "idef0/arrow_network_item.h"
#include "idef1x/object_kinds.h"
#include "method/method_codes.h"
#include "method/method_utilities.h"
#include "method/node_labels.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"
#include "store/memory_blocks.h"
#include "store/object_tree.h"

namespace idef0 {

namespace {

constexpr store::AttributeTag kItemEntityAttributes = 63512;
constexpr store::AttributeTag kItemRelationshipMarker = 63516;
constexpr store::AttributeTag kItemRelationshipLabel = 63517;
// An entity's attribute item is a row of 16-byte records; the last 4 bytes of each, from offset
// 12, hold an object id.
constexpr uint32_t kEntityAttributeSize = 16;
constexpr uint32_t kEntityAttributeLineOffset = 12;

// The kept map: the reader's two arrays, locked while kept, and an index
// from old id to position so that every lookup is one probe however many
// objects the read brought.
struct KeptIdMap {
  // Owned by the map once KeepIdMap has taken them; ReleaseIdMap unlocks and frees both.
  store::DataHandle oldIds = 0, newIds = 0;
  // Points into the locked newIds block, so it is valid only as long as that lock is held.
  const uint32_t* newTable = nullptr;
  int32_t count = 0;
  std::unordered_map<uint32_t, int32_t> positionOf;
};
KeptIdMap g_map;

uint32_t ReadU32(const uint8_t* p) {
  uint32_t v = 0;
  // Copying the bytes puts no alignment demand on the position inside an item.
  std::memcpy(&v, p, 4);
  return v;
}
void WriteU32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// Sets the object's 4-byte id item only where the object already has one.
void SetIdItemIfPresent(ObjectId object, store::AttributeTag tag, ObjectId value) {
  uint32_t length = 0;
  if (object && store::GetAttributeItemSize(object, tag, &length) && length == 4)
    store::SetAttributeItem(object, tag, &value, 4);
}

void RemapSegmentLabel(ObjectId root, NetworkSegmentRecord& segment) {
  if (segment.label == 0) return;
  // The attach point is translated first because its links are read from the object under its new
  // id. If it did not come along, the segment is left with label 0.
  const ObjectId attach = MapInsertedObjectId(segment.label);
  segment.label = attach;
  if (attach == 0) return;
  AnchorLinks links{};
  if (!GetAnchorLinks(attach, &links)) return;
  // The root is the port being rewritten, which already has its new id, so it is assigned and not
  // looked up in the map.
  links.root = root;
  links.label = MapInsertedObjectId(links.label);
  links.line = MapInsertedObjectId(links.line);
  store::SetAttributeItem(attach, kItemAnchorLinks, &links, sizeof links);
  // The label and the line each point back at the attach point, so both directions must change
  // together. A partner that mapped to 0 is skipped.
  SetIdItemIfPresent(links.label, kItemLabelAnchor, attach);
  SetIdItemIfPresent(links.line, kItemSquiggleAnchor, attach);
}

// Rewrites the network rooted at the port. An item that does not hold
// together is left as it is: the network code reads it as no network.
void RemapPortNetwork(ObjectId port) {
  uint32_t size = 0;
  if (!store::GetAttributeItemSize(port, kItemArrowNetwork, &size) || size == 0) return;
  std::vector<uint8_t> bytes(size);
  if (!store::GetAttributeItem(port, kItemArrowNetwork, bytes.data(), size)) return;
  NetworkRecord record;
  if (!ReadNetworkRecord(bytes.data(), bytes.size(), &record)) return;
  for (ObjectId& member : record.members) {
    // A member the map does not hold becomes 0, and SetIdItemIfPresent then passes over it.
    member = MapInsertedObjectId(member);
    SetIdItemIfPresent(member, kItemNetworkRootLink, port);
  }
  for (NetworkEndRow& end : record.ends) end.object = MapInsertedObjectId(end.object);
  for (NetworkSegmentRecord& segment : record.segments) RemapSegmentLabel(port, segment);
  const std::vector<uint8_t> written = WriteNetworkRecord(record);
  store::SetAttributeItem(port, kItemArrowNetwork, written.data(), static_cast<uint32_t>(written.size()));
}

void RemapEntityAttributeLines(ObjectId entity) {
  uint8_t* data = nullptr;
  uint32_t length = 0;
  uint32_t size = 0;
  if (!store::GetAttributeItemSize(entity, kItemEntityAttributes, &size) || size < kEntityAttributeSize) return;
  // The item is changed in place through this pointer, so no store call follows the loop.
  if (!store::FindAttributeItem(entity, kItemEntityAttributes, &data, &length) || !data) return;
  // Only whole records are touched: with 40 bytes, those at 0 and 16 are translated and the last 8
  // bytes stay as they are.
  for (uint32_t at = 0; at + kEntityAttributeSize <= length; at += kEntityAttributeSize) {
    uint8_t* line = data + at + kEntityAttributeLineOffset;
    WriteU32(line, MapInsertedObjectId(ReadU32(line)));
  }
}

void RemapIdef1xNode(ObjectId node) {
  switch (method::GetMethodObjectCode(node)) {
    case method::kCodeEntityBox:
    case method::kCodeEntityBoxSecond:
      RemapEntityAttributeLines(node);
      break;
    case method::kCodeCategorySymbol:
    case method::kCodeCategorySymbolSecond:
      RemapIdItem(node, kItemRelationshipLabel);
      break;
    case method::kCodeRelationshipMarker:
    case method::kCodeDiscriminatorMarker:
      RemapIdItem(node, kItemRelationshipMarker);
      break;
    default:
      break;
  }
}

void RemapPage(ObjectId page) {
  // Ports lie two levels down: the node's first child heads its parts, and the parts are that
  // child's children.
  for (ObjectId node = store::GetFirstChild(store::GetNodeHeader(page)); node; node = store::GetNextSibling(node))
    for (ObjectId part = store::GetFirstChild(store::GetFirstChild(node)); part; part = store::GetNextSibling(part)) {
      uint32_t code = 0;
      if (api::GetRegionId(part, &code) && code == method::kRegionPort) RemapPortNetwork(part);
    }
  // Networks are rewritten on every kind of page; the items below are looked for on IDEF1X pages
  // alone.
  if (method::GetPageType(page) != method::kPageIdef1x) return;
  for (ObjectId node = store::GetFirstChild(store::GetNodeHeader(page)); node; node = store::GetNextSibling(node))
    RemapIdef1xNode(node);
  for (ObjectId line = store::GetFirstChild(store::GetConnectorHeader(page)); line;
       line = store::GetNextSibling(line)) {
    const int32_t code = idef1x::GetArrowRelationshipCode(line);
    if (code >= 100 && code <= 102) RemapIdItem(line, kItemRelationshipLabel);
  }
}

}  // namespace

int16_t KeepIdMap(store::DataHandle oldIds, store::DataHandle newIds, int32_t count) {
  // The earlier arrays must go before their handles are overwritten, or they would stay locked
  // with no owner. The handles passed in must therefore not be the ones already kept.
  ReleaseIdMap();
  g_map.oldIds = oldIds;
  g_map.newIds = newIds;
  const auto* oldTable = oldIds ? static_cast<const uint32_t*>(store::LockDataHandle(oldIds)) : nullptr;
  g_map.newTable = newIds ? static_cast<const uint32_t*>(store::LockDataHandle(newIds)) : nullptr;
  // A count past either array would read beyond it: only what both hold.
  int32_t held = count < 0 ? 0 : count;
  for (store::DataHandle h : {oldIds, newIds}) {
    const uint32_t size = h ? store::GetDataHandleSize(h) : 0;
    // With a count of 10, an old array of 40 bytes and a new one of 24, held stays 10 and then
    // drops to 6.
    if (static_cast<uint32_t>(held) > size / 4) held = static_cast<int32_t>(size / 4);
  }
  // An array that cannot be locked makes the map empty, but the handles stay kept so that
  // ReleaseIdMap can free them.
  if (!oldTable || !g_map.newTable) held = 0;
  g_map.count = held;
  g_map.positionOf.reserve(static_cast<size_t>(held));
  // try_emplace leaves an existing key alone, which is what makes the first entry of a repeated
  // old id win.
  for (int32_t i = 0; i < held; ++i) g_map.positionOf.try_emplace(oldTable[i], i);
  return 0;
}

void ReleaseIdMap() {
  // A map whose count came out as 0 may still own handles, so the count alone does not tell that
  // nothing is kept.
  if (g_map.oldIds == 0 && g_map.newIds == 0 && g_map.count == 0) return;
  for (store::DataHandle h : {g_map.oldIds, g_map.newIds})
    if (h) {
      store::UnlockDataHandle(h);
      store::FreeDataHandle(h);
    }
  // Also clears the index and the table pointer, so a later lookup cannot reach the freed array.
  g_map = KeptIdMap{};
}

ObjectId MapInsertedObjectId(ObjectId oldId) {
  if (g_map.count == 0) return 0;
  const auto it = g_map.positionOf.find(oldId);
  return it == g_map.positionOf.end() ? 0 : g_map.newTable[it->second];
}

int16_t RemapIdItem(ObjectId object, store::AttributeTag tag) {
  uint32_t length = 0;
  if (!object || !store::GetAttributeItemSize(object, tag, &length) || length != 4) return 0;
  ObjectId id = 0;
  store::GetAttributeItem(object, tag, &id, 4);
  // An id outside the map is stored as 0 and the result is still 1. Each item must be translated
  // once only: a second pass would look the new id up as if it were an old one.
  id = MapInsertedObjectId(id);
  store::SetAttributeItem(object, tag, &id, 4);
  return 1;
}

void RemapInsertedPage(ObjectId page) {
  // Without a map every id would read as none and the networks would lose
  // all their members: there is nothing to translate by.
  if (g_map.count == 0 || !store::IsPage(page)) return;
  int32_t count = 0;
  ObjectId* pages = nullptr;
  if (method::ListPageSubtree(page, &count, &pages) && pages)
    for (int32_t i = 0; i < count; ++i) RemapPage(pages[i]);
  // Freed here even when the listing reported failure but left a buffer.
  if (pages) store::FreeFarBuffer(pages);
}

}  // namespace idef0
