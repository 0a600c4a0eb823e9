// The main of every test program. Each test gets a Windows directory of its
// own, made fresh before it starts and removed after it ends, so no test sees
// another's settings files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class FreshWindowsDirectory : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo&) override {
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
