// The ground of the browse, maintenance and DDX tests through the running
// program: a document attached to a new dictionary as a person attaches
// it (Dict > Create... with the answers typed), stored types and committed
// records, and the dialogs answered.
#pragma once

#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dictionary/dictionary_browse.h"
#include "dictionary/dictionary_open.h"
#include "platform/user/dialog_answers.h"
#include "platform/user/message_box.h"
#include "tests/dictionary/dictionary_test_support.h"
#include "tests/method/method_program_fixture.h"

namespace dictionary::testing {

constexpr uint16_t kGetStringDialog = 674;
constexpr int kGetStringField = 1152;

class BrowseProgramTest : public method_test::MethodProgramTest {
 protected:
  void SetUp() override {
    MethodProgramTest::SetUp();
    folder = std::getenv("QUORVEL_WINDIR");
    win::ClearMessageBoxLog();
    Attach(folder + "/proj", "Document1");
  }
  void TearDown() override {
    harness::AnswerMessageBox("If you have altered", win::IDOK, 1);
    NotifyDictionaryOfCommand(111);
    win::ClearDialogAnswers();
    MethodProgramTest::TearDown();
  }

  // Dict > Create... with the dictionary's path and the document's name.
  void Attach(const std::string& base, const std::string& document) {
    auto entries = std::make_shared<std::deque<std::string>>(std::deque<std::string>{base, document});
    win::AnswerDialog(win::MAKEINTRESOURCE(kGetStringDialog), [entries](win::HWND dialog) {
      harness::SetText(dialog, kGetStringField, entries->front());
      entries->pop_front();
      harness::Press(dialog, win::IDOK);
    }, 2);
    Menu(10123);
    ASSERT_EQ(IsDictionaryOpen(), 1);
  }
  void Menu(uint16_t id) {
    ASSERT_TRUE(harness::ChooseMenu(Frame(), id)) << id;
    harness::PumpUntilIdle();
  }
  // A stored type with the field definitions (one line a field).
  static int16_t StoreType(const std::string& name, const std::string& fields) {
    const int16_t id = AddRecordType();
    SetRecordTypeName(id, name.c_str());
    SetRecordTypeFields(id, fields.c_str());
    int16_t count = 0;
    for (char c : fields) count = static_cast<int16_t>(count + (c == '\r'));
    SetRecordTypeFieldCount(id, count);
    SetRecordTypeDialog(id, static_cast<int16_t>(400 + count));
    SortRecordTypes();
    EXPECT_EQ(WriteTypeDefinition(id, 0, 1), 1);
    return id;
  }
  static void Commit(int16_t type, const std::string& name, const std::vector<std::string>& values,
                     store::ObjectId object = 0) {
    EditedRecord edit(type, name, type, name, values, object);
    ASSERT_EQ(edit.Commit(), 1);
  }
  // Whether the open store holds the key (the type table not needed).
  static bool Exists(int16_t type, const std::string& name) {
    FieldList list = NewFieldList(1);
    const bool found = RecordStoreRead(type, name.c_str(), 1, GetFieldArrays(list)) == 1;
    FreeFieldList(list);
    return found;
  }
  // Browse... with the steps run in the dialog, then OK.
  void Browse(std::function<void(win::HWND)> steps) {
    win::AnswerDialog(win::MAKEINTRESOURCE(kBrowseDialog), [steps](win::HWND dialog) {
      steps(dialog);
      harness::Press(dialog, win::IDOK);
    }, 1);
    Menu(10112);
  }
  static std::vector<std::string> Items(win::HWND dialog, int id) {
    return harness::ListItems(win::GetDlgItem(dialog, id));
  }
  // The reference information's texts when it is next shown, answered.
  void AnswerInformation(int button) {
    information.clear();
    win::AnswerDialog(win::MAKEINTRESOURCE(kReferenceInformationDialog), [this, button](win::HWND d) {
      information = harness::Text(d) + "|" + harness::ItemText(d, 10) + "|" + harness::ItemText(d, 7) +
                    "|" + harness::ItemText(d, 6) + " " + harness::ItemText(d, 8) + "|" +
                    harness::ItemText(d, 15) + "," + harness::ItemText(d, 12) + "," +
                    harness::ItemText(d, 16);
      harness::Press(d, button);
    }, 1);
  }
  // Maintenance... with the radio button clicked, OK.
  void Maintenance(int action) {
    win::AnswerDialog(win::MAKEINTRESOURCE(kMaintenanceDialog), [this, action](win::HWND d) {
      defaultAction = harness::Checked(d, kCheckDictionary) ? kCheckDictionary : 0;
      harness::ClickButton(d, action);
      harness::Press(d, win::IDOK);
    }, 1);
    Menu(10113);
  }
  void AnswerDetach(int button) {
    detachQuestion.clear();
    win::AnswerDialog(win::MAKEINTRESOURCE(kDetachDocumentDialog), [this, button](win::HWND d) {
      detachQuestion = harness::ItemText(d, 6);
      harness::Press(d, button);
    }, 1);
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& box : win::MessageBoxLog()) texts.push_back(box.caption + ":" + box.text);
    return texts;
  }

  std::string folder;
  std::string information;
  std::string detachQuestion;
  int defaultAction = -1;
};

}  // namespace dictionary::testing
