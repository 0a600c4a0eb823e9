// The platform clock: the one source of GetTickCount, GetCurrentTime,
// GetLocalTime and WaitTicks (and of timers, which read GetTickCount).
//
// By default it is the real clock: ticks are milliseconds of the monotonic
// system clock, the time of day is the host's local time. A test switches to
// a stepped clock that starts at a given tick count and date-time and moves
// only when the test advances it (or when program code waits on it with
// WaitTicks), so timing-dependent code runs the same on every run.
#pragma once

#include "platform/kernel/kernel.h"

namespace win {

// Switches to a stepped clock reading `startTick` and `start` (its dayOfWeek
// is ignored and computed). Dates are plain calendar dates: no time zone and
// no daylight-saving jump ever applies to a stepped clock.
void UseSteppedClock(DWORD startTick, const LocalTime& start);
// Back to the real clock.
void UseRealClock();
bool IsClockStepped();

// Moves a stepped clock on by `milliseconds` (nothing on the real clock).
void AdvanceClock(DWORD milliseconds);

// Called after every advance of a stepped clock with the new tick count, so
// the window layer can run timers that came due. One slot; null clears it.
using ClockAdvancedHook = void (*)(DWORD tickCount);
void SetClockAdvancedHook(ClockAdvancedHook hook);

}  // namespace win
