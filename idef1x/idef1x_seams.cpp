// Least bodies of the IDEF1X calls (idef1x_seams.h).
#include "idef1x/idef1x_seams.h"

#include "method/method_codes.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"

namespace idef1x {

// ---- install ----

int16_t HandleDoubleClick(ObjectId) { return 1; }
void RefreshEntityBox(ObjectId) {}
void UpdateEntityDivider(ObjectId) {}

int16_t RunIntegrationDialog() { return 1; }
int16_t ToggleRelationship(ObjectId) { return 1; }
int16_t ToggleDiscriminator(ObjectId) { return 1; }
int16_t RunLegacyRelationshipCommand(ObjectId) { return 1; }

// ---- rules ----

void PrepareIdef1xDelete(ObjectId) {}
void Idef1xPasteFixups(ObjectId*, int16_t, ObjectId*, int16_t) {}
void Idef1xDuplicateFixups(ObjectId*, int16_t, ObjectId*, int16_t, ObjectId*, int16_t) {}
// ---- style ----

int16_t IsEntity(ObjectId object) {
  const int32_t code = method::GetMethodObjectCode(object);
  return code == method::kCodeEntityBox || code == method::kCodeEntityBoxSecond ? 1 : 0;
}

int16_t IsRelationshipLine(ObjectId line) {
  constexpr store::AttributeTag kRelationshipCode = 63513;
  uint32_t length = 0;
  int32_t code = 0;
  if (!store::GetAttributeItemSize(line, kRelationshipCode, &length) || length != sizeof code) return 0;
  store::GetAttributeItem(line, kRelationshipCode, &code, sizeof code);
  return code >= 100 && code <= 104 ? 1 : 0;
}

int32_t GetLineType(ObjectId line) {
  int32_t type = 0, fill = 0;
  int16_t thickness = 0, any = 0;
  return api::GetObjectLineStyle(line, &type, &thickness, &fill, &any) ? type : 1;
}
// ---- versions ----

void SaveArrowheadDefaults() {}
void StampPageTargetDatabase(ObjectId) {}
void SetRelationshipCardinality(ObjectId, int16_t, int16_t) {}
ObjectId GetDestinationLabel(ObjectId, int16_t) { return 0; }

}  // namespace idef1x
