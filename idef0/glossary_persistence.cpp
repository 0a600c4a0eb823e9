// The glossary on disk (item 63511), the merge of an imported page's
// glossary, the re-mapping of the imported links, and the link check that
// runs once after a model is loaded.
#include "idef0/glossary_persistence.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/object_utilities.h"
#include "idef0/arrow_labels.h"
#include "idef0/glossary_links.h"
#include "idef0/glossary_store.h"
#include "idef0/inserted_ids.h"
#include "idef1x/idef1x_seams.h"
#include "method/method_codes.h"
#include "method/method_layer_seams.h"
#include "method/method_settings.h"
#include "method/method_utilities.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"
#include "store/memory_blocks.h"

namespace idef0 {

namespace {

using store::ObjectId;

constexpr uint32_t kHeadsBytes = 26 * 4;
constexpr uint32_t kRecordBytes = 40;
constexpr store::AttributeTag kItemEntityAttributes = 63512;
constexpr uint32_t kEntityAttributeBytes = 16;
constexpr int16_t kCurrentMethodVersion = 26;

struct GlossaryIdPair {
  int32_t oldId;
  int32_t newId;
};
std::vector<GlossaryIdPair> g_pairs;

uint32_t Even(uint32_t n) { return n + (n & 1u); }

int32_t ReadInt(const uint8_t* p) {
  int32_t v = 0;
  std::memcpy(&v, p, 4);
  return v;
}
void WriteInt(uint8_t* p, int32_t v) { std::memcpy(p, &v, 4); }

uint32_t HandleSize(store::DataHandle h) { return h ? store::GetDataHandleSize(h) : 0; }

// The parts of a record in the order they lie behind it.
enum RecordPart { kPartName, kPartDefinition, kPartAliases, kPartData, kPartCount };
// Where each part's count sits in the record (the count fields keep the
// entry's order: name, aliases, definition, data).
constexpr uint32_t kCountOffset[kPartCount] = {16, 24, 20, 28};

store::DataHandle* PartHandle(GlossaryEntry* entry, int part) {
  switch (part) {
    case kPartName: return &entry->name;
    case kPartDefinition: return &entry->definition;
    case kPartAliases: return &entry->aliases;
    default: return &entry->typeData;
  }
}

// One record of an item, its parts checked to lie inside the item.
struct ItemRecord {
  const uint8_t* header = nullptr;
  const uint8_t* parts[kPartCount] = {};
  uint32_t counts[kPartCount] = {};
  uint32_t span = 0;
};

bool ReadRecordAt(const std::vector<uint8_t>& item, uint32_t offset, ItemRecord* record) {
  const uint64_t size = item.size();
  if (offset > size || size - offset < kRecordBytes) return false;
  record->header = item.data() + offset;
  uint64_t at = offset + kRecordBytes;
  for (int part = 0; part < kPartCount; ++part) {
    const auto count = static_cast<uint32_t>(ReadInt(record->header + kCountOffset[part]));
    const uint64_t padded = static_cast<uint64_t>(count) + (count & 1u);
    if (padded > size - at) return false;
    record->counts[part] = count;
    record->parts[part] = count ? item.data() + at : nullptr;
    at += padded;
  }
  record->span = static_cast<uint32_t>(at - offset);
  return true;
}

// A handle of the part's bytes; a text keeps its last byte a zero whatever
// the file holds, so that every text in the store ends inside its handle.
store::DataHandle PartToHandle(const ItemRecord& record, int part) {
  const uint32_t count = record.counts[part];
  if (count == 0) return 0;
  const store::DataHandle h = store::AllocDataHandle(count);
  if (!h) return 0;
  auto* p = static_cast<uint8_t*>(store::LockDataHandle(h));
  if (!p) {
    store::FreeDataHandle(h);
    return 0;
  }
  std::memcpy(p, record.parts[part], count);
  if (part != kPartData) p[count - 1] = 0;
  store::UnlockDataHandle(h);
  return h;
}

// Copies the object's item 63511 and removes it; false when there is none.
bool TakeGlossaryItem(ObjectId object, std::vector<uint8_t>* item) {
  uint32_t length = 0;
  if (!store::GetAttributeItemSize(object, kItemGlossary, &length)) return false;
  item->assign(length, 0);
  if (length) store::GetAttributeItem(object, kItemGlossary, item->data(), length);
  store::DeleteAttributeItem(object, kItemGlossary);
  return true;
}

std::unordered_set<ObjectId> PagesInSubtree(ObjectId page) {
  std::unordered_set<ObjectId> pages;
  int32_t count = 0;
  ObjectId* ids = nullptr;
  if (method::ListPageSubtree(page, &count, &ids) && ids) pages.insert(ids, ids + count);
  if (ids) store::FreeFarBuffer(ids);
  return pages;
}

// ---- The name order after a load ----

// Each linked entry is reached once from the heads, every id in range,
// every previous field naming the entry or marker before it, every marker
// the one of the following chain.
bool NameOrderIsSound(const std::vector<char>& loaded) {
  const int32_t* heads = GlossaryChainHeads();
  const int32_t capacity = GlossaryCapacity();
  std::vector<char> seen(static_cast<size_t>(capacity) + 1, 0);
  int32_t reached = 0;
  for (int32_t k = 0; k < 26; ++k) {
    const int32_t following = k < 25 ? -(k + 2) : 0;
    int32_t previous = -(k + 1);
    int32_t current = heads[k];
    while (current > 0) {
      if (current > capacity || !loaded[static_cast<size_t>(current)] || seen[static_cast<size_t>(current)])
        return false;
      const GlossaryEntry* entry = GlossaryEntryAt(current);
      if (entry->previous != previous) return false;
      seen[static_cast<size_t>(current)] = 1;
      ++reached;
      previous = current;
      current = entry->next;
    }
    if (current != following) return false;
  }
  int32_t linked = 0;
  for (int32_t id = 1; id <= capacity; ++id)
    if (loaded[static_cast<size_t>(id)] && IsGlossaryEntryLinked(id)) ++linked;
  return linked == reached;
}

// ---- Merging ----

void MarkEntityNameChanged(ObjectId owner) {
  if (!owner) return;
  const auto self = static_cast<int32_t>(owner);
  store::SetAttributeItem(owner, kItemEntityNameChangedMark, &self, 4);
}

// A merged entity named like one of this model: the box shows the new name
// with the number of the entry that had the name.
void ShowRenamedEntity(ObjectId owner, const char* name, int32_t existing) {
  const ObjectId region = owner ? FindRegionById(owner, method::kRegionEntityName) : 0;
  if (!region) return;
  const std::string text =
      std::string(name) + " /" + std::to_string(static_cast<long>(GetGlossaryEntryNumber(existing)));
  engine::ReplaceObjectText(region, text.c_str());
}

// The merged Attribute entry keeps its domain's length, precision and data
// type name; bound ICOM ids name ICOMs of the other model and go. A domain
// that cannot be read is kept as it came.
store::DataHandle MergedAttributeDomain(store::DataHandle domain) {
  int32_t length = 0, precision = 0, count = 0;
  char* datatype = nullptr;
  int32_t* bound = nullptr;
  if (!domain || !idef1x::UnpackAttributeDomain(domain, &length, &precision, &datatype, &bound, &count))
    return domain;
  const store::DataHandle packed = idef1x::PackAttributeDomain(length, precision, datatype, nullptr, 0);
  store::FreeFar(datatype);
  store::FreeFar(bound);
  if (!packed) return domain;
  store::FreeDataHandle(domain);
  return packed;
}

void MergeRecord(const ItemRecord& record, bool converting) {
  const int32_t id = NewGlossaryEntry();
  if (!id) return;  // the store cannot grow: the record is left out
  const int32_t type = ReadInt(record.header + 4);
  AddGlossaryIdPair(ReadInt(record.header), id);
  SetGlossaryEntryField(id, kGlossaryFieldType, type);
  SetGlossaryEntryField(id, kGlossaryFieldNumber, ReadInt(record.header + 8));
  const ObjectId owner = MapInsertedObjectId(static_cast<ObjectId>(ReadInt(record.header + 12)));
  SetGlossaryEntryField(id, kGlossaryFieldOwner, static_cast<int32_t>(owner));

  store::DataHandle name = PartToHandle(record, kPartName);
  if (name && (type == kGlossaryEntity || type == kGlossaryAttribute || type == kGlossaryRoleName)) {
    char* text = CopyGlossaryText(name);
    int32_t existing = 0;
    if (text && FindGlossaryEntry(type, text, 0, &existing)) {
      char* unique = MakeUniqueGlossaryName(type, text);
      if (unique) {
        store::FreeDataHandle(name);
        const auto size = static_cast<uint32_t>(std::strlen(unique)) + 1;
        name = store::AllocDataHandle(size);
        if (name) {
          std::memcpy(store::LockDataHandle(name), unique, size);
          store::UnlockDataHandle(name);
        }
        if (type == kGlossaryEntity) ShowRenamedEntity(owner, unique, existing);
        MarkEntityNameChanged(owner);
        store::FreeFar(unique);
      }
    }
    store::FreeFar(text);
  }
  SetGlossaryEntryField(id, kGlossaryFieldName, static_cast<int32_t>(name));
  SetGlossaryEntryField(id, kGlossaryFieldDefinition, static_cast<int32_t>(PartToHandle(record, kPartDefinition)));
  SetGlossaryEntryField(id, kGlossaryFieldAliases, static_cast<int32_t>(PartToHandle(record, kPartAliases)));

  store::DataHandle data = PartToHandle(record, kPartData);
  // A page of an older model keeps its old type data for the conversion.
  if (!converting) {
    if (type == kGlossaryIcom && data) {
      store::FreeDataHandle(data);
      data = 0;
    } else if (type == kGlossaryAttribute) {
      data = MergedAttributeDomain(data);
    }
  }
  SetGlossaryEntryField(id, kGlossaryFieldTypeData, static_cast<int32_t>(data));
  LinkGlossaryEntry(id);
}

// ---- Re-mapping ----

// The id the object's link item names; false when it has none.
bool ReadLinkItem(ObjectId object, int32_t* id) {
  uint32_t length = 0;
  *id = 0;
  if (!store::GetAttributeItemSize(object, kItemGlossaryLink, &length)) return false;
  uint8_t bytes[4] = {};
  store::GetAttributeItem(object, kItemGlossaryLink, bytes, 4);
  *id = length >= 4 ? ReadInt(bytes) : 0;
  return true;
}

void RemapObjectLink(ObjectId object) {
  int32_t oldId = 0;
  if (!ReadLinkItem(object, &oldId)) return;
  const int32_t newId = LookupGlossaryIdPair(oldId);
  if (newId) {
    SetObjectGlossaryId(object, newId);
    return;
  }
  // An id without a pair would name an unrelated entry of this model: the
  // object gets its entry from its own name instead.
  store::DeleteAttributeItem(object, kItemGlossaryLink);
  SyncObjectGlossaryEntry(object);
}

void RemapEntityAttributes(ObjectId entity) {
  uint32_t length = 0;
  if (!store::GetAttributeItemSize(entity, kItemEntityAttributes, &length) || length < kEntityAttributeBytes)
    return;
  std::vector<uint8_t> list(length);
  store::GetAttributeItem(entity, kItemEntityAttributes, list.data(), length);
  bool changed = false;
  for (uint32_t at = 0; at + kEntityAttributeBytes <= length; at += kEntityAttributeBytes) {
    const int32_t attribute = LookupGlossaryIdPair(ReadInt(&list[at]));
    if (!attribute) continue;
    WriteInt(&list[at], attribute);
    if (const int32_t role = ReadInt(&list[at + 8])) WriteInt(&list[at + 8], LookupGlossaryIdPair(role));
    changed = true;
  }
  if (changed) store::SetAttributeItem(entity, kItemEntityAttributes, list.data(), length);
}

void RemapDiscriminatorLink(ObjectId symbol) {
  uint32_t length = 0;
  if (!store::GetAttributeItemSize(symbol, kItemAttributeGlossaryLink, &length) || length < 4) return;
  std::vector<uint8_t> ids(length);
  store::GetAttributeItem(symbol, kItemAttributeGlossaryLink, ids.data(), length);
  const int32_t first = LookupGlossaryIdPair(ReadInt(ids.data()));
  if (!first) return;
  WriteInt(ids.data(), first);
  store::SetAttributeItem(symbol, kItemAttributeGlossaryLink, ids.data(), length);
}

// ---- The link check ----

void CheckNodeLink(ObjectId node) {
  const int32_t code = method::GetMethodObjectCode(node);
  if (code == method::kCodeActivityBox) {
    ValidateObjectGlossaryLink(node);
  } else if (code == method::kCodeLabelNode) {
    const ObjectId carrier = ResolveGlossaryObject(node);
    if (!carrier) return;
    if (carrier != node)
      store::DeleteAttributeItem(node, kItemGlossaryLink);
    else
      ValidateObjectGlossaryLink(node);
  }
}

}  // namespace

// ---- Saving ----

int16_t SaveGlossaryItem(ObjectId page) {
  const int32_t capacity = GlossaryCapacity();
  if (capacity == 0) return 1;  // never set up: no item
  const ObjectId target = page ? page : api::GetDiagramObject();
  std::unordered_set<ObjectId> scope;
  if (page) scope = PagesInSubtree(page);
  auto inScope = [&](const GlossaryEntry& entry) {
    if (!page) return true;
    return entry.owner != 0 && scope.count(method::GetObjectPage(entry.owner)) != 0;
  };

  uint64_t total = kHeadsBytes;
  for (int32_t id = 1; id <= capacity; ++id) {
    GlossaryEntry* entry = GlossaryEntryAt(id);
    if (!IsGlossaryEntryLinked(id) || !inScope(*entry)) continue;
    total += kRecordBytes;
    for (int part = 0; part < kPartCount; ++part) total += Even(HandleSize(*PartHandle(entry, part)));
  }
  if (total > 0xFFFFFFF0u) return 0;
  auto* buffer = static_cast<uint8_t*>(store::AllocFar(static_cast<uint32_t>(total)));
  if (!buffer) return 0;
  std::memcpy(buffer, GlossaryChainHeads(), kHeadsBytes);
  uint8_t* at = buffer + kHeadsBytes;
  for (int32_t id = 1; id <= capacity; ++id) {
    GlossaryEntry* entry = GlossaryEntryAt(id);
    if (!IsGlossaryEntryLinked(id) || !inScope(*entry)) continue;
    uint8_t* record = at;
    std::memcpy(record, entry, kRecordBytes);
    at += kRecordBytes;
    for (int part = 0; part < kPartCount; ++part) {
      const store::DataHandle h = *PartHandle(entry, part);
      const uint32_t size = HandleSize(h);
      WriteInt(record + kCountOffset[part], static_cast<int32_t>(size));
      if (!size) continue;
      if (const void* bytes = store::LockDataHandle(h)) {
        std::memcpy(at, bytes, size);
        store::UnlockDataHandle(h);
      }
      at += Even(size);  // the buffer is zero-filled: the pad is a zero
    }
  }
  const int16_t stored = store::SetAttributeItem(target, kItemGlossary, buffer, static_cast<uint32_t>(total));
  store::FreeFar(buffer);
  return stored ? 1 : 0;
}

// ---- Loading ----

int16_t LoadGlossaryItem(ObjectId object) {
  std::vector<uint8_t> item;
  if (!TakeGlossaryItem(object, &item)) return 1;
  if (item.size() <= kHeadsBytes) return 1;
  // The store is empty after a close; a store left filled would give its
  // ids twice.
  if (GlossaryCapacity() > 0) FreeGlossaryEntries();
  SuspendGlossaryUndo(1);
  if (!GrowGlossaryStore()) {
    SuspendGlossaryUndo(0);
    return 0;
  }
  std::memcpy(GlossaryChainHeads(), item.data(), kHeadsBytes);

  std::vector<char> loaded(static_cast<size_t>(GlossaryCapacity()) + 1, 0);
  uint32_t offset = kHeadsBytes;
  int32_t expected = 1;
  ItemRecord record;
  while (ReadRecordAt(item, offset, &record)) {
    const int32_t id = ReadInt(record.header);
    // Ids are positions: lower than the running id is out of order, beyond
    // the store's bound no file of ours holds. Either ends the load.
    if (id < expected || id > kGlossaryMaxEntries) break;
    expected = id;
    bool room = true;
    while (room && GlossaryCapacity() < id) room = GrowGlossaryStore() != 0;
    if (!room) break;
    loaded.resize(static_cast<size_t>(GlossaryCapacity()) + 1, 0);
    GlossaryEntry* entry = GlossaryEntryAt(id);
    std::memcpy(entry, record.header, kRecordBytes);
    entry->id = id;
    for (int part = 0; part < kPartCount; ++part) *PartHandle(entry, part) = PartToHandle(record, part);
    loaded[static_cast<size_t>(id)] = 1;
    offset += record.span;
    ++expected;
  }

  // The free chain: exactly the ids the item did not hold, in order.
  int32_t freeHead = 0;
  GlossaryEntry* lastFree = nullptr;
  for (int32_t id = 1; id <= GlossaryCapacity(); ++id) {
    if (loaded[static_cast<size_t>(id)]) continue;
    GlossaryEntry* entry = GlossaryEntryAt(id);
    entry->next = 0;
    entry->previous = 0;
    if (lastFree)
      lastFree->next = id;
    else
      freeHead = id;
    lastFree = entry;
  }
  SetGlossaryFreeHead(freeHead);
  // An order that does not hold together is rebuilt as ReIndex does.
  if (!NameOrderIsSound(loaded)) ReindexGlossary();
  SuspendGlossaryUndo(0);
  CheckGlossaryLinksOnce();
  return 1;
}

// ---- Merging and re-mapping ----

int16_t MergeGlossaryItem(ObjectId page) {
  std::vector<uint8_t> item;
  if (!TakeGlossaryItem(page, &item)) return 1;
  const int16_t version = method::GetMethodSettings().LoadedMethodVersion;
  const bool converting = version != 0 && version < kCurrentMethodVersion;
  uint32_t offset = kHeadsBytes;
  ItemRecord record;
  while (ReadRecordAt(item, offset, &record)) {
    MergeRecord(record, converting);
    offset += record.span;
  }
  api::SetDiagramChanged(1);
  return 1;
}

void RemapGlossaryLinks(ObjectId page) {
  for (ObjectId p : PagesInSubtree(page)) {
    for (ObjectId node : method::ListNodesOfPage(p)) {
      RemapObjectLink(node);
      const int32_t code = method::GetMethodObjectCode(node);
      if (code == method::kCodeEntityBox || code == method::kCodeEntityBoxSecond)
        RemapEntityAttributes(node);
      else if (code == method::kCodeCategorySymbol || code == method::kCodeCategorySymbolSecond)
        RemapDiscriminatorLink(node);
    }
    for (ObjectId arrow : method::ListConnectorsOfPage(p)) RemapObjectLink(arrow);
  }
  FreeGlossaryIdPairs();
}

int16_t FreeGlossaryStore() {
  FreeGlossaryIdPairs();
  if (GlossaryCapacity() == 0) return 1;
  FreeGlossaryEntries();
  return 1;
}

// ---- The link check ----

void CheckGlossaryLinksOnce() {
  const ObjectId diagram = api::GetDiagramObject();
  uint32_t length = 0;
  if (store::GetAttributeItemSize(diagram, kItemGlossaryLinkSyncMark, &length)) return;
  for (ObjectId page : method::ListDocumentPages())
    for (ObjectId node : method::ListNodesOfPage(page)) CheckNodeLink(node);
  const int16_t one = 1;
  store::SetAttributeItem(diagram, kItemGlossaryLinkSyncMark, &one, 2);
}

void ValidateObjectGlossaryLink(ObjectId object) {
  int32_t id = 0;
  ReadLinkItem(object, &id);
  if (id && IsGlossaryEntryLinked(id) && GetGlossaryEntryOwner(id) == object) return;
  store::DeleteAttributeItem(object, kItemGlossaryLink);
  SyncObjectGlossaryEntry(object);
}

// ---- The id pairs ----

void AddGlossaryIdPair(int32_t oldId, int32_t newId) { g_pairs.push_back({oldId, newId}); }

int32_t LookupGlossaryIdPair(int32_t oldId) {
  for (const GlossaryIdPair& pair : g_pairs)
    if (pair.oldId == oldId) return pair.newId;
  return 0;
}

void FreeGlossaryIdPairs() {
  g_pairs.clear();
  g_pairs.shrink_to_fit();
}

}  // namespace idef0
