// The colour dialog run from a program's template with its hook, and the
// colour arithmetic of its fields.
#include <gtest/gtest.h>

#include "platform/commdlg/color_dialog.h"
#include "platform/gdi/gdi.h"
#include "tests/harness/harness.h"

using namespace win;

namespace {

const char kColor672[] = R"(DIALOG 672 2, 0, 300, 150
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Color Palette"
FONT 8, "Helv"
BEGIN
  LISTBOX 720, 4, 14, 140, 56, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP
  LTEXT "A&pplication Colors:", -1, 4, 72, 140, 9
  LISTBOX 721, 4, 82, 140, 40, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP
  LTEXT "", 709, 152, 14, 40, 26
  EDITTEXT 703, 222, 12, 18, 12
  EDITTEXT 704, 222, 26, 18, 12
  EDITTEXT 705, 222, 40, 18, 12
  EDITTEXT 706, 272, 12, 18, 12
  EDITTEXT 707, 272, 26, 18, 12
  EDITTEXT 708, 272, 40, 18, 12
  PUSHBUTTON "&Add to Custom Colors", 712, 152, 60, 138, 14
  PUSHBUTTON "&Define Custom Colors >>", 719, 4, 128, 140, 14
  DEFPUSHBUTTON "OK", 1, 152, 128, 44, 14
  PUSHBUTTON "Cancel", 2, 200, 128, 44, 14
END
)";

int g_hookInits = 0;
UINT ColorHook(HWND, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG && LParamTo<CHOOSECOLOR>(lParam)) ++g_hookInits;
  return FALSE;
}

class ColorDialog : public testing::Test {
 protected:
  void SetUp() override {
    g_hookInits = 0;
    instance_ = RegisterModule("COLORDLG", "colordlg");
    static const DataResource data[] = {{RT_DIALOG, MAKEINTRESOURCE(672), kColor672, sizeof kColor672 - 1}};
    AddModuleResources(instance_, ResourceTable{nullptr, 0, data, 1});
    for (int i = 0; i < 16; ++i) custom_[i] = RGB(static_cast<BYTE>(i * 16), 0, 0);
    cc_ = CHOOSECOLOR{};
    cc_.lStructSize = sizeof(CHOOSECOLOR);
    cc_.hInstance = instance_;
    cc_.rgbResult = custom_[1];
    cc_.lpCustColors = custom_;
    cc_.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ENABLETEMPLATE | CC_ENABLEHOOK;
    cc_.lpfnHook = ColorHook;
    cc_.lpTemplateName = MAKEINTRESOURCE(672);
  }
  harness::Session session_;
  HINSTANCE instance_ = 0;
  COLORREF custom_[16];
  CHOOSECOLOR cc_{};
};

TEST_F(ColorDialog, TemplateWithHookEditsAndAddsCustomColours) {
  AnswerDialog(MAKEINTRESOURCE(672), [](HWND dlg) {
    EXPECT_EQ(harness::ItemText(dlg, IDC_COLOR_RED), "16");
    EXPECT_EQ(harness::ListItems(GetDlgItem(dlg, IDC_COLOR_CUSTOM)).size(), 16u);
    EXPECT_EQ(harness::ListItems(GetDlgItem(dlg, IDC_COLOR_BASIC)).size(), static_cast<size_t>(kBasicColorCount));
    EXPECT_TRUE(harness::Enabled(GetDlgItem(dlg, IDC_COLOR_RED)));  // full open
    harness::SetText(dlg, IDC_COLOR_GREEN, "200");
    EXPECT_NE(harness::ItemText(dlg, IDC_COLOR_LUM), "");
    harness::SelectListItem(dlg, IDC_COLOR_CUSTOM, 3);
    EXPECT_EQ(harness::ItemText(dlg, IDC_COLOR_RED), "48");
    harness::SetText(dlg, IDC_COLOR_BLUE, "99");
    harness::Press(dlg, IDC_COLOR_ADD);
    harness::Press(dlg, IDOK);
  }, 1);
  ASSERT_TRUE(ChooseColor(&cc_));
  EXPECT_EQ(g_hookInits, 1);
  EXPECT_EQ(cc_.rgbResult, RGB(48, 0, 99));
  EXPECT_EQ(custom_[3], RGB(48, 0, 99));
  EXPECT_EQ(custom_[2], RGB(32, 0, 0));
}

TEST_F(ColorDialog, CancelChangesNothingAndABasicColourCanBePicked) {
  AnswerDialog(MAKEINTRESOURCE(672), [](HWND dlg) {
    harness::Press(dlg, IDC_COLOR_ADD);
    harness::Press(dlg, IDCANCEL);
  }, 1);
  EXPECT_FALSE(ChooseColor(&cc_));
  EXPECT_EQ(custom_[0], RGB(0, 0, 0));
  EXPECT_EQ(cc_.rgbResult, RGB(16, 0, 0));

  cc_.Flags = CC_PREVENTFULLOPEN;
  AnswerDialogByCaption("Color", [](HWND dlg) {
    EXPECT_FALSE(harness::Enabled(GetDlgItem(dlg, IDC_COLOR_MIX)));
    harness::SelectListItem(dlg, IDC_COLOR_BASIC, 8);
    harness::Press(dlg, IDOK);
  }, 1);
  ASSERT_TRUE(ChooseColor(&cc_));
  EXPECT_EQ(cc_.rgbResult, BasicColor(8));
}

TEST(ColorArithmetic, HslRoundTrips) {
  struct Case {
    COLORREF colour;
    int hue, sat, lum;
  };
  const Case cases[] = {
      {RGB(255, 0, 0), 0, 240, 120},   {RGB(0, 255, 0), 80, 240, 120},  {RGB(0, 0, 255), 160, 240, 120},
      {RGB(255, 255, 255), 160, 0, 240}, {RGB(0, 0, 0), 160, 0, 0},     {RGB(128, 128, 128), 160, 0, 120},
  };
  for (const Case& c : cases) {
    int h, s, l;
    ColorToHsl(c.colour, &h, &s, &l);
    EXPECT_EQ(h, c.hue) << std::hex << c.colour;
    EXPECT_EQ(s, c.sat) << std::hex << c.colour;
    EXPECT_EQ(l, c.lum) << std::hex << c.colour;
    COLORREF back = HslToColor(h, s, l);
    EXPECT_LE(std::abs(GetRValue(back) - GetRValue(c.colour)), 2);
    EXPECT_LE(std::abs(GetGValue(back) - GetGValue(c.colour)), 2);
    EXPECT_LE(std::abs(GetBValue(back) - GetBValue(c.colour)), 2);
  }
}

}  // namespace
