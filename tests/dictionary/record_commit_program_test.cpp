// Commits of records held by boxes of a running document: the object's
// line and link follow its record through creation, renames and Delete
// Reference, and a record the box owned alone goes with the rename.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "store/attribute_items.h"
#include "tests/dictionary/dictionary_test_support.h"
#include "tests/method/method_program_fixture.h"

namespace dictionary {
namespace {

using testing::EditedRecord;

// Commits records on behalf of live boxes in a running document and compares both ends of the tie:
// the record's back-reference text, read through Lines, and the box's own link, read through
// LinkedName. CommitFor drives the box commits, while an EditedRecord built without an object
// stands for work on the record alone. SetUp has to come first, since the expected texts rest on
// the active document link and the two record types it sets up.
class RecordCommitProgramTest : public method_test::MethodProgramTest {
 protected:
  void SetUp() override {
    MethodProgramTest::SetUp();
    // The variable must be set by now, as a std::string cannot be built from a null pointer.
    const std::string base = std::string(std::getenv("QUORVEL_WINDIR")) + "/dict";
    ASSERT_EQ(RecordStoreOpen(1, base.c_str(), 0), 1);
    ASSERT_EQ(CreateRecordTypeTable(), 1);
    EmptyBackReferenceCache();
    // These numbers come back in the expected texts: the 1 and 6 in a list line such as
    // "d1,<box>,6", and the 6 at the end of a link.
    SetActiveDocumentLink(1, 6);
    comp = AddRecordType();
    SetRecordTypeName(comp, "Comp");
    SetRecordTypeFields(comp, "3Label\r");
    SetRecordTypeFieldCount(comp, 1);
    holder = AddRecordType();
    SetRecordTypeName(holder, "Holder");
    // Part is fixed to Comp, so a holder stores the bare name "A" in it, not "Comp/A".
    SetRecordTypeFields(holder, "4Part/Comp\r");
    SetRecordTypeFieldCount(holder, 1);
    box = AddBox(200, 200);
  }
  void TearDown() override {
    FreeRecordTypeTable();
    EmptyBackReferenceCache();
    RecordStoreClose();
    MethodProgramTest::TearDown();
  }
  std::string Lines(const std::string& name) {
    std::string text;
    CopyBackReferences(comp, name.c_str(), &text);
    return text;
  }
  // Joins the link as "type:name:counter" so one comparison covers all three parts; an object
  // without a link gives "".
  std::string LinkedName(store::ObjectId object) {
    int16_t type = 0;
    int32_t counter = 0;
    char name[kDictionaryNameSize];
    if (!ReadObjectLink(object, &type, name, &counter)) return "";
    return std::to_string(type) + ":" + name + ":" + std::to_string(counter);
  }
  std::string Line(store::ObjectId object) {
    return "d1," + std::to_string(object) + ",6\r";
  }
  // Equal names create the record or tie one more object to it, and different names rename it. A
  // failed ASSERT leaves only this helper, so the calling test still runs its own checks.
  void CommitFor(store::ObjectId object, const std::string& oldName, const std::string& name) {
    EditedRecord edit(comp, oldName, comp, name, {"label"}, object);
    ASSERT_EQ(edit.Commit(), 1);
  }
  int16_t comp = 0, holder = 0;
  store::ObjectId box = 0;
};

TEST_F(RecordCommitProgramTest, ABoxsOwnRecordMovesWithTheRename) {
  CommitFor(box, "A", "A");
  EXPECT_EQ(Lines("A"), Line(box));
  EXPECT_EQ(LinkedName(box), std::to_string(comp) + ":A:6");
  EXPECT_EQ(HasDictionaryLink(box), 1);

  // The box alone held A, so its line moves to B and A is deleted, list included.
  CommitFor(box, "A", "B");
  EXPECT_EQ(Lines("B"), Line(box));
  EXPECT_EQ(LinkedName(box), std::to_string(comp) + ":B:6");
  FieldList list = NewFieldList(1);
  EXPECT_EQ(ReadDictionaryRecord(comp, "A", list), 0);
  EXPECT_EQ(ReadDictionaryRecord(comp, "B", list), 1);
  FreeFieldList(list);
  EXPECT_EQ(Lines("A"), "");

  // Reports reach the record through the box's link.
  std::string values, layout;
  ASSERT_EQ(FormatObjectRecordForReport(box, &values, &layout), 1);
  // The type and name are joined by a backslash and each value ends in a form feed. The layout
  // pairs the field's name with its type, where the digit 3 of "3Label" reads "string".
  EXPECT_EQ(values, "Comp\\B\flabel\f");
  EXPECT_EQ(layout, "Label\fstring\f");
  EXPECT_EQ(FormatObjectRecordForReport(AddBox(500, 300), &values, &layout), 0);
}

TEST_F(RecordCommitProgramTest, ARecordOthersReferToStaysWhenTheBoxMovesOn) {
  CommitFor(box, "A", "A");
  EditedRecord parent(holder, "P", holder, "P", {"A"});
  ASSERT_EQ(parent.Commit(), 1);
  EXPECT_EQ(Lines("A"), Line(box) + "s" + std::to_string(holder) + ",P\r");

  // Only the box's line leaves A. P's structure line still counts as a reference, so A survives
  // beside the new B.
  CommitFor(box, "A", "B");
  EXPECT_EQ(Lines("A"), "s" + std::to_string(holder) + ",P\r");
  EXPECT_EQ(Lines("B"), Line(box));
}

TEST_F(RecordCommitProgramTest, RenamingAnUnlinkedRecordMovesTheObjectsLinksAndDeleteReferenceLetsGo) {
  const store::ObjectId other = AddBox(400, 200);
  CommitFor(box, "A", "A");
  CommitFor(other, "A", "A");  // a second object on the same record
  EXPECT_EQ(Lines("A"), Line(box) + Line(other));

  // No object is passed, so the rename is not one box moving on: both links and both lines must
  // follow to C.
  EditedRecord rename(comp, "A", comp, "C", {"label"});
  ASSERT_EQ(rename.Commit(), 1);
  EXPECT_EQ(Lines("C"), Line(box) + Line(other));
  EXPECT_EQ(LinkedName(box), std::to_string(comp) + ":C:6");
  EXPECT_EQ(LinkedName(other), std::to_string(comp) + ":C:6");

  // Delete Reference on one: the record stays for the other; then on the
  // last: the record goes.
  EditedRecord first(comp, "C", comp, "C", {"label"}, box);
  // Two lines were on C, so letting go of one leaves the record in place.
  ASSERT_EQ(DeleteObjectReference(&first.context, &first.state), 1);
  EXPECT_EQ(HasDictionaryLink(box), 0);
  EXPECT_EQ(Lines("C"), Line(other));
  EditedRecord last(comp, "C", comp, "C", {"label"}, other);
  // This was the last line, so the record goes along with the link.
  ASSERT_EQ(DeleteObjectReference(&last.context, &last.state), 1);
  EXPECT_EQ(HasDictionaryLink(other), 0);
  FieldList list = NewFieldList(1);
  EXPECT_EQ(ReadDictionaryRecord(comp, "C", list), 0);
  FreeFieldList(list);
}

TEST_F(RecordCommitProgramTest, LinksOfAnotherSizeOrUnterminatedAreNoLinks) {
  // No byte is zero, so the size of 72 is right but the name has no end.
  std::string bytes(72, 'x');
  ASSERT_EQ(store::SetAttributeItem(box, kDictionaryLinkTag, bytes.data(), 72), 1);
  EXPECT_EQ(HasDictionaryLink(box), 0);
  // One zero byte is enough to make it a link, though the bytes around it are still filler.
  bytes[40] = '\0';
  ASSERT_EQ(store::SetAttributeItem(box, kDictionaryLinkTag, bytes.data(), 72), 1);
  EXPECT_EQ(HasDictionaryLink(box), 1);
  // The terminator is still there, so the size of 70 alone makes this no link.
  ASSERT_EQ(store::SetAttributeItem(box, kDictionaryLinkTag, bytes.data(), 70), 1);
  EXPECT_EQ(HasDictionaryLink(box), 0);
}

}  // namespace
}  // namespace dictionary
