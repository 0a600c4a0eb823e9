// The delimited-field reader: line-oriented text in which each line is a
// record of fields, read one field at a time into the caller's variables.
// The dictionary, node-tree and glossary importers share it.
//
// A caller opens the file, calls BeginDelimitedRead with its handle and the
// delimiter, describes the fields of a line with FieldDescriptors, reads
// them with ReadDelimitedRecord or ReadDelimitedField, quotes
// DelimitedLineCount in its own messages, and ends with EndDelimitedRead
// before it closes the file. One reading at a time; the reader shows no
// message.
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "store/store_types.h"

namespace exchange {

// How a field is written (FieldDescriptor::syntax). 0, 2 and 3 all read a
// plain field; any other value reads nothing.
constexpr int32_t kFieldPlain = 0;
constexpr int32_t kFieldQuoted = 1;

// What a field is turned into (FieldDescriptor::conversion); any other
// value converts nothing.
constexpr int32_t kConvertDecimal = 0;     // int32 at result
constexpr int32_t kConvertHex = 1;         // int32 at result
constexpr int32_t kConvertText = 2;        // char* at result, new copy the caller frees
constexpr int32_t kConvertTextHandle = 3;  // DataHandle at result, 0 for an empty text
constexpr int32_t kConvertCallback = 4;    // callback(text, result)

// Read results.
constexpr int32_t kFieldRead = 0;
constexpr int32_t kFieldSyntaxError = 1;      // no opening quote, or a field too long to hold
constexpr int32_t kFieldEndOfFile = 2;        // the file ended before the field
constexpr int32_t kFieldEndOfLine = 3;        // the line ended before the field began

// The field buffer's first size; a longer field makes it grow.
constexpr uint32_t kFieldBufferSize = 16384;

// Called with the field's text (valid only during the call) and the
// descriptor's result pointer; its answer is ignored.
using FieldCallback = int16_t (*)(const char* text, void* argument);

struct FieldDescriptor {
  int32_t syntax;
  int32_t conversion;
  void* result;
  FieldCallback callback;
};

// On input count is the number of fields to read; on output the number read
// and converted.
struct FieldDescriptorList {
  int32_t count;
  FieldDescriptor* fields;
};

// Starts a reading of the open file: line counter 0, nothing pushed back,
// a new field buffer. 1, or 0 when the buffer cannot be had (every read
// then gives kFieldEndOfFile). A delimiter of 0 makes each field run to the
// end of its line.
int16_t BeginDelimitedRead(win::HFILE file, uint8_t delimiter);
// Frees the field buffer; nothing when there is none.
void EndDelimitedRead();

// Reads and converts the list's fields in order, stopping at the first read
// that is not kFieldRead (that field is not converted); count becomes the
// number converted. Then moves past the end of the line and any empty lines
// after it. The first read result that was not kFieldRead, else kFieldRead.
int32_t ReadDelimitedRecord(FieldDescriptorList* list);
// Reads one field and converts it when the read gave kFieldRead; stays on
// the line. The read result.
int32_t ReadDelimitedField(const FieldDescriptor* descriptor);

// The number of line ends read since BeginDelimitedRead: each CR, and each
// LF that does not follow a CR, so CR LF, CR-only and LF-only files all
// count their lines.
int32_t DelimitedLineCount();

// A new DataHandle holding the text and its terminating zero; 0 for an
// empty text or when memory runs out.
store::DataHandle MakeTextHandle(const char* text);

}  // namespace exchange
