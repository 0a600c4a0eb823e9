// The Connector Attributes dialog (Set Arrow Attributes..., dialog 618) and
// the ribbon's two arrowhead combos: the settings of the selected
// connectors or of the connectors to come, shown, edited and applied.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/connector_settings.h"
#include "platform/win_types.h"
#include "platform/user/user_types.h"
#include "store/store_types.h"

namespace engine {

constexpr int16_t kHeadStyleCount = 26;
// The combos' order of the 26 head styles (style 0 is no head).
int16_t HeadStyleToIndex(int16_t style);
int16_t HeadIndexToStyle(int16_t index);

// The dialog's record; -1 is unchanged or mixed.
struct ConnectorAttributesRecord {
  int16_t current, future, currentAllowed;
  int16_t sourceHeadIndex, destinationHeadIndex;
  int16_t standardHeads, mixed, curvature, shape, locked, bridge;
  int16_t clip;  // 1 edge, 0 centre
  int16_t headWidth, headLength;  // points
  int16_t textWidth, textHeight;  // page units
};
ConnectorAttributesRecord RecordFromSettings(const ConnectorSettings& s);
ConnectorSettings SettingsFromRecord(const ConnectorAttributesRecord& r);

// The objects of the list that pass the filter flags (0x1 no nodes, 0x2 no
// connectors, 0x8 no coarse nodes, 0x10 no port nodes, 0x20 nodes with
// regions only, 0x40 connectors with regions only, 0x80/0x100 no regions
// inside another listed object, 0x200 not the current object, 0x400 no
// attached nodes, 0x800/0x1000 no regions of nodes/connectors, 0x2000
// regions with regions only). 1 when at least one passes.
int16_t FilterObjectList(std::vector<store::ObjectId>* out, const store::ObjectId* list, int32_t count,
                         uint16_t flags);

// Command 179: runs dialog 618 on the selected connectors (or the settings
// of new connectors) and applies the result in one Undo step. 1.
int16_t ConnectorAttributesCommand();

// The ribbon's head combos (cell type 24 the destination head, any other
// the source head).
void SetHeadFromRibbon(win::HWND combo, int16_t cellType);
void SyncRibbonHeads();
void FillRibbonHeadCombos(win::HWND bars);
void FillHeadCombo(win::HWND combo);
void DrawHeadItem(const win::DRAWITEMSTRUCT* item, int16_t isSource, int16_t inRibbon);

}  // namespace engine
