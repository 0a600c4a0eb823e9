// Attribute changes on a page of the running program: visual change records
// against the object records byte by byte, and text change records against
// the texts and the defaults for new text, where "unchanged" never lands.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/attribute_application.h"
#include "engine/attribute_defaults.h"
#include "engine/default_text_font.h"
#include "engine/node_creation.h"
#include "engine/object_geometry.h"
#include "engine/object_deletion.h"
#include "engine/object_utilities.h"
#include "engine/selection_state.h"
#include "engine/text_attributes.h"
#include "engine/text_block.h"
#include "shell/settings_values.h"
#include "shell/text_attribute_controls.h"
#include "store/object_fields.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "tests/engine/page_program_fixture.h"

namespace {

using engine::TextAttributes;
using engine::TextBlockField;
using store::ObjectField;
using store::ObjectId;
using store::ObjectRecord;
using store::VisualAttributes;

constexpr uint32_t kColours = 0x04070208;  // line 4, fill 7, text 2, drawing mode 8

VisualAttributes Unchanged() {
  VisualAttributes v{};
  engine::InitVisualAttributeChanges(&v, -1);
  return v;
}

ObjectRecord Record(ObjectId id) {
  ObjectRecord r{};
  store::ReadObjectRecord(id, &r);
  return r;
}

bool SameBytes(const ObjectRecord& a, const ObjectRecord& b) {
  return std::memcmp(a.bytes, b.bytes, sizeof a.bytes) == 0;
}

class AttributeApplicationTest : public engine::testing::PageProgramTest {
 protected:
  ObjectId Box(int16_t cx, int16_t cy, uint16_t fill, uint32_t colours = kColours) {
    ObjectId box = AddBox(cx, cy);
    store::SetObjectField(box, ObjectField::Fill, fill);
    store::SetObjectField(box, ObjectField::Color, static_cast<int32_t>(colours));
    return box;
  }
  ObjectId TextBox(int16_t cx, int16_t cy, const char* text) {
    ObjectId box = AddBox(cx, cy);
    EXPECT_EQ(engine::ReplaceObjectText(box, text), 1);
    harness::PumpUntilIdle();
    return box;
  }
  static int16_t TextField(ObjectId object, TextBlockField field) {
    return engine::GetTextBlockField(engine::GetTextBlock(object), field);
  }
  static void Select(const std::vector<ObjectId>& objects) {
    engine::SetCurrentObject(objects.empty() ? 0 : objects.back(), engine::kCurrentEvenIfCurrent);
    engine::ReplaceSelection(objects.data(), static_cast<int16_t>(objects.size()));
    ASSERT_EQ(engine::GetSelectionCount(), static_cast<int16_t>(objects.size()));
  }
};

// Each change record against a fresh box: only the fields named change, and
// a fill that needs a colour, given to a box without fill, starts from
// colour 0 (fill 20 and the plain fills keep the colour).
TEST_F(AttributeApplicationTest, ChangesMergeIntoTheObjectRecordOnly) {
  struct Case {
    const char* what;
    uint16_t fromFill;
    uint16_t fill;
    uint32_t colours;  // the change's colour word, 255 bytes unchanged
    int32_t lineType, thickness;
    uint16_t expectFill;
    uint32_t expectColours;
    int32_t expectLineType, expectThickness;
  };
  const Case cases[] = {
      {"fill 5 on no fill", 0, 5, 0xFFFFFFFF, -1, -1, 5, 0x04000208, 1, 0x4000},
      {"fill 20 on no fill", 0, 20, 0xFFFFFFFF, -1, -1, 20, kColours, 1, 0x4000},
      {"fill 8 on no fill", 0, 8, 0xFFFFFFFF, -1, -1, 8, kColours, 1, 0x4000},
      {"fill 5 on a solid fill", 1, 5, 0xFFFFFFFF, -1, -1, 5, kColours, 1, 0x4000},
      {"fill 5 and fill colour 9", 0, 5, 0xFF09FFFF, -1, -1, 5, 0x04090208, 1, 0x4000},
      {"line style, thickness, line colour", 0, 0xFFFF, 0x0CFFFFFF, 3, 0x8000, 0, 0x0C070208, 3,
       0x8000},
      {"text colour and drawing mode", 0, 0xFFFF, 0xFFFF050A, -1, -1, 0, 0x0407050A, 1, 0x4000},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ObjectId box = Box(300, 300, k.fromFill);
    ObjectRecord expected = Record(box);
    store::SetRecordField(&expected, ObjectField::Fill, k.expectFill);
    store::SetRecordField(&expected, ObjectField::Color, static_cast<int32_t>(k.expectColours));
    store::SetRecordField(&expected, ObjectField::LineType, k.expectLineType);
    store::SetRecordField(&expected, ObjectField::Thickness, k.expectThickness);
    VisualAttributes change = Unchanged();
    change.fill = k.fill;
    change.color = k.colours;
    change.lineType = k.lineType;
    change.thickness = k.thickness;
    EXPECT_EQ(engine::ApplyVisualAttributes(&box, 1, change), 1);
    EXPECT_TRUE(SameBytes(Record(box), expected));
    engine::DeleteObjectTree(box);
  }
}

// A group takes fill style, drawing mode and fill colour only; an object
// with flag 0x40000 keeps every byte; a record with every field unchanged
// changes no byte of any object, connectors included.
TEST_F(AttributeApplicationTest, GroupsTakeTheFillAndKeptObjectsNothing) {
  ObjectId group = Box(200, 200, 0), kept = Box(500, 200, 0), plain = Box(350, 500, 0);
  store::SetObjectFlags(group, store::ObjectFlag::GROUP, 1);
  store::SetObjectFlags(kept, engine::kKeepAttributesFlag, 1);
  ObjectId link = engine::testing::ConnectCentres(page, plain, kept);
  ASSERT_NE(link, 0u);
  const ObjectId all[] = {group, kept, plain, link};
  std::vector<ObjectRecord> before;
  for (ObjectId id : all) before.push_back(Record(id));

  EXPECT_EQ(engine::ApplyVisualAttributes(all, 4, Unchanged()), 1);
  for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(SameBytes(Record(all[i]), before[i])) << i;

  VisualAttributes change{};
  change.fill = 1;
  change.lineType = 3;
  change.thickness = 0x8000;
  change.color = 0x0C0B0A09;
  const ObjectId listed[] = {group, kept};
  EXPECT_EQ(engine::ApplyVisualAttributes(listed, 2, change), 1);
  ObjectRecord expected = before[0];
  store::SetRecordField(&expected, ObjectField::Fill, 1);
  store::SetRecordField(&expected, ObjectField::Color, 0x040B0209);
  EXPECT_TRUE(SameBytes(Record(group), expected));
  EXPECT_TRUE(SameBytes(Record(kept), before[1]));
}

// A picture keeps its line and fill styles and takes the colours.
TEST(MergeVisualAttributesTest, APictureTakesOnlyColours) {
  VisualAttributes record{};
  record.fill = 2;
  record.lineType = 0;
  record.thickness = 0x8000;
  record.color = kColours;
  VisualAttributes change{};
  change.fill = 5;
  change.lineType = 3;
  change.thickness = 0x4000;
  change.color = 0x0C0B0A09;
  engine::MergeVisualAttributes(change, &record, 1, 0);
  EXPECT_EQ(record.fill, 2);
  EXPECT_EQ(record.lineType, 0);
  EXPECT_EQ(record.thickness, 0x8000);
  EXPECT_EQ(record.color, 0x0C0B0A09u);
}

// More boundary connectors than a classification holds: message 121 and no
// object changed.
TEST_F(AttributeApplicationTest, UnclassifiableConnectorsChangeNothing) {
  ObjectId a = Box(200, 200, 0), b = Box(500, 200, 0);
  std::vector<ObjectId> links;
  for (int i = 0; i < 201; ++i) {
    ObjectId c = store::CreateChildObject(store::GetConnectorHeader(page), store::kInsertLast);
    store::SetObjectField(c, ObjectField::Kind, store::ObjectKind::Connector);
    store::SetObjectField(c, ObjectField::SourceEnd, static_cast<int32_t>(a));
    store::SetObjectField(c, ObjectField::DestinationEnd, static_cast<int32_t>(b));
    links.push_back(c);
  }
  const ObjectRecord before = Record(a);
  VisualAttributes change = Unchanged();
  change.fill = 1;
  harness::AnswerMessageBox("Cannot classify arrows.", win::IDOK, 1);
  EXPECT_EQ(engine::ApplyVisualAttributes(&a, 1, change), 0);
  EXPECT_TRUE(SameBytes(Record(a), before));
  for (ObjectId c : links) engine::DeleteObjectTree(c);
}

// One object takes the whole record into its text, fields given as -2
// keeping what the text had.
TEST_F(AttributeApplicationTest, OneObjectTakesTheRecordAndKeepsUnchangedFields) {
  ObjectId box = TextBox(300, 300, "abc");
  const int16_t font = TextField(box, TextBlockField::Font);
  const int16_t lineHeight = TextField(box, TextBlockField::LineHeight);
  const int16_t colour = TextField(box, TextBlockField::Colour);
  Select({box});
  TextAttributes change = engine::UnchangedTextAttributes();
  change.setStyle = 1;
  change.justification = 1;
  change.pointSize = 80;
  EXPECT_EQ(engine::ApplyTextAttributes(change, 1, 0), 1);
  EXPECT_EQ(TextField(box, TextBlockField::Font), font);
  EXPECT_EQ(TextField(box, TextBlockField::Style), 1);
  EXPECT_EQ(TextField(box, TextBlockField::LineHeight), lineHeight);
  EXPECT_EQ(TextField(box, TextBlockField::Colour), colour);
  EXPECT_EQ(TextField(box, TextBlockField::Justification), 1);
  EXPECT_EQ(TextField(box, TextBlockField::CharHeight), 80);

  TextAttributes read{};
  engine::GetTextAttributes(box, &read);
  EXPECT_EQ(read.clearStyle, 1);
  EXPECT_EQ(read.setStyle, 1);
  EXPECT_EQ(read.pointSize, 80);

  // A box without text gets one made with the record.
  ObjectId bare = AddBox(600, 300);
  Select({bare});
  EXPECT_EQ(engine::ApplyTextAttributes(change, 1, 0), 1);
  ASSERT_NE(engine::GetTextBlock(bare), 0);
  EXPECT_EQ(TextField(bare, TextBlockField::CharHeight), 80);
  EXPECT_NE(TextField(bare, TextBlockField::Font), engine::kTextUnchanged);
  EXPECT_NE(TextField(bare, TextBlockField::LineHeight), engine::kTextUnchanged);
}

// Several objects merge the changes: the style bits set and cleared, the
// size taken with the line height measured for it; a group's members take
// them, an object with flag 0x40000 does not.
TEST_F(AttributeApplicationTest, SeveralObjectsAndGroupMembersMergeTheChanges) {
  ObjectId one = TextBox(200, 200, "one"), kept = TextBox(500, 200, "kept");
  ObjectId group = AddBox(350, 500, 200, 120);
  ObjectId head = store::CreateChildObject(group, store::kInsertFirst);
  ObjectId member = store::CreateChildObject(head, store::kInsertLast);
  store::SetObjectField(member, ObjectField::Kind, store::ObjectKind::Node);
  const store::ObjectGeometry place{store::IntToFixedCoord(350), store::IntToFixedCoord(500),
                                    store::IntToFixedCoord(40), store::IntToFixedCoord(80)};
  store::WriteShapeGeometry(member, &place);
  ASSERT_EQ(engine::ReplaceObjectText(member, "member"), 1);
  store::SetObjectFlags(member, store::ObjectFlag::GROUPMEMBER, 1);
  store::SetObjectFlags(group, store::ObjectFlag::GROUP, 1);
  store::SetObjectFlags(kept, engine::kKeepAttributesFlag, 1);
  engine::SetTextBlockField(engine::GetTextBlock(one), TextBlockField::Style, 1);
  const int16_t keptStyle = TextField(kept, TextBlockField::Style);
  const int16_t keptSize = TextField(kept, TextBlockField::CharHeight);
  const int16_t font = TextField(one, TextBlockField::Font);

  Select({one, kept, group});
  TextAttributes change = engine::UnchangedTextAttributes();
  change.setStyle = 2;
  change.clearStyle = 1;
  change.pointSize = 64;
  EXPECT_EQ(engine::ApplyTextAttributes(change, 1, 0), 1);
  const int16_t lineHeight = shell::GetFontLineHeight(font, 2, 64);
  for (ObjectId id : {one, member}) {
    EXPECT_EQ(TextField(id, TextBlockField::Style), 2) << id;
    EXPECT_EQ(TextField(id, TextBlockField::CharHeight), 64) << id;
    EXPECT_EQ(TextField(id, TextBlockField::LineHeight), lineHeight) << id;
    EXPECT_EQ(TextField(id, TextBlockField::FontLineHeight), lineHeight) << id;
    EXPECT_EQ(TextField(id, TextBlockField::Font), font) << id;
  }
  EXPECT_EQ(TextField(kept, TextBlockField::Style), keptStyle);
  EXPECT_EQ(TextField(kept, TextBlockField::CharHeight), keptSize);
  EXPECT_EQ(engine::GetTextBlock(group), 0) << "the group's own text is not made";
}

// The defaults for new text: with no selection the record replaces them
// (fields left unchanged keep their value); with several objects the
// changes merge into the style in force, a line height given carries its
// size along.
TEST_F(AttributeApplicationTest, DefaultsTakeTheRecordButNeverUnchanged) {
  Select({});
  TextAttributes& d = engine::DefaultTextAttributes();
  const TextAttributes start = d;
  TextAttributes change = engine::UnchangedTextAttributes();
  change.setStyle = 4;
  change.pointSize = 48;
  EXPECT_EQ(engine::ApplyTextAttributes(change, 1, 1), 1);
  EXPECT_EQ(d.font, start.font);
  EXPECT_EQ(d.lineHeight, start.lineHeight);
  EXPECT_EQ(d.justification, start.justification);
  EXPECT_EQ(d.colour, start.colour);
  EXPECT_EQ(d.pointSize, 48);
  EXPECT_EQ(d.clearStyle, 4);
  EXPECT_EQ(d.setStyle, 4);

  // Several selected: bold merges into underline; a size without a line
  // height leaves both.
  Select({AddBox(200, 200), AddBox(500, 200)});
  d.setStyle = 0;  // as a reset leaves it
  change = engine::UnchangedTextAttributes();
  change.setStyle = 1;
  change.pointSize = 96;
  EXPECT_EQ(engine::ApplyTextAttributes(change, 0, 1), 1);
  EXPECT_EQ(d.clearStyle, 5);
  EXPECT_EQ(d.setStyle, 5);
  EXPECT_EQ(d.pointSize, 48);
  change.lineHeight = 110;
  EXPECT_EQ(engine::ApplyTextAttributes(change, 0, 1), 1);
  EXPECT_EQ(d.lineHeight, 110);
  EXPECT_EQ(d.pointSize, 96);

  // New text takes the defaults.
  ObjectId fresh = TextBox(350, 500, "new");
  EXPECT_EQ(TextField(fresh, TextBlockField::Style), 5);
  EXPECT_EQ(TextField(fresh, TextBlockField::CharHeight), 96);
  TextAttributes read{};
  engine::GetTextAttributes(AddBox(600, 600), &read);
  EXPECT_EQ(read.setStyle, 5);
  EXPECT_EQ(read.pointSize, 96);
}

}  // namespace

namespace {

// The geometry accessors: a page's centre is half its size, and ids that
// name no object are refused.
TEST_F(AttributeApplicationTest, GeometryAccessorsReadPagesAndRefuseBadIds) {
  store::FixedCoord x = 0, y = 0, w = 0, h = 0;
  ASSERT_EQ(engine::GetObjectCenterPoint(page, &x, &y), 1);
  EXPECT_EQ(x, store::GetObjectField(page, ObjectField::Width) / 2);
  EXPECT_EQ(y, store::GetObjectField(page, ObjectField::Height) / 2);
  ObjectId box = AddBox(300, 200, 100, 60);
  ASSERT_EQ(engine::GetObjectDimensions(box, &w, &h), 1);
  EXPECT_EQ(w, store::IntToFixedCoord(100));
  EXPECT_EQ(h, store::IntToFixedCoord(60));
  EXPECT_EQ(engine::SetObjectCenter(box, store::IntToFixedCoord(10), store::IntToFixedCoord(20)), 1);
  ASSERT_EQ(engine::GetObjectCenterPoint(box, &x, &y), 1);
  EXPECT_EQ(x, store::IntToFixedCoord(10));
  EXPECT_EQ(y, store::IntToFixedCoord(20));
  EXPECT_EQ(engine::GetObjectCenterPoint(0xFFFFFF, &x, &y), 0);
  EXPECT_EQ(engine::GetObjectDimensions(0, &w, &h), 0);
  EXPECT_EQ(engine::SetObjectCenter(0, 0, 0), 0);
  EXPECT_EQ(engine::SetObjectExtent(0xFFFFFF, 0, 0), 0);
}

// The font line height is the one the defaults for new text were measured
// with, and grows with the size.
TEST_F(AttributeApplicationTest, FontLineHeightMatchesTheMeasuredDefaults) {
  engine::ResetDefaultTextAttributes();
  const TextAttributes& d = engine::DefaultTextAttributes();
  const int16_t size = shell::GetDocumentSettings().FontSize;
  EXPECT_EQ(shell::GetFontLineHeight(d.font, 0, size), d.lineHeight);
  EXPECT_GT(shell::GetFontLineHeight(d.font, 0, static_cast<int16_t>(size * 2)), d.lineHeight);
}

}  // namespace

namespace {

// A free label fits its box to the text laid out again at the new size.
TEST_F(AttributeApplicationTest, ALabelFitsItsBoxToTheNewSize) {
  ObjectId label = engine::CreateLabel(store::Point{300, 300}, 1);
  ASSERT_NE(label, 0u);
  ASSERT_EQ(engine::ReplaceObjectText(label, "Label text"), 1);
  harness::PumpUntilIdle();
  store::FixedCoord w0 = 0, h0 = 0, w1 = 0, h1 = 0;
  engine::GetObjectDimensions(label, &w0, &h0);
  Select({label});
  TextAttributes change{};
  engine::GetTextAttributes(label, &change);
  change.pointSize = static_cast<int16_t>(change.pointSize * 2);
  change.lineHeight = shell::GetFontLineHeight(change.font, change.setStyle, change.pointSize);
  EXPECT_EQ(engine::ApplyTextAttributes(change, 1, 0), 1);
  engine::GetObjectDimensions(label, &w1, &h1);
  EXPECT_GT(w1, w0);
  EXPECT_GT(h1, h0);
}

}  // namespace
