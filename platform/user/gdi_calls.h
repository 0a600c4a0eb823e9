// The drawing calls the window layer makes itself: erasing backgrounds with
// the class brush and the default control colours.
#pragma once

#include "platform/gdi/gdi.h"
