// A document attached to a dictionary as a person does it: Dict > Create...
// or Select..., the dictionary saved and closed with the document and
// reopened when a command next needs it, a moved dictionary located again,
// and the names and numbers the registration gives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "dictionary/dictionary_open.h"
#include "dictionary/dictionary_records.h"
#include "dictionary/record_store.h"
#include "dictionary/record_store_testing.h"
#include "platform/commdlg/file_dialog.h"
#include "platform/kernel/file_paths.h"
#include "platform/user/dialog_answers.h"
#include "platform/user/message_box.h"
#include "method/method_utilities.h"
#include "store/undo.h"
#include "tests/method/method_program_fixture.h"

namespace dictionary {
namespace {

constexpr uint16_t kGetStringDialog = 674;
constexpr int kGetStringField = 1152;

class DictionaryOpenProgramTest : public method_test::MethodProgramTest {
 protected:
  void SetUp() override {
    MethodProgramTest::SetUp();
    folder = std::getenv("QUORVEL_WINDIR");
    win::ClearMessageBoxLog();
    // The dictionary's messages are error boxes with OK alone.
    harness::AnswerMessageBox("", win::IDOK);
  }
  void TearDown() override {
    NotifyDictionaryOfCommand(111);
    SetStoreIoFault(nullptr);
    win::ClearDialogAnswers();
    MethodProgramTest::TearDown();
  }

  // Each Get String in turn takes the next entry (nullopt: Cancel) and
  // leaves its caption and starting text in `asked`.
  void AnswerStrings(std::vector<std::optional<std::string>> entries) {
    pending.assign(entries.begin(), entries.end());
    asked.clear();
    win::AnswerDialog(win::MAKEINTRESOURCE(kGetStringDialog), [this](win::HWND dialog) {
      asked.push_back(harness::Text(dialog) + "|" + harness::ItemText(dialog, kGetStringField));
      std::optional<std::string> entry;
      if (!pending.empty()) {
        entry = pending.front();
        pending.pop_front();
      }
      if (entry) harness::SetText(dialog, kGetStringField, *entry);
      harness::Press(dialog, entry ? win::IDOK : win::IDCANCEL);
    });
  }
  // The Select Dictionary dialog's answer: its button, or Escape (0).
  void AnswerSelectDictionary(int button) {
    win::AnswerDialog(win::MAKEINTRESOURCE(kSelectDictionaryDialog), [button](win::HWND dialog) {
      if (button) {
        harness::Press(dialog, button);
      } else {
        // What the dialog manager sends for Escape and the close box.
        win::SendMessage(dialog, win::WM_COMMAND, win::IDCANCEL, 0);
      }
    }, 1);
  }
  void Menu(uint16_t id) {
    ASSERT_TRUE(harness::ChooseMenu(Frame(), id)) << id;
    harness::PumpUntilIdle();
  }
  static DocumentDictionaryLink DocumentLink() {
    DocumentDictionaryLink link;
    EXPECT_EQ(GetDocumentDictionaryLink(&link), 1);
    return link;
  }
  void SaveDocumentAs(const std::string& path) {
    win::AnswerFileDialog(path);
    Command(105);
  }
  void OpenDocument(const std::string& path) {
    win::AnswerFileDialog(path);
    Command(102);
    page = store::GetFirstChild(store::GetPageListHeader(1));
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& box : win::MessageBoxLog()) texts.push_back(box.text);
    return texts;
  }
  // Registered documents of the store at the base, opened for the look.
  static std::vector<std::string> StoredDocuments(const std::string& base) {
    std::vector<std::string> names;
    if (!RecordStoreOpen(0, base.c_str(), 0)) return names;
    char name[kRecordNameSize];
    for (int16_t found = RecordStoreFirst(kDocumentKeyClass, name); found; found = RecordStoreNext(name)) {
      DocumentDictionaryLink link;
      std::strcpy(link.documentName, name);
      ReadDocumentRecord(&link);
      names.push_back(std::string(name) + "#" + std::to_string(link.documentNumber) + "/" + std::to_string(link.counter));
    }
    RecordStoreClose();
    return names;
  }

  std::string folder;
  std::deque<std::optional<std::string>> pending;
  std::vector<std::string> asked;
};

// Create..., Save, Close and Open again: the reopened document finds its
// dictionary without a question the first time a command needs it, and
// both sides count the opening.
TEST_F(DictionaryOpenProgramTest, CreatedDictionaryIsSavedClosedAndReopenedWithTheDocument) {
  const std::string base = folder + "/proj";
  AnswerStrings({base + ".dat", std::string("Document1")});
  Menu(10123);
  EXPECT_EQ(asked, (std::vector<std::string>{"Enter New Dictionary Name:|", "Enter new document name:|Document1"}));
  ASSERT_EQ(IsDictionaryOpen(), 1);
  EXPECT_TRUE(std::filesystem::exists(base + ".idx"));
  DocumentDictionaryLink link = DocumentLink();
  EXPECT_EQ(std::string(link.dictionaryPath), base);
  EXPECT_EQ(std::string(link.documentName), "Document1");
  EXPECT_EQ(link.documentNumber, 1);
  EXPECT_EQ(link.counter, 1);
  EXPECT_EQ(api::IsDiagramChanged(), 1);
  EXPECT_EQ(RecordStoreModified(), 1);
  // The store has no undo: an Undo of the link alone would part the sides.
  EXPECT_EQ(store::CanUndo(), 0);

  const std::string document = folder + "/model.qvd";
  SaveDocumentAs(document);
  EXPECT_EQ(IsDictionaryOpen(), 1) << "Save keeps the dictionary open";
  EXPECT_EQ(RecordStoreModified(), 0) << "and commits it";

  Command(103);
  EXPECT_EQ(IsDictionaryOpen(), 0);
  EXPECT_EQ(StoredDocuments(base), (std::vector<std::string>{"Document1#1/1"}));

  OpenDocument(document);
  ASSERT_NE(page, 0u);
  EXPECT_EQ(IsDictionaryOpen(), 0) << "opened only when needed";
  AnswerStrings({});
  Command(10110);  // Define Schema needs the dictionary
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(IsDictionaryOpen(), 1);
  EXPECT_EQ(DocumentLink().counter, 2);
  EXPECT_EQ(GetActiveLinkCounter(), 2);
  EXPECT_EQ(GetCurrentDocumentNumber(), 1);
  EXPECT_TRUE(Messages().empty());
  // A further Create or Select does nothing while the dictionary is open.
  EXPECT_EQ(CreateDictionary(), 0);
  EXPECT_EQ(SelectDictionary(), 0);

  harness::AnswerMessageBox("Do you want to save your changes?", win::IDNO, 1);
  Command(101);  // New saves the counter into the store and closes it
  EXPECT_EQ(IsDictionaryOpen(), 0);
  EXPECT_EQ(StoredDocuments(base), (std::vector<std::string>{"Document1#1/2"}));
}

// A dictionary moved away: the next command that needs it says so, the
// Select Dictionary dialog offers New, and the document is registered in
// the new, empty dictionary under its path; Cancel leaves all closed.
TEST_F(DictionaryOpenProgramTest, MovedDictionaryIsReplacedByANewOneOrLeftClosed) {
  const std::string base = folder + "/old";
  AnswerStrings({base, std::string("Doc")});
  Menu(10123);
  const std::string document = folder + "/moved.qvd";
  SaveDocumentAs(document);
  Command(103);
  ASSERT_EQ(IsDictionaryOpen(), 0);
  for (const char* suffix : {".idx", ".dat", ".inf", ".err", ".trl"}) {
    std::error_code ignored;
    std::filesystem::remove(base + suffix, ignored);
  }
  OpenDocument(document);

  // Cancel or Escape in Select Dictionary: nothing opens, the link stays.
  for (int button : {kSelectDictionaryCancelButton, 0}) {
    AnswerSelectDictionary(button);
    win::CancelFileDialog();  // were Escape taken for Select
    Command(10112);
    EXPECT_EQ(IsDictionaryOpen(), 0);
    EXPECT_EQ(std::string(DocumentLink().dictionaryPath), base);
    EXPECT_EQ(win::PendingFileDialogAnswers(), 1u) << button;
    win::ClearFileDialogAnswers();
  }

  win::ClearMessageBoxLog();
  const std::string fresh = folder + "/fresh";
  harness::AnswerMessageBox("Can't open dictionary", win::IDOK, 1);
  AnswerSelectDictionary(kSelectDictionaryNewButton);
  AnswerStrings({fresh + ".DAT", std::nullopt});
  // The first registration is cancelled: the new store stays closed.
  Command(10112);
  EXPECT_EQ(IsDictionaryOpen(), 0);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1], "Enter new document name:|" + win::ProgramPathOf(document));
  // A new dictionary in the old one's place knows none of the document's
  // records: the document was detached, so the next command asks for a
  // dictionary straight away.
  DocumentDictionaryLink detached;
  EXPECT_EQ(GetDocumentDictionaryLink(&detached), 0);

  AnswerSelectDictionary(kSelectDictionaryNewButton);
  AnswerStrings({fresh, std::string("Moved")});
  Command(10112);
  ASSERT_EQ(IsDictionaryOpen(), 1);
  EXPECT_EQ(Messages(), std::vector<std::string>(1, "Can't open dictionary " + base + ", please locate..."));
  const DocumentDictionaryLink link = DocumentLink();
  EXPECT_EQ(std::string(link.dictionaryPath), fresh);
  EXPECT_EQ(std::string(link.documentName), "Moved");
  EXPECT_EQ(link.counter, 1);
  harness::AnswerMessageBox("Do you want to save your changes?", win::IDNO, 1);
  Command(103);
  EXPECT_EQ(StoredDocuments(fresh), (std::vector<std::string>{"Moved#1/1"}));
}

// Select... over an existing dictionary: the Open dialog's "x.dat" is the
// store x, which keeps its documents; a taken name is asked again with
// 64539 and the new document takes the largest number plus one.
TEST_F(DictionaryOpenProgramTest, SelectedDictionaryRegistersUnderAFreeNameAndTheNextNumber) {
  const std::string base = folder + "/shared";
  ASSERT_EQ(RecordStoreOpen(1, base.c_str(), 0), 1);
  for (const auto& [name, number] : {std::pair{"Document1", 4}, std::pair{"Other", 9}}) {
    DocumentDictionaryLink stored;
    std::strcpy(stored.documentName, name);
    stored.documentNumber = static_cast<int16_t>(number);
    stored.counter = 3;
    ASSERT_EQ(WriteDocumentRecord(stored), 1);
  }
  ASSERT_EQ(RecordStoreSave(), 1);
  ASSERT_EQ(RecordStoreClose(), 1);

  win::AnswerFileDialog(base + ".dat");
  AnswerStrings({std::string("Other"), std::string("Other"), std::string("Third")});
  Menu(10109);
  ASSERT_EQ(IsDictionaryOpen(), 1);
  EXPECT_EQ(win::LastFileDialogRequest().filters,
            (std::vector<std::pair<std::string, std::string>>{{"*.*", "*.*"}}));
  // The first free "Document%d" is proposed; a taken name keeps its text.
  EXPECT_EQ(asked, (std::vector<std::string>{"Enter new document name:|Document2",
                                             "Enter new document name:|Other",
                                             "Enter new document name:|Other"}));
  EXPECT_EQ(Messages(), std::vector<std::string>(2, "Diagram [Other] already exists in Data Dictionary [" +
                                                       win::ProgramPathOf(base) + "]"));
  EXPECT_EQ(DocumentLink().documentNumber, 10);
  EXPECT_EQ(std::string(DocumentLink().dictionaryPath), win::ProgramPathOf(base));
  harness::AnswerMessageBox("Do you want to save your changes?", win::IDNO, 1);
  Command(103);
  EXPECT_EQ(StoredDocuments(base),
            (std::vector<std::string>{"Document1#4/3", "Other#9/3", "Third#10/1"}));
}

// Dict > Change...: the attached, closed document moves to another copy of
// its dictionary only when that copy holds it under its own number.
TEST_F(DictionaryOpenProgramTest, ChangePointsTheDocumentAtACopyThatHoldsIt) {
  const std::string base = folder + "/first";
  AnswerStrings({base, std::string("Doc")});
  Menu(10123);
  NotifyDictionaryOfCommand(111);  // the store closed, the document attached
  win::ClearMessageBoxLog();
  // Copies of the dictionary: the document, no document, another number.
  struct Case {
    const char* name;
    int16_t number;  // 0: the document is not in it
    const char* message;
  };
  for (const Case& c : {Case{"nodoc", 0, "Document Doc could not be found in data dictionary "},
                        Case{"other", 2, "Document Doc in dictionary "}, Case{"copy", 1, nullptr}}) {
    SCOPED_TRACE(c.name);
    const std::string copy = folder + "/" + c.name;
    ASSERT_EQ(RecordStoreOpen(1, copy.c_str(), 0), 1);
    if (c.number) {
      DocumentDictionaryLink stored;
      std::strcpy(stored.documentName, "Doc");
      stored.documentNumber = c.number;
      ASSERT_EQ(WriteDocumentRecord(stored), 1);
    }
    ASSERT_EQ(RecordStoreSave(), 1);
    ASSERT_EQ(RecordStoreClose(), 1);
    win::ClearMessageBoxLog();
    AnswerSelectDictionary(kSelectDictionarySelectButton);
    win::AnswerFileDialog(copy + ".DAT");
    Menu(10114);
    EXPECT_EQ(IsDictionaryOpen(), 0);
    EXPECT_EQ(std::string(DocumentLink().dictionaryPath), c.message ? base : win::ProgramPathOf(copy));
    if (c.message) {
      ASSERT_EQ(Messages().size(), 1u);
      EXPECT_EQ(Messages()[0].rfind(c.message, 0), 0u) << Messages()[0];
    } else {
      EXPECT_TRUE(Messages().empty());
    }
  }
}

// The names a person gives: ".DAT" goes in any case, a base path the link
// cannot hold is refused before any file is made, an empty Create name and
// a full dictionary attach nothing.
TEST_F(DictionaryOpenProgramTest, NamesThatCannotBeAttachedLeaveTheDocumentDetached) {
  struct Case {
    std::string given;
    std::optional<std::string> base;  // nullopt: refused with 64541
  };
  const std::string longest(63, 'n');
  for (const Case& c : {Case{"DICT.DAT", "DICT"}, Case{"dict.dat", "dict"}, Case{"x.Dat", "x"},
                        Case{"a.datx", "a.datx"}, Case{"dat", "dat"}, Case{longest + ".DAT", longest},
                        Case{longest + "n", std::nullopt}, Case{longest + "n.dat", std::nullopt}}) {
    SCOPED_TRACE(c.given);
    win::ClearMessageBoxLog();
    char base[64] = "unchanged";
    EXPECT_EQ(TakeBasePath(c.given.c_str(), base), c.base ? 1 : 0);
    EXPECT_EQ(std::string(base), c.base.value_or("unchanged"));
    if (c.base) {
      EXPECT_TRUE(Messages().empty());
    } else {
      EXPECT_EQ(Messages(), std::vector<std::string>{"Data dictionary  " + longest + "n could not be opened"});
    }
  }

  // Create... with a path too long for the link makes no file.
  const std::string deep = folder + "/" + std::string(70, 'd');
  harness::AnswerMessageBox("could not be opened", win::IDOK, 1);
  AnswerStrings({deep});
  Menu(10123);
  EXPECT_EQ(IsDictionaryOpen(), 0);
  EXPECT_FALSE(std::filesystem::exists(deep + ".idx"));
  EXPECT_EQ(method::DocumentHasDictionaryLink(), 0);

  // An empty name is refused as Select Dictionary's New refuses it.
  AnswerStrings({std::string("")});
  Menu(10123);
  EXPECT_EQ(IsDictionaryOpen(), 0);
  EXPECT_FALSE(std::filesystem::exists(".idx"));

  // No document number past 32,767.
  const std::string full = folder + "/full";
  ASSERT_EQ(RecordStoreOpen(1, full.c_str(), 0), 1);
  DocumentDictionaryLink last;
  std::strcpy(last.documentName, "Last");
  last.documentNumber = 32767;
  ASSERT_EQ(WriteDocumentRecord(last), 1);
  ASSERT_EQ(RecordStoreSave(), 1);
  ASSERT_EQ(RecordStoreClose(), 1);
  win::ClearMessageBoxLog();
  AnswerStrings({full, std::string("Next")});
  Menu(10123);
  EXPECT_EQ(IsDictionaryOpen(), 0);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Data Dictionary is full of Documents"});
  EXPECT_EQ(method::DocumentHasDictionaryLink(), 0);
  EXPECT_EQ(StoredDocuments(full), (std::vector<std::string>{"Last#32767/0"}));
}

// The document's commands and the open dictionary: a save that cannot be
// committed says so and the store keeps its last commit; 111 closes
// without saving and warns.
TEST_F(DictionaryOpenProgramTest, FailedSavesAreReportedAndCommand111DropsTheChanges) {
  const std::string base = folder + "/step";
  AnswerStrings({base, std::string("Doc")});
  Menu(10123);
  ASSERT_EQ(IsDictionaryOpen(), 1);
  ASSERT_EQ(RecordStoreSave(), 1);
  DocumentDictionaryLink extra;
  std::strcpy(extra.documentName, "Extra");
  extra.documentNumber = 5;
  ASSERT_EQ(WriteDocumentRecord(extra), 1);

  const StoreIoFault fault{0, 0, false};
  SetStoreIoFault(&fault);
  win::ClearMessageBoxLog();
  EXPECT_EQ(NotifyDictionaryOfCommand(104), 1);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Error: failure to write data to database."});
  EXPECT_EQ(IsDictionaryOpen(), 1);
  SetStoreIoFault(nullptr);

  EXPECT_EQ(NotifyDictionaryOfCommand(111), 1);
  EXPECT_EQ(IsDictionaryOpen(), 0);
  EXPECT_EQ(Messages().back(), "If you have altered the Data Dictionary, there may be consistency problems!");
  EXPECT_EQ(StoredDocuments(base), (std::vector<std::string>{"Doc#1/1"}));
}

}  // namespace
}  // namespace dictionary
