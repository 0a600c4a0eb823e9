// The ground of the dictionary's tests: an open store in the test's own
// folder, an empty record type table, an empty back-reference cache and
// an empty reference list.
#pragma once

#include <string>
#include <vector>

#include "dictionary/back_references.h"
#include "dictionary/dictionary_records.h"
#include "dictionary/record_store.h"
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
    SetCurrentDocumentNumber(1);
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
