// The common print dialog: the built-in printer is the default, the
// machine's printers are there beside it.
#include "platform/commdlg/print_dialog.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/kernel/modal_answers.h"

namespace win {

namespace {

// Settles a print request by asking others for the choice and then completing the caller's
// PRINTDLG record. For PD_RETURNDEFAULT, PrintDlg fills in the built-in printer without asking;
// otherwise it takes a queued answer, or failing that the installed presenter. After an accepted
// answer, FillDefaults supplies missing blocks, MatchDevModeToDevice fits the device mode to the
// named printer, and MakeContext opens the DC or IC. That order matters, since each step reads
// what the one before left in the record.
detail::AnswerQueue<PrintDlgAnswer>& Answers() {
  static auto& a = *new detail::AnswerQueue<PrintDlgAnswer>;
  return a;
}
// Holds an empty function until a host installs one; PrintDlg tests for that before calling it.
PrintDlgAnswer& Presenter() {
  static auto& p = *new PrintDlgAnswer;
  return p;
}

HGLOBAL DefaultDevModeBlock() {
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, DEVMODE_BYTES);
  if (!g) return 0;
  DEVMODE* m = static_cast<DEVMODE*>(GlobalLock(g));
  DefaultDevMode(m);
  GlobalUnlock(g);
  return g;
}

// The names in a DEVNAMES block, checked against its size.
bool ReadNames(HGLOBAL names, std::string* driver, std::string* device, std::string* port) {
  DWORD size = GlobalSize(names);
  // The header is four 16-bit words: three name offsets and the default flag.
  if (size < 8) return false;
  const char* p = static_cast<const char*>(GlobalLock(names));
  if (!p) return false;
  // Offsets count from the start of the block. One that points past the end gives an empty name,
  // and a name without a terminator stops at the block's end.
  auto at = [&](int i) -> std::string {
    WORD off;
    std::memcpy(&off, p + 2 * i, 2);
    if (off >= size) return std::string();
    return std::string(p + off, strnlen(p + off, size - off));
  };
  *driver = at(0);
  *device = at(1);
  *port = at(2);
  GlobalUnlock(names);
  return true;
}

// The DC or IC the flags ask for, from the record's device mode and names.
bool MakeContext(PRINTDLG* pd) {
  if (!(pd->Flags & (PD_RETURNDC | PD_RETURNIC))) return true;
  // These stay in force when there is no names block or it cannot be read, since ReadNames assigns
  // nothing before it fails.
  std::string driver = kPdfPrinterDriver, device = kPdfPrinterDevice, port = kPdfPrinterPort;
  if (pd->hDevNames) ReadNames(pd->hDevNames, &driver, &device, &port);
  const DEVMODE* mode = nullptr;
  DEVMODE copy;
  // A block too small for a DEVMODE is passed over and the context is made without one. The copy
  // lets the block be unlocked before the device is opened.
  if (pd->hDevMode && GlobalSize(pd->hDevMode) >= DEVMODE_BYTES) {
    std::memcpy(&copy, GlobalLock(pd->hDevMode), DEVMODE_BYTES);
    GlobalUnlock(pd->hDevMode);
    mode = &copy;
  }
  // With both flags set, PD_RETURNDC wins.
  pd->hDC = (pd->Flags & PD_RETURNDC) ? CreateDC(driver.c_str(), device.c_str(), port.c_str(), mode)
                                      : CreateIC(driver.c_str(), device.c_str(), port.c_str(), mode);
  if (!pd->hDC) {
    detail::SetCommDlgError(PDERR_CREATEICFAILURE);
    return false;
  }
  return true;
}

// A device chosen in the dialog brings its own device mode: paper,
// orientation and resolution of that printer, not of the one before.
void MatchDevModeToDevice(PRINTDLG* pd) {
  if (!pd->hDevNames || !pd->hDevMode) return;
  std::string driver, device, port;
  if (!ReadNames(pd->hDevNames, &driver, &device, &port) || device.empty()) return;
  if (GlobalSize(pd->hDevMode) < DEVMODE_BYTES) return;
  DEVMODE current;
  std::memcpy(&current, GlobalLock(pd->hDevMode), DEVMODE_BYTES);
  GlobalUnlock(pd->hDevMode);
  std::string named(current.dmDeviceName, strnlen(current.dmDeviceName, CCHDEVICENAME));
  // The name is cut to what dmDeviceName can hold with its terminator. Otherwise a long printer
  // name would never match, and settings already made for that printer would be replaced by its
  // defaults.
  if (strcasecmp(named.c_str(), device.substr(0, CCHDEVICENAME - 1).c_str()) == 0) return;
  DEVMODE fresh;
  // When the printer's defaults cannot be had, the present device mode stays.
  if (!PrinterDefaults(device.c_str(), &fresh)) return;
  std::memcpy(GlobalLock(pd->hDevMode), &fresh, DEVMODE_BYTES);
  GlobalUnlock(pd->hDevMode);
}

// Fills only what is absent, so blocks from the caller or from an answer are kept.
bool FillDefaults(PRINTDLG* pd) {
  if (!pd->hDevMode) pd->hDevMode = DefaultDevModeBlock();
  if (!pd->hDevNames)
    pd->hDevNames = MakeDevNamesBlock(kPdfPrinterDriver, kPdfPrinterDevice, kPdfPrinterPort,
                                      DN_DEFAULTPRN);
  if (!pd->hDevMode || !pd->hDevNames) {
    detail::SetCommDlgError(CDERR_MEMALLOCFAILURE);
    return false;
  }
  return true;
}

}  // namespace

HGLOBAL MakeDevNamesBlock(LPCSTR driver, LPCSTR device, LPCSTR port, WORD isDefault) {
  std::string dr = driver ? driver : "", dv = device ? device : "", po = port ? port : "";
  // Each name takes its length plus a terminator: lengths 1, 2 and 1 give 8 + 2 + 3 + 2 = 15
  // bytes, with the names at 8, 10 and 13.
  DWORD size = static_cast<DWORD>(8 + dr.size() + 1 + dv.size() + 1 + po.size() + 1);
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  if (!g) return 0;
  char* p = static_cast<char*>(GlobalLock(g));
  WORD offs[4] = {8, static_cast<WORD>(8 + dr.size() + 1),
                  static_cast<WORD>(8 + dr.size() + 1 + dv.size() + 1), isDefault};
  std::memcpy(p, offs, 8);
  std::memcpy(p + offs[0], dr.c_str(), dr.size() + 1);
  std::memcpy(p + offs[1], dv.c_str(), dv.size() + 1);
  std::memcpy(p + offs[2], po.c_str(), po.size() + 1);
  GlobalUnlock(g);
  return g;
}

void AnswerPrintDlg(PrintDlgAnswer answer, int count) {
  Answers().Add(std::move(answer), count);
}
void ClearPrintDlgAnswers() { Answers().Clear(); }

void AnswerPrintDlgWithPrinter(const std::string& device, int count) {
  AnswerPrintDlg(
      [device](PRINTDLG* pd) -> BOOL {
        // The printers are looked up when the answer is used, not when it is registered. The first
        // in the list is the one flagged as default.
        std::vector<PrinterDevice> devices = EnumPrinterDevices();
        for (size_t i = 0; i < devices.size(); ++i) {
          const PrinterDevice& d = devices[i];
          if (strcasecmp(d.device.c_str(), device.c_str()) != 0) continue;
          HGLOBAL names = MakeDevNamesBlock(d.driver.c_str(), d.device.c_str(), d.port.c_str(),
                                            i == 0 ? DN_DEFAULTPRN : 0);
          if (!names) {
            detail::SetCommDlgError(CDERR_MEMALLOCFAILURE);
            return FALSE;
          }
          // The old block is freed only once the new one exists, so a failed allocation leaves the
          // record's names intact.
          if (pd->hDevNames) GlobalFree(pd->hDevNames);
          pd->hDevNames = names;
          return TRUE;  // PrintDlg fits the device mode to the device
        }
        detail::SetCommDlgError(PDERR_PRINTERNOTFOUND);
        return FALSE;
      },
      count);
}
void SetPrintDlgPresenter(PrintDlgAnswer presenter) { Presenter() = std::move(presenter); }

BOOL PrintDlg(PRINTDLG* pd) {
  detail::SetCommDlgError(0);
  if (!pd) return FALSE;
  if (pd->lStructSize != sizeof(PRINTDLG)) {
    detail::SetCommDlgError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  // Cleared before any later exit, so a cancelled or failed call does not hand back an old
  // context.
  pd->hDC = 0;
  // The dialog lists what WIN.INI lists: the machine's printers as they
  // are now.
  // The default is the built-in printer, which needs no fresh list.
  if (pd->Flags & PD_RETURNDEFAULT) {
    PublishPrinterDevicesFor(kPdfPrinterDevice);
  } else {
    RefreshPrinterList();
    PublishPrinterDevices();
  }
  if (pd->Flags & PD_RETURNDEFAULT) {
    // The default printer, without a dialog; the record must not already
    // hold a device mode or names.
    if (pd->hDevMode || pd->hDevNames) {
      detail::SetCommDlgError(PDERR_RETDEFFAILURE);
      return FALSE;
    }
    if (!FillDefaults(pd)) return FALSE;
    return MakeContext(pd) ? TRUE : FALSE;
  }
  BOOL ok = FALSE;
  bool answered = false;
  // A queued answer goes before the presenter, so a test can settle the call even where a host has
  // installed a dialog.
  if (PrintDlgAnswer fn; Answers().Take(&fn)) {
    ok = fn(pd);
    answered = true;
  } else if (Presenter()) {
    ok = Presenter()(pd);
    answered = true;
  }
  if (!answered) {
    std::string what = (pd->Flags & PD_PRINTSETUP) ? "Print Setup" : "Print";
    ReportUnansweredModal("PrintDlg", what.c_str());
    return FALSE;
  }
  // The error code set by the answer stands: PDERR_PRINTERNOTFOUND for an unknown printer, 0 for a
  // plain cancel.
  if (!ok) return FALSE;
  if (!FillDefaults(pd)) return FALSE;
  MatchDevModeToDevice(pd);
  return MakeContext(pd) ? TRUE : FALSE;
}

}  // namespace win
