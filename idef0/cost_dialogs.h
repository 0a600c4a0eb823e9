// Cost Information (6666) and Activity Centers (905).
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "store/store_types.h"

namespace idef0 {

// Command 10104 with the current object; only for an activity box.
int16_t RunCostInformation(store::ObjectId object);
// Command 10105.
int16_t RunActivityCenters();
// 1 when the control's text is a plain decimal number, else 0 after
// correcting it.
int16_t ValidateNumberField(win::HWND control);

}  // namespace idef0
