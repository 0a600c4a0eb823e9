// Arrowheads: every style at several angles and lengths as recorded draw
// calls, the exact points of the long styles, the mirrored half heads, the
// length factors, and the thin solid pen of standard heads.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/arrowheads.h"
#include "engine/connector_drawing.h"
#include "engine/drawing_resources.h"
#include "platform/gdi/gdi_bitmap.h"
#include "tests/engine/connector_fixture.h"
#include "tests/engine/metafile_records.h"

namespace engine {
namespace {

using namespace testing_support;
namespace ShapeCode = store::ShapeCode;

std::vector<std::string> DrawHead(int16_t style, double angle, uint16_t length, uint16_t width = 4) {
  return RecordDrawing([&](win::HDC dc) {
    DrawArrowhead(style, P(120, 100), P(100, 100), angle, ScaledHeadLength(length, style),
                  HeadWidthFixed(width), dc);
  });
}

TEST(Arrowheads, EveryStyleAtEachAngleAndLength) {
  std::vector<std::string> lines;
  for (int16_t style = 0; style <= 26; ++style)
    for (double angle : {0.0, 90.0, 180.0, 33.0})
      for (uint16_t length : {0, 8}) {
        lines.push_back("style " + std::to_string(style) + " angle " +
                        std::to_string(static_cast<int>(angle)) + " length " + std::to_string(length));
        for (const std::string& r : DrawHead(style, angle, length)) lines.push_back(r);
      }
  ExpectGoldenLines(lines, "arrowhead_records.txt");
}

TEST(Arrowheads, ExactPointsOfTheLongAndHalfHeads) {
  // Style 5 with length 8 is 16 long: the line to the tip, the bar at 4, the
  // fan from 8 to 16 (MoveTo and LineTo records are y, x).
  EXPECT_EQ(DrawHead(5, 0, 8), (std::vector<std::string>{
                                   "0214 100 100", "0213 100 116",  // the line
                                   "0214 96 104", "0213 104 104",   // the bar
                                   "0214 100 108", "0213 96 116",   // the fan
                                   "0214 100 108", "0213 104 116"}));
  // Travelling right, 19 fills the half below the line and 20 the half
  // above; travelling left (180) they swap sides.
  EXPECT_EQ(DrawHead(19, 0, 8), (std::vector<std::string>{"0324 3 100 104 100 100 108 100"}));
  EXPECT_EQ(DrawHead(20, 0, 8), (std::vector<std::string>{"0324 3 100 96 100 100 108 100"}));
  EXPECT_EQ(DrawHead(19, 180, 8), (std::vector<std::string>{"0324 3 100 96 100 100 92 100"}));
  // A head of length 0 collapses onto the base.
  EXPECT_EQ(DrawHead(2, 0, 0), (std::vector<std::string>{"0418 100 100 100 100"}));
  // Styles outside 1 to 25 draw nothing.
  EXPECT_TRUE(DrawHead(0, 0, 8).empty());
  EXPECT_TRUE(DrawHead(26, 0, 8).empty());
}

TEST(Arrowheads, LengthFactorsAndOrientation) {
  struct Case {
    int16_t style;
    int16_t scaled;
    store::FixedCoord length;
  } cases[] = {{1, 0, 10}, {5, 1, 20}, {16, 1, 20}, {25, 1, 20}, {23, 1, 30}, {24, 1, 30},
               {22, 0, 10}, {0, 0, 10}, {26, 0, 10}};
  for (const Case& c : cases) {
    store::FixedCoord h = 10;
    EXPECT_EQ(ScaleHeadLength(&h, c.style), c.scaled) << c.style;
    EXPECT_EQ(h, c.length) << c.style;
  }
  // The longest stored head, tripled.
  EXPECT_EQ(ScaledHeadLength(65535, 23), 65535 * 3 * 8192);  // 32 bits, but not 3H/4 of it
  EXPECT_EQ(ConnectorOrientation(0, 0), 0);
  EXPECT_EQ(ConnectorOrientation(0, 7), 1);
  EXPECT_EQ(ConnectorOrientation(25, 0), 2);
  EXPECT_EQ(ConnectorOrientation(1, 1), 3);
}

class HeadPenTest : public ConnectorPage {};

TEST_F(HeadPenTest, StandardHeadsUseAThinSolidPenThenTheConnectorsOwn) {
  ObjectId c = Connector(ShapeCode::StraightConnector, {P(0, 50), P(100, 50)}, kStandardHeadBit);
  store::SetObjectField(c, ObjectField::HeadAtDestination, 1);
  store::SetObjectField(c, ObjectField::LineType, 103);  // dashed
  store::SetObjectField(c, ObjectField::Thickness, U(6));
  ForgetPenAndBrush();
  win::HDC memory = win::CreateCompatibleDC(0);
  shell::SetDrawingContext(memory);
  SelectPen(memory, 103, 0, 6);
  DrawConnectorShape(c, 0);
  // The connector's own pen is in force again.
  win::HGDIOBJ current = win::SelectObject(memory, win::GetStockObject(win::BLACK_PEN));
  win::LOGPEN pen{};
  ASSERT_GT(win::GetObject(current, sizeof pen, &pen), 0);
  EXPECT_EQ(pen.lopnStyle, static_cast<win::UINT>(win::PS_DASH));
  EXPECT_EQ(pen.lopnWidth.x, 6);
  shell::SetDrawingContext(0);
  win::DeleteDC(memory);

  // While the head is drawn the pen is solid and thin.
  std::vector<std::string> records = RecordDrawing([&](win::HDC dc) {
    shell::SetDrawingContext(dc);
    ForgetPenAndBrush();
    SelectPen(dc, 103, 0, 6);
    DrawConnectorShape(c, 0);
    shell::SetDrawingContext(0);
  });
  size_t polygon = 0, thin = 0;
  for (size_t i = 0; i < records.size(); ++i) {
    if (records[i].rfind("0324", 0) == 0) polygon = i;
    if (records[i].rfind("02FA 0 0 0", 0) == 0 && thin == 0) thin = i;
  }
  ASSERT_GT(polygon, 0u);
  EXPECT_GT(thin, 0u);
  EXPECT_LT(thin, polygon);
  EXPECT_EQ(records.back().rfind("012D", 0), 0u) << "the dashed pen selected again";
  // The line stops at the head's base, 8 short of the end.
  EXPECT_NE(std::find(records.begin(), records.end(), "0213 50 92"), records.end());
}

// All styles on one sheet, kept as a picture for people to look at.
TEST(Arrowheads, SheetOfAllStyles) {
  win::HDC memory = win::CreateCompatibleDC(0);
  win::HBITMAP bitmap = win::CreateBitmap(520, 260, 1, 24, nullptr);
  win::HGDIOBJ old = win::SelectObject(memory, bitmap);
  win::PatBlt(memory, 0, 0, 520, 260, win::WHITENESS);
  win::SelectObject(memory, win::GetStockObject(win::BLACK_BRUSH));
  for (int16_t style = 1; style <= 25; ++style) {
    const int column = (style - 1) % 5, row = (style - 1) / 5;
    const double x = 30 + column * 100, y = 25 + row * 50;
    win::MoveTo(memory, static_cast<int>(x), static_cast<int>(y));
    win::LineTo(memory, static_cast<int>(x) + 30, static_cast<int>(y));
    DrawArrowhead(style, P(x + 30 + ScaledHeadLength(16, style) / 8192.0, y), P(x + 30, y), 0,
                  ScaledHeadLength(16, style), HeadWidthFixed(8), memory);
  }
  EXPECT_EQ(win::GetPixel(memory, 20, 20), win::RGB(255, 255, 255));
  const char* dir = std::getenv("QUORVEL_TEST_ARTIFACTS");
  if (dir == nullptr || *dir == 0) dir = std::getenv("QUORVEL_WINDIR");
  ASSERT_NE(dir, nullptr);
  const std::string path = (std::filesystem::path(dir) / "arrowheads.png").string();
  EXPECT_TRUE(win::SaveBitmapPng(bitmap, path.c_str()));
  win::SelectObject(memory, old);
  win::DeleteObject(bitmap);
  win::DeleteDC(memory);
}

}  // namespace
}  // namespace engine
