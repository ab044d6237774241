// The thread base: a stop event, a 2 MB stack and a lock for the derived class's
// data. The derived class supplies the body (Run), which ticks with WaitStop.
#pragma once

#include "app/CriticalSection.h"
#include "app/common.h"

namespace zel {

class IThread {
 public:
  virtual ~IThread() = default;
  virtual int Start() = 0;
  virtual void Stop() = 0;
  virtual unsigned Run() = 0;
};

class CThread : public IThread {
 public:
  CThread();
  // Each derived class stops its thread in its own destructor; the base cannot,
  // because the body belongs to the part already destroyed.
  ~CThread() override;

  // 0 when the thread runs, 1 when it could not start or already runs.
  int Start() override;
  // Signals the stop event and waits for the body to end; a second Stop, or a
  // Stop before Start, does nothing.
  void Stop() override;
  CCriticalSection* GetLock() { return &m_Lock; }
  bool IsRunning() const { return m_hThread != nullptr; }

  // The body's tick: waits up to ms; true once the thread is to end.
  bool WaitStop(DWORD ms);

  // Cooperative pause. A body that can be paused brackets each step with
  // BeginStep (false: the thread is to end) and EndStep. Once Pause returns,
  // no step runs until Resume.
  void Pause();
  void Resume();
  bool BeginStep();
  void EndStep();

 protected:
  HANDLE m_hThread = nullptr;
  HANDLE m_hStopEvent = nullptr;
  DWORD m_dwThreadId = 0;
  CCriticalSection m_Lock;

 private:
  static unsigned Entry(void* self);
  HANDLE m_hResumeEvent;  // set while steps may run
  CCriticalSection m_StepLock;
};

}  // namespace zel
