// Network items written byte by byte from the item's layout, for checking
// the reader and what the network operations store against.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace network_test {

constexpr int32_t kPoint = 0x8000;

class ItemBytes {
 public:
  ItemBytes& I16(int v) {
    bytes.push_back(static_cast<uint8_t>(v & 0xFF));
    bytes.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    return *this;
  }
  ItemBytes& I32(int64_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int s = 0; s < 32; s += 8) bytes.push_back(static_cast<uint8_t>(u >> s));
    return *this;
  }
  // The three counts.
  ItemBytes& Header(int ends, int members, int segments) { return I16(ends).I16(members).I16(segments); }
  ItemBytes& End(uint32_t object, int segment) { return I32(object).I16(segment); }
  // A segment with no label, its lists and its points in whole points; an
  // empty list or point list writes its placeholder.
  ItemBytes& Segment(std::initializer_list<int> sink, std::initializer_list<int> source,
                     std::initializer_list<std::pair<int, int>> points, uint32_t label = 0,
                     int32_t offset = 0, int point = -1) {
    I32(label).I32(offset).I16(point);
    I16(static_cast<int>(sink.size())).I16(static_cast<int>(source.size()));
    I16(static_cast<int>(points.size()));
    for (int n : sink) I16(n);
    if (sink.size() == 0) I16(-1);
    for (int n : source) I16(n);
    if (source.size() == 0) I16(-1);
    for (auto [x, y] : points) I32(int64_t{x} * kPoint).I32(int64_t{y} * kPoint);
    if (points.size() == 0) I32(0).I32(0);
    return *this;
  }
  std::vector<uint8_t> bytes;
};

}  // namespace network_test
