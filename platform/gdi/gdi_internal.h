// The drawing layer's own records: the GDI handle table, device contexts and
// their state, surfaces. Only platform/gdi includes this header.
#pragma once

#include <QImage>
#include <QRegion>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/window_surface.h"

namespace win::gdi {

// Makes sure Qt's GUI side (fonts, images) is up; the host may have made
// the application object already.
void EnsureGui();

enum class ObjKind : uint8_t { Free, Pen, Brush, Font, Bitmap, Region, Palette, Dc, MetaFile };

struct BitmapData {
  QImage image;      // ARGB32 always; a monochrome bitmap holds only black and white
  int bitsPixel = 1;
  int planes = 1;
  HDC selectedIn = 0;  // the memory DC it is selected into
};

struct Dc;

struct GdiObject {
  ObjKind kind = ObjKind::Free;
  bool stock = false;
  LOGPEN pen{};
  LOGBRUSH brush{};
  QImage pattern;         // 8x8, for BS_PATTERN
  bool patternMono = false;
  LOGFONT font{};
  std::unique_ptr<BitmapData> bitmap;
  QRegion region;
  std::unique_ptr<Dc> dc;
  std::vector<uint8_t> meta;  // a metafile's bits
  HGLOBAL ownedGlobal = 0;    // the global block a metafile was made from
  bool deletePending = false; // deleted while selected: freed when deselected
};

// The handle table. Handles are 16-bit, never 0.
HGDIOBJ NewObject(ObjKind kind);
GdiObject* Object(HGDIOBJ handle);  // null when free or out of range
GdiObject* ObjectOf(HGDIOBJ handle, ObjKind kind);
void FreeObject(HGDIOBJ handle);
// Frees an object whose deletion waited for it to be deselected, once no DC
// holds it.
void ReleaseIfPending(HGDIOBJ handle);

enum class DevKind : uint8_t { Window, Memory, Info, Printer, MetaFile };

struct DcState {
  int mapMode = MM_TEXT;
  int32_t wOrgX = 0, wOrgY = 0, wExtX = 1, wExtY = 1;
  int32_t vOrgX = 0, vOrgY = 0, vExtX = 1, vExtY = 1;
  HPEN pen = 0;
  HBRUSH brush = 0;
  HFONT font = 0;
  HBITMAP bitmap = 0;
  COLORREF textColor = 0x000000;
  COLORREF bkColor = 0xFFFFFF;
  int bkMode = OPAQUE;
  int rop2 = R2_COPYPEN;
  int polyFill = ALTERNATE;
  int stretchMode = BLACKONWHITE;
  UINT textAlign = 0;
  int charExtra = 0;
  int relAbs = 1;
  int16_t posX = 0, posY = 0;
  int16_t brushOrgX = 0, brushOrgY = 0;
  DWORD mapperFlags = 0;
  bool hasClip = false;
  QRegion clip;  // device pixels
};

struct PrintJob;
struct MetaRecorder;

struct Dc {
  Dc();
  ~Dc();
  DevKind dev = DevKind::Memory;
  HDC self = 0;
  HWND hwnd = 0;
  surface::DcKind windowKind = surface::DcKind::Common;
  bool inUse = false;
  DcState st;
  std::vector<DcState> saved;
  QRegion vis;         // window DCs: the part of the surface drawing may touch
  bool hasVis = false;
  int logPixX = 96, logPixY = 96;
  int devW = 0, devH = 0;  // info and printer DCs: the page in pixels
  int mmW = 0, mmH = 0;    // the device's size in millimetres
  std::unique_ptr<PrintJob> job;
  std::unique_ptr<MetaRecorder> meta;
};

Dc* DcOf(HDC dc);
std::vector<Dc*> AllDcs();

// The image a DC draws into, null when it has none (information contexts,
// metafiles, a printer outside a page).
QImage* Target(Dc* dc);
bool IsMonoTarget(Dc* dc);
// The clip in device pixels: the visible part intersected with the clip
// region, bounded by the target.
QRegion EffectiveClip(Dc* dc);

// Mapping (device = logical mapped with Windows' rounding).
int32_t MapX(const Dc* dc, int32_t x);
int32_t MapY(const Dc* dc, int32_t y);
int32_t UnmapX(const Dc* dc, int32_t x);
int32_t UnmapY(const Dc* dc, int32_t y);
int32_t MapDX(const Dc* dc, int32_t dx);  // a length
int32_t MapDY(const Dc* dc, int32_t dy);
int32_t UnmapDX(const Dc* dc, int32_t dx);
int32_t UnmapDY(const Dc* dc, int32_t dy);
int32_t RoundDiv(int64_t num, int64_t den);  // half away from zero

// Raster operations on 24-bit colours (0x00RRGGBB as QImage holds them).
uint32_t Rop2(int rop2, uint32_t pen, uint32_t dst);
uint32_t Rop3(DWORD rop, uint32_t pat, uint32_t src, uint32_t dst);
uint32_t ToPixel(COLORREF c);     // COLORREF -> 0xFFRRGGBB
COLORREF FromPixel(uint32_t px);
// The colour a DC draws for a COLORREF (black or white on a monochrome
// target).
uint32_t DevicePixel(Dc* dc, COLORREF c);

// Surfaces.
QImage* WindowSurface(HWND hwnd);
// Remembers that a DC drew into the window's surface (see TakeDrawnWindows).
void NoteWindowDrawn(HWND hwnd);

// Metafile recording, used by every drawing call: answers true when the DC
// records (the call is then recorded and not drawn).
bool IsMeta(HDC dc);
void MetaRecord(HDC dc, WORD function, std::initializer_list<int16_t> params);
void MetaRecordWords(HDC dc, WORD function, const std::vector<uint16_t>& words);
// Makes sure the object is in the recording's table and selected; the
// previous object of the kind is returned.
HGDIOBJ MetaSelectObject(HDC dc, HGDIOBJ object);
void MetaForgetObject(HGDIOBJ object);  // DeleteObject of a recorded object
void MetaDestroy(Dc* dc);

// Brush and pen details the painters use.
bool BrushPixel(Dc* dc, const GdiObject* brush, int x, int y, uint32_t* out);
// Prepares a fresh DC state (stock objects selected).
void InitState(DcState* st);
HGDIOBJ StockObject(int index);

// Fonts for the text code: the default font of a DC.
HFONT CurrentFont(Dc* dc);

}  // namespace win::gdi
