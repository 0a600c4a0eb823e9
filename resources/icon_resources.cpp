// The window classes' icons: "Quorvel" (the frame and the tool windows: a
// model's boxes in a hierarchy) and "QuorvelPage" (page windows: a sheet
// with a box and an arrow). Each is a 32 x 32, 16-colour picture stored as
// Windows keeps icon resources: an icon group (RT_GROUP_ICON) under the
// icon's name whose one directory entry names an icon image (RT_ICON) by
// number. An image is a DIB: a 40-byte BITMAPINFOHEADER (height 64: the
// XOR picture over the AND mask), the 16 colours of the standard palette,
// the picture at 4 bits a pixel and the AND mask at 1 bit, each from the
// bottom row up; AND 1 leaves the screen showing through.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "resources/dib_bytes.h"
#include "resources/program_resources.h"

namespace resources {

namespace {

constexpr int kSize = 32;
constexpr int kClear = -1;
// Colour indexes of the standard palette.
constexpr int kBlack = 0, kDarkBlue = 4, kGray = 7, kDarkGray = 8, kRed = 9, kYellow = 11,
              kBlue = 12, kCyan = 14, kWhite = 15;

struct Picture {
  int px[kSize][kSize];  // [y][x]: a colour index or kClear
  Picture() {
    for (auto& row : px)
      for (int& p : row) p = kClear;
  }
  void Plot(int x, int y, int c) {
    if (x >= 0 && y >= 0 && x < kSize && y < kSize) px[y][x] = c;
  }
  void Fill(int l, int t, int r, int b, int c) {
    for (int y = t; y <= b; ++y)
      for (int x = l; x <= r; ++x) Plot(x, y, c);
  }
  void Line(int x0, int y0, int x1, int y1, int c) {
    ForEachLinePixel(x0, y0, x1, y1, [this, c](int x, int y) { Plot(x, y, c); });
  }
  // A box with a drop shadow, filled and framed.
  void Box(int l, int t, int r, int b, int fill) {
    Fill(l + 1, t + 1, r + 1, b + 1, kDarkGray);
    Fill(l, t, r, b, fill);
    Line(l, t, r, t, kBlack); Line(r, t, r, b, kBlack);
    Line(r, b, l, b, kBlack); Line(l, b, l, t, kBlack);
  }
  void ArrowDown(int x, int y0, int y1, int c) {
    Line(x, y0, x, y1, c);
    Line(x - 2, y1 - 2, x, y1, c);
    Line(x + 2, y1 - 2, x, y1, c);
  }
};

Picture FrameIcon() {
  Picture p;
  // The parent activity with its decomposition below it.
  p.Box(9, 1, 22, 9, kBlue);
  p.Line(12, 5, 19, 5, kWhite);
  p.Line(15, 10, 15, 13, kBlack);
  p.Line(5, 13, 26, 13, kBlack);
  p.ArrowDown(5, 13, 18, kBlack);
  p.ArrowDown(26, 13, 18, kBlack);
  p.Box(0, 19, 11, 28, kCyan);
  p.Box(20, 19, 31 - 1, 28, kYellow);
  p.Line(12, 23, 18, 23, kRed);
  p.Line(16, 21, 18, 23, kRed);
  p.Line(16, 25, 18, 23, kRed);
  return p;
}

Picture PageIcon() {
  Picture p;
  // A sheet with its corner turned down.
  p.Fill(4, 1, 27, 30, kWhite);
  p.Line(4, 1, 21, 1, kBlack);
  p.Line(21, 1, 27, 7, kBlack);
  p.Line(27, 7, 27, 30, kBlack);
  p.Line(27, 30, 4, 30, kBlack);
  p.Line(4, 30, 4, 1, kBlack);
  for (int i = 0; i < 6; ++i) p.Line(21, 1 + i, 21 + i, 7, kGray);
  p.Line(21, 1, 21, 7, kBlack);
  p.Line(21, 7, 27, 7, kBlack);
  for (int y = 0; y <= 6; ++y)
    for (int x = 22 + y; x <= 27; ++x)
      if (y < 6) p.Plot(x, y, kClear);
  // A box and an arrow into it.
  p.Box(12, 12, 22, 20, kBlue);
  p.Line(6, 16, 11, 16, kDarkBlue);
  p.Line(9, 14, 11, 16, kDarkBlue);
  p.Line(9, 18, 11, 16, kDarkBlue);
  p.Line(8, 25, 23, 25, kDarkGray);
  p.Line(8, 27, 18, 27, kDarkGray);
  return p;
}

std::vector<uint8_t> IconImage(const Picture& p) {
  std::vector<uint8_t> out;
  Long(&out, 40);
  Long(&out, kSize);
  Long(&out, kSize * 2);
  Word(&out, 1);
  Word(&out, 4);
  Long(&out, 0);
  Long(&out, kSize * kSize / 2 + kSize * 4);
  for (int i = 0; i < 4; ++i) Long(&out, 0);
  PutStandardPalette(&out);
  for (int y = kSize - 1; y >= 0; --y)
    for (int x = 0; x < kSize; x += 2) {
      int a = p.px[y][x] < 0 ? 0 : p.px[y][x];
      int b = p.px[y][x + 1] < 0 ? 0 : p.px[y][x + 1];
      out.push_back(static_cast<uint8_t>((a << 4) | b));
    }
  for (int y = kSize - 1; y >= 0; --y)
    for (int byte = 0; byte < 4; ++byte) {
      uint8_t bits = 0;
      for (int bit = 0; bit < 8; ++bit)
        if (p.px[y][byte * 8 + bit] < 0) bits = static_cast<uint8_t>(bits | (0x80 >> bit));
      out.push_back(bits);
    }
  return out;
}

std::vector<uint8_t> IconGroup(uint16_t image, uint32_t imageSize) {
  std::vector<uint8_t> out;
  Word(&out, 0);  // reserved
  Word(&out, 1);  // icons
  Word(&out, 1);  // one entry
  out.push_back(kSize);
  out.push_back(kSize);
  out.push_back(16);  // colours
  out.push_back(0);
  Word(&out, 1);  // planes
  Word(&out, 4);  // bits per pixel
  Long(&out, imageSize);
  Word(&out, image);
  return out;
}

struct IconTables {
  std::vector<uint8_t> blocks[4];
  win::DataResource data[4];
};

const IconTables& Tables() {
  static const IconTables tables = [] {
    IconTables t;
    t.blocks[0] = IconImage(FrameIcon());
    t.blocks[1] = IconGroup(1, static_cast<uint32_t>(t.blocks[0].size()));
    t.blocks[2] = IconImage(PageIcon());
    t.blocks[3] = IconGroup(2, static_cast<uint32_t>(t.blocks[2].size()));
    t.data[0] = {win::RT_ICON, win::MAKEINTRESOURCE(1), t.blocks[0].data(),
                 static_cast<win::DWORD>(t.blocks[0].size())};
    t.data[1] = {win::MAKEINTRESOURCE(14), "Quorvel", t.blocks[1].data(),
                 static_cast<win::DWORD>(t.blocks[1].size())};
    t.data[2] = {win::RT_ICON, win::MAKEINTRESOURCE(2), t.blocks[2].data(),
                 static_cast<win::DWORD>(t.blocks[2].size())};
    t.data[3] = {win::MAKEINTRESOURCE(14), "QuorvelPage", t.blocks[3].data(),
                 static_cast<win::DWORD>(t.blocks[3].size())};
    return t;
  }();
  return tables;
}

}  // namespace

const win::ResourceTable& IconResources() {
  static const win::ResourceTable table{nullptr, 0, Tables().data, 4};
  return table;
}

}  // namespace resources
