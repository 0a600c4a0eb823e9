// Dictionary records and the record type table (dictionary_records.h).
#include "dictionary/dictionary_records.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "dictionary/dictionary_links.h"
#include "dictionary/dictionary_open.h"
#include "dictionary/dictionary_seams.h"
#include "dictionary/record_commit.h"
#include "dictionary/record_store.h"
#include "method/method_utilities.h"
#include "store/engine_interface.h"
#include "store/memory_blocks.h"

namespace dictionary {

namespace {

constexpr uint16_t kIntegerTextId = 64516;
constexpr uint16_t kRealTextId = 64517;
constexpr uint16_t kStringTextId = 64518;
constexpr uint16_t kUndeclaredTextId = 64519;
constexpr uint16_t kStructureTextId = 64031;
constexpr uint16_t kDescriptionTextId = 64549;
constexpr int32_t kFieldArrayRoom = 16;

method::GrowableArray& Table() {
  static method::GrowableArray table = 0;
  return table;
}

DictionaryRecordType* Entries() {
  return static_cast<DictionaryRecordType*>(method::GetArrayData(Table()));
}

int32_t EntryCount() { return Table() ? method::GetArrayCount(Table()) : 0; }

DictionaryRecordType* FindEntry(int16_t id) {
  DictionaryRecordType* entries = Entries();
  for (int32_t i = 0; i < EntryCount(); ++i) {
    if (entries[i].id == id) return &entries[i];
  }
  return nullptr;
}

// One 16-bit value of the type's entry; 0 (or nothing set) when unknown.
int16_t EntryValue(int16_t id, int16_t DictionaryRecordType::*value) {
  const DictionaryRecordType* e = FindEntry(id);
  return e ? e->*value : 0;
}

void SetEntryValue(int16_t id, int16_t DictionaryRecordType::*value, int16_t to) {
  if (DictionaryRecordType* e = FindEntry(id)) e->*value = to;
}

const char* HandleText(store::BlockHandle handle) {
  if (!handle) return "";
  return static_cast<const char*>(store::GetHandleData(handle));
}

// A new block holding a copy of the text with its terminator.
store::BlockHandle NewTextBlock(const char* text) {
  const size_t length = std::strlen(text);
  store::BlockHandle block = api::AllocHandle(static_cast<uint32_t>(length + 1));
  if (block) std::memcpy(store::GetHandleData(block), text, length + 1);
  return block;
}

int CompareTypeNames(const char* a, const char* b) {
  const auto fold = [](unsigned char c) -> unsigned char {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
  };
  const unsigned char a0 = fold(static_cast<unsigned char>(a[0]));
  const unsigned char b0 = fold(static_cast<unsigned char>(b[0]));
  if (a0 != b0) return a0 < b0 ? -1 : 1;
  if (a0 == 0) return 0;
  for (size_t i = 1;; ++i) {
    const unsigned char ca = static_cast<unsigned char>(a[i]);
    const unsigned char cb = static_cast<unsigned char>(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
}

void CopyCut(const std::string& text, char* out, size_t capacity) {
  const size_t n = std::min(text.size(), capacity - 1);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

}  // namespace

// ---- Record type table ----

int16_t CreateRecordTypeTable() {
  FreeRecordTypeTable();
  Table() = method::CreateGrowableArray(sizeof(DictionaryRecordType), 8);
  return Table() ? 1 : 0;
}

int16_t HasRecordTypeTable() { return Table() ? 1 : 0; }

void FreeRecordTypeTable() {
  if (!Table()) return;
  DictionaryRecordType* entries = Entries();
  for (int32_t i = 0; i < EntryCount(); ++i) {
    if (entries[i].name) api::FreeHandle(entries[i].name);
    if (entries[i].fields) api::FreeHandle(entries[i].fields);
  }
  api::FreeHandle(Table());
  Table() = 0;
}

int32_t GetRecordTypeCount() { return EntryCount(); }

int16_t GetRecordTypeFieldCount(int16_t id) { return EntryValue(id, &DictionaryRecordType::fieldCount); }
int16_t GetRecordTypeKind(int16_t id) { return EntryValue(id, &DictionaryRecordType::kind); }
int16_t GetRecordTypeShape(int16_t id) { return EntryValue(id, &DictionaryRecordType::shape); }
int16_t GetRecordTypeNamingStyle(int16_t id) {
  return EntryValue(id, &DictionaryRecordType::namingStyle);
}
int16_t GetRecordTypeDialog(int16_t id) { return EntryValue(id, &DictionaryRecordType::dialog); }
store::BlockHandle GetRecordTypeFields(int16_t id) {
  const DictionaryRecordType* e = FindEntry(id);
  return e ? e->fields : 0;
}

int16_t CopyRecordTypeName(int16_t id, char* buffer, int capacity) {
  const DictionaryRecordType* e = FindEntry(id);
  if (!e || capacity <= 0) return 0;
  CopyCut(HandleText(e->name), buffer, static_cast<size_t>(capacity));
  return 1;
}

void SetRecordTypeFieldCount(int16_t id, int16_t value) {
  SetEntryValue(id, &DictionaryRecordType::fieldCount, value);
}
void SetRecordTypeKind(int16_t id, int16_t value) {
  SetEntryValue(id, &DictionaryRecordType::kind, value);
}
void SetRecordTypeShape(int16_t id, int16_t value) {
  SetEntryValue(id, &DictionaryRecordType::shape, value);
}
void SetRecordTypeNamingStyle(int16_t id, int16_t value) {
  SetEntryValue(id, &DictionaryRecordType::namingStyle, value);
}
void SetRecordTypeDialog(int16_t id, int16_t value) {
  SetEntryValue(id, &DictionaryRecordType::dialog, value);
}

void SetRecordTypeName(int16_t id, const char* name) {
  DictionaryRecordType* e = FindEntry(id);
  if (!e) return;
  const uint32_t size = static_cast<uint32_t>(std::strlen(name) + 1);
  if (e->name) {
    api::ResizeHandle(e->name, size);
    if (api::GetHandleSize(e->name) < size) return;
  } else {
    e->name = api::AllocHandle(size);
    if (!e->name) return;
  }
  std::memcpy(store::GetHandleData(e->name), name, size);
}

void SetRecordTypeFields(int16_t id, const char* fieldDefinitions) {
  DictionaryRecordType* e = FindEntry(id);
  if (!e) return;
  store::BlockHandle block = NewTextBlock(fieldDefinitions ? fieldDefinitions : "");
  if (e->fields) api::FreeHandle(e->fields);
  e->fields = block;
}

int16_t AddRecordType() {
  if (!Table()) return 0;
  for (int16_t id = kFirstRecordTypeId; id <= kLastRecordTypeId; ++id) {
    if (FindEntry(id)) continue;
    DictionaryRecordType entry{};
    entry.id = id;
    return method::AppendArrayElements(Table(), 1, &entry) ? id : 0;
  }
  return 0;
}

int16_t RemoveRecordType(int16_t id) {
  DictionaryRecordType* e = FindEntry(id);
  if (!e) return 0;
  if (e->name) api::FreeHandle(e->name);
  if (e->fields) api::FreeHandle(e->fields);
  return method::RemoveArrayElement(Table(), static_cast<int32_t>(e - Entries()));
}

int16_t FindRecordTypeByName(const char* name) {
  const DictionaryRecordType* entries = Entries();
  for (int32_t i = 0; i < EntryCount(); ++i) {
    if (std::strcmp(HandleText(entries[i].name), name) == 0) return entries[i].id;
  }
  return 0;
}

int16_t FindDefaultRecordType(int16_t kind, int16_t shape) {
  const DictionaryRecordType* entries = Entries();
  for (int32_t i = 0; i < EntryCount(); ++i) {
    if (entries[i].kind == kind && entries[i].shape == shape) return entries[i].id;
  }
  return 0;
}

void SortRecordTypes() {
  DictionaryRecordType* entries = Entries();
  if (!entries) return;
  std::stable_sort(entries, entries + EntryCount(),
                   [](const DictionaryRecordType& a, const DictionaryRecordType& b) {
                     return CompareTypeNames(HandleText(a.name), HandleText(b.name)) < 0;
                   });
}

int16_t ForEachRecordType(RecordTypeCallback callback, intptr_t context1, intptr_t context2) {
  // The callback may change the table, so the walk goes over a copy of it.
  std::vector<std::pair<int16_t, std::string>> types;
  const DictionaryRecordType* entries = Entries();
  for (int32_t i = 0; i < EntryCount(); ++i) types.emplace_back(entries[i].id, HandleText(entries[i].name));
  int16_t result = static_cast<int16_t>(types.size());
  for (const auto& [id, name] : types) result = callback(context1, context2, id, name.c_str());
  return result;
}

int16_t LoadRecordTypes() {
  if (!Table()) return 0;
  std::vector<std::string> names;
  char name[kRecordNameSize];
  for (int16_t found = RecordStoreFirst(kTypeDefinitionKeyClass, name); found;
       found = RecordStoreNext(name)) {
    names.emplace_back(name);
  }
  FieldList list = NewFieldList(kTypeDefinitionFields);
  if (!list) return 0;
  for (const std::string& typeName : names) {
    if (RecordStoreRead(kTypeDefinitionKeyClass, typeName.c_str(), kTypeDefinitionFields,
                        GetFieldArrays(list)) != 1) {
      continue;
    }
    const int16_t fieldCount = GetFieldNumber(GetField(list, 0));
    const int32_t storedId = ParseDecimal(GetFieldText(GetField(list, 5)));
    if (fieldCount < 1 || fieldCount > kMaxRecordFields) continue;
    if (storedId < kFirstRecordTypeId || storedId > kLastRecordTypeId) continue;
    if (FindEntry(static_cast<int16_t>(storedId))) continue;
    const int16_t id = AddRecordType();
    if (!id) break;
    SetRecordTypeName(id, typeName.c_str());
    SetRecordTypeFieldCount(id, fieldCount);
    SetRecordTypeKind(id, GetFieldNumber(GetField(list, 1)));
    SetRecordTypeShape(id, GetFieldNumber(GetField(list, 2)));
    SetRecordTypeNamingStyle(id, GetFieldNumber(GetField(list, 3)));
    SetRecordTypeDialog(id, GetFieldNumber(GetField(list, 4)));
    SetRecordTypeFields(id, GetFieldString(GetField(list, 6)).c_str());
    // The entry just added takes the stored id (free, as checked above).
    FindEntry(id)->id = static_cast<int16_t>(storedId);
  }
  FreeFieldList(list);
  return 1;
}

// ---- Field definitions ----

int16_t GetFieldDefinition(const char* fieldDefinitions, int16_t index, char* out, int16_t part) {
  out[0] = '\0';
  if (!fieldDefinitions || index < 0) return 0;
  const char* line = fieldDefinitions;
  for (int16_t i = 0; i < index; ++i) {
    const char* cr = std::strchr(line, '\r');
    if (!cr) return 0;
    line = cr + 1;
  }
  if (*line == '\0') return 0;
  size_t length = std::strcspn(line, "\r");
  length = std::min<size_t>(length, kDictionaryNameSize - 1);
  if (part == 0) {
    out[0] = length > 0 ? line[0] : '\0';
    out[1] = '\0';
  } else {
    const size_t rest = length > 0 ? length - 1 : 0;
    std::memcpy(out, line + 1, rest);
    out[rest] = '\0';
  }
  return 1;
}

const char* FieldTypeText(char type) {
  switch (type) {
    case kFieldInteger: return api::GetStringResource(kIntegerTextId);
    case kFieldReal: return api::GetStringResource(kRealTextId);
    case kFieldString: return api::GetStringResource(kStringTextId);
    case kFieldStructure: return api::GetStringResource(kStructureTextId);
    case kFieldDescription: return api::GetStringResource(kDescriptionTextId);
    default: return api::GetStringResource(kUndeclaredTextId);
  }
}

char FieldTypeFromText(const char* text) {
  static const char kTypes[] = {kFieldInteger, kFieldReal, kFieldString, kFieldStructure,
                                kFieldDescription};
  // The text may be the string buffer the lookups below overwrite.
  const std::string wanted = text;
  for (char type : kTypes) {
    if (wanted == FieldTypeText(type)) return type;
  }
  return '0';
}

int16_t CheckFieldValue(char type, const char* value) {
  if (type != kFieldInteger && type != kFieldReal) return 1;
  const char* p = value;
  if (*p == '-') ++p;
  int points = 0;
  for (; *p; ++p) {
    if (*p >= '0' && *p <= '9') continue;
    if (type == kFieldReal && *p == '.' && ++points == 1) continue;
    return 0;
  }
  return 1;
}

// ---- Field lists ----

FieldList NewFieldList(int16_t n) {
  if (n <= 0) return 0;
  FieldList list = api::AllocHandle(static_cast<uint32_t>(n) * sizeof(method::GrowableArray));
  if (!list) return 0;
  auto* arrays = static_cast<method::GrowableArray*>(store::GetHandleData(list));
  for (int16_t i = 0; i < n; ++i) {
    arrays[i] = method::CreateGrowableArray(1, kFieldArrayRoom);
    if (!arrays[i]) {
      for (int16_t j = 0; j < i; ++j) api::FreeHandle(arrays[j]);
      api::FreeHandle(list);
      return 0;
    }
  }
  api::LockHandle(list);
  return list;
}

int16_t GetFieldListSize(FieldList list) {
  if (!list) return 0;
  return static_cast<int16_t>(api::GetHandleSize(list) / sizeof(method::GrowableArray));
}

void FreeFieldList(FieldList list) {
  if (!list) return;
  const int16_t n = GetFieldListSize(list);
  auto* arrays = static_cast<method::GrowableArray*>(store::GetHandleData(list));
  for (int16_t i = 0; i < n; ++i) api::FreeHandle(arrays[i]);
  api::UnlockHandle(list);
  api::FreeHandle(list);
}

const method::GrowableArray* GetFieldArrays(FieldList list) {
  return list ? static_cast<const method::GrowableArray*>(store::GetHandleData(list)) : nullptr;
}

method::GrowableArray GetField(FieldList list, int16_t index) {
  if (index < 0 || index >= GetFieldListSize(list)) return 0;
  return GetFieldArrays(list)[index];
}

void SetFieldText(method::GrowableArray field, const char* text) {
  method::SetArrayCount(field, 0);
  const size_t length = std::strlen(text);
  if (length > 0) method::AppendArrayElements(field, static_cast<int32_t>(length), text);
}

std::string GetFieldString(method::GrowableArray field) {
  const int16_t count = method::GetArrayCount(field);
  if (count <= 0) return {};
  return std::string(static_cast<const char*>(method::GetArrayData(field)),
                     static_cast<size_t>(count));
}

const char* GetFieldText(method::GrowableArray field) {
  static char buffer[kFieldTextSize];
  const int16_t count = method::GetArrayCount(field);
  const size_t n = std::min<size_t>(count > 0 ? static_cast<size_t>(count) : 0, kFieldTextSize - 1);
  if (n > 0) std::memcpy(buffer, method::GetArrayData(field), n);
  buffer[n] = '\0';
  return buffer;
}

int32_t ParseDecimal(const char* text) {
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  uint32_t value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) value = value * 10u + static_cast<uint32_t>(*p - '0');
  return static_cast<int32_t>(negative ? 0u - value : value);
}

int16_t GetFieldNumber(method::GrowableArray field) {
  return static_cast<int16_t>(ParseDecimal(GetFieldText(field)));
}

void SetFieldNumber(method::GrowableArray field, int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%ld", static_cast<long>(value));
  SetFieldText(field, text);
}

int16_t GetStructureReference(int16_t recordType, FieldList list, int16_t index,
                              int16_t* targetType, char* targetName, int16_t* fixed) {
  *targetType = 0;
  targetName[0] = '\0';
  *fixed = 0;
  char definition[kDictionaryNameSize];
  const char* definitions = HandleText(GetRecordTypeFields(recordType));
  if (!GetFieldDefinition(definitions, index, definition, 0) || definition[0] != kFieldStructure) {
    return 0;
  }
  GetFieldDefinition(definitions, index, definition, 1);
  const std::string value = GetFieldString(GetField(list, index));
  std::string typeName, recordName;
  if (const char* slash = std::strchr(definition, '/')) {
    typeName = slash + 1;
    recordName = value;
    *fixed = 1;
  } else if (const size_t at = value.find('/'); at != std::string::npos) {
    typeName = value.substr(0, at);
    recordName = value.substr(at + 1);
  } else {
    return 1;
  }
  char typeBuffer[kDictionaryNameSize];
  CopyCut(typeName, typeBuffer, sizeof typeBuffer);
  CopyCut(recordName, targetName, kDictionaryNameSize);
  *targetType = FindRecordTypeByName(typeBuffer);
  return 1;
}

// ---- Records ----

int16_t ReadDictionaryRecord(int16_t type, const char* name, FieldList list) {
  const int16_t count = std::min(GetRecordTypeFieldCount(type), GetFieldListSize(list));
  if (count <= 0) return 0;
  return RecordStoreRead(type, name, count, GetFieldArrays(list));
}

int16_t WriteDictionaryRecord(int16_t type, const char* name, FieldList list) {
  const int16_t count = std::min(GetRecordTypeFieldCount(type), GetFieldListSize(list));
  if (count <= 0) return 0;
  return RecordStoreUpdate(type, name, count, GetFieldArrays(list)) == 1 ? 1 : 0;
}

int16_t WriteTypeDefinition(int16_t id, int16_t previousFieldCount, int16_t newType) {
  const DictionaryRecordType* e = FindEntry(id);
  if (!e) return 0;
  const std::string name = HandleText(e->name);
  const int16_t fieldCount = e->fieldCount;
  FieldList list = NewFieldList(kTypeDefinitionFields);
  if (!list) return 0;
  SetFieldNumber(GetField(list, 0), e->fieldCount);
  SetFieldNumber(GetField(list, 1), e->kind);
  SetFieldNumber(GetField(list, 2), e->shape);
  SetFieldNumber(GetField(list, 3), e->namingStyle);
  SetFieldNumber(GetField(list, 4), e->dialog);
  SetFieldNumber(GetField(list, 5), e->id);
  SetFieldText(GetField(list, 6), HandleText(e->fields));
  // A redefined type already has its record: writing it must replace it.
  const int16_t written =
      RecordStoreUpdate(kTypeDefinitionKeyClass, name.c_str(), kTypeDefinitionFields,
                        GetFieldArrays(list)) == 1
          ? 1
          : 0;
  FreeFieldList(list);
  if (written && !newType && fieldCount != previousFieldCount) {
    ConvertRecordsOfType(id, previousFieldCount, fieldCount);
  }
  return written;
}

int32_t ForEachRecordOfType(int16_t type, RecordCallback callback, intptr_t context1,
                            intptr_t context2) {
  // The names are taken first: callbacks change the store under the walk.
  std::vector<std::string> names;
  char name[kRecordNameSize];
  for (int16_t found = RecordStoreFirst(type, name); found; found = RecordStoreNext(name)) {
    names.emplace_back(name);
  }
  for (size_t i = 0; i < names.size(); ++i) {
    callback(context1, context2, type, names[i].c_str(), static_cast<int32_t>(i));
  }
  return static_cast<int32_t>(names.size());
}

// ---- Texts for reports ----

int16_t FormatRecordForReport(int16_t type, const char* name, std::string* values,
                              std::string* layout) {
  FieldList list = NewFieldList(kMaxRecordFields);
  if (!list) return 0;
  if (ReadDictionaryRecord(type, name, list) != 1) {
    FreeFieldList(list);
    return 0;
  }
  char typeName[kDictionaryNameSize];
  CopyRecordTypeName(type, typeName, sizeof typeName);
  const char* definitions = HandleText(GetRecordTypeFields(type));
  *values = std::string(typeName) + '\\' + name + '\f';
  layout->clear();
  for (int16_t i = 0; i < GetRecordTypeFieldCount(type); ++i) {
    *values += GetFieldString(GetField(list, i)) + '\f';
    char fieldType[kDictionaryNameSize], fieldName[kDictionaryNameSize];
    GetFieldDefinition(definitions, i, fieldType, 0);
    GetFieldDefinition(definitions, i, fieldName, 1);
    *layout += std::string(fieldName) + '\f' + FieldTypeText(fieldType[0]) + '\f';
  }
  FreeFieldList(list);
  return 1;
}

int16_t FormatRecordForReportByTypeName(const char* typeName, const char* name,
                                        std::string* values, std::string* layout) {
  const int16_t type = FindRecordTypeByName(typeName);
  if (!type) return 0;
  return FormatRecordForReport(type, name, values, layout);
}

int16_t FormatObjectRecordForReport(store::ObjectId object, std::string* values,
                                    std::string* layout) {
  int16_t type = 0;
  int32_t counter = 0;
  char name[kDictionaryNameSize];
  if (!ReadObjectLink(object, &type, name, &counter)) return 0;
  return FormatRecordForReport(type, name, values, layout);
}

char* GetLinkedRecordDescription(store::ObjectId object) {
  if (!EnsureDictionaryOpen()) return nullptr;
  int16_t type = 0;
  int32_t counter = 0;
  char name[kDictionaryNameSize];
  if (!ReadObjectLink(object, &type, name, &counter)) return nullptr;
  const char* definitions = HandleText(GetRecordTypeFields(type));
  int16_t field = -1;
  char fieldType[kDictionaryNameSize];
  for (int16_t i = 0; i < GetRecordTypeFieldCount(type); ++i) {
    if (GetFieldDefinition(definitions, i, fieldType, 0) && fieldType[0] == kFieldDescription) {
      field = i;
      break;
    }
  }
  if (field < 0) return nullptr;
  FieldList list = NewFieldList(kMaxRecordFields);
  if (!list) return nullptr;
  char* copy = nullptr;
  if (ReadDictionaryRecord(type, name, list) == 1) {
    copy = method::DuplicateString(GetFieldString(GetField(list, field)).c_str());
  }
  FreeFieldList(list);
  return copy;
}

// ---- Work buffers ----

char* AllocateTextBuffer(uint32_t size) {
  char* buffer = static_cast<char*>(api::AllocFarBuffer(size));
  if (!buffer) api::ShowErrorBox(api::GetStringResource(kMemoryFailureId));
  return buffer;
}

void FreeTextBuffer(char* buffer) {
  if (buffer) api::FreeFarBuffer(buffer);
}

}  // namespace dictionary
