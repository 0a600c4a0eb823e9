// The engine call interface: the one header the method layer and every
// subsystem above the engine use to read and change drawing objects, pages,
// lists, texts and the engine's services. Its members never expose records,
// field numbers or list heads; each checks the kinds it is handed, speaks
// points or FixedCoord as it says, redraws what it changed and answers 1 or 0,
// changing nothing on failure.
#pragma once

#include "store/engine_interface_objects.h"
#include "store/engine_interface_pages.h"
#include "store/engine_interface_services.h"
#include "store/engine_interface_types.h"
