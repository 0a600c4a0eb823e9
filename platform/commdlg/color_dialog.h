// COMMDLG: the common colour dialog.
//
// ChooseColor offers the basic colours, the caller's 16 custom colours
// (lpCustColors, updated on OK) and a colour editor (red, green, blue and
// hue, saturation, luminosity fields), opened from the start with
// CC_FULLOPEN and never with CC_PREVENTFULLOPEN. CC_RGBINIT starts from
// rgbResult, which receives the colour chosen.
//
// As with the font dialog: a test's registered answer first, otherwise the
// dialog runs as a dialog of the window layer, from the program's template
// and hook (CC_ENABLETEMPLATE, CC_ENABLEHOOK) or from the built-in one
// captioned "Color", shown by the host or answered headless like any
// other dialog. The basic and custom colours are list boxes (720, 721)
// whose item data are the colours; a person sees and clicks them as
// swatches drawn over the lists, which tell the dialog as a pick in the
// list would.
#pragma once

#include <functional>

#include "platform/commdlg/print_dialog.h"

namespace win {

using LPCCHOOKPROC = UINT (*)(HWND, UINT, WPARAM, LPARAM);

struct CHOOSECOLOR {
  DWORD lStructSize;
  HWND hwndOwner;
  HWND hInstance;  // the instance of the template, as Windows declares it
  COLORREF rgbResult;
  COLORREF* lpCustColors;  // 16 entries
  DWORD Flags;
  LPARAM lCustData;
  LPCCHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;
};

constexpr DWORD CC_RGBINIT = 0x00000001;
constexpr DWORD CC_FULLOPEN = 0x00000002;
constexpr DWORD CC_PREVENTFULLOPEN = 0x00000004;
constexpr DWORD CC_SHOWHELP = 0x00000008;
constexpr DWORD CC_ENABLEHOOK = 0x00000010;
constexpr DWORD CC_ENABLETEMPLATE = 0x00000020;
constexpr DWORD CC_ENABLETEMPLATEHANDLE = 0x00000040;

// The controls, as Windows' own dialog numbers them.
constexpr int IDC_COLOR_HUE = 703;
constexpr int IDC_COLOR_SAT = 704;
constexpr int IDC_COLOR_LUM = 705;
constexpr int IDC_COLOR_RED = 706;
constexpr int IDC_COLOR_GREEN = 707;
constexpr int IDC_COLOR_BLUE = 708;
constexpr int IDC_COLOR_CURRENT = 709;
constexpr int IDC_COLOR_ADD = 712;     // "&Add to Custom Colors"
constexpr int IDC_COLOR_MIX = 719;     // "&Define Custom Colors >>"
constexpr int IDC_COLOR_BASIC = 720;   // the basic colours
constexpr int IDC_COLOR_CUSTOM = 721;  // the custom colours

// The basic colours the dialog offers, in order.
constexpr int kBasicColorCount = 48;
COLORREF BasicColor(int index);

BOOL ChooseColor(CHOOSECOLOR* cc);

using ChooseColorAnswer = std::function<BOOL(CHOOSECOLOR* cc)>;
void AnswerChooseColor(ChooseColorAnswer answer, int count = 1);
void ClearChooseColorAnswers();

// Hue, saturation and luminosity (each 0-240, hue 0-239) of a colour, as
// the dialog's fields show them, and back.
void ColorToHsl(COLORREF c, int* hue, int* sat, int* lum);
COLORREF HslToColor(int hue, int sat, int lum);

}  // namespace win
