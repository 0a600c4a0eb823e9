// Least bodies of the IDEF0 calls (idef0_seams.h).
#include "idef0/idef0_seams.h"

#include <cstdlib>

#include "method/deferred_task.h"
#include "method/method_codes.h"
#include "idef0/arrow_labels.h"
#include "idef0/icom_codes.h"
#include "method/method_settings.h"
#include "store/engine_interface.h"
#include <string>
#include "method/new_page_type.h"
#include "method/node_labels.h"
#include "store/attribute_items.h"

#include <algorithm>
#include <cstdlib>

namespace idef0 {

// ---- install ----

int16_t OnVertexMoved(int16_t, FixedCoord*) { return 1; }
int16_t OnSegmentVertexMoved(int16_t, FixedCoord*) { return 1; }
int16_t AdjustArrowRoute(ObjectId, int16_t*, FixedCoord*) { return 1; }
int16_t KeepIdMap(store::DataHandle, store::DataHandle, int32_t) { return 1; }
int16_t FreeGlossaryStore() { return 1; }

int16_t BranchCommand() { return 1; }
int16_t JoinCommand() { return 1; }
int16_t LinkArrowsCommand() { return 1; }
int16_t TunnelCommand(ObjectId) { return 1; }
int16_t BuildNodeTree() { return 1; }
int16_t EditGlossaryEntry(ObjectId) { return 1; }
int16_t RunGlossaryBrowser() { return 1; }
int16_t RunCostInformation(ObjectId) { return 1; }
int16_t RunActivityCenters() { return 1; }
int16_t ComputeCostRollUps() { return 1; }
int16_t PushDown() { return 1; }
// ---- rules ----

void DeleteGlossaryEntry(uint32_t) {}
void DeleteObjectGlossaryEntry(ObjectId) {}
void SyncObjectGlossaryEntry(ObjectId) {}
void ReleaseIdMap() {}

// ---- style ----

ObjectId FindArrowTunnel(ObjectId, ObjectId) { return 0; }

// ---- versions ----

void RemapInsertedPage(ObjectId) {}
int16_t SaveGlossaryItem(ObjectId) { return 1; }
void SaveCostSettings() {}
uint32_t CreateObjectGlossaryEntry(ObjectId, int16_t) { return 0; }
void SetActivityDefinition(ObjectId, const char*) {}
void ConvertOldGlossary() {}
// ---- events ----

int16_t ArrowHasTunnel(ObjectId, int16_t) { return 0; }
ObjectId ToggleArrowTunnel(ObjectId, int16_t) { return 0; }
void LoadPageAs(ObjectId) {}
void MergeGlossaryItem(ObjectId) {}
void RemapGlossaryLinks() {}
void UpdateInsertedDictionaryLinks(ObjectId) {}

// ---- hooks ----

void LoadGlossaryItem() {}

// ---- dialogs ----

void GetCostSettingFields(int16_t fields[12]) {
  for (int i = 0; i < 12; ++i) fields[i] = 0;
}
const char* UnitNameAt(bool, int16_t) { return nullptr; }
int16_t UnitCodeAt(bool, int16_t) { return -1; }
int16_t UnitPosition(bool, int16_t) { return -1; }

// ---- reports ----

void WriteGlossaryReport() {}
int16_t ImportCostFile(win::HFILE) { return 1; }
int16_t ImportGlossaryFile(win::HFILE) { return 1; }
int16_t ExportCostFile(win::HFILE, int16_t) { return 1; }
int16_t ExportGlossaryFile(win::HFILE) { return 1; }
// ---- router ----

int16_t IsPushDownActive() { return 0; }

}  // namespace idef0

// ---- hierarchy ----
namespace idef0 {
void TransferIcomGlossaryEntry(ObjectId, ObjectId) {}
}  // namespace idef0
