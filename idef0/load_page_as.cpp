// Load Page As: an inserted IDEF0 page taken into the hierarchy.
#include "idef0/load_page_as.h"

namespace idef0 {

void LoadPageAs(ObjectId) {}
void ReplacePage(ObjectId, ObjectId) {}
int16_t ConfirmReplacePage(ObjectId) { return 1; }
int16_t IntegrateAsChild(ObjectId, const char*) { return 0; }
ObjectId FindBoxForNodeNumber(ObjectId) { return 0; }
ObjectId FindPageByNodeLabel(const char*) { return 0; }
void UpdateInsertedDictionaryLinks(ObjectId) {}

}  // namespace idef0
