// The attribute members of the engine call interface: colours, line and
// fill, the free-label look, flags, shapes taken from a model, and the
// connector attributes with the defaults of new connectors.
#include <vector>

#include "engine/arrowheads.h"
#include "engine/attribute_defaults.h"
#include "engine/connector_drawing.h"
#include "engine/connector_editing.h"
#include "engine/connector_geometry.h"
#include "engine/connector_settings.h"
#include "engine/object_geometry.h"
#include "engine/object_paths.h"
#include "engine/object_utilities.h"
#include "engine/orthogonal_route.h"
#include "engine/rendering.h"
#include "engine/text_block.h"
#include "engine/text_variables.h"
#include "store/engine_interface_objects.h"
#include "store/engine_interface_objects_internal.h"
#include "store/geometry.h"
#include "store/hook_table.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace api {

using store::ObjectField;
using store::RoutePoint;

namespace {

using detail::IsLiveKind;
using detail::kConnector;
using detail::kNodeOrRegion;
using detail::kPage;
using detail::LiveKind;
using detail::RefreshRibbonFor;

// Gives the raw stored word without checking the id or its kind. A caller must know that the field
// has a meaning for this object, which is why most functions below test LiveKind or IsConnector
// first.
int32_t Field(ObjectId id, ObjectField f) { return store::GetObjectField(id, f); }

// ---- Colours ----
constexpr int kLineColorShift = 24;
// The colour word packs the line index in bits 24 to 31, fill in 16 to 23 and text in 8 to 15. The
// lowest byte belongs to none of them and has to survive each change.
constexpr int kFillColorShift = 16;
constexpr int kTextColorShift = 8;

uint32_t ColorWordOf(ObjectId id) { return static_cast<uint32_t>(Field(id, ObjectField::Color)); }
// Clears the one byte at shift, then puts the index there. Word 0x01020304 with shift 16 and index
// 9 gives 0x01090304. The mask is built from an unsigned constant so that shifting by 24 stays
// well defined.
uint32_t WithIndex(uint32_t word, int shift, uint8_t index) {
  return (word & ~(0xFFu << shift)) | (static_cast<uint32_t>(index) << shift);
}
// The narrowing cast drops the bytes above the wanted one: 0x01020304 shifted by 16 is 0x0102, and
// the cast leaves 2.
uint8_t IndexOf(uint32_t word, int shift) { return static_cast<uint8_t>(word >> shift); }

// A live object whose colour word is set: an object without colours has no
// single colour to change.
bool HasColors(ObjectId id) { return LiveKind(id) != 0 && ColorWordOf(id) != 0; }

// Shared by the three single-colour setters, which differ just in the shift. An object with a
// colour word of zero is refused with 0; SetObjectColors has no such test and can give it its
// first colours.
Result SetOneColor(ObjectId id, int shift, uint8_t index) {
  if (!HasColors(id)) return 0;
  store::SetObjectField(id, ObjectField::Color, static_cast<int32_t>(WithIndex(ColorWordOf(id), shift, index)));
  engine::InvalidateObject(id);
  return 1;
}

// On a refusal the output is left as it was, so callers have to look at the result before using
// the index.
Result GetOneColor(ObjectId id, int shift, uint8_t* index) {
  if (!HasColors(id) || index == nullptr) return 0;
  *index = IndexOf(ColorWordOf(id), shift);
  return 1;
}

// ---- Line thickness in whole points ----
// The hairline is stored as one page unit.
constexpr FixedCoord kHairline = 8192;
// One point is 0x8000 in these units, so this is half a point.
constexpr FixedCoord kStandardThickness = 0x4000;
// Zero points stands for the hairline and not for no line; 2 points gives 0x10000. The shift is
// done on an unsigned value because shifting a negative signed one is not well defined in older
// C++.
FixedCoord ThicknessFromPoints(int16_t points) {
  return points == 0 ? kHairline : static_cast<FixedCoord>(static_cast<uint32_t>(points) << 15);
}
// Whole points rounding at the half: the hairline gives 0, the standard
// half-point line 1.
int16_t PointsFromThickness(FixedCoord thickness) {
  // Bit 14 is the half point, so adding it rounds up. 0xC000, one and a half points, gives 1 + 1 =
  // 2; 0x8000 gives 1 + 0 = 1; the hairline 0x2000 has neither bit and gives 0.
  return static_cast<int16_t>((thickness >> 15) + ((thickness >> 14) & 1));
}

// Fill patterns with a colour rule of their own.
constexpr int32_t kFillHollow = 1;
// SetObjectLineStyle compares the requested fill with these two codes and adjusts the fill colour
// to match. SetObjectFillPattern stores a code without touching the colour.
constexpr int32_t kFillSolidWindow = 20;

// Writes one raw attribute field of a live object and redraws it.
Result SetLookField(ObjectId id, ObjectField f, int32_t value) {
  // There is no branch for id 0 here, so the setters built on this function do not edit the
  // defaults for new objects; SetObjectLineStyle does.
  if (LiveKind(id) == 0) return 0;
  // Invalidated on both sides of the write, since a new thickness can change the area the object
  // covers: the first call marks the old look, the second the new one.
  engine::InvalidateObject(id);
  store::SetObjectField(id, f, value);
  engine::InvalidateObject(id);
  RefreshRibbonFor(id);
  return 1;
}

// ---- Connectors ----
bool IsConnector(ObjectId id) { return IsLiveKind(id, kConnector); }
uint32_t ConnectorFlagsOf(ObjectId id) { return static_cast<uint32_t>(Field(id, ObjectField::ConnectorFlags)); }
// The reference leads straight into the engine's current settings, so assigning to a member is all
// it takes to change a default. The connector functions below come here when the id is 0.
engine::ConnectorSettings& Defaults() { return *engine::EditCurrentConnectorSettings(); }

// Only the low eight bits are stored; higher bits in flags are dropped.
void WriteConnectorFlags(ObjectId id, uint32_t flags) {
  store::SetObjectField(id, ObjectField::ConnectorFlags, static_cast<int32_t>(flags & 0xFF));
}

// Changes the connector's flag bits under mask, re-routes it when asked and
// redraws it.
void ChangeConnectorFlags(ObjectId id, uint32_t mask, uint32_t bits, bool reroute) {
  engine::InvalidateObject(id);
  // Bits outside mask keep their value, and stray bits in the argument cannot leak past it. Flags
  // 1011 with mask 0011 and bits 0001 become 1001 in binary.
  WriteConnectorFlags(id, (ConnectorFlagsOf(id) & ~mask) | (bits & mask));
  // Re-routing comes after the flags are stored, so that it works with the new ones, and before
  // the second invalidation, so that the new course is what gets redrawn.
  if (reroute) engine::ReshapeConnector(id);
  engine::InvalidateObject(id);
}

// Masks first, so a caller may pass the whole flag word as well as the bridge bits alone. A value
// that is neither space nor arc reads as style 0.
int16_t BridgeStyleOf(int32_t bits) {
  bits &= engine::kConnectorBridgeBits;
  return bits == engine::kBridgeSpace ? 1 : bits == engine::kBridgeArc ? 2 : 0;
}
// The inverse of BridgeStyleOf for styles 0, 1 and 2. Any other style clears the bridge bits and
// does not fail.
int16_t BridgeBitsOf(int16_t style) {
  return static_cast<int16_t>(style == 1 ? engine::kBridgeSpace : style == 2 ? engine::kBridgeArc : 0);
}

// A range test: it relies on the connector shape codes lying together between these two, both
// included.
bool IsConnectorShape(int32_t shape) {
  return shape >= store::ShapeCode::StraightConnector && shape <= store::ShapeCode::CurvedSideConnector;
}

// The packed record: head at destination, head at source, flag bits, head
// code, curvature.
constexpr int kPackedHeadAtDestination = 0;
constexpr int kPackedHeadAtSource = 1;
// Offset 3 steps over the flag bits at offset 2, which the head functions leave untouched.
constexpr int kPackedOrientation = 3;

}  // namespace

// ---- Visual attributes ----

Result SetObjectLineColor(ObjectId id, uint8_t index) { return SetOneColor(id, kLineColorShift, index); }
Result SetObjectFillColor(ObjectId id, uint8_t index) { return SetOneColor(id, kFillColorShift, index); }
Result SetObjectTextColor(ObjectId id, uint8_t index) { return SetOneColor(id, kTextColorShift, index); }
Result GetObjectLineColor(ObjectId id, uint8_t* index) { return GetOneColor(id, kLineColorShift, index); }
Result GetObjectFillColor(ObjectId id, uint8_t* index) { return GetOneColor(id, kFillColorShift, index); }
Result GetObjectTextColor(ObjectId id, uint8_t* index) { return GetOneColor(id, kTextColorShift, index); }

// Id 0 changes the defaults for new objects. The lambda is shared so that both targets keep their
// own lowest byte: 0x01020304 with 5, 6 and 7 becomes 0x05060704.
Result SetObjectColors(ObjectId id, uint8_t line, uint8_t fill, uint8_t text) {
  auto combine = [&](uint32_t word) {
    return WithIndex(WithIndex(WithIndex(word, kLineColorShift, line), kFillColorShift, fill), kTextColorShift,
                     text);
  };
  if (id == 0) {
    uint32_t& word = engine::DefaultVisualAttributes().color;
    word = combine(word);
    return 1;
  }
  if (LiveKind(id) == 0) return 0;
  store::SetObjectField(id, ObjectField::Color, static_cast<int32_t>(combine(ColorWordOf(id))));
  return 1;
}

Result GetObjectColors(ObjectId id, uint8_t* line, uint8_t* fill, uint8_t* text) {
  // The outputs are checked before anything is written, so a refused call leaves all three as they
  // were. Id 0 skips the live test because it names the defaults.
  if (!line || !fill || !text || (id != 0 && LiveKind(id) == 0)) return 0;
  const uint32_t word = id == 0 ? engine::DefaultVisualAttributes().color : ColorWordOf(id);
  *line = IndexOf(word, kLineColorShift);
  *fill = IndexOf(word, kFillColorShift);
  *text = IndexOf(word, kTextColorShift);
  return 1;
}

// Thickness comes back in rounded whole points, so a half-point line reads as 1 and writing that
// back through SetObjectLineStyle makes it a full point. The last output is 1 when there is a line
// type or a fill, whatever the thickness.
Result GetObjectLineStyle(ObjectId id, int32_t* lineType, int16_t* thickness, int32_t* fill, int16_t* any) {
  if (!lineType || !thickness || !fill || !any || (id != 0 && LiveKind(id) == 0)) return 0;
  store::VisualAttributes v{};
  if (id == 0) {
    v = engine::DefaultVisualAttributes();
  } else {
    store::ReadObjectVisuals(id, &v);
  }
  *lineType = v.lineType;
  *thickness = PointsFromThickness(v.thickness);
  *fill = v.fill;
  *any = (v.lineType != 0 || v.fill != 0) ? 1 : 0;
  return 1;
}

Result SetObjectLineStyle(ObjectId id, int32_t lineType, int16_t thickness, int32_t fill, int16_t apply) {
  if (id != 0 && LiveKind(id) == 0) return 0;
  store::VisualAttributes v{};
  if (id == 0) {
    v = engine::DefaultVisualAttributes();
  } else {
    // The current attributes are read first because the whole record is written back; members not
    // set below must keep their values.
    store::ReadObjectVisuals(id, &v);
  }
  // Outside the apply test on purpose of effect: the thickness is stored even when line type and
  // fill are switched off to 0.
  v.thickness = ThicknessFromPoints(thickness);
  if (apply) {
    v.lineType = lineType;
    v.fill = static_cast<uint16_t>(fill);
    // Hollow resets the fill index to 0. The solid window fill instead sets the low four bits of
    // the index and keeps the high four: 0x03 becomes 0x0F, 0x12 becomes 0x1F.
    if (fill == kFillHollow) v.color = WithIndex(v.color, kFillColorShift, 0);
    if (fill == kFillSolidWindow) v.color |= 0x0Fu << kFillColorShift;
  } else {
    v.lineType = 0;
    v.fill = 0;
  }
  if (id == 0) {
    engine::DefaultVisualAttributes() = v;
  } else {
    store::WriteObjectVisuals(id, &v);
  }
  RefreshRibbonFor(id);
  return 1;
}

// Takes the thickness in stored units, not in points as SetObjectLineStyle does, so fractions such
// as the half point can be set here.
Result SetObjectLineThickness(ObjectId id, FixedCoord thickness) {
  return SetLookField(id, ObjectField::Thickness, thickness);
}
Result SetObjectLineType(ObjectId id, int32_t lineType) { return SetLookField(id, ObjectField::LineType, lineType); }
Result SetObjectFillPattern(ObjectId id, int32_t fill) { return SetLookField(id, ObjectField::Fill, fill); }

Result SetStandardNodeLook(ObjectId id) {
  if (!IsLiveKind(id, kNodeOrRegion)) return 0;
  // The thickness first: its snapshot keeps the text block as it was
  // before the wrap mode changes inside it.
  store::SetObjectField(id, ObjectField::Thickness, kStandardThickness);
  // The combined mask equals neither OMIT nor NOBOUND, so this call does not redraw by itself. The
  // invalidation at the end of the function does that, once the wrap mode is set too.
  SetObjectFlagAndRedraw(id, store::ObjectFlag::NOBOUND | store::ObjectFlag::NOSIZING |
                                 store::ObjectFlag::NO_TEXT_WRAP, 1);
  const store::BlockHandle block = engine::GetOrCreateTextBlock(id);
  // Without a block the wrap mode is skipped, and the function still reports success.
  if (block) engine::SetTextBlockField(block, engine::TextBlockField::WrapMode, -1);
  engine::InvalidateObject(id);
  return 1;
}

Result HasStandardLook(ObjectId id) { return engine::IsLabelObject(id) ? 1 : 0; }

Result SetObjectFlagAndRedraw(ObjectId id, uint32_t mask, int16_t on) {
  if (LiveKind(id) == 0) return 0;
  // An exact comparison, not a bit test: a mask that combines one of these flags with others
  // causes no redraw, and the caller has to invalidate.
  const bool redraw = mask == store::ObjectFlag::OMIT || mask == store::ObjectFlag::NOBOUND;
  // Invalidated before and after: hidden or unframed, the object covers a
  // different area.
  if (redraw) engine::InvalidateObject(id);
  if (!store::SetObjectFlags(id, mask, on)) return 0;
  if (redraw) engine::InvalidateObject(id);
  // Runs once the flag is stored, for a page and for this exact mask. Setting the flag passes 0,
  // clearing it passes 1.
  if (mask == 0x4000 && LiveKind(id) == kPage) engine::DropOrRestoreMasterPage(id, on ? 0 : 1);
  return 1;
}

void SetPageTemplateFlag(ObjectId page, int16_t on) {
  if (IsLiveKind(page, kPage)) SetObjectFlagAndRedraw(page, store::ObjectFlag::TEMPLATE, on);
}

// Stops at the first refusal: if the third of five objects is refused, two are passed on, and the
// last two are left out without being asked about. A label object cannot serve as the source.
int16_t ApplyNodeShape(const ObjectId* list, int16_t count, ObjectId source, int16_t takeSize) {
  if (list == nullptr || count <= 0 || !IsLiveKind(source, kNodeOrRegion) || engine::IsLabelObject(source))
    return 0;
  // The objects up to the first the method layer refuses.
  int16_t allowed = 0;
  while (allowed < count && store::CallFilterCopyToPageHook(list[allowed], source)) ++allowed;
  return engine::ChangeShapesLike(list, allowed, source, takeSize);
}

// ---- Connector attributes ----

int16_t GetConnectorHeads(ObjectId id) {
  if (id == 0) return static_cast<int16_t>(Defaults().orientation & 0xFF);
  return LiveKind(id) ? static_cast<int16_t>(Field(id, ObjectField::Orientation)) : 0;
}

// Stores the head code alone. The styles at the two ends are not adjusted to it, whereas
// SetConnectorHeadAtEnd derives the code from the styles.
Result SetConnectorHeads(ObjectId id, int16_t code) {
  if (id == 0) {
    Defaults().orientation = static_cast<int16_t>(code & 0xFF);
    return 1;
  }
  if (!IsConnector(id)) return 0;
  store::SetObjectField(id, ObjectField::Orientation, code & 0xFF);
  engine::InvalidateObject(id);
  return 1;
}

int16_t GetConnectorHeadAtEnd(ObjectId id, int16_t atDestination) {
  if (id == 0) return atDestination ? Defaults().headAtDestination : Defaults().headAtSource;
  if (LiveKind(id) == 0) return 0;
  return static_cast<int16_t>(Field(id, atDestination ? ObjectField::HeadAtDestination : ObjectField::HeadAtSource));
}

void SetConnectorHeadAtEnd(ObjectId id, int16_t atDestination, int16_t style) {
  if (id == 0) {
    engine::ConnectorSettings& d = Defaults();
    (atDestination ? d.headAtDestination : d.headAtSource) = static_cast<int16_t>(style & 0xFF);
    // The code depends on both heads, so it is worked out again after either one changes. Source
    // goes first in the argument order.
    d.orientation = engine::ConnectorOrientation(d.headAtSource, d.headAtDestination);
    RefreshRibbonFor(0);
    return;
  }
  // The head fields share their bytes with a node's state: connectors only.
  if (!IsConnector(id)) return;
  engine::InvalidateObject(id);
  store::SetObjectField(id, atDestination ? ObjectField::HeadAtDestination : ObjectField::HeadAtSource, style & 0xFF);
  // The style must already be stored here, because the code is computed from both heads as read
  // back from the connector.
  store::SetObjectField(id, ObjectField::Orientation,
                        engine::ConnectorOrientation(engine::GetSourceHead(id), engine::GetDestinationHead(id)));
  engine::InvalidateObject(id);
  RefreshRibbonFor(id);
}

// A packed record takes precedence over the id. Without a record, id 0 gives 0 and not the default
// head that GetConnectorHeadAtEnd would return.
int16_t GetConnectorHeadStyle(ObjectId id, const uint8_t* record, int16_t atDestination) {
  if (record != nullptr) return record[atDestination ? kPackedHeadAtDestination : kPackedHeadAtSource];
  if (id == 0) return 0;
  return GetConnectorHeadAtEnd(id, atDestination);
}

void SetConnectorHeadStyle(ObjectId id, uint8_t* record, int16_t atDestination, int16_t style) {
  if (record != nullptr) {
    record[atDestination ? kPackedHeadAtDestination : kPackedHeadAtSource] = static_cast<uint8_t>(style);
    // Keeps the head code in the record in step with its two styles. Just the record's bytes
    // change; no object is written or redrawn.
    record[kPackedOrientation] = static_cast<uint8_t>(
        engine::ConnectorOrientation(record[kPackedHeadAtSource], record[kPackedHeadAtDestination]));
    return;
  }
  if (id != 0) SetConnectorHeadAtEnd(id, atDestination, style);
}

int32_t GetConnectorCurvature(ObjectId id) {
  if (id == 0) return Defaults().curvature;
  return LiveKind(id) ? Field(id, ObjectField::Curvature) : 0;
}

void SetConnectorCurvature(ObjectId id, int32_t curvature) {
  if (id == 0) {
    // The default is kept in converted form, while a connector's own field takes the argument as
    // it comes.
    Defaults().curvature = store::QuarterUnitsToInt(store::FixedCoordToInt(curvature));
    return;
  }
  // The curvature's bytes are a node's point list and outline: connectors
  // only.
  if (!IsConnector(id)) return;
  engine::InvalidateObject(id);
  store::SetObjectField(id, ObjectField::Curvature, curvature);
  engine::InvalidateObject(id);
}

Result IsConnectorClipped(ObjectId id) {
  if (id == 0) return Defaults().clipMode != 0 ? 1 : 0;
  if (!IsConnector(id)) return 0;
  return (ConnectorFlagsOf(id) & engine::kConnectorClipBits) != 0 ? 1 : 0;
}

Result SetConnectorClipped(ObjectId id, int16_t on) {
  if (id == 0) {
    Defaults().clipMode = on ? engine::kConnectorClipBits : 0;
    return 1;
  }
  if (!IsConnector(id)) return 0;
  // Re-routed as well as redrawn, since clipping decides where the line ends.
  ChangeConnectorFlags(id, engine::kConnectorClipBits, on ? engine::kConnectorClipBits : 0, true);
  return 1;
}

Result IsConnectorLocked(ObjectId id) {
  if (id == 0) return Defaults().locked != 0 ? 1 : 0;
  if (!IsConnector(id)) return 0;
  return (ConnectorFlagsOf(id) & engine::kConnectorLocked) != 0 ? 1 : 0;
}

Result SetConnectorLocked(ObjectId id, int16_t on) {
  if (id == 0) {
    Defaults().locked = on;
    return 1;
  }
  if (!IsConnector(id)) return 0;
  ChangeConnectorFlags(id, engine::kConnectorLocked, on ? engine::kConnectorLocked : 0, true);
  return 1;
}

Result GetConnectorBridgeStyle(ObjectId id, int16_t* style) {
  if (style == nullptr || (id != 0 && !IsConnector(id))) return 0;
  *style = BridgeStyleOf(id == 0 ? Defaults().bridge : static_cast<int32_t>(ConnectorFlagsOf(id)));
  return 1;
}

Result SetConnectorBridgeStyle(ObjectId id, int16_t style) {
  if (id == 0) {
    Defaults().bridge = BridgeBitsOf(style);
    return 1;
  }
  if (!IsConnector(id)) return 0;
  // No re-routing here: the style change asks for a redraw alone.
  ChangeConnectorFlags(id, engine::kConnectorBridgeBits, static_cast<uint32_t>(BridgeBitsOf(style)), false);
  return 1;
}

Result GetConnectorStyle(ObjectId id, int32_t* headWidth, int32_t* headLength, int32_t* shape,
                         int16_t* labelWidth, int16_t* labelHeight) {
  if (!headWidth || !headLength || !shape || !labelWidth || !labelHeight) return 0;
  // Filled locally first, so the outputs stay untouched when the settings cannot be read.
  engine::ConnectorSettings s{};
  if (id == 0) {
    engine::GetCurrentConnectorSettings(&s);
  } else if (!IsConnector(id) || !engine::ReadConnectorSettings(id, &s)) {
    return 0;
  }
  *headWidth = s.headWidth;
  *headLength = s.headLength;
  *shape = s.shape;
  *labelWidth = s.labelWidth;
  *labelHeight = s.labelHeight;
  return 1;
}

Result SetConnectorStyle(ObjectId id, int32_t headWidth, int32_t headLength, int32_t shape,
                         int16_t labelWidth, int16_t labelHeight) {
  // Cut to 16 bits before the range test, so that the value tested is the value stored.
  const auto shapeWord = static_cast<int16_t>(shape);
  if (!IsConnectorShape(shapeWord) || (id != 0 && !IsConnector(id))) return 0;
  if (id == 0) {
    engine::ConnectorSettings& d = Defaults();
    d.headWidth = static_cast<int16_t>(headWidth);
    d.headLength = static_cast<int16_t>(headLength);
    d.shape = shapeWord;
    d.labelWidth = labelWidth;
    d.labelHeight = labelHeight;
  } else {
    engine::ConnectorSettings change{};
    // The record starts out cleared with -1, not zero, and just the five members this call owns
    // are then filled in before it is applied.
    engine::ClearConnectorSettings(&change, -1);
    change.headWidth = static_cast<int16_t>(headWidth);
    change.headLength = static_cast<int16_t>(headLength);
    change.shape = shapeWord;
    change.labelWidth = labelWidth;
    change.labelHeight = labelHeight;
    engine::InvalidateObject(id);
    engine::ApplyConnectorSettings(id, change);
    engine::InvalidateObject(id);
  }
  RefreshRibbonFor(id);
  return 1;
}

Result GetConnectorEndObjects(ObjectId id, int16_t attached, ObjectId* source, ObjectId* destination) {
  if (!IsConnector(id) || source == nullptr || destination == nullptr) return 0;
  ObjectId s = 0, d = 0;
  // Found into locals, so the caller's variables change only on success. The engine's result is
  // handed back as it is and not turned into 1.
  const int16_t result = engine::LookupConnectorEnds(id, attached, &s, &d);
  if (!result) return 0;
  *source = s;
  *destination = d;
  return result;
}

Result SetConnectorEndObjects(ObjectId id, ObjectId sourceNode, ObjectId sourceEnd, ObjectId destinationNode,
                              ObjectId destinationEnd) {
  // The two node arguments serve as checks: both must be live nodes, but what gets stored are the
  // end objects, which may be nodes or regions.
  if (!IsConnector(id) || !IsLiveKind(sourceNode, detail::kNode) || !IsLiveKind(destinationNode, detail::kNode) ||
      !IsLiveKind(sourceEnd, kNodeOrRegion) || !IsLiveKind(destinationEnd, kNodeOrRegion))
    return 0;
  engine::InvalidateObject(id);
  store::SetObjectField(id, ObjectField::SourceEnd, static_cast<int32_t>(sourceEnd));
  store::SetObjectField(id, ObjectField::DestinationEnd, static_cast<int32_t>(destinationEnd));
  engine::InvalidateObject(id);
  return 1;
}

Result GetConnectorOtherEnd(ObjectId node, ObjectId connector, ObjectId* other, int16_t* head) {
  if (!IsLiveKind(node, kNodeOrRegion) || !IsConnector(connector) || other == nullptr || head == nullptr) return 0;
  ObjectId source = 0, destination = 0;
  if (!engine::LookupConnectorEnds(connector, 0, &source, &destination)) return 0;
  // The ends are compared as enclosing nodes, so a region may be passed in place of its node. If
  // both ends are the same node, it counts as the source.
  const ObjectId owner = engine::GetEnclosingNode(node);
  const bool atSource = owner == source;
  if (!atSource && owner != destination) return 0;
  const int16_t code = static_cast<int16_t>(Field(connector, ObjectField::Orientation));
  int16_t seen = code;
  // A head at one end points away from the node at the other end.
  if (code == 1) seen = atSource ? 1 : 2;
  // Tests the stored code and not seen, so the line above cannot be undone. From the source 1
  // stays 1 and 2 stays 2; from the destination they swap. Other codes pass through unchanged.
  if (code == 2) seen = atSource ? 2 : 1;
  *other = atSource ? destination : source;
  *head = seen;
  return 1;
}

Result GetConnectorPoints(ObjectId id, int16_t* count, RoutePoint* buffer, int16_t capacity) {
  if (!IsConnector(id) || Field(id, ObjectField::Shape) != store::ShapeCode::StraightConnector || count == nullptr ||
      buffer == nullptr || capacity <= 0)
    return 0;
  std::vector<RoutePoint> route(static_cast<size_t>(capacity));
  store::ConnectorData data{};
  int16_t n = 0;
  if (!engine::ReadConnectorRoute(id, &data, route.data(), capacity, &n)) return 0;
  // An unclipped connector runs to the centres of its end objects, so the first and last points
  // are replaced by those centres. An end with no object keeps its stored point.
  if (n > 0 && (data.connectorFlags & engine::kConnectorClipBits) == 0) {
    const auto source = static_cast<ObjectId>(Field(id, ObjectField::SourceEnd));
    const auto destination = static_cast<ObjectId>(Field(id, ObjectField::DestinationEnd));
    if (source) engine::GetObjectCenterPoint(source, &route[0].x, &route[0].y);
    if (destination) engine::GetObjectCenterPoint(destination, &route[n - 1].x, &route[n - 1].y);
  }
  std::copy(route.begin(), route.begin() + n, buffer);
  *count = n;
  return 1;
}

Result SetConnectorPoints(ObjectId id, int16_t count, const RoutePoint* points) {
  if (!IsConnector(id) || Field(id, ObjectField::Shape) != store::ShapeCode::StraightConnector || count < 0 ||
      count > engine::kMaxRoutePoints || (count >= 2 && points == nullptr))
    return 0;
  // Fewer than two points cannot form a line, so this means going back to no route of its own. The
  // points may be null in this case.
  if (count < 2) {
    engine::DropConnectorRoute(id, 1);
    return 1;
  }
  engine::InvalidateObject(id);
  // The new route replaces the old one only once it is stored.
  if (!engine::SetConnectorRoute(id, count, points)) return 0;
  // The order matters: a locked route is straightened first, the ends are clipped on the final
  // segments, and the bounds are taken from the clipped result. The last invalidation then covers
  // the new area.
  if (ConnectorFlagsOf(id) & engine::kConnectorLocked)
    engine::StraightenConnectorRoute(id, engine::kRouteRebuilt, 0, nullptr);
  engine::ClipConnectorEnds(id);
  engine::UpdateConnectorBounds(id);
  engine::InvalidateObject(id);
  return 1;
}

Result ClipConnectorEndPoints(ObjectId id, int32_t, int16_t count, RoutePoint* points) {
  if (!IsConnector(id) || count < 2 || points == nullptr) return 0;
  ObjectId source = 0, destination = 0;
  if (!engine::LookupConnectorEnds(id, 1, &source, &destination)) return 0;
  // Each end is handled with its neighbouring point. With two points the neighbour of the last is
  // the first, already processed here. The result returned is that of the destination end alone.
  engine::ClipToOutline(&points[1], &points[0], source, 1);
  return engine::ClipToOutline(&points[count - 2], &points[count - 1], destination, 1);
}

// The engine qualifier is needed: without it the name would refer to this function and call
// itself.
Result IsHiddenConnector(ObjectId id) { return IsConnector(id) && engine::IsHiddenConnector(id) ? 1 : 0; }

}  // namespace api
