// The method options with the program running: the defaults' round trip
// through quorvel.ini in the settings folder, the grammar rule for the
// detail reference expression, the page flag of slot 19, Apply's Arrows
// page on a page of plain arrows, relationship lines and label squiggles,
// the master template replaced only once it has been read, and the
// document settings carried through a saved and reopened diagram.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "idef0/ports.h"
#include "method/method_options.h"
#include "method/method_settings.h"
#include "method/node_labels.h"
#include "platform/commdlg/file_dialog.h"
#include "platform/kernel/file_paths.h"
#include "platform/user/message_box.h"
#include "shell/method_services.h"
#include "shell/setting_ids.h"
#include "store/attribute_items.h"
#include "store/object_table.h"
#include "store/engine_interface.h"
#include "tests/engine/page_program_fixture.h"

namespace {

using method::GetOption;
using method::SetOption;
using store::ObjectId;

constexpr int32_t kKeyedSlots[] = {4,  3,  2,  44, 5,  9,  10, 6,  11, 12, 13, 21,
                                   32, 33, 30, 31, 24, 25, 26, 27, 28, 29, 45, 34,
                                   35, 36, 37, 38, 39, 40, 41, 42, 47};

class MethodOptionsProgramTest : public engine::testing::PageProgramTest {
 protected:
  void SetUp() override {
    PageProgramTest::SetUp();
    method::ResetMethodSettings();
    win::ClearMessageBoxLog();
  }
  void TearDown() override {
    method::ResetMethodSettings();
    win::ClearMessageBoxAnswers();
    PageProgramTest::TearDown();
  }
  static std::string Ini() { return startup_test::ReadFile(startup_test::WindowsDirectory() + "/quorvel.ini"); }
  static void WriteOption(uint16_t key, int16_t value) {
    shell::StoreSettingInt(value, method::kSectionIdefOptions, key);
  }
  // A page built as the store keeps one, numbered as asked.
  static ObjectId AddPage(int16_t number) {
    const ObjectId diagram = api::GetDiagramObject();
    const ObjectId p = store::CreateChildObject(diagram, store::kInsertLast);
    store::SetObjectField(p, store::ObjectField::Kind, store::ObjectKind::Page);
    for (int32_t head : {0, 0, 0, store::ObjectKind::RegionHead})
      store::SetObjectField(store::CreateChildObject(p, store::kInsertLast), store::ObjectField::Kind, head);
    store::SetObjectField(p, store::ObjectField::PageNumber, number);
    return p;
  }
  static std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (const win::MessageBoxRecord& b : win::MessageBoxLog()) out.push_back(b.text);
    return out;
  }
};

TEST_F(MethodOptionsProgramTest, DefaultsRoundTripThroughTheSettingsFile) {
  // Grammar ZRA keeps the detail reference expression as it is.
  for (size_t i = 0; i < std::size(kKeyedSlots); ++i) SetOption(kKeyedSlots[i], static_cast<int32_t>(i % 3));
  SetOption(11, 2);
  SetOption(21, 5);
  SetOption(39, 1);
  SetOption(12, 0);
  std::vector<int32_t> saved;
  for (int32_t slot : kKeyedSlots) saved.push_back(GetOption(slot));
  method::SaveOptionDefaults();

  const std::string ini = Ini();
  EXPECT_NE(ini.find("[IDEF Options]"), std::string::npos);
  for (const char* line : {"ArrowGrammar=2", "Method=5", "DicExpUseBrackets=1", "LockFlag=0"})
    EXPECT_NE(ini.find(line), std::string::npos) << line;
  EXPECT_EQ(shell::FetchSettingInt(shell::kSectionDocumentSettings, shell::kKeyConnLock, 7), 0);

  method::ResetMethodSettings();
  SetOption(14, 0);
  SetOption(15, 0);
  SetOption(16, 1);
  SetOption(17, 1);
  method::LoadOptionDefaults();
  for (size_t i = 0; i < std::size(kKeyedSlots); ++i)
    EXPECT_EQ(GetOption(kKeyedSlots[i]), saved[i]) << "slot " << kKeyedSlots[i];
  EXPECT_EQ(GetOption(14), 1);
  EXPECT_EQ(GetOption(15), 1);
  EXPECT_EQ(GetOption(16), 0);
  EXPECT_EQ(GetOption(17), 0);
  EXPECT_EQ(api::IsConnectorLocked(0), 0);
}

// Standard and FIPS grammar turn a missing detail reference expression
// into Page Number; a methodology the modes do not know reads as IDEF0.
TEST_F(MethodOptionsProgramTest, LoadRulesForGrammarAndMethodology) {
  struct Case {
    int16_t grammar, dre, method, readDre, readMethod;
  } cases[] = {{0, 0, 1, 1, 1}, {1, 0, 3, 1, 3}, {2, 0, 9, 0, 3},
               {3, 0, -4, 0, 3}, {0, 2, 6, 2, 3}, {1, 3, 5, 3, 5}};
  for (const Case& c : cases) {
    WriteOption(method::OptionKeyId(11), c.grammar);
    WriteOption(method::OptionKeyId(44), c.dre);
    WriteOption(method::OptionKeyId(21), c.method);
    method::LoadOptionDefaults();
    EXPECT_EQ(GetOption(44), c.readDre) << "grammar " << c.grammar << " dre " << c.dre;
    EXPECT_EQ(GetOption(21), c.readMethod) << "method " << c.method;
  }
}

TEST_F(MethodOptionsProgramTest, NewPageFlagIsStoredOnTheCurrentPage) {
  SetOption(19, 6);
  int16_t flag = 0;
  ASSERT_EQ(store::GetAttributeItem(page, 63504, &flag, sizeof flag), 1);
  EXPECT_EQ(flag, 6);
  EXPECT_EQ(GetOption(19), 6);
}

TEST_F(MethodOptionsProgramTest, ArrowsPageRelocksOnlyPlainArrowsAndOnlyOnChange) {
  const ObjectId a = AddBox(200, 200), b = AddBox(500, 200), c = AddBox(500, 400);
  const ObjectId plain = engine::testing::ConnectCentres(page, a, b);
  const ObjectId relationship = engine::testing::ConnectCentres(page, b, c);
  const ObjectId squiggle = engine::testing::ConnectCentres(page, a, c);
  const int16_t code = 1;
  store::SetAttributeItem(relationship, 63513, &code, sizeof code);
  store::SetAttributeItem(squiggle, 63502, &code, sizeof code);
  // Master and palette pages are left alone.
  const ObjectId master = AddPage(10000);
  const ObjectId m1 = engine::testing::AddBoxToPage(master, 100, 100, 60, 40);
  const ObjectId m2 = engine::testing::AddBoxToPage(master, 300, 100, 60, 40);
  const ObjectId masterArrow = engine::testing::ConnectCentres(master, m1, m2);
  for (ObjectId o : {plain, relationship, squiggle, masterArrow}) api::SetConnectorLocked(o, 0);

  SetOption(12, 0);
  method::ArrowsPageRecord arrows{1, 0, 0};
  method::OptionsDialogState state{};
  state.apply = 1;
  state.changes = method::OptionsChange::Arrows;
  state.arrows = &arrows;
  // The lock is unchanged: grammar and routing are taken, nothing relocked.
  api::SetConnectorLocked(plain, 1);
  method::ApplyOptionChanges(&state);
  EXPECT_EQ(GetOption(11), 1);
  EXPECT_EQ(api::IsConnectorLocked(plain), 1);

  api::SetConnectorLocked(plain, 0);
  arrows.lock = 1;
  method::ApplyOptionChanges(&state);
  EXPECT_EQ(GetOption(12), 1);
  EXPECT_EQ(api::IsConnectorLocked(plain), 1);
  EXPECT_EQ(api::IsConnectorLocked(relationship), 0);
  EXPECT_EQ(api::IsConnectorLocked(squiggle), 0);
  EXPECT_EQ(api::IsConnectorLocked(masterArrow), 0);

  // A change bit that is clear skips its page even with a record.
  arrows.lock = 0;
  state.changes = method::OptionsChange::Labels;
  method::ApplyOptionChanges(&state);
  EXPECT_EQ(GetOption(12), 1);
}

// The IDEF1X page relocks the relationship lines, and only them, with its
// lock.
TEST_F(MethodOptionsProgramTest, IdefOneXPageRelocksRelationshipLines) {
  const ObjectId a = AddBox(200, 200), b = AddBox(500, 200), c = AddBox(500, 400);
  const ObjectId plain = engine::testing::ConnectCentres(page, a, b);
  const ObjectId relationship = engine::testing::ConnectCentres(page, b, c);
  const int16_t code = 1;
  store::SetAttributeItem(relationship, 63513, &code, sizeof code);
  for (ObjectId o : {plain, relationship}) api::SetConnectorLocked(o, 1);
  method::Idef1xPageRecord idef1x{1, 1, 1, 0};
  method::OptionsDialogState state{};
  state.changes = method::OptionsChange::Idef1x;
  state.idef1x = &idef1x;
  method::ApplyOptionChanges(&state);
  EXPECT_EQ(GetOption(14), 0);
  EXPECT_EQ(GetOption(16), 1);
  EXPECT_EQ(GetOption(17), 1);
  EXPECT_EQ(api::IsConnectorLocked(relationship), 0);
  EXPECT_EQ(api::IsConnectorLocked(plain), 1);
}

// The template is read before the old master page goes: a template that
// is missing leaves the master page and the pages that use it alone.
TEST_F(MethodOptionsProgramTest, MissingTemplateKeepsTheMasterPage) {
  const ObjectId master = AddPage(10000);
  ASSERT_EQ(shell::AssignMasterPage(page, master), 1);
  method::GetMethodSettings().DiagramMasterPage = master;
  shell::StoreSettingInt(2, method::kSectionStartup, method::kKeyLastTemplateSelection);
  shell::StoreSettingString("nowhere\\none.msp", method::kSectionStartup, method::kKeyMaster + 1);
  win::AnswerMessageBox("Master page not found.", win::IDOK);

  method::MasterPageRecord record{};
  method::OptionsDialogState state{};
  state.changes = method::OptionsChange::MasterPage;
  state.masterPage = &record;
  method::ApplyOptionChanges(&state);

  EXPECT_EQ(Boxes(), std::vector<std::string>{"Master page not found."});
  EXPECT_TRUE(store::IsValidObject(master));
  EXPECT_EQ(shell::GetMasterPageOf(page), master);
  EXPECT_EQ(method::GetMethodSettings().DiagramMasterPage, master);
}

// A template that loads takes the old master page's place: the pages
// that used the old one use the new one, numbered 10000, and the page
// that was current is current again.
TEST_F(MethodOptionsProgramTest, LoadedTemplateReplacesTheMasterPage) {
  AddBox(300, 200);
  // Templates are diagram files.
  const std::string templatePath = win::ProgramPathOf(startup_test::WindowsDirectory() + "/form.msp");
  win::AnswerFileDialog(templatePath);
  ASSERT_EQ(api::SaveDiagramAs(templatePath.c_str()), 1);
  const ObjectId master = AddPage(10000);
  ASSERT_EQ(shell::AssignMasterPage(page, master), 1);
  method::GetMethodSettings().DiagramMasterPage = master;
  shell::StoreSettingInt(1, method::kSectionStartup, method::kKeyLastTemplateSelection);
  shell::StoreSettingString(templatePath.c_str(), method::kSectionStartup, method::kKeyMaster);

  EXPECT_EQ(method::ReplaceMasterTemplate(), 1);
  harness::PumpUntilIdle();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_FALSE(store::IsValidObject(master));
  const ObjectId replacement = method::GetMethodSettings().DiagramMasterPage;
  ASSERT_NE(replacement, 0u);
  EXPECT_NE(replacement, page);
  EXPECT_EQ(store::GetObjectField(replacement, store::ObjectField::PageNumber), 10000);
  EXPECT_EQ(shell::GetMasterPageOf(page), replacement);
  EXPECT_EQ(engine::GetCurrentPage(), page);
}

// "None" chosen as the template: the old master page goes and the pages
// that used it have none.
TEST_F(MethodOptionsProgramTest, NoTemplateRemovesTheMasterPage) {
  const ObjectId master = AddPage(10000);
  ASSERT_EQ(shell::AssignMasterPage(page, master), 1);
  method::GetMethodSettings().DiagramMasterPage = master;
  shell::StoreSettingInt(0, method::kSectionStartup, method::kKeyLastTemplateSelection);
  EXPECT_EQ(method::ReplaceMasterTemplate(), 1);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_FALSE(store::IsValidObject(master));
  EXPECT_EQ(shell::GetMasterPageOf(page), 0u);
  EXPECT_EQ(method::GetMethodSettings().DiagramMasterPage, 0u);
}

// The settings written as items of the diagram object travel in the saved
// file and come back on reading it.
TEST_F(MethodOptionsProgramTest, DocumentSettingsTravelWithTheSavedDiagram) {
  SetOption(4, 9);
  SetOption(20, 4);
  SetOption(36, 3);
  method::GetMethodSettings().NextAttributeNumber = 41;
  ASSERT_EQ(idef0::SaveDocumentSettings(), 1);
  const std::string path = win::ProgramPathOf(startup_test::WindowsDirectory() + "/settings.qvd");
  win::AnswerFileDialog(path);
  ASSERT_EQ(api::SaveDiagramAs(path.c_str()), 1);
  api::CloseDiagramQuietly();

  method::ResetMethodSettings();
  ASSERT_EQ(api::OpenDiagramIfNone(path.c_str()), 0);
  harness::PumpUntilIdle();
  ASSERT_EQ(idef0::LoadDocumentSettings(), 1);
  EXPECT_EQ(GetOption(4), 9);
  EXPECT_EQ(GetOption(20), 4 * 32768);
  EXPECT_EQ(GetOption(36), 3);
  EXPECT_EQ(method::GetMethodSettings().NextAttributeNumber, 41);
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace

namespace {

// Each page's bit takes exactly that page's slots from its record; the
// other records, filled too, are left alone.
TEST_F(MethodOptionsProgramTest, EachChangeBitTakesOnlyItsOwnSlots) {
  // On an FEO page the mode follows the methodology; other page types fix
  // their own.
  method::SetPageNodeLabel(engine::GetCurrentPage(), "FEO");
  method::ActivitiesPageRecord activities{9, 2, 3, 0, 0, 0};
  method::LabelsPageRecord labels{2, 0, 1, 0};
  method::ArrowsPageRecord arrows{3, 1, 0};
  method::SmlPageRecord sml{0};
  method::SqlPageRecord sql{1, 1, 1};
  method::CmlPageRecord cml{0, 1, {}};
  method::IntegrationPageRecord integration{0};
  method::DelimitedPageRecord delimited{9, 10, 1, 0, 0};
  method::DictionaryPageRecord dictionary{0, 0, 3, 5, {}, {}, {}, 0, 1};
  method::MethodologyPageRecord methodology{1, 0, 1, 0, 1, 0, 0};
  method::Idef1xPageRecord idef1x{1, 1, 0, 0};
  method::NodeTreePageRecord nodeTree{3, 1, 1};
  method::CostPageRecord cost{{0, 0, 1, 0, 2, 3, 5, 1, 3, 1, 0, 1}};
  method::OptionsDialogState state{1,      0,           &activities, &labels,    &arrows,
                                   &sml,   &sql,        &cml,        &integration, &delimited,
                                   &dictionary, &methodology, nullptr, &idef1x, &nodeTree, &cost};
  struct Case {
    uint16_t bit;
    std::vector<int32_t> slots;
  } cases[] = {
      {method::OptionsChange::Activities, {4, 2, 44}},  // sort stays 0 -> 0: no change
      {method::OptionsChange::Labels, {5, 9, 10, 6}},
      {method::OptionsChange::Arrows, {11, 13}},  // the lock equals slot 12
      {method::OptionsChange::Sml, {24}},
      {method::OptionsChange::Sql, {25, 26, 27}},
      {method::OptionsChange::Cml, {28, 29}},
      {method::OptionsChange::Methodology, {21, 23}},  // 23: the bars of the mode are loaded
      {method::OptionsChange::Idef1x, {17, 16, 15, 14}},
      {method::OptionsChange::DelimitedDb, {30, 31, 32, 33, 46}},
      {method::OptionsChange::Dictionary, {34, 35, 36, 37, 38, 39}},
      {method::OptionsChange::NodeTree, {40, 41, 42}},
      {method::OptionsChange::Cost, {47}},
      {method::OptionsChange::Integration, {45}},
  };
  for (const Case& c : cases) {
    method::ResetMethodSettings();
    SetOption(3, 0);
    std::vector<int32_t> before(48);
    for (int32_t s = 0; s < 48; ++s) before[static_cast<size_t>(s)] = GetOption(s);
    state.changes = c.bit;
    method::ApplyOptionChanges(&state);
    for (int32_t s = 0; s < 48; ++s) {
      const bool expected = std::find(c.slots.begin(), c.slots.end(), s) != c.slots.end();
      EXPECT_EQ(GetOption(s) != before[static_cast<size_t>(s)], expected)
          << "bit " << c.bit << " slot " << s;
    }
  }
  // The methodology also becomes the mode shown.
  EXPECT_EQ(method::GetMethodSettings().CurrentMethodMode, -1);
  method::ResetMethodSettings();
  state.changes = method::OptionsChange::Methodology;
  method::ApplyOptionChanges(&state);
  EXPECT_EQ(method::GetMethodSettings().CurrentMethodMode, 1);
}

// The numbering and the detail reference expression are taken only when
// the user changed them from what the page first showed.
TEST_F(MethodOptionsProgramTest, ActivitiesTakeWhatTheUserChanged) {
  SetOption(2, 1);
  SetOption(44, 2);
  method::ActivitiesPageRecord activities{6, 0, 3, 1, 0, 3};
  method::OptionsDialogState state{};
  state.changes = method::OptionsChange::Activities;
  state.activities = &activities;
  method::ApplyOptionChanges(&state);
  EXPECT_EQ(GetOption(2), 1);
  EXPECT_EQ(GetOption(44), 2);
  activities.shownNumbering = 1;
  activities.shownDre = 2;
  method::ApplyOptionChanges(&state);
  EXPECT_EQ(GetOption(2), 0);
  EXPECT_EQ(GetOption(44), 3);
}

}  // namespace
