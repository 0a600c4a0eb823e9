/*
 * Brings the objects of the copy buffer's page onto another page. PlaceCopyBuffer shifts the nodes
 * a filter hook accepts so that they surround the point PlacementTarget gives, then finds the new
 * objects again by their place in the target's node list. PlaceReceivedPage applies no shift: it
 * hands over the node list and the connector list, deletes the source page and refits the target.
 * Both start from GetCopyBufferPage and return 0 when it gives no page.
 */
#include "engine/copy_buffer_placement.h"

#include <algorithm>
#include <vector>

#include "engine/connector_geometry.h"
#include "engine/connector_links.h"
#include "engine/edit_commands.h"
#include "engine/object_deletion.h"
#include "engine/object_moving.h"
#include "engine/palette_pick.h"
#include "engine/selection_state.h"
#include "engine/view_helpers.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "shell/page_attributes.h"
#include "shell/page_window.h"
#include "shell/zoom.h"
#include "store/geometry.h"
#include "store/hook_table.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace engine {

using store::FixedCoord;
using store::ObjectId;

namespace {

constexpr int16_t kFitObjectsCommand = 204;

// Walks the whole sibling chain. An empty list gives 0, which PlaceCopyBuffer takes to mean that
// the placed nodes start at the first child.
ObjectId LastChild(ObjectId head) {
  ObjectId last = 0;
  for (ObjectId o = store::GetFirstChild(head); o; o = store::GetNextSibling(o)) last = o;
  return last;
}

void EmptyBuffer() {
  const ObjectId buffer = GetCopyBuffer();
  const uint32_t limit = store::GetObjectTableCapacity();
  uint32_t steps = 0;
  // The first child is fetched anew each round because the previous one is gone. A failed delete
  // would offer the same child again, so it ends the loop, as does passing the table's capacity.
  while (ObjectId child = buffer ? store::GetFirstChild(buffer) : 0) {
    if (!DeleteObjectTree(child) || ++steps > limit) break;
  }
}

// The mouse in page units when it lies inside the visible part of the
// active page window; otherwise the middle of the view (or of the page,
// when that is off the page), on the grid.
store::Point PlacementTarget() {
  win::HWND window = shell::GetActivePageWindow();
  if (window != 0) {
    win::POINT mouse;
    win::GetCursorPos(&mouse);
    win::ScreenToClient(window, &mouse);
    win::RECT client;
    win::GetClientRect(window, &client);
    // Right and bottom are exclusive: in a client area 400 pixels wide, x 399 is inside and x 400
    // is not.
    if (mouse.x >= client.left && mouse.x < client.right && mouse.y >= client.top &&
        mouse.y < client.bottom) {
      store::Point p{};
      shell::GetCursorPagePoint(&p, 0, 0);
      return p;
    }
  }
  store::Point centre{};
  ViewCentrePoint(&centre);
  int16_t pair[2] = {centre.h, centre.v};
  store::RoundToGrid(pair, pair[0], pair[1]);
  // The pair holds the horizontal value first, a Point the vertical one, so the two change places.
  return store::Point{pair[1], pair[0]};
}

// Box centre minus target, with the low edge held at 0 or above.
int32_t Displacement(int16_t low, int16_t high, int16_t target) {
  // The shift is meant to be subtracted: edges 100 and 300 with target 500 give -300, and the low
  // edge lands at 400. Target 50 would give 150 and an edge at -50, so low itself, 100, is
  // returned and the edge lands at 0.
  const int32_t d = (int32_t{low} + high) / 2 - target;
  return low - d < 0 ? low : d;
}

// The product is formed in 64 bits so that it cannot overflow before SaturateFixed sees it; 3
// units give 24576.
FixedCoord UnitsToFixed(int32_t units) { return SaturateFixed(int64_t{units} * 8192); }

}  // namespace

ObjectId PlaceCopyBuffer(ObjectId page, int16_t keep) {
  const ObjectId source = GetCopyBufferPage();
  if (source == 0 || !store::IsPage(page)) return 0;

  // Every node the hook accepts is placed, not only the first 200: what is
  // left behind would be deleted with the buffer.
  std::vector<ObjectId> nodes;
  for (ObjectId n = store::GetFirstChild(store::GetNodeHeader(source)); n; n = store::GetNextSibling(n))
    if (store::CallFilterSelectHook(n)) nodes.push_back(n);
  // Counts are int16_t from here on, so at most 32767 nodes are handed over.
  const auto count = static_cast<int16_t>(std::min<size_t>(nodes.size(), INT16_MAX));
  ClearSelection();
  ReplaceSelection(nodes.data(), std::min(count, kPlacedSelectionLimit));

  const store::Point target = PlacementTarget();
  store::Rect box{0, 0, 0, 0};
  store::AccumulateObjectBounds(source, &box, 0);
  const int32_t dx = Displacement(box.left, box.right, target.h);
  const int32_t dy = Displacement(box.top, box.bottom, target.v);

  const ObjectId targetNodes = store::GetNodeHeader(page);
  // Must be read before the transfer: afterwards this node is the only mark between the target's
  // old nodes and the placed ones.
  const ObjectId lastBefore = LastChild(targetNodes);
  if (count > 0 && !TransferObjectsToPage(source, count, nodes.data(), page, UnitsToFixed(dx),
                                          UnitsToFixed(dy), keep ? 1 : 0)) {
    // The buffer's own nodes were selected above, and a failed transfer must not leave them
    // selected.
    ClearSelection();
    return 0;
  }
  // The placed nodes (the copies, with keep) follow the target's old last
  // node.
  std::vector<ObjectId> placed;
  for (ObjectId o = lastBefore ? store::GetNextSibling(lastBefore) : store::GetFirstChild(targetNodes); o;
       o = store::GetNextSibling(o))
    placed.push_back(o);
  const auto placedCount = static_cast<int16_t>(std::min<size_t>(placed.size(), INT16_MAX));
  RefreshMasterCopiesOf(page, placedCount, placed.data());
  ReplaceSelection(placed.data(), std::min(placedCount, kPlacedSelectionLimit));
  // When the hook accepts no node this is 0, and without keep the buffer is emptied all the same.
  const ObjectId first = placed.empty() ? 0 : placed.front();
  if (first != 0) {
    PushRecentObject(targetNodes, first);
    SetCurrentObject(first, kCurrentStoreOnly);
  }
  if (!keep) EmptyBuffer();
  return first;
}

int16_t PlaceReceivedPage(ObjectId target) {
  const ObjectId source = GetCopyBufferPage();
  if (source == 0 || !store::IsPage(target)) return 0;
  // The target may have no open window; its objects are then moved without binding text, zooming
  // or redrawing.
  win::HWND window = shell::FindPageWindow(target);
  win::HDC dc = window ? shell::TakePageWindowContext(window) : 0;
  const uint32_t limit = store::GetObjectTableCapacity();
  for (int connectors = 0; connectors < 2; ++connectors) {
    const ObjectId from = connectors ? store::GetConnectorHeader(source) : store::GetNodeHeader(source);
    const ObjectId to = connectors ? store::GetConnectorHeader(target) : store::GetNodeHeader(target);
    uint32_t steps = 0;
    // Taking the first child and appending it keeps the list's order. A failed move leaves that
    // child in front, so the loop has to stop there.
    while (ObjectId o = store::GetFirstChild(from)) {
      if (!MoveObjectInTree(o, to, store::kInsertLast) || ++steps > limit) break;
      if (window) shell::BindTextBlocks(o, window, dc, 0);
    }
  }
  // With this page gone, the buffer's first child is whatever came along with it.
  DeleteObjectTree(source);
  // A page copied with its master page brings the master along.
  if (ObjectId master = store::GetFirstChild(GetCopyBuffer())) {
    MoveObjectInTree(master, store::GetPageListHeader(target), store::kInsertLast);
    shell::RefreshMasterPageTexts();
  }
  store::CallAfterServerDataPlacedHook(target);
  int16_t across = 0, down = 0;
  shell::GetPageChartSize(target, &across, &down);
  // Held at 1 or above before the cast, since -1 would turn into 65535.
  shell::ApplyChartSize(target, static_cast<uint16_t>(std::max<int16_t>(across, 1)),
                        static_cast<uint16_t>(std::max<int16_t>(down, 1)));
  if (window && target == GetCurrentPage()) shell::ApplyZoomCommand(kFitObjectsCommand);
  if (window) shell::InvalidatePageWindow(window, nullptr);
  return 1;
}

}  // namespace engine
