// Random commits, renames and deletions of records that refer to each
// other: after each step every back-reference list holds exactly one line
// for each record whose fields refer to it, and the cleanup then finds
// nothing to change.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/dictionary/dictionary_test_support.h"

namespace dictionary {
namespace {

using Key = std::pair<int16_t, std::string>;

// Puts two record types through a seeded random run and compares the stored back-reference lists
// with those worked out afresh from the field values. Records and Values read the store anew at
// each call, so the test keeps no model of its own that could drift from it. ExpectListsExact does
// the comparison after each change, and once more after the final cleanup. The types must be
// defined before any helper runs, because the helpers look records up by comp and holder.
class RecordInvariantTest : public testing::DictionaryTest {
 protected:
  std::vector<Key> Records() {
    std::vector<Key> keys;
    for (int16_t type : {comp, holder}) {
      char name[kRecordNameSize];
      // First and Next both fill the same name buffer, so each name is copied into the key before
      // the next call; a zero return ends the type.
      for (int16_t f = RecordStoreFirst(type, name); f; f = RecordStoreNext(name)) {
        keys.emplace_back(type, name);
      }
    }
    return keys;
  }
  std::vector<std::string> Values(const Key& key) {
    return ReadValues(key.first, key.second, static_cast<size_t>(GetRecordTypeFieldCount(key.first)));
  }
  void ExpectListsExact(const std::string& step) {
    const std::map<Key, std::set<Key>> implied = testing::ImpliedStructureLines(Records());
    const std::vector<Key> records = Records();
    // A target that is not in the store has no list to compare below, so dangling fields need this
    // check of their own.
    for (const auto& [target, referrers] : implied) {
      EXPECT_NE(std::find(records.begin(), records.end(), target), records.end())
          << step << ": a field still names the missing " << target.first << "/" << target.second;
    }
    for (const Key& key : Records()) {
      const std::multiset<Key> lines = testing::StructureLinesOf(key);
      const auto it = implied.find(key);
      const std::set<Key> want = it == implied.end() ? std::set<Key>{} : it->second;
      // The lines are a multiset so that a doubled line fails. A holder naming S in both fields is
      // one referrer in the set and must have exactly one line.
      EXPECT_EQ(lines, std::multiset<Key>(want.begin(), want.end()))
          << step << ": list of " << key.first << "/" << key.second;
    }
  }
  int16_t comp = 0, holder = 0;
};

TEST_F(RecordInvariantTest, ListsFollowTheFieldsThroughRandomChanges) {
  comp = DefineType("Comp", "3Label\r");
  holder = DefineType("Holder", "4Part\r4Fixed/Comp\r");
  // The fixed seed gives the same sequence on each run, so a failing step can be reproduced.
  std::mt19937 random(20261227);
  // n must be above zero, which is why the callers check for empty lists before picking from them.
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  int made = 0;
  for (int step = 0; step < 300; ++step) {
    const std::vector<Key> records = Records();
    std::vector<std::string> comps, holders;
    for (const Key& k : records) (k.first == comp ? comps : holders).push_back(k.second);
    // An empty store leaves nothing to change, so the step creates a component.
    const int op = records.empty() ? 0 : pick(5);
    std::string what;
    if (op <= 1) {
      // A new record: a component, or a holder of random targets.
      const std::string name = "R" + std::to_string(made++);
      // A holder needs a component for its Fixed field, so without one op 1 makes a component too.
      if (op == 0 || comps.empty()) {
        testing::EditedRecord edit(comp, name, comp, name, {"x"});
        ASSERT_EQ(edit.Commit(), 1);
      } else {
        std::string part = "undefined";
        // Part is of free form and carries the type, as in "Holder/R3". Once holders exist, about
        // half the picks name a holder, a quarter a component and a quarter stay "undefined".
        if (!holders.empty() && pick(2)) part = "Holder/" + holders[static_cast<size_t>(pick(static_cast<int>(holders.size())))];
        else if (pick(2)) part = "Comp/" + comps[static_cast<size_t>(pick(static_cast<int>(comps.size())))];
        const std::string fixed = comps[static_cast<size_t>(pick(static_cast<int>(comps.size())))];
        testing::EditedRecord edit(holder, name, holder, name, {part, fixed});
        ASSERT_EQ(edit.Commit(), 1);
      }
      what = "new " + name;
    } else if (op == 2) {
      // An existing holder retargeted.
      if (holders.empty() || comps.empty()) continue;
      const std::string name = holders[static_cast<size_t>(pick(static_cast<int>(holders.size())))];
      std::vector<std::string> values = Values({holder, name});
      // Only Fixed changes and Part keeps its stored value. The old target may lose its last
      // referrer here and be deleted by the commit.
      values[1] = comps[static_cast<size_t>(pick(static_cast<int>(comps.size())))];
      testing::EditedRecord edit(holder, name, holder, name, values);
      ASSERT_EQ(edit.Commit(), 1);
      what = "retarget " + name;
    } else if (op == 3) {
      const Key key = records[static_cast<size_t>(pick(static_cast<int>(records.size())))];
      // Renaming a holder that refers to itself is left out: its parent is
      // itself, not yet written under the new name.
      const std::string name = "R" + std::to_string(made++);
      // The number in the name is never used again, so a rename cannot land on an existing record.
      testing::EditedRecord edit(key.first, key.second, key.first, name, Values(key));
      if (testing::RefersToItself(edit)) continue;
      ASSERT_EQ(edit.Commit(), 1);
      what = "rename " + key.second + " to " + name;
    } else {
      const Key key = records[static_cast<size_t>(pick(static_cast<int>(records.size())))];
      // This can remove more than one record, since targets that only this one referred to go too,
      // and parents' fields turn to "undefined".
      ASSERT_EQ(DeleteDictionaryRecord(key.first, key.second.c_str()), 1);
      what = "delete " + key.second;
    }
    ExpectListsExact(what);
    // Stopping at the first bad step keeps its message from being buried under later ones.
    if (::testing::Test::HasFailure()) return;
  }
  const auto snapshot = [&] {
    std::map<Key, std::vector<std::string>> all;
    for (const Key& key : Records()) all[key] = Values(key);
    return all;
  };
  const auto before = snapshot();
  ASSERT_EQ(CleanupDictionary(), 1);
  for (const auto& [key, values] : snapshot()) {
    // at() throws for a record the cleanup added, and the size check below catches one it removed.
    EXPECT_EQ(values, before.at(key)) << key.first << "/" << key.second;
  }
  EXPECT_EQ(snapshot().size(), before.size());
  // The snapshots hold field values only, so the lists are checked separately.
  ExpectListsExact("cleanup");
}

}  // namespace
}  // namespace dictionary
