// Commits, renames, deletions and the cleanup of records that no diagram
// object holds, over a real store: after each, the back-reference lists
// hold exactly what the structure fields imply.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/dictionary/dictionary_test_support.h"

namespace dictionary {
namespace {

using testing::EditedRecord;
using testing::NewRecord;

class RecordCommitTest : public testing::DictionaryTest {
 protected:
  void SetUp() override {
    DictionaryTest::SetUp();
    comp = DefineType("Comp", "3Label\r");
    // One field of free form (type/name) and one fixed to Comp.
    holder = DefineType("Holder", "4Part\r4Fixed/Comp\r");
  }
  std::string Lines(int16_t type, const std::string& name) {
    std::string text;
    CopyBackReferences(type, name.c_str(), &text);
    return text;
  }
  bool Exists(int16_t type, const std::string& name) {
    return !ReadValues(type, name, static_cast<size_t>(GetRecordTypeFieldCount(type))).empty();
  }
  // A record written through the commit, as the editor's OK does.
  void Commit(int16_t type, const std::string& name, const std::vector<std::string>& values) {
    EditedRecord edit(type, name, type, name, values);
    ASSERT_EQ(edit.Commit(), 1);
  }
  int16_t comp = 0, holder = 0;
};

TEST_F(RecordCommitTest, CommitsKeepTargetsListsInStepWithTheFields) {
  Commit(comp, "S1", {"one"});
  Commit(comp, "S2", {"two"});
  Commit(holder, "P", {"Comp/S1", "S1"});
  EXPECT_EQ(Lines(comp, "S1"), "s4,P\r");  // one line for both fields

  // The free field moves to S2: S1 keeps the fixed field's line.
  Commit(holder, "P", {"Comp/S2", "S1"});
  EXPECT_EQ(Lines(comp, "S1"), "s4,P\r");
  EXPECT_EQ(Lines(comp, "S2"), "s4,P\r");
  // The fixed field lets go of S1 too: nobody refers to it, so it goes.
  Commit(holder, "P", {"Comp/S2", "undefined"});
  EXPECT_FALSE(Exists(comp, "S1"));
  EXPECT_EQ(Lines(comp, "S1"), "");
  EXPECT_TRUE(Exists(comp, "S2"));
}

TEST_F(RecordCommitTest, ATargetStillNamedOrTheRecordItselfIsNotDeleted) {
  struct Case {
    const char* what;
    std::vector<std::string> before, after;
    std::string target;  // a record that must still be there, with P's line
  };
  const Case cases[] = {
      // The reference moves from the free field to the fixed one.
      {"moved between fields", {"Comp/S1", "undefined"}, {"undefined", "S1"}, "S1"},
      // P referred to itself alone and lets go of itself.
      {"itself", {"Holder/P", "undefined"}, {"Comp/S1", "undefined"}, "S1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Commit(comp, "S1", {"one"});
    Commit(holder, "P", c.before);
    Commit(holder, "P", c.after);
    EXPECT_TRUE(Exists(holder, "P"));
    EXPECT_TRUE(Exists(comp, c.target));
    EXPECT_EQ(Lines(comp, c.target), "s4,P\r");
    EXPECT_EQ(Lines(holder, "P"), "");
    ASSERT_EQ(DeleteDictionaryRecord(holder, "P"), 1);
    EXPECT_FALSE(Exists(comp, "S1"));
  }
}

TEST_F(RecordCommitTest, RenamingAtTheTopLevelRepointsParentsAndDropsTheOldRecord) {
  Commit(comp, "A", {"a"});
  Commit(holder, "P", {"Comp/A", "A"});
  Commit(holder, "Q", {"Comp/A", "undefined"});

  EditedRecord rename(comp, "A", comp, "B", {"a"});
  ASSERT_EQ(rename.Commit(), 1);
  EXPECT_EQ(ReadValues(holder, "P", 2), (std::vector<std::string>{"Comp/B", "B"}));
  EXPECT_EQ(ReadValues(holder, "Q", 2), (std::vector<std::string>{"Comp/B", "undefined"}));
  EXPECT_EQ(Lines(comp, "B"), "s4,P\rs4,Q\r");
  EXPECT_FALSE(Exists(comp, "A"));
  EXPECT_EQ(Lines(comp, "A"), "");
  EXPECT_EQ(ReadValues(comp, "B", 1), (std::vector<std::string>{"a"}));
}

TEST_F(RecordCommitTest, DeletingTakesTheTargetsOnlyItRefersTo) {
  struct Case {
    bool sharedWithT;
  };
  for (const Case c : {Case{false}, Case{true}}) {
    SCOPED_TRACE(c.sharedWithT);
    Commit(comp, "S", {"s"});
    Commit(holder, "R", {"Comp/S", "undefined"});
    if (c.sharedWithT) Commit(holder, "T", {"undefined", "S"});
    Commit(holder, "Up", {"Holder/R", "undefined"});

    ASSERT_EQ(DeleteDictionaryRecord(holder, "R"), 1);
    EXPECT_FALSE(Exists(holder, "R"));
    EXPECT_EQ(Lines(holder, "R"), "");
    EXPECT_EQ(ReadValues(holder, "Up", 2), (std::vector<std::string>{"undefined", "undefined"}));
    EXPECT_EQ(Exists(comp, "S"), c.sharedWithT);
    EXPECT_EQ(Lines(comp, "S"), c.sharedWithT ? "s4,T\r" : "");
    DeleteDictionaryRecord(holder, "T");
    DeleteDictionaryRecord(holder, "Up");
    DeleteDictionaryRecord(comp, "S");
  }
}

TEST_F(RecordCommitTest, DeletingEndsOnListsThatReferInACircle) {
  // Damaged: R and S each refer to the other and are referred to by it only.
  ASSERT_EQ(NewRecord(holder, "R", {"Holder/S", "undefined"}), 1);
  ASSERT_EQ(NewRecord(holder, "S", {"Holder/R", "undefined"}), 1);
  ASSERT_EQ(AddStructureBackReference(holder, "R", holder, "S"), 1);
  ASSERT_EQ(AddStructureBackReference(holder, "S", holder, "R"), 1);
  ASSERT_EQ(DeleteRecordTree(holder, "R"), 1);
  EXPECT_FALSE(Exists(holder, "R"));
  EXPECT_FALSE(Exists(holder, "S"));
}

TEST_F(RecordCommitTest, CleanupRepairsFieldsAndListsAndThenChangesNothing) {
  ASSERT_EQ(NewRecord(comp, "S", {"s"}), 1);
  // P names a missing record and S without S listing it; S lists a record
  // that is gone.
  ASSERT_EQ(NewRecord(holder, "P", {"Comp/Gone", "S"}), 1);
  ASSERT_EQ(AddStructureBackReference(holder, "Old", comp, "S"), 1);
  ASSERT_EQ(AddDocumentBackReference(comp, "S", 1, 77, 1), 1);
  ASSERT_EQ(CleanupDictionary(), 1);
  EXPECT_EQ(ReadValues(holder, "P", 2), (std::vector<std::string>{"undefined", "S"}));
  EXPECT_EQ(Lines(comp, "S"), "d1,77,1\rs4,P\r");  // document lines are left alone

  const std::vector<testing::ReadRecord> before = testing::AllRecords({comp, holder}, 1);
  ASSERT_EQ(CleanupDictionary(), 1);
  EXPECT_EQ(testing::AllRecords({comp, holder}, 1), before);
  EXPECT_EQ(Lines(comp, "S"), "d1,77,1\rs4,P\r");
}

TEST_F(RecordCommitTest, RemovingADocumentsReferencesLeavesTheOthers) {
  ASSERT_EQ(NewRecord(comp, "S", {"s"}), 1);
  ASSERT_EQ(NewRecord(comp, "T", {"t"}), 1);
  ASSERT_EQ(AddDocumentBackReference(comp, "S", 1, 5, 1), 1);
  ASSERT_EQ(AddDocumentBackReference(comp, "S", 2, 5, 1), 1);
  ASSERT_EQ(AddDocumentBackReference(comp, "S", 1, 6, 1), 1);
  ASSERT_EQ(AddStructureBackReference(holder, "P", comp, "T"), 1);
  ASSERT_EQ(AddDocumentBackReference(comp, "T", 1, 9, 1), 1);
  ASSERT_EQ(RemoveDocumentReferences(1), 1);
  EXPECT_EQ(Lines(comp, "S"), "d2,5,1\r");
  EXPECT_EQ(Lines(comp, "T"), "s4,P\r");
}

}  // namespace
}  // namespace dictionary
