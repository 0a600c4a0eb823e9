// The deferred task: the one timer slot through which the method layer runs,
// one per frame-timer tick and in a fixed order of priority, the jobs that
// must wait until the engine has finished the current operation.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace method {

// Puts the first pending job into the timer slot, or empties it, and gives
// the connector-route slot its method callback back.
void ScheduleDeferredTask();
// Empties the connector-route and timer slots (before Open, Print, Import);
// the next ScheduleDeferredTask brings every pending job back.
void SuspendDeferredJobs();
// Jobs other code puts into the timer slot directly. Each has a pending
// flag, so a later scheduling or SuspendDeferredJobs does not lose it; they
// run after the nine ordered jobs, in this order. RequestDirectJob sets the
// flag and schedules; the scheduler clears the flag as the job starts, and
// every job ends with ScheduleDeferredTask.
enum class DirectJob : int16_t {
  Merge,                // FinishMergeJob
  RegionToLabel,        // RegionToLabelJob
  RenumberAfterDelete,  // RenumberAfterDeleteJob (delete_rules.h)
  RefineRenumbering,    // the refine renumbering of the boxes a Refine brought up
  Startup,              // RunStartupTask (method_dispatch.h)
};
void RequestDirectJob(DirectJob job);
int16_t IsDirectJobPending(DirectJob job);

// The jobs, as OnTimer callbacks. Each clears its pending flag, does its
// work and ends with ScheduleDeferredTask.
// The label node of an unbounded arrow: a drawn arrow leaving it from an
// output side is turned round, an unused node deleted.
int16_t FinishUnboundedArrowJob();
// After Import and Open of pages: conversions, glossary, dictionary and
// layout fix-ups of the page read.
int16_t RefreshPageJob();
// While text is edited: a newly edited object gets the box text style.
int16_t FollowTextEditJob();
// After Delete Page: sorting, the refined node's reference label and the
// saved port nodes.
int16_t FinishDeletePageJob();
// After a merge of activity boxes: the arrows from the kept box to itself
// go and its text is propagated.
int16_t FinishMergeJob();
// After Unmake Region: the region's new node becomes a label node.
int16_t RegionToLabelJob();

// Reads a master-page template file into the open diagram and makes it the
// diagram's master page, numbered 10000. 1 when loaded.
int16_t LoadMasterTemplate(const char* path);
// The conversions of older models for the page, or for the document (0).
void RunVersionConversions(store::ObjectId page);

}  // namespace method
