/*
 * Keeps one flag, 0 at the start, exactly as set.
 */
#include "shell/diagram_changed.h"

namespace shell {

namespace {
int16_t g_changed = 0;
}

int16_t GetDiagramChanged() { return g_changed; }
void SetDiagramChanged(int16_t changed) { g_changed = changed; }

}  // namespace shell
