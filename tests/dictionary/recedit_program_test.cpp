// The record editor and the type definition used as a person uses them:
// a type with a field of every kind defined from Define Schema, a box's
// record created and filled in Set Field Values with its structure fields
// followed one level down, then edited again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/dictionary/recedit_program_fixture.h"

namespace dictionary::testing {
namespace {

constexpr int kNode = 11, kBox = 15, kUserNames = 21;

TEST_F(RecordEditorProgramTest, TypeOfEveryFieldKindAndABoxRecordWithNestedRecords) {
  DefineSchemaNew("Part", kNode, kBox, kUserNames,
                  {{"Count", 1}, {"Weight", 2}, {"Label", 3}, {"Link", 4, "Part", true},
                   {"Notes", 5}, {"Sub", 4, "Part"}});
  const int16_t part = FindRecordTypeByName("Part");
  ASSERT_NE(part, 0);
  EXPECT_EQ(FieldDefinitionsOf(part), "1Count\r2Weight\r3Label\r4Link\r5Notes\r4Sub/Part\r");
  EXPECT_EQ(GetRecordTypeFieldCount(part), 6);
  EXPECT_EQ(GetRecordTypeKind(part), 4);
  EXPECT_EQ(GetRecordTypeShape(part), 1);
  EXPECT_EQ(GetRecordTypeNamingStyle(part), 0);
  EXPECT_EQ(GetRecordTypeDialog(part), 406);
  // The definition is in the store, read back as the next open reads it.
  FreeRecordTypeTable();
  CreateRecordTypeTable();
  LoadRecordTypes();
  ASSERT_EQ(FindRecordTypeByName("Part"), part);
  EXPECT_EQ(FieldDefinitionsOf(part), "1Count\r2Weight\r3Label\r4Link\r5Notes\r4Sub/Part\r");

  const store::ObjectId box = AddBox(300, 300);
  SelectBox(box);
  const win::HMENU menu = win::GetMenu(Frame());
  EXPECT_EQ(harness::MenuText(menu, 10111), "&Create Record...");

  const std::string notes = "Forged steel, machined on both faces.";
  std::vector<std::string> seen;
  int16_t type = 0;
  // A node drawn as a box: the type of that kind and shape is its default.
  EXPECT_EQ(DefaultRecordType(box), part);
  On(kChangeNameDialog, [&](win::HWND d) {
    seen.push_back("name:" + harness::ItemText(d, kChangeNameEdit));
    harness::SetText(d, kChangeNameEdit, "Engine");
    harness::Press(d, win::IDOK);
  });
  On(406, [&](win::HWND d) {
    seen.push_back(harness::ItemText(d, kLevelLabel) + "|" + harness::ItemText(d, kRecordTypeText) + "|" +
                   harness::ItemText(d, kRecordNameText));
    for (int i = 0; i < 6; ++i) {
      seen.push_back(harness::ItemText(d, FieldNameText(6, i)) + ":" + harness::ItemText(d, FieldTypeLabel(6, i)) +
                     "=" + harness::ItemText(d, ValueEdit(i)));
    }
    EXPECT_TRUE(harness::Visible(win::GetDlgItem(d, kDeleteReferenceButton)));
    EXPECT_TRUE(harness::Visible(win::GetDlgItem(d, kChangeTypeButton)));
    EXPECT_TRUE(harness::Visible(win::GetDlgItem(d, kChangeNameButton)));
    harness::SetText(d, ValueEdit(0), "4");
    harness::SetText(d, ValueEdit(1), "2.5");
    harness::SetText(d, ValueEdit(2), "V8");
    // The Description opens the text window, its whole "undefined" selected.
    On(kTextWindowDialog, [&](win::HWND t) {
      seen.push_back(harness::Text(t) + "=" + harness::ItemText(t, kTextWindowEdit));
      harness::SetText(t, kTextWindowEdit, notes);
      harness::Press(t, win::IDOK);
    });
    ClickItem(d, ValueEdit(4));
    seen.push_back("notes=" + harness::ItemText(d, ValueEdit(4)));
    // The fixed structure field goes to a new Part at level 1.
    On(kChangeNameDialog, Answer(kChangeNameEdit, "Piston"));
    On(406, [&](win::HWND nested) {
      seen.push_back(harness::ItemText(nested, kLevelLabel) + "|" + harness::ItemText(nested, kRecordNameText));
      EXPECT_FALSE(harness::Visible(win::GetDlgItem(nested, kDeleteReferenceButton)));
      EXPECT_FALSE(harness::Visible(win::GetDlgItem(nested, kChangeTypeButton)));
      harness::SetText(nested, ValueEdit(0), "8");
      harness::Press(nested, win::IDOK);
    });
    ClickItem(d, ValueEdit(5));
    seen.push_back("sub=" + harness::ItemText(d, ValueEdit(5)));
    // The free one asks for the target's type first.
    On(kSelectRecordTypeDialog, [&](win::HWND select) {
      seen.push_back(harness::Text(select) + (harness::Visible(win::GetDlgItem(select, kNewTypeButton)) ? " new" : "") +
                     (harness::Visible(win::GetDlgItem(select, kNoFixedTypeBox)) ? " box" : ""));
      PickListText(select, kTypeList, "Part");
      harness::Press(select, win::IDOK);
    });
    On(kChangeNameDialog, Answer(kChangeNameEdit, "Bolt"));
    On(406, PressOnly(win::IDOK));
    ClickItem(d, ValueEdit(3));
    seen.push_back("link=" + harness::ItemText(d, ValueEdit(3)));
    harness::Press(d, win::IDOK);
  });
  Menu(10111);
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "name:new_name", "Set Field Values: Level 0|Part|Engine",
                      "Count:integer=undefined", "Weight:real=undefined", "Label:string=undefined",
                      "Link:structure=undefined", "Notes:Description=undefined",
                      "Sub/Part:structure=undefined", "Description=undefined",
                      "notes=Forged steel, machined on...", "Set Field Values: Level 1|Piston",
                      "sub=Piston", "Select Structure Type", "link=Part/Bolt"}));
  EXPECT_EQ(Stored(part, "Engine"), (std::vector<std::string>{"4", "2.5", "V8", "Part/Bolt", notes, "Piston"}));
  EXPECT_EQ(Stored(part, "Piston")[0], "8");
  EXPECT_EQ(Stored(part, "Bolt")[0], "undefined");
  ASSERT_TRUE(HasDictionaryLink(box));
  char linked[kDictionaryNameSize];
  int32_t counter = 0;
  ReadObjectLink(box, &type, linked, &counter);
  EXPECT_EQ(type, part);
  EXPECT_STREQ(linked, "Engine");
  const std::string engineLine = "s" + std::to_string(part) + ",Engine\r";
  EXPECT_EQ(Lines(part, "Piston"), engineLine);
  EXPECT_EQ(Lines(part, "Bolt"), engineLine);
  EXPECT_EQ(Lines(part, "Engine"), "d1," + std::to_string(box) + ",1\r");
  EXPECT_TRUE(Messages().empty());

  // Edited again: the stored values come back, the Description shortened.
  harness::StepClock(400);
  EXPECT_EQ(harness::MenuText(menu, 10111), "&Edit Record...");
  seen.clear();
  On(406, [&](win::HWND d) {
    for (int i = 0; i < 6; ++i) seen.push_back(harness::ItemText(d, ValueEdit(i)));
    harness::SetText(d, ValueEdit(2), "V12");
    harness::Press(d, win::IDOK);
  });
  Menu(10111);
  EXPECT_EQ(seen, (std::vector<std::string>{"4", "2.5", "V8", "Part/Bolt", "Forged steel, machined on...", "Piston"}));
  EXPECT_EQ(Stored(part, "Engine"), (std::vector<std::string>{"4", "2.5", "V12", "Part/Bolt", notes, "Piston"}));
  EXPECT_EQ(Lines(part, "Piston"), engineLine);
}

}  // namespace
}  // namespace dictionary::testing
