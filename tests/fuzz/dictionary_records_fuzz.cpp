// libFuzzer target of the readers of what a dictionary's store holds: the
// input becomes the records of a fresh store (type definitions, document
// records, records of three types and back-reference lists, each field's
// bytes as given), and everything that reads them runs over it: the type
// table's load, the field definitions, every record read and formatted for
// a report, every list walked line by line and counted, the document
// record, then Cleanup and the deletion of record trees. A store written by
// another program or damaged on disk must read as something or nothing,
// never outside a buffer, and every walk must end.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dictionary/back_references.h"
#include "dictionary/dictionary_links.h"
#include "dictionary/dictionary_open.h"
#include "dictionary/dictionary_records.h"
#include "dictionary/record_commit.h"
#include "dictionary/record_store.h"
#include "method/growable_array.h"
#include "store/memory_blocks.h"
#include "tests/fuzz/record_store_fuzz_support.h"

namespace {

using namespace dictionary;

std::string Base() {
  static std::string base = [] {
    char pattern[] = "/tmp/dictionary_records_fuzz_XXXXXX";
    const char* made = mkdtemp(pattern);
    return std::string(made ? made : "/tmp") + "/dict";
  }();
  return base;
}

// The input read as a stream of small pieces; past its end every piece is
// empty or zero.
struct Input {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool More() const { return at < size; }
  uint8_t Byte() { return at < size ? data[at++] : 0; }
  std::string Text(size_t most) {
    const size_t n = std::min<size_t>(Byte() | (Byte() << 8), most);
    const size_t take = std::min(n, size - std::min(at, size));
    std::string s(reinterpret_cast<const char*>(data + at), take);
    at += take;
    return s;
  }
};

// The record's key class from one byte: document records, type definitions,
// records of types 3 to 5 and their lists.
int16_t KeyClass(uint8_t code) {
  switch (code % 8) {
    case 0: return kDocumentKeyClass;
    case 1: return kTypeDefinitionKeyClass;
    case 2: case 3: case 4: return static_cast<int16_t>(kFirstRecordTypeId + code % 8 - 2);
    default: return static_cast<int16_t>(kBackReferenceKeyOffset + kFirstRecordTypeId + code % 8 - 5);
  }
}

void WriteRecords(Input& in, std::vector<std::pair<int16_t, std::string>>* keys) {
  for (int records = 0; in.More() && records < 24; ++records) {
    const int16_t keyClass = KeyClass(in.Byte());
    std::string name = in.Text(kRecordNameSize - 1);
    name.erase(std::find(name.begin(), name.end(), '\0'), name.end());
    const int16_t count = static_cast<int16_t>(1 + in.Byte() % kMaxRecordFields);
    std::vector<method::GrowableArray> fields;
    for (int16_t i = 0; i < count; ++i) {
      method::GrowableArray f = method::CreateGrowableArray(1, 1);
      const std::string bytes = in.Text(1700);
      if (!bytes.empty()) method::AppendArrayElements(f, static_cast<int32_t>(bytes.size()), bytes.data());
      fields.push_back(f);
    }
    RecordStoreUpdate(keyClass, name.c_str(), count, fields.data());
    for (method::GrowableArray f : fields) store::FreeHandle(f);
    keys->emplace_back(keyClass, name);
  }
}

int16_t ReadEachRecord(intptr_t, intptr_t, int16_t type, const char* name, int32_t) {
  std::string values, layout;
  FormatRecordForReport(type, name, &values, &layout);
  FieldList list = NewFieldList(kMaxRecordFields);
  if (ReadDictionaryRecord(type, name, list) == 1) {
    for (int16_t i = 0; i < GetRecordTypeFieldCount(type); ++i) {
      int16_t targetType = 0, fixed = 0;
      char targetName[kDictionaryNameSize];
      GetStructureReference(type, list, i, &targetType, targetName, &fixed);
      if (std::strlen(targetName) >= kDictionaryNameSize) __builtin_trap();
      (void)GetFieldNumber(GetField(list, i));
    }
  }
  FreeFieldList(list);
  return 1;
}

int16_t WalkType(intptr_t, intptr_t, int16_t id, const char*) {
  const int16_t count = GetRecordTypeFieldCount(id);
  if (count < 1 || count > kMaxRecordFields) __builtin_trap();
  if (store::BlockHandle fields = GetRecordTypeFields(id)) {
    const char* text = static_cast<const char*>(store::GetHandleData(fields));
    for (int16_t i = 0; i < count + 1; ++i) {
      char out[kDictionaryNameSize];
      for (int16_t part = 0; part < 2; ++part) {
        if (GetFieldDefinition(text, i, out, part) && std::strlen(out) >= kDictionaryNameSize)
          __builtin_trap();
      }
    }
  }
  ForEachRecordOfType(id, ReadEachRecord, 0, 0);
  int32_t other = 0, current = 0, structure = 0;
  CountTypeReferences(id, &other, &current, &structure);
  return 1;
}

void WalkList(int16_t type, const std::string& name) {
  std::string text;
  if (CopyBackReferences(type, name.c_str(), &text) != 1) return;
  int32_t position = 0;
  int16_t lineType = 0;
  char lineName[kDictionaryNameSize];
  for (int lines = 0; NextStructureLine(text.c_str(), &position, &lineType, lineName); ++lines) {
    if (std::strlen(lineName) >= kDictionaryNameSize || lines > 2000) __builtin_trap();
  }
  position = 0;
  int16_t document = 0;
  int32_t object = 0, counter = 0;
  for (int lines = 0; NextDocumentLine(text.c_str(), &position, &document, &object, &counter); ++lines) {
    if (lines > 2000) __builtin_trap();
  }
  int16_t other = 0, current = 0, structure = 0;
  CountRecordReferences(type, name.c_str(), &other, &current, &structure);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  record_store_fuzz::StartOnce();
  const std::string base = Base();
  for (const char* suffix : {".idx", ".dat", ".inf", ".jnl", ".err", ".trl"}) {
    std::remove((base + suffix).c_str());
  }
  if (!RecordStoreOpen(1, base.c_str(), 0)) return 0;
  Input in{data, size};
  std::vector<std::pair<int16_t, std::string>> keys;
  WriteRecords(in, &keys);

  EmptyBackReferenceCache();
  CreateRecordTypeTable();
  LoadRecordTypes();
  SortRecordTypes();
  ForEachRecordType(WalkType, 0, 0);
  for (const auto& [keyClass, name] : keys) {
    if (keyClass >= kBackReferenceKeyOffset) {
      WalkList(static_cast<int16_t>(keyClass - kBackReferenceKeyOffset), name);
    } else if (keyClass == kDocumentKeyClass) {
      DocumentDictionaryLink link;
      std::snprintf(link.documentName, sizeof link.documentName, "%s", name.c_str());
      ReadDocumentRecord(&link);
      if (std::strlen(link.documentName) >= sizeof link.documentName) __builtin_trap();
    }
  }
  // What changes the store must end on any lists too.
  CleanupDictionary();
  for (const auto& [keyClass, name] : keys) {
    if (keyClass >= kFirstRecordTypeId && keyClass <= kFirstRecordTypeId + 2) {
      DeleteRecordTree(keyClass, name.c_str());
    }
  }
  FreeRecordTypeTable();
  EmptyBackReferenceCache();
  RecordStoreClose();
  return 0;
}
