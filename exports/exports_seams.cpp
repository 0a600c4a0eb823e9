// Least bodies of the export calls (exports_seams.h).
#include "exports/exports_seams.h"

namespace exports {

// ---- install ----

int16_t FormatStatusText(void*) { return 0; }

// The command bodies from here to EditWorkPerformers do no work, ignore their arguments and return
// 1, so the result does not tell a caller that anything was changed.
int16_t EditCpnInscription(uint16_t) { return 1; }
int16_t CheckSyntax(int16_t) { return 1; }
int16_t OutputModel() { return 1; }
int16_t SetDetailHidden(int16_t) { return 1; }
int16_t DiscardPlaces() { return 1; }
int16_t EditExpression(uint32_t) { return 1; }
int16_t EditZraData() { return 1; }
int16_t ShowBranchJoinInfo() { return 1; }
int16_t ToggleAbcDurations() { return 1; }
int16_t RunFlatModelOptions() { return 1; }
int16_t RunHideDetail() { return 1; }
int16_t RunServiceModelDialog(uint16_t) { return 1; }
int16_t RunSimObjectDialog(uint16_t, uint16_t) { return 1; }
int16_t EditWorkObject() { return 1; }
int16_t EditWorkPerformers() { return 1; }

// ---- rules ----

void FreeBranchJoinTable() {}
// ---- events ----

void UpgradeWorkflowData(store::ObjectId) {}

// ---- hooks ----

void SetWorkflowDataVersion(store::ObjectId) {}

// ---- menus ----

int16_t GetBridgeCount() { return 0; }
void SelectNextBridge() {}
uint16_t GetBridgePopupId(int16_t) { return 0; }
// This and the two tests below answer 0 without looking at the model or the object, so a caller
// that asks first gets a refusal.
int16_t CanDiscardCpnPlaces() { return 0; }
int16_t IsCpnInscribable(uint32_t) { return 0; }
int16_t CanTakeFusionSet(uint32_t) { return 0; }

// ---- dialogs ----

int16_t GetOfferedBridges() { return 0; }
// The result is a string literal: not null for any code, valid for the whole run, and not to be
// freed or written to.
const char* GetBridgeName(int16_t) { return ""; }
int16_t FindBridgeCode(const char*) { return 0; }

// ---- reports ----

void WriteBranchJoinReport() {}

}  // namespace exports
