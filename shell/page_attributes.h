// Page attributes: border visibility and the flags of new pages.
#pragma once

#include <cstdint>

namespace shell {

// Bit 0x8 of the default page flags: new pages hide their border.
constexpr uint16_t kPageFlagNoBorder = 0x0008;

// page > 0: that page; -1: the pages made from now on; 0: every page.
int16_t SetPageBorderVisible(int32_t page, int16_t visible);

// The flags new pages take.
uint16_t GetDefaultPageFlags();

}  // namespace shell
