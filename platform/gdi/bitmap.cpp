// Bitmaps, DIBs and the blits between DCs.
#include <cstring>
#include <limits>

#include "platform/gdi/metafile_internal.h"
#include "platform/gdi/raster.h"

namespace win::gdi {
namespace {

// The 16 colours of a 4-bit DIB as this layer writes them (the standard
// VGA order), blue, green, red.
const RGBQUAD kVga[16] = {
    {0, 0, 0, 0},       {0, 0, 0x80, 0},    {0, 0x80, 0, 0},    {0, 0x80, 0x80, 0},
    {0x80, 0, 0, 0},    {0x80, 0, 0x80, 0}, {0x80, 0x80, 0, 0}, {0xC0, 0xC0, 0xC0, 0},
    {0x80, 0x80, 0x80, 0}, {0, 0, 0xFF, 0}, {0, 0xFF, 0, 0},    {0, 0xFF, 0xFF, 0},
    {0xFF, 0, 0, 0},    {0xFF, 0, 0xFF, 0}, {0xFF, 0xFF, 0, 0}, {0xFF, 0xFF, 0xFF, 0},
};

// Builds an opaque 0xAARRGGBB pixel; the reserved byte is ignored, so it cannot make a pixel
// transparent.
uint32_t QuadPixel(const RGBQUAD& q) {
  return 0xFF000000u | (uint32_t(q.rgbRed) << 16) | (uint32_t(q.rgbGreen) << 8) | q.rgbBlue;
}

// Index of the table entry with the smallest squared distance in red, green and blue. On a tie the
// lower index wins, because only a strictly smaller distance replaces the best so far.
int Nearest(const RGBQUAD* table, int n, uint32_t px) {
  int r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
  int best = 0;
  long bestD = std::numeric_limits<long>::max();
  for (int i = 0; i < n; ++i) {
    long dr = r - table[i].rgbRed, dg = g - table[i].rgbGreen, db = b - table[i].rgbBlue;
    long dist = dr * dr + dg * dg + db * db;
    if (dist < bestD) {
      bestD = dist;
      best = i;
    }
  }
  return best;
}

// The 256 colours of an 8-bit DIB written here: the 16 above, a 6x6x6
// cube, then grays.
void Table256(RGBQUAD* t) {
  for (int i = 0; i < 16; ++i) t[i] = kVga[i];
  int k = 16;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        t[k++] = RGBQUAD{static_cast<BYTE>(b * 51), static_cast<BYTE>(g * 51),
                         static_cast<BYTE>(r * 51), 0};
  // The cube ends at 16 + 216 = 232, which leaves 24 grays, from 8 to 8 + 23 * 10 = 238.
  for (int i = 0; k < 256; ++i, ++k) {
    BYTE v = static_cast<BYTE>(8 + i * 10);
    t[k] = RGBQUAD{v, v, v, 0};
  }
}

// Gatekeeper for the DIB paths that decode or record pixels. The limits on width and height also
// keep later sums in range: a negative height, which marks a top-down DIB, can be negated without
// overflow.
bool ValidHeader(const BITMAPINFOHEADER& h) {
  if (h.biSize != 40) return false;
  if (h.biWidth <= 0 || h.biWidth > 32767 || h.biHeight == 0 || h.biHeight > 32767 ||
      h.biHeight < -32767)
    return false;
  if (h.biPlanes != 1) return false;
  if (h.biBitCount != 1 && h.biBitCount != 4 && h.biBitCount != 8 && h.biBitCount != 24 &&
      h.biBitCount != 32)
    return false;
  if (h.biCompression != BI_RGB) return false;
  // A table may be shorter than the depth allows but not longer: a 4-bit DIB with more than 16
  // colours is refused.
  if (h.biBitCount <= 8 && h.biClrUsed > (1u << h.biBitCount)) return false;
  return true;
}

// Reads each field from its byte offset, so the bytes need no alignment. The caller must have made
// sure that 40 bytes are there.
void ReadHeader(const uint8_t* p, BITMAPINFOHEADER* h) {
  h->biSize = GetDword(p);
  h->biWidth = static_cast<LONG>(GetDword(p + 4));
  h->biHeight = static_cast<LONG>(GetDword(p + 8));
  h->biPlanes = GetWord(p + 12);
  h->biBitCount = GetWord(p + 14);
  h->biCompression = GetDword(p + 16);
  h->biSizeImage = GetDword(p + 20);
  h->biXPelsPerMeter = static_cast<LONG>(GetDword(p + 24));
  h->biYPelsPerMeter = static_cast<LONG>(GetDword(p + 28));
  h->biClrUsed = GetDword(p + 32);
  h->biClrImportant = GetDword(p + 36);
}

// Decodes rows of DIB bits into image rows (top-down image).
void DecodeRows(const BITMAPINFOHEADER& h, const RGBQUAD* table, int tableCount,
                const uint8_t* bits, int firstRow, int rows, QImage* img) {
  // The caller must have checked that bits holds all the rows and that the image is 32-bit with
  // the DIB's width and height; only the row number is checked here.
  int w = static_cast<int>(h.biWidth);
  int height = static_cast<int>(h.biHeight < 0 ? -h.biHeight : h.biHeight);
  bool bottomUp = h.biHeight > 0;
  DWORD rowBytes = DibRowBytes(h.biWidth, h.biBitCount);
  for (int i = 0; i < rows; ++i) {
    int scan = firstRow + i;  // scan index in the DIB's own order
    // In a bottom-up DIB scan 0 is the lowest row: with height 10 and firstRow 2, the first row
    // decoded goes to image row 7.
    int y = bottomUp ? height - 1 - scan : scan;
    if (y < 0 || y >= height) continue;
    // The data begins at firstRow, not at scan 0, so the offset counts from i.
    const uint8_t* src = bits + static_cast<size_t>(i) * rowBytes;
    uint32_t* dst = reinterpret_cast<uint32_t*>(img->scanLine(y));
    for (int x = 0; x < w; ++x) {
      // Stays -1 for the 24-bit and 32-bit cases, which write their pixel directly and need no
      // table.
      int index = -1;
      switch (h.biBitCount) {
        // The leftmost pixel is the highest bit of the byte; in the 4-bit case, even columns are
        // the high half.
        case 1: index = (src[x >> 3] >> (7 - (x & 7))) & 1; break;
        case 4: index = (src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF; break;
        case 8: index = src[x]; break;
        case 24:
          dst[x] = 0xFF000000u | (uint32_t(src[x * 3 + 2]) << 16) |
                   (uint32_t(src[x * 3 + 1]) << 8) | src[x * 3];
          break;
        case 32:
          dst[x] = 0xFF000000u | (uint32_t(src[x * 4 + 2]) << 16) |
                   (uint32_t(src[x * 4 + 1]) << 8) | src[x * 4];
          break;
      }
      // An index past a shortened table gives black: with 10 colours in a 4-bit DIB, index 12
      // does.
      if (index >= 0) dst[x] = index < tableCount ? QuadPixel(table[index]) : 0xFF000000u;
    }
  }
}

void EncodeRow(const QImage& img, int y, WORD bitCount, const RGBQUAD* table, int tableCount,
               uint8_t* out, DWORD rowBytes) {
  // The clearing is needed because the 1-bit and 4-bit cases OR into shared bytes. It also zeroes
  // the padding and the fourth byte of 32-bit pixels. The row length comes from the caller, since
  // DIB rows pad to 32 bits and device-dependent rows to 16.
  std::memset(out, 0, rowBytes);
  const uint32_t* src = reinterpret_cast<const uint32_t*>(img.constScanLine(y));
  for (int x = 0; x < img.width(); ++x) {
    uint32_t px = src[x];
    switch (bitCount) {
      case 1:
        // Expects a two-entry table, where index 1 sets the bit. With black and white, gray 0x7F
        // stays clear and 0x80 sets it.
        if (Nearest(table, tableCount, px)) out[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
        break;
      case 4:
        out[x >> 1] |= static_cast<uint8_t>(Nearest(table, tableCount, px) << ((x & 1) ? 0 : 4));
        break;
      case 8: out[x] = static_cast<uint8_t>(Nearest(table, tableCount, px)); break;
      case 24:
        out[x * 3] = px & 0xFF;
        out[x * 3 + 1] = (px >> 8) & 0xFF;
        out[x * 3 + 2] = (px >> 16) & 0xFF;
        break;
      case 32:
        out[x * 4] = px & 0xFF;
        out[x * 4 + 1] = (px >> 8) & 0xFF;
        out[x * 4 + 2] = (px >> 16) & 0xFF;
        break;
    }
  }
}

// The order counts: a white-then-black table is not accepted, because a monochrome bitmap here
// means bit 0 is black and bit 1 is white.
bool IsBlackWhite(const RGBQUAD* t, int n) {
  if (n != 2) return false;
  return QuadPixel(t[0]) == 0xFF000000u && QuadPixel(t[1]) == 0xFFFFFFFFu;
}

}  // namespace

// Builds a bottom-up DIB in memory: header, two colours if mono, then rows. A mono image of 10 by
// 2 takes 40 + 8 + 2 * 4 = 56 bytes. The image must be 32-bit, because EncodeRow reads whole
// pixels.
std::vector<uint8_t> PackDib(const QImage& image, bool mono) {
  std::vector<uint8_t> out;
  int w = std::max(1, image.width()), h = std::max(1, image.height());
  WORD bits = mono ? 1 : 24;
  DWORD rowBytes = DibRowBytes(w, bits);
  PutDword(out, 40);
  PutDword(out, static_cast<uint32_t>(w));
  PutDword(out, static_cast<uint32_t>(h));
  PutWord(out, 1);
  PutWord(out, bits);
  PutDword(out, BI_RGB);
  PutDword(out, rowBytes * static_cast<DWORD>(h));
  PutDword(out, 0);
  PutDword(out, 0);
  PutDword(out, 0);
  PutDword(out, 0);
  RGBQUAD table[2] = {{0, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0}};
  if (mono) {
    for (const RGBQUAD& q : table) {
      out.push_back(q.rgbBlue);
      out.push_back(q.rgbGreen);
      out.push_back(q.rgbRed);
      out.push_back(0);
    }
  }
  std::vector<uint8_t> row(rowBytes);
  // A null image is packed as a single white pixel, which fits the sizes raised to 1 above.
  QImage src = image.isNull() ? QImage(1, 1, QImage::Format_ARGB32) : image;
  if (image.isNull()) src.fill(0xFFFFFFFFu);
  // The height in the header is positive, so the bottom row has to come first.
  for (int y = h - 1; y >= 0; --y) {
    EncodeRow(src, y, bits, table, 2, row.data(), rowBytes);
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

// Checks each part before reading it: the header, then the colour table, then the pixels. The
// output image is replaced only on success, so a failure leaves the caller's image as it was.
bool UnpackDib(const uint8_t* bytes, size_t size, QImage* image, bool* mono) {
  if (!bytes || size < 40) return false;
  BITMAPINFOHEADER h;
  ReadHeader(bytes, &h);
  if (!ValidHeader(h)) return false;
  DWORD colors = DibColorCount(&h);
  size_t tableBytes = static_cast<size_t>(colors) * 4;
  if (size < 40 + tableBytes) return false;
  std::vector<RGBQUAD> table(colors);
  for (DWORD i = 0; i < colors; ++i) {
    const uint8_t* q = bytes + 40 + i * 4;
    table[i] = RGBQUAD{q[0], q[1], q[2], q[3]};
  }
  int height = static_cast<int>(h.biHeight < 0 ? -h.biHeight : h.biHeight);
  // Computed in 64 bits and compared with what remains after header and table; the earlier size
  // check keeps that subtraction from wrapping.
  uint64_t need = uint64_t(DibRowBytes(h.biWidth, h.biBitCount)) * uint64_t(height);
  if (size - 40 - tableBytes < need) return false;
  QImage img(static_cast<int>(h.biWidth), height, QImage::Format_ARGB32);
  if (img.isNull()) return false;
  img.fill(0xFF000000u);
  DecodeRows(h, table.data(), static_cast<int>(colors), bytes + 40 + tableBytes, 0, height, &img);
  *image = std::move(img);
  // A 1-bit DIB with other colours is reported as not mono, so that its own colours are drawn
  // rather than the target's text and background colours.
  if (mono) *mono = h.biBitCount == 1 && IsBlackWhite(table.data(), static_cast<int>(colors));
  return true;
}

// Decodes a band of scans into an image of the full DIB size. Bits must point at the first scan of
// the band, and the count is clipped at the DIB's end: from scan 90 of 100, a request for 20
// decodes 10.
bool DibToImage(const BITMAPINFO* info, const void* bits, size_t bitsSize, UINT startScan,
                UINT scanLines, QImage* image, bool* mono) {
  if (!info || !bits) return false;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (!ValidHeader(h)) return false;
  int height = static_cast<int>(h.biHeight < 0 ? -h.biHeight : h.biHeight);
  if (startScan >= static_cast<UINT>(height)) return false;
  UINT rows = std::min<UINT>(scanLines, static_cast<UINT>(height) - startScan);
  uint64_t need = uint64_t(DibRowBytes(h.biWidth, h.biBitCount)) * rows;
  // A caller that does not know the length passes the largest size_t, and must then itself ensure
  // that the rows are there.
  if (bitsSize < need) return false;
  DWORD colors = DibColorCount(&h);
  // An image of the right size is kept, so rows outside the band keep their pixels and a picture
  // can be set in several calls. A new image starts black.
  if (image->isNull() || image->width() != h.biWidth || image->height() != height) {
    *image = QImage(static_cast<int>(h.biWidth), height, QImage::Format_ARGB32);
    if (image->isNull()) return false;
    image->fill(0xFF000000u);
  }
  DecodeRows(h, info->bmiColors, static_cast<int>(colors), static_cast<const uint8_t*>(bits),
             static_cast<int>(startScan), static_cast<int>(rows), image);
  if (mono) *mono = h.biBitCount == 1 && IsBlackWhite(info->bmiColors, static_cast<int>(colors));
  return true;
}

namespace {

// Makes a bitmap whose pixels are held as 32-bit whatever its depth; bitsPixel records how they
// are to be read and written. Returns 0 for a bad size or when no object can be made.
HBITMAP NewBitmap(int w, int h, int bitsPixel) {
  if (w < 0 || h < 0 || w > 32767 || h > 32767) return 0;
  // At most 67,108,864 pixels: 8192 by 8192 just passes. The product is taken in 64 bits so that
  // it cannot overflow.
  if (int64_t(w) * h > 64 * 1024 * 1024) return 0;
  EnsureGui();
  HBITMAP hb = NewObject(ObjKind::Bitmap);
  if (!hb) return 0;
  GdiObject* o = Object(hb);
  o->bitmap = std::make_unique<BitmapData>();
  o->bitmap->bitsPixel = bitsPixel;
  o->bitmap->planes = 1;
  // A zero width or height becomes one pixel, so the image is never empty on that account.
  o->bitmap->image = QImage(std::max(w, 1), std::max(h, 1), QImage::Format_ARGB32);
  o->bitmap->image.fill(bitsPixel == 1 ? 0xFF000000u : 0xFF000000u);
  return hb;
}

// Device-dependent bits: rows top-down, padded to 16 bits.
int DdbRowBytes(int w, int bits) { return ((w * bits + 15) / 16) * 2; }

void SetDdbBits(BitmapData* b, const uint8_t* bits, size_t size) {
  QImage& img = b->image;
  int rb = DdbRowBytes(img.width(), b->bitsPixel);
  for (int y = 0; y < img.height(); ++y) {
    // Stops at the first row that is not complete and leaves the rest as they were: a mono bitmap
    // 10 wide has 2-byte rows, so 5 bytes set two rows.
    if (size_t(y + 1) * size_t(rb) > size) break;
    const uint8_t* row = bits + size_t(y) * size_t(rb);
    uint32_t* dst = reinterpret_cast<uint32_t*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      switch (b->bitsPixel) {
        case 1: dst[x] = ((row[x >> 3] >> (7 - (x & 7))) & 1) ? 0xFFFFFFFFu : 0xFF000000u; break;
        // Device-dependent bits carry no colour table, so 4-bit values go through the fixed 16
        // colours.
        case 4: dst[x] = QuadPixel(kVga[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF]); break;
        case 24:
          dst[x] = 0xFF000000u | (uint32_t(row[x * 3 + 2]) << 16) |
                   (uint32_t(row[x * 3 + 1]) << 8) | row[x * 3];
          break;
        case 32:
          dst[x] = 0xFF000000u | (uint32_t(row[x * 4 + 2]) << 16) |
                   (uint32_t(row[x * 4 + 1]) << 8) | row[x * 4];
          break;
        default: break;
      }
    }
  }
}

// What FetchSource needs for one blit, handed through BlitRect as an untyped pointer. It lives on
// DoBlit's stack. Sizes keep their signs, which is how mirroring reaches the pixel lookup.
struct BlitSource {
  const QImage* img;
  Dc* srcDc;
  Dc* dstDc;
  QRect dest;       // device, normalised
  int sx, sy;       // source device origin of the area
  int sw, sh;       // source device size (negative: mirrored)
  int dw, dh;       // destination size with sign (mirror)
  bool srcMono, dstMono;
  const std::vector<uint32_t>* table;  // for DIB sources: none
};

// Gives the source pixel for one destination device pixel. It undoes the destination's mirroring,
// scales the offset to the source, combines pixels when shrinking, and last converts between
// monochrome and colour. The conversion comes last so that combining works on the source's own
// colours.
uint32_t FetchSource(const void* ctx, int x, int y) {
  const BlitSource* s = static_cast<const BlitSource*>(ctx);
  int64_t ox = x - s->dest.left(), oy = y - s->dest.top();
  if (s->dw < 0) ox = s->dest.width() - 1 - ox;
  if (s->dh < 0) oy = s->dest.height() - 1 - oy;
  int64_t aw = std::abs(s->dw), ah = std::abs(s->dh);
  // Integer scaling, rounding down: with 8 source columns on 4 destination columns, column 1
  // starts at source column 2. DoBlit has already turned away zero sizes, which would divide by
  // zero here.
  int64_t fx = (ox * std::abs(s->sw)) / aw, fy = (oy * std::abs(s->sh)) / ah;
  auto at = [&](int64_t fxx, int64_t fyy) -> uint32_t {
    // With a negative size the origin is the edge just past the area, so the first pixel lies at
    // sx - 1 and the walk goes backwards.
    int px = s->sw < 0 ? s->sx - 1 - static_cast<int>(fxx) : s->sx + static_cast<int>(fxx);
    int py = s->sh < 0 ? s->sy - 1 - static_cast<int>(fyy) : s->sy + static_cast<int>(fyy);
    // Positions outside the source image read as white.
    if (px < 0 || py < 0 || px >= s->img->width() || py >= s->img->height()) return 0xFFFFFFFFu;
    return reinterpret_cast<const uint32_t*>(s->img->constScanLine(py))[px];
  };
  uint32_t v = at(fx, fy);
  int mode = s->dstDc->st.stretchMode;
  if ((std::abs(s->sw) > aw || std::abs(s->sh) > ah) && mode != COLORONCOLOR) {
    // Shrinking: the source pixels that fall on one destination pixel are
    // combined, AND keeping black (BLACKONWHITE), OR keeping white.
    int64_t fx1 = std::max(fx + 1, ((ox + 1) * std::abs(s->sw)) / aw);
    // At least one row is taken, even if only the width shrinks. With 8 source rows on 4,
    // destination row 1 covers rows 2 and 3.
    int64_t fy1 = std::max(fy + 1, ((oy + 1) * std::abs(s->sh)) / ah);
    for (int64_t yy = fy; yy < fy1; ++yy) {
      for (int64_t xx = fx; xx < fx1; ++xx) {
        uint32_t w = at(xx, yy);
        // Modes other than WHITEONBLACK that get here are combined with AND.
        v = mode == WHITEONBLACK ? (v | w) : (v & w);
      }
    }
  }
  if (s->srcMono && !s->dstMono) {
    // Monochrome to colour: white bits take the destination's background
    // colour, black bits its text colour.
    return (v & 0xFFFFFF) ? ToPixel(s->dstDc->st.bkColor) : ToPixel(s->dstDc->st.textColor);
  }
  if (!s->srcMono && s->dstMono && s->srcDc) {
    // Colour to monochrome: the source's background colour becomes white.
    return (v & 0xFFFFFF) == (ToPixel(s->srcDc->st.bkColor) & 0xFFFFFF) ? 0xFFFFFFFFu
                                                                       : 0xFF000000u;
  }
  return v;
}

// Pairs bytes into words for a metafile record. An odd last byte would be dropped, so ApiDibWords
// pads first; PackDib's output is even already, as its rows are multiples of 4 bytes.
std::vector<uint16_t> DibWords(const std::vector<uint8_t>& dib) {
  std::vector<uint16_t> w;
  w.reserve(dib.size() / 2);
  for (size_t i = 0; i + 1 < dib.size(); i += 2) w.push_back(GetWord(&dib[i]));
  return w;
}

// A metafile stores the 32-bit operation code as two words, low word first.
void PutRop(std::vector<uint16_t>* w, DWORD rop) {
  w->push_back(static_cast<uint16_t>(rop & 0xFFFF));
  w->push_back(static_cast<uint16_t>(rop >> 16));
}

// Records a blit from a DC with pixels as a DIB stretch blit.
bool RecordBlit(HDC dest, int x, int y, int w, int h, Dc* s, int xs, int ys, int sw, int sh,
                DWORD rop, bool stretch) {
  QImage* img = s ? Target(s) : nullptr;
  if (!img) return false;
  // The corners are mapped with the source's own mapping and then ordered, since an axis that runs
  // upwards gives them in reverse.
  int l = MapX(s, xs), t = MapY(s, ys), r = MapX(s, xs + sw), b = MapY(s, ys + sh);
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  QImage part = img->copy(l, t, std::max(1, r - l), std::max(1, b - t));
  std::vector<uint8_t> dib = PackDib(part, IsMonoTarget(s));
  std::vector<uint16_t> words;
  PutRop(&words, rop);
  if (stretch) {
    // Parameters are stored last to first. The source origin is 0, 0 because only the needed part
    // was cut out and packed.
    words.insert(words.end(), {static_cast<uint16_t>(part.height()),
                               static_cast<uint16_t>(part.width()), 0, 0});
  } else {
    words.insert(words.end(), {0, 0});
  }
  words.insert(words.end(), {static_cast<uint16_t>(h), static_cast<uint16_t>(w),
                             static_cast<uint16_t>(y), static_cast<uint16_t>(x)});
  std::vector<uint16_t> d = DibWords(dib);
  words.insert(words.end(), d.begin(), d.end());
  MetaRecordWords(dest, stretch ? META_DIBSTRETCHBLT : META_DIBBITBLT, words);
  return true;
}

// Shared by BitBlt and StretchBlt. It maps both rectangles to device pixels, describes them in a
// BlitSource and lets BlitRect fetch pixel by pixel. Metafile targets are recorded instead of
// drawn.
BOOL DoBlit(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, int sw, int sh,
            DWORD rop, bool stretch) {
  Dc* d = DcOf(dest);
  if (!d) return FALSE;
  bool usesSrc = RopUsesSource(rop);
  Dc* s = usesSrc ? DcOf(src) : nullptr;
  if (usesSrc && !s) return FALSE;
  // An operation that uses no source becomes a pattern fill, so src is not looked at and may be
  // null.
  if (!usesSrc) return PatBlt(dest, x, y, w, h, rop);
  if (IsMeta(dest)) {
    return RecordBlit(dest, x, y, w, h, s, xs, ys, sw, sh, rop, stretch) ? TRUE : FALSE;
  }
  QImage* simg = Target(s);
  // A source without pixels is a failure, but a destination without pixels counts as success with
  // nothing drawn.
  if (!simg || !Target(d)) return simg ? TRUE : FALSE;
  // Both corners are mapped rather than a corner and a size, so the signs of the differences show
  // mirroring, and neighbouring blits meet at the same device edge.
  int dl = MapX(d, x), dt = MapY(d, y), dr = MapX(d, x + w), db = MapY(d, y + h);
  int sl = MapX(s, xs), st = MapY(s, ys), sr = MapX(s, xs + sw), sb = MapY(s, ys + sh);
  BlitSource bs{};
  bs.img = simg;
  bs.srcDc = s;
  bs.dstDc = d;
  bs.dw = dr - dl;
  bs.dh = db - dt;
  // An empty area succeeds without drawing, and must leave here because FetchSource divides by
  // these sizes.
  if (bs.dw == 0 || bs.dh == 0) return TRUE;
  bs.dest = QRect(std::min(dl, dr), std::min(dt, db), std::abs(bs.dw), std::abs(bs.dh));
  bs.sw = sr - sl;
  bs.sh = sb - st;
  if (bs.sw == 0 || bs.sh == 0) return TRUE;
  bs.sx = sl;
  bs.sy = st;
  bs.srcMono = IsMonoTarget(s);
  bs.dstMono = IsMonoTarget(d);
  // A blit from a DC onto itself reads the pixels as they were before.
  QImage copy;
  if (simg == Target(d)) {
    copy = simg->copy();
    bs.img = &copy;
  }
  BlitRect(d, bs.dest, rop, FetchSource, &bs);
  return TRUE;
}

}  // namespace
}  // namespace win::gdi

namespace win {

using namespace gdi;

// Number of table entries, 0 above 8 bits. A biClrUsed of 0 means the full table: 256 entries at 8
// bits, or 16 if biClrUsed says 16.
DWORD DibColorCount(const BITMAPINFOHEADER* h) {
  if (!h || h->biBitCount > 8) return 0;
  DWORD max = 1u << h->biBitCount;
  return h->biClrUsed && h->biClrUsed < max ? h->biClrUsed : max;
}

// Rows are padded to 32 bits: 10 pixels at 24 bits are 240 bits, so 8 units of 4, 32 bytes.
// DdbRowBytes would give 30 for the same row.
DWORD DibRowBytes(LONG width, WORD bitCount) {
  if (width <= 0) return 0;
  return ((static_cast<DWORD>(width) * bitCount + 31) / 32) * 4;
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPixel, const void* bits) {
  // Four planes of one bit are taken as a 16-colour bitmap, whose bits are then read as packed
  // 4-bit pixels.
  if (planes != 1 && !(planes == 4 && bitsPixel == 1)) return 0;
  int bpp = static_cast<int>(planes * bitsPixel);
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return 0;
  HBITMAP h = NewBitmap(width, height, bpp == 1 ? 1 : bpp);
  if (!h) return 0;
  BitmapData* b = Object(h)->bitmap.get();
  if (bpp == 1) b->image.fill(0xFF000000u);
  if (bits) {
    // The caller's buffer must hold this many bytes, with rows padded to 16 bits.
    size_t size = size_t(DdbRowBytes(width, bpp)) * size_t(height);
    SetDdbBits(b, static_cast<const uint8_t*>(bits), size);
  }
  return h;
}

HBITMAP CreateBitmapIndirect(const BITMAP* bm) {
  if (!bm) return 0;
  return CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  Dc* d = DcOf(dc);
  if (!d) return 0;
  // A memory DC's bitmaps match the one it holds: a new memory DC holds a
  // monochrome one.
  int bpp = IsMonoTarget(d) ? 1 : 24;
  HBITMAP h = NewBitmap(width, height, bpp);
  if (h && bpp == 1) Object(h)->bitmap->image.fill(0xFF000000u);
  return h;
}

HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage) {
  if (!header || !ValidHeader(*header)) return 0;
  int height = static_cast<int>(header->biHeight < 0 ? -header->biHeight : header->biHeight);
  Dc* d = DcOf(dc);
  // Monochrome only when both the DIB and the DC's target are; otherwise the bitmap is 24-bit and
  // keeps the DIB's colours.
  bool mono = header->biBitCount == 1 && d && IsMonoTarget(d);
  HBITMAP h = NewBitmap(static_cast<int>(header->biWidth), height, mono ? 1 : 24);
  if (!h) return 0;
  // The size comes from header, but the bits are described by info. Without CBM_INIT the bitmap
  // stays black.
  if ((init & CBM_INIT) && bits && info) {
    SetDIBits(dc, h, 0, static_cast<UINT>(height), bits, info, usage);
  }
  return h;
}

int SetDIBits(HDC, HBITMAP bitmap, UINT startScan, UINT scanLines, const void* bits,
              const BITMAPINFO* info, UINT) {
  GdiObject* o = ObjectOf(bitmap, ObjKind::Bitmap);
  // Stock bitmaps are shared, so they are not written to.
  if (!o || !o->bitmap || !info || !bits || o->stock) return 0;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (!ValidHeader(h)) return 0;
  QImage& img = o->bitmap->image;
  int height = static_cast<int>(h.biHeight < 0 ? -h.biHeight : h.biHeight);
  if (h.biWidth != img.width() || height != img.height()) {
    // Rows of another size are decoded and placed at the top left.
    QImage tmp;
    if (!DibToImage(info, bits, std::numeric_limits<size_t>::max(), startScan, scanLines, &tmp,
                    nullptr))
      return 0;
    QPainter p(&img);
    // Source mode replaces the pixels outright instead of blending them with what is there.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, tmp);
  } else if (!DibToImage(info, bits, std::numeric_limits<size_t>::max(), startScan, scanLines,
                         &img, nullptr)) {
    return 0;
  }
  if (o->bitmap->bitsPixel == 1) {
    // A monochrome bitmap keeps only black and white.
    for (int y = 0; y < img.height(); ++y) {
      uint32_t* row = reinterpret_cast<uint32_t*>(img.scanLine(y));
      for (int x = 0; x < img.width(); ++x) {
        uint32_t c = row[x];
        // The weights add up to 100, so the threshold 12800 stands for a brightness of 128. Pure
        // red gives 7650 and becomes black; pure green gives 15045 and becomes white.
        int lum = int((c >> 16) & 0xFF) * 30 + int((c >> 8) & 0xFF) * 59 + int(c & 0xFF) * 11;
        row[x] = lum >= 12800 ? 0xFFFFFFFFu : 0xFF000000u;
      }
    }
  }
  // The number of scans really used, clipped in the same way as in DibToImage.
  return static_cast<int>(std::min<UINT>(scanLines, static_cast<UINT>(height) - std::min<UINT>(startScan, static_cast<UINT>(height))));
}

int GetDIBits(HDC, HBITMAP bitmap, UINT startScan, UINT scanLines, void* bits,
              BITMAPINFO* info, UINT) {
  GdiObject* o = ObjectOf(bitmap, ObjKind::Bitmap);
  if (!o || !o->bitmap || !info) return 0;
  BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize != 40) return 0;
  const QImage& img = o->bitmap->image;
  WORD bc = h.biBitCount;
  // A bit count of 0 asks for the bitmap's own format: 1 bit for monochrome, 24 for anything else.
  if (bc == 0) bc = static_cast<WORD>(o->bitmap->bitsPixel == 1 ? 1 : 24);
  if (bc != 1 && bc != 4 && bc != 8 && bc != 24 && bc != 32) return 0;
  // The header is overwritten to describe the bitmap. The positive height means the rows come out
  // bottom-up, whatever sign the caller had put there.
  h.biWidth = img.width();
  h.biHeight = img.height();
  h.biPlanes = 1;
  h.biBitCount = bc;
  h.biCompression = BI_RGB;
  DWORD rowBytes = DibRowBytes(img.width(), bc);
  h.biSizeImage = rowBytes * static_cast<DWORD>(img.height());
  h.biXPelsPerMeter = h.biYPelsPerMeter = 0;
  h.biClrUsed = 0;
  h.biClrImportant = 0;
  RGBQUAD table[256];
  int n = 0;
  if (bc == 1) {
    table[0] = {0, 0, 0, 0};
    table[1] = {0xFF, 0xFF, 0xFF, 0};
    n = 2;
  } else if (bc == 4) {
    std::memcpy(table, kVga, sizeof kVga);
    n = 16;
  } else if (bc == 8) {
    Table256(table);
    n = 256;
  }
  // The caller must leave room after the header for the whole table: 256 entries of 4 bytes, 1024
  // bytes, at 8 bits. At 24 and 32 bits nothing is copied.
  std::memcpy(info->bmiColors, table, static_cast<size_t>(n) * sizeof(RGBQUAD));
  // Without a buffer the call only fills in the header and table, and answers the total number of
  // rows. A caller can size its buffer from biSizeImage and call again.
  if (!bits) return img.height();
  if (startScan >= static_cast<UINT>(img.height())) return 0;
  UINT rows = std::min<UINT>(scanLines, static_cast<UINT>(img.height()) - startScan);
  uint8_t* out = static_cast<uint8_t*>(bits);
  for (UINT i = 0; i < rows; ++i) {
    // Scan 0 is the bottom row of the picture.
    int y = img.height() - 1 - static_cast<int>(startScan + i);
    EncodeRow(img, y, bc, table, n, out + size_t(i) * rowBytes, rowBytes);
  }
  return static_cast<int>(rows);
}

LONG GetBitmapBits(HBITMAP bitmap, LONG count, void* bits) {
  GdiObject* o = ObjectOf(bitmap, ObjKind::Bitmap);
  if (!o || !o->bitmap || !bits || count <= 0) return 0;
  const QImage& img = o->bitmap->image;
  // Colour bitmaps are handed out as 24-bit whatever depth they were made with, top row first and
  // padded to 16 bits.
  int bpp = o->bitmap->bitsPixel == 1 ? 1 : 24;
  int rb = DdbRowBytes(img.width(), bpp);
  std::vector<uint8_t> row(static_cast<size_t>(rb));
  RGBQUAD bw[2] = {{0, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0}};
  LONG done = 0;
  for (int y = 0; y < img.height() && done < count; ++y) {
    std::fill(row.begin(), row.end(), 0);
    EncodeRow(img, y, static_cast<WORD>(bpp), bw, 2, row.data(), static_cast<DWORD>(rb));
    // The last row may be cut short: with 4-byte rows and a count of 10, two whole rows and 2
    // bytes are copied, and 10 is returned.
    LONG n = std::min<LONG>(rb, count - done);
    std::memcpy(static_cast<uint8_t*>(bits) + done, row.data(), static_cast<size_t>(n));
    done += n;
  }
  return done;
}

LONG SetBitmapBits(HBITMAP bitmap, DWORD count, const void* bits) {
  GdiObject* o = ObjectOf(bitmap, ObjKind::Bitmap);
  if (!o || !o->bitmap || !bits || o->stock) return 0;
  // A colour bitmap is switched to 24-bit, so that bits obtained from GetBitmapBits go back in the
  // same layout.
  if (o->bitmap->bitsPixel != 1) {
    o->bitmap->bitsPixel = 24;
  }
  SetDdbBits(o->bitmap.get(), static_cast<const uint8_t*>(bits), count);
  return static_cast<LONG>(count);
}

DWORD GetBitmapDimension(HBITMAP) { return 0; }

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
            DWORD rop) {
  // The sizes are equal only in logical units; two DCs with different mappings can still make this
  // blit scale.
  return DoBlit(dest, x, y, width, height, src, xSrc, ySrc, width, height, rop, false);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                int srcWidth, int srcHeight, DWORD rop) {
  // Width and height may be negative on either side; DoBlit finds the mirroring from the mapped
  // corners.
  return DoBlit(dest, x, y, width, height, src, xSrc, ySrc, srcWidth, srcHeight, rop, true);
}

namespace {

// The bytes of a DIB the API form hands over (header, table, bits).
std::vector<uint16_t> ApiDibWords(const BITMAPINFO* info, const void* bits, UINT rows) {
  const BITMAPINFOHEADER& h = info->bmiHeader;
  std::vector<uint8_t> b;
  BITMAPINFOHEADER hh = h;
  LONG height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  UINT r = std::min<UINT>(rows, static_cast<UINT>(height));
  hh.biHeight = static_cast<LONG>(r);
  // Recomputed for the rows stored, because the caller's field may be 0; it is also the number of
  // bytes taken from bits below.
  hh.biSizeImage = DibRowBytes(h.biWidth, h.biBitCount) * r;
  PutDword(b, hh.biSize);
  PutDword(b, static_cast<uint32_t>(hh.biWidth));
  PutDword(b, static_cast<uint32_t>(hh.biHeight));
  PutWord(b, hh.biPlanes);
  PutWord(b, hh.biBitCount);
  PutDword(b, hh.biCompression);
  PutDword(b, hh.biSizeImage);
  PutDword(b, static_cast<uint32_t>(hh.biXPelsPerMeter));
  PutDword(b, static_cast<uint32_t>(hh.biYPelsPerMeter));
  PutDword(b, hh.biClrUsed);
  PutDword(b, hh.biClrImportant);
  DWORD colors = DibColorCount(&h);
  for (DWORD i = 0; i < colors; ++i) {
    const RGBQUAD& q = info->bmiColors[i];
    b.insert(b.end(), {q.rgbBlue, q.rgbGreen, q.rgbRed, q.rgbReserved});
  }
  const uint8_t* p = static_cast<const uint8_t*>(bits);
  b.insert(b.end(), p, p + hh.biSizeImage);
  // DibWords drops an odd last byte, so one is added.
  if (b.size() % 2) b.push_back(0);
  return DibWords(b);
}

}  // namespace

// Draws a decoded DIB image into a DC through a memory DC.
int gdi::DrawDibImage(HDC dc, int x, int y, int w, int h, const QImage& img, bool mono, int xs, int ys,
              int sw, int sh, DWORD rop) {
  HDC mem = CreateCompatibleDC(dc);
  if (!mem) return 0;
  HBITMAP bm = NewBitmap(img.width(), img.height(), mono ? 1 : 24);
  if (!bm) {
    DeleteDC(mem);
    return 0;
  }
  // Takes the place of the blank image NewBitmap made; the size is the same. The mono flag is what
  // later makes FetchSource use the destination's text and background colours.
  Object(bm)->bitmap->image = img;
  HGDIOBJ old = SelectObject(mem, bm);
  BOOL ok = StretchBlt(dc, x, y, w, h, mem, xs, ys, sw, sh, rop);
  // The bitmap is taken out of the memory DC before either is deleted, as GDI does not delete a
  // bitmap that is still selected.
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(bm);
  return ok ? h : 0;
}

int StretchDIBits(HDC dc, int x, int y, int width, int height, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info,
                  UINT usage, DWORD rop) {
  Dc* d = DcOf(dc);
  if (!d || !info || !bits || !ValidHeader(info->bmiHeader)) return 0;
  LONG dibH = info->bmiHeader.biHeight < 0 ? -info->bmiHeader.biHeight : info->bmiHeader.biHeight;
  // A metafile keeps the DIB itself, with its table, instead of a drawn result. The parameters are
  // stored last to first, with x at the end, followed by the DIB.
  if (IsMeta(dc)) {
    std::vector<uint16_t> w;
    PutRop(&w, rop);
    w.insert(w.end(), {static_cast<uint16_t>(usage), static_cast<uint16_t>(srcHeight),
                       static_cast<uint16_t>(srcWidth), static_cast<uint16_t>(ySrc),
                       static_cast<uint16_t>(xSrc), static_cast<uint16_t>(height),
                       static_cast<uint16_t>(width), static_cast<uint16_t>(y),
                       static_cast<uint16_t>(x)});
    std::vector<uint16_t> dib = ApiDibWords(info, bits, static_cast<UINT>(dibH));
    w.insert(w.end(), dib.begin(), dib.end());
    MetaRecordWords(dc, META_STRETCHDIB, w);
    return height;
  }
  QImage img;
  bool mono = false;
  if (!DibToImage(info, bits, std::numeric_limits<size_t>::max(), 0, static_cast<UINT>(dibH),
                  &img, &mono))
    return 0;
  // Source coordinates count rows from the bottom of a bottom-up DIB.
  int top = info->bmiHeader.biHeight > 0 ? static_cast<int>(dibH) - ySrc - srcHeight : ySrc;
  // The decoded image is top-down, so the source row was turned round: in a bottom-up DIB 100
  // high, ySrc 0 with 30 rows starts at image row 70.
  return DrawDibImage(dc, x, y, width, height, img, mono, xSrc, top, srcWidth, srcHeight, rop);
}

int SetDIBitsToDevice(HDC dc, int x, int y, int width, int height, int xSrc, int ySrc,
                      UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info,
                      UINT usage) {
  Dc* d = DcOf(dc);
  if (!d || !info || !bits || !ValidHeader(info->bmiHeader)) return 0;
  if (IsMeta(dc)) {
    std::vector<uint16_t> w = {static_cast<uint16_t>(usage), static_cast<uint16_t>(scanLines),
                               static_cast<uint16_t>(startScan), static_cast<uint16_t>(ySrc),
                               static_cast<uint16_t>(xSrc), static_cast<uint16_t>(height),
                               static_cast<uint16_t>(width), static_cast<uint16_t>(y),
                               static_cast<uint16_t>(x)};
    // Only the scans handed over are recorded, and the stored header is given their number as its
    // height.
    std::vector<uint16_t> dib = ApiDibWords(info, bits, scanLines);
    w.insert(w.end(), dib.begin(), dib.end());
    MetaRecordWords(dc, META_SETDIBTODEV, w);
    return static_cast<int>(scanLines);
  }
  QImage img;
  bool mono = false;
  if (!DibToImage(info, bits, std::numeric_limits<size_t>::max(), startScan, scanLines, &img,
                  &mono))
    return 0;
  LONG dibH = info->bmiHeader.biHeight < 0 ? -info->bmiHeader.biHeight : info->bmiHeader.biHeight;
  // Same turn as in StretchDIBits, with the drawn height: 100 rows, ySrc 10 and height 20 start at
  // image row 70.
  int top = info->bmiHeader.biHeight > 0 ? static_cast<int>(dibH) - ySrc - height : ySrc;
  // One device pixel per DIB pixel, whatever the mapping.
  int dw = UnmapDX(d, width), dh = UnmapDY(d, height);
  // The destination size was converted back to logical units, so that the mapping applied during
  // the blit brings it to width by height device pixels.
  DrawDibImage(dc, x, y, dw, dh, img, mono, xSrc, top, width, height, SRCCOPY);
  return static_cast<int>(scanLines);
}

BOOL SaveBitmapPng(HBITMAP bitmap, const char* path) {
  GdiObject* o = ObjectOf(bitmap, ObjKind::Bitmap);
  if (!o || !o->bitmap || !path) return FALSE;
  // The path is taken as UTF-8. What is saved is the 32-bit image behind the bitmap, even for a
  // monochrome one.
  return o->bitmap->image.save(QString::fromUtf8(path), "PNG") ? TRUE : FALSE;
}

}  // namespace win
