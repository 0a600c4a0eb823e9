/*
 * Plays a picture's metafile into a memory bitmap sized from page units and gives the caller
 * either the bitmap handle or a packed 4-bit copy in global memory. RenderPictureToBitmap turns
 * both sides into pixels, draws over a filled background, takes the bitmap out of its device
 * context and, when asked, passes it to PackBitmap. That step reads the pixels in 24 bits and maps
 * each one through NearestIndex to the document palette. Each early return releases what was made
 * up to then, so a new exit has to do the same.
 */
#include "engine/picture_bitmap.h"

#include <cstring>
#include <vector>

#include "engine/drawing_resources.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_metafile.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "store/pictures.h"

namespace engine {

namespace {

constexpr uint32_t kPageUnitsPerInch = 288;
constexpr int kPaletteEntries = 16;
constexpr win::WORD kPackedBits = 4;

// Page units to pixels at the screen's resolution, in 32 bits.
uint32_t Pixels(int32_t units, int perInch) {
  // Rounds down: at 96 pixels per inch 100 units give 9600 / 288 = 33 pixels, and 2 units give 0,
  // which RenderPictureToBitmap rejects. The product needs 64 bits because a large size times the
  // resolution can pass 32.
  if (units <= 0 || perInch <= 0) return 0;
  return static_cast<uint32_t>(static_cast<uint64_t>(units) * static_cast<uint32_t>(perInch) /
                               kPageUnitsPerInch);
}

// The palette entry nearest a colour (an exact one when it is there).
uint8_t NearestIndex(const win::RGBQUAD* table, uint8_t b, uint8_t g, uint8_t r) {
  int best = 0;
  int32_t bestDistance = INT32_MAX;
  for (int i = 0; i < kPaletteEntries; ++i) {
    const int32_t db = table[i].rgbBlue - b, dg = table[i].rgbGreen - g, dr = table[i].rgbRed - r;
    const int32_t d = db * db + dg * dg + dr * dr;
    // The strict comparison lets the lowest index win when two entries are equally near.
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return static_cast<uint8_t>(best);
}

// The bitmap as a packed 4-bit DIB over the document palette; 0 on failure.
win::HGLOBAL PackBitmap(win::HDC dc, win::HBITMAP bitmap, uint32_t width, uint32_t height) {
  // The platform reads the bits in 24 bits; they are indexed into the
  // document palette here, so that the table written names the colours drawn.
  std::vector<uint8_t> header(sizeof(win::BITMAPINFOHEADER) + 256 * sizeof(win::RGBQUAD));
  auto* info = reinterpret_cast<win::BITMAPINFO*>(header.data());
  info->bmiHeader.biSize = 40;
  info->bmiHeader.biWidth = static_cast<win::LONG>(width);
  info->bmiHeader.biHeight = static_cast<win::LONG>(height);
  info->bmiHeader.biPlanes = 1;
  info->bmiHeader.biBitCount = 24;
  const win::DWORD rgbRow = win::DibRowBytes(static_cast<win::LONG>(width), 24);
  std::vector<uint8_t> rgb(static_cast<size_t>(rgbRow) * height);
  if (win::GetDIBits(dc, bitmap, 0, height, rgb.data(), info, win::DIB_RGB_COLORS) !=
      static_cast<int>(height))
    return 0;

  win::BITMAPINFOHEADER out{};
  out.biSize = 40;
  out.biWidth = static_cast<win::LONG>(width);
  out.biHeight = static_cast<win::LONG>(height);
  out.biPlanes = 1;
  out.biBitCount = kPackedBits;
  out.biCompression = win::BI_RGB;
  // Rows are padded to 4 bytes: 9 pixels take 36 bits, (36 + 31) / 8 = 8, so 8 bytes; 5 pixels
  // take 4.
  const uint32_t row = ((width * kPackedBits + 31) / 8) & ~3u;
  out.biSizeImage = row * height;
  win::RGBQUAD table[kPaletteEntries];
  for (int i = 0; i < kPaletteEntries; ++i) {
    const win::COLORREF c = GetPaletteColor(static_cast<int16_t>(i));
    table[i] = {win::GetBValue(c), win::GetGValue(c), win::GetRValue(c), 0};
  }
  const uint64_t total = uint64_t{kPackedDibHeaderBytes} + out.biSizeImage;
  if (total > UINT32_MAX) return 0;
  // GHND also clears the block. The loop below ORs half bytes into it and depends on that.
  win::HGLOBAL block = win::GlobalAlloc(win::GHND, static_cast<win::DWORD>(total));
  if (block == 0) return 0;
  auto* bytes = static_cast<uint8_t*>(win::GlobalLock(block));
  if (bytes == nullptr) {
    win::GlobalFree(block);
    return 0;
  }
  std::memcpy(bytes, &out, sizeof out);
  std::memcpy(bytes + sizeof out, table, sizeof table);
  uint8_t* bits = bytes + kPackedDibHeaderBytes;
  // Both headers have a positive height, so both row orders run bottom-up and row y goes to row y.
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* src = rgb.data() + size_t{y} * rgbRow;
    uint8_t* dst = bits + size_t{y} * row;
    for (uint32_t x = 0; x < width; ++x) {
      const uint8_t index = NearestIndex(table, src[3 * x], src[3 * x + 1], src[3 * x + 2]);
      // The even pixel takes the high half of the byte: indices 3 and 10 give 0x3A.
      dst[x / 2] = static_cast<uint8_t>(dst[x / 2] | (x % 2 ? index : index << 4));
    }
  }
  win::GlobalUnlock(block);
  return block;
}

}  // namespace

uint32_t RenderPictureToBitmap(store::BlockHandle picture, int32_t width, int32_t height,
                               int16_t packed) {
  store::PictureRecord record{};
  if (!store::ReadPictureRecord(picture, &record)) return 0;
  win::HDC screen = win::GetDC(0);
  if (screen == 0) return 0;
  const uint32_t w = Pixels(width, win::GetDeviceCaps(screen, win::LOGPIXELSX));
  const uint32_t h = Pixels(height, win::GetDeviceCaps(screen, win::LOGPIXELSY));
  if (w == 0 || h == 0 || w > kMaxBitmapSide || h > kMaxBitmapSide) {
    win::ReleaseDC(0, screen);
    return 0;
  }
  win::HDC memory = win::CreateCompatibleDC(screen);
  // Made from the screen's context, since a new memory context holds a monochrome bitmap and one
  // compatible with it would have no colours.
  win::HBITMAP bitmap = memory ? win::CreateCompatibleBitmap(screen, static_cast<int>(w), static_cast<int>(h)) : 0;
  win::ReleaseDC(0, screen);
  if (bitmap == 0) {
    if (memory) win::DeleteDC(memory);
    return 0;
  }
  const win::HGDIOBJ previous = win::SelectObject(memory, bitmap);
  // Anisotropic mapping lets a metafile that sets its own window extent stretch over the whole
  // viewport, which is the bitmap.
  win::SetMapMode(memory, win::MM_ANISOTROPIC);
  win::SetWindowOrg(memory, 0, 0);
  win::SetWindowExt(memory, static_cast<int>(w), static_cast<int>(h));
  win::SetViewportOrg(memory, 0, 0);
  win::SetViewportExt(memory, static_cast<int>(w), static_cast<int>(h));
  win::HBRUSH background = win::CreateSolidBrush(win::GetBkColor(memory));
  const win::RECT all{0, 0, static_cast<int16_t>(w), static_cast<int16_t>(h)};
  win::FillRect(memory, &all, background);
  win::DeleteObject(background);
  if (record.metafile != 0) win::PlayMetaFile(memory, record.metafile);
  // The bitmap must leave the context before GetDIBits reads it or DeleteObject removes it.
  win::SelectObject(memory, previous);

  uint32_t result = bitmap;
  // The bitmap goes whether or not packing worked; unpacked, it belongs to the caller.
  if (packed) {
    result = PackBitmap(memory, bitmap, w, h);
    win::DeleteObject(bitmap);
  }
  win::DeleteDC(memory);
  return result;
}

}  // namespace engine
