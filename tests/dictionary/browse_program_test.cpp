// Browse... and Maintenance... as a person uses them on an attached
// dictionary: the lists, the reference counts, Ref List with F10 and
// Shift+F10, deleting records and empty types, the check, the cleanup, the
// detaches, and a reopened document whose counter is behind its dictionary.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dictionary/dictionary_browse.h"
#include "dictionary/dictionary_open.h"
#include "engine/selection_state.h"
#include "platform/commdlg/file_dialog.h"
#include "platform/user/dialog_answers.h"
#include "platform/user/message_box.h"
#include "shell/status_line.h"
#include "dictionary/record_editor.h"
#include "tests/dictionary/browse_program_fixture.h"

namespace dictionary {
namespace {

using testing::BrowseProgramTest;

// The lists, Ref Info's counts, Ref List and stepping with F10.
TEST_F(BrowseProgramTest, ListsCountsAndRefListStepThroughTheReferringObjects) {
  const int16_t part = StoreType("part", "3Label\r");
  const int16_t assembly = StoreType("Assembly", "4Piece/part\r");
  const store::ObjectId boxes[] = {AddBox(200, 200), AddBox(400, 200), AddBox(600, 200)};
  Commit(part, "P2", {"two"}, boxes[1]);
  Commit(part, "P1", {"one"}, boxes[0]);
  Commit(part, "P1", {"one"}, boxes[2]);
  Commit(assembly, "A", {"P1"});

  Browse([&](win::HWND d) {
    EXPECT_EQ(harness::ItemText(d, 15), "Dictionary: " + folder + "/proj");
    // Types in table order (the first letter folded), the first selected.
    EXPECT_EQ(Items(d, 5), (std::vector<std::string>{"Assembly", "part"}));
    EXPECT_EQ(harness::ListSelection(win::GetDlgItem(d, 5)), 0);
    EXPECT_EQ(Items(d, 9), (std::vector<std::string>{"A"}));
    harness::SelectListItem(d, 5, 1);
    EXPECT_EQ(Items(d, 9), (std::vector<std::string>{"P1", "P2"}));

    // The whole type: the records and every reference to any of them.
    AnswerInformation(win::IDOK);
    harness::Press(d, 11);
    EXPECT_EQ(information, "Reference Information|Document1|part|Number of Records: 2 Records of this Type.|3,0,1");
    harness::SelectListItem(d, 9, 0);
    AnswerInformation(win::IDCANCEL);
    harness::Press(d, 11);
    EXPECT_EQ(information, "Reference Information|Document1|part|Record Name: P1|2,0,1");
    EXPECT_EQ(harness::ListSelection(win::GetDlgItem(d, 9)), 0);

    harness::Press(d, 12);  // Ref List for P1
  });
  ASSERT_EQ(GetReferenceListCount(), 2);
  for (store::ObjectId expected : {boxes[0], boxes[2]}) {
    Command(10116);
    EXPECT_EQ(engine::GetCurrentObject(), expected);
  }
  Command(10116);
  EXPECT_EQ(shell::GetStatusLineState().fixedText, "End of reference list.");
  Command(10117);
  EXPECT_EQ(engine::GetCurrentObject(), boxes[0]);
  // Counting afterwards leaves the list as Ref List made it.
  int16_t other = 0, current = 0, structure = 0;
  CountRecordReferences(part, "P2", &other, &current, &structure);
  EXPECT_EQ(GetReferenceListCount(), 2);

  // Ref List with the type alone: every referring object, record by record.
  Browse([&](win::HWND d) {
    harness::SelectListItem(d, 5, 1);
    harness::Press(d, 12);
  });
  ASSERT_EQ(GetReferenceListCount(), 3);
  EXPECT_EQ(GetReferenceEntry(2).object, static_cast<int32_t>(boxes[1]));
  EXPECT_TRUE(win::MessageBoxLog().empty()) << Messages()[0];
}

// Edit opens the record editor on the selected record; its OK writes the
// value and the box keeps its link and line.
TEST_F(BrowseProgramTest, EditChangesTheSelectedRecordInTheRecordEditor) {
  const int16_t part = StoreType("part", "3Label\r1Count\r");
  const store::ObjectId box = AddBox(200, 200);
  Commit(part, "P1", {"one", "1"}, box);
  Commit(part, "P2", {"two", "2"});
  std::string shown;
  win::AnswerDialog(win::MAKEINTRESOURCE(kSetFieldValuesDialogBase + 2), [&](win::HWND d) {
    shown = harness::ItemText(d, kRecordNameText) + ":" + harness::ItemText(d, ValueEdit(0)) + "," +
            harness::ItemText(d, ValueEdit(1));
    harness::SetText(d, ValueEdit(0), "changed");
    harness::Press(d, win::IDOK);
  }, 1);
  Browse([&](win::HWND d) {
    harness::SelectListItem(d, 9, 1);
    harness::Press(d, 13);
    EXPECT_EQ(Items(d, 9), (std::vector<std::string>{"P1", "P2"}));
  });
  EXPECT_EQ(shown, "P2:two,2");
  Browse([&](win::HWND d) {
    harness::SelectListItem(d, 9, 0);
    win::AnswerDialog(win::MAKEINTRESOURCE(kSetFieldValuesDialogBase + 2), [](win::HWND e) {
      harness::SetText(e, ValueEdit(1), "7");
      harness::Press(e, win::IDOK);
    }, 1);
    harness::Press(d, 13);
  });
  const auto values = [&](const std::string& name) {
    FieldList list = NewFieldList(2);
    std::vector<std::string> read;
    if (ReadDictionaryRecord(part, name.c_str(), list) == 1) {
      for (int16_t i = 0; i < 2; ++i) read.push_back(GetFieldString(GetField(list, i)));
    }
    FreeFieldList(list);
    return read;
  };
  EXPECT_EQ(values("P2"), (std::vector<std::string>{"changed", "2"}));
  EXPECT_EQ(values("P1"), (std::vector<std::string>{"one", "7"}));
  EXPECT_EQ(HasDictionaryLink(box), 1);
  std::string lines;
  CopyBackReferences(part, "P1", &lines);
  EXPECT_EQ(lines.substr(0, 3 + std::to_string(box).size()), "d1," + std::to_string(box));
  EXPECT_TRUE(win::MessageBoxLog().empty()) << Messages()[0];
}

// Delete Rec: a record two objects refer to, a type that still has records,
// an empty type, and a dictionary without types.
TEST_F(BrowseProgramTest, DeleteRecUnlinksTheObjectsAndDeletesOnlyEmptyTypes) {
  Browse([&](win::HWND d) {
    EXPECT_TRUE(Items(d, 5).empty());
    EXPECT_TRUE(Items(d, 9).empty());
    harness::Press(d, 11);
    harness::Press(d, 14);
  });
  EXPECT_TRUE(win::MessageBoxLog().empty());

  const int16_t part = StoreType("Part", "3Label\r");
  const int16_t holder = StoreType("Holder", "4Piece/Part\r");
  const int16_t empty = StoreType("Empty", "1Count\r");
  const store::ObjectId a = AddBox(200, 200), b = AddBox(400, 200);
  Commit(part, "Inner", {"x"});
  Commit(part, "Keep", {"y"});
  Commit(holder, "H", {"Inner"}, a);
  Commit(holder, "H", {"Inner"}, b);
  ASSERT_EQ(HasDictionaryLink(a), 1);

  Browse([&](win::HWND d) {
    ASSERT_EQ(Items(d, 5), (std::vector<std::string>{"Empty", "Holder", "Part"}));
    harness::SelectListItem(d, 5, 1);
    harness::SelectListItem(d, 9, 0);
    AnswerInformation(win::IDCANCEL);
    harness::Press(d, 14);
    EXPECT_EQ(information, "Delete Record?|Document1|Holder|Record Name: H|2,0,0");
    EXPECT_EQ(Items(d, 9), (std::vector<std::string>{"H"}));
    AnswerInformation(win::IDOK);
    harness::Press(d, 14);
    EXPECT_TRUE(Items(d, 9).empty());

    // A type with records asks nothing and stays.
    harness::SelectListItem(d, 5, 2);
    harness::Press(d, 14);
    // Selecting the same type again lets go of the record.
    harness::SelectListItem(d, 9, 0);
    harness::SelectListItem(d, 5, 2);
    win::ClearMessageBoxLog();
    harness::AnswerMessageBox("Delete the Record Type?", win::IDNO, 1);
    harness::Press(d, 14);
    EXPECT_TRUE(win::MessageBoxLog().empty());

    harness::SelectListItem(d, 5, 0);
    harness::AnswerMessageBox("Delete the Record Type?", win::IDNO, 1);
    harness::Press(d, 14);
    EXPECT_EQ(Items(d, 5).size(), 3u);
    harness::SelectListItem(d, 5, 0);
    harness::AnswerMessageBox("Delete the Record Type?", win::IDYES, 1);
    harness::Press(d, 14);
    EXPECT_EQ(Items(d, 5), (std::vector<std::string>{"Holder", "Part"}));
    EXPECT_TRUE(Items(d, 9).empty());
  });
  EXPECT_EQ(HasDictionaryLink(a), 0);
  EXPECT_EQ(HasDictionaryLink(b), 0);
  EXPECT_FALSE(Exists(holder, "H"));
  // The structure target only it referred to went with it.
  EXPECT_FALSE(Exists(part, "Inner"));
  EXPECT_TRUE(Exists(part, "Keep"));
  EXPECT_EQ(FindRecordTypeByName("Empty"), 0);
  EXPECT_FALSE(Exists(kTypeDefinitionKeyClass, "Empty"));
  (void)empty;
}

// Check, Cleanup and the two detaches, and Delete... on its own.
TEST_F(BrowseProgramTest, MaintenanceChecksCleansAndDetaches) {
  const int16_t part = StoreType("Part", "3Label\r");
  const int16_t holder = StoreType("Holder", "4Piece/Part\r");
  const store::ObjectId box = AddBox(200, 200);
  Commit(part, "P", {"x"}, box);
  Commit(holder, "H", {"P"});
  // A structure value naming a record that is not there.
  {
    FieldList list = NewFieldList(1);
    SetFieldText(GetField(list, 0), "Gone");
    ASSERT_EQ(WriteDictionaryRecord(holder, "Loose", list), 1);
    FreeFieldList(list);
  }

  harness::AnswerMessageBox("Dictionary is consistent", win::IDOK, 1);
  Maintenance(kCheckDictionary);
  EXPECT_EQ(defaultAction, kCheckDictionary);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Caution:Dictionary is consistent"}));

  Maintenance(kCleanupDictionary);
  FieldList list = NewFieldList(1);
  ASSERT_EQ(ReadDictionaryRecord(holder, "Loose", list), 1);
  EXPECT_EQ(GetFieldString(GetField(list, 0)), "undefined");
  FreeFieldList(list);

  // Detach documents with another document registered: detaching the other
  // one takes its lines; the current document stays attached.
  DocumentDictionaryLink other;
  std::strcpy(other.documentName, "Other");
  other.documentNumber = 2;
  other.counter = 1;
  ASSERT_EQ(WriteDocumentRecord(other), 1);
  ASSERT_EQ(AddDocumentBackReference(part, "P", 2, 77, 1), 1);
  std::vector<std::string> listed;
  win::AnswerDialog(win::MAKEINTRESOURCE(kDocumentListDialog), [&](win::HWND d) {
    listed = Items(d, 4);
    harness::SelectListItem(d, 4, 1);
    harness::Press(d, 5);
    harness::Press(d, win::IDOK);
  }, 1);
  Maintenance(kDetachDocuments);
  EXPECT_EQ(listed, (std::vector<std::string>{"Document1", "Other"}));
  EXPECT_EQ(ReadDocumentRecord(&other), 0);
  std::string lines;
  CopyBackReferences(part, "P", &lines);
  EXPECT_EQ(lines, "d1," + std::to_string(box) + ",1\rs" + std::to_string(holder) + ",H\r");
  EXPECT_EQ(IsDictionaryOpen(), 1);

  // Detach: Cancel changes nothing; OK takes the document out and closes.
  AnswerDetach(1);
  Maintenance(kDetachDocument);
  EXPECT_EQ(detachQuestion, (folder + "/proj").substr(0, 26) + "...?");
  EXPECT_EQ(HasDictionaryLink(box), 1);
  AnswerDetach(3);
  Maintenance(kDetachDocument);
  EXPECT_EQ(HasDictionaryLink(box), 0);
  DocumentDictionaryLink link;
  EXPECT_EQ(GetDocumentDictionaryLink(&link), 0);
  EXPECT_EQ(IsDictionaryOpen(), 0);
  // Saved and closed: the store no longer holds the document or its record.
  ASSERT_EQ(RecordStoreOpen(0, (folder + "/proj").c_str(), 0), 1);
  char name[kRecordNameSize];
  EXPECT_EQ(RecordStoreFirst(kDocumentKeyClass, name), 0);
  // Only the document's line went: the structure reference keeps it.
  EXPECT_TRUE(Exists(part, "P"));
  EXPECT_TRUE(Exists(holder, "H"));
  RecordStoreClose();

  // Delete... is the same detach: it deletes no file.
  Attach(folder + "/second", "Document1");
  const store::ObjectId linked = AddBox(500, 300);
  Commit(StoreType("T", "3X\r"), "R", {"v"}, linked);
  AnswerDetach(3);
  Menu(10124);
  EXPECT_EQ(HasDictionaryLink(linked), 0);
  EXPECT_EQ(IsDictionaryOpen(), 0);
  EXPECT_TRUE(std::filesystem::exists(folder + "/second.idx"));
}

// A copy of the document saved before the dictionary moved on: the next
// command asks to reconcile; Yes goes on, No leaves the dictionary closed.
TEST_F(BrowseProgramTest, ACounterBehindTheDictionaryAsksToReconcile) {
  const int16_t part = StoreType("Part", "3Label\r");
  const store::ObjectId box = AddBox(200, 200);
  Commit(part, "P", {"x"}, box);
  const std::string model = folder + "/model.qvd";
  const std::string copy = folder + "/copy.qvd";
  win::AnswerFileDialog(model);
  Command(105);
  std::filesystem::copy_file(model, copy);
  Command(103);  // Close
  // The dictionary moves on with the document.
  win::AnswerFileDialog(model);
  Command(102);
  Browse([](win::HWND) {});
  Command(104);
  Command(103);

  for (int answer : {win::IDNO, win::IDYES}) {
    SCOPED_TRACE(answer);
    win::AnswerFileDialog(copy);
    Command(102);
    win::ClearMessageBoxLog();
    harness::AnswerMessageBox("Reconcile Needed.", answer, 1);
    bool browsed = false;
    win::AnswerDialog(win::MAKEINTRESOURCE(kBrowseDialog), [&](win::HWND d) {
      browsed = true;
      harness::Press(d, win::IDOK);
    }, 1);
    shell::DispatchCommand(10112, 0, 0);
    harness::PumpUntilIdle();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "Confirm:Reconcile Needed. Diag = 1 DD = 2. Proceed?");
    EXPECT_EQ(browsed, answer == win::IDYES);
    EXPECT_EQ(IsDictionaryOpen(), answer == win::IDYES ? 1 : 0);
    win::ClearDialogAnswers();
    harness::AnswerMessageBox("If you have altered", win::IDOK, 1);
    NotifyDictionaryOfCommand(111);
    harness::AnswerMessageBox("Do you want to save", win::IDNO, 1);
    Command(103);
  }
}

}  // namespace
}  // namespace dictionary
