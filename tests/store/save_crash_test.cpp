// A save killed at any instant: real child processes save a large diagram
// over an existing file and are killed with SIGKILL at random instants and
// right after each step of the save. After every kill the target is the
// old file or the new one, byte for byte; the next save leaves no
// temporary file of the program in the folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/kernel/clock.h"
#include "platform/kernel/file_paths.h"
#include "store/document_files.h"
#include "store/document_files_testing.h"
#include "store/object_table.h"
#include "store/utility.h"
#include "tests/store/store_test_support.h"

namespace store {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<char>;

constexpr int kNodes = 20000;
constexpr int kNodesPerPage = 200;
constexpr int kRandomKills = 200;

Bytes ReadAll(const std::string& host) {
  std::ifstream in(host, std::ios::binary | std::ios::ate);
  Bytes bytes(in ? static_cast<size_t>(in.tellg()) : 0);
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

void WriteAll(const std::string& host, const Bytes& bytes) {
  std::ofstream(host, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

SaveStep g_killAfter;
void KillHere(SaveStep step) {
  if (step == g_killAfter) raise(SIGKILL);
}

class SaveCrash : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saves stamp the pages with the time: one instant makes every save of
    // one document the same bytes.
    win::UseSteppedClock(1000, win::LocalTime{2026, 3, 4, 10, 20, 30, 0});
    folder_ = fs::canonical(std::getenv("QUORVEL_WINDIR")).string();
    target_ = folder_ + "/model.qvd";
    // Pages of a few hundred nodes each: a list is appended to at its end.
    StoreTree tree = ResetStoreWithRoot();
    ObjectId page = 0;
    for (int i = 0; i < kNodes; ++i) {
      if (i % kNodesPerPage == 0) page = AddTestPage(tree);
      ObjectId node = AddTestNode(page, static_cast<int16_t>(i % 20 * 5),
                                  static_cast<int16_t>(i % kNodesPerPage / 20 * 5), 4, 4);
      if (i == 0) first_ = node;
    }
  }
  void TearDown() override {
    SetSaveStepObserver(nullptr);
    win::UseRealClock();
  }
  bool Save() {
    char path[kPathBufferSize], title[kPathBufferSize] = "model.qvd", dir[kPathBufferSize] = {};
    std::snprintf(path, sizeof path, "%s", win::ProgramPathOf(target_).c_str());
    return SaveFileAs(kSaveWholeDiagram, nullptr, path, title, dir, 0, nullptr, 0) != 0;
  }
  // A child saving over the old file, killed after `delay` or by its own
  // observer; false when the child could not be made.
  bool SaveInChild(std::chrono::microseconds delay, bool observed) {
    pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
      if (observed) SetSaveStepObserver(KillHere);
      Save();
      _exit(0);
    }
    if (!observed) {
      std::this_thread::sleep_for(delay);
      kill(child, SIGKILL);
    }
    waitpid(child, nullptr, 0);
    return true;
  }
  std::vector<std::string> ProgramTempFiles() {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(folder_)) {
      std::string name = e.path().filename().string();
      if (name.rfind("QV", 0) == 0) found.push_back(name);
    }
    return found;
  }
  std::string folder_, target_;
  ObjectId first_ = 0;
};

TEST_F(SaveCrash, TheTargetIsAlwaysTheOldOrTheNewFile) {
  ASSERT_TRUE(Save());
  const Bytes before = ReadAll(target_);
  SetObjectField(first_, ObjectField::CenterX, 12345 << 13);
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(Save());
  auto saveTime = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - start);
  const Bytes after = ReadAll(target_);
  ASSERT_NE(before, after);
  ASSERT_GT(after.size(), 1000000u) << "a large diagram";

  struct StepCase {
    SaveStep step;
    const Bytes* expected;
  };
  for (StepCase c : {StepCase{SaveStep::Created, &before}, {SaveStep::Written, &before},
                     {SaveStep::Flushed, &before}, {SaveStep::Replaced, &after}}) {
    SCOPED_TRACE(static_cast<int>(c.step));
    WriteAll(target_, before);
    g_killAfter = c.step;
    ASSERT_TRUE(SaveInChild({}, true));
    EXPECT_TRUE(ReadAll(target_) == *c.expected);
  }

  // Random instants over the child's whole life, a little past the time a
  // save takes, so that kills land in every step and some saves finish.
  std::mt19937 random(12);
  std::uniform_int_distribution<int64_t> instant(0, saveTime.count() * 3 / 2);
  int olds = 0, news = 0;
  for (int trial = 0; trial < kRandomKills; ++trial) {
    WriteAll(target_, before);
    ASSERT_TRUE(SaveInChild(std::chrono::microseconds(instant(random)), false));
    Bytes now = ReadAll(target_);
    bool old = now == before, fresh = now == after;
    ASSERT_TRUE(old || fresh) << "trial " << trial << ": " << now.size() << " bytes";
    olds += old;
    news += fresh;
  }
  EXPECT_GT(olds, 0);
  EXPECT_GT(news, 0);

  ASSERT_TRUE(Save());
  EXPECT_TRUE(ReadAll(target_) == after);
  EXPECT_EQ(ProgramTempFiles(), std::vector<std::string>{}) << "the next save cleared them";
}

}  // namespace
}  // namespace store
