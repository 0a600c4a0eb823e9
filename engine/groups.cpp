/*
 * Turns the selected nodes into regions of one new group node, turns them back into nodes, and
 * moves the current object from member to member. Membership is held twice, as placement below the
 * group node and as flag bits on the members and what lies below them, and both commands have to
 * change the two together. Before an object is moved its place is recorded, so a refusal halfway
 * can be rolled back inside the same undo step. The subtree walks feed small callbacks that get
 * their state through a void pointer.
 */
#include "engine/groups.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/connector_attributes.h"  // FilterObjectList
#include "engine/object_creation.h"
#include "engine/object_deletion.h"
#include "engine/object_paths.h"
#include "engine/regions.h"
#include "engine/rendering.h"
#include "engine/selection.h"
#include "engine/selection_state.h"
#include "platform/user/user.h"
#include "shell/menu_tables.h"
#include "store/geometry.h"
#include "store/object_fields.h"
#include "store/undo.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace engine {

using store::ObjectField;
using store::ObjectId;
namespace Flag = store::ObjectFlag;

namespace {

struct Collecting {
  std::vector<ObjectId>* out;
  bool members;  // true: take group members; false: take the others
};

int16_t Take(ObjectId object, void* data) {
  auto* c = static_cast<Collecting*>(data);
  const bool member = (static_cast<uint32_t>(store::GetObjectField(object, store::ObjectField::Flags)) &
                       store::ObjectFlag::GROUPMEMBER) != 0;
  if (member == c->members) c->out->push_back(object);
  return 1;
}

// Appends without clearing out, skips zero and invalid ids, and still returns 1 when nothing
// matched. Duplicates are not removed: if both a node and one of its descendants are listed, what
// lies below the descendant is added twice.
int16_t Collect(const ObjectId* list, int32_t count, std::vector<ObjectId>* out, bool members) {
  if (count <= 0 || list == nullptr) return 0;
  Collecting c{out, members};
  for (int32_t i = 0; i < count; ++i)
    if (list[i] && store::IsValidObject(list[i])) store::WalkSubtree(list[i], 0, Take, &c);
  return 1;
}

}  // namespace

int16_t CollectSubtrees(const ObjectId* list, int32_t count, std::vector<ObjectId>* out) {
  return Collect(list, count, out, false);
}

int16_t CollectGroupMembers(const ObjectId* list, int32_t count, std::vector<ObjectId>* out) {
  return Collect(list, count, out, true);
}

// ---- Extents ----

void AddObjectExtent(ObjectId object, store::Rect* rect) {
  store::Rect extent{};
  if (!store::GetObjectExtent(object, &extent)) return;
  // A zeroed rectangle stands for no extent yet, so a caller starts from Rect{} and adds its
  // objects in turn.
  if (IsZeroRect(rect)) {
    *rect = extent;
    return;
  }
  store::Rect united{};
  store::UniteRects(rect, &extent, &united);
  *rect = united;
}

namespace {

uint32_t FlagsOf(ObjectId object) {
  return static_cast<uint32_t>(store::GetObjectField(object, ObjectField::Flags));
}

constexpr uint32_t kMemberFlags = Flag::GROUPMEMBER | Flag::GROUPMEMBER_HIT;
// Connectors, coarse and port nodes and every region stay out of a group.
constexpr uint16_t kGroupFilter = 0x0002 | 0x0008 | 0x0010 | 0x0800 | 0x1000;

// The group node's look: a hollow, unlined box (it is seen through its
// members) that does not count in page bounds.
store::VisualAttributes GroupNodeVisuals(const store::Rect& bounds) {
  store::VisualAttributes v{};
  store::RectToGeometry(&v.geometry, &bounds);
  v.shape = store::ShapeCode::Box;
  v.fill = 0;
  v.lineType = 0;
  v.thickness = 0x4000;
  v.color = 0x0F000F08;
  return v;
}

struct WaitCursor {
  WaitCursor() : previous(win::SetCursor(win::LoadCursor(0, win::IDC_WAIT))) {}
  ~WaitCursor() { win::SetCursor(previous); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
  win::HCURSOR previous;
};

// Declared after WaitCursor in both commands, so the undo step closes before the cursor comes
// back, on refusals as well.
struct UndoStep {
  UndoStep() { store::OpenUndoStep(0); }
  ~UndoStep() { store::CloseUndoStep(); }
  UndoStep(const UndoStep&) = delete;
  UndoStep& operator=(const UndoStep&) = delete;
};

void SetMemberFlags(ObjectId object, int16_t on) { store::SetObjectFlags(object, kMemberFlags, on); }

int16_t ClearMemberFlagsBelow(ObjectId object, void*) {
  SetMemberFlags(object, 0);
  return 1;
}

// The walk order of an enclosing node's subtree: nodes and regions, never
// list heads.
int16_t TakeAll(ObjectId object, void* data) {
  static_cast<std::vector<ObjectId>*>(data)->push_back(object);
  return 1;
}

bool Steppable(ObjectId object) { return !(FlagsOf(object) & (Flag::GROUP | Flag::MASK)); }

// The walk is gathered afresh for each step and does not wrap around. With a walk of A, group G, B
// and A current, stepping forward passes over G and makes B current; one more step returns 0.
int16_t StepGroupMember(int direction) {
  if (!IsTextMode()) return 0;
  const ObjectId current = GetCurrentObject();
  if (!current || !(FlagsOf(current) & Flag::GROUPMEMBER)) return 0;
  std::vector<ObjectId> walk;
  store::WalkSubtree(GetEnclosingNode(current), 0, TakeAll, &walk);
  auto at = std::find(walk.begin(), walk.end(), current);
  if (at == walk.end()) return 0;
  if (direction > 0) {
    for (auto it = at + 1; it != walk.end(); ++it)
      if (Steppable(*it)) return SetCurrentObject(*it, 0);
  } else {
    // A reverse iterator made from at refers to the element before it, so the current object is
    // not visited again.
    for (auto it = std::make_reverse_iterator(at); it != walk.rend(); ++it)
      if (Steppable(*it)) return SetCurrentObject(*it, 0);
  }
  return 0;
}

}  // namespace

// ---- Making and dissolving groups ----

int16_t MakeGroup() {
  if (GetSelectionCount() < 2) return 0;
  const ObjectId page = GetCurrentPage();
  if (!store::IsPage(page)) return 0;
  std::vector<ObjectId> nodes;
  // Counted again after filtering: two selected objects of which one is a connector leave a single
  // node, too few for a group.
  if (!FilterObjectList(&nodes, GetSelectionList(), GetSelectionCount(), kGroupFilter) || nodes.size() < 2)
    return 0;
  WaitCursor wait;
  const auto count = static_cast<int32_t>(nodes.size());
  std::vector<ObjectId> below;
  // Gathered before any node is moved. Members of a nested group are left out because they carry
  // the member flag already.
  CollectSubtrees(nodes.data(), count, &below);
  store::Rect bounds{};
  for (ObjectId n : nodes) AddObjectExtent(n, &bounds);
  for (ObjectId d : below) AddObjectExtent(d, &bounds);

  UndoStep step;
  store::VisualAttributes visuals = GroupNodeVisuals(bounds);
  const ObjectId group = AllocateNode(page, &visuals, nullptr, 0, 0, nullptr, kRedrawNewNode);
  if (!group) return 0;
  std::vector<ObjectPlace> places;
  for (ObjectId n : nodes) {
    // Recorded before MakeRegion, so the list also covers the node on which it fails.
    places.push_back(PlaceOf(n));
    if (!MakeRegion(n, group)) {
      // Back to where the command started: the members made so far go
      // home and the group node goes.
      RestorePlaces(places);
      DeleteNode(group, kDeleteQuiet);
      return 0;
    }
  }
  // The flags come only after the last node has been moved, so the refusal above has no flags to
  // take back.
  store::SetObjectFlags(group, Flag::GROUP | Flag::NOBOUND, 1);
  for (ObjectId n : nodes) SetMemberFlags(n, 1);
  for (ObjectId d : below) SetMemberFlags(d, 1);
  InvalidateObject(group);
  SetCurrentObject(group, kCurrentEvenIfCurrent);
  return 1;
}

int16_t Ungroup() {
  if (GetSelectionCount() != 1) return 0;
  const ObjectId group = GetSelectionList()[0];
  if (!store::IsValidObject(group) || !(FlagsOf(group) & Flag::GROUP)) return 0;
  WaitCursor wait;
  UndoStep step;
  std::vector<ObjectId> members;
  // The members hang below the group's first child. They are copied first because the loop below
  // takes them out of this sibling chain.
  for (ObjectId m = store::GetFirstChild(store::GetFirstChild(group)); m; m = store::GetNextSibling(m))
    members.push_back(m);
  // The flags of everything that changes, to be given back on a refusal.
  std::vector<std::pair<ObjectId, uint32_t>> flags;
  for (ObjectId m : members) {
    flags.emplace_back(m, FlagsOf(m));
    // A nested group stays whole: only its own flags will change, so nothing below it is saved.
    // For an ordinary member with one child, the flags of both are saved.
    if (!(FlagsOf(m) & Flag::GROUP)) {
      std::vector<ObjectId> under;
      store::WalkSubtree(m, 0, TakeAll, &under);
      for (ObjectId u : under) flags.emplace_back(u, FlagsOf(u));
    }
  }
  ClearSelection();
  std::vector<ObjectPlace> places;
  std::vector<ObjectId> freed;
  for (ObjectId m : members) {
    places.push_back(PlaceOf(m));
    if (!RegionToNode(m)) {
      RestorePlaces(places);
      for (const auto& [object, value] : flags) store::SetObjectField(object, ObjectField::Flags, static_cast<int32_t>(value));
      SetCurrentObject(group, kCurrentEvenIfCurrent);
      return 0;
    }
    SetMemberFlags(m, 0);
    if (!(FlagsOf(m) & Flag::GROUP)) store::WalkSubtree(m, 0, ClearMemberFlagsBelow, nullptr);
    InvalidateObject(m);
    freed.push_back(m);
  }
  // Deleting comes after the last member has left, since members still inside would be deleted
  // with the group.
  DeleteNode(group, kDeleteQuiet);
  if (!freed.empty()) SetCurrentObject(freed[0], kCurrentEvenIfCurrent);
  for (size_t i = 1; i < freed.size(); ++i) AddToSelection(freed[i]);
  RequestMenuRefresh();
  return 1;
}

// ---- Walking the members ----

ObjectId FirstGroupMember(ObjectId group) {
  if (!group || !store::IsValidObject(group)) return 0;
  std::vector<ObjectId> walk;
  store::WalkSubtree(group, 0, TakeAll, &walk);
  for (ObjectId o : walk)
    if (Steppable(o)) return o;
  return 0;
}

int16_t NextGroupMember() { return StepGroupMember(1); }
int16_t PreviousGroupMember() { return StepGroupMember(-1); }

// ---- The command ----

int16_t HandleGroupCommand(uint16_t command) {
  if (command == 253) {
    // As the menu shows them: the frame timer keeps the states current.
    if (shell::IsCommandEnabled(166)) command = 166;
    else if (shell::IsCommandEnabled(167)) command = 167;
    else return 0;
  }
  // The results of both commands are dropped; the handler returns 0 whether or not a group was
  // made.
  if (command == 166) MakeGroup();
  else if (command == 167) Ungroup();
  return 0;
}

}  // namespace engine
