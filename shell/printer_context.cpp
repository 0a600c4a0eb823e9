/*
 * Keeps one shared information context, made on demand or installed by the printer set-up, and
 * hands out separate device contexts for printing. Every new shared context goes through
 * SetPrinterIC, which drops the old one, sets the mapping and advances the serial. Callers that
 * cache measurements compare that serial, not the handle.
 */
#include "shell/printer_context.h"

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_print.h"
#include "platform/kernel/kernel.h"
#include "shell/drawing_context.h"
#include "shell/printer_setup.h"
#include "store/memory_blocks.h"

namespace shell {

namespace {
win::HDC g_printerIC = 0;
// Bumped whenever the context is replaced or deleted, so measurements made
// on an old one are known to be stale even when a handle is reused.
uint32_t g_printerICSerial = 1;

// Makes a context of the set-up's printer with its device mode.
template <class Make>
win::HDC MakeForSetup(store::DataHandle setup, Make make) {
  win::HDC dc = 0;
  WithPrinterSetup(setup, [&](PrinterSetup* s) {
    const win::HGLOBAL handle = s->deviceMode;
    // The device mode stays locked until the context is made, since make reads it through this
    // pointer; a set-up without one passes null.
    const auto* mode = handle ? static_cast<const win::DEVMODE*>(win::GlobalLock(handle)) : nullptr;
    dc = make(s->driver, s->device, s->port, mode);
    if (mode) win::GlobalUnlock(handle);
  });
  return dc;
}
}  // namespace

void SetPageUnitMapping(win::HDC dc) {
  // 288 logical units to the inch, whatever the device's resolution.
  win::SetMapMode(dc, win::MM_ANISOTROPIC);
  win::SetWindowOrg(dc, 0, 0);
  win::SetWindowExt(dc, 288, 288);
  win::SetViewportOrg(dc, 0, 0);
  win::SetViewportExt(dc, win::GetDeviceCaps(dc, win::LOGPIXELSX),
                      win::GetDeviceCaps(dc, win::LOGPIXELSY));
  win::SetMapperFlags(dc, 0);
}

win::HDC GetPrinterIC() {
  if (g_printerIC != 0) return g_printerIC;
  win::HDC dc = win::CreateIC(win::kPdfPrinterDriver, win::kPdfPrinterDevice,
                              win::kPdfPrinterPort, nullptr);
  if (dc == 0) dc = win::CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  SetPrinterIC(dc);
  return g_printerIC;
}

void DeletePrinterIC() {
  if (g_printerIC == 0) return;
  DeleteDeviceContext(g_printerIC);
  g_printerIC = 0;
  ++g_printerICSerial;
}

uint32_t GetPrinterICSerial() { return g_printerICSerial; }

int16_t SetPrinterIC(win::HDC dc) {
  // Passing the handle already held keeps it alive and leaves the serial alone; only the mapping
  // is set again. Passing 0 leaves no context.
  if (dc != g_printerIC) DeletePrinterIC();
  if (dc == 0) return 0;
  SetPageUnitMapping(dc);
  if (dc != g_printerIC) ++g_printerICSerial;
  g_printerIC = dc;
  return 1;
}

int16_t CreatePrinterIC(store::DataHandle setup) {
  DeletePrinterIC();
  win::HDC dc = setup ? MakeForSetup(setup, [](const char* driver, const char* device, const char* port,
                                               const win::DEVMODE* mode) {
    return win::CreateIC(driver, device, port, mode);
  })
                      : win::CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  return SetPrinterIC(dc);
}

// The caller owns the new context, which has no page-unit mapping yet.
int16_t CreatePrinterDC(win::HDC* dc, store::DataHandle setup) {
  *dc = MakeForSetup(setup, [](const char* driver, const char* device, const char* port,
                               const win::DEVMODE* mode) {
    return win::CreateDC(driver, device, port, mode);
  });
  return *dc != 0 ? 1 : 0;
}

}  // namespace shell
