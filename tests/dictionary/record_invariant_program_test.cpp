// The dictionary in a running program under random work of every kind
// that moves references: records committed (some for the page's boxes),
// retargeted, renamed and deleted; the holder type redefined through
// Define Schema with fewer, more or retyped fields; records imported from
// exchange text; another document's lines dropped; at the end the document
// detached. After each step every list holds exactly the structure lines
// its referrers' fields imply and the document lines its boxes' links
// imply (counters aside), and the cleanup then finds nothing to change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "dictionary/ddx_exchange.h"
#include "platform/kernel/kernel.h"
#include "tests/dictionary/dictionary_test_support.h"
#include "tests/dictionary/recedit_program_fixture.h"

namespace dictionary::testing {
namespace {

constexpr int kNode = 11, kBox = 15, kUserNames = 21;
constexpr int kString = 3, kStructure = 4;
constexpr int16_t kOtherDocument = 2;

using Key = RecordKey;

// The holder's definitions the redefinitions move between: what its
// second field refers to ("" for no second field, "text" for a string).
struct HolderShape {
  const char* second;
  bool third;
};
constexpr HolderShape kShapes[] = {
    {"Comp", false}, {"", false}, {"text", false}, {"Holder", false}, {"Comp", true},
};

class RecordInvariantProgramTest : public RecordEditorProgramTest {
 protected:
  int16_t Comp() const { return FindRecordTypeByName("Comp"); }
  int16_t Holder() const { return FindRecordTypeByName("Holder"); }

  std::vector<Key> Records() const {
    std::vector<Key> keys;
    for (int16_t type : {Comp(), Holder()}) {
      char name[kRecordNameSize];
      for (int16_t f = RecordStoreFirst(type, name); f; f = RecordStoreNext(name)) keys.emplace_back(type, name);
    }
    return keys;
  }
  std::vector<std::string> Names(int16_t type) const {
    std::vector<std::string> names;
    for (const Key& k : Records()) {
      if (k.first == type) names.push_back(k.second);
    }
    return names;
  }
  // The objects of the document each record's list should name: the
  // boxes linked to it.
  std::map<Key, std::multiset<int32_t>> LinkedBoxes() const {
    std::map<Key, std::multiset<int32_t>> linked;
    for (store::ObjectId box : boxes) {
      int16_t type = 0;
      int32_t counter = 0;
      char name[kDictionaryNameSize];
      if (ReadObjectLink(box, &type, name, &counter)) linked[{type, name}].insert(static_cast<int32_t>(box));
    }
    return linked;
  }
  // The objects of this document the list names; the other document's go
  // into *others.
  static std::multiset<int32_t> DocumentObjects(const Key& key, std::multiset<int32_t>* others) {
    std::string text;
    CopyBackReferences(key.first, key.second.c_str(), &text);
    std::multiset<int32_t> objects;
    int32_t position = 0, object = 0, counter = 0;
    int16_t document = 0;
    while (NextDocumentLine(text.c_str(), &position, &document, &object, &counter)) {
      (document == kOtherDocument ? *others : objects).insert(object);
    }
    return objects;
  }
  void ExpectListsExact(const std::string& step) {
    const std::vector<Key> records = Records();
    const std::map<Key, std::set<Key>> referrers = ImpliedStructureLines(records);
    const std::map<Key, std::multiset<int32_t>> linked = LinkedBoxes();
    std::set<Key> named;
    for (const auto& entry : referrers) named.insert(entry.first);
    for (const auto& entry : linked) named.insert(entry.first);
    for (const Key& target : named) {
      EXPECT_NE(std::find(records.begin(), records.end(), target), records.end())
          << step << ": something still refers to the missing " << target.first << "/" << target.second;
    }
    std::multiset<int32_t> others;
    for (const Key& key : records) {
      const auto r = referrers.find(key);
      const std::set<Key> want = r == referrers.end() ? std::set<Key>{} : r->second;
      EXPECT_EQ(StructureLinesOf(key), std::multiset<Key>(want.begin(), want.end()))
          << step << ": structure lines of " << key.first << "/" << key.second;
      const auto l = linked.find(key);
      EXPECT_EQ(DocumentObjects(key, &others), l == linked.end() ? std::multiset<int32_t>{} : l->second)
          << step << ": document lines of " << key.first << "/" << key.second;
    }
    // The other document's lines are never doubled and never made up.
    for (int32_t object : others) {
      EXPECT_EQ(others.count(object), 1u) << step << ": other document's object " << object;
      EXPECT_TRUE(otherObjects.count(object)) << step << ": other document's object " << object;
    }
  }
  // Every record's values and the lines of its list.
  std::map<Key, std::vector<std::string>> Snapshot() const {
    std::map<Key, std::vector<std::string>> all;
    for (const Key& key : Records()) {
      std::string text;
      CopyBackReferences(key.first, key.second.c_str(), &text);
      all[key] = Stored(key.first, key.second);
      all[key].push_back(text);
    }
    return all;
  }
  void ExpectCleanupChangesNothing(const std::string& step) {
    const auto before = Snapshot();
    ASSERT_EQ(CleanupDictionary(), 1);
    EXPECT_EQ(Snapshot(), before) << step;
  }

  // Define Schema > Change on the holder to the shape, through the dialogs.
  void Redefine(const HolderShape& shape) {
    std::vector<FieldSpec> fields = {{"Part", kStructure, "Comp", true}};
    if (std::string(shape.second) == "text") {
      fields.push_back({"Fixed", kString});
    } else if (*shape.second) {
      fields.push_back({"Fixed", kStructure, shape.second});
    }
    if (shape.third) fields.push_back({"Note", kString});
    On(kSelectRecordTypeDialog, [](win::HWND d) {
      PickListText(d, kTypeList, "Holder");
      harness::Press(d, kChangeTypeDefinitionButton);
      harness::Press(d, win::IDOK);
    });
    if (!Names(Holder()).empty()) On(kReferenceInformationDialog, PressOnly(win::IDOK));
    On(kDefineRecordTypeDialog, Answer(kFieldCountEdit, std::to_string(fields.size())));
    On(kDefineFieldsDialogBase + static_cast<int>(fields.size()), FillFields(fields));
    Menu(10110);
    current = shape;
  }

  // Values for a holder under the current definition, naming targets
  // that exist.
  std::vector<std::string> HolderValues(const std::function<int(int)>& pick) const {
    const auto any = [&](const std::vector<std::string>& names) {
      return names[static_cast<size_t>(pick(static_cast<int>(names.size())))];
    };
    const std::vector<std::string> comps = Names(Comp()), holders = Names(Holder());
    std::string part = "undefined";
    if (!holders.empty() && pick(2)) part = "Holder/" + any(holders);
    else if (!comps.empty() && pick(2)) part = "Comp/" + any(comps);
    std::vector<std::string> values = {part};
    const std::string second = current.second;
    if (second == "text") values.push_back("t");
    else if (second == "Comp") values.push_back(comps.empty() ? "undefined" : any(comps));
    else if (second == "Holder") values.push_back(holders.empty() || !pick(2) ? "undefined" : any(holders));
    if (current.third) values.push_back("n");
    return values;
  }
  // Exchange text of the lines, read by the import on the open dictionary.
  void Import(const std::string& text) {
    const std::string path = folder + "/import.ddx";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    win::OFSTRUCT info{};
    const win::HFILE file = win::OpenFile(path.c_str(), &info, win::OF_READ);
    ASSERT_NE(file, win::HFILE_ERROR);
    ReadDictionaryExchange(file);
    win::_lclose(file);
  }
  static std::string RecordLine(const std::string& type, const std::string& name,
                                const std::vector<std::string>& values) {
    std::string line = "RECORD,\"" + type + "\",\"" + name + "\"";
    for (const std::string& v : values) line += ",\"" + v + "\"";
    return line + "\r\n\r\n";
  }

  HolderShape current = kShapes[0];
  std::vector<store::ObjectId> boxes;
  std::set<int32_t> otherObjects;
};

TEST_F(RecordInvariantProgramTest, ListsFollowEveryKindOfChangeAndCleanupFindsNothing) {
  DefineSchemaNew("Comp", kNode, kBox, kUserNames, {{"Label", kString}});
  DefineSchemaNew("Holder", kNode, kBox, kUserNames,
                  {{"Part", kStructure, "Comp", true}, {"Fixed", kStructure, "Comp"}});
  ASSERT_GT(Comp(), 0);
  ASSERT_GT(Holder(), 0);
  for (int16_t i = 0; i < 4; ++i) boxes.push_back(AddBox(static_cast<int16_t>(150 + 150 * i), 300, 80, 50));
  // Every existing record an import names is replaced.
  win::AnswerDialog(win::MAKEINTRESOURCE(kEntryExistsDialog),
                    [](win::HWND d) { harness::Press(d, kAnswerReplace); });

  std::mt19937 random(20261227);
  const std::function<int(int)> pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  int made = 0;
  std::map<int, int> done;
  for (int step = 0; step < 160; ++step) {
    const std::vector<Key> records = Records();
    const auto anyRecord = [&] { return records[static_cast<size_t>(pick(static_cast<int>(records.size())))]; };
    const int op = records.empty() ? 0 : pick(10);
    std::string what;
    if (op <= 1) {
      const std::string name = "R" + std::to_string(made++);
      const bool comp = op == 0 || Names(Comp()).empty();
      const std::vector<std::string> values = comp ? std::vector<std::string>{"x"} : HolderValues(pick);
      const int16_t type = comp ? Comp() : Holder();
      EditedRecord edit(type, name, type, name, values);
      ASSERT_EQ(edit.Commit(), 1);
      what = "new " + name;
    } else if (op == 2) {
      // A box without a record takes a new or an existing one.
      std::vector<store::ObjectId> free;
      for (store::ObjectId box : boxes) {
        if (!HasDictionaryLink(box)) free.push_back(box);
      }
      if (free.empty()) continue;
      const store::ObjectId box = free[static_cast<size_t>(pick(static_cast<int>(free.size())))];
      Key key = anyRecord();
      std::vector<std::string> values = Stored(key.first, key.second);
      if (pick(2)) {
        key = {Comp(), "R" + std::to_string(made++)};
        values = {"boxed"};
      }
      EditedRecord edit(key.first, key.second, key.first, key.second, values, box);
      ASSERT_EQ(edit.Commit(), 1);
      what = "link " + key.second + " to box " + std::to_string(box);
    } else if (op == 3) {
      const std::vector<std::string> holders = Names(Holder());
      if (holders.empty()) continue;
      const std::string name = holders[static_cast<size_t>(pick(static_cast<int>(holders.size())))];
      EditedRecord edit(Holder(), name, Holder(), name, HolderValues(pick));
      ASSERT_EQ(edit.Commit(), 1);
      what = "retarget " + name;
    } else if (op == 4) {
      const Key key = anyRecord();
      const std::string name = "R" + std::to_string(made++);
      EditedRecord edit(key.first, key.second, key.first, name, Stored(key.first, key.second));
      // A record that refers to itself is left out: its field would name
      // the old key, not yet written under the new one.
      if (RefersToItself(edit)) continue;
      ASSERT_EQ(edit.Commit(), 1);
      what = "rename " + key.second + " to " + name;
    } else if (op == 5) {
      // Browse's Delete Rec: the document's boxes let go, then the delete.
      const Key key = anyRecord();
      UnlinkDocumentObjects(GetCurrentDocumentNumber(), key.first, key.second.c_str());
      ASSERT_EQ(DeleteDictionaryRecord(key.first, key.second.c_str()), 1);
      what = "delete " + key.second;
    } else if (op == 6) {
      const HolderShape& shape = kShapes[pick(static_cast<int>(std::size(kShapes)))];
      Redefine(shape);
      what = std::string("holder redefined as ") + shape.second + (shape.third ? "+note" : "");
    } else if (op == 7) {
      // New and existing records of both types from exchange text.
      std::string text;
      for (int n = 1 + pick(3); n > 0; --n) {
        const std::vector<std::string> holders = Names(Holder());
        std::string name = "R" + std::to_string(made++);
        if (pick(2)) {
          if (!holders.empty() && pick(2)) name = holders[static_cast<size_t>(pick(static_cast<int>(holders.size())))];
          text += RecordLine("Holder", name, HolderValues(pick));
        } else {
          text += RecordLine("Comp", name, {"imported"});
        }
      }
      Import(text);
      what = "import " + text;
    } else if (op == 8) {
      // Another document's objects on some records.
      const Key key = anyRecord();
      const auto object = static_cast<int32_t>(1000 + made++);
      ASSERT_EQ(AddDocumentBackReference(key.first, key.second.c_str(), kOtherDocument, object, 1), 1);
      otherObjects.insert(object);
      what = "other document's object on " + key.second;
    } else {
      ASSERT_EQ(RemoveDocumentReferences(kOtherDocument), 1);
      otherObjects.clear();
      std::multiset<int32_t> left;
      for (const Key& key : Records()) DocumentObjects(key, &left);
      EXPECT_TRUE(left.empty()) << "the other document's lines stayed";
      what = "other document removed";
    }
    ++done[op];
    ExpectListsExact(what);
    if (HasFailure()) return;
    if (step % 20 == 19) ExpectCleanupChangesNothing(what);
    if (HasFailure()) return;
  }
  ExpectCleanupChangesNothing("end");
  // Every kind of change came up, and the detach has links to undo.
  EXPECT_EQ(done.size(), 10u);
  EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [](store::ObjectId b) { return HasDictionaryLink(b) == 1; }));

  // Detaching with its records: no box keeps a link, no list a line of
  // the document, and what is left is still exact.
  DetachDocumentObjects(GetActiveLink().documentName, 1);
  for (store::ObjectId box : boxes) EXPECT_EQ(HasDictionaryLink(box), 0) << box;
  ExpectListsExact("detach");
  ExpectCleanupChangesNothing("detach");
}

}  // namespace
}  // namespace dictionary::testing
