#include "shell/printer_context.h"

#include "platform/gdi/gdi.h"
#include "shell/drawing_context.h"

namespace shell {

namespace {
win::HDC g_printerIC = 0;
}

win::HDC GetPrinterIC() {
  if (g_printerIC != 0) return g_printerIC;
  win::HDC dc = win::CreateIC(win::kPdfPrinterDriver, win::kPdfPrinterDevice,
                              win::kPdfPrinterPort, nullptr);
  if (dc == 0) dc = win::CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  if (dc == 0) return 0;
  // 288 logical units to the inch, whatever the device's resolution.
  win::SetMapMode(dc, win::MM_ANISOTROPIC);
  win::SetWindowOrg(dc, 0, 0);
  win::SetWindowExt(dc, 288, 288);
  win::SetViewportOrg(dc, 0, 0);
  win::SetViewportExt(dc, win::GetDeviceCaps(dc, win::LOGPIXELSX),
                      win::GetDeviceCaps(dc, win::LOGPIXELSY));
  win::SetMapperFlags(dc, 0);
  g_printerIC = dc;
  return dc;
}

void DeletePrinterIC() {
  if (g_printerIC == 0) return;
  DeleteDeviceContext(g_printerIC);
  g_printerIC = 0;
}

}  // namespace shell
