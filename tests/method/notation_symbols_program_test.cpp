// The notation symbols as they reach the device: the drawing calls that
// the symbol of each method object records into a metafile, checked
// against positions worked out by hand from the object's box.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/drawing_resources.h"
#include "engine/regions.h"
#include "engine/text_drawing.h"
#include "method/method_codes.h"
#include "method/notation_symbols.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_metafile.h"
#include "shell/drawing_context.h"
#include "store/object_fields.h"
#include "tests/method/method_program_fixture.h"

namespace {

using store::ObjectId;

// The drawing calls of a metafile, one line each, in device coordinates;
// a brush made for a fill shows as its style and colour.
std::vector<std::string> Calls(win::HMETAFILE metafile) {
  std::vector<uint8_t> bytes(win::MetaFileByteSize(metafile));
  win::CopyMetaFileBytes(metafile, bytes.data(), static_cast<win::DWORD>(bytes.size()));
  std::vector<std::string> out;
  auto word = [&](size_t at) { return static_cast<int16_t>(bytes[at] | (bytes[at + 1] << 8)); };
  for (size_t at = win::METAHEADER_BYTES; at + 6 <= bytes.size();) {
    const uint32_t words = static_cast<uint16_t>(word(at)) | (static_cast<uint32_t>(static_cast<uint16_t>(word(at + 2))) << 16);
    const uint16_t function = static_cast<uint16_t>(word(at + 4));
    if (function == win::META_EOF || words < 3) break;
    std::vector<int> p;
    for (size_t i = 0; i + 3 < words; ++i) p.push_back(word(at + 6 + 2 * i));
    char line[128] = {};
    switch (function) {
      case win::META_MOVETO: std::snprintf(line, sizeof line, "MoveTo %d %d", p[1], p[0]); break;
      case win::META_LINETO: std::snprintf(line, sizeof line, "LineTo %d %d", p[1], p[0]); break;
      case win::META_RECTANGLE:
        std::snprintf(line, sizeof line, "Rectangle %d %d %d %d", p[3], p[2], p[1], p[0]);
        break;
      case win::META_ELLIPSE:
        std::snprintf(line, sizeof line, "Ellipse %d %d %d %d", p[3], p[2], p[1], p[0]);
        break;
      case win::META_ARC:
        std::snprintf(line, sizeof line, "Arc %d %d %d %d %d %d %d %d", p[7], p[6], p[5], p[4], p[3], p[2], p[1],
                      p[0]);
        break;
      case win::META_CREATEBRUSHINDIRECT:
        std::snprintf(line, sizeof line, "Brush %d %06X", p[0],
                      static_cast<unsigned>(static_cast<uint16_t>(p[1]) | (static_cast<uint16_t>(p[2]) << 16)));
        break;
      default: break;
    }
    if (line[0]) out.push_back(line);
    at += 2 * static_cast<size_t>(words);
  }
  return out;
}

class NotationSymbolsProgramTest : public method_test::MethodProgramTest {
 protected:
  // What the symbol of the object draws, on screen or on paper.
  static std::vector<std::string> Draw(ObjectId object, bool printing = false) {
    win::HDC metafile = win::CreateMetaFile(nullptr);
    const win::HDC previous = shell::GetDrawingContext();
    shell::SetDrawingContext(metafile);
    engine::SetPrintingText(printing);
    method::DrawNotationSymbol(object);
    engine::SetPrintingText(false);
    shell::SetDrawingContext(previous);
    win::HMETAFILE recorded = win::CloseMetaFile(metafile);
    std::vector<std::string> calls = Calls(recorded);
    win::DeleteMetaFile(recorded);
    return calls;
  }
  ObjectId Coded(ObjectId on, int16_t cx, int16_t cy, int16_t w, int16_t h, int32_t code) {
    const ObjectId node = engine::testing::AddBoxToPage(on, cx, cy, w, h);
    method::SetMethodObjectCode(node, code);
    return node;
  }
  ObjectId Tunnel(uint32_t id) {
    const ObjectId port = engine::testing::AddBoxToPage(page, 200, 200, 60, 60);
    const ObjectId region = engine::testing::AddBoxToPage(page, 200, 200, 30, 20);
    engine::MakeRegion(region, port);
    api::SetRegionId(region, id);
    return region;
  }
};

using Calls_ = std::vector<std::string>;  // one drawing call a line

// Both category discriminators, wide and narrow: bars at the box's foot
// moved up and left by a point, the circle standing on the upper bar.
TEST_F(NotationSymbolsProgramTest, CategoryDiscriminatorsStandOnTheirBars) {
  struct Case {
    const char* name;
    int32_t code;
    int16_t width;
    Calls_ calls;
  } cases[] = {
      // 36 x 28 after the point: the circle takes three quarters of 28.
      {"two bars, wide", method::kCodeCategorySymbol, 40,
       {"MoveTo 76 112", "LineTo 116 112", "MoveTo 76 105", "LineTo 116 105", "Ellipse 90 84 111 105"}},
      // 16 x 28: the circle is as wide as the symbol less a point.
      {"two bars, narrow", method::kCodeCategorySymbol, 20,
       {"MoveTo 86 112", "LineTo 106 112", "MoveTo 86 105", "LineTo 106 105", "Ellipse 92 89 108 105"}},
      {"one bar, wide", method::kCodeCategorySymbolSecond, 40,
       {"MoveTo 76 112", "LineTo 116 112", "Ellipse 84 84 116 112"}},
      {"one bar, narrow", method::kCodeCategorySymbolSecond, 20,
       {"MoveTo 86 112", "LineTo 106 112", "Ellipse 90 90 110 112"}},
  };
  for (const Case& c : cases) {
    const ObjectId symbol = Coded(page, 100, 100, c.width, 32, c.code);
    EXPECT_EQ(Draw(symbol), c.calls) << c.name;
  }
  EXPECT_TRUE(Draw(Coded(page, 100, 100, 40, 32, method::kCodeEntityBox)).empty());
}

// Tunnel brackets: the same ellipse on screen and on paper, the arcs'
// ends a little different.
TEST_F(NotationSymbolsProgramTest, TunnelParenthesesOnScreenAndOnPaper) {
  const ObjectId vertical = Tunnel(method::kRegionTunnel);
  const ObjectId horizontal = Tunnel(method::kRegionTunnelSecond);
  EXPECT_EQ(Draw(vertical), (Calls_{"Arc 185 190 215 210 189 198 197 210", "Arc 185 190 215 210 207 206 203 190"}));
  EXPECT_EQ(Draw(vertical, true),
            (Calls_{"Arc 185 190 215 210 197 190 197 210", "Arc 185 190 215 210 203 210 203 190"}));
  EXPECT_EQ(Draw(horizontal), (Calls_{"Arc 185 190 215 210 215 198 185 202", "Arc 185 190 215 210 185 202 215 198"}));
  EXPECT_EQ(Draw(horizontal, true),
            (Calls_{"Arc 185 190 215 210 211 202 185 202", "Arc 185 190 215 210 189 198 215 198"}));
  EXPECT_TRUE(Draw(Tunnel(method::kRegionIcomCode)).empty());
}

// The context variable shows the parent diagram's boxes scaled into its
// own box, the refined box filled in colour 4; a top page, and a parent
// page of no size (a damaged file), show nothing.
TEST_F(NotationSymbolsProgramTest, ContextMiniatureScalesTheParentsBoxes) {
  // The parent holds the test's two boxes alone: New's box A0 goes.
  api::IdList made;
  api::ListPageNodes(page, &made);
  for (int16_t i = 0; i < made.count; ++i) api::DeleteDiagramObject(made.ids[i]);
  api::FreeIdList(&made);
  ASSERT_TRUE(api::SetObjectSize(page, store::IntToFixedCoord(800), store::IntToFixedCoord(600)));
  // New gave the A-0 page its box A0; the miniature is to show only the
  // two boxes below.
  while (const ObjectId made = store::GetFirstChild(store::GetNodeHeader(page))) api::DeleteDiagramObject(made);
  const ObjectId refined = Coded(page, 200, 150, 100, 60, method::kCodeActivityBox);
  Coded(page, 600, 450, 100, 60, method::kCodeActivityBox);
  const ObjectId child = api::CreatePageAt(1, 0, 0, -1, -1, -1, -1);
  api::SetObjectRefineId(refined, child);
  api::SetPageParentNode(child, refined);
  const ObjectId context = Coded(child, 300, 300, 60, 40, 256);

  char fill[32];
  std::snprintf(fill, sizeof fill, "Brush 0 %06X", static_cast<unsigned>(engine::GetPaletteColor(4)));
  // The fill goes on with no outline: the null brush, then the solid one.
  EXPECT_EQ(Draw(context),
            (Calls_{"Brush 1 000000", fill, "Rectangle 281 288 289 292", "Rectangle 281 288 289 292", "Rectangle 311 308 319 312"}));

  EXPECT_TRUE(Draw(Coded(page, 300, 300, 60, 40, 256)).empty());  // on the top page
  store::SetObjectField(page, store::ObjectField::Width, 0);
  store::SetObjectField(page, store::ObjectField::Height, 0);
  EXPECT_TRUE(Draw(context).empty());
}

// The miniature's rounding: cut toward zero, up only past a half.
TEST(NotationSymbolsScale, RoundsUpOnlyPastAHalf) {
  struct Case {
    int32_t v, b, k, want;
  } cases[] = {{5, 2, 1, 2}, {27, 10, 1, 3}, {-27, 10, 1, -2}, {-25, 10, 1, -2}, {3, 4, 8, 6}};
  for (const Case& c : cases) EXPECT_EQ(method::ScaleToMiniature(c.v, c.b, c.k), c.want) << c.v << "/" << c.b;
}

}  // namespace
