// Least bodies of the IDEF1X calls (idef1x_seams.h).
#include "idef1x/idef1x_seams.h"

namespace idef1x {

// ---- hooks ----

int16_t IsIdef1xObject(ObjectId) { return 0; }
void RefreshEntityBox(ObjectId) {}
void UpdateEntityDivider(ObjectId) {}
void StoreArrowheadDefaults(int16_t) {}
void LoadArrowheadDefaults() {}
void ConvertIdef1xModel() {}

}  // namespace idef1x
