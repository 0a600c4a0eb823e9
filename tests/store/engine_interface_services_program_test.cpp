// The service members with the program running and a page window open:
// the contract over kinds, message boxes and prompts answered as a person
// would, page-window states and placements, the document's names, region
// commands, picks and the selection marks.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/object_deletion.h"
#include "engine/palette_pick.h"
#include "engine/picking.h"
#include "engine/regions.h"
#include "engine/rendering.h"
#include "platform/commdlg/file_dialog.h"
#include "platform/kernel/kernel.h"
#include "platform/user/input_feed.h"
#include "platform/user/message_box.h"
#include "shell/document_names.h"
#include "shell/page_structure.h"
#include "shell/printer_setup.h"
#include "shell/settings_values.h"
#include "shell/status_line.h"
#include "shell/string_loader.h"
#include "store/engine_interface.h"
#include "store/file_layer.h"
#include "tests/engine/page_program_fixture.h"
#include "tests/store/engine_interface_services_support.h"

namespace {

using store::ObjectField;
using store::ObjectId;

// Drives the api members against a running program with an open page window and checks the outcome
// through the store, engine and shell layers beneath them. A test that needs objects of different
// kinds gets them from MakeKinds. Where a member waits for a person, in a dialog, a message box or
// a pick, the answer or the mouse input is set up before the call, since the call does not return
// until it has been served. Refusals are shown by results together with state that stays as it
// was.
class ServicesProgramTest : public engine::testing::PageProgramTest {
 protected:
  void SetUp() override {
    PageProgramTest::SetUp();
    ASSERT_TRUE(window);
    harness::StepClock(400);
    // Boxes logged while the base fixture started the program must not count in tests that read
    // the log by size or index.
    win::ClearMessageBoxLog();
  }
  // Puts a mouse message off until the program next takes queued input. The message and the point
  // are captured by value because the lambda runs after this call has returned.
  void Queue(win::UINT message, win::POINT p) {
    harness::QueueInput([message, p] { win::FeedMouse(message, p); });
  }
  // The objects of each kind a member may be handed.
  struct Kinds {
    ObjectId stale, node, connector, region;
  };
  // Builds one object of each kind on the current page. The small box is placed at the same point
  // as the large one and then made its region, 40 by 30 inside 200 by 160, so tests may rely on
  // the region lying within the node.
  Kinds MakeKinds() {
    // Zeroed on purpose: the search below runs while stale is still 0.
    Kinds k{};
    const ObjectId a = AddBox(200, 200, 200, 160), b = AddBox(600, 200);
    k.node = a;
    k.connector = engine::testing::ConnectCentres(page, a, b);
    const ObjectId inner = AddBox(200, 200, 40, 30);
    engine::MakeRegion(inner, a);
    k.region = inner;
    // A deleted object's id may be held by the undo history; a free id is
    // one that names nothing at all.
    for (ObjectId id = store::GetObjectTableCapacity() - 1; id > 1 && !k.stale; --id)
      if (store::IsObjectIdFree(id)) k.stale = id;
    return k;
  }
  std::string FrameCaption() { return harness::Text(Frame()); }
};

// Every page member: id 0, a stale id and each other kind fail and change
// nothing, out-parameters untouched (or cleared, where the member clears
// them first); the page itself succeeds.
TEST_F(ServicesProgramTest, PageMembersFailOnEveryOtherKindAndChangeNothing) {
  const Kinds k = MakeKinds();
  ASSERT_TRUE(k.node && k.connector && k.region && k.stale);
  ASSERT_EQ(store::GetObjectKind(k.region), store::ObjectKind::Region);
  ASSERT_EQ(store::GetObjectKind(k.stale), 0);
  // One member under test. Members without out-parameters leave both flags as the caller preset
  // them, untouched true and cleared false, so the flag check passes for them and their result
  // alone decides.
  struct Row {
    const char* name;
    // Runs the member; reports whether its out-parameters kept their
    // sentinel values and whether it cleared them.
    std::function<int32_t(ObjectId, bool* untouched, bool* cleared)> run;
    // Selects which flag must hold after a refused call: cleared when true, untouched when false.
    bool clearsFirst;
  };
  const int16_t s = 0x5A5A;
  // Neither 0 nor a value in use here, so an out-parameter left alone can be told from one that
  // was cleared.
  const store::FixedCoord f = 0x5A5A5A;
  const std::vector<Row> rows = {
      {"GetPageWindowState", [](ObjectId id, bool*, bool*) { return api::GetPageWindowState(id); }, false},
      {"SetPageWindowState", [](ObjectId id, bool*, bool*) { return api::SetPageWindowState(id, 1); }, false},
      {"GetPageWindowRectangle",
       [s](ObjectId id, bool* u, bool*) {
         int16_t x = s, y = s, w = s, h = s;
         const int32_t r = api::GetPageWindowRectangle(id, &x, &y, &w, &h);
         *u = x == s && y == s && w == s && h == s;
         return r;
       },
       false},
      {"SetPageWindowRectangle",
       [this](ObjectId id, bool*, bool*) {
         // Reads the placement of the fixture's own page, whatever id is being tried, and hands
         // the same numbers back. The successful call at the end of the row therefore leaves the
         // window where it was.
         int16_t x = 0, y = 0, w = 0, h = 0;
         api::GetPageWindowRectangle(page, &x, &y, &w, &h);
         return api::SetPageWindowRectangle(id, x, y, w, h);
       },
       false},
      {"SetPageWindowTitle", [](ObjectId id, bool*, bool*) { return api::SetPageWindowTitle(id, "Title"); }, false},
      {"ScrollPageTo", [](ObjectId id, bool*, bool*) { return api::ScrollPageTo(id, 0, 0); }, false},
      {"GetPageViewArea",
       [f](ObjectId id, bool* u, bool* c) {
         store::FixedCoord l = f, t = f, r = f, b = f;
         const int32_t res = api::GetPageViewArea(id, &l, &t, &r, &b, 0);
         *u = l == f && t == f && r == f && b == f;
         *c = l == 0 && t == 0 && r == 0 && b == 0;
         return res;
       },
       true},
      {"GetPageViewOrigin",
       [f](ObjectId id, bool* u, bool*) {
         store::FixedCoord l = f, t = f;
         const int32_t r = api::GetPageViewOrigin(id, &l, &t);
         *u = l == f && t == f;
         return r;
       },
       false},
      {"RedrawPageObject", [](ObjectId id, bool*, bool*) { return api::RedrawPageObject(id); }, false},
      {"ActivatePageWindow",
       [](ObjectId id, bool*, bool*) { return api::ActivatePageWindow(id) != 0 ? 1 : 0; }, false},
      {"ZoomToArea",
       [](ObjectId id, bool*, bool*) {
         return api::ZoomToArea(id, store::IntToFixedCoord(300), store::IntToFixedCoord(300),
                                store::IntToFixedCoord(400), store::IntToFixedCoord(300));
       },
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (ObjectId id : {ObjectId{0}, k.stale, k.node, k.connector, k.region}) {
      SCOPED_TRACE(id);
      // Taken afresh for each id, because the successful call that ends a row may change the
      // store, for instance by retitling or zooming the page, and that must not look like a change
      // made by the next refused call.
      const store::testing::StoreImage before = store::testing::TakeStoreImage();
      bool untouched = true, cleared = false;
      EXPECT_EQ(row.run(id, &untouched, &cleared), 0);
      EXPECT_TRUE(row.clearsFirst ? cleared : untouched);
      EXPECT_TRUE(store::testing::TakeStoreImage() == before);
    }
    // The success call needs its own flags to pass in, but what they report is not checked, since
    // the out-parameters are then meant to be written.
    bool untouched = true, cleared = false;
    EXPECT_EQ(row.run(page, &untouched, &cleared), 1);
    // Lets the window messages caused by the successful call run now, so that their effects do not
    // fall between the two images of the next row.
    harness::PumpUntilIdle();
  }
}

// Members over any object: valid objects succeed, id 0 and stale ids fail
// without a change.
TEST_F(ServicesProgramTest, ObjectMembersNeedALiveObject) {
  const Kinds k = MakeKinds();
  for (ObjectId bad : {ObjectId{0}, k.stale}) {
    SCOPED_TRACE(bad);
    const store::testing::StoreImage before = store::testing::TakeStoreImage();
    EXPECT_EQ(api::RedrawObject(bad), 0);
    EXPECT_EQ(api::ScrollObjectIntoView(bad, 0), 0);
    EXPECT_EQ(api::FindObjectPageWindowOf(bad), 0);
    // The bad id is tried in both places with a live node in the other, so a member that looked at
    // just one argument would fail here.
    EXPECT_EQ(api::ContainsObjectCorners(bad, k.node), 0);
    EXPECT_EQ(api::ContainsObjectCorners(k.node, bad), 0);
    EXPECT_TRUE(store::testing::TakeStoreImage() == before);
  }
  for (ObjectId good : {k.node, k.connector, k.region, page}) {
    SCOPED_TRACE(good);
    EXPECT_EQ(api::RedrawObject(good), 1);
    EXPECT_EQ(api::ScrollObjectIntoView(good, 1), 1);
  }
  EXPECT_EQ(api::FindObjectPageWindowOf(k.node), window);
  EXPECT_EQ(api::GetWindowPage(window), page);
  // The frame is a real window but shows no page, so it answers 0 just as the null handle does.
  EXPECT_EQ(api::GetWindowPage(Frame()), 0u);
  EXPECT_EQ(api::GetWindowPage(0), 0u);
  // The region lies inside its container; the far box does not.
  EXPECT_EQ(api::ContainsObjectCorners(k.node, k.region), 1);
  // Placed well outside the node, which is centred near 200, 200, so its corners cannot fall
  // within it.
  const ObjectId far = AddBox(900, 700);
  EXPECT_EQ(api::ContainsObjectCorners(k.node, far), 0);
}

// Each box copies its text before it loads its caption into the string
// buffer, and hands the focus back to the window that was active.
TEST_F(ServicesProgramTest, MessageBoxesKeepAStringResourceTextAndGiveTheFocusBack) {
  struct Case {
    void (*show)(const char*);
    const char* caption;
    win::UINT icon;
  };
  const std::string expected = shell::LoadResString(69);
  ASSERT_FALSE(expected.empty());
  for (const Case& c : {Case{api::ShowErrorBox, "Error", win::MB_ICONSTOP},
                        Case{api::ShowWarningBox, "Caution", win::MB_ICONEXCLAMATION},
                        Case{api::ShowInformationBox, "Information", win::MB_ICONINFORMATION}}) {
    SCOPED_TRACE(c.caption);
    // Emptied for each case, so that the size of 1 and entry 0 below speak of this box alone.
    win::ClearMessageBoxLog();
    win::HWND focus = win::GetFocus();
    // Must come before the show call: the box is modal, and the call returns after the answer has
    // been given.
    harness::AnswerMessageBox(expected, win::IDOK, 1);
    c.show(api::GetStringResource(69));
    ASSERT_EQ(win::MessageBoxLog().size(), 1u);
    EXPECT_EQ(win::MessageBoxLog()[0].text, expected);
    EXPECT_EQ(win::MessageBoxLog()[0].caption, c.caption);
    // The type also carries the button bits; the mask leaves the icon to compare.
    EXPECT_EQ(win::MessageBoxLog()[0].type & win::MB_ICONMASK, c.icon);
    EXPECT_EQ(win::GetFocus(), focus);
  }
  harness::AnswerMessageBox("Go on?", win::IDYES, 1);
  EXPECT_EQ(api::ConfirmYesNo("Go on?"), 1);
  harness::AnswerMessageBox("Go on?", win::IDNO, 1);
  EXPECT_EQ(api::ConfirmYesNo("Go on?"), 0);
  // The log was last cleared at the start of the third case, so it now holds three boxes: the
  // information box and two confirmations. The last entry is the one answered No.
  EXPECT_EQ(win::MessageBoxLog().back().caption, "Confirm");
  // The counted form: the same text behind its length byte.
  const char* counted = api::GetCountedStringResource(69);
  // The length is read as unsigned. Through a signed char a length of 200 would come out as -56
  // and give a wrong string size.
  EXPECT_EQ(std::string(counted + 1, static_cast<uint8_t>(counted[0])), expected);
}

// The prompt proposes the caller's value as text, with 0 proposed as an empty field. OK stores the
// number read from the field and returns 1; Cancel returns 0 and leaves the value alone.
TEST_F(ServicesProgramTest, NumberPromptsStartFromTheValueAndCancelKeepsIt) {
  struct Case {
    int16_t start;
    const char* proposed;
    const char* typed;
    bool ok;
    int16_t result;
  };
  // The first case shows that reading stops at the first character that is no digit, so "34abc"
  // gives 34. The second takes a sign, turning 12 into -7. The third types 99 but cancels, so 12
  // remains.
  for (const Case& c : {Case{0, "", "34abc", true, 34}, Case{12, "12", "-7", true, -7},
                        Case{12, "12", "99", false, 12}}) {
    SCOPED_TRACE(c.start);
    std::string proposed, caption;
    // The handler runs inside AskForInteger while the dialog is open. It reads the proposal before
    // overwriting the field and ends with the button press that lets the call return.
    harness::AnswerDialog(win::MAKEINTRESOURCE(674), [&](win::HWND dlg) {
      caption = harness::Text(dlg);
      proposed = harness::ItemText(dlg, 1152);
      harness::SetText(dlg, 1152, c.typed);
      harness::Press(dlg, c.ok ? win::IDOK : win::IDCANCEL);
    }, 1);
    int16_t value = c.start;
    EXPECT_EQ(api::AskForInteger("Count", &value), c.ok ? 1 : 0);
    EXPECT_EQ(caption, "Count");
    EXPECT_EQ(proposed, c.proposed);
    EXPECT_EQ(value, c.result);
  }
  // The long form uses the same dialog and field. Both 70000 and 123456 lie beyond 32767, the
  // largest 16-bit value, so a cut to short on the way in or out would show.
  harness::AnswerDialog(win::MAKEINTRESOURCE(674), [&](win::HWND dlg) {
    EXPECT_EQ(harness::ItemText(dlg, 1152), "70000");
    harness::SetText(dlg, 1152, "123456");
    harness::Press(dlg, win::IDOK);
  }, 1);
  int32_t big = 70000;
  EXPECT_EQ(api::AskForLong("Size", &big), 1);
  EXPECT_EQ(big, 123456);
}

// A 300-character answer into a 64-byte buffer is cut and terminated, the
// bytes after the buffer stay as they were; a larger buffer gets what the
// dialog hands back, 255 characters.
TEST_F(ServicesProgramTest, StringPromptCutsToTheCallersBuffer) {
  struct Case {
    int capacity;
    size_t kept;
  };
  std::string buffer;
  // The order matters: the 64-byte case comes last because the cancelled prompt after the loop
  // expects the 63 characters it leaves in the buffer.
  for (const Case& c : {Case{400, 255}, Case{64, 63}}) {
    SCOPED_TRACE(c.capacity);
    // The six extra bytes stand behind the capacity told to the member. With 64, the text fills 0
    // to 62, the terminator sits at 63, and the byte at 64 must still be '#'.
    buffer.assign(static_cast<size_t>(c.capacity) + 6, '#');
    std::strcpy(buffer.data(), "old");
    std::string proposed;
    harness::AnswerDialog(win::MAKEINTRESOURCE(674), [&](win::HWND dlg) {
      proposed = harness::ItemText(dlg, 1152);
      harness::SetText(dlg, 1152, std::string(300, 'n'));
      harness::Press(dlg, win::IDOK);
    }, 1);
    ASSERT_EQ(api::AskForString("Name", buffer.data(), c.capacity), 1);
    EXPECT_EQ(proposed, "old");
    EXPECT_EQ(std::string(buffer.c_str()), std::string(c.kept, 'n'));
    EXPECT_EQ(buffer[static_cast<size_t>(c.capacity)], '#');
  }
  // A cancelled prompt must not copy "other" into the buffer; the text kept from the last case
  // shows that it did not.
  harness::AnswerDialog(win::MAKEINTRESOURCE(674), [&](win::HWND dlg) {
    harness::SetText(dlg, 1152, "other");
    harness::Press(dlg, win::IDCANCEL);
  }, 1);
  EXPECT_EQ(api::AskForString("Name", buffer.data(), 64), 0);
  EXPECT_EQ(std::string(buffer.c_str()), std::string(63, 'n'));
}

// A page made without a window keeps its placement and scroll position;
// the states walk from closed to shown, maximised, minimised and closed.
TEST_F(ServicesProgramTest, WindowStatesAndPlacementsWithAndWithoutAWindow) {
  EXPECT_EQ(api::CreatePageAt(3, 0, 0, -1, -1, -1, -1), 0u);
  // The second argument, 0 here, leaves the page without a window; the last four are left, top,
  // width and height as GetPageWindowRectangle reports them below.
  const ObjectId quiet = api::CreatePageAt(1, 0, 0, 30, 40, 300, 200);
  ASSERT_TRUE(quiet);
  EXPECT_EQ(shell::FindPageWindow(quiet), 0);
  // State 2 is closed, 1 shown, 3 minimised and 4 maximised. Without a window 3 and 4 are refused,
  // while 1, further down, opens one.
  EXPECT_EQ(api::GetPageWindowState(quiet), 2);
  EXPECT_EQ(api::SetPageWindowState(quiet, 3), 0);
  EXPECT_EQ(api::SetPageWindowState(quiet, 4), 0);
  EXPECT_EQ(api::SetPageWindowTitle(quiet, "x"), 0);
  int16_t x = 0, y = 0, w = 0, h = 0;
  ASSERT_EQ(api::GetPageWindowRectangle(quiet, &x, &y, &w, &h), 1);
  EXPECT_EQ((std::vector<int16_t>{x, y, w, h}), (std::vector<int16_t>{30, 40, 300, 200}));
  EXPECT_EQ(api::SetPageWindowRectangle(quiet, 50, 60, 320, 220), 1);
  api::GetPageWindowRectangle(quiet, &x, &y, &w, &h);
  EXPECT_EQ((std::vector<int16_t>{x, y, w, h}), (std::vector<int16_t>{50, 60, 320, 220}));
  // Points: the scroll position is kept in page units, y in the low word.
  EXPECT_EQ(api::ScrollPageTo(quiet, 10, 20), 1);
  // Four page units make a point, so 10 and 20 become 40 and 80. With x in the high word the field
  // holds 40 * 65536 + 80 = 2621520.
  EXPECT_EQ(static_cast<uint32_t>(store::GetObjectField(quiet, ObjectField::ScrollOrigin)),
            (40u << 16) | 80u);
  EXPECT_EQ(shell::FindPageWindow(quiet), 0);
  // Its view needs a window: cleared and failed.
  store::FixedCoord l = 1, t = 1, r = 1, b = 1;
  EXPECT_EQ(api::GetPageViewArea(quiet, &l, &t, &r, &b, 1), 0);
  EXPECT_EQ(l + t + r + b, 0);

  ASSERT_EQ(api::SetPageWindowState(quiet, 1), 1);
  win::HWND opened = shell::FindPageWindow(quiet);
  ASSERT_TRUE(opened);
  EXPECT_EQ(api::GetPageWindowState(quiet), 1);
  EXPECT_EQ(api::GetWindowPage(opened), quiet);
  EXPECT_EQ(api::OpenPageWindowFor(quiet, 1), 0);  // already open: nothing
  EXPECT_EQ(api::SetPageWindowTitle(quiet, "Quiet page"), 1);
  EXPECT_EQ(harness::Text(opened), "Quiet page");
  EXPECT_EQ(api::SetPageWindowState(quiet, 4), 1);
  EXPECT_EQ(api::GetPageWindowState(quiet), 4);
  // While the window is maximised or minimised the member gives no rectangle and fails, here and
  // again in state 3 below.
  EXPECT_EQ(api::GetPageWindowRectangle(quiet, &x, &y, &w, &h), 0);
  EXPECT_EQ(api::SetPageWindowState(quiet, 1), 1);
  EXPECT_EQ(api::GetPageWindowState(quiet), 1);
  EXPECT_EQ(api::SetPageWindowState(quiet, 3), 1);
  EXPECT_EQ(api::GetPageWindowState(quiet), 3);
  EXPECT_EQ(api::GetPageWindowRectangle(quiet, &x, &y, &w, &h), 0);
  EXPECT_EQ(api::SetPageWindowState(quiet, 2), 1);
  // The closed state and the missing window are checked once the queue is idle, so that closing
  // work done through messages has finished.
  harness::PumpUntilIdle();
  EXPECT_EQ(api::GetPageWindowState(quiet), 2);
  EXPECT_EQ(shell::FindPageWindow(quiet), 0);
}

TEST_F(ServicesProgramTest, ScrollingAPageWithAWindowMovesItsView) {
  // At four page units to the point, 30 and 15 should bring the view's origin to about 120 and 60.
  ASSERT_EQ(api::ScrollPageTo(page, 30, 15), 1);
  harness::PumpUntilIdle();
  store::FixedCoord left = 0, top = 0;
  ASSERT_EQ(api::GetPageViewOrigin(page, &left, &top), 1);
  // Scrolling moves by whole pixels: within one pixel of the point.
  EXPECT_NEAR(store::FixedCoordToInt(left), 120, 3);
  EXPECT_NEAR(store::FixedCoordToInt(top), 60, 3);
  store::FixedCoord l = 0, t = 0, r = 0, b = 0;
  ASSERT_EQ(api::GetPageViewArea(page, &l, &t, &r, &b, 0), 1);
  EXPECT_EQ(l, left);
  EXPECT_GT(r, l);
  store::FixedCoord l2 = 0, t2 = 0, r2 = 0, b2 = 0;
  // The last argument changes what counts as the view. With 1 the right and bottom edges may lie
  // further out than with 0, but not further in.
  ASSERT_EQ(api::GetPageViewArea(page, &l2, &t2, &r2, &b2, 1), 1);
  EXPECT_GE(r2, r);
  EXPECT_GE(b2, b);
}

TEST_F(ServicesProgramTest, PagesMadeWithTheirWindowsAreNamedAndStamped) {
  EXPECT_EQ(api::CreatePageWithWindow(0, 0), 0u);
  const ObjectId made = api::CreatePageWithWindow(1, 0);
  ASSERT_TRUE(made);
  EXPECT_TRUE(shell::FindPageWindow(made));
  char name[256] = {};
  int16_t number = 0;
  shell::GetPageNameAndNumber(made, name, &number);
  EXPECT_STREQ(name, "unnamed");
  EXPECT_GT(number, 0);
  EXPECT_NE(store::GetObjectField(made, ObjectField::PageCreated), 0);
  // The zoom percentage sits in the low word of the field, so the high word is masked off before
  // comparing with 100.
  EXPECT_EQ(store::GetObjectField(made, ObjectField::Zoom) & 0xFFFF, 100);
  // Without activate the page that was current gets its window back on top.
  const ObjectId before = engine::GetCurrentPage();
  const ObjectId second = api::CreatePageAt(1, 1, 0, -1, -1, 400, 300);
  ASSERT_TRUE(second);
  harness::PumpUntilIdle();
  EXPECT_EQ(shell::GetPageWindowPage(shell::GetActivePageWindow()), before);
  int16_t x = 0, y = 0, w = 0, h = 0;
  ASSERT_EQ(api::GetPageWindowRectangle(second, &x, &y, &w, &h), 1);
  EXPECT_EQ(w, 400);
  EXPECT_EQ(h, 300);
  // Two windows: the active one goes behind the other.
  ASSERT_EQ(api::SendPageWindowBack(before), 1);
  harness::PumpUntilIdle();
  EXPECT_NE(shell::GetPageWindowPage(shell::GetActivePageWindow()), before);
}

// Names that the 128-byte document path cannot hold are refused and change
// nothing; a null name needs an open diagram.
TEST_F(ServicesProgramTest, DocumentNamesAreRefusedWhenTheyDoNotFit) {
  // 5 + 200 + 4 = 209 characters, well over what the path can hold, though the name is otherwise
  // well formed.
  const std::string longPath = "/tmp/" + std::string(200, 'd') + ".qvd";
  // Held as string copies, so the later comparison is with the old text and not with whatever the
  // document path has become.
  const std::string pathBefore = shell::DocumentPathText();
  const std::string captionBefore = FrameCaption();
  EXPECT_EQ(api::SetDocumentName(longPath.c_str()), 0);
  EXPECT_EQ(api::SaveDiagramAs(longPath.c_str()), 0);
  EXPECT_EQ(shell::DocumentPathText(), pathBefore);
  EXPECT_EQ(FrameCaption(), captionBefore);
  // With a diagram already open the answer is -1. After the close below the same member gets as
  // far as the name and reports kFileBadName for the long path.
  EXPECT_EQ(api::OpenDiagramIfNone("/tmp/any.qvd"), -1);

  const std::string named = startup_test::WindowsDirectory() + "/model.qvd";
  ASSERT_EQ(api::SetDocumentName(named.c_str()), 1);
  EXPECT_STREQ(shell::DocumentTitle(), "model.qvd");
  EXPECT_NE(FrameCaption().find("model.qvd"), std::string::npos);
  // A Save As the user cancels leaves the document under its old name.
  const std::string completed = shell::DocumentPathText();
  // Arranged beforehand, since SaveDiagramAs shows the file dialog and waits for it.
  win::CancelFileDialog();
  const std::string other = startup_test::WindowsDirectory() + "/other.qvd";
  EXPECT_EQ(api::SaveDiagramAs(other.c_str()), 0);
  EXPECT_STREQ(shell::DocumentTitle(), "model.qvd");
  EXPECT_EQ(shell::DocumentPathText(), completed);
  EXPECT_EQ(api::SetDiagramChanged(1), 1);
  EXPECT_EQ(api::IsDiagramChanged(), 1);

  // The diagram was marked changed just above, so this shows that closing quietly drops the
  // changed mark and the path without needing an answer to any box.
  api::CloseDiagramQuietly();
  EXPECT_EQ(api::IsDiagramOpen(), 0);
  EXPECT_EQ(api::IsDiagramChanged(), 0);
  EXPECT_STREQ(shell::DocumentPathText(), "");
  const std::string untitled = FrameCaption();
  EXPECT_EQ(untitled.find("model.qvd"), std::string::npos);
  EXPECT_EQ(api::SetDocumentName(nullptr), 0);
  // With no diagram open even a name that fits, accepted earlier in this test, is refused and the
  // caption stays as it was.
  EXPECT_EQ(api::SetDocumentName(named.c_str()), 0);
  EXPECT_EQ(FrameCaption(), untitled);
  EXPECT_EQ(api::OpenDiagramIfNone(longPath.c_str()), store::kFileBadName);
  // The result reads the other way round from the name: 0 means the file was found, and a missing
  // file gives a nonzero value.
  EXPECT_NE(api::FileExists((startup_test::WindowsDirectory() + "/missing.qvd").c_str()), 0);
  EXPECT_EQ(api::FileExists((startup_test::WindowsDirectory() + "/quorvel.ini").c_str()), 0);
}

TEST_F(ServicesProgramTest, RegionCommandsHideAndShowTheSelectedObjectsRegions) {
  const Kinds k = MakeKinds();
  const ObjectId head = store::GetFirstChild(k.node);
  // Reads the flags anew at each call, so it can be asked before and after a command. Either of
  // the two flags counts as hidden.
  auto hidden = [&] {
    return (static_cast<uint32_t>(store::GetObjectField(head, ObjectField::Flags)) &
            (store::ObjectFlag::OMIT | store::ObjectFlag::MASK)) != 0;
  };
  // The commands act on the current object, so the node must be selected first. 171 then hides its
  // regions and 172 shows them again.
  engine::SetCurrentObject(k.node, 0);
  ASSERT_FALSE(hidden());
  EXPECT_EQ(api::ExecuteCommandAlias(171), 1);
  EXPECT_TRUE(hidden());
  EXPECT_EQ(api::ExecuteCommandAlias(172), 1);
  EXPECT_FALSE(hidden());
}

// The pick hook is a plain function pointer and carries no context, so the refusing filter leaves
// what it saw in a global. The test resets it before each pick.
store::ObjectId g_refused = 0;
// A result of 1 accepts the picked objects and 0 turns them down.
int16_t KeepEverything(ObjectId*, int16_t*) { return 1; }
int16_t RefuseAll(ObjectId* list, int16_t*) {
  g_refused = list[0];
  return 0;
}

// The filter is in force for the pick only; the hook the method layer had
// installed comes back afterwards, picked or not.
TEST_F(ServicesProgramTest, PickWithFilterPutsTheEarlierFilterBack) {
  const ObjectId box = AddBox(300, 300);
  const win::POINT p = Screen(300, 300);
  // Stands for the hook that was installed earlier. In the refusing pass the pick runs with a
  // different function, so finding KeepEverything afterwards shows that the hook was put back.
  store::SetFilterPickHook(KeepEverything);
  for (bool refuse : {false, true}) {
    SCOPED_TRACE(refuse);
    Queue(win::WM_MOUSEMOVE, p);
    Queue(win::WM_LBUTTONDOWN, p);
    Queue(win::WM_LBUTTONUP, p);
    if (refuse) {
      // A refused click does not end the pick, which goes on waiting. The right button ends it
      // without a result.
      Queue(win::WM_RBUTTONDOWN, p);
      Queue(win::WM_RBUTTONUP, p);
    }
    api::IdList list;
    // A marker: after a pick without result the count must still be 77 and the id pointer null, so
    // the caller then has nothing to free.
    list.count = 77;
    g_refused = 0;
    const api::Result r = api::PickObjectsWithFilter(&list, 28, engine::kPickClick,
                                                     refuse ? RefuseAll : KeepEverything);
    EXPECT_EQ(store::GetHookTable().FilterPick, KeepEverything);
    if (refuse) {
      EXPECT_EQ(r, 0);
      EXPECT_EQ(g_refused, box);
      EXPECT_EQ(list.count, 77);
      EXPECT_EQ(list.ids, nullptr);
    } else {
      ASSERT_EQ(r, 1);
      ASSERT_EQ(list.count, 1);
      EXPECT_EQ(list.ids[0], box);
      // A successful pick hands over an id array that the caller has to release.
      api::FreeIdList(&list);
    }
  }
  store::SetFilterPickHook(nullptr);
  Queue(win::WM_MOUSEMOVE, p);
  Queue(win::WM_LBUTTONDOWN, p);
  Queue(win::WM_LBUTTONUP, p);
  // With nothing current beforehand, the check after the pick shows that PickObjectOnPage returns
  // the box without selecting it.
  engine::SetCurrentObject(0, 0);
  EXPECT_EQ(api::PickObjectOnPage(28, engine::kPickClick), box);
  EXPECT_EQ(engine::GetCurrentObject(), 0u);
}

// The page picker shows its prompt; a click on the one page's entry picks
// it, the right button picks nothing.
TEST_F(ServicesProgramTest, PagePickerAnswersThePageClicked) {
  // Turns client coordinates into screen ones, moves the mouse there and presses and releases. The
  // release is down + 1, because Windows numbers each button's up message right after its down
  // message: 0x201 and 0x202 for the left, 0x204 and 0x205 for the right.
  auto click = [](win::HWND w, int x, int y, win::UINT down) {
    win::POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    win::ClientToScreen(w, &p);
    win::FeedMouse(win::WM_MOUSEMOVE, p);
    win::FeedMouse(down, p);
    win::FeedMouse(down + 1, p);
  };
  std::string prompt;
  // Runs while the picker is waiting. The structure window is gone once the picker returns, so its
  // handle and the prompt have to be fetched in here.
  harness::QueueInput([&] {
    win::HWND w = shell::GetPageStructureWindow();
    prompt = shell::GetStatusLineState().fixedText;
    const win::RECT c = harness::ClientRect(w);
    // A single page's entry: its mark at the left edge, half way down.
    click(w, 16, c.bottom / 2 + 1, win::WM_LBUTTONDOWN);
  });
  EXPECT_EQ(api::PickPageFromStructure(), page);
  EXPECT_EQ(prompt, "Click on desired page.");
  harness::QueueInput([&] { click(shell::GetPageStructureWindow(), 5, 5, win::WM_RBUTTONDOWN); });
  EXPECT_EQ(api::PickPageFromStructure(), 0u);
  EXPECT_EQ(shell::GetPageStructureWindow(), 0);
}

TEST_F(ServicesProgramTest, CursorPointsAndHitsSpeakFixedCoord) {
  const ObjectId box = AddBox(300, 300);
  EXPECT_EQ(api::FindObjectAtPagePoint(store::IntToFixedCoord(300), store::IntToFixedCoord(300), 28), box);
  EXPECT_EQ(api::FindObjectAtPagePoint(store::IntToFixedCoord(700), store::IntToFixedCoord(700), 28), 0u);
  ASSERT_EQ(api::SetCursorPoint(store::IntToFixedCoord(120), store::IntToFixedCoord(80)), 1);
  store::FixedCoord x = 0, y = 0;
  ASSERT_EQ(api::GetCursorPoint(&x, &y), 1);
  EXPECT_NEAR(store::FixedCoordToInt(x), 120, 4);
  EXPECT_NEAR(store::FixedCoordToInt(y), 80, 4);
  // Outside the page window's client area: no point, values untouched.
  win::SetCursorPos(0, 0);
  // Both start at 5, so the sum stays 10 if the failed call leaves them alone.
  x = y = 5;
  EXPECT_EQ(api::GetCursorPoint(&x, &y), 0);
  EXPECT_EQ(x + y, 10);
}

// Asked twice to show the marks, the member draws them once: the window
// looks the same after the second call.
TEST_F(ServicesProgramTest, HandlesShownTwiceAreDrawnOnce) {
  const ObjectId box = AddBox(300, 300);
  Select(box);
  // Starts with the marks off, so that the first picture below shows them drawn by the first of
  // the two calls.
  api::SetSelectionHandlesShown(0);
  harness::PumpUntilIdle();
  EXPECT_EQ(engine::AreSelectionMarksShown(), 0);
  const std::string dir = startup_test::WindowsDirectory();
  api::SetSelectionHandlesShown(1);
  ASSERT_TRUE(harness::SaveSurface(window, dir + "/once.png"));
  api::SetSelectionHandlesShown(1);
  ASSERT_TRUE(harness::SaveSurface(window, dir + "/twice.png"));
  EXPECT_EQ(engine::AreSelectionMarksShown(), 1);
  EXPECT_EQ(startup_test::ReadFile(dir + "/once.png"), startup_test::ReadFile(dir + "/twice.png"));
  api::SetSelectionHandlesShown(0);
  ASSERT_TRUE(harness::SaveSurface(window, dir + "/none.png"));
  // Shows that the marks are visible in the saved pictures at all; without this, equal pictures
  // above would prove little.
  EXPECT_NE(startup_test::ReadFile(dir + "/once.png"), startup_test::ReadFile(dir + "/none.png"));
}

TEST_F(ServicesProgramTest, MarksForAListPutTheSelectionBack) {
  const Kinds k = MakeKinds();
  engine::SetCurrentObject(k.connector, 0);
  // A region is accepted beside a node. The connector is the current selection and must be found
  // selected again after the marks have been shown.
  const std::vector<ObjectId> nodes = {k.node, k.region};
  EXPECT_EQ(api::ShowSelectionMarksFor(2, nodes.data(), 1), 1);
  EXPECT_EQ(engine::GetSelectionCount(), 1);
  EXPECT_EQ(engine::GetSelectionList()[0], k.connector);
  // Connectors are not taken, nor more than the list limit.
  const std::vector<ObjectId> mixed = {k.node, k.connector};
  EXPECT_EQ(api::ShowSelectionMarksFor(2, mixed.data(), 1), 0);
  const std::vector<ObjectId> many(201, k.node);
  EXPECT_EQ(api::ShowSelectionMarksFor(201, many.data(), 1), 0);
  EXPECT_EQ(engine::GetSelectionList()[0], k.connector);
}

TEST_F(ServicesProgramTest, FrameSizesAndWhatNeedsAFileBeingRead) {
  int32_t w = -1, h = -1;
  ASSERT_EQ(api::GetClientAreaSize(&w, &h), 1);
  const win::RECT client = harness::ClientRect(shell::GetMDIClientWindow());
  EXPECT_EQ(w, client.right - client.left);
  EXPECT_EQ(h, client.bottom - client.top);
  int16_t ws = 0, hs = 0;
  ASSERT_EQ(api::GetClientAreaSizeShort(&ws, &hs), 1);
  EXPECT_EQ(ws, w);
  int16_t dx = 0, dy = 0;
  ASSERT_EQ(api::GetScreenResolution(&dx, &dy), 1);
  EXPECT_GT(dx, 0);
  EXPECT_GT(dy, 0);
  // Nothing is being read, no picture is cached, the copy buffer is empty.
  EXPECT_EQ(api::MapReadObjectId(0, 0, 12), 0u);
  EXPECT_EQ(api::ConvertReadObjectData(page, 0, 0), 0);
  EXPECT_EQ(api::DiscardCachedPicture(), 0);
  EXPECT_EQ(api::GetFirstCopyBufferObject(), 0u);
}

TEST_F(ServicesProgramTest, TicksRunOnThePlatformClock) {
  const win::DWORD start = win::GetTickCount();
  api::DelayTicks(10);
  // Ten ticks must take at least 160 ms; at sixty ticks a second they last about 167. The unsigned
  // difference stays right even if the tick count wraps in between.
  EXPECT_GE(win::GetTickCount() - start, 160u);
}

TEST_F(ServicesProgramTest, PrintRangeComesInAscendingOrder) {
  // Given from high to low, so the range of 3 to 7 below can result just from the member putting
  // the two in order.
  const uint16_t numbers[2] = {7, 3};
  ASSERT_EQ(api::PrintPages(2, nullptr, numbers, 2), 1);
  EXPECT_EQ(shell::GetPrintRange().from, 3);
  EXPECT_EQ(shell::GetPrintRange().to, 7);
}

TEST_F(ServicesProgramTest, ToolsAndTextModeFollowTheMembers) {
  // The result is 0 although the tool is set, as the next line shows, so it must not be read as a
  // success flag.
  EXPECT_EQ(api::SetActiveToolById(131), 0);
  EXPECT_EQ(shell::GetActiveTool(), 131);
  api::ResetTools();
  EXPECT_EQ(shell::GetActiveTool(), 0);
  EXPECT_EQ(api::GetCurrentToolId(), 0);
  const ObjectId box = AddBox(300, 300);
  engine::SetCurrentObject(box, 0);
  api::SetTextEditMode(1);
  EXPECT_EQ(api::IsTextEditMode(), 1);
  api::SetTextEditMode(0);
  EXPECT_EQ(api::IsTextEditMode(), 0);
  api::SetTextEditMode(1);
  // Called with text mode on, to show that going back to the selection tool also ends text
  // editing.
  EXPECT_EQ(api::ResetToSelectionTool(), 1);
  EXPECT_EQ(api::IsTextEditMode(), 0);
  // SetCursorMode answers the mode it replaces. The second call puts the earlier mode back and, by
  // returning 4, confirms that the first took effect.
  const int16_t before = api::SetCursorMode(4);
  EXPECT_EQ(api::SetCursorMode(before), 4);
}

// A palette pick waiting for the placing tool: another node can take its
// place, and object 0 drops it with the tool.
TEST_F(ServicesProgramTest, PendingPlacementIsReplacedOrDropped) {
  const ObjectId other = AddBox(600, 500);
  EXPECT_EQ(api::SetPendingPlacement(0), 0);  // nothing waits
  EXPECT_EQ(api::SetPendingPlacement(other), 0);
  shell::GetUserSettings().MaxPageWindows = 4;
  const ObjectId palette = shell::OpenPageWindow(nullptr, nullptr, 0, 0);
  ASSERT_TRUE(palette);
  harness::PumpUntilIdle();
  store::SetObjectFlags(palette, store::ObjectFlag::TEMPLATE, 1);
  win::HWND paletteWindow = shell::FindPageWindow(palette);
  // Both windows are restored and then laid side by side, 500 wide each, so that neither covers
  // the other where the palette is clicked.
  win::ShowWindow(window, win::SW_RESTORE);
  win::ShowWindow(paletteWindow, win::SW_RESTORE);
  win::MoveWindow(window, 0, 0, 500, 500, 1);
  win::MoveWindow(paletteWindow, 500, 0, 500, 500, 1);
  const ObjectId shape = engine::testing::AddBoxToPage(palette, 200, 200, 100, 60);
  // The palette was opened last, so the drawing page is activated and made current again before
  // the pick.
  shell::ActivatePageWindow(page);
  engine::MakePageCurrent(page, -1);
  harness::PumpUntilIdle();
  harness::StepClock(400);
  win::POINT p{200, 200};
  // The shape's position is in page coordinates. The palette window's own context turns it into
  // client pixels, and the next call into the screen point the pick takes.
  win::LPtoDP(shell::TakePageWindowContext(paletteWindow), &p, 1);
  win::ClientToScreen(paletteWindow, &p);
  engine::PickPaletteObject(palette, paletteWindow, p);
  harness::PumpUntilIdle();
  ASSERT_EQ(engine::GetPendingPaletteObject(), shape);
  const ObjectId buffered = engine::GetCopyBufferPage();
  ASSERT_TRUE(buffered);
  EXPECT_EQ(Children(store::GetNodeHeader(buffered)).size(), 1u);

  const Kinds k = MakeKinds();
  // A connector cannot be placed this way. It is refused although a pick is waiting, and the pick
  // remains for the next call to replace.
  EXPECT_EQ(api::SetPendingPlacement(k.connector), 0);
  ASSERT_EQ(api::SetPendingPlacement(other), 1);
  const ObjectId now = engine::GetCopyBufferPage();
  ASSERT_TRUE(now);
  const std::vector<ObjectId> held = Children(store::GetNodeHeader(now));
  ASSERT_EQ(held.size(), 1u);
  // The copy buffer page now holds one child with the centre of the given node, so the palette
  // shape has been replaced and not added to.
  EXPECT_EQ(store::GetObjectField(held[0], ObjectField::CenterX), store::GetObjectField(other, ObjectField::CenterX));

  ASSERT_EQ(api::SetPendingPlacement(0), 1);
  EXPECT_EQ(engine::HasPickedPaletteObject(), 0);
  EXPECT_EQ(engine::GetCopyBufferPage(), 0u);
  EXPECT_EQ(shell::GetCurrentTool(), 0);
}

TEST_F(ServicesProgramTest, StatusLineAndMessageStrip) {
  api::ShowStatusMessage("Busy with the model");
  EXPECT_TRUE(shell::GetStatusLineState().fixed);
  EXPECT_EQ(shell::GetStatusLineState().fixedText, "Busy with the model");
  api::ClearStatusMessage();
  EXPECT_FALSE(shell::GetStatusLineState().fixed);
  // The strip brings a message hook for the filter loop with it. Hiding the strip must remove both
  // the window and the hook.
  win::HWND strip = api::ShowMessageStrip("Three things to do", 2);
  ASSERT_TRUE(strip);
  EXPECT_TRUE(store::GetFilterLoopMessageHook());
  api::HideMessageStrip();
  EXPECT_FALSE(win::IsWindow(strip));
  EXPECT_FALSE(store::GetFilterLoopMessageHook());
  win::ClearMessageBoxLog();
  EXPECT_EQ(api::Beep(0), 1);
  ASSERT_EQ(win::MessageBeepLog().size(), 1u);
  EXPECT_EQ(win::MessageBeepLog()[0], win::MB_ICONEXCLAMATION);
}

}  // namespace
