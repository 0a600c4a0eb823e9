/*
 * Turns the selection into a text attribute record, lets the font dialog or a ribbon control alter
 * it, and applies it as one undo step. StartingTextScope supplies the record and says whether it
 * describes one object or the defaults, or is a change record for several objects; that flag
 * decides how the later steps fill it. ApplyTextChange is the common way out to the engine. The
 * dialog shares g_choices with its hook, which is how the scope, the justification and the touched
 * controls travel in and out. Sizes are kept in page units, four to a point, and are converted
 * where they meet dialogs and lists.
 */
#include "shell/text_attribute_controls.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/attribute_application.h"
#include "engine/drawing_resources.h"
#include "engine/font_table.h"
#include "engine/selection.h"
#include "engine/selection_state.h"
#include "engine/text_drawing.h"
#include "platform/commdlg/font_dialog.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_text.h"
#include "platform/user/lparam_pointers.h"
#include "shell/frame_window.h"
#include "shell/page_window_seams.h"
#include "shell/printer_context.h"
#include "store/object_fields.h"
#include "store/undo.h"

namespace shell {

using engine::kTextUnchanged;
using engine::TextAttributes;
using store::ObjectId;

namespace {

constexpr uint16_t kTextTemplate = 100;
// Control ids in the dialog template. The three justification ids must stay consecutive, since the
// hook loops and range-checks from kLeft to kRight.
constexpr int kCurrent = 640, kFuture = 641, kLeft = 650, kCentre = 651, kRight = 652;
constexpr uint32_t kGroupFlag = 0x2000;
// 288 units to the inch and 72 points to the inch make 4 units a point, so 12 points are stored as
// 48.
constexpr int kPageUnitsPerInch = 288;

constexpr uint8_t kBold = 0x01, kItalic = 0x02, kUnderlineBit = 0x04, kStrikeOutBit = 0x80;

// What the dialog's hook keeps: the scope and what the person touched.
constexpr uint8_t kChangedFace = 0x01, kChangedStyle = 0x02, kChangedSize = 0x04;
constexpr uint8_t kChangedJustification = 0x08, kChangedUnderline = 0x10, kChangedStrikeOut = 0x20;
struct FontDialogChoices {
  uint16_t current;
  uint16_t future;
  uint16_t currentEnabled;
  int16_t justification;
  uint8_t changed;
};
// One static instance serves the dialog: ChooseTextAttributes fills it before the dialog opens,
// the hook updates it, and it is read back after OK. Two dialogs open at once would overwrite each
// other's choices.
FontDialogChoices g_choices{};

constexpr int16_t kScalableSizes[] = {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
constexpr int16_t kMixedSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

bool IsGroup(ObjectId o) {
  return (static_cast<uint32_t>(store::GetObjectField(o, store::ObjectField::Flags)) & kGroupFlag) != 0;
}

// The display's vertical resolution, which the font dialog's heights use.
int ScreenPixelsPerInch() {
  win::HWND frame = GetFrameWindow();
  win::HDC dc = win::GetDC(frame);
  // Without a context, or with a resolution that is not positive, 96 keeps the height calculation
  // usable.
  if (dc == 0) return 96;
  const int dpi = win::GetDeviceCaps(dc, win::LOGPIXELSY);
  win::ReleaseDC(frame, dc);
  return dpi > 0 ? dpi : 96;
}

// Sets up the template's added controls, notes which controls the person touches, and on OK copies
// the final scope and justification to g_choices. Touching a control marks it even if its value
// ends up the same.
win::UINT TextDialogHook(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  FontDialogChoices& c = g_choices;
  if (message == win::WM_INITDIALOG) {
    c.changed = 0;
    win::CheckDlgButton(dialog, kCurrent, c.current ? 1 : 0);
    win::CheckDlgButton(dialog, kFuture, c.future ? 1 : 0);
    if (!c.currentEnabled) win::EnableWindow(win::GetDlgItem(dialog, kCurrent), 0);
    // A justification other than 0, 1 or -1, as in an unchanged record, gives 0 here, so the loop
    // below leaves all three buttons unchecked.
    const int radio = c.justification == 0 ? kLeft : c.justification == 1 ? kCentre : c.justification == -1 ? kRight : 0;
    for (int id = kLeft; id <= kRight; ++id) win::CheckDlgButton(dialog, id, id == radio ? 1 : 0);
    return 1;
  }
  if (message != win::WM_COMMAND) return 0;
  // In this message form wParam is the control id and the high word of lParam is the notification
  // code.
  const int id = static_cast<int>(wParam);
  const win::WORD code = win::HIWORD(static_cast<win::DWORD>(lParam));
  if (id >= kLeft && id <= kRight) c.changed |= kChangedJustification;
  else if (id == win::IDC_FONT_STRIKEOUT) c.changed |= kChangedStrikeOut;
  else if (id == win::IDC_FONT_UNDERLINE) c.changed |= kChangedUnderline;
  else if (id == win::IDC_FONT_FACE && code == win::CBN_SELCHANGE) c.changed |= kChangedFace;
  else if (id == win::IDC_FONT_STYLE && code == win::CBN_SELCHANGE) c.changed |= kChangedStyle;
  else if (id == win::IDC_FONT_SIZE && (code == win::CBN_SELCHANGE || code == win::CBN_EDITCHANGE))
    c.changed |= kChangedSize;
  else if (id == win::IDOK) {
    // Several objects start with no size, and only a size the person gave
    // is applied: any valid one lets the dialog take the rest.
    char size[16] = {};
    win::GetDlgItemText(dialog, win::IDC_FONT_SIZE, size, sizeof size);
    if (!(c.changed & kChangedSize) && size[0] == 0) {
      // The touched flags are put back after the 12 is filled in, so that it cannot count as a
      // size the person chose and TakeChangedFont leaves the objects' sizes alone.
      const uint8_t changed = c.changed;
      win::SetDlgItemText(dialog, win::IDC_FONT_SIZE, "12");
      c.changed = changed;
    }
    c.current = win::IsDlgButtonChecked(dialog, kCurrent) ? 1 : 0;
    c.future = win::IsDlgButtonChecked(dialog, kFuture) ? 1 : 0;
    // With no button checked, the justification keeps the value it was given at the start, so
    // several objects with differing justification keep their own.
    if (win::IsDlgButtonChecked(dialog, kCentre)) c.justification = 1;
    else if (win::IsDlgButtonChecked(dialog, kLeft)) c.justification = 0;
    else if (win::IsDlgButtonChecked(dialog, kRight)) c.justification = -1;
  }
  return 0;  // the dialog goes on with the message itself
}

uint8_t StyleBitsOf(const win::LOGFONT& lf) {
  uint8_t bits = 0;
  // A weight of 400 does not count as bold, while 700 does.
  if (lf.lfWeight > 500) bits |= kBold;
  if (lf.lfItalic) bits |= kItalic;
  if (lf.lfUnderline) bits |= kUnderlineBit;
  if (lf.lfStrikeOut) bits |= kStrikeOutBit;
  return bits;
}

// Records a definite on or off for one bit. Off has to be named in clearStyle, since a bit missing
// from both bytes asks for no change. The bit is not removed from the opposite byte.
void PutBit(TextAttributes* r, uint8_t bit, bool on) {
  if (on) r->setStyle |= bit;
  else r->clearStyle |= bit;
}

// The whole record of a font chosen for one object or the defaults. The
// size is the dialog's own point size: texts are measured by character
// height, which is what the dialog names, so measuring it again on the
// printer would only round it away from what the person chose.
void TakeWholeFont(const win::LOGFONT& lf, int pointTenths, TextAttributes* r) {
  const int16_t found = engine::FindFont(lf.lfFaceName);
  // A whole record needs a valid font, so a face missing from the table falls back to the default
  // one.
  r->font = found >= 0 ? found : engine::CurrentFontTable().defaultIndex;
  // The clear byte names the bits not chosen: a single group merges the
  // record into its members' texts, which then take exactly this style.
  r->setStyle = StyleBitsOf(lf);
  // Bold with italic gives setStyle 0x03 and clearStyle 0x84, which is underline and strikeout.
  r->clearStyle = static_cast<uint8_t>(~r->setStyle & (kBold | kItalic | kUnderlineBit | kStrikeOutBit));
  // The dialog counts tenths of a point: 120 * 288 / 720 is 48 page units, or 12 points.
  r->pointSize = static_cast<int16_t>(pointTenths * kPageUnitsPerInch / 720);
  // Measured last, because it depends on the font, style and size set just above.
  r->lineHeight = GetFontLineHeight(r->font, r->setStyle, r->pointSize);
  r->justification = g_choices.justification;
}

// Only what the person touched, for several objects.
void TakeChangedFont(const win::LOGFONT& lf, int pointTenths, TextAttributes* r) {
  const uint8_t changed = g_choices.changed;
  const uint8_t bits = StyleBitsOf(lf);
  if (changed & kChangedFace) {
    const int16_t found = engine::FindFont(lf.lfFaceName);
    // Unlike in TakeWholeFont, an unknown face changes nothing here; a default would replace the
    // fonts of all the objects.
    if (found >= 0) r->font = found;
  }
  // The style list chooses bold and italic together, so touching it settles both bits: picking a
  // plain style clears both.
  if (changed & kChangedStyle) {
    PutBit(r, kBold, bits & kBold);
    PutBit(r, kItalic, bits & kItalic);
  }
  if (changed & kChangedJustification) r->justification = g_choices.justification;
  if (changed & kChangedSize) r->pointSize = static_cast<int16_t>(pointTenths * kPageUnitsPerInch / 720);
  if (changed & kChangedUnderline) PutBit(r, kUnderlineBit, bits & kUnderlineBit);
  if (changed & kChangedStrikeOut) PutBit(r, kStrikeOutBit, bits & kStrikeOutBit);
}

// Everything the engine changes for one request falls between opening and closing the step, so it
// is undone together. The menu refresh is requested once the change is complete.
void ApplyTextChange(const TextAttributes& change, const TextScope& scope) {
  store::OpenUndoStep(0);
  engine::ApplyTextAttributes(change, scope.current, scope.future);
  store::CloseUndoStep();
  engine::RequestMenuRefresh();
}

// A missing combo and a combo with no selection both give -1, so callers need only one test.
int16_t ComboChoice(win::HWND combo) {
  return combo ? static_cast<int16_t>(win::SendMessage(combo, win::CB_GETCURSEL, 0, 0)) : static_cast<int16_t>(-1);
}

// True for a device font the printer scales, for a font that is neither device nor raster, and for
// any TrueType font. Others need their sizes enumerated.
bool IsScalable(const engine::FontEntry& e) {
  const bool device = (e.flags & engine::kFontDevice) != 0;
  const bool raster = (e.flags & engine::kFontRaster) != 0;
  // A device font the printer scales carries 0x10 in its flags.
  return (device && (e.flags & 0x10)) || (!device && !raster) || (e.flags2 & engine::kFont2TrueType);
}

// Carries the caller's array through the enumeration; count is both the number stored and the next
// free index.
struct SizeCollector {
  int16_t* sizes;
  int16_t count;
};

int CollectSize(const win::LOGFONT*, const win::TEXTMETRIC* tm, int, win::LPARAM data) {
  auto* c = static_cast<SizeCollector*>(win::LParamToPtr(data));
  // Returning 1 keeps the enumeration going, so sizes beyond the array's room are passed over
  // without being stored.
  if (tm == nullptr || c->count >= kMaxFontSizes) return 1;
  // Cell height less internal leading is the character height. On a context of 288 units to the
  // inch, a height of 58 with leading of 10 leaves 48, or 12 points.
  c->sizes[c->count++] = static_cast<int16_t>((tm->tmHeight - tm->tmInternalLeading) * 72 / kPageUnitsPerInch);
  return 1;
}

}  // namespace

int16_t GetFontLineHeight(int16_t font, int16_t style, int16_t size) {
  win::HDC dc = GetPrinterIC();
  win::TEXTMETRIC tm{};
  // The order matters: the metrics describe the selected font, so they are read only once the
  // selection has succeeded.
  if (dc != 0 && engine::SelectMeasuringFont(dc, font, style, size) != 0 &&
      win::GetTextMetrics(dc, &tm))
    return static_cast<int16_t>(tm.tmHeight + tm.tmExternalLeading);
  // A size of 48 gives 56 here, so callers get a usable height without a printer.
  return static_cast<int16_t>(size + size / 6);
}

TextScope StartingTextScope(int16_t groupIsOne) {
  TextScope s{};
  const int16_t count = engine::GetSelectionCount();
  if (count <= 0) {
    // Object 0 asks for the defaults. Current stays 0 and disabled, as there is no object to apply
    // it to.
    engine::GetTextAttributes(0, &s.record);
    s.future = 1;
    return s;
  }
  s.current = s.currentEnabled = 1;
  const ObjectId first = engine::GetSelectionList()[0];
  // The selection list is read only after the count is known to be positive. A single group gets a
  // normal record only if the caller asks for it; otherwise it is treated like several objects.
  if (count == 1 && (groupIsOne || !IsGroup(first))) {
    engine::GetTextAttributes(first, &s.record);
  } else {
    s.record = engine::UnchangedTextAttributes();
    s.several = 1;
  }
  return s;
}

int16_t ChooseTextAttributes() {
  const TextScope scope = StartingTextScope(1);
  // Filled before ChooseFont runs, because the hook reads these values when the dialog
  // initialises.
  g_choices = FontDialogChoices{static_cast<uint16_t>(scope.current), static_cast<uint16_t>(scope.future),
                                static_cast<uint16_t>(scope.currentEnabled), scope.record.justification, 0};
  win::LOGFONT lf{};
  win::CHOOSEFONT cf{};
  cf.lStructSize = sizeof cf;
  cf.hwndOwner = GetFrameWindow();
  cf.hDC = GetPrinterIC();
  cf.lpLogFont = &lf;
  cf.Flags = (cf.hDC ? win::CF_PRINTERFONTS : win::CF_SCREENFONTS) | win::CF_EFFECTS | win::CF_ENABLEHOOK |
             win::CF_ENABLETEMPLATE | win::CF_LIMITSIZE;
  cf.lpfnHook = TextDialogHook;
  cf.lpTemplateName = win::MAKEINTRESOURCE(kTextTemplate);
  cf.hInstance = GetProgramInstance();
  cf.nSizeMin = 3;
  cf.nSizeMax = 720;
  cf.lCustData = win::PtrToLParam(&g_choices);
  // For several objects lf stays empty and CF_INITTOLOGFONTSTRUCT is left out, so the dialog does
  // not start from any one object's font.
  if (!scope.several) {
    const TextAttributes& r = scope.record;
    engine::BuildLogFont(&lf, r.font, r.setStyle, r.pointSize);
    // Replaces the height BuildLogFont set, since the dialog works in screen pixels: 48 units at
    // 96 pixels an inch become -16, negative to mean character height. The point size below
    // becomes 120 tenths.
    lf.lfHeight = static_cast<int16_t>(-(r.pointSize * ScreenPixelsPerInch() / kPageUnitsPerInch));
    cf.iPointSize = r.pointSize * 10 / 4;
    cf.Flags |= win::CF_INITTOLOGFONTSTRUCT | win::CF_FORCEFONTEXIST;
  }
  // A cancelled or failed dialog leaves before anything is applied and without opening an undo
  // step; the result is still 1.
  if (!win::ChooseFont(&cf)) return 1;
  // Starting from the scope's record keeps every field the dialog does not set, such as the
  // colour.
  TextAttributes change = scope.record;
  // The dialog's colour is not a palette colour: one object or the
  // defaults keep their colour, several keep each their own.
  if (scope.several) TakeChangedFont(lf, cf.iPointSize, &change);
  else TakeWholeFont(lf, cf.iPointSize, &change);
  TextScope chosen = scope;
  // Current counts only where there was a selection, whatever state the disabled box reports.
  chosen.current = static_cast<int16_t>(g_choices.current && scope.currentEnabled);
  chosen.future = static_cast<int16_t>(g_choices.future);
  ApplyTextChange(change, chosen);
  return 1;
}

int16_t ListFontSizes(int16_t font, int16_t* sizes, int16_t* count) {
  *count = 0;
  engine::FontEntry entry{};
  // The index is checked against the table before the entry is fetched, and count is already 0 for
  // these early returns.
  if (font < 0 || font >= engine::CurrentFontTable().count || !engine::GetFontEntry(font, &entry)) return 0;
  if (IsScalable(entry)) {
    for (int16_t s : kScalableSizes) sizes[(*count)++] = s;
    return *count;
  }
  win::HDC dc = GetPrinterIC();
  if (dc == 0) return 0;
  SizeCollector collector{sizes, 0};
  win::EnumFonts(dc, entry.face, CollectSize, win::PtrToLParam(&collector));
  // Sorting comes first because std::unique drops only neighbouring duplicates: 12, 10, 12 becomes
  // 10, 12, 12 and then 10, 12.
  std::sort(sizes, sizes + collector.count);
  *count = static_cast<int16_t>(std::unique(sizes, sizes + collector.count) - sizes);
  return *count;
}

// ---- The ribbon ----

void FillSizeCombo(win::HWND combo, int16_t font, int16_t size) {
  if (combo == 0) return;
  win::SendMessage(combo, win::CB_RESETCONTENT, 0, 0);
  int16_t sizes[kMaxFontSizes];
  int16_t count = 0;
  // A mixed choice of fonts has no sizes of its own to list, so the fixed list is offered and
  // nothing is selected afterwards.
  if (font == kTextUnchanged) {
    count = static_cast<int16_t>(std::size(kMixedSizes));
    std::copy(std::begin(kMixedSizes), std::end(kMixedSizes), sizes);
  } else {
    ListFontSizes(font, sizes, &count);
  }
  for (int16_t i = 0; i < count; ++i) {
    const std::string text = std::to_string(sizes[i]);
    win::SendMessage(combo, win::CB_ADDSTRING, 0, win::PtrToLParam(text.c_str()));
  }
  if (font == kTextUnchanged || size == kTextUnchanged) return;
  const int points = size * 72 / kPageUnitsPerInch;
  const std::string text = std::to_string(points);
  // The match must be exact: a prefix search for "7" could stop at "72". A size not in the list is
  // shown as the combo's text instead.
  const auto at = win::SendMessage(combo, win::CB_FINDSTRINGEXACT, static_cast<win::WPARAM>(-1), win::PtrToLParam(text.c_str()));
  if (at >= 0) win::SendMessage(combo, win::CB_SETCURSEL, static_cast<win::WPARAM>(at), 0);
  else win::SetWindowText(combo, text.c_str());
}

void FillFontCombo(win::HWND bars, int16_t clearFirst) {
  win::HWND combo = bars ? win::GetDlgItem(bars, kRibbonFontCell) : 0;
  if (combo == 0) return;
  if (clearFirst) win::SendMessage(combo, win::CB_RESETCONTENT, 0, 0);
  const engine::FontTable& table = engine::CurrentFontTable();
  // Faces are added in table order to keep combo index and font index equal, which ApplyRibbonFont
  // relies on. Without clearFirst they are appended, so the combo has to be empty already.
  for (int16_t i = 0; i < table.count; ++i) {
    char face[engine::kFontFaceSize] = {};
    engine::GetFontTableFaceName(i, face);
    win::SendMessage(combo, win::CB_ADDSTRING, 0, win::PtrToLParam(face));
  }
  int16_t font = 0, size = 0;
  engine::GetDefaultTextAttributeValues(&font, &size, nullptr, nullptr);
  win::SendMessage(combo, win::CB_SETCURSEL, static_cast<win::WPARAM>(font), 0);
  FillSizeCombo(win::GetDlgItem(bars, kRibbonSizeCell), font, size);
}

void RefreshFontControls() { RefreshFontControlsIn(GetControlRibbonWindow()); }

// Compares before changing anything, so the size list is rebuilt only when the font choice
// differs. With the same font only the selected size is brought up to date.
void RefreshFontControlsIn(win::HWND bars) {
  win::HWND combo = bars ? win::GetDlgItem(bars, kRibbonFontCell) : 0;
  if (combo == 0) return;
  const TextScope s = StartingTextScope(0);
  // Index -1 removes the combo's selection, which is how several objects or a group are shown.
  const int16_t font = s.several ? static_cast<int16_t>(-1) : s.record.font;
  win::HWND sizes = win::GetDlgItem(bars, kRibbonSizeCell);
  if (ComboChoice(combo) != font) {
    win::SendMessage(combo, win::CB_SETCURSEL, static_cast<win::WPARAM>(font), 0);
    FillSizeCombo(sizes, s.several ? kTextUnchanged : font, s.record.pointSize);
  } else if (font != -1 && sizes) {
    const std::string text = std::to_string(s.record.pointSize * 72 / kPageUnitsPerInch);
    const auto at = win::SendMessage(sizes, win::CB_FINDSTRINGEXACT, static_cast<win::WPARAM>(-1), win::PtrToLParam(text.c_str()));
    if (at >= 0) win::SendMessage(sizes, win::CB_SETCURSEL, static_cast<win::WPARAM>(at), 0);
    else win::SetWindowText(sizes, text.c_str());
  }
}

// Applies the chosen face, then refills the size combo, because the new font may offer other
// sizes. For several objects only the font field is set, so their other attributes stay as they
// are.
int16_t ApplyRibbonFont(win::HWND combo) {
  const int16_t font = ComboChoice(combo);
  if (font < 0) return 0;
  TextScope s = StartingTextScope(0);
  s.record.font = font;
  // Another face has other metrics: the whole record of one object or the
  // defaults carries the line height that goes with it.
  if (!s.several) s.record.lineHeight = GetFontLineHeight(font, s.record.setStyle, s.record.pointSize);
  ApplyTextChange(s.record, s);
  if (win::HWND bars = win::GetParent(combo))
    FillSizeCombo(win::GetDlgItem(bars, kRibbonSizeCell), s.several ? kTextUnchanged : font, s.record.pointSize);
  return 1;
}

int16_t ApplyRibbonSize(win::HWND combo) {
  const int16_t index = ComboChoice(combo);
  if (index < 0) return 0;
  char text[16] = {};
  // The size is read from the selected list entry as text, since the index says nothing about
  // points: the lists differ from font to font.
  win::SendMessage(combo, win::CB_GETLBTEXT, static_cast<win::WPARAM>(index), win::PtrToLParam(text));
  const long points = std::strtol(text, nullptr, 10);
  if (points <= 0 || points > 720) return 0;
  TextScope s = StartingTextScope(0);
  // Four page units to a point: 12 becomes 48, and the limit of 720 becomes 2880, well within 16
  // bits.
  s.record.pointSize = static_cast<int16_t>(points * 4);
  if (!s.several) s.record.lineHeight = GetFontLineHeight(s.record.font, s.record.setStyle, s.record.pointSize);
  ApplyTextChange(s.record, s);
  return 1;
}

int16_t ApplyRibbonJustification(int16_t state) {
  TextScope s = StartingTextScope(0);
  // Maps button states 1 and 2 to 1 (centre) and -1 (right), and anything else to left.
  // GetRibbonTextStates maps the other way, so the two must be changed together.
  s.record.justification = state == 1 ? 1 : state == 2 ? -1 : 0;
  ApplyTextChange(s.record, s);
  return 1;
}

int16_t ApplyRibbonStyleBit(int16_t bit, int16_t on) {
  TextScope s = StartingTextScope(0);
  const auto b = static_cast<uint8_t>(bit);
  // For several objects only this one bit is named, so their other style bits stay as they are.
  // One object or the defaults start from their full style: turning on bold over italic makes 0x02
  // into 0x03.
  if (s.several) {
    PutBit(&s.record, b, on != 0);
  } else {
    s.record.setStyle = static_cast<uint8_t>(on ? s.record.setStyle | b : s.record.setStyle & ~b);
    s.record.clearStyle = s.record.setStyle;
  }
  ApplyTextChange(s.record, s);
  return 1;
}

void GetRibbonTextStates(int16_t* justification, int16_t* bold, int16_t* italic) {
  const TextScope s = StartingTextScope(0);
  // Several objects or a group are not inspected one by one; all three states are reported as -1
  // even where the members agree.
  if (s.several) {
    *justification = *bold = *italic = -1;
    return;
  }
  *justification = s.record.justification == 1 ? 1 : s.record.justification == -1 ? 2 : 0;
  *bold = (s.record.setStyle & kBold) ? 1 : 0;
  *italic = (s.record.setStyle & kItalic) ? 1 : 0;
}

void DrawFontItem(const win::DRAWITEMSTRUCT* item) {
  if (item == nullptr) return;
  const bool selected = (item->itemState & win::ODS_SELECTED) != 0;
  win::HBRUSH back = win::CreateSolidBrush(win::GetSysColor(selected ? win::COLOR_HIGHLIGHT : win::COLOR_WINDOW));
  win::FillRect(item->hDC, &item->rcItem, back);
  win::DeleteObject(back);
  // A copy, so that the text inset below does not shift the focus rectangle, which is drawn around
  // the full item.
  win::RECT rc = item->rcItem;
  win::SetBkMode(item->hDC, win::TRANSPARENT);
  win::SetTextColor(item->hDC, win::GetSysColor(win::COLOR_WINDOWTEXT));
  // An item id of -1 means there is no item to draw, as when the combo has no selection, so a
  // plain label stands in for the face name.
  if (item->itemID == static_cast<win::UINT>(-1)) {
    win::DrawText(item->hDC, "Font", -1, &rc, win::DT_CENTER | win::DT_VCENTER | win::DT_SINGLELINE);
  } else {
    char face[engine::kFontFaceSize] = {};
    engine::GetFontTableFaceName(static_cast<int16_t>(item->itemID), face);
    rc.left += 2;
    win::DrawText(item->hDC, face, -1, &rc, win::DT_LEFT | win::DT_VCENTER | win::DT_SINGLELINE);
  }
  // Drawn last so that the background and text do not cover it.
  if (item->itemState & win::ODS_FOCUS) win::DrawFocusRect(item->hDC, &item->rcItem);
}

}  // namespace shell
