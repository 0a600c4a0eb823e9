// The data dictionary's records in the record store: the classes of keys,
// the field lists every record is read and written with, the field
// definitions of record types and the in-memory table of the open
// dictionary's record types that every other part of the dictionary
// consults.
//
// Keys: class 0 holds the sequence counter of machine-made names, class 1
// the document records (by document name), class 2 the type definitions (by
// type name), classes 3 to 149 the records of that record type (by record
// name), and class type + 8,192 the back-reference list of the record of
// that type and name.
#pragma once

#include <cstdint>
#include <string>

#include "method/growable_array.h"
#include "store/store_types.h"

namespace dictionary {

constexpr int16_t kDocumentKeyClass = 1;
constexpr int16_t kTypeDefinitionKeyClass = 2;
constexpr int16_t kFirstRecordTypeId = 3;
constexpr int16_t kLastRecordTypeId = 149;
constexpr int16_t kBackReferenceKeyOffset = 8192;
constexpr int16_t kMaxRecordFields = 7;
constexpr int16_t kDocumentRecordFields = 2;
constexpr int16_t kTypeDefinitionFields = 7;
// Names the dictionary makes are at most 63 characters (64-byte buffers).
constexpr int kDictionaryNameSize = 64;
// Field texts come back in 1,500-byte buffers: at most 1,499 bytes.
constexpr int kFieldTextSize = 1500;
// The sum of a record's field lengths.
constexpr int kMaxRecordBytes = 1490;

constexpr uint16_t kUndefinedValueId = 64281;
constexpr uint16_t kMemoryFailureId = 63006;

// Field type characters.
constexpr char kFieldInteger = '1';
constexpr char kFieldReal = '2';
constexpr char kFieldString = '3';
constexpr char kFieldStructure = '4';
constexpr char kFieldDescription = '5';

// What a record type asks of a new record's name when it is made for a
// diagram object.
enum NamingStyle : int16_t {
  kNameByUser = 0,
  kNameByMachine = 1,
  kNameByObjectText = 2,
  kNameByBoxId = 3,
};

// One entry of the record type table.
struct DictionaryRecordType {
  int16_t fieldCount;
  int16_t kind;   // default object kind: 0, 4 node, 8 connector, 16 region
  int16_t shape;  // default shape: 0 none, 1 box .. 5 label
  int16_t namingStyle;
  int16_t dialog;           // edit dialog template, 400 + field count
  store::BlockHandle name;  // zero-terminated
  store::BlockHandle fields;  // the field definition text, zero-terminated
  int16_t id;
};

// ---- Record type table ----

// Creates the empty table (freeing one left from before) and frees it;
// the dictionary's open and close call them.
int16_t CreateRecordTypeTable();
void FreeRecordTypeTable();
// 1 while the table exists (between its creation and its freeing).
int16_t HasRecordTypeTable();
int32_t GetRecordTypeCount();

// By record type id; an unknown id gives 0 (and the setters do nothing).
int16_t GetRecordTypeFieldCount(int16_t id);
int16_t GetRecordTypeKind(int16_t id);
int16_t GetRecordTypeShape(int16_t id);
int16_t GetRecordTypeNamingStyle(int16_t id);
int16_t GetRecordTypeDialog(int16_t id);
store::BlockHandle GetRecordTypeFields(int16_t id);
// The name into a buffer of `capacity` bytes (cut to fit); 0 when unknown.
int16_t CopyRecordTypeName(int16_t id, char* buffer, int capacity);
void SetRecordTypeFieldCount(int16_t id, int16_t value);
void SetRecordTypeKind(int16_t id, int16_t value);
void SetRecordTypeShape(int16_t id, int16_t value);
void SetRecordTypeNamingStyle(int16_t id, int16_t value);
void SetRecordTypeDialog(int16_t id, int16_t value);
// The name block is sized to the text; the field definitions get a new
// block holding a copy of the text and the previous one is freed.
void SetRecordTypeName(int16_t id, const char* name);
void SetRecordTypeFields(int16_t id, const char* fieldDefinitions);

// Appends an entry with all values 0 and the lowest free id from 3 to 149;
// the id, or 0 when every id is taken.
int16_t AddRecordType();
int16_t RemoveRecordType(int16_t id);
// The id of the type of exactly that name (case counts); 0 when none.
int16_t FindRecordTypeByName(const char* name);
// The first type in table order with exactly that default kind and shape.
int16_t FindDefaultRecordType(int16_t kind, int16_t shape);
// Sorts by name, the first character folded to lower case and the rest
// compared byte by byte, unsigned.
void SortRecordTypes();
using RecordTypeCallback = int16_t (*)(intptr_t context1, intptr_t context2, int16_t id,
                                       const char* name);
// Calls the callback for each type in table order; the last callback
// result, or the entry count when there are no entries.
int16_t ForEachRecordType(RecordTypeCallback callback, intptr_t context1, intptr_t context2);
// Fills the table from the store's type definitions in key order; a
// definition that cannot be read, or whose id is outside 3-149 or already
// taken, or whose field count is outside 1-7, is skipped. Not sorted.
int16_t LoadRecordTypes();

// ---- Field definitions ----

// Line `index` (from 0) of the field definition text into out (64 bytes:
// at most 63 characters): part 0 the type character alone, part 1 the field
// name. 0 when the text has no such line.
int16_t GetFieldDefinition(const char* fieldDefinitions, int16_t index, char* out, int16_t part);
const char* FieldTypeText(char type);
char FieldTypeFromText(const char* text);
// 1 when the value is valid for a field of the type.
int16_t CheckFieldValue(char type, const char* value);

// ---- Field lists ----

// A field list: n field arrays of 1-byte elements, kept in one block.
using FieldList = store::BlockHandle;

FieldList NewFieldList(int16_t n);
void FreeFieldList(FieldList list);
int16_t GetFieldListSize(FieldList list);
// The field arrays of the list (valid while the list lives).
const method::GrowableArray* GetFieldArrays(FieldList list);
// Field `index` (from 0) of the list; 0 outside it.
method::GrowableArray GetField(FieldList list, int16_t index);

void SetFieldText(method::GrowableArray field, const char* text);
// The field's text, zero-terminated and cut to 1,499 bytes, in a shared
// buffer that the next call overwrites.
const char* GetFieldText(method::GrowableArray field);
// The field's whole text.
std::string GetFieldString(method::GrowableArray field);
int16_t GetFieldNumber(method::GrowableArray field);
void SetFieldNumber(method::GrowableArray field, int32_t value);
// A decimal number: leading blanks and tabs and one sign allowed, the
// digits up to the first other character; no digits give 0.
int32_t ParseDecimal(const char* text);

// For a structure field of a record of the type: the record it refers to
// (type id 0 when its type is unknown; empty outputs when the value has
// neither form) and whether the target type is fixed by the field's name.
// 1 for a structure field, 0 otherwise.
int16_t GetStructureReference(int16_t recordType, FieldList list, int16_t index,
                              int16_t* targetType, char* targetName, int16_t* fixed);

// ---- Records ----

// The store's read (0 missing, 1 read, 2 locked) and update (1 on
// success) with the field count of the record's type.
int16_t ReadDictionaryRecord(int16_t type, const char* name, FieldList list);
int16_t WriteDictionaryRecord(int16_t type, const char* name, FieldList list);
// Writes the type's definition record from its table entry; when an
// existing type (new type 0) now has another field count than before,
// converts all its records.
int16_t WriteTypeDefinition(int16_t id, int16_t previousFieldCount, int16_t newType);
using RecordCallback = int16_t (*)(intptr_t context1, intptr_t context2, int16_t type,
                                   const char* name, int32_t index);
// Calls the callback for every record of the type in key order, however
// many there are; the number of records.
int32_t ForEachRecordOfType(int16_t type, RecordCallback callback, intptr_t context1,
                            intptr_t context2);

// ---- Texts for reports ----

// The values text: type name, '\\', record name, form feed, then each
// value and a form feed; the layout text: each field's name, a form feed,
// its type text and a form feed. 1 when the record was read, else 0.
int16_t FormatRecordForReport(int16_t type, const char* name, std::string* values,
                              std::string* layout);
int16_t FormatRecordForReportByTypeName(const char* typeName, const char* name,
                                        std::string* values, std::string* layout);

// The same for the record a diagram object is linked to; 0 when it has no
// link or the record cannot be read.
int16_t FormatObjectRecordForReport(store::ObjectId object, std::string* values,
                                    std::string* layout);
// A new copy (the caller frees it with FreeFar) of the first Description
// field of the object's record, opening the dictionary when needed; null
// when the object has no link, the dictionary cannot be opened, the type
// has no Description field or the record cannot be read.
char* GetLinkedRecordDescription(store::ObjectId object);

// ---- Work buffers ----

// A zeroed work buffer for a field or list text; on failure the "Memory
// failure" box and null, and the caller gives up its operation.
char* AllocateTextBuffer(uint32_t size);
void FreeTextBuffer(char* buffer);

}  // namespace dictionary
