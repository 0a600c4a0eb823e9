// The arrow end rules of the event hooks: which ends a new arrow may have,
// which ends the IDEF0 grammar allows, and what happens when the user drops
// a dragged arrow end on another object.
#include <vector>

#include "exports/exports_seams.h"
#include "idef0/idef0.h"
#include "idef1x/idef1x_seams.h"
#include "method/delete_rules.h"
#include "method/method_codes.h"
#include "method/method_settings.h"
#include "method/method_utilities.h"
#include "method/object_hooks.h"
#include "method/object_hooks_internal.h"
#include "store/engine_interface.h"
#include "store/object_table.h"

namespace method {

namespace {

constexpr int16_t kMethodologyIdef1x = 1;
constexpr int16_t kGrammarFree = 3;
constexpr int16_t kHeadsNone = 0;
constexpr int16_t kHeadsDestination = 1;
constexpr int16_t kHeadsSource = 2;
constexpr int16_t kHeadsBoth = 3;
constexpr int16_t kCategoryComplete = 103;
constexpr int16_t kCategoryIncomplete = 104;
constexpr int16_t kNetworkCapacity = 200;

// The region code is read only once the object is known to be a region, and a failed read counts
// as no port, so the zero in code is never compared on its own.
int16_t IsPort(ObjectId object) {
  uint32_t code = 0;
  return api::QueryObjectKind(object) == store::ObjectKind::Region && api::GetRegionId(object, &code) &&
                 code == kRegionPort
             ? 1
             : 0;
}

// An owned id of exactly 1 marks the attached label and an id above 1 marks a port node
// (IsPortNode), so no node passes both tests. A node with id 0 passes neither.
int16_t IsAttachedLabel(ObjectId object) {
  return api::QueryObjectKind(object) == store::ObjectKind::Node && api::GetNodeOwnedId(object) == 1 ? 1 : 0;
}

int16_t IsPortNode(ObjectId object) {
  return api::QueryObjectKind(object) == store::ObjectKind::Node && api::GetNodeOwnedId(object) > 1 ? 1 : 0;
}

// The node a port dropped on a part of an activity box belongs to, in
// IDEF0; the object itself otherwise.
ObjectId DropTarget(ObjectId dropped, int16_t idef0) {
  // Outside IDEF0, or when the drop did not hit a region, the object is used as it is. A region
  // whose owner is no activity box also stays the target itself.
  if (!idef0 || api::QueryObjectKind(dropped) != store::ObjectKind::Region) return dropped;
  const ObjectId owner = api::GetOwningNode(dropped);
  return IsActivityBox(owner) ? owner : dropped;
}

}  // namespace

int16_t FilterArrowConnect(ObjectId source_node, ObjectId destination_node, int16_t, int16_t,
                           ObjectId source_object, ObjectId destination_object) {
  // The label rule belongs to IDEF0; under the other methodologies every connector is let through.
  if (GetMethodSettings().Methodology != kMethodologyIdef0) return 1;
  // A label attached to an arrow names it; it is no place for an arrow end.
  if (source_object == source_node && IsAttachedLabel(source_node)) return 0;
  if (destination_object == destination_node && IsAttachedLabel(destination_node)) return 0;
  return 1;
}

// Judges one end by what it touches. At an activity box the nearest side and the arrow's direction
// decide; at a port node on a page with a parent node, the ICOM code decides. Everything else is
// allowed, and so is everything when option 11 is set to free grammar.
int16_t CheckIdef0ArrowEnd(ObjectId arrow, ObjectId end_object, ObjectId end_point_object, int16_t heads,
                           int16_t at_destination) {
  if (GetOption(11) == kGrammarFree) return 1;
  if (IsActivityBox(end_object)) {
    // With no head or two heads the arrow has no single direction, so the box refuses it on all
    // sides, the bottom included.
    if (heads == kHeadsNone || heads == kHeadsBoth) return 0;
    FixedCoord x = 0, y = 0;
    api::GetObjectCenter(end_point_object, &x, &y);
    // Into the box: the head at this end.
    const int16_t into = at_destination ? (heads == kHeadsDestination) : (heads == kHeadsSource);
    // Top and left take only arrows running into the box, and the bottom takes either direction.
    // Example: at the destination with heads 1, into is 1 and the top allows it; with heads 2,
    // into is 0 and the top refuses.
    switch (NearestBoxSide(x, y, end_object)) {
      case kSideTop:
      case kSideLeft:
        return into;
      case kSideBottom:
        return 1;
      default: {
        ObjectId source = 0, destination = 0;
        // On the remaining side an arrow must leave the box, unless its opposite end is an
        // unbounded label, which permits both directions.
        api::GetConnectorEndObjects(arrow, 0, &source, &destination);
        if (IsUnboundedArrowLabel(at_destination ? source : destination)) return 1;
        return into ? 0 : 1;
      }
    }
  }
  if (IsPortNode(end_object) && api::GetPageParentNode(api::GetContainer(end_object)) != 0) {
    char code[idef0::kIcomCodeTextSize] = {};
    if (idef0::GetIcomCodeText(end_object, code) && code[0] != 0) {
      // Inputs and controls enter through the page border, so their port node can only be a
      // source; an output can only be a destination. A code "I1" at the destination gives 0, while
      // other letters or an empty code pass.
      if ((code[0] == 'I' || code[0] == 'C') && at_destination) return 0;
      if (code[0] == 'O' && !at_destination) return 0;
    }
  }
  return 1;
}

// Returns 1 only when the dragged end has no port, leaving the work to the engine. Otherwise it
// answers 0, whether the end was moved here or the drop was refused.
int16_t HandleArrowEndReattach(ObjectId arrow, int16_t end_flag, ObjectId dropped_object, ObjectId) {
  const MethodSettings& settings = GetMethodSettings();
  api::SetConnectorClipped(arrow, 0);
  api::SetOnToolResetHook(nullptr);

  ObjectId sourcePort = 0, destinationPort = 0, sourceNode = 0, destinationNode = 0;
  // The same query runs twice: with 1 it gives the ports at the two ends, with 0 the nodes. The
  // ports get moved; the nodes tell whether the arrow changes its partner.
  api::GetConnectorEndObjects(arrow, 1, &sourcePort, &destinationPort);
  api::GetConnectorEndObjects(arrow, 0, &sourceNode, &destinationNode);
  const ObjectId port = end_flag ? destinationPort : sourcePort;
  if (!IsPort(port)) return 1;

  FixedCoord dropX = 0, dropY = 0;
  LastMousePoint(&dropX, &dropY);
  const ObjectId oldNode = end_flag ? destinationNode : sourceNode;
  const ObjectId otherNode = end_flag ? sourceNode : destinationNode;
  const int16_t idef0 = settings.Methodology == kMethodologyIdef0 ? 1 : 0;
  const int16_t idef1x = settings.Methodology == kMethodologyIdef1x ? 1 : 0;
  const ObjectId target = DropTarget(dropped_object, idef0);
  // A drop elsewhere on the same node is not a change of node, so it needs neither the
  // confirmation nor the detaching below.
  const int16_t movesNode = api::GetOwningNode(target) != oldNode ? 1 : 0;

  // Pulling an arrow off an activity box goes through the delete confirmation. A refusal leaves
  // before the port or any relationship is touched.
  if (IsActivityBox(oldNode) && movesNode) {
    int16_t asked = 0;
    if (!CheckDeleteConfirmation(arrow, &asked)) return 0;
  }

  const int16_t relationship = idef1x ? idef1x::GetArrowRelationshipCode(arrow) : 0;
  const int16_t detached = relationship != 0 && movesNode ? 1 : 0;
  if (detached) {
    // Category relationships cannot change their node. The test stands before DetachRelationship,
    // so this return has nothing to reattach.
    if (relationship == kCategoryComplete || relationship == kCategoryIncomplete) return 0;
    idef1x::SetReattachFlag(1);
    idef1x::DetachRelationship(arrow);
    idef1x::SetReattachFlag(0);
  }

  // The old owner, container, centre and side must be taken before the port moves: the first and
  // last serve the clean-up of the side it left, the others the way back after a refusal.
  const ObjectId oldOwner = idef0 ? oldNode : api::GetContainer(port);
  const ObjectId oldContainer = api::GetContainer(port);
  FixedCoord oldX = 0, oldY = 0;
  api::GetObjectCenter(port, &oldX, &oldY);
  const int16_t spread = static_cast<int16_t>(GetOption(18));
  const int16_t oldSide = spread ? GetPortSide(port) : 0;

  int16_t merged = 0;
  const int16_t targetIsNode = api::QueryObjectKind(target) == store::ObjectKind::Node ? 1 : 0;
  // An IDEF0 target that is not a node skips both merging and moving here; the drop point then
  // reaches the arrow only through SnapArrowEndPort.
  if (!(idef0 && !targetIsNode)) {
    ObjectId mergedPort = 0;
    merged = idef0::MergeArrowsIntoPortNode(oldNode, target, arrow, &mergedPort, end_flag);
    if (!merged) {
      api::MoveObjectTo(port, dropX, dropY);
      if (target != oldOwner) {
        ObjectId container = target;
        // For IDEF1X the container may be replaced here, but target keeps the dropped object, and
        // the later comparisons with oldOwner use that.
        if (idef1x) idef0::RedirectEndToEntityLabel(dropX, dropY, &container);
        api::MakeIntoRegion(port, container);
      }
    }
  }

  // The arrow is judged with its end already in the new place, so a refusal has to undo the move.
  // An IDEF1X end that stays on its node is not checked.
  if (!(idef1x && !movesNode) && !idef0::IsValidArrow(arrow)) {
    // Refused: the port goes back where it was.
    if (api::GetContainer(port) != oldContainer) api::MakeIntoRegion(port, oldContainer);
    api::MoveObjectTo(port, oldX, oldY);
    if (detached) idef1x::ReattachRelationship(arrow);
    return 0;
  }

  if (spread)
    idef0::SpreadPortsOnSide(0, oldOwner, 0, oldSide);
  else
    idef0::QueueNetworkRebuild(oldOwner);

  if (!merged) {
    idef0::SnapArrowEndPort(arrow, end_flag, dropX, dropY);
    if (!spread) idef0::RerouteArrowsAtPort(port);
    api::RedrawObject(arrow);
  }

  if (GetOption(5) == 0) idef0::SyncIcomsForArrow(oldOwner, otherNode, arrow, 0);

  if (target != oldOwner) {
    idef0::SyncIcomsForArrow(target, otherNode, arrow, 1);
    int16_t count = 0;
    const ObjectId* table = idef0::LoadNetworkMembers(arrow, &count);
    // The members are copied because the table belongs to the network blob, which is released
    // before the loop runs.
    const std::vector<ObjectId> members(table, table + count);
    idef0::ReleaseNetworkBlob();
    for (ObjectId member : members) {
      ObjectId far = 0;
      int16_t head = 0;
      if (api::GetConnectorOtherEnd(target, member, &far, &head))
        idef0::SyncIcomsForArrow(far, target, member, 0);
    }
    if (api::GetPageParentNode(api::GetContainer(arrow)) != 0) {
      char code[idef0::kIcomCodeTextSize] = {};
      const int16_t hadTunnel = idef0::ArrowHasTunnel(arrow, end_flag);
      const int16_t coded = idef0::GetIcomCodeText(target, code) && code[0] != 0;
      const int16_t plainLabel = GetMethodObjectCode(target) == kCodeLabelNode && !coded &&
                                 api::HasStandardLook(target);
      // The call flips the tunnel, so the present state is tested first. A tunnelled end on a
      // coded node loses its tunnel; an untunnelled end on an uncoded label of standard look gains
      // one.
      if ((hadTunnel && coded) || (!hadTunnel && plainLabel))
        idef0::ToggleArrowTunnel(arrow, end_flag);
    }
  }

  // The label left behind is deleted only after the syncs above, which still use oldOwner, and
  // only when no arrow is attached to it any more.
  if (oldOwner != target && IsUnboundedArrowLabel(oldOwner) && CountAttachedArrows(oldOwner) == 0)
    DeleteOrphanLabelNode(oldOwner);
  if (detached) idef1x::ReattachRelationship(arrow);
  if (idef0) exports::FreeBranchJoinTable();
  return 0;
}

}  // namespace method
