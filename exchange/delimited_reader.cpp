#include "exchange/delimited_reader.h"

#include <cstring>

#include "method/method_utilities.h"
#include "store/memory_blocks.h"

namespace exchange {

namespace {

// What NextChar gives past the last byte or after a failed read. It lies
// outside the byte values, so that every byte of a name (0xFF included) is
// data.
constexpr int kEnd = -1;
constexpr int kCr = 13;
constexpr int kLf = 10;

struct ReaderState {
  win::HFILE file = 0;
  int delimiter = 0;
  char* buffer = nullptr;
  uint32_t capacity = 0;
  // A pushed-back character has its own flag, so that any character can be
  // pushed back.
  bool hasPushed = false;
  int pushed = 0;
  int32_t lines = 0;
  bool lastByteWasCr = false;
};

ReaderState& State() {
  static ReaderState state;
  return state;
}

bool IsLineEnd(int c) { return c == kCr || c == kLf; }
bool IsBlank(int c) { return c == ' ' || c == '\t'; }

// One byte per call of the file layer, so the file's position is exactly
// past what was read. A NUL byte is dropped: the field texts are
// zero-terminated and could not hold it.
int NextChar() {
  ReaderState& s = State();
  if (s.hasPushed) {
    s.hasPushed = false;
    return s.pushed;
  }
  for (;;) {
    uint8_t byte = 0;
    uint32_t count = 1;
    if (!store::ReadFileBytes(s.file, &byte, &count) || count == 0) return kEnd;
    if (byte == 0) continue;
    if (byte == kCr || (byte == kLf && !s.lastByteWasCr)) ++s.lines;
    s.lastByteWasCr = byte == kCr;
    return byte;
  }
}

// The end is never pushed back: the next read meets it again.
void PushBack(int c) {
  if (c == kEnd) return;
  ReaderState& s = State();
  s.hasPushed = true;
  s.pushed = c;
}

bool IsDelimiter(int c) { return State().delimiter != 0 && c == State().delimiter; }

// Blanks other than the delimiter are skipped; 2 at the end of the file.
int32_t SkipBlanks() {
  for (;;) {
    const int c = NextChar();
    if (c == kEnd) return kFieldEndOfFile;
    if (IsBlank(c) && !IsDelimiter(c)) continue;
    PushBack(c);
    return kFieldRead;
  }
}

// Appends a character, growing the buffer (doubling) when the field passes
// it; false when the field cannot be held.
bool Store(uint32_t* length, int c) {
  ReaderState& s = State();
  if (*length + 1 >= s.capacity) {
    if (s.capacity > 0x7FFFFFFFu) return false;
    void* grown = store::ReallocFarBuffer(s.buffer, s.capacity * 2);
    if (grown == nullptr) return false;
    s.buffer = static_cast<char*>(grown);
    s.capacity *= 2;
  }
  s.buffer[(*length)++] = static_cast<char>(c);
  return true;
}

int32_t ReadPlainField() {
  if (SkipBlanks() != kFieldRead) return kFieldEndOfFile;
  uint32_t length = 0;
  for (;;) {
    int c = NextChar();
    if (IsDelimiter(c)) break;
    if (IsLineEnd(c)) {
      PushBack(c);
      if (length == 0) return kFieldEndOfLine;
      break;
    }
    if (c == '\\') c = NextChar();
    if (c == kEnd) {
      if (length == 0) return kFieldEndOfFile;
      break;
    }
    if (!Store(&length, c)) return kFieldSyntaxError;
  }
  State().buffer[length] = 0;
  return kFieldRead;
}

int32_t ReadQuotedField() {
  if (SkipBlanks() != kFieldRead) return kFieldEndOfFile;
  int c = NextChar();
  if (c == kEnd) return kFieldEndOfFile;
  if (IsLineEnd(c)) {
    PushBack(c);
    return kFieldEndOfLine;
  }
  if (c != '"') return kFieldSyntaxError;
  uint32_t length = 0;
  for (;;) {
    c = NextChar();
    if (c == '"') break;
    if (c == '\\') c = NextChar();
    if (c == kEnd) return kFieldEndOfFile;
    if (!Store(&length, c)) return kFieldSyntaxError;
  }
  State().buffer[length] = 0;
  if (SkipBlanks() != kFieldRead) return kFieldRead;
  c = NextChar();
  if (!IsDelimiter(c)) PushBack(c);
  return kFieldRead;
}

int32_t ReadField(int32_t syntax) {
  ReaderState& s = State();
  if (s.buffer == nullptr) return kFieldEndOfFile;
  switch (syntax) {
    case 0:
    case 2:
    case 3:
      return ReadPlainField();
    case kFieldQuoted:
      return ReadQuotedField();
    default:
      // Reads nothing; an empty text rather than the previous field's is
      // what a conversion then sees.
      s.buffer[0] = 0;
      return kFieldRead;
  }
}

bool IsHexDigit(char c, uint32_t* value) {
  if (c >= '0' && c <= '9') *value = static_cast<uint32_t>(c - '0');
  else if (c >= 'a' && c <= 'f') *value = static_cast<uint32_t>(c - 'a' + 10);
  else if (c >= 'A' && c <= 'F') *value = static_cast<uint32_t>(c - 'A' + 10);
  else return false;
  return true;
}

// Leading blanks and tabs, an optional sign, the digits up to the first
// other character; 0 without digits. A number past the int32 range
// saturates.
int32_t ParseDecimal(const char* text) {
  while (IsBlank(static_cast<unsigned char>(*text))) ++text;
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  const int64_t limit = negative ? int64_t{2147483648} : int64_t{2147483647};
  int64_t value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = value * 10 + (*text - '0');
    if (value > limit) {
      value = limit;
      break;
    }
  }
  return static_cast<int32_t>(negative ? -value : value);
}

// The rules of "%lx" into a 32-bit long: white space, an optional sign, an
// optional 0x, hex digits. False (nothing to store) without digits. A value
// past eight hex digits saturates to 0xFFFFFFFF; a minus negates modulo
// 2^32.
bool ParseHex(const char* text, uint32_t* out) {
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text += 2;
  uint64_t value = 0;
  uint32_t digit = 0;
  bool any = false;
  bool saturated = false;
  for (; IsHexDigit(*text, &digit); ++text) {
    any = true;
    value = value * 16 + digit;
    if (value > 0xFFFFFFFFu) saturated = true;
    if (saturated) value = 0xFFFFFFFFu;
  }
  if (!any) return false;
  const uint32_t v = static_cast<uint32_t>(value);
  *out = saturated ? 0xFFFFFFFFu : negative ? 0u - v : v;
  return true;
}

void Convert(const FieldDescriptor& d) {
  const char* text = State().buffer;
  switch (d.conversion) {
    case kConvertDecimal:
      if (d.result) *static_cast<int32_t*>(d.result) = ParseDecimal(text);
      break;
    case kConvertHex: {
      uint32_t value = 0;
      if (d.result && ParseHex(text, &value)) *static_cast<int32_t*>(d.result) = static_cast<int32_t>(value);
      break;
    }
    case kConvertText:
      if (d.result) *static_cast<char**>(d.result) = method::DuplicateString(text);
      break;
    case kConvertTextHandle:
      if (d.result) *static_cast<store::DataHandle*>(d.result) = MakeTextHandle(text);
      break;
    case kConvertCallback:
      if (d.callback) d.callback(text, d.result);
      break;
    default:
      break;
  }
}

// Past the rest of the line and the empty lines after it.
void MoveToNextLine() {
  int c = 0;
  do c = NextChar();
  while (c != kEnd && !IsLineEnd(c));
  if (c == kEnd) return;
  do c = NextChar();
  while (IsLineEnd(c));
  PushBack(c);
}

}  // namespace

int16_t BeginDelimitedRead(win::HFILE file, uint8_t delimiter) {
  EndDelimitedRead();
  ReaderState& s = State();
  s = ReaderState{};
  s.file = file;
  s.delimiter = delimiter;
  s.buffer = static_cast<char*>(store::AllocFarBuffer(kFieldBufferSize));
  if (s.buffer == nullptr) return 0;
  s.capacity = kFieldBufferSize;
  return 1;
}

void EndDelimitedRead() {
  ReaderState& s = State();
  if (s.buffer) store::FreeFarBuffer(s.buffer);
  s.buffer = nullptr;
  s.capacity = 0;
}

int32_t ReadDelimitedField(const FieldDescriptor* descriptor) {
  if (descriptor == nullptr) return kFieldRead;
  const int32_t result = ReadField(descriptor->syntax);
  if (result == kFieldRead) Convert(*descriptor);
  return result;
}

int32_t ReadDelimitedRecord(FieldDescriptorList* list) {
  if (State().buffer == nullptr) {
    if (list) list->count = 0;
    return kFieldEndOfFile;
  }
  int32_t result = kFieldRead;
  int32_t converted = 0;
  const int32_t wanted = list && list->fields ? list->count : 0;
  for (int32_t i = 0; i < wanted; ++i) {
    result = ReadDelimitedField(&list->fields[i]);
    if (result != kFieldRead) break;
    ++converted;
  }
  if (list) list->count = converted;
  MoveToNextLine();
  return result;
}

int32_t DelimitedLineCount() { return State().lines; }

store::DataHandle MakeTextHandle(const char* text) {
  const size_t length = text ? std::strlen(text) : 0;
  if (length == 0 || length >= 0xFFFFFFFFu) return 0;
  const store::DataHandle handle = store::AllocDataHandle(static_cast<uint32_t>(length + 1));
  if (handle == 0) return 0;
  void* data = store::LockDataHandle(handle);
  if (data == nullptr) {
    store::FreeDataHandle(handle);
    return 0;
  }
  std::memcpy(data, text, length + 1);
  store::UnlockDataHandle(handle);
  return handle;
}

}  // namespace exchange
