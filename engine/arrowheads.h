// Arrowhead styles of connectors.
#pragma once

#include <cstdint>

namespace engine {

// The orientation code that follows from the two head styles: 0 no head,
// 1 a head at the destination only, 2 at the source only, 3 at both.
int16_t ConnectorOrientation(int16_t sourceHead, int16_t destinationHead);

}  // namespace engine
