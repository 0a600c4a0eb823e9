/*
 * Tests the hook table through its three entrances: by number with set_hook and get_hook, by named
 * setter, and by the Call functions, which run the installed hook or return a default when the
 * slot is empty. All of them work on one shared table, so the fixture empties it before and after
 * each test. Numbers and slots do not match one to one, and several tests pin down the exceptions.
 */
#include "store/hook_table.h"

#include <gtest/gtest.h>

#include <set>

namespace store {
namespace {

class HookTableTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearHookTable(); }
  void TearDown() override { ClearHookTable(); }
};

// A hook is a plain function pointer with no context argument, so the count has to be global; a
// test sets it to 0 before counting.
int16_t g_calls = 0;
int16_t CountingHitFilter(ObjectId, Point*, ModifierRecord*) {
  ++g_calls;
  return 0;
}
int16_t VetoCommand(int16_t, int16_t command) { return command == 7 ? 0 : 1; }
// Its values differ from the defaults 17 and 1, so a test can tell whether the hook or the default
// answered.
int16_t OpenTypes(uint32_t* mask, uint32_t* index) {
  *mask = 0x30001;
  *index = 3;
  return 1;
}
// Used only for its address and never called through the table, so its signature need not match
// the slot.
int16_t AnyHook() { return 5; }
HookFunction Erased(int16_t (*f)()) { return reinterpret_cast<HookFunction>(f); }

TEST_F(HookTableTest, NumbersWithoutSlotReadNullAndCannotBeSet) {
  // The twelve numbers from 1 to 91 that have no slot, plus 0, 92 and -1 from outside the range.
  for (int16_t n : {0, 44, 62, 67, 68, 69, 71, 73, 74, 75, 76, 78, 79, 92, -1}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(set_hook(n, Erased(AnyHook)), 0);
    EXPECT_EQ(get_hook(n), nullptr);
  }
}

TEST_F(HookTableTest, NumbersAddressDistinctSlotsExceptThirtyFiveAndSixtySix) {
  // Every number with a slot reaches a slot of its own; 35 and 66 share one.
  std::set<int16_t> slots;
  int numbered = 0;
  for (int16_t n = 1; n <= 91; ++n) {
    int16_t slot = HookSlotOfNumber(n);
    if (slot < 0) continue;
    ++numbered;
    slots.insert(slot);
  }
  EXPECT_EQ(numbered, 79);  // 91 numbers, 12 without a slot
  EXPECT_EQ(slots.size(), 78u);  // six of the 84 slots have no number
  EXPECT_EQ(HookSlotOfNumber(35), HookSlotOfNumber(66));
  EXPECT_EQ(HookSlotOfNumber(35), kHookFilterHitObject);
  EXPECT_EQ(HookSlotOfNumber(25), kHookOnTimer);
  EXPECT_EQ(HookSlotOfNumber(90), kHookCopyUndoExtra);
  EXPECT_EQ(HookSlotOfNumber(86), kHookAfterDeleteRegion);
}

TEST_F(HookTableTest, ThirtyFiveAndSixtySixBothSetFilterHitObject) {
  auto erased = reinterpret_cast<HookFunction>(&CountingHitFilter);
  EXPECT_EQ(set_hook(66, erased), 1);
  EXPECT_EQ(GetHookTable().FilterHitObject, &CountingHitFilter);
  EXPECT_EQ(get_hook(35), erased);
  EXPECT_EQ(set_hook(35, nullptr), 1);
  EXPECT_EQ(get_hook(66), nullptr);
  // The named setter fills the same slot, so the hook shows up under either number.
  SetFilterHitObjectHook(&CountingHitFilter);
  EXPECT_EQ(get_hook(66), erased);
  g_calls = 0;
  EXPECT_EQ(CallFilterHitObjectHook(5, nullptr, nullptr), 0);
  EXPECT_EQ(g_calls, 1);
}

TEST_F(HookTableTest, NinetyOneReadsButCannotBeSet) {
  // The refusal leaves the slot empty; the named setter below does fill it, and get_hook then
  // reads it.
  EXPECT_EQ(set_hook(91, reinterpret_cast<HookFunction>(&OpenTypes)), 0);
  EXPECT_EQ(GetHookTable().GetOpenFileTypes, nullptr);
  SetGetOpenFileTypesHook(&OpenTypes);
  EXPECT_EQ(get_hook(91), reinterpret_cast<HookFunction>(&OpenTypes));
}

TEST_F(HookTableTest, EmptySlotsGiveTheEngineDefaults) {
  uint32_t mask = 0, index = 0;
  EXPECT_EQ(CallGetOpenFileTypesHook(&mask, &index), 1);
  // 17 is 0x11, the type bits 0x1 and 0x10 together.
  EXPECT_EQ(mask, 17u);
  EXPECT_EQ(index, 1u);
  EXPECT_EQ(CallBeforeCommandHook(0, 7), 1);   // vetoes agree
  EXPECT_EQ(CallAfterSaveHook(3, 0), 1);
  EXPECT_EQ(CallAfterObjectsReadHook(1, 2, 3), 1);  // the reader frees
  EXPECT_EQ(CallFilterKeyHook(nullptr, 0, 'a'), 0);  // nothing consumed
  EXPECT_EQ(CallFormatStatusTextHook(nullptr), 0);   // the engine writes
  EXPECT_EQ(CallFormatPageTitleHook(2), 0);
  EXPECT_EQ(CallFilterHandleHitHook(2, 6), 6);       // the hit stays

  SetGetOpenFileTypesHook(&OpenTypes);
  EXPECT_EQ(CallGetOpenFileTypesHook(&mask, &index), 1);
  EXPECT_EQ(mask, 0x30001u);
  EXPECT_EQ(index, 3u);
  SetBeforeCommandHook(&VetoCommand);
  EXPECT_EQ(CallBeforeCommandHook(0, 7), 0);
  EXPECT_EQ(CallBeforeCommandHook(0, 8), 1);
}

TEST_F(HookTableTest, NumberedSettersReachTheNamedSlots) {
  struct Case {
    int16_t number;
    HookSlot slot;
  };
  const Case cases[] = {{1, kHookOnToolReset},    {2, kHookReservedHook2},
                        {21, kHookBeforeCommand}, {34, kHookAfterCommand},
                        {61, kHookWriteSaveAsData}, {72, kHookOnPageActivated},
                        {86, kHookAfterDeleteRegion}, {89, kHookReservedHook89},
                        {90, kHookCopyUndoExtra}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    // Emptied for each case, or the previous case's hook would turn up in the sweep below.
    ClearHookTable();
    EXPECT_EQ(set_hook(c.number, Erased(AnyHook)), 1);
    EXPECT_EQ(get_hook(c.number), Erased(AnyHook));
    // No other number sees it.
    for (int16_t n = 1; n <= 91; ++n) {
      // Skips a number that shares the slot under test. Numbers without a slot stay in the sweep
      // and must read null.
      if (n != c.number && HookSlotOfNumber(n) != c.slot) {
        EXPECT_EQ(get_hook(n), nullptr) << n;
      }
    }
  }
}

}  // namespace
}  // namespace store
