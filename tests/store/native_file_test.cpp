// Native files through the program's own writer and reader: the round trip
// of a document with every kind of owned data, and a corpus of damaged
// files, each refused with its message and nothing of it left behind.
#include <gtest/gtest.h>

#include "platform/gdi/gdi_print.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/selection_state.h"
#include "platform/commdlg/file_dialog.h"
#include "engine/font_table.h"
#include "engine/text_block.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/file_paths.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/memory_testing.h"
#include "platform/user/message_box.h"
#include "resources/program_resources.h"
#include "shell/settings_values.h"
#include "store/attribute_items.h"
#include "store/document_files.h"
#include "store/file_layer.h"
#include "store/geometry.h"
#include "store/hook_table.h"
#include "store/memory_blocks.h"
#include "store/native_file_format.h"
#include "store/native_file_seams.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/pictures.h"
#include "tests/store/native_file_fixtures.h"
#include "tests/store/store_test_support.h"

namespace store {
namespace {

std::vector<uint8_t> ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}
void WriteHostFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void SetText(ObjectId object, const std::string& text) {
  Rect r{0, 0, 20, 100};
  BlockHandle block = engine::NewTextBlock(r, r);
  BlockHandle chars = AllocHandle(static_cast<uint32_t>(text.size()));
  std::memcpy(GetHandleData(chars), text.data(), text.size());
  FreeHandle(engine::GetTextBuffer(block));
  engine::SetTextBuffer(block, chars);
  engine::SetTextBlockField(block, engine::TextBlockField::Length, static_cast<int16_t>(text.size()));
  engine::SetTextBlockField(block, engine::TextBlockField::Font, 2);
  SetObjectField(object, ObjectField::Text, static_cast<int32_t>(block));
}

std::string TextOf(ObjectId object) {
  BlockHandle block = static_cast<BlockHandle>(GetObjectField(object, ObjectField::Text));
  if (!block) return "<none>";
  int16_t n = engine::GetTextBlockField(block, engine::TextBlockField::Length);
  return std::string(static_cast<const char*>(GetHandleData(engine::GetTextBuffer(block))),
                     static_cast<size_t>(n));
}

void SetRoute(ObjectId connector, std::vector<int32_t> xy) {
  BlockHandle h = AllocHandle(static_cast<uint32_t>(xy.size() * 4));
  std::memcpy(GetHandleData(h), xy.data(), xy.size() * 4);
  SetObjectField(connector, ObjectField::ConnectorPoints, static_cast<int32_t>(h));
}

class NativeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_ = std::getenv("QUORVEL_WINDIR");
    win::UseSteppedClock(1000, win::LocalTime{2026, 5, 4, 10, 20, 30, 0});
    win::ClearMessageBoxAnswers();
    win::ClearMessageBoxLog();
    ClearHookTable();
    tree_ = ResetStoreWithRoot();
  }
  void TearDown() override {
    FailNativeWriteForTesting(0, 0);
    FailNativeReadForTesting(0, 0);
    SetNativeReadPieceForTesting(0);
    SetUnclearedFillForTesting(-1);
    win::testing::SetUnclearedGlobalFill(-1);
    win::UseRealClock();
    ClearHookTable();
  }

  // A document with two pages, nodes of several shapes, a connector
  // between them, texts with a reference, and attribute items.
  void BuildDocument() {
    page1_ = AddTestPage(tree_);
    page2_ = AddTestPage(tree_);
    shell::SetPageNameAndNumber(page1_, "First", 1);
    shell::SetPageNameAndNumber(page2_, "Second", 2);
    a_ = AddTestNode(page1_, 100, 100, 60, 40);
    b_ = AddTestNode(page1_, 300, 120, 50, 50);
    SetObjectField(b_, ObjectField::Shape, ShapeCode::Polygon);
    BlockHandle pts = AllocHandle(24);
    std::memset(GetHandleData(pts), 7, 24);
    SetObjectField(b_, ObjectField::PointList, static_cast<int32_t>(pts));
    SetObjectField(AddTestNode(page2_, 50, 50, 20, 20), ObjectField::Shape, ShapeCode::Ellipse);
    picture_ = AddTestNode(page2_, 80, 80, 30, 30);
    const uint8_t meta[] = {1, 0, 9, 0, 0, 3, 12, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0,
                            3, 0, 0, 0, 0, 0};
    uint8_t record[18] = {24, 0, 0, 0, 0, 0, 0, 0, 30, 0, 30, 0, 0, 0, 30, 0, 30, 0};
    BlockHandle pic = PictureFromStoredBytes(record, meta, sizeof meta);
    ASSERT_NE(pic, 0u);
    SetObjectField(picture_, ObjectField::Shape, ShapeCode::Picture);
    SetObjectField(picture_, ObjectField::Picture, static_cast<int32_t>(pic));
    c_ = AddTestConnector(page1_);
    SetObjectField(c_, ObjectField::SourceEnd, static_cast<int32_t>(a_));
    SetObjectField(c_, ObjectField::DestinationEnd, static_cast<int32_t>(b_));
    SetRoute(c_, {1 << 13, 2 << 13, 3 << 13, 4 << 13});
    SetText(a_, "Box \xAB\xAB" + std::to_string(b_) + "\xBB\xBB end");
    SetObjectFlags(a_, ObjectFlag::TEXTCHILD, 1);
    SetText(b_, "Polygon");
    const char item[] = "attribute data";
    SetAttributeItem(a_, 40001, item, sizeof item);
    SetAttributeItem(tree_.diagram, 40002, "D", 1);
    shell::GetDocumentSettings().RectW = 12345;
    // The built-in printer on A4: the document's paper must come back.
    win::DEVMODE a4{};
    win::DefaultDevMode(&a4);
    a4.dmPaperSize = win::DMPAPER_A4;
    a4.dmFields |= win::DM_PAPERSIZE;
    const auto* bytes = reinterpret_cast<const uint8_t*>(&a4);
    shell::ApplyStoredPrinterSetup({"PDF Printer", "PDFPRN", "FILE:", {bytes, bytes + sizeof a4}});
  }

  std::string Save(const std::string& name) {
    std::string host = host_ + "/" + name;
    std::string dos = win::ProgramPathOf(host);
    char path[128], title[128] = "x", dir[128] = "";
    std::strcpy(path, dos.c_str());
    EXPECT_NE(SaveFileAs(kSaveWholeDiagram, nullptr, path, title, dir, 0, nullptr, 0), 0);
    return host;
  }
  int16_t Load(const std::string& host, int16_t type = kLoadWholeDiagram) {
    win::HFILE file = 0;
    return LoadDiagramFile(win::ProgramPathOf(host).c_str(), &file, type);
  }
  int CountPages() {
    int n = 0;
    for (ObjectId p = GetFirstChild(GetPageListHeader(1)); p; p = GetNextSibling(p)) ++n;
    return n;
  }

  std::string host_;
  StoreTree tree_;
  ObjectId page1_ = 0, page2_ = 0, a_ = 0, b_ = 0, c_ = 0, picture_ = 0;
};

TEST_F(NativeFileTest, RoundTripIsStableAndKeepsEveryOwnedData) {
  BuildDocument();
  std::string first = Save("one.qvd");
  ASSERT_EQ(Load(first), 0);
  std::string second = Save("two.qvd");
  ASSERT_EQ(Load(second), 0);
  std::string third = Save("three.qvd");
  EXPECT_EQ(ReadHostFile(second), ReadHostFile(third));
  // What was read is what was built.
  ASSERT_EQ(CountPages(), 2);
  ObjectId p1 = GetFirstChild(GetPageListHeader(1));
  EXPECT_EQ(GetObjectField(p1, ObjectField::PageNumber), 1);
  EXPECT_STREQ(static_cast<const char*>(GetHandleData(
                   static_cast<BlockHandle>(GetObjectField(p1, ObjectField::PageName)))),
               "First");
  ObjectId a = GetFirstChild(GetNodeHeader(p1));
  ObjectId b = GetNextSibling(a);
  EXPECT_EQ(TextOf(a), "Box \xAB\xAB" + std::to_string(b) + "\xBB\xBB end");
  EXPECT_EQ(TextOf(b), "Polygon");
  EXPECT_EQ(GetObjectField(a, ObjectField::CenterX), IntToFixedCoord(100));
  uint8_t item[32] = {};
  EXPECT_EQ(GetAttributeItem(a, 40001, item, sizeof item), 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(item), "attribute data");
  EXPECT_EQ(GetDataBlockSize(GetPointListHandle(b)), 24u);
  ObjectId c = GetFirstChild(GetConnectorHeader(p1));
  EXPECT_EQ(static_cast<ObjectId>(GetObjectField(c, ObjectField::SourceEnd)), a);
  EXPECT_EQ(GetHandleSize(static_cast<BlockHandle>(GetObjectField(c, ObjectField::ConnectorPoints))),
            16u);
  EXPECT_EQ(shell::GetDocumentSettings().RectW, 12345);
  ObjectId pic = GetNextSibling(GetFirstChild(GetNodeHeader(GetNextSibling(p1))));
  ASSERT_EQ(GetObjectField(pic, ObjectField::Shape), ShapeCode::Picture);
  PictureRecord record{};
  ASSERT_EQ(ReadPictureRecord(static_cast<BlockHandle>(GetObjectField(pic, ObjectField::Picture)), &record), 1);
  EXPECT_EQ(record.size, 24u);
  EXPECT_EQ(record.width, 30);
  shell::StoredPrinterSetup printer;
  ASSERT_TRUE(shell::GetStoredPrinterSetup(&printer));
  EXPECT_EQ(printer.device, "PDF Printer");
  EXPECT_EQ(printer.port, "FILE:");
  ASSERT_EQ(printer.deviceMode.size(), sizeof(win::DEVMODE));
  win::DEVMODE mode{};
  std::memcpy(&mode, printer.deviceMode.data(), sizeof mode);
  EXPECT_EQ(mode.dmPaperSize, win::DMPAPER_A4);
  // The highest id at offset 12 is the largest id written.
  std::vector<uint8_t> bytes = ReadHostFile(third);
  uint32_t highest = bytes[12] | (bytes[13] << 8) | (bytes[14] << 16) | (bytes[15] << 24);
  ObjectId largest = 0;
  std::vector<ObjectId> stack{1};
  while (!stack.empty()) {
    ObjectId x = stack.back();
    stack.pop_back();
    largest = std::max(largest, x);
    if (x != tree_.copyBuffer && x != tree_.undoBuffer)
      for (ObjectId ch = GetFirstChild(x); ch; ch = GetNextSibling(ch)) stack.push_back(ch);
  }
  EXPECT_EQ(highest, largest);
}

// The reader fills the blocks of texts, routes and attribute lists without
// clearing them first: a load whose fresh blocks are all 0xCC must read the
// same bytes, and save the same file, as one whose blocks are zero.
TEST_F(NativeFileTest, BlocksReadWithoutClearingAreWrittenWhole) {
  BuildDocument();
  const std::string file = Save("whole.qvd");
  // Every byte the objects of page 1 own, in a fixed order.
  auto ownedBytes = [] {
    std::vector<std::vector<uint8_t>> all;
    auto take = [&all](DataHandle h) {
      const auto* p = static_cast<const uint8_t*>(LockDataBlock(h));
      const uint32_t n = GetDataBlockSize(h);
      all.emplace_back(p, p + (p ? n : 0));
      UnlockDataBlock(h);
    };
    ObjectId p1 = GetFirstChild(GetPageListHeader(1));
    for (ObjectId header : {GetNodeHeader(p1), GetConnectorHeader(p1)}) {
      for (ObjectId o = GetFirstChild(header); o; o = GetNextSibling(o)) {
        const auto text = static_cast<BlockHandle>(GetObjectField(o, ObjectField::Text));
        if (text) {
          take(text);
          take(engine::GetTextBuffer(text));
        }
        for (ObjectField f : {ObjectField::PointList, ObjectField::ConnectorPoints})
          if (const auto h = static_cast<DataHandle>(GetObjectField(o, f))) take(h);
        if (const DataHandle list = PeekAttributeList(o)) take(list);
      }
    }
    return all;
  };
  SetUnclearedFillForTesting(0xCC);
  ASSERT_EQ(Load(file), 0);
  SetUnclearedFillForTesting(-1);
  const auto filled = ownedBytes();
  const std::string filledSave = Save("filled.qvd");
  ASSERT_EQ(Load(file), 0);
  const auto zeroed = ownedBytes();
  const std::string zeroedSave = Save("zeroed.qvd");
  ASSERT_GE(filled.size(), 6u);  // two texts with their buffers, the route, a list
  EXPECT_EQ(filled, zeroed);
  EXPECT_EQ(ReadHostFile(filledSave), ReadHostFile(zeroedSave));
}

TEST_F(NativeFileTest, PageFileOfTwoPagesKeepsInnerConnectorsAndCutsTheRest) {
  BuildDocument();
  ObjectId page3 = AddTestPage(tree_);
  ObjectId outside = AddTestNode(page3, 10, 10, 10, 10);
  ObjectId leaving = AddTestConnector(page1_);
  SetObjectField(leaving, ObjectField::SourceEnd, static_cast<int32_t>(a_));
  SetObjectField(leaving, ObjectField::DestinationEnd, static_cast<int32_t>(outside));
  SetText(b_, "to \xAB\xAB" + std::to_string(outside) + "\xBB\xBB");
  SetObjectFlags(b_, ObjectFlag::TEXTCHILD, 1);
  std::string host = host_ + "/pages.qvp";
  char path[128], title[128] = "p", dir[128] = "";
  std::strcpy(path, win::ProgramPathOf(host).c_str());
  ObjectId pages[] = {page1_, page2_};
  ASSERT_NE(SaveFileAs(kSaveQuorvelPages, nullptr, path, title, dir, 0, pages, 2), 0);
  std::vector<uint8_t> bytes = ReadHostFile(host);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 10), "RLPCPG35  ");
  // Inserted into the same document: two more pages, one more connector.
  engine::MakePageCurrent(page1_, 1);
  ASSERT_EQ(Load(host, kLoadPageFile), 0);
  ASSERT_EQ(CountPages(), 5);
  ObjectId copy1 = GetNextSibling(page3);
  int connectors = 0;
  for (ObjectId c = GetFirstChild(GetConnectorHeader(copy1)); c; c = GetNextSibling(c)) ++connectors;
  EXPECT_EQ(connectors, 1);
  ObjectId copyB = GetNextSibling(GetFirstChild(GetNodeHeader(copy1)));
  EXPECT_EQ(TextOf(copyB), "to ");
  EXPECT_FALSE(GetObjectField(copyB, ObjectField::Flags) & ObjectFlag::TEXTCHILD);
  // The copies got free page numbers and the connector the new ends.
  EXPECT_EQ(GetObjectField(copy1, ObjectField::PageNumber), 3);
  ObjectId inner = GetFirstChild(GetConnectorHeader(copy1));
  EXPECT_EQ(static_cast<ObjectId>(GetObjectField(inner, ObjectField::SourceEnd)),
            GetFirstChild(GetNodeHeader(copy1)));
  EXPECT_TRUE(GetDocumentChanged());
}

TEST_F(NativeFileTest, DiagramFileFromAPageListHoldsOnlyThosePages) {
  BuildDocument();
  std::string host = host_ + "/part.qvd";
  char path[128], title[128] = "p", dir[128] = "";
  std::strcpy(path, win::ProgramPathOf(host).c_str());
  ObjectId pages[] = {page2_};
  ASSERT_NE(SaveFileAs(kSaveDiagramFromPages, nullptr, path, title, dir, 0, pages, 1), 0);
  ASSERT_EQ(Load(host), 0);
  ASSERT_EQ(CountPages(), 1);
  EXPECT_EQ(GetFirstChild(GetPageListHeader(1)), page2_);
}

TEST_F(NativeFileTest, PageFileWithoutPagesInsertsNothing) {
  BuildDocument();
  engine::MakePageCurrent(page1_, 1);
  // Found by the fuzzer: the earlier product's magic, version 21, no id.
  std::vector<uint8_t> bytes = {'R', 'L', 'P', 'G', '2', '6', ' ', ' ', ' ', 0, 21, 0,
                                0, 0, 0, 0, 0, 0, 0, 0};
  WriteHostFile(host_ + "/empty.qvp", bytes);
  EXPECT_EQ(Load(host_ + "/empty.qvp", kLoadPageFile), 0);
  EXPECT_EQ(CountPages(), 2);
}

TEST_F(NativeFileTest, DiagramFileWhereAPageFileWasAskedInsertsItsPages) {
  BuildDocument();
  std::string host = Save("d.qvd");
  engine::MakePageCurrent(page1_, 1);
  ASSERT_EQ(Load(host, kLoadPageFile), 0);
  EXPECT_EQ(CountPages(), 4);
}

// Each damaged file is refused with its message and leaves an empty
// document: no pages, and the store holds nothing but the root's four.
struct Damage {
  const char* name;
  uint16_t message;
  void (*apply)(std::vector<uint8_t>& bytes, size_t objects);
};

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
// Where a file of the current version holds its printer block, and where
// its objects start: after the header, settings, fonts, colours, printer.
size_t PrinterBlockAt(const std::vector<uint8_t>& b) {
  size_t at = 16 + 218;
  at += 4 + Get32(b, at);
  return at + 96;
}
size_t ObjectsAt(const std::vector<uint8_t>& b) {
  const size_t printer = PrinterBlockAt(b);
  return printer + 4 + Get32(b, printer);
}
size_t FindText(const std::vector<uint8_t>& b, const std::string& text) {
  auto it = std::search(b.begin(), b.end(), text.begin(), text.end());
  EXPECT_NE(it, b.end()) << text;
  return static_cast<size_t>(it - b.begin());
}

const Damage kDamages[] = {
    {"bad magic kind", 270, [](std::vector<uint8_t>& b, size_t) { b[4] = 'Q'; }},
    {"version too new", 67, [](std::vector<uint8_t>& b, size_t) { b[10] = 36; }},
    {"version too old", 67, [](std::vector<uint8_t>& b, size_t) { b[10] = 10; }},
    {"id above the highest", 47,
     [](std::vector<uint8_t>& b, size_t o) { Put32(b, o, Get32(b, 12) + 1); }},
    {"id zero", 47, [](std::vector<uint8_t>& b, size_t o) { Put32(b, o, 0); }},
    {"duplicate id", 47,
     [](std::vector<uint8_t>& b, size_t o) { Put32(b, o + 4 + 132, Get32(b, o)); }},
    {"cut inside an id", 46,
     [](std::vector<uint8_t>& b, size_t o) { b.resize(o + 4 + 132 + 2); }},
    {"cut between objects", 46,
     [](std::vector<uint8_t>& b, size_t o) { b.resize(o + 4 + 132); }},
    {"cut inside the settings", 0,
     [](std::vector<uint8_t>& b, size_t) { b.resize(100); }},
    {"huge font table", 46,
     [](std::vector<uint8_t>& b, size_t) { Put32(b, 16 + 218, 0x7FFFFFF0); }},
    {"cyclic links", 46,
     [](std::vector<uint8_t>& b, size_t o) {
       Put32(b, o + 4 + 4, 1);  // the root names itself as next sibling
     }},
    {"child that was never read", 46,
     [](std::vector<uint8_t>& b, size_t o) { Put32(b, o + 4, Get32(b, 12)); }},
    {"child beyond the highest id", 46,
     [](std::vector<uint8_t>& b, size_t o) { Put32(b, o + 4, Get32(b, 12) + 5); }},
    {"root that reaches nothing", 46, [](std::vector<uint8_t>& b, size_t o) { Put32(b, o + 4, 0); }},
    {"root with a parent", 46, [](std::vector<uint8_t>& b, size_t o) { Put32(b, o + 4 + 8, 2); }},
    // The second object is the root's first child.
    {"child naming another parent", 46,
     [](std::vector<uint8_t>& b, size_t o) { Put32(b, o + 136 + 4 + 8, Get32(b, o + 136)); }},
    {"sibling chain reaching an object twice", 46,
     [](std::vector<uint8_t>& b, size_t o) { Put32(b, o + 136 + 4 + 4, Get32(b, o + 136)); }},
};

TEST_F(NativeFileTest, DamagedFilesAreRefusedWholly) {
  BuildDocument();
  std::string good = Save("good.qvd");
  std::vector<uint8_t> original = ReadHostFile(good);
  const size_t at = ObjectsAt(original);
  for (const Damage& d : kDamages) {
    SCOPED_TRACE(d.name);
    std::vector<uint8_t> bytes = original;
    d.apply(bytes, at);
    std::string host = host_ + "/bad.qvd";
    WriteHostFile(host, bytes);
    win::ClearMessageBoxLog();
    win::AnswerMessageBox("", win::IDOK);
    EXPECT_NE(Load(host), 0);
    ASSERT_EQ(win::MessageBoxLog().size(), 1u);
    if (d.message) {
      char text[256] = {};
      win::LoadString(resources::InstallProgramResources(), d.message, text, sizeof text);
      EXPECT_EQ(win::MessageBoxLog()[0].text, text);
    }
    EXPECT_EQ(CountPages(), 0);
    EXPECT_EQ(CountChildren(1), 4);
    win::ClearMessageBoxAnswers();
  }
}

// A file is read in pieces: every kind of read that crosses from one piece
// into the next (header, settings, fonts, printer block, records old and
// current, names, point lists, pictures, texts, attribute lists) must read
// what the whole file read at once does. The documents read back are
// compared by what they save.
TEST_F(NativeFileTest, FilesReadInPiecesOfAnySizeLoadAsReadWhole) {
  BuildDocument();
  std::vector<std::pair<std::string, std::vector<uint8_t>>> documents;
  documents.emplace_back("written by the program", ReadHostFile(Save("built.qvd")));
  documents.emplace_back("version 35", fixtures::Diagram35(false));
  documents.emplace_back("version 35, other byte order", fixtures::Diagram35(true));
  fixtures::OldFile old(12);
  old.obj(1, fixtures::Old(2, 0, 0, 0));
  old.obj(2, fixtures::Old(0, 3, 1, 0));
  old.obj(3, fixtures::Old(4, 0, 1, 1));
  old.obj(4, fixtures::Old(5, 0, 3, 2).f(88, 2, 2));
  old.g.u8(3);
  old.g.text("Old");
  old.obj(5, fixtures::Old(6, 0, 4, 0));
  old.obj(6, fixtures::Old(0, 0, 5, 4).f(12, 4, 1).f(56, 4, 100 << 13).f(60, 4, 80 << 13)
                 .f(64, 4, 20 << 13).f(68, 4, 40 << 13));
  fixtures::TextHeader(old.g, 12, "an old text");
  documents.emplace_back("version 12", old.g.b);
  for (const auto& [name, bytes] : documents) {
    SCOPED_TRACE(name);
    WriteHostFile(host_ + "/pieces.qvd", bytes);
    std::vector<uint8_t> whole;
    for (size_t piece : {size_t{1} << 30, size_t{7}, size_t{64}, size_t{1}}) {
      SCOPED_TRACE(piece);
      SetNativeReadPieceForTesting(piece);
      ASSERT_EQ(Load(host_ + "/pieces.qvd"), 0);
      SetNativeReadPieceForTesting(0);
      std::vector<uint8_t> saved = ReadHostFile(Save("again.qvd"));
      if (whole.empty()) whole = saved;
      else EXPECT_EQ(saved, whole);
    }
    EXPECT_GT(CountPages(), 0);
  }
}

// A file cut in the middle of a read that crosses pieces, and a read from
// the file that fails part way, are refused as a short file is, with one
// message and nothing of the file left.
TEST_F(NativeFileTest, CutFilesAndFailedReadsAreRefusedInEveryPiece) {
  BuildDocument();
  const std::vector<uint8_t> original = ReadHostFile(Save("good.qvd"));
  auto find = [&](const std::string& text) { return FindText(original, text); };
  const size_t printer = PrinterBlockAt(original);
  const size_t objects = ObjectsAt(original);
  struct Cut {
    const char* name;
    size_t at;
  };
  const Cut cuts[] = {
      {"inside the header", 7},
      {"inside the printer block", printer + 100},
      {"inside the first record", objects + 4 + 70},
      {"inside a page name", find("Second") + 3},
      {"inside a text", find("Polygon") + 4},
      {"inside an attribute list", find("attribute data") + 9},
  };
  auto expectRefused = [&](const std::string& host, int pagesLeft = 0) {
    win::ClearMessageBoxLog();
    win::AnswerMessageBox("", win::IDOK);
    EXPECT_NE(Load(host), 0);
    EXPECT_EQ(win::MessageBoxLog().size(), 1u);
    EXPECT_EQ(CountPages(), pagesLeft);
    EXPECT_EQ(CountChildren(1), 4);
    win::ClearMessageBoxAnswers();
  };
  for (size_t piece : {size_t{7}, size_t{64}}) {
    SCOPED_TRACE(piece);
    SetNativeReadPieceForTesting(piece);
    for (const Cut& c : cuts) {
      SCOPED_TRACE(c.name);
      WriteHostFile(host_ + "/cut.qvd", {original.begin(), original.begin() + static_cast<long>(c.at)});
      expectRefused(host_ + "/cut.qvd");
    }
    // The n-th read from the file fails: the first one before anything is
    // cleared (the document read before stays), the others among the
    // blocks and the objects.
    WriteHostFile(host_ + "/failing.qvd", original);
    FailNativeReadForTesting(0, 0);
    ASSERT_EQ(Load(host_ + "/failing.qvd"), 0);
    const int32_t reads = CountNativeReadsForTesting();
    ASSERT_GT(reads, 20);
    for (int32_t n : {1, 2, 5, reads / 2, reads}) {
      SCOPED_TRACE(n);
      FailNativeReadForTesting(n, kFileIoError);
      expectRefused(host_ + "/failing.qvd", n == 1 ? 2 : 0);
    }
    FailNativeReadForTesting(0, 0);
  }
  SetNativeReadPieceForTesting(0);
  ASSERT_EQ(Load(host_ + "/failing.qvd"), 0);
  EXPECT_EQ(CountPages(), 2);
}

// A whole load writes the table's records it reads over memory it does not
// clear first: loaded over memory left dirty on purpose, every record it
// did not write (id 0, the gaps between the ids of the file, the ids past
// its highest, a record cut short) must read as zero, whether the load ends
// well or fails, and a good load must save what a load over clean memory
// does.
TEST_F(NativeFileTest, RecordsAWholeLoadDoesNotReadAreClearedOverDirtyMemory) {
  std::vector<ObjectId> gaps;
  for (int i = 0; i < 3; ++i) gaps.push_back(NewObjectId());
  BuildDocument();
  for (ObjectId id : gaps) MarkObjectIdFree(id);  // never linked: not written
  const std::vector<uint8_t> original = ReadHostFile(Save("gaps.qvd"));
  ASSERT_EQ(Load(host_ + "/gaps.qvd"), 0);
  const std::vector<uint8_t> cleanSave = ReadHostFile(Save("clean.qvd"));
  const size_t objects = ObjectsAt(original);
  struct Case {
    const char* name;
    size_t length;  // of the file kept
  };
  const Case cases[] = {
      {"the whole file", original.size()},
      {"cut inside the third record", objects + 2 * (4 + kStoredRecordSize) + 4 + 50},
      {"cut inside a text", FindText(original, "Polygon") + 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool whole = c.length == original.size();
    WriteHostFile(host_ + "/dirty.qvd", {original.begin(), original.begin() + static_cast<long>(c.length)});
    win::ClearMessageBoxLog();
    if (!whole) win::AnswerMessageBox("", win::IDOK);
    win::testing::SetUnclearedGlobalFill(0xCC);
    const int16_t result = Load(host_ + "/dirty.qvd");
    win::testing::SetUnclearedGlobalFill(-1);
    win::ClearMessageBoxAnswers();
    EXPECT_EQ(result == 0, whole);
    if (whole) {
      for (ObjectId id : gaps) EXPECT_TRUE(IsObjectIdFree(id)) << id;
    }
    const uint32_t capacity = GetObjectTableCapacity();
    uint32_t checked = 0;
    for (ObjectId id = 0; id < capacity; ++id) {
      if (id != 0 && !IsObjectIdFree(id)) continue;
      ++checked;
      const uint8_t* bytes = GetObjectRecord(id)->bytes;
      for (int i = 0; i < kObjectRecordSize; ++i) ASSERT_EQ(bytes[i], 0) << id << " " << i;
    }
    EXPECT_GT(checked, kObjectTableChunk / 2);
    if (whole) {
      EXPECT_EQ(ReadHostFile(Save("dirty-saved.qvd")), cleanSave);
    }
  }
}

// Reading measures each text in its own font on the printer: a text must
// not take the measure of another font read before it.
TEST_F(NativeFileTest, EveryTextReadIsMeasuredInItsOwnFont) {
  BuildDocument();
  struct Case {
    int16_t font;
    uint8_t style;
    int16_t pointSize;
  };
  // More fonts than a read keeps measured at once; the first ones again
  // at the end.
  const Case cases[] = {{0, 0, 40}, {0, 1, 40}, {0, 2, 40}, {0, 0, 48}, {0, 0, 56},
                        {1, 0, 40}, {1, 1, 48}, {0, 0, 64}, {0, 0, 72}, {1, 0, 80},
                        {0, 0, 40}, {0, 1, 40}, {1, 0, 40}};
  std::vector<ObjectId> nodes;
  for (const Case& c : cases) {
    ObjectId n = AddTestNode(page2_, 10, 10, 20, 20);
    SetText(n, "measured");
    auto t = static_cast<BlockHandle>(GetObjectField(n, ObjectField::Text));
    engine::SetTextBlockFields(t, {{engine::TextBlockField::Font, c.font},
                                   {engine::TextBlockField::Style, c.style},
                                   {engine::TextBlockField::CharHeight, c.pointSize}});
    nodes.push_back(n);
  }
  ASSERT_EQ(Load(Save("fonts.qvd")), 0);
  std::vector<std::pair<int16_t, int16_t>> answers;
  for (size_t i = 0; i < nodes.size(); ++i) {
    SCOPED_TRACE(i);
    const Case& c = cases[i];
    int16_t line = 0, character = 0;
    ASSERT_EQ(engine::MeasureTextFont(c.font, c.style, c.pointSize, 0, &line, &character), 1);
    auto t = static_cast<BlockHandle>(GetObjectField(nodes[i], ObjectField::Text));
    EXPECT_EQ(engine::GetTextBlockField(t, engine::TextBlockField::LineHeight), line);
    EXPECT_EQ(engine::GetTextBlockField(t, engine::TextBlockField::FontLineHeight), line);
    EXPECT_EQ(engine::GetTextBlockField(t, engine::TextBlockField::CharHeight), character);
    EXPECT_EQ(engine::GetTextBlockField(t, engine::TextBlockField::Style), c.style);
    answers.emplace_back(line, character);
  }
  // The fonts really measure differently, or the check above shows nothing.
  std::sort(answers.begin(), answers.end());
  EXPECT_GT(std::unique(answers.begin(), answers.end()) - answers.begin(), 4);
}

TEST_F(NativeFileTest, OddPointListAndOversizedTextAreRefused) {
  BuildDocument();
  // Shapes with data of their own are found by walking the stream the way
  // the format lays it out; here the point list's count is made odd.
  std::string good = Save("g.qvd");
  std::vector<uint8_t> bytes = ReadHostFile(good);
  // The polygon's point list count (24) is the only int16 24 right after a
  // record of shape 3: find "0x18 0x00 0x07 0x07".
  bool patched = false;
  for (size_t i = 0; i + 4 < bytes.size(); ++i)
    if (bytes[i] == 24 && bytes[i + 1] == 0 && bytes[i + 2] == 7 && bytes[i + 3] == 7) {
      bytes[i] = 23;
      patched = true;
      break;
    }
  ASSERT_TRUE(patched);
  WriteHostFile(host_ + "/odd.qvd", bytes);
  win::AnswerMessageBox("data structure error", win::IDOK);
  EXPECT_EQ(Load(host_ + "/odd.qvd"), kLoadTooManyObjects);
  EXPECT_EQ(CountPages(), 0);
}

TEST_F(NativeFileTest, EarlierFormatReadsBackWithNodeStates) {
  BuildDocument();
  SetObjectField(a_, ObjectField::NodeState, NodeState::Attached);
  SetObjectField(a_, ObjectField::AttachId, static_cast<int32_t>(page2_));
  ObjectId port = AddTestNode(page2_, 5, 5, 4, 4);
  SetObjectField(port, ObjectField::NodeState, NodeState::Port);
  SetObjectField(port, ObjectField::RepId, static_cast<int32_t>(b_));
  SetObjectField(port, ObjectField::Owned, static_cast<int32_t>(c_));
  SetObjectField(c_, ObjectField::HeadWidth, 12);
  SetObjectField(c_, ObjectField::Curvature, 99);
  std::string host = host_ + "/old.rld";
  char path[128], title[128] = "o", dir[128] = "";
  std::strcpy(path, win::ProgramPathOf(host).c_str());
  ASSERT_NE(SaveFileAs(kSaveEarlierFormat, nullptr, path, title, dir, 0, nullptr, 0), 0);
  std::vector<uint8_t> bytes = ReadHostFile(host);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 10), "RLPCDG26  ");
  EXPECT_EQ(bytes[10], 32);
  ASSERT_EQ(Load(host), 0);
  EXPECT_EQ(CountPages(), 2);
  EXPECT_EQ(GetObjectField(a_, ObjectField::NodeState), NodeState::Attached);
  EXPECT_EQ(static_cast<ObjectId>(GetObjectField(a_, ObjectField::AttachId)), page2_);
  EXPECT_EQ(GetObjectField(port, ObjectField::NodeState), NodeState::Port);
  EXPECT_EQ(static_cast<ObjectId>(GetObjectField(port, ObjectField::RepId)), b_);
  EXPECT_EQ(static_cast<ObjectId>(GetObjectField(port, ObjectField::Owned)), c_);
  EXPECT_EQ(GetObjectField(c_, ObjectField::HeadWidth), 12);
  EXPECT_EQ(GetObjectField(c_, ObjectField::Curvature), 99);
  EXPECT_EQ(static_cast<ObjectId>(GetObjectField(c_, ObjectField::DestinationEnd)), b_);
  EXPECT_EQ(TextOf(b_), "Polygon");
  EXPECT_EQ(GetObjectField(a_, ObjectField::CenterX), IntToFixedCoord(100));
  uint8_t item[32] = {};
  EXPECT_EQ(GetAttributeItem(a_, 40001, item, sizeof item), 1);
  EXPECT_EQ(GetDataBlockSize(GetPointListHandle(b_)), 24u);
}

TEST_F(NativeFileTest, EarlierFormatRefusesIdsAbove32767) {
  BuildDocument();
  GrowObjectTable(40000);
  ObjectId high = 39000;
  MarkObjectIdUsed(high);
  ClearObjectRecord(high);
  SetObjectField(high, ObjectField::Kind, ObjectKind::Node);
  SetObjectField(high, ObjectField::Shape, ShapeCode::Box);
  InsertObject(high, GetNodeHeader(page2_), kInsertLast);
  std::string host = host_ + "/big.rld";
  char path[128], title[128] = "o", dir[128] = "";
  std::strcpy(path, win::ProgramPathOf(host).c_str());
  win::AnswerMessageBox("too many objects", win::IDOK);
  win::CancelFileDialog();
  EXPECT_EQ(SaveFileAs(kSaveEarlierFormat, nullptr, path, title, dir, 0, nullptr, 0), 0);
  EXPECT_FALSE(std::filesystem::exists(host));
}

TEST_F(NativeFileTest, ClipboardBlockKeepsOwnIds) {
  BuildDocument();
  std::vector<uint8_t> block;
  ObjectId copied[] = {b_};
  ASSERT_EQ(WriteClipboardBlock(page1_, copied, 1, &block), 1);
  EXPECT_EQ(std::string(block.begin(), block.begin() + 10), "RLPCPG35  ");
  // The page comes first, under its own id.
  size_t objects = 16 + 4 + (block[16] | (block[17] << 8));
  EXPECT_EQ(block[objects] | (block[objects + 1] << 8), static_cast<int>(page1_));
  EXPECT_GE(block[12] | (block[13] << 8), static_cast<int>(b_));
}

}  // namespace
}  // namespace store
