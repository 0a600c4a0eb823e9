// The drawing layer against QPainter: a page of 1,000 boxes with text and
// 2,000 polylines, drawn through GDI calls on a window surface and straight
// with QPainter, in the same run. Prints both times and their ratio.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/reference_painter.h"
#include "platform/gdi/window_surface.h"

using namespace win;

namespace {

constexpr int kWidth = 1600, kHeight = 1200;
constexpr int kBoxes = 1000, kLines = 2000, kPointsPerLine = 6;

// Each box keeps a bare pointer into texts, so the strings must stay put as long as the boxes are
// used. Moving a Page keeps them valid, but a copy's boxes would still point at the source's
// strings.
struct Page {
  std::vector<gdi_reference::Box> boxes;
  std::vector<std::string> texts;
  std::vector<POINT> points;
};

Page MakePage() {
  Page p;
  p.texts.reserve(kBoxes);
  for (int i = 0; i < kBoxes; ++i) p.texts.push_back("Activity " + std::to_string(i));
  // Starts only once texts is full, because a vector that grows moves its short strings and would
  // leave earlier c_str() pointers dangling. The grid is 40 columns by 25 rows: box 999 has column
  // 39 and row 24, so it spans 1560 to 1596 across and 1152 to 1192 down, inside the page.
  for (int i = 0; i < kBoxes; ++i) {
    int col = i % 40, row = i / 40;
    int16_t l = static_cast<int16_t>(col * 40), t = static_cast<int16_t>(row * 48);
    p.boxes.push_back({RECT{l, t, static_cast<int16_t>(l + 36), static_cast<int16_t>(t + 40)},
                       p.texts[static_cast<size_t>(i)].c_str()});
  }
  // A fixed seed gives the same polylines in every run, so times can be compared. The unsigned
  // product wraps by definition, and the shift drops the low bits, which repeat soonest in such a
  // generator.
  uint32_t seed = 12345;
  auto next = [&](int range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int16_t>((seed >> 8) % static_cast<uint32_t>(range));
  };
  for (int l = 0; l < kLines; ++l) {
    for (int k = 0; k < kPointsPerLine; ++k) p.points.push_back(POINT{next(kWidth), next(kHeight)});
  }
  return p;
}

void PaintThroughLayer(const Page& page) {
  constexpr HWND wnd = 0x7001;
  HDC dc = surface::AcquireWindowDC(wnd, surface::DcKind::Common, nullptr);
  RECT all{0, 0, kWidth, kHeight};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HBRUSH fill = CreateSolidBrush(RGB(255, 230, 150));
  HFONT font = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  // The previous objects are kept and selected back before the deletes, since GDI does not delete
  // a brush or font properly while a DC still holds it.
  HGDIOBJ ob = SelectObject(dc, fill);
  HGDIOBJ of = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  for (const auto& b : page.boxes) {
    Rectangle(dc, b.rect.left, b.rect.top, b.rect.right, b.rect.bottom);
    TextOut(dc, b.rect.left + 2, b.rect.top + 2, b.text, static_cast<int>(std::char_traits<char>::length(b.text)));
  }
  for (int l = 0; l < kLines; ++l) Polyline(dc, &page.points[static_cast<size_t>(l * kPointsPerLine)], kPointsPerLine);
  SelectObject(dc, ob);
  SelectObject(dc, of);
  DeleteObject(fill);
  DeleteObject(font);
  surface::ReleaseWindowDC(wnd, dc);
}

template <typename F>
double BestOf(int runs, F f) {
  // The minimum is kept because interruptions can only lengthen a run.
  double best = 1e9;
  for (int i = 0; i < runs; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    auto t1 = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  std::string png = argc > 1 ? argv[1] : "";
  Page page = MakePage();
  surface::SetWindowSurfaceSize(0x7001, kWidth, kHeight);
  // Collects the painter's results for the exit status, so the optimizer cannot treat them as
  // unused.
  uint32_t sink = 0;
  // One run of each first, so fonts and caches are loaded before timing.
  PaintThroughLayer(page);
  sink += gdi_reference::PaintPage(kWidth, kHeight, page.boxes.data(), kBoxes, page.points.data(),
                                   kPointsPerLine, kLines);
  double layer = BestOf(5, [&] { PaintThroughLayer(page); });
  double direct = BestOf(5, [&] {
    sink += gdi_reference::PaintPage(kWidth, kHeight, page.boxes.data(), kBoxes,
                                     page.points.data(), kPointsPerLine, kLines);
  });
  std::printf("gdi layer: %.2f ms\nQPainter:  %.2f ms\nratio:     %.2f (aim under 1.5)\n", layer,
              direct, layer / direct);
  if (!png.empty()) surface::SaveWindowSurfacePng(0x7001, png.c_str());
  return sink == 0xFFFFFFFFu ? 1 : 0;
}
