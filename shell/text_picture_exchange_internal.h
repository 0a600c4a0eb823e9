// What the two halves of the text and picture exchange share.
#pragma once

#include <cstdint>

#include "platform/kernel/kernel.h"
#include "shell/page_window.h"

namespace shell::exchange_internal {

constexpr int16_t kBusyCursor = 4;
constexpr uint16_t kOpenFailure = 69;
constexpr uint16_t kCloseFailure = 70;

// The busy cursor for as long as it lives, then the cursor before it.
class BusyCursor {
 public:
  BusyCursor() : previous_(SetToolCursor(kBusyCursor)) {}
  ~BusyCursor() { SetToolCursor(previous_); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  int16_t previous_;
};

// Opens a file for reading only, so that a read-only file imports like any
// other; HFILE_ERROR for a folder or a file that cannot be opened.
inline win::HFILE OpenForReading(const char* path) {
  const int attributes = path ? win::GetFileAttributes(path) : -1;
  if (attributes < 0 || (attributes & win::FA_DIRECTORY)) return win::HFILE_ERROR;
  return win::_lopen(path, win::READ);
}

}  // namespace shell::exchange_internal
