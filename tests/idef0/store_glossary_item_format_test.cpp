// The glossary item 63511 at byte level: written from the store before a
// save, read back by Open, items built by hand from the layout (heads,
// 40-byte records, parts in name, definition, aliases, data order, each
// padded to even), and malformed items that load what they can.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "idef0/glossary_links.h"
#include "idef0/glossary_persistence.h"
#include "idef0/glossary_store.h"
#include "method/method_codes.h"
#include "method/method_layer_seams.h"
#include "platform/commdlg/file_dialog.h"
#include "platform/kernel/file_paths.h"
#include "platform/user/input_feed.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"
#include "store/memory_blocks.h"
#include "tests/idef0/store_glossary_support.h"
#include "store/object_tree.h"
#include "tests/method/method_program_fixture.h"
#include "tests/method/model_versions_fixtures.h"

namespace {

using glossary_test::Names;
using glossary_test::Take;
using store::ObjectId;
using versions_fixtures::Item;
using versions_fixtures::MethodDiagram;
using versions_fixtures::Node;
using versions_fixtures::Word;
using Bytes = std::vector<uint8_t>;

constexpr int kItem = 63511;

// Little-endian pieces of an item.
struct ItemBytes {
  Bytes b;
  ItemBytes& I32(int64_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF));
    return *this;
  }
  ItemBytes& Raw(const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  // Chain heads: every chain empty but the ones given.
  ItemBytes& Heads(std::vector<std::pair<int, int32_t>> set = {}) {
    for (int k = 0; k < 26; ++k) {
      int64_t v = k < 25 ? -(k + 2) : 0;
      for (auto [chain, id] : set)
        if (chain == k) v = id;
      I32(v);
    }
    return *this;
  }
  // A record of an entry with a name only (count with its zero), its parts
  // behind it padded to even.
  ItemBytes& Named(int32_t id, int32_t type, const std::string& name, int32_t next, int32_t previous) {
    const auto count = static_cast<int64_t>(name.size() + 1);
    I32(id).I32(type).I32(0).I32(0).I32(count).I32(0).I32(0).I32(0).I32(next).I32(previous);
    Raw(name).b.push_back(0);
    if (count & 1) b.push_back(0);
    return *this;
  }
};


class GlossaryItemTest : public method_test::MethodProgramTest {
 protected:
  void SetUp() override {
    MethodProgramTest::SetUp();
    idef0::FreeGlossaryStore();
  }
  void TearDown() override {
    idef0::FreeGlossaryStore();
    MethodProgramTest::TearDown();
  }

  static std::string Write(const std::string& name, const Bytes& bytes) {
    const std::string host = startup_test::WindowsDirectory() + "/" + name;
    std::ofstream(host, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return host;
  }
  // File Open as a person chooses it; the page structure's question is
  // left to the first page.
  void Open(const std::string& host) {
    api::CloseDiagramQuietly();
    harness::PumpUntilIdle();
    win::AnswerFileDialog(win::ProgramPathOf(host));
    harness::QueueInput([] { win::FeedKey(win::WM_KEYDOWN, win::VK_ESCAPE); });
    ASSERT_TRUE(harness::ChooseMenu(Frame(), 102));
    harness::PumpUntilIdle();
  }
  // A model file of one IDEF0 page whose diagram object carries the item.
  void OpenWithItem(const std::string& name, const Bytes& item, std::vector<Item> more = {},
                    const std::vector<Node>& nodes = {}) {
    more.insert(more.begin(), Item{63507, Word(26)});
    if (!item.empty()) more.push_back(Item{kItem, item});
    Open(Write(name, MethodDiagram(more, {{63490, versions_fixtures::Text("A0")}}, nodes)));
  }

  static Bytes ItemOf(ObjectId object) {
    uint32_t length = 0;
    if (!store::GetAttributeItemSize(object, kItem, &length)) return {};
    Bytes bytes(length);
    store::GetAttributeItem(object, kItem, bytes.data(), length);
    return bytes;
  }
  static bool HasItem(ObjectId object, int tag) {
    uint32_t length = 0;
    return store::GetAttributeItemSize(object, static_cast<store::AttributeTag>(tag), &length) != 0;
  }
  static int32_t Add(int32_t type, const char* name) {
    const int32_t id = idef0::NewGlossaryEntry();
    idef0::SetGlossaryEntryTypeAndName(id, type, name);
    return id;
  }
};

// "Go" (id 1, chain G) with a definition and "Bolt" (id 2, chain B) with
// aliases and a number, written out byte by byte.
const Bytes kTwoEntries = [] {
  ItemBytes i;
  i.Heads({{1, 2}, {6, 1}});
  // id, type, number, owner; counts name 3, aliases 0, definition 6, data
  // 0; next: marker of chain H; previous: marker of chain G.
  i.I32(1).I32(0).I32(0).I32(0).I32(3).I32(0).I32(6).I32(0).I32(-8).I32(-7);
  i.Raw(std::string("Go\0\0", 4)).Raw(std::string("Parts\0", 6));  // 40 + 4 + 6
  i.I32(2).I32(1).I32(7).I32(0).I32(5).I32(2).I32(0).I32(0).I32(-3).I32(-2);
  i.Raw(std::string("Bolt\0\0", 6)).Raw(std::string("x\0", 2));
  return i.b;
}();

TEST_F(GlossaryItemTest, SavingWritesTheEntriesAsTheLayoutGivesThem) {
  const ObjectId diagram = api::GetDiagramObject();
  EXPECT_EQ(idef0::SaveGlossaryItem(0), 1);
  EXPECT_FALSE(HasItem(diagram, kItem)) << "a glossary never touched writes no item";

  const int32_t go = Add(idef0::kGlossaryActivity, "Go");
  idef0::SetGlossaryEntryDefinition(go, "Parts");
  const int32_t bolt = Add(idef0::kGlossaryIcom, "Bolt");
  idef0::SetGlossaryEntryAliases(bolt, "x");
  idef0::SetGlossaryEntryNumber(bolt, 7);
  ASSERT_EQ(idef0::SaveGlossaryItem(0), 1);
  EXPECT_EQ(ItemOf(diagram), kTwoEntries);

  idef0::DeleteGlossaryEntry(go);
  idef0::DeleteGlossaryEntry(bolt);
  ASSERT_EQ(idef0::SaveGlossaryItem(0), 1);
  EXPECT_EQ(ItemOf(diagram), ItemBytes().Heads().b) << "an emptied glossary is the heads alone";
}

TEST_F(GlossaryItemTest, OpenReadsTheItemIntoTheStoreAndRemovesIt) {
  OpenWithItem("two.qvd", kTwoEntries);
  const ObjectId diagram = api::GetDiagramObject();
  EXPECT_FALSE(HasItem(diagram, kItem));
  EXPECT_TRUE(HasItem(diagram, idef0::kItemGlossaryLinkSyncMark));
  EXPECT_EQ(Names(), (std::vector<std::string>{"Bolt", "Go"}));
  EXPECT_EQ(Take(idef0::GetGlossaryEntryDefinition(1)), "Parts");
  EXPECT_EQ(Take(idef0::GetGlossaryEntryAliases(2)), "x");
  EXPECT_EQ(idef0::GetGlossaryEntryNumber(2), 7);
  EXPECT_EQ(idef0::GetGlossaryEntryType(2), idef0::kGlossaryIcom);
  // Written again it is the same item.
  ASSERT_EQ(idef0::SaveGlossaryItem(0), 1);
  EXPECT_EQ(ItemOf(diagram), kTwoEntries);

  OpenWithItem("empty.qvd", ItemBytes().Heads().b);
  EXPECT_EQ(Names(), std::vector<std::string>{});
  EXPECT_EQ(idef0::GlossaryCapacity(), 0);
}

TEST_F(GlossaryItemTest, IdsMissingFromTheItemAreTheFreeOnesInOrder) {
  // "A" 1 -> "B" 2 -> "E" 5 across chains A, B, E.
  ItemBytes i;
  i.Heads({{0, 1}, {1, 2}, {4, 5}}).Named(1, 0, "A", -2, -1).Named(2, 0, "B", -3, -2).Named(5, 0, "E", -6, -5);
  OpenWithItem("gaps.qvd", i.b);
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "E"}));
  EXPECT_EQ(idef0::NewGlossaryEntry(), 3);
  EXPECT_EQ(idef0::NewGlossaryEntry(), 4);
  EXPECT_EQ(idef0::NewGlossaryEntry(), 6);
}

// Each item is cut, out of order or made to lie about its order; the load
// keeps what it could read, in a sound name order.
TEST_F(GlossaryItemTest, MalformedItemsLoadWhatTheyCan) {
  auto good = [] { return ItemBytes().Heads({{0, 1}, {1, 2}}).Named(1, 0, "Ant", -2, -1); };
  struct Case {
    const char* what;
    Bytes item;
    std::vector<std::string> names;
  };
  std::vector<Case> cases;
  {
    ItemBytes i = good().Named(2, 0, "Bee", -3, -2);
    i.b.resize(i.b.size() - 20);
    cases.push_back({"short record", i.b, {"Ant"}});
  }
  {
    ItemBytes i = good();
    i.I32(2).I32(0).I32(0).I32(0).I32(1000).I32(0).I32(0).I32(0).I32(-3).I32(-2).Raw("Bee");
    cases.push_back({"name past the end", i.b, {"Ant"}});
  }
  {
    ItemBytes i = good();
    i.I32(2).I32(0).I32(0).I32(0).I32(-1).I32(0).I32(0).I32(0).I32(-3).I32(-2).Raw("Bee");
    cases.push_back({"count of four billion", i.b, {"Ant"}});
  }
  cases.push_back({"huge id", good().Named(5000000, 0, "Bee", -3, -2).b, {"Ant"}});
  cases.push_back({"id going back", good().Named(2, 0, "Bee", -3, -2).Named(1, 0, "Cat", -4, -3).b,
                   {"Ant", "Bee"}});
  {
    // Every head names entry 1, whose next names itself.
    ItemBytes i;
    for (int k = 0; k < 26; ++k) i.I32(1);
    i.Named(1, 0, "Bee", 1, -1).Named(2, 0, "Ant", 1, 1);
    cases.push_back({"cyclic heads", i.b, {"Ant", "Bee"}});
  }
  cases.push_back({"previous disagreeing", ItemBytes().Heads({{0, 1}}).Named(1, 0, "Ant", 2, -1).Named(2, 0, "Ape", -2, 9).b,
                   {"Ant", "Ape"}});
  cases.push_back({"head out of range", ItemBytes().Heads({{0, 900}}).Named(1, 0, "Ant", -2, -1).b, {"Ant"}});
  cases.push_back({"heads only, cut", Bytes(60, 0xFF), {}});
  for (size_t n = 0; n < cases.size(); ++n) {
    SCOPED_TRACE(cases[n].what);
    OpenWithItem("bad" + std::to_string(n) + ".qvd", cases[n].item);
    EXPECT_EQ(Names(), cases[n].names);
    EXPECT_LE(idef0::GlossaryCapacity(), idef0::kGlossaryEntriesPerBlock);
    EXPECT_NE(idef0::NewGlossaryEntry(), 0) << "the free list is sound";
  }
}

// The links of the boxes are brought in line once: the mark on the diagram
// object keeps a second load from looking at them.
TEST_F(GlossaryItemTest, TheLinkCheckRunsOnceForAModel) {
  const std::vector<Node> boxes = {Node{method::kCodeActivityBox, {Item{63527, versions_fixtures::Long(9)}}, "Drill"}};
  auto linkOfBox = [] {
    const ObjectId page = store::GetFirstChild(store::GetPageListHeader(1));
    for (ObjectId node : method::ListNodesOfPage(page))
      if (method::GetMethodObjectCode(node) == method::kCodeActivityBox) {
        int32_t id = 0;
        store::GetAttributeItem(node, 63527, &id, 4);
        return id;
      }
    return -1;
  };
  OpenWithItem("marked.qvd", kTwoEntries, {Item{idef0::kItemGlossaryLinkSyncMark, Word(1)}}, boxes);
  EXPECT_EQ(linkOfBox(), 9) << "already checked: the link is left as it is";

  OpenWithItem("unmarked.qvd", kTwoEntries, {}, boxes);
  EXPECT_NE(linkOfBox(), 9) << "entry 9 does not exist: the link goes";
  EXPECT_TRUE(HasItem(api::GetDiagramObject(), idef0::kItemGlossaryLinkSyncMark));
}

}  // namespace
