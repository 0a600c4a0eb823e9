// The Import Text dialogs' information line: the file's length and path in
// at most 127 characters, a long path shortened to its file title.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "resources/program_resources.h"
#include "shell/text_picture_exchange.h"

namespace {

TEST(ImportInfoLine, NamesTheLengthAndPathInAtMost127Characters) {
  resources::InstallProgramResources();
  const std::string longFolder = "C:\\" + std::string(100, 'D') + "\\";
  struct Case {
    int32_t length;
    std::string path;
    std::string line;
  };
  for (const Case& c : {Case{25000, "C:\\TEXT\\PLAIN.TXT", "There are 25000 characters in the file C:\\TEXT\\PLAIN.TXT."},
                        Case{7, longFolder + "NOTES.TXT", "There are 7 characters in the file NOTES.TXT."},
                        Case{7, std::string(150, 'N'),
                             ("There are 7 characters in the file " + std::string(150, 'N')).substr(0, 127)}}) {
    char out[shell::kInfoLineSize + 1];
    std::memset(out, 'x', sizeof out);
    shell::ComposeImportInfoLine(out, c.length, c.path.c_str());
    EXPECT_EQ(std::string(out), c.line);
  }
}

}  // namespace
