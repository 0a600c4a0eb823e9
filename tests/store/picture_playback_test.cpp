// Drawing pictures: directly into a rectangle, nested into a picture being
// recorded (which must draw the same pixels), pictures from the clipboard's
// metafile-picture form and from bitmaps, and the conversions of pictures
// of old files.
#include <gtest/gtest.h>

#include <vector>

#include "picture_test_support.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "shell/drawing_context.h"
#include "shell/settings_values.h"
#include "store/memory_blocks.h"
#include "store/pictures.h"
#include "undo_test_support.h"

namespace store {
namespace {

using testing::FunctionsOf;
using testing::PictureBits;
using testing::RecordsOf;
using testing::Surface;

// A picture of the page area rect holding one black rectangle.
BlockHandle RecordBox(Rect area, int left, int top, int right, int bottom) {
  // The recording context exists between the open and the close, so the box has to be drawn before
  // the picture is closed. A device context starts with a white brush, so without the black one
  // the box would be a mere outline.
  BlockHandle picture = OpenPictureMetafile(&area);
  win::HDC dc = GetPictureRecordingContext();
  win::SelectObject(dc, win::GetStockObject(win::BLACK_BRUSH));
  win::Rectangle(dc, left, top, right, bottom);
  ClosePictureMetafile();
  return picture;
}

// A plain metafile (no extent comment) drawn in a window of width x height.
win::HMETAFILE PlainMetafile(int width, int height) {
  // The null name keeps the metafile in memory. The window origin and extent become its first two
  // records, and the conversion tests below count on that when they work out where the extent
  // comment lies.
  win::HDC dc = win::CreateMetaFile(nullptr);
  win::SetWindowOrg(dc, 0, 0);
  win::SetWindowExt(dc, width, height);
  win::Rectangle(dc, 2, 2, width - 2, height - 2);
  return win::CloseMetaFile(dc);
}

class PicturePlaybackTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::ResetStore(0, 0); }
  // Both the drawing context and the settings are shared state that outlives a test. The surface
  // whose context was set is local to the test body and is gone by now, so the context must not
  // keep naming it.
  void TearDown() override {
    shell::SetDrawingContext(0);
    shell::GetUserSettings().PrinterBitmaps = shell::DefaultUserSettings().PrinterBitmaps;
  }
};

TEST_F(PicturePlaybackTest, PictureIsScaledIntoItsRectangle) {
  // The area is 100 x 100 and the target rectangle 200 wide and 100 high, so x doubles and y keeps
  // its scale. The box's left edge lands at 40 + 2 x 10 = 60 and its right edge at 40 + 2 x 90 =
  // 220, while top and bottom become 30 and 110.
  BlockHandle picture = RecordBox({0, 0, 100, 100}, 10, 10, 90, 90);
  Surface direct(200, 200), expected(200, 200);
  shell::SetDrawingContext(direct.dc());
  Rect rect{20, 40, 120, 240};  // twice as wide as high
  DrawPictureMetafile(picture, &rect);
  win::SelectObject(expected.dc(), win::GetStockObject(win::BLACK_BRUSH));
  win::Rectangle(expected.dc(), 40 + 20, 20 + 10, 40 + 180, 20 + 90);
  EXPECT_EQ(direct.Pixels(), expected.Pixels());

  direct.Clear();
  // Top equals bottom, so the rectangle has width but no height. Neither this nor the zero picture
  // handle may leave a mark on the cleared surface.
  Rect empty{20, 40, 20, 240};
  DrawPictureMetafile(picture, &empty);
  DrawPictureMetafile(0, &rect);
  EXPECT_EQ(direct.CountNonWhite(), 0);
  DeletePictureMetafile(picture);
}

TEST_F(PicturePlaybackTest, NestedPictureDrawsWhereItWouldDrawDirectly) {
  BlockHandle inner = RecordBox({0, 0, 100, 100}, 10, 10, 90, 90);
  // The place is 100 x 100 like the inner picture's area, so nesting needs no scaling, just a
  // shift by left 30 and top 50. A window origin moved by -30 puts the box's x of 10 at 40.
  Rect place{50, 30, 150, 130};

  // The outer picture records a page area of its own with the inner one in it.
  Rect area{0, 0, 200, 200};
  BlockHandle outer = OpenPictureMetafile(&area);
  DrawPictureMetafile(inner, &place);
  ClosePictureMetafile();

  // Its records: the inner picture's comment gave way to a window offset.
  std::vector<testing::MetaRecordView> records = RecordsOf(PictureBits(outer));
  int comments = 0, offsets = 0;
  for (const auto& r : records) {
    if (r.function == win::META_ESCAPE) ++comments;
    if (r.function == win::META_OFFSETWINDOWORG) {
      ++offsets;
      // MulDiv (-30 x 100 / 100 in 0.01 mm, extent 100, comment 882): -30.
      EXPECT_EQ(r.params, (std::vector<int16_t>{-50, -30}));  // y, x
    }
  }
  EXPECT_EQ(comments, 1);  // the outer picture's own
  EXPECT_EQ(offsets, 1);

  Surface nested(200, 200), direct(200, 200);
  shell::SetDrawingContext(nested.dc());
  DrawPictureMetafile(outer, &area);
  shell::SetDrawingContext(direct.dc());
  DrawPictureMetafile(inner, &place);
  // Two blank surfaces would compare equal too, so the direct drawing is first shown to have left
  // something.
  EXPECT_GT(direct.CountNonWhite(), 0);
  EXPECT_EQ(nested.Pixels(), direct.Pixels());

  // Nested once more, at a zoom of one half.
  Rect half{0, 0, 100, 100};
  Rect big{0, 0, 400, 400};
  BlockHandle outermost = OpenPictureMetafile(&big);
  DrawPictureMetafile(outer, &area);
  ClosePictureMetafile();
  Surface twice(200, 200), once(200, 200);
  shell::SetDrawingContext(twice.dc());
  // The 400 x 400 picture is drawn into 200 x 200, which halves everything in it. The outer
  // picture fills 0 to 200 there and so ends up in 0 to 100, the same square that half gives it
  // when drawn directly.
  Rect bigHalf{0, 0, 200, 200};
  DrawPictureMetafile(outermost, &bigHalf);
  shell::SetDrawingContext(once.dc());
  DrawPictureMetafile(outer, &half);
  EXPECT_EQ(twice.Pixels(), once.Pixels());
  for (BlockHandle p : {inner, outer, outermost}) DeletePictureMetafile(p);
}

TEST_F(PicturePlaybackTest, MetafilePictGetsItsExtentsAndTheComment) {
  win::HMETAFILE source = PlainMetafile(100, 50);
  // Eight bytes hold the structure's four 16-bit fields: mapping mode, two extents and the
  // metafile handle.
  win::HGLOBAL block = win::GlobalAlloc(win::GMEM_MOVEABLE, 8);
  auto* pict = static_cast<win::METAFILEPICT*>(win::GlobalLock(block));
  *pict = win::METAFILEPICT{win::MM_ANISOTROPIC, 2540, 1270, source};
  win::GlobalUnlock(block);

  BlockHandle picture = PictureFromMetafilePict(block);
  ASSERT_NE(picture, 0u);
  PictureRecord r{};
  ReadPictureRecord(picture, &r);
  // The extents come in 0.01 mm and the picture's size is in units of 1/288 inch: 2540 is one inch
  // and gives 288, 1270 is half an inch and gives 144.
  EXPECT_EQ(r.width, 288);
  EXPECT_EQ(r.height, 144);
  EXPECT_EQ(r.frame.right, 288);
  EXPECT_EQ(r.frame.bottom, 144);
  EXPECT_EQ(r.frame.top, 0);
  std::vector<testing::MetaRecordView> records = RecordsOf(PictureBits(picture));
  std::vector<uint16_t> functions = FunctionsOf(records);
  // Stops the test here if the metafile came out too short, before the indexes below read past the
  // end of the vector.
  ASSERT_GE(functions.size(), 5u);
  EXPECT_EQ(functions[0], win::META_SAVEDC);
  EXPECT_EQ(functions[1], win::META_SETWINDOWORG);
  EXPECT_EQ(functions[2], win::META_SETWINDOWEXT);
  EXPECT_EQ(functions[3], win::META_ESCAPE);
  std::vector<uint8_t> bits = PictureBits(picture);
  int16_t w = 0, h = 0;
  // The comment's record starts after the 18-byte metafile header, a SaveDC record of 3 words and
  // the origin and extent records of 5 words each, which is byte 44. The 22 bytes are the length
  // of the whole record.
  EXPECT_EQ(ParseExtentComment(bits.data() + 18 + 2 * (3 + 5 + 5), 22, &w, &h), 1);
  // The comment carries the extents as the clipboard gave them, in 0.01 mm, not the 288 x 144 of
  // the picture record.
  EXPECT_EQ(w, 2540);
  EXPECT_EQ(h, 1270);
  EXPECT_EQ(r.size, bits.size());
  // The source metafile and the block still belong to the caller after the conversion, so they are
  // released here apart from the picture.
  win::DeleteMetaFile(source);
  win::GlobalFree(block);
  DeletePictureMetafile(picture);
}

TEST_F(PicturePlaybackTest, MalformedMetafilePictIsRefusedWithNothingLeft) {
  win::HGLOBAL block = win::GlobalAlloc(win::GMEM_MOVEABLE, 8);
  auto* pict = static_cast<win::METAFILEPICT*>(win::GlobalLock(block));
  *pict = win::METAFILEPICT{win::MM_ANISOTROPIC, 100, 100, 0x7777};  // no such metafile
  win::GlobalUnlock(block);
  // Counted after the block is set up and right before the call, so that a difference can come
  // from the refused conversion alone.
  int before = testing::CountLiveHandles();
  EXPECT_EQ(PictureFromMetafilePictBlock(block), 0u);
  EXPECT_EQ(testing::CountLiveHandles(), before);
  // Four bytes are too few for the 8-byte structure, so the block must be refused on its size.
  win::HGLOBAL small = win::GlobalAlloc(win::GMEM_MOVEABLE, 4);
  EXPECT_EQ(PictureFromMetafilePictBlock(small), 0u);
  win::GlobalFree(small);
  win::GlobalFree(block);
}

struct BitmapCase {
  const char* name;
  int16_t printerBitmaps;
  // The size is pixels x 288 / resolution plus 10 units of margin. On the screen 100 pixels give
  // 300 + 10 = 310 and 50 give 150 + 10 = 160; at printer resolution they give 96 + 10 = 106 and
  // 48 + 10 = 58.
  int16_t width, height;  // of the picture
};

// Deriving from the playback fixture brings its teardown along, which puts back the bitmap setting
// that each case changes.
class PictureBitmapTest : public PicturePlaybackTest,
                          public ::testing::WithParamInterface<BitmapCase> {};

TEST_P(PictureBitmapTest, BitmapSitsInsideItsMargin) {
  const BitmapCase& c = GetParam();
  shell::GetUserSettings().PrinterBitmaps = c.printerBitmaps;
  Surface source(100, 50);
  win::SelectObject(source.dc(), win::GetStockObject(win::BLACK_BRUSH));
  win::PatBlt(source.dc(), 0, 0, 100, 50, win::BLACKNESS);
  // Made compatible with the surface and not with the memory context below, because a new memory
  // context holds a monochrome bitmap and would yield another one.
  win::HBITMAP bitmap = win::CreateCompatibleBitmap(source.dc(), 100, 50);
  win::HDC memory = win::CreateCompatibleDC(0);
  win::HGDIOBJ old = win::SelectObject(memory, bitmap);
  win::PatBlt(memory, 0, 0, 100, 50, win::BLACKNESS);
  // A bitmap can be selected into one device context at a time, so it has to be taken out before
  // it is handed to the conversion.
  win::SelectObject(memory, old);
  win::DeleteDC(memory);

  BlockHandle picture = PictureFromBitmap(bitmap);
  ASSERT_NE(picture, 0u);
  PictureRecord r{};
  ReadPictureRecord(picture, &r);
  EXPECT_EQ(r.width, c.width);
  EXPECT_EQ(r.height, c.height);
  EXPECT_EQ(r.frame.right, c.width);
  EXPECT_EQ(r.frame.bottom, c.height);

  // Drawn at its own size, black fills exactly the inside of the margin.
  Surface target(c.width, c.height);
  shell::SetDrawingContext(target.dc());
  Rect rect{0, 0, c.height, c.width};
  DrawPictureMetafile(picture, &rect);
  // The margin is uneven: 4 units at the left and top, 6 at the right and bottom. With a width of
  // 310 black runs from 4 to 303, which is 300 pixels, and 304 is white again.
  EXPECT_EQ(win::GetPixel(target.dc(), 3, 3), win::RGB(255, 255, 255));
  EXPECT_EQ(win::GetPixel(target.dc(), 4, 4), win::RGB(0, 0, 0));
  EXPECT_EQ(win::GetPixel(target.dc(), c.width - 7, c.height - 7), win::RGB(0, 0, 0));
  EXPECT_EQ(win::GetPixel(target.dc(), c.width - 6, c.height - 6), win::RGB(255, 255, 255));
  // The caller's bitmap is still its own.
  win::BITMAP info{};
  // A full-sized answer shows that the bitmap handle is still valid after the conversion and the
  // drawing.
  EXPECT_EQ(win::GetObject(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_TRUE(win::DeleteObject(bitmap));
  DeletePictureMetafile(picture);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PictureBitmapTest,
    // 100 x 50 pixels at 96 per inch on the screen, 300 on the printer.
    ::testing::Values(BitmapCase{"Screen", 0, 310, 160}, BitmapCase{"Printer", 1, 106, 58}),
    [](const ::testing::TestParamInfo<BitmapCase>& i) { return std::string(i.param.name); });

TEST_F(PicturePlaybackTest, PictureOfAFileBeforeVersion23IsConvertedFromPoints) {
  // Extents in points: 50 x 25 points at frame top 10, left 20.
  win::HMETAFILE old = PlainMetafile(50, 25);
  BlockHandle picture = AllocHandle(kPictureRecordSize);
  // The record is filled by hand, frame in the order top, left, bottom, right. It takes over the
  // metafile, so the test never deletes that itself.
  PictureRecord r{win::MetaFileByteSize(old), {10, 20, 35, 70}, old, 50, 25};
  WritePictureRecord(picture, r);
  ASSERT_EQ(ConvertPicturePoints(picture), 1);
  ReadPictureRecord(picture, &r);
  // A point is 4 units of 1/288 inch, so 50 x 25 becomes 200 x 100. The frame keeps its top left
  // corner and grows from there: right is 20 + 200 and bottom 10 + 100.
  EXPECT_EQ(r.width, 200);
  EXPECT_EQ(r.height, 100);
  EXPECT_EQ(r.frame.left, 20);
  EXPECT_EQ(r.frame.top, 10);
  EXPECT_EQ(r.frame.right, 220);
  EXPECT_EQ(r.frame.bottom, 110);
  EXPECT_EQ(win::MetaFileByteSize(old), 0u);  // the old metafile is gone
  std::vector<testing::MetaRecordView> records = RecordsOf(PictureBits(picture));
  ASSERT_GE(records.size(), 4u);
  EXPECT_EQ(records[1].params, (std::vector<int16_t>{10, 20}));  // window origin y, x
  // The window extent stays in points although the record's size is now in units, since the old
  // drawing records still use point coordinates.
  EXPECT_EQ(records[2].params, (std::vector<int16_t>{25, 50}));  // the stored extent
  std::vector<uint8_t> bits = PictureBits(picture);
  int16_t w = 0, h = 0;
  ASSERT_EQ(ParseExtentComment(bits.data() + 18 + 2 * (3 + 5 + 5), 22, &w, &h), 1);
  EXPECT_EQ(w, 1764);  // MulDiv (50, 2540, 72)
  EXPECT_EQ(h, 882);
  DeletePictureMetafile(picture);
}

TEST_F(PicturePlaybackTest, PictureOfVersions23To26GetsItsExtentComment) {
  win::HMETAFILE old = PlainMetafile(200, 100);
  BlockHandle picture = AllocHandle(kPictureRecordSize);
  PictureRecord r{win::MetaFileByteSize(old), {0, 0, 100, 200}, old, 200, 100};
  WritePictureRecord(picture, r);
  ASSERT_EQ(AddPictureExtentComment(picture), 1);
  ReadPictureRecord(picture, &r);
  EXPECT_NE(r.metafile, old);
  std::vector<uint8_t> bits = PictureBits(picture);
  EXPECT_EQ(r.size, bits.size());
  std::vector<uint16_t> functions = FunctionsOf(RecordsOf(bits));
  ASSERT_GE(functions.size(), 3u);
  EXPECT_EQ(functions[1], win::META_SETWINDOWEXT);
  EXPECT_EQ(functions[2], win::META_ESCAPE);
  int16_t w = 0, h = 0;
  // No SaveDC record is put in front here, so the comment follows the header and two records of 5
  // words, at byte 38.
  ASSERT_EQ(ParseExtentComment(bits.data() + 18 + 2 * (5 + 5), 22, &w, &h), 1);
  // This picture is already in 1/288 inch: 200 x 2540 / 288 rounds to 1764, the same physical
  // width as 50 points.
  EXPECT_EQ(w, 1764);
  EXPECT_EQ(h, 882);

  // A size in points too large for page units stays as it was.
  win::HMETAFILE huge = PlainMetafile(100, 100);
  BlockHandle large = AllocHandle(kPictureRecordSize);
  // The width of 9000 points would become 36000 units, more than a signed 16-bit number holds. The
  // height would fit, so the width alone causes the refusal.
  WritePictureRecord(large, PictureRecord{win::MetaFileByteSize(huge), {0, 0, 100, 9000}, huge, 9000, 100});
  EXPECT_EQ(ConvertPicturePoints(large), 0);
  PictureRecord unchanged{};
  ReadPictureRecord(large, &unchanged);
  EXPECT_EQ(unchanged.width, 9000);
  EXPECT_EQ(unchanged.metafile, huge);
  DeletePictureMetafile(large);

  // A record without a metafile stays as it was.
  BlockHandle empty = AllocHandle(kPictureRecordSize);
  WritePictureRecord(empty, PictureRecord{});
  EXPECT_EQ(AddPictureExtentComment(empty), 0);
  EXPECT_EQ(ConvertPicturePoints(empty), 0);
  // There is no metafile to delete, so freeing the record's block is enough.
  FreeHandle(empty);
  DeletePictureMetafile(picture);
}

}  // namespace
}  // namespace store
