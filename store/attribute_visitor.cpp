/*
 * Turns an object's attribute list from the other byte order into this one, first the headers in
 * place and then each item's data through an installed callback. VisitAttributeItems drives the
 * work: it checks the header chain, swaps the headers and calls the visitor item by item. The
 * visitor can call ConvertAttributeItem, which reads, measures, converts and writes back one item.
 * They share g_visit, which tells the read and replace functions that a visit is running and at
 * which offset, so they edit the item in hand instead of searching by tag. Outside a visit they
 * fall back to lookup by tag.
 */
#include "store/attribute_visitor.h"

#include <cstring>
#include <new>

#include "store/attribute_items.h"
#include "store/hook_table.h"
#include "store/layout_converter.h"
#include "store/memory_blocks.h"
#include "store/user_data_block.h"

namespace store {
namespace {

constexpr const char* kHeaderLayout = "SWSZ";

struct VisitState {
  AttributeItemVisitor visitor = nullptr;
  bool running = false;
  bool stopRequested = false;
  // The item being visited.
  bool atItem = false;
  ObjectId object = 0;
  AttributeTag tag = 0;
  uint32_t offset = 0;
};

VisitState g_visit;

// Bytes are combined by shifts, low byte first, so the pointer needs no alignment. The caller must
// have checked that a whole header fits.
uint16_t ReadTag(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t ReadLength(const uint8_t* p) {
  return static_cast<uint32_t>(p[2]) | (static_cast<uint32_t>(p[3]) << 8) |
         (static_cast<uint32_t>(p[4]) << 16) | (static_cast<uint32_t>(p[5]) << 24);
}
// Writes the layout that ReadTag and ReadLength read. Tag 0x1234 with length 0x105 gives the bytes
// 34 12 05 01 00 00.
void WriteHeader(uint8_t* p, AttributeTag tag, uint32_t length) {
  p[0] = static_cast<uint8_t>(tag);
  p[1] = static_cast<uint8_t>(tag >> 8);
  p[2] = static_cast<uint8_t>(length);
  p[3] = static_cast<uint8_t>(length >> 8);
  p[4] = static_cast<uint8_t>(length >> 16);
  p[5] = static_cast<uint8_t>(length >> 24);
}

// A header converted from the other order into `out`.
bool ConvertHeader(const uint8_t* header, uint8_t* out) {
  return ConvertWithLayout(header, kAttributeItemHeaderSize, 1, 0, kHeaderLayout, out,
                           kAttributeItemHeaderSize) == kLayoutOk;
}

// Both object and tag must match. A visitor that asks for another tag, or for another object, gets
// the ordinary lookup instead of the visited offset.
bool VisitingItem(ObjectId object, AttributeTag tag) {
  return g_visit.running && g_visit.atItem && g_visit.object == object && g_visit.tag == tag;
}

// The visited item's place in the object's current list: data offset and
// length, checked against the list's end.
bool LocateVisited(const uint8_t* list, uint32_t size, uint32_t* length) {
  // 64-bit arithmetic keeps the bounds checks below from wrapping when the stored length is close
  // to the 32-bit limit.
  uint64_t offset = g_visit.offset;
  if (offset + kAttributeItemHeaderSize > size) return false;
  // The visitor may have removed or reordered items, so the saved offset is used only while it
  // still holds the visited tag.
  if (ReadTag(list + offset) != g_visit.tag) return false;
  uint32_t n = ReadLength(list + offset);
  if (offset + kAttributeItemHeaderSize + n > size) return false;
  *length = n;
  return true;
}

}  // namespace

void SetAttributeItemVisitor(AttributeItemVisitor visitor) {
  g_visit.visitor = visitor;
  if (visitor) {
    SetConvertObjectDataHook(VisitAttributeItems);
  } else {
    SetConvertObjectDataHook(nullptr);
    // The request stands even if another visitor is installed before the current call returns.
    // VisitAttributeItems clears it when a visit starts and when it ends.
    if (g_visit.running) g_visit.stopRequested = true;
  }
}

AttributeItemVisitor GetAttributeItemVisitor() { return g_visit.visitor; }

bool CheckSwappedAttributeList(const uint8_t* list, uint32_t size) {
  if (!list || size <= 4) return false;
  uint64_t offset = 0;
  while (offset < size) {
    if (offset + kAttributeItemHeaderSize > size) return false;
    uint8_t header[kAttributeItemHeaderSize];
    if (!ConvertHeader(list + offset, header)) return false;
    // An odd length is followed by a pad byte: length 5 adds 6 to the span of an empty item,
    // length 6 also adds 6.
    offset += AttributeItemSpan(0) + ReadLength(header) + (ReadLength(header) & 1u);
  }
  return offset == size;
}

// Run this only after CheckSwappedAttributeList has accepted the list. It stops at a header that
// fails to convert, which would leave the earlier ones already swapped. Item data is not touched.
void SwapAttributeHeaders(uint8_t* list, uint32_t size) {
  uint64_t offset = 0;
  while (offset + kAttributeItemHeaderSize <= size) {
    uint8_t header[kAttributeItemHeaderSize];
    if (!ConvertHeader(list + offset, header)) return;
    std::memcpy(list + offset, header, kAttributeItemHeaderSize);
    uint32_t length = ReadLength(header);
    offset += kAttributeItemHeaderSize + static_cast<uint64_t>(length) + (length & 1u);
  }
}

int16_t VisitAttributeItems(ObjectId object, int32_t first, int32_t second) {
  if (g_visit.running) return 0;  // visits do not nest
  g_visit.running = true;
  g_visit.stopRequested = false;
  int16_t result = 0;

  DataHandle h = GetUserDataBlock(object);  // records the undo snapshot
  if (h) {
    uint32_t size = GetDataBlockSize(h);
    auto* list = static_cast<uint8_t*>(LockDataBlock(h));
    bool foreign = list && CheckSwappedAttributeList(list, size);
    // All headers are swapped before the first visitor call, because the walk and the item
    // functions read them in the converted order. A converted list normally fails the check on a
    // later call: length 6 read the other way is 100,663,296, far past the end.
    if (foreign) SwapAttributeHeaders(list, size);
    if (list) UnlockDataBlock(h);

    uint32_t offset = 0;
    while (foreign && g_visit.visitor && !g_visit.stopRequested) {
      // The list is fetched afresh for every item: the visitor may resize
      // or move it.
      DataHandle current = PeekAttributeList(object);
      if (!current) break;
      uint32_t listSize = GetDataBlockSize(current);
      auto* bytes = static_cast<const uint8_t*>(LockDataBlock(current));
      if (!bytes) break;
      bool inside = static_cast<uint64_t>(offset) + kAttributeItemHeaderSize <= listSize;
      AttributeTag tag = inside ? ReadTag(bytes + offset) : 0;
      UnlockDataBlock(current);
      if (!inside) break;

      g_visit.atItem = true;
      g_visit.object = object;
      g_visit.tag = tag;
      g_visit.offset = offset;
      // The visitor is read from g_visit on each pass, so one replaced during the visit takes over
      // from the next item.
      result = g_visit.visitor(object, tag, first, second);
      g_visit.atItem = false;
      if (g_visit.stopRequested || !g_visit.visitor) break;

      // Step over the visited item as it is now.
      current = PeekAttributeList(object);
      if (!current) break;
      listSize = GetDataBlockSize(current);
      bytes = static_cast<const uint8_t*>(LockDataBlock(current));
      if (!bytes) break;
      // Defaults to the end of the list, so the walk stops if the visited item is gone or another
      // tag now stands at its offset.
      uint64_t next = listSize;
      if (static_cast<uint64_t>(offset) + kAttributeItemHeaderSize <= listSize &&
          ReadTag(bytes + offset) == tag) {
        uint32_t length = ReadLength(bytes + offset);
        // Uses the length as stored after the visit. If the visitor grew the data from 4 to 9
        // bytes, the step covers 9 plus a pad byte and lands on the shifted next header.
        next = static_cast<uint64_t>(offset) + AttributeItemSpan(0) + length + (length & 1u);
      }
      UnlockDataBlock(current);
      if (next >= listSize) break;
      offset = static_cast<uint32_t>(next);
    }
  }
  // Resets everything except the visitor, which stays installed for the next list.
  g_visit = VisitState{g_visit.visitor};
  return result;
}

int16_t ReadVisitedAttributeItem(ObjectId object, AttributeTag tag, std::vector<uint8_t>* data) {
  try {
    if (VisitingItem(object, tag)) {
      DataHandle h = PeekAttributeList(object);
      if (!h) return 0;
      uint32_t size = GetDataBlockSize(h);
      auto* list = static_cast<const uint8_t*>(LockDataBlock(h));
      if (!list) return 0;
      uint32_t length = 0;
      bool found = LocateVisited(list, size, &length);
      if (found) {
        const uint8_t* start = list + g_visit.offset + kAttributeItemHeaderSize;
        data->assign(start, start + length);
      }
      UnlockDataBlock(h);
      return found ? 1 : 0;
    }
    uint32_t length = 0;
    if (!GetAttributeItemSize(object, tag, &length)) return 0;
    data->assign(length, 0);
    // An item that exists but is empty succeeds with an empty vector, which keeps it distinct from
    // an absent one.
    if (length == 0) return 1;
    return GetAttributeItem(object, tag, data->data(), length);
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

int16_t ReplaceVisitedAttributeItem(ObjectId object, AttributeTag tag, const void* data,
                                    uint32_t length) {
  if (!VisitingItem(object, tag)) return SetAttributeItem(object, tag, data, length);
  try {
    DataHandle h = GetUserDataBlock(object);
    if (!h) return 0;
    uint32_t size = GetDataBlockSize(h);
    auto* list = static_cast<const uint8_t*>(LockDataBlock(h));
    if (!list) return 0;
    uint32_t oldLength = 0;
    if (!LocateVisited(list, size, &oldLength)) {
      UnlockDataBlock(h);
      return 0;
    }
    uint64_t oldEnd = static_cast<uint64_t>(g_visit.offset) + AttributeItemSpan(oldLength);
    if (oldEnd > size) oldEnd = size;  // the pad byte of a last item may be missing
    // The new list is built in a separate buffer from the items before, the new item and the items
    // after. The old bytes are copied out before the resize, which may move the block.
    std::vector<uint8_t> image(list, list + g_visit.offset);
    // The zero fill supplies the pad byte of an odd length, and the whole data area when data is
    // null.
    image.resize(image.size() + AttributeItemSpan(length), 0);
    uint8_t* item = image.data() + g_visit.offset;
    WriteHeader(item, tag, length);
    if (data && length) std::memcpy(item + kAttributeItemHeaderSize, data, length);
    image.insert(image.end(), list + oldEnd, list + size);
    UnlockDataBlock(h);
    if (image.size() > 0xFFFFFFFFu) return 0;
    // Nothing has been written to the list yet, so a failed resize returns before any item is
    // overwritten. An unchanged size skips the resize.
    if (image.size() != size && !ResizeUserDataBlock(object, static_cast<uint32_t>(image.size())))
      return 0;
    auto* target = static_cast<uint8_t*>(LockUserDataBlock(object));
    if (!target) return 0;
    std::memcpy(target, image.data(), image.size());
    UnlockUserDataBlock(object);
    return 1;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

int16_t ConvertAttributeItem(ObjectId object, AttributeTag tag, const char* layout) {
  std::vector<uint8_t> source;
  if (!ReadVisitedAttributeItem(object, tag, &source)) return kLayoutOutOfMemory;
  uint32_t size = 0;
  // The converted data can differ in size from the source, so it is measured first and the target
  // is allocated to fit.
  int16_t r = MeasureWithLayout(source.data(), static_cast<uint32_t>(source.size()), 1, 0, layout,
                                &size);
  if (r != kLayoutOk) return r;
  std::vector<uint8_t> target;
  try {
    target.assign(size, 0);
  } catch (const std::bad_alloc&) {
    return kLayoutOutOfMemory;
  }
  r = ConvertWithLayout(source.data(), static_cast<uint32_t>(source.size()), 1, 0, layout,
                        target.data(), size);
  if (r != kLayoutOk) return r;
  // The list is changed only here, after the whole conversion has succeeded. A layout that fails
  // leaves the item's old bytes in place.
  if (!ReplaceVisitedAttributeItem(object, tag, target.data(), size)) return kLayoutOutOfMemory;
  return kLayoutOk;
}

}  // namespace store
