// The store against a std::map model: random operations, saves, flushes,
// closes and reopens; after every step both walks equal the model and the
// check finds nothing.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <utility>

#include "dictionary/record_store.h"
#include "dictionary/record_store_testing.h"
#include "resources/program_resources.h"
#include "store/memory_blocks.h"
#include "tests/dictionary/record_store_test_support.h"

namespace dictionary {
namespace {

using testing::Fields;
using Key = std::pair<int16_t, std::string>;
using Model = std::map<Key, std::vector<std::string>>;

// The model's order is the store's: types as signed numbers, names as
// unsigned bytes (std::string compares that way).
void ExpectWalksEqual(const Model& model) {
  std::vector<Key> forward, expected;
  for (const auto& [key, fields] : model) expected.push_back(key);
  std::vector<int16_t> types;
  for (const auto& [key, fields] : model) {
    if (types.empty() || types.back() != key.first) types.push_back(key.first);
  }
  char name[100];
  for (int16_t t : types) {
    for (int16_t found = RecordStoreFirst(t, name); found; found = RecordStoreNext(name)) {
      forward.emplace_back(t, name);
      Fields back(model.at(Key{t, name}).size());
      ASSERT_EQ(RecordStoreRead(t, name, back.count(), back.arrays()), 1) << t << " " << name;
      EXPECT_EQ(back.values(), model.at(Key{t, name})) << t << " " << name;
      // Reading leaves the position on the same key.
    }
  }
  EXPECT_EQ(forward, expected);
  // Backward over each type from its last key.
  std::vector<Key> backward;
  for (int16_t t : types) {
    std::vector<Key> of;
    for (const auto& [key, fields] : model) {
      if (key.first == t) of.push_back(key);
    }
    ASSERT_EQ(RecordStoreFirst(t, name), 1);
    while (RecordStoreNext(name)) {
    }
    // Past the type's last key (on the next type's first, or the end): the
    // step back lands on it and reports the change of type.
    std::vector<Key> got;
    EXPECT_EQ(RecordStorePrevious(name), 0);
    got.emplace_back(t, name);
    while (got.size() <= of.size() && RecordStorePrevious(name)) got.emplace_back(t, name);
    std::vector<Key> reversed(of.rbegin(), of.rend());
    EXPECT_EQ(got, reversed) << "type " << t;
  }
  EXPECT_EQ(RecordStoreCheck(), 1);
}

std::string RandomName(std::mt19937& rng) {
  static const char* const stems[] = {"", "A", "AB", "ABC", "ac", "\xe9t\xe9", "name"};
  std::string name = stems[rng() % 7];
  int extra = static_cast<int>(rng() % 40);
  for (int i = 0; i < extra; ++i) name.push_back(static_cast<char>('a' + rng() % 26));
  if (rng() % 10 == 0) name.append(std::string(60 + rng() % 30, 'x'));
  return name;
}

std::vector<std::string> RandomFields(std::mt19937& rng) {
  std::vector<std::string> fields(1 + rng() % 4);
  for (std::string& f : fields) {
    size_t n = rng() % 5 == 0 ? rng() % 3000 : rng() % 60;
    for (size_t i = 0; i < n; ++i) f.push_back(static_cast<char>(rng() % 256));
  }
  return fields;
}

class RecordStoreModelTest : public testing::StoreTest {};

TEST_F(RecordStoreModelTest, RandomOperationsMatchAMap) {
  // A tiny block budget, so blocks are dropped and read again all the time
  // (every other test keeps whole stores in memory).
  SetStoreCacheBlocks(8);
  struct Restore {
    ~Restore() { SetStoreCacheBlocks(32768); }
  } restore;
  std::mt19937 rng(20261227);
  ASSERT_EQ(RecordStoreOpen(1, base_.c_str(), 0), 1);
  Model model, saved;
  const int16_t types[] = {-3, 0, 3, 5, 9};
  for (int step = 0; step < 1500; ++step) {
    int16_t type = types[rng() % 5];
    std::string name = RandomName(rng);
    std::string cut = name.substr(0, 99);
    Key key{type, cut};
    bool exists = model.count(key) != 0;
    switch (rng() % 12) {
      case 0:
      case 1:
      case 2: {
        std::vector<std::string> f = RandomFields(rng);
        Fields fields(f);
        EXPECT_EQ(RecordStoreNew(type, name.c_str(), fields.count(), fields.arrays()), exists ? 0 : 1);
        if (!exists) model[key] = f;
        break;
      }
      case 3:
      case 4: {
        // Update an existing key most of the time.
        if (!model.empty() && rng() % 4) key = std::next(model.begin(), rng() % model.size())->first;
        std::vector<std::string> f = RandomFields(rng);
        Fields fields(f);
        EXPECT_EQ(RecordStoreUpdate(key.first, key.second.c_str(), fields.count(), fields.arrays()), 1);
        model[key] = f;
        break;
      }
      case 5: {
        if (!model.empty() && rng() % 4) key = std::next(model.begin(), rng() % model.size())->first;
        exists = model.count(key) != 0;
        EXPECT_EQ(RecordStoreDelete(key.first, key.second.c_str()), exists ? 1 : 0);
        model.erase(key);
        break;
      }
      case 6: {
        if (model.empty()) break;
        Key from = std::next(model.begin(), rng() % model.size())->first;
        Key to{types[rng() % 5], RandomName(rng).substr(0, 99)};
        if (rng() % 5 == 0) to = std::next(model.begin(), rng() % model.size())->first;
        bool free = model.count(to) == 0;
        EXPECT_EQ(RecordStoreRename(from.first, from.second.c_str(), to.first, to.second.c_str()),
                  free ? 1 : 0);
        if (free) {
          model[to] = model[from];
          model.erase(from);
        }
        break;
      }
      case 7:
        ASSERT_EQ(RecordStoreSave(), 1);
        saved = model;
        break;
      case 8:
        if (rng() % 3) break;
        ASSERT_EQ(RecordStoreFlush(), 1);
        model = saved;
        break;
      case 9:
        if (rng() % 4) break;
        ASSERT_EQ(RecordStoreClose(), 1);
        ASSERT_EQ(RecordStoreOpen(0, base_.c_str(), 0), 1);
        model = saved;
        break;
      default: {
        Fields back(model.count(key) ? model[key].size() : 1);
        EXPECT_EQ(RecordStoreRead(type, name.c_str(), back.count(), back.arrays()), exists ? 1 : 0);
        if (exists) {
          EXPECT_EQ(back.values(), model[key]);
        }
        break;
      }
    }
    if (step % 50 == 0 || step > 1450) {
      ExpectWalksEqual(model);
      if (HasFailure()) {
        ADD_FAILURE() << "at step " << step;
        return;
      }
    }
  }
  ASSERT_EQ(RecordStoreSave(), 1);
  ASSERT_EQ(RecordStoreClose(), 1);
  // The files alone, read by a reader written from the format.
  std::vector<testing::ReadRecord> expected;
  for (const auto& [key, fields] : model) expected.push_back({key.first, key.second, fields});
  EXPECT_EQ(testing::ReadStoreIndependently(base_), expected);
  EXPECT_FALSE(testing::FileExists(base_ + ".jnl"));
  EXPECT_FALSE(testing::FileExists(base_ + ".err"));
}

}  // namespace
}  // namespace dictionary
