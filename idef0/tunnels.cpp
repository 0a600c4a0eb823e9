// Tunnel symbols at arrow ends, the Tunnel Arrow dialog (508), and the
// child-page port nodes that a tunnel at a decomposed box takes away and
// gives back.
#include "idef0/tunnels.h"

#include <cstdlib>
#include <vector>

#include "engine/arrowheads.h"
#include "idef0/arrow_labels.h"
#include "idef0/decomposition_sync.h"
#include "idef0/idef0.h"
#include "method/method_codes.h"
#include "method/method_settings.h"
#include "method/method_utilities.h"
#include "method/undo_groups.h"
#include "platform/user/user.h"
#include "shell/dialog_controls.h"
#include "shell/dialog_runner.h"
#include "shell/menu_state.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"
#include "store/object_table.h"

namespace idef0 {

namespace {

constexpr uint16_t kTunnelDialog = 508;
constexpr uint16_t kHeadCheck = 4, kTailCheck = 5;
constexpr uint16_t kRemoveTunnelText = 62473;
constexpr uint16_t kDialogFailedId = 62496;
constexpr uint16_t kNotOnIcomId = 63014;
constexpr uint16_t kNotFromLabelId = 63023;
constexpr uint16_t kSubpageIcomsGoId = 64278;

constexpr int16_t kGrammarOption = 11;
constexpr int16_t kGrammarZra = 2;
constexpr int16_t kGrammarNone = 3;

constexpr FixedCoord kPoint = 32768;
constexpr FixedCoord kStandardThickness = 0x4000;
constexpr int16_t kShapeBox = 1;
constexpr uint32_t kTunnelFlags =
    store::ObjectFlag::MASK | store::ObjectFlag::NOSIZING | store::ObjectFlag::NOBOUND | 0x20000u;

int16_t Grammar() { return static_cast<int16_t>(method::GetOption(kGrammarOption)); }

// The port (the attached end object) and the node at the arrow's end.
ObjectId EndPort(ObjectId arrow, int16_t end) {
  ObjectId source = 0, destination = 0;
  if (!api::GetConnectorEndObjects(arrow, 1, &source, &destination)) return 0;
  return end ? destination : source;
}
ObjectId EndNode(ObjectId arrow, int16_t end) {
  ObjectId source = 0, destination = 0;
  if (!api::GetConnectorEndObjects(arrow, 0, &source, &destination)) return 0;
  return end ? destination : source;
}

ObjectId PortTunnel(ObjectId port) {
  if (!port) return 0;
  if (const ObjectId vertical = FindRegionById(port, method::kRegionTunnel)) return vertical;
  return FindRegionById(port, method::kRegionTunnelSecond);
}

bool OnChildPage(ObjectId object) { return api::GetPageParentNode(method::GetObjectPage(object)) != 0; }

bool HasIcomCodeMark(ObjectId node) {
  uint32_t length = 0;
  return store::GetAttributeItemSize(node, method::kItemIcomMark, &length) != 0;
}

// The child page of an activity box; 0 for anything else.
ObjectId ChildPageOf(ObjectId box) {
  if (method::GetMethodObjectCode(box) != method::kCodeActivityBox) return 0;
  const ObjectId child = api::GetObjectRefineId(box);
  return store::IsPage(child) ? child : 0;
}

// The child page's port nodes, codes and labels brought in line with the
// box's arrows as they now stand.
void ResyncChild(ObjectId child, ObjectId box) { SyncChildPorts(child, box, 0, 0, 1, 1); }

// The symbol for the arrow's end, made a region of the port: sized from the
// arrowhead, set inside the arrow's last piece and pressed against the port.
ObjectId MakeTunnelSymbol(ObjectId arrow, int16_t end, ObjectId port) {
  int16_t count = 0;
  std::vector<store::RoutePoint> route(1024);
  if (!api::GetConnectorPoints(arrow, &count, route.data(), static_cast<int16_t>(route.size())) || count < 2)
    return 0;
  const store::RoutePoint tip = end ? route[count - 1] : route[0];
  const store::RoutePoint inner = end ? route[count - 2] : route[1];
  const int64_t dx = int64_t{inner.x} - tip.x, dy = int64_t{inner.y} - tip.y;
  const bool horizontal = std::llabs(dx) >= std::llabs(dy);

  FixedCoord headLength = kTunnelSourceHeadLength, headWidth = kTunnelSourceHeadWidth;
  if (end) {
    int32_t width = 0, length = 0, shape = 0;
    int16_t labelWidth = 0, labelHeight = 0;
    if (api::GetConnectorStyle(arrow, &width, &length, &shape, &labelWidth, &labelHeight)) {
      headLength = static_cast<FixedCoord>(length) * kPoint;
      headWidth = static_cast<FixedCoord>(width) * kPoint;
      engine::ScaleHeadLength(&headLength, api::GetConnectorHeadAtEnd(arrow, 1));
    }
  }
  const FixedCoord along = headLength + 7 * kPoint;
  const FixedCoord across = 3 * headWidth + 2 * kPoint;
  const int64_t sign = (horizontal ? dx : dy) < 0 ? -1 : 1;
  FixedCoord x = tip.x, y = tip.y;
  if (horizontal)
    x = static_cast<FixedCoord>(x + sign * (along / 2));
  else
    y = static_cast<FixedCoord>(y + sign * (along / 2));

  const ObjectId page = method::GetObjectPage(port);
  const ObjectId symbol =
      api::CreateNode(page, x, y, horizontal ? along : across, horizontal ? across : along, kShapeBox);
  if (!symbol) return 0;
  api::SetObjectLineThickness(symbol, kStandardThickness);
  api::SetObjectLineType(symbol, 1);
  api::SetObjectFillPattern(symbol, 0);
  // Pressed against the port before its flags hold it in place.
  FixedCoord px = 0, py = 0;
  api::GetObjectCenter(port, &px, &py);
  const int64_t ox = int64_t{x} - px, oy = int64_t{y} - py;
  int16_t command = 0;
  if (std::llabs(ox) >= std::llabs(oy))
    command = ox >= 0 ? 144 : 145;  // left side to the port's right, or right to its left
  else
    command = oy >= 0 ? 148 : 149;  // top to the port's bottom, or bottom to its top
  api::AlignObjects(symbol, command, port, 0);
  api::SetObjectFlagAndRedraw(symbol, kTunnelFlags, 1);
  if (!api::MakeIntoRegion(symbol, port)) {
    api::DeleteDiagramObject(symbol);
    return 0;
  }
  api::SetRegionId(symbol, horizontal ? method::kRegionTunnelSecond : method::kRegionTunnel);
  api::RedrawObject(symbol);
  return symbol;
}

// A new port node on the box's child page for the arrow, standing for the
// node at the arrow's other end, on the border where the arrow meets the box.
void RestoreChildPort(ObjectId child, ObjectId box, ObjectId arrow, int16_t end) {
  const ObjectId other = EndNode(arrow, end ? 0 : 1);
  if (!other) return;
  FixedCoord x = 0, y = 0;
  api::GetObjectCenter(child, &x, &y);
  const ObjectId node = api::CreateNodeWithText(child, x, y, 16 * kPoint, 16 * kPoint, "");
  if (!node) return;
  method::SetupPortNode(node, other, arrow);
  // The owned end says which end of the arrow meets the box the child
  // refines: 1 when the arrow leaves it.
  api::SetPortNodeOwnedEnd(node, end ? 0 : 1);
  method::PlacePortNodeOnBoundary(node, box);
  ResyncChild(child, box);
}

// Taking the tunnel off; 1 when it went.
int16_t RemoveArrowTunnel(ObjectId arrow, int16_t end) {
  const ObjectId port = EndPort(arrow, end);
  const ObjectId tunnel = PortTunnel(port);
  if (!tunnel) return 0;
  const ObjectId box = api::GetContainer(port);
  if (Grammar() < kGrammarZra && OnChildPage(port) &&
      method::GetMethodObjectCode(box) == method::kCodeLabelNode && api::HasStandardLook(box) &&
      !HasIcomCodeMark(box)) {
    api::ShowErrorBox(api::GetStringResource(kNotFromLabelId));
    return 0;
  }
  api::DeleteDiagramObject(tunnel);
  if (const ObjectId child = ChildPageOf(box)) RestoreChildPort(child, box, arrow, end);
  return 1;
}

// The dialog's state: the arrow, and per row (head, tail) the end it stands
// for and whether OK found it ticked.
struct TunnelDialogState {
  ObjectId arrow = 0;
  int16_t ends[2] = {1, 0};
  bool ticked[2] = {false, false};
};
TunnelDialogState g_dialog;

void InitTunnelDialog() {
  const uint16_t checks[2] = {kHeadCheck, kTailCheck};
  for (int row = 0; row < 2; ++row) {
    const int16_t end = g_dialog.ends[row];
    if (ArrowHasTunnel(g_dialog.arrow, end))
      shell::SetControlText(checks[row], api::GetStringResource(kRemoveTunnelText));
    if (method::ReadRepId(EndNode(g_dialog.arrow, end)) != 0 && Grammar() != kGrammarNone)
      shell::DisableControl(checks[row]);
  }
}

int16_t TunnelDialogHandler(win::HWND, uint16_t code, uint16_t item, uint16_t, uint16_t) {
  if (code == shell::kDialogInit) {
    InitTunnelDialog();
    return 1;
  }
  if (code != shell::kDialogItemUsed) return 0;
  switch (item) {
    case win::IDOK:
      g_dialog.ticked[0] = shell::IsControlChecked(kHeadCheck) != 0;
      g_dialog.ticked[1] = shell::IsControlChecked(kTailCheck) != 0;
      shell::EndCurrentDialog(win::IDOK);
      return 1;
    case win::IDCANCEL:
      shell::EndCurrentDialog(win::IDCANCEL);
      return 1;
    default:
      return 0;
  }
}

}  // namespace

int16_t ArrowHasTunnel(ObjectId arrow, int16_t end) {
  if (api::QueryObjectKind(arrow) != store::ObjectKind::Connector) return 0;
  return PortTunnel(EndPort(arrow, end)) != 0 ? 1 : 0;
}

ObjectId FindArrowTunnel(ObjectId box, ObjectId arrow) {
  if (!box || api::QueryObjectKind(arrow) != store::ObjectKind::Connector) return 0;
  for (int16_t end : {int16_t{1}, int16_t{0}}) {
    const ObjectId port = EndPort(arrow, end);
    if (port && (port == box || api::GetContainer(port) == box)) return PortTunnel(port);
  }
  return 0;
}

int16_t AddArrowTunnel(ObjectId arrow, int16_t end, int16_t ask) {
  const ObjectId port = EndPort(arrow, end);
  if (!port || PortTunnel(port)) return 0;
  const ObjectId box = api::GetContainer(port);
  const ObjectId child = ChildPageOf(box);
  if (child && ask && !api::ConfirmYesNo(api::GetStringResource(kSubpageIcomsGoId))) return 0;
  if (Grammar() < kGrammarZra && OnChildPage(port) && HasIcomCodeMark(box)) {
    api::ShowErrorBox(api::GetStringResource(kNotOnIcomId));
    return 0;
  }
  if (!MakeTunnelSymbol(arrow, end, port)) return 0;
  if (child) {
    ObjectId portNode = 0;
    if (FindPortNodeByArrowEnd(child, port, &portNode)) api::DeleteDiagramObject(portNode);
    ResyncChild(child, box);
  }
  return 1;
}

int16_t ToggleArrowTunnel(ObjectId arrow, int16_t end) {
  if (api::QueryObjectKind(arrow) != store::ObjectKind::Connector) return 0;
  method::BeginUndoGroup();
  const int16_t changed = ArrowHasTunnel(arrow, end) ? RemoveArrowTunnel(arrow, end) : AddArrowTunnel(arrow, end, 1);
  method::EndUndoGroup();
  return changed;
}

int16_t TunnelCommand(ObjectId object) {
  if (api::QueryObjectKind(object) != store::ObjectKind::Connector) return 0;
  g_dialog = TunnelDialogState{};
  g_dialog.arrow = object;
  // The head is at the destination unless the arrow's only head is at its
  // source.
  const int16_t head = api::GetConnectorHeads(object) == 2 ? 0 : 1;
  g_dialog.ends[0] = head;
  g_dialog.ends[1] = static_cast<int16_t>(1 - head);
  const int16_t result =
      shell::CanOpenModalDialog() ? shell::RunModalDialog(kTunnelDialog, TunnelDialogHandler, object) : 0;
  if (result == 0) {
    api::ShowErrorBox(api::GetStringResource(kDialogFailedId));
    return 0;
  }
  if (result == win::IDOK)
    for (int row = 0; row < 2; ++row)
      if (g_dialog.ticked[row]) ToggleArrowTunnel(object, g_dialog.ends[row]);
  shell::SetMenuStateStale(1);
  return 1;
}

}  // namespace idef0
