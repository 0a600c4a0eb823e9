// The deferred task on the running program: pending jobs run one per
// frame-timer tick in their order of priority, survive another event's
// scheduling and a suspension, and the merge and region jobs finish what
// their events began.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "method/method_codes.h"
#include "platform/commdlg/file_dialog.h"
#include "platform/kernel/file_paths.h"
#include "platform/user/message_box.h"
#include "method/method_settings.h"
#include "store/engine_interface.h"
#include "tests/method/object_hooks_test_fixture.h"

namespace {

using method::DirectJob;
using method::GetMethodScratch;
using method::GetMethodSettings;
using method::testing::EventHooksTest;
using store::ObjectId;

TEST_F(EventHooksTest, FlagsSetTogetherRunOnePerTickInTheirOrder) {
  method::MethodSettings& settings = GetMethodSettings();
  method::MethodScratch& scratch = GetMethodScratch();
  const ObjectId box = CodedBox(page, 300, 300, method::kCodeActivityBox);
  const ObjectId plain = AddBox(600, 300, 40, 40);
  const ObjectId blank = AddBox(500, 500, 12, 12);

  // Set in reverse, so that the order cannot come from the setting.
  GetMethodScratch().UnmadeRegion = plain;
  method::RequestDirectJob(DirectJob::RegionToLabel);
  scratch.MergeTargetBox = box;
  method::RequestDirectJob(DirectJob::Merge);
  settings.ConversionPending = 1;
  settings.PendingImportJob = 1;
  settings.PendingDeletePageJob = 1;
  settings.PageModeRefreshPending = 1;
  scratch.UnboundedArrowLabel = blank;
  api::BeginUndoableChange(0);  // the unbounded-arrow job closes it
  settings.ArrowRebuildQueue = api::AllocHandle(16);
  method::ScheduleDeferredTask();

  const std::vector<std::pair<std::string, std::function<bool()>>> pending = {
      {"re-route queue", [&] { return settings.ArrowRebuildQueue != 0; }},
      {"unbounded arrow", [&] { return scratch.UnboundedArrowLabel != 0; }},
      {"page mode", [&] { return settings.PageModeRefreshPending != 0; }},
      {"delete page", [&] { return settings.PendingDeletePageJob != 0; }},
      {"page refresh", [&] { return settings.PendingImportJob != 0; }},
      {"conversion", [&] { return settings.ConversionPending != 0; }},
      {"merge", [] { return method::IsDirectJobPending(DirectJob::Merge) != 0; }},
      {"region to label", [] { return method::IsDirectJobPending(DirectJob::RegionToLabel) != 0; }},
  };
  for (size_t done = 0; done < pending.size(); ++done) {
    Tick();
    for (size_t i = 0; i < pending.size(); ++i)
      EXPECT_EQ(pending[i].second(), i > done) << "after tick " << done + 1 << ": " << pending[i].first;
  }
  EXPECT_EQ(store::GetHookTable().OnTimer, nullptr);
  EXPECT_NE(store::GetHookTable().AdjustConnectorRoute, nullptr);
  // What the jobs did: the unused blank label went, the region's node is
  // a label node.
  EXPECT_FALSE(store::IsValidObject(blank));
  EXPECT_EQ(method::GetMethodObjectCode(plain), method::kCodeLabelNode);
  EXPECT_EQ(api::IsUndoStepOpen(), 0);
}

// A job put in place by one event is not lost when another event schedules
// or when the jobs are suspended (as before Print); the merge job then
// removes the arrows the merge turned into loops on the kept box.
TEST_F(EventHooksTest, MergeJobSurvivesSchedulingAndSuspensionAndDropsLoops) {
  const ObjectId kept = CodedBox(page, 300, 300, method::kCodeActivityBox);
  const ObjectId merged = CodedBox(page, 600, 300, method::kCodeActivityBox);
  const ObjectId number = Part(merged, 640, 320, method::kRegionBoxNumber, "2");
  const ObjectId loop = engine::testing::ConnectCentres(page, Part(kept, 300, 270, method::kRegionPort),
                                                        Part(kept, 350, 300, method::kRegionPort));
  const ObjectId other = AddBox(300, 600, 40, 40);
  const ObjectId kept_arrow = Arrow(Part(kept, 300, 330, method::kRegionPort), other);
  ASSERT_TRUE(loop && kept_arrow);

  ObjectId list[] = {kept, merged};
  EXPECT_EQ(method::HandleMergeNodes(kept, 2, list, 0, nullptr, 0, nullptr, nullptr, nullptr, nullptr), 1);
  EXPECT_FALSE(store::IsValidObject(number));
  EXPECT_EQ(GetMethodScratch().MergeTargetBox, kept);

  method::HandlePageActivated(page);  // another event schedules
  method::SuspendDeferredJobs();
  EXPECT_EQ(store::GetHookTable().OnTimer, nullptr);
  EXPECT_EQ(store::GetHookTable().AdjustConnectorRoute, nullptr);
  Tick();
  EXPECT_TRUE(store::IsValidObject(loop)) << "nothing runs while suspended";

  method::ScheduleDeferredTask();
  Tick();  // the page mode
  EXPECT_EQ(GetMethodSettings().PageModeRefreshPending, 0);
  EXPECT_TRUE(method::IsDirectJobPending(DirectJob::Merge));
  Tick();  // the merge
  EXPECT_FALSE(method::IsDirectJobPending(DirectJob::Merge));
  EXPECT_FALSE(store::IsValidObject(loop));
  EXPECT_TRUE(store::IsValidObject(kept_arrow));
  EXPECT_EQ(GetMethodScratch().MergeTargetBox, 0);
  EXPECT_EQ(store::GetHookTable().OnTimer, nullptr);
}

TEST_F(EventHooksTest, ActivityBoxesMergeOnlyWithActivityBoxes) {
  const ObjectId boxA = CodedBox(page, 200, 300, method::kCodeActivityBox);
  const ObjectId boxB = CodedBox(page, 400, 300, method::kCodeActivityBox);
  const ObjectId plainA = AddBox(200, 600, 40, 40);
  const ObjectId plainB = AddBox(400, 600, 40, 40);
  struct Case {
    const char* what;
    ObjectId kept;
    std::vector<ObjectId> merged;
    int16_t result;
  } cases[] = {
      {"box with a plain node", boxA, {boxA, plainA}, 0},
      {"plain node with a box", plainA, {plainA, boxA}, 0},
      {"box with a box and a plain node", boxA, {boxA, boxB, plainA}, 0},
      {"plain nodes", plainA, {plainA, plainB}, 1},
  };
  for (Case& c : cases) {
    store::SetBeforeMergeNodesHook(method::HandleMergeNodes);
    EXPECT_EQ(method::HandleMergeNodes(c.kept, static_cast<int16_t>(c.merged.size()), c.merged.data(), 0,
                                       nullptr, 0, nullptr, nullptr, nullptr, nullptr),
              c.result)
        << c.what;
    EXPECT_EQ(store::GetHookTable().BeforeMergeNodes, nullptr) << "one-shot: " << c.what;
    EXPECT_FALSE(method::IsDirectJobPending(DirectJob::Merge)) << c.what;
  }
}

// A template that cannot be read leaves the load callbacks in place, so
// the next Open still checks the model's versions.
TEST_F(EventHooksTest, TemplateReadGivesTheLoadCallbacksBackOnEveryPath) {
  const std::string path = win::ProgramPathOf(startup_test::WindowsDirectory() + "/events.msp");
  win::AnswerFileDialog(path);
  ASSERT_EQ(api::SaveDiagramAs(path.c_str()), 1);
  for (const std::string& file : {std::string("nowhere\\none.msp"), path}) {
    store::SetAfterLoadHook(nullptr);
    if (file != path) win::AnswerMessageBox("Open failure", win::IDOK);
    const int16_t loaded = method::LoadMasterTemplate(file.c_str());
    EXPECT_EQ(loaded, file == path ? 1 : 0) << file;
    EXPECT_EQ(store::GetHookTable().AfterLoad, &method::CheckModelVersions) << file;
    EXPECT_EQ(store::GetHookTable().AfterFontsRemapped, &method::HandleFontsRemapped) << file;
    EXPECT_EQ(store::GetHookTable().AfterObjectsRead, &idef0::KeepIdMap) << file;
  }
  // The page the read made is the diagram's master page.
  const ObjectId master = GetMethodSettings().DiagramMasterPage;
  int16_t number = 0;
  ASSERT_NE(master, page);
  ASSERT_EQ(api::GetPageNumber(master, &number), 1);
  EXPECT_EQ(number, 10000);
  int16_t any = 0;
  EXPECT_EQ(api::QueryObjectFlags(master, 0x4000, 0, &any), 1);
  EXPECT_EQ(any, 1);
}

// A page that becomes active gives the connector defaults its kind's lock
// option (14 on IDEF1X pages, 12 elsewhere) and asks for the page mode.
TEST_F(EventHooksTest, ActivatedPageTakesItsKindsLockAndAsksForItsMode) {
  const int32_t plainLock = method::GetOption(12), idef1xLock = method::GetOption(14);
  method::SetOption(12, 1);
  method::SetOption(14, 0);
  const ObjectId idef1x = NewPage("IDEF1X");
  struct Case {
    ObjectId page;
    int16_t locked;
  } cases[] = {{page, 1}, {idef1x, 0}};
  for (const Case& c : cases) {
    api::SetConnectorLocked(0, static_cast<int16_t>(1 - c.locked));
    GetMethodSettings().PageModeRefreshPending = 0;
    method::HandlePageActivated(c.page);
    EXPECT_EQ(api::IsConnectorLocked(0), c.locked) << c.page;
    EXPECT_EQ(GetMethodSettings().PageModeRefreshPending, 1);
    EXPECT_NE(store::GetHookTable().OnTimer, nullptr);
    Tick();
  }
  method::SetOption(12, plainLock);
  method::SetOption(14, idef1xLock);
}

}  // namespace
