// Little-endian words, the standard 16-colour palette and line pixels, as
// the drawn pictures (icons, bar buttons) make their DIBs.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace resources {

// red, green, blue of colour indexes 0 to 15.
inline constexpr uint8_t kStandardPalette[16][3] = {
    {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
    {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
    {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
    {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

inline void Word(std::vector<uint8_t>* out, uint32_t w) {
  out->push_back(static_cast<uint8_t>(w));
  out->push_back(static_cast<uint8_t>(w >> 8));
}
inline void Long(std::vector<uint8_t>* out, uint32_t v) {
  Word(out, v & 0xFFFF);
  Word(out, v >> 16);
}
// The palette as a DIB's colour table (blue, green, red, 0).
inline void PutStandardPalette(std::vector<uint8_t>* out) {
  for (const auto& c : kStandardPalette) {
    out->push_back(c[2]);
    out->push_back(c[1]);
    out->push_back(c[0]);
    out->push_back(0);
  }
}

// The pixels of a line from (x0, y0) to (x1, y1), both ends included.
template <class PlotFn>
void ForEachLinePixel(int x0, int y0, int x1, int y1, PlotFn plot) {
  int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, err = dx + dy;
  for (;;) {
    plot(x0, y0);
    if (x0 == x1 && y0 == y1) break;
    int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x0 += sx; }
    if (e2 <= dx) { err += dx; y0 += sy; }
  }
}

}  // namespace resources
