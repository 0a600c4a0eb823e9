// DDX files through File > Export... and File > Import...: the bytes written
// for each layout option (the expected files written out by hand), a round
// trip into a second dictionary, and the messages and outcomes of malformed
// or conflicting lines.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dictionary/ddx_exchange.h"
#include "exchange/report_engine.h"
#include "method/method_settings.h"
#include "platform/commdlg/file_dialog.h"
#include "platform/kernel/file_paths.h"
#include "shell/method_services.h"
#include "tests/dictionary/browse_program_fixture.h"

namespace dictionary {
namespace {

constexpr uint16_t kImport = 10122;
constexpr uint16_t kExport = 10121;

// Drives export and import through the real menu commands, with file dialogs, message boxes and
// the Entry Exists dialog answered in advance. Answers must therefore be set before the command
// that needs them.
class DdxProgramTest : public testing::BrowseProgramTest {
 protected:
  void SetUp() override {
    BrowseProgramTest::SetUp();
    exchange::ResetReportSettings();
    // Comma separated, quoted and without brackets: the layout that the expected lines and the
    // import files are written in, unless a case says otherwise.
    SetLayout(4, 1, 0);
    // Option 34 turns type lines on, 35 turns record lines on, and 36 picks the content: 1 for
    // everything, 2 for a single type, 3 for a single record.
    method::SetOption(34, 1);
    method::SetOption(35, 1);
    method::SetOption(36, 1);
  }
  // A separator of 4 writes commas and 5 writes tabs.
  static void SetLayout(int separator, int quoted, int brackets) {
    method::SetOption(37, separator);
    method::SetOption(38, quoted);
    method::SetOption(39, brackets);
  }
  // Part {integer Count, string Name}, kind node, shape box, with two records.
  void MakePartType() {
    // The digit before a field name is its type: 1 is exported as integer and 3 as string, and 4
    // with "/Part" after the name is a structure field that refers to Part.
    part = StoreType("Part", "1Count\r3Name\r");
    SetRecordTypeKind(part, 4);
    SetRecordTypeShape(part, 1);
    WriteTypeDefinition(part, 2, 0);
    Commit(part, "P1", {"5", "Big"});
    // The value has a quote, a comma and a backslash, the characters that need escaping in the
    // default layout.
    Commit(part, "P2", {"7", "a\"b,c\\d"});
  }
  std::string PathOf(const std::string& name) const { return win::ProgramPathOf(folder + "/" + name); }
  // Binary mode keeps the CR LF pairs for comparison. A file that cannot be opened reads as empty
  // text.
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The DDX choice of the command's dialog (1-based).
  win::DWORD DdxFilter(uint16_t command) {
    // Opens the dialog once and cancels it, just to learn which filters it offers. The position is
    // looked up rather than fixed, so other formats may be added or moved.
    win::CancelFileDialog();
    EXPECT_TRUE(harness::ChooseMenu(Frame(), command));
    harness::PumpUntilIdle();
    const auto& filters = win::LastFileDialogRequest().filters;
    for (size_t i = 0; i < filters.size(); ++i)
      if (filters[i].first == "Dictionary Export Files(*.DDX)") return static_cast<win::DWORD>(i + 1);
    ADD_FAILURE() << "DDX not offered";
    return 0;
  }
  std::string Export(const std::string& name) {
    // This runs the command once with a cancelled dialog, so the real answer must be set after it.
    const win::DWORD filter = DdxFilter(kExport);
    win::AnswerFileDialog(PathOf(name), filter);
    EXPECT_TRUE(harness::ChooseMenu(Frame(), kExport));
    harness::PumpUntilIdle();
    return ReadFile(folder + "/" + name);
  }
  void Import(const std::string& name, const std::string& content) {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // import opens it.
    std::ofstream(folder + "/" + name, std::ios::binary) << content;
    const win::DWORD filter = DdxFilter(kImport);
    // Cleared after the filter lookup, so the log afterwards holds just the boxes of the import
    // itself.
    win::ClearMessageBoxLog();
    win::AnswerFileDialog(PathOf(name), filter);
    EXPECT_TRUE(harness::ChooseMenu(Frame(), kImport));
    harness::PumpUntilIdle();
  }
  // Each Entry Exists question in turn gets the next answer; the questions.
  void AnswerEntries(std::vector<int> answers) {
    questions.clear();
    // The dialog callback runs after this function has returned, so it shares ownership of the
    // queue instead of referring to a local.
    auto queue = std::make_shared<std::deque<int>>(answers.begin(), answers.end());
    win::AnswerDialog(win::MAKEINTRESOURCE(kEntryExistsDialog), [this, queue](win::HWND d) {
      questions.push_back(harness::ItemText(d, 5));
      // Once the answers are used up, further questions get Skip. They are still recorded, so a
      // test that compares the questions notices them.
      const int answer = queue->empty() ? kAnswerSkip : queue->front();
      if (!queue->empty()) queue->pop_front();
      harness::Press(d, answer);
    });
  }
  // An absent record gives an empty vector, which the tests use as the sign that it does not
  // exist. A record found gives one value for each field its type has now, so the size also shows
  // a conversion.
  static std::vector<std::string> Values(int16_t type, const std::string& name) {
    FieldList list = NewFieldList(kMaxRecordFields);
    std::vector<std::string> values;
    if (ReadDictionaryRecord(type, name.c_str(), list) == 1) {
      for (int16_t i = 0; i < GetRecordTypeFieldCount(type); ++i) values.push_back(GetFieldString(GetField(list, i)));
    }
    FreeFieldList(list);
    return values;
  }

  int16_t part = 0;
  std::vector<std::string> questions;
};

// The number packs the kind above the shape: kind 4 and shape 1 give 0x00040001. The 2 after it is
// the number of type and name pairs that follow.
const char kTypeLine[] = "RECORD_TYPE,\"Part\",0x00040001,2,integer,\"Count\",string,\"Name\"\r\n\r\n";
const char kP1Line[] = "RECORD,\"Part\",\"P1\",\"5\",\"Big\"\r\n\r\n";
// In the file the value reads a\"b\,c\\d: quote, separator and backslash each get a backslash in
// front. With tabs as separator the comma is left bare, as the tab case below shows.
const char kP2Line[] = "RECORD,\"Part\",\"P2\",\"7\",\"a\\\"b\\,c\\\\d\"\r\n\r\n";

TEST_F(DdxProgramTest, ExportWritesTheLinesTheOptionsAskFor) {
  MakePartType();
  struct Case {
    const char* what;
    int separator, quoted, brackets, types, records, content;
    const char* single[3];  // SingleRec, RecType, Recname
    std::string expected;
  };
  const std::string all = std::string(kTypeLine) + kP1Line + kP2Line;
  // Cases with {} leave the three single-export names unset. A type or record that does not exist
  // gives an empty file rather than an error.
  const Case cases[] = {
      {"default", 4, 1, 0, 1, 1, 1, {}, all},
      {"tab", 5, 1, 0, 1, 1, 1, {},
       "RECORD_TYPE\t\"Part\"\t0x00040001\t2\tinteger\t\"Count\"\tstring\t\"Name\"\r\n\r\n"
       "RECORD\t\"Part\"\t\"P1\"\t\"5\"\t\"Big\"\r\n\r\n"
       "RECORD\t\"Part\"\t\"P2\"\t\"7\"\t\"a\\\"b,c\\\\d\"\r\n\r\n"},
      {"brackets", 4, 1, 1, 1, 1, 1, {},
       "RECORD_TYPE,\"Part\",0x00040001,2,{{integer,\"Count\"},{string,\"Name\"}}\r\n\r\n"
       "RECORD,\"Part\",\"P1\",{\"5\",\"Big\"}\r\n\r\n"
       "RECORD,\"Part\",\"P2\",{\"7\",\"a\\\"b\\,c\\\\d\"}\r\n\r\n"},
      {"unquoted", 4, 0, 0, 1, 0, 1, {}, "RECORD_TYPE,Part,0x00040001,2,integer,Count,string,Name\r\n\r\n"},
      {"no type lines", 4, 1, 0, 0, 1, 1, {}, std::string(kP1Line) + kP2Line},
      {"single type", 4, 1, 0, 0, 1, 2, {"Part", "", ""}, std::string(kP1Line) + kP2Line},
      {"single type missing", 4, 1, 0, 0, 1, 2, {"Nope", "", ""}, ""},
      {"single record", 4, 1, 0, 0, 1, 3, {"", "Part", "P2"}, kP2Line},
      {"single record missing", 4, 1, 0, 0, 1, 3, {"", "Part", "P9"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetLayout(c.separator, c.quoted, c.brackets);
    method::SetOption(34, c.types);
    method::SetOption(35, c.records);
    method::SetOption(36, c.content);
    const uint16_t keys[] = {62601, 62602, 62603};
    // Null entries are not stored, while "" is, so the single-record cases also blank the type
    // name left by the single-type cases.
    for (int i = 0; i < 3; ++i)
      if (c.single[i]) shell::StoreSettingString(c.single[i], 62600, keys[i]);
    EXPECT_EQ(Export("out.ddx"), c.expected);
  }
}

TEST_F(DdxProgramTest, AnExportReadsBackIntoAnotherDictionaryAsItWas) {
  MakePartType();
  // A second type whose record refers to P1 brings a structure reference, a naming style and
  // another kind into the round trip.
  const int16_t holder = StoreType("Holder", "4Piece/Part\r");
  SetRecordTypeNamingStyle(holder, 1);
  SetRecordTypeKind(holder, 16);
  WriteTypeDefinition(holder, 1, 0);
  Commit(holder, "H", {"P1"});
  const std::string first = Export("first.ddx");

  // Both boxes are answered ahead of the calls that raise them, one use apiece.
  harness::AnswerMessageBox("If you have altered", win::IDOK, 1);
  NotifyDictionaryOfCommand(111);
  harness::AnswerMessageBox("Do you want to save", win::IDNO, 1);
  NewDocument();
  Attach(folder + "/second", "Document1");
  Import("first.ddx", first);
  EXPECT_TRUE(win::MessageBoxLog().empty());
  // Types are looked up by name, because part and holder are numbers from the first dictionary.
  const int16_t p = FindRecordTypeByName("Part");
  const int16_t h = FindRecordTypeByName("Holder");
  ASSERT_NE(p, 0);
  ASSERT_NE(h, 0);
  EXPECT_EQ(GetRecordTypeKind(p), 4);
  EXPECT_EQ(GetRecordTypeShape(p), 1);
  // The type line has no dialog number in it, so this value does not come from the file.
  EXPECT_EQ(GetRecordTypeDialog(p), 402);
  EXPECT_EQ(GetRecordTypeNamingStyle(h), 1);
  EXPECT_EQ(GetRecordTypeKind(h), 16);
  EXPECT_EQ(Values(p, "P2"), (std::vector<std::string>{"7", "a\"b,c\\d"}));
  // The imported structure reference is known to its target.
  EXPECT_EQ(HasStructureBackReference(h, "H", p, "P1"), 1);
  // The second export matches byte for byte, so order, escapes and type attributes all survived
  // the trip.
  EXPECT_EQ(Export("second.ddx"), first);
}

TEST_F(DdxProgramTest, MalformedAndConflictingLinesGetTheirMessages) {
  MakePartType();
  // With "12" the record is 2 + 1,489 = 1,491 bytes, one over the limit. With "1" it is exactly
  // 1,490 and is accepted.
  const std::string longValue(1489, 'x');
  // Line numbers are the line ends read so far: a line's own and the empty
  // line after it once the line has been read.
  struct Case {
    const char* what;
    std::string file;
    std::vector<std::string> messages;
    std::vector<std::string> imported;  // records of Part read afterwards
  };
  // Malformed lines end the import, so a good N2 after one is not read. An oversized record is
  // merely skipped. An empty first line and a file that stops inside a line end it without a
  // message.
  const Case cases[] = {
      {"empty first line", "\r\nRECORD,\"Part\",\"N1\",\"1\",\"n\"\r\n\r\n", {}, {}},
      {"tab separated",
       "RECORD\t\"Part\"\t\"N1\"\t\"1\"\t\"n\"\r\n\r\n",
       {"Error:Illegal first field at line 1"}, {}},
      {"brackets",
       "RECORD,\"Part\",\"N1\",{\"1\",\"n\"}\r\n\r\n",
       {"Error:Syntax error at line 2"}, {}},
      {"unknown keyword, then the next field as keyword",
       "FOO,RECORD,\"Part\",\"N1\",\"1\",\"n\"\r\n\r\n",
       {"Error:Illegal first field at line 0"}, {"N1"}},
      {"too few values",
       "RECORD,\"Part\",\"N1\",\"1\"\r\n\r\nRECORD,\"Part\",\"N2\",\"2\",\"m\"\r\n\r\n",
       {"Error:Field count mismatch at line 2", "Error:Syntax error at line 2"}, {}},
      {"too few fields",
       "RECORD,\"Part\",\"N1\"\r\n\r\n",
       {"Error:Illegal number of fields at line 2", "Error:Syntax error at line 2"}, {}},
      {"type line whose count differs from its pairs",
       "RECORD_TYPE,\"T\",0x0,2,integer,\"A\"\r\n\r\nRECORD,\"Part\",\"N1\",\"1\",\"n\"\r\n\r\n",
       {"Error:Syntax error at line 2"}, {}},
      {"a record over the limit is refused and the next one read",
       "RECORD,\"Part\",\"N1\",\"12\",\"" + longValue + "\"\r\n\r\nRECORD,\"Part\",\"N2\",\"1\",\"" +
           longValue + "\"\r\n\r\n",
       {"Error:Record size (1491) exceeds (1490) byte limit. Please reduce the size."}, {"N2"}},
      {"end of file inside a line", "RECORD,\"Part\",\"N1\",\"1\",\"n", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    harness::AnswerMessageBox("", win::IDOK, -1);
    Import("bad.ddx", c.file);
    std::vector<std::string> shown;
    for (const auto& box : win::MessageBoxLog()) shown.push_back(box.caption + ":" + box.text);
    // The whole list is compared, so an extra or missing box fails the case as well as a wrong
    // text.
    EXPECT_EQ(shown, c.messages);
    std::vector<std::string> imported;
    for (const char* name : {"N1", "N2"})
      if (!Values(part, name).empty()) imported.push_back(name);
    EXPECT_EQ(imported, c.imported);
    // Removes what the case imported, or the next case would find N1 or N2 present and raise the
    // Entry Exists question.
    for (const std::string& name : imported) DeleteDictionaryRecord(part, name.c_str());
    win::ClearDialogAnswers();
  }
}

TEST_F(DdxProgramTest, ExistingEntriesAreAskedAboutAndReplacedTypesConvertTheirRecords) {
  MakePartType();
  // Replace All on the first existing record replaces the rest unasked.
  AnswerEntries({kAnswerReplaceAll});
  Import("again.ddx", std::string(kP1Line) + kP2Line +
                          "RECORD,\"Part\",\"P1\",\"6\",\"Small\"\r\n\r\n");
  EXPECT_EQ(questions, (std::vector<std::string>{"Record (P1) of Type (Part) Already Exists"}));
  EXPECT_EQ(Values(part, "P1"), (std::vector<std::string>{"6", "Small"}));

  // Skip leaves the record; Cancel ends the import.
  AnswerEntries({kAnswerSkip, kAnswerCancel});
  Import("again.ddx", "RECORD,\"Part\",\"P1\",\"1\",\"a\"\r\n\r\nRECORD,\"Part\",\"P2\",\"2\",\"b\"\r\n\r\n"
                      "RECORD,\"Part\",\"N1\",\"3\",\"c\"\r\n\r\n");
  EXPECT_EQ(questions.size(), 2u);
  EXPECT_EQ(Values(part, "P1"), (std::vector<std::string>{"6", "Small"}));
  EXPECT_TRUE(Values(part, "N1").empty());

  // A missing type is asked about: No ends the import.
  harness::AnswerMessageBox("Doesn't Exist", win::IDNO, 1);
  Import("missing.ddx", "RECORD,\"Nope\",\"X\",\"1\"\r\n\r\nRECORD,\"Part\",\"N1\",\"3\",\"c\"\r\n\r\n");
  ASSERT_EQ(win::MessageBoxLog().size(), 1u);
  EXPECT_EQ(win::MessageBoxLog()[0].text, "Type (Nope) Doesn't Exist for Record (X). Continue?");
  EXPECT_TRUE(Values(part, "N1").empty());

  // The type replaced with three fields: its records are rewritten to
  // three; kind, shape and style outside their sets read as 0; names are
  // cut to 63.
  const std::string longName(70, 'n');
  AnswerEntries({kAnswerReplace});
  // In 0x09070003 the shape 3 is kept, while the kind 7 and the 09 above it are not accepted and
  // become 0. In 0x00050008 the shape 8 is refused too.
  Import("type.ddx",
         "RECORD_TYPE,\"Part\",0x09070003,3,integer,\"Count\",string,\"Name\",real,\"Weight\"\r\n\r\n"
         "RECORD_TYPE,\"" + longName + "\",0x00050008,1,string,\"" + longName + "\"\r\n\r\n");
  // The type with the long name is new, so Part alone is asked about.
  EXPECT_EQ(questions, (std::vector<std::string>{"Record Type (Part) Already Exists"}));
  EXPECT_EQ(GetRecordTypeFieldCount(part), 3);
  EXPECT_EQ(GetRecordTypeKind(part), 0);
  EXPECT_EQ(GetRecordTypeShape(part), 3);
  EXPECT_EQ(GetRecordTypeNamingStyle(part), 0);
  // Existing values keep their places and the added third field is filled with "undefined".
  EXPECT_EQ(Values(part, "P1"), (std::vector<std::string>{"6", "Small", "undefined"}));
  const int16_t cut = FindRecordTypeByName(longName.substr(0, 63).c_str());
  ASSERT_NE(cut, 0);
  EXPECT_EQ(GetRecordTypeShape(cut), 0);
  char field[kDictionaryNameSize];
  GetFieldDefinition(static_cast<const char*>(store::GetHandleData(GetRecordTypeFields(cut))), 0, field, 1);
  // A field name keeps 62 characters, one fewer than a type name.
  EXPECT_EQ(std::string(field), longName.substr(0, 62));

  // A structure field replaced by a string: the record it named loses its
  // line and, referred to by nobody else, goes as a commit would take it.
  const int16_t holder = StoreType("Holder", "4Piece/Part\r");
  Commit(holder, "H", {"P2"});
  // Confirms that the reference exists first, so that the loss of P2 below can be put down to the
  // import.
  ASSERT_EQ(HasStructureBackReference(holder, "H", part, "P2"), 1);
  AnswerEntries({kAnswerReplace});
  Import("retype.ddx", "RECORD_TYPE,\"Holder\",0x0,2,string,\"Note\",structure,\"Other/Part\"\r\n\r\n");
  // The old reference stays as plain text in what is now a string field, and the new structure
  // field starts as "undefined", so nothing refers to P2 any longer.
  EXPECT_EQ(Values(holder, "H"), (std::vector<std::string>{"P2", "undefined"}));
  EXPECT_TRUE(Values(part, "P2").empty());
  // P1 has no references either but lost none in this import, so it stays, with its three fields.
  EXPECT_EQ(Values(part, "P1").size(), 3u);
}

}  // namespace
}  // namespace dictionary
