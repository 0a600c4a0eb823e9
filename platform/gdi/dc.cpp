// The GDI handle table, device contexts, their saved states and mapping.
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>

#include <algorithm>
#include <cstdlib>
#include <deque>

#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/gdi_printer_internal.h"
#include "platform/gdi/metafile_internal.h"

namespace win::gdi {

// Makes the one QGuiApplication that fonts and images need, unless the process already has a Qt
// application, in which case nothing is created and nothing is registered for exit. Repeated calls
// therefore cost only the first test.
void EnsureGui() {
  if (QCoreApplication::instance()) return;
  // Without a display to connect to, Qt's usual platform plugin would abort the process. The
  // offscreen one still allows drawing into images, and a platform the user has named is left
  // alone.
  if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") &&
      !std::getenv("WAYLAND_DISPLAY")) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  }
  // Qt keeps a reference to argc and the argv pointer for as long as the application lives, so
  // these are static rather than locals.
  static int argc = 1;
  static char name[] = "quorvel";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  // The font cache's per-thread storage is made now, before the exit
  // handler below: made later (by the first text a program draws, which
  // may be on a printer) it would be gone when the application is deleted.
  (void)QFontMetrics(QFont()).height();
  // Qt is shut down at exit so it releases what it holds in fontconfig.
  std::atexit([] { delete app; });
}

namespace {

// Slots by handle / 4; freed slots are reused oldest first, so a stale
// handle is unlikely to name a new object soon after.
std::vector<std::unique_ptr<GdiObject>>& Table() {
  // Never destroyed: images and regions must not outlive Qt at exit.
  static auto& table = *new std::vector<std::unique_ptr<GdiObject>>(1);
  // The table starts with one empty slot, which is never handed out: slot 0 would give handle 0,
  // the value that means failure.
  return table;
}
std::deque<size_t>& FreeTable() {
  static auto& free = *new std::deque<size_t>;
  return free;
}
// This keeps handles within 16 bits. The limit is 16383 slots, so the last index is 16382 and the
// highest handle is 65528.
constexpr size_t kMaxSlots = 0xFFFF / 4;

// The slots holding device contexts. Deleting any object asks every DC
// whether it has it selected; with thousands of fonts, pens and brushes in
// the table, walking the whole table for the few DCs made each deletion
// cost as much as a text's layout.
std::vector<size_t>& DcSlots() {
  static auto& dcSlots = *new std::vector<size_t>;
  return dcSlots;
}

}  // namespace

// Returns the handle of a fresh object, or 0 when the table is full and no slot is free. The
// handle is the slot number times 4, so slot 5 gives 20. Only the kind is filled in: a new device
// context has no Dc until NewDc attaches one.
HGDIOBJ NewObject(ObjKind kind) {
  auto& table = Table();
  size_t index;
  // A freed slot is taken only while more than 64 are waiting, or once the table cannot grow.
  // Until then new slots are appended, which keeps a freed handle invalid for a while.
  if (FreeTable().size() > 64 || (table.size() >= kMaxSlots && !FreeTable().empty())) {
    index = FreeTable().front();
    FreeTable().pop_front();
  } else if (table.size() < kMaxSlots) {
    index = table.size();
    table.emplace_back();
  } else {
    return 0;
  }
  table[index] = std::make_unique<GdiObject>();
  table[index]->kind = kind;
  if (kind == ObjKind::Dc) DcSlots().push_back(index);
  return static_cast<HGDIOBJ>(index * 4);
}

// Looks a handle up without trusting it: zero, a value that is not a multiple of 4, a slot past
// the end and an emptied slot all give null. So 22 is refused, not rounded down to slot 5. The
// table owns the object; the pointer survives growth of the table, since the slots hold pointers,
// but not FreeObject.
GdiObject* Object(HGDIOBJ handle) {
  if (handle == 0 || handle % 4 != 0) return nullptr;
  auto& table = Table();
  size_t index = handle / 4;
  if (index >= table.size() || !table[index]) return nullptr;
  return table[index].get();
}

// A handle of another kind gives null just as a dead one does, so callers need only one test.
GdiObject* ObjectOf(HGDIOBJ handle, ObjKind kind) {
  GdiObject* o = Object(handle);
  return o && o->kind == kind ? o : nullptr;
}

// Empties the slot and queues it for reuse; an unknown handle is ignored. The objects a device
// context had selected may have been waiting for it to let go, so they are offered for release
// afterwards.
void FreeObject(HGDIOBJ handle) {
  GdiObject* o = Object(handle);
  if (!o) return;
  // The handles are copied out first because the state holding them dies with the slot. They are
  // released last, when AllDcs no longer finds this device context.
  HGDIOBJ held[4] = {};
  if (o->kind == ObjKind::Dc && o->dc) {
    const DcState& st = o->dc->st;
    held[0] = st.pen;
    held[1] = st.brush;
    held[2] = st.font;
    held[3] = st.bitmap;
  }
  // The slot number must leave the list before NewObject can reuse the slot for something else.
  // The last entry fills the gap, which spares shifting the rest but loses the order; AllDcs sorts
  // for that reason.
  if (o->kind == ObjKind::Dc) {
    auto& dcSlots = DcSlots();
    auto at = std::find(dcSlots.begin(), dcSlots.end(), handle / 4);
    if (at != dcSlots.end()) {
      *at = dcSlots.back();
      dcSlots.pop_back();
    }
  }
  Table()[handle / 4].reset();
  FreeTable().push_back(handle / 4);
  for (HGDIOBJ h : held) ReleaseIfPending(h);
}

// Gives null for anything but a live device context, which is how the public calls below detect a
// bad handle. The Dc stays owned by the table.
Dc* DcOf(HDC dc) {
  GdiObject* o = ObjectOf(dc, ObjKind::Dc);
  return o ? o->dc.get() : nullptr;
}

Dc::Dc() = default;
Dc::~Dc() = default;

// The pointers are borrowed and hold only until their device context is freed. Sorting works on a
// copy, so the shared list is not disturbed.
std::vector<Dc*> AllDcs() {
  // In slot order, as the callers met them when they walked the table.
  std::vector<size_t> dcSlots = DcSlots();
  std::sort(dcSlots.begin(), dcSlots.end());
  std::vector<Dc*> out;
  auto& table = Table();
  for (size_t i : dcSlots) {
    const auto& slot = table[i];
    if (slot && slot->kind == ObjKind::Dc && slot->dc) out.push_back(slot->dc.get());
  }
  return out;
}

// Everything not set here takes the defaults of DcState. The stock objects give a new device
// context something valid to draw with before any selection.
void InitState(DcState* st) {
  *st = DcState{};
  st->pen = StockObject(BLACK_PEN);
  st->brush = StockObject(WHITE_BRUSH);
  st->font = StockObject(SYSTEM_FONT);
}

HFONT CurrentFont(Dc* dc) { return dc->st.font ? dc->st.font : StockObject(SYSTEM_FONT); }

// Finds the image that drawing goes to. Metafile and information contexts have none, and a memory
// context has none if its bitmap handle no longer resolves, so callers must expect null. Asking
// for a window's surface also notes the window as drawn, even when the caller only wants its size,
// as EffectiveClip does.
QImage* Target(Dc* dc) {
  switch (dc->dev) {
    case DevKind::Window:
      NoteWindowDrawn(dc->hwnd);
      return WindowSurface(dc->hwnd);
    case DevKind::Memory: {
      GdiObject* b = ObjectOf(dc->st.bitmap, ObjKind::Bitmap);
      return b && b->bitmap ? &b->bitmap->image : nullptr;
    }
    case DevKind::Printer:
      return PrinterPage(dc);
    default:
      return nullptr;
  }
}

bool IsMonoTarget(Dc* dc) {
  if (dc->dev != DevKind::Memory) return false;
  GdiObject* b = ObjectOf(dc->st.bitmap, ObjKind::Bitmap);
  return b && b->bitmap && b->bitmap->bitsPixel == 1 && b->bitmap->planes == 1;
}

// Intersects the whole surface with the visible region and then the program's own clip, each only
// if it is set. All three are in device pixels, so a change of mapping does not affect them.
// Without a surface the result is empty and nothing can be drawn.
QRegion EffectiveClip(Dc* dc) {
  QImage* img = Target(dc);
  if (!img) return QRegion();
  QRegion r(0, 0, img->width(), img->height());
  if (dc->hasVis) r &= dc->vis;
  if (dc->st.hasClip) r &= dc->st.clip;
  return r;
}

// A COLORREF holds red in its low byte, while a pixel holds blue there, so the outer bytes swap
// and an opaque alpha is added: 0x00332211 becomes 0xFF112233. FromPixel reverses this and drops
// the alpha.
uint32_t ToPixel(COLORREF c) {
  return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
COLORREF FromPixel(uint32_t px) {
  return ((px >> 16) & 0xFF) | (px & 0xFF00) | ((px & 0xFF) << 16);
}

uint32_t DevicePixel(Dc* dc, COLORREF c) {
  if (IsMonoTarget(dc)) {
    // A monochrome device shows a colour as its nearest of black and white.
    int lum = GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11;
    // The weights add up to 100, so the threshold is a grey of 128: grey 128 gives 12800 and turns
    // white, grey 127 gives 12700 and turns black. Pure green (15045) is white, pure red (7650)
    // black.
    return lum >= 12800 ? 0xFFFFFFFFu : 0xFF000000u;
  }
  return ToPixel(c & 0xFFFFFF);
}

// The mode less one is a four-bit truth table over pen and destination. R2_COPYPEN is 13, so the
// bits are 1100 and the two pen terms join to plain p; R2_XORPEN is 7, so 0110 leaves the bits
// where the two differ. Alpha is forced on because the complements would disturb it.
uint32_t Rop2(int rop2, uint32_t p, uint32_t d) {
  unsigned t = static_cast<unsigned>(rop2 - 1) & 15;
  uint32_t r = 0;
  if (t & 8) r |= p & d;
  if (t & 4) r |= p & ~d;
  if (t & 2) r |= ~p & d;
  if (t & 1) r |= ~p & ~d;
  return (r & 0xFFFFFF) | 0xFF000000u;
}

// Bits 16 to 23 of the code are a truth table with one bit for each combination of pattern, source
// and destination; the index is 4 for the pattern, 2 for the source and 1 for the destination.
// SRCCOPY carries 0xCC, which sets bits 2, 3, 6 and 7, exactly those with the source set, so the
// result is s.
uint32_t Rop3(DWORD rop, uint32_t p, uint32_t s, uint32_t d) {
  unsigned t = (rop >> 16) & 0xFF;
  uint32_t r = 0;
  for (unsigned i = 0; i < 8; ++i) {
    if (!(t & (1u << i))) continue;
    uint32_t term = ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    r |= term;
  }
  return (r & 0xFFFFFF) | 0xFF000000u;
}

// Divides and rounds halves away from zero: 7/2 gives 4 and -7/2 gives -4. A zero divisor gives 0,
// and a quotient beyond 32 bits is held at the nearest limit.
int32_t RoundDiv(int64_t num, int64_t den) {
  if (den == 0) return 0;
  // The sign moves to the numerator so that the half added below always has the right direction.
  if (den < 0) {
    num = -num;
    den = -den;
  }
  int64_t q = num >= 0 ? (num + den / 2) / den : -((-num + den / 2) / den);
  if (q > INT32_MAX) q = INT32_MAX;
  if (q < INT32_MIN) q = INT32_MIN;
  return static_cast<int32_t>(q);
}

namespace {
// Device coordinates are kept well inside 32 bits, so the arithmetic on
// them (bounds grown by pen widths, sums of advances) cannot overflow
// whatever mapping a metafile sets.
constexpr int64_t kDeviceLimit = int64_t(1) << 28;
int32_t ClampDevice(int64_t v) {
  return static_cast<int32_t>(std::clamp(v, -kDeviceLimit, kDeviceLimit));
}
}  // namespace

// Logical to device: take off the window origin, scale by viewport over window extent, add the
// viewport origin. With extents 100 and 96 and both origins 0, x = 50 lands on 48. A zero window
// extent yields the viewport origin, as RoundDiv then returns 0.
int32_t MapX(const Dc* dc, int32_t x) {
  const DcState& s = dc->st;
  return ClampDevice(int64_t(RoundDiv(int64_t(x - s.wOrgX) * s.vExtX, s.wExtX)) + s.vOrgX);
}
int32_t MapY(const Dc* dc, int32_t y) {
  const DcState& s = dc->st;
  return ClampDevice(int64_t(RoundDiv(int64_t(y - s.wOrgY) * s.vExtY, s.wExtY)) + s.vOrgY);
}
// The reverse of MapX, with the extents and origins trading places. Rounding makes the round trip
// inexact: with a window extent of 254 and a viewport extent of 96, logical 1 maps to pixel 0,
// which maps back to 0.
int32_t UnmapX(const Dc* dc, int32_t x) {
  const DcState& s = dc->st;
  return ClampDevice(int64_t(RoundDiv((int64_t(x) - s.vOrgX) * s.wExtX, s.vExtX)) + s.wOrgX);
}
int32_t UnmapY(const Dc* dc, int32_t y) {
  const DcState& s = dc->st;
  return ClampDevice(int64_t(RoundDiv((int64_t(y) - s.vOrgY) * s.wExtY, s.vExtY)) + s.wOrgY);
}
// Lengths scale like points but ignore the origins. The sign is kept, so a positive height comes
// out negative where the y axis is flipped.
int32_t MapDX(const Dc* dc, int32_t dx) {
  return ClampDevice(RoundDiv(int64_t(dx) * dc->st.vExtX, dc->st.wExtX));
}
int32_t MapDY(const Dc* dc, int32_t dy) {
  return ClampDevice(RoundDiv(int64_t(dy) * dc->st.vExtY, dc->st.wExtY));
}
int32_t UnmapDX(const Dc* dc, int32_t dx) { return RoundDiv(int64_t(dx) * dc->st.wExtX, dc->st.vExtX); }
int32_t UnmapDY(const Dc* dc, int32_t dy) { return RoundDiv(int64_t(dy) * dc->st.wExtY, dc->st.vExtY); }

}  // namespace win::gdi

namespace win {

using namespace gdi;

// Multiplies before dividing, in 64 bits, and rounds: 10 * 96 / 72 is 13. Results outside 16 bits
// are held at the limits, and a zero denominator gives the limit on the product's side, with a
// product of 0 counting as positive.
int16_t MulDiv(int16_t number, int16_t numerator, int16_t denominator) {
  int64_t product = int64_t(number) * numerator;
  if (denominator == 0) return product < 0 ? -32768 : 32767;
  int32_t q = RoundDiv(product, denominator);
  if (q > 32767) return 32767;
  if (q < -32768) return -32768;
  return static_cast<int16_t>(q);
}

namespace {

int16_t Clamp16(int32_t v) {
  return static_cast<int16_t>(v > 32767 ? 32767 : (v < -32768 ? -32768 : v));
}
// The x value goes in the low word and y in the high word. Clamping first keeps a large value at
// the end of the range instead of letting it wrap to the other sign.
DWORD Pack(int32_t x, int32_t y) {
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(Clamp16(x)), static_cast<WORD>(Clamp16(y))));
}

// Completes what NewObject starts, so a device context is usable once this returns. Returns 0 if
// the table is full. The millimetre sizes are the screen's, the same as GetDeviceCaps reports;
// printers and compatible contexts need their own.
HDC NewDc(DevKind dev) {
  HDC h = NewObject(ObjKind::Dc);
  if (!h) return 0;
  GdiObject* o = Object(h);
  o->dc = std::make_unique<Dc>();
  o->dc->dev = dev;
  o->dc->self = h;
  InitState(&o->dc->st);
  o->dc->mmW = 271;
  o->dc->mmH = 203;
  return h;
}

// The fixed mapping modes: logical units per inch.
int UnitsPerInch(int mode) {
  switch (mode) {
    case MM_LOMETRIC: return 254;
    case MM_HIMETRIC: return 2540;
    case MM_LOENGLISH: return 100;
    case MM_HIENGLISH: return 1000;
    case MM_TWIPS: return 1440;
    // Zero tells SetMapMode that the mode has no fixed scale.
    default: return 0;
  }
}

// In the isotropic mode one logical unit has the same device size in both
// directions: the larger scale is brought down to the smaller.
void AdjustIsotropic(Dc* d) {
  DcState& s = d->st;
  if (s.mapMode != MM_ISOTROPIC || s.wExtX == 0 || s.wExtY == 0) return;
  int64_t ax = std::abs(int64_t(s.vExtX)), ay = std::abs(int64_t(s.vExtY));
  int64_t wx = std::abs(int64_t(s.wExtX)), wy = std::abs(int64_t(s.wExtY));
  // Compare ax/wx with ay/wy.
  if (ax * wy < ay * wx) {
    int32_t v = RoundDiv(ax * wy, wx);
    s.vExtY = s.vExtY < 0 ? -v : v;
  } else if (ax * wy > ay * wx) {
    int32_t v = RoundDiv(ay * wx, wy);
    s.vExtX = s.vExtX < 0 ? -v : v;
  }
  // An extent that rounded down to nothing would put all points on one line and leave no way to
  // map back, so it stays at least 1.
  if (s.vExtX == 0) s.vExtX = 1;
  if (s.vExtY == 0) s.vExtY = 1;
}

}  // namespace

// A dc of 0 asks for one with default resolution; any other handle must be a live device context,
// or the call fails before anything is created.
HDC CreateCompatibleDC(HDC dc) {
  if (dc && !DcOf(dc)) return 0;
  HDC h = NewDc(DevKind::Memory);
  if (!h) return 0;
  Dc* d = DcOf(h);
  d->st.bitmap = StockObject(-1);  // the 1x1 monochrome bitmap of a new memory DC
  if (Dc* src = dc ? DcOf(dc) : nullptr) {
    // A memory DC takes the resolution of the device it is made for.
    d->logPixX = src->logPixX;
    d->logPixY = src->logPixY;
    d->mmW = src->mmW;
    d->mmH = src->mmH;
  }
  return h;
}

// The metafile and printer teardown run first, while the Dc still exists for them to work on.
BOOL DeleteDC(HDC dc) {
  Dc* d = DcOf(dc);
  if (!d) return FALSE;
  if (d->dev == DevKind::Window) return FALSE;  // window DCs go back through ReleaseDC
  if (d->dev == DevKind::MetaFile) MetaDestroy(d);
  if (d->dev == DevKind::Printer) PrinterDestroy(d);
  // The bitmap outlives the device context, so its back reference is cleared; otherwise it would
  // go on naming a handle that may later belong to another object.
  if (GdiObject* b = ObjectOf(d->st.bitmap, ObjKind::Bitmap)) {
    if (b->bitmap) b->bitmap->selectedIn = 0;
  }
  FreeObject(dc);
  return TRUE;
}

// Pushes a copy of the whole state, selected objects included, and returns the new depth: the
// first save gives 1. RestoreDC accepts that number.
int SaveDC(HDC dc) {
  Dc* d = DcOf(dc);
  if (!d) return 0;
  if (IsMeta(dc)) {
    MetaRecord(dc, META_SAVEDC, {});
  }
  d->saved.push_back(d->st);
  return static_cast<int>(d->saved.size());
}

BOOL RestoreDC(HDC dc, int saved) {
  Dc* d = DcOf(dc);
  if (!d) return FALSE;
  // A negative number counts back from the newest save. With three saved, -1 is level 3 and -3 is
  // level 1; -4 gives 0 and is refused, as is a plain 0.
  int level = saved < 0 ? static_cast<int>(d->saved.size()) + saved + 1 : saved;
  if (level < 1 || level > static_cast<int>(d->saved.size())) return FALSE;
  // The caller's number is recorded rather than the level worked out from it, so a relative
  // restore stays relative in the metafile.
  if (IsMeta(dc)) MetaRecord(dc, META_RESTOREDC, {static_cast<int16_t>(saved)});
  HBITMAP oldBitmap = d->st.bitmap;
  // Objects only the dropped states held may now be freed.
  std::vector<HGDIOBJ> dropped = {d->st.pen, d->st.brush, d->st.font, d->st.bitmap};
  // Levels count from 1 and the vector from 0, so index `level` is the first state above the one
  // being restored. The restored state itself is not gathered, as its objects are about to be
  // current again.
  for (size_t i = static_cast<size_t>(level); i < d->saved.size(); ++i) {
    const DcState& s = d->saved[i];
    dropped.insert(dropped.end(), {s.pen, s.brush, s.font, s.bitmap});
  }
  d->st = d->saved[level - 1];
  // The restored level is popped as well, so it cannot be restored twice.
  d->saved.resize(level - 1);
  // The release waits until the old states are gone; before that this device context would still
  // hold the objects. The bitmaps are looked up again below because a handle may have died here.
  for (HGDIOBJ h : dropped) ReleaseIfPending(h);
  if (d->dev == DevKind::Memory && oldBitmap != d->st.bitmap) {
    if (GdiObject* b = ObjectOf(oldBitmap, ObjKind::Bitmap)) b->bitmap->selectedIn = 0;
    if (GdiObject* b = ObjectOf(d->st.bitmap, ObjKind::Bitmap)) {
      if (b->bitmap) b->bitmap->selectedIn = dc;
    }
  }
  return TRUE;
}

int GetDeviceCaps(HDC dc, int index) {
  Dc* d = DcOf(dc);
  if (!d) return 0;
  // An information context counts as a printer when it has a job. Everything else, memory contexts
  // included, reports a 1024 by 768 screen, while the pixels per inch come from the device context
  // itself.
  bool printer = d->dev == DevKind::Printer || (d->dev == DevKind::Info && d->job);
  int w = printer ? d->devW : 1024, h = printer ? d->devH : 768;
  int mmW = printer ? d->mmW : 271, mmH = printer ? d->mmH : 203;
  switch (index) {
    case DRIVERVERSION: return 0x0300;
    case TECHNOLOGY:
      if (d->dev == DevKind::MetaFile) return DT_METAFILE;
      return printer ? DT_RASPRINTER : DT_RASDISPLAY;
    case HORZSIZE: return mmW;
    case VERTSIZE: return mmH;
    case HORZRES: return w;
    case VERTRES: return h;
    case BITSPIXEL: return 24;  // the PDF printer prints in colour too
    case PLANES: return 1;
    case NUMBRUSHES: return -1;
    case NUMPENS: return -1;
    case NUMFONTS: return 0;
    case NUMCOLORS: return -1;
    case CURVECAPS: return 0xFF;
    case LINECAPS: return 0xFE;
    case POLYGONALCAPS: return 0xFF;
    case TEXTCAPS: return TC_CP_STROKE | TC_UA_ABLE | TC_SO_ABLE | TC_IA_ABLE | TC_SA_DOUBLE;
    case CLIPCAPS: return 1;
    case RASTERCAPS:
      return RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV |
             RC_BIGFONT | RC_STRETCHBLT | RC_STRETCHDIB;
    case ASPECTX: return 36;
    case ASPECTY: return 36;
    // The diagonal of the two aspects above: the root of 36² + 36² is 50.9, rounded to 51.
    case ASPECTXY: return 51;
    case LOGPIXELSX: return d->logPixX;
    case LOGPIXELSY: return d->logPixY;
    case SIZEPALETTE: return 0;
    case NUMRESERVED: return 0;
    case COLORRES: return 24;
    default: return 0;
  }
}

// Returns the previous mode, or 0 for a bad handle or mode. Origins are left as they are. On a
// metafile the mode is recorded and remembered, but the extents are not touched.
int SetMapMode(HDC dc, int mode) {
  Dc* d = DcOf(dc);
  if (!d || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  if (IsMeta(dc)) {
    MetaRecord(dc, META_SETMAPMODE, {static_cast<int16_t>(mode)});
    int prev = d->st.mapMode;
    d->st.mapMode = mode;
    return prev;
  }
  DcState& s = d->st;
  int prev = s.mapMode;
  // The mode is stored before the extents are worked out because AdjustIsotropic does nothing
  // unless it finds MM_ISOTROPIC here.
  s.mapMode = mode;
  if (mode == MM_TEXT) {
    s.wExtX = s.wExtY = s.vExtX = s.vExtY = 1;
  } else if (int upi = UnitsPerInch(mode)) {
    // The window spans one inch in logical units and the viewport one inch in pixels. The negative
    // y extent makes y grow upwards: in MM_LOENGLISH at 96 pixels per inch, y = 100 maps to 96
    // pixels above the origin.
    s.wExtX = s.wExtY = upi;
    s.vExtX = d->logPixX;
    s.vExtY = -d->logPixY;
  } else if (mode == MM_ISOTROPIC && prev != MM_ISOTROPIC && prev != MM_ANISOTROPIC) {
    // Entering a free mode from a fixed one keeps the fixed mode's scale.
    AdjustIsotropic(d);
  }
  return prev;
}

int GetMapMode(HDC dc) {
  Dc* d = DcOf(dc);
  return d ? d->st.mapMode : 0;
}

namespace {
// The window's and the viewport's origins and extents are kept alike;
// `window` picks which. An origin is set, or moved by (x, y).
DWORD SetOrg(HDC dc, bool window, bool offset, int x, int y) {
  // A single routine serves four public calls; the references below let one body work on either
  // origin.
  Dc* d = DcOf(dc);
  if (!d) return 0;
  int32_t& ox = window ? d->st.wOrgX : d->st.vOrgX;
  int32_t& oy = window ? d->st.wOrgY : d->st.vOrgY;
  DWORD prev = Pack(ox, oy);
  if (IsMeta(dc)) {
    WORD record = window ? (offset ? META_OFFSETWINDOWORG : META_SETWINDOWORG)
                         : (offset ? META_OFFSETVIEWPORTORG : META_SETVIEWPORTORG);
    // Metafile records hold their parameters in reverse order of the call, so y comes before x. An
    // offset is recorded as the offset, not as the resulting origin.
    MetaRecord(dc, record, {Clamp16(y), Clamp16(x)});
  }
  ox = static_cast<int16_t>(offset ? ox + x : x);
  oy = static_cast<int16_t>(offset ? oy + y : y);
  return prev;
}

// Sets an extent only in the two free modes; a fixed mode ignores the call and still returns the
// current extent. A zero extent changes nothing and returns 0. A metafile records and stores the
// values in whatever mode it is.
DWORD SetExt(HDC dc, bool window, int x, int y) {
  Dc* d = DcOf(dc);
  if (!d) return 0;
  int32_t& ex = window ? d->st.wExtX : d->st.vExtX;
  int32_t& ey = window ? d->st.wExtY : d->st.vExtY;
  DWORD prev = Pack(ex, ey);
  if (IsMeta(dc)) {
    MetaRecord(dc, window ? META_SETWINDOWEXT : META_SETVIEWPORTEXT, {Clamp16(y), Clamp16(x)});
    ex = static_cast<int16_t>(x);
    ey = static_cast<int16_t>(y);
    return prev;
  }
  if (d->st.mapMode != MM_ISOTROPIC && d->st.mapMode != MM_ANISOTROPIC) return prev;
  if (x == 0 || y == 0) return 0;
  ex = static_cast<int16_t>(x);
  ey = static_cast<int16_t>(y);
  // This may shrink the viewport, so in the isotropic mode order matters. From 1 by 1 extents,
  // window 100 by 50 and then viewport 200 by 100 keeps both; the other way round, the viewport is
  // cut to 100 by 100 and then to 100 by 50.
  AdjustIsotropic(d);
  return prev;
}

DWORD GetPair(HDC dc, int32_t DcState::*x, int32_t DcState::*y) {
  Dc* d = DcOf(dc);
  return d ? Pack(d->st.*x, d->st.*y) : 0;
}
}  // namespace

DWORD SetWindowOrg(HDC dc, int x, int y) { return SetOrg(dc, true, false, x, y); }
DWORD GetWindowOrg(HDC dc) { return GetPair(dc, &DcState::wOrgX, &DcState::wOrgY); }
DWORD SetViewportOrg(HDC dc, int x, int y) { return SetOrg(dc, false, false, x, y); }
DWORD GetViewportOrg(HDC dc) { return GetPair(dc, &DcState::vOrgX, &DcState::vOrgY); }
DWORD OffsetWindowOrg(HDC dc, int x, int y) { return SetOrg(dc, true, true, x, y); }
DWORD OffsetViewportOrg(HDC dc, int x, int y) { return SetOrg(dc, false, true, x, y); }
DWORD SetWindowExt(HDC dc, int x, int y) { return SetExt(dc, true, x, y); }
DWORD GetWindowExt(HDC dc) { return GetPair(dc, &DcState::wExtX, &DcState::wExtY); }
DWORD SetViewportExt(HDC dc, int x, int y) { return SetExt(dc, false, x, y); }
DWORD GetViewportExt(HDC dc) { return GetPair(dc, &DcState::vExtX, &DcState::vExtY); }

namespace {
// Multiplies an extent by a fraction for each axis, under the same mode rules as SetExt. On a
// metafile it only records; the stored extents stay as they were.
DWORD ScaleExt(HDC dc, bool window, int xNum, int xDenom, int yNum, int yDenom) {
  Dc* d = DcOf(dc);
  if (!d) return 0;
  int32_t& ex = window ? d->st.wExtX : d->st.vExtX;
  int32_t& ey = window ? d->st.wExtY : d->st.vExtY;
  DWORD prev = Pack(ex, ey);
  if (IsMeta(dc)) {
    MetaRecord(dc, window ? META_SCALEWINDOWEXT : META_SCALEVIEWPORTEXT,
               {Clamp16(yDenom), Clamp16(yNum), Clamp16(xDenom), Clamp16(xNum)});
    return prev;
  }
  if (d->st.mapMode != MM_ISOTROPIC && d->st.mapMode != MM_ANISOTROPIC) return prev;
  if (xDenom == 0 || yDenom == 0) return 0;
  // Multiplying first keeps precision, and the division drops the fraction: 100 times 1/3 is 33.
  int32_t nx = Clamp16(int64_t(ex) * xNum / xDenom);
  int32_t ny = Clamp16(int64_t(ey) * yNum / yDenom);
  // Both axes are checked before either is stored, so a refusal leaves the pair whole. An extent
  // of 1 scaled by 1/2 would become 0 and is refused.
  if (nx == 0 || ny == 0) return 0;
  ex = nx;
  ey = ny;
  AdjustIsotropic(d);
  return prev;
}
}  // namespace

DWORD ScaleWindowExt(HDC dc, int xNum, int xDenom, int yNum, int yDenom) {
  return ScaleExt(dc, true, xNum, xDenom, yNum, yDenom);
}
DWORD ScaleViewportExt(HDC dc, int xNum, int xDenom, int yNum, int yDenom) {
  return ScaleExt(dc, false, xNum, xDenom, yNum, yDenom);
}

// Converts the points in place, holding results to the 16-bit range. A count of zero or less
// succeeds without touching the pointer, which may then be null.
BOOL LPtoDP(HDC dc, POINT* points, int count) {
  Dc* d = DcOf(dc);
  if (!d || (count > 0 && !points)) return FALSE;
  for (int i = 0; i < count; ++i) {
    points[i].x = Clamp16(MapX(d, points[i].x));
    points[i].y = Clamp16(MapY(d, points[i].y));
  }
  return TRUE;
}
BOOL DPtoLP(HDC dc, POINT* points, int count) {
  Dc* d = DcOf(dc);
  if (!d || (count > 0 && !points)) return FALSE;
  for (int i = 0; i < count; ++i) {
    points[i].x = Clamp16(UnmapX(d, points[i].x));
    points[i].y = Clamp16(UnmapY(d, points[i].y));
  }
  return TRUE;
}

DWORD SetMapperFlags(HDC dc, DWORD flags) {
  Dc* d = DcOf(dc);
  if (!d) return static_cast<DWORD>(-1);
  DWORD prev = d->st.mapperFlags;
  if (IsMeta(dc)) {
    // The 32-bit value does not fit one parameter, so it is recorded as two words, low word first.
    MetaRecord(dc, META_SETMAPPERFLAGS,
               {static_cast<int16_t>(flags & 0xFFFF), static_cast<int16_t>(flags >> 16)});
  }
  d->st.mapperFlags = flags;
  return prev;
}

// ---- Simple attributes ----
namespace {
// Stores one state field and returns its old value, or `failed` for a bad handle. The value is not
// checked here, so callers must do that first. It is stored on a metafile too, which lets GetAttr
// answer there.
template <typename T>
T SetAttr(HDC dc, T DcState::*field, T value, WORD metaFunction, T failed) {
  Dc* d = DcOf(dc);
  if (!d) return failed;
  T prev = d->st.*field;
  if (IsMeta(dc)) MetaRecord(dc, metaFunction, {static_cast<int16_t>(value)});
  d->st.*field = value;
  return prev;
}
template <typename T>
T GetAttr(HDC dc, T DcState::*field, T failed) {
  Dc* d = DcOf(dc);
  return d ? d->st.*field : failed;
}
}  // namespace

COLORREF SetTextColor(HDC dc, COLORREF color) {
  Dc* d = DcOf(dc);
  if (!d) return CLR_INVALID;
  COLORREF prev = d->st.textColor;
  if (IsMeta(dc)) {
    // SetAttr records a single word, which would lose the blue byte, so both colour setters write
    // two.
    MetaRecord(dc, META_SETTEXTCOLOR,
               {static_cast<int16_t>(color & 0xFFFF), static_cast<int16_t>(color >> 16)});
  }
  d->st.textColor = color;
  return prev;
}
COLORREF GetTextColor(HDC dc) { return GetAttr(dc, &DcState::textColor, CLR_INVALID); }
COLORREF SetBkColor(HDC dc, COLORREF color) {
  Dc* d = DcOf(dc);
  if (!d) return CLR_INVALID;
  COLORREF prev = d->st.bkColor;
  if (IsMeta(dc)) {
    MetaRecord(dc, META_SETBKCOLOR,
               {static_cast<int16_t>(color & 0xFFFF), static_cast<int16_t>(color >> 16)});
  }
  d->st.bkColor = color;
  return prev;
}
COLORREF GetBkColor(HDC dc) { return GetAttr(dc, &DcState::bkColor, CLR_INVALID); }
int SetBkMode(HDC dc, int mode) {
  // The mode is refused before SetAttr runs, so a bad one reaches neither the state nor a
  // metafile. The setters below that test their mode follow the same order.
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return SetAttr(dc, &DcState::bkMode, mode, META_SETBKMODE, 0);
}
int GetBkMode(HDC dc) { return GetAttr(dc, &DcState::bkMode, 0); }
int SetROP2(HDC dc, int mode) {
  if (mode < R2_BLACK || mode > R2_WHITE) return 0;
  return SetAttr(dc, &DcState::rop2, mode, META_SETROP2, 0);
}
int GetROP2(HDC dc) { return GetAttr(dc, &DcState::rop2, 0); }
int SetPolyFillMode(HDC dc, int mode) {
  if (mode != ALTERNATE && mode != WINDING) return 0;
  return SetAttr(dc, &DcState::polyFill, mode, META_SETPOLYFILLMODE, 0);
}
int GetPolyFillMode(HDC dc) { return GetAttr(dc, &DcState::polyFill, 0); }
int SetStretchBltMode(HDC dc, int mode) {
  if (mode < BLACKONWHITE || mode > COLORONCOLOR) return 0;
  return SetAttr(dc, &DcState::stretchMode, mode, META_SETSTRETCHBLTMODE, 0);
}
int GetStretchBltMode(HDC dc) { return GetAttr(dc, &DcState::stretchMode, 0); }
UINT SetTextAlign(HDC dc, UINT align) {
  // The type is spelled out because the literal 0 would be deduced as int and clash with UINT.
  return SetAttr<UINT>(dc, &DcState::textAlign, align, META_SETTEXTALIGN, 0);
}
UINT GetTextAlign(HDC dc) { return GetAttr<UINT>(dc, &DcState::textAlign, 0); }
int SetTextCharacterExtra(HDC dc, int extra) {
  // Zero is an ordinary spacing, so failure is reported as 0x8000 instead.
  return SetAttr(dc, &DcState::charExtra, extra, META_SETTEXTCHAREXTRA, 0x8000);
}
int GetTextCharacterExtra(HDC dc) { return GetAttr(dc, &DcState::charExtra, 0x8000); }

// Converts to the device's pixel and back, so on a monochrome bitmap the answer is black or white;
// elsewhere it is the colour's own low 24 bits.
COLORREF GetNearestColor(HDC dc, COLORREF color) {
  Dc* d = DcOf(dc);
  if (!d) return CLR_INVALID;
  return FromPixel(DevicePixel(d, color)) & 0xFFFFFF;
}

// The position is kept in logical units, unmapped, so a later change of mapping moves the place it
// means on the device.
DWORD MoveTo(HDC dc, int x, int y) {
  Dc* d = DcOf(dc);
  if (!d) return 0;
  DWORD prev = Pack(d->st.posX, d->st.posY);
  if (IsMeta(dc)) MetaRecord(dc, META_MOVETO, {Clamp16(y), Clamp16(x)});
  d->st.posX = static_cast<int16_t>(x);
  d->st.posY = static_cast<int16_t>(y);
  return prev;
}
DWORD GetCurrentPosition(HDC dc) {
  Dc* d = DcOf(dc);
  return d ? Pack(d->st.posX, d->st.posY) : 0;
}

// Unlike MoveTo, this has no metafile branch: the origin is only stored in the state.
DWORD SetBrushOrg(HDC dc, int x, int y) {
  Dc* d = DcOf(dc);
  if (!d) return 0;
  DWORD prev = Pack(d->st.brushOrgX, d->st.brushOrgY);
  d->st.brushOrgX = static_cast<int16_t>(x);
  d->st.brushOrgY = static_cast<int16_t>(y);
  return prev;
}
DWORD GetBrushOrg(HDC dc) {
  Dc* d = DcOf(dc);
  return d ? Pack(d->st.brushOrgX, d->st.brushOrgY) : 0;
}

}  // namespace win
