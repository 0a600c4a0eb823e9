#include "shell/menu_seams.h"

#include "engine/selection.h"

namespace shell {

// References, searches and the saved selection arrive with the engine;
// until then nothing is found or saved.
int16_t MenuCaretInTextReference() { return 0; }
int16_t MenuFindDone() { return 0; }
int16_t MenuHavePreviousSelection() { return 0; }
int16_t MenuIsLabelObject(store::ObjectId) { return 0; }

// The bars have no buttons yet.
void MenuRefreshBarStates() {}

}  // namespace shell
