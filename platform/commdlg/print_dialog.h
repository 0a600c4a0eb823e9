// The common print dialog. The built-in PDF printer is the default printer.
//
// PD_RETURNDEFAULT answers the default printer's device mode and names
// without showing anything. Otherwise the dialog is asked of, in order: an
// answer a test registered, the presenter the host installed (a real dialog
// for a person), or nobody, in which case the call is reported as an
// unanswered modal call (platform/kernel/modal_answers.h) and fails.
#pragma once

#include <functional>
#include <string>

#include "platform/commdlg/common_dialog.h"
#include "platform/gdi/gdi.h"

namespace win {

using PRINTHOOKPROC = UINT (*)(HWND, UINT, WPARAM, LPARAM);

struct PRINTDLG {
  DWORD lStructSize;
  HWND hwndOwner;
  HGLOBAL hDevMode;   // a DEVMODE
  HGLOBAL hDevNames;  // a DEVNAMES block with its three names
  HDC hDC;
  DWORD Flags;
  UINT nFromPage;
  UINT nToPage;
  UINT nMinPage;
  UINT nMaxPage;
  UINT nCopies;
  HINSTANCE hInstance;
  LPARAM lCustData;
  PRINTHOOKPROC lpfnPrintHook;
  PRINTHOOKPROC lpfnSetupHook;
  LPCSTR lpPrintTemplateName;
  LPCSTR lpSetupTemplateName;
  HGLOBAL hPrintTemplate;
  HGLOBAL hSetupTemplate;
};

constexpr DWORD PD_ALLPAGES = 0x00000000;
constexpr DWORD PD_SELECTION = 0x00000001;
constexpr DWORD PD_PAGENUMS = 0x00000002;
constexpr DWORD PD_NOSELECTION = 0x00000004;
constexpr DWORD PD_NOPAGENUMS = 0x00000008;
constexpr DWORD PD_COLLATE = 0x00000010;
constexpr DWORD PD_PRINTTOFILE = 0x00000020;
constexpr DWORD PD_PRINTSETUP = 0x00000040;
constexpr DWORD PD_NOWARNING = 0x00000080;
constexpr DWORD PD_RETURNDC = 0x00000100;
constexpr DWORD PD_RETURNIC = 0x00000200;
constexpr DWORD PD_RETURNDEFAULT = 0x00000400;
constexpr DWORD PD_SHOWHELP = 0x00000800;
constexpr DWORD PD_ENABLEPRINTHOOK = 0x00001000;
constexpr DWORD PD_ENABLESETUPHOOK = 0x00002000;
constexpr DWORD PD_ENABLEPRINTTEMPLATE = 0x00004000;
constexpr DWORD PD_ENABLESETUPTEMPLATE = 0x00008000;
constexpr DWORD PD_ENABLEPRINTTEMPLATEHANDLE = 0x00010000;
constexpr DWORD PD_ENABLESETUPTEMPLATEHANDLE = 0x00020000;
constexpr DWORD PD_USEDEVMODECOPIES = 0x00040000;
constexpr DWORD PD_DISABLEPRINTTOFILE = 0x00080000;
constexpr DWORD PD_HIDEPRINTTOFILE = 0x00100000;

// CommDlgExtendedError codes of the print dialog (the common ones in
// common_dialog.h).
constexpr DWORD PDERR_SETUPFAILURE = 0x1001;
constexpr DWORD PDERR_RETDEFFAILURE = 0x1009;
constexpr DWORD PDERR_CREATEICFAILURE = 0x100A;
constexpr DWORD PDERR_PRINTERNOTFOUND = 0x100B;

BOOL PrintDlg(PRINTDLG* pd);

// The answer to a shown print dialog: it may change the record's pages,
// flags, device mode and names, and returns TRUE for OK, FALSE for Cancel.
using PrintDlgAnswer = std::function<BOOL(PRINTDLG* pd)>;
// Registers an answer used `count` times (-1: for ever), newest first.
void AnswerPrintDlg(PrintDlgAnswer answer, int count = 1);
void ClearPrintDlgAnswers();
// An answer that chooses the printer device of that name (case ignored)
// and presses OK: the names become the device's, the device mode its own.
// A name no device has answers FALSE with PDERR_PRINTERNOTFOUND.
void AnswerPrintDlgWithPrinter(const std::string& device, int count = 1);
// The host's real dialog; null removes it.
void SetPrintDlgPresenter(PrintDlgAnswer presenter);

// A DEVNAMES block for the three names, zero-initialised, the names after
// the 8-byte header; 0 when it cannot be had.
HGLOBAL MakeDevNamesBlock(LPCSTR driver, LPCSTR device, LPCSTR port, WORD isDefault);

}  // namespace win
