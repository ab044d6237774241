// The counting lock, its scoped holder and the thread base. Threads run for
// real; their waits follow the virtual clock, so the checks are exact.
#include <pthread.h>

#include <atomic>

#include "app/CriticalSection.h"
#include "app/Thread.h"
#include "platform/clock.h"
#include "platform/thread.h"
#include "support/headless.h"

namespace {

using namespace zel;

// Runs fn on another thread and waits for it.
template <typename Fn>
void OnOtherThread(Fn fn) {
  HANDLE t = BeginThreadEx(
      0,
      [](void* p) -> unsigned {
        (*static_cast<Fn*>(p))();
        return 0;
      },
      &fn, nullptr);
  WaitForSingleObject(t, INFINITE);
  CloseHandle(t);
}

using LockTest = HeadlessTest;

TEST_F(LockTest, RecursionAndCounting) {
  CCriticalSection cs;
  EXPECT_EQ(cs.Lock(), 1);
  EXPECT_EQ(cs.Lock(), 2);
  cs.Unlock();
  EXPECT_TRUE(cs.IsOwnedByCurrentThread());
  bool otherGot = true, otherOwns = true;
  OnOtherThread([&] {
    otherGot = cs.TryLock();
    otherOwns = cs.IsOwnedByCurrentThread();
    cs.Unlock();  // not the owner: refused
  });
  EXPECT_FALSE(otherGot);
  EXPECT_FALSE(otherOwns);
  EXPECT_EQ(cs.GetHoldCount(), 1u);  // the owner's count is untouched
  cs.Unlock();
  cs.Unlock();  // without a hold: nothing
  EXPECT_FALSE(cs.IsOwnedByCurrentThread());
  OnOtherThread([&] {
    otherGot = cs.TryLock();
    if (otherGot) cs.Unlock();
  });
  EXPECT_TRUE(otherGot);
}

TEST_F(LockTest, ScopedHolderAndDestroyingAHeldLock) {
  CCriticalSection cs;
  {
    CAutoLock lock(&cs);
    EXPECT_EQ(cs.GetHoldCount(), 1u);
    lock.Unlock();
    EXPECT_EQ(cs.GetHoldCount(), 0u);
    cs.Lock();  // held by the test, not by the holder
  }
  EXPECT_EQ(cs.GetHoldCount(), 1u);  // the holder released exactly once in all
  cs.Unlock();

  auto* held = new CCriticalSection;
  held->Lock();
  held->Lock();
  delete held;  // releases both holds first
  CCriticalSection fresh;
  bool got = false;
  OnOtherThread([&] {
    got = fresh.TryLock();
    if (got) fresh.Unlock();
  });
  EXPECT_TRUE(got);
}

class Ticker : public CThread {
 public:
  ~Ticker() override { Stop(); }
  unsigned Run() override {
    pthread_attr_t attr;
    pthread_getattr_np(pthread_self(), &attr);
    size_t size = 0;
    pthread_attr_getstacksize(&attr, &size);
    pthread_attr_destroy(&attr);
    stack = size;
    while (!WaitStop(33)) ++ticks;
    return 0;
  }
  std::atomic<int> ticks{0};
  std::atomic<size_t> stack{0};
};

using ThreadTest = HeadlessTest;

TEST_F(ThreadTest, TicksEndWithinATickOfStop) {
  Ticker t;
  t.Stop();  // before Start: nothing
  ASSERT_EQ(t.Start(), 0);
  EXPECT_TRUE(t.IsRunning());
  EXPECT_EQ(t.Start(), 1);  // a second thread would be lost: refused
  Sleep(100);
  EXPECT_EQ(t.ticks.load(), 3);  // at 33, 66 and 99
  EXPECT_GE(t.stack.load(), 2097152u);
  uint64_t t0 = plat::headless::Now();
  t.Stop();
  EXPECT_LT(plat::headless::Now() - t0, 33u);
  EXPECT_FALSE(t.IsRunning());
  t.Stop();  // a second Stop: nothing
  int before = t.ticks.load();
  Sleep(100);
  EXPECT_EQ(t.ticks.load(), before);
  ASSERT_EQ(t.Start(), 0);  // a stopped thread starts again
  Sleep(40);
  EXPECT_EQ(t.ticks.load(), before + 1);
}

class Stepper : public CThread {
 public:
  ~Stepper() override { Stop(); }
  unsigned Run() override {
    while (BeginStep()) {
      steps.fetch_add(1);
      EndStep();
      if (WaitStop(10)) break;
    }
    return 0;
  }
  std::atomic<int> steps{0};
};

TEST_F(ThreadTest, CooperativePause) {
  Stepper s;
  ASSERT_EQ(s.Start(), 0);
  Sleep(50);
  EXPECT_GT(s.steps.load(), 3);
  s.Pause();
  int paused = s.steps.load();
  Sleep(200);
  EXPECT_EQ(s.steps.load(), paused);
  s.Resume();
  Sleep(50);
  EXPECT_GT(s.steps.load(), paused + 3);
  s.Pause();
  s.Stop();  // a paused thread still stops
  EXPECT_FALSE(s.IsRunning());
}

}  // namespace
