/*
 * Carries out the region and stacking commands on the selected objects. A handler first copies
 * what it needs of the selection into a vector, so the tree changes that follow cannot disturb the
 * list it walks. Unmaking and restacking open their undo step here, while making regions hands the
 * whole change to ContainObjectsInRegion. The result is 0 when nothing selected fits or a
 * restacking move fails, otherwise 1.
 */
#include "engine/region_commands.h"

#include <vector>

#include "engine/connector_attributes.h"  // FilterObjectList
#include "engine/object_deletion.h"
#include "engine/regions.h"
#include "engine/rendering.h"
#include "engine/selection.h"
#include "engine/selection_state.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/undo.h"

namespace engine {

using store::ObjectId;

namespace {

// No connectors, coarse or port nodes, not the current object.
constexpr uint16_t kMakeRegionFilter = 0x0002 | 0x0008 | 0x0010 | 0x0200;
// Regions only.
constexpr uint16_t kUnmakeRegionFilter = 0x0001 | 0x0002;
// Nodes, connectors and regions that have regions.
constexpr uint16_t kUnmakeRegionsFilter = 0x0020 | 0x0040 | 0x2000;

// Closes the step on every way out of the scope, the early return after a failed move included.
struct UndoStep {
  UndoStep() { store::OpenUndoStep(0); }
  ~UndoStep() { store::CloseUndoStep(); }
  UndoStep(const UndoStep&) = delete;
  UndoStep& operator=(const UndoStep&) = delete;
};

std::vector<ObjectId> Selected(uint16_t flags) {
  std::vector<ObjectId> out;
  FilterObjectList(&out, GetSelectionList(), GetSelectionCount(), flags);
  return out;
}

}  // namespace

int16_t HandleMakeRegionCommand(uint16_t) {
  // At least two objects are needed: the current one as container and another to go into it, since
  // the filter leaves the current object out.
  if (GetSelectionCount() < 2) return 0;
  const ObjectId container = GetCurrentObject();
  if (!store::IsValidObject(container)) return 0;
  std::vector<ObjectId> objects = Selected(kMakeRegionFilter);
  if (objects.empty()) return 0;
  ContainObjectsInRegion(container, static_cast<int16_t>(objects.size()), objects.data());
  InvalidateObject(container);
  SetCurrentObject(container, kCurrentEvenIfCurrent);
  RequestMenuRefresh();
  return 1;
}

int16_t HandleUnmakeRegionCommand(uint16_t) {
  std::vector<ObjectId> regions = Selected(kUnmakeRegionFilter);
  if (regions.empty()) return 0;
  UndoStep step;
  for (ObjectId r : regions) {
    // Invalidated before and after, because each call marks the area the object covers at that
    // moment.
    InvalidateObject(r);
    if (RegionToNode(r)) InvalidateObject(r);
  }
  RequestMenuRefresh();
  return 1;
}

int16_t HandleUnmakeRegionsCommand(uint16_t) {
  std::vector<ObjectId> containers = Selected(kUnmakeRegionsFilter);
  if (containers.empty()) return 0;
  UndoStep step;
  for (ObjectId c : containers) {
    // The regions are listed before RegionsToNodes frees them; afterwards a walk below the
    // container's list header would no longer find them.
    std::vector<ObjectId> regions;
    for (ObjectId r = store::GetFirstChild(store::GetFirstChild(c)); r; r = store::GetNextSibling(r))
      if (store::IsRegion(r)) regions.push_back(r);
    for (ObjectId r : regions) InvalidateObject(r);
    RegionsToNodes(c);
    for (ObjectId r : regions) InvalidateObject(r);
  }
  RequestMenuRefresh();
  return 1;
}

int16_t HandleFrontBackCommand(uint16_t command) {
  const bool front = command == 174;
  std::vector<ObjectId> objects(GetSelectionList(), GetSelectionList() + GetSelectionCount());
  if (objects.empty()) return 0;
  UndoStep step;
  std::vector<ObjectPlace> places;
  // Objects move one at a time in selection order. With siblings A B C D and A, B selected, front
  // gives C D A B; with C, D selected, back gives D C A B, as each one goes in before the last.
  for (ObjectId o : objects) {
    if (!store::IsValidObject(o)) continue;
    const ObjectId parent = store::GetParent(o);
    // Already where it goes: no change, so nothing to undo.
    if (front ? store::GetNextSibling(o) == 0 : store::GetFirstChild(parent) == o) continue;
    // Noted before the move, so that a failure also puts back the objects moved earlier in the
    // loop.
    places.push_back(PlaceOf(o));
    if (!MoveObjectInTree(o, parent, front ? store::kInsertLast : store::kInsertFirst)) {
      RestorePlaces(places);
      return 0;
    }
    InvalidateObject(o);
  }
  return 1;
}

}  // namespace engine
