// The Print dialog and the print job: the chosen pages, each on as many
// sheets as its chart has or scaled onto one, with a progress dialog whose
// Cancel ends the job.
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "store/store_types.h"

namespace shell {

// The Print dialog (template 610): the range, the three print options and
// a printer chosen with Setup. 1 for OK.
int16_t RunPrintDialog();
win::UINT PrintDialogHook(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);

// Modes: 0 the Print dialog, 1 all pages, 2 the range given by the first
// two numbers, 3 the zero-terminated list of numbers (u16 each in the
// handle).
void PrintDocument(int16_t mode, store::BlockHandle numbers);
// The page numbers to print, in page-list order.
int32_t SelectPagesToPrint(int16_t mode, store::BlockHandle numbers, uint16_t** list);
// Prints one page on its sheets; 0 when the job was cancelled.
int16_t PrintPage(win::HDC dc, store::ObjectId page);
// The page's objects (and its master's) widened about their centre to the
// sheet's aspect; 0 when the page has nothing to fit.
int16_t ComputeFitToSheetRect(store::Rect* rect, int32_t sheetPixelWidth, int32_t sheetPixelHeight,
                              store::ObjectId page);
void PrintPageStructure(win::HDC dc);
win::BOOL PrintAbortProc(win::HDC dc, int code);
win::BOOL PrintProgressDlgProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
// The progress dialog of the running job; 0 when none runs.
win::HWND GetPrintProgressWindow();

}  // namespace shell
