// The virtual clock, events, waits and threads of the headless backend.
#include <pthread.h>

#include <atomic>
#include <vector>

#include "platform/clock.h"
#include "platform/thread.h"
#include "support/headless.h"

namespace {

using namespace plat;

using KernelTest = HeadlessTest;

struct SleepArgs {
  DWORD ms;
  uint64_t endedAt;
};

// Runs as a thread body. The return value becomes the exit code that GetExitCodeThread reports, so
// 7 proves it is passed through.
unsigned SleepThenRecord(void* p) {
  auto* a = static_cast<SleepArgs*>(p);
  Sleep(a->ms);
  a->endedAt = headless::Now();
  return 7;
}

TEST_F(KernelTest, MainThreadSleepAdvancesVirtualTimeExactly) {
  uint64_t t0 = headless::Now();
  DWORD c0 = timeGetTime();
  // On the main thread a sleep moves the clock itself, so the differences are exact and need no
  // tolerance.
  Sleep(30);
  EXPECT_EQ(headless::Now() - t0, 30u);
  // A zero sleep must leave the clock where it is.
  Sleep(0);
  EXPECT_EQ(headless::Now() - t0, 30u);
  Sleep(1);
  EXPECT_EQ(timeGetTime() - c0, 31u);
  EXPECT_EQ(GetTickCount(), timeGetTime());
}

TEST_F(KernelTest, OtherThreadsSleepUntilVirtualTimeReachesTheirDeadline) {
  uint64_t t0 = headless::Now();
  SleepArgs a{50, 0};
  DWORD id = 0;
  HANDLE t = BeginThreadEx(0, SleepThenRecord, &a, &id);
  ASSERT_NE(t, nullptr);
  EXPECT_NE(id, 0u);
  // Time stands still while the main thread works: the thread keeps sleeping.
  EXPECT_EQ(WaitForSingleObject(t, 0), WAIT_TIMEOUT);
  // Four sleeps reach +40, still short of the thread's deadline at +50.
  for (int i = 0; i < 4; ++i) Sleep(10);
  EXPECT_EQ(WaitForSingleObject(t, 0), WAIT_TIMEOUT);
  Sleep(30);  // crosses the deadline at +50: the advance stops there for the thread
  EXPECT_EQ(WaitForSingleObject(t, INFINITE), WAIT_OBJECT_0);
  // The main thread's last sleep runs from +40 to +70, yet the thread must read +50, its own
  // deadline.
  EXPECT_EQ(a.endedAt - t0, 50u);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(t, &code));
  EXPECT_EQ(code, 7u);
  EXPECT_TRUE(CloseHandle(t));
  // The first close ended the handle, so the second is refused.
  EXPECT_FALSE(CloseHandle(t));
}

struct WaitArgs {
  HANDLE event;
  DWORD ms;
  DWORD result;
  uint64_t endedAt;
};

// Stores the result and the virtual time at which the wait ended; the creator may read both once
// it has waited for the thread.
unsigned WaitThenRecord(void* p) {
  auto* a = static_cast<WaitArgs*>(p);
  a->result = WaitForSingleObject(a->event, a->ms);
  a->endedAt = headless::Now();
  return 0;
}

TEST_F(KernelTest, TimedWaitsOfOtherThreadsFollowVirtualTime) {
  HANDLE ev = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  uint64_t t0 = headless::Now();
  WaitArgs timedOut{ev, 30, 0, 0};
  HANDLE t1 = BeginThreadEx(0, WaitThenRecord, &timedOut, nullptr);
  // Passes the 30 ms limit by far; the thread must still see its timeout at +30 and not at +100.
  Sleep(100);
  WaitForSingleObject(t1, INFINITE);
  EXPECT_EQ(timedOut.result, WAIT_TIMEOUT);
  EXPECT_EQ(timedOut.endedAt - t0, 30u);

  // The event is still unset after the timed-out wait. Just 5 of the 1000 ms pass before SetEvent,
  // so the wait has to end by the signal.
  WaitArgs signalled{ev, 1000, 0, 0};
  HANDLE t2 = BeginThreadEx(0, WaitThenRecord, &signalled, nullptr);
  Sleep(5);
  SetEvent(ev);
  WaitForSingleObject(t2, INFINITE);
  EXPECT_EQ(signalled.result, WAIT_OBJECT_0);
  CloseHandle(t1);
  CloseHandle(t2);
  CloseHandle(ev);
}

struct SetLaterArgs {
  HANDLE event;
  DWORD after;
};

unsigned SetLater(void* p) {
  auto* a = static_cast<SetLaterArgs*>(p);
  Sleep(a->after);
  SetEvent(a->event);
  return 0;
}

TEST_F(KernelTest, MainThreadWaitsLetTimePass) {
  // Auto-reset: the successful wait below clears it, which lets the same event serve for the
  // timeout check afterwards.
  HANDLE ev = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  SetLaterArgs a{ev, 25};
  uint64_t t0 = headless::Now();
  HANDLE t = BeginThreadEx(0, SetLater, &a, nullptr);
  // The main thread's wait has to move the clock to the other thread's deadline at +25; if time
  // stood still here, neither thread could go on.
  EXPECT_EQ(WaitForSingleObject(ev, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(headless::Now() - t0, 25u);
  // A timed wait on the main thread passes its whole time.
  t0 = headless::Now();
  EXPECT_EQ(WaitForSingleObject(ev, 40), WAIT_TIMEOUT);  // auto-reset: consumed above
  EXPECT_EQ(headless::Now() - t0, 40u);
  WaitForSingleObject(t, INFINITE);
  CloseHandle(t);
  CloseHandle(ev);
}

// Records the times at which it is called. Run returns the next deadline, 100 ms later twice and
// then UINT64_MAX, so the clock makes three calls in all.
struct Timeline {
  std::vector<uint64_t> calls;
  static uint64_t Run(void* ctx, uint64_t now) {
    auto* self = static_cast<Timeline*>(ctx);
    self->calls.push_back(now);
    return self->calls.size() < 3 ? now + 100 : UINT64_MAX;
  }
};

TEST_F(KernelTest, TimelineRunsAtItsExactDeadlines) {
  Timeline tl;
  uint64_t t0 = headless::Now();
  headless::SetTimeline(Timeline::Run, &tl, t0 + 45);
  // The first deadline lies inside the second sleep, between +30 and +60, so an advance that
  // checked just at its end would report +60.
  for (int i = 0; i < 12; ++i) Sleep(30);  // 360 ms in steps that never land on 45
  ASSERT_EQ(tl.calls.size(), 3u);
  EXPECT_EQ(tl.calls[0] - t0, 45u);
  EXPECT_EQ(tl.calls[1] - t0, 145u);
  EXPECT_EQ(tl.calls[2] - t0, 245u);
  EXPECT_EQ(headless::Now() - t0, 360u);
  // The timeline is a local object, so it is unregistered before it goes out of scope.
  headless::SetTimeline(nullptr, nullptr, 0);
}

TEST_F(KernelTest, CalendarStartsAt2001AndFollowsVirtualTime) {
  const uint64_t day = 86400000ull;
  uint64_t now = headless::Now();
  // Dividing and adding one rounds up to the next midnight. The rest is 3600000 + 2 * 60000 + 3 *
  // 1000 + 4 ms.
  uint64_t target = (now / day + 1) * day + 3723004ull;  // 1:02:03.004 on a later day
  headless::AdvanceTime(DWORD(target - now));
  SYSTEMTIME st;
  GetLocalTime(&st);
  uint64_t days = target / day;
  // Keeps the date within January, so that the day of the month is simply 1 + days.
  ASSERT_LT(days, 31u);
  EXPECT_EQ(st.wYear, 2001);
  EXPECT_EQ(st.wMonth, 1);
  EXPECT_EQ(st.wDay, 1 + days);
  // Sunday counts as 0: one day after the start gives 2, a Tuesday.
  EXPECT_EQ(st.wDayOfWeek, (1 + days) % 7);  // 2001-01-01 was a Monday
  EXPECT_EQ(st.wHour, 1);
  EXPECT_EQ(st.wMinute, 2);
  EXPECT_EQ(st.wSecond, 3);
  EXPECT_EQ(st.wMilliseconds, 4);
}

TEST_F(KernelTest, EventsAndWaitsOnSeveral) {
  struct Case {
    BOOL manual;
    DWORD second;  // result of a second wait after one success
  };
  // A manual-reset event stays set after a wait, while an auto-reset event is cleared by the first
  // wait that succeeds.
  const Case cases[] = {{TRUE, WAIT_OBJECT_0}, {FALSE, WAIT_TIMEOUT}};
  for (const Case& c : cases) {
    HANDLE ev = CreateEventA(nullptr, c.manual, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(ev, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(ev, 0), c.second) << c.manual;
    ResetEvent(ev);
    EXPECT_EQ(WaitForSingleObject(ev, 0), WAIT_TIMEOUT);
    CloseHandle(ev);
  }
  HANDLE a = CreateEventA(nullptr, TRUE, FALSE, nullptr), b = CreateEventA(nullptr, FALSE, TRUE, nullptr);
  HANDLE both[2] = {a, b};
  // A wait for any of them returns the index of the event that ended it; b is at index 1.
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1);
  // The wait above consumed b, which is auto-reset, so it is set again.
  SetEvent(b);
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_TIMEOUT);  // a not set
  SetEvent(a);
  // Succeeds with just a set in between, which proves that the failed wait for all left b
  // signalled.
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(b, 0), WAIT_TIMEOUT);  // the wait for all consumed b
  EXPECT_EQ(WaitForMultipleObjects(0, both, FALSE, 0), WAIT_FAILED);
  CloseHandle(a);
  CloseHandle(b);
  EXPECT_EQ(WaitForSingleObject(a, 0), WAIT_FAILED);
}

// Asks the running thread for its real stack size; the attributes that pthread_getattr_np fills in
// must be destroyed again.
unsigned RecordStack(void* p) {
  pthread_attr_t attr;
  pthread_getattr_np(pthread_self(), &attr);
  size_t size = 0;
  pthread_attr_getstacksize(&attr, &size);
  pthread_attr_destroy(&attr);
  *static_cast<size_t*>(p) = size;
  return 0;
}

TEST_F(KernelTest, ThreadsGetTheStackTheyAskFor) {
  size_t size = 0;
  HANDLE t = BeginThreadEx(2097152, RecordStack, &size, nullptr);
  WaitForSingleObject(t, INFINITE);
  CloseHandle(t);
  // At least, not exactly, since the system may give a thread more than it asked for.
  EXPECT_GE(size, 2097152u);
}

TEST_F(KernelTest, TimerCapsAndPeriods) {
  TIMECAPS tc;
  ASSERT_EQ(timeGetDevCaps(&tc, sizeof tc), TIMERR_NOERROR);
  EXPECT_EQ(tc.wPeriodMin, 1u);
  EXPECT_EQ(timeBeginPeriod(1), TIMERR_NOERROR);
  EXPECT_EQ(headless::TimerPeriodsBegun(), 1);
  EXPECT_EQ(timeEndPeriod(1), TIMERR_NOERROR);
  // An end without a matching begin is refused and must not push the count below zero.
  EXPECT_EQ(timeEndPeriod(1), TIMERR_NOCANDO);
  EXPECT_EQ(headless::TimerPeriodsBegun(), 0);
}

TEST_F(KernelTest, CriticalSectionsAreRecursive) {
  CRITICAL_SECTION cs;
  InitializeCriticalSection(&cs);
  EnterCriticalSection(&cs);
  // The owner enters a second time, so two leaves are needed at the end before the section is
  // free.
  EXPECT_TRUE(TryEnterCriticalSection(&cs));
  // Starts at -1 so that a thread that never ran cannot be mistaken for a refused entry, which
  // stores 0.
  std::atomic<int> other{-1};
  std::pair<CRITICAL_SECTION*, std::atomic<int>*> args(&cs, &other);
  // The attempt has to come from another thread, because the owner itself would always get in.
  HANDLE t = BeginThreadEx(
      0,
      [](void* p) -> unsigned {
        auto* a = static_cast<std::pair<CRITICAL_SECTION*, std::atomic<int>*>*>(p);
        a->second->store(TryEnterCriticalSection(a->first));
        return 0;
      },
      &args, nullptr);
  WaitForSingleObject(t, INFINITE);
  CloseHandle(t);
  EXPECT_EQ(other.load(), 0);
  LeaveCriticalSection(&cs);
  LeaveCriticalSection(&cs);
  DeleteCriticalSection(&cs);
}

}  // namespace
