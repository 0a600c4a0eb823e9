// The glossary, the costs and the node tree on one model as a person makes
// it: boxes named by typing, a box decomposed, the names' entries following
// renames, deletes and Undo; cost values typed into Cost Information, the
// centres into Activity Centers, Compute Now and the cost labels; the model
// saved and opened from the File menu; its glossary exported and imported
// into a new model; and the Node Tree of the renamed boxes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "engine/selection_state.h"
#include "engine/text_editing.h"
#include "exchange/report_engine.h"
#include "idef0/activity_costing.h"
#include "idef0/glossary_links.h"
#include "idef0/glossary_persistence.h"
#include "idef0/glossary_store.h"
#include "idef0/node_tree.h"
#include "idef0/page_setup.h"
#include "method/method_codes.h"
#include "method/method_settings.h"
#include "method/method_utilities.h"
#include "method/object_hooks.h"
#include "method/set_options_dialog.h"
#include "method/string_list.h"
#include "method/style_record.h"
#include "platform/commdlg/file_dialog.h"
#include "platform/kernel/file_paths.h"
#include "platform/user/input_feed.h"
#include "platform/user/message_box.h"
#include "platform/user/user_testing.h"
#include "shell/frame_window.h"
#include "shell/page_window.h"
#include "shell/settings_values.h"
#include "store/engine_interface.h"
#include "store/memory_blocks.h"
#include "tests/idef0/drawn_arrows.h"
#include "tests/method/method_program_fixture.h"
#include "tests/shell/startup_test_support.h"

namespace {

using store::ObjectId;
using win::HWND;

constexpr uint16_t kOpen = 102, kSaveAs = 105, kUndo = 120, kRedo = 121, kTurnOnText = 140,
                   kDecompose = 162, kActivityCentersCommand = 10105, kComputeNow = 10106, kSetOptions = 10751,
                   kImport = 10122, kExport = 10121, kCostInformation = 6666, kActivityCenters = 905;
constexpr uint16_t kBrowserDialog = 910, kDefineActivityDialog = 901;
constexpr int kBrowserList = 3, kActivities = 5, kAllPages = 15;
constexpr int kFirstValue = 14, kCentreText = 5, kCostPageButton = 1062, kDisplayCombo = 33;

std::string Take(char* text) {
  std::string s = text ? text : "";
  if (text) store::FreeFar(text);
  return s;
}

std::string TextOf(ObjectId object) {
  char text[256] = {};
  int16_t length = 255;
  api::CopyObjectText(object, text, sizeof text, &length);
  return text;
}

// An entry as a person sees it in the glossary: its kind, name, aliases,
// definition and the name of the object that owns it.
using Entry = std::tuple<int32_t, std::string, std::string, std::string, std::string>;

std::vector<Entry> Glossary() {
  std::vector<Entry> out;
  for (int32_t id = idef0::FirstGlossaryEntry(idef0::kGlossaryAllTypes); id;
       id = idef0::NextGlossaryEntry(idef0::kGlossaryAllTypes)) {
    const ObjectId owner = idef0::GetGlossaryEntryOwner(id);
    out.emplace_back(idef0::GetGlossaryEntryType(id), Take(idef0::GetGlossaryEntryName(id)),
                     Take(idef0::GetGlossaryEntryAliases(id)), Take(idef0::GetGlossaryEntryDefinition(id)),
                     owner ? TextOf(owner) : std::string());
  }
  return out;
}

std::vector<std::string> Values(ObjectId box) {
  method::StringList list = idef0::GetCostValues(box);
  std::vector<std::string> out;
  for (int32_t i = 0; i < method::CountStringListItems(list); ++i) {
    char* item = method::GetStringListItem(list, i);
    out.push_back(item);
    store::FreeFarBuffer(item);
  }
  method::FreeStringList(list);
  return out;
}

std::string CostLabel(ObjectId box) {
  const std::vector<ObjectId> labels = method::RegionsWithCode(box, idef0::kRegionCostLabel);
  return labels.empty() ? std::string() : TextOf(labels.front());
}

class Together31Test : public method_test::MethodProgramTest {
 protected:
  void SetUp() override {
    MethodProgramTest::SetUp();
    ASSERT_TRUE(window);
    saved_ = method::GetMethodSettings();
    costs_ = idef0::GetCostSettings();
    idef0::GetCostSettings() = idef0::kDefaultCostSettings;
    shell::GetUserSettings().ConnectorGrid = 0;
    method::SetOption(3, 1);   // Sort Pages by Node Number
    method::SetOption(11, 0);  // the IDEF0 grammar
    method::CurrentStyle().nodeTree.size = 10;
    idef0::FreeGlossaryStore();
    exchange::ResetReportSettings();
    harness::StepClock(400);
    harness::PumpUntilIdle();
    win::ClearMessageBoxLog();
  }
  void TearDown() override {
    win::ClearDialogAnswers();
    win::ClearMessageBoxAnswers();
    idef0::FreeGlossaryStore();
    exchange::ResetReportSettings();
    idef0::GetCostSettings() = costs_;
    method::GetMethodSettings() = saved_;
    MethodProgramTest::TearDown();
  }

  static HWND WindowOf(ObjectId object) {
    const ObjectId on = method::GetObjectPage(object);
    if (api::GetCurrentPage() != on || !shell::FindPageWindow(on)) {
      api::ShowPage(on);
      harness::PumpUntilIdle();
    }
    return shell::FindPageWindow(on);
  }
  // The object's page window and its centre in that window.
  static HWND Centre(ObjectId object, win::POINT* at) {
    const HWND w = WindowOf(object);
    store::FixedCoord x = 0, y = 0;
    api::GetObjectCenter(object, &x, &y);
    *at = idef0_test::PageToClient(w, x / 8192, y / 8192);
    return w;
  }
  // The object's centre clicked in its page's window.
  static HWND ClickOn(ObjectId object) {
    win::POINT at{};
    const HWND w = Centre(object, &at);
    harness::Click(w, at.x, at.y);
    harness::PumpUntilIdle();
    win::testing::ForgetDoubleClick();
    harness::StepClock(400);
    harness::PumpUntilIdle();
    return w;
  }
  // The box's name replaced by typing: the box clicked, Turn On Text, the
  // old text rubbed out, the new one typed, Escape.
  static void Name(ObjectId box, const std::string& text) {
    const HWND w = ClickOn(box);
    win::SetFocus(w);
    engine::SetCurrentObject(box, 0);
    harness::PumpUntilIdle();
    Command(kTurnOnText);
    ASSERT_EQ(engine::IsTextEditing(), 1);
    harness::PressKey(win::VK_END, harness::kControl);
    for (size_t n = TextOf(box).size(); n > 0; --n) harness::PressKey(win::VK_BACK);
    harness::Type(text);
    harness::PressKey(win::VK_ESCAPE);
    harness::StepClock(400);
    harness::PumpUntilIdle();
  }
  static void Menu(uint16_t command) {
    EXPECT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), command));
    harness::PumpUntilIdle();
  }
  static std::vector<ObjectId> Boxes(ObjectId on) {
    std::vector<ObjectId> boxes = idef0_test::ActivityBoxes(on);
    method::SortBoxesByNumber(boxes.data(), static_cast<int32_t>(boxes.size()));
    return boxes;
  }
  // The box clicked, Decompose from the menu, Place Boxes for n on the
  // child; the child's boxes.
  static std::vector<ObjectId> Decompose(ObjectId box, int n) {
    ClickOn(box);
    Menu(kDecompose);
    const ObjectId child = api::GetObjectRefineId(box);
    EXPECT_NE(child, 0u);
    api::ShowPage(child);
    harness::PumpUntilIdle();
    Command(static_cast<uint16_t>(11100 + n));  // Place Boxes n
    return Boxes(child);
  }
  // F7 on the box, the values typed one per centre row, OK.
  static void TypeCosts(ObjectId box, const std::vector<std::string>& values) {
    ClickOn(box);
    bool shown = false;
    win::AnswerDialog(win::MAKEINTRESOURCE(kCostInformation), [&](HWND dialog) {
      shown = true;
      for (size_t i = 0; i < values.size(); ++i) {
        const HWND edit = win::GetDlgItem(dialog, kFirstValue + static_cast<int>(i));
        const win::RECT r = harness::ClientRect(edit);
        harness::Click(edit, r.right - 2, r.bottom / 2);
        win::SendMessage(edit, win::EM_SETSEL, 0, win::MAKELPARAM(0, 0x7FFF));
        harness::Type(values[i]);
      }
      harness::Press(dialog, win::IDOK);
    });
    harness::PressKey(win::VK_F7);
    harness::PumpUntilIdle();
    win::ClearDialogAnswers();
    EXPECT_TRUE(shown);
  }
  // Activity Centers from the menu, the names typed a line each, OK.
  static void TypeCentres(const std::vector<std::string>& names) {
    bool shown = false;
    win::AnswerDialog(win::MAKEINTRESOURCE(kActivityCenters), [&](HWND dialog) {
      shown = true;
      const HWND edit = win::GetDlgItem(dialog, kCentreText);
      const win::RECT r = harness::ClientRect(edit);
      harness::Click(edit, r.right - 2, r.bottom / 2);
      win::SendMessage(edit, win::EM_SETSEL, 0, win::MAKELPARAM(0, 0x7FFF));
      for (const std::string& name : names) {
        harness::Type(name);
        harness::PressKey(win::VK_RETURN);
      }
      harness::Press(dialog, win::IDOK);
    });
    Menu(kActivityCentersCommand);
    win::ClearDialogAnswers();
    EXPECT_TRUE(shown);
  }
  // Set Options, its Cost page, the Display picked, OK.
  static void PickLabelDisplay(int display) {
    Command(kSetOptions);
    const HWND dialog = method::GetSetOptionsDialog();
    ASSERT_TRUE(dialog);
    harness::ClickButton(dialog, kCostPageButton);
    harness::PumpUntilIdle();
    const HWND cost = method::GetSetOptionsPage();
    ASSERT_TRUE(cost);
    harness::PickComboItem(cost, kDisplayCombo, display);
    harness::Press(dialog, win::IDOK);
    harness::PumpUntilIdle();
  }

  static std::string HostPath(const std::string& name) { return startup_test::WindowsDirectory() + "/" + name; }
  static std::string FileIn(const std::string& stem) {
    for (const auto& e : std::filesystem::directory_iterator(startup_test::WindowsDirectory()))
      if (e.path().stem() == stem) return e.path().string();
    return "";
  }
  // Save As of the File menu to the name; the model closed and the file
  // opened again from the File menu; its first page.
  static ObjectId SaveCloseAndOpen(const std::string& stem) {
    win::AnswerFileDialog(win::ProgramPathOf(HostPath(stem)));
    Menu(kSaveAs);
    const std::string file = FileIn(stem);
    EXPECT_FALSE(file.empty());
    api::CloseDiagramQuietly();
    harness::PumpUntilIdle();
    win::AnswerFileDialog(win::ProgramPathOf(file));
    harness::QueueInput([] { win::FeedKey(win::WM_KEYDOWN, win::VK_ESCAPE); });
    Menu(kOpen);
    return store::GetFirstChild(store::GetPageListHeader(1));
  }
  // The GLS choice of File > Export... or Import... (1-based).
  static win::DWORD GlsFilter(uint16_t command) {
    win::CancelFileDialog();
    Menu(command);
    const auto& filters = win::LastFileDialogRequest().filters;
    for (size_t i = 0; i < filters.size(); ++i)
      if (filters[i].first == "Glossary Files(*.GLS)") return static_cast<win::DWORD>(i + 1);
    ADD_FAILURE() << "GLS not offered";
    return 0;
  }
  static void ExchangeGls(uint16_t command, const std::string& name) {
    const win::DWORD filter = GlsFilter(command);
    win::AnswerFileDialog(win::ProgramPathOf(HostPath(name)), filter);
    Menu(command);
  }

  // A-0 holds "Make frames", decomposed into "Cut", "Drill" and "Paint".
  void BuildModel() {
    const std::vector<ObjectId> context = Boxes(page);
    ASSERT_EQ(context.size(), 1u);
    top_ = context[0];
    Name(top_, "Make frames");
    children_ = Decompose(top_, 3);
    ASSERT_EQ(children_.size(), 3u);
    Name(children_[0], "Cut");
    Name(children_[1], "Drill");
    Name(children_[2], "Paint");
  }

  method::MethodSettings saved_;
  idef0::CostSettings costs_{};
  ObjectId top_ = 0;
  std::vector<ObjectId> children_;
};

const Entry Activity(const std::string& name) {
  return {idef0::kGlossaryActivity, name, "", "", name};
}

// Every name typed gets its entry owned by its box; a rename renames it;
// deleting a box takes its entry, Undo brings it back under its id and
// Redo takes it again.
TEST_F(Together31Test, EntriesFollowTypedNamesDeletesAndUndo) {
  BuildModel();
  EXPECT_EQ(Glossary(), (std::vector<Entry>{Activity("Cut"), Activity("Drill"), Activity("Make frames"),
                                            Activity("Paint")}));
  Name(children_[0], "Saw");
  const ObjectId drill = children_[1];
  const int32_t drillEntry = idef0::GetObjectGlossaryId(drill);
  ASSERT_NE(drillEntry, 0);
  EXPECT_EQ(idef0::GetGlossaryEntryOwner(drillEntry), drill);

  win::SetFocus(ClickOn(drill));
  ASSERT_EQ(api::GetCurrentObjectId(), drill);
  harness::PressKey(win::VK_DELETE);
  harness::PumpUntilIdle();
  EXPECT_EQ(Glossary(), (std::vector<Entry>{Activity("Make frames"), Activity("Paint"), Activity("Saw")}));
  Menu(kUndo);
  EXPECT_EQ(Glossary(), (std::vector<Entry>{Activity("Drill"), Activity("Make frames"), Activity("Paint"),
                                            Activity("Saw")}));
  EXPECT_EQ(idef0::GetObjectGlossaryId(drill), drillEntry);
  Command(kRedo);  // as Redo of the Edit menu sends it
  harness::PumpUntilIdle();
  EXPECT_EQ(Glossary(), (std::vector<Entry>{Activity("Make frames"), Activity("Paint"), Activity("Saw")}));
}

// Costs typed for the children roll up into the parent with Compute Now;
// the Cost page's Display changes every label; Save As and Open keep the
// entries, their links, the values, the centres and the settings.
TEST_F(Together31Test, CostsRollUpLabelAndSurviveSaveAndOpen) {
  BuildModel();
  TypeCentres({"Labour", "Parts"});
  std::string centres;
  idef0::GetCostCentreNames(&centres);
  EXPECT_EQ(centres, "Labour\rParts\r");
  TypeCosts(children_[0], {"10", "5"});
  TypeCosts(children_[1], {"2.5", "1"});
  api::ShowPage(page);
  harness::PumpUntilIdle();
  harness::PressKey(win::VK_F6);
  harness::PumpUntilIdle();
  EXPECT_EQ(Values(top_), (std::vector<std::string>{"12.50", "6.00"}));

  PickLabelDisplay(1);  // Costs
  const struct {
    ObjectId box;
    const char* label;
  } costs[] = {{top_, "$18.50"}, {children_[0], "$15.00"}, {children_[1], "$3.50"}, {children_[2], "$0.00"}};
  for (const auto& c : costs) EXPECT_EQ(CostLabel(c.box), c.label) << TextOf(c.box);
  PickLabelDisplay(0);  // None
  for (const auto& c : costs) EXPECT_EQ(CostLabel(c.box), "") << TextOf(c.box);
  PickLabelDisplay(1);

  const std::vector<Entry> glossary = Glossary();
  const ObjectId opened = SaveCloseAndOpen("costed");
  ASSERT_NE(opened, 0u);
  EXPECT_EQ(Glossary(), glossary);
  const std::vector<ObjectId> tops = Boxes(opened);
  ASSERT_EQ(tops.size(), 1u);
  const ObjectId child = api::GetObjectRefineId(tops[0]);
  ASSERT_NE(child, 0u);
  const std::vector<ObjectId> boxes = Boxes(child);
  ASSERT_EQ(boxes.size(), 3u);
  for (ObjectId box : {tops[0], boxes[0], boxes[1], boxes[2]}) {
    const int32_t id = idef0::GetObjectGlossaryId(box);
    EXPECT_EQ(idef0::GetGlossaryEntryOwner(id), box) << TextOf(box);
    EXPECT_EQ(Take(idef0::GetGlossaryEntryName(id)), TextOf(box));
  }
  EXPECT_EQ(Values(tops[0]), (std::vector<std::string>{"12.50", "6.00"}));
  EXPECT_EQ(Values(boxes[1]), (std::vector<std::string>{"2.5", "1"}));
  centres.clear();
  idef0::GetCostCentreNames(&centres);
  EXPECT_EQ(centres, "Labour\rParts\r");
  EXPECT_EQ(idef0::GetCostSettings().labelDisplay, 1);
  EXPECT_EQ(CostLabel(tops[0]), "$18.50");
}

// The glossary written by File > Export... as GLS and read by File >
// Import... into a new model gives the same entries, now without owners.
TEST_F(Together31Test, GlsExportImportedIntoANewModelGivesTheSameEntries) {
  BuildModel();
  idef0::SetGlossaryEntryDefinition(idef0::GetObjectGlossaryId(children_[0]), "Saw \"bars\"\r\nto C:\\length");
  idef0::SetGlossaryEntryAliases(idef0::GetObjectGlossaryId(top_), "Frames, welding");
  ExchangeGls(kExport, "model.gls");
  std::vector<Entry> expected;
  for (Entry e : Glossary()) {
    std::get<4>(e).clear();
    expected.push_back(e);
  }

  api::CloseDiagramQuietly();
  harness::PumpUntilIdle();
  NewDocument();
  ASSERT_TRUE(Glossary().empty());
  win::AnswerMessageBox("", win::IDOK, 1);
  ExchangeGls(kImport, "model.gls");
  EXPECT_TRUE(win::MessageBoxLog().empty());
  EXPECT_EQ(Glossary(), expected);
}

// Node Tree after renames lists the new names; a double-click on a line
// jumps to its box.
TEST_F(Together31Test, NodeTreeShowsRenamedBoxesAndJumps) {
  BuildModel();
  Name(children_[1], "Bore");
  harness::PressKey(win::VK_F4, harness::kShift);
  harness::PumpUntilIdle();
  ObjectId tree = 0;
  api::IdList pages{};
  api::ListDiagramPages(&pages);
  for (int16_t i = 0; i < pages.count; ++i)
    if (idef0::IsNodeTreePage(pages.ids[i])) tree = pages.ids[i];
  api::FreeIdList(&pages);
  ASSERT_NE(tree, 0u);
  ObjectId line = 0;
  std::vector<std::string> texts;
  for (ObjectId node : idef0_test::PageNodes(tree)) {
    texts.push_back(TextOf(node));
    if (texts.back().find("Bore") != std::string::npos) line = node;
  }
  for (const std::string& t : texts) EXPECT_EQ(t.find("Drill"), std::string::npos) << t;
  ASSERT_NE(line, 0u);
  win::POINT at{};
  const HWND w = Centre(line, &at);
  harness::DoubleClick(w, at.x, at.y);
  harness::PumpUntilIdle();
  EXPECT_EQ(api::GetCurrentObjectId(), children_[1]);
  EXPECT_EQ(api::GetCurrentPage(), method::GetObjectPage(children_[1]));
}

}  // namespace
