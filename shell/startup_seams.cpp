// The least bodies of the later parts that the start-up, the frame and the
// shell commands call (see startup_seams.h).
#include "shell/startup_seams.h"

#include "platform/user/user.h"

namespace shell {

void ShowEditedTextScrollBar() {}
void UpdateEditedTextScrollBar() {}

}  // namespace shell

namespace engine {

int16_t InitSelectionList() { return 1; }

}  // namespace engine
