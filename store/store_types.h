// The object store's basic types, shared by every subsystem.
#pragma once

#include <cstdint>

namespace store {

// 32-bit number of a drawing object; 0 is none, 1 is the root object.
using ObjectId = uint32_t;

// A coordinate or length: 32-bit signed fixed point with 13 fraction bits of
// a page unit (1/288 inch).
using FixedCoord = int32_t;
constexpr int kFixedFractionBits = 13;

// A handle to a resizable data block of at most 65,504 bytes; its value is
// always above 0xFFFF. 0 is null.
using BlockHandle = uint32_t;

// Either a BlockHandle (above 0xFFFF) or the 16-bit handle of a moveable
// global block whose first 4 bytes hold the data size. 0 is null.
using DataHandle = uint32_t;

// A rectangle of four 16-bit values in the order top, left, bottom, right,
// and a point of two 16-bit values, vertical first.
struct Rect {
  int16_t top;
  int16_t left;
  int16_t bottom;
  int16_t right;
};
struct Point {
  int16_t v;
  int16_t h;
};

// One point of a point list or connector route: 8 bytes, x first.
struct RoutePoint {
  FixedCoord x;
  FixedCoord y;
};

// The four geometry values of a shape or of its text, in record order.
struct ObjectGeometry {
  FixedCoord centerX;
  FixedCoord centerY;
  FixedCoord height;
  FixedCoord width;
};

// 16-bit tag of an attribute item.
using AttributeTag = uint16_t;

}  // namespace store
