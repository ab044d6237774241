// The millisecond clock and sleeping. The desktop backend reads CLOCK_MONOTONIC;
// the headless backend runs a virtual clock that advances while the main thread sleeps.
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
UINT timeGetDevCaps(TIMECAPS* caps, UINT size);
UINT timeBeginPeriod(UINT period);
UINT timeEndPeriod(UINT period);

}  // namespace plat
