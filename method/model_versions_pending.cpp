// Least bodies of the version checks until they are built: every model is
// read as it stands and saved without stamps.
#include "method/model_versions.h"

namespace method {

int16_t CheckModelVersions(win::HFILE, int16_t, int16_t, store::ObjectId) { return 1; }
int16_t StampModelVersions(win::HFILE, int16_t) { return 1; }
void ConvertModel(store::ObjectId) {}
void ConvertMasterPage(store::ObjectId) {}
void ConvertDiagramAttributes() {}
int16_t RunConversionTimerStep() { return 1; }
uint32_t ConvertOldDate(const char*) { return 0; }
int16_t AssignMasterToEachPage(store::ObjectId, store::ObjectId) { return 1; }

}  // namespace method
