/*
 * Serves time from one of two sources, chosen anew at each call: the virtual clock when it is on,
 * the system's clocks otherwise. The timer period calls stand apart from both. They check against
 * the adjustable caps and keep a count of open periods, which changes nothing in how Sleep waits.
 */
#include "platform/clock.h"

#include <sched.h>
#include <time.h>

#include <atomic>

#include "platform/headless/control.h"
#include "platform/kernel.h"

namespace plat {
namespace {

std::atomic<UINT> g_capsMin{1};
std::atomic<UINT> g_capsMax{1000000};
std::atomic<int> g_periods{0};

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void CivilFromDays(long z, int* y, unsigned* m, unsigned* d) {
  // Moves day 0 to 1 March of year 0, so that a leap day comes last in its year. An era is 400
  // years, or 146097 days.
  z += 719468;
  long era = (z >= 0 ? z : z - 146096) / 146097;
  unsigned doe = unsigned(z - era * 146097);
  unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long yy = long(yoe) + era * 400;
  unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months count from March here. Day 11323 gives era 5, yoe 0 and doy 306, so mp is 10, and the
  // result is 1 January 2001.
  unsigned mp = (5 * doy + 2) / 153;
  *d = doy - (153 * mp + 2) / 5 + 1;
  *m = mp < 10 ? mp + 3 : mp - 9;
  *y = int(yy + (*m <= 2));
}

}  // namespace

DWORD timeGetTime() {
  // The cast keeps the low 32 bits, so the count wraps to 0 after about 49.7 days.
  if (detail::VirtualClockOn()) return DWORD(detail::VirtualNow());
  return DWORD(detail::MonotonicMs());
}

DWORD GetTickCount() { return timeGetTime(); }

void Sleep(DWORD ms) {
  if (detail::VirtualClockOn()) {
    detail::VirtualSleep(ms);
    if (ms == 0) sched_yield();
    return;
  }
  if (ms == 0) {
    sched_yield();
    return;
  }
  timespec ts{time_t(ms / 1000), long(ms % 1000) * 1000000L};
  // When a signal interrupts the wait, nanosleep stores the remaining time in ts, so the next pass
  // sleeps only the rest.
  while (nanosleep(&ts, &ts) != 0) {
  }
}

UINT timeGetDevCaps(TIMECAPS* caps, UINT) {
  if (!caps) return TIMERR_NOCANDO;
  caps->wPeriodMin = g_capsMin.load();
  caps->wPeriodMax = g_capsMax.load();
  return TIMERR_NOERROR;
}

UINT timeBeginPeriod(UINT period) {
  if (period < g_capsMin.load() || period > g_capsMax.load()) return TIMERR_NOCANDO;
  g_periods.fetch_add(1);
  return TIMERR_NOERROR;
}

UINT timeEndPeriod(UINT period) {
  if (period < g_capsMin.load() || period > g_capsMax.load()) return TIMERR_NOCANDO;
  // An end without an open begin is refused, which keeps the count from going below zero.
  if (g_periods.load() <= 0) return TIMERR_NOCANDO;
  g_periods.fetch_sub(1);
  return TIMERR_NOERROR;
}

void GetLocalTime(SYSTEMTIME* out) {
  if (!out) return;
  long days;
  long secOfDay;
  unsigned ms;
  if (detail::VirtualClockOn()) {
    // 2001-01-01 00:00:00 local time, then virtual time.
    uint64_t v = detail::VirtualNow();
    ms = unsigned(v % 1000);
    uint64_t secs = v / 1000;
    // 11323 days lie between 1970-01-01 and 2001-01-01; each 86400 virtual seconds add one more.
    days = 11323 + long(secs / 86400);
    secOfDay = long(secs % 86400);
  } else {
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local;
    time_t t = ts.tv_sec;
    localtime_r(&t, &local);
    out->wYear = WORD(local.tm_year + 1900);
    out->wMonth = WORD(local.tm_mon + 1);
    out->wDayOfWeek = WORD(local.tm_wday);
    out->wDay = WORD(local.tm_mday);
    out->wHour = WORD(local.tm_hour);
    out->wMinute = WORD(local.tm_min);
    out->wSecond = WORD(local.tm_sec);
    out->wMilliseconds = WORD(ts.tv_nsec / 1000000L);
    // localtime_r has already split the date, so the day arithmetic below serves only the virtual
    // clock.
    return;
  }
  int y;
  unsigned m, d;
  CivilFromDays(days, &y, &m, &d);
  out->wYear = WORD(y);
  out->wMonth = WORD(m);
  out->wDay = WORD(d);
  // For day 11323 this gives 1, a Monday, with Sunday as 0.
  out->wDayOfWeek = WORD((days + 4) % 7);  // 1970-01-01 was a Thursday
  out->wHour = WORD(secOfDay / 3600);
  out->wMinute = WORD(secOfDay / 60 % 60);
  out->wSecond = WORD(secOfDay % 60);
  out->wMilliseconds = WORD(ms);
}

namespace headless {

void SetTimerCaps(UINT periodMin, UINT periodMax) {
  g_capsMin.store(periodMin);
  g_capsMax.store(periodMax);
}

int TimerPeriodsBegun() { return g_periods.load(); }

}  // namespace headless

}  // namespace plat
