// The machine's printers as printer devices: listed by the print system
// (through Qt's print support), published in WIN.INI as a program reads
// its printers, with their own paper, orientation and resolution.
#include <QPageSize>
#include <QPrinterInfo>

#include <cstring>
#include <map>

#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/gdi_print.h"
#include "platform/gdi/gdi_printer_internal.h"
#include "platform/gdi/printer_list_testing.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/profile_lines.h"

namespace win::gdi {
namespace {

struct Paper {
  int16_t code;
  int16_t widthTenths, lengthTenths;  // tenths of a millimetre, portrait
  QPageSize::PageSizeId id;
};
constexpr Paper kPapers[] = {
    {DMPAPER_LETTER, 2159, 2794, QPageSize::Letter}, {DMPAPER_LEGAL, 2159, 3556, QPageSize::Legal},
    {DMPAPER_A3, 2970, 4200, QPageSize::A3},         {DMPAPER_A4, 2100, 2970, QPageSize::A4},
    {DMPAPER_A5, 1480, 2100, QPageSize::A5},
};

const Paper* PaperOfCode(int16_t code) {
  for (const Paper& p : kPapers)
    if (p.code == code) return &p;
  return nullptr;
}

// The current device mode of each machine printer, as DM_UPDATE left it.
std::map<std::string, DEVMODE>& CurrentModes() {
  static auto* modes = new std::map<std::string, DEVMODE>;
  return *modes;
}

bool SameText(const std::string& a, const char* b) {
  if (!b || a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

// The machine's printers as the print system lists them now.
std::vector<std::string> AskPrintSystem() {
  EnsureGui();
  std::vector<std::string> names;
  for (const QString& name : QPrinterInfo::availablePrinterNames()) {
    std::string n = name.toStdString();
    // A name a profile line or a device list cannot hold is not offered.
    if (n.empty() || n.size() >= 80 || n.find_first_of("=,;[]\r\n") != std::string::npos) continue;
    if (SameText(n, kPdfPrinterDevice)) continue;
    names.push_back(n);
  }
  return names;
}

// The machine's printer list as last asked. Asking goes to the print system
// (a round trip to its server), so a hold keeps one answer for the length of
// one piece of work, and a set-up that names the built-in printer, which
// never depends on the machine's printers, publishes the list kept from the
// last ask. A printer dialog and a set-up naming a machine printer always
// ask afresh, so nothing a person picks or a document names is decided on a
// stale list.
struct PrinterList {
  int asks = 0;
  bool kept = false;
  std::vector<std::string> names;
  int holds = 0;
  bool askedInHold = false;
  bool publishedInHold = false;
};
PrinterList& List() {
  static auto* list = new PrinterList;
  return *list;
}

}  // namespace

std::vector<std::string> SystemPrinterNames() {
  PrinterList& list = List();
  if (list.holds > 0 && list.askedInHold) return list.names;
  list.names = AskPrintSystem();
  ++list.asks;
  list.kept = true;
  if (list.holds > 0) list.askedInHold = true;
  return list.names;
}

std::string SystemPrinterName(LPCSTR device) {
  if (!device || !*device) return {};
  for (const std::string& n : SystemPrinterNames())
    if (SameText(n, device)) return n;
  return {};
}

int SystemPrinterResolution(const std::string& name) {
  EnsureGui();
  QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(name));
  // The page is drawn as an image at the device's resolution: at most 300
  // dots per inch, so a page stays within memory.
  QPrinter printer(info, QPrinter::HighResolution);
  int dpi = printer.resolution();
  if (dpi <= 0 || dpi > 300) dpi = 300;
  if (dpi < 72) dpi = 72;
  return dpi;
}

void SystemPaperSize(const DEVMODE& m, int dpi, int* w, int* h, int* mmW, int* mmH) {
  int tw = 2159, th = 2794;
  if (const Paper* p = PaperOfCode(m.dmPaperSize)) {
    tw = p->widthTenths;
    th = p->lengthTenths;
  } else if (m.dmPaperWidth > 0 && m.dmPaperLength > 0) {
    tw = m.dmPaperWidth;
    th = m.dmPaperLength;
  }
  *w = static_cast<int>(RoundDiv(int64_t(tw) * dpi, 254));
  *h = static_cast<int>(RoundDiv(int64_t(th) * dpi, 254));
  *mmW = (tw + 5) / 10;
  *mmH = (th + 5) / 10;
  if (m.dmOrientation == DMORIENT_LANDSCAPE) {
    std::swap(*w, *h);
    std::swap(*mmW, *mmH);
  }
}

QPageSize SystemPageSize(const DEVMODE& m) {
  if (const Paper* p = PaperOfCode(m.dmPaperSize)) return QPageSize(p->id);
  if (m.dmPaperWidth > 0 && m.dmPaperLength > 0)
    return QPageSize(QSizeF(m.dmPaperWidth / 10.0, m.dmPaperLength / 10.0), QPageSize::Millimeter);
  return QPageSize(QPageSize::Letter);
}

void MergeDevModeFields(DEVMODE* base, const DEVMODE& in, bool builtInPapers) {
  if ((in.dmFields & DM_ORIENTATION) &&
      (in.dmOrientation == DMORIENT_PORTRAIT || in.dmOrientation == DMORIENT_LANDSCAPE))
    base->dmOrientation = in.dmOrientation;
  if (in.dmFields & DM_PAPERSIZE) {
    int16_t code = in.dmPaperSize;
    // The built-in printer has Letter and A4 (and a size given in
    // millimetres); any other paper is Letter there.
    if (builtInPapers && code != DMPAPER_A4 && code != 0) code = DMPAPER_LETTER;
    if (const Paper* p = PaperOfCode(code)) {
      base->dmPaperSize = p->code;
      base->dmPaperWidth = p->widthTenths;
      base->dmPaperLength = p->lengthTenths;
    } else if (code == 0) {
      base->dmPaperSize = 0;
    }
  }
  if ((in.dmFields & DM_PAPERLENGTH) && in.dmPaperLength > 0 && base->dmPaperSize == 0)
    base->dmPaperLength = in.dmPaperLength;
  if ((in.dmFields & DM_PAPERWIDTH) && in.dmPaperWidth > 0 && base->dmPaperSize == 0)
    base->dmPaperWidth = in.dmPaperWidth;
  if ((in.dmFields & DM_COPIES) && in.dmCopies > 0) base->dmCopies = in.dmCopies;
}

bool SystemCurrentMode(const std::string& name, DEVMODE* mode) {
  if (auto it = CurrentModes().find(name); it != CurrentModes().end()) {
    *mode = it->second;
    return true;
  }
  EnsureGui();
  QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(name));
  if (info.isNull()) return false;
  DEVMODE m;
  DefaultDevMode(&m);
  std::memset(m.dmDeviceName, 0, sizeof m.dmDeviceName);
  std::strncpy(m.dmDeviceName, name.c_str(), CCHDEVICENAME - 1);
  QPageSize page = info.defaultPageSize();
  m.dmPaperSize = 0;
  for (const Paper& p : kPapers)
    if (page.id() == p.id) m.dmPaperSize = p.code;
  if (m.dmPaperSize) {
    const Paper* p = PaperOfCode(m.dmPaperSize);
    m.dmPaperWidth = p->widthTenths;
    m.dmPaperLength = p->lengthTenths;
  } else if (page.isValid()) {
    QSizeF mm = page.size(QPageSize::Millimeter);
    m.dmPaperWidth = static_cast<int16_t>(mm.width() * 10 + 0.5);
    m.dmPaperLength = static_cast<int16_t>(mm.height() * 10 + 0.5);
  } else {
    m.dmPaperSize = DMPAPER_LETTER;
  }
  int dpi = SystemPrinterResolution(name);
  m.dmPrintQuality = static_cast<int16_t>(dpi);
  m.dmYResolution = static_cast<int16_t>(dpi);
  CurrentModes()[name] = m;
  *mode = m;
  return true;
}

}  // namespace win::gdi

namespace win {
namespace {

int SystemDriverExtDeviceMode(HWND owner, HMODULE, DEVMODE* out, LPCSTR device, LPCSTR port, const DEVMODE* in,
                              LPCSTR, WORD mode) {
  return PrinterExtDeviceMode(owner, out, device, port, in, mode);
}

}  // namespace

using namespace gdi;

namespace {

std::vector<PrinterDevice> DevicesOf(const std::vector<std::string>& names) {
  std::vector<PrinterDevice> out = {{kPdfPrinterDevice, kPdfPrinterDriver, kPdfPrinterPort}};
  for (const std::string& n : names) out.push_back({n, kSystemPrinterDriver, kSystemPrinterPort});
  return out;
}

bool SameDevices(const std::vector<PrinterDevice>& a, const std::vector<PrinterDevice>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].device != b[i].device || a[i].driver != b[i].driver || a[i].port != b[i].port) return false;
  return true;
}

// The WIN.INI lines last found to hold the devices as published, with
// nothing to write. The profile reader hands out the same lines for as long
// as the file stays as it was, and keeping them here keeps that copy alive,
// so the same lines are the same text: publishing the same devices onto
// them again would write nothing, and they need no second look.
struct AlreadyPublished {
  ProfileLines lines;
  std::vector<PrinterDevice> devices;
};
AlreadyPublished& Published() {
  static auto* published = new AlreadyPublished;
  return *published;
}

// WIN.INI read once and written only where it differs from the devices.
void Publish(const std::vector<PrinterDevice>& devices) {
  PrinterList& list = List();
  if (list.holds > 0 && list.publishedInHold) return;
  const ProfileLines read = ReadProfileLines("win.ini");
  if (list.holds > 0) list.publishedInHold = true;
  AlreadyPublished& published = Published();
  if (published.lines == read && SameDevices(published.devices, devices)) return;
  const std::vector<profile::Line>& lines = *read;
  bool wrote = false;
  const auto write = [&wrote](LPCSTR section, LPCSTR key, LPCSTR value) {
    WriteProfileString(section, key, value);
    wrote = true;
  };
  // The machine's printers listed before and gone now leave the list.
  for (const std::string& key : profile::ListKeys(lines, "devices")) {
    const std::string value = profile::FindValue(lines, "devices", key).value_or("");
    if (value.rfind(kSystemPrinterDriver, 0) != 0) continue;
    bool present = false;
    for (const PrinterDevice& d : devices)
      if (SameText(d.device, key.c_str())) present = true;
    if (!present) write("devices", key.c_str(), nullptr);
  }
  for (const PrinterDevice& d : devices) {
    std::string value = d.driver + "," + d.port;
    if (value != profile::FindValue(lines, "devices", d.device).value_or(""))
      write("devices", d.device.c_str(), value.c_str());
    if (!profile::FindValue(lines, "ports", d.port)) write("ports", d.port.c_str(), "");
  }
  if (profile::FindValue(lines, "windows", "device").value_or("").empty()) {
    std::string value = std::string(kPdfPrinterDevice) + "," + kPdfPrinterDriver + "," + kPdfPrinterPort;
    write("windows", "device", value.c_str());
  }
  if (wrote) {
    published = AlreadyPublished{};
  } else {
    published.lines = read;
    published.devices = devices;
  }
}

}  // namespace

std::vector<PrinterDevice> EnumPrinterDevices() { return DevicesOf(SystemPrinterNames()); }

void PublishPrinterDevices() { Publish(EnumPrinterDevices()); }

void PublishPrinterDevicesFor(LPCSTR device) {
  PrinterList& list = List();
  if (device && SameText(kPdfPrinterDevice, device) && list.kept) Publish(DevicesOf(list.names));
  else PublishPrinterDevices();
}

PrinterListHold::PrinterListHold() { ++List().holds; }

PrinterListHold::~PrinterListHold() {
  PrinterList& list = List();
  if (--list.holds == 0) list.askedInHold = list.publishedInHold = false;
}

void RefreshPrinterList() {
  PrinterList& list = List();
  list.askedInHold = list.publishedInHold = false;
}

bool PrinterDefaults(LPCSTR device, DEVMODE* mode) {
  if (!mode) return false;
  if (device && SameText(kPdfPrinterDevice, device)) {
    DefaultDevMode(mode);
    return true;
  }
  std::string name = SystemPrinterName(device);
  if (name.empty()) return false;
  CurrentModes().erase(name);
  return SystemCurrentMode(name, mode);
}

LPFNDEVMODE PrinterDriverDeviceMode(LPCSTR driverFile) {
  if (!driverFile) return nullptr;
  std::string file = driverFile;
  size_t slash = file.find_last_of("\\/:");
  if (slash != std::string::npos) file.erase(0, slash + 1);
  if (SameText(std::string(kPdfPrinterDriver) + ".DRV", file.c_str())) return PdfPrinterExtDeviceMode;
  if (SameText(std::string(kSystemPrinterDriver) + ".DRV", file.c_str())) return SystemDriverExtDeviceMode;
  return nullptr;
}

int PrinterExtDeviceMode(HWND owner, DEVMODE* out, LPCSTR device, LPCSTR port, const DEVMODE* in,
                         WORD mode) {
  if (device && SameText(kPdfPrinterDevice, device))
    return PdfPrinterExtDeviceMode(owner, 0, out, device, port, in, nullptr, mode);
  std::string name = SystemPrinterName(device);
  DEVMODE result;
  if (name.empty() || !SystemCurrentMode(name, &result)) return -1;
  if (mode == 0) return DEVMODE_BYTES;
  if ((mode & DM_MODIFY) && in) MergeDevModeFields(&result, *in, false);
  if (mode & DM_UPDATE) CurrentModes()[name] = result;
  if (mode & DM_COPY) {
    if (!out) return -1;
    *out = result;
  }
  return 1;  // IDOK
}

}  // namespace win

namespace win::testing {
int PrintSystemAsks() { return gdi::List().asks; }
}  // namespace win::testing
