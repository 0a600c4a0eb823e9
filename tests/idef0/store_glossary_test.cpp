// The glossary store: its one name order over 26 letter chains, the
// lookups and iteration, the free list and undo of deletions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "idef0/glossary_links.h"
#include "idef0/glossary_store.h"
#include "store/memory_blocks.h"
#include "tests/idef0/store_glossary_support.h"
#include "tests/store/undo_test_support.h"

namespace {

using idef0::FirstGlossaryEntry;
using idef0::NextGlossaryEntry;
using glossary_test::Order;
using glossary_test::Take;


// Copies n bytes into a new handle, which is locked just for the copy. n may not exceed the array
// behind bytes; for the literal "ab" a count of 3 takes in its closing zero.
store::DataHandle DataOf(const char* bytes, uint32_t n) {
  const store::DataHandle h = store::AllocDataHandle(n);
  std::memcpy(store::LockDataHandle(h), bytes, n);
  store::UnlockDataHandle(h);
  return h;
}

class GlossaryStoreTest : public ::testing::Test {
 protected:
  // Every test starts from an empty store, so the first entry made gets id 1, which some checks
  // rely on.
  void SetUp() override {
    store::testing::ResetStore(8, 1);
    idef0::FreeGlossaryEntries();
  }
  void TearDown() override {
    store::ConfigureUndo(0, 0);
    idef0::FreeGlossaryEntries();
  }

  // Owner first, so that the insertion sees it.
  static int32_t Add(int32_t type, const char* name, store::ObjectId owner = 0) {
    const int32_t id = idef0::NewGlossaryEntry();
    idef0::SetGlossaryEntryOwner(id, owner);
    idef0::SetGlossaryEntryTypeAndName(id, type, name);
    return id;
  }

};

TEST_F(GlossaryStoreTest, NamesTakeTheirPlaceInOneAlphabeticalOrder) {
  // Expected orders are written as positions in entries, so a case does not depend on the ids the
  // store hands out.
  struct Case {
    const char* label;
    std::vector<std::pair<int32_t, std::string>> entries;  // type, name; owner = index + 1
    std::vector<int32_t> order;                             // indexes in name order
  };
  const std::vector<Case> cases = {
      // Digits, characters above 127 and the empty name belong to chain A;
      // a character above 127 sorts before every other, even the end.
      {"chain A", {{0, "zed"}, {0, "Bob"}, {0, "apple"}, {0, "9lives"}, {0, "\xe9t\xe9"}, {0, ""}},
       {4, 5, 3, 2, 1, 0}},
      // Case does not count: equal names sort by type, then by insertion.
      {"case and type", {{1, "ALPHA"}, {0, "alpha"}, {0, "Alpha"}}, {1, 2, 0}},
      {"insertion", {{0, "Mill"}, {0, "mill"}, {0, "MILL"}}, {0, 1, 2}},
      {"shorter first", {{0, "Cart"}, {0, "car"}, {0, "Carts"}}, {1, 0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    idef0::FreeGlossaryEntries();
    std::vector<int32_t> ids;
    // Every entry gets a different owner, because an equal name with the same owner would go
    // before its twin and upset the insertion order being tested.
    for (size_t i = 0; i < c.entries.size(); ++i)
      ids.push_back(Add(c.entries[i].first, c.entries[i].second.c_str(), static_cast<store::ObjectId>(i + 1)));
    std::vector<int32_t> expected;
    // Turns positions into ids. For "case and type", {1, 2, 0} means the two entries of type 0 in
    // the order they were added, then "ALPHA" of type 1.
    for (int32_t index : c.order) expected.push_back(ids[static_cast<size_t>(index)]);
    EXPECT_EQ(Order(), expected);
  }
  // The chain follows from the first character as it stands: the blank in " z" is not skipped, so
  // that name does not reach chain Z.
  for (const char* name : {"9", " z", "\xe9", "", "}"}) EXPECT_EQ(idef0::GlossaryChainOf(name), 0) << name;
  EXPECT_EQ(idef0::GlossaryChainOf("b"), 1);
  EXPECT_EQ(idef0::GlossaryChainOf("Zed"), 25);
}

TEST_F(GlossaryStoreTest, AnEntryWithTheOwnerOfAnotherGoesJustBeforeIt) {
  const int32_t first = Add(0, "Mill", 10);
  const int32_t second = Add(0, "Mill", 20);
  const int32_t third = Add(0, "MILL", 20);
  // By insertion alone the order would be first, second, third. The third shares owner 20 with the
  // second and so moves ahead of it, but not ahead of the first.
  EXPECT_EQ(Order(), (std::vector<int32_t>{first, third, second}));
  int32_t found = 0;
  // Two entries match owner 20 and the search returns the earlier in name order, which is the one
  // added last.
  ASSERT_EQ(idef0::FindGlossaryEntry(0, "mill", 20, &found), 1);
  EXPECT_EQ(found, third);
  // Owner 0 in a search matches any owner, so the first "Mill" is found although it belongs to 10.
  // A type or a nonzero owner that no entry has finds nothing.
  ASSERT_EQ(idef0::FindGlossaryEntry(0, "mill", 0, &found), 1);
  EXPECT_EQ(found, first);
  EXPECT_EQ(idef0::FindGlossaryEntry(1, "mill", 0, &found), 0);
  EXPECT_EQ(idef0::FindGlossaryEntry(0, "mill", 30, &found), 0);
}

TEST_F(GlossaryStoreTest, LookupsNormaliseBlanksAndUniqueNamesSkipTakenOnes) {
  const int32_t id = Add(0, "  Make \t parts\r\n ");
  EXPECT_EQ(Take(idef0::GetGlossaryEntryName(id)), "Make parts");
  int32_t found = 0;
  // The searched text is normalised like the stored name and compared without case, so different
  // blanks still lead to the same entry.
  EXPECT_EQ(idef0::FindGlossaryEntry(0, "\tMAKE   parts  ", 0, &found), 1);
  EXPECT_EQ(found, id);

  Add(2, "N");
  Add(2, "N0");
  Add(1, "N1");  // another type does not take the name
  // For type 2, N0 is taken, while N1 belongs to type 1 and does not count, so N1 is the first
  // free name.
  EXPECT_EQ(Take(idef0::MakeUniqueGlossaryName(2, "N")), "N1");
  // No entry of type 1 is called "N", yet the answer is N0: a digit is appended even when the
  // plain name is free.
  EXPECT_EQ(Take(idef0::MakeUniqueGlossaryName(1, "N")), "N0");

  EXPECT_EQ(Take(idef0::NormalizeBlanks("\n a \t\t b  ")), "a b");
  EXPECT_EQ(idef0::HasNonBlankCharacter(" \t\v\f\r\n"), 0);
  EXPECT_EQ(idef0::HasNonBlankCharacter("  x"), 1);
}

TEST_F(GlossaryStoreTest, IterationCrossesEmptiedChainsAndFollowsTheMask) {
  // Id 0 means that there is no entry, and it is the value that ends the loop in Order.
  EXPECT_EQ(FirstGlossaryEntry(idef0::kGlossaryAllTypes), 0);
  const int32_t l = Add(0, "Lathe");
  const int32_t m1 = Add(0, "Mill");
  const int32_t m2 = Add(1, "motor");
  const int32_t n = Add(1, "Nut");
  const int32_t z = Add(0, "Zinc");
  // Deleting both M entries leaves that chain empty between L and N. The walk must step over it,
  // and over the chains between N and Z that never had an entry.
  idef0::DeleteGlossaryEntry(m1);
  idef0::DeleteGlossaryEntry(m2);
  EXPECT_EQ(Order(), (std::vector<int32_t>{l, n, z}));
  // The mask has one bit for each type value: type 1 is selected by 1u << 1, which is 2.
  EXPECT_EQ(Order(1u << idef0::kGlossaryIcom), (std::vector<int32_t>{n}));
  EXPECT_EQ(Order(1u << idef0::kGlossaryRelationship), std::vector<int32_t>{});

  // A created entry that is never named is not seen.
  const int32_t unnamed = idef0::NewGlossaryEntry();
  // An entry joins a chain when it is given its type and name. Until then it holds an id, but
  // neither iteration nor a search for the empty name finds it.
  EXPECT_EQ(idef0::IsGlossaryEntryLinked(unnamed), 0);
  EXPECT_EQ(Order(), (std::vector<int32_t>{l, n, z}));
  EXPECT_EQ(idef0::FindGlossaryEntry(0, "", 0, nullptr), 0);
}

TEST_F(GlossaryStoreTest, DeletedIdsAreReusedAndBadIdsAnswerAsEmpty) {
  const int32_t a = Add(0, "A");
  const int32_t b = Add(0, "B");
  // A number other than zero is set so that the check after reuse can tell a cleared entry from a
  // stale one.
  idef0::SetGlossaryEntryNumber(b, 7);
  idef0::DeleteGlossaryEntry(b);
  const int32_t again = idef0::NewGlossaryEntry();
  EXPECT_EQ(again, b);
  EXPECT_EQ(idef0::GetGlossaryEntryNumber(again), 0);
  EXPECT_EQ(idef0::GetGlossaryEntryType(again), 0);
  // The free list is used up in order: b, which is 2, came back first, and the next is 3.
  EXPECT_EQ(idef0::NewGlossaryEntry(), b + 1);
  EXPECT_EQ(a, 1);

  // Zero, a negative id and one past the capacity are the ids outside the valid range. Text
  // getters still return an empty text that can be freed, not null, and the setter and the
  // deletion do nothing.
  for (int32_t bad : {0, -1, idef0::GlossaryCapacity() + 1}) {
    EXPECT_EQ(idef0::GetGlossaryEntryType(bad), idef0::kGlossaryNone);
    EXPECT_EQ(Take(idef0::GetGlossaryEntryName(bad)), "");
    EXPECT_EQ(idef0::GetGlossaryEntryOwner(bad), 0u);
    idef0::SetGlossaryEntryDefinition(bad, "x");
    idef0::DeleteGlossaryEntry(bad);
  }
  // The capacity grows by whole blocks, and using the id just past the end must not have added
  // one.
  EXPECT_EQ(idef0::GlossaryCapacity(), idef0::kGlossaryEntriesPerBlock);
}

TEST_F(GlossaryStoreTest, UndoBringsADeletedEntryBackInPlaceAndRedoRemovesItAgain) {
  const int32_t before = Add(0, "Assemble");
  const int32_t target = Add(0, "Build", 42);
  const int32_t after = Add(0, "Cut");
  idef0::SetGlossaryEntryDefinition(target, "Puts the parts together.");
  idef0::SetGlossaryEntryAliases(target, "Make");
  // Counted while the target and its texts are alive, as the upper limit for the leak check at the
  // end.
  const int32_t handles = store::testing::CountLiveHandles();

  store::OpenUndoStep(1);
  idef0::DeleteGlossaryEntry(target);
  store::CloseUndoStep();
  EXPECT_EQ(Order(), (std::vector<int32_t>{before, after}));

  ASSERT_EQ(store::Undo(), 1);
  EXPECT_EQ(Order(), (std::vector<int32_t>{before, target, after}));
  EXPECT_EQ(Take(idef0::GetGlossaryEntryName(target)), "Build");
  EXPECT_EQ(Take(idef0::GetGlossaryEntryDefinition(target)), "Puts the parts together.");
  EXPECT_EQ(Take(idef0::GetGlossaryEntryAliases(target)), "Make");
  EXPECT_EQ(idef0::GetGlossaryEntryOwner(target), 42u);
  int32_t found = 0;
  // Finding the entry by name shows that undo put it back into its chain, not merely that its
  // fields were restored.
  EXPECT_EQ(idef0::FindGlossaryEntry(0, "build", 0, &found), 1);
  EXPECT_EQ(found, target);

  ASSERT_EQ(store::Redo(), 1);
  EXPECT_EQ(Order(), (std::vector<int32_t>{before, after}));
  EXPECT_EQ(idef0::FindGlossaryEntry(0, "build", 0, &found), 0);
  // The freed id is the next one handed out.
  EXPECT_EQ(idef0::NewGlossaryEntry(), target);

  // Dropping the history frees what its records held: nothing leaks.
  store::ClearUndoHistory();
  // At most, not equal: the deleted entry's texts were in the first count and may be gone by now.
  EXPECT_LE(store::testing::CountLiveHandles(), handles);
}

TEST_F(GlossaryStoreTest, RenamingMovesTheEntryAndEqualValuesChangeNothing) {
  const int32_t a = Add(0, "Alpha");
  const int32_t z = Add(0, "Zulu");
  store::OpenUndoStep(1);
  // Moves the entry from chain A to chain Z, behind "Zulu" because u sorts before z. Undo has to
  // restore both the name and the place.
  idef0::SetGlossaryEntryTypeAndName(a, 0, "Zz top");
  store::CloseUndoStep();
  EXPECT_EQ(Order(), (std::vector<int32_t>{z, a}));
  ASSERT_EQ(store::Undo(), 1);
  EXPECT_EQ(Order(), (std::vector<int32_t>{a, z}));
  EXPECT_EQ(Take(idef0::GetGlossaryEntryName(a)), "Alpha");

  // Equal texts and data record nothing, so there is no step to undo.
  idef0::SetGlossaryEntryDefinition(a, "d");
  const store::DataHandle data = DataOf("ab", 3);
  idef0::SetGlossaryEntryData(a, data);
  // Clears the earlier steps, so that CanUndo below answers for the next step alone.
  store::ClearUndoHistory();
  store::OpenUndoStep(1);
  idef0::SetGlossaryEntryDefinition(a, "d");
  // Equal to the stored name once its outer blanks are dropped, so it counts as no change.
  idef0::SetGlossaryEntryTypeAndName(a, 0, " Alpha ");
  // A different handle with the same three bytes: the contents are compared, not the handles, and
  // the entry keeps the handle it already had.
  idef0::SetGlossaryEntryData(a, DataOf("ab", 3));
  store::CloseUndoStep();
  EXPECT_EQ(store::CanUndo(), 0);
  EXPECT_EQ(idef0::GetGlossaryEntryData(a), data);
}

}  // namespace
