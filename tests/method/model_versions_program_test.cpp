// The versions of the method data as a person meets them: models opened
// from the File menu are refused when a newer release wrote them, converted
// when an older one did, and every Save stamps the current versions and
// settings into the file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "idef0/activity_costing.h"
#include "method/document_settings_exchange.h"
#include "method/method_scratch.h"
#include "method/method_settings.h"
#include "method/method_codes.h"
#include "method/method_utilities.h"
#include "method/model_versions.h"
#include "method/node_labels.h"
#include "method/method_layer_seams.h"
#include "platform/commdlg/file_dialog.h"
#include "platform/kernel/file_paths.h"
#include "platform/user/input_feed.h"
#include "platform/user/message_box.h"
#include "shell/method_services.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"
#include "store/hook_table.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "tests/method/model_versions_fixtures.h"
#include "tests/engine/page_program_fixture.h"
#include "tests/shell/startup_test_support.h"

namespace {

using namespace versions_fixtures;
using method::GetMethodScratch;
using method::GetMethodSettings;
using method::GetOption;
using store::ObjectId;

using Items = std::map<int, std::vector<uint8_t>>;

class ModelVersionsTest : public startup_test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    StartAndRun("-nosplash");
    // The method layer's install puts these two in their slots; the test
    // does it itself so that it needs nothing else of the layer.
    store::SetAfterLoadHook(method::CheckModelVersions);
    store::SetBeforeSaveHook(method::StampModelVersions);
    method::ResetMethodSettings();
    method::ResetMethodScratch();
    win::ClearMessageBoxLog();
  }
  void TearDown() override {
    method::ResetMethodSettings();
    method::ResetMethodScratch();
    win::ClearMessageBoxAnswers();
    ProgramTest::TearDown();
  }

  static std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string host = startup_test::WindowsDirectory() + "/" + name;
    std::ofstream(host, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return host;
  }
  // File Open; the page structure's question is left to the first page.
  // The open's finishing steps run the conversions; a model before version
  // 20 leaves the timer step pending.
  void Open(const std::string& host) {
    win::AnswerFileDialog(win::ProgramPathOf(host));
    harness::QueueInput([] { win::FeedKey(win::WM_KEYDOWN, win::VK_ESCAPE); });
    ASSERT_TRUE(harness::ChooseMenu(Frame(), 102));
    harness::PumpUntilIdle();
  }
  void SaveAs(const std::string& host) {
    win::AnswerFileDialog(win::ProgramPathOf(host));
    ASSERT_TRUE(harness::ChooseMenu(Frame(), 105));
    harness::PumpUntilIdle();
    ASSERT_TRUE(std::filesystem::exists(host));
  }
  static int Shown(const std::string& text) {
    int n = 0;
    for (const auto& box : win::MessageBoxLog()) n += box.text.find(text) != std::string::npos;
    return n;
  }
  static ObjectId FirstPage() { return store::GetFirstChild(store::GetPageListHeader(1)); }
  // The object's items, each by its tag, read from its raw list.
  static Items ItemsOf(ObjectId object) {
    Items out;
    const uint32_t size = store::PeekAttributeListSize(object);
    const store::DataHandle list = store::PeekAttributeList(object);
    if (!list || size == 0) return out;
    const auto* p = static_cast<const uint8_t*>(store::LockDataHandle(list));
    for (uint32_t at = 0; at + 6 <= size;) {
      const int tag = p[at] | (p[at + 1] << 8);
      const uint32_t length = p[at + 2] | (p[at + 3] << 8) | (p[at + 4] << 16) | (uint32_t(p[at + 5]) << 24);
      out[tag].assign(p + at + 6, p + at + 6 + length);
      at += store::AttributeItemSpan(length);
    }
    store::UnlockDataHandle(list);
    return out;
  }
  static bool Has(ObjectId object, int tag) {
    uint32_t length = 0;
    return store::GetAttributeItemSize(object, static_cast<store::AttributeTag>(tag), &length) != 0;
  }
  static int WordOf(ObjectId object, int tag) {
    uint8_t b[2] = {};
    store::GetAttributeItem(object, static_cast<store::AttributeTag>(tag), b, 2);
    return static_cast<int16_t>(b[0] | (b[1] << 8));
  }
};

// A model a newer release wrote is refused before anything of it is kept.
TEST_F(ModelVersionsTest, NewerModelIsRefusedWithNothingLoaded) {
  struct Case {
    int method, workflow;
  } cases[] = {{27, 2}, {26, 3}};
  for (const Case& c : cases) {
    win::ClearMessageBoxLog();
    win::AnswerMessageBox("", win::IDOK);
    Open(Write("newer.qvd", MethodDiagram({{63507, Word(c.method)}, {53253, Word(c.workflow)}},
                                          {{63490, Text("A0")}})));
    EXPECT_EQ(Shown("Diagram cannot be read by this version of Quorvel."), 1) << c.method;
    EXPECT_EQ(FirstPage(), 0u) << "no page of the refused model";
    EXPECT_FALSE(Has(api::GetDiagramObject(), 63507) &&
                 WordOf(api::GetDiagramObject(), 63507) == c.method);
    EXPECT_EQ(GetMethodSettings().LoadedMethodVersion, 0);
    EXPECT_EQ(GetMethodSettings().LoadedWorkflowVersion, 0);
    EXPECT_EQ(GetMethodSettings().DocumentLoaded, 0);
  }
}

// Version 25 runs only the steps below 26: the arrow grammar item takes its
// new codes, slot 12 is set, the style is to be built from the settings;
// the earlier steps (IDEF1X conversion, timer step) stay off.
TEST_F(ModelVersionsTest, Version25RunsOnlyTheLastStep) {
  struct Case {
    int grammar, converted;
  } cases[] = {{1, 0}, {0, 3}, {2, 2}};
  for (const Case& c : cases) {
    method::ResetMethodSettings();
    method::ResetMethodScratch();
    method::SetOption(12, 0);
    const uint32_t before = win::GetTickCount();
    Open(Write("v25.qvd", MethodDiagram({{63507, Word(25)}, {63562, Word(c.grammar)}, {63536, Word(21)}})));
    ASSERT_NE(FirstPage(), 0u);
    EXPECT_GE(win::GetTickCount() - before, 1920u) << "the pause runs on the platform clock";
    EXPECT_EQ(WordOf(api::GetDiagramObject(), 63562), c.converted) << c.grammar;
    EXPECT_EQ(GetOption(12), 1);
    // Both hand-over flags were raised and consumed by the open's finishing
    // steps.
    EXPECT_EQ(GetMethodSettings().OldModelConverted, 0);
    EXPECT_EQ(GetMethodScratch().EntityRelayoutPending, 0);
    EXPECT_EQ(GetMethodScratch().Idef1xConversionPending, 0);
    EXPECT_EQ(GetMethodSettings().ConversionPending, 0);
    EXPECT_EQ(GetMethodSettings().LoadedMethodVersion, 26);
  }
}

// Version 18 runs every step, the timer step at a later tick: the old
// category symbols become categories drawn as such.
TEST_F(ModelVersionsTest, Version18LeavesTheTimerStepForALaterTick) {
  // The command alone, without the pump after it: the conversion's pause
  // has run the clock past the next tick, which the pump would serve.
  win::AnswerFileDialog(win::ProgramPathOf(
      Write("v18.qvd", MethodDiagram({{63507, Word(18)}, {63536, Word(21)}}, {{63490, Text("A0")}},
                                     {Node{105, {}, ""}, Node{101, {}, ""}}))));
  harness::QueueInput([] { win::FeedKey(win::WM_KEYDOWN, win::VK_ESCAPE); });
  shell::DispatchCommand(102, 0, 0);
  ASSERT_NE(FirstPage(), 0u);
  // The IDEF1X conversion ran at the end of the open; the timer step waits.
  EXPECT_EQ(GetMethodScratch().Idef1xConversionPending, 0);
  EXPECT_EQ(GetMethodSettings().ConversionPending, 1);
  EXPECT_EQ(store::GetObjectField(20, store::ObjectField::Shape), 1) << "not before the tick";
  harness::StepClock(400);
  harness::PumpUntilIdle();
  EXPECT_EQ(GetMethodSettings().ConversionPending, 0);
  EXPECT_EQ(store::GetObjectField(20, store::ObjectField::Shape), 7);
  EXPECT_EQ(store::GetObjectField(20, store::ObjectField::LineType), 0);
  EXPECT_EQ(store::GetObjectField(21, store::ObjectField::Shape), 1) << "an activity box stays";
  EXPECT_EQ(FirstPage(), api::GetCurrentPage());
}

// The 70-byte settings item of attributes version 19, word by word.
std::vector<uint8_t> OldSettings() {
  std::vector<uint8_t> out;
  for (int i = 0; i < 35; ++i) {
    const std::vector<uint8_t> w = Word(100 + i);
    out.insert(out.end(), w.begin(), w.end());
  }
  out[64] = 'B';
  out[65] = 0;
  return out;
}

TEST_F(ModelVersionsTest, AttributesVersion19UnpacksTheOldSettings) {
  Open(Write("a19.qvd", MethodDiagram({{63507, Word(26)}, {63536, Word(19)}, {63508, OldSettings()}})));
  ASSERT_NE(FirstPage(), 0u);
  const method::MethodSettings& s = GetMethodSettings();
  // slot <- word: 2 <- w1, 0 <- w2, 1 <- w3, 4 <- w16, 5 <- w21 ... 3 <- w34.
  // Slot 18 (w23 = 125) is not among them: the page activated after the
  // open gives it the diagram style's autospace.
  const std::pair<int, int> slots[] = {{0, 102}, {1, 103}, {4, 116}, {6, 122}, {13, 124},
                                       {11, 126}, {9, 128}, {7, 129}, {8, 130}, {10, 131}, {3, 134}};
  for (auto [slot, value] : slots) EXPECT_EQ(GetOption(slot), value) << "slot " << slot;
  EXPECT_EQ(GetOption(2), 101) << "outside the old numbering styles: kept";
  EXPECT_EQ(s.LegacyTextSettings[0], 104);
  EXPECT_EQ(s.LegacyTextSettings[3], 2 * 107) << "style words doubled";
  EXPECT_EQ(s.LegacyTextSettings[5], 1) << "a nonzero 63545 becomes 1";
  EXPECT_EQ(s.LegacyLabelSettings[2], 2 * 119);
  EXPECT_EQ(s.NodePrefix[0], 'B');
  EXPECT_EQ(s.CpnMenuPresent, 133);
  EXPECT_EQ(s.LoadedSettingsVersion, 21);
  EXPECT_FALSE(Has(api::GetDiagramObject(), 63508)) << "item removed";
}

// The characters of the label transfer item and the numbering styles of
// older releases, which attribute versions 19 and 20 read differently.
TEST_F(ModelVersionsTest, AttributesVersionsReadOldCodesTheirOwnWay) {
  struct Case {
    int version, transfer, transferAfter, numbering, numberingAfter;
  } cases[] = {{19, ')', 0, 37, 1}, {20, ')', 1, 6, 1}, {19, '(', 1, 38, 2},
               {20, '(', 0, 5, 0}, {20, '*', 2, 2, 2}, {21, ')', ')', 37, 37}};
  for (const Case& c : cases) {
    method::ResetMethodSettings();
    Open(Write("codes.qvd", MethodDiagram({{63507, Word(26)}, {63536, Word(c.version)},
                                           {63557, Word(c.transfer)}, {63537, Word(c.numbering)}})));
    const ObjectId diagram = api::GetDiagramObject();
    EXPECT_EQ(WordOf(diagram, 63557), c.transferAfter) << c.version << " " << char(c.transfer);
    EXPECT_EQ(WordOf(diagram, 63537), c.numberingAfter) << c.version << " " << c.numbering;
  }
}

// Items too short for what they should hold are left as they are.
TEST_F(ModelVersionsTest, ShortOldItemsAreLeftAlone) {
  std::vector<uint8_t> shortSettings = OldSettings();
  shortSettings.resize(20);
  Open(Write("short.qvd", MethodDiagram({{63507, Word(26)}, {63536, Word(19)}, {63508, shortSettings}})));
  ASSERT_NE(FirstPage(), 0u);
  uint32_t length = 0;
  EXPECT_EQ(store::GetAttributeItemSize(api::GetDiagramObject(), 63508, &length), 1);
  EXPECT_EQ(length, 20u);
  EXPECT_EQ(GetOption(0), 70) << "defaults kept";
  EXPECT_EQ(GetOption(4), 6);
  EXPECT_EQ(GetMethodSettings().LoadedSettingsVersion, 21);
}

// Attributes of a newer release: the model is read, the message shows
// once, the items stay unconverted.
TEST_F(ModelVersionsTest, NewerAttributesAreShownOnceAndLeftUnread) {
  win::AnswerMessageBox("", win::IDOK);
  Open(Write("a22.qvd", MethodDiagram({{63507, Word(26)}, {63536, Word(22)}, {63508, OldSettings()},
                                       {63557, Word(')')}})));
  method::ConvertDiagramAttributes();
  ASSERT_NE(FirstPage(), 0u) << "the load is accepted";
  EXPECT_EQ(Shown("Diagram attributes will not be used.  They were created with a newer version of Quorvel."), 1);
  EXPECT_TRUE(Has(api::GetDiagramObject(), 63508));
  EXPECT_EQ(WordOf(api::GetDiagramObject(), 63557), ')');
  EXPECT_EQ(GetOption(0), 70);
  EXPECT_EQ(GetMethodSettings().DocumentLoaded, 1);
}

// Save writes the versions and the 63 settings onto the diagram object; read
// back from the file they are, item by item, what the tables give.
TEST_F(ModelVersionsTest, SaveStampsVersionsAndSettings) {
  // An IDEF0 page: an unlabelled one would switch the methodology to Draw
  // when it is activated.
  Open(Write("plain.qvd", MethodDiagram({{63507, Word(26)}, {63536, Word(21)}}, {{63490, Text("A0")}})));
  ASSERT_NE(FirstPage(), 0u);
  method::SetOption(4, 9);
  method::SetOption(20, 3);
  method::SetOption(24, 0);
  method::SetOption(44, 1);
  GetMethodSettings().NextEntityNumber = 0x12345;
  GetMethodSettings().AbcDurations = 1;
  idef0::GetCostSettings() = idef0::kDefaultCostSettings;
  idef0::GetCostSettings().costPrecision = 4;
  const std::string saved = startup_test::WindowsDirectory() + "/saved.qvd";
  SaveAs(saved);
  api::CloseDiagramQuietly();
  harness::PumpUntilIdle();
  method::ResetMethodSettings();
  idef0::GetCostSettings() = idef0::kDefaultCostSettings;
  Open(saved);
  ASSERT_NE(FirstPage(), 0u);
  EXPECT_EQ(idef0::GetCostSettings().costPrecision, 4);
  idef0::GetCostSettings() = idef0::kDefaultCostSettings;

  // The settings in exchange order: tag and byte count, with the values of
  // the record at program load and the ones set above.
  const method::MethodSettings defaults = [] {
    method::ResetMethodSettings();
    return GetMethodSettings();
  }();
  Items expected;
  auto word = [&](int tag, int v) { expected[tag] = Word(v); };
  word(63536, 21);
  const int slotTags[][2] = {{63537, 2},  {63538, 0},  {63539, 1},  {63552, 4},  {63557, 5},  {63558, 6},
                             {63559, 12}, {63560, 13}, {63561, 18}, {63562, 11}, {63563, 21}, {63564, 9},
                             {63565, 7},  {63566, 8},  {63567, 10}, {63570, 3},  {64832, 44}, {63584, 30},
                             {63585, 31}, {63586, 32}, {63587, 33}, {63601, 46}, {63588, 34}, {63589, 35},
                             {63590, 36}, {63591, 37}, {63592, 38}, {63593, 39}, {63594, 41}, {63595, 42},
                             {63596, 40}, {63597, 14}, {63598, 15}, {63599, 17}, {63600, 16}, {63603, 24},
                             {63604, 25}, {63605, 26}, {63606, 27}, {63607, 28}, {63608, 29}};
  const std::map<int, int> changed = {{4, 9}, {24, 0}, {44, 1}};
  for (auto [tag, slot] : slotTags) {
    method::ResetMethodSettings();
    word(tag, changed.count(slot) ? changed.at(slot) : GetOption(slot));
  }
  for (int i = 0; i < 12; ++i) word(63540 + i, defaults.LegacyTextSettings[i]);
  for (int i = 0; i < 4; ++i) word(63553 + i, defaults.LegacyLabelSettings[i]);
  expected[63568] = {static_cast<uint8_t>(defaults.NodePrefix[0]), static_cast<uint8_t>(defaults.NodePrefix[1])};
  expected[63571] = Long(3 * 32768);
  expected[63572] = Long(0x12345);
  expected[63573] = Long(defaults.NextAttributeNumber);
  word(53254, 1);
  ASSERT_EQ(expected.size(), static_cast<size_t>(method::kDocumentSettingCount));
  word(63507, 26);
  word(53253, 2);
  // The cost settings record: the defaults with cost precision 4.
  expected[63526] = {1, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 4, 0, 5, 0, 3, 0, 0, 0};

  Items found = ItemsOf(api::GetDiagramObject());
  found.erase(63576);  // the style record, written by the style's own code
  EXPECT_EQ(found, expected);
}

// The old activity duration: value text and unit word in 36 bytes become
// seconds and unit in 12; an item of another size stays as it is.
TEST_F(ModelVersionsTest, OldActivityDurationsBecomeSeconds) {
  auto old = [](const std::string& value, int unit, size_t size) {
    std::vector<uint8_t> bytes(size, 0);
    std::copy(value.begin(), value.end(), bytes.begin());
    if (size >= 34) {
      bytes[32] = static_cast<uint8_t>(unit);
      bytes[33] = 0;
    }
    return bytes;
  };
  // Thirty-two digits fill the text field to its end without a terminator:
  // the value is read from inside the item only.
  const std::string full(32, '1');
  Open(Write("durations.qvd",
             MethodDiagram({{63507, Word(25)}, {63536, Word(21)}}, {{63490, Text("A0")}},
                           {Node{101, {{63521, old("2.5", 2, 36)}}, ""},
                            Node{101, {{63521, old("7", 3, 20)}}, ""},
                            Node{101, {{63521, old(full, 0, 36)}}, ""}})));
  ASSERT_NE(FirstPage(), 0u);
  auto duration = [](ObjectId box, double* seconds, int* unit) {
    uint8_t b[12] = {};
    uint32_t length = 0;
    store::GetAttributeItemSize(box, 63521, &length);
    store::GetAttributeItem(box, 63521, b, 12);
    std::memcpy(seconds, b, 8);
    *unit = b[8] | (b[9] << 8) | (b[10] << 16) | (b[11] << 24);
    return length;
  };
  double seconds = 0;
  int unit = -1;
  EXPECT_EQ(duration(20, &seconds, &unit), 12u);
  EXPECT_DOUBLE_EQ(seconds, 2.5 * 3600);
  EXPECT_EQ(unit, 2) << "unit word, then two zero bytes";
  EXPECT_EQ(duration(21, &seconds, &unit), 20u) << "a short item is left alone";
  EXPECT_EQ(duration(22, &seconds, &unit), 12u);
  EXPECT_DOUBLE_EQ(seconds, 1.1111111111111111e31);
}

// Master page format 18: the page labelled "master" becomes the model's
// master page, numbered 10000 and given to every other page; each page's
// old date is taken from the object its item 63491 names, when that object
// is a live one on the same page.
TEST_F(ModelVersionsTest, OldMasterPageAndFrameDatesAreTakenOver) {
  const std::vector<Page> pages = {
      Page{{{63490, Text("A0")}, {63491, Long(NodeId(0, 0))}}, {Node{0, {}, "12/31/99"}}},
      Page{{{63490, Text("master")}}, {Node{0, {}, "<curdate>"}, Node{0, {}, "Date: <date>"}}},
      Page{{{63490, Text("A1")}, {63491, Long(NodeId(0, 0))}}, {Node{0, {}, "1/19/38"}}},
      Page{{{63490, Text("A2")}, {63491, Long(999)}}, {}},
  };
  Open(Write("master.qvd", MethodDiagram({{63507, Word(26)}, {63536, Word(21)},
                                          {63506, {0, 0, 0, 0, 18, 0}}},
                                         pages)));
  ASSERT_NE(FirstPage(), 0u);
  const ObjectId master = PageId(1);
  EXPECT_EQ(method::GetPageNodeLabel(master), "Master");
  EXPECT_EQ(store::GetObjectField(master, store::ObjectField::PageNumber), 10000);
  EXPECT_EQ(GetMethodSettings().DiagramMasterPage, master);
  EXPECT_EQ(GetMethodSettings().MasterPageFormatVersion, 20);
  // The record the conversion wrote named the master page for the rest of
  // the open, which found it again and dropped the record.
  uint32_t length = 0;
  EXPECT_FALSE(store::GetAttributeItemSize(api::GetDiagramObject(), 63506, &length));
  for (size_t k : {0u, 2u, 3u}) {
    EXPECT_EQ(shell::GetMasterPageOf(PageId(k)), master) << k;
    EXPECT_TRUE(store::GetObjectField(PageId(k), store::ObjectField::Flags) & store::ObjectFlag::NOBOUND) << k;
  }
  EXPECT_EQ(static_cast<uint32_t>(store::GetObjectField(PageId(0), store::ObjectField::PageCreated)), 946616400u);
  // Page 3 names a node of page 1, page 4 no object: their dates stay as
  // read (none in the file).
  EXPECT_EQ(store::GetObjectField(PageId(2), store::ObjectField::PageCreated), 0);
  EXPECT_EQ(store::GetObjectField(PageId(3), store::ObjectField::PageCreated), 0);
  // The old text variables of the master page: current date to "<date>",
  // a creation date to "<crdate>"; a "<work>" box marks the drawing area.
  auto text = [](ObjectId node) {
    char buffer[64] = {};
    int16_t length = 63;
    api::CopyObjectText(node, buffer, sizeof buffer, &length);
    return std::string(buffer);
  };
  EXPECT_EQ(text(NodeId(1, 0)), "<date>");
  EXPECT_EQ(text(NodeId(1, 1)), "<crdate>");
  bool work = false;
  for (ObjectId node : method::ListNodesOfPage(master)) work |= text(node) == "<work>";
  EXPECT_TRUE(work);
}

// A page file read into a model is checked as a model but keeps no version
// items of its own; Save of a page stamps it, a Master page with its record.
TEST_F(ModelVersionsTest, PageFilesAreCheckedAndStampedOnTheirOwn) {
  Open(Write("host.qvd", MethodDiagram({{63507, Word(26)}, {63536, Word(21)}}, {{63490, Text("Master")}})));
  const ObjectId page = FirstPage();
  ASSERT_NE(page, 0u);
  store::SetAttributeItem(page, 63507, Word(26).data(), 2);
  store::SetAttributeItem(page, 63506, std::vector<uint8_t>{0, 0, 0, 0, 20, 0}.data(), 6);
  GetMethodSettings().LoadedSettingsVersion = 30;
  EXPECT_EQ(method::CheckModelVersions(0, 35, 1, page), 1);
  EXPECT_FALSE(Has(page, 63507));
  EXPECT_FALSE(Has(page, 63506));
  EXPECT_EQ(GetMethodSettings().LoadedSettingsVersion, 21) << "never refused for its attributes";

  win::AnswerMessageBox("", win::IDOK);
  store::SetAttributeItem(page, 63506, std::vector<uint8_t>{0, 0, 0, 0, 21, 0}.data(), 6);
  EXPECT_EQ(method::CheckModelVersions(0, 35, 1, page), 0) << "a master page of a newer format";
  EXPECT_EQ(Shown("Master Page cannot be read by this version of Quorvel."), 1);

  api::SetCurrentPage(page);
  EXPECT_EQ(method::StampModelVersions(0, 1), 1);
  const Items items = ItemsOf(page);
  EXPECT_EQ(items.at(63507), Word(26));
  EXPECT_EQ(items.at(53253), Word(2));
  EXPECT_EQ(items.at(63506), (std::vector<uint8_t>{0, 0, 0, 0, 20, 0}));
}

// The port nodes of models before 19 get back the arrow they belong to:
// one that runs between the box they stand for and the page's parent box.
class PortRepairTest : public engine::testing::PageProgramTest {
 protected:
  void TearDown() override {
    method::ResetMethodSettings();
    method::ResetMethodScratch();
    PageProgramTest::TearDown();
  }
};

TEST_F(PortRepairTest, PortNodesTakeTheArrowTheirBoxesShare) {
  // owned: 0 none, 1 an arrow of the two boxes already; arrows: how many
  // run between them; claimers: other port nodes of the box, the first
  // `owning` of them owning the arrows in order; expected: which arrow the
  // node ends with (0 none, k the k-th). The node itself is listed too.
  struct Case {
    int owned, arrows, claimers, owning, expected;
  } cases[] = {{1, 2, 0, 0, 1}, {0, 0, 0, 0, 0}, {0, 1, 0, 0, 1}, {0, 2, 0, 0, 1},
               {0, 2, 1, 0, 1}, {0, 2, 1, 1, 2}, {0, 2, 2, 2, 0}, {0, 3, 2, 2, 3}};
  for (const Case& c : cases) {
    for (ObjectId o : Connectors()) api::DeleteDiagramObject(o);
    for (ObjectId o : Nodes()) api::DeleteDiagramObject(o);
    harness::PumpUntilIdle();
    const ObjectId box = AddBox(100, 100), parent = AddBox(400, 100), other = AddBox(250, 300);
    api::SetPageParentNode(page, parent);
    std::vector<ObjectId> arrows;
    for (int i = 0; i < c.arrows; ++i)
      arrows.push_back(engine::testing::ConnectCentres(page, i % 2 ? parent : box, i % 2 ? box : parent));
    const ObjectId elsewhere = engine::testing::ConnectCentres(page, box, other);
    const ObjectId node = AddBox(100, 400, 20, 20);
    // A port node of an older model: it stands for the box.
    store::SetObjectField(node, store::ObjectField::NodeState, store::NodeState::Port);
    api::SetObjectRepId(node, box);
    if (c.owned) api::SetNodeOwnedId(node, arrows.front());
    for (int k = 0; k < c.claimers; ++k) {
      const ObjectId claimer = AddBox(static_cast<int16_t>(200 + 40 * k), 400, 20, 20);
      store::SetObjectField(claimer, store::ObjectField::NodeState, store::NodeState::Port);
      api::SetObjectRepId(claimer, box);
      if (k < c.owning) api::SetNodeOwnedId(claimer, arrows[static_cast<size_t>(k)]);
    }
    method::ResetMethodSettings();
    GetMethodSettings().LoadedMethodVersion = 18;
    method::ConvertModel(0);
    const ObjectId want = c.expected ? arrows[static_cast<size_t>(c.expected - 1)] : 0;
    EXPECT_EQ(api::GetNodeOwnedId(node), want)
        << c.owned << " " << c.arrows << " " << c.claimers << " " << c.owning << " (elsewhere " << elsewhere << ")";
  }
}

}  // namespace
