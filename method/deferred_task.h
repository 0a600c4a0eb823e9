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

// Reads a master-page template file into the open diagram and makes it the
// diagram's master page, numbered 10000. 1 when loaded.
int16_t LoadMasterTemplate(const char* path);
// The conversions of older models for the page, or for the document (0).
void RunVersionConversions(store::ObjectId page);

}  // namespace method
