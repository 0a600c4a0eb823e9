// The least bodies of engine/edit_commands_seams.h.
#include "engine/edit_commands_seams.h"

namespace engine {

int16_t RecreateMasterObjectCopies(store::ObjectId) { return 1; }

}  // namespace engine
