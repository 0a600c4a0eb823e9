// Glossary files through File > Export... and File > Import... with the GLS
// type, as a person runs them: the bytes written for a small glossary (the
// expected file written out by hand), the outcomes of lines of each kind,
// and a file read back into its own model and into an empty one.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "exchange/report_engine.h"
#include "idef0/activity_boxes.h"
#include "idef0/glossary_files.h"
#include "idef0/glossary_links.h"
#include "idef0/glossary_persistence.h"
#include "idef0/glossary_store.h"
#include "platform/commdlg/file_dialog.h"
#include "platform/kernel/file_paths.h"
#include "platform/user/message_box.h"
#include "store/memory_blocks.h"
#include "tests/method/method_program_fixture.h"

namespace {

using store::ObjectId;

constexpr uint16_t kImport = 10122;
constexpr uint16_t kExport = 10121;
// Scale from the plain page units used in these tests to stored coordinates: 200 * kPoint is
// 6553600.
constexpr store::FixedCoord kPoint = 32768;

// Copies a far block into a string and frees the block, so the pointer is dead after the call.
// Null gives an empty string, which makes a missing text and an empty one look alike.
std::string Take(char* text) {
  std::string s = text ? text : "";
  if (text) store::FreeFar(text);
  return s;
}

// A snapshot of one glossary entry by value, compared field by field. The tests fill it by
// position, so the order of the fields matters. Organization, Type and Quantity are not part of it
// and need checks of their own.
struct Entry {
  int32_t type;
  std::string name;
  int32_t number;
  ObjectId owner;
  std::string aliases, definition;
  bool operator==(const Entry&) const = default;
};

// Lets googletest print readable entries when a comparison fails; it has to stay in the namespace
// of Entry to be found.
std::ostream& operator<<(std::ostream& out, const Entry& e) {
  return out << "{" << e.type << " \"" << e.name << "\" #" << e.number << " @" << e.owner << " \"" << e.aliases
             << "\" \"" << e.definition << "\"}";
}

class GlsFileTest : public method_test::MethodProgramTest {
 protected:
  void SetUp() override {
    MethodProgramTest::SetUp();
    idef0::FreeGlossaryStore();
    exchange::ResetReportSettings();
    win::ClearMessageBoxLog();
  }
  // Undoes the setup in reverse: the glossary and report settings go first, while the program of
  // the base fixture is still up.
  void TearDown() override {
    idef0::FreeGlossaryStore();
    exchange::ResetReportSettings();
    MethodProgramTest::TearDown();
  }

  static std::string HostPath(const std::string& name) { return startup_test::WindowsDirectory() + "/" + name; }
  // Binary mode keeps each \r\n as written, so exports compare byte for byte. A file that can't be
  // opened reads as an empty string.
  static std::string ReadFile(const std::string& name) {
    std::ifstream in(HostPath(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The GLS choice of the command's dialog (1-based).
  win::DWORD GlsFilter(uint16_t command) {
    // Runs the command once with its dialog cancelled, just to see which filters it offered. The
    // position is looked up for each command rather than fixed; 0 comes back, with a failure, when
    // GLS is missing.
    win::CancelFileDialog();
    EXPECT_TRUE(harness::ChooseMenu(Frame(), command));
    harness::PumpUntilIdle();
    const auto& filters = win::LastFileDialogRequest().filters;
    for (size_t i = 0; i < filters.size(); ++i)
      if (filters[i].first == "Glossary Files(*.GLS)") return static_cast<win::DWORD>(i + 1);
    ADD_FAILURE() << "GLS not offered";
    return 0;
  }
  std::string Export(const std::string& name) {
    // Must come before the answer below is set, since GlsFilter sets a dialog answer of its own
    // and runs the command. One Export therefore opens the dialog twice.
    const win::DWORD filter = GlsFilter(kExport);
    win::AnswerFileDialog(win::ProgramPathOf(HostPath(name)), filter);
    EXPECT_TRUE(harness::ChooseMenu(Frame(), kExport));
    harness::PumpUntilIdle();
    return ReadFile(name);
  }
  // The messages the import showed.
  std::vector<std::string> Import(const std::string& name, const std::string& content) {
    // The temporary stream closes at the end of this statement, so the content is on disk before
    // the import opens the file.
    std::ofstream(HostPath(name), std::ios::binary) << content;
    const win::DWORD filter = GlsFilter(kImport);
    // Cleared after the cancelled run of GlsFilter, so the log read below holds just what the real
    // import showed.
    win::ClearMessageBoxLog();
    win::AnswerMessageBox("", win::IDOK, 1);
    win::AnswerFileDialog(win::ProgramPathOf(HostPath(name)), filter);
    EXPECT_TRUE(harness::ChooseMenu(Frame(), kImport));
    harness::PumpUntilIdle();
    std::vector<std::string> texts;
    for (const auto& box : win::MessageBoxLog()) texts.push_back(box.caption + ":" + box.text);
    return texts;
  }

  static int32_t AddEntry(int32_t type, const char* name, int32_t number = 0, ObjectId owner = 0,
                          const char* aliases = "", const char* definition = "") {
    const int32_t id = idef0::NewGlossaryEntry();
    // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a value.
    EXPECT_NE(id, 0);
    idef0::SetGlossaryEntryTypeAndName(id, type, name);
    idef0::SetGlossaryEntryNumber(id, number);
    idef0::SetGlossaryEntryOwner(id, owner);
    idef0::SetGlossaryEntryAliases(id, aliases);
    idef0::SetGlossaryEntryDefinition(id, definition);
    return id;
  }
  // NextGlossaryEntry is given no id, so the walk keeps its place outside this function. Gathering
  // the ids first lets callers read or delete entries without disturbing a walk under way.
  static std::vector<int32_t> Ids() {
    std::vector<int32_t> ids;
    for (int32_t id = idef0::FirstGlossaryEntry(idef0::kGlossaryAllTypes); id;
         id = idef0::NextGlossaryEntry(idef0::kGlossaryAllTypes))
      ids.push_back(id);
    return ids;
  }
  // Keeps the order of the walk, so comparing two results checks the order of the entries as well
  // as their content.
  static std::vector<Entry> Entries() {
    std::vector<Entry> entries;
    for (int32_t id : Ids())
      entries.push_back({idef0::GetGlossaryEntryType(id), Take(idef0::GetGlossaryEntryName(id)),
                         idef0::GetGlossaryEntryNumber(id), idef0::GetGlossaryEntryOwner(id),
                         Take(idef0::GetGlossaryEntryAliases(id)), Take(idef0::GetGlossaryEntryDefinition(id))});
    return entries;
  }
  static void ClearGlossary() {
    for (int32_t id : Ids()) idef0::DeleteGlossaryEntry(id);
  }

  // A small glossary of every kind of line: an activity of a box with an
  // organization, an ICOM whose owner carries Type and Quantity, an entity
  // with its number and a role name; quotes, backslashes and a definition
  // of two lines among the texts.
  void MakeSmallGlossary() {
    // The entry of this box is added with number 0, yet its exported line carries 2, the number of
    // the box.
    box = idef0::CreateActivityBox(200 * kPoint, 150 * kPoint, "2");
    label = AddBox(400, 150, 60, 20);
    activity = AddEntry(idef0::kGlossaryActivity, "Make \"Parts\"", 0, box, "Shop", "Cut\r\nand drill");
    idef0::SetActivityOrganization(box, "Plant \"2\"");
    icom = AddEntry(idef0::kGlossaryIcom, "Raw stock", 0, label, "", "Bars\\rods");
    idef0::SetIcomGlossaryStrings(icom, "Steel", "10 t");
    AddEntry(idef0::kGlossaryEntity, "Part", 12, 0, "Piece, item", "");
    AddEntry(idef0::kGlossaryRoleName, "C:\\Stock");
  }
  // The fields are name, type, number, aliases, definition and owner, then the extras:
  // organization for an activity, Type and Quantity for an ICOM. Extras stand without quotes
  // around them, but quotes inside are still escaped. Call it after MakeSmallGlossary, whose box
  // and label ids go into the text. The lines are in name order, not in the order the entries were
  // added.
  std::string SmallGlossaryFile() const {
    return "\"C:\\\\Stock\", Role Name, 0, \"\", \"\", 0\r\n"
           "\"Make \\\"Parts\\\"\", Activity, 2, \"Shop\", \"Cut\r\nand drill\", " +
           std::to_string(box) + ", Plant \\\"2\\\"\r\n"
           "\"Part\", Entity, 12, \"Piece, item\", \"\", 0\r\n"
           "\"Raw stock\", Icom, 0, \"\", \"Bars\\\\rods\", " + std::to_string(label) + ", Steel, 10 t\r\n";
  }

  // All 0 until MakeSmallGlossary fills them in.
  ObjectId box = 0, label = 0;
  int32_t activity = 0, icom = 0;
};

TEST_F(GlsFileTest, ExportWritesOneLineOfEachEntryInNameOrder) {
  MakeSmallGlossary();
  EXPECT_EQ(Export("small.gls"), SmallGlossaryFile());
  // A long definition has no line limit.
  const std::string longText(40000, 'd');
  idef0::SetGlossaryEntryDefinition(activity, longText.c_str());
  EXPECT_NE(Export("long.gls").find("\"" + longText + "\""), std::string::npos);
}

TEST_F(GlsFileTest, AFileReadBackIntoItsModelChangesNothing) {
  MakeSmallGlossary();
  const std::vector<Entry> before = Entries();
  const std::string file = Export("small.gls");
  EXPECT_TRUE(Import("small.gls", file).empty());
  EXPECT_EQ(Entries(), before);
  // The second export also covers the organization, Type and Quantity, which Entries leaves out.
  EXPECT_EQ(Export("again.gls"), file);
}

TEST_F(GlsFileTest, IntoAnEmptyModelEntriesComeWithoutOwnersAndActivitiesWithoutNumbers) {
  MakeSmallGlossary();
  const std::string file = Export("small.gls");
  ClearGlossary();
  ASSERT_TRUE(Entries().empty());
  EXPECT_TRUE(Import("small.gls", file).empty());
  // The owner ids in the file are not taken over, and the activity's 2 is dropped with its box,
  // while the entity keeps its own 12.
  EXPECT_EQ(Entries(), (std::vector<Entry>{
                           {idef0::kGlossaryRoleName, "C:\\Stock", 0, 0, "", ""},
                           {idef0::kGlossaryActivity, "Make \"Parts\"", 0, 0, "Shop", "Cut\r\nand drill"},
                           {idef0::kGlossaryEntity, "Part", 12, 0, "Piece, item", ""},
                           {idef0::kGlossaryIcom, "Raw stock", 0, 0, "", "Bars\\rods"},
                       }));
  // The whole read undoes as one step.
  Command(120);
  EXPECT_TRUE(Entries().empty());
}

TEST_F(GlsFileTest, ImportedLinesAddUpdateSkipOrEndTheImport) {
  // Put in afresh before each case, so every expected list has to account for it.
  const Entry kept{idef0::kGlossaryEntity, "Part", 3, 0, "al", "old"};
  struct Case {
    const char* what;
    std::string file;
    std::vector<std::string> messages;
    std::vector<Entry> entries;  // besides the kept entity, in name order
  };
  const Entry a{idef0::kGlossaryEntity, "A", 1, 0, "", ""};
  // Its line mostly comes last in a file and serves as a probe: Z among the entries means the
  // import went on past the line under test, its absence that the import stopped there.
  const Entry z{idef0::kGlossaryEntity, "Z", 26, 0, "", ""};
  const Case cases[] = {
      {"a five-field line ends the import silently",
       "\"A\", Entity, 1, \"\", \"\", 0\r\n\"B\", Entity, 2, \"\", \"\"\r\n\"Z\", Entity, 26, \"\", \"\", 0\r\n",
       {}, {a, kept}},
      {"a syntax error reports the line ends before it, those of a definition too",
       "\"A\", Entity, 1, \"\", \"x\r\ny\", 0\r\nB, Entity, 2, \"\", \"\", 0\r\n\"Z\", Entity, 26, \"\", \"\", 0\r\n",
       {"Error:Syntax error at line 2"}, {{idef0::kGlossaryEntity, "A", 1, 0, "", "x\r\ny"}, kept}},
      {"a syntax error in the first line", "\"A\", Entity, 1, \"\", x, 0\r\n",
       {"Error:Syntax error at line 0"}, {kept}},
      {"a type of none of the six names is skipped",
       "\"A\", entity, 1, \"\", \"\", 0\r\n\"B\", Thing, 2, \"\", \"\", 0\r\n\"Z\", Entity, 26, \"\", \"\", 0\r\n",
       {}, {kept, z}},
      {"found by name in any case: definition and aliases replaced, the rest kept",
       "\"part\", Entity, 99, \"\", \"new\", 0\r\n", {}, {{idef0::kGlossaryEntity, "Part", 3, 0, "", "new"}}},
      {"fields past the ninth, empty lines and a last line without its end",
       "\"A\", Entity, 1, \"\", \"\", 0, a, b, c, d, e\r\n\r\n\r\n\"Z\", Entity, 26, \"\", \"\", 0", {}, {a, kept, z}},
      {"numbers are signed 16-bit after blanks, up to the first other character",
       "\"A\", Entity,   -7x, \"\", \"\", 0\r\n\"Z\", Entity, 65562, \"\", \"\", 0\r\n", {},
       {{idef0::kGlossaryEntity, "A", -7, 0, "", ""}, kept, z}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes what the case before it imported, so the cases don't depend on their order.
    ClearGlossary();
    AddEntry(kept.type, kept.name.c_str(), kept.number, 0, kept.aliases.c_str(), kept.definition.c_str());
    EXPECT_EQ(Import("case.gls", c.file), c.messages);
    EXPECT_EQ(Entries(), c.entries);
  }
}

TEST_F(GlsFileTest, ExtraFieldsGoToTheOwnersOfEntriesFoundUnderThem) {
  MakeSmallGlossary();
  // A real box that owns no entry, so a line can name an existing owner other than the one the
  // activity has.
  const ObjectId other = idef0::CreateActivityBox(200 * kPoint, 350 * kPoint, "3");
  const std::string b = std::to_string(box), o = std::to_string(other);
  // A comma in the organization parts it into two extra fields; the line
  // of another owner finds the entry by name only and leaves the box alone.
  Import("extras.gls", "\"Make \\\"Parts\\\"\", Activity, A9, \"\", \"\", " + b + ", Plant 3, East\r\n"
                       "\"Raw stock\", Icom, 0, \"\", \"\", 0, Copper, 2 t\r\n");
  // Plant 3 is the first extra field and becomes the organization; East, the second, is not used
  // for an activity.
  EXPECT_EQ(Take(idef0::GetActivityOrganization(box)), "Plant 3");
  char* kind = nullptr;
  char* quantity = nullptr;
  // ASSERT because the two pointers are read next; Take then frees both strings.
  ASSERT_TRUE(idef0::GetIcomGlossaryStrings(icom, &kind, &quantity));
  EXPECT_EQ(Take(kind), "Copper");
  EXPECT_EQ(Take(quantity), "2 t");
  Import("other.gls", "\"Make \\\"Parts\\\"\", Activity, A9, \"\", \"\", " + o + ", Elsewhere\r\n");
  // Elsewhere reaches neither box: the entry belongs to the first one, and the box named in the
  // line has no entry of its own.
  EXPECT_EQ(Take(idef0::GetActivityOrganization(box)), "Plant 3");
  EXPECT_EQ(Take(idef0::GetActivityOrganization(other)), "");
}

TEST(GlsFileTexts, EscapingPutsABackslashBeforeEachQuoteAndBackslash) {
  const char* cases[][2] = {{"", ""}, {"plain", "plain"}, {"a\"b", "a\\\"b"}, {"c:\\d\\", "c:\\\\d\\\\"}};
  for (const auto& c : cases) {
    char* copy = static_cast<char*>(store::AllocFar(64));
    std::snprintf(copy, 64, "%s", c[0]);
    EXPECT_EQ(Take(idef0::EscapeDoubleQuotes(copy)), c[1]) << c[0];
  }
}

}  // namespace
