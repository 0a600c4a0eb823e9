// The platform clock (see clock.h).
#include "platform/kernel/clock.h"

#include <chrono>
#include <ctime>
#include <mutex>
#include <thread>

namespace win {
namespace {

// Answers tick and date questions either from the host or from a stepped count that moves by
// explicit advances. One shared state, guarded by its mutex, holds the mode, the starting point
// and the elapsed milliseconds. Stepped ticks and stepped dates both derive from that one elapsed
// count, so they cannot drift apart. A wait in stepped mode becomes an advance, which also calls
// the hook.
struct ClockState {
  std::mutex mutex;
  bool stepped = false;
  DWORD startTick = 0;
  int64_t startSeconds = 0;  // the start date-time as seconds of a plain calendar
  uint64_t elapsedMs = 0;
  ClockAdvancedHook hook = nullptr;
};

ClockState& State() {
  // Never deleted, so a clock call during static destruction still finds a live mutex.
  static ClockState* state = new ClockState;
  return *state;
}

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day last: January and February belong to the
  // year before. For 2000-03-01, era is 5 and doe is 0, giving 5 * 146097 - 719468 = 11017.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

LocalTime FromSeconds(int64_t seconds) {
  // Rounds down rather than toward zero, so rest stays within 0 to 86399: second -1 gives day -1
  // and 23:59:59.
  int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
  int64_t rest = seconds - days * 86400;
  // Civil date from a day count.
  int64_t z = days + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing; the last day of an era, 146096, becomes 145999 and so
  // year 399, not 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  LocalTime t{};
  // Undoes the March-based year: January and February move on to the next calendar year.
  t.year = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2));
  t.month = static_cast<int>(m);
  t.day = static_cast<int>(d);
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  // 1970-01-01 was a Thursday.
  t.dayOfWeek = static_cast<int>(((days % 7) + 7 + 4) % 7);
  return t;
}

}  // namespace

void UseSteppedClock(DWORD startTick, const LocalTime& start) {
  ClockState& s = State();
  std::lock_guard<std::mutex> guard(s.mutex);
  s.stepped = true;
  s.startTick = startTick;
  s.startSeconds = DaysFromCivil(start.year, static_cast<unsigned>(start.month),
                                 static_cast<unsigned>(start.day)) * 86400 +
                   start.hour * 3600 + start.minute * 60 + start.second;
  s.elapsedMs = 0;
}

// The hook stays set, and a later switch to the stepped clock keeps it too.
void UseRealClock() {
  ClockState& s = State();
  std::lock_guard<std::mutex> guard(s.mutex);
  s.stepped = false;
}

bool IsClockStepped() {
  ClockState& s = State();
  std::lock_guard<std::mutex> guard(s.mutex);
  return s.stepped;
}

void SetClockAdvancedHook(ClockAdvancedHook hook) {
  ClockState& s = State();
  std::lock_guard<std::mutex> guard(s.mutex);
  s.hook = hook;
}

void AdvanceClock(DWORD milliseconds) {
  ClockState& s = State();
  ClockAdvancedHook hook;
  DWORD now;
  {
    std::lock_guard<std::mutex> guard(s.mutex);
    if (!s.stepped) return;
    s.elapsedMs += milliseconds;
    hook = s.hook;
    // The sum is 64-bit and is cut to a DWORD, so ticks wrap while elapsedMs goes on counting.
    now = static_cast<DWORD>(s.startTick + s.elapsedMs);
  }
  // Outside the lock: the hook may read the clock.
  if (hook) hook(now);
}

DWORD GetTickCount() {
  ClockState& s = State();
  std::lock_guard<std::mutex> guard(s.mutex);
  if (s.stepped) return static_cast<DWORD>(s.startTick + s.elapsedMs);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  return static_cast<DWORD>(ms.count());  // wraps after 49.7 days, as on Windows
}

DWORD GetCurrentTime() { return GetTickCount(); }

LocalTime GetLocalTime() {
  ClockState& s = State();
  {
    std::lock_guard<std::mutex> guard(s.mutex);
    // Part seconds are dropped: 1999 ms elapsed adds one second. The uncut count keeps the date
    // moving forward when the tick count wraps.
    if (s.stepped) return FromSeconds(s.startSeconds + static_cast<int64_t>(s.elapsedMs / 1000));
  }
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  LocalTime t{};
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  t.second = tm.tm_sec;
  t.dayOfWeek = tm.tm_wday;
  return t;
}

void WaitTicks(DWORD milliseconds) {
  if (IsClockStepped()) {
    // Returns without sleeping, after the hook has run on this thread.
    AdvanceClock(milliseconds);
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace win
