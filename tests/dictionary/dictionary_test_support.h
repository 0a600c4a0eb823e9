// The ground of the dictionary's tests: an open store in the test's own
// folder, an empty record type table, an empty back-reference cache and
// an empty reference list.
#pragma once

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/back_references.h"
#include "dictionary/dictionary_links.h"
#include "dictionary/dictionary_records.h"
#include "dictionary/record_store.h"
#include "dictionary/record_commit.h"
#include "dictionary/reference_list.h"
#include "tests/dictionary/record_store_test_support.h"

namespace dictionary::testing {

class DictionaryTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    ASSERT_EQ(RecordStoreOpen(1, base_.c_str(), 0), 1);
    ASSERT_EQ(CreateRecordTypeTable(), 1);
    EmptyBackReferenceCache();
    SetActiveDocumentLink(1, 1);
    ClearReferenceList();
  }
  void TearDown() override {
    FreeRecordTypeTable();
    EmptyBackReferenceCache();
    StoreTest::TearDown();
  }
  // A type in the table (not written) with the field definitions; its
  // field count is the number of lines.
  static int16_t DefineType(const std::string& name, const std::string& fields) {
    const int16_t id = AddRecordType();
    SetRecordTypeName(id, name.c_str());
    SetRecordTypeFields(id, fields.c_str());
    int16_t count = 0;
    for (char c : fields) count = static_cast<int16_t>(count + (c == '\r'));
    SetRecordTypeFieldCount(id, count);
    return id;
  }
  // The record's first n fields as the store gives them.
  static std::vector<std::string> ReadValues(int16_t type, const std::string& name, size_t n) {
    Fields fields(n);
    if (RecordStoreRead(type, name.c_str(), fields.count(), fields.arrays()) != 1) return {};
    return fields.values();
  }
};

}  // namespace dictionary::testing

namespace dictionary::testing {

// What the record editor hands to the commit for a record with these
// values: the old state from the record as stored (or new-record when it
// is missing), the current state from the values under (type, name).
struct EditedRecord {
  RecordEditState state{};
  RecordEditContext context{};
  FieldList list = 0;
  EditedRecord(int16_t oldType, const std::string& oldName, int16_t type,
               const std::string& name, const std::vector<std::string>& values,
               store::ObjectId object = 0);
  ~EditedRecord() { FreeFieldList(list); }
  EditedRecord(const EditedRecord&) = delete;
  EditedRecord& operator=(const EditedRecord&) = delete;
  int16_t Commit() { return CommitEditedRecord(&context, list, &state); }
};

inline EditedRecord::EditedRecord(int16_t oldType, const std::string& oldName, int16_t type,
                           const std::string& name, const std::vector<std::string>& values,
                           store::ObjectId object) {
  list = NewFieldList(kMaxRecordFields);
  state.oldType = oldType;
  std::strcpy(state.oldName, oldName.c_str());
  state.type = type;
  std::strcpy(state.name, name.c_str());
  if (ReadDictionaryRecord(oldType, oldName.c_str(), list) == 1) {
    LoadFieldStates(oldType, list, state.oldFields);
  } else {
    state.newRecord = 1;
  }
  for (size_t i = 0; i < values.size(); ++i) {
    SetFieldText(GetField(list, static_cast<int16_t>(i)), values[i].c_str());
  }
  LoadFieldStates(type, list, state.fields);
  context.fields = list;
  context.object = object;
  context.state = &state;
}


}  // namespace dictionary::testing

namespace dictionary::testing {

using RecordKey = std::pair<int16_t, std::string>;

// The records each record's list should name by structure lines: every
// record whose structure fields refer to it (once, however many fields).
inline std::map<RecordKey, std::set<RecordKey>> ImpliedStructureLines(const std::vector<RecordKey>& records) {
  std::map<RecordKey, std::set<RecordKey>> implied;
  FieldList list = NewFieldList(kMaxRecordFields);
  for (const RecordKey& key : records) {
    ReadDictionaryRecord(key.first, key.second.c_str(), list);
    for (int16_t i = 0; i < GetRecordTypeFieldCount(key.first); ++i) {
      int16_t type = 0, fixed = 0;
      char name[kDictionaryNameSize];
      if (GetStructureReference(key.first, list, i, &type, name, &fixed) && type > 0 &&
          std::string(name) != "undefined") {
        implied[{type, name}].insert(key);
      }
    }
  }
  FreeFieldList(list);
  return implied;
}

// Whether the record being edited referred to itself when its level opened.
inline bool RefersToItself(const EditedRecord& edit) {
  for (const StructureFieldState& f : edit.state.oldFields) {
    if (f.kind == kStructureField && f.targetType == edit.state.oldType &&
        std::strcmp(f.targetName, edit.state.oldName) == 0) {
      return true;
    }
  }
  return false;
}

// The structure lines of the record's list.
inline std::multiset<RecordKey> StructureLinesOf(const RecordKey& key) {
  std::string text;
  CopyBackReferences(key.first, key.second.c_str(), &text);
  std::multiset<RecordKey> lines;
  int32_t position = 0;
  int16_t type = 0;
  char name[kDictionaryNameSize];
  while (NextStructureLine(text.c_str(), &position, &type, name)) lines.emplace(type, name);
  return lines;
}

}  // namespace dictionary::testing
