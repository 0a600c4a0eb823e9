#include "shell/printer_setup.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/default_text_font.h"
#include "engine/font_table.h"
#include "platform/commdlg/print_dialog.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/profile_lines.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "shell/bars.h"
#include "shell/diagram_changed.h"
#include "shell/frame_window.h"
#include "shell/page_window.h"
#include "shell/printer_context.h"
#include "shell/setting_ids.h"
#include "shell/settings.h"
#include "shell/settings_values.h"
#include "shell/startup_seams.h"
#include "shell/string_loader.h"
#include "shell/text_attribute_controls.h"
#include "store/geometry.h"
#include "store/id_lists.h"
#include "store/memory_blocks.h"
#include "store/native_file_seams.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace shell {

namespace {

store::DataHandle g_setup = 0;
PrinterPageRecord* g_pageRecord = nullptr;
PrintRange g_range{1, 999, 1, 0};

// A margin pair that leaves a sheet of an inch or less gives way to the
// default margins, so that nothing downstream divides by a sheet of 0.
constexpr int16_t kDefaultMargin = 144;
constexpr int32_t kSmallestSheet = 288;
constexpr int32_t kLargestChart = 16666;

char* CopyName(const char* name) {
  const size_t n = name ? std::strlen(name) : 0;
  auto* copy = static_cast<char*>(store::AllocFar(static_cast<uint32_t>(n + 1)));
  if (!copy) return nullptr;
  if (n) std::memcpy(copy, name, n);
  copy[n] = '\0';
  return copy;
}

void FreeNames(PrinterSetup* s) {
  if (s->device) store::FreeFar(s->device);
  if (s->driver) store::FreeFar(s->driver);
  if (s->port) store::FreeFar(s->port);
  s->device = s->driver = s->port = nullptr;
}

void FreeSetupBlock(store::DataHandle setup) {
  if (!setup) return;
  WithPrinterSetup(setup, [](PrinterSetup* s) {
    FreeNames(s);
    if (s->deviceMode) win::GlobalFree(s->deviceMode);
  });
  store::FreeDataBlock(setup);
}

void FreeSetup() {
  FreeSetupBlock(g_setup);
  g_setup = 0;
}

store::DataHandle NewSetup() {
  store::DataHandle h = store::AllocDataBlock(sizeof(PrinterSetup));
  if (!h) return 0;
  WithPrinterSetup(h, [](PrinterSetup* s) { *s = PrinterSetup{nullptr, nullptr, nullptr, 0}; });
  return h;
}

// The device mode's orientation made PrintOrient's when that is set.
void ImposeOrientation(win::HGLOBAL mode) {
  const int16_t orient = GetUserSettings().PrintOrient;
  if (!mode || orient == 0) return;
  if (auto* m = static_cast<win::DEVMODE*>(win::GlobalLock(mode))) {
    if (win::GlobalSize(mode) >= win::DEVMODE_BYTES && m->dmOrientation != orient) {
      m->dmOrientation = orient;
      m->dmFields |= win::DM_ORIENTATION;
    }
    win::GlobalUnlock(mode);
  }
}

// A set-up block as a stored set-up.
bool StoredSetupOf(store::DataHandle setup, StoredPrinterSetup* out) {
  return WithPrinterSetup(setup, [&](PrinterSetup* s) {
    *out = StoredPrinterSetup{};
    out->device = s->device ? s->device : "";
    out->driver = s->driver ? s->driver : "";
    out->port = s->port ? s->port : "";
    if (s->deviceMode) {
      const uint32_t n = win::GlobalSize(s->deviceMode);
      if (const auto* p = static_cast<const uint8_t*>(win::GlobalLock(s->deviceMode))) {
        out->deviceMode.assign(p, p + n);
        win::GlobalUnlock(s->deviceMode);
      }
    }
  });
}

// What the printer context and the font table in force were made from.
// Opening documents that share a printer applies the same set-up again and
// again: when it yields the very record these were made from, and neither
// has been replaced since (a new context has a new serial, a rebuilt table
// new rows), making them anew would give the same context and table.
struct MadeFrom {
  bool valid = false;
  bool defaultPrinter = false;  // made by opening the default printer
  StoredPrinterSetup setup;
  uint32_t contextSerial = 0;
  store::DataHandle fontRows = 0;
};
MadeFrom g_madeFrom;

// Whether a set-up block holds the stored set-up, compared where it lies.
bool SetupBlockIs(store::DataHandle setup, const StoredPrinterSetup& stored) {
  bool same = false;
  const auto name = [](const char* held, const std::string& given) { return given == (held ? held : ""); };
  WithPrinterSetup(setup, [&](PrinterSetup* s) {
    if (!name(s->device, stored.device) || !name(s->driver, stored.driver) || !name(s->port, stored.port))
      return;
    if (!s->deviceMode) {
      same = stored.deviceMode.empty();
      return;
    }
    const uint32_t n = win::GlobalSize(s->deviceMode);
    if (n != stored.deviceMode.size()) return;
    if (const auto* p = static_cast<const uint8_t*>(win::GlobalLock(s->deviceMode))) {
      same = n == 0 || std::memcmp(p, stored.deviceMode.data(), n) == 0;
      win::GlobalUnlock(s->deviceMode);
    }
  });
  return same;
}

// Whether the context and the font table in force were made from the
// set-up as it now stands.
bool MadeFromCurrentSetup() {
  return g_madeFrom.valid && SetupBlockIs(g_setup, g_madeFrom.setup) &&
         g_madeFrom.contextSerial == GetPrinterICSerial() && g_madeFrom.fontRows != 0 &&
         g_madeFrom.fontRows == engine::CurrentFontTable().rows;
}

// The part of a printer change that every path shares: the font table of
// the new context, the metrics, the default text attributes. The
// diagram-changed flag stays as it was. `sameContext`: the context and
// the font table are still those of this very set-up.
void FinishPrinterChange(bool sameContext, bool defaultPrinter) {
  const int16_t changed = GetDiagramChanged();
  engine::FontTable& table = engine::CurrentFontTable();
  if (!sameContext)
    engine::BuildFontTable(GetPrinterIC(), &table.rows, &table.count, &table.defaultIndex);
  // The same context was found made from the set-up in force: what it was
  // made from stands as recorded.
  if (!sameContext) g_madeFrom.valid = GetStoredPrinterSetup(&g_madeFrom.setup);
  g_madeFrom.defaultPrinter = defaultPrinter;
  g_madeFrom.contextSerial = GetPrinterICSerial();
  g_madeFrom.fontRows = table.rows;
  ComputePrinterPageMetrics();
  engine::ResetDefaultTextAttributes();
  FillFontCombo(GetControlRibbonWindow(), 1);
  SetDiagramChanged(changed);
}

// Whether opening the default printer now would make the very context and
// font table in force: they were made by opening it, nothing has replaced
// them since, and the default printer gives the same names and device mode
// as then (the default printer's orientation follows a setting that may
// have changed). A document that names no printer then keeps them, as a
// document naming the printer in force does.
bool DefaultPrinterInForce() {
  if (!g_madeFrom.defaultPrinter || !MadeFromCurrentSetup()) return false;
  win::PRINTDLG pd{};
  pd.lStructSize = sizeof pd;
  pd.Flags = win::PD_RETURNDEFAULT;
  if (!win::PrintDlg(&pd)) return false;
  bool same = false;
  if (store::DataHandle now = NewSetup()) {
    CopyDevNames(now, pd.hDevNames);
    ImposeOrientation(pd.hDevMode);
    WithPrinterSetup(now, [&](PrinterSetup* s) {
      s->deviceMode = pd.hDevMode;
      pd.hDevMode = 0;
    });
    same = SetupBlockIs(now, g_madeFrom.setup);
    FreeSetupBlock(now);
  }
  if (pd.hDevMode) win::GlobalFree(pd.hDevMode);
  if (pd.hDevNames) win::GlobalFree(pd.hDevNames);
  return same;
}

struct RemapData {
  engine::FontTable old;
  engine::FontTable* now;
};

}  // namespace

store::DataHandle GetPrinterSetup() { return g_setup; }

int16_t OpenDefaultPrinter() {
  FreeSetup();
  DeletePrinterIC();
  win::PRINTDLG pd{};
  pd.lStructSize = sizeof pd;
  pd.Flags = win::PD_RETURNDEFAULT | win::PD_RETURNIC;
  win::HDC dc = 0;
  if (win::PrintDlg(&pd)) {
    g_setup = NewSetup();
    if (g_setup) {
      CopyDevNames(g_setup, pd.hDevNames);
      ImposeOrientation(pd.hDevMode);
      WithPrinterSetup(g_setup, [&](PrinterSetup* s) { s->deviceMode = pd.hDevMode; });
      pd.hDevMode = 0;
    }
    dc = pd.hDC;
  } else {
    dc = win::CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  }
  if (pd.hDevMode) win::GlobalFree(pd.hDevMode);
  if (pd.hDevNames) win::GlobalFree(pd.hDevNames);
  return SetPrinterIC(dc);
}

namespace {

// ValidatePrinterPort on WIN.INI as read before.
void ValidatePortIn(const std::vector<win::profile::Line>& winIni, char* port, uint32_t portSize,
                    const char* nullPort) {
  char value[128] = {};
  win::ProfileStringFrom(winIni, "ports", port, nullPort, value, sizeof value);
  if (strcasecmp(value, nullPort) == 0 && portSize > 0) {
    std::strncpy(port, nullPort, portSize - 1);
    port[portSize - 1] = '\0';
  }
}

}  // namespace

void ValidatePrinterPort(char* port, uint32_t portSize, const char* nullPort) {
  ValidatePortIn(*win::ReadProfileLines("win.ini"), port, portSize, nullPort);
}

namespace {

// What WIN.INI makes of a device on a port: not listed there (or listed
// without a port it can use), listed with the port given, or listed with
// other ports only, the first of them to be used.
struct DevicePort {
  enum Use { kUnusable, kGivenPort, kFirstPort } use = kUnusable;
  std::string first;
};

DevicePort FindDevicePort(const std::vector<win::profile::Line>& winIni, const char* device,
                          const char* givenPort) {
  char keys[1024] = {};
  if (win::ProfileStringFrom(winIni, "devices", nullptr, "No Devices", keys, sizeof keys) == 1023) return {};
  char nullPort[64] = {};
  win::ProfileStringFrom(winIni, "windows", "NullPort", "None", nullPort, sizeof nullPort);
  char port[128] = {};
  std::strncpy(port, givenPort, sizeof port - 1);
  ValidatePortIn(winIni, port, sizeof port, nullPort);
  for (const char* key = keys; *key; key += std::strlen(key) + 1) {
    if (strcasecmp(key, device) != 0) continue;
    char value[256] = {};
    win::ProfileStringFrom(winIni, "devices", key, "", value, sizeof value);
    std::string entry = value;
    const size_t comma = entry.find(',');
    if (comma == std::string::npos) return {};
    std::string first, ports = entry.substr(comma + 1);
    for (size_t at = 0; at <= ports.size();) {
      size_t next = ports.find(',', at);
      if (next == std::string::npos) next = ports.size();
      std::string one = ports.substr(at, next - at);
      one.erase(0, one.find_first_not_of(' '));
      one.erase(one.find_last_not_of(' ') + 1);
      at = next + 1;
      if (one.empty() || strcasecmp(one.c_str(), nullPort) == 0) continue;
      if (strcasecmp(one.c_str(), port) == 0) return {DevicePort::kGivenPort, {}};
      if (first.empty()) first = one;
    }
    if (first.empty()) return {};
    return {DevicePort::kFirstPort, first};
  }
  return {};
}

// The answer last found, with the very WIN.INI lines it was found in. The
// profile reader hands out the same lines while the file stays as it was,
// and holding them here keeps that copy alive, so the same lines are the
// same text and give the same answer; a changed file gives new lines.
struct FoundDevicePort {
  win::ProfileLines winIni;
  std::string device, port;
  DevicePort found;
};

const DevicePort& DevicePortIn(const win::ProfileLines& winIni, const char* device, const char* port) {
  static auto* last = new FoundDevicePort;
  if (last->winIni != winIni || last->device != device || last->port != port)
    *last = FoundDevicePort{winIni, device, port, FindDevicePort(*winIni, device, port)};
  return last->found;
}

}  // namespace

win::HINSTANCE LoadPrinterDriver(PrinterSetup* s) {
  if (!s || !s->device || !s->driver || !s->port) return 0;
  // WIN.INI lists the printers as they are now, as far as this device
  // depends on them.
  win::PublishPrinterDevicesFor(s->device);
  const DevicePort& found = DevicePortIn(win::ReadProfileLines("win.ini"), s->device, s->port);
  if (found.use == DevicePort::kUnusable) return 0;
  if (found.use == DevicePort::kFirstPort) {
    char* moved = CopyName(found.first.c_str());
    if (!moved) return 0;
    store::FreeFar(s->port);
    s->port = moved;
  }
  // Only the platform's own drivers are loaded: a driver a document names
  // is never looked for as a library of its own.
  const std::string file = std::string(s->driver) + ".DRV";
  if (win::PrinterDriverDeviceMode(file.c_str()) == nullptr) return 0;
  win::HINSTANCE module = win::LoadLibrary(file.c_str());
  return module < 32 ? 0 : module;
}

win::HGLOBAL BuildDeviceMode(win::HINSTANCE driver, win::LPFNDEVMODE entry, win::HGLOBAL old,
                             const char* device, const char* port, int16_t* changed) {
  *changed = 1;
  const int size = entry(0, driver, nullptr, device, port, nullptr, nullptr, 0);
  if (size < static_cast<int>(win::DEVMODE_BYTES)) return 0;
  win::HGLOBAL mode = win::GlobalAlloc(win::GMEM_MOVEABLE | win::GMEM_ZEROINIT, static_cast<win::DWORD>(size));
  if (!mode) return 0;
  auto* out = static_cast<win::DEVMODE*>(win::GlobalLock(mode));
  const win::DEVMODE* in = old ? static_cast<const win::DEVMODE*>(win::GlobalLock(old)) : nullptr;
  // A stored record shorter than the driver's, or whose size fields do not
  // add up to its length, is not read as one.
  if (in) {
    const uint32_t length = win::GlobalSize(old);
    if (length < static_cast<uint32_t>(size) || in->dmSize + in->dmDriverExtra != length) {
      win::GlobalUnlock(old);
      in = nullptr;
    }
  }
  if (in) {
    entry(0, driver, out, device, port, in, nullptr, win::DM_IN_BUFFER | win::DM_OUT_BUFFER);
    if ((in->dmPaperSize != 0 && out->dmPaperSize != 0 && in->dmPaperSize == out->dmPaperSize) ||
        (in->dmPaperSize == 0 && out->dmPaperSize == 0 && in->dmPaperLength == out->dmPaperLength &&
         in->dmPaperWidth == out->dmPaperWidth))
      *changed = 0;
    win::GlobalUnlock(old);
    win::GlobalUnlock(mode);
  } else {
    entry(0, driver, out, device, port, nullptr, nullptr, win::DM_OUT_BUFFER);
    win::GlobalUnlock(mode);
    ImposeOrientation(mode);
  }
  return mode;
}

int16_t ApplyPrinterSetup(const char* device, const char* driver, const char* port,
                          const uint8_t* deviceMode, uint32_t deviceModeBytes) {
  int16_t paperChanged = 1;
  // Finding the driver, building the device mode and making the contexts
  // each look at the machine's printers: they see one list.
  const win::PrinterListHold held;
  bool sameContext = false;
  PrinterSetup wanted{CopyName(device), CopyName(driver), CopyName(port), 0};
  win::HINSTANCE module = (device && *device) ? LoadPrinterDriver(&wanted) : 0;
  if (!module) {
    sameContext = DefaultPrinterInForce();
    if (!sameContext) OpenDefaultPrinter();
  } else {
    win::HGLOBAL old = 0;
    if (deviceMode && deviceModeBytes) {
      old = win::GlobalAlloc(win::GMEM_MOVEABLE, deviceModeBytes);
      if (void* p = old ? win::GlobalLock(old) : nullptr) {
        std::memcpy(p, deviceMode, deviceModeBytes);
        win::GlobalUnlock(old);
      }
    }
    win::HGLOBAL mode = 0;
    if (auto entry = win::GetProcAddressAs<win::LPFNDEVMODE>(module, "ExtDeviceMode"))
      mode = BuildDeviceMode(module, entry, old, wanted.device, wanted.port, &paperChanged);
    if (old) win::GlobalFree(old);
    if (!g_setup) g_setup = NewSetup();
    if (!WithPrinterSetup(g_setup, [&](PrinterSetup* s) {
          FreeNames(s);
          s->device = wanted.device;
          s->driver = wanted.driver;
          s->port = wanted.port;
          wanted = PrinterSetup{nullptr, nullptr, nullptr, 0};
          if (s->deviceMode) win::GlobalFree(s->deviceMode);
          s->deviceMode = mode;
        }) && mode)
      win::GlobalFree(mode);
    win::FreeLibrary(module);
    sameContext = MadeFromCurrentSetup();
    if (!sameContext) CreatePrinterIC(g_setup);
  }
  FreeNames(&wanted);
  FinishPrinterChange(sameContext, !module);
  return paperChanged;
}

int16_t ComputePrinterPageMetrics() {
  auto* record = static_cast<PrinterPageRecord*>(store::AllocFar(sizeof(PrinterPageRecord)));
  if (!record) return 0;
  DocumentSettings& d = GetDocumentSettings();
  *record = PrinterPageRecord{};
  int32_t paperWidth = 2448, paperHeight = 3168;  // a letter sheet
  WithPrinterSetup(g_setup, [&](PrinterSetup* s) {
    win::HDC ic = 0;
    {
      const win::DEVMODE* mode =
          s->deviceMode ? static_cast<const win::DEVMODE*>(win::GlobalLock(s->deviceMode)) : nullptr;
      ic = win::CreateIC(s->driver, s->device, s->port, mode);
      if (mode) win::GlobalUnlock(s->deviceMode);
    }
    if (!ic) return;
    int dpiX = win::GetDeviceCaps(ic, win::LOGPIXELSX), dpiY = win::GetDeviceCaps(ic, win::LOGPIXELSY);
    if (dpiX == 0) dpiX = 300;
    if (dpiY == 0) dpiY = 300;
    win::POINT physical{};
    if (win::Escape(ic, win::GETPHYSPAGESIZE, 0, nullptr, &physical) > 0) {
      paperWidth = static_cast<int32_t>(288 * physical.x / dpiX);
      paperHeight = static_cast<int32_t>(288 * physical.y / dpiY);
    }
    win::DeleteDC(ic);
  });
  if (paperWidth - d.MarginLeft - d.MarginRight <= kSmallestSheet)
    d.MarginLeft = d.MarginRight = kDefaultMargin;
  if (paperHeight - d.MarginTop - d.MarginBottom <= kSmallestSheet)
    d.MarginTop = d.MarginBottom = kDefaultMargin;
  record->leftMargin = d.MarginLeft;
  record->rightMargin = d.MarginRight;
  record->topMargin = d.MarginTop;
  record->bottomMargin = d.MarginBottom;
  // Even the default margins may leave nothing of a tiny sheet.
  record->sheetWidth = std::max<int32_t>(1, paperWidth - d.MarginLeft - d.MarginRight);
  record->sheetHeight = std::max<int32_t>(1, paperHeight - d.MarginTop - d.MarginBottom);
  record->mostAcross = static_cast<uint16_t>(std::max<uint32_t>(1, kLargestChart / static_cast<uint32_t>(record->sheetWidth)));
  record->mostDown = static_cast<uint16_t>(std::max<uint32_t>(1, kLargestChart / static_cast<uint32_t>(record->sheetHeight)));
  uint16_t across = static_cast<uint16_t>(static_cast<uint32_t>(d.ChartSize) >> 16);
  uint16_t down = static_cast<uint16_t>(static_cast<uint32_t>(d.ChartSize) & 0xFFFF);
  if (across == 0) across = 1;
  if (down == 0) down = 1;
  across = std::min(across, record->mostAcross);
  down = std::min(down, record->mostDown);
  d.ChartSize = static_cast<int32_t>(static_cast<uint32_t>(down) | (static_cast<uint32_t>(across) << 16));
  record->defaultAcross = across;
  record->defaultDown = down;
  int16_t changed = 0;
  if (g_pageRecord) {
    changed = (g_pageRecord->sheetWidth != record->sheetWidth ||
               g_pageRecord->sheetHeight != record->sheetHeight) ? 1 : 0;
    store::FreeFar(g_pageRecord);
  }
  g_pageRecord = record;
  return changed;
}

const PrinterPageRecord* GetPrinterPageRecord() { return g_pageRecord; }

int16_t GetDefaultSheetCounts(uint16_t* down, uint16_t* across) {
  if (!g_pageRecord) return 0;
  *down = g_pageRecord->defaultDown;
  *across = g_pageRecord->defaultAcross;
  return 1;
}

void SetDefaultSheetCounts(uint16_t down, uint16_t across) {
  if (!g_pageRecord) return;
  g_pageRecord->defaultDown = down;
  g_pageRecord->defaultAcross = across;
}

void GetPrinterSheetSize(int16_t* width, int16_t* height) {
  // Before the first computation: a letter sheet less half-inch margins.
  int32_t w = 2448 - 144, h = 3168 - 144;
  if (g_pageRecord) {
    w = g_pageRecord->sheetWidth;
    h = g_pageRecord->sheetHeight;
  }
  *width = static_cast<int16_t>(std::clamp<int32_t>(w, 1, 32767));
  *height = static_cast<int16_t>(std::clamp<int32_t>(h, 1, 32767));
}

namespace {
bool g_hasGivenPageGeometry = false;
store::ObjectGeometry g_givenPageGeometry{};
}  // namespace

void SetDefaultPageGeometry(const store::ObjectGeometry* geometry) {
  g_hasGivenPageGeometry = geometry != nullptr;
  if (geometry) g_givenPageGeometry = *geometry;
}

void GetDefaultPageGeometry(store::ObjectGeometry* geometry) {
  if (g_hasGivenPageGeometry) {
    *geometry = g_givenPageGeometry;
    return;
  }
  uint16_t down = 1, across = 1;
  if (!GetDefaultSheetCounts(&down, &across) || down == 0 || across == 0) down = across = 1;
  int16_t w = 0, h = 0;
  GetPrinterSheetSize(&w, &h);
  const int32_t width = std::min<int32_t>(int32_t{w} * across, 32767);
  const int32_t height = std::min<int32_t>(int32_t{h} * down, 32767);
  store::MakeGeometry(geometry, store::IntToFixedCoord(static_cast<int16_t>(width / 2)),
                      store::IntToFixedCoord(static_cast<int16_t>(height / 2)),
                      store::IntToFixedCoord(static_cast<int16_t>(width)),
                      store::IntToFixedCoord(static_cast<int16_t>(height)));
}

win::HGLOBAL MakeDevNames(store::DataHandle setup) {
  win::HGLOBAL block = 0;
  WithPrinterSetup(setup, [&](PrinterSetup* s) {
    block = win::MakeDevNamesBlock(s->driver ? s->driver : "", s->device ? s->device : "",
                                   s->port ? s->port : "", 0);
  });
  return block;
}

void CopyDevNames(store::DataHandle setup, win::HGLOBAL devNames) {
  if (!devNames) return;
  const uint32_t size = win::GlobalSize(devNames);
  auto* names = static_cast<const win::DEVNAMES*>(win::GlobalLock(devNames));
  if (!names) return;
  const char* base = reinterpret_cast<const char*>(names);
  // A name whose offset lies outside the block is missing.
  auto at = [&](win::WORD offset) -> const char* {
    if (offset < sizeof(win::DEVNAMES) || offset >= size) return nullptr;
    if (!memchr(base + offset, 0, size - offset)) return nullptr;
    return base + offset;
  };
  const char* device = at(names->wDeviceOffset);
  const char* driver = at(names->wDriverOffset);
  const char* port = at(names->wOutputOffset);
  if (device && driver && port) {
    WithPrinterSetup(setup, [&](PrinterSetup* s) {
      FreeNames(s);
      s->device = CopyName(device);
      s->driver = CopyName(driver);
      s->port = CopyName(port);
    });
  }
  win::GlobalUnlock(devNames);
}

void TakeChosenPrinter(win::HDC dialogContext) {
  SetToolCursor(4);
  if (dialogContext) SetPrinterIC(dialogContext);
  else CreatePrinterIC(g_setup);
  engine::FontTable& table = engine::CurrentFontTable();
  const engine::FontTable old = table;
  table.rows = 0;
  engine::BuildFontTable(GetPrinterIC(), &table.rows, &table.count, &table.defaultIndex);
  if (ComputePrinterPageMetrics()) SetPageChartSize(0, 0, 0);
  store::ObjectId* pages = nullptr;
  int32_t count = 0;
  if (store::ListAllPages(&count, &pages) && pages) {
    for (int32_t i = 0; i < count; ++i)
      engine::RemapPageFonts(pages[i], old.rows, old.count, old.defaultIndex, table.rows, table.count);
    store::FreeIdList(pages);
  }
  if (old.rows) store::FreeDataBlock(old.rows);
  FillFontCombo(GetControlRibbonWindow(), 1);
  InvalidateAllPageWindows(nullptr);
  SetToolCursor(0);
}

int16_t RunPrintSetup() {
  if (!g_setup) {
    ShowNoPrinterAlert();
    return 0;
  }
  win::PRINTDLG pd{};
  pd.lStructSize = sizeof pd;
  pd.hwndOwner = GetFrameWindow();
  pd.Flags = win::PD_PRINTSETUP | win::PD_RETURNIC;
  WithPrinterSetup(g_setup, [&](PrinterSetup* s) { pd.hDevMode = s->deviceMode; });
  pd.hDevNames = MakeDevNames(g_setup);
  const win::HGLOBAL given = pd.hDevMode;
  int16_t result = 0;
  if (win::PrintDlg(&pd)) {
    WithPrinterSetup(g_setup, [&](PrinterSetup* s) {
      if (s->deviceMode && s->deviceMode != pd.hDevMode) win::GlobalFree(s->deviceMode);
      s->deviceMode = pd.hDevMode;
    });
    CopyDevNames(g_setup, pd.hDevNames);
    TakeChosenPrinter(pd.hDC);
    SetDiagramChanged(1);
    result = 1;
  } else if (pd.hDevMode && pd.hDevMode != given) {
    win::GlobalFree(pd.hDevMode);
  }
  if (pd.hDevNames) win::GlobalFree(pd.hDevNames);
  return result;
}

void ShowNoPrinterAlert() {
  const std::string text = LoadResString(4394) + LoadResString(4395) + LoadResString(4396);
  win::MessageBox(GetFrameWindow(), text.c_str(), "Alert", win::MB_OK | win::MB_ICONEXCLAMATION);
}

void SavePrinterOrientation(store::DataHandle setup) {
  WithPrinterSetup(setup, [](PrinterSetup* s) {
    if (!s->deviceMode) return;
    if (const auto* m = static_cast<const win::DEVMODE*>(win::GlobalLock(s->deviceMode))) {
      WriteSettingInt(m->dmOrientation, kSectionUserSettings, kKeyPrintOrient);
      win::GlobalUnlock(s->deviceMode);
    }
  });
}

PrintRange& GetPrintRange() { return g_range; }
void ResetPrintRange() { g_range = PrintRange{1, 999, 1, 0}; }

// The document file keeps the set-up as its three names and device mode.
bool GetStoredPrinterSetup(StoredPrinterSetup* out) { return StoredSetupOf(g_setup, out); }

void ApplyStoredPrinterSetup(const StoredPrinterSetup& setup) {
  ApplyPrinterSetup(setup.device.c_str(), setup.driver.c_str(), setup.port.c_str(),
                    setup.deviceMode.data(), static_cast<uint32_t>(setup.deviceMode.size()));
}

}  // namespace shell
