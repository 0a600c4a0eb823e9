// The on-screen forms of the common dialogs, installed by the host in the
// dialogs' presenter slots: the file dialogs as Qt's file dialog, the
// print dialogs as dialogs of this layer with Windows' control ids (from
// the program's template when it extends them, so its hook sees the
// messages it expects).
#pragma once

#include <string>

#include "platform/commdlg/file_dialog.h"
#include "platform/commdlg/print_dialog.h"

namespace win::forms {

void InstallDialogForms();
void RemoveDialogForms();

// The print dialogs run as dialogs of the window layer: headless they are
// answered by the program's template id when it gives one, else by the
// captions "Print" and "Print Setup". Returns TRUE for OK.
BOOL RunPrintDialogForm(PRINTDLG* pd);

// In a shown Print Setup form: chooses the printer of that device name
// (case ignored) as a person would, "Specific Printer" and its entry in
// the list. False when the form does not list it.
bool ChoosePrinter(HWND setupDialog, const std::string& device);

// A file dialog that the program extends with its own template (and
// hook) runs as our dialog from that template, with Windows' control ids,
// and gives the answer the file dialog's model then checks and copies
// out, as a queued answer would. False when the dialog could not run.
bool RunFileDialogForm(const OPENFILENAME* ofn, FileDialogKind kind, FileDialogAnswer* answer);

// Control ids of the file dialogs.
constexpr int kFileName = 0x480;   // edt1
constexpr int kFileList = 0x460;   // lst1
constexpr int kDirList = 0x461;    // lst2
constexpr int kFileTypes = 0x470;  // cmb1
constexpr int kDirLabel = 0x440;   // stc1: the folder shown
constexpr int kReadOnly = 0x410;   // chx1

// Control ids of the print dialogs, as Windows' own dialog numbers them.
constexpr int kPrintAll = 0x420;        // rad1
constexpr int kPrintSelection = 0x421;  // rad2
constexpr int kPrintPages = 0x422;      // rad3
constexpr int kPrintFrom = 0x480;       // edt1
constexpr int kPrintTo = 0x481;         // edt2
constexpr int kPrintCopies = 0x482;     // edt3
constexpr int kPrintToFile = 0x410;     // chx1
constexpr int kPrintCollate = 0x411;    // chx2
constexpr int kPrintSetupButton = 0x400;  // psh1
constexpr int kPrinterName = 0x440;     // stc1 (the printer's name)
constexpr int kPageFrom = 0x442;        // stc2 "&From:"
constexpr int kPageTo = 0x443;          // stc3 "&To:"
constexpr int kSetupDefaultPrinter = 0x420;  // rad1 in Print Setup
constexpr int kSetupSpecificPrinter = 0x421;  // rad2
constexpr int kSetupDefaultLine = 0x440;     // stc1 "(currently ... on ...)"
constexpr int kSetupPrinterList = 0x470;     // cmb1 ("name on port" of each device)
constexpr int kSetupPortrait = 0x422;        // rad3
constexpr int kSetupLandscape = 0x423;       // rad4
constexpr int kSetupPaper = 0x471;      // cmb2 (paper size)

}  // namespace win::forms
