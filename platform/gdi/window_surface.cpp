// Window surfaces: one ARGB32 image per window, and the DCs that draw into
// it.
#include <QPainter>

#include <algorithm>
#include <map>
#include <vector>

#include "platform/gdi/gdi_internal.h"

namespace win::gdi {
namespace {

struct Surface {
  QImage image;
  HDC ownDc = 0;  // the DC of an own- or class-DC window
};

// Never freed, so no destructor runs at exit. Map entries stay put when others come and go, so a
// pointer to one window's image survives changes to other windows.
std::map<HWND, Surface>& Surfaces() {
  static auto& surfaces = *new std::map<HWND, Surface>;
  return surfaces;
}

// Windows drawn on since the list was last taken, each once, in the order they were first noted.
std::vector<HWND>& Drawn() {
  static auto& drawn = *new std::vector<HWND>;
  return drawn;
}

void FreeWindowDc(HDC dc) {
  if (DcOf(dc)) FreeObject(dc);
}

}  // namespace

// Null for a window without an entry. The pointer holds until the window's surface is destroyed; a
// resize replaces the image behind it.
QImage* WindowSurface(HWND hwnd) {
  auto it = Surfaces().find(hwnd);
  return it == Surfaces().end() ? nullptr : &it->second.image;
}

void NoteWindowDrawn(HWND hwnd) {
  std::vector<HWND>& drawn = Drawn();
  if (std::find(drawn.begin(), drawn.end(), hwnd) == drawn.end()) drawn.push_back(hwnd);
}

}  // namespace win::gdi

namespace win::surface {

using namespace win::gdi;

// Keeps the old pixels at the top left and makes new area opaque white. Going from 100x80 to
// 120x60 adds 20 white columns and drops the bottom 20 rows. Negative sizes count as 0.
void SetWindowSurfaceSize(HWND hwnd, int width, int height) {
  EnsureGui();
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  Surface& s = Surfaces()[hwnd];
  if (!s.image.isNull() && s.image.width() == width && s.image.height() == height) return;
  QImage next(width, height, QImage::Format_ARGB32);
  next.fill(0xFFFFFFFFu);
  if (!s.image.isNull() && width > 0 && height > 0) {
    QPainter p(&next);
    // Source mode copies pixels with their alpha instead of blending them over the white. The
    // painter ends with this block, before the image it draws on is moved.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, s.image);
  }
  s.image = std::move(next);
}

void DestroyWindowSurface(HWND hwnd) {
  ForgetDrawnWindow(hwnd);
  auto it = Surfaces().find(hwnd);
  if (it == Surfaces().end()) return;
  // The DC is freed before the erase, which discards the only handle kept to it here.
  if (it->second.ownDc) FreeWindowDc(it->second.ownDc);
  Surfaces().erase(it);
}

// A common DC is made anew each time. Other kinds reuse the window's stored DC, whose drawing
// state carries over because InitState runs only on creation. Returns 0 if no object can be made.
HDC AcquireWindowDC(HWND hwnd, DcKind kind, const RECT* clip) {
  EnsureGui();
  Surface& s = Surfaces()[hwnd];
  if (s.image.isNull()) s.image = QImage(0, 0, QImage::Format_ARGB32);
  HDC h = 0;
  if (kind != DcKind::Common && s.ownDc && DcOf(s.ownDc)) {
    h = s.ownDc;
  } else {
    h = NewObject(ObjKind::Dc);
    if (!h) return 0;
    GdiObject* o = Object(h);
    o->dc = std::make_unique<Dc>();
    o->dc->dev = DevKind::Window;
    o->dc->self = h;
    o->dc->hwnd = hwnd;
    o->dc->windowKind = kind;
    o->dc->mmW = 271;
    o->dc->mmH = 203;
    InitState(&o->dc->st);
    if (kind != DcKind::Common) s.ownDc = h;
  }
  Dc* d = DcOf(h);
  d->inUse = true;
  // Set on every acquire, so a reused DC does not keep the visible area of its last use.
  if (clip) {
    d->vis = QRegion(clip->left, clip->top, clip->right - clip->left, clip->bottom - clip->top);
    d->hasVis = true;
  } else {
    d->vis = QRegion();
    d->hasVis = false;
  }
  return h;
}

void ReleaseWindowDC(HWND hwnd, HDC dc) {
  Dc* d = DcOf(dc);
  // A handle that is not a DC of this window is ignored.
  if (!d || d->dev != DevKind::Window || d->hwnd != hwnd) return;
  d->inUse = false;
  if (d->windowKind == DcKind::Common) {
    FreeWindowDc(dc);
    return;
  }
  // An own or class DC outlives the paint that narrowed it: it draws on the
  // whole client area again, as it does when taken outside WM_PAINT.
  d->hasVis = false;
  d->vis = QRegion();
}

HWND WindowFromDC(HDC dc) {
  Dc* d = DcOf(dc);
  return d && d->dev == DevKind::Window ? d->hwnd : 0;
}

void ScrollWindowSurface(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip) {
  QImage* img = WindowSurface(hwnd);
  if (!img || img->isNull()) return;
  QRect all(0, 0, img->width(), img->height());
  QRect src = scroll ? QRect(scroll->left, scroll->top, scroll->right - scroll->left,
                             scroll->bottom - scroll->top) & all
                     : all;
  QRect lim = clip ? QRect(clip->left, clip->top, clip->right - clip->left,
                           clip->bottom - clip->top) & all
                   : all;
  // Scrolling a 100x100 surface by dy -10 gives rows 0 to 89 as the destination, read from rows 10
  // to 99. Rows 90 to 99 keep their old pixels.
  QRect dest = src.translated(dx, dy) & lim;
  if (dest.isEmpty()) return;
  // Source and destination can overlap in the same image, so the pixels are copied out first.
  QImage copy = img->copy(dest.translated(-dx, -dy));
  QPainter p(img);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(dest.topLeft(), copy);
}

// Any output pointer may be null. The pixels are the live image, not a copy, with rows of exactly
// width pixels; an empty surface succeeds with null pixels.
bool ReadWindowSurface(HWND hwnd, int* width, int* height, const uint32_t** pixels) {
  QImage* img = WindowSurface(hwnd);
  if (!img) return false;
  if (width) *width = img->width();
  if (height) *height = img->height();
  if (pixels) {
    *pixels = img->isNull() || img->width() == 0
                  ? nullptr
                  : reinterpret_cast<const uint32_t*>(img->constBits());
  }
  return true;
}

bool SaveWindowSurfacePng(HWND hwnd, const char* path) {
  QImage* img = WindowSurface(hwnd);
  if (!img || img->isNull() || !path) return false;
  return img->save(QString::fromUtf8(path), "PNG");
}

std::vector<HWND> TakeDrawnWindows() {
  std::vector<HWND> taken;
  // The swap empties the shared list, so a window is reported again only if it is drawn on again.
  taken.swap(Drawn());
  return taken;
}

// Does nothing if the window is not listed. DestroyWindowSurface calls it so that a destroyed
// window is not reported as drawn.
void ForgetDrawnWindow(HWND hwnd) {
  std::vector<HWND>& drawn = Drawn();
  drawn.erase(std::remove(drawn.begin(), drawn.end(), hwnd), drawn.end());
}

}  // namespace win::surface
