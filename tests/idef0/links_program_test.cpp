// Glossary entries as they follow what a person names on IDEF0 pages: boxes
// and ICOM labels named by typing, renamed, blanked and deleted with Undo
// and Redo; Ctrl+G reaching the define operation of the object's kind; the
// in-use rule, ReIndex and Clean; Create Parent handing a boundary label's
// entry to its stub; and the glossary of an older model converted.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/selection_state.h"
#include "engine/text_editing.h"
#include "idef0/arrow_labels.h"
#include "idef0/glossary_links.h"
#include "idef0/glossary_persistence.h"
#include "idef0/glossary_store.h"
#include "idef0/inserted_ids.h"
#include "idef0/text_links.h"
#include "method/method_codes.h"
#include "method/method_settings.h"
#include "method/method_utilities.h"
#include "method/new_page_type.h"
#include "method/node_labels.h"
#include "platform/commdlg/file_dialog.h"
#include "platform/kernel/file_paths.h"
#include "platform/user/message_box.h"
#include "shell/frame_window.h"
#include "shell/method_services.h"
#include "shell/settings_values.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"
#include "store/memory_blocks.h"
#include "tests/idef0/drawn_arrows.h"
#include "tests/idef0/store_glossary_support.h"
#include "tests/method/method_program_fixture.h"
#include "tests/method/object_hooks_test_fixture.h"
#include "tests/shell/startup_test_support.h"

namespace {

using store::ObjectId;

constexpr uint16_t kUndo = 120, kRedo = 121, kDelete = 125, kTurnOnText = 140, kCreateParent = 10004,
                   kImport = 109;

using glossary_test::Take;

struct Entry {
  int32_t id, type;
  std::string name;
  ObjectId owner;
  bool operator==(const Entry&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Entry& e) {
  return out << "{" << e.id << ", " << e.type << ", \"" << e.name << "\", " << e.owner << "}";
}

// The glossary in name order.
std::vector<Entry> Glossary() {
  std::vector<Entry> out;
  for (int32_t id = idef0::FirstGlossaryEntry(idef0::kGlossaryAllTypes); id;
       id = idef0::NextGlossaryEntry(idef0::kGlossaryAllTypes))
    out.push_back({id, idef0::GetGlossaryEntryType(id), Take(idef0::GetGlossaryEntryName(id)),
                   idef0::GetGlossaryEntryOwner(id)});
  return out;
}

// An entry made as the glossary commands make one.
int32_t AddEntry(int32_t type, const char* name, ObjectId owner) {
  const int32_t id = idef0::NewGlossaryEntry();
  idef0::SetGlossaryEntryTypeAndName(id, type, name);
  idef0::SetGlossaryEntryOwner(id, owner);
  return id;
}

std::string Text(ObjectId object) {
  char buffer[256] = {};
  int16_t length = 255;
  api::CopyObjectText(object, buffer, sizeof buffer, &length);
  return buffer;
}

// The page's last node with the method code, 0 when none.
ObjectId LastNodeWithCode(ObjectId page, int32_t code) {
  ObjectId found = 0;
  api::IdList nodes{};
  api::ListPageNodes(page, &nodes);
  for (int16_t i = 0; i < nodes.count; ++i)
    if (method::GetMethodObjectCode(nodes.ids[i]) == code) found = nodes.ids[i];
  api::FreeIdList(&nodes);
  return found;
}

// What a define handler was handed.
std::vector<std::pair<int32_t, ObjectId>> g_defined;
template <int32_t Type>
void RecordDefine(ObjectId object) {
  g_defined.emplace_back(Type, object);
}

class LinksTest : public method_test::MethodProgramTest {
 protected:
  void SetUp() override {
    MethodProgramTest::SetUp();
    ASSERT_TRUE(window);
    saved_ = method::GetMethodSettings();
    shell::GetUserSettings().ConnectorGrid = 0;
    UseOptions();
    harness::StepClock(400);
    // Each test's model starts with an empty glossary, as a new model does.
    idef0::FreeGlossaryStore();
  }
  static void UseOptions() {
    method::SetOption(3, 1);   // Sort Pages by Node Number
    method::SetOption(11, 0);  // the IDEF0 grammar
    method::SetOption(18, 1);
  }
  void TearDown() override {
    for (int32_t type = 0; type < 6; ++type)
      if (kept_[type]) idef0::SetGlossaryDefineHandler(type, kept_[type]);
    g_defined.clear();
    win::ClearMessageBoxAnswers();
    win::ClearDialogAnswers();
    method::GetMethodSettings() = saved_;
    idef0::FreeGlossaryStore();
    MethodProgramTest::TearDown();
  }

  ObjectId Box(int cx, int cy) {
    const ObjectId box = AddBox(static_cast<int16_t>(cx), static_cast<int16_t>(cy), 240, 160);
    method::SetMethodObjectCode(box, method::kCodeActivityBox);
    return box;
  }
  ObjectId Label(int h, int v, const char* text) { return idef0_test::IcomLabel(page, h, v, text); }
  ObjectId Draw(int h0, int v0, int h1, int v1) {
    return idef0_test::DrawWithConnectorTool(window, page, h0, v0, h1, v1);
  }
  // The object alone selected in the focused page window, its handles
  // drawn.
  void Select(ObjectId object) {
    win::SetFocus(window);
    engine::SetCurrentObject(0, 0);
    harness::PumpUntilIdle();
    engine::SetCurrentObject(object, 0);
    harness::PumpUntilIdle();
    harness::StepClock(400);
  }
  // The object's text replaced by typing: Turn On Text, the old text
  // rubbed out, the new one typed, Escape.
  void Name(ObjectId object, const std::string& text) {
    Select(object);
    Command(kTurnOnText);
    ASSERT_EQ(engine::IsTextEditing(), 1);
    harness::PressKey(win::VK_END, harness::kControl);
    for (size_t n = Text(object).size(); n > 0; --n) harness::PressKey(win::VK_BACK);
    harness::Type(text);
    harness::PressKey(win::VK_ESCAPE);
    harness::StepClock(400);
    harness::PumpUntilIdle();
  }
  void Handle(int32_t type, idef0::GlossaryDefineHandler handler) {
    const idef0::GlossaryDefineHandler old = idef0::SetGlossaryDefineHandler(type, handler);
    if (!kept_[type]) kept_[type] = old ? old : handler;
  }

  method::MethodSettings saved_;
  idef0::GlossaryDefineHandler kept_[6] = {};
};

// Two boxes named alike by typing get an entry each, each owned by its box;
// typing a new name on one renames its entry only, and a blank name drops
// the entry and the box's link.
TEST_F(LinksTest, EachNamedBoxOwnsItsEntryAndItsRenameIsItsOwn) {
  const ObjectId a = Box(600, 600), b = Box(1400, 600);
  Name(a, "Make Parts");
  Name(b, "Make  Parts");
  const int32_t ea = idef0::GetObjectGlossaryId(a), eb = idef0::GetObjectGlossaryId(b);
  ASSERT_NE(ea, 0);
  ASSERT_NE(eb, 0);
  EXPECT_EQ(Glossary(), (std::vector<Entry>{{ea, idef0::kGlossaryActivity, "Make Parts", a},
                                            {eb, idef0::kGlossaryActivity, "Make Parts", b}}));

  Name(b, "Assemble");
  EXPECT_EQ(idef0::GetObjectGlossaryId(b), eb);
  EXPECT_EQ(Glossary(), (std::vector<Entry>{{eb, idef0::kGlossaryActivity, "Assemble", b},
                                            {ea, idef0::kGlossaryActivity, "Make Parts", a}}));

  Name(a, "   ");
  EXPECT_EQ(idef0::GetObjectGlossaryId(a), 0);
  uint32_t size = 0;
  EXPECT_FALSE(store::GetAttributeItemSize(a, idef0::kItemGlossaryLink, &size));
  EXPECT_EQ(Glossary(), (std::vector<Entry>{{eb, idef0::kGlossaryActivity, "Assemble", b}}));
}

// An ICOM label gets its entry once an arrow is drawn from it; a free label
// with no arrow gets none when typed; blanking the label drops its entry and
// its link.
TEST_F(LinksTest, IcomLabelsHaveEntriesOnlyWhileTheyNameAnArrow) {
  const ObjectId box = Box(1200, 800);
  const ObjectId parts = Label(400, 800, "Parts"), lone = Label(400, 400, "Notes");
  ASSERT_NE(Draw(400, 800, 1080, 800), 0u);
  const int32_t id = idef0::GetObjectGlossaryId(parts);
  ASSERT_NE(id, 0);
  EXPECT_EQ(Glossary(), (std::vector<Entry>{{id, idef0::kGlossaryIcom, "Parts", parts}}));

  Name(lone, "Remarks");
  EXPECT_EQ(idef0::GetObjectGlossaryId(lone), 0);
  Name(parts, "Raw Parts");
  EXPECT_EQ(Glossary(), (std::vector<Entry>{{id, idef0::kGlossaryIcom, "Raw Parts", parts}}));
  Name(parts, " ");
  EXPECT_EQ(idef0::GetObjectGlossaryId(parts), 0);
  EXPECT_TRUE(Glossary().empty());
  (void)box;
}

// Deleting a named box takes its entry; Undo brings the entry back in its
// place with its definition, Redo takes it again.
TEST_F(LinksTest, UndoAndRedoOfADeletedBoxBringBackAndTakeItsEntry) {
  const ObjectId a = Box(600, 600), b = Box(1400, 600);
  Name(a, "Cut");
  Name(b, "Bend");
  const int32_t id = idef0::GetObjectGlossaryId(a);
  idef0::SetActivityDefinition(a, "Cut the sheet.");
  const std::vector<Entry> before = Glossary();
  ASSERT_EQ(before.size(), 2u);

  Select(a);
  ASSERT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), kDelete));
  harness::PumpUntilIdle();
  EXPECT_EQ(Glossary().size(), 1u);
  ASSERT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), kUndo));
  harness::PumpUntilIdle();
  EXPECT_EQ(Glossary(), before);
  EXPECT_EQ(Take(idef0::GetGlossaryEntryDefinition(id)), "Cut the sheet.");
  Command(kRedo);
  EXPECT_EQ(Glossary(), (std::vector<Entry>{before[0]}));
}

// Ctrl+G hands the object that carries the entry to the define operation
// of its kind: the box itself, the master of a copied label, the master of
// the label that names an arrow; objects of no kind reach none.
TEST_F(LinksTest, CtrlGReachesTheDefineOperationOfTheObjectsKind) {
  Handle(idef0::kGlossaryActivity, &RecordDefine<idef0::kGlossaryActivity>);
  Handle(idef0::kGlossaryIcom, &RecordDefine<idef0::kGlossaryIcom>);
  const ObjectId box = Box(1200, 800);
  const ObjectId master = Label(400, 800, "Parts"), copy = Label(400, 400, "Parts");
  idef0::LinkTexts(master, copy);
  const ObjectId arrow = Draw(400, 800, 1080, 800);
  ASSERT_NE(arrow, 0u);
  const ObjectId plain = AddBox(1200, 300);
  const struct {
    ObjectId pressed;
    std::vector<std::pair<int32_t, ObjectId>> defined;
  } cases[] = {{box, {{idef0::kGlossaryActivity, box}}},
               {copy, {{idef0::kGlossaryIcom, master}}},
               {arrow, {{idef0::kGlossaryIcom, master}}},
               {plain, {}}};
  for (const auto& c : cases) {
    g_defined.clear();
    Select(c.pressed);
    harness::PressKey('G', harness::kControl);
    harness::PumpUntilIdle();
    EXPECT_EQ(g_defined, c.defined) << Text(c.pressed);
  }
}

// What Define Activity, opened with Ctrl+G, stores goes back with one Undo:
// the definition and the organization together, the entry itself kept.
TEST_F(LinksTest, OneUndoTakesBackWhatTheDefineDialogStored) {
  const ObjectId box = Box(800, 800);
  Name(box, "Cut");
  const int32_t id = idef0::GetObjectGlossaryId(box);
  ASSERT_NE(id, 0);
  int shown = 0;
  win::AnswerDialog(win::MAKEINTRESOURCE(901), [&](win::HWND d) {
    ++shown;
    harness::SetText(d, 14, "Cut the sheet.");
    harness::SetText(d, 17, "Shop");
    harness::Press(d, win::IDOK);
  }, 1);
  Select(box);
  harness::PressKey('G', harness::kControl);
  harness::PumpUntilIdle();
  ASSERT_EQ(shown, 1);
  EXPECT_EQ(Take(idef0::GetGlossaryEntryDefinition(id)), "Cut the sheet.");
  EXPECT_EQ(Take(idef0::GetActivityOrganization(box)), "Shop");

  Command(kUndo);
  EXPECT_EQ(Take(idef0::GetGlossaryEntryDefinition(id)), "");
  EXPECT_EQ(Take(idef0::GetActivityOrganization(box)), "");
  EXPECT_EQ(Glossary(), (std::vector<Entry>{{id, idef0::kGlossaryActivity, "Cut", box}}));
}

// While the method is IDEF1X, Turn On Text on an entity opens its
// definition instead of its text.
TEST_F(LinksTest, TurnOnTextOnAnEntityUnderIdef1xDefinesIt) {
  Handle(idef0::kGlossaryEntity, &RecordDefine<idef0::kGlossaryEntity>);
  const ObjectId entity = AddBox(800, 800);
  method::SetMethodObjectCode(entity, method::kCodeEntityBox);
  method::GetMethodSettings().Methodology = 1;  // IDEF1X
  Select(entity);
  Command(kTurnOnText);
  EXPECT_EQ(engine::IsTextEditing(), 0);
  EXPECT_EQ(g_defined, (std::vector<std::pair<int32_t, ObjectId>>{{idef0::kGlossaryEntity, entity}}));
}

// Labels whose text masters run in a circle, as a damaged file can leave
// them, still resolve: the walk stops before the label it meets again.
TEST_F(LinksTest, CyclicTextMastersStopAtTheRepeat) {
  const ObjectId a = Label(400, 400, "A"), b = Label(800, 400, "B"), c = Label(1200, 400, "C");
  auto master = [](ObjectId of, ObjectId to) {
    uint8_t item[6] = {};
    std::memcpy(item, &to, 4);
    store::SetAttributeItem(of, idef0::kItemTextLink, item, sizeof item);
  };
  master(a, b);
  master(b, c);
  master(c, a);
  EXPECT_EQ(idef0::ResolveGlossaryObject(a), c);
  EXPECT_EQ(idef0::ResolveGlossaryObject(b), a);
  master(c, c);
  EXPECT_EQ(idef0::ResolveGlossaryObject(a), c);
  idef0::SyncObjectGlossaryEntry(a);  // no arrow anywhere: nothing to make, and no hang
  EXPECT_TRUE(Glossary().empty());
}

// The in-use rule: Activity and Icom entries only while their owner is of
// their kind and links them; Entity, Attribute and Relationship entries
// whenever they have an owner; Role Names and ownerless entries never.
TEST_F(LinksTest, InUseFollowsTheOwnersKindAndLink) {
  const ObjectId box = Box(600, 600), other = Box(1400, 600);
  const ObjectId label = Label(400, 1000, "Parts");
  const int32_t linked = AddEntry(idef0::kGlossaryActivity, "Cut", box);
  idef0::SetObjectGlossaryId(box, linked);
  const int32_t relinked = AddEntry(idef0::kGlossaryActivity, "Old Cut", other);
  idef0::SetObjectGlossaryId(other, AddEntry(idef0::kGlossaryActivity, "New Cut", other));
  const int32_t wrongKind = AddEntry(idef0::kGlossaryIcom, "Cut", box);
  const int32_t icom = AddEntry(idef0::kGlossaryIcom, "Parts", label);
  idef0::SetObjectGlossaryId(label, icom);
  const struct {
    int32_t id;
    int16_t inUse;
  } cases[] = {
      {linked, 1},
      {relinked, 0},
      {wrongKind, 0},
      {icom, 1},
      {AddEntry(idef0::kGlossaryActivity, "Nobody", 0), 0},
      {AddEntry(idef0::kGlossaryEntity, "PART", box), 1},
      {AddEntry(idef0::kGlossaryEntity, "ORPHAN", 0), 0},
      {AddEntry(idef0::kGlossaryAttribute, "part-no", box), 1},
      {AddEntry(idef0::kGlossaryRelationship, "holds", box), 1},
      {AddEntry(idef0::kGlossaryRoleName, "maker-no", box), 0},
      {0, 0},
      {-3, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(idef0::IsGlossaryEntryInUse(c.id), c.inUse) << c.id;
}

// Clean deletes what is not in use and keeps Role Names, which their
// attribute lists own; ReIndex rebuilds the same order, same name and type
// in id order.
TEST_F(LinksTest, CleanKeepsRoleNamesAndReindexKeepsTheOrder) {
  const ObjectId box = Box(600, 600), other = Box(1400, 600);
  const int32_t used = AddEntry(idef0::kGlossaryActivity, "Cut", box);
  idef0::SetObjectGlossaryId(box, used);
  const int32_t twin = AddEntry(idef0::kGlossaryActivity, "cut", other);
  idef0::SetObjectGlossaryId(other, twin);
  const int32_t zebra = AddEntry(idef0::kGlossaryEntity, "ZEBRA", box);
  const int32_t role = AddEntry(idef0::kGlossaryRoleName, "maker-no", 0);
  const int32_t icom = AddEntry(idef0::kGlossaryIcom, "Cut", box);
  AddEntry(idef0::kGlossaryActivity, "Apple", 0);
  AddEntry(idef0::kGlossaryAttribute, "Bolt", 0);

  idef0::CleanGlossary();
  const std::vector<Entry> kept = {{used, idef0::kGlossaryActivity, "Cut", box},
                                   {twin, idef0::kGlossaryActivity, "cut", other},
                                   {role, idef0::kGlossaryRoleName, "maker-no", 0},
                                   {zebra, idef0::kGlossaryEntity, "ZEBRA", box}};
  EXPECT_EQ(Glossary(), kept);
  (void)icom;

  // Named again, an entry goes in after the entries of its name and type:
  // ReIndex puts equal entries back in id order.
  const ObjectId third = Box(1000, 1200);
  const int32_t late = AddEntry(idef0::kGlossaryActivity, "CUT", third);
  idef0::SetGlossaryEntryTypeAndName(twin, idef0::kGlossaryActivity, "Cut");
  std::vector<Entry> order = kept;
  order[1].name = "Cut";
  order.insert(order.begin() + 1, Entry{late, idef0::kGlossaryActivity, "CUT", third});
  ASSERT_EQ(Glossary(), order);
  idef0::ReindexGlossary();
  std::swap(order[1], order[2]);
  EXPECT_EQ(Glossary(), order);
  idef0::ReindexGlossary();
  EXPECT_EQ(Glossary(), order);
}

// Type and Quantity of an ICOM and the organization of an activity lie on
// the owners: set, read back and removed when empty.
TEST_F(LinksTest, IcomStringsAndOrganizationLieOnTheOwners) {
  const ObjectId box = Box(600, 600), label = Label(400, 1000, "Parts");
  const int32_t icom = AddEntry(idef0::kGlossaryIcom, "Parts", label);
  const int32_t ownerless = AddEntry(idef0::kGlossaryIcom, "Loose", 0);
  const struct {
    const char *type, *quantity;
    int16_t present;
  } cases[] = {{"Material", "12 per day", 1}, {"", "3", 1}, {"Data", "", 1}, {"", "", 0}};
  for (const auto& c : cases) {
    idef0::SetIcomGlossaryStrings(icom, c.type, c.quantity);
    char *type = nullptr, *quantity = nullptr;
    EXPECT_EQ(idef0::GetIcomGlossaryStrings(icom, &type, &quantity), c.present) << c.type << c.quantity;
    if (c.present) {
      EXPECT_EQ(Take(type), c.type);
      EXPECT_EQ(Take(quantity), c.quantity);
    }
  }
  idef0::SetIcomGlossaryStrings(ownerless, "Material", "1");
  char *type = nullptr, *quantity = nullptr;
  EXPECT_EQ(idef0::GetIcomGlossaryStrings(ownerless, &type, &quantity), 0);

  EXPECT_EQ(Take(idef0::GetActivityOrganization(box)), "");
  idef0::SetActivityOrganization(box, "Sales, North");
  EXPECT_EQ(Take(idef0::GetActivityOrganization(box)), "Sales, North");
  idef0::SetActivityOrganization(box, "");
  uint32_t size = 0;
  EXPECT_FALSE(store::GetAttributeItemSize(box, idef0::kItemActivityOrganization, &size));
}

// Create Parent over a page whose boundary label has an entry: the stub
// on the new parent takes its definition and ICOM strings, and the old
// entry and the old label's link go.
TEST_F(LinksTest, CreateParentHandsABoundaryLabelsEntryToItsStub) {
  api::CloseDiagramQuietly();
  harness::PumpUntilIdle();
  win::AnswerDialog(win::MAKEINTRESOURCE(method::kDialogNewModel), [](win::HWND dialog) {
    harness::PickComboItem(dialog, method::kNewPageTypeList, 1);
    harness::SetText(dialog, method::kNewPageLeafField, "A0");
    harness::PickComboItem(dialog, method::kNewPageMasterList, 0);
    harness::Press(dialog, win::IDOK);
  });
  NewDocument();
  win::ClearDialogAnswers();
  UseOptions();
  ASSERT_TRUE(window);
  Box(1000, 800);
  const ObjectId parts = Label(400, 800, "Parts");
  ASSERT_NE(Draw(400, 800, 880, 800), 0u);
  const int32_t old = idef0::GetObjectGlossaryId(parts);
  ASSERT_NE(old, 0);
  idef0::SetGlossaryEntryDefinition(old, "What goes in.");
  idef0::SetIcomGlossaryStrings(old, "Material", "12");

  ASSERT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), kCreateParent));
  harness::PumpUntilIdle();
  const ObjectId parent = api::GetCurrentPage();
  ASSERT_NE(parent, page);
  const ObjectId stub = LastNodeWithCode(parent, method::kCodeLabelNode);
  ASSERT_NE(stub, 0u);
  const int32_t fresh = idef0::GetObjectGlossaryId(stub);
  ASSERT_NE(fresh, 0);
  EXPECT_NE(fresh, old);
  EXPECT_EQ(Glossary(), (std::vector<Entry>{{fresh, idef0::kGlossaryIcom, "Parts", stub}}));
  EXPECT_EQ(Take(idef0::GetGlossaryEntryDefinition(fresh)), "What goes in.");
  char *type = nullptr, *quantity = nullptr;
  ASSERT_EQ(idef0::GetIcomGlossaryStrings(fresh, &type, &quantity), 1);
  EXPECT_EQ(Take(type), "Material");
  EXPECT_EQ(Take(quantity), "12");
  EXPECT_EQ(idef0::GetObjectGlossaryId(parts), 0);
}

// The glossary of an older model: an owned Icom entry's old Type and
// Quantity move to its label and leave the entry; an ownerless one keeps
// its data.
TEST_F(LinksTest, OldIcomTypeDataMovesToTheOwner) {
  const ObjectId label = Label(400, 1000, "Parts");
  const int32_t owned = AddEntry(idef0::kGlossaryIcom, "Parts", label);
  const int32_t loose = AddEntry(idef0::kGlossaryIcom, "Loose", 0);
  for (int32_t id : {owned, loose}) {
    static const char kOld[] = "Material\0" "12 a day";
    const store::DataHandle data = store::AllocDataHandle(sizeof kOld);
    std::memcpy(store::LockDataHandle(data), kOld, sizeof kOld);
    store::UnlockDataHandle(data);
    idef0::SetGlossaryEntryData(id, data);
  }
  idef0::ConvertOldGlossary();
  EXPECT_EQ(idef0::GetGlossaryEntryData(owned), 0u);
  EXPECT_NE(idef0::GetGlossaryEntryData(loose), 0u);
  char *type = nullptr, *quantity = nullptr;
  ASSERT_EQ(idef0::GetIcomGlossaryStrings(owned, &type, &quantity), 1);
  EXPECT_EQ(Take(type), "Material");
  EXPECT_EQ(Take(quantity), "12 a day");
}

// The method layer with its deferred jobs running, as a page import needs.
class LinksInsertTest : public method::testing::EventHooksTest {
 protected:
  void SetUp() override {
    EventHooksTest::SetUp();
    idef0::FreeGlossaryStore();
  }
  void TearDown() override {
    idef0::ReleaseIdMap();
    idef0::FreeGlossaryStore();
    EventHooksTest::TearDown();
  }
};

// A page file whose entity is named like an entity of the model: inserted,
// its entry takes a name of its own, the box's name label says so with the
// number of the entry that had the name, and the box is marked for its new
// layout; the box links its new entry.
TEST_F(LinksInsertTest, InsertingAPageWithALikeNamedEntityRenamesItsEntryAndMarksTheBox) {
  const ObjectId entity = AddBox(800, 800);
  method::SetMethodObjectCode(entity, method::kCodeEntityBox);
  const ObjectId nameLabel = api::CreateNodeWithText(page, 800 * 8192, 700 * 8192, 200 * 8192, 60 * 8192, "PART /7");
  ASSERT_TRUE(api::MakeIntoRegion(nameLabel, entity));
  api::SetRegionId(nameLabel, method::kRegionEntityName);
  const int32_t part = AddEntry(idef0::kGlossaryEntity, "PART", entity);
  idef0::SetGlossaryEntryNumber(part, 7);
  idef0::SetObjectGlossaryId(entity, part);

  win::AnswerFileDialog(win::ProgramPathOf(startup_test::WindowsDirectory() + "/parts"));
  ASSERT_EQ(shell::SaveCurrentPageAs(), 1);
  std::string file;
  for (const auto& e : std::filesystem::directory_iterator(startup_test::WindowsDirectory()))
    if (e.path().stem() == "parts") file = e.path().string();
  ASSERT_FALSE(file.empty());
  store::DeleteAttributeItem(page, idef0::kItemGlossary);

  win::AnswerFileDialog(win::ProgramPathOf(file));
  ASSERT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), kImport));
  harness::PumpUntilIdle();
  for (int i = 0; i < 5; ++i) Tick();
  const ObjectId inserted = api::GetCurrentPage();
  ASSERT_NE(inserted, page);
  const ObjectId copy = LastNodeWithCode(inserted, method::kCodeEntityBox);
  ASSERT_NE(copy, 0u);
  const int32_t merged = idef0::GetObjectGlossaryId(copy);
  ASSERT_NE(merged, part);
  EXPECT_EQ(Glossary(), (std::vector<Entry>{{part, idef0::kGlossaryEntity, "PART", entity},
                                            {merged, idef0::kGlossaryEntity, "PART0", copy}}));
  uint32_t size = 0;
  EXPECT_TRUE(store::GetAttributeItemSize(copy, idef0::kItemEntityNameChangedMark, &size));
  const ObjectId copiedLabel = idef0::FindRegionById(copy, method::kRegionEntityName);
  ASSERT_NE(copiedLabel, 0u);
  EXPECT_EQ(Text(copiedLabel), "PART0 /7");
  EXPECT_EQ(Text(nameLabel), "PART /7");
}

}  // namespace
