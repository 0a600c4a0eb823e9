// The printer set-up of the open document: the printer's names and device
// mode, the page metrics derived from it (sheet size less margins, the most
// sheets a chart may have, the chart of new pages), Print Setup, and the
// print range kept between jobs.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi_print.h"
#include "platform/win_types.h"
#include "store/memory_blocks.h"
#include "store/store_types.h"

namespace shell {

// The set-up: each name a zero-terminated copy of its own, the device mode
// a moveable global block in the driver's format (0 for none). It lives in
// a data block, whose blocks are aligned to 4 bytes only, so its pointers
// are read and written as unaligned members.
struct [[gnu::packed, gnu::aligned(4)]] PrinterSetup {
  char* device;
  char* driver;
  char* port;
  win::HGLOBAL deviceMode;
};
// Runs fn on the set-up record in its locked block; false for a null or
// unlockable block.
template <class Fn>
bool WithPrinterSetup(store::DataHandle setup, Fn fn) {
  auto* s = setup ? static_cast<PrinterSetup*>(store::LockDataBlock(setup)) : nullptr;
  if (!s) return false;
  fn(s);
  store::UnlockDataBlock(setup);
  return true;
}

// The printer sheet in page units (margins taken off), the margins, and
// the chart limits and defaults in sheets.
struct PrinterPageRecord {
  int32_t sheetWidth, sheetHeight;
  int16_t leftMargin, rightMargin, topMargin, bottomMargin;
  uint16_t defaultDown, defaultAcross, mostDown, mostAcross;
};

// The current printer set-up block, 0 when no printer is known.
store::DataHandle GetPrinterSetup();

// Frees any set-up and asks for the default printer: its names and device
// mode (PrintOrient imposed), its information context; without one the
// display's context. 1 when a context was made.
int16_t OpenDefaultPrinter();

// A document's set-up: its printer when that is one of ours and installed
// on a usable port, else the default printer; then the font table, the
// page metrics and the default text attributes. 1 when the paper changed.
int16_t ApplyPrinterSetup(const char* device, const char* driver, const char* port,
                          const uint8_t* deviceMode, uint32_t deviceModeBytes);

// The driver of the set-up's device when WIN.INI lists it on a usable port
// (the set-up's port moved to the first usable one when it is not);
// 0 when it is not listed, has no usable port or is no driver of ours.
win::HINSTANCE LoadPrinterDriver(PrinterSetup* setup);
// The port's [ports] value; one equal to the null port makes the port the
// null port.
void ValidatePrinterPort(char* port, uint32_t portSize, const char* nullPort);
// A device mode of the driver's size, `old` merged into the driver's
// current one when it is whole; *changed 0 when the paper stays the same.
win::HGLOBAL BuildDeviceMode(win::HINSTANCE driver, win::LPFNDEVMODE entry, win::HGLOBAL old,
                             const char* device, const char* port, int16_t* changed);

// Page metrics from the Document Settings margins and the set-up's printer
// (a letter sheet without one); ChartSize cut to the most sheets and
// written back. 1 when an earlier record had another sheet size.
int16_t ComputePrinterPageMetrics();
// The current page record; null before the first computation.
const PrinterPageRecord* GetPrinterPageRecord();

// The chart size of new pages from the printer page record: sheets down and
// across. 0 when there is no record yet.
int16_t GetDefaultSheetCounts(uint16_t* down, uint16_t* across);
// The chart of new pages (nothing before the first computation).
void SetDefaultSheetCounts(uint16_t down, uint16_t across);
// The printer's sheet in page units, margins taken off (a letter sheet
// less the margins before the first computation).
void GetPrinterSheetSize(int16_t* width, int16_t* height);
// The geometry of new pages: the default chart of sheets, centred at half
// of its width and height.
void GetDefaultPageGeometry(store::ObjectGeometry* geometry);
// A size given for new pages by the method layer, in place of the one the
// sheets give, until the program ends or new default sheet counts are
// set; null goes back to the sheets.
void SetDefaultPageGeometry(const store::ObjectGeometry* geometry);

// A DEVNAMES block of the set-up's names; 0 without a set-up.
win::HGLOBAL MakeDevNames(store::DataHandle setup);
// The set-up's names replaced by the block's (nothing when a name is
// missing).
void CopyDevNames(store::DataHandle setup, win::HGLOBAL devNames);

// Print Setup (command 107); 1 when a printer was chosen.
int16_t RunPrintSetup();
// Steps after a printer was chosen: the new context (the dialog's or one
// made from the names), the font table rebuilt and the pages' fonts
// remapped, the metrics and charts, the windows redrawn.
void TakeChosenPrinter(win::HDC dialogContext);

// "Alert": there is no printer.
void ShowNoPrinterAlert();

// Writes [User Settings] PrintOrient from the set-up's device mode; nothing
// without one.
void SavePrinterOrientation(store::DataHandle setup);

// The print range kept between jobs.
struct PrintRange {
  uint16_t from, to;
  int16_t all, current;
};
PrintRange& GetPrintRange();
// From 1 to 999, all pages.
void ResetPrintRange();

}  // namespace shell
