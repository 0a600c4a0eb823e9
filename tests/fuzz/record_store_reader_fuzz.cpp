// libFuzzer target of the record store's reader: the input is cut into a
// store's index, data, free-space table and crash-recovery journal; the
// store is opened (recovering first), walked both ways, every record read,
// a few records updated, renamed and deleted, checked and closed. Damaged
// files must be refused or make operations fail, never read outside a block
// or hang.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "dictionary/record_store.h"
#include "tests/fuzz/record_store_fuzz_support.h"
#include "method/growable_array.h"
#include "store/memory_blocks.h"

namespace {

std::string Folder() {
  static std::string folder = [] {
    char pattern[] = "/tmp/record_store_fuzz_XXXXXX";
    const char* made = mkdtemp(pattern);
    return std::string(made ? made : "/tmp");
  }();
  return folder;
}

// Four parts: three 16-bit lengths up front, the journal is the rest.
void WriteParts(const std::string& base, const uint8_t* data, size_t size) {
  const char* suffixes[] = {".idx", ".dat", ".inf", ".jnl"};
  size_t lengths[3] = {0, 0, 0};
  size_t at = 0;
  for (size_t& n : lengths) {
    if (size - at >= 2) {
      n = static_cast<size_t>(data[at] | data[at + 1] << 8) * 4;
      at += 2;
    }
  }
  for (int i = 0; i < 4; ++i) {
    size_t n = i < 3 ? std::min(lengths[i], size - at) : size - at;
    std::string path = base + suffixes[i];
    if (i == 3 && n == 0) {
      std::remove(path.c_str());
      continue;
    }
    record_store_fuzz::WriteAll(path, data + at, n);
    at += n;
  }
}

// A store of records of one and two pieces, a split index and a free
// block, made once; its three files.
const std::vector<uint8_t>* Pristine(const std::string& base) {
  static std::vector<uint8_t> files[3];
  static bool made = [&] {
    dictionary::RecordStoreOpen(1, base.c_str(), 0);
    method::GrowableArray f = method::CreateGrowableArray(1, 1);
    for (int i = 0; i < 120; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "r%03d", i);
      method::SetArrayCount(f, 0);
      method::AppendArrayElements(f, (i * 37) % 1600, nullptr);
      dictionary::RecordStoreNew(static_cast<int16_t>(i % 3), name, 1, &f);
    }
    for (int i = 0; i < 120; i += 7) {
      char name[16];
      std::snprintf(name, sizeof name, "r%03d", i);
      dictionary::RecordStoreDelete(static_cast<int16_t>(i % 3), name);
    }
    store::FreeHandle(f);
    dictionary::RecordStoreSave();
    dictionary::RecordStoreClose();
    const char* suffixes[] = {".idx", ".dat", ".inf"};
    for (int i = 0; i < 3; ++i) files[i] = record_store_fuzz::ReadAll(base + suffixes[i]);
    return true;
  }();
  (void)made;
  return files;
}

// Patches of the pristine store: each 4 bytes are a file (low 2 bits), an
// offset (16 bits, scaled) and a byte.
void WritePatched(const std::string& base, const uint8_t* data, size_t size) {
  std::vector<uint8_t> files[3];
  const std::vector<uint8_t>* pristine = Pristine(base + "-pristine");
  for (int i = 0; i < 3; ++i) files[i] = pristine[i];
  for (size_t at = 0; at + 4 <= size; at += 4) {
    int file = data[at] & 3;
    if (file == 3) {
      // Cut the file short or lengthen it.
      int which = data[at + 1] % 3;
      files[which].resize(static_cast<size_t>(data[at + 2] | data[at + 3] << 8) * 4);
      continue;
    }
    if (files[file].empty()) continue;
    size_t offset = (static_cast<size_t>(data[at + 1] | data[at + 2] << 8) * 7) % files[file].size();
    files[file][offset] = data[at + 3];
  }
  const char* suffixes[] = {".idx", ".dat", ".inf"};
  for (int i = 0; i < 3; ++i) record_store_fuzz::WriteAll(base + suffixes[i], files[i].data(), files[i].size());
  std::remove((base + ".jnl").c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  record_store_fuzz::StartOnce();
  std::string base = Folder() + "/store";
  // The first byte chooses: patches of a whole store, or files of the
  // input's own bytes.
  if (size > 0 && (data[0] & 1)) {
    WritePatched(base, data + 1, size - 1);
  } else {
    WriteParts(base, data + (size ? 1 : 0), size ? size - 1 : 0);
  }
  std::remove((base + ".err").c_str());
  if (!dictionary::RecordStoreOpen(0, base.c_str(), 0)) return 0;
  method::GrowableArray fields[3];
  for (method::GrowableArray& f : fields) f = method::CreateGrowableArray(1, 1);
  char name[100];
  int steps = 0;
  for (int16_t type : {-1, 0, 1, 3, 5}) {
    for (int16_t found = dictionary::RecordStoreFirst(type, name); found && steps < 500;
         found = dictionary::RecordStoreNext(name), ++steps) {
      for (int16_t n = 1; n <= 3; ++n) dictionary::RecordStoreRead(type, name, n, fields);
    }
    for (int back = 0; back < 50 && dictionary::RecordStorePrevious(name); ++back) {
    }
  }
  method::AppendArrayElements(fields[0], 700, nullptr);
  dictionary::RecordStoreUpdate(3, "A", 1, fields);
  dictionary::RecordStoreNew(3, "fuzz", 2, fields);
  dictionary::RecordStoreRename(3, "B", 4, "B");
  dictionary::RecordStoreDelete(3, "A");
  dictionary::RecordStoreCheck();
  dictionary::RecordStoreFlush();
  dictionary::RecordStoreCheck();
  dictionary::RecordStoreClose();
  for (method::GrowableArray f : fields) store::FreeHandle(f);
  win::ClearMessageBoxLog();
  return 0;
}
