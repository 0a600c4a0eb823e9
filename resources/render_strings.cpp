#include <array>
#include <cstdint>
#include <utility>

#include "resources/program_resources.h"

namespace resources {

namespace {

// The texts of the drawing engine's tree and page helpers, by string id.
const win::StringResource kRenderStrings[] = {
    {49, "Some group member shapes could not be changed."},
    {50, "Object shape cannot be changed."},
    {52, "Picture cannot be taken. No objects in frame."},
    {53, "Polygon removed; fewer than 3 vertices."},
    {79, "Subpage has been removed."},
    {182, "Click to set vertex; double click to end."},
    {100, "Unable to remove subpage."},
    {101, "Unable to remove refine id in node."},
    {205, "No subpage to detach."},
    {252, "Picture too big for available memory"},
    {272, "Create parent node for COARSEN."},
};

// The fill patterns "PatBit<n>": monochrome 8 x 8 bitmaps, rows from the top,
// the leftmost pixel in the high bit. A clear bit paints in the fill colour
// (the text colour), a set bit in the background.
struct PatternRows {
  const char* name;
  uint8_t rows[8];
};
constexpr PatternRows kPatterns[] = {
    {"PatBit2", {0x22, 0x00, 0x88, 0x00, 0x22, 0x00, 0x88, 0x00}},
    {"PatBit3", {0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88}},
    {"PatBit5", {0xAA, 0x00, 0xAA, 0x00, 0xAA, 0x00, 0xAA, 0x00}},
    {"PatBit6", {0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}},
    {"PatBit7", {0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88}},
    {"PatBit9", {0x4E, 0xCF, 0xFC, 0xE4, 0x27, 0x3F, 0xF3, 0x72}},
    {"PatBit10", {0x7F, 0xEF, 0xFD, 0xDF, 0xFE, 0xF7, 0xBF, 0xFB}},
    {"PatBit11", {0x00, 0x77, 0x77, 0x77, 0x00, 0x77, 0x77, 0x77}},
    {"PatBit12", {0x00, 0x7F, 0x7F, 0x7F, 0x00, 0xF7, 0xF7, 0xF7}},
    {"PatBit13", {0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    {"PatBit14", {0x7F, 0xBF, 0xDF, 0xFF, 0xFD, 0xFB, 0xF7, 0xFF}},
    {"PatBit15", {0x7D, 0xBB, 0xC6, 0xBB, 0x7D, 0xFE, 0xFE, 0xFE}},
    {"PatBit16", {0x07, 0x8F, 0xDD, 0xB8, 0x70, 0xE8, 0xDD, 0x8E}},
    {"PatBit17", {0xAA, 0x5F, 0xBF, 0xBF, 0xAA, 0xF5, 0xFB, 0xFB}},
    {"PatBit18", {0xDF, 0xAF, 0x77, 0x77, 0x77, 0x77, 0xFA, 0xFD}},
    {"PatBit19", {0x40, 0xFF, 0x40, 0x40, 0x4F, 0x4F, 0x4F, 0x4F}},
    {"PatBit21", {0x7F, 0xFF, 0xF7, 0xFF, 0x7F, 0xFF, 0xF7, 0xFF}},
    {"PatBit22", {0x77, 0xFF, 0xDD, 0xFF, 0x77, 0xFF, 0xDD, 0xFF}},
    {"PatBit23", {0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD}},
    {"PatBit24", {0x55, 0xFF, 0x55, 0xFF, 0x55, 0xFF, 0x55, 0xFF}},
    {"PatBit25", {0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF}},
    {"PatBit26", {0xEE, 0xDD, 0xBB, 0x77, 0xEE, 0xDD, 0xBB, 0x77}},
    {"PatBit29", {0x55, 0xFF, 0x7F, 0xFF, 0x77, 0xFF, 0x7F, 0xFF}},
    {"PatBit31", {0xF7, 0xE3, 0xDD, 0x3E, 0x7F, 0xFE, 0xFD, 0xFB}},
    {"PatBit32", {0x77, 0xEB, 0xDD, 0xBE, 0x77, 0xFF, 0x55, 0xFF}},
    {"PatBit33", {0xBF, 0x5F, 0xFF, 0xFF, 0xFB, 0xF5, 0xFF, 0xFF}},
    {"PatBit34", {0xFC, 0x7B, 0xB7, 0xCF, 0xF3, 0xFD, 0xFE, 0xFE}},
    {"PatBit35", {0x7F, 0x7F, 0xBE, 0xC1, 0xF7, 0xF7, 0xEB, 0x1C}},
    {"PatBit36", {0xEF, 0xDF, 0xAB, 0x55, 0x00, 0xFD, 0xFB, 0xF7}},
    {"PatBit37", {0x88, 0x76, 0x70, 0x70, 0x88, 0x67, 0x07, 0x07}},
    {"PatBit38", {0xFF, 0xF7, 0xEB, 0xD5, 0xAA, 0xD5, 0xEB, 0xF7}},
};
constexpr size_t kPatternCount = sizeof kPatterns / sizeof kPatterns[0];

// A device-independent bitmap of one pattern: the 40-byte header, two
// colours (0 black, 1 white) and eight rows of 4 bytes, bottom row first.
constexpr size_t kDibSize = 40 + 8 + 8 * 4;
using Dib = std::array<uint8_t, kDibSize>;

constexpr void Put32(Dib& d, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) d[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
constexpr void Put16(Dib& d, size_t at, uint16_t v) {
  d[at] = static_cast<uint8_t>(v);
  d[at + 1] = static_cast<uint8_t>(v >> 8);
}

constexpr Dib MakeDib(const uint8_t (&rows)[8]) {
  Dib d{};
  Put32(d, 0, 40);  // header size
  Put32(d, 4, 8);   // width
  Put32(d, 8, 8);   // height: bottom-up
  Put16(d, 12, 1);  // planes
  Put16(d, 14, 1);  // bits per pixel
  Put32(d, 20, 32); // image size
  Put32(d, 32, 2);  // colours used
  // Colour 0 black, colour 1 white (blue, green, red, reserved).
  d[44] = d[45] = d[46] = 0xFF;
  for (int row = 0; row < 8; ++row) d[48 + 4 * (7 - row)] = rows[row];
  return d;
}

template <size_t... I>
constexpr std::array<Dib, kPatternCount> MakeAll(std::index_sequence<I...>) {
  return {MakeDib(kPatterns[I].rows)...};
}
constexpr std::array<Dib, kPatternCount> kPatternDibs = MakeAll(std::make_index_sequence<kPatternCount>{});

template <size_t... I>
constexpr std::array<win::DataResource, kPatternCount> MakeResources(std::index_sequence<I...>) {
  return {win::DataResource{win::RT_BITMAP, kPatterns[I].name, kPatternDibs[I].data(),
                            static_cast<win::DWORD>(kDibSize)}...};
}

}  // namespace

const win::ResourceTable& RenderResources() {
  static const std::array<win::DataResource, kPatternCount> data =
      MakeResources(std::make_index_sequence<kPatternCount>{});
  static const win::ResourceTable table{kRenderStrings,
                                        sizeof kRenderStrings / sizeof kRenderStrings[0],
                                        data.data(), data.size()};
  return table;
}

}  // namespace resources
