// Least bodies of the IDEF1X calls (idef1x_seams.h).
#include "idef1x/idef1x_seams.h"

namespace idef1x {

// ---- install ----

int16_t HandleDoubleClick(ObjectId) { return 1; }
void RefreshEntityBox(ObjectId) {}
void UpdateEntityDivider(ObjectId) {}

int16_t RunIntegrationDialog() { return 1; }
int16_t ToggleRelationship(ObjectId) { return 1; }
int16_t ToggleDiscriminator(ObjectId) { return 1; }
int16_t RunLegacyRelationshipCommand(ObjectId) { return 1; }

// ---- events ----

int16_t IsIdef1xObject(ObjectId) { return 0; }
int16_t GetArrowRelationshipCode(ObjectId) { return 0; }
void SetUpNewIdef1xObject(ObjectId) {}
void HandleIdef1xMove(ObjectId) {}
void DetachRelationship(ObjectId) {}
int16_t ReattachRelationship(ObjectId) { return 0; }
void SetReattachFlag(int16_t) {}
void ConvertPageDataTypes(ObjectId) {}
void RelayoutPageEntities(ObjectId, int16_t) {}
void DefineEntity(ObjectId, int16_t, int16_t) {}
void LoadArrowheadDefaults() {}

}  // namespace idef1x
