// Guards for the IDEF0 commands that work through many objects or need
// options of their own for their run: whatever way such a command leaves,
// the cursor and the user's options come back.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "method/method_settings.h"
#include "store/engine_interface.h"

namespace idef0 {

// The wait cursor while a command works; the previous cursor afterwards.
class WaitCursor {
 public:
  WaitCursor() : previous_(api::SetCursorMode(kWaitCursorMode)) {}
  ~WaitCursor() { api::SetCursorMode(previous_); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  static constexpr int16_t kWaitCursorMode = 4;
  int16_t previous_;
};

// Saves option slots and puts them back, in reverse order, however the
// caller leaves.
class OptionsKept {
 public:
  explicit OptionsKept(std::initializer_list<int16_t> slots) {
    for (int16_t slot : slots) kept_.emplace_back(slot, method::GetOption(slot));
  }
  ~OptionsKept() {
    for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) method::SetOption(it->first, it->second);
  }
  OptionsKept(const OptionsKept&) = delete;
  OptionsKept& operator=(const OptionsKept&) = delete;

 private:
  std::vector<std::pair<int16_t, int32_t>> kept_;
};

}  // namespace idef0
