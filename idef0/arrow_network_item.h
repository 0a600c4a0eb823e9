// The bytes of the ArrowNetwork item and the record they stand for.
//
// All integers little-endian; coordinates FixedCoord.
//
//   0  int16 nEnds, 2 int16 nMembers, 4 int16 nSegments
//   6  end rows, 6 bytes each, max(nEnds, 1) of them:
//        int32 end-point object, int16 segment index
//   then member arrow ids, int32 each, max(nMembers, 1) of them
//   then nSegments segment records back to back (one 28-byte placeholder
//   when there are none):
//     0  int32 label attach point (0 none)
//     4  int32 label offset along its piece
//     8  int16 index of the point before the label (-1 none)
//    10  int16 nSink, 12 int16 nSource, 14 int16 nPoints
//    16  int16 sink-end neighbours, max(nSink, 1) of them
//        int16 source-end neighbours, max(nSource, 1) of them
//        {int32 x, int32 y} points, max(nPoints, 1) of them
//
// An empty table still takes one entry, whose contents are not read. The
// item comes from files, so the reader checks every count, length and
// index against the item before it believes any of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "store/store_types.h"

namespace idef0 {

struct NetworkEndRow {
  store::ObjectId object = 0;
  int16_t segment = 0;
};

struct NetworkSegmentRecord {
  store::ObjectId label = 0;
  int32_t labelOffset = 0;
  int16_t labelPoint = -1;
  std::vector<int16_t> sink;
  std::vector<int16_t> source;
  std::vector<store::RoutePoint> points;
};

struct NetworkRecord {
  std::vector<NetworkEndRow> ends;
  std::vector<store::ObjectId> members;
  std::vector<NetworkSegmentRecord> segments;
};

constexpr uint32_t kNetworkHeaderSize = 6;
constexpr uint32_t kNetworkEndRowSize = 6;
constexpr uint32_t kSegmentHeaderSize = 16;
constexpr uint32_t kNewSegmentSize = 28;
constexpr uint32_t kEmptyNetworkItemSize = 44;

// Reads the item; false (out untouched) when it does not hold together:
// a negative count, a table or record past the end, an end row or
// neighbour index outside the segments, a segment naming itself as its
// neighbour, a label's point index outside its points. With offsets, the
// byte offset of every segment record is stored there too.
bool ReadNetworkRecord(const uint8_t* bytes, size_t size, NetworkRecord* out,
                       std::vector<uint32_t>* offsets = nullptr);
// The item's bytes for the record.
std::vector<uint8_t> WriteNetworkRecord(const NetworkRecord& record);

}  // namespace idef0
