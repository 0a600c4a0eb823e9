/*
 * Groups helpers for editing objects: id lists kept in store data blocks, text copies, the place
 * for a new node, shape and text replacement, and the links between a node and its sub-page. The
 * caller keeps a list's handle, count and capacity together and passes them to each append.
 * ChangeShapesLike hands each object to CopyShapeFrom, which swaps the shape data and then
 * resizes. AttachPageToNode builds the connectors before it records the link, and DetachSubpage
 * takes the link apart again. Walks along sibling chains are bounded by the object table's
 * capacity, so a damaged chain cannot loop forever.
 */
#include "engine/object_utilities.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/object_geometry.h"
#include "engine/object_deletion.h"
#include "engine/attribute_defaults.h"
#include "engine/arrowheads.h"
#include "engine/connector_settings.h"
#include "engine/node_resize.h"
#include "engine/object_copy.h"
#include "engine/object_paths.h"
#include "engine/shape_primitives.h"
#include "engine/picking.h"
#include "engine/rendering.h"
#include "engine/selection.h"
#include "engine/selection_state.h"
#include "engine/text_editing.h"
#include "engine/text_objects.h"
#include "engine/object_creation.h"
#include "engine/node_creation.h"
#include "shell/modal_loop.h"
#include "shell/command_router.h"
#include "platform/user/user.h"
#include "shell/drawing_context.h"
#include "shell/page_window.h"
#include "shell/scroll.h"
#include "shell/settings_values.h"
#include "shell/status_line.h"
#include "engine/text_block.h"
#include "shell/page_window.h"
#include "store/geometry.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/pictures.h"
#include "store/polygons.h"
#include "store/utility.h"

namespace engine {

using store::DataHandle;
using store::ObjectField;
using store::ObjectId;

namespace {

// Makes room for `needed` ids; false (the list untouched) when memory ran
// short.
bool EnsureIdCapacity(DataHandle* list, int32_t needed, int32_t* capacity) {
  // A zero handle makes the passed capacity irrelevant, so a caller starting a list need not set
  // it. Capacity counts ids, at four bytes each in the block.
  if (*list != 0 && needed <= *capacity) return true;
  int32_t wanted = *list == 0 ? kIdArrayInitialCapacity : *capacity;
  while (wanted < needed) wanted += kIdArrayGrowth;
  if (*list == 0) {
    DataHandle fresh = store::AllocDataBlock(static_cast<uint32_t>(wanted) * 4);
    if (fresh == 0) return false;
    *list = fresh;
  } else {
    // The resize can hand back a different handle, so the caller's is replaced; on failure the
    // caller still holds the old handle and capacity.
    DataHandle grown = store::ResizeDataBlock(*list, static_cast<uint32_t>(wanted) * 4);
    if (grown == 0) return false;
    *list = grown;
  }
  *capacity = wanted;
  return true;
}

// There is no bounds check here: the caller must have made room for the index first.
void WriteId(DataHandle list, int32_t index, ObjectId id) {
  auto* bytes = static_cast<uint8_t*>(store::LockDataBlock(list));
  if (bytes == nullptr) return;
  std::memcpy(bytes + 4 * index, &id, 4);
  store::UnlockDataBlock(list);
}

}  // namespace

// A list begins as a zero handle; the count is then reset to 0 and the first block allocated. Ids
// are not inspected, so duplicates and 0 are stored as they come. When room cannot be made,
// nothing is added and the result is 0.
int16_t AppendToIdArray(ObjectId id, DataHandle* list, int32_t* count, int32_t* capacity) {
  if (list == nullptr || count == nullptr || capacity == nullptr) return 0;
  if (*list == 0) *count = 0;
  if (*count < 0 || !EnsureIdCapacity(list, *count + 1, capacity)) return 0;
  WriteId(*list, *count, id);
  ++*count;
  return 1;
}

// Reads from position `from` of ids and writes at position `to` of the list, overwriting what is
// there. The count only grows: with 5 ids in the list, copying 4 to position 3 makes it 7, while
// copying 2 to position 0 leaves it at 5.
int16_t CopyIdsToList(const ObjectId* ids, int32_t from, DataHandle* list, int32_t to,
                      int32_t count, int32_t* listCount, int32_t* capacity) {
  if (ids == nullptr || list == nullptr || from < 0 || to < 0 || count < 0) return 0;
  if (!EnsureIdCapacity(list, to + count, capacity)) return 0;
  auto* bytes = static_cast<uint8_t*>(store::LockDataBlock(*list));
  if (bytes == nullptr) return 0;
  std::memcpy(bytes + 4 * to, ids + from, 4 * static_cast<size_t>(count));
  store::UnlockDataBlock(*list);
  if (listCount) *listCount = std::max(*listCount, to + count);
  return 1;
}

// The index is checked against the size of the block, not against the number of ids in use, since
// the count is not passed. Callers must therefore stay below their own count; beyond the block the
// result is 0.
ObjectId IdArrayAt(DataHandle list, int32_t index) {
  if (list == 0 || index < 0 || static_cast<uint32_t>(index) >= store::GetDataBlockSize(list) / 4)
    return 0;
  const auto* bytes = static_cast<const uint8_t*>(store::LockDataBlock(list));
  if (bytes == nullptr) return 0;
  ObjectId id;
  std::memcpy(&id, bytes + 4 * index, 4);
  store::UnlockDataBlock(list);
  return id;
}

void FreeIdArray(DataHandle list) {
  if (list != 0) store::FreeDataBlock(list);
}

// Children are ordered by their PageNumber field, read as a signed 16-bit value. Equal numbers
// keep their order in the child chain in both directions: 3, 1, 3, 2 becomes 1, 2, 3, 3 ascending
// with the two 3s as they stood. A parent without children gives 1 with a zero handle and count 0.
// The caller frees the list with FreeIdArray.
int16_t ListChildrenSorted(ObjectId parent, DataHandle* list, int32_t* count, int16_t ascending) {
  *list = 0;
  *count = 0;
  int32_t capacity = 0;
  std::vector<ObjectId> children;
  uint32_t steps = store::GetObjectTableCapacity();
  for (ObjectId child = store::GetFirstChild(parent); child != 0 && steps-- > 0;
       child = store::GetNextSibling(child)) {
    if (!AppendToIdArray(child, list, count, &capacity)) {
      // The partial list is released and the outputs cleared, so a caller that gets 0 has nothing
      // to free.
      FreeIdArray(*list);
      *list = 0;
      *count = 0;
      return 0;
    }
    children.push_back(child);
  }
  auto number = [](ObjectId id) {
    return static_cast<int16_t>(store::GetObjectField(id, ObjectField::PageNumber));
  };
  std::stable_sort(children.begin(), children.end(), [&](ObjectId a, ObjectId b) {
    return ascending ? number(a) < number(b) : number(a) > number(b);
  });
  // The walk has already given the list its full length, so the sorted ids just overwrite the
  // unsorted ones.
  for (int32_t i = 0; i < *count; ++i) WriteId(*list, i, children[static_cast<size_t>(i)]);
  return 1;
}

// The result is a fresh block in either case, so the caller releases it the same way for null text
// as for real text. It is null when memory ran short.
char* DuplicateText(const char* text) {
  if (text == nullptr) return EmptyString();
  size_t n = std::strlen(text);
  auto* copy = static_cast<char*>(store::AllocFar(static_cast<uint32_t>(n + 1)));
  if (copy) std::memcpy(copy, text, n + 1);
  return copy;
}

char* EmptyString() { return static_cast<char*>(store::AllocFar(1)); }

store::BlockHandle GetObjectTextBlockHandle(ObjectId object) {
  if (!store::IsValidObject(object)) return 0;
  return static_cast<store::BlockHandle>(store::GetObjectField(object, ObjectField::Text));
}

store::BlockHandle GetObjectTextBuffer(ObjectId object) {
  store::BlockHandle block = GetObjectTextBlockHandle(object);
  return block ? GetTextBuffer(block) : 0;
}

// The stored length is limited to the size of the buffer, so callers can copy that many bytes
// without reading past its end: a length of 12 with a 10-byte buffer gives 10. An object without a
// text block has length 0.
int16_t ObjectTextLength(ObjectId object) {
  store::BlockHandle block = GetObjectTextBlockHandle(object);
  if (block == 0) return 0;
  int16_t length = GetTextBlockField(block, TextBlockField::Length);
  store::BlockHandle buffer = GetTextBuffer(block);
  // Never more than the buffer holds.
  int32_t held = buffer ? static_cast<int32_t>(store::GetHandleSize(buffer)) : 0;
  return static_cast<int16_t>(std::clamp<int32_t>(length, 0, held));
}

// The text is taken by its length and not up to a terminator, which is why one byte more is
// allocated and the closing 0 written here. The caller owns the result, also when the object has
// no text.
char* GetTextCopy(ObjectId object) {
  int16_t length = ObjectTextLength(object);
  store::BlockHandle buffer = GetObjectTextBuffer(object);
  if (length <= 0 || buffer == 0) return EmptyString();
  auto* copy = static_cast<char*>(store::AllocFar(static_cast<uint32_t>(length) + 1));
  if (copy == nullptr) return nullptr;
  const void* data = store::GetHandleData(buffer);
  if (data) std::memcpy(copy, data, static_cast<size_t>(length));
  copy[length] = 0;
  return copy;
}

// The output is emptied before the checks, so a call that returns 0 still leaves an empty string
// behind. The page number is fetched along with the name and dropped.
int16_t CopyPageName(ObjectId page, char* out) {
  if (out) out[0] = 0;
  if (!store::IsValidObject(page) || store::GetObjectKind(page) != store::ObjectKind::Page) return 0;
  int16_t number = 0;
  shell::GetPageNameAndNumber(page, out, &number);
  return 1;
}

// Works from the recent objects of the page's node header, falling back step by step. With the
// last node centred at (500, 300) and the one before at (400, 300), the new one goes to (600,
// 300), so a row or a diagonal of nodes goes on evenly.
int16_t NextNodePosition(ObjectId page, store::FixedCoord* x, store::FixedCoord* y) {
  // recent[0] is the number of filled slots, recent[1] the most recent.
  ObjectId slots[5] = {0, 1, 1, 1, 1};
  ObjectId header = store::GetNodeHeader(page);
  if (header) store::GetRecentObjects(header, slots);
  // Slots that are not filled are read as 1, which the test below rejects just like 0.
  ObjectId recent[2] = {slots[0] >= 1 ? slots[1] : 1, slots[0] >= 2 ? slots[2] : 1};
  auto usable = [](ObjectId id) { return id != 0 && id != 1 && store::IsValidObject(id); };
  store::FixedCoord x0, y0, x1, y1;
  if (usable(recent[0]) && usable(recent[1]) && GetObjectCenterPoint(recent[0], &x0, &y0) &&
      GetObjectCenterPoint(recent[1], &x1, &y1)) {
    // New nodes continue the step between the last two.
    *x = 2 * x0 - x1;
    *y = 2 * y0 - y1;
    return 1;
  }
  // One usable node is enough to place the next at the same x with y larger by 240 units: after
  // (500, 300) comes (500, 540).
  if (usable(recent[0]) && GetObjectCenterPoint(recent[0], &x0, &y0)) {
    *x = x0;
    *y = y0 + store::IntToFixedCoord(240);
    return 1;
  }
  // With no usable recent node the page's own centre is the answer, and its success or failure
  // becomes the result.
  return GetObjectCenterPoint(page, x, y);
}

namespace {

constexpr uint16_t kMessageShapeNotChanged = 50;
constexpr uint16_t kMessageSomeShapesNotChanged = 49;

// The shape passed must be the one the object has now, because it decides which fields hold blocks
// to release. The fields are zeroed before the blocks go, so the object no longer refers to
// something being freed. Other shapes own no blocks here and are left alone.
void FreeShapeData(ObjectId object, uint16_t shape) {
  switch (shape) {
    case store::ShapeCode::Polygon:
    case store::ShapeCode::Polyline: {
      auto outline = static_cast<store::BlockHandle>(store::GetObjectField(object, ObjectField::OutlinePoints));
      auto points = static_cast<store::DataHandle>(store::GetObjectField(object, ObjectField::PointList));
      store::SetObjectField(object, ObjectField::OutlinePoints, 0);
      store::SetObjectField(object, ObjectField::PointList, 0);
      if (outline) store::DeletePolygon(outline);
      if (points) store::FreeDataBlock(points);
      break;
    }
    case store::ShapeCode::Picture: {
      auto picture = static_cast<store::BlockHandle>(store::GetObjectField(object, ObjectField::Picture));
      store::SetObjectField(object, ObjectField::Picture, 0);
      if (picture) store::DeletePictureMetafile(picture);
      // Replaces the line type 0 and fill 2 that CopyShapeFrom sets when an object becomes a
      // picture.
      store::SetObjectField(object, ObjectField::LineType, 1);
      store::SetObjectField(object, ObjectField::Fill, 0);
      break;
    }
    default:
      break;
  }
}

// Sizes an object about its centre with everything it carries; its shape
// data is laid out anew.
void ResizeAboutCentre(ObjectId object, store::FixedCoord width, store::FixedCoord height) {
  store::FixedCoord x = 0, y = 0;
  GetObjectCenterPoint(object, &x, &y);
  ResizeNode(object, x, y, width, height, 1);
}

}  // namespace

// Objects with NOSIZING are refused because a shape change ends in a resize. Kinds other than node
// and region, and shape codes outside 1 to 7, are refused as well.
int16_t CanChangeShape(ObjectId object) {
  if (!store::IsValidObject(object)) return 0;
  int32_t kind = store::GetObjectKind(object);
  if (kind != store::ObjectKind::Node && kind != store::ObjectKind::Region) return 0;
  if (static_cast<uint32_t>(store::GetObjectField(object, ObjectField::Flags)) & store::ObjectFlag::NOSIZING)
    return 0;
  auto shape = static_cast<uint16_t>(store::GetObjectField(object, ObjectField::Shape));
  return shape >= 1 && shape <= 7 ? 1 : 0;
}

// The object drops its old shape data, takes the model's shape code and copies of the data that
// belongs to it, and is then resized to the model's size or to its own. The model must be a
// different object: the old data is released before the model's fields are read.
int16_t CopyShapeFrom(ObjectId model, ObjectId object, int16_t takeModelSize) {
  if (!store::IsValidObject(model) || !CanChangeShape(object)) return 0;
  // Done first, while the object still has the shape and extent it was drawn with.
  InvalidateObject(object);
  const auto oldShape = static_cast<uint16_t>(store::GetObjectField(object, ObjectField::Shape));
  const auto newShape = static_cast<uint16_t>(store::GetObjectField(model, ObjectField::Shape));
  const bool hadData = oldShape == store::ShapeCode::Polygon || oldShape == store::ShapeCode::Polyline ||
                       oldShape == store::ShapeCode::Picture;
  FreeShapeData(object, oldShape);
  store::SetObjectField(object, ObjectField::Shape, newShape);
  switch (newShape) {
    case store::ShapeCode::Polygon:
    case store::ShapeCode::Polyline: {
      auto outline = static_cast<store::BlockHandle>(store::GetObjectField(model, ObjectField::OutlinePoints));
      auto points = static_cast<store::DataHandle>(store::GetObjectField(model, ObjectField::PointList));
      // The object gets blocks of its own. If the handles were shared, a later FreeShapeData on
      // one object would release what the other still uses.
      store::SetObjectField(object, ObjectField::OutlinePoints,
                            static_cast<int32_t>(outline ? store::CopyPolygon(outline) : 0));
      store::SetObjectField(object, ObjectField::PointList,
                            static_cast<int32_t>(points ? store::CopyPointList(points) : 0));
      break;
    }
    case store::ShapeCode::RoundedBox:
      store::SetObjectField(object, ObjectField::CornerWidth, store::GetObjectField(model, ObjectField::CornerWidth));
      store::SetObjectField(object, ObjectField::CornerHeight, store::GetObjectField(model, ObjectField::CornerHeight));
      break;
    case store::ShapeCode::Wedge:
      store::SetObjectField(object, ObjectField::WedgeStart, store::GetObjectField(model, ObjectField::WedgeStart));
      store::SetObjectField(object, ObjectField::WedgeEnd, store::GetObjectField(model, ObjectField::WedgeEnd));
      break;
    case store::ShapeCode::Picture: {
      auto picture = static_cast<store::BlockHandle>(store::GetObjectField(model, ObjectField::Picture));
      store::SetObjectField(object, ObjectField::Picture,
                            static_cast<int32_t>(picture ? store::CopyPicture(picture) : 0));
      store::SetObjectField(object, ObjectField::LineType, 0);
      store::SetObjectField(object, ObjectField::Fill, 2);
      store::SetObjectField(object, ObjectField::Thickness, 0x8000);
      break;
    }
    default:
      break;
  }
  store::FixedCoord width, height;
  if (takeModelSize) {
    GetObjectDimensions(model, &width, &height);
  } else {
    GetObjectDimensions(object, &width, &height);
  }
  const bool newHasData = newShape == store::ShapeCode::Polygon || newShape == store::ShapeCode::Polyline ||
                          newShape == store::ShapeCode::Picture;
  // A height 20/8192 unit larger first, so that the new data is laid out
  // anew even when the final size is the present one.
  if (hadData || newHasData) ResizeAboutCentre(object, width, height + 20);
  ResizeAboutCentre(object, width, height);
  return 1;
}

// Objects that cannot change are passed over and the rest are still changed; the result counts the
// successes. Without a model or a list it returns 0 and shows nothing.
int16_t ChangeShapesLike(const ObjectId* objects, int16_t count, ObjectId model, int16_t takeModelSize) {
  if (model == 0 || objects == nullptr) return 0;
  int16_t changed = 0;
  bool failed = false;
  for (int16_t i = 0; i < count; ++i) {
    // The model may be in the list. It has to be skipped, since CopyShapeFrom would release its
    // shape data before copying it.
    if (objects[i] == model) continue;
    if (CopyShapeFrom(model, objects[i], takeModelSize)) {
      ++changed;
    } else {
      failed = true;
    }
  }
  // Shown once after the loop, so a long list with many refusals raises a single message.
  if (failed) store::ShowErrorMessage(count < 3 ? kMessageShapeNotChanged : kMessageSomeShapesNotChanged);
  return changed;
}

namespace {

constexpr uint16_t kMessageNoSubpage = 205;
constexpr uint16_t kMessageSubpageRemoved = 79;
constexpr uint16_t kMessageCannotRemoveSubpage = 100;
constexpr uint16_t kMessageCannotClearRefinement = 101;
constexpr uint16_t kMessagePickObject = 178;

// An id of 0 never counts as listed, so a connector end that is not set matches nothing.
bool Listed(const ObjectId* ids, int16_t count, ObjectId id) {
  return id != 0 && std::find(ids, ids + count, id) != ids + count;
}

// The page an object of a sub-page lies on, climbing out of regions.
bool LiesOnPage(ObjectId object, ObjectId page) {
  return object != 0 && store::IsValidObject(object) && store::GetPageOfObject(object) == page;
}

}  // namespace

// The old text is replaced as a selection that spans it, in a text block that is created if the
// object has none. Only nodes, connectors and regions are accepted.
int16_t ReplaceObjectText(ObjectId object, const char* text) {
  if (!store::IsValidObject(object)) return 0;
  const int32_t kind = store::GetObjectKind(object);
  if (kind != store::ObjectKind::Node && kind != store::ObjectKind::Connector &&
      kind != store::ObjectKind::Region)
    return 0;
  store::BlockHandle block = GetOrCreateTextBlock(object);
  if (block == 0) return 0;
  const bool label = IsLabelObject(object);
  // A label is sized by its text, so its old extent is invalidated before the text changes and
  // FitLabelToText follows afterwards. Other objects keep their size.
  if (label) InvalidateObject(object);
  const int16_t length = GetTextBlockField(block, TextBlockField::Length);
  // Selecting from 0 to the full length makes the replacement remove all the old text. A null text
  // then inserts zero characters, which empties the object.
  SetTextBlockSelection(0, length, block);
  const size_t n = text ? std::strlen(text) : 0;
  if (!ReplaceTextSelection(block, reinterpret_cast<const uint8_t*>(text ? text : ""),
                            static_cast<int32_t>(n)))
    return 0;
  if (label) FitLabelToText(object, block, 0);
  return 1;
}

// Gathers the connectors of one page by looking at both their ends, where an end on a region
// counts as the node enclosing it. Empty input, or a page without a connector header, is a success
// with a zero handle. Otherwise the caller frees the list.
int16_t CollectConnectorsBetween(const ObjectId* ids, int16_t count, store::DataHandle* list,
                                 int32_t* listCount) {
  *list = 0;
  *listCount = 0;
  if (ids == nullptr || count <= 0) return 1;
  // The first id decides the page whose connectors are searched, so the ids must all lie on one
  // page. A node's parent is the page's node header, and that header's parent is the page.
  ObjectId page = store::GetParent(store::GetParent(GetEnclosingNode(ids[0])));
  ObjectId connectors = page ? store::GetConnectorHeader(page) : 0;
  if (connectors == 0) return 1;
  int32_t capacity = 0;
  uint32_t steps = store::GetObjectTableCapacity();
  for (ObjectId c = store::GetFirstChild(connectors); c != 0 && steps-- > 0; c = store::GetNextSibling(c)) {
    ObjectId source = GetEnclosingNode(static_cast<ObjectId>(store::GetObjectField(c, ObjectField::SourceEnd)));
    ObjectId destination =
        GetEnclosingNode(static_cast<ObjectId>(store::GetObjectField(c, ObjectField::DestinationEnd)));
    const bool a = Listed(ids, count, source), b = Listed(ids, count, destination);
    // With A and B listed, a connector from A to B is taken, while one from A to C is taken only
    // if it is hidden.
    if ((a && b) || ((a || b) && IsHiddenConnector(c))) {
      if (!AppendToIdArray(c, list, listCount, &capacity)) {
        FreeIdArray(*list);
        *list = 0;
        *listCount = 0;
        return 0;
      }
    }
  }
  return 1;
}

// Unlinks the sub-page but does not delete it; RemoveSubpage does that. A node that is neither
// Attached nor Coarse, or has no sub-page id, gives 0 and stays as it was. The quiet flag
// suppresses the messages and changes nothing else.
int16_t DetachSubpage(ObjectId node, int16_t quiet) {
  if (!store::IsValidObject(node)) return 0;
  const int16_t state = static_cast<int16_t>(store::GetObjectField(node, ObjectField::NodeState));
  ObjectId subpage = 0;
  if (state == store::NodeState::Attached) {
    subpage = static_cast<ObjectId>(store::GetObjectField(node, ObjectField::AttachId));
  } else if (state == store::NodeState::Coarse) {
    subpage = static_cast<ObjectId>(store::GetObjectField(node, ObjectField::RefineId));
  } else {
    return 0;
  }
  if (subpage == 0) {
    if (!quiet) store::ShowErrorMessage(kMessageNoSubpage);
    return 0;
  }
  // A sub-page that no longer exists does not stop the detaching: the message appears unless
  // quiet, the connector work is skipped, and the node's own link is still cleared.
  const bool valid = store::IsValidObject(subpage) && store::GetObjectKind(subpage) == store::ObjectKind::Page;
  if (!valid && !quiet) store::ShowErrorMessage(kMessageSubpageRemoved);
  std::vector<ObjectId> connectors;
  if (valid && CollectConnectorsOf(node, &connectors)) {
    ObjectId page = store::GetPageOfObject(node);
    ObjectId header = page ? store::GetConnectorHeader(page) : 0;
    for (ObjectId c : connectors) {
      // The ids were gathered before this loop began deleting, so each is tested again before use.
      if (!store::IsValidObject(c)) continue;
      InvalidateObject(c);
      if (static_cast<ObjectId>(store::GetObjectField(c, ObjectField::CRefineId)) == subpage) {
        // The node's own stand-in of a boundary connector.
        if (!GetDeleteAttachedConnectors()) continue;
        if (header) RemoveRecentObject(header, c);
        DeleteConnector(c, 1);
      } else if (LiesOnPage(static_cast<ObjectId>(store::GetObjectField(c, ObjectField::SourceEnd)), subpage) ||
                 LiesOnPage(static_cast<ObjectId>(store::GetObjectField(c, ObjectField::DestinationEnd)), subpage)) {
        DeleteConnector(c, 1);
      }
    }
  }
  if (valid) {
    if (state == store::NodeState::Attached) {
      // A page can be attached to several nodes, so it only loses one from its count, which is not
      // allowed to fall below 0.
      int32_t attached = store::GetObjectField(subpage, ObjectField::AttachCount);
      store::SetObjectField(subpage, ObjectField::AttachCount, attached > 0 ? attached - 1 : 0);
      store::SetObjectField(node, ObjectField::AttachId, 0);
    } else {
      // A refinement is linked from both sides, node to sub-page and sub-page to coarse node, and
      // both fields have to be cleared.
      FreeCachedPicture(1);
      store::SetObjectField(node, ObjectField::RefineId, 0);
      store::SetObjectField(subpage, ObjectField::ParentCoarseNode, 0);
      // The port nodes of the sub-page go without a question.
      ObjectId nodes = store::GetNodeHeader(subpage);
      // The ports are gathered first and deleted in a second loop, because deleting a node during
      // the walk would break the sibling chain being followed.
      std::vector<ObjectId> ports;
      uint32_t steps = store::GetObjectTableCapacity();
      for (ObjectId p = nodes ? store::GetFirstChild(nodes) : 0; p != 0 && steps-- > 0; p = store::GetNextSibling(p))
        if (store::GetObjectField(p, ObjectField::NodeState) == store::NodeState::Port) ports.push_back(p);
      for (ObjectId p : ports) DeleteNode(p, kDeleteQuiet);
    }
  } else {
    store::SetObjectField(node, state == store::NodeState::Attached ? ObjectField::AttachId : ObjectField::RefineId, 0);
  }
  store::SetObjectField(node, ObjectField::NodeState, store::NodeState::Plain);
  return 1;
}

// Takes the page out of the recent objects and closes its window while the page still exists, then
// deletes its tree. The node's link is cleared last, so a page that could not be deleted is still
// linked to its node.
int16_t RemoveSubpage(ObjectId page, ObjectId node) {
  ObjectId list = store::IsValidObject(page) ? store::GetParent(page) : 0;
  if (list) RemoveRecentObject(list, page);
  if (store::IsValidObject(page)) shell::ClosePageWindow(page);
  if (!store::IsValidObject(page) || !DeleteObjectTree(page)) {
    store::ShowErrorMessage(kMessageCannotRemoveSubpage);
    return 0;
  }
  // By now the page is gone. A missing or invalid node therefore gets a message of its own and the
  // result 0, although the deletion itself succeeded.
  if (node != 0 && store::IsValidObject(node)) {
    store::SetObjectField(node, ObjectField::RefineId, 0);
    store::SetObjectField(node, ObjectField::NodeState, store::NodeState::Plain);
    return 1;
  }
  store::ShowErrorMessage(kMessageCannotClearRefinement);
  return 0;
}

void ReportAndDelete(uint16_t messageId, ObjectId object) {
  store::ShowErrorMessage(messageId);
  if (object != 0) DeleteObjectTree(object);
}

// The status text is removed before the result is looked at, so a pick that gives nothing clears
// it too. A result of 0 leaves the selection unchanged.
ObjectId PickAndSelectObject(int16_t kindMask, ObjectId page, uint32_t masks) {
  shell::ShowStatusText(kMessagePickObject);
  ObjectId picked = PickObject(kindMask, page, masks);
  shell::ClearStatusText();
  if (picked == 0) return 0;
  SetCurrentObject(picked, 0);
  ObjectId header = store::GetParent(picked);
  // Entered in the recent objects of its own list head, the same kind of record that
  // NextNodePosition reads from the node header.
  if (header) PushRecentObject(header, picked);
  return picked;
}

namespace {

// Set by AttachPageToNode on its connector copies, which stay on the page unseen beside the
// connector that stands for them.
constexpr uint32_t kHiddenFlags =
    store::ObjectFlag::INVISIBLE | store::ObjectFlag::MASK | store::ObjectFlag::OMIT;

// A straight connector between two objects' centres on a page's connector
// list with the current settings and visual defaults, carried into the
// subpage (its coarse link).
ObjectId MakeConnector(ObjectId page, ObjectId subpage, ObjectId from, ObjectId to,
                       int16_t sourceHead, int16_t destinationHead) {
  store::RoutePoint route[2];
  if (!GetObjectCenterPoint(from, &route[0].x, &route[0].y) ||
      !GetObjectCenterPoint(to, &route[1].x, &route[1].y))
    return 0;
  store::ConnectorData data{};
  // The current settings fill the whole record first; the heads, ends and sub-page set below must
  // come after or they would be overwritten.
  PackConnectorData(&data);
  data.headAtSource = static_cast<uint8_t>(sourceHead);
  data.headAtDestination = static_cast<uint8_t>(destinationHead);
  data.orientation = static_cast<uint8_t>(ConnectorOrientation(sourceHead, destinationHead));
  data.sourceEnd = from;
  data.destinationEnd = to;
  // This mark is what DetachSubpage compares with the sub-page to find the connector again.
  data.cRefineId = subpage;
  return CreateConnectorObject(page, DefaultConnectorVisuals(store::ShapeCode::StraightConnector),
                               data, 2, route, 0);
}

}  // namespace

// The node state decides which field holds the sub-page: RefineId for Coarse, AttachId for
// Attached. Any other state has none and gives 0.
ObjectId GetNodeRefinement(ObjectId node) {
  switch (store::GetNodeState(node)) {
    case store::NodeState::Coarse:
      return static_cast<ObjectId>(store::GetObjectField(node, ObjectField::RefineId));
    case store::NodeState::Attached:
      return static_cast<ObjectId>(store::GetObjectField(node, ObjectField::AttachId));
    default:
      return 0;
  }
}

// Makes one connector between the node and each distinct target, however many members share that
// target. An end flag of 1 means the target is at the destination, 0 that it is at the source.
// Targets P, Q, P with flags 0, 1, 1 make two connectors: P to node, and node to Q. In the first,
// the third member runs the opposite way, so its head at the destination counts as one at the
// source.
int16_t CreateBoundaryConnectors(ObjectId parentPage, ObjectId subpage, ObjectId node, int16_t count,
                                 const ObjectId* connectors, const int16_t* endFlags,
                                 const ObjectId* targets, int16_t mode) {
  if (connectors == nullptr || endFlags == nullptr || targets == nullptr) return 0;
  std::vector<bool> done(static_cast<size_t>(std::max<int16_t>(count, 0)), false);
  for (int16_t i = 0; i < count; ++i) {
    if (done[static_cast<size_t>(i)]) continue;
    const ObjectId target = targets[i];
    const int16_t firstFlag = endFlags[i];
    int16_t headSource = 0, headDestination = 0;
    for (int16_t j = i; j < count; ++j) {
      if (targets[j] != target) continue;
      done[static_cast<size_t>(j)] = true;
      int16_t s = static_cast<int16_t>(store::GetObjectField(connectors[j], ObjectField::HeadAtSource));
      int16_t d = static_cast<int16_t>(store::GetObjectField(connectors[j], ObjectField::HeadAtDestination));
      // A member whose end flag differs from the first runs the other way.
      if (endFlags[j] != firstFlag) std::swap(s, d);
      // Heads only accumulate, so the group's connector has a head at an end when at least one
      // member has one there.
      if (s) headSource = 1;
      if (d) headDestination = 1;
    }
    // A group of one connects the member's own end object, the target.
    ObjectId from = firstFlag ? node : target;
    ObjectId to = firstFlag ? target : node;
    ObjectId made = MakeConnector(parentPage, subpage, from, to, headSource, headDestination);
    if (made == 0) return 0;
    if (mode == 0 || mode == 1) InvalidateObject(made);
  }
  return 1;
}

// The arrays ports and targets run in parallel: a boundary connector that ends at ports[k] is
// copied to the node's page with that end moved to targets[k]. The copies are hidden, and
// CreateBoundaryConnectors then draws them together, one connector for each target.
int16_t AttachPageToNode(ObjectId node, ObjectId page, int16_t portCount, const ObjectId* targets,
                         const ObjectId* ports) {
  if (!store::IsValidObject(node) || !store::IsValidObject(page) || portCount < 0 ||
      (portCount > 0 && (targets == nullptr || ports == nullptr)))
    return 0;
  ObjectId nodePage = store::GetPageOfObject(node);
  ObjectId copiesList = nodePage ? store::GetConnectorHeader(nodePage) : 0;
  ObjectId boundary = store::GetConnectorHeader(page);
  if (copiesList == 0 || boundary == 0) return 0;
  std::vector<ObjectId> copies, copyTargets;
  std::vector<int16_t> endFlags;
  std::vector<ObjectId> members;
  uint32_t steps = store::GetObjectTableCapacity();
  // The connectors are listed before the first copy is made, so copies added to a connector list
  // cannot be met by this walk.
  for (ObjectId c = store::GetFirstChild(boundary); c != 0 && steps-- > 0; c = store::GetNextSibling(c))
    members.push_back(c);
  for (ObjectId c : members) {
    // Only connectors with a CRepId take part; the copy's own is set to 0 below.
    if (store::GetObjectField(c, ObjectField::CRepId) == 0) continue;
    const auto source = static_cast<ObjectId>(store::GetObjectField(c, ObjectField::SourceEnd));
    const auto destination = static_cast<ObjectId>(store::GetObjectField(c, ObjectField::DestinationEnd));
    for (int16_t k = 0; k < portCount; ++k) {
      const bool atSource = ports[k] == source, atDestination = ports[k] == destination;
      if (!atSource && !atDestination) continue;
      ObjectId copy = CopyObjectTree(c, copiesList, store::kInsertLast);
      if (copy == 0) return 0;
      store::SetObjectField(copy, atSource ? ObjectField::SourceEnd : ObjectField::DestinationEnd,
                            static_cast<int32_t>(targets[k]));
      store::SetObjectField(copy, ObjectField::CRepId, 0);
      store::SetObjectFlags(copy, kHiddenFlags, 1);
      copies.push_back(copy);
      copyTargets.push_back(targets[k]);
      endFlags.push_back(atDestination ? 1 : 0);
      // The first matching port settles the connector, so it is copied at most once.
      break;
    }
  }
  if (!copies.empty() &&
      !CreateBoundaryConnectors(nodePage, page, node, static_cast<int16_t>(copies.size()), copies.data(),
                                endFlags.data(), copyTargets.data(), 1))
    return 0;
  // The node and the page are updated only after all connectors exist, so a failure above leaves
  // the node's state and the page's count untouched. DetachSubpage lowers this count again.
  store::SetObjectField(node, ObjectField::AttachId, static_cast<int32_t>(page));
  store::SetObjectField(node, ObjectField::NodeState, store::NodeState::Attached);
  store::SetObjectField(page, ObjectField::AttachCount, store::GetObjectField(page, ObjectField::AttachCount) + 1);
  return 1;
}

namespace {

constexpr uint16_t kMessageCreateParentNode = 272;
constexpr int16_t kToolBox = 131;
constexpr int16_t kToolEllipse = 133;

}  // namespace

// Runs a message loop of its own until the user presses in the page window or gives up with Escape
// or the right button. Kind 1 makes a box and 2 an ellipse. The page must have a window; without
// one, or when the pick is given up, the result is 0.
ObjectId PickParentNodeLocation(ObjectId page, int16_t kind) {
  win::HWND window = shell::FindPageWindow(page);
  if (window == 0 || (kind != 1 && kind != 2)) return 0;
  // The tool's cursor tells the user what a click will make.
  shell::ClearTools(0);
  shell::SetCurrentTool(kind == 1 ? kToolBox : kToolEllipse);
  store::Rect extent{};
  shell::GetPageWindowExtent(window, &extent);
  shell::ClipCursorToPageRect(&extent);
  win::SetCapture(window);
  shell::ResetAutoScroll(window);
  shell::ShowStatusText(kMessageCreateParentNode);
  bool accepted = false;
  win::MSG msg{};
  for (bool done = false; !done;) {
    // Leaving the loop here counts as giving up, and the clean-up below it still runs.
    if (!shell::TakeModalMessage(&msg)) {
      break;
    }
    switch (msg.message) {
      case win::WM_KEYDOWN:
        if (msg.wParam == win::VK_ESCAPE) done = true;
        break;
      case win::WM_RBUTTONDOWN:
        done = true;
        break;
      case win::WM_TIMER:
        // Only the auto-scroll tick is served: the frame's own would draw
        // selection marks and run the timer hook in the middle of the pick.
        if (msg.hwnd == window && msg.wParam == shell::kAutoScrollTimerId)
          shell::AutoScrollStep(window, shell::kAutoScrollTimerId, 16);
        break;
      case win::WM_MOUSEMOVE:
        if (msg.hwnd == window) {
          // The halves of lParam are signed: a captured mouse can report a point left of or above
          // the window, and 0xFFF6 has to be read as -10, not 65526.
          win::POINT p{static_cast<int16_t>(win::LOWORD(static_cast<win::DWORD>(msg.lParam))),
                       static_cast<int16_t>(win::HIWORD(static_cast<win::DWORD>(msg.lParam)))};
          shell::TrackAutoScroll(window, p);
          shell::UpdateHoverCursor(window, win::HTCLIENT, win::WM_MOUSEMOVE);
        }
        break;
      case win::WM_LBUTTONDOWN:
        // A press that belongs to another window is dropped and the pick goes on.
        if (msg.hwnd == window) {
          accepted = true;
          done = true;
        }
        break;
      case win::WM_PAINT:
        // Nothing is drawn by inversion here: the window may paint.
        win::DispatchMessage(&msg);
        break;
      default:
        break;  // the loop reads without dispatching
    }
  }
  // Every way out of the loop passes through here. The timer, the capture and the cursor clipping
  // are all given up before a node is created.
  shell::StopAutoScrollTimer(window);
  win::ReleaseCapture();
  win::ClipCursor(nullptr);
  shell::ClearTools(1);
  // Pressed where the node goes: it is placed there, and sized while the
  // button stays down, as the Box and Ellipse tools do.
  ObjectId node = 0;
  if (accepted) node = kind == 1 ? CreateBox(page, 1) : CreateEllipse(page, 1);
  // The prompt stays up while the new node is being sized and is cleared only afterwards.
  shell::ClearStatusText();
  return node;
}

}  // namespace engine
