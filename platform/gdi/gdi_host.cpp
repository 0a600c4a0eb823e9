// The drawing layer's side of the host: images in and out.
#include "platform/gdi/gdi_host.h"

#include "platform/gdi/gdi_internal.h"

namespace win::gdi_host {

const QImage* WindowSurfaceImage(HWND hwnd) { return gdi::WindowSurface(hwnd); }

// Answers a deep copy, so the image stays valid after the bitmap is drawn on or deleted;
// RenderMetaFile relies on this.
QImage BitmapImage(HBITMAP bitmap) {
  gdi::GdiObject* o = gdi::ObjectOf(bitmap, gdi::ObjKind::Bitmap);
  if (!o || !o->bitmap) return QImage();
  return o->bitmap->image.copy();
}

HBITMAP BitmapFromImage(const QImage& image) {
  if (image.isNull()) return 0;
  HBITMAP h = CreateBitmap(image.width(), image.height(), 1, 24, nullptr);
  if (!h) return 0;
  QImage converted = image.convertToFormat(QImage::Format_ARGB32);
  // Pixels are kept opaque: GDI has no alpha.
  for (int y = 0; y < converted.height(); ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(converted.scanLine(y));
    // Only the alpha byte changes, nothing is blended: 0x80FF0000 becomes 0xFFFF0000.
    for (int x = 0; x < converted.width(); ++x) row[x] |= 0xFF000000u;
  }
  // Replaces the pixels CreateBitmap made; the image must be ARGB32, as BitmapData requires.
  gdi::Object(h)->bitmap->image = converted;
  return h;
}

QImage RenderMetaFile(HMETAFILE metafile, int width, int height, int mapMode, int xExt,
                      int yExt) {
  if (width <= 0 || height <= 0 || !gdi::ObjectOf(metafile, gdi::ObjKind::MetaFile)) return QImage();
  HDC dc = CreateCompatibleDC(0);
  HBITMAP bm = CreateBitmap(width, height, 1, 24, nullptr);
  if (!dc || !bm) {
    if (dc) DeleteDC(dc);
    if (bm) DeleteObject(bm);
    return QImage();
  }
  HGDIOBJ old = SelectObject(dc, bm);
  PatBlt(dc, 0, 0, width, height, WHITENESS);
  if (mapMode == MM_ANISOTROPIC || mapMode == MM_ISOTROPIC) {
    SetMapMode(dc, mapMode);
    // The window extent goes first because MM_ISOTROPIC fits the viewport to it. With xExt 1000
    // and width 200 in MM_ANISOTROPIC, logical x 500 lands on pixel 100.
    if (xExt > 0 && yExt > 0) SetWindowExt(dc, xExt, yExt);
    SetViewportExt(dc, width, height);
  }
  PlayMetaFile(dc, metafile);
  // Deselected first, since deleting a bitmap still selected in a DC is only deferred.
  SelectObject(dc, old);
  DeleteDC(dc);
  QImage out = BitmapImage(bm);
  DeleteObject(bm);
  return out;
}

}  // namespace win::gdi_host
