// The delimited-field reader over small files built by hand: field syntax,
// line ends and their count, the conversions, long fields and a reader
// without its buffer.
#include "exchange/delimited_reader.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/kernel/memory_testing.h"
#include "store/memory_blocks.h"

namespace exchange {
namespace {

// A file holding the bytes, open for reading, with the reader begun on it.
class Reading {
 public:
  // Writes the bytes to a file, closes it, and opens it again for reading. The path is the same
  // for every Reading, and the reader's functions take no reader object, so its state is shared by
  // the process: one Reading must be gone before the next is built.
  Reading(const std::string& bytes, uint8_t delimiter) {
    const std::string path = std::string(std::getenv("QUORVEL_WINDIR")) + "/fields.txt";
    win::HFILE out = win::_lcreat(path.c_str(), 0);
    EXPECT_NE(out, win::HFILE_ERROR);
    EXPECT_EQ(store::WriteFileBytes(out, bytes.data(), static_cast<uint32_t>(bytes.size())), 0);
    win::_lclose(out);
    file_ = win::_lopen(path.c_str(), win::READ);
    EXPECT_NE(file_, win::HFILE_ERROR);
    begun_ = BeginDelimitedRead(file_, delimiter);
  }
  ~Reading() {
    // The read ends before the file it was begun on is closed, the reverse of the order in the
    // constructor.
    EndDelimitedRead();
    win::_lclose(file_);
  }
  int16_t begun() const { return begun_; }

  // What one call of ReadDelimitedRecord gave. The texts hold just the fields that were delivered,
  // so a record that stops early has fewer texts than syntaxes.
  struct Record {
    int32_t result;
    int32_t count;
    std::vector<std::string> texts;
  };
  // One record of `syntaxes.size()` fields, each read as a new text.
  Record Read(const std::vector<int32_t>& syntaxes) {
    // Sized before the loop because each descriptor keeps the address of its element; growing the
    // vector later would leave those addresses dangling. The null start marks a field that was not
    // reached.
    std::vector<char*> texts(syntaxes.size(), nullptr);
    std::vector<FieldDescriptor> fields;
    for (size_t i = 0; i < syntaxes.size(); ++i)
      fields.push_back({syntaxes[i], kConvertText, &texts[i], nullptr});
    FieldDescriptorList list{static_cast<int32_t>(fields.size()), fields.data()};
    // The braces evaluate from left to right, so the record is read before list.count is copied.
    // The count goes in as the number of fields wanted and comes back as the number read.
    Record r{ReadDelimitedRecord(&list), list.count, {}};
    for (char* t : texts) {
      // Null means no text was made. An empty field is different: it arrives as an allocated empty
      // string and stays in the list, as the middle field of "A\t\tC" does.
      if (t == nullptr) continue;
      r.texts.emplace_back(t);
      // A text made by kConvertText belongs to the caller, who frees it once it has been copied.
      store::FreeFarBuffer(t);
    }
    return r;
  }
  // One field on its own, converted as asked into `result`.
  int32_t Field(int32_t syntax, int32_t conversion, void* result) {
    const FieldDescriptor d{syntax, conversion, result, nullptr};
    return ReadDelimitedField(&d);
  }

 private:
  win::HFILE file_ = 0;
  int16_t begun_ = 0;
};

constexpr int32_t P = kFieldPlain;
constexpr int32_t Q = kFieldQuoted;

// One file and the records expected from it. Every record of a case is read with the same
// syntaxes, even where the next line has fewer fields.
struct RecordCase {
  const char* name;
  std::string bytes;
  uint8_t delimiter;
  std::vector<int32_t> syntaxes;
  // Records read in turn: result, count and texts of each.
  std::vector<Reading::Record> records;
};

TEST(DelimitedReader, ReadsRecordsFieldByField) {
  // Result 0 is a full record, 1 a quoted field that does not start with a quote, 2 the end of the
  // file and 3 a field past the line's end. The count tells how many fields came before the stop,
  // and the next record starts on a new line: for "A,B" and "C" read as three fields, both give 3,
  // with counts 2 and 1.
  const std::vector<RecordCase> cases = {
      {"two plain fields, then the next line", "A,B\r\nC,D\r\n", ',', {P, P},
       {{0, 2, {"A", "B"}}, {0, 2, {"C", "D"}}, {2, 0, {}}}},
      {"a third field past the line's end", "A,B\r\nC\r\n", ',', {P, P, P},
       {{3, 2, {"A", "B"}}, {3, 1, {"C"}}}},
      {"backslash before an inner quote", "\"say \\\"hi\\\"\",x\r\n", ',', {Q, P},
       {{0, 2, {"say \"hi\"", "x"}}}},
      {"a quoted field that starts with a letter", "abc\"\r\nB\r\n", ',', {Q},
       {{1, 0, {}}, {1, 0, {}}}},
      {"delimiter 0: the whole line, leading blanks skipped", "  a, b ,c \r\nnext\r\n", 0, {P},
       {{0, 1, {"a, b ,c "}}, {0, 1, {"next"}}}},
      {"leading blanks skipped, trailing ones kept", "  A  ,\t B\r\n", ',', {P, P},
       {{0, 2, {"A  ", "B"}}}},
      {"0xFF is data, not the end", "\xFFname\xFF,B\r\nC\r\n", ',', {P, P},
       {{0, 2, {"\xFFname\xFF", "B"}}, {3, 1, {"C"}}}},
      {"a NUL byte is dropped", std::string("A\0B,C", 5), ',', {P, P}, {{0, 2, {"AB", "C"}}}},
      {"empty lines between records are skipped", "A\r\n\r\n\n\rB\n", ',', {P},
       {{0, 1, {"A"}}, {0, 1, {"B"}}, {2, 0, {}}}},
      {"blanks around quoted fields", "  \"A\"  ,  \"B\"  \r\n", ',', {Q, Q}, {{0, 2, {"A", "B"}}}},
      {"an unterminated quoted field", "\"abc", ',', {Q}, {{2, 0, {}}}},
      {"an empty file", "", ',', {P}, {{2, 0, {}}}},
      {"a backslash takes the delimiter literally", "a\\,b,c", ',', {P, P},
       {{0, 2, {"a,b", "c"}}}},
      {"empty fields between tab delimiters", "A\t\tC\n", '\t', {P, P, P},
       {{0, 3, {"A", "", "C"}}}},
      {"a quoted field on an empty line gives 3", "A\r\n\"", ',', {P, Q},
       {{3, 1, {"A"}}, {2, 1, {"\""}}}},
      {"a backslash at the end of the file", "ab\\", ',', {P}, {{0, 1, {"ab"}}}},
      {"an unknown syntax reads nothing and converts an empty text", "A,B\r\n", ',', {9, P},
       {{0, 2, {"", "A"}}}},
      {"a line without a line end at the file's end", "X,Y", ',', {P, P}, {{0, 2, {"X", "Y"}}}},
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Built inside the loop so that its destructor ends the read before the next case rewrites the
    // same file.
    Reading reading(c.bytes, c.delimiter);
    for (const Reading::Record& want : c.records) {
      const Reading::Record got = reading.Read(c.syntaxes);
      EXPECT_EQ(got.result, want.result);
      EXPECT_EQ(got.count, want.count);
      EXPECT_EQ(got.texts, want.texts);
    }
  }
}

TEST(DelimitedReader, CountsLineEndsOnce) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<int32_t> countAfterEachRecord;
  };
  // In the mixed case the first record already gives 2: finishing the line of A passes the CR LF
  // and the empty line's LF as well. The CR after B makes 3, and C ends with the file, which adds
  // nothing.
  const std::vector<Case> cases = {
      {"CR LF", "A\r\nB\r\nC\r\n", {1, 2, 3}},
      {"CR only", "A\rB\rC\r", {1, 2, 3}},
      {"LF only", "A\nB\nC\n", {1, 2, 3}},
      {"mixed, empty lines counted", "A\r\n\nB\rC", {2, 3, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reading reading(c.bytes, ',');
    for (int32_t want : c.countAfterEachRecord) {
      reading.Read({P});
      EXPECT_EQ(DelimitedLineCount(), want);
    }
  }
  // A CR that ends a field is pushed back and read again by the next field
  // of the line: it counts once.
  Reading reading("A\r\nB", ',');
  char* text = nullptr;
  EXPECT_EQ(reading.Field(P, kConvertText, &text), kFieldRead);
  store::FreeFarBuffer(text);
  EXPECT_EQ(DelimitedLineCount(), 1);
  // Field, unlike Read, does not move on to the next line. Both calls therefore meet the same CR
  // and B stays unread.
  EXPECT_EQ(reading.Field(P, kConvertText, &text), kFieldEndOfLine);
  EXPECT_EQ(reading.Field(Q, kConvertText, &text), kFieldEndOfLine);
  EXPECT_EQ(DelimitedLineCount(), 1);
}

TEST(DelimitedReader, ConvertsNumbers) {
  // No case expects this number from a conversion, so finding it afterwards proves that the result
  // was not written.
  constexpr int32_t kUntouched = 12345;
  struct Case {
    std::string text;
    int32_t decimal;
    int32_t hex;
  };
  // Without digits the decimal conversion writes 0, while the hex one leaves the result alone. Hex
  // overflow goes by value and not by length: "123456789" has nine significant digits and gives
  // all ones, but "0000000012" has ten digits and is 0x12. A minus sign does not change the
  // overflow result.
  const std::vector<Case> cases = {
      {"42", 42, 0x42},
      {"-17x", -17, -0x17},
      {"+5", 5, 5},
      {"abc", 0, 0xabc},
      {"zz", 0, kUntouched},
      {"0x1A", 0, 0x1A},
      {"0x", 0, kUntouched},
      {"0xg", 0, kUntouched},
      {"2147483647", INT32_MAX, static_cast<int32_t>(0xFFFFFFFFu)},
      {"99999999999", INT32_MAX, static_cast<int32_t>(0xFFFFFFFFu)},
      {"-2147483648", INT32_MIN, static_cast<int32_t>(0xFFFFFFFFu)},
      {"-99999999999", INT32_MIN, static_cast<int32_t>(0xFFFFFFFFu)},
      {"FFFFFFFF", 0, -1},
      {"-1", -1, -1},
      {"123456789", 123456789, static_cast<int32_t>(0xFFFFFFFFu)},
      {"0000000012", 12, 0x12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The text stands twice on the line so that one record takes it through both conversions.
    Reading reading(c.text + "," + c.text + "\r\n", ',');
    int32_t decimal = kUntouched;
    int32_t hex = kUntouched;
    FieldDescriptor fields[] = {{P, kConvertDecimal, &decimal, nullptr}, {P, kConvertHex, &hex, nullptr}};
    FieldDescriptorList list{2, fields};
    EXPECT_EQ(ReadDelimitedRecord(&list), kFieldRead);
    EXPECT_EQ(decimal, c.decimal);
    EXPECT_EQ(hex, c.hex);
  }
}

struct CallbackLog {
  std::vector<std::string> texts;
};
// The argument is the descriptor's result pointer, so a field using this callback must point its
// result at a CallbackLog.
int16_t LogField(const char* text, void* argument) {
  static_cast<CallbackLog*>(argument)->texts.emplace_back(text);
  return 0;
}

TEST(DelimitedReader, HandsTextsOverAsHandlesAndToCallbacks) {
  ASSERT_TRUE(store::InitHandleLayer());
  Reading reading("\"definition\",\"\",cb,\"x\"", ',');
  // Both handles start at a nonzero value; otherwise the 0 expected for the empty text could not
  // be told from a handle that was not written.
  store::DataHandle full = 7;
  store::DataHandle empty = 7;
  CallbackLog log;
  int32_t unknown = 5;
  FieldDescriptor fields[] = {{Q, kConvertTextHandle, &full, nullptr},
                              {Q, kConvertTextHandle, &empty, nullptr},
                              {P, kConvertCallback, &log, LogField},
                              {Q, 9, &unknown, nullptr}};
  FieldDescriptorList list{4, fields};
  EXPECT_EQ(ReadDelimitedRecord(&list), kFieldRead);
  EXPECT_EQ(list.count, 4);
  ASSERT_NE(full, 0u);
  // Ten characters and the terminating NUL.
  EXPECT_EQ(store::GetDataHandleSize(full), 11u);
  EXPECT_STREQ(static_cast<const char*>(store::LockDataHandle(full)), "definition");
  store::UnlockDataHandle(full);
  store::FreeDataHandle(full);
  EXPECT_EQ(empty, 0u);
  EXPECT_EQ(log.texts, std::vector<std::string>{"cb"});
  // An unknown conversion leaves its result as it was, yet the field is read and counted among the
  // four.
  EXPECT_EQ(unknown, 5);
}

TEST(DelimitedReader, HoldsFieldsPastTheFirstBuffer) {
  std::string longText(100000, 'x');
  // A letter at every 997th place makes the position visible: 997 % 26 is 9, so the marks run a,
  // j, s and so on. A piece lost, repeated or moved while the buffer grows would shift them.
  for (size_t i = 0; i < longText.size(); i += 997) longText[i] = static_cast<char>('a' + i % 26);
  Reading reading("\"" + longText + "\"," + std::string(20000, 'y') + "\r\nnext\r\n", ',');
  const Reading::Record got = reading.Read({Q, P});
  EXPECT_EQ(got.result, kFieldRead);
  ASSERT_EQ(got.texts.size(), 2u);
  EXPECT_EQ(got.texts[0], longText);
  EXPECT_EQ(got.texts[1], std::string(20000, 'y'));
  // The line after the long record must still be found at its start.
  EXPECT_EQ(reading.Read({P}).texts, std::vector<std::string>{"next"});
}

TEST(DelimitedReader, FailsSoundlyWithoutMemory) {
  {
    // A field the buffer cannot grow to hold is refused, and the record
    // after it still reads.
    Reading reading(std::string(kFieldBufferSize + 10, 'z') + ",B\r\nC\r\n", ',');
    ASSERT_EQ(reading.begun(), 1);
    // Set after the reader has its buffer, so that what fails is growing it and not the beginning.
    win::testing::FailGlobalAllocAfter(0);
    const Reading::Record got = reading.Read({P, P});
    // Memory is restored before the next record, whose text must be allocated.
    win::testing::ResetMemoryTesting();
    EXPECT_EQ(got.result, kFieldSyntaxError);
    EXPECT_EQ(got.count, 0);
    EXPECT_EQ(reading.Read({P}).texts, std::vector<std::string>{"C"});
  }
  {
    // Without its buffer the reader reads nothing: every read is the end.
    win::testing::FailGlobalAllocAfter(0);
    // Here the failure is set before the constructor runs, so BeginDelimitedRead gets no buffer
    // and returns 0, though the file itself holds a good record.
    Reading reading("A,B\r\n", ',');
    win::testing::ResetMemoryTesting();
    EXPECT_EQ(reading.begun(), 0);
    const Reading::Record got = reading.Read({P});
    EXPECT_EQ(got.result, kFieldEndOfFile);
    EXPECT_EQ(got.count, 0);
    char* text = nullptr;
    EXPECT_EQ(reading.Field(P, kConvertText, &text), kFieldEndOfFile);
    // The failed read leaves the caller's pointer null, so there is nothing to free.
    EXPECT_EQ(text, nullptr);
  }
}

}  // namespace
}  // namespace exchange
