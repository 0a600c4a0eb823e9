// A diagram written on a machine of the other byte order, as a person uses
// it: opened from the File menu, saved under a new name with Save As and
// opened again, its attribute items read the same every time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/commdlg/file_dialog.h"
#include "platform/kernel/file_paths.h"
#include "platform/user/input_feed.h"
#include "shell/diagram_changed.h"
#include "store/attribute_items.h"
#include "store/native_file_format.h"
#include "tests/shell/startup_test_support.h"
#include "tests/store/native_file_fixtures.h"

namespace {

using startup_test::ProgramTest;
using startup_test::WindowsDirectory;

class MacintoshFileTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    StartAndRun("-nosplash");
    DetachMethodLayer();
  }
  // The file keeps no open page window, so the page structure asks which
  // page to show; Escape leaves it to the first page.
  void Open(const std::string& host) {
    win::AnswerFileDialog(win::ProgramPathOf(host));
    harness::QueueInput([] { win::FeedKey(win::WM_KEYDOWN, win::VK_ESCAPE); });
    ASSERT_TRUE(harness::ChooseMenu(Frame(), 102));
    harness::PumpUntilIdle();
  }
  // The node's items as the item calls give them.
  static std::vector<uint32_t> Items() {
    uint32_t glossary[26] = {}, value = 0, size = 0;
    store::GetAttributeItem(20, 63511, glossary, sizeof glossary);
    store::GetAttributeItem(20, 63505, &value, 4);
    store::GetAttributeItemSize(20, 4321, &size);
    return {glossary[0], glossary[25], value, size};
  }
};

TEST_F(MacintoshFileTest, OpensSavesAndOpensAgainWithItsItems) {
  store::fixtures::Diagram35Parts parts;
  parts.attributes = store::fixtures::ForeignItems();
  std::vector<uint8_t> file = store::fixtures::Diagram35(true, parts);
  std::string mac = WindowsDirectory() + "/mac.qvd";
  std::ofstream(mac, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));

  Open(mac);
  ASSERT_TRUE(store::LastReadWasSwapped());
  const std::vector<uint32_t> expected = {1000, 1025, 0x01020304, 3};
  EXPECT_EQ(Items(), expected);
  EXPECT_EQ(shell::GetDiagramChanged(), 1) << "converted: it differs from its file";

  std::string saved = WindowsDirectory() + "/here.qvd";
  win::AnswerFileDialog(win::ProgramPathOf(saved));
  ASSERT_TRUE(harness::ChooseMenu(Frame(), 105));  // Save As
  harness::PumpUntilIdle();
  ASSERT_TRUE(std::filesystem::exists(saved));

  Open(saved);
  EXPECT_FALSE(store::LastReadWasSwapped());
  EXPECT_EQ(Items(), expected);
  EXPECT_EQ(shell::GetDiagramChanged(), 0);
  for (const auto& e : std::filesystem::directory_iterator(WindowsDirectory()))
    EXPECT_NE(e.path().extension(), ".$$$") << "no file of a save is left";
  EXPECT_EQ(win::PendingFileDialogAnswers(), 0u);
}

}  // namespace
