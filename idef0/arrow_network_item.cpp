/*
 * Converts an arrow network between its stored bytes and vectors. The reader walks a running
 * offset through the header counts, end rows, members and variable-length segments, checking that
 * each stretch fits in the item before reading it, and fills a local record that reaches the
 * caller only on success. The writer appends the same fields in the same order, with a filler
 * entry for an empty table. The two share no state but must agree on the layout, so a change to
 * one needs the matching change in the other.
 */
#include "idef0/arrow_network_item.h"

#include <algorithm>

namespace idef0 {

namespace {

// No bounds check here: the caller must already know that both bytes exist. The cast restores the
// sign, so FF FF reads as -1.
int16_t Read16(const uint8_t* p) { return static_cast<int16_t>(p[0] | p[1] << 8); }

int32_t Read32(const uint8_t* p) {
  // Each byte is widened to unsigned first, because shifting a promoted int left by 24 could reach
  // its sign bit.
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// Keeps only the low 16 bits, so counts passed in must not exceed 32767: 40000 would read back as
// -25536 and the reader would refuse the record.
void Put16(std::vector<uint8_t>* out, int32_t v) {
  out->push_back(static_cast<uint8_t>(v & 0xFF));
  out->push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

void Put32(std::vector<uint8_t>* out, int64_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int shift = 0; shift < 32; shift += 8) out->push_back(static_cast<uint8_t>(u >> shift));
}

// Reads count int16 indexes from p that must all name another segment.
bool ReadIndexes(const uint8_t* p, int16_t count, int16_t segments, int16_t self,
                 std::vector<int16_t>* out) {
  out->clear();
  for (int16_t i = 0; i < count; ++i) {
    const int16_t index = Read16(p + 2 * i);
    if (index < 0 || index >= segments || index == self) return false;
    out->push_back(index);
  }
  return true;
}

// A count of 0 still spans one row: with 2-byte rows, 0 gives 2 and 3 gives 6. The 64-bit result
// keeps the offset sums from overflowing.
int64_t TableSpan(int16_t count, uint32_t rowSize) {
  return static_cast<int64_t>(std::max<int16_t>(count, 1)) * rowSize;
}

}  // namespace

bool ReadNetworkRecord(const uint8_t* bytes, size_t size, NetworkRecord* out,
                       std::vector<uint32_t>* offsets) {
  if (!bytes || size < kNetworkHeaderSize) return false;
  const int16_t nEnds = Read16(bytes);
  const int16_t nMembers = Read16(bytes + 2);
  const int16_t nSegments = Read16(bytes + 4);
  if (nEnds < 0 || nMembers < 0 || nSegments < 0) return false;
  if (nEnds > 0 && nSegments == 0) return false;  // rows naming no segment
  const auto total = static_cast<int64_t>(size);
  int64_t at = kNetworkHeaderSize;
  if (at + TableSpan(nEnds, kNetworkEndRowSize) > total) return false;
  NetworkRecord record;
  for (int16_t i = 0; i < nEnds; ++i) {
    const uint8_t* row = bytes + at + static_cast<int64_t>(i) * kNetworkEndRowSize;
    NetworkEndRow end{static_cast<store::ObjectId>(Read32(row)), Read16(row + 4)};
    if (end.segment < 0 || end.segment >= nSegments) return false;
    record.ends.push_back(end);
  }
  at += TableSpan(nEnds, kNetworkEndRowSize);
  if (at + TableSpan(nMembers, 4) > total) return false;
  for (int16_t i = 0; i < nMembers; ++i)
    record.members.push_back(static_cast<store::ObjectId>(Read32(bytes + at + 4 * i)));
  at += TableSpan(nMembers, 4);
  std::vector<uint32_t> starts;
  for (int16_t k = 0; k < nSegments; ++k) {
    // The fixed part must fit before its counts can be read; the full length is checked once they
    // are known.
    if (at + kSegmentHeaderSize > total) return false;
    const uint8_t* s = bytes + at;
    NetworkSegmentRecord segment;
    segment.label = static_cast<store::ObjectId>(Read32(s));
    segment.labelOffset = Read32(s + 4);
    segment.labelPoint = Read16(s + 8);
    const int16_t nSink = Read16(s + 10);
    const int16_t nSource = Read16(s + 12);
    const int16_t nPoints = Read16(s + 14);
    if (nSink < 0 || nSource < 0 || nPoints < 0) return false;
    // One sink, no source and two points take 16 + 2 + 2 + 16 = 36 bytes.
    const int64_t length =
        kSegmentHeaderSize + TableSpan(nSink, 2) + TableSpan(nSource, 2) + TableSpan(nPoints, 8);
    if (at + length > total) return false;
    // Without a label the point index is not checked. With one and three points, -1 to 2 pass.
    if (segment.label != 0 && (segment.labelPoint < -1 || segment.labelPoint >= nPoints))
      return false;
    const uint8_t* lists = s + kSegmentHeaderSize;
    // Indexes are tested against the total count, so a segment may name one that comes later.
    if (!ReadIndexes(lists, nSink, nSegments, k, &segment.sink)) return false;
    lists += TableSpan(nSink, 2);
    if (!ReadIndexes(lists, nSource, nSegments, k, &segment.source)) return false;
    lists += TableSpan(nSource, 2);
    for (int16_t i = 0; i < nPoints; ++i)
      segment.points.push_back({Read32(lists + 8 * i), Read32(lists + 8 * i + 4)});
    starts.push_back(static_cast<uint32_t>(at));
    record.segments.push_back(std::move(segment));
    at += length;
  }
  *out = std::move(record);
  if (offsets) *offsets = std::move(starts);
  return true;
}

std::vector<uint8_t> WriteNetworkRecord(const NetworkRecord& record) {
  std::vector<uint8_t> out;
  Put16(&out, static_cast<int32_t>(record.ends.size()));
  Put16(&out, static_cast<int32_t>(record.members.size()));
  Put16(&out, static_cast<int32_t>(record.segments.size()));
  for (const NetworkEndRow& end : record.ends) {
    Put32(&out, end.object);
    Put16(&out, end.segment);
  }
  if (record.ends.empty()) out.insert(out.end(), kNetworkEndRowSize, 0);
  for (store::ObjectId member : record.members) Put32(&out, member);
  if (record.members.empty()) out.insert(out.end(), 4, 0);
  auto putList = [&out](const std::vector<int16_t>& list) {
    for (int16_t index : list) Put16(&out, index);
    // The filler is -1 here, not zero; the stored count of 0 makes the reader step over it.
    if (list.empty()) Put16(&out, -1);
  };
  auto putSegment = [&](const NetworkSegmentRecord& s) {
    Put32(&out, s.label);
    Put32(&out, s.labelOffset);
    Put16(&out, s.labelPoint);
    Put16(&out, static_cast<int32_t>(s.sink.size()));
    Put16(&out, static_cast<int32_t>(s.source.size()));
    Put16(&out, static_cast<int32_t>(s.points.size()));
    putList(s.sink);
    putList(s.source);
    for (const store::RoutePoint& p : s.points) {
      Put32(&out, p.x);
      Put32(&out, p.y);
    }
    if (s.points.empty()) out.insert(out.end(), 8, 0);
  };
  for (const NetworkSegmentRecord& s : record.segments) putSegment(s);
  // A wholly empty record thus takes 6 + 6 + 4 + 28 = 44 bytes.
  if (record.segments.empty()) putSegment(NetworkSegmentRecord{});
  return out;
}

}  // namespace idef0
