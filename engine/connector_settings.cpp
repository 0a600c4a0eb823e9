/*
 * Converts connector settings between three forms: the document defaults, a working record mostly
 * in points, and the packed fields stored with a connector. One current record is shared by the
 * whole module and filled from the defaults on first use or after being invalidated;
 * PackConnectorData turns it into stored data, and ReadConnectorSettings goes the other way for an
 * existing connector. Clear and Merge treat a record as a set of changes in which one chosen value
 * means no change.
 */
#include "engine/connector_settings.h"

#include "engine/arrowheads.h"
#include "shell/settings_values.h"
#include "store/geometry.h"
#include "store/object_fields.h"

namespace engine {

using store::ObjectField;

namespace {
// Whole points held as FixedCoord are the point count shifted left by 15.
int16_t FixedToPoints(int32_t v) { return QuartersToPoints(store::FixedCoordToInt(v)); }

// Starts with valid 0, so the first access fills it from the document defaults.
ConnectorSettings g_current{};

// The fields after valid, for the field-by-field copies.
constexpr int16_t ConnectorSettings::*kFields[] = {
    &ConnectorSettings::headWidth,  &ConnectorSettings::headLength,
    &ConnectorSettings::headAtDestination, &ConnectorSettings::headAtSource,
    &ConnectorSettings::clipMode,   &ConnectorSettings::standard,
    &ConnectorSettings::locked,     &ConnectorSettings::bridge,
    &ConnectorSettings::orientation, &ConnectorSettings::shape,
    &ConnectorSettings::labelWidth, &ConnectorSettings::labelHeight,
    &ConnectorSettings::curvature};
}  // namespace

int16_t QuartersToPoints(int32_t quarters) {
  // Halves go toward the larger number on both sides of zero: 6 quarters give 2 and -6 give -1,
  // while 5 gives 1 and -7 gives -2.
  const int32_t whole = quarters >= 0 ? (quarters + 2) / 4 : -((-quarters + 1) / 4);
  return static_cast<int16_t>(whole);
}

void ConnectorSettingsFromDefaults(ConnectorSettings* out) {
  const shell::DocumentSettings& d = shell::GetDocumentSettings();
  out->valid = 1;
  out->headWidth = FixedToPoints(d.ConnW);
  out->headLength = FixedToPoints(d.ConnL);
  out->headAtDestination = d.ConnDst;
  out->headAtSource = d.ConnSrc;
  out->clipMode = d.ConnClip;
  out->standard = d.ConnStd ? 1 : 0;
  out->locked = d.ConnLock;
  out->bridge = d.ConnBridge;
  // Derived from the two head styles, not stored as a default of its own.
  out->orientation = ConnectorOrientation(d.ConnSrc, d.ConnDst);
  out->shape = store::ShapeCode::StraightConnector;
  // The settings hold the text box in points, the record in page units.
  out->labelWidth = static_cast<int16_t>(d.ConnTxtW * 4);
  out->labelHeight = static_cast<int16_t>(d.ConnTxtH * 4);
  out->curvature = static_cast<int16_t>(d.ConnCurve);
}

// Hands out the shared record itself, so changes made through the pointer apply to every later use
// until the record is invalidated.
ConnectorSettings* EditCurrentConnectorSettings() {
  if (!g_current.valid) ConnectorSettingsFromDefaults(&g_current);
  return &g_current;
}

void GetCurrentConnectorSettings(ConnectorSettings* out) { *out = *EditCurrentConnectorSettings(); }

// Only the valid mark is cleared; the next access overwrites all edits with the defaults.
void InvalidateConnectorSettings() { g_current.valid = 0; }

int16_t ReadConnectorSettings(store::ObjectId connector, ConnectorSettings* out) {
  if (!store::IsConnector(connector)) return 0;
  auto field = [connector](ObjectField f) { return store::GetObjectField(connector, f); };
  const int32_t flags = field(ObjectField::ConnectorFlags);
  out->valid = 1;
  // Read as unsigned, since sizes above 32767 quarters would otherwise turn negative: 40000 gives
  // 10000 points.
  out->headWidth = QuartersToPoints(static_cast<uint16_t>(field(ObjectField::HeadWidth)));
  out->headLength = QuartersToPoints(static_cast<uint16_t>(field(ObjectField::HeadLength)));
  out->headAtDestination = static_cast<int16_t>(field(ObjectField::HeadAtDestination));
  out->headAtSource = static_cast<int16_t>(field(ObjectField::HeadAtSource));
  // Flags of 0x2B, for example, split into clip mode 3, locked 1, bridge 0x20 and standard 0.
  out->clipMode = static_cast<int16_t>(flags & kConnectorClipBits);
  out->standard = (flags & kConnectorStandardHeads) ? 1 : 0;
  out->locked = (flags & kConnectorLocked) ? 1 : 0;
  out->bridge = static_cast<int16_t>(flags & kConnectorBridgeBits);
  out->orientation = static_cast<int16_t>(field(ObjectField::Orientation));
  out->shape = static_cast<int16_t>(field(ObjectField::Shape));
  store::ObjectGeometry text{};
  store::GetTextGeometry(connector, &text);
  out->labelWidth = store::FixedCoordToInt(text.width);
  out->labelHeight = store::FixedCoordToInt(text.height);
  // The top bit marks a curvature as present and is removed before conversion; without it the
  // result is 0 whatever the other bits hold.
  const auto curvature = static_cast<uint32_t>(field(ObjectField::Curvature));
  out->curvature = (curvature & 0x80000000u)
                       ? FixedToPoints(static_cast<int32_t>(curvature & 0x7FFFFFFFu))
                       : 0;
  return 1;
}

void PackConnectorData(store::ConnectorData* out) {
  ConnectorSettings s{};
  GetCurrentConnectorSettings(&s);
  *out = store::ConnectorData{};
  out->headAtDestination = static_cast<uint8_t>(s.headAtDestination);
  out->headAtSource = static_cast<uint8_t>(s.headAtSource);
  // The masks keep clip mode and bridge within their own bits, so neither can disturb the standard
  // and locked flags.
  out->connectorFlags = static_cast<uint8_t>((s.clipMode & kConnectorClipBits) |
                                             (s.standard ? kConnectorStandardHeads : 0) |
                                             (s.locked ? kConnectorLocked : 0) |
                                             (s.bridge & kConnectorBridgeBits));
  // Worked out again from the heads, so an edit to them cannot leave the record's own orientation
  // stale in the stored data.
  out->orientation = static_cast<uint8_t>(ConnectorOrientation(s.headAtSource, s.headAtDestination));
  // Points become page units times four, in FixedCoord, with the top bit set: 3 points are stored
  // as 12 units. Zero or negative values store 0, meaning no curve.
  out->curvature = s.curvature > 0
                       ? static_cast<int32_t>(0x80000000u |
                                              static_cast<uint32_t>(store::IntToFixedCoord(1)) *
                                                  static_cast<uint32_t>(s.curvature) * 4u)
                       : 0;
  // Fits 16 bits up to kMaxHeadPoints: 16383 points are 65532 quarters.
  out->headWidth = static_cast<uint16_t>(s.headWidth * 4);
  out->headLength = static_cast<uint16_t>(s.headLength * 4);
}

// Prepares an empty change record when value is the no-change mark, usually followed by setting
// the fields to be edited. Fields are reached through kFields, so one missing there would be
// skipped here and in the merge.
void ClearConnectorSettings(ConnectorSettings* out, int16_t value) {
  out->valid = 0;
  for (auto f : kFields) out->*f = value;
}

void MergeConnectorSettings(const ConnectorSettings& source, ConnectorSettings* target,
                            int16_t value) {
  // Set even if no field is copied. With value -1, a source holding only headWidth 6 changes the
  // target's head width and leaves the rest.
  target->valid = 1;
  for (auto f : kFields)
    if (source.*f != value) target->*f = source.*f;
}

}  // namespace engine
