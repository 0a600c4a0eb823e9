// The engine call interface: the engine's services: undo brackets, commands, messages and prompts, picks, page windows, documents and files.
#pragma once

#include "store/engine_interface_types.h"

namespace api {

}  // namespace api
