// The print dialogs' forms: our own dialogs with Windows' control ids, so
// a program's template and hook see what they expect. Print Setup lists
// every printer device (the built-in PDF printer, the default, then the
// machine's printers) as "name on port", and a printer chosen there brings
// its own device mode.
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/commdlg/dialog_forms.h"
#include "platform/kernel/kernel.h"
#include "platform/user/controls_internal.h"
#include "platform/user/dialog_answers.h"
#include "platform/user/user.h"

namespace win::forms {
namespace {

const char kPrintTemplate[] = R"(DIALOG 36, 24, 224, 134
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Print"
FONT 8, "Helv"
BEGIN
  LTEXT "Printer:", -1, 6, 6, 30, 9
  LTEXT "", 0x440, 36, 6, 136, 9
  GROUPBOX "Print Range", -1, 6, 20, 124, 70
  AUTORADIOBUTTON "&All", 0x420, 12, 32, 60, 12, WS_GROUP | WS_TABSTOP
  AUTORADIOBUTTON "S&election", 0x421, 12, 46, 60, 12
  AUTORADIOBUTTON "&Pages", 0x422, 12, 60, 60, 12
  RTEXT "&From:", 0x442, 18, 76, 20, 9
  EDITTEXT 0x480, 40, 74, 26, 12, ES_RIGHT | WS_TABSTOP | WS_GROUP
  RTEXT "&To:", 0x443, 70, 76, 16, 9
  EDITTEXT 0x481, 88, 74, 26, 12, ES_RIGHT | WS_TABSTOP
  LTEXT "&Copies:", -1, 136, 76, 30, 9
  EDITTEXT 0x482, 168, 74, 24, 12, ES_RIGHT | WS_TABSTOP
  AUTOCHECKBOX "Print to Fi&le", 0x410, 6, 96, 80, 12, WS_TABSTOP
  AUTOCHECKBOX "Collate Cop&ies", 0x411, 96, 96, 80, 12, WS_TABSTOP
  DEFPUSHBUTTON "OK", 1, 176, 6, 42, 14, WS_GROUP | WS_TABSTOP
  PUSHBUTTON "Cancel", 2, 176, 24, 42, 14, WS_TABSTOP
  PUSHBUTTON "&Setup...", 0x400, 176, 46, 42, 14, WS_TABSTOP
END
)";

// The Windows 3.1 layout: the default printer or a specific one from the
// list, then orientation and paper of the printer chosen. The default
// printer's line comes after the two radio buttons, since a static text
// starts a group of its own.
const char kSetupTemplate[] = R"(DIALOG 30, 20, 264, 122
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Print Setup"
FONT 8, "Helv"
BEGIN
  GROUPBOX "Printer", -1, 6, 4, 204, 68
  AUTORADIOBUTTON "&Default Printer", 0x420, 12, 16, 180, 12, WS_GROUP | WS_TABSTOP
  AUTORADIOBUTTON "Specific &Printer:", 0x421, 12, 40, 180, 12
  COMBOBOX 0x470, 24, 54, 180, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP
  LTEXT "", 0x440, 24, 28, 180, 9
  GROUPBOX "Orientation", -1, 6, 76, 76, 40
  AUTORADIOBUTTON "Po&rtrait", 0x422, 12, 88, 60, 12, WS_GROUP | WS_TABSTOP
  AUTORADIOBUTTON "&Landscape", 0x423, 12, 100, 60, 12
  GROUPBOX "Paper", -1, 88, 76, 122, 40
  LTEXT "Si&ze:", -1, 94, 92, 22, 9
  COMBOBOX 0x471, 118, 90, 86, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP
  DEFPUSHBUTTON "OK", 1, 216, 6, 42, 14, WS_GROUP | WS_TABSTOP
  PUSHBUTTON "Cancel", 2, 216, 24, 42, 14, WS_TABSTOP
END
)";

struct PaperKind {
  int16_t code;
  const char* name;
};
// The built-in printer has the first two; the machine's printers all.
constexpr PaperKind kPapers[] = {{DMPAPER_LETTER, "Letter 8 1/2 x 11 in"},
                                 {DMPAPER_A4, "A4 210 x 297 mm"},
                                 {DMPAPER_LEGAL, "Legal 8 1/2 x 14 in"},
                                 {DMPAPER_A3, "A3 297 x 420 mm"},
                                 {DMPAPER_A5, "A5 148 x 210 mm"}};

bool SameName(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

// The built-in printer is the platform's default printer.
bool IsDefaultPrinter(const std::string& device) { return SameName(device, kPdfPrinterDevice); }

size_t PaperCount(const std::string& device) { return IsDefaultPrinter(device) ? 2 : std::size(kPapers); }

std::string Entry(const std::string& device, const std::string& port) { return device + " on " + port; }

struct FormState {
  PRINTDLG* pd = nullptr;
  PRINTHOOKPROC hook = nullptr;
  bool setup = false;
  // Print Setup: the devices listed, the one whose mode the orientation
  // and paper controls show, and that mode.
  std::vector<PrinterDevice> devices;
  size_t shown = 0;
  DEVMODE mode{};
};

// The device mode and names the dialog works on: the record's, or the
// default printer's when it brings none.
bool EnsureDevice(PRINTDLG* pd) {
  if (pd->hDevMode && pd->hDevNames) return true;
  PRINTDLG def{};
  def.lStructSize = sizeof(PRINTDLG);
  def.Flags = PD_RETURNDEFAULT;
  if (!PrintDlg(&def)) return false;
  if (!pd->hDevMode) pd->hDevMode = def.hDevMode;
  else GlobalFree(def.hDevMode);
  if (!pd->hDevNames) pd->hDevNames = def.hDevNames;
  else GlobalFree(def.hDevNames);
  return true;
}

PrinterDevice RecordDevice(const PRINTDLG* pd) {
  PrinterDevice d;
  const char* p = static_cast<const char*>(GlobalLock(pd->hDevNames));
  if (!p) return d;
  DWORD size = GlobalSize(pd->hDevNames);
  if (size >= sizeof(DEVNAMES)) {
    DEVNAMES dn;
    std::memcpy(&dn, p, sizeof dn);
    auto at = [&](WORD offset) {
      return offset < size ? std::string(p + offset, strnlen(p + offset, size - offset)) : std::string();
    };
    d = {at(dn.wDeviceOffset), at(dn.wDriverOffset), at(dn.wOutputOffset)};
  }
  GlobalUnlock(pd->hDevNames);
  return d;
}

// "Printer:" in the Print dialog: the default printer as the system's
// default, any other by its name and port.
std::string PrinterLine(const PRINTDLG* pd) {
  PrinterDevice d = RecordDevice(pd);
  std::string entry = Entry(d.device, d.port);
  return IsDefaultPrinter(d.device) ? "System Default (" + entry + ")" : entry;
}

DEVMODE ReadDevMode(const PRINTDLG* pd) {
  DEVMODE dm{};
  if (const void* p = GlobalLock(pd->hDevMode)) {
    if (GlobalSize(pd->hDevMode) >= sizeof dm) std::memcpy(&dm, p, sizeof dm);
    GlobalUnlock(pd->hDevMode);
  }
  return dm;
}

void WriteDevMode(PRINTDLG* pd, const DEVMODE& dm) {
  if (void* p = GlobalLock(pd->hDevMode)) {
    if (GlobalSize(pd->hDevMode) >= sizeof dm) std::memcpy(p, &dm, sizeof dm);
    GlobalUnlock(pd->hDevMode);
  }
}

// A device's mode as its driver holds it now.
DEVMODE CurrentMode(const PrinterDevice& d) {
  DEVMODE m{};
  if (PrinterExtDeviceMode(0, &m, d.device.c_str(), d.port.c_str(), nullptr, DM_OUT_BUFFER) == 1) return m;
  if (!PrinterDefaults(d.device.c_str(), &m)) DefaultDevMode(&m);
  return m;
}

// ---- Print ----

void EnablePageEdits(HWND dlg, bool enable) {
  for (int id : {kPrintFrom, kPrintTo, kPageFrom, kPageTo})
    if (HWND c = GetDlgItem(dlg, id)) EnableWindow(c, enable);
}

void InitPrint(HWND dlg, PRINTDLG* pd) {
  SetDlgItemText(dlg, kPrinterName, PrinterLine(pd).c_str());
  int range = pd->Flags & PD_SELECTION ? kPrintSelection : pd->Flags & PD_PAGENUMS ? kPrintPages : kPrintAll;
  CheckRadioButton(dlg, kPrintAll, kPrintPages, range);
  if (pd->Flags & PD_NOSELECTION)
    if (HWND c = GetDlgItem(dlg, kPrintSelection)) EnableWindow(c, FALSE);
  if (pd->Flags & PD_NOPAGENUMS)
    if (HWND c = GetDlgItem(dlg, kPrintPages)) EnableWindow(c, FALSE);
  SetDlgItemInt(dlg, kPrintFrom, pd->nFromPage, FALSE);
  SetDlgItemInt(dlg, kPrintTo, pd->nToPage, FALSE);
  EnablePageEdits(dlg, range == kPrintPages);
  DEVMODE dm = ReadDevMode(pd);
  UINT copies = pd->Flags & PD_USEDEVMODECOPIES ? static_cast<UINT>(std::max<int16_t>(dm.dmCopies, 1))
                                                 : std::max<UINT>(pd->nCopies, 1);
  SetDlgItemInt(dlg, kPrintCopies, copies, FALSE);
  CheckDlgButton(dlg, kPrintCollate, (pd->Flags & PD_COLLATE) ? 1 : 0);
  if (HWND file = GetDlgItem(dlg, kPrintToFile)) {
    CheckDlgButton(dlg, kPrintToFile, (pd->Flags & PD_PRINTTOFILE) ? 1 : 0);
    if (pd->Flags & PD_HIDEPRINTTOFILE) ShowWindow(file, SW_HIDE);
    else if (pd->Flags & PD_DISABLEPRINTTOFILE) EnableWindow(file, FALSE);
  }
}

// False (after telling the person) when the numbers cannot be taken.
bool TakePrint(HWND dlg, PRINTDLG* pd) {
  BOOL ok = FALSE;
  UINT copies = GetDlgItemInt(dlg, kPrintCopies, &ok, FALSE);
  if (!ok || copies < 1 || copies > 9999) {
    MessageBox(dlg, "The number of copies must be between 1 and 9999.", "Print", MB_OK | MB_ICONEXCLAMATION);
    SetFocus(GetDlgItem(dlg, kPrintCopies));
    return false;
  }
  DWORD flags = pd->Flags & ~(PD_SELECTION | PD_PAGENUMS | PD_COLLATE | PD_PRINTTOFILE);
  if (IsDlgButtonChecked(dlg, kPrintPages)) {
    BOOL okFrom = FALSE, okTo = FALSE;
    UINT from = GetDlgItemInt(dlg, kPrintFrom, &okFrom, FALSE);
    UINT to = GetDlgItemInt(dlg, kPrintTo, &okTo, FALSE);
    if (!okTo) to = from;
    UINT lo = pd->nMinPage, hi = pd->nMaxPage ? pd->nMaxPage : 0xFFFF;
    if (!okFrom || from < lo || from > hi || to < lo || to > hi || from > to) {
      std::string text = "This value is not within the page range.\nPlease enter a number between " +
                         std::to_string(lo) + " and " + std::to_string(hi) + ".";
      MessageBox(dlg, text.c_str(), "Print", MB_OK | MB_ICONEXCLAMATION);
      SetFocus(GetDlgItem(dlg, kPrintFrom));
      return false;
    }
    pd->nFromPage = from;
    pd->nToPage = to;
    flags |= PD_PAGENUMS;
  } else if (IsDlgButtonChecked(dlg, kPrintSelection)) {
    flags |= PD_SELECTION;
  }
  if (IsDlgButtonChecked(dlg, kPrintCollate)) flags |= PD_COLLATE;
  if (GetDlgItem(dlg, kPrintToFile) && IsDlgButtonChecked(dlg, kPrintToFile)) flags |= PD_PRINTTOFILE;
  pd->Flags = flags;
  if (flags & PD_USEDEVMODECOPIES) {
    DEVMODE dm = ReadDevMode(pd);
    dm.dmCopies = static_cast<int16_t>(copies);
    dm.dmFields |= DM_COPIES;
    WriteDevMode(pd, dm);
    pd->nCopies = 1;
  } else {
    pd->nCopies = copies;
  }
  return true;
}

// ---- Print Setup ----

// Orientation and the paper list of the device shown, its paper selected
// (none when the mode's paper is not one the list has: OK then keeps it).
void ShowMode(HWND dlg, const FormState* s) {
  const DEVMODE& dm = s->mode;
  CheckRadioButton(dlg, kSetupPortrait, kSetupLandscape,
                   dm.dmOrientation == DMORIENT_LANDSCAPE ? kSetupLandscape : kSetupPortrait);
  SendDlgItemMessage(dlg, kSetupPaper, CB_RESETCONTENT, 0, 0);
  int current = -1;
  size_t count = PaperCount(s->devices[s->shown].device);
  for (size_t i = 0; i < count; ++i) {
    SendDlgItemMessage(dlg, kSetupPaper, CB_ADDSTRING, 0, PtrToLParam(kPapers[i].name));
    if (kPapers[i].code == dm.dmPaperSize) current = static_cast<int>(i);
  }
  SendDlgItemMessage(dlg, kSetupPaper, CB_SETCURSEL, static_cast<WPARAM>(current), 0);
}

// The device the radio buttons and the list choose.
size_t ChosenDevice(HWND dlg, const FormState* s) {
  if (!IsDlgButtonChecked(dlg, kSetupSpecificPrinter)) return 0;
  LRESULT sel = SendDlgItemMessage(dlg, kSetupPrinterList, CB_GETCURSEL, 0, 0);
  return sel >= 0 && static_cast<size_t>(sel) < s->devices.size() ? static_cast<size_t>(sel) : 0;
}

// A device newly chosen shows its own mode: the record's when it is the
// record's printer, else the one its driver holds.
void ShowDevice(HWND dlg, FormState* s, size_t index) {
  if (index == s->shown) return;
  s->shown = index;
  const PrinterDevice& d = s->devices[index];
  s->mode = SameName(RecordDevice(s->pd).device, d.device) ? ReadDevMode(s->pd) : CurrentMode(d);
  ShowMode(dlg, s);
}

void InitSetup(HWND dlg, FormState* s) {
  s->devices = EnumPrinterDevices();
  PrinterDevice record = RecordDevice(s->pd);
  size_t index = 0;
  bool listed = false;
  for (size_t i = 0; i < s->devices.size(); ++i) {
    const PrinterDevice& d = s->devices[i];
    SendDlgItemMessage(dlg, kSetupPrinterList, CB_ADDSTRING, 0, PtrToLParam(Entry(d.device, d.port).c_str()));
    if (!listed && SameName(d.device, record.device)) {
      index = i;
      listed = true;
    }
  }
  const PrinterDevice& def = s->devices.front();
  SetDlgItemText(dlg, kSetupDefaultLine, ("(currently " + Entry(def.device, def.port) + ")").c_str());
  // A printer that is not here any more: the default printer is offered.
  SendDlgItemMessage(dlg, kSetupPrinterList, CB_SETCURSEL, index, 0);
  CheckRadioButton(dlg, kSetupDefaultPrinter, kSetupSpecificPrinter,
                   index == 0 ? kSetupDefaultPrinter : kSetupSpecificPrinter);
  s->shown = index;
  s->mode = listed ? ReadDevMode(s->pd) : CurrentMode(def);
  ShowMode(dlg, s);
}

// The chosen printer's names, and its mode with the orientation and paper
// set, made whole by its driver (paper dimensions, papers it has).
void TakeSetup(HWND dlg, FormState* s) {
  PRINTDLG* pd = s->pd;
  size_t index = ChosenDevice(dlg, s);
  ShowDevice(dlg, s, index);
  const PrinterDevice& d = s->devices[index];
  DEVMODE in = s->mode;
  in.dmOrientation = IsDlgButtonChecked(dlg, kSetupLandscape) ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  LRESULT paper = SendDlgItemMessage(dlg, kSetupPaper, CB_GETCURSEL, 0, 0);
  if (paper >= 0 && static_cast<size_t>(paper) < PaperCount(d.device))
    in.dmPaperSize = kPapers[static_cast<size_t>(paper)].code;
  in.dmFields |= DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES;
  if (in.dmPaperSize == 0) in.dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
  DEVMODE out = in;
  if (PrinterExtDeviceMode(dlg, &out, d.device.c_str(), d.port.c_str(), &in, DM_IN_BUFFER | DM_OUT_BUFFER) != 1)
    out = in;
  WriteDevMode(pd, out);
  if (HGLOBAL names = MakeDevNamesBlock(d.driver.c_str(), d.device.c_str(), d.port.c_str(),
                                        index == 0 ? DN_DEFAULTPRN : 0)) {
    GlobalFree(pd->hDevNames);
    pd->hDevNames = names;
  }
}

int RunForm(PRINTDLG* pd, HWND owner, bool setup);

BOOL FormProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
  FormState* s = static_cast<FormState*>(LParamToPtr(GetWindowLong(dlg, DWL_USER)));
  if (message == WM_INITDIALOG) {
    s = static_cast<FormState*>(LParamToPtr(lParam));
    SetWindowLong(dlg, DWL_USER, lParam);
    if (s->setup) InitSetup(dlg, s);
    else InitPrint(dlg, s->pd);
    // The hook's WM_INITDIALOG carries the record, as Windows gives it.
    if (s->hook) return s->hook(dlg, WM_INITDIALOG, wParam, PtrToLParam(s->pd)) ? TRUE : FALSE;
    return TRUE;
  }
  if (!s) return FALSE;
  // The hook sees every message first; nonzero means it handled it.
  if (s->hook && s->hook(dlg, message, wParam, lParam)) return TRUE;
  if (message != WM_COMMAND) return FALSE;
  WORD code = HIWORD(static_cast<DWORD>(lParam));
  switch (wParam) {
    case IDOK:
      if (s->setup) TakeSetup(dlg, s);
      else if (!TakePrint(dlg, s->pd)) return TRUE;
      EndDialog(dlg, IDOK);
      return TRUE;
    case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
    case kPrintAll:  // kSetupDefaultPrinter
    case kPrintSelection:  // kSetupSpecificPrinter
    case kPrintPages:  // kSetupPortrait
      if (!s->setup) EnablePageEdits(dlg, IsDlgButtonChecked(dlg, kPrintPages) != 0);
      else if (wParam != static_cast<WPARAM>(kSetupPortrait)) ShowDevice(dlg, s, ChosenDevice(dlg, s));
      return TRUE;
    case kSetupPrinterList:
      // Picking from the list chooses that specific printer.
      if (!s->setup || code != CBN_SELCHANGE) return FALSE;
      CheckRadioButton(dlg, kSetupDefaultPrinter, kSetupSpecificPrinter, kSetupSpecificPrinter);
      ShowDevice(dlg, s, ChosenDevice(dlg, s));
      return TRUE;
    case kPrintSetupButton:
      if (!s->setup && RunForm(s->pd, dlg, true) == IDOK)
        SetDlgItemText(dlg, kPrinterName, PrinterLine(s->pd).c_str());
      return TRUE;
    default: return FALSE;
  }
}

int RunForm(PRINTDLG* pd, HWND owner, bool setup) {
  FormState state;
  state.pd = pd;
  state.setup = setup;
  DWORD templateFlag = setup ? PD_ENABLESETUPTEMPLATE : PD_ENABLEPRINTTEMPLATE;
  DWORD hookFlag = setup ? PD_ENABLESETUPHOOK : PD_ENABLEPRINTHOOK;
  if (pd->Flags & hookFlag) state.hook = setup ? pd->lpfnSetupHook : pd->lpfnPrintHook;
  LPCSTR name = setup ? pd->lpSetupTemplateName : pd->lpPrintTemplateName;
  if ((pd->Flags & templateFlag) && name)
    return DialogBoxParam(pd->hInstance, name, owner, FormProc, PtrToLParam(&state));
  const char* text = setup ? kSetupTemplate : kPrintTemplate;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(std::strlen(text) + 1));
  if (!block) return -1;
  if (char* p = static_cast<char*>(GlobalLock(block))) {
    std::memcpy(p, text, std::strlen(text) + 1);
    GlobalUnlock(block);
  }
  int result = DialogBoxIndirectParam(pd->hInstance, block, owner, FormProc, PtrToLParam(&state));
  GlobalFree(block);
  return result;
}

}  // namespace

BOOL RunPrintDialogForm(PRINTDLG* pd) {
  if (!pd || !EnsureDevice(pd)) return FALSE;
  return RunForm(pd, pd->hwndOwner, (pd->Flags & PD_PRINTSETUP) != 0) == IDOK ? TRUE : FALSE;
}

bool ChoosePrinter(HWND setupDialog, const std::string& device) {
  const FormState* s = static_cast<const FormState*>(LParamToPtr(GetWindowLong(setupDialog, DWL_USER)));
  if (!s || !s->setup) return false;
  for (size_t i = 0; i < s->devices.size(); ++i) {
    if (!SameName(s->devices[i].device, device)) continue;
    PressDialogButton(setupDialog, kSetupSpecificPrinter);
    SendDlgItemMessage(setupDialog, kSetupPrinterList, detail::CBM_USERPICK, i, 0);
    return true;
  }
  return false;
}

}  // namespace win::forms
