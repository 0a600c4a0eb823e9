#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/kernel/memory_testing.h"
#include "store/undo.h"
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

std::vector<uint8_t> RecordBytes(ObjectId id) {
  const ObjectRecord* r = GetObjectRecord(id);
  return std::vector<uint8_t>(r->bytes, r->bytes + kObjectRecordSize);
}

// Where the mark is set: the undo configuration around it.
enum class Setting { kNoStep, kRecordingOff, kInsideStep, kUndoOff };

struct MarkCase {
  const char* name;
  Setting setting;
};

class UndoMarkTest : public ::testing::TestWithParam<MarkCase> {
 protected:
  void TearDown() override {
    win::testing::ClearGlobalAllocFaults();
    ConfigureUndo(0, 0);
  }
};

// Three plain nodes and one with a text: every kind of change to them (a
// field, a text, a delete, a new object) is undone by the roll-back, the
// plain records byte for byte, and nothing is left allocated.
TEST_P(UndoMarkTest, RollBackRestoresEveryChangeSinceTheMark) {
  const Setting setting = GetParam().setting;
  ResetStore(setting == Setting::kUndoOff ? 0 : 4, 0);
  ObjectId a = MakeNode(1);
  ObjectId b = MakeNode(2);
  ObjectId c = MakeNode(3);
  ObjectId t = MakeNode(4);
  SetText(t, "kept");
  if (setting == Setting::kRecordingOff) EnableUndoRecording(0);
  if (setting == Setting::kInsideStep) {
    OpenUndoStep(0);
    SetObjectField(a, ObjectField::LineType, 7);  // before the mark: kept
  }
  std::vector<std::vector<uint8_t>> before = {RecordBytes(a), RecordBytes(b), RecordBytes(c)};
  int handles = CountLiveHandles();

  UndoMark mark;
  ASSERT_EQ(SetUndoMark(&mark), 1);
  SetObjectField(a, ObjectField::Fill, 11);
  SetObjectField(a, ObjectField::CenterX, 500);
  ObjectId made = MakeNode(9);
  SetText(made, "new");
  DeleteObject(b);
  SetObjectField(c, ObjectField::Parent, 0);
  SetText(t, "changed");
  RollBackToUndoMark(&mark);

  EXPECT_EQ(mark.active, 0);
  EXPECT_EQ(RecordBytes(a), before[0]);
  EXPECT_EQ(RecordBytes(b), before[1]);
  EXPECT_EQ(RecordBytes(c), before[2]);
  EXPECT_FALSE(IsObjectIdFree(b));
  EXPECT_TRUE(IsObjectIdFree(made));
  EXPECT_EQ(TextOf(t), "kept");
  EXPECT_EQ(CountLiveHandles(), handles);

  if (setting == Setting::kInsideStep) {
    // The step goes on and its Undo still gives the state before it.
    SetObjectField(c, ObjectField::Fill, 30);
    CloseUndoStep();
    ASSERT_TRUE(CanUndo());
    Undo();
    EXPECT_EQ(GetObjectField(a, ObjectField::LineType), 0);
    EXPECT_EQ(Fill(c), 3);
    EXPECT_EQ(Fill(a), 1);
    EXPECT_FALSE(IsObjectIdFree(b));
    EXPECT_EQ(TextOf(t), "kept");
    EXPECT_FALSE(CanUndo());
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, UndoMarkTest,
                         ::testing::Values(MarkCase{"NoStep", Setting::kNoStep},
                                           MarkCase{"RecordingOff", Setting::kRecordingOff},
                                           MarkCase{"InsideStep", Setting::kInsideStep},
                                           MarkCase{"UndoOff", Setting::kUndoOff}),
                         [](const ::testing::TestParamInfo<MarkCase>& info) {
                           return info.param.name;
                         });

class UndoMarkNestingTest : public ::testing::Test {
 protected:
  void TearDown() override {
    win::testing::ClearGlobalAllocFaults();
    ConfigureUndo(0, 0);
  }
};

// Of three nodes changed in turn, the failing second rolls back its own
// change only; the first is kept, and the step's Undo takes back both kept.
TEST_F(UndoMarkNestingTest, AnInnerRollBackKeepsWhatTheOuterOperationDid) {
  ResetStore(4, 0);
  ObjectId n[3] = {MakeNode(1), MakeNode(2), MakeNode(3)};
  OpenUndoStep(0);
  UndoMark outer;
  ASSERT_EQ(SetUndoMark(&outer), 1);
  for (int i = 0; i < 3; ++i) {
    UndoMark inner;
    ASSERT_EQ(SetUndoMark(&inner), 1);
    SetObjectField(n[i], ObjectField::Fill, 10 + i);
    if (i == 1) {
      RollBackToUndoMark(&inner);
    } else {
      ReleaseUndoMark(&inner);
    }
  }
  ReleaseUndoMark(&outer);
  CloseUndoStep();
  EXPECT_EQ(Fill(n[0]), 10);
  EXPECT_EQ(Fill(n[1]), 2);
  EXPECT_EQ(Fill(n[2]), 12);
  Undo();
  EXPECT_EQ(Fill(n[0]), 1);
  EXPECT_EQ(Fill(n[2]), 3);
  EXPECT_FALSE(CanUndo());
}

// An outer roll-back undoes what released inner marks kept, and ends an
// inner mark still open.
TEST_F(UndoMarkNestingTest, AnOuterRollBackUndoesTheInnerMarksToo) {
  ResetStore(0, 0);
  ObjectId a = MakeNode(1);
  ObjectId b = MakeNode(2);
  UndoMark outer, released, open;
  ASSERT_EQ(SetUndoMark(&outer), 1);
  ASSERT_EQ(SetUndoMark(&released), 1);
  SetObjectField(a, ObjectField::Fill, 5);
  ReleaseUndoMark(&released);
  ASSERT_EQ(SetUndoMark(&open), 1);
  SetObjectField(b, ObjectField::Fill, 6);
  RollBackToUndoMark(&outer);
  EXPECT_EQ(Fill(a), 1);
  EXPECT_EQ(Fill(b), 2);
  EXPECT_EQ(open.active, 0);
  RollBackToUndoMark(&open);  // ended: nothing happens
  EXPECT_EQ(Fill(a), 1);
}

// Steps opened and closed inside the mark leave no trace once it rolls
// back: the history ends with the step from before.
TEST_F(UndoMarkNestingTest, StepsMadeSinceTheMarkLeaveTheHistory) {
  ResetStore(4, 1);
  ObjectId a = MakeNode(1);
  OpenUndoStep(0);
  SetObjectField(a, ObjectField::Fill, 2);
  CloseUndoStep();
  UndoMark mark;
  ASSERT_EQ(SetUndoMark(&mark), 1);
  for (int fill : {3, 4}) {
    OpenUndoStep(0);
    SetObjectField(a, ObjectField::Fill, fill);
    ObjectId made = MakeNode(fill);
    SetText(made, "x");
    CloseUndoStep();
  }
  int handles_before_rollback = CountLiveHandles();
  RollBackToUndoMark(&mark);
  EXPECT_LT(CountLiveHandles(), handles_before_rollback);
  EXPECT_EQ(Fill(a), 2);
  ASSERT_TRUE(CanUndo());
  Undo();
  EXPECT_EQ(Fill(a), 1);
  EXPECT_FALSE(CanUndo());
  Redo();
  EXPECT_EQ(Fill(a), 2);
}

TEST_F(UndoMarkNestingTest, NoMemoryMeansNoMark) {
  ResetStore(4, 0);
  ObjectId a = MakeNode(1);
  UndoMark mark;
  win::testing::FailGlobalAllocAfter(0);
  EXPECT_EQ(SetUndoMark(&mark), 0);
  win::testing::ClearGlobalAllocFaults();
  SetObjectField(a, ObjectField::Fill, 2);
  RollBackToUndoMark(&mark);
  EXPECT_EQ(Fill(a), 2);
}

}  // namespace
}  // namespace store
