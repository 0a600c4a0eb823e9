// The service members that need no running program: undo brackets over the
// object store, the unit conversions, counted strings and blanks, the
// switches and the caller-buffer rules of the date and time texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/merge_nodes.h"
#include "engine/object_deletion.h"
#include "shell/page_window_seams.h"
#include "shell/settings_values.h"
#include "store/engine_interface.h"
#include "tests/store/undo_test_support.h"

namespace {

using store::ObjectField;
using store::ObjectId;
using store::testing::MakeNode;
using store::testing::ResetStore;

// Nodes from MakeNode(1) read 1 here until a test sets another value, so reading 1 after an undo
// means the earlier value is back.
int32_t Fill(ObjectId id) { return store::GetObjectField(id, ObjectField::Fill); }

// Each test starts from a freshly reset store. TearDown sets undo to zero so that the history
// configured here does not carry over into tests that run without this fixture.
class ServiceUndoTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetStore(4, 1); }
  void TearDown() override { store::ConfigureUndo(0, 0); }
};

// The list is a function-local static, shared by the whole process, so a test has to clear it
// before counting calls.
std::vector<uint32_t>& CustomCalls() {
  static std::vector<uint32_t> calls;
  return calls;
}
// Only kUndoPerform calls are logged. Calls with other codes return 1 and leave no trace, so the
// list's size counts performed undos alone.
int16_t RecordCall(int16_t code, int16_t, uint32_t* value) {
  if (code == store::kUndoPerform) CustomCalls().push_back(*value);
  return 1;
}

// Two objects change inside one bracket, and a single UndoLastStep has to bring both back. If each
// change were a step of its own, one of the two nodes would still hold its new value.
TEST_F(ServiceUndoTest, OneBracketIsOneStepThatUndoLastStepTakesBack) {
  const ObjectId a = MakeNode(1), b = MakeNode(1);
  EXPECT_EQ(api::BeginUndoableChange(0), 1);
  EXPECT_EQ(api::IsUndoStepOpen(), 1);
  store::SetObjectField(a, ObjectField::Fill, 2);
  store::SetObjectField(b, ObjectField::Fill, 3);
  EXPECT_EQ(api::EndUndoableChange(), 1);
  EXPECT_EQ(api::IsUndoStepOpen(), 0);
  EXPECT_EQ(api::UndoLastStep(), 1);
  EXPECT_EQ(Fill(a), 1);
  EXPECT_EQ(Fill(b), 1);
  // Nothing left to undo: still 1, nothing changes.
  EXPECT_EQ(api::UndoLastStep(), 1);
  EXPECT_EQ(Fill(a), 1);
}

TEST_F(ServiceUndoTest, ContinueJoinsTheStepBeforeOnlyWhenItHoldsEntries) {
  const ObjectId a = MakeNode(1);
  // An empty history: continue opens nothing.
  api::BeginUndoableChange(1);
  EXPECT_EQ(api::IsUndoStepOpen(), 0);
  // The argument 0 starts a step of its own. With a change recorded in it, the later call with 1
  // has something to join.
  api::BeginUndoableChange(0);
  store::SetObjectField(a, ObjectField::Fill, 2);
  api::EndUndoableChange();
  api::BeginUndoableChange(1);
  EXPECT_EQ(api::IsUndoStepOpen(), 1);
  store::SetObjectField(a, ObjectField::Fill, 3);
  api::EndUndoableChange();
  // Fill went from 1 to 2 in the first bracket and from 2 to 3 in the second. One undo must lead
  // to 1; a result of 2 would mean that the second bracket had become a separate step.
  api::UndoLastStep();
  EXPECT_EQ(Fill(a), 1);  // both changes were one step
}

TEST_F(ServiceUndoTest, CustomEntriesNeedAnOpenStepAndRunOnUndo) {
  CustomCalls().clear();
  // Outside an open step the entry is refused with 0, and the final count of one call shows that
  // it was not kept for later.
  EXPECT_EQ(api::RecordCustomUndo(RecordCall, 7), 0);
  api::BeginUndoableChange(0);
  EXPECT_EQ(api::RecordCustomUndo(nullptr, 7), 0);
  // The value uses the high half of the 32 bits as well, so a loss to 16 bits on the way to the
  // callback would show.
  EXPECT_EQ(api::RecordCustomUndo(RecordCall, 0x12345678u), 1);
  api::EndUndoableChange();
  api::UndoLastStep();
  ASSERT_EQ(CustomCalls().size(), 1u);
  EXPECT_EQ(CustomCalls()[0], 0x12345678u);
}

TEST_F(ServiceUndoTest, LevelsChangeKeepingHistoryAndZeroLeavesNone) {
  const ObjectId a = MakeNode(1);
  api::BeginUndoableChange(0);
  store::SetObjectField(a, ObjectField::Fill, 2);
  api::EndUndoableChange();
  EXPECT_EQ(api::ConfigureUndoLevels(8, 0), 1);
  int32_t levels = 0;
  // Starting at 9 makes the later 0 proof that the call wrote it.
  int16_t redo = 9;
  // The 0 returned here comes with both outputs filled in, so it must not be read as failure.
  EXPECT_EQ(api::GetUndoSettings(&levels, &redo), 0);
  EXPECT_EQ(levels, 8);
  EXPECT_EQ(redo, 0);
  EXPECT_EQ(store::CanUndo(), 1);
  EXPECT_EQ(api::ConfigureUndoLevels(0, 0), 1);
  EXPECT_EQ(store::CanUndo(), 0);
  // With zero levels the recorded step is gone, so this call leaves Fill at 2.
  api::UndoLastStep();
  EXPECT_EQ(Fill(a), 2);
}

TEST_F(ServiceUndoTest, RecordingOffAndClearLeaveNothingToUndo) {
  const ObjectId a = MakeNode(1);
  api::SetUndoRecording(0);
  api::BeginUndoableChange(0);
  store::SetObjectField(a, ObjectField::Fill, 2);
  api::EndUndoableChange();
  EXPECT_EQ(store::CanUndo(), 0);
  // Recording has to be on again for the second half. Otherwise the history would be empty anyway
  // and the check after ClearUndo would prove nothing.
  api::SetUndoRecording(1);
  api::BeginUndoableChange(0);
  store::SetObjectField(a, ObjectField::Fill, 3);
  api::EndUndoableChange();
  EXPECT_EQ(api::ClearUndo(), 1);
  EXPECT_EQ(store::CanUndo(), 0);
}

// The test compares only this function's address and does not call it.
int16_t ExtraHook(int16_t, ObjectId, int16_t, uint32_t*) { return 1; }

// The table is cleared first so that the first call has null to hand back. Ending with null also
// leaves no pointer to the test's function in the shared table.
TEST(ServiceHooks, CopyUndoExtraHookHandsBackTheOneBefore) {
  store::ClearHookTable();
  EXPECT_EQ(api::SetCopyUndoExtraHook(ExtraHook), nullptr);
  EXPECT_EQ(store::GetHookTable().CopyUndoExtra, ExtraHook);
  EXPECT_EQ(api::SetCopyUndoExtraHook(nullptr), ExtraHook);
  EXPECT_EQ(store::GetHookTable().CopyUndoExtra, nullptr);
}

// One point is 0x8000 fixed units. So 8192 is a quarter point and gives 0, 0x4000 is exactly half
// and gives 1, and 0x18000 gives 3.
TEST(ServiceUnits, PointsAndFixedCoord) {
  struct Case {
    store::FixedCoord fixed;
    int32_t points;
  };
  // The hairline (one page unit) rounds to 0, the standard line to 1; half
  // a point rounds up.
  for (const Case& c : {Case{8192, 0}, Case{0x4000, 1}, Case{0x8000, 1}, Case{0x10000, 2},
                        Case{0x18000, 3}, Case{-0x8000, -1}, Case{0, 0}}) {
    SCOPED_TRACE(c.fixed);
    EXPECT_EQ(api::FixedToInt(c.fixed), c.points);
  }
  // Whole points survive the round trip, negative ones included, because no rounding is involved.
  for (int32_t p : {0, 1, 2, 100, -3}) EXPECT_EQ(api::FixedToInt(api::IntToFixed(p)), p);
  EXPECT_EQ(api::IntToFixed(2), 0x10000);
}

TEST(ServiceStrings, CountedStringsAreCutToTheirLengthByte) {
  const std::string longText(300, 'n');
  const char* counted = api::ToStaticCountedString(longText.c_str());
  // The cast matters where char is signed: the length byte 255 would otherwise compare as -1.
  EXPECT_EQ(static_cast<uint8_t>(counted[0]), 255);
  EXPECT_EQ(std::string(counted + 1, 255), longText.substr(0, 255));
  counted = api::ToStaticCountedString("abc");
  // The literal is split because a, b and c are hex digits, and "\x03abc" would be read as one
  // long escape.
  EXPECT_EQ(std::string(counted, 4), std::string("\x03" "abc"));

  // The array is one byte larger than the size passed below, so the '#' in the last place shows
  // any write past the limit.
  char small[5];
  std::memset(small, '#', sizeof small);
  // The size includes the length byte: 4 leaves room for all three characters, while 3 leaves room
  // for two, and the length byte is lowered to 2 to match.
  api::CopyCountedString(small, 4, counted);
  EXPECT_EQ(std::string(small, 5), std::string("\x03" "abc#"));
  api::CopyCountedString(small, 3, counted);  // room for two characters
  EXPECT_EQ(std::string(small, 3), std::string("\x02" "ab"));
}

TEST(ServiceStrings, TrimBlanksTakesTheSpaceClassOffBothEnds) {
  struct Case {
    const char* in;
    const char* out;
  };
  for (const Case& c : {Case{"   ", ""}, Case{"", ""}, Case{" \t\r\n\v\fword \t", "word"},
                        Case{"a b", "a b"}, Case{"x  ", "x"}}) {
    SCOPED_TRACE(c.in);
    // Trimming happens in place and returns the same pointer, so each case needs a writable copy;
    // a string literal must not be modified.
    char buffer[32];
    std::strcpy(buffer, c.in);
    EXPECT_EQ(api::TrimBlanks(buffer), buffer);
    EXPECT_STREQ(buffer, c.out);
  }
}

TEST(ServiceSwitches, EachSwitchReachesTheEngineThatReadsIt) {
  shell::DocumentSettings& d = shell::GetDocumentSettings();
  // The settings are shared by the process, so the whole structure is copied here and put back
  // after the two switches are checked.
  const shell::DocumentSettings before = d;
  // The refinement switch lands in CreatePortNodes and the port switch in CreateCrossConns, a
  // pairing that the names do not give away.
  EXPECT_EQ(api::SetConnectorRefinementSync(1), 1);
  EXPECT_EQ(d.CreatePortNodes, 1);
  api::SetConnectorPortSync(1);
  EXPECT_EQ(d.CreateCrossConns, 1);
  d = before;

  const int16_t keep = engine::GetKeepPortNodes(), del = engine::GetDeleteAttachedConnectors();
  EXPECT_EQ(api::SetKeepPortNodes(1), 1);
  EXPECT_EQ(api::GetKeepPortNodes(), 1);
  api::SetDeleteAttachedConnectors(0);
  EXPECT_EQ(engine::GetDeleteAttachedConnectors(), 0);
  engine::SetKeepPortNodes(keep);
  engine::SetDeleteAttachedConnectors(del);

  // The value 3 comes back unchanged, so the setting is not reduced to 0 or 1.
  EXPECT_EQ(api::SetSelectionHandlesLocked(3), 3);
  EXPECT_EQ(engine::GetHandlesLocked(), 3);
  api::SetSelectionHandlesLocked(0);

  api::SetAutoAdjust(1);
  EXPECT_EQ(api::GetAutoAdjust(), 1);
  api::SetAutoAdjust(0);

  int16_t a = 0, b = 0, c = 0;
  // The return value is taken as the third option and is what the last line of the test puts back.
  const int16_t third = api::GetMergeOptions(&a, &b, &c);
  EXPECT_EQ(api::SetMergeOptions(0, 1, 0), 0);
  int16_t x = 9, y = 9, z = 9;
  EXPECT_EQ(api::GetMergeOptions(&x, &y, &z), 0);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 1);
  api::SetMergeOptions(a, b, third);
}

TEST(ServiceTexts, DateAndTimeAreCutToTheCallersBuffer) {
  char full[64] = {};
  ASSERT_EQ(api::FormatCurrentDate(1, full, sizeof full), 1);
  // The full text must be longer than the small buffer, or the cut below would not be tested.
  ASSERT_GT(std::strlen(full), 6u);
  char small[6];
  std::memset(small, '#', sizeof small);
  // A size of 5 means four characters and the terminator. The sixth byte is outside the size given
  // and must keep its '#'.
  ASSERT_EQ(api::FormatCurrentDate(1, small, 5), 1);
  EXPECT_EQ(std::string(small), std::string(full, 4));
  EXPECT_EQ(small[5], '#');
  char untouched[8] = "keep";
  // A refused format returns 0 and leaves the buffer as it was, without even emptying it.
  EXPECT_EQ(api::FormatCurrentDate(4, untouched, sizeof untouched), 0);
  EXPECT_STREQ(untouched, "keep");

  char time[4];
  api::FormatCurrentTime(1, time, sizeof time);
  EXPECT_EQ(std::strlen(time), 3u);

  uint32_t shifted = 0;
  const uint32_t seconds = api::GetClockSeconds(&shifted);
  // Both values come from one call, so the clock cannot tick between them. Unsigned subtraction
  // gives the right difference even if the shifted count wraps past 32 bits.
  EXPECT_EQ(shifted - seconds, 2082758400u);
}

TEST(ServiceSmall, FixedAnswers) {
  EXPECT_EQ(api::StartEngineInterface(), 666);
  EXPECT_EQ(api::AlwaysTrue(), 1);
  EXPECT_EQ(api::AlwaysFalse(), 0);
  // Both 500 and -5 get 1 with the same 1 and 10, so a 1 does not show that a value lies between
  // them.
  EXPECT_EQ(api::ValidateRange(500, 1, 10, 0), 1);
  EXPECT_EQ(api::ValidateRange(-5, 1, 10, 0), 1);
  api::NoOperation();
}

}  // namespace
