/*
 * These menu handlers either edit a text reference or restructure the page hierarchy, depending on
 * whether a text is in edit. Without one, the selection or current object must pass a node filter
 * before a subpage is made, attached or detached. The undo step opens after the checks and any
 * modal pick or alert, so a refused or abandoned command records nothing. Unsuitable selections
 * return 0, except in Decompose And Move To, which returns 1 even when it refuses.
 */
#include "engine/hierarchy_commands.h"

#include <vector>

#include "engine/attach.h"
#include "engine/connector_attributes.h"  // FilterObjectList
#include "engine/decompose.h"
#include "engine/object_deletion.h"
#include "engine/object_utilities.h"
#include "engine/picking.h"
#include "engine/rendering.h"
#include "engine/selection.h"
#include "engine/selection_state.h"
#include "engine/text_block.h"
#include "engine/text_objects.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "shell/frame_window.h"
#include "shell/status_line.h"
#include "shell/string_loader.h"
#include "store/object_table.h"
#include "store/undo.h"

namespace engine {

using store::ObjectId;

namespace {

// Plain nodes only: no connectors, coarse, port or attached nodes, no
// regions.
constexpr uint16_t kDecomposeFilter = 7194;
// Nodes only, the current object among them.
constexpr uint16_t kMoveToCheckFilter = 6146;
// The same without the current object.
constexpr uint16_t kMoveToFilter = 6658;
constexpr uint16_t kCommandDecomposeAndMoveTo = 242;
constexpr uint16_t kMessageArrowToReference = 2016;
constexpr uint16_t kStatusPickObject = 178;
// Nodes, connectors and regions; masks as the text tools pick.
constexpr int16_t kPickAnyObject = 28;
constexpr uint32_t kTextPickMasks = (0x20u << 16) | 0x2000u;

// Restores the previous cursor on every way out of the scope. Declared before the undo step, it is
// destroyed after it, so the wait cursor stays up until the step has closed.
struct WaitCursor {
  WaitCursor() : previous(win::SetCursor(win::LoadCursor(0, win::IDC_WAIT))) {}
  ~WaitCursor() { win::SetCursor(previous); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
  win::HCURSOR previous;
};

// The result is a copy, so loops over it do not depend on the live selection list while objects
// are being restructured.
std::vector<ObjectId> Selected(uint16_t flags) {
  std::vector<ObjectId> out;
  FilterObjectList(&out, GetSelectionList(), GetSelectionCount(), flags);
  return out;
}

// The text in edit, when text mode is on and one is.
store::BlockHandle TextInEdit() { return IsTextMode() ? GetActiveTextBlock() : 0; }

// A label's box follows its text.
void RelayLabel(ObjectId object, store::BlockHandle block) {
  if (IsLabelObject(object)) FitLabelToText(object, block, 0);
}

// Port nodes pass this test; DecomposeAndMoveTo rules them out separately.
bool PlainNode(ObjectId object) {
  return store::IsNode(object) && !store::IsCoarseNode(object) && !store::IsAttachedNode(object);
}

int16_t DecomposeAndMoveTo() {
  const ObjectId page = GetCurrentPage();
  const ObjectId node = GetCurrentObject();
  if (GetSelectionCount() <= 1 || !PlainNode(node) || store::IsPortNode(node)) return 1;
  // The arrow check sees the current node together with the other selected nodes, unlike the move
  // list built further down.
  std::vector<ObjectId> all = Selected(kMoveToCheckFilter);
  if (!HasArrowToReferenceNode(page, node, all.data(), static_cast<int16_t>(all.size()))) {
    const std::string text = shell::LoadResString(kMessageArrowToReference);
    win::MessageBox(shell::GetFrameWindow(), text.c_str(), "Alert",
                    win::MB_OK | win::MB_ICONEXCLAMATION);
    return 1;
  }
  // The current node receives the others, so it must not be in this list. The list can be empty
  // although the count test passed, for example when the rest of the selection is connectors.
  std::vector<ObjectId> moved = Selected(kMoveToFilter);
  if (moved.empty()) return 1;
  {
    // The inner block closes the undo step and restores the cursor before the current object is
    // set again and the menu refreshed.
    WaitCursor wait;
    store::ScopedUndoStep step;
    DecomposeIntoSubpage(page, static_cast<int16_t>(moved.size()), moved.data(), node);
  }
  SetCurrentObject(node, kCurrentEvenIfCurrent);
  RequestMenuRefresh();
  return 1;
}

}  // namespace

int16_t HandleDecomposeCommand(uint16_t command) {
  if (command == kCommandDecomposeAndMoveTo) return DecomposeAndMoveTo();
  const ObjectId page = GetCurrentPage();
  if (store::BlockHandle block = TextInEdit()) {
    const ObjectId owner = GetCurrentObject();
    store::ScopedUndoStep step;
    // The snapshot has to come before the move, while the owner still has its old fields.
    store::RecordUndoSnapshot(owner, store::kSnapshotFieldsChanged);
    // Target 0 asks for a new box; HandleAttachCommand passes a picked object in the same place.
    MoveTextToChild(page, block, owner, 0);
    return 1;
  }
  std::vector<ObjectId> nodes = Selected(kDecomposeFilter);
  if (nodes.empty()) return 0;
  WaitCursor wait;
  store::ScopedUndoStep step;
  // With no nodes to move along, each selected node gets a subpage of its own. One step spans the
  // loop, so a single undo takes back all of them.
  for (ObjectId n : nodes) DecomposeIntoSubpage(page, 0, nullptr, n);
  RequestMenuRefresh();
  return 1;
}

int16_t HandleAttachCommand(uint16_t) {
  const ObjectId page = GetCurrentPage();
  const ObjectId current = GetCurrentObject();
  if (store::BlockHandle block = TextInEdit()) {
    shell::ShowStatusText(kStatusPickObject);
    const ObjectId target = PickObject(kPickAnyObject, page, kTextPickMasks);
    shell::ClearStatusText();
    // A pick that yields nothing, or the object that owns the text, ends the command before any
    // undo step is opened.
    if (target == 0 || target == current) return 1;
    store::ScopedUndoStep step;
    store::RecordUndoSnapshot(current, store::kSnapshotFieldsChanged);
    // The label is fitted again only when the move reports success, since otherwise its text has
    // not changed.
    if (MoveTextToChild(page, block, current, target)) RelayLabel(current, block);
    return 1;
  }
  if (GetSelectionCount() != 1 || !PlainNode(current)) return 0;
  WaitCursor wait;
  store::ScopedUndoStep step;
  // The cached picture is dropped only after a successful attach; the menu refresh follows either
  // way.
  if (AttachPage(page, current)) FreeCachedPicture(1);
  RequestMenuRefresh();
  return 1;
}

int16_t HandleDetachCommand(uint16_t) {
  const ObjectId current = GetCurrentObject();
  if (store::BlockHandle block = TextInEdit()) {
    store::ScopedUndoStep step;
    store::RecordUndoSnapshot(current, store::kSnapshotFieldsChanged);
    if (DissolveTextReference(block, current, 1)) RelayLabel(current, block);
    return 1;
  }
  // Exactly one object must be selected, and it must already be an attached node, the reverse of
  // what PlainNode asks for when attaching.
  if (GetSelectionCount() != 1 || !store::IsAttachedNode(current)) return 0;
  WaitCursor wait;
  store::ScopedUndoStep step;
  if (DetachSubpage(current)) FreeCachedPicture(1);
  RequestMenuRefresh();
  return 1;
}

}  // namespace engine
