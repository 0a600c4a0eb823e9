// The connector settings record: the defaults for new connectors and the
// change record of connector edits. -1 in a field leaves it unchanged when a
// record is applied.
#pragma once

#include <cstdint>

namespace engine {

struct ConnectorSettings {
  int16_t valid;
  int16_t headWidth;          // points
  int16_t headLength;         // points
  int16_t headAtDestination;  // head style
  int16_t headAtSource;       // head style
  int16_t clipMode;           // bit 0 source end, bit 1 destination end
  int16_t standard;
  int16_t locked;
  int16_t bridge;
  int16_t orientation;
  int16_t shape;
  int16_t labelWidth;
  int16_t labelHeight;
  int16_t curvature;          // points
};

// Fills the record from the Document Settings connector defaults.
void ConnectorSettingsFromDefaults(ConnectorSettings* out);
// The current defaults for new connectors.
void GetConnectorSettings(ConnectorSettings* out);

}  // namespace engine
