#include "shell/page_attributes.h"

namespace shell {

namespace {
uint16_t g_defaultPageFlags = 0;
}

int16_t SetPageBorderVisible(int32_t page, int16_t visible) {
  if (page == -1) {
    if (visible)
      g_defaultPageFlags = static_cast<uint16_t>(g_defaultPageFlags & ~kPageFlagNoBorder);
    else
      g_defaultPageFlags = static_cast<uint16_t>(g_defaultPageFlags | kPageFlagNoBorder);
  }
  // Existing pages get their border flag with the page attributes.
  return 1;
}

uint16_t GetDefaultPageFlags() { return g_defaultPageFlags; }

}  // namespace shell
