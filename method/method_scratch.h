// The method layer's per-command scratch record: what one command leaves
// for its after hook, for the deferred jobs or for the next command. Every
// field is zero at program load.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace method {

struct MethodScratch {
  // Network roots of the arrows being deleted (a GrowableArray handle of
  // object ids, 0 when none is made yet).
  uint32_t DeletedArrowRoots;
  // The box a Merge keeps.
  store::ObjectId MergeTargetBox;
  // The region an Unmake Region turned into a node.
  store::ObjectId UnmadeRegion;
  // A fixed status-line text is up; it goes at the next mouse-down.
  int16_t StatusMessageShown;
  // Entities and label nodes of all pages are laid out again after the next
  // read.
  int16_t EntityRelayoutPending;
  // New: load the master-page template chosen in the New Page Type dialog.
  int16_t UseStartupTemplate;
  // The IDEF1X page being deleted by Delete Page (0 for other page types).
  store::ObjectId DeletedPage;
  // The label node made for an unbounded arrow.
  store::ObjectId UnboundedArrowLabel;
  // The page the page refresh job last ran for; Import sets it to the
  // current page.
  store::ObjectId RefreshedPage;
  // An Open is running.
  int16_t OpenInProgress;
  // Port nodes on the child pages of a page being deleted: their count and
  // a handle of their ids.
  int16_t SavedPortNodeCount;
  store::DataHandle SavedPortNodeIds;
  // The page number kept across Set Page Attributes while pages are sorted.
  int16_t SavedPageNumber;
  // The last read remapped fonts.
  int16_t FontsRemapped;
  // The IDEF1X conversion runs after the open (models before 24).
  int16_t Idef1xConversionPending;
  // The text variable (command 11001 to 11023) the next click with the
  // Label tool places; 0 when none.
  int16_t PendingVariableCommand;
  // The box being refined; for Delete Page the node the page refines.
  store::ObjectId RefineBox;
  // The object the text-edit follow job last saw.
  store::ObjectId TextEditObject;
};

// The one record.
MethodScratch& GetMethodScratch();
// Every field back at zero (the handles are not freed: their owners do).
void ResetMethodScratch();

}  // namespace method
