// Back-reference lists over a real store: lines added, replaced, found and
// removed (at line starts only), the size limit, counting by document, the
// walks, and the cache between two dictionaries.
#include <gtest/gtest.h>

#include <string>

#include "dictionary/back_references.h"
#include "dictionary/dictionary_links.h"
#include "platform/kernel/memory_testing.h"
#include "platform/user/message_box.h"
#include "tests/dictionary/dictionary_test_support.h"

namespace dictionary {
namespace {

constexpr int16_t kType = 3;

class BackReferenceTest : public testing::DictionaryTest {
 protected:
  // The list as the store holds it: {count, lines}.
  std::vector<std::string> Stored(const std::string& name) {
    // A list is a record of its own, under the same name but with the type number shifted by
    // kBackReferenceKeyOffset, so it can exist without the record it describes.
    return ReadValues(kType + kBackReferenceKeyOffset, name, 2);
  }
  // Puts a list in place as raw text, which lets a test store lines that the Add calls would not
  // produce. The count is taken as given, so it must match the lines. A failed ASSERT here leaves
  // this helper but not the calling test.
  void StoreList(const std::string& name, const std::string& lines, int16_t count) {
    SetBackReferences(kType, name.c_str(), lines.c_str(), count);
    ASSERT_EQ(WriteBackReferences(), 1);
  }
};

TEST_F(BackReferenceTest, LinesAreAddedReplacedAndRemovedAtLineStartsOnly) {
  EXPECT_EQ(Stored("T"), std::vector<std::string>{});
  ASSERT_EQ(AddDocumentBackReference(kType, "T", 1, 5, 40), 1);
  EXPECT_EQ(Stored("T"), (std::vector<std::string>{"1", "d1,5,40\r"}));
  // A referring record whose name holds a document pattern, one whose name
  // holds another structure line, and one with a line break in its name.
  ASSERT_EQ(AddStructureBackReference(4, "Xd1,5,", kType, "T"), 1);
  // This name contains "s3,AB" in mid-line. The lookup and removal of type 3, name "AB" below must
  // both miss it.
  ASSERT_EQ(AddStructureBackReference(4, "Ys3,AB", kType, "T"), 1);
  ASSERT_EQ(AddStructureBackReference(3, "A\r\nB", kType, "T"), 1);
  ASSERT_EQ(SetDocumentBackReference(kType, "T", 1, 5, 41), 1);  // replaces, not adds
  // The replaced line moves from first place to the end and the count stays 4. The CR and LF in
  // the third name have each become a space, since a raw CR would end the line early.
  EXPECT_EQ(Stored("T"),
            (std::vector<std::string>{"4", "s4,Xd1,5,\rs4,Ys3,AB\rs3,A  B\rd1,5,41\r"}));

  int32_t counter = -1;
  EXPECT_EQ(FindDocumentBackReference(kType, "T", 1, 5, &counter), 1);
  EXPECT_EQ(counter, 41);
  EXPECT_EQ(FindDocumentBackReference(kType, "T", 1, 4, &counter), 0);
  // A miss writes 0 over the 41 left by the hit before it, so the caller never sees a stale
  // counter.
  EXPECT_EQ(counter, 0);
  EXPECT_EQ(HasStructureBackReference(3, "AB", kType, "T"), 0);
  EXPECT_EQ(HasStructureBackReference(4, "Ys3,AB", kType, "T"), 1);
  // The name asked for gets the same line-break replacement as the stored one, so the caller can
  // pass it unaltered.
  EXPECT_EQ(HasStructureBackReference(3, "A\r\nB", kType, "T"), 1);
  EXPECT_EQ(RemoveStructureBackReference(3, "AB", kType, "T"), 0);
  EXPECT_EQ(HasStructureBackReference(4, "Ys3", kType, "T"), 0);  // whole lines only

  EXPECT_EQ(RemoveDocumentBackReference(kType, "T", 1, 5), 1);
  EXPECT_EQ(Stored("T"), (std::vector<std::string>{"3", "s4,Xd1,5,\rs4,Ys3,AB\rs3,A  B\r"}));
  EXPECT_EQ(RemoveDocumentBackReference(kType, "T", 1, 5), 0);
  EXPECT_EQ(RemoveStructureBackReference(4, "Ys3,AB", kType, "T"), 1);
  EXPECT_EQ(Stored("T"), (std::vector<std::string>{"2", "s4,Xd1,5,\rs3,A  B\r"}));
  EXPECT_EQ(RemoveDocumentBackReference(kType, "missing", 1, 5), 0);

  // A last line without its CR goes with the rest of the text.
  StoreList("U", "s4,P\rd1,5,9", 2);
  EXPECT_EQ(RemoveDocumentBackReference(kType, "U", 1, 5), 1);
  EXPECT_EQ(Stored("U"), (std::vector<std::string>{"1", "s4,P\r"}));
  // The unterminated line is now the structure line, which must be found and removed without a
  // closing CR.
  StoreList("V", "d1,5,9\rs4,P", 2);
  EXPECT_EQ(HasStructureBackReference(4, "P", kType, "V"), 1);
  EXPECT_EQ(RemoveStructureBackReference(4, "P", kType, "V"), 1);
  EXPECT_EQ(Stored("V"), (std::vector<std::string>{"1", "d1,5,9\r"}));
}

TEST_F(BackReferenceTest, ListsStopAt1500Bytes) {
  // 3 bytes of "s4,", 1,486 of name and the CR make 1,490. The 12-byte line would bring the list
  // to 1,502 and is refused; the 10-byte line brings it to exactly 1,500 and fits.
  const std::string lines = "s4," + std::string(1486, 'n') + "\r";  // 1,490 bytes
  StoreList("T", lines, 1);
  const std::string twelve = "s4,abcdefgh\r", ten = "s4,abcdef\r";
  ASSERT_EQ(twelve.size(), 12u);
  ASSERT_EQ(ten.size(), 10u);

  const int answer = win::AnswerMessageBoxExact("Error: Maximum number of backrefs exceeded.",
                                                win::IDOK, 1);
  EXPECT_EQ(AppendBackReferenceLine(kType, "T", twelve.c_str()), 0);
  // No uses left means that the box did appear; the answer alone would not show it.
  EXPECT_EQ(win::MessageBoxAnswerUsesLeft(answer), 0);
  EXPECT_EQ(Stored("T"), (std::vector<std::string>{"1", lines}));
  EXPECT_EQ(AppendBackReferenceLine(kType, "T", ten.c_str()), 1);

  EmptyBackReferenceCache();  // read from the store, not the cache
  char buffer[kBackReferenceBufferSize];
  int16_t count = 0;
  ASSERT_EQ(ReadBackReferences(kType, "T", &count, buffer), 1);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(std::string(buffer), lines + ten);  // 1,500 bytes and the terminator
  // A missing list gives -1 rather than 0, and still resets the count and the buffer that the read
  // before it had filled.
  EXPECT_EQ(ReadBackReferences(kType, "none", &count, buffer), -1);
  EXPECT_EQ(count, 0);
  EXPECT_STREQ(buffer, "");
}

TEST_F(BackReferenceTest, NoWorkBufferSaysSoAndGivesUpTheChange) {
  ASSERT_EQ(AddStructureBackReference(4, "P", kType, "T"), 1);
  win::ClearMessageBoxLog();
  const int answer = win::AnswerMessageBoxExact("Memory failure", win::IDOK, 2);
  win::testing::FailGlobalAllocAfter(0);
  // Both results are kept in variables so that the checks, and the read of the stored list, run
  // after allocation works again.
  const int16_t added = AddStructureBackReference(4, "Q", kType, "T");
  const int16_t removed = RemoveStructureBackReference(4, "P", kType, "T");
  win::testing::ClearGlobalAllocFaults();
  EXPECT_EQ(added, 0);
  EXPECT_EQ(removed, 0);
  EXPECT_EQ(win::MessageBoxAnswerUsesLeft(answer), 0);
  // One box for the refused add and one for the refused removal.
  ASSERT_EQ(win::MessageBoxLog().size(), 2u);
  EXPECT_EQ(win::MessageBoxLog()[1].caption, "Error");
  EXPECT_EQ(Stored("T"), (std::vector<std::string>{"1", "s4,P\r"}));
}

TEST_F(BackReferenceTest, CountsByDocumentAndListsOnlyWhenAsked) {
  // Makes document 2 the current one, so "d2" lines count as current and "d1" lines as other.
  SetActiveDocumentLink(2, 1);
  // Of the five lines, "junk" fits no kind and is left out, so the total is 1 other + 2 current +
  // 1 structure = 4, although the stored count says 5.
  StoreList("T", "d1,5,3\rd2,7,3\rs4,P\rjunk\rd2\r", 5);
  struct Case {
    int16_t listCurrent;
    int32_t listed;
  };
  // The counts are the same in both cases; the flag decides just whether the two current-document
  // lines also enter the reference list.
  for (const Case c : {Case{0, 0}, Case{1, 2}}) {
    ClearReferenceList();
    int16_t other = -1, current = -1, structure = -1;
    EXPECT_EQ(CountRecordReferences(kType, "T", &other, &current, &structure, c.listCurrent), 4);
    EXPECT_EQ(other, 1);
    EXPECT_EQ(current, 2);  // "d2" without a comma counts, as object 0
    EXPECT_EQ(structure, 1);
    ASSERT_EQ(GetReferenceListCount(), c.listed);
    if (c.listed) {
      EXPECT_EQ(GetReferenceEntry(0).object, 7);
      EXPECT_EQ(GetReferenceEntry(1).object, 0);
    }
  }
  int16_t other = -1, current = -1, structure = -1;
  EXPECT_EQ(CountRecordReferences(kType, "none", &other, &current, &structure), 0);
  EXPECT_EQ(other + current + structure, 0);

  StoreList("U", "s5,Q\rs6,R\r", 2);
  ASSERT_EQ(testing::NewRecord(kType, "T", {"x"}), 1);
  ASSERT_EQ(testing::NewRecord(kType, "U", {"x"}), 1);
  ASSERT_EQ(testing::NewRecord(kType, "W", {"x"}), 1);  // no list
  int32_t sumOther = 0, sumCurrent = 0, sumStructure = 0;
  // The result is the number of records visited, W without a list included, not the number of
  // references. The sums add up T and U: structure is 1 + 2 = 3.
  EXPECT_EQ(CountTypeReferences(kType, &sumOther, &sumCurrent, &sumStructure), 3);
  EXPECT_EQ(sumOther, 1);
  EXPECT_EQ(sumCurrent, 2);
  EXPECT_EQ(sumStructure, 3);
}

TEST_F(BackReferenceTest, WalksVisitEachLineOfTheirKind) {
  // Holds what both walks must cope with: lines of the other kind, a line of neither kind, an
  // overlong name, a negative object and a last line without its CR.
  const std::string text = "s4,P\rd1,5,9\rxx\rs12," + std::string(80, 'q') + "\rd3,-2,7";
  int32_t position = 0;
  int16_t type = 0;
  char name[kDictionaryNameSize];
  ASSERT_EQ(NextStructureLine(text.c_str(), &position, &type, name), 1);
  EXPECT_EQ(type, 4);
  EXPECT_STREQ(name, "P");
  ASSERT_EQ(NextStructureLine(text.c_str(), &position, &type, name), 1);
  EXPECT_EQ(type, 12);
  // The 80-character name is cut to 63, and the walk still steps over the whole line.
  EXPECT_EQ(std::string(name), std::string(63, 'q'));
  EXPECT_EQ(NextStructureLine(text.c_str(), &position, &type, name), 0);

  // The position carries a walk from call to call, so the second walk has to start again from 0.
  position = 0;
  int16_t document = 0;
  int32_t object = 0, counter = 0;
  ASSERT_EQ(NextDocumentLine(text.c_str(), &position, &document, &object, &counter), 1);
  EXPECT_EQ((std::vector<int32_t>{document, object, counter}), (std::vector<int32_t>{1, 5, 9}));
  ASSERT_EQ(NextDocumentLine(text.c_str(), &position, &document, &object, &counter), 1);
  EXPECT_EQ((std::vector<int32_t>{document, object, counter}), (std::vector<int32_t>{3, -2, 7}));
  EXPECT_EQ(NextDocumentLine(text.c_str(), &position, &document, &object, &counter), 0);
}

TEST_F(BackReferenceTest, TheCacheNeverCarriesAListIntoAnotherDictionary) {
  ASSERT_EQ(AddStructureBackReference(4, "P", kType, "T"), 1);
  ASSERT_EQ(RecordStoreSave(), 1);
  ASSERT_EQ(RecordStoreClose(), 1);
  EmptyBackReferenceCache();
  ASSERT_EQ(RecordStoreOpen(1, testing::StoreBase("other").c_str(), 0), 1);
  EmptyBackReferenceCache();
  // Type and name are the same as in the first dictionary, so a list left over in the cache would
  // be found here.
  EXPECT_EQ(HasStructureBackReference(4, "P", kType, "T"), 0);
  ASSERT_EQ(AddStructureBackReference(4, "Q", kType, "T"), 1);
  EXPECT_EQ(Stored("T"), (std::vector<std::string>{"1", "s4,Q\r"}));

  // A record made anew starts from an empty list, whatever a namesake left.
  ResetBackReferenceCache(kType, "T");
  // The store still holds the line for Q. The reset makes the cache answer with an empty list, so
  // the add starts from that and its write replaces the stored list.
  ASSERT_EQ(AddStructureBackReference(4, "R", kType, "T"), 1);
  EXPECT_EQ(Stored("T"), (std::vector<std::string>{"1", "s4,R\r"}));
}

}  // namespace
}  // namespace dictionary
