// The IDEF0 page set-up driven through the running program: New and New
// Page label and mark each page type, the page names follow the numbering
// style, the drawing area is fitted to the form on the master page, the
// master page is found again after an open, Decompose asks for the child's
// master page, and the frame fields of older models go.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/object_deletion.h"
#include "idef0/page_setup.h"
#include "method/method_codes.h"
#include "method/method_options.h"
#include "method/method_scratch.h"
#include "method/method_settings.h"
#include "method/method_utilities.h"
#include "method/model_versions.h"
#include "method/new_page_type.h"
#include "method/node_labels.h"
#include "shell/method_services.h"
#include "shell/page_window.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"
#include "store/object_table.h"
#include "tests/method/method_program_fixture.h"

namespace {

using store::FixedCoord;
using store::ObjectId;

class PageSetupProgramTest : public method_test::MethodProgramTest {
 protected:
  void TearDown() override {
    win::ClearDialogAnswers();
    method::SetOption(2, 0);
    MethodProgramTest::TearDown();
  }

  // New, with the New Page Type dialog answered: the type at that position
  // of its list, the typed leaf number, no template.
  void NewModel(int type, const std::string& leaf = "") {
    api::CloseDiagramQuietly();
    harness::PumpUntilIdle();
    win::AnswerDialog(win::MAKEINTRESOURCE(method::kDialogNewModel), [=](win::HWND dialog) {
      harness::PickComboItem(dialog, method::kNewPageTypeList, type);
      if (!leaf.empty()) harness::SetText(dialog, method::kNewPageLeafField, leaf);
      harness::PickComboItem(dialog, method::kNewPageMasterList, 0);
      harness::Press(dialog, win::IDOK);
    });
    NewDocument();
  }

  // A page numbered as told, named, not current.
  static ObjectId AddPage(const char* name, int16_t number) {
    const ObjectId made = api::CreatePageAt(1, 0, 0, -1, -1, -1, -1);
    idef0::SetPageName(made, name);
    api::SetPageNumber(made, number);
    return made;
  }
  static std::string Name(ObjectId of) {
    std::string name;
    idef0::GetPageName(of, &name);
    return name;
  }
  static uint32_t Flags(ObjectId object) {
    return static_cast<uint32_t>(store::GetObjectField(object, store::ObjectField::Flags));
  }
  // The text of the box's number label (its region 100).
  static std::string BoxNumber(ObjectId box) {
    api::IdList parts;
    api::ListSubObjects(box, &parts);
    std::string number;
    for (int16_t i = 0; i < parts.count; ++i) {
      uint32_t code = 0;
      char text[64] = {};
      int16_t length = 0;
      if (api::GetRegionId(parts.ids[i], &code) && code == method::kRegionBoxNumber &&
          api::CopyObjectText(parts.ids[i], text, sizeof text, &length))
        number = text;
    }
    api::FreeIdList(&parts);
    return number;
  }
  static std::vector<ObjectId> Nodes(ObjectId of) {
    api::IdList list;
    api::ListPageNodes(of, &list);
    std::vector<ObjectId> nodes(list.ids, list.ids + list.count);
    api::FreeIdList(&list);
    return nodes;
  }
  static bool Alive(ObjectId object) { return store::IsValidObject(object) != 0; }
};

// New answered with each type of its dialog: the page's label, name, flags
// and the methodology it selects.
TEST_F(PageSetupProgramTest, NewLabelsNamesAndMarksEachPageType) {
  struct Case {
    int type;
    const char* leaf;
    const char* label;
    const char* name;
    uint32_t flags;  // of kNoMasterBehindFlag and TEMPLATE
    int methodology;  // option 21 afterwards, -1 when the type leaves it
  } cases[] = {
      {0, "", "A-0", "A-0: ", 0, -1},
      {1, "a12", "A12", "A12: ", 0, -1},
      {2, "", "FEO", "FEO: ", 0, 3},
      {3, "", "Text", "Text: ", 0, 5},
      {4, "", "Master", "Master: ", idef0::kNoMasterBehindFlag, -1},
      {5, "", "IDEF1X", "IDEF1X: ", 0, -1},
      {6, "", "Palette", "Palette: ", idef0::kNoMasterBehindFlag | store::ObjectFlag::TEMPLATE, -1},
  };
  for (const Case& c : cases) {
    NewModel(c.type, c.leaf);
    ASSERT_NE(page, 0u);
    EXPECT_EQ(method::GetPageNodeLabel(page), c.label);
    EXPECT_EQ(Name(page), c.name);
    EXPECT_EQ(Flags(page) & (idef0::kNoMasterBehindFlag | store::ObjectFlag::TEMPLATE), c.flags) << c.label;
    if (c.flags) {
      EXPECT_EQ(shell::GetMasterPageOf(page), 0u);
    }
    EXPECT_EQ(method::GetPageFlag(page), 0);
    if (c.methodology >= 0) {
      EXPECT_EQ(method::GetOption(21), c.methodology) << c.label;
    }
  }
}

// A page producer that asks for another context page once the model has
// its top page gets a page with no label and no box; a typed leaf number
// that does not parse is refused with its message and labels nothing.
TEST_F(PageSetupProgramTest, ContextAndLeafPagesWithoutAValidPlaceGetNoLabel) {
  const ObjectId second = api::CreatePageAt(1, 1, 1, -1, -1, -1, -1);
  harness::PumpUntilIdle();
  ASSERT_EQ(api::GetCurrentPage(), second);
  idef0::SetUpNewPage(idef0::kSetUpContext);
  EXPECT_EQ(method::GetPageNodeLabel(second), "");
  EXPECT_TRUE(Nodes(second).empty());
  EXPECT_EQ(Name(second), "");

  api::CloseDiagramQuietly();
  harness::PumpUntilIdle();
  NewModel(2);  // FEO: the model has no top page
  char* typed = static_cast<char*>(api::AllocFar(4));
  std::snprintf(typed, 4, "1.2");
  method::MethodSettings& s = method::GetMethodSettings();
  if (s.PendingLeafNumber) api::FreeFar(s.PendingLeafNumber);
  s.PendingLeafNumber = typed;
  const ObjectId leaf = api::CreatePageAt(1, 1, 1, -1, -1, -1, -1);
  harness::PumpUntilIdle();
  harness::AnswerMessageBox("Leaf number not syntactically correct.", win::IDOK, 1);
  idef0::SetUpNewPage(idef0::kSetUpLeaf);
  EXPECT_EQ(method::GetPageNodeLabel(leaf), "");
  EXPECT_EQ(Name(leaf), "");
}

// Page names: the label in the numbering style, a colon, a blank and the
// title; the title read back is what follows the first colon's blanks.
TEST_F(PageSetupProgramTest, PageNamesFollowTheNumberingStyle) {
  struct Case {
    const char* label;
    int16_t style;
    const char* name;
  } cases[] = {
      {"A12", 0, "A12: Build"},   {"A12", 1, "A12: Build"},     {"A12", 2, "1.2: Build"},
      {"B1.2.3", 0, "A123: Build"}, {"B1.2.3", 2, "1.2.3: Build"}, {"A-0", 2, "-0: Build"},
      {"A0", 2, "0: Build"},      {"", 0, "Build"},             {" ", 2, "Build"},
      {"FEO", 2, "FEO: Build"},
  };
  for (const Case& c : cases) {
    method::SetOption(2, c.style);
    method::SetPageNodeLabel(page, c.label);
    idef0::RetitlePage(page, "Build");
    EXPECT_EQ(Name(page), c.name) << c.label << " in style " << c.style;
    std::string title;
    idef0::GetPageTitle(page, &title);
    EXPECT_EQ(title, "Build") << c.name;
  }
  struct Title {
    const char* name;
    const char* title;
  } titles[] = {{"A1:   Plan", "Plan"}, {"Plan", "Plan"}, {"A1:", ""}, {"A1: a: b", "a: b"}};
  for (const Title& t : titles) {
    idef0::SetPageName(page, t.name);
    std::string title;
    idef0::GetPageTitle(page, &title);
    EXPECT_EQ(title, t.title) << t.name;
  }
}

// The drawing area of a form: fields along the edges push it inwards, a
// frame and a title block across a quarter line do not move the edge they
// cross, and a corner field pushes the top, or the left edge once a side
// field was found.
TEST_F(PageSetupProgramTest, DrawingAreaIsThePageLessTheFieldsAlongItsEdges) {
  const ObjectId master = AddPage("Form", method::kFirstMasterPageNumber);
  FixedCoord px = 0, py = 0, pw = 0, ph = 0;
  api::GetObjectCenter(master, &px, &py);
  api::GetObjectSize(master, &pw, &ph);
  const int L = api::FixedToInt(px - pw / 2), T = api::FixedToInt(py - ph / 2);
  const int W = api::FixedToInt(pw), H = api::FixedToInt(ph);
  const int R = L + W, B = T + H, lq = L + W / 4;
  ASSERT_GT(W, 400);
  ASSERT_GT(H, 400);
  struct Field {
    int left, top, right, bottom;
  };
  auto add = [&](const Field& f) {
    return api::CreateNode(master, api::IntToFixed(f.left + f.right) / 2, api::IntToFixed(f.top + f.bottom) / 2,
                           api::IntToFixed(f.right - f.left), api::IntToFixed(f.bottom - f.top),
                           store::ShapeCode::Box);
  };
  auto area = [&]() {
    idef0::FitDrawingAreaToMasterPage(master);
    const FixedCoord* a = method::GetMethodSettings().DrawingArea;
    const int w = api::FixedToInt(a[2]), h = api::FixedToInt(a[3]);
    return Field{api::FixedToInt(a[0]) - w / 2, api::FixedToInt(a[1]) - h / 2,
                 api::FixedToInt(a[0]) - w / 2 + w, api::FixedToInt(a[1]) - h / 2 + h};
  };
  auto expect = [](const Field& got, const Field& want, const char* what) {
    EXPECT_EQ(got.left, want.left) << what;
    EXPECT_EQ(got.top, want.top) << what;
    EXPECT_EQ(got.right, want.right) << what;
    EXPECT_EQ(got.bottom, want.bottom) << what;
  };

  expect(area(), {L, T, R, B}, "no fields");
  add({L + 4, T + 4, R - 4, B - 4});  // the frame crosses every quarter line
  expect(area(), {L, T, R, B}, "a frame");
  // The title block reaches from the left edge across the left quarter
  // line along the bottom: the bottom moves up to it, the left edge stays.
  add({L + 10, B - 60, lq + 50, B - 10});
  expect(area(), {L, T, R, B - 60}, "a title block");
  // The node number field in the top-left corner: without side fields the
  // top moves below it.
  const ObjectId corner = add({L + 10, T + 10, L + 60, T + 30});
  expect(area(), {L, T + 30, R, B - 60}, "a corner field");
  // A C-number field in the right band: the sides were hit, so the corner
  // field moves the left edge instead.
  add({R - 40, T + H / 2 - 10, R - 10, T + H / 2 + 10});
  expect(area(), {L + 60, T, R - 40, B - 60}, "a side field");
  api::DeleteDiagramObject(corner);
  expect(area(), {L, T, R - 40, B - 60}, "the corner field gone");
}

// After an open the page numbered 10000 is the diagram's master page and
// fits the drawing area; every master page keeps its own master page from
// being drawn behind it; the diagram's master page record goes.
TEST_F(PageSetupProgramTest, ReloadFindsTheDiagramsMasterPage) {
  const ObjectId first = AddPage("Form", 10000);
  const ObjectId second = AddPage("Other form", 10001);
  FixedCoord px = 0, py = 0, pw = 0, ph = 0;
  api::GetObjectCenter(second, &px, &py);
  api::GetObjectSize(second, &pw, &ph);
  // Only the second form has a field along its bottom edge.
  api::CreateNode(second, px, py + ph / 2 - api::IntToFixed(30), api::IntToFixed(100), api::IntToFixed(20),
                  store::ShapeCode::Box);
  const uint8_t record[6] = {0, 0, 0, 0, 20, 0};
  store::SetAttributeItem(api::GetDiagramObject(), method::kItemMasterPageRecord, record, sizeof record);
  method::GetMethodScratch().OpenInProgress = 1;

  EXPECT_EQ(idef0::ReloadMasterPage(), 1);
  const method::MethodSettings& s = method::GetMethodSettings();
  EXPECT_EQ(s.DiagramMasterPage, first);
  EXPECT_EQ(s.DrawingArea[3], ph);  // the first form has no fields
  EXPECT_EQ(method::GetMethodScratch().OpenInProgress, 0);
  EXPECT_NE(Flags(first) & idef0::kNoMasterBehindFlag, 0u);
  EXPECT_NE(Flags(second) & idef0::kNoMasterBehindFlag, 0u);
  EXPECT_EQ(Flags(page) & idef0::kNoMasterBehindFlag, 0u);
  uint32_t length = 0;
  EXPECT_FALSE(store::GetAttributeItemSize(api::GetDiagramObject(), method::kItemMasterPageRecord, &length));
}

// A page made a master page is numbered one above the highest master page,
// gaps below it left alone.
TEST_F(PageSetupProgramTest, NewMasterPageIsNumberedAboveTheHighestMaster) {
  EXPECT_EQ(idef0::NextMasterPageNumber(), 10000);
  AddPage("Form", 10000);
  AddPage("Late form", 10004);
  EXPECT_EQ(idef0::NextMasterPageNumber(), 10005);
  win::AnswerDialog(win::MAKEINTRESOURCE(method::kDialogNewPage), [](win::HWND dialog) {
    harness::PickComboItem(dialog, method::kNewPageTypeList, 2);  // Master
    harness::Press(dialog, win::IDOK);
  });
  Command(139);
  const ObjectId made = api::GetCurrentPage();
  EXPECT_EQ(method::GetPageNodeLabel(made), "Master");
  int16_t number = 0;
  api::GetPageNumber(made, &number);
  EXPECT_EQ(number, 10005);
}

// Decompose in a model of several master pages asks which one the child
// page gets; the entry's own text may hold dots and is not read for it.
TEST_F(PageSetupProgramTest, DecomposeAsksForTheChildsMasterPage) {
  const ObjectId form = AddPage("Form", 10000);
  const ObjectId dotted = AddPage("Form 1.2", 10001);
  struct Case {
    int pick;
    int button;
    bool asked;
    ObjectId master;  // Cancel: the one Decompose gave the child
  } cases[] = {{2, win::IDOK, true, dotted}, {0, win::IDOK, true, 0}, {2, win::IDCANCEL, true, form}};
  for (const Case& c : cases) {
    const ObjectId box = AddBox(300, 300);
    method::SetMethodObjectCode(box, method::kCodeActivityBox);
    api::MakeCurrentObject(box);
    std::vector<std::string> listed;
    int selected = -1;
    bool asked = false;
    win::AnswerDialog(win::MAKEINTRESOURCE(idef0::kDialogDecompositionMaster), [&](win::HWND dialog) {
      asked = true;
      const win::HWND list = win::GetDlgItem(dialog, idef0::kDecompositionMasterList);
      listed = harness::ListItems(list);
      selected = harness::ListSelection(list);
      harness::PickComboItem(dialog, idef0::kDecompositionMasterList, c.pick);
      harness::Press(dialog, c.button);
    });
    Command(162);
    const ObjectId child = api::GetObjectRefineId(box);
    ASSERT_NE(child, 0u);
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(listed, (std::vector<std::string>{"None", "Form p.10000", "Form 1.2 p.10001"}));
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(method::GetPageNodeLabel(child), "A0");
    EXPECT_EQ(shell::GetMasterPageOf(child), c.master) << c.pick << " " << c.button;
    win::ClearDialogAnswers();
    api::ShowPage(page);
    harness::PumpUntilIdle();
  }
}

// A child page takes the page flag and the arrow curvature of the options.
TEST_F(PageSetupProgramTest, ChildPageTakesThePageFlagAndCurvatureOfTheOptions) {
  method::SetOption(19, 1);
  method::SetOption(20, 5);
  const ObjectId box = AddBox(300, 300);
  api::MakeCurrentObject(box);
  Command(162);
  const ObjectId child = api::GetObjectRefineId(box);
  ASSERT_NE(child, 0u);
  EXPECT_EQ(method::GetPageFlag(child), 1);
  EXPECT_EQ(api::GetConnectorCurvature(0), 5);  // the engine keeps its default in whole points
  method::SetOption(19, 0);
  method::SetOption(20, 0);
}

// The format version of master-page data is read only from a record of
// exactly its six bytes.
TEST_F(PageSetupProgramTest, MasterPageFormatVersionComesFromAWholeRecord) {
  struct Case {
    std::vector<uint8_t> record;  // empty: no item
    int16_t version;
  } cases[] = {{{}, 20}, {{0, 0, 0, 0, 18, 0}, 18}, {{0, 0, 0, 0, 21, 0}, 21},
               {{0, 0, 0, 0}, 20}, {{0, 0, 0, 0, 18, 0, 0, 0}, 20}};
  const ObjectId diagram = api::GetDiagramObject();
  for (const Case& c : cases) {
    store::DeleteAttributeItem(diagram, method::kItemMasterPageRecord);
    if (!c.record.empty())
      store::SetAttributeItem(diagram, method::kItemMasterPageRecord, c.record.data(),
                              static_cast<uint32_t>(c.record.size()));
    method::GetMethodSettings().MasterPageFormatVersion = -1;
    idef0::ReadMasterPageFormatVersion(diagram);
    EXPECT_EQ(method::GetMethodSettings().MasterPageFormatVersion, c.version) << c.record.size();
  }
  store::DeleteAttributeItem(diagram, method::kItemMasterPageRecord);
}

// The frame fields of older models go from every page but master and
// node-tree pages, with the title data that named them; the status line
// is clear afterwards.
TEST_F(PageSetupProgramTest, OldFrameObjectsAndTheirTitleDataAreRemoved) {
  auto coded = [](ObjectId on, int16_t x, int32_t code) {
    const ObjectId node = engine::testing::AddBoxToPage(on, x, 200, 40, 20);
    method::SetMethodObjectCode(node, code);
    return node;
  };
  const ObjectId gone[] = {coded(page, 100, 256), coded(page, 150, 273), coded(page, 200, 299),
                           coded(page, 250, 200)};
  const ObjectId kept = coded(page, 300, 255);
  const ObjectId master = AddPage("Form", 10000);
  method::SetPageNodeLabel(master, "Master");
  const ObjectId onMaster = coded(master, 100, 256);
  const ObjectId tree = AddPage(" ", 5);
  method::SetPageNodeLabel(tree, "NodeTree");
  const ObjectId onTree = coded(tree, 100, 256);
  ObjectId slots[idef0::kPageTitleSlots] = {gone[0]};
  idef0::WritePageTitleData(page, slots);
  idef0::WritePageTitleData(tree, slots);

  idef0::RemoveOldFrameObjects();
  for (ObjectId node : gone) EXPECT_FALSE(Alive(node)) << node;
  EXPECT_TRUE(Alive(kept));
  EXPECT_TRUE(Alive(onMaster));
  EXPECT_TRUE(Alive(onTree));
  EXPECT_FALSE(idef0::ReadPageTitleData(page, slots));
  EXPECT_TRUE(idef0::ReadPageTitleData(tree, slots));
  EXPECT_EQ(idef0::IsNodeTreePage(tree), 1);
  EXPECT_EQ(idef0::IsNodeTreePage(page), 0);
}

// The title data item: 18 little-endian ids; a short item reads as far as
// it goes, the rest zero.
TEST_F(PageSetupProgramTest, TitleDataIsReadAsFarAsTheItemGoes) {
  const uint8_t shortItem[] = {0x05, 0, 0, 0, 0x01, 0x02, 0x03, 0x04};
  store::SetAttributeItem(page, idef0::kItemPageTitleData, shortItem, sizeof shortItem);
  ObjectId slots[idef0::kPageTitleSlots];
  std::fill(slots, slots + idef0::kPageTitleSlots, 99u);
  ASSERT_TRUE(idef0::ReadPageTitleData(page, slots));
  EXPECT_EQ(slots[0], 5u);
  EXPECT_EQ(slots[1], 0x04030201u);
  for (int i = 2; i < idef0::kPageTitleSlots; ++i) EXPECT_EQ(slots[i], 0u) << i;
  slots[17] = 0x0A0B0C0Du;
  idef0::WritePageTitleData(page, slots);
  uint8_t bytes[72] = {};
  uint32_t length = 0;
  ASSERT_TRUE(store::GetAttributeItemSize(page, idef0::kItemPageTitleData, &length));
  EXPECT_EQ(length, 72u);
  store::GetAttributeItem(page, idef0::kItemPageTitleData, bytes, sizeof bytes);
  EXPECT_EQ(bytes[4], 0x01);
  EXPECT_EQ(bytes[68], 0x0D);
  EXPECT_EQ(bytes[71], 0x0A);
  idef0::DeletePageTitleData(page);
  EXPECT_FALSE(idef0::ReadPageTitleData(page, slots));
}

}  // namespace
