// The apply-to control inside a runner dialog: buttons made from the
// option word, the scope read back, clicks that enable the radio buttons
// and post message 1122 with the scope.
#include <gtest/gtest.h>

#include <vector>

#include "resources/program_resources.h"
#include "shell/apply_to.h"
#include "shell/dialog_runner.h"
#include "tests/harness/harness.h"

using namespace win;

namespace {

// Each test runs a real modal dialog and works the apply-to control from inside it. Run stores the
// option word, leaves an answer for the harness and starts the dialog; Handler then builds the
// control over the placeholder during initialisation. The test's function reads and clicks the
// control, and Run presses OK, which makes Handler end the dialog with 1. The option word and the
// scopes received are shared through globals, because Handler is a plain function with no state of
// its own.
constexpr uint16_t kTemplate = 3100, kPlaceholder = 301;

// The numbers 3100 and 301 in the text must stay equal to kTemplate and kPlaceholder, which the
// code uses to find the dialog and the item.
const char kTemplateText[] = R"(DIALOG 3100 10, 10, 160, 120
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION
CAPTION "Apply"
FONT 8, "Helv"
BEGIN
  CONTROL "", 301, "STATIC", SS_BLACKFRAME, 5, 5, 120, 80
  DEFPUSHBUTTON "OK", IDOK, 5, 100, 40, 14
END
)";

uint32_t g_options = 0;
std::vector<uint16_t> g_scopes;

int16_t Handler(HWND dialog, uint16_t code, uint16_t item, uint16_t low, uint16_t) {
  if (code == shell::kDialogInit) {
    // The control takes its place from an existing dialog item. No item has the id 999, so the
    // second call must return 0 and make nothing.
    EXPECT_EQ(shell::CreateApplyToControl(dialog, kPlaceholder, g_options), 1);
    EXPECT_EQ(shell::CreateApplyToControl(dialog, 999, g_options), 0);
    return 1;
  }
  // The scope arrives in the message's low word. Keeping each one in order lets a test compare the
  // whole series of clicks.
  if (code == shell::kMsgApplyToScope) g_scopes.push_back(low);
  if (code == shell::kDialogItemUsed && item == IDOK) shell::EndCurrentDialog(1);
  return 0;
}

class ApplyToTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SetUp runs before each test, but the template is added to the module only once per process.
    // The data array is static because the table holds only a pointer to it; the size leaves out
    // the literal's closing zero.
    static bool installed = false;
    HINSTANCE instance = resources::InstallProgramResources();
    if (!installed) {
      installed = true;
      static const DataResource data[] = {
          {RT_DIALOG, MAKEINTRESOURCE(kTemplate), kTemplateText, sizeof kTemplateText - 1}};
      AddModuleResources(instance, ResourceTable{nullptr, 0, data, 1});
    }
    ASSERT_EQ(shell::RegisterApplyToClass(instance), 1);
    g_scopes.clear();
  }
  // Runs the dialog with the options; `act` gets the dialog and the control.
  template <typename Act>
  void Run(uint32_t options, Act act) {
    // Must be set before the dialog runs, since Handler reads it during initialisation. The answer
    // is likewise left beforehand, because RunModalDialog returns only after the dialog has ended.
    g_options = options;
    harness::AnswerDialog(MAKEINTRESOURCE(kTemplate), [&](HWND dlg) {
      HWND control = shell::FindApplyToControl(dlg, kPlaceholder);
      EXPECT_TRUE(control);
      act(dlg, control);
      harness::Press(dlg, IDOK);
    });
    // The 1 is what Handler passes to EndCurrentDialog on OK, so another value means the dialog
    // ended some other way.
    EXPECT_EQ(shell::RunModalDialog(kTemplate, Handler, 0), 1);
  }
  harness::Session session;
};

TEST_F(ApplyToTest, OptionWordMakesTheButtons) {
  Run(0x2044, [](HWND dlg, HWND control) {
    // The buttons are children of the control, not of the dialog, so they are looked up through
    // the control.
    HWND current = GetDlgItem(control, shell::kApplyButtonCurrent);
    ASSERT_TRUE(current);
    EXPECT_EQ(harness::Text(current), "Set Current");
    EXPECT_EQ(SendMessage(current, BM_GETCHECK, 0, 0), 0);
    EXPECT_FALSE(IsWindowEnabled(current));
    EXPECT_FALSE(GetDlgItem(control, shell::kApplyButtonSelection));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(control, shell::kApplyButtonPage)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(control, shell::kApplyButtonDocument)));
    HWND future = GetDlgItem(control, shell::kApplyButtonFuture);
    EXPECT_EQ(SendMessage(future, BM_GETCHECK, 0, 0), 1);
    // Of the option word 0x2044 (0x2000 + 0x0040 + 0x0004) only 0x2000 comes back as scope, in
    // line with Set Future being the checked button.
    EXPECT_EQ(shell::GetApplyToScope(dlg, kPlaceholder), 0x2000);
    // Laid out in rows: Set Current, Page, Document, then Set Future.
    RECT a = harness::PlacementInParent(current);
    RECT b = harness::PlacementInParent(GetDlgItem(control, shell::kApplyButtonPage));
    RECT c = harness::PlacementInParent(future);
    EXPECT_LT(a.top, b.top);
    EXPECT_LT(b.top, c.top);
    EXPECT_GT(b.left, a.left);
  });
}

TEST_F(ApplyToTest, ClicksEnableTheRadiosAndPostTheScope) {
  Run(0x0001 | 0x0010 | 0x0100 | 0x2000 | 0x8000, [](HWND dlg, HWND control) {
    // 0x0011 is 0x0001 with 0x0010; the 0x2000 of the option word is missing from it although the
    // button is checked.
    EXPECT_EQ(shell::GetApplyToScope(dlg, kPlaceholder), 0x0011);
    // Switching Set Current off posts 0x0010, and switching it on again posts 0x0011. The queue is
    // pumped after each press so that the posted message reaches Handler before the next step.
    harness::Press(control, shell::kApplyButtonCurrent);  // off
    harness::PumpUntilIdle();
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(control, shell::kApplyButtonSelection)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(control, shell::kApplyButtonDocument)));
    harness::Press(control, shell::kApplyButtonCurrent);  // on again
    harness::PumpUntilIdle();
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(control, shell::kApplyButtonSelection)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(control, shell::kApplyButtonDocument)));
    // Page stays disabled by its option bit.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(control, shell::kApplyButtonPage)));
    // Posts 0x0401: 0x0400 has replaced 0x0010, while 0x0001 stays because Set Current is still
    // on.
    harness::Press(control, shell::kApplyButtonDocument);
    harness::PumpUntilIdle();
  });
  // Set Future is checked but not counted.
  EXPECT_EQ(g_scopes, (std::vector<uint16_t>{0x0010, 0x0011, 0x0401}));
}

TEST_F(ApplyToTest, NotCountedCurrentAndMissingControl) {
  Run(0x0001 | 0x0008 | 0x0080 | 0x1000, [](HWND dlg, HWND control) {
    // The option word holds 0x0001 too, yet the scope is 0x0080 alone.
    EXPECT_EQ(shell::GetApplyToScope(dlg, kPlaceholder), 0x0080);
    EXPECT_FALSE(GetDlgItem(control, shell::kApplyButtonDocument));
    // A placeholder without a control, and a null control window, both read as scope 0.
    EXPECT_EQ(shell::GetApplyToScope(dlg, 999), 0);
    EXPECT_EQ(shell::ReadApplyToScope(0), 0);
  });
}

}  // namespace
