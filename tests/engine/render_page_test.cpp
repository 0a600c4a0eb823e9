// Painting a page: the draw calls of a page with every node shape, fills,
// line styles, a hidden outline, connectors under nodes and selection marks,
// read back from a recording metafile; the same page painted into a bitmap
// and saved as a PNG.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/drawing_resources.h"
#include "engine/hit_testing.h"
#include "engine/object_utilities.h"
#include "engine/rendering.h"
#include "engine/selection_state.h"
#include "engine/text_block.h"
#include "engine/text_drawing.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_metafile.h"
#include "resources/program_resources.h"
#include "shell/drawing_context.h"
#include "shell/settings_values.h"
#include "store/geometry.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/pictures.h"
#include "store/polygons.h"
#include "engine/text_layout.h"
#include "tests/engine/font_test_support.h"
#include "tests/engine/metafile_records.h"

namespace engine {
namespace {

using store::ObjectField;
using store::ObjectId;
namespace ShapeCode = store::ShapeCode;

// Appends at the end of the parent's children, so the order of the calls is the order of the
// objects in the tree and, among nodes, the order in which they are painted.
ObjectId Child(ObjectId parent, int32_t kind) {
  ObjectId id = store::CreateChildObject(parent, store::kInsertLast);
  store::SetObjectField(id, ObjectField::Kind, kind);
  return id;
}

store::DataHandle PointList(const std::vector<std::pair<int, int>>& points) {
  // A point takes 8 bytes, two fixed coordinates of 4 bytes each; the four points of the polygon
  // need 32.
  store::DataHandle h = store::AllocDataBlock(static_cast<uint32_t>(points.size() * 8));
  auto* p = static_cast<store::RoutePoint*>(store::LockDataBlock(h));
  for (size_t i = 0; i < points.size(); ++i)
    p[i] = {store::IntToFixedCoord(static_cast<int16_t>(points[i].first)),
            store::IntToFixedCoord(static_cast<int16_t>(points[i].second))};
  // The block is written only between lock and unlock. The handle returned is unlocked, and the
  // callers store it in an object field.
  store::UnlockDataBlock(h);
  return h;
}

// Colour word: transfer mode, text, fill, line colour indexes.
int32_t Colors(int mode, int text, int fill, int line) {
  // Each index takes one byte: Colors(0, 15, 3, 0) gives 0x00030F00. The line index is shifted as
  // an unsigned value, so an index of 128 or more does not shift into the sign bit of an int.
  return static_cast<int32_t>(mode | (text << 8) | (fill << 16) | (static_cast<uint32_t>(line) << 24));
}

// Every test starts from the same freshly built page. PaintInto is public because the free
// function RecordPage calls it through a member pointer; the object ids stay protected and are
// reached from the test bodies.
class RenderPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resources::InstallProgramResources();
    store::InitHandleLayer();
    // The handle layer is set up before the object store is reset, and both come before the first
    // Child call, which needs a store to create objects in.
    store::ResetObjectStore();
    shell::ResetSettingsToDefaults();
    // Cached pens, brushes and fonts outlive a test: a font cached over an
    // earlier test's font table would answer this table's request.
    FreeDrawingResources();
    FreeFonts();
    // The root's children are made in a fixed order, with the diagram second; the ones of kind 0
    // hold the other places.
    Child(1, 0);
    ObjectId diagram = Child(1, store::ObjectKind::Diagram);
    Child(1, 0);
    Child(1, 0);
    page_ = Child(diagram, store::ObjectKind::Page);
    // The page gets its four children before BuildPage runs, because BuildPage asks for the page's
    // node and connector headers and hangs its objects below them.
    Child(page_, 0);
    Child(page_, 0);
    Child(page_, 0);
    Child(page_, store::ObjectKind::RegionHead);
    // A page has geometry but no shape of its own.
    Set(page_, 0, 300, 200, 600, 400, 1, 0, 0);
    // Selection and current object are cleared so that no id from an earlier test's store is still
    // referred to once the store has been rebuilt.
    ReplaceSelection(nullptr, 0);
    SetCurrentObject(0, 0);
    BuildPage();
  }
  void TearDown() override {
    // The marks are switched off and both contexts set to 0 before the drawing resources are
    // freed, so nothing is left pointing at a metafile or bitmap context that the test has already
    // closed.
    EnableSelectionMarks(0);
    shell::SetActivePageContext(0);
    shell::SetDrawingContext(0);
    FreeDrawingResources();
    FreeFonts();
  }
  // Writes all geometry fields, zeros included, and the whole colour word. Anything computed from
  // a point list, or a colour set by hand, must therefore come after this call. A thickness of 0
  // is stored as the raw value 0x4000, not as zero.
  void Set(ObjectId o, uint16_t shape, int cx, int cy, int w, int h, int line, int fill,
           int32_t colors, int thickness = 0) {
    store::SetObjectField(o, ObjectField::Shape, shape);
    store::SetObjectField(o, ObjectField::CenterX, store::IntToFixedCoord(static_cast<int16_t>(cx)));
    store::SetObjectField(o, ObjectField::CenterY, store::IntToFixedCoord(static_cast<int16_t>(cy)));
    store::SetObjectField(o, ObjectField::Width, store::IntToFixedCoord(static_cast<int16_t>(w)));
    store::SetObjectField(o, ObjectField::Height, store::IntToFixedCoord(static_cast<int16_t>(h)));
    store::SetObjectField(o, ObjectField::LineType, line);
    store::SetObjectField(o, ObjectField::Fill, fill);
    store::SetObjectField(o, ObjectField::Color, colors);
    store::SetObjectField(o, ObjectField::Thickness,
                          thickness ? store::IntToFixedCoord(static_cast<int16_t>(thickness)) : 0x4000);
  }
  ObjectId Node() { return Child(store::GetNodeHeader(page_), store::ObjectKind::Node); }
  void BuildPage() {
    box_ = Node();
    // The box covers 30 to 130 across and 30 to 90 down, which is the golden record 041B 90 130 30
    // 30. Its 4-unit line straddles that edge by 2 on either side.
    Set(box_, ShapeCode::Box, 80, 60, 100, 60, 1, 1, Colors(0, 0, 3, 0), 4);
    // Its text, in Arial 12 points (48 units) and colour 15 over the fill.
    engine::testing::UseTable({engine::testing::Row("Arial", 0x22, 0, kFont2TrueType)}, 0);
    // Top, left, bottom, right: a frame 96 wide and 60 high that starts 2 units inside the box's
    // top left corner.
    store::Rect frame{32, 32, 92, 128};
    store::BlockHandle text = NewTextBlock(frame, frame);
    store::BlockHandle chars = store::AllocHandle(16);
    // Five bytes go into a 16-byte block without a terminator; the Length field set below tells
    // where the text ends.
    std::memcpy(store::GetHandleData(chars), "Box A", 5);
    SetTextBuffer(text, chars);
    SetTextBlockField(text, TextBlockField::Length, 5);
    SetTextBlockField(text, TextBlockField::Font, 0);
    SetTextBlockField(text, TextBlockField::CharHeight, 48);
    SetTextBlockField(text, TextBlockField::LineHeight, 56);
    SetTextBlockField(text, TextBlockField::Justification, 1);
    SetTextBlockField(text, TextBlockField::Colour, 15);
    store::SetObjectField(box_, ObjectField::Text, static_cast<int32_t>(text));
    store::SetObjectField(box_, ObjectField::Color, Colors(0, 15, 3, 0));
    // Wrapping comes last, since the line breaks depend on the characters, font, heights and frame
    // given above.
    RewrapTextBlock(text);
    ObjectId ellipse = Node();
    Set(ellipse, ShapeCode::Ellipse, 230, 60, 120, 60, 103, 110, Colors(0, 0, 4, 2));
    ObjectId rounded = Node();
    Set(rounded, ShapeCode::RoundedBox, 380, 60, 100, 60, 104, 2, Colors(0, 0, 5, 0));
    store::SetObjectField(rounded, ObjectField::CornerWidth, store::IntToFixedCoord(20));
    store::SetObjectField(rounded, ObjectField::CornerHeight, store::IntToFixedCoord(10));
    ObjectId wedge = Node();
    Set(wedge, ShapeCode::Wedge, 520, 60, 80, 80, 1, 1, Colors(0, 0, 6, 0));
    store::SetObjectField(wedge, ObjectField::WedgeStart, 0);
    // The angles run from the right of the centre to the top. In the golden record 081A the start
    // point is 560, 60 and the end point 520, 20, around the centre 520, 60.
    store::SetObjectField(wedge, ObjectField::WedgeEnd, 90);
    ObjectId polygon = Node();
    store::SetObjectField(polygon, ObjectField::PointList,
                          static_cast<int32_t>(PointList({{40, 160}, {120, 140}, {140, 220}, {40, 160}})));
    Set(polygon, ShapeCode::Polygon, 0, 0, 0, 0, 1, 30, Colors(0, 0, 7, 1));
    // Has to follow Set, which has just written zeros as centre and size; the real values are
    // taken from the point list here.
    store::RecomputePolygonGeometry(polygon);
    ObjectId polyline = Node();
    store::SetObjectField(polyline, ObjectField::PointList,
                          static_cast<int32_t>(PointList({{180, 150}, {260, 150}, {260, 220}})));
    // The open shape has fill 0 and three points, and comes out as one 0325 record. The closed
    // polygon above names its first point again at the end and gives a 0324 record with four
    // points.
    Set(polyline, ShapeCode::Polyline, 0, 0, 0, 0, 3, 0, Colors(0, 0, 0, 0));
    store::RecomputePolygonGeometry(polyline);
    ObjectId unbounded = Node();  // fill without outline
    Set(unbounded, ShapeCode::Box, 380, 180, 80, 60, 1, 1, Colors(0, 0, 8, 0));
    // Without its outline the fill must reach the shape's edge at 340, which the bitmap test
    // checks with the pixel at 341, 180.
    store::SetObjectField(unbounded, ObjectField::Flags, store::ObjectFlag::NOBOUND);
    ObjectId overfilled = Node();  // a fill past 115 draws hollow
    Set(overfilled, ShapeCode::Box, 520, 180, 80, 60, 105, 116, Colors(0, 0, 9, 0));
    ObjectId hidden = Node();
    Set(hidden, ShapeCode::Ellipse, 520, 300, 60, 60, 1, 1, 0);
    // Lies inside the painted area, so only the flag can keep it out of the records. The bitmap
    // test looks for white at its centre.
    store::SetObjectField(hidden, ObjectField::Flags, store::ObjectFlag::HIDE);
    // Outside the 600 by 400 update rectangle, so painting leaves no record of it. It still counts
    // for the bounds of the page picture, where it pushes the right edge of the frame to 2030 or
    // more.
    ObjectId culled = Node();
    Set(culled, ShapeCode::Box, 2000, 2000, 60, 60, 1, 1, 0);
    // The region hangs under a head object of kind 0 below the box and is painted after the box
    // and its text: record 0418 70 95 50 65 follows the 0A32 record.
    ObjectId region = Child(Child(box_, 0), store::ObjectKind::Region);
    Set(region, ShapeCode::Ellipse, 80, 60, 30, 20, 1, 1, Colors(0, 0, 10, 0));
    // A connector from the box to the ellipse: drawn under them.
    connector_ = Child(store::GetConnectorHeader(page_), store::ObjectKind::Connector);
    store::SetObjectField(connector_, ObjectField::ConnectorPoints,
                          static_cast<int32_t>(PointList({{80, 60}, {80, 300}, {230, 300}, {230, 60}})));
    // Centre and size match the route's bounds: x from 80 to 230 gives centre 155 and width 150, y
    // from 60 to 300 gives centre 180 and height 240.
    Set(connector_, ShapeCode::StraightConnector, 155, 180, 150, 240, 1, 0, Colors(0, 0, 0, 12));
    ObjectId arc = Child(store::GetConnectorHeader(page_), store::ObjectKind::Connector);
    store::SetObjectField(arc, ObjectField::ConnectorPoints,
                          static_cast<int32_t>(PointList({{300, 300}, {300, 360}, {400, 360}})));
    // The three points span 300 to 400 by 300 to 360. The golden arc record uses an ellipse twice
    // that size, 300 to 500 by 240 to 360, and draws the quarter of it from 300, 300 to 400, 360.
    Set(arc, ShapeCode::CurvedTopConnector, 350, 330, 100, 60, 1, 0, Colors(0, 0, 0, 0));
  }

 public:
  // Paints the page into a context and shows the marks of the selection.
  void PaintInto(win::HDC dc) {
    // Painting uses the drawing context, while the marks go through the active page context set
    // further down. Both get the same device here, so drawing and marks end up in one recording.
    shell::SetDrawingContext(dc);
    shell::SetDrawingWindow(0);
    // Top, left, bottom, right in page units: the whole 600 by 400 page. An object entirely
    // outside it is skipped.
    shell::SetUpdateRect(store::Rect{0, 0, 400, 600});
    // A new context has none of the pens and brushes chosen in the one before, so what is
    // remembered as selected is dropped. This matters to the test that paints twice.
    ForgetPenAndBrush();
    PaintObject(page_);
    ObjectId selected[2] = {box_, connector_};
    // The selection is made after the page is painted and the marks are shown last, so the
    // inversions follow the drawing in the records. The box is made current, which gives it solid
    // marks; the connector is only selected.
    ReplaceSelection(selected, 2);
    SetCurrentObject(box_, 0);
    shell::SetActivePageContext(dc);
    EnableSelectionMarks(1);
    ShowSelectionMarks(1);
  }

 protected:
  // Only the objects that tests refer to later are kept. SetUp fills them in; the other shapes are
  // known just by their place in the drawing.
  ObjectId page_ = 0, box_ = 0, connector_ = 0;
};

using testing_support::Records;

// Each record: its function number in hexadecimal and its parameter words
// (in the metafile's order: rectangles bottom, right, top, left). Pens and
// brushes are created once per cache entry; a repeated request with another
// entry selects it again; the box's text is one clipped ExtTextOut in its
// font; the marks are inversions after the drawing: solid on the current
// box, hollow (inverted back inside) on the selected connector's route.
const char kGoldenRecords[] = R"(
0104 13
02FA 0 0 0 0 0
012D 0
02FC 1 0 0 0
012D 1
0102 2
0201 -1 255
0104 13
02FA 0 0 0 0 255
012D 2
02FC 1 0 0 0
012D 3
012D 3
012D 1
0102 2
0201 -1 255
0214 60 80
0213 300 80
0214 300 80
0213 300 230
0214 300 230
0213 60 230
0104 13
012D 0
012D 3
012D 3
012D 1
0102 2
0201 -1 255
0817 360 400 300 300 360 500 240 300
0104 13
02FA 0 4 0 0 0
012D 4
02FC 0 -32768 128 0
012D 5
0102 2
0201 -1 255
041B 90 130 30 30
0102 1
0209 -1 255
02FB -48 0 0 0 400 0 256 4 8192 29249 24937 108 0 0 0 0 0 0 0 0 0 0 0 0
012D 6
0102 1
012E 0
0A32 32 38 3 4 38 32 128 90 28482 120 32 27 24
0104 13
012D 0
02FC 0 -256 0 0
012D 7
0102 2
0201 -1 255
0418 70 95 50 65
0104 13
02FA 1 0 0 -32768 0
012D 8
02FC 2 0 128 0
012D 9
0102 2
0201 -1 255
0418 90 290 30 170
0104 13
02FA 5 0 0 0 0
012D 10
012D 10
01F0 2
02FA 3 0 0 0 0
012D 2
012D 3
012D 3
01F0 1
0209 128 128
0142 5 0 40 0 8 0 8 0 1 1 0 0 32 0 0 0 0 0 0 0 0 0 0 0
012D 1
0102 2
0201 -1 255
061C 15 25 90 430 30 330
0104 13
012D 0
012D 3
012D 3
01F0 5
02FC 0 -32640 0 0
012D 5
0102 2
0201 -1 255
081A 20 520 60 560 100 560 20 480
0104 13
012D 10
012D 10
01F0 4
02FA 0 0 0 128 0
012D 4
012D 3
012D 3
01F0 7
02FC 2 -32640 128 4
012D 7
0102 2
0201 -1 255
0324 4 40 160 120 140 140 220 40 160
0104 13
012D 10
012D 10
01F0 8
02FA 2 0 0 0 0
012D 8
012D 3
012D 3
01F0 9
02FC 1 0 0 0
012D 9
0102 2
0201 -1 255
0325 3 180 150 260 150 260 220
0104 13
012D 10
012D 10
01F0 2
02FA 5 0 0 0 0
012D 2
012D 3
012D 3
01F0 1
02FC 0 -16192 192 0
012D 1
0102 2
0201 -1 255
041B 210 420 150 340
012D 0
0104 13
012D 10
012D 10
01F0 4
02FA 4 0 0 0 0
012D 4
012D 3
012D 3
012D 9
0102 2
0201 -1 255
041B 210 560 150 480
001E
061D 9 85 9 9 26 26
061D 9 85 9 9 26 76
061D 9 85 9 9 26 126
061D 9 85 9 9 56 126
061D 9 85 9 9 86 126
061D 9 85 9 9 86 76
061D 9 85 9 9 86 26
061D 9 85 9 9 56 26
061D 9 85 9 9 56 76
061D 9 85 7 7 57 77
061D 9 85 9 9 176 76
061D 9 85 7 7 177 77
061D 9 85 9 9 296 76
061D 9 85 7 7 297 77
061D 9 85 9 9 296 151
061D 9 85 7 7 297 152
061D 9 85 9 9 296 226
061D 9 85 7 7 297 227
061D 9 85 9 9 176 226
061D 9 85 7 7 177 227
061D 9 85 9 9 56 226
061D 9 85 7 7 57 227
0127 1
)";

// Empty lines are dropped, so the line break right after the opening of the raw string gives no
// entry: "\n0104 13\n" yields the single line "0104 13".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a line break ends at the end of the text; start then passes the size and
    // the loop stops.
    if (end == std::string::npos) end = text.size();
    if (end > start) out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

std::vector<std::string> RecordPage(RenderPageTest* test, void (RenderPageTest::*paint)(win::HDC)) {
  // A null name keeps the metafile in memory. Closing it ends the context and gives a separate
  // metafile handle, which has to be deleted here.
  win::HDC meta = win::CreateMetaFile(nullptr);
  (test->*paint)(meta);
  win::HMETAFILE mf = win::CloseMetaFile(meta);
  // The records are turned into strings before the metafile is deleted, so the result does not
  // depend on the handle.
  std::vector<std::string> records = Records(mf);
  win::DeleteMetaFile(mf);
  return records;
}

TEST_F(RenderPageTest, DrawCallsOfAPageWithEveryShape) {
  std::vector<std::string> records = RecordPage(this, &RenderPageTest::PaintInto);
  std::vector<std::string> golden = Lines(kGoldenRecords);
  // The records are printed before the sizes are compared, so they can be seen even when the count
  // is wrong and the test stops there.
  if (std::getenv("QUORVEL_PRINT_RECORDS"))
    for (const std::string& r : records) std::printf("%s\n", r.c_str());
  // Must stop the test on a mismatch, because the loop below uses one index for both lists.
  ASSERT_EQ(records.size(), golden.size());
  for (size_t i = 0; i < golden.size(); ++i) EXPECT_EQ(records[i], golden[i]) << "record " << i;
}

// Finds the first record that begins with the prefix; a match further inside a record does not
// count. The list's size comes back when there is none, so a caller has to compare with size()
// before it indexes or before it takes "later" as proof.
size_t IndexOf(const std::vector<std::string>& records, const std::string& prefix) {
  for (size_t i = 0; i < records.size(); ++i)
    if (records[i].rfind(prefix, 0) == 0) return i;
  return records.size();
}

TEST_F(RenderPageTest, NodesOverlayPutsConnectorsUnderNodesOrOverThem) {
  const std::string route = "0214 60 80";       // the connector's first piece
  const std::string box = "041B 90 130 30 30";  // the box it starts in
  std::vector<std::string> under = RecordPage(this, &RenderPageTest::PaintInto);
  EXPECT_LT(IndexOf(under, route), IndexOf(under, box));
  // The first recording left the marks enabled. They are turned off so that the second one starts
  // in the same state.
  EnableSelectionMarks(0);
  shell::GetDocumentSettings().NodesOverlay = 0;
  std::vector<std::string> over = RecordPage(this, &RenderPageTest::PaintInto);
  // A missing route would return the list's size and so pass as "after the box"; this check rules
  // that out.
  ASSERT_LT(IndexOf(over, route), over.size());
  EXPECT_GT(IndexOf(over, route), IndexOf(over, box));
}

TEST_F(RenderPageTest, TheObjectsTextColourWinsOverTheBlocksOwn) {
  // The block still carries another colour index than the object's colour
  // word: the text is drawn in the object's (byte 1, index 15).
  store::BlockHandle text = GetObjectTextBlockHandle(box_);
  ASSERT_NE(text, 0u);
  // Index 2 differs from the 15 in the object's colour word, so the recorded colour shows which of
  // the two was used.
  SetTextBlockField(text, TextBlockField::Colour, 2);
  std::vector<std::string> records = RecordPage(this, &RenderPageTest::PaintInto);
  size_t out = IndexOf(records, "0A32");
  ASSERT_LT(out, records.size());
  // Walks back from the text output to the nearest 0209 record, the text colour in force when the
  // text is drawn. Earlier 0209 records belong to other steps of the painting.
  size_t colour = out;
  while (colour > 0 && records[colour].rfind("0209", 0) != 0) --colour;
  ASSERT_EQ(records[colour].rfind("0209", 0), 0u);
  const uint32_t white = shell::GetDocumentPalette()[15];
  char expected[64];
  // Records show signed 16-bit words with the low word first. A colour of 0xFFFFFF splits into
  // 0xFFFF and 0x00FF and reads "0209 -1 255".
  std::snprintf(expected, sizeof expected, "0209 %d %d", static_cast<int16_t>(white & 0xFFFF),
                static_cast<int16_t>(white >> 16));
  EXPECT_EQ(records[colour], expected);
}

// The text rectangle is stored as centre and size: 100, 70 with 80 by 40 covers 60 to 140 across
// and 50 to 90 down.
void SetTextRect(ObjectId o, int cx, int cy, int w, int h) {
  store::SetObjectField(o, ObjectField::TextCenterX, store::IntToFixedCoord(static_cast<int16_t>(cx)));
  store::SetObjectField(o, ObjectField::TextCenterY, store::IntToFixedCoord(static_cast<int16_t>(cy)));
  store::SetObjectField(o, ObjectField::TextWidth, store::IntToFixedCoord(static_cast<int16_t>(w)));
  store::SetObjectField(o, ObjectField::TextHeight, store::IntToFixedCoord(static_cast<int16_t>(h)));
}

TEST_F(RenderPageTest, RedrawPagePlacesAndWrapsTheTextsOfNodesAndConnectors) {
  // The node's text rectangle moved away from its block's frame; the
  // connector has a text of its own.
  SetTextRect(box_, 100, 70, 80, 40);
  store::Rect frame{280, 120, 300, 200};
  store::BlockHandle label = NewTextBlock(frame, frame);
  ASSERT_NE(label, 0u);
  SetTextBlockField(label, TextBlockField::LineHeight, 20);
  store::SetObjectField(connector_, ObjectField::Text, static_cast<int32_t>(label));
  SetTextRect(connector_, 160, 310, 60, 20);
  // Marks the texts as not laid out, so RedrawPage has work to do; it sets the field to 1 when it
  // is done.
  store::SetObjectField(page_, ObjectField::TextsLaidOut, 0);

  RedrawPage(page_);

  // Inset as an edit places a text: half the line thickness + 8 for the
  // node, 8 for the connector.
  store::Rect node = GetTextBlockView(GetObjectTextBlockHandle(box_));
  // The rectangle runs from 60, 50 to 140, 90. The box's line is 4 thick, so the inset is 2 + 8 =
  // 10 and leaves 70, 60 to 130, 80.
  EXPECT_EQ(node.top, 60);
  EXPECT_EQ(node.left, 70);
  EXPECT_EQ(node.bottom, 80);
  EXPECT_EQ(node.right, 130);
  EXPECT_GE(GetTextBlockField(GetObjectTextBlockHandle(box_), TextBlockField::LineCount), 1);
  store::Rect placed = GetTextBlockView(label);
  // For the connector the rectangle starts at 130, 300, and its inset of 8 gives 138, 308; the
  // line thickness plays no part.
  EXPECT_EQ(placed.top, 308);
  EXPECT_EQ(placed.left, 138);
  // No characters were put into this block, and it still counts one line.
  EXPECT_EQ(GetTextBlockField(label, TextBlockField::LineCount), 1);
  EXPECT_EQ(store::GetObjectField(page_, ObjectField::TextsLaidOut), 1);

  // Anything but a page is left as it is.
  store::SetObjectField(page_, ObjectField::TextsLaidOut, 0);
  // The box is no page, so the page's field must stay 0 and no layout is done on its behalf.
  RedrawPage(box_);
  EXPECT_EQ(store::GetObjectField(page_, ObjectField::TextsLaidOut), 0);
}

TEST_F(RenderPageTest, APageRecordedAsAPicture) {
  uint32_t size = 0;
  store::BlockHandle picture = MakeObjectPicture(page_, &size);
  ASSERT_NE(picture, 0u);
  EXPECT_GT(size, 0u);
  store::PictureRecord record{};
  ASSERT_EQ(store::ReadPictureRecord(picture, &record), 1);
  // The frame: the page's objects' bounds grown by 2 (the culled box at
  // 2000, 2000 included).
  EXPECT_EQ(record.frame.left, 30 - 2 - 2);
  EXPECT_GE(record.frame.right, 2030);
  EXPECT_EQ(shell::GetDrawingContext(), 0) << "the paint context is restored";
  store::DeletePictureMetafile(picture);
  // Object 0 has no picture. The size still holds the value of the first call, so the 0 expected
  // next shows that a failing call writes it too.
  EXPECT_EQ(MakeObjectPicture(0, &size), 0u);
  EXPECT_EQ(size, 0u);
}

TEST_F(RenderPageTest, AnEmptyPaintRectangleDrawsNothing) {
  win::HDC meta = win::CreateMetaFile(nullptr);
  shell::SetDrawingContext(meta);
  // Everything except the update rectangle is ready for painting, so an empty recording is due to
  // the rectangle alone.
  shell::SetUpdateRect(store::Rect{0, 0, 0, 0});
  PaintObject(page_);
  win::HMETAFILE mf = win::CloseMetaFile(meta);
  EXPECT_TRUE(Records(mf).empty());
  win::DeleteMetaFile(mf);
}

TEST_F(RenderPageTest, PagePaintedIntoABitmapAndSavedAsPng) {
  win::HDC memory = win::CreateCompatibleDC(0);
  // With the default mapping of a memory context one page unit is one pixel, so the page
  // coordinates in the checks below are also pixel positions.
  win::HBITMAP bitmap = win::CreateBitmap(600, 400, 1, 24, nullptr);
  win::HGDIOBJ old = win::SelectObject(memory, bitmap);
  // A new bitmap's pixels are not defined. White gives the unpainted ones a known value, which the
  // check on the hidden ellipse relies on.
  win::PatBlt(memory, 0, 0, 600, 400, win::WHITENESS);
  PaintInto(memory);
  // The box's fill (palette 3) inside it, its 4-unit outline, the hidden
  // ellipse not drawn, the unbounded box filled to its edge.
  EXPECT_EQ(win::GetPixel(memory, 100, 80), shell::GetDocumentPalette()[3]);
  // The 4-unit line on the left edge covers about 28 to 32. Row 70 lies between two marks, so the
  // line's own colour is read.
  EXPECT_EQ(win::GetPixel(memory, 31, 70), shell::GetDocumentPalette()[0]);
  EXPECT_EQ(win::GetPixel(memory, 520, 300), win::RGB(255, 255, 255));
  EXPECT_EQ(win::GetPixel(memory, 341, 180), shell::GetDocumentPalette()[8]);
  // Kept as an artifact where QUORVEL_TEST_ARTIFACTS names a folder, else in
  // the test's own Windows directory.
  const char* dir = std::getenv("QUORVEL_TEST_ARTIFACTS");
  // An unset variable and an empty one are treated alike, and the second folder is tried for both.
  if (dir == nullptr || *dir == 0) dir = std::getenv("QUORVEL_WINDIR");
  ASSERT_NE(dir, nullptr);
  std::string path = (std::filesystem::path(dir) / "render_page.png").string();
  EnableSelectionMarks(0);
  ShowSelectionMarks(0);
  EnableSelectionMarks(1);
  ShowSelectionMarks(1);
  EXPECT_TRUE(win::SaveBitmapPng(bitmap, path.c_str()));
  EXPECT_GT(std::filesystem::file_size(path), 1000u);
  EnableSelectionMarks(0);
  // The shell lets go of the context before it is deleted. The old bitmap is then selected back,
  // since GDI does not delete a bitmap properly while it is selected in a context.
  shell::SetActivePageContext(0);
  win::SelectObject(memory, old);
  win::DeleteObject(bitmap);
  win::DeleteDC(memory);
}

}  // namespace
}  // namespace engine
