/*
 * Builds nodes and pages as children of an existing tree header, fills in their fields, and enters
 * them in the recent-object history. AllocateNode writes the attributes and kind first, then calls
 * SetNodeShapePoints, which gives the node its outline and text area. CreatePage makes the page
 * record, then its headers, then the page fields. Once a record exists, a later failure goes
 * through DeleteObjectTree, so ownership of handles has to be on the record by then or be released
 * locally.
 */
#include "engine/object_creation.h"

#include "engine/object_deletion.h"
#include "engine/object_utilities.h"
#include "engine/rendering.h"
#include "engine/selection.h"
#include "engine/text_block.h"
#include "store/memory_blocks.h"
#include "store/object_tree.h"
#include "store/polygons.h"
#include "store/utility.h"

namespace engine {

using store::ObjectField;
using store::ObjectId;

namespace {

constexpr uint16_t kIdCannotUpdateHistory = 104;
constexpr uint16_t kIdCannotAllocateNode = 105;
constexpr uint16_t kIdCannotAllocateNodeHead = 106;
constexpr uint16_t kIdCannotAllocatePage = 107;
constexpr uint16_t kIdCannotAllocatePageStubs = 108;
constexpr uint16_t kIdCannotCreatePageHead = 109;

// Relies on the four RecentObject fields having consecutive values from RecentObject0. The value
// written to each slot is 1, not 0.
void ClearRecentSlots(ObjectId header) {
  for (int i = 0; i < 4; ++i)
    store::SetObjectField(
        header, static_cast<ObjectField>(static_cast<int32_t>(ObjectField::RecentObject0) + i), 1);
}

}  // namespace

int16_t SetNodeShapePoints(ObjectId node, uint16_t shape, int16_t n, const store::RoutePoint* points) {
  // Other shapes skip this branch, ignore n and points, and return 1. Here an empty or null point
  // list gives 0 before anything is allocated.
  if (shape == store::ShapeCode::Polygon || shape == store::ShapeCode::Polyline) {
    if (n <= 0 || !points) return 0;
    // A triangle (n = 3) stores 4 points, 32 bytes, with p[3] equal to points[0]; a polyline of 3
    // stores 3 points, 24 bytes.
    int32_t stored = shape == store::ShapeCode::Polygon ? n + 1 : n;
    store::DataHandle list = store::AllocDataHandle(static_cast<uint32_t>(stored) * 8);
    if (!list) return 0;
    auto* p = static_cast<store::RoutePoint*>(store::LockDataHandle(list));
    if (!p) {
      store::FreeDataHandle(list);
      return 0;
    }
    for (int16_t i = 0; i < n; ++i) p[i] = points[i];
    if (stored > n) p[n] = points[0];
    store::UnlockDataHandle(list);
    store::BlockHandle outline = 0;
    store::BuildOutlinePolygon(shape, list, &outline);
    // Until both handles are on the node, the point list belongs to this function and is freed
    // here.
    if (!outline) {
      store::FreeDataHandle(list);
      return 0;
    }
    store::SetObjectField(node, ObjectField::PointList, static_cast<int32_t>(list));
    store::SetObjectField(node, ObjectField::OutlinePoints, static_cast<int32_t>(outline));
  }
  store::ObjectGeometry g = TextAreaOfShape(node, static_cast<int16_t>(shape));
  store::SetTextGeometry(node, &g);
  return 1;
}

ObjectId AllocateNode(ObjectId page, store::VisualAttributes* visuals, store::NodeData* nodeData,
                      int16_t place, int16_t pointCount, const store::RoutePoint* points,
                      int16_t redraw) {
  ObjectId header = store::GetNodeHeader(page);
  store::NodeData data{};
  if (nodeData) data = *nodeData;
  data.nodeState = 0;
  // The caller's node state is reset even when the creation then fails.
  if (nodeData) nodeData->nodeState = 0;
  ObjectId node = header ? store::CreateChildObject(header, store::kInsertLast) : 0;
  if (!node) {
    store::ShowErrorMessage(kIdCannotAllocateNode);
    return 0;
  }
  store::VisualAttributes v{};
  if (visuals) v = *visuals;
  if (place) NextNodePosition(page, &v.geometry.centerX, &v.geometry.centerY);
  // Hands the chosen centre back to the caller.
  if (visuals) *visuals = v;
  store::WriteObjectVisuals(node, &v);
  store::WriteNodeData(node, &data);
  // The kind goes in before the points: FreeObjectData returns early for kind 0, so taking the
  // node back would otherwise miss its outline and point list.
  store::SetObjectField(node, ObjectField::Kind, store::ObjectKind::Node);
  if (!SetNodeShapePoints(node, v.shape, pointCount, points) &&
      (v.shape == store::ShapeCode::Polygon || v.shape == store::ShapeCode::Polyline)) {
    DeleteObjectTree(node);
    store::ShowErrorMessage(kIdCannotAllocateNodeHead);
    return 0;
  }
  if (!PushRecentObject(header, node)) {
    // A node the history cannot name is taken back rather than left on the
    // page behind a failure.
    DeleteObjectTree(node);
    store::ShowErrorMessage(kIdCannotUpdateHistory);
    return 0;
  }
  if (redraw == kRedrawNewNode) InvalidateObject(node);
  return node;
}

ObjectId CreatePage(ObjectId owner, const store::VisualAttributes* visuals,
                    const store::PageData* pageData) {
  ObjectId pageList = store::GetPageListHeader(owner);
  ObjectId page = pageList ? store::CreateChildObject(pageList, store::kInsertLast) : 0;
  if (!page) {
    store::ShowErrorMessage(kIdCannotAllocatePage);
    return 0;
  }
  uint16_t failure = 0;
  ObjectId headers[4] = {};
  for (int i = 0; i < 4 && !failure; ++i) {
    headers[i] = store::CreateChildObject(page, store::kInsertLast);
    if (!headers[i]) failure = kIdCannotAllocatePageStubs;
  }
  if (!failure) {
    // The header's index decides its role, so the creation order above matters.
    store::SetObjectField(headers[3], ObjectField::Kind, store::ObjectKind::RegionHead);
    ClearRecentSlots(headers[1]);
    ClearRecentSlots(headers[2]);
    if (visuals) store::WriteObjectVisuals(page, visuals);
    if (pageData) store::WritePageData(page, pageData);
    store::SetObjectField(page, ObjectField::Kind, store::ObjectKind::Page);
    store::SetObjectFlags(page, store::ObjectFlag::USERDATA, 0);
    // Cleared after WritePageData, so a name handle in the caller's data is not shared with this
    // page; FreeObjectData frees PageName with its page.
    store::SetObjectField(page, ObjectField::PageName, 0);
    store::SetObjectField(page, ObjectField::UserData, 0);
    if (!store::IsPage(page)) failure = kIdCannotCreatePageHead;
  }
  if (!failure && !PushRecentObject(pageList, page)) failure = kIdCannotUpdateHistory;
  // The headers hang under the page by now, so one call takes back however many were made.
  if (failure) {
    DeleteObjectTree(page);
    store::ShowErrorMessage(failure);
    return 0;
  }
  return page;
}

}  // namespace engine
