// The rules that carry the style record onto objects: which groups concern
// an object, how each group is written (whole or changed items only), the
// default look of new objects, and a confirmed IDEF Attributes dialog.
#include <cstring>
#include <initializer_list>

#include "idef0/arrow_labels.h"
#include "idef0/idef0.h"
#include "idef1x/idef1x_seams.h"
#include "method/method_codes.h"
#include "method/method_settings.h"
#include "method/method_utilities.h"
#include "method/node_labels.h"
#include "method/object_hooks.h"
#include "method/style_record.h"
#include "store/engine_interface.h"

namespace method {

namespace {

// Raised only while a confirmed dialog applies the record: a new object
// never takes the box size, and entities are rebuilt once per apply.
bool g_applyBoxSize = false;
bool g_refreshEntity = false;
// Raised just around idef0::ShapeSquiggle in ReshapeSquiggle. IsStyleReshapeActive hands it to
// other code, which can then tell a reshape made by the style from a different one.
bool g_styleReshape = false;

constexpr int32_t kKindNode = store::ObjectKind::Node;
constexpr int32_t kKindConnector = store::ObjectKind::Connector;
constexpr int32_t kKindRegion = store::ObjectKind::Region;
// Goes into the curvature given to a single connector; MakeStyleCurrent passes its value without
// this bit.
constexpr uint32_t kTopBit = 0x80000000u;

// Points as a fixed value with 15 fraction bits.
FixedCoord PointsToFixed(int32_t points) { return static_cast<FixedCoord>(static_cast<uint32_t>(points) << 15); }

// Whole mode writes all items of a selected group and ignores the item masks. With applyMode 0 an
// item is written when its own mask bit is set.
bool Whole(const StyleRecord* r) { return r->applyMode != 0; }

// The group bit and record index of a box side's role.
uint16_t RoleBit(int16_t role) {
  // Role 5 is a relationship line. Any other role without a group, such as 6 for a squiggle, gives
  // 0, so a test of groups against the result fails by itself.
  switch (role) {
    case kSideTop: return StyleGroup::Control;
    case kSideLeft: return StyleGroup::Input;
    case kSideBottom: return StyleGroup::Mechanism;
    case kSideRight: return StyleGroup::Output;
    case 5: return StyleGroup::Relationship;
    default: return 0;
  }
}
int RoleIndex(int16_t side) {
  // Anything that is not top, left or bottom falls to the output index, so callers test IsSideRole
  // first.
  switch (side) {
    case kSideTop: return kRoleControl;
    case kSideLeft: return kRoleInput;
    case kSideBottom: return kRoleMechanism;
    default: return kRoleOutput;
  }
}
// The range test needs the four side constants to stay next to each other, with kSideTop lowest
// and kSideRight highest.
bool IsSideRole(int16_t role) { return role >= kSideTop && role <= kSideRight; }

// Gives the first region of the owner with this id, or 0 when there is none. The list of parts is
// freed in both cases.
ObjectId FindRegion(ObjectId owner, uint32_t id) {
  api::IdList parts;
  api::ListSubObjects(owner, &parts);
  ObjectId found = 0;
  for (int16_t i = 0; i < parts.count && found == 0; ++i) {
    uint32_t code = 0;
    if (api::GetRegionId(parts.ids[i], &code) && code == id) found = parts.ids[i];
  }
  api::FreeIdList(&parts);
  return found;
}

// ---- one group onto one object ----

// Font, size, style and justification travel together; the colour on its
// own. 1 when anything was written.
int16_t ApplyTextStyle(ObjectId object, const StyleText& t, bool whole) {
  int16_t font = 0, size = 0, style = 0, justification = 0, height = 0;
  api::GetObjectTextStyle(object, &font, &size, &style, &justification, &height);
  bool change = false;
  // Takes over an item when it is selected and differs. The setter writes all four items at once,
  // so the others must go back as they were read: with mask 2 alone, the size changes while font,
  // style and justification keep their values.
  auto take = [&](uint16_t bit, int16_t wanted, int16_t* field) {
    if ((whole || (t.mask & bit)) && wanted != *field) {
      *field = wanted;
      change = true;
    }
  };
  take(1, t.font, &font);
  take(2, t.size, &size);
  take(4, t.style, &style);
  take(8, t.justification, &justification);
  int16_t wrote = 0;
  // A refused write leaves the result at 0, so callers do not realign or reroute for it.
  if (change && api::SetObjectTextStyle(object, font, size, style, justification)) wrote = 1;
  uint8_t color = 0;
  // If the present colour cannot be read, it counts as different and is written. A colour change
  // alone also makes the result 1.
  if ((whole || (t.mask & 16)) && (!api::GetObjectTextColor(object, &color) || color != t.color) &&
      api::SetObjectTextColor(object, static_cast<uint8_t>(t.color)))
    wrote = 1;
  return wrote;
}

// lineType < 0: the group's own line type.
void ApplyLineStyle(ObjectId object, const StyleLines& l, bool whole, int64_t lineType = -1,
                    int64_t thickness = -1) {
  int32_t type = 0, fill = 0;
  int16_t points = 0, any = 0;
  api::GetObjectLineStyle(object, &type, &points, &fill, &any);
  // Any negative argument falls back to the record. Zero is a real value here: the entity divider
  // passes thickness 0 on purpose.
  const auto wantedType = static_cast<int32_t>(lineType < 0 ? l.lineType : lineType);
  const auto wantedThickness = static_cast<int32_t>(thickness < 0 ? l.thickness : thickness);
  // Mask bit 1 covers both line type and thickness. Thickness is compared in points, as the engine
  // reports it, and turned into a fixed value just for the write.
  if (whole || (l.mask & 1)) {
    if (wantedType != type) api::SetObjectLineType(object, wantedType);
    if (wantedThickness != points) api::SetObjectLineThickness(object, PointsToFixed(wantedThickness));
  }
  if ((whole || (l.mask & 4)) && static_cast<int32_t>(l.fillPattern) != fill)
    api::SetObjectFillPattern(object, static_cast<int32_t>(l.fillPattern));
  // Bit 2 is the line colour, bit 8 the fill colour. As with text, a colour that cannot be read is
  // written anyway.
  uint8_t color = 0;
  if ((whole || (l.mask & 2)) && (!api::GetObjectLineColor(object, &color) || color != l.lineColor))
    api::SetObjectLineColor(object, static_cast<uint8_t>(l.lineColor));
  if ((whole || (l.mask & 8)) && (!api::GetObjectFillColor(object, &color) || color != l.fillColor))
    api::SetObjectFillColor(object, static_cast<uint8_t>(l.fillColor));
}

void ApplyBoxSize(ObjectId box, const StyleRecord* r) {
  // Works only while ApplyStyleToScope has raised the flag. Either of mask bits 1 and 2 brings in
  // both width and height.
  if (!g_applyBoxSize || !(Whole(r) || (r->box.mask & 3))) return;
  // A width of 100 points becomes 100 * 32768 = 3276800, the same unit in which GetObjectSize
  // reports, so the two can be compared directly.
  const FixedCoord width = PointsToFixed(r->box.width), height = PointsToFixed(r->box.height);
  FixedCoord w = 0, h = 0;
  if (!api::GetObjectSize(box, &w, &h) || (w == width && h == height)) return;
  api::SetObjectSize(box, width, height);
  // Number label and ports are placed after the size is set, because both depend on where the box
  // edges now lie.
  AlignBoxNumberLabel(box);
  RepositionBoxPorts(box);
}

void ApplyAutospace(ObjectId object, uint16_t mask, int16_t autospace, bool whole) {
  // An autospace of 0 means spacing is off, so existing port positions are left alone even in
  // whole mode.
  if (!(whole || (mask & 1)) || autospace == 0) return;
  // This call is handed the node alone. The name region of an entity is an object of its own, so
  // the ports on its top side are spread by a separate call.
  idef0::RespaceAllBoxSides(object);
  if (idef1x::IsEntity(object))
    if (const ObjectId name = FindRegion(object, kRegionEntityName)) idef0::SpreadPortsOnSide(0, name, 0, kSideTop);
}

void ApplyBridgeAndCurvature(ObjectId connector, uint16_t mask, int16_t bridges, int16_t curvature,
                             bool whole) {
  int16_t current = 0;
  // Here bit 2 selects the bridge style and bit 16 the curvature, in arrow options and
  // relationship options alike.
  if ((whole || (mask & 2)) && (!api::GetConnectorBridgeStyle(connector, &current) || current != bridges))
    api::SetConnectorBridgeStyle(connector, bridges);
  // The top bit is set before comparing as well as writing. A curvature of 4 gives 4 << 15 =
  // 0x20000, and with the bit 0x80020000; comparing without it would find a difference each time.
  const auto wanted = static_cast<int32_t>(static_cast<uint32_t>(PointsToFixed(curvature)) | kTopBit);
  if ((whole || (mask & 16)) && api::GetConnectorCurvature(connector) != wanted)
    api::SetConnectorCurvature(connector, wanted);
}

void ApplyIcomRole(ObjectId arrow, const StyleIcomRole& role, bool whole) {
  // Styles an arrow for the side role it plays: first its line, then its head, then the tunnels at
  // its ends.
  ApplyLineStyle(arrow, role.lines, whole);
  int32_t headWidth = 0, headLength = 0, shape = 0;
  int16_t labelWidth = 0, labelHeight = 0;
  // Head width and length are set together when either differs and either bit is selected. The
  // setter also takes shape and label size, so those are passed back as read.
  if (api::GetConnectorStyle(arrow, &headWidth, &headLength, &shape, &labelWidth, &labelHeight) &&
      (headWidth != role.headWidth || headLength != role.headLength) && (whole || (role.mask & (2 | 4))))
    api::SetConnectorStyle(arrow, role.headWidth, role.headLength, shape, labelWidth, labelHeight);
  // A tunnel is a separate object and does not follow its arrow's colour by itself. Both ends are
  // tried, and an end without a tunnel gives 0 and is skipped.
  if (whole || (role.lines.mask & 2))
    for (ObjectId box : {GetArrowSource(arrow), GetArrowTarget(arrow)})
      if (const ObjectId tunnel = idef0::FindArrowTunnel(box, arrow))
        api::SetObjectLineColor(tunnel, static_cast<uint8_t>(role.lines.lineColor));
}

void ReshapeSquiggle(ObjectId line, const StyleRecord* r) {
  ObjectId anchor = 0;
  // Does nothing unless squiggle or bullet settings are selected, or the line has no anchor.
  if (!(Whole(r) || (r->arrows.mask & (4 | 8))) || !idef0::GetSquiggleAnchor(line, &anchor)) return;
  ObjectId source = 0, destination = 0;
  api::GetConnectorEndObjects(line, 1, &source, &destination);
  // One end of the line is the anchor, so the label is whichever end is not.
  const ObjectId label = source == anchor ? destination : source;
  // ShapeSquiggle is given no record, so the wanted values are lent to it through options 8 and 7.
  // Both are put back afterwards, because applying a record to objects must not change the
  // settings for new ones. An early return added between these steps would leave them changed.
  const int32_t squiggle = GetOption(8), bullet = GetOption(7);
  SetOption(8, r->arrows.squiggles);
  SetOption(7, r->arrows.bullets);
  g_styleReshape = true;
  idef0::ShapeSquiggle(line, label, anchor);
  g_styleReshape = false;
  SetOption(8, squiggle);
  SetOption(7, bullet);
}

void ApplyToConnector(ObjectId connector, const StyleRecord* r) {
  const bool whole = Whole(r);
  // The role picks the branch: 1 of the four sides for an IDEF0 arrow, 5 for a relationship, 6 for
  // a squiggle. Role 0 leaves the connector untouched.
  const int16_t role = ArrowStyleRole(connector);
  if (IsSideRole(role)) {
    if (r->groups & RoleBit(role)) ApplyIcomRole(connector, r->roles[RoleIndex(role)], whole);
    if (r->groups & StyleGroup::ArrowOptions)
      ApplyBridgeAndCurvature(connector, r->arrows.mask, r->arrows.bridges, r->arrows.curvature, whole);
  } else if (role == 5) {
    if (!(r->groups & StyleGroup::Relationship)) return;
    // A relationship's kind decides whether it is solid or dashed.
    ApplyLineStyle(connector, r->relationshipLines, whole, idef1x::GetLineType(connector));
    const StyleRelationOptions& o = r->relationshipOptions;
    ApplyBridgeAndCurvature(connector, o.mask, o.bridges, o.curvature, whole);
  } else if (role == 6) {
    // A squiggle has no group bit of its own, so the arrow item mask and the mode decide inside
    // ReshapeSquiggle.
    ReshapeSquiggle(connector, r);
  }
}

void ApplyToRegion(ObjectId region, const StyleRecord* r) {
  uint32_t id = 0;
  // A region whose id cannot be read is skipped. The id then chooses between the simulation text
  // and the display text; other ids keep their look.
  if (!(r->groups & StyleGroup::Texts) || !api::GetRegionId(region, &id)) return;
  if (id == 225 || (id >= 200 && id <= 207) || (id >= 220 && id <= 223))
    ApplyTextStyle(region, r->simulation, Whole(r));
  else if (id == kRegionDetailReference || id == kRegionCost)
    ApplyTextStyle(region, r->display, Whole(r));
}

// What a code-104 node is for the style.
struct LabelNodeRole {
  // The kind tells ApplyToLabelNode which text applies; kNone leaves the node as it is. The role
  // may be 0 or something other than a side, so it is tested with IsSideRole before use. Squiggle
  // and anchor are filled in for kNetworkLabel alone.
  enum Kind { kNone, kPort, kNetworkLabel, kArrowLabel, kFreeLabel } kind = kNone;
  int16_t role = 0;
  ObjectId squiggle = 0;
  ObjectId anchor = 0;
};

// A port node takes its role from the side of its box at which the arrow
// it stands for meets the box. A label with arrows takes the role of the
// network its squiggle is anchored on (looked at only when a role group is
// applied), else of its first arrow.
LabelNodeRole ClassifyLabelNode(ObjectId node, uint16_t groups) {
  LabelNodeRole out;
  // A node with a non-zero rep id stands for a port, and that id is the box. This is tested first,
  // so such a node is never taken for a label.
  if (const ObjectId box = ReadRepId(node)) {
    const ObjectId arrow = api::GetNodeOwnedId(node);
    out.kind = LabelNodeRole::kPort;
    // When the owned object is not a connector, or does not meet the box, the role stays 0 and no
    // ICOM text is applied.
    if (api::QueryObjectKind(arrow) == kKindConnector) {
      const ObjectId port = GetEndPortAt(arrow, box);
      out.role = port != 0 ? GetPortSide(port) : 0;
    }
    return out;
  }
  if (!api::HasStandardLook(node)) return out;
  if (CountAttachedArrows(node) == 0) {
    out.kind = LabelNodeRole::kFreeLabel;
    return out;
  }
  const ObjectId first = GetFirstArrow(node);
  ObjectId anchor = 0;
  idef0::AnchorLinks links{};
  if ((groups & StyleGroup::AnyRole) && idef0::GetSquiggleAnchor(first, &anchor) &&
      idef0::GetAnchorLinks(anchor, &links)) {
    // The role of the first member of the network the anchor lies on.
    ObjectId first_member = 0;
    uint32_t size = 0;
    // Bytes 2 and 3 of the blob hold the member count, low byte first: 3 and 0 mean three members.
    // With no members the role becomes 0, and the label is still a network label but takes no role
    // style.
    if (idef0::GetNetworkBlobSize(links.root, &size)) {
      const uint8_t* blob = idef0::LoadNetworkBlob(size);
      if (blob && (blob[2] | blob[3] << 8) > 0)
        std::memcpy(&first_member, idef0::NetworkMemberTable(blob), sizeof first_member);
      // The first member's id was copied out above, since the blob must not be read after its
      // release.
      idef0::ReleaseNetworkBlob();
    }
    out.kind = LabelNodeRole::kNetworkLabel;
    out.role = first_member ? ArrowStyleRole(first_member) : 0;
    out.squiggle = first;
    out.anchor = anchor;
    return out;
  }
  out.kind = LabelNodeRole::kArrowLabel;
  out.role = ArrowStyleRole(first);
  return out;
}

void ApplyIcomCodeText(ObjectId node, const StyleText& code, bool whole) {
  // Rerouting follows a real text change, and waits while an arrow is in progress.
  if (ApplyTextStyle(node, code, whole) && GetMethodSettings().ArrowInProgress == 0)
    idef0::RerouteArrowsOfNode(node);
}

void ApplyToLabelNode(ObjectId node, const StyleRecord* r) {
  const bool whole = Whole(r);
  const LabelNodeRole c = ClassifyLabelNode(node, r->groups);
  // Both must hold: the role is a side, and that side's group is being applied. The test also
  // keeps RoleIndex from mapping an unknown role to output.
  const bool roleSelected = IsSideRole(c.role) && (r->groups & RoleBit(c.role));
  switch (c.kind) {
    case LabelNodeRole::kPort:
      if (roleSelected) {
        const StyleText& code = r->roles[RoleIndex(c.role)].code;
        ApplyIcomCodeText(node, code, whole);
        // The node and its code region are two objects with the same text style. Arrows are
        // rerouted for the node, not again for the region.
        if (const ObjectId region = FindRegion(node, kRegionIcomCode)) ApplyTextStyle(region, code, whole);
      }
      if (r->groups & StyleGroup::ArrowOptions) ApplyAutospace(node, r->arrows.mask, r->arrows.autospace, whole);
      break;
    case LabelNodeRole::kNetworkLabel:
      if (roleSelected) {
        const StyleText& label = r->roles[RoleIndex(c.role)].label;
        ApplyTextStyle(node, label, whole);
        // The squiggle and its anchor take the label's colour, thinnest.
        for (ObjectId part : {c.squiggle, c.anchor}) {
          api::SetObjectLineColor(part, static_cast<uint8_t>(label.color));
          api::SetObjectFillColor(part, static_cast<uint8_t>(label.color));
          api::SetObjectLineThickness(part, 0);
        }
      }
      break;
    case LabelNodeRole::kArrowLabel:
      // A label sitting directly on its arrows uses the role's code text, whereas a network label
      // uses the role's label text.
      if (roleSelected) ApplyIcomCodeText(node, r->roles[RoleIndex(c.role)].code, whole);
      if (r->groups & StyleGroup::ArrowOptions) ApplyAutospace(node, r->arrows.mask, r->arrows.autospace, whole);
      break;
    case LabelNodeRole::kFreeLabel:
      if (r->groups & StyleGroup::Texts) ApplyTextStyle(node, r->label, whole);
      break;
    case LabelNodeRole::kNone: break;
  }
}

void ApplyToNode(ObjectId node, const StyleRecord* r) {
  const bool whole = Whole(r);
  switch (GetMethodObjectCode(node)) {
    case kCodeActivityBox:
      if (r->groups & StyleGroup::Box) {
        ApplyTextStyle(node, r->box.boxText, whole);
        // The number is aligned again when its text was written, because a new font or size
        // changes the room it takes.
        if (const ObjectId number = FindRegion(node, kRegionBoxNumber))
          if (ApplyTextStyle(number, r->box.boxNumber, whole)) AlignBoxNumberLabel(node);
        // A box with a child page uses the decomposed lines, one without it the leaf lines.
        // ApplyBoxLineStyle therefore marks both sets.
        ApplyLineStyle(node, GetChildPage(node) ? r->box.decomposed : r->box.leaf, whole);
        ApplyBoxSize(node, r);
      }
      if (r->groups & StyleGroup::ArrowOptions) ApplyAutospace(node, r->arrows.mask, r->arrows.autospace, whole);
      break;
    case 102:
    case kCodeEntityBox:
    case kCodeEntityBoxSecond:
      if (r->groups & StyleGroup::Entity) {
        ApplyLineStyle(node, r->entityLines, whole);
        // The divider inside an entity shares the entity's line type and colours but is kept at
        // thickness 0, whatever the record says.
        if (const ObjectId divider = FindRegion(node, kRegionDivider))
          ApplyLineStyle(divider, r->entityLines, whole, -1, 0);
        ApplyTextStyle(node, r->attributeText, whole);
        if (const ObjectId name = FindRegion(node, kRegionEntityName)) ApplyTextStyle(name, r->entityName, whole);
        // Comes after border, divider and both texts are written, so the rebuild works with the
        // final style.
        if (g_refreshEntity) idef1x::RefreshEntityBox(node);
      }
      // Entities take their spacing from the relationship options; activity boxes use the arrow
      // options.
      if (r->groups & StyleGroup::Relationship)
        ApplyAutospace(node, r->relationshipOptions.mask, r->relationshipOptions.autospace, whole);
      break;
    case kCodeLabelNode:
      ApplyToLabelNode(node, r);
      break;
    case kCodeCategorySymbol:
      if (r->groups & StyleGroup::Entity) ApplyLineStyle(node, r->entityLines, whole);
      if (r->groups & StyleGroup::Relationship)
        ApplyAutospace(node, r->relationshipOptions.mask, r->relationshipOptions.autospace, whole);
      break;
    case kCodeRelationshipMarker:
      if (r->groups & StyleGroup::Relationship) ApplyTextStyle(node, r->relationshipName, whole);
      break;
    case kCodeDiscriminatorMarker:
      if (r->groups & StyleGroup::Entity) ApplyTextStyle(node, r->attributeText, whole);
      break;
    default: break;
  }
}

int16_t ApplyInScope(ObjectId object, void* record) {
  // Visitor for ForEachObjectInScope: record is the pointer that ApplyStyleToScope passed in, and
  // it must stay valid for the whole walk.
  ApplyStyleGroups(object, static_cast<StyleRecord*>(record));
  return 1;
}

}  // namespace

int16_t IsStyleReshapeActive() { return g_styleReshape ? 1 : 0; }

int16_t ArrowStyleRole(ObjectId connector) {
  if (api::QueryObjectKind(connector) != kKindConnector) return 0;
  // The target box is asked before the source. An arrow from one activity box to another is thus
  // styled by the side it enters: into the top of the second box it is a control, though it left
  // the first as an output. The source counts when the target is no activity box, and with neither
  // the role is 0.
  if (IsIdef0Page(api::GetContainer(connector)) && api::GetConnectorHeads(connector) == 1) {
    ObjectId box = GetArrowTarget(connector);
    if (!IsActivityBox(box)) {
      box = GetArrowSource(connector);
      if (!IsActivityBox(box)) return 0;
    }
    const ObjectId port = GetEndPortAt(connector, box);
    return port != 0 ? GetPortSide(port) : 0;
  }
  // Reached by connectors off IDEF0 pages and by those without exactly one head. The squiggle test
  // comes before the relationship test and wins if both would hold.
  ObjectId anchor = 0;
  if (idef0::GetSquiggleAnchor(connector, &anchor)) return 6;
  if (idef1x::IsRelationshipLine(connector)) return 5;
  return 0;
}

// Gives the group bits ApplyDefaultStyle puts in the record for one object; 0 means that no group
// concerns it.
uint16_t StyleGroupsForObject(ObjectId object) {
  switch (api::QueryObjectKind(object)) {
    case kKindRegion: {
      uint32_t id = 0;
      if (!api::GetRegionId(object, &id)) return 0;
      const bool text = id == kRegionDetailReference || id == kRegionCost || (id >= 200 && id <= 207) ||
                        id == 220 || id == 222 || id == 223 || id == 225;
      return text ? StyleGroup::Texts : 0;
    }
    case kKindNode:
      switch (GetMethodObjectCode(object)) {
        case kCodeActivityBox: return StyleGroup::Box;
        case kCodeLabelNode: {
          // AnyRole is passed so that ClassifyLabelNode looks at the squiggle's anchor; with no
          // role bit it would settle for the first arrow.
          const LabelNodeRole c = ClassifyLabelNode(object, StyleGroup::AnyRole);
          if (c.kind == LabelNodeRole::kFreeLabel) return StyleGroup::Texts;
          return IsSideRole(c.role) ? RoleBit(c.role) : 0;
        }
        case kCodeRelationshipMarker: return StyleGroup::Relationship;
        case 102:
        case kCodeEntityBox:
        case kCodeCategorySymbol:
        case kCodeEntityBoxSecond:
        case kCodeDiscriminatorMarker: return StyleGroup::Entity;
        default: return 0;
      }
    case kKindConnector: {
      const int16_t role = ArrowStyleRole(object);
      const uint16_t bit = RoleBit(role);
      // An arrow with a side role also needs the arrow options for bridges and curvature. A
      // relationship gets its own bit alone, which covers its options too.
      return IsSideRole(role) ? static_cast<uint16_t>(bit | StyleGroup::ArrowOptions) : bit;
    }
    default: return 0;
  }
}

void ApplyStyleGroups(ObjectId object, StyleRecord* record) {
  // Entry point for one object. Groups, applyMode and the item masks must be set before the call;
  // kinds other than region, connector and node are ignored.
  switch (api::QueryObjectKind(object)) {
    case kKindRegion: ApplyToRegion(object, record); break;
    case kKindConnector: ApplyToConnector(object, record); break;
    case kKindNode: ApplyToNode(object, record); break;
    default: break;
  }
}

void ApplyDefaultStyle(ObjectId object) {
  // Works on the current style itself, not on a copy. Groups go back to 0 afterwards but applyMode
  // stays 1, so the next user has to set it, as ApplyBoxLineStyle does.
  StyleRecord& s = CurrentStyle();
  ClearStyleChangeFlags(&s);
  s.groups = StyleGroupsForObject(object);
  s.applyMode = 1;
  ApplyStyleGroups(object, &s);
  s.groups = 0;
}

void ApplyBoxLineStyle(ObjectId box) {
  StyleRecord& s = CurrentStyle();
  ClearStyleChangeFlags(&s);
  s.groups = StyleGroup::Box;
  // Mode 0 confines the write to masked items. The mask 15 = 1 + 2 + 4 + 8 selects type with
  // thickness, line colour, fill pattern and fill colour.
  s.applyMode = 0;
  s.box.decomposed.mask = 15;
  s.box.leaf.mask = 15;
  ApplyStyleGroups(box, &s);
  s.groups = 0;
}

void ApplyBoxTextStyle(ObjectId box) {
  // Goes straight to the box text without touching groups or masks. The object kind is checked
  // before the method code is asked for.
  if (api::QueryObjectKind(box) == kKindNode && GetMethodObjectCode(box) == kCodeActivityBox)
    ApplyTextStyle(box, CurrentStyle().box.boxText, true);
}

void ApplyStyleToScope(StyleRecord* record) {
  if (record->applyToScope & kScopeSetCurrent) {
    const int16_t cursor = api::SetCursorMode(4);
    // The selection wins when both bits are set, then the page; with neither bit the whole model
    // is visited.
    const int16_t scope = (record->applyToScope & kScopeSelectionBit) ? kScopeSelection
                          : (record->applyToScope & kScopePageBit) ? kScopePage
                                                                   : kScopeModel;
    // These flags must be down again after the walk, because ApplyDefaultStyle runs through the
    // same functions and must not resize a new box.
    g_applyBoxSize = true;
    g_refreshEntity = true;
    ForEachObjectInScope(scope, kVisitAll, 0, ApplyInScope, record);
    g_applyBoxSize = false;
    g_refreshEntity = false;
    api::SetCursorMode(cursor);
  }
  // Independent of the branch above: a record can restyle existing objects, set the look of later
  // ones, or do both.
  if (record->applyToScope & kScopeSetFuture) MakeStyleCurrent(record);
}

void MakeStyleCurrent(const StyleRecord* record) {
  StyleRecord& s = CurrentStyle();
  // The record may already be the current style, and memcpy must not copy a block onto itself.
  if (record != &s) std::memcpy(&s, record, kStyleRecordSize);
  api::SetConnectorCurvature(0, PointsToFixed(s.arrows.curvature));
  SetOption(20, s.arrows.curvature);
  // One spacing option serves both methods, so the methodology decides whether the relationship or
  // the arrow setting fills it.
  const bool idef1xMethod = GetMethodSettings().Methodology == 1;
  SetOption(18, idef1xMethod ? s.relationshipOptions.autospace : s.arrows.autospace);
  api::SetConnectorBridgeStyle(0, s.arrows.bridges);
  SetOption(8, s.arrows.squiggles);
  SetOption(7, s.arrows.bullets);
}

}  // namespace method
