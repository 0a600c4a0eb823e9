// Import and Export from the File menu of the running program: text files
// cut into text nodes by blocks and at delimiters with the Import Text
// dialogs answered, placeable metafiles in as pictures, and the page, the
// selection and an object's text out, with the file dialogs answered.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/object_deletion.h"
#include "engine/object_utilities.h"
#include "engine/text_objects.h"
#include "platform/commdlg/file_dialog.h"
#include "platform/kernel/file_paths.h"
#include "platform/kernel/memory_testing.h"
#include "platform/user/message_box.h"
#include "shell/settings_values.h"
#include "shell/text_picture_exchange.h"
#include "store/document_files.h"
#include "store/file_dialogs.h"
#include "store/file_types.h"
#include "store/memory_blocks.h"
#include "store/object_fields.h"
#include "store/pictures.h"
#include "tests/engine/page_program_fixture.h"
#include "tests/shell/text_picture_exchange_fixtures.h"

namespace {

using store::ObjectField;
using store::ObjectId;
using namespace exchange_fixtures;

// Runs Import and Export through the File menu, with some direct calls for failures, and checks
// the nodes made on the page or the bytes written to disk. Answers to file dialogs, option dialogs
// and message boxes are queued before the command that raises them. A file type is chosen by its
// place among the offered filters, so the masks here must match what the program offers. Imported
// text is compared with slices of the source and with the references that stand for other nodes.
// Settings that outlive a test are put back in TearDown.
std::string TextOf(ObjectId object) {
  char* text = engine::GetTextCopy(object);
  std::string out = text ? text : "";
  store::FreeFar(text);
  return out;
}

// The formatter returns a length, and the string is built from that count instead of looking for a
// terminator. Index nodes and cut-up texts are expected to hold exactly these bytes.
std::string Reference(ObjectId object) {
  uint8_t bytes[32];
  const int16_t n = engine::FormatTextReference(object, bytes);
  return std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n));
}

// The 1-based place of a type among the filters of a mask.
uint32_t FilterIndex(uint32_t mask, uint32_t type) {
  // A type of 0 marks the end of the filters and stops the loop. A type that is not offered
  // therefore gives 0, which is no valid place in a 1-based list.
  for (uint32_t i = 1; uint32_t t = store::TypeFromFilterIndex(mask, i); ++i)
    if (t == type) return i;
  return 0;
}

// Each set bit is one file type: 0x0383 has bits 0, 1, 7, 8 and 9, so the import dialog is taken
// to offer five filters.
constexpr uint32_t kImportMask = 0x0383;
constexpr uint32_t kExportPageTypes = 0x0A06;
constexpr uint32_t kExportSelectionTypes = 0x1400;

class ExchangeProgramTest : public engine::testing::PageProgramTest {
 protected:
  void SetUp() override {
    PageProgramTest::SetUp();
    folder = startup_test::WindowsDirectory() + "/exchange";
    std::filesystem::create_directories(folder);
    // Message checks look through the whole log, so boxes from earlier work must not be in it.
    win::ClearMessageBoxLog();
  }
  void TearDown() override {
    // Comes first so that a test which stopped with allocation failures still armed does not make
    // the rest of the teardown run without memory.
    win::testing::ClearGlobalAllocFaults();
    // Block size, minimum and last type are held by the shell and not by the fixture. Tests that
    // click Future change them, and others expect to see 10000 and 30.
    shell::SetImportBlockSize(10000);
    shell::SetImportMinimumChars(30);
    shell::SetLastExchangeType(store::kFileTypePage);
    shell::ResetSettingsToDefaults();
    PageProgramTest::TearDown();
  }

  std::string Host(const std::string& name) const { return folder + "/" + name; }

  // File ▸ Import... with the file and its type chosen in the dialog.
  void ImportByMenu(const std::string& hostPath, uint32_t type) {
    // The answer must be waiting before the menu command opens the dialog. The program uses its
    // own form of path, so the host path is converted first.
    win::AnswerFileDialog(win::ProgramPathOf(hostPath), FilterIndex(kImportMask, type));
    ASSERT_TRUE(harness::ChooseMenu(Frame(), 109));
    harness::PumpUntilIdle();
  }
  // File ▸ Export... under a name and type.
  void ExportByMenu(const std::string& hostPath, uint32_t type) {
    // The filters offered depend on the selection, and so does a type's place among them. With
    // nothing selected the mask is 0x0A06; a selected object without text makes it 0x1E06, and one
    // with text adds the text type. The selection must therefore be final before this is called.
    const store::ExportSelection selection = store::GetExportSelection();
    const uint32_t offered = kExportPageTypes | (selection.selected > 0 ? kExportSelectionTypes : 0) |
                             (selection.oneWithText ? store::kFileTypeText : 0);
    win::AnswerFileDialog(win::ProgramPathOf(hostPath), FilterIndex(offered, type));
    ASSERT_TRUE(harness::ChooseMenu(Frame(), 110));
    harness::PumpUntilIdle();
  }
  // The block-size dialog answered once with a size.
  static void AnswerBlockSize(const std::string& size) {
    // The callback runs later, when the dialog opens, so it holds its own copy of the size. The
    // final 1 lets it answer one dialog.
    harness::AnswerDialog(
        win::MAKEINTRESOURCE(shell::kBlockSizeDialogId),
        [size](win::HWND d) {
          harness::SetText(d, shell::kImportEditFirst, size);
          harness::Press(d, win::IDOK);
        },
        1);
  }
  // Matches any part of a message, so a test may give just its telling words.
  static bool Logged(const std::string& text) {
    for (const auto& r : win::MessageBoxLog())
      if (r.text.find(text) != std::string::npos) return true;
    return false;
  }

  std::string folder;
};

// ---- Text by blocks ----

TEST_F(ExchangeProgramTest, ABlockImportMakesANodePerBlockAndAnIndexOfThem) {
  // The expected node lengths in order, and whether the import stops at the limit on blocks.
  struct Case {
    size_t length;
    std::vector<size_t> blocks;
    bool tooMany;
  };
  // 25,000 characters leave a short third block. 600,000 would make 60 blocks of 10,000, so the
  // import stops at 50 and says so. 4,000 make one block, which needs no index.
  for (const Case& c : {Case{25000, {10000, 10000, 5000}, false},
                        Case{20000, {10000, 10000}, false},  // the read at the end makes nothing
                        Case{600000, std::vector<size_t>(50, 10000), true},
                        Case{4000, {4000}, false}}) {
    SCOPED_TRACE(c.length);
    // The cases share one page, so nodes of the case before would spoil the count.
    for (ObjectId n : Nodes()) engine::DeleteNode(n, engine::kDeleteQuiet);
    win::ClearMessageBoxLog();
    // The alphabet repeats every 26 characters, which does not divide 10,000: the second block
    // starts at 'q', since 10,000 leaves 16 over. A block cut a few characters off therefore
    // differs.
    const std::string text = Letters(c.length);
    WriteHostFile(Host("plain.txt"), text);
    AnswerBlockSize("10000");
    if (c.tooMany) harness::AnswerMessageBox("Maximum number of text blocks was exceeded.", win::IDOK, 1);
    ImportByMenu(Host("plain.txt"), store::kFileTypeTextByBlockCount);

    const std::vector<ObjectId> nodes = Nodes();
    // An index is made for two or more blocks and comes after them, so 50 blocks give 51 nodes and
    // a single block gives one.
    const bool indexed = c.blocks.size() > 1;
    ASSERT_EQ(nodes.size(), c.blocks.size() + (indexed ? 1 : 0));
    std::string expectedIndex;
    size_t at = 0;
    for (size_t i = 0; i < c.blocks.size(); ++i) {
      EXPECT_EQ(TextOf(nodes[i]), text.substr(at, c.blocks[i])) << i;
      at += c.blocks[i];
      // The index is the blocks' references in order, with nothing between them.
      expectedIndex += Reference(nodes[i]);
    }
    const ObjectId last = nodes.back();
    if (indexed) {
      EXPECT_EQ(TextOf(last), expectedIndex);
    }
    // The last node made becomes current: the index when there is one, else the single block.
    EXPECT_EQ(engine::GetCurrentObject(), last);
    EXPECT_EQ(Logged("Maximum number of text blocks"), c.tooMany);
    EXPECT_NE(store::GetDocumentChanged(), 0);
  }
}

// A block whose converted text passes 30,000 characters makes no node; the
// import goes on, the block counts, and the index names only real nodes.
TEST_F(ExchangeProgramTest, ABlockThatMadeNoNodeIsLeftOutOfTheIndex) {
  // At four spaces to a tab the first block of 10,000 tabs grows to 40,000 characters and passes
  // the limit. The size is tested after conversion, since 10,000 characters would fit.
  shell::GetUserSettings().ConvertTabs = 1;
  shell::GetUserSettings().SpacesPerTab = 4;
  WriteHostFile(Host("tabs.txt"), std::string(10000, '\t') + std::string(10000, 'a') + "tail");
  AnswerBlockSize("10000");
  harness::AnswerMessageBox("Text Block greater than 30,000 characters.", win::IDOK, 1);
  ImportByMenu(Host("tabs.txt"), store::kFileTypeTextByBlockCount);
  const std::vector<ObjectId> nodes = Nodes();
  // Two text nodes and the index. The refused block is absent from both the nodes and the
  // references.
  ASSERT_EQ(nodes.size(), 3u);
  EXPECT_EQ(TextOf(nodes[0]), std::string(10000, 'a'));
  EXPECT_EQ(TextOf(nodes[1]), "tail");
  EXPECT_EQ(TextOf(nodes[2]), Reference(nodes[0]) + Reference(nodes[1]));
  EXPECT_TRUE(Logged("Text Block greater than 30,000 characters."));
}

TEST_F(ExchangeProgramTest, TheBlockSizeDialogRefusesBadNumbersAndStaysOpen) {
  struct Case {
    const char* typed;
    const char* message;
  };
  WriteHostFile(Host("short.txt"), "short text");
  // One value just outside each end of the range, then letters and an empty field, which both
  // count as non-numeric.
  for (const Case& c : {Case{"0", "Block Size must be from 1 to 30,000"},
                        Case{"30001", "Block Size must be from 1 to 30,000"},
                        Case{"abc", "Non-numeric characters in numeric field"},
                        Case{"", "Non-numeric characters in numeric field"}}) {
    SCOPED_TRACE(c.typed);
    win::ClearMessageBoxLog();
    // Starts false so that a dialog which never opened fails the check instead of passing it.
    bool stayedOpen = false;
    std::string infoLine;
    // Pressing OK raises this box from inside the dialog's callback, so its answer has to be
    // queued beforehand.
    harness::AnswerMessageBox(c.message, win::IDOK, 1);
    harness::AnswerDialog(
        win::MAKEINTRESOURCE(shell::kBlockSizeDialogId),
        [&](win::HWND d) {
          infoLine = harness::ItemText(d, shell::kImportInfoLine);
          harness::SetText(d, shell::kImportEditFirst, c.typed);
          harness::Press(d, win::IDOK);
          // Looked at after the refusal and before Cancel, which is needed to let the import
          // command finish.
          stayedOpen = win::IsWindow(d) && win::IsWindowVisible(d);
          harness::Press(d, win::IDCANCEL);
        },
        1);
    ImportByMenu(Host("short.txt"), store::kFileTypeTextByBlockCount);
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(Logged(c.message));
    // "short text" is 10 characters long, and the line names the file by the program's path.
    EXPECT_EQ(infoLine, "There are 10 characters in the file " + win::ProgramPathOf(Host("short.txt")) + ".");
    EXPECT_TRUE(Nodes().empty());
  }
  // A cancelled import still marks the document changed.
  EXPECT_NE(store::GetDocumentChanged(), 0);
}

TEST_F(ExchangeProgramTest, FutureAloneImportsNothingAndChangesTheDefaults) {
  WriteHostFile(Host("short.txt"), "short text");
  harness::AnswerDialog(
      win::MAKEINTRESOURCE(shell::kBlockSizeDialogId),
      [](win::HWND d) {
        // Current starts checked, so this click clears it; with Future then checked, OK stores the
        // size without importing.
        harness::ClickButton(d, shell::kImportCurrent);
        harness::ClickButton(d, shell::kImportFuture);
        harness::SetText(d, shell::kImportEditFirst, "5000");
        harness::Press(d, win::IDOK);
      },
      1);
  ImportByMenu(Host("short.txt"), store::kFileTypeTextByBlockCount);
  EXPECT_TRUE(Nodes().empty());

  std::string shown, afterReset;
  harness::AnswerDialog(
      win::MAKEINTRESOURCE(shell::kBlockSizeDialogId),
      [&](win::HWND d) {
        // The second run shows that the stored size is offered again. Reset then fills the field
        // with 10000, but Cancel must keep that from replacing the stored 5000.
        shown = harness::ItemText(d, shell::kImportEditFirst);
        harness::Press(d, shell::kImportReset);
        afterReset = harness::ItemText(d, shell::kImportEditFirst);
        harness::Press(d, win::IDCANCEL);
      },
      1);
  ImportByMenu(Host("short.txt"), store::kFileTypeTextByBlockCount);
  EXPECT_EQ(shown, "5000");
  EXPECT_EQ(afterReset, "10000");
  EXPECT_EQ(shell::GetImportBlockSize(), 5000);  // Cancel changed nothing
}

// ---- Text at delimiters ----

TEST_F(ExchangeProgramTest, ADelimiterImportTakesFilesUpTo65488Characters) {
  // Three bracketed blocks of 21,000 characters and plain text between them.
  const std::string block = "{" + Letters(21000) + "}";
  std::string text = block + block + block;
  // Each block is 21,002 characters with its brackets, three make 63,006, and 2,482 full stops
  // bring the file to exactly 65,488, the largest size accepted.
  const std::string fitting = text + std::string(65488 - text.size(), '.');
  WriteHostFile(Host("fits.txt"), fitting);
  std::string begin, minimum;
  harness::AnswerDialog(
      win::MAKEINTRESOURCE(shell::kDelimiterDialogId),
      [&](win::HWND d) {
        begin = harness::ItemText(d, shell::kImportEditFirst);
        minimum = harness::ItemText(d, shell::kImportEditMinimum);
        harness::SetText(d, shell::kImportEditMinimum, "0");  // 0 is accepted
        harness::Press(d, win::IDOK);
      },
      1);
  ImportByMenu(Host("fits.txt"), store::kFileTypeTextByDelimiters);
  EXPECT_EQ(begin, "{");
  EXPECT_EQ(minimum, "30");
  const std::vector<ObjectId> nodes = Nodes();
  ASSERT_EQ(nodes.size(), 4u);  // three blocks and the text around them
  EXPECT_EQ(TextOf(nodes[0]), block);
  // The node of surrounding text is made after the blocks it refers to, and it becomes the current
  // one.
  EXPECT_EQ(engine::GetCurrentObject(), nodes[3]);

  for (ObjectId n : Nodes()) engine::DeleteNode(n, engine::kDeleteQuiet);
  WriteHostFile(Host("large.txt"), fitting + ".");  // 65,489: no dialog is shown
  // No answer for the delimiter dialog is queued here, because the size is refused before that
  // dialog would open.
  harness::AnswerMessageBox("Cannot import by delimiters a file larger than 60K", win::IDOK, 1);
  ImportByMenu(Host("large.txt"), store::kFileTypeTextByDelimiters);
  EXPECT_TRUE(Logged("Cannot import by delimiters a file larger than 60K, try import by block count"));
  EXPECT_TRUE(Nodes().empty());
}

TEST_F(ExchangeProgramTest, TheDelimiterDialogChecksTheMinimumAndKeepsFutureDelimiters) {
  WriteHostFile(Host("marked.txt"), "before <<a block of text long enough>> after");
  harness::AnswerMessageBox("Minimum Chars/Block must be from 0 to 30,000", win::IDOK, 1);
  bool refused = false;
  harness::AnswerDialog(
      win::MAKEINTRESOURCE(shell::kDelimiterDialogId),
      [&](win::HWND d) {
        // One above the upper limit. The refusal is answered by the queued box, and the same
        // callback then corrects the fields and presses OK again.
        harness::SetText(d, shell::kImportEditMinimum, "30001");
        harness::Press(d, win::IDOK);
        refused = win::IsWindow(d) != 0;
        harness::SetText(d, shell::kImportEditFirst, "<<");
        harness::SetText(d, shell::kImportEditEnd, ">>");
        harness::SetText(d, shell::kImportEditMinimum, "5");
        // Current stays checked beside Future, so this OK both imports the file and keeps the
        // delimiters and the minimum for later imports.
        harness::ClickButton(d, shell::kImportFuture);  // and Current
        harness::Press(d, win::IDOK);
      },
      1);
  ImportByMenu(Host("marked.txt"), store::kFileTypeTextByDelimiters);
  EXPECT_TRUE(refused);
  const std::vector<ObjectId> nodes = Nodes();
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_EQ(TextOf(nodes[0]), "<<a block of text long enough>>");
  // The block keeps its delimiters in its own node, and its reference takes its place in the
  // surrounding text, with the spaces on either side kept.
  EXPECT_EQ(TextOf(nodes[1]), "before " + Reference(nodes[0]) + " after");
  EXPECT_STREQ(shell::GetBracketSettings().DelimBegin, "<<");
  EXPECT_EQ(shell::GetImportMinimumChars(), 5);

  // An empty file makes no node.
  for (ObjectId n : Nodes()) engine::DeleteNode(n, engine::kDeleteQuiet);
  // The dialog still opens for an empty file, so it needs an answer even though nothing is made.
  WriteHostFile(Host("empty.txt"), std::string());
  harness::AnswerDialog(win::MAKEINTRESOURCE(shell::kDelimiterDialogId),
                        [](win::HWND d) { harness::Press(d, win::IDOK); }, 1);
  ImportByMenu(Host("empty.txt"), store::kFileTypeTextByDelimiters);
  EXPECT_TRUE(Nodes().empty());
}

TEST_F(ExchangeProgramTest, AMissingFileIsAnOpenFailure) {
  // Queued for two uses, one for the text import and one for the picture. The exact log count
  // below shows that each failure raised a single message.
  harness::AnswerMessageBox("Open failure", win::IDOK, 2);
  EXPECT_EQ(shell::ImportTextFile(win::ProgramPathOf(Host("absent.txt")).c_str(), 256), 0);
  EXPECT_EQ(shell::ImportPicture(win::ProgramPathOf(Host("absent.wmf")).c_str()), 0);
  EXPECT_EQ(win::MessageBoxLog().size(), 2u);
}

// ---- Pictures ----

TEST_F(ExchangeProgramTest, APlaceableMetafileBecomesAPictureInPageUnits) {
  const std::vector<uint8_t> file = PlaceableFile();
  WriteHostFile(Host("drawing.wmf"), file);
  ImportByMenu(Host("drawing.wmf"), store::kFileTypeMetafile);
  const std::vector<ObjectId> nodes = Nodes();
  ASSERT_EQ(nodes.size(), 1u);
  const ObjectId box = nodes[0];
  EXPECT_EQ(store::GetObjectField(box, ObjectField::Shape), store::ShapeCode::Picture);
  // The frame is 2,880 by 1,440 at 1,440 to the inch, so two inches by one; at the page's 288
  // units to the inch that is 576 by 288.
  EXPECT_EQ(store::GetObjectField(box, ObjectField::Width), store::IntToFixedCoord(576));
  EXPECT_EQ(store::GetObjectField(box, ObjectField::Height), store::IntToFixedCoord(288));
  EXPECT_EQ(store::GetObjectField(box, ObjectField::LineType), 0);
  EXPECT_EQ(store::GetObjectField(box, ObjectField::Fill), 2);
  const auto picture = static_cast<store::BlockHandle>(store::GetObjectField(box, ObjectField::Picture));
  store::PictureRecord record{};
  ASSERT_EQ(store::ReadPictureRecord(picture, &record), 1);
  // The 22-byte placeable header is dropped and only the Windows metafile is kept: 40 words, or 80
  // bytes.
  EXPECT_EQ(record.size, file.size() - 22);
  EXPECT_EQ(record.frame.right, 576);
  EXPECT_EQ(record.frame.bottom, 288);
  EXPECT_EQ(record.width, 576);
  EXPECT_EQ(record.height, 288);
  std::vector<uint8_t> bits(record.size);
  ASSERT_EQ(store::GetPictureBits(picture, bits.data(), record.size), 1);
  // The metafile itself is stored byte for byte; scaling affects the frame and not the records.
  EXPECT_EQ(bits, std::vector<uint8_t>(file.begin() + 22, file.end()));
}

TEST_F(ExchangeProgramTest, AMalformedMetafileIsAnIncorrectFileType) {
  for (const Malformed& m : MalformedPlaceableFiles()) {
    SCOPED_TRACE(m.name);
    win::ClearMessageBoxLog();
    WriteHostFile(Host("bad.wmf"), m.bytes);
    harness::AnswerMessageBox("Incorrect file type", win::IDOK, 1);
    // Returns 0 and must leave no half-made picture node behind, whichever part of the file is
    // spoiled.
    EXPECT_EQ(shell::ImportPicture(win::ProgramPathOf(Host("bad.wmf")).c_str()), 0);
    EXPECT_TRUE(Logged("Incorrect file type"));
    EXPECT_TRUE(Nodes().empty());
  }
}

TEST_F(ExchangeProgramTest, ASelectedPictureExportsItsOwnMetafile) {
  const std::vector<uint8_t> file = PlaceableFile();
  WriteHostFile(Host("drawing.wmf"), file);
  ASSERT_EQ(shell::ImportPicture(win::ProgramPathOf(Host("drawing.wmf")).c_str()), 1);
  // With one picture selected its stored metafile is written out again under a new header, so the
  // output has the same length as the file that was imported.
  Select(Nodes()[0]);
  ExportByMenu(Host("again.wmf"), store::kFileTypeSelectionMetafile);
  const std::vector<uint8_t> out = ReadHostFile(Host("again.wmf"));
  ASSERT_EQ(out.size(), file.size());
  // The frame in page units at 288 to the inch, and the same metafile.
  const PlaceableHeader h = ParsePlaceable(out);
  EXPECT_EQ(h.key, 0x9AC6CDD7u);
  EXPECT_EQ(h.left, 0);
  EXPECT_EQ(h.top, 0);
  EXPECT_EQ(h.right, 576);
  EXPECT_EQ(h.bottom, 288);
  EXPECT_EQ(h.unitsPerInch, 288);
  // Checked against an XOR worked out from the written words, because the new frame and units give
  // a different sum from the source file's.
  EXPECT_EQ(h.checksum, h.xorOfWords);
  EXPECT_EQ(std::vector<uint8_t>(out.begin() + 22, out.end()), std::vector<uint8_t>(file.begin() + 22, file.end()));
}

TEST_F(ExchangeProgramTest, TwoSelectedObjectsExportOverTheirExtentGrownByFour) {
  const ObjectId a = AddBox(100, 100);
  const ObjectId b = AddBox(300, 200);
  store::Rect joint{};
  const ObjectId both[] = {a, b};
  // The joint bounds are taken from the store on their own, to give the exported frame something
  // independent to be compared with.
  store::GetObjectListBounds(both, 2, &joint);
  Select(a);
  engine::AddToSelection(b);
  harness::PumpUntilIdle();
  ASSERT_EQ(engine::GetSelectionCount(), 2);
  ExportByMenu(Host("two.wmf"), store::kFileTypeSelectionMetafile);
  const std::vector<uint8_t> out = ReadHostFile(Host("two.wmf"));
  // 40 bytes are the two headers, 22 and 18, so a longer file holds at least some records. This
  // also makes the header reads below stay inside the data.
  ASSERT_GT(out.size(), 40u);
  const PlaceableHeader h = ParsePlaceable(out);
  // Four units are added on each side, so the frame is eight wider and eight higher than the
  // bounds.
  EXPECT_EQ(h.left, joint.left - 4);
  EXPECT_EQ(h.top, joint.top - 4);
  EXPECT_EQ(h.right, joint.right + 4);
  EXPECT_EQ(h.bottom, joint.bottom + 4);
  EXPECT_EQ(h.checksum, h.xorOfWords);
  // The size field counts 16-bit words and leaves out the placeable header.
  EXPECT_EQ(h.metafileWords * 2, out.size() - 22);
}

TEST_F(ExchangeProgramTest, ThePageExportsAsAPlaceableMetafileThatImportsAgain) {
  AddBox(100, 100);
  AddBox(300, 200);
  ExportByMenu(Host("page.wmf"), store::kFileTypeMetafile);
  const std::vector<uint8_t> out = ReadHostFile(Host("page.wmf"));
  ASSERT_GT(out.size(), 40u);
  const PlaceableHeader h = ParsePlaceable(out);
  EXPECT_EQ(h.key, 0x9AC6CDD7u);
  EXPECT_EQ(h.unitsPerInch, 288);
  EXPECT_EQ(h.checksum, h.xorOfWords);
  EXPECT_EQ(h.metafileWords * 2, out.size() - 22);
  EXPECT_EQ(shell::GetLastExchangeType(), store::kFileTypeMetafile);

  ImportByMenu(Host("page.wmf"), store::kFileTypeMetafile);
  const std::vector<ObjectId> nodes = Nodes();
  // The two boxes drawn first and the picture just imported, which comes last.
  ASSERT_EQ(nodes.size(), 3u);
  // The file is already at 288 units to the inch, so the import must keep the frame's width
  // without scaling.
  EXPECT_EQ(store::GetObjectField(nodes[2], ObjectField::Width), store::IntToFixedCoord(static_cast<int16_t>(h.right - h.left)));
}

TEST_F(ExchangeProgramTest, ThePageExportsAsASixteenColourBitmapFile) {
  AddBox(100, 100);
  ExportByMenu(Host("page.bmp"), store::kFileTypeBitmap);
  const std::vector<uint8_t> out = ReadHostFile(Host("page.bmp"));
  // 118 bytes come before the pixels: 14 of file header, 40 of information header and 16 colours
  // of 4 bytes. The same figure must stand in the offset field at byte 10.
  ASSERT_GT(out.size(), 118u);
  EXPECT_EQ(out[0], 'B');
  EXPECT_EQ(out[1], 'M');
  EXPECT_EQ(U32(out, 2), out.size());  // the size field is the file's length
  EXPECT_EQ(U32(out, 6), 0u);
  EXPECT_EQ(U32(out, 10), 118u);
  EXPECT_EQ(U32(out, 14), 40u);        // the information header
  EXPECT_EQ(out[28] | (out[29] << 8), 4);  // bits per pixel
}

TEST_F(ExchangeProgramTest, AFailedExportLeavesTheOldFileAsItWasAndNoOther) {
  AddBox(100, 100);
  const std::vector<uint8_t> old = {'o', 'l', 'd', ' ', 'f', 'i', 'l', 'e'};
  for (uint32_t type : {store::kFileTypeMetafile, store::kFileTypeBitmap}) {
    SCOPED_TRACE(type);
    WriteHostFile(Host("kept.out"), old);
    win::ClearMessageBoxLog();
    harness::AnswerMessageBox("", win::IDOK);
    // Armed only after the old file is written, so the failure falls inside the export, and
    // cleared right after the call so that the checks have memory again.
    win::testing::FailGlobalAllocAfter(0);
    EXPECT_EQ(shell::ExportPicture(win::ProgramPathOf(Host("kept.out")).c_str(), type), 0);
    win::testing::ClearGlobalAllocFaults();
    EXPECT_FALSE(win::MessageBoxLog().empty());
    EXPECT_EQ(ReadHostFile(Host("kept.out")), old);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // The folder must hold the old file alone: a temporary or partial file left by the failed
    // export would show up here.
    EXPECT_EQ(names, (std::vector<std::string>{"kept.out"}));
  }
}

TEST_F(ExchangeProgramTest, AReadOnlyFileIsNotExportedOver) {
  AddBox(100, 100);
  const std::vector<uint8_t> old = {'k', 'e', 'e', 'p'};
  WriteHostFile(Host("locked.wmf"), old);
  std::filesystem::permissions(Host("locked.wmf"), std::filesystem::perms::owner_read);
  harness::AnswerMessageBox("Create failure", win::IDOK, 1);
  EXPECT_EQ(shell::ExportPicture(win::ProgramPathOf(Host("locked.wmf")).c_str(), store::kFileTypeMetafile), 0);
  EXPECT_TRUE(Logged("Create failure"));
  EXPECT_EQ(ReadHostFile(Host("locked.wmf")), old);
  // Write permission is given back so that the file can be replaced or removed afterwards.
  std::filesystem::permissions(Host("locked.wmf"), std::filesystem::perms::owner_all);
}

// ---- Page files and texts ----

TEST_F(ExchangeProgramTest, ThePageExportsAsAPageFileThatImportsAsANewPage) {
  AddBox(100, 100);
  AddBox(300, 200);
  ExportByMenu(Host("page.qvp"), store::kFileTypePage);
  ASSERT_TRUE(std::filesystem::exists(Host("page.qvp")));
  const int before = store::CountChildren(store::GetPageListHeader(1));
  // The import adds a page of its own and does not merge into the current one, so the list grows
  // by exactly one.
  ImportByMenu(Host("page.qvp"), store::kFileTypePage);
  EXPECT_EQ(store::CountChildren(store::GetPageListHeader(1)), before + 1);
}

// More pages below the current one than a scratch list holds, on two
// levels: every one goes into the page file.
TEST_F(ExchangeProgramTest, APageWithAllItsSubpagesExportsWholePastTwoHundred) {
  // Puts a small node on the parent page and links it to a new page in both directions: RefineId
  // leads down to the subpage and ParentCoarseNode leads back up to the node. The subpage is
  // returned so that it can be given a child in turn.
  auto refine = [](ObjectId parentPage, int16_t x) {
    const ObjectId node = engine::testing::AddBoxToPage(parentPage, x, 100, 4, 4);
    const ObjectId sub = engine::CreatePage(1, nullptr, nullptr);
    store::SetObjectField(node, ObjectField::NodeState, 2);  // coarse
    store::SetObjectField(node, ObjectField::RefineId, static_cast<int32_t>(sub));
    store::SetObjectField(sub, ObjectField::ParentCoarseNode, static_cast<int32_t>(node));
    return sub;
  };
  std::vector<ObjectId> below;
  // Nodes 4 wide are set 5 apart, so they do not overlap; the last one stands at 1,030.
  for (int i = 0; i < 205; ++i) below.push_back(refine(page, static_cast<int16_t>(10 + 5 * i)));
  // The first and the last subpage each get one of their own, so the second level is reached from
  // both ends of the long list.
  refine(below[0], 50);  // one level further down
  refine(below[204], 50);
  harness::PumpUntilIdle();
  const int before = store::CountChildren(store::GetPageListHeader(1));
  // The starting page, its 205 subpages and the two below them make 208.
  ASSERT_EQ(before, 1 + 205 + 2);
  char path[128], title[128] = {}, directory[128] = {};
  // The export takes character arrays, so the path is copied into one; snprintf cuts it at 127
  // characters and always ends it.
  std::snprintf(path, sizeof path, "%s", win::ProgramPathOf(Host("tree.qvp")).c_str());
  ASSERT_NE(shell::ExportPageFile(path, title, directory, store::kFileTypePageAndSubpages), 0);
  ImportByMenu(Host("tree.qvp"), store::kFileTypePage);
  // Importing adds the full tree again, so 208 pages become 416. A page lost in either direction
  // would make the total smaller.
  EXPECT_EQ(store::CountChildren(store::GetPageListHeader(1)), 2 * before);
}

TEST_F(ExchangeProgramTest, TheSelectedObjectsTextExportsAsATextFile) {
  const ObjectId box = AddBox(100, 100);
  engine::ReplaceObjectText(box, "exported words");
  harness::PumpUntilIdle();
  Select(box);
  ExportByMenu(Host("words.txt"), store::kFileTypeText);
  // The whole file is compared, so no line end, terminator or header may be added to the text.
  EXPECT_EQ(ReadHostText(Host("words.txt")), "exported words");
}

}  // namespace
