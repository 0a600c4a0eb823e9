// What the method layer calls of the simulation and workflow exports that
// are not built yet. Each keeps today's program working with the least
// body; its owner replaces it.
#pragma once

#include <cstdint>
#include "store/store_types.h"

namespace exports {

// ---- install ----

// The FormatStatusText hook: names simulation and CPN objects in the
// status line; 0 leaves the line to the engine.
int16_t FormatStatusText(void* status);

// The CPN and workflow commands of the method menus.
int16_t EditCpnInscription(uint16_t commandId);
int16_t CheckSyntax(int16_t report);
int16_t OutputModel();
int16_t SetDetailHidden(int16_t hide);
int16_t DiscardPlaces();
int16_t EditExpression(uint32_t object);
int16_t EditZraData();
int16_t ShowBranchJoinInfo();
int16_t ToggleAbcDurations();
int16_t RunFlatModelOptions();
int16_t RunHideDetail();
// The ServiceModel attribute, entity and resource settings (11214-11216).
int16_t RunServiceModelDialog(uint16_t commandId);
int16_t RunSimObjectDialog(uint16_t titleId, uint16_t itemTag);
int16_t EditWorkObject();
int16_t EditWorkPerformers();

// ---- rules ----

// Frees the branch/join analysis table when there is one; nothing for now.
void FreeBranchJoinTable();
// ---- events ----

// Upgrades the workflow data of the page and its descendants after a read.
void UpgradeWorkflowData(store::ObjectId page);

// ---- hooks ----

// Stamps the object with the workflow data version; nothing for now.
void SetWorkflowDataVersion(store::ObjectId object);

// ---- menus ----
// The number of bridges the bridge library offers; 0 for now.
int16_t GetBridgeCount();
// Makes the next offered bridge current; nothing for now.
void SelectNextBridge();
// The popup id of the bridge's menu; 0 for now.
uint16_t GetBridgePopupId(int16_t bridge);
// 1 when the CPN places of the model can be discarded; 0 for now.
int16_t CanDiscardCpnPlaces();
// 1 when the object can take a CPN inscription; 0 for now.
int16_t IsCpnInscribable(uint32_t object);
// 1 when the object can take a fusion set; 0 for now.
int16_t CanTakeFusionSet(uint32_t object);

// ---- dialogs ----

// The bridges the library offers, bits 1, 2 and 4; none for now.
int16_t GetOfferedBridges();
// The name of the bridge of that bit; empty for now.
const char* GetBridgeName(int16_t code);
// The code of the bridge of that name; 0 for now.
int16_t FindBridgeCode(const char* name);

// ---- reports ----

// Row 9 of the report table; writes nothing for now.
void WriteBranchJoinReport();

}  // namespace exports
