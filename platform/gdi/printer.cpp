// Printer DCs and print jobs: the built-in PDF printer's, and the
// machine's printers through the print system.
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QPageSize>
#include <QPrinterInfo>
#include <QRawFont>

#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/gdi/font_internal.h"
#include "platform/gdi/gdi_printer_internal.h"
#include "platform/kernel/kernel.h"

namespace win::gdi {

// Creates printer and information DCs and runs print jobs, either into a PDF file through
// QPdfWriter or to an installed printer through QPrinter. A job goes through StartDoc, StartPage,
// EndPage and EndDoc, and the started and inPage flags in its PrintJob reject calls that come out
// of order. Between StartPage and EndPage, pixels collect in an in-memory page image and text
// collects as runs of characters. SendPrinterLayer puts both on the device, pixels first, at
// EndPage and whenever the page image is requested while text is waiting. Escape offers the same
// sequence through numbered commands.
bool SendPrinterLayer(PrintJob& j);

QImage* PrinterPage(Dc* dc) {
  if (!dc->job || !dc->job->inPage) return nullptr;
  // Waiting text is sent before the image is handed out for more pixels, so later drawing covers
  // earlier text. After that the image is transparent and holds only what is drawn from then on,
  // not the whole page.
  if (!dc->job->runs.empty()) SendPrinterLayer(*dc->job);
  return &dc->job->page;
}

bool PrintingText(Dc* dc) { return dc->dev == DevKind::Printer && dc->job && dc->job->inPage; }

void PrinterDestroy(Dc* dc) {
  // EndDoc clears started, so a finished job's output file survives the deletion of its DC; only
  // an unfinished one is removed.
  if (dc->job && dc->job->started) {
    // A DC deleted in the middle of a job loses the job.
    if (dc->job->printer) dc->job->printer->abort();
    // The painter works on the writer or printer, so it has to end before either is destroyed.
    if (dc->job->painter) dc->job->painter->end();
    dc->job->painter.reset();
    dc->job->writer.reset();
    dc->job->printer.reset();
    if (!dc->job->output.empty()) QFile::remove(QString::fromStdString(dc->job->output));
  }
  dc->job.reset();
}

void PrinterTextRun(Dc* dc, const RealFont& font, int left, int baseline, const char* text, size_t n,
                    const std::vector<int>& advances) {
  if (!dc->job || !dc->job->inPage || !font.face || font.face->path.empty() || n == 0) return;
  PrintedRun run;
  run.fontPath = font.face->path;
  run.em = font.em;
  // DevicePixel returns the colour with red in bits 16 to 23 and blue in the lowest byte, as the
  // shifts below unpack it.
  uint32_t ink = DevicePixel(dc, dc->st.textColor);
  run.colour = QColor((ink >> 16) & 0xFF, (ink >> 8) & 0xFF, ink & 0xFF);
  int pen = left;
  for (size_t i = 0; i < n; ++i) {
    uint8_t c = static_cast<uint8_t>(text[i]);
    // Spaces and characters without a glyph are not recorded but still move the pen. For "A B"
    // from left 100 with advances 10, 5 and 8, A is placed at 100 and B at 115.
    if (c != ' ' && font.face->glyphFor[c]) {
      run.characters.push_back(Cp1252ToUnicode(c));
      run.positions.push_back(QPointF(pen, baseline));
    }
    // A character without an entry in advances adds nothing, so the next one starts at the same
    // place.
    pen += i < advances.size() ? advances[i] : 0;
  }
  if (run.characters.empty()) return;
  QRegion clip = EffectiveClip(dc);
  run.clip = clip.boundingRect();
  if (run.clip.isEmpty()) return;
  dc->job->runs.push_back(std::move(run));
}

}  // namespace win::gdi

namespace win {

using namespace gdi;

namespace {

// Returns a reference so that the same function reads and sets the path. Empty means that no
// override is in force.
std::string& OutputOverride() {
  static std::string path;
  return path;
}
// Written by EndDoc alone, so an aborted job leaves the count of the last completed one.
int& LastPages() {
  static int pages = 0;
  return pages;
}

bool SameName(LPCSTR a, const char* b) {
  if (!a) return false;
  for (; *a && *b; ++a, ++b) {
    char x = *a, y = *b;
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  // Both strings must end together, so "DISPLAY1" does not match "DISPLAY". Only the letters a to
  // z are compared without regard to case.
  return *a == *b;
}

// The page in device pixels (300 dpi) and millimetres for a device mode.
void PageSize(const DEVMODE& m, int* w, int* h, int* mmW, int* mmH) {
  // Sizes are in tenths of a millimetre, so Letter is 215.9 by 279.4 mm.
  int tenthsW = 2159, tenthsH = 2794;  // Letter
  if (m.dmPaperSize == DMPAPER_A4) {
    tenthsW = 2100;
    tenthsH = 2970;
  } else if (m.dmPaperSize == 0 && m.dmPaperWidth > 0 && m.dmPaperLength > 0) {
    tenthsW = m.dmPaperWidth;
    tenthsH = m.dmPaperLength;
  }
  // Unknown paper codes also count as Letter. Other sizes are converted at 254 tenths of a
  // millimetre to the inch: the 2100 of A4 becomes 2100 * 300 / 254, about 2480 pixels.
  if (m.dmPaperSize == DMPAPER_LETTER || (m.dmPaperSize != DMPAPER_A4 && m.dmPaperSize != 0)) {
    *w = 2550;
    *h = 3300;
  } else {
    *w = static_cast<int>(RoundDiv(int64_t(tenthsW) * 300, 254));
    *h = static_cast<int>(RoundDiv(int64_t(tenthsH) * 300, 254));
  }
  *mmW = (tenthsW + 5) / 10;
  *mmH = (tenthsH + 5) / 10;
  // Everything above is worked out for portrait, so landscape only exchanges the two sides at the
  // end.
  if (m.dmOrientation == DMORIENT_LANDSCAPE) {
    std::swap(*w, *h);
    std::swap(*mmW, *mmH);
  }
}

// The settings shared by the PDF printer's DCs. Each new DC copies them, so a later DM_UPDATE
// affects DCs made afterwards and not those that already exist.
DEVMODE& CurrentMode() {
  static DEVMODE mode = [] {
    DEVMODE m;
    DefaultDevMode(&m);
    return m;
  }();
  return mode;
}

void MergeDevMode(DEVMODE* base, const DEVMODE& in) { MergeDevModeFields(base, in, true); }

HDC MakePrinterDc(LPCSTR driver, LPCSTR device, const DEVMODE* mode, bool info) {
  // With neither a driver nor a device name, the request counts as one for the screen.
  bool display = SameName(driver, "DISPLAY") || (!device && !driver);
  bool pdf = SameName(device, kPdfPrinterDevice) || SameName(driver, kPdfPrinterDriver);
  std::string system;
  DEVMODE systemMode{};
  if (!display && !pdf) {
    // A machine's printer, by its device name.
    system = SystemPrinterName(device);
    // Leaves before a handle is allocated, so an unknown printer has nothing to clean up.
    if (system.empty() || !SystemCurrentMode(system, &systemMode)) return 0;
  }
  EnsureGui();
  HDC h = NewObject(ObjKind::Dc);
  if (!h) return 0;
  GdiObject* o = Object(h);
  o->dc = std::make_unique<Dc>();
  Dc* d = o->dc.get();
  d->self = h;
  InitState(&d->st);
  if (display) {
    // The screen as an information context (or a DC without pixels).
    d->dev = DevKind::Info;
    // The screen's DC has fixed measurements and no job, which is why Escape answers 0 to printer
    // queries on it.
    d->devW = 1024;
    d->devH = 768;
    d->mmW = 271;
    d->mmH = 203;
    return h;
  }
  d->dev = info ? DevKind::Info : DevKind::Printer;
  // An information DC gets a job too, so that it can report page size and supported escapes.
  // PrinterOf still refuses it, because its kind is Info.
  d->job = std::make_unique<PrintJob>();
  if (!system.empty()) {
    // Its own paper, orientation and resolution, as its device mode says.
    PrintJob& j = *d->job;
    j.systemPrinter = system;
    j.mode = systemMode;
    if (mode) MergeDevModeFields(&j.mode, *mode, false);
    // Zero and the negative quality codes are not dots per inch, so they fall back to 300.
    j.dpi = j.mode.dmPrintQuality > 0 ? j.mode.dmPrintQuality : 300;
    d->logPixX = d->logPixY = j.dpi;
    SystemPaperSize(j.mode, j.dpi, &d->devW, &d->devH, &d->mmW, &d->mmH);
    return h;
  }
  d->job->mode = CurrentMode();
  if (mode) MergeDevMode(&d->job->mode, *mode);
  d->logPixX = d->logPixY = 300;
  PageSize(d->job->mode, &d->devW, &d->devH, &d->mmW, &d->mmH);
  return h;
}

// The gate for the document functions: a screen, memory or information DC gives null here, and
// they answer SP_ERROR.
Dc* PrinterOf(HDC dc) {
  Dc* d = DcOf(dc);
  return d && d->dev == DevKind::Printer && d->job ? d : nullptr;
}

std::string DefaultOutput() {
  if (!OutputOverride().empty()) return OutputOverride();
  // The Windows directory, as the kernel resolves it on this machine.
  char program[260];
  char host[1024];
  // The current directory serves when the Windows directory cannot be found or translated to a
  // host path.
  QString base = QStringLiteral(".");
  if (GetWindowsDirectory(program, sizeof program) > 0 &&
      ToHostPath(program, host, sizeof host) > 0) {
    base = QString::fromLocal8Bit(host);
  }
  // Takes the first number whose file does not exist, so earlier prints are kept. Once all 9999
  // are taken, the unnumbered name is returned without a check.
  for (int n = 1; n < 10000; ++n) {
    QString p = base + QStringLiteral("/quorvel-print-%1.pdf").arg(n);
    if (!QFile::exists(p)) return p.toStdString();
  }
  return (base + QStringLiteral("/quorvel-print.pdf")).toStdString();
}

}  // namespace

void DefaultDevMode(DEVMODE* m) {
  *m = DEVMODE{};
  // The structure was just zeroed and the copy leaves the last byte alone, so the name is always
  // terminated.
  std::strncpy(m->dmDeviceName, kPdfPrinterDevice, CCHDEVICENAME - 1);
  m->dmSpecVersion = 0x30A;
  m->dmDriverVersion = 0x100;
  m->dmSize = DEVMODE_BYTES;
  m->dmDriverExtra = 0;
  m->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES |
                DM_PRINTQUALITY;
  m->dmOrientation = DMORIENT_PORTRAIT;
  m->dmPaperSize = DMPAPER_LETTER;
  m->dmPaperLength = 2794;
  m->dmPaperWidth = 2159;
  m->dmScale = 100;
  m->dmCopies = 1;
  m->dmPrintQuality = 300;
  m->dmColor = 1;
  m->dmDuplex = 1;
  m->dmYResolution = 300;
}


int PdfPrinterExtDeviceMode(HWND, HMODULE, DEVMODE* out, LPCSTR, LPCSTR, const DEVMODE* in,
                            LPCSTR, WORD mode) {
  // Mode 0 only asks how large a buffer the caller needs for the DEVMODE.
  if (mode == 0) return DEVMODE_BYTES;
  // The request works on a copy. DM_MODIFY merges the caller's fields into it, DM_UPDATE makes it
  // the shared setting and DM_COPY hands it out, so DM_MODIFY with DM_COPY previews a change
  // without keeping it.
  DEVMODE result = CurrentMode();
  if ((mode & DM_MODIFY) && in) MergeDevMode(&result, *in);
  if (mode & DM_UPDATE) CurrentMode() = result;
  if (mode & DM_COPY) {
    if (!out) return -1;
    *out = result;
  }
  return 1;  // IDOK
}

HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR, const DEVMODE* devMode) {
  if (!SameName(driver, "DISPLAY") && (driver || device)) PublishPrinterDevices();
  return MakePrinterDc(driver, device, devMode, false);
}

HDC CreateIC(LPCSTR driver, LPCSTR device, LPCSTR, const DEVMODE* devMode) {
  return MakePrinterDc(driver, device, devMode, true);
}

// A null path removes the override. It applies to PDF printer jobs whose DOCINFO names no output
// file; jobs for the machine's printers do not consult it.
void SetPdfPrinterOutput(LPCSTR path) { OutputOverride() = path ? path : ""; }
int LastPrintedPageCount() { return LastPages(); }

namespace {

// A machine's printer's job through the print system; with an output
// file, the job goes into that file as PDF instead.
bool OpenSystemJob(PrintJob& j, const DOCINFO* info) {
  QPrinterInfo printerInfo = QPrinterInfo::printerInfo(QString::fromStdString(j.systemPrinter));
  // The printer was found when the DC was made but may have been removed since.
  if (printerInfo.isNull()) return false;
  j.printer = std::make_unique<QPrinter>(printerInfo, QPrinter::HighResolution);
  QPrinter& p = *j.printer;
  if (info && info->lpszOutput && *info->lpszOutput) {
    j.output = info->lpszOutput;
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(QString::fromLocal8Bit(info->lpszOutput));
  } else {
    // Forgets the file of an earlier job on this DC, which AbortDoc or PrinterDestroy would
    // otherwise delete.
    j.output.clear();
  }
  // The resolution has to agree with the one the DC reported, and full page with zero margins
  // makes the device cover the whole sheet, because the page image is stretched over all of it.
  p.setResolution(j.dpi);
  p.setFullPage(true);
  p.setPageSize(SystemPageSize(j.mode));
  p.setPageOrientation(j.mode.dmOrientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape
                                                                  : QPageLayout::Portrait);
  p.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  p.setCopyCount(j.mode.dmCopies > 0 ? j.mode.dmCopies : 1);
  p.setCreator(QStringLiteral("Quorvel"));
  if (info && info->lpszDocName) p.setDocName(QString::fromLatin1(info->lpszDocName));
  return p.isValid();
}

// The page's texts, as the font the system knows by the face's family
// (the same file), so the document embeds it with its characters'
// meaning.
void DrawPrintedRuns(PrintJob& j, double scaleX, double scaleY) {
  // Each font is built once per layer and shared by the runs with the same file and size.
  std::map<std::pair<std::string, int>, QFont> fonts;
  QPainter& p = *j.painter;
  p.save();
  p.scale(scaleX, scaleY);
  for (const PrintedRun& run : j.runs) {
    auto [it, made] = fonts.try_emplace({run.fontPath, run.em});
    QFont& font = it->second;
    if (made) {
      QRawFont raw(QString::fromStdString(run.fontPath), run.em);
      if (!raw.isValid()) continue;
      // The face's own file, whatever else the system has of the family.
      static std::map<std::string, QString>* registered = new std::map<std::string, QString>;
      // A font file is registered once per process and its family name remembered. If registration
      // yields no family, the name read from the file itself is used.
      auto known = registered->find(run.fontPath);
      if (known == registered->end()) {
        int id = QFontDatabase::addApplicationFont(QString::fromStdString(run.fontPath));
        QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        known = registered->emplace(run.fontPath, families.isEmpty() ? raw.familyName() : families.front()).first;
      }
      font = QFont(known->second);
      font.setStyleName(raw.styleName());
      // Qt does not accept a pixel size below 1.
      font.setPixelSize(std::max(1, run.em));
      font.setKerning(false);
      font.setHintingPreference(QFont::PreferNoHinting);
    }
    p.setFont(font);
    p.setPen(run.colour);
    p.setClipRect(run.clip);
    // Characters are drawn one at a time at their recorded positions, so the width Qt would give
    // each glyph cannot shift the ones after it.
    for (size_t i = 0; i < run.characters.size(); ++i)
      p.drawText(run.positions[i], QString(QChar(run.characters[i])));
  }
  p.restore();
  // Sent runs are dropped, or the next layer would print them again.
  j.runs.clear();
}

// Where a transparent layer holds anything.
QRect DrawnPart(const QImage& layer) {
  // The bounds start inside out, so the first row with a drawn pixel sets them. A layer without
  // one leaves top at -1 and gives an empty rectangle.
  int left = layer.width(), right = -1, top = -1, bottom = -1;
  for (int y = 0; y < layer.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
    int first = -1, last = -1;
    for (int x = 0; x < layer.width(); ++x) {
      if (qAlpha(row[x]) == 0) continue;
      if (first < 0) first = x;
      last = x;
    }
    if (first < 0) continue;
    if (top < 0) top = y;
    bottom = y;
    left = std::min(left, first);
    right = std::max(right, last);
  }
  if (top < 0) return QRect();
  // Built from two corners, which QRect counts as inclusive: columns 3 to 5 give a width of 3.
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace

// Sends what the page holds so far (its pixels, then its texts) and
// starts a transparent layer for what is drawn next.
bool gdi::SendPrinterLayer(PrintJob& j) {
  // Starting the painter opens the first page by itself, so newPage is called only for later ones.
  // The painter then stays open across pages until the document ends.
  if (!j.painter) {
    j.painter = std::make_unique<QPainter>();
    if (!j.painter->begin(j.device())) {
      j.painter.reset();
      return false;
    }
    j.pageOnDevice = true;
  } else if (!j.pageOnDevice) {
    if (!j.device()->newPage()) return false;
    j.pageOnDevice = true;
  }
  QPainter& p = *j.painter;
  // The device may differ from the page image by some pixels, so images and text are scaled by the
  // same factors.
  double sx = j.page.width() > 0 ? double(p.device()->width()) / j.page.width() : 1.0;
  double sy = j.page.height() > 0 ? double(p.device()->height()) / j.page.height() : 1.0;
  // The first layer carries the white paper and covers the sheet. Later ones send only the
  // rectangle that holds pixels, with alpha, so that what lies beneath stays visible.
  if (j.firstLayer) {
    p.drawImage(QRect(0, 0, p.device()->width(), p.device()->height()),
                j.page.convertToFormat(QImage::Format_RGB32));
    j.firstLayer = false;
  } else if (QRect part = DrawnPart(j.page); !part.isEmpty()) {
    QRectF target(part.x() * sx, part.y() * sy, part.width() * sx, part.height() * sy);
    p.drawImage(target, j.page.copy(part));
  }
  // Text goes last because PrinterPage sends it before handing out the image again, so waiting
  // text is newer than the pixels in this layer.
  DrawPrintedRuns(j, sx, sy);
  j.page.fill(0);  // transparent: what comes next lies over what was sent
  return true;
}

int StartDoc(HDC dc, const DOCINFO* info) {
  Dc* d = PrinterOf(dc);
  if (!d || d->job->started) return SP_ERROR;
  PrintJob& j = *d->job;
  if (!j.systemPrinter.empty()) {
    if (!OpenSystemJob(j, info)) {
      j.printer.reset();
      return SP_ERROR;
    }
    j.started = true;
    j.pages = 0;
    return 1;
  }
  // A file named in DOCINFO comes first, then the override, then a free numbered name.
  j.output = info && info->lpszOutput && *info->lpszOutput ? info->lpszOutput : DefaultOutput();
  j.writer = std::make_unique<QPdfWriter>(QString::fromStdString(j.output));
  j.writer->setResolution(300);
  // Makes the same choice as PageSize, or the image would be stretched onto a sheet of another
  // shape. QPageSize takes millimetres here, so the tenths are divided by 10.
  QPageSize size = j.mode.dmPaperSize == DMPAPER_A4 ? QPageSize(QPageSize::A4)
                   : (j.mode.dmPaperSize == 0 && j.mode.dmPaperWidth > 0 && j.mode.dmPaperLength > 0)
                       ? QPageSize(QSizeF(j.mode.dmPaperWidth / 10.0, j.mode.dmPaperLength / 10.0),
                                   QPageSize::Millimeter)
                       : QPageSize(QPageSize::Letter);
  j.writer->setPageSize(size);
  j.writer->setPageOrientation(j.mode.dmOrientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape
                                                                           : QPageLayout::Portrait);
  j.writer->setPageMargins(QMarginsF(0, 0, 0, 0));
  if (info && info->lpszDocName) j.writer->setTitle(QString::fromLatin1(info->lpszDocName));
  j.writer->setCreator(QStringLiteral("Quorvel"));
  j.started = true;
  j.pages = 0;
  return 1;
}

int StartPage(HDC dc) {
  Dc* d = PrinterOf(dc);
  if (!d || !d->job->started || d->job->inPage) return SP_ERROR;
  PrintJob& j = *d->job;
  j.page = QImage(d->devW, d->devH, QImage::Format_ARGB32);
  // inPage is still false at this point, so the job stays open and StartPage can be tried again.
  if (j.page.isNull()) return SP_OUTOFMEMORY;
  j.page.fill(0xFFFFFFFFu);
  j.runs.clear();
  j.firstLayer = true;
  j.pageOnDevice = false;
  j.inPage = true;
  return 1;
}

int EndPage(HDC dc) {
  Dc* d = PrinterOf(dc);
  if (!d || !d->job->inPage) return SP_ERROR;
  PrintJob& j = *d->job;
  // Cleared before the abort procedure is called, so drawing from inside it finds no page.
  j.inPage = false;
  // The procedure is asked once at the end of each page, and a zero answer cancels the whole job.
  if (j.abort && !j.abort(dc, 0)) {
    AbortDoc(dc);
    return SP_APPABORT;
  }
  if (!SendPrinterLayer(j)) return SP_ERROR;
  // Gives the memory back between pages; a Letter page of 2550 by 3300 pixels at 4 bytes takes
  // over 33 million bytes.
  j.page = QImage();
  j.pageOnDevice = false;
  ++j.pages;
  return 1;
}

int EndDoc(HDC dc) {
  Dc* d = PrinterOf(dc);
  if (!d || !d->job->started) return SP_ERROR;
  PrintJob& j = *d->job;
  if (j.inPage) EndPage(dc);
  // Closing the open page may have run the abort procedure and cancelled the job, which leaves
  // started false.
  if (!d->job || !j.started) return SP_ERROR;
  bool ok = true;
  // A job without pages never made a painter and still counts as a success.
  if (j.painter) ok = j.painter->end();
  j.painter.reset();
  j.writer.reset();
  // The machine's printer gets the job when its device goes.
  j.printer.reset();
  j.started = false;
  LastPages() = j.pages;
  return ok ? 1 : SP_ERROR;
}

int AbortDoc(HDC dc) {
  Dc* d = PrinterOf(dc);
  if (!d || !d->job->started) return SP_ERROR;
  PrintJob& j = *d->job;
  // The printer is told to abort before the painter ends, since ending it would complete the job
  // normally.
  if (j.printer) j.printer->abort();
  if (j.painter) j.painter->end();
  j.painter.reset();
  j.writer.reset();
  j.printer.reset();
  // The writer and printer are gone by now, so the file is no longer open when it is removed.
  if (!j.output.empty()) QFile::remove(QString::fromStdString(j.output));
  j.started = false;
  j.inPage = false;
  j.page = QImage();
  j.runs.clear();
  return 1;
}

int SetAbortProc(HDC dc, ABORTPROC proc) {
  Dc* d = PrinterOf(dc);
  if (!d) return SP_ERROR;
  // Kept with the DC's job data and not cleared by EndDoc or AbortDoc, so it also serves later
  // documents. Null turns the check off.
  d->job->abort = proc;
  return 1;
}

int Escape(HDC dc, int escape, int count, const void* in, void* out) {
  Dc* d = DcOf(dc);
  if (!d) return 0;
  if (IsMeta(dc)) {
    if (count < 0 || (count > 0 && !in)) return 0;
    // The record holds the escape number, the byte count and then the data.
    std::vector<uint16_t> w = {static_cast<uint16_t>(escape), static_cast<uint16_t>(count)};
    const uint8_t* b = static_cast<const uint8_t*>(in);
    for (int i = 0; i < count; i += 2) {
      // Bytes are paired with the low one first, and an odd last byte is filled up with 0: 01 02
      // 03 becomes 0x0201 and 0x0003.
      uint8_t lo = b[i], hi = i + 1 < count ? b[i + 1] : 0;
      w.push_back(static_cast<uint16_t>(lo | (hi << 8)));
    }
    MetaRecordWords(dc, META_ESCAPE, w);
    return 1;
  }
  bool printer = d->job != nullptr;
  switch (escape) {
    case QUERYESCSUPPORT: {
      if (!in || count < 2) return 0;
      int16_t e;
      std::memcpy(&e, in, 2);
      switch (e) {
        case NEWFRAME: case ABORTDOC: case STARTDOC: case ENDDOC: case SETABORTPROC:
        case GETPHYSPAGESIZE: case GETPRINTINGOFFSET: case QUERYESCSUPPORT:
          return printer ? 1 : 0;
        default:
          return 0;
      }
    }
    case GETPHYSPAGESIZE:
    case GETPRINTINGOFFSET: {
      if (!printer || !out) return 0;
      POINT p{0, 0};
      // The printing offset stays 0, 0 because the page covers the whole sheet; the physical size
      // is the DC's size in pixels.
      if (escape == GETPHYSPAGESIZE) {
        p.x = static_cast<int16_t>(d->devW);
        p.y = static_cast<int16_t>(d->devH);
      }
      std::memcpy(out, &p, sizeof p);
      return 1;
    }
    case STARTDOC: {
      DOCINFO di{sizeof(DOCINFO), static_cast<LPCSTR>(in), nullptr};
      std::string name;
      if (in && count > 0) {
        // The name need not be terminated, so count limits how far it is read. The string has to
        // outlive the StartDoc call, which gets a pointer into it.
        name.assign(static_cast<const char*>(in), strnlen(static_cast<const char*>(in), static_cast<size_t>(count)));
        di.lpszDocName = name.c_str();
      }
      int r = StartDoc(dc, &di);
      // Callers of escapes have no separate command to open a page, so STARTDOC opens the first
      // and NEWFRAME each following one.
      if (r > 0) r = StartPage(dc);
      return r;
    }
    case NEWFRAME: {
      int r = EndPage(dc);
      if (r > 0) r = StartPage(dc);
      return r;
    }
    case ENDDOC: {
      // The frame STARTDOC or the last NEWFRAME opened was never ended with
      // NEWFRAME: it is not a page.
      Dc* p = PrinterOf(dc);
      // EndDoc finishes any page still open, so without this step it would send this frame as one
      // more page.
      if (p && p->job->inPage) {
        p->job->inPage = false;
        p->job->page = QImage();
        p->job->runs.clear();
      }
      return EndDoc(dc);
    }
    case ABORTDOC:
      return AbortDoc(dc);
    case SETABORTPROC:
      // The argument is the procedure's address itself, not a pointer to a place that holds it.
      return SetAbortProc(dc, reinterpret_cast<ABORTPROC>(const_cast<void*>(in)));
    default:
      return 0;
  }
}

}  // namespace win
