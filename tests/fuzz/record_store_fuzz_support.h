// What the record store's fuzz targets share: the program's memory and
// resources started once, and whole-file reads and writes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "dictionary/record_store_testing.h"
#include "platform/user/message_box.h"
#include "resources/program_resources.h"
#include "store/memory_blocks.h"

namespace record_store_fuzz {

// Resources and the handle layer, message boxes answered, commits without
// waiting for the disk (a fuzz run never crashes the machine).
inline void StartOnce() {
  static bool started = [] {
    resources::InstallProgramResources();
    store::InitHandleLayer();
    win::AnswerMessageBox("", win::IDOK);
    dictionary::SetStoreDurability(false);
    return true;
  }();
  (void)started;
}

inline std::vector<uint8_t> ReadAll(const std::string& path) {
  std::vector<uint8_t> out;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return out;
  int c;
  while ((c = std::fgetc(f)) != EOF) out.push_back(static_cast<uint8_t>(c));
  std::fclose(f);
  return out;
}

inline void WriteAll(const std::string& path, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

}  // namespace record_store_fuzz
