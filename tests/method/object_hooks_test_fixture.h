// The running program with the method layer installed again on the
// engine-alone page of the codes' fixture, so that every callback sits in
// its slot as at start-up, and a frame-timer tick to run the deferred jobs
// one at a time.
#pragma once

#include "method/deferred_task.h"
#include "method/method_install.h"
#include "method/method_scratch.h"
#include "method/object_hooks.h"
#include "method/model_versions.h"
#include "idef0/idef0.h"
#include "store/hook_table.h"
#include "tests/method/method_codes_test_fixture.h"

namespace method::testing {

class EventHooksTest : public MethodProgramTest {
 protected:
  void SetUp() override {
    MethodProgramTest::SetUp();
    InstallMethodLayer();
    // The start-up job runs first, as at the first tick of the program.
    for (int i = 0; i < 5 && store::GetHookTable().OnTimer; ++i) Tick();
    ResetMethodScratch();
  }
  void TearDown() override {
    // Whatever a test left pending runs out before the next one starts.
    for (int i = 0; i < 20 && store::GetHookTable().OnTimer; ++i) Tick();
    SuspendDeferredJobs();
    ResetMethodScratch();
    MethodProgramTest::TearDown();
  }
  // One frame-timer period, so one deferred job.
  static void Tick() {
    harness::StepClock(340);
    harness::PumpUntilIdle();
  }
};

}  // namespace method::testing
