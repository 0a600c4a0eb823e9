// The before- and after-command hooks: what the method layer does around
// every command the router runs, so that an engine command and the
// method's follow-up form one undo step.
#include "method/command_hooks.h"

#include "idef0/frame_variables.h"
#include <cstring>
#include <string>

#include "dictionary/dictionary_open.h"
#include "exports/exports_seams.h"
#include "idef0/idef0.h"
#include "idef1x/idef1x_seams.h"
#include "method/deferred_task.h"
#include "method/delete_rules.h"
#include "method/method_codes.h"
#include "method/method_labels_seams.h"
#include "method/method_scratch.h"
#include "method/method_settings.h"
#include "method/method_utilities.h"
#include "method/new_page_type.h"
#include "method/node_labels.h"
#include "method/object_hooks.h"
#include "method/page_modes.h"
#include "method/paste_rules.h"
#include "method/style_record.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"
#include "store/hook_table.h"

namespace method {

namespace {

constexpr int16_t kMethodologyIdef1x = 1;
constexpr int16_t kMethodologyDraw = 5;
constexpr int16_t kGrammarArrowTexts = 3;
// Object kinds are single bits, so IsKind tests them with a mask rather than for equality.
constexpr int32_t kKindNode = 4;
constexpr int32_t kKindConnector = 8;
constexpr int32_t kKindRegion = 16;
constexpr store::AttributeTag kItemGlossary = 63511;
constexpr store::AttributeTag kItemEntityLayout = 63519;
constexpr int16_t kVariablePageNumber = 261;
constexpr int16_t kVariableTitle = 258;
constexpr int16_t kLabelStyleGroup = 10;

// Delete and Cut: whether this command's delete rules opened the undo group
// the after hook closes. In text mode they run without one, and closing a
// group there would end the open typing step early.
int16_t g_deleteGroupOpen = 0;
// Delete Page: the page under deletion and whether it was the diagram's
// master page.
store::ObjectId g_deletingPage = 0;
int16_t g_deletingMasterPage = 0;

// Follow-up work stands between this call and EndUndoGroup, so that it joins the undo step of the
// command it follows. Each call needs its matching end.
void ContinueUndoGroup() { api::BeginUndoableChange(1); }
void EndUndoGroup() { api::EndUndoableChange(); }

bool IsKind(store::ObjectId object, int32_t kind) { return (api::QueryObjectKind(object) & kind) != 0; }

// Calls the function for every selected node (or the current one alone).
template <typename F>
void ForEachSelectedNode(F each) {
  // The callback captures nothing and reaches the caller's function through the context pointer.
  // That pointer is to a local, so it is good only until this call returns. Selected objects of
  // other kinds are passed over and the walk goes on.
  ForEachSelected(
      [](store::ObjectId object, void* context) -> int16_t {
        if (IsKind(object, kKindNode)) (*static_cast<F*>(context))(object);
        return 1;
      },
      &each);
}

bool IsEntityNode(store::ObjectId node) {
  const int32_t code = GetMethodObjectCode(node);
  return code == kCodeEntityBox || code == kCodeEntityBoxSecond;
}

// An entity laid out afresh: its stored layout goes first.
void RelayoutEntity(store::ObjectId entity) {
  store::DeleteAttributeItem(entity, kItemEntityLayout);
  idef1x::RefreshEntityBox(entity);
}

// IDEF1X annotations and markers go only with what they annotate.
bool IsRefusedIdef1xDelete(store::ObjectId object) {
  if (IsKind(object, kKindRegion)) {
    // Stays 0 when the region has no id, which matches none of the three codes, so such a region
    // may be deleted.
    uint32_t code = 0;
    api::GetRegionId(object, &code);
    return code == kRegionCardinality || code == kRegionEntityName || code == kRegionDivider;
  }
  if (IsKind(object, kKindNode)) {
    const int32_t code = GetMethodObjectCode(object);
    return code == kCodeRelationshipMarker || code == kCodeDiscriminatorMarker;
  }
  // 103 is the line to a category symbol. Lines with codes 100 to 102 and 104, and plain arrows,
  // go on to the delete rules.
  if (IsKind(object, kKindConnector)) return idef1x::GetArrowRelationshipCode(object) == 103;
  return false;
}

int16_t BeforeDelete() {
  const MethodSettings& settings = GetMethodSettings();
  int16_t result = 1;
  // Tested before text mode, so several selected objects go through the rules in either mode.
  if (api::HasMultipleSelection()) {
    result = DeleteSelectionWithRules();
    // The result serves twice: non-zero lets the command run and tells AfterDelete to close the
    // undo group the rules opened; 0 refuses the command and leaves nothing to close.
    g_deleteGroupOpen = result;
  } else if (api::IsTextEditMode()) {
    result = 1;
  } else {
    const store::ObjectId current = api::GetCurrentObjectId();
    // Refuses before the delete rules run, so no undo group is opened on this path.
    if (settings.Methodology == kMethodologyIdef1x && IsRefusedIdef1xDelete(current)) return 0;
    result = DeleteObjectWithRules(current);
    g_deleteGroupOpen = result;
  }
  return result;
}

void AfterDelete() {
  if (g_deleteGroupOpen) EndUndoGroup();
  // The text-mode path of BeforeDelete never writes the flag. Without this reset, a 1 left by an
  // earlier object delete would make the next delete while typing close the typing step.
  g_deleteGroupOpen = 0;
}

// Turn On Text waits for text mode before the text-edit follow job can
// hold the timer slot, so the scheduling runs one tick later.
int16_t ScheduleAfterTextModeJob() {
  // The job runs once. The slot is emptied before the scheduling, because emptying it afterwards
  // could throw out a job the scheduling had just put there.
  store::SetOnTimerHook(nullptr);
  ScheduleDeferredTask();
  return 1;
}

int16_t BeforeTurnOnText() {
  const MethodSettings& settings = GetMethodSettings();
  const store::ObjectId current = api::GetCurrentObjectId();
  // Recorded ahead of the early returns, so it names the current object even when the command is
  // refused below.
  GetMethodScratch().TextEditObject = current;
  // An IDEF1X object is edited through its glossary entry, and the 0 then keeps the engine from
  // starting its own text editing on it.
  if (settings.Methodology == kMethodologyIdef1x && idef1x::IsIdef1xObject(current)) {
    idef0::EditGlossaryEntry(current);
    return 0;
  }
  // A connector may take text of its own only under the Draw methodology or when option 11 is 3.
  if (settings.Methodology != kMethodologyDraw && GetOption(11) != kGrammarArrowTexts &&
      IsKind(current, kKindConnector))
    return 0;  // arrow texts are labels
  // Text mode is already on, so there is no need to wait a tick.
  if (api::IsTextEditMode()) {
    ScheduleDeferredTask();
    return 1;
  }
  int16_t length = 0;
  // The style goes only to an object that has no text yet or whose length can't be read; text
  // already there keeps its look.
  if (current && (!api::GetObjectTextLength(current, &length) || length == 0))
    ApplyBoxTextStyle(current);
  store::SetOnTimerHook(ScheduleAfterTextModeJob);
  return 1;
}

// Puts back the two hooks that the before hook took out for Delete Page (127). Without this, later
// arrow deletions would skip the method's rules.
void RestoreArrowDeleteHooks() {
  store::SetAfterDeleteConnectorHook(HandleArrowDeleted);
  store::SetBeforeDeleteConnectorHook(PrepareArrowDelete);
}

void AfterDeletePage() {
  MethodScratch& scratch = GetMethodScratch();
  ContinueUndoGroup();
  // Set before the scheduling, so that the deferred task finds the job waiting when it runs.
  GetMethodSettings().PendingDeletePageJob = 1;
  exports::FreeBranchJoinTable();
  ScheduleDeferredTask();
  RestoreArrowDeleteHooks();
  // Non-zero only when the deleted page was an IDEF1X page; then the node hook is installed again
  // as well.
  if (scratch.DeletedPage) {
    scratch.DeletedPage = 0;
    store::SetBeforeDeleteNodeHook(PrepareNodeDelete);
  }
  EndUndoGroup();
}

void AfterNewPage() {
  ContinueUndoGroup();
  // Option 43 is 1 only while the page type is chosen and the page set up. The reset below lies
  // outside the condition, so it also happens when no type was chosen.
  SetOption(43, 1);
  if (ChooseNewPageType(0)) {
    idef0::FitDrawingAreaToMasterPage(api::GetCurrentPage());
    idef0::SetUpNewPage(NewPageFormat);
  }
  SetOption(43, 0);
  EndUndoGroup();
}

void AfterAttributes(int16_t command) {
  const int16_t methodology = GetMethodSettings().Methodology;
  ContinueUndoGroup();
  // Under IDEF1X both 176 and 177 lay the selected entities out again; under IDEF0 only 177 has a
  // follow-up, and the other methodologies have none here.
  if (methodology == kMethodologyIdef1x) {
    ForEachSelectedNode([](store::ObjectId node) {
      if (IsEntityNode(node)) RelayoutEntity(node);
    });
  } else if (command == 177 && methodology == kMethodologyIdef0) {
    ForEachSelectedNode([](store::ObjectId node) {
      store::ObjectId link = 0;
      // Only nodes with a non-zero rep id are fitted to their text; the others keep their size.
      if (api::GetObjectRepId(node, &link) && link) idef0::FitBoxToTextKeepingArrows(node);
    });
  }
  EndUndoGroup();
}

void AfterPageAttributes() {
  ContinueUndoGroup();
  const store::ObjectId page = api::GetCurrentPage();
  idef0::UpdatePageVariableFields(page, kVariablePageNumber);
  idef0::UpdatePageVariableFields(page, kVariableTitle);
  // HandlePageRetitled empties this slot itself when it runs. Emptying it here covers a dialog
  // that ended without calling it.
  store::SetFormatPageTitleHook(nullptr);
  ScheduleDeferredTask();
  EndUndoGroup();
}

bool IsOpenCommand(int16_t command) {
  // Both hooks test this before their switch, so a case for 102, 111 or 256 to 264 added there
  // would never be reached.
  return command == 102 || command == 111 || (command >= 256 && command <= 264);
}
bool IsAlignCommand(int16_t command) {
  // 233 and 240 lie outside the run of 142 to 156 but get the same follow-up.
  return (command >= 142 && command <= 156) || command == 233 || command == 240;
}

}  // namespace

// Runs ahead of the engine command: 1 lets the command go on, 0 stops it. Much of the work here is
// arming hooks or saving values that HandleAfterCommand uses or clears under the same command
// number, so a change to one case usually needs a look at its partner.
int16_t HandleBeforeCommand(int16_t, int16_t command) {
  MethodSettings& settings = GetMethodSettings();
  MethodScratch& scratch = GetMethodScratch();
  // Stands ahead of every branch, so any command that comes through here disarms the box tool.
  settings.BoxToolArmed = 0;
  if (IsOpenCommand(command)) {
    PrepareOpen();
    return 1;
  }
  switch (command) {
    case 106:  // Print: no deferred job runs while printing
      SuspendDeferredJobs();
      return 1;
    case 108:  // Exit
      dictionary::NotifyDictionaryOfCommand(command);
      return 1;
    case 109:
      PrepareImportRead();
      return 1;
    case 122:  // Cut
      // The squiggles must join the selection before the delete rules and the cut read it. Delete
      // (125) goes without them, as it copies nothing.
      if (api::HasMultipleSelection()) AddSquigglesToSelection();
      return BeforeDelete();
    case 125:
      return BeforeDelete();
    case 123:  // Copy
      if (api::HasMultipleSelection()) AddSquigglesToSelection();
      return 1;
    case 124:  // Paste
      // In text mode the paste puts in text, not objects, so the object fix-ups are not armed.
      if (!api::IsTextEditMode()) store::SetAfterPasteHook(HandleAfterPaste);
      return 1;
    case 126:
      store::SetAfterDuplicateHook(HandleAfterDuplicate);
      return 1;
    case 127: {  // Delete Page
      // Both arrow hooks stay off while the page goes, so its arrows are not handled one by one as
      // if the user had deleted them. AfterDeletePage puts them back.
      store::SetAfterDeleteConnectorHook(nullptr);
      store::SetBeforeDeleteConnectorHook(nullptr);
      const store::ObjectId page = api::GetCurrentPage();
      scratch.DeletedPage = GetPageType(page) == kPageIdef1x ? page : 0;
      // Has to run now, while the page, its parent box and its child pages can still be looked up.
      PrepareDeletePage();
      return 1;
    }
    case 138:  // Label tool
      SelectStyleTextFont(kLabelStyleGroup);
      scratch.PendingVariableCommand = 0;
      return 1;
    case 140:
      return BeforeTurnOnText();
    case 160:
      store::SetAfterMoveToPageHook(HandleAfterMoveToPage);
      return 1;
    case 163:  // Refine
      if (!api::IsTextEditMode()) {
        // Kept for the after hook, since the current object may be another one once the command
        // has run.
        scratch.RefineBox = api::GetCurrentObjectId();
        RequestDirectJob(DirectJob::RefineRenumbering);
      }
      return 1;
    case 173:
      store::SetBeforeMergeNodesHook(HandleMergeNodes);
      return 1;
    case 180:  // Page attributes
      // With option 3 on, the number from before the dialog is saved so that HandlePageRetitled
      // can put it back.
      if (GetOption(3)) {
        int16_t number = 0;
        api::GetPageNumber(api::GetCurrentPage(), &number);
        scratch.SavedPageNumber = number;
      }
      store::SetFormatPageTitleHook(HandlePageRetitled);
      return 1;
    case 190:
      api::DiscardCachedPicture();
      return 1;
    case 193:  // Find
      // Both hooks stay armed for the whole Find command, since one search may replace many times;
      // the after hook clears them.
      store::SetConfirmReplaceHook(ConfirmReplaceInIdef1x);
      store::SetAfterReplaceHook(HandleTextReplaced);
      return 1;
    default:
      return 1;
  }
}

int16_t HandleAfterCommand(int16_t, int16_t command) {
  MethodScratch& scratch = GetMethodScratch();
  if (IsOpenCommand(command)) {
    FinishOpen();
    dictionary::NotifyDictionaryOfCommand(command);
    return 1;
  }
  if (IsAlignCommand(command)) {
    ContinueUndoGroup();
    // Aligning moves nodes, so each selected one gets the same follow-up as a moved object, all in
    // one undo step.
    ForEachSelectedNode([](store::ObjectId node) { HandleObjectMoved(node); });
    EndUndoGroup();
    return 1;
  }
  switch (command) {
    case 101:  // New
      FinishNew();
      store::SetOnPageActivatedHook(HandlePageActivated);
      break;
    case 103:  // Close
      // If a page is still current, a diagram is still open, so the table and the mode bars are
      // left for it.
      if (!api::GetCurrentPage()) {
        exports::FreeBranchJoinTable();
        dictionary::NotifyDictionaryOfCommand(command);
        ResetModeBars();
      }
      break;
    case 104:
    case 105:  // Save, Save As: the save wrote the glossary item
      dictionary::NotifyDictionaryOfCommand(command);
      store::DeleteAttributeItem(api::GetDiagramObject(), kItemGlossary);
      break;
    case 106:
      // The counterpart of the suspension before Print: deferred work is scheduled again.
      ScheduleDeferredTask();
      break;
    case 109:
      FinishImportRead();
      break;
    case 122:
      // Comes before AfterDelete, so that the squiggles are taken out while the undo group is
      // still open and belong to the same step.
      if (api::HasMultipleSelection()) RemoveSquigglesFromSelection();
      AfterDelete();
      break;
    case 125:
      AfterDelete();
      break;
    case 123:
      if (api::HasMultipleSelection()) RemoveSquigglesFromSelection();
      break;
    // The one-shot slots of commands that may end without calling them (an
    // empty clipboard, a cancelled dialog) must not stay armed for a later
    // command.
    case 124:
      store::SetAfterPasteHook(nullptr);
      break;
    case 126:
      store::SetAfterDuplicateHook(nullptr);
      break;
    case 160:
      store::SetAfterMoveToPageHook(nullptr);
      break;
    case 173:
      store::SetBeforeMergeNodesHook(nullptr);
      break;
    case 127:
      AfterDeletePage();
      break;
    case 139:
      AfterNewPage();
      break;
    case 141:  // Fit Box to Text
      ContinueUndoGroup();
      ForEachSelectedNode([](store::ObjectId node) { RealignBoxParts(node); });
      EndUndoGroup();
      break;
    case 162:  // Decompose
      ContinueUndoGroup();
      idef0::SetUpChildPage();
      EndUndoGroup();
      break;
    case 163:  // Refine
      ContinueUndoGroup();
      // Uses the box stored by the before hook, not whatever object is current now.
      idef0::UpdateBoxReferenceLabel(scratch.RefineBox, static_cast<int16_t>(GetOption(44)));
      ApplyBoxLineStyle(scratch.RefineBox);
      EndUndoGroup();
      break;
    case 176:
    case 177:
      AfterAttributes(command);
      break;
    case 179: {  // Connector attributes
      const int16_t methodology = GetMethodSettings().Methodology;
      // Only methodologies 0 to 3 have arrowhead defaults to store; Draw, which is 5, is passed
      // over.
      if (methodology >= 0 && methodology <= 3) idef1x::StoreArrowheadDefaults(methodology);
      break;
    }
    case 180:
      AfterPageAttributes();
      break;
    case 181:
      // Deleting a port node must not take the parent box's arrow with it,
      // so the attached-connector deletion stays off as the install left it.
      api::SetConnectorPortSync(0);
      api::SetDeleteAttachedConnectors(0);
      break;
    case 193:
      store::SetConfirmReplaceHook(nullptr);
      store::SetAfterReplaceHook(nullptr);
      break;
    default:
      break;
  }
  return 1;
}

void PrepareDeletePage() {
  MethodSettings& settings = GetMethodSettings();
  MethodScratch& scratch = GetMethodScratch();
  const store::ObjectId page = api::GetCurrentPage();
  g_deletingPage = page;
  // The test for a page comes first because with no page at all, 0 would equal a master page that
  // is not set.
  g_deletingMasterPage = page && page == settings.DiagramMasterPage ? 1 : 0;
  // Set ahead of the early returns, so the parent box is known even when no port ids are gathered.
  scratch.RefineBox = api::GetPageParentNode(page);
  if (GetOption(5)) return;
  // Only the count starts again; a handle left from an earlier deletion is kept and resized below.
  scratch.SavedPortNodeCount = 0;
  int32_t childCount = 0;
  store::ObjectId* children = nullptr;
  if (!ListChildPages(page, &childCount, &children)) return;
  for (int32_t i = 0; i < childCount; ++i) {
    api::IdList ports;
    api::ListConnectorsWithRepId(children[i], &ports);
    if (ports.count > 0) {
      // With 3 ids saved and 2 more found, the total is 5: the handle is sized for 5 ids and the
      // new ones are copied in from index 3.
      const uint32_t total = static_cast<uint32_t>(scratch.SavedPortNodeCount + ports.count);
      const uint32_t bytes = total * sizeof(store::ObjectId);
      store::DataHandle grown = scratch.SavedPortNodeIds
                                    ? api::ResizeDataHandle(scratch.SavedPortNodeIds, bytes)
                                    : api::AllocDataHandle(bytes);
      // If the memory can't be had, this child's ids are left out, the old handle and count stay
      // as they were, and the loop goes on to the next child.
      if (grown) {
        scratch.SavedPortNodeIds = grown;
        auto* ids = static_cast<store::ObjectId*>(api::LockDataHandle(grown));
        if (ids) {
          std::memcpy(ids + scratch.SavedPortNodeCount, ports.ids,
                      static_cast<size_t>(ports.count) * sizeof(store::ObjectId));
          // Raised only after the copy, so the count never takes in ids that were not written.
          scratch.SavedPortNodeCount = static_cast<int16_t>(total);
        }
        api::UnlockDataHandle(grown);
      }
    }
    // Each child's list is freed, even an empty one, before the next is read; the list of children
    // itself is freed after the loop.
    api::FreeIdList(&ports);
  }
  api::FreeFar(children);
}

store::ObjectId PageBeingDeleted(int16_t* wasDiagramMaster) {
  // The answer comes from the last PrepareDeletePage and is not reset afterwards, so it means
  // something only while a Delete Page is under way. The output may be null.
  if (wasDiagramMaster) *wasDiagramMaster = g_deletingMasterPage;
  return g_deletingPage;
}

void RealignBoxParts(store::ObjectId node) {
  if (IsActivityBox(node)) {
    AlignBoxNumberLabel(node);
  } else if (IsEntityNode(node) && GetOption(16)) {
    idef1x::UpdateEntityDivider(node);
  }
}

int16_t HandlePageRetitled(store::ObjectId page) {
  // Emptied first, so the hook serves one page and a SetPageInfo below can't lead back into it.
  store::SetFormatPageTitleHook(nullptr);
  char present[256] = {};
  int16_t number = 0, width = 0, height = 0, border = 0;
  if (!api::GetPageInfo(page, present, sizeof present, &number, &width, &height, &border)) return 0;
  std::string title;
  const store::ObjectId parent = api::GetPageParentNode(page);
  // A child page takes its title from the text of its parent box; a page without a parent uses its
  // own title.
  if (parent)
    GetShortObjectText(parent, &title);
  else
    idef0::GetPageTitle(page, &title);
  std::string name;
  idef0::ComposePageName(page, title, &name);
  // The width fills the low 16 bits and the height the high 16: 800 by 600 gives 600 * 65536 + 800
  // = 39322400. The casts to 16 bits keep a negative width from spilling into the height.
  const uint32_t size = static_cast<uint16_t>(width) | (static_cast<uint32_t>(static_cast<uint16_t>(height)) << 16);
  // With option 3 on, an ordinary page is written back even if its name is unchanged, because the
  // number from before the dialog must replace the one just read. Master pages, numbered from
  // kFirstMasterPageNumber up, go to the other branch.
  if (GetOption(3) && number < kFirstMasterPageNumber) {
    api::SetPageInfo(page, name.c_str(), GetMethodScratch().SavedPageNumber, size, border);
  } else if (name != present) {
    // Written only when the composed name differs from the present one; the number stays as it was
    // read.
    api::SetPageInfo(page, name.c_str(), number, size, border);
  }
  return 0;
}

}  // namespace method
