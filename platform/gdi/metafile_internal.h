// Metafile recording and the byte form shared by the recorder and player.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/gdi_internal.h"

namespace win::gdi {

struct MetaRecorder {
  std::vector<uint8_t> records;  // everything after the header
  std::string file;              // disk metafile: written at close
  std::vector<HGDIOBJ> objects;    // the object table; 0 for a free slot
  uint32_t maxRecord = 0;        // words
};

inline void PutWord(std::vector<uint8_t>& out, uint16_t w) {
  out.push_back(static_cast<uint8_t>(w & 0xFF));
  out.push_back(static_cast<uint8_t>(w >> 8));
}
inline void PutDword(std::vector<uint8_t>& out, uint32_t v) {
  PutWord(out, static_cast<uint16_t>(v & 0xFFFF));
  PutWord(out, static_cast<uint16_t>(v >> 16));
}
inline uint16_t GetWord(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t GetDword(const uint8_t* p) {
  return static_cast<uint32_t>(GetWord(p)) | (static_cast<uint32_t>(GetWord(p + 2)) << 16);
}

// A packed DIB (header, colour table, bits) of an image; mono gives a 1-bit
// DIB with a black and white table, else 24 bits.
std::vector<uint8_t> PackDib(const QImage& image, bool mono);
// Reads a packed DIB, checking its header and sizes against `size`.
bool UnpackDib(const uint8_t* bytes, size_t size, QImage* image, bool* mono);
// A DIB from a header pointer and separate bits (the API form).
bool DibToImage(const BITMAPINFO* info, const void* bits, size_t bitsSize, UINT startScan,
                UINT scanLines, QImage* image, bool* mono);

// Draws an image as a DIB would be drawn: source rectangle in the image's
// pixels, top-down, destination in the DC's logical units.
int DrawDibImage(HDC dc, int x, int y, int w, int h, const QImage& image, bool mono, int xs,
                 int ys, int sw, int sh, DWORD rop);

// The serialised LOGFONT of a font record: 50 bytes.
void PutLogFont(std::vector<uint8_t>& out, const LOGFONT& lf);
void GetLogFont(const uint8_t* p, LOGFONT* lf);

// A region as a metafile's region object, and back (false when malformed).
std::vector<uint8_t> PackRegion(const QRegion& region);
bool UnpackRegion(const uint8_t* bytes, size_t size, QRegion* region);
// Records a clip region selection (null: no clip) on a metafile DC.
void MetaSelectClipRegion(HDC dc, const QRegion* region);

// Checks the header of a metafile's bits; the records are checked as they
// are played.
bool CheckMetaHeader(const uint8_t* bytes, size_t size);

}  // namespace win::gdi
