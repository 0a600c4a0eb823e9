// Least bodies of the IDEF0 calls (idef0_seams.h).
#include "idef0/idef0_seams.h"

#include "engine/text_variables.h"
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
// As without the hook: the variable shows as an empty text.
int16_t ResolveMethodVariable(ObjectId, char* buffer, const store::Rect*) {
  if (buffer) buffer[0] = 0;
  return engine::kVariableText;
}
int16_t DrawMethodVariablePicture(ObjectId, const char*, const store::Rect*) { return 0; }
int16_t FreeGlossaryStore() { return 1; }

int16_t BranchCommand() { return 1; }
int16_t JoinCommand() { return 1; }
int16_t LinkArrowsCommand() { return 1; }
int16_t BuildNodeTree() { return 1; }
int16_t EditGlossaryEntry(ObjectId) { return 1; }
int16_t RunGlossaryBrowser() { return 1; }
int16_t RunCostInformation(ObjectId) { return 1; }
int16_t RunActivityCenters() { return 1; }
int16_t ComputeCostRollUps() { return 1; }
int16_t UpdateCNumber(ObjectId) { return 1; }
// ---- rules ----

void DeleteGlossaryEntry(uint32_t) {}
void DeleteObjectGlossaryEntry(ObjectId) {}
void SyncObjectGlossaryEntry(ObjectId) {}

// ---- versions ----

int16_t SaveGlossaryItem(ObjectId) { return 1; }
void SaveCostSettings() {}
uint32_t CreateObjectGlossaryEntry(ObjectId, int16_t) { return 0; }
void SetActivityDefinition(ObjectId, const char*) {}
void ConvertOldGlossary() {}
// ---- events ----

void MergeGlossaryItem(ObjectId) {}
void RemapGlossaryLinks() {}

// ---- hooks ----

void LoadGlossaryItem() {}

// ---- menus ----

void CopyDictionaryPath(std::string* out) { out->clear(); }

// ---- dialogs ----

void GetCostSettingFields(int16_t fields[12]) {
  for (int i = 0; i < 12; ++i) fields[i] = 0;
}
const char* UnitNameAt(bool, int16_t) { return nullptr; }
int16_t UnitCodeAt(bool, int16_t) { return -1; }
int16_t UnitPosition(bool, int16_t) { return -1; }
void ReadPageAttributes(ObjectId, PageFormFields* out) { *out = PageFormFields{}; }
void ApplyPageAttributes(ObjectId, const PageFormFields*) {}

// ---- reports ----

void WriteGlossaryReport() {}
int16_t ImportCostFile(win::HFILE) { return 1; }
int16_t ImportGlossaryFile(win::HFILE) { return 1; }
int16_t ExportCostFile(win::HFILE, int16_t) { return 1; }
int16_t ExportGlossaryFile(win::HFILE) { return 1; }
// ---- boxes ----

void GetPageCNumber(ObjectId, char* out, size_t capacity) {
  if (out && capacity) out[0] = 0;
}

// ---- pushdown ----

void RegisterBackReference(int16_t, const char*, int16_t, ObjectId) {}

}  // namespace idef0

// ---- hierarchy ----
namespace idef0 {
void TransferIcomGlossaryEntry(ObjectId, ObjectId) {}
}  // namespace idef0
