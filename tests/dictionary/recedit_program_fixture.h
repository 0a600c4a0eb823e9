// The ground of the record editor's tests through the program: a document
// attached to a new dictionary with Dict > Create..., the dialogs of the
// editor and the type definition answered from per-template scripts, and
// the steps a person takes in them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "dictionary/dictionary_browse.h"
#include "dictionary/back_references.h"
#include "dictionary/dictionary_links.h"
#include "dictionary/dictionary_open.h"
#include "dictionary/dictionary_records.h"
#include "dictionary/record_commit.h"
#include "dictionary/record_editor.h"
#include "dictionary/record_store.h"
#include "dictionary/type_definition.h"
#include "engine/object_geometry.h"
#include "platform/user/dialog_answers.h"
#include "platform/user/message_box.h"
#include "shell/page_window.h"
#include "tests/method/method_program_fixture.h"

namespace dictionary::testing {

constexpr int kGetStringDialog = 674;
constexpr int kGetStringField = 1152;
constexpr int kTextWindowDialog = 510;
constexpr int kTextWindowEdit = 4;

// A field of Define Fields: its name, its Data Type button (1 integer ..
// 5 description) and, for a structure, the type chosen for it and whether
// "No Fixed Structure Type" is marked.
struct FieldSpec {
  std::string name;
  int dataType;
  std::string target = {};
  bool noFixedType = false;
};

class RecordEditorProgramTest : public method_test::MethodProgramTest {
 protected:
  using Step = std::function<void(win::HWND)>;

  void SetUp() override {
    MethodProgramTest::SetUp();
    folder = std::getenv("QUORVEL_WINDIR");
    win::ClearMessageBoxLog();
    harness::AnswerMessageBox("", win::IDOK);
    std::vector<int> templates = {kGetStringDialog, kSelectRecordTypeDialog, kDataTypeDialog,
                                  kDefineRecordTypeDialog, kChangeNameDialog, kTextWindowDialog,
                                  kReferenceInformationDialog};
    for (int n = 1; n <= kMaxRecordFields; ++n) {
      templates.push_back(kSetFieldValuesDialogBase + n);
      templates.push_back(kDefineFieldsDialogBase + n);
    }
    for (int id : templates) {
      win::AnswerDialog(win::MAKEINTRESOURCE(id), [this, id](win::HWND dialog) {
        std::deque<Step>& steps = script[id];
        if (steps.empty()) {
          ADD_FAILURE() << "dialog " << id << " was not expected";
          win::SendMessage(dialog, win::WM_COMMAND, win::IDCANCEL, 0);
          return;
        }
        const Step step = steps.front();
        steps.pop_front();
        step(dialog);
      });
    }
    On(kGetStringDialog, Answer(kGetStringField, folder + "/dict"));
    On(kGetStringDialog, Answer(kGetStringField, "Model"));
    Menu(10123);
    ASSERT_EQ(IsDictionaryOpen(), 1);
  }
  void TearDown() override {
    for (const auto& [id, steps] : script) EXPECT_TRUE(steps.empty()) << "dialog " << id << " never came";
    NotifyDictionaryOfCommand(111);
    win::ClearDialogAnswers();
    MethodProgramTest::TearDown();
  }

  // The next time the template is shown, the step answers it.
  void On(int templateId, Step step) { script[templateId].push_back(std::move(step)); }
  static Step Answer(int edit, const std::string& text, int button = win::IDOK) {
    return [edit, text, button](win::HWND dialog) {
      harness::SetText(dialog, edit, text);
      harness::Press(dialog, button);
    };
  }
  static Step PressOnly(int button) {
    return [button](win::HWND dialog) { harness::Press(dialog, button); };
  }
  // What the dialog manager sends for Escape: Cancel from the control of
  // that id, when there is one.
  static void Escape(win::HWND dialog) {
    win::SendMessage(dialog, win::WM_COMMAND, win::IDCANCEL,
                     win::MAKELPARAM(win::GetDlgItem(dialog, win::IDCANCEL), win::BN_CLICKED));
  }

  void Menu(uint16_t id) {
    ASSERT_TRUE(harness::ChooseMenu(Frame(), id)) << id;
    harness::PumpUntilIdle();
  }
  // A click into a dialog's control, as a person's mouse gives it.
  static void ClickItem(win::HWND dialog, int id) {
    harness::Click(win::GetDlgItem(dialog, id), 4, 4);
  }
  static void PickListText(win::HWND dialog, int id, const std::string& text) {
    const std::vector<std::string> items = harness::ListItems(win::GetDlgItem(dialog, id));
    for (size_t i = 0; i < items.size(); ++i) {
      if (items[i] == text) {
        harness::SelectListItem(dialog, id, static_cast<int>(i));
        return;
      }
    }
    ADD_FAILURE() << text << " is not listed";
  }
  // Clicks the box in its page window, making it current.
  void SelectBox(store::ObjectId box) {
    store::FixedCoord x = 0, y = 0;
    engine::GetObjectCenterPoint(box, &x, &y);
    win::POINT p{static_cast<int16_t>(store::FixedCoordToInt(x)), static_cast<int16_t>(store::FixedCoordToInt(y))};
    win::LPtoDP(shell::TakePageWindowContext(window), &p, 1);
    harness::Click(window, p.x, p.y);
    harness::StepClock(400);
  }

  // The Define Fields answer for the fields: names typed, each type
  // button pressed and its Data Type (and for a structure its type)
  // answered, then OK.
  Step FillFields(std::vector<FieldSpec> fields) {
    return [this, fields](win::HWND dialog) {
      const int n = static_cast<int>(fields.size());
      for (int i = 0; i < n; ++i) {
        const FieldSpec& f = fields[static_cast<size_t>(i)];
        harness::SetText(dialog, FieldNameEdit(i), f.name);
        On(kDataTypeDialog, PressOnly(f.dataType));
        if (f.dataType == 4) {
          On(kSelectRecordTypeDialog, [f](win::HWND select) {
            PickListText(select, kTypeList, f.target);
            if (f.noFixedType) harness::Press(select, kNoFixedTypeBox);
            harness::Press(select, win::IDOK);
          });
        }
        harness::Press(dialog, FieldTypeButton(n, i));
      }
      harness::Press(dialog, win::IDOK);
    };
  }
  // Define Schema > New with the type's name, object, shape and naming
  // buttons and its fields; the Select Record Type dialog then closes.
  void DefineSchemaNew(const std::string& name, int kind, int shape, int naming,
                       std::vector<FieldSpec> fields) {
    On(kSelectRecordTypeDialog, [](win::HWND dialog) {
      harness::Press(dialog, kNewTypeButton);
      harness::Press(dialog, win::IDOK);
    });
    On(kDefineRecordTypeDialog, [=](win::HWND dialog) {
      harness::SetText(dialog, kTypeNameEdit, name);
      harness::SetText(dialog, kFieldCountEdit, std::to_string(fields.size()));
      harness::Press(dialog, kind);
      if (shape) harness::Press(dialog, shape);
      harness::Press(dialog, naming);
      harness::Press(dialog, win::IDOK);
    });
    On(kDefineFieldsDialogBase + static_cast<int>(fields.size()), FillFields(fields));
    Menu(10110);
  }

  static std::string FieldDefinitionsOf(int16_t type) {
    const store::BlockHandle fields = GetRecordTypeFields(type);
    return fields ? static_cast<const char*>(store::GetHandleData(fields)) : "";
  }
  // The record's fields as stored.
  static std::vector<std::string> Stored(int16_t type, const std::string& name) {
    FieldList list = NewFieldList(kMaxRecordFields);
    std::vector<std::string> values;
    if (ReadDictionaryRecord(type, name.c_str(), list) == 1) {
      for (int16_t i = 0; i < GetRecordTypeFieldCount(type); ++i) values.push_back(GetFieldString(GetField(list, i)));
    }
    FreeFieldList(list);
    return values;
  }
  static std::string Lines(int16_t type, const std::string& name) {
    std::string text;
    CopyBackReferences(type, name.c_str(), &text);
    return text;
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& box : win::MessageBoxLog()) texts.push_back(box.text);
    return texts;
  }

  std::string folder;
  std::map<int, std::deque<Step>> script;
};

}  // namespace dictionary::testing
