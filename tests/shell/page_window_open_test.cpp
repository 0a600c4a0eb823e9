// Page windows: the mapping of each zoom, titles and numbers, placement
// around palettes, eviction at MaxPageWindows, tile and cascade, the list of
// windows to reopen, the state stored at closing, and activation.
#include <algorithm>
#include <vector>

#include "store/hook_table.h"
#include "store/id_lists.h"
#include "tests/shell/page_window_harness_test.h"

namespace {

using pagetest::PageWindowTest;
using store::ObjectField;

// Drives the shell's page-window functions against windows opened in the test program's MDI
// client. A test typically adds pages to the store, opens windows on them, calls the shell and
// then reads the outcome back from the window, its device context and the fields of the page,
// which have to agree. Settings and hooks belong to the whole program, so they are set before the
// call they should affect, and a hook is taken out again once that call is over. Results that
// depend on queued messages are read after PumpUntilIdle.
std::string Title(win::HWND w) { return harness::Text(w); }

struct ZoomCase {
  uint16_t zoom;
  // Logical units that ten inches of screen must cover, 288000 / zoom with the fraction dropped:
  // zoom 25 gives 11520.
  int16_t extent;
};

class PageZoomMapping : public PageWindowTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(PageZoomMapping, WindowExtentIs288000OverTheZoomAndViewportTenInches) {
  store::ObjectId page = AddPage(2000, 2000, GetParam().zoom);
  win::HWND w = Open(page, 0, 0, 300, 200);
  ASSERT_TRUE(w);
  win::HDC dc = shell::TakePageWindowContext(w);
  win::DWORD ext = win::GetWindowExt(dc);
  // GetWindowExt packs the horizontal extent in the low word and the vertical one in the high
  // word. Both are the same, so a page is never stretched in one direction.
  EXPECT_EQ(static_cast<int16_t>(win::LOWORD(ext)), GetParam().extent);
  EXPECT_EQ(static_cast<int16_t>(win::HIWORD(ext)), GetParam().extent);
  win::DWORD vp = win::GetViewportExt(dc);
  // The viewport is in device pixels and does not depend on the zoom; only the window extent
  // changes. At zoom 100 that leaves 2880 / 10 = 288 units to the inch.
  EXPECT_EQ(win::LOWORD(vp), 10 * win::GetDeviceCaps(dc, win::LOGPIXELSX));
  EXPECT_EQ(win::HIWORD(vp), 10 * win::GetDeviceCaps(dc, win::LOGPIXELSY));
  EXPECT_EQ(shell::GetPageWindowPage(w), page);
}

// 399 and 400 share an extent because the zoom is capped at 399: 288000 / 399 is 721.8, cut to
// 721, whereas 400 itself would give 720. At the other end 5 is raised to 10, since 288000 / 5 =
// 57600 would not fit a signed 16-bit extent.
INSTANTIATE_TEST_SUITE_P(Zooms, PageZoomMapping,
                         ::testing::Values(ZoomCase{10, 28800}, ZoomCase{25, 11520}, ZoomCase{50, 5760},
                                           ZoomCase{100, 2880}, ZoomCase{200, 1440}, ZoomCase{399, 721},
                                           ZoomCase{400, 721},
                                           // from damaged files: no zoom maps as 100, others are clamped
                                           ZoomCase{0, 2880}, ZoomCase{5, 28800}, ZoomCase{1000, 721}));

TEST_F(PageWindowTest, AtZoom100OneInchOfPageIsOneLogicalInchOfScreen) {
  win::HWND w = Open(AddPage(3000, 3000), 0, 0, 300, 200);
  win::HDC dc = shell::TakePageWindowContext(w);
  // Works as a distance from the corner only while the window origin is 0, 0, as it is in a page
  // that was never scrolled.
  win::POINT p{288, 576};
  win::LPtoDP(dc, &p, 1);
  EXPECT_EQ(p.x, win::GetDeviceCaps(dc, win::LOGPIXELSX));
  EXPECT_EQ(p.y, 2 * win::GetDeviceCaps(dc, win::LOGPIXELSY));
}

TEST_F(PageWindowTest, TitlesShowNameAndNumberAndTakenNumbersAreReplaced) {
  store::ObjectId a = AddPage(1000, 1000);
  store::ObjectId b = AddPage(1000, 1000);
  // Set before the window opens, because opening is what checks the number and builds the title.
  store::SetObjectField(a, ObjectField::PageNumber, 3);
  win::HWND wa = Open(a, 0, 0, 200, 150);
  EXPECT_EQ(Title(wa), "unnamed  P . 3");
  store::SetObjectField(b, ObjectField::PageNumber, 3);  // taken by a
  win::HWND wb = Open(b, 20, 20, 200, 150);
  // The number is changed in the store as well as in the title. Page a holds 3, so b gets 1, the
  // lowest number not in use.
  EXPECT_EQ(store::GetObjectField(b, ObjectField::PageNumber), 1);
  EXPECT_EQ(Title(wb), "unnamed  P . 1");
  EXPECT_EQ(shell::LowestFreePageNumber(), 2);
  // A page's own number does not count against it: 3 is free for a, which holds it, and taken for
  // b.
  EXPECT_EQ(shell::IsPageNumberFree(a, 3), 1);
  EXPECT_EQ(shell::IsPageNumberFree(b, 3), 0);

  // Renames and renumbers a page whose window is open, so the caption has to follow without a
  // reopen.
  shell::SetPageNameAndNumber(a, "Context", 7);
  EXPECT_EQ(Title(wa), "Context  P . 7");
  char name[256];
  int16_t number = 0;
  EXPECT_EQ(shell::GetPageNameAndNumber(a, name, &number), 7);
  EXPECT_STREQ(name, "Context");
}

// Returning 1 tells the shell that the title has been dealt with, so it leaves the caption alone.
int16_t KeepTitle(store::ObjectId) { return 1; }

TEST_F(PageWindowTest, AFormatPageTitleHookKeepsItsOwnTitle) {
  store::ObjectId a = AddPage(1000, 1000);
  win::HWND w = Open(a, 0, 0, 200, 150);
  store::SetFormatPageTitleHook(KeepTitle);
  // Without the hook the next call would replace this text with the title built from "Other" and
  // 2.
  win::SetWindowText(w, "mine");
  shell::SetPageNameAndNumber(a, "Other", 2);
  store::SetFormatPageTitleHook(nullptr);
  EXPECT_EQ(Title(w), "mine");
}

TEST_F(PageWindowTest, ANewPageGetsTheDefaultsAndTheLowestFreeNumber) {
  // Both 16-bit halves hold 50, so the zoom check below does not show which half a new page takes
  // its zoom from.
  shell::GetDocumentSettings().PageScale = 50 | (50 << 16);
  store::ObjectId existing = AddPage(1000, 1000);
  // A number counts as taken even though no window is opened on its page, so the new page must get
  // 2.
  store::SetObjectField(existing, ObjectField::PageNumber, 1);
  // A page id of 0 asks for a new page; its id is the return value.
  store::ObjectId page = shell::OpenPageWindow(nullptr, nullptr, 0, 0);
  ASSERT_NE(page, 0u);
  EXPECT_EQ(store::GetObjectField(page, ObjectField::PageNumber), 2);
  EXPECT_EQ(store::GetObjectField(page, ObjectField::Zoom) & 0xFFFF, 50);
  EXPECT_GT(store::GetObjectField(page, ObjectField::PageCreated), 0);
  win::HWND w = shell::FindPageWindow(page);
  ASSERT_TRUE(w);
  EXPECT_EQ(Title(w), "unnamed  P . 2");
  // The Window field holds the child window's control id, not its handle. It is 0 for a page
  // without a window, and negative values serve as marks for reopening.
  EXPECT_EQ(store::GetObjectField(page, ObjectField::Window), win::GetDlgCtrlID(w));
}

TEST_F(PageWindowTest, NoWindowFlagOnlyPlacesAndNumbers) {
  // The last argument of 1 leaves the window out, but the page still gets its number and a stored
  // rectangle for a later opening.
  store::ObjectId page = shell::OpenPageWindow(nullptr, nullptr, 0, 1);
  ASSERT_NE(page, 0u);
  EXPECT_EQ(shell::FindPageWindow(page), 0);
  EXPECT_EQ(store::GetObjectField(page, ObjectField::PageNumber), 1);
  store::Rect r;
  store::GetPageWindowRect(page, &r);
  win::RECT c = harness::ClientRect(pagetest::g_client);
  EXPECT_EQ(r.right - r.left, c.right);
  EXPECT_EQ(r.bottom - r.top, c.bottom);
}

TEST_F(PageWindowTest, NewWindowsAvoidAPaletteDockedAlongASideButNotOneInTheCentre) {
  win::RECT c = harness::ClientRect(pagetest::g_client);
  store::ObjectId palette = AddPage(500, 2000, 100, shell::kPageFlagTemplate);
  win::HWND pw = Open(palette, 0, 0, static_cast<int16_t>(c.right / 4), c.bottom);
  ASSERT_TRUE(pw);
  int16_t x = 0, y = 0, w = 0, h = 0;
  // The last argument of 0 asks for the default placement, so the values passed in are not used as
  // a wish.
  shell::PlaceNewPageWindow(&x, &y, &w, &h, 0);
  // The new window starts where the strip ends and takes the rest of the width: in a client 800
  // wide, x is 200 and w is 600.
  EXPECT_EQ(x, c.right / 4);
  EXPECT_EQ(x + w, c.right);

  // With this setting on, palettes no longer take room away and the placement starts at the left
  // edge again.
  shell::GetUserSettings().PagesOverlayPalettes = 1;
  shell::PlaceNewPageWindow(&x, &y, &w, &h, 0);
  EXPECT_EQ(x, 0);
  shell::GetUserSettings().PagesOverlayPalettes = 0;

  // The same palette moved over the centre is ignored.
  win::MoveWindow(pw, c.right / 3, c.bottom / 3, c.right / 4, c.bottom / 4, 1);
  // The palette now spans from 1/3 to 7/12 of the client in both directions and touches no edge,
  // so there is no side to cut off.
  shell::PlaceNewPageWindow(&x, &y, &w, &h, 0);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(w, c.right);
}

TEST_F(PageWindowTest, APaletteAlongTheBottomCutsTheHeight) {
  win::RECT c = harness::ClientRect(pagetest::g_client);
  store::ObjectId palette = AddPage(2000, 400, 100, shell::kPageFlagTemplate);
  Open(palette, 0, static_cast<int16_t>(c.bottom - 100), c.right, 100);
  int16_t x = 0, y = 0, w = 0, h = 0;
  shell::PlaceNewPageWindow(&x, &y, &w, &h, 0);
  EXPECT_EQ(y, 0);
  // Only the height gives way here; the top stays at 0 and the window ends where the strip begins.
  EXPECT_EQ(y + h, c.bottom - 100);
}

TEST_F(PageWindowTest, AGivenPlacementInsideTheClientIsKept) {
  int16_t x = 30, y = 40, w = 200, h = 100;
  shell::PlaceNewPageWindow(&x, &y, &w, &h, 1);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(h, 100);
  x = 5000;  // outside: the default placement instead
  // One coordinate outside the client is enough to give up the wish, even though y, w and h would
  // still fit.
  shell::PlaceNewPageWindow(&x, &y, &w, &h, 1);
  EXPECT_EQ(x, 0);
}

TEST_F(PageWindowTest, AtMaxPageWindowsTheBottomNormalWindowIsClosedFirst) {
  shell::GetUserSettings().MaxPageWindows = 3;
  store::ObjectId palette = AddPage(500, 500, 100, shell::kPageFlagTemplate);
  store::ObjectId a = AddPage(1000, 1000), b = AddPage(1000, 1000), c = AddPage(1000, 1000);
  // Opened first, so it lies at the bottom of the window order, and passing it over shows that
  // palettes are spared while a normal window is left.
  Open(palette, 600, 0, 100, 100);
  Open(a, 0, 0, 200, 150);
  Open(b, 10, 10, 200, 150);
  EXPECT_EQ(shell::CountPageWindows(), 3);
  // A fourth window would exceed the limit of 3, so the lowest normal window, a, is closed to make
  // room and the count stays at 3.
  Open(c, 20, 20, 200, 150);
  EXPECT_EQ(shell::CountPageWindows(), 3);
  EXPECT_EQ(shell::FindPageWindow(a), 0);  // the palette is lower but kept
  EXPECT_TRUE(shell::FindPageWindow(palette));
  EXPECT_EQ(store::GetObjectField(a, ObjectField::Window), 0);

  // With only palettes left, a palette goes.
  EXPECT_EQ(shell::CloseBottomPageWindow(), b);
  EXPECT_EQ(shell::CloseBottomPageWindow(), c);
  EXPECT_EQ(shell::CloseBottomPageWindow(), palette);
  // The return value is the id of the page whose window was closed, and 0 once there is nothing
  // left to close.
  EXPECT_EQ(shell::CloseBottomPageWindow(), 0u);
}

TEST_F(PageWindowTest, TileAndCascadeLeavePaletteWindowsWhereTheyAre) {
  store::ObjectId palette = AddPage(500, 500, 100, shell::kPageFlagTemplate);
  win::HWND pw = Open(palette, 500, 300, 120, 100);
  win::HWND a = Open(AddPage(1000, 1000), 0, 0, 200, 150);
  win::HWND b = Open(AddPage(1000, 1000), 10, 10, 200, 150);
  const win::RECT paletteBefore = InClient(pw);
  win::RECT c = harness::ClientRect(pagetest::g_client);

  // 209 tiles the windows and 210 below cascades them. The new positions are read after the queue
  // has been emptied.
  shell::ArrangePageWindows(209);
  harness::PumpUntilIdle();
  win::RECT ra = InClient(a), rb = InClient(b);
  {
    const win::RECT now = InClient(pw);
    EXPECT_TRUE(win::EqualRect(&paletteBefore, &now));
  }
  // MDI tiling can skip disabled windows, but a palette left disabled afterwards would take no
  // more mouse input.
  EXPECT_TRUE(win::IsWindowEnabled(pw));
  // Two tiled windows share the client area between them.
  EXPECT_EQ(std::max(ra.right, rb.right) - std::min(ra.left, rb.left) >= c.right - 1 ||
                std::max(ra.bottom, rb.bottom) - std::min(ra.top, rb.top) >= c.bottom - 1,
            true);
  EXPECT_FALSE(win::EqualRect(&ra, &rb));

  shell::ArrangePageWindows(210);
  harness::PumpUntilIdle();
  ra = InClient(a);
  rb = InClient(b);
  {
    const win::RECT now = InClient(pw);
    EXPECT_TRUE(win::EqualRect(&paletteBefore, &now));
  }
  EXPECT_NE(ra.left, rb.left);  // cascaded: offset from each other
  EXPECT_NE(ra.top, rb.top);
}

struct ReopenCase {
  // A mark of -k gives the depth in the window order, with 1 for the topmost window. Values from
  // -1 down to -MaxPageWindows count as marks.
  std::vector<int16_t> marks;     // Window field of each page, in page-list order
  std::vector<int> expected;      // indexes of the pages in the result
  std::vector<int16_t> cleared;   // Window fields afterwards
};

class ReopenList : public PageWindowTest, public ::testing::WithParamInterface<ReopenCase> {};

// The list runs from the highest k to the lowest, so opening pages in list order rebuilds the
// stack from the bottom. For the marks -1, -3, -2 that is page 1 (k = 3), page 2 (k = 2), page 0
// (k = 1). Unused values of k leave no gap: -4 and -1 give a list of two.
TEST_P(ReopenList, MarksBecomeAnOrderedListWithoutHolesOrOverruns) {
  // Sets the range of valid marks: -4 is still accepted, -9 is not.
  shell::GetUserSettings().MaxPageWindows = 4;
  std::vector<store::ObjectId> pages;
  for (int16_t mark : GetParam().marks) {
    pages.push_back(AddPage(1000, 1000));
    store::SetObjectField(pages.back(), ObjectField::Window, mark);
  }
  store::ObjectId* list = nullptr;
  int32_t count = -1;
  shell::ListPagesToReopen(&list, &count);
  std::vector<store::ObjectId> got(list, list + count);
  std::vector<store::ObjectId> want;
  for (int i : GetParam().expected) want.push_back(pages[static_cast<size_t>(i)]);
  EXPECT_EQ(got, want);
  for (size_t i = 0; i < pages.size(); ++i)
    EXPECT_EQ(static_cast<int16_t>(store::GetObjectField(pages[i], ObjectField::Window)), GetParam().cleared[i])
        << "page " << i;
  // The list is allocated by the call and belongs to the caller.
  store::FreeIdList(list);
}

INSTANTIATE_TEST_SUITE_P(
    Marks, ReopenList,
    ::testing::Values(
        // Saved bottom first: k = 3 is the bottom window, opened first.
        ReopenCase{{-1, -3, -2}, {1, 2, 0}, {-1, -3, -2}},
        // Positive and out-of-range values are cleared.
        ReopenCase{{5, -1, 0, -9}, {1}, {0, -1, 0, 0}},
        // k above the number of marked pages: kept in order, nothing written outside.
        ReopenCase{{-4, -1}, {0, 1}, {-4, -1}},
        // A k given twice: the first page keeps it, the second is dropped.
        ReopenCase{{-2, -2, -1}, {0, 2}, {-2, 0, -1}}));

TEST_F(PageWindowTest, ClosingStoresScrollOriginAndPlacementInThePage) {
  store::ObjectId page = AddPage(4000, 4000);
  win::HWND w = Open(page, 15, 25, 200, 150);
  // Moves the origin directly in the window's own context, which has the same effect on the stored
  // view as scrolling there.
  win::SetWindowOrg(shell::TakePageWindowContext(w), 120, 340);
  shell::ClosePageWindow(page);
  harness::PumpUntilIdle();
  EXPECT_FALSE(win::IsWindow(w));
  EXPECT_EQ(store::GetObjectField(page, ObjectField::Window), 0);
  // Vertical goes in the low half and horizontal in the high half: 120 * 65536 + 340 = 7864660.
  const uint32_t origin = static_cast<uint32_t>(store::GetObjectField(page, ObjectField::ScrollOrigin));
  EXPECT_EQ(static_cast<int16_t>(origin & 0xFFFF), 340);  // v
  EXPECT_EQ(static_cast<int16_t>(origin >> 16), 120);     // h
  store::Rect r;
  store::GetPageWindowRect(page, &r);
  EXPECT_EQ(r.left, 15);
  EXPECT_EQ(r.top, 25);
  // The stored rectangle holds edges in client coordinates, not a size: 15 + 200 = 215 and 25 +
  // 150 = 175.
  EXPECT_EQ(r.right, 215);
  EXPECT_EQ(r.bottom, 175);

  // Reopened, the view is where it was.
  win::HWND again = Open(page, 15, 25, 200, 150);
  EXPECT_EQ(OriginX(again), 120);
  EXPECT_EQ(OriginY(again), 340);
}

TEST_F(PageWindowTest, AnAllZeroRectangleReopensIconicAndActive) {
  store::ObjectId page = AddPage(1000, 1000);
  // Another window is open and active first, so the iconic one has to take the activation from it.
  Open(AddPage(1000, 1000), 0, 0, 200, 150);
  // Four zeros are the stored form of an iconic window, not an empty placement.
  store::Rect zero{0, 0, 0, 0};
  store::SetPageWindowRect(page, &zero);
  ASSERT_EQ(shell::OpenPageWindow(nullptr, nullptr, page, 0), page);
  harness::PumpUntilIdle();
  win::HWND w = shell::FindPageWindow(page);
  EXPECT_TRUE(win::IsIconic(w));
  EXPECT_EQ(shell::GetActivePageWindow(), w);
}

TEST_F(PageWindowTest, ActivatingAnotherWindowMakesItsPageCurrentAndClearsUndo) {
  store::ObjectId a = AddPage(1000, 1000), b = AddPage(1000, 1000);
  win::HWND wa = Open(a, 0, 0, 200, 150);
  win::HWND wb = Open(b, 20, 20, 200, 150);
  EXPECT_EQ(shell::GetActivePageWindow(), wb);
  EXPECT_EQ(engine::GetCurrentPage(), b);
  // Leaves something to undo, so that the later check on CanUndo shows the activation cleared it
  // and not that nothing was there.
  store::OpenUndoStep(0);
  store::SetObjectField(b, ObjectField::PageNumber, 42);
  store::CloseUndoStep();
  ASSERT_TRUE(store::CanUndo());
  EXPECT_EQ(shell::ActivatePageWindow(a), wa);
  harness::PumpUntilIdle();
  EXPECT_EQ(shell::GetActivePageWindow(), wa);
  EXPECT_EQ(engine::GetCurrentPage(), a);
  EXPECT_FALSE(store::CanUndo());
  EXPECT_EQ(shell::GetJustActivatedFlag(), 0);  // the self-posted message arrived
}

int16_t RefuseActivation(store::ObjectId) { return 0; }

TEST_F(PageWindowTest, BeforeActivatePageCanRefuseActivation) {
  store::ObjectId a = AddPage(1000, 1000), b = AddPage(1000, 1000);
  Open(a, 0, 0, 200, 150);
  win::HWND wb = Open(b, 20, 20, 200, 150);
  store::SetBeforeActivatePageHook(RefuseActivation);
  // A hook that returns 0 refuses: the call gives 0 instead of a window handle, and the active
  // window stays as it was.
  EXPECT_EQ(shell::ActivatePageWindow(a), 0);
  store::SetBeforeActivatePageHook(nullptr);
  EXPECT_EQ(shell::GetActivePageWindow(), wb);
}

TEST_F(PageWindowTest, ListsAndLookupsFollowTheWindowOrder) {
  store::ObjectId a = AddPage(1000, 1000), b = AddPage(1000, 1000);
  Open(a, 0, 0, 200, 150);
  win::HWND wb = Open(b, 20, 20, 200, 150);
  store::ObjectId* list = nullptr;
  int32_t count = 0;
  shell::ListOpenPages(&list, &count);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(list[0], a);  // bottom first
  EXPECT_EQ(list[1], b);
  // Takes the addresses of the list and the count, so that it can null the caller's pointer as
  // well as free the memory.
  shell::FreeOpenPageList(&list, &count);
  EXPECT_EQ(list, nullptr);
  store::ObjectId node = store::CreateChildObject(store::GetNodeHeader(b), store::kInsertLast);
  store::SetObjectField(node, ObjectField::Kind, store::ObjectKind::Node);
  // The node is a descendant of b, not a page, so the lookup has to find the page it belongs to
  // first.
  EXPECT_EQ(shell::FindObjectPageWindow(node), wb);
  EXPECT_EQ(shell::FindObjectPageWindow(0), 0);
  EXPECT_EQ(shell::CloseAllPageWindows(), 2);
  EXPECT_EQ(shell::CountPageWindows(), 0);
}

TEST_F(PageWindowTest, NewNormalPagesTakeGridAndPageBreakStylesPalettesNeither) {
  // The styles are given to a window when it opens, so both settings have to be on before Open.
  shell::GetUserSettings().ShowGrid = 1;
  shell::GetUserSettings().ShowPageBreaks = 1;
  win::HWND w = Open(AddPage(1000, 1000), 0, 0, 200, 150);
  win::HWND p = Open(AddPage(500, 500, 100, shell::kPageFlagTemplate), 300, 0, 100, 100);
  const uint32_t style = static_cast<uint32_t>(win::GetWindowLong(w, win::GWL_STYLE));
  EXPECT_EQ(style & (shell::kPageStyleGrid | shell::kPageStylePageBreaks),
            shell::kPageStyleGrid | shell::kPageStylePageBreaks);
  EXPECT_EQ(static_cast<uint32_t>(win::GetWindowLong(p, win::GWL_STYLE)) & 0x5u, 0u);
}

}  // namespace

namespace {

using pagetest::PageWindowTest;
using store::ObjectField;

TEST_F(PageWindowTest, AMaximisedWindowIsStoredAsAll32767AndReopensAtTheDefaultPlace) {
  store::ObjectId page = AddPage(3000, 3000);
  win::HWND w = Open(page, 30, 30, 200, 150);
  win::SendMessage(pagetest::g_client, win::WM_MDIMAXIMIZE, w, 0);
  harness::PumpUntilIdle();
  shell::ClosePageWindow(page);
  harness::PumpUntilIdle();
  store::Rect r;
  store::GetPageWindowRect(page, &r);
  // 32767 marks a maximised window; it is no position and must not be used as one, which is why
  // reopening falls back to the default place.
  EXPECT_EQ(r.left, 32767);
  EXPECT_EQ(r.bottom, 32767);
  ASSERT_EQ(shell::OpenPageWindow(nullptr, nullptr, page, 0), page);
  harness::PumpUntilIdle();
  win::HWND again = shell::FindPageWindow(page);
  // The maximised state itself is not brought back: the window opens normal, at the width of the
  // client.
  EXPECT_FALSE(win::IsZoomed(again));
  win::RECT placed = harness::PlacementInParent(again);
  win::RECT c = harness::ClientRect(pagetest::g_client);
  EXPECT_EQ(placed.left, 0);
  EXPECT_EQ(placed.right, c.right);
}

TEST_F(PageWindowTest, AfterTheLastWindowIsDeletedTheFirstPageStandsInForACancelledPick) {
  store::ObjectId first = AddPage(3000, 3000);
  AddPage(3000, 3000);
  // Two pages exist and neither has a window, so the choice has to come from the page list. The
  // first page gets a window and becomes current.
  shell::ChooseActivePageAfterDelete();
  harness::PumpUntilIdle();
  EXPECT_EQ(engine::GetCurrentPage(), first);
  EXPECT_TRUE(shell::FindPageWindow(first));
}

TEST_F(PageWindowTest, TheMdiClientFillsTheFrameWithoutBars) {
  shell::LayoutFrameChildren(500, 400);
  win::RECT r = harness::PlacementInParent(pagetest::g_client);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, 500);
  EXPECT_EQ(r.bottom, 400);
}

TEST_F(PageWindowTest, InvalidationInPageUnitsReachesThePixelsOfEachWindow) {
  win::HWND a = Open(AddPage(3000, 3000), 0, 0, 300, 240);
  win::HWND b = Open(AddPage(3000, 3000), 40, 40, 300, 240);
  harness::PumpUntilIdle();
  // The members run top, left, bottom, right. At zoom 100 and 96 dots per inch a pixel is 288 / 96
  // = 3 units, so left 60 becomes 20 and top 30 becomes 10.
  store::Rect r{30, 60, 90, 120};  // 20 to 40 pixels across, 10 to 30 down
  EXPECT_EQ(shell::InvalidatePageRect(a, shell::TakePageWindowContext(a), &r), 1);
  win::RECT u;
  ASSERT_TRUE(win::GetUpdateRect(a, &u, 0));
  EXPECT_EQ(u.left, 20);
  EXPECT_EQ(u.top, 10);
  EXPECT_EQ(u.right, 40);
  EXPECT_EQ(u.bottom, 30);
  EXPECT_FALSE(win::GetUpdateRect(b, &u, 0));
  // A null rectangle stands for the whole of each window; b had nothing to repaint until this
  // call.
  shell::InvalidateAllPageWindows(nullptr);
  EXPECT_TRUE(win::GetUpdateRect(b, &u, 0));
  // A handle that names no window is turned down with 0.
  EXPECT_EQ(shell::InvalidatePageRect(0x7FFF, 0, &r), 0);
}

}  // namespace
