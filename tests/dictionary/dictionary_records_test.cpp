// Dictionary records over a real store: the record type table (ids, order,
// loading), field definitions and values, structure references, report
// texts and the walk over a type's records.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dictionary/back_references.h"
#include "dictionary/dictionary_records.h"
#include "dictionary/record_store.h"
#include "store/memory_blocks.h"
#include "tests/dictionary/dictionary_test_support.h"
#include "tests/dictionary/record_store_test_support.h"

namespace dictionary {
namespace {

using testing::NewRecord;

// Exercises the dictionary's type table, field helpers and record access together, on the
// fixture's open store and empty table. Types enter the table either from definition records
// picked up by LoadRecordTypes or directly through AddRecordType and its setters, which DefineType
// wraps. Records then go through the store and are read back using the field count their type
// holds in the table, so a type has to be there before its records can be read or written. Ids tie
// the parts together: a type's id is also the key class of its records.
std::vector<std::string> TableNames() {
  std::vector<std::string> names;
  // The lambda captures nothing and reaches the vector through the context integer, so names must
  // outlive the walk. Returning 1 lets the walk go on to the next type.
  ForEachRecordType(
      [](intptr_t context, intptr_t, int16_t, const char* name) -> int16_t {
        reinterpret_cast<std::vector<std::string>*>(context)->push_back(name);
        return 1;
      },
      reinterpret_cast<intptr_t>(&names), 0);
  return names;
}

// A type definition record as the store holds it: count, kind, shape,
// naming style, dialog, id, field definitions.
void StoreDefinition(const std::string& name, const std::string& count, const std::string& id,
                     const std::string& fields = "3Name\r") {
  // The dialog text is "40" with the count appended, so a count of 2 gives "402". A failed
  // assertion here leaves only this helper, not the calling test. The count is not matched to the
  // field lines: zeta is stored with 7 and the single default line, and still loads.
  ASSERT_EQ(NewRecord(kTypeDefinitionKeyClass, name, {count, "4", "1", "2", "40" + count, id, fields}),
            1);
}

using RecordTypeTableTest = testing::DictionaryTest;

TEST_F(RecordTypeTableTest, LoadsInKeyOrderSkipsBadDefinitionsAndSortsFoldingTheFirstLetter) {
  StoreDefinition("beta", "1", "9");
  StoreDefinition("Alpha", "2", "5", "1Count\r3Label\r");
  StoreDefinition("alpha", "1", "4");
  // Each of these is refused whole, and none shifts the ids of the others.
  StoreDefinition("Bad id", "1", "150");
  // Ids must lie in 3 to 149, which rules out 150 and 2. Id 5 is already held by Alpha, whose key
  // sorts before Taken, and the counts 0 and 8 lie outside 1 to 7.
  StoreDefinition("Low id", "1", "2");
  StoreDefinition("Taken", "1", "5");
  StoreDefinition("No fields", "0", "20");
  StoreDefinition("Eight", "8", "21");
  StoreDefinition("zeta", "7", "149");
  ASSERT_EQ(LoadRecordTypes(), 1);

  // beta was stored first but comes third, so the table does not follow the order of writing.
  EXPECT_EQ(TableNames(), (std::vector<std::string>{"Alpha", "alpha", "beta", "zeta"}));
  struct Expected {
    const char* name;
    int16_t id, count;
  };
  for (const Expected& e : {Expected{"Alpha", 5, 2}, {"alpha", 4, 1}, {"beta", 9, 1}, {"zeta", 149, 7}}) {
    SCOPED_TRACE(e.name);
    // Asserted rather than expected, because the checks below look the type up by this id.
    ASSERT_EQ(FindRecordTypeByName(e.name), e.id);
    EXPECT_EQ(GetRecordTypeFieldCount(e.id), e.count);
    EXPECT_EQ(GetRecordTypeKind(e.id), 4);
    EXPECT_EQ(GetRecordTypeShape(e.id), 1);
    EXPECT_EQ(GetRecordTypeNamingStyle(e.id), 2);
    EXPECT_EQ(GetRecordTypeDialog(e.id), 400 + e.count);
  }
  EXPECT_STREQ(static_cast<const char*>(store::GetHandleData(GetRecordTypeFields(5))),
               "1Count\r3Label\r");
  EXPECT_EQ(FindRecordTypeByName("ALPHA"), 0);
  // All four types have kind 4 and shape 1. Alpha wins by its place in the table, although alpha
  // has the lower id 4.
  EXPECT_EQ(FindDefaultRecordType(4, 1), 5);  // first in table order
  EXPECT_EQ(FindDefaultRecordType(8, 1), 0);

  // Plain byte order would put "Bz" before "alpha" and "ba". With the first letter folded, both
  // count as b and the second letter decides, so ba comes before Bz.
  SetRecordTypeName(9, "Bz");
  const int16_t ba = AddRecordType();
  SetRecordTypeName(ba, "ba");
  SortRecordTypes();
  const std::vector<std::string> sorted = TableNames();
  ASSERT_EQ(sorted.size(), 5u);
  EXPECT_EQ((std::vector<std::string>{sorted[2], sorted[3], sorted[4]}),
            (std::vector<std::string>{"ba", "Bz", "zeta"}));
  // Alpha and alpha compare equal: either order.
  EXPECT_TRUE((sorted[0] == "Alpha" && sorted[1] == "alpha") ||
              (sorted[0] == "alpha" && sorted[1] == "Alpha"));
}

TEST_F(RecordTypeTableTest, IdsRunFrom3To149AndUnknownIdsGiveNothing) {
  std::vector<int16_t> ids;
  // AddRecordType returns 0 once the table is full, which ends the loop. Ids 3 to 149 make 147
  // types.
  for (int16_t id; (id = AddRecordType()) != 0;) ids.push_back(id);
  ASSERT_EQ(ids.size(), 147u);
  EXPECT_EQ(ids.front(), 3);
  EXPECT_EQ(ids.back(), 149);
  EXPECT_EQ(RemoveRecordType(40), 1);
  EXPECT_EQ(RemoveRecordType(40), 0);
  EXPECT_EQ(AddRecordType(), 40);  // the lowest free id again
  EXPECT_EQ(AddRecordType(), 0);

  // Eight bytes leave room for seven characters and the terminator, so the long name comes back as
  // "a long " with its trailing space.
  char name[8] = "x";
  EXPECT_EQ(CopyRecordTypeName(2, name, sizeof name), 0);
  EXPECT_EQ(GetRecordTypeFieldCount(150), 0);
  EXPECT_EQ(GetRecordTypeFields(1), 0u);
  SetRecordTypeName(3, "a long type name");
  EXPECT_EQ(CopyRecordTypeName(3, name, sizeof name), 1);
  EXPECT_STREQ(name, "a long ");
}

TEST_F(RecordTypeTableTest, DefinitionsWrittenReadBackAndRedefiningConvertsTheRecords) {
  const int16_t id = DefineType("Part", "1Size\r3Label\r3Colour\r");
  SetRecordTypeKind(id, 16);
  // The second argument is 0 here, then 3 and 5 in the later calls: each time the number of fields
  // the stored records have before the write.
  ASSERT_EQ(WriteTypeDefinition(id, 0, 1), 1);
  ASSERT_EQ(NewRecord(id, "P1", {"1", "small", "red"}), 1);
  ASSERT_EQ(NewRecord(id, "P2", {"2", "large", "blue"}), 1);

  // Count and definitions are changed in the table first, since the write converts the stored
  // records to what the table then says. P1 grows from three values to five, the new ones filled
  // with "undefined".
  SetRecordTypeFieldCount(id, 5);
  SetRecordTypeFields(id, "1Size\r3Label\r3Colour\r3A\r3B\r");
  ASSERT_EQ(WriteTypeDefinition(id, 3, 0), 1);
  EXPECT_EQ(ReadValues(id, "P1", 5),
            (std::vector<std::string>{"1", "small", "red", "undefined", "undefined"}));
  // Only the count is lowered. P2 keeps its first two values and "blue" is dropped with the fields
  // after it.
  SetRecordTypeFieldCount(id, 2);
  ASSERT_EQ(WriteTypeDefinition(id, 5, 0), 1);
  EXPECT_EQ(ReadValues(id, "P2", 2), (std::vector<std::string>{"2", "large"}));

  // A fresh table from the store gives the type back as written.
  ASSERT_EQ(CreateRecordTypeTable(), 1);
  // The new table starts empty, so whatever is found after this call came from the definition
  // record.
  ASSERT_EQ(LoadRecordTypes(), 1);
  EXPECT_EQ(FindRecordTypeByName("Part"), id);
  EXPECT_EQ(GetRecordTypeFieldCount(id), 2);
  EXPECT_EQ(GetRecordTypeKind(id), 16);
}

TEST_F(RecordTypeTableTest, FieldDefinitionLinesAndTypeTexts) {
  const std::string longName(69, 'n');  // 70 characters with the type character
  // The last line has no closing return and must still be found. Part 0 of a line is its type
  // character, part 1 the rest.
  const std::string definitions = "1Count\r4Part/Wheel\r3" + longName + "\r5Notes";
  char out[kDictionaryNameSize];
  struct Case {
    int16_t index, part;
    int16_t result;
    std::string text;
  };
  const Case cases[] = {
      {0, 0, 1, "1"},          {0, 1, 1, "Count"},
      {1, 1, 1, "Part/Wheel"}, {2, 1, 1, std::string(62, 'n')},
      {3, 0, 1, "5"},          {3, 1, 1, "Notes"},
      {4, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index * 10 + c.part);
    EXPECT_EQ(GetFieldDefinition(definitions.c_str(), c.index, out, c.part), c.result);
    EXPECT_EQ(out, c.text);
  }

  const std::pair<char, const char*> types[] = {
      {'1', "integer"}, {'2', "real"}, {'3', "string"}, {'4', "structure"}, {'5', "Description"}};
  for (const auto& [type, text] : types) {
    EXPECT_STREQ(FieldTypeText(type), text);
    EXPECT_EQ(FieldTypeFromText(text), type);
    EXPECT_EQ(FieldTypeFromText(FieldTypeText(type)), type);  // its own buffer
  }
  // An unknown type character does not survive the round trip: '9' becomes "undeclared", and that
  // text becomes '0'. The texts are matched with their case, so "Integer" is unknown too.
  EXPECT_STREQ(FieldTypeText('9'), "undeclared");
  EXPECT_EQ(FieldTypeFromText("undeclared"), '0');
  EXPECT_EQ(FieldTypeFromText("Integer"), '0');
}

TEST_F(RecordTypeTableTest, FieldValueChecks) {
  struct Case {
    char type;
    const char* value;
    int16_t valid;
  };
  // An integer may be empty or start with a minus, but "1-2" has it in the wrong place. A real
  // takes one point and no exponent. The other types, even the unknown '7', accept their texts
  // unchecked.
  const Case cases[] = {
      {'1', "-12", 1}, {'1', "", 1},    {'1', "1-2", 0},   {'1', "1.0", 0}, {'1', "12a", 0},
      {'2', "-1.5", 1}, {'2', ".5", 1}, {'2', "1.2.3", 0}, {'2', "1e5", 0},
      {'3', "1.2.3", 1}, {'4', "x/y/z", 1}, {'5', "any\r\ntext", 1}, {'7', "?", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckFieldValue(c.type, c.value), c.valid) << c.type << " " << c.value;
  }
}

TEST_F(RecordTypeTableTest, FieldTextsAndNumbers) {
  // Two fields have the indexes 0 and 1, so index 2 gives a null field.
  FieldList list = NewFieldList(2);
  ASSERT_NE(list, 0u);
  const method::GrowableArray field = GetField(list, 0);
  EXPECT_EQ(GetField(list, 2), 0u);

  struct Case {
    const char* text;
    int16_t number;
  };
  // Reading skips leading blanks and stops at the first character that is no digit. The result has
  // 16 bits, so 70000 wraps to 70000 - 65536 = 4464.
  const Case numbers[] = {{" \t-12x", -12}, {"+7", 7}, {"abc", 0}, {"", 0}, {"70000", 4464}};
  for (const Case& c : numbers) {
    SetFieldText(field, c.text);
    EXPECT_EQ(GetFieldNumber(field), c.number) << c.text;
  }
  // Setting a number keeps all 32 bits, unlike reading one. The minimum is written as a
  // subtraction because 2147483648 does not fit an int.
  SetFieldNumber(field, -2147483647 - 1);
  EXPECT_STREQ(GetFieldText(field), "-2147483648");

  // A field longer than the shared buffer comes back cut, terminated.
  SetFieldText(field, std::string(1600, 'x').c_str());
  EXPECT_EQ(std::strlen(GetFieldText(field)), static_cast<size_t>(kFieldTextSize - 1));
  // GetFieldString returns the whole text, so the cut above happens in the shared buffer and not
  // in the field.
  EXPECT_EQ(GetFieldString(field).size(), 1600u);
  FreeFieldList(list);
}

TEST_F(RecordTypeTableTest, StructureReferencesInBothFormsAndReportTexts) {
  const int16_t wheel = DefineType("Wheel", "3Size\r");
  // Field 0 is fixed to Wheel, so its value is a bare record name. Field 1 has no fixed type, so
  // its value must carry one, as in "Wheel/W1". Field 2 is a string and gives no reference.
  const int16_t car = DefineType("Car", "4Part/Wheel\r4Part\r3Colour\r");
  FieldList list = NewFieldList(kMaxRecordFields);
  struct Case {
    int16_t field;
    const char* value;
    int16_t result, type;
    const char* name;
    int16_t fixed;
  };
  // A value splits at its first slash: "Nope/X/Y" gives the name "X/Y", with type 0 because no
  // type is called Nope. A bare "W1" in the unfixed field still returns 1, but with type 0 and an
  // empty name.
  const Case cases[] = {
      {0, "W1", 1, wheel, "W1", 1},       {1, "Wheel/W1", 1, wheel, "W1", 0},
      {1, "W1", 1, 0, "", 0},             {1, "Nope/X/Y", 1, 0, "X/Y", 0},
      {0, "undefined", 1, wheel, "undefined", 1},
      {2, "Wheel/W1", 0, 0, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    SetFieldText(GetField(list, c.field), c.value);
    // The outputs start with junk so that one left unset shows up, also in the row that returns 0.
    int16_t type = -5, fixed = -5;
    char name[kDictionaryNameSize] = "junk";
    EXPECT_EQ(GetStructureReference(car, list, c.field, &type, name, &fixed), c.result);
    EXPECT_EQ(type, c.type);
    EXPECT_STREQ(name, c.name);
    EXPECT_EQ(fixed, c.fixed);
  }
  // Names are cut to fit the 64-byte buffers.
  SetFieldText(GetField(list, 1), ("Wheel/" + std::string(90, 'w')).c_str());
  int16_t type = 0, fixed = 0;
  char name[kDictionaryNameSize];
  GetStructureReference(car, list, 1, &type, name, &fixed);
  EXPECT_EQ(std::string(name), std::string(63, 'w'));
  FreeFieldList(list);

  const int16_t t = DefineType("T", "1Count\r3Label\r");
  ASSERT_EQ(NewRecord(t, "R", {"12", "twelve"}), 1);
  std::string values, layout;
  ASSERT_EQ(FormatRecordForReport(t, "R", &values, &layout), 1);
  // Every item ends with a form feed. The values open with type and record name joined by a
  // backslash, while the layout pairs each field's name with its type text.
  EXPECT_EQ(values, "T\\R\f12\ftwelve\f");
  EXPECT_EQ(layout, "Count\finteger\fLabel\fstring\f");
  EXPECT_EQ(FormatRecordForReportByTypeName("T", "R", &values, &layout), 1);
  EXPECT_EQ(FormatRecordForReportByTypeName("U", "R", &values, &layout), 0);
  EXPECT_EQ(FormatRecordForReport(t, "missing", &values, &layout), 0);
}

TEST_F(RecordTypeTableTest, RecordsAreReadAndWrittenWithTheirTypesFieldCount) {
  const int16_t t = DefineType("T", "3A\r3B\r");
  FieldList list = NewFieldList(kMaxRecordFields);
  // The list is filled to its full length although T has two fields. The write is given no count
  // and takes it from the type.
  for (int16_t i = 0; i < kMaxRecordFields; ++i) SetFieldText(GetField(list, i), "v");
  ASSERT_EQ(WriteDictionaryRecord(t, "R", list), 1);
  EXPECT_EQ(ReadValues(t, "R", 2), (std::vector<std::string>{"v", "v"}));
  EXPECT_EQ(ReadDictionaryRecord(t, "R", list), 1);
  EXPECT_EQ(ReadDictionaryRecord(t, "S", list), 0);
  EXPECT_EQ(WriteDictionaryRecord(77, "R", list), 0);  // no such type
  FreeFieldList(list);

  // The walk sees every record, however many names it takes (more name
  // bytes than one array can hold).
  const std::string stem(50, 'r');
  // The numbers 1000 to 2499 all have four digits, so key order is also numeric order. At 54
  // characters each, the names come to 81,000 characters.
  for (int i = 0; i < 1500; ++i) ASSERT_EQ(NewRecord(t, stem + std::to_string(1000 + i), {"a", "b"}), 1);
  // Same name but another key class: the walk over t must not count it, which leaves 1,500 records
  // plus "R".
  ASSERT_EQ(NewRecord(t + kBackReferenceKeyOffset, stem + "1000", {"0", ""}), 1);
  std::vector<std::string> seen;
  const int32_t count = ForEachRecordOfType(
      t,
      [](intptr_t context, intptr_t, int16_t, const char* name, int32_t index) -> int16_t {
        auto* names = reinterpret_cast<std::vector<std::string>*>(context);
        EXPECT_EQ(index, static_cast<int32_t>(names->size()));
        names->push_back(name);
        return 1;
      },
      reinterpret_cast<intptr_t>(&seen), 0);
  EXPECT_EQ(count, 1501);
  ASSERT_EQ(seen.size(), 1501u);
  EXPECT_EQ(seen[0], "R");  // key order: 'R' before 'r'
  EXPECT_EQ(seen.back(), stem + "2499");
}

}  // namespace
}  // namespace dictionary
