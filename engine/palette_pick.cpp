/*
 * Turns a click on a palette page into a copy that waits to be placed. A pick drops the previous
 * one, converts the screen point to logical units, hit-tests the page, lets hooks stop or alter
 * the pick, copies the object with its connected nodes into the buffer and posts the outcome to
 * the active page window. The pending and marked ids are kept apart, and both name the palette's
 * own object, not its copy.
 */
#include "engine/palette_pick.h"

#include <algorithm>
#include <vector>

#include "engine/connector_links.h"
#include "engine/object_creation.h"
#include "engine/object_deletion.h"
#include "engine/object_moving.h"
#include "engine/object_paths.h"
#include "engine/picking.h"
#include "engine/selection_state.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "shell/drawing_context.h"
#include "shell/page_window.h"
#include "store/hook_table.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/utility.h"

namespace engine {

using store::ObjectId;

namespace {

constexpr int16_t kPaletteKinds = 4;  // nodes
constexpr uint16_t kPalettePickFlags = 0x1002;
constexpr uint16_t kPalettePickFlags2 = 0x100;
// The mode word the FilterCrossPageClick hook may change: mark the object,
// copy it into the buffer.
constexpr int16_t kModeMark = 4;
constexpr int16_t kModeCopy = 2;

ObjectId g_pending = 0;
ObjectId g_marked = 0;

// The copy buffer holds one placement: all of it goes.
void EmptyCopyBuffer() {
  const ObjectId buffer = GetCopyBuffer();
  uint32_t steps = 0;
  // A failed deletion, or more steps than the object table has room for, ends the loop, so a child
  // that stays first cannot keep it running.
  while (ObjectId child = buffer ? store::GetFirstChild(buffer) : 0) {
    if (!DeleteObjectTree(child) || ++steps > store::GetObjectTableCapacity()) break;
  }
}

}  // namespace

ObjectId GetCopyBuffer() { return GetChildByPath(1, 2, 1, 8); }

ObjectId GetCopyBufferPage() {
  const ObjectId buffer = GetCopyBuffer();
  const ObjectId first = buffer ? store::GetFirstChild(buffer) : 0;
  return store::IsPage(first) ? first : 0;
}

ObjectId GetPendingPaletteObject() { return g_pending; }
ObjectId GetMarkedPaletteObject() { return g_marked; }
int16_t HasPickedPaletteObject() { return g_pending != 0 ? 1 : 0; }

void DropPalettePick() {
  // Without a pending pick the buffer is left alone, so what a direct CopyPaletteObjectToBuffer
  // call put there stays.
  if (g_pending) {
    g_pending = 0;
    EmptyCopyBuffer();
  }
  if (g_marked) {
    InvalidateObjectExtent(g_marked);
    g_marked = 0;
  }
}

int16_t CopyPaletteObjectToBuffer(ObjectId object) {
  if (!store::IsValidObject(object)) return 0;
  store::ObjectAppearance look{};
  store::ReadObjectAppearance(GetCurrentPage(), &look);
  look.textCenterY = 0;
  look.visuals.fill = 0;
  const ObjectId diagram = store::GetPageListHeader(1);
  const ObjectId page = CreatePage(1, &look.visuals, nullptr);
  if (!page) return 0;
  store::SetObjectFlags(page, store::ObjectFlag::NOBOUND, 1);
  // Connectors may end on regions: the copy takes their whole nodes.
  std::vector<ObjectId> reached, set;
  // Undoes the half-made page: it leaves the recent objects before it is deleted, so that list
  // does not go on naming it.
  auto fail = [&] {
    RemoveRecentObject(diagram, page);
    DeleteObjectTree(page);
    return static_cast<int16_t>(0);
  };
  if (!CollectConnectedNodes(object, &reached)) return fail();
  // Two regions of one node both lead to that node, so the search keeps it from being copied
  // twice. An object without an enclosing node goes in as itself.
  for (ObjectId o : reached) {
    ObjectId node = GetEnclosingNode(o);
    if (!store::IsNode(node)) node = o;
    if (std::find(set.begin(), set.end(), node) == set.end()) set.push_back(node);
  }
  if (!TransferObjectsToPage(store::GetPageOfObject(object), static_cast<int16_t>(set.size()),
                             set.data(), page, 0, 0, 1))
    return fail();
  // The old contents go only now, after the transfer has worked; a failure above leaves the buffer
  // as it was.
  EmptyCopyBuffer();
  MoveObjectInTree(page, GetCopyBuffer(), store::kInsertFirst);
  // Made among the diagram's pages only to be moved out again.
  RemoveRecentObject(diagram, page);
  return 1;
}

void PickPaletteObject(ObjectId palettePage, win::HWND window, win::POINT screen) {
  DropPalettePick();
  store::CallOnToolResetHook();
  win::POINT client = screen;
  win::ScreenToClient(window, &client);
  if (store::GetHookTable().FilterMouseDown) {
    store::ModifierRecord keys{};
    store::GetModifierKeys(&keys);
    // The hook gets client pixels with y in the low word and x in the high word: x 30, y 20 gives
    // 30 * 65536 + 20 = 1966100.
    const auto point = static_cast<int32_t>(win::MAKELONG(static_cast<win::WORD>(client.y),
                                                          static_cast<win::WORD>(client.x)));
    if (store::CallFilterMouseDownHook(point, &keys)) return;
  }
  win::POINT at = client;
  if (win::HDC dc = shell::GetPageWindowContext(window)) win::DPtoLP(dc, &at, 1);
  ObjectId found = 0;
  FindObjectAtPoint(palettePage, kPaletteKinds, at.x, at.y, &found, kPalettePickFlags, kPalettePickFlags2);
  g_pending = found;
  if (found) {
    int16_t mode = kModeMark | kModeCopy;
    // A refusal returns before anything is marked, copied or posted.
    if (!store::CallFilterCrossPageClickHook(found, &mode)) {
      g_pending = 0;
      return;
    }
    if (mode & kModeMark) {
      g_marked = found;
      InvalidateObjectExtent(found);
    }
    // With the copy bit cleared or the copy failed nothing is pending, yet the object may stay
    // marked; the message below then carries 0.
    if (!(mode & kModeCopy) || !CopyPaletteObjectToBuffer(found)) g_pending = 0;
  }
  if (win::HWND active = shell::GetActivePageWindow())
    win::PostMessage(active, kPalettePickedMessage, 0, static_cast<win::LPARAM>(g_pending));
}

void PickPaletteObject(win::HWND window, win::POINT screen) {
  PickPaletteObject(shell::GetPageWindowPage(window), window, screen);
}

}  // namespace engine
