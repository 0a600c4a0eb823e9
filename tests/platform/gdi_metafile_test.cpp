// Metafiles: the records written, the round trip through the bits, playback
// equal to direct drawing, enumeration, and malformed input refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"

using namespace win;

namespace {

// Records drawing calls as metafiles and checks their bytes, their playback and the refusal of
// spoiled ones. Tests record on a metafile DC, close it, turn the handle into bytes here and,
// where needed, back into a metafile with FromBytes. Taking the bits uses up the handle, so a
// caller must not use or delete it afterwards. For playback, one function draws on both a memory
// DC and a recording DC, and the pictures are compared pixel by pixel. The malformed cases edit
// bytes at fixed offsets in a good metafile.
std::vector<uint8_t> Bits(HMETAFILE mf) {
  // Through the global block, as the program takes them.
  HGLOBAL g = GetMetaFileBits(mf);
  EXPECT_NE(g, 0);
  std::vector<uint8_t> out(GlobalSize(g));
  std::memcpy(out.data(), GlobalLock(g), out.size());
  GlobalUnlock(g);
  GlobalFree(g);
  return out;
}

// On success the metafile takes over the global block, and freeing it here would pull the data
// away from the handle; after a refusal the block is still ours to free. Returns 0 for refused
// bits.
HMETAFILE FromBytes(const std::vector<uint8_t>& b) {
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(b.size()));
  std::memcpy(GlobalLock(g), b.data(), b.size());
  GlobalUnlock(g);
  HMETAFILE mf = SetMetaFileBits(g);
  if (!mf) GlobalFree(g);
  return mf;
}

// The record sizes add up to the header's total: 9 + 5 + 5 + 5 + 7 + 8 + 4 + 3 = 46 words, 0x2E.
// The largest record is the pen with 8. SetWindowExt(100, 50) shows the reversed parameters: 0x32
// is stored before 0x64. A pen is written when it is selected, as a create record followed by a
// select record with its table index.
TEST(MetafileRecord, RecordsAreStandardAndByteExact) {
  HDC dc = CreateMetaFile(nullptr);
  ASSERT_NE(dc, 0);
  EXPECT_EQ(GetObjectType(dc), OBJ_METADC);
  SetWindowExt(dc, 100, 50);
  MoveTo(dc, 10, 20);
  LineTo(dc, 30, 40);
  Rectangle(dc, 1, 2, 3, 4);
  HPEN pen = CreatePen(PS_DASH, 2, RGB(1, 2, 3));
  SelectObject(dc, pen);
  HMETAFILE mf = CloseMetaFile(dc);
  ASSERT_NE(mf, 0);
  DeleteObject(pen);
  // Built by hand from the format: a 9-word header, then size (words),
  // function and parameters (last argument first) of each record.
  const std::vector<uint8_t> want = {
      0x01, 0x00, 0x09, 0x00, 0x00, 0x03, 0x2E, 0x00, 0x00, 0x00,  // memory, 46 words
      0x01, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00,              // 1 object, max 8
      0x05, 0x00, 0x00, 0x00, 0x0C, 0x02, 0x32, 0x00, 0x64, 0x00,  // SetWindowExt
      0x05, 0x00, 0x00, 0x00, 0x14, 0x02, 0x14, 0x00, 0x0A, 0x00,  // MoveTo
      0x05, 0x00, 0x00, 0x00, 0x13, 0x02, 0x28, 0x00, 0x1E, 0x00,  // LineTo
      0x07, 0x00, 0x00, 0x00, 0x1B, 0x04, 0x04, 0x00, 0x03, 0x00, 0x02, 0x00, 0x01, 0x00,
      0x08, 0x00, 0x00, 0x00, 0xFA, 0x02, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x02,
      0x03, 0x00,                                                  // CreatePenIndirect
      0x04, 0x00, 0x00, 0x00, 0x2D, 0x01, 0x00, 0x00,              // SelectObject 0
      0x03, 0x00, 0x00, 0x00, 0x00, 0x00};                         // end
  EXPECT_EQ(Bits(mf), want);
}

// One block changes owner twice: GetMetaFileBits hands it to the caller and ends mf,
// SetMetaFileBits gives it to back. Deleting back therefore frees g, and the test must not free it
// again.
TEST(MetafileRecord, BitsGoBackAndForthThroughGlobalMemory) {
  HDC dc = CreateMetaFile(nullptr);
  Ellipse(dc, 0, 0, 10, 10);
  HMETAFILE mf = CloseMetaFile(dc);
  DWORD size = MetaFileByteSize(mf);
  HGLOBAL g = GetMetaFileBits(mf);
  EXPECT_EQ(GlobalSize(g), size);
  EXPECT_EQ(MetaFileByteSize(mf), 0u);  // the handle is gone
  HMETAFILE back = SetMetaFileBits(g);
  ASSERT_NE(back, 0);
  EXPECT_EQ(MetaFileByteSize(back), size);
  EXPECT_TRUE(DeleteMetaFile(back));
  EXPECT_EQ(GlobalSize(g), 0u);  // the metafile owned the block
  // 8 bytes are less than the 18-byte header, so they are refused.
  HGLOBAL junk = GlobalAlloc(GMEM_MOVEABLE, 8);
  EXPECT_EQ(SetMetaFileBits(junk), 0);
  EXPECT_NE(GlobalSize(junk), 0u);  // refused bits stay the caller's
  GlobalFree(junk);
}

TEST(MetafileRecord, CommentsAndScalingAreRecorded) {
  HDC dc = CreateMetaFile(nullptr);
  char tag[34] = "Tellwyn:META_SETWINDOWEXT";
  tag[30] = 0x10;
  tag[32] = 0x20;
  EXPECT_EQ(Escape(dc, MFCOMMENT, 34, tag, nullptr), 1);
  ScaleViewportExt(dc, 3, 4, 5, 6);
  std::vector<uint8_t> b = Bits(CloseMetaFile(dc));
  // A header of 18 bytes, the comment of 44, the scaling record of 14 and the end record of 6. The
  // length is asserted first because the pointers below index into the bytes.
  ASSERT_GE(b.size(), 18u + 44 + 14 + 6);
  const uint8_t* esc = b.data() + 18;
  EXPECT_EQ(esc[0], 22);  // 3 + function + count + 17 words of data
  EXPECT_EQ(esc[4], 0x26);
  EXPECT_EQ(esc[5], 0x06);
  EXPECT_EQ(esc[6], MFCOMMENT);
  EXPECT_EQ(esc[8], 34);
  EXPECT_EQ(std::memcmp(esc + 10, tag, 34), 0);
  // 22 words are 44 bytes, so the scaling record follows there. Its arguments 3, 4, 5, 6 are
  // stored last first.
  const uint8_t* sc = esc + 44;
  EXPECT_EQ(sc[4], 0x12);
  EXPECT_EQ(sc[5], 0x04);
  const uint8_t params[8] = {6, 0, 5, 0, 4, 0, 3, 0};
  EXPECT_EQ(std::memcmp(sc + 6, params, 8), 0);
}

// Two separate recordings must agree in every byte, so leftover memory written into a record, such
// as bytes behind the face name, could show up as a difference.
TEST(MetafileRecord, RecordingIsDeterministic) {
  auto record = [] {
    HDC dc = CreateMetaFile(nullptr);
    HFONT f = CreateFont(-20, 0, 0, 0, FW_BOLD, 1, 0, 0, 0, 0, 0, 0, 0, "Arial");
    SelectObject(dc, f);
    TextOut(dc, 5, 5, "Hello", 5);
    RECT r{0, 0, 50, 20};
    DrawText(dc, "Two words", -1, &r, DT_CENTER | DT_WORDBREAK);
    std::vector<uint8_t> b = Bits(CloseMetaFile(dc));
    DeleteObject(f);
    return b;
  };
  EXPECT_EQ(record(), record());
}

// The same drawing, as a function of a DC, for direct drawing and recording.
void Scene(HDC dc, HDC source) {
  // 200x100 logical units map onto 100x50 pixels, so everything is drawn at half size and fits the
  // canvases of the playback test. The mode is set before the extents so that they take effect.
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExt(dc, 200, 100);
  SetViewportExt(dc, 100, 50);
  HPEN pen = CreatePen(PS_DOT, 0, RGB(200, 0, 0));
  HPEN wide = CreatePen(PS_SOLID, 6, RGB(0, 90, 0));
  HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 180));
  HBRUSH solid = CreateSolidBrush(RGB(250, 200, 0));
  HFONT font = CreateFont(-24, 0, 0, 0, FW_NORMAL, 0, 1, 0, 0, 0, 0, 0, 0, "Times New Roman");
  HGDIOBJ op = SelectObject(dc, pen);
  HGDIOBJ ob = SelectObject(dc, hatch);
  HGDIOBJ of = SelectObject(dc, font);
  SetBkColor(dc, RGB(230, 230, 255));
  Rectangle(dc, 10, 10, 90, 80);
  SelectObject(dc, wide);
  SelectObject(dc, solid);
  Ellipse(dc, 100, 10, 190, 90);
  POINT tri[3] = {{20, 90}, {60, 20}, {100, 90}};
  Polygon(dc, tri, 3);
  Pie(dc, 120, 20, 180, 80, 180, 50, 150, 20);
  SelectObject(dc, pen);
  SetROP2(dc, R2_XORPEN);
  MoveTo(dc, 0, 0);
  LineTo(dc, 199, 99);
  // Back to plain copying, since the text and shapes after this are not meant to be combined with
  // what lies below.
  SetROP2(dc, R2_COPYPEN);
  SetTextColor(dc, RGB(0, 0, 128));
  SetBkMode(dc, TRANSPARENT);
  TextOut(dc, 30, 40, "Metafile", 8);
  RECT box{100, 60, 190, 95};
  DrawText(dc, "drawn text", -1, &box, DT_RIGHT | DT_SINGLELINE);
  RoundRect(dc, 5, 85, 60, 99, 10, 10);
  PatBlt(dc, 150, 0, 40, 30, PATINVERT);
  // A caller without a source DC can pass 0 and leave out the blit. The source area read is 8x4.
  if (source) StretchBlt(dc, 60, 5, 40, 20, source, 0, 0, 8, 4, SRCINVERT);
  // The old objects go back before the deletions, so that the pen, hatch and font still selected
  // are released by the DC first.
  SelectObject(dc, op);
  SelectObject(dc, ob);
  SelectObject(dc, of);
  DeleteObject(pen);
  DeleteObject(wide);
  DeleteObject(hatch);
  DeleteObject(solid);
  DeleteObject(font);
}

struct Canvas {
  Canvas(int w, int h) {
    dc = CreateCompatibleDC(0);
    bm = CreateBitmap(w, h, 1, 24, nullptr);
    old = SelectObject(dc, bm);
    PatBlt(dc, 0, 0, w, h, WHITENESS);
  }
  ~Canvas() {
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bm);
  }
  // The size is passed in because the canvas does not keep it; both sides of a comparison must use
  // the same one.
  std::vector<COLORREF> Pixels(int w, int h) const {
    std::vector<COLORREF> p;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) p.push_back(GetPixel(dc, x, y));
    return p;
  }
  HDC dc;
  HBITMAP bm;
  HGDIOBJ old;
};

TEST(MetafilePlay, PlaybackMatchesDirectDrawingPixelForPixel) {
  Canvas src(8, 4);
  // x * 30 reaches 210 at most, so both colour parts stay within a byte.
  for (int x = 0; x < 8; ++x) SetPixel(src.dc, x, x % 4, RGB(x * 30, 0, 255 - x * 30));
  Canvas direct(100, 50), played(100, 50);
  Scene(direct.dc, src.dc);
  HDC rec = CreateMetaFile(nullptr);
  Scene(rec, src.dc);
  HMETAFILE mf = FromBytes(Bits(CloseMetaFile(rec)));  // through the bits and back
  ASSERT_NE(mf, 0);
  EXPECT_TRUE(PlayMetaFile(played.dc, mf));
  std::vector<COLORREF> a = direct.Pixels(100, 50), b = played.Pixels(100, 50);
  // Counting the differences makes a failure report one number instead of two lists of 5000
  // pixels.
  int differ = 0;
  for (size_t i = 0; i < a.size(); ++i) differ += a[i] != b[i];
  EXPECT_EQ(differ, 0);
  // The DC has its own objects back afterwards.
  EXPECT_EQ(SelectObject(played.dc, GetStockObject(BLACK_PEN)), GetStockObject(BLACK_PEN));
  // Played twice into a recording metafile, then played: still the same.
  HDC again = CreateMetaFile(nullptr);
  PlayMetaFile(again, mf);
  HMETAFILE copy = CloseMetaFile(again);
  Canvas third(100, 50);
  EXPECT_TRUE(PlayMetaFile(third.dc, copy));
  EXPECT_EQ(third.Pixels(100, 50), a);
  DeleteMetaFile(copy);
  DeleteMetaFile(mf);
}

TEST(MetafilePlay, ClipRegionsAreRecordedAndPlayed) {
  auto scene = [](HDC dc) {
    HRGN a = CreateRectRgn(2, 2, 12, 12), b = CreateRectRgn(6, 6, 18, 18);
    // The region is both source and target. The result is the two squares without their overlap, 6
    // to 12, so the black fill under this clip leaves a hole there.
    CombineRgn(a, a, b, RGN_XOR);  // a complex region
    SelectClipRgn(dc, a);
    PatBlt(dc, 0, 0, 20, 20, BLACKNESS);
    SelectClipRgn(dc, 0);
    PatBlt(dc, 0, 19, 20, 1, BLACKNESS);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRgn(dc, b, red);
    FrameRgn(dc, a, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)), 1, 1);
    InvertRgn(dc, b);
    DeleteObject(red);
    DeleteObject(a);
    DeleteObject(b);
  };
  Canvas direct(20, 20), played(20, 20);
  scene(direct.dc);
  HDC rec = CreateMetaFile(nullptr);
  scene(rec);
  HMETAFILE mf = CloseMetaFile(rec);
  EXPECT_TRUE(PlayMetaFile(played.dc, mf));
  EXPECT_EQ(played.Pixels(20, 20), direct.Pixels(20, 20));
  // (8, 8) escapes the clipped black fill, is painted red through b and then inverted to cyan. (3,
  // 3) lies outside b and inside the one-pixel frame, so it keeps the black.
  EXPECT_EQ(GetPixel(played.dc, 8, 8), RGB(0, 255, 255));  // the XOR hole: red, inverted
  EXPECT_EQ(GetPixel(played.dc, 3, 3), 0u);
  DeleteMetaFile(mf);
}

int gRecords;
// Returning 1 without playing the record drops the rectangle and lets the enumeration go on; 0
// would end it. Other records are played with the same handle table, so that objects created by
// one record can be selected by a later one. n is the number of handles in that table.
int SkipRectangles(HDC dc, HANDLETABLE* t, METARECORD* r, int n, LPARAM) {
  ++gRecords;
  if (r->rdFunction == META_RECTANGLE) return 1;
  return PlayMetaFileRecord(dc, t, r, static_cast<UINT>(n));
}

TEST(MetafilePlay, EnumerationLetsTheCallerInterceptRecords) {
  HDC rec = CreateMetaFile(nullptr);
  SelectObject(rec, GetStockObject(BLACK_BRUSH));
  Rectangle(rec, 0, 0, 10, 10);
  Ellipse(rec, 10, 0, 20, 10);
  HMETAFILE mf = CloseMetaFile(rec);
  Canvas c(20, 10);
  // The callback adds to a global, so it is reset before the enumeration.
  gRecords = 0;
  EXPECT_TRUE(EnumMetaFile(c.dc, mf, SkipRectangles, 0));
  EXPECT_EQ(gRecords, 4);  // brush, select, rectangle, ellipse
  // The centre of the skipped rectangle is still white, while the ellipse is black: its brush was
  // created and selected by records that the callback did play.
  EXPECT_EQ(GetPixel(c.dc, 5, 5), 0xFFFFFFu);
  EXPECT_EQ(GetPixel(c.dc, 15, 5), 0u);
  HMETAFILE copy = CopyMetaFile(mf, nullptr);
  EXPECT_EQ(MetaFileByteSize(copy), MetaFileByteSize(mf));
  DeleteMetaFile(copy);
  DeleteMetaFile(mf);
}

TEST(MetafilePlay, DiskMetafilesAreWrittenAndRead) {
  // The variable must be set in the environment, as a string cannot be built from a null pointer.
  std::string path = std::string(getenv("QUORVEL_WINDIR")) + "/picture.wmf";
  HDC rec = CreateMetaFile(path.c_str());
  Rectangle(rec, 0, 0, 5, 5);
  HMETAFILE mf = CloseMetaFile(rec);
  ASSERT_NE(mf, 0);
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(std::filesystem::file_size(path), MetaFileByteSize(mf));
  HMETAFILE back = GetMetaFile(path.c_str());
  ASSERT_NE(back, 0);
  // This uses up back, which leaves just mf to delete.
  std::vector<uint8_t> b = Bits(back);
  EXPECT_EQ(b[0], 2);  // a disk metafile
  DeleteMetaFile(mf);
}

// One well-formed metafile, spoiled in each of the ways below.
std::vector<uint8_t> Good() {
  // The order of these calls fixes the offsets used by the spoiled cases: 18 + 16 bytes of pen is
  // 34, + 8 of select is 42, + 20 of polyline is 62. Adding or moving a call shifts them.
  HDC rec = CreateMetaFile(nullptr);
  HPEN pen = CreatePen(PS_SOLID, 1, 0);
  SelectObject(rec, pen);
  POINT pts[3] = {{0, 0}, {5, 5}, {9, 0}};
  Polyline(rec, pts, 3);
  TextOut(rec, 1, 1, "abc", 3);
  std::vector<uint8_t> b = Bits(CloseMetaFile(rec));
  DeleteObject(pen);
  return b;
}

struct Spoil {
  const char* what;
  void (*apply)(std::vector<uint8_t>&);
  bool headerOk;  // SetMetaFileBits takes it; playing refuses it
};

// Writes v with its lowest byte first: 100000 becomes A0 86 01 00. The four bytes from at on must
// exist.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Offsets in Good(): header 18; create pen at 18 (8 words), select at 34
// (4 words), polyline at 42 (size 10), text at 62.
const Spoil kSpoils[] = {
    {"truncated header", [](std::vector<uint8_t>& b) { b.resize(10); }, false},
    {"wrong header size", [](std::vector<uint8_t>& b) { b[2] = 8; }, false},
    {"wrong type", [](std::vector<uint8_t>& b) { b[0] = 7; }, false},
    {"size beyond the data", [](std::vector<uint8_t>& b) { Put32(b, 6, 100000); }, false},
    {"record of size zero", [](std::vector<uint8_t>& b) { Put32(b, 18, 0); }, true},
    {"record past the end", [](std::vector<uint8_t>& b) { Put32(b, 42, 60000); }, true},
    {"point count past the record", [](std::vector<uint8_t>& b) { b[48] = 200; }, true},
    {"negative point count", [](std::vector<uint8_t>& b) { b[48] = 0; b[49] = 0x80; }, true},
    {"object index out of range", [](std::vector<uint8_t>& b) { b[40] = 9; }, true},
    {"no room in the object table", [](std::vector<uint8_t>& b) { b[10] = 0; }, true},
    {"text longer than its record", [](std::vector<uint8_t>& b) { b[68] = 90; }, true},
    {"no end record", [](std::vector<uint8_t>& b) { b.resize(b.size() - 6); Put32(b, 6, static_cast<uint32_t>(b.size() / 2)); }, true},
};

TEST(MetafilePlay, MalformedMetafilesAreRefusedWithoutHarm) {
  std::vector<uint8_t> good = Good();
  ASSERT_EQ(good[42 + 4], 0x25);  // the offsets above still hold
  ASSERT_EQ(good[62 + 4], 0x21);
  HMETAFILE ok = FromBytes(good);
  Canvas c(10, 10);
  // The unspoiled bytes must play, or the refusals below would prove nothing.
  EXPECT_TRUE(PlayMetaFile(c.dc, ok));
  DeleteMetaFile(ok);
  for (const Spoil& s : kSpoils) {
    // A fresh copy for every case keeps the damage to one kind. The point count at 48, for
    // instance, claims 200 points in a record that has room for 3, and 0x80 at 49 makes the count
    // negative.
    std::vector<uint8_t> bad = good;
    s.apply(bad);
    HMETAFILE mf = FromBytes(bad);
    // Damage to the header is found when the bits are set, so there is no handle to play or
    // delete. Damage inside the records passes that step and has to be caught by playing.
    if (!s.headerOk) {
      EXPECT_EQ(mf, 0) << s.what;
      continue;
    }
    ASSERT_NE(mf, 0) << s.what;
    EXPECT_FALSE(PlayMetaFile(c.dc, mf)) << s.what << " " << bad.size();
    DeleteMetaFile(mf);
  }
}

}  // namespace
