// The glossary through the running program: Save As and Open of the File
// menu keep it, a page file carries only the entries of its page, and
// inserting that page adds them under new ids with the links following.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "idef0/glossary_links.h"
#include "idef0/glossary_persistence.h"
#include "idef0/glossary_store.h"
#include "idef0/arrow_labels.h"
#include "idef0/inserted_ids.h"
#include "engine/object_utilities.h"
#include "method/method_codes.h"
#include "method/method_utilities.h"
#include "platform/commdlg/file_dialog.h"
#include "platform/kernel/file_paths.h"
#include "platform/user/input_feed.h"
#include "shell/method_services.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"
#include "store/memory_blocks.h"
#include "tests/idef0/store_glossary_support.h"
#include "tests/method/object_hooks_test_fixture.h"

namespace {

using glossary_test::Names;
using glossary_test::Take;
using store::ObjectId;

constexpr uint16_t kCommandOpen = 102;
constexpr uint16_t kCommandSaveAs = 105;
constexpr uint16_t kCommandImport = 109;


class GlossaryProgramTest : public method::testing::EventHooksTest {
 protected:
  // The glossary store is shared by the whole process, so entries left by an earlier test would
  // change the names and ids expected here.
  void SetUp() override {
    EventHooksTest::SetUp();
    idef0::FreeGlossaryStore();
  }
  void TearDown() override {
    idef0::ReleaseIdMap();
    idef0::FreeGlossaryStore();
    EventHooksTest::TearDown();
  }
  // Ties entry and object in both directions: the entry records its owner and the owner carries
  // the entry's id. The owner is set before the name because the name's place in the order depends
  // on it. With owner 0 there is no object to link back.
  static int32_t Add(int32_t type, const char* name, ObjectId owner) {
    const int32_t id = idef0::NewGlossaryEntry();
    idef0::SetGlossaryEntryOwner(id, owner);
    idef0::SetGlossaryEntryTypeAndName(id, type, name);
    if (owner) idef0::SetObjectGlossaryId(owner, id);
    return id;
  }
  // Asks for the size alone; the length is not used, just whether the item was found.
  static bool HasItem(ObjectId object, int tag) {
    uint32_t length = 0;
    return store::GetAttributeItemSize(object, static_cast<store::AttributeTag>(tag), &length) != 0;
  }
  static int32_t LinkOf(ObjectId object) {
    int32_t id = 0;
    store::GetAttributeItem(object, idef0::kItemGlossaryLink, &id, 4);
    return id;
  }
  // The tests give the save dialog a name without an extension, so the file is found by its stem:
  // "kept" matches whatever extension the saved file has. An empty result means that nothing was
  // saved.
  static std::string FileIn(const std::string& stem) {
    for (const auto& e : std::filesystem::directory_iterator(startup_test::WindowsDirectory()))
      if (e.path().stem() == stem) return e.path().string();
    return "";
  }
};

TEST_F(GlossaryProgramTest, SaveAsAndOpenOfTheFileMenuKeepTheGlossary) {
  const ObjectId box = CodedBox(page, 300, 300, method::kCodeActivityBox);
  const int32_t drill = Add(idef0::kGlossaryActivity, "Drill holes", box);
  // The line break is part of the check: a definition must come back with it, whereas names have
  // their blanks normalised.
  idef0::SetGlossaryEntryDefinition(drill, "Makes the holes\r\nof the frame.");
  // Created between two entries that stay and then deleted, so the saved ids have a gap that the
  // reopened store must offer again.
  const int32_t gone = Add(idef0::kGlossaryIcom, "Scrap", 0);
  Add(idef0::kGlossaryIcom, "Bolts", 0);
  idef0::DeleteGlossaryEntry(gone);

  const std::string host = startup_test::WindowsDirectory() + "/kept";
  // The answer is set before the menu command, since the dialog opens while that command runs.
  win::AnswerFileDialog(win::ProgramPathOf(host));
  ASSERT_TRUE(harness::ChooseMenu(Frame(), kCommandSaveAs));
  harness::PumpUntilIdle();
  const std::string file = FileIn("kept");
  ASSERT_FALSE(file.empty());
  EXPECT_FALSE(HasItem(api::GetDiagramObject(), idef0::kItemGlossary)) << "the item lives only in the file";

  api::CloseDiagramQuietly();
  harness::PumpUntilIdle();
  EXPECT_EQ(idef0::GlossaryCapacity(), 0) << "closing frees the store";
  win::AnswerFileDialog(win::ProgramPathOf(file));
  // Opening a file also raises a question, which the queued Escape dismisses; it has to be waiting
  // before the command starts.
  harness::QueueInput([] { win::FeedKey(win::WM_KEYDOWN, win::VK_ESCAPE); });
  ASSERT_TRUE(harness::ChooseMenu(Frame(), kCommandOpen));
  harness::PumpUntilIdle();

  EXPECT_EQ(Names(), (std::vector<std::string>{"Bolts", "Drill holes"}));
  EXPECT_EQ(Take(idef0::GetGlossaryEntryDefinition(drill)), "Makes the holes\r\nof the frame.");
  EXPECT_EQ(idef0::NewGlossaryEntry(), gone) << "the deleted id is free again";
  // Entry ids survive the round trip, so drill is still valid, but the box is reached anew through
  // its entry instead of by its id from the closed diagram. Its page and its link back to drill
  // then prove both directions.
  const ObjectId opened = store::GetFirstChild(store::GetPageListHeader(1));
  ObjectId owner = idef0::GetGlossaryEntryOwner(drill);
  EXPECT_EQ(method::GetObjectPage(owner), opened);
  EXPECT_EQ(LinkOf(owner), drill);
}

TEST_F(GlossaryProgramTest, APageFileCarriesItsOwnEntriesAndInsertingItAddsThemAnew) {
  const ObjectId box = CodedBox(page, 300, 300, method::kCodeActivityBox);
  const ObjectId other = NewPage("A1");
  const ObjectId elsewhere = CodedBox(other, 300, 300, method::kCodeActivityBox);
  const int32_t mine = Add(idef0::kGlossaryActivity, "Weld", box);
  idef0::SetGlossaryEntryAliases(mine, "Join");
  Add(idef0::kGlossaryActivity, "Paint", elsewhere);
  Add(idef0::kGlossaryIcom, "Steel", 0);
  // The save below takes the current page, so the page owning "Weld" is chosen explicitly after a
  // second page was made.
  api::SetCurrentPage(page);
  harness::PumpUntilIdle();

  const std::string host = startup_test::WindowsDirectory() + "/welding";
  win::AnswerFileDialog(win::ProgramPathOf(host));
  ASSERT_EQ(shell::SaveCurrentPageAs(), 1);
  const std::string file = FileIn("welding");
  ASSERT_FALSE(file.empty());
  // The page keeps its item: only an import reads it.
  uint32_t length = 0;
  ASSERT_TRUE(store::GetAttributeItemSize(page, idef0::kItemGlossary, &length));
  // The 26 chain heads take 104 bytes and the fixed record 40. "Weld" and "Join" each need 5 bytes
  // with their zero, padded to 6, which gives 156.
  EXPECT_EQ(length, 104u + 40u + 6u + 6u) << "one record: Weld and Join";
  // With the item gone from the model's page, the entries added by the import have to come from
  // the file.
  store::DeleteAttributeItem(page, idef0::kItemGlossary);

  win::AnswerFileDialog(win::ProgramPathOf(file));
  ASSERT_TRUE(harness::ChooseMenu(Frame(), kCommandImport));
  harness::PumpUntilIdle();
  for (int i = 0; i < 5; ++i) Tick();
  const ObjectId inserted = api::GetCurrentPage();
  ASSERT_NE(inserted, page);
  // "Weld" appears twice, once from the model and once from the file. A second "Paint" or "Steel"
  // would mean that the page file had carried entries of another page or without an owner.
  // Activities may share a name, so nothing is renamed.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Paint", "Steel", "Weld", "Weld"}));

  ObjectId newBox = 0;
  // The saved page held one activity box, so the match found here is its inserted copy.
  for (ObjectId node : method::ListNodesOfPage(inserted))
    if (method::GetMethodObjectCode(node) == method::kCodeActivityBox) newBox = node;
  ASSERT_NE(newBox, 0u);
  const int32_t merged = LinkOf(newBox);
  EXPECT_NE(merged, mine) << "the inserted box names its own, new entry";
  EXPECT_EQ(idef0::GetGlossaryEntryOwner(merged), newBox);
  EXPECT_EQ(Take(idef0::GetGlossaryEntryName(merged)), "Weld");
  EXPECT_EQ(Take(idef0::GetGlossaryEntryAliases(merged)), "Join");
  EXPECT_EQ(idef0::GetGlossaryEntryOwner(mine), box) << "the model's own entry stays";
}

}  // namespace

namespace {

// An entity, its attribute and the attribute's role name, saved with their
// page and inserted into the model that still holds them: the inserted
// names are made unique, the entity box shows its new name with the number
// of the entry that had it, and the box's attribute list names the new
// attribute and role-name entries.
TEST_F(GlossaryProgramTest, InsertedEntitiesNamedLikeTheModelsOwnAreRenamed) {
  const ObjectId other = NewPage();
  const ObjectId entity = CodedBox(other, 300, 300, method::kCodeEntityBox);
  const ObjectId name = Part(entity, 300, 280, method::kRegionEntityName, "Part");
  const int32_t part = Add(idef0::kGlossaryEntity, "Part", entity);
  idef0::SetGlossaryEntryNumber(part, 4);
  // Added without an owner, which is set separately on the next line: passing the entity to Add
  // would overwrite the entity's link to "Part" with this entry's id.
  const int32_t weight = Add(idef0::kGlossaryAttribute, "Weight", 0);
  idef0::SetGlossaryEntryOwner(weight, entity);
  const int32_t mass = Add(idef0::kGlossaryRoleName, "Mass", 0);
  idef0::SetGlossaryEntryOwner(mass, entity);
  // Slots 0 and 2 hold entry ids, which the import has to translate; slots 1 and 3 stay zero.
  const int32_t list[4] = {weight, 0, mass, 0};
  store::SetAttributeItem(entity, 63512, list, sizeof list);
  api::SetCurrentPage(other);
  harness::PumpUntilIdle();

  const std::string host = startup_test::WindowsDirectory() + "/entities";
  win::AnswerFileDialog(win::ProgramPathOf(host));
  ASSERT_EQ(shell::SaveCurrentPageAs(), 1);
  const std::string file = FileIn("entities");
  ASSERT_FALSE(file.empty());
  store::DeleteAttributeItem(other, idef0::kItemGlossary);

  win::AnswerFileDialog(win::ProgramPathOf(file));
  ASSERT_TRUE(harness::ChooseMenu(Frame(), kCommandImport));
  harness::PumpUntilIdle();
  for (int i = 0; i < 5; ++i) Tick();
  const ObjectId inserted = api::GetCurrentPage();
  ASSERT_NE(inserted, other);
  ObjectId newEntity = 0;
  for (ObjectId node : method::ListNodesOfPage(inserted))
    if (method::GetMethodObjectCode(node) == method::kCodeEntityBox) newEntity = node;
  ASSERT_NE(newEntity, 0u);

  // Unlike the activities of the previous test, these three types may not repeat a name, so each
  // inserted one gets a 0 appended.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Mass", "Mass0", "Part", "Part0", "Weight", "Weight0"}));
  const int32_t newPart = LinkOf(newEntity);
  EXPECT_EQ(Take(idef0::GetGlossaryEntryName(newPart)), "Part0");
  EXPECT_EQ(idef0::GetGlossaryEntryOwner(newPart), newEntity);
  const ObjectId newName = idef0::FindRegionById(newEntity, method::kRegionEntityName);
  // The inserted box shows the new name followed by 4, the number given above to the model's
  // "Part".
  EXPECT_EQ(Take(engine::GetTextCopy(newName)), "Part0 /4");
  EXPECT_EQ(Take(engine::GetTextCopy(name)), "Part") << "the model's own box keeps its name";

  int32_t newList[4] = {};
  // Had the ids been copied as they were, the list would name the model's own "Weight" and "Mass";
  // the new names prove that both slots were translated.
  ASSERT_TRUE(store::GetAttributeItem(newEntity, 63512, newList, sizeof newList));
  EXPECT_EQ(Take(idef0::GetGlossaryEntryName(newList[0])), "Weight0");
  EXPECT_EQ(Take(idef0::GetGlossaryEntryName(newList[2])), "Mass0");
  EXPECT_EQ(idef0::GetGlossaryEntryOwner(newList[0]), newEntity);
}

}  // namespace
