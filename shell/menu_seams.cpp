#include "shell/menu_seams.h"

#include "engine/selection.h"

namespace shell {

// The recent-file list does not exist yet: nothing to put in.
void AddRecentFilesToMenu(win::HMENU) {}

// References, searches and the saved selection arrive with the engine;
// until then nothing is found or saved.
int16_t MenuCaretInTextReference() { return 0; }
int16_t MenuFindDone() { return 0; }
int16_t MenuHavePreviousSelection() { return 0; }
int16_t MenuIsLabelObject(store::ObjectId) { return 0; }

}  // namespace shell
