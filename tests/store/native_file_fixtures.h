// Native files built byte by byte from the format's description, never by
// the program's writer: the generator and the diagrams the byte-level tests
// and the program tests read.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "store/object_table.h"

namespace store::fixtures {

// ---- The generator ----

struct Gen {
  std::vector<uint8_t> b;
  bool big = false;  // the other byte order
  void u8(int v) { b.push_back(static_cast<uint8_t>(v)); }
  void i16(int v) {
    uint16_t u = static_cast<uint16_t>(v);
    if (big) { u8(u >> 8); u8(u & 0xFF); } else { u8(u & 0xFF); u8(u >> 8); }
  }
  void i32(int64_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    if (big) { for (int i = 3; i >= 0; --i) u8(static_cast<int>((u >> (8 * i)) & 0xFF)); }
    else { for (int i = 0; i < 4; ++i) u8(static_cast<int>((u >> (8 * i)) & 0xFF)); }
  }
  void text(const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }
  void zeros(size_t n) { b.insert(b.end(), n, 0); }
};

// A record as fields at offsets of the stored layout.
struct Rec {
  int size = 132;
  std::vector<std::tuple<int, int, int64_t>> fields;  // offset, width, value
  Rec& f(int off, int width, int64_t v) {
    fields.emplace_back(off, width, v);
    return *this;
  }
  void put(Gen& g) const {
    std::vector<uint8_t> bytes(static_cast<size_t>(size), 0);
    for (auto [off, width, v] : fields) {
      uint32_t u = static_cast<uint32_t>(v);
      for (int i = 0; i < width; ++i) {
        int shift = g.big ? 8 * (width - 1 - i) : 8 * i;
        bytes[static_cast<size_t>(off + i)] = static_cast<uint8_t>((u >> shift) & 0xFF);
      }
    }
    g.b.insert(g.b.end(), bytes.begin(), bytes.end());
  }
};

// The current record's common part: Child 0, Next 4, Parent 8, Kind 12,
// Flags 16, UserData 24, geometry 28..40, Shape 44, Fill 46, LineType 48,
// Text 60, text geometry 64..76.
inline Rec Current(int child, int next, int parent, int kind) {
  Rec r;
  r.f(0, 4, child).f(4, 4, next).f(8, 4, parent).f(12, 4, kind);
  return r;
}

inline void SettingsBlock(Gen& g, int version) {
  g.i32(218);
  g.i16(257);
  for (int i = 0; i < 7; ++i) g.i16(0);
  g.i16(30);
  for (int v : {1001, 1002, 1003, 1004, 1005, 1006}) g.i32(v);   // RectW .. OvalH
  for (int v : {11, 12, 13, 14}) g.i16(v);                       // wedge, polygon
  g.i32(2001);                                                   // ConnW
  g.i32(2002);                                                   // ConnL
  for (int v : {21, 22, 23, 24}) g.i16(v);                       // ConnDst .. ConnStd
  if (version >= 26) g.i16(25);                                  // ConnLock
  if (version >= 28) g.i16(26);                                  // ConnBridge
  for (int v : {27, 28, 29, 30}) g.i16(v);                       // ConnOrient .. ConnTxtH
  for (int v : {3001, 3002, 3003}) g.i32(v);                     // ConnCurve, LineStyle, LineThick
  g.i16(31);                                                     // LineColor
  g.i32(3004);                                                   // FillStyle
  g.i16(32);                                                     // FillColor
  std::string face = "Arial";
  g.text(face);
  g.zeros(64 - face.size());
  for (int v : {40, 1, 0, 2}) g.i16(v);                          // FontSize .. FontColor
  g.i32(4000);                                                   // FontMaxChars
  for (int v : {1, 0, 1}) g.i16(v);                              // print options
  g.i32(0x00020003);                                             // ChartSize
  g.i32(0x00640064);                                             // PageScale
  for (int v : {1, 72, 73, 74, 75, 0, 1, 1, 0, 8}) g.i16(v);     // border .. GridSize
  g.i32(5001);                                                   // MorphCode
  g.i16(51);                                                     // AttachMorph
}

inline void ColourTable(Gen& g) {
  for (int i = 0; i < 16; ++i) {
    g.i16(i * 10);
    g.i16(i * 10 + 1);
    g.i16(i * 10 + 2);
  }
}

// The text header of version 35 (21 bytes), of a byte-swapped file (no
// maximum, a pad byte) and of version 12 and earlier (no selection).
inline void TextHeader(Gen& g, int version, const std::string& chars) {
  g.i16(12);                 // line height
  g.i16(10);                 // point size
  g.i16(1);                  // centred
  g.i16(static_cast<int>(chars.size()));
  if (!g.big) g.i16(500);    // maximum length
  g.i16(0);                  // font row
  g.u8(2);                   // italic
  if (g.big) g.u8(0);
  g.i16(5);                  // colour
  g.i16(11);                 // font height
  if (version > 12) {
    g.i16(1);
    g.i16(2);
  }
  g.text(chars);
}

// A minimal Windows metafile: the 18-byte header and the end record.
inline std::vector<uint8_t> TinyMetafile() {
  return {1, 0, 9, 0, 0, 3, 12, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0};
}

// What a test changes in the version-35 diagram below.
struct Diagram35Parts {
  std::vector<uint8_t> attributes = {0x41, 0x9C, 4, 0, 0, 0, 'a', 't', 't', 'r'};
  int64_t textCenterX = 101 << 13;
  // Points of node 21, which is then a polyline instead of a picture.
  std::vector<std::pair<int64_t, int64_t>> polyline;
};

inline std::vector<uint8_t> Cat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A version-35 diagram: root 1 {holder 2, diagram 3, copy 4, undo 5};
// page 7 {head 8, nodes 9, connectors 10, regions 11}; node 20 with text
// and attribute list; picture node 21; connector 30 from 20 to 21.
inline std::vector<uint8_t> Diagram35(bool big, const Diagram35Parts& parts = {}) {
  Gen g;
  g.big = big;
  g.text("RLPCDG35  ");
  g.i16(35);
  g.i32(30);
  SettingsBlock(g, 35);
  if (big) g.zeros(12);
  g.i32(0);                 // no font table
  ColourTable(g);
  if (big) g.zeros(120); else g.i32(0);
  auto obj = [&](int id, const Rec& r) {
    g.i32(id);
    r.put(g);
  };
  obj(1, Current(2, 0, 0, 0));
  obj(2, Current(0, 3, 1, 0));
  obj(3, Current(7, 4, 1, 1));
  obj(7, Current(8, 0, 3, 2).f(104, 2, 4).f(92, 4, 1));
  g.u8(2);
  g.text("P1");
  obj(8, Current(0, 9, 7, 0));
  obj(9, Current(20, 10, 7, 0));
  const std::vector<uint8_t>& attributes = parts.attributes;
  obj(20, Current(0, 21, 9, 4)
              .f(16, 4, ObjectFlag::USERDATA)
              .f(20, 4, 77)
              .f(24, 4, static_cast<int64_t>(attributes.size()))
              .f(28, 4, 100 << 13).f(32, 4, 200 << 13).f(36, 4, 40 << 13).f(40, 4, 60 << 13)
              .f(44, 2, 1).f(46, 2, 2).f(48, 4, 3).f(52, 4, 4 << 13).f(56, 4, 0x01020304)
              .f(60, 4, 1)
              .f(64, 4, parts.textCenterX).f(68, 4, 201 << 13).f(72, 4, 20 << 13).f(76, 4, 50 << 13)
              .f(88, 2, 0).f(98, 4, 0).f(102, 4, 0));
  TextHeader(g, 35, "Hello");
  g.b.insert(g.b.end(), attributes.begin(), attributes.end());
  if (!parts.polyline.empty()) {
    obj(21, Current(0, 0, 9, 4).f(44, 2, ShapeCode::Polyline).f(48, 4, 1)
                .f(28, 4, 10 << 13).f(32, 4, 10 << 13).f(36, 4, 4 << 13).f(40, 4, 4 << 13));
    g.i16(static_cast<int>(parts.polyline.size() * 8));
    for (auto [x, y] : parts.polyline) {
      g.i32(x);
      g.i32(y);
    }
  } else {
    std::vector<uint8_t> meta = TinyMetafile();
    obj(21, Current(0, 0, 9, 4).f(44, 2, 6).f(90, 4, 1).f(28, 4, 10 << 13));
    g.i32(static_cast<int64_t>(meta.size()));
    g.i16(0); g.i16(0); g.i16(50); g.i16(60);   // frame
    g.i16(0); g.i16(60); g.i16(50);             // metafile slot, width, height
    g.b.insert(g.b.end(), meta.begin(), meta.end());
  }
  obj(10, Current(30, 11, 7, 0));
  obj(30, Current(0, 0, 10, 8)
              .f(16, 4, ObjectFlag::GROUPMEMBER)
              .f(44, 2, 20)
              .f(88, 1, 3).f(89, 1, 4).f(90, 1, 5).f(91, 1, 6)
              .f(92, 4, 7).f(96, 2, 8).f(98, 2, 9).f(100, 4, 0).f(104, 4, 0)
              .f(108, 4, 20).f(112, 4, 21).f(116, 4, 1));
  g.i16(16);
  for (int v : {1 << 13, 2 << 13, 3 << 13, 4 << 13}) g.i32(v);
  obj(11, Current(0, 0, 7, 256));
  obj(4, Current(0, 5, 1, 0));
  obj(5, Current(0, 0, 1, 0));
  return g.b;
}

// An old file without magic: the version word at 0, the highest id at 2,
// then the blocks of its version and 112-byte records with int16 ids.
struct OldFile {
  Gen g;
  explicit OldFile(int version) {
    g.i16(version);
    g.i32(20);
    if (version <= 13) {
      g.zeros(76);
    } else {
      g.zeros(version >= 17 ? 196 : 194);
    }
    if (version >= 20) g.i32(0);         // font table
    if (version >= 16) ColourTable(g);
    if (version <= 20) g.zeros(123); else g.i32(0);
    g.zeros(404);                        // old defaults
  }
  void obj(int id, const Rec& r) {
    g.i16(id);
    r.put(g);
  }
};

// The earlier record: links at 0, 2, 4 (int16), text at 12, kind at 24,
// fill at 40, flags at 44, shape at 48, geometry at 56..68.
inline Rec Old(int child, int next, int parent, int kind) {
  Rec r;
  r.size = 112;
  r.f(0, 2, child).f(2, 2, next).f(4, 2, parent).f(24, 4, kind);
  return r;
}

// A diagram file of the other byte order up to its colour table: magic,
// version, highest id 20, settings, the 12 extra bytes, no font table.
inline Gen OtherOrderDiagramStart(int version) {
  Gen g;
  g.big = true;
  g.text("RLPCDG" + std::to_string(version) + "  ");
  g.i16(version);
  g.i32(20);
  SettingsBlock(g, version);
  g.zeros(12);
  g.i32(0);
  return g;
}

// ---- Attribute lists of files ----

// Items as a machine of the other byte order writes them: the glossary
// (its 104-byte header of 26 values, no entries), one 32-bit value, and an
// item of a tag without layout, whose 3 bytes stay as they are.
inline std::vector<uint8_t> ForeignItems() {
  Gen g;
  g.big = true;
  auto item = [&g](int tag, const std::vector<uint8_t>& data) {
    g.i16(tag);
    g.i32(static_cast<int64_t>(data.size()));
    g.b.insert(g.b.end(), data.begin(), data.end());
    if (data.size() & 1) g.u8(0);
  };
  Gen glossary;
  glossary.big = true;
  for (int i = 0; i < 26; ++i) glossary.i32(1000 + i);
  item(63511, glossary.b);
  item(63505, {1, 2, 3, 4});
  item(4321, {7, 8, 9});
  return g.b;
}

// Version 28 from the other byte order: earlier 112-byte records with
// 16-bit ids, node 6 with a text and the list.
inline std::vector<uint8_t> Swapped28(const std::vector<uint8_t>& list) {
  Gen g = OtherOrderDiagramStart(28);
  ColourTable(g);
  g.zeros(120);  // the printer block
  for (auto [id, r] : {std::pair{1, Old(2, 0, 0, 0)}, {2, Old(0, 3, 1, 0)}, {3, Old(4, 7, 1, 1)},
                       {4, Old(5, 0, 3, 2).f(88, 2, 1)}}) {
    g.i16(id);
    r.put(g);
  }
  g.u8(0);  // the page's name
  g.i16(5);
  Old(6, 0, 4, 0).put(g);
  g.i16(6);
  Old(0, 0, 5, 4)
      .f(12, 4, 1).f(44, 4, ObjectFlag::USERDATA).f(48, 2, 1).f(28, 4, 1)
      .f(56, 4, 100 << 13).f(60, 4, 100 << 13).f(64, 4, 20 << 13).f(68, 4, 40 << 13)
      .f(96, 2, 1).f(98, 2, 2).f(100, 2, 11).f(102, 2, 42)
      .f(104, 4, static_cast<int64_t>(list.size()))
      .put(g);
  TextHeader(g, 28, "Mac");
  g.b.insert(g.b.end(), list.begin(), list.end());
  for (auto [id, r] : {std::pair{7, Old(0, 8, 1, 0)}, {8, Old(0, 0, 1, 0)}}) {
    g.i16(id);
    r.put(g);
  }
  return g.b;
}

}  // namespace store::fixtures
