/*
 * Takes a snapshot of the page, the selection, the clipboard and the undo state, and tells the
 * caller whether it differs from the stored one. CheckMenuState refreshes a copy, compares it with
 * g_stored and replaces g_stored when it reports a change. Three things make it report without a
 * difference: a nonzero stale field, g_rebuild, and a refresh request from the engine. Both
 * statics are shared by these functions without locking.
 */
#include "shell/menu_state.h"

#include "engine/selection.h"
#include "engine/selection_state.h"
#include "engine/text_editing.h"
#include "engine/text_objects.h"
#include "platform/user/user.h"
#include "shell/command_router.h"
#include "shell/diagram_changed.h"
#include "shell/bars.h"
#include "store/object_table.h"
#include "store/undo.h"

namespace shell {

namespace {

using store::GetObjectField;
using store::ObjectField;
using store::ObjectId;

MenuStateRecord g_stored{};
bool g_rebuild = false;

// A field added to the record must be compared here too, or a change in it alone goes unreported.
bool SameState(const MenuStateRecord& a, const MenuStateRecord& b) {
  // Fields 2 to 29; the stale field is not compared.
  return a.hasPage == b.hasPage && a.zoom == b.zoom && a.zoomAtMinimum == b.zoomAtMinimum &&
         a.zoomAtMaximum == b.zoomAtMaximum && a.pageHasParent == b.pageHasParent &&
         a.selectionCount == b.selectionCount && a.textEdit == b.textEdit &&
         a.caretInReference == b.caretInReference && a.changed == b.changed &&
         a.pageId == b.pageId && a.currentTool == b.currentTool && a.canPaste == b.canPaste &&
         a.canUndo == b.canUndo && a.canRedo == b.canRedo && a.findDone == b.findDone &&
         a.objectId == b.objectId && a.sizable == b.sizable && a.hasText == b.hasText &&
         a.hasRegions == b.hasRegions && a.isPort == b.isPort && a.hasSubPage == b.hasSubPage &&
         a.isCoarse == b.isCoarse && a.hasNextSibling == b.hasNextSibling &&
         a.notFirstChild == b.notFirstChild && a.regionsShown == b.regionsShown &&
         a.isGroup == b.isGroup && a.isGroupMember == b.isGroupMember &&
         a.objectKind == b.objectKind;
}

// During text editing only CF_TEXT counts, so a copied bitmap does not enable pasting there.
// Otherwise any one of the three object or picture formats is enough.
int16_t CanPaste(bool hasPage, bool textEdit) {
  if (!hasPage) return 0;
  if (textEdit)
    return engine::GetActiveTextBlock() != 0 && win::IsClipboardFormatAvailable(win::CF_TEXT) ? 1 : 0;
  // Registering the same name again yields the same format id, so repeating this on each check is
  // harmless. Zero means failure and is tested before use.
  win::UINT objects = win::RegisterClipboardFormat("Dravelin Objects");
  return (objects && win::IsClipboardFormatAvailable(objects)) ||
                 win::IsClipboardFormatAvailable(win::CF_METAFILEPICT) ||
                 win::IsClipboardFormatAvailable(win::CF_BITMAP)
             ? 1
             : 0;
}

}  // namespace

void RefreshMenuStateRecord(MenuStateRecord* r) {
  r->stale = 0;
  ObjectId page = engine::GetCurrentPage();
  r->hasPage = page != 0 ? 1 : 0;
  // The fallback of 100 also leaves both limit flags at 0 when there is no page.
  r->zoom = page ? static_cast<int16_t>(GetObjectField(page, ObjectField::Zoom)) : 100;
  r->zoomAtMinimum = r->zoom == 10 ? 1 : 0;
  r->zoomAtMaximum = r->zoom == 400 ? 1 : 0;
  r->pageHasParent = page && store::FindPageParentNode(page) != 0 ? 1 : 0;
  r->selectionCount = engine::GetSelectionCount();
  r->textEdit = engine::GetActiveTextBlock() != 0 ? 1 : 0;
  r->caretInReference = r->textEdit ? engine::IsSelectionStartInReference() : 0;
  r->changed = GetDiagramChanged();
  r->pageId = page;
  r->currentTool = page ? GetCurrentTool() : 0;
  r->canPaste = CanPaste(page != 0, r->textEdit != 0);
  r->canUndo = store::CanUndo();
  r->canRedo = store::CanRedo();
  r->findDone = engine::HasLastFound() ? 1 : 0;

  ObjectId object = engine::GetCurrentObject();
  r->objectId = object;
  // Fixed values replace those of the previous object, so repeated checks without an object
  // compare equal.
  if (!object) {
    r->sizable = r->hasText = r->hasRegions = 0;
    r->isPort = r->hasSubPage = r->isCoarse = 0;
    r->hasNextSibling = r->notFirstChild = r->regionsShown = 0;
    r->isGroup = r->isGroupMember = 0;
    r->objectKind = -1;
    return;
  }
  uint32_t flags = static_cast<uint32_t>(GetObjectField(object, ObjectField::Flags));
  r->sizable = (flags & store::ObjectFlag::NOSIZING) ? 0 : 1;
  r->hasText = (flags & store::ObjectFlag::TEXTPARENT) ? 1 : 0;
  ObjectId regionHead = static_cast<ObjectId>(GetObjectField(object, ObjectField::Child));
  // Two levels are needed: the object's first child is the head, and the head must itself have a
  // child. A head alone gives 0.
  r->hasRegions = regionHead && GetObjectField(regionHead, ObjectField::Child) != 0 ? 1 : 0;
  if (store::IsNode(object)) {
    int16_t state = store::GetNodeState(object);
    r->isPort = state == store::NodeState::Port ? 1 : 0;
    // A Coarse node sets both this and isCoarse, while an Attached node sets only this.
    r->hasSubPage =
        state == store::NodeState::Coarse || state == store::NodeState::Attached ? 1 : 0;
    r->isCoarse = state == store::NodeState::Coarse ? 1 : 0;
  }
  r->hasNextSibling = GetObjectField(object, ObjectField::Next) != 0 ? 1 : 0;
  ObjectId parent = static_cast<ObjectId>(GetObjectField(object, ObjectField::Parent));
  r->notFirstChild =
      static_cast<ObjectId>(GetObjectField(parent, ObjectField::Child)) != object ? 1 : 0;
  uint32_t headFlags = static_cast<uint32_t>(GetObjectField(regionHead, ObjectField::Flags));
  constexpr uint32_t kHidden = store::ObjectFlag::OMIT | store::ObjectFlag::MASK;
  // Regions count as hidden only when OMIT and MASK are both set; with OMIT alone this is still 1.
  r->regionsShown = r->hasRegions && (headFlags & kHidden) != kHidden ? 1 : 0;
  r->isGroup = (flags & store::ObjectFlag::GROUP) ? 1 : 0;
  r->isGroupMember = (flags & store::ObjectFlag::GROUPMEMBER) ? 1 : 0;
  r->objectKind = store::GetObjectKind(object);
}

int16_t CheckMenuState() {
  // The engine asks for a change to be reported after one the record
  // cannot see (an undo step closing, the selection changing).
  const bool requested = engine::TakeMenuRefreshRequest() != 0;
  if (g_rebuild) {
    // Clearing first makes the node-only fields start from 0 instead of keeping an earlier node's
    // values.
    g_stored = MenuStateRecord{};
    RefreshMenuStateRecord(&g_stored);
    g_rebuild = false;
    return 1;
  }
  // The copy starts from the stored values because the refresh skips the node-only fields for
  // other objects; they then compare equal.
  MenuStateRecord copy = g_stored;
  RefreshMenuStateRecord(&copy);
  // The stale field is read from g_stored because the refresh has already zeroed it in the copy.
  // Storing the copy clears it, so one mark forces one report.
  if (!requested && g_stored.stale == 0 && SameState(copy, g_stored)) return 0;
  g_stored = copy;
  return 1;
}

const MenuStateRecord& GetStoredMenuState() { return g_stored; }

void SetMenuStateStale(int16_t flag) { g_stored.stale = flag; }

void ForceMenuStateRebuild() { g_rebuild = true; }

// The next check still reports a change: without a page its zoom of 100 differs from the cleared
// 0, and with one the page id differs.
void ResetMenuState() {
  g_stored = MenuStateRecord{};
  g_rebuild = false;
}

}  // namespace shell
