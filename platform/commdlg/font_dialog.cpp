// The common font dialog: its model, its answers and its form.
#include "platform/commdlg/font_dialog.h"

#include "platform/commdlg/file_dialog.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/commdlg/common_dialog.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/modal_answers.h"
#include "platform/user/user.h"

namespace win {
namespace {

// Puts a font choice to the user and writes it into the caller's CHOOSEFONT record. ChooseFont
// checks the record, lets a queued answer settle the call if there is one, and otherwise gathers
// the face names and runs a modal dialog driven by FormProc. A FormState on ChooseFont's stack
// reaches the dialog through the init message and is then kept in the window's DWL_USER slot, so
// later messages work on the same record. InitForm carries the record into the controls, and on OK
// TakeForm checks the controls before it writes anything back.
detail::AnswerQueue<ChooseFontAnswer>& Answers() {
  // Created on first use and never deleted, so the queue stays usable while other static objects
  // are being destroyed.
  static auto& answers = *new detail::AnswerQueue<ChooseFontAnswer>;
  return answers;
}

// The control numbers must match the IDC_FONT_ constants. The style and size combos leave out
// CBS_SORT on purpose of order: InitForm selects a style by its row, and sorted as text, size 10
// would come before 8.
const char kFontTemplate[] = R"(DIALOG 13, 54, 224, 140
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Font"
FONT 8, "Helv"
BEGIN
  LTEXT "&Font:", 0x440, 6, 3, 40, 9
  COMBOBOX 0x470, 6, 13, 94, 64, CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | WS_TABSTOP
  LTEXT "Font St&yle:", 0x441, 108, 3, 44, 9
  COMBOBOX 0x471, 108, 13, 64, 64, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
  LTEXT "&Size:", 0x442, 179, 3, 30, 9
  COMBOBOX 0x472, 179, 13, 32, 64, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP
  GROUPBOX "Effects", 0x430, 6, 72, 84, 56, WS_GROUP
  AUTOCHECKBOX "Stri&keout", 0x410, 10, 82, 49, 10, WS_TABSTOP
  AUTOCHECKBOX "&Underline", 0x411, 10, 94, 51, 10
  LTEXT "&Color:", 0x443, 10, 106, 30, 9
  COMBOBOX 0x473, 10, 116, 74, 100, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
  GROUPBOX "Sample", 0x431, 98, 72, 120, 56, WS_GROUP
  CTEXT "AaBbYyZz", 0x444, 104, 86, 108, 30
  DEFPUSHBUTTON "OK", 1, 180, 36, 40, 14, WS_GROUP | WS_TABSTOP
  PUSHBUTTON "Cancel", 2, 180, 54, 40, 14, WS_GROUP | WS_TABSTOP
END
)";

// The index doubles as two bits: 1 is italic and 2 is bold, so 3 is Bold Italic. StyleIndex,
// FillLogFont, InitForm and TakeForm all rely on this order.
const char* const kStyles[] = {"Regular", "Italic", "Bold", "Bold Italic"};
const int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

struct NamedColour {
  const char* name;
  COLORREF colour;
};
const NamedColour kColours[] = {
    {"Black", RGB(0, 0, 0)},         {"Maroon", RGB(128, 0, 0)},   {"Green", RGB(0, 128, 0)},
    {"Olive", RGB(128, 128, 0)},     {"Navy", RGB(0, 0, 128)},     {"Purple", RGB(128, 0, 128)},
    {"Teal", RGB(0, 128, 128)},      {"Gray", RGB(128, 128, 128)}, {"Silver", RGB(192, 192, 192)},
    {"Red", RGB(255, 0, 0)},         {"Lime", RGB(0, 255, 0)},     {"Yellow", RGB(255, 255, 0)},
    {"Blue", RGB(0, 0, 255)},        {"Fuchsia", RGB(255, 0, 255)}, {"Aqua", RGB(0, 255, 255)},
    {"White", RGB(255, 255, 255)},
};

// Lives on ChooseFont's stack; the window holds only a pointer to it, which is valid because the
// dialog is modal and ends before ChooseFont returns.
struct FormState {
  CHOOSEFONT* cf = nullptr;
  std::vector<std::string> faces;
  HDC dc = 0;  // the context sizes are measured in
  // True when dc came from GetDC(0) and has to be released; the caller's printer context stays the
  // caller's.
  bool ownDc = false;
};

// Enumeration callback for Faces. The set sorts the names and drops repeats, such as a face found
// on both screen and printer; returning 1 keeps the enumeration going.
int CollectFace(const LOGFONT* font, const TEXTMETRIC*, int, LPARAM data) {
  auto* faces = static_cast<std::set<std::string>*>(LParamToPtr(data));
  faces->insert(font->lfFaceName);
  return 1;
}

std::vector<std::string> Faces(const CHOOSEFONT* cf) {
  std::set<std::string> faces;
  auto collect = [&](HDC dc) { EnumFonts(dc, nullptr, CollectFace, PtrToLParam(&faces)); };
  if ((cf->Flags & CF_PRINTERFONTS) && cf->hDC) collect(cf->hDC);
  // The screen is also the fallback: it is skipped only when printer fonts alone were asked for
  // and a printer context was given.
  if ((cf->Flags & CF_SCREENFONTS) || !cf->hDC || !(cf->Flags & CF_PRINTERFONTS)) {
    HDC screen = GetDC(0);
    collect(screen);
    ReleaseDC(0, screen);
  }
  return {faces.begin(), faces.end()};
}

std::string ComboText(HWND dlg, int id) {
  HWND combo = GetDlgItem(dlg, id);
  if (!combo) return {};
  LRESULT sel = SendMessage(combo, CB_GETCURSEL, 0, 0);
  char text[LF_FACESIZE + 32] = {};
  // The length excludes the terminator, so the strict comparison leaves room for it. A longer
  // entry falls through to GetWindowText, which is bounded by the buffer.
  if (sel >= 0 && SendMessage(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(sel), 0) < static_cast<LRESULT>(sizeof text)) {
    SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(sel), PtrToLParam(text));
    // An editable combo's typed text wins over a stale selection.
    char typed[sizeof text] = {};
    GetWindowText(combo, typed, sizeof typed);
    if (typed[0] && std::strcmp(typed, text) != 0) return typed;
    return text;
  }
  GetWindowText(combo, text, sizeof text);
  return text;
}

void SelectComboText(HWND dlg, int id, const std::string& text) {
  HWND combo = GetDlgItem(dlg, id);
  if (!combo) return;
  LRESULT at = SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), PtrToLParam(text.c_str()));
  // Text that is not in the list is put in as if typed: 13 points has no row in kSizes but still
  // shows up in the size box.
  if (at >= 0) SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
  else SetWindowText(combo, text.c_str());
}

// Points (whole) from the size field; 0 when it is not a number.
int SizeField(HWND dlg) {
  std::string s = ComboText(dlg, IDC_FONT_SIZE);
  int v = 0;
  for (char c : s) {
    // A point or a blank ends the number, so "10.5" gives 10 and "12 pt" gives 12, while "12pt"
    // gives 0.
    if (c < '0' || c > '9') return c == '.' || c == ' ' ? v : 0;
    v = v * 10 + (c - '0');
    // Stops before the next digit could overflow the int; the resulting 0 is below the usual
    // minimum, so TakeForm refuses it.
    if (v > 10000) return 0;
  }
  return v;
}

int StyleIndex(HWND dlg) {
  std::string s = ComboText(dlg, IDC_FONT_STYLE);
  for (int i = 0; i < 4; ++i)
    if (s == kStyles[i]) return i;
  return 0;
}

// Reads the controls as they stand, without checks. TakeForm calls it after its own checks, but
// WM_CHOOSEFONT_GETLOGFONT can arrive at any moment, and an unreadable size then gives height 0.
void FillLogFont(HWND dlg, FormState* s, LOGFONT* lf) {
  std::string face = ComboText(dlg, IDC_FONT_FACE);
  int points = SizeField(dlg);
  int style = StyleIndex(dlg);
  std::memset(lf->lfFaceName, 0, sizeof lf->lfFaceName);
  std::strncpy(lf->lfFaceName, face.c_str(), LF_FACESIZE - 1);
  int dpi = s->dc ? GetDeviceCaps(s->dc, LOGPIXELSY) : 96;
  // Negative means character height rather than cell height. Adding 36 rounds to the nearest
  // pixel: 11 points at 96 dpi is (1056 + 36) / 72 = 15, stored as -15.
  lf->lfHeight = static_cast<int16_t>(-((points * dpi + 36) / 72));
  lf->lfWidth = 0;
  lf->lfWeight = static_cast<int16_t>(style >= 2 ? FW_BOLD : FW_NORMAL);
  lf->lfItalic = (style & 1) ? 1 : 0;
  // Without CF_EFFECTS the boxes are hidden, so the caller's underline and strike-out values are
  // left alone.
  if (s->cf->Flags & CF_EFFECTS) {
    lf->lfUnderline = IsDlgButtonChecked(dlg, IDC_FONT_UNDERLINE) ? 1 : 0;
    lf->lfStrikeOut = IsDlgButtonChecked(dlg, IDC_FONT_STRIKEOUT) ? 1 : 0;
  }
  lf->lfCharSet = ANSI_CHARSET;
}

// The lists are filled before anything is selected, because SelectComboText and the style row
// number need the entries to be there.
void InitForm(HWND dlg, FormState* s) {
  CHOOSEFONT* cf = s->cf;
  for (const auto& f : s->faces) SendDlgItemMessage(dlg, IDC_FONT_FACE, CB_ADDSTRING, 0, PtrToLParam(f.c_str()));
  for (const char* st : kStyles) SendDlgItemMessage(dlg, IDC_FONT_STYLE, CB_ADDSTRING, 0, PtrToLParam(st));
  for (int size : kSizes) {
    if ((cf->Flags & CF_LIMITSIZE) && (size < cf->nSizeMin || size > cf->nSizeMax)) continue;
    std::string t = std::to_string(size);
    SendDlgItemMessage(dlg, IDC_FONT_SIZE, CB_ADDSTRING, 0, PtrToLParam(t.c_str()));
  }
  if (cf->Flags & CF_EFFECTS) {
    for (const auto& c : kColours) {
      // The row comes from the combo's reply, so each colour stays with its name even if a
      // program's template sorts the list.
      LRESULT at = SendDlgItemMessage(dlg, IDC_FONT_COLOR, CB_ADDSTRING, 0, PtrToLParam(c.name));
      SendDlgItemMessage(dlg, IDC_FONT_COLOR, CB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(c.colour));
      // A colour outside the table selects no row, and TakeForm then keeps rgbColors as it was.
      if (c.colour == cf->rgbColors) SendDlgItemMessage(dlg, IDC_FONT_COLOR, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    }
  } else {
    for (int id : {IDC_FONT_EFFECTS, IDC_FONT_STRIKEOUT, IDC_FONT_UNDERLINE, IDC_FONT_COLOR, IDC_FONT_COLORLABEL})
      if (HWND c = GetDlgItem(dlg, id)) ShowWindow(c, SW_HIDE);
  }
  if ((cf->Flags & CF_INITTOLOGFONTSTRUCT) && cf->lpLogFont) {
    const LOGFONT& lf = *cf->lpLogFont;
    // The length is bounded because the face name may fill its array without a terminator.
    if (lf.lfFaceName[0]) SelectComboText(dlg, IDC_FONT_FACE, std::string(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE)));
    // Semi-bold and heavier count as bold: an italic font of weight 700 gives 2 + 1 = 3, Bold
    // Italic.
    int style = (lf.lfWeight >= FW_SEMIBOLD ? 2 : 0) + (lf.lfItalic ? 1 : 0);
    SendDlgItemMessage(dlg, IDC_FONT_STYLE, CB_SETCURSEL, static_cast<WPARAM>(style), 0);
    // A given point size wins over the height and is rounded from tenths: 105 becomes 11.
    int points = cf->iPointSize > 0 ? (cf->iPointSize + 5) / 10 : 0;
    if (!points && lf.lfHeight) {
      int dpi = s->dc ? GetDeviceCaps(s->dc, LOGPIXELSY) : 96;
      int h = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
      // The reverse of the sum in FillLogFont: height -15 at 96 dpi gives (1080 + 48) / 96 = 11
      // points.
      points = (h * 72 + dpi / 2) / dpi;
    }
    if (points) SelectComboText(dlg, IDC_FONT_SIZE, std::to_string(points));
    CheckDlgButton(dlg, IDC_FONT_UNDERLINE, lf.lfUnderline ? 1 : 0);
    CheckDlgButton(dlg, IDC_FONT_STRIKEOUT, lf.lfStrikeOut ? 1 : 0);
  } else {
    SendDlgItemMessage(dlg, IDC_FONT_STYLE, CB_SETCURSEL, 0, 0);
  }
  // The built-in template has no Apply button; this matters for a program's own template.
  if (!(cf->Flags & CF_APPLY))
    if (HWND apply = GetDlgItem(dlg, IDC_FONT_APPLY)) ShowWindow(apply, SW_HIDE);
}

// False (after telling the person) when the fields cannot be taken.
bool TakeForm(HWND dlg, FormState* s) {
  CHOOSEFONT* cf = s->cf;
  std::string face = ComboText(dlg, IDC_FONT_FACE);
  if ((cf->Flags & CF_FORCEFONTEXIST) &&
      std::find(s->faces.begin(), s->faces.end(), face) == s->faces.end()) {
    MessageBox(dlg, "There is no font with that name.\nChoose a font from the list of fonts.", "Font",
               MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  int points = SizeField(dlg);
  // Without CF_LIMITSIZE the range is 1 to 999, so the 0 that SizeField gives for unreadable text
  // earns the same message as a size out of range.
  int lo = (cf->Flags & CF_LIMITSIZE) ? cf->nSizeMin : 1;
  int hi = (cf->Flags & CF_LIMITSIZE) ? cf->nSizeMax : 999;
  if (points < lo || points > hi) {
    std::string text = "Size must be between " + std::to_string(lo) + " and " + std::to_string(hi) + " points.";
    MessageBox(dlg, text.c_str(), "Font", MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // Writing starts only here, after both checks, so a refused OK leaves the record unchanged.
  if (cf->lpLogFont) FillLogFont(dlg, s, cf->lpLogFont);
  cf->iPointSize = points * 10;
  if (cf->Flags & CF_EFFECTS) {
    LRESULT sel = SendDlgItemMessage(dlg, IDC_FONT_COLOR, CB_GETCURSEL, 0, 0);
    if (sel >= 0)
      cf->rgbColors = static_cast<COLORREF>(SendDlgItemMessage(dlg, IDC_FONT_COLOR, CB_GETITEMDATA, static_cast<WPARAM>(sel), 0));
  }
  int style = StyleIndex(dlg);
  // The regular bit is set only when neither bold nor italic is; Bold Italic from the screen gives
  // 0x2300.
  cf->nFontType = static_cast<UINT>((style >= 2 ? BOLD_FONTTYPE : 0) | ((style & 1) ? ITALIC_FONTTYPE : 0) |
                                    (style == 0 ? REGULAR_FONTTYPE : 0) |
                                    ((cf->Flags & CF_PRINTERFONTS) && cf->hDC ? PRINTER_FONTTYPE : SCREEN_FONTTYPE));
  // The caller's buffer must hold the longest name, "Bold Italic", which takes 12 bytes with its
  // terminator.
  if ((cf->Flags & CF_USESTYLE) && cf->lpszStyle) std::strcpy(cf->lpszStyle, kStyles[style]);
  return true;
}

BOOL FormProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* s = static_cast<FormState*>(LParamToPtr(GetWindowLong(dlg, DWL_USER)));
  if (message == WM_INITDIALOG) {
    s = static_cast<FormState*>(LParamToPtr(lParam));
    // Stored before the form is filled, so that messages from here on find the state.
    SetWindowLong(dlg, DWL_USER, lParam);
    InitForm(dlg, s);
    // The hook runs after InitForm, so it sees filled controls and can change them; its lParam is
    // the CHOOSEFONT record.
    if ((s->cf->Flags & CF_ENABLEHOOK) && s->cf->lpfnHook)
      return s->cf->lpfnHook(dlg, WM_INITDIALOG, wParam, PtrToLParam(s->cf)) ? TRUE : FALSE;
    return TRUE;
  }
  // Messages that arrive before WM_INITDIALOG have no state to work on.
  if (!s) return FALSE;
  // A hook that returns nonzero ends the handling, so it can even hold back OK or Cancel.
  if ((s->cf->Flags & CF_ENABLEHOOK) && s->cf->lpfnHook && s->cf->lpfnHook(dlg, message, wParam, lParam))
    return TRUE;
  if (message == WM_CHOOSEFONT_GETLOGFONT) {
    if (auto* lf = LParamTo<LOGFONT>(lParam)) FillLogFont(dlg, s, lf);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  if (wParam == IDOK) {
    if (TakeForm(dlg, s)) EndDialog(dlg, IDOK);
    return TRUE;
  }
  if (wParam == IDCANCEL) {
    EndDialog(dlg, IDCANCEL);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

void AnswerChooseFont(ChooseFontAnswer answer, int count) { Answers().Add(std::move(answer), count); }
void ClearChooseFontAnswers() { Answers().Clear(); }

BOOL ChooseFont(CHOOSEFONT* cf) {
  // Cleared first, so that FALSE from a cancelled dialog can be told from a failure by its zero
  // error code.
  detail::SetCommDlgError(0);
  if (!cf) return FALSE;
  if (cf->lStructSize != sizeof(CHOOSEFONT)) {
    detail::SetCommDlgError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  if ((cf->Flags & CF_LIMITSIZE) && cf->nSizeMax < cf->nSizeMin) {
    detail::SetCommDlgError(CFERR_MAXLESSTHANMIN);
    return FALSE;
  }
  // Comes after the record checks but before fonts are listed, so a queued answer needs no fonts
  // and no window.
  if (ChooseFontAnswer fn; Answers().Take(&fn)) return fn(cf);
  FormState state;
  state.cf = cf;
  state.faces = Faces(cf);
  if (state.faces.empty()) {
    detail::SetCommDlgError(CFERR_NOFONTS);
    return FALSE;
  }
  // Heights are worked out in the resolution of the chosen device: 12 points at 300 dpi is 50
  // pixels, at 96 dpi 16.
  if ((cf->Flags & CF_PRINTERFONTS) && cf->hDC) {
    state.dc = cf->hDC;
  } else {
    state.dc = GetDC(0);
    state.ownDc = true;
  }
  int result;
  if ((cf->Flags & CF_ENABLETEMPLATE) && cf->lpTemplateName) {
    result = DialogBoxParam(cf->hInstance, cf->lpTemplateName, cf->hwndOwner, FormProc, PtrToLParam(&state));
  } else {
    // The built-in template is text, and sizeof counts its terminator, which is copied with it.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof kFontTemplate);
    if (char* p = static_cast<char*>(GlobalLock(block))) {
      std::memcpy(p, kFontTemplate, sizeof kFontTemplate);
      GlobalUnlock(block);
    }
    result = block ? DialogBoxIndirectParam(cf->hInstance, block, cf->hwndOwner, FormProc, PtrToLParam(&state)) : -1;
    if (block) GlobalFree(block);
  }
  // Released only after the dialog has ended, because FillLogFont measures with it up to then.
  if (state.ownDc) ReleaseDC(0, state.dc);
  if (result == -1) {
    detail::SetCommDlgError(CDERR_INITIALIZATION);
    return FALSE;
  }
  return result == IDOK ? TRUE : FALSE;
}

}  // namespace win
