// The 21 named cursors of the tools and page windows, drawn here as 32 x 32
// monochrome pictures with a hot spot and stored as Windows keeps cursor
// resources: a cursor group (RT_GROUP_CURSOR) under the cursor's name whose
// one directory entry names a cursor image (RT_CURSOR) by number. An image
// is the hot spot (two words, x then y) followed by a DIB: a 40-byte
// BITMAPINFOHEADER (height 64: the XOR mask over the AND mask), two colour
// entries (black, white), the XOR mask and the AND mask, each 32 rows of 4
// bytes from the bottom row up. AND 1 / XOR 0 is transparent, AND 0 takes
// the XOR colour, AND 1 / XOR 1 inverts the screen.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "resources/program_resources.h"

namespace resources {

namespace {

constexpr int kSize = 32;
// Pixels of the drawing.
enum Pixel : uint8_t { kClear = 0, kBlack = 1, kWhite = 2, kInvert = 3 };

struct Canvas {
  uint8_t px[kSize][kSize] = {};  // [y][x]
  void Plot(int x, int y, Pixel p = kBlack) {
    if (x >= 0 && y >= 0 && x < kSize && y < kSize) px[y][x] = p;
  }
  void Line(int x0, int y0, int x1, int y1, Pixel p = kBlack) {
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, err = dx + dy;
    for (;;) {
      Plot(x0, y0, p);
      if (x0 == x1 && y0 == y1) break;
      int e2 = 2 * err;
      if (e2 >= dy) { err += dy; x0 += sx; }
      if (e2 <= dx) { err += dx; y0 += sy; }
    }
  }
  void Frame(int l, int t, int r, int b, Pixel p = kBlack) {
    Line(l, t, r, t, p); Line(r, t, r, b, p); Line(r, b, l, b, p); Line(l, b, l, t, p);
  }
  void Fill(int l, int t, int r, int b, Pixel p) {
    for (int y = t; y <= b; ++y)
      for (int x = l; x <= r; ++x) Plot(x, y, p);
  }
  void Ellipse(int cx, int cy, int rx, int ry, Pixel p = kBlack) {
    for (int i = 0; i < 96; ++i) {
      double a = i * 3.14159265358979 / 48.0;
      Plot(cx + static_cast<int>(std::lround(rx * std::cos(a))),
           cy + static_cast<int>(std::lround(ry * std::sin(a))), p);
    }
  }
  void Poly(std::initializer_list<int> xy, bool close = true) {
    std::vector<int> v(xy);
    for (size_t i = 0; i + 3 < v.size(); i += 2) Line(v[i], v[i + 1], v[i + 2], v[i + 3]);
    if (close && v.size() >= 4) Line(v[v.size() - 2], v[v.size() - 1], v[0], v[1]);
  }
  // Fills the inside of a closed outline (even-odd, at pixel centres)
  // with white, then draws the outline in black.
  void Shape(std::initializer_list<int> xy) {
    std::vector<int> v(xy);
    size_t n = v.size() / 2;
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        bool inside = false;
        double px0 = x + 0.5, py0 = y + 0.5;
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
          double xi = v[2 * i], yi = v[2 * i + 1], xj = v[2 * j], yj = v[2 * j + 1];
          if ((yi > py0) != (yj > py0) && px0 < (xj - xi) * (py0 - yi) / (yj - yi) + xi)
            inside = !inside;
        }
        if (inside) Plot(x, y, kWhite);
      }
    }
    for (size_t i = 0; i < n; ++i) {
      size_t j = (i + 1) % n;
      Line(v[2 * i], v[2 * i + 1], v[2 * j], v[2 * j + 1]);
    }
  }
  // A white rim around every black pixel, so the cursor shows on any
  // background.
  void Halo() {
    uint8_t copy[kSize][kSize];
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) copy[y][x] = px[y][x];
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        if (copy[y][x] != kClear) continue;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            int nx = x + dx, ny = y + dy;
            if (nx >= 0 && ny >= 0 && nx < kSize && ny < kSize && copy[ny][nx] == kBlack)
              px[y][x] = kWhite;
          }
      }
  }
};

// The crosshair every drawing tool shows, centred on the hot spot.
void Crosshair(Canvas& c, int cx, int cy, int arm) {
  c.Line(cx - arm, cy, cx - 2, cy);
  c.Line(cx + 2, cy, cx + arm, cy);
  c.Line(cx, cy - arm, cx, cy - 2);
  c.Line(cx, cy + 2, cx, cy + arm);
  c.Plot(cx, cy, kInvert);
}

// A tool cursor: a small crosshair at (7, 7) and the tool's shape drawn in
// the lower right by `glyph`.
template <typename Glyph>
Canvas Tool(Glyph glyph) {
  Canvas c;
  Crosshair(c, 7, 7, 6);
  glyph(c);
  c.Halo();
  return c;
}

struct CursorArt {
  const char* name;
  int hotX, hotY;
  Canvas (*draw)();
};

const CursorArt kCursors[] = {
    {"xhair_cur", 15, 15, [] {
       Canvas c;
       Crosshair(c, 15, 15, 11);
       c.Halo();
       return c;
     }},
    {"connector_cur", 7, 7, [] { return Tool([](Canvas& c) {
       c.Line(15, 28, 28, 15);
       c.Poly({28, 15, 22, 16, 27, 21});
       c.Fill(25, 17, 26, 18, kBlack);
     }); }},
    {"box_cur", 7, 7, [] { return Tool([](Canvas& c) { c.Frame(15, 17, 29, 27); }); }},
    {"rounded_box_cur", 7, 7, [] { return Tool([](Canvas& c) {
       c.Line(17, 17, 27, 17); c.Line(17, 27, 27, 27);
       c.Line(15, 19, 15, 25); c.Line(29, 19, 29, 25);
       c.Plot(16, 18); c.Plot(28, 18); c.Plot(16, 26); c.Plot(28, 26);
     }); }},
    {"elipse_cur", 7, 7, [] { return Tool([](Canvas& c) { c.Ellipse(22, 22, 7, 5); }); }},
    {"polygon_cur", 7, 7, [] { return Tool([](Canvas& c) {
       c.Poly({16, 27, 18, 17, 25, 15, 29, 22, 23, 29});
     }); }},
    {"line_cur", 7, 7, [] { return Tool([](Canvas& c) { c.Line(15, 29, 29, 15); }); }},
    {"reg_polygon_cur", 7, 7, [] { return Tool([](Canvas& c) {
       c.Poly({19, 15, 26, 15, 29, 21, 26, 27, 19, 27, 16, 21});
     }); }},
    {"wedge_cur", 7, 7, [] { return Tool([](Canvas& c) {
       c.Line(16, 28, 29, 28);
       c.Line(16, 28, 25, 17);
       for (int i = 0; i <= 8; ++i) {
         double a = -0.88 * i / 8.0;
         c.Plot(16 + static_cast<int>(std::lround(13 * std::cos(a))),
                28 + static_cast<int>(std::lround(13 * std::sin(a))));
       }
     }); }},
    {"picture_cur", 7, 7, [] { return Tool([](Canvas& c) {
       c.Frame(15, 16, 29, 28);
       c.Poly({16, 27, 20, 21, 23, 24, 25, 22, 28, 27}, false);
       c.Ellipse(25, 19, 1, 1);
     }); }},
    {"label_cur", 7, 7, [] { return Tool([](Canvas& c) {
       c.Line(16, 28, 21, 15); c.Line(21, 15, 26, 28); c.Line(18, 23, 24, 23);
       c.Line(15, 28, 18, 28); c.Line(24, 28, 28, 28);
     }); }},
    {"fingers_cur", 9, 0, [] {
       Canvas c;
       // A hand pointing up with its first finger; the tip is the hot spot.
       c.Shape({8, 1, 9, 0, 10, 0, 11, 1, 11, 9, 13, 9, 14, 10, 16, 10, 17, 11, 19, 11, 20, 12,
                20, 20, 18, 26, 10, 26, 4, 16, 4, 13, 5, 12, 6, 12, 8, 14});
       c.Line(14, 10, 14, 15); c.Line(17, 11, 17, 16); c.Line(11, 9, 11, 15);
       c.Halo();
       return c;
     }},
    {"dotpick_cur", 15, 15, [] {
       Canvas c;
       Crosshair(c, 15, 15, 11);
       c.Fill(13, 13, 17, 17, kBlack);
       c.Plot(15, 15, kInvert);
       c.Halo();
       return c;
     }},
    {"drag_cur", 15, 15, [] {
       Canvas c;
       c.Line(15, 3, 15, 27); c.Line(3, 15, 27, 15);
       c.Poly({15, 2, 11, 7, 19, 7}); c.Poly({15, 28, 11, 23, 19, 23});
       c.Poly({2, 15, 7, 11, 7, 19}); c.Poly({28, 15, 23, 11, 23, 19});
       c.Halo();
       return c;
     }},
    {"formgrp_cur", 7, 7, [] { return Tool([](Canvas& c) {
       for (int x = 15; x <= 29; x += 2) { c.Plot(x, 16); c.Plot(x, 28); }
       for (int y = 16; y <= 28; y += 2) { c.Plot(15, y); c.Plot(29, y); }
     }); }},
    {"group_cur", 7, 7, [] { return Tool([](Canvas& c) {
       c.Frame(15, 15, 24, 23); c.Frame(19, 19, 29, 28); c.Fill(20, 20, 28, 27, kWhite);
       c.Frame(19, 19, 29, 28);
     }); }},
    {"palette_cur", 1, 1, [] {
       Canvas c;
       // The arrow with a small palette square below it.
       c.Shape({1, 1, 1, 17, 5, 13, 8, 20, 10, 19, 7, 12, 12, 12});
       c.Frame(16, 18, 29, 29);
       c.Fill(18, 20, 21, 23, kBlack); c.Fill(24, 20, 27, 23, kBlack);
       c.Fill(18, 25, 21, 27, kBlack);
       c.Halo();
       return c;
     }},
    {"text_cur", 15, 15, [] {
       Canvas c;
       // An I-beam with a letter T beside it.
       c.Line(15, 6, 15, 24); c.Line(12, 5, 14, 5); c.Line(16, 5, 18, 5);
       c.Line(12, 25, 14, 25); c.Line(16, 25, 18, 25);
       c.Line(21, 21, 28, 21); c.Line(24, 21, 24, 29);
       c.Halo();
       return c;
     }},
    {"polyedit_cur", 7, 7, [] { return Tool([](Canvas& c) {
       c.Poly({16, 27, 18, 17, 25, 15, 29, 22, 23, 29});
       c.Fill(17, 16, 19, 18, kBlack); c.Fill(24, 14, 26, 16, kBlack); c.Fill(28, 21, 30, 23, kBlack);
     }); }},
    {"textboxedit_cur", 7, 7, [] { return Tool([](Canvas& c) {
       c.Frame(15, 15, 29, 29);
       c.Line(17, 19, 27, 19); c.Line(17, 22, 27, 22); c.Line(17, 25, 23, 25);
       c.Fill(14, 14, 16, 16, kBlack); c.Fill(28, 28, 30, 30, kBlack);
     }); }},
    {"zoomregion_cur", 11, 11, [] {
       Canvas c;
       // A magnifying glass; the lens centre is the hot spot.
       c.Ellipse(11, 11, 8, 8);
       c.Ellipse(11, 11, 7, 7);
       c.Line(17, 17, 27, 27); c.Line(18, 17, 28, 27); c.Line(17, 18, 27, 28);
       c.Plot(11, 11, kInvert);
       c.Line(8, 11, 14, 11); c.Line(11, 8, 11, 14);
       c.Halo();
       return c;
     }},
};
constexpr int kCursorCount = sizeof kCursors / sizeof kCursors[0];
static_assert(kCursorCount == 21, "21 named cursors");
// The cursor images are numbered from here.
constexpr uint16_t kFirstCursorImage = 1;

void Word(std::vector<uint8_t>* out, uint32_t w) {
  out->push_back(static_cast<uint8_t>(w));
  out->push_back(static_cast<uint8_t>(w >> 8));
}
void Long(std::vector<uint8_t>* out, uint32_t v) {
  Word(out, v & 0xFFFF);
  Word(out, v >> 16);
}

std::vector<uint8_t> CursorImage(const CursorArt& art) {
  Canvas c = art.draw();
  std::vector<uint8_t> out;
  Word(&out, static_cast<uint32_t>(art.hotX));
  Word(&out, static_cast<uint32_t>(art.hotY));
  Long(&out, 40);
  Long(&out, kSize);
  Long(&out, kSize * 2);
  Word(&out, 1);
  Word(&out, 1);
  Long(&out, 0);
  Long(&out, kSize * 4 * 2);
  for (int i = 0; i < 4; ++i) Long(&out, 0);
  Long(&out, 0x00000000);  // black
  Long(&out, 0x00FFFFFF);  // white
  for (int mask = 0; mask < 2; ++mask) {  // the XOR mask, then the AND mask
    for (int y = kSize - 1; y >= 0; --y) {
      for (int byte = 0; byte < 4; ++byte) {
        uint8_t bits = 0;
        for (int bit = 0; bit < 8; ++bit) {
          uint8_t p = c.px[y][byte * 8 + bit];
          bool set = mask == 0 ? (p == kWhite || p == kInvert) : (p == kClear || p == kInvert);
          if (set) bits = static_cast<uint8_t>(bits | (0x80 >> bit));
        }
        out.push_back(bits);
      }
    }
  }
  return out;
}

std::vector<uint8_t> CursorGroup(uint16_t image, uint32_t imageSize) {
  std::vector<uint8_t> out;
  Word(&out, 0);       // reserved
  Word(&out, 2);       // cursors
  Word(&out, 1);       // one entry
  Word(&out, kSize);   // width
  Word(&out, kSize * 2);  // height of both masks
  Word(&out, 1);       // planes
  Word(&out, 1);       // bits per pixel
  Long(&out, imageSize);
  Word(&out, image);
  return out;
}

struct CursorTables {
  std::vector<std::vector<uint8_t>> blocks;
  std::vector<win::DataResource> data;
};

const CursorTables& Tables() {
  static const CursorTables tables = [] {
    CursorTables t;
    t.blocks.reserve(kCursorCount * 2);
    for (int i = 0; i < kCursorCount; ++i) {
      t.blocks.push_back(CursorImage(kCursors[i]));
      uint32_t size = static_cast<uint32_t>(t.blocks.back().size());
      t.blocks.push_back(CursorGroup(static_cast<uint16_t>(kFirstCursorImage + i), size));
    }
    for (int i = 0; i < kCursorCount; ++i) {
      const auto& image = t.blocks[static_cast<size_t>(i) * 2];
      const auto& group = t.blocks[static_cast<size_t>(i) * 2 + 1];
      t.data.push_back({win::RT_CURSOR, win::MAKEINTRESOURCE(kFirstCursorImage + i), image.data(),
                        static_cast<win::DWORD>(image.size())});
      t.data.push_back({win::MAKEINTRESOURCE(12), kCursors[i].name, group.data(),
                        static_cast<win::DWORD>(group.size())});
    }
    return t;
  }();
  return tables;
}

}  // namespace

const win::ResourceTable& CursorResources() {
  static const win::ResourceTable table{nullptr, 0, Tables().data.data(), Tables().data.size()};
  return table;
}

}  // namespace resources
