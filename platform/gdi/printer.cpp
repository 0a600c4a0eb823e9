// The built-in PDF printer: its DCs, device modes and print jobs.
#include <QPainter>
#include <QPdfWriter>

#include "platform/gdi/gdi_printer_internal.h"

namespace win::gdi {

QImage* PrinterPage(Dc* dc) {
  if (!dc->job || !dc->job->inPage) return nullptr;
  return &dc->job->page;
}

void PrinterDestroy(Dc* dc) {
  if (dc->job && dc->job->painter) dc->job->painter->end();
  dc->job.reset();
}

}  // namespace win::gdi
