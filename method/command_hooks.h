// The method layer's before- and after-command hooks: per-command state,
// vetoes, confirmations, undo groups and one-shot hooks around every engine
// command, so one engine command and the method's follow-up undo as one.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace method {

// BeforeCommand: 0 consumes the command, 1 lets it run.
int16_t HandleBeforeCommand(int16_t zero, int16_t command);
// AfterCommand.
int16_t HandleAfterCommand(int16_t zero, int16_t command);
// The before- and after-parts of Open, Recent File and command 111.
void PrepareOpen();
void FinishOpen();
// The New Page Type loop: 1 with a valid choice, 0 when cancelled.
int16_t ChooseNewPageType(int16_t new_document);

// The before- and after-parts of Import: a read into the open model with
// the deferred jobs held back, then the page refresh job.
void PrepareImportRead();
void FinishImportRead();
// Re-installs the byte-order conversion of the method's attribute items and
// arms it for the next read (before each open or insert).
void ArmObjectPropertyConversion();
// The follow-up of New on a document that has no method version yet.
void FinishNew();
// Before Delete Page: remembers the page, the node it refines and, unless
// labels are transferred, the port nodes of its children's pages.
void PrepareDeletePage();
// The page Delete Page is deleting and whether it was the diagram's master
// page, for the job that finishes the deletion.
store::ObjectId PageBeingDeleted(int16_t* wasDiagramMaster);
// After Fit Box to Text: the number label of an activity box aligned, an
// entity laid out again when entities may be sized.
void RealignBoxParts(store::ObjectId node);
// The one-shot FormatPageTitle callback after the Page Attributes dialog.
int16_t HandlePageRetitled(store::ObjectId page);

}  // namespace method
