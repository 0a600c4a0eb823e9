// GDI bitmaps and device-independent bitmaps. A DIB here has a 40-byte
// BITMAPINFOHEADER; readers check the header and the sizes before touching
// the bits.
#pragma once

#include "platform/win_types.h"

namespace win {

struct BITMAP {
  int16_t bmType;  // 0
  int16_t bmWidth;
  int16_t bmHeight;
  int16_t bmWidthBytes;  // even
  BYTE bmPlanes;
  BYTE bmBitsPixel;
  void* bmBits;
};

struct BITMAPINFOHEADER {
  DWORD biSize;  // 40
  LONG biWidth;
  LONG biHeight;  // positive: bottom-up rows
  WORD biPlanes;
  WORD biBitCount;  // 1, 4, 8, 24 (32 read too)
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};
// The header followed by the colour table (as many entries as the bit count
// needs, or biClrUsed).
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};
constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_RLE8 = 1;
constexpr DWORD BI_RLE4 = 2;
constexpr UINT DIB_RGB_COLORS = 0;
constexpr UINT DIB_PAL_COLORS = 1;
constexpr DWORD CBM_INIT = 0x4;

// The bytes a DIB header claims: header, colour table, bits. 0 when the
// header is not a 40-byte header of a bit count this layer reads.
DWORD DibColorCount(const BITMAPINFOHEADER* header);
DWORD DibRowBytes(LONG width, WORD bitCount);  // rows are padded to 4 bytes

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPixel, const void* bits);
HBITMAP CreateBitmapIndirect(const BITMAP* bitmap);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init,
                       const void* bits, const BITMAPINFO* info, UINT usage);
// With bits null: fills the header (and colour table) only. Answers the
// rows copied.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT startScan, UINT scanLines, void* bits,
              BITMAPINFO* info, UINT usage);
int SetDIBits(HDC dc, HBITMAP bitmap, UINT startScan, UINT scanLines, const void* bits,
              const BITMAPINFO* info, UINT usage);
LONG GetBitmapBits(HBITMAP bitmap, LONG count, void* bits);
LONG SetBitmapBits(HBITMAP bitmap, DWORD count, const void* bits);
DWORD GetBitmapDimension(HBITMAP bitmap);
int StretchDIBits(HDC dc, int x, int y, int width, int height, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info,
                  UINT usage, DWORD rop);
int SetDIBitsToDevice(HDC dc, int x, int y, int width, int height, int xSrc, int ySrc,
                      UINT startScan, UINT scanLines, const void* bits,
                      const BITMAPINFO* info, UINT usage);
// A bitmap resource (RT_BITMAP: a DIB without the file header) by name or
// number from the module's resources.
HBITMAP LoadBitmap(HINSTANCE module, LPCSTR name);

// Saves a bitmap as a PNG file; false on failure.
BOOL SaveBitmapPng(HBITMAP bitmap, const char* path);

}  // namespace win
