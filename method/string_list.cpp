/*
 * Keeps a growable list of strings as packed items in one memory block and finds the items by
 * walking that block from its start. The caller's pointer stays fixed, while the handle stored
 * behind it is replaced whenever a resize succeeds. Reads and edits lock the block through
 * LockedData, and no lock is held across a call to Resize. Edits move the bytes behind the changed
 * item so that the items stay contiguous. The attribute functions convert between this layout and
 * a plain run of zero-terminated texts.
 */
#include "method/string_list.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "store/attribute_items.h"
#include "store/memory_blocks.h"

namespace method {
namespace {

constexpr uint32_t kItemHeader = 4;

// Length 3 gives 4 + 4 = 8 bytes and length 4 gives 4 + 6 = 10, so every item starts at an even
// offset.
uint32_t ItemSize(uint32_t length) { return kItemHeader + ((length + 2) & ~1u); }

store::DataHandle DataOf(StringList list) {
  store::DataHandle h = 0;
  // A null list yields handle 0.
  if (list) std::memcpy(&h, list, sizeof h);
  return h;
}

void SetDataOf(StringList list, store::DataHandle h) { std::memcpy(list, &h, sizeof h); }

// One item found in the data: where it starts and its text's length.
struct ItemSpan {
  uint32_t offset;
  uint32_t length;
};

// The items of the data, walked from the start; a length that would run
// past the data ends the walk, so a damaged block never sends a read
// outside it.
std::vector<ItemSpan> WalkItems(const uint8_t* data, uint32_t size) {
  std::vector<ItemSpan> items;
  uint32_t at = 0;
  // An item is accepted only when it fits, so at stays within size and the unsigned subtraction
  // cannot wrap.
  while (data && size - at >= kItemHeader) {
    int32_t length;
    std::memcpy(&length, data + at, 4);
    // The sign test has to come first: a length of -1 taken as unsigned would wrap ItemSize round
    // to 4 and pass as a tiny item.
    if (length < 0 || ItemSize(static_cast<uint32_t>(length)) > size - at) break;
    items.push_back(ItemSpan{at, static_cast<uint32_t>(length)});
    at += ItemSize(static_cast<uint32_t>(length));
  }
  return items;
}

// Locks the list's data for one operation and unlocks it when done.
class LockedData {
 public:
  explicit LockedData(StringList list) : handle_(DataOf(list)) {
    size_ = store::GetDataHandleSize(handle_);
    // An empty block is not locked. When the lock yields null, size() reports 0 as well, so a walk
    // finds no items.
    data_ = size_ ? static_cast<uint8_t*>(store::LockDataHandle(handle_)) : nullptr;
  }
  ~LockedData() {
    if (data_) store::UnlockDataHandle(handle_);
  }
  LockedData(const LockedData&) = delete;
  LockedData& operator=(const LockedData&) = delete;
  uint8_t* data() const { return data_; }
  uint32_t size() const { return data_ ? size_ : 0; }

 private:
  store::DataHandle handle_;
  uint8_t* data_ = nullptr;
  uint32_t size_ = 0;
};

// The caller must have made ItemSize(length) bytes available at the target.
void WriteItem(uint8_t* at, const char* text, uint32_t length) {
  int32_t n = static_cast<int32_t>(length);
  std::memcpy(at, &n, 4);
  std::memcpy(at + kItemHeader, text, length);
  // Zeroes one byte after an odd length (the terminator) and two after an even one (terminator and
  // pad).
  std::memset(at + kItemHeader + length, 0, ItemSize(length) - kItemHeader - length);
}

// Call this with no LockedData alive on the list: that object keeps the pointer and handle it was
// built with, and both may be outdated afterwards. On failure the list keeps its old handle.
bool Resize(StringList list, uint32_t size) {
  store::DataHandle h = store::ResizeDataHandle(DataOf(list), size);
  if (!h) return false;
  SetDataOf(list, h);
  return true;
}

}  // namespace

StringList CreateStringList() {
  void* header = store::AllocFarBuffer(4);
  if (!header) return nullptr;
  store::DataHandle h = store::AllocDataHandle(0);
  if (!h) {
    // Without a data block the header is of no use, so it is released before reporting failure.
    store::FreeFarBuffer(header);
    return nullptr;
  }
  SetDataOf(header, h);
  return header;
}

void FreeStringList(StringList list) {
  if (!list) return;
  store::FreeDataHandle(DataOf(list));
  store::FreeFarBuffer(list);
}

int32_t CountStringListItems(StringList list) {
  LockedData d(list);
  return static_cast<int32_t>(WalkItems(d.data(), d.size()).size());
}

char* GetStringListItem(StringList list, int32_t i) {
  LockedData d(list);
  std::vector<ItemSpan> items = WalkItems(d.data(), d.size());
  if (i < 0 || static_cast<size_t>(i) >= items.size()) return nullptr;
  const ItemSpan& item = items[static_cast<size_t>(i)];
  auto* copy = static_cast<char*>(store::AllocFarBuffer(item.length + 1));
  if (copy) std::memcpy(copy, d.data() + item.offset + kItemHeader, item.length);
  return copy;
}

void SetStringListItem(StringList list, int32_t i, const char* text) {
  uint32_t length = static_cast<uint32_t>(std::strlen(text));
  ItemSpan item;
  uint32_t total;
  {
    LockedData d(list);
    std::vector<ItemSpan> items = WalkItems(d.data(), d.size());
    if (i < 0 || static_cast<size_t>(i) >= items.size()) return;
    item = items[static_cast<size_t>(i)];
    total = d.size();
    if (item.length == length) {
      std::memcpy(d.data() + item.offset + kItemHeader, text, length);
      return;
    }
  }
  // Both sizes include padding, so lengths 2 and 3 both take 8 bytes and a change between them
  // needs no resize.
  uint32_t oldSize = ItemSize(item.length), newSize = ItemSize(length);
  uint32_t newTotal = total - oldSize + newSize;
  // The text may live in the list itself; keep a copy across the resize.
  std::string copy(text, length);
  // Growing comes before the move, since the tail needs the room; shrinking waits until the tail
  // has moved down, or its end would be cut off.
  if (newTotal > total && !Resize(list, newTotal)) return;
  {
    LockedData d(list);
    uint8_t* at = d.data() + item.offset;
    // The tail moves before the item is written, because a longer text would overwrite the start
    // of the next item.
    store::MoveHugeMemory(at + oldSize, at + newSize, total - item.offset - oldSize);
    WriteItem(at, copy.data(), length);
  }
  if (newTotal < total) Resize(list, newTotal);
}

void AppendStringListItem(StringList list, const char* text) {
  if (!list) return;
  // The text may point into this list's own block, which the resize can relocate.
  std::string copy(text);
  uint32_t length = static_cast<uint32_t>(copy.size());
  uint32_t old = store::GetDataHandleSize(DataOf(list));
  if (!Resize(list, old + ItemSize(length))) return;
  LockedData d(list);
  WriteItem(d.data() + old, copy.data(), length);
}

void DeleteStringListItem(StringList list, int32_t i) {
  uint32_t newTotal;
  {
    LockedData d(list);
    std::vector<ItemSpan> items = WalkItems(d.data(), d.size());
    if (i < 0 || static_cast<size_t>(i) >= items.size()) return;
    const ItemSpan& item = items[static_cast<size_t>(i)];
    uint32_t size = ItemSize(item.length);
    uint8_t* at = d.data() + item.offset;
    // With items of 6, 8 and 8 bytes, deleting item 1 moves the 8 bytes at offset 14 down to 6 and
    // leaves a total of 14.
    store::MoveHugeMemory(at + size, at, d.size() - item.offset - size);
    newTotal = d.size() - size;
  }
  Resize(list, newTotal);
}

void ClearStringList(StringList list) {
  if (list) Resize(list, 0);
}

int32_t FindStringListItem(StringList list, const char* text) {
  LockedData d(list);
  uint32_t length = static_cast<uint32_t>(std::strlen(text));
  std::vector<ItemSpan> items = WalkItems(d.data(), d.size());
  for (size_t i = 0; i < items.size(); ++i) {
    // Comparing lengths first keeps memcmp within the item and rules out prefix matches.
    if (items[i].length == length &&
        std::memcmp(d.data() + items[i].offset + kItemHeader, text, length) == 0) {
      return static_cast<int32_t>(i);
    }
  }
  return -1;
}

int32_t SortStringList(StringList list) {
  std::vector<std::string> texts;
  {
    LockedData d(list);
    for (const ItemSpan& item : WalkItems(d.data(), d.size())) {
      texts.emplace_back(reinterpret_cast<const char*>(d.data() + item.offset + kItemHeader),
                         item.length);
    }
  }
  if (texts.size() < 2) return static_cast<int32_t>(texts.size());
  // std::string compares as unsigned bytes, which is the list's order.
  std::sort(texts.begin(), texts.end());
  // The texts are already copied out, so the block can be emptied and rebuilt in sorted order.
  ClearStringList(list);
  for (const std::string& t : texts) AppendStringListItem(list, t.c_str());
  return static_cast<int32_t>(texts.size());
}

int16_t WriteStringListAttribute(store::ObjectId object, store::AttributeTag tag,
                                 StringList list) {
  std::vector<char> joined;
  {
    LockedData d(list);
    for (const ItemSpan& item : WalkItems(d.data(), d.size())) {
      const char* text = reinterpret_cast<const char*>(d.data() + item.offset + kItemHeader);
      joined.insert(joined.end(), text, text + item.length);
      // An empty text still adds its zero, so it survives being written and read back.
      joined.push_back(0);
    }
  }
  return store::SetAttributeItem(object, tag, joined.data(),
                                 static_cast<uint32_t>(joined.size()));
}

StringList ReadStringListAttribute(store::ObjectId object, store::AttributeTag tag) {
  StringList list = CreateStringList();
  uint32_t length = 0;
  if (!list || !store::GetAttributeItemSize(object, tag, &length) || length == 0) return list;
  std::vector<char> buffer(static_cast<size_t>(length) + 1, 0);
  if (!store::GetAttributeItem(object, tag, buffer.data(), length)) return list;
  // The item comes from a file: its last text may lack its zero.
  buffer[length] = 0;
  size_t at = 0;
  while (at < length) {
    const char* text = buffer.data() + at;
    AppendStringListItem(list, text);
    // The bytes of "a", zero, zero, "b", zero give the items "a", "" and "b". If the last zero is
    // missing, at ends one past length, which also stops the loop.
    at += std::strlen(text) + 1;
  }
  return list;
}

}  // namespace method
