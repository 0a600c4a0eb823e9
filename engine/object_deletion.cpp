/*
 * Takes nodes, regions and pages out of the object tree and frees what their records own. The
 * Delete functions first cut outside ties (connectors, subpages, history, selection), then
 * DeleteObjectTree unlinks the record and FreeObject works down the subtree, with FreeObjectData
 * releasing each record's handles. An undo snapshot is taken before handles are freed, and ids
 * needed later are read before the record goes. Three module-wide switches change this path: one
 * spares port nodes, one spares connectors behind port nodes, and bulk discard skips the link and
 * id upkeep. The rest turns objects into regions and back, hides regions, and answers containment
 * questions.
 */
#include "engine/object_deletion.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/node_creation.h"
#include "engine/object_paths.h"
#include "engine/object_utilities.h"
#include "engine/picking.h"
#include "engine/rendering.h"
#include "engine/selection.h"
#include "engine/selection_state.h"
#include "engine/text_block.h"
#include "engine/text_editing.h"
#include "engine/text_objects.h"
#include "engine/text_references.h"
#include "engine/text_variables.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "shell/engine_dialogs.h"
#include "shell/page_window.h"
#include "shell/settings_values.h"
#include "shell/status_line.h"
#include "shell/string_loader.h"
#include "store/hook_table.h"
#include "store/id_lists.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/pictures.h"
#include "store/polygons.h"
#include "store/undo.h"
#include "store/user_data_block.h"
#include "store/utility.h"

namespace engine {

using store::ObjectField;
using store::ObjectId;
namespace Flag = store::ObjectFlag;

namespace {

constexpr uint16_t kIdCannotRemoveNode = 111;
constexpr uint16_t kIdCannotRemoveRegion = 115;
constexpr uint16_t kIdDeleteNodeQuestion = 171;
constexpr uint16_t kIdDeleteRegionQuestion = 173;
constexpr uint16_t kIdContainRegionPrompt = 188;
// Bounds the walk up the parents, so a loop in the parent links cannot hang it.
constexpr int kMaxClimb = 1000;

// These switches hold until set again, so code that changes one for a single operation has to put
// the old value back.
int16_t g_deleteAttachedConnectors = 1;
int16_t g_keepPortNodes = 0;
int16_t g_bulkDiscard = 0;

uint32_t FlagsOf(ObjectId object) {
  return static_cast<uint32_t>(store::GetObjectField(object, ObjectField::Flags));
}
ObjectId IdField(ObjectId object, ObjectField field) {
  return static_cast<ObjectId>(store::GetObjectField(object, field));
}

// Clears a field on the record itself: used for handles just freed, whose
// record was snapshotted before they were freed.
void ZeroRecordField(ObjectId object, ObjectField field) {
  store::SetRecordField(store::GetObjectRecord(object), field, 0);
}

// A Yes/No question for deleting an object, asked while the object is not
// drawn; the focus comes back afterwards. 1 for Yes.
int16_t AskDeleteQuestion(ObjectId object, uint16_t questionId) {
  // OMIT is set only around the question. It is cleared for either answer, and a No also
  // invalidates the object so that it is drawn again.
  store::SetObjectFlags(object, Flag::OMIT, 1);
  if (win::HWND w = shell::FindObjectPageWindow(object)) win::UpdateWindow(w);
  const std::string text = shell::LoadResString(questionId);
  const int16_t yes = ConfirmMessage(text.c_str());
  store::SetObjectFlags(object, Flag::OMIT, 0);
  if (!yes) {
    InvalidateObject(object);
    return 0;
  }
  return 1;
}

// The text of a block as bytes, bounded by its buffer.
struct TextBytes {
  store::BlockHandle buffer = 0;
  uint8_t* data = nullptr;
  int32_t length = 0;
};
TextBytes ReadTextBytes(store::BlockHandle block) {
  TextBytes t;
  if (!block) return t;
  t.buffer = GetTextBuffer(block);
  if (!t.buffer) return t;
  t.data = static_cast<uint8_t*>(store::GetHandleData(t.buffer));
  int32_t length = GetTextBlockField(block, TextBlockField::Length);
  auto size = static_cast<int32_t>(store::GetHandleSize(t.buffer));
  // A stored length of 120 over a 100-byte buffer gives 100, and a negative one gives 0, so scans
  // stay inside the buffer. The data pointer is borrowed from the handle and has to be read again
  // after calls that may change the text.
  t.length = length < 0 ? 0 : (length > size ? size : length);
  if (!t.data) t.length = 0;
  return t;
}

// Removes the reference to `child` from the parent's text.
void RemoveReferenceFromParent(ObjectId child) {
  ObjectId parent = IdField(child, ObjectField::TextParent);
  if (!store::IsValidObject(parent)) return;
  auto block = static_cast<store::BlockHandle>(store::GetObjectField(parent, ObjectField::Text));
  TextBytes t = ReadTextBytes(block);
  if (!t.data) return;
  ObjectId id = 0;
  int32_t start = 0, end = 0;
  for (int32_t from = 0; FindTextReference(t.data, from, t.length, &id, &start, &end);
       from = end) {
    if (id != child) continue;
    store::RecordUndoSnapshot(parent, store::kSnapshotOwnedDataChanging);
    // Read again so that the move below uses the pointer and length as they stand after the
    // snapshot.
    t = ReadTextBytes(block);
    // The end offset is exclusive. In a text of 20 bytes with the reference at 5 to 9, the 11
    // bytes from 9 move to 5 and the length becomes 16. The caret collapses to 5, so it cannot
    // point past the shortened text.
    std::memmove(t.data + start, t.data + end, static_cast<size_t>(t.length - end));
    int32_t length = t.length - (end - start);
    SetTextBlockField(block, TextBlockField::Length, static_cast<int16_t>(length));
    SetTextBlockField(block, TextBlockField::SelStart, static_cast<int16_t>(start));
    SetTextBlockField(block, TextBlockField::SelEnd, static_cast<int16_t>(start));
    InvalidateObject(parent);
    if (IsLabelObject(parent)) FitLabelToText(parent, block, 0);
    t = ReadTextBytes(block);
    break;
  }
  // The flag stays while a reference to another child remains, because FreeObjectData relies on it
  // to decide whether to scan the text.
  if (!FindTextReference(t.data, 0, t.length, &id, &start, &end))
    store::SetObjectFlags(parent, Flag::TEXTCHILD, 0);
}

// Every port node of the page loses what it represents.
void UnlinkPortNodes(ObjectId page) {
  for (ObjectId n = store::GetFirstChild(store::GetNodeHeader(page)); n; n = store::GetNextSibling(n)) {
    if (!store::IsPortNode(n)) continue;
    // With RepId gone, DeleteNode finds no represented object for the port and leaves that
    // object's connectors alone.
    store::SetObjectField(n, ObjectField::RepId, 0);
    store::SetObjectField(n, ObjectField::Owned, 0);
    store::SetObjectField(n, ObjectField::NodeState, 0);
  }
}

// The pages below a page (the page windows' list: refinements of its coarse
// nodes and, when [Import-Export] IncludeAttachments is on, the pages its
// attached nodes are attached to that have no parent coarse node), each
// valid page once, at most kScratchListCapacity.
int16_t CollectSubpages(ObjectId page, ObjectId* list) {
  // ListSubPages is given no capacity, so the buffer has room for one page per node, and at least
  // one entry so that the pointer is usable for an empty page.
  std::vector<ObjectId> all(static_cast<size_t>(std::max<int32_t>(store::CountChildren(store::GetNodeHeader(page)), 1)));
  int16_t found = 0, hasAttached = 0;
  shell::ListSubPages(page, &found, all.data(), &hasAttached);
  int16_t n = 0;
  for (int16_t i = 0; i < found && n < store::kScratchListCapacity; ++i) {
    ObjectId sub = all[static_cast<size_t>(i)];
    // Leaving out the page itself and repeats keeps the page deletion from recursing into its own
    // page or handling one subpage twice.
    if (!store::IsPage(sub) || sub == page || store::IdListContains(list, n, sub)) continue;
    list[n++] = sub;
  }
  return n;
}

int16_t DeletePageAt(ObjectId page, int16_t confirm, int16_t withSubpages, int depth);

}  // namespace

namespace {
void DeleteNodeQuietly(ObjectId node) { DeleteNode(node, kDeleteQuiet); }
ObjectId PickTextDestination() {
  constexpr int16_t kNodesAndRegions = store::ObjectKind::Node | store::ObjectKind::Region;
  return PickObject(kNodesAndRegions, GetCurrentPage(), kPickClickText);
}
int16_t SelectionForText(const ObjectId** ids) {
  *ids = GetSelectionList();
  return GetSelectionCount();
}
}  // namespace

void InstallObjectTextServices() {
  // The text-object code reaches deletion, picking and box creation through this table, so it has
  // to be filled before those text commands run.
  TextObjectServices& s = GetTextObjectServices();
  s.deleteNode = DeleteNodeQuietly;
  s.pickTextDestination = PickTextDestination;
  s.getSelection = SelectionForText;
  s.createBox = [] { return CreateBox(GetCurrentPage(), 0); };
  // A text moved out into a box of its own goes where the user clicks.
  s.placeNewBox = [](ObjectId page) { return PickParentNodeLocation(page, 1); };
  // A program that starts again starts with no search behind it.
  ResetFindState();
}

void SetDeleteAttachedConnectors(int16_t on) { g_deleteAttachedConnectors = on ? 1 : 0; }
int16_t GetDeleteAttachedConnectors() { return g_deleteAttachedConnectors; }
void SetKeepPortNodes(int16_t on) { g_keepPortNodes = on ? 1 : 0; }
int16_t GetKeepPortNodes() { return g_keepPortNodes; }
// In this mode FreeObject still releases the handles but keeps ids in use and Child and Parent as
// they are, and FreeObjectData leaves text links between objects alone. It suits records that are
// all being dropped together.
void SetBulkDiscardMode(int16_t on) { g_bulkDiscard = on ? 1 : 0; }
int16_t GetBulkDiscardMode() { return g_bulkDiscard; }

// ---- Unlinking and freeing ----

int16_t UnlinkObject(ObjectId object) {
  // Gives 0, with the tree unchanged, for object 0, for an object without a parent, or when the
  // parent's child list does not contain it.
  ObjectId parent = store::GetParent(object);
  if (!object || !parent) return 0;
  ObjectId next = store::GetNextSibling(object);
  ObjectId c = store::GetFirstChild(parent);
  if (c == object) {
    store::SetObjectField(parent, ObjectField::Child, static_cast<int32_t>(next));
  } else {
    ObjectId previous = 0;
    // Siblings are linked one way, so the predecessor has to be found by walking. In A, B, C,
    // removing B sets A's Next to C. The guard ends the walk after about a million steps if the
    // list loops.
    for (int guard = 0; c && c != object && guard < 1 << 20; ++guard) {
      previous = c;
      c = store::GetNextSibling(c);
    }
    if (c != object || !previous) return 0;
    store::SetObjectField(previous, ObjectField::Next, static_cast<int32_t>(next));
  }
  // A stale Next would drag the old siblings along to wherever the object goes. Parent is left for
  // the caller to replace or clear.
  store::SetObjectField(object, ObjectField::Next, 0);
  return 1;
}

int16_t MoveObjectInTree(ObjectId object, ObjectId parent, int32_t position) {
  // Nothing has moved when this returns 0.
  if (!UnlinkObject(object)) return 0;
  return store::InsertObject(object, parent, position) ? 1 : 0;
}

int16_t DeleteObjectTree(ObjectId object) {
  if (!object) return 0;
  // The result is not tested, so an object that is in no child list is still freed.
  UnlinkObject(object);
  return FreeObject(object, 1);
}

// Leaves the parent's child list and the object's own children untouched; the caller answers for
// both.
int16_t DiscardObject(ObjectId object) { return FreeObject(object, 0); }

int16_t FreeObject(ObjectId object, int16_t withSubtree) {
  if (object == 0 || object >= store::GetObjectTableCapacity()) return 0;
  // The snapshot comes first, while the record still holds its handles; after FreeObjectData they
  // are gone and zeroed.
  store::RecordUndoSnapshot(object, store::kSnapshotDeleted);
  if (!FreeObjectData(object)) return 0;
  // Taken before Child is cleared below, or the subtree could no longer be reached.
  ObjectId child = withSubtree ? store::GetFirstChild(object) : 0;
  if (!g_bulkDiscard) {
    store::MarkObjectIdFree(object);
    store::SetObjectField(object, ObjectField::Child, 0);
    store::SetObjectField(object, ObjectField::Parent, 0);
  }
  for (int guard = 0; child && guard < 1 << 20; ++guard) {
    // The sibling is read while the child is still in use, because its id is marked free by the
    // call below. If a child fails, the walk stops there with the earlier ones already freed.
    ObjectId next = store::GetNextSibling(child);
    if (!FreeObject(child, withSubtree)) return 0;
    child = next;
  }
  return 1;
}

int16_t FreeObjectData(ObjectId object) {
  if (!object) return 0;
  // A record of kind 0 has nothing released here, but the 1 lets FreeObject go on to its children.
  if (store::GetObjectKind(object) == 0) return 1;
  if (store::IsPage(object)) {
    auto name = static_cast<store::DataHandle>(store::GetObjectField(object, ObjectField::PageName));
    if (name) store::FreeDataHandle(name);
    ZeroRecordField(object, ObjectField::PageName);
  }
  // Read once up front; the text steps below change flags on other objects.
  uint32_t flags = FlagsOf(object);
  auto block = static_cast<store::BlockHandle>(store::GetObjectField(object, ObjectField::Text));
  if (block) {
    // Objects named in this text lose their TEXTPARENT mark while the text can still be read. When
    // they are freed later, they then do not look for a reference in a text that is gone.
    if (!g_bulkDiscard && (flags & Flag::TEXTCHILD)) {
      TextBytes t = ReadTextBytes(block);
      ObjectId id = 0;
      int32_t start = 0, end = 0;
      for (int32_t from = 0; FindTextReference(t.data, from, t.length, &id, &start, &end);
           from = end)
        if (store::IsValidObject(id) && id != object) store::SetObjectFlags(id, Flag::TEXTPARENT, 0);
    }
    // The block goes with its object: the edit stops without the end-of-edit
    // follow-up, which could delete objects while this one is freed.
    if (GetActiveTextBlock() == block) CancelTextEdit();
    DisposeTextBlock(block);
    // Zeroing the field after the free keeps a second pass over the record from releasing the same
    // block again. The shape handles below follow the same rule.
    ZeroRecordField(object, ObjectField::Text);
  }
  if (!g_bulkDiscard && (flags & Flag::TEXTPARENT)) RemoveReferenceFromParent(object);
  store::FreeUserDataBlock(object);
  // The stored shape decides which handles are released, so a shape must not be changed while the
  // record still holds handles of the old one.
  switch (static_cast<uint16_t>(store::GetObjectField(object, ObjectField::Shape))) {
    case store::ShapeCode::Polygon:
    case store::ShapeCode::Polyline: {
      auto outline =
          static_cast<store::BlockHandle>(store::GetObjectField(object, ObjectField::OutlinePoints));
      auto points = static_cast<store::DataHandle>(store::GetObjectField(object, ObjectField::PointList));
      if (outline) store::DeletePolygon(outline);
      // The comparison prevents a double free when both fields hold the same handle.
      if (points && points != outline) store::FreeDataHandle(points);
      ZeroRecordField(object, ObjectField::OutlinePoints);
      ZeroRecordField(object, ObjectField::PointList);
      break;
    }
    case store::ShapeCode::Picture: {
      auto picture = static_cast<store::BlockHandle>(store::GetObjectField(object, ObjectField::Picture));
      if (picture) store::DeletePictureMetafile(picture);
      ZeroRecordField(object, ObjectField::Picture);
      break;
    }
    case store::ShapeCode::StraightConnector:
    case store::ShapeCode::CurvedTopConnector:
    case store::ShapeCode::CurvedSideConnector: {
      auto route =
          static_cast<store::DataHandle>(store::GetObjectField(object, ObjectField::ConnectorPoints));
      if (route) store::FreeDataHandle(route);
      ZeroRecordField(object, ObjectField::ConnectorPoints);
      break;
    }
    default:
      break;
  }
  return 1;
}

// ---- Deleting nodes, regions and pages ----

void DeleteConnectorList(const ObjectId* list, int16_t count) {
  // Each entry is tested when its turn comes, so ids that are no longer connectors are skipped. A
  // null list does nothing.
  for (int16_t i = 0; list && i < count; ++i)
    if (store::IsConnector(list[i])) DeleteConnector(list[i], 1);
}

// Flags of 0 ask the user, and a No gives 0 with nothing changed; any other flags skip the
// question. A port node kept by the switch, or a node without a parent, gives 1 although nothing
// is deleted, so 1 does not prove that the node is gone.
int16_t DeleteNode(ObjectId node, int16_t flags) {
  if (g_keepPortNodes && store::IsPortNode(node)) return 1;
  if (!store::GetParent(node)) return 1;
  if (flags == 0 && !AskDeleteQuestion(node, kIdDeleteNodeQuestion)) return 0;
  store::CallBeforeDeleteNodeHook(node);
  // The tie to the subpage is cut while the node's fields can still be read.
  if (store::IsAttachedNode(node) || store::IsCoarseNode(node)) DetachSubpage(node, 1);
  std::vector<ObjectId> connectors;
  // Collected into a separate vector first, because the loop below changes the connectors it would
  // otherwise be walking. Nodes in the copy buffer skip this.
  if (!store::IsCopyBufferObject(node)) CollectConnectorsOf(node, &connectors);
  InvalidateObject(node);
  // The parent has to be asked for before the node is unlinked and its Parent field cleared.
  RemoveRecentObject(store::GetParent(node), node);
  for (ObjectId c : connectors) DeleteConnector(c, 1);
  RemoveMasterObjectCopies(node);
  // A port node stands for a connector of the represented object. With Owned set to 42, connector
  // 42 is the match, provided it is among that object's connectors. With Owned 0, it is the first
  // one whose CRefineId is this page. No match leaves boundary 0 and deletes nothing more.
  ObjectId represented = IdField(node, ObjectField::RepId);
  if (store::IsPortNode(node) && store::IsValidObject(represented)) {
    std::vector<ObjectId> theirs;
    CollectConnectorsOf(represented, &theirs);
    const auto n = static_cast<int16_t>(std::min<size_t>(theirs.size(), 32767));
    ObjectId owned = IdField(node, ObjectField::Owned);
    ObjectId page = store::GetPageOfObject(node);
    ObjectId boundary = 0;
    for (int16_t i = 0; i < n && !boundary; ++i) {
      if (owned == 0 ? IdField(theirs[i], ObjectField::CRefineId) == page : theirs[i] == owned)
        boundary = theirs[i];
    }
    // RegionToNode passes the keep flag because it removes the port node while the connector
    // itself lives on.
    if (boundary && !(flags & kDeleteKeepBoundaryConnector) && g_deleteAttachedConnectors)
      DeleteConnector(boundary, 1);
  }
  int16_t result = DeleteObjectTree(node) ? 1 : 0;
  if (result) {
    RemoveFromSelection(node);
  } else {
    // A node that could not be deleted has to be drawable again.
    store::SetObjectFlags(node, Flag::OMIT, 0);
    if (!(flags & kDeleteQuiet)) store::ShowErrorMessage(kIdCannotRemoveNode);
  }
  store::CallAfterDeleteNodeHook(node, result);
  return result;
}

// The connectors are collected first but deleted last, after the region is gone, so a No or a
// failed deletion leaves them in place.
int16_t DeleteRegion(ObjectId region, int16_t quiet) {
  store::CallBeforeDeleteRegionHook(region);
  std::vector<ObjectId> connectors;
  if (!store::IsCopyBufferObject(region)) CollectConnectorsOf(region, &connectors);
  // Invalidated before the question, so that the window update in AskDeleteQuestion repaints this
  // area with the region omitted.
  InvalidateObject(region);
  if (!quiet && !AskDeleteQuestion(region, kIdDeleteRegionQuestion)) return 0;
  // Kept for the history below, since the region's Parent field is cleared when it is freed.
  ObjectId header = store::GetParent(region);
  int16_t result = DeleteObjectTree(region) ? 1 : 0;
  store::CallAfterDeleteRegionHook(region, result);
  if (!result) {
    if (!quiet) store::ShowErrorMessage(kIdCannotRemoveRegion);
    return 0;
  }
  RemoveRecentObject(header, region);
  RemoveFromSelection(region);
  for (ObjectId c : connectors) DeleteConnector(c, 1);
  return 1;
}

namespace {

int16_t DeletePageAt(ObjectId page, int16_t confirm, int16_t withSubpages, int depth) {
  // The depth limit ends the recursion when subpages nest too deeply or refer back to each other.
  // The first call has depth 0.
  if (!store::IsPage(page) || depth > 64) return 0;
  ObjectId parentCoarse = IdField(page, ObjectField::ParentCoarseNode);
  int32_t attachCount = store::GetObjectField(page, ObjectField::AttachCount);
  ObjectId subpages[store::kScratchListCapacity];
  // The subpages are found through the page's nodes, so they are collected before the detaching
  // and deleting below cuts those ties.
  int16_t subCount = CollectSubpages(page, subpages);
  // The answer can change withSubpages. Recursive calls pass confirm as 0, so the user is asked
  // once for the whole deletion.
  if (confirm && !shell::ConfirmDeletePage(subCount > 0 ? 1 : 0, &withSubpages)) return 0;

  win::HCURSOR previous = win::SetCursor(win::LoadCursor(0, win::IDC_WAIT));
  // Undo steps recorded before this point are given up.
  store::ClearUndoHistory();
  shell::ClosePageWindow(page);
  UnlinkPortNodes(page);
  // The coarse node is detached only if it still names this page as its refinement; it may have
  // been given another one.
  if (store::IsCoarseNode(parentCoarse) && IdField(parentCoarse, ObjectField::RefineId) == page)
    DetachSubpage(parentCoarse, 1);
  // Attached nodes can be on other pages and are not listed here, so finding them means a walk
  // over all pages. A count of 0 saves that walk.
  if (attachCount != 0) {
    ObjectId* pages = nullptr;
    int32_t pageCount = 0;
    store::ListAllPages(&pageCount, &pages);
    for (int32_t p = 0; p < pageCount; ++p)
      for (ObjectId n = store::GetFirstChild(store::GetNodeHeader(pages[p])); n; n = store::GetNextSibling(n))
        if (store::IsAttachedNode(n) && IdField(n, ObjectField::AttachId) == page) DetachSubpage(n, 1);
    store::FreeIdList(pages);
  }
  if (IsMasterPage(page)) store::ForEachPage(DetachFromMasterPage, &page);
  for (int16_t i = 0; i < subCount; ++i) {
    ObjectId sub = subpages[i];
    // Tested again because deleting an earlier subpage may have taken this one with it.
    if (!store::IsPage(sub)) continue;
    if (withSubpages) {
      DeletePageAt(sub, 0, 1, depth + 1);
    } else {
      // The subpage survives. Its port nodes and connectors stop naming what they represented,
      // since those objects go with this page.
      UnlinkPortNodes(sub);
      for (ObjectId c = store::GetFirstChild(store::GetConnectorHeader(sub)); c; c = store::GetNextSibling(c))
        store::SetObjectField(c, ObjectField::CRepId, 0);
    }
  }
  ObjectId* nodes = nullptr;
  int32_t nodeCount = 0;
  store::ListPageNodes(page, &nodeCount, &nodes);
  // The list was made before the loop, and deleting one node can take others with it, so each id
  // is checked just before use.
  for (int32_t i = 0; i < nodeCount; ++i)
    if (store::IsValidObject(nodes[i])) DeleteNode(nodes[i], kDeleteQuiet);
  store::FreeIdList(nodes);
  RemoveRecentObject(store::GetParent(page), page);
  // Takes what the node loop left: the page record, its headers and anything still under them.
  DeleteObjectTree(page);
  FreeCachedPicture(1);
  // The current page and the selection are reset only when they belonged to the deleted page.
  if (GetCurrentPage() == page) {
    MakePageCurrent(0, -1);
    ClearSelection();
  }
  win::SetCursor(previous);
  return 1;
}

}  // namespace

int16_t DeletePage(ObjectId page, int16_t confirm, int16_t withSubpages) {
  return DeletePageAt(page, confirm, withSubpages, 0);
}

// ---- Regions ----

void SetRegionsHidden(const ObjectId* list, int16_t count, int16_t hide) {
  for (int16_t i = 0; list && i < count; ++i) {
    // The flags go on the object's first child, the header above its regions, so the object itself
    // stays visible. Objects without that header are skipped.
    ObjectId head = store::GetFirstChild(list[i]);
    if (!head) continue;
    store::SetObjectFlags(head, Flag::OMIT | Flag::MASK, hide ? 1 : 0);
    InvalidateObject(list[i]);
  }
}

int16_t HideRegionsCommand(uint16_t command) {
  // In text mode the command counts as handled and changes nothing.
  if (IsTextMode()) return 1;
  ObjectId list[store::kScratchListCapacity];
  int16_t n = 0;
  const ObjectId* selection = GetSelectionList();
  for (int16_t i = 0; i < GetSelectionCount(); ++i) {
    ObjectId o = selection[i];
    int32_t kind = store::GetObjectKind(o);
    if (kind != store::ObjectKind::Node && kind != store::ObjectKind::Connector &&
        kind != store::ObjectKind::Region)
      continue;
    // The first step reaches the region header, the second the first region in it. An object with
    // no regions is left out.
    if (store::GetFirstChild(store::GetFirstChild(o)) == 0) continue;
    list[n++] = o;
  }
  win::HCURSOR previous = win::SetCursor(win::LoadCursor(0, win::IDC_WAIT));
  // Command 171 hides the regions; any other command reaching this point shows them.
  SetRegionsHidden(list, n, command == 171 ? 1 : 0);
  win::SetCursor(previous);
  return 1;
}

int16_t ContainObjectsInRegion(ObjectId container, int16_t count, const ObjectId* objects) {
  if (!container) {
    // OMIT is on only while the user picks. It is cleared before the result is tested, so a
    // cancelled pick also leaves the objects visible.
    for (int16_t i = 0; i < count; ++i) store::SetObjectFlags(objects[i], Flag::OMIT, 1);
    shell::ShowStatusText(kIdContainRegionPrompt);
    // Two 16-bit masks travel in one argument: kPick2No200000 in the high half,
    // kPickNoGroupMembers in the low half.
    constexpr uint32_t kMasks = (static_cast<uint32_t>(kPick2No200000) << 16) | kPickNoGroupMembers;
    container = PickObject(28, GetCurrentPage(), kMasks);
    for (int16_t i = 0; i < count; ++i) store::SetObjectFlags(objects[i], Flag::OMIT, 0);
    shell::ClearStatusText();
    if (!container) return 0;
  }
  // One undo step covers the whole group, so a single undo takes all the moves back.
  store::OpenUndoStep(0);
  // The container itself is skipped, and so is an object the container lies inside; moving that
  // one in would make it its own descendant. The result is 1 even if all objects are skipped.
  for (int16_t i = 0; i < count; ++i)
    if (objects[i] != container && !IsInsideContainer(container, objects[i])) MakeRegion(objects[i], container);
  store::CloseUndoStep();
  return 1;
}

int16_t RegionToNode(ObjectId region) {
  if (!store::IsRegion(region)) return 0;
  ObjectId page = store::GetPageOfObject(region);
  ObjectId nodeHeader = store::GetNodeHeader(page);
  std::vector<ObjectId> connectors;
  CollectConnectorsOf(region, &connectors);
  const auto count = static_cast<int16_t>(std::min<size_t>(connectors.size(), 32767));
  // The hook may refuse, and it is asked before anything has changed.
  if (!store::CallBeforeUnmakeRegionHook(region, count, connectors.data())) return 0;
  // Has to be found before the move below, while the region still hangs under its enclosing node.
  ObjectId enclosing = GetEnclosingNode(region);
  if (store::IsCoarseNode(enclosing)) {
    ObjectId refinement = IdField(enclosing, ObjectField::RefineId);
    for (int16_t i = 0; i < count; ++i) {
      auto source = static_cast<ObjectId>(store::GetObjectField(connectors[i], ObjectField::SourceEnd));
      // A connector that starts at the region is matched to a port node with OwnedEnd 1, one that
      // ends there to OwnedEnd 0. That port node stood for the connector inside the refinement and
      // is no longer needed once the region leaves the coarse node.
      int32_t ownedEnd = source == region ? 1 : 0;
      for (ObjectId n = store::GetFirstChild(store::GetNodeHeader(refinement)); n; n = store::GetNextSibling(n)) {
        if (store::IsPortNode(n) && IdField(n, ObjectField::Owned) == connectors[i] &&
            store::GetObjectField(n, ObjectField::OwnedEnd) == ownedEnd) {
          DeleteNode(n, kDeleteQuiet | kDeleteKeepBoundaryConnector);
          // Stopping here also avoids reading the sibling of a node just deleted.
          break;
        }
      }
    }
  }
  // Done before the move, because afterwards GetParent would give the node header and the old
  // history would keep the id.
  RemoveRecentObject(store::GetParent(region), region);
  if (!MoveObjectInTree(region, nodeHeader, store::kInsertLast)) return 0;
  PushRecentObject(nodeHeader, region);
  store::SetObjectField(region, ObjectField::Kind, store::ObjectKind::Node);
  store::SetObjectField(region, ObjectField::NodeState, store::NodeState::Plain);
  return 1;
}

// Works from a copied list of children, because RegionToNode moves each region out of the list
// being walked. Children that are not regions stay.
void RegionsToNodes(ObjectId object) {
  ObjectId* regions = nullptr;
  int32_t count = 0;
  store::ListChildren(store::GetFirstChild(object), &count, &regions);
  for (int32_t i = 0; i < count; ++i)
    if (store::IsRegion(regions[i])) RegionToNode(regions[i]);
  store::FreeIdList(regions);
}

// An object counts as inside itself. Each step climbs two levels, past the header to its owner:
// for region 30 under header 21 of node 20, the second pass compares 20. The climb ends at ids 0
// and 1.
int16_t IsInsideContainer(ObjectId object, ObjectId container) {
  ObjectId o = object;
  for (int guard = 0; o > 1 && guard < kMaxClimb; ++guard) {
    if (o == container) return 1;
    o = store::GetParent(store::GetParent(o));
  }
  return 0;
}

// For a connector from a node to itself, this gives the same node back. If the node is at neither
// end, the result is the source.
ObjectId GetOtherConnectorEnd(ObjectId node, ObjectId connector) {
  ObjectId source = 0, destination = 0;
  if (!store::GetConnectorEnds(connector, &source, &destination)) return 0;
  return source == node ? destination : source;
}

int16_t FreeCachedPicture(ObjectId root) {
  if (!store::CallBeforeDiscardPictureHook(0)) return 0;
  ObjectId cached = store::GetFirstChild(store::GetFirstChild(root));
  if (!cached) return 0;
  auto picture = static_cast<store::BlockHandle>(store::GetObjectField(cached, ObjectField::Picture));
  // Recorded before the picture is freed, while the record still holds its handle.
  store::RecordUndoSnapshot(cached, store::kSnapshotDeleted);
  if (picture) store::DeletePictureMetafile(picture);
  // DeleteObjectTree runs FreeObjectData on the same record, which would free the picture a second
  // time if the field were still set.
  ZeroRecordField(cached, ObjectField::Picture);
  return DeleteObjectTree(cached);
}

// Handles at most 8 lists: a count of 12 returns the first 8. Null entries are skipped, so a
// caller can pass an array it has filled only in part.
void ReleaseScratchLists(int16_t count, ObjectId* const* lists) {
  if (!lists || count < 1) return;
  if (count > 8) count = 8;
  for (int16_t i = 0; i < count; ++i)
    if (lists[i]) store::ReturnScratchList(lists[i]);
}

}  // namespace engine
