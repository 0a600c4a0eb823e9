// The deferred task: one OnTimer slot, one job per frame-timer tick, picked
// afresh from the pending flags each time a job ends.
//
// The slot holds only one job, so a job put there directly would be lost as
// soon as another event schedules. Every job therefore has a pending flag
// the scheduler reads; the slot is only ever a copy of the first flag set,
// and emptying it (SuspendDeferredJobs) loses nothing.
#include "method/deferred_task.h"

#include "idef0/frame_variables.h"
#include <utility>
#include <vector>

#include "exports/exports_seams.h"
#include "idef0/ports.h"
#include "idef0/idef0.h"
#include "idef1x/idef1x_seams.h"
#include "method/delete_rules.h"
#include "method/method_codes.h"
#include "method/method_dispatch.h"
#include "method/method_labels_seams.h"
#include "method/method_layer_seams.h"
#include "method/method_scratch.h"
#include "method/method_settings.h"
#include "method/method_utilities.h"
#include "method/model_versions.h"
#include "method/node_labels.h"
#include "method/object_hooks.h"
#include "method/page_modes.h"
#include "method/style_record.h"
#include "method/undo_groups.h"
#include "store/engine_interface.h"
#include "store/layout_converter.h"

namespace method {

namespace {

constexpr int16_t kDirectJobCount = 5;
int16_t g_directPending[kDirectJobCount] = {};

constexpr uint32_t kNoMasterBehindFlag = 0x4000;
constexpr int16_t kVariableTitle = 258;
constexpr int16_t kVariablePage = 261;
constexpr int16_t kCurrentMasterFormatVersion = 20;

int16_t& DirectFlag(DirectJob job) { return g_directPending[static_cast<int16_t>(job)]; }

// The fixed jobs whose flag the job itself does not clear get a wrapper
// that does, so that a job which returns without clearing it cannot hold
// the slot for ever.
int16_t RunOpenJob() {
  GetMethodScratch().OpenInProgress = 0;
  idef0::ReloadMasterPage();
  ScheduleDeferredTask();
  return 1;
}

int16_t RunPageModeJob() {
  ApplyPageMode();  // clears its flag and schedules
  return 1;
}

int16_t RunConversionJob() {
  GetMethodSettings().ConversionPending = 0;
  RunConversionTimerStep();
  ScheduleDeferredTask();
  return 1;
}

// One trampoline per direct job: the flag goes first, so that the job may
// ask for itself again.
template <DirectJob kJob, int16_t (*kRun)()>
int16_t RunDirect() {
  DirectFlag(kJob) = 0;
  kRun();
  ScheduleDeferredTask();
  return 1;
}

const store::OnTimerHook kDirectJobs[kDirectJobCount] = {
    RunDirect<DirectJob::Merge, FinishMergeJob>,
    RunDirect<DirectJob::RegionToLabel, RegionToLabelJob>,
    RunDirect<DirectJob::RenumberAfterDelete, RenumberAfterDeleteJob>,
    RunDirect<DirectJob::RefineRenumbering, idef0::RenumberRefinedBoxes>,
    RunDirect<DirectJob::Startup, RunStartupTask>,
};

store::OnTimerHook FirstPendingJob() {
  const MethodSettings& settings = GetMethodSettings();
  const MethodScratch& scratch = GetMethodScratch();
  if (settings.ArrowRebuildQueue != 0) return idef0::RunRebuildQueueTask;
  if (scratch.UnboundedArrowLabel != 0) return FinishUnboundedArrowJob;
  if (scratch.OpenInProgress != 0) return RunOpenJob;
  if (settings.PageModeRefreshPending != 0) return RunPageModeJob;
  if (settings.PendingDeletePageJob != 0) return FinishDeletePageJob;
  if (settings.PendingImportJob != 0) return RefreshPageJob;
  if (api::IsTextEditMode()) return FollowTextEditJob;
  if (settings.RefineListCount != 0) return idef0::RenumberRefinedBoxes;
  if (settings.ConversionPending != 0) return RunConversionJob;
  for (int16_t i = 0; i < kDirectJobCount; ++i)
    if (g_directPending[i]) return kDirectJobs[i];
  return nullptr;
}

std::vector<ObjectId> SubtreePages(ObjectId page) {
  int32_t count = 0;
  ObjectId* ids = nullptr;
  std::vector<ObjectId> pages;
  if (ListPageSubtree(page, &count, &ids) && ids) pages.assign(ids, ids + count);
  if (ids) store::FreeFarBuffer(ids);
  return pages;
}

void RelayoutAllBoxParts() {
  for (ObjectId page : ListDocumentPages())
    for (ObjectId node : ListNodesOfPage(page)) RelayoutBoxParts(node);
}

int16_t IsIdef0PageType(int16_t type) { return type >= kPagePlain && type <= kPageFeo ? 1 : 0; }

// The steps of the page refresh for a page just read (or imported).
void RefreshReadPage(ObjectId page) {
  MethodSettings& settings = GetMethodSettings();
  MethodScratch& scratch = GetMethodScratch();
  const int16_t type = GetPageType(page);
  RunVersionConversions(page);
  if (type == kPageMaster) SetPageTitle(page, "");
  if (settings.Methodology == kMethodologyIdef0 && IsIdef0PageType(type)) idef0::LoadPageAs(page);

  idef0::MergeGlossaryItem(page);
  idef0::RemapGlossaryLinks(page);

  if (type == kPageIdef1x) idef1x::ConvertPageDataTypes(page);
  const std::vector<ObjectId> subtree = SubtreePages(page);
  for (ObjectId p : subtree) idef1x::RelayoutPageEntities(p, scratch.FontsRemapped);

  if (store::GetLayoutTable().convertedFile)
    for (ObjectId p : ListDocumentPages()) ReshapePageSquiggles(p);

  idef0::ReleaseIdMap();
  idef0::SortPagesByNodeNumber();
  for (ObjectId p : subtree) idef0::UpdatePageVariableFields(p, kVariablePage);
  idef0::UpdatePageVariableFields(page, kVariableTitle);
  idef0::ResyncAllChildPages(page);
  SyncPageConnectorDefaults(page);

  if (scratch.EntityRelayoutPending) {
    RelayoutAllBoxParts();
    scratch.EntityRelayoutPending = 0;
  }

  for (ObjectId node : ListNodesOfPage(page))
    if (GetMethodObjectCode(node) == kCodeEntityBox) idef1x::DefineEntity(node, 0, 0);
  idef0::UpdateInsertedDictionaryLinks(page);
  exports::UpgradeWorkflowData(page);
}

}  // namespace

// ---- the scheduler ----

void ScheduleDeferredTask() {
  api::SetOnTimerHook(FirstPendingJob());
  api::SetAdjustConnectorRouteHook(idef0::AdjustArrowRoute);
}

void SuspendDeferredJobs() {
  api::SetAdjustConnectorRouteHook(nullptr);
  api::SetOnTimerHook(nullptr);
}

void RequestDirectJob(DirectJob job) {
  DirectFlag(job) = 1;
  ScheduleDeferredTask();
}

int16_t IsDirectJobPending(DirectJob job) { return DirectFlag(job); }

// ---- the jobs ----

int16_t FinishUnboundedArrowJob() {
  MethodScratch& scratch = GetMethodScratch();
  const ObjectId label = scratch.UnboundedArrowLabel;
  scratch.UnboundedArrowLabel = 0;
  const ObjectId arrow = api::QueryObjectKind(label) ? GetFirstArrow(label) : 0;
  if (arrow) {
    ObjectId source = 0, destination = 0, sourcePort = 0, destinationPort = 0;
    api::GetConnectorEndObjects(arrow, 0, &source, &destination);
    api::GetConnectorEndObjects(arrow, 1, &sourcePort, &destinationPort);
    const ObjectId box = source == label ? destination : source;
    const ObjectId port = source == label ? destinationPort : sourcePort;
    // An arrow drawn from empty space into an output side runs the wrong
    // way: it is turned round so that it leaves the box.
    if (IsActivityBox(box) && port != box && GetPortSide(port) == kSideRight && destination == box) {
      int16_t count = 0;
      store::RoutePoint points[64];
      const int16_t routed = api::GetConnectorPoints(arrow, &count, points, 64);
      api::SetConnectorEndObjects(arrow, destination, destinationPort, source, sourcePort);
      if (routed && count >= 2) {
        for (int16_t i = 0, j = static_cast<int16_t>(count - 1); i < j; ++i, --j)
          std::swap(points[i], points[j]);
        api::SetConnectorPoints(arrow, count, points);
      }
    }
  } else if (api::QueryObjectKind(label)) {
    api::DeleteDiagramObject(label);
  }
  EndUndoGroup();
  ScheduleDeferredTask();
  return 1;
}

int16_t RefreshPageJob() {
  MethodSettings& settings = GetMethodSettings();
  MethodScratch& scratch = GetMethodScratch();
  settings.PendingImportJob = 0;
  api::SetOnTimerHook(nullptr);
  const ObjectId page = api::GetCurrentPage();
  if (page != scratch.RefreshedPage) RefreshReadPage(page);
  store::GetLayoutTable().convertedFile = 0;
  scratch.RefreshedPage = 0;
  DropUndoHistory();
  scratch.FontsRemapped = 0;
  ScheduleDeferredTask();
  return 1;
}

int16_t FollowTextEditJob() {
  if (api::IsTextEditMode()) {
    MethodScratch& scratch = GetMethodScratch();
    const ObjectId current = api::GetCurrentObjectId();
    if (current != scratch.TextEditObject) {
      int16_t length = 0;
      if (current && (!api::GetObjectTextLength(current, &length) || length == 0))
        ApplyBoxTextStyle(current);
      scratch.TextEditObject = current;
    }
  }
  // In text mode this puts the job back, unless something that ranks
  // higher came up meanwhile.
  ScheduleDeferredTask();
  return 1;
}

int16_t FinishDeletePageJob() {
  MethodSettings& settings = GetMethodSettings();
  MethodScratch& scratch = GetMethodScratch();
  if (scratch.DeletedPage == 0 || api::GetCurrentPage() != scratch.DeletedPage) {
    idef0::SortPagesByNodeNumber();
    if (api::QueryObjectKind(scratch.RefineBox) == store::ObjectKind::Node) {
      idef0::DeleteBoxReferenceLabel(scratch.RefineBox);
      ApplyDefaultStyle(scratch.RefineBox);
    }
    if (scratch.SavedPortNodeIds) {
      if (GetOption(5) == 0) {
        const int32_t bytes = static_cast<int32_t>(api::GetDataHandleSize(scratch.SavedPortNodeIds));
        int32_t count = scratch.SavedPortNodeCount;
        if (count > bytes / static_cast<int32_t>(sizeof(ObjectId)))
          count = bytes / static_cast<int32_t>(sizeof(ObjectId));
        auto* ids = static_cast<ObjectId*>(api::LockDataHandle(scratch.SavedPortNodeIds));
        for (int32_t i = 0; ids && i < count; ++i)
          if (api::QueryObjectKind(ids[i]) == store::ObjectKind::Node) RevertPortNode(ids[i]);
        api::UnlockDataHandle(scratch.SavedPortNodeIds);
      }
      api::FreeDataHandle(scratch.SavedPortNodeIds);
      scratch.SavedPortNodeIds = 0;
    }
    scratch.SavedPortNodeCount = 0;
  }
  settings.PendingDeletePageJob = 0;
  ScheduleDeferredTask();
  return 1;
}

int16_t FinishMergeJob() {
  MethodScratch& scratch = GetMethodScratch();
  const ObjectId box = scratch.MergeTargetBox;
  scratch.MergeTargetBox = 0;
  if (api::QueryObjectKind(box) == store::ObjectKind::Node) {
    ContinueUndoGroup();
    api::IdList arrows;
    api::ListNodeConnectors(box, &arrows);
    for (int16_t i = 0; i < arrows.count; ++i) {
      ObjectId source = 0, destination = 0;
      if (api::GetConnectorEndObjects(arrows.ids[i], 0, &source, &destination) && source == box &&
          destination == box)
        api::DeleteDiagramObject(arrows.ids[i]);
    }
    api::FreeIdList(&arrows);
    PropagateObjectText(box);
    EndUndoGroup();
  }
  ScheduleDeferredTask();
  return 1;
}

int16_t RegionToLabelJob() {
  MethodScratch& scratch = GetMethodScratch();
  const ObjectId node = scratch.UnmadeRegion;
  scratch.UnmadeRegion = 0;
  if (api::QueryObjectKind(node) == store::ObjectKind::Node) SetMethodObjectCode(node, kCodeLabelNode);
  ScheduleDeferredTask();
  return 1;
}

// ---- reading templates and older models ----

int16_t LoadMasterTemplate(const char* path) {
  // The read runs without the method's load callbacks: a template is no
  // model to check or remap. They come back however the read ends, or every
  // later Open would skip the version check.
  api::SetAfterLoadHook(nullptr);
  api::SetAfterFontsRemappedHook(nullptr);
  api::SetAfterObjectsReadHook(nullptr);
  int16_t loaded = 0;
  if (api::OpenDiagramFile(path) == 0) {
    const ObjectId master = api::GetCurrentPage();
    if (api::QueryObjectKind(master) == store::ObjectKind::Page) {
      GetMethodSettings().DiagramMasterPage = master;
      api::SetObjectFlagAndRedraw(master, kNoMasterBehindFlag, 1);
      idef0::ReleaseIdMap();
      SetPageNumberOf(master, kFirstMasterPageNumber);
      loaded = 1;
    }
  }
  api::SetAfterLoadHook(CheckModelVersions);
  api::SetAfterFontsRemappedHook(HandleFontsRemapped);
  api::SetAfterObjectsReadHook(idef0::KeepIdMap);
  return loaded;
}

void RunVersionConversions(ObjectId page) {
  const MethodSettings& settings = GetMethodSettings();
  if (settings.LoadedMethodVersion != kCurrentMethodVersion) ConvertModel(page);
  if (settings.MasterPageFormatVersion != kCurrentMasterFormatVersion) ConvertMasterPage(page);
  if (page != 0) return;
  idef1x::LoadArrowheadDefaults();
  if (settings.LoadedSettingsVersion != kCurrentSettingsVersion) ConvertDiagramAttributes();
  if (!GetMethodScratch().FontsRemapped) idef0::LoadDocumentSettings();
}

}  // namespace method
