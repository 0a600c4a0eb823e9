// The printer DC's job: the page being drawn and the PDF it goes into.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <memory>
#include <string>

#include "platform/gdi/gdi_internal.h"


namespace win::gdi {

struct PrintJob {
  DEVMODE mode{};
  bool started = false;  // between StartDoc and EndDoc
  bool inPage = false;
  int pages = 0;
  std::string output;
  std::unique_ptr<QPdfWriter> writer;
  std::unique_ptr<QPainter> painter;
  QImage page;
  ABORTPROC abort = nullptr;
};

QImage* PrinterPage(Dc* dc);
void PrinterDestroy(Dc* dc);

}  // namespace win::gdi
