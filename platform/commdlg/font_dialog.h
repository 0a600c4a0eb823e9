// COMMDLG: the common font dialog.
//
// ChooseFont shows the faces of the screen, of the printer context given
// (CF_PRINTERFONTS), or both; the styles Regular, Italic, Bold and Bold
// Italic; the sizes (limited with CF_LIMITSIZE); with CF_EFFECTS the
// strike-out and underline boxes and the colour list. CF_INITTOLOGFONTSTRUCT
// starts from the caller's LOGFONT. On OK the LOGFONT, the point size (in
// tenths), the colour and the font type are filled in.
//
// Where the answer comes from: a test's registered answer first (it may
// change the record and answers TRUE for OK); otherwise the dialog runs as
// a dialog of the window layer, from the program's template with its hook
// (CF_ENABLETEMPLATE, CF_ENABLEHOOK) or from the built-in one captioned
// "Font". That dialog is shown by the host, or headless answered by
// template or caption like any other dialog.
#pragma once

#include <functional>

#include "platform/commdlg/print_dialog.h"
#include "platform/gdi/gdi_text.h"

namespace win {

using LPCFHOOKPROC = UINT (*)(HWND, UINT, WPARAM, LPARAM);

struct CHOOSEFONT {
  DWORD lStructSize;
  HWND hwndOwner;
  HDC hDC;             // the printer's context for CF_PRINTERFONTS
  LOGFONT* lpLogFont;
  int iPointSize;      // tenths of a point
  DWORD Flags;
  COLORREF rgbColors;
  LPARAM lCustData;
  LPCFHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;
  HINSTANCE hInstance;
  LPSTR lpszStyle;
  UINT nFontType;
  int nSizeMin;
  int nSizeMax;
};

constexpr DWORD CF_SCREENFONTS = 0x00000001;
constexpr DWORD CF_PRINTERFONTS = 0x00000002;
constexpr DWORD CF_BOTH = CF_SCREENFONTS | CF_PRINTERFONTS;
constexpr DWORD CF_SHOWHELP = 0x00000004;
constexpr DWORD CF_ENABLEHOOK = 0x00000008;
constexpr DWORD CF_ENABLETEMPLATE = 0x00000010;
constexpr DWORD CF_ENABLETEMPLATEHANDLE = 0x00000020;
constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;
constexpr DWORD CF_USESTYLE = 0x00000080;
constexpr DWORD CF_EFFECTS = 0x00000100;
constexpr DWORD CF_APPLY = 0x00000200;
constexpr DWORD CF_ANSIONLY = 0x00000400;
constexpr DWORD CF_NOVECTORFONTS = 0x00000800;
constexpr DWORD CF_NOSIMULATIONS = 0x00001000;
constexpr DWORD CF_LIMITSIZE = 0x00002000;
constexpr DWORD CF_FIXEDPITCHONLY = 0x00004000;
constexpr DWORD CF_WYSIWYG = 0x00008000;
constexpr DWORD CF_FORCEFONTEXIST = 0x00010000;
constexpr DWORD CF_SCALABLEONLY = 0x00020000;
constexpr DWORD CF_TTONLY = 0x00040000;
constexpr DWORD CF_NOFACESEL = 0x00080000;
constexpr DWORD CF_NOSTYLESEL = 0x00100000;
constexpr DWORD CF_NOSIZESEL = 0x00200000;

// nFontType bits.
constexpr UINT BOLD_FONTTYPE = 0x0100;
constexpr UINT ITALIC_FONTTYPE = 0x0200;
constexpr UINT REGULAR_FONTTYPE = 0x0400;
constexpr UINT SCREEN_FONTTYPE = 0x2000;
constexpr UINT PRINTER_FONTTYPE = 0x4000;
constexpr UINT SIMULATED_FONTTYPE = 0x8000;

// Sent to the dialog: fills the LOGFONT at lParam from the controls now.
constexpr UINT WM_CHOOSEFONT_GETLOGFONT = 0x0400 + 1;

// The font dialog's own error codes (the common ones in common_dialog.h).
constexpr DWORD CFERR_NOFONTS = 0x2001;
constexpr DWORD CFERR_MAXLESSTHANMIN = 0x2002;

// The controls, as Windows' own dialog numbers them.
constexpr int IDC_FONT_FACE = 0x470;       // cmb1
constexpr int IDC_FONT_STYLE = 0x471;      // cmb2
constexpr int IDC_FONT_SIZE = 0x472;       // cmb3
constexpr int IDC_FONT_COLOR = 0x473;      // cmb4
constexpr int IDC_FONT_STRIKEOUT = 0x410;  // chx1
constexpr int IDC_FONT_UNDERLINE = 0x411;  // chx2
constexpr int IDC_FONT_EFFECTS = 0x430;    // grp1
constexpr int IDC_FONT_COLORLABEL = 0x443; // stc4
constexpr int IDC_FONT_SAMPLE = 0x444;     // stc5
constexpr int IDC_FONT_APPLY = 0x402;      // psh3

BOOL ChooseFont(CHOOSEFONT* cf);

using ChooseFontAnswer = std::function<BOOL(CHOOSEFONT* cf)>;
// Registers an answer used `count` times (-1: for ever), newest first.
void AnswerChooseFont(ChooseFontAnswer answer, int count = 1);
void ClearChooseFontAnswers();

}  // namespace win
