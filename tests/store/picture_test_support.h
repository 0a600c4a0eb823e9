// Helpers of the picture tests: the records of a metafile's bytes and a
// small drawing surface.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/gdi.h"
#include "store/pictures.h"

namespace store::testing {

// These helpers turn pictures into values a test can compare: raw bytes, a list of parsed records,
// or pixels. PictureBits fetches a picture's metafile bytes, RecordsOf splits them into
// MetaRecordView entries, and FunctionsOf reduces those to their function numbers. Surface
// supplies a bitmap to draw on, and its device context is valid only while the Surface lives.
struct MetaRecordView {
  uint16_t function;
  std::vector<int16_t> params;
};

// Reads a little-endian word. The caller must make sure that at + 1 is inside the vector, as
// nothing is checked here.
inline uint16_t Word(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

// The records after the 18-byte header, the end record included.
inline std::vector<MetaRecordView> RecordsOf(const std::vector<uint8_t>& bits) {
  std::vector<MetaRecordView> out;
  size_t at = 18;
  while (at + 6 <= bits.size()) {
    uint32_t words = Word(bits, at) | (static_cast<uint32_t>(Word(bits, at + 2)) << 16);
    // A record needs at least 3 words for its length and function. A length of 0 would also leave
    // the position unmoved and the loop would never end.
    if (words < 3 || at + words * 2 > bits.size()) break;
    MetaRecordView r{Word(bits, at + 4), {}};
    // Parameters start at word 3 and are read as signed, so the 0xFFFF of a RestoreDC record
    // becomes -1.
    for (uint32_t i = 3; i < words; ++i) r.params.push_back(static_cast<int16_t>(Word(bits, at + 2 * i)));
    out.push_back(r);
    at += words * 2;
    if (r.function == 0) break;
  }
  return out;
}

inline std::vector<uint8_t> PictureBits(BlockHandle picture) {
  // The size comes from the record, which starts zeroed. If the bits can't be fetched the result
  // is empty, so a comparison with real bytes fails.
  PictureRecord r{};
  ReadPictureRecord(picture, &r);
  std::vector<uint8_t> bits(r.size);
  if (!GetPictureBits(picture, bits.data(), r.size)) bits.clear();
  return bits;
}

inline std::vector<uint16_t> FunctionsOf(const std::vector<MetaRecordView>& records) {
  std::vector<uint16_t> f;
  for (const auto& r : records) f.push_back(r.function);
  return f;
}

// A white bitmap in a memory context.
class Surface {
 public:
  Surface(int width, int height) : width_(width), height_(height) {
    dc_ = win::CreateCompatibleDC(0);
    bitmap_ = win::CreateCompatibleBitmap(dc_, width, height);
    // The previous bitmap is kept because the destructor must select it back before deleting this
    // one; GDI does not delete a bitmap that is still selected.
    old_ = win::SelectObject(dc_, bitmap_);
    Clear();
  }
  ~Surface() {
    win::SelectObject(dc_, old_);
    win::DeleteObject(bitmap_);
    win::DeleteDC(dc_);
  }
  void Clear() { win::PatBlt(dc_, 0, 0, width_, height_, win::WHITENESS); }
  // Pixels come row by row from the top, so the pixel at (x, y) is at index y * width_ + x.
  std::vector<win::COLORREF> Pixels() const {
    std::vector<win::COLORREF> p;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) p.push_back(win::GetPixel(dc_, x, y));
    return p;
  }
  int CountNonWhite() const {
    int n = 0;
    for (win::COLORREF c : Pixels()) n += c != win::RGB(255, 255, 255);
    return n;
  }
  win::HDC dc() const { return dc_; }

 private:
  int width_, height_;
  win::HDC dc_ = 0;
  win::HBITMAP bitmap_ = 0;
  win::HGDIOBJ old_ = 0;
};

}  // namespace store::testing
