// Native files built byte by byte from the format's description (never by
// the program's writer) and read by the program: header forms, the
// settings block of each version, text headers, the stored record's
// offsets, the earlier 112-byte record, the other byte order, and the pages
// of old files moved onto their origin.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/rendering.h"
#include "engine/text_block.h"
#include "platform/kernel/file_paths.h"
#include "platform/kernel/kernel.h"
#include "platform/user/message_box.h"
#include "shell/page_attributes.h"
#include "shell/settings_values.h"
#include "store/attribute_items.h"
#include "store/document_files.h"
#include "store/file_layer.h"
#include "store/geometry.h"
#include "store/hook_table.h"
#include "store/memory_blocks.h"
#include "store/native_file_format.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/utility.h"
#include "resources/program_resources.h"
#include "tests/store/native_file_fixtures.h"

namespace store {
namespace {

using namespace fixtures;

class NativeFormatTest : public ::testing::Test {
 public:
  void SetUp() override {
    host_ = std::getenv("QUORVEL_WINDIR");
    win::ClearMessageBoxAnswers();
    win::ClearMessageBoxLog();
    ClearHookTable();
    resources::InstallProgramResources();
    InitHandleLayer();
    ResetObjectStore();
  }
  void TearDown() override { EXPECT_TRUE(win::MessageBoxLog().empty()); }
  int16_t Load(const std::vector<uint8_t>& bytes) {
    std::string host = host_ + "/fixture.qvd";
    std::ofstream(host, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The fuzz smoke run seeds the reader's corpus with these files.
    if (const char* seeds = std::getenv("QUORVEL_FUZZ_SEEDS"); seeds && *seeds) {
      static int count = 0;
      std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
      std::ofstream(std::string(seeds) + "/" + name + "-" + std::to_string(++count) + ".qvd",
                    std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
    }
    win::HFILE file = 0;
    return LoadDiagramFile(win::ProgramPathOf(host).c_str(), &file, kLoadWholeDiagram);
  }
  static std::string Text(ObjectId id) {
    BlockHandle t = static_cast<BlockHandle>(GetObjectField(id, ObjectField::Text));
    if (!t) return "<none>";
    return std::string(static_cast<const char*>(GetHandleData(engine::GetTextBuffer(t))),
                       static_cast<size_t>(engine::GetTextBlockField(t, engine::TextBlockField::Length)));
  }
  static int16_t TextField(ObjectId id, engine::TextBlockField f) {
    return engine::GetTextBlockField(static_cast<BlockHandle>(GetObjectField(id, ObjectField::Text)), f);
  }
  std::string host_;
};

struct HeaderCase {
  const char* bytes;  // 10 bytes of magic, then the version word
  int16_t expected;
  int16_t result;
  int16_t version;
  int16_t expectedAfter;
  bool swapped;
};

TEST_F(NativeFormatTest, HeaderFormsAreClassified) {
  const HeaderCase cases[] = {
      {"RLPCDG35  \x23\x00", kExpectDiagram, 0, 35, kExpectDiagram, false},
      {"RLPCPG35  \x23\x00", kExpectPageFile, 0, 35, kExpectPageFile, false},
      {"RLPCDG23ab\x1e\x00", kExpectDiagram, 0, 30, kExpectDiagram, false},
      {"RLPCDG26  \x20\x00", kExpectDiagram, 0, 32, kExpectDiagram, false},
      {"RLPCDG35  \x00\x23", kExpectDiagram, 0, 35, kExpectDiagram, true},
      {"RLPCDG35  \x23\x00", kExpectPageFile, 0, 35, kExpectDiagramPages, false},
      {"RLPCPG35  \x23\x00", kExpectDiagram, kLoadWrongType, 0, kExpectDiagram, false},
      {"RLPCXX35  \x23\x00", kExpectPageFile, kLoadWrongType, 0, kExpectPageFile, false},
      {"RLdrawing \x1b\x00", kExpectDiagram, 0, 27, kExpectDiagram, false},
      {"\x18\x00\x05\x00\x00\x00xxxxxx", kExpectDiagram, 0, 24, kExpectDiagram, false},
      {"RLPCDG35  \x24\x00", kExpectDiagram, kLoadNewerVersion, 0, kExpectDiagram, false},
      {"RLPCDG35  \x0a\x00", kExpectDiagram, kLoadNewerVersion, 0, kExpectDiagram, false},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(std::string(c.bytes, 10));
    NativeReader r;
    r.data = reinterpret_cast<const uint8_t*>(c.bytes);
    r.size = 12;
    int16_t version = 0, expected = c.expected;
    EXPECT_EQ(CheckFileHeader(&r, &version, &expected), c.result);
    if (c.result == 0) {
      EXPECT_EQ(version, c.version);
      EXPECT_EQ(expected, c.expectedAfter);
      EXPECT_EQ(r.swapped, c.swapped);
    }
  }
  NativeReader shortFile;
  shortFile.data = reinterpret_cast<const uint8_t*>("RLPC");
  shortFile.size = 4;
  int16_t version, expected = kExpectDiagram;
  EXPECT_EQ(CheckFileHeader(&shortFile, &version, &expected), kFileEndOfFile);
}

TEST_F(NativeFormatTest, SettingsBlockOfEachVersion) {
  for (int version : {25, 27, 35}) {
    SCOPED_TRACE(version);
    Gen g;
    SettingsBlock(g, version);
    NativeReader r;
    r.data = g.b.data();
    r.size = g.b.size();
    ASSERT_EQ(ReadSettingsBlock(&r, static_cast<int16_t>(version), 0), 0);
    EXPECT_EQ(r.pos, g.b.size()) << "the fields are read one by one";
    const shell::DocumentSettings& d = shell::GetDocumentSettings();
    EXPECT_EQ(d.ConnLock, version >= 26 ? 25 : 0);
    EXPECT_EQ(d.ConnBridge, version >= 28 ? 26 : 0);
    EXPECT_EQ(d.ConnOrient, 27);
    EXPECT_EQ(d.OvalH, 1006);
    EXPECT_STREQ(d.FontName, "Arial");
    EXPECT_EQ(d.FontMaxChars, 4000);
    EXPECT_EQ(d.MarginBottom, 75);
    EXPECT_EQ(d.AttachMorph, 51);
    EXPECT_EQ(d.reserved[7], 30);
  }
}

TEST_F(NativeFormatTest, Version35DiagramByHand) {
  ASSERT_EQ(Load(Diagram35(false)), 0);
  ObjectId page = GetFirstChild(GetPageListHeader(1));
  ASSERT_EQ(page, 7u);
  EXPECT_EQ(GetObjectField(7, ObjectField::PageNumber), 4);
  EXPECT_STREQ(static_cast<const char*>(GetHandleData(
                   static_cast<BlockHandle>(GetObjectField(7, ObjectField::PageName)))),
               "P1");
  // The record's fields at their offsets.
  EXPECT_EQ(GetObjectField(20, ObjectField::CenterX), 100 << 13);
  EXPECT_EQ(GetObjectField(20, ObjectField::Width), 60 << 13);
  EXPECT_EQ(GetObjectField(20, ObjectField::Fill), 2);
  EXPECT_EQ(GetObjectField(20, ObjectField::ObjectCode), 77);
  EXPECT_EQ(GetObjectField(20, ObjectField::Color), 0x01020304);
  EXPECT_EQ(GetObjectField(20, ObjectField::TextCenterX), 101 << 13);
  EXPECT_EQ(GetObjectField(20, ObjectField::TextHeight), 20 << 13);
  EXPECT_EQ(GetObjectField(20, ObjectField::TextWidth), 50 << 13);
  EXPECT_EQ(GetObjectField(30, ObjectField::HeadAtDestination), 3);
  EXPECT_EQ(GetObjectField(30, ObjectField::Orientation), 6);
  EXPECT_EQ(GetObjectField(30, ObjectField::Curvature), 7);
  EXPECT_EQ(GetObjectField(30, ObjectField::HeadLength), 9);
  EXPECT_EQ(GetObjectField(30, ObjectField::DestinationEnd), 21);
  EXPECT_TRUE(GetObjectField(30, ObjectField::Flags) & ObjectFlag::GROUPMEMBER);
  // Owned data.
  EXPECT_EQ(Text(20), "Hello");
  EXPECT_EQ(TextField(20, engine::TextBlockField::MaxLength), 500);
  EXPECT_EQ(TextField(20, engine::TextBlockField::SelEnd), 2);
  EXPECT_EQ(TextField(20, engine::TextBlockField::Style), 2);
  // The text sits in its area (76, 191 to 126, 211) as an edit places it,
  // inset by half the line thickness + 8, though the file holds no printer
  // setup that would lay the page out again.
  const Rect view =
      engine::GetTextBlockView(static_cast<BlockHandle>(GetObjectField(20, ObjectField::Text)));
  EXPECT_EQ(view.left, 86);
  EXPECT_EQ(view.right, 116);
  EXPECT_EQ(view.top, 201);
  uint8_t item[8] = {};
  EXPECT_EQ(GetAttributeItem(20, 0x9C41, item, sizeof item), 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(item), 4), "attr");
  EXPECT_EQ(GetObjectField(21, ObjectField::Shape), ShapeCode::Picture);
  EXPECT_NE(GetObjectField(21, ObjectField::Picture), 0);
  EXPECT_EQ(GetHandleSize(static_cast<BlockHandle>(GetObjectField(30, ObjectField::ConnectorPoints))), 16u);
  // The document blocks.
  EXPECT_EQ(shell::GetDocumentSettings().RectW, 1001);
  EXPECT_EQ(shell::GetDocumentPalette()[1], 10u | (11u << 8) | (12u << 16));
  // Ids: everything read is in use, the next free id lies past them.
  EXPECT_FALSE(IsObjectIdFree(30));
  EXPECT_TRUE(IsObjectIdFree(6));
}

TEST_F(NativeFormatTest, OtherByteOrderVersion35) {
  ASSERT_EQ(Load(Diagram35(true)), 0);
  EXPECT_TRUE(GetDocumentChanged()) << "a converted file differs from its file";
  EXPECT_EQ(GetObjectField(20, ObjectField::CenterX), 100 << 13);
  EXPECT_EQ(GetObjectField(20, ObjectField::Color), 0x01020304);
  EXPECT_EQ(GetObjectField(7, ObjectField::PageNumber), 4);
  EXPECT_EQ(GetObjectField(30, ObjectField::HeadAtDestination), 3);
  EXPECT_EQ(GetObjectField(30, ObjectField::HeadLength), 9);
  EXPECT_EQ(GetObjectField(30, ObjectField::DestinationEnd), 21);
  EXPECT_FALSE(GetObjectField(30, ObjectField::Flags) & ObjectFlag::GROUPMEMBER);
  // 20-byte text header: sizes in quarter points, no maximum length.
  EXPECT_EQ(Text(20), "Hello");
  EXPECT_EQ(TextField(20, engine::TextBlockField::LineHeight), 48);
  EXPECT_EQ(TextField(20, engine::TextBlockField::MaxLength), 32512);
  EXPECT_EQ(TextField(20, engine::TextBlockField::Colour), 5);
  EXPECT_EQ(shell::GetDocumentSettings().FontMaxChars, 32512);
  // A Macintosh picture becomes a box.
  EXPECT_EQ(GetObjectField(21, ObjectField::Shape), ShapeCode::Box);
  EXPECT_EQ(GetObjectField(21, ObjectField::LineType), 7);
  EXPECT_EQ(GetObjectField(21, ObjectField::Picture), 0);
  BlockHandle route = static_cast<BlockHandle>(GetObjectField(30, ObjectField::ConnectorPoints));
  int32_t firstX;
  std::memcpy(&firstX, GetHandleData(route), 4);
  EXPECT_EQ(firstX, 1 << 13);
}

// Version 12: no magic, the 76-byte block, no selection in text headers,
// earlier records with their node states; the copy and undo buffers are
// added since such files lack them.
TEST_F(NativeFormatTest, Version12EarlierRecords) {
  OldFile f(12);
  f.obj(1, Old(2, 0, 0, 0));
  f.obj(2, Old(0, 3, 1, 0));
  f.obj(3, Old(4, 0, 1, 1));
  f.obj(4, Old(5, 0, 3, 2).f(76, 4, 1).f(88, 2, 2));
  f.g.u8(3);
  f.g.text("Old");
  f.obj(5, Old(6, 0, 4, 0));
  f.obj(6, Old(0, 7, 5, 4)
               .f(12, 4, 1).f(48, 2, 1)
               .f(56, 4, 100 << 13).f(60, 4, 80 << 13).f(64, 4, 20 << 13).f(68, 4, 40 << 13)
               .f(72, 4, 4).f(80, 4, 14)
               .f(96, 2, 10).f(98, 2, 20).f(100, 2, 30).f(102, 2, 60));
  TextHeader(f.g, 12, "abc");
  f.obj(7, Old(0, 0, 5, 4).f(48, 2, 2).f(28, 4, 5).f(76, 4, 6).f(84, 4, 9)
               .f(56, 4, 10 << 13).f(60, 4, 10 << 13).f(64, 4, 4 << 13).f(68, 4, 4 << 13));
  ASSERT_EQ(Load(f.g.b), 0);
  EXPECT_EQ(Text(6), "abc");
  EXPECT_EQ(TextField(6, engine::TextBlockField::SelStart), 0);
  EXPECT_EQ(TextField(6, engine::TextBlockField::LineHeight), 48) << "quarter points before 21";
  EXPECT_EQ(GetObjectField(6, ObjectField::NodeState), NodeState::Coarse);
  EXPECT_EQ(GetObjectField(6, ObjectField::RefineId), 4);
  EXPECT_EQ(GetObjectField(6, ObjectField::ObjectCode), 7);
  EXPECT_EQ(GetObjectField(6, ObjectField::LineType), 1) << "no line type and no fill: a line";
  // Before 26 the text rectangle is the node's own.
  EXPECT_EQ(GetObjectField(6, ObjectField::TextCenterX), 100 << 13);
  EXPECT_EQ(GetObjectField(6, ObjectField::TextWidth), 40 << 13);
  EXPECT_EQ(GetObjectField(7, ObjectField::NodeState), NodeState::Port);
  EXPECT_EQ(GetObjectField(7, ObjectField::RepId), 6);
  EXPECT_EQ(GetObjectField(7, ObjectField::Owned), 9);
  EXPECT_EQ(GetObjectField(4, ObjectField::PageNumber), 2);
  EXPECT_EQ(CountChildren(1), 4) << "the holder, the diagram and the two buffers";
  EXPECT_EQ(GetFirstChild(GetPageListHeader(1)), 4u);
}

// A Macintosh file of version 26: every value in the other byte order, the
// settings without ConnBridge, 12 extra bytes, the font table replaced by
// the Macintosh table, colours from the high byte of each component, the
// printer block skipped, earlier records swapped by their own rules and a
// 20-byte text header.
TEST_F(NativeFormatTest, OtherByteOrderVersion26) {
  Gen g = OtherOrderDiagramStart(26);
  for (int i = 0; i < 16; ++i) {
    g.i16(0x1200);
    g.i16(0x3400);
    g.i16(0x5600);
  }
  g.zeros(120);
  auto obj = [&](int id, const Rec& r) {
    g.i16(id);
    r.put(g);
  };
  obj(1, Old(2, 0, 0, 0));
  obj(2, Old(0, 3, 1, 0));
  obj(3, Old(4, 7, 1, 1).f(52, 4, 2082758400LL + 1000));
  Rec page = Old(5, 0, 3, 2);
  page.f(88, 2, 5).f(90, 2, 0);
  obj(4, page);
  g.u8(3);
  g.text("Mac");
  obj(5, Old(6, 0, 4, 0));
  obj(6, Old(0, 0, 5, 4)
             .f(12, 4, 1).f(40, 4, 4).f(36, 4, 0x11223344).f(48, 4, 1)
             .f(56, 4, 100 << 13).f(60, 4, 100 << 13).f(64, 4, 20 << 13).f(68, 4, 40 << 13)
             .f(96, 2, 1).f(98, 2, 2).f(100, 2, 11).f(102, 2, 42));
  TextHeader(g, 26, "Mac text");
  obj(7, Old(0, 8, 1, 0));
  obj(8, Old(0, 0, 1, 0));
  ASSERT_EQ(Load(g.b), 0);
  EXPECT_EQ(shell::GetDocumentSettings().ConnLock, 25);
  EXPECT_EQ(shell::GetDocumentSettings().ConnBridge, 0);
  EXPECT_EQ(shell::GetDocumentSettings().ConnOrient, 27);
  EXPECT_EQ(shell::GetDocumentPalette()[3], 0x12u | (0x34u << 8) | (0x56u << 16));
  EXPECT_EQ(GetObjectField(4, ObjectField::PageNumber), 5);
  EXPECT_EQ(GetObjectField(4, ObjectField::PageModified), 1000) << "the Macintosh epoch";
  EXPECT_EQ(GetObjectField(6, ObjectField::CenterX), 100 << 13);
  EXPECT_EQ(GetObjectField(6, ObjectField::Fill), 4);
  EXPECT_EQ(static_cast<uint32_t>(GetObjectField(6, ObjectField::Color)), 0x00220000u);
  EXPECT_EQ(GetObjectField(6, ObjectField::TextWidth), 40 << 13);
  EXPECT_EQ(Text(6), "Mac text");
  EXPECT_EQ(TextField(6, engine::TextBlockField::CharHeight), 40);
  EXPECT_EQ(TextField(6, engine::TextBlockField::SelEnd), 2);
}

// Version 24: a page whose objects reach 30 units left of the origin and
// lie 40 units below it moves 30 right and 40 up; a page inside stays.
TEST_F(NativeFormatTest, Version24PagesMoveOntoTheirOrigin) {
  OldFile g(24);
  g.obj(1, Old(2, 0, 0, 0));
  g.obj(2, Old(0, 3, 1, 0));
  g.obj(3, Old(4, 14, 1, 1));
  g.obj(14, Old(0, 15, 1, 0));
  g.obj(15, Old(0, 0, 1, 0));
  g.obj(4, Old(11, 8, 3, 2).f(28, 4, 1));
  g.g.u8(0);
  g.obj(11, Old(0, 5, 4, 0));
  g.obj(5, Old(6, 0, 4, 0));
  g.obj(6, Old(0, 0, 5, 4).f(48, 2, 1).f(28, 4, 1)
               .f(56, 4, 0).f(60, 4, 60 << 13).f(64, 4, 40 << 13).f(68, 4, 60 << 13));
  g.obj(8, Old(12, 0, 3, 2).f(28, 4, 1));
  g.g.u8(0);
  g.obj(12, Old(0, 9, 8, 0));
  g.obj(9, Old(13, 0, 8, 0));
  g.obj(13, Old(0, 0, 9, 4).f(48, 2, 1).f(28, 4, 1)
                .f(56, 4, 50 << 13).f(60, 4, 50 << 13).f(64, 4, 20 << 13).f(68, 4, 20 << 13));
  ASSERT_EQ(Load(g.g.b), 0);
  // The move itself is the engine's MoveObjectsBy, whose least body here
  // shifts centres only; its limits to the page extent come with it.
  EXPECT_EQ(GetObjectField(6, ObjectField::CenterX), 30 << 13);
  EXPECT_EQ(GetObjectField(6, ObjectField::CenterY), 20 << 13);
  EXPECT_EQ(GetObjectField(13, ObjectField::CenterX), 50 << 13);
  EXPECT_EQ(GetObjectField(13, ObjectField::CenterY), 50 << 13);
}

// Version 24 connectors: heads through RCDATA 260 and 261, and the route
// rebuilt from the end centres around the stored points.
TEST_F(NativeFormatTest, Version24ConnectorsAreRebuilt) {
  OldFile f(24);
  f.obj(1, Old(2, 0, 0, 0));
  f.obj(2, Old(0, 3, 1, 0));
  f.obj(3, Old(4, 14, 1, 1));
  f.obj(14, Old(0, 15, 1, 0));
  f.obj(15, Old(0, 0, 1, 0));
  f.obj(4, Old(11, 0, 3, 2).f(28, 4, 1));
  f.g.u8(0);
  f.obj(11, Old(0, 5, 4, 0));
  f.obj(5, Old(6, 9, 4, 0));
  f.obj(6, Old(0, 7, 5, 4).f(48, 2, 1).f(28, 4, 1)
               .f(56, 4, 100 << 13).f(60, 4, 100 << 13).f(64, 4, 20 << 13).f(68, 4, 20 << 13));
  f.obj(7, Old(0, 8, 5, 4).f(48, 2, 1).f(28, 4, 1)
               .f(56, 4, 300 << 13).f(60, 4, 100 << 13).f(64, 4, 20 << 13).f(68, 4, 20 << 13));
  f.obj(8, Old(0, 0, 5, 4).f(48, 2, 1).f(28, 4, 1)
               .f(56, 4, 300 << 13).f(60, 4, 300 << 13).f(64, 4, 20 << 13).f(68, 4, 20 << 13));
  f.obj(9, Old(10, 0, 4, 0));
  f.obj(10, Old(0, 12, 9, 8).f(48, 2, 20).f(28, 4, 1).f(20, 4, 1)
                .f(76, 1, 3).f(77, 1, 1).f(78, 1, 2)
                .f(92, 4, 6).f(100, 4, 7));
  f.g.i16(8);
  f.g.i32(200 << 13);
  f.g.i32(150 << 13);
  // A curved connector (shape 22) from the first box to the third.
  f.obj(12, Old(0, 0, 9, 8).f(48, 2, 22).f(28, 4, 1).f(92, 4, 6).f(100, 4, 8));
  ASSERT_EQ(Load(f.g.b), 0);
  EXPECT_EQ(GetObjectField(10, ObjectField::HeadAtDestination), 4);
  EXPECT_EQ(GetObjectField(10, ObjectField::HeadAtSource), 6);
  EXPECT_EQ(GetObjectField(10, ObjectField::Orientation), 3);
  EXPECT_EQ(GetObjectField(10, ObjectField::ConnectorFlags), 12);
  BlockHandle route = static_cast<BlockHandle>(GetObjectField(10, ObjectField::ConnectorPoints));
  ASSERT_EQ(GetHandleSize(route), 24u) << "the end centres around the stored point";
  int32_t p[6];
  std::memcpy(p, GetHandleData(route), sizeof p);
  // The locked route is squared from the source on (the stored point moves
  // onto the line of the source centre), then both ends are clipped to the
  // boxes' sides, half the standard thickness outside them.
  EXPECT_EQ(FixedCoordToInt(p[0]), 111);
  EXPECT_EQ(FixedCoordToInt(p[1]), 100);
  EXPECT_EQ(p[2], 200 << 13);
  EXPECT_EQ(p[3], 100 << 13);
  EXPECT_EQ(FixedCoordToInt(p[4]), 289);
  EXPECT_EQ(FixedCoordToInt(p[5]), 100);
  // The bounds follow the new route (the file gives no head sizes to grow
  // them by); a flat route keeps its height of 0.
  EXPECT_EQ(GetObjectField(10, ObjectField::CenterX), 200 << 13);
  EXPECT_EQ(GetObjectField(10, ObjectField::CenterY), 100 << 13);
  EXPECT_EQ(GetObjectField(10, ObjectField::Width), (289 - 111) << 13);
  EXPECT_EQ(GetObjectField(10, ObjectField::Height), 0);
  // Its label moves to the centre of those bounds.
  EXPECT_EQ(GetObjectField(10, ObjectField::TextCenterX), 200 << 13);
  EXPECT_EQ(GetObjectField(10, ObjectField::TextCenterY), 100 << 13);

  // The curved connector: the two end centres and the corner at (destination
  // x, source y), the ends clipped toward the corner.
  route = static_cast<BlockHandle>(GetObjectField(12, ObjectField::ConnectorPoints));
  ASSERT_EQ(GetHandleSize(route), 24u);
  std::memcpy(p, GetHandleData(route), sizeof p);
  EXPECT_EQ(FixedCoordToInt(p[0]), 111);
  EXPECT_EQ(FixedCoordToInt(p[1]), 100);
  EXPECT_EQ(p[2], 300 << 13);
  EXPECT_EQ(p[3], 100 << 13);
  EXPECT_EQ(FixedCoordToInt(p[4]), 300);
  EXPECT_EQ(FixedCoordToInt(p[5]), 289);
  EXPECT_EQ(GetObjectField(12, ObjectField::Width), (300 - 111) << 13);
  EXPECT_EQ(GetObjectField(12, ObjectField::Height), (289 - 100) << 13);
}

std::vector<uint8_t> ListOf(ObjectId id) {
  DataHandle list = PeekAttributeList(id);
  if (!list) return {};
  const auto* p = static_cast<const uint8_t*>(LockDataBlock(list));
  std::vector<uint8_t> bytes(p, p + GetDataBlockSize(list));
  UnlockDataBlock(list);
  return bytes;
}

// What a reader of the file sees of every object.
struct ObjectImage {
  ObjectId id;
  std::vector<int32_t> fields;
  std::string text;
  std::vector<uint8_t> list;
  bool operator==(const ObjectImage&) const = default;
};

std::vector<ObjectImage> Snapshot() {
  using F = ObjectField;
  std::vector<ObjectImage> out;
  for (ObjectId id = 1; id < GetObjectTableCapacity(); ++id) {
    if (IsObjectIdFree(id) || !IsValidObject(id)) continue;
    ObjectImage image{id, {}, NativeFormatTest::Text(id), ListOf(id)};
    for (F f : {F::Child, F::Next, F::Parent, F::Kind, F::Shape, F::Fill, F::LineType, F::Color,
                F::CenterX, F::CenterY, F::Width, F::Height, F::TextCenterX, F::TextWidth})
      image.fields.push_back(GetObjectField(id, f));
    out.push_back(image);
  }
  return out;
}

std::string ProgramPath(const std::string& host) { return win::ProgramPathOf(host); }

// Saves the document as version 35 under a new name and opens that file.
int16_t SaveAndReopen(const std::string& hostFolder) {
  char path[kPathBufferSize], title[kPathBufferSize] = {}, folder[kPathBufferSize] = {};
  std::snprintf(path, sizeof path, "%s", ProgramPath(hostFolder + "/saved.qvd").c_str());
  if (!SaveFileAs(kSaveWholeDiagram, nullptr, path, title, folder, 0, nullptr, 0)) return -1;
  win::HFILE file = 0;
  return LoadDiagramFile(path, &file, kLoadWholeDiagram);
}

TEST_F(NativeFormatTest, OtherByteOrderItemsReadAndSaveAsNativeOnes) {
  for (int version : {28, 35}) {
    SCOPED_TRACE(version);
    ResetObjectStore();
    ObjectId node = version == 28 ? 6 : 20;
    Diagram35Parts parts;
    parts.attributes = ForeignItems();
    std::vector<uint8_t> file = version == 28 ? Swapped28(parts.attributes) : Diagram35(true, parts);
    ASSERT_EQ(Load(file), 0);
    uint32_t size = 0;
    ASSERT_EQ(GetAttributeItemSize(node, 63511, &size), 1) << "the tag in this machine's order";
    ASSERT_EQ(size, 104u);
    uint32_t glossary[26];
    GetAttributeItem(node, 63511, glossary, sizeof glossary);
    EXPECT_EQ(glossary[0], 1000u);
    EXPECT_EQ(glossary[25], 1025u);
    uint32_t value = 0;
    ASSERT_EQ(GetAttributeItem(node, 63505, &value, 4), 1);
    EXPECT_EQ(value, 0x01020304u);
    uint8_t raw[3] = {};
    ASSERT_EQ(GetAttributeItem(node, 4321, raw, 3), 1);
    EXPECT_EQ(std::vector<uint8_t>(raw, raw + 3), (std::vector<uint8_t>{7, 8, 9}));
    EXPECT_EQ(GetHookTable().ConvertObjectData, nullptr) << "the program's rules leave no hook";

    // The reload applies the printer the save stored and so fits every
    // page to its chart; fitting them now compares like with like.
    shell::SetPageChartSize(0, 0, 0);
    std::vector<ObjectImage> loaded = Snapshot();
    ASSERT_EQ(SaveAndReopen(host_), 0);
    EXPECT_FALSE(LastReadWasSwapped());
    EXPECT_EQ(Snapshot(), loaded);
  }
}

// An item whose length runs past its list ends the list: the items before
// it stay, the document counts as changed, and the save writes only what
// its reader takes. A last item without its pad byte is whole.
TEST_F(NativeFormatTest, AttributeListsAreCutAtTheirLastWholeItem) {
  using Bytes = std::vector<uint8_t>;
  const Bytes attr = {0x41, 0x9C, 4, 0, 0, 0, 'a', 't', 't', 'r'};
  struct Case {
    const char* name;
    Bytes list;
    Bytes kept;
    bool changed;
  };
  const Case cases[] = {
      {"whole", attr, attr, false},
      {"length past the end", Cat(attr, {0x42, 0x9C, 100, 0, 0, 0, 1, 2, 3, 4}), attr, true},
      {"huge length", Cat(attr, {0x42, 0x9C, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2}), attr, true},
      {"half a header", Cat(attr, {0x42, 0x9C, 1}), attr, true},
      {"no pad at the end", Cat(attr, {0x42, 0x9C, 1, 0, 0, 0, 'z'}),
       Cat(attr, {0x42, 0x9C, 1, 0, 0, 0, 'z', 0}), false},
      {"nothing whole", {0x42, 0x9C, 9, 0, 0, 0, 1, 2}, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetObjectStore();
    Diagram35Parts parts;
    parts.attributes = c.list;
    ASSERT_EQ(Load(Diagram35(false, parts)), 0);
    EXPECT_EQ(ListOf(20), c.kept);
    EXPECT_EQ((GetObjectField(20, ObjectField::Flags) & ObjectFlag::USERDATA) != 0,
              !c.kept.empty());
    EXPECT_EQ(GetDocumentChanged() != 0, c.changed);
    ASSERT_EQ(SaveAndReopen(host_), 0);
    EXPECT_EQ(ListOf(20), c.kept);
    EXPECT_FALSE(GetDocumentChanged());
  }
}

// Coordinates at the ends of the 32-bit range: laid out (as after a font
// remap) without an overflow, each result held to its range.
TEST_F(NativeFormatTest, GeometryAtTheEndsOfTheRangeIsLaidOutWithoutOverflow) {
  Diagram35Parts farText;
  farText.textCenterX = 0x80000000LL;
  ASSERT_EQ(Load(Diagram35(false, farText)), 0);
  engine::RedrawPage(7);
  Rect frame = engine::GetTextBlockFrame(static_cast<BlockHandle>(GetObjectField(20, ObjectField::Text)));
  EXPECT_EQ(frame.left, -32768 + 10) << "held to the 16-bit frame, then inset";

  struct Case {
    const char* name;
    std::vector<std::pair<int64_t, int64_t>> points;
    int32_t width, centerX;
  };
  const Case cases[] = {
      {"one point at the top", {{INT32_MAX, 0}}, 1, INT32_MAX},
      {"both ends", {{INT32_MIN, 0}, {INT32_MAX, 8 << 13}}, INT32_MAX, -1},
      {"near both ends", {{0x7FFFFFF0, 0}, {-0x7FFFFFF0, 8 << 13}}, INT32_MAX, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetObjectStore();
    Diagram35Parts polyline;
    polyline.polyline = c.points;
    ASSERT_EQ(Load(Diagram35(false, polyline)), 0);
    engine::RedrawPage(7);
    EXPECT_EQ(GetObjectField(21, ObjectField::Width), c.width);
    EXPECT_EQ(GetObjectField(21, ObjectField::CenterX), c.centerX);
    engine::RedrawPage(7);  // again, now fitting the points to the geometry
  }
}

}  // namespace
}  // namespace store
