// The engine call interface: pages, creating, deleting and restructuring objects, object lists, the current object and the selection, texts, text settings and the engine defaults.
#pragma once

#include "store/engine_interface_types.h"

namespace api {

}  // namespace api
