/*
 * Moves a set of nodes, with the connectors inside the set, to a new page that hangs under one
 * node of the old page. DecomposeIntoSubpage drives the work: it classifies the connectors,
 * settles the node, has CreateSubpage make the page, adds connectors at the node for those
 * crossing the set's border, and then moves the set. The crossing connectors are finally either
 * redrawn on the subpage from port nodes or deleted. One undo mark spans all of it, so the helpers
 * may return 0 half done and leave the cleaning up to the rollback.
 */
#include "engine/decompose.h"

#include <algorithm>
#include <vector>

#include "engine/connector_classes.h"
#include "engine/connector_editing.h"
#include "engine/connector_links.h"
#include "engine/object_copy.h"
#include "engine/object_creation.h"
#include "engine/object_deletion.h"
#include "engine/object_geometry.h"
#include "engine/object_utilities.h"
#include "engine/orthogonal_route.h"
#include "engine/page_extent.h"
#include "engine/port_nodes.h"
#include "engine/rendering.h"
#include "engine/selection.h"
#include "engine/selection_state.h"
#include "engine/date_time_text.h"
#include "shell/page_attributes.h"
#include "shell/page_window.h"
#include "shell/printer_setup.h"
#include "shell/settings_values.h"
#include "store/geometry.h"
#include "store/hook_table.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/undo.h"
#include "store/utility.h"

namespace engine {

using store::FixedCoord;
using store::ObjectField;
using store::ObjectId;
using store::RoutePoint;

namespace {

constexpr uint16_t kMessageGroupHoldsNode = 81;
constexpr uint16_t kMessageCannotClassify = 83;
constexpr uint16_t kMessageCannotCreateSubpage = 84;
constexpr uint16_t kMessageCannotMakeCoarseArrows = 86;
constexpr uint16_t kMessageCannotExcise = 87;
constexpr uint16_t kMessageCannotMakePortNodes = 88;
constexpr uint16_t kMessageCannotMakePortArrows = 89;
constexpr uint16_t kStringSubpage = 33;
// The window of a new subpage is placed but not shown.
constexpr int16_t kSubpageWindowMode = 0x101;
constexpr uint32_t kHiddenConnectorFlags =
    store::ObjectFlag::INVISIBLE | store::ObjectFlag::MASK | store::ObjectFlag::OMIT;

ObjectId IdField(ObjectId object, ObjectField field) {
  return static_cast<ObjectId>(store::GetObjectField(object, field));
}

void InvalidateAll(const ObjectId* list, int16_t count) {
  for (int16_t i = 0; list != nullptr && i < count; ++i) InvalidateObject(list[i]);
}

// The subpage's size when it does not take the default geometry: the
// node's shape scaled up by the smaller of the two ratios to the default
// page, centred at half of it.
void ScaledNodeGeometry(ObjectId node, store::ObjectGeometry* out) {
  store::ObjectGeometry reference{};
  shell::GetDefaultPageGeometry(&reference);
  *out = reference;
  store::ObjectGeometry box{};
  store::ReadShapeGeometry(node, &box);
  // A node without extent keeps the default geometry already stored in out; going on would divide
  // by zero.
  if (box.width <= 0 || box.height <= 0) return;
  // A default page of 800 by 600 and a node of 200 by 100 give ratios 4 and 6; the smaller, 4,
  // makes a page of 400 by 200 centre and 800 by 400 size, which fits the default in both
  // directions.
  const double scale = std::min(static_cast<double>(reference.width) / box.width,
                                static_cast<double>(reference.height) / box.height);
  const auto width = static_cast<FixedCoord>(box.width * scale);
  const auto height = static_cast<FixedCoord>(box.height * scale);
  store::MakeGeometry(out, width / 2, height / 2, width, height);
}

// Where a connector's own end lies among its route points: the source end
// is point 0.
RoutePoint RouteEnd(ObjectId connector, bool source) {
  // There is a result even when the route cannot be read or is empty: the connector's centre then
  // stands in for its end.
  std::vector<RoutePoint> route;
  if (!ReadWholeRoute(connector, &route) || route.empty()) {
    RoutePoint centre{};
    GetObjectCenterPoint(connector, &centre.x, &centre.y);
    return centre;
  }
  return source ? route.front() : route.back();
}

// One port arrow; 0 when the copy cannot be made.
int16_t MakePortArrow(ObjectId subpage, ObjectId b, ObjectId port, bool leaves, ObjectId innerEnd) {
  // Makes on the subpage a copy of b that runs from the port to the inner end. Everything needed
  // from b is read before b is hidden or deleted.
  const ObjectId header = store::GetParent(b);
  if (header) RemoveRecentObject(header, b);
  const uint32_t flags = static_cast<uint32_t>(store::GetObjectField(b, ObjectField::Flags));
  store::ConnectorData data{};
  store::ReadConnectorData(b, &data);
  // The copy runs from outside in; one that left the set turns round, and a
  // single head moves to the other end with it.
  if (leaves) {
    // Source and destination change places for such a copy, so the head must change too to keep
    // pointing out of the set: orientation 1 with heads 0 and 3 becomes orientation 2 with heads 3
    // and 0. Other orientations stay as they are.
    if (data.orientation == 1) {
      data.orientation = 2;
      data.headAtSource = data.headAtDestination;
      data.headAtDestination = 0;
    } else if (data.orientation == 2) {
      data.orientation = 1;
      data.headAtDestination = data.headAtSource;
      data.headAtSource = 0;
    }
  }
  // A connector that leaves the set has its inner end at the source, so leaves also picks the
  // right end of the route.
  const RoutePoint innerPoint = RouteEnd(b, leaves);
  RoutePoint oldCentre{};
  GetObjectCenterPoint(b, &oldCentre.x, &oldCentre.y);
  const ObjectId copy = CopyObjectTree(b, store::GetConnectorHeader(subpage), store::kInsertLast);
  if (copy == 0) return 0;
  store::SetObjectFlags(b, kHiddenConnectorFlags, 1);
  // The copy takes the flags b had on entry, not the hidden ones b has just been given.
  store::SetObjectField(copy, ObjectField::Flags, static_cast<int32_t>(flags));
  // The old route belongs to the original's ends; the copy starts with no points and gets a
  // two-point route below.
  DropConnectorRoute(copy, 0);
  data.connectorPoints = 0;
  // The link to the original is kept only when the original is; otherwise b is deleted at the end
  // and the id would refer to nothing.
  data.cRepId = shell::GetDocumentSettings().CreateCrossConns ? b : 0;
  data.sourceEnd = port;
  data.destinationEnd = innerEnd;

  RoutePoint route[2]{};
  GetObjectCenterPoint(port, &route[0].x, &route[0].y);
  route[1] = innerPoint;
  store::VisualAttributes visuals{};
  store::ReadObjectVisuals(copy, &visuals);
  store::ObjectGeometry text{};
  store::GetTextGeometry(copy, &text);
  // The text position is made relative to the original's centre before the geometry is rebuilt.
  text.centerX -= oldCentre.x;
  text.centerY -= oldCentre.y;
  if (!BuildConnectorGeometry(visuals, data, copy, 2, route, text, kRouteRebuilt, 0, nullptr))
    return 0;
  RoutePoint newCentre{};
  GetObjectCenterPoint(copy, &newCentre.x, &newCentre.y);
  MoveSubtreesBy(&copy, 1, oldCentre.x - newCentre.x, oldCentre.y - newCentre.y);
  // Comes last because b is read above. This deletion is also why CreatePortArrows works from its
  // own list of originals.
  if (!shell::GetDocumentSettings().CreateCrossConns) DeleteConnector(b, 1);
  return 1;
}

}  // namespace

// The parent page is not needed: every subpage goes to the diagram's page
// list.
int16_t CreateSubpage(ObjectId /*page*/, int32_t morphCode, ObjectId node, ObjectId* subpage) {
  *subpage = 0;
  // The node is checked first: a page made for no node would be left over.
  if (node == 0 || node >= store::GetObjectTableCapacity() || !store::IsValidObject(node)) return 0;
  const shell::DocumentSettings& settings = shell::GetDocumentSettings();
  store::PageData data{};
  // The page refers to its node here, and the node gets its reference to the page in RefineId at
  // the end.
  data.parentCoarseNode = node;
  data.zoom = settings.PageScale;
  store::VisualAttributes visuals{};
  // The page starts from the node's own visuals, and only the values set below differ.
  store::ReadObjectVisuals(node, &visuals);
  visuals.fill = 0;
  visuals.lineType = 1;
  visuals.thickness = 0x2000;
  // The page is elliptic only when the morph code asks for it and the node is itself an ellipse or
  // a wedge; otherwise it is a box.
  const bool roundNode =
      visuals.shape == store::ShapeCode::Ellipse || visuals.shape == store::ShapeCode::Wedge;
  visuals.shape = (morphCode & kMorphEllipticPage) && roundNode ? store::ShapeCode::Ellipse
                                                                 : store::ShapeCode::Box;
  if (morphCode & kMorphDefaultGeometry) {
    shell::GetDefaultPageGeometry(&visuals.geometry);
  } else {
    ScaledNodeGeometry(node, &visuals.geometry);
  }
  const ObjectId made = CreatePage(1, &visuals, &data);
  if (made == 0) return 0;
  store::SetObjectField(made, ObjectField::Flags, shell::GetDefaultPageFlags());
  shell::SetPageNameFromString(made, kStringSubpage);
  // One stamp serves both fields, so a new page has equal creation and modification times.
  const auto now = static_cast<int32_t>(CurrentTimeStamp(nullptr));
  store::SetObjectField(made, ObjectField::PageCreated, now);
  store::SetObjectField(made, ObjectField::PageModified, now);
  store::SetObjectField(made, ObjectField::MasterPage,
                        static_cast<int32_t>(shell::GetDefaultMasterPage()));
  // The window is opened before the node is touched. If that fails, the page can be deleted again
  // without leaving the node marked Coarse and pointing at it.
  if (shell::OpenPageWindow(nullptr, nullptr, made, kSubpageWindowMode) == 0) {
    RemoveRecentObject(store::GetParent(made), made);
    DeleteObjectTree(made);
    return 0;
  }
  store::SetObjectField(node, ObjectField::NodeState, store::NodeState::Coarse);
  store::SetObjectField(node, ObjectField::RefineId, static_cast<int32_t>(made));
  *subpage = made;
  return 1;
}

int16_t CreatePortArrows(ObjectId subpage, int16_t count, const ObjectId* boundary,
                         const ObjectId* portNodes, const ObjectId* directions,
                         const ObjectId* innerEnds) {
  // The originals may be deleted on the way: the list is read first.
  const std::vector<ObjectId> originals(boundary, boundary + std::max<int16_t>(count, 0));
  // The arrays run in parallel, and direction 1 means the connector leaves the set. The first
  // failure ends the loop with the earlier arrows already made, so the caller has to undo them.
  for (int16_t i = 0; i < count; ++i) {
    if (!MakePortArrow(subpage, originals[static_cast<size_t>(i)], portNodes[i], directions[i] == 1,
                       innerEnds[i]))
      return 0;
  }
  return 1;
}

// Gives 0 as soon as a connector inside the set of nodes has the given node at either end, and 1
// when none has. A failed classification also gives 1.
int16_t HasArrowToReferenceNode(ObjectId page, ObjectId node, const ObjectId* nodes, int16_t count) {
  ConnectorClasses k;
  if (!k.Classify(store::GetConnectorHeader(page), count, nodes, 0)) return 1;
  for (int16_t i = 0; i < k.innerCount; ++i) {
    if (IdField(k.inner[i], ObjectField::SourceEnd) == node ||
        IdField(k.inner[i], ObjectField::DestinationEnd) == node)
      return 0;
  }
  return 1;
}

// With expected nonzero, one object whose field equals value makes the result 0; with expected 0,
// one that differs does. For value 5, fields 5 and 5 give 0 when expected is 1 and 1 when it is 0.
// Objects the field does not apply to are passed over, and an empty or null list gives 1.
int16_t AllObjectsMatchField(int16_t count, const ObjectId* objects, ObjectField field, int32_t value,
                             int16_t expected) {
  for (int16_t i = 0; objects != nullptr && i < count; ++i) {
    const ObjectId o = objects[i];
    const int16_t state = store::IsNode(o) ? store::GetNodeState(o) : -1;
    // RefineId counts only for Coarse nodes, AttachId only for Attached ones, RepId and Owned only
    // for Port ones; any other field is compared on every object.
    const bool applies =
        (field == ObjectField::RefineId && state == store::NodeState::Coarse) ||
        (field == ObjectField::AttachId && state == store::NodeState::Attached) ||
        ((field == ObjectField::RepId || field == ObjectField::Owned) &&
         state == store::NodeState::Port) ||
        (field != ObjectField::RefineId && field != ObjectField::AttachId &&
         field != ObjectField::RepId && field != ObjectField::Owned);
    if (!applies) continue;
    const bool equal = store::GetObjectField(o, field) == value;
    if (equal == (expected != 0)) return 0;
  }
  return 1;
}

// Returns the new subpage, or 0 after a failure. A count of 0 is allowed, even with a null list,
// and yields a subpage without moved nodes; a node of 0 lets the user pick the place of the parent
// node.
ObjectId DecomposeIntoSubpage(ObjectId page, int16_t count, const ObjectId* nodes, ObjectId node) {
  if (!store::IsPage(page) || count < 0 || (count > 0 && nodes == nullptr)) return 0;
  store::UndoMark mark;
  // Without a mark there is nothing to roll back to, so this failure does not go through fail.
  if (!store::SetUndoMark(&mark)) {
    store::ShowErrorMessage(kMessageCannotCreateSubpage);
    return 0;
  }
  // Every failure below takes the store back to here; its message stays.
  auto fail = [&mark](uint16_t message) -> ObjectId {
    // Message 0 ends quietly; it is used when the hook refuses and when no parent node results
    // from the pick.
    if (message != 0) store::ShowErrorMessage(message);
    store::RollBackToUndoMark(&mark);
    return 0;
  };
  const shell::DocumentSettings& settings = shell::GetDocumentSettings();
  // With nodes to move, only the default geometry bit passes, so the subpage is always a box; the
  // elliptic page is left to a decomposition without nodes.
  const int32_t flags = count > 0 ? settings.MorphCode & kMorphDefaultGeometry : settings.MorphCode;
  std::vector<ObjectId> moved(nodes, nodes + count);
  // The parent node cannot be in the set, since it would move onto its own subpage.
  if (node != 0 && std::find(moved.begin(), moved.end(), node) != moved.end())
    return fail(kMessageGroupHoldsNode);

  ConnectorClasses k;
  // Has to run while the set is still on the page, because it sorts that page's connectors into
  // inner and crossing ones.
  if (!k.Classify(store::GetConnectorHeader(page), count, moved.data(), 1))
    return fail(kMessageCannotClassify);
  int16_t shape = 1;
  if (!store::CallBeforeDecomposeHook(node, count, moved.data(), k.innerCount, k.inner,
                                      k.boundaryCount, k.boundary, k.directions, k.outerEnds,
                                      k.innerEnds, &shape))
    return fail(0);
  // Only the value 2 is passed on from the hook; anything else becomes 1. A node given by the
  // caller makes the shape irrelevant.
  if (node == 0) node = PickParentNodeLocation(page, shape == 2 ? 2 : 1);
  if (node == 0) return fail(0);

  std::vector<ObjectId> atNode;
  // Collected before CreateBoundaryConnectors runs, so the list holds the connectors the node
  // already had. The crossing ones get their ports through k.outerEnds instead.
  CollectConnectorsOf(node, &atNode);
  // Done while the objects still lie on the old page, so that the places they leave are redrawn
  // there.
  InvalidateAll(moved.data(), count);
  InvalidateAll(k.inner, k.innerCount);
  InvalidateAll(k.boundary, k.boundaryCount);

  ObjectId subpage = 0;
  if (!CreateSubpage(page, flags, node, &subpage)) return fail(kMessageCannotCreateSubpage);
  // CreateBoundaryConnectors gets a copy, so that k.directions reaches CreatePortArrows below as
  // it was classified.
  std::vector<int16_t> directions(k.directions, k.directions + k.boundaryCount);
  if (k.boundaryCount > 0 &&
      !CreateBoundaryConnectors(page, subpage, node, k.boundaryCount, k.boundary, directions.data(),
                                k.outerEnds, 0))
    return fail(kMessageCannotMakeCoarseArrows);
  // The first argument needs an existing object: the first node, or the first inner connector when
  // there are no nodes. With neither, the move is skipped.
  if ((count > 0 || k.innerCount > 0) &&
      !MoveIntoPageLists(count > 0 ? moved[0] : k.inner[0], subpage, count, moved.data(),
                         k.innerCount, k.inner))
    return fail(kMessageCannotExcise);
  if (settings.CreatePortNodes) {
    if (!CreatePortNodesForConnectors(subpage, node, static_cast<int16_t>(atNode.size()),
                                      atNode.data()) ||
        !CreatePortNodesForEnds(subpage, node, k.boundaryCount, k.outerEnds))
      return fail(kMessageCannotMakePortNodes);
    // k.outerEnds is passed as the list of ports, so CreatePortNodesForEnds must have gone over it
    // first.
    if (!CreatePortArrows(subpage, k.boundaryCount, k.boundary, k.outerEnds, k.directions,
                          k.innerEnds))
      return fail(kMessageCannotMakePortArrows);
  } else {
    // Without port nodes the crossing connectors have no counterpart on the subpage and are
    // deleted, from a list copied before the first one goes.
    const std::vector<ObjectId> lost(k.boundary, k.boundary + k.boundaryCount);
    for (ObjectId c : lost) DeleteConnector(c, 1);
  }
  // From here on nothing can fail back to the mark; every step that may call fail has to stay
  // above.
  store::ReleaseUndoMark(&mark);
  InvalidateObject(node);
  if (count > 0 && shell::FindPageWindow(subpage) != 0) {
    SetCurrentObject(moved[0], 0);
    ScrollObjectIntoView(moved[0]);
  }
  return subpage;
}

}  // namespace engine
