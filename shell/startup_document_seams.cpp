// The document code's least bodies until it is built: Close empties the
// diagram without asking, Open does nothing, and no file can be loaded.
#include "shell/diagram_changed.h"
#include "shell/startup.h"
#include "shell/startup_seams.h"

namespace store {

void ClearDiagram() { shell::NewDiagram(shell::kNewResetTable); }

int16_t CloseDiagram(int16_t) {
  ClearDiagram();
  shell::SetDiagramChanged(0);
  return 1;
}

int16_t OpenDiagramCommand() { return 0; }

// -36: the I/O error code; nothing is shown.
int16_t LoadDiagramFile(const char*, win::HFILE*, int16_t) { return -36; }

}  // namespace store
