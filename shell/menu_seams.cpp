#include "shell/menu_seams.h"

#include "engine/selection.h"

namespace shell {

// The recent-file list does not exist yet: nothing to take out or put in.
void SaveAndRemoveRecentFiles(win::HMENU) {}
void AddRecentFilesToMenu(win::HMENU) {}

// Tools, references, searches and the saved selection arrive with the
// router and the engine; until then nothing is chosen, found or saved.
int16_t MenuCurrentTool() { return 0; }
int16_t MenuMethodLayerFlag() { return 1; }
int16_t MenuCaretInTextReference() { return 0; }
int16_t MenuFindDone() { return 0; }
int16_t MenuHavePreviousSelection() { return 0; }
int16_t MenuIsLabelObject(store::ObjectId) { return 0; }

// The bars have no buttons yet.
void MenuRefreshBarStates() {}

}  // namespace shell
