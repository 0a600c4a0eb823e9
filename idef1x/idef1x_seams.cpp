// Least bodies of the IDEF1X calls (idef1x_seams.h).
#include "idef1x/idef1x_seams.h"

#include "method/method_codes.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"

namespace idef1x {

// ---- install ----

int16_t HandleDoubleClick(ObjectId) { return 1; }
// Leaves the box as it is, so a caller may run it for each selected entity without a change to the
// page.
void RefreshEntityBox(ObjectId) {}
void UpdateEntityDivider(ObjectId) {}

int16_t RunIntegrationDialog() { return 1; }
int16_t ToggleRelationship(ObjectId) { return 1; }
int16_t ToggleDiscriminator(ObjectId) { return 1; }
int16_t RunLegacyRelationshipCommand(ObjectId) { return 1; }

// ---- rules ----

void PrepareIdef1xDelete(ObjectId) {}
void Idef1xPasteFixups(ObjectId*, int16_t, ObjectId*, int16_t) {}
// The three lists are neither read nor changed, so what was duplicated goes on to the method's own
// rules as it came.
void Idef1xDuplicateFixups(ObjectId*, int16_t, ObjectId*, int16_t, ObjectId*, int16_t) {}
// ---- style ----

int32_t GetLineType(ObjectId line) {
  int32_t type = 0, fill = 0;
  int16_t thickness = 0, any = 0;
  // Only the type is used; the other three variables just give the call somewhere to write. When
  // the style can't be read the answer is 1.
  return api::GetObjectLineStyle(line, &type, &thickness, &fill, &any) ? type : 1;
}
// ---- versions ----

void SaveArrowheadDefaults() {}
void StampPageTargetDatabase(ObjectId) {}
void SetRelationshipCardinality(ObjectId, int16_t, int16_t) {}
// A caller must take 0 as "no label" before it uses the result as an object.
ObjectId GetDestinationLabel(ObjectId, int16_t) { return 0; }
// ---- events ----

void SetUpNewIdef1xObject(ObjectId) {}
void HandleIdef1xMove(ObjectId) {}
void DetachRelationship(ObjectId) {}
int16_t ReattachRelationship(ObjectId) { return 0; }
void SetReattachFlag(int16_t) {}
void ConvertPageDataTypes(ObjectId) {}
void RelayoutPageEntities(ObjectId, int16_t) {}
void DefineEntity(ObjectId, int16_t, int16_t) {}
void LoadArrowheadDefaults() {}

// ---- links ----

void DefineRelationship(ObjectId) {}
void DeleteEntityAttributeEntries(ObjectId) {}

// ---- hooks ----

void StoreArrowheadDefaults(int16_t) {}
void ConvertIdef1xModel() {}

// ---- dialogs ----

void FillTargetDatabaseCombo(win::HWND, int) {}
void GetTargetDatabase(char* out, int capacity) {
  // Writes just the terminator, and only when there is room for it: a capacity of 0 or a null
  // buffer is left alone.
  if (out && capacity > 0) out[0] = 0;
}
void ChangeTargetDatabase(const char*) {}

// ---- reports ----

void IntegrationReport() {}
int16_t ExportIntegrationMatrix(win::HFILE) { return 1; }
// The file is neither written nor closed here, so the handle stays the caller's to close.
int16_t ExportSqlDefinitions(win::HFILE) { return 1; }
int16_t ExportRepositoryScript(win::HFILE) { return 1; }
// ---- ports ----

int16_t IsRelationshipSetUpSuppressed() { return 0; }
int16_t IsBuildingCategorization() { return 0; }
int16_t EntityHasPrimaryKey(ObjectId) { return 0; }
ObjectId GetGenericEntity(ObjectId) { return 0; }
void UpdateCardinalityLabels(ObjectId) {}
// The 1 keeps the line that was just connected; a 0 would have the caller take it away.
int16_t SetUpNewRelationship(ObjectId, ObjectId, ObjectId) { return 1; }
void PlaceCardinalityLabel(ObjectId) {}
// ---- labels ----

int16_t IsAnchoredResizeOn() { return 0; }
int16_t IsDefiningNewEntity() { return 0; }
void CreateIdef1Entity(ObjectId, ObjectId) {}
// ---- shared bends ----

void RelationshipLineAdjust(ObjectId, int16_t*, store::FixedCoord*) {}
// ---- glsfile ----

int16_t GetAttributeDatatype(int32_t, char** type_name, int32_t* length, int32_t* precision) {
  // Each output may be null. Those given are cleared although the result is 0, so a caller never
  // holds an unset name pointer or stale sizes.
  if (type_name) *type_name = nullptr;
  if (length) *length = 0;
  if (precision) *precision = 0;
  return 0;
}
void SetAttributeDatatype(int32_t, const char*, int32_t, int32_t) {}

// ---- store ----

void RemoveIntegrationBindings(int32_t) {}
store::DataHandle PackAttributeDomain(int32_t, int32_t, const char*, const int32_t*, int32_t) {
  // No handle is allocated, so the caller has nothing to free.
  return 0;
}
int16_t UnpackAttributeDomain(store::DataHandle, int32_t*, int32_t*, char**, int32_t**, int32_t*) {
  // The outputs stay untouched here, unlike in GetAttributeDatatype, so they may be read only
  // after a result of 1.
  return 0;
}

}  // namespace idef1x
