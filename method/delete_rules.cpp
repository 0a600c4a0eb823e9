// The delete rules: what is asked before Delete and Cut, what a multiple
// delete leaves out, the clean-up of each object before the engine deletes
// it, the repairs after an arrow went, and the renumbering of the boxes
// left on the page.
#include "idef0/activity_boxes.h"
#include "dictionary/dictionary_hooks.h"
#include "method/delete_rules.h"

#include <algorithm>
#include <cstring>

#include "exports/exports_seams.h"
#include "idef0/arrow_labels.h"
#include "idef0/arrow_network.h"
#include "idef0/decomposition_sync.h"
#include "idef0/idef0.h"
#include "idef1x/idef1x_seams.h"
#include "method/deferred_task.h"
#include "method/growable_array.h"
#include "method/method_codes.h"
#include "method/method_labels_seams.h"
#include "method/method_layer_seams.h"
#include "method/method_scratch.h"
#include "method/method_settings.h"
#include "method/method_utilities.h"
#include "method/node_labels.h"
#include "method/style_record.h"
#include "store/engine_interface.h"

namespace method {

namespace {

constexpr store::AttributeTag kItemTextLink = 63488;
constexpr int16_t kGrammarPortsDeletable = 3;
constexpr int16_t kMethodologyIdef1x = 1;
constexpr int16_t kWideNumberingMaximum = 10;

// The list of a multiple delete and the record for the renumbering job. A nonzero entries handle
// is what marks a multiple delete as active. The box record does not belong to that list: it stays
// when the list is freed, because the deferred job reads it later.
struct DeleteList {
  DeletedBoxRecord box;
  GrowableArray entries;
  int16_t cursor;
};

DeleteList& List() {
  static DeleteList list{};
  return list;
}

int16_t Grammar() { return static_cast<int16_t>(GetOption(11)); }

ObjectId* Entries(int16_t* count) {
  *count = GetArrayCount(List().entries);
  return static_cast<ObjectId*>(GetArrayData(List().entries));
}

// Kind 4 is a node, and a nonzero rep id is what sets a port node apart from other nodes.
int16_t IsPortNode(ObjectId object) {
  return api::QueryObjectKind(object) == 4 && ReadRepId(object) != 0 ? 1 : 0;
}

uint32_t RegionCode(ObjectId region) {
  uint32_t code = 0;
  return api::GetRegionId(region, &code) ? code : 0;
}

// On No the result is 0 and asked keeps its value, so a caller can tell "allowed after a question"
// from "allowed without one".
int16_t Ask(uint16_t message, int16_t* asked) {
  if (!api::ConfirmYesNo(api::GetStringResource(message))) return 0;
  *asked = 1;
  return 1;
}

// An arrow has decompositions when at one of its ends the end's node has a
// child page whose port node for that end still has an arrow.
int16_t ArrowHasDecompositions(ObjectId arrow) {
  ObjectId nodes[2]{};
  ObjectId ends[2]{};
  // Mode 0 gives the nodes and mode 1 the end objects of the same arrow, in the same order, so
  // nodes[i] and ends[i] belong to one end.
  if (!api::GetConnectorEndObjects(arrow, 0, &nodes[0], &nodes[1]) ||
      !api::GetConnectorEndObjects(arrow, 1, &ends[0], &ends[1]))
    return 0;
  for (int i = 0; i < 2; ++i) {
    const ObjectId child = GetChildPage(nodes[i]);
    ObjectId port = 0;
    if (child && idef0::FindPortNodeByArrowEnd(child, ends[i], &port) && CountAttachedArrows(port) > 0)
      return 1;
  }
  return 0;
}

// The frame-field object's slot in its page's title data is cleared; a
// short item is read as far as it goes and written back whole.
void ClearPageTitleSlot(ObjectId node) {
  const int16_t slot = idef0::FrameFieldSlot(node);
  const ObjectId page = GetObjectPage(node);
  ObjectId slots[idef0::kPageTitleSlots];
  // The slot is range-checked before anything is read. An object with no valid slot, or a page
  // whose title data cannot be read, leaves the page as it was.
  if (slot < 0 || slot >= idef0::kPageTitleSlots || !idef0::ReadPageTitleData(page, slots)) return;
  slots[slot] = 0;
  idef0::WritePageTitleData(page, slots);
}

// Every copy named by the object's text link is unlinked from its master,
// then the object itself. The link is {int32 master; int16 count; int32
// copies[count]}; copies past the item's end are not read.
void UnlinkTextLinks(ObjectId object) {
  uint32_t length = 0;
  // Six bytes are the master and the count. An item shorter than that carries no link, and the
  // object itself is then not unlinked either.
  if (!store::GetAttributeItemSize(object, kItemTextLink, &length) || length < 6) return;
  // The item is copied out before the first unlink, so the loop does not depend on what unlinking
  // does to the stored item.
  std::vector<uint8_t> item(length);
  store::GetAttributeItem(object, kItemTextLink, item.data(), length);
  int16_t count = 0;
  std::memcpy(&count, item.data() + 4, sizeof count);
  const uint32_t fit = (length - 6) / 4;
  // The stored count is held to what the item can contain. With a length of 14, fit is (14 - 6) /
  // 4 = 2, so a count of 5 gives 2 copies; a negative count gives none.
  const uint32_t n = count > 0 ? std::min<uint32_t>(static_cast<uint32_t>(count), fit) : 0;
  for (uint32_t i = 0; i < n; ++i) {
    ObjectId copy = 0;
    // The ids start at offset 6, which is not aligned for a 4-byte value, so they are copied
    // bytewise instead of read through a pointer.
    std::memcpy(&copy, item.data() + 6 + 4 * i, sizeof copy);
    // A copy may have been deleted since the link was written; kind 0 means there is no such
    // object to unlink.
    if (api::QueryObjectKind(copy) != 0) idef0::UnlinkFromMaster(copy);
  }
  idef0::UnlinkFromMaster(object);
}

// The glossary entries of every node and arrow of the IDEF1X page being
// deleted, once for the whole page.
void DeletePageGlossaryEntries(ObjectId page) {
  for (ObjectId node : ListNodesOfPage(page)) idef0::DeleteObjectGlossaryEntry(node);
  for (ObjectId arrow : ListConnectorsOfPage(page)) idef0::DeleteObjectGlossaryEntry(arrow);
}

int16_t IsAttachedLabelOrAnchor(ObjectId node) {
  return idef0::GetLabelAnchor(node, nullptr) || idef0::GetAnchorLinks(node, nullptr) ? 1 : 0;
}

// The root of a deleted arrow's network, one per BeforeDeleteConnector.
void PushDeletedArrowRoot(ObjectId root) {
  MethodScratch& scratch = GetMethodScratch();
  if (!scratch.DeletedArrowRoots) scratch.DeletedArrowRoots = CreateGrowableArray(4, 4);
  if (scratch.DeletedArrowRoots) AppendArrayElements(scratch.DeletedArrowRoots, 1, &root);
}

// Takes the root pushed last, which suits deletes that nest: after pushes for A and then B, the
// hook for B pops first and A's root is still there for A. The array is freed with its last entry
// and made again by the next push. An empty stack gives 0, the same as an arrow without a root.
ObjectId PopDeletedArrowRoot() {
  MethodScratch& scratch = GetMethodScratch();
  const int16_t count = GetArrayCount(scratch.DeletedArrowRoots);
  if (count <= 0) return 0;
  ObjectId root = static_cast<ObjectId*>(GetArrayData(scratch.DeletedArrowRoots))[count - 1];
  RemoveArrayElement(scratch.DeletedArrowRoots, count - 1);
  if (GetArrayCount(scratch.DeletedArrowRoots) == 0) {
    api::FreeHandle(scratch.DeletedArrowRoots);
    scratch.DeletedArrowRoots = 0;
  }
  return root;
}

// Any node that is not the source is taken as the destination, so the caller must pass one of the
// arrow's own nodes. An arrow from a node to itself gives that node back.
ObjectId FarEndNode(ObjectId arrow, ObjectId node) {
  ObjectId source = 0;
  ObjectId destination = 0;
  if (!api::GetConnectorEndObjects(arrow, 0, &source, &destination)) return 0;
  return source == node ? destination : source;
}

// Frees the list without touching the selection, which is how a refused delete differs from
// EndDeleteList.
void DiscardDeleteList() {
  if (List().entries) api::FreeHandle(List().entries);
  List().entries = 0;
  List().cursor = 0;
}

}  // namespace

DeletedBoxRecord& GetDeletedBoxRecord() { return List().box; }

// ---- the delete list ----

int16_t BeginDeleteList() {
  DeleteList& list = List();
  int16_t count = 0;
  const ObjectId* selection = nullptr;
  // A list already in use is not replaced, so a nested call gets 0 and the outer walk keeps its
  // entries and cursor.
  if (list.entries || !api::GetSelection(&count, &selection) || count <= 1) return 0;
  list.entries = CreateGrowableArray(4, count);
  if (!list.entries) return 0;
  AppendArrayElements(list.entries, count, selection);
  list.cursor = 0;
  return 1;
}

void RewindDeleteList() { List().cursor = 0; }

// Array and count are fetched anew on each call, so entries removed or added during a walk are
// taken into account. Since 0 marks the end, an id of 0 in the list would stop the walk early.
ObjectId NextDeleteListEntry() {
  int16_t count = 0;
  ObjectId* ids = Entries(&count);
  if (!ids || List().cursor >= count) return 0;
  return ids[List().cursor++];
}

void RemoveFromDeleteList(ObjectId object) {
  int16_t count = 0;
  ObjectId* ids = Entries(&count);
  for (int16_t i = 0; ids && i < count; ++i) {
    if (ids[i] != object) continue;
    RemoveArrayElement(List().entries, i);
    // The entries behind the removed one move down by one. If index 2 was just given, the cursor
    // is 3; removing index 2 sets it to 2, where the former index 3 now stands. Removing an entry
    // at or past the cursor needs no correction.
    if (i < List().cursor) --List().cursor;
    return;
  }
}

void AddToDeleteList(ObjectId object) {
  // The entry goes to the end, so a walk in progress still reaches it. Without a list the call
  // does nothing.
  if (List().entries) AppendArrayElements(List().entries, 1, &object);
}

void EndDeleteList() {
  int16_t count = 0;
  ObjectId* ids = Entries(&count);
  // The ids point into the list's own array, so the selection must be set before the list is
  // freed.
  if (count > 0)
    api::SetSelection(count, ids);
  else
    api::MakeCurrentObject(0);
  DiscardDeleteList();
}

int16_t IsDeleteListActive() { return List().entries ? 1 : 0; }

// ---- Delete and Cut ----

int16_t DeleteSelectionWithRules() {
  if (!BeginDeleteList()) return 0;
  // Port nodes and ICOM code labels go only with their boxes and arrows.
  if (Grammar() != kGrammarPortsDeletable) {
    RewindDeleteList();
    while (const ObjectId entry = NextDeleteListEntry())
      if (IsPortNode(entry) || RegionCode(entry) == kRegionIcomCode) RemoveFromDeleteList(entry);
  }
  // One question at most for the whole selection.
  RewindDeleteList();
  // The first Yes ends the walk and stands for the entries after it, which are not checked any
  // more.
  while (const ObjectId entry = NextDeleteListEntry()) {
    int16_t asked = 0;
    if (!CheckDeleteConfirmation(entry, &asked)) {
      // A refusal leaves the selection as the user made it, port nodes
      // and code labels included.
      DiscardDeleteList();
      return 0;
    }
    if (asked) break;
  }
  api::BeginUndoableChange(0);
  RewindDeleteList();
  while (const ObjectId entry = NextDeleteListEntry()) PrepareObjectDelete(entry);
  // Counted after the preparation, which can take entries out of the list, and before
  // EndDeleteList frees it.
  const int16_t left = GetArrayCount(List().entries);
  EndDeleteList();
  // With objects left, the undoable change opened above stays open on return; it is closed here
  // only when there is nothing for the engine to delete.
  if (left > 0) return 1;
  api::EndUndoableChange();
  return 0;
}

int16_t DeleteObjectWithRules(ObjectId object) {
  int16_t asked = 0;
  // The question comes before the undoable change is opened, so a refusal has nothing to close.
  if (!CheckDeleteConfirmation(object, &asked)) return 0;
  api::BeginUndoableChange(0);
  PrepareObjectDelete(object);
  return 1;
}

int16_t CheckDeleteConfirmation(ObjectId object, int16_t* asked) {
  int16_t ignored = 0;
  if (!asked) asked = &ignored;
  *asked = 0;
  switch (api::QueryObjectKind(object)) {
    case 16:
      // An ICOM code region is refused without a question unless the grammar allows it; other
      // regions pass.
      return RegionCode(object) == kRegionIcomCode && Grammar() != kGrammarPortsDeletable ? 0 : 1;
    case 4:
      // The tests run from the special node to the general one and the first match decides, so a
      // box with a child page gets only the decomposition question, even if its arrows have
      // decompositions too.
      if (IsActivityBox(object) && GetChildPage(object)) return Ask(kAskBoxDecomposition, asked);
      if (IsPortNode(object))
        return Grammar() == kGrammarPortsDeletable ? Ask(kAskBreakTextLink, asked) : 0;
      if (const ObjectId arrow = FindArrowToDecomposedNode(object); arrow && ArrowHasDecompositions(arrow))
        return Ask(kAskIcomsOnDecompositions, asked);
      return 1;
    case 8:
      return ArrowHasDecompositions(object) ? Ask(kAskArrowDecompositions, asked) : 1;
    default:
      return 1;
  }
}

int16_t PrepareObjectDelete(ObjectId object) {
  const MethodSettings& settings = GetMethodSettings();
  const int32_t kind = api::QueryObjectKind(object);
  if (kind == 16) {
    if (settings.Methodology == kMethodologyIdef1x) idef1x::PrepareIdef1xDelete(object);
  } else if (kind == 4) {
    const int32_t code = GetMethodObjectCode(object);
    if (code == kCodeActivityBox) {
      DeletedBoxRecord& box = List().box;
      // Noted for single and multiple deletes alike, while the number and id below are kept only
      // for a single one.
      if (GetChildPage(object)) box.SortAfterDelete = 1;
      if (!IsDeleteListActive()) {
        // The number is read now because the box no longer exists when the job runs. The job
        // itself has to wait, since the engine deletes the box only after this call.
        box.DeletedBoxNumber = idef0::GetBoxNumber(object);
        box.DeletedBox = object;
        RequestDirectJob(DirectJob::RenumberAfterDelete);
      }
    }
    // A blank label that still holds an arrow is not deleted directly. Once its last arrow has
    // gone, HandleArrowDeleted passes it to DeleteOrphanLabelNode.
    if (IsDeleteListActive() && IsUnboundedArrowLabel(object) && CountAttachedArrows(object) > 0)
      RemoveFromDeleteList(object);
    if (code == kCodeActivityBox || code == kCodeLabelNode) {
      api::IdList arrows;
      api::ListNodeConnectors(object, &arrows);
      // Done while the arrows are still attached, as the list of the node's connectors is the only
      // way to them here.
      for (int16_t i = 0; i < arrows.count; ++i) idef0::RepointChildPorts(arrows.ids[i]);
      api::FreeIdList(&arrows);
    }
    // Nodes leave here because PrepareNodeDelete, the hook for the node's own deletion, unlinks
    // their text and takes them out of the dictionary. Regions and arrows go on to the two calls
    // at the end.
    return 1;
  } else if (kind == 8) {
    if (settings.Methodology == kMethodologyIdef0 && !idef0::IsSquiggleLine(object))
      idef0::RepointChildPorts(object);
    else if (settings.Methodology == kMethodologyIdef1x)
      idef1x::PrepareIdef1xDelete(object);
  }
  UnlinkTextLinks(object);
  dictionary::RemoveObjectFromDictionary(object);
  return 1;
}

int16_t PrepareNodeDelete(ObjectId node) {
  const int32_t code = GetMethodObjectCode(node);
  // Tested before the object code, so a frame-field object only gives up its title slot and its
  // glossary entry is not touched here.
  if (idef0::IsFrameFieldObject(node)) {
    ClearPageTitleSlot(node);
  } else if (code == kCodeActivityBox || code == kCodeLabelNode) {
    if (const uint32_t entry = idef0::GetObjectGlossaryId(node)) idef0::DeleteGlossaryEntry(entry);
  } else if (code == kCodeEntityBox || code == kCodeCategorySymbol || code == kCodeEntityBoxSecond ||
             code == kCodeCategorySymbolSecond) {
    if (const ObjectId page = GetMethodScratch().DeletedPage) {
      // The rest of the page's deletion needs no per-node preparation.
      api::SetBeforeDeleteNodeHook(nullptr);
      DeletePageGlossaryEntries(page);
    } else {
      idef1x::PrepareIdef1xDelete(node);
    }
  }
  UnlinkTextLinks(node);
  dictionary::RemoveObjectFromDictionary(node);
  return 1;
}

// Exactly one root goes onto the stack per call, 0 when the arrow has none
// to give (a hidden arrow, a squiggle), so that HandleArrowDeleted always
// takes back the root of its own arrow.
int16_t PrepareArrowDelete(ObjectId arrow) {
  ObjectId root = 0;
  if (arrow && !IsHiddenArrow(arrow)) {
    dictionary::RemoveObjectFromDictionary(arrow);
    if (!idef0::DetachSquiggleLabel(arrow)) idef0::GetNetworkRoot(arrow, &root);
    if (GetMethodSettings().Methodology == kMethodologyIdef1x) idef1x::PrepareIdef1xDelete(arrow);
  }
  PushDeletedArrowRoot(root);
  return 1;
}

int16_t HandleArrowDeleted(ObjectId arrow, ObjectId source_node, ObjectId destination_node,
                           int16_t /*orientation*/, ObjectId source_end, ObjectId destination_end,
                           ObjectId page) {
  // The root is taken before the early return below; otherwise it would stay on the stack and the
  // next arrow would get it.
  GetMethodSettings().NetworkRoot = static_cast<int32_t>(PopDeletedArrowRoot());
  if (source_end == source_node || destination_end == destination_node) return 1;
  const ObjectId current = api::GetCurrentObjectId();
  idef0::RemoveArrowFromNetwork(arrow, 1);
  // Removing the arrow from its network can change the current object. The former one is made
  // current again only if it still exists.
  if (current != api::GetCurrentObjectId() && api::QueryObjectKind(current) != 0)
    api::MakeCurrentObject(current);
  const ObjectId nodes[2] = {source_node, destination_node};
  const ObjectId ends[2] = {source_end, destination_end};
  for (int i = 0; i < 2; ++i) idef0::DeletePortIfUnused(ends[i]);
  for (int i = 0; i < 2; ++i) DeleteOrphanLabelNode(nodes[i]);
  if (GetOption(5) == 0 || GetOption(5) == 1) {
    // Called with the nodes in both orders, so that each end has its turn as the first node.
    idef0::SyncIcomsForArrow(source_node, destination_node, arrow, 0);
    idef0::SyncIcomsForArrow(destination_node, source_node, arrow, 0);
    for (int i = 0; i < 2; ++i) {
      const ObjectId child = GetChildPage(nodes[i]);
      // DeletePortIfUnused may have deleted this end object above, so its kind is checked before
      // it is asked for an arrow. An arrow still found there shares the end with the deleted one,
      // and the child page is synchronised from it.
      const ObjectId first = api::QueryObjectKind(ends[i]) ? GetFirstArrow(ends[i]) : 0;
      if (child && first) idef0::SyncChildPorts(child, nodes[i], FarEndNode(first, nodes[i]), first, 0, 0);
    }
  }
  const int16_t type = GetPageType(page);
  if (type == kPagePlain || type == kPageDotted) {
    exports::FreeBranchJoinTable();
    for (ObjectId node : nodes) {
      // Reached by label nodes that outlived the clean-up above: with no arrow left and the
      // standard look, they get the default style.
      if (GetMethodObjectCode(node) == kCodeLabelNode && api::HasStandardLook(node) &&
          ReadRepId(node) == 0 && CountAttachedArrows(node) == 0)
        ApplyDefaultStyle(node);
    }
  }
  return 1;
}

int16_t DeleteOrphanLabelNode(ObjectId node) {
  if (!IsUnboundedArrowLabel(node) || CountAttachedArrows(node) > 0) return 0;
  // The current object and selected nodes are kept, even when blank and without arrows, so that a
  // node the user is working on does not vanish.
  if (node == api::GetCurrentObjectId()) return 0;
  int16_t count = 0;
  const ObjectId* selection = nullptr;
  api::GetSelection(&count, &selection);
  if (selection && std::find(selection, selection + count, node) != selection + count) return 0;
  api::DeleteDiagramObject(node);
  api::MakeCurrentObject(0);
  return 1;
}

// Both slots are emptied together, so neither PrepareArrowDelete nor HandleArrowDeleted runs and
// the stack of roots stays balanced. The node hook remains set. The former hooks are read from the
// table first and put back afterwards.
void DeleteObjectWithoutArrowHooks(ObjectId object) {
  const store::BeforeDeleteConnectorHook before = store::GetHookTable().BeforeDeleteConnector;
  const store::AfterDeleteConnectorHook after = store::GetHookTable().AfterDeleteConnector;
  api::SetBeforeDeleteConnectorHook(nullptr);
  api::SetAfterDeleteConnectorHook(nullptr);
  api::DeleteDiagramObject(object);
  api::SetBeforeDeleteConnectorHook(before);
  api::SetAfterDeleteConnectorHook(after);
}

// ---- renumbering after a delete ----

std::vector<ObjectId> ListBoxesToRenumber(ObjectId page, int16_t number) {
  std::vector<ObjectId> boxes;
  bool nineTaken = false;
  for (ObjectId node : ListNodesOfPage(page)) {
    if (!IsActivityBox(node)) continue;
    const int16_t n = idef0::GetBoxNumber(node);
    if (n <= number) continue;
    // Numbers stop at 9: of several boxes showing 9 only one moves down.
    if (n == 9) {
      if (nineTaken) continue;
      nineTaken = true;
    }
    boxes.push_back(node);
  }
  return boxes;
}

int16_t RenumberAfterDeleteJob() {
  DeletedBoxRecord& box = List().box;
  if (GetOption(4) < kWideNumberingMaximum) {
    api::BeginUndoableChange(1);
    // If the recorded box is still the current object, or no number was recorded, no box is
    // shifted. The sorting below does not depend on this test.
    if (api::GetCurrentObjectId() != box.DeletedBox && box.DeletedBoxNumber != 0) {
      for (ObjectId each : ListBoxesToRenumber(api::GetCurrentPage(), box.DeletedBoxNumber))
        idef0::ShiftBoxNumber(each, -1);
    }
    if (box.SortAfterDelete) {
      idef0::SortPagesByNodeNumber();
      box.SortAfterDelete = 0;
    }
    api::EndUndoableChange();
    box.DeletedBoxNumber = 0;
    box.DeletedBox = 0;
  }
  // Reached also when the numbering option skips the work, since the next pending job gets the
  // timer slot only through this call.
  ScheduleDeferredTask();
  return 1;
}

// ---- squiggles on Cut and Copy ----

void AddSquigglesToSelection() {
  int16_t count = 0;
  const ObjectId* selection = nullptr;
  if (!api::GetSelection(&count, &selection)) return;
  std::vector<ObjectId> list(selection, selection + count);
  const auto selected = [&list](ObjectId id) { return std::find(list.begin(), list.end(), id) != list.end(); };
  // Only the original selection is walked; squiggles appended to the list meanwhile are not looked
  // at.
  for (int16_t i = 0; i < count; ++i) {
    const ObjectId node = selection[i];
    if (api::QueryObjectKind(node) != 4 || !IsAttachedLabelOrAnchor(node)) continue;
    const ObjectId squiggle = GetFirstArrow(node);
    // Both ends must be selected. The squiggle is then met twice, once from each end, and the last
    // test keeps it from being added again.
    if (squiggle && selected(FarEndNode(squiggle, node)) && !selected(squiggle)) list.push_back(squiggle);
  }
  if (list.size() != static_cast<size_t>(count))
    api::SetSelection(static_cast<int16_t>(list.size()), list.data());
}

// Goes by the kind of line alone, so it needs no record of what AddSquigglesToSelection added.
void RemoveSquigglesFromSelection() {
  int16_t count = 0;
  const ObjectId* selection = nullptr;
  if (!api::GetSelection(&count, &selection)) return;
  std::vector<ObjectId> list;
  for (int16_t i = 0; i < count; ++i)
    if (!idef0::IsSquiggleLine(selection[i])) list.push_back(selection[i]);
  if (list.size() != static_cast<size_t>(count))
    api::SetSelection(static_cast<int16_t>(list.size()), list.data());
}

}  // namespace method
