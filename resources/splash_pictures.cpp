// The splash and about window's pictures and texts.
//
// The six pictures are monochrome bitmaps drawn here by rule rather than
// stored: the window combines them with brushes, so a set bit (white)
// marks where a colour goes. The three masks of the background are
// 320 x 240: LightMask where the dark green lies, DarkMask the grey (a dot
// grid and the shadows of a small activity diagram), WhiteMask the white
// (the diagram's boxes and arrows). The logo's three are 80 x 80: MaskLogo
// clear (black) where the logo is, DarkLogo and WhiteLogo its dark and
// white strokes.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "resources/program_resources.h"

namespace resources {

namespace {

const win::StringResource kSplashStrings[] = {
    {250, "Available Memory : %ldK\nObjects in Page, Diagram : %d, %d"},
    {306, "Quorvel 4.0"},
    {307, "Initializing, Please Wait..."},
    // Three lines: a fourth would not fit the panel at this font's line
    // spacing.
    {308, "Quorvel modelling workbench\nfor activity and data models\nby the Quorvel team"},
    {309, "Release 4.0"},
    {310, "OK"},
    {311, "About Quorvel"},
};

using PixelRule = bool (*)(int x, int y);

// A 1-bit device-independent bitmap: the 40-byte header, black and white,
// rows of whole 32-bit words from the bottom up.
std::vector<uint8_t> MonoDib(int width, int height, PixelRule white) {
  const int stride = ((width + 31) / 32) * 4;
  std::vector<uint8_t> d(40 + 8 + static_cast<size_t>(stride) * height, 0);
  auto put32 = [&d](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) d[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  put32(0, 40);
  put32(4, static_cast<uint32_t>(width));
  put32(8, static_cast<uint32_t>(height));
  d[12] = 1;  // planes
  d[14] = 1;  // bits per pixel
  put32(20, static_cast<uint32_t>(stride * height));
  put32(32, 2);
  d[44] = d[45] = d[46] = 0xFF;  // colour 1 white
  for (int y = 0; y < height; ++y) {
    uint8_t* row = d.data() + 48 + static_cast<size_t>(stride) * (height - 1 - y);
    for (int x = 0; x < width; ++x)
      if (white(x, y)) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
  }
  return d;
}

// ---- The background's small diagram: three boxes joined by arrows ----

struct Box {
  int left, top, right, bottom;
};
constexpr Box kBoxes[] = {{14, 98, 70, 128}, {104, 156, 160, 184}, {200, 156, 256, 184}};

bool InBox(const Box& b, int x, int y) {
  return x >= b.left && x < b.right && y >= b.top && y < b.bottom;
}
bool OnOutline(const Box& b, int x, int y) {
  return InBox(b, x, y) && !InBox(Box{b.left + 2, b.top + 2, b.right - 2, b.bottom - 2}, x, y);
}
bool OnSegment(int x, int y, int x0, int y0, int x1, int y1) {
  if (x0 == x1) return x >= x0 && x <= x0 + 1 && y >= std::min(y0, y1) && y <= std::max(y0, y1);
  return y >= y0 && y <= y0 + 1 && x >= std::min(x0, x1) && x <= std::max(x0, x1);
}
// A head pointing right whose tip is at (x1, y1).
bool OnHead(int x, int y, int x1, int y1) {
  const int back = x1 - x;
  return back >= 0 && back < 7 && std::abs(y - y1) <= back / 2 + 0;
}
bool OnArrows(int x, int y) {
  return OnSegment(x, y, 42, 128, 42, 169) || OnSegment(x, y, 42, 169, 103, 169) ||
         OnHead(x, y, 103, 169) || OnSegment(x, y, 160, 169, 199, 169) ||
         OnHead(x, y, 199, 169) || OnSegment(x, y, 256, 169, 306, 169) || OnHead(x, y, 306, 169);
}
bool InAnyBox(int x, int y) {
  for (const Box& b : kBoxes)
    if (InBox(b, x, y)) return true;
  return false;
}

bool LightMask(int x, int y) { return !InAnyBox(x, y); }
bool DarkMask(int x, int y) {
  // The drawing grid, and each box's and arrow's shadow three pixels down
  // and right.
  if (x % 8 == 4 && y % 8 == 4) return true;
  const int sx = x - 3, sy = y - 3;
  return (InAnyBox(sx, sy) && !InAnyBox(x, y)) || (OnArrows(sx, sy) && !OnArrows(x, y));
}
bool WhiteMask(int x, int y) {
  for (const Box& b : kBoxes)
    if (OnOutline(b, x, y)) return true;
  return OnArrows(x, y);
}

// ---- The logo: a ring with a tail, a node in its middle ----

int Distance2(int x, int y) { return (x - 38) * (x - 38) + (y - 38) * (y - 38); }
bool InTail(int x, int y) { return x >= 46 && x <= 76 && y >= 46 && y <= 76 && std::abs(x - y) <= 5; }
bool InLogo(int x, int y) {
  const int d = Distance2(x, y);
  return (d <= 34 * 34 && d >= 19 * 19) || InTail(x, y) || (std::abs(x - 38) <= 7 && std::abs(y - 38) <= 7);
}
bool MaskLogo(int x, int y) { return !InLogo(x, y); }
bool DarkLogo(int x, int y) { return InLogo(x, y); }
bool WhiteLogo(int x, int y) {
  const int d = Distance2(x, y);
  const bool ring = d >= 26 * 26 && d <= 28 * 28;
  const bool node = std::abs(x - 38) <= 4 && std::abs(y - 38) <= 4;
  return ring || node;
}

struct Picture {
  const char* name;
  int width, height;
  PixelRule rule;
};
constexpr Picture kPictures[] = {
    {"LightMask", 320, 240, LightMask}, {"DarkMask", 320, 240, DarkMask},
    {"WhiteMask", 320, 240, WhiteMask}, {"MaskLogo", 80, 80, MaskLogo},
    {"DarkLogo", 80, 80, DarkLogo},     {"WhiteLogo", 80, 80, WhiteLogo},
};
constexpr size_t kPictureCount = sizeof kPictures / sizeof kPictures[0];

}  // namespace

const win::ResourceTable& SplashResources() {
  static const std::vector<std::vector<uint8_t>> bits = [] {
    std::vector<std::vector<uint8_t>> all;
    for (const Picture& p : kPictures) all.push_back(MonoDib(p.width, p.height, p.rule));
    return all;
  }();
  static const std::vector<win::DataResource> data = [] {
    std::vector<win::DataResource> all;
    for (size_t i = 0; i < kPictureCount; ++i)
      all.push_back(win::DataResource{win::RT_BITMAP, kPictures[i].name, bits[i].data(),
                                      static_cast<win::DWORD>(bits[i].size())});
    return all;
  }();
  static const win::ResourceTable table{kSplashStrings,
                                        sizeof kSplashStrings / sizeof kSplashStrings[0],
                                        data.data(), data.size()};
  return table;
}

}  // namespace resources
