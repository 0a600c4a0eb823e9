// The connector settings record: the current settings new connectors get,
// what is read from a connector, and the change record of connector edits.
// -1 in a field leaves it unchanged when a record is applied or merged.
#pragma once

#include <cstdint>

#include "store/object_table.h"
#include "store/store_types.h"

namespace engine {

struct ConnectorSettings {
  int16_t valid;
  int16_t headWidth;          // points
  int16_t headLength;         // points
  int16_t headAtDestination;  // head style
  int16_t headAtSource;       // head style
  int16_t clipMode;           // bit 0 source end, bit 1 destination end (0 centre, 3 edge)
  int16_t standard;
  int16_t locked;
  int16_t bridge;             // 0, 0x10 space, 0x20 arc
  int16_t orientation;
  int16_t shape;              // 20, 21, 22
  int16_t labelWidth;         // text box, page units
  int16_t labelHeight;        // text box, page units
  int16_t curvature;          // points; 0 none
};

// ConnectorFlags bits besides the clip bits.
constexpr int32_t kConnectorStandardHeads = 0x04;
constexpr int32_t kConnectorLocked = 0x08;
constexpr int32_t kConnectorBridgeBits = 0x30;
constexpr int32_t kConnectorClipBits = 0x03;

// Page units (or any quarter count) to points: a remainder of 2 or 3
// rounds up.
int16_t QuartersToPoints(int32_t quarters);
// The largest point values the stored fields hold: head sizes and text box
// are 16-bit page units, the curvature 31 bits of FixedCoord.
constexpr int32_t kMaxHeadPoints = 16383;
constexpr int32_t kMaxTextBoxPoints = 8191;
constexpr int32_t kMaxCurvaturePoints = 32767;

// Fills the record from the Document Settings connector defaults.
void ConnectorSettingsFromDefaults(ConnectorSettings* out);
// A copy of the current settings, filled from the defaults first when they
// are invalid.
void GetCurrentConnectorSettings(ConnectorSettings* out);
// The current settings themselves (filled when invalid), for the edits that
// change them.
ConnectorSettings* EditCurrentConnectorSettings();
// Makes the current settings invalid: the next use refills them from the
// Document Settings.
void InvalidateConnectorSettings();

// A connector's settings; 0 for an object that is no connector.
int16_t ReadConnectorSettings(store::ObjectId connector, ConnectorSettings* out);
// The current settings in the stored connector layout (heads, flags,
// orientation, curvature, head sizes; the rest zero).
void PackConnectorData(store::ConnectorData* out);
// valid 0 and every other field the value.
void ClearConnectorSettings(ConnectorSettings* out, int16_t value);
// target valid 1; every source field that differs from value is copied.
void MergeConnectorSettings(const ConnectorSettings& source, ConnectorSettings* target,
                            int16_t value);

}  // namespace engine
