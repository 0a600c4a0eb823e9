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

// ---- rules ----

void PrepareIdef1xDelete(ObjectId) {}
void Idef1xPasteFixups(ObjectId*, int16_t, ObjectId*, int16_t) {}
void Idef1xDuplicateFixups(ObjectId*, int16_t, ObjectId*, int16_t, ObjectId*, int16_t) {}

// ---- dialogs ----

void FillTargetDatabaseCombo(win::HWND, int) {}
void GetTargetDatabase(char* out, int capacity) {
  if (out && capacity > 0) out[0] = 0;
}
void ChangeTargetDatabase(const char*) {}

}  // namespace idef1x
