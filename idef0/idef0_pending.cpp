// Least bodies of names declared at their owners before the owners are
// built; each owner replaces its entry and this file goes when it empties.
#include "idef0/icom_codes.h"

namespace idef0 {

ObjectId GetIcomCodeLabel(ObjectId) { return 0; }

}  // namespace idef0
