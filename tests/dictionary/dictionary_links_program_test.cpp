// The links of a running document to a dictionary in a temporary folder:
// the link items as a damaged file may hold them, the records named for
// objects, what deleting and renaming linked objects do to their records,
// detaching, and the reconciliation when the two sides went out of step.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "dictionary/dictionary_hooks.h"
#include "dictionary/dictionary_open.h"
#include "dictionary/dictionary_seams.h"
#include "platform/user/message_box.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"
#include "idef1x/object_kinds.h"
#include "tests/dictionary/dictionary_test_support.h"
#include "tests/method/method_program_fixture.h"

namespace dictionary {
namespace {

using testing::EditedRecord;

// Checks that the two sides of a link agree: the item on a diagram object, which names a type, a
// record and a counter, and the back-reference lines kept with that record in the store. The
// fixture first stores a document record, then opens the dictionary through the document's own
// link, and adds four types with different naming styles and one box. Tests commit records, run a
// dictionary operation and compare both sides as short texts made by Link, Lines and Values.
// Document number 1 and counter 6 come from this setup and run through the expected texts.
class DictionaryLinksTest : public method_test::MethodProgramTest {
 protected:
  void SetUp() override {
    MethodProgramTest::SetUp();
    base = std::string(std::getenv("QUORVEL_WINDIR")) + "/dict";
    // A dictionary that already holds the document as number 1 at counter 6,
    // opened the way a command opens it: from the document's link.
    DocumentDictionaryLink link;
    link.documentNumber = 1;
    link.counter = 5;  // the open counts one more
    std::strcpy(link.documentName, "Doc");
    std::strcpy(link.dictionaryPath, base.c_str());
    // The document record must be saved in the store before EnsureDictionaryOpen below, which
    // compares the document with it. The store is closed again so that the open starts from the
    // file.
    ASSERT_EQ(RecordStoreOpen(1, base.c_str(), 0), 1);
    ASSERT_EQ(WriteDocumentRecord(link), 1);
    ASSERT_EQ(RecordStoreSave(), 1);
    ASSERT_EQ(RecordStoreClose(), 1);
    SetActiveLink(link);
    WriteDocumentLink(link);
    ASSERT_EQ(EnsureDictionaryOpen(), 1);
    // The second field of ByText and ByNumber holds the name of a Part record. Tests put "P" there
    // to make a structure reference, or "undefined" to make none.
    part = Type("Part", "3Label\r", kNameByUser);
    byText = Type("ByText", "3Label\r4Part/Part\r", kNameByObjectText);
    byNumber = Type("ByNumber", "3Label\r4Part/Part\r", kNameByBoxId);
    byMachine = Type("ByMachine", "3Label\r", kNameByMachine);
    box = AddBox(200, 200);
  }
  // The result of the close is not checked, because a test may have closed the store itself. Both
  // calls come before the base class takes the program down.
  void TearDown() override {
    RecordStoreClose();
    MarkDictionaryClosed();
    MethodProgramTest::TearDown();
  }
  static int16_t Type(const char* name, const char* fields, int16_t style) {
    const int16_t id = AddRecordType();
    SetRecordTypeName(id, name);
    SetRecordTypeFields(id, fields);
    // Each field definition ends in a carriage return, so counting those gives the field count:
    // "3Label\r4Part/Part\r" gives 2. A last definition without one would not be counted.
    int16_t count = 0;
    for (const char* c = fields; *c; ++c) count = static_cast<int16_t>(count + (*c == '\r'));
    SetRecordTypeFieldCount(id, count);
    SetRecordTypeNamingStyle(id, style);
    return id;
  }
  // A record as the editor's OK writes it, held by the object when given.
  static void Commit(int16_t type, const std::string& name, const std::vector<std::string>& values,
                     store::ObjectId object = 0) {
    EditedRecord edit(type, name, type, name, values, object);
    ASSERT_EQ(edit.Commit(), 1);
  }
  // An empty text can mean a record without lines or no record at all; use Values to tell the two
  // apart.
  static std::string Lines(int16_t type, const std::string& name) {
    std::string text;
    CopyBackReferences(type, name.c_str(), &text);
    return text;
  }
  // An empty result means the record could not be read, which is how the tests ask whether a
  // record exists. The list has room for the largest record, but just the fields of this type are
  // returned.
  static std::vector<std::string> Values(int16_t type, const std::string& name) {
    FieldList list = NewFieldList(kMaxRecordFields);
    std::vector<std::string> values;
    if (ReadDictionaryRecord(type, name.c_str(), list) == 1) {
      for (int16_t i = 0; i < GetRecordTypeFieldCount(type); ++i) {
        values.push_back(GetFieldString(GetField(list, i)));
      }
    }
    FreeFieldList(list);
    return values;
  }
  // Gives type, name and counter joined by colons, such as "2:R:6", or an empty text when the
  // object has no readable link.
  static std::string Link(store::ObjectId object) {
    int16_t type = 0;
    int32_t counter = 0;
    char name[kDictionaryNameSize];
    if (!ReadObjectLink(object, &type, name, &counter)) return "";
    return std::to_string(type) + ":" + name + ":" + std::to_string(counter);
  }
  // The line expected for an object of document 1: object 12 at the default counter gives
  // "d1,12,6" and a carriage return. Lines that start with "s" are references from other records
  // instead.
  static std::string Line(store::ObjectId object, int32_t counter = 6) {
    return "d1," + std::to_string(object) + "," + std::to_string(counter) + "\r";
  }
  // Writes the number and counter as raw texts, so a test can make the store's side disagree with
  // the document's link.
  static void StoreDocumentRecord(const char* name, const char* number, const char* counter) {
    FieldList list = NewFieldList(kDocumentRecordFields);
    SetFieldText(GetField(list, 0), number);
    SetFieldText(GetField(list, 1), counter);
    EXPECT_EQ(RecordStoreUpdate(kDocumentKeyClass, name, kDocumentRecordFields, GetFieldArrays(list)),
              1);
    FreeFieldList(list);
  }
  std::string base;
  int16_t part = 0, byText = 0, byNumber = 0, byMachine = 0;
  store::ObjectId box = 0;
};

// Damaged link items must read as no link at all, while names that are too long are shortened when
// written.
TEST_F(DictionaryLinksTest, LinkItemsOfAnotherSizeOrUnterminatedLinkToNothing) {
  const store::ObjectId diagram = api::GetDiagramObject();
  DocumentDictionaryLink read;
  ASSERT_EQ(GetDocumentDictionaryLink(&read), 1);
  EXPECT_EQ(read.documentNumber, 1);
  EXPECT_EQ(read.counter, 6);
  EXPECT_STREQ(read.documentName, "Doc");
  EXPECT_EQ(read.dictionaryPath, base);
  // The document's item takes the object tag too, but is never an object link.
  EXPECT_EQ(HasDictionaryLink(diagram), 0);

  struct Case {
    const char* what;
    store::ObjectId object;
    std::vector<uint8_t> bytes;
  };
  // Filled with a letter throughout, so the size is right but no zero ends the name.
  std::vector<uint8_t> objectLink(kObjectLinkSize, 'x');
  std::vector<uint8_t> documentLink(kDocumentLinkSize, 0);
  std::vector<uint8_t> noPathEnd = documentLink;
  // The path starts at byte 70 and the document name takes bytes 6 to 69. Filling one of them
  // leaves the other ended by its zeros, so each case has a single reason to be refused.
  std::fill(noPathEnd.begin() + 70, noPathEnd.end(), 'p');
  std::vector<uint8_t> noNameEnd = documentLink;
  std::fill(noNameEnd.begin() + 6, noNameEnd.begin() + 70, 'n');
  const Case cases[] = {
      {"object link without a terminated name", box, objectLink},
      {"object link one byte short", box, std::vector<uint8_t>(kObjectLinkSize - 1, 0)},
      {"object link one byte long", box, std::vector<uint8_t>(kObjectLinkSize + 1, 0)},
      {"document link one byte short", diagram, std::vector<uint8_t>(kDocumentLinkSize - 1, 0)},
      {"document link one byte long", diagram, std::vector<uint8_t>(kDocumentLinkSize + 1, 0)},
      {"document name unterminated", diagram, noNameEnd},
      {"dictionary path unterminated", diagram, noPathEnd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Replaces the item left by the case before, so nothing has to be restored between cases.
    store::SetAttributeItem(c.object, kDictionaryLinkTag, c.bytes.data(),
                            static_cast<uint32_t>(c.bytes.size()));
    EXPECT_EQ(HasDictionaryLink(c.object), 0);
    if (c.object == diagram) { EXPECT_EQ(GetDocumentDictionaryLink(&read), 0); }
  }

  // Names longer than 63 characters are cut to fit the 64-byte fields.
  const std::string longName(80, 'L');
  WriteObjectLink(box, part, longName.c_str(), 9);
  EXPECT_EQ(Link(box), std::to_string(part) + ":" + longName.substr(0, 63) + ":9");
  DocumentDictionaryLink longLink;
  std::snprintf(longLink.documentName, sizeof longLink.documentName, "%s", longName.c_str());
  std::snprintf(longLink.dictionaryPath, sizeof longLink.dictionaryPath, "%s", longName.c_str());
  WriteDocumentLink(longLink);
  ASSERT_EQ(GetDocumentDictionaryLink(&read), 1);
  EXPECT_EQ(std::string(read.dictionaryPath), longName.substr(0, 63));

  // Opening the dictionary left its marker; without it the marker is missing.
  int16_t missing = 0;
  DictionaryOpenedMarkerMissing(&missing);
  EXPECT_EQ(missing, 0);
  store::DeleteAttributeItem(diagram, kDictionaryOpenedMarkerTag);
  DictionaryOpenedMarkerMissing(&missing);
  EXPECT_EQ(missing, 1);
  SetDictionaryOpenedMarker();
  // Set back to 0 so that the 1 from the check above cannot carry over.
  missing = 0;
  DictionaryOpenedMarkerMissing(&missing);
  EXPECT_EQ(missing, 0);
}

TEST_F(DictionaryLinksTest, NewRecordsAreNamedByTheirTypesNamingStyle) {
  // The carriage return stays in a name made from the text. Renaming treats line ends differently:
  // there they become blanks.
  ASSERT_EQ(api::SetObjectText(box, "Make\rParts"), 1);
  const std::string id = std::to_string(box);
  store::ObjectId blank = AddBox(500, 200);
  struct Case {
    int16_t type;
    store::ObjectId object;
    int16_t result;
    std::string name;
  };
  // The "1/" in front is the document number from SetUp, so box 12 gets the machine name "1/12".
  // Result 0 means that no name was made.
  const Case cases[] = {
      {byMachine, box, 1, "1/" + id},
      {byText, box, 1, "Make\rParts"},
      {byText, blank, 1, "  "},  // an empty name becomes two blanks
      {byNumber, box, 1, "1/"},  // a box without a number label
      {part, box, 0, ""},        // the name prompt, cancelled
      {byText, 0, 0, ""},        // without an object the user names it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    char name[kDictionaryNameSize];
    EXPECT_EQ(DefaultRecordName(c.object, c.type, name), c.result);
    // The buffer starts uninitialized, so it is compared only when the call reports a name.
    if (c.result) { EXPECT_EQ(name, c.name); }
  }
  // Without an object a machine name is the store's next sequence number.
  char first[kDictionaryNameSize], second[kDictionaryNameSize];
  // Each call uses up a number, so nothing that takes one may come between these two.
  ASSERT_EQ(DefaultRecordName(0, byMachine, first), 1);
  ASSERT_EQ(DefaultRecordName(0, byMachine, second), 1);
  EXPECT_EQ(std::atol(second), std::atol(first) + 1);

  // A box takes the first type made for its kind and shape.
  EXPECT_EQ(DefaultRecordType(box), 0);
  SetRecordTypeKind(byNumber, 4);
  // The shape is read from the box itself, so the match does not depend on which shape AddBox
  // gives.
  SetRecordTypeShape(byNumber, static_cast<int16_t>(api::GetObjectShape(box)));
  EXPECT_EQ(DefaultRecordType(box), byNumber);
}

TEST_F(DictionaryLinksTest, DeletingALinkedObjectTakesTheRecordItOwns) {
  struct Case {
    int16_t type;
    bool recordStays;
  };
  // The ByText record gets a second holder below and must outlive the first. The other two are
  // held by the box alone and must go with it.
  for (const Case c : {Case{byNumber, false}, Case{byText, true}, Case{byMachine, false}}) {
    SCOPED_TRACE(c.type);
    const store::ObjectId other = AddBox(500, 400);
    Commit(part, "P", {"p"});
    // ByMachine has one field and so cannot refer to the part; the other two types name "P" in
    // their second field.
    const std::vector<std::string> values = c.type == byMachine
                                                ? std::vector<std::string>{"r"}
                                                : std::vector<std::string>{"r", "P"};
    Commit(c.type, "R", values, box);
    // Committing the same record for another object adds a second line. After the box is removed,
    // that line is what keeps R, and through R the part P.
    if (c.recordStays) Commit(c.type, "R", values, other);
    RemoveObjectFromDictionary(box);
    EXPECT_EQ(HasDictionaryLink(box), 0);
    EXPECT_EQ(!Values(c.type, "R").empty(), c.recordStays);
    EXPECT_EQ(Lines(c.type, "R"), c.recordStays ? Line(other) : "");
    // The part only the deleted record referred to goes with it.
    if (c.type != byMachine) { EXPECT_EQ(!Values(part, "P").empty(), c.recordStays); }
  }
  // With no dictionary to open the link stays.
  Commit(byText, "Kept", {"k", "undefined"}, box);
  RecordStoreClose();
  MarkDictionaryClosed();
  // With its link gone the document no longer says which dictionary to open, so the calls below
  // cannot simply reopen it.
  store::DeleteAttributeItem(api::GetDiagramObject(), kDictionaryLinkTag);
  // Unattached, the commands offer Select Dictionary: cancelled each time.
  for (int asked = 0; asked < 2; ++asked) {
    win::AnswerDialog(win::MAKEINTRESOURCE(kSelectDictionaryDialog), [](win::HWND dialog) {
      harness::Press(dialog, kSelectDictionaryCancelButton);
    }, 1);
  }
  RemoveObjectFromDictionary(box);
  EXPECT_EQ(HasDictionaryLink(box), 1);
  EXPECT_EQ(RenameLinkedRecord(box, "New", 0), 0);
}

// A text may rename a text-named record and a number label a number-named one; any other pairing
// leaves the name and both sides of the link alone.
TEST_F(DictionaryLinksTest, RenamesFollowTheNamingStyleAndJoinAnExistingRecord) {
  struct Case {
    const char* what;
    int16_t type;
    std::string text;
    int16_t isNumber;
    int16_t renamed;
    std::string name;
  };
  // The carriage return and the line feed each become a blank, which gives "Line  Two". A number
  // label gets the document number in front, so "A2" becomes "1/A2", and 70 letters are cut to 63.
  const Case cases[] = {
      {"text names a text-named record", byText, "Line\r\nTwo", 0, 1, "Line  Two"},
      {"a number does not rename it", byText, "A2", 1, 0, "R"},
      {"a number renames a number-named record", byNumber, "A2", 1, 1, "1/A2"},
      {"a text does not rename it", byNumber, "Other", 0, 0, "R"},
      {"the same name is no rename", byText, "R", 0, 0, "R"},
      {"names are cut to 63", byText, std::string(70, 'n'), 0, 1, std::string(63, 'n')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Commit(part, "P", {"p"});
    Commit(c.type, "R", {"r", "P"}, box);
    EXPECT_EQ(RenameLinkedRecord(box, c.text.c_str(), c.isNumber), c.renamed);
    EXPECT_EQ(Link(box), std::to_string(c.type) + ":" + c.name + ":6");
    EXPECT_EQ(Lines(c.type, c.name), Line(box));
    EXPECT_EQ(Values(c.type, c.name), (std::vector<std::string>{"r", "P"}));
    // The part's line names the record that refers to it, so a rename must rewrite it too.
    // Otherwise P would point back to a record R that is gone.
    EXPECT_EQ(Lines(part, "P"), "s" + std::to_string(c.type) + "," + c.name + "\r");
    if (c.renamed) { EXPECT_TRUE(Values(c.type, "R").empty()); }
    // The box was the sole holder, so removing it may already take the records away. The two
    // deletes make sure that the next case starts without them, and their results do not matter.
    RemoveObjectFromDictionary(box);
    DeleteDictionaryRecord(c.type, c.name.c_str());
    DeleteDictionaryRecord(part, "P");
  }

  // B exists: the box joins B, which keeps its values; A was the box's
  // alone and goes.
  Commit(part, "P", {"p"});
  // B holds no reference to P, so A is the one record that keeps the part. When the box moves to
  // B, A loses its last line and goes, and P goes with it.
  Commit(byText, "B", {"b", "undefined"});
  Commit(byText, "A", {"a", "P"}, box);
  EXPECT_EQ(RenameLinkedRecord(box, "B", 0), 1);
  EXPECT_EQ(Link(box), std::to_string(byText) + ":B:6");
  EXPECT_EQ(Values(byText, "B"), (std::vector<std::string>{"b", "undefined"}));
  EXPECT_EQ(Lines(byText, "B"), Line(box));
  EXPECT_TRUE(Values(byText, "A").empty());
  EXPECT_TRUE(Values(part, "P").empty());
}

// Both ways clear the object links, the document's link and the opened marker. With 0 the store
// keeps its records, lines and document record. With 1 the document's record and lines go, and so
// does "1/1", while the text-named Shared stays without lines.
TEST_F(DictionaryLinksTest, DetachingForgetsTheDictionaryOrDeletesWhatTheDocumentOwns) {
  for (const int16_t deleteRecords : {0, 1}) {
    SCOPED_TRACE(deleteRecords);
    // The round before removed the link and the marker, and with deletion the document record too,
    // so all three are made again.
    WriteDocumentLink(GetActiveLink());
    SetDictionaryOpenedMarker();
    StoreDocumentRecord("Doc", "1", "6");
    Commit(byNumber, "1/1", {"own", "undefined"}, box);
    Commit(byText, "Shared", {"s", "undefined"}, page);
    DetachDocumentObjects("Doc", deleteRecords);
    EXPECT_EQ(HasDictionaryLink(box), 0);
    EXPECT_EQ(HasDictionaryLink(page), 0);
    DocumentDictionaryLink link;
    EXPECT_EQ(GetDocumentDictionaryLink(&link), 0);
    int16_t missing = 0;
    DictionaryOpenedMarkerMissing(&missing);
    EXPECT_EQ(missing, 1);
    EXPECT_EQ(Values(byNumber, "1/1").empty(), deleteRecords == 1);
    EXPECT_EQ(Values(byText, "Shared").empty(), false);
    EXPECT_EQ(Lines(byText, "Shared"), deleteRecords ? "" : Line(page));
    FieldList list = NewFieldList(kDocumentRecordFields);
    EXPECT_EQ(RecordStoreRead(kDocumentKeyClass, "Doc", kDocumentRecordFields,
                              GetFieldArrays(list)) == 1,
              deleteRecords == 0);
    FreeFieldList(list);
  }
  // Unlinking lets go of the objects of one document that a list names.
  Commit(byText, "Shared", {"s", "undefined"}, box);
  // The page is listed under document 2 although it is an object of this diagram. Object numbers
  // can repeat between documents, so unlinking for document 1 must go by the document number on
  // the line and leave the page linked.
  AddDocumentBackReference(byText, "Shared", 2, static_cast<int32_t>(page), 1);
  WriteObjectLink(page, byText, "Shared", 1);
  EXPECT_EQ(UnlinkDocumentObjects(1, byText, "Shared"), 1);
  EXPECT_EQ(HasDictionaryLink(box), 0);
  EXPECT_EQ(HasDictionaryLink(page), 1);
  EXPECT_EQ(UnlinkDocumentObjects(1, byText, "Nothing"), 0);
}

// Yes to a missing record or a differing number detaches the document and closes the dictionary,
// and No just closes it. When the dictionary was not found the answer decides about detaching
// alone. Yes to differing counters is covered by the next test.
TEST_F(DictionaryLinksTest, ReconciliationAsksAndBringsBothSidesInStep) {
  struct Case {
    const char* what;
    const char* number;       // of the document record; null: none
    const char* counter;
    int16_t kind;
    int answer;
    const char* question;     // null: none asked
    int16_t result;
    bool detached;
    bool closed;
  };
  // The questions show the first 26 characters of the path and three dots. The length check below
  // makes sure that the test's path is long enough to be cut.
  const std::string path = base.substr(0, 26) + "...";
  const std::string noInfo =
      "Dictionary <" + path + "> contains no information about current document";
  const std::string differ =
      "Dictionary <" + path + "> and current document differ on assigned document number";
  const std::string notFound = "Dictionary <" + path + "> could not be found";
  const Case cases[] = {
      {"in step", "1", "6", 0, 0, nullptr, 1, false, false},
      {"no record, Yes", nullptr, "", 0, win::IDYES, noInfo.c_str(), 0, true, true},
      {"no record, No", nullptr, "", 0, win::IDNO, noInfo.c_str(), 0, false, true},
      {"other number, No", "2", "6", 0, win::IDNO, differ.c_str(), 0, false, true},
      {"other number, Yes", "2", "6", 0, win::IDYES, differ.c_str(), 0, true, true},
      {"counters apart, No", "1", "7", 0, win::IDNO, "Reconcile Needed. Diag = 6 DD = 7. Proceed?",
       0, false, true},
      {"not found, Yes", "1", "6", 4, win::IDYES, notFound.c_str(), 0, true, false},
      {"not found, No", "1", "6", 4, win::IDNO, notFound.c_str(), 0, false, false},
      {"created anew", "1", "6", 5, 0, nullptr, 0, true, false},
  };
  ASSERT_GT(base.size(), 26u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A case that closed the dictionary took the type table with it. ByText is the one type the
    // remaining cases use, so it alone is made again, and its number is taken anew.
    if (!HasRecordTypeTable()) {
      ASSERT_EQ(RecordStoreOpen(1, base.c_str(), 0), 1);
      ASSERT_EQ(CreateRecordTypeTable(), 1);
      byText = Type("ByText", "3Label\r4Part/Part\r", kNameByObjectText);
    }
    RecordStoreDelete(kDocumentKeyClass, "Doc");
    if (c.number) StoreDocumentRecord("Doc", c.number, c.counter);
    WriteDocumentLink(GetActiveLink());
    // No record R is stored here; the link is there to show whether the case detached the box.
    WriteObjectLink(box, byText, "R", 6);
    win::ClearMessageBoxLog();
    // Cases without a question still have Yes ready, so an unexpected box would be recorded and
    // fail the check of the log below. The answer is removed after the call and cannot reach the
    // next case.
    const int answer = win::AnswerMessageBox("", c.answer ? c.answer : win::IDYES);
    EXPECT_EQ(ReconcileDocument(c.kind), c.result);
    win::RemoveMessageBoxAnswer(answer);
    if (c.question) {
      ASSERT_EQ(win::MessageBoxLog().size(), 1u);
      EXPECT_EQ(win::MessageBoxLog().back().text, c.question);
    } else {
      EXPECT_TRUE(win::MessageBoxLog().empty());
    }
    DocumentDictionaryLink link;
    EXPECT_EQ(GetDocumentDictionaryLink(&link) == 0, c.detached);
    EXPECT_EQ(HasDictionaryLink(box) == 0, c.detached);
    EXPECT_EQ(HasRecordTypeTable() == 0, c.closed);
    // The document's counter stays at 6 even in the case where the store says 7, because that
    // question is answered No.
    EXPECT_EQ(GetActiveLinkCounter(), 6);
  }
}

// Five objects each show one way the sides can differ or agree. Where both sides name the same
// record the higher counter wins, and a link or line with nothing on the other side is dropped.
TEST_F(DictionaryLinksTest, ReconcilingApartCountersRelinksAndPrunes) {
  const store::ObjectId gone = AddBox(500, 200);
  const store::ObjectId newer = AddBox(500, 400);
  const store::ObjectId older = AddBox(200, 400);
  Commit(byText, "R", {"r", "undefined"}, box);  // in step: line 6, link 6
  // The dictionary was saved after the document: its line is newer.
  Commit(byText, "N", {"n", "undefined"}, newer);
  // The line is replaced by one at 7 while the link on the object stays at 6, so reconciling has
  // to raise the link.
  RemoveDocumentBackReference(byText, "N", 1, static_cast<int32_t>(newer));
  AddDocumentBackReference(byText, "N", 1, static_cast<int32_t>(newer), 7);
  // The document was saved after the dictionary: its link is newer.
  Commit(byText, "O", {"o", "undefined"}, older);
  // Here the link is at 8 and the line still at 6, so it is the line that has to rise.
  WriteObjectLink(older, byText, "O", 8);
  // A link to a record the dictionary no longer has, and a line of an
  // object the document no longer has.
  WriteObjectLink(page, byText, "Missing", 6);
  Commit(byText, "G", {"g", "undefined"}, gone);
  api::DeleteDiagramObject(gone);
  harness::PumpUntilIdle();

  // The document number agrees, so the counters 6 and 9 are the one difference and bring up the
  // question about them.
  StoreDocumentRecord("Doc", "1", "9");
  win::ClearMessageBoxLog();
  const int answer = win::AnswerMessageBox("Diag = 6 DD = 9", win::IDYES);
  EXPECT_EQ(ReconcileDocument(kReconcileCompare), 1);
  win::RemoveMessageBoxAnswer(answer);
  EXPECT_EQ(win::MessageBoxLog().size(), 1u);
  // The document takes over the dictionary's higher counter, so the two no longer differ.
  EXPECT_EQ(GetActiveLinkCounter(), 9);

  EXPECT_EQ(Lines(byText, "R"), Line(box));
  EXPECT_EQ(Link(newer), std::to_string(byText) + ":N:7");
  EXPECT_EQ(Lines(byText, "N"), Line(newer, 7));
  EXPECT_EQ(Link(older), std::to_string(byText) + ":O:8");
  EXPECT_EQ(Lines(byText, "O"), Line(older, 8));
  // The page's link named a record that was not there, so the link goes. For G the check covers
  // the line of the deleted object, not whether the record itself remains.
  EXPECT_EQ(HasDictionaryLink(page), 0);
  EXPECT_EQ(Lines(byText, "G"), "");
}

}  // namespace
}  // namespace dictionary
