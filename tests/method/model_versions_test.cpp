// Dates of older models' page frames read as seconds since 1970.
#include <gtest/gtest.h>

#include <cstdint>

#include "method/model_versions.h"

namespace {

TEST(ConvertOldDate, GivesFiveInTheMorningOfTheDateOrZero) {
  struct Case {
    const char* text;
    uint32_t seconds;
  } cases[] = {
      {"12/31/99", 946616400u},   // 31 December 1999 05:00 UTC
      {"2/29/00", 951800400u},    // the leap day of 2000
      {"3/1/72", 68274000u},      // after the first leap day
      {"1/1/70", 18000u},
      {"1/19/38", 2147490000u},   // beyond the signed 32-bit range
      {"12/31/69", 3155691600u},  // the last date a two-digit year gives
      {"13/1/90", 0},  {"0/1/90", 0},   {"1/32/90", 0},   {"1/0/90", 0},    {"1/1/100", 0},
      {"1/1", 0},      {"1/1/90/", 0},  {"1/1/90 ", 0},   {"a/1/90", 0},    {"1//90", 0},
      {"", 0},         {"99999999999/1/1", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(method::ConvertOldDate(c.text), c.seconds) << c.text;
  EXPECT_EQ(method::ConvertOldDate(nullptr), 0u);
}

}  // namespace
