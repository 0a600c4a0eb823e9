// Zoom: the Enlarge and Reduce steps, the zoom commands on one page and on
// all, fitting with the fixed screen resolution, zoom to a rectangle, the
// zoom for future pages and the Page Zoom dialog.
#include "shell/scroll.h"
#include "shell/zoom.h"
#include "tests/shell/page_window_harness_test.h"

namespace {

using pagetest::PageWindowTest;
using store::ObjectField;

// One row of the step table: the zoom that command 198 (up) or 199 (down) must give when the page
// stands at the second value.
struct StepCase {
  int16_t command, from, to;
};

class ZoomSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(ZoomSteps, NextStep) {
  EXPECT_EQ(shell::NextZoomStep(GetParam().command, GetParam().from), GetParam().to)
      << GetParam().command << " from " << GetParam().from;
}

// The steps are 10, 25, 50, 100, 200 and 400. A zoom between two steps goes to the next one in the
// command's direction: 30 becomes 50 with 198 and 25 with 199. At either end the value stays, so
// 400 gives 400 and 10 gives 10.
INSTANTIATE_TEST_SUITE_P(
    EnlargeAndReduce, ZoomSteps,
    ::testing::Values(StepCase{198, 10, 25}, StepCase{198, 24, 25}, StepCase{198, 25, 50}, StepCase{198, 30, 50},
                      StepCase{198, 50, 100}, StepCase{198, 100, 200}, StepCase{198, 200, 400},
                      StepCase{198, 399, 400}, StepCase{198, 400, 400}, StepCase{199, 400, 200},
                      StepCase{199, 201, 200}, StepCase{199, 200, 100}, StepCase{199, 100, 50},
                      StepCase{199, 51, 50}, StepCase{199, 50, 25}, StepCase{199, 30, 25}, StepCase{199, 25, 10},
                      StepCase{199, 10, 10}));

// The Zoom field packs two 16-bit values into one 32-bit number. A step writes the new zoom to
// both halves, so the first test below reads the low and the high word separately.
uint16_t LowZoom(store::ObjectId page) { return static_cast<uint16_t>(store::GetObjectField(page, ObjectField::Zoom)); }
uint16_t HighZoom(store::ObjectId page) {
  return static_cast<uint16_t>(static_cast<uint32_t>(store::GetObjectField(page, ObjectField::Zoom)) >> 16);
}
// The low word of the window extent is its horizontal part. It shrinks as the zoom grows, because
// fewer page units then span the same pixels.
int16_t Extent(win::HWND w) { return static_cast<int16_t>(win::LOWORD(win::GetWindowExt(shell::TakePageWindowContext(w)))); }

TEST_F(PageWindowTest, EnlargeAndReduceChangeTheCurrentPageAndItsMapping) {
  store::ObjectId page = AddPage(4000, 4000, 100);
  win::HWND w = Open(page, 0, 0, 300, 240);
  // StepZoomCommand takes no page and works on the current one, so opening the window must already
  // have made this page current.
  ASSERT_EQ(engine::GetCurrentPage(), page);
  shell::StepZoomCommand(198);
  EXPECT_EQ(LowZoom(page), 200);
  EXPECT_EQ(HighZoom(page), 200);
  EXPECT_EQ(Extent(w), 1440);
  shell::StepZoomCommand(198);
  EXPECT_EQ(LowZoom(page), 400);
  EXPECT_EQ(Extent(w), 721);
  shell::StepZoomCommand(198);  // nothing above 400
  EXPECT_EQ(LowZoom(page), 400);
  shell::StepZoomCommand(199);
  EXPECT_EQ(LowZoom(page), 200);
  EXPECT_EQ(shell::GetCurrentPageZoom(), 200);
}

TEST_F(PageWindowTest, ZoomingKeepsTheViewInsideThePageAndUpdatesTheBars) {
  store::ObjectId page = AddPage(3000, 3000, 200);
  win::HWND w = Open(page, 0, 0, 300, 240);
  // Large negative distances move the view far into the page. Without a nonzero origin to start
  // from, the final checks for 0 would pass even if zooming never corrected the origin.
  shell::ScrollPageView(w, -30000, -30000, 1);
  ASSERT_GT(OriginX(w), 0);
  shell::ApplyPageZoom(page, 10);
  // Pending messages are handled first, so the bars and the origin are read in their settled
  // state.
  harness::PumpUntilIdle();
  // At 10% the page is a few dozen pixels: no bars, origin back at 0.
  EXPECT_EQ(shell::IsScrollBarShown(w, 0), 0);
  EXPECT_EQ(shell::IsScrollBarShown(w, 1), 0);
  EXPECT_EQ(OriginX(w), 0);
  EXPECT_EQ(OriginY(w), 0);
}

TEST_F(PageWindowTest, HundredPercentAllLeavesPalettePagesAlone) {
  store::ObjectId a = AddPage(3000, 3000, 50), b = AddPage(3000, 3000, 200);
  store::ObjectId palette = AddPage(500, 500, 75, shell::kPageFlagTemplate);
  Open(a, 0, 0, 300, 240);
  // Command 200 sets 100% on the current page, so b keeps its 200. Command 201 then reaches the
  // other pages too, but passes over the one with kPageFlagTemplate, which stays at 75.
  shell::ApplyZoomCommand(200);  // current page only
  EXPECT_EQ(LowZoom(a), 100);
  EXPECT_EQ(LowZoom(b), 200);
  shell::ApplyZoomCommand(201);
  EXPECT_EQ(LowZoom(b), 100);  // pages without window change too
  EXPECT_EQ(LowZoom(palette), 75);
}

// The zoom at which a width by height of page units fills w by h pixels at
// the screen's 96 pixels per inch.
int ExpectedFit(int w, int h, int width, int height) {
  // A page has 288 units per inch. For 300 by 240 pixels and a page of 2880 by 1440 units, the
  // width allows 900 * 100 / 2880 = 31 and the height 720 * 100 / 1440 = 50. The smaller one wins
  // so that both directions fit, and each division drops its fraction.
  const int zx = 288 * w / 96 * 100 / width, zy = 288 * h / 96 * 100 / height;
  return std::clamp(std::min(zx, zy), 10, 400);
}

TEST_F(PageWindowTest, FitPageUsesTheFullClientAreaAndTheFixedResolution) {
  store::ObjectId page = AddPage(2880, 1440, 100);
  win::HWND w = Open(page, 0, 0, 300, 240);
  win::RECT full;
  shell::GetFullClientRect(w, &full);
  const int expected = ExpectedFit(full.right, full.bottom, 2880, 1440);
  store::Rect r;
  // ComputeFitZoom leaves the page's zoom alone: it returns the percentage and fills r with the
  // area to be fitted. A last argument of 0 fits the whole page, 1 the objects on it. Command 202
  // below applies the result.
  EXPECT_EQ(shell::ComputeFitZoom(page, &r, 0), expected);
  EXPECT_EQ(r.right - r.left, 2880);
  EXPECT_EQ(r.bottom - r.top, 1440);
  shell::ApplyZoomCommand(202);
  EXPECT_EQ(LowZoom(page), expected);
  // At the fitted zoom the page needs no scroll bars.
  EXPECT_EQ(shell::IsScrollBarShown(w, 0), 0);
  EXPECT_EQ(shell::IsScrollBarShown(w, 1), 0);
}

TEST_F(PageWindowTest, FitObjectsNeedsObjectsAndWithZoomFitObjectsOffKeepsAFittingZoom) {
  store::ObjectId page = AddPage(9000, 9000, 100);
  win::HWND w = Open(page, 0, 0, 300, 240);
  store::Rect r;
  // An empty page has nothing to fit, which is reported as 0, and command 204 then leaves the zoom
  // at 100 instead of applying that 0.
  EXPECT_EQ(shell::ComputeFitZoom(page, &r, 1), 0);
  shell::ApplyZoomCommand(204);
  EXPECT_EQ(LowZoom(page), 100);

  store::ObjectId node = store::CreateChildObject(store::GetNodeHeader(page), store::kInsertLast);
  store::SetObjectField(node, ObjectField::Kind, store::ObjectKind::Node);
  store::SetObjectField(node, ObjectField::Shape, store::ShapeCode::Box);
  store::ObjectGeometry g;
  store::MakeGeometry(&g, store::IntToFixedCoord(100), store::IntToFixedCoord(100), store::IntToFixedCoord(60),
                      store::IntToFixedCoord(40));
  store::WriteShapeGeometry(node, &g);
  const int16_t fitted = shell::ComputeFitZoom(page, &r, 1);
  EXPECT_EQ(r.right - r.left, 60);
  EXPECT_EQ(fitted, 400);  // a small box: the highest zoom
  // With this setting off, a zoom at which the objects already fit is kept. ComputeFitZoom reports
  // that with a marker value instead of a percentage, and ComputeFitObjectsZoom turns the marker
  // back into the page's present zoom, 100.
  shell::GetUserSettings().ZoomFitObjects = 0;
  EXPECT_EQ(shell::ComputeFitZoom(page, &r, 1), shell::kZoomAlreadyFits);
  EXPECT_EQ(shell::ComputeFitObjectsZoom(), 100);
  shell::ApplyZoomCommand(204);
  EXPECT_EQ(LowZoom(page), 100);
  (void)w;
}

TEST_F(PageWindowTest, FittingWithoutAWindowOrOnAnIconicOneGivesZero) {
  store::ObjectId page = AddPage(2880, 2880, 100);
  store::Rect r;
  // The page has no window yet, so there is no client area to measure. A minimized window below
  // gives the same 0.
  EXPECT_EQ(shell::ComputeFitZoom(page, &r, 0), 0);
  win::HWND w = Open(page, 0, 0, 300, 240);
  win::ShowWindow(w, win::SW_MINIMIZE);
  harness::PumpUntilIdle();
  EXPECT_EQ(shell::ComputeFitZoom(page, &r, 0), 0);
}

TEST_F(PageWindowTest, ZoomToRectFillsTheClientWithTheRectangle) {
  store::ObjectId page = AddPage(9000, 9000, 100);
  win::HWND w = Open(page, 0, 0, 300, 240);
  win::RECT c = harness::ClientRect(w);
  // The fields run top, left, bottom, right, so the width is 1576 - 1000 = 576 and the height 1288
  // - 1000 = 288.
  store::Rect r{1000, 1000, 1288, 1576};  // 576 by 288 units
  shell::ZoomToRect(page, &r);
  EXPECT_EQ(LowZoom(page), ExpectedFit(c.right, c.bottom, 576, 288));
}

TEST_F(PageWindowTest, FuturePagesOpenAtTheChosenZoom) {
  store::ObjectId page = AddPage(3000, 3000, 100);
  Open(page, 0, 0, 300, 240);
  // This call leaves the open page at 100 and stores 75 in the low word of PageScale, from which
  // the next new page takes its zoom.
  shell::ApplyZoom(75, 0, 0, 1, 0, 0);
  EXPECT_EQ(LowZoom(page), 100);
  EXPECT_EQ(shell::GetDocumentSettings().PageScale & 0xFFFF, 75);
  store::ObjectId fresh = shell::OpenPageWindow(nullptr, nullptr, 0, 0);
  ASSERT_NE(fresh, 0u);
  EXPECT_EQ(LowZoom(fresh), 75);
  // The extent follows from the zoom as 288000 / 75 = 3840, so the new window is already mapped at
  // 75% and not just marked with it.
  EXPECT_EQ(Extent(shell::FindPageWindow(fresh)), 288000 / 75);
}

TEST_F(PageWindowTest, ThePageZoomDialogRefusesOutOfRangeAndAppliesToAllPages) {
  store::ObjectId a = AddPage(3000, 3000, 100), b = AddPage(3000, 3000, 100);
  Open(a, 0, 0, 300, 240);
  int boxes = 0;
  // Both answers are queued before the dialog opens, because OpenZoomDialog returns only after the
  // handler has closed it.
  harness::AnswerMessageBox("Zoom must be from 10 to 400 percent", win::IDOK);
  harness::AnswerDialog(win::MAKEINTRESOURCE(shell::kZoomDialogId), [&](win::HWND dialog) {
    EXPECT_EQ(harness::ItemText(dialog, 1152), "100");
    EXPECT_EQ(harness::Checked(dialog, 1040), 1);
    EXPECT_EQ(harness::Checked(dialog, 1056), 1);
    // 500 is above the upper limit of 400, so OK brings up the message and the dialog stays. The
    // second OK succeeds with 150, and button 1057 extends the change to b, which has no window.
    harness::SetText(dialog, 1152, "500");
    harness::Press(dialog, win::IDOK);
    ++boxes;
    EXPECT_TRUE(win::IsWindow(dialog));  // still open
    harness::SetText(dialog, 1152, "150");
    harness::ClickButton(dialog, 1057);
    harness::Press(dialog, win::IDOK);
  });
  shell::OpenZoomDialog(197);
  // A count of 1 shows that the refusal kept the same dialog instead of opening a second one.
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(LowZoom(a), 150);
  EXPECT_EQ(LowZoom(b), 150);
}

}  // namespace
