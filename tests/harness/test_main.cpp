// The main of every test program. Each test gets a Windows directory of its
// own, made fresh before it starts and removed after it ends, so no test sees
// another's settings files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/kernel/modal_answers.h"
#include "tests/harness/harness.h"

namespace {

class FreshWindowsDirectory : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo& info) override {
    // A modal call nobody answers fails the test instead of blocking;
    // death tests keep the default handler, which aborts.
    std::string suite = info.test_suite_name();
    bool death = suite.size() >= 5 && (suite.ends_with("Death") || suite.ends_with("DeathTest"));
    win::SetUnansweredModalHandler(death ? nullptr : harness::FailOnUnansweredModal);
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quorvel-test-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) {
      dir_ = made;
      setenv("QUORVEL_WINDIR", made, 1);
    }
  }
  void OnTestEnd(const testing::TestInfo&) override {
    if (!dir_.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(dir_, ignored);
      dir_.clear();
    }
  }

 private:
  std::string dir_;
};

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new FreshWindowsDirectory);
  return RUN_ALL_TESTS();
}
