// The Open dialog for diagrams lists a person's own .QVD files under its
// first filter, and the chosen file's extension tells the two diagram
// types apart.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/commdlg/file_dialog.h"
#include "platform/kernel/file_paths.h"
#include "store/file_dialogs.h"
#include "store/file_types.h"

namespace store {
namespace {

class OpenDiagramFilterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_ = std::getenv("QUORVEL_WINDIR");
    std::strcpy(directory_, win::ProgramPathOf(host_).c_str());
    win::ClearFileDialogAnswers();
  }
  void TearDown() override { win::ClearFileDialogAnswers(); }
  uint32_t Open(uint32_t mask, const std::string& name, uint32_t index) {
    win::AnswerFileDialog(name, index);
    path_[0] = title_[0] = '\0';
    return ChooseOpenFile(0, mask, kFileTypeDiagram, 0, nullptr, path_, title_, directory_, 128);
  }
  std::string host_;
  char path_[128] = {}, title_[128] = {}, directory_[128] = {};
};

TEST_F(OpenDiagramFilterTest, FirstFilterShowsBothDiagramPatterns) {
  for (const char* name : {"mine.qvd", "old.rld", "upper.QVD"}) std::ofstream(host_ + "/" + name) << "x";
  const uint32_t kBoth = kFileTypeDiagram | kFileTypeQuorvelDiagram;
  struct Case {
    const char* name;
    uint32_t index;
    uint32_t type;
  } cases[] = {
      {"mine.qvd", 1, kFileTypeQuorvelDiagram},
      {"upper.QVD", 1, kFileTypeQuorvelDiagram},
      {"old.rld", 1, kFileTypeDiagram},
      {"mine.qvd", 2, kFileTypeQuorvelDiagram},
      // The second filter is the .QVD one only: an .RLD chosen there stays
      // what the filter says, as before.
      {"old.rld", 2, kFileTypeQuorvelDiagram},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Open(kBoth, c.name, c.index), c.type) << c.name << " " << c.index;
    const win::FileDialogRequest& r = win::LastFileDialogRequest();
    ASSERT_EQ(r.filters.size(), 2u);
    EXPECT_EQ(r.filters[0].first, "Diagram Files(*.RLD)") << "the table's own description";
    EXPECT_EQ(r.filters[0].second, "*.rld;*.qvd");
    EXPECT_EQ(r.filters[1].second, "*.qvd");
    EXPECT_EQ(r.filterIndex, 1u);
  }
}

TEST_F(OpenDiagramFilterTest, OtherDialogsKeepTheirFilters) {
  std::ofstream(host_ + "/old.rld") << "x";
  // Only the earlier diagram type offered: nothing to widen, and a .QVD
  // cannot be slipped in under it.
  EXPECT_EQ(Open(kFileTypeDiagram, "old.rld", 1), kFileTypeDiagram);
  EXPECT_EQ(win::LastFileDialogRequest().filters.at(0).second, "*.rld");
  // Save As keeps one pattern per type: the filter chosen is the format
  // written.
  win::AnswerFileDialog("new", 1);
  path_[0] = '\0';
  EXPECT_EQ(ChooseSaveFile(0, kFileTypeDiagram | kFileTypeQuorvelDiagram, kFileTypeDiagram, 0, nullptr,
                           path_, title_, directory_, 128),
            kFileTypeDiagram);
  EXPECT_EQ(win::LastFileDialogRequest().filters.at(0).second, "*.rld");
}

}  // namespace
}  // namespace store
