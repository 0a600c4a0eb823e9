/*
 * Works out what a drawing object is called and numbered, choosing the source by the object's kind
 * and, for nodes, its method code. Names come from the object's own text, from one of its regions,
 * or from a separate label object reached through a stored item or the arrow network. Two running
 * counters live here and advance whenever a category symbol or connector is numbered, so those
 * calls must come in the order of the output, after ResetRunningNumbers when numbering starts
 * over. Finding an arrow's label combines the network record, route geometry and ICOM label nodes.
 */
#include "idef0/activity_boxes.h"
#include "exchange/object_texts.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "idef0/activity_boxes.h"
#include "idef0/arrow_labels.h"
#include "idef0/arrow_network.h"
#include "idef0/arrow_network_item.h"
#include "idef0/icom_codes.h"
#include "idef1x/object_kinds.h"
#include "method/method_codes.h"
#include "method/method_utilities.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"

namespace exchange {

namespace {

namespace ObjectKind = store::ObjectKind;

// The IDEF1 box of IDEF1 pages and its two regions.
constexpr int32_t kCodeIdef1Box = 102;
constexpr uint32_t kRegionIdef1Name = 104;
constexpr uint32_t kRegionIdef1Number = 105;

// Program-wide, counted on by every caller; only the IDEF1X Report puts
// them back to 1.
int32_t categoryNumber = 1;
int32_t relationshipNumber = 1;

// The whole text of a node, connector or region; empty when it has none.
std::string TextOf(ObjectId object) {
  int16_t length = 0;
  if (!api::GetObjectTextLength(object, &length) || length <= 0) return std::string();
  // One character more than the length, for the terminator; the resize below drops it and whatever
  // the copy did not fill.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  int16_t copied = length;
  if (!api::CopyObjectText(object, text.data(), text.size(), &copied)) return std::string();
  text.resize(static_cast<size_t>(std::max<int16_t>(copied, 0)));
  return text;
}

std::string RegionText(ObjectId object, uint32_t code) {
  const ObjectId region = idef0::FindRegionById(object, code);
  return region ? TextOf(region) : std::string();
}

// An entity's name label reads "name /number".
std::string EntityName(const std::string& label) {
  // In "Customer /12" the slash is at index 9, the blank before it is stepped over and the first 8
  // characters remain. A label starting with the slash gives an empty name.
  const size_t slash = label.find('/');
  if (slash == std::string::npos) return label;
  size_t end = slash;
  while (end > 0 && (label[end - 1] == ' ' || label[end - 1] == '\t')) --end;
  return label.substr(0, end);
}

std::string EntityNumber(const std::string& label) {
  const size_t slash = label.find('/');
  // Takes all that follows the first slash unchanged: "Customer /12" gives "12" and "A /1/2" gives
  // "1/2".
  return slash == std::string::npos ? std::string("0") : label.substr(slash + 1);
}

bool IsCategoryCode(int32_t code) {
  return code == method::kCodeCategorySymbol || code == method::kCodeCategorySymbolSecond;
}

bool IsEntityCode(int32_t code) { return code == method::kCodeEntityBox || code == method::kCodeEntityBoxSecond; }

// The end point at the arrow's tail: its source end when the head is at the
// destination only, else its destination end.
ObjectId ArrowTailEnd(ObjectId arrow) {
  ObjectId source = 0;
  ObjectId destination = 0;
  if (!api::GetConnectorEndObjects(arrow, 1, &source, &destination)) return 0;
  return api::GetConnectorHeads(arrow) == 1 ? source : destination;
}

std::string DisplayName(ObjectId object) {
  switch (api::QueryObjectKind(object)) {
    case ObjectKind::Region:
      return TextOf(object);
    case ObjectKind::Node: {
      const int32_t code = method::GetMethodObjectCode(object);
      if (code == kCodeIdef1Box) return RegionText(object, kRegionIdef1Name);
      if (IsEntityCode(code)) return EntityName(RegionText(object, method::kRegionEntityName));
      if (IsCategoryCode(code)) {
        const ObjectId label = GetRelationshipLabel(object);
        return label ? TextOf(label) : std::string();
      }
      if (code == method::kCodeActivityBox || code == method::kCodeLabelNode) return TextOf(object);
      return std::string();
    }
    case ObjectKind::Connector: {
      // Relationship lines are told apart first because their label is stored as an item on the
      // line; another connector is looked up in the arrow network from its tail.
      if (idef1x::IsRelationshipLine(object)) {
        const ObjectId label = GetRelationshipLabel(object);
        return label ? TextOf(label) : std::string();
      }
      ObjectId label = 0;
      if (idef0::FindSegmentLabel(object, ArrowTailEnd(object), &label) && label) return TextOf(label);
      return std::string();
    }
    default:
      return std::string();
  }
}

char* NewCopy(const std::string& text) { return method::DuplicateString(text.c_str()); }

// Whole points are multiples of 0x8000; halves go up.
FixedCoord ToWholePoints(FixedCoord value) {
  // Adding half a point and clearing the low 15 bits rounds to the nearest multiple: 0x3FFF
  // becomes 0, 0x4000 becomes 0x8000, and -0x4000 becomes 0. The sum is made in 64 bits so that
  // adding the half cannot overflow.
  return static_cast<FixedCoord>((static_cast<int64_t>(value) + 0x4000) & ~int64_t{0x7FFF});
}

bool Between(FixedCoord value, FixedCoord a, FixedCoord b) {
  return std::min(a, b) <= value && value <= std::max(a, b);
}

// The network record of an arrow that is one of its members.
bool ReadArrowNetwork(ObjectId arrow, idef0::NetworkRecord* record) {
  ObjectId root = 0;
  if (!idef0::GetNetworkRoot(arrow, &root)) return false;
  uint32_t size = 0;
  if (!store::GetAttributeItemSize(root, idef0::kItemArrowNetwork, &size) || size == 0) return false;
  std::vector<uint8_t> bytes(size);
  if (!store::GetAttributeItem(root, idef0::kItemArrowNetwork, bytes.data(), size)) return false;
  if (!idef0::ReadNetworkRecord(bytes.data(), bytes.size(), record)) return false;
  // A record that does not list this arrow counts as no network for it, and FindArrowLabel then
  // goes on to the ICOM labels.
  return std::find(record->members.begin(), record->members.end(), arrow) != record->members.end();
}

// The label of the attach point that the fewest member routes pass
// through, among those this arrow's route passes through.
ObjectId FindNetworkLabel(ObjectId arrow, const idef0::NetworkRecord& network) {
  ObjectId best = 0;
  size_t fewest = 0;
  for (const idef0::NetworkSegmentRecord& segment : network.segments) {
    idef0::AnchorLinks links{};
    // segment.label is the attach point, while links.label is the label object tied to it; a
    // segment lacking either cannot name the arrow.
    if (segment.label == 0 || !idef0::GetAnchorLinks(segment.label, &links) || links.label == 0) continue;
    FixedCoord x = 0;
    FixedCoord y = 0;
    if (!api::GetObjectCenter(segment.label, &x, &y)) continue;
    size_t through = 0;
    bool includesArrow = false;
    for (ObjectId member : network.members) {
      if (!ArrowPassesThrough(member, x, y)) continue;
      ++through;
      includesArrow = includesArrow || member == arrow;
    }
    // The fewer routes share a point, the more closely its label belongs to this arrow: with one
    // label on a trunk used by three members and one on a branch used by this arrow alone, the
    // branch label wins, 1 against 3. On a tie the earlier segment stays.
    if (includesArrow && (best == 0 || through < fewest)) {
      best = links.label;
      fewest = through;
    }
  }
  return best;
}

// The ICOM label node at the arrow's source, else at its target: its ICOM
// code label when it has one, else the node.
ObjectId FindIcomLabel(ObjectId arrow) {
  // The source is tried before the target, so an arrow with label nodes at both ends is named by
  // its source.
  for (ObjectId node : {method::GetArrowSource(arrow), method::GetArrowTarget(arrow)}) {
    if (node == 0 || method::GetMethodObjectCode(node) != method::kCodeLabelNode) continue;
    const ObjectId code = idef0::GetIcomCodeLabel(node);
    return code ? code : node;
  }
  return 0;
}

// The ICOM label of another arrow at the end object; 0 when none.
ObjectId FindIcomLabelAtEnd(ObjectId arrow, ObjectId end) {
  api::IdList arrows;
  api::ListNodeConnectors(end, &arrows);
  ObjectId found = 0;
  // The arrow itself is skipped because FindArrowLabel has already tried it. The loop stops at the
  // first label instead of returning, so that the list is freed on that path too.
  for (int16_t i = 0; i < arrows.count && !found; ++i)
    if (arrows.ids[i] != arrow) found = FindIcomLabel(arrows.ids[i]);
  api::FreeIdList(&arrows);
  return found;
}

int CompareNames(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Bytes are compared unsigned, so those above 127 sort after ASCII, and only A to Z are
    // folded. "Box" against "box2" is equal for three characters, then the shorter one comes
    // first, giving -1.
    auto ca = static_cast<unsigned char>(a[i]);
    auto cb = static_cast<unsigned char>(b[i]);
    if (ca >= 'A' && ca <= 'Z') ca = static_cast<unsigned char>(ca - 'A' + 'a');
    if (cb >= 'A' && cb <= 'Z') cb = static_cast<unsigned char>(cb - 'A' + 'a');
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

}  // namespace

char* GetObjectDisplayName(ObjectId object) { return NewCopy(DisplayName(object)); }

// Asking is not free of effects for category symbols and connectors: two calls for the same
// connector give "1" and then "2", so ask once per object and keep the copy.
char* GetObjectNumberText(ObjectId object) {
  char number[16];
  switch (api::QueryObjectKind(object)) {
    case ObjectKind::Node: {
      const int32_t code = method::GetMethodObjectCode(object);
      if (code == kCodeIdef1Box) return NewCopy(RegionText(object, kRegionIdef1Number));
      if (IsEntityCode(code)) return NewCopy(EntityNumber(RegionText(object, method::kRegionEntityName)));
      if (IsCategoryCode(code)) {
        std::snprintf(number, sizeof number, "%ld", static_cast<long>(categoryNumber++));
        return NewCopy(number);
      }
      // This range ends at a category code, so the category test above must come first or those
      // symbols would get a box number instead of the running one.
      if (code >= method::kCodeActivityBox && code <= method::kCodeCategorySymbolSecond) {
        char text[idef0::kBoxNumberTextCapacity];
        idef0::GetBoxNumberText(object, text);
        return NewCopy(text);
      }
      return NewCopy("0");
    }
    case ObjectKind::Connector:
      std::snprintf(number, sizeof number, "%ld", static_cast<long>(relationshipNumber++));
      return NewCopy(number);
    default:
      return NewCopy("0");
  }
}

void ResetRunningNumbers() {
  categoryNumber = 1;
  relationshipNumber = 1;
}

ObjectId GetRelationshipLabel(ObjectId object) {
  uint32_t length = 0;
  // The item must be exactly one id long, so the read below fills the label completely; an item of
  // another size counts as no label.
  if (!api::QueryObjectKind(object) || !store::GetAttributeItemSize(object, kItemRelationshipLabel, &length) ||
      length != sizeof(ObjectId))
    return 0;
  ObjectId label = 0;
  if (!store::GetAttributeItem(object, kItemRelationshipLabel, &label, sizeof label)) return 0;
  const int32_t kind = api::QueryObjectKind(label);
  return kind == ObjectKind::Node || kind == ObjectKind::Region ? label : 0;
}

ObjectId FindArrowLabel(ObjectId arrow) {
  if (api::QueryObjectKind(arrow) != ObjectKind::Connector) return 0;
  idef0::NetworkRecord network;
  const bool member = ReadArrowNetwork(arrow, &network);
  if (member)
    if (const ObjectId label = FindNetworkLabel(arrow, network)) return label;
  if (const ObjectId label = FindIcomLabel(arrow)) return label;
  // The search at the arrow's ends is meant for arrows that share a network; a lone arrow stops
  // here without a label.
  if (!member || network.members.size() < 2) return 0;
  ObjectId first = 0;
  ObjectId second = 0;
  api::GetConnectorEndObjects(arrow, 1, &first, &second);
  if (const ObjectId label = FindIcomLabelAtEnd(arrow, first)) return label;
  return FindIcomLabelAtEnd(arrow, second);
}

int16_t ArrowPassesThrough(ObjectId arrow, FixedCoord x, FixedCoord y) {
  constexpr int16_t kCapacity = 256;
  store::RoutePoint route[kCapacity];
  int16_t count = 0;
  if (!api::GetConnectorPoints(arrow, &count, route, kCapacity)) return 0;
  // The point and the route are rounded the same way, so that differences of less than half a
  // point around the same whole point do not prevent an exact match.
  x = ToWholePoints(x);
  y = ToWholePoints(y);
  for (int16_t i = 0; i + 1 < count; ++i) {
    const FixedCoord x1 = ToWholePoints(route[i].x);
    const FixedCoord y1 = ToWholePoints(route[i].y);
    const FixedCoord x2 = ToWholePoints(route[i + 1].x);
    const FixedCoord y2 = ToWholePoints(route[i + 1].y);
    // End points count as on the piece, so a point at a corner matches. Slanting pieces satisfy
    // neither test and are passed over.
    if (x1 == x2 && x == x1 && Between(y, y1, y2)) return 1;
    if (y1 == y2 && y == y1 && Between(x, x1, x2)) return 1;
  }
  return 0;
}

int CompareDisplayNames(const void* first, const void* second) {
  return CompareNames(DisplayName(*static_cast<const ObjectId*>(first)),
                      DisplayName(*static_cast<const ObjectId*>(second)));
}

void SortByDisplayName(ObjectId* ids, int32_t count) {
  if (ids == nullptr || count < 2) return;
  // Each name is made once rather than at every comparison.
  std::vector<std::pair<std::string, ObjectId>> named;
  named.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) named.emplace_back(DisplayName(ids[i]), ids[i]);
  // A stable sort keeps "Apple" and "apple", which compare equal, in the order the caller gave.
  std::stable_sort(named.begin(), named.end(),
                   [](const auto& a, const auto& b) { return CompareNames(a.first, b.first) < 0; });
  for (int32_t i = 0; i < count; ++i) ids[i] = named[static_cast<size_t>(i)].second;
}

void FlattenLineBreaks(char* text) {
  if (text == nullptr) return;
  // Replacement is one for one, so the length stays the same and a CR LF pair becomes two blanks.
  for (; *text; ++text)
    if (*text == '\r' || *text == '\n') *text = ' ';
}

}  // namespace exchange
