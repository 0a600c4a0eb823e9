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
#include "engine/object_utilities.h"

#include <algorithm>
#include <cstdlib>

namespace idef0 {

// ---- install ----

int16_t FreeGlossaryStore() { return 1; }

int16_t BuildNodeTree() { return 1; }
int16_t EditGlossaryEntry(ObjectId) { return 1; }
int16_t RunGlossaryBrowser() { return 1; }
int16_t RunCostInformation(ObjectId) { return 1; }
int16_t RunActivityCenters() { return 1; }
// ---- rules ----

void DeleteGlossaryEntry(int32_t) {}
void DeleteObjectGlossaryEntry(ObjectId) {}
void SyncObjectGlossaryEntry(ObjectId) {}

// ---- versions ----

int16_t SaveGlossaryItem(ObjectId) { return 1; }
int32_t CreateObjectGlossaryEntry(ObjectId, int32_t) { return 0; }
void SetActivityDefinition(ObjectId, const char*) {}
void ConvertOldGlossary() {}
// ---- events ----

int16_t MergeGlossaryItem(ObjectId) { return 1; }
void RemapGlossaryLinks(ObjectId) {}

// ---- hooks ----

int16_t LoadGlossaryItem(ObjectId) { return 1; }

// ---- dialogs ----


// ---- reports ----

void WriteGlossaryReport() {}
int16_t ImportGlossaryFile(win::HFILE) { return 1; }
int16_t ExportGlossaryFile(win::HFILE) { return 1; }

// ---- browse ----

int16_t FindGlossaryEntry(int32_t, const char*, ObjectId, int32_t*) { return 0; }
ObjectId GetGlossaryEntryOwner(int32_t) { return 0; }

// ---- spelling ----

int32_t GetObjectGlossaryId(ObjectId) { return 0; }
char* GetGlossaryEntryDefinition(int32_t) { return engine::EmptyString(); }
void SetGlossaryEntryDefinition(int32_t, const char*) {}

// ---- hierarchy ----

void TransferIcomGlossaryEntry(ObjectId, ObjectId) {}

}  // namespace idef0
