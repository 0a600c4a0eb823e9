// Fuzz target of the delimited-field reader: any bytes as the file, read
// with a descriptor list the input chooses (every syntax and conversion,
// the known ones and others), record by record and field by field, with
// the field buffer's growth allowed to fail. Results must stay within
// 0 to 3, counts within the list, texts within their buffers, and the
// reading must end.
//
// Input: byte 0 picks the delimiter, byte 1 the number of fields (1 to 8)
// and whether the buffer may grow, the next bytes one descriptor each
// (low nibble the syntax, high nibble the conversion), the rest the file.
//
// The reader's own source is compiled with small stand-ins for the file
// layer and the memory calls, so every buffer is a malloc block of the
// size asked for and an overrun is caught at once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "exchange/delimited_reader.h"
#include "method/method_utilities.h"
#include "store/memory_blocks.h"

namespace {

std::string_view file;
size_t at = 0;
bool allowGrowth = true;

}  // namespace

namespace store {

int16_t ReadFileBytes(int16_t, void* buffer, uint32_t* count) {
  uint32_t n = 0;
  while (n < *count && at < file.size()) static_cast<uint8_t*>(buffer)[n++] = static_cast<uint8_t>(file[at++]);
  *count = n;
  return 1;
}
void* AllocFarBuffer(uint32_t n) { return n ? std::calloc(1, n) : nullptr; }
void FreeFarBuffer(void* p) { std::free(p); }
void* ReallocFarBuffer(void* p, uint32_t n) { return allowGrowth ? std::realloc(p, n) : nullptr; }
// Data handles number malloc blocks from 1.
std::vector<void*>& Blocks() {
  static std::vector<void*> blocks;
  return blocks;
}
DataHandle AllocDataHandle(uint32_t n) {
  Blocks().push_back(std::malloc(n));
  return static_cast<DataHandle>(Blocks().size());
}
void* LockDataHandle(DataHandle h) { return h && h <= Blocks().size() ? Blocks()[h - 1] : nullptr; }
void UnlockDataHandle(DataHandle) {}
void FreeDataHandle(DataHandle h) {
  if (h == 0 || h > Blocks().size()) return;
  std::free(Blocks()[h - 1]);
  Blocks()[h - 1] = nullptr;
}

}  // namespace store

namespace method {

char* DuplicateString(const char* text) {
  const size_t n = std::strlen(text);
  char* copy = static_cast<char*>(std::malloc(n + 1));
  if (copy) std::memcpy(copy, text, n + 1);
  return copy;
}

}  // namespace method

namespace {

int16_t Inspect(const char* text, void* argument) {
  *static_cast<size_t*>(argument) += std::strlen(text);
  return 0;
}

struct Slot {
  int32_t number = 0;
  char* text = nullptr;
  store::DataHandle handle = 0;
  size_t seen = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static const uint8_t kDelimiters[] = {',', '\t', 0, ';', ' ', '"', '\\', '\r'};
  const uint8_t delimiter = kDelimiters[data[0] & 7];
  const int32_t fieldCount = 1 + (data[1] & 7);
  allowGrowth = (data[1] & 8) == 0;
  if (size < 2 + static_cast<size_t>(fieldCount)) return 0;
  std::vector<Slot> slots(static_cast<size_t>(fieldCount));
  std::vector<exchange::FieldDescriptor> fields;
  for (int32_t i = 0; i < fieldCount; ++i) {
    const uint8_t code = data[2 + i];
    const int32_t syntax = (code & 15) < 8 ? (code & 7) : -1;
    const int32_t conversion = (code >> 4) < 8 ? (code >> 4) : 0x7FFFFFFF;
    Slot& slot = slots[static_cast<size_t>(i)];
    void* result = conversion == exchange::kConvertText         ? static_cast<void*>(&slot.text)
                   : conversion == exchange::kConvertTextHandle ? static_cast<void*>(&slot.handle)
                   : conversion == exchange::kConvertCallback   ? static_cast<void*>(&slot.seen)
                                                                : static_cast<void*>(&slot.number);
    fields.push_back({syntax, conversion, result, Inspect});
  }
  file = std::string_view(reinterpret_cast<const char*>(data) + 2 + fieldCount, size - 2 - fieldCount);
  at = 0;
  auto release = [&] {
    for (Slot& slot : slots) {
      std::free(slot.text);
      store::FreeDataHandle(slot.handle);
      slot.text = nullptr;
      slot.handle = 0;
    }
  };
  if (!exchange::BeginDelimitedRead(1, delimiter)) return 0;
  // Every read that gives 0 either consumes a byte or is a record past the
  // end; a few rounds past the file's length cover both.
  for (size_t round = 0; round < file.size() + 4; ++round) {
    int32_t result = 0;
    if (round % 3 == 2) {
      result = exchange::ReadDelimitedField(&fields[round % fields.size()]);
    } else {
      exchange::FieldDescriptorList list{fieldCount, fields.data()};
      result = exchange::ReadDelimitedRecord(&list);
      if (list.count < 0 || list.count > fieldCount) std::abort();
      if (result == exchange::kFieldRead && list.count != fieldCount) std::abort();
    }
    if (result < 0 || result > 3) std::abort();
    if (exchange::DelimitedLineCount() < 0 || static_cast<size_t>(exchange::DelimitedLineCount()) > at) std::abort();
    release();
    if (result == exchange::kFieldEndOfFile && at >= file.size()) break;
  }
  exchange::EndDelimitedRead();
  release();
  store::Blocks().clear();
  return 0;
}
