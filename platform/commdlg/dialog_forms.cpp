// The common dialogs' forms: the file dialogs through Qt's file dialog,
// the print dialogs as our own dialogs with Windows' control ids.
#include "platform/commdlg/dialog_forms.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/kernel/codepage.h"
#include "platform/kernel/file_paths.h"
#include "platform/user/user.h"

namespace win::forms {
namespace {

// ---- File dialogs ----

// Where Qt's dialog opens: a host folder and a name in it, both UTF-8.
struct HostStart {
  std::string folder;
  std::string name;
};

bool IsFolder(const std::string& hostPath) {
  std::error_code error;
  return !hostPath.empty() && std::filesystem::is_directory(hostPath, error);
}

// The program gives an initial folder and a name that may be a whole path
// of its own (Save As of a named diagram) or a pattern such as "*.QVD"
// (which the filters already show, so no name is preselected). A folder
// that does not exist is left to Qt's default, as the program's would be.
HostStart HostStartOf(const FileDialogRequest& request) {
  HostStart start;
  if (!request.initialDir.empty()) {
    std::string folder = HostPathOf(request.initialDir.c_str());
    if (IsFolder(folder)) start.folder = folder;
  }
  const std::string& name = request.initialName;
  if (name.empty() || name.find_first_of("*?") != std::string::npos) return start;
  if (name.find_first_of("\\/:") == std::string::npos) {
    start.name = AnsiToUtf8(name);
    return start;
  }
  const bool absolute = name[0] == '\\' || name[0] == '/' || (name.size() > 1 && name[1] == ':');
  std::filesystem::path whole(absolute || start.folder.empty() ? HostPathOf(name.c_str())
                                                               : HostPathIn(start.folder, name.c_str()));
  std::string folder = whole.parent_path().string();
  if (IsFolder(folder)) start.folder = folder;
  start.name = whole.filename().string();
  return start;
}

bool ShowFileDialog(const FileDialogRequest& request, FileDialogAnswer* answer) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  QFileDialog dialog;
  dialog.setWindowTitle(QString::fromStdString(AnsiToUtf8(
      request.title.empty() ? (request.kind == FileDialogKind::Open ? "Open" : "Save As") : request.title)));
  dialog.setAcceptMode(request.kind == FileDialogKind::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(request.kind == FileDialogKind::Open && (request.flags & OFN_FILEMUSTEXIST)
                         ? QFileDialog::ExistingFile
                         : QFileDialog::AnyFile);
  // The model asks about replacing a file itself.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  QStringList filters;
  for (const auto& [description, pattern] : request.filters) {
    QString patterns = QString::fromStdString(AnsiToUtf8(pattern));
    patterns.replace(';', ' ');
    filters << QString::fromStdString(AnsiToUtf8(description)) + " (" + patterns + ")";
  }
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    int index = request.filterIndex >= 1 && request.filterIndex <= static_cast<DWORD>(filters.size())
                    ? static_cast<int>(request.filterIndex) - 1
                    : 0;
    dialog.selectNameFilter(filters[index]);
  }
  // The program speaks DOS paths ("C:\\DIR\\NAME.QVD"); Qt's dialog the
  // host's. The folder and name go over converted, the answer comes back in
  // the program's form.
  HostStart start = HostStartOf(request);
  if (!start.folder.empty()) dialog.setDirectory(QString::fromStdString(start.folder));
  if (!start.name.empty()) dialog.selectFile(QString::fromStdString(start.name));
  if (!request.defaultExtension.empty())
    dialog.setDefaultSuffix(QString::fromStdString(AnsiToUtf8(request.defaultExtension)));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    answer->cancel = true;
    return true;
  }
  answer->cancel = false;
  answer->name = ProgramPathOf(QFileInfo(dialog.selectedFiles().front()).absoluteFilePath().toStdString());
  answer->filterIndex = static_cast<DWORD>(filters.indexOf(dialog.selectedNameFilter()) + 1);
  answer->replaceExisting = true;
  return true;
}

// ---- Print dialogs ----

const char kPrintTemplate[] = R"(DIALOG 36, 24, 224, 134
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Print"
FONT 8, "Helv"
BEGIN
  LTEXT "Printer:", -1, 6, 6, 40, 9
  LTEXT "", 0x440, 48, 6, 120, 9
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

const char kSetupTemplate[] = R"(DIALOG 30, 20, 220, 110
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Print Setup"
FONT 8, "Helv"
BEGIN
  GROUPBOX "Printer", -1, 6, 4, 160, 34
  AUTORADIOBUTTON "&Default Printer", 0x420, 12, 16, 140, 12, WS_GROUP | WS_TABSTOP
  LTEXT "", 0x440, 24, 28, 136, 9
  GROUPBOX "Orientation", -1, 6, 42, 76, 40
  AUTORADIOBUTTON "Po&rtrait", 0x422, 12, 54, 60, 12, WS_GROUP | WS_TABSTOP
  AUTORADIOBUTTON "&Landscape", 0x423, 12, 66, 60, 12
  GROUPBOX "Paper", -1, 88, 42, 78, 40
  LTEXT "Si&ze:", -1, 94, 54, 24, 9
  COMBOBOX 0x471, 94, 64, 68, 50, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
  DEFPUSHBUTTON "OK", 1, 172, 6, 42, 14, WS_GROUP | WS_TABSTOP
  PUSHBUTTON "Cancel", 2, 172, 24, 42, 14, WS_TABSTOP
END
)";

struct PaperKind {
  int16_t code;
  const char* name;
};
constexpr PaperKind kPapers[] = {{DMPAPER_LETTER, "Letter 8 1/2 x 11 in"}, {DMPAPER_A4, "A4 210 x 297 mm"}};

struct FormState {
  PRINTDLG* pd = nullptr;
  PRINTHOOKPROC hook = nullptr;
  bool setup = false;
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

std::string DeviceLine(const PRINTDLG* pd) {
  const char* p = static_cast<const char*>(GlobalLock(pd->hDevNames));
  if (!p) return {};
  DWORD size = GlobalSize(pd->hDevNames);
  DEVNAMES dn;
  std::memcpy(&dn, p, sizeof dn);
  auto at = [&](WORD offset) { return offset < size ? std::string(p + offset, strnlen(p + offset, size - offset)) : std::string(); };
  std::string line = at(dn.wDeviceOffset) + " on " + at(dn.wOutputOffset);
  GlobalUnlock(pd->hDevNames);
  return line;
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

void EnablePageEdits(HWND dlg, bool enable) {
  for (int id : {kPrintFrom, kPrintTo, kPageFrom, kPageTo})
    if (HWND c = GetDlgItem(dlg, id)) EnableWindow(c, enable);
}

void InitPrint(HWND dlg, PRINTDLG* pd) {
  SetDlgItemText(dlg, kPrinterName, DeviceLine(pd).c_str());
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

void InitSetup(HWND dlg, PRINTDLG* pd) {
  SetDlgItemText(dlg, kPrinterName, DeviceLine(pd).c_str());
  CheckRadioButton(dlg, kSetupDefaultPrinter, kSetupDefaultPrinter, kSetupDefaultPrinter);
  DEVMODE dm = ReadDevMode(pd);
  CheckRadioButton(dlg, kSetupPortrait, kSetupLandscape,
                   dm.dmOrientation == DMORIENT_LANDSCAPE ? kSetupLandscape : kSetupPortrait);
  int current = 0;
  for (size_t i = 0; i < std::size(kPapers); ++i) {
    SendDlgItemMessage(dlg, kSetupPaper, CB_ADDSTRING, 0, PtrToLParam(kPapers[i].name));
    if (kPapers[i].code == dm.dmPaperSize) current = static_cast<int>(i);
  }
  SendDlgItemMessage(dlg, kSetupPaper, CB_SETCURSEL, static_cast<WPARAM>(current), 0);
}

void TakeSetup(HWND dlg, PRINTDLG* pd) {
  DEVMODE dm = ReadDevMode(pd);
  dm.dmOrientation = IsDlgButtonChecked(dlg, kSetupLandscape) ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  LRESULT paper = SendDlgItemMessage(dlg, kSetupPaper, CB_GETCURSEL, 0, 0);
  if (paper >= 0 && static_cast<size_t>(paper) < std::size(kPapers))
    dm.dmPaperSize = kPapers[static_cast<size_t>(paper)].code;
  dm.dmFields |= DM_ORIENTATION | DM_PAPERSIZE;
  WriteDevMode(pd, dm);
}

int RunForm(PRINTDLG* pd, HWND owner, bool setup);

BOOL FormProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
  FormState* s = static_cast<FormState*>(LParamToPtr(GetWindowLong(dlg, DWL_USER)));
  if (message == WM_INITDIALOG) {
    s = static_cast<FormState*>(LParamToPtr(lParam));
    SetWindowLong(dlg, DWL_USER, lParam);
    if (s->setup) InitSetup(dlg, s->pd);
    else InitPrint(dlg, s->pd);
    // The hook's WM_INITDIALOG carries the record, as Windows gives it.
    if (s->hook) return s->hook(dlg, WM_INITDIALOG, wParam, PtrToLParam(s->pd)) ? TRUE : FALSE;
    return TRUE;
  }
  if (!s) return FALSE;
  // The hook sees every message first; nonzero means it handled it.
  if (s->hook && s->hook(dlg, message, wParam, lParam)) return TRUE;
  if (message != WM_COMMAND) return FALSE;
  switch (wParam) {
    case IDOK:
      if (s->setup) TakeSetup(dlg, s->pd);
      else if (!TakePrint(dlg, s->pd)) return TRUE;
      EndDialog(dlg, IDOK);
      return TRUE;
    case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
    case kPrintAll:
    case kPrintSelection:
    case kPrintPages:
      if (!s->setup) EnablePageEdits(dlg, IsDlgButtonChecked(dlg, kPrintPages) != 0);
      return TRUE;
    case kPrintSetupButton:
      if (!s->setup) RunForm(s->pd, dlg, true);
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

void InstallDialogForms() {
  SetFileDialogPresenter(ShowFileDialog);
  SetPrintDlgPresenter(RunPrintDialogForm);
}

void RemoveDialogForms() {
  SetFileDialogPresenter(nullptr);
  SetPrintDlgPresenter(nullptr);
}

}  // namespace win::forms
