// The table of pointers travelling as 32-bit tokens (see lparam_pointers.h).
#include "platform/user/lparam_pointers.h"

#include <unordered_map>
#include <vector>

namespace win {

namespace {

constexpr size_t kSlots = 65536;
constexpr LPARAM kBase = 0x40000000;

struct PointerTable {
  std::vector<const void*> slots = std::vector<const void*>(kSlots, nullptr);
  std::unordered_map<const void*, size_t> index;
  size_t next = 0;
};

PointerTable& T() {
  static PointerTable t;
  return t;
}

}  // namespace

LPARAM PtrToLParam(const void* pointer) {
  if (!pointer) return 0;
  PointerTable& t = T();
  auto it = t.index.find(pointer);
  if (it != t.index.end()) return kBase + static_cast<LPARAM>(it->second);
  size_t slot = t.next;
  t.next = (t.next + 1) % kSlots;
  // The reused slot's former pointer must leave the index too, or it would keep getting a token
  // that now resolves to the newcomer.
  if (t.slots[slot]) t.index.erase(t.slots[slot]);
  t.slots[slot] = pointer;
  t.index[pointer] = slot;
  return kBase + static_cast<LPARAM>(slot);
}

void* LParamToPtr(LPARAM token) {
  // Tokens run from 0x40000000 to 0x4000FFFF. A token inside that range whose slot was never
  // filled also gives null, because the slots start out as null.
  if (token < kBase || token >= kBase + static_cast<LPARAM>(kSlots)) return nullptr;
  return const_cast<void*>(T().slots[static_cast<size_t>(token - kBase)]);
}

}  // namespace win
