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

// ---- hooks ----

int16_t IsIdef1xObject(ObjectId) { return 0; }
void StoreArrowheadDefaults(int16_t) {}
void LoadArrowheadDefaults() {}
void ConvertIdef1xModel() {}

}  // namespace idef1x
