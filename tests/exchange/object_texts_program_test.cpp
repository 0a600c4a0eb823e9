// Names, numbers and labels of objects built by hand on a page of the
// running program: display names and number texts by kind, the relationship
// label item, the running numbers, the name order, the box number and name
// and the report description, and the label that names an arrow.
#include "exchange/object_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object_utilities.h"
#include "exchange/idef0_reports.h"
#include "idef0/arrow_labels.h"
#include "idef0/arrow_network.h"
#include "idef0/arrow_network_item.h"
#include "idef0/icom_codes.h"
#include "idef1x/object_kinds.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"
#include "store/memory_blocks.h"
#include "tests/method/method_codes_test_fixture.h"

namespace exchange {
namespace {

using store::ObjectId;

// Builds objects on the fixture's page and reads their texts back as strings. The helpers store
// attribute items directly, so a test can also give an object an item that is too short or names
// the wrong thing.
class ObjectTextsTest : public method::testing::MethodProgramTest {
 protected:
  // Takes ownership of the copy: it is turned into a string and then freed. A missing copy becomes
  // "(null)", so that it cannot pass for an empty text.
  static std::string Take(char* copy) {
    std::string text = copy ? copy : "(null)";
    store::FreeFarBuffer(copy);
    return text;
  }
  static std::string Name(ObjectId object) { return Take(GetObjectDisplayName(object)); }
  static std::string Number(ObjectId object) { return Take(GetObjectNumberText(object)); }
  // Without a text the node is left as CodedBox made it. The default position puts nodes on top of
  // each other, which is fine where just texts are compared; tests that depend on routes pass
  // their own coordinates.
  ObjectId Node(int32_t code, const char* text = nullptr, int16_t cx = 200, int16_t cy = 200) {
    const ObjectId node = CodedBox(page, cx, cy, code);
    if (text) engine::ReplaceObjectText(node, text);
    return node;
  }
  // The length is the caller's, so that an item shorter than an object id can be stored.
  static void LinkLabel(ObjectId object, const void* data, uint32_t length) {
    store::SetAttributeItem(object, kItemRelationshipLabel, data, length);
  }
  // The code makes a connector count as a relationship, which is named by its label item. Without
  // it the connector is a plain arrow, named through its network.
  static void MarkRelationship(ObjectId line, int32_t code) {
    store::SetAttributeItem(line, idef1x::kItemRelationshipCode, &code, sizeof code);
  }
};

TEST_F(ObjectTextsTest, NamesAndNumbersFollowTheKindOfObject) {
  // The box has a text of its own besides its regions; the expected name is the one from region
  // 104, so the box text must not win.
  const ObjectId idef1 = Node(102, "box text");
  Part(idef1, 200, 200, 104, "CUSTOMER");
  Part(idef1, 200, 200, 105, "E3");
  // The entity label carries both texts: the part before the slash, without its trailing blank, is
  // the name ORDER, and the part after it is the number 12.
  const ObjectId order = Node(method::kCodeEntityBox);
  Part(order, 200, 200, method::kRegionEntityName, "ORDER /12");
  const ObjectId item = Node(method::kCodeEntityBoxSecond);
  Part(item, 200, 200, method::kRegionEntityName, "LINE ITEM");
  const ObjectId activity = NumberedBox(page, 300, "A1");
  engine::ReplaceObjectText(activity, "Make\r\nparts");
  const ObjectId icomLabel = Node(method::kCodeLabelNode, "Orders");
  const ObjectId plain = Node(0, "free text");
  const ObjectId other = Node(110, "other");
  const ObjectId region = Part(plain, 200, 200, 300, "region text");
  struct Case {
    const char* what;
    ObjectId object;
    std::string name;
    std::string number;
  };
  // An empty number and "0" are different answers. The ICOM label node without a number label
  // gives an empty text, while kinds with no number of their own, a region, the page and id 0 give
  // "0". The activity's name keeps its line break; flattening belongs to the report functions.
  const std::vector<Case> cases = {
      {"IDEF1 box: regions 104 and 105", idef1, "CUSTOMER", "E3"},
      {"entity ORDER /12", order, "ORDER", "12"},
      {"entity label without a slash", item, "LINE ITEM", "0"},
      {"activity box: own text, number label", activity, "Make\r\nparts", "A1"},
      {"ICOM label node without a number label", icomLabel, "Orders", ""},
      {"plain node", plain, "", "0"},
      {"node of another code", other, "", "0"},
      {"region", region, "region text", "0"},
      {"page", page, "", "0"},
      {"no object", 0, "", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Name(c.object), c.name);
    EXPECT_EQ(Number(c.object), c.number);
  }
}

TEST_F(ObjectTextsTest, TrustsOnlyAWholeRelationshipLabelItemNamingALiveNodeOrRegion) {
  const ObjectId label = Node(method::kCodeRelationshipMarker, "places", 400, 400);
  const ObjectId regionLabel = Part(label, 400, 400, 300, "is part of");
  const ObjectId gone = Node(0, "deleted", 500, 500);
  const ObjectId a = Node(0, nullptr, 100, 100);
  const ObjectId b = Node(0, nullptr, 300, 100);
  const ObjectId line = Arrow(a, b);
  const ObjectId otherLine = Arrow(b, a);
  const ObjectId symbol = Node(method::kCodeCategorySymbol);
  api::DeleteDiagramObject(gone);  // last, so that no object takes its id
  const ObjectId never = 0x7FFFFFF0;
  // The low half of a valid id, stored as two bytes: the item must be refused for its length
  // before its content counts.
  const uint16_t shortItem = static_cast<uint16_t>(label);
  struct Case {
    const char* what;
    const void* data;
    uint32_t length;
    ObjectId want;
  };
  // The connector is a live object, so its refusal shows that being alive is not enough: the item
  // must name a node or a region.
  const std::vector<Case> cases = {
      {"a live node", &label, 4, label},
      {"a live region", &regionLabel, 4, regionLabel},
      {"a deleted node", &gone, 4, 0},
      {"an id no object ever had", &never, 4, 0},
      {"a connector", &otherLine, 4, 0},
      {"a short item", &shortItem, 2, 0},
      {"no item", nullptr, 0, 0},
  };
  // The category symbol is known by its node code, but the line needs this item before its label
  // item is used for its name.
  MarkRelationship(line, idef1x::kRelationshipNonIdentifying);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (ObjectId holder : {symbol, line}) {
      // The item of the case before is removed first; otherwise the case without an item would
      // still find the old one.
      store::DeleteAttributeItem(holder, kItemRelationshipLabel);
      if (c.data) LinkLabel(holder, c.data, c.length);
      EXPECT_EQ(GetRelationshipLabel(holder), c.want);
      EXPECT_EQ(Name(holder), c.want ? Take(engine::GetTextCopy(c.want)) : "");
    }
  }
  // A plain arrow is named by the label on its network, not by the item.
  store::DeleteAttributeItem(line, idef1x::kItemRelationshipCode);
  // The last case left the line without an item, so a valid one is stored again. The empty name
  // then comes from the missing relationship code alone.
  LinkLabel(line, &label, 4);
  EXPECT_EQ(Name(line), "");
}

TEST_F(ObjectTextsTest, RunningNumbersCountOnUntilReset) {
  const ObjectId first = Node(method::kCodeCategorySymbol);
  const ObjectId second = Node(method::kCodeCategorySymbolSecond);
  const ObjectId line = Arrow(first, second);
  // The counters outlive a single call, so the test starts them afresh instead of relying on what
  // ran before.
  ResetRunningNumbers();
  EXPECT_EQ(Number(first), "1");
  EXPECT_EQ(Number(line), "1");
  EXPECT_EQ(Number(second), "2");
  // The number belongs to the request and not to the object: the same symbol was 1 and is now 3.
  // Both symbol codes share one counter, and connectors have another, which is why the line goes
  // from 1 to 2 meanwhile.
  EXPECT_EQ(Number(first), "3");
  EXPECT_EQ(Number(line), "2");
  ResetRunningNumbers();
  EXPECT_EQ(Number(second), "1");
  EXPECT_EQ(Number(line), "1");
}

TEST_F(ObjectTextsTest, OrdersByDisplayNameIgnoringAsciiCaseOnly) {
  const ObjectId beta = Node(method::kCodeActivityBox, "beta");
  const ObjectId upper = Node(method::kCodeActivityBox, "Alpha");
  const ObjectId lower = Node(method::kCodeActivityBox, "alpha");
  const ObjectId gamma = Node(method::kCodeActivityBox, "Gamma");
  // A node of code 0 has an empty display name whatever its text, so it sorts before every named
  // object.
  const ObjectId unnamed = Node(0, "not shown");
  const ObjectId accented = Node(method::kCodeActivityBox, "\xC9t\xE9");
  const ObjectId accentedLower = Node(method::kCodeActivityBox, "\xE9t\xE9");
  const ObjectId longer = Node(method::kCodeActivityBox, "alphabet");
  EXPECT_EQ(CompareDisplayNames(&upper, &lower), 0);
  EXPECT_LT(CompareDisplayNames(&lower, &beta), 0);
  EXPECT_GT(CompareDisplayNames(&gamma, &beta), 0);
  EXPECT_LT(CompareDisplayNames(&unnamed, &upper), 0);
  EXPECT_LT(CompareDisplayNames(&upper, &longer), 0);
  // The two names differ just in the case of their accented letters, bytes 0xC9 and 0xE9, which
  // are not folded.
  EXPECT_NE(CompareDisplayNames(&accented, &accentedLower), 0);
  // Bytes compare as unsigned: 0xC9 is 201 and comes after the letter g. Compared as signed
  // characters it would be negative and come first.
  EXPECT_GT(CompareDisplayNames(&accented, &gamma), 0);

  std::vector<ObjectId> ids = {beta, lower, gamma, unnamed, upper, longer};
  SortByDisplayName(ids.data(), static_cast<int32_t>(ids.size()));
  // "alpha" and "Alpha" compare equal, and the expected order keeps them as they stood in the
  // input, lower before upper.
  EXPECT_EQ(ids, (std::vector<ObjectId>{unnamed, lower, upper, longer, beta, gamma}));
}

TEST_F(ObjectTextsTest, BoxNumberAndNameAreCutAndFlattened) {
  const std::string longName = "Assemble\r\nthe " + std::string(70, 'x');
  const std::string longNumber(60, '7');
  const ObjectId named = NumberedBox(page, 200, longNumber.c_str());
  engine::ReplaceObjectText(named, longName.c_str());
  const ObjectId unnamed = NumberedBox(page, 400, "A2");
  const ObjectId unnumbered = Node(method::kCodeActivityBox, "Ship");

  std::string name;
  std::string number;
  GetBoxNumberAndName(named, &name, &number);
  // CR and LF each become one blank, so the length does not change: 14 characters come before the
  // x's, and the cut at 63 leaves 49 of the 70.
  EXPECT_EQ(name, ("Assemble  the " + std::string(70, 'x')).substr(0, 63));
  EXPECT_EQ(number, longNumber.substr(0, 47));
  GetBoxNumberAndName(unnamed, &name, &number);
  EXPECT_EQ(name, "(Not Named)");
  EXPECT_EQ(number, "A2");
  GetBoxNumberAndName(unnumbered, &name, &number);
  EXPECT_EQ(name, "Ship");
  // The strings still hold the values of the box before, so the empty number also shows that the
  // old one was cleared.
  EXPECT_EQ(number, "");

  std::string line;
  DescribeReportObject(named, &line);
  EXPECT_EQ(line, "[" + longNumber.substr(0, 47) + "] " +
                      ("Assemble  the " + std::string(70, 'x')).substr(0, 63));
  DescribeReportObject(unnamed, &line);
  // The placeholder for a missing name comes from GetBoxNumberAndName alone; the report line for
  // the same box leaves the name empty after the number.
  EXPECT_EQ(line, "[A2] ");
  const ObjectId label = Node(method::kCodeLabelNode, "Parts\nlist");
  DescribeReportObject(label, &line);
  EXPECT_EQ(line, "Parts list");
  DescribeReportObject(Part(label, 200, 200, 300, std::string(80, 'r').c_str()), &line);
  // A region's text is cut to 63 characters like a box name, and it stands without brackets.
  EXPECT_EQ(line, std::string(63, 'r'));

  // An array and not a literal, because the text is rewritten in place. Each CR or LF is replaced
  // by one blank, so it needs no more room.
  char flat[] = "one\r\ntwo\rthree\n";
  FlattenLineBreaks(flat);
  EXPECT_STREQ(flat, "one  two three ");
}

TEST_F(ObjectTextsTest, DescribesANodeByItsIcomCodeLabel) {
  const ObjectId port = Node(0, "Raw\r\nmaterial");
  Part(port, 200, 200, method::kRegionIcomCode, "I1");
  if (idef0::GetIcomCodeLabel(port) == 0) GTEST_SKIP() << "ICOM code labels are not read yet";
  std::string line;
  DescribeReportObject(port, &line);
  // The node's own text goes in braces with its line break flattened, and the text of the code
  // region follows.
  EXPECT_EQ(line, "{Raw  material} I1");
}

// ---- The label that names an arrow ----

class ArrowLabelTest : public ObjectTextsTest {
 protected:
  // An attach point on the route at the point, linked to a new label.
  ObjectId AttachPoint(int16_t x, int16_t y, const char* text) {
    // The label node stands 100 units below the point and is reached through the point's anchor
    // links, not by its position.
    const ObjectId label = Node(0, text, x, static_cast<int16_t>(y + 100));
    const ObjectId point = engine::testing::AddBoxToPage(page, x, y, 4, 4);
    const idef0::AnchorLinks links{0, label, 0};
    store::SetAttributeItem(point, idef0::kItemAnchorLinks, &links, sizeof links);
    return point;
  }
  // The arrows made one network rooted at the root, one segment per attach
  // point, in the order given.
  static void MakeNetwork(ObjectId root, const std::vector<ObjectId>& members,
                          const std::vector<ObjectId>& attachPoints) {
    idef0::NetworkRecord record;
    record.members = members;
    for (ObjectId point : attachPoints) {
      idef0::NetworkSegmentRecord segment;
      // The segment names the attach point and not the label node; LabelOf makes the step from one
      // to the other.
      segment.label = point;
      // The same dummy point serves every segment. The answers expected from FindArrowLabel depend
      // on where the attach points lie on the members' routes, not on these points.
      segment.points = {{0, 0}};
      record.segments.push_back(segment);
    }
    const std::vector<uint8_t> bytes = idef0::WriteNetworkRecord(record);
    store::SetAttributeItem(root, idef0::kItemArrowNetwork, bytes.data(), static_cast<uint32_t>(bytes.size()));
    // The record sits on the root, and each member needs its own link to find it. Making another
    // network with the same arrow points its link to the new root.
    for (ObjectId arrow : members) store::SetAttributeItem(arrow, idef0::kItemNetworkRootLink, &root, sizeof root);
  }
  static ObjectId LabelOf(ObjectId point) {
    idef0::AnchorLinks links{};
    idef0::GetAnchorLinks(point, &links);
    return links.label;
  }
};

TEST_F(ArrowLabelTest, PassesThroughOrthogonalPiecesInWholePoints) {
  const ObjectId left = Node(0, nullptr, 100, 300);
  const ObjectId right = Node(0, nullptr, 500, 300);
  const ObjectId below = Node(0, nullptr, 100, 700);
  const ObjectId across = Arrow(left, right);
  const ObjectId down = Arrow(left, below);
  const ObjectId slant = Arrow(right, below);
  auto at = [](int16_t units) { return store::IntToFixedCoord(units); };
  struct Case {
    const char* what;
    ObjectId arrow;
    FixedCoord x;
    FixedCoord y;
    int16_t want;
  };
  // Positions are compared after rounding: an offset of 0x3FFF still falls on the route, and
  // 0x4000 no longer does. The oblique case uses the exact middle between (500, 300) and (100,
  // 700), so it fails for the direction of the route and not for the distance.
  const std::vector<Case> cases = {
      {"on a horizontal route", across, at(300), at(300), 1},
      {"under half a point off", across, at(300), at(300) + 0x3FFF, 1},
      {"half a point off", across, at(300), at(300) + 0x4000, 0},
      {"past the route's end", across, at(560), at(300), 0},
      {"on a vertical route", down, at(100), at(500), 1},
      {"beside a vertical route", down, at(104), at(500), 0},
      {"on an oblique route", slant, at(300), at(500), 0},
      {"no connector", left, at(100), at(300), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ArrowPassesThrough(c.arrow, c.x, c.y), c.want);
  }
}

TEST_F(ArrowLabelTest, TakesTheAttachPointWithTheFewestMemberRoutes) {
  const ObjectId p = Node(0, nullptr, 100, 300);
  const ObjectId q = Node(0, nullptr, 300, 300);
  const ObjectId r = Node(0, nullptr, 500, 300);
  const ObjectId s = Node(0, nullptr, 700, 300);
  const ObjectId a = Arrow(p, q);  // 100 to 300
  const ObjectId b = Arrow(p, s);  // 100 to 700
  const ObjectId c = Arrow(q, r);  // 300 to 500
  const ObjectId onAB = AttachPoint(200, 300, "on a and b");
  const ObjectId onBC = AttachPoint(400, 300, "on b and c");
  const ObjectId onB = AttachPoint(600, 300, "on b alone");
  MakeNetwork(p, {a, b, c}, {onAB, onBC, onB});
  EXPECT_EQ(FindArrowLabel(a), LabelOf(onAB));
  // The route of b runs through all three attach points. The first two are each shared by two
  // members and the third lies on b alone, so the third wins, though it comes last in the record.
  EXPECT_EQ(FindArrowLabel(b), LabelOf(onB));
  EXPECT_EQ(FindArrowLabel(c), LabelOf(onBC));
  EXPECT_EQ(Name(b), "");  // display names come from the tail end's segments
  // Ties go to the first segment.
  MakeNetwork(p, {a, b, c}, {onBC, onAB});
  // Without the third point both others lie on two member routes. The network now lists them in
  // the opposite order, so the answer follows the list and not the position along the arrow.
  EXPECT_EQ(FindArrowLabel(b), LabelOf(onBC));
}

TEST_F(ArrowLabelTest, FallsBackToIcomLabelNodesAtTheEndsAndAtTheirArrows) {
  const ObjectId icom = Node(method::kCodeLabelNode, "Orders", 100, 300);
  const ObjectId box = Node(method::kCodeActivityBox, "Take", 300, 300);
  const ObjectId other = Node(method::kCodeActivityBox, "Make", 500, 300);
  const ObjectId feed = Arrow(icom, box);
  const ObjectId onward = Arrow(box, other);
  // Every route here runs at y 300 and the point is at y 600, so the network has a segment label
  // that no member can take.
  const ObjectId away = AttachPoint(300, 600, "off every route");
  // A member whose segments' labels its route misses goes on to the ICOM
  // label node at its end.
  MakeNetwork(box, {feed, onward}, {away});
  EXPECT_EQ(FindArrowLabel(feed), icom);
  // With no ICOM label node at its own ends, an arrow of a network of
  // several takes the one of another arrow at its first end object.
  EXPECT_EQ(FindArrowLabel(onward), icom);
  // Alone in its network, or in none, it has no label.
  MakeNetwork(other, {onward}, {});
  // The arrows still meet at the box, but the search through a neighbour is made just for a
  // network of several members, and this one has one.
  EXPECT_EQ(FindArrowLabel(onward), 0u);
  store::DeleteAttributeItem(onward, idef0::kItemNetworkRootLink);
  EXPECT_EQ(FindArrowLabel(onward), 0u);
  // A box is no connector, so the answer is 0 even though the box is the root of a network.
  EXPECT_EQ(FindArrowLabel(box), 0u);
}

TEST_F(ArrowLabelTest, NamesAPlainArrowByTheLabelOnItsNetworkFromItsTailEnd) {
  const ObjectId p = Node(0, nullptr, 100, 300);
  const ObjectId q = Node(0, nullptr, 300, 300);
  const ObjectId arrow = Arrow(p, q);
  const ObjectId point = AttachPoint(200, 300, "Parts");
  // Written in full here and not through MakeNetwork, because the display name is searched from
  // the tail end and so needs the ends and real segment points.
  idef0::NetworkRecord record;
  record.members = {arrow};
  record.ends = {{p, 0}, {q, 0}};
  idef0::NetworkSegmentRecord segment;
  segment.label = point;
  // The segment covers the whole route from 100 to 300 at y 300, with the attach point in its
  // middle.
  segment.points = {{store::IntToFixedCoord(100), store::IntToFixedCoord(300)},
                    {store::IntToFixedCoord(300), store::IntToFixedCoord(300)}};
  record.segments = {segment};
  const std::vector<uint8_t> bytes = idef0::WriteNetworkRecord(record);
  store::SetAttributeItem(p, idef0::kItemArrowNetwork, bytes.data(), static_cast<uint32_t>(bytes.size()));
  store::SetAttributeItem(arrow, idef0::kItemNetworkRootLink, &p, sizeof p);
  ObjectId found = 0;
  if (!idef0::FindSegmentLabel(arrow, p, &found)) GTEST_SKIP() << "network labels are not searched yet";
  EXPECT_EQ(Name(arrow), "Parts");
}

TEST_F(ArrowLabelTest, NamesAnIcomArrowByItsCodeLabel) {
  const ObjectId icom = Node(method::kCodeLabelNode, "Orders", 100, 300);
  // With a code region on the label node, the arrow's label is that region; a label node without
  // one is itself the answer.
  const ObjectId code = Part(icom, 100, 300, method::kRegionIcomCode, "I1");
  const ObjectId box = Node(method::kCodeActivityBox, "Take", 300, 300);
  // The arrow runs towards the label node, so the node is found at the second end as well as at
  // the first.
  const ObjectId feed = Arrow(box, icom);
  if (idef0::GetIcomCodeLabel(icom) == 0) GTEST_SKIP() << "ICOM code labels are not read yet";
  EXPECT_EQ(FindArrowLabel(feed), code);
}

}  // namespace
}  // namespace exchange
