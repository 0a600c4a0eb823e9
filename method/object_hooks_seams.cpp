// The least bodies of the method layer's object event services.
#include "method/object_hooks_seams.h"

namespace method {

void PropagateObjectText(store::ObjectId) {}

}  // namespace method
