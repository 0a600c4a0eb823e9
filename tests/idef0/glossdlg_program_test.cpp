// The glossary's dialogs as a person uses them: the Glossary Name Browser
// (its filter kept across openings until the Method option changes, Current
// Page, the buttons an entry's use allows, Locate, Delete, ReIndex, Clean,
// Edit... and Report...), Define Activity with its four ICOM lists and the
// way into Define ICOM, Define ICOM's statics, OK and Cancel, and the
// Glossary Report written to a file.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/selection_state.h"
#include "exchange/report_engine.h"
#include "idef0/activity_boxes.h"
#include "idef0/arrow_labels.h"
#include "idef0/decomposition_sync.h"
#include "idef0/icom_codes.h"
#include "idef0/glossary_dialogs.h"
#include "idef0/glossary_links.h"
#include "idef0/glossary_persistence.h"
#include "idef0/glossary_store.h"
#include "method/method_codes.h"
#include "method/method_settings.h"
#include "method/method_utilities.h"
#include "method/node_labels.h"
#include "method/object_hooks.h"
#include "platform/commdlg/file_dialog.h"
#include "platform/kernel/file_paths.h"
#include "platform/user/dialog_answers.h"
#include "platform/user/message_box.h"
#include "platform/user/user_testing.h"
#include "shell/page_window.h"
#include "shell/settings_values.h"
#include "store/engine_interface.h"
#include "tests/idef0/drawn_arrows.h"
#include "tests/idef0/glossdlg_model.h"
#include "tests/method/method_program_fixture.h"

namespace {

using store::ObjectId;

constexpr uint16_t kBrowserDialog = 910;
constexpr uint16_t kDefineIcomDialog = 900;
constexpr uint16_t kDefineActivityDialog = 901;
constexpr uint16_t kSelectReportDialog = 907;
constexpr uint16_t kReportWindowDialog = 510;

// The browser's controls.
constexpr int kList = 3, kEdit = 4, kActivities = 5, kIcoms = 6, kEntities = 7, kAttributes = 8,
              kRelationships = 9, kReport = 10, kLocate = 12, kTypeText = 13, kAllPages = 15,
              kCurrentPage = 16, kReindex = 17, kClean = 18, kDelete = 19;
// Values of the Method option.
constexpr int32_t kIdef1x = 1, kIdef0 = 3, kMaster = 4;
// Select Report's.
constexpr int kGlossaryRowButton = 3 + 5, kScreenButton = 16, kTextFileButton = 15;

// Boxes in a row at y 600 (page units, 4 to a point).
constexpr int kY = 600;

std::string Take(char* text) {
  std::string out = text ? text : "";
  if (text) store::FreeFar(text);
  return out;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class GlossaryDialogsTest : public method_test::MethodProgramTest {
 protected:
  void SetUp() override {
    MethodProgramTest::SetUp();
    ASSERT_TRUE(window);
    saved_ = method::GetMethodSettings();
    shell::GetUserSettings().ConnectorGrid = 0;
    method::SetOption(6, 1);  // labels attach where clicked
    method::SetOption(11, 0);
    method::SetOption(12, 1);
    method::SetOption(13, 1);
    method::SetOption(21, kIdef0);
    exchange::ResetReportSettings();
    win::ClearMessageBoxLog();
    win::ClearDialogLog();
    harness::StepClock(400);
    harness::PumpUntilIdle();
    // The glossary of an earlier test's diagram, never closed, goes.
    idef0::FreeGlossaryStore();
    UseNewPage();
  }
  void TearDown() override {
    idef0::FreeGlossaryStore();
    win::ClearDialogAnswers();
    win::ClearMessageBoxAnswers();
    exchange::ResetReportSettings();
    method::GetMethodSettings() = saved_;
    MethodProgramTest::TearDown();
  }

  void UseNewPage() {
    page = glossdlg_test::NewA0Page(&window);
    ASSERT_TRUE(window);
  }
  ObjectId ActivityBox(int cx, const std::string& name, int cy = kY) {
    return glossdlg_test::ActivityBox(cx, cy, "A" + std::to_string(++boxes_), name);
  }
  ObjectId Draw(int h0, int v0, int h1, int v1) {
    return idef0_test::DrawWithConnectorTool(window, page, h0, v0, h1, v1);
  }
  ObjectId LabelArrow(ObjectId arrow, const std::string& name, int h, int v) {
    return glossdlg_test::LabelArrow(window, page, arrow, name, h, v);
  }
  // An entry made the way the IDEF1X code makes its own.
  static int32_t AddEntry(int32_t type, const char* name, ObjectId owner) {
    const int32_t id = idef0::NewGlossaryEntry();
    idef0::SetGlossaryEntryTypeAndName(id, type, name);
    idef0::SetGlossaryEntryOwner(id, owner);
    return id;
  }
  static int32_t Find(int32_t type, const char* name, ObjectId owner = 0) {
    int32_t id = 0;
    return idef0::FindGlossaryEntry(type, name, owner, &id) ? id : 0;
  }

  // Glossary Browser... from the menu with the steps run in the dialog;
  // Done unless the steps ended it.
  void Browse(const std::function<void(win::HWND)>& steps, bool done = true) {
    win::AnswerDialog(win::MAKEINTRESOURCE(kBrowserDialog), [steps, done](win::HWND dialog) {
      steps(dialog);
      if (done) harness::Press(dialog, win::IDOK);
    }, 1);
    ASSERT_TRUE(harness::ChooseMenu(Frame(), 10102));
    harness::PumpUntilIdle();
  }
  // The browser showing the kinds checked in the pattern ("11000":
  // Activities and ICOMs) over all pages, clicked as a person would.
  static void Show(win::HWND dialog, const std::string& pattern) {
    for (int i = 0; i < 5; ++i)
      if (harness::Checked(dialog, kActivities + i) != (pattern[static_cast<size_t>(i)] == '1'))
        harness::ClickButton(dialog, kActivities + i);
    harness::ClickButton(dialog, kAllPages);
  }
  static std::vector<std::string> Items(win::HWND dialog, int id) {
    return harness::ListItems(win::GetDlgItem(dialog, id));
  }
  static std::vector<int> Checks(win::HWND dialog) {
    std::vector<int> out;
    for (int id = kActivities; id <= kRelationships; ++id) out.push_back(harness::Checked(dialog, id));
    return out;
  }
  static std::string Buttons(win::HWND dialog) {
    std::string out;
    for (int id : {kDelete, kEdit, kLocate}) out += harness::Enabled(win::GetDlgItem(dialog, id)) ? '1' : '0';
    return out;
  }
  static int IndexOf(win::HWND dialog, const std::string& name) {
    const std::vector<std::string> items = Items(dialog, kList);
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i] == name) return static_cast<int>(i);
    ADD_FAILURE() << "not listed: " << name;
    return -1;
  }
  static void Pick(win::HWND dialog, const std::string& name) {
    harness::SelectListItem(dialog, kList, IndexOf(dialog, name));
  }
  // A double-click on a list row, as a person gives it.
  static void DoubleClickRow(win::HWND dialog, int id, int index) {
    harness::SelectListItem(dialog, id, index);
    const win::HWND list = win::GetDlgItem(dialog, id);
    const int height = static_cast<int>(win::SendMessage(list, win::LB_GETITEMHEIGHT, 0, 0));
    harness::DoubleClick(list, 2, index * height + height / 2);
  }

  std::string PathIn(const char* name) {
    return win::ProgramPathOf(startup_test::WindowsDirectory() + "/" + name);
  }
  std::string HostPath(const char* name) { return startup_test::WindowsDirectory() + "/" + name; }

  method::MethodSettings saved_;
  int boxes_ = 0;
};

// The filter: Entities alone the first time under IDEF1X, Activities alone
// under IDEF0; a changed filter stays across openings until the Method
// option changes.
TEST_F(GlossaryDialogsTest, BrowserFilterFollowsTheMethodAndPersistsUntilItChanges) {
  const ObjectId box = ActivityBox(1000, "Assemble");
  AddEntry(idef0::kGlossaryEntity, "Customer", box);
  AddEntry(idef0::kGlossaryAttribute, "Address", box);
  struct Opening {
    int32_t method;
    std::vector<int> clicks;
    std::vector<int> checks;
    std::vector<std::string> listed;
  };
  const Opening openings[] = {
      {kMaster, {}, {1, 0, 0, 0, 0}, {"Assemble"}},
      {kIdef1x, {}, {0, 0, 1, 0, 0}, {"Customer"}},
      {kIdef1x, {kEntities, kAttributes}, {0, 0, 0, 1, 0}, {"Address"}},
      {kIdef1x, {}, {0, 0, 0, 1, 0}, {"Address"}},
      {kIdef0, {}, {1, 0, 0, 0, 0}, {"Assemble"}},
      {kIdef0, {kIcoms, kEntities}, {1, 1, 1, 0, 0}, {"Assemble", "Customer"}},
  };
  for (const Opening& o : openings) {
    method::SetOption(21, o.method);
    std::vector<int> checks;
    std::vector<std::string> listed;
    Browse([&](win::HWND d) {
      for (int id : o.clicks) harness::ClickButton(d, id);
      checks = Checks(d);
      listed = Items(d, kList);
    });
    EXPECT_EQ(checks, o.checks) << o.method << " " << o.clicks.size();
    EXPECT_EQ(listed, o.listed) << o.method << " " << o.clicks.size();
  }
}

// Current Page lists only the entries owned on the current page; Locate on
// an entry of another page shows its box there and closes the browser.
TEST_F(GlossaryDialogsTest, CurrentPageNarrowsTheListAndLocateJumpsAndCloses) {
  const ObjectId top = ActivityBox(1000, "Make Parts");
  api::MakeCurrentObject(top);
  Command(162);  // Decompose
  const ObjectId child = api::GetObjectRefineId(top);
  ASSERT_NE(child, 0u);
  if (!shell::FindPageWindow(child)) shell::ShowPageWindow(child);
  harness::PumpUntilIdle();
  ASSERT_EQ(api::GetCurrentPage(), child);
  page = child;
  window = shell::FindPageWindow(child);
  const ObjectId cut = ActivityBox(600, "Cut Stock", 400);

  std::vector<std::string> current, all;
  std::string type;
  Browse([&](win::HWND d) {
    Show(d, "10000");
    harness::ClickButton(d, kCurrentPage);
    current = Items(d, kList);
    harness::ClickButton(d, kAllPages);
    all = Items(d, kList);
    Pick(d, "Make Parts");
    type = harness::ItemText(d, kTypeText);
    harness::Press(d, kLocate);
  }, false);
  EXPECT_EQ(current, (std::vector<std::string>{"Cut Stock"}));
  EXPECT_EQ(all, (std::vector<std::string>{"Cut Stock", "Make Parts"}));
  EXPECT_EQ(type, "Activity");
  ASSERT_FALSE(win::DialogLog().empty());
  EXPECT_EQ(win::DialogLog().back().templateName, "#910");
  EXPECT_EQ(api::GetCurrentPage(), method::GetObjectPage(top));
  EXPECT_EQ(api::GetCurrentObjectId(), top);
  (void)cut;
}

// Delete, Edit... and Locate follow the selected entry's use: none without
// a selection; an entry in use can be edited and located, one that is not
// can only be deleted. Delete, Clean and ReIndex refill the list.
TEST_F(GlossaryDialogsTest, ButtonsFollowTheEntrysUseAndDeleteCleanReindexRefill) {
  const ObjectId box = ActivityBox(1000, "Assemble");
  AddEntry(idef0::kGlossaryActivity, "Old Name", box);  // the box links another entry
  AddEntry(idef0::kGlossaryEntity, "Part", box);
  AddEntry(idef0::kGlossaryEntity, "Loose", 0);
  AddEntry(idef0::kGlossaryActivity, "Stale", 0);
  struct Row {
    const char* name;
    const char* buttons;  // Delete, Edit..., Locate
    const char* type;
  };
  const Row rows[] = {
      {"Assemble", "011", "Activity"},
      {"Old Name", "100", "Activity"},
      {"Part", "011", "Entity"},
      {"Loose", "100", "Entity"},
  };
  std::string none;
  std::vector<std::string> seen, afterDelete, afterClean, afterReindex;
  Browse([&](win::HWND d) {
    Show(d, "10100");
    none = Buttons(d);
    for (const Row& r : rows) {
      Pick(d, r.name);
      seen.push_back(Buttons(d) + " " + harness::ItemText(d, kTypeText));
    }
    Pick(d, "Old Name");
    harness::Press(d, kDelete);
    afterDelete = Items(d, kList);
    harness::Press(d, kClean);
    afterClean = Items(d, kList);
    harness::Press(d, kReindex);
    afterReindex = Items(d, kList);
  });
  EXPECT_EQ(none, "000");
  for (size_t i = 0; i < std::size(rows); ++i)
    EXPECT_EQ(seen[i], std::string(rows[i].buttons) + " " + rows[i].type) << rows[i].name;
  EXPECT_EQ(afterDelete, (std::vector<std::string>{"Assemble", "Loose", "Part", "Stale"}));
  EXPECT_EQ(Find(idef0::kGlossaryActivity, "Old Name"), 0);
  EXPECT_EQ(afterClean, (std::vector<std::string>{"Assemble", "Part"}));
  EXPECT_EQ(afterReindex, afterClean);
}

// Edit... opens the define dialog of the entry's owner; the browser stays.
TEST_F(GlossaryDialogsTest, EditOpensTheOwnersDefineDialog) {
  ActivityBox(1000, "Assemble");
  std::string heading;
  win::AnswerDialog(win::MAKEINTRESOURCE(kDefineActivityDialog), [&](win::HWND d) {
    heading = harness::ItemText(d, 4);
    harness::Press(d, win::IDCANCEL);
  }, 1);
  std::vector<std::string> after;
  Browse([&](win::HWND d) {
    Show(d, "10000");
    Pick(d, "Assemble");
    harness::Press(d, kEdit);
    after = Items(d, kList);
  });
  EXPECT_EQ(heading.substr(heading.find(':')), ": Assemble");
  EXPECT_EQ(after, (std::vector<std::string>{"Assemble"}));
}

// Report... from the browser preselects the Glossary row and lists only the
// entries shown, in the browser's order.
TEST_F(GlossaryDialogsTest, ReportFromTheBrowserListsOnlyTheShownEntries) {
  const ObjectId a = ActivityBox(400, "Paint");
  const ObjectId b = ActivityBox(1000, "Assemble");
  idef0::SetGlossaryEntryDefinition(Find(idef0::kGlossaryActivity, "Paint", a), "Colour it.");
  AddEntry(idef0::kGlossaryEntity, "Bolt", b);
  int preselected = -1;
  win::AnswerDialog(win::MAKEINTRESOURCE(kSelectReportDialog), [&](win::HWND d) {
    preselected = harness::Checked(d, kGlossaryRowButton);
    harness::ClickButton(d, kScreenButton);
    harness::Press(d, win::IDOK);
  }, 1);
  std::string shown;
  win::AnswerDialog(win::MAKEINTRESOURCE(kReportWindowDialog), [&](win::HWND d) {
    shown = harness::ItemText(d, 4);
    harness::Press(d, win::IDOK);
  }, 1);
  Browse([&](win::HWND d) {
    Show(d, "10000");
    harness::Press(d, kReport);
  });
  EXPECT_EQ(preselected, 1);
  const std::string numberA = idef0_test::BoxNumber(a);
  const std::string numberB = idef0_test::BoxNumber(b);
  EXPECT_EQ(shown.substr(shown.find("\r\n")),
            "\r\n\r\nAssemble\t(Activity " + numberB + ")\r\n\r\nPaint\t(Activity " + numberA +
                ")\r\n\r\nColour it.\r\n\r\n");
}

// The report from Report... itself: every linked entry in name order, each
// described by its kind, to the file the user names.
TEST_F(GlossaryDialogsTest, GlossaryReportToAFileDescribesEveryKind) {
  const ObjectId box = ActivityBox(400, "Assemble");
  const ObjectId other = ActivityBox(1600, "Test");
  const ObjectId arrow = Draw(512, kY, 1488, kY);
  ASSERT_NE(arrow, 0u);
  AddEntry(idef0::kGlossaryEntity, "Bolt", box);
  AddEntry(idef0::kGlossaryAttribute, "Colour", other);
  AddEntry(idef0::kGlossaryRelationship, "Holds", arrow);
  AddEntry(idef0::kGlossaryRoleName, "Holder", box);
  idef0::SetGlossaryEntryDefinition(Find(idef0::kGlossaryEntity, "Bolt"), "Line one\r\nline two");
  const std::string number = idef0_test::BoxNumber(box);
  const std::string otherNumber = idef0_test::BoxNumber(other);
  win::AnswerFileDialog(PathIn("glossary.txt"));
  win::AnswerDialog(win::MAKEINTRESOURCE(kSelectReportDialog), [](win::HWND d) {
    harness::ClickButton(d, kGlossaryRowButton);
    harness::ClickButton(d, kTextFileButton);
    harness::Press(d, win::IDOK);
  }, 1);
  ASSERT_TRUE(harness::ChooseMenu(Frame(), 10119));
  harness::PumpUntilIdle();
  EXPECT_EQ(win::LastFileDialogRequest().initialName, "GLOSSARY.TXT");
  const std::string text = ReadFile(HostPath("glossary.txt"));
  EXPECT_EQ(text.substr(0, text.find(" for: ")), "Glossary Report");
  EXPECT_EQ(text.substr(text.find("\r\n")),
            "\r\n\r\nAssemble\t(Activity " + number + ")\r\n\r\n"
            "Bolt\t(Entity " + number + ")\r\n\r\nLine one\r\nline two\r\n\r\n"
            "Colour\t(Attribute of Test)\r\n\r\n"
            "Holder\t\r\n\r\n"
            "Holds\t(Relationship between Assemble and Test)\r\n\r\n"
            "Test\t(Activity " + otherNumber + ")\r\n\r\n");
}


// A box with an ICOM on each side: an arrow from the left box into its left
// side, its top and its bottom, and one from its right side to the right
// box, each named by a label tied to it.
class DefineDialogsTest : public GlossaryDialogsTest {
 protected:
  void SetUp() override {
    GlossaryDialogsTest::SetUp();
    supply = ActivityBox(400, "Supply");
    assemble = ActivityBox(1000, "Assemble");
    ship = ActivityBox(1600, "Ship");
    input = Draw(512, kY, 888, kY);
    control = Draw(512, 560, 1000, 528);
    mechanism = Draw(512, 640, 1000, 672);
    output = Draw(1112, kY, 1488, kY);
    ASSERT_TRUE(input && control && mechanism && output);
    inputLabel = LabelArrow(input, "Parts", 700, 560);
    controlLabel = LabelArrow(control, "Plan", 700, 300);
    mechanismLabel = LabelArrow(mechanism, "Crew", 700, 900);
    outputLabel = LabelArrow(output, "Product", 1300, 560);
  }
  ObjectId supply = 0, assemble = 0, ship = 0;
  ObjectId input = 0, control = 0, mechanism = 0, output = 0;
  ObjectId inputLabel = 0, controlLabel = 0, mechanismLabel = 0, outputLabel = 0;

  // Glossary Entry (Ctrl+G) on the object as a person gives it: the object
  // made current, the keys pressed.
  void GlossaryEntry(ObjectId object) {
    engine::SetCurrentObject(object, 0);
    harness::StepClock(400);  // the menus follow the selection at the timer tick
    harness::PumpUntilIdle();
    harness::PressKey('G', harness::kControl);
    harness::PumpUntilIdle();
  }
};

// Define Activity shows the box's number and name, its definition and
// organization, and its ICOMs by role; a double-click on a row opens
// Define ICOM for that ICOM's master label. OK stores both texts.
TEST_F(DefineDialogsTest, DefineActivityListsTheIcomsByRoleAndOpensDefineIcom) {
  idef0::SetActivityOrganization(assemble, "Shop");
  std::string heading, organization, icomName;
  std::vector<std::vector<std::string>> lists;
  win::AnswerDialog(win::MAKEINTRESOURCE(kDefineIcomDialog), [&](win::HWND d) {
    icomName = harness::ItemText(d, 3);
    harness::SetText(d, 5, "What is cut.");
    harness::Press(d, win::IDOK);
  }, 1);
  win::AnswerDialog(win::MAKEINTRESOURCE(kDefineActivityDialog), [&](win::HWND d) {
    heading = harness::ItemText(d, 4);
    organization = harness::ItemText(d, 17);
    for (int id = 10; id <= 13; ++id) lists.push_back(Items(d, id));
    DoubleClickRow(d, 12, 0);
    harness::SetText(d, 14, "Put the parts together.");
    harness::SetText(d, 17, std::string(300, 'o'));
    harness::Press(d, win::IDOK);
  }, 1);
  GlossaryEntry(assemble);
  EXPECT_EQ(heading, "A2: Assemble");
  EXPECT_EQ(organization, "Shop");
  EXPECT_EQ(lists, (std::vector<std::vector<std::string>>{{"Parts"}, {"Plan"}, {"Product"}, {"Crew"}}));
  EXPECT_EQ(icomName, "Product");
  const int32_t product = Find(idef0::kGlossaryIcom, "Product", outputLabel);
  ASSERT_NE(product, 0);
  EXPECT_EQ(Take(idef0::GetGlossaryEntryDefinition(product)), "What is cut.");
  char* definition = nullptr;
  idef0::GetActivityDefinition(assemble, &definition);
  EXPECT_EQ(Take(definition), "Put the parts together.");
  EXPECT_EQ(Take(idef0::GetActivityOrganization(assemble)), std::string(254, 'o'));
}

// Define ICOM on an arrow: its ends as the arrow report describes them and
// the class of the side it enters; OK stores the definition with Type and
// Quantity, Cancel stores nothing.
TEST_F(DefineDialogsTest, DefineIcomShowsTheArrowsEndsAndStoresOnlyOnOk) {
  struct Case {
    ObjectId* arrow;
    const char* name;
    const char* source;
    const char* destination;
    const char* icomClass;
  };
  const Case cases[] = {
      {&input, "Parts", "[A1] Supply", "[A2] Assemble", "Input"},
      {&control, "Plan", "[A1] Supply", "[A2] Assemble", "Control"},
      {&mechanism, "Crew", "[A1] Supply", "[A2] Assemble", "Mechanism"},
      {&output, "Product", "[A2] Assemble", "[A3] Ship", "Input"},
  };
  for (const Case& c : cases) {
    std::string seen;
    win::AnswerDialog(win::MAKEINTRESOURCE(kDefineIcomDialog), [&](win::HWND d) {
      seen = harness::ItemText(d, 3) + "|" + harness::ItemText(d, 10) + "|" + harness::ItemText(d, 11) + "|" +
             harness::ItemText(d, 12);
      harness::SetText(d, 5, "cancelled");
      harness::SetText(d, 14, "cancelled");
      harness::Press(d, win::IDCANCEL);
    }, 1);
    GlossaryEntry(*c.arrow);
    EXPECT_EQ(seen, std::string(c.name) + "|" + c.source + "|" + c.destination + "|" + c.icomClass);
  }
  const int32_t parts = Find(idef0::kGlossaryIcom, "Parts", inputLabel);
  ASSERT_NE(parts, 0);
  EXPECT_EQ(Take(idef0::GetGlossaryEntryDefinition(parts)), "");
  char* type = nullptr;
  char* quantity = nullptr;
  EXPECT_EQ(idef0::GetIcomGlossaryStrings(parts, &type, &quantity), 0);

  std::vector<std::string> shownAgain;
  for (int round = 0; round < 2; ++round) {
    win::AnswerDialog(win::MAKEINTRESOURCE(kDefineIcomDialog), [&, round](win::HWND d) {
      shownAgain.push_back(harness::ItemText(d, 5) + "|" + harness::ItemText(d, 14) + "|" + harness::ItemText(d, 15));
      if (round == 0) {
        harness::SetText(d, 5, "Cut blanks.");
        harness::SetText(d, 14, "Steel");
        harness::SetText(d, 15, "12");
      }
      harness::Press(d, win::IDOK);
    }, 1);
    GlossaryEntry(input);
  }
  EXPECT_EQ(shownAgain, (std::vector<std::string>{"||", "Cut blanks.|Steel|12"}));
  EXPECT_EQ(Take(idef0::GetGlossaryEntryDefinition(parts)), "Cut blanks.");
  ASSERT_EQ(idef0::GetIcomGlossaryStrings(parts, &type, &quantity), 1);
  EXPECT_EQ(Take(type), "Steel");
  EXPECT_EQ(Take(quantity), "12");
}

// The browser's rows stay right when the store grows while it is open: with
// every slot of the first block in use, Edit... on a box and a double-click
// on an ICOM without an entry make the 820th entry; the refilled list names
// it and every row still knows its entry.
TEST_F(DefineDialogsTest, TheBrowserListsAnEntryMadeWhileItIsOpenBeyondTheFirstBlock) {
  idef0::DeleteGlossaryEntry(Find(idef0::kGlossaryIcom, "Product", outputLabel));
  int32_t used = 0;
  for (int32_t id = idef0::FirstGlossaryEntry(idef0::kGlossaryAllTypes); id;
       id = idef0::NextGlossaryEntry(idef0::kGlossaryAllTypes))
    ++used;
  const int32_t capacity = idef0::GlossaryCapacity();
  ASSERT_EQ(capacity, idef0::kGlossaryEntriesPerBlock);
  for (int32_t i = used; i < capacity; ++i) AddEntry(idef0::kGlossaryActivity, ("Filler " + std::to_string(i)).c_str(), 0);
  win::AnswerDialog(win::MAKEINTRESOURCE(kDefineIcomDialog), [](win::HWND d) { harness::Press(d, win::IDOK); }, 1);
  win::AnswerDialog(win::MAKEINTRESOURCE(kDefineActivityDialog), [](win::HWND d) {
    DoubleClickRow(d, 12, 0);
    harness::Press(d, win::IDCANCEL);
  }, 1);
  size_t before = 0;
  std::vector<std::string> after;
  std::string productType;
  Browse([&](win::HWND d) {
    Show(d, "11000");
    before = Items(d, kList).size();
    Pick(d, "Assemble");
    harness::Press(d, kEdit);
    harness::Press(d, kReindex);
    after = Items(d, kList);
    Pick(d, "Product");
    productType = harness::ItemText(d, kTypeText) + " " + Buttons(d);
  });
  EXPECT_GT(idef0::GlossaryCapacity(), capacity);
  EXPECT_EQ(before, static_cast<size_t>(capacity));
  EXPECT_EQ(after.size(), static_cast<size_t>(capacity) + 1);
  EXPECT_EQ(productType, "Icom 011");
}

// The arrow an ICOM object names: a connector itself, a label tied to an
// arrow through its attach point, a child port node and its ICOM code label
// through the node's arrow; nothing for a box or a free label.
TEST_F(DefineDialogsTest, GetObjectArrowFindsTheArrowEachIcomObjectNames) {
  method::SetOption(5, idef0::kPortIcomCode);
  const ObjectId free = AddBox(1000, 1000, 40, 16);
  method::SetMethodObjectCode(free, method::kCodeLabelNode);
  api::MakeCurrentObject(assemble);
  Command(162);  // Decompose: port nodes with ICOM code labels
  const ObjectId child = api::GetObjectRefineId(assemble);
  ASSERT_NE(child, 0u);
  api::IdList ports{};
  api::ListConnectorsWithRepId(child, &ports);
  ObjectId portNode = 0, portArrow = 0;
  for (int16_t i = 0; i < ports.count; ++i)
    if (api::GetNodeOwnedId(ports.ids[i]) == input) portNode = ports.ids[i];
  api::FreeIdList(&ports);
  ASSERT_NE(portNode, 0u);
  // On the child page an arrow drawn from the input's port node to a box.
  if (!shell::FindPageWindow(child)) shell::ShowPageWindow(child);
  harness::PumpUntilIdle();
  const win::HWND childWindow = shell::FindPageWindow(child);
  store::FixedCoord px = 0, py = 0;
  api::GetObjectCenter(portNode, &px, &py);
  const ObjectId inner = glossdlg_test::ActivityBox(px / 8192 + 600, py / 8192, "A21", "Inner");
  ASSERT_NE(inner, 0u);
  portArrow = idef0_test::DrawWithConnectorTool(childWindow, child, px / 8192, py / 8192, px / 8192 + 480, py / 8192);
  ASSERT_NE(portNode, 0u);
  ASSERT_NE(portArrow, 0u);
  const ObjectId codeLabel = idef0::GetIcomCodeLabel(portNode);
  ASSERT_NE(codeLabel, 0u);
  const struct {
    ObjectId object;
    ObjectId arrow;
  } cases[] = {
      {input, input}, {inputLabel, input}, {outputLabel, output}, {portNode, portArrow},
      {codeLabel, portArrow}, {assemble, 0}, {free, 0}, {0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(idef0::GetObjectArrow(c.object), c.arrow) << c.object;
}

}  // namespace
