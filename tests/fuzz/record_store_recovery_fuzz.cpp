// libFuzzer target of the record store's crash recovery on its own: a
// journal made from the input is offered to a small, whole store. Whatever
// the journal holds, recovery must end, and the store must still open and
// open unless the journal both parsed and matched the files.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "dictionary/record_store.h"
#include "tests/fuzz/record_store_fuzz_support.h"
#include "dictionary/record_store_files.h"
#include "method/growable_array.h"
#include "store/memory_blocks.h"

namespace {

struct Store {
  std::string base;
  std::vector<uint8_t> files[3];
};

// A store of a few records, made once.
const Store& Pristine() {
  static Store s = [] {
    Store made;
    char pattern[] = "/tmp/record_store_recovery_XXXXXX";
    const char* folder = mkdtemp(pattern);
    made.base = std::string(folder ? folder : "/tmp") + "/store";
    dictionary::RecordStoreOpen(1, made.base.c_str(), 0);
    method::GrowableArray f = method::CreateGrowableArray(1, 1);
    method::AppendArrayElements(f, 1200, nullptr);
    for (const char* name : {"A", "B", "C"}) dictionary::RecordStoreNew(3, name, 1, &f);
    store::FreeHandle(f);
    dictionary::RecordStoreSave();
    dictionary::RecordStoreClose();
    const char* suffixes[] = {".idx", ".dat", ".inf"};
    for (int i = 0; i < 3; ++i) made.files[i] = record_store_fuzz::ReadAll(made.base + suffixes[i]);
    return made;
  }();
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  record_store_fuzz::StartOnce();
  const Store& s = Pristine();
  const char* suffixes[] = {".idx", ".dat", ".inf"};
  std::string names[3];
  for (int i = 0; i < 3; ++i) {
    names[i] = s.base + suffixes[i];
    record_store_fuzz::WriteAll(names[i], s.files[i].data(), s.files[i].size());
  }
  // Most inputs are made whole (their length and checksum set), so the
  // fuzzer reaches the ranges and the match with the files; an input whose
  // first byte is odd is offered as it is.
  std::vector<uint8_t> journal(data, data + size);
  if (size > 0 && !(data[0] & 1) && size + 8 <= 0xFFFFFFFFu) {
    journal[0] = 'Q';
    if (journal.size() < 12) journal.resize(12, 0);
    uint32_t total = static_cast<uint32_t>(journal.size() + 8);
    for (int i = 0; i < 4; ++i) journal[8 + i] = static_cast<uint8_t>(total >> (8 * i));
    uint64_t h = dictionary::HashStoreBytes(journal.data(), journal.size());
    for (int i = 0; i < 8; ++i) journal.push_back(static_cast<uint8_t>(h >> (8 * i)));
  }
  record_store_fuzz::WriteAll(s.base + ".jnl", journal.data(), journal.size());
  dictionary::RecoverStoreFiles(names, s.base + ".jnl");
  if (dictionary::RecordStoreOpen(0, s.base.c_str(), 0)) {
    dictionary::RecordStoreCheck();
    dictionary::RecordStoreClose();
  }
  std::remove((s.base + ".jnl").c_str());
  std::remove((s.base + ".err").c_str());
  win::ClearMessageBoxLog();
  return 0;
}
