// The colour dialog run from a program's template with its hook, and the
// colour arithmetic of its fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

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
std::vector<std::pair<int, int>> g_hookNotes;  // the colour lists' notifications: id, code
UINT ColorHook(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG && LParamTo<CHOOSECOLOR>(lParam)) ++g_hookInits;
  if (message == WM_COMMAND && (wParam == IDC_COLOR_BASIC || wParam == IDC_COLOR_CUSTOM))
    g_hookNotes.push_back({static_cast<int>(wParam), HIWORD(static_cast<DWORD>(lParam))});
  return FALSE;
}

// The middle of a colour's swatch, in the client coordinates of the
// dialog's list (where its swatches are): eight to a row.
// The middle of a swatch, in the client coordinates of the list it stands
// for (the swatch window covers the list, scroll bar and all).
POINT SwatchPoint(HWND list, int index, int count) {
  POINT corner{1, 1};
  ClientToScreen(list, &corner);
  HWND swatch = WindowFromPoint(corner);
  RECT r = harness::ClientRect(swatch);
  int rows = count / 8, col = index % 8, row = index / 8;
  POINT p{static_cast<int16_t>(r.right * col / 8 + r.right / 16),
          static_cast<int16_t>(r.bottom * row / rows + r.bottom / (2 * rows))};
  MapWindowPoints(swatch, list, &p, 1);
  return p;
}

// What is shown at a client point of a control hidden under a swatch
// window: the window there, and its colour at the point.
HWND ShownAt(HWND control, POINT p) {
  ClientToScreen(control, &p);
  return WindowFromPoint(p);
}
COLORREF ColourAt(HWND control, POINT p) {
  HWND shown = ShownAt(control, p);
  ClientToScreen(control, &p);
  ScreenToClient(shown, &p);
  UpdateWindow(shown);
  HDC dc = GetDC(shown);
  COLORREF c = GetPixel(dc, p.x, p.y);
  ReleaseDC(shown, dc);
  return c;
}

// The sample shows the colour in two halves: dithered from the sixteen
// solid colours of the display on the left (so any 8x8 block of it averages
// to the colour), the nearest solid colour on the right.
const COLORREF kSixteen[16] = {RGB(0, 0, 0),     RGB(128, 0, 0),     RGB(0, 128, 0),     RGB(128, 128, 0),
                               RGB(0, 0, 128),   RGB(128, 0, 128),   RGB(0, 128, 128),   RGB(192, 192, 192),
                               RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),     RGB(255, 255, 0),
                               RGB(0, 0, 255),   RGB(255, 0, 255),   RGB(0, 255, 255),   RGB(255, 255, 255)};
void ExpectSample(HWND sample, COLORREF colour, COLORREF solid) {
  UpdateWindow(sample);
  RECT r = harness::ClientRect(sample);
  int half = r.right / 2;
  ASSERT_GE(half, 10);
  ASSERT_GE(r.bottom, 10);
  HDC dc = GetDC(sample);
  int sum[3] = {}, kinds = 0;
  COLORREF seen[64];
  for (int y = 1; y < 9; ++y)
    for (int x = 1; x < 9; ++x) {
      COLORREF c = GetPixel(dc, x, y);
      EXPECT_NE(std::find(std::begin(kSixteen), std::end(kSixteen), c), std::end(kSixteen)) << x << "," << y;
      if (std::find(seen, seen + kinds, c) == seen + kinds) seen[kinds++] = c;
      sum[0] += GetRValue(c), sum[1] += GetGValue(c), sum[2] += GetBValue(c);
    }
  EXPECT_NEAR(sum[0] / 64.0, GetRValue(colour), 4);
  EXPECT_NEAR(sum[1] / 64.0, GetGValue(colour), 4);
  EXPECT_NEAR(sum[2] / 64.0, GetBValue(colour), 4);
  bool isSolid = std::find(std::begin(kSixteen), std::end(kSixteen), colour) != std::end(kSixteen);
  EXPECT_EQ(kinds == 1, isSolid) << kinds;
  for (int y = 1; y < r.bottom - 1; y += 3)
    for (int x = half; x < r.right - 1; x += 3) EXPECT_EQ(GetPixel(dc, x, y), solid) << x << "," << y;
  ReleaseDC(sample, dc);
}

class ColorDialog : public testing::Test {
 protected:
  void SetUp() override {
    g_hookInits = 0;
    g_hookNotes.clear();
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

TEST_F(ColorDialog, SwatchesShowTheColoursAndAClickChoosesOne) {
  AnswerDialog(MAKEINTRESOURCE(672), [](HWND dlg) {
    HWND basic = GetDlgItem(dlg, IDC_COLOR_BASIC), custom = GetDlgItem(dlg, IDC_COLOR_CUSTOM);
    HWND sample = GetDlgItem(dlg, IDC_COLOR_CURRENT);
    // The lists stay as the model, hidden under their swatches.
    EXPECT_FALSE(harness::Visible(basic));
    EXPECT_NE(ShownAt(basic, SwatchPoint(basic, 0, kBasicColorCount)), basic);
    for (int i : {0, 9, 47}) EXPECT_EQ(ColourAt(basic, SwatchPoint(basic, i, kBasicColorCount)), BasicColor(i)) << i;
    EXPECT_EQ(ColourAt(custom, SwatchPoint(custom, 5, 16)), RGB(80, 0, 0));
    HWND shownSample = ShownAt(sample, POINT{2, 2});
    ExpectSample(shownSample, RGB(16, 0, 0), RGB(0, 0, 0));  // the starting colour

    // A click on a swatch: the list's pick as the hook knows it, the
    // fields and the sample show the colour.
    POINT p = SwatchPoint(basic, 9, kBasicColorCount);
    ClientToScreen(basic, &p);
    harness::ClickScreen(p.x, p.y);
    EXPECT_EQ(g_hookNotes, (std::vector<std::pair<int, int>>{{IDC_COLOR_BASIC, LBN_SELCHANGE}}));
    EXPECT_EQ(harness::ListSelection(basic), 9);
    EXPECT_EQ(harness::ItemText(dlg, IDC_COLOR_RED), std::to_string(GetRValue(BasicColor(9))));
    EXPECT_EQ(harness::ItemText(dlg, IDC_COLOR_BLUE), std::to_string(GetBValue(BasicColor(9))));
    ExpectSample(shownSample, BasicColor(9), RGB(192, 192, 192));  // 255, 255, 128: nearest the grey
    // The arrows move along the swatches that have the focus.
    harness::PressKey(VK_DOWN);
    EXPECT_EQ(harness::ListSelection(basic), 17);
    ExpectSample(shownSample, BasicColor(17), RGB(255, 255, 0));  // a solid colour itself

    // Added to the custom colour picked, whose swatch shows it.
    HWND customSwatch = ShownAt(custom, SwatchPoint(custom, 6, 16));
    POINT q = SwatchPoint(custom, 6, 16);
    harness::Click(customSwatch, q.x, q.y);
    EXPECT_EQ(g_hookNotes.back(), (std::pair<int, int>{IDC_COLOR_CUSTOM, LBN_SELCHANGE}));
    harness::SetText(dlg, IDC_COLOR_GREEN, "200");
    harness::Press(dlg, IDC_COLOR_ADD);
    EXPECT_EQ(ColourAt(custom, q), RGB(96, 200, 0));

    // A double click chooses and closes.
    HWND basicSwatch = ShownAt(basic, SwatchPoint(basic, 20, kBasicColorCount));
    POINT d = SwatchPoint(basic, 20, kBasicColorCount);
    harness::DoubleClick(basicSwatch, d.x, d.y);
  }, 1);
  ASSERT_TRUE(ChooseColor(&cc_));
  EXPECT_EQ(cc_.rgbResult, BasicColor(20));
  EXPECT_EQ(custom_[6], RGB(96, 200, 0));
  EXPECT_EQ(g_hookNotes.back(), (std::pair<int, int>{IDC_COLOR_BASIC, LBN_DBLCLK}));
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
