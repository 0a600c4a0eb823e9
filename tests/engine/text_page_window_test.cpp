// Editing a text in place in a real page window: the block takes the
// window and its context, typing moves the caret there, and the text is
// drawn into the window's surface inside its view only.
#include "engine/default_text_font.h"
#include "engine/font_table.h"
#include "engine/text_block.h"
#include "engine/text_drawing.h"
#include "engine/text_editing.h"
#include "engine/text_layout.h"
#include "engine/text_objects.h"
#include "shell/drawing_context.h"
#include "shell/printer_context.h"
#include "shell/settings_values.h"
#include "tests/shell/page_window_harness_test.h"

namespace {

using pagetest::PageWindowTest;

// Adds the text engine's fonts, line cache and default attributes to the page window harness. The
// tests get their page and window from AddPage and Open, and their text object from AddBox, which
// leaves creating the text block to them.
class TextInPageWindowTest : public PageWindowTest {
 protected:
  void SetUp() override {
    PageWindowTest::SetUp();
    engine::FontTable& t = engine::CurrentFontTable();
    ASSERT_EQ(engine::BuildFontTable(shell::GetPrinterIC(), &t.rows, &t.count, &t.defaultIndex), 1);
    engine::ForgetSelectedTextFont();
    engine::InitLineCache();
    engine::ResetDefaultTextAttributes();
  }
  void TearDown() override {
    // The edit is cancelled first, while the fonts and the window it uses still exist; the harness
    // goes last, in the reverse of the order in SetUp.
    engine::CancelTextEdit();
    engine::FreeFontTable();
    PageWindowTest::TearDown();
  }
  // A box on the page, its text area 600 x 200 page units around (400, 200).
  store::ObjectId AddBox(store::ObjectId page) {
    // The box becomes a child of the page's node header, not of the page itself. Kind and shape
    // are set by hand because the object is created directly in the store.
    store::ObjectId node = store::CreateChildObject(store::GetNodeHeader(page), store::kInsertLast);
    store::SetObjectField(node, store::ObjectField::Kind, store::ObjectKind::Node);
    store::SetObjectField(node, store::ObjectField::Shape, store::ShapeCode::Box);
    store::ObjectGeometry g{store::IntToFixedCoord(400), store::IntToFixedCoord(200),
                            store::IntToFixedCoord(200), store::IntToFixedCoord(600)};
    store::WriteShapeGeometry(node, &g);
    store::SetTextGeometry(node, &g);
    return node;
  }
};

// Looks at every second pixel in both directions, so it answers for marks the size of text, not
// for single dots. The right and bottom edges are not part of the area.
bool AnyInk(win::HDC dc, const store::Rect& r, win::COLORREF paper) {
  for (int y = r.top; y < r.bottom; y += 2)
    for (int x = r.left; x < r.right; x += 2)
      if (win::GetPixel(dc, x, y) != paper) return true;
  return false;
}

TEST_F(TextInPageWindowTest, TypedTextIsDrawnInItsViewAndTheCaretFollows) {
  store::ObjectId page = AddPage(1200, 900);
  win::HWND w = Open(page, 0, 0, 400, 300);
  store::ObjectId node = AddBox(page);
  store::BlockHandle block = engine::GetOrCreateTextBlock(node);
  ASSERT_NE(block, 0u);
  engine::SetTextBlockField(block, engine::TextBlockField::Justification, 0);
  engine::RewrapTextBlock(block);
  engine::ActivateTextBlock(block, node);
  // Activation is what ties the block to the window. The field holds 16 bits, hence the cast of
  // the handle.
  EXPECT_EQ(engine::GetTextBlockField(block, engine::TextBlockField::Window), static_cast<int16_t>(w));
  for (char c : std::string("Hello world")) engine::TypeCharacter(static_cast<uint8_t>(c), block, node);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(engine::TextChars(block)), 11), "Hello world");

  // The caret stands after the last character, in device pixels.
  store::Point caret{};
  ASSERT_TRUE(engine::CaretPointOfOffset(block, 11, &caret));
  // CaretPointOfOffset works in the context's logical units while GetCaretPos reports window
  // pixels. The expected point is therefore converted with the window's own context, which carries
  // the mapping of the page.
  win::HDC dc = shell::TakePageWindowContext(w);
  win::POINT expected{caret.h, caret.v};
  win::LPtoDP(dc, &expected, 1);
  win::POINT actual{};
  win::GetCaretPos(&actual);
  EXPECT_EQ(actual.x, expected.x);
  EXPECT_EQ(actual.y, expected.y);

  // Drawn into the window: ink on the first line, none below the text.
  engine::DeactivateTextBlock(block);
  store::Rect view = engine::GetTextBlockView(block);
  // The mask drops the top byte, so the value compares equal to the plain colour read back from a
  // pixel.
  const win::COLORREF paper = win::GetSysColor(win::COLOR_WINDOW) & 0xFFFFFF;
  // DrawTextBlock is not passed a context; it is given one through SetDrawingContext. Setting it
  // to 0 afterwards keeps later drawing from reaching this window's context.
  shell::SetDrawingContext(dc);
  engine::DrawTextBlock(view, block, node);
  shell::SetDrawingContext(0);
  int16_t lh = engine::GetTextBlockField(block, engine::TextBlockField::LineHeight);
  // Rect is ordered top, left, bottom, right. The first check covers one line height from the top
  // of the view; the second starts 4 units lower, so marks at the line's lower edge do not count.
  EXPECT_TRUE(AnyInk(dc, store::Rect{view.top, view.left, static_cast<int16_t>(view.top + lh), view.right},
                     paper));
  EXPECT_FALSE(AnyInk(dc, store::Rect{static_cast<int16_t>(view.top + lh + 4), view.left, view.bottom,
                                      view.right},
                      paper));
  // The block was deactivated before drawing, and EndTextEdit gives 0 in that state.
  EXPECT_EQ(engine::EndTextEdit(), 0);
}

TEST_F(TextInPageWindowTest, DraggingAcrossTheTextSelectsFromTheSmallerToTheLargerOffset) {
  store::ObjectId page = AddPage(1200, 900);
  win::HWND w = Open(page, 0, 0, 400, 300);
  store::ObjectId node = AddBox(page);
  store::BlockHandle block = engine::GetOrCreateTextBlock(node);
  engine::SetTextBlockField(block, engine::TextBlockField::Justification, 0);
  const char text[] = "abcdefgh";
  engine::SetTextBlockText(block, reinterpret_cast<const uint8_t*>(text), 8);
  engine::RewrapTextBlock(block);
  engine::ActivateTextBlock(block, node);
  win::HDC dc = shell::TakePageWindowContext(w);
  store::Point p6{}, p2{};
  engine::CaretPointOfOffset(block, 6, &p6);
  engine::CaretPointOfOffset(block, 2, &p2);
  // The button went down at offset 6; the mouse moves to offset 2 and is
  // released there.
  win::POINT device{p2.h, static_cast<int16_t>(p2.v + 5)};
  win::LPtoDP(dc, &device, 1);
  // A mouse message carries x in the low word and y in the high word: x 10 and y 20 give
  // 0x0014000A. The casts to 16 unsigned bits keep a negative x from spilling into the y half.
  win::LPARAM at = static_cast<win::LPARAM>(static_cast<uint16_t>(device.x)) |
                   (static_cast<win::LPARAM>(static_cast<uint16_t>(device.y)) << 16);
  // Both messages are queued before the tracking call, so it finds the move and the release
  // waiting. Without the release there would be nothing to end the drag.
  win::PostMessage(w, win::WM_MOUSEMOVE, 0, at);
  win::PostMessage(w, win::WM_LBUTTONUP, 0, at);
  // The start point is in page units with v first, unlike the device pixels in the messages. The 5
  // units below the caret's top put it inside the line.
  engine::TrackTextSelection(store::Point{static_cast<int16_t>(p6.v + 5), p6.h}, false, block);
  EXPECT_EQ(engine::GetTextBlockField(block, engine::TextBlockField::SelStart), 2);
  EXPECT_EQ(engine::GetTextBlockField(block, engine::TextBlockField::SelEnd), 6);
  // Shift extends the end that lies on the side of the click.
  engine::TrackTextSelection(store::Point{static_cast<int16_t>(p6.v + 5), static_cast<int16_t>(p6.h + 60)},
                             true, block);
  // The click lies 60 units to the right of offset 6, so the end moves and the start must stay at
  // 2.
  EXPECT_EQ(engine::GetTextBlockField(block, engine::TextBlockField::SelStart), 2);
  EXPECT_GT(engine::GetTextBlockField(block, engine::TextBlockField::SelEnd), 6);
}

TEST_F(TextInPageWindowTest, ThePeekWindowDrawsEachLineAsABar) {
  store::ObjectId page = AddPage(1200, 900);
  win::HWND w = Open(page, 0, 0, 400, 300);
  store::ObjectId node = AddBox(page);
  store::BlockHandle block = engine::GetOrCreateTextBlock(node);
  engine::SetTextBlockField(block, engine::TextBlockField::Justification, 0);
  const char text[] = "mmmm";
  engine::SetTextBlockText(block, reinterpret_cast<const uint8_t*>(text), 4);
  engine::RewrapTextBlock(block);
  win::HDC dc = shell::TakePageWindowContext(w);
  store::Rect view = engine::GetTextBlockView(block);
  shell::SetDrawingContext(dc);
  // The switch stays on until it is turned off, so it is reset right after the drawing; otherwise
  // later texts would come out as bars too.
  engine::SetPeekWindowPainting(true);
  engine::DrawTextBlock(view, block, node);
  engine::SetPeekWindowPainting(false);
  shell::SetDrawingContext(0);
  const win::COLORREF bar = shell::GetDocumentPalette()[4] & 0xFFFFFF;
  EXPECT_EQ(win::GetPixel(dc, view.left + 20, view.top + 20), bar);
  // The bar is as long as the line's text, 160 units: 150 still lies on it and 200 is beyond its
  // end.
  EXPECT_EQ(win::GetPixel(dc, view.left + 150, view.top + 20), bar);   // 4 x 40 wide
  EXPECT_NE(win::GetPixel(dc, view.left + 200, view.top + 20), bar);
}

// Collects the colours of every third pixel, row by row. The fixed order lets two samples of the
// same area be compared as whole vectors.
std::vector<win::COLORREF> Band(win::HDC dc, const store::Rect& r) {
  std::vector<win::COLORREF> out;
  for (int y = r.top; y < r.bottom; y += 3)
    for (int x = r.left; x < r.right; x += 3) out.push_back(win::GetPixel(dc, x, y));
  return out;
}

TEST_F(TextInPageWindowTest, TheMovingHighlightEndsAsTheInversionOfTheFinalRange) {
  store::ObjectId page = AddPage(1200, 900);
  win::HWND w = Open(page, 0, 0, 400, 300);
  store::ObjectId node = AddBox(page);
  store::BlockHandle block = engine::GetOrCreateTextBlock(node);
  engine::SetTextBlockField(block, engine::TextBlockField::Justification, 0);
  const char text[] = "abcdefgh";
  engine::SetTextBlockText(block, reinterpret_cast<const uint8_t*>(text), 8);
  engine::RewrapTextBlock(block);
  win::HDC dc = shell::TakePageWindowContext(w);
  // The block is never activated here, so its context field is filled by hand. The highlight calls
  // below get the block and no context, and the drawing context is already back at 0 by then.
  engine::SetTextBlockField(block, engine::TextBlockField::Dc, static_cast<int16_t>(dc));
  store::Rect view = engine::GetTextBlockView(block);
  shell::SetDrawingContext(dc);
  engine::DrawTextBlock(view, block, node);
  shell::SetDrawingContext(0);
  const std::vector<win::COLORREF> before = Band(dc, view);
  store::Point p[9];
  for (int16_t i = 0; i <= 8; ++i) engine::CaretPointOfOffset(block, i, &p[i]);
  // Anchor at 4; out to 7, back to 5, across the anchor to 1 and to 2.
  engine::StartSelectionHighlight(p[4]);
  // A move needs to invert just the stretch between the old and the new end. 4 to 7 is inverted,
  // going to 5 restores 5 to 7, going to 1 restores 4 to 5 and inverts 1 to 4, and going to 2
  // restores 1 to 2.
  for (int i : {7, 5, 1, 2}) engine::UpdateSelectionHighlight(block, p[i]);
  EXPECT_NE(Band(dc, view), before);
  // Inverting twice gives back the first colours. If 2 to 4 is what remains inverted, this call
  // restores the picture; a leftover strip from any move would show as a difference. The check
  // before it makes sure that something was highlighted at all.
  engine::InvertTextRange(block, p[2], p[4]);  // what should be left inverted
  EXPECT_EQ(Band(dc, view), before);
}

}  // namespace
