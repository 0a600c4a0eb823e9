/*
 * Matches the port nodes of a child page to the arrows that meet its parent box. SyncChildPorts
 * pairs each port node with the box end it stands for, deletes surplus nodes when adding, then
 * labels and styles the rest, from ICOM rows where ListIcoms gives some and else from arrow names.
 * SyncIcomsForArrow enters it for one arrow, ResyncAllChildPages for whole subtrees, which also
 * reroutes the arrows at the ports. Engine state changed during a sync is held by SyncScope.
 * RepointChildPorts stands apart: it needs the arrow's ends, so it has to run while the arrow
 * still exists.
 */
#include "idef0/decomposition_sync.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "idef0/arrow_labels.h"
#include "idef0/arrow_network.h"
#include "idef0/icom_codes.h"
#include "idef0/idef0.h"
#include "idef0/ports.h"
#include "idef0/text_links.h"
#include "method/method_codes.h"
#include "method/method_settings.h"
#include "method/method_utilities.h"
#include "method/style_record.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"
#include "store/object_table.h"

namespace idef0 {

namespace {

constexpr int16_t kOptionPortType = 5;
constexpr int16_t kOptionUseBoxText = 10;
constexpr int16_t kOptionMethodology = 21;
constexpr int32_t kMethodIdef0 = 3;
constexpr int16_t kWaitCursor = 4;
constexpr uint16_t kStringCheckingPage = 63775;
constexpr int16_t kStyleGroupIcomCode = 2;
constexpr int16_t kRerouteTolerance = 10;  // points
// FixedCoord has 32768 units to the point, so this comes to 524288.
constexpr FixedCoord kBlackBoxSize = 16 * 32768;  // 16 points
constexpr int32_t kNoFill = 0;
constexpr int32_t kSolidFill = 1;
// Style attributes: where the ICOM code sits beside its port, per role.
constexpr int16_t kAttributeCodePositionInput = 27;
constexpr int16_t kAttributeCodePositionControl = 45;
constexpr int16_t kAttributeCodePositionOutput = 63;
constexpr int16_t kAttributeCodePositionMechanism = 81;

// Tested by SyncIcomsForArrow and SyncChildPorts. ResyncAllChildPages does not test it and still
// walks its pages and reroutes arrows while it is 0.
int16_t g_syncEnabled = 1;
// SyncScope ends by setting the engine to this value, not to the one it found, so a caller that
// switches automatic adjustment must store its choice here for it to outlast a sync.
int16_t g_rememberedAutoAdjust = 1;
// FindArrowNameText looks past branch and join points once per search.
bool g_nameSearchActive = false;

// The node fields hold the objects the arrow joins, such as boxes; the end fields hold the exact
// objects it attaches to, which may be port regions of those boxes.
struct Ends {
  ObjectId sourceNode = 0, destinationNode = 0, sourceEnd = 0, destinationEnd = 0;
};

// On 0 some fields may already be filled, so callers give up instead of using them.
int16_t ReadEnds(ObjectId arrow, Ends* ends) {
  return api::GetConnectorEndObjects(arrow, 0, &ends->sourceNode, &ends->destinationNode) &&
                 api::GetConnectorEndObjects(arrow, 1, &ends->sourceEnd, &ends->destinationEnd)
             ? 1
             : 0;
}

// Copies the ids and frees the engine's list, so the list must not be used afterwards. A negative
// count is taken as 0.
std::vector<ObjectId> TakeIds(api::IdList* list) {
  std::vector<ObjectId> ids(list->ids, list->ids + std::max<int16_t>(list->count, 0));
  api::FreeIdList(list);
  return ids;
}

// The result is a copy, so nodes may be changed or deleted while a caller walks it. A failed
// listing looks the same as an empty page.
std::vector<ObjectId> PortNodesOf(ObjectId page) {
  api::IdList nodes{};
  if (!api::ListConnectorsWithRepId(page, &nodes)) return {};
  return TakeIds(&nodes);
}

std::vector<ObjectId> ArrowsAt(ObjectId object) {
  api::IdList arrows{};
  if (!api::ListNodeConnectors(object, &arrows)) return {};
  return TakeIds(&arrows);
}

// For listers that hand over a buffer of their own; it is released here even when the lister
// reports failure but has set the pointer.
std::vector<ObjectId> FarList(int16_t (*lister)(ObjectId, int32_t*, ObjectId**), ObjectId page) {
  int32_t count = 0;
  ObjectId* ids = nullptr;
  std::vector<ObjectId> out;
  if (lister(page, &count, &ids) && ids) out.assign(ids, ids + count);
  if (ids) store::FreeFarBuffer(ids);
  return out;
}

// The end of the port node's arrow that meets the box: the arrow's source
// end when the port node owns that end, else its destination end; 0 when
// the arrow no longer meets the box there.
ObjectId BoxEndOf(ObjectId portNode, ObjectId box) {
  Ends ends;
  if (!ReadEnds(api::GetNodeOwnedId(portNode), &ends)) return 0;
  const bool source = api::GetPortNodeOwnedEnd(portNode) == 1;
  const ObjectId node = source ? ends.sourceNode : ends.destinationNode;
  // The arrow may have been moved to another box since the port node was made; the 0 then marks
  // the port as surplus in SyncChildPorts.
  return node == box ? (source ? ends.sourceEnd : ends.destinationEnd) : 0;
}

// The object at the arrow's end away from the end object.
ObjectId FarNode(ObjectId arrow, ObjectId end) {
  Ends ends;
  if (!ReadEnds(arrow, &ends)) return 0;
  // Accepts either a port region or a whole node as the end. An object at neither end gives the
  // source node, so the caller must pass one the arrow really touches.
  if (ends.sourceEnd == end || ends.sourceNode == end) return ends.destinationNode;
  return ends.sourceNode;
}

ObjectId FarEnd(ObjectId arrow, ObjectId end) {
  Ends ends;
  if (!ReadEnds(arrow, &ends)) return 0;
  // Compares attachment objects only, unlike FarNode; any object other than the source end yields
  // the source end.
  return ends.sourceEnd == end ? ends.destinationEnd : ends.sourceEnd;
}

void CopyName(ObjectId object, char* out) {
  int16_t length = kArrowNameTextSize - 1;
  // Cleared first so that a copy that writes nothing leaves an empty name, which callers test by
  // the first character.
  out[0] = 0;
  api::CopyObjectText(object, out, kArrowNameTextSize, &length);
}

// The links of the object to its master and its copies are given up.
void DropTextLink(ObjectId object) {
  ObjectId master = 0;
  std::vector<ObjectId> copies;
  // The copies are gathered before any link is cut, and the object's own link item is deleted
  // last, once both directions are released.
  ReadTextLink(object, &master, &copies);
  for (ObjectId copy : copies) UnlinkFromMaster(copy);
  UnlinkFromMaster(object);
  store::DeleteAttributeItem(object, kItemTextLink);
}

void SetIcomCodeMark(ObjectId portNode, int16_t on) {
  if (on) {
    // The item carries no data: its presence is the mark, so it is added only when absent.
    if (!HasIcomCode(portNode)) store::SetAttributeItem(portNode, kItemIcomCodeMark, nullptr, 0);
  } else {
    store::DeleteAttributeItem(portNode, kItemIcomCodeMark);
  }
}

void RemoveCodeLabel(ObjectId portNode) {
  SetIcomCodeMark(portNode, 0);
  if (const ObjectId label = GetIcomCodeLabel(portNode)) {
    // The links go while the label still exists and can be read for its master and copies.
    DropTextLink(label);
    api::DeleteDiagramObject(label);
  }
}

// Top, left and bottom stand for control, input and mechanism, any other side for output.
// PlaceOnWorkArea reads the result as 0 left of the port, 1 above, 2 right and any other value
// below.
int16_t CodePositionForSide(int16_t side) {
  switch (side) {
    case method::kSideTop: return static_cast<int16_t>(method::GetStyleAttribute(kAttributeCodePositionControl));
    case method::kSideLeft: return static_cast<int16_t>(method::GetStyleAttribute(kAttributeCodePositionInput));
    case method::kSideBottom:
      return static_cast<int16_t>(method::GetStyleAttribute(kAttributeCodePositionMechanism));
    default: return static_cast<int16_t>(method::GetStyleAttribute(kAttributeCodePositionOutput));
  }
}

// A new port lies on the edge of its page's work area on the side where its
// arrow meets the parent box, within the work area along that edge; its
// code label sits beside it, and where that would leave the work area the
// port makes room for it.
void PlaceOnWorkArea(ObjectId portNode) {
  const ObjectId box = method::ReadRepId(portNode) ? api::GetPageParentNode(api::GetContainer(portNode)) : 0;
  const ObjectId boxEnd = BoxEndOf(portNode, box);
  if (!boxEnd) return;
  const int16_t side = method::GetPortSide(boxEnd);
  FixedCoord ax = 0, ay = 0, aw = 0, ah = 0, x = 0, y = 0, w = 0, h = 0;
  method::GetWorkArea(api::GetContainer(portNode), &ax, &ay, &aw, &ah);
  if (!api::GetObjectCenter(portNode, &x, &y) || !api::GetObjectSize(portNode, &w, &h)) return;
  // The area is given by centre and size: centre 400 and height 600 give top 100 and bottom 700.
  // Sums are kept in 64 bits and narrowed only for the final moves.
  const int64_t top = int64_t{ay} - ah / 2, bottom = int64_t{ay} + ah / 2;
  const int64_t left = int64_t{ax} - aw / 2, right = int64_t{ax} + aw / 2;
  // When the port is larger than the area the limits cross, and the middle is used, since clamp
  // needs low <= high. An area from 0 to 10 with a port 20 wide gives limits 10 and 0, so the
  // centre is 5.
  auto within = [](int64_t v, int64_t low, int64_t high) { return low > high ? (low + high) / 2 : std::clamp(v, low, high); };
  int64_t px = x, py = y;
  // Sets only the coordinate across the edge, with the port just inside it: top 100 and height 16
  // put the centre at 108. The coordinate along the edge keeps its value unless the port would
  // stick out.
  switch (side) {
    case method::kSideTop: py = top + h / 2; break;
    case method::kSideBottom: py = bottom - h / 2; break;
    case method::kSideLeft: px = left + w / 2; break;
    default: px = right - w / 2; break;
  }
  if (side == method::kSideTop || side == method::kSideBottom) px = within(px, left + w / 2, right - w / 2);
  else py = within(py, top + h / 2, bottom - h / 2);

  const ObjectId label = GetIcomCodeLabel(portNode);
  FixedCoord lw = 0, lh = 0;
  int64_t lx = px, ly = py;
  if (label && api::GetObjectSize(label, &lw, &lh)) {
    const int16_t position = CodePositionForSide(side);
    // A label that would fall outside the edge takes the port's place on
    // it, and the port moves inwards by the label's extent.
    if (position == 1 && side == method::kSideTop) py += lh;
    if (position == 3 && side == method::kSideBottom) py -= lh;
    if (position == 0 && side == method::kSideLeft) px += lw;
    if (position == 2 && side == method::kSideRight) px -= lw;
    // Label and port touch without a gap. With top 100, port height 16 and a label 12 high above
    // it, the port centre moves from 108 to 120 and the label centre is 120 - 8 - 6 = 106, so the
    // label spans 100 to 112 and the port 112 to 128.
    switch (position) {
      case 0: lx = px - w / 2 - lw / 2; ly = py; break;
      case 1: lx = px; ly = py - h / 2 - lh / 2; break;
      case 2: lx = px + w / 2 + lw / 2; ly = py; break;
      default: lx = px; ly = py + h / 2 + lh / 2; break;
    }
  }
  api::MoveObjectTo(portNode, static_cast<FixedCoord>(px), static_cast<FixedCoord>(py));
  if (label) api::MoveObjectTo(label, static_cast<FixedCoord>(lx), static_cast<FixedCoord>(ly));
}

// A boxEnd of 0 means the port stands for nothing at the box any more: its arrow left, passes
// through a tunnel, or another port took the place. When adding, such ports are deleted.
struct PortEntry {
  ObjectId boxEnd;
  ObjectId portNode;
  ObjectId arrow;
};

// Descending order brings ports of one box end together and puts the entries with 0 last.
void SortByBoxEnd(std::vector<PortEntry>* entries) {
  // Equal box ends keep the child page's node order.
  std::stable_sort(entries->begin(), entries->end(),
                   [](const PortEntry& a, const PortEntry& b) { return a.boxEnd > b.boxEnd; });
}

// Of two port nodes that stand for arrows at one box end, one without
// arrows on the child page is surplus; both stay while both have arrows.
void MarkSurplusEntries(std::vector<PortEntry>* entries) {
  // The index kept points at the surviving entry of the current run of equal box ends. For ends 9,
  // 9, 9, 4 where only the second port has arrows, the second displaces the first, the third is
  // dropped against the second, and 4 starts a new run. When no port of a run has arrows, the
  // first survives.
  SortByBoxEnd(entries);
  size_t kept = 0;
  for (size_t i = 1; i < entries->size(); ++i) {
    PortEntry& earlier = (*entries)[kept];
    PortEntry& later = (*entries)[i];
    if (!later.boxEnd || later.boxEnd != earlier.boxEnd) {
      kept = i;
      continue;
    }
    if (ArrowsAt(later.portNode).empty()) {
      later.boxEnd = 0;
    } else if (ArrowsAt(earlier.portNode).empty()) {
      earlier.boxEnd = 0;
      kept = i;
    } else {
      kept = i;
    }
  }
  SortByBoxEnd(entries);
}

// Saves what a sync changes for its own work and puts it back.
class SyncScope {
 public:
  SyncScope() {
    api::SetAutoAdjust(0);
    cursor_ = api::SetCursorMode(kWaitCursor);
    current_ = api::GetCurrentObjectId();
    // The text settings must be read before SelectStyleTextFont replaces them.
    api::GetTextSettings(&font_, &size_, &style_, &justification_, &scrollBars_);
    method::SelectStyleTextFont(kStyleGroupIcomCode);
  }
  ~SyncScope() {
    // Font goes in the low 16 bits and size in the high 16: font 3 and size 10 give 655363. The
    // casts through uint16_t keep a negative font from spilling into the size half.
    api::SetTextSettings(static_cast<uint32_t>(static_cast<uint16_t>(font_)) |
                             (static_cast<uint32_t>(static_cast<uint16_t>(size_)) << 16),
                         style_, justification_, scrollBars_);
    // The object that was current may be a code label the sync has deleted, so it is selected
    // again only if it still exists.
    if (api::QueryObjectKind(current_) != 0) api::MakeCurrentObject(current_);
    api::SetCursorMode(cursor_);
    api::SetAutoAdjust(g_rememberedAutoAdjust);
  }
  SyncScope(const SyncScope&) = delete;
  SyncScope& operator=(const SyncScope&) = delete;

 private:
  int16_t cursor_ = 0;
  ObjectId current_ = 0;
  int16_t font_ = 0, size_ = 0, style_ = 0, justification_ = 0, scrollBars_ = 0;
};

// Works from the rows, which cover the whole box, not from the single port asked for. With an
// arrow given, only its row is marked, labelled and treated as new; the other rows are still
// arranged as existing ports, because their codes may differ from the text they show.
void SyncIcomCodePorts(ObjectId child, ObjectId box, ObjectId arrow, int16_t adding, int16_t full,
                       const IcomEntry* rows, int16_t count) {
  for (int16_t i = 0; i < count; ++i) {
    const IcomEntry& row = rows[i];
    if (!row.portNode) continue;
    const bool counts = arrow && row.arrow == arrow;
    // True when adding for the whole page, or when adding and this row belongs to the given arrow.
    if (adding && !(arrow && !counts)) {
      if (!arrow) DropTextLink(row.portNode);
      SetIcomCodeMark(row.portNode, 1);
    }
    if (counts || (!arrow && adding)) {
      char name[kArrowNameTextSize];
      const ObjectId nameObject = FindArrowNameText(row.arrow, row.farObject, row.port, name);
      const ObjectId label = SetIcomCodeLabel(row.portNode, child, row.code);
      if (label) {
        // The label follows the text that names the arrow; when nothing names it, a link to an
        // earlier master is cut so that the label does not go on following it.
        if (nameObject) LinkTexts(nameObject, label);
        else UnlinkFromMaster(label);
        if (arrow && !adding) PropagateText(label, 0, kPropagateFromEdit);
      }
    }
    ArrangePortNode(row.portNode, 0, row.code, arrow ? static_cast<int16_t>(adding && counts) : adding,
                    full);
  }
  (void)box;
}

// Handles text labels and black boxes, and also the ICOM type when ListIcoms gave no rows.
void SyncNamedPorts(const std::vector<PortEntry>& entries, int16_t type, int16_t adding, int16_t full) {
  for (const PortEntry& entry : entries) {
    const ObjectId port = entry.portNode;
    if (adding) RemoveCodeLabel(port);
    if (type == kPortBlackBox) {
      api::SetObjectFillPattern(port, kSolidFill);
      api::SetObjectText(port, "");
      // A label sizes itself to its text; the box keeps its own size.
      api::SetObjectFlagAndRedraw(port, store::ObjectFlag::NOSIZING, 0);
      api::SetObjectSize(port, kBlackBoxSize, kBlackBoxSize);
    }
    // For a black box ArrangePortNode sets only the method code and the place of a new port, so it
    // is called just for ports added outside full mode. Other types go through it each time to
    // refresh their text.
    if (type != kPortBlackBox || (adding && !full)) {
      char name[kArrowNameTextSize];
      const ObjectId nameObject = FindArrowNameText(entry.arrow, method::ReadRepId(port), entry.boxEnd, name);
      // The old master is released before the port is linked to the current name, which may be a
      // different object.
      UnlinkFromMaster(port);
      if (nameObject && type != kPortBlackBox) LinkTexts(nameObject, port);
      ArrangePortNode(port, nameObject, name, adding, full);
    }
  }
}

void RerouteAtPortNodes(ObjectId page) {
  for (ObjectId port : PortNodesOf(page)) RerouteAttachedArrows(port, 1, kRerouteTolerance);
}

void ResyncPage(ObjectId child, ObjectId box) {
  // Adding removes surplus ports and rebuilds the labels, while full mode keeps existing ports
  // where they are. Rerouting follows because the ports and labels may have changed size.
  SyncChildPorts(child, box, 0, 0, 1, 1);
  RerouteAtPortNodes(child);
}

}  // namespace

int16_t IsSyncEnabled() { return g_syncEnabled; }
void SetSyncEnabled(int16_t flag) { g_syncEnabled = flag; }
int16_t RememberedAutoAdjust() { return g_rememberedAutoAdjust; }
void SetRememberedAutoAdjust(int16_t on) { g_rememberedAutoAdjust = on; }

void SyncIcomsForArrow(ObjectId box, ObjectId other_end, ObjectId arrow, int16_t adding) {
  if (!g_syncEnabled) return;
  // Without a child page nothing is touched, not even the arrow's refinement link.
  const ObjectId child = method::GetChildPage(box);
  if (!child) return;
  if (other_end) api::SetObjectRefineId(arrow, 0);
  SyncChildPorts(child, box, other_end, arrow, adding, 0);
}

int16_t SyncChildPorts(ObjectId child, ObjectId box, ObjectId other_end, ObjectId arrow,
                       int16_t adding, int16_t full) {
  if (!g_syncEnabled || method::GetOption(kOptionMethodology) != kMethodIdef0) return 0;
  if (api::QueryObjectKind(child) != store::ObjectKind::Page) return 0;
  std::vector<PortEntry> entries;
  PortEntry remembered{};
  // Pairs each port node with its box end before anything is deleted, noting on the way the port
  // of the given arrow. The match uses the far object too, so one arrow's ports with different far
  // objects are told apart.
  for (ObjectId node : PortNodesOf(child)) {
    const ObjectId represented = api::GetNodeOwnedId(node);
    PortEntry entry{BoxEndOf(node, box), node, represented};
    // An arrow that reaches the box through a tunnel has no port below it.
    if (entry.boxEnd && (!arrow || represented == arrow) && FindArrowTunnel(box, represented))
      entry.boxEnd = 0;
    if (arrow && represented == arrow && method::ReadRepId(node) == other_end) remembered = entry;
    entries.push_back(entry);
  }
  // Runs over the whole page even when one arrow is given, since the narrowing to that arrow comes
  // later.
  if (adding) {
    MarkSurplusEntries(&entries);
    for (const PortEntry& entry : entries)
      if (!entry.boxEnd) api::DeleteDiagramObject(entry.portNode);
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](const PortEntry& e) { return !e.boxEnd; }),
                  entries.end());
  }
  if (arrow) {
    // The remembered port may just have been deleted as surplus, for instance when its arrow goes
    // through a tunnel; then there is nothing left to arrange.
    const bool alive = remembered.portNode && api::QueryObjectKind(remembered.portNode) != 0;
    entries.clear();
    if (alive) entries.push_back(remembered);
  }
  if (entries.empty()) return 0;

  // Created only after the early returns, so a call with nothing to arrange leaves cursor, text
  // settings and automatic adjustment alone.
  SyncScope scope;
  const int16_t type = static_cast<int16_t>(method::GetOption(kOptionPortType));
  int16_t count = 0;
  IcomEntry* rows = type == kPortIcomCode ? ListIcoms(box, &count, 1) : nullptr;
  if (rows && count > 0) {
    SyncIcomCodePorts(child, box, arrow, adding, full, rows, count);
  } else {
    SyncNamedPorts(entries, type, adding, full);
  }
  // ListIcoms may return a buffer with a count of 0, so it is freed on both paths.
  if (rows) api::FreeFarBuffer(rows);
  return 1;
}

void ResyncAllChildPages(ObjectId page) {
  std::vector<ObjectId> pages;
  if (page) {
    // The subtree is listed before the page's own ports are brought in step with its parent box.
    pages = FarList(method::ListPageSubtree, page);
    if (const ObjectId parent = api::GetPageParentNode(page)) ResyncPage(page, parent);
  } else {
    std::unordered_set<ObjectId> seen;
    method::ForEachDiagramPage(
        [](ObjectId p, void* context) -> int16_t {
          static_cast<std::vector<ObjectId>*>(context)->push_back(p);
          return 1;
        },
        &pages);
    // insert reports false for an id met before, so the first occurrence stays and the page order
    // is kept.
    pages.erase(std::remove_if(pages.begin(), pages.end(), [&seen](ObjectId p) { return !seen.insert(p).second; }),
                pages.end());
  }
  for (ObjectId p : pages) {
    for (ObjectId box : FarList(method::ListDecomposedObjects, p)) {
      const ObjectId child = api::GetObjectRefineId(box);
      UnlinkFromMaster(box);
      int16_t number = 0;
      api::GetPageNumber(p, &number);
      char status[128];
      std::snprintf(status, sizeof status, api::GetStringResource(kStringCheckingPage), number);
      api::ShowStatusMessage(status);
      ResyncPage(child, box);
    }
    api::ClearStatusMessage();
  }
}

// Called for new and existing ports alike. Text ports get their text and, where needed, the
// default style; a text label without a name becomes a filled, empty port; a black box falls
// through both branches, its look being set by SyncNamedPorts.
void ArrangePortNode(ObjectId port_node, ObjectId name_object, const char* text, int16_t is_new,
                     int16_t full) {
  method::SetMethodObjectCode(port_node, method::kCodeLabelNode);
  const int16_t type = static_cast<int16_t>(method::GetOption(kOptionPortType));
  // A port whose code label shows its code keeps no second copy of it.
  const char* value = !text || (type == kPortIcomCode && GetIcomCodeLabel(port_node)) ? "" : text;
  const bool fresh = is_new && !full;
  if (type == kPortIcomCode || (type == kPortTextLabel && name_object && value[0])) {
    api::SetObjectFillPattern(port_node, kNoFill);
    char current[kArrowNameTextSize];
    // The old text is read before any change, since it decides below whether the text is rewritten
    // and whether the port had a style worth keeping.
    CopyName(port_node, current);
    if (fresh) {
      api::SetStandardNodeLook(port_node);
      api::SetObjectText(port_node, value);
    } else if (!api::HasStandardLook(port_node)) {
      api::SetStandardNodeLook(port_node);  // a black box before
    }
    // An existing port showing "Orders" whose arrow is now called "Sales orders" gets the new
    // text, keeps its style because the old text was not empty, and passes the text on to its
    // linked texts. An equal text changes nothing.
    if (fresh || std::strcmp(current, value) != 0) {
      if (!fresh) api::SetObjectText(port_node, value);
      if (!current[0] || is_new) method::ApplyDefaultStyle(port_node);
      if (name_object && !is_new) PropagateText(port_node, 0, kPropagateFromEdit);
    }
  } else if (type == kPortTextLabel) {
    if (fresh) api::SetStandardNodeLook(port_node);
    api::SetObjectText(port_node, "");
    method::ApplyDefaultStyle(port_node);
    api::SetObjectFillPattern(port_node, kSolidFill);
  }
  if (fresh) PlaceOnWorkArea(port_node);
}

int16_t FindChildPortForArrow(ObjectId child, ObjectId other_end, ObjectId arrow, int16_t is_tail,
                              ObjectId* port) {
  // All three values are needed: an arrow from a box back to itself has two port nodes with the
  // same arrow and far object, told apart only by the owned end. A null port makes this a plain
  // test.
  for (ObjectId node : PortNodesOf(child))
    if (method::ReadRepId(node) == other_end && api::GetNodeOwnedId(node) == arrow &&
        api::GetPortNodeOwnedEnd(node) == is_tail) {
      if (port) *port = node;
      return 1;
    }
  return 0;
}

int16_t FindPortNodeByArrowEnd(ObjectId page, ObjectId end_object, ObjectId* port) {
  if (!end_object) return 0;
  for (ObjectId node : PortNodesOf(page)) {
    const ObjectId owned = api::GetNodeOwnedId(node);
    ObjectId source = 0;
    ObjectId destination = 0;
    // Owned ids of 0 and 1 are not looked up as arrows. The first match in node order wins.
    if (owned > 1 && api::GetConnectorEndObjects(owned, 1, &source, &destination) &&
        (source == end_object || destination == end_object)) {
      if (port) *port = node;
      return 1;
    }
  }
  return 0;
}

void RepointChildPorts(ObjectId arrow) {
  Ends ends;
  if (!ReadEnds(arrow, &ends)) return;
  const ObjectId atEnds[2] = {ends.sourceEnd, ends.destinationEnd};
  // Index 0 is the source end, which port nodes record as owned end 1, hence the reversed flag
  // passed to FindChildPortForArrow.
  for (int end = 0; end < 2; ++end) {
    const ObjectId port = atEnds[end];
    uint32_t region = 0;
    if (api::QueryObjectKind(port) != store::ObjectKind::Region || !api::GetRegionId(port, &region) ||
        region != method::kRegionPort)
      continue;
    const ObjectId box = api::GetOwningNode(port);
    const ObjectId child = method::GetChildPage(box);
    if (!child) continue;
    std::vector<ObjectId> others = ArrowsAt(port);
    others.erase(std::remove(others.begin(), others.end(), arrow), others.end());
    ObjectId node = 0;
    // Nothing is handed over when no other arrow shares the port or no child port stood for this
    // one.
    if (others.empty() || !FindChildPortForArrow(child, FarNode(arrow, port), arrow, end == 0 ? 1 : 0, &node))
      continue;
    // The same node is rewritten for each arrow in turn, so it ends up standing for the last one
    // whose ends could be read.
    for (ObjectId other : others) {
      Ends o;
      if (!ReadEnds(other, &o)) continue;
      api::SetNodeOwnedId(node, other);
      api::SetObjectRepId(node, FarNode(other, port));
      // The record keeps saying which end of its new arrow meets the box.
      api::SetPortNodeOwnedEnd(node, o.sourceEnd == port ? 1 : 0);
    }
  }
}

// Tries sources in order: the segment's own label, the ICOM code label of the end object, the end
// object's text, then the names of arrows that share a branch or join point. An activity box lends
// its text only when option 10 is set.
ObjectId FindArrowNameText(ObjectId arrow, ObjectId end_object, ObjectId other, char* out) {
  out[0] = 0;
  ObjectId label = 0;
  if (FindSegmentLabel(arrow, other, &label) && label) {
    CopyName(label, out);
    return label;
  }
  if (HasIcomCode(end_object)) {
    const ObjectId code = GetIcomCodeLabel(end_object);
    if (code) CopyName(code, out);
    return code;
  }
  if (end_object && (!method::IsActivityBox(end_object) || method::GetOption(kOptionUseBoxText))) {
    CopyName(end_object, out);
    if (out[0]) return end_object;
  }
  // A nested call stops here, so the search goes one point beyond the arrow and cannot circle
  // through a loop of arrows.
  if (g_nameSearchActive) return 0;
  // Names that reach a branch or join point from its other arrows.
  g_nameSearchActive = true;
  ObjectId found = 0;
  const ObjectId far = FarEnd(arrow, other);
  for (ObjectId point : {other, far}) {
    for (ObjectId each : ArrowsAt(point)) {
      if (each == arrow || found) continue;
      // Asks each neighbour for its name as seen from the shared point: an unnamed arrow that
      // meets one labelled "Orders" returns that label.
      found = FindArrowNameText(each, FarNode(each, point), point, out);
    }
    if (found) break;
  }
  // Must be reset on every way out after it is set; otherwise later searches would stop short of
  // the neighbouring arrows.
  g_nameSearchActive = false;
  if (!found) out[0] = 0;
  return found;
}

}  // namespace idef0
