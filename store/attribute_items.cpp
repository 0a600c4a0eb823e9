/*
 * Stores, finds and removes tagged data items in an object's single data block. The public
 * functions open a locked view of the block, let Locate walk the item headers, and close the view
 * before anything resizes the block. After a resize they fetch the handle and address again and go
 * on from offsets, which stay valid where pointers may not. Functions that only read go through
 * PeekAttributeList, while those that change the list or hand out its address go through
 * GetUserDataBlock. Stored lengths are checked against the block's size, so a damaged list is
 * refused or its last item cut back.
 */
#include "store/attribute_items.h"

#include <algorithm>
#include <cstring>

#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/user_data_block.h"

namespace store {
namespace {

// Headers are read and written byte by byte, low byte first, so the 32-bit length at offset 2
// needs no alignment: bytes 34 12 make tag 0x1234.
uint16_t ReadTag(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t ReadLength(const uint8_t* p) {
  return static_cast<uint32_t>(p[2]) | (static_cast<uint32_t>(p[3]) << 8) |
         (static_cast<uint32_t>(p[4]) << 16) | (static_cast<uint32_t>(p[5]) << 24);
}
void WriteHeader(uint8_t* p, AttributeTag tag, uint32_t length) {
  p[0] = static_cast<uint8_t>(tag);
  p[1] = static_cast<uint8_t>(tag >> 8);
  p[2] = static_cast<uint8_t>(length);
  p[3] = static_cast<uint8_t>(length >> 8);
  p[4] = static_cast<uint8_t>(length >> 16);
  p[5] = static_cast<uint8_t>(length >> 24);
}

// Where an item lies in a list.
struct ItemPlace {
  // Absent means the items chain exactly to the end, so another can be appended; after Malformed
  // the end of the last item is unknown and SetAttributeItem refuses.
  enum Outcome { Found, Absent, Malformed } outcome;
  uint32_t offset = 0;    // of the header
  uint32_t length = 0;    // data length, cut back to the list's end
  uint32_t span = 0;      // bytes the item occupies, within the list
  bool overran = false;   // the stored length ran past the list's end
};

// Finds the first item with the tag and measures it. The place holds offsets only, so it can be
// used after the list is closed and reopened.
ItemPlace Locate(const uint8_t* list, uint32_t size, AttributeTag tag) {
  const uint8_t* p = list;
  int64_t remaining = size;
  if (!FindAttributeItemHeader(&p, tag, &remaining)) {
    // Items that chain exactly to the end leave 0; anything else means an
    // item ran past the end or a header was cut off.
    return ItemPlace{remaining == 0 ? ItemPlace::Absent : ItemPlace::Malformed};
  }
  ItemPlace place{ItemPlace::Found};
  place.offset = static_cast<uint32_t>(p - list);
  // Cannot go below 0: a header is reported as found only when all 6 of its bytes lie within the
  // list.
  uint32_t room = size - place.offset - kAttributeItemHeaderSize;
  uint32_t length = ReadLength(p);
  // The second test catches a missing pad byte. With length 5 and 11 bytes left, the data fits the
  // room of 5 but the span of 12 does not, so the length stays 5 and the span becomes 11.
  if (length > room || AttributeItemSpan(length) > size - place.offset) {
    place.overran = true;
    length = std::min(length, room);
    place.span = size - place.offset;
  } else {
    place.span = AttributeItemSpan(length);
  }
  place.length = length;
  return place;
}

// A locked view of an object's list for the duration of one operation.
struct ListView {
  DataHandle handle = 0;
  uint8_t* bytes = nullptr;
  uint32_t size = 0;
};

// `bytes` is null when there is no list or it cannot be locked, and callers test that. A failed
// lock also clears the handle, so that CloseList does not unlock what was never locked.
ListView OpenList(DataHandle h) {
  ListView v;
  if (!h) return v;
  v.handle = h;
  v.size = GetDataBlockSize(h);
  v.bytes = static_cast<uint8_t*>(LockDataBlock(h));
  if (!v.bytes) v.handle = 0;
  return v;
}

void CloseList(const ListView& v) {
  if (v.handle) UnlockDataBlock(v.handle);
}

// The caller must have closed its view of the list, since the block is resized here.
int16_t AppendItem(ObjectId object, DataHandle list, AttributeTag tag, const void* data,
                   uint32_t length) {
  uint32_t size = GetDataBlockSize(list);
  uint32_t span = AttributeItemSpan(length);
  // Both sums are 32-bit, and a result smaller than its operand means it wrapped around.
  if (span < length || size + span < size) return 0;
  if (!ResizeUserDataBlock(object, size + span)) return 0;
  ListView v = OpenList(PeekAttributeList(object));
  if (!v.bytes) return 0;
  uint8_t* item = v.bytes + size;
  WriteHeader(item, tag, length);
  if (data) {
    std::memcpy(item + kAttributeItemHeaderSize, data, length);
    // The pad byte of an odd length is set to 0: length 3 gives a span of 10, with the pad at
    // offset 9 of the item.
    if (length & 1u) item[kAttributeItemHeaderSize + length] = 0;
  }
  CloseList(v);
  return 1;
}

}  // namespace

// `remaining` tells the caller how the walk ended. Items with lengths 3 and 2 span 10 and 8 bytes,
// so a list of 18 counts down 18, 8, 0. A value below 0 means that an item or header ran past the
// end.
int16_t FindAttributeItemHeader(const uint8_t** pointer, AttributeTag tag, int64_t* remaining) {
  while (*remaining > 0) {
    if (*remaining < static_cast<int64_t>(kAttributeItemHeaderSize)) {
      // A header cut off by the end: nothing more can be read.
      *remaining = -*remaining;
      return 0;
    }
    if (ReadTag(*pointer) == tag) return 1;
    int64_t span = AttributeItemSpan(ReadLength(*pointer));
    *remaining -= span;
    // The pointer moves only while bytes remain, so it is never set past the end of the list.
    if (*remaining > 0) *pointer += span;
  }
  return 0;
}

// Does no check against the end; the caller must know that the current header is whole and keep
// count of the bytes left.
const uint8_t* NextAttributeItem(const uint8_t* pointer) {
  return pointer + AttributeItemSpan(ReadLength(pointer));
}

DataHandle PeekAttributeList(ObjectId object) {
  // The UserData field is taken as a handle only for an object whose kind is not 0 and whose
  // USERDATA flag is set; in other cases the answer is 0, no list.
  if (GetObjectKind(object) == 0) return 0;
  if (!(static_cast<uint32_t>(GetObjectField(object, ObjectField::Flags)) & ObjectFlag::USERDATA))
    return 0;
  return static_cast<DataHandle>(GetObjectField(object, ObjectField::UserData));
}

uint32_t PeekAttributeListSize(ObjectId object) {
  DataHandle h = PeekAttributeList(object);
  return h ? GetDataBlockSize(h) : 0;
}

int16_t SetAttributeItem(ObjectId object, AttributeTag tag, const void* data, uint32_t length) {
  // A length close to the 32-bit limit wraps the span: 0xFFFFFFFF would give 6. Such an item is
  // refused before anything is touched.
  if (AttributeItemSpan(length) < length) return 0;
  DataHandle list = GetUserDataBlock(object);
  if (!list) {
    // The first item creates the list, in a block of exactly its own span.
    DataHandle h = CreateUserDataBlock(object, AttributeItemSpan(length));
    if (!h) return 0;
    ListView v = OpenList(h);
    if (!v.bytes) return 0;
    WriteHeader(v.bytes, tag, length);
    if (data) std::memcpy(v.bytes + kAttributeItemHeaderSize, data, length);
    CloseList(v);
    return 1;
  }

  ListView v = OpenList(list);
  if (!v.bytes) return 0;
  ItemPlace place = Locate(v.bytes, v.size, tag);
  if (place.outcome == ItemPlace::Malformed) {
    CloseList(v);
    return 0;
  }
  if (place.outcome == ItemPlace::Absent) {
    CloseList(v);
    return AppendItem(object, list, tag, data, length);
  }
  if (place.overran) {
    // The item runs past the list's end: its length is cut back first.
    WriteHeader(v.bytes + place.offset, tag, place.length);
  }
  const uint32_t oldSpan = place.span;
  // Spans, not lengths, decide whether bytes move: replacing 5 bytes by 6 keeps the span of 12,
  // and only the header and data are rewritten.
  const uint32_t newSpan = AttributeItemSpan(length);
  const uint32_t tail = place.offset + oldSpan;
  const uint32_t tailBytes = v.size - tail;
  if (newSpan < oldSpan) {
    // MoveHugeMemory takes the source first, then the destination. When shrinking, the tail moves
    // down before the resize, which would otherwise cut it off. In a list of 30 bytes with spans
    // 12 to 8 at offset 0, 18 bytes move from 12 to 8 and the block becomes 26.
    MoveHugeMemory(v.bytes + tail, v.bytes + place.offset + newSpan, tailBytes);
    CloseList(v);
    // Shrinking a block cannot fail, but if it did the list would still be
    // whole: only the tail has moved, so restore it.
    if (!ResizeUserDataBlock(object, v.size - (oldSpan - newSpan))) {
      ListView back = OpenList(PeekAttributeList(object));
      if (back.bytes) {
        MoveHugeMemory(back.bytes + place.offset + newSpan, back.bytes + tail, tailBytes);
        CloseList(back);
      }
      return 0;
    }
  } else if (newSpan > oldSpan) {
    CloseList(v);
    if (v.size + (newSpan - oldSpan) < v.size) return 0;
    // Growing goes the other way round: the room must exist before the tail can move up, so a
    // failed resize leaves the items where they were.
    if (!ResizeUserDataBlock(object, v.size + (newSpan - oldSpan))) return 0;
    v = OpenList(PeekAttributeList(object));
    if (!v.bytes) return 0;
    // `tailBytes` was counted from the old size, so the newly added bytes are not moved along.
    MoveHugeMemory(v.bytes + tail, v.bytes + place.offset + newSpan, tailBytes);
    CloseList(v);
  } else {
    CloseList(v);
  }
  v = OpenList(PeekAttributeList(object));
  if (!v.bytes) return 0;
  uint8_t* item = v.bytes + place.offset;
  WriteHeader(item, tag, length);
  if (data) {
    // memmove allows the source to overlap the item, which memcpy does not.
    std::memmove(item + kAttributeItemHeaderSize, data, length);
    if (length & 1u) item[kAttributeItemHeaderSize + length] = 0;
  }
  CloseList(v);
  return 1;
}

int16_t GetAttributeItem(ObjectId object, AttributeTag tag, void* buffer, uint32_t capacity) {
  ListView v = OpenList(PeekAttributeList(object));
  if (!v.bytes) return 0;
  ItemPlace place = Locate(v.bytes, v.size, tag);
  int16_t result = 0;
  if (place.outcome == ItemPlace::Found) {
    // A buffer smaller than the item gets the first `capacity` bytes and the answer is still 1;
    // GetAttributeItemSize gives the full length.
    uint32_t n = std::min(place.length, capacity);
    if (n && buffer) std::memcpy(buffer, v.bytes + place.offset + kAttributeItemHeaderSize, n);
    result = 1;
  }
  CloseList(v);
  return result;
}

// An item may have length 0, so the return value, not the length, tells whether it exists.
int16_t GetAttributeItemSize(ObjectId object, AttributeTag tag, uint32_t* length) {
  *length = 0;
  ListView v = OpenList(PeekAttributeList(object));
  if (!v.bytes) return 0;
  ItemPlace place = Locate(v.bytes, v.size, tag);
  CloseList(v);
  if (place.outcome != ItemPlace::Found) return 0;
  *length = place.length;
  return 1;
}

int16_t FindAttributeItem(ObjectId object, AttributeTag tag, uint8_t** data, uint32_t* length) {
  *data = nullptr;
  *length = 0;
  ListView v = OpenList(GetUserDataBlock(object));
  if (!v.bytes) return 0;
  ItemPlace place = Locate(v.bytes, v.size, tag);
  // The view is closed before the address is handed out, so the caller has no lock to release.
  CloseList(v);
  if (place.outcome != ItemPlace::Found) return 0;
  *data = v.bytes + place.offset + kAttributeItemHeaderSize;
  *length = place.length;
  return 1;
}

int16_t DeleteAttributeItem(ObjectId object, AttributeTag tag) {
  ListView v = OpenList(GetUserDataBlock(object));
  if (!v.bytes) return 0;
  ItemPlace place = Locate(v.bytes, v.size, tag);
  if (place.outcome != ItemPlace::Found) {
    CloseList(v);
    return 0;
  }
  // The item is the whole list, so the block is freed instead of being kept with no items.
  if (place.span >= v.size) {
    CloseList(v);
    FreeUserDataBlock(object);
    return 1;
  }
  uint32_t tail = place.offset + place.span;
  // Closes the gap before the block is shortened. An item that ran past the end has a span
  // reaching exactly to it, so no bytes move.
  MoveHugeMemory(v.bytes + tail, v.bytes + place.offset, v.size - tail);
  CloseList(v);
  ResizeUserDataBlock(object, v.size - place.span);
  return 1;
}

}  // namespace store
