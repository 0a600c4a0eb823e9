// The engine call interface: objects and their attributes: kinds, identity and links, geometry, visual and connector attributes.
#pragma once

#include "store/engine_interface_types.h"

namespace api {

}  // namespace api
