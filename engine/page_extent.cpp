/*
 * Moves objects and their subtrees by an offset, holds their centres within the largest page the
 * printer's sheets allow, and enlarges the page by whole sheets when a centre passes its right or
 * bottom edge. Offsets are subtracted from positions, so a positive one moves left or up.
 * MoveObjectsBy ends by growing the page, whereas MoveSubtreesBy leaves its size alone. A separate
 * operation hands nodes and connectors over to another page's lists and keeps the recent-object
 * slots in the list headers in step. Flag bits on the objects decide what is moved, clamped or
 * counted.
 */
#include "engine/page_extent.h"

#include <algorithm>
#include <cstdint>

#include "engine/object_deletion.h"
#include "engine/object_paths.h"
#include "engine/rendering.h"
#include "engine/text_block.h"
#include "shell/page_window.h"
#include "shell/page_window_seams.h"
#include "shell/printer_setup.h"
#include "shell/scroll.h"
#include "store/geometry.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/polygons.h"

namespace engine {

using store::FixedCoord;
using store::ObjectField;
using store::ObjectId;

namespace {

// Bit 12 lifts the limit on an object's offset and keeps its own centre from growing the page. Bit
// 16 stops both move walks at the object, subtree included. Bit 17 does the same only for an
// object listed by the caller, and bit 19 only for a descendant.
constexpr uint32_t kFlagNoClamp = 1u << 12;
constexpr uint32_t kFlagFixed16 = 1u << 16;
constexpr uint32_t kFlagFixed17 = 1u << 17;
constexpr uint32_t kFlagFixed19 = 1u << 19;
constexpr int32_t kLargestPageUnits = 16666;

uint32_t FlagsOf(ObjectId object) {
  return static_cast<uint32_t>(store::GetObjectField(object, ObjectField::Flags));
}
bool IsNodeOrRegion(ObjectId object) {
  int32_t kind = store::GetObjectKind(object);
  return kind == store::ObjectKind::Node || kind == store::ObjectKind::Region;
}

void MoveBy(ObjectId object, FixedCoord dx, FixedCoord dy) {
  // Clamping comes first, so that shape, text rectangle and text block all move by the same
  // limited offset.
  ClampOffset(object, &dx, &dy);
  if (dx == 0 && dy == 0) return;
  store::SetObjectField(object, ObjectField::CenterX,
                        store::GetObjectField(object, ObjectField::CenterX) - dx);
  store::SetObjectField(object, ObjectField::CenterY,
                        store::GetObjectField(object, ObjectField::CenterY) - dy);
  // The text rectangle moves with the shape, and the laid-out text with it.
  const bool hasTextRect = store::GetObjectField(object, ObjectField::TextWidth) != 0 ||
                           store::GetObjectField(object, ObjectField::TextHeight) != 0;
  // A width and height of 0 mean there is no text rectangle, and its centre is then left
  // untouched.
  if (hasTextRect) {
  store::SetObjectField(object, ObjectField::TextCenterX,
                        store::GetObjectField(object, ObjectField::TextCenterX) - dx);
  store::SetObjectField(object, ObjectField::TextCenterY,
                        store::GetObjectField(object, ObjectField::TextCenterY) - dy);
  }
  auto block = static_cast<store::BlockHandle>(store::GetObjectField(object, ObjectField::Text));
  if (block != 0) {
    // The text block's rectangles are in whole 16-bit units, so the fixed-point offset is
    // converted before it is applied.
    int16_t h = store::FixedCoordToInt(dx), v = store::FixedCoordToInt(dy);
    store::Rect frame = GetTextBlockFrame(block), view = GetTextBlockView(block);
    store::MoveRectBy(&frame, static_cast<int16_t>(-h), static_cast<int16_t>(-v));
    store::MoveRectBy(&view, static_cast<int16_t>(-h), static_cast<int16_t>(-v));
    SetTextBlockFrame(block, frame);
    SetTextBlockView(block, view);
  }
}

// The full offset is handed down and each node or region clamps it for itself, so a child close to
// the limit can move less than its siblings. Children of other kinds are not moved, but their
// subtrees are still walked.
void MoveDescendants(ObjectId object, FixedCoord dx, FixedCoord dy, bool rebuild) {
  uint32_t steps = store::GetObjectTableCapacity();
  for (ObjectId child = store::GetFirstChild(object); child != 0 && steps-- > 0;
       child = store::GetNextSibling(child)) {
    if (FlagsOf(child) & (kFlagFixed16 | kFlagFixed19)) continue;
    if (IsNodeOrRegion(child)) {
      MoveBy(child, dx, dy);
      if (rebuild) store::RecomputePolygonGeometry(child);
    }
    MoveDescendants(child, dx, dy, rebuild);
  }
}

// The page: the parent of the parent of the first object's enclosing node.
ObjectId PageOfList(ObjectId first) {
  // A node sits in a list header and the header in the page, hence two steps up from the enclosing
  // node.
  ObjectId node = GetEnclosingNode(first);
  return store::GetParent(store::GetParent(node));
}

// Only the centre counts: an object may reach over the page's edge without asking for more room.
void Need(ObjectId object, int32_t* right, int32_t* bottom) {
  *right = std::max(*right, static_cast<int32_t>(
                                store::FixedCoordToInt(store::GetObjectField(object, ObjectField::CenterX))));
  *bottom = std::max(*bottom, static_cast<int32_t>(store::FixedCoordToInt(
                                  store::GetObjectField(object, ObjectField::CenterY))));
}

void NeedDescendants(ObjectId object, int32_t* right, int32_t* bottom) {
  uint32_t steps = store::GetObjectTableCapacity();
  for (ObjectId child = store::GetFirstChild(object); child != 0 && steps-- > 0;
       child = store::GetNextSibling(child)) {
    // A flagged child is left out of the measure, yet its own children are still visited.
    if (!(FlagsOf(child) & (kFlagNoClamp | kFlagFixed16)) && IsNodeOrRegion(child))
      Need(child, right, bottom);
    NeedDescendants(child, right, bottom);
  }
}

// The four slots are fields 62 to 65, and both 0 and 1 count as empty. The remaining ids close up
// in their order and the rest is filled with 1: forgetting 9 in 7, 9, 1, 4 gives 7, 4, 1, 1. Slots
// that keep their value are not written.
void ForgetRecent(ObjectId header, ObjectId object) {
  ObjectId slots[4];
  for (int i = 0; i < 4; ++i)
    slots[i] = static_cast<ObjectId>(store::GetObjectField(header, static_cast<ObjectField>(62 + i)));
  ObjectId kept[4] = {1, 1, 1, 1};
  int n = 0;
  for (ObjectId s : slots)
    if (s != object && s != 1 && s != 0) kept[n++] = s;
  for (int i = 0; i < 4; ++i)
    if (kept[i] != slots[i])
      store::SetObjectField(header, static_cast<ObjectField>(62 + i), static_cast<int32_t>(kept[i]));
}

void MakeRecent(ObjectId header, ObjectId object) {
  // Removing the object first keeps it from standing in two slots. The shift then runs from the
  // back, so that each value is copied before it is overwritten; an id in the last slot drops out.
  ForgetRecent(header, object);
  for (int i = 3; i > 0; --i)
    store::SetObjectField(header, static_cast<ObjectField>(62 + i),
                          store::GetObjectField(header, static_cast<ObjectField>(61 + i)));
  store::SetObjectField(header, ObjectField::RecentObject0, static_cast<int32_t>(object));
}

}  // namespace

void GetLargestPageSize(int32_t* width, int32_t* height) {
  int16_t sheetWidth = 0, sheetHeight = 0;
  shell::GetPrinterSheetSize(&sheetWidth, &sheetHeight);
  // A sheet size of 0 or less counts as 1, which avoids a division by zero. The result is the most
  // whole sheets that fit into the limit, but at least one: a sheet 850 wide fits 19 times, giving
  // 16150.
  int32_t w = std::max<int32_t>(sheetWidth, 1), h = std::max<int32_t>(sheetHeight, 1);
  int32_t across = std::max<int32_t>(kLargestPageUnits / w, 1);
  int32_t down = std::max<int32_t>(kLargestPageUnits / h, 1);
  *width = across * w;
  *height = down * h;
}

// With a centre at 100 and a limit of 16150, dx is held between -16050 and 100, so 250 becomes 100
// and the centre lands on 0. A centre already past the limit is pulled back even by an offset of
// 0. The bounds are formed in 64 bits because their difference can exceed 32.
void ClampOffset(ObjectId object, FixedCoord* dx, FixedCoord* dy) {
  if (FlagsOf(object) & kFlagNoClamp) return;
  int32_t width, height;
  GetLargestPageSize(&width, &height);
  const int64_t limitX = static_cast<int64_t>(width) << store::kFixedFractionBits;
  const int64_t limitY = static_cast<int64_t>(height) << store::kFixedFractionBits;
  const int64_t cx = store::GetObjectField(object, ObjectField::CenterX);
  const int64_t cy = store::GetObjectField(object, ObjectField::CenterY);
  // The new centre is centre - offset: keep it within 0 .. limit.
  *dx = static_cast<FixedCoord>(std::clamp<int64_t>(*dx, cx - limitX, cx));
  *dy = static_cast<FixedCoord>(std::clamp<int64_t>(*dy, cy - limitY, cy));
}

// Invalid ids are skipped. A failed move in the tree ends the loop with 0: the objects before it
// stay moved and the page is not grown.
int16_t MoveObjectsBy(ObjectId newParent, int16_t count, const ObjectId* objects, FixedCoord dx,
                      FixedCoord dy, int16_t reparent, int16_t invalidateFirst) {
  if (objects == nullptr || count <= 0) return 1;
  for (int16_t i = 0; i < count; ++i) {
    ObjectId object = objects[i];
    if (!store::IsValidObject(object)) continue;
    // This must happen before the move, while the object still has its old place and parent.
    if (invalidateFirst) InvalidateObject(object);
    if (reparent && newParent != 0) {
      if (!MoveObjectInTree(object, newParent, store::kInsertLast)) return 0;
      UpdateObjectGeometryTree(object);  // binds its texts to the new window
    }
    // The flags guard only the offset; a flagged object is still given its new parent.
    if ((dx != 0 || dy != 0) && !(FlagsOf(object) & (kFlagFixed16 | kFlagFixed17))) {
      if (IsNodeOrRegion(object)) MoveBy(object, dx, dy);
      MoveDescendants(object, dx, dy, false);
    }
  }
  GrowPageToContain(objects, count);
  return 1;
}

// The listed objects themselves stay; only what lies below them moves, with polygon geometry
// recomputed for each node or region.
void MoveSubtreesBy(const ObjectId* objects, int16_t count, FixedCoord dx, FixedCoord dy) {
  for (int16_t i = 0; objects != nullptr && i < count; ++i)
    if (store::IsValidObject(objects[i])) MoveDescendants(objects[i], dx, dy, true);
}

// The first object decides the page for the whole list, so an invalid first id ends the call with
// 0. The page is never made smaller to fit: the measure starts from its present edges, and 0 is
// returned when no counted centre lies beyond them.
int16_t GrowPageToContain(const ObjectId* objects, int16_t count) {
  if (objects == nullptr || count <= 0 || !store::IsValidObject(objects[0])) return 0;
  ObjectId page = PageOfList(objects[0]);
  if (!store::IsValidObject(page) || store::GetObjectKind(page) != store::ObjectKind::Page) return 0;
  const int32_t pageRight = store::FixedCoordToInt(store::GetObjectField(page, ObjectField::Width));
  const int32_t pageBottom = store::FixedCoordToInt(store::GetObjectField(page, ObjectField::Height));
  int32_t right = pageRight, bottom = pageBottom;
  for (int16_t i = 0; i < count; ++i) {
    ObjectId object = objects[i];
    if (!store::IsValidObject(object)) continue;
    const uint32_t flags = FlagsOf(object);
    if (flags & (kFlagFixed16 | kFlagFixed17)) continue;
    if (IsNodeOrRegion(object)) {
      // For a listed node or region this skips the subtree as well.
      if (flags & kFlagNoClamp) continue;
      Need(object, &right, &bottom);
    }
    NeedDescendants(object, &right, &bottom);
  }
  if (right <= pageRight && bottom <= pageBottom) return 0;
  int16_t sheetWidth = 0, sheetHeight = 0;
  shell::GetPrinterSheetSize(&sheetWidth, &sheetHeight);
  const int32_t w = std::max<int32_t>(sheetWidth, 1), h = std::max<int32_t>(sheetHeight, 1);
  int16_t across = 1, down = 1;
  shell::GetPageChartSize(page, &across, &down);
  // Rounds up to whole sheets: a centre at 1800 on sheets 850 wide needs (1800 + 849) / 850 = 3.
  // The larger of this and the present sheet count is used, so an axis that needs no growth keeps
  // its sheets.
  int32_t needAcross = (right + w - 1) / w, needDown = (bottom + h - 1) / h;
  int32_t sheetsAcross = std::max<int32_t>(needAcross, across);
  int32_t sheetsDown = std::max<int32_t>(needDown, down);
  // A page is a Rect of 16-bit values: never past 32,767 units.
  int32_t width = std::min<int32_t>(sheetsAcross * w, 32767);
  int32_t height = std::min<int32_t>(sheetsDown * h, 32767);
  store::SetObjectField(page, ObjectField::Width, store::IntToFixedCoord(static_cast<int16_t>(width)));
  store::SetObjectField(page, ObjectField::Height, store::IntToFixedCoord(static_cast<int16_t>(height)));
  // The centre must follow the size, being kept as its own pair of fields at half the width and
  // height.
  store::SetObjectField(page, ObjectField::CenterX, store::IntToFixedCoord(static_cast<int16_t>(width / 2)));
  store::SetObjectField(page, ObjectField::CenterY, store::IntToFixedCoord(static_cast<int16_t>(height / 2)));
  RelayoutObject(page, 0);
  shell::UpdatePageScrollBarsOf(page);
  return 1;
}

int16_t MoveIntoPageLists(ObjectId reference, ObjectId page, int16_t nodeCount,
                          const ObjectId* nodes, int16_t connectorCount,
                          const ObjectId* connectors) {
  ObjectId nodeList = store::GetNodeHeader(page);
  ObjectId connectorList = store::GetConnectorHeader(page);
  // Both lists are required before anything moves, so this failure leaves the tree untouched.
  if (nodeList == 0 || connectorList == 0) return 0;
  // The old page is looked up before the loops, since the reference may be one of the objects that
  // move.
  ObjectId oldPage = reference ? store::GetPageOfObject(reference) : 0;
  const bool otherPage = oldPage != 0 && oldPage != page;
  ObjectId oldNodes = otherPage ? store::GetNodeHeader(oldPage) : 0;
  ObjectId oldConnectors = otherPage ? store::GetConnectorHeader(oldPage) : 0;
  for (int16_t i = 0; nodes != nullptr && i < nodeCount; ++i) {
    // The old page's slots must not go on naming an object that has left it. Within the same page
    // nothing is forgotten.
    if (oldNodes) ForgetRecent(oldNodes, nodes[i]);
    if (!MoveObjectInTree(nodes[i], nodeList, store::kInsertLast)) return 0;
  }
  for (int16_t i = 0; connectors != nullptr && i < connectorCount; ++i) {
    if (oldConnectors) ForgetRecent(oldConnectors, connectors[i]);
    if (!MoveObjectInTree(connectors[i], connectorList, store::kInsertLast)) return 0;
  }
  // The last node is entered second and so ends up as the most recent, with the one before it
  // next. Moved connectors are not entered in their new list's slots.
  if (nodes != nullptr && nodeCount >= 2) MakeRecent(nodeList, nodes[nodeCount - 2]);
  if (nodes != nullptr && nodeCount >= 1) MakeRecent(nodeList, nodes[nodeCount - 1]);
  return 1;
}

}  // namespace engine
