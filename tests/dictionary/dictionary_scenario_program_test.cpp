// A person's whole round with a dictionary, one step after the other in
// one running program: attach, define a type, create a box's record with
// a nested one, browse it, step to the box with F10, save, close, reopen,
// check the dictionary and export it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/selection_state.h"
#include "method/method_settings.h"
#include "platform/commdlg/file_dialog.h"
#include "platform/kernel/file_paths.h"
#include "tests/dictionary/recedit_program_fixture.h"

namespace dictionary::testing {
namespace {

constexpr int kNode = 11, kBox = 15, kUserNames = 21;
constexpr int kString = 3, kStructure = 4;
constexpr uint16_t kExportCommand = 10121;

class DictionaryScenarioTest : public RecordEditorProgramTest {
 protected:
  // File > Export... into the file with the DDX choice of its dialog.
  std::string ExportDdx(const std::string& name) {
    win::CancelFileDialog();
    EXPECT_TRUE(harness::ChooseMenu(Frame(), kExportCommand));
    harness::PumpUntilIdle();
    win::DWORD filter = 0;
    const auto& filters = win::LastFileDialogRequest().filters;
    for (size_t i = 0; i < filters.size(); ++i) {
      if (filters[i].first == "Dictionary Export Files(*.DDX)") filter = static_cast<win::DWORD>(i + 1);
    }
    EXPECT_NE(filter, 0u) << "DDX not offered";
    win::AnswerFileDialog(win::ProgramPathOf(folder + "/" + name), filter);
    EXPECT_TRUE(harness::ChooseMenu(Frame(), kExportCommand));
    harness::PumpUntilIdle();
    std::ifstream in(folder + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(DictionaryScenarioTest, AttachDefineCreateBrowseStepSaveReopenCheckAndExport) {
  // Attached by the fixture through Dict > Create... as "Model".
  DefineSchemaNew("Part", kNode, kBox, kUserNames, {{"Label", kString}, {"Sub", kStructure, "Part"}});
  const int16_t part = FindRecordTypeByName("Part");
  ASSERT_NE(part, 0);
  const store::ObjectId other = AddBox(600, 300);
  const store::ObjectId box = AddBox(300, 300);

  SelectBox(box);
  On(kChangeNameDialog, Answer(kChangeNameEdit, "Engine"));
  On(kSetFieldValuesDialogBase + 2, [&](win::HWND d) {
    harness::SetText(d, ValueEdit(0), "V8");
    On(kChangeNameDialog, Answer(kChangeNameEdit, "Piston"));
    On(kSetFieldValuesDialogBase + 2, [](win::HWND nested) {
      harness::SetText(nested, ValueEdit(0), "forged");
      harness::Press(nested, win::IDOK);
    });
    ClickItem(d, ValueEdit(1));
    harness::Press(d, win::IDOK);
  });
  Menu(10111);
  EXPECT_EQ(Stored(part, "Engine"), (std::vector<std::string>{"V8", "Piston"}));
  EXPECT_EQ(Stored(part, "Piston"), (std::vector<std::string>{"forged", "undefined"}));

  // Browse: Ref List for Engine; then F10 from another box goes to it.
  win::AnswerDialog(win::MAKEINTRESOURCE(kBrowseDialog), [](win::HWND d) {
    EXPECT_EQ(harness::ListItems(win::GetDlgItem(d, 9)), (std::vector<std::string>{"Engine", "Piston"}));
    harness::SelectListItem(d, 9, 0);
    harness::Press(d, 12);
    harness::Press(d, win::IDOK);
  }, 1);
  Menu(10112);
  SelectBox(other);
  ASSERT_EQ(engine::GetCurrentObject(), other);
  harness::PressKey(win::VK_F10);
  harness::PumpUntilIdle();
  EXPECT_EQ(engine::GetCurrentObject(), box);

  const std::string document = folder + "/scenario.qvd";
  win::AnswerFileDialog(document);
  Command(105);
  EXPECT_EQ(RecordStoreModified(), 0) << "Save commits the dictionary";
  Command(103);
  EXPECT_EQ(IsDictionaryOpen(), 0);

  win::AnswerFileDialog(document);
  Command(102);
  page = store::GetFirstChild(store::GetPageListHeader(1));
  ASSERT_NE(page, 0u);
  win::ClearMessageBoxLog();
  win::AnswerDialog(win::MAKEINTRESOURCE(kMaintenanceDialog), [](win::HWND d) {
    harness::ClickButton(d, kCheckDictionary);
    harness::Press(d, win::IDOK);
  }, 1);
  Menu(10113);
  EXPECT_EQ(IsDictionaryOpen(), 1) << "the reopened document found its dictionary";
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Dictionary is consistent"}));
  int16_t type = 0;
  int32_t counter = 0;
  char name[kDictionaryNameSize];
  ASSERT_EQ(ReadObjectLink(box, &type, name, &counter), 1);
  EXPECT_EQ(std::string(name), "Engine");
  EXPECT_EQ(Stored(part, "Engine"), (std::vector<std::string>{"V8", "Piston"}));

  // The export: comma-separated and quoted, type lines and records.
  method::SetOption(34, 1);
  method::SetOption(35, 1);
  method::SetOption(36, 1);
  method::SetOption(37, 4);
  method::SetOption(38, 1);
  method::SetOption(39, 0);
  const std::string ddx = ExportDdx("scenario.ddx");
  EXPECT_EQ(ddx.rfind("RECORD_TYPE,\"Part\",", 0), 0u) << ddx;
  EXPECT_NE(ddx.find("\r\n\r\nRECORD,\"Part\",\"Engine\",\"V8\",\"Piston\"\r\n\r\n"), std::string::npos) << ddx;
  EXPECT_NE(ddx.find("\r\n\r\nRECORD,\"Part\",\"Piston\",\"forged\",\"undefined\"\r\n\r\n"), std::string::npos)
      << ddx;
}

}  // namespace
}  // namespace dictionary::testing
