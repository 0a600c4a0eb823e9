// The mode each page type selects, and the menu bar and bars it loads, as a
// person switching between pages of different types sees them.
#include <gtest/gtest.h>

#include <string>

#include "engine/selection_state.h"
#include "method/page_modes.h"
#include "shell/bars.h"
#include "shell/menu_bar.h"
#include "tests/method/method_codes_test_fixture.h"

namespace {

using method::testing::MethodProgramTest;

// Relabels one page again and again and checks what the mode chosen from its label does to the
// method settings, the applied mode, the menu set and the two bars. Bars are loaded when the
// wanted mode differs from the applied one or a reload was requested, so both are state that
// outlives a test. The fixture therefore starts with the applied mode at 0 and default settings,
// and puts the applied mode back afterwards.
class PageModesProgramTest : public MethodProgramTest {
 protected:
  void SetUp() override {
    MethodProgramTest::SetUp();
    applied_ = method::GetAppliedMethodMode();
    method::SetAppliedMethodMode(0);
    method::GetMethodSettings() = method::MethodSettings{};
  }
  void TearDown() override {
    method::SetAppliedMethodMode(applied_);
    // Drops a reload request that a test left pending, so the next test does not inherit it.
    method::RequestBarReload(0);
    MethodProgramTest::TearDown();
  }
  // The label must be set first, because applying the mode reads it.
  void Show(const char* label) {
    method::SetPageNodeLabel(page, label);
    engine::MakePageCurrent(page, -1);
    method::ApplyPageMode();
    harness::PumpUntilIdle();
  }
  static std::string Bar(uint16_t bar) {
    // The name can be null, and a string must not be built from a null pointer.
    const char* name = shell::GetBarName(bar);
    return name ? name : "";
  }
  int16_t applied_ = 0;
};

TEST_F(PageModesProgramTest, EachPageTypeSetsMethodologyModeMenuAndBars) {
  struct Case {
    const char* label;
    int16_t methodology, mode;
    uint16_t menu;
    const char *iconBar, *ribbon;
  } cases[] = {
      {"A0", 3, 3, 10000, "idef0bar", "idef0ribbon"},
      {"Master", 3, 4, 10500, "masterbar", "idef0ribbon"},
      {"IDEF1X", 1, 1, 10200, "idef1xbar", "idef1xribbon"},
      {"FEO", 1, 1, 10200, "idef1xbar", "idef1xribbon"},  // the methodology's bars stay
      {"E-R", 2, 2, 10200, "idef1xbar", "idef1xribbon"},  // E-R keeps what is loaded
      {"Text", 5, 5, 256, "Quorvel", "Quorvel"},
      {"B1.2", 3, 3, 10000, "idef0bar", "idef0ribbon"},
      {"IDEF1", 0, 0, 10200, "idef1xbar", "idef1xribbon"},
      {"", 5, 5, 256, "Quorvel", "Quorvel"},
  };
  // The rows share settings and bars, so their order matters. FEO has no methodology of its own
  // and keeps the 1 left by IDEF1X; after an IDEF0 page it would expect 3. E-R likewise shows the
  // menu and bars of the rows before it.
  for (const auto& c : cases) {
    Show(c.label);
    const method::MethodSettings& s = method::GetMethodSettings();
    EXPECT_EQ(s.Methodology, c.methodology) << c.label;
    EXPECT_EQ(s.CurrentMethodMode, c.mode) << c.label;
    EXPECT_EQ(s.PageModeRefreshPending, 0) << c.label;
    EXPECT_EQ(method::GetAppliedMethodMode(), c.mode) << c.label;
    EXPECT_EQ(shell::GetCurrentMenuSet(), c.menu) << c.label;
    EXPECT_EQ(Bar(2), c.iconBar) << c.label;
    EXPECT_EQ(Bar(1), c.ribbon) << c.label;
  }
}

TEST_F(PageModesProgramTest, AMethodologyOutsideTheSixModesBecomesIdef0) {
  // The values -1 and 6 lie just outside the valid range of 0 to 5.
  for (int value : {-1, 6, 9, 32767}) EXPECT_EQ(method::NormalizeMethodology(value), 3) << value;
  for (int value = 0; value < 6; ++value) EXPECT_EQ(method::NormalizeMethodology(value), value);
  // The bar lookup does not normalise its argument: outside the range it returns null.
  EXPECT_EQ(method::GetModeBars(9), nullptr);
  EXPECT_EQ(method::GetModeBars(-1), nullptr);

  // Method=9 from a settings file, then an FEO page, whose mode is the
  // methodology's.
  method::GetMethodSettings().Methodology = 9;
  Show("FEO");
  // The 9 is replaced in the settings themselves, and the FEO page then takes its mode from the
  // corrected 3.
  EXPECT_EQ(method::GetMethodSettings().Methodology, 3);
  EXPECT_EQ(method::GetMethodSettings().CurrentMethodMode, 3);
  EXPECT_EQ(shell::GetCurrentMenuSet(), 10000);
  EXPECT_EQ(Bar(2), "idef0bar");
}

TEST_F(PageModesProgramTest, AResetOrARequestedReloadLoadsTheBarsAgain) {
  Show("A0");
  shell::SetMenuBar(256);  // something else took the bar meanwhile
  Show("A1");              // same mode: nothing is loaded
  // A0 and A1 both mean mode 3, so the foreign menu 256 surviving proves that the load was
  // skipped.
  EXPECT_EQ(shell::GetCurrentMenuSet(), 256);

  // Forgetting the applied mode makes mode 3 count as a change again, which brings menu 10000
  // back.
  method::ResetModeBars();
  EXPECT_EQ(method::GetAppliedMethodMode(), 0);
  Show("A1");
  EXPECT_EQ(shell::GetCurrentMenuSet(), 10000);

  method::RequestBarReload(1);
  EXPECT_EQ(method::IsBarReloadRequested(), 1);
  Show("A2");
  // A request is used up by the next apply, even though A2 has the same mode as A1.
  EXPECT_EQ(method::IsBarReloadRequested(), 0);
}

}  // namespace
