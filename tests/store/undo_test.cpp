#include "store/undo.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/store/undo_test_support.h"

namespace store {
namespace {

using testing::CountLiveHandles;
using testing::DeleteObject;
using testing::MakeNode;
using testing::ResetStore;
using testing::SetText;
using testing::TextOf;

int32_t Fill(ObjectId id) { return GetObjectField(id, ObjectField::Fill); }

void StepSettingFill(ObjectId id, int32_t fill) {
  OpenUndoStep(0);
  SetObjectField(id, ObjectField::Fill, fill);
  CloseUndoStep();
}

class UndoTest : public ::testing::Test {
 protected:
  void Start(int32_t levels, int16_t redo) { ResetStore(levels, redo); }
  void TearDown() override { ConfigureUndo(0, 0); }
};

TEST_F(UndoTest, EmptyStepLeavesTheHistoryAsItWas) {
  Start(3, 0);
  ObjectId id = MakeNode(1);
  StepSettingFill(id, 2);
  OpenUndoStep(0);
  CloseUndoStep();
  ASSERT_TRUE(CanUndo());
  EXPECT_EQ(Undo(), 1);
  EXPECT_EQ(Fill(id), 1);
  EXPECT_FALSE(CanUndo());
}

TEST_F(UndoTest, FiveFieldWritesMakeOneSnapshotAndUndoTogether) {
  Start(3, 0);
  ObjectId id = MakeNode();
  int before = CountLiveHandles();
  OpenUndoStep(0);
  SetObjectField(id, ObjectField::Fill, 5);
  SetObjectField(id, ObjectField::LineType, 6);
  SetObjectField(id, ObjectField::Thickness, 7);
  SetObjectField(id, ObjectField::Color, 8);
  SetObjectField(id, ObjectField::CenterX, 9);
  CloseUndoStep();
  EXPECT_EQ(CountLiveHandles() - before, 2);  // one snapshot and its entry
  Undo();
  for (ObjectField f : {ObjectField::Fill, ObjectField::LineType, ObjectField::Thickness,
                        ObjectField::Color, ObjectField::CenterX})
    EXPECT_EQ(GetObjectField(id, f), 0) << static_cast<int>(f);
  EXPECT_EQ(CountLiveHandles(), before);
}

TEST_F(UndoTest, StepsNestAndOnlyTheOutermostCloseEndsOne) {
  Start(3, 0);
  ObjectId id = MakeNode(1);
  OpenUndoStep(0);
  OpenUndoStep(0);
  SetObjectField(id, ObjectField::Fill, 2);
  CloseUndoStep();
  EXPECT_TRUE(UndoStepIsOpen());
  SetObjectField(id, ObjectField::Fill, 3);
  CloseUndoStep();
  EXPECT_FALSE(UndoStepIsOpen());
  Undo();
  EXPECT_EQ(Fill(id), 1);
  EXPECT_FALSE(CanUndo());
}

TEST_F(UndoTest, ChangeThenDeleteInOneStepRestoresTheObjectFromBefore) {
  Start(3, 0);
  ObjectId id = MakeNode(4);
  SetText(id, "before");
  int before = CountLiveHandles();
  OpenUndoStep(0);
  SetObjectField(id, ObjectField::Fill, 9);
  SetText(id, "changed");
  DeleteObject(id);
  CloseUndoStep();
  EXPECT_TRUE(IsObjectIdFree(id));
  // One snapshot, relabelled as deleted (the change's snapshot was the last
  // entry of the step): it and its entry, and its copy of the text block and
  // buffer, stand in for the object's own text, which the delete freed.
  EXPECT_EQ(CountLiveHandles() - before, 2);
  Undo();
  EXPECT_FALSE(IsObjectIdFree(id));
  EXPECT_EQ(Fill(id), 4);
  EXPECT_EQ(TextOf(id), "before");
  EXPECT_EQ(CountLiveHandles(), before);
}

TEST_F(UndoTest, UndoOfACreationFreesTheIdAndTheNewObjectsData) {
  Start(3, 0);
  int before = CountLiveHandles();
  OpenUndoStep(0);
  ObjectId id = MakeNode(3);
  SetText(id, "new");
  CloseUndoStep();
  Undo();
  EXPECT_TRUE(IsObjectIdFree(id));
  EXPECT_EQ(GetObjectField(id, ObjectField::Kind), 0);
  EXPECT_EQ(CountLiveHandles(), before);
}

TEST_F(UndoTest, ThreeLevelsKeepOnlyTheLastThreeSteps) {
  Start(3, 0);
  ObjectId id = MakeNode(0);
  for (int32_t step = 1; step <= 4; ++step) StepSettingFill(id, step);
  std::vector<int32_t> seen;
  while (CanUndo()) {
    Undo();
    seen.push_back(Fill(id));
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{3, 2, 1}));
}

TEST_F(UndoTest, WithoutRedoUndoTwiceUndoesTwoStepsAndRedoNeverWorks) {
  Start(5, 0);
  ObjectId id = MakeNode(0);
  StepSettingFill(id, 1);
  StepSettingFill(id, 2);
  Undo();
  EXPECT_FALSE(CanRedo());
  Undo();
  EXPECT_EQ(Fill(id), 0);
  EXPECT_FALSE(CanRedo());
  EXPECT_EQ(Redo(), 0);
}

TEST_F(UndoTest, RedoGivesBackCreatedChangedAndDeletedObjects) {
  Start(5, 1);
  int before = CountLiveHandles();
  OpenUndoStep(0);
  ObjectId made = MakeNode(1);
  SetText(made, "made");
  CloseUndoStep();
  ObjectId doomed = MakeNode(2);
  SetText(doomed, "doomed");
  OpenUndoStep(0);
  SetText(made, "edited");
  DeleteObject(doomed);
  CloseUndoStep();

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Undo();
    EXPECT_EQ(TextOf(made), "made");
    EXPECT_FALSE(IsObjectIdFree(doomed));
    EXPECT_EQ(TextOf(doomed), "doomed");
    Undo();
    EXPECT_TRUE(IsObjectIdFree(made));
    EXPECT_FALSE(CanUndo());
    Redo();
    EXPECT_FALSE(IsObjectIdFree(made));
    EXPECT_EQ(TextOf(made), "made");
    Redo();
    EXPECT_EQ(TextOf(made), "edited");
    EXPECT_TRUE(IsObjectIdFree(doomed));
    EXPECT_FALSE(CanRedo());
  }
  ClearUndoHistory();
  // What is left: made's block and buffer, and the text copies nobody owns
  // any more are gone.
  EXPECT_EQ(CountLiveHandles(), before + 2);
}

TEST_F(UndoTest, ANewStepAfterUndoEmptiesTheRedoRing) {
  Start(5, 1);
  ObjectId id = MakeNode(0);
  StepSettingFill(id, 1);
  Undo();
  ASSERT_TRUE(CanRedo());
  StepSettingFill(id, 2);
  EXPECT_FALSE(CanRedo());
  Undo();
  EXPECT_EQ(Fill(id), 0);
}

TEST_F(UndoTest, ClearingTheHistoryEmptiesBothRingsAndClosesTheStep) {
  Start(5, 1);
  ObjectId id = MakeNode(0);
  StepSettingFill(id, 1);
  StepSettingFill(id, 2);
  Undo();
  OpenUndoStep(0);
  OpenUndoStep(0);
  ClearUndoHistory();
  EXPECT_FALSE(UndoStepIsOpen());
  EXPECT_FALSE(CanUndo());
  EXPECT_FALSE(CanRedo());
}

TEST_F(UndoTest, RecordingOffClearsTheHistoryUnlessForced) {
  Start(5, 0);
  ObjectId id = MakeNode(0);
  StepSettingFill(id, 1);
  EnableUndoRecording(0);
  OpenUndoStep(0);
  EXPECT_FALSE(UndoStepIsOpen());
  EXPECT_FALSE(CanUndo());
  OpenUndoStep(1);
  SetObjectField(id, ObjectField::Fill, 2);
  CloseUndoStep();
  EXPECT_EQ(ContinueUndoStep(0), 0);  // recording off and not forced
  EXPECT_EQ(ContinueUndoStep(1), 1);
  SetObjectField(id, ObjectField::Fill, 3);
  CloseUndoStep();
  Undo();
  EXPECT_EQ(Fill(id), 1);  // the continued step was undone as one
}

TEST_F(UndoTest, ChangingTheLevelsKeepsTheNewestHistory) {
  Start(4, 1);
  ObjectId id = MakeNode(0);
  for (int32_t step = 1; step <= 4; ++step) StepSettingFill(id, step);
  ASSERT_EQ(ConfigureUndo(2, 1), 1);
  int16_t on = 0, redo = 0;
  int32_t levels = 0;
  GetUndoState(&on, &levels, &redo);
  EXPECT_EQ(on, 1);
  EXPECT_EQ(levels, 2);
  EXPECT_EQ(redo, 1);
  Undo();
  Undo();
  EXPECT_EQ(Fill(id), 2);
  EXPECT_FALSE(CanUndo());
  // Growing inserts empty levels; redo off frees the redo ring.
  Redo();
  ASSERT_EQ(ConfigureUndo(6, 0), 1);
  for (int32_t step = 10; step <= 14; ++step) StepSettingFill(id, step);
  int undone = 0;
  while (Undo()) ++undone;
  EXPECT_EQ(undone, 6);  // the redone step and the five new ones
  EXPECT_EQ(Fill(id), 2);
  EXPECT_FALSE(CanRedo());
  ASSERT_EQ(ConfigureUndo(0, 0), 1);
  GetUndoState(&on, &levels, &redo);
  EXPECT_EQ(on, 0);
}

// ---- Custom entries ----

struct CallLog {
  std::vector<std::pair<int16_t, uint32_t>> calls;
};
CallLog g_log;

int16_t LoggingCallback(int16_t code, int16_t zero, uint32_t* value) {
  EXPECT_EQ(zero, 0);
  g_log.calls.emplace_back(code, *value);
  if (code == kUndoPerform) *value += 1;  // the entry keeps what it hands back
  return 1;
}
int16_t OtherCallback(int16_t code, int16_t, uint32_t* value) {
  g_log.calls.emplace_back(static_cast<int16_t>(code + 10), *value);
  return 1;
}

TEST_F(UndoTest, CustomEntriesArePerformedOnUndoAndRedoAndDiscardedOnce) {
  Start(5, 1);
  g_log = {};
  EXPECT_EQ(AppendUndoEntry(kUndoEntryCustom, 7, &LoggingCallback), 1);  // no step
  EXPECT_TRUE(g_log.calls.empty());
  OpenUndoStep(0);
  AppendUndoEntry(kUndoEntryCustom, 100, &LoggingCallback);
  AppendUndoEntry(kUndoEntryCustom, 200, &OtherCallback);
  CloseUndoStep();
  Undo();  // backwards: the second entry first
  Redo();  // forwards again
  ClearUndoHistory();
  using Call = std::pair<int16_t, uint32_t>;
  // Undo runs the entries backwards, Redo forwards; after Redo the step is
  // in the undo ring again and clearing discards each entry once, with the
  // value it kept.
  EXPECT_EQ(g_log.calls, (std::vector<Call>{{11, 200}, {1, 100}, {1, 101}, {11, 200},
                                            {2, 102}, {12, 200}}));
  // Without redo an undone entry is performed, then discarded.
  ConfigureUndo(5, 0);
  g_log.calls.clear();
  OpenUndoStep(0);
  AppendUndoEntry(kUndoEntryCustom, 400, &LoggingCallback);
  CloseUndoStep();
  Undo();
  EXPECT_EQ(g_log.calls, (std::vector<Call>{{1, 400}, {2, 401}}));
  g_log.calls.clear();
  OpenUndoStep(0);
  AppendUndoEntry(kUndoEntryCustom, 300, &LoggingCallback);
  CloseUndoStep();
  ClearUndoHistory();
  EXPECT_EQ(g_log.calls, (std::vector<Call>{{2, 300}}));
}

TEST_F(UndoTest, AReusedLevelDiscardsItsCustomEntries) {
  Start(1, 0);
  g_log = {};
  OpenUndoStep(0);
  AppendUndoEntry(kUndoEntryCustom, 5, &LoggingCallback);
  CloseUndoStep();
  ObjectId id = MakeNode(0);
  StepSettingFill(id, 1);  // the one level is reused
  ASSERT_EQ(g_log.calls.size(), 1u);
  EXPECT_EQ(g_log.calls[0], (std::pair<int16_t, uint32_t>{kUndoDiscard, 5}));
}

// ---- The method layer's extra area ----

std::vector<std::vector<int32_t>> g_extra_calls;
int16_t ExtraHook(int16_t restoring, ObjectId object, int16_t mode, uint32_t* extra) {
  g_extra_calls.push_back({restoring, static_cast<int32_t>(object), mode,
                           static_cast<int32_t>(*extra)});
  *extra = restoring ? *extra + 1 : 40;
  return 1;
}

TEST_F(UndoTest, CopyUndoExtraSeesEveryTakenAndRestoredSnapshot) {
  Start(5, 1);
  ObjectId id = MakeNode(0);
  g_extra_calls.clear();
  SetCopyUndoExtraHook(&ExtraHook);
  StepSettingFill(id, 1);
  Undo();
  Redo();
  SetCopyUndoExtraHook(nullptr);
  const int32_t o = static_cast<int32_t>(id);
  EXPECT_EQ(g_extra_calls, (std::vector<std::vector<int32_t>>{
                               {0, o, 1, 0}, {1, o, 1, 40}, {1, o, 1, 41}}));
}

// ---- Ownership of snapshot copies ----

struct DiscardCase {
  const char* name;
  int16_t redo;
  bool undo_first;  // undo the step before the history is dropped
};

class SnapshotOwnershipTest : public UndoTest,
                              public ::testing::WithParamInterface<DiscardCase> {};

// A deleted object's snapshot holds the only copies of its data; dropping
// the history, however it happens, must free them, and nothing else.
TEST_P(SnapshotOwnershipTest, DroppedHistoryOfADeletedObjectFreesItsCopies) {
  const DiscardCase& c = GetParam();
  Start(2, c.redo);
  ObjectId id = MakeNode(0);
  SetText(id, "text");
  SetObjectField(id, ObjectField::Flags, static_cast<int32_t>(ObjectFlag::USERDATA));
  DataHandle attributes = AllocDataBlock(30000);  // a global block beyond 20,000
  SetObjectField(id, ObjectField::UserData, static_cast<int32_t>(attributes));
  int with_object = CountLiveHandles();
  OpenUndoStep(0);
  DeleteObject(id);
  CloseUndoStep();
  int baseline = with_object - 2;  // the text block and buffer are gone
  if (c.undo_first) {
    Undo();
    EXPECT_EQ(TextOf(id), "text");
    baseline = with_object;  // back in the live record
  }
  ObjectId other = MakeNode(0);
  StepSettingFill(other, 1);
  StepSettingFill(other, 2);  // two levels: the delete's level is reused
  ClearUndoHistory();
  EXPECT_EQ(CountLiveHandles(), baseline);
  if (c.undo_first) {
    EXPECT_EQ(TextOf(id), "text");
    EXPECT_EQ(GetDataBlockSize(static_cast<DataHandle>(
                  GetObjectField(id, ObjectField::UserData))),
              30000u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SnapshotOwnershipTest,
    ::testing::Values(DiscardCase{"RedoOff", 0, false}, DiscardCase{"RedoOn", 1, false},
                      DiscardCase{"RedoOffUndone", 0, true},
                      DiscardCase{"RedoOnUndone", 1, true}),
    [](const ::testing::TestParamInfo<DiscardCase>& info) { return info.param.name; });

TEST_F(UndoTest, UndoneCreationOnTheRedoRingFreesItsDataWhenDropped) {
  Start(3, 1);
  int before = CountLiveHandles();
  OpenUndoStep(0);
  ObjectId id = MakeNode(0);
  SetText(id, "fresh");
  CloseUndoStep();
  Undo();  // the object's text now lives only in the redo ring
  EXPECT_TRUE(IsObjectIdFree(id));
  ClearUndoHistory();
  EXPECT_EQ(CountLiveHandles(), before);
}

TEST_F(UndoTest, AFailedSnapshotLeavesTheChangeUnrecorded) {
  Start(3, 0);
  ObjectId id = MakeNode(0);
  OpenUndoStep(0);
  EXPECT_EQ(RecordUndoSnapshot(0, kSnapshotFieldsChanged), 1);  // nothing to save
  EXPECT_EQ(RecordUndoSnapshot(GetObjectTableCapacity() + 5, kSnapshotFieldsChanged), 1);
  CloseUndoStep();
  EXPECT_FALSE(CanUndo());
  StepSettingFill(id, 1);
  EXPECT_TRUE(CanUndo());
}

TEST_F(UndoTest, UndoOffRecordsNothing) {
  Start(0, 0);
  ObjectId id = MakeNode(0);
  int before = CountLiveHandles();
  StepSettingFill(id, 1);
  EXPECT_FALSE(UndoStepIsOpen());
  EXPECT_FALSE(CanUndo());
  EXPECT_EQ(CountLiveHandles(), before);
}

}  // namespace
}  // namespace store
