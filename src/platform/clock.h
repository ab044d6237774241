// The millisecond clock, sleeping and the calendar.
// The desktop backend reads CLOCK_MONOTONIC; the headless backend runs a virtual
// clock that starts at 0 and advances only while the main thread sleeps or waits
// (see platform/headless/control.h).
#pragma once

#include "platform/wintypes.h"

namespace plat {

DWORD timeGetTime();
DWORD GetTickCount();
void Sleep(DWORD ms);  // Sleep(0) yields

struct TIMECAPS {
  UINT wPeriodMin;
  UINT wPeriodMax;
};
constexpr UINT TIMERR_NOERROR = 0;
constexpr UINT TIMERR_NOCANDO = 97;
UINT timeGetDevCaps(TIMECAPS* caps, UINT size);
// Periods nest; every begin needs its end with the same value.
UINT timeBeginPeriod(UINT period);
UINT timeEndPeriod(UINT period);

// Local calendar time. Headless: 2001-01-01 00:00:00 plus virtual time.
void GetLocalTime(SYSTEMTIME* out);

}  // namespace plat
