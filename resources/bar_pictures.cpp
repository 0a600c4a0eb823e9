// The pictures of the bar buttons, drawn here and kept as Windows keeps
// bitmap resources (RT_BITMAP, by name): a DIB without the file header, a
// 40-byte BITMAPINFOHEADER, the 16 colours of the standard palette and the
// picture at 4 bits a pixel from the bottom row up, rows padded to 4 bytes.
// Each picture is sized to sit inside its button's frame, bevel and margin
// with a pixel to spare for the pressed shift: 19 x 16 on the ribbon's
// 26 x 23 buttons, 18 x 18 where a picture also serves the 25 x 25 buttons
// of the drawing icon bar, and 36 x 18 on the 49 x 26 buttons. The
// background is the button face, so a picture blends with its button.
// BitButtonGreyMask is the 8 x 8 checker the buttons fade disabled
// pictures with.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "resources/dib_bytes.h"
#include "resources/program_resources.h"

namespace resources {

namespace {

// Colour indexes of the standard palette.
constexpr int kBlack = 0, kDarkRed = 1, kDarkBlue = 4, kGray = 7, kDarkGray = 8,
              kRed = 9, kYellow = 11, kBlue = 12, kWhite = 15;

// 5 x 7 letters for the pictures that carry text.
struct Glyph {
  // The character this shape stands for; Text compares it exactly, so lower case is not matched to
  // upper case.
  char c;
  // Seven rows from the top, five characters each; '#' is a drawn pixel and '.' leaves what is
  // beneath.
  const char* rows[7];
};
// Holds just the characters the pictures use. Text draws nothing for a character without an entry
// but still moves on one cell, so a new caption may need new rows here.
const Glyph kGlyphs[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {':', {".....", "..#..", "..#..", ".....", "..#..", "..#..", "....."}},
    {'<', {"...#.", "..#..", ".#...", "#....", ".#...", "..#..", "...#."}},
    {'>', {".#...", "..#..", "...#.", "....#", "...#.", "..#..", ".#..."}},
};

// A picture in the making: one palette index per pixel, row by row from the top, with (0, 0) at
// the upper left. Painters draw in order and later pixels replace earlier ones. Dib later packs
// the result to 4 bits, so colours must stay within 0 to 15.
struct Canvas {
  int w, h;
  std::vector<int> px;
  // Starts out wholly in kGray, the button face; Checker relies on that value to tell background
  // from drawing.
  Canvas(int width, int height) : w(width), h(height), px(static_cast<size_t>(width * height), kGray) {}
  void Plot(int x, int y, int c) {
    // The other drawing methods all end up here, so this one test clips them: a shape that runs
    // over the edge loses those pixels instead of writing outside px.
    if (x >= 0 && y >= 0 && x < w && y < h) px[static_cast<size_t>(y * w + x)] = c;
  }
  // Both corners belong to the rectangle, so Fill(6, 4, 7, 5, c) sets 2 x 2 pixels. If r < l or b
  // < t nothing is drawn.
  void Fill(int l, int t, int r, int b, int c) {
    for (int y = t; y <= b; ++y)
      for (int x = l; x <= r; ++x) Plot(x, y, c);
  }
  void Line(int x0, int y0, int x1, int y1, int c = kBlack) {
    ForEachLinePixel(x0, y0, x1, y1, [this, c](int x, int y) { Plot(x, y, c); });
  }
  void Dashed(int x0, int y0, int x1, int y1, int c = kBlack) {
    // The longer side gives the number of steps, so a slanted line has no holes along it.
    int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    // Two pixels on, two off: i = 0 and 1 draw, 2 and 3 skip, 4 and 5 draw. When both ends
    // coincide n is 0, and the tests on n avoid a division by zero and leave a single pixel.
    for (int i = 0; i <= n; ++i)
      if ((i / 2) % 2 == 0)
        Plot(x0 + (n ? (x1 - x0) * i / n : 0), y0 + (n ? (y1 - y0) * i / n : 0), c);
  }
  void Frame(int l, int t, int r, int b, int c = kBlack) {
    Line(l, t, r, t, c); Line(r, t, r, b, c); Line(r, b, l, b, c); Line(l, b, l, t, c);
  }
  void Box(int l, int t, int r, int b, int fill = kWhite, int edge = kBlack) {
    // The fill covers the border's pixels too, so the frame has to come second.
    Fill(l, t, r, b, fill);
    Frame(l, t, r, b, edge);
  }
  // Goes round the rectangle with each side starting at a different corner. The dash pattern
  // begins afresh with a drawn pixel, so all four corners are set whatever the side lengths.
  void DashedFrame(int l, int t, int r, int b, int c = kBlack) {
    Dashed(l, t, r, t, c); Dashed(r, t, r, b, c); Dashed(r, b, l, b, c); Dashed(l, b, l, t, c);
  }
  void RoundBox(int l, int t, int r, int b, int fill = kWhite) {
    Fill(l + 1, t + 1, r - 1, b - 1, fill);
    // The sides stop two pixels short of the corners and one diagonal pixel closes each gap. The
    // corner pixels themselves are never touched and keep the background, which gives the rounded
    // look.
    Line(l + 2, t, r - 2, t); Line(l + 2, b, r - 2, b);
    Line(l, t + 2, l, b - 2); Line(r, t + 2, r, b - 2);
    Plot(l + 1, t + 1, kBlack); Plot(r - 1, t + 1, kBlack);
    Plot(l + 1, b - 1, kBlack); Plot(r - 1, b - 1, kBlack);
  }
  void Ellipse(int l, int t, int r, int b, int fill = kWhite, int edge = kBlack) {
    // The centre may fall between two pixels: for l = 1 and r = 16 it is 8.5 with a radius of 7.5.
    double cx = (l + r) / 2.0, cy = (t + b) / 2.0, rx = (r - l) / 2.0, ry = (b - t) / 2.0;
    for (int y = t; y <= b; ++y)
      for (int x = l; x <= r; ++x) {
        // Half a pixel is added to each radius so that the fill reaches under the outline; it also
        // keeps the divisor above zero for an ellipse one pixel wide or high.
        double u = (x - cx) / (rx + 0.5), v = (y - cy) / (ry + 0.5);
        if (u * u + v * v <= 1.0) Plot(x, y, fill);
      }
    // The outline is 120 points, 3 degrees apart. At a radius of 7.5 neighbours lie about 0.4
    // pixels apart, so it has no gaps; beyond a radius of about 19 the steps exceed one pixel and
    // holes could appear.
    for (int i = 0; i < 120; ++i) {
      double a = i * 3.14159265358979 / 60.0;
      Plot(static_cast<int>(std::lround(cx + rx * std::cos(a))),
           static_cast<int>(std::lround(cy + ry * std::sin(a))), edge);
    }
  }
  void Poly(std::initializer_list<int> xy, bool close, int c = kBlack) {
    std::vector<int> v(xy);
    // The list is flat x, y pairs and each segment starts where the last one ended. Writing the
    // bound as i + 3 < size avoids an unsigned underflow on a short list, which draws nothing.
    for (size_t i = 0; i + 3 < v.size(); i += 2) Line(v[i], v[i + 1], v[i + 2], v[i + 3], c);
    if (close && v.size() >= 4) Line(v[v.size() - 2], v[v.size() - 1], v[0], v[1], c);
  }
  // An arrowhead at (x, y) pointing right (dir 0), down (1), left (2), up (3).
  void Head(int x, int y, int dir, int c = kBlack) {
    // The step i counts back from the tip and each step is 2i + 1 pixels wide: 1, 3, 5, 7. A head
    // is thus 4 deep and 7 wide; with its tip at x = 31 pointing right it covers columns 28 to 31
    // and meets a shaft that ends at 28.
    for (int i = 0; i < 4; ++i)
      for (int j = -i; j <= i; ++j) {
        int px0 = dir == 0 ? x - i : dir == 2 ? x + i : x + j;
        int py0 = dir == 1 ? y - i : dir == 3 ? y + i : y + j;
        Plot(px0, py0, c);
      }
  }
  void Text(int x, int y, const char* text, int c = kBlack, bool bold = false,
            bool slant = false) {
    // Letters are 5 wide with one blank column between them; bold letters are 6 wide and so
    // advance by 7.
    for (; *text; ++text, x += bold ? 7 : 6) {
      for (const Glyph& g : kGlyphs) {
        if (g.c != *text) continue;
        for (int row = 0; row < 7; ++row)
          for (int col = 0; col < 5; ++col)
            if (g.rows[row][col] == '#') {
              // Leans the letter by whole pixels: the top row shifts by 2, the next three by 1 and
              // the bottom three by 0.
              int sx = slant ? (6 - row) / 3 : 0;
              Plot(x + col + sx, y + row, c);
              // Bold is the same shape drawn again one pixel to the right.
              if (bold) Plot(x + col + sx + 1, y + row, c);
            }
      }
    }
  }
  // Checks the background: the look of a mixed state.
  void Checker(int c = kWhite) {
    // Only pixels that still hold kGray are changed, so anything already drawn in another colour
    // survives.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if ((x + y) % 2 == 0 && px[static_cast<size_t>(y * w + x)] == kGray) Plot(x, y, c);
  }
  // Magnifier in the lower right with a lens centred at (cx, cy).
  void Lens(int cx, int cy, int r) {
    // The ellipse is filled, so it wipes whatever lies under the lens, and marks inside it have to
    // be drawn afterwards. The handle is two lines side by side and reaches (cx + r + 4, cy + r +
    // 3).
    Ellipse(cx - r, cy - r, cx + r, cy + r, kWhite, kBlack);
    Line(cx + r - 1, cy + r - 1, cx + r + 3, cy + r + 3, kDarkRed);
    Line(cx + r, cy + r - 1, cx + r + 4, cy + r + 3, kDarkRed);
  }
};

using Painter = std::function<void(Canvas&)>;

// One picture still to be drawn: its resource name, its size, and the function that paints a fresh
// canvas of that size.
struct PictureSpec {
  const char* name;
  int width, height;
  Painter paint;
};

// Sizes: R ribbon buttons, S shared with the 25 x 25 buttons, W the wide
// icon-bar buttons.
constexpr int kRw = 19, kRh = 16, kS = 18, kWw = 36, kWh = 18;

// The state is the digit at the end of the resource name: 0 draws a dark grey letter, 1 a black
// one underlined in blue, 2 a black one on the checkered mixed background.
void Bold(Canvas& c, int state) {
  if (state == 2) c.Checker();
  c.Text(5, 4, "B", state == 0 ? kDarkGray : kBlack, true);
  if (state == 1) c.Line(4, 13, 14, 13, kBlue);
}
// Follows the states of Bold, with a slanted letter instead of a doubled one.
void Italic(Canvas& c, int state) {
  if (state == 2) c.Checker();
  c.Text(6, 4, "I", state == 0 ? kDarkGray : kBlack, false, true);
  if (state == 1) c.Line(4, 13, 14, 13, kBlue);
}
// State 0 lines up left, 1 centres, 2 lines up right, and 3 shows the mixed look with dark grey
// lines on a checkered background.
void Justify(Canvas& c, int state) {
  if (state == 3) c.Checker();
  for (int i = 0; i < 5; ++i) {
    int len = i % 2 ? 8 : 13;
    int y = 3 + 2 * i;
    // Long lines are 13 pixels and short ones 8, within columns 3 to 15. A short line starts at 3
    // when left, at 3 + 5 / 2 = 5 when centred and at 16 - 8 = 8 when right, where it ends in
    // column 15 like the long ones.
    int l = state == 0 ? 3 : state == 1 ? 3 + (13 - len) / 2 : state == 2 ? 16 - len : 3;
    c.Line(l, y, l + len - 1, y, state == 3 ? kDarkGray : kBlack);
  }
}
void PageTree(Canvas& c) {
  c.Box(7, 1, 11, 4);
  c.Line(9, 5, 9, 7); c.Line(3, 7, 15, 7); c.Line(3, 7, 3, 9); c.Line(15, 7, 15, 9);
  c.Box(1, 10, 5, 13); c.Box(13, 10, 17, 13);
}
// The connecting lines stop one pixel before the boxes at column 13, so they touch the black edges
// without crossing them.
void NodeTree(Canvas& c) {
  c.Box(1, 6, 5, 9, kYellow);
  c.Line(6, 7, 9, 7); c.Line(9, 2, 9, 13); c.Line(9, 2, 12, 2); c.Line(9, 13, 12, 13);
  c.Line(9, 7, 12, 7);
  c.Box(13, 0, 17, 4, kYellow); c.Box(13, 5, 17, 9, kYellow); c.Box(13, 11, 17, 15, kYellow);
}
void Magnify(Canvas& c, const std::function<void(Canvas&)>& inside) {
  // The lens always sits at (8, 6) with radius 5 and its handle ends at (17, 14), inside 19 x 16.
  // The callback runs after it, because the lens fill would cover the mark, and draws in canvas
  // coordinates, not relative to the lens.
  c.Lens(8, 6, 5);
  inside(c);
}

// Three boxes: aligned on a guide, or spread with equal gaps marked. The
// drawing runs along the longer side of the canvas when horizontal.
void Arrange(Canvas& c, bool vertical, bool spread) {
  // Swapping the two lengths here lets one set of sums serve both directions; only the drawing
  // calls below exchange x and y.
  const int along = vertical ? c.h : c.w, across = vertical ? c.w : c.h;
  // Three boxes start at 0, step and 2 * step, the last ending at or just before the far edge. For
  // 36 x 18 laid out horizontally: box = min(9, 6) = 6 and step = 15, so they cover 0-5, 15-20 and
  // 30-35.
  const int box = std::min(along / 4, across / 3), step = (along - box) / 2;
  for (int i = 0; i < 3; ++i) {
    // Spread boxes share one centred row. Aligned ones alternate between offsets 1 and 3, the
    // middle box standing out of line against the guide.
    const int a = i * step, off = spread ? (across - box) / 2 : 1 + (i % 2) * 2;
    if (vertical)
      c.Box(off + 2, a, off + 2 + box - 1, a + box - 1);
    else
      c.Box(a, off, a + box - 1, off + box - 1);
    if (spread && i < 2) {
      // The red mark leaves one pixel free at either end of the gap. With box 6 and step 15 the
      // first gap is 6 to 14 and the mark runs from 7 to 13.
      const int g0 = a + box + 1, g1 = a + step - 2;
      if (vertical)
        c.Line(across - 2, g0, across - 2, g1, kRed);
      else
        c.Line(g0, 1, g1, 1, kRed);
    }
  }
  // The guide spans the full length of the canvas, near the edge away from the boxes.
  if (!spread) {
    if (vertical)
      c.Line(across - 3, 0, across - 3, along - 1, kRed);
    else
      c.Line(0, across - 2, along - 1, across - 2, kRed);
  }
}

// Lists the pictures without drawing them; Tables runs the painters after this function has
// returned. A painter may therefore capture by value only: a reference to a local would dangle by
// then.
std::vector<PictureSpec> Specs() {
  std::vector<PictureSpec> s;
  // This helper does hold a reference to s, which is fine because it is used only inside this
  // function.
  auto add = [&s](const char* name, int w, int h, Painter p) { s.push_back({name, w, h, std::move(p)}); };
  // Ribbon.
  for (int i = 0; i < 3; ++i) {
    static const char* bold[] = {"TextBold0", "TextBold1", "TextBold2"};
    static const char* italic[] = {"TextItalic0", "TextItalic1", "TextItalic2"};
    // The loop counter is copied into the painter and becomes its state, so the names in the
    // arrays must stay in state order.
    add(bold[i], kRw, kRh, [i](Canvas& c) { Bold(c, i); });
    add(italic[i], kRw, kRh, [i](Canvas& c) { Italic(c, i); });
  }
  for (int i = 0; i < 4; ++i) {
    static const char* just[] = {"TextJust0", "TextJust1", "TextJust2", "TextJust3"};
    add(just[i], kRw, kRh, [i](Canvas& c) { Justify(c, i); });
  }
  // The domain buttons are 18 wide: their pictures leave the bevel clear.
  for (int i = 0; i < 2; ++i) {
    static const char* nd[] = {"ND0", "ND1"}, *cn[] = {"CN0", "CN1"}, *rg[] = {"RG0", "RG1"};
    // For these three pairs, state 0 is a dark grey drawing on the button face and state 1 a
    // coloured one on white. The white fill must come first since it covers the whole canvas.
    add(nd[i], 11, kRh, [i](Canvas& c) {
      if (i) c.Fill(0, 0, c.w - 1, c.h - 1, kWhite);
      c.Box(2, 4, 8, 10, i ? kYellow : kGray, i ? kBlack : kDarkGray);
    });
    add(cn[i], 11, kRh, [i](Canvas& c) {
      if (i) c.Fill(0, 0, c.w - 1, c.h - 1, kWhite);
      int col = i ? kBlack : kDarkGray;
      c.Line(1, 7, 8, 7, col);
      c.Head(9, 7, 0, col);
    });
    add(rg[i], 11, kRh, [i](Canvas& c) {
      if (i) c.Fill(0, 0, c.w - 1, c.h - 1, kWhite);
      c.DashedFrame(1, 3, 9, 11, i ? kRed : kDarkGray);
    });
  }
  add("QUORVELPGSTRUC", kRw, kRh, PageTree);
  add("NODETREEICON", kRw, kRh, NodeTree);
  add("ZoomToRegion", kRw, kRh, [](Canvas& c) {
    // The dashed region goes first and the lens is laid over it; the empty callback leaves the
    // glass blank.
    c.DashedFrame(0, 0, 17, 14, kBlue);
    Magnify(c, [](Canvas&) {});
  });
  add("ZoomFitObjects", kRw, kRh, [](Canvas& c) {
    Magnify(c, [](Canvas& k) { k.Fill(6, 4, 7, 5, kBlue); k.Fill(9, 7, 10, 8, kRed); });
  });
  add("ZoomFitPage", kRw, kRh, [](Canvas& c) {
    Magnify(c, [](Canvas& k) { k.Frame(6, 3, 10, 9, kDarkGray); });
  });
  add("ZOOM100", kRw, kRh, [](Canvas& c) { c.Text(1, 4, "1:1"); });
  add("ZoomIn", kRw, kRh, [](Canvas& c) {
    Magnify(c, [](Canvas& k) { k.Line(5, 6, 11, 6); k.Line(8, 3, 8, 9); });
  });
  add("ZoomOut", kRw, kRh, [](Canvas& c) {
    Magnify(c, [](Canvas& k) { k.Line(5, 6, 11, 6); });
  });
  add("ZOOMWORKAREA", kRw, kRh, [](Canvas& c) {
    // The frame lies on the outermost pixels of the 19 x 16 canvas, so its numbers have to change
    // with kRw and kRh.
    c.Frame(0, 0, 18, 15, kDarkGray);
    Magnify(c, [](Canvas& k) { k.Fill(6, 5, 10, 7, kDarkGray); });
  });

  // Icon bars: text mode and Escape.
  add("TextOnOff0", kWw, kWh, [](Canvas& c) {
    c.Text(10, 5, "A", kDarkGray);
    c.Line(17, 4, 17, 13, kDarkGray);
  });
  add("TextOnOff1", kWw, kWh, [](Canvas& c) {
    c.Fill(6, 2, 29, 15, kWhite);
    c.Text(10, 5, "A", kBlack, true);
    c.Line(19, 3, 19, 14, kRed);
  });
  // Shared by both Escape states, which differ only in the colour inside the arrow.
  auto pointer = [](Canvas& c, int fill) {
    c.Poly({14, 2, 14, 14, 17, 11, 20, 16, 22, 15, 19, 10, 23, 10}, true);
    // Fills the upper part of the pointer after the outline, each row one pixel wider than the one
    // above: row 4 sets x = 15 only, row 5 sets 15 and 16.
    for (int y = 4; y < 11; ++y)
      for (int x = 15; x < 14 + (y - 2); ++x)
        if (x < 22) c.Plot(x, y, fill);
  };
  add("Escape0", kWw, kWh, [pointer](Canvas& c) { pointer(c, kGray); });
  add("Escape1", kWw, kWh, [pointer](Canvas& c) { pointer(c, kWhite); });

  // Icon bars: the modelling tools (wide buttons only).
  add("CQUORVELBOX", kWw, kWh, [](Canvas& c) {
    c.Box(9, 2, 26, 15);
    c.Text(12, 5, "A0", kDarkBlue);
  });
  add("PLACEBOX", kWw, kWh, [](Canvas& c) {
    c.Box(3, 1, 11, 6); c.Box(10, 6, 18, 11); c.Box(17, 11, 25, 16);
    c.Head(30, 10, 1);
  });
  add("QUORVELCONNECTOR", kWw, kWh, [](Canvas& c) {
    // The shaft and its head are both drawn twice, one row apart, to make a thicker arrow.
    c.Line(4, 9, 28, 9); c.Line(4, 10, 28, 10);
    c.Head(31, 9, 0); c.Head(31, 10, 0);
  });
  add("QUORVELBRANCH", kWw, kWh, [](Canvas& c) {
    c.Line(3, 9, 14, 9); c.Line(14, 9, 18, 3); c.Line(14, 9, 18, 14);
    c.Line(18, 3, 29, 3); c.Line(18, 14, 29, 14);
    c.Head(32, 3, 0); c.Head(32, 14, 0);
  });
  add("QUORVELJOIN", kWw, kWh, [](Canvas& c) {
    c.Line(3, 3, 14, 3); c.Line(3, 14, 14, 14); c.Line(14, 3, 18, 9); c.Line(14, 14, 18, 9);
    c.Line(18, 9, 29, 9);
    c.Head(32, 9, 0);
  });
  add("LABELATTACH", kWw, kWh, [](Canvas& c) {
    c.Text(2, 1, "A", kDarkBlue);
    c.Line(8, 6, 14, 12);
    c.Plot(14, 12, kRed); c.Plot(15, 13, kRed);
    c.Line(4, 14, 28, 14); c.Head(31, 14, 0);
  });
  add("DECOMPBMP", kWw, kWh, [](Canvas& c) {
    c.Box(1, 5, 9, 12);
    c.Line(11, 8, 15, 8); c.Head(17, 8, 0);
    c.Box(20, 1, 26, 5); c.Box(24, 7, 30, 11); c.Box(28, 13, 34, 17);
  });
  add("MasterVars", kWw, kWh, [](Canvas& c) {
    c.Text(6, 5, "<V>", kDarkBlue);
    c.Head(31, 10, 1);
  });
  add("IDXEntity", kWw, kWh, [](Canvas& c) {
    c.Box(9, 2, 26, 15);
    c.Line(9, 6, 26, 6);
  });
  add("IDXRelationship", kWw, kWh, [](Canvas& c) {
    c.Line(4, 9, 28, 9);
    // Filled in the same black as its default edge, so it shows as a solid dot at the line's end.
    c.Ellipse(28, 7, 32, 11, kBlack);
  });
  add("IDXTogRelationship", kWw, kWh, [](Canvas& c) {
    c.Dashed(4, 9, 28, 9);
    c.Ellipse(28, 7, 32, 11, kBlack);
    c.Head(16, 5, 1, kRed);
  });
  add("IDXTogDiscriminator", kWw, kWh, [](Canvas& c) {
    c.Ellipse(13, 2, 21, 10);
    c.Line(11, 12, 23, 12); c.Line(11, 14, 23, 14);
    c.Line(17, 10, 17, 12);
  });
  add("IDPARENT", kWw, kWh, [](Canvas& c) {
    c.Box(12, 1, 24, 6);
    // The tip at row 7 touches the box that ends at row 6. The blue head is drawn after the shaft,
    // so it covers the top of it.
    c.Line(18, 8, 18, 16); c.Head(18, 7, 3, kBlue);
  });
  add("IDCHILD", kWw, kWh, [](Canvas& c) {
    c.Box(12, 11, 24, 16);
    c.Line(18, 1, 18, 9); c.Head(18, 10, 1, kBlue);
  });

  // Drawing tools: 18 x 18, shared by the wide buttons and the small ones.
  add("QUORVELCreateBox", kS, kS, [](Canvas& c) { c.Box(2, 4, 15, 13); });
  add("QUORVELCreateRoundBox", kS, kS, [](Canvas& c) { c.RoundBox(2, 4, 15, 13); });
  add("QUORVELCreateEllipse", kS, kS, [](Canvas& c) { c.Ellipse(1, 3, 16, 14); });
  add("QUORVELCreateLine", kS, kS, [](Canvas& c) { c.Line(2, 15, 15, 2); });
  add("QUORVELCreatePolygon", kS, kS, [](Canvas& c) {
    c.Poly({2, 12, 6, 3, 15, 5, 13, 15, 7, 11}, true);
  });
  add("QUORVELCreatePolyLine", kS, kS, [](Canvas& c) {
    c.Poly({1, 14, 5, 4, 10, 12, 16, 3}, false);
  });
  add("QUORVELFitBoxToText", kS, kS, [](Canvas& c) {
    c.Box(1, 2, 16, 15);
    c.Text(6, 5, "A", kDarkBlue);
    c.Head(3, 8, 2, kRed); c.Head(14, 8, 0, kRed);
  });
  for (const char* label : {"QUORVELLABEL", "QUORVELCreateLabel"})
    add(label, kS, kS, [](Canvas& c) {
      c.Text(2, 2, "A", kDarkBlue);
      c.Line(8, 9, 15, 15);
    });
  // Align and spread: three boxes along a red guide, or with red gaps.
  const struct {
    const char* name;
    int w, h;
    bool vertical, spread;
  } arrange[] = {{"IDALIGNHORIZONTAL", kWw, kWh, false, false},
                 {"IDALIGNVERTICAL", kWw, kWh, true, false},
                 {"IDSPREADHORZ", kWw, kWh, false, true},
                 {"IDSPREADVERT", kWw, kWh, true, true},
                 {"QUORVELAlignHorizontal", kS, kS, false, false},
                 {"QUORVELAlignVertical", kS, kS, true, false},
                 {"QUORVELSpreadHorz", kS, kS, false, true},
                 {"QUORVELSpreadVert", kS, kS, true, true}};
  for (const auto& a : arrange)
    add(a.name, a.w, a.h, [a](Canvas& c) { Arrange(c, a.vertical, a.spread); });
  add("QUORVELCreateConnector", kS, kS, [](Canvas& c) {
    c.Line(1, 9, 12, 9); c.Head(15, 9, 0);
  });
  add("QUORVELCreateArcTopConn", kS, kS, [](Canvas& c) {
    c.Line(1, 15, 1, 8); c.Line(1, 8, 4, 4); c.Line(4, 4, 10, 4); c.Line(10, 4, 13, 8);
    c.Line(13, 8, 13, 12); c.Head(13, 15, 1);
  });
  add("QUORVELCreateArcSideConn", kS, kS, [](Canvas& c) {
    c.Line(1, 2, 7, 2); c.Line(7, 2, 11, 5); c.Line(11, 5, 11, 11); c.Line(11, 11, 8, 14);
    c.Line(8, 14, 5, 14); c.Head(2, 14, 2);
  });
  add("QUORVELCreateWedge", kS, kS, [](Canvas& c) {
    c.Ellipse(1, 1, 16, 16, kWhite);
    // Cuts the upper right quarter out of the finished disc by painting it back to the background
    // colour. The two black radii come last to close the cut.
    c.Fill(9, 1, 16, 8, kGray);
    for (int i = 0; i < 8; ++i) c.Plot(9 + i, 8, kGray);
    c.Line(8, 8, 16, 8); c.Line(8, 8, 8, 1);
  });
  add("QUORVELCreateRPolygon", kS, kS, [](Canvas& c) {
    c.Poly({5, 2, 12, 2, 16, 8, 12, 15, 5, 15, 1, 8}, true);
  });
  add("QUORVELCreateDiamond", kS, kS, [](Canvas& c) {
    c.Poly({8, 1, 16, 8, 8, 16, 1, 8}, true);
  });
  add("QUORVELGridVisibility", kS, kS, [](Canvas& c) {
    // Dots fall at 2, 6, 10 and 14 both ways, sixteen in all.
    for (int y = 2; y < 17; y += 4)
      for (int x = 2; x < 17; x += 4) c.Plot(x, y, kBlack);
  });
  add("QUORVELGridSnap", kS, kS, [](Canvas& c) {
    for (int y = 2; y < 17; y += 4)
      for (int x = 2; x < 17; x += 4) c.Plot(x, y, kDarkGray);
    // Its corners, at 6 and 14, lie exactly on four of the grid dots.
    c.Box(6, 6, 14, 14, kYellow);
  });
  return s;
}

std::vector<uint8_t> Dib(const Canvas& c) {
  std::vector<uint8_t> out;
  // Two pixels share a byte, and the row is rounded up to a multiple of 4: 19 pixels need 10 bytes
  // and take 12, 11 need 6 and take 8, 8 need 4 and take 4.
  const uint32_t rowBytes = static_cast<uint32_t>(((c.w + 1) / 2 + 3) & ~3);
  Long(&out, 40);
  Long(&out, static_cast<uint32_t>(c.w));
  // A positive height tells Windows that the rows run from the bottom up, which is the order of
  // the loop below.
  Long(&out, static_cast<uint32_t>(c.h));
  Word(&out, 1);
  Word(&out, 4);
  // Zero is BI_RGB, uncompressed. The next field is the size of the padded pixels alone, 12 * 16 =
  // 192 bytes for a 19 x 16 picture.
  Long(&out, 0);
  Long(&out, rowBytes * static_cast<uint32_t>(c.h));
  Long(&out, 0);
  Long(&out, 0);
  // The number of palette entries that follow the header; it has to match what PutStandardPalette
  // appends, or readers would look for the pixels in the wrong place.
  Long(&out, 16);
  Long(&out, 0);
  PutStandardPalette(&out);
  for (int y = c.h - 1; y >= 0; --y) {
    size_t start = out.size();
    for (int x = 0; x < c.w; x += 2) {
      int a = c.px[static_cast<size_t>(y * c.w + x)];
      // The left pixel takes the high half of the byte. With an odd width the last byte has no
      // right pixel and its low half is 0.
      int b = x + 1 < c.w ? c.px[static_cast<size_t>(y * c.w + x + 1)] : 0;
      out.push_back(static_cast<uint8_t>((a << 4) | b));
    }
    while (out.size() - start < rowBytes) out.push_back(0);
  }
  return out;
}

// The data entries hold bare pointers into names and blocks, so the three vectors must live
// together and the first two must not change once data is filled.
struct PictureTables {
  std::vector<std::string> names;
  std::vector<std::vector<uint8_t>> blocks;
  std::vector<win::DataResource> data;
};

const PictureTables& Tables() {
  // Drawn once, on the first call, and kept until the program ends.
  static const PictureTables tables = [] {
    PictureTables t;
    std::vector<PictureSpec> specs = Specs();
    t.names.reserve(specs.size() + 1);
    t.blocks.reserve(specs.size() + 1);
    for (const PictureSpec& spec : specs) {
      Canvas c(spec.width, spec.height);
      spec.paint(c);
      t.names.emplace_back(spec.name);
      t.blocks.push_back(Dib(c));
    }
    Canvas grey(8, 8);
    // Black where x + y is even and white where it is odd, starting with black at the upper left.
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) grey.Plot(x, y, (x + y) % 2 ? kWhite : kBlack);
    t.names.emplace_back("BitButtonGreyMask");
    t.blocks.push_back(Dib(grey));
    // Pointers are taken only now that both vectors are complete. Taken earlier, a growing vector
    // could move a short name, whose characters live inside the string object, and leave its
    // pointer dangling.
    for (size_t i = 0; i < t.blocks.size(); ++i)
      t.data.push_back({win::RT_BITMAP, t.names[i].c_str(), t.blocks[i].data(),
                        static_cast<win::DWORD>(t.blocks[i].size())});
    // Returned without a copy or by a move, which hands over the vectors' storage, so the pointers
    // in data stay good. Copying the tables would leave them pointing into the old ones.
    return t;
  }();
  return tables;
}

}  // namespace

const win::ResourceTable& BarPictureResources() {
  // No strings here, only bitmaps. The table borrows its entries from Tables(), whose static
  // contents last as long as the program.
  static const win::ResourceTable table{nullptr, 0, Tables().data.data(), Tables().data.size()};
  return table;
}

}  // namespace resources
