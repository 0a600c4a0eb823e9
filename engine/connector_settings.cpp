#include "engine/connector_settings.h"

#include "engine/arrowheads.h"
#include "shell/settings_values.h"

namespace engine {

namespace {
// Whole points held as FixedCoord are the point count shifted left by 15.
int16_t FixedToPoints(int32_t v) { return static_cast<int16_t>(v >> 15); }
}  // namespace

void ConnectorSettingsFromDefaults(ConnectorSettings* out) {
  const shell::DocumentSettings& d = shell::GetDocumentSettings();
  out->valid = 1;
  out->headWidth = FixedToPoints(d.ConnW);
  out->headLength = FixedToPoints(d.ConnL);
  out->headAtDestination = d.ConnDst;
  out->headAtSource = d.ConnSrc;
  out->clipMode = d.ConnClip;
  out->standard = d.ConnStd;
  out->locked = d.ConnLock;
  out->bridge = d.ConnBridge;
  out->orientation = ConnectorOrientation(d.ConnSrc, d.ConnDst);
  out->shape = d.ConnShape;
  out->labelWidth = d.ConnTxtW;
  out->labelHeight = d.ConnTxtH;
  out->curvature = static_cast<int16_t>(d.ConnCurve);
}

void GetConnectorSettings(ConnectorSettings* out) {
  // The engine's own record of connector defaults (changed by connector
  // edits and the ribbon) takes over here; until then the defaults are the
  // Document Settings'.
  ConnectorSettingsFromDefaults(out);
}

}  // namespace engine
