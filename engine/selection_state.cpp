/*
 * Holds the one editing state of the engine: current object, current page, selected ids, a saved
 * earlier selection and the text mode. The list functions change the ids and then call
 * SyncCurrentWithSelection, which keeps the current object inside the selection. SetCurrentObject
 * works the other way round and reduces the selection to the object it makes current. Changes of
 * object or mode also end a running text edit and its undo step, and ask for a menu refresh.
 */
#include "engine/selection_state.h"

#include "engine/connector_editing.h"

#include <algorithm>

#include "engine/groups.h"
#include "engine/object_deletion.h"
#include "engine/picking.h"
#include "engine/rendering.h"
#include "engine/selection.h"
#include "engine/tools.h"
#include "shell/page_window_seams.h"
#include "shell/command_router.h"
#include "shell/page_window.h"
#include "shell/settings_values.h"
#include "store/id_lists.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/selection_rect.h"
#include "store/undo.h"

namespace engine {

using store::ObjectField;
using store::ObjectId;
namespace Flag = store::ObjectFlag;

namespace {

constexpr int16_t kLabelTool = 138;

struct EditingState {
  ObjectId current = 0;
  ObjectId page = 0;
  // Just the first count entries are valid; ids behind them are leftovers.
  ObjectId selection[store::kScratchListCapacity] = {};
  int16_t count = 0;
  // An owned copy from DuplicateIdList, released by ForgetPreviousSelection; null when nothing is
  // saved.
  ObjectId* previous = nullptr;
  int16_t previousCount = 0;
  int16_t textMode = 0;
  int16_t matchCase = 0;
};

EditingState& S() {
  static EditingState s;
  return s;
}

uint32_t FlagsOf(ObjectId object) {
  return static_cast<uint32_t>(store::GetObjectField(object, ObjectField::Flags));
}

// A region one of whose containers forbids making its regions current.
bool InForbiddingContainer(ObjectId object) {
  ObjectId o = object;
  // A region's container is two parents up, so each round climbs one nesting level; the bound ends
  // the walk even if the parents form a loop.
  for (int guard = 0; guard < 1000 && store::IsRegion(o); ++guard) {
    o = store::GetParent(store::GetParent(o));
    if (o <= 1) return false;
    if (FlagsOf(o) & 0x2000000) return true;
  }
  return false;
}

void SelectOnly(ObjectId object) {
  S().count = 0;
  if (object) {
    S().selection[0] = object;
    S().count = 1;
  }
}

}  // namespace

ObjectId GetCurrentObject() { return S().current; }
ObjectId GetCurrentPage() { return S().page; }

int16_t SetCurrentObject(ObjectId object, uint16_t flags) {
  EditingState& s = S();
  // Storing alone skips the validity checks and leaves selection, text edit and undo step as they
  // are; the caller has to bring them in line.
  if (flags & kCurrentStoreOnly) {
    s.current = object;
    return 1;
  }
  if (object != 0 && !store::IsValidObject(object)) return 0;
  if (object != 0 && ((FlagsOf(object) & Flag::DOMAIN_1000000) || InForbiddingContainer(object)))
    return 0;
  if (object == s.current && !(flags & kCurrentEvenIfCurrent)) return 1;
  // The edit and the open undo step belong to the old current object, so both are finished before
  // s.current changes; later, the snapshot would be taken of the wrong object.
  if (s.current != 0 && s.textMode && GetActiveTextBlock() != 0) EndActiveTextEdit();
  if (GetTextUndoOpen()) {
    store::RecordUndoSnapshot(s.current, store::kSnapshotFieldsChanged);
    store::CloseUndoStep();
    SetTextUndoOpen(0);
  }
  if (object != 0 && (store::IsNode(object) || store::IsRegion(object))) InvalidateObject(object);
  // Passing 0 does not necessarily leave nothing current: the page's default object steps in, and
  // the result is 0 only when there is none.
  ObjectId target = object;
  if (target == 0 || IsHiddenConnector(target)) target = GetDefaultCurrentObject(s.page, 0);
  s.current = target;
  SelectOnly(target);
  if (!(flags & kCurrentNoScroll) && target != 0 && shell::GetUserSettings().AutomaticScrolling)
    ScrollObjectIntoView(target);
  if (target != 0 && s.textMode) ActivateObjectText(target);
  RequestMenuRefresh();
  return 1;
}

// A negative activate stores the page without showing its window. The current object stays as it
// was, so callers that change pages set it afterwards.
ObjectId MakePageCurrent(ObjectId page, int16_t activate) {
  EditingState& s = S();
  if (page != s.page) {
    s.page = page;
    if (page != 0 && activate >= 0) ShowPageWindowOf(page);
    RequestMenuRefresh();
  }
  return page;
}

const ObjectId* GetSelectionList() { return S().selection; }
int16_t GetSelectionCount() { return S().count; }

int16_t IsObjectSelected(ObjectId object) {
  return object != 0 && store::IdListContains(S().selection, S().count, object) ? 1 : 0;
}

// A current object still in the list is kept, otherwise the first entry takes over: with 7 and 9
// selected and 5 current, 7 becomes current.
void SyncCurrentWithSelection() {
  EditingState& s = S();
  if (s.count > 0) {
    if (!store::IdListContains(s.selection, s.count, s.current)) s.current = s.selection[0];
  } else {
    s.current = 0;
  }
  RequestMenuRefresh();
}

void ClearSelection() {
  S().count = 0;
  SyncCurrentWithSelection();
}

int16_t AddToSelection(ObjectId object) {
  int16_t added = store::AppendToIdList(S().selection, &S().count, object);
  SyncCurrentWithSelection();
  return added;
}

void RemoveFromSelection(ObjectId object) {
  store::RemoveFromIdList(S().selection, &S().count, object);
  SyncCurrentWithSelection();
}

// A null list empties the selection, and a count above the capacity is cut to it.
void ReplaceSelection(const ObjectId* list, int16_t count) {
  int16_t n = std::clamp<int16_t>(count, 0, store::kScratchListCapacity);
  if (list && n > 0) std::copy(list, list + n, S().selection);
  S().count = list ? n : 0;
  SyncCurrentWithSelection();
}

void MergeIntoSelection(const ObjectId* list, int16_t count) {
  if (list && count > 0) store::MergeIdLists(S().selection, &S().count, list, count);
  SyncCurrentWithSelection();
}

void SubtractFromSelection(const ObjectId* list, int16_t count) {
  // The list may be the selection's own array, as GetSelectionList hands it out. Removing from it
  // while reading it could upset the loop, so that case empties the selection at once.
  if (list && count > 0 && list != S().selection) {
    for (int16_t i = 0; i < count; ++i) store::RemoveFromIdList(S().selection, &S().count, list[i]);
  } else if (list == S().selection) {
    S().count = 0;
  }
  SyncCurrentWithSelection();
}

void ToggleInSelection(const ObjectId* list, int16_t count) {
  if (list && count > 0) store::ToggleIdsInIdList(S().selection, &S().count, list, count);
  SyncCurrentWithSelection();
}

void SelectInDraggedRect() {
  ObjectId list[store::kScratchListCapacity];
  int16_t count = 0;
  // When the collecting reports failure, the selection stays as it was.
  if (!store::CollectObjectsInDraggedRect(list, &count)) return;
  ReplaceSelection(list, count);
}

void ToggleInDraggedRect() {
  ObjectId list[store::kScratchListCapacity];
  int16_t count = 0;
  if (!store::CollectObjectsInDraggedRect(list, &count)) return;
  ToggleInSelection(list, count);
}

void SelectAllOnPage() {
  ObjectId list[store::kScratchListCapacity];
  int16_t count = 0;
  store::CollectAllPageObjects(list, &count);
  ReplaceSelection(list, count);
}

// Compacts the list in place; kept never passes i, so no unread id is overwritten. If the second
// of three ids has been deleted, the third moves to index 1, count becomes 2 and the result is 0.
int16_t ValidateSelection() {
  EditingState& s = S();
  int16_t before = s.count;
  int16_t kept = 0;
  for (int16_t i = 0; i < s.count; ++i) {
    ObjectId id = s.selection[i];
    if (!store::IsValidObject(id) || store::IsObjectIdFree(id) ||
        store::GetPageOfObject(id) != s.page)
      continue;
    s.selection[kept++] = id;
  }
  s.count = kept;
  // The page's default object, if any, becomes current and selected. The flag is needed because
  // the current object may already be 0, which would otherwise return early.
  if (kept == 0) SetCurrentObject(0, kCurrentEvenIfCurrent);
  SyncCurrentWithSelection();
  return kept == before ? 1 : 0;
}

void SavePreviousSelection() {
  // The older copy is released first, so saving an empty selection leaves nothing to restore.
  ForgetPreviousSelection();
  EditingState& s = S();
  if (s.count <= 0) return;
  s.previous = store::DuplicateIdList(s.selection, s.count);
  if (s.previous) s.previousCount = s.count;
}

void ForgetPreviousSelection() {
  EditingState& s = S();
  store::FreeIdList(s.previous);
  s.previous = nullptr;
  s.previousCount = 0;
}

int16_t HasPreviousSelection() { return S().previous != nullptr ? 1 : 0; }

void RestorePreviousSelection() {
  EditingState& s = S();
  if (!s.previous) return;
  int16_t n = std::min<int16_t>(s.previousCount, store::kScratchListCapacity);
  std::copy(s.previous, s.previous + n, s.selection);
  s.count = n;
  // The saved ids may be stale by now, so the first is stored unchecked and ValidateSelection
  // drops the dead ones and those of other pages at the end. The copy is used up by one restore.
  SetCurrentObject(n > 0 ? s.selection[0] : 0, kCurrentStoreOnly);
  ForgetPreviousSelection();
  ValidateSelection();
}

// Accepts any object in place of a page and moves to its page. The recent list is tried first,
// then the header's first child.
ObjectId GetDefaultCurrentObject(ObjectId page, int16_t connectors) {
  if (page != 0 && !store::IsPage(page)) page = store::GetPageOfObject(page);
  if (!store::IsPage(page)) return 0;
  ObjectId header = connectors ? store::GetConnectorHeader(page) : store::GetNodeHeader(page);
  ObjectId recent[5] = {};
  store::GetRecentObjects(header, recent);
  // Entry 0 holds the number of ids, which start at entry 1: a 3 there makes entries 1 to 3
  // candidates, and at most four are tried.
  for (uint32_t i = 1; i <= recent[0] && i < 5; ++i) {
    ObjectId id = recent[i];
    if (id == 0 || !store::IsValidObject(id) || store::GetParent(id) == 0) continue;
    if (store::IsPortNode(id)) continue;
    if (store::IsConnector(id) && store::GetObjectField(id, ObjectField::CRepId) != 0) continue;
    return id;
  }
  ObjectId first = store::GetFirstChild(header);
  return first != 0 && !(FlagsOf(first) & Flag::OMIT) ? first : 0;
}

int16_t IsTextMode() { return S().textMode; }

void SetTextMode(int16_t on) {
  EditingState& s = S();
  on = on ? 1 : 0;
  if (s.textMode == on) return;
  s.textMode = on;
  if (on) {
    // A group gives way to one of its members, whose text is then the one edited.
    if (s.count > 0 && (FlagsOf(s.current) & Flag::GROUP)) {
      ObjectId member = FirstGroupMember(s.current);
      if (member) s.current = member;
    }
    // Text is edited in one object at a time, so a multiple selection shrinks to the current one.
    if (s.count > 1 && s.current) SelectOnly(s.current);
    if (s.current) {
      ActivateObjectText(s.current);
      InvalidateObject(s.current);
    }
    if (GetCurrentTool() != kLabelTool) shell::SetActiveTool(0);
  } else {
    ActivateObjectText(0);
    if (GetTextUndoOpen()) {
      store::CloseUndoStep();
      SetTextUndoOpen(0);
    }
    // Outside text mode the group stands for its members, so a member that was being edited hands
    // over to its enclosing node.
    if (s.current && (FlagsOf(s.current) & Flag::GROUPMEMBER)) {
      ObjectId group = GetEnclosingNode(s.current);
      s.current = group;
      SelectOnly(group);
    }
    shell::SetActiveTool(0);
  }
  RequestMenuRefresh();
}

// The page window opens the typing step and keeps its mark.
int16_t GetTextUndoOpen() { return shell::GetTypingUndoMark(); }
void SetTextUndoOpen(int16_t open) {
  if (!open) shell::ClearTypingUndoMark();
}
int16_t GetMatchCase() { return S().matchCase; }
void SetMatchCase(int16_t on) { S().matchCase = on; }

// Just the count is set to 0; the ids stay in the array. The selection must therefore not change
// before RestoreSelectionDisplay gets the returned count back. The current object is not
// synchronised in between.
int16_t SuspendSelectionDisplay() {
  int16_t saved = S().count;
  S().count = 0;
  return saved;
}

void RestoreSelectionDisplay(int16_t count) { S().count = count; }

void ResetSelectionState() {
  EditingState& s = S();
  // The edit is ended while the current object and page are still set.
  ActivateObjectText(0);
  s.textMode = 0;
  s.count = 0;
  s.current = 0;
  s.page = 0;
  ForgetPreviousSelection();
}

}  // namespace engine
