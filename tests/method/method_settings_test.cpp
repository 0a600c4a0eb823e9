// The option slots: their values at program load, the slot-number checks,
// the 16-bit store, the fixed-point curvature and the engine's connector
// lock that slot 12 carries.
#include <gtest/gtest.h>

#include <cstdint>

#include "method/page_modes.h"
#include "method/method_settings.h"
#include "store/engine_interface.h"

namespace {

using method::GetOption;
using method::SetOption;

class MethodSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { method::ResetMethodSettings(); }
  void TearDown() override { method::ResetMethodSettings(); }
};

// Every slot before the first load, as the slot table gives it (22 asks
// the bridge table, which offers none here).
TEST_F(MethodSettingsTest, SlotsStartWithTheirTableValues) {
  const int32_t start[48] = {70, 60, 0, 1, 6, 0, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0,
                             0,  3,  0, 0, 1, 0, 0, 0, 1, 0, 6, 18, 0, 1, 1, 1, 1, 4, 1, 0,
                             0,  0,  0, 1, 0, 1, 1, 0};
  for (int32_t slot = 0; slot < 48; ++slot) EXPECT_EQ(GetOption(slot), start[slot]) << "slot " << slot;
}

TEST_F(MethodSettingsTest, SlotNumbersOutsideTheTableAreRefused) {
  for (int32_t slot : {48, -1, 0x10004, 1000}) {
    EXPECT_EQ(GetOption(slot), 0) << slot;
    EXPECT_EQ(SetOption(slot, 5), 1) << slot;
  }
  // Nothing of the record changed: slot 4 shares the low word of 0x10004.
  EXPECT_EQ(GetOption(4), 6);
  // A flag not 0 reads 0 and writes nothing.
  EXPECT_EQ(GetOption(4, 1), 0);
  EXPECT_EQ(SetOption(4, 9, 1), 1);
  EXPECT_EQ(GetOption(4), 6);
}

TEST_F(MethodSettingsTest, SlotsHoldTheLowSixteenBitsSignExtended) {
  struct Case {
    int32_t slot, value, read;
  } cases[] = {{4, 0x12345, 0x2345}, {30, 0xFFFF, -1}, {40, -2, -2}, {16, 0x10001, 1}, {17, 7, 7}};
  for (const Case& c : cases) {
    SetOption(c.slot, c.value);
    EXPECT_EQ(GetOption(c.slot), c.read) << "slot " << c.slot;
  }
  // Options 16 and 17 are not fields of the record, but are kept all the
  // same.
  EXPECT_EQ(method::AllowEntitySizing, 1);
  EXPECT_EQ(method::ShowEntityNumbering, 7);
}

TEST_F(MethodSettingsTest, CurvatureIsSetInPointsAndReadAsFixedPoint) {
  SetOption(20, 8);
  EXPECT_EQ(GetOption(20), 8 * 32768);
  EXPECT_EQ(method::GetMethodSettings().DefaultArrowCurvature, 8 * 32768);
  SetOption(20, 3);
  EXPECT_EQ(GetOption(20), 3 * 32768);
}

// Off an IDEF1X page, slot 12 is the engine's lock for new connectors and
// slot 14 is not.
TEST_F(MethodSettingsTest, IdefZeroLockSetsTheEngineDefault) {
  SetOption(12, 1);
  EXPECT_EQ(api::IsConnectorLocked(0), 1);
  SetOption(12, 0);
  EXPECT_EQ(api::IsConnectorLocked(0), 0);
  SetOption(14, 1);
  EXPECT_EQ(api::IsConnectorLocked(0), 0);
  EXPECT_EQ(GetOption(14), 1);
}

TEST_F(MethodSettingsTest, MethodologyOutsideTheModesReadsAsIdefZero) {
  struct Case {
    int32_t value, read;
  } cases[] = {{0, 0}, {1, 1}, {5, 5}, {6, 3}, {9, 3}, {-1, 3}, {0x10001, 3}};
  for (const Case& c : cases) EXPECT_EQ(method::NormalizeMethodology(c.value), c.read) << c.value;
}

}  // namespace
