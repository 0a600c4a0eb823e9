// Printer device contexts. The built-in printer is a PDF device of 300 dots
// per inch, Letter paper (A4 selectable through its device mode), so text
// measured on its information context is the same on every machine. It is
// the default printer. The machine's own printers (the queues its print
// system knows) are devices beside it, printed through the system.
#pragma once

#include <string>
#include <vector>

#include "platform/win_types.h"

namespace win {

constexpr int CCHDEVICENAME = 32;
struct DEVMODE {
  char dmDeviceName[CCHDEVICENAME];
  UINT dmSpecVersion;
  UINT dmDriverVersion;
  UINT dmSize;
  UINT dmDriverExtra;
  DWORD dmFields;
  int16_t dmOrientation;
  int16_t dmPaperSize;
  int16_t dmPaperLength;  // tenths of a millimetre
  int16_t dmPaperWidth;
  int16_t dmScale;
  int16_t dmCopies;
  int16_t dmDefaultSource;
  int16_t dmPrintQuality;
  int16_t dmColor;
  int16_t dmDuplex;
  int16_t dmYResolution;
  int16_t dmTTOption;
};
// A DEVMODE has no padding: a global block holding one can be read through
// the struct as it stands.
constexpr UINT DEVMODE_BYTES = 68;
static_assert(sizeof(DEVMODE) == DEVMODE_BYTES, "DEVMODE must be packed");
constexpr DWORD DM_ORIENTATION = 0x0000001;
constexpr DWORD DM_PAPERSIZE = 0x0000002;
constexpr DWORD DM_PAPERLENGTH = 0x0000004;
constexpr DWORD DM_PAPERWIDTH = 0x0000008;
constexpr DWORD DM_SCALE = 0x0000010;
constexpr DWORD DM_COPIES = 0x0000100;
constexpr DWORD DM_PRINTQUALITY = 0x0000400;
constexpr DWORD DM_YRESOLUTION = 0x0002000;
constexpr int16_t DMORIENT_PORTRAIT = 1;
constexpr int16_t DMORIENT_LANDSCAPE = 2;
constexpr int16_t DMPAPER_LETTER = 1;
constexpr int16_t DMPAPER_A4 = 9;

struct DEVNAMES {
  WORD wDriverOffset;
  WORD wDeviceOffset;
  WORD wOutputOffset;
  WORD wDefault;
};
constexpr WORD DN_DEFAULTPRN = 0x0001;

// The built-in printer's names.
constexpr const char* kPdfPrinterDevice = "PDF Printer";
constexpr const char* kPdfPrinterDriver = "PDFPRN";
constexpr const char* kPdfPrinterPort = "FILE:";

// The built-in printer's defaults: Letter, portrait, 300 dots per inch.
void DefaultDevMode(DEVMODE* mode);

// The machine's printers have this driver name and port; their device
// name is the system's name of the printer.
constexpr const char* kSystemPrinterDriver = "SYSPRN";
constexpr const char* kSystemPrinterPort = "SYSTEM:";
constexpr int16_t DMPAPER_LEGAL = 5;
constexpr int16_t DMPAPER_A3 = 8;
constexpr int16_t DMPAPER_A5 = 11;

struct PrinterDevice {
  std::string device, driver, port;
};
// Every printer device: the built-in PDF printer first, then the
// machine's printers as the print system lists them now.
std::vector<PrinterDevice> EnumPrinterDevices();
// Writes the devices into WIN.INI as a program reads them: [devices]
// "device=driver,port" for each, [ports] for their ports, and [windows]
// "device" naming the default (the built-in printer) when none is set.
// The machine's printers that are gone are taken out. Called by the
// print dialog and by CreateDC; a program may call it at start.
void PublishPrinterDevices();
// The same for a printer set-up that names `device`: the built-in printer
// does not depend on the machine's printers, so the list asked last is
// published again without asking the print system; any other device asks.
void PublishPrinterDevicesFor(LPCSTR device);
// While one is alive the print system is asked for its printers at most
// once and WIN.INI published at most once: a piece of work that looks at
// the printers several times (applying a document's set-up) sees one list.
class PrinterListHold {
 public:
  PrinterListHold();
  ~PrinterListHold();
  PrinterListHold(const PrinterListHold&) = delete;
  PrinterListHold& operator=(const PrinterListHold&) = delete;
};
// The next look at the printers asks the print system even inside a hold:
// a printer dialog shows the printers as they are now.
void RefreshPrinterList();
// A device's defaults (paper, orientation, resolution): false when no
// printer of that name is there.
bool PrinterDefaults(LPCSTR device, DEVMODE* mode);
// The device-mode entry of any printer device, as PdfPrinterExtDeviceMode
// for the built-in one: 0 size, DM_MODIFY, DM_COPY, DM_UPDATE. -1 for a
// device that is not there.
int PrinterExtDeviceMode(HWND owner, DEVMODE* out, LPCSTR device, LPCSTR port, const DEVMODE* in,
                         WORD mode);

// The printer drivers a program loads by the driver name of a [devices]
// line and ".DRV" (LoadLibrary: "PDFPRN.DRV" for the built-in printer,
// "SYSPRN.DRV" for the machine's), each with its "ExtDeviceMode" entry
// (GetProcAddress) of this type.
using LPFNDEVMODE = int (*)(HWND owner, HMODULE driver, DEVMODE* out, LPCSTR device, LPCSTR port,
                            const DEVMODE* in, LPCSTR profile, WORD mode);
// The "ExtDeviceMode" entry of a driver file (folders ignored, case
// ignored); null when no driver has that file name.
LPFNDEVMODE PrinterDriverDeviceMode(LPCSTR driverFile);

// The built-in printer driver's device-mode entry, as a printer driver
// exports it: mode 0 answers the size of its DEVMODE; DM_MODIFY merges the
// fields `in` marks into the driver's current mode, DM_COPY writes the
// result to `out`, DM_UPDATE keeps it as the current mode. DM_PROMPT shows
// nothing (the built-in printer has no options to ask) and answers IDOK.
constexpr WORD DM_UPDATE = 1;
constexpr WORD DM_COPY = 2;
constexpr WORD DM_PROMPT = 4;
constexpr WORD DM_MODIFY = 8;
constexpr WORD DM_OUT_BUFFER = DM_COPY;
constexpr WORD DM_IN_BUFFER = DM_MODIFY;
constexpr WORD DM_IN_PROMPT = DM_PROMPT;
int PdfPrinterExtDeviceMode(HWND owner, HMODULE driver, DEVMODE* out, LPCSTR device,
                            LPCSTR port, const DEVMODE* in, LPCSTR profile, WORD mode);

// The built-in printer is named by its device or driver name; "DISPLAY"
// gives the screen; a machine's printer by its device name. devMode null:
// the printer's defaults. driver and port may be null.
HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODE* devMode);
HDC CreateIC(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODE* devMode);

struct DOCINFO {
  int16_t cbSize;
  LPCSTR lpszDocName;
  LPCSTR lpszOutput;  // a file path, or null for the printer's own file
};
int StartDoc(HDC dc, const DOCINFO* info);  // a job id > 0, or SP_ERROR
int StartPage(HDC dc);
int EndPage(HDC dc);
int EndDoc(HDC dc);
int AbortDoc(HDC dc);
using ABORTPROC = BOOL (*)(HDC dc, int error);
int SetAbortProc(HDC dc, ABORTPROC proc);
constexpr int SP_ERROR = -1;
constexpr int SP_APPABORT = -2;
constexpr int SP_USERABORT = -3;
constexpr int SP_OUTOFDISK = -4;
constexpr int SP_OUTOFMEMORY = -5;

// Where the built-in printer writes when a document names no file: this
// path when set (tests), else quorvel-print-N.pdf in the Windows directory.
void SetPdfPrinterOutput(LPCSTR path);
// The pages of the last document finished on this process' PDF printer.
int LastPrintedPageCount();

}  // namespace win
