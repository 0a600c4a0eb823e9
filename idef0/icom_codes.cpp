/*
 * Builds the list of arrows at a box, gives each row a side letter and a number, and handles the
 * code labels on boundary port nodes. ListIcoms gathers rows from the box's own ports or from the
 * child page's port nodes, letters each by its port's centre, sorts by letter and hands each run
 * of one letter to NumberIcomGroup. The label functions start from the region that
 * GetIcomCodeLabel finds under a port node. Nothing is kept between calls; the two entity-box
 * operations at the end read their settings each time they run.
 */
#include "idef0/icom_codes.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "idef0/arrow_labels.h"
#include "idef0/decomposition_sync.h"
#include "idef0/idef0.h"
#include "idef0/ports.h"
#include "idef1x/idef1x_seams.h"
#include "method/method_codes.h"
#include "method/method_options.h"
#include "method/method_settings.h"
#include "method/method_utilities.h"
#include "shell/method_services.h"
#include "store/engine_interface.h"

namespace idef0 {

namespace {

constexpr FixedCoord kStandardPen = 0x4000;
constexpr uint16_t kKeyNoAutoEntitySize = 61730;
// The two values of option 21 that DefinePlacedBox acts on.
constexpr int32_t kMethodIdef1 = 0;
constexpr int32_t kMethodIdef1x = 1;

// The letters in the order the sort puts them.
int LetterRank(char letter) {
  // An empty code, which GetIcomLetter writes when no side from 1 to 4 is found, ranks 4 and so
  // lands after O.
  switch (letter) {
    case 'C': return 0;
    case 'I': return 1;
    case 'M': return 2;
    case 'O': return 3;
    default: return 4;
  }
}

// The port's centre on the axis its side is numbered along.
FixedCoord PortPosition(ObjectId port, bool alongX) {
  FixedCoord x = 0, y = 0;
  api::GetObjectCenter(port, &x, &y);
  return alongX ? x : y;
}

std::vector<ObjectId> TakeIds(api::IdList* list) {
  // A negative count is read as an empty list; otherwise the end of the range would lie before its
  // start.
  std::vector<ObjectId> ids(list->ids, list->ids + std::max<int16_t>(list->count, 0));
  api::FreeIdList(list);
  return ids;
}

// The object at the arrow's end away from the port, and whether the port
// is the arrow's source end.
ObjectId FarEnd(ObjectId arrow, ObjectId port, int16_t* atSource) {
  ObjectId source = 0, destination = 0;
  // The lookup with 1 gives ends that can be compared with a port; the one with 0 gives the
  // objects returned as the far end.
  api::GetConnectorEndObjects(arrow, 1, &source, &destination);
  *atSource = source == port ? 1 : 0;
  ObjectId sourceNode = 0, destinationNode = 0;
  api::GetConnectorEndObjects(arrow, 0, &sourceNode, &destinationNode);
  return *atSource ? destinationNode : sourceNode;
}

IcomEntry RowFromSide(ObjectId port, ObjectId child) {
  IcomEntry row{};
  row.port = port;
  api::IdList arrows{};
  api::ListNodeConnectors(port, &arrows);
  const std::vector<ObjectId> atPort = TakeIds(&arrows);
  if (child)
    for (ObjectId arrow : atPort) {
      int16_t atSource = 0;
      const ObjectId farObject = FarEnd(arrow, port, &atSource);
      // The loop does not stop at a match, so when several arrows at the port have a child port
      // node, the last of them fills the row.
      if (ObjectId node = 0; FindChildPortForArrow(child, farObject, arrow, atSource, &node)) {
        row.portNode = node;
        row.farObject = farObject;
        row.arrow = arrow;
      }
    }
  // Without a child page or a match the row takes the first arrow at the port and portNode stays
  // 0. A port with no arrows still gives a row, with only port set.
  if (!row.portNode && !atPort.empty()) {
    int16_t atSource = 0;
    row.arrow = atPort.front();
    row.farObject = FarEnd(row.arrow, port, &atSource);
  }
  return row;
}

IcomEntry RowFromPortNode(ObjectId node) {
  IcomEntry row{};
  row.portNode = node;
  row.farObject = method::ReadRepId(node);
  row.arrow = api::GetNodeOwnedId(node);
  ObjectId source = 0, destination = 0;
  api::GetConnectorEndObjects(row.arrow, 1, &source, &destination);
  // A nonzero owned end picks the arrow's source port, zero its destination. This port on the box,
  // not the node on the child page, later decides letter and order.
  row.port = api::GetPortNodeOwnedEnd(node) ? source : destination;
  return row;
}

}  // namespace

IcomEntry* ListIcoms(ObjectId box, int16_t* count, int16_t fromSides) {
  *count = 0;
  const ObjectId child = method::GetChildPage(box);
  std::vector<IcomEntry> rows;
  if (fromSides) {
    int32_t n = 0;
    ObjectId* ports = CollectBoxPorts(box, method::kRegionPort, 0, 0, 0, &n);
    for (int32_t i = 0; i < n; ++i) rows.push_back(RowFromSide(ports[i], child));
    api::FreeFarBuffer(ports);
  } else if (child) {
    api::IdList nodes{};
    api::ListConnectorsWithRepId(child, &nodes);
    for (ObjectId node : TakeIds(&nodes)) rows.push_back(RowFromPortNode(node));
  }
  if (rows.empty()) return nullptr;
  // Taken before any lettering or sorting, so a failed allocation returns while count is still 0.
  auto* out = static_cast<IcomEntry*>(api::AllocFarBuffer(static_cast<uint32_t>(rows.size() * sizeof(IcomEntry))));
  if (!out) return nullptr;
  for (IcomEntry& row : rows) {
    FixedCoord x = 0, y = 0;
    api::GetObjectCenter(row.port, &x, &y);
    GetIcomLetter(x, y, box, row.code);
  }
  // NumberIcomGroup needs rows of a single letter, so equal letters must lie together before the
  // runs are cut.
  std::stable_sort(rows.begin(), rows.end(), [](const IcomEntry& a, const IcomEntry& b) {
    return LetterRank(a.code[0]) < LetterRank(b.code[0]);
  });
  for (size_t first = 0; first < rows.size();) {
    size_t last = first;
    while (last < rows.size() && rows[last].code[0] == rows[first].code[0]) ++last;
    // Rows lettered C, C, I, O are cut into runs of 2, 1 and 1 and come out as C1, C2, I1, O1.
    NumberIcomGroup(rows.data() + first, static_cast<int16_t>(last - first));
    first = last;
  }
  std::copy(rows.begin(), rows.end(), out);
  *count = static_cast<int16_t>(rows.size());
  return out;
}

void NumberIcomGroup(IcomEntry* rows, int16_t n) {
  if (!rows || n <= 0) return;
  const char letter = rows[0].code[0];
  const bool alongX = letter == 'C' || letter == 'M';
  // Rows at one position keep the order they came in (the port order of
  // the box or the child page's node order).
  std::stable_sort(rows, rows + n, [alongX](const IcomEntry& a, const IcomEntry& b) {
    return PortPosition(a.port, alongX) < PortPosition(b.port, alongX);
  });
  for (int16_t k = 0; k < n; ++k) {
    const std::string number = std::to_string(std::min<int>(k + 1, 99));
    rows[k].code[0] = letter;
    std::memcpy(rows[k].code + 1, number.c_str(), number.size() + 1);
  }
}

void GetIcomLetter(FixedCoord x, FixedCoord y, ObjectId box, char* out) {
  // Stored as the I, C, O, M strings and picked by side, as the text
  // languages spell them.
  static const char kLetters[4][2] = {"I", "C", "O", "M"};
  // Indexed by side number: side 1 gives index 1 (C), side 2 gives 0 (I), side 3 gives 3 (M) and
  // side 4 gives 2 (O). Entry 0 only lets the side index the table directly.
  static const int kBySide[5] = {-1, 1, 0, 3, 2};
  const int16_t side = method::NearestBoxSide(x, y, box);
  const int index = side >= 1 && side <= 4 ? kBySide[side] : -1;
  out[0] = index >= 0 ? kLetters[index][0] : 0;
  out[1] = 0;
}

int16_t HasIcomCode(ObjectId portNode) {
  uint32_t length = 0;
  return portNode && store::GetAttributeItemSize(portNode, kItemIcomCodeMark, &length) ? 1 : 0;
}

int16_t GetIcomCodeText(ObjectId portNode, char* out) {
  if (!HasIcomCode(portNode)) return 0;
  std::string text;
  if (const ObjectId label = GetIcomCodeLabel(portNode)) method::GetObjectTextLine(label, &text);
  api::CopyToCallerBuffer(out, kIcomCodeTextSize, text);
  return 1;
}

ObjectId GetIcomCodeLabel(ObjectId portNode) { return FindRegionById(portNode, method::kRegionIcomCode); }

ObjectId SetIcomCodeLabel(ObjectId portNode, ObjectId page, const char* text) {
  const char* value = text ? text : "";
  if (const ObjectId label = GetIcomCodeLabel(portNode)) {
    api::SetObjectText(label, value);
    return label;
  }
  FixedCoord x = 0, y = 0, width = 0, height = 0;
  if (!api::GetObjectCenter(portNode, &x, &y)) return 0;
  method::EstimateTextSize(value, &width, &height);
  const ObjectId label = api::CreateNodeWithText(page, x, y, width, height, value);
  if (!label) return 0;
  api::SetObjectLineThickness(label, kStandardPen);
  if (!api::MakeIntoRegion(label, portNode)) {
    // Left alone, the failed label would remain on the page as a loose text node.
    api::DeleteDiagramObject(label);
    return 0;
  }
  // GetIcomCodeLabel finds the label by this id; without it the next call would make a second
  // label.
  api::SetRegionId(label, method::kRegionIcomCode);
  return label;
}

ObjectId UpdateIcomCodeLabel(ObjectId portNode, const char* text) {
  const ObjectId label = GetIcomCodeLabel(portNode);
  if (!label) return 0;
  if (!text || !text[0]) {
    api::DeleteDiagramObject(label);
    return 0;
  }
  api::SetObjectText(label, text);
  // The call is not given the text, so the label must already hold the new one.
  PropagateText(label, 0, kPropagateFromEdit);
  return label;
}

void ResizeEntityBox(ObjectId entity, FixedCoord width, FixedCoord height) {
  FixedCoord oldWidth = 0, oldHeight = 0;
  if (!api::GetObjectSize(entity, &oldWidth, &oldHeight)) return;
  const bool fixedSizes = shell::FetchSettingInt(method::kSectionIdefOptions, kKeyNoAutoEntitySize, 0) != 0;
  if (fixedSizes && !idef1x::IsDefiningNewEntity()) return;
  // The move only makes sense with the resize it prepares: a box moved but
  // left at its size would lose its corner instead of keeping it.
  if (idef1x::IsAnchoredResizeOn()) {
    FixedCoord x = 0, y = 0;
    api::GetObjectCenter(entity, &x, &y);
    // Moving the centre by half the growth holds the corner still: from 100 by 60 to 140 by 80 the
    // centre moves by 20 and 10, and the left edge stays 50 before the old centre.
    api::MoveObjectTo(entity, x + (width - oldWidth) / 2, y + (height - oldHeight) / 2);
  }
  api::SetObjectSize(entity, width, height);
}

void DefinePlacedBox(ObjectId box) {
  switch (method::GetOption(21)) {
    case kMethodIdef1: idef1x::CreateIdef1Entity(box, api::GetContainer(box)); break;
    case kMethodIdef1x: idef1x::DefineEntity(box, 1, 1); break;
    default: break;
  }
}

}  // namespace idef0
