// The diagram-changed flag of the open document. The start-up and document
// code own it; until then it is kept here.
#pragma once

#include <cstdint>

namespace shell {

int16_t GetDiagramChanged();
void SetDiagramChanged(int16_t changed);

}  // namespace shell
