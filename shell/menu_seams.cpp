#include "shell/menu_seams.h"

#include "engine/selection.h"

namespace shell {

// The saved selection arrives with the engine; until then nothing is saved.
int16_t MenuHavePreviousSelection() { return 0; }
int16_t MenuIsLabelObject(store::ObjectId) { return 0; }

}  // namespace shell
