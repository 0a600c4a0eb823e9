// What the page members of the engine call interface need of the engine's
// services that are not built yet: the least that keeps them working.
#pragma once

namespace api {

// Whether a newly placed object grows its page to hold it (on until the
// switch is built).
bool IsAutoAdjustOn();

}  // namespace api
