// Commits cut short: a child process killed at every write and commit of a
// small save (and at many bytes inside each write), and at random points of
// a long run; injected write failures and a full disk at every write. After
// reopening, the store is the one before or after the commit, whole.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "dictionary/record_store.h"
#include "dictionary/record_store_testing.h"
#include "tests/dictionary/record_store_test_support.h"

namespace dictionary {
namespace {

using testing::AllRecords;
using testing::Fields;
using testing::ReadRecord;

const std::vector<int16_t> kTypes = {1, 2};


// Runs the body in a child process; whether it died of SIGKILL.
bool KilledInChild(const std::function<void()>& body) {
  pid_t pid = fork();
  if (pid == 0) {
    body();
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

class RecordStoreCrashTest : public testing::StoreTest {
 protected:
  void SetUp() override {
    testing::StoreTest::SetUp();
    // The store before the commit: a few records in both files.
    ASSERT_EQ(RecordStoreOpen(1, base_.c_str(), 0), 1);
    for (int i = 0; i < 30; ++i) ASSERT_EQ(testing::NewRecord(1, "r" + std::to_string(i), {std::string(40, 'a')}), 1);
    ASSERT_EQ(testing::NewRecord(2, "long", {std::string(1500, 'l')}), 1);
    ASSERT_EQ(RecordStoreSave(), 1);
    before_ = AllRecords(kTypes);
    ASSERT_EQ(RecordStoreClose(), 1);
    // The store after it, and the writes the commit makes.
    std::string probe = testing::StoreBase("probe");
    testing::CopyStore(base_, probe);
    ASSERT_EQ(RecordStoreOpen(0, probe.c_str(), 0), 1);
    Change();
    after_ = AllRecords(kTypes);
    ResetStoreIoCount();
    ASSERT_EQ(RecordStoreSave(), 1);
    commitIo_ = CountStoreIo();
    ASSERT_EQ(RecordStoreClose(), 1);
    ASSERT_NE(before_, after_);
  }
  void TearDown() override {
    SetStoreIoFault(nullptr);
    testing::StoreTest::TearDown();
  }
  // The changes of the small commit: a new record, a rewrite that moves, a
  // deletion, a two-piece record grown.
  static void Change() {
    testing::NewRecord(1, "new", {"fresh"});
    testing::UpdateRecord(1, "r3", {std::string(700, 'b')});
    RecordStoreDelete(1, "r7");
    testing::UpdateRecord(2, "long", {std::string(2500, 'm')});
  }
  // Opens the store as a crash or failure left it: it must be whole.
  std::vector<ReadRecord> Reopened(const std::string& base) {
    EXPECT_EQ(RecordStoreOpen(0, base.c_str(), 0), 1);
    std::vector<ReadRecord> records = AllRecords(kTypes);
    EXPECT_EQ(RecordStoreCheck(), 1);
    EXPECT_EQ(RecordStoreClose(), 1);
    return records;
  }
  std::vector<ReadRecord> before_, after_;
  uint32_t commitIo_ = 0;
};

TEST_F(RecordStoreCrashTest, AKillAtAnyWriteOfACommitLeavesTheStoreBeforeOrAfterIt) {
  ASSERT_GT(commitIo_, 5u);
  int runs = 0, afters = 0;
  for (uint32_t at = 0; at < commitIo_; ++at) {
    // Whole writes, and cuts inside them (the first is the journal, where
    // every 41st byte is tried).
    std::vector<uint32_t> cuts = {0, 1, 6, 511, 1023, 1u << 30};
    if (at == 0) {
      for (uint32_t b = 2; b < 12600; b += 41) cuts.push_back(b);
    }
    for (uint32_t bytes : cuts) {
      std::string base = testing::StoreBase("crash");
      testing::CopyStore(base_, base);
      std::remove((base + ".jnl").c_str());
      bool killed = KilledInChild([&] {
        if (!RecordStoreOpen(0, base.c_str(), 0)) _exit(1);
        Change();
        StoreIoFault fault{at, bytes, true};
        SetStoreIoFault(&fault);
        RecordStoreSave();
        _exit(2);  // the fault was never reached
      });
      ASSERT_TRUE(killed) << "at " << at << " bytes " << bytes;
      std::vector<ReadRecord> got = Reopened(base);
      bool asBefore = got == before_, asAfter = got == after_;
      ASSERT_TRUE(asBefore || asAfter) << "at " << at << " bytes " << bytes;
      afters += asAfter;
      ++runs;
      EXPECT_FALSE(testing::FileExists(base + ".jnl"));
    }
  }
  // Both outcomes occur: before the journal is whole, and after.
  EXPECT_GT(afters, 0);
  EXPECT_LT(afters, runs);
}

TEST_F(RecordStoreCrashTest, AFailedWriteOrAFullDiskFailsTheSaveAndKeepsTheLastCommit) {
  for (uint32_t at = 0; at < commitIo_; ++at) {
    for (uint32_t bytes : {0u, 100u}) {
      std::string base = testing::StoreBase("fail");
      testing::CopyStore(base_, base);
      ASSERT_EQ(RecordStoreOpen(0, base.c_str(), 0), 1);
      Change();
      StoreIoFault fault{at, bytes, false};
      SetStoreIoFault(&fault);
      int16_t saved = RecordStoreSave();
      SetStoreIoFault(nullptr);
      // Only the journal's last emptying may fail after the commit is done.
      EXPECT_EQ(saved, at + 1 == commitIo_ ? 1 : 0) << "at " << at;
      ASSERT_EQ(RecordStoreClose(), 1);
      EXPECT_EQ(Reopened(base), saved ? after_ : before_) << "at " << at << " bytes " << bytes;
    }
  }
  // A save that failed can be made again.
  std::string base = testing::StoreBase("retry");
  testing::CopyStore(base_, base);
  ASSERT_EQ(RecordStoreOpen(0, base.c_str(), 0), 1);
  Change();
  StoreIoFault fault{commitIo_ / 2, 0, false};
  SetStoreIoFault(&fault);
  EXPECT_EQ(RecordStoreSave(), 0);
  SetStoreIoFault(nullptr);
  EXPECT_EQ(RecordStoreModified(), 1);
  EXPECT_EQ(RecordStoreSave(), 1);
  ASSERT_EQ(RecordStoreClose(), 1);
  EXPECT_EQ(Reopened(base), after_);
}

TEST_F(RecordStoreCrashTest, AWholeJournalWrittenOverALongerOneIsFinishedAfterAKill) {
  // A large commit, then a small one whose journal lands over the first
  // one's, the file not cut; the kill comes after the journal is committed
  // and before any byte of the files is written.
  auto large = [] {
    for (int i = 0; i < 40; ++i) testing::NewRecord(2, "big" + std::to_string(i), {std::string(900, 'z')});
  };
  std::string probe = testing::StoreBase("probe2");
  testing::CopyStore(base_, probe);
  ASSERT_EQ(RecordStoreOpen(0, probe.c_str(), 0), 1);
  large();
  ASSERT_EQ(RecordStoreSave(), 1);
  Change();
  std::vector<ReadRecord> expected = AllRecords(kTypes);
  ASSERT_EQ(RecordStoreClose(), 1);

  std::string base = testing::StoreBase("over");
  testing::CopyStore(base_, base);
  bool killed = KilledInChild([&] {
    if (!RecordStoreOpen(0, base.c_str(), 0)) _exit(1);
    large();
    if (!RecordStoreSave()) _exit(1);
    Change();
    StoreIoFault fault{2, 0, true};  // the journal's write and commit, then the files
    SetStoreIoFault(&fault);
    RecordStoreSave();
    _exit(2);
  });
  ASSERT_TRUE(killed);
  EXPECT_EQ(Reopened(base), expected);
  EXPECT_FALSE(testing::FileExists(base + ".jnl"));
}

// A long seeded run of changes with a save every few of them.
void LongRun(uint32_t seed, const std::function<void(int saves)>& saved) {
  std::mt19937 rng(seed);
  int saves = 0;
  for (int step = 0; step < 240; ++step) {
    std::string name = "k" + std::to_string(rng() % 60);
    switch (rng() % 4) {
      case 0:
      case 1: testing::UpdateRecord(1, name, {std::string(rng() % 1800, static_cast<char>('a' + step % 26))}); break;
      case 2: RecordStoreDelete(1, name.c_str()); break;
      default: {
        char other[16];
        std::snprintf(other, sizeof other, "k%u", static_cast<unsigned>(rng() % 60));
        RecordStoreRename(1, name.c_str(), 1, other);
      }
    }
    if (step % 12 == 11) {
      if (RecordStoreSave()) saved(++saves);
    }
  }
}

TEST_F(RecordStoreCrashTest, AKillAtRandomPointsOfALongRunLeavesACommittedState) {
  // The states after each save, from a run without faults.
  std::vector<std::vector<ReadRecord>> states;
  std::string dry = testing::StoreBase("dry");
  testing::CopyStore(base_, dry);
  ASSERT_EQ(RecordStoreOpen(0, dry.c_str(), 0), 1);
  states.push_back(AllRecords(kTypes));
  ResetStoreIoCount();
  LongRun(77, [&](int) { states.push_back(AllRecords(kTypes)); });
  uint32_t total = CountStoreIo();
  ASSERT_EQ(RecordStoreClose(), 1);
  ASSERT_GT(states.size(), 10u);
  std::mt19937 rng(5);
  for (int run = 0; run < 12; ++run) {
    uint32_t at = static_cast<uint32_t>(rng() % total);
    std::string base = testing::StoreBase("long");
    testing::CopyStore(base_, base);
    std::remove((base + ".jnl").c_str());
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    bool killed = KilledInChild([&] {
      close(pipeEnds[0]);
      if (!RecordStoreOpen(0, base.c_str(), 0)) _exit(1);
      StoreIoFault fault{at, static_cast<uint32_t>(rng() % 1500), true};
      SetStoreIoFault(&fault);
      LongRun(77, [&](int saves) {
        if (write(pipeEnds[1], &saves, sizeof saves) != sizeof saves) _exit(3);
      });
      _exit(2);
    });
    close(pipeEnds[1]);
    int saves = 0, got = 0;
    while (read(pipeEnds[0], &got, sizeof got) == sizeof got) saves = got;
    close(pipeEnds[0]);
    ASSERT_TRUE(killed) << "at " << at;
    std::vector<ReadRecord> records = Reopened(base);
    // Every committed record is there: the last save's state, or the next
    // one when the kill came inside its commit.
    bool committed = records == states[static_cast<size_t>(saves)] ||
                     (static_cast<size_t>(saves) + 1 < states.size() &&
                      records == states[static_cast<size_t>(saves) + 1]);
    EXPECT_TRUE(committed) << "at " << at << " after save " << saves;
  }
}

}  // namespace
}  // namespace dictionary
