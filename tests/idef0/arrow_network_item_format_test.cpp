// The network item at byte level: a record read from bytes written by hand
// from the layout, written back to the same bytes, and items that do not
// hold together read as no network.
#include <gtest/gtest.h>

#include <string>

#include "idef0/arrow_network_item.h"
#include "tests/idef0/arrow_network_bytes.h"

namespace {

using idef0::NetworkRecord;
using network_test::ItemBytes;
using network_test::kPoint;

// A trunk from end 11 parting into two branches toward ends 12 and 13,
// with a label on the first branch.
std::vector<uint8_t> BranchedItem() {
  return ItemBytes()
      .Header(3, 2, 3)
      .End(11, 1).End(12, 0).End(13, 2)
      .I32(21).I32(22)
      .Segment({}, {1}, {{110, 100}, {110, 150}}, 31, 5 * kPoint, 0)
      .Segment({0, 2}, {}, {{100, 100}, {110, 100}})
      .Segment({}, {1}, {{110, 100}, {110, 50}})
      .bytes;
}

TEST(ArrowNetworkItemFormat, ReadsEveryFieldAndWritesTheSameBytes) {
  const std::vector<uint8_t> bytes = BranchedItem();
  NetworkRecord r;
  std::vector<uint32_t> offsets;
  ASSERT_TRUE(idef0::ReadNetworkRecord(bytes.data(), bytes.size(), &r, &offsets));
  ASSERT_EQ(r.ends.size(), 3u);
  EXPECT_EQ(r.ends[0].object, 11u);
  EXPECT_EQ(r.ends[0].segment, 1);
  EXPECT_EQ(r.members, (std::vector<uint32_t>{21, 22}));
  ASSERT_EQ(r.segments.size(), 3u);
  EXPECT_EQ(r.segments[0].label, 31u);
  EXPECT_EQ(r.segments[0].labelOffset, 5 * kPoint);
  EXPECT_EQ(r.segments[0].labelPoint, 0);
  EXPECT_TRUE(r.segments[0].sink.empty());
  EXPECT_EQ(r.segments[0].source, (std::vector<int16_t>{1}));
  EXPECT_EQ(r.segments[1].sink, (std::vector<int16_t>{0, 2}));
  EXPECT_EQ(r.segments[2].points[1].y, 50 * kPoint);
  // Header 6, ends 18, members 8; segment 0 is 16 + 2 + 2 + 16 = 36 bytes.
  EXPECT_EQ(offsets, (std::vector<uint32_t>{32, 68, 106}));
  EXPECT_EQ(idef0::WriteNetworkRecord(r), bytes);
}

TEST(ArrowNetworkItemFormat, AnEmptyNetworkIsFortyFourBytesOfPlaceholders) {
  const std::vector<uint8_t> expected =
      ItemBytes().Header(0, 0, 0).End(0, 0).I32(0).Segment({}, {}, {}).bytes;
  ASSERT_EQ(expected.size(), idef0::kEmptyNetworkItemSize);
  EXPECT_EQ(idef0::WriteNetworkRecord(NetworkRecord{}), expected);
  // Placeholders are not read: any bytes there still make an empty network.
  std::vector<uint8_t> filled(expected.size(), 0x5A);
  filled[0] = filled[1] = filled[2] = filled[3] = filled[4] = filled[5] = 0;
  NetworkRecord r;
  r.members.push_back(1);
  ASSERT_TRUE(idef0::ReadNetworkRecord(filled.data(), filled.size(), &r));
  EXPECT_TRUE(r.members.empty() && r.ends.empty() && r.segments.empty());
}

// Each case changes one field of the good item (or cuts it) so that the
// item no longer holds together.
TEST(ArrowNetworkItemFormat, ItemsThatDoNotHoldTogetherReadAsNoNetwork) {
  struct Case {
    const char* what;
    size_t at;  // byte offset of the int16 to overwrite
    int value;
    size_t cut;  // bytes cut from the end (when value is unused)
  };
  const Case cases[] = {
      {"end count past the item", 0, 400, 0},
      {"member count past the item", 2, 3000, 0},
      {"segment count past the item", 4, 4, 0},
      {"negative count", 2, -1, 0},
      {"end row naming no segment", 16, 3, 0},
      {"point count past the item", 106 + 14, 3, 0},
      {"neighbour index outside", 68 + 16, 7, 0},
      {"segment its own neighbour", 68 + 16, 1, 0},
      {"label point beyond its points", 32 + 8, 2, 0},
      {"item cut inside the last point", 0, 0, 5},
      {"item cut inside a segment header", 0, 0, 60},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = BranchedItem();
    const std::string what = c.what;
    if (c.cut) {
      bytes.resize(bytes.size() - c.cut);
    } else {
      bytes[c.at] = static_cast<uint8_t>(c.value & 0xFF);
      bytes[c.at + 1] = static_cast<uint8_t>((c.value >> 8) & 0xFF);
    }
    NetworkRecord r;
    r.members.push_back(99);
    EXPECT_FALSE(idef0::ReadNetworkRecord(bytes.data(), bytes.size(), &r)) << what;
    EXPECT_EQ(r.members, (std::vector<uint32_t>{99})) << what << ": the record was touched";
  }
  NetworkRecord r;
  EXPECT_FALSE(idef0::ReadNetworkRecord(BranchedItem().data(), 5, &r));
  EXPECT_FALSE(idef0::ReadNetworkRecord(nullptr, 0, &r));
  // Rows with no segment to name.
  const std::vector<uint8_t> rowsOnly = ItemBytes().Header(1, 0, 0).End(5, 0).I32(0).Segment({}, {}, {}).bytes;
  EXPECT_FALSE(idef0::ReadNetworkRecord(rowsOnly.data(), rowsOnly.size(), &r));
}

}  // namespace
