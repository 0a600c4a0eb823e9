/*
 * Stores the hook functions in one shared table and reaches them either by typed member or by hook
 * number. The slot list in the header generates the switches, the number map and the setters here,
 * so a new slot needs only a new row there. A numbered call goes through HookSlotOfNumber to a
 * slot and then to ReadSlot or WriteSlot.
 */
#include "store/hook_table.h"

#include <array>

namespace store {

namespace {

HookTable g_hooks{};
FilterLoopMessageHook g_filter_loop_message = nullptr;

// The numbered access erases the slot's type on the way out and restores it
// on the way in; a function pointer converted there and back is unchanged.
HookFunction ReadSlot(int16_t slot) {
  switch (slot) {
#define QUORVEL_HOOK_READ(number, Name, setter, params, args, empty) \
  case kHook##Name:                                          \
    return reinterpret_cast<HookFunction>(g_hooks.Name);
    QUORVEL_HOOK_SLOTS(QUORVEL_HOOK_READ)
#undef QUORVEL_HOOK_READ
    default:
      return nullptr;
  }
}

void WriteSlot(int16_t slot, HookFunction function) {
  switch (slot) {
#define QUORVEL_HOOK_WRITE(number, Name, setter, params, args, empty) \
  case kHook##Name:                                           \
    g_hooks.Name = reinterpret_cast<Name##Hook>(function);    \
    break;
    QUORVEL_HOOK_SLOTS(QUORVEL_HOOK_WRITE)
#undef QUORVEL_HOOK_WRITE
    default:
      break;
  }
}

// Number -> slot. Built from the slot list; 66 is the second number of
// FilterHitObject.
std::array<int16_t, 92> BuildNumberMap() {
  std::array<int16_t, 92> map{};
  // Gaps in the numbering stay at -1, which callers take as no slot.
  map.fill(-1);
#define QUORVEL_HOOK_NUMBER(number, Name, setter, params, args, empty) \
  if (number != 0) map[number] = kHook##Name;
  QUORVEL_HOOK_SLOTS(QUORVEL_HOOK_NUMBER)
#undef QUORVEL_HOOK_NUMBER
  map[66] = kHookFilterHitObject;
  return map;
}

const std::array<int16_t, 92>& NumberMap() {
  static const std::array<int16_t, 92> map = BuildNumberMap();
  return map;
}

}  // namespace

const HookTable& GetHookTable() { return g_hooks; }

// The setter column is pasted onto this macro's name: 0 expands to nothing, 1 to a definition
// matching the header's declaration.
#define QUORVEL_HOOK_DEFINE_SETTER_0(Name)
#define QUORVEL_HOOK_DEFINE_SETTER_1(Name) \
  void Set##Name##Hook(Name##Hook function) { g_hooks.Name = function; }
#define QUORVEL_HOOK_SETTER(number, Name, setter, params, args, empty) \
  QUORVEL_HOOK_DEFINE_SETTER_##setter(Name)
QUORVEL_HOOK_SLOTS(QUORVEL_HOOK_SETTER)
#undef QUORVEL_HOOK_SETTER

int16_t HookSlotOfNumber(int16_t number) {
  // The range check must come before the lookup, since the map covers indexes 0 .. 91 only.
  if (number < 1 || number > 91) return -1;
  return NumberMap()[static_cast<size_t>(number)];
}

HookFunction get_hook(int16_t number) {
  int16_t slot = HookSlotOfNumber(number);
  // Null means either an unknown number or an empty slot; HookSlotOfNumber tells them apart.
  return slot < 0 ? nullptr : ReadSlot(slot);
}

int16_t set_hook(int16_t number, HookFunction function) {
  if (number > 90) return 0;  // 91 is read-only
  int16_t slot = HookSlotOfNumber(number);
  if (slot < 0) return 0;
  // A null function empties the slot and still returns 1.
  WriteSlot(slot, function);
  return 1;
}

void ClearHookTable() {
  g_hooks = HookTable{};
  // The loop filter lives outside the table and has to be cleared separately.
  g_filter_loop_message = nullptr;
}

FilterLoopMessageHook GetFilterLoopMessageHook() {
  return g_filter_loop_message;
}

void SetFilterLoopMessageHook(FilterLoopMessageHook function) {
  g_filter_loop_message = function;
}

}  // namespace store
