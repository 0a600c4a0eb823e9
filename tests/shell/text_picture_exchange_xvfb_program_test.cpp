// An imported metafile on a real X server (Xvfb, the xcb platform): File ▸
// Import... brings the picture in, it is drawn in the page window, and a
// screenshot is kept. The test re-runs this program under xvfb-run; the
// child does the work.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/commdlg/file_dialog.h"
#include "platform/host/host.h"
#include "platform/host/host_testing.h"
#include "platform/kernel/file_paths.h"
#include "shell/page_window.h"
#include "shell/shell_commands.h"
#include "shell/text_picture_exchange.h"
#include "store/file_types.h"
#include "store/object_fields.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "tests/shell/startup_test_support.h"
#include "tests/shell/text_picture_exchange_fixtures.h"

namespace ht = win::host::testing;

namespace {

bool IsXvfbChild() { return std::getenv("QUORVEL_XCB_CHILD") != nullptr; }

class ExchangeOnScreen : public startup_test::ProgramTest {
 protected:
  void TearDown() override {
    ProgramTest::TearDown();
    win::host::StopHost();
  }
};

TEST_F(ExchangeOnScreen, ImportedMetafileChild) {
  const char* shot = std::getenv("QUORVEL_XCB_SHOT");
  if (!IsXvfbChild() || !shot) GTEST_SKIP() << "run by ExchangeOnScreen.ImportedMetafileOnARealXServer";
  const std::string file = startup_test::WindowsDirectory() + "/drawing.wmf";
  exchange_fixtures::WriteHostFile(file, exchange_fixtures::PlaceableFile());
  ASSERT_TRUE(win::host::StartHost());
  StartAndRun("-nosplash");
  const win::HWND frame = Frame();
  const store::ObjectId page = shell::NewDiagram(shell::kNewPageWindow);
  ASSERT_NE(page, 0u);
  ht::ProcessEvents();
  // The new diagram's page is an IDEF0 page, whose File menu offers the
  // engine's types in Import... (10122) before the exchange formats: the
  // metafile is the sixth, after the master page files.
  win::AnswerFileDialog(win::ProgramPathOf(file), 6);
  ASSERT_TRUE(harness::ChooseMenu(frame, 10122));
  for (int i = 0; i < 3; ++i) {
    harness::StepClock(340);
    ht::ProcessEvents();
  }
  const store::ObjectId picture = store::GetFirstChild(store::GetNodeHeader(page));
  ASSERT_NE(picture, 0u);
  EXPECT_EQ(store::GetObjectField(picture, store::ObjectField::Shape), store::ShapeCode::Picture);
  EXPECT_TRUE(ht::WidgetVisible(shell::FindPageWindow(page)));
  EXPECT_TRUE(ht::SaveScreenshot(frame, shot));

  // The Import Text dialogs on screen, each kept beside the screenshot.
  const std::string pictures = std::filesystem::path(shot).parent_path().string();
  const std::string text = startup_test::WindowsDirectory() + "/notes.txt";
  exchange_fixtures::WriteHostFile(text, exchange_fixtures::Letters(2500));
  struct Dialog {
    uint16_t id;
    uint32_t filterIndex;
    const char* picture;
  };
  for (const Dialog& d : {Dialog{shell::kBlockSizeDialogId, 5, "/import-text-blocks.png"},
                          Dialog{shell::kDelimiterDialogId, 4, "/import-text-delimiters.png"}}) {
    bool shown = false;
    harness::AnswerDialog(
        win::MAKEINTRESOURCE(d.id),
        [&](win::HWND dialog) {
          ht::ProcessEvents();
          shown = ht::WidgetVisible(dialog) && ht::SaveScreenshot(dialog, pictures + d.picture);
          harness::Press(dialog, win::IDCANCEL);
        },
        1);
    win::AnswerFileDialog(win::ProgramPathOf(text), d.filterIndex);
    ASSERT_TRUE(harness::ChooseMenu(frame, 10122));
    EXPECT_TRUE(shown) << d.id;
  }
}

TEST(ExchangeOnScreenRun, ImportedMetafileOnARealXServer) {
  if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "xvfb is not installed";
  if (IsXvfbChild()) GTEST_SKIP();
  char self[4096] = {};
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  const std::filesystem::path shot = std::filesystem::path(std::getenv("QUORVEL_WINDIR")) / "imported-metafile.png";
  // The X platform's session bus library keeps a buffer to the end.
  const std::filesystem::path suppressions = shot.parent_path() / "lsan.supp";
  std::ofstream(suppressions) << "leak:libdbus-1\n";
  const std::string command = "timeout 120 xvfb-run -a -s '-screen 0 1280x1024x24' env QT_QPA_PLATFORM=xcb "
                              "LSAN_OPTIONS=suppressions='" + suppressions.string() + "' "
                              "QUORVEL_XCB_CHILD=1 QUORVEL_XCB_SHOT='" + shot.string() + "' '" + std::string(self) +
                              "' --gtest_filter='ExchangeOnScreen.*Child' > '" + shot.string() + ".log' 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream log(shot.string() + ".log");
  const std::string output((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_EQ(status, 0) << output;
  EXPECT_TRUE(std::filesystem::exists(shot)) << output;
  EXPECT_EQ(output.find("[  SKIPPED ]"), std::string::npos) << output;
  // QUORVEL_KEEP_SHOT names a folder to keep the screenshots in for a
  // person to look at; the Windows directory goes with the test.
  if (const char* keep = std::getenv("QUORVEL_KEEP_SHOT")) {
    for (const char* name : {"imported-metafile.png", "import-text-blocks.png", "import-text-delimiters.png"})
      std::filesystem::copy_file(shot.parent_path() / name, std::filesystem::path(keep) / name,
                                 std::filesystem::copy_options::overwrite_existing);
  }
}

}  // namespace
