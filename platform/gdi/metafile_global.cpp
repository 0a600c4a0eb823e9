// Metafile bits in global memory, and bitmaps from module resources: the
// drawing layer's meeting points with the kernel.
#include <cstring>

#include "platform/gdi/metafile_internal.h"
#include "platform/kernel/kernel.h"

namespace win {

using namespace gdi;

HGLOBAL GetMetaFileBits(HMETAFILE metafile) {
  GdiObject* o = ObjectOf(metafile, ObjKind::MetaFile);
  if (!o) return 0;
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(o->meta.size()));
  if (!g) return 0;
  void* p = GlobalLock(g);
  if (!p) {
    GlobalFree(g);
    return 0;
  }
  std::memcpy(p, o->meta.data(), o->meta.size());
  GlobalUnlock(g);
  FreeObject(metafile);
  return g;
}

HMETAFILE SetMetaFileBits(HGLOBAL bits) {
  DWORD size = GlobalSize(bits);
  if (size == 0) return 0;
  const void* p = GlobalLock(bits);
  if (!p) return 0;
  HMETAFILE h = MetaFileFromBytes(p, size);
  GlobalUnlock(bits);
  // The metafile now owns the block; it is freed with the metafile, so its
  // handle is not reused while the caller may still hold it.
  if (h) Object(h)->ownedGlobal = bits;
  return h;
}

HBITMAP LoadBitmap(HINSTANCE module, LPCSTR name) {
  HRSRC res = FindResource(module, name, RT_BITMAP);
  if (!res) return 0;
  DWORD size = SizeofResource(module, res);
  HGLOBAL g = LoadResource(module, res);
  if (!g) return 0;
  const uint8_t* p = static_cast<const uint8_t*>(LockResource(g));
  HBITMAP result = 0;
  if (p && size >= 14) {
    // A resource holds a DIB; a whole .BMP file (with its file header) is
    // accepted too.
    if (p[0] == 'B' && p[1] == 'M' && size >= 54) {
      p += 14;
      size -= 14;
    }
    QImage img;
    bool mono = false;
    if (UnpackDib(p, size, &img, &mono)) {
      result = CreateBitmap(img.width(), img.height(), 1, mono ? 1 : 24, nullptr);
      if (result) Object(result)->bitmap->image = img;
    }
  }
  GlobalUnlock(g);
  FreeResource(g);
  return result;
}

}  // namespace win
