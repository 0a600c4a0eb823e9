// The page, list, selection, text and defaults members of the engine call
// interface, called as the method layer calls them: in the running
// program, on a page shown in its window.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/font_table.h"
#include "engine/object_deletion.h"
#include "engine/selection_state.h"
#include "engine/text_attributes.h"
#include "engine/text_block.h"
#include "engine/text_clipboard.h"
#include "platform/user/input_feed.h"
#include "shell/page_attributes.h"
#include "shell/printer_setup.h"
#include "shell/scroll.h"
#include "shell/settings_values.h"
#include "store/engine_interface.h"
#include "store/memory_blocks.h"
#include "store/undo.h"
#include "tests/engine/page_program_fixture.h"
#include "tests/store/engine_interface_pages_support.h"

namespace {

using api::testing::kUntouched16;
using api::testing::TableImage;
using store::ObjectField;
using store::ObjectId;

// Turns whole page units into the fixed-point coordinates the object table stores, at 8192 steps
// to the unit, so Units(40) is 327,680. The cast comes before the multiplication so that the
// product is worked out in FixedCoord rather than int. Page and text sizes cross the interface in
// points instead, and one point is four of these units.
constexpr store::FixedCoord Units(int v) { return static_cast<store::FixedCoord>(v) * 8192; }

// Gives each test the same small drawing: two nodes joined by a connector, a region inside nodeA,
// and an id whose object has been deleted. The tests pass these ids to the api members and then
// read the result back through the store, engine and shell, so a member has to agree with the
// layers beneath it and not just with its own getter. Tests that change the drawing can do so
// freely, since googletest builds a fresh fixture object and runs SetUp again for each one.
class InterfacePagesTest : public engine::testing::PageProgramTest {
 protected:
  // The base SetUp must run first because it supplies the page that everything here is placed on.
  // Later tests count on the result: nodeA has the text "Alpha", the region "label" and the
  // connector "flow", while nodeB is given no text.
  void SetUp() override {
    PageProgramTest::SetUp();
    nodeA = AddBox(-200, -100);
    nodeB = AddBox(200, -100);
    connector = engine::testing::ConnectCentres(page, nodeA, nodeB);
    // The region starts as an ordinary node with the same centre as nodeA and becomes a region
    // only through MakeIntoRegion. From then on it is a sub-object of nodeA, which is why listings
    // of the page's nodes do not count it.
    region = api::CreateNode(page, Units(-200), Units(-100), Units(40), Units(20), 1);
    ASSERT_EQ(api::MakeIntoRegion(region, nodeA), 1);
    ASSERT_EQ(api::SetObjectText(nodeA, "Alpha"), 1);
    ASSERT_EQ(api::SetObjectText(region, "label"), 1);
    ASSERT_EQ(api::SetObjectText(connector, "flow"), 1);
    // A stale id has to be one that once named a real object, so a box is made and deleted again.
    // This tests more than an invented number would, since its place in the object table has been
    // used.
    const ObjectId doomed = AddBox(0, 200);
    engine::DeleteNode(doomed, engine::kDeleteQuiet);
    stale = doomed;
    // Lets the window handle whatever the setup has queued, so that late messages do not alter the
    // object table between two images taken by a test.
    harness::PumpUntilIdle();
  }
  // The geometry of new pages is a default of the shell and not a property of the test's page, and
  // one test changes it. The call stands here because googletest runs TearDown even when a failed
  // ASSERT has left the test body early.
  void TearDown() override {
    shell::SetDefaultPageGeometry(nullptr);
    PageProgramTest::TearDown();
  }

  // Every object kind the members are handed, and the kinds they read.
  struct Subject {
    const char* name;
    ObjectId id;
    // Zero for an id that names no object. It shares no bit with any accept mask, so such subjects
    // are expected to be refused by every row.
    int32_t kind;
  };
  // Built anew on each call from the current ids. The page list header stands in for the diagram
  // kind.
  std::vector<Subject> Subjects() {
    return {{"id 0", 0, 0},
            {"stale id", stale, 0},
            {"diagram", store::GetPageListHeader(1), store::ObjectKind::Diagram},
            {"page", page, store::ObjectKind::Page},
            {"node", nodeA, store::ObjectKind::Node},
            {"connector", connector, store::ObjectKind::Connector},
            {"region", region, store::ObjectKind::Region}};
  }

  ObjectId nodeA = 0, nodeB = 0, connector = 0, region = 0, stale = 0;
};

constexpr int32_t kPage = store::ObjectKind::Page;
constexpr int32_t kNode = store::ObjectKind::Node;
constexpr int32_t kConnector = store::ObjectKind::Connector;
constexpr int32_t kRegion = store::ObjectKind::Region;
// The kinds are separate bits, so a set of accepted kinds is their union and membership is a
// single AND. These are the three kinds that can carry a text.
constexpr int32_t kText = kNode | kConnector | kRegion;

// One member over every kind of object: it succeeds exactly for the kinds
// it accepts; a refusal leaves the out-parameters and the object table with
// its owned blocks as they were.
struct ContractRow {
  // Used only in the trace message, so that a failure names the member and the subject it was
  // called on.
  const char* member;
  // A mask of ObjectKind bits; the call must return 1 when the subject's kind is in it and 0
  // otherwise.
  int32_t accepts;
  // The call; out-parameters are 16-bit words starting at kUntouched16.
  std::function<api::Result(ObjectId, int16_t* out)> call;
};

// A list member as a contract call: the list's count goes out, the list is
// freed.
std::function<api::Result(ObjectId, int16_t*)> Listing(api::Result (*member)(ObjectId, api::IdList*)) {
  // The member pointer is captured by value because the returned function outlives this call. The
  // count is written to out only on success, so a refused listing leaves the words at kUntouched16
  // as the contract demands. The list is freed on both paths, which means a refused member must
  // leave it in a state FreeIdList accepts.
  return [member](ObjectId id, int16_t* out) {
    api::IdList list;
    const api::Result r = member(id, &list);
    if (r) out[0] = list.count;
    api::FreeIdList(&list);
    return r;
  };
}

// Runs every row against every subject. The order of the rows matters, because accepted calls
// really change the drawing: the search for "l" needs the texts "Alpha", "label" and "flow", so it
// has to come before the row that replaces them all with "new".
TEST_F(InterfacePagesTest, MembersAcceptTheirKindsAndChangeNothingWhenTheyRefuse) {
  const std::vector<ContractRow> rows = {
      {"GetPageNumber", kPage, [](ObjectId id, int16_t* o) { return api::GetPageNumber(id, o); }},
      {"GetPageName", kPage,
       [](ObjectId id, int16_t* o) { return api::GetPageName(id, reinterpret_cast<char*>(o), 4); }},
      {"GetPageScale", kPage, [](ObjectId id, int16_t* o) { return api::GetPageScale(id, o, o + 1); }},
      {"IsPageWindowOpen", kPage, [](ObjectId id, int16_t* o) { return api::IsPageWindowOpen(id, o); }},
      {"MarkPageTextsStale", kPage, [](ObjectId id, int16_t*) { return api::MarkPageTextsStale(id); }},
      {"SetPageZoom", kPage, [](ObjectId id, int16_t*) { return api::SetPageZoom(id, 100); }},
      {"SetPageNumber", kPage, [](ObjectId id, int16_t*) { return api::SetPageNumber(id, 1); }},
      {"SetCurrentPage", kPage, [](ObjectId id, int16_t*) { return api::SetCurrentPage(id); }},
      {"ShowPage", kPage, [](ObjectId id, int16_t*) { return api::ShowPage(id); }},
      {"ListPageNodes", kPage,
       Listing(api::ListPageNodes)},
      {"ListConnectorsWithRepId", kPage,
       Listing(api::ListConnectorsWithRepId)},
      {"ListSubObjects", kText,
       Listing(api::ListSubObjects)},
      {"ListNodeConnectors", kNode | kRegion,
       Listing(api::ListNodeConnectors)},
      {"ListNodeConnectorsByDirection", kNode,
       [](ObjectId id, int16_t*) {
         // Two lists come back, and both are freed whatever the result is. Nothing is copied to
         // out, so for this row a refusal is checked through the return value and the table image
         // alone.
         api::IdList out, in;
         api::Result r = api::ListNodeConnectorsByDirection(id, &out, &in);
         api::FreeIdList(&out);
         api::FreeIdList(&in);
         return r;
       }},
      {"ListConnectedNodes", kNode,
       Listing(api::ListConnectedNodes)},
      {"CopyObjectText", kText,
       [](ObjectId id, int16_t* o) {
         // The length goes in as the number of characters wanted and comes back as the number
         // copied. It is a local here, so only the text buffer, the first two words of out, is
         // checked after a refusal.
         int16_t length = 2;
         return api::CopyObjectText(id, reinterpret_cast<char*>(o), 4, &length);
       }},
      {"GetTextSelection", kText, [](ObjectId id, int16_t* o) { return api::GetTextSelection(id, o, o + 1); }},
      {"SetTextSelection", kText, [](ObjectId id, int16_t*) { return api::SetTextSelection(id, 0, 1); }},
      {"FindTextInObject", kText,
       [](ObjectId id, int16_t*) {
         // The offsets are locals and are not compared here; the search test below checks that a
         // failed search leaves them alone.
         int32_t s = 0, e = 0;
         return api::FindTextInObject(id, "l", &s, &e);
       }},
      {"GetTextWindow", kText,
       [](ObjectId id, int16_t* o) {
         // Each handle takes one 16-bit word, so the two fit side by side in out and a refusal
         // must leave both words untouched.
         return api::GetTextWindow(id, reinterpret_cast<win::HWND*>(o), reinterpret_cast<win::HDC*>(o + 1));
       }},
      {"CopyTextSelectionToScrap", kText, [](ObjectId id, int16_t*) { return api::CopyTextSelectionToScrap(id); }},
      {"SetObjectText", kText, [](ObjectId id, int16_t*) { return api::SetObjectText(id, "new"); }},
      {"AppendObjectText", kText, [](ObjectId id, int16_t*) { return api::AppendObjectText(id, "+", 1); }},
      {"CreateNode", kPage,
       [](ObjectId id, int16_t*) { return static_cast<api::Result>(api::CreateNode(id, 0, 0, Units(40), Units(40), 1) != 0); }},
  };
  for (const ContractRow& row : rows) {
    for (const Subject& s : Subjects()) {
      SCOPED_TRACE(std::string(row.member) + " on " + s.name);
      int16_t out[8];
      for (int16_t& w : out) w = kUntouched16;
      // Taken again for every call, since the accepted calls before it may have changed the table.
      // Only the call under test lies between this image and the comparison.
      const std::vector<uint8_t> before = TableImage();
      const bool accepted = (s.kind & row.accepts) != 0;
      EXPECT_EQ(row.call(s.id, out), accepted ? 1 : 0);
      if (!accepted) {
        for (int16_t w : out) EXPECT_EQ(w, kUntouched16);
        EXPECT_TRUE(TableImage() == before) << "a refused call changed the object table";
      }
    }
  }
}

// Unlike the members in the contract table, this one writes its out-parameter even when it
// refuses: the length must read 0 for a page, a stale id or id 0, and not keep kUntouched16. That
// is why it has a test of its own.
TEST_F(InterfacePagesTest, TextLengthIsClearedFirstAndGivenForTextObjects) {
  for (const Subject& s : Subjects()) {
    SCOPED_TRACE(s.name);
    int16_t length = kUntouched16;
    const bool text = (s.kind & kText) != 0;
    EXPECT_EQ(api::GetObjectTextLength(s.id, &length), text ? 1 : 0);
    // The lengths of "Alpha", "label" and "flow", and 0 for every subject that has no text.
    EXPECT_EQ(length, s.id == nodeA ? 5 : s.id == region ? 5 : s.id == connector ? 4 : 0);
  }
}

TEST_F(InterfacePagesTest, PageSizesCrossInPointsAndStayWithinWhatAPageHolds) {
  // Stored sizes are whole quarter points held between 1 and 32,767 page units. 9000 points would
  // be 36,000 units, is held at 32,767 and reads back as 8192, the nearest point. 8191 points is
  // 32,764 units and comes back unchanged. 0 and -5 both become 1 unit, a quarter of a point,
  // which reads back as 0.
  struct Case {
    int16_t width, height;      // points asked
    int16_t wantW, wantH;       // points read back
  } cases[] = {
      {100, 200, 100, 200},
      {0, -5, 0, 0},         // 1 page unit: the smallest page
      {9000, 8191, 8192, 8191},  // 32,767 units at most
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    // Width goes in the low word and height in the high word. Both pass through uint16_t first,
    // since a negative value widened directly would have its sign bits spread over the other half;
    // -5 becomes 0xFFFB.
    const uint32_t size = static_cast<uint16_t>(c.width) | (static_cast<uint32_t>(static_cast<uint16_t>(c.height)) << 16);
    ASSERT_EQ(api::SetPageInfo(page, "Sized", 3, size, 1), 1);
    char name[64];
    int16_t number = 0, w = 0, h = 0, border = 0;
    ASSERT_EQ(api::GetPageInfo(page, name, sizeof name, &number, &w, &h, &border), 1);
    EXPECT_EQ(w, c.wantW);
    EXPECT_EQ(h, c.wantH);
    // A page of 0 points still has a positive stored width, so code that reads the object table
    // does not meet an empty page even though the interface reports 0.
    EXPECT_GT(store::GetObjectField(page, ObjectField::Width), 0);
    EXPECT_STREQ(name, "Sized");
    EXPECT_EQ(number, 3);
    EXPECT_EQ(border, 1);
  }
  ASSERT_EQ(api::SetPageInfo(page, "Sized", 3, 100 | (100u << 16), 0), 1);
  // The border argument is stored in the opposite sense: the flag is set when the page has no
  // border.
  EXPECT_TRUE(store::GetObjectField(page, ObjectField::Flags) & store::ObjectFlag::NOBOUND);
}

// Id 0 selects the defaults for new pages in both directions. A default has no name or number, so
// the setter is given none and the getter must leave both of those out-parameters as they were.
TEST_F(InterfacePagesTest, TheDefaultsOfNewPagesAreReadAndSetThroughIdZero) {
  char name[16] = "keep";
  int16_t number = kUntouched16, w = 0, h = 0, border = -1;
  ASSERT_EQ(api::SetPageInfo(0, nullptr, 0, 300 | (200u << 16), 0), 1);
  ASSERT_EQ(api::GetPageInfo(0, name, sizeof name, &number, &w, &h, &border), 1);
  EXPECT_STREQ(name, "keep");
  EXPECT_EQ(number, kUntouched16);
  EXPECT_EQ(w, 300);
  EXPECT_EQ(h, 200);
  EXPECT_EQ(border, 0);
  // A new page takes them.
  const ObjectId made = api::AddDiagramPage(1, 0);
  ASSERT_NE(made, 0u);
  // 300 points at four page units to the point.
  EXPECT_EQ(store::GetObjectField(made, ObjectField::Width), Units(1200));
  EXPECT_TRUE(store::GetObjectField(made, ObjectField::Flags) & store::ObjectFlag::NOBOUND);
  api::SetNewPageMaskFlag(1);
  EXPECT_EQ(api::GetNewPageMaskFlag(), 1);
  api::SetNewPageMaskFlag(0);
  EXPECT_EQ(api::GetNewPageMaskFlag(), 0);
  // The SetPageInfo call at the top switched the default border off, so it is switched on again
  // for whatever runs next in the same program.
  shell::SetPageBorderVisible(-1, 1);
}

// The capacity passed in counts the terminator. With 64 the caller gets 63 characters and a zero
// at index 63, and index 64 still holds the filler.
TEST_F(InterfacePagesTest, ALongPageNameIsCutToTheCallersBuffer) {
  const std::string longName(300, 'n');
  ASSERT_EQ(api::SetPageInfo(page, longName.c_str(), 4, 100 | (100u << 16), 1), 1);
  char buffer[80];
  std::memset(buffer, '#', sizeof buffer);
  ASSERT_EQ(api::GetPageName(page, buffer, 64), 1);
  EXPECT_EQ(std::strlen(buffer), 63u);
  EXPECT_EQ(buffer[64], '#');  // nothing past the capacity
  int16_t number = 0, w = 0, h = 0, border = 0;
  std::memset(buffer, '#', sizeof buffer);
  ASSERT_EQ(api::GetPageInfo(page, buffer, 10, &number, &w, &h, &border), 1);
  EXPECT_EQ(std::string(buffer), std::string(9, 'n'));
  // A capacity of 10 gives nine characters and a zero at index 9, so index 10 is the first byte
  // that can be checked beyond the caller's share.
  EXPECT_EQ(buffer[10], '#');
}

TEST_F(InterfacePagesTest, ZoomIsKeptWithinItsRangeAndReported) {
  // Requests are held between 10 and 400 percent and are not refused, so even 0 and -40 return 1
  // and set 10.
  struct Case {
    int16_t asked, kept;
  } cases[] = {{100, 100}, {0, 10}, {-40, 10}, {5000, 400}, {250, 250}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    EXPECT_EQ(api::SetPageZoom(page, c.asked), 1);
    // The zoom comes back twice, in the low and in the high word; for 250 that is 250 + 250 *
    // 65,536 = 16,384,250.
    EXPECT_EQ(api::GetPageZoom(page), c.kept | (c.kept << 16));
  }
}

// The shape number asked for is not always the one stored, and the settings supply what the call
// has no parameter for: corner sizes, wedge angles and the number of polygon sides.
TEST_F(InterfacePagesTest, NodesOfEachShapeAreMadeWithTheDefaults) {
  shell::DocumentSettings& d = shell::GetDocumentSettings();
  // The wedge is chosen to pass through zero degrees, so that its sweep cannot be had by plain
  // subtraction: 30 - 300 is -270, and a full turn added gives 90.
  d.WedgeStart = 300;
  d.WedgeEnd = 30;
  d.RegPolySides = 6;
  // A stored value of 0 marks a shape that must be refused. Asking for 9 stores 3, yet asking for
  // 3 is itself refused, so the two numberings must not be mixed.
  struct Case {
    int16_t shape, stored;
  } cases[] = {{1, 1}, {2, 2}, {4, 4}, {5, 5}, {9, 3}, {6, 0}, {3, 0}, {20, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    const ObjectId made = api::CreateNode(page, Units(0), Units(100), Units(80), Units(40), c.shape);
    if (c.stored == 0) {
      EXPECT_EQ(made, 0u);
      continue;
    }
    ASSERT_NE(made, 0u);
    EXPECT_EQ(store::GetObjectField(made, ObjectField::Shape), c.stored);
    EXPECT_EQ(store::GetObjectKind(made), store::ObjectKind::Node);
    if (c.shape == 4) {
      EXPECT_EQ(store::GetObjectField(made, ObjectField::CornerWidth), d.OvalW);
      EXPECT_EQ(store::GetObjectField(made, ObjectField::CornerHeight), d.OvalH);
    }
    if (c.shape == 5) {
      EXPECT_EQ(store::GetObjectField(made, ObjectField::WedgeStart), 300);
      // The field named WedgeEnd holds the sweep from the start angle, not the end angle that the
      // setting of the same name holds.
      EXPECT_EQ(store::GetObjectField(made, ObjectField::WedgeEnd), 90);  // the sweep
    }
    if (c.shape == 9) {
      int16_t count = 0;
      // GetObjectPoints is not told how much room there is, so the vector must be larger than any
      // outline made here; six sides need seven points.
      std::vector<store::RoutePoint> points(64);
      store::GetObjectPoints(made, &count, points.data());
      EXPECT_EQ(count, 7);  // six corners and the first again
      EXPECT_EQ(store::GetObjectField(made, ObjectField::CenterY), Units(100));
    } else {
      EXPECT_EQ(store::GetObjectField(made, ObjectField::Width), Units(80));
      EXPECT_EQ(store::GetObjectField(made, ObjectField::CenterX), Units(0));
    }
  }
  // The same corners serve both calls. The triangle spans 0 to 100 across and 0 to 60 down, which
  // gives a width of 100 and a vertical centre of 30. The polyline uses only the first two.
  const store::RoutePoint corners[] = {{Units(0), Units(0)}, {Units(100), Units(0)}, {Units(50), Units(60)}};
  const ObjectId polygon = api::CreatePolygonNode(page, 3, corners);
  ASSERT_NE(polygon, 0u);
  EXPECT_EQ(store::GetObjectField(polygon, ObjectField::Width), Units(100));
  EXPECT_EQ(store::GetObjectField(polygon, ObjectField::CenterY), Units(30));
  const ObjectId line = api::CreatePolylineNode(page, 2, corners);
  ASSERT_NE(line, 0u);
  EXPECT_EQ(store::GetObjectField(line, ObjectField::Shape), store::ShapeCode::Polyline);
  // One point makes no line, and a node is no page to draw on; both calls return 0 and create
  // nothing to clean up.
  EXPECT_EQ(api::CreatePolylineNode(page, 1, corners), 0u);
  EXPECT_EQ(api::CreatePolygonNode(nodeA, 3, corners), 0u);

  const ObjectId label = api::CreateNodeWithText(page, Units(0), Units(300), Units(60), Units(20), "Label");
  ASSERT_NE(label, 0u);
  EXPECT_TRUE(engine::IsLabelObject(label));
  char text[16];
  int16_t length = 15;
  ASSERT_EQ(api::CopyObjectText(label, text, sizeof text, &length), 1);
  EXPECT_STREQ(text, "Label");
}

// The longest text that appending may produce is 32,766 characters. 32,760 + 7 is refused as a
// whole, with no partial append, while 32,760 + 6 is accepted.
TEST_F(InterfacePagesTest, AppendingStopsBelowTheLongestText) {
  const std::string big(32760, 'x');
  ASSERT_EQ(api::SetObjectText(nodeB, big.c_str()), 1);
  const std::vector<uint8_t> before = TableImage();
  EXPECT_EQ(api::AppendObjectText(nodeB, "1234567", 7), 0);  // would reach 32,767
  EXPECT_TRUE(TableImage() == before);
  EXPECT_EQ(api::AppendObjectText(nodeB, "123456", 6), 1);
  int16_t length = 0;
  api::GetObjectTextLength(nodeB, &length);
  EXPECT_EQ(length, 32766);
  // A node without a text first gets the empty one.
  const ObjectId fresh = AddBox(0, 300);
  EXPECT_EQ(api::AppendObjectText(fresh, "ab", 2), 1);
  api::GetObjectTextLength(fresh, &length);
  EXPECT_EQ(length, 2);
  EXPECT_EQ(api::AppendObjectText(0, "ab", 2), 0);
}

TEST_F(InterfacePagesTest, CopyingTextTakesTheSmallestOfWantedTextAndBuffer) {
  ASSERT_EQ(api::SetObjectText(nodeB, "four"), 1);
  // The number copied is the smallest of the length wanted, the length of the text and the
  // capacity less one for the terminator, and it does not fall below zero. With 10 wanted and a
  // capacity of 3 it is min(10, 4, 2) = 2, so "fo"; with -3 wanted it is 0 and the buffer gets an
  // empty string.
  struct Case {
    int16_t wanted;
    size_t capacity;
    const char* got;
  } cases[] = {{10, 32, "four"}, {2, 32, "fo"}, {-3, 32, ""}, {10, 3, "fo"}, {4, 5, "four"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.wanted) + "/" + std::to_string(c.capacity));
    // Larger than the largest capacity in the table, so that the byte at index capacity exists and
    // can show a write too far.
    char buffer[40];
    std::memset(buffer, '#', sizeof buffer);
    int16_t length = c.wanted;
    ASSERT_EQ(api::CopyObjectText(nodeB, buffer, c.capacity, &length), 1);
    EXPECT_STREQ(buffer, c.got);
    // The length is also an output and reports what was copied, not the full length of the text.
    EXPECT_EQ(length, static_cast<int16_t>(std::strlen(c.got)));
    EXPECT_EQ(buffer[c.capacity], '#');
  }
}

// The steps build on one another: the offsets refer to the first text, the selection to the text
// without its tag, and the last checks to nodeB once its text block is gone.
TEST_F(InterfacePagesTest, TextsAreSearchedSelectedAndRemoved) {
  ASSERT_EQ(api::SetObjectText(nodeB, "one +12; two"), 1);
  int32_t start = -1, end = -1;
  ASSERT_EQ(api::FindTextInObject(nodeB, "two", &start, &end), 1);
  // "two" begins at index 9 of "one +12; two", and the end offset is the one after its last
  // character, 12.
  EXPECT_EQ(start, 9);
  EXPECT_EQ(end, 12);
  EXPECT_EQ(api::FindTextInObject(nodeB, "three", &start, &end), 0);
  // A failed search leaves the offsets of the previous match in place, so callers must go by the
  // return value.
  EXPECT_EQ(start, 9);
  // The tag is written in the text as "+12;". Those four characters go and the spaces on either
  // side stay, which leaves the two spaces in the next comparison.
  api::RemoveTextTag(12, nodeB);
  char text[32];
  int16_t length = 31;
  api::CopyObjectText(nodeB, text, sizeof text, &length);
  EXPECT_STREQ(text, "one  two");
  // Offsets outside the text are pulled to its ends and not refused; "one  two" has eight
  // characters, so -5 and 500 select 0 to 8.
  ASSERT_EQ(api::SetTextSelection(nodeB, -5, 500), 1);
  int16_t s = 0, e = 0;
  ASSERT_EQ(api::GetTextSelection(nodeB, &s, &e), 1);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(e, 8);
  // A second argument of 1 deletes the text only if it is empty, and 0 deletes it whatever it
  // holds. Deleting when there is no text counts as success.
  EXPECT_EQ(api::DeleteObjectText(nodeB, 1), 0);  // not empty
  EXPECT_NE(engine::GetTextBlock(nodeB), 0u);
  EXPECT_EQ(api::DeleteObjectText(nodeB, 0), 1);
  EXPECT_EQ(engine::GetTextBlock(nodeB), 0u);
  EXPECT_EQ(api::DeleteObjectText(nodeB, 0), 1);  // nothing left to delete
  EXPECT_GT(api::GetTextLineCount(nodeA), 0);
  EXPECT_GT(api::GetTextWidth(nodeA), 0);
  EXPECT_EQ(api::GetTextWidth(nodeB), 0);
  EXPECT_GT(api::GetTextPointSize(nodeA), 0);
  EXPECT_EQ(api::GetTextPointSize(nodeB), 0);
  // -1 means that the id names no object, while 0 is the answer for nodeB, which exists but has no
  // text. Callers have to tell the two apart.
  EXPECT_EQ(api::GetTextMaxChars(connector + 100000), -1);
  ASSERT_EQ(api::SetTextMaxChars(nodeA, 40), 1);
  EXPECT_EQ(api::GetTextMaxChars(nodeA), 40);
  EXPECT_EQ(api::GetTextMaxChars(nodeB), 0);
}

TEST_F(InterfacePagesTest, FindModesBecomeTheEnginesFindAndReplace) {
  ObjectId found = 0;
  ASSERT_EQ(api::FindText("Alpha", nullptr, 0, 0, 0, 0, &found), 1);
  EXPECT_EQ(found, nodeA);
  // Mode 1 is the engine's Replace: the match is replaced by the value.
  engine::SetCurrentObject(nodeB, 0);
  ASSERT_EQ(api::FindText("Alpha", "Omega", 0, 1, 0, 0, &found), 1);
  char text[16];
  int16_t length = 15;
  api::CopyObjectText(nodeA, text, sizeof text, &length);
  EXPECT_STREQ(text, "Omega");
  // A marker value: a search that finds nothing must leave the caller's id as it was and not clear
  // it.
  found = 7;
  EXPECT_EQ(api::FindText("Nowhere", nullptr, 0, 0, 0, 0, &found), 0);
  EXPECT_EQ(found, 7u);
}

// The interface's style bits sit one place above the engine's, because bit 0 stands for plain: 2
// becomes 1, 4 becomes 2 and 6 becomes 3, while plain itself, 1, becomes 0. Setting returns the
// engine's form and reading returns the interface's, so the two results differ for the same style.
TEST_F(InterfacePagesTest, TextSettingsSpeakPointsAndShiftedStyles) {
  struct Case {
    int16_t style, engineBits;
  } cases[] = {{1, 0}, {2, 1}, {4, 2}, {6, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    EXPECT_EQ(api::SetTextStyle(c.style), c.engineBits);
    EXPECT_EQ(engine::DefaultTextAttributes().clearStyle, c.engineBits);
    int16_t font = 0, size = 0, style = 0, justification = 0, bars = 0;
    api::GetTextSettings(&font, &size, &style, &justification, &bars);
    EXPECT_EQ(style, c.style);
  }
  // The font index is in the low word and the size in points in the high word. The engine keeps
  // quarter points, so 12 is stored as 48.
  api::SetTextSettings(0 | (12u << 16), 2, 1, 0);
  EXPECT_EQ(engine::DefaultTextAttributes().pointSize, 48);  // quarter points
  int16_t font = -1, size = 0, style = 0, justification = 0, bars = -1;
  api::GetTextSettings(&font, &size, &style, &justification, &bars);
  EXPECT_EQ(font, 0);
  EXPECT_EQ(size, 12);
  EXPECT_EQ(style, 2);
  EXPECT_EQ(justification, 1);
  EXPECT_EQ(bars, 0);
  EXPECT_GT(api::SetTextSize(20), 20);  // the line height, leading included

  // An object's own text style.
  ASSERT_EQ(api::SetObjectTextStyle(nodeA, 0, 18, 4, -1), 1);
  int16_t lineHeight = 0;
  ASSERT_EQ(api::GetObjectTextStyle(nodeA, &font, &size, &style, &justification, &lineHeight), 1);
  EXPECT_EQ(size, 18);
  EXPECT_EQ(style, 4);
  // A justification of -1 is accepted and is read back as -1.
  EXPECT_EQ(justification, -1);
  EXPECT_GT(lineHeight, 18);
  // Font indexes run from 0 to count - 1, so count itself is the first one refused. The next line
  // does the same for a size of 0.
  EXPECT_EQ(api::SetObjectTextStyle(nodeA, engine::CurrentFontTable().count, 18, 4, 0), 0);
  EXPECT_EQ(api::SetObjectTextStyle(nodeA, 0, 0, 4, 0), 0);
}

// The listing members hand over memory the caller must free with FreeFarBuffer. For the names that
// means each string and then the array that holds them, with the index array released separately.
TEST_F(InterfacePagesTest, FontsAreListedFromTheFontTable) {
  char** names = nullptr;
  int16_t count = 0;
  int16_t* indexes = nullptr;
  ASSERT_EQ(api::ListFontNames(&names, &count, &indexes), 1);
  ASSERT_GT(count, 0);
  EXPECT_EQ(indexes[count - 1], count - 1);
  // Copied into a std::string before the buffers are freed, because the name is needed for the
  // lookups further down.
  const std::string first = names[0];
  for (int16_t i = 0; i < count; ++i) store::FreeFarBuffer(names[i]);
  store::FreeFarBuffer(names);
  store::FreeFarBuffer(indexes);

  int16_t* sizes = nullptr;
  ASSERT_EQ(api::ListFontSizesByName(first.c_str(), &sizes, &count), 1);
  EXPECT_GT(count, 0);
  store::FreeFarBuffer(sizes);
  EXPECT_EQ(api::ListFontSizesByName("No Such Face", &sizes, &count), 0);
  int16_t bits = kUntouched16;
  EXPECT_EQ(api::GetFontStyleBits("No Such Face", &bits), 0);
  EXPECT_EQ(bits, kUntouched16);
  ASSERT_EQ(api::GetFontStyleBits(first.c_str(), &bits), 1);
  EXPECT_NE(bits & 1, 0);  // every face is offered plain

  char face[8];
  std::memset(face, '#', sizeof face);
  // Stock number 0 asks for the engine's default font, whose index is returned. A capacity of 6
  // leaves at most five characters and the terminator, so face[6] must keep its filler.
  const int16_t index = api::GetFontNameForStock(face, 6, 0);
  EXPECT_EQ(index, engine::CurrentFontTable().defaultIndex);
  EXPECT_LE(std::strlen(face), 5u);
  EXPECT_EQ(face[6], '#');
  // A stock font's face, read on the printer's context, which keeps the
  // engine's measuring font.
  std::memset(face, 0, sizeof face);
  // Taken before the stock font is looked up, for comparison afterwards. If the lookup left its
  // own font selected on the shared context, the same size would then be likely to measure
  // differently.
  const int16_t lineHeight = api::SetTextSize(12);
  api::GetFontNameForStock(face, sizeof face, win::ANSI_VAR_FONT);
  EXPECT_NE(face[0], 0);
  EXPECT_EQ(api::SetTextSize(12), lineHeight);
  int16_t mapped = kUntouched16;
  EXPECT_EQ(api::RemapFontIndex(0, &mapped), 0);  // no document is being remapped
  EXPECT_EQ(mapped, kUntouched16);
}

TEST_F(InterfacePagesTest, EngineDefaultsAreReadAndSetByNumber) {
  // The numeric ones round-trip; 6 speaks points and keeps quarter points.
  for (int16_t number : {1, 2, 3, 4, 7, 8, 9, 10}) {
    SCOPED_TRACE(number);
    api::SetEngineDefault(number, Units(33));
    int32_t value = 0;
    api::GetEngineDefault(number, &value, sizeof value);
    EXPECT_EQ(value, Units(33));
  }
  api::SetEngineDefault(6, 14);
  EXPECT_EQ(shell::GetDocumentSettings().FontSize, 56);
  int32_t value = 0;
  api::GetEngineDefault(6, &value, sizeof value);
  EXPECT_EQ(value, 14);
  api::SetEngineDefault(5, 0xFFFF);
  api::GetEngineDefault(5, &value, sizeof value);
  // Read as a signed word, 0xFFFF would come back as -1; the getter widens it without a sign and
  // gives 65,535.
  EXPECT_EQ(value, 0xFFFF);  // zero-extended
  // A buffer too small for the value, and an unknown number, take nothing.
  int16_t small = kUntouched16;
  // The setting needs four bytes and the buffer offers two. Nothing is written, in contrast to the
  // strings below, which are cut to fit.
  api::GetEngineDefault(1, &small, sizeof small);
  EXPECT_EQ(small, kUntouched16);
  value = kUntouched16;
  api::GetEngineDefault(15, &value, sizeof value);
  EXPECT_EQ(value, kUntouched16);

  // Strings are cut to the setting's 11 characters and to the buffer.
  api::SetEngineDefaultText(11, "<<begin-of-block>>", 19);
  char text[32];
  api::GetEngineDefault(11, text, sizeof text);
  EXPECT_STREQ(text, "<<begin-of-");
  api::GetEngineDefault(11, text, 4);
  EXPECT_STREQ(text, "<<b");

  // Brackets: five 12-byte slots, the fifth empty.
  uint8_t slots[60];
  std::memset(slots, 0, sizeof slots);
  std::memcpy(slots, "((", 2);
  std::memcpy(slots + 36, "[[", 2);
  std::memcpy(slots + 48, "lost", 4);
  api::SetEngineDefaultText(13, slots, sizeof slots);
  uint8_t back[64];
  // Filled with a value that is not zero, so that the zeros of the fifth slot are shown to be
  // written by the call. Byte 60 must keep the filler: the getter writes 60 bytes although 64 are
  // offered.
  std::memset(back, 0xEE, sizeof back);
  api::GetEngineDefault(13, back, sizeof back);
  // Three bytes are compared so that the terminator after the two bracket characters is checked as
  // well.
  EXPECT_EQ(std::memcmp(back, "((", 3), 0);
  EXPECT_EQ(std::memcmp(back + 36, "[[", 3), 0);
  for (int i = 48; i < 60; ++i) EXPECT_EQ(back[i], 0) << i;
  EXPECT_EQ(back[60], 0xEE);
  EXPECT_STREQ(shell::GetBracketSettings().BracketBegin[3], "[[");

  int16_t sides = 0, vertex = 0;
  ASSERT_EQ(api::SetRegularPolygonDefaults(8, 1), 1);
  ASSERT_EQ(api::GetRegularPolygonDefaults(&sides, &vertex), 1);
  EXPECT_EQ(sides, 8);
  EXPECT_EQ(vertex, 1);
  EXPECT_EQ(api::GetListLimit(), 200);
}

// The settings travel as a record of ten words. The test reads it, changes a copy and writes the
// whole copy back, so words it does not mean to change keep their current values.
TEST_F(InterfacePagesTest, ViewSettingsGoBothWaysAndReachThePageWindows) {
  int16_t record[10];
  ASSERT_EQ(api::GetViewSettings(record), 1);
  EXPECT_EQ(record[3], 1);
  EXPECT_EQ(record[7], 100);
  EXPECT_EQ(record[9], 0);
  int16_t changed[10];
  std::memcpy(changed, record, sizeof record);
  // Inverted rather than set to a fixed value, so that the word really changes whatever the
  // setting was. Reading it back then shows that getter and setter give it the same meaning.
  changed[0] = static_cast<int16_t>(!record[0]);
  changed[1] = 0;
  changed[6] = 7;
  ASSERT_EQ(api::SetViewSettings(changed), 1);
  int16_t again[10];
  api::GetViewSettings(again);
  EXPECT_EQ(again[0], changed[0]);  // one sense both ways
  EXPECT_EQ(again[6], 7);
  // Word 1 governs the scroll bars, and the change must reach the window that is already open and
  // not just the stored setting.
  EXPECT_EQ(shell::IsScrollBarShown(window, 1), 0);
  changed[1] = 1;
  api::SetViewSettings(changed);
  harness::PumpUntilIdle();
  EXPECT_EQ(shell::GetUserSettings().ScrollBars, 1);
}

// Listings of a page are not bound by the limit of 200 that GetListLimit reports: 500 added boxes
// with nodeA and nodeB make 502. The region is missing from the count because it belongs to nodeA.
TEST_F(InterfacePagesTest, EnumerationsHoldEveryObjectPastTheListLimit) {
  for (int i = 0; i < 500; ++i) engine::testing::AddBoxToPage(page, static_cast<int16_t>(i % 50 * 20), static_cast<int16_t>(i / 50 * 20), 10, 10);
  api::IdList nodes;
  ASSERT_EQ(api::ListPageNodes(page, &nodes), 1);
  EXPECT_EQ(nodes.count, 502);
  EXPECT_EQ(nodes.ids[0], nodeA);
  api::IdList children;
  ASSERT_EQ(api::ListObjectChildren(store::GetNodeHeader(page), &children), 1);
  EXPECT_EQ(children.count, 502);
  // Both listings must also agree on the order, which is that of the children under the page's
  // node header.
  EXPECT_TRUE(std::equal(nodes.ids, nodes.ids + nodes.count, children.ids));
  api::FreeIdList(&nodes);
  api::FreeIdList(&children);
  api::IdList pages;
  ASSERT_EQ(api::ListDiagramPages(&pages), 1);
  ASSERT_EQ(pages.count, 1);
  EXPECT_EQ(pages.ids[0], page);
  api::FreeIdList(&pages);
  api::IdList ports;
  // Set to a wrong value beforehand, to show that a successful call with nothing to list resets
  // the count and leaves a null array.
  ports.count = 9;
  ASSERT_EQ(api::ListConnectorsWithRepId(page, &ports), 1);
  EXPECT_EQ(ports.count, 0);
  EXPECT_EQ(ports.ids, nullptr);
  api::IdList regions;
  ASSERT_EQ(api::ListSubObjects(nodeA, &regions), 1);
  ASSERT_EQ(regions.count, 1);
  EXPECT_EQ(regions.ids[0], region);
  api::FreeIdList(&regions);
}

// Three connectors are used: connector from nodeA to nodeB, back from nodeB to nodeA, and toC from
// nodeA to nodeC. Their arrowheads are set by hand, because the direction lists depend on where
// the heads are.
TEST_F(InterfacePagesTest, ConnectorsAreSortedByDirectionAndAgainstASet) {
  const ObjectId nodeC = AddBox(0, 150);
  const ObjectId back = api::ConnectNodes(page, nodeB, nodeA);
  const ObjectId toC = api::ConnectNodes(page, nodeA, nodeC);
  ASSERT_NE(back, 0u);
  ASSERT_NE(toC, 0u);
  store::SetObjectField(connector, ObjectField::Orientation, 1);  // head at B
  store::SetObjectField(back, ObjectField::Orientation, 1);       // head at A
  // With heads at both ends the connector counts as leaving and as arriving, so toC appears in
  // both lists and each has two entries.
  store::SetObjectField(toC, ObjectField::Orientation, 3);        // both
  api::IdList out, in;
  ASSERT_EQ(api::ListNodeConnectorsByDirection(nodeA, &out, &in), 1);
  auto has = [](const api::IdList& l, ObjectId id) { return std::find(l.ids, l.ids + l.count, id) != l.ids + l.count; };
  EXPECT_EQ(out.count, 2);
  EXPECT_TRUE(has(out, connector) && has(out, toC));
  EXPECT_EQ(in.count, 2);
  EXPECT_TRUE(has(in, back) && has(in, toC));
  api::FreeIdList(&out);
  api::FreeIdList(&in);

  const ObjectId set[] = {nodeA, nodeB};
  // Inner connectors have both ends in the set, and crossing ones have a single end there. The
  // directions, outside and inside arrays run parallel to crossing, so entry 0 of each describes
  // toC. They are plain buffers, freed with FreeFarBuffer and not with FreeIdList.
  api::IdList inner, crossing;
  ObjectId *directions = nullptr, *outside = nullptr, *inside = nullptr;
  ASSERT_EQ(api::ListSetConnectors(page, 2, set, &inner, &crossing, &directions, &outside, &inside, 0), 1);
  EXPECT_EQ(inner.count, 2);
  ASSERT_EQ(crossing.count, 1);
  EXPECT_EQ(crossing.ids[0], toC);
  EXPECT_EQ(directions[0], 1u);  // its source lies inside
  EXPECT_EQ(outside[0], nodeC);
  EXPECT_EQ(inside[0], nodeA);
  api::FreeIdList(&inner);
  api::FreeIdList(&crossing);
  for (ObjectId* l : {directions, outside, inside}) store::FreeFarBuffer(l);

  // An invisible crossing connector is left out on request.
  store::SetObjectFlags(toC, store::ObjectFlag::INVISIBLE, 1);
  ASSERT_EQ(api::ListSetConnectors(page, 2, set, &inner, &crossing, &directions, &outside, &inside, 1), 1);
  EXPECT_EQ(crossing.count, 0);
  // With no crossing connector left, the parallel arrays are null, so only the inner list needs
  // freeing after this call.
  EXPECT_EQ(directions, nullptr);
  api::FreeIdList(&inner);
  store::SetObjectFlags(toC, store::ObjectFlag::INVISIBLE, 0);

  api::IdList among;
  ASSERT_EQ(api::ListConnectorsAmong(set, 2, &among), 1);
  EXPECT_EQ(among.count, 2);
  api::FreeIdList(&among);
  api::IdList connected;
  ASSERT_EQ(api::ListConnectedNodes(nodeB, &connected), 1);
  // nodeC has no connector to nodeB and is reached only through nodeA, so the member follows
  // chains of connectors and does not stop at direct neighbours.
  EXPECT_EQ(connected.count, 3);
  EXPECT_TRUE(has(connected, nodeC));
  api::FreeIdList(&connected);

  // Past the list limit the classification fails and keeps nothing.
  for (int i = 0; i < 200; ++i) engine::testing::ConnectCentres(page, nodeA, nodeB);
  inner.count = 5;
  EXPECT_EQ(api::ListSetConnectors(page, 2, set, &inner, &crossing, &directions, &outside, &inside, 0), 0);
  EXPECT_EQ(inner.count, 0);
  EXPECT_EQ(inner.ids, nullptr);
}

// The limit itself is already too many: 200 ids are refused and 199 accepted.
TEST_F(InterfacePagesTest, SelectionTakesFewerIdsThanTheListLimit) {
  std::vector<ObjectId> ids(200, nodeA);
  EXPECT_EQ(api::SetSelection(200, ids.data()), 0);
  std::vector<ObjectId> distinct;
  // Separate boxes are used so that reading back 199 does not depend on how repeated ids are
  // treated.
  for (int i = 0; i < 199; ++i) distinct.push_back(AddBox(static_cast<int16_t>(i % 20 * 30), static_cast<int16_t>(300 + i / 20 * 30), 10, 10));
  EXPECT_EQ(api::SetSelection(199, distinct.data()), 1);
  int16_t count = 0;
  const ObjectId* list = nullptr;
  EXPECT_EQ(api::GetSelection(&count, &list), 1);
  EXPECT_EQ(count, 199);
  EXPECT_EQ(api::HasMultipleSelection(), 1);
  EXPECT_EQ(api::SetSelection(1, &nodeA), 1);
  // The return value says whether several objects are selected, not whether the call worked. With
  // a single object it is 0, yet the list still holds that object's id.
  EXPECT_EQ(api::GetSelection(&count, &list), 0);
  EXPECT_EQ(list[0], nodeA);
}

TEST_F(InterfacePagesTest, DeletingTheCurrentNodeHandsTheMarkToTheMostRecentObject) {
  // Made after everything in SetUp, which makes it the object that should become current once
  // nodeB is gone.
  const ObjectId newest = AddBox(0, 250);
  api::MakeCurrentObject(nodeB);
  EXPECT_EQ(api::GetCurrentObjectId(), nodeB);
  EXPECT_EQ(api::DeleteDiagramObject(nodeB), 1);
  EXPECT_FALSE(store::IsValidObject(nodeB));
  EXPECT_EQ(api::GetCurrentObjectId(), newest);
  // The page list header belongs to the diagram's own structure and is refused, while a region can
  // be deleted like a node.
  EXPECT_EQ(api::DeleteDiagramObject(store::GetPageListHeader(1)), 0);
  EXPECT_EQ(api::DeleteDiagramObject(region), 1);
  EXPECT_FALSE(store::IsValidObject(region));
}

TEST_F(InterfacePagesTest, SpreadingNeedsThreeNodes) {
  const ObjectId middle = AddBox(-150, -100);
  const ObjectId two[] = {nodeA, nodeB};
  // The two outer nodes stay where they are and only those between them move, so two nodes leave
  // nothing to do and the call is refused. A connector among three ids is refused as well.
  EXPECT_EQ(api::SpreadNodes(two, 2, 0, 1), 0);
  const ObjectId withConnector[] = {nodeA, connector, nodeB};
  EXPECT_EQ(api::SpreadNodes(withConnector, 3, 0, 1), 0);
  const ObjectId three[] = {nodeA, middle, nodeB};
  EXPECT_EQ(api::SpreadNodes(three, 3, 0, 1), 1);
  // Halfway between the outer centres at -200 and 200; it started at -150.
  EXPECT_EQ(store::GetObjectField(middle, ObjectField::CenterX), Units(0));
  EXPECT_EQ(three[1], middle);  // the caller's list stays in its order
}

TEST_F(InterfacePagesTest, ReorderAlignAndDuplicateCheckWhatTheyAreGiven) {
  const ObjectId header = store::GetNodeHeader(page);
  // The second argument is the sibling to stand behind, and 0 means the first place. The sibling
  // must have the same parent, so the region, which lies under nodeA, is refused. Naming the
  // object itself succeeds.
  ASSERT_EQ(api::ReorderObject(nodeB, 0), 1);
  EXPECT_EQ(store::GetFirstChild(header), nodeB);
  ASSERT_EQ(api::ReorderObject(nodeB, nodeA), 1);
  EXPECT_EQ(store::GetNextSibling(nodeA), nodeB);
  EXPECT_EQ(api::ReorderObject(nodeB, region), 0);  // another parent
  EXPECT_EQ(api::ReorderObject(nodeB, nodeB), 1);

  // The result is a code and not a truth value: 1 is success, 8 answers a connector on either
  // side, 2 a page, and an unknown command comes back as its own number. All of these are nonzero,
  // so callers must compare with 1.
  EXPECT_EQ(api::AlignObjects(connector, 143, nodeA, 0), 8);
  EXPECT_EQ(api::AlignObjects(page, 143, nodeA, 0), 2);
  EXPECT_EQ(api::AlignObjects(nodeB, 143, connector, 0), 8);
  EXPECT_EQ(api::AlignObjects(nodeB, 999, nodeA, 0), 999);
  EXPECT_EQ(api::AlignObjects(nodeB, 142, nodeA, 0), 1);
  EXPECT_EQ(store::GetObjectField(nodeB, ObjectField::CenterY), store::GetObjectField(nodeA, ObjectField::CenterY));

  const ObjectId copy = api::DuplicateObject(nodeA);
  ASSERT_NE(copy, 0u);
  EXPECT_EQ(store::GetNextSibling(copy), 0u);  // in front of its siblings
  api::IdList regions;
  ASSERT_EQ(api::ListSubObjects(copy, &regions), 1);
  EXPECT_EQ(regions.count, 1);  // with its subtree
  api::FreeIdList(&regions);
  EXPECT_EQ(api::DuplicateObject(0), 0u);

  const ObjectId other = api::AddDiagramPage(1, 0);
  ASSERT_NE(other, 0u);
  const ObjectId placed = api::CopyNodeToPage(nodeA, other);
  ASSERT_NE(placed, 0u);
  EXPECT_EQ(store::GetPageOfObject(placed), other);
  EXPECT_EQ(api::CopyNodeToPage(connector, other), 0u);
  EXPECT_EQ(api::CopyNodeToPage(nodeA, nodeB), 0u);

  const ObjectId pair[] = {nodeA, nodeB};
  // The pair adds two nodes. The mixed list adds none, so the connector is noticed before nodeA is
  // copied and the refusal leaves no partial result.
  const size_t before = Nodes().size();
  EXPECT_EQ(api::DuplicateNodesInPlace(page, 2, pair), 1);
  EXPECT_EQ(Nodes().size(), before + 2);
  const ObjectId mixed[] = {nodeA, connector};
  EXPECT_EQ(api::DuplicateNodesInPlace(page, 2, mixed), 0);
  EXPECT_EQ(Nodes().size(), before + 2);

  // An empty list counts as done, and its null pointer is accepted because there is nothing to
  // read from it.
  EXPECT_EQ(api::MoveObjectsToPage(nullptr, 0, other), 1);
  const ObjectId moving = AddBox(300, 300);
  EXPECT_EQ(api::MoveObjectsToPage(&connector, 1, other), 0);
  EXPECT_EQ(api::MoveObjectsToPage(&moving, 1, other), 1);
  EXPECT_EQ(store::GetPageOfObject(moving), other);
}

TEST_F(InterfacePagesTest, RegionsAreMadeAndUnmade) {
  // The first argument becomes the region and the second its container. A node cannot contain
  // itself, nor be put into something that already lies inside it, since the object tree would
  // then have a loop.
  EXPECT_EQ(api::MakeIntoRegion(nodeA, nodeA), 0);
  EXPECT_EQ(api::MakeIntoRegion(nodeA, region), 0);  // the container lies inside it
  EXPECT_EQ(api::UnmakeRegion(nodeA), 0);
  ASSERT_EQ(api::UnmakeRegion(region), 1);
  EXPECT_EQ(store::GetObjectKind(region), store::ObjectKind::Node);
}

}  // namespace

namespace {

// Wraps a metafile in the global block that Windows uses to pass pictures around. Four 16-bit
// fields fill the 8 bytes. For MM_ANISOTROPIC the extents are in hundredths of a millimetre, so
// 2540 by 1270 is one inch by half an inch. The caller must free the block.
win::HGLOBAL MetafilePictBlock(win::HMETAFILE metafile) {
  win::HGLOBAL block = win::GlobalAlloc(win::GMEM_MOVEABLE, 8);
  // A moveable block has no fixed address, so it is locked while it is filled in and unlocked
  // before the handle is passed on.
  auto* pict = static_cast<win::METAFILEPICT*>(win::GlobalLock(block));
  *pict = win::METAFILEPICT{win::MM_ANISOTROPIC, 2540, 1270, metafile};
  win::GlobalUnlock(block);
  return block;
}

win::HMETAFILE FramedMetafile() {
  // A null name keeps the metafile in memory. The window of 100 by 50 has the same two-to-one
  // shape as the extents given in the block, and CloseMetaFile ends the context and returns the
  // finished handle.
  win::HDC dc = win::CreateMetaFile(nullptr);
  win::SetWindowOrg(dc, 0, 0);
  win::SetWindowExt(dc, 100, 50);
  win::Rectangle(dc, 2, 2, 98, 48);
  return win::CloseMetaFile(dc);
}

TEST_F(InterfacePagesTest, PictureNodesShowAMetafilePictureAndTakeANewOne) {
  const win::HGLOBAL first = MetafilePictBlock(FramedMetafile());
  // 288 by 144 page units are 72 by 36 points, the same one inch by half an inch that the block
  // states.
  const ObjectId picture = api::CreatePictureNode(page, Units(0), Units(200), Units(288), Units(144), first);
  ASSERT_NE(picture, 0u);
  EXPECT_EQ(store::GetObjectField(picture, ObjectField::Shape), store::ShapeCode::Picture);
  EXPECT_EQ(store::GetObjectField(picture, ObjectField::LineType), 0);
  EXPECT_EQ(store::GetObjectField(picture, ObjectField::Fill), 2);
  EXPECT_EQ(store::GetObjectField(picture, ObjectField::Thickness), 0x8000);
  const int32_t held = store::GetObjectField(picture, ObjectField::Picture);
  ASSERT_NE(held, 0);
  // A second picture replaces the first, which is freed.
  const win::HGLOBAL second = MetafilePictBlock(FramedMetafile());
  api::SetNodePicture(picture, second);
  EXPECT_NE(store::GetObjectField(picture, ObjectField::Picture), 0);
  // A block whose metafile does not exist changes nothing.
  const std::vector<uint8_t> before = TableImage();
  // The handle 0x7777 names no metafile, so the picture already shown must stay. The next call
  // offers a good block to a connector, which cannot take a picture, and the table must again stay
  // the same.
  const win::HGLOBAL broken = MetafilePictBlock(0x7777);
  api::SetNodePicture(picture, broken);
  api::SetNodePicture(connector, second);
  EXPECT_TRUE(TableImage() == before);
  // The blocks still belong to the test after the calls, so it frees all three, including those
  // whose pictures were taken over.
  for (win::HGLOBAL b : {first, second, broken}) win::GlobalFree(b);
}

TEST_F(InterfacePagesTest, TheUserPlacesAnObjectOfTheShapeAskedFor) {
  // Both refusals come before any mouse input is queued, so they have to return at once and not
  // wait for a drag.
  EXPECT_EQ(api::CreateObjectInteractively(page, 6), 0u);
  EXPECT_EQ(api::CreateObjectInteractively(nodeA, 1), 0u);
  const win::POINT a = Screen(100, 200), b = Screen(300, 320);
  // The button press, the move and the release are queued ahead of the call, because the call
  // returns only when the user has finished placing the object. The points are captured by value,
  // since the functions run later.
  harness::QueueInput([a] { win::FeedMouse(win::WM_LBUTTONDOWN, a); });
  harness::QueueInput([b] { win::FeedMouse(win::WM_MOUSEMOVE, b); });
  harness::QueueInput([b] { win::FeedMouse(win::WM_LBUTTONUP, b); });
  const size_t before = Nodes().size();
  const ObjectId made = api::CreateObjectInteractively(page, 2);
  harness::PumpUntilIdle();
  ASSERT_NE(made, 0u);
  EXPECT_EQ(Nodes().size(), before + 1);
  EXPECT_EQ(store::GetObjectField(made, ObjectField::Shape), store::ShapeCode::Ellipse);
  // The drag covers 200 units across. The bound is loose, so the exact conversion between page and
  // screen does not decide the test.
  EXPECT_GT(store::GetObjectField(made, ObjectField::Width), Units(100));
}

}  // namespace

namespace {

// The second page has an arrow from port to inner. Attaching nodeB to that page pairs the outside
// node nodeA with the port, and the connectors that show this on the outer page must be made by
// the call.
TEST_F(InterfacePagesTest, APlainNodeIsAttachedToAPageThroughItsPortArrows) {
  const ObjectId detail = api::AddDiagramPage(1, 0);
  ASSERT_NE(detail, 0u);
  const ObjectId port = api::CreateNode(detail, Units(100), Units(100), Units(40), Units(40), 1);
  const ObjectId inner = api::CreateNode(detail, Units(300), Units(100), Units(80), Units(40), 1);
  const ObjectId arrow = api::ConnectNodes(detail, port, inner);
  ASSERT_TRUE(port && inner && arrow);
  // Marks the port's arrow as standing for nodeA; this is the link by which the port is matched
  // with its target.
  store::SetObjectField(arrow, ObjectField::CRepId, static_cast<int32_t>(nodeA));
  const size_t connectorsBefore = Connectors().size();

  const ObjectId coarse = api::CreateNode(page, Units(0), Units(300), Units(80), Units(40), 1);
  // The state is set directly, without a real child page, because the refusal is meant to depend
  // on the state alone.
  store::SetObjectField(coarse, ObjectField::NodeState, store::NodeState::Coarse);
  const std::vector<uint8_t> before = TableImage();
  // Four refusals follow: a node that is already coarse, a connector in the node's place, a node
  // in the page's place and a missing target list. One image is compared after all four, so none
  // of them may leave a partial attachment.
  EXPECT_EQ(api::AttachNodeToPage(coarse, detail, 1, &nodeA, &port), 0);  // keeps its refinement
  EXPECT_EQ(api::AttachNodeToPage(connector, detail, 1, &nodeA, &port), 0);
  EXPECT_EQ(api::AttachNodeToPage(nodeB, nodeA, 1, &nodeA, &port), 0);
  EXPECT_EQ(api::AttachNodeToPage(nodeB, detail, 1, nullptr, &port), 0);
  EXPECT_TRUE(TableImage() == before);

  ASSERT_EQ(api::AttachNodeToPage(nodeB, detail, 1, &nodeA, &port), 1);
  EXPECT_EQ(store::GetNodeState(nodeB), store::NodeState::Attached);
  EXPECT_EQ(static_cast<ObjectId>(store::GetObjectField(nodeB, ObjectField::AttachId)), detail);
  EXPECT_EQ(store::GetObjectField(detail, ObjectField::AttachCount), 1);
  // The port arrow's hidden copy with the target in the port's place, and
  // a coarse arrow between the node and the target.
  const std::vector<ObjectId> after = Connectors();
  EXPECT_EQ(after.size(), connectorsBefore + 2);
  int hiddenCopies = 0;
  // Both conditions are needed, because the connector made in SetUp also starts at nodeA but is
  // visible. Only the copy is hidden and has nodeA as its source.
  for (ObjectId c : after)
    if ((store::GetObjectField(c, ObjectField::Flags) & store::ObjectFlag::INVISIBLE) &&
        static_cast<ObjectId>(store::GetObjectField(c, ObjectField::SourceEnd)) == nodeA)
      ++hiddenCopies;
  EXPECT_EQ(hiddenCopies, 1);
}

}  // namespace

namespace {

// A renumbering that involves master pages finds the default master page
// again; the test sees it by a stand-in that the refresh replaces.
TEST_F(InterfacePagesTest, RenumberingAroundMasterPagesRefreshesThem) {
  shell::GetDocumentSettings().ShowMasterPage = 1;
  const ObjectId other = api::AddDiagramPage(1, 0);
  ASSERT_NE(other, 0u);
  struct Case {
    bool viaPageInfo;
    int16_t from, to;
    bool refreshed;
  } cases[] = {
      {false, 5, 6, false},         {false, 5, 10000, true},     {false, 10000, 10001, true},
      {false, 10001, 10002, false}, {true, 10001, 10002, true},  {true, 5, 6, false},
      {true, 9999, 10000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to) + (c.viaPageInfo ? " by page info" : ""));
    // Written straight into the table, so that setting up the old number does not itself cause a
    // refresh.
    store::SetObjectField(other, ObjectField::PageNumber, c.from);
    // A node can never be the right answer for a master page, so finding it still there afterwards
    // proves that no refresh took place.
    shell::SetCurrentMasterPage(nodeA);  // no refresh leaves it there
    const api::Result done = c.viaPageInfo ? api::SetPageInfo(other, "Other", c.to, 100 | (100u << 16), 1)
                                           : api::SetPageNumber(other, c.to);
    ASSERT_EQ(done, 1);
    int16_t number = 0;
    api::GetPageNumber(other, &number);
    EXPECT_EQ(number, c.to);
    EXPECT_EQ(shell::GetCurrentMasterPage() != nodeA, c.refreshed);
    if (c.refreshed) {
      // After a refresh the master page is the page now numbered 10,000, or none when the
      // renumbering has left no such page.
      EXPECT_EQ(shell::GetCurrentMasterPage(), c.to == 10000 ? other : 0u);
    }
  }
  shell::SetCurrentMasterPage(0);
}

}  // namespace

namespace {

// The first argument is the parent text and the second the child. The child records its parent in
// a flag and a field, and the parent's text gains a reference to it. A child can have only one
// parent, so a second attachment is refused.
TEST_F(InterfacePagesTest, TextChildrenTheScrapAndFittingWorkOnTheObjectsTexts) {
  const ObjectId child = api::CreateNodeWithText(page, Units(0), Units(250), Units(60), Units(20), "child");
  ASSERT_NE(child, 0u);
  EXPECT_EQ(api::AttachTextChild(nodeB, nodeB), 0);
  EXPECT_EQ(api::AttachTextChild(0, child), 0);
  ASSERT_EQ(api::AttachTextChild(nodeB, child), 1);  // nodeB had no text: it gets one
  EXPECT_TRUE(store::GetObjectField(child, ObjectField::Flags) & engine::kTextParentFlag);
  EXPECT_EQ(static_cast<ObjectId>(store::GetObjectField(child, ObjectField::TextParent)), nodeB);
  int16_t length = 0;
  api::GetObjectTextLength(nodeB, &length);
  EXPECT_GT(length, 4);  // the reference
  EXPECT_EQ(api::AttachTextChild(nodeA, child), 0);  // already another text's child

  ASSERT_EQ(api::SetTextSelection(nodeA, 1, 4), 1);
  ASSERT_EQ(api::CopyTextSelectionToScrap(nodeA), 1);
  // A selection from 1 to 4 takes in the three characters "lph", since the end offset is not
  // included.
  EXPECT_EQ(engine::GetTextScrapLength(), 3);
  EXPECT_EQ(api::CopyTextSelectionToScrap(page), 0);

  EXPECT_EQ(api::FitObjectToText(nodeA), 1);
  EXPECT_EQ(api::FitObjectToText(nodeB + 100000), 0);
  // 600 letters without a break and a short word after them make a text far too long for the box,
  // so offset 600, just past the letters, is out of view until the text is scrolled.
  ASSERT_EQ(api::SetObjectText(nodeA, std::string(600, 'w').append(" end").c_str()), 1);
  const int32_t offsetBefore = store::GetObjectField(nodeA, ObjectField::TextOffset);
  api::ScrollTextToOffset(nodeA, 600);
  EXPECT_NE(store::GetObjectField(nodeA, ObjectField::TextOffset), offsetBefore);
}

// The current page and the open windows are separate things: SetCurrentPage only records a page,
// while ShowPage also gives it a window.
TEST_F(InterfacePagesTest, PageWindowsAreSeenOpenAndClosed) {
  int16_t open = kUntouched16;
  ASSERT_EQ(api::IsPageWindowOpen(page, &open), 1);
  EXPECT_EQ(open, 1);
  const ObjectId other = api::AddDiagramPage(1, 0);
  // A second window is opened before the first is closed, so the program still has a page on show.
  // Messages are pumped after each step, because the window checks need the opening or closing to
  // be finished.
  ASSERT_EQ(api::ShowPage(other), 1);
  harness::PumpUntilIdle();
  EXPECT_EQ(api::GetCurrentPage(), other);
  ASSERT_EQ(api::ClosePageWindowOf(page), 1);
  harness::PumpUntilIdle();
  ASSERT_EQ(api::IsPageWindowOpen(page, &open), 1);
  EXPECT_EQ(open, 0);
  EXPECT_EQ(shell::FindPageWindow(page), 0);
  // Showing it again opens a window; recording it as current opens none.
  ASSERT_EQ(api::SetCurrentPage(page), 1);
  EXPECT_EQ(api::GetCurrentPage(), page);
  EXPECT_EQ(shell::FindPageWindow(page), 0);
  ASSERT_EQ(api::ShowPage(page), 1);
  harness::PumpUntilIdle();
  EXPECT_NE(shell::FindPageWindow(page), 0);
}

}  // namespace

namespace {

// The listed nodes move to a new child page, and the coarse node remembers that page in RefineId.
// The node must be a plain one on the given page, so a second decomposition of it is refused even
// with an empty list.
TEST_F(InterfacePagesTest, ANodeIsDecomposedIntoAChildPageWithTheListedNodes) {
  const ObjectId coarse = AddBox(0, 300);
  const ObjectId detail = AddBox(200, 300);
  // One more than the list limit of 200. Repeating a single id is enough, since the call is to be
  // refused for its count before anything moves.
  std::vector<ObjectId> tooMany(201, detail);
  const std::vector<uint8_t> before = TableImage();
  EXPECT_EQ(api::DecomposeNode(nodeA, 1, &detail, coarse), 0u);
  EXPECT_EQ(api::DecomposeNode(page, 1, &detail, connector), 0u);
  EXPECT_EQ(api::DecomposeNode(page, 201, tooMany.data(), coarse), 0u);
  EXPECT_TRUE(TableImage() == before);

  const ObjectId child = api::DecomposeNode(page, 1, &detail, coarse);
  ASSERT_NE(child, 0u);
  EXPECT_EQ(store::GetObjectKind(child), store::ObjectKind::Page);
  EXPECT_TRUE(store::IsCoarseNode(coarse));
  EXPECT_EQ(static_cast<ObjectId>(store::GetObjectField(coarse, ObjectField::RefineId)), child);
  EXPECT_EQ(store::GetPageOfObject(detail), child);
  EXPECT_EQ(api::DecomposeNode(page, 0, nullptr, coarse), 0u);  // it has its refinement
}

// The sources disappear, but their connectors survive and are joined to the target, so the arrow
// from m1 to nodeB ends up running from target to nodeB.
TEST_F(InterfacePagesTest, ListedNodesAreMergedIntoTheTarget) {
  const ObjectId m1 = AddBox(0, 300), m2 = AddBox(150, 300), target = AddBox(300, 300);
  const ObjectId arrow = api::ConnectNodes(page, m1, nodeB);
  ASSERT_NE(arrow, 0u);
  const ObjectId both[] = {m1, m2};
  EXPECT_EQ(api::MergeNodesInto(both, 2, connector), 0);
  // A list without a single node that can be merged fails, and so does a target that is not a
  // node. The sources must still exist after both.
  EXPECT_EQ(api::MergeNodesInto(&connector, 1, target), 0);  // nothing that may merge
  EXPECT_TRUE(store::IsValidObject(m1));
  ASSERT_EQ(api::MergeNodesInto(both, 2, target), 1);
  EXPECT_FALSE(store::IsValidObject(m1));
  EXPECT_FALSE(store::IsValidObject(m2));
  ObjectId source = 0, destination = 0;
  store::GetConnectorEnds(arrow, &source, &destination);
  EXPECT_EQ(source, target);
  EXPECT_EQ(destination, nodeB);
}

}  // namespace
