// The command line: one option word, then a file name that must exist.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/kernel/kernel.h"
#include "platform/kernel/file_paths.h"
#include "shell/document_names.h"
#include "shell/startup.h"

namespace {

// The document path and title are global to the shell and the working directory to the process, so
// both are put back around each test.
class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // QUORVEL_WINDIR must be set, because a std::string cannot be built from a null pointer.
    dir_ = std::getenv("QUORVEL_WINDIR");
    // With a null buffer getcwd allocates the text itself, which is why TearDown releases it with
    // free.
    old_ = getcwd(nullptr, 0);
    // The relative names in the tests, such as plant.qvd, are looked up from here.
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    std::filesystem::create_directories(dir_ + "/my models");
    std::ofstream(dir_ + "/plant.qvd") << "x";
    std::ofstream(dir_ + "/my models/big plant.qvd") << "x";
    shell::ClearDocumentPathAndTitle();
  }
  void TearDown() override {
    if (old_) {
      (void)chdir(old_);
      std::free(old_);
    }
    shell::ClearDocumentPathAndTitle();
  }
  std::string Program(const std::string& host) { return win::ProgramPathOf(host); }
  std::string dir_;
  char* old_ = nullptr;
};

TEST_F(CommandLineTest, OptionWordsInAnyCaseAfterHyphenOrSlash) {
  struct Case {
    const char* line;
    int16_t embedding, noSplash;
  } cases[] = {
      {"", 0, 0},           {"-Embedding", 1, 0}, {"/embedding", 1, 0}, {"  -NOSPLASH", 0, 1},
      {"/nosplash", 0, 1},  {"-verbose", 0, 0},   {"Embedding", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // A fresh result for each case, so no flag can carry over from the line before.
    shell::CommandLineResult r;
    EXPECT_EQ(shell::ParseCommandLine(c.line, &r), 0);
    EXPECT_EQ(r.embedding, c.embedding);
    EXPECT_EQ(r.noSplash, c.noSplash);
    EXPECT_EQ(r.fileGiven, 0);
  }
}

TEST_F(CommandLineTest, AFileInTheCurrentDirectoryBecomesTheDocument) {
  shell::CommandLineResult r;
  EXPECT_EQ(shell::ParseCommandLine("-nosplash plant.qvd", &r), 1);
  EXPECT_EQ(r.noSplash, 1);
  EXPECT_EQ(r.fileGiven, 1);
  EXPECT_STREQ(shell::DocumentTitle(), "plant.qvd");
  std::string path = shell::DocumentPathText();
  EXPECT_EQ(win::HostPathOf(path.c_str()), dir_ + "/plant.qvd");
  std::string directory = shell::DocumentDirectory();
  // The directory text ends with its own separator: directory and name join to the path with
  // nothing between them.
  EXPECT_EQ(path, directory + "plant.qvd");
}

TEST_F(CommandLineTest, AQuotedNameWithBlanksIsOneFileName) {
  std::string line = "\"" + Program(dir_ + "/my models/big plant.qvd") + "\"";
  shell::CommandLineResult r;
  EXPECT_EQ(shell::ParseCommandLine(line.c_str(), &r), 1);
  EXPECT_STREQ(shell::DocumentTitle(), "big plant.qvd");
  // Unquoted, the name ends at the first blank and names no file.
  std::string bare = "my models/big plant.qvd";
  // The name tried here is just "my", which is a different entry from the folder "my models". The
  // failed parse also drops the title "big plant.qvd" left by the successful one above.
  EXPECT_EQ(shell::ParseCommandLine(bare.c_str(), &r), 0);
  EXPECT_STREQ(shell::DocumentTitle(), "");
}

TEST_F(CommandLineTest, AMissingFileOrASecondOptionWordIsIgnored) {
  shell::CommandLineResult r;
  EXPECT_EQ(shell::ParseCommandLine("plant.qvd", &r), 1);
  // The document set by the line before must not survive: a name that is not found clears path and
  // title as well as returning 0.
  EXPECT_EQ(shell::ParseCommandLine("nothere.qvd", &r), 0);
  EXPECT_EQ(r.fileGiven, 0);
  EXPECT_STREQ(shell::DocumentTitle(), "");
  EXPECT_STREQ(shell::DocumentPathText(), "");
  // The second option word, hyphen and all, is taken as the file name.
  EXPECT_EQ(shell::ParseCommandLine("-nosplash -embedding", &r), 0);
  // The option counts although the call returned 0, since the return value tells only whether a
  // file was found.
  EXPECT_EQ(r.noSplash, 1);
  EXPECT_EQ(r.embedding, 0);
  // A folder is not a file.
  EXPECT_EQ(shell::ParseCommandLine("\"my models\"", &r), 0);
}

}  // namespace
