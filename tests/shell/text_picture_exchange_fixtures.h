// Files for the import and export tests: texts, and placeable metafiles
// written byte by byte from the format's description (a 22-byte placeable
// header, then a Windows metafile: an 18-byte header and its records).
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace exchange_fixtures {

inline std::string Letters(size_t n) {
  std::string s(n, ' ');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + i % 26);
  return s;
}

inline void WriteHostFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
inline void WriteHostFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  WriteHostFile(path, std::string(bytes.begin(), bytes.end()));
}
inline std::vector<uint8_t> ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
inline std::string ReadHostText(const std::string& path) {
  std::vector<uint8_t> b = ReadHostFile(path);
  return std::string(b.begin(), b.end());
}

inline uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
         (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
inline uint16_t U16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

// A placeable metafile of a 2,880 x 1,440 frame at 1440 units per inch
// (two inches by one): window origin and extent, a light blue brush, one
// rectangle, the end.
inline std::vector<uint8_t> PlaceableFile() {
  return {
      // Placeable header.
      0xD7, 0xCD, 0xC6, 0x9A,  // key
      0x00, 0x00,              // metafile handle
      0x00, 0x00, 0x00, 0x00,  // left 0, top 0
      0x40, 0x0B, 0xA0, 0x05,  // right 2880, bottom 1440
      0xA0, 0x05,              // 1440 units per inch
      0x00, 0x00, 0x00, 0x00,  // reserved
      0x51, 0x5C,              // checksum: 0xCDD7 ^ 0x9AC6 ^ 0x0B40 ^ 0x05A0 ^ 0x05A0
      // Metafile header: memory metafile, 9 header words, version 3,
      // 40 words in all, one object, largest record 7 words.
      0x01, 0x00, 0x09, 0x00, 0x00, 0x03, 0x28, 0x00, 0x00, 0x00,
      0x01, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00,
      // SETWINDOWORG 0, 0.
      0x05, 0x00, 0x00, 0x00, 0x0B, 0x02, 0x00, 0x00, 0x00, 0x00,
      // SETWINDOWEXT 1440 high, 2880 wide.
      0x05, 0x00, 0x00, 0x00, 0x0C, 0x02, 0xA0, 0x05, 0x40, 0x0B,
      // CREATEBRUSHINDIRECT solid, red 0x80 green 0xC0 blue 0xFF, no hatch.
      0x07, 0x00, 0x00, 0x00, 0xFC, 0x02, 0x00, 0x00, 0x80, 0xC0, 0xFF, 0x00, 0x00, 0x00,
      // SELECTOBJECT 0.
      0x04, 0x00, 0x00, 0x00, 0x2D, 0x01, 0x00, 0x00,
      // RECTANGLE bottom 1440, right 2880, top 0, left 0.
      0x07, 0x00, 0x00, 0x00, 0x1B, 0x04, 0xA0, 0x05, 0x40, 0x0B, 0x00, 0x00, 0x00, 0x00,
      // End of the metafile.
      0x03, 0x00, 0x00, 0x00, 0x00, 0x00,
  };
}

struct Malformed {
  const char* name;
  std::vector<uint8_t> bytes;
};

// The file above spoiled one way at a time.
inline std::vector<Malformed> MalformedPlaceableFiles() {
  const std::vector<uint8_t> good = PlaceableFile();
  auto with = [&](size_t at, std::vector<uint8_t> bytes) {
    std::vector<uint8_t> b = good;
    for (size_t i = 0; i < bytes.size(); ++i) b[at + i] = bytes[i];
    return b;
  };
  return {
      {"a plain metafile without the key", std::vector<uint8_t>(good.begin() + 22, good.end())},
      {"cut inside the headers", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
      {"units per inch 0", with(14, {0x00, 0x00})},
      {"no width", with(10, {0x00, 0x00})},
      {"a negative height", with(12, {0xF6, 0xFF})},
      {"a frame beyond 16 bits in page units", with(14, {0x01, 0x00})},
      {"a metafile longer than the file", with(28, {0xE8, 0x03})},
      {"a metafile shorter than its header", with(28, {0x08, 0x00})},
      {"not a metafile header", with(24, {0x07, 0x00})},
  };
}

struct PlaceableHeader {
  uint32_t key;
  int16_t left, top, right, bottom;
  uint16_t unitsPerInch;
  uint16_t checksum;
  uint16_t xorOfWords;  // of the ten words before the checksum
  uint32_t metafileWords;
};

inline PlaceableHeader ParsePlaceable(const std::vector<uint8_t>& b) {
  PlaceableHeader h{};
  h.key = U32(b, 0);
  h.left = static_cast<int16_t>(U16(b, 6));
  h.top = static_cast<int16_t>(U16(b, 8));
  h.right = static_cast<int16_t>(U16(b, 10));
  h.bottom = static_cast<int16_t>(U16(b, 12));
  h.unitsPerInch = U16(b, 14);
  h.checksum = U16(b, 20);
  for (size_t i = 0; i < 20; i += 2) h.xorOfWords ^= U16(b, i);
  h.metafileWords = U32(b, 28);
  return h;
}

}  // namespace exchange_fixtures
