// The printer DC's job: the page being drawn and the device it goes into
// (a PDF file for the built-in printer, the print system for the
// machine's printers).
#pragma once

#include <QColor>
#include <QImage>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRect>

#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/gdi_internal.h"


namespace win::gdi {

struct RealFont;

// Text drawn on a page goes to the printed document as text (found,
// selected and copied in a PDF, kept by the print system's conversions),
// at the pen positions the screen's glyphs take. The page's pixels are
// sent in layers so that what is drawn after a text covers it as on the
// page: the layer drawn so far, then the texts over it, then a fresh
// transparent layer for what follows.
struct PrintedRun {
  std::string fontPath;
  int em = 0;
  QColor colour;
  std::vector<char16_t> characters;
  std::vector<QPointF> positions;  // device pixels, on the baseline
  QRect clip;                      // where drawing was allowed
};

struct PrintJob {
  DEVMODE mode{};
  std::string systemPrinter;  // empty: the built-in PDF printer
  int dpi = 300;
  bool started = false;  // between StartDoc and EndDoc
  bool inPage = false;
  int pages = 0;
  std::string output;
  std::unique_ptr<QPdfWriter> writer;
  std::unique_ptr<QPrinter> printer;
  std::unique_ptr<QPainter> painter;
  QImage page;
  bool firstLayer = true;       // the page's own white layer is not sent yet
  bool pageOnDevice = false;    // the device is on this page
  std::vector<PrintedRun> runs;
  ABORTPROC abort = nullptr;
  QPagedPaintDevice* device() const {
    return printer ? static_cast<QPagedPaintDevice*>(printer.get()) : writer.get();
  }
};

// The page image drawing goes into; texts waiting on it are sent first,
// so the drawing covers them.
QImage* PrinterPage(Dc* dc);
// Whether the DC is a printer in a page (text then goes as text).
bool PrintingText(Dc* dc);
void PrinterDestroy(Dc* dc);
// A run of text drawn on a printer page: its glyphs at their pen
// positions (device pixels).
void PrinterTextRun(Dc* dc, const RealFont& font, int left, int baseline, const char* text, size_t n,
                    const std::vector<int>& advances);

// The machine's printers (system_printers.cpp).
std::vector<std::string> SystemPrinterNames();
// The system's spelling of a printer name, empty when there is none.
std::string SystemPrinterName(LPCSTR device);
bool SystemCurrentMode(const std::string& name, DEVMODE* mode);
// The fields `in` marks, onto `base`, when they hold valid values; the
// built-in printer's papers are Letter, A4 and a size in millimetres.
void MergeDevModeFields(DEVMODE* base, const DEVMODE& in, bool builtInPapers);
void SystemPaperSize(const DEVMODE& m, int dpi, int* w, int* h, int* mmW, int* mmH);
QPageSize SystemPageSize(const DEVMODE& m);

}  // namespace win::gdi
