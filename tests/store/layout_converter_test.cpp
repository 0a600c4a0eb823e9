#include "store/layout_converter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace store {
namespace {

using Bytes = std::vector<uint8_t>;

struct Outcome {
  int16_t result;
  Bytes bytes;
};

Outcome Convert(const Bytes& source, const char* layout, int from = 1, int to = 0) {
  uint32_t size = 0;
  int16_t r = MeasureWithLayout(source.data(), static_cast<uint32_t>(source.size()),
                                static_cast<int16_t>(from), static_cast<int16_t>(to), layout, &size);
  if (r != kLayoutOk) return {r, {}};
  Bytes target(size + 1, 0xEE);
  r = ConvertWithLayout(source.data(), static_cast<uint32_t>(source.size()),
                        static_cast<int16_t>(from), static_cast<int16_t>(to), layout,
                        target.data(), size);
  EXPECT_EQ(target[size], 0xEE) << "wrote past the measured size";
  target.resize(size);
  return {r, r == kLayoutOk ? target : Bytes{}};
}

Bytes Seq(size_t n) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i + 1);
  return b;
}

TEST(LayoutConverter, ReversesEachFourByteValue) {
  Outcome o = Convert(Seq(16), "4LW");
  ASSERT_EQ(o.result, kLayoutOk);
  EXPECT_EQ(o.bytes, (Bytes{4, 3, 2, 1, 8, 7, 6, 5, 12, 11, 10, 9, 16, 15, 14, 13}));
  EXPECT_EQ(Convert(Seq(15), "4LW").result, kLayoutDoesNotFit);
  EXPECT_EQ(Convert(Seq(17), "4LW").result, kLayoutDoesNotFit);
}

// Every element name with its width and conversion, built from the element
// table: 1-byte types copied, 2-byte exchanged, 4-byte and 8-byte reversed.
TEST(LayoutConverter, ElementTable) {
  struct Case {
    const char* layout;
    Bytes expected;
  };
  const Case cases[] = {
      {"b", {1}},
      {"c", {1}},
      {"BL", {2, 1}},
      {"SW", {2, 1}},
      {"hw", {2, 1}},
      {"npr", {2, 1}},
      {"CD", {4, 3, 2, 1}},
      {"HD", {4, 3, 2, 1}},
      {"LW", {4, 3, 2, 1}},
      {"MD", {4, 3, 2, 1}},
      {"PR", {4, 3, 2, 1}},
      {"SZ", {4, 3, 2, 1}},
      {"w", {4, 3, 2, 1}},
      {"fw", {4, 3, 2, 1}},
      {"fpr", {4, 3, 2, 1}},
      {"d", {8, 7, 6, 5, 4, 3, 2, 1}},
      {"fd", {8, 7, 6, 5, 4, 3, 2, 1}},
  };
  for (const Case& c : cases) {
    Outcome o = Convert(Seq(c.expected.size()), c.layout);
    EXPECT_EQ(o.result, kLayoutOk) << c.layout;
    EXPECT_EQ(o.bytes, c.expected) << c.layout;
    // Between equal orders every type is copied.
    EXPECT_EQ(Convert(Seq(c.expected.size()), c.layout, 0, 0).bytes, Seq(c.expected.size()))
        << c.layout;
  }
}

TEST(LayoutConverter, CountsRepeatGroupsAndElements) {
  // One SW, two CD, three MD.
  Outcome o = Convert(Seq(22), "SW2CD3MD");
  ASSERT_EQ(o.result, kLayoutOk);
  EXPECT_EQ(o.bytes, (Bytes{2, 1, 6, 5, 4, 3, 10, 9, 8, 7, 14, 13, 12, 11, 18, 17, 16, 15,
                            22, 21, 20, 19}));
  // A group count repeats the whole group: 2 x (SW LW).
  o = Convert(Seq(12), "2SWLW");
  ASSERT_EQ(o.result, kLayoutOk);
  EXPECT_EQ(o.bytes, (Bytes{2, 1, 6, 5, 4, 3, 8, 7, 12, 11, 10, 9}));
  // Empty groups are skipped; zero and empty numbers mean 1.
  EXPECT_EQ(Convert(Seq(6), ",SW,,0LW,").bytes, (Bytes{2, 1, 6, 5, 4, 3}));
}

TEST(LayoutConverter, VariableCounts) {
  EXPECT_EQ(Convert({}, "vLW").result, kLayoutOk);
  EXPECT_EQ(Convert(Seq(6), "vLW").result, kLayoutDoesNotFit);
  EXPECT_EQ(Convert(Seq(8), "vLW").bytes, (Bytes{4, 3, 2, 1, 8, 7, 6, 5}));
  // A variable last element takes the rest; a remainder that is not a whole
  // number of elements is malformed.
  EXPECT_EQ(Convert(Seq(6), "SWvSW").bytes, (Bytes{2, 1, 4, 3, 6, 5}));
  EXPECT_EQ(Convert(Seq(5), "SWvSW").result, kLayoutMalformed);
  // A variable element after the end stands for nothing.
  EXPECT_EQ(Convert(Seq(2), "SW,vb").bytes, (Bytes{2, 1}));
  EXPECT_EQ(Convert(Seq(2), "SW,SW").result, kLayoutDoesNotFit);
}

TEST(LayoutConverter, ReferencedCounts) {
  // The first word is 3 in the file's order: three MD values follow.
  Bytes three = {0, 3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  Outcome o = Convert(three, "SW,1*1MD");
  ASSERT_EQ(o.result, kLayoutOk);
  EXPECT_EQ(o.bytes, (Bytes{3, 0, 4, 3, 2, 1, 8, 7, 6, 5, 12, 11, 10, 9}));
  // A zero value takes the default count.
  o = Convert({0, 0, 1, 2, 3, 4}, "SW,1*1MD");
  ASSERT_EQ(o.result, kLayoutOk);
  EXPECT_EQ(o.bytes, (Bytes{0, 0, 4, 3, 2, 1}));
  // Without a default a zero value means none.
  EXPECT_EQ(Convert({0, 0}, "SW,1*MD").bytes, (Bytes{0, 0}));
  // g.e: the second element of group 1; .e: an element of the present pass.
  o = Convert({9, 0, 2, 0xA, 0xB, 0xC, 0xD}, "bSW,1.2*b,vb");
  ASSERT_EQ(o.result, kLayoutOk);
  EXPECT_EQ(o.bytes, (Bytes{9, 2, 0, 0xA, 0xB, 0xC, 0xD}));
  o = Convert({0, 2, 1, 2, 3, 4}, "SW.1*SW");
  ASSERT_EQ(o.result, kLayoutOk);
  EXPECT_EQ(o.bytes, (Bytes{2, 0, 2, 1, 4, 3}));
  // The arrow network's layout refers to the first three groups.
  Bytes net = {0, 1, 0, 1, 0, 0,           // ends 1, members 1, segments 0
               1, 2, 3, 4, 5, 6,           // one end: MD SW
               7, 8, 9, 10,                // one member: MD
               0, 0, 0, 0, 0, 0, 0, 0,     // the default segment: MD CD
               0, 0, 0, 0, 0, 0, 0, 0,     // SW SW SW SW
               0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // SW SW CD CD
               0xAA};
  FillLayoutTable();
  const char* layout = nullptr;
  FindLayoutForTag(63499, &layout);
  ASSERT_NE(layout, nullptr);
  o = Convert(net, layout);
  ASSERT_EQ(o.result, kLayoutOk);
  EXPECT_EQ(o.bytes[0], 1);
  EXPECT_EQ((Bytes(o.bytes.begin() + 6, o.bytes.begin() + 16)),
            (Bytes{4, 3, 2, 1, 6, 5, 10, 9, 8, 7}));
  EXPECT_EQ(o.bytes.back(), 0xAA);
}

TEST(LayoutConverter, MalformedLayouts) {
  const char* bad[] = {
      "XY",         // no such name
      "SWvSWSW",    // "v" before another element
      "vLW,SW",     // a variable group that is not the last
      "vSWvb",      // a variable element inside a variable group
      "2*1SW",      // a reference to the group being compiled
      "SW,3*1SW",   // a reference to a later group
      "MD,1*1SW",   // MD is never a count
      "PR,1*1SW",   // nor PR
      "s,1*1SW",    // nor a string
      "SW.5*SW",    // element 5 of the pass is not compiled yet
      "SW,1.3*SW",  // group 1 has one element
      "123456789012SW",  // more than 11 digits
      "SW.*SW",
      "SW,5",       // a count without an element
      "SW,v",
  };
  for (const char* layout : bad) {
    EXPECT_EQ(Convert({0, 1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, layout).result, kLayoutMalformed)
        << layout;
  }
  // Between equal orders the size is the source size without compiling.
  uint32_t size = 0;
  Bytes b = Seq(5);
  EXPECT_EQ(MeasureWithLayout(b.data(), 5, 0, 0, "XY", &size), kLayoutOk);
  EXPECT_EQ(size, 5u);
  // ... but the conversion itself still checks the layout.
  Bytes out(5);
  EXPECT_EQ(ConvertWithLayout(b.data(), 5, 0, 0, "XY", out.data(), 5), kLayoutMalformed);
}

TEST(LayoutConverter, Strings) {
  EXPECT_EQ(Convert({'A', 'B', 0}, "s").bytes, (Bytes{'A', 'B', 0}));
  EXPECT_EQ(Convert({'A', 0, 'B'}, "s").result, kLayoutDoesNotFit);
  EXPECT_EQ(Convert({'A', 0, 'B'}, "vs").result, kLayoutMalformed);
  EXPECT_EQ(Convert({'A', 0, 'B', 0}, "vs").bytes, (Bytes{'A', 0, 'B', 0}));
  EXPECT_EQ(Convert({'A', 'B'}, "s").result, kLayoutMalformed);
  // Line ends: a line feed after every carriage return towards order 0,
  // every line feed dropped towards order 1.
  EXPECT_EQ(Convert({'A', '\r', 0}, "sc", 1, 0).bytes, (Bytes{'A', '\r', '\n', 0}));
  EXPECT_EQ(Convert({'A', '\r', '\n', 0}, "sc", 0, 1).bytes, (Bytes{'A', '\r', 0}));
  // A stray line feed is dropped too, and the size measured is the size
  // written.
  EXPECT_EQ(Convert({'\n', 'A', 0, 'B', 0}, "2sc", 0, 1).bytes, (Bytes{'A', 0, 'B', 0}));
  // A text that grows cannot be converted in place.
  Bytes text = {'A', '\r', 0, 0};
  EXPECT_EQ(ConvertWithLayout(text.data(), 3, 1, 0, "sc", text.data(), 4), kLayoutDoesNotFit);
  // A target too small is refused before anything is written.
  Bytes small(3, 0xEE);
  EXPECT_EQ(ConvertWithLayout(text.data(), 3, 1, 0, "sc", small.data(), 3), kLayoutDoesNotFit);
  EXPECT_EQ(small, (Bytes{0xEE, 0xEE, 0xEE}));
}

TEST(LayoutConverter, SizesOfTheFixedLayouts) {
  struct Case {
    const char* layout;
    size_t size;
  };
  const Case cases[] = {{"hwhww64c", 72}, {"hww64c64c", 134}, {"SWSZ", 6},
                        {"26LW", 104},    {"10LW", 40},        {"32c,LW", 36},
                        {"4BL,2SW,2LW", 20}, {"4BL,2SW,2LW,3SW", 26}, {"4BL,2SW,2LW,4SW", 28},
                        {"LW,2CD,2LW", 20}, {"3MD", 12},       {"8c,LW", 12}};
  for (const Case& c : cases) {
    EXPECT_EQ(Convert(Bytes(c.size, 0), c.layout).result, kLayoutOk) << c.layout;
    EXPECT_NE(Convert(Bytes(c.size + 2, 0), c.layout).result, kLayoutOk) << c.layout;
  }
}

TEST(LayoutConverter, InPlaceAndEvenSwitch) {
  Bytes b = Seq(6);
  EXPECT_EQ(ConvertWithLayout(b.data(), 6, 1, 0, "SWLW", b.data(), 6), kLayoutOk);
  EXPECT_EQ(b, (Bytes{2, 1, 6, 5, 4, 3}));
  // With the even-size switch a layout covering 5 bytes fits 6.
  Bytes src = Seq(6), out(6);
  ConversionDescriptor d{src.data(), 6, 1, 1, 0, "SWSWb"};
  EXPECT_EQ(convert_record(&d, out.data()), kLayoutOk);
  d.evenSize = 0;
  EXPECT_EQ(convert_record(&d, out.data()), kLayoutDoesNotFit);
}

TEST(LayoutConverter, LineEndPasses) {
  const uint8_t in[] = {'a', '\r', 'b', 0, 'x'};
  uint8_t out[16] = {};
  int32_t length = 5;
  InsertLineFeeds(in, out, &length);
  EXPECT_EQ(length, 5);
  EXPECT_EQ(std::memcmp(out, "a\r\nb", 5), 0);
  const uint8_t crlf[] = {'a', '\r', '\n', 'b'};
  length = 4;
  RemoveLineFeeds(crlf, out, &length);
  EXPECT_EQ(length, 3);
  EXPECT_EQ(std::memcmp(out, "a\rb", 3), 0);
  EXPECT_EQ(AlignLength(5, 0), 6);
  EXPECT_EQ(AlignLength(5, 1), 6);
  EXPECT_EQ(AlignLength(5, 2), 8);
  EXPECT_EQ(AlignLength(5, 3), 5);
}

TEST(LayoutTable, RowsAndBaseLayouts) {
  FillLayoutTable();
  const LayoutTable& t = GetLayoutTable();
  int perBase[kBaseLayoutCount] = {};
  for (int i = 0; i < kFilledLayoutEntries; ++i) {
    for (int b = 0; b < kBaseLayoutCount; ++b)
      if (t.entries[i].layout == t.base[b]) ++perBase[b];
  }
  EXPECT_EQ(perBase[0], 33);
  EXPECT_EQ(perBase[1], 34);
  EXPECT_EQ(perBase[2], 10);
  EXPECT_EQ(perBase[3], 12);
  EXPECT_EQ(perBase[4], 3);
  EXPECT_EQ(perBase[5], 1);
  struct Case {
    AttributeTag tag;
    const char* layout;
  };
  const Case cases[] = {{63558, "BL"},  {53254, "BL"},       {63507, "SW"},
                        {63557, "SW"},  {64806, "SW"},       {63517, "MD"},
                        {64800, "LW"},  {63512, "vLW"},      {63568, "s"},
                        {53248, "vb"},  {63501, "3MD"},      {63488, "MD,SW,2*1MD,vb"},
                        {63489, "SW2CD3MD"}, {63491, "vMD"}, {63506, "MDSW"},
                        {63508, "SW21SW5BLSW4BLs2BLvb"}, {63496, ""}, {64512, ""},
                        {63521, "8c,LW"}, {63526, "4BL,2SW,2LW,4SW"}, {63515, "LW,2CD,2LW"}};
  for (const Case& c : cases) {
    const char* layout = nullptr;
    FindLayoutForTag(c.tag, &layout);
    ASSERT_NE(layout, nullptr) << c.tag;
    EXPECT_STREQ(layout, c.layout) << c.tag;
  }
  const char* untouched = "kept";
  FindLayoutForTag(1234, &untouched);
  EXPECT_STREQ(untouched, "kept");
  // The style record: 68 comma-separated groups of 86 element names.
  const char* style = nullptr;
  FindLayoutForTag(63576, &style);
  ASSERT_NE(style, nullptr);
  int groups = 1, names = 0;
  for (const char* p = style; *p; ++p) {
    groups += *p == ',';
    names += (p[0] == 'S' && p[1] == 'W') || (p[0] == 'L' && p[1] == 'W') ||
             (p[0] == 'B' && p[1] == 'L');
  }
  EXPECT_EQ(groups, 68);
  EXPECT_EQ(names, 86);
}

TEST(LayoutTable, StyleRecordSize) {
  // Counted by hand from the layout: every group's byte size summed.
  FillLayoutTable();
  const char* style = nullptr;
  FindLayoutForTag(63576, &style);
  std::string s = style;
  // Sizes: LW 4, SW 2, BL 2.
  size_t total = 0;
  size_t pos = 0;
  while (pos < s.size()) {
    size_t n = 0;
    while (pos < s.size() && isdigit(static_cast<unsigned char>(s[pos]))) n = n * 10 + (s[pos++] - '0');
    if (s[pos] == ',') {
      ++pos;
      continue;
    }
    size_t width = s.compare(pos, 2, "LW") == 0 ? 4 : 2;
    total += (n ? n : 1) * width;
    pos += 2;
  }
  EXPECT_EQ(Convert(Bytes(total, 0), style).result, kLayoutOk);
  EXPECT_EQ(Convert(Bytes(total - 2, 0), style).result, kLayoutDoesNotFit);
}

TEST(LayoutConverter, GetConversionOrders) {
  int32_t source = 7, target = 7;
  SetReadingOtherByteOrder(true);
  GetConversionOrders(&source, &target);
  EXPECT_EQ(source, 1);
  EXPECT_EQ(target, 0);
  SetReadingOtherByteOrder(false);
  GetConversionOrders(&source, &target);
  EXPECT_EQ(source, 0);
}

}  // namespace
}  // namespace store

namespace store {
namespace {

// A record written by hand as a list of pieces: n values of a width (1 for
// copied bytes) or a literal string. The input holds each value most
// significant byte first, the expected output least significant first.
struct Piece {
  int width;  // 1, 2, 4 or 0 for a string
  int count;
  const char* text;
};
void BuildRecord(const std::vector<Piece>& pieces, Bytes* in, Bytes* out) {
  uint8_t next = 1;
  for (const Piece& p : pieces) {
    if (p.width == 0) {
      for (const char* c = p.text; ; ++c) {
        in->push_back(static_cast<uint8_t>(*c));
        out->push_back(static_cast<uint8_t>(*c));
        if (!*c) break;
      }
      continue;
    }
    for (int i = 0; i < p.count; ++i) {
      Bytes value;
      for (int b = 0; b < p.width; ++b) value.push_back(next++);
      in->insert(in->end(), value.begin(), value.end());
      out->insert(out->end(), value.rbegin(), value.rend());
    }
  }
}

TEST(LayoutTable, OwnLayoutsOnHandMadeRecords) {
  FillLayoutTable();
  struct Case {
    AttributeTag tag;
    std::vector<Piece> pieces;
  };
  const Case cases[] = {
      {63501, {{4, 3, nullptr}}},
      {63489, {{2, 1, nullptr}, {4, 2, nullptr}, {4, 3, nullptr}}},
      {63491, {{4, 5, nullptr}}},
      {63515, {{4, 1, nullptr}, {4, 2, nullptr}, {4, 2, nullptr}}},
      {63526, {{2, 4, nullptr}, {2, 2, nullptr}, {4, 2, nullptr}, {2, 4, nullptr}}},
      {63521, {{1, 8, nullptr}, {4, 1, nullptr}}},
      {53248, {{1, 5, nullptr}}},
      {63508, {{2, 1, nullptr}, {2, 21, nullptr}, {2, 5, nullptr}, {2, 1, nullptr},
               {2, 4, nullptr}, {0, 0, "name"}, {2, 2, nullptr}, {1, 3, nullptr}}},
      {63512, {{4, 4, nullptr}}},
      {63568, {{0, 0, "text"}}},
  };
  for (const Case& c : cases) {
    Bytes in, expected;
    BuildRecord(c.pieces, &in, &expected);
    const char* layout = nullptr;
    FindLayoutForTag(c.tag, &layout);
    ASSERT_NE(layout, nullptr) << c.tag;
    Outcome o = Convert(in, layout);
    EXPECT_EQ(o.result, kLayoutOk) << c.tag << " " << layout;
    EXPECT_EQ(o.bytes, expected) << c.tag << " " << layout;
    // A byte short fails, unless the layout ends in a variable element.
    if (in.size() > 1 && !std::strchr(layout, 'v')) {
      in.pop_back();
      EXPECT_NE(Convert(in, layout).result, kLayoutOk) << c.tag << " one byte short";
    }
  }
}

}  // namespace
}  // namespace store
