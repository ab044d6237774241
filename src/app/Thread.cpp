/*
 * Runs a derived class's Run on its own thread and ends it through a stop event. Pausing uses a
 * second event together with a step lock held from BeginStep to EndStep.
 */
#include "app/Thread.h"

#include <cassert>

namespace zel {

namespace {
constexpr SIZE_T kStackSize = 2097152;
}

// Manual reset and initially set, so steps run freely until the first Pause.
CThread::CThread() : m_hResumeEvent(CreateEventA(nullptr, TRUE, TRUE, nullptr)) {}

CThread::~CThread() {
  assert(!m_hThread && "a thread must be stopped by its derived class");
  if (m_hThread) Stop();
  CloseHandle(m_hResumeEvent);
}

int CThread::Start() {
  if (m_hThread) return 1;  // a second thread would be lost for good
  m_hStopEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (!m_hStopEvent) return 1;
  ResetEvent(m_hStopEvent);
  m_hThread = BeginThreadEx(kStackSize, Entry, this, &m_dwThreadId);
  if (!m_hThread) {
    CloseHandle(m_hStopEvent);
    m_hStopEvent = nullptr;
    return 1;
  }
  return 0;
}

void CThread::Stop() {
  if (!m_hStopEvent) return;
  if (m_hThread && GetCurrentThreadId() == m_dwThreadId) {
    assert(!"a thread cannot wait for itself to stop");
    return;
  }
  SetEvent(m_hStopEvent);
  if (m_hThread) {
    WaitForSingleObject(m_hThread, INFINITE);
    CloseHandle(m_hThread);
  }
  CloseHandle(m_hStopEvent);
  m_hThread = nullptr;
  m_hStopEvent = nullptr;
}

// A failed wait also answers true, which ends the body rather than letting it spin.
bool CThread::WaitStop(DWORD ms) { return WaitForSingleObject(m_hStopEvent, ms) != WAIT_TIMEOUT; }

void CThread::Pause() {
  ResetEvent(m_hResumeEvent);
  // A step under way ends before Pause returns.
  if (m_hThread && GetCurrentThreadId() != m_dwThreadId) {
    // The body holds this lock during a step, so taking it once waits that step out.
    m_StepLock.Lock();
    m_StepLock.Unlock();
  }
}

void CThread::Resume() { SetEvent(m_hResumeEvent); }

bool CThread::BeginStep() {
  HANDLE objects[2] = {m_hStopEvent, m_hResumeEvent};
  for (;;) {
    // When both events are set the lower index wins, so a stop beats a resume. A paused body also
    // wakes here on Stop, which could otherwise wait forever.
    if (WaitForMultipleObjects(2, objects, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) return false;
    m_StepLock.Lock();
    // A Pause may have come between the wait and the lock.
    if (WaitForSingleObject(m_hResumeEvent, 0) == WAIT_OBJECT_0) return true;
    m_StepLock.Unlock();
  }
}

void CThread::EndStep() { m_StepLock.Unlock(); }

unsigned CThread::Entry(void* self) { return static_cast<CThread*>(self)->Run(); }

}  // namespace zel
