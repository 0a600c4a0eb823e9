// Drawing resources: the attribute tables, the pen and brush caches, the
// palette, logical fonts from font-table rows, and the shape primitives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/drawing_resources.h"
#include "engine/shape_primitives.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_metafile.h"
#include "platform/user/user.h"
#include "resources/program_resources.h"
#include "shell/drawing_context.h"
#include "shell/settings_values.h"
#include "store/memory_blocks.h"
#include "store/polygons.h"
#include "tests/engine/font_test_support.h"

namespace engine {
namespace {

// Fixture that begins each test with program resources installed, the handle layer started,
// settings at their defaults and the pen and brush caches emptied. Two memory contexts are made
// because a repeated pen request behaves differently in the same context and in another one.
class DrawingResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resources::InstallProgramResources();
    store::InitHandleLayer();
    shell::ResetSettingsToDefaults();
    // Empties the caches first, so the pen and brush counts a test checks cover only its own
    // requests.
    FreeDrawingResources();
    dc_ = win::CreateCompatibleDC(0);
    other_ = win::CreateCompatibleDC(0);
  }
  void TearDown() override {
    // Runs before the DeleteDC calls, while the contexts that may still hold cached pens and
    // brushes are valid.
    FreeDrawingResources();
    win::DeleteDC(dc_);
    win::DeleteDC(other_);
  }
  // The pen the context holds now (put back at once).
  win::HGDIOBJ CurrentPen(win::HDC dc) {
    // SelectObject returns the object it replaces, so this asks the context itself and does not go
    // through SelectPen or what the cache remembers.
    win::HGDIOBJ pen = win::SelectObject(dc, win::GetStockObject(win::BLACK_PEN));
    win::SelectObject(dc, pen);
    return pen;
  }
  win::HDC dc_ = 0, other_ = 0;
};

TEST_F(DrawingResourcesTest, LineTypesAndFillsMapToTheirStyles) {
  struct Line { int16_t type; int style; };
  // Several line types share one style: 3, 21, 24 and 102 are all dotted. Types 1 and 25 are
  // solid, and type 0 gives the null pen.
  for (Line l : {Line{0, win::PS_NULL}, Line{3, win::PS_DOT}, Line{21, win::PS_DOT},
                 Line{24, win::PS_DOT}, Line{102, win::PS_DOT}, Line{103, win::PS_DASH},
                 Line{104, win::PS_DASHDOT}, Line{105, win::PS_DASHDOTDOT}, Line{1, win::PS_SOLID},
                 Line{25, win::PS_SOLID}})
    EXPECT_EQ(PenStyleForLine(l.type), l.style) << l.type;
  struct Fill { int16_t fill; int style; int16_t hatch; };
  for (Fill f : {Fill{0, win::BS_HOLLOW, 0}, Fill{1, win::BS_SOLID, 0}, Fill{20, win::BS_SOLID, 0},
                 Fill{27, win::BS_HATCHED, win::HS_HORIZONTAL},
                 Fill{110, win::BS_HATCHED, win::HS_HORIZONTAL},
                 Fill{8, win::BS_HATCHED, win::HS_VERTICAL},
                 Fill{112, win::BS_HATCHED, win::HS_FDIAGONAL},
                 Fill{28, win::BS_HATCHED, win::HS_BDIAGONAL},
                 Fill{30, win::BS_HATCHED, win::HS_CROSS},
                 Fill{115, win::BS_HATCHED, win::HS_DIAGCROSS}}) {
    EXPECT_EQ(BrushStyleForFill(f.fill), f.style) << f.fill;
    // The hatch column counts only for hatched fills; the zeros in the hollow and solid rows are
    // fillers and are not compared.
    if (f.style == win::BS_HATCHED) {
      EXPECT_EQ(HatchForFill(f.fill), f.hatch) << f.fill;
    }
  }
  EXPECT_EQ(BrushStyleForFill(2), win::BS_PATTERN);
}

TEST_F(DrawingResourcesTest, PatternFillsLoadTheirBitmapAndMissingOnesGiveNoBrush) {
  // For a pattern fill HatchForFill returns a bitmap handle in place of a hatch index. Going
  // through uint16_t keeps a handle of 0x8000 or more from turning negative when it is widened.
  auto bitmap = static_cast<win::HBITMAP>(static_cast<uint16_t>(HatchForFill(2)));
  ASSERT_NE(bitmap, 0);
  // "PatBit2": rows 22 00 88 00 ...; a set bit is background (white).
  win::HDC memory = win::CreateCompatibleDC(0);
  win::HGDIOBJ old = win::SelectObject(memory, bitmap);
  // Row 0 is 0x22, binary 00100010, so counting from the left pixel 2 is set and white while pixel
  // 0 is clear and black. Row 1 is 00, hence black at pixel 0.
  EXPECT_EQ(win::GetPixel(memory, 2, 0), win::RGB(255, 255, 255));
  EXPECT_EQ(win::GetPixel(memory, 0, 0), win::RGB(0, 0, 0));
  EXPECT_EQ(win::GetPixel(memory, 0, 1), win::RGB(0, 0, 0));
  // GDI does not delete a bitmap while it is selected into a context, so the old one goes back
  // first. The test then deletes the bitmap it got from HatchForFill.
  win::SelectObject(memory, old);
  win::DeleteDC(memory);
  win::DeleteObject(bitmap);

  EXPECT_EQ(HatchForFill(40), 0);
  // The gray brush is a marker: it differs from a new context's default brush, so any change made
  // by the failing request would show.
  win::HGDIOBJ before = win::SelectObject(dc_, win::GetStockObject(win::GRAY_BRUSH));
  EXPECT_EQ(SelectFillBrush(dc_, 40, 3), 0);
  // The context keeps the brush it had.
  EXPECT_EQ(win::SelectObject(dc_, before), win::GetStockObject(win::GRAY_BRUSH));
  // A pattern is cached once whatever its colour.
  EXPECT_NE(SelectFillBrush(dc_, 2, 3), 0);
  EXPECT_NE(SelectFillBrush(dc_, 2, 4), 0);
  // One entry stands for both colours, and the failed request for fill 40 added none.
  EXPECT_EQ(CachedBrushCount(), 1);
}

TEST_F(DrawingResourcesTest, PaletteIndexes) {
  win::COLORREF window = win::GetSysColor(win::COLOR_WINDOW);
  EXPECT_EQ(GetPaletteColor(-1), window);
  EXPECT_EQ(GetPaletteColor(-7), window);
  EXPECT_EQ(GetPaletteColor(0), shell::GetDocumentPalette()[0]);
  EXPECT_EQ(GetPaletteColor(5), shell::GetDocumentPalette()[5]);
  // The black expected for index 255 is checked under a white window colour, so that precondition
  // is asserted first.
  ASSERT_EQ(window, win::RGB(255, 255, 255));
  EXPECT_EQ(GetPaletteColor(255), win::RGB(0, 0, 0));
}

TEST_F(DrawingResourcesTest, RepeatedPenRequestSelectsOnceAndAnotherContextSelectsAgain) {
  win::HPEN pen = SelectPen(dc_, 1, 0, 2);
  ASSERT_NE(pen, 0);
  EXPECT_EQ(CurrentPen(dc_), pen);
  // Behind the cache's back: the repeated request does not select again.
  win::SelectObject(dc_, win::GetStockObject(win::NULL_PEN));
  EXPECT_EQ(SelectPen(dc_, 1, 0, 2), pen);
  EXPECT_EQ(CurrentPen(dc_), win::GetStockObject(win::NULL_PEN));
  // Another context is selected into, with the cached pen.
  EXPECT_EQ(SelectPen(other_, 1, 0, 2), pen);
  EXPECT_EQ(CurrentPen(other_), pen);
  // After forgetting, the same request selects again.
  win::SelectObject(other_, win::GetStockObject(win::NULL_PEN));
  // Forgetting drops only the memory of what is selected. The cached pen itself survives, which is
  // why the next request yields the same handle and the count stays at one.
  ForgetPenAndBrush();
  SelectPen(other_, 1, 0, 2);
  EXPECT_EQ(CurrentPen(other_), pen);
  EXPECT_EQ(CachedPenCount(), 1);
}

// The cache holds four pens. Requests 1, 2, 3, 4 fill it and asking for 1 again makes 2 the
// oldest, so the fifth pen must push out 2 and leave 1 alive.
TEST_F(DrawingResourcesTest, FifthPenEvictsTheLeastRecentlyUsed) {
  win::HPEN first = SelectPen(dc_, 1, 0, 1);
  win::HPEN second = SelectPen(other_, 1, 0, 2);  // stays selected in other_
  SelectPen(dc_, 1, 0, 3);
  SelectPen(dc_, 1, 0, 4);
  EXPECT_EQ(SelectPen(dc_, 1, 0, 1), first);  // renews the first pen's stamp
  // other_ is the renderer's drawing context: one of the contexts an
  // evicted pen is taken out of.
  win::HDC savedDc = shell::GetDrawingContext();
  // The drawing context is shared state, so it is put back right after the request; otherwise it
  // would still name other_ once TearDown has deleted it.
  shell::SetDrawingContext(other_);
  win::HPEN fifth = SelectPen(dc_, 103, 2, 5);
  shell::SetDrawingContext(savedDc);
  ASSERT_NE(fifth, 0);
  EXPECT_EQ(CachedPenCount(), 4);
  // GetObjectType gives 0 for a handle that no longer names an object, which shows the pen was
  // really deleted.
  EXPECT_EQ(win::GetObjectType(second), 0) << "the least recently used pen is deleted";
  EXPECT_EQ(win::GetObjectType(first), win::OBJ_PEN);
  EXPECT_EQ(CurrentPen(other_), win::GetStockObject(win::NULL_PEN))
      << "the evicted pen is deselected from the other context first";
}

TEST_F(DrawingResourcesTest, TransferModesMapToRasterOperations) {
  struct Row { int16_t mode; int rop; };
  // Modes 8 to 11 give the same operations as 0 to 3, and mode 7 gives a plain copy.
  for (Row r : {Row{0, win::R2_COPYPEN}, Row{8, win::R2_COPYPEN}, Row{1, win::R2_MASKPEN},
                Row{9, win::R2_MASKPEN}, Row{2, win::R2_NOT}, Row{10, win::R2_NOT},
                Row{3, win::R2_MERGENOTPEN}, Row{11, win::R2_MERGENOTPEN}, Row{7, win::R2_COPYPEN}}) {
    SetTransferMode(dc_, r.mode);
    EXPECT_EQ(win::GetROP2(dc_), r.rop) << r.mode;
  }
}

TEST_F(DrawingResourcesTest, LogicalFontFromARowWithIndexesOutOfRangeUsingTheDefault) {
  using engine::testing::Row;
  engine::testing::UseTable({Row("Arial", 0x22, 0, kFont2TrueType), Row("Courier New", 0x31, 0, 0)}, 1);
  win::LOGFONT font{};
  ASSERT_EQ(BuildLogFont(&font, 0, 0x01 | 0x02 | 0x04 | 0x80, 48), 1);
  // A negative lfHeight asks GDI for a character height rather than a cell height, so size 48 is
  // stored as -48.
  EXPECT_EQ(font.lfHeight, -48);
  EXPECT_EQ(font.lfWeight, 700);
  EXPECT_EQ(font.lfItalic, 1);
  EXPECT_EQ(font.lfUnderline, 1);
  EXPECT_EQ(font.lfStrikeOut, 1);
  EXPECT_EQ(font.lfCharSet, 1);
  EXPECT_EQ(font.lfOutPrecision, 4);
  // Only the high digit of the row's family byte arrives here: 0x22 gives 0x20, and 0x31 in the
  // other row gives 0x30.
  EXPECT_EQ(font.lfPitchAndFamily, 0x20);
  EXPECT_STREQ(font.lfFaceName, "Arial");
  // The table has two rows, so 2 is the first index past its end. These indexes all fall back to
  // row 1, the default passed to UseTable.
  for (int16_t index : {int16_t{-1}, int16_t{-32768}, int16_t{2}, int16_t{9999}}) {
    // The same font structure is reused, so weight 400 and precision 0 also show that the earlier
    // 700 and 4 are overwritten.
    ASSERT_EQ(BuildLogFont(&font, index, 0, 40), 1) << index;
    EXPECT_STREQ(font.lfFaceName, "Courier New") << index;
    EXPECT_EQ(font.lfWeight, 400);
    EXPECT_EQ(font.lfOutPrecision, 0);
    EXPECT_EQ(font.lfPitchAndFamily, 0x30);
  }
  engine::testing::UseTable({}, 0);
}

// The function numbers of a metafile's records, in order.
// (LPARAM is 32 bits: the enumeration collects into a file-level list.)
std::vector<int> g_functions;
std::vector<int> RecordFunctions(win::HMETAFILE mf) {
  // The list outlives a call, so without clearing it a second metafile's records would follow the
  // first one's.
  g_functions.clear();
  win::HDC screen = win::CreateCompatibleDC(0);
  win::EnumMetaFile(screen, mf,
                    [](win::HDC, win::HANDLETABLE*, win::METARECORD* r, int, win::LPARAM) {
                      g_functions.push_back(r->rdFunction);
                      // A nonzero result continues the enumeration; zero would stop it after the
                      // first record.
                      return 1;
                    },
                    0);
  win::DeleteDC(screen);
  return g_functions;
}

TEST_F(DrawingResourcesTest, QuarterArcsDrawArcsAndTinyOnesStraightLines) {
  win::HDC meta = win::CreateMetaFile(nullptr);
  store::Rect big{0, 0, 100, 100}, tiny{0, 0, 2, 2};
  EXPECT_EQ(DrawQuarterArc(meta, &big, 90, 90), 1);
  EXPECT_EQ(DrawQuarterArc(meta, &tiny, 0, 90), 1);
  // A start of 45 is refused with 0 and records nothing, so the list below holds one arc, the move
  // and line of the tiny arc, and the last arc.
  EXPECT_EQ(DrawQuarterArc(meta, &big, 45, 90), 0);
  EXPECT_EQ(DrawQuarterArc(meta, &big, 180, -90), 1);  // start moves back to 90
  // Closing ends the recording and uses up the metafile context; the handle returned is freed
  // separately with DeleteMetaFile.
  win::HMETAFILE mf = win::CloseMetaFile(meta);
  EXPECT_EQ(RecordFunctions(mf), (std::vector<int>{win::META_ARC, win::META_MOVETO,
                                                    win::META_LINETO, win::META_ARC}));
  win::DeleteMetaFile(mf);
}

TEST_F(DrawingResourcesTest, GeometryHelpers) {
  store::Point p{5, 7};
  store::Rect source{0, 3, 10, 3}, target{100, 200, 120, 240};  // source has zero width
  // Vertically, 5 of 10 maps to half of 20, giving 100 + 10 = 110. Horizontally the zero width
  // counts as 1, so the offset 7 - 3 = 4 is multiplied by the full target width of 40.
  MapPointBetweenRects(&p, &source, &target);
  EXPECT_EQ(p.v, 110);
  EXPECT_EQ(p.h, 200 + 40 * 4);

  store::Rect frame{10, 10, 12, 50};
  ScaleTextFrame(0x00001000, &frame);  // 1/16: height 2 becomes 0
  // A height that scales to nothing is raised to 1, so the frame does not become empty.
  EXPECT_EQ(frame.bottom - frame.top, 1);
  EXPECT_GT(frame.right, frame.left);

  EXPECT_EQ(PointsEqual({1, 2}, {1, 2}), 1);
  EXPECT_EQ(PointsEqual({1, 2}, {2, 1}), 0);
}

TEST_F(DrawingResourcesTest, PenMovesGoIntoARecordedPolygon) {
  ASSERT_NE(store::BeginPolygon(), 0u);
  // These calls take no context: while a polygon is being recorded, the move supplies its first
  // point and the line its second.
  MoveToFixed({store::IntToFixedCoord(3), store::IntToFixedCoord(4)});
  LineToFixed({store::IntToFixedCoord(30), store::IntToFixedCoord(40)});
  // The handle is fetched while recording is still on, and is used after EndPolygon to read the
  // points and delete the polygon.
  store::BlockHandle polygon = store::GetRecordingPolygon();
  store::EndPolygon();
  win::POINT points[4];
  // The result is the number of points stored, 2, not the buffer's capacity of 4. The fixed
  // coordinates come back as whole units.
  ASSERT_EQ(store::GetPolygonPoints(polygon, points, 4), 2);
  EXPECT_EQ(points[0].x, 3);
  EXPECT_EQ(points[1].y, 40);
  store::DeletePolygon(polygon);
}

}  // namespace
}  // namespace engine
