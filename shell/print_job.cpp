/*
 * Prints chosen pages of the document as one print job. PrintDocument gets the page numbers from
 * SelectPagesToPrint, which may run the print dialog, then opens a printer context and sends the
 * pages through PrintPage in number order. While the job runs, the abort procedure keeps messages
 * flowing to a progress dialog with the frame window disabled. The abort procedure, the dialog and
 * the page loops share g_abort, where a nonzero value ends the job. Afterwards the texts of the
 * page windows are bound to their own contexts again, since the printer's is gone.
 */
#include "shell/print_job.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/drawing_resources.h"
#include "engine/peek_window.h"
#include "engine/rendering.h"
#include "engine/selection_state.h"
#include "engine/text_drawing.h"
#include "platform/commdlg/print_dialog.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_print.h"
#include "platform/kernel/kernel.h"
#include "platform/shell/shellapi.h"
#include "platform/user/user.h"
#include "shell/diagram_changed.h"
#include "shell/dialog_runner.h"
#include "shell/drawing_context.h"
#include "shell/frame_window.h"
#include "shell/page_window.h"
#include "shell/page_window_seams.h"
#include "shell/printer_context.h"
#include "shell/printer_setup.h"
#include "shell/settings_values.h"
#include "shell/string_loader.h"
#include "store/hook_table.h"
#include "store/id_lists.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/utility.h"

namespace shell {

namespace {

constexpr int kScaleToFit = 640, kPrintBorder = 641, kPrintStructure = 642, kSetupButton = 1024;
constexpr int kProgressDevice = 1089, kProgressPort = 1090, kProgressStatus = 1091;
constexpr win::UINT kProgressTimer = 333;
constexpr uint32_t kPageNoBorder = 0x8, kPagePalette = 0x200;
// Page numbers from here up mark master pages. They are not printed as pages of their own, and the
// dialog's highest page, 9999, lies just below.
constexpr int16_t kFirstMasterNumber = 10000;

// Carries the check boxes between RunPrintDialog and PrintDialogHook, in both directions. A format
// of 2 is scale to fit, 1 is not scaled. There is one record, so one print dialog at a time.
struct HookRecord {
  int16_t format, border, structure, setupPressed;
};
HookRecord g_hook{};
// 0 while the job may go on. Cancel, a failed sheet, a quit message or an error code given to the
// abort procedure makes it nonzero.
int16_t g_abort = 0;
win::HWND g_progress = 0;

uint16_t PageNumber(store::ObjectId page) {
  return static_cast<uint16_t>(store::GetObjectField(page, store::ObjectField::PageNumber));
}

// Gives 0 unless the field names a valid page numbered 10000 or more; a page numbered 9999 is not
// accepted as a master.
store::ObjectId MasterOf(store::ObjectId page) {
  auto master = static_cast<store::ObjectId>(store::GetObjectField(page, store::ObjectField::MasterPage));
  if (!master || !store::IsValidObject(master) || !store::IsPage(master)) return 0;
  return PageNumber(master) >= static_cast<uint16_t>(kFirstMasterNumber) ? master : 0;
}

// Run for the page windows after a job, so that their texts use the window's context again. The 1
// lets the enumeration go on.
int16_t RebindWindowTexts(win::HWND window, void*) {
  BindTextBlocks(GetPageWindowPage(window), window, GetPageWindowContext(window), 0);
  engine::RefreshPageWindow(window);
  return 1;
}

// Empty rectangles are ignored. The first real one is copied rather than merged, because merging
// with the initial zeros would stretch a box starting at 100 back to 0.
void Unite(store::Rect* into, const store::Rect& r, bool* any) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  if (!*any) {
    *into = r;
    *any = true;
    return;
  }
  into->left = std::min(into->left, r.left);
  into->top = std::min(into->top, r.top);
  into->right = std::max(into->right, r.right);
  into->bottom = std::max(into->bottom, r.bottom);
}

// The objects of one page, its own shape when its border shows.
void PageBounds(store::ObjectId page, store::Rect* into, bool* any) {
  store::Rect r{0, 0, 0, 0};
  const auto flags = static_cast<uint32_t>(store::GetObjectField(page, store::ObjectField::Flags));
  store::AccumulateObjectBounds(page, &r, (flags & kPageNoBorder) ? 0 : 1);
  Unite(into, r, any);
}

}  // namespace

win::HWND GetPrintProgressWindow() { return g_progress; }

// Fills the added check boxes from g_hook when the dialog opens. Commands return 0, so the common
// dialog still does its own work for OK and the setup button.
win::UINT PrintDialogHook(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM) {
  if (message == win::WM_INITDIALOG) {
    win::CheckDlgButton(dialog, kScaleToFit, g_hook.format == 2 ? 1 : 0);
    win::CheckDlgButton(dialog, kPrintBorder, g_hook.border ? 1 : 0);
    win::CheckDlgButton(dialog, kPrintStructure, g_hook.structure ? 1 : 0);
    return 1;
  }
  if (message == win::WM_COMMAND) {
    // The boxes are read only on OK, so Cancel leaves the record as it was.
    if (wParam == win::IDOK) {
      g_hook.format = win::IsDlgButtonChecked(dialog, kScaleToFit) ? 2 : 1;
      g_hook.border = win::IsDlgButtonChecked(dialog, kPrintBorder) ? 1 : 0;
      g_hook.structure = win::IsDlgButtonChecked(dialog, kPrintStructure) ? 1 : 0;
    } else if (wParam == kSetupButton) {
      g_hook.setupPressed = 1;
    }
  }
  return 0;
}

// Fills the dialog from the stored range and settings and writes them back only after OK, giving
// 1; otherwise 0. The handles for the device mode and device names pass to and from the dialog, so
// it matters who frees them on each way out.
int16_t RunPrintDialog() {
  store::DataHandle setup = GetPrinterSetup();
  PrintRange& range = GetPrintRange();
  DocumentSettings& d = GetDocumentSettings();
  win::PRINTDLG pd{};
  pd.lStructSize = sizeof pd;
  pd.hwndOwner = GetFrameWindow();
  pd.hInstance = GetProgramInstance();
  pd.Flags = win::PD_RETURNIC | win::PD_ENABLEPRINTHOOK | win::PD_ENABLEPRINTTEMPLATE |
             win::PD_USEDEVMODECOPIES | win::PD_HIDEPRINTTOFILE;
  // With neither flag set, the dialog starts on all pages. The selection choice stands for the
  // current page.
  if (!range.all) pd.Flags |= range.current ? win::PD_SELECTION : win::PD_PAGENUMS;
  pd.nFromPage = range.from;
  pd.nToPage = range.to;
  pd.nMinPage = 1;
  pd.nMaxPage = 9999;
  pd.nCopies = 1;
  pd.lpfnPrintHook = PrintDialogHook;
  pd.lpPrintTemplateName = win::MAKEINTRESOURCE(610);
  WithPrinterSetup(GetPrinterSetup(), [&](PrinterSetup* s) { pd.hDevMode = s->deviceMode; });
  // Kept to tell, after Cancel, whether the dialog has put another handle in its place.
  const win::HGLOBAL given = pd.hDevMode;
  pd.hDevNames = MakeDevNames(setup);
  g_hook = HookRecord{d.PrintFormat, d.PrintPgBorder, d.PrintPgStruct, 0};
  int16_t result = 0;
  if (win::PrintDlg(&pd)) {
    WithPrinterSetup(GetPrinterSetup(), [&](PrinterSetup* s) {
      // The old handle is freed only if the dialog gave a different one; if they are the same,
      // freeing it would destroy the block stored on the next line.
      if (s->deviceMode && s->deviceMode != pd.hDevMode) win::GlobalFree(s->deviceMode);
      s->deviceMode = pd.hDevMode;
    });
    CopyDevNames(setup, pd.hDevNames);
    // PD_RETURNIC makes the dialog return an information context. It goes to TakeChosenPrinter if
    // the setup button was used and is deleted here if not.
    if (g_hook.setupPressed) TakeChosenPrinter(pd.hDC);
    else if (pd.hDC) win::DeleteDC(pd.hDC);
    if (pd.Flags & win::PD_SELECTION) {
      range.current = 1;
      range.all = 0;
    } else if (pd.Flags & win::PD_PAGENUMS) {
      range.from = static_cast<uint16_t>(pd.nFromPage);
      range.to = static_cast<uint16_t>(pd.nToPage);
      range.current = 0;
      range.all = 0;
    } else {
      range.all = 1;
      range.current = 0;
    }
    d.PrintFormat = g_hook.format;
    d.PrintPgBorder = g_hook.border;
    d.PrintPgStruct = g_hook.structure;
    result = 1;
  } else if (pd.hDevMode && pd.hDevMode != given) {
    win::GlobalFree(pd.hDevMode);
  }
  if (pd.hDevNames) win::GlobalFree(pd.hDevNames);
  return result;
}

// Mode 0 asks the user, 1 takes all pages, 2 a first and last number from the handle, 3 a list of
// numbers ended by a zero or the end of the handle. Gives the count and an array the caller must
// free with delete[]; on 0 the list is null.
int32_t SelectPagesToPrint(int16_t mode, store::BlockHandle numbers, uint16_t** list) {
  *list = nullptr;
  PrintRange& range = GetPrintRange();
  std::vector<uint16_t> given;
  if (mode == 0) {
    if (!RunPrintDialog()) return 0;
  } else if (mode == 1) {
    range.all = 1;
    range.current = 0;
  } else {
    if (!numbers || !store::LockHandle(numbers)) return 0;
    const auto* n = static_cast<const uint16_t*>(store::GetHandleData(numbers));
    // Only the numbers the handle holds are read.
    const uint32_t held = store::GetHandleSize(numbers) / sizeof(uint16_t);
    for (uint32_t i = 0; n && i < held; ++i) {
      if (mode == 3 && n[i] == 0) break;
      given.push_back(n[i]);
      if (mode == 2 && given.size() == 2) break;
    }
    store::UnlockHandle(numbers);
    if (mode == 2) {
      if (given.size() < 2) return 0;
      // Modes 1 and 2 write to the stored range, so the next print dialog opens with it.
      range.from = given[0];
      range.to = given[1];
      range.all = 0;
      range.current = 0;
    } else if (mode != 3 || given.empty()) {
      return 0;
    }
  }
  // A range given as 9 to 4 is stored as 4 to 9.
  if (range.from > range.to) std::swap(range.from, range.to);
  int32_t count = 0;
  store::ObjectId* pages = nullptr;
  if (!store::ListAllPages(&count, &pages) || count == 0) {
    store::FreeIdList(pages);
    return 0;
  }
  std::vector<uint16_t> chosen;
  size_t searchFrom = 0;
  const store::ObjectId current = engine::GetCurrentPage();
  for (int32_t i = 0; i < count; ++i) {
    const uint16_t number = PageNumber(pages[i]);
    bool take = false;
    if (mode == 3) {
      // The search resumes at the last match, not after it, so pages sharing a number are all
      // found. It needs the given numbers in the order in which the pages are listed.
      for (size_t k = searchFrom; k < given.size(); ++k)
        if (given[k] == number) {
          take = true;
          searchFrom = k;
          break;
        }
    } else if (range.all) {
      take = true;
    } else if (range.current) {
      // Compared by id, but the result holds numbers, which PrintDocument matches against the
      // pages again.
      take = pages[i] == current;
    } else {
      take = range.from <= number && number <= range.to;
    }
    if (take) chosen.push_back(number);
  }
  store::FreeIdList(pages);
  if (chosen.empty()) return 0;
  *list = new uint16_t[chosen.size()];
  std::copy(chosen.begin(), chosen.end(), *list);
  return static_cast<int32_t>(chosen.size());
}

// Joins the bounds of the page and its master, then widens one axis about the middle until the
// proportions match the sheet. Bounds 400 wide and 200 high on a sheet of 1000 by 2000 pixels grow
// by 300 above and below to 400 by 800. With nothing to show or an empty sheet it gives 0 and
// leaves rect alone.
int16_t ComputeFitToSheetRect(store::Rect* rect, int32_t sheetPixelWidth, int32_t sheetPixelHeight,
                              store::ObjectId page) {
  bool any = false;
  store::Rect r{0, 0, 0, 0};
  PageBounds(page, &r, &any);
  if (store::ObjectId master = MasterOf(page)) PageBounds(master, &r, &any);
  if (!any || sheetPixelWidth <= 0 || sheetPixelHeight <= 0) return 0;
  int32_t left = r.left, top = r.top, right = r.right, bottom = r.bottom;
  const int32_t width = right - left, height = bottom - top;
  // The factor 200 keeps some precision in the whole-number division. Here 400 * 200 / 1000 is 80
  // and 200 * 200 / 2000 is 20, so the height must grow.
  if (width * 200 / sheetPixelWidth <= height * 200 / sheetPixelHeight) {
    const int32_t grow = (height * sheetPixelWidth / sheetPixelHeight - width) / 2;
    left -= grow;
    right += grow;
  } else {
    const int32_t grow = (width * sheetPixelHeight / sheetPixelWidth - height) / 2;
    top -= grow;
    bottom += grow;
  }
  // Rect holds 16-bit coordinates, which the growth may exceed.
  auto clamp16 = [](int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767)); };
  *rect = store::Rect{clamp16(top), clamp16(left), clamp16(bottom), clamp16(right)};
  return 1;
}

// Prints one page, as a grid of sheets row by row or scaled onto a single sheet. Gives 0 if the
// job was aborted and 1 otherwise, also when there is no printer record and nothing is printed.
int16_t PrintPage(win::HDC dc, store::ObjectId page) {
  const PrinterPageRecord* record = GetPrinterPageRecord();
  if (!record) return 1;
  const DocumentSettings& d = GetDocumentSettings();
  const auto flags = static_cast<uint32_t>(store::GetObjectField(page, store::ObjectField::Flags));
  // The border is hidden by a flag on the page itself. The flags read above are written back at
  // the end, so changes made to them in between do not last.
  if (!d.PrintPgBorder) store::SetObjectField(page, store::ObjectField::Flags, static_cast<int32_t>(flags | kPageNoBorder));
  store::CallBeforePrintPageHook(page, 0);

  const int dpiX = win::GetDeviceCaps(dc, win::LOGPIXELSX), dpiY = win::GetDeviceCaps(dc, win::LOGPIXELSY);
  win::POINT offset{};
  win::Escape(dc, win::GETPRINTINGOFFSET, 0, nullptr, &offset);
  // Record sizes are in 1/288 inch: a margin of 72 at 300 dpi is 75 pixels. The printing offset is
  // taken off because device coordinates start at the printable area, not at the paper's edge.
  const int originX = dpiX * record->leftMargin / 288 - offset.x;
  const int originY = dpiY * record->topMargin / 288 - offset.y;
  const int32_t sheetPixelWidth = record->sheetWidth * dpiX / 288;
  const int32_t sheetPixelHeight = record->sheetHeight * dpiY / 288;

  int16_t across = 1, down = 1;
  GetPageChartSize(page, &across, &down);
  store::Rect fit{};
  // A page of one sheet is never scaled. If no fitting rectangle can be found, the page is printed
  // as a grid.
  const bool scale = d.PrintFormat == 2 && (across > 1 || down > 1) &&
                     ComputeFitToSheetRect(&fit, sheetPixelWidth, sheetPixelHeight, page);
  const store::ObjectId master = d.ShowMasterPage ? MasterOf(page) : 0;
  // The renderer goes back to the screen after the job.
  const win::HDC savedContext = GetDrawingContext();
  const win::HWND savedWindow = GetDrawingWindow();
  const store::Rect savedUpdate = GetUpdateRect();
  for (int i = 0; i < down && !g_abort; ++i) {
    for (int j = 0; j < across && !g_abort; ++j) {
      store::Rect rect;
      if (scale) {
        rect = fit;
      } else {
        // Each sheet shows the next part of the page: with a sheet width of 2448, the second
        // column starts at 2448.
        rect.left = static_cast<int16_t>(j * record->sheetWidth);
        rect.top = static_cast<int16_t>(i * record->sheetHeight);
        rect.right = static_cast<int16_t>(rect.left + record->sheetWidth);
        rect.bottom = static_cast<int16_t>(rect.top + record->sheetHeight);
      }
      if (win::StartPage(dc) <= 0) {
        g_abort = static_cast<int16_t>(win::SP_ERROR);
        break;
      }
      // Set up again for each sheet, as StartPage can return the context's attributes to their
      // defaults.
      win::SetMapMode(dc, win::MM_ANISOTROPIC);
      win::SetViewportOrg(dc, originX, originY);
      if (scale) {
        // The rectangle already has the sheet's proportions, so both axes shrink or grow alike.
        win::SetViewportExt(dc, sheetPixelWidth, sheetPixelHeight);
        win::SetWindowOrg(dc, rect.left, rect.top);
        win::SetWindowExt(dc, std::max(1, rect.right - rect.left), std::max(1, rect.bottom - rect.top));
      } else {
        // 288 logical units cover one inch of device pixels, which prints at true size.
        win::SetViewportExt(dc, dpiX, dpiY);
        win::SetWindowOrg(dc, rect.left, rect.top);
        win::SetWindowExt(dc, 288, 288);
      }
      // The old clip region is dropped first, or the new rectangle would be cut by the previous
      // sheet's. It follows the mapping because the rectangle is in logical units.
      win::SelectClipRgn(dc, 0);
      win::IntersectClipRect(dc, rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1);
      SetDrawingWindow(0);
      SetDrawingContext(dc);
      engine::SetTransferMode(8);
      engine::SetPrintingText(true);
      SetUpdateRect(rect);
      // Painted before the page, so that the page's own objects lie on top of the master's.
      if (master) {
        engine::SetMasterDrawing(1);
        engine::PaintObject(master);
        engine::SetMasterDrawing(0);
      }
      engine::PaintObject(page);
      engine::SetPrintingText(false);
      // An abort reason already set is kept.
      if (win::EndPage(dc) < 0 && !g_abort) g_abort = static_cast<int16_t>(win::SP_ERROR);
      engine::ForgetPenAndBrush();
      // The scaled sheet holds the whole page, so both loops end after it.
      if (scale) break;
    }
    if (scale) break;
  }
  // The loops are left by break, not return, so this is reached after an abort as well.
  SetDrawingContext(savedContext);
  SetDrawingWindow(savedWindow);
  SetUpdateRect(savedUpdate);
  store::SetObjectField(page, store::ObjectField::Flags, static_cast<int32_t>(flags));
  return g_abort ? 0 : 1;
}

// Gives PickPage the printer's context and no window for one sheet, so that what it draws goes
// into the job; the screen's context and window are put back afterwards.
void PrintPageStructure(win::HDC dc) {
  if (win::StartPage(dc) <= 0) return;
  const win::HDC savedContext = GetDrawingContext();
  const win::HWND savedWindow = GetDrawingWindow();
  SetDrawingWindow(0);
  SetDrawingContext(dc);
  engine::SetPrintingText(true);
  PickPage(0, 0);
  engine::SetPrintingText(false);
  SetDrawingContext(savedContext);
  SetDrawingWindow(savedWindow);
  win::EndPage(dc);
}

// Called by GDI during the job. Handling waiting messages here lets the Cancel button work while
// pages are being printed; a result of 0 tells GDI to stop.
win::BOOL PrintAbortProc(win::HDC, int code) {
  win::MSG msg;
  while (win::PeekMessage(&msg, 0, 0, 0, win::PM_REMOVE)) {
    if (msg.message == win::WM_QUIT) {
      // The program's loop must still see the quit.
      win::PostQuitMessage(static_cast<int>(msg.wParam));
      g_abort = static_cast<int16_t>(win::SP_APPABORT);
      break;
    }
    // The progress dialog gets its keyboard messages first; what it does not use is dispatched as
    // usual.
    if (!g_progress || !win::IsDialogMessage(g_progress, &msg)) {
      win::TranslateMessage(&msg);
      win::DispatchMessage(&msg);
    }
  }
  if (code != 0) g_abort = static_cast<int16_t>(code);
  return g_abort == 0 ? 1 : 0;
}

win::BOOL PrintProgressDlgProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM) {
  switch (message) {
    case win::WM_INITDIALOG: {
      g_abort = 0;
      WithPrinterSetup(GetPrinterSetup(), [&](PrinterSetup* s) {
        win::SetDlgItemText(dialog, kProgressDevice, s->device ? s->device : "");
        // Only the first 200 characters of the port name are shown, and a missing name counts as
        // empty.
        std::string port = LoadResString(4385) + std::string(s->port ? s->port : "").substr(0, 200);
        win::SetDlgItemText(dialog, kProgressPort, port.c_str());
      });
      CenterOnFrame(dialog);
      win::SetFocus(dialog);
      return 1;
    }
    case win::WM_TIMER:
      // The status line is first filled by a timer tick, one second after the job has started.
      if (wParam == kProgressTimer) win::SetDlgItemText(dialog, kProgressStatus, LoadResString(4384).c_str());
      return 1;
    case win::WM_COMMAND:
      if (wParam == win::IDCANCEL) {
        // Only notes the wish to stop. The page loops and the abort procedure act on it, and
        // PrintDocument destroys the dialog.
        g_abort = 1;
        return 1;
      }
      return 0;
    case win::WM_DESTROY:
      win::KillTimer(dialog, kProgressTimer);
      return 0;
    default:
      return 0;
  }
}

// Text mode is left for the job and entered again on both ways out.
void PrintDocument(int16_t mode, store::BlockHandle numbers) {
  const int16_t editing = engine::IsTextMode();
  if (editing) engine::SetTextMode(0);
  store::DataHandle setup = GetPrinterSetup();
  if (!setup) {
    ShowNoPrinterAlert();
    if (editing) engine::SetTextMode(1);
    return;
  }
  // Printing changes page flags and text bindings, so the document's changed mark is saved here
  // and put back at the end.
  const int16_t changed = GetDiagramChanged();
  uint16_t* chosen = nullptr;
  const int32_t chosenCount = SelectPagesToPrint(mode, numbers, &chosen);
  win::HDC dc = 0;
  // The setup is fetched again because the print dialog may have changed the printer.
  if (chosenCount > 0 && !CreatePrinterDC(&dc, GetPrinterSetup())) {
    store::ShowErrorMessage(117);
  } else if (chosenCount > 0) {
    int32_t count = 0;
    store::ObjectId* pages = nullptr;
    store::ListAllPages(&count, &pages);
    std::vector<store::ObjectId> sorted(pages, pages + count);
    store::FreeIdList(pages);
    // Stable, so pages with equal numbers keep the order in which they were listed.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](store::ObjectId a, store::ObjectId b) { return PageNumber(a) < PageNumber(b); });
    if (!sorted.empty()) {
      win::HWND frame = GetFrameWindow();
      // Cleared here as well as in the dialog, since a value left by the last job would stop this
      // one if the dialog could not be created.
      g_abort = 0;
      win::SetAbortProc(dc, PrintAbortProc);
      g_progress = win::CreateDialog(GetProgramInstance(), win::MAKEINTRESOURCE(28), frame, PrintProgressDlgProc);
      // The abort procedure dispatches messages, so without this the user could work in the frame
      // in the middle of the job.
      win::EnableWindow(frame, 0);
      win::DragAcceptFiles(frame, 0);
      const std::string name = LoadResString(300);
      win::DOCINFO info{static_cast<int16_t>(sizeof(win::DOCINFO)), name.c_str(), nullptr};
      if (win::StartDoc(dc, &info) > 0) {
        if (g_progress) win::SetTimer(g_progress, kProgressTimer, 1000, nullptr);
        for (store::ObjectId page : sorted) {
          const auto flags = static_cast<uint32_t>(store::GetObjectField(page, store::ObjectField::Flags));
          const uint16_t number = PageNumber(page);
          if (flags & kPagePalette) continue;
          if (number >= static_cast<uint16_t>(kFirstMasterNumber)) continue;
          if (std::find(chosen, chosen + chosenCount, number) == chosen + chosenCount) continue;
          const bool windowless = FindPageWindow(page) == 0;
          // Such a page has no window to supply a context, so its texts are bound to the
          // printer's, after its master's variables are filled in.
          if (windowless) {
            if (MasterOf(page)) engine::InstantiateMasterVariables(page);
            BindTextBlocks(page, 0, dc, 0);
            engine::RedrawPage(page);
          }
          PrintPage(dc, page);
          if (windowless) {
            engine::ClearMasterCopies(page);
            // The job's context is about to be deleted, so the texts move to the printer's
            // information context. This comes before the abort test, so a stopped job is tidied up
            // too.
            BindTextBlocks(page, 0, GetPrinterIC(), 0);
          }
          if (g_abort) break;
        }
        // A job that ran through may add the structure sheet before it is closed; a stopped one is
        // discarded.
        if (!g_abort) {
          if (GetDocumentSettings().PrintPgStruct) PrintPageStructure(dc);
          win::EndDoc(dc);
        } else {
          win::AbortDoc(dc);
        }
      }
      win::DragAcceptFiles(frame, 1);
      // The frame is enabled before the dialog goes, or Windows could hand activation to another
      // program's window.
      win::EnableWindow(frame, 1);
      if (g_progress) win::DestroyWindow(g_progress);
      g_progress = 0;
    }
    DeleteDeviceContext(dc);
    engine::ForgetPenAndBrush();
    EnumPageWindows(RebindWindowTexts, nullptr);
  }
  // Harmless when no page was chosen, as the pointer is then null.
  delete[] chosen;
  SetDiagramChanged(changed);
  if (editing) engine::SetTextMode(1);
}

}  // namespace shell
