// The record editor's and the type definition's edge cases, one row each,
// every one driven through the menus and dialogs as a person would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/user/message_box.h"
#include "tests/dictionary/recedit_program_fixture.h"

namespace dictionary::testing {
namespace {

// Runs the record editor and the type definition through menu commands, with scripted answers
// standing in for the person. A case registers with On what each coming dialog should do, then
// sends the menu command; an answer may register further ones before the press that opens a nested
// dialog. What the dialogs show has to be noted inside the answers, while the windows exist, and
// is compared once the command has returned, together with stored records, object links, reference
// lines and messages. Each case is a member function of one fixture class, and a table of member
// pointers turns each into a test of its own.
constexpr int kNode = 11, kNone = 14, kBox = 15, kUserNames = 21, kBoxIdNames = 24;
// These numbers serve twice: as the buttons of the data type dialog and as the type character that
// opens a definition line, so kString yields lines such as "3A\r".
constexpr int kInteger = 1, kString = 3, kStructure = 4;

class RecordEditorEdgeTest : public RecordEditorProgramTest {
 protected:
  // The box's Create Record with the new record named in Change Name.
  void CreateRecord(store::ObjectId box, const std::string& name, Step fill) {
    // The selection comes first because the menu command works on the current object.
    SelectBox(box);
    On(kChangeNameDialog, Answer(kChangeNameEdit, name));
    // The dialog's number depends on the field count, 401 for one field and 403 for three. The
    // box's default type must therefore be defined before this helper is called.
    On(kSetFieldValuesDialogBase + GetRecordTypeFieldCount(DefaultRecordType(box)), std::move(fill));
    Menu(10111);
  }
  // Define Schema > Change on the type, the reference question answered,
  // then the two dialogs' answers.
  void ChangeSchema(const std::string& type, Step define, int fieldCount, Step fields) {
    // Pressing the change button runs the definition dialogs to their end before the OK below
    // closes the selection. The type name is captured by value, as the answer is stored and run
    // later.
    On(kSelectRecordTypeDialog, [type](win::HWND d) {
      PickListText(d, kTypeList, type);
      harness::Press(d, kChangeTypeDefinitionButton);
      harness::Press(d, win::IDOK);
    });
    On(kDefineRecordTypeDialog, std::move(define));
    // fieldCount is the count after the change, since it selects the fields dialog: a type going
    // from 2 to 5 fields needs 5 here. An empty step means that no fields dialog is expected.
    if (fields) On(kDefineFieldsDialogBase + fieldCount, std::move(fields));
    Menu(10110);
  }
  static win::HWND Item(win::HWND d, int id) { return win::GetDlgItem(d, id); }
  static bool Shown(win::HWND d, int id) { return harness::Visible(Item(d, id)); }

 public:
  // The cases are public because the table outside the class takes their addresses.
  void IntegerFieldRefusesText();
  void SizeLimitIsCheckedOnWhatIsWritten();
  void NestingStopsAtLevelNine();
  void ChangeTypeToAnotherFieldCountReopens();
  void ChangeNameToAnExistingRecordLinksToIt();
  void NoDefaultTypeAsksAndCancelMakesNothing();
  void BoxIdNamingMakesTheRecordAtOnce();
  void FieldCountIsClampedAndCancelLeavesNoType();
  void RedefinitionDropsAFieldAndItsTargetsLine();
  void CancelledRedefinitionRestoresNameAndCount();
  void StructureRetypedWithoutFixedTypeLetsItsTargetGo();
  void EscapeInDataTypeKeepsTheType();
  void FieldLineIsLimitedAsItIsReadBack();
  void TypeNameInUseIsRefused();
  void DeleteReferenceLetsTheObjectGo();
};

void RecordEditorEdgeTest::IntegerFieldRefusesText() {
  DefineSchemaNew("T", kNode, kBox, kUserNames, {{"N", kInteger}});
  const store::ObjectId box = AddBox(300, 300);
  win::ClearMessageBoxLog();
  bool focused = false;
  size_t beeps = 0;
  CreateRecord(box, "R", [&](win::HWND d) {
    harness::SetText(d, ValueEdit(0), "abc");
    harness::Press(d, win::IDOK);
    // Focus and beeps are read before the cancel, while the refused dialog is still open. The
    // focus must have gone back to the field holding "abc".
    focused = win::GetFocus() == Item(d, ValueEdit(0));
    beeps = win::MessageBeepLog().size();
    harness::Press(d, win::IDCANCEL);
  });
  EXPECT_TRUE(focused);
  EXPECT_EQ(beeps, 1u);
  // An empty result means that no record exists: the refused OK stored nothing, and the cancel
  // leaves neither record nor link.
  EXPECT_TRUE(Stored(FindRecordTypeByName("T"), "R").empty());
  EXPECT_FALSE(HasDictionaryLink(box));
}

void RecordEditorEdgeTest::SizeLimitIsCheckedOnWhatIsWritten() {
  DefineSchemaNew("T", kNode, kBox, kUserNames, {{"A", kString}, {"B", kString}, {"C", kString}});
  const store::ObjectId box = AddBox(300, 300);
  const int16_t t = FindRecordTypeByName("T");
  std::vector<std::string> stayed;
  CreateRecord(box, "R", [&](win::HWND d) {
    for (int i = 0; i < 3; ++i) harness::SetText(d, ValueEdit(i), std::string(500, 'a' + i));
    harness::Press(d, win::IDOK);  // 1,500 bytes: refused though the record holds "undefined"s
    stayed.push_back(harness::ItemText(d, kRecordNameText));
    // 500 + 500 + 490 is exactly 1490, which is accepted, so the limit itself is still allowed.
    harness::SetText(d, ValueEdit(2), std::string(490, 'c'));
    harness::Press(d, win::IDOK);
  });
  EXPECT_EQ(stayed, (std::vector<std::string>{"R"}));
  EXPECT_EQ(Messages(), (std::vector<std::string>{
                            "Record size (1500) exceeds (1490) byte limit. Please reduce the size."}));
  EXPECT_EQ(Stored(t, "R"), (std::vector<std::string>{std::string(500, 'a'), std::string(500, 'b'),
                                                      std::string(490, 'c')}));
}

void RecordEditorEdgeTest::NestingStopsAtLevelNine() {
  DefineSchemaNew("P", kNode, kBox, kUserNames, {{"Sub", kStructure, "P"}});
  const store::ObjectId box = AddBox(300, 300);
  std::vector<std::string> levels;
  // Each step creates the step for the next level, so the function refers to itself by reference
  // and must outlive the whole command. k is copied, because the returned step runs after the call
  // that received k has ended.
  std::function<Step(int)> level = [&](int k) -> Step {
    return [&, k](win::HWND d) {
      levels.push_back(harness::ItemText(d, kLevelLabel));
      // At level 9 no further answers are registered: the click below must bring the message
      // instead of a tenth nested dialog.
      if (k < kMaxStructureLevel) {
        On(kChangeNameDialog, Answer(kChangeNameEdit, "L" + std::to_string(k + 1)));
        On(401, level(k + 1));
      }
      ClickItem(d, ValueEdit(0));
      // Every level cancels after its click returns, so the dialogs close from the innermost
      // outwards and nothing is stored.
      harness::Press(d, win::IDCANCEL);
    };
  };
  win::ClearMessageBoxLog();
  CreateRecord(box, "L0", level(0));
  // Levels 0 to 9 make ten dialogs.
  ASSERT_EQ(levels.size(), 10u);
  EXPECT_EQ(levels.back(), "Set Field Values: Level 9");
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Maximum nested structure depth is 9."}));
  EXPECT_FALSE(HasDictionaryLink(box));
}

void RecordEditorEdgeTest::ChangeTypeToAnotherFieldCountReopens() {
  DefineSchemaNew("One", kNode, kBox, kUserNames, {{"A", kString}});
  // Two is defined for no shape, so One stays the box's default type and the editor opens with one
  // field.
  DefineSchemaNew("Two", kNone, 0, kUserNames, {{"X", kString}, {"Y", kInteger}});
  const store::ObjectId box = AddBox(300, 300);
  std::vector<std::string> seen;
  CreateRecord(box, "R", [&](win::HWND d) {
    On(kSelectRecordTypeDialog, [&](win::HWND s) {
      seen.push_back(std::string("change ") + (Shown(s, kChangeTypeDefinitionButton) ? "shown" : "hidden"));
      PickListText(s, kTypeList, "Two");
      harness::Press(s, win::IDOK);
    });
    // A dialog has a fixed number of fields, so changing to a type with two closes 401 and opens
    // 402. The answer must be in place before the change button is pressed.
    On(402, [&](win::HWND two) {
      seen.push_back(harness::ItemText(two, kRecordTypeText) + "/" + harness::ItemText(two, kRecordNameText) + "=" +
                     harness::ItemText(two, ValueEdit(0)) + "," + harness::ItemText(two, ValueEdit(1)));
      seen.push_back(std::string("delete ") + (Shown(two, kDeleteReferenceButton) ? "shown" : "hidden"));
      harness::SetText(two, ValueEdit(1), "2");
      harness::Press(two, win::IDOK);
    });
    harness::Press(d, kChangeTypeButton);
  });
  // The record keeps its name R under the new type, but its values start again as "undefined". The
  // selection dialog offers no definition change when it is opened from the editor.
  EXPECT_EQ(seen, (std::vector<std::string>{"change hidden", "Two/R=undefined,undefined", "delete hidden"}));
  int16_t type = 0;
  char name[kDictionaryNameSize];
  int32_t counter = 0;
  ASSERT_TRUE(ReadObjectLink(box, &type, name, &counter));
  EXPECT_EQ(type, FindRecordTypeByName("Two"));
  EXPECT_STREQ(name, "R");
  EXPECT_EQ(Stored(type, "R"), (std::vector<std::string>{"undefined", "2"}));
  // The record was never saved under its first type, so One must have nothing called R.
  EXPECT_TRUE(Stored(FindRecordTypeByName("One"), "R").empty());
}

void RecordEditorEdgeTest::ChangeNameToAnExistingRecordLinksToIt() {
  DefineSchemaNew("T", kNode, kBox, kUserNames, {{"A", kString}});
  const int16_t t = FindRecordTypeByName("T");
  const store::ObjectId first = AddBox(200, 200), second = AddBox(500, 500);
  CreateRecord(first, "Old", [](win::HWND d) {
    harness::SetText(d, ValueEdit(0), "a1");
    harness::Press(d, win::IDOK);
  });
  std::vector<std::string> seen;
  CreateRecord(second, "New", [&](win::HWND d) {
    // The first answer for this dialog gave the name "New" when the record was created. This one
    // serves the rename and has to be registered before the button is pressed.
    On(kChangeNameDialog, [&](win::HWND n) {
      seen.push_back(harness::ItemText(n, kChangeNameEdit));
      PickListText(n, kChangeNameList, "Old");
      seen.push_back(harness::ItemText(n, kChangeNameEdit));
      harness::Press(n, win::IDOK);
    });
    harness::Press(d, kChangeNameButton);
    // Choosing an existing record loads its stored values into the open dialog, hence "a1"
    // although nothing was typed for the second box.
    seen.push_back(harness::ItemText(d, kRecordNameText) + "=" + harness::ItemText(d, ValueEdit(0)));
    harness::Press(d, win::IDOK);
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"New", "Old", "Old=a1"}));
  int16_t type = 0;
  char name[kDictionaryNameSize];
  int32_t counter = 0;
  ASSERT_TRUE(ReadObjectLink(second, &type, name, &counter));
  EXPECT_STREQ(name, "Old");
  // One line for each object that uses the record, in the order in which they were linked.
  EXPECT_EQ(Lines(t, "Old"), "d1," + std::to_string(first) + ",1\rd1," + std::to_string(second) + ",1\r");
  // "New" was only a name in the dialog until OK, so no record of that name is left behind.
  EXPECT_TRUE(Stored(t, "New").empty());
}

void RecordEditorEdgeTest::NoDefaultTypeAsksAndCancelMakesNothing() {
  DefineSchemaNew("Loose", kNone, 0, kUserNames, {{"A", kString}});
  const store::ObjectId box = AddBox(300, 300);
  SelectBox(box);
  std::string caption;
  // Loose belongs to no shape, so the box has no default type and the command has to ask for one.
  // Cancelling here ends it before any name is requested.
  On(kSelectRecordTypeDialog, [&](win::HWND s) {
    caption = harness::Text(s);
    harness::Press(s, win::IDCANCEL);
  });
  win::ClearMessageBoxLog();
  Menu(10111);
  EXPECT_EQ(caption, "Select Record Type");
  EXPECT_FALSE(HasDictionaryLink(box));
  // The walk returns how many records it visited, so 0 shows that the type has none.
  EXPECT_EQ(ForEachRecordOfType(FindRecordTypeByName("Loose"), [](intptr_t, intptr_t, int16_t, const char*, int32_t) -> int16_t { return 1; }, 0, 0), 0);
  EXPECT_TRUE(Messages().empty());
}

void RecordEditorEdgeTest::BoxIdNamingMakesTheRecordAtOnce() {
  DefineSchemaNew("Act", kNode, kBox, kBoxIdNames, {{"A", kString}});
  const store::ObjectId box = AddBox(300, 300);
  SelectBox(box);
  std::string shown;
  // No answer for the name dialog is registered, because this naming style derives the name itself
  // and goes straight to the fields.
  On(401, [&](win::HWND d) {
    shown = harness::ItemText(d, kLevelLabel) + "|" + harness::ItemText(d, kRecordNameText) + "=" +
            harness::ItemText(d, ValueEdit(0)) + (Shown(d, kChangeNameButton) ? " rename" : "");
    harness::Press(d, win::IDOK);
  });
  Menu(10111);
  // The name came out as "1/", and the missing " rename" suffix shows that the change name button
  // is hidden for such a type.
  EXPECT_EQ(shown, "Set Field Values: Level 0|1/=undefined");
  int16_t type = 0;
  char name[kDictionaryNameSize];
  int32_t counter = 0;
  ASSERT_TRUE(ReadObjectLink(box, &type, name, &counter));
  EXPECT_STREQ(name, "1/");
  EXPECT_EQ(Stored(type, "1/"), (std::vector<std::string>{"undefined"}));
}

void RecordEditorEdgeTest::FieldCountIsClampedAndCancelLeavesNoType() {
  // The count is held to 1 to 7: "9" opens the dialog for seven fields, 427, while "0" and a text
  // that is no number both open the one for a single field, 421.
  for (const auto& [entered, dialog] : std::vector<std::pair<std::string, int>>{{"9", 427}, {"0", 421}, {"many", 421}}) {
    On(kSelectRecordTypeDialog, [](win::HWND d) {
      harness::Press(d, kNewTypeButton);
      harness::Press(d, win::IDCANCEL);
    });
    On(kDefineRecordTypeDialog, [entered](win::HWND d) {
      harness::SetText(d, kTypeNameEdit, "Gone");
      harness::SetText(d, kFieldCountEdit, entered);
      harness::Press(d, win::IDOK);
    });
    On(dialog, PressOnly(win::IDCANCEL));
    Menu(10110);
    // The type has a name and a count by the time the fields dialog is cancelled, so the cancel
    // has to take it out of the table again. Each round starts from an empty table.
    EXPECT_EQ(FindRecordTypeByName("Gone"), 0) << entered;
    EXPECT_EQ(GetRecordTypeCount(), 0) << entered;
  }
}

void RecordEditorEdgeTest::RedefinitionDropsAFieldAndItsTargetsLine() {
  DefineSchemaNew("P", kNode, kBox, kUserNames, {{"Name", kString}, {"Tag", kString}, {"Sub", kStructure, "P"}});
  const int16_t p = FindRecordTypeByName("P");
  const store::ObjectId box = AddBox(300, 300);
  const store::ObjectId other = AddBox(500, 500);
  // Kept refers to nothing and nothing refers to it by a structure field. It shows that the
  // conversion reaches every record and removes only what lost its last referrer.
  CreateRecord(other, "Kept", PressOnly(win::IDOK));
  CreateRecord(box, "A", [&](win::HWND d) {
    harness::SetText(d, ValueEdit(0), "a");
    harness::SetText(d, ValueEdit(1), "t");
    // The click on the structure field asks for a name and then opens a second 403 for the new
    // record B. Both answers are registered while the outer 403 is still running.
    On(kChangeNameDialog, Answer(kChangeNameEdit, "B"));
    On(403, PressOnly(win::IDOK));
    ClickItem(d, ValueEdit(2));
    harness::Press(d, win::IDOK);
  });
  // B is held by a single structure line naming A, so B has no other user once the Sub field goes.
  ASSERT_EQ(Lines(p, "B"), "s" + std::to_string(p) + ",A\r");
  std::vector<std::string> seen;
  // Fewer fields for a type with records: the reference information asks.
  On(kReferenceInformationDialog, PressOnly(win::IDOK));
  ChangeSchema("P", [&](win::HWND d) {
    seen.push_back(harness::ItemText(d, kTypeNameEdit) + "/" + harness::ItemText(d, kFieldCountEdit));
    // Lowering the count from 3 to 2 drops the last field, Sub, and the fields dialog that follows
    // is the one for two.
    harness::SetText(d, kFieldCountEdit, "2");
    harness::Press(d, win::IDOK);
  }, 2, [&](win::HWND d) {
    seen.push_back(harness::ItemText(d, FieldNameEdit(0)) + ":" + harness::ItemText(d, FieldTypeButton(2, 0)) + "," +
                   harness::ItemText(d, FieldNameEdit(1)) + ":" + harness::ItemText(d, FieldTypeButton(2, 1)) + "|" +
                   harness::ItemText(d, DefineFieldsLabel(2)));
    harness::Press(d, win::IDOK);
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"P/3", "Name:string,Tag:string|Type: P"}));
  EXPECT_EQ(FieldDefinitionsOf(p), "3Name\r3Tag\r");
  // The type's dialog number follows its field count, from 403 to 402.
  EXPECT_EQ(GetRecordTypeDialog(p), 402);
  EXPECT_EQ(Stored(p, "A"), (std::vector<std::string>{"a", "t"}));
  // B was A's part alone: with the field gone nobody refers to it.
  EXPECT_TRUE(Stored(p, "B").empty());
  EXPECT_EQ(Stored(p, "Kept"), (std::vector<std::string>{"undefined", "undefined"}));
  // Every list is as its referrers imply: Cleanup finds nothing to mend.
  const std::string kept = Lines(p, "Kept"), a = Lines(p, "A");
  // The lists were copied just before this call, so any line that Cleanup adds or removes shows up
  // as a difference.
  CleanupDictionary();
  EXPECT_EQ(Lines(p, "Kept"), kept);
  EXPECT_EQ(Lines(p, "A"), a);
  EXPECT_EQ(Stored(p, "A"), (std::vector<std::string>{"a", "t"}));
}

void RecordEditorEdgeTest::CancelledRedefinitionRestoresNameAndCount() {
  DefineSchemaNew("P", kNode, kBox, kUserNames, {{"A", kString}, {"B", kInteger}});
  const int16_t p = FindRecordTypeByName("P");
  // Name and count are accepted by the first dialog and the second is then cancelled, so the
  // cancel has to undo values already confirmed.
  ChangeSchema("P", [](win::HWND d) {
    harness::SetText(d, kTypeNameEdit, "Q");
    harness::SetText(d, kFieldCountEdit, "5");
    harness::Press(d, win::IDOK);
  }, 5, PressOnly(win::IDCANCEL));
  EXPECT_EQ(FindRecordTypeByName("P"), p);
  EXPECT_EQ(FindRecordTypeByName("Q"), 0);
  // The old count of 2 must come back along with the name. If 5 remained, the type would claim
  // more fields than its definitions and records have.
  EXPECT_EQ(GetRecordTypeFieldCount(p), 2);
  EXPECT_EQ(FieldDefinitionsOf(p), "3A\r1B\r");
}

void RecordEditorEdgeTest::StructureRetypedWithoutFixedTypeLetsItsTargetGo() {
  DefineSchemaNew("P", kNode, kBox, kUserNames, {{"Sub", kStructure, "P"}});
  const int16_t p = FindRecordTypeByName("P");
  const store::ObjectId box = AddBox(300, 300);
  CreateRecord(box, "A", [&](win::HWND d) {
    On(kChangeNameDialog, Answer(kChangeNameEdit, "B"));
    On(401, PressOnly(win::IDOK));
    ClickItem(d, ValueEdit(0));
    harness::Press(d, win::IDOK);
  });
  ASSERT_EQ(Stored(p, "A"), (std::vector<std::string>{"B"}));
  std::vector<std::string> seen;
  On(kReferenceInformationDialog, PressOnly(win::IDOK));
  // The first dialog is confirmed unchanged, so the count stays 1. Only the field's type is
  // altered, in the dialogs opened from the fields dialog.
  ChangeSchema("P", PressOnly(win::IDOK), 1, [&](win::HWND d) {
    seen.push_back(harness::ItemText(d, FieldNameEdit(0)) + ":" + harness::ItemText(d, FieldTypeButton(1, 0)));
    On(kDataTypeDialog, [&](win::HWND t) {
      seen.push_back("checked " + std::to_string(harness::Checked(t, 4)));
      // Button 4 is already checked. Pressing it again still opens the choice of structure type,
      // which is how a fixed type can be removed.
      harness::Press(t, 4);
    });
    On(kSelectRecordTypeDialog, [&](win::HWND s) {
      seen.push_back(harness::Text(s) + (Shown(s, kNoFixedTypeBox) ? " box" : "") + " on " +
                     std::to_string(harness::ListSelection(Item(s, kTypeList))));
      // The list opens on the present fixed type, entry 0. Pressing this box gives the fixed type
      // up, and the field's text changes from "Sub/P" to "Sub".
      harness::Press(s, kNoFixedTypeBox);
      harness::Press(s, win::IDOK);
    });
    harness::Press(d, FieldTypeButton(1, 0));
    seen.push_back(harness::ItemText(d, FieldNameEdit(0)));
    harness::Press(d, win::IDOK);
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"Sub/P:structure", "checked 1", "Select Structure Type box on 0", "Sub"}));
  EXPECT_EQ(FieldDefinitionsOf(p), "4Sub\r");
  // "B" names no type now: A refers to nothing, and B, which was A's
  // alone, goes as it would after an edit.
  EXPECT_TRUE(Stored(p, "B").empty());
  // The conversion leaves the text "B" in A as it was, although without a type in front it no
  // longer refers to a record.
  EXPECT_EQ(Stored(p, "A"), (std::vector<std::string>{"B"}));
}

void RecordEditorEdgeTest::EscapeInDataTypeKeepsTheType() {
  std::vector<std::string> shown;
  On(kSelectRecordTypeDialog, [](win::HWND d) {
    harness::Press(d, kNewTypeButton);
    harness::Press(d, win::IDOK);
  });
  On(kDefineRecordTypeDialog, [](win::HWND d) {
    harness::SetText(d, kTypeNameEdit, "T");
    harness::SetText(d, kFieldCountEdit, "1");
    harness::Press(d, win::IDOK);
  });
  On(421, [&](win::HWND d) {
    harness::SetText(d, FieldNameEdit(0), "N");
    // Escape is tried both before a type has been chosen and after: it keeps "undeclared" the
    // first time and "string" the second. The last answer shows that the type can still be changed
    // to real.
    for (const Step& answer : std::vector<Step>{Escape, PressOnly(kString), Escape, PressOnly(2)}) {
      // Each press opens the dialog once, so an answer is registered for every round.
      On(kDataTypeDialog, answer);
      harness::Press(d, FieldTypeButton(1, 0));
      shown.push_back(harness::ItemText(d, FieldTypeButton(1, 0)));
    }
    harness::Press(d, win::IDOK);
  });
  Menu(10110);
  EXPECT_EQ(shown, (std::vector<std::string>{"undeclared", "string", "string", "real"}));
  EXPECT_EQ(FieldDefinitionsOf(FindRecordTypeByName("T")), "2N\r");
}

void RecordEditorEdgeTest::FieldLineIsLimitedAsItIsReadBack() {
  // 62 characters are the longest name that survives: with the type character they make 63, which
  // fills a 64-byte buffer with its terminator.
  DefineSchemaNew("Part", kNode, kBox, kUserNames, {{std::string(62, 'n'), kString}});
  const int16_t part = FindRecordTypeByName("Part");
  EXPECT_EQ(FieldDefinitionsOf(part), "3" + std::string(62, 'n') + "\r");
  char name[kDictionaryNameSize];
  GetFieldDefinition(FieldDefinitionsOf(part).c_str(), 0, name, 1);
  EXPECT_EQ(std::string(name), std::string(62, 'n'));
  // 58 characters, "/" and "Part" would come back without the "t".
  size_t beeps = 0;
  std::string kept;
  On(kSelectRecordTypeDialog, [](win::HWND d) {
    harness::Press(d, kNewTypeButton);
    harness::Press(d, win::IDCANCEL);
  });
  On(kDefineRecordTypeDialog, [](win::HWND d) {
    harness::SetText(d, kTypeNameEdit, "Long");
    harness::SetText(d, kFieldCountEdit, "1");
    harness::Press(d, win::IDOK);
  });
  On(421, [&](win::HWND d) {
    // 58 + 1 + 4 makes 63 characters, and the type character brings the line to 64, one more than
    // can be read back.
    FillFields({{std::string(58, 'x'), kStructure, "Part"}})(d);  // its OK is refused
    beeps = win::MessageBeepLog().size();
    kept = harness::ItemText(d, FieldNameEdit(0));
    // The refused dialog is still open with its text intact, so it has to be cancelled here. The
    // type begun for it then disappears from the table.
    harness::Press(d, win::IDCANCEL);
  });
  win::ClearMessageBoxLog();
  Menu(10110);
  EXPECT_EQ(beeps, 1u);
  EXPECT_EQ(kept, std::string(58, 'x') + "/Part");
  EXPECT_EQ(FindRecordTypeByName("Long"), 0);
}

void RecordEditorEdgeTest::TypeNameInUseIsRefused() {
  DefineSchemaNew("Part", kNode, kBox, kUserNames, {{"A", kString}});
  On(kSelectRecordTypeDialog, [](win::HWND d) {
    harness::Press(d, kNewTypeButton);
    harness::Press(d, win::IDCANCEL);
  });
  std::string stayed;
  On(kDefineRecordTypeDialog, [&](win::HWND d) {
    harness::SetText(d, kTypeNameEdit, "Part");
    harness::SetText(d, kFieldCountEdit, "2");
    harness::Press(d, win::IDOK);
    // The name can be read only because the refusal left the dialog open.
    stayed = harness::ItemText(d, kTypeNameEdit);
    harness::Press(d, win::IDCANCEL);
  });
  win::ClearMessageBoxLog();
  Menu(10110);
  EXPECT_EQ(stayed, "Part");
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Record Type Name already in use."}));
  // Only the original Part remains: the entry begun for the refused type is gone after the cancel.
  EXPECT_EQ(GetRecordTypeCount(), 1);
}

void RecordEditorEdgeTest::DeleteReferenceLetsTheObjectGo() {
  DefineSchemaNew("T", kNode, kBox, kUserNames, {{"A", kString}});
  const int16_t t = FindRecordTypeByName("T");
  const store::ObjectId own = AddBox(200, 200), shared = AddBox(500, 500), other = AddBox(500, 200);
  CreateRecord(own, "Own", PressOnly(win::IDOK));
  CreateRecord(shared, "Both", PressOnly(win::IDOK));
  // This box starts with the name Mine and is switched to Both before OK, which gives two objects
  // sharing one record.
  CreateRecord(other, "Mine", [this](win::HWND d) {
    On(kChangeNameDialog, [](win::HWND n) {
      PickListText(n, kChangeNameList, "Both");
      harness::Press(n, win::IDOK);
    });
    harness::Press(d, kChangeNameButton);
    harness::Press(d, win::IDOK);
  });
  ASSERT_EQ(Lines(t, "Both"), "d1," + std::to_string(shared) + ",1\rd1," + std::to_string(other) + ",1\r");
  // The object's own record goes with the reference; a shared one stays
  // with the other object's line.
  for (const store::ObjectId box : {own, shared}) {
    SelectBox(box);
    // The button ends the dialog itself, so no OK or cancel follows.
    On(401, PressOnly(kDeleteReferenceButton));
    Menu(10111);
    EXPECT_FALSE(HasDictionaryLink(box));
  }
  // Own had a single object line, so the record goes with it. Both loses the line of shared but
  // keeps the one of other, and therefore stays.
  EXPECT_TRUE(Stored(t, "Own").empty());
  EXPECT_EQ(Lines(t, "Both"), "d1," + std::to_string(other) + ",1\r");
  EXPECT_TRUE(HasDictionaryLink(other));
}

// Pairs a test name with the member function to run. The name becomes part of the generated test's
// name, so it must be unique and consist of letters, digits and underscores.
struct EdgeCase {
  const char* name;
  void (RecordEditorEdgeTest::*run)();
};

// A case runs only if it is listed here; declaring and defining the method is not enough.
const EdgeCase kEdgeCases[] = {
    {"IntegerFieldRefusesText", &RecordEditorEdgeTest::IntegerFieldRefusesText},
    {"SizeLimitIsCheckedOnWhatIsWritten", &RecordEditorEdgeTest::SizeLimitIsCheckedOnWhatIsWritten},
    {"NestingStopsAtLevelNine", &RecordEditorEdgeTest::NestingStopsAtLevelNine},
    {"ChangeTypeToAnotherFieldCountReopens", &RecordEditorEdgeTest::ChangeTypeToAnotherFieldCountReopens},
    {"ChangeNameToAnExistingRecordLinksToIt", &RecordEditorEdgeTest::ChangeNameToAnExistingRecordLinksToIt},
    {"NoDefaultTypeAsksAndCancelMakesNothing", &RecordEditorEdgeTest::NoDefaultTypeAsksAndCancelMakesNothing},
    {"BoxIdNamingMakesTheRecordAtOnce", &RecordEditorEdgeTest::BoxIdNamingMakesTheRecordAtOnce},
    {"FieldCountIsClampedAndCancelLeavesNoType", &RecordEditorEdgeTest::FieldCountIsClampedAndCancelLeavesNoType},
    {"RedefinitionDropsAFieldAndItsTargetsLine", &RecordEditorEdgeTest::RedefinitionDropsAFieldAndItsTargetsLine},
    {"CancelledRedefinitionRestoresNameAndCount", &RecordEditorEdgeTest::CancelledRedefinitionRestoresNameAndCount},
    {"StructureRetypedWithoutFixedTypeLetsItsTargetGo", &RecordEditorEdgeTest::StructureRetypedWithoutFixedTypeLetsItsTargetGo},
    {"EscapeInDataTypeKeepsTheType", &RecordEditorEdgeTest::EscapeInDataTypeKeepsTheType},
    {"FieldLineIsLimitedAsItIsReadBack", &RecordEditorEdgeTest::FieldLineIsLimitedAsItIsReadBack},
    {"TypeNameInUseIsRefused", &RecordEditorEdgeTest::TypeNameInUseIsRefused},
    {"DeleteReferenceLetsTheObjectGo", &RecordEditorEdgeTest::DeleteReferenceLetsTheObjectGo},
};

// Adds the table row as a parameter without changing the fixture class, so the member pointers
// still fit this derived class.
class RecordEditorEdgeCase : public RecordEditorEdgeTest, public ::testing::WithParamInterface<EdgeCase> {};

// The outer parentheses are needed because a call binds more tightly than ->*. Each row gets a
// fixture object of its own, with its own SetUp and TearDown.
TEST_P(RecordEditorEdgeCase, BehavesAsAPersonExpects) { (this->*GetParam().run)(); }

// The generator names each test after its row instead of its index, so a single case can be picked
// with a filter and stays the same when rows are moved.
INSTANTIATE_TEST_SUITE_P(Table, RecordEditorEdgeCase, ::testing::ValuesIn(kEdgeCases),
                         [](const ::testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dictionary::testing
