/*
 * Reads, searches and edits arrow networks, each stored as one item on a root object and made of
 * end rows, members and segments with their points, neighbour lists and at most one label. Path
 * searches and label edits parse that item into a local record, walk its segments depth first and
 * write the whole record back after a change. Raw access goes through one shared working copy
 * instead: GetNetworkBlobSize selects the root in the method settings, LoadNetworkBlob fills the
 * copy, and the table and segment accessors answer only for that blob. Storing a record does not
 * refresh the working copy, so code that holds one must load it again.
 */
#include "idef0/arrow_network.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "idef0/arrow_labels.h"
#include "idef0/arrow_network_internal.h"
#include "idef0/idef0.h"
#include "method/method_settings.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"

namespace idef0 {

namespace detail = network_detail;

namespace network_detail {

RoutePoint SnapPoint(RoutePoint point) { return {SnapToWholePoint(point.x), SnapToWholePoint(point.y)}; }

bool SamePoint(const RoutePoint& a, const RoutePoint& b) { return a.x == b.x && a.y == b.y; }

// 1 means x grows, 2 x shrinks, 3 y grows, 4 y shrinks, and 0 an oblique piece. From (10, 20) to
// (10, 5) gives 4. The x test comes first, so two equal points also give 4 rather than 0.
int16_t DirectionCode(const RoutePoint& a, const RoutePoint& b) {
  if (a.x == b.x) return b.y > a.y ? 3 : 4;
  if (a.y == b.y) return b.x > a.x ? 1 : 2;
  return 0;
}

// False for root 0, a missing or empty item, or bytes that ReadNetworkRecord rejects. The size is
// asked for first because the record varies in length.
bool ReadNetwork(ObjectId root, NetworkRecord* out) {
  uint32_t length = 0;
  if (!root || !store::GetAttributeItemSize(root, kItemArrowNetwork, &length) || length == 0)
    return false;
  std::vector<uint8_t> bytes(length);
  if (!store::GetAttributeItem(root, kItemArrowNetwork, bytes.data(), length)) return false;
  return ReadNetworkRecord(bytes.data(), bytes.size(), out);
}

// Replaces the whole item, so the record must be a complete one as read, not just the changed
// segment.
bool StoreNetwork(ObjectId root, const NetworkRecord& record) {
  const std::vector<uint8_t> bytes = WriteNetworkRecord(record);
  return store::SetAttributeItem(root, kItemArrowNetwork, bytes.data(),
                                 static_cast<uint32_t>(bytes.size())) != 0;
}

// Fails unless the object is of kind 8 and has at least two points, so a caller can count on one
// piece or more. The output is left untouched on failure.
bool ReadSnappedRoute(ObjectId arrow, std::vector<RoutePoint>* out) {
  RoutePoint points[64];
  int16_t count = 0;
  if (api::QueryObjectKind(arrow) != 8 || !api::GetConnectorPoints(arrow, &count, points, 64) ||
      count < 2)
    return false;
  out->clear();
  for (int16_t i = 0; i < count; ++i) out->push_back(SnapPoint(points[i]));
  return true;
}

// Both ends are zeroed first, so they hold no stale ids when the object is not of kind 8.
bool ArrowEndPoints(ObjectId arrow, ObjectId* source, ObjectId* destination) {
  *source = *destination = 0;
  return api::QueryObjectKind(arrow) == 8 &&
         api::GetConnectorEndObjects(arrow, 1, source, destination);
}

bool SnappedCentre(ObjectId object, RoutePoint* out) {
  FixedCoord x = 0, y = 0;
  if (!object || !api::GetObjectCenter(object, &x, &y)) return false;
  *out = SnapPoint({x, y});
  return true;
}

// An end point of 0 gives an empty vector. The ids are copied out because the list itself is freed
// before returning; it starts zeroed since the free also runs when nothing was listed.
std::vector<ObjectId> ArrowsAt(ObjectId end_point) {
  api::IdList list{};
  std::vector<ObjectId> out;
  if (end_point && api::ListNodeConnectors(end_point, &list))
    out.assign(list.ids, list.ids + list.count);
  api::FreeIdList(&list);
  return out;
}

// Takes the first piece that accepts the point, so a point at a corner belongs to the earlier
// piece. On success x and y are moved onto the piece, point is the index of the piece's first
// point and offset the distance from it.
bool PlaceOnPath(const std::vector<RoutePoint>& points, FixedCoord* x, FixedCoord* y,
                 int16_t* point, int32_t* offset) {
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    // Each piece is tried with a fresh copy, so the caller's x and y stay unchanged unless a piece
    // takes the point.
    FixedCoord px = *x, py = *y;
    if (!PointOnArrowPiece(points[i], points[i + 1], &px, &py)) continue;
    *x = px;
    *y = py;
    *point = static_cast<int16_t>(i);
    *offset = static_cast<int32_t>(std::llabs(static_cast<int64_t>(px) - points[i].x +
                                              static_cast<int64_t>(py) - points[i].y));
    // On a horizontal or vertical piece one of the two differences is zero, so the absolute sum is
    // the distance. From (100, 50) to (20, 50) with the point at (70, 50) it is |-30 + 0| = 30,
    // whichever way the piece runs.
    return true;
  }
  return false;
}

// An exact test without the tolerance of PlaceOnPath. The object's centre is snapped, so the
// points should be snapped too or an object on the path can be missed.
bool ObjectOnPath(ObjectId object, const std::vector<RoutePoint>& points) {
  RoutePoint c{};
  if (!SnappedCentre(object, &c)) return false;
  for (const RoutePoint& p : points)
    if (SamePoint(p, c)) return true;
  // The bounds are ordered by min and max because a piece may run either way. Oblique pieces match
  // only at their end points, through the loop above.
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const RoutePoint& a = points[i];
    const RoutePoint& b = points[i + 1];
    if (a.y == b.y && c.y == a.y && c.x >= std::min(a.x, b.x) && c.x <= std::max(a.x, b.x))
      return true;
    if (a.x == b.x && c.x == a.x && c.y >= std::min(a.y, b.y) && c.y <= std::max(a.y, b.y))
      return true;
  }
  return false;
}

// One row per labelled segment, in segment order. The id in each row is the attach point, not the
// label object, and the third field is the segment's index.
std::vector<NetworkLabelRecord> LabelsOf(const NetworkRecord& record) {
  std::vector<NetworkLabelRecord> out;
  for (size_t k = 0; k < record.segments.size(); ++k) {
    const NetworkSegmentRecord& s = record.segments[k];
    if (s.label)
      out.push_back({s.label, 0, static_cast<int16_t>(k), s.labelPoint, s.labelOffset});
  }
  return out;
}

namespace {

// One step of a walk: a segment and the point at which it is entered (none
// when that is not known, so both of its lists are followed).
struct Step {
  int16_t segment;
  std::optional<RoutePoint> entry;
  // Index of the segment the walk came from, -1 for a start segment.
  int16_t parent;
};

// The neighbours at the end of the segment away from its entry; both lists
// when the entry is neither of its ends. No list is trusted to name the
// segment back.
void Onward(const NetworkSegmentRecord& g, int16_t self, const std::optional<RoutePoint>& entry,
            std::vector<Step>* out) {
  // A segment without points has no ends to leave by, so the walk stops there.
  if (g.points.empty()) return;
  const RoutePoint first = g.points.front();
  const RoutePoint last = g.points.back();
  const bool atFirst = entry && SamePoint(*entry, first);
  const bool atLast = entry && SamePoint(*entry, last);
  auto add = [&](const std::vector<int16_t>& list, RoutePoint leave) {
    for (int16_t n : list) out->push_back({n, leave, self});
  };
  // The sink list belongs to the last point and the source list to the first. Entering at the
  // first point therefore goes on through the sink list only. A segment whose first and last
  // points coincide matches both tests and falls to the last branch, which follows both lists.
  if (atFirst && !atLast) {
    add(g.sink, last);
  } else if (atLast && !atFirst) {
    add(g.source, first);
  } else {
    add(g.sink, last);
    add(g.source, first);
  }
}

// The start steps of a walk from an end point: each segment with a row for
// it, entered at the end point's centre.
std::vector<Step> StartSteps(const NetworkRecord& record, ObjectId end_point) {
  std::vector<Step> out;
  RoutePoint c{};
  // When the centre cannot be read the entry is left empty, and Onward then follows both lists of
  // the start segment.
  const bool known = SnappedCentre(end_point, &c);
  for (const NetworkEndRow& row : record.ends)
    if (row.object == end_point)
      out.push_back({row.segment, known ? std::optional<RoutePoint>(c) : std::nullopt, -1});
  return out;
}

// Depth first from the end point's segments, each segment once; stops at
// the first segment `accept` takes and answers it (-1 when none), with the
// parents of the walk.
template <typename Accept>
int16_t Walk(const NetworkRecord& record, ObjectId end_point, Accept accept,
             std::vector<int16_t>* parents) {
  const size_t n = record.segments.size();
  std::vector<char> seen(n, 0);
  parents->assign(n, -1);
  std::vector<Step> stack = StartSteps(record, end_point);
  // The stack is popped from its back, so the start steps are reversed to try the first end row
  // first.
  std::reverse(stack.begin(), stack.end());
  while (!stack.empty()) {
    const Step step = stack.back();
    stack.pop_back();
    // Neighbour indexes come from the stored record, so they are checked against the segment count
    // before use. The seen test ends loops in the network.
    if (step.segment < 0 || static_cast<size_t>(step.segment) >= n || seen[step.segment]) continue;
    // Marked when popped, not when pushed, so a segment waiting on the stack twice keeps the
    // parent by which it was really reached.
    seen[step.segment] = 1;
    (*parents)[step.segment] = step.parent;
    // Start segments are tested as well, so a walk may end on its first step.
    if (accept(step.segment)) return step.segment;
    std::vector<Step> next;
    Onward(record.segments[step.segment], step.segment, step.entry, &next);
    // Pushed in reverse, for the same reason as the start steps: the first neighbour listed is
    // followed first.
    stack.insert(stack.end(), next.rbegin(), next.rend());
  }
  return -1;
}

}  // namespace

// The segments from one end point to the other, in walking order; empty when the target is not
// reached. It is the first path found depth first, not necessarily the shortest. When one segment
// has rows for both ends, the path is that segment alone.
std::vector<int16_t> SegmentPath(const NetworkRecord& record, ObjectId from, ObjectId to) {
  std::vector<int16_t> parents;
  auto endsAtTarget = [&](int16_t segment) {
    for (const NetworkEndRow& row : record.ends)
      if (row.object == to && row.segment == segment) return true;
    return false;
  };
  int16_t at = Walk(record, from, endsAtTarget, &parents);
  std::vector<int16_t> path;
  // Parents are set once per segment, so following them ends.
  for (size_t guard = 0; at >= 0 && guard <= record.segments.size(); ++guard) {
    // Collected from the target back to the start, then reversed. With parents[4] = 2, parents[2]
    // = 0 and parents[0] = -1, the list 4, 2, 0 becomes 0, 2, 4.
    path.push_back(at);
    at = parents[at];
  }
  std::reverse(path.begin(), path.end());
  return path;
}

// Works from the attach point's own AnchorLinks item and does not itself clear the segment's label
// field; DetachRootLabels and DetachNetworkLabel see to that before calling.
void DetachLabelObjects(ObjectId attach_point) {
  AnchorLinks links{};
  if (GetAnchorLinks(attach_point, &links)) DetachLabel(links.label, attach_point);
}

void MoveAttachPoint(ObjectId attach_point, FixedCoord x, FixedCoord y) {
  FixedCoord cx = 0, cy = 0;
  if (!api::GetObjectCenter(attach_point, &cx, &cy)) return;
  // The move is skipped when the centre is already there, but the squiggle is laid again either
  // way.
  if (cx != x || cy != y) api::MoveObjectTo(attach_point, x, y);
  AnchorLinks links{};
  if (GetAnchorLinks(attach_point, &links)) ShapeSquiggle(links.line, links.label, attach_point);
}

}  // namespace network_detail

// ---- The working copy ----

namespace {

// The one loaded network. The handle stays locked while it is held, so data keeps its address, and
// record and offsets are parsed from the same bytes: offsets[k] is where segment k starts in data.
struct WorkingCopy {
  store::DataHandle handle = 0;
  uint8_t* data = nullptr;
  uint32_t size = 0;
  NetworkRecord record;
  std::vector<uint32_t> offsets;
};

// There is a single instance, so loading another network invalidates every pointer handed out from
// the one before.
WorkingCopy& Copy() {
  static WorkingCopy copy;
  return copy;
}

// Compares addresses, not contents: a caller's own copy of the same bytes is refused.
bool IsWorkingBlob(const uint8_t* blob) { return blob && blob == Copy().data; }

// The segment's byte offset inside the working copy, -1 when the address
// is not one of its segments.
int32_t SegmentOffset(const uint8_t* segment) {
  const WorkingCopy& c = Copy();
  if (!c.data || !segment) return -1;
  // The answer is the index k into record.segments, as the callers use it, not a byte count. With
  // offsets {40, 96}, the address data + 96 gives 1.
  for (size_t k = 0; k < c.offsets.size(); ++k)
    if (c.data + c.offsets[k] == segment) return static_cast<int32_t>(k);
  return -1;
}

}  // namespace

// Returns 1 when the link item holds a whole id, even if that id is 0; ReadNetwork rejects a root
// of 0 later. The root pointer may be null to test only for the link.
int16_t GetNetworkRoot(ObjectId arrow, ObjectId* root) {
  uint32_t length = 0;
  ObjectId value = 0;
  if (!arrow || !store::GetAttributeItemSize(arrow, kItemNetworkRootLink, &length) ||
      length < sizeof value ||
      !store::GetAttributeItem(arrow, kItemNetworkRootLink, &value, sizeof value))
    return 0;
  if (root) *root = value;
  return 1;
}

// Must come before LoadNetworkBlob: on success it also records the object as NetworkRoot, which is
// where the load finds its root. The record is parsed first, so a malformed item gives 0 and
// leaves the setting alone.
int16_t GetNetworkBlobSize(ObjectId object, uint32_t* size) {
  uint32_t length = 0;
  NetworkRecord record;
  if (!detail::ReadNetwork(object, &record) ||
      !store::GetAttributeItemSize(object, kItemArrowNetwork, &length))
    return 0;
  if (size) *size = length;
  method::GetMethodSettings().NetworkRoot = static_cast<int32_t>(object);
  return 1;
}

const uint8_t* LoadNetworkBlob(uint32_t size) {
  // Read before the release below, which sets NetworkRoot to 0.
  const auto root = static_cast<ObjectId>(method::GetMethodSettings().NetworkRoot);
  WorkingCopy& c = Copy();
  if (c.handle) ReleaseNetworkBlob();
  uint32_t length = 0;
  // The size must equal the stored length exactly, so a size taken before the item changed length
  // is refused.
  if (!root || size == 0 || !store::GetAttributeItemSize(root, kItemArrowNetwork, &length) ||
      length != size)
    return nullptr;
  std::vector<uint8_t> bytes(size);
  NetworkRecord record;
  std::vector<uint32_t> offsets;
  if (!store::GetAttributeItem(root, kItemArrowNetwork, bytes.data(), size) ||
      !ReadNetworkRecord(bytes.data(), size, &record, &offsets))
    return nullptr;
  // Memory is taken only after the bytes have been read and parsed, so every failure leaves the
  // working copy empty.
  const store::DataHandle handle = api::AllocDataHandle(size);
  auto* data = handle ? static_cast<uint8_t*>(api::LockDataHandle(handle)) : nullptr;
  if (!data) {
    if (handle) api::FreeDataHandle(handle);
    return nullptr;
  }
  std::memcpy(data, bytes.data(), size);
  c.handle = handle;
  c.data = data;
  c.size = size;
  c.record = std::move(record);
  c.offsets = std::move(offsets);
  method::MethodSettings& settings = method::GetMethodSettings();
  // Written back because releasing an earlier copy has cleared it.
  settings.NetworkRoot = static_cast<int32_t>(root);
  settings.NetworkWorkingCopy = static_cast<int32_t>(handle);
  return data;
}

// Ends the life of all pointers into the blob and of the member list. With nothing loaded it still
// clears both settings.
void ReleaseNetworkBlob() {
  WorkingCopy& c = Copy();
  if (c.handle) {
    api::UnlockDataHandle(c.handle);
    api::FreeDataHandle(c.handle);
  }
  c = WorkingCopy{};
  method::MethodSettings& settings = method::GetMethodSettings();
  settings.NetworkRoot = 0;
  settings.NetworkWorkingCopy = 0;
}

// The ids belong to the working copy: the caller must not free them, and they last only until the
// next load or release. A network without members gives null and count 0, yet its blob stays
// loaded.
const ObjectId* LoadNetworkMembers(ObjectId arrow, int16_t* count) {
  if (count) *count = 0;
  ObjectId root = 0;
  uint32_t size = 0;
  if (!GetNetworkRoot(arrow, &root) || !GetNetworkBlobSize(root, &size) || !LoadNetworkBlob(size))
    return nullptr;
  const std::vector<ObjectId>& members = Copy().record.members;
  if (count) *count = static_cast<int16_t>(members.size());
  return members.empty() ? nullptr : members.data();
}

const uint8_t* NetworkEndTable(const uint8_t* blob) {
  return IsWorkingBlob(blob) ? blob + kNetworkHeaderSize : nullptr;
}

const uint8_t* NetworkMemberTable(const uint8_t* blob) {
  if (!IsWorkingBlob(blob)) return nullptr;
  // An empty end table still takes up one row, so the members start after one row for 0 ends and
  // after three rows for 3 ends.
  const size_t ends = std::max<size_t>(Copy().record.ends.size(), 1);
  return blob + kNetworkHeaderSize + kNetworkEndRowSize * ends;
}

// Segments vary in length, so their places come from the parsed offsets and not from a fixed
// stride.
const uint8_t* GetNetworkSegment(const uint8_t* blob, int16_t index) {
  if (!IsWorkingBlob(blob) || index < 0 || static_cast<size_t>(index) >= Copy().offsets.size())
    return nullptr;
  return blob + Copy().offsets[index];
}

const uint8_t* SegmentPoints(const uint8_t* segment) {
  const int32_t k = SegmentOffset(segment);
  if (k < 0) return nullptr;
  const NetworkSegmentRecord& s = Copy().record.segments[k];
  // Skips both neighbour lists, 2 bytes an entry and at least one entry each. With 3 sinks and no
  // sources the points start 6 + 2 = 8 bytes after the segment header.
  return segment + kSegmentHeaderSize + 2 * std::max<size_t>(s.sink.size(), 1) +
         2 * std::max<size_t>(s.source.size(), 1);
}

const uint8_t* SegmentSourceNeighbours(const uint8_t* segment) {
  const int32_t k = SegmentOffset(segment);
  if (k < 0) return nullptr;
  // The sink list comes first, right after the segment header, and takes one entry's room even
  // when empty.
  return segment + kSegmentHeaderSize + 2 * std::max<size_t>(Copy().record.segments[k].sink.size(), 1);
}

// The object of the first end row for the segment, 0 when it has none.
ObjectId GetSegmentSourceEnd(int16_t segment, const uint8_t* blob) {
  if (!IsWorkingBlob(blob)) return 0;
  for (const NetworkEndRow& row : Copy().record.ends)
    if (row.segment == segment) return row.object;
  return 0;
}

// The object of the last end row for the segment. With a single row this is the same object as
// GetSegmentSourceEnd gives, so equal answers mean only one distinct end.
ObjectId GetSegmentSinkEnd(int16_t segment, const uint8_t* blob) {
  if (!IsWorkingBlob(blob)) return 0;
  ObjectId last = 0;
  for (const NetworkEndRow& row : Copy().record.ends)
    if (row.segment == segment) last = row.object;
  return last;
}

int16_t GetEndPointSegment(ObjectId end_point, const uint8_t* blob) {
  if (!IsWorkingBlob(blob)) return -1;
  for (const NetworkEndRow& row : Copy().record.ends)
    if (row.object == end_point) return row.segment;
  return -1;
}

// ---- Labels on segments ----

method::GrowableArray ListNetworkLabels(int16_t* count) {
  if (count) *count = 0;
  const std::vector<NetworkLabelRecord> labels = detail::LabelsOf(Copy().record);
  if (!Copy().data || labels.empty()) return 0;
  method::GrowableArray array =
      method::CreateGrowableArray(sizeof(NetworkLabelRecord), static_cast<int32_t>(labels.size()));
  if (!array ||
      !method::AppendArrayElements(array, static_cast<int32_t>(labels.size()), labels.data())) {
    if (array) api::FreeHandle(array);
    return 0;
  }
  if (count) *count = static_cast<int16_t>(labels.size());
  return array;
}

// Ties the attach point to the first free segment, along the paths of the arrows in the order
// given, that takes its centre. The answer is the segment index plus 1, so segment 0 gives 1 and 0
// means no place was found. A segment that held the label before is not cleared here.
int16_t ReattachLabelToNetwork(ObjectId attach_point, const ObjectId* arrows, int16_t count) {
  AnchorLinks links{};
  RoutePoint centre{};
  if (!GetAnchorLinks(attach_point, &links) || !detail::SnappedCentre(attach_point, &centre))
    return 0;
  for (int16_t i = 0; arrows && i < count; ++i) {
    ObjectId root = 0, source = 0, destination = 0;
    NetworkRecord record;
    if (!GetNetworkRoot(arrows[i], &root) || !detail::ReadNetwork(root, &record) ||
        !detail::ArrowEndPoints(arrows[i], &source, &destination))
      continue;
    std::vector<int16_t> path = detail::SegmentPath(record, source, destination);
    // Neighbour lists need not name each other back, so the opposite direction may reach where the
    // first did not.
    if (path.empty()) path = detail::SegmentPath(record, destination, source);
    for (int16_t k : path) {
      NetworkSegmentRecord& segment = record.segments[k];
      FixedCoord x = centre.x, y = centre.y;
      int16_t point = -1;
      int32_t offset = 0;
      // A segment holds one label, so a labelled one is passed over even when the point lies on
      // it.
      if (segment.label || !detail::PlaceOnPath(segment.points, &x, &y, &point, &offset)) continue;
      segment.label = attach_point;
      segment.labelPoint = point;
      segment.labelOffset = offset;
      detail::StoreNetwork(root, record);
      links.root = root;
      // The order of the ids is the item's layout: root, label, line. Only the root changes.
      const ObjectId fields[3] = {links.root, links.label, links.line};
      store::SetAttributeItem(attach_point, kItemAnchorLinks, fields, sizeof fields);
      detail::MoveAttachPoint(attach_point, x, y);
      return static_cast<int16_t>(k + 1);
    }
  }
  return 0;
}

// Clears the label fields in the stored network only; the attach point, squiggle and label objects
// stay. Returns 0 when no segment names the attach point.
int16_t DetachSegmentLabel(ObjectId attach_point, ObjectId root) {
  NetworkRecord record;
  if (!attach_point || !detail::ReadNetwork(root, &record)) return 0;
  for (NetworkSegmentRecord& segment : record.segments) {
    if (segment.label != attach_point) continue;
    segment.label = 0;
    segment.labelOffset = 0;
    segment.labelPoint = -1;
    detail::StoreNetwork(root, record);
    return 1;
  }
  return 0;
}

void DetachNetworkLabel(ObjectId attach_point) {
  // The label code changes the stored item; a working copy held across
  // the call is read again afterwards so that it shows the change.
  const auto held = static_cast<ObjectId>(method::GetMethodSettings().NetworkRoot);
  const bool reload = Copy().data != nullptr;
  AnchorLinks links{};
  if (GetAnchorLinks(attach_point, &links) && links.root) DetachSegmentLabel(attach_point, links.root);
  detail::DetachLabelObjects(attach_point);
  if (!reload) return;
  // The reload frees the old blob, so pointers the caller took before this call must be fetched
  // again. If the held network can no longer be read, the copy is dropped instead.
  uint32_t size = 0;
  if (GetNetworkBlobSize(held, &size)) LoadNetworkBlob(size);
  else ReleaseNetworkBlob();
}

void DetachRootLabels(ObjectId root) {
  NetworkRecord record;
  if (!detail::ReadNetwork(root, &record)) return;
  std::vector<ObjectId> anchors;
  for (NetworkSegmentRecord& segment : record.segments) {
    if (!segment.label) continue;
    anchors.push_back(segment.label);
    segment.label = 0;
    segment.labelOffset = 0;
    segment.labelPoint = -1;
  }
  if (anchors.empty()) return;
  // All labels are cleared in one store, before any object is detached. The label code changes the
  // stored item itself, and storing this record afterwards would overwrite that.
  detail::StoreNetwork(root, record);
  for (ObjectId anchor : anchors) detail::DetachLabelObjects(anchor);
}

// Finds the first labelled segment met walking from the end point, and answers the label object
// rather than the attach point.
int16_t FindSegmentLabel(ObjectId arrow, ObjectId end_point, ObjectId* label) {
  if (label) *label = 0;
  ObjectId root = 0;
  NetworkRecord record;
  if (!GetNetworkRoot(arrow, &root) || !detail::ReadNetwork(root, &record)) return 0;
  ObjectId found = 0;
  std::vector<int16_t> parents;
  auto labelled = [&](int16_t k) {
    AnchorLinks links{};
    const ObjectId anchor = record.segments[k].label;
    // An attach point without readable links or without a label does not stop the walk, which goes
    // on to later segments.
    if (!anchor || !GetAnchorLinks(anchor, &links) || !links.label) return false;
    found = links.label;
    return true;
  };
  if (detail::Walk(record, end_point, labelled, &parents) < 0) return 0;
  if (label) *label = found;
  return 1;
}

// ---- Paths ----

method::GrowableArray FindArrowSegmentPath(ObjectId arrow, int16_t* count) {
  if (count) *count = 0;
  ObjectId root = 0, source = 0, destination = 0;
  NetworkRecord record;
  if (!GetNetworkRoot(arrow, &root) || !detail::ReadNetwork(root, &record) ||
      record.segments.empty() || !detail::ArrowEndPoints(arrow, &source, &destination))
    return 0;
  bool sourceHasRow = false;
  for (const NetworkEndRow& row : record.ends) sourceHasRow |= row.object == source;
  const std::vector<int16_t> path = sourceHasRow ? detail::SegmentPath(record, source, destination)
                                                 : detail::SegmentPath(record, destination, source);
  if (path.empty()) return 0;
  method::GrowableArray array =
      method::CreateGrowableArray(sizeof(int16_t), static_cast<int32_t>(path.size()));
  if (!array || !method::AppendArrayElements(array, static_cast<int32_t>(path.size()), path.data())) {
    if (array) api::FreeHandle(array);
    return 0;
  }
  if (count) *count = static_cast<int16_t>(path.size());
  return array;
}

// Unlike ReattachLabelToNetwork, this also accepts a segment that already has a label and reports
// its attach point in the record, 0 when the segment is free. x and y change only on success.
int16_t FindLabelPlace(ObjectId arrow, FixedCoord* x, FixedCoord* y, NetworkLabelRecord* record) {
  ObjectId root = 0;
  NetworkRecord network;
  if (!x || !y || !GetNetworkRoot(arrow, &root) || !detail::ReadNetwork(root, &network)) return 0;
  int16_t count = 0;
  const method::GrowableArray path = FindArrowSegmentPath(arrow, &count);
  if (!path) return 0;
  std::vector<int16_t> segments(static_cast<size_t>(count));
  // The path is copied out so that its array can be freed before the search, which returns from
  // inside the loop.
  std::memcpy(segments.data(), method::GetArrayData(path), segments.size() * sizeof(int16_t));
  api::FreeHandle(path);
  for (int16_t k : segments) {
    FixedCoord px = SnapToWholePoint(*x), py = SnapToWholePoint(*y);
    int16_t point = -1;
    int32_t offset = 0;
    if (!detail::PlaceOnPath(network.segments[k].points, &px, &py, &point, &offset)) continue;
    *x = px;
    *y = py;
    if (record) *record = NetworkLabelRecord{network.segments[k].label, 0, k, point, offset};
    return 1;
  }
  return 0;
}

// 2 when the piece is taller than wide, otherwise 1, so ties and equal points count as horizontal.
// From (0, 0) to (3, -5) dx is 3 and dy is 5, giving 2. The differences are taken in 64 bits so
// that far-apart coordinates do not overflow.
int16_t SegmentOrientation(const RoutePoint& a, const RoutePoint& b) {
  const int64_t dx = std::llabs(static_cast<int64_t>(b.x) - a.x);
  const int64_t dy = std::llabs(static_cast<int64_t>(b.y) - a.y);
  return dx < dy ? 2 : 1;
}

}  // namespace idef0
