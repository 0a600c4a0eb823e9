// The font dialog run from a program's template with its hook, and from
// the built-in form.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/commdlg/font_dialog.h"
#include "platform/gdi/gdi.h"
#include "tests/harness/harness.h"

using namespace win;

namespace {

// The radio buttons 650 to 652 and the Apply button 1026 are the program's concern: FontHook sets,
// reads or answers them.
const char kFont100[] = R"(DIALOG 100 13, 54, 264, 160
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Text Attributes"
FONT 8, "Helv"
BEGIN
  COMBOBOX 1136, 6, 13, 94, 64, CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | WS_TABSTOP
  COMBOBOX 1137, 108, 13, 64, 64, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
  COMBOBOX 1138, 179, 13, 32, 64, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP
  AUTOCHECKBOX "Stri&keout", 1040, 10, 82, 49, 10, WS_TABSTOP
  AUTOCHECKBOX "&Underline", 1041, 10, 94, 51, 10
  COMBOBOX 1139, 10, 116, 74, 100, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
  GROUPBOX "Justification", -1, 100, 72, 60, 44
  AUTORADIOBUTTON "&Left", 650, 104, 82, 50, 10, WS_GROUP
  AUTORADIOBUTTON "&Center", 651, 104, 92, 50, 10
  AUTORADIOBUTTON "&Right", 652, 104, 102, 50, 10
  DEFPUSHBUTTON "OK", 1, 218, 6, 40, 14, WS_GROUP | WS_TABSTOP
  PUSHBUTTON "Cancel", 2, 218, 24, 40, 14, WS_GROUP | WS_TABSTOP
  PUSHBUTTON "&Apply", 1026, 218, 42, 40, 14, WS_GROUP | WS_TABSTOP
END
)";

// The hook is a plain function with no access to the fixture, so it leaves what it saw here for
// the test to check after ChooseFont returns.
struct HookLog {
  bool initSawRecord = false;
  LOGFONT applied{};
  bool appliedSeen = false;
  int justification = 0;
} g_log;
CHOOSEFONT* g_expected = nullptr;

// Returning TRUE marks a message as handled. OK is only observed and falls through to FALSE, so
// the dialog still does its own work of checking the fields and closing.
UINT FontHook(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // Compares addresses, not contents: the hook must receive the caller's own CHOOSEFONT.
    g_log.initSawRecord = LParamTo<CHOOSEFONT>(lParam) == g_expected;
    CheckRadioButton(dlg, 650, 652, 651);
    return TRUE;
  }
  if (message == WM_COMMAND && wParam == 1026) {
    // Asks the open dialog for its current choices as a LOGFONT, before OK has been pressed.
    SendMessage(dlg, WM_CHOOSEFONT_GETLOGFONT, 0, PtrToLParam(&g_log.applied));
    g_log.appliedSeen = true;
    return TRUE;
  }
  // The buttons must be read now, because their window no longer exists once ChooseFont has
  // returned.
  if (message == WM_COMMAND && wParam == IDOK)
    for (int id = 650; id <= 652; ++id)
      if (IsDlgButtonChecked(dlg, id)) g_log.justification = id;
  return FALSE;
}

class FontDialog : public testing::Test {
 protected:
  void SetUp() override {
    // The log is a global, so results of the previous test would otherwise remain.
    g_log = HookLog{};
    instance_ = RegisterModule("FONTDLG", "fontdlg");
    // Static, so the pointer placed in the resource table stays valid after SetUp returns. The
    // size leaves out the literal's terminating null.
    static const DataResource data[] = {{RT_DIALOG, MAKEINTRESOURCE(100), kFont100, sizeof kFont100 - 1}};
    AddModuleResources(instance_, ResourceTable{nullptr, 0, data, 1});
    std::memset(&lf_, 0, sizeof lf_);
    cf_ = CHOOSEFONT{};
    cf_.lStructSize = sizeof(CHOOSEFONT);
    cf_.lpLogFont = &lf_;
    // CF_LIMITSIZE is what makes nSizeMin and nSizeMax count.
    cf_.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_ENABLEHOOK | CF_ENABLETEMPLATE | CF_LIMITSIZE;
    cf_.nSizeMin = 3;
    cf_.nSizeMax = 720;
    cf_.hInstance = instance_;
    cf_.lpTemplateName = MAKEINTRESOURCE(100);
    cf_.lpfnHook = FontHook;
    g_expected = &cf_;
  }
  harness::Session session_;
  HINSTANCE instance_ = 0;
  LOGFONT lf_{};
  CHOOSEFONT cf_{};
};

TEST_F(FontDialog, ProgramTemplateAndHookGetTheFont) {
  cf_.Flags |= CF_APPLY;  // without it the Apply button is hidden
  std::string face;
  // The lambda runs inside ChooseFont below, while the dialog is open, so capturing face by
  // reference is enough to carry the chosen name out.
  AnswerDialog(MAKEINTRESOURCE(100), [&](HWND dlg) {
    std::vector<std::string> faces = harness::ListItems(GetDlgItem(dlg, IDC_FONT_FACE));
    ASSERT_FALSE(faces.empty());
    face = faces.front();
    harness::PickComboItem(dlg, IDC_FONT_FACE, 0);
    harness::PickComboItem(dlg, IDC_FONT_STYLE, 2);  // Bold
    std::vector<std::string> sizes = harness::ListItems(GetDlgItem(dlg, IDC_FONT_SIZE));
    auto twelve = std::find(sizes.begin(), sizes.end(), "12");
    ASSERT_NE(twelve, sizes.end());
    // The position of "12" is searched for because the sizes offered can differ between faces.
    harness::PickComboItem(dlg, IDC_FONT_SIZE, static_cast<int>(twelve - sizes.begin()));
    harness::ClickButton(dlg, IDC_FONT_UNDERLINE);
    std::vector<std::string> colours = harness::ListItems(GetDlgItem(dlg, IDC_FONT_COLOR));
    harness::PickComboItem(dlg, IDC_FONT_COLOR, static_cast<int>(std::find(colours.begin(), colours.end(), "Red") - colours.begin()));
    // Apply comes before OK so that the hook can query the dialog while it is open. The record it
    // gets and the final lf_ are then checked for the same face and weight.
    harness::Press(dlg, 1026);  // the program's Apply
    harness::Press(dlg, IDOK);
  }, 1);
  ASSERT_TRUE(ChooseFont(&cf_));
  EXPECT_TRUE(g_log.initSawRecord);
  ASSERT_TRUE(g_log.appliedSeen);
  EXPECT_EQ(std::string(g_log.applied.lfFaceName), face);
  EXPECT_EQ(g_log.applied.lfWeight, FW_BOLD);
  // No step touches the radio buttons, so this is the hook's own initial choice.
  EXPECT_EQ(g_log.justification, 651);
  EXPECT_EQ(std::string(lf_.lfFaceName), face);
  EXPECT_EQ(lf_.lfWeight, FW_BOLD);
  EXPECT_EQ(lf_.lfUnderline, 1);
  EXPECT_EQ(lf_.lfStrikeOut, 0);
  HDC screen = GetDC(0);
  int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(0, screen);
  // Adding 36, half of 72, rounds to the nearest pixel: at 96 dpi, (1152 + 36) / 72 gives 16, so
  // the height is -16. The negative sign means character height, not cell height.
  EXPECT_EQ(lf_.lfHeight, -((12 * dpi + 36) / 72));
  // Counted in tenths of a point.
  EXPECT_EQ(cf_.iPointSize, 120);
  EXPECT_EQ(cf_.rgbColors, RGB(255, 0, 0));
  EXPECT_TRUE(cf_.nFontType & BOLD_FONTTYPE);
}

TEST_F(FontDialog, StartsFromTheLogFontAndKeepsSizesInTheirLimits) {
  std::strcpy(lf_.lfFaceName, "Arial");
  HDC screen = GetDC(0);
  // Division cuts the fraction off: at 96 dpi, 960 / 72 gives 13. That converts back to 9.75
  // points, so the dialog has to round to show the "10" expected below.
  lf_.lfHeight = static_cast<int16_t>(-(10 * GetDeviceCaps(screen, LOGPIXELSY) / 72));
  ReleaseDC(0, screen);
  lf_.lfItalic = 1;
  cf_.Flags |= CF_INITTOLOGFONTSTRUCT;
  // Queued first, because the box appears during the OK press inside the dialog's lambda.
  AnswerMessageBox("Size must be between 3 and 720 points.", IDOK, 1);
  AnswerDialog(MAKEINTRESOURCE(100), [](HWND dlg) {
    EXPECT_EQ(harness::ItemText(dlg, IDC_FONT_FACE), "Arial");
    EXPECT_EQ(harness::ItemText(dlg, IDC_FONT_STYLE), "Italic");
    EXPECT_EQ(harness::ItemText(dlg, IDC_FONT_SIZE), "10");
    SetDlgItemText(dlg, IDC_FONT_SIZE, "800");
    harness::Press(dlg, IDOK);  // refused
    EXPECT_TRUE(IsWindow(dlg));
    SetDlgItemText(dlg, IDC_FONT_SIZE, "400");
    harness::Press(dlg, IDOK);
  }, 1);
  ASSERT_TRUE(ChooseFont(&cf_));
  EXPECT_EQ(MessageBoxLog().size(), 1u);
  EXPECT_EQ(cf_.iPointSize, 4000);
  // The style was never touched in the dialog, so the italic from the starting LOGFONT survives.
  EXPECT_EQ(lf_.lfItalic, 1);
}

TEST_F(FontDialog, ErrorsAndCancel) {
  // Now below nSizeMin, which is 3.
  cf_.nSizeMax = 2;
  EXPECT_FALSE(ChooseFont(&cf_));
  EXPECT_EQ(CommDlgExtendedError(), CFERR_MAXLESSTHANMIN);
  // Put back so that the wrong structure size is the only error left for the next call.
  cf_.nSizeMax = 720;
  cf_.lStructSize = 4;
  EXPECT_FALSE(ChooseFont(&cf_));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
  cf_.lStructSize = sizeof(CHOOSEFONT);
  // The built-in form without the template, cancelled.
  cf_.Flags = CF_SCREENFONTS;
  AnswerDialogByCaption("Font", [](HWND dlg) {
    // Without CF_EFFECTS the colour list exists but is hidden.
    EXPECT_FALSE(harness::Visible(GetDlgItem(dlg, IDC_FONT_COLOR)));
    harness::Press(dlg, IDCANCEL);
  }, 1);
  EXPECT_FALSE(ChooseFont(&cf_));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  // A registered answer comes first.
  AnswerChooseFont([](CHOOSEFONT* cf) {
    cf->iPointSize = 90;
    return TRUE;
  });
  EXPECT_TRUE(ChooseFont(&cf_));
  EXPECT_EQ(cf_.iPointSize, 90);
}

}  // namespace
