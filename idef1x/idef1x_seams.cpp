// Least bodies of the IDEF1X calls (idef1x_seams.h).
#include "idef1x/idef1x_seams.h"

namespace idef1x {

// ---- rules ----

void PrepareIdef1xDelete(ObjectId) {}
void Idef1xPasteFixups(ObjectId*, int16_t, ObjectId*, int16_t) {}
void Idef1xDuplicateFixups(ObjectId*, int16_t, ObjectId*, int16_t, ObjectId*, int16_t) {}

}  // namespace idef1x
