// Text variables through the running program: a master page made with the
// Page Attributes dialog carries variable texts, and every page that shows
// it gets copies that read that page's own values.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/object_deletion.h"
#include "engine/object_utilities.h"
#include "engine/rendering.h"
#include "engine/selection.h"
#include "engine/text_variables.h"
#include "platform/kernel/clock.h"
#include "platform/commdlg/file_dialog.h"
#include "platform/kernel/file_paths.h"
#include "platform/kernel/kernel.h"
#include "shell/diagram_changed.h"
#include "shell/method_services.h"
#include "shell/settings_values.h"
#include "store/document_files.h"
#include "store/memory_blocks.h"
#include "tests/engine/page_program_fixture.h"
#include "tests/harness/harness.h"

namespace {

using engine::testing::AddBoxToPage;
using store::ObjectField;
using store::ObjectId;

constexpr int kPageAttributesDialog = 657;
constexpr int kEditNumber = 1153;
constexpr int kListMaster = 1003;

std::string TextOf(ObjectId object) {
  char* text = engine::GetTextCopy(object);
  std::string out = text ? text : "";
  store::FreeFar(text);
  return out;
}

class TextVariablesProgramTest : public engine::testing::PageProgramTest {
 protected:
  void SetUp() override {
    win::UseSteppedClock(1000, win::LocalTime{1996, 3, 5, 13, 30, 0, 0});
    PageProgramTest::SetUp();
    master = page;
  }
  void TearDown() override {
    engine::SetTextVariableHooks(nullptr, nullptr);
    win::WriteProfileString("intl", "iDate", nullptr);
    PageProgramTest::TearDown();
    win::UseRealClock();
  }

  // The current page renumbered (and with it retyped) in the Page
  // Attributes dialog; a master picked by its place in the master list.
  void SetCurrentPageAttributes(int number, int masterItem = -1) {
    harness::AnswerDialog(
        win::MAKEINTRESOURCE(kPageAttributesDialog),
        [&](win::HWND dialog) {
          harness::SetText(dialog, kEditNumber, std::to_string(number));
          if (masterItem >= 0) harness::PickComboItem(dialog, kListMaster, masterItem);
          harness::Press(dialog, win::IDOK);
        },
        1);
    shell::DispatchCommand(180, 0, 0);
    harness::PumpUntilIdle();
  }

  // A boxed text on the master page.
  ObjectId AddMasterText(const char* text, int16_t cx = 200, int16_t cy = 100) {
    ObjectId box = AddBoxToPage(master, cx, cy, 160, 40);
    engine::ReplaceObjectText(box, text);
    harness::PumpUntilIdle();
    return box;
  }

  // A new page in its window, numbered, showing the master page.
  ObjectId NewPageNumbered(int number) {
    shell::DispatchCommand(139, 0, 0);
    harness::PumpUntilIdle();
    const ObjectId made = engine::GetCurrentPage();
    SetCurrentPageAttributes(number, 1);
    return made;
  }

  static std::vector<ObjectId> Copies(ObjectId p) { return Children(store::GetRegionHeader(p)); }
  static ObjectId CopyOf(ObjectId p, ObjectId of) { return engine::FindVariableCopyOf(p, of); }

  ObjectId master = 0;
};

TEST_F(TextVariablesProgramTest, EachPageShowsItsOwnNumberAndOrdinaryTextsStayOnTheMaster) {
  SetCurrentPageAttributes(10000);
  ASSERT_EQ(engine::IsMasterPage(master), 1);
  struct Case {
    const char* text;
    bool variable;
    const char* value;
  };
  const Case cases[] = {
      {"<Page Number>", true, "7"}, {"<p>", true, "7"},      {"\xABP\xBB", true, "7"},
      {"<P\xBB", true, "7"},        {"<Date> ", false, ""},  {"x<Date>", false, ""},
      {"<>", true, ""},             {"<N>", true, "unnamed"}, {"<", false, ""},
  };
  std::vector<ObjectId> texts;
  int16_t y = 60;
  for (const Case& c : cases) texts.push_back(AddMasterText(c.text, 200, y += 45));

  const ObjectId seventh = NewPageNumbered(7);
  ASSERT_NE(seventh, master);
  EXPECT_EQ(engine::GetMasterPage(seventh), master);
  for (size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(cases[i].text);
    EXPECT_EQ(engine::IsVariableText(texts[i]), cases[i].variable ? 1 : 0);
    const ObjectId copy = CopyOf(seventh, texts[i]);
    ASSERT_EQ(copy != 0, cases[i].variable);
    if (!copy) continue;
    EXPECT_EQ(TextOf(copy), cases[i].value);
    EXPECT_TRUE(store::GetObjectField(copy, ObjectField::Flags) & store::ObjectFlag::MASK);
  }
  // Renumbering refreshes the copies of the number in place.
  SetCurrentPageAttributes(8);
  EXPECT_EQ(TextOf(CopyOf(seventh, texts[0])), "8");
  EXPECT_EQ(TextOf(CopyOf(seventh, texts[3])), "8");
  // The same texts on a plain page are ordinary texts.
  ObjectId plain = AddBoxToPage(seventh, 300, 300, 100, 40);
  engine::ReplaceObjectText(plain, "<Page Number>");
  EXPECT_EQ(engine::IsVariableText(plain), 0);
}

TEST_F(TextVariablesProgramTest, DatesFollowIDateAndTimesShowTwelveHourClock) {
  SetCurrentPageAttributes(10000);
  const ObjectId modDate = AddMasterText("<ModDate>", 200, 100);
  const ObjectId crTime = AddMasterText("<CrTime>", 200, 160);
  const ObjectId time = AddMasterText("<t>", 200, 220);
  const ObjectId other = NewPageNumbered(3);
  // 5 March 1994, 00:05 in calendar seconds.
  const int32_t stamp = (8829 * 86400) + 5 * 60;
  store::SetObjectField(other, ObjectField::PageModified, stamp);
  store::SetObjectField(other, ObjectField::PageCreated, stamp);
  const struct {
    const char* iDate;
    const char* text;
  } dates[] = {{"0", "03/05/94"}, {"1", "05/03/94"}, {"2", "94/03/05"}};
  for (const auto& d : dates) {
    win::WriteProfileString("intl", "iDate", d.iDate);
    engine::RefreshTextVariable(engine::kVariableModDate);
    EXPECT_EQ(TextOf(CopyOf(other, modDate)), d.text) << "iDate " << d.iDate;
  }
  engine::RefreshVariableByIndex(other, 7);
  EXPECT_EQ(TextOf(CopyOf(other, crTime)), "00:05 AM");
  // The present time on the stepped clock: 13:30, then noon of the next
  // day.
  EXPECT_EQ(TextOf(CopyOf(other, time)), "01:30 PM");
  win::AdvanceClock(static_cast<win::DWORD>((22 * 60 + 30) * 60 * 1000));
  engine::RefreshTextVariable(3);
  EXPECT_EQ(TextOf(CopyOf(other, time)), "12:00 PM");
  // A stamp that cannot be converted leaves the value empty.
  store::SetObjectField(other, ObjectField::PageModified, -1);
  engine::RefreshTextVariable(engine::kVariableModDate);
  EXPECT_EQ(TextOf(CopyOf(other, modDate)), "");
}

TEST_F(TextVariablesProgramTest, SavingRefreshesEveryModDateCopyAndWritesNoCopy) {
  SetCurrentPageAttributes(10000);
  const ObjectId first = AddMasterText("<ModDate>", 200, 100);
  const ObjectId second = AddMasterText("<ModDate>", 200, 160);
  const ObjectId name = AddMasterText("<FileName>", 200, 220);
  const ObjectId other = NewPageNumbered(2);
  store::SetObjectField(other, ObjectField::PageModified, 0);
  engine::RefreshTextVariable(engine::kVariableModDate);
  EXPECT_EQ(TextOf(CopyOf(other, first)), "01/01/70");
  EXPECT_EQ(TextOf(CopyOf(other, name)), "");

  // Save As through the file dialog: the stepped clock's 5 March 1996
  // stamps the pages, both copies follow, and the file name shows.
  const std::string file = win::ProgramPathOf(startup_test::WindowsDirectory() + "/variables.qvd");
  win::AnswerFileDialog(file);
  ASSERT_TRUE(harness::ChooseMenu(Frame(), 105));
  EXPECT_EQ(TextOf(CopyOf(other, first)), "03/05/96");
  EXPECT_EQ(TextOf(CopyOf(other, second)), "03/05/96");
  EXPECT_EQ(TextOf(CopyOf(other, name)), "variables.qvd");
  EXPECT_EQ(shell::GetDiagramChanged(), 0);

  // Reopened, the file holds the master texts and no copy but those the
  // open windows made again.
  win::AnswerFileDialog(file);
  ASSERT_TRUE(harness::ChooseMenu(Frame(), 102));
  int copies = 0, pages = 0;
  for (ObjectId p = store::GetFirstChild(store::GetPageListHeader(1)); p; p = store::GetNextSibling(p), ++pages)
    copies += static_cast<int>(Copies(p).size());
  EXPECT_EQ(pages, 2);
  int windows = 0;
  for (ObjectId p = store::GetFirstChild(store::GetPageListHeader(1)); p; p = store::GetNextSibling(p))
    if (shell::FindPageWindow(p) && !engine::IsMasterPage(p)) windows += 3;
  EXPECT_EQ(copies, windows);
}

TEST_F(TextVariablesProgramTest, EditingOrDeletingAMasterVariableRemovesAndRemakesCopies) {
  SetCurrentPageAttributes(10000);
  const ObjectId number = AddMasterText("<P>", 200, 100);
  const ObjectId other = NewPageNumbered(4);
  ASSERT_NE(CopyOf(other, number), 0u);

  engine::ActivateObjectText(number);
  EXPECT_EQ(CopyOf(other, number), 0u);
  engine::EndActiveTextEdit();
  EXPECT_EQ(TextOf(CopyOf(other, number)), "4");

  // A changed look of the master shows in the copy, which keeps its value.
  store::SetObjectField(number, ObjectField::CenterX, store::IntToFixedCoord(250));
  engine::InvalidateObject(number);
  const ObjectId moved = CopyOf(other, number);
  EXPECT_EQ(store::GetObjectField(moved, ObjectField::CenterX), store::IntToFixedCoord(250));
  EXPECT_EQ(TextOf(moved), "4");

  engine::DeleteNode(number, engine::kDeleteQuiet);
  EXPECT_TRUE(Copies(other).empty());

  const ObjectId again = AddMasterText("<P>", 200, 100);
  engine::RecreateMasterObjectCopies(again);
  ASSERT_NE(CopyOf(other, again), 0u);
  // Dropping the master page takes the copies; restoring gives the default
  // master page (number 10000) and its copies back.
  EXPECT_EQ(engine::DropOrRestoreMasterPage(other, 0), 1);
  EXPECT_EQ(store::GetObjectField(other, ObjectField::MasterPage), 0);
  EXPECT_TRUE(Copies(other).empty());
  EXPECT_EQ(engine::DropOrRestoreMasterPage(other, 1), 1);
  EXPECT_EQ(engine::GetMasterPage(other), master);
  EXPECT_EQ(TextOf(CopyOf(other, again)), "4");
  // Deleting the master page leaves its pages without master and copies.
  engine::MakePageCurrent(master, -1);
  harness::AnswerMessageBox("delete this page", win::IDOK, 1);
  ASSERT_TRUE(harness::ChooseMenu(Frame(), 127));
  EXPECT_EQ(store::GetObjectField(other, ObjectField::MasterPage), 0);
  EXPECT_TRUE(Copies(other).empty());
}

struct HookCalls {
  std::vector<std::string> names;
  store::Rect resolveRect{}, drawRect{};
  ObjectId drawPage = 0;
  std::string drawName;
  int16_t answer = 0;
};
HookCalls g_calls;

int16_t Resolve(ObjectId, char* buffer, const store::Rect* rect) {
  g_calls.names.push_back(buffer);
  g_calls.resolveRect = *rect;
  if (std::string(buffer) == "Logo") {
    std::snprintf(buffer, engine::kVariableValueSize, "logo");
    return engine::kVariablePicture;
  }
  if (std::string(buffer) == "Secret") return engine::kVariableHidden;
  // An answer that overruns: it is cut at the buffer's end.
  for (int i = 0; i < engine::kVariableValueSize; ++i) buffer[i] = 'v';
  return g_calls.answer;
}
int16_t Draw(ObjectId page, const char* name, const store::Rect* rect) {
  g_calls.drawPage = page;
  g_calls.drawName = name ? name : "(null)";
  g_calls.drawRect = *rect;
  return 1;
}

TEST_F(TextVariablesProgramTest, TheMethodLayerResolvesOtherNamesAndDrawsPictures) {
  g_calls = HookCalls{};
  SetCurrentPageAttributes(10000);
  const ObjectId logo = AddMasterText("<Logo>", 200, 100);
  const ObjectId secret = AddMasterText("<Secret>", 200, 160);
  const std::string longName = "<" + std::string(600, 'n') + ">";
  const ObjectId lengthy = AddMasterText(longName.c_str(), 200, 220);
  const ObjectId unknown = AddMasterText("<Unknown>", 200, 280);
  // Without a hook an unknown name shows a copy with no text.
  const ObjectId before = NewPageNumbered(5);
  EXPECT_EQ(TextOf(CopyOf(before, unknown)), "");
  EXPECT_EQ(engine::DrawVariablePictureFor(CopyOf(before, logo)), 0);

  shell::SetResolveTextVariableHook(Resolve);
  shell::SetDrawVariablePictureHook(Draw);
  const ObjectId other = NewPageNumbered(6);
  EXPECT_EQ(CopyOf(other, secret), 0u);  // declined: nothing shows
  const ObjectId picture = CopyOf(other, logo);
  ASSERT_NE(picture, 0u);
  EXPECT_EQ(engine::IsPictureVariableCopy(picture), 1);
  EXPECT_EQ(TextOf(picture), "logo");
  EXPECT_EQ(TextOf(CopyOf(other, unknown)), std::string(511, 'v'));
  // The method layer rebuilds its own variables by name; built-in names
  // and names not on the page find nothing.
  g_calls.answer = 7;  // a type of its own: the master's text stays
  const ObjectId rebuilt = engine::RebuildVariableByName(other, "UNKNOWN");
  ASSERT_NE(rebuilt, 0u);
  EXPECT_EQ(TextOf(rebuilt), "<Unknown>");
  EXPECT_EQ(engine::RebuildVariableByName(other, "Absent"), 0u);
  bool cut = false;
  for (const std::string& n : g_calls.names) cut |= n == std::string(511, 'n');
  EXPECT_TRUE(cut);

  // The picture hook gets the copy's rectangle in points; painting the
  // page calls it.
  store::Rect units{};
  store::GetObjectGeometryRect(picture, &units);
  win::UpdateWindow(shell::FindPageWindow(other));
  win::InvalidateRect(shell::FindPageWindow(other), nullptr, 1);
  harness::PumpUntilIdle();
  EXPECT_EQ(g_calls.drawPage, other);
  EXPECT_EQ(g_calls.drawName, "Logo");
  EXPECT_EQ(g_calls.drawRect.left, store::QuarterUnitsToInt(units.left));
  EXPECT_EQ(g_calls.drawRect.bottom, store::QuarterUnitsToInt(units.bottom));
  EXPECT_EQ(engine::FindVariableText(master, "LOGO"), logo);
  EXPECT_EQ(engine::FindVariableText(other, "Logo"), 0u);
  (void)lengthy;
}

}  // namespace
