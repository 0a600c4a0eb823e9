// A picture rendered into a bitmap: the packed form's header and colour
// table byte for byte against a hand-built copy, its bits as the picture
// drew them, the plain bitmap's size, and the sizes that give nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/picture_bitmap.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "store/pictures.h"
#include "tests/store/undo_test_support.h"

namespace {

class PictureBitmapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store::testing::ResetStore(0, 0);
    win::HDC screen = win::GetDC(0);
    dpi = win::GetDeviceCaps(screen, win::LOGPIXELSX);
    win::ReleaseDC(0, screen);
  }
  // 288 x 144 page units: the left half filled red (palette entry 9), no
  // outline.
  static store::BlockHandle HalfRedPicture() {
    store::Rect area{0, 0, 144, 288};
    store::BlockHandle picture = store::OpenPictureMetafile(&area);
    win::HDC dc = store::GetPictureRecordingContext();
    win::HBRUSH red = win::CreateSolidBrush(win::RGB(255, 0, 0));
    win::SelectObject(dc, win::GetStockObject(win::NULL_PEN));
    win::SelectObject(dc, red);
    // Without a pen the fill stops a pixel short of the right and bottom
    // edges: 147 units (49 pixels) fill 48 columns.
    win::Rectangle(dc, -3, -3, 147, 150);
    store::ClosePictureMetafile();
    win::DeleteObject(red);
    return picture;
  }
  int dpi = 0;
};

void Put16(std::vector<uint8_t>* b, int v) {
  b->push_back(static_cast<uint8_t>(v));
  b->push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>* b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

TEST_F(PictureBitmapTest, PackedBitmapHasTheHeaderThePaletteAndTheBitsDrawn) {
  ASSERT_EQ(dpi, 96);
  store::BlockHandle picture = HalfRedPicture();
  ASSERT_NE(picture, 0u);
  const auto block = static_cast<win::HGLOBAL>(engine::RenderPictureToBitmap(picture, 288, 144, 1));
  ASSERT_NE(block, 0);
  // 96 x 48 pixels at 4 bits: rows of 48 bytes.
  std::vector<uint8_t> expected;
  Put32(&expected, 40);
  Put32(&expected, 96);
  Put32(&expected, 48);
  Put16(&expected, 1);
  Put16(&expected, 4);
  Put32(&expected, 0);
  Put32(&expected, 48 * 48);
  for (int i = 0; i < 4; ++i) Put32(&expected, 0);
  const uint8_t table[16][4] = {
      {0x00, 0x00, 0x00, 0}, {0x00, 0x00, 0x80, 0}, {0x00, 0x80, 0x00, 0}, {0x80, 0x80, 0x00, 0},
      {0x80, 0x00, 0x00, 0}, {0x80, 0x00, 0x80, 0}, {0x00, 0x80, 0x80, 0}, {0x80, 0x80, 0x80, 0},
      {0xC0, 0xC0, 0xC0, 0}, {0x00, 0x00, 0xFF, 0}, {0x00, 0xFF, 0x00, 0}, {0xFF, 0xFF, 0x00, 0},
      {0xFF, 0x00, 0x00, 0}, {0xFF, 0x00, 0xFF, 0}, {0x00, 0xFF, 0xFF, 0}, {0xFF, 0xFF, 0xFF, 0}};
  for (const auto& q : table) expected.insert(expected.end(), q, q + 4);
  ASSERT_EQ(expected.size(), engine::kPackedDibHeaderBytes);

  ASSERT_EQ(win::GlobalSize(block), engine::kPackedDibHeaderBytes + 48u * 48u);
  const auto* bytes = static_cast<const uint8_t*>(win::GlobalLock(block));
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + engine::kPackedDibHeaderBytes), expected);
  // Every row: 24 bytes of red pairs (entry 9), then 24 of white (15).
  std::vector<uint8_t> row(48, 0xFF);
  std::fill(row.begin(), row.begin() + 24, 0x99);
  for (int y = 0; y < 48; ++y) {
    const uint8_t* r = bytes + engine::kPackedDibHeaderBytes + 48 * y;
    ASSERT_EQ(std::vector<uint8_t>(r, r + 48), row) << "row " << y;
  }
  win::GlobalUnlock(block);
  win::GlobalFree(block);
  store::DeletePictureMetafile(picture);
}

TEST_F(PictureBitmapTest, PlainBitmapHasTheScreenPixelSize) {
  store::BlockHandle picture = HalfRedPicture();
  const auto bitmap = static_cast<win::HBITMAP>(engine::RenderPictureToBitmap(picture, 288, 144, 0));
  ASSERT_NE(bitmap, 0);
  win::BITMAP info{};
  ASSERT_GT(win::GetObject(bitmap, sizeof info, &info), 0);
  EXPECT_EQ(info.bmWidth, 96);
  EXPECT_EQ(info.bmHeight, 48);
  win::DeleteObject(bitmap);
  store::DeletePictureMetafile(picture);
}

// No pixels, a side past the largest bitmap (the pixel size is reckoned in
// 32 bits, so 200000 units do not wrap into a small one) and no picture
// give 0.
TEST_F(PictureBitmapTest, SizesWithoutPixelsOrTooLargeGiveNothing) {
  store::BlockHandle picture = HalfRedPicture();
  struct Case {
    int32_t width, height;
  };
  for (const Case& k : {Case{0, 144}, Case{288, 0}, Case{2, 2}, Case{-288, 144}, Case{200000, 144},
                        Case{288, 0x7FFFFFFF}}) {
    for (int16_t packed : {0, 1})
      EXPECT_EQ(engine::RenderPictureToBitmap(picture, k.width, k.height, packed), 0u)
          << k.width << " x " << k.height << " packed " << packed;
  }
  EXPECT_EQ(engine::RenderPictureToBitmap(0, 288, 144, 1), 0u);
  store::DeletePictureMetafile(picture);
}

}  // namespace
