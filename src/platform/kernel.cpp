// Kernel objects (events, threads), waits and the virtual clock.
//
// One lock guards every object, every waiter and virtual time, so that waking a
// sleeper never races its registration. Each thread waits on its own condition
// variable; an object keeps the threads waiting on it, the virtual clock keeps
// the deadlines of the threads sleeping in virtual time.
//
// Virtual time advances only on the main thread (in Sleep and in waits). When it
// reaches the deadline of another thread, or the main thread signals an object
// another thread waits on, that thread is woken and marked; before time moves on
// the main thread waits (up to a short real bound per thread) until every marked
// thread blocks again in one of these waits, so that a run is deterministic.
#include "platform/kernel.h"

#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <climits>
#include <map>
#include <vector>

#include "platform/clock.h"
#include "platform/thread.h"
#include "platform/handle.h"

namespace plat {
namespace detail {
namespace {

constexpr uint64_t kNever = UINT64_MAX;
constexpr DWORD kStillActive = 259;
// How long the main thread waits, in real time, for a thread that virtual time
// woke to block again before it goes on without it.
constexpr long kHandshakeRealMs = 50;

void AddMs(timespec* ts, long ms) {
  ts->tv_sec += ms / 1000;
  ts->tv_nsec += (ms % 1000) * 1000000L;
  if (ts->tv_nsec >= 1000000000L) {
    ts->tv_sec += 1;
    ts->tv_nsec -= 1000000000L;
  }
}

timespec DeadlineIn(long ms) {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  AddMs(&ts, ms);
  return ts;
}

void InitMonotonicCond(pthread_cond_t* cv) {
  pthread_condattr_t attr;
  pthread_condattr_init(&attr);
  pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
  pthread_cond_init(cv, &attr);
  pthread_condattr_destroy(&attr);
}

struct KObject;

struct ThreadState {
  pthread_cond_t cv;
  bool marked = false;  // woken by the main thread's doing and not yet blocked again
  timespec markDeadline{};
  KObject* starting = nullptr;  // a new thread until it first blocks
  ThreadState() { InitMonotonicCond(&cv); }
  ~ThreadState();
};

enum Kind { kEvent = 1, kThread = 2 };

struct KObject {
  int kind = 0;
  int refs = 1;
  bool signalled = false;
  bool manual = true;
  std::vector<ThreadState*> waiters;
  // Threads only.
  pthread_t pthread{};
  bool detached = false;
  bool idPublished = false;
  bool firstBlocked = false;
  DWORD threadId = 0;
  DWORD exitCode = kStillActive;
  ThreadEntry entry = nullptr;
  void* arg = nullptr;
};

struct Sleeper {
  uint64_t deadline;
  ThreadState* ts;
};

struct Kernel {
  pthread_mutex_t mu = PTHREAD_MUTEX_INITIALIZER;
  pthread_cond_t mainCv;
  std::map<uintptr_t, KObject*> handles;
  uintptr_t nextHandle = 0x1000;
  bool virt = false;
  bool haveMain = false;
  pthread_t mainThread{};
  std::atomic<uint64_t> vnow{0};
  std::vector<Sleeper> sleepers;
  std::vector<ThreadState*> marked;
  TimelineFn timeline = nullptr;
  void* timelineCtx = nullptr;
  uint64_t timelineDeadline = kNever;
  std::atomic<uint64_t> heartbeat{0};
  Kernel() { InitMonotonicCond(&mainCv); }
};

Kernel& K() {
  static Kernel* k = new Kernel;  // lives for the whole process (threads may outlive main)
  return *k;
}

struct Lock {
  Lock() { pthread_mutex_lock(&K().mu); }
  ~Lock() { pthread_mutex_unlock(&K().mu); }
};

ThreadState& Self() {
  thread_local ThreadState ts;
  return ts;
}

// Before a backend names the main thread, every thread counts as the main one.
bool OnMainThread() {
  Kernel& k = K();
  return !k.haveMain || pthread_equal(pthread_self(), k.mainThread);
}

void WakeAll(KObject* o);

// The calling thread is about to block in a wait (lock held).
void Park(ThreadState* ts) {
  if (ts->starting) {
    ts->starting->firstBlocked = true;
    WakeAll(ts->starting);
    ts->starting = nullptr;
  }
  if (!ts->marked) return;
  ts->marked = false;
  Kernel& k = K();
  k.marked.erase(std::remove(k.marked.begin(), k.marked.end(), ts), k.marked.end());
  pthread_cond_broadcast(&k.mainCv);
}

// A thread the main thread woke (lock held).
void Mark(ThreadState* ts) {
  if (ts->marked || ts == &Self()) return;
  ts->marked = true;
  ts->markDeadline = DeadlineIn(kHandshakeRealMs);
  K().marked.push_back(ts);
}

bool Before(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// Main thread, lock held: waits until every marked thread has blocked again;
// a thread that does not within its bound is no longer waited for.
void Handshake() {
  Kernel& k = K();
  while (!k.marked.empty()) {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    timespec earliest = k.marked.front()->markDeadline;
    for (auto it = k.marked.begin(); it != k.marked.end();) {
      if (!Before(now, (*it)->markDeadline)) {
        (*it)->marked = false;
        it = k.marked.erase(it);
        continue;
      }
      if (Before((*it)->markDeadline, earliest)) earliest = (*it)->markDeadline;
      ++it;
    }
    if (k.marked.empty()) break;
    pthread_cond_timedwait(&k.mainCv, &k.mu, &earliest);
  }
}

ThreadState::~ThreadState() {
  {
    Lock lock;
    Park(this);
  }
  pthread_cond_destroy(&cv);
}

void WakeAll(KObject* o) {
  bool fromMain = K().virt && OnMainThread();
  for (ThreadState* ts : o->waiters) {
    if (fromMain) Mark(ts);
    pthread_cond_broadcast(&ts->cv);
  }
}

KObject* Lookup(HANDLE h) {
  auto it = K().handles.find(reinterpret_cast<uintptr_t>(h));
  return it == K().handles.end() ? nullptr : it->second;
}

HANDLE Insert(KObject* o) {
  Kernel& k = K();
  uintptr_t id = k.nextHandle;
  k.nextHandle += 4;
  k.handles[id] = o;
  return reinterpret_cast<HANDLE>(id);
}

void Release(KObject* o) {
  if (--o->refs == 0) delete o;
}

// Checks the objects (lock held); consumes auto-reset events when satisfied.
bool Satisfied(KObject* const* objs, DWORD n, bool all, DWORD* which) {
  if (all) {
    for (DWORD i = 0; i < n; ++i)
      if (!objs[i]->signalled) return false;
    for (DWORD i = 0; i < n; ++i)
      if (objs[i]->kind == kEvent && !objs[i]->manual) objs[i]->signalled = false;
    *which = 0;
    return true;
  }
  for (DWORD i = 0; i < n; ++i) {
    if (objs[i]->signalled) {
      if (objs[i]->kind == kEvent && !objs[i]->manual) objs[i]->signalled = false;
      *which = i;
      return true;
    }
  }
  return false;
}

void Register(KObject* const* objs, DWORD n, ThreadState* ts) {
  for (DWORD i = 0; i < n; ++i) objs[i]->waiters.push_back(ts);
}

void Unregister(KObject* const* objs, DWORD n, ThreadState* ts) {
  for (DWORD i = 0; i < n; ++i) {
    auto& w = objs[i]->waiters;
    auto it = std::find(w.begin(), w.end(), ts);
    if (it != w.end()) w.erase(it);
  }
  auto& s = K().sleepers;
  s.erase(std::remove_if(s.begin(), s.end(), [ts](const Sleeper& e) { return e.ts == ts; }), s.end());
}

void TimedWaitReal(pthread_cond_t* cv, long ms) {
  timespec dl = DeadlineIn(ms);
  pthread_cond_timedwait(cv, &K().mu, &dl);
}

// Runs the timeline while its deadline has come (lock held; released around the call).
void RunTimelineIfDue() {
  Kernel& k = K();
  while (k.timeline && k.timelineDeadline <= k.vnow.load()) {
    TimelineFn fn = k.timeline;
    void* ctx = k.timelineCtx;
    uint64_t now = k.vnow.load();
    k.timelineDeadline = kNever;
    pthread_mutex_unlock(&k.mu);
    uint64_t next = fn(ctx, now);
    pthread_mutex_lock(&k.mu);
    if (k.timeline == fn) k.timelineDeadline = next <= now ? now + 1 : next;
  }
}

// Wakes the sleepers whose deadline has come and waits for them to block again.
void WakeDueSleepers() {
  Kernel& k = K();
  uint64_t now = k.vnow.load();
  auto& s = k.sleepers;
  for (auto it = s.begin(); it != s.end();) {
    if (it->deadline <= now) {
      Mark(it->ts);
      pthread_cond_broadcast(&it->ts->cv);
      it = s.erase(it);
    } else {
      ++it;
    }
  }
  Handshake();
}

// Lock held. Advances virtual time by ms on the main thread.
void AdvanceLocked(DWORD ms) {
  Kernel& k = K();
  k.heartbeat.fetch_add(1, std::memory_order_relaxed);
  uint64_t target = k.vnow.load() + ms;
  Handshake();
  RunTimelineIfDue();
  while (k.vnow.load() < target) {
    uint64_t now = k.vnow.load();
    uint64_t next = target;
    for (const Sleeper& e : k.sleepers)
      if (e.deadline > now && e.deadline < next) next = e.deadline;
    if (k.timeline && k.timelineDeadline > now && k.timelineDeadline < next) next = k.timelineDeadline;
    k.vnow.store(next);
    WakeDueSleepers();
    RunTimelineIfDue();
  }
}

DWORD WaitCore(KObject* const* objs, DWORD n, bool all, DWORD ms) {
  Kernel& k = K();
  ThreadState* ts = &Self();
  DWORD which = 0;
  if (k.virt && !OnMainThread()) {
    uint64_t deadline = ms == INFINITE ? kNever : k.vnow.load() + ms;
    for (;;) {
      if (n && Satisfied(objs, n, all, &which)) return WAIT_OBJECT_0 + which;
      if (k.vnow.load() >= deadline) return WAIT_TIMEOUT;
      Register(objs, n, ts);
      if (deadline != kNever) k.sleepers.push_back({deadline, ts});
      Park(ts);
      pthread_cond_wait(&ts->cv, &k.mu);
      Unregister(objs, n, ts);
    }
  }
  if (k.virt) {
    // The main thread: time passes while it waits.
    uint64_t start = k.vnow.load();
    for (;;) {
      if (n && Satisfied(objs, n, all, &which)) return WAIT_OBJECT_0 + which;
      if (ms != INFINITE && k.vnow.load() - start >= ms) return WAIT_TIMEOUT;
      if (ms == INFINITE && n) {
        // Give threads that work in real time a moment before time moves on.
        Register(objs, n, ts);
        TimedWaitReal(&ts->cv, 1);
        Unregister(objs, n, ts);
        if (Satisfied(objs, n, all, &which)) return WAIT_OBJECT_0 + which;
      }
      AdvanceLocked(1);
    }
  }
  // Real time.
  if (n && Satisfied(objs, n, all, &which)) return WAIT_OBJECT_0 + which;
  if (ms == 0) return WAIT_TIMEOUT;
  timespec dl = DeadlineIn(ms == INFINITE ? 0 : long(ms));
  for (;;) {
    Register(objs, n, ts);
    int rc = 0;
    if (ms == INFINITE)
      pthread_cond_wait(&ts->cv, &k.mu);
    else
      rc = pthread_cond_timedwait(&ts->cv, &k.mu, &dl);
    Unregister(objs, n, ts);
    if (n && Satisfied(objs, n, all, &which)) return WAIT_OBJECT_0 + which;
    if (rc != 0) return WAIT_TIMEOUT;
  }
}

void* ThreadMain(void* p) {
  KObject* o = static_cast<KObject*>(p);
  {
    Lock lock;
    o->threadId = DWORD(syscall(SYS_gettid));
    o->idPublished = true;
    if (K().virt) Self().starting = o;
    WakeAll(o);
  }
  unsigned code = o->entry(o->arg);
  Lock lock;
  Self().starting = nullptr;
  o->exitCode = code;
  o->firstBlocked = true;
  o->signalled = true;
  WakeAll(o);
  Release(o);
  return nullptr;
}

}  // namespace

void SetMainThread() {
  Lock lock;
  K().mainThread = pthread_self();
  K().haveMain = true;
}

void EnableVirtualClock() {
  Lock lock;
  K().mainThread = pthread_self();
  K().haveMain = true;
  K().virt = true;
}

bool VirtualClockOn() { return K().virt; }

uint64_t VirtualNow() { return K().vnow.load(); }

void VirtualAdvance(DWORD ms) {
  Lock lock;
  if (!K().virt) return;
  assert(OnMainThread());
  AdvanceLocked(ms);
}

void SetTimeline(TimelineFn fn, void* ctx, uint64_t firstDeadline) {
  Lock lock;
  K().timeline = fn;
  K().timelineCtx = ctx;
  K().timelineDeadline = fn ? firstDeadline : kNever;
}

void Heartbeat() { K().heartbeat.fetch_add(1, std::memory_order_relaxed); }
uint64_t HeartbeatCount() { return K().heartbeat.load(std::memory_order_relaxed); }

uint64_t MonotonicMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u;
}

void VirtualSleep(DWORD ms) {
  Lock lock;
  if (OnMainThread()) {
    if (ms == 0) {
      Handshake();
      RunTimelineIfDue();
      return;
    }
    AdvanceLocked(ms);
    return;
  }
  WaitCore(nullptr, 0, false, ms);
}

}  // namespace detail

// ---------------------------------------------------------------------------

DWORD GetCurrentThreadId() {
  thread_local DWORD id = DWORD(syscall(SYS_gettid));
  return id;
}

bool IsMainThread() {
  detail::Lock lock;
  return detail::OnMainThread();
}

HANDLE CreateEventA(void*, BOOL manualReset, BOOL initialState, LPCSTR) {
  auto* o = new detail::KObject;
  o->kind = detail::kEvent;
  o->manual = manualReset != 0;
  o->signalled = initialState != 0;
  detail::Lock lock;
  return detail::Insert(o);
}

BOOL SetEvent(HANDLE event) {
  detail::Lock lock;
  detail::KObject* o = detail::Lookup(event);
  if (!o || o->kind != detail::kEvent) return FALSE;
  o->signalled = true;
  detail::WakeAll(o);
  return TRUE;
}

BOOL ResetEvent(HANDLE event) {
  detail::Lock lock;
  detail::KObject* o = detail::Lookup(event);
  if (!o || o->kind != detail::kEvent) return FALSE;
  o->signalled = false;
  return TRUE;
}

HANDLE BeginThreadEx(SIZE_T stackSize, ThreadEntry entry, void* arg, DWORD* threadId) {
  if (!entry) return nullptr;
  auto* o = new detail::KObject;
  o->kind = detail::kThread;
  o->refs = 2;  // the handle and the running thread
  o->entry = entry;
  o->arg = arg;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  size_t stack = stackSize ? stackSize : 1048576;
  if (stack < size_t(PTHREAD_STACK_MIN)) stack = PTHREAD_STACK_MIN;
  pthread_attr_setstacksize(&attr, stack);
  detail::Lock lock;
  int rc = pthread_create(&o->pthread, &attr, detail::ThreadMain, o);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    delete o;
    return nullptr;
  }
  HANDLE h = detail::Insert(o);
  detail::ThreadState* ts = &detail::Self();
  while (!o->idPublished) {
    o->waiters.push_back(ts);
    pthread_cond_wait(&ts->cv, &detail::K().mu);
    detail::Unregister(&o, 1, ts);
  }
  if (threadId) *threadId = o->threadId;
  // Under virtual time the main thread lets a new thread run until it first
  // blocks, so that its first deadline does not depend on scheduling.
  if (detail::K().virt && detail::OnMainThread()) {
    timespec dl = detail::DeadlineIn(detail::kHandshakeRealMs);
    while (!o->firstBlocked) {
      o->waiters.push_back(ts);
      int rc = pthread_cond_timedwait(&ts->cv, &detail::K().mu, &dl);
      detail::Unregister(&o, 1, ts);
      if (rc != 0) break;
    }
  }
  return h;
}

BOOL GetExitCodeThread(HANDLE thread, DWORD* code) {
  detail::Lock lock;
  detail::KObject* o = detail::Lookup(thread);
  if (!o || o->kind != detail::kThread || !code) return FALSE;
  *code = o->exitCode;
  return TRUE;
}

DWORD WaitForSingleObject(HANDLE object, DWORD ms) { return WaitForMultipleObjects(1, &object, TRUE, ms); }

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* objects, BOOL waitAll, DWORD ms) {
  if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || !objects) return WAIT_FAILED;
  detail::Lock lock;
  detail::KObject* objs[MAXIMUM_WAIT_OBJECTS];
  for (DWORD i = 0; i < count; ++i) {
    objs[i] = detail::Lookup(objects[i]);
    if (!objs[i]) return WAIT_FAILED;
  }
  // Hold the objects while waiting, so that a CloseHandle meanwhile cannot free them.
  for (DWORD i = 0; i < count; ++i) ++objs[i]->refs;
  DWORD r = detail::WaitCore(objs, count, waitAll != 0, ms);
  for (DWORD i = 0; i < count; ++i) detail::Release(objs[i]);
  return r;
}

BOOL detail::CloseTableHandle(HANDLE object) {
  detail::Lock lock;
  auto& handles = detail::K().handles;
  auto it = handles.find(reinterpret_cast<uintptr_t>(object));
  if (it == handles.end()) return FALSE;
  detail::KObject* o = it->second;
  handles.erase(it);
  if (o->kind == detail::kThread && !o->detached) {
    pthread_detach(o->pthread);
    o->detached = true;
  }
  detail::Release(o);
  return TRUE;
}

void InitializeCriticalSection(CRITICAL_SECTION* cs) {
  auto* m = new pthread_mutex_t;
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(m, &attr);
  pthread_mutexattr_destroy(&attr);
  cs->impl = m;
}

void EnterCriticalSection(CRITICAL_SECTION* cs) {
  pthread_mutex_lock(static_cast<pthread_mutex_t*>(cs->impl));
}

BOOL TryEnterCriticalSection(CRITICAL_SECTION* cs) {
  return pthread_mutex_trylock(static_cast<pthread_mutex_t*>(cs->impl)) == 0;
}

void LeaveCriticalSection(CRITICAL_SECTION* cs) {
  pthread_mutex_unlock(static_cast<pthread_mutex_t*>(cs->impl));
}

void DeleteCriticalSection(CRITICAL_SECTION* cs) {
  auto* m = static_cast<pthread_mutex_t*>(cs->impl);
  if (!m) return;
  pthread_mutex_destroy(m);
  delete m;
  cs->impl = nullptr;
}

}  // namespace plat
