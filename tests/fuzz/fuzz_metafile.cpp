// libFuzzer target: metafile bits from outside (files, documents, the
// clipboard) are checked and played onto a small bitmap and into a
// recording metafile; malformed input must be refused, never crash.
#include <cstdint>
#include <cstdlib>

#include "platform/gdi/gdi.h"

using namespace win;

namespace {

int PlayEach(HDC dc, HANDLETABLE* table, METARECORD* record, int objects, LPARAM) {
  return PlayMetaFileRecord(dc, table, record, static_cast<UINT>(objects));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool init = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return true;
  }();
  (void)init;
  if (size > (1u << 20)) return 0;
  HMETAFILE mf = MetaFileFromBytes(data, static_cast<DWORD>(size));
  if (!mf) return 0;
  HDC dc = CreateCompatibleDC(0);
  HBITMAP bm = CreateBitmap(64, 48, 1, 24, nullptr);
  HGDIOBJ old = SelectObject(dc, bm);
  PlayMetaFile(dc, mf);
  EnumMetaFile(dc, mf, PlayEach, 0);
  HDC rec = CreateMetaFile(nullptr);
  PlayMetaFile(rec, mf);
  HMETAFILE copy = CloseMetaFile(rec);
  if (copy) {
    PlayMetaFile(dc, copy);
    DeleteMetaFile(copy);
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bm);
  DeleteMetaFile(mf);
  return 0;
}
